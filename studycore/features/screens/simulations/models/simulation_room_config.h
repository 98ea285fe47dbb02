#pragma once
// How a mock exam is configured: its mode, question source, ENEM areas, the official exam it
// reproduces, and the configuration record sent to "create_room".

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/theme/color.h"
#include "features/screens/questions/models/enem_models.h"

namespace pexaro {

enum class SimulationMode { classic, lightning, duel, official, weekly, practice };
std::string_view wireName(SimulationMode mode);
std::string_view label(SimulationMode mode);
// Exact match of the text form with a mode other than classic; anything else is classic.
SimulationMode parseSimulationMode(std::optional<std::string_view> value);
SimulationMode parseSimulationModeValue(const Json& value);

enum class SimulationType { olympiad, enem };
std::string_view wireName(SimulationType type);

enum class EnemDayPreset { all, day1, day2, none };

// Labels, icons and colours of the ENEM areas, looked up by key.
struct EnemPalette {
  // The order in which areas are listed to the student.
  static constexpr std::array<EnemDiscipline, 4> kDisplayOrder{
      EnemDiscipline::linguagens, EnemDiscipline::cienciasHumanas, EnemDiscipline::cienciasNatureza,
      EnemDiscipline::matematica};

  static std::string_view label(EnemDiscipline discipline);
  static std::string_view shortLabel(EnemDiscipline discipline);
  static char32_t icon(EnemDiscipline discipline);
  static Color color(EnemDiscipline discipline);

  // An unknown key gives the key itself, an absent one the empty text.
  static std::string labelFor(std::optional<std::string_view> key);
  static std::string shortLabelFor(std::optional<std::string_view> key);
  static char32_t iconFor(std::optional<std::string_view> key);
};

struct OfficialExam {
  int64_t year = 0;
  int64_t level = 0;  // 0: the exam has no levels
  int64_t stage = 0;  // 0: single stage
  std::optional<int64_t> day;
  int64_t questionCount = 0;
  int64_t durationSeconds = 0;
  bool officialTime = false;

  static OfficialExam fromJson(const Json& map);
  std::string label() const;
  Json toRpcJson(const std::optional<std::string>& language) const;

  // The same exam: counts, duration and the time flag are not compared.
  bool operator==(const OfficialExam& other) const {
    return year == other.year && level == other.level && stage == other.stage && day == other.day;
  }
  std::size_t hash() const;
};

class SimulationRoomConfig;

// The changes of SimulationRoomConfig::copyWith; a clear flag wins over a value.
struct SimulationRoomConfigChanges {
  std::optional<std::string> olympiadId;
  std::optional<std::string> olympiadName;
  std::optional<std::string> title;
  std::optional<int64_t> questionCount;
  std::optional<int64_t> durationSeconds;
  std::optional<int64_t> level;
  std::optional<int64_t> year;
  std::optional<int64_t> stage;
  std::optional<int64_t> maxMembers;
  std::optional<std::vector<std::string>> disciplines;
  std::optional<std::string> language;
  std::optional<bool> showProgress;
  std::optional<bool> shuffleAlternatives;
  std::optional<SimulationMode> mode;
  std::optional<bool> progressive;
  std::optional<OfficialExam> exam;
  std::optional<std::string> color;
  std::optional<std::string> icon;
  std::optional<std::string> message;
  bool clearYear = false;
  bool clearLanguage = false;
  bool clearExam = false;
  bool clearColor = false;
  bool clearIcon = false;
  bool clearDisciplines = false;
};

class SimulationRoomConfig {
 public:
  SimulationType type = SimulationType::olympiad;
  std::optional<std::string> olympiadId;
  std::string olympiadName;              // display only: neither compared nor sent
  int64_t level = 0;                     // 0: all levels
  int64_t stage = 0;                     // 0: all stages
  std::vector<std::string> disciplines;  // area keys; empty: all areas
  std::optional<std::string> language;   // "ingles" or "espanhol"
  std::string title;
  int64_t questionCount = 0;
  int64_t durationSeconds = 0;
  std::optional<int64_t> year;
  int64_t maxMembers = 1;  // 1: a solo exam
  bool showProgress = false;
  bool shuffleAlternatives = false;
  SimulationMode mode = SimulationMode::classic;
  bool progressive = false;
  std::optional<OfficialExam> exam;
  std::optional<std::string> color;
  std::optional<std::string> icon;
  std::string message;

  SimulationRoomConfig copyWith(const SimulationRoomConfigChanges& changes) const;

  std::string effectiveTitle() const;
  std::string autoTitle() const;
  std::string durationLabel() const;
  std::string summaryLine() const;
  std::string levelLabel() const;
  std::string stageLabel() const;
  std::string yearLabel() const;
  std::string disciplineLabel() const;
  EnemDayPreset enemDayPreset() const;
  bool hasLanguagens() const;
  bool hasStyle() const;
  bool isValid() const;

  // The "p_config" of "create_room".
  Json toRpcJson() const;

  bool operator==(const SimulationRoomConfig& other) const;
  std::size_t hash() const;
};

// Seconds as whole hours and minutes: "10min", "1h", "1h 30min".
std::string simulationDurationLabel(int64_t seconds);

// The reply of a room creation.
struct CreateRoomData {
  std::string roomId;
  std::vector<std::string> focus;

  // Throws RecordFormatError without a text "room_id".
  static CreateRoomData fromJson(const Json& map);
  bool operator==(const CreateRoomData&) const = default;
};

}  // namespace pexaro

template <>
struct std::hash<pexaro::OfficialExam> {
  std::size_t operator()(const pexaro::OfficialExam& exam) const { return exam.hash(); }
};

template <>
struct std::hash<pexaro::SimulationRoomConfig> {
  std::size_t operator()(const pexaro::SimulationRoomConfig& config) const { return config.hash(); }
};
