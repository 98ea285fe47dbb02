/*
 * Announces each approaching maintenance window in stages: the time left until its start becomes a
 * band, which is compared with what was already recorded. shouldShow reads the records and
 * markShown writes them, so a notice repeats until it is marked. Bands below imminent go to the
 * preferences store, while window ids also go into a set that lives as long as the process. prune
 * trims both, and the text builders at the end keep no state.
 */
#include "core/maintenance/maintenance_notice_tracker.h"

#include <algorithm>
#include <set>

#include "core/maintenance/maintenance_text.h"
#include "core/prefs/preferences_store.h"

namespace pexaro {

namespace {

std::set<std::string>& shownThisSession() {
  static std::set<std::string> ids;
  return ids;
}

std::string keyOf(const std::string& id) {
  return MaintenanceNoticeTracker::kKeyPrefix + id;
}

}  // namespace

// Upper limits are inclusive: exactly 15 minutes left is imminent, one microsecond more is soon.
// Zero left still counts as imminent.
std::optional<NoticeBand> notice_band::forRemaining(int64_t remainingUs) {
  using namespace maintenance_text;
  if (remainingUs < 0) return std::nullopt;
  if (remainingUs <= 15 * kMinuteUs) return NoticeBand::imminent;
  if (remainingUs <= 2 * kHourUs) return NoticeBand::soon;
  if (remainingUs <= 24 * kHourUs) return NoticeBand::today;
  return NoticeBand::distant;
}

bool MaintenanceNoticeTracker::shouldShow(const MaintenanceWindow& window, int64_t nowUs) {
  auto band = notice_band::forRemaining(window.startsAtUs - nowUs);
  if (!band) return false;
  if (window.noticeFromUs && nowUs < *window.noticeFromUs) return false;
  // markShown never stores this band, so a restart within the last quarter hour can show the
  // notice again.
  if (*band == NoticeBand::imminent) return shownThisSession().count(window.id) == 0;
  try {
    auto stored = PreferencesStore::instance().getInt(keyOf(window.id));
    if (!stored) return true;
    // A stored today (1) lets soon (2) through but blocks a second today.
    return *stored < static_cast<int64_t>(*band);
  } catch (...) {
    // An unreadable store counts as not shown: a repeated notice is preferred to a lost one.
    return true;
  }
}

void MaintenanceNoticeTracker::markShown(const MaintenanceWindow& window, int64_t nowUs) {
  auto band = notice_band::forRemaining(window.startsAtUs - nowUs);
  if (!band) return;
  shownThisSession().insert(window.id);
  if (*band == NoticeBand::imminent) return;
  try {
    auto& prefs = PreferencesStore::instance();
    // -1 lies below distant (0), so a first mark is written. A postponed window cannot lower its
    // stored band.
    int64_t stored = prefs.getInt(keyOf(window.id)).value_or(-1);
    if (stored < static_cast<int64_t>(*band))
      prefs.setInt(keyOf(window.id), static_cast<int64_t>(*band));
  } catch (...) {
  }
}

void MaintenanceNoticeTracker::prune(const std::vector<std::string>& ids) {
  std::set<std::string> keep(ids.begin(), ids.end());
  try {
    auto& prefs = PreferencesStore::instance();
    std::string prefix = kKeyPrefix;
    for (const auto& key : prefs.keys())
      if (key.rfind(prefix, 0) == 0 && keep.count(key.substr(prefix.size())) == 0)
        prefs.remove(key);
  } catch (...) {
  }
  auto& shown = shownThisSession();
  // erase returns the following iterator, so the loop never steps from a removed element.
  for (auto it = shown.begin(); it != shown.end();)
    it = keep.count(*it) ? std::next(it) : shown.erase(it);
}

void MaintenanceNoticeTracker::resetSessionForTesting() {
  shownThisSession().clear();
}

std::string maintenance_notice::headline(const MaintenanceWindow& window, int64_t nowUs) {
  return "Manutenção " + maintenance_text::absolute(window.startsAtUs, nowUs);
}

std::string maintenance_notice::scopeLine(const MaintenanceWindow& window,
                                          const std::vector<MaintenanceFeature>& features) {
  // The short-circuit on `all` keeps front() from being called on an empty list.
  bool all = features.empty() || features.size() >= maintenance_feature::all().size();
  bool plural =
      !all && (features.size() >= 2 || features.front() == MaintenanceFeature::simulations);
  std::string line = maintenance_text::featureList(features) + (plural ? " ficam" : " fica") +
                     " fora do ar por " +
                     maintenance_text::approximateLength(window.endsAtUs - window.startsAtUs) + ".";
  if (features.size() < maintenance_feature::all().size()) {
    if (!features.empty()) line += " O resto do app continua funcionando.";
  }
  return line;
}

}  // namespace pexaro
