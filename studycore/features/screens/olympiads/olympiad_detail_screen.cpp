/*
 * Shows one olympiad as a GTK page that is rebuilt whole from the state of its controller. The
 * constructor draws the loading state, then starts the load; controller notifications and a change
 * between narrow and desktop width both end in scheduleRebuild, which folds them into one queued
 * rebuild. rebuild empties page_ and fills it with a spinner, the error view or one of two
 * layouts, which share the disclaimer, the description and the small det… builders. Web links from
 * buttons, disclaimer and description go through openLink, which checks them first. Callbacks hold
 * a bare this, so the destructor has to cut them off.
 */
#include "features/screens/olympiads/olympiad_detail_screen.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/build_config.h"
#include "core/markdown_view/markdown_view.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/rich_paragraph.h"
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"

namespace pexaro {

using namespace canvas;
using namespace palette;

namespace {

constexpr char32_t kDetBackIcon = 0xE048;     // arrow-left
constexpr char32_t kDetLinkIcon = 0xE0B9;     // external-link
constexpr char32_t kDetInfoIcon = 0xE0F9;     // info
constexpr char32_t kDetAlertIcon = 0xE077;    // circle-alert
constexpr char32_t kDetRefreshIcon = 0xE145;  // refresh-cw
constexpr const char* kDetLinkFailed = "Não foi possível abrir o link.";
// Header heights in pixels. Their difference, 210 - 56 = 154, is the scroll distance of the whole
// collapse, and the hero's parallax, the header's background and the title's fade are computed
// from it.
constexpr double kDetCollapsed = 56, kDetExpanded = 210;

// The narrow hero as the collapsing header's background: while the header collapses it moves up
// a quarter as fast as the page (the rest of its way is taken back inside its own window, which
// clips it, pointer windows of its selectable texts included).
class DetParallaxHero : public Gtk::EventBox {
 public:
  // The box has a window of its own, which is what clips the shifted hero. That window stays below
  // the child, so pointer events still reach the labels inside.
  explicit DetParallaxHero(Glib::RefPtr<Gtk::Adjustment> scroll) : scroll_(std::move(scroll)) {
    set_name("olympiad-hero-parallax");
    set_visible_window(true);
    set_above_child(false);
    scroll_->signal_value_changed().connect([this] {
      // Allocation runs again when the rounded offset differs from the placed one. Past the
      // collapse range the offset stays at 116, so scrolling through the rest of the page asks for
      // no further layout here.
      if (offset() != placed_) queue_allocate();
    });
  }
  // How far down the hero sits in its slot: three quarters of the collapse scrolled.
  int offset() const {
    // The clamp covers scroll values outside the collapse range. At a scroll of 100 the offset is
    // 75, so the hero has moved up 25 pixels on screen while the page moved 100; from 154 on it is
    // 115.5, rounded to 116.
    const double v = std::clamp(scroll_->get_value(), 0.0, kDetExpanded - kDetCollapsed);
    return static_cast<int>(std::lround(v * 0.75));
  }

 protected:
  void on_size_allocate(Gtk::Allocation& a) override {
    // This replaces the base class's allocation instead of extending it, so storing the
    // allocation, moving the window and placing the child must all be done here.
    set_allocation(a);
    // The window exists once the widget is realized; before that the stored allocation is enough,
    // because the window is created from it.
    if (get_realized())
      get_window()->move_resize(a.get_x(), a.get_y(), a.get_width(), a.get_height());
    // Recorded before the child is placed, so the scroll handler compares against the offset that
    // is really on screen.
    placed_ = offset();
    if (Gtk::Widget* child = get_child(); child && child->get_visible()) {
      // The child's coordinates are relative to this box's own window, hence x is 0 and not
      // a.get_x(). It keeps the full height of the slot, so its lowest placed_ pixels fall outside
      // the window and are clipped.
      Gtk::Allocation inner(0, placed_, a.get_width(), a.get_height());
      child->size_allocate(inner);
    }
  }

