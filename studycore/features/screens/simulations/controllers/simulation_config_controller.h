#pragma once
// Behind the "Novo simulado" screen: owns the configuration being edited and its rules (what
// each mode does to the count, the time and the room size, the bounds and presets), loads what
// the choosers offer, keeps the available-question count current, and creates the room.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/models/olympiad.h"
#include "core/notify/change_notifier.h"
#include "features/screens/simulations/models/simulation_availability.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/services/simulation_result.h"

namespace pexaro {

class SimulationService;

// The backend calls a configuration needs; production() binds the app's services.
struct SimulationConfigCalls {
  std::function<Task<std::vector<Olympiad>>()> olympiads;
  std::function<Task<std::map<std::string, int64_t>>()> olympiadCounts;
  std::function<Task<Json>()> enemConfigs;
  std::function<Task<OlympiadQuestionConfig>(std::string)> olympiadConfigs;
  std::function<Task<int64_t>(std::string, int64_t, int64_t, std::optional<int64_t>)> count;
  std::function<Task<std::optional<std::vector<OfficialExam>>>(bool, std::optional<std::string>)>
      officialExams;
  std::function<Task<SimulationResult<CreateRoomData>>(SimulationRoomConfig)> createRoom;
  std::function<Task<SimulationResult<int64_t>>(std::string, std::vector<std::string>)> invite;

  // The olympiad catalog and the app's mock-exam client.
  static SimulationConfigCalls production();
  // The olympiad catalog and `service`.
  static SimulationConfigCalls over(SimulationService& service);
};

class SimulationConfigController : public ChangeNotifier {
 public:
  static constexpr int64_t kCountDebounceMs = 200;
  static constexpr int64_t kSuggestedSecondsPerQuestion = 180;
  static constexpr int64_t kEnemDayQuestions = 90;
  static constexpr int64_t kEnemDaySeconds = 19800;
  static constexpr int64_t kOldestYear = 2005;

  SimulationConfigController(SimulationMode mode, SimulationType type,
                             std::optional<std::string> rivalId, bool solo,
                             SimulationConfigCalls calls = SimulationConfigCalls::production());
  ~SimulationConfigController() override;

  // Read-only values.
  const SimulationRoomConfig& config() const { return config_; }
  SimulationMode mode() const { return config_.mode; }
  bool isEnem() const { return config_.type == SimulationType::enem; }
  bool isSolo() const { return isSolo_; }
  const std::optional<std::string>& rivalId() const { return rivalId_; }
  std::vector<int64_t> durationPresets() const;
  int64_t minQuestionCount() const;
  int64_t maxQuestionCount() const;
  int64_t minDurationSeconds() const;
  int64_t maxDurationSeconds() const;
  std::optional<int64_t> suggestedDurationSeconds() const;
  // Of the current year filter: the loaded years, else every year from this one down to 2005.
  std::vector<int64_t> availableYears() const;
  bool hasInsufficientQuestions() const;
  std::string availableCountLabel() const;
  std::optional<std::string> titleError() const;
  bool canCreate() const;
  std::optional<int64_t> questionsIn(const std::string& olympiadId) const;

  const std::vector<Olympiad>& olympiads() const { return olympiads_; }
  bool isLoadingOlympiads() const { return isLoadingOlympiads_; }
  const std::optional<std::string>& olympiadsError() const { return olympiadsError_; }
  const std::optional<OlympiadQuestionConfig>& olympiadQuestionConfig() const {
    return olympiadQuestionConfig_;
  }
  bool isLoadingQuestionConfig() const { return isLoadingQuestionConfig_; }
  const std::optional<EnemQuestionConfig>& enemQuestionConfig() const {
    return enemQuestionConfig_;
  }
  bool isLoadingEnemConfig() const { return isLoadingEnemConfig_; }
  int64_t availableCount() const { return availableCount_; }
  bool isCounting() const { return isCounting_; }
  bool isCreating() const { return isCreating_; }
  const std::optional<std::string>& createError() const { return createError_; }
  const std::optional<CreateRoomData>& createdRoom() const { return createdRoom_; }
  const std::map<std::string, int64_t>& olympiadQuestionCounts() const {
    return olympiadQuestionCounts_;
  }
  const std::optional<std::vector<OfficialExam>>& officialExams() const { return officialExams_; }
  bool isLoadingExams() const { return isLoadingExams_; }

  // The first preset at or above `target` (raised to the minimum), else the last preset.
  int64_t snapDuration(int64_t target) const;

  // Operations; each notifies once at its end.
  void setMode(SimulationMode mode);
  void setSolo(bool solo);
  void updateQuestionCount(int64_t count);
  void updateDuration(int64_t seconds);
  void updateMaxMembers(int64_t count);
  void updateTitle(std::string text);
  void updateMessage(std::string text);
  void updateShuffle(bool value);
  void updateShowProgress(bool value);
  void updateProgressive(bool value);
  void updateColor(std::optional<std::string> key);
  void updateIcon(std::optional<std::string> key);
  void updateLevel(int64_t level);
  void updateStage(int64_t stage);
  void updateYear(std::optional<int64_t> year);
  void updateLanguage(std::optional<std::string> language);
  void toggleDiscipline(const std::string& key);
  void applyEnemAllPreset();
  void applyEnemDay1Preset();
  void applyEnemDay2Preset();
  Task<void> selectOlympiad(Olympiad olympiad);
  void selectExam(OfficialExam exam);
  Task<void> retryLoadOlympiads();
  Task<void> createRoom();
  void clearCreateError();
  void dispose();

 private:
  void fitDuration();
  int64_t snapDurationFor(const std::vector<int64_t>& presets) const;
  void refreshCount();
  Task<void> runCount(uint64_t token);
  Task<void> loadOlympiads();
  Task<void> loadOlympiadCounts();
  Task<void> loadEnemConfigs();
  Task<void> loadQuestionConfigs(std::string olympiadId, uint64_t token);
  Task<void> loadExams();
  void applyMode(SimulationMode mode);
  void notify();

  SimulationConfigCalls calls_;
  bool isSolo_;
  std::optional<std::string> rivalId_;
  SimulationRoomConfig config_;
  std::vector<Olympiad> olympiads_;
  bool isLoadingOlympiads_ = true;
  std::optional<std::string> olympiadsError_;
  std::optional<OlympiadQuestionConfig> olympiadQuestionConfig_;
  bool isLoadingQuestionConfig_ = false;
  std::optional<EnemQuestionConfig> enemQuestionConfig_;
  bool isLoadingEnemConfig_ = false;
  int64_t availableCount_ = 0;
  bool isCounting_ = false;
  bool isCreating_ = false;
  std::optional<std::string> createError_;
  std::optional<CreateRoomData> createdRoom_;
  std::map<std::string, int64_t> olympiadQuestionCounts_;
  std::optional<std::vector<OfficialExam>> officialExams_;
  bool isLoadingExams_ = false;
  Timer countTimer_;
  // Each filter change, olympiad choice and exam load takes a new token; a reply that arrives
  // under an older one is dropped.
  uint64_t countToken_ = 0;
  uint64_t olympiadToken_ = 0;
  uint64_t examsToken_ = 0;
  bool disposed_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
