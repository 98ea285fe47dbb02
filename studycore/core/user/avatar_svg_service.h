#pragma once
// Every avatar SVG passes through here: memory (500 entries, 6 MiB), then the disk store, then
// one request per address with at most six running at once, and a back-off for addresses that
// failed. The session's token goes only to the configured avatar host, over HTTPS (plain HTTP
// only on loopback), and never along a redirect. load() never fails.

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/completer.h"
#include "core/async/single_flight.h"
#include "core/async/task.h"

namespace pexaro {

class HttpClient;
class AvatarDiskStore;

class AvatarSvgService {
 public:
  static constexpr int kMaxConcurrent = 6;
  static constexpr std::size_t kMaxEntries = 500;
  static constexpr std::size_t kMaxBytes = 6'291'456;
  static constexpr std::size_t kMaxBody = 204'800;
  static constexpr int64_t kTimeoutMs = 12'000;
  static constexpr int64_t kTransientBackoffMs = 20'000;
  static constexpr int64_t kRefusedBackoffMs = 600'000;
  static constexpr int64_t kTokenMarginMs = 30'000;

  // Gives the bearer token, refreshed first when forced; none without a session.
  using TokenProvider = std::function<Task<std::optional<std::string>>(bool forceRefresh)>;

  struct Parts {
    std::shared_ptr<HttpClient> http;
    TokenProvider token;
    std::shared_ptr<AvatarDiskStore> disk;
    // Where the token may go: scheme, host and port of this address (empty: the service base of
    // avatar_builder, read at each request).
    std::string serviceBase;
  };

  static AvatarSvgService& instance();
  // Replaces the shared instance (tests); nullptr goes back to the default parts.
  static void setInstanceForTesting(std::unique_ptr<AvatarSvgService> service);
  static std::unique_ptr<AvatarSvgService> custom(Parts parts);

  Task<std::optional<std::string>> load(std::string address);
  std::optional<std::string> peek(const std::string& address);

  static bool looksLikeSvg(std::string_view text);
  // First 32 hex characters of SHA-256 of the address.
  static std::string diskId(const std::string& address);
  // HTTPS to the service's own host, or plain HTTP when both are on loopback.
  bool mayCarryToken(const std::string& address) const;

  // For tests.
  std::size_t memoryEntries() const { return lru_.size(); }
  std::size_t memoryBytes() const { return bytes_; }
  bool backingOff(const std::string& address) const;
  int activeRequests() const { return active_; }

  ~AvatarSvgService();

 private:
  explicit AvatarSvgService(Parts parts);
  static Task<std::optional<std::string>> resolve(AvatarSvgService* self, std::string address);
  Task<std::optional<std::string>> fetch(std::string address);
  Task<void> acquire();
  void release();
  void remember(const std::string& key, const std::string& svg);
  void fail(const std::string& key, int64_t durationMs);
  static Task<std::optional<std::string>> supabaseToken(bool forceRefresh);

  Parts parts_;
  std::list<std::pair<std::string, std::string>> lru_;  // least recently used first
  std::map<std::string, std::list<std::pair<std::string, std::string>>::iterator> index_;
  std::size_t bytes_ = 0;
  SingleFlight<std::string, std::optional<std::string>> inFlight_;
  std::map<std::string, int64_t> failures_;  // retry-after, epoch ms
  int active_ = 0;
  std::deque<std::shared_ptr<Completer<void>>> waiters_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pexaro