 private:
  Glib::RefPtr<Gtk::Adjustment> scroll_;
  // The offset used by the last allocation; the scroll handler checks it to skip needless layouts.
  int placed_ = 0;
};

// Shared label builder of the page. It returns a managed label, which belongs to the container it
// is packed into; callers adjust alignment, margins or ellipsis afterwards.
Gtk::Label* detLabel(const std::string& text, double size, int weight, Color colour,
                     bool wrap = false, double lineHeight = 0, double spacing = 0) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  st.lineHeight = lineHeight;
  st.letterSpacing = spacing;
  Gtk::Label* l = styledLabel(text, st);
  // Every text of the page can be selected and copied (the label's own menu); the keys pass
  // over them.
  l->set_selectable(true);
  // Has to follow set_selectable, because GTK makes a label focusable when it becomes selectable.
  l->set_can_focus(false);
  return l;
}

// The text of a button or a backdrop mark: a tap goes to what holds it.
Gtk::Label* detPlainLabel(const std::string& text, double size, int weight, Color colour,
                          bool wrap = false, double lineHeight = 0, double spacing = 0) {
  // A selectable label takes the pointer press for its own text selection, which would keep the
  // tap from the surface around it, so selection is switched off again here.
  Gtk::Label* l = detLabel(text, size, weight, colour, wrap, lineHeight, spacing);
  l->set_selectable(false);
  return l;
}

// A widget has no GDK window until it is realized, so the cursor is set from the realize signal;
// setting it while the button is being built would find no window.
void detCursor(Gtk::Widget& w) {
  w.signal_realize().connect([&w] {
    if (auto win = w.get_window()) win->set_cursor(Gdk::Cursor::create(w.get_display(), "pointer"));
  });
}

void detInsets(Gtk::Widget& w, const Responsive& r, double top = 0, double bottom = 0) {
  w.set_margin_start(static_cast<int>(r.padding().left));
  w.set_margin_end(static_cast<int>(r.padding().right));
  w.set_margin_top(static_cast<int>(top));
  w.set_margin_bottom(static_cast<int>(bottom));
}

// The back and site buttons take and leave their hover look over 150 ms.
LookMotion& detHoverLook(Surface& b) {
  // The motion's value runs between 0 (idle) and 1 (hovered). The hover handler here and the
  // callers' painters keep this reference, so the motion has to live as long as the button.
  LookMotion& hover =
      LookMotion::attach(b, "hover", std::chrono::milliseconds(150), curves::linear, 0);
  b.signalHover().connect([&hover](bool on) { hover.setTarget(on ? 1 : 0); });
  return hover;
}

Surface* detBackButton(std::function<void()> onTap, bool inset, const Responsive& r) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name("olympiad-back");
  const int side = static_cast<int>(r.space(38));
  b->set_size_request(side, side);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->set_halign(Gtk::ALIGN_START);
  if (inset) b->set_margin_start(4);
  b->setHoverable(true);
  LookMotion& hover = detHoverLook(*b);
  // Both colours are mixed by the same t, so fill and outline change together: with t at 0.5 each
  // is halfway between its idle and its hovered colour.
  b->setPainter([&hover](cairo_t* cr, double w, double h) {
    const double t = hover.value();
    // One-off: a hovered tile.
    borderedRect(cr, w, h, 12, Color::lerp(palette::kSurfaceAB3, Color(0xCC3A3A3A), t),
                 Color::lerp(kOutline, kSecondaryText.withOpacity(0.5), t));
  });
  auto* g = Gtk::make_managed<GlyphIcon>(kDetBackIcon, r.icon(18), kWhite);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
  b->setOnTap(std::move(onTap));
  detCursor(*b);
  return b;
}

// Two forms of the same link: the desktop bar takes the labelled one, sized by its padding, and
// the narrow header takes the icon alone in a fixed square. The tooltip is attached to both, so
// the icon form still has a text.
Surface* detSiteButton(std::function<void()> onTap, bool labelled, const Responsive& r) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name(labelled ? "olympiad-site-labelled" : "olympiad-site-icon");
  b->set_valign(Gtk::ALIGN_CENTER);
  if (labelled)
    b->setPadding({14, 8, 14, 8});
  else
    b->set_size_request(static_cast<int>(r.space(38)), static_cast<int>(r.space(38)));
  b->setHoverable(true);
  LookMotion& hover = detHoverLook(*b);
  b->setPainter([&hover](cairo_t* cr, double w, double h) {
    const double t = hover.value();
    borderedRect(cr, w, h, 12, Color::lerp(palette::kSurfaceAB3, kBrandPurple.withOpacity(0.22), t),
                 Color::lerp(kOutline, kAccentGold, t));
  });
  auto* g = Gtk::make_managed<GlyphIcon>(kDetLinkIcon, r.icon(16), kAccentGold);
  g->set_valign(Gtk::ALIGN_CENTER);
  if (!labelled) {
    g->set_halign(Gtk::ALIGN_CENTER);
  }
  // Centring needs spare room to centre in, so the lone icon is packed to fill its square; beside
  // a label it keeps its own width.
  b->box().pack_start(*g, labelled ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
  if (labelled)
    b->box().pack_start(*detPlainLabel("Site oficial", r.text(13), 600, kAccentGold),
                        Gtk::PACK_SHRINK);
  b->setOnTap(std::move(onTap));
  OverlayHost::attachTooltip(*b, "Site oficial");
  detCursor(*b);
  return b;
}

// Unlike the back and site buttons, this one switches its hover look at once: the painter asks the
// surface itself whether it is hovered, with no motion in between.
Surface* detOutlinedButton(const std::string& name, const std::string& text, Color colour,
                           std::function<void()> onTap, const Responsive& r) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name(name);
  b->setPadding({16, 12, 16, 12});
  b->setHoverable(true);
  b->setPainter([b, colour](cairo_t* cr, double w, double h) {
    borderedRect(cr, w, h, 12, b->hovered() ? colour.withOpacity(0.10) : palette::kTransparent,
                 colour.withOpacity(0.55));
  });
  // The painter reads the hover state when it runs, so a change of that state has to request a
  // redraw.
  b->signalHover().connect([b](bool) { b->queue_draw(); });
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_CENTER);
  auto* g = Gtk::make_managed<GlyphIcon>(kDetLinkIcon, r.icon(16), colour);
  g->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*g, Gtk::PACK_SHRINK);
  row->pack_start(*detLabel(text, r.text(13), 500, colour), Gtk::PACK_SHRINK);
  b->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  b->setOnTap(std::move(onTap));
  detCursor(*b);
  return b;
}

