#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pexaro::test {

// A fresh directory under the system temp folder, removed with everything in it on destruction.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "pexaro-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(std::string_view relative) const { return path_ / relative; }

  // Writes `content` to `relative` (parent folders created) and returns its path.
  std::filesystem::path write(std::string_view relative, std::string_view content) const;
  // Whole content of `relative`; throws if it cannot be read.
  std::string read(std::string_view relative) const;
  bool exists(std::string_view relative) const;

 private:
  std::filesystem::path path_;
};

}  // namespace pexaro::test
