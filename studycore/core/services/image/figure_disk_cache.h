#pragma once
// Downloaded figures on disk under <user cache>/<app id>/figures, one file per URL named by the
// SHA-1 of the URL without its fragment, so no URL can name a path outside the folder. Over
// 120 MiB a prune brings the folder down to 96 MiB, oldest files first; it runs on every 50th
// write. Failures are swallowed; a folder that cannot be created turns the cache off. Safe to
// use from the worker threads that write in the background.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace pexaro {

class FigureDiskCache {
 public:
  static constexpr std::uintmax_t kLimitBytes = 125'829'120;
  static constexpr std::uintmax_t kPruneToBytes = 100'663'296;
  static constexpr int kPruneEvery = 50;

  explicit FigureDiskCache(std::filesystem::path directory);
  static std::shared_ptr<FigureDiskCache> shared();
  static std::filesystem::path defaultDirectory();

  // The file name of a URL: 40 lower-case hex characters.
  static std::string fileNameOf(const std::string& url);

  std::optional<std::string> read(const std::string& url);
  void write(const std::string& url, const std::string& bytes);
  void prune();

  const std::filesystem::path& directory() const { return directory_; }
  bool disabled() const { return disabled_; }

 private:
  bool ensureDirectory();
  void pruneLocked();
  std::mutex mutex_;
  std::filesystem::path directory_;
  bool ready_ = false;
  bool disabled_ = false;
  int writes_ = 0;
};

}  // namespace pexaro