Gtk::Widget* detAreaPill(const std::string& area, Color colour, const Responsive& r) {
  auto* pill = Gtk::make_managed<Surface>();
  pill->set_name("olympiad-area-pill");
  pill->setPadding({r.space(12), r.space(4), r.space(12), r.space(4)});
  pill->set_halign(Gtk::ALIGN_START);
  pill->setPainter([colour](cairo_t* cr, double w, double h) {
    // The half-pixel inset puts the 1 px outline on whole pixels: the left edge at 0.5 is stroked
    // from 0 to 1. A path on whole coordinates would spread over two pixel columns and look
    // blurred. The radius of h / 2 makes the ends round at any height.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    setColour(cr, colour.withOpacity(0.12));
    // Filling with preserve keeps the path for the stroke below; a plain fill would clear it and
    // no outline would appear.
    cairo_fill_preserve(cr);
    setColour(cr, colour.withOpacity(0.30));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  pill->box().pack_start(*detLabel(area, r.text(12), 500, AppTheme::readableOnDark(colour)),
                         Gtk::PACK_SHRINK);
  return pill;
}

Gtk::Widget* detSidebarSection(const std::string& title, Gtk::Widget& child, const Responsive& r) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, r.space(6));
  // Upper-cases by Unicode, so "Área" becomes "ÁREA", which a byte-wise toupper cannot do in
  // UTF-8. The result is a new buffer owned here; detLabel receives it as a std::string copy, so
  // it can be freed right after the label is made.
  gchar* upper = g_utf8_strup(title.c_str(), -1);
  box->pack_start(*detLabel(upper, r.text(10), 600, kTertiaryText, false, 0, 0.8),
                  Gtk::PACK_SHRINK);
  g_free(upper);
  box->pack_start(child, Gtk::PACK_SHRINK);
  return box;
}

// Styles for the description. The olympiad's area colour shows in the first heading level and the
// rules, the first in its readable variant because it is text; links, inline code and second-level
// headings use the gold accent.
std::shared_ptr<markdown::MarkdownViewThemeData> detMarkdownTheme(Color area, bool wide,
                                                                  const Responsive& r) {
  auto theme = std::make_shared<markdown::MarkdownViewThemeData>();
  auto heading = [](double size, int weight, Color colour, double height) {
    markdown::TextStyleRecord t;
    t.color = colour.argb();
    t.fontSize = size;
    t.fontWeight = weight;
    t.height = height;
    return t;
  };
  theme->heading1Style = heading(r.text(wide ? 24 : 22), 700, AppTheme::readableOnDark(area), 1.3);
  theme->heading2Style = heading(r.text(wide ? 19 : 18), 700, kAccentGold, 1.3);
  theme->heading3Style = heading(r.text(wide ? 16 : 15), 600, kWhite, 1.4);
  theme->heading4Style = heading(r.text(15), 600, kWhite, 1.4);
  theme->heading5Style = heading(r.text(14), 600, kSecondaryText, 1.4);
  theme->heading6Style = heading(r.text(14), 600, kTertiaryText, 1.4);
  theme->heading1Rule = false;
  theme->ruleColor = area.withOpacity(0.25).argb();
  theme->rulePadding = {0, 10, 0, 10};
  theme->linkColor = kAccentGold.argb();
  theme->linkHoverColor = kWhite.argb();
  markdown::InlineCodeStyle code;
  // Ratio to the body size: markdown() sets the body to 15 before scaling, and 15 * 13 / 15 gives
  // code of 13.
  code.fontScale = 13.0 / 15.0;
  code.textColor = kAccentGold.argb();
  code.backgroundColor = palette::kTile.argb();
  code.borderColor = palette::kTile.argb();
  code.fontFamily = "monospace";
  theme->inlineCodeStyle = code;
  // Columns of equal flexible width: cells wrap instead of scrolling sideways.
  markdown::TableStyle table;
  table.overflow = markdown::TableOverflow::wrap;
  table.borderColor = kOutline.argb();
  table.headerBackground = kSurface.argb();
  table.cellPadding = markdown::EdgeInsets{r.space(wide ? 14 : 10), r.space(8),
                                           r.space(wide ? 14 : 10), r.space(8)};
  theme->tableStyle = table;
  return theme;
}

}  // namespace

