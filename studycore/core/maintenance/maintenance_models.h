#pragma once
// Maintenance windows of the whole app or of single features, as the "/status" document lists
// them. Instants are microseconds since the epoch (UTC).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

enum class MaintenanceFeature { questions, simulations, timer, studyCycle, ai };

namespace maintenance_feature {
// Declaration order; "all features" always means this list.
const std::vector<MaintenanceFeature>& all();
std::string_view key(MaintenanceFeature f);
std::string_view label(MaintenanceFeature f);
// Exact, case-sensitive match of a key.
std::optional<MaintenanceFeature> fromKey(std::string_view key);
}  // namespace maintenance_feature

// A non-text value in one of the text fields: the whole document is unusable.
class MaintenanceFormatError : public RecordFormatError {
 public:
  using RecordFormatError::RecordFormatError;
};

struct MaintenanceWindow {
  std::string id;
  int64_t startsAtUs = 0;
  int64_t endsAtUs = 0;
  std::optional<int64_t> noticeFromUs;
  std::string title;
  std::string summary;
  std::optional<std::string> bodyMd;
  std::string contactEmail;

  static constexpr const char* kDefaultTitle = "Estamos arrumando uma coisa";
  static constexpr const char* kDefaultSummary = "Voltamos em breve. Seu progresso está salvo.";
  static std::string defaultContactEmail();

  // None when `json` is not an object or id/start/end are missing or unparsable; throws
  // MaintenanceFormatError for a text field of another kind.
  static std::optional<MaintenanceWindow> fromJson(const Json& json);
  Json toJson() const;

  bool isActiveAt(int64_t tUs) const { return startsAtUs <= tUs && tUs < endsAtUs; }
  bool isUpcomingAt(int64_t tUs) const { return tUs < startsAtUs; }
  int64_t timeUntilStart(int64_t tUs) const { return startsAtUs - tUs; }
  int64_t timeUntilEnd(int64_t tUs) const { return endsAtUs - tUs; }

  // Identity is id and the two edges.
  bool operator==(const MaintenanceWindow& o) const {
    return id == o.id && startsAtUs == o.startsAtUs && endsAtUs == o.endsAtUs;
  }
};

struct MaintenanceStatus {
  int64_t nowUs = 0;
  std::optional<MaintenanceWindow> full;
  std::vector<std::pair<MaintenanceFeature, MaintenanceWindow>> features;  // document order

  static std::optional<MaintenanceStatus> fromJson(const Json& json);
  Json toJson() const;

  std::vector<MaintenanceWindow> allWindows() const;
  std::vector<MaintenanceFeature> featuresOf(const MaintenanceWindow& window) const;
  std::optional<MaintenanceWindow> blockingWindow(std::optional<MaintenanceFeature> feature,
                                                  int64_t tUs) const;
  bool isFullyDownAt(int64_t tUs) const { return full && full->isActiveAt(tUs); }
  bool isFeatureDownAt(MaintenanceFeature f, int64_t tUs) const {
    return blockingWindow(f, tUs).has_value();
  }
  bool isFullWindow(const MaintenanceWindow& w) const { return full && full->id == w.id; }
};

// ISO 8601 instant of a JSON value's text form (numbers included); none when it does not parse.
std::optional<int64_t> parseMaintenanceInstant(const Json& value);
// "2025-01-01T12:00:00.000Z", microseconds added when not zero.
std::string maintenanceInstantIso(int64_t us);

}  // namespace pexaro
