#pragma once
// The rules of the activity form and selector that need no display: the name field's cut and
// counter, the key of a new activity, the colour palette and the selector's grid.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/theme/color.h"
#include "core/theme/palette.h"

namespace pexaro::activity_form {

inline constexpr size_t kMaxNameLength = 12;
inline constexpr size_t kMaxSlugLength = 15;

// The 18 colours of the form, in order; the first four are the built-ins' colours.
// The literals are one-offs: swatches only the form offers.
inline constexpr std::array<uint32_t, 18> kPalette{palette::kDustyPurple.argb(),
                                                   0xFFF97316,
                                                   palette::kSuccess.argb(),
                                                   palette::kInfo.argb(),
                                                   palette::kSwatchPink.argb(),
                                                   palette::kSwatchAmber.argb(),
                                                   0xFFEF4444,
                                                   0xFFFB923C,
                                                   palette::kSwatchEmerald.argb(),
                                                   palette::kSwatchTeal.argb(),
                                                   palette::kSwatchSky.argb(),
                                                   palette::kSwatchIndigo.argb(),
                                                   0xFF8B5CF6,
                                                   0xFFA855F7,
                                                   palette::kPrintSlate.argb(),
                                                   0xFFD97706,
                                                   0xFF059669,
                                                   palette::kSwatchViolet.argb()};
inline constexpr uint32_t kDefaultColour = palette::kDustyPurple.argb();
inline constexpr std::string_view kDefaultIcon = "star";

// Typed text made fit for the name: control and bidirectional-override characters go, and the
// text is cut to 12 UTF-16 units without splitting a character.
std::string fitName(const std::string& typed);
// "7/12".
std::string counterText(const std::string& name);
// What the preview chip says: the trimmed name, or "Atividade" while it is empty.
std::string previewLabel(const std::string& name);

// The slug of a name (lower case, every character but a-z and 0-9 made "_", runs of "_" made
// one, one leading and one trailing "_" removed), cut to its first 15 characters.
std::string slugBase(const std::string& trimmedName);
// The key of a new activity: the slug, "_" and the last four digits of the epoch milliseconds.
// A "_" the cut leaves at the end is dropped first, and a key already in `taken` takes the next
// free suffix, so a new activity never overwrites a stored one.
std::string newActivityKey(const std::string& trimmedName, int64_t nowMs,
                           const std::set<std::string>& taken = {});

// The selector's grid: columns and the width of a tile for its height.
struct SelectorGrid {
  int columns;
  double aspect;  // width / height
};
inline constexpr SelectorGrid kSheetGrid{2, 2.4};
inline constexpr SelectorGrid kDialogGrid{3, 1.45};

}  // namespace pexaro::activity_form
