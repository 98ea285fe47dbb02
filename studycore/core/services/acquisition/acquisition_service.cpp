/*
 * Settles whether a signed-in user still has to be asked where they heard of the app, carries a
 * sign-up campaign code to the backend, and keeps tour flags and the idle inhibitor. The question
 * is answered from the cheapest source first: memory, then a preference, then the backend table. A
 * campaign code waits in the preferences between capture and flush, which may happen in different
 * runs. Exceptions from the backend calls are logged and become a plain false or a code kept for
 * later.
 */
#include "core/services/acquisition/acquisition_service.h"

#include <gtk/gtk.h>

#include <exception>

#include <nlohmann/json.hpp>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"

namespace pexaro {

namespace {

std::optional<std::string> acquisitionUserId(SupabaseClient* client) {
  if (!client) return std::nullopt;
  auto user = client->auth().currentUser();
  if (!user) return std::nullopt;
  return user->id;
}

std::string acquisitionKey(const std::string& userId) {
  return "acquisition_decided_" + userId;
}

// Thirty days is 2,592,000,000 ms, more than a 32-bit int holds, so the LL suffix keeps the
// product in 64 bits.
constexpr int64_t kUtmMaxAgeMs = 30LL * 24 * 3600 * 1000;

}  // namespace

const std::array<AcquisitionSourceInfo, 7>& acquisitionSources() {
  static const std::array<AcquisitionSourceInfo, 7> kSources{{
      {AcquisitionSource::google, "google", "Google", 0xE0E8},                  // globe
      {AcquisitionSource::youtube, "youtube", "YouTube", 0xE080},               // circle-play
      {AcquisitionSource::tiktok, "tiktok", "TikTok", 0xE122},                  // music
      {AcquisitionSource::whatsapp, "whatsapp", "Grupos de WhatsApp", 0xE116},  // message-circle
      {AcquisitionSource::friend_, "friend", "Amigo ou indicação", 0xE1A4},     // users
      {AcquisitionSource::school, "school", "Escola", 0xE234},                  // graduation-cap
      {AcquisitionSource::other, "other", "Outro", 0xE0B6},                     // ellipsis
  }};
  return kSources;
}

const AcquisitionSourceInfo& acquisitionSourceInfo(AcquisitionSource source) {
  // The enum value is the index, so the table rows must stay in enumerator order: whatsapp is 3
  // and finds the fourth row. A new enumerator needs its own row at the same position and a larger
  // array.
  return acquisitionSources()[static_cast<size_t>(source)];
}

AcquisitionService& AcquisitionService::instance() {
  static AcquisitionService service;
  return service;
}

SupabaseClient* AcquisitionService::client() {
  // A client given to the constructor wins. Otherwise the global one is looked up on each call, so
  // a service created before that client exists finds it later.
  if (client_) return client_;
  return SupabaseClient::hasInstance() ? &SupabaseClient::instance() : nullptr;
}

void AcquisitionService::markDecided(const std::string& userId) {
  // Memory is set before the preference is written, so a failed write still stops the question for
  // this user while the process runs.
  decidedUser_ = userId;
  if (!PreferencesStore::instance().setBool(acquisitionKey(userId), true))
    debugLog("AcquisitionService._markDecided: a preferência não foi gravada");
}

Task<bool> AcquisitionService::needsPrompt() {
  SupabaseClient* backend = client();
  auto id = acquisitionUserId(backend);
  if (!id) co_return false;
  // The remembered id is compared, not a flag, so switching to another account goes on to the
  // checks below.
  if (decidedUser_ == id) co_return false;
  if (PreferencesStore::instance().getBool(acquisitionKey(*id)).value_or(false)) {
    decidedUser_ = id;
    co_return false;
  }
  try {
    auto reply = co_await backend->from("user_acquisition")
                     .select("user_id")
                     .eq("user_id", *id)
                     .limit(1)
                     .execute();
    // No row means the user has neither answered nor skipped. A row, perhaps written from another
    // device, is cached locally so later calls need no query.
    if (!reply.data.is_array() || reply.data.empty()) co_return true;
    markDecided(*id);
    co_return false;
  } catch (const std::exception& e) {
    debugLog(std::string("AcquisitionService.needsPrompt: ") + e.what());
    // A failed query hides the question but marks nothing, so a later call asks the backend again.
    co_return false;
  }
}

Task<bool> AcquisitionService::submit(std::optional<AcquisitionSource> source) {
  SupabaseClient* backend = client();
  auto id = acquisitionUserId(backend);
  if (!id) co_return false;
  try {
    // A skip is sent as an explicit JSON null; the p_source key is present either way.
    nlohmann::json params = {{"p_source", source
                                              ? nlohmann::json(acquisitionSourceInfo(*source).wire)
                                              : nlohmann::json()}};
    co_await backend->rpc("submit_acquisition_source", std::move(params));
  } catch (const std::exception& e) {
    debugLog(std::string("AcquisitionService.submit: ") + e.what());
    co_return false;
  }
  // Runs only when the call did not throw. The id was read before the wait, so the decision is
  // stored for the user who started the call even if the session has changed since.
  markDecided(*id);
  co_return true;
}

bool UtmService::isValid(std::string_view code) {
  if (code.empty() || code.size() > kMaxLength) return false;
  // Starts with a lowercase letter; later parts are joined by underscores, hyphens, or underscores
  // followed by hyphens. So "promo_-a1" passes, while "promo-_a1", "promo_" and "1promo" do not.
  return g_regex_match_simple("^[a-z][a-z0-9]*(?:(?:_+-*|-+)[a-z0-9]+)*$",
                              std::string(code).c_str(), G_REGEX_DEFAULT,
                              G_REGEX_MATCH_DEFAULT) != FALSE;
}

void UtmService::capture(const std::string& code) {
  if (!isValid(code)) return;
  // One key holds one code: a newer capture replaces the older one and restarts its 30 days.
  nlohmann::ordered_json j = {{"v", code}, {"t", Clock::instance().nowMs()}};
  PreferencesStore::instance().setString(kSignupUtmKey, j.dump());
}

Task<void> UtmService::flush(SupabaseClient* client) {
  auto& prefs = PreferencesStore::instance();
  std::optional<std::string> code;
  if (auto text = prefs.getString(kSignupUtmKey)) {
    // With exceptions turned off, broken text parses to a discarded value, which is not an object
    // and so ends in the removal below.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_object() && j.contains("v") && j["v"].is_string() && j.contains("t") &&
        j["t"].is_number_integer()) {
      const auto v = j["v"].get<std::string>();
      const auto t = j["t"].get<int64_t>();
      // A capture time in the future is accepted.
      if (isValid(v) && Clock::instance().nowMs() - t <= kUtmMaxAgeMs) code = v;
    }
  }
  if (!code) {
    prefs.remove(kSignupUtmKey);
    co_return;
  }
  SupabaseClient* backend =
      client ? client : (SupabaseClient::hasInstance() ? &SupabaseClient::instance() : nullptr);
  if (!backend || !backend->auth().currentSession()) co_return;
  try {
    nlohmann::json params = {{"p_utm", *code}};
    co_await backend->rpc("record_signup_utm", std::move(params));
    // Removed only after the call has succeeded, so a code whose call failed is sent again by the
    // next flush.
    prefs.remove(kSignupUtmKey);
  } catch (const std::exception& e) {
    debugLog(std::string("UtmService.flush: ") + e.what());
  }
}