bool isOlympiadWebLink(const std::string& url) {
  auto lower = [](std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which the bytes
    // of accented letters have where char is signed.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string u = lower(url.substr(0, 8));
  const bool web = u.rfind("https://", 0) == 0 || u.rfind("http://", 0) == 0;
  if (!web) return false;
  // The prefix test has already found "://", so find cannot return npos here. The host starts at 7
  // for http and at 8 for https.
  const size_t host = url.find("://") + 3;
  return host < url.size() && url[host] != '/' && url.find_first_of(" \t\r\n") == std::string::npos;
}

// The controller takes its service from deps_, since the parameter deps has been moved from by
// then. Members are initialised in the order of their declaration, so deps_ has to be declared
// before controller_.
OlympiadDetailScreen::OlympiadDetailScreen(std::string slug, Deps deps)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      deps_(std::move(deps)),
      controller_(std::make_unique<OlympiadDetailController>(std::move(slug), deps_.service)) {
  set_name("olympiad-detail-screen");
  page_.get_style_context()->add_class("page");
  page_.set_name("olympiad-detail-page");
  page_.set_vexpand(true);
  AuthPromoOverlay::Deps promo;
  promo.router = deps_.router;
  promo.loggedIn = deps_.loggedIn;
  promo.service = deps_.promo;
  // The promo overlay wraps page_ itself. Rebuilds swap the children of page_, so the overlay and
  // its state outlive them.
  promo_ = Gtk::make_managed<AuthPromoOverlay>(page_, promo);
  pack_start(*promo_, Gtk::PACK_EXPAND_WIDGET);
  // Registered before the load starts, so a notification sent early in the load is not missed.
  watch_ = controller_->addListener([this] { scheduleRebuild(); });
  // Rebuilds when the width crosses between the two layouts, not on each resize. A rebuild creates
  // a new scrolled window, so it would lose the scroll position and any selected text.
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] {
    if (responsiveFor(*this).isDesktop() != desktop_) scheduleRebuild();
  });
  // Called directly, so the page has content from its first frame: the controller starts out with
  // loading true, which gives the spinner. It also sets desktop_, which the width watch compares
  // with.
  rebuild();
  show_all();
  spawn(controller_->load());
}

// The queued rebuild, the listener and the width watch all lead back into this screen, so they go
// first; then dispose invalidates the controller's lifetime token, before the members themselves
// are destroyed.
OlympiadDetailScreen::~OlympiadDetailScreen() {
  pending_.disconnect();
  watch_.reset();
  widthWatch_.reset();
  controller_->dispose();
}

// Returns to the previous page if there is one. A page opened directly has nothing to pop, so it
// goes to the olympiad list instead; without a router the tap does nothing.
void OlympiadDetailScreen::handleBack() {
  Router* router = deps_.router;
  if (!router) return;
  if (router->canPop())
    router->pop();
  else
    router->go("/olimpiadas");
}

// Common way out for web links, including those written in the description. A refused address
// shows the same message as one that fails to open.
void OlympiadDetailScreen::openLink(const std::string& url) {
  if (!isOlympiadWebLink(url)) {
    AppMessage::error(*this, kDetLinkFailed);
    return;
  }
  // Opening is asynchronous and may finish after the screen is gone. The watch is tested before
  // the screen pointer is used for the message.
  auto alive = widgetLifetime(*this);
  // The lambda captures nothing on purpose. A coroutine's parameters are kept in its own frame,
  // but captures live in the lambda object, which is gone once openLink returns while the
  // coroutine may still be suspended.
  auto open = [](std::string target, OlympiadDetailScreen* screen,
                 decltype(alive) watch) -> Task<void> {
    bool failed = false;
    try {
      co_await openURL(std::move(target));
    } catch (...) {
      // Whatever openURL throws ends here as a flag, so a failed launch becomes a message and not
      // an exception leaving the task.
      failed = true;
    }
    if (failed && watch) AppMessage::error(*screen, kDetLinkFailed);
  };
  spawn(open(url, this, alive));
}

