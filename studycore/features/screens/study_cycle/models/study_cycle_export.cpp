/*
 * Converts study groups to and from the JSON of a .pxa file. On the way out, fromGroup copies the
 * live models into plain export structs, which toJson writes. On the way in,
 * StudyCycleExportFile::fromJson checks format, version and scale first, then passes a weight
 * factor down to the group, its subjects and their topics. The file level throws
 * StudyCycleImportException for content it cannot use, while the levels below clamp, replace or
 * drop bad values. Some of those repairs leave a text in the lists that fixes() joins.
 */
#include "features/screens/study_cycle/models/study_cycle_export.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/text/utf16.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/study_cycle/sheets/cycle_group_icons.h"

namespace pexaro {

namespace {

constexpr const char* kPxaViolet = "#8B45A3";
const char* const kPxaIntents[] = {"teoria",   "questoes", "revisao",
                                   "correcao", "resumo",   "simulado"};
const char* const kPxaFrequencies[] = {"weekly", "biweekly", "monthly", "auto"};

// Gives a pointer into the map, valid only as long as the map lives and is not changed. A key
// holding JSON null gives a non-null pointer, so callers that treat null as missing must test for
// it themselves.
const Json* pxaAt(const Json& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

template <std::size_t N>
bool pxaOneOf(std::string_view v, const char* const (&list)[N]) {
  for (const char* x : list)
    if (v == x) return true;
  return false;
}

// Cuts the fraction towards zero (12.9 gives 12, -12.9 gives -12) and holds huge values at the
// ends of 64 bits. NaN and infinities throw instead of reading as missing.
int64_t pxaOfDouble(double d) {
  if (!std::isfinite(d)) throw std::domain_error("número não finito no arquivo");
  // Just below 2^63 (about 9.223e18): casting a double outside the int64_t range is undefined, so
  // values from here on are replaced by the limit before the cast.
  constexpr double kTop = 9.2e18;
  if (d >= kTop) return std::numeric_limits<int64_t>::max();
  if (d <= -kTop) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::trunc(d));
}

bool pxaAllDigits(std::string_view s, bool hex) {
  // Keeps a lone sign from counting as a number, as its body is empty once the sign is removed.
  if (s.empty()) return false;
  for (char c : s)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : (c >= '0' && c <= '9')))
      return false;
  return true;
}

// A decimal number as the text form of a double: sign, digits with an optional point, an
// optional exponent; or NaN and Infinity.
std::optional<double> pxaDecimal(std::string_view s) {
  // The sign is taken off by hand because std::from_chars accepts no leading plus; it is applied
  // again at the return.
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  // These words count as numbers here, so a field with the text "NaN" makes pxaOfDouble throw,
  // whereas "abc" merely reads as no value.
  if (body == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (body == "Infinity")
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  // Digits on both sides of the point share one count, so "5." and ".5" pass and "." does not. The
  // scan also keeps out forms that std::from_chars would take by itself, such as "inf" or the
  // second minus of "--5".
  std::size_t i = 0, digits = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t exp = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++exp;
    // An exponent mark needs digits after it: "1e3" is a number, "1e" is not.
    if (exp == 0) return std::nullopt;
  }
  if (i != body.size()) return std::nullopt;
  double d = 0;
  auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), d);
  // Out of range reads as infinity, as a double of that text would be.
  if (ec == std::errc::result_out_of_range)
    d = std::numeric_limits<double>::infinity();
  else if (ec != std::errc() || p != body.data() + body.size())
    return std::nullopt;
  return negative ? -d : d;
}

// Tries an exact 64-bit integer first and goes through a double only for the rest, because a
// double cannot hold every integer above 2^53. Thus "0x1F" gives 31, "12.9" gives 12 and "1e3"
// gives 1000.
std::optional<int64_t> pxaIntOfText(const std::string& raw) {
  const std::string s = trimUnicode(raw);
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  // At least one character must follow the prefix; a bare "0x" goes on to the decimal reader,
  // which refuses it.
  const bool hex = body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
  if (hex) body.remove_prefix(2);
  if (pxaAllDigits(body, hex)) {
    uint64_t u = 0;
    auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), u, hex ? 16 : 10);
    if (ec == std::errc() && p == body.data() + body.size()) {
      // The negative side reaches one further than the positive. Negating in unsigned arithmetic
      // covers that last value too: for "-5", 0 - 5 wraps to 2^64 - 5, which converts to -5, and
      // 2^63 becomes the lowest int64_t without overflow.
      constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
      if (!negative && u <= kMax) return static_cast<int64_t>(u);
      if (negative && u <= kMax + 1) return static_cast<int64_t>(0 - u);
    }
    // Beyond 64 bits: read on as a decimal below (a hexadecimal one is not a decimal).
    if (hex) return std::nullopt;
  }
  // Uses the whole trimmed text, sign included, since pxaDecimal strips the sign itself. Twenty
  // nines end up here and come back as the largest int64_t.
  auto d = pxaDecimal(s);
  if (!d) return std::nullopt;
  return pxaOfDouble(*d);
}

