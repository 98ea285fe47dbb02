// Pieces shared by the siunitx number, unit and command files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "macros/extensions/siunitx.h"

namespace zeph::latex::pkg {

// Settings that size strings (precision, padding, fixed exponents) stay within this.
constexpr long long kMaxSiSize = 1000;
// Declared units that refer to themselves: nesting depth and total tokens expanded.
constexpr int kMaxUnitDepth = 8;
constexpr std::size_t kMaxUnitTokens = 4096;

struct SiNumber {
  std::u16string comparator, sign;
  std::optional<std::u16string> integer, decimal;
  std::u16string uncertainty, exponentSign;
  std::optional<std::u16string> exponent;
  bool isZero() const;
};

std::optional<SiNumber> parseSiNumber(std::u16string_view text, const SiOptions& o);
SiNumber processSiNumber(SiNumber n, const SiOptions& o);
std::pair<std::u16string, std::u16string> formatSiParts(const SiNumber& n, const SiOptions& o,
                                                        bool quantity);
std::u16string formatSiNumber(const SiNumber& n, const SiOptions& o, bool quantity);
std::optional<std::pair<std::u16string, bool>> complexParts(std::u16string_view text,
                                                            const SiOptions& o);
std::u16string augment(const std::u16string& digits, std::size_t d, const SiOptions& o);
std::u16string cat(const std::u16string& left, const std::u16string& right);
std::u16string ord(const std::u16string& t, bool tight);
std::u16string ordComma(const std::u16string& t);
std::u16string colored(const std::u16string& colour, const std::u16string& t);
std::u16string siDouble(double v);

}  // namespace zeph::latex::pkg
