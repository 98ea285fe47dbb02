/*
 * Turns the state of the catalog controller into the page. The header, chips and body are thrown
 * away and built again by rebuild(), while the search row is built once, so the entry keeps its
 * text and focus. Controller notifications and changes of width class go through
 * scheduleRebuild(), which folds them into one idle callback. Typing, chip taps, retry and refresh
 * call the controller, and its listener then brings the page up to date. Hover and selection looks
 * live in LookMotion objects that the painters read while drawing.
 */
#include "features/screens/olympiads/olympiads_screen.h"

#include <cmath>

#include <gtkmm.h>

#include <algorithm>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"

namespace pexaro {

using namespace canvas;
using namespace palette;

namespace {

constexpr char32_t kCatBackIcon = 0xE048;     // arrow-left
constexpr char32_t kCatRefreshIcon = 0xE145;  // refresh-cw
constexpr char32_t kCatSearchIcon = 0xE151;   // search
constexpr char32_t kCatClearIcon = 0xE1B2;    // x
constexpr char32_t kCatChevronIcon = 0xE06F;  // chevron-right
constexpr char32_t kCatEmptyIcon = 0xE373;    // trophy
constexpr char32_t kCatErrorIcon = 0xE077;    // circle-alert

// A positive line count caps the text and ends it in an ellipsis; GTK honours set_lines() only on
// a label that both wraps and ellipsizes, so callers pass wrap with it. The 1.3 line height is for
// wrapped text alone.
Gtk::Label* catLabel(const std::string& text, double size, int weight, Color colour,
                     bool wrap = false, int lines = 0) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  st.lineHeight = wrap ? 1.3 : 0;
  Gtk::Label* l = styledLabel(text, st);
  if (lines > 0) {
    l->set_lines(lines);
    l->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  return l;
}

// The GdkWindow exists only once the widget is realized, so the cursor is set from that signal,
// and set again if the widget is realized anew.
void catCursor(Gtk::Widget& w) {
  w.signal_realize().connect([&w] {
    if (auto win = w.get_window()) win->set_cursor(Gdk::Cursor::create(w.get_display(), "pointer"));
  });
}

// The header's square icon button.
Surface* catIconButton(const std::string& name, char32_t icon, Color colour,
                       std::function<void()> onTap, const Responsive& r) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name(name);
  const int side = static_cast<int>(r.space(40));
  b->set_size_request(side, side);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->setHoverable(true);
  // The painter and the hover handler both hold this motion by reference, so it has to last as
  // long as the button it is attached to.
  LookMotion& hover =
      LookMotion::attach(*b, "hover", std::chrono::milliseconds(150), curves::linear, 0);
  b->setPainter([&hover](cairo_t* cr, double w, double h) {
    const double t = hover.value();
    borderedRect(cr, w, h, 12, Color::lerp(kSurface, kRaisedSurface, t),
                 Color::lerp(kRaisedSurface, kOutline, t));
  });
  b->signalHover().connect([&hover](bool on) { hover.setTarget(on ? 1 : 0); });
  auto* g = Gtk::make_managed<GlyphIcon>(icon, r.icon(18), colour);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
  b->setOnTap(std::move(onTap));
  catCursor(*b);
  return b;
}

// One catalog entry.
class OlympiadCard : public Surface {
 public:
  OlympiadCard(const Olympiad& o, const Responsive& r, std::function<void()> onTap)
      : Surface(Gtk::ORIENTATION_HORIZONTAL, 0),
        colour_(olympiadAreaColour(o.area, kCatalogNoAreaColour)) {
    set_name("olympiad-card:" + o.slug);
    setHoverable(true);
    setOnTap(std::move(onTap));
    // Fill, border, accent bar, badge wash and chevron ease into the hover look over 180 ms.
    hover_ = &LookMotion::attach(*this, "hover", std::chrono::milliseconds(180), curves::linear, 0);
    setPainter([this](cairo_t* cr, double w, double h) {
      const double t = hover_->value();
      // The half-pixel inset puts the centre of the 1-pixel border on pixel middles, so the line
      // comes out sharp and whole inside the card.
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 16);
      setColour(cr, Color::lerp(kSurface, palette::kTile, t));
      cairo_fill_preserve(cr);
      setColour(cr, Color::lerp(kRaisedSurface, colour_.withOpacity(0.6), t));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      // The accent bar is a plain rectangle; clipping it to the card's outline gives it the
      // rounded left corners. Save and restore keep the clip from reaching later drawing.
      cairo_save(cr);
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 16);
      cairo_clip(cr);
      // The bar is 4 wide at rest and 6 at full hover; halfway, at t = 0.5, it is 5.
      cairo_rectangle(cr, 0, 0, 4 + 2 * t, h);
      setColour(cr, colour_);
      cairo_fill(cr);
      cairo_restore(cr);
    });
    const double pad = r.space(14);
    // The extra 6 on the left is the bar's greatest width, so the badge keeps a full pad of space
    // beside it even when hovered.
    setPadding({pad + 6, pad, pad, pad});
    box().set_spacing(static_cast<int>(r.space(14)));
    const std::string badgeText = olympiadBadgeText(o.shortName);
    // Longer badge text drops from size 15 to 12, because the square's side depends on the window
    // and not on the text.
    const bool four = badgeText.size() >= 4;
    badge_ = Gtk::make_managed<Surface>();
    const int side = static_cast<int>(r.space(52));
    badge_->set_size_request(side, side);
    badge_->set_valign(Gtk::ALIGN_CENTER);
    badge_->setPainter([this](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0, 0, w, h, 12);
      // The wash goes from 0.14 opacity at rest to 0.24 at full hover.
      setColour(cr, colour_.withOpacity(0.14 + 0.10 * hover_->value()));
      cairo_fill(cr);
    });
    auto* text =
        catLabel(badgeText, r.text(four ? 12 : 15), 800, AppTheme::readableOnDark(colour_));
    text->set_halign(Gtk::ALIGN_CENTER);
    text->set_valign(Gtk::ALIGN_CENTER);
    badge_->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    box().pack_start(*badge_, Gtk::PACK_SHRINK);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
    column->set_valign(Gtk::ALIGN_CENTER);
    auto* name = catLabel(o.name, r.text(14), 600, kWhite, true, 2);
    // Asking for a natural width of one character stops a long name from widening the card; the
    // expanding column then gives the label its real width, in which it wraps.
    name->set_max_width_chars(1);
    column->pack_start(*name, Gtk::PACK_SHRINK);
    // An olympiad without an area shows its name alone, and its accent is the fallback colour
    // chosen in the constructor's initializers.
    if (o.area)
      column->pack_start(
          *catLabel(*o.area, r.text(12), 500, AppTheme::readableOnDark(colour_), false),
          Gtk::PACK_SHRINK);
    box().pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    chevron_ = Gtk::make_managed<GlyphIcon>(kCatChevronIcon, r.icon(18), kTertiaryText);
    chevron_->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*chevron_, Gtk::PACK_SHRINK);
    signalHover().connect([this](bool hot) { hover_->setTarget(hot ? 1 : 0); });
    // The chevron keeps its own colour and offset and the badge has its own painter, so each step
    // of the motion is handed to them here. At t = 0.5 the chevron is drawn 2 pixels along.
    hover_->onStep([this] {
      const double t = hover_->value();
      chevron_->setColour(Color::lerp(kTertiaryText, colour_, t));
      chevron_->setDrawOffset(4 * t);
      badge_->queue_draw();
    });
    // This margin and the allowance below match the largest offset, 4 * t at t = 1; change the
    // three together.
    chevron_->set_margin_end(4);
    chevron_->allowDrawOffset(4);
    catCursor(*this);
  }

 private:
  Color colour_;
  LookMotion* hover_ = nullptr;
  Surface* badge_ = nullptr;
  GlyphIcon* chevron_ = nullptr;
};

