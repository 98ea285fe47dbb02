/*
 * Turns the models of a profile page into ready-to-draw values: Portuguese texts, colours, column
 * counts and yes/no decisions on what is shown. The functions keep no state between calls; results
 * depend on the arguments, apart from the date-based ones that ask the model for local time, days
 * left or today. Predicates such as spotShown and focusTileShown are meant to be asked before the
 * matching tile builder, which assumes there is something to show. The editors work on GoalDraft
 * and MedalDraft, filled by fresh or of, changed in place and then turned into a map or compared
 * with the stored medal. The toggle functions change the caller's list directly.
 */
#include "features/user/profile/widgets/showcase/showcase_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/theme/palette.h"
#include "features/pages/study/br_state_search.h"

namespace pexaro::showcase {

namespace {
// Indexed from zero, so callers clamp the month to 1..12 and subtract one; the clamp keeps a bad
// month from reading outside the table.
constexpr const char* kMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                   "jul", "ago", "set", "out", "nov", "dez"};
constexpr Color kGoldC{palette::kAccentGold}, kSilverC{palette::kSilver},
    kBronzeC{palette::kBronze}, kWhiteC{palette::kWhite}, kGreenC{palette::kSuccess},
    kBrandC{palette::kBrandPurple};

// Strips only spaces, tabs and line ends. A text made of nothing else comes back empty, before the
// length b - a + 1 is computed.
std::string trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\n\r");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t\n\r");
  return s.substr(a, b - a + 1);
}

// Only 1 takes the singular; 0 takes the plural form.
std::string plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// `per` is the width one column should have at least, but the 3..6 limits win over it. With 700
// and 128, floor(5.47) gives 5 columns, cells of 140 and medallions of 76; with 920 the 7 is cut
// to 6, cells grow to 153.3 and the medallions to 92.
MedallionGrid gridOf(double width, double per) {
  MedallionGrid g;
  // The width is raised to 0 only for the column count, so a widget that has no size yet still
  // gets 3 columns and the division below never meets a zero.
  g.columns = std::clamp(static_cast<int>(std::floor(std::max(0.0, width) / per)), 3, 6);
  g.cell = width / g.columns;
  g.medallion = g.cell >= 150 ? 92 : 76;
  return g;
}
}  // namespace

// ---- Formats

std::string formatFocus(int64_t seconds) {
  // Both divisions round down: 11100 s is 3 h and 300 s left, so "3h05", while 3599 s stays
  // "59min" and anything under a minute reads "0min".
  const int64_t h = seconds / 3600, m = (seconds % 3600) / 60;
  if (h == 0) return std::to_string(m) + "min";
  // Whole hours lose the "00", and 20 hours or more lose their minutes, so 73800 s (20 h 30) reads
  // "20h".
  if (m == 0 || h >= 20) return std::to_string(h) + "h";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lldh%02lld", static_cast<long long>(h),
                static_cast<long long>(m));
  return buf;
}

std::string ordinal(int64_t n) {
  return std::to_string(n) + "º";
}

std::string dayText(const std::optional<DateTime>& date) {
  if (!date) return {};
  // Converted to local time first, so an instant near midnight gets the day the user's clock
  // showed.
  const CivilDateTime f = date->toLocal().fields();
  return std::to_string(f.day) + " de " + kMonths[std::clamp(f.month, 1, 12) - 1];
}

std::string monthText(const std::optional<DateTime>& date) {
  if (!date) return {};
  // Read without toLocal, unlike dayText and shortDate: shifting a midnight on the first of a
  // month by a time zone could name the neighbouring month.
  const CivilDateTime f = date->fields();
  return std::string(kMonths[std::clamp(f.month, 1, 12) - 1]) + " " + std::to_string(f.year);
}

std::string shortDate(const std::optional<DateTime>& date) {
  if (!date) return {};
  const CivilDateTime f = date->toLocal().fields();
  char buf[16];
  // In C++ the remainder keeps the sign of the year, so the second step brings it into 0..99: 2025
  // gives 25, and -1 gives 99.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", f.day, f.month, ((f.year % 100) + 100) % 100);
  return buf;
}

// ---- Records

