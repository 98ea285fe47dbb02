/*
 * Connects the program to desktop services: the downloads folder, the image clipboard, file saving
 * and the file manager. A clipboard copy picks a tool once, writes the image to a temporary file,
 * unlinks it as soon as it is open and hands the descriptor to a child process. Saving checks the
 * name and extension before it looks for a folder, then writes atomically. The tool choice and the
 * test hooks live in one process-wide state without a lock, so its users have to stay on one
 * thread.
 */
#include "core/platform/desktop_glue.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "core/async/completer.h"
#include "core/log/log.h"
#include "core/platform/downloads_folder.h"
#include "core/utils/atomic_file.h"

namespace pexaro {

namespace {
bool isFolderPath(const std::string& path) {
  return !path.empty() && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR);
}
}  // namespace

// A configured folder that does not exist is passed over: with "/home/u/Baixados" configured but
// missing and "/home/u/Downloads" present, the result is the latter.
std::optional<std::string> downloadsFolderFrom(const char* configured, const std::string& home) {
  if (configured && isFolderPath(configured)) return std::string(configured);
  if (home.empty()) return std::nullopt;
  const std::string fallback = (std::filesystem::path(home) / "Downloads").string();
  if (isFolderPath(fallback)) return fallback;
  return std::nullopt;
}

std::optional<std::string> downloadsFolder() {
  const char* home = g_get_home_dir();
  return downloadsFolderFrom(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), home ? home : "");
}

namespace {

constexpr std::chrono::milliseconds kClipboardToolTimeout{10000};

struct ClipboardState {
  // True once the lookup has run, even if it found nothing; an empty `tool` alone could not tell
  // the two cases apart.
  bool known = false;
  std::optional<std::string> tool;
  ImageClipboard::Finder finder;
  ImageClipboard::Starter starter;
  std::optional<std::string> downloadsOverride;
  // Needed beside downloadsOverride, because an override without a value stands for a desktop with
  // no downloads folder.
  bool downloadsOverridden = false;
};

ClipboardState& glueState() {
  static ClipboardState s;
  return s;
}

// Blocks until `which` ends. Both a failed start and a non-zero exit status count as not found.
bool whichFinds(const std::string& tool) {
  gchar* argv[] = {const_cast<gchar*>("which"), const_cast<gchar*>(tool.c_str()), nullptr};
  gint status = 0;
  GError* error = nullptr;
  gboolean ran = g_spawn_sync(
      nullptr, argv, nullptr,
      GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
      nullptr, nullptr, nullptr, nullptr, &status, &error);
  if (error) g_error_free(error);
  return ran && g_spawn_check_wait_status(status, nullptr);
}

// Started with `stdinFd` as its standard input (the child keeps its own copy of the file).
// Both tools read the image, take the selection and leave a child of their own serving it; the
// process started here then exits, and its status says whether the clipboard took the image.
Task<bool> runToExit(std::vector<std::string> args, int stdinFd) {
  // argv only borrows the characters. `args` is a by-value parameter and lives in the coroutine
  // frame, so the pointers hold until the spawn.
  std::vector<gchar*> argv;
  for (const auto& a : args) argv.push_back(const_cast<gchar*>(a.c_str()));
  argv.push_back(nullptr);
  GError* error = nullptr;
  GPid pid = 0;
  // G_SPAWN_DO_NOT_REAP_CHILD is what the child watch below requires: it has to collect the exit
  // status itself.
  gboolean ok =
      g_spawn_async_with_fds(nullptr, argv.data(), nullptr,
                             GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                         G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                             nullptr, nullptr, &pid, stdinFd, -1, -1, &error);
  if (error) {
    debugLog("⚠️ ImageClipboard: {}", error->message);
    g_error_free(error);
  }
  if (!ok) co_return false;
  auto exited = std::make_shared<Completer<bool>>();
  // The watch gets its own reference to the completer. After a timeout this coroutine is finished,
  // yet a late exit still finds a live completer; the destroy function then frees the slot.
  auto* slot = new std::shared_ptr<Completer<bool>>(exited);
  g_child_watch_add_full(
      G_PRIORITY_DEFAULT, pid,
      [](GPid p, gint status, gpointer data) {
        auto& done = *static_cast<std::shared_ptr<Completer<bool>>*>(data);
        g_spawn_close_pid(p);
        if (!done->isCompleted()) done->complete(g_spawn_check_wait_status(status, nullptr) != 0);
      },
      slot, [](gpointer data) { delete static_cast<std::shared_ptr<Completer<bool>>*>(data); });
  try {
    co_return co_await withTimeout(exited->future(), kClipboardToolTimeout);
  } catch (const std::exception& e) {
    // A tool that never lets go is not a copy.
    debugLog("⚠️ ImageClipboard: {}", e.what());
    co_return false;
  }
}

}  // namespace

void ImageClipboard::setForTesting(Finder finder, Starter starter) {
  auto& s = glueState();
  // Forgets the earlier lookup, so the next isSupported asks again. Empty functions bring back
  // `which` and the real spawn; the downloads override is left as it was.
  s.known = false;
  s.tool.reset();
  s.finder = std::move(finder);
  s.starter = std::move(starter);
}

void ImageClipboard::resetForTesting() {
  setForTesting(nullptr, nullptr);
}

std::optional<std::string> ImageClipboard::chosenTool() {
  // Empty before isSupported has run as well as when it found nothing.
  return glueState().tool;
}

