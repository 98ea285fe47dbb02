/*
 * Draws the app's side navigation in one of two fixed widths, chosen at construction: labelled
 * rows at 260 px or a pill of round buttons at 92 px. Both layouts fill a shared set of member
 * pointers, and the refresh methods test for the parts a layout lacks. The owner calls update with
 * the items and the selected index; a tap reports an index back, and the highlight moves when
 * update is called again. Identity, streak and AI access arrive through listeners on shared
 * services, each ending in a refresh method that rereads the current value.
 */
#include "features/pages/home/custom_navigation_rail.h"

#include <atk/atk.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>

#include "core/app/shell_readings.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/user/age_service.h"
#include "core/user/ai_access.h"
#include "core/user/streak_service.h"
#include "core/user/user_avatar_widget.h"
#include "core/user/user_name_widget.h"
#include "core/user/user_profile_service.h"
#include "core/utils/app_assets.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/svg_image.h"
#include "features/pages/home/home_icon_button.h"

namespace pexaro {

using namespace palette;

namespace {

constexpr char32_t kRailAiGlyph = 0xE412;
constexpr char32_t kRailSettingsGlyph = 0xE154;
constexpr char32_t kRailLogoutGlyph = 0xE10E;
constexpr Color kRailAiPurple{palette::kAiPurple};
constexpr Color kRailDeepPurple{palette::kBrandPurple};
constexpr Color kRailHairline{palette::kRaisedSurface};
constexpr const char* kRailAiRoute = "/ai-chat";
constexpr const char* kRailConfigRoute = "/config";
constexpr const char* kRailAvatarRoute = "/eu/avatar";

Gtk::Label* railLabel(const std::string& text, double size, int weight, Color colour) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.ellipsize = true;
  return styledLabel(text, st);
}

// A width of -1 lets the line fill the column between its margins; a positive width makes a short
// centred line, as in the pill, which asks for 24 px with no margin.
Gtk::Widget* railDivider(int width = -1, int margin = 16) {
  auto* line = Gtk::make_managed<Gtk::DrawingArea>();
  line->set_size_request(width, 1);
  line->set_margin_start(margin);
  line->set_margin_end(margin);
  line->set_margin_top(8);
  line->set_margin_bottom(8);
  if (width > 0) line->set_halign(Gtk::ALIGN_CENTER);
  line->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(kRailHairline.redF(), kRailHairline.greenF(), kRailHairline.blueF());
    cr->paint();
    return true;
  });
  return line;
}

SvgImage* railAsset(const std::string& path, int w, int h) {
  auto bytes = readAsset(path);
  // An asset that cannot be read falls back to empty data instead of failing, and the size request
  // keeps the slot at w by h, so the layout does not shift.
  auto* image = Gtk::make_managed<SvgImage>(bytes.value_or(""), w, h);
  image->set_size_request(w, h);
  return image;
}

// Sets role, name and description together, so a caller must pass all of them again when only the
// selection changes; the description is emptied for an unselected widget.
void railAccessible(Gtk::Widget& w, const std::string& label, bool button, bool selected) {
  if (AtkObject* atk = gtk_widget_get_accessible(w.gobj())) {
    atk_object_set_role(atk, button ? ATK_ROLE_PUSH_BUTTON : ATK_ROLE_PANEL);
    atk_object_set_name(atk, label.c_str());
    atk_object_set_description(atk, selected ? "selecionado" : "");
  }
}

