/*
 * Checks the desktop updater in two layers: first its rules as plain functions over tables, then
 * whole update checks and installs driven on the main loop. The second layer runs on a fixture
 * whose fake HTTP host, clock, date, variables and programs are fields that a test changes between
 * calls. A check reads the manifest and the stored prompt state and may yield an offer; an install
 * downloads the script, compares it with the offer's digest and size, and pipes it to a shell. The
 * fake programs write down what they receive, so a test can tell what ran, with which arguments
 * and input, or that nothing ran.
 */
#include <gtest/gtest.h>

#include <glib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backend/fake_http_client.h"
#include "core/crypto/digest.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/update/desktop_update_io.h"
#include "support/fake_clock.h"
#include "support/loopback_http_server.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
namespace du = desktop_update;
using test::FakeHttpClient;
using test::runTask;

// Short versions are padded with zeros to three parts, longer ones keep their extra parts, a part
// that is not a number counts as 0, and text from the plus sign on is dropped: "5.2.3+90" gives 5,
// 2, 3 and "+7" gives three zeros.
TEST(DesktopUpdateRules, VersionParts) {
  struct Row {
    const char* text;
    std::vector<int64_t> parts;
  } rows[] = {{"5.1", {5, 1, 0}},    {"5.2.3+90", {5, 2, 3}},   {"", {0, 0, 0}},
              {"6.x.1", {6, 0, 1}},  {"1.2.3.4", {1, 2, 3, 4}}, {"+7", {0, 0, 0}},
              {"-1.2.3", {-1, 2, 3}}};
  for (const auto& r : rows) EXPECT_EQ(du::versionParts(r.text), r.parts) << r.text;
}

// An offer holds whether the update is mandatory and how many prompts a day it may use. Both the
// code and the version must qualify: code 83 yields nothing even with 9.0.0, and code 90 yields
// nothing with 5.0.1, while 5.0.2 is offered. A build number after the plus sign does not help, as
// 5.0.0+91 shows.
TEST(DesktopUpdateRules, WhichVersionsAreAnnounced) {
  struct Row {
    int code;
    const char* version;
    std::optional<UpdateOffer> offer;
  } rows[] = {{83, "9.0.0", std::nullopt},          {90, "6.0.0", UpdateOffer{true, 0}},
              {90, "5.1.0", UpdateOffer{false, 1}}, {90, "5.2.9", UpdateOffer{false, 1}},
              {90, "5.3.0", UpdateOffer{false, 3}}, {90, "5.0.2", UpdateOffer{false, 1}},
              {90, "5.0.1", std::nullopt},          {90, "4.9.9", std::nullopt},
              {90, "5.0.0+91", std::nullopt}};
  for (const auto& r : rows)
    EXPECT_EQ(du::offerFor(json{{"versionCode", r.code}, {"version", r.version}}), r.offer)
        << r.code << " " << r.version;
  EXPECT_EQ(du::offerFor(json{{"version", "6.0.0"}}), std::nullopt);  // no code: 0
}

// Two kinds of "nothing" are kept apart: a JSON null means the manifest was read and has no Linux
// entry, an empty optional means it could not be used. A null counts as the day's answer, as
// ManifestWithoutLinuxIsNotFetchedAgainThatDay shows.
TEST(DesktopUpdateRules, ManifestReading) {
  EXPECT_EQ(
      du::linuxEntryFromManifest(R"({"platforms":{"linux":{"version":"5.1.0"}}})")->at("version"),
      "5.1.0");
  EXPECT_TRUE(du::linuxEntryFromManifest(R"({"platforms":{"windows":{}}})")->is_null());
  EXPECT_TRUE(du::linuxEntryFromManifest(R"({})")->is_null());
  EXPECT_FALSE(du::linuxEntryFromManifest("[1,2]"));
  EXPECT_FALSE(du::linuxEntryFromManifest("{"));
  // The brackets balance, so this is well-formed JSON nested 200 deep; it must come back empty
  // rather than fail the caller.
  EXPECT_FALSE(du::linuxEntryFromManifest(std::string(200, '[') + std::string(200, ']')));
}

