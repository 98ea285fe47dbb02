/*
 * Reads a proposed change to a study cycle from JSON, writes it back, and decides whether it can
 * be applied. StudyCyclePlan::fromJson is the root and descends into the group, its subjects and
 * topics, the single changes and the preview rows. Failure has two forms: a record lacking an
 * essential value returns nullopt and is dropped by its parent, while certain keys of the wrong
 * kind throw RecordFormatError through all levels. After reading, canApply combines the plan's
 * ready flag, its kind and hasContent, which in turn relies on each change's isApplicable. The
 * remaining functions give the Portuguese texts for titles, fields and results.
 */
#include "features/screens/study_cycle/models/study_cycle_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/text/number_format.h"
#include "core/text/utf16.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

using json_kinds::present;

namespace {

[[noreturn]] void planWrongKind(std::string_view key, const char* expected) {
  throw RecordFormatError("\"" + std::string(key) + "\" is not " + expected);
}

// A string trimmed and cut to `limit` UTF-16 units; anything else, or nothing left, is absent.
std::optional<std::string> planTrimmed(const Json& map, std::string_view key, size_t limit) {
  // A wrong kind counts as absent here, whereas planOptString throws for it. Where the text is
  // required, the caller turns this nullopt into a dropped record.
  const Json* v = present(map, key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  std::string t = trimUnicode(v->get<std::string>());
  if (t.empty()) return std::nullopt;
  return truncateUtf16(t, limit);
}

// Rounds halves away from zero, so 2.5 gives 3. The limits are compared as doubles before the
// cast, because casting a double beyond the int64_t range is undefined.
int64_t planRoundClamped(double x, int64_t lo, int64_t hi) {
  double r = std::round(x);
  if (r <= static_cast<double>(lo)) return lo;
  if (r >= static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(r);
}

// 1..10; absent or null is 6.
int64_t planScale(const Json& map, std::string_view key) {
  const Json* v = present(map, key);
  if (v == nullptr) return 6;
  if (!v->is_number()) planWrongKind(key, "a number");
  // 7.5 becomes 8, 0 becomes 1 and 42 becomes 10; only a value that is not a number is refused.
  return planRoundClamped(v->get<double>(), 1, 10);
}

std::optional<std::string> planOptString(const Json& map, std::string_view key) {
  const Json* v = present(map, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) planWrongKind(key, "a text");
  return v->get<std::string>();
}

// Strict where it could guess: 1 or "true" throws instead of counting as a flag.
bool planFlag(const Json& map, std::string_view key) {
  const Json* v = present(map, key);
  if (v == nullptr) return false;
  if (!v->is_boolean()) planWrongKind(key, "a boolean");
  return v->get<bool>();
}

const Json* planList(const Json& map, std::string_view key) {
  const Json* v = present(map, key);
  if (v != nullptr && !v->is_array()) planWrongKind(key, "a list");
  return v;
}

// Reads a list with three degrees of tolerance: a value that is not a list throws, an element that
// is not an object is skipped, and an object whose T::fromJson returns nullopt is dropped. An
// exception from T::fromJson is not caught. The order of the survivors is kept.
template <typename T>
std::vector<T> planObjects(const Json& map, std::string_view key) {
  std::vector<T> out;
  if (const Json* v = planList(map, key))
    for (const auto& e : *v)
      if (e.is_object())
        if (auto r = T::fromJson(e)) out.push_back(std::move(*r));
  return out;
}

template <typename T>
Json planToJsonList(const std::vector<T>& items) {
  // Starting from an explicit array makes an empty vector come out as [] and not as null.
  Json out = Json::array();
  for (const auto& i : items) out.push_back(i.toJson());
  return out;
}

// Text form of a JSON value: strings as they are, integers as digits, other numbers in their
// shortest form with a fraction even when whole.
std::string planTextForm(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return v.dump();
  if (v.is_number_float()) {
    std::string s = formatShortest(v.get<double>());
    // A whole real whose shortest form is "5" becomes "5.0", which keeps it apart from the integer
    // 5. Text that already has a point or an exponent is left alone.
    if (s.find_first_of(".eEIN") == std::string::npos) s += ".0";
    return s;
  }
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  // Lists and maps end up as their JSON text.
  return v.dump();
}

// A value that is not text throws, while absence gives nullopt. Surrounding ASCII blanks are
// removed before parsing.
std::optional<DateTime> planDateOf(const Json& map, std::string_view key) {
  auto text = planOptString(map, key);
  if (!text) return std::nullopt;
  return DateTime::parseIso(trimAscii(*text), true);
}

// Only the calendar date is written, zero-padded as in "2025-03-07"; any time of day is lost on
// the way out.
std::string planIsoDate(const DateTime& d) {
  CivilDateTime f = d.fields();
  return fmt::format("{:04d}-{:02d}-{:02d}", f.year, f.month, f.day);
}

}  // namespace

// ---- kind ---------------------------------------------------------------------------------

namespace {
// The kinds that can be recognised from their wire text. `unknown` is left out because it is the
// result when nothing here matches; a new kind needs an entry here and a case in
// studyCyclePlanKindWire.
constexpr StudyCyclePlanKind kPlanKinds[] = {
    StudyCyclePlanKind::createGroup,        StudyCyclePlanKind::addTopics,
    StudyCyclePlanKind::adjustWeights,      StudyCyclePlanKind::reorderTrail,
    StudyCyclePlanKind::adjustAvailability, StudyCyclePlanKind::adjustPreferences,
    StudyCyclePlanKind::setTargetDate,      StudyCyclePlanKind::archiveGroup};
}

std::string_view studyCyclePlanKindWire(StudyCyclePlanKind k) {
  switch (k) {
    case StudyCyclePlanKind::createGroup:
      return "create_group";
    case StudyCyclePlanKind::addTopics:
      return "add_topics";
    case StudyCyclePlanKind::adjustWeights:
      return "adjust_weights";
    case StudyCyclePlanKind::reorderTrail:
      return "reorder_trail";
    case StudyCyclePlanKind::adjustAvailability:
      return "adjust_availability";
    case StudyCyclePlanKind::adjustPreferences:
      return "adjust_preferences";
    case StudyCyclePlanKind::setTargetDate:
      return "set_target_date";
    case StudyCyclePlanKind::archiveGroup:
      return "archive_group";
    case StudyCyclePlanKind::unknown:
      break;
  }
  return "unknown";
}

// Gives the qualified enumerator name, a different text from the wire value;
// studyCyclePlanKindFromWire does not accept it.
std::string studyCyclePlanKindText(StudyCyclePlanKind k) {
  switch (k) {
    case StudyCyclePlanKind::createGroup:
      return "StudyCyclePlanKind.createGroup";
    case StudyCyclePlanKind::addTopics:
      return "StudyCyclePlanKind.addTopics";
    case StudyCyclePlanKind::adjustWeights:
      return "StudyCyclePlanKind.adjustWeights";
    case StudyCyclePlanKind::reorderTrail:
      return "StudyCyclePlanKind.reorderTrail";
    case StudyCyclePlanKind::adjustAvailability:
      return "StudyCyclePlanKind.adjustAvailability";
    case StudyCyclePlanKind::adjustPreferences:
      return "StudyCyclePlanKind.adjustPreferences";
    case StudyCyclePlanKind::setTargetDate:
      return "StudyCyclePlanKind.setTargetDate";
    case StudyCyclePlanKind::archiveGroup:
      return "StudyCyclePlanKind.archiveGroup";
    case StudyCyclePlanKind::unknown:
      break;
  }
  return "StudyCyclePlanKind.unknown";
}

StudyCyclePlanKind studyCyclePlanKindFromWire(const std::optional<std::string>& wire) {
  // No text and an unrecognised text both give `unknown`, so a plan of a kind not listed still
  // loads; canApply then refuses it.
  if (wire)
    for (auto k : kPlanKinds)
      if (studyCyclePlanKindWire(k) == *wire) return k;
  return StudyCyclePlanKind::unknown;
}

// ---- sizes and priorities -----------------------------------------------------------------

int64_t topicSizeFrom(const Json& object) {
  // A numeric size wins and is clamped to 1..4. A size of another kind is ignored, not refused,
  // and the difficulty decides instead.
  if (const Json* v = present(object, "size"); v != nullptr && v->is_number())
    return planRoundClamped(v->get<double>(), 1, 4);
  int64_t d = planScale(object, "difficulty");
  // Maps the 1..10 scale onto four sizes: 1-3, 4-6, 7-8 and 9-10. With neither key present the
  // scale's default of 6 gives size 2.
  return d <= 3 ? 1 : d <= 6 ? 2 : d <= 8 ? 3 : 4;
}

int64_t topicPriorityFrom(const Json& object) {
  // Same pattern as the size: a numeric priority is clamped to 1..3, anything else falls through
  // to the weight.
  if (const Json* v = present(object, "priority"); v != nullptr && v->is_number())
    return planRoundClamped(v->get<double>(), 1, 3);
  int64_t w = planScale(object, "weight");
  // Weights 1-4 give 1, 5-7 give 2 and 8-10 give 3, so a topic with neither key gets priority 2.
  return w <= 4 ? 1 : w <= 7 ? 2 : 3;
}

// ---- records ------------------------------------------------------------------------------

std::optional<StudyCyclePlanTopic> StudyCyclePlanTopic::fromJson(const Json& map) {
  // A topic without a usable name is nothing to the plan: nullopt makes planObjects drop it, and
  // its siblings stay.
  auto name = planTrimmed(map, "name", 80);
  if (!name) return std::nullopt;
  StudyCyclePlanTopic t;
  t.name = std::move(*name);
  t.size = topicSizeFrom(map);
  t.priority = topicPriorityFrom(map);
  t.why = planTrimmed(map, "why", 160);
  return t;
}

Json StudyCyclePlanTopic::toJson() const {
  Json j = Json::object();
  j["name"] = name;
  j["size"] = size;
  j["priority"] = priority;
  // An absent reason leaves the key out rather than writing null; the other optional fields in
  // these writers follow the same rule.
  if (why) j["why"] = *why;
  return j;
}

std::optional<StudyCyclePlanSubject> StudyCyclePlanSubject::fromJson(const Json& map) {
  auto name = planTrimmed(map, "name", 60);
  if (!name) return std::nullopt;
  StudyCyclePlanSubject s;
  s.name = std::move(*name);
  s.weight = planScale(map, "weight");
  s.difficulty = planScale(map, "difficulty");
  // Unusable topics disappear one by one, and a subject left with none is still kept.
  s.topics = planObjects<StudyCyclePlanTopic>(map, "topics");
  return s;
}

Json StudyCyclePlanSubject::toJson() const {
  Json j = Json::object();
  j["name"] = name;
  j["weight"] = weight;
  j["difficulty"] = difficulty;
  j["topics"] = planToJsonList(topics);
  return j;
}

std::optional<StudyCyclePlanGroup> StudyCyclePlanGroup::fromJson(const Json& map) {
  // Checked before anything else, so without a label the group gives nullopt and its other keys
  // are not even checked for kind.
  auto label = planTrimmed(map, "label", 40);
  if (!label) return std::nullopt;
  StudyCyclePlanGroup g;
  g.label = std::move(*label);
  auto focus = planOptString(map, "focusKind");
  // Absent or unlisted text becomes "custom", but a value that is not text has already thrown in
  // planOptString. The olympiad id below is read whatever the kind turns out to be.
  g.focusKind = focus && (*focus == "olympiad" || *focus == "enem" || *focus == "custom")
                    ? *focus
                    : std::string("custom");
  g.focusOlympiadId = planTrimmed(map, "focusOlympiadId", 64);
  g.weight = planScale(map, "weight");
  g.targetDate = planDateOf(map, "targetDate");
  g.subjects = planObjects<StudyCyclePlanSubject>(map, "subjects");
  return g;
}

Json StudyCyclePlanGroup::toJson() const {
  Json j = Json::object();
  j["label"] = label;
  j["focusKind"] = focusKind;
  if (focusOlympiadId) j["focusOlympiadId"] = *focusOlympiadId;
  j["weight"] = weight;
  // Goes out as a bare date, the form planIsoDate gives.
  if (targetDate) j["targetDate"] = planIsoDate(*targetDate);
  j["subjects"] = planToJsonList(subjects);
  return j;
}

int64_t StudyCyclePlanGroup::topicCount() const {
  int64_t n = 0;
  for (const auto& s : subjects) n += static_cast<int64_t>(s.topics.size());
  return n;
}

std::optional<StudyCyclePlanChange> StudyCyclePlanChange::fromJson(const Json& map) {
  // These two are read before the presence test, so a non-text target or field throws, even in a
  // change that would have been dropped for lacking "to".
  auto target = planOptString(map, "target");
  auto field = planOptString(map, "field");
  const Json* to = present(map, "to");
  if (!target || !field || to == nullptr) return std::nullopt;
  // Only the target is held to a closed list here. Any field text is accepted, so a change that
  // cannot be applied can still be shown; isApplicable makes that choice later.
  if (*target != "group" && *target != "subject" && *target != "topic") return std::nullopt;
  StudyCyclePlanChange c;
  c.target = std::move(*target);
  c.field = std::move(*field);
  c.groupLabel = planTrimmed(map, "groupLabel", 40);
  c.subjectName = planTrimmed(map, "subjectName", 60);
  c.topicName = planTrimmed(map, "topicName", 80);
  if (const Json* from = present(map, "from")) c.from = planTextForm(*from);
  // The new value may be of any JSON kind and is held as text: 7 becomes "7" and true becomes
  // "true". toJson writes that text, so a number does not return as a number, but reading it again
  // gives the same string.
  c.to = planTextForm(*to);
  c.why = planTrimmed(map, "why", 160);
  return c;
}

Json StudyCyclePlanChange::toJson() const {
  Json j = Json::object();
  j["target"] = target;
  j["field"] = field;
  if (groupLabel) j["groupLabel"] = *groupLabel;
  if (subjectName) j["subjectName"] = *subjectName;
  if (topicName) j["topicName"] = *topicName;
  if (from) j["from"] = *from;
  j["to"] = to;
  if (why) j["why"] = *why;
  return j;
}

// A change needs a supported field and the names that locate its target. A topic needs both its
// own name and its subject's, since it is looked for by name; the group label is required only
// when the group itself is the target.
bool StudyCyclePlanChange::isApplicable() const {
  static constexpr std::string_view kFields[] = {
      "weight",           "difficulty",  "size", "priority", "targetDate", "lockedMinutesWeek",
      "sessionsPerRound", "blockMinutes"};
  // "active" and "trailOrder" have a label in fieldLabel but are not in this list, so such changes
  // can be named to the student yet never count as applicable.
  if (std::find(std::begin(kFields), std::end(kFields), field) == std::end(kFields)) return false;
  if (target == "topic") return subjectName && topicName;
  if (target == "subject") return subjectName.has_value();
  if (target == "group") return groupLabel.has_value();
  return false;
}

std::string StudyCyclePlanChange::fieldLabel() const {
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"weight", "Peso"},
      {"difficulty", "Dificuldade"},
      {"size", "Tamanho"},
      {"priority", "Prioridade"},
      {"targetDate", "Data da prova"},
      {"lockedMinutesWeek", "Horas travadas"},
      {"sessionsPerRound", "Sessões por rodada"},
      {"blockMinutes", "Duração do bloco"},
      {"active", "Ativo"},
      {"trailOrder", "Posição na trilha"}};
  for (const auto& [f, label] : kLabels)
    if (f == field) return std::string(label);
  // A field without a label is shown under its raw name.
  return field;
}

