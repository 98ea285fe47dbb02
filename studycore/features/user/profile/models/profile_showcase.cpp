/*
 * Turns the reply for one user's public profile into a ProfileShowcase and derives texts, flags
 * and headlines from it. ProfileShowcase::fromJson first decides whether there is a profile at
 * all, then passes each block of the reply to that block's own fromJson, and an optional block
 * that is missing stays empty instead of failing the document. The helpers at the top handle what
 * several blocks share: tiers sent as numbers, achievement lists and absent nested objects. The
 * streak methods compare with the current study day, so their answers change as days pass although
 * the document does not.
 */
#include "features/user/profile/models/profile_showcase.h"

#include <cmath>

#include "core/utils/study_day.h"
#include "features/user/profile/models/profile_json.h"

namespace pexaro {

namespace pj = profile_json;

namespace {
// Microseconds in a day, used to turn epochUs differences into days. The LL suffix keeps the
// product, 86,400,000,000, in 64-bit arithmetic.
constexpr int64_t kShowcaseDayUs = 86'400LL * 1'000'000;

// Lets a parser read an absent nested object as one without keys, so the fields need no null
// checks of their own. The object is static, so references bound to it stay valid after the call.
const Json& showcaseEmpty() {
  static const Json kEmpty = Json::object();
  return kEmpty;
}

// Null, missing or blank gives none; otherwise the text as sent.
std::optional<std::string> showcaseNonBlank(const Json& map, std::string_view key) {
  auto v = pj::text(map, key);
  // An empty text contains no such character either, so it counts as blank too.
  if (!v || v->find_first_not_of(" \t\r\n\f\v") == std::string::npos) return std::nullopt;
  return v;
}

EmblemTier showcaseTier(const Json& map, std::string_view key) {
  return emblemTierFromLevel(pj::integer(map, key));
}

// Reads one achievement list, where the list itself decides the lock state: "is_unlocked" is
// written over whatever the row carried. Anything but an array gives an empty list, and entries
// that are not objects are skipped, so the result can be shorter than the input.
std::vector<Achievement> showcaseAchievementList(const Json& map, std::string_view key,
                                                 bool unlocked) {
  std::vector<Achievement> out;
  auto it = map.find(key);
  if (it == map.end() || !it->is_array()) return out;
  for (const auto& e : *it) {
    if (!e.is_object()) continue;
    // Works on a copy because the parsed reply is const and the row needs extra keys before
    // Achievement::fromJson reads it.
    Json row = e;
    row["is_unlocked"] = unlocked;
    // Locked rows carry their progress under "progress", so it is moved to the key set here. A row
    // without it gets an explicit null, which also replaces a "progress_value" already present.
    if (!unlocked) row["progress_value"] = e.contains("progress") ? e["progress"] : Json();
    out.push_back(Achievement::fromJson(row));
  }
  return out;
}
}  // namespace

// Label and tier are read before the check on the code, so a label of the wrong kind is still
// reported for a title that would be dropped anyway. The tier stays none when absent, which keeps
// "no tier" apart from a tier of level 0.
std::optional<ShowcaseTitle> ShowcaseTitle::fromJson(const Json& map) {
  auto code = pj::text(map, "code");
  auto label = pj::text(map, "label");
  std::optional<EmblemTier> tier;
  if (auto it = map.find("tier"); it != map.end() && !it->is_null())
    tier = showcaseTier(map, "tier");
  if (!code) return std::nullopt;
  return ShowcaseTitle{*code, label, tier};
}

// Blank names and bios become none, which is what makes displayName fall back to the username. A
// missing level counts as 1, and an "avatar_config" that is not an object leaves the empty
// default. The name style has no block of its own: it is read from the same map as the identity.
ShowcaseIdentity ShowcaseIdentity::fromJson(const Json& map) {
  ShowcaseIdentity i;
  i.userId = pj::text(map, "user_id", "");
  i.username = pj::text(map, "username", "");
  i.name = showcaseNonBlank(map, "name");
  i.bio = showcaseNonBlank(map, "bio");
  i.state = pj::text(map, "state");
  i.stateCode = pj::text(map, "state_code");
  if (const Json* avatar = pj::object(map, "avatar_config")) i.avatarConfig = *avatar;
  i.level = pj::optInteger(map, "level").value_or(1);
  i.xp = pj::integer(map, "xp");
  i.createdAt = pj::date(map, "created_at");
  i.followers = pj::integer(map, "followers");
  i.following = pj::integer(map, "following");
  i.isFollowing = pj::flag(map, "is_following", false);
  i.coverTheme = pj::text(map, "cover_theme", "malha");
  i.accentColor = pj::text(map, "accent_color");
  i.nameStyle = NameStyleConfig::fromJson(map);
  i.frame = avatarFrameFromKey(pj::text(map, "frame"));
  if (const Json* title = pj::object(map, "title")) i.title = ShowcaseTitle::fromJson(*title);
  return i;
}

// Replaces just the values that are given and keeps the rest. The second argument sets
// isFollowing, not the following count: copyWith(11, true) gives 11 followers and a followed
// profile, with the following count unchanged.
ShowcaseIdentity ShowcaseIdentity::copyWith(std::optional<int64_t> f, std::optional<bool> following,
                                            std::optional<int64_t> l,
                                            std::optional<int64_t> x) const {
  ShowcaseIdentity i = *this;
  if (f) i.followers = *f;
  if (following) i.isFollowing = *following;
  if (l) i.level = *l;
  if (x) i.xp = *x;
  return i;
}

// A league title takes its text from the current level and ignores the label that was sent, so a
// copy made with a new level shows the matching league at once. Other titles return their label,
// which may be none.
std::optional<std::string> ShowcaseIdentity::titleLabel() const {
  if (!title) return std::nullopt;
  if (title->isLeague()) return LeagueSkin::of(league()).title;
  return title->label;
}

std::string ShowcaseIdentity::memberSince() const {
  static const char* kMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                  "jul", "ago", "set", "out", "nov", "dez"};
  if (!createdAt) return "";
  auto f = createdAt->fields();
  char year[8];
  std::snprintf(year, sizeof year, "%04d", f.year);
  // Months count from 1 and the array from 0, so March (3) reads index 2, "mar".
  return std::string(kMonths[f.month - 1]) + " " + year;
}

