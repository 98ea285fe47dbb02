#include "features/exports/pdf_assets.h"

#include <glib.h>
#include <librsvg/rsvg.h>

#include <stdexcept>

#include "core/utils/app_assets.h"

namespace pexaro {

namespace {

std::string pdfAssetOrThrow(const std::string& path) {
  auto bytes = readAsset(path);
  if (!bytes || bytes->empty()) throw std::runtime_error("asset not readable: " + path);
  return *bytes;
}

bool pdfIsSfnt(const std::string& b) {
  if (b.size() < 12) return false;
  const std::string tag = b.substr(0, 4);
  return tag == std::string("\x00\x01\x00\x00", 4) || tag == "true" || tag == "OTTO";
}

}  // namespace

Task<PdfFontBytes> loadPdfFontBytes() {
  PdfFontBytes out;
  out.regular = pdfAssetOrThrow("fonts/Poppins_400Regular.ttf");
  out.medium = pdfAssetOrThrow("fonts/Poppins_500Medium.ttf");
  out.semibold = pdfAssetOrThrow("fonts/Poppins_600SemiBold.ttf");
  out.bold = pdfAssetOrThrow("fonts/Poppins_700Bold.ttf");
  co_return out;
}

std::string sanitizePdfSvg(const std::string& svg) {
  std::string s = svg;
  GRegex* script = g_regex_new("<script[\\s\\S]*?</script\\s*>|<script[^>]*/>", G_REGEX_CASELESS,
                               GRegexMatchFlags(0), nullptr);
  GRegex* handler = g_regex_new("\\s+on[a-z]+\\s*=\\s*(\"[^\"]*\"|'[^']*')", G_REGEX_CASELESS,
                                GRegexMatchFlags(0), nullptr);
  // Only references inside the document itself ("#id") stay.
  GRegex* href = g_regex_new("\\s+(xlink:)?href\\s*=\\s*(\"(?!#)[^\"]*\"|'(?!#)[^']*')",
                             G_REGEX_CASELESS, GRegexMatchFlags(0), nullptr);
  for (GRegex* re : {script, handler, href}) {
    gchar* out = g_regex_replace(re, s.c_str(), -1, 0, "", GRegexMatchFlags(0), nullptr);
    if (out) s = out;
    g_free(out);
    g_regex_unref(re);
  }
  return s;
}

Task<PdfBrand> loadPdfBrand() {
  PdfBrand brand;
  brand.icon = sanitizePdfSvg(pdfAssetOrThrow("assets/app_icons/icon_svg/icon.svg"));
  brand.wordmark = sanitizePdfSvg(pdfAssetOrThrow("assets/app_icons/icon_svg/text_gold.svg"));
  co_return brand;
}

PdfFonts PdfFonts::fromBytes(const PdfFontBytes& bytes) {
  for (const std::string* face : {&bytes.regular, &bytes.medium, &bytes.semibold, &bytes.bold})
    if (!pdfIsSfnt(*face)) throw std::runtime_error("PDF font face is not a TrueType font");
  PdfFonts f;
  f.regular = {"Poppins", 400};
  f.medium = {"Poppins", 500};
  f.semibold = {"Poppins", 600};
  f.bold = {"Poppins", 700};
  return f;
}

bool pdfDrawSvg(cairo_t* cr, const std::string& svg, double x, double y, double w, double h) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return false;
  }
  RsvgRectangle viewport{x, y, w, h};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, nullptr);
  g_object_unref(handle);
  return ok;
}

double pdfBrandingLogo(cairo_t* cr, const PdfBrand& brand, Color colour, double size, double x,
                       double y) {
  pdfDrawSvg(cr, brand.icon, x, y, size, size);
  const double wordH = size * 0.62;
  double wordW = wordH * 2.5;
  GError* error = nullptr;
  if (RsvgHandle* h = rsvg_handle_new_from_data(
          reinterpret_cast<const guint8*>(brand.wordmark.data()), brand.wordmark.size(), &error)) {
    double iw = 0, ih = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &iw, &ih) && ih > 0) wordW = wordH * iw / ih;
    g_object_unref(h);
  } else if (error) {
    g_error_free(error);
  }
  const double wx = x + size * 1.27, wy = y + (size - wordH) / 2;
  // The wordmark tinted: its shape as a mask over the colour.
  cairo_push_group(cr);
  pdfDrawSvg(cr, brand.wordmark, wx, wy, wordW, wordH);
  cairo_pattern_t* mask = cairo_pop_group(cr);
  cairo_set_source_rgba(cr, colour.redF(), colour.greenF(), colour.blueF(), colour.alpha() / 255.0);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  return size * 1.27 + wordW;
}

}  // namespace pexaro
