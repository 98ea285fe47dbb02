/*
 * Holds the stateless rules behind the choice steps: searching and grouping states, labelling,
 * filtering and giving icons to olympiads, and picking notes and colours for an answer. Searches
 * expect a query already passed through searchQuery, because the filters lower-case only the text
 * they look in. Olympiad areas have two forms: areaKey is for matching by keyword, while areaLabel
 * is what is displayed and what the area filter compares.
 */
#include "features/user/onboarding/models/choice_rules.h"

#include <glib.h>

#include <algorithm>
#include <set>

#include "core/theme/app_theme.h"
#include "core/utils/unicode_trim.h"

namespace pexaro::choices {

// Text that is not valid UTF-8 gives an empty result, so it matches no non-empty query. Accents
// are kept; areaKey is where they are folded.
std::string lower(const std::string& text) {
  std::string safe = text;
  if (!g_utf8_validate(safe.data(), static_cast<gssize>(safe.size()), nullptr))
    return std::string();
  gchar* down = g_utf8_strdown(safe.data(), static_cast<gssize>(safe.size()));
  std::string out(down);
  g_free(down);
  return out;
}

std::string searchQuery(const std::string& text) {
  return trimUnicode(lower(text));
}

// Matches by substring, so a longer name such as "Região Sul" still lands in "Sul". An
// unrecognised region keeps its own trimmed name, and a missing or blank one becomes "Outros".
std::string regionOf(const BrazilianState& state) {
  std::string raw = state.regiaoNome ? trimUnicode(*state.regiaoNome) : std::string();
  std::string r = lower(raw);
  if (r.find("nordeste") != std::string::npos) return "Nordeste";
  if (r.find("norte") != std::string::npos) return "Norte";
  if (r.find("centro") != std::string::npos) return "Centro-Oeste";
  if (r.find("sudeste") != std::string::npos) return "Sudeste";
  if (r.find("sul") != std::string::npos) return "Sul";
  return raw.empty() ? "Outros" : raw;
}

// The region counts too: the query "sul" keeps every state whose region is "Sul", whatever its own
// name.
bool statePasses(const BrazilianState& s, const std::string& query) {
  if (query.empty()) return true;
  auto has = [&](const std::string& t) { return lower(t).find(query) != std::string::npos; };
  return has(s.nome) || has(s.sigla) || has(regionOf(s));
}

std::vector<RegionGroup> groupStates(const std::vector<BrazilianState>& states,
                                     const std::string& query) {
  std::vector<RegionGroup> groups;
  for (const auto& s : states) {
    if (!statePasses(s, query)) continue;
    std::string region = regionOf(s);
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const RegionGroup& g) { return g.region == region; });
    if (it == groups.end()) {
      groups.push_back({region, {}});
      // push_back may move the vector's storage, so the iterator is taken again before use.
      it = groups.end() - 1;
    }
    it->states.push_back(s);
  }
  static const std::vector<std::string> order{"Norte", "Nordeste", "Centro-Oeste", "Sudeste",
                                              "Sul"};
  auto rank = [](const std::string& r) {
    auto it = std::find(order.begin(), order.end(), r);
    // A region outside the fixed five ranks 99, behind all of them.
    return it == order.end() ? 99 : static_cast<int>(it - order.begin());
  };
  // Stability matters for the regions tied at 99: they stay in the order in which they first
  // appeared. States inside a group keep the input order as well.
  std::stable_sort(groups.begin(), groups.end(), [&](const RegionGroup& a, const RegionGroup& b) {
    return rank(a.region) < rank(b.region);
  });
  return groups;
}

// Lower-cased, accent-folded and trimmed, so "Matemática " becomes "matematica". The keywords in
// olympiadIcon and the "olimpiada" test in areaLabel are written in this form and must stay
// without accents.
std::string areaKey(const Olympiad& o) {
  std::string s = lower(o.area.value_or(""));
  static const std::vector<std::pair<std::string, std::string>> folds{
      {"á", "a"}, {"à", "a"}, {"â", "a"}, {"ã", "a"}, {"é", "e"}, {"ê", "e"},
      {"í", "i"}, {"ó", "o"}, {"ô", "o"}, {"õ", "o"}, {"ú", "u"}, {"ç", "c"}};
  // The accented letters take two bytes and their replacement one, so the search resumes after the
  // replacement's length, not the original's.
  for (const auto& [from, to] : folds)
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
      s.replace(p, from.size(), to);
  return trimUnicode(s);
}

std::string areaLabel(const Olympiad& o) {
  std::string area = trimUnicode(o.area.value_or(""));
  // A missing or blank area, or one that says just "Olimpíada", names no subject and is shown as
  // "Geral".
  if (area.empty() || areaKey(o) == "olimpiada") return "Geral";
  const gchar* next = g_utf8_next_char(area.c_str());
  // Length in bytes of the first character, which is 2 for "á"; upper-casing a single byte would
  // split it.
  size_t firstLen = static_cast<size_t>(next - area.c_str());
  gchar* up = g_utf8_strup(area.c_str(), static_cast<gssize>(firstLen));
  std::string out = std::string(up) + area.substr(firstLen);
  g_free(up);
  return out;
}

Color areaColor(const Olympiad& o) {
  return AppTheme::olympiadAccent(o.shortName);
}

