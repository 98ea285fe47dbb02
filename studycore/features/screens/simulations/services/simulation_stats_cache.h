#pragma once
// Replies of the statistics procedures, kept in memory and in the preferences store so that the
// history dashboards open at once. Each kind has its lifetime; per-room entries are bounded by
// the "sim_stats_index" list. Entries belong to the account that wrote them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/json_kinds.h"

namespace pexaro {

class SimulationStatsCache {
 public:
  using Data = std::shared_ptr<const Json>;

  static constexpr int64_t kIndividualTtlSeconds = 300;
  static constexpr int64_t kAnalyticsTtlSeconds = 900;
  static constexpr int64_t kRoomTtlSeconds = 21600;
  static constexpr std::size_t kIndexLimit = 24;
  static constexpr std::size_t kMaxStoredChars = 196608;
  static constexpr const char* kIndexKey = "sim_stats_index";

  // Taken before a backend call; a put made with a ticket older than the last invalidation, or
  // taken for another account, or older than the ticket of the entry already held, stores
  // nothing.
  struct Ticket {
    uint64_t generation = 0;
    uint64_t issued = 0;
    std::string owner;
  };

  static SimulationStatsCache& instance();
  SimulationStatsCache(const SimulationStatsCache&) = delete;
  SimulationStatsCache& operator=(const SimulationStatsCache&) = delete;

  static std::string individualKey();
  static std::string analyticsKey(std::optional<int> days, std::optional<std::string_view> source);
  static std::string rivalsKey(std::optional<int> days);
  static std::string insightsKey(std::string_view roomId);
  static std::string roomKey(std::string_view roomId);

  Ticket ticket();

  Data getIndividual();
  void putIndividual(Json data, const std::optional<Ticket>& ticket = {});
  Data getAnalytics(std::optional<int> days, std::optional<std::string_view> source);
  void putAnalytics(std::optional<int> days, std::optional<std::string_view> source, Json data,
                    const std::optional<Ticket>& ticket = {});
  Data getRivals(std::optional<int> days);
  void putRivals(std::optional<int> days, Json data, const std::optional<Ticket>& ticket = {});
  Data getInsights(std::string_view roomId);
  void putInsights(std::string_view roomId, Json data, const std::optional<Ticket>& ticket = {});
  Data getRoom(std::string_view roomId);
  void putRoom(std::string_view roomId, Json data, const std::optional<Ticket>& ticket = {});

  // An entry that could not be read into its record: gone from both levels.
  void drop(const std::string& key);

  // Drops the individual, analytics and rivals entries (memory and stored); room and insight
  // entries stay.
  void invalidateIndividual();
  // Drops the room's statistics and insights from both levels and from the index.
  void invalidateRoom(std::string_view roomId);
  // After a finished exam was deleted: its room (when given), then the overall entries.
  void onSimulationDeleted(const std::optional<std::string>& roomId);
  // Memory level only.
  void clearMemory();
  // Memory and every stored "sim_stats_" key; the index is left as an empty list.
  void clear();

  // The signed-in account's id; tests replace it.
  void setOwnerSourceForTesting(std::function<std::string()> source);

 private:
  SimulationStatsCache();

  struct Entry {
    Data data;
    int64_t savedAtMs = 0;
    std::string owner;
    uint64_t issued = 0;
  };

  Data read(const std::string& key, int64_t lifetimeSeconds);
  void write(const std::string& key, Json data, bool indexed, const std::optional<Ticket>& ticket);
  void touchIndex(const std::string& key);
  void removeStored(const std::function<bool(const std::string&)>& test,
                    const char* failure = "⚠️ limpeza falhou: ");
  std::string owner() const;

  std::map<std::string, Entry> mem_;
  uint64_t generation_ = 0;
  uint64_t issued_ = 0;
  std::function<std::string()> ownerSource_;
};

}  // namespace pexaro
