/*
 * Reads ENEM question rows, answer replies and tag options from JSON, and derives query values and
 * a cache key from the filter. Fields that may arrive in several shapes, such as files and
 * alternatives, are normalised by local helpers before fromRpc stores them. toJson writes the same
 * keys that fromRpc reads, so a stored question can be loaded again. Filter changes go through
 * copyWith, and cacheKey sorts each group so that the order of selection does not matter.
 */
#include "features/screens/questions/models/enem_models.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <set>

#include "features/screens/questions/models/question_json.h"

namespace pexaro {

namespace {

// Accepts a real list or a text holding an encoded JSON list. Null, empty text and other kinds
// give an empty list.
std::vector<std::string> parseFiles(const Json& v) {
  std::vector<std::string> out;
  if (v.is_array()) {
    for (const auto& e : v)
      if (auto t = qjson::textForm(e); !t.empty()) out.push_back(t);
  } else if (v.is_string() && !v.get_ref<const std::string&>().empty()) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an array,
    // so the result stays empty instead of throwing.
    Json decoded = Json::parse(v.get_ref<const std::string&>(), nullptr, false);
    if (decoded.is_array())
      for (const auto& e : decoded) out.push_back(qjson::textForm(e));
  }
  return out;
}

// Entries that are not text, or only white space, are dropped. The ones kept are stored untrimmed,
// so they still match the tag as it was sent.
std::vector<std::string> parseTags(const Json& v) {
  std::vector<std::string> out;
  if (!v.is_array()) return out;
  for (const auto& e : v) {
    if (!e.is_string()) continue;
    const auto& s = e.get_ref<const std::string&>();
    if (s.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(s);
  }
  return out;
}

// Tries three sources in turn: a list, a text holding an encoded list, then the separate alt_a to
// alt_e columns. The columns are read only if the list yields no usable entry.
std::vector<EnemAlternativeModel> parseEnemAlternatives(const Json& row) {
  const Json& raw = qjson::valueOrNull(row, "alternatives");
  Json list;
  if (raw.is_array()) {
    list = raw;
  } else if (raw.is_string() && !raw.get_ref<const std::string&>().empty()) {
    Json decoded = Json::parse(raw.get_ref<const std::string&>(), nullptr, false);
    if (decoded.is_array()) list = decoded;
  }
  std::vector<EnemAlternativeModel> out;
  if (list.is_array()) {
    for (const auto& e : list) {
      if (!e.is_object()) continue;
      const Json& letter = qjson::valueOrNull(e, "letter");
      const Json& text = qjson::valueOrNull(e, "text");
      // An entry is skipped only when letter or text holds a wrong kind. Null is allowed and
      // becomes "A" or empty text below.
      if (!(letter.is_null() || letter.is_string()) || !(text.is_null() || text.is_string()))
        continue;
      out.push_back({letter.is_string() ? letter.get<std::string>() : "A",
                     text.is_string() ? text.get<std::string>() : ""});
    }
    if (!out.empty()) {
      // Puts the letters in order whatever order the row used. Being stable, the sort keeps
      // entries with the same letter in their incoming order.
      std::stable_sort(out.begin(), out.end(),
                       [](const auto& a, const auto& b) { return a.letter < b.letter; });
      return out;
    }
  }
  // The letter comes from the column position, not from how many were found: with only alt_a and
  // alt_c filled, the result is A and C.
  static const char* keys[] = {"alt_a", "alt_b", "alt_c", "alt_d", "alt_e"};
  for (int i = 0; i < 5; ++i) {
    auto t = qjson::optText(row, keys[i]);
    if (t && !t->empty()) out.push_back({std::string(1, static_cast<char>('A' + i)), *t});
  }
  return out;
}

// OrderedSet iterates in order of insertion, so the parts are sorted as text first. Years 2023
// then 2021 give "2021,2023", the same as when picked the other way round.
template <typename T, typename F>
std::string sortedJoin(const OrderedSet<T>& set, F text) {
  std::vector<std::string> parts;
  for (const auto& m : set) parts.push_back(text(m));
  std::sort(parts.begin(), parts.end());
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
  return out;
}

}  // namespace

std::string_view slug(EnemDiscipline d) {
  switch (d) {
    case EnemDiscipline::cienciasHumanas:
      return "ciencias-humanas";
    case EnemDiscipline::cienciasNatureza:
      return "ciencias-natureza";
    case EnemDiscipline::linguagens:
      return "linguagens";
    case EnemDiscipline::matematica:
      return "matematica";
  }
  return {};
}

// Searches through slug itself, so both directions share one table. The match is exact, and an
// unknown slug gives none.
std::optional<EnemDiscipline> enemDisciplineFromSlug(std::string_view s) {
  for (auto d : {EnemDiscipline::cienciasHumanas, EnemDiscipline::cienciasNatureza,
                 EnemDiscipline::linguagens, EnemDiscipline::matematica})
    if (slug(d) == s) return d;
  return std::nullopt;
}

std::string_view dbValue(EnemLanguage l) {
  return l == EnemLanguage::ingles ? "ingles" : "espanhol";
}
std::string_view label(EnemLanguage l) {
  return l == EnemLanguage::ingles ? "Inglês" : "Espanhol";
}

// Fixed texts for queries and the cache key; the wording shown to the student comes from label.
std::string_view dbValue(EnemQuestionStatus s) {
  switch (s) {
    case EnemQuestionStatus::unanswered:
      return "unanswered";
    case EnemQuestionStatus::correct:
      return "correct";
    case EnemQuestionStatus::incorrect:
      return "incorrect";
  }
  return {};
}

std::string_view label(EnemQuestionStatus s) {
  switch (s) {
    case EnemQuestionStatus::unanswered:
      return "Não respondidas";
    case EnemQuestionStatus::correct:
      return "Respondidas (acerto)";
    case EnemQuestionStatus::incorrect:
      return "Respondidas (erro)";
  }
  return {};
}

int64_t EnemQuestionModel::safeInt(const Json& value) {
  return qjson::safeInt(value);
}

// Numeric fields go through safeInt, while text and bool fields go through the checking readers,
// so only the latter reject a row for a wrong kind.
EnemQuestionModel EnemQuestionModel::fromRpc(const Json& row) {
  EnemQuestionModel q;
  q.id = safeInt(qjson::valueOrNull(row, "id"));
  q.year = safeInt(qjson::valueOrNull(row, "year"));
  q.index = safeInt(qjson::valueOrNull(row, "index"));
  q.user_attempt_count = safeInt(qjson::valueOrNull(row, "user_attempt_count"));
  q.discipline = qjson::optText(row, "discipline").value_or("");
  q.language = qjson::optText(row, "language");
  q.context = qjson::optText(row, "context");
  q.alternatives_introduction = qjson::optText(row, "alternatives_introduction");
  q.user_last_is_correct = qjson::optBool(row, "user_last_is_correct");
  const Json& difficulty = qjson::valueOrNull(row, "difficulty");
  // Null must stay none here. Passing it on as 0 would look like a real difficulty, since 0
  // belongs to the facil band.
  if (!difficulty.is_null()) q.difficulty = safeInt(difficulty);
  q.files = parseFiles(qjson::valueOrNull(row, "files"));
  q.tags = parseTags(qjson::valueOrNull(row, "tags"));
  q.alternatives = parseEnemAlternatives(row);
  return q;
}

Json EnemQuestionModel::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["year"] = year;
  j["index"] = index;
  j["discipline"] = discipline;
  j["language"] = qjson::optJson(language);
  j["context"] = qjson::optJson(context);
  j["files"] = files;
  // Starts as an explicit array so that a question without alternatives writes [] and not null.
  Json alts = Json::array();
  for (const auto& a : alternatives) {
    Json alt = Json::object();
    alt["letter"] = a.letter;
    alt["text"] = a.text;
    alts.push_back(std::move(alt));
  }
  j["alternatives"] = std::move(alts);
  j["alternatives_introduction"] = qjson::optJson(alternatives_introduction);
  j["user_attempt_count"] = user_attempt_count;
  // An unanswered question is written as null, which keeps it apart from a false for a wrong
  // answer.
  j["user_last_is_correct"] = user_last_is_correct ? Json(*user_last_is_correct) : Json();
  j["difficulty"] = difficulty ? Json(*difficulty) : Json();
  j["tags"] = tags;
  return j;
}

