#pragma once
// The backend client's session kept in the preferences store (a file only the user can read), so
// that the sign-out wipe of every preference key also removes it.

#include "core/supabase/session_storage.h"

namespace pexaro {

class PreferencesStore;

class PreferencesSessionStorage : public SessionStorage {
 public:
  explicit PreferencesSessionStorage(PreferencesStore& store) : store_(store) {}
  std::optional<std::string> read(const std::string& key) override;
  void write(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;

 private:
  PreferencesStore& store_;
};

}  // namespace pexaro
