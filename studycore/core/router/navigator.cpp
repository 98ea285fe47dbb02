#include "core/router/navigator.h"

#include <gtkmm.h>

#include <algorithm>

#include "core/log/callback_guard.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"

namespace pexaro {

namespace {
constexpr const char* kPageKey = "pexaro-widget-page";
constexpr const char* kNavigatorKey = "pexaro-navigator";
}  // namespace

WidgetPage::WidgetPage(Gtk::Widget* widget)
    : widget_(widget), mode_(std::make_shared<TickerMode>()) {
  widget_->set_data(kPageKey, this);
  setTickerModeOf(*widget_, mode_.get());
}

WidgetPage::~WidgetPage() {
  if (auto* parent = widget_->get_parent()) parent->remove(*widget_);
  setTickerModeOf(*widget_, nullptr);
  widget_->set_data(kPageKey, nullptr);
  delete widget_;
}

void WidgetPage::update(const RouteState& state) {
  if (onUpdate) onUpdate(state);
}

WidgetPage* WidgetPage::of(Gtk::Widget& inside) {
  for (Gtk::Widget* w = &inside; w; w = w->get_parent())
    if (void* p = w->get_data(kPageKey)) return static_cast<WidgetPage*>(p);
  return nullptr;
}

bool WidgetPage::handleBackRequest() {
  // A handler may remove scopes (it can close part of the page): work on a copy.
  auto handlers = backHandlers_;
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
    if (it->second && it->second()) return true;
  return false;
}

void WidgetPage::addBackHandler(const void* owner, std::function<bool()> handler) {
  removeBackHandler(owner);
  backHandlers_.emplace_back(owner, std::move(handler));
}

void WidgetPage::removeBackHandler(const void* owner) {
  std::erase_if(backHandlers_, [owner](const auto& h) { return h.first == owner; });
}

std::unique_ptr<WidgetTickerProvider> tickerProviderFor(Gtk::Widget& widget) {
  return std::make_unique<WidgetTickerProvider>(widget);
}

struct Navigator::Shown {
  std::shared_ptr<WidgetPage> page;
  double progress = 1;
  // What had the keys on this page when another came over it, and the control the page gave
  // them to when it came (null once destroyed).
  GtkWidget* keptFocus = nullptr;
  GtkWidget* givenFocus = nullptr;
  static void hold(GtkWidget*& slot, GtkWidget* w) {
    if (slot) g_object_remove_weak_pointer(G_OBJECT(slot), reinterpret_cast<gpointer*>(&slot));
    slot = w;
    if (w) g_object_add_weak_pointer(G_OBJECT(w), reinterpret_cast<gpointer*>(&slot));
  }
  ~Shown() {
    hold(keptFocus, nullptr);
    hold(givenFocus, nullptr);
  }
};

Navigator::Navigator(Router& router, PageTransition transition)
    : router_(router),
      transition_(transition),
      base_(Gtk::make_managed<Gtk::Box>()),
      ticks_(std::make_unique<WidgetTickerProvider>(*this, std::make_shared<TickerMode>())) {
  set_data(kNavigatorKey, this);
  add(*base_);
  base_->show();
  get_style_context()->add_class("navigator");
  signal_get_child_position().connect(sigc::mem_fun(*this, &Navigator::onChildPosition), false);
  anim_ = std::make_unique<AnimationController>(*ticks_, transition_.forward, transition_.reverse);
  anim_->signalValue().connect([this] {
    if (moving_) {
      moving_->progress = anim_->value();
      applyFrame(*moving_);
    }
  });
  add_events(Gdk::BUTTON_PRESS_MASK);
  // The mouse's back button, wherever it is pressed on the pages: in the capture phase, ahead of
  // a text field's or a list's own press handling, which would keep it.
  backButton_ = Gtk::GestureMultiPress::create(*this);
  backButton_->set_button(8);
  backButton_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  backButton_->signal_pressed().connect([this](int, double, double) {
    if (router_.back()) backButton_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
  });
  signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        if (e->keyval == GDK_KEY_Left && (e->state & GDK_MOD1_MASK)) return router_.back();
        return false;
      },
      false);
  changed_ = router_.signalChanged().connect([this](NavigationKind k) { sync(k); });
  // Closing the window destroys its children, but the pages' widgets belong to their pages (the
  // router's stack): they leave first, or the stack would be left holding freed widgets.
  destroyHandler_ = g_signal_connect(gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                                       guardCallback("navigator destroy", [self] {
                                         static_cast<Navigator*>(self)->releasePages();
                                       });
                                     }),
                                     this);
  sync(NavigationKind::go);
}

