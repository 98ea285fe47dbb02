#pragma once
// The key-value preferences store: one JSON object in a file of the user's data directory,
// loaded once. Changes land in memory at once; a writer thread then rewrites the file atomically
// (temporary file, fsync, rename) with every change made since its last write, so a burst of
// changes costs one write and the caller never waits on the disk. Writes happen in the order of
// the changes, and the last one is flushed when the store closes.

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
  // Points the process-wide store at the given file (tests), the same object as before, so
  // services that keep a reference to it follow. An empty path keeps it in memory only: a test
  // that ends points it there before its folder goes, and nothing makes the folder again.
  static void useFileForTesting(const std::filesystem::path& file);
  // Tests: when the process-wide store's file lies inside `folder`, which is about to be
  // removed, it goes on in memory only.
  static void leaveFolderForTesting(const std::filesystem::path& folder);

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

  // Writes return false when the value cannot be kept (a real that is not finite), when the
  // file's folder cannot be made or when the last write of the file failed; the value in memory
  // changes either way, and the file follows shortly.
  bool setBool(const std::string& key, bool value);
  bool setInt(const std::string& key, int64_t value);
  bool setDouble(const std::string& key, double value);
  bool setString(const std::string& key, const std::string& value);
  bool setStringList(const std::string& key, const std::vector<std::string>& value);
  bool remove(const std::string& key);
  bool clear();

  // Writes every pending change and waits for it; whether the file now holds them.
  bool flush();
  // Goes on as if opened on `file` (empty: memory only, nothing written): what is pending is
  // written to the old file first, unless its folder has gone, which is not made again.
  void moveToFile(std::filesystem::path file);
  // How many times the file was written (batching checks).
  std::uint64_t fileWrites() const;

  const std::filesystem::path& file() const { return file_; }
  // Name the corrupt file was moved to at load, if any.
  const std::optional<std::filesystem::path>& setAside() const { return setAside_; }

 private:
  struct Data;
  void load();
  bool changed();
  void writerLoop();

  std::filesystem::path file_;
  std::unique_ptr<Data> data_;
  std::optional<std::filesystem::path> setAside_;
};

}  // namespace pexaro