std::vector<RecordItem> recordItems(const ShowcaseRecords* r, const ShowcaseFocus* f,
                                    const ShowcaseStats* s) {
  // The order of the blocks below is the order of the returned tiles. Each of the three sources
  // may be null, which just leaves out its tiles, and a record at zero is left out too.
  std::vector<RecordItem> out;
  const Color purple{palette::kBrandPurple};
  if (r && r->bestDayXp > 0)
    out.push_back({RecordKind::bestDay, kGoldC, olympicNumber(r->bestDayXp) + " XP", "Melhor dia",
                   dayText(r->bestDayXpDay)});
  if (r && r->bestWeekXp > 0)
    out.push_back({RecordKind::bestWeek, kGoldC, olympicNumber(r->bestWeekXp) + " XP",
                   "Melhor semana", "semana de " + dayText(r->bestWeekStart)});
  // The streak is optional on its own, so it is tested before it is read. A streak of one day gets
  // no tile, which also lets the text use the plural alone.
  if (r && r->longestStreak && *r->longestStreak >= 2)
    out.push_back({RecordKind::streak, palette::kStreakOrange,
                   std::to_string(*r->longestStreak) + " dias", "Maior ofensiva", std::nullopt});
  if (f && f->longestSessionSeconds > 0)
    out.push_back({RecordKind::longestSession, purple, formatFocus(f->longestSessionSeconds),
                   "Sessão mais longa", dayText(f->longestSessionAt)});
  if (f && f->bestDaySeconds > 0)
    out.push_back({RecordKind::focusDay, purple, formatFocus(f->bestDaySeconds), "Dia mais focado",
                   dayText(f->bestDay)});
  if (f && f->bestMonthSeconds > 0)
    out.push_back({RecordKind::focusMonth, purple, formatFocus(f->bestMonthSeconds),
                   "Mês mais focado", monthText(f->bestMonth)});
  if (r && r->bestDayQuestions > 0)
    out.push_back({RecordKind::questionsDay, palette::kInfo, olympicNumber(r->bestDayQuestions),
                   "Mais questões num dia", dayText(r->bestDayQuestionsDay)});
  // From one full hour on, so this total is written in hours and never in minutes.
  if (f && f->totalSeconds >= 3600)
    out.push_back({RecordKind::focusTotal, purple, formatFocus(f->totalSeconds), "De foco no total",
                   olympicNumber(f->totalSessions) + " sessões"});
  if (s && s->questions > 0) {
    std::optional<std::string> note;
    // The hit rate needs at least 20 answers. The cast to double comes before the division, as
    // whole numbers would give 0 for any share below 1: 17 right of 20 is 0.85, shown as "85% de
    // acerto".
    if (s->questions >= 20)
      note = std::to_string(static_cast<int64_t>(
                 std::round(static_cast<double>(s->correct) / s->questions * 100))) +
             "% de acerto";
    out.push_back({RecordKind::questions, kGreenC, olympicNumber(s->questions),
                   "Questões respondidas", note});
  }
  if (s && s->simulations > 0)
    out.push_back({RecordKind::simulations, palette::kWarning, olympicNumber(s->simulations),
                   "Simulados feitos", std::nullopt});
  return out;
}

int recordColumns(double width) {
  return width >= 640 ? 4 : width >= 420 ? 3 : 2;
}

// ---- Glory

bool spotShown(const std::optional<RankSpot>& spot) {
  // Either a current place or a best one is enough. rankTile relies on this: with neither it would
  // print place 0.
  return spot && (spot->pos || spot->best);
}

bool focusTileShown(const std::optional<ShowcaseFocus>& f) {
  // Last week's entry or a single ranked week keeps the tile visible in a week without a place;
  // focusTile then writes its idle sentence.
  return f && (f->weekPos || f->lastWeek || f->weeksRanked >= 1);
}

bool gloryHasContent(const std::optional<ShowcaseRank>& rank,
                     const std::optional<ShowcaseFocus>& focus) {
  if (rank && (spotShown(rank->national) || spotShown(rank->state))) return true;
  return focusTileShown(focus);
}

Color placeColour(int64_t place) {
  return place == 1 ? kGoldC : place == 2 ? kSilverC : place == 3 ? kBronzeC : kWhiteC;
}

