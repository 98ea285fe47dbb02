#include "core/services/reports/report_service.h"

#include "core/log/log.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "core/utils/app_version.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

using nlohmann::json;

namespace {

// Rejections by the procedures carry their code as the message; everything else is a network
// failure as far as the student is concerned.
[[noreturn]] void rethrowAsReport(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ReportException&) {
    throw;
  } catch (const PostgrestException& e) {
    throw ReportException(e.message());
  } catch (...) {
    throw ReportException("network_error");
  }
}

}  // namespace

ReportService& ReportService::instance() {
  static ReportService service;
  return service;
}

SupabaseClient& ReportService::client() {
  return client_ ? *client_ : SupabaseClient::instance();
}

void ReportService::resetForTesting() {
  catalog_.reset();
  loadedAtMs_ = 0;
  client_ = nullptr;
}

Task<ReportCatalog> ReportService::catalog() {
  int64_t now = Clock::instance().nowMs();
  if (catalog_ && now - loadedAtMs_ < kCatalogLifetimeMs) co_return *catalog_;
  std::exception_ptr failure;
  try {
    json reply = co_await client().rpc("get_report_catalog");
    ReportCatalog loaded = ReportCatalog::fromJson(reply);
    catalog_ = loaded;
    loadedAtMs_ = Clock::instance().nowMs();
    co_return loaded;
  } catch (...) {
    failure = std::current_exception();
  }
  rethrowAsReport(failure);
}

Task<std::string> ReportService::submit(std::string description, std::string subkindCode,
                                        std::vector<std::string> tagCodes, ReportTarget target) {
  std::string trimmed = trimUnicode(description);
  json context = json::object();
  for (const auto& [k, v] : target.context) context[k] = v;
  context["platform"] = kPlatformName;
  context["app_version"] = kAppVersionText;
  json params = {
      {"p_kind", target.kind},
      {"p_subkind", subkindCode},
      {"p_target_type", reportTargetTypeText(target.type)},
      {"p_target_id", target.targetId ? json(*target.targetId) : json(nullptr)},
      {"p_tags", tagCodes},
      {"p_description", trimmed.empty() ? json(nullptr) : json(trimmed)},
      {"p_route", target.route},
      {"p_context", context},
  };
  std::exception_ptr failure;
  try {
    json reply = co_await client().rpc("submit_report", params);
    if (!reply.is_object()) throw std::invalid_argument("reply is not an object");
    auto it = reply.find("code");
    if (it == reply.end() || it->is_null()) co_return std::string();
    if (!it->is_string()) throw std::invalid_argument("code is not a text");
    co_return it->get<std::string>();
  } catch (...) {
    failure = std::current_exception();
  }
  rethrowAsReport(failure);
}

}  // namespace pexaro
