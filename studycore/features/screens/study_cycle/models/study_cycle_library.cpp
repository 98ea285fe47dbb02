/*
 * Turns the library's JSON replies into records and gives those records their display texts and
 * colour. LibraryPage and LibraryItemDetail are the two outer readers; both hand objects to
 * LibraryItem::fromJson, and the detail also builds subjects with their topics. The readers share
 * a few small helpers that settle what absent, null and wrongly typed keys mean, so a thrown
 * RecordFormatError passes through every level and no partial record comes back. The label and
 * colour methods work only from fields already read.
 */
#include "features/screens/study_cycle/models/study_cycle_library.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text/number_format.h"
#include "core/theme/palette.h"

namespace pexaro {

namespace {

// Folds three cases into nullptr: not an object, key absent, value null. The pointer refers into
// `map`, so it must not outlive it.
const Json* member(const Json& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(std::string(key));
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] void wrongKind(std::string_view key) {
  throw RecordFormatError("library: unexpected kind for \"" + std::string(key) + "\"");
}

std::optional<std::string> optText(const Json& map, std::string_view key) {
  const Json* v = member(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) wrongKind(key);
  return v->get<std::string>();
}

// Only absence or null brings the fallback; an empty string is kept as it is, and another kind
// throws through optText.
std::string text(const Json& map, std::string_view key, std::string_view fallback) {
  auto v = optText(map, key);
  return v ? *v : std::string(fallback);
}

// A number truncated towards zero; a huge real is held at the integer's ends.
int64_t number(const Json& map, std::string_view key, int64_t fallback) {
  const Json* v = member(map, key);
  if (!v) return fallback;
  if (v->is_number_integer()) {
    // Reading a larger unsigned value as int64_t would wrap to a negative number, so it is held at
    // the maximum first.
    if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)) return INT64_MAX;
    return v->get<int64_t>();
  }
  if (!v->is_number_float()) wrongKind(key);
  const double d = std::trunc(v->get<double>());
  // 9.2e18 lies just below 2^63 (about 9.223e18), so a double that passes both tests can be cast
  // without overflow. Because the comparisons are negated, NaN stops here too and gives INT64_MIN.
  if (!(d > -9.2e18)) return INT64_MIN;
  if (!(d < 9.2e18)) return INT64_MAX;
  return static_cast<int64_t>(d);
}

// Unlike the text and number readers this one never throws for a wrong kind: 1 or "true" simply
// reads as false.
bool jsonTrue(const Json& map, std::string_view key) {
  const Json* v = member(map, key);
  return v && v->is_boolean() && v->get<bool>();
}

// The entries of a list member that pass `keep`; another kind than a list fails.
const Json* list(const Json& map, std::string_view key) {
  // Hands back the array itself, or nullptr when there is none; nothing is filtered here, so each
  // caller skips the elements it cannot use.
  const Json* v = member(map, key);
  if (v && !v->is_array()) wrongKind(key);
  return v;
}

std::string digits(int64_t n) {
  return std::to_string(n);
}

// The search resumes after the inserted text, so a replacement is not scanned again. `from` must
// not be empty, since an empty text matches at every position.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

// These texts are also what libraryCategoryFromWire compares against, so changing one changes what
// is recognised in replies.
std::string_view libraryCategoryWire(LibraryCategory c) {
  switch (c) {
    case LibraryCategory::enem:
      return "enem";
    case LibraryCategory::vestibular:
      return "vestibular";
    case LibraryCategory::olimpiada:
      return "olimpiada";
    case LibraryCategory::concurso:
      return "concurso";
    case LibraryCategory::escola:
      return "escola";
    case LibraryCategory::outros:
      break;
  }
  return "outros";
}

std::string_view libraryCategoryLabel(LibraryCategory c) {
  switch (c) {
    case LibraryCategory::enem:
      return "ENEM";
    case LibraryCategory::vestibular:
      return "Vestibular";
    case LibraryCategory::olimpiada:
      return "Olimpíada";
    case LibraryCategory::concurso:
      return "Concurso";
    case LibraryCategory::escola:
      return "Escola";
    case LibraryCategory::outros:
      break;
  }
  return "Outros";
}

LibraryCategory libraryCategoryFromWire(const std::optional<std::string>& text) {
  // The match is exact and case-sensitive: "enem" is found, "ENEM" becomes outros. A new category
  // must be listed in kLibraryCategories as well, or it is never matched.
  if (text)
    for (LibraryCategory c : kLibraryCategories)
      if (libraryCategoryWire(c) == *text) return c;
  return LibraryCategory::outros;
}

LibraryItem LibraryItem::fromJson(const Json& json) {
  LibraryItem item;
  // The id is the one required key. It is looked up directly rather than through member(), and an
  // absent, null or non-text id ends in the same error.
  auto id = json.is_object() ? json.find("id") : json.end();
  if (!json.is_object() || id == json.end() || !id->is_string())
    throw RecordFormatError("library item without an id");
  item.id = id->get<std::string>();
  item.title = text(json, "title", "");
  item.description = text(json, "description", "");
  item.category = libraryCategoryFromWire(optText(json, "category"));
  if (const Json* tags = list(json, "tags"))
    for (const Json& t : *tags)
      if (t.is_string()) item.tags.push_back(t.get<std::string>());
  // Read without optText so that a wrong kind means "not official" instead of failing the reply.
  const Json* kind = member(json, "author_kind");
  item.isOfficial = kind && kind->is_string() && kind->get<std::string>() == "pexaro";
  item.authorName = text(json, "author_name", "Pexaro");
  item.isVerified = jsonTrue(json, "is_verified");
  const auto mode = optText(json, "mode");
  // An absent mode and an unrecognised text both end in planejado, as neither comparison holds.
  item.mode = mode == "lista"     ? StudyGroupMode::lista
              : mode == "rodizio" ? StudyGroupMode::rodizio
                                  : StudyGroupMode::planejado;
  item.iconName = optText(json, "icon_name");
  item.colorHex = optText(json, "color_hex");
  item.subjectsCount = number(json, "subjects_count", 0);
  item.topicsCount = number(json, "topics_count", 0);
  item.hasRoutine = jsonTrue(json, "has_routine");
  item.downloadsCount = number(json, "downloads_count", 0);
  item.installed = jsonTrue(json, "installed");
  // "slug" and "status" are not kept, but still held to their kind.
  optText(json, "slug");
  optText(json, "status");
  return item;
}

