/*
 * Parses one entry of the simulations list and derives from it what the list shows and where a tap
 * leads. Status, kind and start time feed a set of predicates, and the labels and routes are built
 * on those. A started room is split by the clock into "starting" and "started", so the same item
 * can answer differently from one call to the next without new data.
 */
#include "features/screens/simulations/models/simulation_list_item.h"

#include <glib.h>

#include "features/screens/simulations/models/simulation_json.h"
#include "features/screens/simulations/models/simulation_question.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/services/simulation_clock.h"

namespace pexaro {

namespace {

// Keeps the fraction, unlike sim_json::numberOr: 72.5 stays 72.5. Integers are accepted too.
double listItemReal(const Json& map, std::string_view key, double fallback) {
  const Json* v = json_kinds::present(map, key);
  if (v == nullptr) return fallback;
  if (!v->is_number()) throw RecordFormatError("\"" + std::string(key) + "\": expected a number");
  return v->get<double>();
}

bool listItemFinished(const std::string& status) {
  return status == "completed" || status == "expired" || status == "abandoned";
}

// Strips ASCII blanks alone; a non-breaking space stays. Once a first non-blank is found a last
// one must exist, so the second search needs no check. "  OBM " has first 2 and last 4, giving a
// length of 3.
std::string listItemTrim(const std::string& text) {
  const char* blanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

SimulationListItem SimulationListItem::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("list item: expected an object");
  SimulationListItem i;
  auto id = sim_json::optText(map, "id");
  // The id has no default because room routes are built from it; a missing one fails the item.
  if (!id) throw RecordFormatError("\"id\": required");
  i.id = *id;
  i.kind = sim_json::textOr(map, "kind", "simulation");
  i.title = sim_json::optText(map, "title");
  i.status = sim_json::textOr(map, "status", "waiting");
  i.roomId = sim_json::optText(map, "room_id");
  i.totalQuestions = sim_json::numberOr(map, "total_questions", 0);
  i.totalCorrect = sim_json::numberOr(map, "total_correct", 0);
  i.finalScore = listItemReal(map, "final_score", 0);
  i.durationSeconds = sim_json::numberOr(map, "duration_seconds", 3600);
  // present gives a null pointer for a missing field, so parseSimulationTs has to accept null.
  i.startedAtMs = parseSimulationTs(json_kinds::present(map, "started_at"));
  i.myAnswered = sim_json::optNumber(map, "my_answered");
  i.completedAtMs = parseSimulationTs(json_kinds::present(map, "completed_at"));
  i.createdAtMs = parseSimulationTs(json_kinds::present(map, "created_at"));
  i.olympiadShortName = sim_json::optText(map, "olympiad_short_name");
  i.simulationType = sim_json::textOr(map, "simulation_type", "olympiad");
  i.discipline = sim_json::optText(map, "discipline");
  i.roomCode = sim_json::optText(map, "room_code");
  i.roomMaxMembers = sim_json::optNumber(map, "room_max_members");
  i.roomMembersCount = sim_json::optNumber(map, "room_members_count");
  i.isHost = sim_json::optionalBool(map, "is_host");
  i.mode = sim_json::textOr(map, "mode", "classic");
  i.color = sim_json::optText(map, "color");
  i.icon = sim_json::optText(map, "icon");
  i.medal = sim_json::optText(map, "medal");
  return i;
}

bool SimulationListItem::isWaitingRoom() const {
  return isRoom() && status == "waiting";
}

// Started on the server but with a start time still ahead of SimulationClock.
bool SimulationListItem::isStartingRoom() const {
  return isRoom() && status == "started" && startedAtMs && *startedAtMs > SimulationClock::nowMs();
}

// The complement of isStartingRoom among started rooms, so a room with no known start time counts
// as already started.
bool SimulationListItem::isStartedRoom() const {
  return isRoom() && status == "started" && !isStartingRoom();
}

bool SimulationListItem::isWaitingResults() const {
  return isRoom() && status == "submitted_waiting";
}

// The last test isn't tied to rooms: "created" counts as ongoing for any kind.
bool SimulationListItem::isOngoing() const {
  return isWaitingRoom() || isStartingRoom() || isStartedRoom() || isWaitingResults() ||
         isInProgress() || status == "created";
}

// A room's own id is the room id; other items have one only if the reply gave room_id.
std::optional<std::string> SimulationListItem::navigableRoomId() const {
  if (isRoom()) return id;
  return roomId;
}

bool SimulationListItem::isNavigable() const {
  return navigableRoomId() && isOngoing();
}

// The order picks the most specific screen, and what is left, such as a waiting or starting room,
// goes to the room page. isOngoing isn't consulted here; isNavigable covers that.
std::string SimulationListItem::targetRoute() const {
  auto room = navigableRoomId();
  if (!room) return "/simulations";
  if (isWaitingResults()) return "/simulations/waiting-results/" + *room;
  if (isStartedRoom()) return "/simulations/exam/" + *room;
  return "/simulations/room/" + *room;
}

// Unfinished items have no history route; finished ones without a room id go to the general
// history page.
std::optional<std::string> SimulationListItem::historyRoute() const {
  if (!listItemFinished(status)) return std::nullopt;
  if (auto room = historyRoomId()) return "/simulations/history/" + *room;
  return std::string("/simulations/history");
}

// Since fromJson fills a missing kind with "simulation", an item without one becomes deletable
// once finished.
bool SimulationListItem::isDeletable() const {
  return kind == "simulation" && listItemFinished(status);
}

int64_t SimulationListItem::secondsUntilStart() const {
  if (!isStartingRoom()) return 0;
  // The clock is read again after the check, so the start may have just passed; a remainder
  // slightly below zero still gives 0.
  const int64_t leftMs = *startedAtMs - SimulationClock::nowMs();
  // Rounds up, so the countdown doesn't show 0 while time remains: 1 ms gives 1, 2000 gives 2 and
  // 2001 gives 3.
  return (leftMs + 999) / 1000;
}

// Room states are tested before the plain status texts. A status not listed is shown as it came.
std::string SimulationListItem::statusLabel() const {
  if (isWaitingResults()) return "Aguardando resultados";
  // The real countdown: a room can be seconds or minutes from its start.
  if (isStartingRoom()) return "Iniciando em " + std::to_string(secondsUntilStart()) + "s...";
  if (isStartedRoom()) {
    // Tests presence, not value, so zero marked answers still prints "0 de 40". A total of 0 drops
    // the count.
    if (myAnswered && totalQuestions > 0)
      return "Prova em andamento · " + std::to_string(*myAnswered) + " de " +
             std::to_string(totalQuestions) + " marcadas";
    return "Prova em andamento";
  }
  if (isWaitingRoom()) return "Aguardando início";
  if (status == "created") return "Aguardando início";
  if (status == "in_progress") return "Em andamento";
  if (status == "completed") return "Concluído";
  if (status == "expired") return "Tempo esgotado";
  if (status == "abandoned") return "Abandonado";
  return status;
}

// A title of blanks counts as missing and gives way to the olympiad's short name, then to a fixed
// word.
std::string SimulationListItem::displayTitle() const {
  const std::string trimmed = title ? listItemTrim(*title) : std::string();
  if (!trimmed.empty()) {
    // The first character in upper case, whatever its script; the rest unchanged.
    if (!g_utf8_validate(trimmed.c_str(), static_cast<gssize>(trimmed.size()), nullptr))
      return trimmed;
    const char* rest = g_utf8_next_char(trimmed.c_str());
    // g_unichar_to_utf8 writes up to six bytes and no terminator; the zeroed buffer supplies it.
    // "álgebra" becomes "Álgebra".
    char first[8] = {};
    g_unichar_to_utf8(g_unichar_toupper(g_utf8_get_char(trimmed.c_str())), first);
    return std::string(first) + std::string(rest);
  }
  if (olympiadShortName && !olympiadShortName->empty()) return *olympiadShortName;
  return "Simulado";
}

std::string SimulationListItem::scoreLabel() const {
  if (totalQuestions == 0) return "-";
  return std::to_string(totalCorrect) + "/" + std::to_string(totalQuestions);
}

std::string SimulationListItem::durationLabel() const {
  return roomDurationLabel(durationSeconds);
}

}  // namespace pexaro
