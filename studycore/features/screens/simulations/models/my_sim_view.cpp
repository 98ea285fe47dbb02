/*
 * Joins a room's statistics with the optional personal insights and derives the figures and
 * Portuguese texts of a result screen. The constructor builds questions_ once, one entry per
 * question number, and the counts, timing, review and difficulty methods read that list. Scores
 * and rank come from the room's own result, and skills, records and trend from the insights.
 * Without insights those parts come back empty, absent or false, so callers need no check of their
 * own.
 */
#include "features/screens/simulations/models/my_sim_view.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "core/utils/tag_label.h"

namespace pexaro {

namespace {

// Halves round away from zero: 62.5 becomes 63.
int64_t mySimNearest(double v) {
  return static_cast<int64_t>(std::round(v));
}

int64_t mySimExpectedFromDifficulty(std::optional<int64_t> difficulty) {
  if (!difficulty) return 50;
  return std::clamp<int64_t>(100 - 10 * *difficulty, 0, 100);
}

// One static object, so result() can return a reference even when the room holds no result for the
// user.
const MyRoomResult& mySimEmptyResult() {
  static const MyRoomResult empty;
  return empty;
}

}  // namespace

// From one hour on the seconds are dropped: 3725 gives "1h 2min", 125 gives "2m 05s" and 59 gives
// "59s". Negative input counts as 0.
std::string formatDuration(int64_t seconds) {
  seconds = std::max<int64_t>(seconds, 0);
  const int64_t h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
  if (h >= 1) return fmt::format("{}h {}min", h, m);
  if (m == 0) return fmt::format("{}s", s);
  return fmt::format("{}m {:02}s", m, s);
}

bool isCommunityRated(const SoloQuestionInsight& insight) {
  return insight.globalSource == "comunidade";
}

double roomAvgScore(const RoomStats& stats) {
  // An empty leaderboard would otherwise divide zero by zero.
  if (stats.leaderboard.empty()) return 0;
  double sum = 0;
  for (const auto& e : stats.leaderboard) sum += static_cast<double>(e.scorePct);
  return sum / static_cast<double>(stats.leaderboard.size());
}

MySimView::MySimView(std::optional<SoloInsights> insights, RoomStats stats)
    : insights_(std::move(insights)), stats_(std::move(stats)) {
  // Reads the members, not the parameters, which have been moved from by now.
  questions_ = buildQuestions(stats_, insights_);
}

// Indexes each source by question number, then walks the numbers from 1 to n. The maps hold
// pointers into the arguments, so nothing from them may outlive the call; the results are copies.
// If a source repeats a number, its last entry wins.
std::vector<MySimQuestion> MySimView::buildQuestions(const RoomStats& stats,
                                                     const std::optional<SoloInsights>& insights) {
  std::map<int64_t, const MyAnswer*> answers;
  std::map<int64_t, const QuestionStat*> roomStats;
  std::map<int64_t, const SoloQuestionInsight*> insightsBy;
  std::map<int64_t, const GabaritoQuestion*> key;
  for (const auto& a : stats.myAnswers) answers[a.questionOrder] = &a;
  for (const auto& s : stats.questionStats) roomStats[s.questionOrder] = &s;
  if (insights)
    for (const auto& q : insights->questions) insightsBy[q.order] = &q;
  for (const auto& g : stats.gabarito) key[g.questionOrder] = &g;
  int64_t n = stats.myResult ? stats.myResult->totalQuestions : 0;
  // The maps are sorted, so the last key is the highest question number. A total of 10 with an
  // answer key reaching 12 gives 12 questions. Answers and insights do not extend the range.
  if (!roomStats.empty()) n = std::max(n, roomStats.rbegin()->first);
  if (!key.empty()) n = std::max(n, key.rbegin()->first);
  // Bounds the reservation and the loop below, whatever the totals claim; a negative total gives
  // an empty list.
  n = std::clamp<int64_t>(n, 0, kMaxQuestions);
  auto find = [](const auto& m, int64_t k) {
    auto it = m.find(k);
    return it == m.end() ? nullptr : it->second;
  };
  std::vector<MySimQuestion> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int64_t k = 1; k <= n; ++k) {
    const MyAnswer* a = find(answers, k);
    const QuestionStat* s = find(roomStats, k);
    const SoloQuestionInsight* i = find(insightsBy, k);
    const GabaritoQuestion* g = find(key, k);
    MySimQuestion q;
    q.order = k;
    // Having an answer entry is what counts as answered; a number without one stays in the list as
    // blank.
    q.answered = a != nullptr;
    q.correct = a != nullptr && a->isCorrect;
    // The time in the user's own answer comes first, even when it is 0; the insight's time is used
    // only if there is no answer entry.
    q.seconds = a ? a->timeSpentSeconds : i ? i->timeSpent : 0;
    if (a) q.selectedLabel = a->selectedLabel;
    if (s && s->correctLabel)
      q.correctLabel = s->correctLabel;
    else if (g)
      q.correctLabel = g->correctLabel;
    // With no answers in the room the percentage stays unset, so it is not taken for 0% right,
    // which would make the question look hard in clutchQuestions.
    if (s && s->totalAnswers != 0) q.roomPct = s->accuracyPct;
    if (s) q.roomAvgSeconds = s->avgTimeSeconds;
    if (i) {
      q.group = i->group;
      q.difficulty = i->difficulty;
      q.globalPct = i->globalPct;
      q.communityRated = isCommunityRated(*i);
    }
    out.push_back(std::move(q));
  }
  return out;
}

