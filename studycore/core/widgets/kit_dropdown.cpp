/*
 * A field that shows the chosen item's label, or a hint, and opens a menu of its items when
 * tapped. openMenu turns the items into rows whose activation calls choose, which stores the value
 * through setValue and then emits it. refresh derives the text, colours and accessible name from
 * value_, so it runs after each change. While menu_ is set the field paints as active and will not
 * open a second menu; the popover's closed signal clears it.
 */
#include "core/widgets/kit_dropdown.h"

#include <gtkmm/popover.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/overlay_host.h"

namespace pexaro {

namespace {
constexpr Color kDropdownRest{0xFF242424};
constexpr Color kDropdownEdge{0xFF3A3A3A};
constexpr Color kDropdownHint{0xFF6E6A73};
constexpr Color kDropdownGrey{0xFF808080};
constexpr char32_t kDropdownChevron = 0xE06D;
}  // namespace

KitDropdown::KitDropdown(std::string hint, char32_t icon, std::vector<Item> items,
                         int menuMaxHeight)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 10),
      hint_(std::move(hint)),
      items_(std::move(items)),
      menuMaxHeight_(menuMaxHeight) {
  setPadding(EdgeInsets{14, 12, 12, 12});
  setHoverable(true);
  icon_ = Gtk::make_managed<GlyphIcon>(icon, 16, kDropdownGrey);
  icon_->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*icon_, Gtk::PACK_SHRINK);
  // No icon (0): a narrow field keeps its room for the value.
  icon_->set_no_show_all(icon == 0);
  text_ = styledLabel("", {14, 400, kDropdownHint});
  text_->set_ellipsize(Pango::ELLIPSIZE_END);
  text_->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*text_, Gtk::PACK_EXPAND_WIDGET);
  auto* chevron = Gtk::make_managed<GlyphIcon>(kDropdownChevron, 16, palette::kSecondaryText);
  chevron->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*chevron, Gtk::PACK_SHRINK);
  setPainter([this](cairo_t* c, double w, double h) {
    // The inset of 0.8 is half the widest stroke, 1.6, so the thicker active edge still falls
    // inside the widget.
    canvas::roundedRect(c, 0.8, 0.8, w - 1.6, h - 1.6, 12);
    canvas::setColour(
        c, hovered() ? Color::lerp(kDropdownRest, Color(0xFFFFFFFF), 0.03) : kDropdownRest);
    cairo_fill_preserve(c);
    // The field's focused look while its menu is open or the keyboard is on it.
    const bool active = menu_ || has_focus();
    canvas::setColour(c, active ? Color(0xFF8B45A3) : kDropdownEdge);
    cairo_set_line_width(c, active ? 1.6 : 1);
    cairo_stroke(c);
  });
  signalHover().connect([this](bool) { queue_draw(); });
  setOnTap([this] { openMenu(); });
  refresh();
}

KitDropdown::~KitDropdown() {
  // The closed handler captures `this`, so it must not run once the field is gone.
  menuClosed_.disconnect();
}

void KitDropdown::setValue(std::optional<int> value) {
  // An unchanged value returns early, and nothing is emitted from here: a caller can set the value
  // without hearing it back as a choice.
  if (value == value_) return;
  value_ = value;
  refresh();
}

std::string KitDropdown::shownText() const {
  return text_->get_text();
}

void KitDropdown::choose(int value) {
  setValue(value);
  // Emitted even when the row picked is the current value, after the field already shows it.
  chosen_.emit(value);
}

void KitDropdown::openMenu() {
  if (menu_ || !get_mapped()) return;
  std::vector<OverlayHost::MenuItem> rows;
  for (const Item& item : items_) {
    OverlayHost::MenuItem row;
    row.label = item.label;
    // An empty value_ equals no item, so no row is marked until something is chosen.
    row.selected = value_ == item.value;
    const int v = item.value;
    row.onActivate = [this, v] { choose(v); };
    rows.push_back(std::move(row));
  }
  MenuOptions options;
  options.maxHeight = menuMaxHeight_;
  options.matchAnchorWidth = true;
  menu_ = OverlayHost::showMenu(*this, std::move(rows), options);
  if (auto* popover = dynamic_cast<Gtk::Popover*>(menu_)) {
    menuClosed_ = popover->signal_closed().connect([this] {
      menu_ = nullptr;
      queue_draw();
      grab_focus();  // the keyboard goes back to the field it left
    });
  }
  queue_draw();
}

void KitDropdown::refresh() {
  const Item* shown = nullptr;
  for (const Item& item : items_)
    if (value_ == item.value) shown = &item;
  text_->set_text(shown ? shown->label : hint_);
  applyLabelStyle(*text_, {14, shown ? 500 : 400, shown ? Color(0xFFFFFFFF) : kDropdownHint});
  text_->set_ellipsize(Pango::ELLIPSIZE_END);
  icon_->setColour(shown ? Color(0xFFECC855) : kDropdownGrey);
  // A hint "Size" with the item "Large" is announced as "Size: Large", so the field's purpose is
  // still heard once the hint is off screen.
  get_accessible()->set_name(shown ? hint_ + ": " + shown->label : hint_);
}

}  // namespace pexaro
