/*
 * Reads exam questions and the replies of calls made during an exam from JSON, and writes
 * questions back for the local cache. SimulationQuestion::fromJson builds its alternatives and
 * assets through their own readers, and toJson writes keys that the same readers accept, so a
 * question survives a round trip. The reply readers at the end share parseSimulationTs for server
 * times. Missing fields fall back to defaults, while a wrong kind mostly throws RecordFormatError;
 * timestamps and badly formed answer entries are the tolerant cases.
 */
#include "features/screens/simulations/models/simulation_question.h"

#include <glib.h>

#include <set>

#include "core/time/clock.h"
#include "core/utils/date_time.h"
#include "features/screens/simulations/models/simulation_json.h"

namespace pexaro {

namespace {

// Declarations rather than a directive: in a unity batch a directive would also bring
// sim_json::optText beside json_kinds::optText in other files.
using sim_json::anyText;
using sim_json::numberOr;
using sim_json::objectElement;
using sim_json::optList;
using sim_json::strictTrue;
using sim_json::textOr;

// Returns the targets of Markdown images in text order, repeats included; imageUrls filters them
// later. For ![fig](<a.png> "Graph") the result is a.png, because the capture skips an opening <
// and stops at a space, > or closing parenthesis.
std::vector<std::string> simQuestionImagesIn(const std::string& text) {
  std::vector<std::string> out;
  if (text.find("![") == std::string::npos) return out;
  // Compiled on first use and kept for the life of the process, so later calls pay only for
  // matching.
  static GRegex* markdownImage = g_regex_new("!\\[[^\\]]*\\]\\(\\s*<?([^)\\s>]+)", G_REGEX_OPTIMIZE,
                                             GRegexMatchFlags(0), nullptr);
  GMatchInfo* info = nullptr;
  // The match info keeps a pointer into the text instead of a copy, so the text must not change
  // until the loop is over.
  g_regex_match(markdownImage, text.c_str(), GRegexMatchFlags(0), &info);
  while (g_match_info_matches(info)) {
    gchar* group = g_match_info_fetch(info, 1);
    if (group) out.emplace_back(group);
    g_free(group);
    g_match_info_next(info, nullptr);
  }
  // g_regex_match creates the info even when nothing matches, so it is freed on that path too.
  g_match_info_free(info);
  return out;
}

// An absent text is written as an explicit null, so the key stays in the output.
Json simQuestionOpt(const std::optional<std::string>& v) {
  return v ? Json(*v) : Json(nullptr);
}

}  // namespace

// Only a single capital letter counts as a ready label. An id of "77" with orderIndex 2 gives "C",
// and with orderIndex 7 it gives "8".
std::string SimulationAlternative::letter() const {
  if (id.size() == 1 && id[0] >= 'A' && id[0] <= 'E') return id;
  if (orderIndex >= 0 && orderIndex <= 4)
    return std::string(1, static_cast<char>('A' + orderIndex));
  return std::to_string(orderIndex + 1);
}

SimulationAlternative SimulationAlternative::fromJson(const Json& map) {
  objectElement(map, "alternatives");
  SimulationAlternative a;
  a.id = anyText(map, "id").value_or("");
  a.text = sim_json::optText(map, "text");
  a.imageUrl = sim_json::optText(map, "image_url");
  a.orderIndex = numberOr(map, "order_index", 0);
  return a;
}

Json SimulationAlternative::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["text"] = simQuestionOpt(text);
  out["image_url"] = simQuestionOpt(imageUrl);
  out["order_index"] = orderIndex;
  return out;
}

SimulationAsset SimulationAsset::fromJson(const Json& map) {
  objectElement(map, "assets");
  SimulationAsset a;
  a.url = textOr(map, "url", "");
  a.type = textOr(map, "type", "image");
  a.orderIndex = numberOr(map, "order_index", 0);
  return a;
}

Json SimulationAsset::toJson() const {
  Json out = Json::object();
  out["url"] = url;
  out["type"] = type;
  out["order_index"] = orderIndex;
  return out;
}

