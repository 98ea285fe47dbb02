#include "features/pages/study/br_state_picker.h"

#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <memory>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/pages/study/br_state_search.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {

using namespace today_colour;

namespace {

constexpr Color kPickerGold{palette::kAccentGold};
constexpr Color kPickerPurple{palette::kBrandPurple};
constexpr Color kPickerGrey{palette::kTertiaryText};
constexpr char32_t kPickerIcon = 0xE111;     // map-pin
constexpr char32_t kPickerSearch = 0xE151;   // search
constexpr char32_t kPickerOwnIcon = 0xE0F5;  // house

// One unit: code badge, name, the own-state mark; its hover look blends in over 120 ms.
class PickerStateTile : public Surface {
 public:
  PickerStateTile(BrState state, bool selected, bool own, std::function<void()> onTap)
      : Surface(Gtk::ORIENTATION_HORIZONTAL, 10),
        selected_(selected),
        ticks_(std::make_unique<WidgetTickerProvider>(*this)),
        hover_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(120), 0.0)) {
    set_name(std::string("state-tile-") + std::string(state.code));
    setPadding({10, 9, 10, 9});
    setHoverable(true);
    setOnTap(std::move(onTap));
    hover_->signalValue().connect([this] { queue_draw(); });
    signalHover().connect([this](bool on) { hover_->setTarget(on ? 1.0 : 0.0); });
    setPainter([this](cairo_t* cr, double w, double h) {
      Color fill = kPage, border = kPanelBorder;
      if (selected_) {
        fill = kPickerGold.withOpacity(0.12);
        border = kPickerGold.withOpacity(0.60);
      } else {
        fill = Color::lerp(kPage, kPanelBorder, hover_->value());
      }
      canvas::borderedRect(cr, w, h, 10, fill, border);
    });
    auto* badge = Gtk::make_managed<Surface>();
    badge->setPadding({7, 3, 7, 3});
    const bool sel = selected;
    badge->setPainter([sel](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 6);
      canvas::setColour(cr, sel ? kPickerGold.withOpacity(0.14) : kPickerGrey.withOpacity(0.14));
      cairo_fill(cr);
    });
    badge->box().pack_start(
        *todayText(std::string(state.code), 11, 800, sel ? kPickerGold : kSecondary),
        Gtk::PACK_SHRINK);
    badge->set_valign(Gtk::ALIGN_CENTER);
    // Every badge as wide as the widest code, so the names line up.
    badge->set_size_request(36, -1);
    badge->box().set_halign(Gtk::ALIGN_CENTER);
    box().pack_start(*badge, Gtk::PACK_SHRINK);
    Gtk::Label* name =
        todayText(std::string(state.name), 13, sel ? 700 : 500, sel ? kPickerGold : kText);
    name->set_xalign(0);
    name->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
    if (own) {
      auto* mark = Gtk::make_managed<GlyphIcon>(kPickerOwnIcon, 14, kPickerPurple);
      mark->set_valign(Gtk::ALIGN_CENTER);
      OverlayHost::attachTooltip(*mark, "Seu estado");
      box().pack_start(*mark, Gtk::PACK_SHRINK);
    }
    show_all();
  }
  ~PickerStateTile() override = default;

 private:
  bool selected_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
};

}  // namespace

BrStatePickerBody::BrStatePickerBody(std::optional<std::string> current,
                                     std::optional<std::string> own,
                                     std::function<void(const std::string&)> choose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14),
      current_(std::move(current)),
      own_(std::move(own)),
      choose_(std::move(choose)),
      results_(Gtk::ORIENTATION_VERTICAL) {
  set_name("state-picker");
  search_.set_name("state-picker-search");
  search_.set_placeholder_text("Buscar por nome ou sigla");
  search_.set_has_frame(false);
  search_.override_background_color(Gdk::RGBA("rgba(0,0,0,0)"));
  search_.set_activates_default(false);
  search_.signal_changed().connect([this] { rebuild(); });
  search_.signal_activate().connect([this] {
    if (auto code = submit(); code && choose_) choose_(*code);
  });
  // Focused when the dialog opens.
  search_.signal_map().connect([this] { search_.grab_focus(); });
  auto* field = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  field->setPadding({12, 4, 8, 4});
  field->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 10, kPanel, kStrongBorder);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(kPickerSearch, 15, kMuted);
  icon->set_valign(Gtk::ALIGN_CENTER);
  field->box().pack_start(*icon, Gtk::PACK_SHRINK);
  field->box().pack_start(search_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*field, Gtk::PACK_SHRINK);
  pack_start(results_, Gtk::PACK_SHRINK);
  rebuild();
  show_all();
}

