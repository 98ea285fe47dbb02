#pragma once
// The questions of a room with the few room facts the exam needs, kept in memory and in the
// cache store until ten minutes after the exam can no longer run.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "features/screens/simulations/models/simulation_question.h"

namespace pexaro {

struct SimulationQuestionCacheMeta {
  int64_t durationSeconds = 3600;
  std::optional<int64_t> startedAtMs;
  int64_t clockSkewMs = 0;
  std::optional<std::string> title;
  std::optional<std::string> code;
  std::optional<int64_t> maxMembers;
  std::optional<bool> showProgress;

  Json toJson() const;
  static SimulationQuestionCacheMeta fromJson(const Json& map);
  bool operator==(const SimulationQuestionCacheMeta&) const = default;
};

struct SimulationQuestionCacheFacts {
  int64_t clockSkewMs = 0;
  std::optional<std::string> code;
  int64_t durationSeconds = 3600;
  std::optional<int64_t> maxMembers;
  std::optional<bool> showProgress;
  std::optional<int64_t> startedAtMs;
  std::optional<std::string> title;
};

class SimulationQuestionCache {
 public:
  static SimulationQuestionCache& instance();

  // None of these throws; a room id that is not a UUID is cached in memory only.
  void set(const std::string& roomId, SimulationQuestionList questions,
           const SimulationQuestionCacheFacts& facts);
  std::optional<SimulationQuestionList> get(const std::string& roomId);
  std::optional<SimulationQuestionCacheMeta> getMeta(const std::string& roomId);
  void evict(const std::string& roomId);
  // Around the first showing of a list read back from the store: a list whose showing never
  // finished (the app froze or ended meanwhile) is dropped on the next get, not served again.
  void markShowing(const std::string& roomId);
  void markShown(const std::string& roomId);

  static std::optional<SimulationQuestionCacheMeta> decodeMeta(
      const std::optional<std::string>& text);
  static std::optional<SimulationQuestionCacheMeta> decodeMetaJson(const Json& map);
  void resetMemoryForTesting();
  // Drops the copies older versions kept in the preferences (done once on first use).
  void forgetPreferencesCopies();

 private:
  bool memFresh(const std::string& roomId) const;

  std::map<std::string, SimulationQuestionList> memCache_;
  std::map<std::string, int64_t> memExpiry_;
  std::map<std::string, SimulationQuestionCacheMeta> memMeta_;
};

}  // namespace pexaro
