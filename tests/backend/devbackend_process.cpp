#include "devbackend_process.h"

#include <fcntl.h>
#include <libsoup/soup.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include "pexaro_tree_paths.h"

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

// Named apart: this file joins the unity batches of many test binaries.
namespace devbackend_start {
namespace {
struct Started {
  pid_t pid = -1;
  int port = 0;
};

// Starts pexaro-devbackend with `args` and reads the port from its first line.
Started startServer(const std::vector<std::string>& extraArgs) {
  std::string exe = std::string(PEXARO_BINARY_DIR) + "/bin/pexaro-devbackend";
  std::vector<std::string> args = {exe, "--port", "0", "--test-hooks", "--quiet"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  Started s;
  const pid_t parent = getpid();
  s.pid = fork();
  if (s.pid < 0) throw std::runtime_error("fork failed");
  if (s.pid == 0) {
    // A test process that dies without its destructors (a crash, a sanitizer's abort) takes
    // its server along: an orphan would hold the runner's output pipe open until its time-out.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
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
  if (started && colon != std::string::npos) s.port = std::atoi(text.c_str() + colon + 1);
  if (s.port <= 0) {
    // The destructor does not run after a throw: stop the child here.
    stopChild(s.pid);
    throw std::runtime_error(started ? "pexaro-devbackend: no port in " + text
                                     : "pexaro-devbackend did not start");
  }
  return s;
}

// Seeding every feature's demo rows is nearly all of a server's start under the sanitizers
// (about 8 s of CPU, against under 1 s for a start from a seeded file). So the test processes of
// one build tree share a seeded database per set of options, and each server starts from a copy
// of it: still a database of its own that no other test has touched. Seeds are written relative
// to the time they run, so a seed older than kSeedLife (or than the server's binary, or made on
// another Brasília day) is made again. The demo rows lie a minute to weeks from their seed's time,
// so two minutes of age change nothing a test reads (with 30 s, a run on two cores seeded again
// about every 45 s). PEXARO_DEVBACKEND_SEED_EACH=1 has every server seed its own again.
constexpr auto kSeedLife = std::chrono::seconds(120);

// The demo rows count "today" in Brasília time (UTC-3, no summer time): a seed made before its
// midnight is never used after it.
bool sameStudentDay(std::filesystem::file_time_type a, std::filesystem::file_time_type b) {
  using namespace std::chrono;
  auto day = [](std::filesystem::file_time_type t) {
    return floor<days>(std::filesystem::file_time_type::clock::to_sys(t) - hours(3));
  };
  return day(a) == day(b);
}
constexpr const char* kDbName = "dev.sqlite3";

std::string tempBase() {
  // tmpfs where there is one: the servers' writes then never wait on a disk.
  std::string base = "/dev/shm";
  if (access(base.c_str(), W_OK) != 0) base = g_get_tmp_dir();
  return base;
}

std::filesystem::path makeTempDir() {
  std::string pattern = tempBase() + "/pexaro-devbackend-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
  return pattern;
}

void copyDatabase(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  // A server ended by SIGTERM may leave its write-ahead log beside the file; the copy takes
  // both, and the next server opens them as one database.
  fs::copy_file(from / kDbName, to / kDbName, fs::copy_options::overwrite_existing);
  const std::string wal = std::string(kDbName) + "-wal";
  if (fs::exists(from / wal))
    fs::copy_file(from / wal, to / wal, fs::copy_options::overwrite_existing);
}

std::string hex(size_t v) {
  char text[32];
  std::snprintf(text, sizeof text, "%016zx", v);
  return text;
}

// Holds an exclusive lock on a file while it lives (released by the kernel if the process dies).
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path.string());
    while (flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) throw std::runtime_error("cannot lock " + path.string());
  }
  ~FileLock() { close(fd_); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// Copies a fresh seeded database for these options into `to`; false when the options name a
// database of their own (or seeds are not shared), which the server then seeds itself.
bool copySeeded(const std::vector<std::string>& extraArgs, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  if (const char* each = g_getenv("PEXARO_DEVBACKEND_SEED_EACH"); each && each[0] == '1')
    return false;
  std::string key;
  std::vector<std::string> args;
  for (size_t i = 0; i < extraArgs.size(); ++i) {
    if (extraArgs[i] == "--db") return false;
    if (extraArgs[i] == "--port" && i + 1 < extraArgs.size()) {
      ++i;  // the seeding server picks a free port; the test's own keeps the one asked for
      continue;
    }
    key += extraArgs[i] + '\n';
    args.push_back(extraArgs[i]);
  }
  const std::string exe = std::string(PEXARO_BINARY_DIR) + "/bin/pexaro-devbackend";
  const fs::path root = tempBase() + "/pexaro-devbackend-seeds-" +
                        hex(std::hash<std::string>{}(PEXARO_BINARY_DIR)) + "-" +
                        std::to_string(getuid());
  std::error_code ec;
  if (fs::create_directory(root, ec)) {
    fs::permissions(root, fs::perms::owner_all, ec);
    // Names the tree the seeds belong to: tools/run-tests.sh removes them after its run, and
    // those of trees that are gone.
    if (std::FILE* f = std::fopen((root / "tree").c_str(), "w")) {
      std::fputs(PEXARO_BINARY_DIR, f);
      std::fclose(f);
    }
  }
  const std::string name = hex(std::hash<std::string>{}(key));
  const fs::path dir = root / name;
  const fs::path stamp = dir / "seeded";
  FileLock lock(root / (name + ".lock"));
  const auto now = fs::file_time_type::clock::now();
  const auto made = fs::last_write_time(stamp, ec);
  const bool fresh = !ec && now - made < kSeedLife && sameStudentDay(made, now) &&
                     made >= fs::last_write_time(exe, ec) && !ec;
  if (!fresh) {
    fs::remove_all(dir, ec);
    fs::create_directory(dir);
    args.insert(args.end(), {"--db", (dir / kDbName).string()});
    Started s = startServer(args);  // its port line comes once the seeds are committed
    stopChild(s.pid);
    std::FILE* f = std::fopen(stamp.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + stamp.string());
    std::fclose(f);
    fs::last_write_time(stamp, now);  // the seed's age counts from before it ran
  }
  copyDatabase(dir, to);
  return true;
}
}  // namespace
}  // namespace devbackend_start

DevBackendProcess::DevBackendProcess(std::vector<std::string> extraArgs) {
  dir_ = devbackend_start::makeTempDir();
  try {
    if (devbackend_start::copySeeded(extraArgs, dir_))
      extraArgs.insert(extraArgs.end(), {"--db", (dir_ / devbackend_start::kDbName).string()});
    devbackend_start::Started s = devbackend_start::startServer(extraArgs);
    pid_ = s.pid;
    port_ = s.port;
    if (std::find(extraArgs.begin(), extraArgs.end(), "--clock-start") != extraArgs.end())
      fixedClock_ = true;
  } catch (...) {
    removeDir();
    throw;
  }
}

std::optional<long long> DevBackendProcess::clockAheadMs() const {
  if (!fixedClock_) return std::nullopt;
  // {"now": "<ISO instant>", ...}: the clock hook moved by nothing.
  const std::string reply = post("/_dev/clock", R"({"advance_ms": 0})");
  const auto key = reply.find("\"now\"");
  const auto open = key == std::string::npos ? key : reply.find('"', reply.find(':', key));
  const auto close = open == std::string::npos ? open : reply.find('"', open + 1);
  GDateTime* t =
      close == std::string::npos
          ? nullptr
          : g_date_time_new_from_iso8601(reply.substr(open + 1, close - open - 1).c_str(), nullptr);
  if (!t) throw std::runtime_error("the dev backend's clock gave no instant: " + reply);
  const long long serverMs = g_date_time_to_unix(t) * 1000 + g_date_time_get_microsecond(t) / 1000;
  g_date_time_unref(t);
  return serverMs - g_get_real_time() / 1000;
}

DevBackendProcess::~DevBackendProcess() {
  stop();
  removeDir();
}

void DevBackendProcess::removeDir() {
  if (dir_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  dir_.clear();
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
