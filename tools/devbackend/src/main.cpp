// pexaro-devbackend: the local stand-in for the hosted backend.

#include <glib-unix.h>
#include <glib.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "server.h"

namespace {
void usage() {
  std::cout
      << "pexaro-devbackend [--port N] [--db PATH] [--key KEY] [--access-ttl SECONDS]\n"
         "                  [--test-hooks] [--clock-start EPOCH_MS] [--quiet] [--confirm-email]\n"
         "                  [--max-connections N]\n"
         "Serves auth, tables, procedures, realtime, data and downloads on 127.0.0.1.\n"
         "--port 0 picks a free port; the first line on stdout names the one in use.\n"
         "--clock-start (with --test-hooks) starts the server clock, seeds included, at\n"
         "that instant, so a test reads the same day and hour whenever it runs.\n";
}
}  // namespace

int main(int argc, char** argv) {
  devbackend::Options options;
  if (const char* key = g_getenv("PEXARO_DEV_KEY")) options.publishableKey = key;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--port")
      options.port = std::atoi(next().c_str());
    else if (a == "--db")
      options.dbPath = next();
    else if (a == "--key")
      options.publishableKey = next();
    else if (a == "--access-ttl")
      options.accessTokenTtlSeconds = std::atoi(next().c_str());
    else if (a == "--test-hooks")
      options.testHooks = true;
    else if (a == "--clock-start") {
      const std::string v = next();
      long long ms = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), ms);
      if (ec != std::errc() || end != v.data() + v.size() || ms <= 0) {
        usage();
        return 2;
      }
      options.clockStartMs = ms;
    } else if (a == "--quiet")
      options.quiet = true;
    else if (a == "--confirm-email")
      options.confirmEmail = true;
    else if (a == "--max-connections")
      options.maxConnections = std::atoi(next().c_str());
    else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      usage();
      return 2;
    }
  }
  if (options.port < 0 || options.port > 65535 || options.accessTokenTtlSeconds <= 0 ||
      options.maxConnections < 0 || (options.clockStartMs && !options.testHooks)) {
    usage();
    return 2;
  }
  try {
    // A broken seed (the question bank's files, say) stops the start with its reason.
    devbackend::Registry registry;
    devbackend::registerFeatures(registry);
    if (options.testHooks) {
      devbackend::registerTestFixtures(registry);
      devbackend::registerSimulationTestSwitches(registry);
      devbackend::registerAiTutorTestSwitches(registry);
    }
    devbackend::Server server(options, std::move(registry));
    int port = server.start();
    std::printf("pexaro-devbackend listening on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    auto quit = [](gpointer l) -> gboolean {
      g_main_loop_quit(static_cast<GMainLoop*>(l));
      return G_SOURCE_REMOVE;
    };
    g_unix_signal_add(SIGINT, quit, loop);
    g_unix_signal_add(SIGTERM, quit, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
  } catch (const std::exception& e) {
    std::cerr << "pexaro-devbackend: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
