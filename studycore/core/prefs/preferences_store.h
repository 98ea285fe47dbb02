#pragma once
// The key-value preferences store: one JSON object in a file of the user's data directory,
// loaded once, rewritten atomically (temporary file, fsync, rename) after every change.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pexaro {

class PreferencesStore {
 public:
  // $XDG_DATA_HOME/<app id>/preferences.json
  static std::filesystem::path defaultFile();
  // Opened at the default file on first use.
  static PreferencesStore& instance();
  // Replaces the process-wide store with one on the given file (tests).
  static void useFileForTesting(const std::filesystem::path& file);

  // Loads the file; a missing file is an empty store; a corrupt one is renamed aside (".corrupt"
  // and a time stamp) and the store starts empty.
  explicit PreferencesStore(std::filesystem::path file);
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // Reads give none when the key is absent or holds another kind (integer and real differ).
  std::optional<bool> getBool(const std::string& key) const;
  std::optional<int64_t> getInt(const std::string& key) const;
  std::optional<double> getDouble(const std::string& key) const;
  std::optional<std::string> getString(const std::string& key) const;
  std::optional<std::vector<std::string>> getStringList(const std::string& key) const;
  bool containsKey(const std::string& key) const;
  std::vector<std::string> keys() const;

  // Writes return whether the file was written; the value in memory changes either way.
  bool setBool(const std::string& key, bool value);
  bool setInt(const std::string& key, int64_t value);
  bool setDouble(const std::string& key, double value);
  bool setString(const std::string& key, const std::string& value);
  bool setStringList(const std::string& key, const std::vector<std::string>& value);
  bool remove(const std::string& key);
  bool clear();

  const std::filesystem::path& file() const { return file_; }
  // Name the corrupt file was moved to at load, if any.
  const std::optional<std::filesystem::path>& setAside() const { return setAside_; }

 private:
  struct Data;
  bool persist();

  std::filesystem::path file_;
  std::unique_ptr<Data> data_;
  std::optional<std::filesystem::path> setAside_;
};

}  // namespace pexaro
