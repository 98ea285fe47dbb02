#pragma once
// The questions of a running mock exam (backend and local cache forms) and the replies of the
// calls an exam makes while it runs.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "features/screens/simulations/models/exam_answer_book.h"

namespace pexaro {

struct SimulationAlternative {
  std::string id;
  std::optional<std::string> text;
  std::optional<std::string> imageUrl;
  int64_t orderIndex = 0;

  // The id when it is one of A–E, else the letter at orderIndex, else orderIndex + 1.
  std::string letter() const;
  static SimulationAlternative fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const SimulationAlternative&) const = default;
};

struct SimulationAsset {
  std::string url;
  std::string type = "image";
  int64_t orderIndex = 0;

  static SimulationAsset fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const SimulationAsset&) const = default;
};

struct SimulationQuestion {
  std::string id;
  int64_t order = 0;
  std::string statement;
  int64_t year = 0;
  int64_t level = 0;
  int64_t stage = 0;
  std::string questionType = "objetiva";
  int64_t difficulty = 5;
  std::string olympiadId;
  std::vector<SimulationAlternative> alternatives;
  std::vector<SimulationAsset> assets;
  std::string source = "olympiad";
  std::optional<std::string> discipline;
  std::optional<std::string> language;
  std::vector<std::string> files;

  bool isEnem() const { return source == "enem"; }
  // Every http(s) image address of the question, in reading order, without repeats.
  std::vector<std::string> imageUrls() const;

  // Either form (backend or local). Throws RecordFormatError on a value of the wrong kind.
  static SimulationQuestion fromJson(const Json& map);
  Json toJson() const;

  // Same id.
  bool operator==(const SimulationQuestion& other) const { return id == other.id; }
  // Field by field, for round trips.
  bool sameFields(const SimulationQuestion& other) const;
};

using SimulationQuestionList = std::vector<std::shared_ptr<const SimulationQuestion>>;
SimulationQuestionList readSimulationQuestions(const Json* list);

// Payload of "get_room_questions".
struct RoomQuestionsData {
  SimulationQuestionList questions;
  std::optional<int64_t> startedAtMs;
  int64_t durationSeconds = 3600;
  std::map<int64_t, ExamAnswerState> myAnswers;
  std::optional<std::string> myStatus;
  bool showProgress = true;
  std::optional<int64_t> serverNowMs;
  std::optional<std::string> title;
  std::optional<std::string> code;
  int64_t maxMembers = 1;

  // serverNow minus the device time of this reading; 0 without serverNow.
  int64_t clockSkewMs() const;
  static RoomQuestionsData fromJson(const Json& reply);
};

struct SaveAnswersData {
  bool operator==(const SaveAnswersData&) const = default;
};

struct SubmitResultData {
  bool allDone = false;
  std::string roomStatus = "started";

  bool resultsReady() const { return roomStatus == "finished"; }
  static SubmitResultData fromJson(const Json& reply);
  bool operator==(const SubmitResultData&) const = default;
};

struct LiveMemberProgress {
  std::string userId;
  std::string name = "Usuário";
  Json avatarConfig = Json::object();
  int64_t answered = 0;
  bool finished = false;
  bool isMe = false;

  static LiveMemberProgress fromJson(const Json& map);
  bool operator==(const LiveMemberProgress&) const = default;
};

// A server timestamp in epoch ms; none when absent or unparsable.
std::optional<int64_t> parseSimulationTs(const Json* value);

}  // namespace pexaro