// A null map means the block was not sent, and everything stays visible. Flags missing from a
// block that was sent also default to visible.
ShowcaseVisibility ShowcaseVisibility::fromJson(const Json* map) {
  ShowcaseVisibility v;
  if (!map) return v;
  const Json& m = *map;
  v.state = pj::flag(m, "state", true);
  v.bio = pj::flag(m, "bio", true);
  // Must be read before the records flag below, which is combined with it.
  v.stats = pj::flag(m, "stats", true);
  v.goals = pj::flag(m, "goals", true);
  v.heatmap = pj::flag(m, "heatmap", true);
  v.achievements = pj::flag(m, "achievements", true);
  v.performance = pj::flag(m, "performance", true);
  // Personal records show only with the totals.
  v.records = pj::flag(m, "records", true) && v.stats;
  v.medals = pj::flag(m, "medals", true);
  v.rankings = pj::flag(m, "rankings", true);
  return v;
}

ShowcaseStreak ShowcaseStreak::fromJson(const Json& map) {
  return ShowcaseStreak{pj::integer(map, "current"), pj::date(map, "last_activity")};
}

// A streak survives through the day after the last activity. With activity on the 10th it is alive
// on the 10th and 11th (difference 0 and 1) and over on the 12th (difference 2). Without a date or
// with a count of 0 it is never alive.
bool ShowcaseStreak::isAlive() const {
  if (!lastActivity || current == 0) return false;
  int64_t days =
      (StudyDay::today().epochUs() - dashDayKey(*lastActivity).epochUs()) / kShowcaseDayUs;
  return days <= 1;
}

// Compares calendar dates after mapping the activity to its study day, so the time of day does not
// matter.
bool ShowcaseStreak::studiedToday() const {
  return lastActivity && dashDayKey(*lastActivity).fields() == StudyDay::today().fields();
}

// Null or a non-object gives none, while an object gives a spot even if its fields are all
// missing. Readers therefore have to check pos and of separately.
std::optional<RankSpot> RankSpot::fromJson(const Json* value) {
  if (!value || !value->is_object()) return std::nullopt;
  const Json& m = *value;
  return RankSpot{pj::text(m, "code"),       pj::optInteger(m, "pos"),     pj::optInteger(m, "of"),
                  pj::optInteger(m, "best"), pj::optInteger(m, "best_of"), pj::date(m, "best_at")};
}

ShowcaseRank ShowcaseRank::fromJson(const Json& map) {
  return ShowcaseRank{RankSpot::fromJson(pj::object(map, "national")),
                      RankSpot::fromJson(pj::object(map, "state"))};
}

// Compares position divided by board size, where the smaller share is the better one. National 10
// of 1000 is 0.01 and state 3 of 400 is 0.0075, so the state line wins with "#3". On equal shares
// the national line is used.
std::optional<RankHeadline> ShowcaseRank::headline() const {
  std::optional<double> nationalShare, stateShare;
  if (national && national->pos && national->of && *national->of >= 1)
    nationalShare = static_cast<double>(*national->pos) / static_cast<double>(*national->of);
  // A state board with fewer than 5 entries gets no share and so can't win: first of 4 is not used
  // as a headline, even when there is no national position.
  if (state && state->of && *state->of >= 5 && state->pos)
    stateShare = static_cast<double>(*state->pos) / static_cast<double>(*state->of);
  if (stateShare && (!nationalShare || *stateShare < *nationalShare))
    return RankHeadline{"#" + std::to_string(*state->pos) + " no " + state->code.value_or(""),
                        *state->pos};
  // Needs just the position, so a national rank without a board size is still shown when no state
  // share beat it.
  if (national && national->pos)
    return RankHeadline{"#" + std::to_string(*national->pos) + " no Brasil", *national->pos};
  return std::nullopt;
}

