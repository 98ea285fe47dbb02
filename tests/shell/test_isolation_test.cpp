// What every test process keeps apart from a developer's running app: the app's built-in server
// addresses behind a guard, and a home and session bus of its own.

#include "support/default_servers_guard.h"

#include <gio/gio.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/app_servers.h"
#include "core/build_config.h"
#include "core/services/cloudflare_service.h"
#include "core/user/avatar_builder.h"
#include "core/user/guardian/guardian_status_service.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

bool onGuard(const std::string& address) {
  const std::string& guard = test::defaultServersGuardUrl();
  return address == guard || address.rfind(guard + "/", 0) == 0;
}

// The message the data API's default gives, or empty when it answered.
std::string calendarFailure() {
  try {
    test::runTask(CloudflareService::instance().getList("/calendar", {{"year", "2027"}}));
  } catch (const CloudflareException& e) {
    EXPECT_EQ(e.statusCode(), 503);
    return e.error();
  }
  return "";
}

TEST(DefaultServersGuard, EveryBuiltInAddressIsTheGuardsAndRefusesNamingTheCause) {
  const AppServers run = appServersFromEnvironment(std::getenv(kBackendUrlVariable));
  const AppServers built = AppServers::fromBuild();
  EXPECT_NE(run.backend.url, built.backend.url);
  for (const std::string& address :
       {run.backend.url, run.dataApiUrl, run.avatarUrl, run.aiUrl, run.guardianWebOrigin,
        run.downloadHost, avatar::serviceBase(), GuardianStatusService::webBase()})
    EXPECT_TRUE(onGuard(address)) << address;

  EXPECT_NE(calendarFailure().find("default server address"), std::string::npos);
  EXPECT_EQ(test::takeGuardedRequests(), std::vector<std::string>{"GET /data/calendar?year=2027"});
}

// Run only by the case below, in a process of its own.
TEST(DefaultServersGuard, DISABLED_ReachesTheDefaultDataApi) {
  calendarFailure();
}

TEST(DefaultServersGuard, ATestThatReachesADefaultFailsListingWhatItAsked) {
  g_autofree char* self = g_file_read_link("/proc/self/exe", nullptr);
  ASSERT_NE(self, nullptr);
  std::vector<std::string> args = {self,
                                   "--gtest_filter=DefaultServersGuard.DISABLED_"
                                   "ReachesTheDefaultDataApi",
                                   "--gtest_also_run_disabled_tests"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Its report must not take the place of this suite's.
  g_auto(GStrv) env = g_environ_unsetenv(g_get_environ(), "GTEST_OUTPUT");
  g_autofree char* out = nullptr;
  int status = 0;
  GError* error = nullptr;
  ASSERT_TRUE(g_spawn_sync(nullptr, argv.data(), env, G_SPAWN_DEFAULT, nullptr, nullptr, &out,
                           nullptr, &status, &error))
      << (error ? error->message : "");
  const std::string text = out ? out : "";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << text;
  EXPECT_NE(text.find("Reached the app's default server address"), std::string::npos) << text;
  EXPECT_NE(text.find("  GET /data/calendar?year=2027"), std::string::npos) << text;
  EXPECT_NE(text.find("[  FAILED  ] DefaultServersGuard.DISABLED_ReachesTheDefaultDataApi"),
            std::string::npos)
      << text;
}

bool under(const std::string& path, const std::string& root) {
  return path.rfind(root + "/", 0) == 0;
}

// GLib keeps the folders it read first: none may have been read before the home was made.
TEST(PrivateHome, TheFoldersTheAppKeepsItsFilesInAreTheProcesssOwn) {
  const std::string home = g_get_home_dir();
  EXPECT_EQ(std::filesystem::path(home).filename().string().rfind("pexaro-test-home-", 0), 0u)
      << home;
  EXPECT_TRUE(under(home, g_get_tmp_dir())) << home;
  for (const char* dir : {g_get_user_data_dir(), g_get_user_config_dir(), g_get_user_cache_dir(),
                          g_get_user_state_dir()})
    EXPECT_TRUE(under(dir, home)) << dir;
  EXPECT_STREQ(g_getenv("GSETTINGS_BACKEND"), "memory");
  // No session bus: nothing reaches the desktop's (a notification, a name the app holds).
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  EXPECT_EQ(bus, nullptr);
  if (bus) g_object_unref(bus);
  if (error) g_error_free(error);
}

}  // namespace
}  // namespace pexaro