RankTile rankTile(const RankSpot& spot, bool owner) {
  RankTile t;
  // The current place wins and the best one stands in when there is none. Number, colours, total
  // and note all follow from this choice.
  const int64_t shown = spot.pos ? *spot.pos : spot.best.value_or(0);
  t.main = ordinal(shown);
  t.number = placeColour(shown);
  // Unlike the number, which is white from fourth place on, the accent falls back to gold there.
  t.accent = shown == 2 ? kSilverC : shown == 3 ? kBronzeC : kGoldC;
  // The total must come from the same source as the place, or a current place would be set against
  // the field size of another day.
  const std::optional<int64_t> total = spot.pos ? spot.of : spot.bestOf;
  if (total) t.total = "de " + std::to_string(*total);
  if (!spot.pos) {
    // Lower numbers are better places. At 7th with a best of 3rd among 850 the note reads "Já foi
    // 3º de 850 em" and the date; equal places give the "até hoje" text; a best that is missing or
    // behind the current place gives no note.
    t.note = "Melhor posição, em " + shortDate(spot.bestAt);
  } else if (spot.best && *spot.best < *spot.pos) {
    std::string note = "Já foi " + ordinal(*spot.best);
    if (spot.bestOf) note += " de " + std::to_string(*spot.bestOf);
    t.note = note + " em " + shortDate(spot.bestAt);
  } else if (spot.best && *spot.best == *spot.pos) {
    t.note = owner ? "Sua melhor posição até hoje" : "Melhor posição até hoje";
  }
  return t;
}

std::string stateTileLabel(const RankSpot& spot) {
  // An empty code counts as missing, so the tile keeps a label.
  return spot.code && !spot.code->empty() ? *spot.code : "Estado";
}

FocusTile focusTile(const ShowcaseFocus& f, bool owner) {
  FocusTile t;
  if (f.weekPos) {
    t.place = ordinal(*f.weekPos);
    t.placeColour = placeColour(*f.weekPos);
    t.line = "esta semana";
    if (f.weekOf) t.line += " · de " + std::to_string(*f.weekOf);
  } else {
    // The place stays unset in this case and its colour keeps the white default, so the caller has
    // to test `place` before drawing it.
    t.line = owner ? "Uma sessão já te põe na corrida" : "Fora da corrida desta semana";
  }
  // Wins and podiums share one note: 1 and 3 give "1 vitória · 3 pódios". The outer test ensures
  // that parts[0] exists.
  if (f.wins > 0 || f.podiums > 0) {
    std::vector<std::string> parts;
    if (f.wins > 0) parts.push_back(plural(f.wins, "vitória", "vitórias"));
    if (f.podiums > 0) parts.push_back(plural(f.podiums, "pódio", "pódios"));
    t.notes.push_back(parts.size() == 2 ? parts[0] + " · " + parts[1] : parts[0]);
  }
  // Last week's entry can exist without a place, in which case the count of ranked weeks is used
  // instead. At most one of these two notes is added.
  if (f.lastWeek && f.lastWeek->pos) {
    std::string note = "Semana passada: " + ordinal(*f.lastWeek->pos);
    if (f.lastWeek->of) note += " de " + std::to_string(*f.lastWeek->of);
    t.notes.push_back(note);
  } else if (f.weeksRanked > 0) {
    t.notes.push_back(std::to_string(f.weeksRanked) + " semanas no ranking");
  }
  return t;
}

int gloryColumns(double width, int tiles) {
  // The count is held to 1..3, so zero tiles still give a usable column count.
  return width >= 520 ? std::clamp(tiles, 1, 3) : 1;
}

// ---- Shelf, board, picker

int shelfEmptySlots(const ShowcaseAchievements& b, bool owner) {
  // Empty places appear only for an owner who has pinned emblems; an automatic selection shows
  // none.
  if (!owner || !b.pinned) return 0;
  // Subtracted as signed numbers: 6 slots and 4 emblems leave 2, while more emblems than slots go
  // below zero and end at 0 instead of wrapping to a huge count.
  return static_cast<int>(
      std::clamp<int64_t>(b.slots - static_cast<int64_t>(b.showcase.size()), 0, 6));
}

