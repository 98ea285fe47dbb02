/*
 * Serves figure bytes from memory, then disk, then the network, and works out aspect ratios from
 * them. load shares one fetch among callers of the same URL, and fetch stores its result through
 * remember. aspectOf answers from a known ratio or goes through readAspect, which calls load, and
 * prefetch feeds aspectOf from a bounded queue. Coroutines that touch members after a wait hold a
 * weak reference to alive_, because the object may be destroyed meanwhile.
 */
#include "core/services/image/figure_bytes.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include <charconv>

#include "core/async/worker.h"
#include "core/net/http_client.h"
#include "core/net/soup_http_client.h"
#include "core/services/image/figure_disk_cache.h"
#include "core/services/image/image_header.h"
#include "core/supabase/supabase_client.h"

namespace pexaro {

namespace {

bool isWebAddress(const std::string& url) {
  return g_ascii_strncasecmp(url.c_str(), "https://", 8) == 0 ||
         g_ascii_strncasecmp(url.c_str(), "http://", 7) == 0;
}

// The whole text has to be a number: "12px" and an empty text both give none.
std::optional<double> parseReal(std::string_view text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<ImageSize> decodeImageSize(const std::string& bytes) {
  if (svgSizeFromHeader(bytes)) return std::nullopt;  // a full render to learn a size: never
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  ImageSize size;
  g_signal_connect(loader, "size-prepared",
                   G_CALLBACK(+[](GdkPixbufLoader* l, gint w, gint h, gpointer data) {
                     auto* s = static_cast<ImageSize*>(data);
                     s->width = w;
                     s->height = h;
                     // A zero size tells the decoder to allocate nothing and stop.
                     gdk_pixbuf_loader_set_size(l, 0, 0);
                   }),
                   &size);
  // Feed in small pieces and stop at the size: no full decode, whatever the image claims.
  constexpr std::size_t kChunk = 16 * 1024;
  // Ends as soon as the handler has set a width. A 40,000-byte file takes at most three writes, of
  // 16,384, 16,384 and 7,232 bytes.
  for (std::size_t at = 0; at < bytes.size() && size.width == 0; at += kChunk) {
    std::size_t n = std::min(kChunk, bytes.size() - at);
    if (!gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), n,
                                 nullptr))
      break;
  }
  // The loader has to be closed before its last reference goes. Stopping early can make this
  // report an incomplete image, so the error is ignored; the size is already held in the local.
  gdk_pixbuf_loader_close(loader, nullptr);
  g_object_unref(loader);
  if (size.width < 1 || size.height < 1) return std::nullopt;
  return size;
}

FigureBytes::FigureBytes(std::shared_ptr<HttpClient> http, std::shared_ptr<FigureDiskCache> disk)
    : http_(std::move(http)), disk_(std::move(disk)), sizeDecoder_(decodeImageSize) {}

FigureBytes& FigureBytes::instance() {
  // The choice of client is made once, on the first call. The pointer to the Supabase client's
  // HTTP client has an empty owner, so it never deletes it and does not keep it alive either.
  static FigureBytes figures(
      SupabaseClient::hasInstance()
          ? std::shared_ptr<HttpClient>(std::shared_ptr<void>(), &SupabaseClient::instance().http())
          : std::static_pointer_cast<HttpClient>(std::make_shared<SoupHttpClient>()),
      FigureDiskCache::shared());
  return figures;
}

std::optional<double> FigureBytes::aspectFromFragment(const std::string& url) {
  auto hash = url.find('#');
  if (hash == std::string::npos) return std::nullopt;
  std::optional<double> w, h;
  std::string_view rest = std::string_view(url).substr(hash + 1);
  while (!rest.empty()) {
    auto amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    auto eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = pair.substr(0, eq), value = pair.substr(eq + 1);
    // The first w and the first h win. "#w=800&h=600" gives 800 / 600, about 1.33.
    if (key == "w" && !w) w = parseReal(value);
    if (key == "h" && !h) h = parseReal(value);
  }
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // along with zero and negatives.
  if (!w || !h || !(*w > 0) || !(*h > 0)) return std::nullopt;
  return *w / *h;
}

std::optional<double> FigureBytes::knownAspect(const std::string& url) const {
  if (auto it = measured_.find(url); it != measured_.end()) return it->second;
  return aspectFromFragment(url);
}

void FigureBytes::remember(const std::string& url, FigureData bytes) {
  // An older entry for the same URL is taken out first; otherwise its size would stay in
  // memoryTotal_ and its list node would lose its index.
  if (auto it = index_.find(url); it != index_.end()) {
    memoryTotal_ -= it->second->second->size();
    memory_.erase(it->second);
    index_.erase(it);
  }
  memoryTotal_ += bytes->size();
  memory_.emplace_back(url, std::move(bytes));
  index_[url] = std::prev(memory_.end());
  // Evicts from the oldest end but never the entry just added. A 50 MiB figure pushes out all
  // others and stays alone above the 40 MiB budget.
  while (memoryTotal_ > kMemoryBudget && memory_.size() > 1) {
    memoryTotal_ -= memory_.front().second->size();
    index_.erase(memory_.front().first);
    memory_.pop_front();
  }
}

Task<FigureData> FigureBytes::load(std::string url) {
  if (auto it = index_.find(url); it != index_.end()) {
    // Moves the entry to the newest end. splice keeps list iterators valid, so index_ needs no
    // update.
    memory_.splice(memory_.end(), memory_, it->second);
    co_return it->second->second;
  }
  auto start = [this, url] { return fetch(url); };
  co_return co_await loads_.run(url, start);
}

Task<FigureData> FigureBytes::fetch(std::string url) {
  std::weak_ptr<bool> alive = alive_;
  // A slow or remote home folder must not hold the window.
  auto readDisk = [disk = disk_, url]() -> FigureData {
    auto bytes = disk->read(url);
    return bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
  };
  FigureData cached = co_await runOnWorker(std::move(readDisk));
  // The object may have gone while the worker was reading, so this comes before any member is used
  // again.
  if (alive.expired()) throw ImageLoadException(0, url);
  if (cached) {
    remember(url, cached);
    co_return cached;
  }
  // Checked only after the disk, so a figure already stored is served whatever its address looks
  // like.
  if (!isWebAddress(url)) throw ImageLoadException(0, url);
  HttpRequest request;
  // The fragment is cut from the request only. Memory and disk still use the full URL, so the same
  // image with two fragments is held twice.
  request.url = url.substr(0, url.find('#'));
  request.timeout = std::chrono::milliseconds(kDownloadTimeoutMs);
  request.maxBodyBytes = kMaxBodyBytes;
  HttpResponse response;
  try {
    response = co_await http_->send(std::move(request));
  } catch (const HttpError& e) {
    // An oversized body is a refused figure, like a bad status; nothing of it was kept.
    if (e.kind() != HttpError::Kind::tooLarge) throw;
    throw ImageLoadException(200, url);
  }
  if (alive.expired()) throw ImageLoadException(0, url);
  if (response.status != 200 || response.body.empty() || response.body.size() > kMaxBodyBytes)
    throw ImageLoadException(response.status, url);
  auto bytes = std::make_shared<const std::string>(std::move(response.body));
  remember(url, bytes);
  // Written on a worker (flushed to disk) without waiting; the load does not depend on it.
  auto writeLater = [](std::shared_ptr<FigureDiskCache> disk, std::string key,
                       FigureData data) -> Task<void> {
    auto job = [disk, key, data] { disk->write(key, *data); };
    co_await runOnWorker(std::move(job));
  };
  // The coroutine can outlive this call, so the lambda captures nothing and takes its arguments by
  // value; they live in its own frame and do not depend on this object.
  spawn(writeLater(disk_, url, bytes));
  co_return bytes;
}

Task<std::optional<double>> FigureBytes::aspectOf(std::string url) {
  if (auto known = knownAspect(url)) co_return known;
  auto start = [this, url] { return readAspect(url); };
  co_return co_await aspectReads_.run(url, start);
}

Task<std::optional<double>> FigureBytes::readAspect(std::string url) {
  std::weak_ptr<bool> alive = alive_;
  try {
    FigureData bytes = co_await load(url);
    std::optional<ImageSize> size;
    if (auto probe = probeImage(*bytes)) size = probe->size;
    if (!size) {
      // The job holds its own reference to the bytes and a copy of the decoder, because it may
      // still be running after the timeout below has given up on it.
      auto decode = [bytes, decoder = sizeDecoder_] { return decoder(*bytes); };
      auto work = runOnWorker(std::move(decode));
      try {
        size = co_await withTimeout(std::move(work), std::chrono::milliseconds(kDecodeTimeoutMs));
      } catch (const TimeoutException&) {
        co_return std::nullopt;
      }
    }
    // The expiry test guards the write to measured_ that follows. Failures are not recorded there,
    // so a later call can try again.
    if (!size || size->width < 1 || size->height < 1 || alive.expired()) co_return std::nullopt;
    // The cast avoids integer division, which would turn 800 by 600 into 1.
    double aspect = static_cast<double>(size->width) / size->height;
    measured_[url] = aspect;
    co_return aspect;
  } catch (...) {
  }
  co_return std::nullopt;
}

void FigureBytes::prefetch(const std::vector<std::string>& urls) {
  for (const auto& url : urls) {
    // queued_ also covers URLs whose prefetch is running, since runPrefetch erases them only at
    // the end; a URL repeated in the list is queued once.
    if (inMemory(url) || queued_.count(url)) continue;
    queue_.push_back(url);
    queued_.insert(url);
  }
  pump();
}

void FigureBytes::pump() {
  while (active_ < kMaxPrefetch && !queue_.empty()) {
    std::string url = queue_.front();
    queue_.pop_front();
    // Counted before the spawn, so a nested pump() sees this slot as taken. With ten URLs, four
    // slots fill and the others wait for one to be released.
    ++active_;
    maxActiveSeen_ = std::max(maxActiveSeen_, active_);
    spawn(runPrefetch(url));
  }
}

Task<void> FigureBytes::runPrefetch(std::string url) {
  std::weak_ptr<bool> alive = alive_;
  // readAspect swallows load errors, so a figure that fails still reaches the lines below, frees
  // its slot and lets pump() start the next.
  co_await aspectOf(url);
  if (alive.expired()) co_return;
  --active_;
  queued_.erase(url);
  pump();
}

}  // namespace pexaro