// Blank text counts as missing, so callers apply their default for it without adding a note.
std::optional<std::string> pxaTrimmedText(const Json* v) {
  if (!v || !v->is_string()) return std::nullopt;
  std::string t = trimUnicode(v->get<std::string>());
  if (t.empty()) return std::nullopt;
  return t;
}

bool pxaIsHex(std::string_view s) {
  return pxaAllDigits(s, true);
}

std::string pxaUpper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// An unreadable value stays unset; a readable one is pulled into lo..hi without a note. With 15 to
// 360, a 5 becomes 15.
std::optional<int64_t> pxaClampedOpt(const Json* v, int64_t lo, int64_t hi) {
  auto n = pxa::wholeNumber(v);
  if (!n) return std::nullopt;
  return std::clamp(*n, lo, hi);
}

// The same lengths stand in the blockMinutes list of StudyCycleExportPreferences::fromJson; keep
// the two in step, or a subject could lose a length that the preferences accept.
bool pxaValidBlock(int64_t m) {
  return m == 25 || m == 30 || m == 45 || m == 50 || m == 60 || m == 90;
}

// Windows the routine may set: on a weekday, inside the day, at most three a day and none over
// another; the first of two that clash is kept. Returns how many were left out.
std::size_t pxaKeepValidWindows(std::vector<StudyWindow>& windows) {
  // Each window is compared only with those already kept, so a rejected window neither blocks a
  // later one nor uses up a place in its day.
  std::vector<StudyWindow> kept;
  for (const auto& w : windows) {
    if (w.weekday < 0 || w.weekday > 6) continue;
    // An end of 1440 is midnight at the close of the day and is allowed. Empty and reversed
    // windows fail, so none can run past midnight.
    if (w.startMinute < 0 || w.startMinute >= w.endMinute || w.endMinute > 1440) continue;
    int sameDay = 0;
    bool overlaps = false;
    for (const auto& k : kept) {
      if (k.weekday != w.weekday) continue;
      ++sameDay;
      // Strict comparisons let windows touch: 480-600 and 600-660 are both kept, while 480-600 and
      // 590-660 clash.
      if (w.startMinute < k.endMinute && k.startMinute < w.endMinute) overlaps = true;
    }
    if (overlaps || sameDay >= pxa::kMaxWindowsPerDay) continue;
    kept.push_back(w);
  }
  // Must be counted before the move, which empties kept.
  const std::size_t dropped = windows.size() - kept.size();
  windows = std::move(kept);
  return dropped;
}

}  // namespace

namespace pxa {

// The number reader behind the numeric fields of the import. It accepts integers, floats and
// numeric texts; booleans, null, arrays and objects give no value. A non-finite number throws
// through every caller.
std::optional<int64_t> wholeNumber(const Json* v) {
  if (!v) return std::nullopt;
  // Unsigned values are kept out of this branch because one above the int64_t range would change
  // its value here; the next branch holds such a value at the maximum.
  if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<int64_t>();
  if (v->is_number_unsigned()) {
    const uint64_t u = v->get<uint64_t>();
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(std::min(u, kMax));
  }
  if (v->is_number_float()) return pxaOfDouble(v->get<double>());
  if (v->is_string()) return pxaIntOfText(v->get<std::string>());
  return std::nullopt;
}

// Brings an old or new weight onto the 1 to 10 scale: with factor 2 a 4 becomes 8 and a 7 becomes
// 14, held at 10. An unreadable value counts as 6 before the factor is applied.
int64_t clampWeight(const Json* v, int64_t factor) {
  // Held near the scale first so that the product cannot overflow.
  const int64_t n = std::clamp<int64_t>(wholeNumber(v).value_or(6), -100, 100);
  return std::clamp<int64_t>(n * factor, 1, 10);
}

// Moves a number to the nearest allowed one and notes the change; a missing or unreadable value
// gives no value and no note. The allowed list must not be empty, as its first entry is the
// starting candidate.
std::optional<int64_t> snap(const Json* v, const std::vector<int64_t>& allowed,
                            std::vector<std::string>& notes, std::string_view label) {
  auto n = wholeNumber(v);
  if (!n) return std::nullopt;
  if (std::find(allowed.begin(), allowed.end(), *n) != allowed.end()) return *n;
  int64_t best = allowed.front();
  // Differences in unsigned arithmetic: a value at either end of 64 bits must not overflow.
  auto distance = [](int64_t a, int64_t b) {
    return a > b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b)
                 : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
  };
  // The strict comparison gives a tie to the earlier entry, so the order of the list matters: for
  // a block of 55, both 50 and 60 are 5 away and 50 wins.
  for (int64_t a : allowed)
    if (distance(a, *n) < distance(best, *n)) best = a;
  notes.push_back(std::string(label) + " (" + std::to_string(*n) + " \u2192 " +
                  std::to_string(best) + ")");
  return best;
}

