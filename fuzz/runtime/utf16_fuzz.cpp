// Arbitrary bytes through the UTF-8/UTF-16 helpers; checks the invariants callers rely on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text/utf16.h"

// Converts the input to UTF-16 and back, then cuts it at a limit, aborting when lengths, validity,
// prefixes or offsets disagree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t units = pexaro::utf16Length(text);
  const std::u16string wide = pexaro::toUtf16(text);
  if (wide.size() != units) std::abort();
  const std::string back = pexaro::toUtf8(wide);
  if (!pexaro::isValidUtf8(back)) std::abort();
  // Only valid input must survive the round trip unchanged; for malformed input the result has to
  // equal the sanitised text.
  if (pexaro::isValidUtf8(text) && back != text) std::abort();
  if (pexaro::sanitizeUtf8(text) != back) std::abort();
  // The limit reaches one past the end: 3 units allow 0 to 4. Empty input has no first byte to
  // read.
  const size_t limit = size ? data[0] % (units + 2) : 0;
  const std::string cut = pexaro::truncateUtf16(text, limit);
  if (pexaro::utf16Length(cut) > limit || text.substr(0, cut.size()) != cut) std::abort();
  if (pexaro::truncateUtf16(std::u16string_view(wide), limit).size() > limit) std::abort();
  const size_t byte = pexaro::utf8OffsetFromUtf16(text, limit);
  if (byte > size || pexaro::utf16OffsetFromUtf8(text, byte) > limit) std::abort();
  (void)pexaro::substrUtf16(text, limit / 2, limit);
  return 0;
}