std::string StudyCyclePlanChange::path() const {
  std::string out;
  // Walks pointers to the three optionals from the widest to the narrowest. A missing part is
  // skipped together with its separator, so a group and a topic without a subject read "ENEM ›
  // Funções".
  for (const auto* part : {&groupLabel, &subjectName, &topicName}) {
    if (!*part) continue;
    if (!out.empty()) out += " \u203A ";
    out += **part;
  }
  return out;
}

std::optional<StudyCyclePlanPreviewItem> StudyCyclePlanPreviewItem::fromJson(const Json& map) {
  auto path = planTrimmed(map, "path", 200);
  if (!path) return std::nullopt;
  // Absent minutes count as 0 and negative ones are kept. The clamp at 9.0e15 comes before the
  // cast, so a huge value cannot overflow int64_t; that limit is also below 2^53, where doubles
  // still hold each whole number exactly.
  auto minutes = [&](std::string_view key) -> int64_t {
    const Json* v = present(map, key);
    if (v == nullptr) return 0;
    if (!v->is_number()) planWrongKind(key, "a number");
    double r = std::round(v->get<double>());
    return static_cast<int64_t>(std::clamp(r, -9.0e15, 9.0e15));
  };
  StudyCyclePlanPreviewItem p;
  p.path = std::move(*path);
  p.fromMinutes = minutes("fromMinutes");
  p.toMinutes = minutes("toMinutes");
  return p;
}

