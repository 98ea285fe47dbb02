/*
 * Loads the pictures of a markdown document and draws them, with a placeholder while they load or
 * when they fail. A request is keyed by its URL and shown size; the finished-image cache answers
 * it, or it joins a load already under way, or it starts a new one. Bytes come from an HTTP fetch
 * or a data URL, pass through a decode queue that bounds how many decodes run together, and are
 * decoded on a worker. The result goes into the cache and then to the callbacks waiting for that
 * key. The caches, limits and queues are process-wide or shared and have no locks, so only the
 * decoding itself may leave the main thread.
 */
#include "core/markdown_view/md_image.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <vector>

#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <librsvg/rsvg.h>
#include <libsoup/soup.h>

#include "core/async/task.h"
#include "core/async/worker.h"
#include "core/crypto/digest.h"
#include "core/log/callback_guard.h"
#include "core/services/image/image_decode.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/interaction.h"
#include "markdown/link_policy.h"
#include "markdown/svg_source.h"

namespace pexaro::mdview {

using canvas::roundedRect;
using canvas::setColour;

namespace {

// The one set of limits for the process. Readers look at it when they need a value, so a change
// also affects fetches already running, for example at their next redirect.
ImageFetchLimits& limitsRef() {
  static ImageFetchLimits l;
  return l;
}

// One session serves all fetches, so connections can be reused. Its own socket timeout is off (0)
// because each fetch carries a single overall deadline instead.
SoupSession* session() {
  static SoupSession* s = soup_session_new_with_options("user-agent", "Pexaro", "timeout", 0u,
                                                        "idle-timeout", 30u, nullptr);
  return s;
}

// Judges a literal address. The GLib predicates cover loopback, link-local, multicast and the
// private ranges such as 10.x and 192.168.x; the byte tests below add ranges they leave out.
bool imgPublicAddress(GInetAddress* a) {
  if (g_inet_address_get_is_loopback(a) || g_inet_address_get_is_any(a) ||
      g_inet_address_get_is_link_local(a) || g_inet_address_get_is_site_local(a) ||
      g_inet_address_get_is_multicast(a))
    return false;
  const guint8* b = g_inet_address_to_bytes(a);
  if (g_inet_address_get_family(a) == G_SOCKET_FAMILY_IPV4) {
    if (b[0] == 0 || b[0] >= 240) return false;               // "this network", reserved
    if (b[0] == 100 && (b[1] & 0xC0) == 64) return false;     // carrier-grade NAT
    if (b[0] == 192 && b[1] == 0 && b[2] == 0) return false;  // protocol assignments
    // Clearing the lowest bit makes 18 and 19 both match.
    if (b[0] == 198 && (b[1] & 0xFE) == 18) return false;     // benchmarking
    return true;
  }
  // Matches first bytes 0xFC and 0xFD.
  if ((b[0] & 0xFE) == 0xFC) return false;  // unique local
  // IPv4 inside IPv6 (mapped, compatible, NAT64) is judged as the IPv4 address it carries.
  static const guint8 kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  static const guint8 kCompat[12] = {};
  static const guint8 kNat64[12] = {0, 0x64, 0xFF, 0x9B};
  if (std::memcmp(b, kMapped, 12) == 0 || std::memcmp(b, kCompat, 12) == 0 ||
      std::memcmp(b, kNat64, 12) == 0) {
    GInetAddress* v4 = g_inet_address_new_from_bytes(b + 12, G_SOCKET_FAMILY_IPV4);
    bool ok = imgPublicAddress(v4);
    g_object_unref(v4);
    return ok;
  }
  return true;
}

bool imgEndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Decides from the text of the host alone and looks nothing up. The host is taken by value because
// it is lowercased and trimmed here.
bool imgPublicHost(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // "localhost." and "localhost" name the same host, so one trailing dot goes before the suffix
  // tests. A '%' would introduce an IPv6 zone, which is refused.
  if (!host.empty() && host.back() == '.') host.pop_back();
  if (host.empty() || host.find('%') != std::string::npos) return false;
  if (g_hostname_is_ip_address(host.c_str())) {
    GInetAddress* a = g_inet_address_new_from_string(host.c_str());
    if (!a) return false;
    bool ok = imgPublicAddress(a);
    g_object_unref(a);
    return ok;
  }
  // A single label is a LAN name; a last label that starts with a digit is an address in one
  // of the short or numeric forms the resolver accepts ("127.1", "2130706433", "0x7f.1").
  size_t dot = host.rfind('.');
  if (dot == std::string::npos || dot + 1 >= host.size()) return false;
  if (std::isdigit(static_cast<unsigned char>(host[dot + 1]))) return false;
  for (std::string_view local :
       {".localhost", ".local", ".localdomain", ".internal", ".lan", ".home.arpa"})
    if (imgEndsWith("." + host, local)) return false;
  // Prefixing a dot above lets a suffix match the whole name too: "home.arpa" becomes ".home.arpa"
  // and is refused, while "myhome.arpa" is not.
  return true;
}

// Two URLs with the same scheme, host and port compare equal, whatever their paths are.
struct ImgOrigin {
  std::string scheme, host;
  int port = 0;
  bool operator==(const ImgOrigin&) const = default;
};

// The scheme, host and port libsoup will connect to, parsed the way libsoup parses.
std::optional<ImgOrigin> imgOriginOf(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  if (!uri) return std::nullopt;
  ImgOrigin o;
  o.scheme = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
  o.host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  o.port = g_uri_get_port(uri);
  g_uri_unref(uri);
  std::transform(o.scheme.begin(), o.scheme.end(), o.scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::transform(o.host.begin(), o.host.end(), o.host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (o.port < 0) o.port = o.scheme == "https" ? 443 : 80;
  if ((o.scheme != "http" && o.scheme != "https") || o.host.empty()) return std::nullopt;
  return o;
}

// One download, which owns itself: it is created with new and deleted in finish. Just one async
// operation is pending at a time, and each callback either starts the next one or calls finish, so
// the object outlives its callbacks and reports once.
struct Fetch {
  size_t cap = 0;
  int hops = 0;
  SoupMessage* message = nullptr;
  GInputStream* stream = nullptr;
  GCancellable* cancel = g_cancellable_new();
  guint timer = 0;
  std::string body;
  std::function<void(std::optional<std::string>)> done;

  ~Fetch() {
    if (timer) g_source_remove(timer);
    if (stream) g_object_unref(stream);
    if (message) g_object_unref(message);
    g_object_unref(cancel);
  }
  // Only cancels. The pending send or read then completes with an error, and that callback calls
  // finish; deleting here would leave GIO holding a dead pointer.
  static gboolean onDeadline(gpointer self) {
    auto* f = static_cast<Fetch*>(self);
    // Returning G_SOURCE_REMOVE destroys the source, so the id is cleared first to keep the
    // destructor from removing it a second time.
    f->timer = 0;
    g_cancellable_cancel(f->cancel);
    return G_SOURCE_REMOVE;
  }
  static void finish(Fetch* f, std::optional<std::string> result) {
    // The callback is moved out and the fetch deleted before the callback runs, so it may start
    // another fetch without meeting this one. The result is a separate value, as the body was
    // moved into it.
    auto done = std::move(f->done);
    delete f;
    // Reached from GIO callbacks: what the view does with the image must not unwind through C.
    if (done) guardCallback("md_image fetch", [&] { done(std::move(result)); });
  }
  // Every hop passes the same address check; libsoup follows no redirect by itself.
  bool send(const std::string& url) {
    // Returns false with nothing started, and the caller must then end the fetch. On true, onSent
    // takes over.
    if (!isPublicImageUrl(url)) return false;
    SoupMessage* next = soup_message_new("GET", url.c_str());
    if (!next) return false;
    soup_message_add_flags(next, SOUP_MESSAGE_NO_REDIRECT);
    // On a redirect the previous hop's message is released only now, after its URI has served to
    // resolve the new address.
    if (message) g_object_unref(message);
    message = next;
    soup_session_send_async(session(), message, G_PRIORITY_DEFAULT, cancel, &Fetch::onSent, this);
    return true;
  }
  // Collects the body piece by piece: a null result is an error or a cancel, zero bytes mean the
  // end of the stream, and anything else is appended before the next read.
  static void onRead(GObject* source, GAsyncResult* res, gpointer self) {
    auto* f = static_cast<Fetch*>(self);
    GError* error = nullptr;
    GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), res, &error);
    if (!bytes) {
      if (error) g_error_free(error);
      return finish(f, std::nullopt);
    }
    gsize n = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &n));
    if (n == 0) {
      g_bytes_unref(bytes);
      return finish(f, std::move(f->body));
    }
    // Counts bytes as they arrive, which also covers a server that declared no length or too small
    // a one.
    if (f->body.size() + n > f->cap) {  // over the cap: stop reading at once
      g_bytes_unref(bytes);
      g_cancellable_cancel(f->cancel);
      return finish(f, std::nullopt);
    }
    f->body.append(data, n);
    g_bytes_unref(bytes);
    f->read();
  }
  void read() {
    g_input_stream_read_bytes_async(stream, 64 * 1024, G_PRIORITY_DEFAULT, cancel, &Fetch::onRead,
                                    this);
  }
  // Runs once per hop, when the response headers are in. A redirect restarts the cycle through
  // send, a 2xx answer goes on to read, and the rest fail.
  static void onSent(GObject* source, GAsyncResult* res, gpointer self) {
    auto* f = static_cast<Fetch*>(self);
    GError* error = nullptr;
    f->stream = soup_session_send_finish(SOUP_SESSION(source), res, &error);
    if (!f->stream) {
      if (error) g_error_free(error);
      return finish(f, std::nullopt);
    }
    guint status = soup_message_get_status(f->message);
    SoupMessageHeaders* headers = soup_message_get_response_headers(f->message);
    if (SOUP_STATUS_IS_REDIRECTION(status)) {
      const char* location = soup_message_headers_get_one(headers, "Location");
      // The count rises before the comparison, so with maxRedirects at 2 the third redirect fails.
      // Location may be relative and is resolved against the address of the current hop.
      GUri* next = location && ++f->hops <= limitsRef().maxRedirects
                       ? g_uri_parse_relative(soup_message_get_uri(f->message), location,
                                              static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr)
                       : nullptr;
      // The stream of the redirect answer is dropped and nulled before the next hop, whose onSent
      // stores a new one in the same field.
      g_object_unref(f->stream);
      f->stream = nullptr;
      if (!next) return finish(f, std::nullopt);
      char* text = g_uri_to_string(next);
      g_uri_unref(next);
      std::string url = text ? text : "";
      g_free(text);
      if (!f->send(url)) return finish(f, std::nullopt);
      return;
    }
    // A declared length over the cap fails before any body is read. An absent length comes back as
    // 0 and is left to the check in onRead.
    goffset declared = soup_message_headers_get_content_length(headers);
    if (status < 200 || status > 299 || (declared > 0 && static_cast<size_t>(declared) > f->cap))
      return finish(f, std::nullopt);
    f->read();
  }
};

