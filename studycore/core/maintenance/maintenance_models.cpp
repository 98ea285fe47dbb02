/*
 * Converts maintenance windows between JSON and typed values and tells which window blocks a
 * feature at a given time. MaintenanceStatus::fromJson reads the outer document and hands the full
 * window and each feature's window to MaintenanceWindow::fromJson. Unusable input mostly comes
 * back as nullopt, but a text field of the wrong kind throws MaintenanceFormatError through both.
 * The queries on the status put the full window, which covers all listed features, ahead of the
 * ones for single features.
 */
#include "core/maintenance/maintenance_models.h"

#include <algorithm>
#include <set>

#include "core/build_config.h"
#include "core/utils/date_time.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace maintenance_feature {

namespace {
struct FeatureRow {
  MaintenanceFeature value;
  std::string_view key;
  std::string_view label;
};
constexpr FeatureRow kFeatureRows[] = {
    {MaintenanceFeature::questions, "questions", "o Banco de Questões"},
    {MaintenanceFeature::simulations, "simulations", "os Simulados"},
    {MaintenanceFeature::timer, "timer", "o Modo Foco"},
    {MaintenanceFeature::studyCycle, "study_cycle", "o Ciclo de Estudos"},
    {MaintenanceFeature::ai, "ai", "a Pexaro AI"},
};
// Indexes by the enumerator's number without a search or bounds check, so each row must stand at
// the position equal to its enumerator's value. A new feature needs a row there and an entry in
// all().
const FeatureRow& rowOf(MaintenanceFeature f) {
  return kFeatureRows[static_cast<int>(f)];
}
}  // namespace

const std::vector<MaintenanceFeature>& all() {
  static const std::vector<MaintenanceFeature> list = {
      MaintenanceFeature::questions, MaintenanceFeature::simulations, MaintenanceFeature::timer,
      MaintenanceFeature::studyCycle, MaintenanceFeature::ai};
  return list;
}

std::string_view key(MaintenanceFeature f) {
  return rowOf(f).key;
}

std::string_view label(MaintenanceFeature f) {
  return rowOf(f).label;
}

// Matches the JSON key exactly: "study_cycle" is found, "studyCycle" gives nullopt.
std::optional<MaintenanceFeature> fromKey(std::string_view k) {
  for (const auto& row : kFeatureRows)
    if (row.key == k) return row.value;
  return std::nullopt;
}

}  // namespace maintenance_feature

std::optional<int64_t> parseMaintenanceInstant(const Json& value) {
  if (value.is_null()) return std::nullopt;
  // A value that is not a string is turned into its JSON text and left for the ISO parser to
  // judge, so it can give nullopt but no kind error.
  std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  auto parsed = DateTime::parseIso(text);
  if (!parsed) return std::nullopt;
  return parsed->epochUs();
}

std::string maintenanceInstantIso(int64_t us) {
  return DateTime::fromEpochUs(us, true).toIso();
}

namespace {

// A text that is not blank after trimming, else none; another kind throws.
std::optional<std::string> textField(const Json& obj, const char* name) {
  auto it = obj.find(name);
  if (it == obj.end() || it->is_null()) return std::nullopt;
  if (!it->is_string())
    throw MaintenanceFormatError(std::string("campo de texto inválido: ") + name);
  std::string value = it->get<std::string>();
  // Trimming serves only the blank test: " Hi " comes back with its spaces, while "   " counts as
  // none.
  if (trimUnicode(value).empty()) return std::nullopt;
  return value;
}

Json instantOrNull(const std::optional<int64_t>& us) {
  return us ? Json(maintenanceInstantIso(*us)) : Json(nullptr);
}

}  // namespace

std::string MaintenanceWindow::defaultContactEmail() {
  return build::kSupportEmail;
}

