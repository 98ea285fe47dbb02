/*
 * Arranges the app's navigation around a body widget as an extended rail, a compact rail or a
 * bottom bar, chosen from the window's width. The three are built once and update feeds them the
 * same selection and items, while applyForm decides which of them shows. A tap in the bottom bar
 * only calls the selection callback; the highlight moves when update is called with the new index.
 * The bottom bar animates its slots and a sliding indicator from one shared ticker provider.
 * Logging out passes through a confirmation dialog that awaits the sign-out hook.
 */
#include "features/pages/home/adaptive_navigation.h"

#include <atk/atk.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <cmath>

#include "core/auth/auth_service.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/user/user_profile_service.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/pages/home/custom_navigation_rail.h"

namespace pexaro {

using namespace palette;

namespace {

constexpr char32_t kNavLogoutGlyph = 0xE10E;
constexpr Color kNavHairline{palette::kRaisedSurface};
constexpr char32_t kNavSettingsGlyph = 0xE154, kNavEditGlyph = 0xE1F9;

// A 34 px square with a grey border and its glyph: the narrow Me bar's two actions. Without an
// action it is drawn dimmed and does nothing.
Surface* navBarIconButton(const char* name, char32_t glyph, const std::string& label,
                          std::function<void()> onTap) {
  const bool enabled = static_cast<bool>(onTap);
  auto* b = Gtk::make_managed<Surface>();
  b->set_name(name);
  b->set_size_request(34, 34);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->set_margin_end(4);
  auto* g = Gtk::make_managed<GlyphIcon>(
      glyph, 18, enabled ? palette::kSecondaryText : palette::kTertiaryText);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
  b->setPainter([](cairo_t* cr, double w, double h) {
    // The half-pixel inset centres the 1 px line inside the outermost pixels: on a 34 px square
    // the path runs from 0.5 to 33.5 and the stroke covers 0 to 34 without being clipped or
    // blurred.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    canvas::setColour(cr, palette::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  if (enabled) {
    b->setCursorName("pointer");
    b->setOnTap(std::move(onTap));
  }
  OverlayHost::attachTooltip(*b, label);
  return b;
}

// The dialog's "Sair": the dialog closes once the sign-out has finished.
Task<std::any> navSignOutThenClose(std::function<Task<void>()> signOut) {
  // The hook is a by-value parameter, so the coroutine holds its own copy for as long as the wait
  // lasts. An empty hook goes straight to the result.
  if (signOut) co_await signOut();
  co_return std::any();
}

}  // namespace

std::vector<NavItemModel> navigationItems(const ShellTabs& tabs) {
  std::vector<NavItemModel> out;
  for (int index : tabs.items()) {
    const AppTab& tab = AppTabs::at(index);
    // The tab's own index travels with the item. It is what a tap reports and what the selection
    // is compared with; the position in this list only sets the place in the bar.
    out.push_back({tab.icon, tab.label, tab.index});
  }
  return out;
}

// ---- bottom bar ----------------------------------------------------------------------------

struct CustomBottomNavBar::Slot {
  // Made with plain new and deleted by rebuildSlots; the icon and label inside it are managed and
  // go with it.
  Surface* surface = nullptr;
  GlyphIcon* icon = nullptr;
  Gtk::Label* label = nullptr;
  std::unique_ptr<ImplicitValue> on;     // 0 unselected .. 1 selected, colours
  std::unique_ptr<ImplicitValue> scale;  // 0.96 .. 1
  bool selected = false;
};

// The indicator values dereference ticks_ as they are built, so the class has to declare ticks_
// ahead of them: members initialise in declaration order, whatever the order written here.
CustomBottomNavBar::CustomBottomNavBar(std::function<void(int)> onSelect)
    : onSelect_(std::move(onSelect)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      indicatorX_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(280), 0.0,
                                                  curves::easeOutCubic)),
      indicatorOpacity_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(280),
                                                        0.0, curves::easeOutCubic)) {
  set_name("bottom-nav-bar");
  set_visible_window(false);
  // Slots of equal width are what lets the indicator be placed from position, item count and bar
  // width alone.
  row_.set_homogeneous(true);
  add(row_);
  indicatorX_->signalValue().connect([this] { queue_draw(); });
  indicatorOpacity_->signalValue().connect([this] { queue_draw(); });
  show_all_children();
}

