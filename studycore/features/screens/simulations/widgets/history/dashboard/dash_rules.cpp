/*
 * Holds the decisions behind the dashboard tabs: which view to show, which panels appear, and
 * which text, colour or address goes with a set of numbers. The functions work from their
 * arguments and keep no state between calls, so widgets can call them in any order while building.
 * A tab first turns its load state into a view, and once there is content it asks for captions and
 * verdicts. Small helpers for means, dates and query encoding serve the public functions. Texts
 * are returned ready to display, in Portuguese.
 */
#include "features/screens/simulations/widgets/history/dashboard/dash_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>
#include <glib.h>

#include "core/net/url.h"
#include "core/theme/palette.h"
#include "core/utils/tag_label.h"
#include "core/widgets/dashboard/dash_format.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_room_id.h"
#include "features/screens/simulations/widgets/shared/sim_blocks_rules.h"

namespace pexaro {

namespace {

using namespace stats_colours;

constexpr char32_t kDashIconDraw = 0xE0F9, kDashIconAhead = 0xE191, kDashIconBehind = 0xE180;

// Form encoding of one query value: a space becomes "+".
std::string dashFormEncode(const std::string& value) {
  // Encoding comes first and only the resulting "%20" is rewritten, so "Ana Lima" becomes
  // "Ana+Lima". A "%20" typed in the value itself is already "%2520" by then and is left alone.
  const std::string encoded = percentEncode(value);
  std::string out;
  out.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    // Near the end of the string, compare shortens its range instead of reading past it. On a
    // match, the extra step of 2 plus the loop's own step skips all three characters.
    if (encoded.compare(i, 3, "%20") == 0) {
      out += '+';
      i += 2;
    } else {
      out += encoded[i];
    }
  }
  return out;
}

double dashMean(std::vector<int64_t>::const_iterator a, std::vector<int64_t>::const_iterator b) {
  // An empty range gives 0, which avoids dividing zero by zero.
  if (a == b) return 0;
  double sum = 0;
  for (auto i = a; i != b; ++i) sum += static_cast<double>(*i);
  return sum / static_cast<double>(b - a);
}

// Local calendar day of a moment, as days since the epoch.
int64_t dashLocalDay(int64_t ms, int* year, int* month, int* day) {
  // GLib takes whole seconds, so the milliseconds are dropped. The result is null for a moment it
  // cannot represent; the outputs are then left untouched, so callers must initialise them.
  GDateTime* t = g_date_time_new_from_unix_local(ms / 1000);
  if (!t) return 0;
  if (year) *year = g_date_time_get_year(t);
  if (month) *month = g_date_time_get_month(t);
  if (day) *day = g_date_time_get_day_of_month(t);
  GDate* d = g_date_new_dmy(static_cast<GDateDay>(g_date_time_get_day_of_month(t)),
                            static_cast<GDateMonth>(g_date_time_get_month(t)),
                            static_cast<GDateYear>(g_date_time_get_year(t)));
  const int64_t julian = g_date_get_julian(d);
  // Both the date and the date-time are owned here and must be released on this path.
  g_date_free(d);
  g_date_time_unref(t);
  return julian;
}

}  // namespace

// `empty` counts only once loading has finished. An idle tab shows the loading view, so the user
// is not told there is nothing before the first request has run. The switch has no default, which
// lets the compiler warn when a state is added.
HistoryTabView historyTabView(HistoryLoadState state, bool empty) {
  switch (state) {
    case HistoryLoadState::idle:
    case HistoryLoadState::loading:
      return HistoryTabView::loading;
    case HistoryLoadState::error:
      return HistoryTabView::error;
    case HistoryLoadState::loaded:
      break;
  }
  return empty ? HistoryTabView::empty : HistoryTabView::content;
}

// Translates the analytics states one by one into the history states, so the choice of view is
// made in a single place for both controllers.
HistoryTabView historyTabView(AnalyticsLoadState state, bool empty) {
  switch (state) {
    case AnalyticsLoadState::idle:
      return historyTabView(HistoryLoadState::idle, empty);
    case AnalyticsLoadState::loading:
      return historyTabView(HistoryLoadState::loading, empty);
    case AnalyticsLoadState::error:
      return historyTabView(HistoryLoadState::error, empty);
    case AnalyticsLoadState::loaded:
      break;
  }
  return historyTabView(HistoryLoadState::loaded, empty);
}

// A missing message and an empty one are treated alike, so the error view always has some text.
std::string historyErrorText(const std::optional<std::string>& message) {
  return message && !message->empty() ? *message : std::string("Erro desconhecido.");
}

