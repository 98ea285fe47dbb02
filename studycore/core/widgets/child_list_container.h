#pragma once

#include <vector>

#include <gtkmm/container.h>

namespace pexaro {

// A container that keeps its children in the order they were added and lays them out itself:
// the child bookkeeping every hand-made layout needs, written once.
class ChildListContainer : public Gtk::Container {
 public:
  ~ChildListContainer() override;

 protected:
  ChildListContainer() = default;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

  std::vector<Gtk::Widget*> children_;
};

}  // namespace pexaro
