/*
 * Builds the top bar as one child tree that is replaced whole whenever its form or contents
 * change. A rebuild measures the window, keeps the outcome in layout_ and builtFor_, and lets one
 * of two builders turn config_ into widgets. The allocation and hierarchy handlers compare a fresh
 * layout with those two fields and queue the rebuild for later, because the children cannot be
 * swapped while GTK is still walking them. Factories in config_ run during a build, so a rebuild
 * calls them again.
 */
#include "core/widgets/custom_app_bar.h"

#include <gtkmm.h>

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/utils/app_assets.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/svg_image.h"

namespace pexaro {

using namespace palette;

namespace {

int appBarPx(double v) {
  return static_cast<int>(std::lround(v));
}

// A labelled button of the feature bar.
class FeatureButton : public Surface {
 public:
  // The action is copied, so the caller may pass a temporary. ticks_ is declared before hover_
  // because hover_ is constructed from it and has to be destroyed first.
  FeatureButton(const DesktopAppBarAction& a, Color rest)
      : Surface(Gtk::ORIENTATION_HORIZONTAL, 7),
        action_(a),
        rest_(rest),
        ticks_(*this),
        hover_(ticks_, std::chrono::milliseconds(150), 0.0) {
    set_name("app-bar-desktop-action");
    setPadding(EdgeInsets::symmetric(14, 9));
    set_valign(Gtk::ALIGN_CENTER);
    // A busy action stays visible but takes neither taps nor hover, just like one without a
    // callback.
    const bool enabled = a.onTap && !a.busy;
    setHoverable(enabled);
    if (enabled) setOnTap(a.onTap);
    if (a.busy) {
      auto* spinner = Gtk::make_managed<ArcSpinner>(16, 2, kAccentGold);
      spinner->set_name("app-bar-busy");
      spinner->set_valign(Gtk::ALIGN_CENTER);
      box().pack_start(*spinner, Gtk::PACK_SHRINK);
    } else {
      // icon_ stays null while the spinner takes its place, which is why restyle() checks it.
      icon_ = Gtk::make_managed<GlyphIcon>(a.icon, 16, foreground());
      box().pack_start(*icon_, Gtk::PACK_SHRINK);
    }
    label_ = styledLabel(a.label, {14, 500, foreground()});
    box().pack_start(*label_, Gtk::PACK_SHRINK);
    // Text and icon change colour at once, while the background fades in through hover_ over 150
    // ms.
    signalHover().connect([this](bool on) {
      hover_.setTarget(on ? 1 : 0);
      restyle();
    });
    hover_.signalValue().connect([this] { queue_draw(); });
    setPainter([this](cairo_t* c, double w, double h) {
      const double t = hover_.value();
      if (t <= 0) return;
      const Color fillColour = action_.destructive ? kErrorRed.withOpacity(0.12) : kRaisedSurface;
      const Color border = action_.destructive ? kErrorRed.withOpacity(0.3) : kRaisedSurface;
      // The half-pixel inset puts the 1 px stroke on whole pixels; without it the border would
      // blur across two.
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 8);
      // The colour's own opacity is scaled by the hover progress: the destructive fill of 0.12 is
      // painted at about 0.06 halfway through the fade.
      canvas::setColour(c, fillColour.withOpacity(fillColour.opacity() * t));
      // The path is kept here because the border stroke below uses it again.
      cairo_fill_preserve(c);
      canvas::setColour(c, border.withOpacity(border.opacity() * t));
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
  }

 private:
  // The order of the tests matters: destructive comes first, so such a button stays red even when
  // disabled or busy, and hover counts only for an enabled button of the ordinary kind.
  Color foreground() const {
    if (action_.destructive) return kErrorRed;
    if (!action_.onTap || action_.busy) return kTertiaryText;
    return hovered() ? kWhite : rest_;
  }
  void restyle() {
    if (icon_) icon_->setColour(foreground());
    applyLabelStyle(*label_, {14, 500, foreground()});
  }
  DesktopAppBarAction action_;
  Color rest_;
  WidgetTickerProvider ticks_;
  ImplicitValue hover_;
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* label_ = nullptr;
};

Surface* iconButton(char32_t glyph, double size, Color colour, const std::string& tooltip,
                    std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_size_request(40, 40);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->setHoverable(true);
  b->setPainter([b](cairo_t* c, double w, double h) {
    if (!b->hovered()) return;
    // The shorter side gives the diameter, so the disc stays round if the button is stretched.
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(c, kWhite.withOpacity(0.08));
    cairo_fill(c);
  });
  auto* g = Gtk::make_managed<GlyphIcon>(glyph, size, colour);
  b->box().set_center_widget(*g);
  b->setOnTap(std::move(onTap));
  OverlayHost::attachTooltip(*b, tooltip);
  return b;
}

}  // namespace

CustomAppBar::CustomAppBar(CustomAppBarConfig config) : config_(std::move(config)) {
  set_name("custom-app-bar");
  rebuild();
}

// Builds synchronously: the old child tree is destroyed before this returns, so pointers into it
// go stale.
void CustomAppBar::setConfig(CustomAppBarConfig config) {
  config_ = std::move(config);
  rebuild();
}

// A null router makes this a no-op. Being static, it lets the back buttons' callbacks do without a
// pointer to the bar.
void CustomAppBar::defaultBack(Router* router) {
  if (!router) return;
  if (router->canPop())
    router->pop();
  else
    router->go("/hoje");
}

void CustomAppBar::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Bin::on_size_allocate(allocation);
  // The window's width picks the form, and the bar's own allocated width only the feature bar's
  // side padding. A bar squeezed by a side panel therefore keeps the desktop form.
  const double w = windowMetricsOf(*this).width;
  const AppBarLayout next =
      appBarLayout(config_.featureIcon.has_value(), w, config_.leading || config_.showBackButton,
                   allocation.get_width());
  // Comparing forms and not raw widths keeps a window drag from rebuilding at every pixel.
  // titleSpacing and actionsMargin can be left out, since within the compact bar they depend on
  // the desktop threshold alone.
  const bool changed = next.featureBar != layout_.featureBar ||
                       next.toolbarHeight != layout_.toolbarHeight ||
                       next.leadingWidth != layout_.leadingWidth ||
                       next.horizontalPadding != layout_.horizontalPadding ||
                       (Responsive(WindowMetrics{w, 0}).isDesktop() !=
                        Responsive(WindowMetrics{builtFor_, 0}).isDesktop());
  // The need was established just above, so the queued check simply agrees.
  if (changed) queueRebuild([] { return true; });
}

// While one rebuild is queued, further requests are dropped together with their `stillNeeded`: the
// first caller's check is the one that decides.
void CustomAppBar::queueRebuild(std::function<bool()> stillNeeded) {
  if (rebuildQueued_) return;
  rebuildQueued_ = true;
  // The idle callback can outlive the bar, so it looks at this token before it touches any member.
  auto alive = widgetLifetime(*this);
  // Ahead of the next frame: a page that keeps animating would starve a default idle.
  Glib::signal_idle().connect_once(
      [this, alive, stillNeeded = std::move(stillNeeded)] {
        if (!alive) return;
        // Cleared before rebuilding, so that an allocation set off by the new children can queue a
        // further rebuild.
        rebuildQueued_ = false;
        if (stillNeeded()) rebuild();
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void CustomAppBar::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Bin::on_hierarchy_changed(previousToplevel);
  // A bar made before it was put in a window was built for no width: once it is in one, it
  // takes that window's form ahead of the next frame. Not here: the change is still being
  // handed down the children this rebuild would replace.
  if (!dynamic_cast<Gtk::Window*>(get_toplevel())) return;
  queueRebuild([this] {
    const double w = windowMetricsOf(*this).width;
    // A window without a width yet gives nothing to build for, and a bar already built for this
    // width is up to date.
    if (w <= 0 || w == builtFor_) return false;
    // The window's width stands in for the bar's: only the form is compared below, not the padding
    // that depends on the bar's width.
    const AppBarLayout next = appBarLayout(config_.featureIcon.has_value(), w,
                                           config_.leading || config_.showBackButton, w);
    return next.featureBar != layout_.featureBar ||
           Responsive(WindowMetrics{w, 0}).isDesktop() !=
               Responsive(WindowMetrics{builtFor_, 0}).isDesktop();
  });
}

void CustomAppBar::rebuild() {
  const double w = windowMetricsOf(*this).width;
  const Responsive r(windowMetricsOf(*this));
  builtFor_ = w;
  // GTK reports a width of 1 for a widget that was never allocated, so anything up to 1 falls back
  // to the window's width.
  const double barWidth = get_allocated_width() > 1 ? get_allocated_width() : w;
  layout_ = appBarLayout(config_.featureIcon.has_value(), w,
                         static_cast<bool>(config_.leading) || config_.showBackButton, barWidth);
  // A bar made anew (a page's late notice, a new width) keeps the keys on its button of the same
  // name: between two Tabs they would otherwise land on nothing.
  const std::vector<std::string> focus = focusPathIn(*this);
  // gtkmm keeps a managed widget taken out of its container: the old bar is destroyed here, once
  // the new one is built (a page's own part, such as a kept tab bar, is taken out of it by then).
  Gtk::Widget* old = get_child();
  if (old) remove();
  Gtk::Widget* built = layout_.featureBar ? buildFeature(r, barWidth) : buildCompact(r);
  add(*built);
  built->show_all();
  delete old;
  // Focus comes back last, because the new button of that name has to be in the bar and shown
  // before it can take the keys.
  if (!focus.empty()) restoreFocus(*this, focus);
}

Gtk::Widget* CustomAppBar::aiButton(const Responsive& r) {
  // The function may be unset, or set and return nothing; both cases end at the default colour.
  const Color fg = (config_.foregroundColorOf ? config_.foregroundColorOf() : std::nullopt)
                       .value_or(kSecondaryText);
  auto* b = Gtk::make_managed<Surface>();
  b->set_name("app-bar-ai");
  b->set_size_request(40, 40);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->setHoverable(true);
  b->setPainter([b](cairo_t* c, double w, double h) {
    if (!b->hovered()) return;
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(c, kWhite.withOpacity(0.08));
    cairo_fill(c);
  });
  const int size = appBarPx(r.icon(18));
  auto* svg =
      Gtk::make_managed<SvgImage>(readAsset("assets/icons/sparkles.svg").value_or(""), size, size);
  svg->setTint(fg);
  svg->set_halign(Gtk::ALIGN_CENTER);
  svg->set_valign(Gtk::ALIGN_CENTER);
  b->box().set_center_widget(*svg);
  Router* router = config_.router;
  b->setOnTap([this, router] {
    try {
      // A missing router is thrown so that it ends in the same message as a push that fails.
      if (!router) throw std::runtime_error("no router");
      router->push("/ai-chat");
    } catch (const std::exception&) {
      AppMessage::error(*this, "Nao foi possivel abrir o Pexaro AI.");
    }
  });
  OverlayHost::attachTooltip(*b, "Abrir Pexaro AI");
  return b;
}

// Stacks a toolbar row (leading, title, actions) over an optional bottom strip. It takes its sizes
// from layout_, so rebuild() has to store that first.
Gtk::Widget* CustomAppBar::buildCompact(const Responsive& r) {
  const bool desktop = r.isDesktop();
  const Color bg = (config_.backgroundColorOf ? config_.backgroundColorOf() : std::nullopt)
                       .value_or(kPageBackground);
  const Color fg = (config_.foregroundColorOf ? config_.foregroundColorOf() : std::nullopt)
                       .value_or(kSecondaryText);
  auto* outer = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  outer->set_name("app-bar-compact");
  const bool border = config_.showBottomBorder;
  // The colours are captured by value, so a new answer from backgroundColorOf shows only after the
  // next rebuild.
  outer->setPainter([bg, border](cairo_t* c, double w, double h) {
    canvas::setColour(c, bg);
    cairo_paint(c);
    if (border) {
      cairo_rectangle(c, 0, h - 1, w, 1);
      canvas::setColour(c, kRaisedSurface);
      cairo_fill(c);
    }
  });
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  row->set_size_request(-1, appBarPx(layout_.toolbarHeight));
  outer->box().pack_start(*row, Gtk::PACK_SHRINK);

  Gtk::Widget* leading = nullptr;
  if (config_.leading) {
    leading = config_.leading();
  } else if (config_.showBackButton) {
    // The button keeps its own copies of the callback and the router, so its action does not read
    // config_ when tapped.
    auto onBack = config_.onBack;
    Router* router = config_.router;
    leading = iconButton(0xE06E, r.icon(22), fg, "Voltar", [onBack, router] {
      if (onBack)
        onBack();
      else
        defaultBack(router);
    });
    leading->set_name("app-bar-back");
  }
  if (leading) {
    // The slot holds the leading width fixed and centres the view in it: on desktop, 56 px around
    // a 40 px back button leaves 8 px on either side.
    auto* slot = Gtk::make_managed<Gtk::Box>();
    slot->set_size_request(appBarPx(layout_.leadingWidth), -1);
    leading->set_halign(Gtk::ALIGN_CENTER);
    slot->set_center_widget(*leading);
    row->pack_start(*slot, Gtk::PACK_SHRINK);
  }
  Gtk::Widget* title = nullptr;
  if (config_.titleWidget) {
    title = config_.titleWidget();
  } else {
    TextStyle ts;
    ts.size = r.text(desktop ? 18 : 17);
    ts.weight = 600;
    ts.letterSpacing = -0.2;
    ts.color = kWhite;
    // A custom style replaces the default whole and is not merged with it, so its size is used as
    // given, without the scaling of r.text.
    if (config_.titleStyleOf)
      if (auto custom = config_.titleStyleOf()) ts = *custom;
    auto* l = styledLabel(config_.title,
                          {ts.size, ts.weight, ts.color, ts.letterSpacing, 0, false, true, 0});
    l->set_name("app-bar-title");
    title = l;
  }
  const EdgeInsets tp =
      config_.titlePadding.value_or(desktop ? EdgeInsets{4, 0, 0, 0} : EdgeInsets{});
  // The start spacing is added only when no leading slot already sets the title off from the edge.
  // On desktop with a left padding of 4, the margin is 4 beside a back button and 4 + 16 = 20
  // without one.
  title->set_margin_start(appBarPx(tp.left + (leading ? 0 : layout_.titleSpacing)));
  title->set_margin_end(appBarPx(tp.right + layout_.titleSpacing));
  title->set_margin_top(appBarPx(tp.top));
  title->set_margin_bottom(appBarPx(tp.bottom));
  title->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);

  // The widgets are collected first so that the box, with its end margin, exists only when there
  // is something to put in it.
  std::vector<Gtk::Widget*> actions;
  for (auto& make : config_.actions) actions.push_back(make());
  if (config_.showAiButton) actions.push_back(aiButton(r));
  if (!actions.empty()) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
    box->set_name("app-bar-actions");
    box->set_margin_end(appBarPx(layout_.actionsMargin));
    box->set_valign(Gtk::ALIGN_CENTER);
    for (auto* a : actions) box->pack_start(*a, Gtk::PACK_SHRINK);
    row->pack_start(*box, Gtk::PACK_SHRINK);
  }
  if (config_.bottom) {
    Gtk::Widget* bottom = config_.bottom();
    bottom->set_size_request(-1, appBarPx(config_.bottomHeight));
    outer->box().pack_start(*bottom, Gtk::PACK_SHRINK);
  }
  // Keeps the content off the last pixel row, where the painter draws the border; the children are
  // drawn over the painter's output and would cover it.
  if (border) outer->box().set_margin_bottom(1);
  return outer;
}

Gtk::Widget* CustomAppBar::buildFeature(const Responsive& r, double width) {
  const Color bg =
      (config_.backgroundColorOf ? config_.backgroundColorOf() : std::nullopt).value_or(kSurface);
  // A bar without the bottom border gets a shadow instead, painted in 12 px of spare height below
  // it. The thin line at the bar's own edge is drawn in both cases.
  const bool shadow = !config_.showBottomBorder;
  constexpr int kShadowRoom = 12;
  // The labelled buttons rest in the bar's foreground colour (light reading modes pass theirs).
  const Color rest = (config_.foregroundColorOf ? config_.foregroundColorOf() : std::nullopt)
                         .value_or(kSecondaryText);
  auto* outer = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  outer->set_name("app-bar-feature");
  outer->setPainter([bg, shadow](cairo_t* c, double w, double h) {
    const double barH = shadow ? h - kShadowRoom : h;
    if (shadow) {
      canvas::boxShadow(c, 0, 0, w, barH, canvas::Radii{},
                        BoxShadow{kBlack.withOpacity(0.15), 10, 0, 2, 0});
    }
    cairo_rectangle(c, 0, 0, w, barH);
    canvas::setColour(c, bg);
    cairo_fill(c);
    cairo_rectangle(c, 0, barH - 1, w, 1);
    canvas::setColour(c, kRaisedSurface);
    cairo_fill(c);
  });
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  row->set_size_request(-1, 72);
  // The fixed 1024 forces the feature form, so only the bar's real width decides the padding: a
  // bar of 1300 gets 48 on each side, one of 1100 gets 28.
  const int pad = appBarPx(appBarLayout(true, 1024, true, width).horizontalPadding);
  row->set_margin_start(pad);
  row->set_margin_end(pad);
  outer->box().pack_start(*row, Gtk::PACK_SHRINK);

  // A leading view is not built in this form; it only calls for the labelled back button, as
  // onDesktopBack does even with showBackButton off.
  if (config_.showBackButton || config_.leading || config_.onDesktopBack) {
    auto onBack = config_.onDesktopBack;
    Router* router = config_.router;
    DesktopAppBarAction back{0xE048, "Voltar", [onBack, router] {
                               if (onBack)
                                 onBack();
                               else
                                 defaultBack(router);
                             }};
    auto* b = Gtk::make_managed<FeatureButton>(back, rest);
    b->set_name("app-bar-voltar");
    row->pack_start(*b, Gtk::PACK_SHRINK);
    auto* rule = Gtk::make_managed<Gtk::DrawingArea>();
    rule->set_size_request(1, 28);
    rule->set_valign(Gtk::ALIGN_CENTER);
    rule->set_margin_start(20);
    rule->set_margin_end(20);
    // Filling the whole area is enough, since the widget is itself 1 px wide and its height is
    // fixed by the centre alignment.
    rule->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::setColour(cr->cobj(), kOutline);
      cr->paint();
      return true;
    });
    row->pack_start(*rule, Gtk::PACK_SHRINK);
  }
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_name("app-bar-feature-tile");
  tile->setPadding(EdgeInsets::all(8));
  tile->set_valign(Gtk::ALIGN_CENTER);
  tile->setPainter([](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 8);
    canvas::setColour(c, kBrandPurple.withOpacity(0.15));
    cairo_fill(c);
  });
  // Dereferencing featureIcon relies on the caller: rebuild() comes here only when
  // layout_.featureBar is set, which needs the icon to have a value.
  tile->box().pack_start(*Gtk::make_managed<GlyphIcon>(*config_.featureIcon, 20,
                                                       config_.featureColor.value_or(kAccentGold)),
                         Gtk::PACK_SHRINK);
  row->pack_start(*tile, Gtk::PACK_SHRINK);
  TextStyle ts;
  ts.size = 17;
  ts.weight = 700;
  ts.letterSpacing = 0.2;
  if (config_.titleStyleOf)
    if (auto custom = config_.titleStyleOf()) ts = *custom;
  auto* title =
      styledLabel(config_.title, {ts.size, ts.weight, ts.color, ts.letterSpacing, 0, false, true});
  title->set_name("app-bar-title");
  title->set_margin_start(12);
  title->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  if (config_.desktopTrailing) {
    Gtk::Widget* t = config_.desktopTrailing();
    t->set_margin_start(8);
    t->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*t, Gtk::PACK_SHRINK);
  }
  // A list that is set takes the place of the icon actions even when it is empty, so an empty list
  // shows no actions at all.
  if (config_.desktopActions) {
    for (const auto& a : *config_.desktopActions) {
      auto* b = Gtk::make_managed<FeatureButton>(a, rest);
      b->set_margin_start(6);
      row->pack_start(*b, Gtk::PACK_SHRINK);
    }
  } else if (!config_.actions.empty()) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
    box->set_name("app-bar-actions");
    box->set_margin_start(4);
    box->set_valign(Gtk::ALIGN_CENTER);
    for (auto& make : config_.actions) box->pack_start(*make(), Gtk::PACK_SHRINK);
    row->pack_start(*box, Gtk::PACK_SHRINK);
  }
  if (config_.showAiButton) {
    auto* ai = aiButton(r);
    ai->set_margin_start(6);
    row->pack_start(*ai, Gtk::PACK_SHRINK);
  }
  if (config_.bottom) {
    Gtk::Widget* bottom = config_.bottom();
    bottom->set_size_request(-1, appBarPx(config_.bottomHeight));
    outer->box().pack_start(*bottom, Gtk::PACK_SHRINK);
  }
  // Has to agree with the painter, which treats the last kShadowRoom pixels as outside the bar
  // when there is a shadow, and otherwise draws the line in the last pixel row.
  outer->box().set_margin_bottom(shadow ? kShadowRoom : 1);
  return outer;
}

}  // namespace pexaro