bool overviewIsEmpty(const IndividualStats& stats) {
  return stats.summary.totalSimulations == 0;
}

// Either count at zero is enough: simulations without a single answered question leave nothing to
// analyse.
bool contentIsEmpty(const SimAnalytics& a) {
  return a.summary.simulations == 0 || a.summary.questionsAnswered == 0;
}

// The id is checked before it enters a path, and a missing or malformed one gives no location.
// Callers must handle the empty result; the match chip then ignores its tap.
std::optional<std::string> historyRoomLocation(const std::optional<std::string>& roomId) {
  if (!roomId || !isSimulationRoomId(*roomId)) return std::nullopt;
  return "/simulations/history/" + percentEncode(*roomId);
}

// Id and name are encoded because a space or "&" in a name would otherwise break the query apart.
std::string duelLocation(const std::string& rivalId, const std::string& rivalName) {
  return "/simulations/config?solo=false&type=olympiad&mode=duel&rival=" + dashFormEncode(rivalId) +
         "&rival_name=" + dashFormEncode(rivalName);
}

// The tests run from smallest to largest and the first match wins: 4 is still "feitos", 5 to 19
// are "na bagagem", and 20 starts "veterano".
std::string careerHeadline(int64_t n) {
  if (n == 1) return "Seu primeiro simulado está no mapa";
  if (n < 5) return fmt::format("{} simulados feitos", n);
  if (n < 20) return fmt::format("{} simulados na bagagem", n);
  return fmt::format("{} simulados, você é veterano", n);
}

std::string careerSubtitle(const IndividualSummary& s) {
  std::string out = fmt::format("{} questões respondidas", s.totalQuestions);
  // With one simulation the best score is just that score, so the text points to the second one
  // instead.
  if (s.totalSimulations == 1) return out + ". A partir do segundo, dá para ver evolução.";
  return out + fmt::format(" · melhor prova: {}%.", s.bestScore);
}

// Compares the mean of the latest scores with the mean of all earlier ones. The list must run from
// oldest to newest, since "latest" is taken from its end.
Takeaway evolutionTakeaway(const std::vector<int64_t>& scores) {
  const auto n = scores.size();
  if (n < 4)
    return {TakeawayKind::neutral, "Ainda são poucos simulados para falar em tendência.",
            "Com quatro ou mais, dá para comparar seu momento atual com o começo."};
  // The recent group has 3 scores from six simulations on and 2 for four or five. At least two
  // scores therefore remain on the earlier side, and neither mean is taken over an empty range.
  const std::size_t k = n >= 6 ? 3 : 2;
  const auto split = scores.end() - static_cast<std::ptrdiff_t>(k);
  // For 50, 50, 60, 60 the means are 60 and 50, so d is 10 and the curve is called rising.
  // Rounding happens before the thresholds are tested, so the number shown is the one that was
  // judged.
  const int64_t d = statsNearest(dashMean(split, scores.end()) - dashMean(scores.begin(), split));
  if (d >= 5)
    return {TakeawayKind::good,
            fmt::format("Seus últimos {} simulados vieram {} pontos acima do resto.", k, d),
            "A curva está subindo."};
  // The text already says "abaixo", so the difference is printed without its sign.
  if (d <= -5)
    return {TakeawayKind::attention,
            fmt::format("Seus últimos {} simulados vieram {} pontos abaixo do resto.", k, -d),
            "Pode ser prova mais difícil, a aba Conteúdo separa as duas coisas."};
  return {TakeawayKind::neutral, "Seu desempenho está estável.",
          fmt::format("Variação de {} pontos entre o começo e agora.", d)};
}

// The score chart needs two points to draw a change; the other two panels need just one entry.
OverviewPanels overviewPanels(const IndividualStats& s) {
  return {s.scoreHistory.size() >= 2, !s.byOlympiad.empty(), !s.recent.empty()};
}

std::string habitStreakTitle(int64_t current) {
  if (current == 1) return "1 semana seguida";
  return fmt::format("{} semanas seguidas", current);
}

// A streak of zero is handled first, as there is nothing to keep or lose. After that the text
// depends on whether this week already counts or still has to be earned.
std::string habitStreakCaption(int64_t current, int64_t best, bool thisWeek) {
  if (current == 0) return "Faz um simulado esta semana para começar a sequência.";
  if (thisWeek) return fmt::format("Esta semana já conta. Recorde: {}.", best);
  return fmt::format("Falta o desta semana para não quebrar. Recorde: {}.", best);
}

