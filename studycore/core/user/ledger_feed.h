#pragma once
// Where this device hears that the ledger moved for the signed-in student: every credit or
// withdrawal of XP (a block done or undone, a mission claimed, an emblem, the streak, answers,
// a hand-in, a focus session, the question of the day), whatever screen caused it, is told here
// once. The services holding a figure the ledger moves (the week, the days, the records, the
// boards) drop their copies first; then the listeners (the screens) hear it, and the profile's
// numbers (total, level, a level reached) are fetched again at once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/notify/change_notifier.h"

namespace pexaro {

class LedgerFeed : public ChangeNotifier {
 public:
  // Preferences key (+ user id) of the instant of the student's last move, in epoch µs: a disk
  // copy of a figure taken before it is stale, across restarts too.
  static constexpr const char* kMovedAtPrefix = "ledger_moved_at_";

  static LedgerFeed& instance();

  // After a reply that says the ledger moved (or may have: a failed reply is no credit).
  void credited();
  Subscription addCacheDrop(std::function<void()> drop) {
    return drops_.addListener(std::move(drop));
  }
  // Moves heard in this process.
  uint64_t generation() const { return generation_; }
  // When the ledger last moved for this user on this device.
  static std::optional<int64_t> lastMovedUs(const std::string& userId);

 private:
  LedgerFeed() = default;
  ChangeNotifier drops_;
  uint64_t generation_ = 0;
};

}  // namespace pexaro