// One bad alternative, asset or file makes the whole question fail, since nothing here catches the
// exception.
SimulationQuestion SimulationQuestion::fromJson(const Json& map) {
  objectElement(map, "questions");
  SimulationQuestion q;
  q.id = anyText(map, "id").value_or("");
  q.order = numberOr(map, "order", 0);
  q.statement = textOr(map, "statement", "");
  q.year = numberOr(map, "year", 0);
  q.level = numberOr(map, "level", 0);
  q.stage = numberOr(map, "stage", 0);
  q.questionType = textOr(map, "question_type", "objetiva");
  q.difficulty = numberOr(map, "difficulty", 5);
  q.olympiadId = anyText(map, "olympiad_id").value_or("");
  if (const Json* list = optList(map, "alternatives"))
    for (const auto& a : *list) q.alternatives.push_back(SimulationAlternative::fromJson(a));
  if (const Json* list = optList(map, "assets"))
    for (const auto& a : *list) q.assets.push_back(SimulationAsset::fromJson(a));
  // simulation_type wins over question_source when both are present. toJson writes source back
  // only as question_source, so a cached question takes the second branch and ends with the same
  // value.
  if (auto type = sim_json::optText(map, "simulation_type"))
    q.source = *type;
  else
    q.source = textOr(map, "question_source", "olympiad");
  q.discipline = sim_json::optText(map, "discipline");
  q.language = sim_json::optText(map, "language");
  if (const Json* list = optList(map, "files"))
    for (const auto& f : *list) {
      if (!f.is_string()) throw RecordFormatError("\"files\": expected texts");
      q.files.push_back(f.get<std::string>());
    }
  return q;
}

// The three lists are written even when empty. A field added here needs its counterpart in
// fromJson and in sameFields.
Json SimulationQuestion::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["order"] = order;
  out["statement"] = statement;
  out["year"] = year;
  out["level"] = level;
  out["stage"] = stage;
  out["question_type"] = questionType;
  out["difficulty"] = difficulty;
  out["olympiad_id"] = olympiadId;
  out["question_source"] = source;
  out["discipline"] = simQuestionOpt(discipline);
  out["language"] = simQuestionOpt(language);
  Json files_ = Json::array();
  for (const auto& f : files) files_.push_back(f);
  out["files"] = std::move(files_);
  Json alts = Json::array();
  for (const auto& a : alternatives) alts.push_back(a.toJson());
  out["alternatives"] = std::move(alts);
  Json assets_ = Json::array();
  for (const auto& a : assets) assets_.push_back(a.toJson());
  out["assets"] = std::move(assets_);
  return out;
}

// Needed because operator== looks at the id alone. Alternatives and assets are compared through
// their defaulted operators, but a new field of the question itself must be added to this list by
// hand.
bool SimulationQuestion::sameFields(const SimulationQuestion& o) const {
  return id == o.id && order == o.order && statement == o.statement && year == o.year &&
         level == o.level && stage == o.stage && questionType == o.questionType &&
         difficulty == o.difficulty && olympiadId == o.olympiadId &&
         alternatives == o.alternatives && assets == o.assets && source == o.source &&
         discipline == o.discipline && language == o.language && files == o.files;
}

// Gathers candidates in the order statement, files, image assets, alternatives, with an
// alternative's own image ahead of those in its text. Filtering comes last, so a repeat keeps its
// first position: X in the statement and X, Y in files give X, Y.
std::vector<std::string> SimulationQuestion::imageUrls() const {
  std::vector<std::string> found = simQuestionImagesIn(statement);
  for (const auto& f : files)
    if (!f.empty()) found.push_back(f);
  for (const auto& a : assets)
    if (a.type == "image") found.push_back(a.url);
  for (const auto& a : alternatives) {
    if (a.imageUrl && !a.imageUrl->empty()) found.push_back(*a.imageUrl);
    if (a.text)
      for (auto& u : simQuestionImagesIn(*a.text)) found.push_back(std::move(u));
  }
  std::vector<std::string> out;
  std::set<std::string> seen;
  // The prefix test drops relative paths and empty addresses. The set stores a copy of the address
  // before it is moved to the output, so the order of the two steps matters.
  for (auto& u : found)
    if (u.rfind("http", 0) == 0 && seen.insert(u).second) out.push_back(std::move(u));
  return out;
}