std::string recentMeta(const RecentSimulation& r, int64_t nowMs) {
  std::string out = fmt::format("{} · {}/{} · {}", r.olympiadName, r.totalCorrect, r.totalQuestions,
                                r.isMultiplayer ? "em sala" : "solo");
  // The relative date is added only when a completion time is set, so its separator never dangles.
  if (r.completedAtMs) out += " · " + simRelativeDate(r.completedAtMs, nowMs);
  return out;
}

// Works on its own copy, so the caller's list keeps its order. The stable sort leaves olympiads
// with equal counts in the order they came.
std::vector<OlympiadStat> olympiadsByCount(std::vector<OlympiadStat> list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const OlympiadStat& a, const OlympiadStat& b) { return a.count > b.count; });
  return list;
}

std::string olympiadCaption(const OlympiadStat& o) {
  return fmt::format("{} {} · {}/{} questões", o.count, o.count == 1 ? "simulado" : "simulados",
                     o.totalCorrect, o.totalQ);
}

Color olympiadPalette(std::size_t i) {
  static constexpr uint32_t kPalette[] = {palette::kTierEpic.argb(), palette::kAccentGold.argb(),
                                          palette::kTierDiamond.argb(), palette::kTierMaster.argb(),
                                          palette::kMint.argb(),
                                          // One-off: the last three chart hues.
                                          0xFFF49A6A, 0xFF7FA8F5, 0xFFE0708F};
  // Colours repeat after eight, so index 8 gets the first one again. The divisor must match the
  // table's length if a colour is added or removed.
  return Color(kPalette[i % 8]);
}

// No code means success, with or without a known destination. A cancelled export returns nothing
// because the user chose it, and an export with no questions is information, not an error. Other
// codes go through the shared error messages.
std::optional<ExportToast> exportToast(const std::optional<std::string>& code,
                                       const std::optional<std::string>& savedTo) {
  if (!code && savedTo)
    return ExportToast{ToastKind::success, "Planilha salva com todas as questões em " + *savedTo};
  if (!code) return ExportToast{ToastKind::success, "Planilha salva com todas as questões."};
  if (*code == "cancelled") return std::nullopt;
  if (*code == "empty")
    return ExportToast{ToastKind::info, "Ainda não tem questão respondida para exportar."};
  return ExportToast{ToastKind::error, toSimulationErrorMessage(*code)};
}

ContentPanels contentPanels(const SimAnalytics& a) {
  ContentPanels p;
  p.focus = !a.weaknesses.empty() || !a.strengths.empty();
  p.tags = !a.byTag.empty();
  p.disciplines = !a.disciplines().empty();
  p.difficulty = !a.byDifficulty.empty();
  p.time = a.time.has_value();
  // One year alone offers nothing to compare, so this panel waits for a second.
  p.years = a.byYear.size() >= 2;
  return p;
}

// The source is named only when a particular one is selected, and the period changes the ending.
// With both filters on "all" it reads "Você não tem simulados no seu histórico."
std::string emptyForFilterMessage(AnalyticsWindow window, AnalyticsSource source) {
  std::string out = "Você não tem simulados";
  if (source != AnalyticsSource::all) out += " de " + std::string(analyticsSourceLabel(source));
  out += ' ';
  if (window == AnalyticsWindow::all)
    out += "no seu histórico";
  else
    out += "nos últimos " + std::string(analyticsWindowLabel(window));
  return out + ".\nTroque o filtro acima ou faça um simulado novo.";
}

// Most answered tags come first, and on equal volume the weaker one leads. Tags with 10 questions
// at 80%, 10 at 40% and 12 at 90% come out as 12, then 10 at 40%, then 10 at 80%.
std::vector<TagPerformance> rankedTags(const std::vector<TagPerformance>& tags) {
  auto out = tags;
  std::stable_sort(out.begin(), out.end(), [](const TagPerformance& a, const TagPerformance& b) {
    if (a.total != b.total) return a.total > b.total;
    return a.accuracyPct < b.accuracyPct;
  });
  return out;
}

std::string tagPanelSubtitle(std::size_t total) {
  // Shows at most 12 rows. With 30 tags the text reads "Top 12 de 30", while with exactly 12
  // nothing is cut and it gives the plain count.
  const std::size_t rows = std::min<std::size_t>(total, 12);
  if (rows < total) return fmt::format("Top {} de {} assuntos, por volume", rows, total);
  return fmt::format("{} assuntos, por volume", rows);
}

