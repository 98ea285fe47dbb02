#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/task.h"

namespace pexaro {

class SupabaseClient;

// Where a new user heard of the app; the order is the question's order.
enum class AcquisitionSource { google, youtube, tiktok, whatsapp, friend_, school, other };

struct AcquisitionSourceInfo {
  AcquisitionSource value;
  const char* wire;  // "p_source"
  const char* label;
  char32_t icon;  // Lucide
};
const std::array<AcquisitionSourceInfo, 7>& acquisitionSources();
const AcquisitionSourceInfo& acquisitionSourceInfo(AcquisitionSource source);

// Asks each new user once; the answer (or a skip) lives in the backend, cached per user.
class AcquisitionService {
 public:
  static AcquisitionService& instance();
  // Tests: another backend client.
  explicit AcquisitionService(SupabaseClient* client = nullptr) : client_(client) {}

  Task<bool> needsPrompt();
  // None: the user skipped. False when nobody is signed in or the backend refused.
  Task<bool> submit(std::optional<AcquisitionSource> source);

 private:
  SupabaseClient* client();
  void markDecided(const std::string& userId);

  SupabaseClient* client_;
  std::optional<std::string> decidedUser_;
};

inline constexpr const char* kSignupUtmKey = "signup_utm";

// Sends the stored sign-up campaign code once there is a session.
class UtmService {
 public:
  static constexpr size_t kMaxLength = 50;
  static bool isValid(std::string_view code);
  // Stores a code for the next flush (ignored when not valid).
  static void capture(const std::string& code);
  // Never fails; keeps the code while there is no session or the call fails.
  static Task<void> flush(SupabaseClient* client = nullptr);
};

// Per-screen flags of the first-run tours.
struct AppTourService {
  static bool shouldShowFeatureTour(const std::string& key);
  static Task<void> markFeatureTourSeen(std::string key);
};

// Keeps the display awake while a focus session runs.
struct WakelockHandler {
  static Task<void> enable();
  static Task<void> disable();
  static bool enabled();
};

}  // namespace pexaro