// Both values replace the old ones every time. Passing none clears the last result; it does not
// mean keep.
EnemQuestionModel EnemQuestionModel::copyWith(int64_t userAttemptCount,
                                              std::optional<bool> userLastIsCorrect) const {
  EnemQuestionModel q = *this;
  q.user_attempt_count = userAttemptCount;
  q.user_last_is_correct = userLastIsCorrect;
  return q;
}

// Reads the same flags, streak and statistics as AnswerResult::fromJson, but names the right
// answer by letter and has no solution.
EnemAnswerResult EnemAnswerResult::fromJson(const Json& map) {
  EnemAnswerResult r;
  r.success = qjson::optBool(map, "success").value_or(false);
  r.is_correct = qjson::optBool(map, "is_correct").value_or(false);
  r.limit_reached = qjson::optBool(map, "limit_reached").value_or(false);
  r.correct_letter = qjson::optText(map, "correct_letter");
  r.message = qjson::optText(map, "message");
  r.xp_earned = json_kinds::optInteger(map, "xp_earned").value_or(0);
  (void)qjson::optBool(map, "is_first_attempt");
  const Json& streak = qjson::valueOrNull(map, "streak");
  if (streak.is_object()) r.streak = streak;
  const Json& stats = qjson::valueOrNull(map, "community_stats");
  if (stats.is_object()) r.community_stats = CommunityStats::fromJson(stats);
  return r;
}