Json StudyCyclePlanPreviewItem::toJson() const {
  Json j = Json::object();
  j["path"] = path;
  j["fromMinutes"] = fromMinutes;
  j["toMinutes"] = toMinutes;
  return j;
}

std::optional<StudyCyclePlan> StudyCyclePlan::fromJson(const Json& map) {
  // The rationale is the one thing a plan cannot do without: if it is missing, blank or not text,
  // the result is nullopt before any other key is looked at.
  auto rationale = planTrimmed(map, "rationale", 600);
  if (!rationale) return std::nullopt;
  StudyCyclePlan p;
  p.kind = studyCyclePlanKindFromWire(planOptString(map, "kind"));
  p.rationale = std::move(*rationale);
  // Any text is taken as it comes; only absence gives "medium".
  p.confidence = planOptString(map, "confidence").value_or("medium");
  p.heuristic = planFlag(map, "heuristic");
  p.ready = planFlag(map, "ready");
  p.buttonLabel = planTrimmed(map, "buttonLabel", 40).value_or("Aplicar");
  // Elements that are not text are skipped, and the kept ones are neither trimmed nor cut.
  if (const Json* missing = planList(map, "missingContext"))
    for (const auto& e : *missing)
      if (e.is_string()) p.missingContext.push_back(e.get<std::string>());
  // Another kind than a map throws, but a map without a usable label merely leaves `group` empty
  // and the plan goes on.
  if (const Json* g = present(map, "group")) {
    if (!g->is_object()) planWrongKind("group", "a map");
    p.group = StudyCyclePlanGroup::fromJson(*g);
  }
  p.changes = planObjects<StudyCyclePlanChange>(map, "changes");
  p.preview = planObjects<StudyCyclePlanPreviewItem>(map, "preview");
  return p;
}

