// Writes bytes to a path the user chose. The bytes go to a temporary file beside the target,
// are flushed to disk and then moved over it, so a failed write never leaves a torn file.
#include "file_saver/file_saver_plugin.h"

#include <errno.h>
#include <fcntl.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/messenger.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"

namespace {

struct SaveError {
  std::string code;
  std::string message;
};

std::string errnoText(const char* what, int err) {
  return std::string(what) + ": " + g_strerror(err);
}

// A symlink is followed to the file it names, so saving over it keeps the link.
std::string resolveLinks(std::string path) {
  for (int hops = 0; hops < 40 && g_file_test(path.c_str(), G_FILE_TEST_IS_SYMLINK); ++hops) {
    g_autofree char* target = g_file_read_link(path.c_str(), nullptr);
    if (!target) break;
    if (g_path_is_absolute(target)) {
      path = target;
    } else {
      g_autofree char* dir = g_path_get_dirname(path.c_str());
      g_autofree char* joined = g_build_filename(dir, target, nullptr);
      path = joined;
    }
  }
  return path;
}

void writeAtomically(const std::string& requested, const std::vector<uint8_t>& data) {
  const std::string path = resolveLinks(requested);
  g_autofree char* dir = g_path_get_dirname(path.c_str());
  g_autofree char* base = g_path_get_basename(path.c_str());
  if (!g_file_test(dir, G_FILE_TEST_IS_DIR))
    throw SaveError{"directory_not_found", std::string("no such folder: ") + dir};
  if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR))
    throw SaveError{"is_directory", "the path names a folder"};
  // A file being replaced keeps its mode; a new one gets the usual mode under the umask, which
  // the kernel applies to the mode given here.
  struct stat existing {};
  const bool replacing = stat(path.c_str(), &existing) == 0;
  g_autofree char* tmpl = g_strdup_printf("%s/.%s.XXXXXX.tmp", dir, base);
  int fd = g_mkstemp_full(tmpl, O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) throw SaveError{"write_failed", errnoText("cannot create temporary file", errno)};
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = errno;
      close(fd);
      g_unlink(tmpl);
      throw SaveError{"write_failed", errnoText("cannot write", err)};
    }
    done += static_cast<size_t>(n);
  }
  if (replacing) fchmod(fd, existing.st_mode & 07777);
  if (fsync(fd) != 0 || close(fd) != 0) {
    int err = errno;
    g_unlink(tmpl);
    throw SaveError{"write_failed", errnoText("cannot flush", err)};
  }
  if (g_rename(tmpl, path.c_str()) != 0) {
    int err = errno;
    g_unlink(tmpl);
    throw SaveError{"write_failed", errnoText("cannot move into place", err)};
  }
  // The rename is durable only once the folder's entry is on disk.
  int dfd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

}  // namespace

void file_saver_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  auto messenger = engine::registrarMessenger(registrar);
  messenger->setMethodHandler(PEXARO_CHANNEL_FILE_SAVER, [](const engine::MethodCallPtr& call) {
    const auto& args = call->arguments();
    if (call->method() != "saveBytes") {
      call->notImplemented();
      return;
    }
    std::string path = engine::argString(args, "path");
    if (path.empty() || !g_path_is_absolute(path.c_str()) || path.back() == '/')
      throw engine::BadArguments("\"path\" must be an absolute file path");
    std::vector<uint8_t> data = engine::argBase64(args, "data");
    try {
      writeAtomically(path, data);
      call->success(path);
    } catch (const SaveError& e) {
      call->error(e.code, e.message);
    }
  });
}