// Values that are not text are taken in their JSON form, so a name given as the number 42 becomes
// "42". Missing, null and blank names give the fallback.
std::string truncateName(const Json* v, std::size_t max, std::string_view fallback) {
  if (!v || v->is_null()) return std::string(fallback);
  std::string text = v->is_string() ? v->get<std::string>() : v->dump();
  text = trimUnicode(text);
  if (text.empty()) return std::string(fallback);
  // A cut never splits a character: one that would straddle the limit is left out whole.
  return truncateUtf16(text, max);
}

// Accepts "#RRGGBB" and "#RGB" and gives upper-case "#RRGGBB". Absent, non-text or blank input
// takes the default silently; only a non-blank text of another form leaves a note.
std::string colorOrDefault(const Json* v, std::vector<std::string>& notes) {
  auto t = pxaTrimmedText(v);
  if (!t) return kPxaViolet;
  const std::string& s = *t;
  if (s.size() == 7 && s[0] == '#' && pxaIsHex(std::string_view(s).substr(1))) return pxaUpper(s);
  if (s.size() == 4 && s[0] == '#' && pxaIsHex(std::string_view(s).substr(1))) {
    // Doubles each digit of the short form: "#a3c" becomes "#aa33cc", then "#AA33CC".
    std::string out = "#";
    for (std::size_t i = 1; i < 4; ++i) out += std::string(2, s[i]);
    return pxaUpper(out);
  }
  notes.push_back("a cor do grupo");
  return kPxaViolet;
}

// A name is kept only if it is a key in one of the two icon lists, compared exactly. As with the
// colour, a missing name is replaced silently and an unknown one with a note.
std::string iconOrDefault(const Json* v, std::vector<std::string>& notes) {
  auto t = pxaTrimmedText(v);
  if (!t) return "target";
  for (const auto* list : {&cycle::pickerGroupIcons(), &cycle::extraGroupIcons()})
    for (const auto& [key, glyph] : *list)
      if (key == *t) return *t;
  notes.push_back("o ícone do grupo");
  return "target";
}

