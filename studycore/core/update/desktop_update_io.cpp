/*
 * Finds out whether a newer desktop release is on offer and, on request, runs its install script.
 * A check goes from the manifest entry, cached per day in the preferences, through the offer and
 * the daily prompt limit to a DesktopUpdateInfo. An update takes that info, picks a command line
 * for the install method, downloads the script, compares it with the digest and pipes it to bash.
 * Outside access goes largely through DesktopUpdateEnv, while the preferences and the clock are
 * shared instances. Exceptions end as "no update" or false, with a log line.
 */
#include "core/update/desktop_update_io.h"

#include <gio/gio.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/build_config.h"
#include "core/crypto/digest.h"
#include "core/json/json_reader.h"
#include "core/log/log.h"
#include "core/net/gio_awaiter.h"
#include "core/net/http_client.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/time/clock.h"
#include "core/utils/date_time.h"

namespace pexaro {

namespace {

constexpr const char* kManifestKey = "desktop_update_manifest";
constexpr const char* kPromptsKey = "desktop_update_prompts";

// A missing key and unreadable text both give JSON null, so callers need only test is_object().
nlohmann::json storedJson(const char* key) {
  auto text = PreferencesStore::instance().getString(key);
  if (!text) return nullptr;
  nlohmann::json v = parseJsonOrDiscarded(*text);
  return v.is_discarded() ? nlohmann::json(nullptr) : v;
}

// Strips every trailing slash, so appending "/install.sh" to a host ending in "//" still gives a
// single separator.
std::string trimSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

// The entry fetched today, else a fresh one, else whatever was stored before.
Task<std::optional<nlohmann::json>> loadEntry(DesktopUpdateEnv env) {
  nlohmann::json stored = storedJson(kManifestKey);
  std::string today = env.today();
  // A missing "day" reads as null, which never equals today's text, so such a record leads to a
  // new fetch.
  if (stored.is_object() && stored.value("day", nlohmann::json()) == today &&
      stored.contains("entry"))
    co_return stored["entry"];
  // Ignores the stored day, so an old entry still serves when the network or the manifest fails.
  auto fallback = [&]() -> std::optional<nlohmann::json> {
    if (stored.is_object() && stored.contains("entry")) return stored["entry"];
    return std::nullopt;
  };
  std::string url = trimSlash(env.host) + "/manifest.json";
  if (!desktop_update::isAllowedDownloadUrl(url)) co_return fallback();
  try {
    HttpRequest request;
    request.url = url;
    request.timeout = std::chrono::milliseconds(8000);
    request.maxBodyBytes = desktop_update::kMaxManifestBytes;
    // A redirect would lead past the address check above (to plain HTTP, say).
    request.followRedirects = false;
    HttpResponse res = co_await env.http->send(std::move(request));
    if (res.status != 200) co_return fallback();
    auto entry = desktop_update::linuxEntryFromManifest(res.body);
    if (!entry) co_return fallback();
    // Written only after the manifest has yielded an entry. A failed fetch keeps the previous
    // record and its old day, so the next check tries again.
    nlohmann::json record = {{"day", today}, {"entry", *entry}};
    PreferencesStore::instance().setString(kManifestKey, record.dump());
    co_return *entry;
  } catch (const std::exception& e) {
    debugLog("⚠️ DesktopUpdate.loadEntry: {}", e.what());
    co_return fallback();
  }
}

// Runs argv (absolute program path, no shell) with `input` on its standard input and waits for
// it; true on exit code 0.
Task<bool> runProcess(std::vector<std::string> args, std::string input) {
  // These pointers borrow from args, which the coroutine frame holds until the process has been
  // started and waited for. GLib needs the closing null.
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  GError* error = nullptr;
  GSubprocess* proc = g_subprocess_newv(argv.data(), G_SUBPROCESS_FLAGS_STDIN_PIPE, &error);
  if (!proc) {
    debugLog("⚠️ DesktopUpdate: não deu para iniciar {}: {}", args[0], error->message);
    g_error_free(error);
    co_return false;
  }
  // A shell that leaves before reading all of it (pkexec refused) must not end the app with
  // SIGPIPE: the write fails instead (GLib's sockets ignore the signal process-wide too).
  std::signal(SIGPIPE, SIG_IGN);
  GBytes* bytes = g_bytes_new(input.data(), input.size());
  // Writes the script, closes the pipe (end of the script for the shell) and waits for the exit.
  detail::GioCall talk([proc, bytes](GAsyncReadyCallback cb, gpointer data) {
    g_subprocess_communicate_async(proc, bytes, nullptr, cb, data);
  });
  GAsyncResult* result = co_await talk;
  g_bytes_unref(bytes);
  bool talked = g_subprocess_communicate_finish(proc, result, nullptr, nullptr, &error);
  g_object_unref(result);
  if (!talked) {
    // The shell left before reading all of it (pkexec refused, say): its exit status decides.
    debugLog("⚠️ DesktopUpdate: {}", error ? error->message : "?");
    g_clear_error(&error);
    // The exit status may be read only once the process has ended, and the failed exchange above
    // does not guarantee that, so this waits separately.
    detail::GioCall wait([proc](GAsyncReadyCallback cb, gpointer data) {
      g_subprocess_wait_async(proc, nullptr, cb, data);
    });
    GAsyncResult* waited = co_await wait;
    g_subprocess_wait_finish(proc, waited, nullptr);
    g_object_unref(waited);
  }
  // A process killed by a signal has not "exited" in GLib's sense, so it counts as failure just
  // like a non-zero code.
  bool ok = g_subprocess_get_if_exited(proc) && g_subprocess_get_exit_status(proc) == 0;
  g_object_unref(proc);
  co_return ok;
}

// Downloads the install script and checks it; its bytes, or none.
Task<std::optional<std::string>> fetchVerifiedScript(DesktopUpdateInfo info, DesktopUpdateEnv env) {
  // Without a digest there is nothing to compare with, so the script is not even requested.
  if (info.sha256.empty()) co_return std::nullopt;
  std::string url = desktop_update::scriptUrl(env);
  if (!desktop_update::isAllowedDownloadUrl(url)) co_return std::nullopt;
  HttpRequest request;
  request.url = url;
  request.timeout = std::chrono::milliseconds(60'000);
  request.maxBodyBytes = desktop_update::kMaxScriptBytes;
  // A redirect would lead past the address check above, and the digest comes over the same road.
  request.followRedirects = false;
  HttpResponse res;
  try {
    res = co_await env.http->send(std::move(request));
  } catch (const HttpError& e) {
    // Only an oversized body becomes an empty result here; other HTTP errors travel on to the
    // catch in runDesktopUpdate, which logs them and returns false.
    if (e.kind() != HttpError::Kind::tooLarge) throw;
    co_return std::nullopt;
  }
  if (res.status != 200) co_return std::nullopt;
  if (res.body.size() > desktop_update::kMaxScriptBytes) co_return std::nullopt;
  // The bytes hashed here are the very ones returned and later piped to bash; no file is written
  // in between that could change.
  if (!desktop_update::digestMatches(info.sha256, sha256Hex(res.body))) {
    debugLog("⚠️ DesktopUpdate: o script baixado não confere com o sha256 do manifesto");
    co_return std::nullopt;
  }
  // A size of zero or less means the manifest gave none to compare, so the check is skipped.
  if (info.size > 0 && static_cast<int64_t>(res.body.size()) != info.size) co_return std::nullopt;
  co_return std::move(res.body);
}

}  // namespace

namespace desktop_update {

// Accepts https with anything after the 8-character scheme, and plain http only for the local
// machine. The match is case-sensitive, so an upper-case scheme is refused.
bool isAllowedDownloadUrl(const std::string& url) {
  if (url.rfind("https://", 0) == 0) return url.size() > 8;
  if (url.rfind("http://", 0) != 0) return false;
  std::string rest = url.substr(7);
  std::string host = rest.substr(0, rest.find_first_of("/?#"));
  // Must come before the cut at ':'. In "localhost:x@other" the real host is "other", yet the cut
  // would leave "localhost" and let it through.
  if (auto at = host.rfind('@'); at != std::string::npos) return false;  // no credentials
  // The IPv6 literal contains colons itself, so it is handled before the port is cut off. After
  // the bracket only the end or a port may follow.
  if (host.rfind("[::1]", 0) == 0) return host.size() == 5 || host[5] == ':';
  // Drops the port: "localhost:8080" becomes "localhost". The whole name is then compared, so a
  // longer name that merely starts with "localhost" fails.
  host = host.substr(0, host.find(':'));
  return host == "127.0.0.1" || host == "localhost";
}

std::string scriptUrl(const DesktopUpdateEnv& env) {
  return trimSlash(env.host) + "/install.sh";
}

// The order decides: a set APPIMAGE variable wins over the location of the executable. Whatever is
// not recognised, including an empty executable path, counts as a system install.
DesktopUpdateMethod detectMethod(const DesktopUpdateEnv& env) {
  if (env.getenv("APPIMAGE")) return DesktopUpdateMethod::linuxAppImageFile;
  std::string dataDir;
  if (auto xdg = env.getenv("XDG_DATA_HOME"))
    dataDir = *xdg;
  else if (auto home = env.getenv("HOME"))
    dataDir = *home + "/.local/share";
  std::string exe = env.executablePath();
  // The slash after "pexaro" keeps a sibling directory such as "pexaro-old" from matching.
  if (!dataDir.empty() && exe.rfind(dataDir + "/pexaro/", 0) == 0)
    return DesktopUpdateMethod::linuxPortable;
  return DesktopUpdateMethod::linuxSystem;
}

bool hasPkexec(const DesktopUpdateEnv& env) {
  auto path = env.getenv("PATH");
  if (!path) return false;
  size_t start = 0;
  while (start <= path->size()) {
    size_t colon = path->find(':', start);
    std::string entry =
        path->substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // Empty PATH entries, as in "a::b", are skipped; they would otherwise test "/pkexec" in the
    // root directory.
    if (!entry.empty() && g_file_test((entry + "/pkexec").c_str(), G_FILE_TEST_EXISTS)) return true;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return false;
}

}  // namespace desktop_update

namespace {
std::string& systemDownloadHost() {
  static std::string host = build::kDownloadHost;
  return host;
}
}  // namespace

// An empty host restores the built-in one. system() copies the host, so environments created
// earlier keep theirs.
void DesktopUpdateEnv::setSystemHost(std::string host) {
  systemDownloadHost() = host.empty() ? std::string(build::kDownloadHost) : std::move(host);
}

DesktopUpdateEnv DesktopUpdateEnv::system() {
  DesktopUpdateEnv env;
  env.http = std::make_shared<SoupHttpClient>();
  env.host = systemDownloadHost();
  env.getenv = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
  };
  env.executablePath = [] {
    std::error_code ec;
    // Resolves the link to the real file, because detectMethod compares path prefixes. A failure
    // gives an empty string instead of throwing.
    auto p = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
  };
  env.today = [] {
    auto f = DateTime::now().fields();
    // Zero padding gives one fixed text per day, which loadEntry relies on when it compares days
    // for equality.
    return fmt::format("{:04}-{:02}-{:02}", f.year, f.month, f.day);
  };
  return env;
}

Task<std::optional<DesktopUpdateInfo>> checkForDesktopUpdate(DesktopUpdateEnv env) {
  try {
    auto entry = co_await loadEntry(env);
    if (!entry || !entry->is_object()) co_return std::nullopt;
    auto offer = desktop_update::offerFor(*entry);
    if (!offer) co_return std::nullopt;
    // Mandatory offers bypass the daily limit and use up no prompt.
    if (!offer->mandatory) {
      auto slot = desktop_update::takePromptSlot(
          storedJson(kPromptsKey), env.today(), Clock::instance().nowMs(), offer->maxPromptsPerDay);
      if (!slot) co_return std::nullopt;
      // Stored before the offer is returned, so the prompt counts even if the caller never shows
      // it.
      PreferencesStore::instance().setString(kPromptsKey, slot->dump());
    }
    auto method = desktop_update::detectMethod(env);
    co_return desktop_update::infoFromEntry(*entry, *offer, method, desktop_update::hasPkexec(env),
                                            desktop_update::scriptUrl(env));
  } catch (const std::exception& e) {
    debugLog("⚠️ checkForDesktopUpdate: {}", e.what());
    co_return std::nullopt;
  }
}

Task<std::optional<DesktopUpdateInfo>> checkForDesktopUpdate() {
  // The environment is passed by value and moves into the coroutine's own frame, so the temporary
  // may end here while the task is still pending.
  return checkForDesktopUpdate(DesktopUpdateEnv::system());
}

Task<bool> runDesktopUpdate(DesktopUpdateInfo info, UpdateProgress onProgress,
                            DesktopUpdateEnv env) {
  try {
    // "-s": the script is read from standard input; what follows "--" are its own arguments.
    std::vector<std::string> command;
    // The command is settled before any download, so an unsupported method or a missing pkexec
    // costs no request. The portable install runs as the current user, the system one through
    // pkexec.
    switch (info.method) {
      case DesktopUpdateMethod::linuxPortable:
        command = {env.bash, "-s", "--", "--appimage"};
        break;
      case DesktopUpdateMethod::linuxSystem:
        if (!desktop_update::hasPkexec(env)) co_return false;
        command = {env.pkexec, env.bash, "-s"};
        break;
      default:
        // The AppImage file is replaced by hand; the Windows installer has no Linux path.
        co_return false;
    }
    // Called once, without a value, before the download begins; no further progress is reported
    // from here.
    if (onProgress) onProgress(std::nullopt);
    auto script = co_await fetchVerifiedScript(info, env);
    if (!script) co_return false;
    co_return co_await runProcess(std::move(command), std::move(*script));
  } catch (const std::exception& e) {
    debugLog("⚠️ runDesktopUpdate: {}", e.what());
    co_return false;
  }
}

Task<bool> runDesktopUpdate(DesktopUpdateInfo info, UpdateProgress onProgress) {
  return runDesktopUpdate(std::move(info), std::move(onProgress), DesktopUpdateEnv::system());
}

}  // namespace pexaro
