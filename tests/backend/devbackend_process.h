#pragma once
// Runs pexaro-devbackend on a free loopback port for the length of a test, on a database of its
// own (a copy of one seeded in this process a moment before; see devbackend_process.cpp).

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pexaro::test {

class DevBackendProcess {
 public:
  explicit DevBackendProcess(std::vector<std::string> extraArgs = {});
  ~DevBackendProcess();
  DevBackendProcess(const DevBackendProcess&) = delete;
  DevBackendProcess& operator=(const DevBackendProcess&) = delete;

  // Stops the server now (a walk that goes offline); the port stays as it was.
  void stop();
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  static constexpr const char* kKey = "dev-publishable-key";
  // The arguments that start the server's clock (its seeds included) at `epochMs`: a test that
  // reads days or hours runs at this instant, whatever the machine's clock says.
  static std::vector<std::string> at(long long epochMs) {
    return {"--clock-start", std::to_string(epochMs)};
  }

  // Set when the server's clock was started at a fixed instant (`at`): how far it stands ahead
  // of the machine's, asked of the server now (a blocking call: in a walk's app process, as
  // the test's own process keeps clear of GLib before it forks). A walk's app follows it.
  std::optional<long long> clockAheadMs() const;

  // Blocking helpers for the test hooks (plain loopback HTTP, outside the client under test).
  std::string get(const std::string& pathAndQuery) const;
  std::string post(const std::string& path, const std::string& body) const;

 private:
  void removeDir();

  pid_t pid_ = -1;
  std::filesystem::path dir_;  // the copy of the seeded database this server runs on
  int port_ = 0;
  bool fixedClock_ = false;
};

}  // namespace pexaro::test
