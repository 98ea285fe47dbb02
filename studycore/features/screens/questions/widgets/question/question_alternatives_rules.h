#pragma once
// What the alternatives decide before anything is drawn: their order and letters, which of them
// are only an image, the feedback and colours after confirmation, and the image grid. No GTK.

#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

// The letter of the stored order (A to H, repeating), not of the place in the list.
char alternativeLetter(int64_t orderIndex);

// A copy sorted by order_index, ascending (equal indexes keep their order).
std::vector<AlternativeModel> sortedAlternatives(const std::vector<AlternativeModel>& alternatives);

// The URL of an alternative that is nothing but an image (its image_url without text, or text
// that is a single Markdown image); none otherwise.
std::optional<std::string> imageOnlyUrl(const AlternativeModel& alternative);

// At least two alternatives, each of them only an image.
bool usesImageGrid(const std::vector<AlternativeModel>& alternatives);

enum class AlternativeFeedback { none, correct, wrong };

AlternativeFeedback alternativeFeedback(const std::string& id,
                                        const std::optional<std::string>& selectedId,
                                        const std::optional<std::string>& correctId,
                                        bool confirmed);

struct AlternativeColors {
  Color background, border;
  double borderWidth = 1;
  Color accent;
  std::optional<Color> shadow;
  bool operator==(const AlternativeColors&) const = default;
};

AlternativeColors alternativeColors(bool dark, AlternativeFeedback feedback, bool selected);

// The image grid: 3 columns from 560 wide, else 2; cells 10 apart.
int alternativeGridColumns(double width);
double alternativeGridCellWidth(double width, int columns);

inline constexpr Color kAltPurple{palette::kBrandPurple};
inline constexpr Color kAltGold{palette::kAccentGold};
inline constexpr Color kAltGreen{palette::kSuccess};
inline constexpr Color kAltRed{palette::kErrorRed};
inline constexpr Color kAltOrange{palette::kWarning};

// The alternatives' theme colours (dark / light).
struct AlternativePalette {
  Color secondaryText, tertiaryText, surface, border, card;
};
AlternativePalette alternativePalette(bool dark);

}  // namespace pexaro