// A labelled row of the extended rail.
class RailTile : public Surface {
 public:
  // Builds the row with its selection and hover values at 0. The AI row is purple and cannot
  // become selected, as it pushes a screen instead of reporting an index.
  RailTile(char32_t icon, const std::string& label, Color accent, bool ai,
           std::function<void()> onTap)
      : Surface(Gtk::ORIENTATION_HORIZONTAL, 12),
        accent_(accent),
        ai_(ai),
        ticks_(std::make_unique<WidgetTickerProvider>(*this)),
        sel_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(140), 0.0,
                                             curves::easeOut)),
        hover_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(140), 0.0,
                                               curves::easeOut)) {
    set_name(ai ? "rail-ai-tile" : "rail-tile");
    setPadding({14, 11, 12, 11});
    set_margin_start(12);
    set_margin_end(12);
    icon_ = Gtk::make_managed<GlyphIcon>(icon, 20, ai ? kRailAiPurple : kSecondaryText);
    icon_->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*icon_, Gtk::PACK_SHRINK);
    label_ = railLabel(label, 14, 500, ai ? kRailAiPurple : kSecondaryText);
    text_ = label;
    box().pack_start(*label_, Gtk::PACK_EXPAND_WIDGET);
    setHoverable(true);
    setOnTap(std::move(onTap));
    signalHover().connect([this](bool in) { hover_->setTarget(in ? 1.0 : 0.0); });
    sel_->signalValue().connect([this] { paintColours(); });
    hover_->signalValue().connect([this] { queue_draw(); });
    setPainter([this](cairo_t* cr, double w, double h) {
      // Hover gives way as selection grows: at s = 0.25 a full hover counts 0.75, a white of 0.04
      // * 0.75 = 0.03, and at s = 1 it is gone.
      const double s = sel_->value(), hv = hover_->value() * (1 - s);
      canvas::roundedRect(cr, 0, 0, w, h, 10);
      if (ai_)
        canvas::setColour(cr, kRailDeepPurple.withOpacity(0.10 * hv));
      else
        canvas::setColour(
            cr, Color::lerp(kWhite.withOpacity(0.04 * hv), kAccentGold.withOpacity(0.08), s));
      cairo_fill(cr);
      // The bar at the left edge is 3 px wide and stops 8 px short of top and bottom: a row 44
      // high gets a bar of 28.
      if (s > 0) {
        canvas::roundedRect(cr, 0, 8, 3, h - 16, 1.5);
        canvas::setColour(cr, kAccentGold.withOpacity(s));
        cairo_fill(cr);
      }
    });
    railAccessible(*this, label, true, false);
    // rebuildItems calls show on the tile alone, so the children must already be shown here.
    show_all_children();
  }
  ~RailTile() override = default;

  // Weight, text colour and accessible state switch at once, while the background and icon follow
  // sel_ over 140 ms. A repeated value returns early, so update may call this for every tile each
  // time.
  void setSelected(bool selected) {
    if (ai_ || selected == selected_) return;
    selected_ = selected;
    sel_->setTarget(selected ? 1.0 : 0.0);
    LabelStyle st;
    st.size = 14;
    st.weight = selected ? 700 : 500;
    st.colour = selected ? kAccentGold : kSecondaryText;
    st.ellipsize = true;
    applyLabelStyle(*label_, st);
    railAccessible(*this, text_, true, selected);
    paintColours();
  }

 private:
  void paintColours() {
    if (ai_) return;
    icon_->setColour(Color::lerp(kSecondaryText, kAccentGold, sel_->value()));
    queue_draw();
  }
  Color accent_;
  bool ai_;
  bool selected_ = false;
  std::string text_;
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* label_ = nullptr;
  // Declared ahead of the values built on it, so that they are destroyed first.
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> sel_, hover_;
};