// One cached outcome. A null image records a failure, and only then is the time consulted.
struct Kept {
  std::shared_ptr<const DecodedImage> image;  // none: failed
  std::chrono::steady_clock::time_point failedAt;
};

// Finished images and the callbacks of loads under way. Each entry holds its iterator into the
// order list, so the two must change together. Images are shared, so evicting one doesn't take it
// from a view that shows it.
struct Cache {
  std::list<std::string> order;  // newest first
  std::map<std::string, std::pair<Kept, std::list<std::string>::iterator>> entries;
  std::map<std::string, std::vector<std::function<void(std::shared_ptr<const DecodedImage>)>>>
      pending;
  // Replaces an old entry for the key, then evicts from the back beyond 64. Order follows
  // insertion: a lookup doesn't move an entry forward.
  void put(const std::string& key, Kept kept) {
    if (auto it = entries.find(key); it != entries.end()) {
      order.erase(it->second.second);
      entries.erase(it);
    }
    order.push_front(key);
    entries.emplace(key, std::make_pair(std::move(kept), order.begin()));
    // The map entry goes first because its key is read from the list node that pop_back destroys.
    while (order.size() > 64) {
      entries.erase(order.back());
      order.pop_back();
    }
  }
  // Stores the result, null included, before telling the waiters. Their list is detached from the
  // map first, so a waiter that asks for the same key again finds the cache and can't alter the
  // list being walked.
  void deliver(const std::string& key, std::shared_ptr<const DecodedImage> image) {
    put(key, {image, std::chrono::steady_clock::now()});
    auto waiters = std::move(pending[key]);
    pending.erase(key);
    for (auto& w : waiters) w(image);
  }
};