// Finds the levels where the user stands furthest above and below the expected result. Levels
// without a delta or with fewer than three questions are dropped first, which is what allows the
// later code to read each delta without testing it.
Takeaway difficultyTakeaway(const std::vector<DifficultyPerformance>& levels) {
  std::vector<DifficultyPerformance> cmp;
  for (const auto& l : levels)
    if (l.delta && l.total >= 3) cmp.push_back(l);
  if (cmp.empty())
    return {TakeawayKind::neutral, "Ainda faltam questões para comparar por nível.",
            "Cada faixa de dificuldade precisa de pelo menos três."};
  // Ordered by level, so that the strict comparisons below settle ties in favour of the lowest
  // level.
  std::stable_sort(cmp.begin(), cmp.end(),
                   [](const auto& a, const auto& b) { return a.difficulty < b.difficulty; });
  // These point into `cmp`, so the vector must not be sorted or resized from here on.
  const DifficultyPerformance* best = &cmp.front();
  const DifficultyPerformance* worst = &cmp.front();
  for (const auto& l : cmp) {
    if (*l.delta > *best->delta) best = &l;
    if (*l.delta < *worst->delta) worst = &l;
  }
  if (*best->delta > 0) {
    Takeaway t{TakeawayKind::good,
               fmt::format("No nível {} você acerta {} pontos acima do esperado.", best->difficulty,
                           *best->delta),
               {}};
    // A weak level is mentioned beside the good one only when it is more than 5 points below. With
    // deltas of +8 and -7 both appear; with +8 and -5 the detail stays empty.
    if (*worst->delta < -5)
      t.detail = fmt::format("Já no nível {} você fica {} pontos abaixo.", worst->difficulty,
                             std::llabs(*worst->delta));
    return t;
  }
  return {TakeawayKind::attention, "Você fica abaixo do esperado em todas as faixas deste recorte.",
          fmt::format("A maior distância está no nível {}, com {} pontos.", worst->difficulty,
                      std::llabs(*worst->delta))};
}

Takeaway timeTakeaway(const TimeAnalytics& t) {
  // All three conditions are needed: a ratio must exist, reach 1.3, and rest on at least five
  // timed questions. A ratio of 1.34 is shown as 1.3×.
  if (t.ratioWrongOverCorrect && *t.ratioWrongOverCorrect >= 1.3 && t.trackedQuestions >= 5) {
    // One decimal with a point, whatever the locale.
    const double r = std::round(*t.ratioWrongOverCorrect * 10) / 10;
    return {TakeawayKind::attention,
            fmt::format("Você gasta {:.1f}× mais tempo nas questões que erra.", r),
            "Reconhecer cedo que uma questão não vai sair economiza a prova inteira."};
  }
  return {TakeawayKind::neutral, "Seu tempo é parecido nas que acerta e nas que erra.",
          "Sem sinal de questão que trava você."};
}

// Names a question by its first two tags, joined by a dot. Without tags, the source decides the
// generic name, and whatever is not "enem" is called an olympiad question.
std::string slowTileText(const SlowWrongQuestion& q) {
  if (q.tags.empty()) return q.source == "enem" ? "Questão do ENEM" : "Questão de olimpíada";
  std::string out;
  for (std::size_t i = 0; i < q.tags.size() && i < 2; ++i) {
    if (i) out += " · ";
    out += tagLabel(q.tags[i]);
  }
  return out;
}

bool yearIsSmallSample(const YearPerformance& y) {
  return y.total < 4;
}

Color disciplineColour(const std::string& slug) {
  if (slug == "ciencias-humanas") return Color(0xFFE9A14C);  // One-off: the human sciences' amber.
  if (slug == "ciencias-natureza") return kGreen;
  if (slug == "linguagens") return kLightBlue;
  if (slug == "matematica") return palette::kLightPurple;
  // Unknown slugs also get a colour, so a new discipline still draws.
  return kPurple;
}

// Only a period limited to one known source passes it on to practice. Other values, such as a mix
// of sources, give nothing, leaving the choice to the caller.
std::optional<std::string> focusPracticeSource(const AnalyticsPeriod& period) {
  if (period.source == "olympiad" || period.source == "enem") return period.source;
  return std::nullopt;
}

Color focusAccent(const SimAnalytics& a) {
  return a.weaknesses.empty() ? kGreen : kAmber;
}

// Adds up the records of all rivals. Matches are the sum of the three outcomes, so ties lower the
// rate: 3 wins, 1 loss and 1 tie make 5 matches and 60%. An empty list gives 0% through the zero
// test instead of a division by zero.
RivalsTotals rivalsTotals(const std::vector<SimRival>& rivals) {
  RivalsTotals t;
  t.rivals = static_cast<int64_t>(rivals.size());
  for (const auto& r : rivals) {
    t.wins += r.wins;
    t.losses += r.losses;
    t.ties += r.ties;
  }
  t.matches = t.wins + t.losses + t.ties;
  t.winRate =
      t.matches == 0
          ? 0
          : statsNearest(static_cast<double>(t.wins) * 100.0 / static_cast<double>(t.matches));
  return t;
}