// A round button of the compact rail: a 52 px target around a 44 px circle.
class RailCircleButton : public Surface {
 public:
  // What a button shows. A non-empty asset wins over icon; an empty onTap gives a button that
  // reacts to hover but is announced as a panel; a background, when set, keeps the circle faintly
  // filled at rest.
  struct Look {
    std::string label;
    char32_t icon = 0;
    std::string asset;
    Color colour = kSecondaryText;
    std::optional<Color> background, hover;
    std::function<void()> onTap;
  };
  // Three values drive the look: grow_ scales the button, fill_ fades the circle behind the icon,
  // and tint_ moves the icon from its own colour to the dark one used on the gold indicator.
  explicit RailCircleButton(Look look)
      : look_(std::move(look)),
        ticks_(std::make_unique<WidgetTickerProvider>(*this)),
        grow_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(140), 1.0,
                                              curves::easeOut)),
        fill_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(160), 0.0,
                                              curves::easeOut)),
        tint_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(220), 0.0,
                                              curves::easeOut)) {
    set_name("rail-circle-button");
    // The circle has a radius of 22, so 44 px inside 52 leaves 4 px on each side. RailItemStack
    // counts on this height when it places its indicator.
    set_size_request(52, 52);
    set_halign(Gtk::ALIGN_CENTER);
    if (!look_.asset.empty()) {
      svg_ = railAsset(look_.asset, 22, 22);
      svg_->setTint(look_.colour);
      svg_->set_halign(Gtk::ALIGN_CENTER);
      svg_->set_valign(Gtk::ALIGN_CENTER);

      box().pack_start(*svg_, Gtk::PACK_EXPAND_WIDGET);
    } else {
      glyph_ = Gtk::make_managed<GlyphIcon>(look_.icon, 21, look_.colour);
      glyph_->set_halign(Gtk::ALIGN_CENTER);
      glyph_->set_valign(Gtk::ALIGN_CENTER);

      box().pack_start(*glyph_, Gtk::PACK_EXPAND_WIDGET);
    }
    setHoverable(true);
    if (look_.onTap) setOnTap(look_.onTap);
    signalHover().connect([this](bool) { syncLook(); });
    for (auto* v : {grow_.get(), fill_.get(), tint_.get()})
      v->signalValue().connect([this] { repaint(); });
    setPainter([this](cairo_t* cr, double w, double h) {
      const double a = fill_->value();
      if (a <= 0) return;
      cairo_arc(cr, w / 2, h / 2, 22, 0, 2 * M_PI);
      // Hover uses 0.12 of the hover colour and rest 0.08 of the background, with white standing
      // in for a missing one. The fade then scales that, so a hover half way in paints 0.12 * 0.5
      // = 0.06.
      Color base = hovered() && !selected_ ? look_.hover.value_or(kWhite).withOpacity(0.12)
                                           : look_.background.value_or(kWhite).withOpacity(0.08);
      canvas::setColour(cr, base.withOpacity(base.opacity() * a));
      cairo_fill(cr);
    });
    OverlayHost::attachTooltip(*this, look_.label, std::chrono::milliseconds(300),
                               OverlayHost::TooltipSide::above);
    railAccessible(*this, look_.label, static_cast<bool>(look_.onTap), false);
    // Run once by hand, because a button with a background has to fill its circle before any hover
    // or selection.
    syncLook();
    show_all_children();
  }
  ~RailCircleButton() override = default;

  void setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    railAccessible(*this, look_.label, static_cast<bool>(look_.onTap), selected);
    syncLook();
  }
  void setColour(Color colour, std::optional<Color> background, std::optional<Color> hover) {
    look_.colour = colour;
    look_.background = background;
    look_.hover = hover;
    syncLook();
  }
  void setLabel(const std::string& label) {
    look_.label = label;
    OverlayHost::attachTooltip(*this, label, std::chrono::milliseconds(300),
                               OverlayHost::TooltipSide::above);
  }
  // Works only on a button built with an asset; a glyph button has no svg_ and ignores the call.
  // An unchanged path returns early, which spares a reload at each streak refresh.
  void setAsset(const std::string& asset) {
    if (!svg_ || asset == look_.asset) return;
    look_.asset = asset;
    auto* fresh = railAsset(asset, 22, 22);
    fresh->set_halign(Gtk::ALIGN_CENTER);
    fresh->set_valign(Gtk::ALIGN_CENTER);

    // The old image is managed and held by this box, so after the removal svg_ must point at the
    // new one before repaint uses it.
    box().remove(*svg_);
    svg_ = fresh;
    box().pack_start(*svg_, Gtk::PACK_EXPAND_WIDGET);
    svg_->show();
    repaint();
  }

 private:
  // Turns hover, selection and colours into targets for the three values; whatever changes one of
  // these must call it. A selected button drops its own circle and growth, as the sliding
  // indicator serves as its background.
  void syncLook() {
    const bool hover = hovered() && !selected_;
    grow_->setTarget(hover ? 1.08 : 1.0);
    const bool filled = !selected_ && (hover || look_.background.has_value());
    fill_->setTarget(filled ? 1.0 : 0.0);
    // 0: own colour; 1: dark on the indicator; hovered without a tint: white.
    tint_->setTarget(selected_ ? 1.0 : 0.0);
    repaint();
  }
  void repaint() {
    // A button without a hover colour turns white under the pointer; one with it, such as the AI
    // button, keeps its own colour. With tint_ at 1 the result is the page's dark colour in either
    // case.
    Color own = hovered() && !selected_ && !look_.hover ? kWhite : look_.colour;
    const Color c = Color::lerp(own, kPageBackground, tint_->value());
    if (glyph_) glyph_->setColour(c);
    if (svg_) svg_->setTint(c);
    setDrawTransform(grow_->value());
    queue_draw();
  }

  Look look_;
  bool selected_ = false;
  GlyphIcon* glyph_ = nullptr;
  SvgImage* svg_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> grow_, fill_, tint_;
};

}  // namespace