bool shelfHighlighted(const ShowcaseAchievements& b) {
  // One emblem above tier level 3 is enough; an empty shelf gives false.
  return std::any_of(b.showcase.begin(), b.showcase.end(),
                     [](const Achievement& a) { return emblemTierInfo(a.tier).level > 3; });
}

bool shelfShown(const std::optional<ShowcaseAchievements>& b, bool owner) {
  // An owner sees the shelf even when it is empty, but a missing block hides it from everyone.
  return b && (owner || !b->showcase.empty());
}

bool achievementsBoardShown(const std::optional<ShowcaseAchievements>& b) {
  // Emblems still in progress are enough to show the board before the first unlock.
  return b && (b->unlocked > 0 || !b->near.empty());
}

MedallionGrid shelfGrid(double width) {
  return gridOf(width, 128);
}

MedallionGrid pickerGrid(double width) {
  MedallionGrid g = gridOf(width, 104);
  // Replaces the size gridOf chose, so the picker's medallions stay at 64 whatever the cell width.
  // Columns and cell are kept: 540 gives 5 columns of 108.
  g.medallion = 64;
  return g;
}

std::string shelfFooterCaption(bool pinned) {
  return pinned ? "Você escolhe o que fica na frente."
                : "Mostrando os seus mais raros. Fixe os que você quer mostrar.";
}

std::string shelfFooterButton(bool pinned) {
  return pinned ? "Trocar" : "Escolher";
}

double collectionFraction(int64_t unlocked, int64_t total) {
  // A total of 0 is divided as 1, and the clamp keeps the bar full, not beyond, when more are
  // unlocked than the total says.
  return std::clamp(static_cast<double>(unlocked) / static_cast<double>(total == 0 ? 1 : total),
                    0.0, 1.0);
}

int64_t tierCount(const ShowcaseAchievements& b, EmblemTier tier) {
  // The first entry for the tier decides, and a tier that is not listed counts as 0.
  for (const auto& [t, n] : b.byTier)
    if (t == tier) return n;
  return 0;
}

std::vector<std::string> initialEmblemPick(const std::vector<std::string>& ids, int64_t slots) {
  // A negative count becomes 0 before the cast to an unsigned type, where it would turn into a
  // huge number. The min below then keeps the range within the list when there are fewer ids than
  // slots.
  const auto n = static_cast<std::size_t>(std::max<int64_t>(0, slots));
  return {ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(std::min(n, ids.size()))};
}

void toggleEmblem(std::vector<std::string>& picked, const std::string& id, int64_t slots) {
  auto it = std::find(picked.begin(), picked.end(), id);
  if (it != picked.end()) {
    picked.erase(it);
    return;
  }
  // With a full list a new id is ignored without notice, while removal above still works. The
  // order of picking is kept, as additions go to the end.
  if (static_cast<int64_t>(picked.size()) < slots) picked.push_back(id);
}

std::vector<Achievement> ownedEmblems(std::vector<Achievement> all) {
  // Works on its own copy of the list. The sort is stable, so emblems with equal tier level and
  // rarity keep the order they came in.
  std::erase_if(all, [](const Achievement& a) { return !a.isUnlocked; });
  std::stable_sort(all.begin(), all.end(), [](const Achievement& a, const Achievement& b) {
    const int ra = emblemTierInfo(a.tier).level, rb = emblemTierInfo(b.tier).level;
    if (ra != rb) return ra > rb;
    return a.rarity < b.rarity;
  });
  return all;
}

// ---- Olympics board

Color resultColour(MedalResult r) {
  switch (r) {
    case MedalResult::ouro:
      return kGoldC;
    case MedalResult::prata:
      return kSilverC;
    case MedalResult::bronze:
      return kBronzeC;
    case MedalResult::mencao:
      return palette::kSage;
    case MedalResult::classificado:
      return Color(0xFF8C9BB5);  // One-off: steel of the idle state.
    case MedalResult::participacao:
      // Leaves the switch for the neutral colour below. Having no default label lets a compiler
      // warn when a new result is not handled here.
      break;
  }
  return palette::kTertiaryText;
}