Cache& cache() {
  static Cache c;
  return c;
}

// Data URL bytes, keyed by the digest of the URL so that long URLs are not kept twice.
struct DataUrlCache {
  static constexpr size_t kEntries = 32;
  static constexpr size_t kBytes = 32u << 20;
  std::list<std::pair<std::string, std::shared_ptr<const std::string>>> order;  // newest first
  std::map<std::string, decltype(order)::iterator> index;
  size_t total = 0;
};

DataUrlCache& dataUrls() {
  static DataUrlCache c;
  return c;
}

// Returns the decoded bytes, or an empty string for each kind of failure: wrong type, bad encoding
// or too large.
std::string decodeDataUrl(const std::string& url, size_t maxBytes) {
  if (!markdown::isDataUrl(url)) return {};
  size_t comma = url.find(',');
  if (comma == std::string::npos) return {};
  // Skips the five characters of "data:". For "data:image/png;base64,AAAA" the header is
  // "image/png;base64" and the type "image/png".
  std::string header = url.substr(5, comma - 5);
  std::transform(header.begin(), header.end(), header.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string type = header.substr(0, header.find(';'));
  type.erase(std::remove_if(type.begin(), type.end(),
                            [](unsigned char c) { return std::isspace(c) != 0; }),
             type.end());
  if (type.rfind("image/", 0) != 0) return {};
  std::string_view payload = std::string_view(url).substr(comma + 1);
  if (imgEndsWith(header, ";base64")) {
    std::string compact;
    compact.reserve(payload.size());
    for (char c : payload)
      if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    // Four characters carry at most three bytes, so this stops oversized input before it is
    // decoded. The slack of 3 allows for padding: eight characters ending in "==" estimate 6 bytes
    // but hold 4, which fits a limit of 4. The exact size is checked after decoding.
    if (compact.size() / 4 * 3 > maxBytes + 3) return {};
    try {
      std::string bytes = base64Decode(compact);
      return bytes.size() <= maxBytes ? bytes : std::string();
    } catch (...) {
      return {};
    }
  }
  // Without ";base64" the payload is percent-encoded. It is unescaped as bytes, not text, so it
  // may contain zeros; a malformed escape gives null.
  GBytes* bytes =
      g_uri_unescape_bytes(payload.data(), static_cast<gssize>(payload.size()), nullptr, nullptr);
  if (!bytes) return {};
  gsize n = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &n));
  std::string out = n <= maxBytes ? std::string(data, n) : std::string();
  g_bytes_unref(bytes);
  return out;
}

