#pragma once
// Active announcements, newest first, kept for 6 h in the time-to-live cache.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/services/cache_service.h"
#include "features/screens/announcements/models/announcement_model.h"

namespace pexaro {

class SupabaseClient;

class AnnouncementsServiceException : public std::exception {
 public:
  AnnouncementsServiceException(std::string message, std::optional<std::string> code = {})
      : message_(std::move(message)), code_(std::move(code)) {
    text_ =
        "AnnouncementsServiceException: " + message_ + " (code: " + code_.value_or("null") + ")";
  }
  const std::string& message() const { return message_; }
  const std::optional<std::string>& code() const { return code_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string message_;
  std::optional<std::string> code_;
  std::string text_;
};

class AnnouncementsService {
 public:
  static constexpr const char* kCacheKey = "announcements_v1";
  static constexpr int64_t kLifetimeMs = 21'600'000;

  // None: the app's backend client.
  explicit AnnouncementsService(SupabaseClient* client = nullptr) : client_(client) {}

  // Fails only with AnnouncementsServiceException.
  Task<std::vector<AnnouncementModel>> fetchAll(bool force = false);

  // The cached list, or none when absent, too old or unreadable.
  static std::optional<std::vector<AnnouncementModel>> readCache(const CacheService& cache);

 private:
  SupabaseClient* client_;
  CacheService cache_;
};

}  // namespace pexaro