Task<bool> ImageClipboard::isSupported() {
  auto& s = glueState();
  if (!s.known) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty does not count as Wayland. The session type decides only
    // which tool is tried first; the other remains the second choice.
    const bool onWayland = wayland && *wayland;
    const std::vector<std::string> order = onWayland ? std::vector<std::string>{"wl-copy", "xclip"}
                                                     : std::vector<std::string>{"xclip", "wl-copy"};
    for (const auto& tool : order) {
      if (s.finder ? s.finder(tool) : whichFinds(tool)) {
        s.tool = tool;
        break;
      }
    }
    // A lookup without a result is remembered too, so a tool installed later goes unnoticed until
    // the process restarts or setForTesting clears the answer.
    s.known = true;
  }
  co_return s.tool.has_value();
}

Task<bool> ImageClipboard::copyPng(std::string bytes) {
  if (!co_await isSupported()) co_return false;
  try {
    const std::string path = co_await InstagramStoryShare::writeTempPngFile(std::move(bytes));
    // Both tools read the image from standard input, so no path reaches their arguments; the
    // open descriptor keeps the data after the name is removed.
    int fd = g_open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    // Comes before the check of fd, so that a failed open leaves no file behind either.
    g_unlink(path.c_str());
    if (fd < 0) co_return false;
    // isSupported returned true above, so `tool` holds a value here.
    const std::string& tool = *glueState().tool;
    std::vector<std::string> argv =
        tool == "wl-copy"
            ? std::vector<std::string>{"wl-copy", "--type", "image/png"}
            : std::vector<std::string>{"xclip", "-selection", "clipboard", "-t", "image/png", "-i"};
    auto& starter = glueState().starter;
    // The descriptor stays open until the tool has exited: the spawn duplicates it only when
    // the task runs.
    bool copied = false;
    if (starter)
      copied = starter(argv, fd);
    else
      copied = co_await runToExit(argv, fd);
    close(fd);
    co_return copied;
  } catch (const std::exception& e) {
    debugLog("⚠️ ImageClipboard.copyPng: {}", e.what());
    co_return false;
  }
}

Task<std::string> InstagramStoryShare::writeTempPngFile(std::string bytes) {
  gchar* name = nullptr;
  GError* error = nullptr;
  int fd = g_file_open_tmp("pexaro_carta_XXXXXX.png", &name, &error);  // 0600
  if (fd < 0) {
    std::string why = error ? error->message : "sem arquivo temporário";
    if (error) g_error_free(error);
    throw std::runtime_error(why);
  }
  std::string path = name;
  g_free(name);
  size_t done = 0;
  // write may take fewer bytes than it was given: if 60000 of 100000 go through, the next call
  // starts at offset 60000 with 40000 left. Empty input skips the loop and leaves an empty file.
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      close(fd);
      g_unlink(path.c_str());
      throw std::runtime_error("falha ao gravar a imagem temporária");
    }
    done += static_cast<size_t>(n);
  }
  fsync(fd);
  close(fd);
  co_return path;
}

Task<void> InstagramStoryShare::shareToStory(std::string) {
  throw UnsupportedOperation("Compartilhar no Instagram Stories só é suportado no Android.");
  // Not reached, but it makes this function a coroutine, so the exception passes through the Task
  // instead of straight out of the call.
  co_return;
}

bool GallerySaver::isSafeFileName(const std::string& name) {
  // The limit counts bytes, not characters: 200 bytes hold only 100 letters of two bytes each.
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) return false;
  // Read as unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and
  // would fall below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  return true;
}

void GallerySaver::setDownloadsDirForTesting(std::optional<std::string> dir) {
  glueState().downloadsOverride = std::move(dir);
  glueState().downloadsOverridden = true;
}

Task<SaveImageResult> GallerySaver::saveImageBytes(std::string bytes, std::string name) {
  co_return co_await saveFileBytes(std::move(bytes), std::move(name), "png");
}

Task<SaveImageResult> GallerySaver::saveFileBytes(std::string bytes, std::string name,
                                                  std::string extension) {
  // Refusals and write errors give a default result; only a missing folder sets noFolder, so a
  // caller can tell the user which it was.
  if (!isSafeFileName(name)) co_return SaveImageResult{};
  if (extension.empty() || extension.size() > 8 ||
      !std::all_of(extension.begin(), extension.end(),
                   [](unsigned char c) { return std::isalnum(c) != 0; }))
    co_return SaveImageResult{};
  const std::optional<std::string> dir =
      glueState().downloadsOverridden ? glueState().downloadsOverride : downloadsFolder();
  if (!dir) co_return SaveImageResult{false, std::nullopt, true};
  // The extension is appended as text: "notas.v1" with "pdf" becomes "notas.v1.pdf", where
  // replace_extension would have made it "notas.pdf".
  const std::filesystem::path target = std::filesystem::path(*dir) / (name + "." + extension);
  // An ordinary download: readable as the umask allows.
  if (!writeFileAtomically(target, bytes, 0666)) co_return SaveImageResult{};
  co_return SaveImageResult{true, target.string()};
}

Task<void> GallerySaver::revealSavedFile(std::string path) {
  // A bare file name has no parent folder, and then nothing is opened.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) co_return;
  // Started, not awaited: a file manager that takes its time must not hold the window.
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(folder.c_str()), nullptr};
  GError* error = nullptr;
  GPid pid = 0;
  gboolean ok = g_spawn_async(nullptr, argv, nullptr,
                              GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                          G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                              nullptr, nullptr, &pid, &error);
  if (error) {
    debugLog("⚠️ GallerySaver.revealSavedFile: {}", error->message);
    g_error_free(error);
  }
  // The spawn flag leaves reaping to the caller; without this watch the finished child would stay
  // a zombie.
  if (ok)
    g_child_watch_add(
        pid, [](GPid p, gint, gpointer) { g_spawn_close_pid(p); }, nullptr);
  co_return;
}

}  // namespace pexaro
