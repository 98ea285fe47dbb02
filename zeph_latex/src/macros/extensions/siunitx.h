// siunitx: settings, numbers, units and quantities, as pure text routines.
#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeph::latex::pkg {

// The settings with a default, and those defaults, in their order.
inline constexpr std::pair<std::u16string_view, std::u16string_view> kSiDefaultTable[] = {
    {u"parse-numbers", u"true"},
    {u"input-decimal-markers", u".,"},
    {u"retain-explicit-plus", u"false"},
    {u"retain-explicit-decimal-marker", u"false"},
    {u"retain-negative-zero", u"false"},
    {u"retain-zero-uncertainty", u"false"},
    {u"drop-exponent", u"false"},
    {u"drop-uncertainty", u"false"},
    {u"drop-zero-decimal", u"false"},
    {u"minimum-integer-digits", u"0"},
    {u"minimum-decimal-digits", u"0"},
    {u"round-mode", u"none"},
    {u"round-precision", u"2"},
    {u"round-direction", u"nearest"},
    {u"round-half", u"up"},
    {u"round-pad", u"true"},
    {u"round-minimum", u"0"},
    {u"round-zero-positive", u"true"},
    {u"exponent-mode", u"input"},
    {u"exponent-thresholds", u"-3:3"},
    {u"fixed-exponent", u"0"},
    {u"exponent-base", u"10"},
    {u"exponent-product", u"\\times"},
    {u"output-exponent-marker", u""},
    {u"print-exponent-implicit-plus", u"false"},
    {u"print-implicit-plus", u"false"},
    {u"print-mantissa-implicit-plus", u"false"},
    {u"print-unity-mantissa", u"true"},
    {u"print-zero-exponent", u"false"},
    {u"print-zero-integer", u"true"},
    {u"output-decimal-marker", u"."},
    {u"zero-decimal-as-symbol", u"false"},
    {u"zero-symbol", u"\\mbox{---}"},
    {u"group-digits", u"all"},
    {u"group-minimum-digits", u"5"},
    {u"digit-group-size", u"3"},
    {u"group-separator", u"\\,"},
    {u"uncertainty-mode", u"compact"},
    {u"uncertainty-separator", u""},
    {u"output-open-uncertainty", u"("},
    {u"output-close-uncertainty", u")"},
    {u"bracket-ambiguous-numbers", u"true"},
    {u"bracket-negative-numbers", u"false"},
    {u"tight-spacing", u"false"},
    {u"color", u""},
    {u"number-color", u""},
    {u"negative-color", u""},
    {u"parse-units", u"true"},
    {u"unit-font-command", u"\\mathrm"},
    {u"inter-unit-product", u"\\,"},
    {u"per-symbol", u"/"},
    {u"fraction-command", u"\\frac"},
    {u"bracket-unit-denominator", u"true"},
    {u"sticky-per", u"false"},
    {u"power-half-as-sqrt", u"false"},
    {u"qualifier-mode", u"subscript"},
    {u"qualifier-phrase", u""},
    {u"unit-color", u""},
    {u"quantity-product", u"\\,"},
    {u"separate-uncertainty-units", u"bracket"},
    {u"list-units", u"repeat"},
    {u"list-open-bracket", u"("},
    {u"list-close-bracket", u")"},
    {u"range-units", u"repeat"},
    {u"range-open-bracket", u"("},
    {u"range-close-bracket", u")"},
    {u"product-units", u"repeat"},
    {u"product-mode", u"symbol"},
    {u"product-symbol", u"\\times"},
    {u"product-open-bracket", u"("},
    {u"product-close-bracket", u")"},
    {u"complex-mode", u"input"},
    {u"complex-angle-unit", u"degrees"},
    {u"complex-root-position", u"after-number"},
    {u"complex-symbol-angle", u"\\angle"},
    {u"input-complex-root", u"ij"},
    {u"output-complex-root", u"\\mathrm{i}"},
    {u"print-complex-unity", u"false"},
    {u"angle-mode", u"input"},
    {u"angle-symbol-degree", u"\\degree"},
    {u"angle-symbol-minute", u"\\arcminute"},
    {u"angle-symbol-second", u"\\arcsecond"},
    {u"angle-symbol-over-decimal", u"false"},
    {u"angle-separator", u""},
    {u"fill-angle-degrees", u"false"},
    {u"fill-angle-minutes", u"false"},
    {u"fill-angle-seconds", u"false"},
    {u"duration-unit-hour", u"\\hour"},
    {u"duration-unit-minute", u"\\minute"},
    {u"duration-unit-second", u"\\second"},
};

// A setting's name with its place among the defaults (-1 without one), found when the program
// is compiled: settings are asked for dozens of times a number, nearly always unset.
struct SiKey {
  // Views the caller's string literal without copying it. The constructor runs in the compiler, so
  // a key must be a constant, and text known only at run time cannot become an SiKey.
  std::u16string_view name;
  // Stays -1 when no row of the table has this name. Such a key still compiles, so check for -1
  // before using this as a position.
  int index = -1;

