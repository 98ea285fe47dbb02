/*
 * Reads leaderboard pages and their rows from JSON, writes them back, and builds the XP and name
 * labels for a row. RankingData::fromJson is lenient with rows, dropping a malformed one, but
 * strict with the page itself and with the viewer's own row. toJson uses the same keys and nesting
 * that fromJson reads, so its output can be parsed again. The viewer may appear both in the
 * separate currentUser row and flagged inside the entries, and me() settles which one is used.
 */
#include "features/pages/liga/models/ranking_data.h"

#include <algorithm>
#include <cmath>

#include "core/text/number_format.h"
#include "features/pages/liga/models/liga_json.h"

namespace pexaro {

using liga_json::number;
using liga_json::optNumber;

std::string formatXpExact(int64_t n) {
  const bool negative = n < 0;
  // Through unsigned so that the smallest int64 keeps its digits.
  uint64_t u = negative ? uint64_t(0) - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string digits = std::to_string(u);
  std::string out;
  const size_t len = digits.size();
  for (size_t i = 0; i < len; ++i) {
    // A dot goes in when the digits left to write are a multiple of three: for "1234567" that
    // happens at i = 1 and i = 4, giving "1.234.567". The i > 0 test prevents a leading dot on
    // "123456".
    if (i > 0 && (len - i) % 3 == 0) out.push_back('.');
    out.push_back(digits[i]);
  }
  return negative ? "-" + out : out;
}

std::string compactXpLabel(int64_t xp) {
  if (xp < 1000) return std::to_string(xp) + " XP";
  // The unit is chosen on the rounded value, so 999 999 reads 1.0M rather than 1000.0K.
  const double thousands = std::round(static_cast<double>(xp) / 100.0) / 10.0;
  // 12,345 becomes 123.45, rounds to 123 and reads 12.3K. 999,950 rounds to 1000.0 thousands,
  // fails this test and falls through to the M label.
  if (xp <= 999'999 && thousands < 1000.0) return formatFixed(thousands, 1) + "K XP";
  return formatFixed(static_cast<double>(xp) / 1'000'000.0, 1) + "M XP";
}

RankingEntry RankingEntry::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("ranking row: not an object");
  RankingEntry e;
  e.position = number(map, "position", 0);
  e.userId = json_kinds::optText(map, "user_id").value_or("");
  e.name = json_kinds::optText(map, "name").value_or("");
  e.username = json_kinds::optText(map, "username").value_or("");
  e.avatarUrl = json_kinds::optText(map, "avatar_url");
  if (const Json* a = json_kinds::present(map, "avatar_config")) {
    // An absent or null config keeps the empty object, so avatarConfig is an object in every row
    // read here. Another kind throws, which makes RankingData::fromJson drop the row.
    if (!a->is_object()) throw RecordFormatError("avatar_config: not an object");
    e.avatarConfig = *a;
  }
  e.xpTotal = number(map, "xp_total", 0);
  e.accountXp = number(map, "account_xp", 0);
  // Clamped before the cast so that an oversized value cannot wrap when narrowed to int.
  e.tier = static_cast<int>(std::clamp<int64_t>(number(map, "tier", 0), 0, 5));
  e.currentStreak = number(map, "current_streak", 0);
  e.isCurrentUser = json_kinds::optBool(map, "is_current_user").value_or(false);
  e.stateCode = json_kinds::optText(map, "state_code");
  // The style is read from the row itself, not from a nested object, which is why toJson spreads
  // its keys over the same level.
  e.nameStyle = NameStyleConfig::fromJson(map);
  return e;
}

Json RankingEntry::toJson() const {
  Json j = Json::object();
  j["position"] = position;
  j["user_id"] = userId;
  j["name"] = name;
  j["username"] = username;
  j["avatar_url"] = avatarUrl ? Json(*avatarUrl) : Json(nullptr);
  j["avatar_config"] = avatarConfig;
  j["xp_total"] = xpTotal;
  j["account_xp"] = accountXp;
  j["tier"] = tier;
  j["current_streak"] = currentStreak;
  j["is_current_user"] = isCurrentUser;
  j["state_code"] = stateCode ? Json(*stateCode) : Json(nullptr);
  const Json style = nameStyle.toJson();
  // Merged last, so a style key that matched one set above would replace its value.
  for (const auto& [k, v] : style.items()) j[k] = v;
  return j;
}

std::string RankingEntry::displayName() const {
  // A name made only of whitespace finds no first character and falls through to the username. For
  // "  Ana " first is 2 and last is 4, so three bytes are kept.
  const auto first = name.find_first_not_of(" \t\r\n\f\v");
  if (first != std::string::npos) {
    const auto last = name.find_last_not_of(" \t\r\n\f\v");
    return name.substr(first, last - first + 1);
  }
  if (!username.empty()) return "@" + username;
  return "Usuário";
}

RankingData RankingData::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("ranking: not an object");
  RankingData d;
  if (const Json* list = json_kinds::present(map, "entries")) {
    if (!list->is_array()) throw RecordFormatError("entries: not a list");
    d.entries.reserve(list->size());
    for (const auto& row : *list) {
      // The try sits inside the loop so that one bad row costs only itself. Only RecordFormatError
      // is absorbed; another exception still leaves the function.
      try {
        d.entries.push_back(RankingEntry::fromJson(row));
      } catch (const RecordFormatError&) {
        // A malformed row is left out; the rest of the board still shows.
      }
    }
  }
  if (const Json* me = json_kinds::present(map, "current_user")) {
    // Not guarded like the rows above: a malformed viewer row fails the whole page. The two fields
    // after it are stored on RankingData but are read from inside current_user.
    d.currentUser = RankingEntry::fromJson(*me);
    d.xpNextPosition = optNumber(*me, "xp_next_position");
    d.aheadUsername = json_kinds::optText(*me, "ahead_username");
  }
  d.scope = json_kinds::optText(map, "scope").value_or("nacional");
  d.period = json_kinds::optText(map, "period").value_or("all");
  d.stateCode = json_kinds::optText(map, "state_code");
  d.tier = optNumber(map, "tier");
  d.participants = number(map, "participants", 0);
  d.viewerHidden = json_kinds::optBool(map, "viewer_hidden").value_or(false);
  d.weekEndsAt = liga_json::optDate(map, "week_ends_at");
  // A league that is not an object is ignored, yet an object with a wrongly typed number still
  // throws.
  if (const Json* l = json_kinds::present(map, "league"); l && l->is_object())
    d.league = PrivateLeague::fromJson(*l);
  return d;
}

