/*
 * Forwards each call to the referenced preferences store under the caller's key unchanged; it
 * keeps no copy, so the store must outlive it.
 */
#include "core/supabase/preferences_session_storage.h"

#include "core/prefs/preferences_store.h"

namespace pexaro {

std::optional<std::string> PreferencesSessionStorage::read(const std::string& key) {
  return store_.getString(key);
}

void PreferencesSessionStorage::write(const std::string& key, const std::string& value) {
  store_.setString(key, value);
}

void PreferencesSessionStorage::remove(const std::string& key) {
  store_.remove(key);
}

}  // namespace pexaro