// Several changes before the idle handler runs give one rebuild. Deferring also protects the
// widget being tapped: the retry button starts a load, and a rebuild inside that tap would delete
// the button while its own handler is still running.
void OlympiadDetailScreen::scheduleRebuild() {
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

// Discards the page and builds it anew from the controller's state. Pointers to widgets of the
// previous page are invalid afterwards, so nothing outside the page may keep them.
void OlympiadDetailScreen::rebuild() {
  // Clears the handle, so connected() turns false and the next change can queue a rebuild again.
  // After a direct call it also drops a queued one that would repeat the work.
  pending_.disconnect();
  const Responsive r = responsiveFor(*this);
  desktop_ = r.isDesktop();
  // get_children returns a vector of its own, so removing children does not disturb the loop.
  for (auto* c : page_.get_children()) page_.remove(*c);
  Gtk::Widget* content = nullptr;
  const auto& c = *controller_;
  // Loading is tested first, so a reload shows the spinner even while an earlier error or olympiad
  // is still held. A finished load with neither an error nor an olympiad goes to the error view as
  // well.
  if (c.loading()) {
    auto* spin = Gtk::make_managed<ArcSpinner>(36, 2, kAccentGold);
    spin->set_size_request(36, 36);
    spin->set_name("olympiad-loading");
    spin->set_halign(Gtk::ALIGN_CENTER);
    spin->set_valign(Gtk::ALIGN_CENTER);
    spin->set_vexpand(true);
    content = spin;
  } else if (c.error() || !c.olympiad()) {
    content = errorView();
  } else {
    content = desktop_ ? desktopContent(*c.olympiad()) : mobileContent(*c.olympiad());
  }
  page_.pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  page_.show_all();
}

Gtk::Widget* OlympiadDetailScreen::errorView() {
  const Responsive r = responsiveFor(*this);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  box->set_name("olympiad-error");
  detInsets(*box, r, r.padding().top, r.padding().bottom);
  box->pack_start(*detBackButton([this] { handleBack(); }, false, r), Gtk::PACK_SHRINK);
  auto* centre = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  centre->set_halign(Gtk::ALIGN_CENTER);
  centre->set_margin_top(static_cast<int>(r.space(48)));
  auto* icon = Gtk::make_managed<GlyphIcon>(kDetAlertIcon, r.icon(48), kErrorRed);
  icon->set_halign(Gtk::ALIGN_CENTER);
  centre->pack_start(*icon, Gtk::PACK_SHRINK);
  // With no error text the load ended without finding an entry, so the not-found message stands
  // in.
  auto* text = detLabel(controller_->error().value_or(kOlympiadNotFound), r.text(14), 400,
                        kSecondaryText, true);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  // Both settings are needed: justify aligns the wrapped lines with each other, while xalign
  // places the whole block within the label.
  text->set_xalign(0.5);
  text->set_margin_top(static_cast<int>(r.space(16)));
  centre->pack_start(*text, Gtk::PACK_SHRINK);
  auto* retry = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  retry->set_name("olympiad-retry");
  retry->setPadding({20, 12, 20, 12});
  retry->set_halign(Gtk::ALIGN_CENTER);
  retry->set_margin_top(static_cast<int>(r.space(24)));
  retry->setHoverable(true);
  retry->setPainter([retry](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 12);
    setColour(cr, retry->hovered() ? palette::kOlympiadPurpleHover : kBrandPurple);
    cairo_fill(cr);
  });
  retry->signalHover().connect([retry](bool) { retry->queue_draw(); });
  auto* g = Gtk::make_managed<GlyphIcon>(kDetRefreshIcon, 16, kWhite);
  g->set_valign(Gtk::ALIGN_CENTER);
  retry->box().pack_start(*g, Gtk::PACK_SHRINK);
  retry->box().pack_start(*detPlainLabel("Tentar novamente", 14, 600, kWhite), Gtk::PACK_SHRINK);
  // An ordinary load without forceRefresh. The page changes through the controller's listener, not
  // from here.
  retry->setOnTap([this] { spawn(controller_->load()); });
  detCursor(*retry);
  centre->pack_start(*retry, Gtk::PACK_SHRINK);
  box->pack_start(*centre, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* OlympiadDetailScreen::disclaimer(const Olympiad& o) {
  const Responsive r = responsiveFor(*this);
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, r.space(10));
  frame->set_name("olympiad-disclaimer");
  frame->setPadding({14, 10, 14, 10});
  frame->setPainter([](cairo_t* cr, double w, double h) {
    borderedRect(cr, w, h, 12, Color(0xFF191922), kOutline);  // One-off: the error panel.
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(kDetInfoIcon, r.icon(14), kTertiaryText);
  icon->set_valign(Gtk::ALIGN_START);
  icon->set_margin_top(3);
  frame->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<RichParagraph>();
  text->set_name("olympiad-disclaimer-text");
  RunStyle base;
  base.color = kTertiaryText;
  base.size = r.text(12);
  base.family = "Poppins";
  text->setBaseStyle(base);
  // The emphasised, link and hover styles are copied from base, so size and family stay equal
  // across the paragraph and changes to base belong above this line.
  RunStyle strong = base;
  strong.color = kSecondaryText;
  strong.weight = 600;
  RunStyle link = base;
  link.color = kAccentGold;
  link.weight = 600;
  link.underline = true;
  RunStyle hover = link;
  hover.color = kWhite;
  text->addText(o.shortName + " ", strong);
  text->addText("é uma competição independente, sem vínculo com o ", base);
  const std::string home = std::string(build::kWebOrigin) + "/";
  // The address is captured by value because the callback runs long after this method has
  // returned.
  text->addLink(
      "Pexaro", [this, home] { openLink(home); }, link, hover);
  text->addText(". As informações aqui são de caráter informativo.", base);
  // A missing and an empty address are treated alike. The text before this point ends with its own
  // full stop, so it reads complete when this sentence is left out.
  if (o.officialUrl && !o.officialUrl->empty()) {
    const std::string url = *o.officialUrl;
    text->addText(" Consulte o ", base);
    text->addLink(
        "site oficial", [this, url] { openLink(url); }, link, hover);
    text->addText(" para dados oficiais e atualizados.", base);
  }
  text->set_hexpand(true);
  frame->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  detInsets(*frame, r, 14, 0);
  return frame;
}

Gtk::Widget* OlympiadDetailScreen::markdown(const Olympiad& o, bool wide) {
  const Responsive r = responsiveFor(*this);
  const Color area(olympiadAreaColour(o.area, kDetailNoAreaColour));
  if (!o.descriptionMd || o.descriptionMd->empty()) {
    auto* none = detLabel("Nenhuma descrição disponível.", r.text(14), 400, kSecondaryText);
    none->set_name("olympiad-no-description");
    none->set_xalign(wide ? 0 : 0.5);
    return none;
  }
  MarkdownViewOptions options;
  options.style.fontSize = r.text(15);
  options.style.height = 1.7;
  options.style.color = kWhite.argb();
  options.style.fontFamily = "Poppins";
  options.theme = detMarkdownTheme(area, wide, r);
  options.textScale = 1;
  // An empty href is ignored silently; passed on, it would raise the error message. Other targets
  // that are not web links, such as "mailto:" or a relative path, do reach openLink and show that
  // message.
  options.onLinkTap = [this](const std::string& href, const std::string&) {
    if (!href.empty()) openLink(href);
  };
  auto* view = Gtk::make_managed<MarkdownView>(options);
  view->set_name("olympiad-description");
  view->setText(*o.descriptionMd);
  view->flush();
  return view;
}

// Wide layout: a bar that stays in place above a scroller holding the hero, the disclaimer and a
// row of sidebar and description. The bar sits outside the scroller, so back and site buttons
// remain reachable at any scroll position.
Gtk::Widget* OlympiadDetailScreen::desktopContent(const Olympiad& o) {
  const Responsive r = responsiveFor(*this);
  const Color area(olympiadAreaColour(o.area, kDetailNoAreaColour));
  // The raw area colour tints fills and borders; this readable variant is for text on the dark
  // page.
  const Color ink = AppTheme::readableOnDark(area);
  const bool hasUrl = o.officialUrl && !o.officialUrl->empty();
  // A copy for the callbacks: o belongs to the controller, and a later load may replace it while
  // this page is still showing. The empty fallback is not used, as the buttons that take url are
  // built when hasUrl is true.
  const std::string url = o.officialUrl.value_or("");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_name("olympiad-desktop");

  // Top bar.
  auto* bar = Gtk::make_managed<Surface>();
  bar->setPainter([](cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, kSurface);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 1, w, 1);
    setColour(cr, kRaisedSurface);
    cairo_fill(cr);
  });
  auto* barRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  detInsets(*barRow, r, 12, 12);
  barRow->pack_start(*detBackButton([this] { handleBack(); }, false, r), Gtk::PACK_SHRINK);
  auto* barName = detLabel(o.name, r.text(14), 500, kSecondaryText);
  // A label that neither wraps nor ellipsizes demands its full length as minimum width, so a long
  // name would push the site button out of the bar.
  barName->set_ellipsize(Pango::ELLIPSIZE_END);
  barName->set_margin_start(static_cast<int>(r.space(16)));
  barName->set_valign(Gtk::ALIGN_CENTER);
  barRow->pack_start(*barName, Gtk::PACK_EXPAND_WIDGET);
  if (hasUrl) {
    auto* site = detSiteButton([this, url] { openLink(url); }, true, r);
    site->set_margin_start(static_cast<int>(r.space(12)));
    barRow->pack_start(*site, Gtk::PACK_SHRINK);
  }
  bar->box().pack_start(*Gtk::make_managed<MaxWidthBox>(*barRow, r.maxWidth()),
                        Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*bar, Gtk::PACK_SHRINK);

  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  // Hero.
  auto* hero = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, r.space(24));
  hero->set_name("olympiad-hero");
  hero->setPainter([](cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, h - 1, w, 1);
    setColour(cr, kRaisedSurface);
    cairo_fill(cr);
  });
  hero->setPadding({0, r.space(48), 0, r.space(48)});
  detInsets(*hero, r);
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  left->set_valign(Gtk::ALIGN_END);
  if (o.area) {
    auto* pill = detAreaPill(*o.area, area, r);
    pill->set_margin_bottom(static_cast<int>(r.space(12)));
    left->pack_start(*pill, Gtk::PACK_SHRINK);
  }
  auto* big = detLabel(o.shortName, r.text(50), 900, ink, true, 1.0, -2.5);
  big->set_name("olympiad-short-name");
  left->pack_start(*big, Gtk::PACK_SHRINK);
  auto* full = detLabel(o.name, r.text(15), 400, kSecondaryText, true, 1.4);
  full->set_margin_top(static_cast<int>(r.space(8)));
  left->pack_start(*full, Gtk::PACK_SHRINK);
  hero->box().pack_start(*left, Gtk::PACK_EXPAND_WIDGET);
  // A faint backdrop copy of the short name at 6 % opacity. It takes its full width at the right,
  // and the text on the left wraps within what remains.
  auto* mark = detPlainLabel(o.shortName, r.text(88), 900, ink.withOpacity(0.06), false, 1.0, -4);
  mark->set_valign(Gtk::ALIGN_END);
  hero->box().pack_start(*mark, Gtk::PACK_SHRINK);
  inner->pack_start(*hero, Gtk::PACK_SHRINK);
  inner->pack_start(*disclaimer(o), Gtk::PACK_SHRINK);

  // Sidebar and description.
  auto* bodyRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, r.space(32));
  detInsets(*bodyRow, r);
  auto* side = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  side->set_name("olympiad-sidebar");
  side->set_margin_top(static_cast<int>(r.space(28)));
  auto* chip = Gtk::make_managed<Surface>();
  chip->setPadding({12, 5, 12, 5});
  chip->set_halign(Gtk::ALIGN_START);
  chip->setPainter([area](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    setColour(cr, area.withOpacity(0.10));
    cairo_fill_preserve(cr);
    setColour(cr, area.withOpacity(0.25));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  // The section stays without an area and shows a dash, whereas the hero leaves its pill out.
  chip->box().pack_start(*detLabel(o.area.value_or("—"), r.text(13), 500, ink), Gtk::PACK_SHRINK);
  side->pack_start(*detSidebarSection("Área", *chip, r), Gtk::PACK_SHRINK);
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, r.space(6));
  card->set_margin_top(static_cast<int>(r.space(24)));
  card->setPadding(EdgeInsets::all(r.space(16)));
  card->setPainter([area](cairo_t* cr, double w, double h) {
    borderedRect(cr, w, h, 12, area.withOpacity(0.05), area.withOpacity(0.12));
  });
  card->box().pack_start(*detLabel(o.shortName, r.text(30), 900, ink.withOpacity(0.7), true, 0, -1),
                         Gtk::PACK_SHRINK);
  card->box().pack_start(*detLabel(o.name, r.text(11), 400, kTertiaryText, true, 1.4),
                         Gtk::PACK_SHRINK);
  side->pack_start(*card, Gtk::PACK_SHRINK);
  if (hasUrl) {
    auto* site = detOutlinedButton(
        "olympiad-sidebar-site", "Site oficial", kAccentGold, [this, url] { openLink(url); }, r);
    site->set_margin_top(static_cast<int>(r.space(24)));
    side->pack_start(*site, Gtk::PACK_SHRINK);
  }
  auto* all = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  all->set_name("olympiad-all");
  all->set_halign(Gtk::ALIGN_START);
  // The gap depends on what stands above: 12 below the site button, or 24 below the card when
  // there is no button, both before scaling.
  all->set_margin_top(static_cast<int>(r.space(hasUrl ? 12 : 24)));
  auto* arrow = Gtk::make_managed<GlyphIcon>(kDetBackIcon, 13, kTertiaryText);
  arrow->set_valign(Gtk::ALIGN_CENTER);
  all->box().pack_start(*arrow, Gtk::PACK_SHRINK);
  all->box().pack_start(*detPlainLabel("Ver todas as olimpíadas", r.text(12), 400, kTertiaryText),
                        Gtk::PACK_SHRINK);
  // Goes straight to the list, unlike the back button, which returns to whatever page came before.
  all->setOnTap([this] {
    if (deps_.router) deps_.router->go("/olimpiadas");
  });
  detCursor(*all);
  side->pack_start(*all, Gtk::PACK_SHRINK);
  // Wrapped names would ask for their whole length: the sidebar keeps to its width.
  auto* sideCap = Gtk::make_managed<MaxWidthBox>(*side, r.space(220));
  sideCap->set_valign(Gtk::ALIGN_START);
  bodyRow->pack_start(*sideCap, Gtk::PACK_SHRINK);
  auto* description = markdown(o, true);
  description->set_margin_top(static_cast<int>(r.space(28)));
  description->set_margin_bottom(static_cast<int>(r.space(32)));
  description->set_valign(Gtk::ALIGN_START);
  bodyRow->pack_start(*description, Gtk::PACK_EXPAND_WIDGET);
  inner->pack_start(*bodyRow, Gtk::PACK_SHRINK);
  auto* gap = Gtk::make_managed<Gtk::Box>();
  gap->set_size_request(-1, static_cast<int>(r.space(80)));
  inner->pack_start(*gap, Gtk::PACK_SHRINK);

  auto* centred = Gtk::make_managed<MaxWidthBox>(*inner, r.maxWidth());
  centred->set_valign(Gtk::ALIGN_START);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("olympiad-scroll");
  // With sideways scrolling off, the content is given the window's width and has to wrap within
  // it.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_vexpand(true);
  scroll->add(*centred);
  column->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  return column;
}

