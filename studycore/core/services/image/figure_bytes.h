#pragma once
// The one loader of figure bytes: recently used figures in memory up to 40 MiB, every download
// on disk (read and written on a worker), one download per URL at a time, and each figure's
// aspect ratio (from the URL's "#w=..&h=.." fragment, the file header, or a size-only decode on
// a worker). A figure's bytes are one shared buffer for the memory, the disk write and every
// caller.

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/single_flight.h"
#include "core/async/task.h"
#include "core/services/image/image_header.h"

namespace pexaro {

class HttpClient;
class FigureDiskCache;

using FigureData = std::shared_ptr<const std::string>;

// A figure could not be fetched: a reply that is not 200 with a body, a refused address or an
// oversized body. `status` is 0 when no reply arrived.
class ImageLoadException : public std::runtime_error {
 public:
  ImageLoadException(int status, std::string url)
      : std::runtime_error("ImageLoadException: HTTP " + std::to_string(status) + " (" + url + ")"),
        status_(status),
        url_(std::move(url)) {}
  int status() const { return status_; }
  const std::string& url() const { return url_; }

 private:
  int status_;
  std::string url_;
};

class FigureBytes {
 public:
  static constexpr std::size_t kMemoryBudget = 41'943'040;
  static constexpr int kDownloadTimeoutMs = 25'000;
  static constexpr int kMaxPrefetch = 4;
  // Larger bodies are refused: no figure needs them. Above the memory budget, so that one
  // oversized figure can still be shown alone.
  static constexpr std::size_t kMaxBodyBytes = 64u * 1024 * 1024;
  // A size-only decode that takes longer gives no aspect; the decode itself runs on, unheeded.
  static constexpr int kDecodeTimeoutMs = 5'000;

  // Reads an image's pixel size from its bytes on a worker; the platform decoder unless replaced.
  using SizeDecoder = std::function<std::optional<ImageSize>(const std::string&)>;

  FigureBytes(std::shared_ptr<HttpClient> http, std::shared_ptr<FigureDiskCache> disk);
  static FigureBytes& instance();

  Task<FigureData> load(std::string url);
  std::optional<double> knownAspect(const std::string& url) const;
  Task<std::optional<double>> aspectOf(std::string url);
  void prefetch(const std::vector<std::string>& urls);
  void setSizeDecoder(SizeDecoder decoder) { sizeDecoder_ = std::move(decoder); }

  static std::optional<double> aspectFromFragment(const std::string& url);

  bool inMemory(const std::string& url) const { return index_.count(url) != 0; }
  std::size_t memoryTotal() const { return memoryTotal_; }
  int activePrefetches() const { return active_; }
  int maxActivePrefetches() const { return maxActiveSeen_; }

 private:
  Task<FigureData> fetch(std::string url);
  Task<std::optional<double>> readAspect(std::string url);
  Task<void> runPrefetch(std::string url);
  void remember(const std::string& url, FigureData bytes);
  void pump();

  std::shared_ptr<HttpClient> http_;
  std::shared_ptr<FigureDiskCache> disk_;
  std::list<std::pair<std::string, FigureData>> memory_;  // oldest first
  std::map<std::string, decltype(memory_)::iterator> index_;
  std::size_t memoryTotal_ = 0;
  SingleFlight<std::string, FigureData> loads_;
  std::map<std::string, double> measured_;
  SingleFlight<std::string, std::optional<double>> aspectReads_;
  std::deque<std::string> queue_;
  std::set<std::string> queued_;
  int active_ = 0;
  int maxActiveSeen_ = 0;
  SizeDecoder sizeDecoder_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The pixel size of encoded image bytes read by the platform decoder, which is told to stop as
// soon as it knows the size, so no pixel is allocated (runs on any thread). None when the bytes
// are not an image; SVG documents are never handed to it (their size is in their header).
std::optional<ImageSize> decodeImageSize(const std::string& bytes);

}  // namespace pexaro
