#pragma once
// Loads the report catalog (kept for 6 h in memory) and submits reports through the backend.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/services/reports/report_models.h"

namespace pexaro {

class SupabaseClient;

class ReportService {
 public:
  static constexpr int64_t kCatalogLifetimeMs = 21'600'000;

  static ReportService& instance();

  // Fails only with ReportException.
  Task<ReportCatalog> catalog();
  // The report's reference ("" when the backend gave none). Fails only with ReportException.
  Task<std::string> submit(std::string description, std::string subkindCode,
                           std::vector<std::string> tagCodes, ReportTarget target);

  // The client used instead of the app's one (tests); none restores it.
  void useClientForTesting(SupabaseClient* client) { client_ = client; }
  void resetForTesting();

 private:
  SupabaseClient& client();

  SupabaseClient* client_ = nullptr;
  std::optional<ReportCatalog> catalog_;
  int64_t loadedAtMs_ = 0;
};

}  // namespace pexaro
