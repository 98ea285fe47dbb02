/*
 * Trims UTF-8 text from both ends one whole character at a time, or by ASCII white space alone.
 */
#include "core/utils/unicode_trim.h"

#include <glib.h>

namespace pexaro {

namespace {
// g_unichar_isspace does not count the byte-order mark or the next-line control, so both are
// added.
bool isTrimmable(gunichar c) {
  return g_unichar_isspace(c) || c == 0xFEFF || c == 0x85;
}
}  // namespace

std::string trimUnicode(std::string_view text) {
  std::string s(text);
  // Malformed text cannot be decoded by character, so only ASCII white space is removed from it.
  if (!g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) {
    size_t b = s.find_first_not_of(" \t\n\r\f\v");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\n\r\f\v") - b + 1);
  }
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  while (begin < end && isTrimmable(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (end > begin) {
    const char* prev = g_utf8_find_prev_char(begin, end);
    if (prev == nullptr || !isTrimmable(g_utf8_get_char(prev))) break;
    end = prev;
  }
  return std::string(begin, end);
}

std::string trimAscii(std::string_view text) {
  size_t b = text.find_first_not_of(" \t\n\r\f\v");
  if (b == std::string_view::npos) return "";
  return std::string(text.substr(b, text.find_last_not_of(" \t\n\r\f\v") - b + 1));
}

}  // namespace pexaro
