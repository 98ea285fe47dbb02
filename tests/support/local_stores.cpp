/*
 * Resets the app's stores and ties the boxes and preferences to one test's folder.
 */
#include "support/local_stores.h"

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"

namespace pexaro::test {

// `dir` holds both the boxes and prefs.json, so tests that must not share data need different
// folders.
void useFreshLocalStores(const std::filesystem::path& dir) {
  CacheService::resetForTesting();
  HiveDB::instance().resetForTesting();
  BoxStore::instance().resetForTesting();
  BoxStore::instance().init(dir / "pexaro_db");
  PreferencesStore::useFileForTesting(dir / "prefs.json");
}

void closeLocalStores() {
  CacheService::resetForTesting();
  BoxStore::instance().resetForTesting();
  PreferencesStore::useFileForTesting({});
}

}  // namespace pexaro::test
