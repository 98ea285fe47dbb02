/*
 * Gives the SVG text for an avatar address from an in-memory LRU, then the disk store, then a
 * request that carries the user's access token. load skips addresses whose last failure is still
 * backing off and runs resolve through inFlight_; resolve tries the disk, then fetch, and puts
 * what fetch brought into both caches. fetch takes one of a limited number of slots, refuses
 * addresses outside the avatar service and records in failures_ how long an address must rest.
 */
#include "core/user/avatar_svg_service.h"

#include <gio/gio.h>

#include <chrono>

#include "core/crypto/digest.h"
#include "core/log/log.h"
#include "core/net/http_client.h"
#include "core/net/soup_http_client.h"
#include "core/services/avatar_disk_store.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "core/user/avatar_builder.h"
#include "core/user/profile_backend.h"

namespace pexaro {

namespace {

std::unique_ptr<AvatarSvgService>& avatarSvgSlot() {
  static std::unique_ptr<AvatarSvgService> s;
  return s;
}

struct Origin {
  std::string scheme, host;
  int port = -1;
  bool valid = false;
};

Origin originOf(const std::string& address) {
  Origin o;
  GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return o;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  if (scheme && host && *host) {
    gchar* s = g_ascii_strdown(scheme, -1);
    gchar* h = g_ascii_strdown(host, -1);
    o.scheme = s;
    o.host = h;
    g_free(s);
    g_free(h);
    o.port = g_uri_get_port(uri);
    // A missing port becomes the scheme's default, so an https address without a port equals the
    // same one with port 443. Schemes other than http and https keep -1.
    if (o.port < 0) o.port = o.scheme == "https" ? 443 : o.scheme == "http" ? 80 : -1;
    // An address with a user part before the host stays invalid, so mayCarryToken turns it down.
    o.valid = !g_uri_get_userinfo(uri);
  }
  g_uri_unref(uri);
  return o;
}

// Names other than localhost are not looked up: text that is no numeric address gives false, while
// the whole IPv4 127 block gives true.
bool isLoopback(const std::string& host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  GInetAddress* a = g_inet_address_new_from_string(host.c_str());
  if (!a) return false;
  bool loop = g_inet_address_get_is_loopback(a);
  g_object_unref(a);
  return loop;
}

}  // namespace

AvatarSvgService::AvatarSvgService(Parts parts) : parts_(std::move(parts)) {}
// resolve and fetch keep a copy of this shared flag and check it after their network waits, before
// they touch members again.
AvatarSvgService::~AvatarSvgService() {
  *alive_ = false;
}

AvatarSvgService& AvatarSvgService::instance() {
  auto& s = avatarSvgSlot();
  if (!s) {
    Parts parts;
    parts.http = std::make_shared<SoupHttpClient>();
    parts.token = supabaseToken;
    parts.disk = AvatarDiskStore::shared();
    s.reset(new AvatarSvgService(std::move(parts)));
  }
  return *s;
}

void AvatarSvgService::setInstanceForTesting(std::unique_ptr<AvatarSvgService> service) {
  avatarSvgSlot() = std::move(service);
}

// Only a missing token source is filled in; without a disk store the service works from memory and
// network alone.
std::unique_ptr<AvatarSvgService> AvatarSvgService::custom(Parts parts) {
  if (!parts.token) parts.token = supabaseToken;
  return std::unique_ptr<AvatarSvgService>(new AvatarSvgService(std::move(parts)));
}

// Only the start is tested: "  <svg width" passes, while an HTML page or text that opens with an
// XML declaration does not.
bool AvatarSvgService::looksLikeSvg(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && g_ascii_isspace(text[i])) ++i;
  return text.substr(i, 4) == "<svg";
}

// 32 hex digits, half of the SHA-256, give a key of fixed length whatever the address contains.
std::string AvatarSvgService::diskId(const std::string& address) {
  return sha256Hex(address).substr(0, 32);
}

// Scheme, host and port must all equal those of the service base; the path plays no part. Plain
// http passes only for a loopback host, since the token would otherwise cross the network
// unencrypted.
bool AvatarSvgService::mayCarryToken(const std::string& address) const {
  Origin target = originOf(address);
  Origin own = originOf(parts_.serviceBase.empty() ? avatar::serviceBase() : parts_.serviceBase);
  if (!target.valid || !own.valid) return false;
  if (target.scheme != own.scheme || target.host != own.host || target.port != own.port)
    return false;
  if (target.scheme == "https") return true;
  return target.scheme == "http" && isLoopback(target.host);
}

bool AvatarSvgService::backingOff(const std::string& address) const {
  auto it = failures_.find(address);
  return it != failures_.end() && Clock::instance().nowMs() < it->second;
}

std::optional<std::string> AvatarSvgService::peek(const std::string& address) {
  auto it = index_.find(address);
  if (it == index_.end()) return std::nullopt;
  // splice moves the node to the recently used end without copying it, and the iterators in index_
  // stay valid.
  lru_.splice(lru_.end(), lru_, it->second);
  return it->second->second;
}

Task<std::optional<std::string>> AvatarSvgService::load(std::string address) {
  if (auto hit = peek(address)) co_return hit;
  if (auto f = failures_.find(address); f != failures_.end()) {
    if (Clock::instance().nowMs() < f->second) co_return std::nullopt;
    failures_.erase(f);
  }
  auto work = [this, address] { return resolve(this, address); };
  co_return co_await inFlight_.run(address, work);
}