std::string LibraryItem::sizeLabel() const {
  std::string out = digits(subjectsCount) + (subjectsCount == 1 ? " matéria" : " matérias");
  // With no topics the second half is left out altogether: 3 and 0 give "3 matérias".
  if (topicsCount == 0) return out;
  return out + " · " + digits(topicsCount) + (topicsCount == 1 ? " conteúdo" : " conteúdos");
}

std::string LibraryItem::downloadsLabel() const {
  // The singular is chosen from the raw count, not from the shortened text, so only exactly 1
  // gives "1 download".
  return compactCount(downloadsCount) + (downloadsCount == 1 ? " download" : " downloads");
}

Color LibraryItem::color() const {
  const Color fallback{palette::kBrandPurple};
  if (!colorHex || colorHex->size() != 7) return fallback;
  uint32_t rgb = 0;
  // Each hex digit shifts the earlier ones up by four bits, so "#8B45A3" builds 0x8B45A3 and
  // returns 0xFF8B45A3. One character that is not a hex digit drops the whole value for the
  // fallback.
  for (size_t i = 1; i < 7; ++i) {
    const char c = (*colorHex)[i];
    int v = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (v < 0) return fallback;
    rgb = rgb * 16 + uint32_t(v);
  }
  return Color{0xFF000000u | rgb};
}

std::string LibraryItem::compactCount(int64_t n) {
  // Negative counts leave here too, as plain digits.
  if (n < 1000) return digits(n);
  std::string out;
  std::string_view suffix;
  if (n < 1'000'000) {
    const double x = double(n) / 1000.0;
    // One decimal below a hundred thousand, none from there on: 1500 gives "1.5", 100000 gives
    // "100".
    out = formatFixed(x, x < 100 ? 1 : 0);
    suffix = " mil";
  } else {
    out = formatFixed(double(n) / 1'000'000.0, 1);
    suffix = " mi";
  }
  // The order matters: the point must become a comma before ",0" can be found. 1000 goes "1.0",
  // "1,0", "1" and ends as "1 mil".
  out = replaceAll(replaceAll(out, ".", ","), ",0", "");
  return out + std::string(suffix);
}

LibrarySubject LibrarySubject::fromJson(const Json& json) {
  LibrarySubject s;
  s.name = text(json, "name", "");
  // Out-of-range values are pulled in, not refused: 0 becomes 1 and 14 becomes 10. A topic's
  // priority below gets no such clamp.
  s.difficulty = std::clamp<int64_t>(number(json, "difficulty", 5), 1, 10);
  s.isExamPhase2 = jsonTrue(json, "is_exam_phase_2");
  // The result is dropped on purpose: the call only makes a weight that is not a number fail, as
  // `size` does for topics.
  number(json, "weight", 0);
  if (const Json* topics = list(json, "topics"))
    for (const Json& t : *topics) {
      if (!t.is_object()) continue;
      LibraryTopic topic;
      topic.name = text(t, "name", "");
      topic.priority = number(t, "priority", 2);
      number(t, "size", 0);
      s.topics.push_back(std::move(topic));
    }
  return s;
}

LibraryItemDetail LibraryItemDetail::fromJson(const Json& json) {
  LibraryItemDetail d;
  // The item's own keys sit at the same level as "subjects", so the same object is read twice; a
  // missing id fails the detail here.
  d.item = LibraryItem::fromJson(json);
  if (const Json* subjects = list(json, "subjects"))
    for (const Json& s : *subjects)
      if (s.is_object()) d.subjects.push_back(LibrarySubject::fromJson(s));
  d.canManage = jsonTrue(json, "can_manage");
  number(json, "exam_minutes", 0);
  return d;
}

LibraryPage LibraryPage::fromJson(const Json& json) {
  LibraryPage page;
  if (const Json* items = list(json, "items"))
    for (const Json& i : *items)
      if (i.is_object()) page.items.push_back(LibraryItem::fromJson(i));
  page.hasMore = jsonTrue(json, "has_more");
  // A "categories" of another kind is ignored rather than refused. Absent counts stay nullopt,
  // which differs from an empty object, which gives an empty map.
  if (const Json* counts = member(json, "categories"); counts && counts->is_object()) {
    std::map<LibraryCategory, int64_t> out;
    for (auto it = counts->begin(); it != counts->end(); ++it) {
      const LibraryCategory c = libraryCategoryFromWire(it.key());
      if (it->is_null()) {
        out[c] = 0;
        continue;
      }
      // Goes back through the key so that the count gets number()'s kind check and limits.
      out[c] = number(*counts, it.key(), 0);
    }
    page.categories = std::move(out);
  }
  return page;
}

}  // namespace pexaro