Json StudyCyclePlan::toJson() const {
  Json j = Json::object();
  // The text originally read is not kept, so an unrecognised kind is written as "unknown".
  j["kind"] = std::string(studyCyclePlanKindWire(kind));
  j["rationale"] = rationale;
  j["confidence"] = confidence;
  j["heuristic"] = heuristic;
  j["ready"] = ready;
  j["buttonLabel"] = buttonLabel;
  j["missingContext"] = missingContext;
  if (group) j["group"] = group->toJson();
  j["changes"] = planToJsonList(changes);
  j["preview"] = planToJsonList(preview);
  return j;
}

// Returns copies in the plan's order, chosen by the same test that hasContent uses; a plan whose
// changes count as content therefore has a non-empty list here.
std::vector<StudyCyclePlanChange> StudyCyclePlan::applicableChanges() const {
  std::vector<StudyCyclePlanChange> out;
  for (const auto& c : changes)
    if (c.isApplicable()) out.push_back(c);
  return out;
}

bool StudyCyclePlan::hasContent() const {
  // One subject is enough, even without topics; a group with no subjects leaves the decision to
  // the changes.
  if (group && !group->subjects.empty()) return true;
  return std::any_of(changes.begin(), changes.end(),
                     [](const StudyCyclePlanChange& c) { return c.isApplicable(); });
}

