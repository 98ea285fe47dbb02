#pragma once
// The PDF benchmarks' anchor: plain Pango lines written down A4 pages into a PDF held in memory,
// with none of the app's layout, so a figure shows what the app's own work costs on top.

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <string>

namespace pexaro::bench {

class PlainPdf {
 public:
  PlainPdf() {
    surface_ = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
          static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
          return CAIRO_STATUS_SUCCESS;
        },
        &bytes_, 595.28, 841.89);
    cr_ = cairo_create(surface_);
  }
  PlainPdf(const PlainPdf&) = delete;
  PlainPdf& operator=(const PlainPdf&) = delete;
  ~PlainPdf() { finish(); }

  // One line (wrapped at `width` points when above 0), a new page when it would pass the margin.
  void line(const std::string& text, const char* font, int width = 0, double gap = 0) {
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    PangoFontDescription* desc = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, desc);
    if (width > 0) {
      pango_layout_set_width(layout, width * PANGO_SCALE);
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    if (y_ + h / PANGO_SCALE > kBottom) {
      cairo_show_page(cr_);
      y_ = kTop;
    }
    cairo_move_to(cr_, 44, y_);
    pango_cairo_show_layout(cr_, layout);
    y_ += h / PANGO_SCALE + gap;
    pango_font_description_free(desc);
    g_object_unref(layout);
  }

  // The document's bytes, complete.
  const std::string& finish() {
    if (cr_) {
      cairo_destroy(cr_);
      cairo_surface_destroy(surface_);
      cr_ = nullptr;
    }
    return bytes_;
  }

 private:
  static constexpr double kTop = 40;
  static constexpr double kBottom = 790;
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  double y_ = kTop;
};

}  // namespace pexaro::bench
