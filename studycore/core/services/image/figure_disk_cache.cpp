/*
 * Keeps figure bytes on disk, one file per URL, and trims the folder by file age. Reads, writes
 * and prunes each hold the same mutex from start to finish, so none sees another's half-done work.
 * Reads and writes first go through ensureDirectory, which shares the ready_ and disabled_ flags
 * between calls; a write also advances the counter that triggers the prune.
 */
#include "core/services/image/figure_disk_cache.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/build_config.h"
#include "core/crypto/digest.h"
#include "core/services/cache_directory.h"

namespace pexaro {

namespace fs = std::filesystem;

FigureDiskCache::FigureDiskCache(fs::path directory) : directory_(std::move(directory)) {}

fs::path FigureDiskCache::defaultDirectory() {
  return fs::path(g_get_user_cache_dir()) / build::kAppId / "figures";
}

std::shared_ptr<FigureDiskCache> FigureDiskCache::shared() {
  static auto cache = std::make_shared<FigureDiskCache>(defaultDirectory());
  return cache;
}

// Without a '#', find returns npos and substr keeps the whole URL; "a.png#x" and "a.png" share one
// file.
std::string FigureDiskCache::fileNameOf(const std::string& url) {
  return sha1Hex(url.substr(0, url.find('#')));
}

bool FigureDiskCache::ensureDirectory() {
  return ensureCacheDirectory(directory_, ready_, disabled_);
}

std::optional<std::string> FigureDiskCache::read(const std::string& url) {
  std::lock_guard lock(mutex_);
  if (!ensureDirectory()) return std::nullopt;
  try {
    std::ifstream in(directory_ / fileNameOf(url), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file counts as a miss, so the caller never receives an empty string as a hit.
    if (in.bad() || bytes.empty()) return std::nullopt;
    return bytes;
  } catch (...) {
    return std::nullopt;
  }
}

void FigureDiskCache::write(const std::string& url, const std::string& bytes) {
  std::lock_guard lock(mutex_);
  if (!ensureDirectory()) return;
  try {
    fs::path final = directory_ / fileNameOf(url);
    fs::path tmp = final;
    tmp += ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    // Data must reach the disk before the rename, or a crash could leave the final name on a
    // truncated file. Each call stands left of "&& ok", so the file is closed even after an
    // earlier step failed.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, final, ec);
    if (!ok || ec) fs::remove(tmp, ec);
    if (++writes_ >= kPruneEvery) {
      writes_ = 0;
      pruneLocked();
    }
  } catch (...) {
  }
}

void FigureDiskCache::prune() {
  std::lock_guard lock(mutex_);
  pruneLocked();
}

// The caller must hold mutex_; it is not recursive, so write calls this and not prune.
void FigureDiskCache::pruneLocked() {
  try {
    struct Entry {
      fs::file_time_type time;
      std::uintmax_t size;
      fs::path path;
    };
    std::vector<Entry> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(directory_, ec)) {
      if (!e.is_regular_file(ec)) continue;
      std::uintmax_t size = e.file_size(ec);
      if (ec) size = 0;
      files.push_back({e.last_write_time(ec), size, e.path()});
      total += size;
    }
    if (total <= kLimitBytes) return;
    std::sort(files.begin(), files.end(),
              [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const auto& f : files) {
      if (total <= kPruneToBytes) break;
      fs::remove(f.path, ec);
      total -= f.size;
    }
  } catch (...) {
  }
}

}  // namespace pexaro
