/*
 * Turns league replies into summary, past-week and private league records, and derives the values
 * shown from them, such as progress to the next tier. Numbers are read through liga_json: a
 * missing one takes a default or stays empty, while one of the wrong kind throws RecordFormatError
 * out of the whole record. LeagueSummary::fromJson drives the nested readers for rank slots and
 * past weeks. The remaining functions work on text, shaping league codes and turning failure codes
 * into Portuguese messages.
 */
#include "features/pages/liga/models/league_models.h"

#include <algorithm>

#include "features/pages/liga/models/liga_json.h"

namespace pexaro {

using liga_json::number;
using liga_json::optNumber;

std::optional<LeagueRankSlot> LeagueRankSlot::fromJson(const Json& v) {
  if (!v.is_object()) return std::nullopt;
  LeagueRankSlot s;
  // The position stays optional so that having no place is not confused with a number, whereas a
  // missing total reads as 0.
  s.pos = optNumber(v, "pos");
  s.total = number(v, "total", 0);
  return s;
}

LeagueWeekResult LeagueWeekResult::fromJson(const Json& map) {
  LeagueWeekResult r;
  if (auto t = json_kinds::optText(map, "week_start"))
    if (auto d = DateTime::parseIso(*t, true)) r.weekStart = d->toLocal();
  r.xp = number(map, "xp", 0);
  r.position = number(map, "position", 0);
  r.participants = number(map, "participants", 0);
  return r;
}

// Any period other than "week" means all-time and any unknown board means nacional, so there is
// always a slot to return. The reference points into this object and must not outlive it.
const std::optional<LeagueRankSlot>& LeagueRanks::slot(const std::string& period,
                                                       const std::string& board) const {
  const bool week = period == "week";
  if (board == "estadual") return week ? weekEstadual : allEstadual;
  if (board == "liga") return week ? weekLiga : allLiga;
  return week ? weekNacional : allNacional;
}

LeagueSummary LeagueSummary::fromJson(const Json& map, DateTime now) {
  if (!map.is_object()) throw RecordFormatError("league summary: not an object");
  LeagueSummary s;
  s.xp = number(map, "xp", 0);
  // Clamped while still 64 bits wide, so a huge value becomes 5 instead of being cut by the
  // narrowing to int.
  s.tier = static_cast<int>(std::clamp<int64_t>(number(map, "tier", 0), 0, 5));
  s.tierFloor = number(map, "tier_floor", 0);
  s.nextTierFloor = optNumber(map, "next_tier_floor");
  s.stateCode = json_kinds::optText(map, "state_code");
  s.ranked = json_kinds::optBool(map, "ranked").value_or(true);
  s.weekStart = liga_json::optDate(map, "week_start").value_or(now);
  // The fallback end is counted from `now`, even when a week start was read: 7 * 86,400,000 ms is
  // 604,800,000 ms.
  s.weekEndsAt = liga_json::optDate(map, "week_ends_at")
                     .value_or(DateTime::fromEpochMs(now.epochMs() + 7LL * 86'400'000));
  s.weekXp = number(map, "week_xp", 0);
  if (const Json* rank = json_kinds::present(map, "rank"); rank && rank->is_object()) {
    // Slots are nested as period, then board. A missing or non-object level gives none, so a
    // partial rank block empties only the slots it lacks.
    auto read = [&](const char* period, const char* board) -> std::optional<LeagueRankSlot> {
      const Json* p = json_kinds::present(*rank, period);
      if (!p || !p->is_object()) return std::nullopt;
      const Json* b = json_kinds::present(*p, board);
      return b ? LeagueRankSlot::fromJson(*b) : std::nullopt;
    };
    s.rank.weekNacional = read("week", "nacional");
    s.rank.weekEstadual = read("week", "estadual");
    s.rank.weekLiga = read("week", "liga");
    s.rank.allNacional = read("all", "nacional");
    s.rank.allEstadual = read("all", "estadual");
    s.rank.allLiga = read("all", "liga");
  }
  // Entries that are not objects are skipped, but an object whose xp is text still throws and
  // fails the whole summary.
  if (const Json* h = json_kinds::present(map, "history"); h && h->is_array())
    for (const auto& w : *h)
      if (w.is_object()) s.history.push_back(LeagueWeekResult::fromJson(w));
  return s;
}

std::optional<int64_t> LeagueSummary::xpToNextTier() const {
  if (!nextTierFloor) return std::nullopt;
  // With a next floor of 1000, xp 400 gives 600, xp 1200 gives 0 and xp -50 is capped at 1000. The
  // inner max keeps the upper bound at 0 or more, since std::clamp needs bounds in order.
  return std::clamp<int64_t>(*nextTierFloor - xp, 0, std::max<int64_t>(*nextTierFloor, 0));
}

double LeagueSummary::tierProgress() const {
  // No next tier counts as a full bar, and comparing the floors keeps the divisor below positive.
  // Floors 500 and 1000 with xp 650 give 150 / 500 = 0.3.
  if (!nextTierFloor || tierFloor >= *nextTierFloor) return 1.0;
  const double p =
      static_cast<double>(xp - tierFloor) / static_cast<double>(*nextTierFloor - tierFloor);
  return std::clamp(p, 0.0, 1.0);
}

PrivateLeague PrivateLeague::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("private league: not an object");
  PrivateLeague l;
  l.id = json_kinds::optText(map, "id").value_or("");
  l.name = json_kinds::optText(map, "name").value_or("");
  l.role = json_kinds::optText(map, "role").value_or("member");
  l.memberCount = number(map, "member_count", 0);
  l.maxMembers = number(map, "max_members", 0);
  l.code = json_kinds::optText(map, "code");
  l.weekPosition = optNumber(map, "week_position");
  return l;
}

Json PrivateLeague::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["name"] = name;
  j["role"] = role;
  j["member_count"] = memberCount;
  j["max_members"] = maxMembers;
  j["code"] = code ? Json(*code) : Json(nullptr);
  j["week_position"] = weekPosition ? Json(*weekPosition) : Json(nullptr);
  return j;
}

std::string PrivateLeague::codeLabel() const {
  if (!code) return {};
  if (code->size() != 8) return *code;
  return code->substr(0, 4) + "-" + code->substr(4);
}

std::string formatLeagueCodeInput(const std::string& typed) {
  std::string out;
  for (unsigned char c : typed) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    // The test is per byte: the UTF-8 bytes of an accented letter lie outside these ranges, so the
    // letter disappears whole.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') out.push_back(char(c));
    if (out.size() == 9) break;
  }
  return out;
}

std::string LeagueException::message() const {
  if (code_ == "invalid_name")
    return "Esse nome não vale. Use de 3 a 30 caracteres, sem telefone, link ou @.";
  if (code_ == "invalid_code") return "Código não encontrado. Confere com quem criou a liga.";
  if (code_ == "already_member") return "Você já está nessa liga.";
  if (code_ == "league_full") return "Essa liga está cheia.";
  if (code_ == "rankings_off")
    return "Você está fora dos rankings. Ative em Configurações para usar ligas.";
  if (code_ == "rate_limited")
    return "Muitas tentativas seguidas. Espere um pouco e tente de novo.";
  if (code_ == "not_owner" || code_ == "not_member") return "Você não pode fazer isso nessa liga.";
  if (code_ == "not_allowed") return "Sua conta não pode usar ligas agora.";
  return "Não deu certo agora. Tenta de novo daqui a pouco.";
}

}  // namespace pexaro