const MyRoomResult& MySimView::result() const {
  return stats_.myResult ? *stats_.myResult : mySimEmptyResult();
}

int64_t MySimView::total() const {
  return result().totalQuestions;
}
int64_t MySimView::scorePct() const {
  return result().scorePct;
}
int64_t MySimView::rank() const {
  return result().rank;
}
int64_t MySimView::correct() const {
  return result().totalCorrect;
}

int64_t MySimView::answered() const {
  return std::count_if(questions_.begin(), questions_.end(),
                       [](const MySimQuestion& q) { return q.answered; });
}

// The total comes from the result and the answered count from questions_, so the two can disagree;
// the clamp keeps the difference within 0 and the total. The inner maximum keeps the upper bound
// from falling below the lower one, which std::clamp does not allow.
int64_t MySimView::blank() const {
  return std::clamp<int64_t>(total() - answered(), 0, std::max<int64_t>(total(), 0));
}

int64_t MySimView::wrong() const {
  return std::clamp<int64_t>(answered() - correct(), 0, std::max<int64_t>(total(), 0));
}

int64_t MySimView::totalSeconds() const {
  return result().timeSpent.value_or(0);
}

std::vector<MySimQuestion> MySimView::timedQuestions() const {
  std::vector<MySimQuestion> out;
  for (const auto& q : questions_)
    if (q.seconds > 0) out.push_back(q);
  return out;
}

bool MySimView::hasTiming() const {
  return std::any_of(questions_.begin(), questions_.end(),
                     [](const MySimQuestion& q) { return q.seconds > 0; });
}

// Averages only questions with a recorded time, in whole seconds rounded down: 100 s and 55 s give
// 77.
int64_t MySimView::avgSeconds() const {
  int64_t sum = 0, count = 0;
  for (const auto& q : questions_)
    if (q.seconds > 0) {
      sum += q.seconds;
      ++count;
    }
  return count == 0 ? 0 : sum / count;
}

// Positive means slower than usual: 90 s now against 75 s in the past gives 15. No value is given
// unless both sides are above zero.
std::optional<int64_t> MySimView::paceDelta() const {
  if (!insights_) return std::nullopt;
  const auto history = insights_->pace.historySecondsPerQuestion;
  const int64_t avg = avgSeconds();
  if (!history || *history <= 0 || avg <= 0) return std::nullopt;
  return avg - *history;
}

// Share of the room's time left over: 8100 s used of 10800 s gives 25. Running past the limit
// gives 0, while an unknown duration or time gives no value.
std::optional<int64_t> MySimView::sparePct() const {
  const int64_t d = stats_.room.durationSeconds;
  const auto t = result().timeSpent;
  if (d <= 0 || !t || *t <= 0) return std::nullopt;
  const double spare =
      std::clamp((1.0 - static_cast<double>(*t) / static_cast<double>(d)) * 100.0, 0.0, 100.0);
  return mySimNearest(spare);
}

bool MySimView::isMultiplayer() const {
  return stats_.leaderboard.size() > 1;
}

int64_t MySimView::roomAvgPct() const {
  return mySimNearest(roomAvgScore(stats_));
}

std::optional<int64_t> MySimView::deltaVsRoom() const {
  if (stats_.leaderboard.size() < 2) return std::nullopt;
  // The average is rounded before subtracting, so the difference agrees with the whole numbers
  // shown: 70 against 62.5 gives 7.
  return scorePct() - roomAvgPct();
}

// First place in a room with a single player does not count as a win.
bool MySimView::wonRoom() const {
  return isMultiplayer() && rank() == 1;
}