// The flags stay false and only the message is filled, as in AnswerResult::error.
EnemAnswerResult EnemAnswerResult::error(std::string message) {
  EnemAnswerResult r;
  r.message = std::move(message);
  return r;
}

std::string EnemAnswerResult::toString() const {
  return fmt::format("EnemAnswerResult(success:{}, isCorrect:{}, letter:{}, xp:{})", success,
                     is_correct, correct_letter.value_or("null"), xp_earned);
}

EnemTagOption EnemTagOption::fromJson(const Json& map) {
  EnemTagOption t;
  t.name = qjson::optText(map, "name").value_or("");
  const Json& count = qjson::valueOrNull(map, "question_count");
  if (!count.is_null()) {
    // A missing count stays 0, but a count sent as text throws; safeInt alone would not make that
    // distinction.
    if (!count.is_number()) throw RecordFormatError("\"question_count\" is not a number");
    t.question_count = qjson::safeInt(count);
  }
  (void)qjson::optText(map, "discipline");
  return t;
}

// Makes a readable title from the stored name: "ótica-geometrica" becomes "Ótica geometrica". GLib
// is used because the first letter may take more than one byte.
std::string EnemTagOption::label() const {
  // An empty name must leave here: stepping one character forward from it would pass the end of
  // the string.
  if (name.empty()) return name;
  std::string out = name;
  // Safe for accented text, because the bytes of a multi-byte UTF-8 character are never equal to
  // an ASCII hyphen.
  std::replace(out.begin(), out.end(), '-', ' ');
  // Points into out, so out must not change before the return copies the rest.
  const gchar* second = g_utf8_next_char(out.c_str());
  gunichar first = g_unichar_toupper(g_utf8_get_char(out.c_str()));
  // g_unichar_to_utf8 writes up to 6 bytes and no terminator, so the length it returns sets the
  // size of head.
  char buf[6];
  std::string head(buf, static_cast<size_t>(g_unichar_to_utf8(first, buf)));
  return head + std::string(second);
}

// One shared constant, built on first use. Take a copy through copyWith to change anything.
const EnemFilterState& EnemFilterState::empty() {
  static const EnemFilterState e;
  return e;
}

// A group left none in the changes is kept, while a present but empty set clears it. The changes
// are taken by value so their sets can be moved.
EnemFilterState EnemFilterState::copyWith(Changes c) const {
  EnemFilterState f = *this;
  if (c.selectedYears) f.selectedYears = std::move(*c.selectedYears);
  if (c.selectedDisciplines) f.selectedDisciplines = std::move(*c.selectedDisciplines);
  // Language needs its own clear flag because none already means keep. The flag wins if both are
  // given.
  if (c.clearLanguage)
    f.language.reset();
  else if (c.language)
    f.language = c.language;
  if (c.selectedStatuses) f.selectedStatuses = std::move(*c.selectedStatuses);
  if (c.selectedDifficulties) f.selectedDifficulties = std::move(*c.selectedDifficulties);
  if (c.selectedTags) f.selectedTags = std::move(*c.selectedTags);
  return f;
}

// Expands the bands to single stored values, unique and ascending: facil with dificil gives 0, 1,
// 2, 3, 7, 8, 9, 10, whichever was picked first.
std::vector<int> EnemFilterState::difficultyDbValues() const {
  std::set<int> values;
  for (auto band : selectedDifficulties)
    for (int v : dbValues(band)) values.insert(v);
  return {values.begin(), values.end()};
}

// Six groups in fixed order, with the separator kept even for an empty group. Years 2023 and 2021,
// matematica, ingles and medio give "2021,2023|matematica|ingles||4,5,6|".
std::string EnemFilterState::cacheKey() const {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "|" + temporary strings.
  std::string key = sortedJoin(selectedYears, [](int64_t y) { return std::to_string(y); });
  key.push_back('|');
  key.append(
      sortedJoin(selectedDisciplines, [](EnemDiscipline d) { return std::string(slug(d)); }));
  key.push_back('|');
  if (language) key.append(dbValue(*language));
  key.push_back('|');
  key.append(
      sortedJoin(selectedStatuses, [](EnemQuestionStatus s) { return std::string(dbValue(s)); }));
  key.push_back('|');
  // Already in numeric order, so it is joined directly; sortedJoin would compare texts and put 10
  // before 2.
  auto values = difficultyDbValues();
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) key.push_back(',');
    key.append(std::to_string(values[i]));
  }
  key.push_back('|');
  key.append(sortedJoin(selectedTags, [](const std::string& t) { return t; }));
  return key;
}

// Counts groups in use, not members: three years add 1, and the highest result is 6.
int EnemFilterState::activeCount() const {
  return !selectedYears.empty() + !selectedDisciplines.empty() + !selectedStatuses.empty() +
         !selectedDifficulties.empty() + !selectedTags.empty() + language.has_value();
}

}  // namespace pexaro