bool olympicsHasContent(const ShowcaseOlympics& b, bool owner) {
  // True for the owner even with both lists missing or empty; the two section checks below then
  // decide what appears inside.
  if (owner) return true;
  return (b.medals && !b.medals->empty()) || (b.goals && !b.goals->empty());
}

bool goalsSectionShown(const ShowcaseOlympics& b, bool owner) {
  // A missing list and an empty one differ: missing hides the section from the owner as well,
  // empty hides it only from visitors. The medals follow the same rule.
  return b.goals && (owner || !b.goals->empty());
}

bool medalsSectionShown(const ShowcaseOlympics& b, bool owner) {
  return b.medals && (owner || !b.medals->empty());
}

bool offersNewGoal(const ShowcaseOlympics& b, bool owner) {
  // Without a goals list the answer is no, since the number of goals is unknown.
  return owner && b.goals && static_cast<int>(b.goals->size()) < kGoalLimit;
}

std::vector<std::pair<MedalResult, int>> medalSummary(const ShowcaseOlympics& b) {
  std::vector<std::pair<MedalResult, int>> out;
  if (!b.medals) return out;
  // Classifications and participations are not counted here, so a shelf holding only those gives
  // an empty summary.
  for (MedalResult r :
       {MedalResult::ouro, MedalResult::prata, MedalResult::bronze, MedalResult::mencao}) {
    const int n = static_cast<int>(std::count_if(
        b.medals->begin(), b.medals->end(), [r](const OlympicMedal& m) { return m.result == r; }));
    if (n > 0) out.emplace_back(r, n);
  }
  return out;
}

std::string medalSummaryText(MedalResult r, int count) {
  const bool one = count == 1;
  const char* word = "";
  switch (r) {
    case MedalResult::ouro:
      word = one ? "ouro" : "ouros";
      break;
    case MedalResult::prata:
      word = one ? "prata" : "pratas";
      break;
    case MedalResult::bronze:
      word = one ? "bronze" : "bronzes";
      break;
    // Every result without its own case reads as a mention, so pass only the four kinds
    // medalSummary returns.
    default:
      word = one ? "menção" : "menções";
      break;
  }
  return std::to_string(count) + " " + word;
}

GoalCardState goalCardState(const ProfileGoal& g) {
  GoalCardState s;
  if (g.isOlympiad)
    s.done =
        g.result && g.targetResult && medalResultRank(*g.result) >= goalTargetRank(*g.targetResult);
  else
    s.done = g.progress.value_or(0) >= g.targetValue.value_or(1);
  // Done wins over the goal's own colour. `expired` is taken over separately, so a card can be
  // both done and expired.
  s.colour = s.done ? kGreenC : g.color();
  s.expired = g.expired();
  s.bar = !g.isOlympiad && !s.done;
  // Filled only for an open olympiad goal with a next exam, so a countdown and a progress bar
  // never appear on the same card.
  if (g.isOlympiad && !s.done && g.nextExam) s.countdown = g.nextExam->daysLeft();
  return s;
}

std::pair<std::string, std::optional<std::string>> countdownText(int64_t days) {
  // Zero and below both read "HOJE", with no unit beside it.
  if (days <= 0) return {"HOJE", std::nullopt};
  return {std::to_string(days), std::string(days == 1 ? "dia" : "dias")};
}

// ---- Editors

Color targetColour(GoalTarget t) {
  switch (t) {
    case GoalTarget::ouro:
      return kGoldC;
    case GoalTarget::prata:
      return kSilverC;
    case GoalTarget::bronze:
      return kBronzeC;
    case GoalTarget::mencao:
      return palette::kSage;
    // The targets that are not a medal or a mention share the brand purple.
    default:
      return kBrandC;
  }
}

std::vector<GoalTarget> offeredTargets() {
  return {GoalTarget::ouro,   GoalTarget::prata,       GoalTarget::bronze,
          GoalTarget::mencao, GoalTarget::classificar, GoalTarget::participar};
}

std::vector<MedalResult> offeredResults() {
  return {MedalResult::ouro,   MedalResult::prata,        MedalResult::bronze,
          MedalResult::mencao, MedalResult::classificado, MedalResult::participacao};
}

