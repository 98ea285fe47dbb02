// What a screen reader reads of the app over the accessibility bus, from a process of its own
// (pexaro_atspi_probe), as Orca does: a bus and registry of the walk's own, the app's bridge on
// them, and the probe asking for the states of the tiles the student chose.

#include <gio/gio.h>
#include <glib-unix.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "backend/devbackend_process.h"
#include "core/widgets/kit_dropdown.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/user/auth/screens/auth_page.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/widgets/onboarding_screen.h"
#include "pexaro_a11y_paths.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

constexpr const char* kBusConfig = "/usr/share/defaults/at-spi2/accessibility.conf";
constexpr const char* kRegistry = "/usr/libexec/at-spi2-registryd";

// An accessibility bus and its registry, ended with the walk.
class AccessibilityBus {
 public:
  AccessibilityBus() {
    GError* error = nullptr;
    bus_ = g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error, "dbus-daemon", "--nofork",
                            "--config-file", kBusConfig, "--print-address=1", nullptr);
    if (!bus_) {
      ADD_FAILURE() << "dbus-daemon: " << error->message;
      g_clear_error(&error);
      return;
    }
    GDataInputStream* out = g_data_input_stream_new(g_subprocess_get_stdout_pipe(bus_));
    gchar* line = g_data_input_stream_read_line(out, nullptr, nullptr, &error);
    g_clear_error(&error);
    if (line) address_ = line;
    g_free(line);
    g_object_unref(out);
    if (address_.empty()) return;
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
    g_subprocess_launcher_setenv(launcher, "AT_SPI_BUS_ADDRESS", address_.c_str(), TRUE);
    registry_ = g_subprocess_launcher_spawn(launcher, &error, kRegistry, nullptr);
    if (!registry_) ADD_FAILURE() << "registry: " << error->message;
    g_clear_error(&error);
    g_object_unref(launcher);
  }
  ~AccessibilityBus() {
    for (GSubprocess* p : {registry_, bus_}) {
      if (!p) continue;
      g_subprocess_force_exit(p);
      g_subprocess_wait(p, nullptr, nullptr);
      g_object_unref(p);
    }
  }
  const std::string& address() const { return address_; }
  bool ready() const { return !address_.empty() && registry_; }

 private:
  GSubprocess* bus_ = nullptr;
  GSubprocess* registry_ = nullptr;
  std::string address_;
};

// The probe's lines for `names`, read while the app's main loop runs (the app's bridge answers
// the probe's questions from it).
std::vector<std::string> readStates(AppRun& run, const std::string& bus,
                                    const std::vector<std::string>& names) {
  std::vector<std::string> args{ATSPI_PROBE};
  args.insert(args.end(), names.begin(), names.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  gchar** env = g_environ_setenv(g_get_environ(), "AT_SPI_BUS_ADDRESS", bus.c_str(), TRUE);
  GError* error = nullptr;
  int out = -1;
  const bool spawned = g_spawn_async_with_pipes(nullptr, argv.data(), env, G_SPAWN_DEFAULT, nullptr,
                                                nullptr, nullptr, nullptr, &out, nullptr, &error);
  g_strfreev(env);
  if (!spawned) {
    ADD_FAILURE() << "probe: " << error->message;
    g_clear_error(&error);
    return {};
  }
  g_unix_set_fd_nonblocking(out, TRUE, nullptr);
  std::string text;
  bool ended = false;
  EXPECT_TRUE(run.waitFor(
      [&] {
        char buffer[512];
        for (;;) {
          const ssize_t n = read(out, buffer, sizeof buffer);
          if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
          }
          if (n == 0) ended = true;  // the probe is gone
          break;
        }
        return ended || text.find("END\n") != std::string::npos;
      },
      std::chrono::seconds(60)));
  close(out);
  std::vector<std::string> lines;
  std::string line;
  for (char ch : text) {
    if (ch != '\n') {
      line += ch;
      continue;
    }
    if (line != "END") lines.push_back(line);
    line.clear();
  }
  return lines;
}

