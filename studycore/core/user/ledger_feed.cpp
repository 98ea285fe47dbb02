/*
 * Announces a ledger move: it counts the move, stamps its instant on disk for the signed-in user,
 * has the cached figures dropped, and then tells the listeners. The profile refresh is spawned, so
 * credited() does not wait for it.
 */
#include "core/user/ledger_feed.h"

#include <charconv>

#include "core/async/task.h"
#include "core/prefs/preferences_store.h"
#include "core/user/profile_backend.h"
#include "core/user/user_profile_service.h"
#include "core/utils/date_time.h"

namespace pexaro {

LedgerFeed& LedgerFeed::instance() {
  static LedgerFeed* feed = new LedgerFeed();
  return *feed;
}

void LedgerFeed::credited() {
  ++generation_;
  if (auto uid = profile_backend::currentUserId()) {
    try {
      PreferencesStore::instance().setString(kMovedAtPrefix + *uid,
                                             std::to_string(DateTime::now().epochUs()));
    } catch (const std::exception&) {
      // The memory copies still drop; only a restart would see an older disk copy.
    }
  }
  // Drops run before the listeners, otherwise a screen reading again at once could get the old
  // figure.
  drops_.notifyListeners();
  notifyListeners();
  spawn([]() -> Task<void> { co_await UserProfileService::instance().refresh(); }());
}

std::optional<int64_t> LedgerFeed::lastMovedUs(const std::string& userId) {
  try {
    auto text = PreferencesStore::instance().getString(kMovedAtPrefix + userId);
    if (!text) return std::nullopt;
    int64_t us = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), us);
    // The whole text must be a number: "12x" counts as no stamp, just like a missing key.
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return us;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace pexaro