// The pulsing placeholder of a card while the catalog loads.
class SkeletonCard : public Gtk::DrawingArea {
 public:
  SkeletonCard(const Responsive& r, bool grid) : ticks_(*this), ctrl_(ticks_, kPulse) {
    set_name("olympiad-skeleton");
    set_size_request(-1, static_cast<int>(r.space(80)));
    // In the grid the row spacing separates the cards; in the single column each card brings its
    // own gap.
    if (!grid) set_margin_bottom(static_cast<int>(r.space(10)));
    ctrl_.signalValue().connect([this] { queue_draw(); });
    ctrl_.repeat(true);
  }
  // Maps the eased pulse onto 0.35 to 0.7: an eased value of 0.5 gives 0.525. It affects the fill
  // only, as the border is drawn at full strength.
  double opacity() const { return 0.35 + (0.7 - 0.35) * curves::easeInOut(ctrl_.value()); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double w = get_allocated_width(), h = get_allocated_height();
    cairo_t* c = cr->cobj();
    roundedRect(c, 0.5, 0.5, w - 1, h - 1, 16);
    setColour(c, kSurface.withOpacity(opacity()));
    cairo_fill_preserve(c);
    setColour(c, kRaisedSurface);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
    return true;
  }

 private:
  static constexpr std::chrono::milliseconds kPulse{1200};
  // Declared before ctrl_, which is constructed from it and must be destroyed first.
  WidgetTickerProvider ticks_;
  AnimationController ctrl_;
};

