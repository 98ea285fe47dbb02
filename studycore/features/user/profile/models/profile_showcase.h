/*
 * Declares the value types that a profile reply is parsed into, from the single blocks up to
 * ProfileShowcase, which holds them all. Blocks wrapped in optional may be absent and need a check
 * before use, while visibility, identity and olympics are always there. Parsing goes through the
 * static fromJson functions; the remaining methods derive values without changing the object.
 */
#pragma once
// The public profile document of one user ("get_profile_showcase") and its blocks. Documents
// are immutable and shared (ShowcasePtr); a change builds a new document with copyWith.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/user/league_skin.h"
#include "core/user/name_style.h"
#include "core/utils/date_time.h"
#include "features/user/achievements/models/achievement.h"
#include "features/user/profile/models/avatar_frame.h"
#include "features/user/profile/models/olympics.h"
#include "features/user/profile/models/profile_pulse.h"
#include "features/user/profile/models/weekly_missions.h"

namespace pexaro {

// One day and the XP earned on it, used for the heatmap here and as the point type of the XP
// comparison charts.
struct XpDayPoint {
  DateTime day;
  int64_t xp = 0;
  bool operator==(const XpDayPoint&) const = default;
};

// The title worn on the profile. The code decides how it is shown; label and tier may both be
// missing.
struct ShowcaseTitle {
  std::string code;
  std::optional<std::string> label;
  std::optional<EmblemTier> tier;
  // None when "code" is missing or null.
  static std::optional<ShowcaseTitle> fromJson(const Json& map);
  // This one code marks a title whose text follows the user's level instead of the stored label.
  bool isLeague() const { return code == "liga"; }
  bool operator==(const ShowcaseTitle&) const = default;
};

// Who the profile belongs to and how it looks. The defaults describe a level 1 user without
// cosmetics.
struct ShowcaseIdentity {
  std::string userId;
  std::string username;
  std::optional<std::string> name;
  std::optional<std::string> bio;
  std::optional<std::string> state;
  std::optional<std::string> stateCode;
  Json avatarConfig = Json::object();
  int64_t level = 1;
  int64_t xp = 0;
  std::optional<DateTime> createdAt;
  int64_t followers = 0;
  int64_t following = 0;
  bool isFollowing = false;
  std::string coverTheme = "malha";
  std::optional<std::string> accentColor;
  NameStyleConfig nameStyle;
  AvatarFrame frame = AvatarFrame::nivel;
  std::optional<ShowcaseTitle> title;