std::optional<MaintenanceWindow> MaintenanceWindow::fromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  MaintenanceWindow w;
  // Text fields are checked first so that a wrong kind rejects the document even when the
  // window itself would be dropped.
  auto title = textField(json, "title");
  auto summary = textField(json, "summary");
  auto body = textField(json, "body_md");
  auto contact = textField(json, "contact_email");
  auto id = json.find("id");
  if (id == json.end() || id->is_null()) return std::nullopt;
  // A numeric id such as 7 becomes the text "7", so ids can be compared as strings later.
  w.id = id->is_string() ? id->get<std::string>() : id->dump();
  auto start = json.find("starts_at");
  auto end = json.find("ends_at");
  if (start == json.end() || end == json.end()) return std::nullopt;
  auto s = parseMaintenanceInstant(*start);
  auto e = parseMaintenanceInstant(*end);
  if (!s || !e) return std::nullopt;
  w.startsAtUs = *s;
  w.endsAtUs = *e;
  // Unlike the start and end, an unreadable notice_from does not drop the window; it just leaves
  // no notice time.
  if (auto n = json.find("notice_from"); n != json.end())
    w.noticeFromUs = parseMaintenanceInstant(*n);
  // Absent, null and blank texts all take the default. body_md has no default and stays empty.
  w.title = title.value_or(kDefaultTitle);
  w.summary = summary.value_or(kDefaultSummary);
  w.bodyMd = body;
  w.contactEmail = contact.value_or(defaultContactEmail());
  return w;
}

// Defaults filled in by fromJson are written out as ordinary text, so reading the result back
// gives them as given values.
Json MaintenanceWindow::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["starts_at"] = maintenanceInstantIso(startsAtUs);
  j["ends_at"] = maintenanceInstantIso(endsAtUs);
  j["notice_from"] = instantOrNull(noticeFromUs);
  j["title"] = title;
  j["summary"] = summary;
  j["body_md"] = bodyMd ? Json(*bodyMd) : Json(nullptr);
  j["contact_email"] = contactEmail;
  return j;
}

std::optional<MaintenanceStatus> MaintenanceStatus::fromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  auto v = json.find("v");
  // Compared as a double so that 1 and 1.0 both pass; any other version rejects the whole
  // document.
  if (v == json.end() || !v->is_number() || v->get<double>() != 1.0) return std::nullopt;
  auto now = json.find("now");
  if (now == json.end()) return std::nullopt;
  auto nowUs = parseMaintenanceInstant(*now);
  if (!nowUs) return std::nullopt;
  MaintenanceStatus st;
  st.nowUs = *nowUs;
  // A null or incomplete full window leaves st.full empty and the status still valid.
  if (auto f = json.find("full"); f != json.end()) st.full = MaintenanceWindow::fromJson(*f);
  if (auto fs = json.find("features"); fs != json.end() && fs->is_object()) {
    for (auto it = fs->begin(); it != fs->end(); ++it) {
      auto feature = maintenance_feature::fromKey(it.key());
      // Parsed before the key is judged, so a text field of the wrong kind throws even under an
      // unknown feature key. Otherwise an unknown key or unusable window skips just that entry.
      auto window = MaintenanceWindow::fromJson(it.value());
      if (!feature || !window) continue;
      st.features.emplace_back(*feature, std::move(*window));
    }
  }
  return st;
}

Json MaintenanceStatus::toJson() const {
  Json j = Json::object();
  j["v"] = 1;
  j["now"] = maintenanceInstantIso(nowUs);
  j["full"] = full ? full->toJson() : Json(nullptr);
  Json fs = Json::object();
  for (const auto& [f, w] : features) fs[std::string(maintenance_feature::key(f))] = w.toJson();
  j["features"] = std::move(fs);
  return j;
}

// One window may be listed under several features, so ids are used to drop repeats. A full window
// A with features holding A, B and B gives A, B.
std::vector<MaintenanceWindow> MaintenanceStatus::allWindows() const {
  std::vector<MaintenanceWindow> out;
  std::set<std::string> seen;
  if (full) {
    out.push_back(*full);
    seen.insert(full->id);
  }
  for (const auto& [f, w] : features)
    if (seen.insert(w.id).second) out.push_back(w);
  return out;
}

// Goes by id alone. The id of the full window answers with the complete feature list, and an id
// found nowhere gives an empty one.
std::vector<MaintenanceFeature> MaintenanceStatus::featuresOf(
    const MaintenanceWindow& window) const {
  if (full && full->id == window.id) return maintenance_feature::all();
  std::vector<MaintenanceFeature> out;
  for (const auto& [f, w] : features)
    if (w.id == window.id) out.push_back(f);
  return out;
}

// An active full window wins even when no feature is given. Otherwise the first entry of that
// feature active at tUs is returned, and without a feature nothing blocks.
std::optional<MaintenanceWindow> MaintenanceStatus::blockingWindow(
    std::optional<MaintenanceFeature> feature, int64_t tUs) const {
  if (full && full->isActiveAt(tUs)) return full;
  if (!feature) return std::nullopt;
  for (const auto& [f, w] : features)
    if (f == *feature && w.isActiveAt(tUs)) return w;
  return std::nullopt;
}

}  // namespace pexaro