bool AppTourService::shouldShowFeatureTour(const std::string& key) {
  return !PreferencesStore::instance().getBool(key).value_or(false);
}

// The key is taken by value so that the coroutine owns its copy instead of referring to the
// caller's string.
Task<void> AppTourService::markFeatureTourSeen(std::string key) {
  PreferencesStore::instance().setBool(key, true);
  co_return;
}

namespace {

// The one inhibitor cookie shared by the three methods below; 0 means that none is held.
guint& wakelockCookie() {
  static guint cookie = 0;
  return cookie;
}

}  // namespace

Task<void> WakelockHandler::enable() {
  // Calls are not counted: a second enable does nothing, and one disable ends the inhibition
  // however many enables came before.
  if (wakelockCookie() != 0) co_return;
  GApplication* app = g_application_get_default();
  if (!app || !GTK_IS_APPLICATION(app)) co_return;
  GtkWindow* window = gtk_application_get_active_window(GTK_APPLICATION(app));
  // GTK accepts a null window here and returns 0 when it could not inhibit, which leaves the state
  // off so that a later enable tries again.
  wakelockCookie() = gtk_application_inhibit(
      GTK_APPLICATION(app), window, GTK_APPLICATION_INHIBIT_IDLE, "Sessão de foco em andamento");
  co_return;
}

Task<void> WakelockHandler::disable() {
  // Taking the cookie and zeroing it in one step makes a repeated disable harmless.
  guint cookie = std::exchange(wakelockCookie(), 0u);
  GApplication* app = g_application_get_default();
  if (cookie != 0 && app && GTK_IS_APPLICATION(app))
    gtk_application_uninhibit(GTK_APPLICATION(app), cookie);
  co_return;
}

bool WakelockHandler::enabled() {
  return wakelockCookie() != 0;
}

}  // namespace pexaro
