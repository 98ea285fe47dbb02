/*
 * Keeps the child list that GTK reaches through forall: adding appends and parents a widget,
 * removing unparents and erases it, and both queue a new layout.
 */
#include "core/widgets/child_list_container.h"

#include <algorithm>

namespace pexaro {

ChildListContainer::~ChildListContainer() {
  for (auto* c : std::vector<Gtk::Widget*>(children_)) c->unparent();
}

void ChildListContainer::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
  queue_resize();
}

void ChildListContainer::on_remove(Gtk::Widget* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  // A widget that is not in the list is left untouched, so it stays with whatever parent it has.
  if (it == children_.end()) return;
  child->unparent();
  children_.erase(it);
  queue_resize();
}

GType ChildListContainer::child_type_vfunc() const {
  return Gtk::Widget::get_type();
}

void ChildListContainer::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // A copy: a callback may remove the child it is given.
  for (auto* c : std::vector<Gtk::Widget*>(children_)) callback(c->gobj(), data);
}

}  // namespace pexaro
