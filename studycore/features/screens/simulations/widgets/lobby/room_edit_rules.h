#pragma once
// The room edit form without a display: its fields start from the room, its bounds follow the
// room's mode and type, and saving sends only what changed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "features/screens/simulations/models/simulation_room.h"

namespace pexaro {

class RoomEditForm {
 public:
  RoomEditForm(const SimulationRoom& room, int64_t memberCount);

  // Fields, as the form shows them.
  std::string title;
  int64_t count;
  int64_t duration;
  int64_t members;
  bool showProgress;
  bool shuffle;
  bool progressive;
  std::optional<std::string> color;
  std::optional<std::string> icon;
  std::string message;

  SimulationMode mode() const { return room_.mode(); }
  bool isSolo() const { return room_.maxMembers == 1; }
  bool isDuel() const { return mode() == SimulationMode::duel; }
  bool isLightning() const { return mode() == SimulationMode::lightning; }
  bool isOfficial() const { return mode() == SimulationMode::official; }
  bool isEnem() const { return room_.simulationType() == "enem"; }

  int64_t minCount() const { return isLightning() ? 5 : 1; }
  int64_t maxCount() const;
  int64_t minDuration() const;
  int64_t maxDuration() const;
  const std::vector<int64_t>& presets() const;
  int64_t minMembers() const;
  int64_t maxMembers() const;

  // Which groups the form shows.
  bool showsCount() const { return !isOfficial() && !isDuel(); }
  bool showsDuration() const { return !isOfficial(); }
  bool showsOrder() const { return !isOfficial() && !isLightning(); }
  bool showsSeats() const { return !isSolo() && !isDuel(); }
  bool showsProgress() const { return !isSolo(); }
  bool showsShuffle() const { return !isSolo() && !isOfficial(); }
  bool showsStyle() const { return !isSolo(); }
  bool customDurationAllowed() const { return !isLightning(); }

  // Clamps the count and moves the time up to the first preset long enough for it.
  void setCount(int64_t n);
  void setMembers(int64_t n);

  // Only the keys that changed; an empty map when nothing did.
  Json patch() const;
  // The title with its blanks removed is empty: refused before any call.
  bool titleEmpty() const;

  static std::string countUnit(int64_t n) { return n == 1 ? "questão" : "questões"; }
  static std::string seatUnit(int64_t n) { return n == 1 ? "pessoa" : "pessoas"; }

 private:
  SimulationRoom room_;
  int64_t memberCount_;
};

std::string roomEditTrim(const std::string& text);

}  // namespace pexaro
