/*
 * Looks up and saves avatar SVG text by id, checking the id and then the folder before touching a
 * file. Failures show up only as an empty result or as a file that was not written, so a caller
 * must be ready to get the avatar elsewhere.
 */
#include "core/services/avatar_disk_store.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "core/build_config.h"
#include "core/services/cache_directory.h"

namespace pexaro {

namespace fs = std::filesystem;

AvatarDiskStore::AvatarDiskStore(fs::path directory) : directory_(std::move(directory)) {}

fs::path AvatarDiskStore::defaultDirectory() {
  return fs::path(g_get_user_data_dir()) / build::kAppId / "avatars";
}

std::shared_ptr<AvatarDiskStore> AvatarDiskStore::shared() {
  static auto store = std::make_shared<AvatarDiskStore>(defaultDirectory());
  return store;
}

bool AvatarDiskStore::validId(const std::string& id) {
  // Ids are hex digests; anything else could name a path outside the store.
  return !id.empty() && id.size() <= 128 &&
         std::all_of(id.begin(), id.end(), [](char c) { return g_ascii_isalnum(c); });
}

bool AvatarDiskStore::ensureDirectory() {
  return ensureCacheDirectory(directory_, ready_, disabled_);
}

std::optional<std::string> AvatarDiskStore::read(const std::string& id) {
  if (!validId(id) || !ensureDirectory()) return std::nullopt;
  try {
    std::ifstream in(directory_ / (id + ".svg"), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
  } catch (...) {
    return std::nullopt;
  }
}

void AvatarDiskStore::write(const std::string& id, const std::string& text) {
  if (!validId(id) || !ensureDirectory()) return;
  try {
    fs::path tmp = directory_ / (id + ".tmp");
    fs::path final = directory_ / (id + ".svg");
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands left of && in these steps so that it runs even after an earlier failure;
    // otherwise a short write would skip fclose and leak the handle.
    ok = std::fflush(f) == 0 && ok;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (!ok) {
      fs::remove(tmp, ec);
      return;
    }
    fs::rename(tmp, final, ec);
    if (ec) fs::remove(tmp, ec);
    // The count starts at zero in each process and skips writes that failed before the rename.
    if (++writes_ % kPruneEvery == 0) prune();
  } catch (...) {
  }
}

void AvatarDiskStore::prune() {
  try {
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(directory_, ec)) {
      if (e.path().extension() != ".svg") continue;
      files.emplace_back(e.last_write_time(ec), e.path());
    }
    if (files.size() <= kPruneAbove) return;
    // Pairs sort by modification time first, so the oldest files lead. Reading a file does not
    // renew its place.
    std::sort(files.begin(), files.end());
    // With 401 files, i runs from 0 to 100: the 101 oldest go and 300 stay.
    for (size_t i = 0; i + kPruneTo < files.size(); ++i) fs::remove(files[i].second, ec);
  } catch (...) {
  }
}

}  // namespace pexaro