char32_t olympiadIcon(const Olympiad& o) {
  constexpr char32_t kMath = 0xE472;        // pi
  constexpr char32_t kComputing = 0xE0A9;   // cpu
  constexpr char32_t kAstronomy = 0xE5C5;   // telescope
  constexpr char32_t kHumanities = 0xE23A;  // landmark
  constexpr char32_t kSciences = 0xE0D5;    // flask-conical
  constexpr char32_t kLanguages = 0xE0FE;   // languages
  constexpr char32_t kArts = 0xE1DD;        // palette
  constexpr char32_t kEconomics = 0xE2A5;   // chart-line
  constexpr char32_t kGeography = 0xE0E8;   // globe
  constexpr char32_t kTrophy = 0xE373;
  // Known slugs are decided first, so for them the area text has no influence.
  std::string slug = lower(o.slug);
  if (slug == "obi") return kComputing;
  if (slug == "obmep" || slug == "mandacaru") return kMath;
  if (slug == "oba") return kAstronomy;
  if (slug == "onhb") return kHumanities;
  std::string k = areaKey(o);
  auto has = [&](const char* w) { return k.find(w) != std::string::npos; };
  // The order of these tests settles areas that hold several keywords. "Ciências Humanas" contains
  // both "humana" and "ciencia" and must meet this line first; "Astrofísica" likewise reaches
  // "astro" before "fisic".
  if (has("humana") || has("historia")) return kHumanities;
  if (has("matemat")) return kMath;
  if (has("astro")) return kAstronomy;
  if (has("informat") || has("robot")) return kComputing;
  if (has("ciencia") || has("quimic") || has("fisic")) return kSciences;
  if (has("lingu") || has("portugu") || has("ingles")) return kLanguages;
  if (has("arte")) return kArts;
  if (has("econom") || has("financ")) return kEconomics;
  if (has("geogra")) return kGeography;
  return kTrophy;
}

// Filter choices for filterOlympics, which compares against these same labels. The set removes
// duplicates and sorts by bytes, so a label starting with "Á" comes after one starting with "Z".
std::vector<std::string> areaLabels(const std::vector<Olympiad>& olympics) {
  std::set<std::string> labels;
  for (const auto& o : olympics) labels.insert(areaLabel(o));
  return {labels.begin(), labels.end()};
}

std::vector<Olympiad> filterOlympics(const std::vector<Olympiad>& olympics,
                                     const std::optional<std::string>& area,
                                     const std::string& query) {
  std::vector<Olympiad> out;
  for (const auto& o : olympics) {
    // Compares the label, not the raw area, so choosing "Geral" also finds olympiads without an
    // area.
    if (area && areaLabel(o) != *area) continue;
    if (!query.empty()) {
      auto has = [&](const std::string& t) { return lower(t).find(query) != std::string::npos; };
      // One matching field is enough. An area chosen at the same time must match as well.
      if (!has(o.name) && !has(o.shortName) && !has(o.area.value_or(""))) continue;
    }
    out.push_back(o);
  }
  return out;
}

// The limit is mentioned only from 15 on: 1 gives "1 marcada", 14 gives "14 marcadas", 15 gives
// "15 de 20" with the default limit.
std::string counterText(size_t count, size_t limit) {
  if (count < 15) return std::to_string(count) + " marcada" + (count == 1 ? "" : "s");
  return std::to_string(count) + " de " + std::to_string(limit);
}

// An empty optional equals none of these texts, so no answer, "zero" and unknown values all take
// the last colour.
Color tierColour(const std::optional<std::string>& level) {
  if (level == "self") return palette::kBronze;
  if (level == "base") return palette::kSilver;
  if (level == "advanced") return palette::kAccentGold;
  return palette::kLightPurple;
}

// The keys are the values in OnboardingOptions::levels(); a value renamed there must be renamed
// here, or its note comes back empty.
std::string levelNote(const std::string& value) {
  if (value == "zero") return "Todo mundo começa da largada. O app vai do básico com você.";
  if (value == "self") return "Boa base. As questões começam no nível certo para você.";
  if (value == "base")
    return "Quem já competiu conhece o caminho. O foco vai nos pontos que ainda dá para subir.";
  if (value == "advanced") return "Medalhista! Então pode esperar questão pesada.";
  return {};
}

// Keyed by the values in OnboardingOptions::plans(), with an empty note for anything else.
std::string planNote(const std::string& value) {
  if (value == "15-30") return "Uma lista curta de questões e uma revisão rápida.";
  if (value == "30-60") return "Teoria e prática no mesmo dia. Cabe na rotina de quase todo mundo.";
  if (value == "60+") return "Dá para encaixar simulado e revisão de erro.";
  if (value == "2+") return "Preparação de quem quer ir longe. Lembre de descansar.";
  return {};
}

// In the wizard, "60+" with the name "Ana Souza" ends in "Tudo pronto, Ana. É só concluir.";
// without a name the comma goes too. Outside it, the plan note is returned alone.
std::string dailyTimeNote(const std::string& plan, bool inOnboarding,
                          const std::optional<std::string>& name) {
  std::string note = planNote(plan);
  if (!inOnboarding) return note;
  std::string first = trimUnicode(name.value_or(""));
  if (auto sp = first.find(' '); sp != std::string::npos) first = first.substr(0, sp);
  note += " Tudo pronto";
  if (!first.empty()) note += ", " + first;
  note += ". É só concluir.";
  return note;
}

}  // namespace pexaro::choices