Navigator::~Navigator() {
  // The C++ side goes first here; the GObject's destroy that follows must not call back.
  if (gobj() && g_signal_handler_is_connected(gobj(), destroyHandler_))
    g_signal_handler_disconnect(gobj(), destroyHandler_);
  releasePages();
}

void Navigator::releasePages() {
  changed_.disconnect();
  anim_->stop();
  moving_ = covered_ = nullptr;
  for (auto& s : shown_)
    if (s->page->widget().get_parent() == this) Gtk::Container::remove(s->page->widget());
}

Navigator* Navigator::of(Gtk::Widget& inside) {
  for (Gtk::Widget* w = &inside; w; w = w->get_parent())
    if (void* p = w->get_data(kNavigatorKey)) return static_cast<Navigator*>(p);
  return nullptr;
}

bool isFrontPage(Gtk::Widget& inside) {
  Gtk::Widget* top = inside.get_toplevel();
  if (!top || !top->get_is_toplevel()) return false;
  WidgetPage* page = WidgetPage::of(inside);
  Navigator* navigator = Navigator::of(inside);
  if (!page || !navigator) return true;
  const auto& stack = navigator->router().stack();
  return !stack.empty() && stack.back().page.get() == page;
}

bool Navigator::transitionRunning() const {
  return moving_ != nullptr;
}

void Navigator::settle() {
  if (moving_) finishTransition();
}

void Navigator::applyFrame(Shown& s) {
  auto frame = transition_.frameAt(s.progress, get_allocated_height());
  s.page->widget().set_opacity(frame.opacity);
  queue_allocate();  // a move: no child needs measuring again
}

void Navigator::detach(Shown& s) {
  if (s.page->widget().get_parent() == this) Gtk::Container::remove(s.page->widget());
  auto it =
      std::find_if(shown_.begin(), shown_.end(), [&](const auto& p) { return p.get() == &s; });
  if (it != shown_.end()) shown_.erase(it);
}

void Navigator::finishTransition() {
  Shown* moving = moving_;
  Shown* covered = covered_;
  const bool leaving = leaving_;
  moving_ = covered_ = nullptr;
  leaving_ = false;
  anim_->stop();
  if (!moving) return;
  if (leaving) {
    detach(*moving);
  } else {
    moving->progress = 1;
    applyFrame(*moving);
    if (covered) {
      // Covered now: keep its state, stop drawing it.
      const bool inStack = std::any_of(router_.stack().begin(), router_.stack().end(),
                                       [&](const PageEntry& e) { return e.page == covered->page; });
      if (inStack) {
        covered->page->widget().set_child_visible(false);
        covered->page->tickerMode()->setMuted(true);
      } else {
        detach(*covered);
      }
    }
  }
  queue_resize();
}

