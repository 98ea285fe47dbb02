/*
 * Compares plain ASCII ranges, so the locale has no effect; typed text is filtered and
 * capitalised, while a finished code is accepted or refused whole.
 */
#include "features/screens/simulations/models/simulation_join_code.h"

namespace pexaro {

namespace {
bool joinCodeChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
char joinCodeUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

// "ab-12 cd3" gives "AB12CD": the 3 falls after the cut.
std::string filterJoinCodeInput(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (out.size() == kJoinCodeLength) break;
    if (joinCodeChar(c)) out += joinCodeUpper(c);
  }
  return out;
}

std::optional<std::string> normalizeJoinCode(std::string_view code) {
  if (code.size() != kJoinCodeLength) return std::nullopt;
  for (char c : code)
    if (!joinCodeChar(c)) return std::nullopt;
  return std::string(code);
}

}  // namespace pexaro
