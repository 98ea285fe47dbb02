#include "core/widgets/svg_image.h"

#include <librsvg/rsvg.h>

namespace pexaro {

SvgImage::SvgImage(const std::string& svg, int width, int height) {
  // Drawn on its parent's window: a window of its own would keep a card holding it from its
  // kept image.
  set_has_window(false);
  set_size_request(width, height);
  GError* error = nullptr;
  GInputStream* stream =
      g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr);
  // No base file: relative and file references cannot resolve.
  handle_ =
      rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
  g_object_unref(stream);
  if (error) g_error_free(error);
}

SvgImage::~SvgImage() {
  if (handle_) g_object_unref(handle_);
}

void SvgImage::setTint(std::optional<Color> tint) {
  tint_ = tint;
  queue_draw();
}

bool SvgImage::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!handle_) return true;
  const double w = get_allocated_width(), h = get_allocated_height();
  RsvgRectangle viewport{0, 0, w, h};
  cairo_t* c = cr->cobj();
  if (tint_) {
    cairo_push_group(c);
    rsvg_handle_render_document(handle_, c, &viewport, nullptr);
    cairo_pattern_t* mask = cairo_pop_group(c);
    cairo_set_source_rgba(c, tint_->redF(), tint_->greenF(), tint_->blueF(), tint_->opacity());
    cairo_mask(c, mask);
    cairo_pattern_destroy(mask);
  } else {
    rsvg_handle_render_document(handle_, c, &viewport, nullptr);
  }
  return true;
}

}  // namespace pexaro
