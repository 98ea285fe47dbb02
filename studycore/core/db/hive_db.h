#pragma once
// The signed-in account's record boxes: opened once at start-up, migrated from two older
// preferences, wiped at sign-out.

#include <memory>
#include <string>
#include <vector>

#include "core/db/box_store.h"

namespace pexaro {

struct TimerSessionEntry;
struct AiConversation;
struct StudyCycleDashboardSnapshot;

class HiveDB {
 public:
  static HiveDB& instance();

  // The account boxes in the order they are opened and wiped.
  static const std::vector<std::string>& boxNames();

  // Initialises the store (in its default directory unless already initialised), registers the
  // adapters that are not yet registered, opens the seven boxes, sets the ready flag and runs
  // the migration. Failures other than the migration's reach the caller.
  void init();
  // Clears open boxes, deletes the files of the others; never fails.
  void wipeAccountData() noexcept;

  bool isReady() const { return ready_; }

  // Each throws std::logic_error before init has opened the box.
  TypedBox<TimerSessionEntry>& sessions();
  Box& config();
  Box& state();
  Box& sync();
  Box& activities();
  TypedBox<AiConversation>& conversations();
  TypedBox<StudyCycleDashboardSnapshot>& cycleDashboard();

  // Back to the state before init (tests only); the store itself is reset separately.
  void resetForTesting();

 private:
  void migrateFromPreferences();

  bool ready_ = false;
  std::unique_ptr<TypedBox<TimerSessionEntry>> sessions_;
  std::shared_ptr<Box> config_, state_, sync_, activities_;
  std::unique_ptr<TypedBox<AiConversation>> conversations_;
  std::unique_ptr<TypedBox<StudyCycleDashboardSnapshot>> cycleDashboard_;
};

}  // namespace pexaro
