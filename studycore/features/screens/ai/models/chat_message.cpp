/*
 * Converts chat messages and the records inside them to and from JSON. A message has two written
 * forms: toStorageJson, which fromHistoryJson reads back, and the shorter toHistoryJson with just
 * role and content. The message's own keys are in snake case while the nested records use camel
 * case, so a renamed key must change in both the reader and the writer. Lists of records and
 * nested maps of the wrong kind throw RecordFormatError, but lists of texts are read leniently.
 */
#include "features/screens/ai/models/chat_message.h"
#include "core/utils/unicode_trim.h"

#include <fmt/format.h>

#include <cmath>

namespace pexaro {

using namespace json_kinds;

namespace {

std::string str(const Json& j, const char* key, std::string fallback = {}) {
  return optText(j, key).value_or(std::move(fallback));
}

// Numbers are truncated to integers.
std::optional<int64_t> optNumber(const Json& j, const char* key) {
  const Json* v = present(j, key);
  if (v == nullptr) return std::nullopt;
  if (v->is_number_integer()) return integer(*v, key);
  if (v->is_number_float()) {
    double d = std::trunc(v->get<double>());
    // Keeps the cast below defined: NaN, infinity and sizes past the int64 range would have no
    // valid result.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e18) throw RecordFormatError("number out of range");
    return static_cast<int64_t>(d);
  }
  throw RecordFormatError(std::string("\"") + key + "\" is not a number");
}

bool flag(const Json& j, const char* key, bool fallback) {
  return optBool(j, key).value_or(fallback);
}

// Text form of a scalar JSON value (a number 42 gives "42").
std::string textForm(const Json& v) {
  // Strings are taken directly because dump() would keep their JSON quotes. Null becomes empty
  // text, which stringList then drops.
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();
}

// Unicode white space too (no-break and ideographic spaces come in pasted text).
std::string trim(const std::string& s) {
  return trimUnicode(s);
}

// Tolerant list of texts: a non-list gives empty; items become trimmed text forms; empty ones
// are dropped.
std::vector<std::string> stringList(const Json& j, const char* key) {
  std::vector<std::string> out;
  const Json* v = present(j, key);
  if (v == nullptr || !v->is_array()) return out;
  // For example [" a ", 7, null, "  "] gives ["a", "7"]. A nested list or map is not dropped: it
  // comes out as its JSON text.
  for (const auto& e : *v) {
    std::string t = trim(textForm(e));
    if (!t.empty()) out.push_back(std::move(t));
  }
  return out;
}

template <typename T>
std::vector<T> objectList(const Json& j, const char* key) {
  std::vector<T> out;
  const Json* v = present(j, key);
  if (v == nullptr) return out;
  // Stricter than stringList: a value that is not a list fails the record, though items that are
  // not objects are still skipped.
  if (!v->is_array()) throw RecordFormatError(std::string("\"") + key + "\" is not a list");
  for (const auto& e : *v) {
    if (e.is_object()) out.push_back(T::fromJson(e));
  }
  return out;
}

template <typename T>
std::optional<T> optObject(const Json& j, const char* key) {
  const Json* v = present(j, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_object()) throw RecordFormatError(std::string("\"") + key + "\" is not a map");
  return T::fromJson(*v);
}

template <typename T>
Json listJson(const std::vector<T>& items) {
  Json a = Json::array();
  for (const auto& i : items) a.push_back(i.toJson());
  return a;
}

// Writes an explicit null, so the key stays in the output even when there is no text.
Json optJson(const std::optional<std::string>& s) {
  return s ? Json(*s) : Json(nullptr);
}

}  // namespace

AiProcessStep AiProcessStep::fromJson(const Json& j) {
  return {str(j, "key"), str(j, "label")};
}
Json AiProcessStep::toJson() const {
  return Json{{"key", key}, {"label", label}};
}

AiQuestionAttachment AiQuestionAttachment::fromJson(const Json& j) {
  AiQuestionAttachment a;
  a.source = str(j, "source");
  // The id may arrive as a number: 42 and "42" both give "42", so the comparison by source and id
  // treats them as the same question.
  if (const Json* id = present(j, "id")) a.id = textForm(*id);
  a.label = str(j, "label");
  a.preview = str(j, "preview");
  return a;
}
Json AiQuestionAttachment::toJson() const {
  return Json{{"source", source}, {"id", id}, {"label", label}, {"preview", preview}};
}
// Sends just the two fields that identify the question, the same pair that operator== compares;
// label and preview stay here.
Json AiQuestionAttachment::toRequestJson() const {
  return Json{{"source", source}, {"id", id}};
}

AiInsightCard AiInsightCard::fromJson(const Json& j) {
  // The values are matched to members by position. Reordering the struct's string fields would
  // still compile and would put the texts in the wrong places.
  return {str(j, "id"), str(j, "title"), str(j, "value"), optText(j, "subtitle"),
          str(j, "accent", "purple")};
}
Json AiInsightCard::toJson() const {
  return Json{{"id", id},
              {"title", title},
              {"value", value},
              {"subtitle", optJson(subtitle)},
              {"accent", accent}};
}

AiSuggestedRoute AiSuggestedRoute::fromJson(const Json& j) {
  return {str(j, "label"), str(j, "route"), optText(j, "reason")};
}
Json AiSuggestedRoute::toJson() const {
  return Json{{"label", label}, {"route", route}, {"reason", optJson(reason)}};
}

AiPermissionRequest AiPermissionRequest::fromJson(const Json& j) {
  // A request that leaves the two flags out counts as reversible and as needing confirmation.
  return {str(j, "key"), str(j, "title"), str(j, "impact"), flag(j, "reversible", true),
          flag(j, "requiresConfirmation", true)};
}
Json AiPermissionRequest::toJson() const {
  return Json{{"key", key},
              {"title", title},
              {"impact", impact},
              {"reversible", reversible},
              {"requiresConfirmation", requiresConfirmation}};
}

SimulationState SimulationState::fromJson(const Json& j) {
  SimulationState s;
  s.isSim = flag(j, "isSim", true);
  s.readyToCreate = flag(j, "readyToCreate", false);
  s.missingContext = stringList(j, "missingContext");
  // A missing count reads as 0, and a fractional one such as 10.7 reads as 10.
  s.questionCount = optNumber(j, "questionCount").value_or(0);
  s.mode = str(j, "mode", "individual");
  return s;
}
Json SimulationState::toJson() const {
  return Json{{"isSim", isSim},
              {"readyToCreate", readyToCreate},
              {"missingContext", missingContext},
              {"questionCount", questionCount},
              {"mode", mode}};
}

SimulationDraft SimulationDraft::fromJson(const Json& j) {
  SimulationDraft d;
  d.mode = str(j, "mode", "individual");
  d.title = str(j, "title");
  d.summary = str(j, "summary");
  d.questionCount = optNumber(j, "questionCount").value_or(0);
  d.sourceLabel = str(j, "sourceLabel", "Banco de questões");
  d.subject = optText(j, "subject");
  d.topic = optText(j, "topic");
  d.olympiad = optText(j, "olympiad");
  d.difficulty = optText(j, "difficulty");
  d.personalized = flag(j, "personalized", true);
  // These four lists go through the lenient reader, so numeric question ids become text and blank
  // entries disappear.
  d.participants = stringList(j, "participants");
  d.questionIds = stringList(j, "questionIds");
  d.questionCandidates = stringList(j, "questionCandidates");
  d.missingContext = stringList(j, "missingContext");
  d.ready = flag(j, "ready", false);
  d.buttonLabel = optText(j, "buttonLabel");
  return d;
}
// Absent optional texts are left out rather than written as null, while lists are written even
// when empty. fromJson reads a missing key back as an empty optional, so the draft survives the
// round trip.
Json SimulationDraft::toJson() const {
  Json j = Json::object();
  j["mode"] = mode;
  j["title"] = title;
  j["summary"] = summary;
  j["questionCount"] = questionCount;
  j["sourceLabel"] = sourceLabel;
  if (subject) j["subject"] = *subject;
  if (topic) j["topic"] = *topic;
  if (olympiad) j["olympiad"] = *olympiad;
  if (difficulty) j["difficulty"] = *difficulty;
  j["personalized"] = personalized;
  j["participants"] = participants;
  j["questionIds"] = questionIds;
  j["questionCandidates"] = questionCandidates;
  j["missingContext"] = missingContext;
  j["ready"] = ready;
  if (buttonLabel) j["buttonLabel"] = *buttonLabel;
  return j;
}

ChatMessage ChatMessage::fromHistoryJson(const Json& j) {
  if (!j.is_object()) throw RecordFormatError("message is not a map");
  ChatMessage m;
  const Json* role = present(j, "role");
  // Any role other than the exact text "user", including a missing one, reads as the assistant.
  m.role = role && role->is_string() && role->get<std::string>() == "user" ? ChatRole::user
                                                                           : ChatRole::assistant;
  m.content = str(j, "content");
  std::optional<DateTime> ts;
  if (auto t = optText(j, "timestamp")) ts = DateTime::parseIso(*t);
  // When no time could be read the current time stands in, so reading such a record twice gives
  // two different timestamps and the two messages compare unequal.
  m.timestamp = ts ? *ts : DateTime::now();
  m.steps = objectList<AiProcessStep>(j, "steps");
  m.questionAttachments = objectList<AiQuestionAttachment>(j, "question_attachments");
  m.insightCards = objectList<AiInsightCard>(j, "insight_cards");
  m.suggestedRoutes = objectList<AiSuggestedRoute>(j, "suggested_routes");
  m.thinkingMs = optNumber(j, "thinking_ms");
  m.autoLevelLabel = optText(j, "auto_level_label");
  m.sessionSummary = optText(j, "session_summary");
  m.permissionOutcome = optText(j, "permission_outcome");
  m.simulationDraft = optObject<SimulationDraft>(j, "simulation_draft");
  m.simulationState = optObject<SimulationState>(j, "simulation_state");
  // The plan is kept as it was stored and checked only for being a map. Its fields are read later,
  // when StudyCyclePlan::fromJson is called on it.
  if (const Json* plan = present(j, "study_cycle_plan")) {
    if (!plan->is_object()) throw RecordFormatError("\"study_cycle_plan\" is not a map");
    m.studyCyclePlan = *plan;
  }
  m.studyCyclePlanApplied = optText(j, "study_cycle_plan_applied");
  m.permission = optObject<AiPermissionRequest>(j, "permission");
  return m;
}

// Empty optional fields are mostly left out, but session_summary, insight_cards and
// suggested_routes are written even when there is nothing in them. isProcessing is not written, so
// a message read back counts as finished.
Json ChatMessage::toStorageJson() const {
  Json j = Json::object();
  j["role"] = role == ChatRole::user ? "user" : "assistant";
  j["content"] = content;
  j["timestamp"] = timestamp.toLocal().toIso();
  if (!steps.empty()) j["steps"] = listJson(steps);
  if (thinkingMs) j["thinking_ms"] = *thinkingMs;
  if (autoLevelLabel) j["auto_level_label"] = *autoLevelLabel;
  if (!questionAttachments.empty()) j["question_attachments"] = listJson(questionAttachments);
  j["session_summary"] = optJson(sessionSummary);
  j["insight_cards"] = listJson(insightCards);
  j["suggested_routes"] = listJson(suggestedRoutes);
  if (simulationDraft) j["simulation_draft"] = simulationDraft->toJson();
  if (simulationState) j["simulation_state"] = simulationState->toJson();
  if (studyCyclePlan) j["study_cycle_plan"] = *studyCyclePlan;
  if (studyCyclePlanApplied) j["study_cycle_plan_applied"] = *studyCyclePlanApplied;
  if (permission) j["permission"] = permission->toJson();
  if (permissionOutcome) j["permission_outcome"] = *permissionOutcome;
  return j;
}

Json ChatMessage::toHistoryJson() const {
  // The image bytes are not part of this form, so a note with their number goes before the text:
  // two images with "Veja" give "[2 imagem(ns) ...] Veja".
  std::string c =
      images.empty()
          ? content
          : fmt::format("[{} imagem(ns) anexada(s) nesta mensagem, visíveis só naquele turno] {}",
                        images.size(), content);
  return Json{{"role", role == ChatRole::user ? "user" : "assistant"}, {"content", c}};
}

ChatMessage ChatMessage::copyWith(const ChatMessageChanges& c) const {
  // Each test asks whether a change was given, not what it holds: isProcessing set to false and an
  // empty list of steps are both applied. Fields that are optional in the message take the
  // optional itself, the others take its content. studyCyclePlanApplied cannot be changed this
  // way.
  ChatMessage m = *this;
  if (c.content) m.content = *c.content;
  if (c.steps) m.steps = *c.steps;
  if (c.thinkingMs) m.thinkingMs = c.thinkingMs;
  if (c.autoLevelLabel) m.autoLevelLabel = c.autoLevelLabel;
  if (c.isProcessing) m.isProcessing = *c.isProcessing;
  if (c.sessionSummary) m.sessionSummary = c.sessionSummary;
  if (c.insightCards) m.insightCards = *c.insightCards;
  if (c.suggestedRoutes) m.suggestedRoutes = *c.suggestedRoutes;
  if (c.simulationDraft) m.simulationDraft = c.simulationDraft;
  if (c.simulationState) m.simulationState = c.simulationState;
  if (c.studyCyclePlan) m.studyCyclePlan = c.studyCyclePlan;
  if (c.permission) m.permission = c.permission;
  if (c.permissionOutcome) m.permissionOutcome = c.permissionOutcome;
  return m;
}

}  // namespace pexaro
