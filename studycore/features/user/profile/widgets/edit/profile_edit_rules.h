#pragma once
// The profile editor's numbers and texts, kept apart from GTK: the picker grids, the preview's
// height and its collapsing header, the accent palette, the visibility locks, the title chips and
// the count buttons.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/user/age_service.h"

namespace pexaro {

class ProfileEditController;

namespace profile_edit {

// ---- Layout ----------------------------------------------------------------------------------
inline constexpr double kWideFrom = 700, kTwoColumnVisibilityFrom = 520;
inline constexpr double kHeaderCollapsed = 66;

struct CoverGrid {
  int columns = 2;
  double thumbWidth = 0, thumbHeight = 0;
};
CoverGrid coverGrid(double width);

struct FrameGrid {
  int columns = 2;
  double cellWidth = 0, ringSize = 0;
};
FrameGrid frameGrid(double width);

// 270, or 304 with the bio line; 32 more once the chips need a second line.
double previewHeight(const ProfileEditController& c, bool bioLine);
int previewChipCount(const ProfileEditController& c);

// The collapsing header at a scroll of `shrink`: its height (never below the collapsed bar's) and
// the preview's and the bar's opacities (a layer at 0 is not built).
struct HeaderLayers {
  double t = 0, expanded = 1, compact = 0, extent = kHeaderCollapsed;
};
// The narrow layout's pinned tab strip under the header.
inline constexpr double kTabsHeader = 56;
HeaderLayers headerLayers(double shrink, double maxExtent);

// ---- Texts -----------------------------------------------------------------------------------

struct AccentEntry {
  const char* key;
  const char* name;
};
const std::vector<AccentEntry>& accentPalette();
// The upper-cased accent, "#8B45A3" for none.
std::string currentAccentKey(const std::optional<std::string>& accent);
// "Roxo" for a key outside the palette.
std::string accentName(const std::string& key);
// What a swatch tap stores: none for "#8B45A3".
std::optional<std::string> accentToStore(const std::string& key);

// The lock note of a visibility row, none when the row is free.
struct GuardianState {
  bool profileDetailsAllowed = true;
  bool supervised = false;
};
// The note is the guardian status's own (`guardianLockNote`).
std::optional<std::string> visibilityLock(const std::string& key, AgeBracket age,
                                          const GuardianState& guardian);

struct VisibilityRow {
  const char* section;
  const char* label;
  const char* key;
};
const std::vector<VisibilityRow>& visibilityRows();

// "2 de 3 lugares", or the empty-choice sentence.
std::string showcaseCaption(int resolved, int64_t slots);
// "Adicionar resultado", "1 resultado · adicionar", "2 resultados · adicionar".
std::string resultsLabel(int count);
// "Criar objetivo", "2 de 3 objetivos · criar"; enabled below 3.
std::string goalsLabel(int count);

// The preview's and the compact bar's name: the trimmed field, else "@" + username.
std::string displayName(const std::string& field, const std::string& username);
std::string trim(const std::string& text);

}  // namespace profile_edit
}  // namespace pexaro