// The queue for callers that bring none of their own.
std::shared_ptr<DecodeQueue> sharedDecodes() {
  static auto q = std::make_shared<DecodeQueue>();
  return q;
}

// The declared size is checked before any decoder runs; rasters come out at the size shown.
std::shared_ptr<DecodedImage> decode(const std::string& bytes, ImageRequest request,
                                     long long maxPixels) {
  ImageProbe probe = checkImage(bytes, maxPixels);
  auto out = std::make_shared<DecodedImage>();
  out->width = probe.size.width;
  out->height = probe.size.height;
  if (probe.format == ImageFormat::svg) {
    std::string doc = markdown::normalizeSvgText(bytes);
    GError* error = nullptr;
    // From memory and without a base file: external references cannot load.
    RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &error);
    if (error) g_error_free(error);
    if (!h) return nullptr;
    out->svg = h;
    return out;
  }
  // Decodes for the size on screen times the display scale, at least 1 and never beyond the
  // natural size. A 2000x1000 picture with no given size shows at 480x240, so at scale 2 it is
  // decoded to 960x480.
  auto [w, h] = shownImageSize(out->width, out->height, request.width, request.height);
  int scale = std::clamp(request.scale, 1, 4);
  ImageSize target{std::clamp(static_cast<int>(std::ceil(w * scale)), 1, probe.size.width),
                   std::clamp(static_cast<int>(std::ceil(h * scale)), 1, probe.size.height)};
  out->pixbuf = decodeRasterAt(bytes, probe, target);
  return out;
}