// The compact rail's item buttons over the sliding gold indicator.
class RailItemStack : public Gtk::EventBox {
 public:
  RailItemStack()
      : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
        top_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(300), 4.0,
                                             curves::easeOutCubic)),
        opacity_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(200), 0.0,
                                                 curves::easeOut)) {
    // Without a window of its own the box draws on its parent's, which leaves the glow free to
    // reach beyond its edges.
    set_visible_window(false);
    set_size_request(52, -1);
    add(column_);
    top_->signalValue().connect([this] { queue_draw(); });
    opacity_->signalValue().connect([this] { queue_draw(); });
    column_.show();
  }
  ~RailItemStack() override = default;
  Gtk::Box& column() { return column_; }
  // The position is a slot in the column, not an item's index. Slot 2 gives 4 + 52 * 2 = 108: two
  // buttons of 52, stacked without spacing, plus the 4 px around the circle. With no position the
  // circle is hidden, by a fade when animated.
  void place(std::optional<int> position, bool animate) {
    const double top = position ? 4 + 52.0 * *position : 4;
    if (animate) {
      top_->setTarget(top);
      opacity_->setTarget(position ? 1.0 : 0.0);
    } else {
      top_->jumpTo(top);
      opacity_->jumpTo(position ? 1.0 : 0.0);
    }
    // Holds the place the circle is heading for, so the reading does not depend on how far the
    // animation has got; -1 means hidden.
    target_ = position ? top : -1;
  }
  double target() const { return target_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double a = opacity_->value();
    if (a > 0) {
      cairo_t* c = cr->cobj();
      const double y = top_->value();
      canvas::boxShadow(c, 4, y, 44, 44, canvas::Radii::all(22),
                        BoxShadow{kAccentGold.withOpacity(0.35 * a), 14, 0, 0, 0});
      cairo_arc(c, 4 + 22, y + 22, 22, 0, 2 * M_PI);
      canvas::setColour(c, kAccentGold.withOpacity(a));
      cairo_fill(c);
    }
    // The children are drawn last, so the icons land on top of the indicator.
    return Gtk::EventBox::on_draw(cr);
  }
  void on_size_allocate(Gtk::Allocation& allocation) override {
    // The base call comes first, so that the wider clip set below is the one that remains.
    Gtk::EventBox::on_size_allocate(allocation);
    // Room for the glow at the sides.
    Gdk::Rectangle clip(allocation.get_x() - 16, allocation.get_y() - 16,
                        allocation.get_width() + 32, allocation.get_height() + 32);
    set_clip(clip);
  }

 private:
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL};
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> top_, opacity_;
  double target_ = -1;
};

// One layout is built before the listeners and refresh calls, since these write into its widgets.
// With a null router routeExists is false throughout, so the AI, settings and avatar editor
// entries are not offered.
CustomNavigationRail::CustomNavigationRail(bool extended, std::function<void(int)> onSelect,
                                           Router* router, std::function<void()> onLogout)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      extended_(extended),
      onSelect_(std::move(onSelect)),
      router_(router),
      onLogout_(std::move(onLogout)) {
  set_name(extended ? "rail-extended" : "rail-compact");
  if (extended)
    buildExtended();
  else
    buildCompact();
  guardSub_ = AuthGuardProvider::instance().addListener([this] { refreshIdentity(); });
  profileSub_ = UserProfileService::instance().addListener([this] { refreshIdentity(); });
  streakSub_ = StreakNotifier::instance().addListener([this] { refreshStreak(); });
  ageSub_ = AgeNotifier::instance().addListener([this] { refreshAi(); });
  guardianSub_ = ShellReadings::guardian().addListener([this] { refreshAi(); });
  // Fills the still empty widgets with what the services already hold, without waiting for a
  // change.
  refreshIdentity();
  refreshStreak();
  refreshAi();
  // Make sure there is a streak to show: memory or disk, never the network.
  if (!StreakNotifier::instance().value()) {
    auto alive = lifetime_.observer();
    // The observer is passed as a parameter, which the coroutine frame keeps; a capture would
    // belong to the lambda object, which is gone once this statement ends.
    spawn([](LifetimeObserver alive) -> Task<void> {
      auto data = co_await StreakService::instance().getStreakNoNetwork();
      // Checked after the wait, because meanwhile the rail may have been destroyed, or a streak
      // may have arrived from elsewhere that this older reading must not overwrite.
      if (alive && data && !StreakNotifier::instance().value())
        StreakNotifier::instance().setValue(data);
    }(alive));
  }
}

CustomNavigationRail::~CustomNavigationRail() {
  // From here the observers held by the streak load and by a running tap handler read as dead, so
  // neither goes on to use the rail.
  lifetime_.invalidate();
}

// Minimum and natural are equal, so a long label cannot widen the rail and its request does not
// shrink with the window.
void CustomNavigationRail::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = extended_ ? 260 : 92;
}