Task<std::optional<std::string>> AvatarSvgService::resolve(AvatarSvgService* self,
                                                           std::string address) {
  std::string id = diskId(address);
  // Disk text must pass the same size and prefix tests as a reply. A damaged copy falls through to
  // the network, and the next good answer is written under the same id.
  if (auto text = self->parts_.disk ? self->parts_.disk->read(id) : std::nullopt;
      text && text->size() <= kMaxBody && looksLikeSvg(*text)) {
    self->remember(address, *text);
    co_return text;
  }
  auto alive = self->alive_;
  std::optional<std::string> svg = co_await self->fetch(address);
  if (!*alive || !svg) co_return svg;
  self->remember(address, *svg);
  if (self->parts_.disk) self->parts_.disk->write(id, *svg);
  co_return svg;
}

Task<void> AvatarSvgService::acquire() {
  if (active_ < kMaxConcurrent) {
    ++active_;
    co_return;
  }
  auto waiter = std::make_shared<Completer<void>>();
  waiters_.push_back(waiter);
  co_await waiter->future();
}

void AvatarSvgService::release() {
  if (!waiters_.empty()) {
    // The slot passes straight to the first waiter; the count stays.
    auto next = waiters_.front();
    // Taken off the queue before complete(), which may resume a coroutine that calls release()
    // itself.
    waiters_.pop_front();
    next->complete();
    return;
  }
  --active_;
}

Task<std::optional<std::string>> AvatarSvgService::fetch(std::string address) {
  co_await acquire();
  auto alive = alive_;
  std::optional<std::string> result;
  int64_t backoff = 0;
  try {
    if (!mayCarryToken(address)) {
      debugLog("🖼️ AvatarSvgService: endereço fora do serviço de avatares recusado");
      backoff = kRefusedBackoffMs;
    } else {
      std::optional<HttpResponse> res;
      // The first try uses the current token; a 401 brings one more with a forced refresh. A
      // second 401 ends the loop and gets the transient backoff, not the refused one.
      for (int attempt = 0; attempt < 2; ++attempt) {
        auto token = co_await parts_.token(attempt == 1);
        if (!*alive) co_return std::nullopt;
        if (!token || token->empty()) {
          res.reset();
          break;
        }
        HttpRequest req;
        req.url = address;
        req.headers.set("Authorization", "Bearer " + *token);
        req.headers.set("Accept", "image/svg+xml");
        req.timeout = std::chrono::milliseconds(kTimeoutMs);
        req.maxBodyBytes = kMaxBody;
        // A redirect could hand the token to another host; it counts as a failure instead.
        req.followRedirects = false;
        auto send = parts_.http->send(std::move(req));
        res = co_await withTimeout(std::move(send), std::chrono::milliseconds(kTimeoutMs));
        if (!*alive) co_return std::nullopt;
        if (res->status != 401) break;
      }
      if (!res) {
        backoff = kTransientBackoffMs;
      } else if (res->status == 200) {
        if (res->body.size() <= kMaxBody && looksLikeSvg(res->body))
          result = std::move(res->body);
        else
          backoff = kRefusedBackoffMs;
      } else if (res->status == 400 || res->status == 404) {
        backoff = kRefusedBackoffMs;
      } else {
        backoff = kTransientBackoffMs;
      }
    }
  } catch (const std::exception& e) {
    if (!*alive) co_return std::nullopt;
    debugLog("🖼️ AvatarSvgService: pedido falhou ({})", e.what());
    // An oversized reply is refused like a body that is no SVG, not retried soon.
    auto* http = dynamic_cast<const HttpError*>(&e);
    backoff =
        http && http->kind() == HttpError::Kind::tooLarge ? kRefusedBackoffMs : kTransientBackoffMs;
  }
  if (backoff) fail(address, backoff);
  release();
  co_return result;
}

void AvatarSvgService::remember(const std::string& key, const std::string& svg) {
  // Each text counts as twice its length, here and on removal, so bytes_ stays in step: an SVG of
  // 3,000 bytes adds 6,000.
  size_t size = 2 * svg.size();
  // An SVG over the limit by itself is left out; otherwise the loop below would evict everything,
  // the new entry included.
  if (size > kMaxBytes) return;
  if (auto it = index_.find(key); it != index_.end()) {
    bytes_ -= 2 * it->second->second.size();
    lru_.erase(it->second);
    index_.erase(it);
  }
  lru_.emplace_back(key, svg);
  index_[key] = std::prev(lru_.end());
  bytes_ += size;
  while (lru_.size() > kMaxEntries || bytes_ > kMaxBytes) {
    bytes_ -= 2 * lru_.front().second.size();
    index_.erase(lru_.front().first);
    lru_.pop_front();
  }
}

void AvatarSvgService::fail(const std::string& key, int64_t durationMs) {
  failures_[key] = Clock::instance().nowMs() + durationMs;
}

Task<std::optional<std::string>> AvatarSvgService::supabaseToken(bool forceRefresh) {
  try {
    SupabaseClient* client = profile_backend::client();
    if (!client) co_return std::nullopt;
    const auto& session = client->auth().currentSession();
    if (!session) co_return std::nullopt;
    // Copied because the session behind the reference may change during the co_await below.
    std::string current = session->accessToken;
    if (!forceRefresh) {
      // expiresAt is in seconds and the clock in milliseconds, hence the factor 1000. With 0 the
      // token is used as it is, without an expiry check.
      if (session->expiresAt == 0 ||
          session->expiresAt * 1000 - Clock::instance().nowMs() >= kTokenMarginMs)
        co_return current;
      co_return co_await client->auth().validAccessToken();
    }
    auto refreshed = co_await client->auth().refreshAfterUnauthorized(current);
    co_return refreshed ? refreshed : std::optional<std::string>(current);
  } catch (const std::exception& e) {
    debugLog("🖼️ AvatarSvgService: token indisponível ({})", e.what());
  }
  co_return std::nullopt;
}

}  // namespace pexaro