// Plain HTTP passes for a loopback host alone, and the host must match as a whole:
// 127.0.0.1.evil.com merely starts like one. A user part before the host is refused even when the
// host is loopback, and so is any scheme other than these two, as the ftp and file rows show.
TEST(DesktopUpdateRules, OnlyHttpsOrLoopbackDownloads) {
  struct Row {
    const char* url;
    bool ok;
  } rows[] = {{"https://downloads.pexaro.com.br/install.sh", true},
              {"http://127.0.0.1:54321/downloads/install.sh", true},
              {"http://localhost/install.sh", true},
              {"http://[::1]:8080/install.sh", true},
              {"http://downloads.pexaro.com.br/install.sh", false},
              {"http://127.0.0.1.evil.com/install.sh", false},
              {"http://user@127.0.0.1/install.sh", false},
              {"ftp://127.0.0.1/install.sh", false},
              {"file:///tmp/install.sh", false}};
  for (const auto& r : rows) EXPECT_EQ(du::isAllowedDownloadUrl(r.url), r.ok) << r.url;
}

// APPIMAGE wins over a path that would otherwise count as portable. XDG_DATA_HOME replaces the
// default under HOME instead of adding to it, so with /data set the HOME path is a system install.
// The directory must match up to a separator: pexaro-old is not pexaro.
TEST(DesktopUpdateRules, InstallMethodFromTheEnvironment) {
  struct Row {
    std::map<std::string, std::string> env;
    std::string exe;
    DesktopUpdateMethod method;
  } rows[] = {
      {{{"APPIMAGE", "/tmp/Pexaro.AppImage"}, {"HOME", "/home/a"}},
       "/home/a/.local/share/pexaro/bin/pexaro",
       DesktopUpdateMethod::linuxAppImageFile},
      {{{"HOME", "/home/a"}},
       "/home/a/.local/share/pexaro/bin/pexaro",
       DesktopUpdateMethod::linuxPortable},
      {{{"HOME", "/home/a"}, {"XDG_DATA_HOME", "/data"}},
       "/home/a/.local/share/pexaro/pexaro",
       DesktopUpdateMethod::linuxSystem},
      {{{"XDG_DATA_HOME", "/data"}}, "/data/pexaro/pexaro", DesktopUpdateMethod::linuxPortable},
      {{{"HOME", "/home/a"}},
       "/home/a/.local/share/pexaro-old/pexaro",
       DesktopUpdateMethod::linuxSystem},
      {{{"HOME", "/home/a"}}, "/usr/lib/pexaro/pexaro", DesktopUpdateMethod::linuxSystem},
  };
  for (const auto& r : rows) {
    DesktopUpdateEnv env;
    auto vars = r.env;
    env.getenv = [vars](const char* n) -> std::optional<std::string> {
      auto it = vars.find(n);
      if (it == vars.end()) return std::nullopt;
      return it->second;
    };
    std::string exe = r.exe;
    env.executablePath = [exe] { return exe; };
    EXPECT_EQ(du::detectMethod(env), r.method) << r.exe;
  }
}

// A download host stand-in, fake `bash`/`pkexec` first on PATH and temporary preferences.
class DesktopUpdateTest : public ::testing::Test {
 protected:
  test::TempDir dir_{"pexaro-update"};
  test::FakeClock clock_;
  std::shared_ptr<FakeHttpClient> http_ = std::make_shared<FakeHttpClient>();
  // The manifest's Linux entry; null makes the handler serve a manifest without one.
  json entry_ = {{"versionCode", 90}, {"version", "5.3.0"}};
  bool online_ = true;
  std::string script_ = "#!/usr/bin/env bash\necho instalando\n";
  // The date is separate from clock_, so advancing the clock by hours does not start a new day.
  std::string today_ = "2025-01-01";
  std::string oldPath_;
  // What the updater sees through env().getenv; SetUp also puts its PATH into the process
  // environment.
  std::map<std::string, std::string> vars_;

