/*
 * Runs a test body in a forked child with its own mount namespace and carries its string back
 * through a pipe. The mount helpers are meant to be called from that body, and what they mount
 * goes away with the child's namespace.
 */
#include "support/private_mounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace pexaro::test {

namespace {
// Sent alone when the namespace is refused; a body must not return exactly this byte.
constexpr char kUnavailable = '\x01';
}

bool enterPrivateMounts() {
  // Private propagation: nothing mounted here reaches the machine's namespace.
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

std::optional<std::string> inPrivateMounts(const std::function<std::string()>& body) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(out[0]);
    std::string result(1, kUnavailable);
    if (enterPrivateMounts()) result = body();
    for (size_t at = 0; at < result.size();) {
      const ssize_t n = ::write(out[1], result.data() + at, result.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    ::_exit(0);  // no atexit handlers, no leak report of the parent's objects
  }
  ::close(out[1]);
  std::string got;
  char buf[4096];
  // Read to the end before waiting: a result larger than the pipe holds would otherwise block the
  // child's write while the parent waits for its exit.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (got.size() == 1 && got[0] == kUnavailable) return std::nullopt;
  return got;
}

bool mountTmpfs(const std::filesystem::path& folder, std::size_t bytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // For tmpfs a size of 0 means no limit.
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

bool remountReadOnly(const std::filesystem::path& folder) {
  // A remount replaces the flags, so nosuid and nodev are repeated to keep them.
  return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                 nullptr) == 0;
}

bool fillFileSystem(const std::filesystem::path& folder) {
  const int fd =
      ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> block(1 << 16, 'x');
  bool full = false;
  // Each refusal for lack of space halves the write, 65536 down to 1; only a refused single byte
  // counts as full. The filler stays behind to hold the space.
  for (size_t size = block.size(); size > 0;) {
    const ssize_t n = ::write(fd, block.data(), size);
    if (n < 0 && errno == ENOSPC) {
      if (size == 1) {
        full = true;
        break;
      }
      size /= 2;  // the last pages, byte by byte at the end
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  return full;
}

}  // namespace pexaro::test
