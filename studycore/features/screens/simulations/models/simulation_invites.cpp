/*
 * Turns invitation and weekly-challenge replies into records, field by field, through the sim_json
 * readers. Missing fields take a default, a wrong kind in a strictly read field throws and fails
 * the enclosing record, and flags read with strictTrue fall back to false without an error. Nested
 * data follows the same path: WeeklyRanking and WeeklyChallenge build their rows through
 * inviteObjects, which calls WeeklyRankRow::fromJson.
 */
#include "features/screens/simulations/models/simulation_invites.h"

#include "features/screens/simulations/models/simulation_json.h"
#include "features/screens/simulations/models/simulation_question.h"

namespace pexaro {

namespace {

// A missing avatar gives an empty object, so avatarConfig is an object whenever this returns; a
// text or a list in its place throws.
Json inviteAvatar(const Json& map) {
  const Json* v = json_kinds::present(map, "avatar_config");
  if (v == nullptr) return Json::object();
  if (!v->is_object()) throw RecordFormatError("\"avatar_config\": expected an object");
  return *v;
}

// Skips elements that aren't objects but lets a throw from T::fromJson through. The list [{...},
// 5, {...}] gives two records, while one object with a wrongly typed field fails the whole list.
// An absent list gives an empty vector.
template <typename T>
std::vector<T> inviteObjects(const Json& map, const char* key) {
  std::vector<T> out;
  if (const Json* list = sim_json::optList(map, key))
    for (const auto& item : *list)
      if (item.is_object()) out.push_back(T::fromJson(item));
  return out;
}

}  // namespace

InvitableFriend InvitableFriend::fromJson(const Json& map) {
  InvitableFriend f;
  // anyText takes a numeric id as well: 42 becomes "42".
  f.userId = sim_json::anyText(map, "user_id").value_or("");
  f.username = sim_json::textOr(map, "username", "");
  // Reads the username first because it is the fallback here; with neither present, both stay
  // empty.
  f.name = sim_json::optText(map, "name").value_or(f.username);
  f.avatarConfig = inviteAvatar(map);
  f.inRoom = sim_json::strictTrue(map, "in_room");
  f.invited = sim_json::strictTrue(map, "invited");
  return f;
}

RoomInvite RoomInvite::fromJson(const Json& map) {
  RoomInvite i;
  i.roomId = sim_json::anyText(map, "room_id").value_or("");
  i.code = sim_json::anyText(map, "code").value_or("");
  i.title = sim_json::textOr(map, "title", "Simulado");
  i.kind = sim_json::textOr(map, "kind", "invite");
  i.fromName = sim_json::textOr(map, "from_name", "Alguém");
  i.questionCount = sim_json::numberOr(map, "question_count", 0);
  i.durationSeconds = sim_json::numberOr(map, "duration_seconds", 0);
  i.membersCount = sim_json::numberOr(map, "members_count", 0);
  i.maxMembers = sim_json::numberOr(map, "max_members", 0);
  return i;
}

WeeklyMyEntry WeeklyMyEntry::fromJson(const Json& map) {
  WeeklyMyEntry e;
  e.status = sim_json::anyText(map, "status").value_or("waiting");
  e.scorePct = sim_json::optNumber(map, "score_pct");
  e.rank = sim_json::optNumber(map, "rank");
  return e;
}

WeeklyRankRow WeeklyRankRow::fromJson(const Json& map) {
  WeeklyRankRow r;
  r.rank = sim_json::numberOr(map, "rank", 0);
  r.userId = sim_json::anyText(map, "user_id").value_or("");
  auto name = sim_json::optText(map, "name");
  auto username = sim_json::optText(map, "username");
  // The display name falls from name to username to a fixed word.
  r.name = name ? *name : username ? *username : "Alguém";
  r.avatarConfig = inviteAvatar(map);
  r.scorePct = sim_json::numberOr(map, "score_pct", 0);
  r.timeSpent = sim_json::numberOr(map, "time_spent", 0);
  r.isMe = sim_json::strictTrue(map, "is_me");
  return r;
}

WeeklyChallenge WeeklyChallenge::fromJson(const Json& map) {
  WeeklyChallenge c;
  c.track = sim_json::anyText(map, "track").value_or("olympiad");
  c.title = sim_json::anyText(map, "title").value_or("Desafio da semana");
  c.olympiadName = sim_json::optText(map, "olympiad_name");
  c.questionCount = sim_json::numberOr(map, "question_count", 0);
  c.durationSeconds = sim_json::numberOr(map, "duration_seconds", 0);
  c.participants = sim_json::numberOr(map, "participants", 0);
  // Anything but an object leaves my unset, which stays distinct from an entry whose status is
  // "waiting".
  if (const Json* my = json_kinds::present(map, "my"); my && my->is_object())
    c.my = WeeklyMyEntry::fromJson(*my);
  c.top = inviteObjects<WeeklyRankRow>(map, "top");
  return c;
}

std::string WeeklyChallenge::trackLabel() const {
  // The track decides before the name, so an olympiadName sent with this track has no effect on
  // the label.
  if (isEnem()) return "ENEM";
  return olympiadName ? *olympiadName : "Olimpíada";
}

WeeklyChallenges WeeklyChallenges::fromJson(const Json& map) {
  WeeklyChallenges w;
  if (auto text = sim_json::anyText(map, "ends_at")) {
    // parseSimulationTs takes a pointer to a Json, so the text is wrapped in a local that lives
    // through the call.
    Json value = *text;
    w.endsAtMs = parseSimulationTs(&value);
  }
  w.challenges = inviteObjects<WeeklyChallenge>(map, "challenges");
  return w;
}

WeeklyRanking WeeklyRanking::fromJson(const Json& map) {
  WeeklyRanking r;
  r.participants = sim_json::numberOr(map, "participants", 0);
  r.rows = inviteObjects<WeeklyRankRow>(map, "rows");
  // The user's own row is read by hand, not with WeeklyRankRow::fromJson, so its name and isMe are
  // fixed whatever the reply holds. A wrongly typed rank, score or time still throws.
  if (const Json* me = json_kinds::present(map, "me"); me && me->is_object()) {
    WeeklyRankRow row;
    row.rank = sim_json::numberOr(*me, "rank", 0);
    row.scorePct = sim_json::numberOr(*me, "score_pct", 0);
    row.timeSpent = sim_json::numberOr(*me, "time_spent", 0);
    row.name = "Você";
    row.isMe = true;
    r.me = row;
  }
  return r;
}

}  // namespace pexaro
