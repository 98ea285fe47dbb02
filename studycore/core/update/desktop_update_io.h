#pragma once
// Checks the download host for a newer desktop release (once a day from the network, within a
// daily prompt budget) and installs it. The manifest and the install script are fetched only from
// the configured host over HTTPS (plain HTTP only on loopback) and never through a redirect; the
// script is checked in memory against the manifest's SHA-256 and size, and those same bytes go to
// the shell's standard input: no file exists that another program could swap in between.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/update/desktop_update_model.h"

namespace pexaro {

class HttpClient;

struct DesktopUpdateEnv {
  std::shared_ptr<HttpClient> http;
  std::string host;  // e.g. "https://downloads.pexaro.com.br"
  std::function<std::optional<std::string>(const char* name)> getenv;
  std::function<std::string()> executablePath;
  std::function<std::string()> today;  // local date, "2025-03-14"
  // The programs run, by absolute path: a search path the user controls chooses nothing here.
  std::string bash = "/bin/bash";
  std::string pkexec = "/usr/bin/pkexec";

  // The build's download host (or the one set for this run) over the libsoup client and the real
  // process environment.
  static DesktopUpdateEnv system();
  static void setSystemHost(std::string host);
};

namespace desktop_update {
inline constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;
DesktopUpdateMethod detectMethod(const DesktopUpdateEnv& env);
bool hasPkexec(const DesktopUpdateEnv& env);
// HTTPS anywhere; HTTP only to a loopback address.
bool isAllowedDownloadUrl(const std::string& url);
std::string scriptUrl(const DesktopUpdateEnv& env);
}  // namespace desktop_update

// None when there is nothing to show now; never fails.
Task<std::optional<DesktopUpdateInfo>> checkForDesktopUpdate(DesktopUpdateEnv env);
Task<std::optional<DesktopUpdateInfo>> checkForDesktopUpdate();

// Progress: a fraction, or none while indeterminate. Never fails; false on any error.
using UpdateProgress = std::function<void(std::optional<double>)>;
Task<bool> runDesktopUpdate(DesktopUpdateInfo info, UpdateProgress onProgress,
                            DesktopUpdateEnv env);
Task<bool> runDesktopUpdate(DesktopUpdateInfo info, UpdateProgress onProgress);

}  // namespace pexaro