  static ShowcaseIdentity fromJson(const Json& map);
  ShowcaseIdentity copyWith(std::optional<int64_t> followers = {},
                            std::optional<bool> isFollowing = {}, std::optional<int64_t> level = {},
                            std::optional<int64_t> xp = {}) const;
  // Computed from the level on each call, so it can't get out of step with it after copyWith.
  LeagueTier league() const { return leagueTierForLevel(level); }
  // Relies on the parser turning blank names into none; a blank name set directly would be
  // returned as it is.
  std::string displayName() const { return name ? *name : "@" + username; }
  std::optional<std::string> titleLabel() const;
  // "mar 2024"; empty without a creation date.
  std::string memberSince() const;
};

// Which sections may be shown. All default to true, so a section is hidden by an explicit false,
// except records, which also depends on stats.
struct ShowcaseVisibility {
  bool state = true, bio = true, stats = true, goals = true, heatmap = true, achievements = true,
       performance = true, records = true, medals = true, rankings = true;
  static ShowcaseVisibility fromJson(const Json* map);
};

// The day count as sent plus the last activity date. The count alone may be outdated, because a
// streak that has lapsed still carries its old number.
struct ShowcaseStreak {
  int64_t current = 0;
  std::optional<DateTime> lastActivity;
  static ShowcaseStreak fromJson(const Json& map);
  bool isAlive() const;
  bool studiedToday() const;
  // Gives 0 for a lapsed streak: a count of 12 whose last activity was three days ago displays as
  // 0.
  int64_t display() const { return isAlive() ? current : 0; }
};

// A place on one ranking board, now and at its best. Lower positions are better, and each value
// can be missing by itself.
struct RankSpot {
  std::optional<std::string> code;
  std::optional<int64_t> pos, of, best, bestOf;
  std::optional<DateTime> bestAt;
  static std::optional<RankSpot> fromJson(const Json* value);
};

// The finished line together with its bare position, so the number need not be read back out of
// the text.
struct RankHeadline {
  std::string line;
  int64_t position = 0;
  bool operator==(const RankHeadline&) const = default;
};

// Either board can be missing; headline picks one of them.
struct ShowcaseRank {
  std::optional<RankSpot> national, state;
  static ShowcaseRank fromJson(const Json& map);
  // "#3 no SP" or "#10 no Brasil", whichever share of the board is better.
  std::optional<RankHeadline> headline() const;
};

struct ShowcaseFocusWeek {
  std::optional<int64_t> pos, of;
  static std::optional<ShowcaseFocusWeek> fromJson(const Json* value);
};

// Focus-time ranking and totals. Durations are in seconds, and the best values are 0 with no date
// when nothing was sent.
struct ShowcaseFocus {
  std::optional<int64_t> weekPos, weekOf;
  std::optional<ShowcaseFocusWeek> lastWeek;
  int64_t wins = 0, podiums = 0, weeksRanked = 0, totalSeconds = 0, totalSessions = 0;
  int64_t bestDaySeconds = 0;
  std::optional<DateTime> bestDay;
  int64_t bestMonthSeconds = 0;
  std::optional<DateTime> bestMonth;
  int64_t longestSessionSeconds = 0;
  std::optional<DateTime> longestSessionAt;
  static ShowcaseFocus fromJson(const Json& map);
};

// Personal bests, each stored with the day or week it was reached; the date may be missing even
// when the value is not.
struct ShowcaseRecords {
  int64_t bestDayXp = 0;
  std::optional<DateTime> bestDayXpDay;
  int64_t bestWeekXp = 0;
  std::optional<DateTime> bestWeekStart;
  int64_t bestDayQuestions = 0;
  std::optional<DateTime> bestDayQuestionsDay;
  std::optional<int64_t> longestStreak;
  static ShowcaseRecords fromJson(const Json& map);
};

struct ShowcaseWeek {
  int64_t xp = 0, activeDays = 0, prevXp = 0, focusSeconds = 0, bestXp = 0;
  static ShowcaseWeek fromJson(const Json& map);
};

struct ShowcaseStats {
  int64_t questions = 0, correct = 0, simulations = 0, focusSeconds = 0;
  static ShowcaseStats fromJson(const Json& map);
};

// A title the user can choose, as listed in the achievements block. Unlike ShowcaseTitle, a
// missing code or label becomes an empty text, not none.
struct TitleOption {
  std::string code, label;
  EmblemTier tier = EmblemTier::comum;
  bool operator==(const TitleOption&) const = default;
};

struct ShowcaseAchievements {
  int64_t unlocked = 0, total = 0, slots = 3;
  // Pairs of tier and count in the order of the tier table, with room for five tiers.
  std::array<std::pair<EmblemTier, int64_t>, 5> byTier{};
  bool pinned = false;
  std::vector<Achievement> showcase, recent, near;
  std::vector<TitleOption> titles;
  static ShowcaseAchievements fromJson(const Json& map);
};

// The whole document. A change goes through copyWith, so holders of a shared pointer keep seeing
// the values they started with.
struct ProfileShowcase {
  bool isOwner = false;
  ShowcaseVisibility visibility;
  ShowcaseIdentity identity;
  std::optional<ShowcaseStreak> streak;
  std::optional<ShowcaseRank> rank;
  std::optional<ShowcaseFocus> focus;
  std::optional<ShowcaseRecords> records;
  std::optional<ShowcaseWeek> week;
  std::optional<ShowcaseStats> stats;
  std::optional<ShowcaseAchievements> achievements;
  ShowcaseOlympics olympics;
  std::optional<std::vector<XpDayPoint>> heatmap;
  std::optional<WeeklyMissionsData> missions;

  // None unless "found" is exactly true and "identity" is an object. A text or flag of the
  // wrong kind throws RecordFormatError (the reply is unreadable).
  static std::optional<ProfileShowcase> fromJson(const Json& map);
  ProfileShowcase copyWith(ShowcaseIdentity identity,
                           std::optional<WeeklyMissionsData> missions = {}) const;
  // None without a week block.
  std::optional<ProfilePulse> pulse() const;
};

using ShowcasePtr = std::shared_ptr<const ProfileShowcase>;

}  // namespace pexaro
