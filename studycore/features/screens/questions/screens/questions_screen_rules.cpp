/*
 * Decides, without touching any widget, where a bank location leads, what the location, title and
 * empty state say, and when the list pages, hides its search bar or moves to another card. The
 * functions keep no state: callers pass the current values in and store what comes back.
 * bankRouteFor() reads a location and bankLocation() writes one. Blank searches are trimmed first,
 * so a search of spaces counts as none in the location and in the empty state alike.
 */
#include "features/screens/questions/screens/questions_screen_rules.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "core/router/route_state.h"
#include "core/theme/palette.h"

namespace pexaro {

namespace {

bool bankHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string bankTrimmed(const std::string& s) {
  const auto* ws = " \t\r\n\f\v";
  // A text of blanks only ends here, so the search from the end below is sure to find a character.
  auto b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string_view toString(BankTab tab) {
  return tab == BankTab::enem ? "BankTab.enem" : "BankTab.olimpiadas";
}

std::vector<BankTab> visibleBankTabs(bool showOlympiads, bool showEnem) {
  std::vector<BankTab> tabs;
  if (showOlympiads) tabs.push_back(BankTab::olimpiadas);
  if (showEnem) tabs.push_back(BankTab::enem);
  // With both banks switched off the olympiads still show, so callers may take the first tab
  // without testing for an empty list.
  if (tabs.empty()) tabs.push_back(BankTab::olimpiadas);
  return tabs;
}

int bankTabIndex(BankTab tab, const std::vector<BankTab>& tabs) {
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i] == tab) return static_cast<int>(i);
  return 0;
}

std::optional<int64_t> parseEnemId(std::string_view segment) {
  if (segment.empty()) return std::nullopt;
  std::string_view digits = segment.front() == '-' ? segment.substr(1) : segment;
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  int64_t value = 0;
  // from_chars() takes a leading minus, so "-5" gives -5. Thirty digits pass the loop above and
  // fail here, as out of range.
  auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), value);
  if (ec != std::errc() || end != segment.data() + segment.size()) return std::nullopt;
  return value;
}

bool isQuestionUuid(std::string_view id) {
  // 32 hex digits and four dashes; with the length settled, the loop can test each position by its
  // index alone.
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? id[i] != '-' : !bankHexDigit(id[i])) return false;
  }
  return true;
}

BankRouteChoice bankRouteFor(const std::string& location) {
  BankRouteChoice c;
  const LocationUri uri = LocationUri::parse(location);
  const auto& seg = uri.segments;
  // A location without segments opens the olympiad tab with default parameters.
  if (seg.empty()) return c;
  if (seg[0] == "enem") {
    c.tab = BankTab::enem;
    if (seg.size() >= 2) {
      if (auto id = parseEnemId(seg[1])) {
        c.page = BankRouteChoice::Page::enemDetail;
        c.enemId = *id;
      }
      // Anything else after "/enem/" opens the ENEM tab with nothing set.
      return c;
    }
    c.params = QuestionsRouteParams::fromUri(location);
    return c;
  }
  // The first segment is not looked at again: a second segment of any text becomes the olympiad
  // id, and isQuestionUuid() is the separate test for its form.
  if (seg.size() >= 2) {
    c.page = BankRouteChoice::Page::olympiadDetail;
    c.olympiadId = seg[1];
    return c;
  }
  c.params = QuestionsRouteParams::fromUri(location);
  return c;
}

std::string queryComponent(std::string_view text) {
  std::string s(text);
  gchar* escaped = g_uri_escape_string(s.c_str(), nullptr, FALSE);
  std::string out;
  for (const char* p = escaped; *p; ++p) {
    // A typed "+" has already become "%2B", so a "+" in the result stands only for a space. A
    // typed "%20" has become "%2520" and does not match. The tests run left to right and stop at
    // the terminator, so nothing is read past the end.
    if (p[0] == '%' && p[1] == '2' && p[2] == '0') {
      out += '+';
      p += 2;
    } else {
      out += *p;
    }
  }
  g_free(escaped);
  return out;
}

std::string bankLocation(BankTab tab, const QuestionsRouteParams& olympiadParams,
                         const std::string& enemSearch) {
  if (tab == BankTab::enem) {
    const std::string s = bankTrimmed(enemSearch);
    return s.empty() ? "/enem" : "/enem?search=" + queryComponent(s);
  }
  QuestionsRouteParams p = olympiadParams;
  p.attach = false;  // never written: nothing is synced in attach mode
  return p.toQueryString();
}

