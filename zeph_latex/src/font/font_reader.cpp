/*
 * Implements the less simple parts of bounds-checked font reading: owning copies of the bytes, the
 * error for a read outside them, numbers of variable width and four-character tags.
 */
#include "zeph_latex/font/font_reader.h"

#include <cstring>
#include <vector>

namespace zeph::latex {

FontBytes FontBytes::copyOf(const void* data, std::size_t size) {
  auto owned = std::make_shared<std::vector<std::uint8_t>>(size);
  // The copy is skipped for size 0, since memcpy must not get a null pointer even then.
  if (size) std::memcpy(owned->data(), data, size);
  return {owned->data(), size, owned};
}

void FontReader::fail(std::int64_t offset, std::int64_t count) const {
  throw FontFormatException("Read of " + std::to_string(count) + " bytes at " +
                            std::to_string(offset) + " is outside the font (" +
                            std::to_string(length()) + " bytes)");
}

std::uint32_t FontReader::uN(std::int64_t o, int size) const {
  switch (size) {
    case 1:
      return u8(o);
    case 2:
      return u16(o);
    case 3:
      return u24(o);
    case 4:
      return u32(o);
    default:
      // A CFF INDEX takes this width from the font, so a bad one ends here.
      throw FontFormatException("Invalid offset size " + std::to_string(size));
  }
}

std::string FontReader::tag(std::int64_t o) const {
  // The loop reads the bytes directly, so the whole tag is checked first.
  check(o, 4);
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(bytes_.data[o + i]);
  return s;
}

}  // namespace zeph::latex