void CustomNavigationRail::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Allocation a = allocation;
  // A wider allocation from the parent is cut back to the same figure, so the children are laid
  // out in 260 or 92 px.
  a.set_width(extended_ ? 260 : 92);
  Gtk::Box::on_size_allocate(a);
}

// A null router counts as having no route at all, which is why push may use router_ directly after
// this test.
bool CustomNavigationRail::routeExists(const std::string& location) const {
  return router_ && router_->resolve(location, {}).error.empty();
}

void CustomNavigationRail::push(const std::string& location) {
  if (routeExists(location)) router_->push(location);
}

bool CustomNavigationRail::showsAiEntry() const {
  return aiSection_ && aiSection_->get_visible();
}

std::string CustomNavigationRail::shownName() const {
  return userName_;
}

std::string CustomNavigationRail::shownUsername() const {
  return "@" + userHandle_;
}

// Gives -1 for the extended rail, which has no stack, as well as for a compact rail with nothing
// selected.
double CustomNavigationRail::indicatorTop() const {
  return stack_ ? stack_->target() : -1;
}

// Stacks a header, the items, the AI section, the streak card and the user's row on one page
// surface. Only the item scroller expands, so the rest keeps its height and the items scroll when
// the window is low.
void CustomNavigationRail::buildExtended() {
  set_size_request(260, -1);
  auto* page = Gtk::make_managed<Surface>();
  page->setPainter([](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, kPageBackground);
    cairo_paint(cr);
    canvas::setColour(cr, kRailHairline);
    cairo_rectangle(cr, w - 1, 0, 1, h);
    cairo_fill(cr);
  });
  pack_start(*page, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Box& col = page->box();

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  header->set_margin_start(24);
  header->set_margin_top(22);
  header->set_margin_bottom(12);
  header->pack_start(*railAsset("assets/app_icons/icon_svg/icon.svg", 34, 34), Gtk::PACK_SHRINK);
  auto* word = railAsset("assets/app_icons/icon_svg/text_gold.svg", 96, 24);
  word->set_valign(Gtk::ALIGN_CENTER);
  header->pack_start(*word, Gtk::PACK_SHRINK);
  col.pack_start(*header, Gtk::PACK_SHRINK);
  col.pack_start(*railDivider(), Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  items_box_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  items_box_->set_margin_top(4);
  scroller->add(*items_box_);
  col.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);

  auto* ai = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  ai->pack_start(*railDivider(), Gtk::PACK_SHRINK);
  ai->pack_start(*Gtk::make_managed<RailTile>(kRailAiGlyph, "Pexaro AI", kRailAiPurple, true,
                                              [this] { push(kRailAiRoute); }),
                 Gtk::PACK_SHRINK);
  // The section and its children are shown first; the flag then keeps page->show_all() below from
  // touching the section, leaving its visibility to refreshAi.
  ai->show_all();
  ai->set_no_show_all(true);
  aiSection_ = ai;
  col.pack_start(*ai, Gtk::PACK_SHRINK);
  col.pack_start(*railDivider(), Gtk::PACK_SHRINK);

  // The streak card.
  streakBox_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  streakBox_->set_name("rail-streak-card");
  streakBox_->set_margin_start(16);
  streakBox_->set_margin_end(16);
  streakBox_->setPadding({14, 12, 14, 12});
  // Reads streak_ at drawing time, so a changed streak needs no new painter, just a redraw.
  streakBox_->setPainter([this](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, streak_.colour.withOpacity(0.07),
                         streak_.colour.withOpacity(0.15));
  });
  streakIcon_ = railAsset("assets/icons/streak_desativado.svg", 28, 28);
  streakIcon_->set_valign(Gtk::ALIGN_CENTER);
  streakBox_->box().pack_start(*streakIcon_, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  texts->set_valign(Gtk::ALIGN_CENTER);
  streakTitle_ = railLabel("Ofensiva", 13.5, 700, kTertiaryText);
  streakSubtitle_ = railLabel("", 12, 400, kTertiaryText);
  texts->pack_start(*streakTitle_, Gtk::PACK_SHRINK);
  texts->pack_start(*streakSubtitle_, Gtk::PACK_SHRINK);
  streakBox_->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  col.pack_start(*streakBox_, Gtk::PACK_SHRINK);

  // The user's row.
  auto* user = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  user->set_name("rail-user");
  user->set_margin_start(12);
  user->set_margin_end(12);
  user->set_margin_top(14);
  user->set_margin_bottom(16);
  UserAvatarOptions options;
  options.showBorder = true;
  options.borderColor = kAccentGold;
  options.borderWidth = 1.5;
  avatar_ = Gtk::make_managed<UserAvatarWidget>("", "", 38, options);
  avatar_->set_valign(Gtk::ALIGN_CENTER);
  // The avatar and the name are one tap target: the way to the avatar editor from the shell.
  auto* identity = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  identity->set_name("rail-identity");
  identity->setPadding({4, 4, 4, 4});
  identity->box().pack_start(*avatar_, Gtk::PACK_SHRINK);
  // Decided once, at construction: a route that appears later does not turn the avatar into a
  // button in this rail.
  if (routeExists(kRailAvatarRoute)) {
    identity->setHoverable(true);
    identity->setOnTap([this] { push(kRailAvatarRoute); });
    railAccessible(*identity, "Editar avatar", true, false);
    OverlayHost::attachTooltip(*identity, "Editar avatar");
  }
  user->pack_start(*identity, Gtk::PACK_EXPAND_WIDGET);
  auto* who = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  who->set_valign(Gtk::ALIGN_CENTER);
  NameTextSettings nameSettings;
  nameSettings.cssClass = "title-small";
  name_ = Gtk::make_managed<UserNameWidget>("", std::nullopt, nameSettings);
  who->pack_start(*name_, Gtk::PACK_SHRINK);
  username_ = railLabel("@", 12, 400, kSecondaryText);
  who->pack_start(*username_, Gtk::PACK_SHRINK);
  identity->box().pack_start(*who, Gtk::PACK_EXPAND_WIDGET);
  auto iconButton = [](char32_t glyph, const std::string& tip, std::function<void()> tap) {
    auto* b = makeHomeIconButton(glyph, 17, tip, std::move(tap));
    railAccessible(*b, tip, true, false);
    return b;
  };
  // Settings open only once their screen exists.
  if (routeExists(kRailConfigRoute)) {
    auto* settings =
        iconButton(kRailSettingsGlyph, "Configurações", [this] { push(kRailConfigRoute); });
    settings->set_name("rail-settings");
    user->pack_start(*settings, Gtk::PACK_SHRINK);
  }
  auto* logout = iconButton(kRailLogoutGlyph, "Sair", [this] {
    if (onLogout_) onLogout_();
  });
  logout->set_name("rail-logout");
  user->pack_start(*logout, Gtk::PACK_SHRINK);
  col.pack_start(*user, Gtk::PACK_SHRINK);
  page->show_all();
}