std::string bankTitle(bool isLarge, bool attachMode, int selected, int limit) {
  // Attach mode without a pick keeps the ordinary title.
  if (attachMode && selected > 0) return fmt::format("Anexar {} de {}", selected, limit);
  return isLarge ? "Banco de Questões" : "Questões";
}

bool bankShouldLoadMore(double offset, double maxExtent) {
  // With an extent of 1000 the mark is 800. A list that fits has extent 0, where 0 >= 0 would hold
  // at rest; the first test rules that out.
  return maxExtent > 0 && offset >= 0.8 * maxExtent;
}

bool searchBarHiddenAfter(bool hidden, double offset, double lastOffset) {
  if (offset <= 0) return false;
  const double delta = offset - lastOffset;
  // Steps under 12 px keep the flag: from 100 to 108 nothing changes, to 112 the bar hides, back
  // to 88 it shows.
  if (delta == 0 || std::abs(delta) < 12) return hidden;
  if (delta >= 12) return true;
  return false;
}

std::optional<int> nextCardTarget(int index, const std::vector<bool>& confirmed) {
  const int n = static_cast<int>(confirmed.size());
  // The last card and an index outside the list have no target.
  if (index < 0 || index >= n - 1) return std::nullopt;
  for (int i = index + 1; i < n; ++i)
    if (!confirmed[static_cast<size_t>(i)]) return i;
  // All later questions are confirmed. For {no, yes, no} index 0 leads to 2; for {no, yes, yes} it
  // leads to 1.
  return index + 1;
}

std::string bankEmptyMessage(bool hasFilters, const std::string& search) {
  const std::string s = bankTrimmed(search);
  if (!s.empty())
    return hasFilters ? "Nada com \"" + s + "\" dentro desses filtros." : "Nada com \"" + s + "\".";
  return hasFilters ? "Nenhuma questão encontrada com esses filtros."
                    : "Nenhuma questão disponível no momento.";
}

bool bankEmptyHasHint(const std::string& search) {
  return !bankTrimmed(search).empty();
}

std::optional<std::string> bankEmptyClearLabel(bool hasFilters, const std::string& search) {
  const bool s = bankEmptyHasHint(search);
  if (s && hasFilters) return "Limpar busca e filtros";
  if (s) return "Limpar busca";
  if (hasFilters) return "Limpar filtros";
  return std::nullopt;
}

int bankInitialPage(int focusedIndex, int loadedCount) {
  // Never below 0, since std::clamp needs its lower bound not to exceed the upper one. With 5
  // loaded, a focus of -1 gives page 0 and a focus of 7 gives page 4.
  const int last = std::clamp(loadedCount - 1, 0, 999999);
  return std::clamp(focusedIndex, 0, last);
}

std::string olympiadDetailTitle(const std::optional<std::string>& shortName,
                                const std::optional<std::string>& name) {
  // An empty name counts as a missing one.
  if (shortName && !shortName->empty()) return *shortName;
  if (name && !name->empty()) return *name;
  return "Olimpíada";
}

std::string attachBarText(int selected, int limit) {
  if (selected <= 0) return "Marque \"Anexar esta questão\"";
  // Gives "1 de 3 selecionada" and "2 de 3 selecionadas".
  return fmt::format("{} de {} selecionada{}", selected, limit, selected >= 2 ? "s" : "");
}

bool bankCelebrationPlays(std::size_t previousCount, std::size_t newCount, bool justHit,
                          bool reducedMotion) {
  return newCount > previousCount && justHit && !reducedMotion;
}

ConfettiConfig bankCelebrationConfetti() {
  ConfettiConfig c;
  c.frequency = 0.16;
  c.particles = 14;
  c.minForce = 8;
  c.maxForce = 18;
  c.gravity = 0.28;
  c.drag = 0.05;
  c.colours = {palette::kAccentGold, palette::kLightPurple, palette::kSuccess, palette::kTierMaster,
               palette::kStreakOrange};
  // A quarter turn on a canvas whose y axis grows downward.
  c.direction = M_PI / 2;
  c.emissionMs = 700;
  return c;
}

}  // namespace pexaro
