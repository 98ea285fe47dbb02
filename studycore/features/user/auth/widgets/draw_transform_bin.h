#pragma once
// Draws its child faded, scaled about its centre and moved down by a fraction of its height; the
// sign-in page's mode switch animates these. Layout and input stay those of the child.

#include <gtkmm/eventbox.h>

namespace pexaro {

class DrawTransformBin : public Gtk::EventBox {
 public:
  DrawTransformBin();
  void setOpacity(double opacity);
  void setScale(double scale);
  void setDrop(double fraction);
  double opacity() const { return opacity_; }
  double scale() const { return scale_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double opacity_ = 1, scale_ = 1, drop_ = 0;
};

}  // namespace pexaro
