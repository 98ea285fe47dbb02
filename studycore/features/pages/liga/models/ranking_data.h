#pragma once
// One page of an XP leaderboard and its rows, as the backend's board replies carry them and as the
// first page of a public board is cached, with the XP labels every league view shows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/user/name_style.h"
#include "core/utils/date_time.h"
#include "features/pages/liga/models/league_models.h"

namespace pexaro {

// 1234567 -> "1.234.567", -1500 -> "-1.500".
std::string formatXpExact(int64_t n);
// Compact XP: "950 XP", "12.3K XP", "1.2M XP"; the unit follows the rounded value.
std::string compactXpLabel(int64_t xp);

struct RankingEntry {
  int64_t position = 0;
  std::string userId;
  std::string name;
  std::string username;
  std::optional<std::string> avatarUrl;
  Json avatarConfig = Json::object();
  int64_t xpTotal = 0;
  int64_t accountXp = 0;
  int tier = 0;  // 0..5, clamped
  int64_t currentStreak = 0;
  bool isCurrentUser = false;
  std::optional<std::string> stateCode;
  NameStyleConfig nameStyle;

  // Throws RecordFormatError when a key holds a value of the wrong kind.
  static RankingEntry fromJson(const Json& map);
  Json toJson() const;

  // Rows are the same row when user and position agree.
  bool operator==(const RankingEntry& o) const {
    return userId == o.userId && position == o.position;
  }

  // The trimmed name, else "@username", else "Usuário".
  std::string displayName() const;
  std::string xpLabel() const { return compactXpLabel(xpTotal); }
  std::string xpExactLabel() const { return formatXpExact(xpTotal) + " XP"; }
};

struct RankingData {
  std::vector<RankingEntry> entries;
  std::optional<RankingEntry> currentUser;
  std::string scope = "nacional";
  std::string period = "all";
  std::optional<std::string> stateCode;
  std::optional<int64_t> tier;
  int64_t participants = 0;
  bool viewerHidden = false;
  std::optional<DateTime> weekEndsAt;
  std::optional<PrivateLeague> league;
  std::optional<int64_t> xpNextPosition;
  std::optional<std::string> aheadUsername;
  std::optional<int64_t> positionDelta;  // never in JSON

  // Rows that are not objects or hold wrong kinds are dropped; a reply that is not an object, or
  // whose top-level keys hold wrong kinds, throws RecordFormatError.
  static RankingData fromJson(const Json& map);
  // Leaves out `league` and `positionDelta`.
  Json toJson() const;

  RankingData copyWith(std::optional<std::vector<RankingEntry>> newEntries,
                       std::optional<int64_t> newDelta) const;

  std::optional<RankingEntry> me() const;
  bool currentUserInEntries() const;
  bool isEmpty() const { return entries.empty(); }
};

}  // namespace pexaro
