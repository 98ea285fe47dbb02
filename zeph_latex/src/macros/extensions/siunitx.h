// siunitx: settings, numbers, units and quantities, as pure text routines.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeph::latex::pkg {

struct SiOptions {
  enum class PerMode { fraction, power, symbol };
  PerMode mode = PerMode::power;
  // Set values; looked up by view, without a key string per lookup.
  std::map<std::u16string, std::u16string, std::less<>> values;
  std::map<std::u16string, std::u16string> units, unitOptions, prefixes, qualifiers, powers;

  // Explicit value, else the default, else empty.
  const std::u16string& operator[](std::u16string_view key) const;
  bool flag(std::u16string_view key) const { return (*this)[key] == u"true"; }
  long long integer(std::u16string_view key, long long fallback) const;
  std::u16string perMode() const;
  SiOptions apply(std::u16string_view text) const;
  SiOptions forUnit(std::u16string_view unit) const;
  // Nothing set: every value is its default.
  bool isDefault() const {
    return mode == PerMode::power && values.empty() && units.empty() && unitOptions.empty() &&
           prefixes.empty() && qualifiers.empty() && powers.empty();
  }
};

// The default option values, in their order.
const std::vector<std::pair<std::u16string, std::u16string>>& siDefaults();
std::vector<std::pair<std::u16string, std::optional<std::u16string>>> siKeyValues(
    std::u16string_view text);

std::u16string numToTex(std::u16string_view text, const SiOptions& o);
std::u16string complexToTex(std::u16string_view text, const SiOptions& o);
std::u16string unitToTex(std::u16string_view unit, const SiOptions& o);
std::u16string quantityToTex(std::u16string_view number, std::u16string_view unit,
                             const SiOptions& o);
std::u16string complexQuantityToTex(std::u16string_view number, std::u16string_view unit,
                                    const SiOptions& o);
std::u16string listToTex(std::u16string_view items, const SiOptions& o,
                         std::optional<std::u16string_view> unit = {});
std::u16string rangeToTex(std::u16string_view first, std::u16string_view last, const SiOptions& o,
                          std::optional<std::u16string_view> unit = {});
std::u16string productToTex(std::u16string_view factors, const SiOptions& o,
                            std::optional<std::u16string_view> unit = {});
std::u16string angleToTex(std::u16string_view text, const SiOptions& o);
std::u16string durationToTex(std::u16string_view text, const SiOptions& o);

// Table sizes, for the tests.
std::size_t siUnitCount();
std::size_t siPrefixCount();
std::size_t siAbbreviationCount();

}  // namespace zeph::latex::pkg