// The child takes all the free height but is aligned to the centre, so it keeps its natural size
// in the middle of the body.
Gtk::Widget* catCentredState(Gtk::Widget* child) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  child->set_valign(Gtk::ALIGN_CENTER);
  child->set_halign(Gtk::ALIGN_CENTER);
  child->set_vexpand(true);
  box->pack_start(*child, Gtk::PACK_EXPAND_WIDGET);
  box->set_vexpand(true);
  return box;
}

// Two columns of equal width, or one.
Gtk::Widget* catColumns(const std::vector<Gtk::Widget*>& items, bool grid, double gap) {
  // The single column ignores the gap, so its items must carry their own bottom margin, as the
  // cards and skeletons do.
  if (!grid) {
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    for (auto* w : items) list->pack_start(*w, Gtk::PACK_SHRINK);
    return list;
  }
  auto* g = Gtk::make_managed<Gtk::Grid>();
  g->set_column_homogeneous(true);
  g->set_column_spacing(static_cast<int>(gap));
  g->set_row_spacing(static_cast<int>(gap));
  for (size_t i = 0; i < items.size(); ++i) {
    items[i]->set_hexpand(true);
    // Fills row by row: item 5 lands in column 1, row 2.
    g->attach(*items[i], static_cast<int>(i % 2), static_cast<int>(i / 2));
  }
  return g;
}

}  // namespace

// Order matters here: the widgets are packed and the listener is attached before the first
// rebuild, and the load starts last, when there is a page to show its progress on.
OlympiadsScreen::OlympiadsScreen(Deps deps)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      deps_(std::move(deps)),
      controller_(std::make_unique<OlympiadsCatalogController>(deps_.service)) {
  set_name("olympiads-screen");
  page_.get_style_context()->add_class("page");
  page_.set_name("olympiads-page");
  header_.set_name("olympiads-header");
  // The icons inside ask to expand; only the body takes the free height.
  for (Gtk::Widget* fixed : std::initializer_list<Gtk::Widget*>{&header_, &searchRow_, &chips_})
    fixed->set_vexpand(false);
  page_.pack_start(header_, Gtk::PACK_SHRINK);
  page_.pack_start(searchRow_, Gtk::PACK_SHRINK);
  page_.pack_start(chips_, Gtk::PACK_SHRINK);
  body_.set_vexpand(true);
  page_.pack_start(body_, Gtk::PACK_EXPAND_WIDGET);

  search_.set_name("olympiads-search");
  search_.set_placeholder_text("Buscar por nome ou área...");
  search_.set_has_frame(false);
  search_.set_hexpand(true);
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      "entry { background: transparent; border: none; box-shadow: none; color: #FFFFFF;"
      " font-family: Poppins; font-size: 14px; padding: 0; min-height: 0; }"
      "entry:focus { border: none; }");
  // Ten above the application priority, so these rules win over style sheets added at that level.
  search_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
  // Also runs when the clear button empties the entry, so both ways of changing the text reach the
  // controller. clear_ is null until rebuild() has made the search row.
  search_.signal_changed().connect([this] {
    controller_->setQuery(search_.get_text());
    if (clear_) clear_->set_visible(!controller_->query().empty());
  });

  AuthPromoOverlay::Deps promo;
  promo.router = deps_.router;
  promo.loggedIn = deps_.loggedIn;
  promo.service = deps_.promo;
  // The overlay is given the page and is itself the only child packed into this box.
  promo_ = Gtk::make_managed<AuthPromoOverlay>(page_, promo);
  pack_start(*promo_, Gtk::PACK_EXPAND_WIDGET);

  watch_ = controller_->addListener([this] { scheduleRebuild(); });
  // Rebuilds only when a breakpoint is crossed: going from 700 to 900 stays in class 1 and does
  // nothing, while 599 to 600 goes from 0 to 1. The thresholds must match those in rebuild(),
  // which stores the class.
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] {
    const double w = responsiveFor(*this).width();
    const int cls = w >= 1024 ? 2 : w >= 600 ? 1 : 0;
    if (cls != widthClass_) scheduleRebuild();
  });
  rebuild();
  show_all();
  spawn(controller_->load());
}

