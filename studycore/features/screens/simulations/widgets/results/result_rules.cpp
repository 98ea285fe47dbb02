/*
 * Turns a simulation result into what the result screen shows: texts, colours, icons, chart
 * geometry and layout numbers. Apart from the celebration state at the end, which remembers that
 * it has played, these are plain functions that draw nothing and keep no state. Missing optional
 * values become a fallback such as zero, a dash or an omitted part. Several functions rely on each
 * other's conditions: resultVersus() needs a podium that resultUsesVersus() has accepted, and the
 * strip's cells follow resultStripCount().
 */
#include "features/screens/simulations/widgets/results/result_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "core/utils/study_day.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/services/simulation_error_messages.h"

namespace pexaro {

namespace {

namespace rc = result_colours;
namespace ri = result_icons;

std::optional<std::string> resultExpectedLine(int64_t s, std::optional<int64_t> e) {
  if (!e) return std::nullopt;
  // Only a score strictly below the expected one gets the encouraging text. With 60 expected, 59
  // lands here and 60 gets the neutral comparison below.
  if (s < *e) return fmt::format("O esperado nesta prova era {}%. Dá para buscar.", *e);
  return fmt::format("{}% numa prova em que se espera {}%.", s, *e);
}

Color resultMedalTone(std::string_view medal) {
  if (medal == "gold") return rc::kGold;
  if (medal == "silver") return rc::kSilver;
  if (medal == "bronze") return rc::kBronze;
  return rc::kGrey;
}

// Rounds to the nearest whole number, halves away from zero: 125 / 2 gives 63. A divisor of zero
// or less gives 0, so callers can pass an empty question total.
int64_t resultRoundedDiv(int64_t a, int64_t b) {
  if (b <= 0) return 0;
  return static_cast<int64_t>(std::lround(static_cast<double>(a) / static_cast<double>(b)));
}

}  // namespace

// Without a standing the headline speaks of the medal, or else of the score band. With a standing
// it speaks of the place, and a tie line replaces the comparison with the expected score.
ResultHeadline ResultHeadline::of(const SimulationResultModel& result) {
  const int64_t s = result.scorePct.value_or(0);
  const auto expected = resultExpectedLine(s, result.expectedPct);
  const SimulationMode mode = parseSimulationMode(result.mode);
  if (!result.standing) {
    if (result.medal) {
      std::string word = resultMedalWord(*result.medal);
      for (auto& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return {"Medalha de " + word, expected, resultMedalTone(*result.medal), ri::kPlacement};
    }
    if (s >= 80) return {"Mandou muito bem", expected, rc::kGreen, ri::kScoreTop};
    if (s >= 60) return {"Bom resultado", expected, rc::kGreen, ri::kScoreGood};
    if (s >= 40) return {"No caminho", expected, rc::kAmber, ri::kScoreOnTrack};
    return {"Bora revisar", expected, rc::kBlue, ri::kScoreReview};
  }
  const SimulationStanding& st = *result.standing;
  const auto tie = st.tieLine(s);
  // Tested before the duel branch, so what reaches that branch is a duel that was not won.
  if (st.rank == 1)
    return {mode == SimulationMode::duel ? "Você venceu o duelo" : "Você venceu a sala",
            tie ? tie : expected, rc::kGold, ri::kWinner};
  if (mode == SimulationMode::duel)
    return {"Não foi dessa vez",
            tie ? *tie : std::string("A revanche sai num toque, com questões novas."),
            rc::kLightPurple, ri::kDuelLoss};
  // The podium wording needs a place in the top three and at least three ranked people. Second of
  // 5 reads as podium, while second of 2 and fourth of 9 get the plain place.
  std::string title = st.rank > 3 || st.rankedTotal < 3
                          ? fmt::format("{}º de {} na sala", st.rank, st.rankedTotal)
                          : fmt::format("Pódio: {}º de {}", st.rank, st.rankedTotal);
  return {std::move(title), tie ? tie : expected, st.rank > 3 ? rc::kLightPurple : rc::kSilver,
          ri::kPlacement};
}

// Examples: 45 gives "45s", 120 gives "2min" and 125 gives "2min 5s". From 3600 seconds on,
// formatStudyDuration() does the formatting.
std::string resultFmtTime(int64_t s) {
  if (s < 60) return fmt::format("{}s", s);
  const int64_t m = s / 60, r = s % 60;
  if (m >= 60) return formatStudyDuration(s);
  if (r == 0) return fmt::format("{}min", m);
  return fmt::format("{}min {}s", m, r);
}

// Each limit belongs to the better band: 70 is green, 69 and 40 are amber, 39 is red.
Color resultScoreColour(int64_t pct) {
  if (pct >= 70) return rc::kGreen;
  if (pct >= 40) return rc::kAmber;
  return rc::kRed;
}

std::string resultMedalWord(std::string_view medal) {
  if (medal == "gold") return "Ouro";
  if (medal == "silver") return "Prata";
  if (medal == "bronze") return "Bronze";
  return "";
}

std::string resultMedalAsset(std::string_view medal) {
  if (medal == "gold") return "assets/bradges/medal-gold.svg";
  if (medal == "silver") return "assets/bradges/medal-silver.svg";
  // Bronze has no test of its own, so any value other than gold or silver gets this image too.
  return "assets/bradges/medal-bronze.svg";
}

std::vector<ResultChip> resultHeroChips(const SimulationResultModel& result) {
  std::vector<ResultChip> out;
  // A missing or zero amount gives no chip, so the list can come back empty or with the time chip
  // alone.
  if (result.xpEarned && *result.xpEarned > 0) {
    ResultChip xp{ri::kXp, rc::kGold, fmt::format("+{} XP", *result.xpEarned), true, {}};
    if (result.placementXp >= 1)
      xp.tooltip = fmt::format("Inclui +{} XP por ficar em {}º na sala", result.placementXp,
                               result.placement.value_or(0));
    out.push_back(std::move(xp));
  }
  if (result.timeSpent) {
    // The average divides by all questions, not just the answered ones. A total of 0 gives 0
    // seconds instead of a division by zero.
    const int64_t perQuestion = resultRoundedDiv(*result.timeSpent, result.total);
    out.push_back({ri::kClock, rc::kBlue, resultFmtTime(*result.timeSpent), false,
                   "Tempo de prova. " + resultFmtTime(perQuestion) + " por questão, em média."});
  }
  return out;
}

bool resultShowsMedalChip(const SimulationResultModel& result) {
  // Without a standing the medal is already the headline, so a chip would say it twice. With one,
  // the headline is about the place and the chip is where the medal appears.
  return result.medal.has_value() && result.standing.has_value();
}

std::string resultEyebrowLabel(const SimulationResultModel& result) {
  return result.isEnem() ? "ENEM" : "RESULTADO";
}

bool resultUsesVersus(const SimulationResultModel& result) {
  // At least two podium entries are required even for a duel, because resultVersus() reads the
  // first and last entry without a check.
  if (!result.standing || result.standing->podium.size() < 2) return false;
  return parseSimulationMode(result.mode) == SimulationMode::duel ||
         result.standing->rankedTotal == 2;
}

// Takes up to three podium entries in the order given. If none of them is the user, an extra row
// carries the user's own rank and score, for example place 7 below the top three.
PodiumData resultPodium(const SimulationStanding& standing, int64_t scorePct) {
  PodiumData p;
  p.header = fmt::format("PÓDIO · {} NA SALA", standing.rankedTotal);
  bool meShown = false;
  for (std::size_t i = 0; i < standing.podium.size() && i < 3; ++i) {
    const auto& e = standing.podium[i];
    // The place shown is the index plus one, so two entries with equal scores still get different
    // numbers.
    p.rows.push_back({static_cast<int64_t>(i + 1), e.name, e.userId, e.scorePct, e.isMe});
    meShown = meShown || e.isMe;
  }
  if (!meShown) p.meRow = PodiumRowData{standing.rank, "Você", std::nullopt, scorePct, true};
  return p;
}

std::string resultPodiumName(const PodiumRowData& row) {
  // The extra row is already named "Você", so the suffix is left off there; a podium row for the
  // user reads like "Ana (você)".
  if (row.me && row.name != "Você") return row.name + " (você)";
  return row.name;
}

Color resultPlaceColour(int64_t position) {
  if (position == 1) return rc::kGold;
  if (position == 2) return rc::kSilver;
  if (position == 3) return rc::kBronze;
  return rc::kGrey;
}

// The podium must not be empty, since front() and back() are undefined on an empty vector. If no
// entry is marked as the user the first stands in, and if no entry is a rival the last one does.
VersusData resultVersus(const SimulationStanding& standing) {
  VersusData v;
  const auto& podium = standing.podium;
  auto me = std::find_if(podium.begin(), podium.end(), [](const auto& e) { return e.isMe; });
  v.me = me != podium.end() ? *me : podium.front();
  auto rival = std::find_if(podium.begin(), podium.end(), [](const auto& e) { return !e.isMe; });
  v.rival = rival != podium.end() ? *rival : podium.back();
  // Taken from the rank and not from comparing the two scores, so it agrees with the headline,
  // which tests the same condition.
  v.meWon = standing.rank == 1;
  return v;
}

std::array<ResultFact, 3> resultFacts(const SimulationResultModel& result) {
  std::array<ResultFact, 3> f;
  // Time per question uses the exam's total, while the accuracy below uses only the answered
  // questions.
  f[0] = {ri::kTimer, rc::kBlue,
          result.timeSpent ? resultFmtTime(resultRoundedDiv(*result.timeSpent, result.total))
                           : std::string("–"),
          "por questão", "A prova inteira dividida pelas questões"};
  const auto answered = static_cast<int64_t>(result.answers.size());
  const int64_t correct = result.correct.value_or(0);
  if (answered > 0) {
    // Multiplied by 100 before dividing, so the rounding happens once on the percentage: 7 correct
    // of 12 answered is 58.33 and shows as 58%. The colour cuts match resultScoreColour().
    const int64_t p = resultRoundedDiv(correct * 100, answered);
    const Color c = p < 40 ? rc::kRed : p < 70 ? rc::kAmber : rc::kGreen;
    f[1] = {ri::kTarget, c, fmt::format("{}%", p), "das que marcou",
            fmt::format("{} certas em {} marcadas", correct, answered)};
  } else {
    f[1] = {ri::kTarget, rc::kGrey, "–", "das que marcou", "Nenhuma marcada"};
  }
  if (result.expectedPct) {
    // A score of 55 against 60 expected gives -5, red and pointing down. A difference of zero
    // counts as good and shows "+0"; the plus is added by hand because the formatter writes only
    // the minus.
    const int64_t d = result.scorePct.value_or(0) - *result.expectedPct;
    f[2] = {d < 0 ? ri::kTrendDown : ri::kTrendUp, d < 0 ? rc::kRed : rc::kGreen,
            d >= 0 ? fmt::format("+{}", d) : fmt::format("{}", d), "pontos vs. esperado",
            fmt::format("Esperado: {}%", *result.expectedPct)};
  } else {
    f[2] = {ri::kTrendUp, rc::kGrey, "–", "pontos vs. esperado", "Sem referência para esta prova"};
  }
  return f;
}

bool resultIsMulti(const SimulationResultModel& result) {
  return result.membersTotal > 1;
}

bool resultHasMisses(const SimulationResultModel& result) {
  // A blank counts as a miss: with 10 questions, 8 answers and none wrong, the two left open are
  // enough.
  return result.wrong() > 0 || result.total - static_cast<int64_t>(result.answers.size()) > 0;
}

std::string resultRematchSubtitle(const SimulationResultModel& result) {
  if (result.mode == "duel") return "Outro duelo, questões novas. Seu rival recebe o convite.";
  return "Prova nova, mesma turma. Quem jogou recebe o convite.";
}

int64_t resultStripCount(int64_t total) {
  // A negative total becomes 0, so the vector sized from this in resultCellStates() never gets a
  // negative length.
  return std::clamp<int64_t>(total, 0, kResultStripMaxQuestions);
}

StripLayout resultStripLayout(int64_t n, double width) {
  StripLayout l;
  // 32 is the smallest cell of 26 plus a gap of 6. Ten cells need 320, so they stay on one line at
  // a width of 400, while twenty need 640 and wrap.
  if (n < 1 || 32.0 * static_cast<double>(n) > width) {
    l.wrap = true;
    l.cellWidth = 34;
    l.barHeight = 44;
    return l;
  }
  l.wrap = false;
  const double nd = static_cast<double>(n);
  // The n - 1 gaps are taken off before sharing the width: 10 cells in 400 get (400 - 54) / 10 =
  // 34.6 each. With few questions the upper limit of 56 keeps the cells from growing too wide.
  l.cellWidth = std::clamp((width - 6.0 * (nd - 1)) / nd, 26.0, 56.0);
  l.barHeight = 72;
  return l;
}

std::vector<ResultCellState> resultCellStates(const SimulationResultModel& result) {
  // Every cell starts blank, so a question without an answer needs no handling of its own.
  std::vector<ResultCellState> out(static_cast<std::size_t>(resultStripCount(result.total)),
                                   ResultCellState::blank);
  // The last answer of a number wins, as an index by number would keep it.
  for (const auto& a : result.answers) {
    // Question numbers start at 1. Numbers below that or past the strip's end are skipped, which
    // also keeps the index below within the vector.
    if (a.questionNumber < 1 || a.questionNumber > static_cast<int64_t>(out.size())) continue;
    out[static_cast<std::size_t>(a.questionNumber - 1)] =
        a.isCorrect ? ResultCellState::right : ResultCellState::wrong;
  }
  return out;
}

Color resultCellColour(ResultCellState state) {
  switch (state) {
    case ResultCellState::right:
      return rc::kGreen;
    case ResultCellState::wrong:
      return rc::kRed;
    case ResultCellState::blank:
      break;
  }
  return rc::kGrey;
}

std::string resultCellTooltip(int64_t number, ResultCellState state, std::optional<int64_t> roomPct,
                              std::optional<int64_t> expectedPct) {
  const char* word = state == ResultCellState::right   ? "certa"
                     : state == ResultCellState::wrong ? "errada"
                                                       : "em branco";
  std::string out = fmt::format("Questão {}: {}", number, word);
  if (roomPct) out += fmt::format(" · {}% da sala acertou", *roomPct);
  if (expectedPct) out += fmt::format(" · esperado {}%", *expectedPct);
  return out;
}

std::string resultStripSubtitle(bool roomBarsShown, bool expectedShown) {
  // The room's bars take precedence when both are shown; the expected mark is mentioned only when
  // it stands alone.
  if (roomBarsShown) return "Errou junto com a sala ou só você? A barra conta.";
  if (expectedShown) return "Errou onde quase todo mundo erra ou só você? O traço conta.";
  return "Toque numa questão para ver no gabarito.";
}

// y grows downwards, so a higher percentage gives a smaller y: at a height of 72, 75% puts the top
// of the fill at 18.
StripBarGeometry resultStripBar(double w, double h, std::optional<int64_t> roomPct,
                                std::optional<int64_t> expectedPct) {
  StripBarGeometry g;
  g.trackX = 0.3 * w;
  g.trackW = 0.4 * w;
  // A room share of zero leaves fillTop at its default, as if it were missing, because there would
  // be no bar to draw. An expected value of 0 still gets its tick, at the bottom edge.
  if (roomPct && *roomPct > 0)
    g.fillTop = h - h * static_cast<double>(std::min<int64_t>(*roomPct, 100)) / 100.0;
  if (expectedPct)
    g.tickY = h - h * static_cast<double>(std::clamp<int64_t>(*expectedPct, 0, 100)) / 100.0;
  // The tick runs from 12% to 88% of the cell, past the track's 30% to 70% on both sides, so it
  // stays visible over a full bar.
  g.tickX0 = 0.12 * w;
  g.tickX1 = 0.88 * w;
  return g;
}

AnswerSplit resultAnswerSplit(const SimulationResultModel& result) {
  AnswerSplit s;
  s.right = result.correct.value_or(0);
  s.wrong = result.wrong();
  // More answers than questions would make this negative, so it stops at 0. The upper bound is
  // also kept at 0 or more, since std::clamp requires its bounds to be in order.
  s.blank = std::clamp<int64_t>(result.total - static_cast<int64_t>(result.answers.size()), 0,
                                std::max<int64_t>(result.total, 0));
  const int64_t denom = std::max<int64_t>(result.total, 1);
  // Weights are in thousandths of the exam: 1 of 3 gives 333. The lower limit of 1 keeps a tiny
  // share, such as 1 of 3000, from rounding away; rounding also means the weights need not add up
  // to exactly 1000.
  auto weight = [denom](int64_t count) {
    return std::clamp<int64_t>(
        static_cast<int64_t>(
            std::lround(static_cast<double>(count) * 1000.0 / static_cast<double>(denom))),
        1, 1000);
  };
  // Empty groups get no segment, so the minimum weight above applies only to counts over zero.
  if (s.right > 0) s.segments.push_back({ResultCellState::right, weight(s.right)});
  if (s.wrong > 0) s.segments.push_back({ResultCellState::wrong, weight(s.wrong)});
  if (s.blank > 0) s.segments.push_back({ResultCellState::blank, weight(s.blank)});
  return s;
}

std::string resultSplitLabel(ResultCellState kind, int64_t count) {
  switch (kind) {
    case ResultCellState::right:
      return fmt::format("{} {}", count, count == 1 ? "certa" : "certas");
    case ResultCellState::wrong:
      return fmt::format("{} {}", count, count == 1 ? "errada" : "erradas");
    case ResultCellState::blank:
      break;
  }
  return fmt::format("{} em branco", count);
}

std::optional<CelebrationReason> resultCelebrationReason(const SimulationResultModel& result) {
  // The same cut of 80 as the top score band in ResultHeadline::of(). A missing score counts as 0
  // and gives no celebration.
  if (result.scorePct.value_or(0) >= 80) return CelebrationReason::highScore;
  return std::nullopt;
}

ConfettiConfig resultConfetti() {
  // The values are matched to the fields by position, so their order has to follow the declaration
  // of ConfettiConfig.
  return {0,
          18,
          8,
          18,
          0.28,
          0.05,
          {rc::kGold, rc::kBrand, rc::kLightPurple, rc::kGreen},
          std::numbers::pi / 2,
          900};
}

// Returns the effects at most once per object. A call made before mounting or without a reason
// does not use up that one time, so it can be repeated until the conditions hold. Reduced motion
// switches off only the first effect.
std::optional<SimCelebrationState::Effects> SimCelebrationState::play(bool mounted, bool hasReason,
                                                                      bool reducedMotion) {
  if (played_ || !mounted || !hasReason) return std::nullopt;
  played_ = true;
  return Effects{!reducedMotion, true, true};
}

// Two codes get their own text and a true flag; every other code goes through the shared error
// messages with the flag false.
ResultErrorLook resultErrorLook(const std::string& code) {
  if (code == "simulation_not_submitted") return {kResultProcessingText, true};
  if (code == "load_timeout")
    return {"O carregamento demorou mais que o esperado. Tente novamente.", true};
  return {toSimulationErrorMessage(code), false};
}

}  // namespace pexaro
