#include "core/prefs/preferences_store.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/build_config.h"
#include "core/json/json_reader.h"
#include "core/log/log.h"
#include "core/utils/atomic_file.h"

namespace pexaro {

namespace {

std::unique_ptr<PreferencesStore>& preferencesSlot() {
  static std::unique_ptr<PreferencesStore> store;
  return store;
}

}  // namespace

struct PreferencesStore::Data {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

std::filesystem::path PreferencesStore::defaultFile() {
  return std::filesystem::path(g_get_user_data_dir()) / build::kAppId / "preferences.json";
}

PreferencesStore& PreferencesStore::instance() {
  auto& s = preferencesSlot();
  if (!s) s = std::make_unique<PreferencesStore>(defaultFile());
  return *s;
}

void PreferencesStore::useFileForTesting(const std::filesystem::path& file) {
  preferencesSlot() = std::make_unique<PreferencesStore>(file);
}

PreferencesStore::PreferencesStore(std::filesystem::path file)
    : file_(std::move(file)), data_(std::make_unique<Data>()) {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  auto parsed = parseOrderedJsonOrDiscarded(buf.str());
  if (in.good() && !parsed.is_discarded() && parsed.is_object()) {
    data_->values = std::move(parsed);
    return;
  }
  // Keep the unreadable file for inspection and start empty.
  auto aside = file_;
  aside += ".corrupt-" + std::to_string(g_get_real_time() / 1000);
  std::filesystem::rename(file_, aside, ec);
  if (!ec) setAside_ = aside;
  debugLog("⚙️ PreferencesStore: unreadable preferences file set aside, starting empty");
}

PreferencesStore::~PreferencesStore() = default;

std::optional<bool> PreferencesStore::getBool(const std::string& key) const {
  auto it = data_->values.find(key);
  if (it == data_->values.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<int64_t> PreferencesStore::getInt(const std::string& key) const {
  auto it = data_->values.find(key);
  if (it == data_->values.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
    return std::nullopt;
  }
  return it->get<int64_t>();
}

std::optional<double> PreferencesStore::getDouble(const std::string& key) const {
  auto it = data_->values.find(key);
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

bool PreferencesStore::setBool(const std::string& key, bool value) {
  data_->values[key] = value;
  return persist();
}

bool PreferencesStore::setInt(const std::string& key, int64_t value) {
  data_->values[key] = value;
  return persist();
}

bool PreferencesStore::setDouble(const std::string& key, double value) {
  // JSON has no NaN or infinity; such a value would not survive the file.
  if (!std::isfinite(value)) return false;
  data_->values[key] = value;
  return persist();
}

bool PreferencesStore::setString(const std::string& key, const std::string& value) {
  data_->values[key] = value;
  return persist();
}

bool PreferencesStore::setStringList(const std::string& key,
                                     const std::vector<std::string>& value) {
  data_->values[key] = value;
  return persist();
}

bool PreferencesStore::remove(const std::string& key) {
  if (data_->values.erase(key) == 0) return true;
  return persist();
}

bool PreferencesStore::clear() {
  data_->values = nlohmann::ordered_json::object();
  return persist();
}

bool PreferencesStore::persist() {
  std::string text;
  try {
    // Invalid UTF-8 in a text is replaced rather than making the whole file unwritable.
    text = data_->values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception&) {
    return false;
  }
  bool ok = writeFileAtomically(file_, text);
  if (!ok) debugLog("⚙️ PreferencesStore: could not write the preferences file");
  return ok;
}

}  // namespace pexaro
