#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/task.h"

namespace pexaro {

// Puts a PNG on the desktop clipboard through wl-copy or xclip, run without a shell.
class ImageClipboard {
 public:
  // Whether a tool was found; the answer is kept for the process.
  static Task<bool> isSupported();
  // True once the tool has taken the image from its standard input and exited with status 0.
  static Task<bool> copyPng(std::string bytes);
  static std::optional<std::string> chosenTool();

  // Tests: how a tool is looked up ("which NAME" exits 0) and how it is run (argv, the file
  // descriptor for its standard input; true when it exited with status 0).
  using Finder = std::function<bool(const std::string& tool)>;
  using Starter = std::function<bool(const std::vector<std::string>& argv, int stdinFd)>;
  static void setForTesting(Finder finder, Starter starter);
  static void resetForTesting();
};

// Thrown by the story share, which only phones offer.
struct UnsupportedOperation : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct InstagramStoryShare {
  // A private file (0600) with an unpredictable name "pexaro_carta_XXXXXX.png" in the temporary
  // directory, flushed to disk. Throws when it cannot be written.
  static Task<std::string> writeTempPngFile(std::string bytes);
  static Task<void> shareToStory(std::string path);
};

struct SaveImageResult {
  bool saved = false;
  std::optional<std::string> path;
  // Not saved because there is no downloads folder (rather than a refused name or a write error).
  bool noFolder = false;
};

struct GallerySaver {
  // Into the downloads folder as NAME.png, replacing a file of that name. A name that is not a
  // plain file name (separators, "..", control characters, too long) is not saved.
  static Task<SaveImageResult> saveImageBytes(std::string bytes, std::string name);
  // The same for any file: NAME.EXTENSION (a plain extension of letters and digits).
  static Task<SaveImageResult> saveFileBytes(std::string bytes, std::string name,
                                             std::string extension);
  // Opens the folder of the file in the file manager; failures are ignored.
  static Task<void> revealSavedFile(std::string path);
  static bool isSafeFileName(const std::string& name);
  // Tests: another downloads folder.
  static void setDownloadsDirForTesting(std::optional<std::string> dir);
};

}  // namespace pexaro
