#pragma once
// The one client of every mock-exam procedure and table. Calls never throw to their callers:
// a business failure arrives as the reply's error code, anything thrown as "network_error".

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "features/screens/simulations/models/exam_answer_book.h"
#include "features/screens/simulations/models/simulation_answer_key.h"
#include "features/screens/simulations/models/simulation_availability.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/models/simulation_question.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/services/simulation_result.h"

namespace pexaro {

class SupabaseClient;

class SimulationService {
 public:
  static constexpr int kRawPageSize = 2000;
  static constexpr std::size_t kRawRowCap = 6000;

  explicit SimulationService(SupabaseClient& client) : client_(&client) {}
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

  SupabaseClient* client_;
  std::map<std::string, OlympiadQuestionConfig> olympiadConfigs_;
  std::optional<Json> enemConfigs_;
  std::optional<int64_t> enemConfigsAtMs_;
  std::optional<std::map<std::string, int64_t>> questionCounts_;
  std::optional<int64_t> questionCountsAtMs_;
};

}  // namespace pexaro
