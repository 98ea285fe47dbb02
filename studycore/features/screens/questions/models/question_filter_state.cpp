/*
 * Turns a bank filter into text and back: into a key for caching, and into the query of a
 * "/questions" address that can be parsed again. Filters and route parameters are plain values,
 * and copyWith returns a changed copy while the source stays as it was. Writing collects key and
 * value pairs, joins each set with commas and percent-encodes the result. Reading does the reverse
 * in strict order: split at "&" and "=", decode, then split at commas. Unusable query items are
 * dropped, whereas the option records read from JSON throw RecordFormatError when a value has the
 * wrong kind.
 */
#include "features/screens/questions/models/question_filter_state.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "core/text/utf16.h"
#include "features/screens/questions/models/question_json.h"

namespace pexaro {

namespace {

// Sorts the text forms, not the values, so 10 comes before 9. That is enough for a key, where
// equal sets only have to give equal text.
template <typename T, typename F>
std::string sortedPart(const OrderedSet<T>& set, F text) {
  std::vector<std::string> parts;
  for (const auto& m : set) parts.push_back(text(m));
  std::sort(parts.begin(), parts.end());
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += ',';
    out += parts[i];
  }
  return out;
}

// Keeps the set's own iteration order, unlike sortedPart, so an address lists the choices as the
// filter holds them.
template <typename T, typename F>
std::string joinedPart(const OrderedSet<T>& set, F text) {
  std::string out;
  bool first = true;
  for (const auto& m : set) {
    if (!first) out += ',';
    out += text(m);
    first = false;
  }
  return out;
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && g_ascii_isspace(s.front())) s.remove_prefix(1);
  while (!s.empty() && g_ascii_isspace(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// Empty items are kept: "1,2," gives "1", "2" and "". Callers drop what they can't use. An empty
// value gives no items at all, not one empty item.
std::vector<std::string> splitItems(const std::string& value) {
  std::vector<std::string> out;
  if (value.empty()) return out;
  size_t pos = 0;
  while (true) {
    size_t comma = value.find(',', pos);
    out.push_back(value.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
    if (comma == std::string::npos) break;
    // After a trailing comma pos equals the length, which find and substr both accept, so the last
    // item comes out empty.
    pos = comma + 1;
  }
  return out;
}

// Undoes formEncode for one key or value. A malformed escape such as "%zz" makes the GLib call
// return null, and the text is then kept with only its plus signs replaced.
std::string formDecode(std::string_view s) {
  std::string plus(s);
  // Must come before the unescaping: a real plus travels as "%2B" and would become a space if the
  // replacement ran on the decoded text.
  std::replace(plus.begin(), plus.end(), '+', ' ');
  gchar* d = g_uri_unescape_string(plus.c_str(), nullptr);
  std::string out = d ? d : plus;
  g_free(d);
  // Escapes may spell any bytes; what follows walks the values as UTF-8.
  return sanitizeUtf8(out);
}

// Encodes byte by byte, so a two-byte UTF-8 letter becomes two escapes. A comma is byte 0x2C: the
// high half 2 and the low half 12 pick "2" and "C", giving "%2C".
std::string formEncode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a byte above 127 held in a signed char would shift to a negative
  // index into hex.
  for (unsigned char c : s) {
    if (g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string num(int64_t n) {
  return std::to_string(n);
}

// A missing or null list reads as empty, and any other kind throws. Numeric texts are refused here
// even though safeInt could parse them; a real such as 2.9 is accepted and becomes 2.
std::vector<int64_t> numberList(const Json& map, std::string_view key) {
  std::vector<int64_t> out;
  const Json& v = qjson::valueOrNull(map, key);
  if (v.is_null()) return out;
  if (!v.is_array()) throw RecordFormatError("\"" + std::string(key) + "\" is not a list");
  for (const auto& e : v) {
    if (!e.is_number()) throw RecordFormatError("\"" + std::string(key) + "\" holds a non-number");
    out.push_back(qjson::safeInt(e));
  }
  return out;
}

}  // namespace

// One shared instance, built on first use and alive until the program ends, so the reference may
// be kept.
const QuestionFilterState& QuestionFilterState::empty() {
  static const QuestionFilterState e;
  return e;
}

// An absent change keeps the current set, while a present but empty set clears it. The changes
// come in by value, so their sets can be moved out without touching the caller's copy.
QuestionFilterState QuestionFilterState::copyWith(Changes c) const {
  QuestionFilterState f = *this;
  if (c.selectedOlympiadIds) f.selectedOlympiadIds = std::move(*c.selectedOlympiadIds);
  if (c.selectedSubjectIds) f.selectedSubjectIds = std::move(*c.selectedSubjectIds);
  if (c.selectedLevels) f.selectedLevels = std::move(*c.selectedLevels);
  if (c.selectedDifficulties) f.selectedDifficulties = std::move(*c.selectedDifficulties);
  if (c.selectedYears) f.selectedYears = std::move(*c.selectedYears);
  if (c.selectedQuestionTypes) f.selectedQuestionTypes = std::move(*c.selectedQuestionTypes);
  if (c.selectedStages) f.selectedStages = std::move(*c.selectedStages);
  if (c.selectedStatuses) f.selectedStatuses = std::move(*c.selectedStatuses);
  return f;
}

bool QuestionFilterState::isEmpty() const {
  return activeCount() == 0;
}

// Counts the kinds of filter in use, not the values picked: three years and one level give 2. Each
// term is a bool that adds 0 or 1. A new set must be added here, or isEmpty would overlook it.
int QuestionFilterState::activeCount() const {
  return !selectedOlympiadIds.empty() + !selectedSubjectIds.empty() + !selectedLevels.empty() +
         !selectedDifficulties.empty() + !selectedYears.empty() + !selectedQuestionTypes.empty() +
         !selectedStages.empty() + !selectedStatuses.empty();
}

// The position of a part tells which set it came from, so empty parts keep their separator. With
// only the years 2021 and 2019 chosen, the key is "||||2019,2021|||". Without the bars, a level
// and a stage with the same number would give the same key.
std::string QuestionFilterState::cacheKey() const {
  auto same = [](const std::string& s) { return s; };
  std::string key;
  key += sortedPart(selectedOlympiadIds, same) + "|";
  key += sortedPart(selectedSubjectIds, same) + "|";
  key += sortedPart(selectedLevels, [](OlympiadLevel l) { return num(dbInt(l)); }) + "|";
  key += sortedPart(selectedDifficulties,
                    [](OlympiadDifficulty d) { return std::string(queryValue(d)); }) +
         "|";
  key += sortedPart(selectedYears, [](int64_t y) { return num(y); }) + "|";
  key +=
      sortedPart(selectedQuestionTypes, [](QuestionType t) { return std::string(queryValue(t)); }) +
      "|";
  key += sortedPart(selectedStages, [](OlympiadStage s) { return num(dbInt(s)); }) + "|";
  key += sortedPart(selectedStatuses, [](QuestionStatus s) { return std::string(name(s)); });
  return key;
}

// Requires id, name and short_name as texts; a missing slug becomes empty. Levels stay plain
// numbers and are not checked against OlympiadLevel.
OlympiadOption OlympiadOption::fromJson(const Json& map) {
  OlympiadOption o;
  o.id = qjson::requiredText(map, "id");
  o.name = qjson::requiredText(map, "name");
  o.short_name = qjson::requiredText(map, "short_name");
  o.slug = qjson::optText(map, "slug").value_or("");
  const Json& subjects = qjson::valueOrNull(map, "subject_ids");
  if (!subjects.is_null()) {
    if (!subjects.is_array()) throw RecordFormatError("\"subject_ids\" is not a list");
    for (const auto& s : subjects) {
      if (!s.is_string()) throw RecordFormatError("\"subject_ids\" holds a non-text");
      o.subject_ids.insert(s.get<std::string>());
    }
  }
  // A row may carry one subject, a list of them, or both; all end up in the same set.
  if (auto single = qjson::optText(map, "subject_id")) o.subject_ids.insert(*single);
  for (auto l : numberList(map, "levels")) o.levels.insert(l);
  o.years = numberList(map, "years");
  return o;
}

// Writes subjects only as the "subject_ids" list. fromJson reads that list back, so the single
// "subject_id" key isn't needed in stored options.
Json OlympiadOption::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["name"] = name;
  j["short_name"] = short_name;
  j["slug"] = slug;
  j["subject_ids"] = subject_ids.items();
  j["levels"] = levels.items();
  j["years"] = years;
  return j;
}

// Joins rows that share an id into one option, at the place where the id first appeared. The first
// row supplies the name, short name and slug; later rows add only subjects, levels and years.
std::vector<OlympiadOption> OlympiadOption::mergeRows(const std::vector<OlympiadOption>& options) {
  std::vector<OlympiadOption> out;
  std::vector<bool> merged;
  for (const auto& o : options) {
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.id == o.id; });
    if (it == out.end()) {
      out.push_back(o);
      merged.push_back(false);
      continue;
    }
    for (const auto& s : o.subject_ids) it->subject_ids.insert(s);
    for (auto l : o.levels) it->levels.insert(l);
    // Years live in a vector, so duplicates have to be looked for by hand.
    for (auto y : o.years)
      if (std::find(it->years.begin(), it->years.end(), y) == it->years.end())
        it->years.push_back(y);
    // Newest first: 2019 and 2021 merged with 2020 give 2021, 2020, 2019. An id that occurs in a
    // single row doesn't reach this step and keeps its years in the order given.
    std::sort(it->years.begin(), it->years.end(), std::greater<>());
    merged[static_cast<size_t>(it - out.begin())] = true;
  }
  return out;
}

SubjectOption SubjectOption::fromJson(const Json& map) {
  return SubjectOption{qjson::requiredText(map, "id"), qjson::requiredText(map, "name")};
}

Json SubjectOption::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["name"] = name;
  return j;
}

// Starts from the defaults and overwrites only what the query supplies, so an address without "?"
// gives an empty filter, no search and a limit of 1.
QuestionsRouteParams QuestionsRouteParams::fromUri(const std::string& uri) {
  QuestionsRouteParams p;
  auto q = uri.find('?');
  if (q == std::string::npos) return p;
  std::string query = uri.substr(q + 1);
  if (auto hash = query.find('#'); hash != std::string::npos) query.resize(hash);
  // The last value of a repeated key wins, as in a map of the query.
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t pos = 0;
  // At the last part amp is set to the query's length, so pos ends one past it and the loop stops.
  // Empty parts, as in "a=1&&b=2", are skipped.
  while (pos <= query.size()) {
    size_t amp = query.find('&', pos);
    if (amp == std::string::npos) amp = query.size();
    std::string part = query.substr(pos, amp - pos);
    if (!part.empty()) {
      // Splitting happens on the raw text, before decoding, so an encoded "&" or "=" stays inside
      // its value. Only the first "=" separates: "search=a=b" gives "a=b". A key without "=" gets
      // an empty value.
      auto eq = part.find('=');
      std::string k = formDecode(part.substr(0, eq));
      std::string v = eq == std::string::npos ? "" : formDecode(part.substr(eq + 1));
      auto it = std::find_if(pairs.begin(), pairs.end(), [&](auto& e) { return e.first == k; });
      if (it != pairs.end())
        it->second = v;
      else
        pairs.emplace_back(k, v);
    }
    pos = amp + 1;
  }
  // The pointer refers into pairs, which must not grow after this point.
  auto get = [&](const char* key) -> const std::string* {
    for (auto& [k, v] : pairs)
      if (k == key) return &v;
    return nullptr;
  };
  // The commas are looked for in the decoded value, which is necessary because formEncode writes
  // them as "%2C".
  auto items = [&](const char* key) {
    const std::string* v = get(key);
    return v ? splitItems(*v) : std::vector<std::string>{};
  };
  QuestionFilterState& f = p.filter;
  // Items that are no whole number, or a number without a matching level, are skipped one by one;
  // the rest of the list still counts.
  for (auto& i : items("level"))
    if (auto n = qjson::parseWhole(i))
      if (auto l = olympiadLevelFromDbInt(*n)) f.selectedLevels.insert(*l);
  for (auto& i : items("difficulty"))
    if (auto n = qjson::parseWhole(i))
      if (auto d = olympiadDifficultyFromDbValue(*n)) f.selectedDifficulties.insert(*d);
  // The match is exact apart from surrounding blanks, so a different letter case selects nothing.
  for (auto& i : items("status")) {
    std::string t = trimmed(i);
    for (auto s : kAllQuestionStatuses)
      if (t == name(s)) f.selectedStatuses.insert(s);
  }
  for (auto& i : items("type")) {
    std::string t = trimmed(i);
    if (t == "objetiva") f.selectedQuestionTypes.insert(QuestionType::objetiva);
    if (t == "dissertativa") f.selectedQuestionTypes.insert(QuestionType::dissertativa);
  }
  // Addresses count stages from 1 and the cast from 0: "1" becomes enum value 0 and "3" becomes 2.
  // The range check keeps other numbers away from the cast.
  for (auto& i : items("stage"))
    if (auto n = qjson::parseWhole(i))
      if (*n >= 1 && *n <= 3) f.selectedStages.insert(static_cast<OlympiadStage>(*n - 1));
  for (auto& i : items("olympiad"))
    if (auto t = trimmed(i); !t.empty()) f.selectedOlympiadIds.insert(t);
  for (auto& i : items("subject"))
    if (auto t = trimmed(i); !t.empty()) f.selectedSubjectIds.insert(t);
  // Any whole number passes as a year; no range is applied.
  for (auto& i : items("year"))
    if (auto n = qjson::parseWhole(i)) f.selectedYears.insert(*n);
  // An empty "id=" still sets the id, to an empty text, and toQueryString writes it out again. An
  // empty search is stored too but is left out there.
  if (auto* v = get("id")) p.focusedQuestionId = *v;
  if (auto* v = get("search")) p.search = *v;
  if (auto* v = get("attach")) p.attach = *v == "1";
  // "limit=9" gives 3 and "limit=0" gives 1. A text that is no whole number, or too large for 64
  // bits, leaves the default. Clamping before the cast keeps the value within int.
  if (auto* v = get("limit"))
    if (auto n = qjson::parseWhole(*v)) p.limit = static_cast<int>(std::clamp<int64_t>(*n, 1, 3));
  return p;
}

// Pairs are added in a fixed order, so equal parameters give the same address. Years held as 2021
// then 2019 give "/questions?year=2021%2C2019".
std::string QuestionsRouteParams::toQueryString() const {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (focusedQuestionId) pairs.emplace_back("id", *focusedQuestionId);
  if (hasSearch()) pairs.emplace_back("search", *search);
  // The limit is written only together with attach. Without it the limit is left out, and reading
  // the address gives 1 again.
  if (attach) {
    pairs.emplace_back("attach", "1");
    pairs.emplace_back("limit", num(limit));
  }
  // Drops empty lists, so an unused filter leaves no bare key in the address.
  auto add = [&](const char* key, std::string value) {
    if (!value.empty()) pairs.emplace_back(key, std::move(value));
  };
  auto same = [](const std::string& s) { return s; };
  const auto& f = filter;
  if (!f.selectedOlympiadIds.empty()) add("olympiad", joinedPart(f.selectedOlympiadIds, same));
  if (!f.selectedSubjectIds.empty()) add("subject", joinedPart(f.selectedSubjectIds, same));
  add("level", joinedPart(f.selectedLevels, [](OlympiadLevel l) { return num(dbInt(l)); }));
  add("difficulty", joinedPart(f.selectedDifficulties,
                               [](OlympiadDifficulty d) { return std::string(queryValue(d)); }));
  add("year", joinedPart(f.selectedYears, [](int64_t y) { return num(y); }));
  add("type", joinedPart(f.selectedQuestionTypes,
                         [](QuestionType t) { return std::string(queryValue(t)); }));
  add("stage", joinedPart(f.selectedStages, [](OlympiadStage s) { return num(dbInt(s)); }));
  add("status",
      joinedPart(f.selectedStatuses, [](QuestionStatus s) { return std::string(name(s)); }));
  // With nothing to say the plain path is returned, without a trailing "?".
  if (pairs.empty()) return "/questions";
  std::string out = "/questions?";
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i) out += '&';
    out += formEncode(pairs[i].first) + "=" + formEncode(pairs[i].second);
  }
  return out;
}

// An absent optional means "leave as is", so removing the id or the search takes a separate flag,
// and the flag wins if a value is given too. A new filter replaces the old one whole. attach and
// limit are carried over unchanged.
QuestionsRouteParams QuestionsRouteParams::copyWith(Changes c) const {
  QuestionsRouteParams p = *this;
  if (c.clearFocused)
    p.focusedQuestionId.reset();
  else if (c.focusedQuestionId)
    p.focusedQuestionId = std::move(c.focusedQuestionId);
  if (c.clearSearch)
    p.search.reset();
  else if (c.search)
    p.search = std::move(c.search);
  if (c.filter) p.filter = std::move(*c.filter);
  return p;
}

}  // namespace pexaro