// Centres a pill in the height available: logo, item stack, AI section, streak and avatar. There
// are no text labels here, so names are given as tooltips.
void CustomNavigationRail::buildCompact() {
  set_size_request(92, -1);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // EXTERNAL draws no scroll bar but still lets the content be taller than the window and be
  // scrolled.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_EXTERNAL);
  scroller->set_vexpand(true);
  auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  strip->set_valign(Gtk::ALIGN_CENTER);
  strip->set_halign(Gtk::ALIGN_CENTER);
  strip->set_margin_top(16);
  strip->set_margin_bottom(16);
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 2);
  pill->set_name("rail-pill");
  pill->set_size_request(64, -1);
  // 6 px on each side of 64 leaves 52, the width of the round buttons and of the stack.
  pill->setPadding({6, 12, 6, 12});
  pill->setShadowClip(24);
  pill->setPainter([](cairo_t* cr, double w, double h) {
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(32),
                      BoxShadow{kBlack.withOpacity(0.45), 18, 0, 6, 0});
    canvas::borderedRect(cr, w, h, 32, kSurface, kRailHairline);
  });
  auto* icon = railAsset("assets/app_icons/icon_svg/icon.svg", 30, 30);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_margin_top(4);
  icon->set_margin_bottom(8);
  pill->box().pack_start(*icon, Gtk::PACK_SHRINK);
  stack_ = Gtk::make_managed<RailItemStack>();
  stack_->set_halign(Gtk::ALIGN_CENTER);
  items_box_ = &stack_->column();
  pill->box().pack_start(*stack_, Gtk::PACK_SHRINK);

  auto* ai = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  RailCircleButton::Look aiLook;
  aiLook.label = "Pexaro AI";
  aiLook.icon = kRailAiGlyph;
  aiLook.colour = kRailAiPurple;
  aiLook.hover = kRailDeepPurple;
  aiLook.onTap = [this] { push(kRailAiRoute); };
  ai->pack_start(*Gtk::make_managed<RailCircleButton>(aiLook), Gtk::PACK_SHRINK);
  ai->show_all();
  ai->set_no_show_all(true);
  aiSection_ = ai;
  pill->box().pack_start(*ai, Gtk::PACK_SHRINK);
  pill->box().pack_start(*railDivider(24, 0), Gtk::PACK_SHRINK);

  RailCircleButton::Look streakLook;
  streakLook.label = "Ofensiva";
  streakLook.asset = "assets/icons/streak_desativado.svg";
  streakLook.colour = kTertiaryText;
  streakLook.background = kTertiaryText;
  streakLook.hover = kTertiaryText;
  auto* streak = Gtk::make_managed<RailCircleButton>(streakLook);
  streak->set_name("rail-streak-circle");
  // Kept as a Surface pointer, the type both layouts share; refreshStreak casts it back to the
  // round button.
  streakBox_ = streak;
  pill->box().pack_start(*streak, Gtk::PACK_SHRINK);

  compactAvatar_ = Gtk::make_managed<Surface>();
  compactAvatar_->set_name("rail-compact-avatar");
  compactAvatar_->set_size_request(52, 52);
  UserAvatarOptions options;
  options.showBorder = true;
  options.borderColor = kAccentGold;
  options.borderWidth = 1.5;
  avatar_ = Gtk::make_managed<UserAvatarWidget>("", "", 38, options);
  avatar_->set_halign(Gtk::ALIGN_CENTER);
  avatar_->set_valign(Gtk::ALIGN_CENTER);

  compactAvatar_->box().pack_start(*avatar_, Gtk::PACK_EXPAND_WIDGET);
  // The avatar opens the settings once their screen exists; until then it opens the avatar
  // editor, so the editor always has a way in.
  const char* avatarTarget = routeExists(kRailConfigRoute)   ? kRailConfigRoute
                             : routeExists(kRailAvatarRoute) ? kRailAvatarRoute
                                                             : nullptr;
  if (avatarTarget) {
    compactAvatar_->setHoverable(true);
    // The pointer is captured by value and refers to a string constant, so it stays valid after
    // this function returns.
    compactAvatar_->setOnTap([this, avatarTarget] { push(avatarTarget); });
  }
  compactAvatar_->set_halign(Gtk::ALIGN_CENTER);
  compactAvatar_->set_margin_top(4);
  pill->box().pack_start(*compactAvatar_, Gtk::PACK_SHRINK);

  strip->pack_start(*pill, Gtk::PACK_SHRINK);
  scroller->add(*strip);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  // The strip shares the page colour.
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data("scrolledwindow, viewport { background: #1A1A1A; border: none; }");
  scroller->get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The scrolled window wraps the strip in a viewport, and a provider added to one widget's style
  // context does not reach its children, so the viewport needs it too.
  if (auto* viewport = dynamic_cast<Gtk::Widget*>(scroller->get_child()))
    viewport->get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  scroller->show_all();
}