CustomBottomNavBar::~CustomBottomNavBar() = default;

int CustomBottomNavBar::barHeight() const {
  // The height comes from the window, not from this widget's allocation, so it can be asked for
  // before the bar is laid out. The cast is there because the metrics lookup gets a non-const
  // widget.
  const double screenHeight = windowMetricsOf(const_cast<CustomBottomNavBar&>(*this)).height;
  return static_cast<int>(BottomBarGeometry::height(screenHeight));
}

double CustomBottomNavBar::indicatorTarget() const {
  // Gives the place where the slide will end, even while the drawn value is still on its way.
  return indicatorX_->target();
}

double CustomBottomNavBar::indicatorOpacityTarget() const {
  return indicatorOpacity_->target();
}

void CustomBottomNavBar::update(int selectedIndex, const std::vector<NavItemModel>& items) {
  // Compared before items_ is overwritten. A mere change of selection keeps the slots, so their
  // colour and scale animations run on from where they are.
  const bool itemsChanged = items != items_;
  items_ = items;
  selected_ = selectedIndex;
  if (itemsChanged) rebuildSlots();
  // Slots and items_ have the same length and order here, since a changed list has just been
  // rebuilt; indexing one by the other relies on that.
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = *slots_[i];
    const bool sel = items_[i].index == selected_;
    s.selected = sel;
    s.on->setTarget(sel ? 1.0 : 0.0);
    s.scale->setTarget(sel ? 1.0 : 0.96);
    // The label's weight and colour switch at once, while the icon's colour and the slot's scale
    // ease towards their targets.
    LabelStyle st;
    st.size = 11;
    st.weight = sel ? 700 : 500;
    st.colour = sel ? kAccentGold : kSecondaryText;
    st.ellipsize = true;
    st.xalign = 0.5f;
    applyLabelStyle(*s.label, st);
    // Assistive tools cannot read the gold colour or the bolder weight, so the selected state is
    // also given as the accessible description.
    if (AtkObject* atk = gtk_widget_get_accessible(GTK_WIDGET(s.surface->gobj()))) {
      atk_object_set_role(atk, ATK_ROLE_PUSH_BUTTON);
      atk_object_set_name(atk, items_[i].label.c_str());
      atk_object_set_description(atk, sel ? "selecionado" : "");
    }
  }
  // A width of -1 leaves the width to the layout. The height is asked for again on each update
  // because it depends on the window.
  set_size_request(-1, barHeight());
  placeIndicator(!itemsChanged || lastWidth_ > 0);
}

