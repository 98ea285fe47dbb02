#pragma once
// The font faces and brand images of printable PDFs: the four Poppins faces, the app icon and
// the wordmark as sanitised SVG, and the logo row drawn from them.

#include <cairo.h>

#include <string>

#include "core/async/task.h"
#include "core/theme/color.h"

namespace pexaro {

struct PdfFontBytes {
  std::string regular, medium, semibold, bold;
};
// Fails when a face cannot be read.
Task<PdfFontBytes> loadPdfFontBytes();

struct PdfBrand {
  std::string icon;      // SVG text
  std::string wordmark;  // SVG text
};
Task<PdfBrand> loadPdfBrand();
// Scripts, event handlers and outside references taken out of an SVG text, and the root tag's
// width and height, so that it scales to the box it is drawn in.
std::string sanitizePdfSvg(const std::string& svg);

// The four faces a PDF sets text in. The bytes are those of the Poppins files the app registers
// with fontconfig; text is shaped by Pango against that family at the face's weight.
struct PdfFonts {
  struct Face {
    std::string family;
    int weight = 400;
  };
  Face regular, medium, semibold, bold;
  // Throws std::runtime_error when a face is not an sfnt font.
  static PdfFonts fromBytes(const PdfFontBytes& bytes);
  // The default text: the regular face, with the bold one for emphasis.
  const Face& theme() const { return regular; }
};

struct PdfLogoGeometry {
  double icon = 0, gap = 0, wordHeight = 0, wordWidth = 0;
  double width() const { return icon + gap + wordWidth; }
};
PdfLogoGeometry pdfBrandingLogoGeometry(const PdfBrand& brand, double size);
// The icon (s × s), a gap of 0.27 × s and the wordmark 0.62 × s high in `colour`, drawn with
// its top left at (x, y). Returns the row's width.
double pdfBrandingLogo(cairo_t* cr, const PdfBrand& brand, Color colour, double size, double x,
                       double y);
// Draws an SVG text into the box; false when it does not parse.
bool pdfDrawSvg(cairo_t* cr, const std::string& svg, double x, double y, double w, double h);

}  // namespace pexaro
