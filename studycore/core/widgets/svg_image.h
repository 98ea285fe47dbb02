#pragma once

#include <memory>
#include <optional>
#include <string>

#include <gtkmm/drawingarea.h>

#include "core/theme/color.h"

struct _RsvgHandle;

namespace pexaro {

// An SVG drawn from bytes in memory, scaled to fit. External references (files, URLs) are never
// loaded: there is no base location to resolve them against.
class SvgImage : public Gtk::DrawingArea {
 public:
  explicit SvgImage(const std::string& svg, int width = 24, int height = 24);
  ~SvgImage() override;
  bool valid() const { return handle_ != nullptr; }
  // Paints every drawn pixel in one colour (icons that follow the text colour).
  void setTint(std::optional<Color> tint);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  ::_RsvgHandle* handle_ = nullptr;
  std::optional<Color> tint_;
};

}  // namespace pexaro
