/*
 * Turns an accepted plan into writes on a StudyCyclePlanWriter, which in the app is
 * ControllerPlanWriter in front of the cycle controller. applyPlan refuses an incomplete plan,
 * then runs createGroupStep for a new group or changesStep for edits and added topics, and ends
 * with a reload whether or not the step threw. Edits name their targets by text, so the find
 * helpers match folded names and give up on an ambiguous match rather than pick one. A step that
 * can't be done leaves a Portuguese message in the result's failures and the next step still runs.
 */
#include "features/screens/study_cycle/services/study_cycle_plan_applier.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "core/text/number_format.h"
#include "core/text/utf16.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

namespace pexaro {

namespace {

// Maps the writer's calls onto the controller, whose methods take the same values in another
// order; check both signatures when changing either, as several neighbouring arguments share a
// type. Holds a plain reference, so the controller has to live as long as the writer is in use.
class ControllerPlanWriter : public StudyCyclePlanWriter {
 public:
  explicit ControllerPlanWriter(StudyCycleController& c) : c_(c) {}
  std::shared_ptr<const StudyCycleState> state() const override { return c_.state(); }
  std::optional<std::string> error() const override { return c_.error(); }
  Task<std::optional<std::string>> createGroup(std::string label, std::string focusKind,
                                               std::optional<std::string> focusOlympiadId,
                                               std::optional<DateTime> targetDate,
                                               int64_t weight) override {
    // A plan carries neither icon nor colour, so each group made here gets the same fixed pair.
    return c_.createGroup(std::move(label), "target", "#8B45A3", weight, std::move(focusKind),
                          std::move(focusOlympiadId), targetDate);
  }
  Task<std::optional<std::string>> saveSubject(std::string groupId, std::optional<std::string> id,
                                               std::string name, int64_t weight, int64_t difficulty,
                                               std::optional<int64_t> sessionsPerRound,
                                               std::optional<int64_t> blockMinutes) override {
    // The optional parts travel in StudySubjectSave; a value the plan didn't give stays nullopt
    // there instead of becoming a default number.
    StudySubjectSave more;
    more.id = std::move(id);
    more.sessionsPerRound = sessionsPerRound;
    more.blockMinutes = blockMinutes;
    return c_.saveSubject(difficulty, std::move(groupId), std::move(name), weight, std::move(more));
  }
  Task<std::optional<std::string>> saveTopic(std::string topicId, std::string name,
                                             std::optional<TopicPriority> priority,
                                             std::optional<TopicSize> size,
                                             std::string subjectId) override {
    return c_.saveTopic(std::move(topicId), std::move(name), priority, size, std::move(subjectId));
  }
  Task<std::optional<Json>> bulkAddTopics(std::string subjectId, std::vector<std::string> names,
                                          TopicSize size, TopicPriority priority) override {
    return c_.bulkAddTopics(std::move(names), priority, size, std::move(subjectId));
  }
  Task<bool> setSubjectLock(std::string subjectId, std::optional<int64_t> minutes) override {
    return c_.setSubjectLock(minutes, std::move(subjectId));
  }
  Task<bool> updateGroupWeight(std::string groupId, int64_t weight) override {
    StudyGroupUpdate u;
    u.weight = weight;
    return c_.updateGroup(std::move(groupId), u);
  }
  Task<bool> updateGroupTargetDate(std::string groupId, DateTime targetDate) override {
    StudyGroupUpdate u;
    u.targetDate = targetDate;
    return c_.updateGroup(std::move(groupId), u);
  }
  // Goes to the shared service and not to the controller, since the service holds the state, the
  // round blocks and today's agenda that the writes made old.
  Task<void> invalidate() override { return StudyCycleService::instance().invalidate(); }