std::optional<std::string> BrStatePickerBody::submit() {
  if (shown_.empty()) return std::nullopt;
  return shown_.front();
}

void BrStatePickerBody::rebuild() {
  for (Gtk::Widget* child : results_.get_children()) {
    results_.remove(*child);
    delete child;
  }
  empty_ = nullptr;
  shown_.clear();
  const std::vector<BrState> matches = brStateMatches(search_.get_text().raw());
  if (matches.empty()) {
    Gtk::Label* none = todayText("Nenhum estado com esse nome.", 13, 400, kMuted);
    none->set_halign(Gtk::ALIGN_CENTER);
    none->set_margin_top(24);
    none->set_margin_bottom(24);
    results_.pack_start(*none, Gtk::PACK_SHRINK);
    empty_ = none;
    none->show();
    return;
  }
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(8);
  grid->set_row_spacing(8);
  for (size_t i = 0; i < matches.size(); ++i) {
    const std::string code(matches[i].code);
    shown_.push_back(code);
    auto choose = choose_;
    auto* tile = Gtk::make_managed<PickerStateTile>(matches[i], current_ && *current_ == code,
                                                    own_ && *own_ == code, [choose, code] {
                                                      if (choose) choose(code);
                                                    });
    grid->attach(*tile, static_cast<int>(i % 3), static_cast<int>(i / 3));
  }
  if (matches.size() < 3)
    for (size_t c = matches.size(); c < 3; ++c)
      grid->attach(*Gtk::make_managed<Gtk::Box>(), static_cast<int>(c), 0);
  results_.pack_start(*grid, Gtk::PACK_SHRINK);
  grid->show_all();
}

PushResult showBrStatePickerDialog(Gtk::Widget& context,
                                   const std::optional<std::string>& currentCode,
                                   const std::optional<std::string>& ownCode) {
  // The body closes the dialog it sits in with the chosen code.
  auto self = std::make_shared<Gtk::Widget*>(nullptr);
  auto close = [self](const std::string& code) {
    if (*self) OverlayHost::closeModalOf(**self, std::any(code));
  };
  auto* body = Gtk::make_managed<BrStatePickerBody>(currentCode, ownCode, close);
  *self = body;

  DesktopDialogConfig config;
  config.icon = kPickerIcon;
  config.accent = kPickerGold;
  config.title = "Selecionar estado";
  config.child = body;
  config.maxWidth = 720;
  config.maxHeight = 640;
  config.scrollable = true;
  if (ownCode) {
    auto* mine = Gtk::make_managed<Gtk::Button>();
    mine->set_name("state-picker-mine");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->pack_start(*Gtk::make_managed<GlyphIcon>(kPickerOwnIcon, 14, kPickerGold),
                    Gtk::PACK_SHRINK);
    row->pack_start(*todayText("Meu estado", 12.5, 600, kPickerGold), Gtk::PACK_SHRINK);
    mine->add(*row);
    mine->set_relief(Gtk::RELIEF_NONE);
    mine->set_valign(Gtk::ALIGN_CENTER);
    const std::string own = *ownCode;
    mine->signal_clicked().connect(
        [mine, own] { OverlayHost::closeModalOf(*mine, std::any(own)); });
    mine->show_all();
    config.headerTrailing = mine;
  }
  auto* dialog = Gtk::make_managed<DesktopDialog>(std::move(config));
  return DesktopDialog::show(context, *dialog);
}

}  // namespace pexaro
