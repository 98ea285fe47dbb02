/*
 * Serves a bank of olympiad and ENEM questions: it loads two JSON documents at registration,
 * checks them, and answers procedures and HTTP routes from the resulting read-only Bank. Questions
 * stay in memory, while a user's answers and corrections are database rows, read again on each
 * call that needs them. A submitted answer goes through parameter checks, limits, scoring against
 * earlier history, the insert, and then the profile totals, in that order. Written solutions take
 * a separate path that folds the text and looks for the keywords of each key point.
 */
#include "question_bank.h"

#include "earned_xp.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "ai_access.h"
#include "brasilia_day.h"
#include "daily_streak.h"
#include "db.h"
#include "devbackend_paths.h"
#include "registry.h"

namespace devbackend {
namespace {

constexpr int kRateLimitAnswers = 20;  // per minute
constexpr int kDailyAnswers = 300;
// Counted over the whole Brasília calendar day and across all questions, from the rows of
// ai_corrections.
constexpr int kDailyCorrections = 5;
// With levelOf's 100 XP a level, level 5 begins at 400 XP.
constexpr int kCorrectionLevel = 5;
// 8,388,608 bytes for the whole request body, attached images included. analyze tests it before it
// parses the JSON.
constexpr size_t kMaxAnalyzeBody = 8 * 1024 * 1024;

std::string dataDir() {
  return bankDataDir();
}

// Lower case without accents, for searches and name matching.
std::string fold(const std::string& text) {
  // Decomposing first splits an accented letter into its base letter and combining marks, and the
  // loop then drops the marks: "Questão" becomes "questao". GLib returns null for text that is not
  // valid UTF-8, and such text comes back unchanged, accents and capitals included.
  gchar* nfd = g_utf8_normalize(text.c_str(), static_cast<gssize>(text.size()), G_NORMALIZE_NFD);
  if (!nfd) return text;
  std::string bare;
  for (const gchar* p = nfd; *p; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (g_unichar_ismark(c)) continue;
    char buf[6];
    bare.append(buf, static_cast<size_t>(g_unichar_to_utf8(c, buf)));
  }
  g_free(nfd);
  // Case folding comes after the marks are gone, and it can change the length of the text (ß
  // becomes ss), so offsets into the result do not map back to the original.
  gchar* folded = g_utf8_casefold(bare.c_str(), static_cast<gssize>(bare.size()));
  std::string out = folded ? folded : bare;
  g_free(folded);
  return out;
}

// Turns each run of characters other than ASCII letters and digits into one hyphen, with none at
// either end: "Funções do 2º grau" gives "funcoes-do-2-grau". Text without a single ASCII letter
// or digit gives an empty slug.
std::string slugOf(const std::string& text) {
  std::string out;
  for (char c : fold(text)) {
    if (g_ascii_isalnum(c))
      out += c;
    else if (!out.empty() && out.back() != '-')
      out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

// Mixes one byte at a time with unsigned arithmetic, which wraps on overflow by definition, so a
// given text has the same hash in every run. The feed's order and the made-up statistics rely on
// that; std::hash would not promise it.
unsigned hashOf(const std::string& text) {
  unsigned h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

const Json& readJsonFile(const std::string& path) {
  return bankFile(path);
}

// ---- parameters (every value is checked for its kind before use)

[[noreturn]] void badParam(const std::string& key) {
  // Does not return, and the callers count on it: they dereference the value right after this
  // check.
  throw PgError("22023", "invalid parameter " + key, 400);
}

// An explicit null counts as a missing parameter, and so does everything when params is not an
// object. The pointer refers into params, so it must not outlive it.
const Json* param(const Json& params, const std::string& key) {
  if (!params.is_object()) return nullptr;
  auto it = params.find(key);
  if (it == params.end() || it->is_null()) return nullptr;
  return &*it;
}

std::optional<std::string> textParam(const Json& params, const std::string& key) {
  const Json* v = param(params, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) badParam(key);
  return v->get<std::string>();
}

// Accepts JSON integers within the 32-bit signed range, from -2147483648 to 2147483647; 3.0 is a
// float to the JSON library and is refused.
std::optional<long long> intParam(const Json& params, const std::string& key) {
  const Json* v = param(params, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) badParam(key);
  // A Postgres "integer": a page offset plus its size must still fit.
  if (v->is_number_unsigned()
          ? v->get<std::uint64_t>() > 2147483647ULL
          : v->get<long long>() < -2147483648LL || v->get<long long>() > 2147483647LL)
    badParam(key);
  return v->get<long long>();
}

// Missing and empty are different results. A missing list is nullopt, which the filters read as no
// restriction, while an empty list is a restriction that no question meets.
std::optional<std::vector<std::string>> textListParam(const Json& params, const std::string& key) {
  const Json* v = param(params, key);
  if (!v) return std::nullopt;
  if (!v->is_array()) badParam(key);
  std::vector<std::string> out;
  for (const auto& e : *v) {
    if (!e.is_string()) badParam(key);
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::optional<std::set<long long>> intSetParam(const Json& params, const std::string& key) {
  const Json* v = param(params, key);
  if (!v) return std::nullopt;
  if (!v->is_array()) badParam(key);
  std::set<long long> out;
  for (const auto& e : *v) {
    if (!e.is_number_integer()) badParam(key);
    out.insert(e.get<long long>());
  }
  return out;
}

// Out-of-range paging is pulled into range and not refused: a p_limit of 500 becomes 100, and a
// p_offset of -3 becomes 0. As intParam has already bounded both numbers, offset + limit cannot
// overflow a long long in the callers.
std::pair<long long, long long> page(const Json& params, long long defaultLimit) {
  long long limit = intParam(params, "p_limit").value_or(defaultLimit);
  long long offset = intParam(params, "p_offset").value_or(0);
  return {std::clamp(limit, 0LL, 100LL), std::max(offset, 0LL)};
}

// ---- the bank

struct Alternative {
  std::string id, text;
  bool correct = false;
  std::string image;  // a figure that is the whole alternative
};

// One olympiad question as the procedures need it, with its olympiad slug and subject name already
// turned into ids. The initial values match the defaults loadOlympiad uses for keys the document
// leaves out.
struct OlympiadQuestion {
  std::string id, olympiadId, subjectId, type, statement, solution, examName, createdAt;
  int year = 0, level = 0, stage = 1, difficulty = 5, number = 1;
  bool markdown = false;
  std::vector<Alternative> alternatives;
  std::vector<std::string> figures, tags;
  // Objects with a label, points and keywords, used for written answers. When the list is empty,
  // analyze refuses to correct the question.
  Json keyPoints = Json::array();
  // Folded once at load time, so a search folds only its needle and then looks for a plain
  // substring.
  std::string searchText;
};

struct EnemQuestion {
  long long id = 0;
  int year = 0, index = 0, difficulty = 5;
  std::string discipline, context, intro, correct, solution;
  // Set only for questions tied to a language. The p_language filter compares against it, so a
  // question without one never matches a requested language.
  std::optional<std::string> language;
  std::vector<std::string> files, tags;
  // Kept as raw JSON and sent to the app as it stands by enemRow, so a field added to an
  // alternative in the document also reaches the client. The letter of each one is what an answer
  // is checked against.
  Json alternatives = Json::array();
  std::string searchText;
};

struct Olympiad {
  std::string id, name, shortName, slug;
};

// Built by loadBank and shared afterwards as a const object. The handlers keep pointers to its
// questions while they sort and page, which works because the vectors no longer change once
// loading is over.
struct Bank {
  std::vector<Olympiad> olympiads;
  std::vector<std::pair<std::string, std::string>> subjects;  // id, name
  std::vector<OlympiadQuestion> questions;
  // Position in questions, not a pointer, since the vector may move its elements while it is still
  // growing.
  std::map<std::string, size_t> byId;
  std::vector<EnemQuestion> enem;
  std::map<long long, size_t> enemById;

  // Returns null for an unknown id, and the row builders then send null names. The pointer is into
  // the olympiads vector, so it holds only while that vector is unchanged.
  const Olympiad* olympiad(const std::string& id) const {
    for (const auto& o : olympiads)
      if (o.id == id) return &o;
    return nullptr;
  }
  std::string subjectName(const std::string& id) const {
    for (const auto& [sid, name] : subjects)
      if (sid == id) return name;
    return {};
  }
};

// Olympiads and subjects are read before the questions because a question names its olympiad by
// slug and its subject by name, and these two maps turn them into ids. A slug or name that is not
// in the maps makes at() throw, which stops the load.
void loadOlympiad(Bank& bank, const Json& doc) {
  std::map<std::string, std::string> olympiadBySlug, subjectByName;
  for (const auto& o : doc.at("olympiads")) {
    bank.olympiads.push_back({o.at("id"), o.at("name"), o.at("short_name"), o.at("slug")});
    olympiadBySlug[o.at("slug")] = o.at("id");
  }
  for (const auto& s : doc.at("subjects")) {
    bank.subjects.emplace_back(s.at("id"), s.at("name"));
    subjectByName[s.at("name")] = s.at("id");
  }
  for (const auto& q : doc.at("questions")) {
    OlympiadQuestion r;
    r.id = q.at("id");
    r.olympiadId = olympiadBySlug.at(q.at("olympiad").get<std::string>());
    r.subjectId = subjectByName.at(q.at("subject").get<std::string>());
    r.type = q.at("type");
    r.statement = q.at("statement");
    // value() supplies its default only when the key is absent. An explicit null for a string
    // field throws a JSON exception, which loadBank reports as an unreadable bank.
    r.solution = q.value("solution", "");
    r.examName = q.value("exam_name", "");
    r.createdAt = q.value("created_at", "2024-01-01T12:00:00Z");
    r.year = q.at("year");
    r.level = q.at("level");
    r.stage = q.value("stage", 1);
    r.difficulty = q.value("difficulty", 5);
    r.number = q.value("question_number", 1);
    r.markdown = q.value("markdown", false);
    for (const auto& a : q.at("alternatives"))
      r.alternatives.push_back(
          {a.at("id"), a.at("text"), a.value("correct", false), a.value("image", "")});
    r.figures = q.value("figures", std::vector<std::string>{});
    r.tags = q.value("tags", std::vector<std::string>{});
    r.keyPoints = q.value("key_points", Json::array());
    const Olympiad* o = bank.olympiad(r.olympiadId);
    // The parts are joined by spaces so that the last word of one and the first of the next stay
    // apart. Exam, olympiad and subject names are included, so a search for any of them finds the
    // question even when the statement does not mention it.
    r.searchText =
        fold(r.statement + " " + r.examName + " " + (o ? o->shortName + " " + o->name : "") + " " +
             bank.subjectName(r.subjectId));
    for (const auto& t : r.tags) r.searchText += " " + fold(t);
    // The size before the push is the index the question is about to take, so this line must stay
    // ahead of the push_back. It also reads r.id, which the move below gives away.
    bank.byId[r.id] = bank.questions.size();
    bank.questions.push_back(std::move(r));
  }
}

void loadEnem(Bank& bank, const Json& doc) {
  for (const auto& q : doc.at("questions")) {
    EnemQuestion r;
    r.id = q.at("id");
    r.year = q.at("year");
    r.index = q.at("index");
    r.difficulty = q.value("difficulty", 5);
    r.discipline = q.at("discipline");
    r.context = q.at("context");
    r.intro = q.value("alternatives_introduction", "");
    r.correct = q.at("correct");
    r.solution = q.value("solution", "");
    if (q.contains("language") && q["language"].is_string()) r.language = q["language"];
    r.files = q.value("files", std::vector<std::string>{});
    // ENEM tags are stored as slugs, unlike olympiad tags, which keep their spelling. enemTags
    // hands out these slugs, and the p_tags filter compares them exactly.
    for (const auto& t : q.value("tags", std::vector<std::string>{})) r.tags.push_back(slugOf(t));
    r.alternatives = q.at("alternatives");
    r.searchText = fold(r.context + " " + r.intro);
    for (const auto& t : r.tags) r.searchText += " " + t;
    bank.enemById[r.id] = bank.enem.size();
    bank.enem.push_back(std::move(r));
  }
}

// Labels a question in a problem report. It must cope with incomplete entries, so it reads every
// field with find: an id that is not a string is printed as JSON, a missing one as "sem id", and
// the number is added only when it is an integer.
std::string bankQuestionName(const Json& q, bool enem) {
  auto text = [&](const char* key) {
    auto it = q.find(key);
    return it != q.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto id = q.find("id");
  std::string name = enem ? "questão ENEM " : "questão olímpica ";
  name += id == q.end() ? "sem id" : id->is_string() ? id->get<std::string>() : id->dump();
  if (!enem) {
    auto number = q.find("question_number");
    name += " (" + text("exam_name");
    if (number != q.end() && number->is_number_integer()) name += ", nº " + number->dump();
    name += ")";
  }
  return name;
}

// Figures named by a question that are not files of the figures folder.
std::vector<std::string> bankMissingFigures(const Json& q, const char* key,
                                            const std::string& figuresDir) {
  // A missing key or one that is not a list means no figures, so nothing is reported. An empty
  // name or one with a slash is reported without a look at the disk, which keeps figures directly
  // inside the one folder.
  std::vector<std::string> missing;
  auto it = q.find(key);
  if (it == q.end() || !it->is_array()) return missing;
  for (const auto& f : *it) {
    std::string name = f.is_string() ? f.get<std::string>() : f.dump();
    std::string path = figuresDir + "/" + name;
    if (name.empty() || name.find('/') != std::string::npos ||
        !g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR))
      missing.push_back(name);
  }
  return missing;
}

void bankOlympiadProblems(const Json& doc, const std::string& figuresDir,
                          std::vector<std::string>& problems) {
  for (const auto& q : doc.at("questions")) {
    const std::string name = bankQuestionName(q, false);
    // Only multiple-choice questions must have exactly one right alternative, and a question with
    // no type counts as one. Other types skip this block, so neither their key nor the images of
    // their alternatives are checked here.
    if (q.value("type", "objetiva") == "objetiva") {
      int keys = 0;
      for (const auto& a : q.value("alternatives", Json::array()))
        if (a.value("correct", false)) ++keys;
      if (keys == 0) problems.push_back(name + ": sem gabarito (nenhuma alternativa correta)");
      if (keys > 1) problems.push_back(name + ": mais de uma alternativa correta");
      Json images = Json::array();
      for (const auto& a : q.value("alternatives", Json::array()))
        if (a.contains("image")) images.push_back(a.at("image"));
      // The names are wrapped in a small object because bankMissingFigures looks its list up by
      // key. This lets alternative images follow the same rules as the question's own figures.
      for (const auto& f : bankMissingFigures(Json{{"images", images}}, "images", figuresDir))
        problems.push_back(name + ": figura " + f + " de alternativa ausente de " + figuresDir);
    }
    for (const auto& f : bankMissingFigures(q, "figures", figuresDir))
      problems.push_back(name + ": figura " + f + " ausente de " + figuresDir);
  }
}

void bankEnemProblems(const Json& doc, const std::string& figuresDir,
                      std::vector<std::string>& problems) {
  for (const auto& q : doc.at("questions")) {
    const std::string name = bankQuestionName(q, true);
    auto correct = q.find("correct");
    std::string key = correct != q.end() && correct->is_string() ? correct->get<std::string>() : "";
    // Collected for the error message only, so that a key outside the alternatives is shown next
    // to the letters that do exist, as in "gabarito F fora das alternativas (A, B, C, D, E)".
    std::string letters;
    bool found = false;
    for (const auto& a : q.value("alternatives", Json::array())) {
      std::string letter = a.value("letter", "");
      letters += (letters.empty() ? "" : ", ") + letter;
      if (!key.empty() && letter == key) found = true;
    }
    if (key.empty())
      problems.push_back(name + ": sem gabarito");
    else if (!found)
      problems.push_back(name + ": gabarito " + key + " fora das alternativas (" + letters + ")");
    for (const auto& f : bankMissingFigures(q, "files", figuresDir))
      problems.push_back(name + ": figura " + f + " ausente de " + figuresDir);
  }
}

// Throws instead of returning a partial bank. JSON errors are wrapped with the folder's name; the
// runtime_error of bankFile or checkQuestionBank is no JSON exception and passes through with its
// own message.
std::shared_ptr<const Bank> loadBank() {
  auto bank = std::make_shared<Bank>();
  std::string dir = dataDir() + "/questions/";
  try {
    const Json& olympiad = readJsonFile(dir + "olympiad_questions.json");
    const Json& enem = readJsonFile(dir + "enem_questions.json");
    // Runs before the loaders, so that a document with several content problems is reported with
    // the whole list and not stopped at the first one a loader would trip over.
    checkQuestionBank(olympiad, enem, dir + "figures");
    loadOlympiad(*bank, olympiad);
    loadEnem(*bank, enem);
  } catch (const Json::exception& e) {
    throw std::runtime_error("banco de questões ilegível em " + dir + " (" + e.what() + ")");
  }
  return bank;
}

// The path must keep the prefix under which registerQuestionBank routes requests to figure(), or
// the links sent to the app would not resolve.
std::string figureUrl(CallContext& ctx, const std::string& file) {
  return ctx.baseUrl() + "/assets/questions/" + file;
}

// ---- the user's history

struct History {
  int attempts = 0;
  bool everCorrect = false;
  std::optional<bool> lastCorrect;
  std::string lastAt;
  long long lastMs = 0;
};

// Key must match the type of the table's question_id: std::string for question_answers, long long
// for enem_answers. Without a user the map is empty, so an anonymous visitor sees every question
// as unanswered.
template <typename Key>
std::map<Key, History> historyOf(CallContext& ctx, const std::string& table,
                                 const std::optional<std::string>& userId) {
  std::map<Key, History> out;
  if (!userId) return out;
  for (const auto& row : ctx.select(table, Json{{"user_id", *userId}})) {
    auto& h = out[row.at("question_id").get<Key>()];
    ++h.attempts;
    if (row.at("is_correct").get<bool>()) h.everCorrect = true;
    long long ms = row.at("answered_ms").get<long long>();
    // Compares times instead of trusting the order of the rows. With >= two answers in the same
    // millisecond are settled in favour of the row read later.
    if (ms >= h.lastMs) {
      h.lastMs = ms;
      h.lastCorrect = row.at("is_correct").get<bool>();
      h.lastAt = row.at("created_at").is_string() ? row.at("created_at").get<std::string>() : "";
    }
  }
  return out;
}

// No list lets everything through, an empty list nothing; otherwise one matching status is enough.
// "correct" and "incorrect" look at the latest answer alone, so a question answered right and
// later wrong is "incorrect". Status names not listed here match nothing.
bool statusMatches(const std::optional<std::vector<std::string>>& statuses, const History* h) {
  if (!statuses) return true;
  for (const auto& s : *statuses) {
    if (s == "unanswered" && (!h || h->attempts == 0)) return true;
    if (s == "correct" && h && h->lastCorrect == true) return true;
    if (s == "incorrect" && h && h->lastCorrect == false) return true;
  }
  return false;
}

// Leaves out which alternative is right, because these rows go to users who have not answered yet.
// submitOlympiad reveals the key after an answer is accepted. An alternative that is only a figure
// gets a null text, so the app can tell it from one with words.
Json alternativesJson(CallContext& ctx, const OlympiadQuestion& q) {
  Json list = Json::array();
  int i = 0;
  for (const auto& a : q.alternatives)
    list.push_back(Json{{"id", a.id},
                        {"question_id", q.id},
                        {"text", a.text.empty() && !a.image.empty() ? Json() : Json(a.text)},
                        {"image_url", a.image.empty() ? Json() : Json(figureUrl(ctx, a.image))},
                        {"order_index", i++}});
  return list;
}

Json assetsJson(CallContext& ctx, const OlympiadQuestion& q) {
  Json list = Json::array();
  int i = 0;
  for (const auto& f : q.figures) {
    // The id is derived and not stored: up to 24 characters of the question's id followed by
    // twelve digits, ending in 0 for the first figure and 1 for the second. It therefore stays the
    // same from call to call and differs between the figures of one question.
    list.push_back(Json{{"id", q.id.substr(0, 24) + std::to_string(100000000000 + i)},
                        {"question_id", q.id},
                        {"asset_url", figureUrl(ctx, f)},
                        {"order_index", i}});
    ++i;
  }
  return list;
}

Json tableRow(CallContext& ctx, const Bank& bank, const OlympiadQuestion& q, const History* h) {
  const Olympiad* o = bank.olympiad(q.olympiadId);
  Json tags = Json::array();
  // Nested as {"tags": {"name": ...}}, the shape of a joined row, whereas feedRow sends the tags
  // as a flat list. The two row formats are not interchangeable for a client.
  for (const auto& t : q.tags) tags.push_back(Json{{"tags", {{"name", t}}}});
  return Json{{"id", q.id},
              {"olympiad_id", q.olympiadId},
              {"subject_id", q.subjectId},
              {"year", q.year},
              {"exam_name", q.examName},
              {"modality", nullptr},
              {"level", q.level},
              {"custom_term", nullptr},
              {"question_type", q.type},
              {"statement", q.statement},
              {"difficulty", q.difficulty},
              {"question_number", q.number},
              {"stage", q.stage},
              {"created_at", q.createdAt},
              {"markdown_content", q.markdown},
              {"olympiads", o ? Json{{"name", o->name}, {"short_name", o->shortName}} : Json()},
              {"subjects", {{"name", bank.subjectName(q.subjectId)}}},
              {"alternatives", alternativesJson(ctx, q)},
              {"question_assets", assetsJson(ctx, q)},
              {"question_tags", tags},
              {"my_last_is_correct", h && h->lastCorrect ? Json(*h->lastCorrect) : Json()},
              {"my_last_answered_at", h && !h->lastAt.empty() ? Json(h->lastAt) : Json()},
              {"my_attempt_count", h ? h->attempts : 0}};
}

Json feedRow(CallContext& ctx, const Bank& bank, const OlympiadQuestion& q, bool review, int rank) {
  const Olympiad* o = bank.olympiad(q.olympiadId);
  return Json{{"question_id", q.id},
              {"olympiad_id", q.olympiadId},
              {"subject_id", q.subjectId},
              {"year", q.year},
              {"exam_name", q.examName},
              {"modality", nullptr},
              {"level", q.level},
              {"custom_term", nullptr},
              {"question_type", q.type},
              {"statement", q.statement},
              {"difficulty", q.difficulty},
              {"question_number", q.number},
              {"created_at", q.createdAt},
              {"alternatives", alternativesJson(ctx, q)},
              {"assets", assetsJson(ctx, q)},
              {"tags", q.tags},
              {"olympiad_name", o ? Json(o->name) : Json()},
              {"olympiad_short_name", o ? Json(o->shortName) : Json()},
              {"subject_name", bank.subjectName(q.subjectId)},
              {"is_review", review},
              {"priority_rank", rank}};
}

// ---- answers: limits, statistics, XP and streak

std::vector<long long> answerTimes(CallContext& ctx, const std::string& userId) {
  std::vector<long long> out;
  for (const char* table : {"question_answers", "enem_answers"})
    for (const auto& row : ctx.select(table, Json{{"user_id", userId}}))
      out.push_back(row.at("answered_ms").get<long long>());
  return out;
}

// A refusal reply when a limit is hit, otherwise null.
Json limitReply(CallContext& ctx, const std::string& userId) {
  // The minute is a sliding window and the day a Brasília calendar day. With 20 answers in the
  // last 60 seconds the next one is refused, and an answer exactly 60,000 ms old no longer counts.
  // When both limits are reached, rate_limited is the one reported.
  long long now = ctx.nowMs();
  int lastMinute = 0, today = 0;
  for (long long t : answerTimes(ctx, userId)) {
    if (now - t < 60'000) ++lastMinute;
    if (brasiliaDayIndex(t) == brasiliaDayIndex(now)) ++today;
  }
  std::string code;
  if (lastMinute >= kRateLimitAnswers)
    code = "rate_limited";
  else if (today >= kDailyAnswers)
    code = "daily_limit_reached";
  if (code.empty()) return nullptr;
  // A refusal is an ordinary reply with success false, not an error. The submit procedures return
  // it before they write anything, so a refused answer costs no attempt and moves no streak.
  return Json{{"success", false},
              {"is_correct", false},
              {"xp_earned", 0},
              {"limit_reached", true},
              {"message", code}};
}

// Plausible numbers from earlier students, stable per question, plus the real answers.
Json communityStats(CallContext& ctx, const std::string& table, const Json& questionId,
                    const std::vector<std::string>& keys, const std::string& rightKey,
                    int difficulty, const std::string& answerColumn) {
  // The invented part depends only on the question's id and difficulty, so the same question shows
  // the same base numbers on every call. The total lies between 40 and 399, and the right share
  // falls by 6 points per step of difficulty: 55% at difficulty 5.
  unsigned h = hashOf(questionId.dump());
  int total = 40 + static_cast<int>(h % 360);
  int rightShare = 85 - difficulty * 6;
  std::map<std::string, long long> counts;
  int right = total * rightShare / 100;
  counts[rightKey] = right;
  int rest = total - right;
  std::vector<std::string> wrong;
  for (const auto& k : keys)
    if (k != rightKey) wrong.push_back(k);
  for (size_t i = 0; i < wrong.size(); ++i) {
    // Each wrong key takes 3 to 7 twelfths of what is left, and the last takes the remainder so
    // that the counts add up to the total. With total 100 at difficulty 5, 55 are right and 45
    // remain; shares of 5/12 and 4/12 give 18 and 9, and the third key gets 18.
    int share = i + 1 == wrong.size() ? rest : rest * static_cast<int>((h >> (i * 4)) % 5 + 3) / 12;
    counts[wrong[i]] = share;
    rest -= share;
  }
  long long correct = right;
  long long all = total;
  // Stored answers of all users are added on top. The submit procedures call this after their
  // insert, so the answer just given is already included.
  for (const auto& row : ctx.select(table, Json{{"question_id", questionId}})) {
    ++all;
    if (row.at("is_correct").get<bool>()) ++correct;
    counts[row.at(answerColumn).get<std::string>()]++;
  }
  Json c = Json::object();
  for (const auto& [k, v] : counts) c[k] = v;
  return Json{{"total_attempts", all}, {"correct_attempts", correct}, {"alternative_counts", c}};
}

// A question pays for its first right answer alone: right at once, 10 plus its difficulty; right
// after misses, 2. Answering it right again (its key shown by then) pays nothing, so that one
// known answer sent over and over earns no XP.
int xpFor(bool correct, const History* before, int difficulty) {
  if (!correct || (before && before->everCorrect)) return 0;
  // For difficulty 5, a right first answer pays 15 and a right answer after one or more misses
  // pays 2. before must describe the history without the answer being scored, or a first try would
  // look like a repeat.
  return before ? 2 : 10 + difficulty;
}

// Adds up the XP recorded with the answers and the bonus row, and does not read the profile's
// total. analyze uses this sum for its level check.
long long userXp(CallContext& ctx, const std::string& userId) {
  long long xp = 0;
  for (const char* table : {"question_answers", "enem_answers", "question_xp_bonus"})
    for (const auto& row : ctx.select(table, Json{{"user_id", userId}}))
      xp += row.at("xp_earned").get<long long>();
  return xp;
}

// Level 1 covers 0 to 99 XP, and each further 100 adds a level: 399 XP is level 4 and 400 is level
// 5.
int levelOf(long long xp) {
  return 1 + static_cast<int>(xp / 100);
}

// An accepted answer joins the profile's totals, and its XP the student's XP and level, as the
// hosted service's answer procedures do.
void creditAnswer(CallContext& ctx, const std::string& userId, bool correct, long long xp) {
  Json rows = ctx.select("user_profiles", Json{{"user_id", userId}});
  // A user without a profile row is skipped entirely, XP total included. The answer row, inserted
  // earlier by the caller, stays.
  if (rows.empty()) return;
  const Json& p = rows[0];
  ctx.update("user_profiles", Json{{"user_id", userId}},
             Json{{"total_questions_answered", p.value("total_questions_answered", 0LL) + 1},
                  {"correct_answers", p.value("correct_answers", 0LL) + (correct ? 1 : 0)},
                  {"updated_at", ctx.nowIso()}});
  if (xp > 0) moveXpTotal(ctx, userId, xp);
}

// ---- procedures

Json feed(CallContext& ctx, const Bank& bank, const Json& params) {
  auto [limit, offset] = page(params, 10);
  auto exclude = textListParam(params, "p_exclude_ids").value_or(std::vector<std::string>{});
  std::set<std::string> excluded(exclude.begin(), exclude.end());
  // The user's id goes into the hash, so each user gets an own shuffled order that holds between
  // calls and lets pages follow on from each other. All anonymous visitors share one order.
  const std::string seed = ctx.userId().value_or("anon");
  auto history = historyOf<std::string>(ctx, "question_answers", ctx.userId());
  std::vector<const OlympiadQuestion*> fresh, review;
  for (const auto& q : bank.questions) {
    if (excluded.count(q.id)) continue;
    // The app reads feed rows as rich text, never as Markdown (the feed carries no Markdown
    // flag): a Markdown statement would show its fences and backticks. Those questions are
    // found through the filters and the search, which say how to draw them.
    if (q.markdown) continue;
    auto it = history.find(q.id);
    if (it == history.end())
      fresh.push_back(&q);
    else if (it->second.lastCorrect == false && ctx.nowMs() - it->second.lastMs > kDayMs)
      review.push_back(&q);  // a mistake comes back for review a day later
  }
  std::sort(fresh.begin(), fresh.end(),
            [&](auto* a, auto* b) { return hashOf(seed + a->id) < hashOf(seed + b->id); });
  // Every question in review was found in history above, so the [] lookups find existing entries
  // and add none.
  std::sort(review.begin(), review.end(),
            [&](auto* a, auto* b) { return history[a->id].lastMs < history[b->id].lastMs; });
  // One review in every five places, oldest mistake first.
  Json out = Json::array();
  size_t f = 0, r = 0;
  long long position = 0;
  while ((f < fresh.size() || r < review.size()) && static_cast<long long>(out.size()) < limit) {
    // position counts from 0, so places 0 to 3 are new questions and place 4 is a review, then 9,
    // 14 and so on. If one list runs out, the other fills all remaining places; the loop condition
    // guarantees that at least one still has an entry.
    bool takeReview = r < review.size() && (f >= fresh.size() || position % 5 == 4);
    const OlympiadQuestion* q = takeReview ? review[r++] : fresh[f++];
    // Skipped places still advance position and the two cursors, so a later page keeps the same
    // one-in-five pattern. Because of the increment, priority_rank starts at 1: with an offset of
    // 10, the first row returned has rank 11.
    if (position++ < offset) continue;
    out.push_back(feedRow(ctx, bank, *q, takeReview, static_cast<int>(position)));
  }
  return out;
}

// Different filters must all hold, while the values within one list are alternatives. Results are
// sorted in full before the page is cut, so paging stays consistent as long as the filters and the
// user's answers do not change.
Json filtered(CallContext& ctx, const Bank& bank, const Json& params) {
  auto [limit, offset] = page(params, 10);
  auto statuses = textListParam(params, "p_statuses");
  auto olympiads = textListParam(params, "p_olympiad_ids");
  auto subjects = textListParam(params, "p_subject_ids");
  auto levels = intSetParam(params, "p_levels");
  auto difficulties = intSetParam(params, "p_difficulties");
  auto years = intSetParam(params, "p_years");
  auto types = textListParam(params, "p_question_types");
  auto stages = intSetParam(params, "p_stages");
  auto search = textParam(params, "p_search");
  // Folded the same way as searchText, so "FUNÇÃO" finds "funcao". An empty search leaves an empty
  // needle, which is treated as no search.
  std::string needle = search ? fold(*search) : std::string();
  auto history = historyOf<std::string>(ctx, "question_answers", ctx.userId());
  auto in = [](const auto& list, const std::string& v) {
    return std::find(list->begin(), list->end(), v) != list->end();
  };
  std::vector<const OlympiadQuestion*> hits;
  for (const auto& q : bank.questions) {
    if (olympiads && !in(olympiads, q.olympiadId)) continue;
    if (subjects && !in(subjects, q.subjectId)) continue;
    if (levels && !levels->count(q.level)) continue;
    if (difficulties && !difficulties->count(q.difficulty)) continue;
    if (years && !years->count(q.year)) continue;
    if (types && !in(types, q.type)) continue;
    if (stages && !stages->count(q.stage)) continue;
    if (!needle.empty() && q.searchText.find(needle) == std::string::npos) continue;
    auto h = history.find(q.id);
    if (!statusMatches(statuses, h == history.end() ? nullptr : &h->second)) continue;
    hits.push_back(&q);
  }
  // Newest year first, then exam name and question number. Questions equal in all three keep the
  // order of the bank document, which the stable sort guarantees.
  std::stable_sort(hits.begin(), hits.end(), [](auto* a, auto* b) {
    if (a->year != b->year) return a->year > b->year;
    if (a->examName != b->examName) return a->examName < b->examName;
    return a->number < b->number;
  });
  Json out = Json::array();
  // An offset beyond the last hit yields an empty list, not an error.
  for (long long i = offset; i < static_cast<long long>(hits.size()) && i < offset + limit; ++i) {
    auto h = history.find(hits[i]->id);
    out.push_back(tableRow(ctx, bank, *hits[i], h == history.end() ? nullptr : &h->second));
  }
  return out;
}

Json questionById(CallContext& ctx, const Bank& bank, const Json& params) {
  auto id = textParam(params, "p_id");
  if (!id) badParam("p_id");
  auto it = bank.byId.find(*id);
  // An unknown id answers null, while a missing p_id is a parameter error. enemById differs: it
  // always replies with a list, empty or with one row.
  if (it == bank.byId.end()) return nullptr;
  auto history = historyOf<std::string>(ctx, "question_answers", ctx.userId());
  auto h = history.find(*id);
  return tableRow(ctx, bank, bank.questions[it->second], h == history.end() ? nullptr : &h->second);
}

// Checks come first and writes last: user, parameters, question, alternative and limits are
// settled before the streak or any row changes. A question without alternatives cannot be answered
// here, since no id can be known.
Json submitOlympiad(CallContext& ctx, const Bank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  auto questionId = textParam(params, "p_question_id");
  auto alternativeId = textParam(params, "p_alternative_id");
  if (!questionId) badParam("p_question_id");
  if (!alternativeId) badParam("p_alternative_id");
  // Time spent is reported by the client, so it is held between zero and one day in seconds; a
  // missing value is stored as 0.
  long long seconds = std::clamp(intParam(params, "p_time_spent").value_or(0), 0LL, 86'400LL);
  auto it = bank.byId.find(*questionId);
  if (it == bank.byId.end()) raise("question_not_found");
  const OlympiadQuestion& q = bank.questions[it->second];
  std::vector<std::string> keys;
  std::string right;
  bool known = false;
  for (const auto& a : q.alternatives) {
    keys.push_back(a.id);
    if (a.correct) right = a.id;
    if (a.id == *alternativeId) known = true;
  }
  if (!known) raise("alternative_not_found");
  Json refused = limitReply(ctx, userId);
  if (!refused.is_null()) return refused;
  bool correct = *alternativeId == right;
  // Must be read before the insert below, because both the first-attempt flag and the XP depend on
  // the state before this answer.
  auto history = historyOf<std::string>(ctx, "question_answers", userId);
  auto seen = history.find(q.id);
  bool first = seen == history.end();
  int xp = xpFor(correct, first ? nullptr : &seen->second, q.difficulty);
  Json streak = advanceDailyStreak(ctx, userId);
  // The XP stored here is the same amount creditAnswer pays, so the sum in userXp and the profile
  // both count it. created_at is left to the column's default.
  ctx.insert("question_answers", Json{{"user_id", userId},
                                      {"question_id", q.id},
                                      {"alternative_id", *alternativeId},
                                      {"is_correct", correct},
                                      {"time_spent", seconds},
                                      {"xp_earned", xp},
                                      {"answered_ms", ctx.nowMs()}});
  creditAnswer(ctx, userId, correct, xp);
  return Json{{"success", true},
              {"is_correct", correct},
              {"correct_alternative_id", right},
              {"xp_earned", xp},
              {"is_first_attempt", first},
              {"solution", q.solution.empty() ? Json() : Json(q.solution)},
              {"community_stats", communityStats(ctx, "question_answers", q.id, keys, right,
                                                 q.difficulty, "alternative_id")},
              {"limit_reached", false},
              {"message", nullptr},
              {"streak", streak}};
}

Json olympiadMetadata(CallContext&, const Bank& bank, const Json&) {
  // One row per olympiad and subject, as a join with grouping would give.
  std::map<std::pair<std::string, std::string>, std::pair<std::set<int>, std::set<int>>> groups;
  // Remembers each olympiad and subject pair at its first appearance, since the map alone would
  // return the rows sorted by id. Pairs that have no question do not appear.
  std::vector<std::pair<std::string, std::string>> order;
  for (const auto& q : bank.questions) {
    auto key = std::make_pair(q.olympiadId, q.subjectId);
    if (!groups.count(key)) order.push_back(key);
    groups[key].first.insert(q.level);
    groups[key].second.insert(q.year);
  }
  Json out = Json::array();
  for (const auto& key : order) {
    const Olympiad* o = bank.olympiad(key.first);
    if (!o) continue;
    const auto& [levels, years] = groups[key];
    Json y = Json::array();
    // The set is ascending, so walking it backwards lists the newest year first; levels keep their
    // ascending order.
    for (auto it = years.rbegin(); it != years.rend(); ++it) y.push_back(*it);
    out.push_back(Json{{"id", o->id},
                       {"name", o->name},
                       {"short_name", o->shortName},
                       {"slug", o->slug},
                       {"subject_id", key.second},
                       {"levels", std::vector<int>(levels.begin(), levels.end())},
                       {"years", y}});
  }
  return out;
}

// ---- ENEM

Json enemRow(CallContext& ctx, const EnemQuestion& q, const History* h) {
  Json files = Json::array();
  for (const auto& f : q.files) files.push_back(figureUrl(ctx, f));
  return Json{{"id", q.id},
              {"year", q.year},
              {"index", q.index},
              {"discipline", q.discipline},
              {"language", q.language ? Json(*q.language) : Json()},
              {"context", q.context},
              {"files", files},
              {"alternatives", q.alternatives},
              {"alternatives_introduction", q.intro.empty() ? Json() : Json(q.intro)},
              {"user_attempt_count", h ? h->attempts : 0},
              {"user_last_is_correct", h && h->lastCorrect ? Json(*h->lastCorrect) : Json()},
              {"difficulty", q.difficulty},
              {"tags", q.tags}};
}

Json enemQuestions(CallContext& ctx, const Bank& bank, const Json& params) {
  auto [limit, offset] = page(params, 10);
  auto disciplines = textListParam(params, "p_disciplines");
  auto years = intSetParam(params, "p_years");
  auto language = textParam(params, "p_language");
  auto statuses = textListParam(params, "p_statuses");
  auto search = textParam(params, "p_search");
  auto tags = textListParam(params, "p_tags");
  auto difficulties = intSetParam(params, "p_difficulties");
  std::string needle = search ? fold(*search) : std::string();
  auto history = historyOf<long long>(ctx, "enem_answers", ctx.userId());
  std::vector<const EnemQuestion*> hits;
  for (const auto& q : bank.enem) {
    if (disciplines &&
        std::find(disciplines->begin(), disciplines->end(), q.discipline) == disciplines->end())
      continue;
    if (years && !years->count(q.year)) continue;
    // An empty optional is unequal to any string, so asking for a language also removes the
    // questions that belong to none.
    if (language && q.language != *language) continue;
    if (difficulties && !difficulties->count(q.difficulty)) continue;
    // One shared tag is enough. The given names must already be slugs, in the form get_enem_tags
    // returns them, because they are compared without folding.
    if (tags && std::none_of(tags->begin(), tags->end(), [&](const std::string& t) {
          return std::find(q.tags.begin(), q.tags.end(), t) != q.tags.end();
        }))
      continue;
    if (!needle.empty() && q.searchText.find(needle) == std::string::npos) continue;
    auto h = history.find(q.id);
    if (!statusMatches(statuses, h == history.end() ? nullptr : &h->second)) continue;
    hits.push_back(&q);
  }
  std::stable_sort(hits.begin(), hits.end(), [](auto* a, auto* b) {
    if (a->year != b->year) return a->year > b->year;
    return a->index < b->index;
  });
  Json out = Json::array();
  for (long long i = offset; i < static_cast<long long>(hits.size()) && i < offset + limit; ++i) {
    auto h = history.find(hits[i]->id);
    out.push_back(enemRow(ctx, *hits[i], h == history.end() ? nullptr : &h->second));
  }
  return out;
}

Json enemTags(CallContext&, const Bank& bank, const Json& params) {
  auto disciplines = textListParam(params, "p_disciplines");
  auto search = textParam(params, "p_search");
  // Has its own range instead of page(): 300 by default, up to 1000, and no offset.
  long long limit = std::clamp(intParam(params, "p_limit").value_or(300), 0LL, 1000LL);
  std::string needle = search ? fold(*search) : std::string();
  std::map<std::string, std::pair<long long, std::map<std::string, int>>> tags;
  for (const auto& q : bank.enem) {
    if (disciplines &&
        std::find(disciplines->begin(), disciplines->end(), q.discipline) == disciplines->end())
      continue;
    for (const auto& t : q.tags) {
      // Two comparisons, because stored tags have hyphens where a user types spaces. "Função afim"
      // folds to "funcao afim", which is not in "funcao-afim", but its slug is.
      if (!needle.empty() && t.find(slugOf(needle)) == std::string::npos &&
          fold(t).find(needle) == std::string::npos)
        continue;
      tags[t].first++;
      tags[t].second[q.discipline]++;
    }
  }
  std::vector<std::pair<std::string, long long>> sorted;
  for (const auto& [name, v] : tags) sorted.emplace_back(name, v.first);
  // The map delivers names in alphabetical order and the stable sort keeps it among tags with
  // equal counts, so the cut at the limit is the same on every call.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  Json out = Json::array();
  for (const auto& [name, count] : sorted) {
    if (static_cast<long long>(out.size()) >= limit) break;
    const auto& byDiscipline = tags[name].second;
    // Gives the discipline in which the tag occurs most; on a tie the alphabetically first wins,
    // since max_element keeps the first maximum. The inner map has at least one entry because the
    // tag was counted under a discipline.
    auto top = std::max_element(byDiscipline.begin(), byDiscipline.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
    out.push_back(Json{{"name", name}, {"question_count", count}, {"discipline", top->first}});
  }
  return out;
}

Json enemYears(CallContext&, const Bank& bank, const Json&) {
  std::set<int, std::greater<>> years;
  for (const auto& q : bank.enem) years.insert(q.year);
  Json out = Json::array();
  for (int y : years) out.push_back(Json{{"year", y}});
  return out;
}

Json enemById(CallContext& ctx, const Bank& bank, const Json& params) {
  auto id = intParam(params, "p_question_id");
  if (!id) badParam("p_question_id");
  Json out = Json::array();
  auto it = bank.enemById.find(*id);
  if (it == bank.enemById.end()) return out;
  auto history = historyOf<long long>(ctx, "enem_answers", ctx.userId());
  auto h = history.find(*id);
  out.push_back(enemRow(ctx, bank.enem[it->second], h == history.end() ? nullptr : &h->second));
  return out;
}

// Follows the same order of checks and writes as submitOlympiad, with a letter in place of an
// alternative id. The letter is compared exactly, so "a" is not accepted where the bank has "A".
Json submitEnem(CallContext& ctx, const Bank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  auto questionId = intParam(params, "p_question_id");
  auto letter = textParam(params, "p_selected_letter");
  if (!questionId) badParam("p_question_id");
  if (!letter) badParam("p_selected_letter");
  long long seconds = std::clamp(intParam(params, "p_time_spent").value_or(0), 0LL, 86'400LL);
  auto it = bank.enemById.find(*questionId);
  if (it == bank.enemById.end()) raise("question_not_found");
  const EnemQuestion& q = bank.enem[it->second];
  std::vector<std::string> keys;
  for (const auto& a : q.alternatives) keys.push_back(a.at("letter").get<std::string>());
  if (std::find(keys.begin(), keys.end(), *letter) == keys.end()) raise("invalid_letter");
  Json refused = limitReply(ctx, userId);
  if (!refused.is_null()) return refused;
  bool correct = *letter == q.correct;
  auto history = historyOf<long long>(ctx, "enem_answers", userId);
  auto seen = history.find(q.id);
  bool first = seen == history.end();
  int xp = xpFor(correct, first ? nullptr : &seen->second, q.difficulty);
  Json streak = advanceDailyStreak(ctx, userId);
  ctx.insert("enem_answers", Json{{"user_id", userId},
                                  {"question_id", q.id},
                                  {"selected_letter", *letter},
                                  {"is_correct", correct},
                                  {"time_spent", seconds},
                                  {"xp_earned", xp},
                                  {"answered_ms", ctx.nowMs()}});
  creditAnswer(ctx, userId, correct, xp);
  return Json{{"success", true},
              {"is_correct", correct},
              {"correct_letter", q.correct},
              {"xp_earned", xp},
              {"is_first_attempt", first},
              {"community_stats", communityStats(ctx, "enem_answers", q.id, keys, q.correct,
                                                 q.difficulty, "selected_letter")},
              {"limit_reached", false},
              {"message", nullptr},
              {"streak", streak}};
}

// ---- AI correction stand-in: the written answer is scored against the solution's key points.

bool bankWordChar(char c) {
  // Every byte of a multi-byte UTF-8 character counts as part of a word. A letter outside ASCII
  // that survives folding is then no word boundary: the keyword "2" is not found in "2π".
  return g_ascii_isalnum(c) || (static_cast<unsigned char>(c) & 0x80);
}

// Folded, without dollar signs (an answer may write its formulas in TeX), blanks collapsed.
std::string bankFoldAnswer(const std::string& answer) {
  std::string out;
  for (char c : fold(answer)) {
    // Dollar signs vanish without leaving a blank, so "$x$  =\n2" becomes "x = 2". Leading blanks
    // are dropped too, though one trailing blank can remain.
    if (c == '$') continue;
    bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// A keyword counts as whole words: "par" is not found in "para".
bool bankKeywordIn(const std::string& folded, const std::string& keyword) {
  // find() reports an empty string at every position, so without this an empty keyword would be
  // met by any answer.
  if (keyword.empty()) return false;
  for (size_t at = folded.find(keyword); at != std::string::npos;
       at = folded.find(keyword, at + 1)) {
    size_t end = at + keyword.size();
    // The neighbour matters only where the keyword itself begins or ends with a word character. "=
    // 12" is found in "n= 12", because "=" needs no boundary before it, but not in "n = 120",
    // where a digit follows the 2.
    bool startOk = !bankWordChar(keyword.front()) || at == 0 || !bankWordChar(folded[at - 1]);
    bool endOk =
        !bankWordChar(keyword.back()) || end == folded.size() || !bankWordChar(folded[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

// Keywords are alternatives: one is enough, and finding several earns nothing extra. They go
// through the same folding as the answer, so the bank may write them with accents, capitals or
// dollar signs.
bool bankKeyPointMet(const Json& point, const std::string& foldedAnswer) {
  for (const auto& k : point.at("keywords"))
    if (bankKeywordIn(foldedAnswer, bankFoldAnswer(k.get<std::string>()))) return true;
  return false;
}

// Refusals go from the request itself to the user's access and level, then the question, then the
// daily allowance. The correction row that uses up a credit is inserted only after all of them, so
// a refused request costs none.
ServiceResponse analyze(CallContext& ctx, const Bank& bank, const ServiceRequest& req) {
  auto fail = [](int status, const std::string& code, const std::string& error, Json extra = {}) {
    Json body{{"code", code}, {"error", error}};
    if (extra.is_object()) body.update(extra);
    return ServiceResponse::json(status, body);
  };
  if (req.method != "POST") return fail(405, "method_not_allowed", "Método não permitido.");
  if (!ctx.userId()) return fail(401, "unauthorized", "Sessão inválida. Entre de novo.");
  if (req.body.size() > kMaxAnalyzeBody)
    return fail(413, "payload_too_large", "Envio grande demais.");
  Json body = req.json();
  if (!body.is_object()) return fail(400, "invalid_body", "Corpo da requisição inválido.");
  std::string answer;
  if (body.contains("userAnswer") && body["userAnswer"].is_string()) answer = body["userAnswer"];
  size_t images = 0;
  if (body.contains("imageAttachments") && body["imageAttachments"].is_array())
    images = body["imageAttachments"].size();
  // Text made of blanks alone counts as no answer, but an attached image makes up for it.
  if (answer.find_first_not_of(" \t\r\n") == std::string::npos && images == 0)
    return fail(400, "missing_input", "Envie uma resolução em texto ou uma imagem.");
  const std::string& userId = *ctx.userId();
  // The correction is the tutor's: the chat's rules hold here before its own.
  for (auto* rule : {aiAgeRefusal, aiGuardianRefusal})
    if (auto refused = rule(ctx, userId))
      return fail(refused->status, refused->code, refused->error);
  long long xp = userXp(ctx, userId);
  if (levelOf(xp) < kCorrectionLevel)
    return fail(403, "level_required", "A correção por IA exige nível 5.",
                Json{{"requiredLevel", kCorrectionLevel}, {"currentLevel", levelOf(xp)}});
  std::string questionId =
      body.contains("questionId") && body["questionId"].is_string() ? body["questionId"] : "";
  auto it = bank.byId.find(questionId);
  if (it == bank.byId.end()) return fail(404, "question_not_found", "Questão não encontrada.");
  const OlympiadQuestion& q = bank.questions[it->second];
  if (q.solution.empty() || q.keyPoints.empty())
    return fail(409, "no_solution", "Questão sem gabarito oficial.");
  long long today = brasiliaDayIndex(ctx.nowMs());
  int used = 0;
  bool awarded = false;
  for (const auto& row : ctx.select("ai_corrections", Json{{"user_id", userId}})) {
    if (brasiliaDayIndex(row.at("corrected_ms").get<long long>()) == today) ++used;
    // Any earlier correction of the question by this user sets this, on whatever day and with
    // whatever score. A later one is still scored and still uses a daily credit, but earns no XP.
    if (row.at("question_id") == q.id) awarded = true;
  }
  if (used >= kDailyCorrections)
    return fail(429, "daily_credit_limit_reached", "Limite diário de correções atingido.");

  std::string folded = bankFoldAnswer(answer);
  int score = 0;
  Json good = Json::array(), bad = Json::array();
  for (const auto& point : q.keyPoints) {
    if (bankKeyPointMet(point, folded)) {
      score += point.at("points").get<int>();
      good.push_back(point.at("label"));
    } else {
      bad.push_back("Faltou: " + point.at("label").get<std::string>() + ".");
    }
  }
  // Images are counted and not read. They give a flat 25 only when the text met no key point, so
  // an image never raises a score already above zero.
  if (images > 0 && score == 0) {
    score = 25;
    good.push_back("Resolução enviada em imagem; a leitura automática é parcial.");
  }
  // Caps the sum, as a question's key points may add up to more than the maximum of 50 shown in
  // the reply.
  score = std::min(score, 50);
  int xpMax = 10;
  ctx.insert("ai_corrections", Json{{"user_id", userId},
                                    {"question_id", q.id},
                                    {"score", score},
                                    {"corrected_ms", ctx.nowMs()}});
  // What the reply says was earned is what the ledger paid: a question's first scored
  // correction, once.
  const long long xpEarned =
      awarded ? 0 : creditXp(ctx, userId, score * xpMax / 50, "ai_correction", q.id);
  // Read after creditXp so that the reply shows the new total. Without a profile row or an xp
  // field, the sum computed before the correction plus the new XP stands in.
  const Json profile = ctx.select("user_profiles", Json{{"user_id", userId}});
  const long long profileXp =
      profile.empty() ? xp + xpEarned : profile[0].value("xp", xp + xpEarned);
  std::string general = score >= 40   ? "Ótima resolução: os passos essenciais estão presentes."
                        : score >= 20 ? "Bom caminho, mas a resolução está incompleta."
                                      : "A resolução ainda não atinge os pontos principais.";
  std::string analysis = "## Análise da resolução\n\n" + general + "\n\n**Nota:** " +
                         std::to_string(score) + " de 50.\n\n### Resolução de referência\n\n" +
                         q.solution;
  return ServiceResponse::json(
      200, Json{{"questionId", q.id},
                {"source", "olympiad"},
                {"score", score},
                {"maxScore", 50},
                {"analysisMd", analysis},
                {"feedback", {{"good", good}, {"bad", bad}, {"general", general}}},
                {"xpEarned", xpEarned},
                {"xpMax", xpMax},
                {"xpForQuestion", xpEarned},
                {"profileXp", profileXp},
                {"alreadyAwarded", awarded}});
}

// Serves names made only of lower-case ASCII letters, digits, underscores and dots, shorter than
// 100 characters and ending in .svg or .png. A figure file must be named accordingly to be
// reachable; every refusal is the same 404.
ServiceResponse figure(const ServiceRequest& req) {
  const std::string prefix = "/assets/questions/";
  std::string name = req.path.substr(prefix.size());
  // Only plain file names of our figures; nothing that could leave the folder.
  bool plain = !name.empty() && name.size() < 100;
  for (char c : name)
    if (!(g_ascii_islower(c) || g_ascii_isdigit(c) || c == '_' || c == '.')) plain = false;
  std::string type;
  // The length test keeps size() - 4 from wrapping below zero on short names, and it also rules
  // out a bare ".svg".
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0) type = "image/svg+xml";
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) type = "image/png";
  if (!plain || type.empty() || name.find("..") != std::string::npos)
    return ServiceResponse::json(404, Json{{"message", "not found"}});
  std::ifstream in(dataDir() + "/questions/figures/" + name, std::ios::binary);
  if (!in) return ServiceResponse::json(404, Json{{"message", "not found"}});
  std::stringstream ss;
  ss << in.rdbuf();
  ServiceResponse r;
  r.contentType = type;
  r.body = ss.str();
  return r;
}

// Shorthand for columns without a fixed default value. Those that have one, as in the olympiads
// table, spell out Column with the value as its last member.
Column col(std::string name, ColumnType type, bool nullable = false,
           Column::Default def = Column::Default::none) {
  return Column{std::move(name), type, nullable, def, {}};
}

void addTables(Registry& registry) {
  Table subjects;
  subjects.name = "subjects";
  subjects.columns = {col("id", ColumnType::uuid), col("name", ColumnType::text)};
  subjects.primaryKey = {"id"};
  subjects.read = Access::anyone;
  subjects.write = Access::nobody;
  subjects.realtime = false;
  registry.addTable(subjects);

  Table olympiads;
  olympiads.name = "olympiads";
  // The seed in registerQuestionBank fills only id, name, short_name and slug, so the other
  // columns must be nullable or have a default for that insert to work.
  olympiads.columns = {
      col("id", ColumnType::uuid), col("name", ColumnType::text),
      col("short_name", ColumnType::text), col("slug", ColumnType::text),
      // Catalog columns, filled by the onboarding seed.
      col("area", ColumnType::text, true), col("official_url", ColumnType::text, true),
      Column{"active", ColumnType::boolean, false, Column::Default::value, true},
      Column{"is_free", ColumnType::boolean, false, Column::Default::value, false},
      Column{"insc_aluno", ColumnType::boolean, false, Column::Default::value, false},
      Column{"insc_escola", ColumnType::boolean, false, Column::Default::value, true},
      Column{"has_questions", ColumnType::boolean, false, Column::Default::value, true},
      Column{"restricted", ColumnType::boolean, false, Column::Default::value, false}};
  olympiads.primaryKey = {"id"};
  olympiads.read = Access::anyone;
  olympiads.write = Access::nobody;
  olympiads.realtime = false;
  registry.addTable(olympiads);

  // The two answer tables differ only in the type of question_id and the name of the choice
  // column. The remaining names must stay the same in both, because answerTimes, userXp and
  // historyOf read either table with one piece of code.
  auto answers = [](const char* name, ColumnType questionType, const char* choice) {
    Table t;
    t.name = name;
    t.columns = {col("id", ColumnType::integer, false, Column::Default::autoincrement),
                 col("user_id", ColumnType::uuid),
                 col("question_id", questionType),
                 col(choice, ColumnType::text),
                 col("is_correct", ColumnType::boolean),
                 col("time_spent", ColumnType::integer),
                 col("xp_earned", ColumnType::integer),
                 col("answered_ms", ColumnType::integer),
                 col("created_at", ColumnType::timestamp, false, Column::Default::now)};
    t.primaryKey = {"id"};
    // A student's own answers, and a week's answers of everyone (the league boards).
    t.indexes = {{"user_id", "answered_ms"}, {"answered_ms", "user_id", "xp_earned"}};
    t.read = Access::owner;
    t.write = Access::nobody;
    t.realtime = false;
    return t;
  };
  registry.addTable(answers("question_answers", ColumnType::text, "alternative_id"));
  registry.addTable(answers("enem_answers", ColumnType::integer, "selected_letter"));

  Table corrections;
  corrections.name = "ai_corrections";
  corrections.columns = {col("id", ColumnType::integer, false, Column::Default::autoincrement),
                         col("user_id", ColumnType::uuid), col("question_id", ColumnType::text),
                         col("score", ColumnType::integer),
                         col("corrected_ms", ColumnType::integer)};
  corrections.primaryKey = {"id"};
  corrections.read = Access::owner;
  corrections.write = Access::nobody;
  corrections.realtime = false;
  registry.addTable(corrections);

  // XP earned before the bank existed (demo accounts), counted towards the level.
  Table bonus;
  bonus.name = "question_xp_bonus";
  bonus.columns = {col("user_id", ColumnType::uuid), col("xp_earned", ColumnType::integer)};
  // One row per user, so a bonus is a single amount and not a list of awards.
  bonus.primaryKey = {"user_id"};
  bonus.read = Access::owner;
  bonus.write = Access::nobody;
  bonus.realtime = false;
  registry.addTable(bonus);
}

}  // namespace

// The environment variable wins when it is set and not empty; otherwise the folder fixed at build
// time is used.
std::string bankDataDir() {
  if (const char* dir = g_getenv("PEXARO_DEVBACKEND_DATA"); dir && *dir) return dir;
  return PEXARO_DEVBACKEND_DATA_DIR;
}

// The returned reference stays valid for the rest of the process: entries are never erased, and
// each document sits behind its own pointer. Changes to the file after the first successful read
// are therefore not seen.
const Json& bankFile(const std::string& path) {
  // Parsing the bank was most of a server's start under the sanitizers, done once per module.
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<const Json>> parsed;
  std::lock_guard<std::mutex> guard(lock);
  // Creates an empty slot before the file is opened. If reading or parsing throws, the slot stays
  // empty and the next call tries again. The lock is held throughout, so two threads do not parse
  // the same file twice.
  auto& slot = parsed[path];
  if (!slot) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("não foi possível ler " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    slot = std::make_unique<const Json>(Json::parse(ss.str()));
  }
  return *slot;
}

// Gathers the problems of both documents before it throws, one per line in a single message, so
// the bank's editor can mend them in one pass. It returns silently when there are none.
void checkQuestionBank(const Json& olympiadDoc, const Json& enemDoc,
                       const std::string& figuresDir) {
  std::vector<std::string> problems;
  bankOlympiadProblems(olympiadDoc, figuresDir, problems);
  bankEnemProblems(enemDoc, figuresDir, problems);
  if (problems.empty()) return;
  std::string message = "banco de questões inválido:";
  for (const auto& p : problems) message += "\n  " + p;
  throw std::runtime_error(message);
}

// Scores text by the same key point rule as analyze, but returns the plain sum: neither the cap at
// 50 nor the points for images apply here.
int writtenAnswerScore(const Json& keyPoints, const std::string& answer) {
  std::string folded = bankFoldAnswer(answer);
  int score = 0;
  for (const auto& point : keyPoints)
    if (bankKeyPointMet(point, folded)) score += point.at("points").get<int>();
  return score;
}

void registerQuestionBank(Registry& registry) {
  // Comes first, so a bank that fails its checks throws before any table, procedure or route has
  // been registered.
  std::shared_ptr<const Bank> bank = loadBank();
  addTables(registry);
  auto proc = [&registry, bank](const char* name,
                                Json (*fn)(CallContext&, const Bank&, const Json&)) {
    // The stored handler holds its own shared_ptr, which keeps the bank alive as long as the
    // registry keeps the handler, after this function has returned. It captures the function
    // pointer by value for the same reason.
    registry.addProcedure(
        name, [bank, fn](CallContext& ctx, const Json& params) { return fn(ctx, *bank, params); });
  };
  proc("get_personalized_feed_v2", feed);
  proc("get_filtered_questions_by_status", filtered);
  proc("get_question_by_id", questionById);
  proc("submit_question_answer", submitOlympiad);
  proc("get_olympiad_filter_metadata", olympiadMetadata);
  proc("get_enem_questions", enemQuestions);
  proc("get_enem_tags", enemTags);
  proc("get_enem_available_years", enemYears);
  proc("get_enem_question_by_id", enemById);
  proc("submit_enem_answer", submitEnem);
  registry.addServiceRoute(
      "/ai/questions/analyze",
      [bank](CallContext& ctx, const ServiceRequest& req) { return analyze(ctx, *bank, req); });
  registry.addServiceRoute("/assets/questions/",
                           [](CallContext&, const ServiceRequest& req) { return figure(req); });
  // Copies the olympiads and subjects into tables, while the procedures go on answering from
  // memory. Both use the ids of the bank document, so rows and replies agree.
  registry.addSeed([bank](CallContext& ctx) {
    for (const auto& o : bank->olympiads)
      ctx.insert(
          "olympiads",
          Json{{"id", o.id}, {"name", o.name}, {"short_name", o.shortName}, {"slug", o.slug}});
    for (const auto& [id, name] : bank->subjects)
      ctx.insert("subjects", Json{{"id", id}, {"name", name}});
    auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
    // The bonus is given only if the account already exists when this seed runs. Its 650 XP make
    // level 7 in levelOf, above the level that analyze requires.
    if (!rows.empty()) {
      Json bonus = Json::object();
      bonus["user_id"] = rows[0][0];
      bonus["xp_earned"] = 650;
      ctx.insert("question_xp_bonus", bonus);
    }
  });
}

}  // namespace devbackend
