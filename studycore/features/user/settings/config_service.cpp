#include "features/user/settings/config_service.h"

#include "core/prefs/preferences_store.h"

namespace pexaro {

bool ConfigService::getTimerNotificationsEnabled() {
  return PreferencesStore::instance().getBool(kTimerNotificationsKey).value_or(true);
}

}  // namespace pexaro
