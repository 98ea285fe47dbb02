#include "devbackend_process.h"

#include <libsoup/soup.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace pexaro::test {

namespace {
// CI starts the suite with SIGTERM ignored and children inherit that; a server that does not
// end on SIGTERM within a few seconds is killed, so a test never hangs on its exit.
void stopChild(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    usleep(10 * 1000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}
}  // namespace

DevBackendProcess::DevBackendProcess(std::vector<std::string> extraArgs) {
  std::string exe = std::string(PEXARO_BINARY_DIR) + "/bin/pexaro-devbackend";
  std::vector<std::string> args = {exe, "--port", "0", "--test-hooks", "--quiet"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  FILE* f = fdopen(out[0], "r");
  char line[256] = {};
  const bool started = f && fgets(line, sizeof line, f);
  if (f)
    fclose(f);
  else
    close(out[0]);
  std::string text(line);
  auto colon = text.rfind(':');
  if (started && colon != std::string::npos) port_ = std::atoi(text.c_str() + colon + 1);
  if (port_ <= 0) {
    // The destructor does not run after a throw: stop the child here.
    stopChild(pid_);
    pid_ = -1;
    throw std::runtime_error(started ? "pexaro-devbackend: no port in " + text
                                     : "pexaro-devbackend did not start");
  }
}

DevBackendProcess::~DevBackendProcess() {
  stop();
}

void DevBackendProcess::stop() {
  if (pid_ > 0) stopChild(pid_);
  pid_ = -1;
}

namespace {
std::string blocking(const std::string& method, const std::string& url, const std::string& body) {
  SoupSession* s = soup_session_new();
  SoupMessage* m = soup_message_new(method.c_str(), url.c_str());
  if (!body.empty()) {
    GBytes* b = g_bytes_new(body.data(), body.size());
    soup_message_set_request_body_from_bytes(m, "application/json", b);
    g_bytes_unref(b);
  }
  GBytes* reply = soup_session_send_and_read(s, m, nullptr, nullptr);
  std::string out;
  if (reply) {
    gsize len = 0;
    auto* d = static_cast<const char*>(g_bytes_get_data(reply, &len));
    out.assign(d ? d : "", len);
    g_bytes_unref(reply);
  }
  g_object_unref(m);
  g_object_unref(s);
  return out;
}
}  // namespace

std::string DevBackendProcess::get(const std::string& p) const {
  return blocking("GET", url() + p, "");
}
std::string DevBackendProcess::post(const std::string& p, const std::string& body) const {
  return blocking("POST", url() + p, body);
}

}  // namespace pexaro::test