// Tiles are rebuilt only when the items differ; otherwise just the selection moves. An index that
// no item has leaves every tile unselected.
void CustomNavigationRail::update(int selectedIndex, const std::vector<NavItemModel>& items) {
  const bool itemsChanged = items != items_;
  const int before = selected_;
  selected_ = selectedIndex;
  if (itemsChanged) {
    items_ = items;
    rebuildItems();
  }
  // Compares the item's own index, not its place in the list. The casts rely on rebuildItems,
  // which picks the tile type by the same extended_ flag.
  for (size_t i = 0; i < tiles_.size() && i < items_.size(); ++i) {
    const bool sel = items_[i].index == selected_;
    if (extended_)
      static_cast<RailTile*>(tiles_[i])->setSelected(sel);
    else
      static_cast<RailCircleButton*>(tiles_[i])->setSelected(sel);
  }
  if (stack_) {
    std::vector<int> indexes;
    for (const auto& it : items_) indexes.push_back(it.index);
    // The circle slides only from an earlier selection, among unchanged items and on a mapped
    // rail. Otherwise it jumps, for example after a rebuild, when its old slot may stand for a
    // different item.
    stack_->place(positionOf(indexes, selected_), !itemsChanged && before >= 0 && get_mapped());
  }
}

void CustomNavigationRail::rebuildItems() {
  // The tiles are made with plain new and are not managed, so they are deleted here once they have
  // left the box.
  for (Surface* t : tiles_) {
    items_box_->remove(*t);
    delete t;
  }
  tiles_.clear();
  for (const NavItemModel& item : items_) {
    // Copied for the handler, because item refers into items_, which a later update replaces.
    const int index = item.index;
    auto tap = [this, index] {
      // Taken before the callback, which may navigate and destroy this rail; afterwards members
      // may be read only if the observer still holds.
      const auto alive = lifetime_.observer();
      if (onSelect_) onSelect_(index);
      if (!alive) return;
      // A click leaves the keys on the item clicked, once the navigation has moved them on: left
      // where they were (on "Hoje", or the next stop), the next Space would open another page.
      for (size_t i = 0; i < items_.size() && i < tiles_.size(); ++i)
        if (items_[i].index == index && tiles_[i]->get_can_focus() && !tiles_[i]->is_focus())
          tiles_[i]->grab_focus();
    };
    Surface* tile = nullptr;
    if (extended_) {
      tile = new RailTile(item.icon, item.label, kAccentGold, false, tap);
    } else {
      RailCircleButton::Look look;
      look.label = item.label;
      look.icon = item.icon;
      look.onTap = tap;
      tile = new RailCircleButton(look);
    }
    items_box_->pack_start(*tile, Gtk::PACK_SHRINK);
    tile->show();
    // Pushed in the order of items_, so tiles_[i] shows items_[i]. New tiles start unselected, and
    // update marks the right one just after.
    tiles_.push_back(tile);
  }
}

