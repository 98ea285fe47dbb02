#pragma once
// The one client of every mock-exam procedure and table. Calls never throw to their callers:
// a business failure arrives as the reply's error code, anything thrown as "network_error".

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "features/screens/simulations/models/exam_answer_book.h"
#include "features/screens/simulations/models/simulation_answer_key.h"
#include "features/screens/simulations/models/simulation_availability.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/models/simulation_list_result.h"
#include "features/screens/simulations/models/simulation_question.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/services/simulation_result.h"

namespace pexaro {

class SupabaseClient;
class CloudflareService;
class RealtimeChannel;

// A call that answers nothing but its success.
using RoomAck = std::monostate;

// A change of a member row as the room channel delivers it.
struct RoomMemberChange {
  std::string eventType;  // "INSERT", "UPDATE", "DELETE"
  Json newRow = Json::object();
  Json oldRow = Json::object();
};

class SimulationService {
 public:
  static constexpr int kRawPageSize = 2000;
  static constexpr std::size_t kRawRowCap = 6000;

  explicit SimulationService(SupabaseClient& client, CloudflareService* dataApi = nullptr)
      : client_(&client), dataApi_(dataApi) {}
  // Over the app's backend client.
  static SimulationService& instance();

  // Whether a reply reports success: an object whose "success" is the boolean true.
  static bool isSuccess(const Json& reply);
  // The error code of an unsuccessful reply; "unknown" when it names none.
  static std::string errorCode(const Json& reply);

  Task<SimulationResult<CreateRoomData>> createRoom(SimulationRoomConfig config);

  // Question availability. None of these fails: an empty configuration, 0, the empty ENEM
  // reply, the last known counts or no exams stand for a failure.
  static constexpr int64_t kEnemConfigsTtlMinutes = 10;
  static constexpr int64_t kQuestionCountsTtlSeconds = 3600;
  // The longest exam any mode gives (two ENEM days); a room with more questions is not opened.
  static constexpr int64_t kMaxExamQuestions = 180;
  // Kept for the life of the service once fetched; a failure is not kept.
  Task<OlympiadQuestionConfig> getOlympiadQuestionConfigs(std::string olympiadId);
  // Counted locally once the olympiad's combinations are known.
  Task<int64_t> countAvailableQuestions(std::string olympiadId, int64_t level, int64_t stage,
                                        std::optional<int64_t> year);
  // The reply map, kept for 10 minutes.
  Task<Json> getEnemQuestionConfigs();
  // Questions per olympiad id, kept for an hour; a failure gives the last map whatever its age.
  Task<std::map<std::string, int64_t>> getOlympiadQuestionCounts();
  Task<std::optional<std::vector<OfficialExam>>> getOfficialExams(
      bool isEnem, std::optional<std::string> olympiadId);

  // Invites and the weekly challenges.
  Task<SimulationResult<std::vector<InvitableFriend>>> getInvitableFriends(std::string roomId);
  // The number of users invited.
  Task<SimulationResult<int64_t>> inviteToRoom(std::string roomId,
                                               std::vector<std::string> userIds);
  // Empty on any failure.
  Task<std::vector<RoomInvite>> getMyRoomInvites();
  // The outcome is not looked at.
  Task<void> dismissRoomInvite(std::string roomId);
  Task<std::optional<WeeklyChallenges>> getWeeklyChallenges();
  // `track`: "olympiad" or "enem"; the data is the new room.
  Task<SimulationResult<CreateRoomData>> startWeeklyChallenge(std::string track);
  // This week's rooms of the user (Monday to Sunday, the backend's clock): those she created and
  // those of others she joined. None on any failure.
  struct WeeklyUsage {
    int64_t roomsCreated = 0;
    int64_t roomsJoined = 0;
    // None unless both counts are numbers; a negative count reads 0.
    static std::optional<WeeklyUsage> fromJson(const Json& reply);
  };
  Task<std::optional<WeeklyUsage>> getWeeklyUsage();
  static constexpr int kWeeklyRankingLimit = 50;
  Task<std::optional<WeeklyRanking>> getWeeklyRanking(std::string track);

  // The exam run. A room id that is not a UUID gives "room_not_found" without a call.
  Task<SimulationResult<RoomQuestionsData>> getRoomQuestions(std::string roomId);
  Task<SimulationResult<SaveAnswersData>> saveSimulationAnswers(ExamChangeBatch changes,
                                                                std::string roomId);
  Task<SimulationResult<SubmitResultData>> finishSimulation(ExamChangeBatch changes,
                                                            std::string roomId, bool timedOut);
  // None on any failure, and when the room hides its members' progress.
  Task<std::optional<std::vector<LiveMemberProgress>>> getRoomLiveProgress(std::string roomId);