void Navigator::sync(NavigationKind kind) {
  if (moving_) finishTransition();

  std::vector<std::shared_ptr<WidgetPage>> desired;
  for (const auto& e : router_.stack())
    if (auto p = std::dynamic_pointer_cast<WidgetPage>(e.page)) desired.push_back(p);

  Shown* oldTop = nullptr;
  for (auto& s : shown_)
    if (s->page->widget().get_child_visible()) oldTop = s.get();

  auto find = [this](const std::shared_ptr<WidgetPage>& p) -> Shown* {
    for (auto& s : shown_)
      if (s->page == p) return s.get();
    return nullptr;
  };

  bool newTopIsNew = false;
  for (size_t i = 0; i < desired.size(); ++i) {
    Shown* s = find(desired[i]);
    if (!s) {
      auto fresh = std::make_unique<Shown>();
      fresh->page = desired[i];
      s = fresh.get();
      shown_.push_back(std::move(fresh));
      Gtk::Widget& w = s->page->widget();
      if (auto* parent = w.get_parent()) parent->remove(w);
      add_overlay(w);
      w.set_child_visible(false);
      w.show();
      if (i + 1 == desired.size()) newTopIsNew = true;
    }
    reorder_overlay(s->page->widget(), static_cast<int>(i));
  }
  Shown* newTop = desired.empty() ? nullptr : find(desired.back());

  // Pages that left the stack.
  std::vector<Shown*> gone;
  for (auto& s : shown_)
    if (std::find(desired.begin(), desired.end(), s->page) == desired.end())
      gone.push_back(s.get());

  const bool animate = oldTop && newTop && oldTop != newTop;
  const bool oldTopGone = oldTop && std::find(gone.begin(), gone.end(), oldTop) != gone.end();

  for (Shown* g : gone) {
    if (animate && g == oldTop) continue;
    detach(*g);
  }

  for (auto& s : shown_) {
    const bool top = s.get() == newTop;
    s->page->widget().set_child_visible(top);
    s->page->tickerMode()->setMuted(!top);
  }
  if (newTop) {
    newTop->progress = 1;
    newTop->page->widget().set_opacity(1);
  }

  if (animate && newTopIsNew && kind != NavigationKind::replace) {
    // Entering over the old top, which stays visible under it until the end.
    moving_ = newTop;
    covered_ = oldTop;
    leaving_ = false;
    oldTop->page->widget().set_child_visible(true);
    newTop->progress = 0;
    applyFrame(*newTop);
    anim_->forward(0.0, [this] { finishTransition(); });
  } else if (animate && oldTopGone && !newTopIsNew) {
    // Leaving: the page under it is already in place.
    moving_ = oldTop;
    covered_ = newTop;
    leaving_ = true;
    oldTop->page->widget().set_child_visible(true);
    oldTop->page->tickerMode()->setMuted(false);
    reorder_overlay(oldTop->page->widget(), -1);
    anim_->reverse(1.0, [this] { finishTransition(); });
  } else if (animate && oldTopGone) {
    detach(*oldTop);
  }
  if (newTop) {
    Gtk::Widget& page = newTop->page->widget();
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    Gtk::Widget* focus = window ? window->get_focus() : nullptr;
    // A page going under keeps where its keys were, for when it comes back.
    // A page going under keeps where the student had put its keys, for when it comes back; the
    // control they were given to as it came is not her choice.
    if (oldTop && oldTop != newTop && !oldTopGone) {
      Gtk::Widget& under = oldTop->page->widget();
      const bool own = focus && focus->is_ancestor(under) && focus->gobj() != oldTop->givenFocus;
      Shown::hold(oldTop->keptFocus, own ? focus->gobj() : nullptr);
    }
    if (newTop == oldTop && focus && focus->is_ancestor(page)) {
      // The same page stays in front (its location replaced as the student types or filters):
      // the keys stay where she has them.
    } else if (!newTopIsNew && oldTop && oldTop != newTop) {
      // A page that comes back gets its keys where they were when it was covered, or none: its
      // first control (the rail's first tab) would take an Enter meant for nothing, and a control
      // far down a list would scroll it.
      GtkWidget* back = newTop->keptFocus;
      Shown::hold(newTop->keptFocus, nullptr);
      if (back && gtk_widget_is_ancestor(back, page.gobj()) && gtk_widget_get_visible(back) &&
          gtk_widget_is_sensitive(back))
        gtk_widget_grab_focus(back);
      else if (window && focus && (focus == &page || focus->is_ancestor(*this)))
        window->unset_focus();
    } else if (page.child_focus(Gtk::DIR_TAB_FORWARD)) {
      // The keys go with the page in front.
      Gtk::Widget* given = window ? window->get_focus() : nullptr;
      Shown::hold(newTop->givenFocus, given ? given->gobj() : nullptr);
    } else if (focus && focus != &page && !focus->is_ancestor(page) && focus->is_ancestor(*this)) {
      // A page with nothing to take them yet (still loading) leaves them nowhere rather than on
      // the page it covers or that left: there they would reach controls no longer shown, and
      // the shell's shortcuts would not hear them.
      window->unset_focus();
    }
  }
  queue_resize();
  // Mapping does not tell a page it came back (a covered page only loses its child visibility),
  // so the page hears it here, once the stack is in place.
  if (newTop && oldTop && newTop != oldTop && !newTopIsNew && newTop->page->onFront) {
    auto page = newTop->page;
    page->onFront();
  }
}

bool Navigator::onChildPosition(Gtk::Widget* widget, Gdk::Rectangle& rect) {
  const int W = get_allocated_width(), H = get_allocated_height();
  for (auto& s : shown_) {
    if (&s->page->widget() != widget) continue;
    int dy = 0;
    if (s.get() == moving_) dy = static_cast<int>(transition_.frameAt(s->progress, H).dy);
    rect = Gdk::Rectangle(0, dy, W, H);
    return true;
  }
  return false;
}

}  // namespace pexaro