void CustomBottomNavBar::rebuildSlots() {
  for (auto& s : slots_) {
    row_.remove(*s->surface);
    // Taking the surface out of the row does not free it, as it is not a managed widget, so it is
    // deleted here.
    delete s->surface;
  }
  slots_.clear();
  for (const NavItemModel& item : items_) {
    auto slot = std::make_unique<Slot>();
    auto* surface = new Surface(Gtk::ORIENTATION_VERTICAL, 2);
    surface->set_name("bottom-nav-item");
    slot->surface = surface;
    surface->box().set_valign(Gtk::ALIGN_CENTER);
    slot->icon = Gtk::make_managed<GlyphIcon>(item.icon, 22, kSecondaryText);
    slot->icon->set_halign(Gtk::ALIGN_CENTER);
    surface->box().pack_start(*slot->icon, Gtk::PACK_SHRINK);
    slot->label = Gtk::make_managed<Gtk::Label>(item.label);
    surface->box().pack_start(*slot->label, Gtk::PACK_SHRINK);
    const int index = item.index;
    surface->setOnTap([this, index, surface] {
      // The callback may lead to an update with other items, and rebuildSlots would then delete
      // this very surface. The lifetime handle is taken first and checked before the surface is
      // touched again.
      const auto alive = widgetLifetime(*surface);
      if (onSelect_) onSelect_(index);
      // The keys stay with the click, as on the rail.
      if (alive && surface->get_can_focus() && !surface->is_focus()) surface->grab_focus();
    });
    surface->setPainter([surface](cairo_t* cr, double w, double h) {
      if (!surface->pressed()) return;
      // The pressed circle fits the shorter side: a slot of 90 by 56 gets a radius of 28.
      const double r = std::min(w, h) / 2;
      cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
      canvas::setColour(cr, kAccentGold.withOpacity(0.12));
      cairo_fill(cr);
    });
    // The bare pointer stays good when slots_ grows, because the vector moves the owning pointers
    // and not the slots. The two values that call back through it belong to the same slot.
    Slot* raw = slot.get();
    slot->on = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(280), 0.0,
                                               curves::easeOutCubic);
    slot->scale = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(180), 0.96,
                                                  curves::easeOutCubic);
    slot->on->signalValue().connect([raw] {
      raw->icon->setColour(Color::lerp(kSecondaryText, kAccentGold, raw->on->value()));
    });
    slot->scale->signalValue().connect(
        [raw] { raw->surface->setDrawTransform(raw->scale->value()); });
    // The scale value starts at 0.96 before its listener is connected, so the matching transform
    // is set by hand.
    surface->setDrawTransform(0.96);
    row_.pack_start(*surface, Gtk::PACK_EXPAND_WIDGET);
    slots_.push_back(std::move(slot));
  }
  row_.show_all();
}

void CustomBottomNavBar::placeIndicator(bool animate) {
  const std::vector<int> indexes = [&] {
    std::vector<int> v;
    for (const auto& i : items_) v.push_back(i.index);
    return v;
  }();
  const auto p = positionOf(indexes, selected_);
  // GTK reports a width of 1 for a widget that has not been laid out, so anything up to 1 falls
  // back to the last known width.
  const double width = get_allocated_width() > 1 ? get_allocated_width() : lastWidth_;
  const double x =
      BottomBarGeometry::indicatorX(p, static_cast<int>(items_.size()), std::max(width, 0.0));
  // Before the first allocation there is no real position to slide from, so both values jump and
  // on_size_allocate places the indicator again. A selection that is not among the items takes the
  // opacity to 0, which hides the indicator.
  if (animate && lastWidth_ > 0) {
    indicatorX_->setTarget(x);
    indicatorOpacity_->setTarget(p ? 1.0 : 0.0);
  } else {
    indicatorX_->jumpTo(x);
    indicatorOpacity_->jumpTo(p ? 1.0 : 0.0);
  }
}

void CustomBottomNavBar::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  const double w = allocation.get_width();
  // A layout pass that keeps the width leaves a running slide alone.
  if (w != lastWidth_) {
    const bool first = lastWidth_ <= 0;
    lastWidth_ = w;
    // A new width moves the indicator with the slots, without a slide.
    const auto p = [&] {
      std::vector<int> v;
      for (const auto& i : items_) v.push_back(i.index);
      return positionOf(v, selected_);
    }();
    indicatorX_->jumpTo(BottomBarGeometry::indicatorX(p, static_cast<int>(items_.size()), w));
    // Only the first width sets the opacity outright; on later ones a fade that is under way
    // continues.
    if (first) indicatorOpacity_->jumpTo(p ? 1.0 : 0.0);
  }
}

bool CustomBottomNavBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  cairo_t* c = cr->cobj();
  canvas::setColour(c, kSurface);
  cairo_rectangle(c, 0, 0, w, h);
  cairo_fill(c);
  canvas::setColour(c, kNavHairline);
  cairo_rectangle(c, 0, 0, w, 1);
  cairo_fill(c);
  // The children are drawn over the background and hairline but under the indicator, so the order
  // of these steps decides what covers what.
  Gtk::EventBox::on_draw(cr);
  const double opacity = indicatorOpacity_->value();
  if (opacity > 0) {
    canvas::roundedRect(c, indicatorX_->value(), 0, BottomBarGeometry::kIndicatorWidth,
                        BottomBarGeometry::kIndicatorHeight, canvas::Radii{0, 0, 3, 3});
    canvas::setColour(c, kAccentGold.withOpacity(opacity));
    cairo_fill(c);
  }
  return true;
}

