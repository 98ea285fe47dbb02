/*
 * Gives each test its own scratch stores and a dev backend process, with the client singleton
 * pointed at that process. SetUp ends in restartServer, which a test can call again with other
 * options to get a new server and a new client. TearDown drops the client before the stores and
 * the process it was using.
 */
#include "auth_backend_support.h"

#include <glib.h>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/preferences_session_storage.h"
#include "core/supabase/supabase_client.h"
#include "support/main_loop.h"

namespace pexaro::test {

void AuthBackendTest::SetUp() {
  dir_ = std::make_unique<TempDir>("pexaro-auth");
  CacheService::resetForTesting();
  HiveDB::instance().resetForTesting();
  BoxStore::instance().resetForTesting();
  BoxStore::instance().init(dir_->path() / "pexaro_db");
  HiveDB::instance().init();
  PreferencesStore::useFileForTesting(dir_->file("prefs.json"));
  restartServer({});
}

void AuthBackendTest::restartServer(std::vector<std::string> args) {
  // Resetting the client first means no instance is left pointing at the old server's address. The
  // preferences file is not cleared here.
  SupabaseClient::resetInstance();
  server_.reset();
  server_ = std::make_unique<DevBackendProcess>(std::move(args));
  runTask(SupabaseClient::initialize(SupabaseOptions{
      server_->url(), DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
      std::make_shared<PreferencesSessionStorage>(PreferencesStore::instance()), nullptr}));
}

void AuthBackendTest::TearDown() {
  if (!dir_) return;  // skipped before the set-up ran
  drainMainContext();
  SupabaseClient::resetInstance();
  CacheService::resetForTesting();
  HiveDB::instance().resetForTesting();
  BoxStore::instance().resetForTesting();
  server_.reset();
}

nlohmann::json AuthBackendTest::lastMail(const std::string& email) const {
  // A plus sign in a tagged address must be escaped, since a query string can read a bare one as a
  // space.
  gchar* esc = g_uri_escape_string(email.c_str(), nullptr, FALSE);
  auto box = nlohmann::json::parse(server_->get(std::string("/_dev/mailbox?email=") + esc));
  g_free(esc);
  return box.empty() ? nlohmann::json() : box.back();
}

std::string AuthBackendTest::freshEmail(const std::string& tag) const {
  return tag + "." + std::to_string(g_get_real_time()) + "@exemplo.com.br";
}

}  // namespace pexaro::test