// Gives the trimmed link or nothing, and leaves no note. The prefix must be lower case and have
// something after it.
std::optional<std::string> httpsLink(const Json* v) {
  if (!v || !v->is_string()) return std::nullopt;
  const std::string t = trimUnicode(v->get<std::string>());
  constexpr std::string_view kPrefix = "https://";
  if (t.size() <= kPrefix.size() || t.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
  // A link that is too long is dropped whole, unlike names and notes, because a shortened address
  // would no longer be the same link.
  if (utf16Length(t) > 300) return std::nullopt;
  // No blank anywhere after the scheme (Unicode blanks included).
  const std::u16string u = toUtf16(std::string_view(t).substr(kPrefix.size()));
  for (char16_t c : u)
    if (c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
        (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
        c == 0x3000 || c == 0xFEFF)
      return std::nullopt;
  return t;
}

}  // namespace pxa

// ---- commitments

StudyCycleExportCommitment StudyCycleExportCommitment::fromCommitment(const StudyCommitment& c) {
  return {c.weekday, c.minutes, c.intent, std::string(commitmentFrequencyWire(c.frequency))};
}

// A bad weekday or unreadable minutes drop the whole commitment, whereas minutes out of range are
// only pulled in: 5 becomes 15 and 500 becomes 360. The caller picks the frequency used when none
// is valid: "weekly" for subjects, "auto" for an exam event.
std::optional<StudyCycleExportCommitment> StudyCycleExportCommitment::tryParse(
    const Json& value, std::string_view defaultFrequency) {
  if (!value.is_object()) return std::nullopt;
  auto weekday = pxa::wholeNumber(pxaAt(value, "weekday"));
  if (!weekday || *weekday < 0 || *weekday > 6) return std::nullopt;
  auto minutes = pxa::wholeNumber(pxaAt(value, "minutes"));
  if (!minutes) return std::nullopt;
  StudyCycleExportCommitment c;
  c.weekday = *weekday;
  c.minutes = std::clamp<int64_t>(*minutes, 15, 360);
  // Unknown intents and frequencies are replaced without a note, so the commitment itself
  // survives.
  const Json* intent = pxaAt(value, "intent");
  c.intent = intent && intent->is_string() && pxaOneOf(intent->get<std::string>(), kPxaIntents)
                 ? intent->get<std::string>()
                 : "questoes";
  const Json* freq = pxaAt(value, "frequency");
  c.frequency = freq && freq->is_string() && pxaOneOf(freq->get<std::string>(), kPxaFrequencies)
                    ? freq->get<std::string>()
                    : std::string(defaultFrequency);
  return c;
}

// Leaving out "weekly" is right only where the reader's default is "weekly" too. An exam event is
// read with the default "auto", so it must pass true here, or a weekly exam would come back as
// "auto".
Json StudyCycleExportCommitment::toJson(bool alwaysFrequency) const {
  Json j = Json::object();
  j["weekday"] = weekday;
  j["minutes"] = minutes;
  j["intent"] = intent;
  if (alwaysFrequency || frequency != "weekly") j["frequency"] = frequency;
  return j;
}

// ---- topics

StudyCycleExportTopic StudyCycleExportTopic::fromTopic(const StudyCycleTopic& t) {
  StudyCycleExportTopic out;
  out.name = t.name;
  out.size = topicSizeWire(t.size);
  out.priority = topicPriorityWire(t.priority);
  out.note = t.note;
  out.link = t.linkUrl;
  out.archived = t.isArchived;
  return out;
}

// Reads both ways of describing a topic: size and priority directly, or else the wider difficulty
// and weight. The factor applies only to the latter pair. A size that cannot be read as a number
// also falls back to difficulty.
StudyCycleExportTopic StudyCycleExportTopic::fromJson(const Json& map, int64_t factor) {
  StudyCycleExportTopic t;
  t.name = pxa::truncateName(pxaAt(map, "name"), 80, "Conteúdo");
  if (auto size = pxa::wholeNumber(pxaAt(map, "size"))) {
    t.size = std::clamp<int64_t>(*size, 1, 4);
  } else if (const Json* d = pxaAt(map, "difficulty")) {
    // The 1 to 10 scale folds into four sizes: a difficulty of 3 with factor 2 gives 6 and so size
    // 2, while 9 with factor 1 gives size 4.
    const int64_t v = pxa::clampWeight(d, factor);
    t.size = v <= 3 ? 1 : v <= 6 ? 2 : v <= 8 ? 3 : 4;
  } else {
    t.size = 2;
  }
  if (auto priority = pxa::wholeNumber(pxaAt(map, "priority"))) {
    t.priority = std::clamp<int64_t>(*priority, 1, 3);
  } else if (const Json* w = pxaAt(map, "weight")) {
    // Folds in the same way into three priorities: a weight of 4 with factor 2 gives 8 and so
    // priority 3.
    const int64_t v = pxa::clampWeight(w, factor);
    t.priority = v <= 4 ? 1 : v <= 7 ? 2 : 3;
  } else {
    t.priority = 2;
  }
  if (auto note = pxaTrimmedText(pxaAt(map, "note"))) t.note = truncateUtf16(*note, 280);
  t.link = pxa::httpsLink(pxaAt(map, "link"));
  // True only for a JSON true or the exact text "true"; a 1 leaves the topic active.
  const Json* a = pxaAt(map, "archived");
  t.archived = a && ((a->is_boolean() && a->get<bool>()) ||
                     (a->is_string() && a->get<std::string>() == "true"));
  return t;
}

Json StudyCycleExportTopic::toJson() const {
  Json j = Json::object();
  j["name"] = name;
  j["size"] = size;
  j["priority"] = priority;
  if (note) j["note"] = *note;
  if (link) j["link"] = *link;
  if (archived) j["archived"] = true;
  return j;
}

// ---- subjects

StudyCycleExportSubject StudyCycleExportSubject::fromSubject(
    const StudyCycleSubject& s, const std::vector<StudyCommitment>& commitments) {
  StudyCycleExportSubject out;
  out.name = s.name;
  out.weight = s.weight;
  out.difficulty = s.difficulty;
  out.lockedMinutesWeek = s.lockedMinutesWeek;
  out.sessionsPerRound = s.sessionsPerRound;
  out.blockMinutes = s.blockMinutes;
  out.examPhase = s.examPhase;
  // The caller must pass only this subject's commitments, as nothing is filtered here.
  for (const auto& c : commitments)
    out.commitments.push_back(StudyCycleExportCommitment::fromCommitment(c));
  // Archived topics are exported as well and merged back into one display order. With equal
  // displayOrder the stable sort leaves visible topics ahead of archived ones.
  std::vector<StudyCycleTopic> topics = s.visibleTopics();
  for (auto& t : s.archivedTopics()) topics.push_back(std::move(t));
  std::stable_sort(topics.begin(), topics.end(),
                   [](const auto& a, const auto& b) { return a.displayOrder < b.displayOrder; });
  for (const auto& t : topics) out.topics.push_back(StudyCycleExportTopic::fromTopic(t));
  return out;
}

// Repairs within a subject leave no note, since this level has no list to write to.
StudyCycleExportSubject StudyCycleExportSubject::fromJson(const Json& map, int64_t factor) {
  StudyCycleExportSubject s;
  s.name = pxa::truncateName(pxaAt(map, "name"), 60, "Matéria");
  s.weight = pxa::clampWeight(pxaAt(map, "weight"), factor);
  s.difficulty = pxa::clampWeight(pxaAt(map, "difficulty"), factor);
  s.lockedMinutesWeek = pxaClampedOpt(pxaAt(map, "lockedMinutesWeek"), 15, 3000);
  s.sessionsPerRound = pxaClampedOpt(pxaAt(map, "sessionsPerRound"), 1, 20);
  // A length outside the list is dropped, not moved to the nearest one as in the preferences: 40
  // leaves blockMinutes unset.
  if (auto b = pxa::wholeNumber(pxaAt(map, "blockMinutes")); b && pxaValidBlock(*b))
    s.blockMinutes = *b;
  // Phase 2 is the only value kept; a 1 in the file reads as unset.
  if (auto p = pxa::wholeNumber(pxaAt(map, "examPhase")); p && *p == 2) s.examPhase = 2;
  if (const Json* cs = pxaAt(map, "commitments"); cs && cs->is_array()) {
    // The limit counts entries looked at, not entries accepted: if two of the first seven are
    // invalid, five remain and an eighth is never read.
    const std::size_t n = std::min<std::size_t>(cs->size(), 7);
    for (std::size_t i = 0; i < n; ++i)
      if (auto c = StudyCycleExportCommitment::tryParse((*cs)[i], "weekly"))
        s.commitments.push_back(*c);
  }
  if (const Json* ts = pxaAt(map, "topics"); ts && ts->is_array()) {
    for (const Json& t : *ts) {
      // Here, unlike with commitments, skipped entries do not count towards the limit.
      if (!t.is_object()) continue;
      s.topics.push_back(StudyCycleExportTopic::fromJson(t, factor));
      if (s.topics.size() >= static_cast<std::size_t>(pxa::kMaxTopicsPerSubject)) break;
    }
  }
  return s;
}

// Unset options are left out so that they read back as unset; topics are written even when empty.
Json StudyCycleExportSubject::toJson() const {
  Json j = Json::object();
  j["name"] = name;
  j["weight"] = weight;
  j["difficulty"] = difficulty;
  if (lockedMinutesWeek) j["lockedMinutesWeek"] = *lockedMinutesWeek;
  if (sessionsPerRound) j["sessionsPerRound"] = *sessionsPerRound;
  if (blockMinutes) j["blockMinutes"] = *blockMinutes;
  if (examPhase) j["examPhase"] = *examPhase;
  if (!commitments.empty()) {
    Json cs = Json::array();
    for (const auto& c : commitments) cs.push_back(c.toJson());
    j["commitments"] = std::move(cs);
  }
  Json ts = Json::array();
  for (const auto& t : topics) ts.push_back(t.toJson());
  j["topics"] = std::move(ts);
  return j;
}

// ---- preferences

StudyCycleExportPreferences StudyCycleExportPreferences::fromJson(const Json& map,
                                                                  std::vector<std::string>& notes) {
  // A setting that is missing stays unset. The four snapped ones note a change, but the day's
  // start is clamped silently, so 1500 becomes 1439.
  StudyCycleExportPreferences p;
  p.blockMinutes =
      pxa::snap(pxaAt(map, "blockMinutes"), {25, 30, 45, 50, 60, 90}, notes, "a duração do bloco");
  p.breakMinutes = pxa::snap(pxaAt(map, "breakMinutes"), {5, 10, 15, 20}, notes, "a pausa");
  p.dayStartMinute = pxaClampedOpt(pxaAt(map, "dayStartMinute"), 0, 1439);
  p.reviewMinutes =
      pxa::snap(pxaAt(map, "reviewMinutes"), {10, 15, 20, 30}, notes, "a revisão curta");
  p.sessionGroupBlocks =
      pxa::snap(pxaAt(map, "sessionGroupBlocks"), {1, 2, 3, 4}, notes, "os blocos seguidos");
  return p;
}

Json StudyCycleExportPreferences::toJson() const {
  Json j = Json::object();
  if (blockMinutes) j["blockMinutes"] = *blockMinutes;
  if (breakMinutes) j["breakMinutes"] = *breakMinutes;
  if (dayStartMinute) j["dayStartMinute"] = *dayStartMinute;
  if (reviewMinutes) j["reviewMinutes"] = *reviewMinutes;
  if (sessionGroupBlocks) j["sessionGroupBlocks"] = *sessionGroupBlocks;
  return j;
}

// ---- group

StudyCycleExportGroup StudyCycleExportGroup::fromGroup(
    const StudyCycleGroup& g, const std::vector<StudyCommitment>& commitments) {
  StudyCycleExportGroup out;
  // Only the first exam commitment of this group is exported, as examEvent holds just one.
  for (const auto& c : commitments)
    if (c.isExam && c.groupId == g.id) {
      out.examEvent = StudyCycleExportCommitment::fromCommitment(c);
      break;
    }
  for (const auto& s : g.subjects()) {
    std::vector<StudyCommitment> own;
    // Exams are left out here, so one tied to a subject is not exported a second time among its
    // commitments.
    for (const auto& c : commitments)
      if (c.subjectId == s.id && !c.isExam) own.push_back(c);
    out.subjects.push_back(StudyCycleExportSubject::fromSubject(s, own));
  }
  out.label = g.label;
  out.focusKind = g.focusKind;
  out.focusOlympiadId = g.focusOlympiadId;
  out.iconName = g.iconName;
  out.colorHex = g.colorHex;
  out.templateSlug = g.templateSlug;
  out.targetDate = g.targetDate;
  out.weight = g.weight;
  out.mode = std::string(studyGroupModeWire(g.mode));
  out.phaseMode = g.phaseMode;
  out.examMinutes = g.examMinutes;
  return out;
}

// Fills every field with a usable value or leaves it unset. An empty subject list is accepted at
// this level; StudyCycleExportFile::fromJson refuses it afterwards.
StudyCycleExportGroup StudyCycleExportGroup::fromJson(const Json& map, int64_t factor) {
  StudyCycleExportGroup g;
  g.label = pxa::truncateName(pxaAt(map, "label"), 40, "Meu ciclo");
  auto kind = pxaTrimmedText(pxaAt(map, "focusKind"));
  g.focusKind =
      kind && (*kind == "olympiad" || *kind == "enem" || *kind == "custom") ? *kind : "custom";
  // The olympiad id is read only for that kind of focus; with "enem" or "custom" an id in the file
  // is ignored.
  if (g.focusKind == "olympiad") g.focusOlympiadId = pxaTrimmedText(pxaAt(map, "focusOlympiadId"));
  g.iconName = pxa::iconOrDefault(pxaAt(map, "iconName"), g.fixes);
  g.colorHex = pxa::colorOrDefault(pxaAt(map, "colorHex"), g.fixes);
  g.templateSlug = pxaTrimmedText(pxaAt(map, "templateSlug"));
  if (const Json* d = pxaAt(map, "targetDate"); d && !d->is_null()) {
    const std::string text = d->is_string() ? d->get<std::string>() : d->dump();
    g.targetDate = DateTime::parseIso(text, true);
  }
  const Json* weight = pxaAt(map, "weight");
  // A missing or null group weight counts as 5 before the factor, not as the 6 that clampWeight
  // would assume. It needs a named variable because clampWeight takes a pointer.
  const Json five = 5;
  g.weight = pxa::clampWeight(weight && !weight->is_null() ? weight : &five, factor);
  const Json* mode = pxaAt(map, "mode");
  const std::string m = mode && mode->is_string() ? mode->get<std::string>() : "";
  g.mode = m == "lista" || m == "rodizio" || m == "planejado" ? m : "planejado";
  const Json* phase = pxaAt(map, "phaseMode");
  // Anything but the exact text "off" means "auto", which is why toJson writes this key only for
  // "off".
  g.phaseMode = phase && phase->is_string() && phase->get<std::string>() == "off" ? "off" : "auto";
  g.examMinutes = pxaClampedOpt(pxaAt(map, "examMinutes"), 15, 360);
  if (const Json* e = pxaAt(map, "examEvent"))
    g.examEvent = StudyCycleExportCommitment::tryParse(*e, "auto");

  if (const Json* ss = pxaAt(map, "subjects"); ss && ss->is_array()) {
    for (const Json& s : *ss) {
      if (!s.is_object()) continue;
      g.subjects.push_back(StudyCycleExportSubject::fromJson(s, factor));
      if (g.subjects.size() >= static_cast<std::size_t>(pxa::kMaxSubjects)) break;
    }
  }
  // The group-wide cap: a subject keeps what room is left; once it is full, the rest go.
  std::size_t total = 0, keep = 0;
  // If 5 places are left, a subject with 8 topics keeps its first 5 and fills the group; the
  // subjects after it are removed, even those without topics. Stopping at the limit also keeps the
  // subtraction for room from wrapping below zero.
  for (; keep < g.subjects.size(); ++keep) {
    if (total >= static_cast<std::size_t>(pxa::kMaxTopics)) break;
    auto& topics = g.subjects[keep].topics;
    const std::size_t room = pxa::kMaxTopics - total;
    if (topics.size() > room) topics.resize(room);
    total += topics.size();
  }
  g.subjects.resize(keep);
  return g;
}

Json StudyCycleExportGroup::toJson() const {
  Json j = Json::object();
  j["label"] = label;
  j["focusKind"] = focusKind;
  // Written as null when unset, unlike the other options, which are left out; pxaTrimmedText reads
  // null as missing, so both forms import alike.
  j["focusOlympiadId"] = focusOlympiadId ? Json(*focusOlympiadId) : Json(nullptr);
  j["iconName"] = iconName;
  j["colorHex"] = colorHex;
  if (templateSlug) j["templateSlug"] = *templateSlug;
  // Keeps only the date, the first ten characters, as in "2026-12-30".
  if (targetDate) j["targetDate"] = targetDate->toIso().substr(0, 10);
  j["weight"] = weight;
  j["mode"] = mode;
  if (phaseMode == "off") j["phaseMode"] = "off";
  if (examMinutes) j["examMinutes"] = *examMinutes;
  // True forces the frequency to be written, because the reader assumes "auto" for an exam event.
  if (examEvent) j["examEvent"] = examEvent->toJson(true);
  Json ss = Json::array();
  for (const auto& s : subjects) ss.push_back(s.toJson());
  j["subjects"] = std::move(ss);
  return j;
}

int64_t StudyCycleExportGroup::topicsCount() const {
  int64_t n = 0;
  for (const auto& s : subjects) n += static_cast<int64_t>(s.topics.size());
  return n;
}

int64_t StudyCycleExportGroup::archivedCount() const {
  int64_t n = 0;
  for (const auto& s : subjects)
    for (const auto& t : s.topics) n += t.archived ? 1 : 0;
  return n;
}

int64_t StudyCycleExportGroup::secondPhaseSubjects() const {
  int64_t n = 0;
  for (const auto& s : subjects) n += s.examPhase == 2 ? 1 : 0;
  return n;
}

// The exam event counts as one: with it and two subjects of three commitments each, the result is
// 7.
int64_t StudyCycleExportGroup::commitmentsCount() const {
  int64_t n = examEvent ? 1 : 0;
  for (const auto& s : subjects) n += static_cast<int64_t>(s.commitments.size());
  return n;
}

// ---- file

StudyCycleExportFile StudyCycleExportFile::fromJson(const Json& map,
                                                    std::vector<std::string> fixes) {
  // These checks come before anything else is read, so a foreign file is refused without being
  // parsed further. The tag must match exactly.
  const Json* format = pxaAt(map, "format");
  if (!format || !format->is_string() || format->get<std::string>() != "pxa")
    throw StudyCycleImportException("Esse arquivo não é um .pxa válido.");
  StudyCycleExportFile f;
  // A missing or unreadable version becomes 0 and is refused by the range check below.
  f.version = pxa::wholeNumber(pxaAt(map, "version")).value_or(0);
  if (f.version < 1 || f.version > 3)
    throw StudyCycleImportException(
        "Esse arquivo foi criado por uma versão do Pexaro que não reconhecemos.");
  // Files without a scale are judged by version: 1 means a five-point scale, later ones a
  // ten-point scale. The factor then doubles weights from a scale of 5 or less, so 3 out of 5
  // becomes 6 out of 10.
  f.scale = pxa::wholeNumber(pxaAt(map, "scale")).value_or(f.version == 1 ? 5 : 10);
  const int64_t factor = f.scale > 5 ? 1 : 2;

  const Json* group = pxaAt(map, "group");
  if (!group || !group->is_object())
    throw StudyCycleImportException("O arquivo não tem um grupo válido dentro dele.");
  f.group = StudyCycleExportGroup::fromJson(*group, factor);
  if (f.group.subjects.empty())
    throw StudyCycleImportException("Esse arquivo não tem nenhuma matéria/conteúdo para importar.");

  // Must come before the windows and preferences are read, because both append to this list and a
  // later assignment would wipe out their notes.
  f.ownFixes = std::move(fixes);
  const Json* routineObj = pxaAt(map, "routine");
  // When there is no routine object, its keys are looked up at the top level of the file instead.
  const Json& routine = routineObj && routineObj->is_object() ? *routineObj : map;
  if (const Json* ws = pxaAt(routine, "windows"); ws && ws->is_array()) {
    std::vector<StudyWindow> windows;
    for (const Json& w : *ws) {
      if (!w.is_object()) continue;
      StudyWindow win;
      // Values are not clamped here: pxaKeepValidWindows drops a window that does not fit. Missing
      // times read as 480 to 600, which is 8:00 to 10:00.
      win.weekday = pxa::wholeNumber(pxaAt(w, "weekday")).value_or(0);
      win.startMinute = pxa::wholeNumber(pxaAt(w, "start_minute")).value_or(480);
      win.endMinute = pxa::wholeNumber(pxaAt(w, "end_minute")).value_or(600);
      if (const Json* l = pxaAt(w, "label"); l && l->is_string()) win.label = l->get<std::string>();
      windows.push_back(std::move(win));
      // This limit applies before the validity check, so invalid windows use up places too.
      if (windows.size() >= static_cast<std::size_t>(pxa::kMaxWindows)) break;
    }
    // Only windows the week can hold may replace the student's own.
    if (const std::size_t dropped = pxaKeepValidWindows(windows))
      f.ownFixes.push_back("os horários de estudo (" + std::to_string(dropped) +
                           (dropped == 1 ? " ficou" : " ficaram") + " de fora)");
    // Set even when no window is left: an empty list means the file had a windows array, an unset
    // one that it had none.
    f.windows = std::move(windows);
  }
  if (const Json* ds = pxaAt(routine, "dailyMinutes"); ds && ds->is_array()) {
    std::vector<StudyAvailabilityDay> days;
    for (const Json& d : *ds) {
      if (!d.is_object()) continue;
      StudyAvailabilityDay day;
      // Unlike windows, days out of range are pulled in, not dropped: weekday 9 becomes 6 and 1000
      // minutes become 960.
      day.weekday = std::clamp<int64_t>(pxa::wholeNumber(pxaAt(d, "weekday")).value_or(0), 0, 6);
      day.minutes = std::clamp<int64_t>(pxa::wholeNumber(pxaAt(d, "minutes")).value_or(0), 0, 960);
      days.push_back(day);
      if (days.size() >= 7) break;
    }
    f.dailyMinutes = std::move(days);
  }
  if (const Json* p = pxaAt(routine, "preferences"); p && p->is_object())
    f.preferences = StudyCycleExportPreferences::fromJson(*p, f.ownFixes);

  if (auto with = pxaTrimmedText(pxaAt(map, "exportedWith"))) f.exportedWith = *with;
  std::optional<DateTime> at;
  if (const Json* a = pxaAt(map, "exportedAt"); a && !a->is_null())
    at = DateTime::parseIso(a->is_string() ? a->get<std::string>() : a->dump(), true);
  // An import without an export time takes the current moment, so exportedAt is always set.
  f.exportedAt = at.value_or(DateTime::now());
  if (auto by = pxaTrimmedText(pxaAt(map, "exportedBy"))) f.exportedBy = truncateUtf16(*by, 40);
  return f;
}

// The local wall time with its zone's offset ("2026-12-30T22:18:00.000-03:00"): a reader in
// another zone still knows the instant, and every ISO 8601 reader takes it.
std::string pxaLocalIsoWithZone(const DateTime& t) {
  const int64_t us = t.epochUs();
  // Rounds down for times before 1970 as well, where plain division would round towards zero: -1
  // microsecond gives second -1, not 0.
  const int64_t seconds = us >= 0 ? us / 1'000'000 : -((-us + 999'999) / 1'000'000);
  GDateTime* local = g_date_time_new_from_unix_local(seconds);
  // The offset is the one in force at that instant, so it follows daylight saving. If GLib cannot
  // build the time, the offset falls back to 0.
  const int64_t offsetMinutes = local ? g_date_time_get_utc_offset(local) / G_TIME_SPAN_MINUTE : 0;
  if (local) g_date_time_unref(local);
  // Sign and size are split so that the minus appears once: -210 minutes gives "-03:30". The
  // result takes six characters and the terminator, which fit in the buffer.
  const int64_t a = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char zone[8];
  g_snprintf(zone, sizeof zone, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+',
             static_cast<int>(a / 60), static_cast<int>(a % 60));
  return t.toLocal().toIso() + zone;
}

Json StudyCycleExportFile::toJson() const {
  Json j = Json::object();
  j["format"] = "pxa";
  j["version"] = version;
  j["scale"] = scale;
  j["exportedAt"] = pxaLocalIsoWithZone(exportedAt);
  if (exportedBy) j["exportedBy"] = *exportedBy;
  if (exportedWith) j["exportedWith"] = *exportedWith;
  j["group"] = group.toJson();
  // The routine key appears only if one of its three parts is set. An empty but set list is still
  // written as an empty array, so the difference from unset survives a round trip.
  if (windows || dailyMinutes || preferences) {
    Json r = Json::object();
    r["applyByDefault"] = false;
    if (windows) {
      Json ws = Json::array();
      for (const auto& w : *windows) ws.push_back(w.toJson());
      r["windows"] = std::move(ws);
    }
    if (dailyMinutes) {
      Json ds = Json::array();
      for (const auto& d : *dailyMinutes) ds.push_back(d.toJson());
      r["dailyMinutes"] = std::move(ds);
    }
    if (preferences) r["preferences"] = preferences->toJson();
    j["routine"] = std::move(r);
  }
  return j;
}

// Notes from the group come first, then those given to fromJson, then those from windows and
// preferences.
std::vector<std::string> StudyCycleExportFile::fixes() const {
  std::vector<std::string> all = group.fixes;
  all.insert(all.end(), ownFixes.begin(), ownFixes.end());
  return all;
}

// Empty window and day lists do not count, but a preferences object does, even with every setting
// unset. Commitments count too, although they are stored in the group and not under the routine
// key.
bool StudyCycleExportFile::hasRoutine() const {
  return (windows && !windows->empty()) || (dailyMinutes && !dailyMinutes->empty()) ||
         preferences.has_value() || group.commitmentsCount() > 0;
}

}  // namespace pexaro
