#pragma once
// QR code modules of a text (libqrencode, error correction Q) and the smooth shape they are drawn
// as. No GTK: the painting goes to any Cairo context.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"

typedef struct _cairo cairo_t;

namespace pexaro {

struct QrMatrix {
  int size = 0;  // modules per side, without the quiet zone
  int version = 0;
  std::vector<std::uint8_t> modules;  // row-major, 1 = dark

  bool dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < size && y < size && modules[y * size + x] != 0;
  }
};

// The symbol for the text's UTF-8 bytes at level Q, the smallest version that holds it; none
// when the text is too long for any version.
std::optional<QrMatrix> encodeQr(const std::string& text);

// Adds the dark modules as one path: each module a square at (x, y) + module * (col, row), its
// corner rounded to half a module where both neighbours beside that corner are light, so that
// touching modules join without seams. Fill it once (nonzero rule).
void addQrPath(cairo_t* cr, const QrMatrix& matrix, double x, double y, double module);

struct QrStyle {
  double side = 120;  // the white square
  double padding = 8;
  double cornerRadius = 12;
  std::optional<Color> border;  // drawn 1 px wide at 45 % opacity
};

inline constexpr Color kQrModuleColour{0xFF1A1A1A};

// The white square, the border, and inside the padding the symbol with a one-module quiet zone.
// Draws nothing but the square when the matrix is empty.
void paintQrCode(cairo_t* cr, const QrMatrix* matrix, const QrStyle& style);

}  // namespace pexaro
