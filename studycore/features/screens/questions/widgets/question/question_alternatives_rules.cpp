/*
 * Turns stored alternatives into the choices the view draws: order, letter, grid or rows, feedback
 * and colours. The grid test rests on imageOnlyUrl(), and the colours follow from the feedback
 * worked out before them. Nothing is kept between calls except one compiled pattern.
 */
#include "features/screens/questions/widgets/question/question_alternatives_rules.h"

#include <algorithm>

#include <glib.h>

#include "core/theme/palette.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

// A text that is one Markdown image, its URL optionally in angle brackets.
GRegex* qarOnlyImagePattern() {
  // Compiled on first use and kept for the life of the process. Group 1 is the URL, which ends at
  // whitespace, a closing bracket or an angle bracket; an image with a title after its URL does
  // not match.
  static GRegex* re = g_regex_new(R"(^\s*!\[[^\]]*\]\(\s*<?([^)\s>]+)>?\s*\)\s*$)",
                                  G_REGEX_OPTIMIZE, GRegexMatchFlags(0), nullptr);
  return re;
}

}  // namespace

char alternativeLetter(int64_t orderIndex) {
  int64_t i = orderIndex % 8;
  // The remainder keeps the sign of orderIndex: -1 gives -1, then 7, the letter H. An index of 8
  // gives 0 and starts again at A.
  if (i < 0) i += 8;
  return static_cast<char>('A' + i);
}

std::vector<AlternativeModel> sortedAlternatives(
    const std::vector<AlternativeModel>& alternatives) {
  std::vector<AlternativeModel> out = alternatives;
  std::stable_sort(out.begin(), out.end(),
                   [](const AlternativeModel& a, const AlternativeModel& b) {
                     return a.order_index < b.order_index;
                   });
  return out;
}

std::optional<std::string> imageOnlyUrl(const AlternativeModel& alternative) {
  std::string t = trimUnicode(alternative.text.value_or(""));
  // Text that is blank after trimming counts as none, so the stored image, if there is one,
  // decides.
  if (t.empty()) return alternative.image_url;
  // Text next to a stored image is more than one picture, even if that text is itself a Markdown
  // image.
  if (alternative.image_url) return std::nullopt;
  GMatchInfo* info = nullptr;
  std::optional<std::string> url;
  if (qarOnlyImagePattern() != nullptr &&
      g_regex_match(qarOnlyImagePattern(), t.c_str(), GRegexMatchFlags(0), &info)) {
    gchar* g = g_match_info_fetch(info, 1);
    if (g != nullptr) url = std::string(g);
    g_free(g);
  }
  // g_regex_match() sets `info` even when nothing matches, so it is freed on both paths; null is
  // accepted.
  g_match_info_free(info);
  return url;
}

bool usesImageGrid(const std::vector<AlternativeModel>& alternatives) {
  // all_of is true for an empty list, so the size test also keeps that case out of the grid.
  return alternatives.size() >= 2 &&
         std::all_of(alternatives.begin(), alternatives.end(),
                     [](const AlternativeModel& a) { return imageOnlyUrl(a).has_value(); });
}

AlternativeFeedback alternativeFeedback(const std::string& id,
                                        const std::optional<std::string>& selectedId,
                                        const std::optional<std::string>& correctId,
                                        bool confirmed) {
  if (!confirmed) return AlternativeFeedback::none;
  // Tested before the selection, so a right choice is not marked wrong. With b correct and a
  // selected, b is correct, a is wrong and c gets none.
  if (correctId && *correctId == id) return AlternativeFeedback::correct;
  if (selectedId && *selectedId == id) return AlternativeFeedback::wrong;
  return AlternativeFeedback::none;
}

AlternativePalette alternativePalette(bool dark) {
  if (dark) {
    return {palette::kSecondaryText, palette::kTertiaryText, palette::kRaisedSurface,
            palette::kOutline, palette::kSurface};
  }
  return {palette::kLightSecondaryText, palette::kLightTertiaryText, palette::kLightSurface,
          palette::kLightBorder, palette::kWhite};
}

AlternativeColors alternativeColors(bool dark, AlternativeFeedback feedback, bool selected) {
  auto tinted = [](Color key, double fill, double shadow) {
    return AlternativeColors{key.withOpacity(fill), key, 1.5, key, key.withOpacity(shadow)};
  };
  switch (feedback) {
    case AlternativeFeedback::wrong:
      return tinted(kAltRed, 0.10, 0.20);
    case AlternativeFeedback::correct:
      return tinted(kAltGreen, 0.10, 0.20);
    case AlternativeFeedback::none:
      break;
  }
  // Reached without feedback alone, as the other cases have returned; the accent is gold while the
  // border stays purple.
  if (selected) {
    return {kAltPurple.withOpacity(0.12), kAltPurple, 1.5, kAltGold, kAltPurple.withOpacity(0.25)};
  }
  AlternativePalette p = alternativePalette(dark);
  return {p.surface, p.border, 1, p.secondaryText, std::nullopt};
}

int alternativeGridColumns(double width) {
  return width >= 560 ? 3 : 2;
}

double alternativeGridCellWidth(double width, int columns) {
  if (columns < 1) columns = 1;
  // There is one gap fewer than columns: 600 wide in 3 columns gives (600 - 20) / 3, about 193.3.
  // A width of 5 in 2 columns would give -2.5 and is held at 0.
  return std::max(0.0, (width - (columns - 1) * 10.0) / columns);
}

}  // namespace pexaro