const std::vector<int64_t>& metricValues(GoalMetric m) {
  // Rows are picked by the enum's numeric value, so they must stay in the order GoalMetric
  // declares, and a new metric needs a row. Each row needs two values or more because
  // metricDefault takes the second. Being static, the rows outlive the returned reference.
  static const std::vector<int64_t> kRows[] = {{50, 100, 200, 500},
                                               {5000, 20000, 50000, 100000},
                                               {300, 1000, 2500, 5000},
                                               {7, 30, 100, 365},
                                               {10, 20, 35, 50}};
  return kRows[static_cast<int>(m)];
}

int64_t metricDefault(GoalMetric m) {
  return metricValues(m)[1];
}

std::vector<int> goalYears(bool olympiadKind, GoalMetric metric, int currentYear) {
  if (olympiadKind) return {currentYear, currentYear + 1, currentYear + 2, currentYear + 3};
  // An empty list means there is no year to choose; the draft still holds one and toMap still
  // writes it.
  if (metric == GoalMetric::streak || metric == GoalMetric::level) return {};
  return {currentYear, currentYear + 1};
}

std::vector<int> medalYears(int currentYear) {
  std::vector<int> out;
  // Both ends are included, hence thirteen: from 2025 down to 2013.
  for (int y = currentYear; y >= currentYear - 12; --y) out.push_back(y);
  return out;
}

std::string errorText(const std::string& code) {
  // The 3 in the first message is written by hand and has to change together with kGoalLimit. A
  // code that is not listed falls through to the general sentence.
  static const std::pair<const char*, const char*> kTable[] = {
      {"goal_limit", "Você já tem 3 objetivos. Apague um para criar outro."},
      {"goal_duplicate", "Esse objetivo já está no seu perfil."},
      {"result_limit", "A estante chegou no limite de 40 resultados."},
      {"invalid_year", "Esse ano não vale para isso."},
      {"invalid_olympiad", "Essa olimpíada não está disponível."},
      {"invalid_target", "Escolha um alvo dentro do limite."},
      {"rate_limited", "Muitas mudanças em pouco tempo. Tenta daqui a pouco."},
      {"network_error", "Sem conexão. Tenta de novo."}};
  for (const auto& [c, m] : kTable)
    if (code == c) return m;
  return "Não deu pra salvar agora.";
}

GoalDraft GoalDraft::fresh(int currentYear) {
  GoalDraft d;
  d.year = currentYear;
  return d;
}

GoalDraft GoalDraft::of(const ProfileGoal& g, int currentYear) {
  // Starting from a fresh draft gives the fields the goal lacks their defaults, so an olympiad
  // goal switched to a metric already has a metric and a value.
  GoalDraft d = fresh(currentYear);
  d.id = g.id;
  d.olympiadKind = g.isOlympiad;
  d.olympiad = g.olympiad;
  if (g.targetResult) d.target = *g.targetResult;
  if (g.metric) d.metric = *g.metric;
  if (g.targetValue) d.value = *g.targetValue;
  d.year = static_cast<int>(g.year);
  return d;
}

void GoalDraft::chooseMetric(GoalMetric m) {
  metric = m;
  // The old value belongs to another metric's scale, so it is replaced along with the metric.
  value = metricDefault(m);
}

Json GoalDraft::toMap() const {
  Json map = Json::object();
  // The id is written only when an existing goal is being edited.
  if (id) map["id"] = *id;
  map["kind"] = olympiadKind ? "olympiad" : "metric";
  map["year"] = year;
  // Only the keys of the chosen kind are written; what the draft still holds for the other kind
  // stays out of the map. Check ready() first, since an olympiad draft without an olympiad would
  // write an empty id.
  if (olympiadKind) {
    map["olympiad_id"] = olympiad ? olympiad->id : std::string();
    map["target_result"] = goalTargetKey(target);
  } else {
    map["metric"] = goalMetricKey(metric);
    map["target_value"] = value;
  }
  return map;
}

MedalDraft MedalDraft::fresh(int currentYear) {
  MedalDraft d;
  d.year = currentYear;
  return d;
}

MedalDraft MedalDraft::of(const OlympicMedal& m) {
  MedalDraft d;
  // Kept unchanged while the other fields are edited, because movesExisting compares against it.
  d.existing = m;
  d.olympiad = m.olympiad;
  d.year = m.year;
  d.result = m.result;
  return d;
}