// Sizes are written in hundredths and a missing one as "-": width 120.5 at scale 2 gives
// "12050x-@2". Different sizes of one URL are thus cached apart, as their pixels differ.
std::string requestKey(const ImageRequest& r) {
  auto side = [](std::optional<double> v) {
    return v ? std::to_string(static_cast<long long>(std::llround(*v * 100))) : std::string("-");
  };
  return side(r.width) + "x" + side(r.height) + "@" + std::to_string(r.scale);
}

// The parameters are by value because the coroutine outlives the call that starts it.
Task<void> decodeAndDeliver(std::string key, std::shared_ptr<const std::string> bytes,
                            ImageRequest request, std::function<void()> release) {
  long long maxPixels = limitsRef().maxPixels;
  auto job = [bytes, request, maxPixels] {
    std::shared_ptr<DecodedImage> r;
    // An exception from the decoder becomes a null image, so the code after the await still frees
    // the slot and answers the waiters.
    try {
      r = decode(*bytes, request, maxPixels);
    } catch (...) {
      r = nullptr;
    }
    return r;
  };
  std::shared_ptr<DecodedImage> image = co_await runOnWorker(std::move(job));
  // The slot is given back before delivery, so the next decode starts without waiting for the
  // views' callbacks.
  release();
  cache().deliver(key, image);
}

}  // namespace

DecodedImage::~DecodedImage() {
  if (svg) g_object_unref(svg);
  if (pixbuf) g_object_unref(pixbuf);
}

void setImageFetchLimits(const ImageFetchLimits& limits) {
  limitsRef() = limits;
}
const ImageFetchLimits& imageFetchLimits() {
  return limitsRef();
}

// Both the first address and every redirect pass here. An allowed origin skips the host test but
// must still be a fetchable image URL; an allowed entry that doesn't parse matches nothing.
bool isPublicImageUrl(const std::string& url) {
  if (!markdown::isFetchableImageUrl(url)) return false;
  auto origin = imgOriginOf(url);
  if (!origin) return false;
  for (const auto& allowed : limitsRef().allowedPrivateOrigins)
    if (imgOriginOf(allowed) == origin) return true;
  return imgPublicHost(origin->host);
}

