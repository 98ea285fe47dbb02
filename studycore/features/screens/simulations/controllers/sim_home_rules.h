#pragma once
// Where the hub's controls lead, decided without a display: opening an item, the mode
// shortcuts, and the deletion of a finished solo exam with the caches it makes stale.

#include <optional>
#include <string>

#include "core/async/task.h"
#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/services/simulation_result.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

// The first step of opening a hub item.
struct SimOpenStep {
  enum class Kind {
    none,         // nothing to open
    go,           // replace the location with `route`
    push,         // push `route` over the hub
    askProgress,  // a started room: ask whether the student already handed in
  };
  Kind kind = Kind::none;
  std::string route;
  bool operator==(const SimOpenStep&) const = default;
};

SimOpenStep simOpenStep(const SimulationListItem& item);
// A started room's destination once its progress is known; none when it could not be read.
std::optional<std::string> simRouteAfterProgress(const SimulationListItem& item,
                                                 const std::optional<RoomProgress>& progress);

inline constexpr const char* kSimDashboardRoute = "/simulations/history";
inline constexpr const char* kSimNewRoute = "/simulations/config?solo=true&type=olympiad";
// The AI tutor's chat and the message it opens with when the student asks it for an exam.
inline constexpr const char* kSimAiChatRoute = "/ai-chat";
inline constexpr const char* kSimAiExamRequest = "Monta um simulado pra mim";
// "/simulations/config?solo=…&type=olympiad&mode=…"; a duel is never solo.
std::string simModeRoute(SimulationMode mode);

// Deletes a finished solo exam; on success drops both cached hub lists, the room's and the
// individual statistics.
Task<SimulationResult<RoomAck>> simDeleteFinished(SimulationService& service,
                                                  SimulationListItem item);

}  // namespace pexaro
