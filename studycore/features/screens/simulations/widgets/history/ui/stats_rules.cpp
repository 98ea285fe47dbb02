/*
 * Holds the decisions behind the statistics views: rounding, colours, grid columns, tiers, chart
 * points and the sentences shown under each block. The functions keep no state and build no
 * widgets; they take room data or a MySimView and return plain values. Several limits appear in
 * more than one function and have to move together, such as the 70% that marks an easy question.
 * The sentence builders test their cases from the most to the least specific and rely on that
 * order. Where there is nothing to say, they return an empty result or a neutral sentence.
 */
#include "features/screens/simulations/widgets/history/ui/stats_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "core/text/number_format.h"
#include "core/utils/tag_label.h"

namespace pexaro {

namespace {

using namespace stats_colours;

constexpr char32_t kIconRise = 0xE04D, kIconFall = 0xE045, kIconFlat = 0xE11C;

// Questions by number, for joining answers and statistics.
template <typename T>
std::map<int64_t, const T*> statsIndexBy(const std::vector<T>& items) {
  // Stores pointers into the caller's vector, so the map must not outlive it, and the vector must
  // not change while the map is in use. If a question number occurs twice, `emplace` keeps the
  // first entry.
  std::map<int64_t, const T*> out;
  for (const auto& i : items) out.emplace(i.questionOrder, &i);
  return out;
}

// Finds how many items of at least `minItem` fit in a row, then widens them to fill it. n items
// have only n - 1 gaps, hence the extra `gap` on the width: 400 with items of 46 and a gap of 7
// gives 407 / 53 = 7.68, so 7 items of about 51.1. `lo` must not exceed `hi`.
FlowLayout statsFlow(double width, double minItem, double gap, int lo, int hi) {
  FlowLayout f;
  const double n = std::floor((width + gap) / (minItem + gap));
  // The finite check has to come before the cast, because converting infinity or NaN to int is
  // undefined. The lower bound wins over the minimum size, so in a very narrow space the items
  // become smaller than `minItem`.
  f.perRow = static_cast<int>(
      std::clamp(std::isfinite(n) ? n : 1.0, static_cast<double>(lo), static_cast<double>(hi)));
  // On a width smaller than the gaps alone the result would be negative, so it stops at 0.
  f.itemWidth = std::max(0.0, (width - (f.perRow - 1) * gap) / f.perRow);
  return f;
}

}  // namespace

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. Infinity and NaN become 0, because
// rounding them to an integer has no defined result.
int64_t statsNearest(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int64_t>(std::llround(value));
}

// One decimal with the comma used in Portuguese: 4.5 becomes "4,5".
std::string statsDecimal(double value) {
  std::string s = formatFixed(value, 1);
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// Each limit belongs to the better colour: 40 is already amber, 60 gold and 80 green. The tiers in
// statsTierFor change at the same values, with one more step at 90.
Color statsScoreColor(int64_t percent) {
  if (percent < 40) return kRed;
  if (percent < 60) return kAmber;
  if (percent < 80) return kGold;
  return kGreen;
}

// Mixes the colour into the card face and gives an opaque result. The colour's own transparency is
// dropped first, so `amount` alone sets the strength.
Color statsTint(Color colour, double amount) {
  return Color::lerp(kCardFace, colour.withAlpha(255), std::clamp(amount, 0.0, 1.0));
}

// The colour says whether the change is good, while the icon and the sign say which way the number
// went. With `lowerIsBetter`, a change of -5 is green but still shows a falling icon and "−5".
StatsDeltaLook statsDeltaLook(int64_t delta, const std::string& suffix, bool lowerIsBetter) {
  const int64_t judged = lowerIsBetter ? -delta : delta;
  StatsDeltaLook look;
  look.colour = judged > 0 ? kGreen : judged < 0 ? kRed : kLightGrey;
  look.icon = delta > 0 ? kIconRise : delta < 0 ? kIconFall : kIconFlat;
  // Zero has no sign. The negative case writes the typographic minus itself, so it formats the
  // value without its sign.
  if (delta == 0)
    look.text = "0";
  else if (delta > 0)
    look.text = fmt::format("+{}", delta);
  else
    look.text = fmt::format("\u2212{}", delta == INT64_MIN ? INT64_MAX : -delta);
  look.text += suffix;
  return look;
}

// Returns before the shared calculation for an empty strip, because clamping between 1 and 0 is
// undefined. There are never more columns than tiles: width 500 with tiles of 150 and a gap of 10
// gives 3 columns of 160, but 2 tiles get 2 wider columns.
FlowLayout metricStripLayout(double width, std::size_t count, double minTileWidth, double gap) {
  if (count == 0) return {0, 0};
  return statsFlow(width, minTileWidth, gap, 1, static_cast<int>(count));
}

// Keeps between 5 and 14 cells per row. In a narrow window a width of 320 gives 327 / 53, so 6
// cells of 47.5.
FlowLayout questionGridLayout(double width, bool wideWindow) {
  return statsFlow(width, wideWindow ? 52 : 46, 7, 5, 14);
}

FlowLayout answerKeyGridLayout(double width, double gap) {
  return statsFlow(width, 230, gap, 1, 4);
}

int gabaritoDialogColumns(double width) {
  return width >= 820 ? 2 : 1;
}

// A colour set on the point wins over the rules. Blank is tested before `correct`, since a
// question without an answer would otherwise turn red.
Color questionBarColour(const QuestionPoint& p) {
  if (p.color) return *p.color;
  if (p.blank) return kGrey;
  return p.correct ? kGreen : kRed;
}

// A given maximum is used as it is, even if a value exceeds it. Otherwise the room averages count
// too, so that a background bar taller than the student's still fits, and 22% is added as
// headroom: a largest value of 50 gives 61. When all values are 0 the top is 10, because an axis
// of height 0 would have no steps.
double questionChartTop(const std::vector<QuestionPoint>& points, std::optional<double> maxY) {
  if (maxY) return *maxY;
  double m = 0;
  for (const auto& p : points) {
    m = std::max(m, p.value);
    if (p.shadow) m = std::max(m, *p.shadow);
  }
  return m > 0 ? m * 1.22 : 10;
}

// The 34 taken off is the width that the charts' value axis reserves, so only the plot is shared
// out. A width of 334 with 20 questions gives 0.55 * 300 / 20 = 8.25. The limits keep bars between
// 3 and 22.
double questionBarWidth(std::size_t count, double width) {
  if (count == 0) return 8;
  return std::clamp(0.55 * (width - 34) / static_cast<double>(count), 3.0, 22.0);
}

// Takes about a quarter of a bucket's share, since a group may hold two rods side by side. A width
// of 300 with 5 buckets gives 60 * 0.26 = 15.6.
double difficultyBarWidth(double width, std::size_t count) {
  if (count == 0) return 6;
  return std::clamp(width / static_cast<double>(count) * 0.26, 6.0, 20.0);
}

std::string difficultyWord(double d) {
  if (d <= 3) return "Fácil";
  if (d <= 6) return "Média";
  return "Difícil";
}

Color difficultyColour(double d) {
  if (d <= 3) return kMint;
  if (d <= 6) return kGold;
  return kViolet;
}

int difficultyDots(double d) {
  if (d <= 3) return 1;
  if (d <= 6) return 2;
  return 3;
}

// Tested from the top down, so each line needs only its lower limit. 80 is strong, 79 solid, and
// anything below 40 is rebuild.
StatsTier statsTierFor(int64_t p) {
  if (p >= 90) return StatsTier::elite;
  if (p >= 80) return StatsTier::strong;
  if (p >= 60) return StatsTier::solid;
  if (p >= 40) return StatsTier::close;
  return StatsTier::rebuild;
}

std::string statsTierName(StatsTier t) {
  switch (t) {
    case StatsTier::elite:
      return "StatsTier.elite";
    case StatsTier::strong:
      return "StatsTier.strong";
    case StatsTier::solid:
      return "StatsTier.solid";
    case StatsTier::close:
      return "StatsTier.close";
    case StatsTier::rebuild:
      break;
  }
  return "StatsTier.rebuild";
}

// The last case leaves the switch, so the return at the end serves it and also any value outside
// the enum. The switch lists every tier, which lets a compiler warn when one is added.
std::string statsTierHeadline(StatsTier t) {
  switch (t) {
    case StatsTier::elite:
      return "Você destruiu essa prova";
    case StatsTier::strong:
      return "Você tá voando";
    case StatsTier::solid:
      return "Tá no caminho certo";
    case StatsTier::close:
      return "Faltou pouco";
    case StatsTier::rebuild:
      break;
  }
  return "Bora revisar isso";
}

std::string statsTierFace(StatsTier t) {
  switch (t) {
    case StatsTier::elite:
    case StatsTier::strong:
      return "assets/icons/face-very-happy.svg";
    case StatsTier::solid:
      return "assets/icons/face-happy.svg";
    default:
      break;
  }
  return "assets/icons/face-neutral.svg";
}

// The colours don't follow the ranking: elite and solid share gold, and strong is green. The tier
// can't be worked out from its accent.
Color statsTierAccent(StatsTier t) {
  switch (t) {
    case StatsTier::elite:
    case StatsTier::solid:
      return kGold;
    case StatsTier::strong:
      return kGreen;
    case StatsTier::close:
      return kAmber;
    case StatsTier::rebuild:
      break;
  }
  return kLightBlue;
}

// The first three places get a picture and no text, all others a text and no picture. Callers
// check the optional path to know which to show.
MedalMark medalMark(int64_t place) {
  if (place == 1) return {"assets/bradges/medal-gold.svg", ""};
  if (place == 2) return {"assets/bradges/medal-silver.svg", ""};
  if (place == 3) return {"assets/bradges/medal-bronze.svg", ""};
  return {std::nullopt, fmt::format("#{}", place)};
}

// Seconds are dropped, not rounded: 3900 gives "1h 5min", 3600 gives "1h" and 59 gives "0min".
std::string roomFmtDuration(int64_t seconds) {
  const int64_t h = seconds / 3600;
  int64_t rest = seconds % 3600;
  if (rest < 0) rest += 3600;
  const int64_t m = rest / 60;
  if (h > 0 && m > 0) return fmt::format("{}h {}min", h, m);
  if (h > 0) return fmt::format("{}h", h);
  return fmt::format("{}min", m);
}

// One bar per question, with the room's average time as the shadow behind it. A blank question
// keeps its seconds in `value`, although the chart draws it as a sliver.
std::vector<QuestionPoint> mySimTimePoints(const MySimView& view) {
  std::vector<QuestionPoint> out;
  for (const auto& q : view.questions()) {
    QuestionPoint p;
    p.number = q.order;
    p.value = static_cast<double>(q.seconds);
    p.correct = q.correct;
    p.blank = !q.answered;
    // An average of 0 holds no information, so it adds neither a shadow nor a tooltip line.
    if (q.roomAvgSeconds && *q.roomAvgSeconds >= 1)
      p.shadow = static_cast<double>(*q.roomAvgSeconds);
    p.lines.push_back(!q.answered ? "não respondida" : q.correct ? "você acertou" : "você errou");
    if (q.roomAvgSeconds && *q.roomAvgSeconds > 0)
      p.lines.push_back(fmt::format("sala: {}s", *q.roomAvgSeconds));
    if (q.group) p.lines.push_back(tagLabel(*q.group));
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<QuestionCell> mySimQuestionCells(const MySimView& view) {
  std::vector<QuestionCell> out;
  for (const auto& q : view.questions()) {
    QuestionCell c;
    c.number = q.order;
    c.correct = q.correct;
    c.blank = !q.answered;
    c.tooltip = view.cellTooltip(q);
    // Marks the easy points lost: answered, wrong, and a general rate of at least 70%. An unknown
    // rate counts as 0 and so never marks. mySimReviewTone repeats this condition, and
    // mySimGoldFrameTakeaway counts its result.
    c.highlight = q.answered && !q.correct && q.globalPct.value_or(0) >= 70;
    out.push_back(std::move(c));
  }
  return out;
}

// Without insights the list is empty, and the trend chart then shows its notice. Past exams are
// labelled by their position counted from 1 and the current one "agora", so the order of the trend
// data is the order on the axis.
std::vector<TrendPoint> mySimTrendPoints(const MySimView& view) {
  std::vector<TrendPoint> out;
  if (!view.insights()) return out;
  const auto& trend = view.insights()->trend;
  for (std::size_t i = 0; i < trend.size(); ++i) {
    const auto& t = trend[i];
    TrendPoint p;
    p.value = static_cast<double>(t.scorePct);
    p.label = t.isCurrent ? "agora" : std::to_string(i + 1);
    p.highlight = t.isCurrent;
    p.lines.push_back(t.isCurrent ? "este simulado" : t.title.value_or("simulado"));
    out.push_back(std::move(p));
  }
  return out;
}

// The order of the pushes is the order of the pills. Each fact is left out when it would say
// nothing, so the list may be empty.
std::vector<StatsHeroFact> mySimHeroFacts(const MySimView& view) {
  std::vector<StatsHeroFact> out;
  // A rank needs at least two people; a solo exam shows none. The first three places are gold.
  const auto L = static_cast<int64_t>(view.stats().leaderboard.size());
  if (L > 1)
    out.push_back(
        {0xE36F, fmt::format("{}º de {}", view.rank(), L), view.rank() <= 3 ? kGold : kLightGrey});
  const auto& result = view.stats().myResult;
  if (result && result->timeSpent && *result->timeSpent > 0)
    out.push_back({0xE1E0, formatDuration(view.totalSeconds()), kLightBlue});
  if (view.avgSeconds() > 0)
    out.push_back({0xE296, fmt::format("Ritmo de leitura: {}s", view.avgSeconds()), kLightBlue});
  if (result && result->timedOut) out.push_back({0xE1E0, "Tempo esgotado", kAmber});
  if (view.blank() > 0)
    out.push_back({0xE07E,
                   view.blank() == 1 ? "1 em branco" : fmt::format("{} em branco", view.blank()),
                   kAmber});
  return out;
}

// The fields are copied by position, so this list has to follow the declared order of
// DifficultyBucket.
std::vector<DifficultyBucket> mySimDifficultyBuckets(const MySimView& view) {
  std::vector<DifficultyBucket> out;
  for (const auto& b : view.difficultyBuckets())
    out.push_back({b.level, b.total, b.correct, b.pct, b.expectedPct});
  return out;
}

// Looks for the wrong answer that cost the most time and reports it only if it stands out. Blank
// questions and those without a recorded time don't compete.
std::optional<MySimQuestion> mySimSlowestWrong(const MySimView& view) {
  std::optional<MySimQuestion> best;
  for (const auto& q : view.questions()) {
    if (!q.answered || q.correct || q.seconds <= 0) continue;
    // The strict comparison keeps the earlier question when two took equally long.
    if (!best || q.seconds > best->seconds) best = q;
  }
  // More than one and a half times the average is needed: with an average of 60 s, 90 s isn't
  // enough and 91 s is.
  if (best && static_cast<double>(best->seconds) > 1.5 * static_cast<double>(view.avgSeconds()))
    return best;
  return std::nullopt;
}

// The list gives both which blocks exist and their order. The podium needs a second person on the
// board, and the head to head needs the student's answers as well as the room's statistics,
// because buildRoomDuels joins the two.
std::vector<RoomBlock> roomBlocks(const RoomStats& stats, bool multiplayer) {
  std::vector<RoomBlock> out{RoomBlock::header};
  if (multiplayer && stats.leaderboard.size() > 1) out.push_back(RoomBlock::podium);
  if (!stats.questionStats.empty()) out.push_back(RoomBlock::rundown);
  if (multiplayer && !stats.myAnswers.empty() && !stats.questionStats.empty())
    out.push_back(RoomBlock::headToHead);
  if (!stats.gabarito.empty()) out.push_back(RoomBlock::answerKey);
  return out;
}

std::vector<RoomBlock> soloRoomBlocks(const RoomStats& stats) {
  return roomBlocks(stats, false);
}

// Compares each answer of the student with the rest of the room and keeps those where she differed
// from it. If 3 of 5 got a question right and she missed it, the rest scored 3 of 4, so 75%, and
// it goes to `missed`. Had she been one of the 3, the rest would have 2 of 4, which isn't below
// 50, so nothing is kept.
RoomDuels buildRoomDuels(const std::vector<MyAnswer>& myAnswers,
                         const std::vector<QuestionStat>& questionStats) {
  const auto byOrder = statsIndexBy(questionStats);
  RoomDuels out;
  for (const auto& a : myAnswers) {
    // Answers without statistics for their question are passed over, as there is nothing to
    // compare them with.
    const auto it = byOrder.find(a.questionOrder);
    if (it == byOrder.end()) continue;
    const QuestionStat& s = *it->second;
    // Takes the student out of the count. With nobody else left the question is skipped, which
    // also prevents a division by zero below.
    const int64_t others = s.totalAnswers - 1;
    if (others < 1) continue;
    // Counts that disagree with the user's own answer (a right answer she is not counted in)
    // never make a share past the whole room or below nobody.
    const int64_t othersRight =
        std::clamp<int64_t>(a.isCorrect ? s.correctCount - 1 : s.correctCount, 0, others);
    const int64_t pct =
        statsNearest(static_cast<double>(othersRight) * 100.0 / static_cast<double>(others));
    // Exactly 50% counts as the room getting it right, so it can be a miss but not a win.
    if (!a.isCorrect && pct >= 50) out.missed.push_back({a, pct, s});
    if (a.isCorrect && pct < 50) out.won.push_back({a, pct, s});
  }
  // The misses begin with the question most others got right, the wins with the one fewest did.
  // The stable sort leaves equal shares in the order of the answers.
  std::stable_sort(out.missed.begin(), out.missed.end(),
                   [](const RoomDuel& x, const RoomDuel& y) { return x.othersPct > y.othersPct; });
  std::stable_sort(out.won.begin(), out.won.end(),
                   [](const RoomDuel& x, const RoomDuel& y) { return x.othersPct < y.othersPct; });
  return out;
}

// Returns all questions tied at the lowest accuracy, in question order: with 40, 25 and 25 both of
// the last two. The tie is exact, since the percentages are whole numbers.
std::vector<QuestionStat> hardestQuestions(const std::vector<QuestionStat>& stats) {
  // `front()` below needs at least one element.
  if (stats.empty()) return {};
  int64_t lowest = stats.front().accuracyPct;
  for (const auto& s : stats) lowest = std::min(lowest, s.accuracyPct);
  std::vector<QuestionStat> out;
  for (const auto& s : stats)
    if (s.accuracyPct == lowest) out.push_back(s);
  std::stable_sort(out.begin(), out.end(), [](const QuestionStat& a, const QuestionStat& b) {
    return a.questionOrder < b.questionOrder;
  });
  return out;
}

// Joins as in a Portuguese sentence: 3, 7 and 12 become "3, 7 e 12", and two numbers get just the
// " e ".
std::string joinQuestionNumbers(const std::vector<int64_t>& numbers) {
  if (numbers.empty()) return {};
  std::string out = std::to_string(numbers.front());
  for (std::size_t i = 1; i < numbers.size(); ++i)
    out += (i + 1 == numbers.size() ? " e " : ", ") + std::to_string(numbers[i]);
  return out;
}

int64_t gabaritoTotalAnswers(const GabaritoQuestion& q) {
  int64_t sum = 0;
  for (const auto& a : q.distribution) sum += a.count;
  return sum;
}

// Each share is rounded on its own, so the shares of a question may not add up to 100: three
// options with one answer each give 33 apiece. Without answers the share is 0.
int64_t gabaritoShare(int64_t count, int64_t total) {
  if (total < 1) return 0;
  return statsNearest(static_cast<double>(count) * 100.0 / static_cast<double>(total));
}

// Speaks about the hardest question, or all that tie for it. The cases are tried in this order:
// nobody answered, she was alone and right, she got the hardest right, and last she missed at
// least one of them.
Takeaway roomRundownTakeaway(const std::vector<QuestionStat>& questionStats,
                             const std::vector<MyAnswer>& myAnswers) {
  std::vector<QuestionStat> answered;
  // Questions nobody answered are removed first, as they say nothing about difficulty and could
  // otherwise pass for the hardest. After the check below, `hardest` has at least one entry, so
  // `front()` is valid.
  for (const auto& s : questionStats)
    if (s.totalAnswers > 0) answered.push_back(s);
  if (answered.empty()) return {TakeawayKind::neutral, "Ninguém respondeu esta prova ainda.", {}};
  const auto mine = statsIndexBy(myAnswers);
  const auto hardest = hardestQuestions(answered);
  const int64_t pct = hardest.front().accuracyPct;
  std::vector<int64_t> numbers;
  bool allRight = true;
  for (const auto& h : hardest) {
    numbers.push_back(h.questionOrder);
    const auto it = mine.find(h.questionOrder);
    // A hardest question she has no answer for counts as not right, so the praise needs every tied
    // question answered correctly.
    if (it == mine.end() || !it->second->isCorrect) allRight = false;
  }
  const std::string joined = joinQuestionNumbers(numbers);
  const bool plural = hardest.size() >= 2;
  // Nobody but the student answered (a solo exam): there is no room to be compared with, so the
  // sentence speaks of her own misses.
  const bool alone = std::all_of(answered.begin(), answered.end(),
                                 [](const QuestionStat& s) { return s.totalAnswers <= 1; });
  // When she is the only one who answered, getting the least accurate questions right means that
  // none was missed. That is why this sentence may speak for all the answered questions and not
  // just the hardest.
  if (alone && allRight)
    return {TakeawayKind::good,
            answered.size() == 1
                ? std::string("Você acertou a questão que respondeu.")
                : fmt::format("Você acertou as {} questões que respondeu.", answered.size()),
            {}};
  if (allRight) {
    return {TakeawayKind::good,
            plural ? fmt::format("As questões {} empataram como as mais difíceis da sala ({}% "
                                 "acertaram) e você acertou todas.",
                                 joined, pct)
                   : fmt::format("A questão {} foi a mais difícil da sala ({}% acertaram) e você "
                                 "acertou.",
                                 joined, pct),
            {}};
  }
  std::string sentence;
  if (alone)
    // The lowest share of one student is a question she missed.
    sentence = plural ? fmt::format("Você errou as questões {}.", joined)
                      : fmt::format("Você errou a questão {}.", joined);
  else
    sentence = plural ? fmt::format(
                            "As questões {} empataram como as que mais derrubaram a "
                            "sala: só {}% acertaram.",
                            joined, pct)
                      : fmt::format("A questão {} derrubou a sala: só {}% acertaram.", joined, pct);
  Takeaway t{TakeawayKind::neutral, std::move(sentence), {}};
  std::string key;
  // Lists the right options of the tied questions, for example "Q4 B · Q9 D". Questions without a
  // known option are skipped, and if none has one the detail stays unset.
  for (const auto& h : hardest) {
    if (!h.correctLabel) continue;
    if (!key.empty()) key += " · ";
    key += fmt::format("Q{} {}", h.questionOrder, *h.correctLabel);
  }
  if (!key.empty()) t.detail = "Gabarito: " + key + ".";
  return t;
}

// Misses come before wins, even when there are more wins. The last sentence claims that no easy
// question slipped by, which holds only because `missed` is known to be empty there.
Takeaway roomHeadToHeadTakeaway(const RoomDuels& duels) {
  if (duels.missed.empty() && duels.won.empty())
    return {TakeawayKind::neutral, "Você acompanhou a sala questão a questão.",
            "Nenhuma questão em que você destoou claramente do resto da turma."};
  if (!duels.missed.empty())
    return {TakeawayKind::attention,
            duels.missed.size() == 1
                ? std::string("Uma questão que o resto da sala acertou escapou de você.")
                : fmt::format("{} questões que o resto da sala acertou escaparam de você.",
                              duels.missed.size()),
            "Comece a revisão por elas, são as mais baratas."};
  return {TakeawayKind::good,
          duels.won.size() == 1
              ? std::string("Você virou 1 questão que o resto da sala errou e não deixou passar "
                            "nenhuma fácil.")
              : fmt::format("Você virou {} questões que o resto da sala errou e não deixou passar "
                            "nenhuma fácil.",
                            duels.won.size()),
          {}};
}

// The percentage leaves the student out, as in buildRoomDuels. The correct option and her own
// choice are added only if known, so a blank answer simply ends the text earlier.
std::string roomDuelTooltip(const RoomDuel& d) {
  std::string out =
      fmt::format("Questão {} · {}% do resto da sala acertou", d.stat.questionOrder, d.othersPct);
  if (d.stat.correctLabel) out += " · gabarito " + *d.stat.correctLabel;
  if (d.mine.selectedLabel) out += " · você marcou " + *d.mine.selectedLabel;
  return out;
}

// Takes the first entry as the leader, so the list must arrive sorted by place. An empty list
// gives an empty takeaway.
Takeaway roomPodiumTakeaway(const std::vector<LeaderboardEntry>& lb) {
  if (lb.empty()) return {};
  const auto& leader = lb.front();
  if (leader.isMe) {
    // The student is on the board too, so the opponents are one fewer than the entries: two
    // entries give "1 adversário".
    const auto n = lb.size() - 1;
    return {TakeawayKind::good, fmt::format("Você ficou em primeiro com {}%.", leader.scorePct),
            fmt::format("Contra {} {}.", n, lb.size() == 2 ? "adversário" : "adversários")};
  }
  Takeaway t{
      TakeawayKind::neutral, fmt::format("{} liderou com {}%.", leader.name, leader.scorePct), {}};
  // The gap is in percentage points, not places. If she isn't on the list or is level with the
  // leader, no detail is added.
  const auto me = std::find_if(lb.begin(), lb.end(), [](const auto& e) { return e.isMe; });
  if (me != lb.end() && leader.scorePct - me->scorePct > 0)
    t.detail = fmt::format("Você ficou {} pontos atrás.", leader.scorePct - me->scorePct);
  return t;
}

// Shortens a name to its first word to fit under the podium; a name without a space stays whole.
std::string podiumLabel(const LeaderboardEntry& e) {
  if (e.isMe) return "Você";
  const auto space = e.name.find(' ');
  return space == std::string::npos ? e.name : e.name.substr(0, space);
}

// A single slow miss is more useful than an average, so it is tried first. Its detail names the
// topic when the question has one.
Takeaway mySimPaceTakeaway(const MySimView& view) {
  if (const auto slow = mySimSlowestWrong(view)) {
    return {TakeawayKind::attention,
            fmt::format("A questão {} comeu {}s e você errou.", slow->order, slow->seconds),
            slow->group ? "Assunto: " + tagLabel(*slow->group) + "."
                        : std::string("Tempo alto em questão errada costuma ser assunto que ainda "
                                      "não fechou.")};
  }
  Takeaway t{TakeawayKind::neutral,
             fmt::format("Seu ritmo de leitura foi de {}s por questão.", view.avgSeconds()),
             {}};
  // The delta is measured against the student's own usual pace, and a positive one means slower.
  // The faster case removes the minus because the wording already gives the direction.
  const auto d = view.paceDelta();
  if (!d)
    t.detail = "Com mais simulados dá para comparar com o seu ritmo normal.";
  else if (*d > 0)
    t.detail = fmt::format("Isso é {}s mais lento que o seu ritmo de costume.", *d);
  else
    t.detail = fmt::format("Isso é {}s mais rápido que o seu ritmo de costume.", -*d);
  return t;
}

// Compares with the mean of the earlier exams, so the first exam gets a sentence that explains why
// there is no comparison yet. Falling below the mean stays neutral rather than a warning, as one
// exam proves no trend.
Takeaway mySimTrendTakeaway(const MySimView& view) {
  const auto& ins = view.insights();
  if (!ins || !ins->personal.deltaVsAvg)
    return {TakeawayKind::neutral, "Ainda não dá para comparar com sua média.",
            "A partir do segundo simulado a linha começa a contar uma história."};
  const int64_t d = *ins->personal.deltaVsAvg;
  if (d < 0)
    return {TakeawayKind::neutral,
            fmt::format("Este foi {} pontos abaixo da média dos seus anteriores{}.", -d,
                        view.previousAvgLabel()),
            "Uma prova só não define tendência, vale olhar a linha inteira."};
  if (d == 0)
    return {TakeawayKind::good, "Exatamente na média dos seus anteriores.", view.recordLine()};
  return {TakeawayKind::good,
          fmt::format("Este foi {} pontos acima da média dos seus anteriores{}.", d,
                      view.previousAvgLabel()),
          view.recordLine()};
}

// Uses the delta that came with the insights if there is one and otherwise subtracts: a score of
// 72 against 65 expected gives 7. Without an expected rate there is no result, even if a delta is
// present.
std::optional<int64_t> mySimExpectationDelta(const MySimView& view) {
  const auto& ins = view.insights();
  if (!ins || !ins->difficulty.expectedPct) return std::nullopt;
  if (ins->difficulty.delta) return ins->difficulty.delta;
  return view.scorePct() - *ins->difficulty.expectedPct;
}

// Says where the general rates come from. One estimated question is enough to call the whole an
// estimate: 9 community rated out of 10 still gives that note. Questions without a rate aren't
// counted, and with none left the note is empty.
std::string mySimSourceNote(const MySimView& view) {
  int64_t g = 0, c = 0;
  for (const auto& q : view.questions()) {
    if (!q.globalPct) continue;
    ++g;
    if (q.communityRated) ++c;
  }
  if (g == 0) return {};
  if (c < g)
    return "Estimado pela dificuldade catalogada, a base de respostas ainda está crescendo.";
  return "Baseado em quem já respondeu estas questões.";
}

Takeaway mySimExpectationTakeaway(const MySimView& view) {
  // A missing delta is read as 0 and leads to the "exactly as expected" sentence. Callers can tell
  // the two apart by asking mySimExpectationDelta first.
  const int64_t d = mySimExpectationDelta(view).value_or(0);
  const std::string note = mySimSourceNote(view);
  std::optional<std::string> detail;
  if (!note.empty()) detail = note;
  if (d > 0)
    return {TakeawayKind::good,
            fmt::format("Você ficou {} pontos acima do esperado para uma prova deste nível.", d),
            detail};
  if (d == 0)
    return {TakeawayKind::good, "Você ficou exatamente no esperado para esta prova.", detail};
  return {TakeawayKind::attention,
          fmt::format("Você ficou {} pontos abaixo do esperado para uma prova deste nível.", -d),
          detail};
}

// A weakness of 40% or less goes before any strength. Above that the strongest skill leads and the
// weakest becomes its contrast. With neither, the text says that there were too few questions to
// judge.
Takeaway mySimSkillTakeaway(const MySimView& view) {
  const auto weakest = view.weakestSkill();
  const std::string axis = view.skillAxisLabel();
  if (weakest && weakest->pct <= 40) {
    const std::string label = tagLabel(weakest->name);
    return {TakeawayKind::attention,
            weakest->correct > 0
                ? fmt::format("Seu ponto mais fraco foi {}: {} de {}.", label, weakest->correct,
                              weakest->total)
                : fmt::format("Você errou todas as {} de {}.", weakest->total, label),
            "É por aí que vale começar a revisão."};
  }
  if (const auto strongest = view.strongestSkill()) {
    Takeaway t{TakeawayKind::good,
               fmt::format("{} foi seu forte: {} de {}.", tagLabel(strongest->name),
                           strongest->correct, strongest->total),
               {}};
    if (weakest)
      t.detail = fmt::format("O oposto de {}, com {}%.", tagLabel(weakest->name), weakest->pct);
    return t;
  }
  return {TakeawayKind::neutral, fmt::format("Poucas questões por {} nesta prova.", axis),
          fmt::format("Com 4 ou mais de um mesmo {} dá para afirmar alguma coisa.", axis)};
}

// Returns nothing when there are no such questions, so the caller can leave out the whole block.
std::optional<Takeaway> mySimClutchTakeaway(const MySimView& view) {
  const auto clutch = view.clutchQuestions();
  if (clutch.empty()) return std::nullopt;
  std::string numbers;
  for (const auto& q : clutch) numbers += (numbers.empty() ? "" : ", ") + std::to_string(q.order);
  return Takeaway{TakeawayKind::good,
                  clutch.size() == 1
                      ? std::string("Você acertou 1 questão que a maioria erra.")
                      : fmt::format("Você acertou {} questões que a maioria erra.", clutch.size()),
                  "Questão " + numbers + "."};
}

// Counts the highlighted cells produced by mySimQuestionCells, so the number in the sentence
// always matches the gold frames on the map.
std::optional<Takeaway> mySimGoldFrameTakeaway(const MySimView& view) {
  std::size_t n = 0;
  for (const auto& c : mySimQuestionCells(view))
    if (c.highlight) ++n;
  if (n == 0) return std::nullopt;
  return Takeaway{TakeawayKind::attention,
                  n == 1
                      ? std::string("1 questão com moldura dourada: errada, mas a maioria acerta.")
                      : fmt::format("{} questões com moldura dourada: erradas, mas a maioria "
                                    "acerta.",
                                    n),
                  "São os pontos mais baratos de recuperar."};
}

// Collects what is known about the question and joins it, for example "72% das pessoas acertam ·
// você marcou B · 95s". A rate that isn't community rated is marked with "≈" as an estimate. With
// nothing known a fixed text is used, which also keeps `front()` valid.
std::string mySimReviewReason(const MySimQuestion& q) {
  std::vector<std::string> parts;
  if (q.globalPct)
    parts.push_back(q.communityRated ? fmt::format("{}% das pessoas acertam", *q.globalPct)
                                     : fmt::format("≈{}% de acerto esperado", *q.globalPct));
  if (q.roomPct) parts.push_back(fmt::format("{}% da sala acertou", *q.roomPct));
  if (q.selectedLabel) parts.push_back("você marcou " + *q.selectedLabel);
  if (q.seconds > 0) parts.push_back(fmt::format("{}s", q.seconds));
  if (parts.empty()) return "Vale revisar.";
  std::string out = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) out += " · " + parts[i];
  return out;
}

Color mySimReviewTone(const MySimQuestion& q) {
  // Red is for a wrong answer to a question most people get right, by the same test as the
  // highlight in mySimQuestionCells. All else, blanks included, is amber.
  return q.answered && !q.correct && q.globalPct.value_or(0) >= 70 ? kRed : kAmber;
}

// Blank is decided first, so `correct` has a meaning only for answered questions.
QuestionState questionState(const MySimQuestion& q) {
  if (!q.answered) return QuestionState::blank;
  return q.correct ? QuestionState::right : QuestionState::wrong;
}

std::string questionStateText(QuestionState s) {
  switch (s) {
    case QuestionState::blank:
      return "Em branco";
    case QuestionState::right:
      return "Você acertou";
    case QuestionState::wrong:
      break;
  }
  return "Você errou";
}

Color questionStateTone(QuestionState s) {
  switch (s) {
    case QuestionState::blank:
      return kGrey;
    case QuestionState::right:
      return kGreen;
    case QuestionState::wrong:
      break;
  }
  return kRed;
}

// Lists label and value pairs in display order and leaves out what is unknown. With `sheet` set
// the list also gives the result and the topic and writes the difficulty in words, "Média (5 de
// 10)" instead of "Média (5/10)".
std::vector<QuestionFact> questionFacts(const MySimQuestion& q, bool sheet) {
  std::vector<QuestionFact> out;
  if (sheet) out.push_back({"Resultado", questionStateText(questionState(q))});
  if (q.selectedLabel) out.push_back({"Sua resposta", *q.selectedLabel});
  if (q.correctLabel) out.push_back({"Gabarito", *q.correctLabel});
  if (q.seconds > 0) out.push_back({"Seu tempo", fmt::format("{}s", q.seconds)});
  if (q.roomAvgSeconds && *q.roomAvgSeconds > 0)
    out.push_back({"Tempo médio da sala", fmt::format("{}s", *q.roomAvgSeconds)});
  if (q.roomPct) out.push_back({"Acerto na sala", fmt::format("{}%", *q.roomPct)});
  if (sheet && q.group) out.push_back({"Assunto", tagLabel(*q.group)});
  if (q.difficulty) {
    const auto d = *q.difficulty;
    out.push_back({"Dificuldade", sheet ? fmt::format("{} ({} de 10)", difficultyWord(d), d)
                                        : fmt::format("{} ({}/10)", difficultyWord(d), d)});
  }
  // Label and sign change together: a measured rate reads "Acerto geral 72%", an estimated one
  // "Acerto estimado ≈72%".
  if (q.globalPct) {
    if (q.communityRated)
      out.push_back({"Acerto geral", fmt::format("{}%", *q.globalPct)});
    else
      out.push_back({"Acerto estimado", fmt::format("≈{}%", *q.globalPct)});
  }
  return out;
}

}  // namespace pexaro