// A first attempt is left out because it has no earlier score to beat.
bool MySimView::newRecord() const {
  return insights_ && insights_->personal.isNewRecord && !insights_->personal.isFirstAttempt;
}

bool MySimView::firstAttempt() const {
  return insights_ && insights_->personal.isFirstAttempt;
}

std::optional<std::string> MySimView::heroAccent() const {
  if (wonRoom()) return std::string("#ECC855");
  return std::nullopt;
}

std::optional<std::string> MySimView::headlineOverride() const {
  if (wonRoom()) return std::string("Você venceu a sala");
  if (newRecord()) return std::string("Recorde pessoal batido");
  return std::nullopt;
}

// Tests the win and then the record, in the same order as headlineOverride, so both texts speak of
// the same event. The rank sentence is reached only with at least two players.
std::string MySimView::subtitle() const {
  const auto players = stats_.leaderboard.size();
  const auto& title = stats_.room.title;
  if (wonRoom()) return fmt::format("1º lugar entre {} participantes de \"{}\".", players, title);
  if (newRecord()) {
    const auto best = insights_->personal.previousBest;
    if (!best) return "Sua melhor nota em simulados até agora.";
    return fmt::format("Sua melhor nota até agora, o recorde anterior era {}%.", *best);
  }
  if (firstAttempt()) return "Primeiro simulado registrado. A partir daqui dá para comparar.";
  if (players < 2) return fmt::format("Simulado de {} · {}.", stats_.room.olympiadName, title);
  return fmt::format("{}º lugar entre {} em \"{}\".", rank(), players, title);
}

// Largest groups first, and among equal sizes the weaker one first: 9 questions, then 6 at 33%,
// then 6 at 50%. Only the first eight are kept, so the methods that pick from this list do not see
// smaller groups beyond them.
std::vector<MySimSkill> MySimView::skills() const {
  std::vector<MySimSkill> out;
  if (!insights_) return out;
  for (const auto& g : insights_->byGroup)
    out.push_back(MySimSkill{g.name, g.correct, g.total, g.pct, g.historyPct});
  std::stable_sort(out.begin(), out.end(), [](const MySimSkill& a, const MySimSkill& b) {
    if (a.total != b.total) return a.total > b.total;
    return a.pct < b.pct;
  });
  if (out.size() > 8) out.resize(8);
  return out;
}

// Needs at least 4 questions, so that one slip does not decide it, and at least one miss. The
// stable sort keeps the order of skills() on ties, so the larger group wins.
std::optional<MySimSkill> MySimView::weakestSkill() const {
  std::vector<MySimSkill> candidates;
  for (auto& s : skills())
    if (s.total >= 4 && s.pct < 100) candidates.push_back(s);
  if (candidates.empty()) return std::nullopt;
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const MySimSkill& a, const MySimSkill& b) { return a.pct < b.pct; });
  return candidates.front();
}

bool MySimView::hasSkills() const {
  return insights_ && !insights_->byGroup.empty();
}

// Together with skillsSingleTouch this splits skills() at 2 questions; a group with a total of 0
// appears in neither.
std::vector<MySimSkill> MySimView::skillsMeasured() const {
  std::vector<MySimSkill> out;
  for (auto& s : skills())
    if (s.total >= 2) out.push_back(s);
  return out;
}

std::vector<MySimSkill> MySimView::skillsSingleTouch() const {
  std::vector<MySimSkill> out;
  for (auto& s : skills())
    if (s.total == 1) out.push_back(s);
  return out;
}

std::optional<MySimSkill> MySimView::strongestSkill() const {
  std::optional<MySimSkill> best;
  // The strict comparison keeps the earlier, larger group on a tie. The 60% floor is applied only
  // to the winner, and a lone group at 75% is both the strongest and the weakest skill.
  for (auto& s : skills())
    if (s.total >= 4 && (!best || s.pct > best->pct)) best = s;
  if (best && best->pct >= 60) return best;
  return std::nullopt;
}

std::string MySimView::skillAxisLabel() const {
  if (!insights_ || insights_->groupAxis == "tag") return "assunto";
  return "disciplina";
}

// Puts the misses that were most expected to be right first. A question with a global 82% comes
// before one of difficulty 4 without a global figure (60), and that before one with no data (50).
// Blank questions are not included, and the list stops at five.
std::vector<MySimQuestion> MySimView::reviewList() const {
  std::vector<MySimQuestion> misses;
  for (const auto& q : questions_)
    if (q.answered && !q.correct) misses.push_back(q);
  auto expected = [](const MySimQuestion& q) {
    return q.globalPct ? *q.globalPct : mySimExpectedFromDifficulty(q.difficulty);
  };
  std::stable_sort(misses.begin(), misses.end(),
                   [&](const MySimQuestion& a, const MySimQuestion& b) {
                     if (expected(a) != expected(b)) return expected(a) > expected(b);
                     return a.order < b.order;
                   });
  if (misses.size() > 5) misses.resize(5);
  return misses;
}

