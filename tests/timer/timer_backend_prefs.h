#pragma once
// One preferences store for the whole backend test binary: the achievement service, a
// process-wide instance that the saves start, keeps the store it met first.

#include "core/prefs/preferences_store.h"
#include "support/temp_dir.h"

namespace pexaro::timer_test {

inline void useOneBackendPreferencesStore() {
  static test::TempDir dir;
  static bool open = false;
  if (!open) PreferencesStore::useFileForTesting(dir.path() / "prefs.json");
  open = true;
}

}  // namespace pexaro::timer_test
