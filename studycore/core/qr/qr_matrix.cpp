/*
 * Turns text into a grid of modules and paints it: encodeQr copies libqrencode's symbol into a
 * QrMatrix, addQrPath adds the dark modules to the current path, and paintQrCode fills that path
 * over the white square.
 */
#include "core/qr/qr_matrix.h"

#include <cairo.h>
#include <qrencode.h>

#include <cmath>

#include "core/widgets/canvas.h"

namespace pexaro {

std::optional<QrMatrix> encodeQr(const std::string& text) {
  // Byte mode over the whole text keeps every UTF-8 sequence (and a NUL) intact.
  QRcode* code =
      QRcode_encodeData(static_cast<int>(text.size()),
                        reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_Q);
  if (!code) return std::nullopt;
  QrMatrix m;
  m.size = code->width;
  m.version = code->version;
  m.modules.resize(static_cast<std::size_t>(m.size) * m.size);
  // Bit 0 alone tells dark from light; libqrencode's higher bits describe the module's role in the
  // symbol.
  for (std::size_t i = 0; i < m.modules.size(); ++i) m.modules[i] = code->data[i] & 1;
  QRcode_free(code);
  return m;
}

void addQrPath(cairo_t* cr, const QrMatrix& m, double x0, double y0, double s) {
  const double r = s / 2;
  for (int row = 0; row < m.size; ++row) {
    for (int col = 0; col < m.size; ++col) {
      if (!m.dark(col, row)) continue;
      bool up = m.dark(col, row - 1), down = m.dark(col, row + 1);
      bool left = m.dark(col - 1, row), right = m.dark(col + 1, row);
      // dark() answers false outside the grid, so edge modules round too; an isolated module gets
      // s / 2 at all four corners and becomes a circle.
      canvas::Radii radii{!up && !left ? r : 0, !up && !right ? r : 0, !down && !right ? r : 0,
                          !down && !left ? r : 0};
      canvas::roundedRect(cr, x0 + col * s, y0 + row * s, s, s, radii);
    }
  }
}

void paintQrCode(cairo_t* cr, const QrMatrix* matrix, const QrStyle& style) {
  const double side = style.side;
  cairo_save(cr);
  canvas::roundedRect(cr, 0, 0, side, side, style.cornerRadius);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  if (style.border) {
    // The half-pixel inset keeps the 1 px stroke, centred on its path, inside the square.
    canvas::roundedRect(cr, 0.5, 0.5, side - 1, side - 1, std::max(0.0, style.cornerRadius - 0.5));
    canvas::setColour(cr, style.border->withOpacity(0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  const double inner = side - 2 * style.padding;
  if (matrix && matrix->size > 0 && inner > 0) {
    // One module of quiet zone on each side of the symbol.
    const double module = inner / (matrix->size + 2);
    const double origin = style.padding + module;
    cairo_new_path(cr);
    addQrPath(cr, *matrix, origin, origin, module);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    canvas::setColour(cr, kQrModuleColour);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace pexaro