// Accepts two spellings of each key, with "pos" and "of" preferred over "position" and
// "participants". The fallback depends on the key being missing or null, not on the parse result,
// so a present value that gives no number does not switch to the other spelling.
std::optional<ShowcaseFocusWeek> ShowcaseFocusWeek::fromJson(const Json* value) {
  if (!value || !value->is_object()) return std::nullopt;
  const Json& m = *value;
  auto pos = pj::optInteger(m, "pos");
  if (!m.contains("pos") || m["pos"].is_null()) pos = pj::optInteger(m, "position");
  auto of = pj::optInteger(m, "of");
  if (!m.contains("of") || m["of"].is_null()) of = pj::optInteger(m, "participants");
  return ShowcaseFocusWeek{pos, of};
}

// Current standings come from the top level of the block and lifetime figures from its nested
// "records". When that object is absent, the empty one is read in its place.
ShowcaseFocus ShowcaseFocus::fromJson(const Json& map) {
  ShowcaseFocus f;
  const Json* r = pj::object(map, "records");
  const Json& rec = r ? *r : showcaseEmpty();
  f.weekPos = pj::optInteger(map, "week_pos");
  f.weekOf = pj::optInteger(map, "week_of");
  f.lastWeek = ShowcaseFocusWeek::fromJson(pj::object(map, "last_week"));
  f.wins = pj::integer(map, "wins");
  // The top-level count wins, even when it is 0; the one in "records" is used if the first is
  // missing or null.
  f.podiums = map.contains("podiums") && !map["podiums"].is_null() ? pj::integer(map, "podiums")
                                                                   : pj::integer(rec, "podiums");
  f.weeksRanked = pj::integer(rec, "weeks_ranked");
  f.totalSeconds = pj::integer(rec, "total_seconds");
  f.totalSessions = pj::integer(rec, "total_sessions");
  const Json* day = pj::object(rec, "best_day");
  const Json* month = pj::object(rec, "best_month");
  const Json* session = pj::object(rec, "longest_session");
  f.bestDaySeconds = pj::integer(day ? *day : showcaseEmpty(), "seconds");
  f.bestDay = pj::date(day ? *day : showcaseEmpty(), "day");
  f.bestMonthSeconds = pj::integer(month ? *month : showcaseEmpty(), "seconds");
  f.bestMonth = pj::date(month ? *month : showcaseEmpty(), "month");
  f.longestSessionSeconds = pj::integer(session ? *session : showcaseEmpty(), "seconds");
  f.longestSessionAt = pj::date(session ? *session : showcaseEmpty(), "at");
  return f;
}

ShowcaseRecords ShowcaseRecords::fromJson(const Json& map) {
  ShowcaseRecords r;
  const Json* d = pj::object(map, "best_day_xp");
  const Json* w = pj::object(map, "best_week_xp");
  const Json* q = pj::object(map, "best_day_questions");
  const Json& day = d ? *d : showcaseEmpty();
  const Json& week = w ? *w : showcaseEmpty();
  const Json& questions = q ? *q : showcaseEmpty();
  r.bestDayXp = pj::integer(day, "xp");
  r.bestDayXpDay = pj::date(day, "day");
  r.bestWeekXp = pj::integer(week, "xp");
  r.bestWeekStart = pj::date(week, "week_start");
  r.bestDayQuestions = pj::integer(questions, "count");
  r.bestDayQuestionsDay = pj::date(questions, "day");
  // Kept optional, so an unknown longest streak is not mistaken for one of 0 days.
  r.longestStreak = pj::optInteger(map, "longest_streak");
  return r;
}

ShowcaseWeek ShowcaseWeek::fromJson(const Json& map) {
  return ShowcaseWeek{pj::integer(map, "xp"), pj::integer(map, "active_days"),
                      pj::integer(map, "prev_xp"), pj::integer(map, "focus_seconds"),
                      pj::integer(map, "best_xp")};
}

ShowcaseStats ShowcaseStats::fromJson(const Json& map) {
  return ShowcaseStats{pj::integer(map, "questions"), pj::integer(map, "correct"),
                       pj::integer(map, "simulations"), pj::integer(map, "focus_seconds")};
}

