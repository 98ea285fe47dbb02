#pragma once
// A QR code in the app's style: a white rounded square, an optional thin accent border, and the
// code's modules drawn as one smooth dark shape.

#include <optional>
#include <string>

#include <gtkmm/drawingarea.h>

#include "core/qr/qr_matrix.h"

namespace pexaro {

class PexaroQrCode : public Gtk::DrawingArea {
 public:
  PexaroQrCode(const std::string& data, double size, std::optional<Color> borderColour = {},
               double padding = 8, double cornerRadius = 12);

  const std::optional<QrMatrix>& matrix() const { return matrix_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::optional<QrMatrix> matrix_;
  QrStyle style_;
};

}  // namespace pexaro