// Calls done once and never before returning, even for a refused URL, which is answered with
// nullopt at the next frame.
void fetchBytes(const std::string& url, size_t maxBytes,
                std::function<void(std::optional<std::string>)> done) {
  auto* f = new Fetch;
  f->cap = maxBytes;
  f->done = std::move(done);
  if (!f->send(url)) {
    beforeNextFrame([f] { Fetch::finish(f, std::nullopt); });
    return;
  }
  // One deadline for the whole image, however the server paces its bytes.
  f->timer = g_timeout_add(static_cast<guint>(limitsRef().deadline.count()), &Fetch::onDeadline, f);
}

// Returns shared bytes, empty when the URL can't be decoded. Failures are cached too, so a broken
// URL isn't decoded again while its entry lasts.
std::shared_ptr<const std::string> dataUrlBytes(const std::string& url, size_t maxBytes) {
  auto& c = dataUrls();
  std::string key = sha1Hex(url);
  if (auto it = c.index.find(key); it != c.index.end()) {
    // splice moves the node without copying it, so the iterator in the index stays valid.
    c.order.splice(c.order.begin(), c.order, it->second);
    return it->second->second;
  }
  auto bytes = std::make_shared<const std::string>(decodeDataUrl(url, maxBytes));
  c.order.emplace_front(key, bytes);
  c.index[key] = c.order.begin();
  c.total += bytes->size();
  // Evicts the oldest until both bounds hold, but the newest entry stays even if it alone exceeds
  // the byte bound. Callers holding evicted bytes keep them.
  while (c.order.size() > DataUrlCache::kEntries ||
         (c.total > DataUrlCache::kBytes && c.order.size() > 1)) {
    c.total -= c.order.back().second->size();
    c.index.erase(c.order.back().first);
    c.order.pop_back();
  }
  return bytes;
}

size_t dataUrlCacheEntries() {
  return dataUrls().order.size();
}
size_t dataUrlCacheBytes() {
  return dataUrls().total;
}

// A job gets a done function and must call it exactly once, when its work has ended; until then it
// occupies a slot.
void DecodeQueue::run(std::function<void(std::function<void()> done)> job) {
  waiting_.push_back(std::move(job));
  startNext();
}

void DecodeQueue::startNext() {
  while (active_ < limit_ && !waiting_.empty()) {
    auto job = std::move(waiting_.front());
    waiting_.pop_front();
    // The slot is counted before the job is called, since a job may call done at once. With a
    // limit of 2 and three jobs, the third starts when either of the first two is done.
    ++active_;
    maxActive_ = std::max(maxActive_, active_);
    // The captured pointer keeps the queue alive until the job ends, even if its document is gone.
    // It requires the queue to be owned by a shared_ptr.
    job([self = shared_from_this()] {
      --self->active_;
      self->startNext();
    });
  }
}

// Given sizes win and aren't capped; one given side sets the other from the natural ratio, so
// 800x600 with width 200 shows at 200x150. With neither, 960x600 becomes 480x300. The max with 1
// avoids dividing by zero.
std::pair<double, double> shownImageSize(double naturalWidth, double naturalHeight,
                                         std::optional<double> width,
                                         std::optional<double> height) {
  double w = naturalWidth, h = naturalHeight;
  // A picture sits in its paragraph at this size, and the paragraph can grow no narrower than
  // it: without a cap a wide picture would push the whole answer past a narrow window.
  if (w > 480) {
    h = h * 480 / w;
    w = 480;
  }
  if (width && height) return {*width, *height};
  if (width) return {*width, *width * naturalHeight / std::max(1.0, naturalWidth)};
  if (height) return {*height * naturalWidth / std::max(1.0, naturalHeight), *height};
  return {w, h};
}

