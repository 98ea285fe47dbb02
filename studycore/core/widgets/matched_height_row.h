/*
 * Declares a height-for-width container that keeps its own child list, so adding, removing and
 * walking children are overridden along with measuring and placing.
 */
#pragma once

#include <vector>

#include <gtkmm/container.h>

namespace pexaro {

// A row whose children share the width by flex and all take the height of the tallest.
class MatchedHeightRow : public Gtk::Container {
 public:
  MatchedHeightRow(std::vector<int> flex, double gap = 16);
  ~MatchedHeightRow() override;
  // Goes through add(), which reaches on_add(), where the child is parented and listed.
  void append(Gtk::Widget& child);
  void setFlex(std::vector<int> flex);
  void setGap(double gap);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

 private:
  int rowHeight(int width) const;
  // Left to right in the order added; a child's index also picks its width from the split. The
  // pointers are raw, so on_remove() must erase a child it unparents.
  std::vector<Gtk::Widget*> children_;
  std::vector<int> flex_;
  double gap_;
};

}  // namespace pexaro