// Narrow layout: a scroller with the hero and the text, and a header bar laid over its top. The
// scroller's vertical adjustment drives the hero's offset, the bar's background and the title's
// opacity, so the three stay in step.
Gtk::Widget* OlympiadDetailScreen::mobileContent(const Olympiad& o) {
  const Responsive r = responsiveFor(*this);
  const Color area(olympiadAreaColour(o.area, kDetailNoAreaColour));
  const Color ink = AppTheme::readableOnDark(area);
  const bool hasUrl = o.officialUrl && !o.officialUrl->empty();
  const std::string url = o.officialUrl.value_or("");
  auto* stack = Gtk::make_managed<Gtk::Overlay>();
  stack->set_name("olympiad-mobile");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);

  // The hero behind the collapsing header.
  auto* hero = Gtk::make_managed<Surface>();
  hero->set_name("olympiad-hero");
  // A size request is a minimum, so a hero with more text can grow beyond 210.
  hero->set_size_request(-1, static_cast<int>(kDetExpanded));
  hero->setPainter([area](cairo_t* cr, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    Color a = area.withOpacity(0.20);
    cairo_pattern_add_color_stop_rgba(g, 0, a.red() / 255.0, a.green() / 255.0, a.blue() / 255.0,
                                      a.alpha() / 255.0);
    // The stop is opaque and lies at 85 % of the diagonal; beyond it cairo continues with the same
    // colour, so the lower right corner is plain.
    cairo_pattern_add_color_stop_rgba(g, 0.85, 0x1A / 255.0, 0x1A / 255.0, 0x1A / 255.0, 1);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source holds a reference of its own, so this one must be released or each redraw
    // would leak a pattern.
    cairo_pattern_destroy(g);
  });
  auto* heroText = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  heroText->set_valign(Gtk::ALIGN_END);
  heroText->set_margin_start(20);
  heroText->set_margin_end(20);
  // Equal to the collapsed header's height, so the text stays clear of the buttons on top. In a
  // hero of 210 that leaves 210 - 56 - 24 = 130 pixels for pill and names.
  heroText->set_margin_top(56);
  heroText->set_margin_bottom(24);
  if (o.area) {
    auto* pill = detAreaPill(*o.area, area, r);
    pill->set_margin_bottom(static_cast<int>(r.space(8)));
    heroText->pack_start(*pill, Gtk::PACK_SHRINK);
  }
  auto* big = detLabel(o.shortName, r.text(46), 900, ink, true, 1.0, -1.5);
  big->set_name("olympiad-short-name");
  heroText->pack_start(*big, Gtk::PACK_SHRINK);
  auto* full = detLabel(o.name, r.text(13), 400, kSecondaryText, true, 1.35);
  full->set_lines(2);
  full->set_ellipsize(Pango::ELLIPSIZE_END);
  full->set_margin_top(4);
  heroText->pack_start(*full, Gtk::PACK_SHRINK);
  hero->box().pack_start(*heroText, Gtk::PACK_EXPAND_WIDGET);
  // Created before its content because the parallax box needs the vertical adjustment; the column
  // is added once it is complete.
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  auto* parallax = Gtk::make_managed<DetParallaxHero>(scroll->get_vadjustment());
  parallax->add(*hero);
  column->pack_start(*parallax, Gtk::PACK_SHRINK);

  column->pack_start(*disclaimer(o), Gtk::PACK_SHRINK);
  const bool described = o.descriptionMd && !o.descriptionMd->empty();
  if (described) {
    auto* handle = Gtk::make_managed<Surface>();
    handle->set_size_request(-1, 4);
    handle->set_margin_top(static_cast<int>(r.space(12)));
    handle->setPainter([area](cairo_t* cr, double w, double) {
      // A bar 36 wide centred by hand: at a width of 360 it runs from 162 to 198.
      roundedRect(cr, w / 2 - 18, 0, 36, 4, 2);
      setColour(cr, area.withOpacity(0.30));
      cairo_fill(cr);
    });
    column->pack_start(*handle, Gtk::PACK_SHRINK);
  }
  auto* description = markdown(o, false);
  // With a description the small handle above already gives some distance, so 12 is enough; the
  // fallback text has no handle and takes 24.
  detInsets(*description, r, r.space(described ? 12 : 24), r.space(described ? 24 : 0));
  column->pack_start(*description, Gtk::PACK_SHRINK);
  // Closes a description the reader has scrolled through. Without one the page is short, and the
  // header's icon and the disclaimer still offer the link.
  if (described && hasUrl) {
    auto* site = detOutlinedButton(
        "olympiad-site-wide", "Acessar site oficial de " + o.shortName, kAccentGold,
        [this, url] { openLink(url); }, r);
    detInsets(*site, r, 0, r.space(32));
    column->pack_start(*site, Gtk::PACK_SHRINK);
  }
  auto* gap = Gtk::make_managed<Gtk::Box>();
  gap->set_size_request(-1, 80);
  column->pack_start(*gap, Gtk::PACK_SHRINK);

  scroll->set_name("olympiad-scroll");
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  scroll->set_overlay_scrolling(true);
  scroll->set_vexpand(true);
  scroll->add(*column);
  stack->add(*scroll);

  // The header: it fills in as the hero scrolls under it and then shows the short name.
  auto* bar = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  bar->set_name("olympiad-header");
  bar->set_size_request(-1, static_cast<int>(kDetCollapsed));
  // An overlay child fills the whole area by default; aligned to the start, the bar keeps its own
  // height and the page below stays free for touch and scrolling.
  bar->set_valign(Gtk::ALIGN_START);
  auto adjustment = scroll->get_vadjustment();
  bar->setPainter([adjustment](cairo_t* cr, double w, double h) {
    // Progress of the collapse from 0 to 1: a scroll of 77 gives 0.5, hence a background opacity
    // of 0.48. At 0 nothing is drawn and the hero shows through.
    const double t = std::clamp(adjustment->get_value() / (kDetExpanded - kDetCollapsed), 0.0, 1.0);
    if (t <= 0) return;
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, kPageBackground.withOpacity(0.96 * t));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 1, w, 1);
    setColour(cr, kRaisedSurface.withOpacity(t));
    cairo_fill(cr);
  });
  auto* back = detBackButton([this] { handleBack(); }, true, r);
  back->set_margin_start(8);
  bar->box().pack_start(*back, Gtk::PACK_SHRINK);
  auto* title = detLabel(o.shortName, r.text(17), 800, ink);
  title->set_valign(Gtk::ALIGN_CENTER);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  // The handler below runs on scroll changes, so the invisible start has to be set here. At
  // opacity 0 the title still holds its place, and the site button does not shift as it appears.
  title->set_opacity(0);
  bar->box().pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  if (hasUrl) {
    auto* site = detSiteButton([this, url] { openLink(url); }, false, r);
    site->set_margin_end(12);
    bar->box().pack_end(*site, Gtk::PACK_SHRINK);
  }
  adjustment->signal_value_changed().connect([bar, title, adjustment] {
    const double v = adjustment->get_value();
    // The title fades in late in the collapse: it starts at 154 * 0.7 = 107.8, is half visible at
    // 127.8 and complete at 147.8, shortly before the header is fully collapsed at 154.
    title->set_opacity(std::clamp((v - (kDetExpanded - kDetCollapsed) * 0.7) / 40, 0.0, 1.0));
    // The bar lies outside the scrolled content and its painter reads the scroll value, so it must
    // be redrawn on scroll for the background to follow.
    bar->queue_draw();
  });
  stack->add_overlay(*bar);
  return stack;
}

}  // namespace pexaro
