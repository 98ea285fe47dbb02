/*
 * Turns an unmodified Page Up, Page Down, Home or End press into a new value for one vertical
 * adjustment. scrollByKey first rejects other keys and presses that belong to a text control, then
 * picks a scroller by focus, by pointer or by area. keyScrollTarget does the arithmetic and also
 * tells which keys count. Each accepted press raises a turn number stored on the scroller, and the
 * frame callback started by End stops once that number is no longer its own.
 */
#include "core/widgets/keyboard_scroll.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm.h>

#include <algorithm>
#include <vector>

#include "core/widgets/interaction.h"

namespace pexaro {

// With value 100, page 200 and upper 1000, the end is 800 and the step 180, so Page Down gives
// 280; from 700 it stops at 800. Valid results are never below 0, which leaves -1 free to mean
// another key.
double keyScrollTarget(guint keyval, double value, double page, double upper) {
  const double end = std::max(0.0, upper - page);
  // A page less a little, so the line at the edge stays in view as a reader's anchor.
  const double step = std::max(1.0, page * 0.9);
  switch (keyval) {
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      return std::min(end, value + step);
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      return std::max(0.0, value - step);
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      return 0;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      return end;
    default:
      return -1;
  }
}

namespace {

bool canScroll(Gtk::ScrolledWindow& s) {
  // Drawable means visible and mapped, so a scroller on a hidden page is passed over.
  if (!s.get_is_drawable() || s.get_allocated_height() < 40) return false;
  Gtk::PolicyType h, v;
  s.get_policy(h, v);
  if (v == Gtk::POLICY_NEVER || v == Gtk::POLICY_EXTERNAL) return false;
  auto adj = s.get_vadjustment();
  // Content must overrun the page by more than 1: upper 500.5 with page 500 does not count as
  // scrolling.
  return adj->get_upper() - adj->get_page_size() > 1;
}

void scrollersIn(Gtk::Widget& from, std::vector<Gtk::ScrolledWindow*>& out) {
  if (!from.get_visible() || !from.get_child_visible()) return;
  if (auto* s = dynamic_cast<Gtk::ScrolledWindow*>(&from); s && canScroll(*s)) out.push_back(s);
  if (auto* c = dynamic_cast<Gtk::Container*>(&from))
    c->forall([&](Gtk::Widget& child) { scrollersIn(child, out); });
}

Gtk::ScrolledWindow* aroundFocus(Gtk::Widget& scope) {
  auto* win = dynamic_cast<Gtk::Window*>(scope.get_toplevel());
  Gtk::Widget* f = win ? win->get_focus() : nullptr;
  if (!f || !f->is_ancestor(scope)) return nullptr;
  // The walk stops short of `scope`; a scope that scrolls itself is found by scrollersIn, which
  // starts with it.
  for (Gtk::Widget* w = f->get_parent(); w && w != &scope; w = w->get_parent())
    if (auto* s = dynamic_cast<Gtk::ScrolledWindow*>(w); s && canScroll(*s)) return s;
  return nullptr;
}

Gtk::ScrolledWindow* underPointer(Gtk::Widget& scope,
                                  const std::vector<Gtk::ScrolledWindow*>& all) {
  auto* win = dynamic_cast<Gtk::Window*>(scope.get_toplevel());
  if (!win || !win->get_window()) return nullptr;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(win->get_window()->gobj()));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return nullptr;
  int px = 0, py = 0;
  gdk_window_get_device_position(win->get_window()->gobj(), pointer, &px, &py, nullptr);
  // The innermost one there: a list inside a page that scrolls as a whole.
  Gtk::ScrolledWindow* found = nullptr;
  for (Gtk::ScrolledWindow* s : all) {
    int x = 0, y = 0;
    if (!s->translate_coordinates(*win, 0, 0, x, y)) continue;
    if (px < x || py < y || px >= x + s->get_allocated_width() ||
        py >= y + s->get_allocated_height())
      continue;
    // is_ancestor asks whether `s` lies inside `found`, so a nested scroller replaces the one
    // around it.
    if (!found || s->is_ancestor(*found)) found = s;
  }
  return found;
}

// Which key last scrolled a list: a later key ends what End still does.
constexpr const char* kKeyTurn = "pexaro-key-scroll-turn";

gintptr nextTurn(Gtk::ScrolledWindow& s) {
  // The count is kept in the pointer value itself, so nothing is allocated; unset data reads as
  // null and the first turn is 1.
  const gintptr turn = reinterpret_cast<gintptr>(s.get_data(kKeyTurn)) + 1;
  s.set_data(kKeyTurn, reinterpret_cast<void*>(turn));
  return turn;
}

// A lazily built list learns its height as it builds rows: End goes on to the end over the next
// frames while the content grows under it.
void followEnd(Gtk::ScrolledWindow& s, gintptr turn) {
  auto frames = std::make_shared<int>(0);
  auto alive = widgetLifetime(s);
  s.add_tick_callback([&s, frames, alive, turn](const Glib::RefPtr<Gdk::FrameClock>&) {
    // `alive` has to be tested first, since `s` is a bare reference that may not outlive the
    // callback.
    if (!alive || reinterpret_cast<gintptr>(s.get_data(kKeyTurn)) != turn) return false;
    auto adj = s.get_vadjustment();
    const double end = adj->get_upper() - adj->get_page_size();
    if (adj->get_value() < end - 0.5) adj->set_value(end);
    // Ends after 30 frames at most, even if the content is still growing.
    return ++*frames < 30;
  });
}

}  // namespace

bool scrollByKey(Gtk::Widget& scope, const GdkEventKey& event) {
  const guint mods = event.state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK |
                                    GDK_SUPER_MASK | GDK_META_MASK);
  // Page 1 and upper 1 put the end at 0, so the four keys and their keypad twins give 0 and others
  // -1. Caps Lock and Num Lock are not in the mask and do not block the key.
  if (mods != 0 || keyScrollTarget(event.keyval, 0, 1, 1) < 0) return false;
  auto* win = dynamic_cast<Gtk::Window*>(scope.get_toplevel());
  // Home and End belong to a text field with the keys, even when it left them unheard.
  if (Gtk::Widget* f = win ? win->get_focus() : nullptr;
      f && (dynamic_cast<Gtk::Editable*>(f) || dynamic_cast<Gtk::TextView*>(f)))
    return false;
  Gtk::ScrolledWindow* target = aroundFocus(scope);
  if (!target) {
    std::vector<Gtk::ScrolledWindow*> all;
    scrollersIn(scope, all);
    if (all.empty()) return false;
    target = underPointer(scope, all);
    if (!target)
      target = *std::max_element(all.begin(), all.end(), [](auto* a, auto* b) {
        return a->get_allocated_width() * a->get_allocated_height() <
               b->get_allocated_width() * b->get_allocated_height();
      });
  }
  auto adj = target->get_vadjustment();
  const double to =
      keyScrollTarget(event.keyval, adj->get_value(), adj->get_page_size(), adj->get_upper());
  // Taken for every accepted key, so a Page Up soon after End is not pulled back down by the next
  // frame.
  const gintptr turn = nextTurn(*target);
  adj->set_value(to);
  if (event.keyval == GDK_KEY_End || event.keyval == GDK_KEY_KP_End) followEnd(*target, turn);
  return true;
}

}  // namespace pexaro