  void SetUp() override {
    PreferencesStore::useFileForTesting(dir_.file("prefs.json"));
    // The handlers read the fixture's fields when a request arrives, so a test can change entry_,
    // online_ or script_ after SetUp and the next request sees it.
    http_->on("GET", "/downloads/manifest.json", [this](const HttpRequest&) {
      if (!online_) throw HttpError(HttpError::Kind::connection, "offline");
      json doc = {{"platforms", entry_.is_null() ? json::object() : json{{"linux", entry_}}}};
      return FakeHttpClient::json(200, doc.dump());
    });
    http_->on("GET", "/downloads/install.sh", [this](const HttpRequest&) {
      HttpResponse r;
      r.status = 200;
      r.body = script_;
      return r;
    });
    // getenv gives null for an unset variable, and a std::string cannot be built from null.
    const char* p = std::getenv("PATH");
    oldPath_ = p ? p : "";
    std::filesystem::create_directories(dir_.file("bin"));
    vars_["PATH"] = dir_.file("bin").string() + ":" + oldPath_;
    vars_["HOME"] = "/home/ninguem";
    setenv("PATH", vars_["PATH"].c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    test::drainMainContext();
  }
  // A program that records its arguments, one a line, and its standard input, and exits with
  // `code`.
  void fakeProgram(const std::string& name, int code = 0) {
    std::string path = dir_.file("bin/" + name).string();
    // The redirection creates the .args file even when there are no arguments, so its existence
    // means the program ran. Reading all of standard input lets the writer finish before the exit.
    // The temporary stream closes at the end of this statement, before anything can execute the
    // file.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > "
                        << dir_.file(name + ".args").string() << "\ncat > "
                        << dir_.file(name + ".stdin").string() << "\nexit " << code << "\n";
    chmod(path.c_str(), 0755);
  }
  // A program that never ran gives an empty string here; argsOf tells the two cases apart.
  std::string stdinOf(const std::string& name) {
    std::ifstream in(dir_.file(name + ".stdin"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::optional<std::vector<std::string>> argsOf(const std::string& name) {
    std::ifstream in(dir_.file(name + ".args"));
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // The lambdas hold pointers to vars_ and today_, so an environment follows later changes to them
  // and must not outlive the fixture. The executable path makes the method linuxSystem, and the
  // bash and pkexec paths name files that exist once fakeProgram has written them.
  DesktopUpdateEnv env() {
    DesktopUpdateEnv e;
    e.http = http_;
    e.host = "http://127.0.0.1:54321/downloads";
    auto* vars = &vars_;
    e.getenv = [vars](const char* n) -> std::optional<std::string> {
      auto it = vars->find(n);
      if (it == vars->end()) return std::nullopt;
      return it->second;
    };
    e.executablePath = [] { return std::string("/usr/lib/pexaro/pexaro"); };
    auto* today = &today_;
    e.today = [today] { return *today; };
    e.bash = dir_.file("bin/bash").string();
    e.pkexec = dir_.file("bin/pkexec").string();
    return e;
  }
  bool check() { return runTask(checkForDesktopUpdate(env())).has_value(); }
  // The fake client records a request even when its handler throws, so failed fetches count too.
  size_t manifestFetches() const {
    size_t n = 0;
    for (const auto& r : http_->requests)
      n += FakeHttpClient::pathOf(r.url) == "/downloads/manifest.json";
    return n;
  }
  // Digest and size come from script_ at the time of the call, so a test that wants another script
  // must set it first.
  DesktopUpdateInfo infoFor(DesktopUpdateMethod method) {
    DesktopUpdateInfo info;
    info.version = "5.3.0";
    info.sha256 = sha256Hex(script_);
    info.size = static_cast<int64_t>(script_.size());
    info.method = method;
    info.canAutoUpdate = true;
    return info;
  }
};

TEST_F(DesktopUpdateTest, PromptBudgetPerDayThreeHoursApart) {
  EXPECT_TRUE(check());
  EXPECT_FALSE(check());  // three hours must pass
  clock_.advance(3h);
  EXPECT_TRUE(check());
  clock_.advance(3h);
  EXPECT_TRUE(check());
  clock_.advance(3h);
  EXPECT_FALSE(check());             // three a day at most
  // Five checks so far, refused ones included, have shared one fetch.
  EXPECT_EQ(manifestFetches(), 1u);  // the manifest is fetched once a day
  today_ = "2025-01-02";
  EXPECT_TRUE(check());
  EXPECT_EQ(manifestFetches(), 2u);
}

TEST_F(DesktopUpdateTest, MandatoryUpdatesSpendNoPrompt) {
  entry_ = {{"versionCode", 100}, {"version", "6.0.0"}, {"sha256", "ab"}};
  // The clock stands still through the loop, so neither the three-hour gap nor the daily count may
  // hold back a mandatory offer.
  for (int i = 0; i < 4; ++i) {
    auto info = runTask(checkForDesktopUpdate(env()));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->mandatory);
  }
  auto info = runTask(checkForDesktopUpdate(env()));
  EXPECT_EQ(info->method, DesktopUpdateMethod::linuxSystem);
  EXPECT_FALSE(info->canAutoUpdate);  // no pkexec on the path
  EXPECT_EQ(info->command, "curl -fsSL http://127.0.0.1:54321/downloads/install.sh | bash");
  // Adding the program is the sole change, so its presence has to be looked up again at each
  // check.
  fakeProgram("pkexec");
  EXPECT_TRUE(runTask(checkForDesktopUpdate(env()))->canAutoUpdate);
}

TEST_F(DesktopUpdateTest, ManifestWithoutLinuxIsNotFetchedAgainThatDay) {
  entry_ = nullptr;
  EXPECT_FALSE(check());
  EXPECT_FALSE(check());
  EXPECT_EQ(manifestFetches(), 1u);
}

TEST_F(DesktopUpdateTest, OfflineUsesYesterdaysEntry) {
  EXPECT_TRUE(check());
  today_ = "2025-01-02";
  online_ = false;
  // The clock has not moved since the first prompt, so a new date also lifts the three-hour gap.
  EXPECT_TRUE(check());
  EXPECT_EQ(manifestFetches(), 2u);
  clock_.advance(3h);
  online_ = true;  // nothing stored while offline: the next check asks again
  check();
  EXPECT_EQ(manifestFetches(), 3u);
}

// The shell reads the checked bytes on its standard input: no file holds the script, so nothing
// can be swapped in between the check and the run.
TEST_F(DesktopUpdateTest, PortableInstallFeedsTheVerifiedScriptToTheShell) {
  fakeProgram("bash");
  EXPECT_TRUE(
      runTask(runDesktopUpdate(infoFor(DesktopUpdateMethod::linuxPortable), nullptr, env())));
  // With -s bash takes its script from standard input, and -- ends its own options, so --appimage
  // reaches the script.
  EXPECT_EQ(argsOf("bash"), (std::vector<std::string>{"-s", "--", "--appimage"}));
  EXPECT_EQ(stdinOf("bash"), script_);
  EXPECT_EQ(DesktopUpdateEnv::system().bash, "/bin/bash");
}

TEST_F(DesktopUpdateTest, SystemInstallGoesThroughPkexecAndReportsTheExitCode) {
  auto info = infoFor(DesktopUpdateMethod::linuxSystem);
  EXPECT_FALSE(runTask(runDesktopUpdate(info, nullptr, env())));  // no pkexec: nothing runs
  // The missing pkexec is noticed before anything is downloaded.
  EXPECT_EQ(http_->requests.size(), 0u);
  fakeProgram("pkexec", 1);
  EXPECT_FALSE(runTask(runDesktopUpdate(info, nullptr, env())));
  fakeProgram("pkexec", 0);
  int progressCalls = 0;
  // The callback counts just the calls that carry no fraction, and one such call is expected.
  EXPECT_TRUE(runTask(runDesktopUpdate(
      info, [&](std::optional<double> p) { progressCalls += !p.has_value(); }, env())));
  EXPECT_EQ(progressCalls, 1);
  EXPECT_EQ(argsOf("pkexec"), (std::vector<std::string>{env().bash, "-s"}));
  EXPECT_EQ(stdinOf("pkexec"), script_);
  EXPECT_EQ(DesktopUpdateEnv::system().pkexec, "/usr/bin/pkexec");
}

// pkexec refused (or bash left early) before reading a script larger than the pipe holds: the
// install fails, and the app goes on.
TEST_F(DesktopUpdateTest, AShellThatLeavesBeforeReadingIsAFailure) {
  // Half a megabyte is more than a default Linux pipe buffers (64 KiB), so the write is still
  // under way when the reader exits. fakeProgram will not do here, because its script reads all
  // its input.
  script_ = "#!/bin/bash\n" + std::string(512 * 1024, '#') + "\n";
  std::string path = dir_.file("bin/pkexec").string();
  std::ofstream(path) << "#!/bin/sh\nexit 126\n";
  chmod(path.c_str(), 0755);
  EXPECT_FALSE(
      runTask(runDesktopUpdate(infoFor(DesktopUpdateMethod::linuxSystem), nullptr, env())));
}

TEST_F(DesktopUpdateTest, AMismatchNeverRunsAnything) {
  fakeProgram("bash");
  auto wrongDigest = infoFor(DesktopUpdateMethod::linuxPortable);
  wrongDigest.sha256 = sha256Hex("outro conteúdo");
  auto noDigest = infoFor(DesktopUpdateMethod::linuxPortable);
  noDigest.sha256.clear();
  auto wrongSize = infoFor(DesktopUpdateMethod::linuxPortable);
  wrongSize.size += 1;
  // Digest and size are right in this one; the method alone makes it fail.
  auto appImage = infoFor(DesktopUpdateMethod::linuxAppImageFile);
  for (const auto& info : {wrongDigest, noDigest, wrongSize, appImage})
    EXPECT_FALSE(runTask(runDesktopUpdate(info, nullptr, env())));
  EXPECT_FALSE(argsOf("bash"));
  DesktopUpdateEnv plain = env();
  plain.host = "http://downloads.pexaro.com.br";  // not HTTPS: refused before any request
  // The attempts above may have left requests behind, and the check below needs an empty list.
  http_->requests.clear();
  EXPECT_FALSE(
      runTask(runDesktopUpdate(infoFor(DesktopUpdateMethod::linuxPortable), nullptr, plain)));
  EXPECT_TRUE(http_->requests.empty());
  EXPECT_FALSE(argsOf("bash"));
}

// A download host on loopback that sends both files on to a plain-HTTP host elsewhere (here
// 127.0.0.2, which the address rule refuses): an on-path attacker would serve the script and its
// digest from there.
TEST_F(DesktopUpdateTest, RedirectsAwayFromTheHostAreNeverFollowed) {
  test::LoopbackHttpServer elsewhere("127.0.0.2");
  elsewhere.route("/downloads/manifest.json", [this](const std::string&, const std::string&) {
    // A mandatory version with the matching digest: had the redirect been followed, the check
    // would have made an offer and the test would fail.
    json doc = {{"platforms",
                 {{"linux",
                   {{"versionCode", 100}, {"version", "6.0.0"}, {"sha256", sha256Hex(script_)}}}}}};
    return test::LoopbackHttpServer::Reply{200, "application/json", doc.dump(), {}};
  });
  elsewhere.route("/downloads/install.sh", [this](const std::string&, const std::string&) {
    return test::LoopbackHttpServer::Reply{200, "text/plain", script_, {}};
  });
  test::LoopbackHttpServer host;
  for (const char* path : {"/downloads/manifest.json", "/downloads/install.sh"}) {
    // Captured by value below, since this string is gone by the time a request arrives.
    std::string target = elsewhere.base() + path;
    host.route(path, [target](const std::string&, const std::string&) {
      return test::LoopbackHttpServer::Reply{302, "text/plain", "", {{"Location", target}}};
    });
  }
  DesktopUpdateEnv e = env();
  // The real client is needed, because following a redirect or not is decided there.
  e.http = std::make_shared<SoupHttpClient>();
  e.host = host.base() + "/downloads";
  fakeProgram("bash");

  EXPECT_FALSE(runTask(checkForDesktopUpdate(e)));
  // infoFor matches script_ and the fake bash exits with 0, so the unfollowed redirect is what
  // makes this fail.
  EXPECT_FALSE(runTask(runDesktopUpdate(infoFor(DesktopUpdateMethod::linuxPortable), nullptr, e)));
  EXPECT_EQ(host.hits("/downloads/manifest.json"), 1);
  EXPECT_EQ(host.hits("/downloads/install.sh"), 1);
  EXPECT_EQ(elsewhere.hits("/downloads/manifest.json"), 0);
  EXPECT_EQ(elsewhere.hits("/downloads/install.sh"), 0);
  EXPECT_FALSE(argsOf("bash"));
}

}  // namespace
}  // namespace pexaro