// The queued rebuild, the controller listener and the width watch all call back into this object,
// so they are cut off before the controller is disposed of and the members go.
OlympiadsScreen::~OlympiadsScreen() {
  pending_.disconnect();
  watch_.reset();
  widthWatch_.reset();
  controller_->dispose();
}

// Asks for the same load(true) as the pull gesture. Without a pull in progress, body() swaps the
// list for the skeletons while the controller reports loading.
void OlympiadsScreen::refresh() {
  spawn(controller_->load(true));
}

// Several notifications before the idle callback runs give one rebuild, made from the controller's
// state at that time. Deferring it also keeps a chip alive until its own tap handler has returned,
// since rebuilding destroys the chips.
void OlympiadsScreen::scheduleRebuild() {
  if (pending_.connected()) return;
  // Ahead of the next frame: at the default idle priority a busy loop of frames and timers
  // could hold the rebuild back indefinitely.
  pending_ = Glib::signal_idle().connect(
      [this] {
        rebuild();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void OlympiadsScreen::rebuildHeader() {
  const Responsive r = responsiveFor(*this);
  const bool desktop = r.isDesktop();
  // The children are managed, so removing them destroys them; no pointer to a header widget may be
  // kept across rebuilds.
  for (auto* c : header_.get_children()) header_.remove(*c);
  auto* row =
      Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(r.space(12)));
  row->set_margin_top(static_cast<int>(r.space(desktop ? 28 : 16)));
  row->set_margin_bottom(static_cast<int>(r.space(14)));
  row->set_margin_start(static_cast<int>(r.padding().left));
  row->set_margin_end(static_cast<int>(r.padding().right));
  // No back button without a router or when the page is the first in the stack, as there would be
  // nothing to pop to.
  if (deps_.router && deps_.router->canPop())
    row->pack_start(*catIconButton(
                        "olympiads-back", kCatBackIcon, kWhite, [this] { deps_.router->pop(); }, r),
                    Gtk::PACK_SHRINK);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  if (desktop)
    titles->pack_start(*catLabel("Pexaro", r.text(12), 700, kBrandPurple), Gtk::PACK_SHRINK);
  titles->pack_start(*catLabel("Olimpíadas", r.text(desktop ? 30 : 24), 800, kWhite),
                     Gtk::PACK_SHRINK);
  titles->pack_start(
      *catLabel("Conheça as competições disponíveis", r.text(13), 400, kSecondaryText, true),
      Gtk::PACK_SHRINK);
  row->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  // The count is held back while loading and after an error, when the list is not on show. It
  // counts the filtered entries, so it follows the search and the chosen area.
  if (desktop && !controller_->loading() && !controller_->error()) {
    auto* pill = Gtk::make_managed<Surface>();
    pill->set_name("olympiads-count");
    pill->setPadding({14, 6, 14, 6});
    pill->set_valign(Gtk::ALIGN_CENTER);
    pill->setPainter([](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
      setColour(cr, kAccentGold.withOpacity(0.12));
      cairo_fill_preserve(cr);
      setColour(cr, kAccentGold.withOpacity(0.35));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    pill->box().pack_start(*catLabel(olympiadsAvailableLabel(controller_->filtered().size()),
                                     r.text(12), 600, kAccentGold),
                           Gtk::PACK_SHRINK);
    row->pack_start(*pill, Gtk::PACK_SHRINK);
  }
  row->pack_start(
      *catIconButton(
          "olympiads-refresh", kCatRefreshIcon, kSecondaryText, [this] { refresh(); }, r),
      Gtk::PACK_SHRINK);
  header_.pack_start(*Gtk::make_managed<MaxWidthBox>(*row, r.maxWidth()), Gtk::PACK_EXPAND_WIDGET);
  header_.show_all();
}

void OlympiadsScreen::rebuildChips() {
  const Responsive r = responsiveFor(*this);
  for (auto* c : chips_.get_children()) chips_.remove(*c);
  // With no areas known the old chips are already gone, and the row stays empty.
  if (controller_->areas().empty()) return;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("olympiads-chips");
  // The first chip lines up with the centred content.
  const double inset =
      std::max(r.padding().left, (r.width() - r.maxWidth()) / 2 + r.padding().left);
  // The chip row scrolls across the whole window instead of sitting in a MaxWidthBox, so the
  // centring is worked out by hand. With width 1400, maximum 1200 and padding 24 the inset is 100
  // + 24 = 124; with width 800 the sum is negative and the padding of 24 wins.
  row->set_margin_start(static_cast<int>(inset));
  row->set_margin_end(static_cast<int>(r.padding().right));
  row->set_margin_top(4);
  row->set_margin_bottom(static_cast<int>(r.space(14)));
  // The leading empty value is the "Todas" chip, which selects no area.
  std::vector<std::optional<std::string>> values{std::nullopt};
  for (const auto& a : controller_->areas()) values.emplace_back(a);
  for (const auto& value : values) {
    // Two empty optionals compare equal, so "Todas" is the selected chip when no area is chosen.
    const bool selected = value == controller_->selectedArea();
    auto* chip = Gtk::make_managed<Surface>();
    chip->set_name("olympiads-chip:" + value.value_or("Todas"));
    chip->setPadding({14, 7, 14, 7});
    chip->setHoverable(true);
    // The chips are built again on every choice: a chip eases from the look it had before.
    constexpr std::chrono::milliseconds kChipLook{180};
    LookMotion& hover = LookMotion::attach(*chip, "hover", kChipLook, curves::linear, 0);
    // The memory is a member and so outlives the chips; the key ties a new chip to the earlier one
    // for the same area. The hover motion above is not remembered and starts from 0.
    LookMotion& on =
        LookMotion::remembered(*chip, "selected", kChipLook, curves::linear, chipLooks_,
                               "area:" + value.value_or(""), selected ? 1 : 0);
    chip->setPainter([&hover, &on](cairo_t* cr, double w, double h) {
      const double s = on.value();
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
      // Hover tints only the unselected part of the look: at s = 1 the outer blend is pure purple
      // whatever the hover value.
      setColour(cr,
                Color::lerp(Color::lerp(kSurface, kRaisedSurface, hover.value()), kBrandPurple, s));
      cairo_fill_preserve(cr);
      setColour(cr, Color::lerp(kOutline, kBrandPurple, s));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    chip->signalHover().connect([&hover](bool hot) { hover.setTarget(hot ? 1 : 0); });
    // The colour starts from the motion's present value and not from the selected flag, so the
    // text eases along with the fill. The weight changes at once.
    auto* text = catLabel(value.value_or("Todas"), r.text(13), selected ? 600 : 500,
                          Color::lerp(kSecondaryText, kWhite, on.value()));
    on.onStep(
        [&on, text] { setLabelColour(*text, Color::lerp(kSecondaryText, kWhite, on.value())); });
    chip->box().pack_start(*text, Gtk::PACK_SHRINK);
    // The value is captured by copy, because the vector it comes from ends with this method.
    chip->setOnTap([this, value] { controller_->selectArea(value); });
    catCursor(*chip);
    row->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  // With no vertical scrolling, the scroller takes its height from the chips instead of a minimal
  // one.
  scroll->set_propagate_natural_height(true);
  scroll->get_style_context()->add_class("no-scrollbars");
  scroll->add(*row);
  chips_.pack_start(*scroll, Gtk::PACK_SHRINK);
  chips_.show_all();
}

// Uses the margins, width limit and gap of the list, so real cards appear where the placeholders
// stood. Eight make four rows of two; the single column gets six.
Gtk::Widget* OlympiadsScreen::loadingView(bool wide) {
  const Responsive r = responsiveFor(*this);
  std::vector<Gtk::Widget*> items;
  for (int i = 0; i < (wide ? 8 : 6); ++i)
    items.push_back(Gtk::make_managed<SkeletonCard>(r, wide));
  auto* cols = catColumns(items, wide, r.space(12));
  cols->set_name("olympiads-loading");
  cols->set_margin_start(static_cast<int>(r.padding().left));
  cols->set_margin_end(static_cast<int>(r.padding().right));
  auto* box = Gtk::make_managed<MaxWidthBox>(*cols, r.maxWidth());
  box->set_valign(Gtk::ALIGN_START);
  return box;
}

// Builds new cards from the filtered entries and puts them in a scroller wrapped for
// pull-to-refresh.
Gtk::Widget* OlympiadsScreen::listView(bool wide) {
  const Responsive r = responsiveFor(*this);
  std::vector<Gtk::Widget*> items;
  for (const auto& o : controller_->filtered()) {
    // Each card keeps its own copy of the olympiad: the controller's list may change while the old
    // cards are still on screen, waiting for the queued rebuild.
    auto* card = Gtk::make_managed<OlympiadCard>(o, r, [this, o] { open(o); });
    if (!wide) card->set_margin_bottom(static_cast<int>(r.space(10)));
    items.push_back(card);
  }
  auto* cols = catColumns(items, wide, r.space(12));
  cols->set_name("olympiads-list");
  cols->set_margin_start(static_cast<int>(r.padding().left));
  cols->set_margin_end(static_cast<int>(r.padding().right));
  cols->set_margin_bottom(static_cast<int>(r.space(96)));  // room for the pill
  auto* centred = Gtk::make_managed<MaxWidthBox>(*cols, r.maxWidth());
  centred->set_valign(Gtk::ALIGN_START);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_vexpand(true);
  scroll->add(*centred);
  // The load is returned as a task and not spawned, so the pull can tell when it ends. pull_ stays
  // valid only as long as this widget remains in body_.
  auto* pull = Gtk::make_managed<PullToRefresh>(
      *scroll, [this]() -> Task<void> { return controller_->load(true); }, kAccentGold);
  pull_ = pull;
  return pull;
}

// Chooses the one view that fits the controller's state; a null result tells rebuild() to leave
// the present content in place.
Gtk::Widget* OlympiadsScreen::body() {
  const Responsive r = responsiveFor(*this);
  const bool wide = r.width() >= 600;
  const auto& c = *controller_;
  // A pull keeps its list (and its spinner) until the load ends.
  if (c.loading() && pull_ && pull_->refreshing()) return nullptr;
  // Cleared before the caller removes the old content, which destroys the widget it points to;
  // listView() sets it again when there is a list.
  pull_ = nullptr;
  if (c.loading()) return loadingView(wide);
  // Tested before the empty case, so a failed load is not presented as a search that found
  // nothing.
  if (c.error()) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    box->set_name("olympiads-error");
    auto* icon = Gtk::make_managed<GlyphIcon>(kCatErrorIcon, r.icon(44), kRed);
    icon->set_halign(Gtk::ALIGN_CENTER);
    box->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* text = catLabel(*c.error(), r.text(14), 500, kSecondaryText, true);
    text->set_justify(Gtk::JUSTIFY_CENTER);
    text->set_xalign(0.5);
    box->pack_start(*text, Gtk::PACK_SHRINK);
    auto* retry = kitButton("Tentar novamente", KitButtonKind::filled,
                            [this] { spawn(controller_->load()); });
    retry->set_name("olympiads-retry");
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->set_margin_top(8);
    box->pack_start(*retry, Gtk::PACK_SHRINK);
    return catCentredState(box);
  }
  // An empty result ends in the same message whether the catalog has no entries or the search and
  // area leave none.
  if (!c.filtered().empty()) return listView(wide);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name("olympiads-empty");
  auto* icon = Gtk::make_managed<GlyphIcon>(kCatEmptyIcon, r.icon(44), kTertiaryText);
  icon->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = catLabel("Nenhuma olimpíada encontrada", r.text(14), 500, kSecondaryText);
  text->set_xalign(0.5);
  box->pack_start(*text, Gtk::PACK_SHRINK);
  return catCentredState(box);
}

void OlympiadsScreen::rebuild() {
  // Absorbs a rebuild still in the queue, since this one already uses the latest state.
  pending_.disconnect();
  const Responsive r = responsiveFor(*this);
  const double w = r.width();
  widthClass_ = w >= 1024 ? 2 : w >= 600 ? 1 : 0;
  rebuildHeader();

  // The search row is built once; its insets follow the width.
  if (searchRow_.get_children().empty()) {
    auto* field = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    searchBox_ = field;
    field->set_name("olympiads-search-box");
    field->setPadding({14, 11, 12, 11});
    // The border colour depends on the entry's focus, which belongs to another widget, so the two
    // handlers below must ask the field to redraw. They return false to let the entry handle the
    // event too.
    field->setPainter([this](cairo_t* cr, double fw, double fh) {
      borderedRect(cr, fw, fh, 14, kSurface, search_.has_focus() ? kBrandPurple : kRaisedSurface);
    });
    search_.signal_focus_in_event().connect([field](GdkEventFocus*) {
      field->queue_draw();
      return false;
    });
    search_.signal_focus_out_event().connect([field](GdkEventFocus*) {
      field->queue_draw();
      return false;
    });
    auto* glass = Gtk::make_managed<GlyphIcon>(kCatSearchIcon, 18, kTertiaryText);
    glass->set_valign(Gtk::ALIGN_CENTER);
    field->box().pack_start(*glass, Gtk::PACK_SHRINK);
    field->box().pack_start(search_, Gtk::PACK_EXPAND_WIDGET);
    clear_ = Gtk::make_managed<Surface>();
    clear_->set_name("olympiads-search-clear");
    auto* x = Gtk::make_managed<GlyphIcon>(kCatClearIcon, 16, kSecondaryText);
    x->set_valign(Gtk::ALIGN_CENTER);
    clear_->box().pack_start(*x, Gtk::PACK_EXPAND_WIDGET);
    clear_->set_valign(Gtk::ALIGN_CENTER);
    clear_->setOnTap([this] { search_.set_text(""); });
    catCursor(*clear_);
    // Keeps the show_all() calls here and in the constructor from revealing the button while the
    // query is empty.
    clear_->set_no_show_all(true);
    field->box().pack_start(*clear_, Gtk::PACK_SHRINK);
    auto* holder = Gtk::make_managed<MaxWidthBox>(*field, r.maxWidth());
    searchHolder_ = holder;
    holder->set_name("olympiads-search-row");
    searchRow_.pack_start(*holder, Gtk::PACK_EXPAND_WIDGET);
    searchRow_.show_all();
    // show_all() skips the hidden button together with its contents, so the icon is shown by hand;
    // otherwise the button would later appear without it.
    x->show();
  }
  // The row survives rebuilds, so its width limit and margins have to be refreshed through the
  // stored pointers.
  if (searchHolder_) searchHolder_->setMaxWidth(r.maxWidth());
  if (Surface* field = searchBox_) {
    field->set_margin_start(static_cast<int>(r.padding().left));
    field->set_margin_end(static_cast<int>(r.padding().right));
    field->set_margin_bottom(static_cast<int>(r.space(12)));
  }
  rebuildChips();

  // The new content is made before the old is removed, so a null result can leave the pulled list
  // untouched.
  Gtk::Widget* content = body();
  if (!content) return;  // the pulled list stays
  for (auto* c : body_.get_children()) body_.remove(*c);
  body_.pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  body_.show_all();
}

// The slug becomes part of the route, so one that fails the check is dropped without navigating,
// as is a tap when there is no router.
void OlympiadsScreen::open(const Olympiad& o) {
  if (!deps_.router || !isSafeOlympiadSlug(o.slug)) return;
  deps_.router->push("/olimpiadas/" + o.slug);
}

}  // namespace pexaro