// Calls done later, never from inside this call, whether the answer comes from the cache or a new
// load. A null image means failure.
void loadImage(const std::string& url,
               std::function<void(std::shared_ptr<const DecodedImage>)> done, ImageRequest request,
               std::shared_ptr<DecodeQueue> decodes) {
  bool data = markdown::isDataUrl(url);
  // A data URL enters the key by its digest, since the text itself can be very long.
  std::string key = (data ? "data:" + sha1Hex(url) : url) + "#" + requestKey(request);
  auto& c = cache();
  if (auto it = c.entries.find(key); it != c.entries.end()) {
    const Kept& k = it->second.first;
    // An image stays valid as long as it is cached, a failure only for retryAfter. An older
    // failure falls through to a new load.
    bool fresh = k.image || std::chrono::steady_clock::now() - k.failedAt < limitsRef().retryAfter;
    if (fresh) {
      auto image = k.image;
      beforeNextFrame([done = std::move(done), image] { done(image); });
      return;
    }
  }
  auto& waiters = c.pending[key];
  waiters.push_back(std::move(done));
  // Someone else's load for this key is already running and will answer this callback too. The
  // queue passed by this caller is then not used.
  if (waiters.size() > 1) return;
  if (!decodes) decodes = sharedDecodes();
  size_t cap = markdown::isSvgUrl(url) ? limitsRef().svgBytes : limitsRef().rasterBytes;
  auto startDecode = [key, request, decodes](std::shared_ptr<const std::string> bytes) {
    // Empty bytes stand for a failed fetch or data URL and are recorded as a failure without
    // taking a decode slot.
    if (bytes->empty()) return cache().deliver(key, nullptr);
    decodes->run([key, request, bytes](std::function<void()> release) {
      spawn(decodeAndDeliver(key, bytes, request, std::move(release)));
    });
  };
  if (data) {
    auto bytes = dataUrlBytes(url, cap);
    beforeNextFrame([startDecode, bytes] { startDecode(bytes); });
    return;
  }
  fetchBytes(url, cap, [startDecode](std::optional<std::string> bytes) {
    startDecode(std::make_shared<const std::string>(bytes ? std::move(*bytes) : std::string()));
  });
}

// Leaves the pending lists alone: loads under way still need them to reach their callbacks, and
// will store their results afterwards.
void clearImageCache() {
  auto& c = cache();
  c.entries.clear();
  c.order.clear();
}

void paintImagePlaceholder(cairo_t* c, double w, double h, const ImageColors& colors, bool failed,
                           double progress) {
  setColour(c, colors.fill);
  cairo_rectangle(c, 0, 0, w, h);
  cairo_fill(c);
  setColour(c, colors.border);
  cairo_set_line_width(c, 1);
  // The half-pixel inset puts the 1 px line on whole pixels, inside the box.
  cairo_rectangle(c, 0.5, 0.5, w - 1, h - 1);
  cairo_stroke(c);
  // The glyph, an image or a crossed-out image, as large as the box allows up to 35 px; its
  // ink is centred, since icon fonts leave uneven room around it.
  double size = std::min({w, h, 35.0});
  if (size > 0) {
    auto layout = pango_cairo_create_layout(c);
    std::string glyph = failed ? "\xEE\x87\x80" : "\xEE\x83\xB6";  // U+E1C0, U+E0F6
    pango_layout_set_text(layout, glyph.c_str(), -1);
    auto* font = pango_font_description_new();
    pango_font_description_set_family(font, IconGlyph::kFontFamily);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    PangoRectangle ink{};
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    setColour(c, colors.foreground);
    // Subtracts the ink's own offset: in an 80 px box, ink 20 wide starting at 2 is drawn from 28,
    // so it covers 30 to 50.
    cairo_move_to(c, (w - ink.width) / 2 - ink.x, (h - ink.height) / 2 - ink.y);
    pango_cairo_show_layout(c, layout);
    g_object_unref(layout);
  }
  if (!failed) {
    double bar = w * std::clamp(progress, 0.0, 1.0);
    if (bar > 0) {
      setColour(c, colors.foreground);
      cairo_rectangle(c, 0, h - 5, bar, 5);
      cairo_fill(c);
    }
  }
}

