#include "features/screens/timer/models/timer_session_entry.h"

#include <functional>

namespace pexaro {

using namespace json_kinds;

namespace {

// The snake_case key first, the camelCase one when the first is missing or null.
const Json* either(const Json& map, std::string_view snake, std::string_view camel) {
  if (const Json* v = present(map, snake)) return v;
  return present(map, camel);
}

DateTime readTime(const Json& map, std::string_view snake, std::string_view camel,
                  const char* missing) {
  const Json* v = either(map, snake, camel);
  if (v == nullptr) throw RecordFormatError(missing);
  auto t = DateTime::parseIso(text(*v, snake));
  if (!t) throw RecordFormatError("Invalid date format: " + v->get<std::string>());
  return t->toLocal();
}

}  // namespace

Json TimerSessionEntry::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["startedAt"] = startedAt.toLocal().toIso();
  j["durationSeconds"] = durationSeconds;
  j["mode"] = timerModeName(mode);
  j["activityType"] = activityType;
  j["savedAt"] = savedAt.toLocal().toIso();
  j["tags"] = tags;
  j["notes"] = notes ? Json(*notes) : Json(nullptr);
  j["pomodoroSessionNumber"] = pomodoroSessionNumber ? Json(*pomodoroSessionNumber) : Json(nullptr);
  j["studyTopic"] = studyTopic ? studyTopic->toJson() : Json(nullptr);
  j["source"] = source ? Json(*source) : Json(nullptr);
  return j;
}

Json TimerSessionEntry::toRow(const std::string& userId) const {
  Json j = Json::object();
  j["id"] = id;
  j["user_id"] = userId;
  j["started_at"] = startedAt.toUtc().toIso();
  j["saved_at"] = savedAt.toUtc().toIso();
  j["duration_seconds"] = durationSeconds;
  j["activity_type"] = activityType;
  j["mode"] = timerModeName(mode);
  j["tags"] = tags;
  j["notes"] = notes ? Json(*notes) : Json(nullptr);
  j["pomodoro_session_number"] =
      pomodoroSessionNumber ? Json(*pomodoroSessionNumber) : Json(nullptr);
  j["study_group_topic_id"] = studyTopic ? Json(studyTopic->topicId) : Json(nullptr);
  j["study_cycle_block_id"] =
      studyTopic && studyTopic->blockId ? Json(*studyTopic->blockId) : Json(nullptr);
  j["source"] = "app";
  return j;
}

TimerSessionEntry TimerSessionEntry::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("session is not a map");
  TimerSessionEntry e;
  if (const Json* st = present(map, "studyTopic"); st && st->is_object()) {
    e.studyTopic = StudyTopicRef::fromJson(*st);
  } else if (const Json* tid = present(map, "study_group_topic_id")) {
    std::string id = text(*tid, "study_group_topic_id");
    if (!id.empty()) {
      StudyTopicRef r;
      r.topicId = id;
      e.studyTopic = r;
    }
  }
  const Json* id = present(map, "id");
  if (id == nullptr) throw RecordFormatError("\"id\" is not a text");
  e.id = text(*id, "id");
  e.startedAt = readTime(map, "started_at", "startedAt", "Missing startedAt/started_at");
  if (const Json* d = either(map, "duration_seconds", "durationSeconds")) {
    e.durationSeconds = integer(*d, "duration_seconds");
  }
  const Json* mode = present(map, "mode");
  if (mode == nullptr) throw RecordFormatError("\"mode\" is not a text");
  auto m = timerModeFromName(text(*mode, "mode"));
  if (!m) throw std::invalid_argument("No enum value with that name: " + mode->get<std::string>());
  e.mode = *m;
  if (const Json* a = either(map, "activity_type", "activityType")) {
    e.activityType = text(*a, "activity_type");
  }
  e.savedAt = readTime(map, "saved_at", "savedAt", "Missing savedAt/saved_at");
  if (const Json* tags = present(map, "tags")) {
    if (!tags->is_array()) throw RecordFormatError("\"tags\" is not a list");
    for (const auto& t : *tags) e.tags.push_back(text(t, "tags"));
  }
  e.notes = optText(map, "notes");
  if (const Json* p = either(map, "pomodoro_session_number", "pomodoroSessionNumber")) {
    e.pomodoroSessionNumber = integer(*p, "pomodoro_session_number");
  }
  e.source = optText(map, "source");
  return e;
}

TimerSessionEntry TimerSessionEntry::copyWith(std::string newActivityType,
                                              std::vector<std::string> newTags,
                                              std::optional<std::string> newNotes,
                                              std::optional<StudyTopicRef> newStudyTopic,
                                              bool clearNotes, bool clearStudyTopic) const {
  TimerSessionEntry e = *this;
  e.activityType = std::move(newActivityType);
  e.tags = std::move(newTags);
  if (clearNotes) {
    e.notes.reset();
  } else if (newNotes) {
    e.notes = std::move(newNotes);
  }
  if (clearStudyTopic) {
    e.studyTopic.reset();
  } else if (newStudyTopic) {
    e.studyTopic = std::move(newStudyTopic);
  }
  return e;
}

std::string TimerSessionEntry::toString() const {
  return "TimerSession(id: " + id + ", duration: " + std::to_string(durationSeconds / 60) +
         "min, activity: " + activityType + ")";
}

size_t TimerSessionEntry::hash() const {
  return std::hash<std::string>{}(id);
}

bool TimerSessionLimits::isFocus(std::string_view key) {
  return key != "pausa" && key != "descanso";
}

std::optional<std::string> TimerSessionLimits::rejectionFor(std::string_view key, int64_t seconds) {
  if (isFocus(key)) {
    if (seconds < 300) return "Menos de 5 minutos não entra no histórico.";
    if (seconds > 7200) return "Sessão acima de 2 horas não entra no histórico.";
  } else {
    if (seconds > 1800) return "Pausa acima de 30 minutos não entra no histórico.";
    if (seconds < 60) return "Menos de 1 minuto não entra no histórico.";
  }
  return std::nullopt;
}

}  // namespace pexaro