// A new student chooses her state: the tile she chose reads checked and selected to a screen
// reader, the others neither, and a new choice moves both states.
TEST(AccessibilityWalk, TheChosenStateTileReadsCheckedAndSelected) {
  if (!std::filesystem::exists(kBusConfig) || !std::filesystem::exists(kRegistry))
    FAIL() << "at-spi2-core is missing (" << kBusConfig << ", " << kRegistry
           << "): a screen reader's bus cannot start. Install it with 'bash tools/setup.sh'.";
  AccessibilityBus bus;
  ASSERT_TRUE(bus.ready());
  DevBackendProcess backend;
  AppHome home;
  const std::string stamp = uniqueStamp();
  AppRunOptions options;
  options.width = 1280;
  options.height = 860;
  const std::string address = bus.address();
  // The test session keeps GTK's bridge off; the app's run (forked before GTK starts, with this
  // environment) speaks on the walk's bus.
  struct BridgeOn {
    explicit BridgeOn(const std::string& bus) {
      g_setenv("NO_AT_BRIDGE", "0", TRUE);
      g_setenv("AT_SPI_BUS_ADDRESS", bus.c_str(), TRUE);
    }
    ~BridgeOn() {
      g_setenv("NO_AT_BRIDGE", "1", TRUE);
      g_unsetenv("AT_SPI_BUS_ADDRESS");
    }
  } bridgeOn(address);
  runApp(home, backend, "a11y", options, [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/auth"));
    ASSERT_TRUE(run.waitFor([&] { return mappedOf<AuthPage>(run) != nullptr; }));
    ASSERT_TRUE(run.tap("toggle-mode"));
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Junte-se à nossa comunidade"); }));
    AuthPage* auth = mappedOf<AuthPage>(run);
    ASSERT_TRUE(run.typeInto(auth->emailField().entry(), "leitor." + stamp + "@exemplo.com.br"));
    ASSERT_TRUE(run.typeInto(auth->passwordField().entry(), "segredo123"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitForLocation("/onboarding"));
    ASSERT_TRUE(run.waitFor([&] { return mappedOf<OnboardingScreen>(run) != nullptr; }));
    OnboardingScreen* screen = mappedOf<OnboardingScreen>(run);
    OnboardingController& c = screen->controller();
    ASSERT_TRUE(run.waitFor([&] { return !c.states().empty(); }));
    ASSERT_TRUE(run.waitFor([&] { return run.named("step-identity") != nullptr; }));
    auto* identity = dynamic_cast<IdentityStep*>(run.named("step-identity"));
    ASSERT_TRUE(identity);
    ASSERT_TRUE(run.typeInto(identity->nameEntry(), "Iara Souza"));
    ASSERT_TRUE(run.typeInto(identity->userEntry(), "iara_" + stamp.substr(stamp.size() - 6)));
    identity->monthBox().choose(4);
    identity->yearBox().choose(2008);
    ASSERT_TRUE(run.waitFor([&] { return c.canGoForward(); }));
    screen->forward();
    ASSERT_TRUE(run.waitFor([&] { return run.named("step-state") != nullptr; }));
    ASSERT_TRUE(run.showsSoon("Por qual estado você compete?"));

    ASSERT_TRUE(run.tap("Amazonas"));
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Competindo por Amazonas (AM)"); }));
    // The bridge registers with the registry on its own time: ask until the app is listed.
    std::vector<std::string> states;
    ASSERT_TRUE(run.waitFor(
        [&] {
          states = readStates(run, address, {"Amazonas", "Bahia"});
          return states.size() == 2 && states[0] != "Amazonas missing";
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(states[0], "Amazonas role=toggle button checked=1 selected=1");
    EXPECT_EQ(states[1], "Bahia role=toggle button checked=0 selected=0");

    ASSERT_TRUE(run.tap("Bahia"));
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Competindo por Bahia (BA)"); }));
    states = readStates(run, address, {"Amazonas", "Bahia"});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], "Amazonas role=toggle button checked=0 selected=0");
    EXPECT_EQ(states[1], "Bahia role=toggle button checked=1 selected=1");
    run.shot("state-chosen");
  });
}

}  // namespace
}  // namespace pexaro::test