// No list gives no questions, but a value that is not a list throws. The questions are shared and
// const, so copying the list copies pointers, not question content.
SimulationQuestionList readSimulationQuestions(const Json* list) {
  SimulationQuestionList out;
  if (!list) return out;
  if (!list->is_array()) throw RecordFormatError("\"questions\": expected a list");
  for (const auto& q : *list)
    out.push_back(std::make_shared<const SimulationQuestion>(SimulationQuestion::fromJson(q)));
  return out;
}

// Unlike most readers here it does not throw on a wrong kind, so a number in a time field reads as
// no time and the rest of the reply is still used.
std::optional<int64_t> parseSimulationTs(const Json* value) {
  if (!value || value->is_null() || !value->is_string()) return std::nullopt;
  auto parsed = DateTime::parseIso(value->get<std::string>());
  if (!parsed) return std::nullopt;
  return parsed->epochMs();
}

// Positive when the server is ahead. The device clock is read on each call while serverNowMs stays
// fixed, so take the skew when the reply arrives: server 10000 and device 8000 give 2000, but five
// seconds later the same object gives -3000.
int64_t RoomQuestionsData::clockSkewMs() const {
  if (!serverNowMs) return 0;
  return *serverNowMs - Clock::instance().nowMs();
}

RoomQuestionsData RoomQuestionsData::fromJson(const Json& reply) {
  RoomQuestionsData d;
  d.questions = readSimulationQuestions(json_kinds::present(reply, "questions"));
  if (const Json* answers = optList(reply, "my_answers")) {
    for (const auto& entry : *answers) {
      // Entries without a numeric order are skipped, as there is no key to store them under. If
      // two entries share an order, the later one replaces the earlier.
      if (!entry.is_object()) continue;
      auto order = entry.find("order");
      if (order == entry.end() || !order->is_number()) continue;
      d.myAnswers[numberOr(entry, "order", 0)] = ExamAnswerState::fromServer(entry);
    }
  }
  d.startedAtMs = parseSimulationTs(json_kinds::present(reply, "started_at"));
  d.durationSeconds = numberOr(reply, "duration_seconds", 3600);
  d.myStatus = sim_json::optText(reply, "my_status");
  const Json* show = json_kinds::present(reply, "show_progress");
  // Progress is hidden only by a literal false; an absent value or another kind leaves it shown.
  d.showProgress = !(show && show->is_boolean() && !show->get<bool>());
  d.serverNowMs = parseSimulationTs(json_kinds::present(reply, "server_now"));
  d.title = sim_json::optText(reply, "title");
  d.code = sim_json::optText(reply, "code");
  d.maxMembers = numberOr(reply, "max_members", 1);
  return d;
}

SubmitResultData SubmitResultData::fromJson(const Json& reply) {
  SubmitResultData d;
  d.roomStatus = textOr(reply, "room_status", "started");
  const Json* all = json_kinds::present(reply, "all_done");
  if (all) {
    if (!all->is_boolean()) throw RecordFormatError("\"all_done\": expected a boolean");
    d.allDone = all->get<bool>();
  } else {
    // Without all_done, the room status decides: "finished" means everyone is done, and the
    // default "started" means not yet.
    d.allDone = d.roomStatus == "finished";
  }
  return d;
}

LiveMemberProgress LiveMemberProgress::fromJson(const Json& map) {
  objectElement(map, "members");
  LiveMemberProgress m;
  m.userId = anyText(map, "user_id").value_or("");
  m.name = textOr(map, "name", "Usuário");
  if (const Json* avatar = json_kinds::present(map, "avatar_config")) {
    // An absent avatar map leaves the empty object from the declaration, so avatarConfig is an
    // object in both cases.
    if (!avatar->is_object()) throw RecordFormatError("\"avatar_config\": expected a map");
    m.avatarConfig = *avatar;
  }
  m.answered = numberOr(map, "answered", 0);
  m.finished = strictTrue(map, "finished");
  m.isMe = strictTrue(map, "is_me");
  sim_json::optText(map, "avatar_url");  // must be text when present
  return m;
}

}  // namespace pexaro
