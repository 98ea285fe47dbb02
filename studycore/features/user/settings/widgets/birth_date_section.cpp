/*
 * Shows the stored month and year of birth and lets them be edited in place when the rules offer a
 * change. load copies the service's reply into info_, month_ and year_, and rebuild draws the
 * whole section from these and the loading, editing and saving flags. save sends the chosen pair
 * and, on success, loads again. A changed flag needs a rebuild to be seen, while a new pick only
 * repaints the save button.
 */
#include "features/user/settings/widgets/birth_date_section.h"

#include <glib.h>
#include <gtkmm/grid.h>

#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_dropdown.h"
#include "core/widgets/kit_widgets.h"
#include "features/user/settings/birth_date_rules.h"
#include "features/user/settings/widgets/config_rows.h"

namespace pexaro {

namespace {

constexpr char32_t kCakeIcon = 0xE344;

int currentYear() {
  // GLib returns a reference the caller owns, so the year is read before it is released. Local
  // time decides which year it is around New Year.
  GDateTime* now = g_date_time_new_now_local();
  const int y = g_date_time_get_year(now);
  g_date_time_unref(now);
  return y;
}

Surface* textButton(const std::string& label, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name("birth-date-toggle");
  b->setPadding(EdgeInsets{10, 6, 10, 6});
  b->box().pack_start(*styledLabel(label, {14, 600, kConfigAccent}), Gtk::PACK_SHRINK);
  b->setHoverable(true);
  b->setOnTap(std::move(onTap));
  return b;
}

}  // namespace

BirthDateSection::BirthDateSection(double scale)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), scale_(scale) {
  set_name("birth-date-section");
  section_ = Gtk::make_managed<ConfigSection>("Data de nascimento");
  pack_start(*section_, Gtk::PACK_SHRINK);
  hint_ = styledLabel("", {12, 400, kConfigGrey, 0, 0, true});
  hint_->set_margin_start(4);
  hint_->set_margin_top(8);
  pack_start(*hint_, Gtk::PACK_SHRINK);
  // Drawn once straight away, so the row is there while load waits for its reply.
  rebuild();
  spawn(load());
}

BirthDateSection::~BirthDateSection() {
  lifetime_.invalidate();
}

Task<void> BirthDateSection::load() {
  auto alive = lifetime_.observer();
  auto info = co_await AgeService::instance().getBirthDateInfo();
  if (!alive) co_return;
  info_ = info;
  // Cleared first, so a reply without a month or year does not leave an earlier pick standing.
  month_.reset();
  year_.reset();
  if (info_ && info_->month) month_ = static_cast<int>(*info_->month);
  if (info_ && info_->year) year_ = static_cast<int>(*info_->year);
  loading_ = false;
  rebuild();
}

Task<void> BirthDateSection::save() {
  // The button still takes taps when it is painted grey, so they are turned down here. The month
  // and year are read below without a test, which means birth_date::changed has to be false while
  // either is unset.
  if (saving_ || !birth_date::changed(info_, month_, year_)) co_return;
  auto alive = lifetime_.observer();
  // Set before the wait: it blocks a second save, and the rebuild swaps the label for the ring and
  // locks the pickers.
  saving_ = true;
  rebuild();
  auto result = co_await AgeService::instance().updateBirthDate(*month_, *year_);
  if (!alive) co_return;
  saving_ = false;
  if (result.success) {
    AppMessage::success(*this, "Data de nascimento atualizada.");
    // Closes the editor at once; the load that follows brings in the stored date and whether
    // another change is offered.
    editing_ = false;
    rebuild();
    co_await load();
    co_return;
  }
  AppMessage::error(*this,
                    AgeService::birthDateErrorMessage(result.errorCode, result.daysRemaining));
  // editing_ is still true after a refusal, so the editor comes back with the same picks and can
  // be used again.
  rebuild();
}

