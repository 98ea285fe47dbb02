#pragma once
// One file per avatar SVG under <application support>/avatars, written through a temporary file
// and a rename so a reader never sees half a file. Every 50th write prunes the store to 300 files
// once it holds more than 400. Every error is swallowed; a directory that cannot be created
// disables the store until restart.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace pexaro {

class AvatarDiskStore {
 public:
  static constexpr int kPruneEvery = 50;
  static constexpr std::size_t kPruneAbove = 400;
  static constexpr std::size_t kPruneTo = 300;

  explicit AvatarDiskStore(std::filesystem::path directory);
  // <user data dir>/<app id>/avatars
  static std::filesystem::path defaultDirectory();
  static std::shared_ptr<AvatarDiskStore> shared();

  std::optional<std::string> read(const std::string& id);
  void write(const std::string& id, const std::string& text);

  const std::filesystem::path& directory() const { return directory_; }
  bool disabled() const { return disabled_; }

 private:
  bool ensureDirectory();
  void prune();
  static bool validId(const std::string& id);

  std::filesystem::path directory_;
  bool ready_ = false;
  bool disabled_ = false;
  int writes_ = 0;
};

}  // namespace pexaro
