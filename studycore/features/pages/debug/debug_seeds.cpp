/*
 * Makes up study data for debugging: a cycle dashboard as JSON and ready-made export figures. For
 * the dashboard it first draws one row per day, then derives weeks, weekdays, groups, subjects,
 * topics and streaks from those rows, so the parts agree with each other apart from rounding and
 * the figures set by formula. The draws are seeded from the date or the topic's number plus the
 * profile, so the same day and profile give the same numbers on each run. The export figures use
 * no random draws; they come from fixed tables and the local calendar.
 */
#include "features/pages/debug/debug_seeds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/utils/study_day.h"

namespace pexaro {

namespace {

// splitmix64: small, fast and the same on every machine.
class SeedRandom {
 public:
  explicit SeedRandom(int64_t seed) : state_(static_cast<uint64_t>(seed)) {}
  // Relies on unsigned overflow wrapping around, which keeps the sequence the same everywhere.
  // Each call moves the state, so adding, removing or reordering draws changes the values that
  // follow.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them to 0 up to but not
  // including 1.
  double real() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // Gives 0 to k - 1. A k of zero or less gives 0 and takes no draw, so the state stays where it
  // was.
  int64_t below(int64_t k) { return k <= 0 ? 0 : static_cast<int64_t>(next() % uint64_t(k)); }

