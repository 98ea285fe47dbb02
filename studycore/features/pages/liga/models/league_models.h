#pragma once
// The player's league standing (tier, floors, weekly XP, positions, past weeks), private leagues
// and the business failures of the league procedures with the texts the screens show.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro {

struct LeagueRankSlot {
  std::optional<int64_t> pos;
  int64_t total = 0;
  // None for a value that is not an object.
  static std::optional<LeagueRankSlot> fromJson(const Json& v);
  bool operator==(const LeagueRankSlot&) const = default;
};

struct LeagueWeekResult {
  DateTime weekStart = DateTime::fromEpochMs(0);
  int64_t xp = 0;
  int64_t position = 0;
  int64_t participants = 0;
  static LeagueWeekResult fromJson(const Json& map);
};

// Own positions by period ("week", "all") and board ("nacional", "estadual", "liga").
struct LeagueRanks {
  std::optional<LeagueRankSlot> weekNacional, weekEstadual, weekLiga;
  std::optional<LeagueRankSlot> allNacional, allEstadual, allLiga;
  const std::optional<LeagueRankSlot>& slot(const std::string& period,
                                            const std::string& board) const;
};

struct LeagueSummary {
  int64_t xp = 0;
  int tier = 0;
  int64_t tierFloor = 0;
  std::optional<int64_t> nextTierFloor;
  std::optional<std::string> stateCode;
  bool ranked = true;
  DateTime weekStart;
  DateTime weekEndsAt;
  int64_t weekXp = 0;
  LeagueRanks rank;
  std::vector<LeagueWeekResult> history;

  // `now` stands in for an absent week start and, plus seven days, for an absent end.
  static LeagueSummary fromJson(const Json& map, DateTime now = DateTime::now());

  std::optional<int64_t> xpToNextTier() const;
  double tierProgress() const;
};

struct PrivateLeague {
  std::string id;
  std::string name;
  std::string role = "member";
  int64_t memberCount = 0;
  int64_t maxMembers = 0;
  std::optional<std::string> code;
  std::optional<int64_t> weekPosition;

  static PrivateLeague fromJson(const Json& map);
  Json toJson() const;
  bool isOwner() const { return role == "owner"; }
  // An eight-character code as "ABCD-2345"; anything else unchanged.
  std::string codeLabel() const;
  bool operator==(const PrivateLeague&) const = default;
};

// The join box's text as it shows it: upper case, only A-Z, 0-9 and "-" kept, at most nine
// characters ("abcd-efgh" -> "ABCD-EFGH"; accented letters and other marks dropped).
std::string formatLeagueCodeInput(const std::string& typed);

class LeagueException : public std::exception {
 public:
  explicit LeagueException(std::string code) : code_(std::move(code)), text_(describe()) {}
  const std::string& code() const { return code_; }
  // The Portuguese text the user sees.
  std::string message() const;
  const char* what() const noexcept override { return text_.c_str(); }
  std::string toString() const { return text_; }

 private:
  std::string describe() const { return "LeagueException(" + code_ + ")"; }
  std::string code_;
  std::string text_;
};

}  // namespace pexaro
