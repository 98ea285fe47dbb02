/*
 * Computes the profile editor's sizes, opacities, labels and locks from plain values. The
 * functions keep no state between calls; the palette and the visibility rows are constant tables
 * built on first use and returned by reference. The accent functions form a round trip, from
 * stored value to palette key and back, and the row keys are what visibilityLock is asked about.
 */
#include "features/user/profile/widgets/edit/profile_edit_rules.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "core/user/guardian/guardian_status_service.h"
#include "core/user/league_skin.h"
#include "features/user/profile/controllers/profile_edit_controller.h"

namespace pexaro::profile_edit {

// Each column takes 160 px including its 10 px gap, and the last gap is added back to the width.
// At 500 px, 510 / 160 gives 3 columns, thumbs of (500 - 20) / 3 = 160 and a height of 80. At
// width 0 there are still 2 columns, 0 wide and 64 high.
CoverGrid coverGrid(double width) {
  CoverGrid g;
  g.columns = std::clamp(static_cast<int>(std::floor((width + 10) / 160)), 2, 4);
  g.thumbWidth = std::max(0.0, std::floor((width - (g.columns - 1) * 10) / g.columns));
  g.thumbHeight = std::clamp(g.thumbWidth / 2, 64.0, 110.0);
  return g;
}

// Same scheme with 106 px per column, but the cell width stays fractional. At 330 px there are 3
// columns of 103.3 and a ring of 75.3.
FrameGrid frameGrid(double width) {
  FrameGrid g;
  g.columns = std::clamp(static_cast<int>(std::floor((width + 10) / 106)), 2, 5);
  g.cellWidth = std::max(0.0, (width - (g.columns - 1) * 10) / g.columns);
  g.ringSize = std::clamp(g.cellWidth - 28, 56.0, 84.0);
  return g;
}

int previewChipCount(const ProfileEditController& c) {
  const LeagueSkin& skin = LeagueSkin::of(leagueTierForLevel(c.level));
  // One chip is always there; the title adds one if it has a label, and so does each featured
  // olympiad.
  return 1 + (c.titleLabel(skin.title) ? 1 : 0) + static_cast<int>(c.featuredOlympiads.size());
}

double previewHeight(const ProfileEditController& c, bool bioLine) {
  const double base = bioLine ? 304 : 270;
  return previewChipCount(c) > 2 ? base + 32 : base;
}

HeaderLayers headerLayers(double shrink, double maxExtent) {
  HeaderLayers l;
  // The lower bound of 1 avoids dividing by zero when the header has no room to collapse.
  l.t = std::clamp(shrink / std::max(maxExtent - kHeaderCollapsed, 1.0), 0.0, 1.0);
  // The preview is gone at about t = 0.53, while the bar fades in from 0.45 to 0.85, so they
  // overlap briefly. With a maxExtent of 304 and a scroll of 119, t is 0.5, expanded 0.05, compact
  // 0.125 and extent 185.
  l.expanded = std::clamp(1 - 1.9 * l.t, 0.0, 1.0);
  l.compact = std::clamp((l.t - 0.45) / 0.4, 0.0, 1.0);
  // A negative scroll counts as 0, so overscroll doesn't stretch the header.
  l.extent = std::max(kHeaderCollapsed, maxExtent - std::max(0.0, shrink));
  return l;
}

const std::vector<AccentEntry>& accentPalette() {
  // Keys must stay upper case, as accentName compares them exactly with what currentAccentKey
  // returns.
  static const std::vector<AccentEntry> list = {
      {"#8B45A3", "Roxo"},    {"#D66BFF", "Lilás"},   {"#F06292", "Rosa"},  {"#EF5350", "Vermelho"},
      {"#FF6B35", "Laranja"}, {"#ECC855", "Dourado"}, {"#4DD0A1", "Menta"}, {"#26C6DA", "Turquesa"},
      {"#1E88E5", "Azul"},    {"#7C83FF", "Índigo"},
  };
  return list;
}

std::string currentAccentKey(const std::optional<std::string>& accent) {
  if (!accent || accent->empty()) return "#8B45A3";
  std::string up = *accent;
  // ASCII conversion, independent of the locale: "#d66bff" becomes "#D66BFF".
  for (char& ch : up) ch = static_cast<char>(g_ascii_toupper(ch));
  return up;
}

std::string accentName(const std::string& key) {
  for (const auto& a : accentPalette())
    if (key == a.key) return a.name;
  return "Roxo";
}

std::optional<std::string> accentToStore(const std::string& key) {
  if (key == "#8B45A3") return std::nullopt;
  return key;
}

std::optional<std::string> visibilityLock(const std::string& key, AgeBracket age,
                                          const GuardianState& g) {
  // The bio depends on age alone; guardian settings are not consulted.
  if (key == "bio") {
    if (age == AgeBracket::age16to17 || age == AgeBracket::adult) return std::nullopt;
    return "Sua bio é só para você e não aparece no seu perfil público.";
  }
  if (key == "state") {
    // Age comes first, so an under-14 gets this note even when the guardian allows profile
    // details.
    if (age == AgeBracket::under14) return "Seu estado não aparece no seu perfil público.";
    if (!g.profileDetailsAllowed) return guardianLockNote(g.supervised);
    return std::nullopt;
  }
  if (key == "heatmap" && !g.profileDetailsAllowed) return guardianLockNote(g.supervised);
  return std::nullopt;
}

const std::vector<VisibilityRow>& visibilityRows() {
  static const std::vector<VisibilityRow> rows = {
      {"Quem você é", "Bio", "bio"},
      {"Quem você é", "Estado", "state"},
      {"Quem você é", "Ofensiva", "streak"},
      {"Vitrine", "Emblemas e conquistas", "achievements"},
      {"Vitrine", "Recordes e Modo Foco", "records"},
      {"Vitrine", "Medalhas", "medals"},
      {"Vitrine", "Objetivos", "goals"},
      {"Estudo", "Números de estudo", "stats"},
      {"Estudo", "Análise por olimpíada", "performance"},
      {"Estudo", "Mapa de atividade", "heatmap"},
  };
  return rows;
}

std::string showcaseCaption(int resolved, int64_t slots) {
  if (resolved <= 0) return "Sem escolha, a vitrine mostra os seus mais raros.";
  return std::to_string(resolved) + " de " + std::to_string(slots) + " lugares";
}

std::string resultsLabel(int count) {
  if (count <= 0) return "Adicionar resultado";
  return std::to_string(count) + (count == 1 ? " resultado" : " resultados") + " · adicionar";
}

std::string goalsLabel(int count) {
  if (count <= 0) return "Criar objetivo";
  return std::to_string(count) + " de 3 objetivos · criar";
}

std::string trim(const std::string& text) {
  // g_strstrip edits in place, so it works on a copy, which must be read before it is freed.
  gchar* copy = g_strdup(text.c_str());
  g_strstrip(copy);
  std::string out = copy;
  g_free(copy);
  return out;
}

std::string displayName(const std::string& field, const std::string& username) {
  // A field holding nothing but spaces counts as empty.
  const std::string t = trim(field);
  return t.empty() ? "@" + username : t;
}

}  // namespace pexaro::profile_edit