void BirthDateSection::rebuild() {
  std::vector<Gtk::Widget*> rows;
  ConfigTileRow row;
  row.scale = scale_;
  row.icon = kCakeIcon;
  row.title = "Mês e ano";
  row.subtitle = birth_date::subtitle(loading_, info_);
  const bool offered = !loading_ && birth_date::changeOffered(info_);
  if (offered) {
    auto alive = lifetime_.observer();
    row.trailing = textButton(editing_ ? "Cancelar" : "Alterar", [this, alive] {
      // Put off to the next frame because rebuild replaces the row that holds the button being
      // tapped.
      beforeNextFrame([this, alive] {
        if (!alive) return;
        editing_ = !editing_;
        rebuild();
      });
    });
  }
  rows.push_back(Gtk::make_managed<ConfigTile>(row));
  // Both are needed: with editing_ still set, the editor stays away while loading or when no
  // change is offered.
  if (editing_ && offered) {
    auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    const int pad = static_cast<int>(16 * scale_);
    block->set_margin_start(pad);
    block->set_margin_end(pad);
    block->set_margin_top(12);
    block->set_margin_bottom(14);
    // Month and year share the row 3 to 2: five equal columns, the month over three.
    auto* pickers = Gtk::make_managed<Gtk::Grid>();
    pickers->set_name("birth-pickers");
    pickers->set_column_homogeneous(true);
    std::vector<KitDropdown::Item> months;
    // Values run from 1 to 12 but the names are indexed from 0, so month 1 takes the name at 0.
    for (int m = 1; m <= 12; ++m) months.push_back({m, birth_date::monthNames()[m - 1]});
    // No icons: at 600 beside the settings' rail two fifths of the card leave the year just
    // the room for its four digits.
    auto* month = Gtk::make_managed<KitDropdown>("Mês", 0, months, 280);
    month->set_name("birth-month");
    month->setValue(month_);
    std::vector<KitDropdown::Item> years;
    for (int y : birth_date::years(currentYear())) years.push_back({y, std::to_string(y)});
    // A stored year outside the list still shows as chosen.
    if (year_ && std::none_of(years.begin(), years.end(),
                              [this](const KitDropdown::Item& i) { return i.value == *year_; }))
      years.push_back({*year_, std::to_string(*year_)});
    auto* year = Gtk::make_managed<KitDropdown>("Ano", 0, years, 280);
    year->set_name("birth-year");
    year->setValue(year_);
    // Locked while saving, so the picks stay equal to what was sent.
    month->set_sensitive(!saving_);
    year->set_sensitive(!saving_);
    auto alive = lifetime_.observer();
    auto* save = Gtk::make_managed<Surface>();
    save->set_name("birth-date-save");
    save->setPadding(EdgeInsets{16, 12, 16, 12});
    if (saving_) {
      // While saving, a small ring in the button's place of its label.
      auto* ring = Gtk::make_managed<ArcSpinner>(18, 2, palette::kWhite);
      ring->set_name("birth-date-saving");
      ring->set_size_request(18, 18);
      ring->set_halign(Gtk::ALIGN_CENTER);
      ring->set_valign(Gtk::ALIGN_CENTER);
      save->box().pack_start(*ring, true, true);
      save->set_size_request(-1, 44);
    } else {
      save->box().pack_start(
          *styledLabel("Salvar", {14, 600, palette::kWhite, 0, 0, false, false, 0.5f}), true, true);
    }
    save->setPainter([this](cairo_t* cr, double w, double h) {
      // The same test as in save, read at each paint: the button is grey exactly when a tap would
      // be turned down.
      const bool on = !saving_ && birth_date::changed(info_, month_, year_);
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, on ? kConfigAccent : palette::kDivider);
      cairo_fill(cr);
    });
    save->setHoverable(true);
    save->setOnTap([this] { spawn(this->save()); });
    // A pick repaints the button alone. A rebuild here would replace the dropdown that is
    // reporting the choice.
    month->signalChosen().connect([this, save](int v) {
      month_ = v;
      save->queue_draw();
    });
    year->signalChosen().connect([this, save](int v) {
      year_ = v;
      save->queue_draw();
    });
    month->set_margin_end(5);
    year->set_margin_start(5);
    month->set_hexpand(true);
    year->set_hexpand(true);
    // The month takes columns 0 to 2 and the year 3 and 4, so a width of 500 splits into 300 and
    // 200. The two 5-wide margins make a gap of 10 between them.
    pickers->attach(*month, 0, 0, 3, 1);
    pickers->attach(*year, 3, 0, 2, 1);
    block->pack_start(*pickers, Gtk::PACK_SHRINK);
    block->pack_start(*save, Gtk::PACK_SHRINK);
    block->pack_start(
        *styledLabel("Guardamos apenas mês e ano, nunca o dia. Essa informação não aparece no seu "
                     "perfil e não é mostrada a ninguém.",
                     {11, 400, kConfigGrey, 0, 0, true}),
        Gtk::PACK_SHRINK);
    (void)alive;
    rows.push_back(block);
  }
  section_->setRows(rows);
  hint_->set_text(loading_ ? "" : birth_date::hint(info_));
  // An empty hint is hidden, so that its top margin takes up no room.
  hint_->set_visible(!hint_->get_text().empty());
}

}  // namespace pexaro
