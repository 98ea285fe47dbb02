/*
 * Prepares olympiad data from the service for a catalogue and a detail view, and holds their
 * loading, error and result state. The catalogue controller keeps the full list, its areas and a
 * filtered copy; a successful load(), setQuery() and selectArea() remake that copy through
 * filterOlympiads() and then notify listeners. The detail controller fetches one olympiad by slug.
 * Both load() coroutines notify at the start and at the end, and stop without touching a member if
 * the controller died during the await.
 */
#include "features/screens/olympiads/controllers/olympiads_controllers.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <string_view>

#include "core/log/log.h"
#include "core/text/utf16.h"
#include "core/theme/palette.h"
#include "features/screens/olympiads/services/olympiads_service.h"

namespace pexaro {

// Lowercases through ICU in UTF-16, so accented letters are mapped too. If ICU reports an error
// the text comes back unchanged.
std::string olympiadLower(const std::string& text) {
  std::u16string in = toUtf16(text);
  if (in.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  // The full mapping may grow the text (İ → i̇).
  std::u16string out(in.size() * 3 + 4, u'\0');
  int32_t n = u_strToLower(out.data(), static_cast<int32_t>(out.size()), in.data(),
                           static_cast<int32_t>(in.size()), "", &status);
  if (U_FAILURE(status)) return text;
  // Cuts the buffer to the length ICU wrote. Left in, the padding nulls would become part of a
  // query and keep it from matching.
  out.resize(static_cast<size_t>(n));
  return toUtf8(out);
}

// Lists each area once; emplace() ignores repeats and entries without an area are skipped. The
// order is by UTF-16 code unit, not by dictionary, so a name starting with "É" comes after one
// starting with "Q".
std::vector<std::string> olympiadAreas(const std::vector<Olympiad>& list) {
  std::map<std::u16string, std::string> byUnits;
  for (const auto& o : list)
    if (o.area) byUnits.emplace(toUtf16(*o.area), *o.area);
  std::vector<std::string> out;
  out.reserve(byUnits.size());
  for (auto& [units, area] : byUnits) out.push_back(area);
  return out;
}

// `query` must already have gone through olympiadLower(), because only the list's texts are
// lowercased here: "OBM" would never match "obm". The list's order is kept, and an empty query or
// no area switches that test off.
std::vector<Olympiad> filterOlympiads(const std::vector<Olympiad>& list,
                                      const std::optional<std::string>& area,
                                      const std::string& query) {
  std::vector<Olympiad> out;
  for (const auto& o : list) {
    // With an area selected, entries that have none are dropped as well.
    if (area && o.area != area) continue;
    if (!query.empty()) {
      const bool hit = olympiadLower(o.name).find(query) != std::string::npos ||
                       olympiadLower(o.shortName).find(query) != std::string::npos ||
                       (o.area && olympiadLower(*o.area).find(query) != std::string::npos);
      if (!hit) continue;
    }
    out.push_back(o);
  }
  return out;
}

// Names must match exactly, accents included. No area gives the caller's `noArea`, an area not in
// the table gives the brand purple.
uint32_t olympiadAreaColour(const std::optional<std::string>& area, uint32_t noArea) {
  if (!area) return noArea;
  static const std::map<std::string, uint32_t> kColours{
      {"Matemática", palette::kSwatchViolet.argb()},
      {"Informática", palette::kSwatchSky.argb()},
      {"Física", palette::kSwatchEmerald.argb()},
      {"Química", palette::kSwatchAmber.argb()},
      {"Biologia", 0xFF22C55E},  // One-off: the subjects' own hues.
      {"Astronomia", palette::kSwatchIndigo.argb()},
      {"Robótica", palette::kSwatchTeal.argb()},
      {"Língua Portuguesa", palette::kSwatchPink.argb()},
      {"Ciências", 0xFF3B82F6},
      {"Filosofia", 0xFFA78BFA},
  };
  auto it = kColours.find(*area);
  return it == kColours.end() ? palette::kBrandPurple.argb() : it->second;
}

// Names of up to four UTF-16 units stay whole. "OBMEP" becomes "OBM", while "OBMEP A" becomes
// "OBM" plus "A", so "OBMA".
std::string olympiadBadgeText(const std::string& shortName) {
  if (utf16Length(shortName) <= 4) return shortName;
  // "OBMEP A" is not "OBM": a level or variant written after a space keeps its initial.
  const auto space = shortName.rfind(' ');
  // The head ends at the first space and the initial follows the last one, so "OBMEP Nível A" also
  // gives "OBMA". A name with a trailing or leading space may fail these tests and then falls back
  // to its first three units.
  if (space != std::string::npos && space + 1 < shortName.size()) {
    const std::string head = shortName.substr(0, shortName.find(' '));
    const std::string initial = truncateUtf16(std::string_view(shortName).substr(space + 1), 1);
    if (!head.empty()) return truncateUtf16(head, 3) + initial;
  }
  return truncateUtf16(shortName, 3);
}

// Zero takes the plural: "0 disponíveis".
std::string olympiadsAvailableLabel(size_t count) {
  if (count == 1) return "1 disponível";
  return std::to_string(count) + " disponíveis";
}

OlympiadsCatalogController::OlympiadsCatalogController(OlympiadsService* service)
    : service_(service) {}

// A failed load sets the error and leaves the previous list, areas and filtered copy in place.
Task<void> OlympiadsCatalogController::load(bool forceRefresh) {
  auto alive = lifetime_.observer();
  loading_ = true;
  error_.reset();
  notifyListeners();
  OlympiadsService& service = service_ ? *service_ : OlympiadsService::instance();
  std::vector<Olympiad> list;
  std::vector<std::string> areas;
  bool failed = false;
  try {
    list = co_await service.getList(forceRefresh);
    areas = olympiadAreas(list);
  } catch (const std::exception& e) {
    debugLog("❌ Catálogo: {}", e.what());
    failed = true;
  }
  // Up to here the results sit in locals, because after the await the controller may be gone and
  // its members with it.
  if (!alive) co_return;
  if (failed) {
    error_ = kCatalogLoadError;
  } else {
    all_ = std::move(list);
    areas_ = std::move(areas);
    // Uses the query and area as they are now, so changes made while the list was loading count.
    filtered_ = filterOlympiads(all_, selectedArea_, query_);
  }
  loading_ = false;
  notifyListeners();
}

// Lowercased once here, as filterOlympiads() expects.
void OlympiadsCatalogController::setQuery(const std::string& fieldText) {
  query_ = olympiadLower(fieldText);
  filtered_ = filterOlympiads(all_, selectedArea_, query_);
  notifyListeners();
}

// An empty optional lifts the area filter.
void OlympiadsCatalogController::selectArea(std::optional<std::string> area) {
  selectedArea_ = std::move(area);
  filtered_ = filterOlympiads(all_, selectedArea_, query_);
  notifyListeners();
}

OlympiadDetailController::OlympiadDetailController(std::string slug, OlympiadsService* service)
    : slug_(std::move(slug)), service_(service) {}

// Tells a failed request from a slug that matched nothing by giving each its own error. In both
// cases an olympiad loaded earlier stays in place.
Task<void> OlympiadDetailController::load(bool forceRefresh) {
  auto alive = lifetime_.observer();
  loading_ = true;
  error_.reset();
  notifyListeners();
  OlympiadsService& service = service_ ? *service_ : OlympiadsService::instance();
  std::optional<Olympiad> found;
  bool failed = false;
  try {
    found = co_await service.getBySlug(slug_, forceRefresh);
  } catch (const std::exception& e) {
    debugLog("❌ Olimpíada {}: {}", slug_, e.what());
    failed = true;
  }
  if (!alive) co_return;
  if (failed)
    error_ = kOlympiadLoadError;
  else if (!found)
    error_ = kOlympiadNotFound;
  else
    olympiad_ = std::move(found);
  loading_ = false;
  notifyListeners();
}

}  // namespace pexaro