std::vector<MySimQuestion> MySimView::clutchQuestions() const {
  std::vector<MySimQuestion> out;
  for (const auto& q : questions_)
    if (q.correct && ((q.globalPct && *q.globalPct < 40) || (q.roomPct && *q.roomPct < 50)))
      out.push_back(q);
  return out;
}

bool MySimView::hasExpectation() const {
  return insights_ && insights_->difficulty.expectedPct && insights_->difficulty.ratedQuestions > 0;
}

// Unrated questions are left out of both the sum and the count, and with none rated there is no
// value instead of 0.
std::optional<double> MySimView::avgDifficulty() const {
  double sum = 0;
  int count = 0;
  for (const auto& q : questions_)
    if (q.difficulty) {
      sum += static_cast<double>(*q.difficulty);
      ++count;
    }
  if (count == 0) return std::nullopt;
  return sum / count;
}

// Groups the rated questions by level, in ascending order because the map is sorted. A level
// exists only once a question has been added, so the divisions below never meet a zero total.
// Blank questions count in the total as not right.
std::vector<MySimDifficultyBucket> MySimView::difficultyBuckets() const {
  struct Acc {
    int64_t total = 0, correct = 0;
    double expectedSum = 0;
  };
  std::map<int64_t, Acc> byLevel;
  for (const auto& q : questions_) {
    if (!q.difficulty) continue;
    auto& acc = byLevel[*q.difficulty];
    acc.total += 1;
    acc.correct += q.correct ? 1 : 0;
    // Summed unrounded and rounded once per level: expectations of 70, 60 and 60 average 63.3 and
    // show as 63.
    acc.expectedSum += static_cast<double>(
        q.globalPct ? *q.globalPct : mySimExpectedFromDifficulty(*q.difficulty));
  }
  std::vector<MySimDifficultyBucket> out;
  for (const auto& [level, acc] : byLevel)
    out.push_back(MySimDifficultyBucket{
        level, acc.total, acc.correct,
        mySimNearest(static_cast<double>(acc.correct) * 100.0 / static_cast<double>(acc.total)),
        mySimNearest(acc.expectedSum / static_cast<double>(acc.total))});
  return out;
}

// Joins only the parts that are known, for example "Questão 7 · você acertou · 42s · Média
// (5/10)". Levels up to 3 read as easy and 4 to 6 as medium.
std::string MySimView::cellTooltip(const MySimQuestion& q) const {
  std::vector<std::string> parts{fmt::format("Questão {}", q.order)};
  parts.push_back(!q.answered ? "em branco" : q.correct ? "você acertou" : "você errou");
  if (q.seconds > 0) parts.push_back(fmt::format("{}s", q.seconds));
  if (q.group) parts.push_back(tagLabel(*q.group));
  if (q.difficulty) {
    const int64_t d = *q.difficulty;
    parts.push_back(fmt::format("{} ({}/10)", d <= 3 ? "Fácil" : d <= 6 ? "Média" : "Difícil", d));
  }
  if (q.roomPct) parts.push_back(fmt::format("{}% da sala acertou", *q.roomPct));
  std::string text;
  for (const auto& part : parts) text += (text.empty() ? "" : " · ") + part;
  return text;
}

bool MySimView::hasTrend() const {
  // A single point shows no direction, so two are needed.
  return insights_ && insights_->trend.size() >= 2;
}

std::string MySimView::previousAvgLabel() const {
  if (!insights_ || !insights_->personal.previousAvg) return {};
  // The leading space lets the text be appended straight to a label; without an average the result
  // is empty and adds nothing.
  return fmt::format(" ({}%)", *insights_->personal.previousAvg);
}

// The figure is the best score before this result, so after a new record it is worded as the
// former one and otherwise as the one that still stands.
std::optional<std::string> MySimView::recordLine() const {
  if (!insights_ || !insights_->personal.previousBest) return std::nullopt;
  const int64_t best = *insights_->personal.previousBest;
  if (insights_->personal.isNewRecord) return fmt::format("Seu recorde anterior era {}%.", best);
  return fmt::format("Seu recorde é {}%.", best);
}

}  // namespace pexaro
