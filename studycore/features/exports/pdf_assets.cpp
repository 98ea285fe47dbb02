/*
 * Supplies PDF export with its font bytes and brand artwork, and draws that artwork through
 * librsvg. The loaders read assets and throw when one is missing, while drawing reports failure by
 * its return value. Brand SVGs pass through sanitizePdfSvg() as they load, and pdfBrandingLogo()
 * later places them by the measures of pdfBrandingLogoGeometry().
 */
#include "features/exports/pdf_assets.h"

#include <glib.h>
#include <librsvg/rsvg.h>

#include <stdexcept>

#include "core/utils/app_assets.h"

namespace pexaro {

namespace {

// An empty file counts as unreadable, so callers get at least one byte or an exception.
std::string pdfAssetOrThrow(const std::string& path) {
  auto bytes = readAsset(path);
  if (!bytes || bytes->empty()) throw std::runtime_error("asset not readable: " + path);
  return *bytes;
}

// Looks only at the leading tag, after requiring the 12 bytes of an sfnt header. The explicit
// length 4 is needed because the first tag contains zero bytes, at which a plain C string would
// end.
bool pdfIsSfnt(const std::string& b) {
  if (b.size() < 12) return false;
  const std::string tag = b.substr(0, 4);
  return tag == std::string("\x00\x01\x00\x00", 4) || tag == "true" || tag == "OTTO";
}

}  // namespace

// All four faces are required: one unreadable file fails the whole load.
Task<PdfFontBytes> loadPdfFontBytes() {
  PdfFontBytes out;
  out.regular = pdfAssetOrThrow("fonts/Poppins_400Regular.ttf");
  out.medium = pdfAssetOrThrow("fonts/Poppins_500Medium.ttf");
  out.semibold = pdfAssetOrThrow("fonts/Poppins_600SemiBold.ttf");
  out.bold = pdfAssetOrThrow("fonts/Poppins_700Bold.ttf");
  co_return out;
}

// Works in two stages: three patterns remove matching script elements, quoted event handlers and
// quoted outside references, then the root tag loses its size. For instance, href="logo.png" goes
// while href="#a" stays.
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
    // A failed replacement returns null; the text then stays as the previous pattern left it.
    gchar* out = g_regex_replace(re, s.c_str(), -1, 0, "", GRegexMatchFlags(0), nullptr);
    if (out) s = out;
    g_free(out);
    g_regex_unref(re);
  }
  // The root's fixed size goes, so that it takes the box the logo gives it (through its view
  // box); inner elements and names that merely end in "width" ("stroke-width") keep theirs.
  const size_t open = s.find("<svg");
  if (open == std::string::npos) return s;
  const size_t close = s.find('>', open);
  if (close == std::string::npos) return s;
  // Only the root tag is cut out and edited: <svg width="120" height="40" viewBox="0 0 120 40">
  // becomes <svg viewBox="0 0 120 40">, and the rest is joined back unchanged.
  std::string tag = s.substr(open, close + 1 - open);
  for (const char* pattern : {"\\s+width=\"[^\"]*\"", "\\s+height=\"[^\"]*\""}) {
    GRegex* re = g_regex_new(pattern, GRegexCompileFlags(0), GRegexMatchFlags(0), nullptr);
    gchar* out = g_regex_replace(re, tag.c_str(), -1, 0, "", GRegexMatchFlags(0), nullptr);
    if (out) tag = out;
    g_free(out);
    g_regex_unref(re);
  }
  return s.substr(0, open) + tag + s.substr(close + 1);
}

Task<PdfBrand> loadPdfBrand() {
  PdfBrand brand;
  brand.icon = sanitizePdfSvg(pdfAssetOrThrow("assets/app_icons/icon_svg/icon.svg"));
  brand.wordmark = sanitizePdfSvg(pdfAssetOrThrow("assets/app_icons/icon_svg/text_gold.svg"));
  co_return brand;
}

// The bytes are only checked here, face by face; the result names a family and weights.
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

// Fits the drawing into the box x, y, w, h. Returns false when the SVG can't be parsed or
// rendered.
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

// For a size of 100 the gap is 27 and the wordmark 62 high; a 120 x 40 view box has ratio 3,
// giving a width of 186.
PdfLogoGeometry pdfBrandingLogoGeometry(const PdfBrand& brand, double size) {
  PdfLogoGeometry g;
  g.icon = size;
  g.gap = 0.27 * size;
  g.wordHeight = 0.62 * size;
  // The wordmark keeps its artwork's proportions (its view box).
  double ratio = 2.5;
  GError* error = nullptr;
  if (RsvgHandle* h = rsvg_handle_new_from_data(
          reinterpret_cast<const guint8*>(brand.wordmark.data()), brand.wordmark.size(), &error)) {
    gboolean hasW = false, hasH = false, hasView = false;
    RsvgLength w{}, hh{};
    RsvgRectangle view{};
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &w, &hasH, &hh, &hasView, &view);
    double iw = 0, ih = 0;
    // The view box comes first, then the size in pixels; without either, or if parsing fails, the
    // ratio stays 2.5. The height checks avoid dividing by zero.
    if (hasView && view.height > 0)
      ratio = view.width / view.height;
    else if (rsvg_handle_get_intrinsic_size_in_pixels(h, &iw, &ih) && ih > 0)
      ratio = iw / ih;
    g_object_unref(h);
  } else if (error) {
    g_error_free(error);
  }
  g.wordWidth = g.wordHeight * ratio;
  return g;
}

double pdfBrandingLogo(cairo_t* cr, const PdfBrand& brand, Color colour, double size, double x,
                       double y) {
  const PdfLogoGeometry g = pdfBrandingLogoGeometry(brand, size);
  pdfDrawSvg(cr, brand.icon, x, y, size, size);
  // At size 100 the wordmark starts 127 right of x and 19 below y, centred on the icon's height.
  const double wx = x + g.icon + g.gap, wy = y + (size - g.wordHeight) / 2;
  // The wordmark tinted: its shape as a mask over the colour.
  cairo_push_group(cr);
  pdfDrawSvg(cr, brand.wordmark, wx, wy, g.wordWidth, g.wordHeight);
  cairo_pattern_t* mask = cairo_pop_group(cr);
  cairo_set_source_rgba(cr, colour.redF(), colour.greenF(), colour.blueF(), colour.alpha() / 255.0);
  // A mask uses only the alpha of the drawing, so the artwork's own colours don't matter. The
  // colour stays set as the source of `cr` afterwards.
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  return g.width();
}

}  // namespace pexaro
