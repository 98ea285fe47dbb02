#pragma once
// The display-free side of the olympiad pages: the catalog's loading, area chips and filters, the
// detail page's load states, and the colour of each knowledge area.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/models/olympiad.h"
#include "core/notify/change_notifier.h"
#include "core/theme/palette.h"

namespace pexaro {

class OlympiadsService;

inline constexpr const char* kCatalogLoadError = "Não foi possível carregar as olimpíadas.";
inline constexpr const char* kOlympiadNotFound = "Olimpíada não encontrada.";
inline constexpr const char* kOlympiadLoadError = "Não foi possível carregar os detalhes.";

// Full Unicode lower-case mapping; no accent folding, no trimming.
std::string olympiadLower(const std::string& text);
// Distinct areas of the entries that have one, in UTF-16 code-unit order.
std::vector<std::string> olympiadAreas(const std::vector<Olympiad>& list);
// The entries of `list`, in order, of the selected area (none: every area) whose name, short name
// or area in lower case contains `query` (already lower case).
std::vector<Olympiad> filterOlympiads(const std::vector<Olympiad>& list,
                                      const std::optional<std::string>& area,
                                      const std::string& query);

// 0xAARRGGBB of an area by its exact text; a text the table lacks gives the brand purple, no area
// gives `noArea` (grey on the catalog's cards, the brand purple on the detail page).
uint32_t olympiadAreaColour(const std::optional<std::string>& area, uint32_t noArea);
inline constexpr uint32_t kCatalogNoAreaColour = palette::kTertiaryText.argb();
inline constexpr uint32_t kDetailNoAreaColour = palette::kBrandPurple.argb();

// What a catalog card's badge shows: more than 4 characters cut to 3.
std::string olympiadBadgeText(const std::string& shortName);
// "1 disponível", "N disponíveis".
std::string olympiadsAvailableLabel(size_t count);

class OlympiadsCatalogController : public ChangeNotifier {
 public:
  explicit OlympiadsCatalogController(OlympiadsService* service = nullptr);

  Task<void> load(bool forceRefresh = false);
  void setQuery(const std::string& fieldText);
  void selectArea(std::optional<std::string> area);

  const std::vector<Olympiad>& all() const { return all_; }
  const std::vector<Olympiad>& filtered() const { return filtered_; }
  bool loading() const { return loading_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::string& query() const { return query_; }
  const std::vector<std::string>& areas() const { return areas_; }
  const std::optional<std::string>& selectedArea() const { return selectedArea_; }
  void dispose() { lifetime_.invalidate(); }

 private:
  OlympiadsService* service_;
  std::vector<Olympiad> all_, filtered_;
  bool loading_ = true;
  std::optional<std::string> error_;
  std::string query_;
  std::vector<std::string> areas_;
  std::optional<std::string> selectedArea_;
  LifetimeToken lifetime_;
};

class OlympiadDetailController : public ChangeNotifier {
 public:
  explicit OlympiadDetailController(std::string slug, OlympiadsService* service = nullptr);

  Task<void> load(bool forceRefresh = false);

  const std::string& slug() const { return slug_; }
  const std::optional<Olympiad>& olympiad() const { return olympiad_; }
  bool loading() const { return loading_; }
  const std::optional<std::string>& error() const { return error_; }
  void dispose() { lifetime_.invalidate(); }

 private:
  std::string slug_;
  OlympiadsService* service_;
  std::optional<Olympiad> olympiad_;
  bool loading_ = true;
  std::optional<std::string> error_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
