#pragma once
// Shows the avatar SVG of one address at a given size: from the service's memory in the same
// frame, else after a load; a placeholder painter while there is no picture.

#include <gtkmm/drawingarea.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"

struct _RsvgHandle;
typedef struct _cairo cairo_t;

namespace pexaro {

// A parsed SVG shared by every view of the same address (the renderer's picture cache holds the
// 300 most recent). Parsed from memory only: no base location, so nothing outside is loaded.
class AvatarPicture {
 public:
  static std::shared_ptr<AvatarPicture> forAddress(const std::string& address,
                                                   const std::string& svg);
  ~AvatarPicture();
  bool valid() const { return handle_ != nullptr; }
  // Covers the square (x, y, side).
  void paint(cairo_t* cr, double x, double y, double side) const;

 private:
  explicit AvatarPicture(const std::string& svg);
  ::_RsvgHandle* handle_ = nullptr;
};

using AvatarPlaceholderPainter = std::function<void(cairo_t* cr, double x, double y, double side)>;

// Loads one address through the shared SVG service and keeps the picture on show.
class AvatarSvgLoader {
 public:
  std::function<void()> onChanged;
  std::function<void()> onError;
  bool keepPrevious = false;

  void setAddress(const std::string& address);
  const std::string& address() const { return address_; }
  const std::shared_ptr<AvatarPicture>& picture() const { return picture_; }
  void clear();

 private:
  void start();
  std::string address_;
  std::shared_ptr<AvatarPicture> picture_;
  std::uint64_t generation_ = 0;
  LifetimeToken lifetime_;
};

class AvatarSvgView : public Gtk::DrawingArea {
 public:
  AvatarSvgView(std::string address, double size, AvatarPlaceholderPainter placeholder = {},
                std::function<void()> onError = {}, bool keepPrevious = false);
  void setAddress(const std::string& address);
  bool showsPicture() const { return loader_.picture() != nullptr; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double size_;
  AvatarPlaceholderPainter placeholder_;
  AvatarSvgLoader loader_;
};

}  // namespace pexaro