std::string rivalsLossCaption(int64_t ties) {
  if (ties == 0) return "diretas";
  return fmt::format("{} empate{}", ties, ties == 1 ? "" : "s");
}

// Equal counts are gold, which includes a rival with no wins or losses on either side.
Color rivalCardColour(const SimRival& r) {
  if (r.wins == r.losses) return kGold;
  return r.wins > r.losses ? kGreen : kRed;
}

std::string roomsTogetherText(int64_t rooms) {
  if (rooms == 1) return "1 simulado juntos";
  return fmt::format("{} simulados juntos", rooms);
}

std::string rivalRecordCaption(int64_t ties) {
  if (ties == 0) return "V × D";
  return fmt::format("{} empate", ties);
}

// Whole minutes only, with the rest dropped: 59 gives "59s", while 60 and 119 both give "1min".
// Zero or less gives an empty string, meaning there is no time to show.
std::string rivalFmtMinutes(int64_t seconds) {
  if (seconds < 1) return {};
  const int64_t minutes = seconds / 60;
  if (minutes > 0) return fmt::format("{}min", minutes);
  return fmt::format("{}s", seconds);
}

std::optional<std::string> rivalPaceNote(const SimRival& r) {
  const int64_t mine = r.myAvgSeconds, theirs = r.theirAvgSeconds;
  // An average of zero or less means no usable time, so no comparison is made.
  if (mine <= 0 || theirs <= 0) return std::nullopt;
  const int64_t diff = std::llabs(mine - theirs);
  // Differences under two minutes are not mentioned. Averages of 3000 and 3180 seconds differ by
  // 180 and give "3min"; a gap of 119 seconds gives nothing.
  if (diff < 120) return std::nullopt;
  const int64_t m = statsNearest(static_cast<double>(diff) / 60.0);
  if (mine < theirs) return fmt::format("Você termina {}min mais rápido.", m);
  return fmt::format("{} termina {}min mais rápido.", r.name, m);
}

// Wins and losses alone decide the verdict; average scores only add detail. The average is quoted
// when it agrees with the record and otherwise the detail stays the pace note, so the card does
// not contradict its own headline. A 3 to 1 record with averages of 72 and 65 adds "Sua média é 7
// pontos maior."
RivalVerdict rivalVerdict(const SimRival& r) {
  const int64_t d = r.myAvgScore - r.theirAvgScore;
  const auto pace = rivalPaceNote(r);
  const std::string p = pace.value_or("");
  // The detail sentences end in a space before the pace note. When there is no note, this removes
  // that space, and a text left empty becomes no detail at all.
  auto trimmed = [](std::string s) -> std::optional<std::string> {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.empty()) return std::nullopt;
    return s;
  };
  if (r.wins == r.losses)
    return {fmt::format("Confronto empatado: {} a {}.", r.wins, r.losses), pace, kLightBlue,
            kDashIconDraw};
  if (r.wins > r.losses) {
    RivalVerdict v{fmt::format("Você está na frente de {} por {} a {}.", r.name, r.wins, r.losses),
                   pace, kGreen, kDashIconAhead};
    if (d >= 1) v.detail = trimmed(fmt::format("Sua média é {} pontos maior. {}", d, p));
    return v;
  }
  // The rival leads here, so the losses are printed first to put the leader's number in front.
  RivalVerdict v{fmt::format("{} está na frente por {} a {}.", r.name, r.losses, r.wins), pace,
                 kAmber, kDashIconBehind};
  if (d < 0)
    v.detail = trimmed(fmt::format("A média de {} é {} pontos maior que a sua. {}", r.name, -d, p));
  return v;
}

// Whatever is neither "win" nor "loss" is shown as a draw, including values not known here.
MatchChipLook matchChipLook(const HeadToHeadMatch& m) {
  if (m.outcome == "win") return {"V", kGreen};
  if (m.outcome == "loss") return {"D", kRed};
  return {"E", kGold};
}

std::string matchTooltip(const HeadToHeadMatch& m) {
  std::string out = fmt::format("{}\nvocê {}% · rival {}%", m.title, m.myScore, m.theirScore);
  // The date line appears only for a match with a completion time. It uses the local calendar day,
  // padded to two digits, so 5 March reads "05/03".
  if (m.completedAtMs) {
    int year = 0, month = 0, day = 0;
    dashLocalDay(*m.completedAtMs, &year, &month, &day);
    out += fmt::format("\n{:02}/{:02}", day, month);
  }
  return out;
}

}  // namespace pexaro
