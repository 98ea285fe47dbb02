/*
 * Turns the performance reply into three lists of accuracy slices, then derives from them the
 * sections to display and the strongest and weakest slice. Parsing goes through the strict perf
 * helpers, so one value of the wrong kind raises RecordFormatError and no partial breakdown is
 * returned. Slices without attempts are dropped while parsing, so the later methods don't check
 * for them. The strongest and weakest picks require at least five attempts per slice, and the
 * weakest is compared with the strongest so that one slice isn't reported as both.
 */
#include "features/user/profile/models/performance_breakdown.h"

#include <cmath>

namespace pexaro {

namespace {
// Checks the kind only and returns nothing: "found" and "is_owner" pass through here but aren't
// stored. Missing and null are both accepted.
void perfFlagOrNull(const Json& map, const char* key) {
  if (auto it = map.find(key); it != map.end() && !it->is_null() && !it->is_boolean())
    throw RecordFormatError(std::string("\"") + key + "\" não é booleano");
}

double perfNumber(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return 0;
  if (!it->is_number()) throw RecordFormatError(std::string("\"") + key + "\" não é número");
  return it->get<double>();
}

std::optional<std::string> perfText(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw RecordFormatError(std::string("\"") + key + "\" não é texto");
  return it->get<std::string>();
}

std::string perfEnemName(const std::string& code) {
  if (code == "ciencias-humanas") return "Ciências Humanas";
  if (code == "ciencias-natureza") return "Ciências da Natureza";
  if (code == "linguagens") return "Linguagens";
  if (code == "matematica") return "Matemática";
  return code;
}

std::vector<PerformanceSlice> perfList(const Json& map, const char* key, const char* nameKey,
                                       const char* idKey, PerformanceKind kind) {
  std::vector<PerformanceSlice> out;
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return out;
  if (!it->is_array()) throw RecordFormatError(std::string("\"") + key + "\" não é lista");
  for (const auto& e : *it) {
    auto s = PerformanceSlice::fromJson(e, nameKey, idKey, kind);
    // The count was already cut to an integer, so 0.5 attempts reads as 0 and is dropped, as is a
    // negative count.
    if (s.totalAttempts > 0) out.push_back(std::move(s));
  }
  return out;
}

// Lowest accuracy, the earlier winning a tie; a NaN counts as lowest.
std::optional<PerformanceSlice> perfWorst(const std::vector<PerformanceSlice>& slices,
                                          std::size_t minimo) {
  // The empty test protects front() even if minimo were 0.
  if (slices.empty() || slices.size() < minimo) return std::nullopt;
  const PerformanceSlice* best = &slices.front();
  for (const auto& s : slices) {
    // Comparisons with NaN are false, so once a NaN is held nothing could replace it. Stopping
    // here keeps the first NaN.
    if (std::isnan(best->accuracyPct)) break;
    if (std::isnan(s.accuracyPct) || s.accuracyPct < best->accuracyPct) best = &s;
  }
  return *best;
}
}  // namespace

PerformanceSlice PerformanceSlice::fromJson(const Json& map, const char* nameKey, const char* idKey,
                                            PerformanceKind kind) {
  if (!map.is_object()) throw RecordFormatError("fatia não é objeto");
  PerformanceSlice s;
  s.kind = kind;
  s.name = perfText(map, nameKey).value_or("—");
  // An id that isn't text keeps its JSON form, so the number 12 becomes "12".
  if (auto it = map.find(idKey); it != map.end() && !it->is_null())
    s.id = it->is_string() ? it->get<std::string>() : it->dump();
  s.totalAttempts = static_cast<int64_t>(perfNumber(map, "total_attempts"));
  s.correctCount = static_cast<int64_t>(perfNumber(map, "correct_count"));
  s.accuracyPct = perfNumber(map, "accuracy_pct");
  if (kind == PerformanceKind::olympiad) s.olympiadShortName = perfText(map, "olympiad_short_name");
  return s;
}

PerformanceBreakdown PerformanceBreakdown::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("desempenho não é objeto");
  perfFlagOrNull(map, "visible");
  perfFlagOrNull(map, "found");
  perfFlagOrNull(map, "is_owner");
  PerformanceBreakdown b;
  auto v = map.find("visible");
  b.visible = v != map.end() && v->is_boolean() && v->get<bool>();
  b.olympiads =
      perfList(map, "olympiads", "olympiad_name", "olympiad_id", PerformanceKind::olympiad);
  // The discipline code serves as both name and id. The loop below replaces only the name, so the
  // id still holds the code.
  b.enem = perfList(map, "enem", "discipline", "discipline", PerformanceKind::enem);
  b.subjects = perfList(map, "subjects", "subject_name", "subject_id", PerformanceKind::subject);
  for (auto& s : b.enem) s.name = perfEnemName(s.name);
  return b;
}

std::vector<PerformanceDimension> PerformanceBreakdown::displayDimensions() const {
  std::vector<PerformanceDimension> out;
  if (!olympiads.empty()) out.push_back({"Por olimpíada", olympiads});
  if (!enem.empty()) out.push_back({"Por área do ENEM", enem});
  // One subject alone gets no section, so hasAnyData() can be true while this list is empty.
  if (subjects.size() >= 2) out.push_back({"Por matéria", subjects});
  return out;
}

// The order olympiads, ENEM, subjects matters: it decides ties in strongest() and perfWorst().
std::vector<PerformanceSlice> PerformanceBreakdown::significantSlices() const {
  std::vector<PerformanceSlice> out;
  auto take = [&](const std::vector<PerformanceSlice>& slices) {
    for (const auto& s : slices)
      if (s.totalAttempts >= 5) out.push_back(s);
  };
  take(olympiads);
  take(enem);
  if (subjects.size() >= 2) take(subjects);
  return out;
}

std::optional<PerformanceSlice> PerformanceBreakdown::strongest() const {
  auto all = significantSlices();
  if (all.empty()) return std::nullopt;
  const PerformanceSlice* best = &all.front();
  // Strictly greater keeps the earlier slice on a tie: with 80, 90, 90 the first 90 wins.
  for (const auto& s : all)
    if (s.accuracyPct > best->accuracyPct) best = &s;
  return *best;
}

// Subjects come first, and a single practised one is enough. Only when no subject has five
// attempts does the search widen, and then at least two slices are needed, since the lowest of one
// says nothing. In that case the candidates are olympiads and ENEM areas only.
std::optional<PerformanceSlice> PerformanceBreakdown::weakest() const {
  std::vector<PerformanceSlice> practised;
  for (const auto& s : subjects)
    if (s.totalAttempts >= 5) practised.push_back(s);
  auto candidate = perfWorst(practised, 1);
  if (!candidate) candidate = perfWorst(significantSlices(), 2);
  if (!candidate) return std::nullopt;
  // 74.9 counts as low and 75 does not.
  bool low = std::isnan(candidate->accuracyPct) || candidate->accuracyPct < 75;
  auto strong = strongest();
  // The match with the strongest slice is by name, not by id.
  if (!low || (strong && strong->name == candidate->name)) return std::nullopt;
  return candidate;
}

}  // namespace pexaro