// ---- adaptive layout -----------------------------------------------------------------------

AdaptiveNavigation::AdaptiveNavigation(Gtk::Widget& body, std::function<void(int)> onSelect,
                                       NavigationHooks hooks)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      onSelect_(std::move(onSelect)),
      hooks_(std::move(hooks)) {
  set_name("adaptive-navigation");
  auto logout = [this] { confirmLogout(); };
  extended_ = Gtk::make_managed<CustomNavigationRail>(true, onSelect_, hooks_.router, logout);
  compact_ = Gtk::make_managed<CustomNavigationRail>(false, onSelect_, hooks_.router, logout);
  // Keeps a show_all from a parent from revealing several forms at once; visibility is left to
  // applyForm.
  extended_->set_no_show_all(true);
  compact_->set_no_show_all(true);
  pack_start(*extended_, Gtk::PACK_SHRINK);
  pack_start(*compact_, Gtk::PACK_SHRINK);

  // The compact rail's title bar of the Me and Debug tabs.
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  LabelStyle st;
  st.size = 20;
  st.weight = 800;
  st.letterSpacing = -0.3;
  title_ = styledLabel("", st);
  title_->set_margin_start(24);
  title_->set_margin_top(18);
  title_->set_margin_bottom(14);
  bar->pack_start(*title_, Gtk::PACK_SHRINK);
  auto* hairline = Gtk::make_managed<Gtk::DrawingArea>();
  hairline->set_size_request(-1, 1);
  hairline->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(kNavHairline.redF(), kNavHairline.greenF(), kNavHairline.blueF());
    cr->paint();
    return true;
  });
  bar->pack_start(*hairline, Gtk::PACK_SHRINK);
  // The contents are shown before the flag is set, since show_all does nothing on a widget that
  // already has it. After that, showing the bar alone is enough.
  bar->show_all();
  bar->set_no_show_all(true);
  bar->hide();
  titleBar_ = bar;
  column_.pack_start(*bar, Gtk::PACK_SHRINK);
  // The narrow Me tab's app bar: where settings and the profile editor are reached.
  meBar_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  meBar_->set_name("shell-me-bar");
  meBar_->set_no_show_all(true);
  column_.pack_start(*meBar_, Gtk::PACK_SHRINK);
  column_.pack_start(body, Gtk::PACK_EXPAND_WIDGET);
  bottomBar_ = Gtk::make_managed<CustomBottomNavBar>(onSelect_);
  bottomBar_->set_no_show_all(true);
  column_.pack_start(*bottomBar_, Gtk::PACK_SHRINK);
  pack_start(column_, Gtk::PACK_EXPAND_WIDGET);
  column_.show();
  body.show();
  // Has to come after the rails, both top bars and the bottom bar exist, because it sets the
  // visibility of each.
  applyForm();
  // The edit action waits for a username.
  profileSub_ = UserProfileService::instance().addListener([this] { applyForm(); });
}

AdaptiveNavigation::~AdaptiveNavigation() = default;

void AdaptiveNavigation::update(int selectedIndex, const std::vector<NavItemModel>& items) {
  selected_ = selectedIndex;
  items_ = items;
  extended_->update(selected_, items_);
  compact_->update(selected_, items_);
  bottomBar_->update(selected_, items_);
  // Tabs up to kLeague leave the old title in place, which does not show because applyForm hides
  // the title bar for them.
  if (selected_ > AppTabs::kLeague) title_->set_text(AppTabs::at(selected_).label);
  applyForm();
}