ShowcaseAchievements ShowcaseAchievements::fromJson(const Json& map) {
  ShowcaseAchievements a;
  a.unlocked = pj::integer(map, "unlocked");
  a.total = pj::integer(map, "total");
  a.slots = pj::optInteger(map, "slots").value_or(3);
  const Json* t = pj::object(map, "by_tier");
  const Json& tiers = t ? *t : showcaseEmpty();
  // Counts in "by_tier" are keyed by the tier's level written as text, such as "2". The loop is
  // bounded by both the tier table and the array, so a longer table can't write past the array's
  // end.
  for (std::size_t i = 0; i < emblemTiers().size() && i < a.byTier.size(); ++i) {
    const auto& info = emblemTiers()[i];
    a.byTier[i] = {info.value, pj::integer(tiers, std::to_string(info.level))};
  }
  a.pinned = pj::flag(map, "pinned", false);
  a.showcase = showcaseAchievementList(map, "showcase", true);
  a.recent = showcaseAchievementList(map, "recent", true);
  if (auto it = map.find("titles"); it != map.end() && it->is_array())
    for (const auto& e : *it)
      if (e.is_object())
        a.titles.push_back(TitleOption{pj::text(e, "code", ""), pj::text(e, "label", ""),
                                       showcaseTier(e, "tier")});
  a.near = showcaseAchievementList(map, "near", false);
  return a;
}

// The checks that return none come before any block is parsed, so a profile that was not found is
// never reported as a format error.
std::optional<ProfileShowcase> ProfileShowcase::fromJson(const Json& map) {
  if (!map.is_object()) return std::nullopt;
  auto found = map.find("found");
  if (found == map.end() || !found->is_boolean() || !found->get<bool>()) return std::nullopt;
  const Json* identity = pj::object(map, "identity");
  if (!identity) return std::nullopt;

  ProfileShowcase d;
  if (auto it = map.find("heatmap"); it != map.end() && it->is_array()) {
    // Created even if the list turns out empty, so "sent but empty" stays distinct from "not
    // sent".
    d.heatmap.emplace();
    for (const auto& pair : *it) {
      // Each point is a [day, xp] pair; entries of another shape are skipped, whereas a day that
      // is neither text nor null fails the whole document.
      if (!pair.is_array() || pair.size() != 2) continue;
      if (!pair[0].is_null() && !pair[0].is_string())
        throw RecordFormatError("dia do mapa de calor não é texto");
      std::string text = pair[0].is_string() ? pair[0].get<std::string>() : "";
      // A text that can't be read as a date lands on 1 January 2000, so the point is kept with its
      // XP. An XP value that is not a number counts as 0.
      DateTime day = DateTime::parseIso(text, true).value_or(DateTime::local(2000, 1, 1));
      d.heatmap->push_back(XpDayPoint{day, pair[1].is_number() ? pj::truncate(pair[1]) : 0});
    }
  }
  d.isOwner = pj::flag(map, "is_owner", false);
  // Visibility and olympics take the pointer itself and are parsed even when it is null, unlike
  // the optional blocks below.
  d.visibility = ShowcaseVisibility::fromJson(pj::object(map, "visibility"));
  d.identity = ShowcaseIdentity::fromJson(*identity);
  if (const Json* b = pj::object(map, "streak")) d.streak = ShowcaseStreak::fromJson(*b);
  if (const Json* b = pj::object(map, "rank")) d.rank = ShowcaseRank::fromJson(*b);
  if (const Json* b = pj::object(map, "focus")) d.focus = ShowcaseFocus::fromJson(*b);
  if (const Json* b = pj::object(map, "records")) d.records = ShowcaseRecords::fromJson(*b);
  if (const Json* b = pj::object(map, "week")) d.week = ShowcaseWeek::fromJson(*b);
  if (const Json* b = pj::object(map, "stats")) d.stats = ShowcaseStats::fromJson(*b);
  if (const Json* b = pj::object(map, "achievements"))
    d.achievements = ShowcaseAchievements::fromJson(*b);
  d.olympics = ShowcaseOlympics::fromJson(pj::object(map, "olympics"));
  if (const Json* b = pj::object(map, "missions")) d.missions = WeeklyMissionsData::fromJson(*b);
  return d;
}

// The identity is replaced in full, so callers start from a copy of the current one. Missions left
// out keep their present value and can't be cleared through this call.
ProfileShowcase ProfileShowcase::copyWith(ShowcaseIdentity id,
                                          std::optional<WeeklyMissionsData> m) const {
  ProfileShowcase d = *this;
  d.identity = std::move(id);
  if (m) d.missions = std::move(m);
  return d;
}

// Built from the week block, without which there is no pulse. The best day comes from the records
// block and is 0 when that block is absent.
std::optional<ProfilePulse> ProfileShowcase::pulse() const {
  if (!week) return std::nullopt;
  return ProfilePulse{week->xp, week->activeDays, week->prevXp, week->bestXp,
                      records ? records->bestDayXp : 0};
}

}  // namespace pexaro
