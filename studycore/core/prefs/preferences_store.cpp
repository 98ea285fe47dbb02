/*
 * Keeps key-value preferences in memory as an ordered JSON object, which a background thread
 * writes to a file. A setter changes the object under the lock, counts the change and wakes the
 * writer; the writer turns the whole object into text under the lock and writes it outside. Two
 * counters tie the sides together: they differ while something is pending, and flush waits for the
 * second to catch up. Each write carries all values, so a later one also brings what a failed one
 * missed. Getters and setters belong to one thread.
 */
#include "core/prefs/preferences_store.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "core/build_config.h"
#include "core/json/json_reader.h"
#include "core/log/log.h"
#include "core/utils/atomic_file.h"

namespace pexaro {

namespace {

// Empty until first use. A test that fills it before instance() runs keeps the default file from
// being opened.
std::unique_ptr<PreferencesStore>& preferencesSlot() {
  static std::unique_ptr<PreferencesStore> store;
  return store;
}

}  // namespace

// The values are changed on the caller's thread only, under `lock`; the writer reads them under
// the same lock, so the caller's own reads need none.
struct PreferencesStore::Data {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  std::mutex lock;
  // `wake` rouses the writer; `written` tells flush and moveToFile that a write has ended.
  std::condition_variable wake, written;
  std::uint64_t changes = 0;  // changes made so far
  std::uint64_t saved = 0;    // changes the file holds (or failed to take)
  // Counts attempts, failed ones included; with no file set it does not grow.
  std::uint64_t writes = 0;
  bool lastWriteOk = true;
  // Set by flush to cut the batch window short.
  bool urgent = false;
  bool stop = false;
  bool inFlight = false;       // the writer is writing, outside the lock
  std::filesystem::path file;  // where the writer writes; empty: nowhere
  // Result of the folder check in changed(); empty until the first change and again after
  // moveToFile.
  std::optional<bool> folderOk;
  std::thread writer;
};

namespace {
// Changes that follow one another this closely go into one write.
constexpr auto kBatchWindow = std::chrono::milliseconds(30);
}  // namespace

std::filesystem::path PreferencesStore::defaultFile() {
  return std::filesystem::path(g_get_user_data_dir()) / build::kAppId / "preferences.json";
}

PreferencesStore& PreferencesStore::instance() {
  auto& s = preferencesSlot();
  if (!s) s = std::make_unique<PreferencesStore>(defaultFile());
  return *s;
}

void PreferencesStore::useFileForTesting(const std::filesystem::path& file) {
  auto& slot = preferencesSlot();
  if (slot)
    slot->moveToFile(file);
  else
    slot = std::make_unique<PreferencesStore>(file);
}

PreferencesStore::PreferencesStore(std::filesystem::path file)
    : file_(std::move(file)), data_(std::make_unique<Data>()) {
  data_->file = file_;
  // data_ has to be complete before the thread starts. The writer sleeps until a change is counted
  // and load() counts none, so construction alone writes nothing.
  data_->writer = std::thread([this] { writerLoop(); });
  load();
}

void PreferencesStore::leaveFolderForTesting(const std::filesystem::path& folder) {
  auto& slot = preferencesSlot();
  if (!slot || slot->file_.empty()) return;
  // For the folder "/tmp/t", "/tmp/t/a/p.json" gives "a/p.json" and is inside; "/tmp/x/p.json"
  // gives "../x/p.json" and is not.
  const auto inside = slot->file_.lexically_relative(folder);
  if (!inside.empty() && *inside.begin() != "..") slot->moveToFile({});
}

void PreferencesStore::moveToFile(std::filesystem::path file) {
  Data& d = *data_;
  std::error_code ec;
  // Pending changes go to the old file first, unless its folder is already gone.
  if (!file_.empty() && std::filesystem::is_directory(file_.parent_path(), ec)) flush();
  {
    std::unique_lock<std::mutex> g(d.lock);
    // A write in progress still uses the old path; waiting for it keeps its outcome out of the
    // fields reset below.
    d.written.wait(g, [&] { return !d.inFlight; });
    // What the old file did not take stays behind with it.
    d.saved = d.changes;
    d.urgent = false;
    d.lastWriteOk = true;
    d.folderOk.reset();
    d.values = nlohmann::ordered_json::object();
    d.file = file;
    file_ = std::move(file);
  }
  setAside_.reset();
  load();
}

void PreferencesStore::load() {
  std::error_code ec;
  // A missing file is an ordinary first start: the values stay empty and nothing is set aside.
  if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  auto parsed = parseOrderedJsonOrDiscarded(buf.str());
  // Valid JSON that is not an object, such as [1], counts as unreadable too.
  if (in.good() && !parsed.is_discarded() && parsed.is_object()) {
    std::lock_guard<std::mutex> g(data_->lock);
    data_->values = std::move(parsed);
    return;
  }
  // Keep the unreadable file for inspection and start empty.
  auto aside = file_;
  // The clock counts microseconds, so the suffix is in milliseconds: 5000123 becomes 5000.
  aside += ".corrupt-" + std::to_string(g_get_real_time() / 1000);
  std::filesystem::rename(file_, aside, ec);
  if (!ec) setAside_ = aside;
  debugLog("⚙️ PreferencesStore: unreadable preferences file set aside, starting empty");
}

PreferencesStore::~PreferencesStore() {
  {
    std::lock_guard<std::mutex> g(data_->lock);
    data_->stop = true;
  }
  data_->wake.notify_all();
  // The writer drains what is pending before it ends.
  data_->writer.join();
}

void PreferencesStore::writerLoop() {
  Data& d = *data_;
  std::unique_lock<std::mutex> g(d.lock);
  while (true) {
    // The wait releases the lock while it sleeps. A stop with changes pending still leads to a
    // write, and the loop ends once the counters agree.
    d.wake.wait(g, [&] { return d.stop || d.changes != d.saved; });
    if (d.changes == d.saved) break;  // stopping with nothing pending
    // Let the rest of a burst of changes arrive.
    if (!d.stop && !d.urgent) d.wake.wait_for(g, kBatchWindow, [&] { return d.stop || d.urgent; });
    // Fixes which changes this write covers. If it is 7 and two more arrive during the write,
    // saved becomes 7 against 9 and the loop goes round again.
    const std::uint64_t upTo = d.changes;
    d.urgent = false;
    const std::filesystem::path target = d.file;
    std::string text;
    bool ok = true;
    if (!target.empty()) {
      try {
        // Invalid UTF-8 in a text is replaced rather than making the whole file unwritable.
        text = d.values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      } catch (const std::exception&) {
        ok = false;
      }
    }
    // The lock is free during the disk write, so setters need not wait for it; this flag is how
    // moveToFile knows that it must.
    d.inFlight = true;
    g.unlock();
    if (ok && !target.empty()) ok = writeFileAtomically(target, text);
    if (!ok) debugLog("⚙️ PreferencesStore: could not write the preferences file");
    g.lock();
    d.inFlight = false;
    if (!target.empty()) ++d.writes;
    // Moves on even after a failure, so flush returns instead of waiting forever. There is no
    // retry until the next change.
    d.saved = std::max(d.saved, upTo);
    d.lastWriteOk = ok;
    d.written.notify_all();
  }
}

bool PreferencesStore::flush() {
  Data& d = *data_;
  std::unique_lock<std::mutex> g(d.lock);
  if (d.changes == d.saved) return d.lastWriteOk;
  // Waits only for the changes made so far; a write that covered more satisfies it as well.
  const std::uint64_t target = d.changes;
  d.urgent = true;
  d.wake.notify_all();
  d.written.wait(g, [&] { return d.saved >= target; });
  return d.lastWriteOk;
}

std::uint64_t PreferencesStore::fileWrites() const {
  std::lock_guard<std::mutex> g(data_->lock);
  return data_->writes;
}

std::optional<bool> PreferencesStore::getBool(const std::string& key) const {
  auto it = data_->values.find(key);
  // In all the getters, a value of another type reads as absent and is not converted.
  if (it == data_->values.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<int64_t> PreferencesStore::getInt(const std::string& key) const {
  auto it = data_->values.find(key);
  if (it == data_->values.end() || !it->is_number_integer()) return std::nullopt;
  // Numbers above 9223372036854775807 are held as unsigned and would turn negative in int64_t, so
  // they read as absent.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
    return std::nullopt;
  }
  return it->get<int64_t>();
}

std::optional<double> PreferencesStore::getDouble(const std::string& key) const {
  auto it = data_->values.find(key);
  // An integer, such as one stored by setInt, reads as absent. setDouble(3.0) is written as 3.0
  // and so is still a float after a reload.
  if (it == data_->values.end() || !it->is_number_float()) return std::nullopt;
  return it->get<double>();
}

std::optional<std::string> PreferencesStore::getString(const std::string& key) const {
  auto it = data_->values.find(key);
  if (it == data_->values.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::vector<std::string>> PreferencesStore::getStringList(
    const std::string& key) const {
  auto it = data_->values.find(key);
  if (it == data_->values.end() || !it->is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& e : *it) {
    // One element that is not a string voids the whole list; an empty array gives an empty list.
    if (!e.is_string()) return std::nullopt;
    out.push_back(e.get<std::string>());
  }
  return out;
}

bool PreferencesStore::containsKey(const std::string& key) const {
  return data_->values.contains(key);
}

std::vector<std::string> PreferencesStore::keys() const {
  std::vector<std::string> out;
  for (auto it = data_->values.begin(); it != data_->values.end(); ++it) out.push_back(it.key());
  return out;
}

// The inner block, here and in the other setters, releases the lock before changed() takes it; one
// thread cannot lock a std::mutex twice.
bool PreferencesStore::setBool(const std::string& key, bool value) {
  {
    std::lock_guard<std::mutex> g(data_->lock);
    data_->values[key] = value;
  }
  return changed();
}

bool PreferencesStore::setInt(const std::string& key, int64_t value) {
  {
    std::lock_guard<std::mutex> g(data_->lock);
    data_->values[key] = value;
  }
  return changed();
}

bool PreferencesStore::setDouble(const std::string& key, double value) {
  // JSON has no NaN or infinity; such a value would not survive the file.
  if (!std::isfinite(value)) return false;
  {
    std::lock_guard<std::mutex> g(data_->lock);
    data_->values[key] = value;
  }
  return changed();
}

bool PreferencesStore::setString(const std::string& key, const std::string& value) {
  {
    std::lock_guard<std::mutex> g(data_->lock);
    data_->values[key] = value;
  }
  return changed();
}

bool PreferencesStore::setStringList(const std::string& key,
                                     const std::vector<std::string>& value) {
  {
    std::lock_guard<std::mutex> g(data_->lock);
    data_->values[key] = value;
  }
  return changed();
}

bool PreferencesStore::remove(const std::string& key) {
  {
    std::lock_guard<std::mutex> g(data_->lock);
    // Removing an absent key succeeds without counting a change, so no write follows.
    if (data_->values.erase(key) == 0) return true;
  }
  return changed();
}

bool PreferencesStore::clear() {
  {
    std::lock_guard<std::mutex> g(data_->lock);
    data_->values = nlohmann::ordered_json::object();
  }
  return changed();
}

// The result says whether the folder exists and the latest finished write succeeded, not whether
// this change has reached the disk; flush answers that.
bool PreferencesStore::changed() {
  Data& d = *data_;
  if (!d.folderOk) {
    // Checked once here so that a folder that cannot exist fails the first write at once.
    std::error_code ec;
    if (file_.empty()) {
      // Without a file there is no folder to fail; the writer then marks changes as saved without
      // writing.
      d.folderOk = true;
    } else {
      std::filesystem::create_directories(file_.parent_path(), ec);
      d.folderOk = std::filesystem::is_directory(file_.parent_path(), ec);
    }
  }
  std::lock_guard<std::mutex> g(d.lock);
  ++d.changes;
  d.wake.notify_all();
  return *d.folderOk && d.lastWriteOk;
}

}  // namespace pexaro
