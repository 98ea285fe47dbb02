#pragma once
// A layer kept as an image while nothing inside it changes. A still form over a moving backdrop
// blits its picture at each of the backdrop's frames instead of walking and painting its
// widgets again. Any redraw queued inside the layer (typed text, a caret, a focus ring, an error
// border, an entrance) paints the area it names into the image again before the next blit, so
// the picture always follows the widgets.
//
// The layer watches the redraws of the window it is drawn on, and of the windows inside it. A
// sibling's redraw over the layer's area on that window paints that area again too, so give it
// a window of its own where something beside it moves (an overlay's child has one). On a window
// GTK caches itself (a viewport's, a text view's) it paints as usual.

#include <cairo.h>

#include <gtkmm/bin.h>

namespace pexaro {

class KeptLayer : public Gtk::Bin {
 public:
  KeptLayer();
  ~KeptLayer() override;

  // Test hooks: whether an image is kept, how many times it was painted anew whole, how many
  // times a part of it was, and a copy of it (ARGB, logical pixels; the caller destroys it).
  bool kept() const { return image_ != nullptr; }
  int wholeRecords() const { return wholeRecords_; }
  int partRecords() const { return partRecords_; }
  cairo_surface_t* copyImage() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_map() override;
  void on_unmap() override;

 private:
  friend struct LayerWatch;
  void watch();
  void unwatch();
  void drop();
  // A redraw queued over `region` (coordinates of the watched window).
  void damaged(const cairo_region_t* region);
  // Paints the children into the image, within `clip` (layer coordinates) or whole.
  void record(const cairo_region_t* clip);
  // The box of the image's pixels that are not transparent (read back once per whole image).
  void measureContent();

  GdkWindow* watched_ = nullptr;
  cairo_surface_t* image_ = nullptr;
  cairo_region_t* stale_ = nullptr;  // what changed since the image was painted
  // Where the image holds anything: only that is blended at each blit (an empty layer, or the
  // wide margins around a form, cost nothing).
  cairo_rectangle_int_t content_{0, 0, 0, 0};
  int imageW_ = 0, imageH_ = 0, imageScale_ = 0;
  cairo_surface_type_t imageType_ = CAIRO_SURFACE_TYPE_IMAGE;
  unsigned long long generation_ = 0;
  bool recording_ = false;
  int wholeRecords_ = 0, partRecords_ = 0;
};

}  // namespace pexaro