 private:
  StudyCycleController& c_;
};

// The comparison key of a name: " FÍSICA " and "física" both give "física". g_utf8_strdown needs
// valid UTF-8, so the text is sanitized first, and its result is glib memory that must go back
// through g_free after the copy.
std::string applierFold(std::string_view name) {
  std::string t = sanitizeUtf8(trimUnicode(name));
  gchar* down = g_utf8_strdown(t.c_str(), static_cast<gssize>(t.size()));
  std::string out = down ? down : "";
  g_free(down);
  return out;
}

// Builds a failure text and leaves out an empty part together with its blank: ("Matéria",
// "Física", "não encontrada") gives Matéria "Física" não encontrada, while two empty ends give
// just the quoted name.
std::string quoted(const std::string& start, const std::string& name, const std::string& end) {
  std::string out = start.empty() ? "" : start + " ";
  out += "\"" + name + "\"";
  if (!end.empty()) out += " " + end;
  return out;
}

// The number of a proposed value: a finite decimal, surrounding white space ignored.
std::optional<double> applierNumber(const std::string& text) {
  auto v = parseDecimal(trimUnicode(text));
  // NaN has to stop here: std::clamp would hand it on in applierRound, and casting it to an
  // integer is undefined.
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The clamp comes before the cast
// because a double beyond the int64_t range can't be cast; 9.0e15 also stays under 2^53, where a
// double still holds each whole number exactly.
int64_t applierRound(double x) {
  double r = std::round(x);
  return static_cast<int64_t>(std::clamp(r, -9.0e15, 9.0e15));
}

// Weights and difficulties run from 1 to 10. A readable number outside is pulled in, not refused:
// "7.6" gives 8, "0" gives 1, "42" gives 10. Text that is no number gives nullopt, which callers
// report as a failure.
std::optional<int64_t> applierScale(const std::string& text) {
  auto n = applierNumber(text);
  if (!n) return std::nullopt;
  return std::clamp<int64_t>(applierRound(*n), 1, 10);
}

// 2 has no case of its own: it and any unknown number become m.
TopicSize sizeOfWire(int64_t w) {
  switch (w) {
    case 1:
      return TopicSize::p;
    case 3:
      return TopicSize::g;
    case 4:
      return TopicSize::gg;
    default:
      return TopicSize::m;
  }
}

// As with sizes, 2 and any unknown number take the middle value, here normal.
TopicPriority priorityOfWire(int64_t w) {
  switch (w) {
    case 1:
      return TopicPriority::low;
    case 3:
      return TopicPriority::high;
    default:
      return TopicPriority::normal;
  }
}

// Null without a label, without a match and also on a second match, so a doubled label never
// changes the wrong group. The pointer leads into the given list, which must outlive it and stay
// unchanged.
const StudyCycleGroup* findGroup(const std::vector<StudyCycleGroup>& active,
                                 const std::optional<std::string>& label) {
  if (!label) return nullptr;
  const StudyCycleGroup* found = nullptr;
  for (const auto& g : active)
    if (studyCycleSameName(g.label, *label)) {
      if (found) return nullptr;
      found = &g;
    }
  return found;
}

// The subject and its group; both null unless exactly one subject matches.
struct SubjectHit {
  std::optional<StudyCycleSubject> subject;
  const StudyCycleGroup* group = nullptr;
};

// Without a group label each active group is searched, so "Física" in two groups is ambiguous and
// gives an empty hit; with the label of one of them it is found. The subject in the hit is a copy,
// the group a pointer into the given list.
SubjectHit findSubject(const std::vector<StudyCycleGroup>& active,
                       const std::optional<std::string>& name,
                       const std::optional<std::string>& groupLabel) {
  SubjectHit hit;
  if (!name) return hit;
  int matches = 0;
  for (const auto& g : active) {
    if (groupLabel && !studyCycleSameName(g.label, *groupLabel)) continue;
    for (const auto& s : g.subjects())
      if (studyCycleSameName(s.name, *name)) {
        ++matches;
        // Each match overwrites the one before; that does no harm, as the hit is thrown away below
        // unless there was exactly one.
        hit.subject = s;
      }
  }
  if (matches != 1) return {};
  // The subject's group: the first active group whose subjects hold it.
  for (const auto& g : active)
    for (const auto& s : g.subjects())
      if (s.id == hit.subject->id) {
        hit.group = &g;
        return hit;
      }
  return {};
}

// The one-match rule of findGroup, within a single subject. The result points into that subject,
// so the SubjectHit it came from must stay alive while it is used.
const StudyCycleTopic* findTopic(const StudyCycleSubject& subject,
                                 const std::optional<std::string>& name) {
  if (!name) return nullptr;
  const StudyCycleTopic* found = nullptr;
  for (const auto& t : subject.topics)
    if (studyCycleSameName(t.name, *name)) {
      if (found) return nullptr;
      found = &t;
    }
  return found;
}

std::string invalidValue(const std::string& name) {
  return quoted("Valor inválido para", name, "");
}

// The topics of one subject, one call per (size, priority) pair in the order the pairs first
// occur; the number of topics created.
Task<int64_t> addTopics(std::shared_ptr<StudyCyclePlanWriter> w, std::string subjectId,
                        std::vector<StudyCyclePlanTopic> topics) {
  struct Bucket {
    int64_t size, priority;
    std::vector<std::string> names;
  };
  std::vector<Bucket> buckets;
  // A bulk call takes one size and one priority for all its names. Topics A (2,2), B (3,2) and C
  // (2,2) make two calls, A with C and then B, and names keep their order within a call. The raw
  // numbers are compared, before sizeOfWire maps them.
  for (const auto& t : topics) {
    auto it = std::find_if(buckets.begin(), buckets.end(), [&](const Bucket& b) {
      return b.size == t.size && b.priority == t.priority;
    });
    if (it == buckets.end()) {
      buckets.push_back({t.size, t.priority, {}});
      it = buckets.end() - 1;
    }
    it->names.push_back(t.name);
  }
  int64_t created = 0;
  for (auto& b : buckets) {
    auto reply = co_await w->bulkAddTopics(subjectId, std::move(b.names), sizeOfWire(b.size),
                                           priorityOfWire(b.priority));
    // A call without a reply adds nothing to the count, and the remaining pairs are still sent.
    if (!reply) continue;
    const Json* added = json_kinds::present(*reply, "added");
    // Counts what the reply says was added, which need not be the number of names sent.
    if (added && added->is_number()) created += applierRound(added->get<double>());
  }
  co_return created;
}

// The order follows the ids: the group's id is needed to save a subject, and the subject's id to
// add its topics. Without the group nothing else can be written, so that ends in an error result;
// a subject that fails is named, its topics are skipped and the next subject is tried.
Task<StudyCyclePlanResult> createGroupStep(std::shared_ptr<StudyCyclePlanWriter> w,
                                           StudyCyclePlan plan) {
  if (!plan.group || plan.group->subjects.empty())
    co_return StudyCyclePlanResult::error("Proposta sem matérias.");
  const StudyCyclePlanGroup& g = *plan.group;
  auto groupId =
      co_await w->createGroup(g.label, g.focusKind, g.focusOlympiadId, g.targetDate, g.weight);
  if (!groupId)
    co_return StudyCyclePlanResult::error(w->error().value_or("Não foi possível criar o grupo."));
  StudyCyclePlanResult r;
  r.createdGroupId = groupId;
  for (const auto& s : g.subjects) {
    auto subjectId = co_await w->saveSubject(*groupId, std::nullopt, s.name, s.weight, s.difficulty,
                                             std::nullopt, std::nullopt);
    if (!subjectId) {
      r.failures.push_back(quoted("Matéria", s.name, ""));
      continue;
    }
    r.topicsCreated += co_await addTopics(w, *subjectId, s.topics);
    ++r.subjectsCreated;
  }
  co_return r;
}

// One change; true when it was written. Failed lookups and unreadable values add a failure.
Task<bool> changeStep(std::shared_ptr<StudyCyclePlanWriter> w,
                      std::shared_ptr<std::vector<StudyCycleGroup>> active, StudyCyclePlanChange c,
                      std::vector<std::string>* failures) {
  const std::string& f = c.field;
  // "topic" and "subject" have their own branches; any other target is handled as a group at the
  // end.
  if (c.target == "topic") {
    SubjectHit hit = findSubject(*active, c.subjectName, c.groupLabel);
    const StudyCycleTopic* topic = hit.subject ? findTopic(*hit.subject, c.topicName) : nullptr;
    if (!topic) {
      // The subject or the topic may be what is missing, so the message shows the change's whole
      // path.
      failures->push_back(quoted("", c.path(), "não encontrado"));
      co_return false;
    }
    auto n = applierNumber(c.to);
    // Wraps the value under its field name so that the plan model's own readers interpret it. An
    // unreadable value goes in as null and is left to those readers, unlike the subject and group
    // branches, which report it.
    Json one = Json::object();
    one[f] = n ? Json(*n) : Json(nullptr);
    std::optional<TopicSize> size;
    std::optional<TopicPriority> priority;
    if (f == "size" || f == "difficulty")
      size = sizeOfWire(topicSizeFrom(one));
    else if (f == "priority" || f == "weight")
      priority = priorityOfWire(topicPriorityFrom(one));
    else {
      // A lock, sessions, block minutes or a date mean nothing for a topic.
      failures->push_back(invalidValue(topic->name));
      co_return false;
    }
    // Just one of size and priority is set here; the other is passed as nullopt, and the name is
    // sent along as it was.
    std::string topicId = topic->id, topicName = topic->name, subjectId = hit.subject->id;
    co_return (co_await w->saveTopic(topicId, topicName, priority, size, subjectId)).has_value();
  }

  if (c.target == "subject") {
    SubjectHit hit = findSubject(*active, c.subjectName, c.groupLabel);
    if (!hit.subject || !hit.group) {
      failures->push_back(quoted("Matéria", c.subjectName.value_or(""), "não encontrada"));
      co_return false;
    }
    const StudyCycleSubject s = *hit.subject;
    const std::string groupId = hit.group->id;
    auto n = applierNumber(c.to);
    if (f == "lockedMinutesWeek") {
      // "20.4" locks 20 minutes, "5" is raised to 15 and "9999" cut to 3000. Zero, a negative or
      // an unreadable value isn't a failure: the lock call is made without minutes.
      std::optional<int64_t> minutes;
      if (n && applierRound(*n) > 0) minutes = std::clamp<int64_t>(applierRound(*n), 15, 3000);
      co_return co_await w->setSubjectLock(s.id, minutes);
    }
    if (f == "sessionsPerRound" || f == "blockMinutes") {
      if (!n) {
        failures->push_back(invalidValue(s.name));
        co_return false;
      }
      int64_t v = applierRound(*n);
      // One of the two gets a value and the other stays nullopt, so that the saved subject keeps
      // it.
      std::optional<int64_t> sessions, block;
      if (f == "sessionsPerRound") {
        sessions = std::clamp<int64_t>(v, 1, 20);
      } else {
        // Just these lengths are accepted, and any other falls back to 50 rather than to its
        // nearest neighbour: 45 stays 45, 40 becomes 50.
        static constexpr int64_t kAllowed[] = {25, 30, 45, 50, 60, 90};
        block =
            std::find(std::begin(kAllowed), std::end(kAllowed), v) != std::end(kAllowed) ? v : 50;
      }
      co_return (
          co_await w->saveSubject(groupId, s.id, s.name, s.weight, s.difficulty, sessions, block))
          .has_value();
    }
    if (f == "weight" || f == "difficulty") {
      auto v = applierScale(c.to);
      if (!v) {
        failures->push_back(invalidValue(s.name));
        co_return false;
      }
      int64_t weight = f == "weight" ? *v : s.weight;
      int64_t difficulty = f == "difficulty" ? *v : s.difficulty;
      co_return (co_await w->saveSubject(groupId, s.id, s.name, weight, difficulty, std::nullopt,
                                         std::nullopt))
          .has_value();
    }
    // A size, priority or date is not a subject's: saving it unchanged would count as done.
    failures->push_back(invalidValue(s.name));
    co_return false;
  }

  const StudyCycleGroup* g = findGroup(*active, c.groupLabel);
  if (!g) {
    failures->push_back(quoted("Grupo", c.groupLabel.value_or(""), "não encontrado"));
    co_return false;
  }
  const std::string groupId = g->id, label = g->label;
  if (f == "targetDate") {
    auto date = DateTime::parseIso(trimUnicode(c.to), true);
    if (!date) {
      failures->push_back(quoted("Data inválida para", label, ""));
      co_return false;
    }
    co_return co_await w->updateGroupTargetDate(groupId, *date);
  }
  auto v = applierScale(c.to);
  if (f != "weight" || !v) {
    // Block minutes, difficulty and the like are no group weight.
    failures->push_back(invalidValue(label));
    co_return false;
  }
  co_return co_await w->updateGroupWeight(groupId, *v);
}

Task<StudyCyclePlanResult> changesStep(std::shared_ptr<StudyCyclePlanWriter> w,
                                       StudyCyclePlan plan) {
  auto state = w->state();
  if (!state) co_return StudyCyclePlanResult::error("Ciclo ainda não carregado.");
  // Held through a shared_ptr so that the list outlives each suspended changeStep, whose group
  // pointers lead into it.
  auto active = std::make_shared<std::vector<StudyCycleGroup>>(state->activeGroupList());
  StudyCyclePlanResult r;
  for (auto& c : plan.applicableChanges())
    if (co_await changeStep(w, active, c, &r.failures)) ++r.changesApplied;
  // Topics come after the single changes and count one by one: two written changes and five added
  // topics give a changesApplied of 7. The lookup has no group label, so the subject's name must
  // be unique across the active groups.
  if (plan.kind == StudyCyclePlanKind::addTopics && plan.group) {
    for (const auto& s : plan.group->subjects) {
      SubjectHit hit = findSubject(*active, s.name, std::nullopt);
      if (!hit.subject) {
        r.failures.push_back(quoted("Matéria", s.name, "não encontrada"));
        continue;
      }
      r.changesApplied += co_await addTopics(w, hit.subject->id, s.topics);
    }
  }
  co_return r;
}

// The check comes before any write, so a refused plan costs neither a write nor a reload. After
// that the reload runs in both outcomes, as steps written before an exception stay in force and
// the held cycle has to show them.
Task<StudyCyclePlanResult> applyPlan(std::shared_ptr<StudyCyclePlanWriter> w, StudyCyclePlan plan) {
  if (!plan.canApply()) co_return StudyCyclePlanResult::error("Proposta incompleta.");
  std::optional<StudyCyclePlanResult> result;
  std::exception_ptr failure;
  try {
    if (plan.kind == StudyCyclePlanKind::createGroup)
      result = co_await createGroupStep(w, plan);
    else
      result = co_await changesStep(w, plan);
  } catch (...) {
    // co_await isn't allowed inside a catch handler, so the exception is kept and rethrown after
    // the reload.
    failure = std::current_exception();
  }
  co_await w->invalidate();
  if (failure) std::rethrow_exception(failure);
  co_return std::move(*result);
}

}  // namespace

// Both names are folded on each call; two blank names count as the same.
bool studyCycleSameName(std::string_view a, std::string_view b) {
  return applierFold(a) == applierFold(b);
}

StudyCyclePlanApplier::StudyCyclePlanApplier(StudyCycleController& controller)
    : writer_(std::make_shared<ControllerPlanWriter>(controller)) {}

StudyCyclePlanApplier::StudyCyclePlanApplier(std::shared_ptr<StudyCyclePlanWriter> writer)
    : writer_(std::move(writer)) {}

Task<StudyCyclePlanResult> StudyCyclePlanApplier::apply(StudyCyclePlan plan) {
  // The coroutine gets its own shared_ptr to the writer, so a running apply doesn't depend on this
  // object staying alive.
  return applyPlan(writer_, std::move(plan));
}

}  // namespace pexaro