bool MedalDraft::movesExisting() const {
  // A new medal, one without an id or a draft with no olympiad chosen has nothing to move.
  // Changing only the result gives false too; going from 2023 to 2024 gives true.
  if (!existing || existing->id.empty() || !olympiad) return false;
  return olympiad->id != existing->olympiad.id || year != existing->year;
}

// ---- Olympiad list

std::vector<Olympiad> pickableOlympiads(std::vector<Olympiad> all) {
  std::erase_if(all, [](const Olympiad& o) { return !o.active; });
  // Compares bytes, so capitals come before small letters and an accented first letter comes after
  // Z. Equal short names keep their incoming order.
  std::stable_sort(all.begin(), all.end(),
                   [](const Olympiad& a, const Olympiad& b) { return a.shortName < b.shortName; });
  return all;
}

bool olympiadMatches(const std::string& query, const Olympiad& o) {
  // Query and names go through the same folding, so they are compared in the same form. Trimming
  // first makes a query of spaces count as empty.
  const std::string q = brStateFold(trimmed(query));
  if (q.empty()) return true;
  return brStateFold(o.shortName).find(q) != std::string::npos ||
         brStateFold(o.name).find(q) != std::string::npos;
}

OlympiadRef refOf(const Olympiad& o) {
  // Filled by position, so the order here must follow the members of OlympiadRef.
  return OlympiadRef{o.id, o.shortName, o.name, o.slug};
}

void toggleFeatured(std::vector<OlympiadRef>& picked, const OlympiadRef& o, int cap) {
  auto it = std::find(picked.begin(), picked.end(), o);
  if (it != picked.end()) {
    picked.erase(it);
    return;
  }
  // At the cap a new olympiad is ignored, and one has to be switched off to make room.
  if (static_cast<int>(picked.size()) < cap) picked.push_back(o);
}

std::string ofText(int64_t count, int64_t cap) {
  return std::to_string(count) + " de " + std::to_string(cap);
}

// ---- Hero

std::vector<HeroStatCell> heroStats(const ProfileShowcase& d) {
  std::vector<HeroStatCell> out;
  if (d.rank)
    if (auto h = d.rank->headline()) {
      // The headline is split at its first space: the part before it is the value, the rest the
      // label. Without a space the whole line is the value and the label stays empty.
      const auto space = h->line.find(' ');
      out.push_back({HeroStat::rank, h->line.substr(0, space),
                     space == std::string::npos ? std::string() : h->line.substr(space + 1),
                     h->position < 4 ? kGoldC : kWhiteC});
    }
  // The flame colour means today's study is done; a streak that is alive but still waits for today
  // is drawn in the muted text colour.
  if (d.streak && d.streak->isAlive() && d.streak->current > 0)
    out.push_back({HeroStat::streak, std::to_string(d.streak->current), "ofensiva",
                   d.streak->studiedToday() ? palette::kStreakOrange : palette::kTertiaryText});
  out.push_back({HeroStat::followers, std::to_string(d.identity.followers),
                 d.identity.followers == 1 ? "seguidor" : "seguidores", kWhiteC});
  out.push_back({HeroStat::following, std::to_string(d.identity.following), "seguindo", kWhiteC});
  return out;
}

Color titleColour(const ShowcaseIdentity& id) {
  if (!id.title) return kGoldC;
  // The league test comes first, so a league title takes its colour from the league even if it
  // also carries a tier.
  if (id.title->isLeague()) return LeagueSkin::of(id.league()).baseColor;
  if (id.title->tier) return Color(emblemTierInfo(*id.title->tier).color);
  return kGoldC;
}

std::string levelCardCaption(int64_t level, int64_t xp) {
  // The level ends at 25·L² XP in total: level 10 ends at 2500, so 2350 XP leave "150 XP para o
  // 11". At or past that mark the level counts as complete.
  const int64_t left = 25 * level * level - xp;
  if (left <= 0) return "Nível completo";
  return std::to_string(left) + " XP para o " + std::to_string(level + 1);
}

}  // namespace pexaro::showcase