 private:
  uint64_t state_;
};

// Halves away from zero.
int64_t seedRound(double v) {
  return static_cast<int64_t>(std::llround(v));
}

// The sum 1 + 2 + ... + n, the divisor that makes the weights n, n - 1, ..., 1 add up to one.
int64_t triangle(int64_t n) {
  return n * (n + 1) / 2;
}

// No rows give 0; a row without the key throws, because at() does not fill in a default.
int64_t sumOf(const std::vector<Json>& rows, const char* key) {
  int64_t s = 0;
  for (const auto& r : rows) s += r.at(key).get<int64_t>();
  return s;
}

// 0 Sunday .. 6 Saturday, of days since the epoch (a Thursday).
int seedWeekday(int64_t days) {
  // Adding 7 keeps the result from going negative for days before the epoch. Day 0 gives 11 % 7 =
  // 4, Thursday; day -1 gives 10 % 7 = 3, Wednesday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::string seedIso(int64_t days) {
  const CivilDateTime c = civilFromDays(days);
  return fmt::format("{:04}-{:02}-{:02}", c.year, c.month, c.day);
}

struct GroupRow {
  const char* label;
  const char* color;
  const char* icon;
  std::array<const char*, 3> subjects;
};

// The order matters: earlier groups, and earlier subjects within a group, get the larger share of
// the time. A profile's group count indexes this table directly, so it must not exceed four.
const std::array<GroupRow, 4>& seedGroups() {
  static const std::array<GroupRow, 4> kGroups{{
      {"ENEM", "#8B45A3", "target", {"Matemática", "Linguagens", "Natureza"}},
      {"OBMEP", "#29B6F6", "trophy", {"Álgebra", "Geometria", "Combinatória"}},
      {"Olimp. de Física", "#F59E0B", "zap", {"Mecânica", "Ondas", "Eletro"}},
      {"História", "#4CAF50", "book", {"Brasil", "Geral", "Contemporânea"}},
  }};
  return kGroups;
}

// Planned blocks are simply done plus skipped, and a topic counts as completed for every two
// blocks done, rounded down: 7 blocks give 3 topics.
Json seedTotals(const std::vector<Json>& rows, int64_t target) {
  const int64_t done = sumOf(rows, "blocks_done"), skipped = sumOf(rows, "blocks_skipped");
  return Json{{"invested_seconds", sumOf(rows, "invested_seconds")},
              {"target_seconds", target},
              {"manual_seconds", sumOf(rows, "manual_seconds")},
              {"sessions_count", sumOf(rows, "sessions_count")},
              {"blocks_planned", done + skipped},
              {"blocks_done", done},
              {"blocks_skipped", skipped},
              {"topics_completed", done / 2}};
}

}  // namespace

// Rows are picked by the enumerator's numeric value, so they must stay in the order of the enum.
const CycleDebugProfileInfo& cycleDebugProfileInfo(CycleDebugProfile profile) {
  static const CycleDebugProfileInfo kInfo[] = {
      {"Pouco", "Poucos dias, sessões curtas, meta quase não cumprida", 0.22, 20, 60, 10, 1, 4,
       false},
      {"Muito", "Muitos grupos, matérias e conteúdos, volume grande e variado", 0.85, 60, 240, 25,
       4, 14, false},
      {"Alto", "Rendimento alto: meta batida, ofensiva longa, tudo concluído", 0.97, 150, 300, 20,
       3, 10, false},
      {"Diário", "Estuda todos os dias, sessões de tamanho parecido", 1.0, 60, 100, 10, 2, 8,
       false},
      {"Semanal", "Só 2 dias por semana (sábado e domingo), sessões longas", 0.95, 180, 300, 8, 2,
       8, true},
  };
  return kInfo[static_cast<int>(profile)];
}

// Takes the time as a parameter, so a fixed moment gives a repeatable dashboard. The random draws
// depend only on dates, topic numbers and the profile.
Json buildFakeCycleDashboardJson(CycleDebugProfile profile, DashboardRange range,
                                 const DateTime& now) {
  const CycleDebugProfileInfo& p = cycleDebugProfileInfo(profile);
  const int index = static_cast<int>(profile);
  const bool alto = profile == CycleDebugProfile::alto;

  // The study-day clock: UTC moved back three hours.
  const CivilDateTime u = StudyDay::at(now);
  // At 02:30 UTC the study day is still the previous date. All day arithmetic below is on whole
  // day numbers since the epoch.
  const int64_t today = daysFromCivil(u.year, u.month, u.day);
  // The Sunday on or before today; the dashboard's weeks run from Sunday to Saturday.
  const int64_t weekStart = today - seedWeekday(today);
  const int64_t W = dashboardRangeWeeks(range);
  // The current week counts as one of the W weeks, so with W = 4 the range starts 21 days before
  // this week's Sunday. The comparison period is the W full weeks just before it.
  const int64_t rangeFrom = weekStart - (W - 1) * 7;
  const int64_t prevFrom = rangeFrom - W * 7;

  // Gives the row for one day, or nothing when the day is in the future, is ruled out by the
  // weekend rule or fails the chance draw. Days without study have no row at all, rather than a
  // row of zeros.
  auto dayRow = [&](int64_t date) -> std::optional<Json> {
    if (date > today) return std::nullopt;
    const int wd = seedWeekday(date);
    if (p.weekendsOnly && wd != 0 && wd != 6) return std::nullopt;
    // A fresh generator per date makes a day's row independent of the range asked for: the same
    // day looks alike in a short and a long range. The index keeps the profiles apart.
    SeedRandom rng(date * 31 + index);
    // As real() stays below 1, a chance of 1.0 lets every day through.
    if (rng.real() > p.studyChance) return std::nullopt;
    // The + 1 makes the maximum reachable: 60 to 100 draws from 41 values.
    const int64_t minutes = p.minMinutes + rng.below(p.maxMinutes - p.minMinutes + 1);
    const int64_t s = rng.below(3);
    // About one day in eight has 30% of its time marked as manual.
    const int64_t manual = rng.real() < 0.12 ? seedRound(double(minutes) * 60 * 0.3) : 0;
    const double b = rng.real();
    // Usually there is one block per session. In about a fifth of the draws it is one fewer, but
    // at least 1: with s = 2 that is 2 blocks for 3 sessions, with s = 0 still 1.
    const int64_t done = std::max<int64_t>(1, b >= 0.2 ? s + 1 : s);
    int64_t skipped = 0;
    // This is the last draw of the row, so leaving it out for one profile does not shift other
    // values.
    if (!alto) skipped = rng.real() < 0.15 ? 1 : 0;
    return Json{{"day", seedIso(date)},     {"invested_seconds", minutes * 60},
                {"manual_seconds", manual}, {"sessions_count", s + 1},
                {"blocks_done", done},      {"blocks_skipped", skipped}};
  };
  // Holds only the days of the current range, in date order. The weeks, weekdays and streaks are
  // read from it, so it has to be filled before them.
  std::map<int64_t, Json> byDate;
  // The previous period passes keep as false; otherwise its days would enter the weekday totals
  // and the streaks.
  auto daysBetween = [&](int64_t from, int64_t to, bool keep) {
    std::vector<Json> rows;
    for (int64_t d = from; d <= to; ++d)
      if (auto row = dayRow(d)) {
        // The copy must come before the move on the next line, which empties the row.
        if (keep) byDate.emplace(d, *row);
        rows.push_back(std::move(*row));
      }
    return rows;
  };
  const std::vector<Json> days = daysBetween(rangeFrom, today, true);
  const std::vector<Json> prevDays = daysBetween(prevFrom, rangeFrom - 1, false);

  const int64_t T = p.topicsPerSubject;
  const int64_t weeklyTarget = int64_t(p.weeklyTargetHours) * 3600;
  Json weeks = Json::array();
  int64_t plannedInWeeks = 0;
  // Oldest week first, so the last entry is the current week. A week without study still gets an
  // entry, with zeros.
  for (int64_t j = 0; j < W; ++j) {
    const int64_t start = rangeFrom + 7 * j;
    std::vector<Json> rows;
    for (const auto& [d, row] : byDate)
      if (d >= start && d <= start + 6) rows.push_back(row);
    const int64_t done = sumOf(rows, "blocks_done"), skipped = sumOf(rows, "blocks_skipped");
    plannedInWeeks += done + skipped;
    // Each group has three subjects, hence 3 * T topics. The cap keeps completed within the total:
    // with T = 4, 30 blocks would give 15 but count as 12.
    weeks.push_back(Json{{"week_start", seedIso(start)},
                         {"is_current", j == W - 1},
                         {"target_seconds", weeklyTarget},
                         {"invested_seconds", sumOf(rows, "invested_seconds")},
                         {"manual_seconds", sumOf(rows, "manual_seconds")},
                         {"sessions_count", sumOf(rows, "sessions_count")},
                         {"blocks_planned", done + skipped},
                         {"blocks_done", done},
                         {"blocks_skipped", skipped},
                         {"topics_total", 3 * T},
                         {"topics_completed", std::min<int64_t>(3 * T, done / 2)}});
  }

  Json weekday = Json::array();
  // Gives seven entries, Sunday first, even for weekdays that were never studied.
  for (int wd = 0; wd < 7; ++wd) {
    int64_t invested = 0, active = 0;
    for (const auto& [d, row] : byDate)
      if (seedWeekday(d) == wd) {
        invested += row["invested_seconds"].get<int64_t>();
        ++active;
      }
    weekday.push_back(
        Json{{"weekday", wd}, {"invested_seconds", invested}, {"active_days", active}});
  }

  // The total seconds studied and the target for the whole range; groups, subjects, topics and
  // intents are split from these two.
  const int64_t B = sumOf(days, "invested_seconds");
  const int64_t O = weeklyTarget * W;
  const int64_t doneInDays = sumOf(days, "blocks_done");
  const int n = p.groups;

  Json groups = Json::array(), subjects = Json::array();
  std::vector<Json> topicRows;
  int64_t k = 0;
  for (int j = 0; j < n; ++j) {
    const GroupRow& g = seedGroups()[static_cast<size_t>(j)];
    // The shares fall in a straight line: with n = 4 they are 0.4, 0.3, 0.2 and 0.1, and with n =
    // 1 the only group gets everything.
    const double share = double(n - j) / double(triangle(n));
    const int64_t E = seedRound(double(B) * share), F = seedRound(double(O) * share);
    groups.push_back(Json{{"group_id", fmt::format("debug-group-{}", j)},
                          {"label", g.label},
                          {"color_hex", g.color},
                          {"icon_name", g.icon},
                          {"is_active", true},
                          {"invested_seconds", E},
                          {"target_seconds", F},
                          {"blocks_done", seedRound(share * double(doneInDays))},
                          {"blocks_planned", seedRound(share * double(plannedInWeeks))}});
    for (int l = 0; l < 3; ++l) {
      // The subjects take 3/6, 2/6 and 1/6 of their group: 3600 seconds become 1800, 1200 and 600.
      const double P = double(3 - l) / 6.0;
      const int64_t Q = seedRound(double(E) * P);
      // Completion drops by subject, from 70% to 50% to 30% of the topics: with T = 4 that is 3, 2
      // and 1.
      subjects.push_back(Json{
          {"subject_id", fmt::format("debug-subject-{}-{}", j, l)},
          {"name", g.subjects[static_cast<size_t>(l)]},
          {"group_label", g.label},
          {"invested_seconds", Q},
          {"target_seconds", seedRound(double(F) * P)},
          {"topics_total", T},
          {"topics_completed", std::clamp<int64_t>(seedRound((0.7 - 0.2 * l) * double(T)), 0, T)}});
      for (int64_t m = 0; m < T; ++m) {
        // Counts on across subjects and groups, so topic ids are unique and each topic has its own
        // seed.
        ++k;
        SeedRandom rng(k * 7919 + index);
        // Only the last topics of a subject can be unstudied, each with an even chance: with T = 4
        // just m = 3. The test on m comes first so that the other topics take no draw here.
        const bool never = double(m) >= 0.7 * double(T) && rng.below(2) == 0;
        const double perTopic = double(Q) / double(T);
        // Time falls with the topic's position, from 1.6 times the average at m = 0 to 1.0 at m =
        // 6; past m = 16 the factor is negative and the clamp gives 0. Unstudied topics have no
        // time, no sessions and a null date.
        Json topic{{"topic_id", fmt::format("debug-topic-{}", k)},
                   {"name", fmt::format("Conteúdo {} de {}", k, g.subjects[size_t(l)])},
                   {"subject_name", g.subjects[static_cast<size_t>(l)]},
                   {"group_label", g.label},
                   {"group_color_hex", g.color},
                   {"invested_seconds",
                    never ? int64_t(0)
                          : std::clamp<int64_t>(seedRound(perTopic * (1.6 - 0.1 * double(m))), 0,
                                                1'073'741'824)},
                   {"target_seconds", seedRound(perTopic)},
                   {"sessions_count", never ? int64_t(0) : 1 + rng.below(8)},
                   {"never_studied", never},
                   {"last_studied_at", nullptr}};
        // A date from today back to 39 days ago, which may lie before the start of a short range.
        if (!never) topic["last_studied_at"] = seedIso(today - rng.below(40)) + "T00:00:00.000";
        topicRows.push_back(std::move(topic));
      }
    }
  }

  std::vector<Json> studied, neverList;
  for (const auto& t : topicRows)
    (t["never_studied"].get<bool>() ? neverList : studied).push_back(t);
  // Most time first. The stable sort keeps ties in build order, so the lists come out the same
  // each time.
  std::stable_sort(studied.begin(), studied.end(), [](const Json& a, const Json& b) {
    return a["invested_seconds"].get<int64_t>() > b["invested_seconds"].get<int64_t>();
  });
  Json top = Json::array(), neglected = Json::array();
  for (size_t i = 0; i < studied.size() && i < 10; ++i) top.push_back(studied[i]);
  // Unstudied topics fill the neglected list first, and the least studied ones take the places
  // left: 4 unstudied leave room for 6. When few topics exist, one can be in both lists.
  for (size_t i = 0; i < neverList.size() && neglected.size() < 10; ++i)
    neglected.push_back(neverList[i]);
  {
    std::vector<Json> least(studied.rbegin(), studied.rend());
    for (size_t i = 0; i < least.size() && i < 10 && neglected.size() < 10; ++i)
      neglected.push_back(least[i]);
  }

  // The shares add up to 1, so the intents together cover the invested time, apart from rounding.
  static const std::array<std::pair<const char*, double>, 5> kIntents{{{"teoria", 0.4},
                                                                       {"questoes", 0.25},
                                                                       {"revisao", 0.15},
                                                                       {"correcao", 0.12},
                                                                       {"resumo", 0.08}}};
  Json intents = Json::array();
  for (const auto& [name, share] : kIntents)
    intents.push_back(Json{{"intent", name}, {"seconds", seedRound(share * double(B))}});

  Json pace = Json::array();
  const int64_t lastWeekInvested =
      weeks.empty() ? 0 : weeks.back()["invested_seconds"].get<int64_t>();
  // At most the first two groups get a goal, 60 and 105 days ahead, which is 8 and 15 whole weeks.
  // The division by n is reached only when there is at least one group.
  for (int pos = 0; pos < std::min(2, n); ++pos) {
    const GroupRow& g = seedGroups()[static_cast<size_t>(pos)];
    const int64_t d = 60 + 45 * pos;
    pace.push_back(Json{{"group_id", fmt::format("debug-group-{}", pos)},
                        {"label", g.label},
                        {"color_hex", g.color},
                        {"target_date", seedIso(today + d)},
                        {"days_until", d},
                        {"weeks_left", d / 7},
                        {"topics_total", 3 * T},
                        {"topics_never", int64_t(neverList.size()) / n},
                        {"coverage_ratio", alto ? 0.9 : 0.45},
                        {"current_week_seconds", lastWeekInvested}});
  }

  std::set<int64_t> studiedDates;
  for (const auto& [d, row] : byDate) studiedDates.insert(d);
  int64_t current = 0;
  // A day that is not studied yet does not break the streak: counting then starts from yesterday.
  // It cannot reach back past the start of the range, as older days are not in the set.
  for (int64_t d = studiedDates.count(today) ? today : today - 1; studiedDates.count(d); --d)
    ++current;
  int64_t longest = 0, run = 0;
  // Walks every calendar day, not just the studied ones, because a missing day has to reset the
  // run.
  for (int64_t d = rangeFrom; d <= today; ++d) {
    run = studiedDates.count(d) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  Json streak{{"current", current},
              {"longest", longest},
              {"last_day", studiedDates.empty() ? Json() : Json(seedIso(today))}};

  Json summary = seedTotals(days, O);
  // The previous period is measured against the same target, since it has the same number of
  // weeks.
  summary["prev"] = seedTotals(prevDays, O);
  summary["weeks_count"] = W;
  summary["active_days"] = static_cast<int64_t>(days.size());
  summary["xp"] = seedRound(double(B) / 60.0);
  // Null when there is no target, which avoids dividing by zero. It is not capped: 54000 seconds
  // against 36000 gives 1.5.
  summary["adherence"] = O == 0 ? Json() : Json(double(B) / double(O));

  Json out;
  out["weeks_requested"] = W;
  out["week_start"] = seedIso(weekStart);
  out["range_from"] = seedIso(rangeFrom);
  out["today"] = seedIso(today);
  out["group_id"] = nullptr;
  // This stamp uses the device's local time, while the other dates follow the study day, so the
  // two can show different dates around midnight.
  out["generated_at"] = now.toLocal().toIso();
  out["summary"] = std::move(summary);
  out["weeks"] = std::move(weeks);
  out["days"] = Json(days);
  out["weekday"] = std::move(weekday);
  out["groups"] = std::move(groups);
  out["subjects"] = std::move(subjects);
  out["intents"] = std::move(intents);
  out["topics"] = Json{{"top", std::move(top)}, {"neglected", std::move(neglected)}};
  out["pace"] = std::move(pace);
  out["streak"] = std::move(streak);
  return out;
}

// Goes through the JSON parser instead of filling the struct directly, so the made-up data takes
// the path of the dashboard's JSON form.
StudyCycleDashboard buildFakeCycleDashboard(CycleDebugProfile profile, DashboardRange range) {
  return StudyCycleDashboard::fromJson(
      buildFakeCycleDashboardJson(profile, range, DateTime::now()));
}

// Prepares the week, month and year tables first, then the switch picks the ones the period needs.
// Days follow the local calendar here, not the study-day clock of the dashboard. A custom period
// gives nothing.
std::optional<ExportData> buildMockExportDataAt(ExportPeriod period, const DateTime& now) {
  if (period == ExportPeriod::custom) return std::nullopt;
  const CivilDateTime f = now.toLocal().fields();
  const int64_t todayDays = daysFromCivil(f.year, f.month, f.day);
  // Building each date from its day number, rather than adding 24 hours, keeps one key per
  // calendar day when the clocks change.
  auto localDay = [](int64_t days) {
    const CivilDateTime c = civilFromDays(days);
    return DateTime::local(c.year, c.month, c.day);
  };
  const DateTime today = localDay(todayDays);

  std::map<DateTime, int64_t, ExportDayOrder> week;
  // These add up to 1410, the total written into the week's stats below; change them together.
  static const std::array<int64_t, 7> kWeek{180, 240, 195, 280, 310, 120, 85};
  // This week starts on Monday, unlike the dashboard's. All seven days are filled, including those
  // after today.
  const int64_t monday = todayDays - (f.weekday - 1);
  for (int i = 0; i < 7; ++i) week[localDay(monday + i)] = kWeek[static_cast<size_t>(i)];

  const int64_t first = daysFromCivil(f.year, f.month, 1);
  const int nextMonth = f.month == 12 ? 1 : f.month + 1;
  const int nextYear = f.month == 12 ? f.year + 1 : f.year;
  // The month's length is the distance between two first days, which covers leap years; December
  // steps into January of the next year.
  const int64_t N = daysFromCivil(nextYear, nextMonth, 1) - first;
  std::map<DateTime, int64_t, ExportDayOrder> month;
  int64_t M = 0;
  for (int64_t c = 0; c < N; ++c) {
    const int wd = seedWeekday(first + c);
    const int64_t base = (wd == 0 || wd == 6) ? 80 : 200;
    static const std::array<int64_t, 3> kWobble{40, -20, 10};
    // A slow rise over the month, plus a lower base at weekends and a three-day wobble. With N =
    // 30, c = 15 on a weekday gives 40 + 200 + 40 = 280.
    const int64_t minutes =
        std::clamp<int64_t>(c * 80 / N + base + kWobble[static_cast<size_t>(c % 3)], 0, 360);
    month[localDay(first + c)] = minutes;
    M += minutes;
  }

  static const std::array<int64_t, 12> kYear{1200, 1450, 1680, 2100, 2400, 2650,
                                             1900, 2200, 2500, 2350, 1800, 1200};
  std::map<DateTime, int64_t, ExportDayOrder> year, zeroMonths;
  int64_t Y = 0;
  for (int i = 1; i <= 12; ++i) {
    // Months after the current one stay at zero, so in March the year's total is 1200 + 1450 +
    // 1680 = 4330.
    const int64_t v = i <= f.month ? kYear[static_cast<size_t>(i - 1)] : 0;
    year[DateTime::local(f.year, i, 1)] = v;
    zeroMonths[DateTime::local(f.year, i, 1)] = 0;
    Y += v;
  }

  ExportData d;
  d.selection = ExportSelection{period, std::nullopt};
  // Every hour and month starts with an explicit zero; only the cases that have such figures
  // overwrite them.
  for (int h = 0; h < 24; ++h) d.hourlyMinutes[h] = 0;
  d.monthlyMinutes = zeroMonths;
  d.name = "Teo Dev";
  d.username = "@teo";
  // A reference, so assigning to it in the cases fills d itself.
  HistoryStats& s = d.stats;
  auto tags = [](std::array<int64_t, 5> v) {
    static const std::array<const char*, 5> kTags{"Matemática", "Física", "Química", "Biologia",
                                                  "Redação"};
    std::vector<std::pair<std::string, int64_t>> out;
    for (size_t i = 0; i < 5; ++i) out.emplace_back(kTags[i], v[i]);
    return out;
  };
  switch (period) {
    case ExportPeriod::today:
      s = {312, 7, 44, {{"estudo", 225}, {"treino", 55}, {"pausa", 32}}, tags({95, 70, 50, 32, 25}),
           90,  1};
      d.dailyMinutes[today] = 312;
      // The hours add up to 312, the same total as the stats and the day's entry.
      for (auto [h, m] : std::array<std::pair<int, int64_t>, 7>{
               {{6, 20}, {7, 90}, {8, 60}, {9, 30}, {13, 55}, {14, 35}, {17, 22}}})
        d.hourlyMinutes[h] = m;
      d.name = "Teo";
      d.username = "teo";
      break;
    case ExportPeriod::thisWeek:
      s = {1410,
           31,
           45,
           {{"estudo", 980}, {"treino", 280}, {"pausa", 100}, {"descanso", 50}},
           tags({380, 290, 220, 160, 110}),
           90,
           7};
      d.dailyMinutes = week;
      break;
    case ExportPeriod::thisMonth:
      // The total comes from the daily table, so chart and stats agree. The four parts are 100%
      // together, but each division rounds down: M = 101 gives 70 + 17 + 8 + 5 = 100.
      s = {M,
           128,
           45,
           {{"estudo", M * 70 / 100},
            {"treino", M * 17 / 100},
            {"pausa", M * 8 / 100},
            {"descanso", M * 5 / 100}},
           tags({1550, 1200, 920, 680, 420}),
           120,
           N};
      d.dailyMinutes = month;
      break;
    case ExportPeriod::thisYear: {
      s = {Y,
           580,
           48,
           {{"estudo", Y * 68 / 100},
            {"treino", Y * 18 / 100},
            {"pausa", Y * 9 / 100},
            {"descanso", Y * 5 / 100}},
           tags({6200, 4800, 3600, 2700, 1800}),
           120,
           210};
      const int64_t jan1 = daysFromCivil(f.year, 1, 1);
      // The daily entries are present but zero, as this period carries its minutes in the monthly
      // table.
      for (int64_t i = 0; i < 365; ++i) d.dailyMinutes[localDay(jan1 + i)] = 0;
      d.monthlyMinutes = year;
      break;
    }
    case ExportPeriod::custom:
      return std::nullopt;
  }
  return d;
}

std::optional<ExportData> buildMockExportData(ExportPeriod period) {
  return buildMockExportDataAt(period, DateTime::now());
}

}  // namespace pexaro