  // N counts the literal's terminating null, so the view takes N - 1 characters. For u"round-mode"
  // N is 11 and the name has 10. Without the subtraction no name would equal a table entry.
  template <std::size_t N>
  consteval SiKey(const char16_t (&text)[N]) : name(text, N - 1) {
    // A plain scan is enough, since it costs nothing at run time. u"parse-numbers" gets 0 and
    // u"round-mode" gets 11, their zero-based rows in the table.
    for (std::size_t i = 0; i < std::size(kSiDefaultTable); ++i)
      if (kSiDefaultTable[i].first == name) {
        index = static_cast<int>(i);
        // Stops at the first match, so if a name were listed twice the earlier row would win.
        break;
      }
  }
};

// One set of settings, held as a plain value. Only departures from the defaults are stored, so a
// fresh object has empty maps, and a copy is independent of its source.
struct SiOptions {
  enum class PerMode { fraction, power, symbol };
  // Kept as an enum outside `values`, and the table has no row for it, so its default is given
  // here.
  PerMode mode = PerMode::power;
  // Set values; looked up by view, without a key string per lookup.
  std::map<std::u16string, std::u16string, std::less<>> values;
  // These maps use the ordinary comparison, so unlike `values` they need a std::u16string key for
  // a lookup; a view does not convert by itself.
  std::map<std::u16string, std::u16string> units, unitOptions, prefixes, qualifiers, powers;

  // Explicit value, else the default, else empty.
  const std::u16string& operator[](SiKey key) const;
  bool flag(SiKey key) const;
  // Tells whether a value was given, not whether it differs from the default: "color" set to empty
  // text counts as set, though its default is empty too. The empty() test skips the map search in
  // the usual case.
  bool isSet(SiKey key) const { return !values.empty() && values.count(key.name) > 0; }
  // Settings are held as text, even numeric ones such as the "2" of round-precision; the fallback
  // comes from the caller, not from the table.
  long long integer(SiKey key, long long fallback) const;
  std::u16string perMode() const;
  // Leaves this object unchanged and returns the resulting settings as a new one, so options given
  // for one call need not be undone afterwards.
  SiOptions apply(std::u16string_view text) const;
  // Returns a whole SiOptions by value, maps included. withUnit() spares that when no unit setting
  // applies; its result may refer to `own`, so `own` must live as long as the reference is used.
  SiOptions forUnit(std::u16string_view unit) const;
  // forUnit() kept in `own` when a unit setting applies; these settings themselves otherwise.
  const SiOptions& withUnit(std::u16string_view unit, std::optional<SiOptions>& own) const;
  // Nothing set: every value is its default.
  bool isDefault() const {
    // Tests for emptiness, not for equal values: storing "round-mode" as "none", its default,
    // already makes this false. A field added to SiOptions must be tested here too, or changed
    // settings would pass as defaults.
    return mode == PerMode::power && values.empty() && units.empty() && unitOptions.empty() &&
           prefixes.empty() && qualifiers.empty() && powers.empty();
  }
};

// The default option values, in their order.
const std::vector<std::pair<std::u16string, std::u16string>>& siDefaults();
// A vector rather than a map, so the result can hold repeated keys and keep an order. The optional
// can tell a key with no value from one whose value is empty.
std::vector<std::pair<std::u16string, std::optional<std::u16string>>> siKeyValues(
    std::u16string_view text);

// Like the other converters below, reads the settings through a const reference and returns a
// string of its own, so the result does not depend on the lifetime of the input view.
std::u16string numToTex(std::u16string_view text, const SiOptions& o);
std::u16string complexToTex(std::u16string_view text, const SiOptions& o);
std::u16string unitToTex(std::u16string_view unit, const SiOptions& o);
// Number first, then unit. Both have the same type, so swapped arguments would compile without
// complaint.
std::u16string quantityToTex(std::u16string_view number, std::u16string_view unit,
                             const SiOptions& o);
std::u16string complexQuantityToTex(std::u16string_view number, std::u16string_view unit,
                                    const SiOptions& o);
// Leaving out `unit` passes nullopt, which is distinct from passing u"", a unit that is present
// but empty. The same holds for ranges and products.
std::u16string listToTex(std::u16string_view items, const SiOptions& o,
                         std::optional<std::u16string_view> unit = {});
// The two ends come as separate arguments, while a list or a product arrives as one text holding
// all its parts.
std::u16string rangeToTex(std::u16string_view first, std::u16string_view last, const SiOptions& o,
                          std::optional<std::u16string_view> unit = {});
std::u16string productToTex(std::u16string_view factors, const SiOptions& o,
                            std::optional<std::u16string_view> unit = {});
// Takes no unit argument; the symbols for degree, minute and second are settings with defaults in
// the table.
std::u16string angleToTex(std::u16string_view text, const SiOptions& o);
// As with angles, the hour, minute and second units are settings (duration-unit-hour and its
// siblings), not arguments.
std::u16string durationToTex(std::u16string_view text, const SiOptions& o);

// Table sizes, for the tests.
std::size_t siUnitCount();
std::size_t siPrefixCount();
std::size_t siAbbreviationCount();

}  // namespace zeph::latex::pkg