bool StudyCyclePlan::canApply() const {
  // Only these four kinds can be applied. A ready plan to reorder the trail or archive a group,
  // for example, still answers false, whatever it contains.
  bool applicableKind =
      kind == StudyCyclePlanKind::createGroup || kind == StudyCyclePlanKind::addTopics ||
      kind == StudyCyclePlanKind::adjustWeights || kind == StudyCyclePlanKind::setTargetDate;
  return ready && applicableKind && hasContent();
}

std::string StudyCyclePlanResult::summary() const {
  // A created group decides the wording, and changesApplied is then not mentioned. Without one,
  // the text counts adjustments: 1 gives "1 ajuste aplicado.", 0 gives "0 ajustes aplicados."
  if (createdGroupId)
    return std::to_string(subjectsCreated) + " matérias e " + std::to_string(topicsCreated) +
           " conteúdos criados.";
  return std::to_string(changesApplied) +
         (changesApplied == 1 ? " ajuste aplicado." : " ajustes aplicados.");
}

bool StudyCyclePlanResult::isPartial() const {
  // Needs both a failure and some counted success. A run where everything failed is therefore not
  // partial, and a created group with all three counters at zero does not count as success either.
  return !failures.empty() && (subjectsCreated != 0 || topicsCreated != 0 || changesApplied != 0);
}

std::string_view studyCyclePlanTitle(StudyCyclePlanKind kind) {
  switch (kind) {
    case StudyCyclePlanKind::createGroup:
      return "Novo ciclo";
    case StudyCyclePlanKind::addTopics:
      return "Novos conteúdos";
    case StudyCyclePlanKind::adjustWeights:
      return "Ajuste de pesos";
    case StudyCyclePlanKind::reorderTrail:
      return "Nova ordem da trilha";
    case StudyCyclePlanKind::adjustAvailability:
      return "Nova disponibilidade";
    case StudyCyclePlanKind::adjustPreferences:
      return "Ajuste de preferências";
    case StudyCyclePlanKind::setTargetDate:
      return "Data da prova";
    case StudyCyclePlanKind::archiveGroup:
      return "Arquivar grupo";
    case StudyCyclePlanKind::unknown:
      break;
  }
  return "Proposta";
}

}  // namespace pexaro
