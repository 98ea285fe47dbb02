// The study-cycle dashboard: `get_study_cycle_dashboard` over 4, 12, 26 or 52 weeks, for all
// groups or one, computed from the engine's blocks (done and skipped, of every round), the
// timer sessions linked to a topic without a block and the manual entries. Weeks start on
// Monday on the Brasília clock; the weekly target is the study windows' time shared by group and
// subject weight. Seed: eleven closed weeks before the current round of the demo student.

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "db.h"
#include "registry.h"

namespace devbackend {

namespace {

// Reads a number from a database row without throwing: a missing key, a null or a numeric string
// gives the fallback, and a fractional value is rounded, so 2.6 becomes 3. The code below relies
// on this to treat absent columns as 0 or, for weights, as 1.
long long dashInt(const Json& row, const char* key, long long fallback = 0) {
  auto it = row.find(key);
  if (it == row.end() || !it->is_number()) return fallback;
  return it->is_number_integer() ? it->get<long long>() : std::llround(it->get<double>());
}

// Missing, null and non-text values all come back as an empty string, so callers test `empty()` to
// mean "no link" or "no value".
std::string dashText(const Json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Turns a date or a timestamp into a Brasília day index, or nothing if the text is neither.
std::optional<long long> dashDayOfDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  // A bare ten-character date is already a calendar day and is converted without a clock. Read as
  // midnight UTC, 2025-03-10 would fall on 9 March in Brasília. Longer texts are instants and go
  // through the time zone further down.
  if (text.size() >= 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3 &&
      text.size() == 10)
    return brasiliaDayOfDate(y, m, d);
  if (auto ms = Backend::msFromIso(text)) return brasiliaDayIndex(*ms);
  return std::nullopt;
}

// Sunday that starts the week holding `day` (day 0, 1970-01-01, was a Thursday): the cycle's
// own week, so the dashboard's current week is the one the home counts.
long long dashWeekStart(long long day) {
  // Adding 4 makes Sunday 0 and Thursday 4, and the extra `+ 7` keeps the remainder positive for
  // days before 1970. Day 0 gives 0 - 4 = -4, the Sunday 1969-12-28; day 3, a Sunday, gives
  // itself.
  return day - ((day % 7 + 7 + 4) % 7);
}

// A topic with its subject and group copied in, so the dashboard loops can go from an event to its
// group without searching. `weekTarget` is in seconds, like the other targets here.
struct DashTopicInfo {
  std::string id, name, subjectId, subjectName, groupId, groupLabel, groupColor;
  long long weekTarget = 0;
};

// `weekTarget` is the subject's share of its group's weekly seconds, and `topics` counts only
// those not archived.
struct DashSubjectInfo {
  std::string id, name, groupId, groupLabel;
  long long weekTarget = 0;
  long long topics = 0;
};

// One piece of study or one skip, on a Brasília day.
struct DashEvent {
  long long day = 0;
  long long ms = 0;
  std::string topicId;
  // Stays 0 for a skip, which is how the time sums and the streak pass over skips without testing
  // the flag.
  long long seconds = 0;
  bool manual = false;
  bool block = false;  // a block done
  bool skipped = false;
  bool session = false;  // counts as a session
  std::string intent;
};

// Sums for one stretch of days. It serves the whole range, the previous range, one week or one
// day; the per-day use fills only the fields that come straight from events and leaves target,
// planned and topics at 0.
struct DashTotalsAcc {
  long long invested = 0, target = 0, manual = 0, sessions = 0, planned = 0, done = 0, skipped = 0,
            topicsCompleted = 0;
  Json toJson() const {
    return Json{{"invested_seconds", invested}, {"target_seconds", target},
                {"manual_seconds", manual},     {"sessions_count", sessions},
                {"blocks_planned", planned},    {"blocks_done", done},
                {"blocks_skipped", skipped},    {"topics_completed", topicsCompleted}};
  }
};

// Everything the dashboard needs, read once. Each event's topic is a key of `topics`, and the
// later `topics.at` calls depend on that. With a group filter, the topics, subjects, events,
// target and pending count all belong to that group alone.
struct DashModel {
  std::map<std::string, DashTopicInfo> topics;
  std::vector<DashSubjectInfo> subjects;
  Json groups = Json::array();
  std::vector<DashEvent> events;
  long long weekTarget = 0;
  long long pendingBlocks = 0;  // still to do in the current round
};

// Loads the user's rows in dependency order: study time first, then groups, subjects and topics
// with their targets, then the events. Topics must be complete before any event is read, because
// events of topics not in the map are dropped.
DashModel dashModel(CallContext& ctx, const std::string& user,
                    const std::optional<std::string>& groupFilter) {
  DashModel m;
  // Weekly study time in minutes. Each window adds its end minus its start, held between 0 and
  // 1440, so 1140 to 1260 adds 120 and an end before the start adds nothing.
  long long pool = 0;
  Json windows = ctx.select("user_study_windows", Json{{"user_id", user}});
  for (const Json& w : windows)
    pool += std::clamp(dashInt(w, "end_minute") - dashInt(w, "start_minute"), 0LL, 1440LL);
  // The availability rows count only when the user has no window at all; windows that add up to 0
  // do not bring them in.
  if (windows.empty())
    for (const Json& d : ctx.select("study_cycle_availability", Json{{"user_id", user}}))
      pool += std::clamp(dashInt(d, "minutes"), 0LL, 1440LL);
  Json groups = ctx.select("study_cycle_groups", Json{{"user_id", user}});
  std::sort(groups.begin(), groups.end(), [](const Json& a, const Json& b) {
    return dashInt(a, "display_order") < dashInt(b, "display_order");
  });
  // Summed over all active groups, before the filter, so choosing one group does not inflate its
  // share. A weight below 1 counts as 1 here and in the shares, which keeps both sides of the
  // division consistent.
  double weights = 0;
  for (const Json& g : groups)
    if (g.value("is_active", false)) weights += std::max(1LL, dashInt(g, "weight", 1));
  Json subjects = ctx.select("study_cycle_subjects", Json{{"user_id", user}});
  Json topics = ctx.select("study_cycle_topics", Json{{"user_id", user}});
  for (const Json& g : groups) {
    const std::string gid = dashText(g, "id");
    const bool active = g.value("is_active", false);
    // Minutes become seconds and are split by weight. With a pool of 600 minutes and active groups
    // of weight 2 and 1, the shares are 36000 * 2 / 3 = 24000 and 12000 seconds. An inactive group
    // gets 0 but stays in the lists.
    const long long groupTarget =
        active && weights > 0
            ? std::llround(pool * 60.0 * std::max(1LL, dashInt(g, "weight", 1)) / weights)
            : 0;
    // Skipping the group here also keeps its topics out of the map, and that is what removes its
    // blocks, entries and sessions further down.
    if (groupFilter && *groupFilter != gid) continue;
    m.weekTarget += groupTarget;
    m.groups.push_back(g);
    m.groups.back()["week_target"] = groupTarget;
    // Subjects without topics still take part in this sum, so their share of the group's time is
    // not handed to the others.
    double subjectWeights = 0;
    for (const Json& s : subjects)
      if (dashText(s, "group_id") == gid) subjectWeights += std::max(1LL, dashInt(s, "weight", 1));
    for (const Json& s : subjects) {
      if (dashText(s, "group_id") != gid) continue;
      DashSubjectInfo si{dashText(s, "id"), dashText(s, "name"), gid, dashText(g, "label"), 0, 0};
      si.weekTarget =
          subjectWeights > 0
              ? std::llround(groupTarget * std::max(1LL, dashInt(s, "weight", 1)) / subjectWeights)
              : 0;
      // Archived topics are left out of the map as well as the count, so time once spent on them
      // leaves every total of the dashboard, past weeks included.
      std::vector<const Json*> own;
      for (const Json& t : topics)
        if (dashText(t, "subject_id") == si.id && !t.value("is_archived", false)) own.push_back(&t);
      si.topics = static_cast<long long>(own.size());
      // A subject's target is split evenly among its topics, whatever their number of blocks. The
      // division drops the remainder: 1000 seconds over 3 topics gives 333 each.
      for (const Json* t : own)
        m.topics[dashText(*t, "id")] =
            DashTopicInfo{dashText(*t, "id"),
                          dashText(*t, "name"),
                          si.id,
                          si.name,
                          gid,
                          dashText(g, "label"),
                          dashText(g, "color_hex"),
                          own.empty() ? 0 : si.weekTarget / static_cast<long long>(own.size())};
      m.subjects.push_back(si);
    }
  }
  // The gate for all three sources of events; it keeps the rule that an event's topic can be
  // looked up with `at`.
  auto known = [&](const std::string& topic) { return m.topics.count(topic) > 0; };
  Json prefs = ctx.select("study_cycle_preferences", Json{{"user_id", user}});
  // A user without preferences is taken to be in round 1. The round matters only for pending
  // blocks; done and skipped ones count whatever their round.
  const long long round = prefs.empty() ? 1 : dashInt(prefs[0], "round_number", 1);
  for (const Json& b : ctx.select("study_cycle_blocks", Json{{"user_id", user}})) {
    const std::string topic = dashText(b, "topic_id");
    if (!known(topic)) continue;
    const std::string status = dashText(b, "status");
    DashEvent e;
    e.topicId = topic;
    e.intent = dashText(b, "intent");
    // A block becomes an event only when it has the instant at which it was closed, since that
    // places it in a day and week. Without one it falls to the last branch and is not counted.
    if (status == "done" && b["completed_ms"].is_number()) {
      e.ms = b["completed_ms"].get<long long>();
      e.seconds = std::max(0LL, dashInt(b, "actual_seconds"));
      e.block = e.session = true;
    } else if (status == "skipped" && b.contains("skipped_ms") && b["skipped_ms"].is_number()) {
      e.ms = b["skipped_ms"].get<long long>();
      e.skipped = true;
    } else {
      // Pending blocks have no day, so they are a plain count instead of events, and those left in
      // another round are ignored.
      if (status == "pending" && dashInt(b, "round_number") == round) ++m.pendingBlocks;
      continue;
    }
    e.day = brasiliaDayIndex(e.ms);
    m.events.push_back(e);
  }
  for (const Json& en : ctx.select("study_cycle_manual_entries", Json{{"user_id", user}})) {
    const std::string topic = dashText(en, "topic_id");
    if (!known(topic)) continue;
    DashEvent e;
    e.topicId = topic;
    e.ms = dashInt(en, "studied_ms");
    e.day = brasiliaDayIndex(e.ms);
    // Entries are kept in minutes and everything else here in seconds. A negative value becomes 0
    // so it cannot reduce a total.
    e.seconds = std::max(0LL, dashInt(en, "minutes")) * 60;
    // An entry made by hand counts as a session but not as a block, so it raises the invested time
    // without touching planned or done blocks.
    e.manual = e.session = true;
    m.events.push_back(e);
  }
  for (const Json& s : ctx.select("timer_sessions", Json{{"user_id", user}})) {
    const std::string topic = dashText(s, "study_group_topic_id");
    // A session that closed a block is already counted by the block.
    if (topic.empty() || !known(topic) || !dashText(s, "study_cycle_block_id").empty()) continue;
    auto ms = Backend::msFromIso(dashText(s, "started_at"));
    if (!ms) continue;
    DashEvent e;
    e.topicId = topic;
    e.ms = *ms;
    e.day = brasiliaDayIndex(*ms);
    e.seconds = std::max(0LL, dashInt(s, "duration_seconds"));
    e.session = true;
    m.events.push_back(e);
  }
  std::sort(m.events.begin(), m.events.end(),
            [](const DashEvent& a, const DashEvent& b) { return a.ms < b.ms; });
  return m;
}

// Topics whose time in one week reached their weekly target, counted once per week.
long long dashTopicsCompleted(const DashModel& m, long long fromDay, long long toDay) {
  // Keyed by week and topic, so time from blocks, timer and manual entries adds up before it is
  // compared with the target. A topic that reaches its target in 3 of 4 weeks adds 3, so over
  // several weeks the result can exceed the number of topics.
  std::map<std::pair<long long, std::string>, long long> perWeek;
  for (const DashEvent& e : m.events)
    if (e.day >= fromDay && e.day <= toDay && e.seconds > 0)
      perWeek[{dashWeekStart(e.day), e.topicId}] += e.seconds;
  long long n = 0;
  for (const auto& [k, seconds] : perWeek) {
    auto it = m.topics.find(k.second);
    if (it != m.topics.end() && it->second.weekTarget > 0 && seconds >= it->second.weekTarget) ++n;
  }
  return n;
}

// Adds up the events from `fromDay` to `toDay`, both included. `weeks` only multiplies the target
// and is not checked against the days, so the caller must pass a matching number. `withPending`
// belongs to ranges that reach the current week, as pending blocks are work still to do now.
DashTotalsAcc dashTotals(const DashModel& m, long long fromDay, long long toDay, long long weeks,
                         bool withPending) {
  DashTotalsAcc t;
  for (const DashEvent& e : m.events) {
    if (e.day < fromDay || e.day > toDay) continue;
    t.invested += e.seconds;
    if (e.manual) t.manual += e.seconds;
    if (e.session) ++t.sessions;
    if (e.block) ++t.done;
    if (e.skipped) ++t.skipped;
  }
  t.planned = t.done + t.skipped + (withPending ? m.pendingBlocks : 0);
  // A week in progress carries its full target from its first day.
  t.target = m.weekTarget * weeks;
  t.topicsCompleted = dashTopicsCompleted(m, fromDay, toDay);
  return t;
}

// Builds the whole reply from one model. Summary, weeks, days and subjects look at the requested
// range, while the topic lists, the pace and the streak also draw on history before it.
Json dashboard(CallContext& ctx, const std::string& user, long long weeks,
               const std::optional<std::string>& groupId) {
  const DashModel m = dashModel(ctx, user, groupId);
  const long long now = ctx.nowMs();
  const long long today = brasiliaDayIndex(now);
  const long long weekStart = dashWeekStart(today);
  // The current week is one of those asked for, hence `weeks - 1`: with 4, the range starts 21
  // days before this Sunday and holds 22 to 28 days up to today. The previous range is the full 28
  // days just before it, so the two never overlap.
  const long long from = weekStart - (weeks - 1) * 7;
  const long long prevFrom = from - weeks * 7;

  DashTotalsAcc totals = dashTotals(m, from, today, weeks, true);
  DashTotalsAcc prev = dashTotals(m, prevFrom, from - 1, weeks, false);
  // Holds only days with some event. A day with nothing but a skip has an entry with no time,
  // which is why active days are counted by invested seconds instead of by the size of the map.
  std::map<long long, DashTotalsAcc> perDay;
  for (const DashEvent& e : m.events) {
    if (e.day < from || e.day > today) continue;
    DashTotalsAcc& d = perDay[e.day];
    d.invested += e.seconds;
    if (e.manual) d.manual += e.seconds;
    if (e.session) ++d.sessions;
    if (e.block) ++d.done;
    if (e.skipped) ++d.skipped;
  }
  long long activeDays = 0;
  for (const auto& [day, d] : perDay)
    if (d.invested > 0) ++activeDays;

  Json summary = totals.toJson();
  summary["prev"] = prev.toJson();
  summary["weeks_count"] = weeks;
  summary["active_days"] = activeDays;
  // One point for each full minute: 3599 seconds give 59.
  summary["xp"] = totals.invested / 60;
  // A ratio that can pass 1; 5400 seconds against 7200 give 0.75. Without a target it is null,
  // which tells "no plan" apart from "nothing done" and avoids dividing by zero.
  summary["adherence"] =
      totals.target > 0 ? Json(static_cast<double>(totals.invested) / totals.target) : Json();

  Json weekRows = Json::array();
  // Each week gets a row, even an empty one, from the oldest to the current. Only the current week
  // takes the pending blocks into its planned count.
  for (long long w = 0; w < weeks; ++w) {
    const long long start = from + w * 7;
    const bool current = start == weekStart;
    DashTotalsAcc t = dashTotals(m, start, start + 6, 1, current);
    weekRows.push_back(Json{{"week_start", brasiliaDateIso(start)},
                            {"is_current", current},
                            {"target_seconds", t.target},
                            {"invested_seconds", t.invested},
                            {"manual_seconds", t.manual},
                            {"sessions_count", t.sessions},
                            {"blocks_planned", t.planned},
                            {"blocks_done", t.done},
                            {"blocks_skipped", t.skipped},
                            {"topics_total", static_cast<long long>(m.topics.size())},
                            {"topics_completed", t.topicsCompleted}});
  }
  Json dayRows = Json::array();
  // The map is ordered by day, so rows come out from oldest to newest; days without events have no
  // row.
  for (const auto& [day, d] : perDay)
    dayRows.push_back(Json{{"day", brasiliaDateIso(day)},
                           {"invested_seconds", d.invested},
                           {"manual_seconds", d.manual},
                           {"sessions_count", d.sessions},
                           {"blocks_done", d.done},
                           {"blocks_skipped", d.skipped}});
  Json weekdayRows = Json::array();
  // Weekday 0 is Sunday, by the same arithmetic as `dashWeekStart`. All seven rows are sent, with
  // zeros where nothing was studied.
  for (int wd = 0; wd < 7; ++wd) {
    long long invested = 0, active = 0;
    for (const auto& [day, d] : perDay)
      if ((day % 7 + 7 + 4) % 7 == wd) {
        invested += d.invested;
        if (d.invested > 0) ++active;
      }
    weekdayRows.push_back(
        Json{{"weekday", wd}, {"invested_seconds", invested}, {"active_days", active}});
  }

  std::map<std::string, long long> byGroup, groupDone, bySubject, intentSeconds, byTopicRange;
  // These maps, except `topicWeek`, cover the whole history. An entry in `topicLast` means the
  // topic was studied at some time, so later code looks it up with `find` or `count`; reading it
  // with brackets would create an entry and make the topic look studied.
  std::map<std::string, long long> byTopicAll, topicSessions, topicLast, topicWeek;
  for (const DashEvent& e : m.events) {
    const DashTopicInfo& t = m.topics.at(e.topicId);
    // Skips and sessions of zero length do not make a topic studied, though such a session still
    // counts as one below.
    if (e.seconds > 0) {
      byTopicAll[e.topicId] += e.seconds;
      topicLast[e.topicId] = std::max(topicLast[e.topicId], e.ms);
    }
    if (e.session) ++topicSessions[e.topicId];
    if (e.day >= weekStart && e.day <= today) topicWeek[e.topicId] += e.seconds;
    // Order matters in this loop: the history and current-week sums stand above this line, and
    // what follows is limited to the requested range.
    if (e.day < from || e.day > today) continue;
    byGroup[t.groupId] += e.seconds;
    if (e.block) ++groupDone[t.groupId];
    bySubject[t.subjectId] += e.seconds;
    byTopicRange[e.topicId] += e.seconds;
    // Only blocks carry an intent, so timer sessions and manual entries stay out of this split and
    // its sum can be lower than the invested time. A block without an intent counts as "teoria".
    if (e.block && e.seconds > 0)
      intentSeconds[e.intent.empty() ? "teoria" : e.intent] += e.seconds;
  }
  Json groupRows = Json::array();
  for (const Json& g : m.groups) {
    const std::string gid = dashText(g, "id");
    // Planned means done plus skipped here. Pending blocks are not included, so the groups can add
    // up to less than the summary's planned count.
    long long planned = groupDone[gid];
    for (const DashEvent& e : m.events)
      if (e.skipped && e.day >= from && e.day <= today && m.topics.at(e.topicId).groupId == gid)
        ++planned;
    groupRows.push_back(Json{{"group_id", gid},
                             {"label", g["label"]},
                             {"color_hex", g["color_hex"]},
                             {"icon_name", g["icon_name"]},
                             {"is_active", g.value("is_active", false)},
                             {"invested_seconds", byGroup[gid]},
                             {"target_seconds", dashInt(g, "week_target") * weeks},
                             {"blocks_done", groupDone[gid]},
                             {"blocks_planned", planned}});
  }
  std::vector<Json> subjectRows;
  for (const DashSubjectInfo& s : m.subjects) {
    // A set, so a topic that reached its weekly target in several weeks counts once. This keeps
    // the subject's completed topics within its total, unlike the weekly count in the summary.
    std::set<std::string> completed;
    std::map<std::pair<long long, std::string>, long long> perWeek;
    for (const DashEvent& e : m.events)
      if (e.day >= from && e.day <= today && m.topics.at(e.topicId).subjectId == s.id)
        perWeek[{dashWeekStart(e.day), e.topicId}] += e.seconds;
    for (const auto& [k, seconds] : perWeek) {
      const long long target = m.topics.at(k.second).weekTarget;
      if (target > 0 && seconds >= target) completed.insert(k.second);
    }
    subjectRows.push_back(Json{{"subject_id", s.id},
                               {"name", s.name},
                               {"group_label", s.groupLabel},
                               {"invested_seconds", bySubject[s.id]},
                               {"target_seconds", s.weekTarget * weeks},
                               {"topics_total", s.topics},
                               {"topics_completed", static_cast<long long>(completed.size())}});
  }
  // Most time first; being stable, the sort leaves subjects with equal time in the order of their
  // groups.
  std::stable_sort(subjectRows.begin(), subjectRows.end(), [](const Json& a, const Json& b) {
    return dashInt(a, "invested_seconds") > dashInt(b, "invested_seconds");
  });
  // Copied to a vector because a map cannot be ordered by its values. Intents with equal time stay
  // in alphabetical order.
  std::vector<std::pair<std::string, long long>> intents(intentSeconds.begin(),
                                                         intentSeconds.end());
  std::stable_sort(intents.begin(), intents.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  Json intentRows = Json::array();
  for (const auto& [intent, seconds] : intents)
    intentRows.push_back(Json{{"intent", intent}, {"seconds", seconds}});

  // Shared by the top and neglected lists. The invested time and sessions are of the whole
  // history, while the target is of a single week, so the two are not a ratio of progress.
  auto topicRow = [&](const DashTopicInfo& t) {
    auto last = topicLast.find(t.id);
    return Json{{"topic_id", t.id},
                {"name", t.name},
                {"subject_name", t.subjectName},
                {"group_label", t.groupLabel},
                {"group_color_hex", t.groupColor},
                {"invested_seconds", byTopicAll.count(t.id) ? byTopicAll.at(t.id) : 0},
                {"target_seconds", t.weekTarget},
                {"sessions_count", topicSessions.count(t.id) ? topicSessions.at(t.id) : 0},
                {"never_studied", last == topicLast.end()},
                {"last_studied_at",
                 last == topicLast.end() ? Json() : Json(Backend::isoSecondsFromMs(last->second))}};
  };
  // Ranked by time over the whole history, not the chosen range, so the list is the same for 4 or
  // 52 weeks. Topics without any time are left out.
  std::vector<const DashTopicInfo*> ranked;
  for (const auto& [id, t] : m.topics)
    if (byTopicAll.count(id)) ranked.push_back(&t);
  std::stable_sort(ranked.begin(), ranked.end(), [&](const auto* a, const auto* b) {
    return byTopicAll.at(a->id) > byTopicAll.at(b->id);
  });
  Json top = Json::array();
  for (size_t i = 0; i < ranked.size() && i < 5; ++i) top.push_back(topicRow(*ranked[i]));
  // With a target this week and under a quarter of it: the never opened first, then the
  // longest untouched.
  std::vector<const DashTopicInfo*> behind;
  for (const auto& [id, t] : m.topics)
    if (t.weekTarget > 0 && (topicWeek.count(id) ? topicWeek.at(id) : 0) * 4 < t.weekTarget)
      behind.push_back(&t);
  std::stable_sort(behind.begin(), behind.end(), [&](const auto* a, const auto* b) {
    // -1 stands for "never studied" and sorts ahead of any real instant, which puts those topics
    // first.
    const long long la = topicLast.count(a->id) ? topicLast.at(a->id) : -1;
    const long long lb = topicLast.count(b->id) ? topicLast.at(b->id) : -1;
    return la < lb;
  });
  Json neglected = Json::array();
  for (size_t i = 0; i < behind.size() && i < 5; ++i) neglected.push_back(topicRow(*behind[i]));

  std::vector<Json> paceRows;
  for (const Json& g : m.groups) {
    // Only groups with a readable exam-style target date of today or later get a pace row; a date
    // equal to today stays, with 0 days left.
    if (!g["target_date"].is_string()) continue;
    auto day = dashDayOfDate(g["target_date"].get<std::string>());
    if (!day || *day < today) continue;
    const std::string gid = dashText(g, "id");
    long long total = 0, never = 0, week = 0;
    for (const auto& [id, t] : m.topics) {
      if (t.groupId != gid) continue;
      ++total;
      // Looks at the whole history, so a topic studied long before the range still counts as
      // covered.
      if (!topicLast.count(id)) ++never;
      week += topicWeek.count(id) ? topicWeek.at(id) : 0;
    }
    // Weeks left are whole weeks: 20 days give 2. Coverage is the share of topics studied at least
    // once, so 8 topics with 2 never opened give 0.75, and a group without topics gives 0.
    paceRows.push_back(Json{{"group_id", gid},
                            {"label", g["label"]},
                            {"color_hex", g["color_hex"]},
                            {"target_date", brasiliaDateIso(*day)},
                            {"days_until", *day - today},
                            {"weeks_left", (*day - today) / 7},
                            {"topics_total", total},
                            {"topics_never", never},
                            {"coverage_ratio", total > 0 ? double(total - never) / total : 0.0},
                            {"current_week_seconds", week}});
  }
  std::stable_sort(paceRows.begin(), paceRows.end(), [](const Json& a, const Json& b) {
    return dashInt(a, "days_until") < dashInt(b, "days_until");
  });

  // The streak over every day with study, up to today (yesterday keeps it alive).
  std::set<long long> studied;
  // A set leaves one entry per day however many events it had, in ascending order, as the run
  // count below needs. Days after today are kept out so the last entry can be compared with today.
  for (const DashEvent& e : m.events)
    if (e.seconds > 0 && e.day <= today) studied.insert(e.day);
  long long longest = 0, run = 0, prevDay = 0;
  for (long long d : studied) {
    // A gap restarts the run at 1. Days 10, 11 and 13 give runs of 1, 2 and 1, so the longest is
    // 2.
    run = run > 0 && d == prevDay + 1 ? run + 1 : 1;
    longest = std::max(longest, run);
    prevDay = d;
  }
  long long current = 0;
  // Counts back from the last day studied, not from today, so a streak does not drop to 0 before
  // the student has studied today. If the last day is older than yesterday, it stays 0.
  if (!studied.empty() && *studied.rbegin() >= today - 1) {
    for (long long d = *studied.rbegin(); studied.count(d); --d) ++current;
  }

  return Json{
      {"weeks_requested", weeks},
      {"week_start", brasiliaDateIso(weekStart)},
      {"range_from", brasiliaDateIso(from)},
      {"today", brasiliaDateIso(today)},
      {"group_id", groupId ? Json(*groupId) : Json()},
      {"generated_at", Backend::isoSecondsFromMs(now)},
      {"summary", summary},
      {"weeks", weekRows},
      {"days", dayRows},
      {"weekday", weekdayRows},
      {"groups", groupRows},
      {"subjects", Json(subjectRows)},
      {"intents", intentRows},
      {"topics", Json{{"top", top}, {"neglected", neglected}}},
      {"pace", Json(paceRows)},
      {"streak",
       Json{{"current", current},
            {"longest", longest},
            {"last_day", studied.empty() ? Json() : Json(brasiliaDateIso(*studied.rbegin()))}}}};
}

// ---- seed: eleven closed weeks of blocks from the earlier rounds, with skips, a manual entry,
// a quiet week, a best week, a topic left since the start and one never opened.

void dashSeed(CallContext& ctx) {
  auto users = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  // The seed depends on the demo user and its topics already being there; without either it
  // inserts nothing.
  if (users.empty()) return;
  const std::string user = users[0][0].get<std::string>();
  const long long now = ctx.nowMs();
  const long long today = brasiliaDayIndex(now);
  // Past weeks' blocks fall from Monday to Saturday, the days after each week's Sunday.
  const long long monday = dashWeekStart(today) + 1;
  std::vector<Json> topics;
  for (const Json& t : ctx.select("study_cycle_topics", Json{{"user_id", user}})) {
    const std::string name = dashText(t, "name");
    // Both are kept out of the rotation so that they show up as neglected: the first gets no block
    // here, the second a single old one further down.
    if (name == "Eletrodinâmica" || name == "Áreas") continue;
    topics.push_back(t);
  }
  if (topics.empty()) return;
  // Sorted by name so that the rotation gives the same history whatever order the rows come in.
  std::sort(topics.begin(), topics.end(),
            [](const Json& a, const Json& b) { return dashText(a, "name") < dashText(b, "name"); });
  const char* intents[] = {"teoria", "questoes", "teoria", "revisao", "resumo", "questoes"};
  int order = 0;
  // Inserts one closed block. A skip gets no seconds, a skip count of 1 and only `skipped_ms`; a
  // done block gets only `completed_ms`. `dashModel` reads exactly these instants to tell when
  // each was closed.
  auto block = [&](long long day, int hour, const Json& topic, const char* intent, int minutes,
                   bool done, long long round) {
    // The hour is on the Brasília clock, so the offset is taken off to get the UTC instant, and
    // the block falls back on the same `day` when read.
    const long long ms = (day * kDayMs) - kBrasiliaOffsetMs + hour * 3'600'000LL;
    ctx.insert("study_cycle_blocks", Json{{"user_id", user},
                                          {"round_number", round},
                                          {"topic_id", topic["id"]},
                                          {"display_order", order++},
                                          {"kind", "study"},
                                          {"intent", intent},
                                          {"note", nullptr},
                                          {"status", done ? "done" : "skipped"},
                                          {"planned_seconds", 50 * 60},
                                          {"actual_seconds", done ? minutes * 60 : 0},
                                          {"timer_seconds", done ? minutes * 60 : 0},
                                          {"skip_count", done ? 0 : 1},
                                          {"completed_ms", done ? Json(ms) : Json()},
                                          {"skipped_ms", done ? Json() : Json(ms)},
                                          {"checkin_pending", false},
                                          {"checkin_reason", nullptr}});
  };
  size_t next = 0;
  // Stops at 1, so the current week is left untouched. The six oldest weeks go to round 1 and the
  // next five to round 2.
  for (long long weeksAgo = 11; weeksAgo >= 1; --weeksAgo) {
    const long long start = monday - weeksAgo * 7;
    const long long round = weeksAgo > 5 ? 1 : 2;
    // Here 0 is Monday and 5 Saturday, unlike the dashboard's weekday rows, where 0 is Sunday.
    for (int wd = 0; wd < 7; ++wd) {
      const long long day = start + wd;
      // A fixed digit from 0 to 9 that varies the days but repeats on each run. For 11 weeks ago,
      // Monday gives 77 * 37 = 2849, so 9 and no block; Tuesday gives 2886, so 6, one block of 40
      // + 12 = 52 minutes.
      const long long mix = (weeksAgo * 7 + wd) * 37 % 10;
      int blocks = wd < 5 ? (mix < 7 ? 1 + int(mix % 2) : 0) : (wd == 5 && mix < 6 ? 2 : 0);
      if (weeksAgo == 4) blocks = wd < 5 ? 3 : wd == 5 ? 2 : 0;  // the best week
      if (weeksAgo == 7) blocks = wd == 2 ? 1 : 0;               // a week of exams at school
      for (int b = 0; b < blocks; ++b) {
        // `next` runs on across days and weeks, so topics take turns. It has already moved on when
        // the intent is picked: the very first block uses topic 0 and intent 1, "questoes".
        const Json& topic = topics[next++ % topics.size()];
        block(day, wd < 5 ? 19 + b : 9 + b, topic, intents[(next + b) % 6], 40 + int(mix) * 2, true,
              round);
      }
      // At most one skip a week, moving along the weekdays: Tuesday 11 weeks ago, Wednesday 10
      // weeks ago. Weeks 7 and 1 get none, as theirs would fall on a Saturday. The topic is picked
      // without advancing `next`, so skips do not disturb the rotation.
      if ((weeksAgo + wd) % 6 == 0 && wd < 5)
        block(day, 21, topics[(next + 3) % topics.size()], "questoes", 0, false, round);
    }
  }
  // "Áreas" last seen in the first week of the history.
  for (const Json& t : ctx.select("study_cycle_topics", Json{{"user_id", user}, {"name", "Áreas"}}))
    block(monday - 11 * 7 + 1, 20, t, "teoria", 45, true, 1);
  // An afternoon registered by hand three weeks ago.
  for (const Json& t :
       ctx.select("study_cycle_topics", Json{{"user_id", user}, {"name", "Estatística básica"}}))
    ctx.insert(
        "study_cycle_manual_entries",
        Json{{"user_id", user},
             {"topic_id", t["id"]},
             {"minutes", 90},
             {"studied_ms", (monday - 3 * 7 + 5) * kDayMs - kBrasiliaOffsetMs + 15 * 3'600'000LL}});
}

}  // namespace

// Makes the procedure and the demo history available through the registry. The procedure checks
// its parameters before any dashboard data is loaded.
void registerStudyCycleDashboard(Registry& registry) {
  registry.addProcedure("get_study_cycle_dashboard", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    // Parameters that are not an object become a null here and end in `invalid_weeks`, so the
    // later `p.contains` runs only on an object. Text such as "4" and fractions such as 4.0 are
    // refused too.
    const Json weeks = p.is_object() && p.contains("p_weeks") ? p["p_weeks"] : Json();
    if (!weeks.is_number_integer()) raise("invalid_weeks");
    const long long w = weeks.get<long long>();
    if (w != 4 && w != 12 && w != 26 && w != 52) raise("invalid_weeks");
    std::optional<std::string> group;
    // A missing or null group means all groups.
    if (p.contains("p_group_id") && !p["p_group_id"].is_null()) {
      if (!p["p_group_id"].is_string()) raise("group_not_found");
      group = p["p_group_id"].get<std::string>();
      // The lookup includes the user, so a group of someone else gives the same `group_not_found`
      // as one that does not exist.
      if (ctx.select("study_cycle_groups", Json{{"id", *group}, {"user_id", user}}).empty())
        raise("group_not_found");
    }
    return dashboard(ctx, user, w, group);
  });
  registry.addSeed(dashSeed);
}

}  // namespace devbackend
