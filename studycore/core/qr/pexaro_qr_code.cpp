/*
 * Encodes the text once, at construction, and paints the stored matrix centred in the allocation
 * on each draw. When encoding fails, matrix_ stays empty and the painter gets a null pointer, so
 * the square appears without modules.
 */
#include "core/qr/pexaro_qr_code.h"

#include <cmath>

#include "core/log/log.h"

namespace pexaro {

PexaroQrCode::PexaroQrCode(const std::string& data, double size, std::optional<Color> borderColour,
                           double padding, double cornerRadius)
    : matrix_(encodeQr(data)) {
  style_.side = size;
  style_.padding = padding;
  style_.cornerRadius = cornerRadius;
  style_.border = borderColour;
  if (!matrix_) debugLog("⚠️ PexaroQrCode: texto longo demais para um QR code");
  // Rounded up, so a fractional side still fits: 120.5 requests 121 px.
  const int px = static_cast<int>(std::ceil(size));
  set_size_request(px, px);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
}

bool PexaroQrCode::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Centred in whatever the parent gives; never larger than asked.
  const double w = get_allocated_width(), h = get_allocated_height();
  cr->translate(std::floor((w - style_.side) / 2), std::floor((h - style_.side) / 2));
  paintQrCode(cr->cobj(), matrix_ ? &*matrix_ : nullptr, style_);
  return true;
}

}  // namespace pexaro