  Task<SimulationResult<SimulationResultModel>> getSimulationResults(std::string roomId);
  // Follow-up exams: a practice on what was missed, a rematch for the same members, and a
  // practice on the weakest subjects (`source` none: every source).
  Task<SimulationResult<CreateRoomData>> createPracticeFromRoom(std::string roomId);
  Task<SimulationResult<CreateRoomData>> rematchRoom(std::string roomId);
  Task<SimulationResult<CreateRoomData>> createPracticeNow(std::optional<std::string> source);

  Task<SimulationResult<SimulationAnswerKeyModel>> getSimulationAnswerKey(std::string roomId);

  // Rooms. A room id that is not a UUID or a code that is not a join code makes no call and
  // answers as an unknown room would. Codes and ids are never written to the log.
  Task<std::optional<SimulationRoom>> getRoom(std::string roomId);
  Task<std::vector<RoomMember>> getRoomMembersHttp(std::string roomId);
  // The same read, none when it failed.
  Task<std::optional<std::vector<RoomMember>>> readRoomMembers(std::string roomId);
  // User id to profile map ("name", "username", "avatar_url", ...).
  Task<std::map<std::string, Json>> fetchMemberProfiles(std::string roomId);
  Task<std::optional<RoomProgress>> getRoomProgress(std::string roomId);
  Task<SimulationResult<JoinRoomData>> joinRoom(std::string code);
  Task<SimulationResult<RoomAck>> leaveRoom(std::string roomId);
  Task<SimulationResult<RoomAck>> kickMember(std::string roomId, std::string userId);
  Task<SimulationResult<StartRoomData>> startRoom(std::string roomId);
  Task<SimulationResult<RoomAck>> closeRoom(std::string roomId);
  // The new expiry, epoch ms.
  Task<SimulationResult<int64_t>> extendRoom(std::string roomId);
  // The new join code.
  Task<SimulationResult<std::string>> regenerateCode(std::string roomId);
  Task<SimulationResult<RoomAck>> updateRoomConfig(std::string roomId, Json patch);
  Task<SimulationResult<RoomPreviewData>> getRoomPreviewByCode(std::string code);

  // The room's realtime channel "sim-room:<id>:<n>", n growing with every subscription. The
  // status listener hears true once subscribed, false for any other state. Returned at once.
  using RoomListener = std::function<void(const SimulationRoom&)>;
  using StatusListener = std::function<void(bool)>;
  using MemberListener = std::function<void(const RoomMemberChange&)>;
  std::shared_ptr<RealtimeChannel> subscribeRoom(std::string roomId, RoomListener onRoom,
                                                 StatusListener onStatus,
                                                 MemberListener onMember = {});
  // Never fails.
  Task<void> unsubscribe(std::shared_ptr<RealtimeChannel> channel);
  int64_t channelSeq() const { return channelSeq_; }

  // The hub's lists ("ongoing" or "finished"), one page. The one call that throws: a failed call
  // or a reply that cannot be read fails the page.
  Task<SimulationListResult> getUserSimulations(std::string group, int limit, int64_t offset = 0);
  // Deletes one finished exam record of the user.
  Task<SimulationResult<RoomAck>> deleteSimulation(std::string simulationId);

  // Completed exams of the signed-in user; 0 without a user, a row or on any failure.
  Task<int64_t> getUserCompletedSimulationsCount();
  // Every raw answer row of the user, page by page, at most kRawRowCap.
  Task<SimulationResult<std::vector<Json>>> getRawRows();

 private:
  // The reply when it reports success, else the code of the failure.
  // With `observeClock`, a successful reply's "server_now" corrects SimulationClock first.
  Task<SimulationResult<Json>> callRpc(std::string name, nlohmann::json params,
                                       std::optional<std::chrono::milliseconds> timeout = {},
                                       bool observeClock = false);
  Task<SimulationResult<CreateRoomData>> createFrom(std::string procedure, std::string roomId);

  // A reply that reports success, none otherwise; failures are logged under `name`.
  Task<std::optional<Json>> callOptional(std::string name, nlohmann::json params,
                                         std::optional<std::chrono::milliseconds> timeout = {});

  CloudflareService& dataApi();

  SupabaseClient* client_;
  CloudflareService* dataApi_ = nullptr;
  int64_t channelSeq_ = 0;
  std::map<std::string, OlympiadQuestionConfig> olympiadConfigs_;
  std::optional<Json> enemConfigs_;
  std::optional<int64_t> enemConfigsAtMs_;
  std::optional<std::map<std::string, int64_t>> questionCounts_;
  std::optional<int64_t> questionCountsAtMs_;
};

}  // namespace pexaro