Json RankingData::toJson() const {
  Json j = Json::object();
  Json rows = Json::array();
  for (const auto& e : entries) rows.push_back(e.toJson());
  j["entries"] = std::move(rows);
  j["scope"] = scope;
  j["period"] = period;
  j["state_code"] = stateCode ? Json(*stateCode) : Json(nullptr);
  j["tier"] = tier ? Json(*tier) : Json(nullptr);
  j["participants"] = participants;
  j["viewer_hidden"] = viewerHidden;
  // Written in UTC so that the stored moment does not depend on the device's time zone.
  j["week_ends_at"] = weekEndsAt ? Json(weekEndsAt->toUtc().toIso()) : Json(nullptr);
  if (currentUser) {
    Json me = currentUser->toJson();
    // Put back inside current_user, where fromJson looks for them. Without a currentUser row
    // neither value is written.
    me["xp_next_position"] = xpNextPosition ? Json(*xpNextPosition) : Json(nullptr);
    me["ahead_username"] = aheadUsername ? Json(*aheadUsername) : Json(nullptr);
    j["current_user"] = std::move(me);
  } else {
    j["current_user"] = nullptr;
  }
  return j;
}

RankingData RankingData::copyWith(std::optional<std::vector<RankingEntry>> newEntries,
                                  std::optional<int64_t> newDelta) const {
  RankingData c = *this;
  // An empty optional means keep the present value, so this method can replace positionDelta but
  // not clear it. An empty vector is a real value and does empty the page.
  if (newEntries) c.entries = std::move(*newEntries);
  if (newDelta) c.positionDelta = newDelta;
  return c;
}

std::optional<RankingEntry> RankingData::me() const {
  // The separate row wins because the viewer may rank outside the entries on this page. The result
  // is a copy, so changing it leaves the page untouched.
  if (currentUser) return currentUser;
  for (const auto& e : entries)
    if (e.isCurrentUser) return e;
  return std::nullopt;
}

// Looks only at the flags in the entries, so it can be false while me() still returns the separate
// row.
bool RankingData::currentUserInEntries() const {
  return std::any_of(entries.begin(), entries.end(),
                     [](const RankingEntry& e) { return e.isCurrentUser; });
}

}  // namespace pexaro