MdImageView::MdImageView(const std::string& url, std::optional<double> width,
                         std::optional<double> height, ImageColors colors, std::string alt,
                         std::shared_ptr<DecodeQueue> decodes)
    : width_(width), height_(height), colors_(colors) {
  set_name("md-image");
  if (!alt.empty()) set_tooltip_text(alt);
  applySize();
  if (!markdown::isDataUrl(url) && !isPublicImageUrl(url)) {
    state_ = State::failed;
    return;
  }
  // The load can finish after the view is destroyed. The callback tests this pointer, which
  // expires with the view, before touching any member.
  std::weak_ptr<bool> alive = alive_;
  ImageRequest request{width, height, std::max(1, get_scale_factor())};
  loadImage(
      url,
      [this, alive](std::shared_ptr<const DecodedImage> image) {
        if (alive.expired()) return;
        image_ = std::move(image);
        state_ = image_ ? State::ready : State::failed;
        applySize();
        queue_resize();
        queue_draw();
      },
      request, std::move(decodes));
}

MdImageView::~MdImageView() = default;

void MdImageView::setProgress(double progress) {
  progress = std::clamp(progress, 0.0, 1.0);
  if (progress == progress_) return;
  progress_ = progress;
  if (state_ == State::loading) queue_draw();
}

void MdImageView::applySize() {
  // Before the image is known a square stands in, of the one size given or 80.
  auto [w, h] = image_ ? shownImageSize(image_->width, image_->height, width_, height_)
                       : shownImageSize(80, 80, width_, height_);
  // Rounds to the nearest pixel and asks for at least 1, so a tiny picture still has a box.
  set_size_request(std::max(1, int(w + 0.5)), std::max(1, int(h + 0.5)));
}

bool MdImageView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  double w = get_allocated_width(), h = get_allocated_height();
  cairo_t* c = cr->cobj();
  if (state_ != State::ready) {
    paintImagePlaceholder(c, w, h, colors_, state_ == State::failed, progress_);
    return true;
  }
  if (image_->pixbuf) {
    // Pixbuf pixels are mapped onto the allocated box: one 960 wide in a 480 box is scaled by 0.5,
    // which keeps its detail on a display with scale 2.
    cr->save();
    cr->scale(w / std::max(1, gdk_pixbuf_get_width(image_->pixbuf)),
              h / std::max(1, gdk_pixbuf_get_height(image_->pixbuf)));
    gdk_cairo_set_source_pixbuf(c, image_->pixbuf, 0, 0);
    cr->paint();
    cr->restore();
  } else if (image_->svg) {
    RsvgRectangle viewport{0, 0, w, h};
    rsvg_handle_render_document(image_->svg, c, &viewport, nullptr);
  }
  return true;
}

MdSvgView::MdSvgView(const std::string& document, double width, double height, bool complete,
                     ImageColors colors)
    : complete_(complete), colors_(colors) {
  set_name("md-svg");
  set_size_request(std::max(1, int(width + 0.5)), std::max(1, int(height + 0.5)));
  // No handle is made here. An incomplete document then draws as blank space, while a complete one
  // over the length limit draws the failed placeholder, like one that doesn't parse.
  if (!complete || document.size() > 200000) return;
  std::string doc = markdown::normalizeSvgText(document);
  GError* error = nullptr;
  handle_ =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &error);
  if (error) g_error_free(error);
}

MdSvgView::~MdSvgView() {
  if (handle_) g_object_unref(handle_);
}

bool MdSvgView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  double w = get_allocated_width(), h = get_allocated_height();
  if (!complete_) return true;  // reserved while the element streams in
  if (!handle_) {
    paintImagePlaceholder(cr->cobj(), w, h, colors_, true);
    return true;
  }
  RsvgRectangle viewport{0, 0, w, h};
  rsvg_handle_render_document(handle_, cr->cobj(), &viewport, nullptr);
  return true;
}

}  // namespace pexaro::mdview