void AdaptiveNavigation::rebuildMeBar() {
  // get_children returns a separate list, so removing children inside the loop does not disturb
  // it. Each child was made with plain new below and is deleted here for that reason.
  for (Gtk::Widget* child : meBar_->get_children()) {
    meBar_->remove(*child);
    delete child;
  }
  CustomAppBarConfig config;
  config.showBackButton = false;
  config.router = hooks_.router;
  config.titleWidget = [] {
    LabelStyle st;
    st.size = 22;
    st.weight = 800;
    st.letterSpacing = -0.3;
    st.colour = palette::kWhite;
    auto* l = styledLabel("Você", st);
    l->set_halign(Gtk::ALIGN_START);
    return l;
  };
  // The actions capture the router pointer and not this object. With a null router a tap does
  // nothing.
  Router* router = hooks_.router;
  config.actions.push_back([router] {
    return navBarIconButton("shell-me-settings", kNavSettingsGlyph, "Configurações", [router] {
      if (router) router->push("/config");
    });
  });
  const auto profile = UserProfileService::instance().currentProfile();
  // A missing profile and an empty username count the same: the edit button gets an empty action.
  // The flag is fixed when the bar is built, so a username that arrives later needs a rebuild.
  const bool named = profile && !profile->username.empty();
  config.actions.push_back([router, named] {
    return navBarIconButton("shell-me-edit", kNavEditGlyph, "Editar perfil",
                            named ? std::function<void()>([router] {
                              if (router) router->push("/eu/edit");
                            })
                                  : std::function<void()>());
  });
  auto* bar = new CustomAppBar(std::move(config));
  meBar_->pack_start(*bar, Gtk::PACK_SHRINK);
  bar->show_all();
  meBarNamed_ = named;
}

// The form follows the window's width as it is laid out: the window holds its new width before
// it lays out its children, so the form is chosen here, before this box places the rail and the
// column. Chosen after the layout (on the window's width signal), the change would wait for the
// next resize: a resize queued while the window allocates is dropped when that allocation ends.
void AdaptiveNavigation::on_size_allocate(Gtk::Allocation& allocation) {
  // Comparing first spares the visibility and profile work in passes where the form stays the
  // same.
  if (navFormFor(windowMetricsOf(*this).width) != form_) applyForm();
  Gtk::Box::on_size_allocate(allocation);
}

// Every form holds the current items, so a change of form during a layout only shows and hides.
void AdaptiveNavigation::applyForm() {
  form_ = navFormFor(windowMetricsOf(*this).width);
  const bool wide = form_ != NavForm::bottomBar;
  extended_->set_visible(form_ == NavForm::extendedRail);
  compact_->set_visible(form_ == NavForm::compactRail);
  bottomBar_->set_visible(!wide);
  const bool titled = form_ == NavForm::compactRail && selected_ > AppTabs::kLeague;
  titleBar_->set_visible(titled);
  const bool meBar = form_ == NavForm::bottomBar && selected_ == AppTabs::kMe;
  if (meBar) {
    const auto profile = UserProfileService::instance().currentProfile();
    const bool named = profile && !profile->username.empty();
    // Built on first need, then again only when the username appears or disappears. If the bar was
    // built without a username and the profile then loads with one, named is true against a stored
    // false and the bar is replaced.
    if (meBar_->get_children().empty() || named != meBarNamed_) rebuildMeBar();
  }
  meBar_->set_visible(meBar);
}

void AdaptiveNavigation::confirmLogout() {
  CustomDialogConfig config;
  config.icon = kNavLogoutGlyph;
  config.iconColor = kErrorRed;
  config.title = "Sair da conta";
  config.subtitle = "Tem certeza que deseja sair? Você precisará fazer login novamente.";
  DialogAction sair;
  sair.label = "Sair";
  sair.icon = kNavLogoutGlyph;
  sair.isDestructive = true;
  // The hook is copied out so that the dialog's action does not reach back into this widget, which
  // may be gone by the time the sign-out finishes.
  auto signOut = hooks_.signOut;
  sair.onPressed = [signOut] { return navSignOutThenClose(signOut); };
  config.primaryAction = sair;
  config.secondaryAction = DialogAction::closing("Cancelar");
  CustomDialog::show(*this, std::move(config));
}

}  // namespace pexaro