void CustomNavigationRail::refreshIdentity() {
  // The profile service holds the newest copy (a name changed a moment ago); the session's copy
  // stands in until it has one.
  std::optional<UserProfile> profile = UserProfileService::instance().currentProfile();
  if (!profile) profile = AuthGuardProvider::instance().userProfile();
  // With no profile from either source all three are empty, and the handle line shows a bare "@".
  userId_ = profile ? profile->userId : "";
  userName_ = profile ? profile->name : "";
  userHandle_ = profile ? profile->username : "";
  // The name and handle lines exist in the extended rail and compactAvatar_ in the compact one, so
  // each is tested before use.
  if (avatar_) avatar_->setUser(userId_, userName_);
  if (name_) name_->setName(userName_);
  if (username_) username_->set_text("@" + userHandle_);
  if (compactAvatar_) {
    OverlayHost::attachTooltip(*compactAvatar_, userName_ + " · @" + userHandle_,
                               std::chrono::milliseconds(300), OverlayHost::TooltipSide::above);
  }
}

// Stores the new look before touching a widget, as the extended card's painter reads its colour
// from streak_.
void CustomNavigationRail::refreshStreak() {
  streak_ = railStreakLook(StreakNotifier::instance().value());
  if (extended_) {
    auto* fresh = railAsset(streak_.asset, 28, 28);
    fresh->setTint(streak_.colour);
    fresh->set_valign(Gtk::ALIGN_CENTER);
    if (streakIcon_) {
      streakBox_->box().remove(*streakIcon_);
      delete streakIcon_;
    }
    streakIcon_ = fresh;
    streakBox_->box().pack_start(*fresh, Gtk::PACK_SHRINK);
    // pack_start puts the icon after the texts, so it is moved back to the front.
    streakBox_->box().reorder_child(*fresh, 0);
    fresh->show();
    LabelStyle title;
    title.size = 13.5;
    title.weight = 700;
    title.colour = streak_.colour;
    title.ellipsize = true;
    applyLabelStyle(*streakTitle_, title);
    LabelStyle sub;
    sub.size = 12;
    sub.colour = streak_.colour.withOpacity(0.75);
    sub.ellipsize = true;
    applyLabelStyle(*streakSubtitle_, sub);
    streakSubtitle_->set_text(streak_.subtitle);
    // Restyling the labels does not by itself repaint the card's tinted background and border.
    streakBox_->queue_draw();
  } else if (auto* circle = dynamic_cast<RailCircleButton*>(streakBox_)) {
    circle->setAsset(streak_.asset);
    // One colour serves the icon, the resting circle and the hovered circle, which differ in
    // opacity alone.
    circle->setColour(streak_.colour, streak_.colour, streak_.colour);
    circle->setLabel(streak_.tooltip());
  }
}

// Both conditions must hold: AI access is allowed and the screen resolves. It runs at construction
// and on age and guardian changes, so a route that appears later is noticed at the next of those.
void CustomNavigationRail::refreshAi() {
  if (aiSection_) aiSection_->set_visible(AiAccess::allowed() && routeExists(kRailAiRoute));
}

}  // namespace pexaro
