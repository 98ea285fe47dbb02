// The AI plan applier over a scripted writer: lookups by name (exactly one match, case and
// spaces, accents, ambiguous names), the clamps of each value, topic buckets, the changes that
// mean nothing for their target, the result's errors and the final reload always awaited.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/screens/study_cycle/services/study_cycle_plan_applier.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runTask;

// Each write appends one line of text to the log, with its arguments in a fixed layout, and
// answers from the fields a test has set. Comparing the log with a list checks order, arguments
// and the absence of further writes at once. The reload is not logged but counted apart.
class ScriptedWriter : public StudyCyclePlanWriter {
 public:
  // Null stands for a cycle that is not loaded. The applier sees this same state throughout, as
  // the writes below are logged and do not change it.
  std::shared_ptr<const StudyCycleState> heldState;
  std::optional<std::string> heldError;
  // Emptied by a test to make group creation fail; heldError then decides whether the writer also
  // offers a reason.
  std::optional<std::string> groupIdToGive = "novo-grupo";
  std::set<std::string> subjectsThatFail;  // by name
  // Makes a subject save raise, which ends the whole apply. A name in subjectsThatFail only
  // returns no id, which the applier records as a failure before it goes on.
  bool throwOnSubject = false;
  std::vector<std::string> calls;
  int invalidations = 0;
  // Set at the very end of the reload, whereas the counter rises at its start. The two disagree if
  // the applier begins the reload without waiting for it.
  bool reloadFinished = false;

  std::shared_ptr<const StudyCycleState> state() const override { return heldState; }
  std::optional<std::string> error() const override { return heldError; }

  Task<std::optional<std::string>> createGroup(std::string label, std::string focusKind,
                                               std::optional<std::string> olympiad,
                                               std::optional<DateTime>, int64_t weight) override {
    // A missing olympiad is logged as "-". The date parameter has no name and is not logged, so
    // these tests do not show what was passed for it.
    calls.push_back("createGroup " + label + " " + focusKind + " " + olympiad.value_or("-") + " " +
                    std::to_string(weight));
    co_return groupIdToGive;
  }
  Task<std::optional<std::string>> saveSubject(std::string groupId, std::optional<std::string> id,
                                               std::string name, int64_t weight, int64_t difficulty,
                                               std::optional<int64_t> sessions,
                                               std::optional<int64_t> block) override {
    // Sessions and block length appear only when given, so a line ending in "w7 d5" also proves
    // that neither was sent. "new" marks a save without an id.
    calls.push_back("saveSubject " + groupId + " " + id.value_or("new") + " " + name + " w" +
                    std::to_string(weight) + " d" + std::to_string(difficulty) +
                    (sessions ? " s" + std::to_string(*sessions) : "") +
                    (block ? " b" + std::to_string(*block) : ""));
    // The log entry comes first, so a save that raises or is refused still shows as attempted.
    if (throwOnSubject) throw std::runtime_error("rede caiu");
    if (subjectsThatFail.count(name)) co_return std::nullopt;
    // A new subject gets an id made from its name, such as "sub-Mecânica", which lets the topic
    // lines show which subject they were written to. An existing id is given back as it came.
    co_return id.value_or("sub-" + name);
  }
  Task<std::optional<std::string>> saveTopic(std::string topicId, std::string name,
                                             std::optional<TopicPriority> priority,
                                             std::optional<TopicSize> size,
                                             std::string subjectId) override {
    // "-" marks a value the applier did not pass, so a line such as "p- s3" shows that only the
    // size was sent and the priority was left alone.
    calls.push_back("saveTopic " + topicId + " " + name + " p" +
                    (priority ? std::to_string(topicPriorityWire(*priority)) : "-") + " s" +
                    (size ? std::to_string(topicSizeWire(*size)) : "-") + " " + subjectId);
    co_return topicId;
  }
  Task<std::optional<Json>> bulkAddTopics(std::string subjectId, std::vector<std::string> names,
                                          TopicSize size, TopicPriority priority) override {
    std::string joined;
    for (const auto& n : names) joined += (joined.empty() ? "" : ",") + n;
    // The pair is size first, then priority, which is the reverse of the argument order in
    // saveTopic: "(3,2)" means size 3, priority 2.
    calls.push_back("bulk " + subjectId + " (" + std::to_string(topicSizeWire(size)) + "," +
                    std::to_string(topicPriorityWire(priority)) + ") " + joined);
    co_return Json{{"added", static_cast<int64_t>(names.size())}, {"truncated", false}};
  }
  Task<bool> setSubjectLock(std::string subjectId, std::optional<int64_t> minutes) override {
    calls.push_back("lock " + subjectId + " " + (minutes ? std::to_string(*minutes) : "none"));
    co_return true;
  }
  Task<bool> updateGroupWeight(std::string groupId, int64_t weight) override {
    calls.push_back("groupWeight " + groupId + " " + std::to_string(weight));
    co_return true;
  }
  Task<bool> updateGroupTargetDate(std::string groupId, DateTime date) override {
    CivilDateTime f = date.fields();
    // Month and day are written without padding, so the expected text for 9 November is
    // "2025-11-9".
    calls.push_back("groupDate " + groupId + " " + std::to_string(f.year) + "-" +
                    std::to_string(f.month) + "-" + std::to_string(f.day));
    co_return true;
  }
  Task<void> invalidate() override {
    ++invalidations;
    // Giving up the loop once makes the reload take more than one step, so an apply that did not
    // await it would return with reloadFinished still false.
    co_await yieldToLoop();
    reloadFinished = true;
  }
};

// Topics are given as pairs of id and name; other topic fields keep the defaults of their type.
StudyCycleSubject cycleSubject(std::string id, std::string name, int64_t weight, int64_t difficulty,
                               std::vector<std::pair<std::string, std::string>> topics = {}) {
  StudyCycleSubject s;
  s.id = std::move(id);
  s.name = std::move(name);
  s.weight = weight;
  s.difficulty = difficulty;
  for (auto& [tid, tname] : topics) {
    StudyCycleTopic t;
    t.id = tid;
    t.name = tname;
    s.topics.push_back(t);
  }
  return s;
}

// Two active groups that both hold a "Física", an archived one, and a mock-exam subject.
std::shared_ptr<const StudyCycleState> scriptedCycle() {
  auto s = std::make_shared<StudyCycleState>();
  StudyCycleGroup enem;
  enem.id = "g-enem";
  enem.label = "ENEM";
  enem.weight = 6;
  // The two "Física" subjects differ in id, weight and difficulty (7 and 6 here, 9 and 8 in the
  // other group), so a logged save shows which of them was found and which of its values were
  // carried over.
  enem.allSubjects = {cycleSubject("s-fis-enem", "Física", 7, 6, {{"t-opt", "Óptica"}}),
                      cycleSubject("s-red", "Redação", 7, 5, {{"t-dis", "Dissertação"}})};
  StudyCycleSubject exam = cycleSubject("s-sim", "Simulado", 5, 5);
  // The exam subject sits in the same list as the others, so a lookup has to leave it out by this
  // flag.
  exam.isExam = true;
  enem.allSubjects.push_back(exam);
  StudyCycleGroup obf;
  obf.id = "g-obf";
  obf.label = "OBF";
  obf.weight = 8;
  obf.allSubjects = {cycleSubject("s-fis-obf", "Física", 9, 8, {{"t-cin", "Cinemática"}}),
                     cycleSubject("s-ter", "Termologia", 5, 6)};
  StudyCycleGroup old;
  old.id = "g-old";
  old.label = "Antigo";
  old.isActive = false;
  old.allSubjects = {cycleSubject("s-qui", "Química", 5, 5)};
  s->groups = {enem, obf, old};
  return s;
}

// A plan that cannot be read fails the test here and continues with an empty plan, so the cause is
// reported instead of a crash on an empty optional.
StudyCyclePlan planOf(const char* json) {
  auto p = StudyCyclePlan::fromJson(Json::parse(json));
  EXPECT_TRUE(p);
  return p.value_or(StudyCyclePlan{});
}

// An adjust_weights plan with one change.
StudyCyclePlan oneChangePlan(const Json& change) {
  Json j{{"rationale", "r"},
         {"kind", "adjust_weights"},
         {"ready", true},
         {"changes", Json::array({change})}};
  auto p = StudyCyclePlan::fromJson(j);
  EXPECT_TRUE(p);
  return p.value_or(StudyCyclePlan{});
}

struct Applied {
  StudyCyclePlanResult result;
  std::vector<std::string> calls;
  int invalidations;
};

// Each run gets its own writer and a fresh cycle, so no log carries over. The setup function runs
// after the cycle is put in place and can therefore replace or remove it.
Applied applyScripted(const StudyCyclePlan& p,
                      std::function<void(ScriptedWriter&)> setup = nullptr) {
  auto w = std::make_shared<ScriptedWriter>();
  w->heldState = scriptedCycle();
  if (setup) setup(*w);
  StudyCyclePlanApplier applier(w);
  StudyCyclePlanResult r = runTask(applier.apply(p));
  // The comparison works both ways: without a reload the flag must be false, and with one it must
  // already be true when apply returns its result.
  EXPECT_EQ(w->reloadFinished, w->invalidations > 0) << "the reload is awaited before the result";
  return {r, w->calls, w->invalidations};
}

TEST(StudyCyclePlanApplier, RefusalsAndTheReload) {
  // The plan can be read but is not ready, and is turned away before anything starts. This is the
  // one refusal here without a reload; the later ones happen inside the part that ends with one.
  Applied notReady = applyScripted(planOf(R"({"rationale":"r","kind":"adjust_weights","ready":false,
    "changes":[{"target":"group","field":"weight","groupLabel":"ENEM","to":7}]})"));
  EXPECT_EQ(notReady.result.errorText, "Proposta incompleta.");
  EXPECT_TRUE(notReady.calls.empty());
  EXPECT_EQ(notReady.invalidations, 0) << "nothing written, nothing reloaded";

  // A create plan whose content is only changes: it has content, but no subjects to create.
  Applied noSubjects = applyScripted(planOf(R"({"rationale":"r","kind":"create_group","ready":true,
    "changes":[{"target":"group","field":"weight","groupLabel":"ENEM","to":7}]})"));
  EXPECT_EQ(noSubjects.result.errorText, "Proposta sem matérias.");
  EXPECT_TRUE(noSubjects.calls.empty());
  // Nothing was written, yet the reload runs: once the plan is accepted as ready, it follows
  // whatever the outcome.
  EXPECT_EQ(noSubjects.invalidations, 1);

  const char* create = R"({"rationale":"r","kind":"create_group","ready":true,
    "group":{"label":"OBF 2025","focusKind":"olympiad","focusOlympiadId":"obf","weight":7,
             "subjects":[{"name":"Mecânica"}]}})";
  // No id and a held error: the writer's own text becomes the result's error. The log has just the
  // createGroup line, so no subject is tried without a group to put it in.
  Applied failed = applyScripted(planOf(create), [](ScriptedWriter& w) {
    w.groupIdToGive.reset();
    w.heldError = "Você já tem grupos demais.";
  });
  EXPECT_EQ(failed.result.errorText, "Você já tem grupos demais.");
  EXPECT_EQ(failed.calls, (std::vector<std::string>{"createGroup OBF 2025 olympiad obf 7"}));
  // The same failure without a held error falls back to the applier's general message.
  Applied silent =
      applyScripted(planOf(create), [](ScriptedWriter& w) { w.groupIdToGive.reset(); });
  EXPECT_EQ(silent.result.errorText, "Não foi possível criar o grupo.");

  Applied unloaded = applyScripted(
      oneChangePlan(
          Json{{"target", "group"}, {"field", "weight"}, {"groupLabel", "ENEM"}, {"to", 7}}),
      [](ScriptedWriter& w) { w.heldState.reset(); });
  EXPECT_EQ(unloaded.result.errorText, "Ciclo ainda não carregado.");
  EXPECT_EQ(unloaded.invalidations, 1);

  // A step that raises stops the apply; the reload still runs and the error reaches the caller.
  auto w = std::make_shared<ScriptedWriter>();
  w->heldState = scriptedCycle();
  w->throwOnSubject = true;
  StudyCyclePlanApplier applier(w);
  EXPECT_THROW(runTask(applier.apply(planOf(create))), std::runtime_error);
  EXPECT_EQ(w->invalidations, 1);
  EXPECT_TRUE(w->reloadFinished);
}

TEST(StudyCyclePlanApplier, CreatesTheGroupSubjectsAndTopicBuckets) {
  // Topics of one subject are grouped by size and priority, each group becoming one bulk call.
  // Groups follow the first topic that opens them, and names keep their order inside: A and C
  // share (2,2), B and E share (3,2), D is alone in (1,3).
  Applied a = applyScripted(planOf(R"({"rationale":"r","kind":"create_group","ready":true,
    "group":{"label":"OBF 2025 — Nível 2","focusKind":"olympiad","weight":7,"subjects":[
      {"name":"Mecânica","weight":9,"difficulty":7,"topics":[
        {"name":"A","size":2,"priority":2},{"name":"B","size":3,"priority":2},
        {"name":"C","size":2,"priority":2},{"name":"D","size":1,"priority":3},
        {"name":"E","size":3,"priority":2}]},
      {"name":"Óptica","topics":[{"name":"Lentes"}]},
      {"name":"Termologia","topics":[{"name":"Calor"}]}]}})"),
                            [](ScriptedWriter& w) { w.subjectsThatFail = {"Óptica"}; });
  // Subjects without values are saved with weight 6 and difficulty 6, and topics without values go
  // into (2,2). "Óptica" is refused, so its topic "Lentes" has no subject to go to and is not
  // written, and "Termologia" still follows.
  EXPECT_EQ(a.calls, (std::vector<std::string>{
                         "createGroup OBF 2025 — Nível 2 olympiad - 7",
                         "saveSubject novo-grupo new Mecânica w9 d7",
                         "bulk sub-Mecânica (2,2) A,C",
                         "bulk sub-Mecânica (3,2) B,E",
                         "bulk sub-Mecânica (1,3) D",
                         "saveSubject novo-grupo new Óptica w6 d6",
                         "saveSubject novo-grupo new Termologia w6 d6",
                         "bulk sub-Termologia (2,2) Calor",
                     }));
  EXPECT_EQ(a.result.createdGroupId, "novo-grupo");
  EXPECT_EQ(a.result.subjectsCreated, 2);
  // 2 + 2 + 1 topics for "Mecânica" and 1 for "Termologia". "Lentes" is neither counted nor listed
  // as a failure of its own; the entry for its subject stands for it.
  EXPECT_EQ(a.result.topicsCreated, 6);
  EXPECT_EQ(a.result.failures, (std::vector<std::string>{"Matéria \"Óptica\""}));
  EXPECT_TRUE(a.result.isPartial());
  // The summary speaks only of what was created. That something failed has to be learned from
  // isPartial() or the failures.
  EXPECT_EQ(a.result.summary(), "2 matérias e 6 conteúdos criados.");
}

TEST(StudyCyclePlanApplier, LookupsNeedExactlyOneMatch) {
  // Each case runs one change against the two active groups and the archived one. An unclear match
  // is reported in the same words as no match, and a topic is not used to tell two subjects apart:
  // "Óptica" exists in only one "Física", but without a group the subject is already ambiguous.
  struct Case {
    const char* what;
    Json change;
    // A subject save sends weight and difficulty together, so the one not being changed is copied
    // from the cycle: "w8 d8" holds the new weight and the old difficulty. The name also comes
    // from the cycle, so "  REDAÇÃO " in a plan does not rename "Redação".
    std::vector<std::string> calls;
    std::vector<std::string> failures;
  } cases[] = {
      {"a name two groups share",
       {{"target", "subject"}, {"field", "weight"}, {"subjectName", "Física"}, {"to", 8}},
       {},
       {"Matéria \"Física\" não encontrada"}},
      {"the same name with its group",
       {{"target", "subject"},
        {"field", "weight"},
        {"groupLabel", "obf"},
        {"subjectName", "Física"},
        {"to", 8}},
       {"saveSubject g-obf s-fis-obf Física w8 d8"},
       {}},
      {"case and surrounding spaces match",
       {{"target", "subject"}, {"field", "difficulty"}, {"subjectName", "  REDAÇÃO "}, {"to", 3}},
       {"saveSubject g-enem s-red Redação w7 d3"},
       {}},
      {"an accent does not",
       {{"target", "subject"}, {"field", "difficulty"}, {"subjectName", "Redacao"}, {"to", 3}},
       {},
       {"Matéria \"Redacao\" não encontrada"}},
      {"archived groups are not searched",
       {{"target", "subject"}, {"field", "weight"}, {"subjectName", "Química"}, {"to", 3}},
       {},
       {"Matéria \"Química\" não encontrada"}},
      {"the mock-exam subject is not a subject",
       {{"target", "subject"}, {"field", "weight"}, {"subjectName", "Simulado"}, {"to", 3}},
       {},
       {"Matéria \"Simulado\" não encontrada"}},
      {"a group label that names no group leaves nothing to search",
       {{"target", "subject"},
        {"field", "weight"},
        {"groupLabel", "ENEN"},
        {"subjectName", "Redação"},
        {"to", 3}},
       {},
       {"Matéria \"Redação\" não encontrada"}},
      {"topic in an ambiguous subject",
       {{"target", "topic"},
        {"field", "size"},
        {"subjectName", "Física"},
        {"topicName", "Óptica"},
        {"to", 3}},
       {},
       {"\"Física › Óptica\" não encontrado"}},
      {"topic with its group",
       {{"target", "topic"},
        {"field", "size"},
        {"groupLabel", "ENEM"},
        {"subjectName", "Física"},
        {"topicName", "óptica"},
        {"to", 3}},
       {"saveTopic t-opt Óptica p- s3 s-fis-enem"},
       {}},
      {"group not found",
       {{"target", "group"}, {"field", "weight"}, {"groupLabel", "OBMEP"}, {"to", 3}},
       {},
       {"Grupo \"OBMEP\" não encontrado"}},
  };
  for (const auto& c : cases) {
    Applied a = applyScripted(oneChangePlan(c.change));
    EXPECT_EQ(a.calls, c.calls) << c.what;
    EXPECT_EQ(a.result.failures, c.failures) << c.what;
    EXPECT_EQ(a.result.changesApplied, c.calls.empty() ? 0 : 1) << c.what;
    // A failed lookup does not end the apply early, so the reload still happens once.
    EXPECT_EQ(a.invalidations, 1) << c.what;
  }
}

// What happens to a value depends on target and field together. A number out of range is usually
// pulled to the nearest limit, while a field that means nothing for the target is refused and
// writes nothing.
TEST(StudyCyclePlanApplier, ValuesAreClampedOrRefusedByTheirTarget) {
  // "Redação" starts at weight 7 and difficulty 5, so those two numbers appear in the expected
  // saves wherever the change did not set them.
  auto subjectChange = [](const char* field, Json to) {
    return Json{{"target", "subject"},
                {"field", field},
                {"groupLabel", "ENEM"},
                {"subjectName", "Redação"},
                {"to", to}};
  };
  // The group is named here because "Física" alone would match two subjects and no value would be
  // reached.
  auto topicChange = [](const char* field, Json to) {
    return Json{{"target", "topic"},         {"field", field},
                {"groupLabel", "OBF"},       {"subjectName", "Física"},
                {"topicName", "Cinemática"}, {"to", to}};
  };
  auto groupChange = [](const char* field, Json to) {
    return Json{{"target", "group"}, {"field", field}, {"groupLabel", "ENEM"}, {"to", to}};
  };
  const std::string invalidRedacao = "Valor inválido para \"Redação\"";
  const std::string invalidEnem = "Valor inválido para \"ENEM\"";
  // For a subject, a weight of 12 becomes 10, 0 becomes 1 and 6.5 rounds to 7. A lock is held to
  // 15..3000, with 0 or unreadable text removing it. Sessions stay within 1..20. A block of 40
  // becomes 50, while 45 is kept. Text counts as a number only as a whole: " 299.5 " is read and
  // gives 300, "45 min" is refused.
  struct Case {
    // For a topic, weight is written as priority and difficulty as size: difficulty 9 gives size
    // 4, weight 3 gives priority 1. Unreadable text differs by field: a topic's size falls back to
    // 2, but a subject's or group's weight is refused. A group takes a weight or a date, and a
    // date with a time and offset is reduced to its day.
    Json change;
    std::string call;  // empty: nothing written
    std::string failure;
  } cases[] = {
      {subjectChange("lockedMinutesWeek", 10), "lock s-red 15", ""},
      {subjectChange("lockedMinutesWeek", 5000), "lock s-red 3000", ""},
      {subjectChange("lockedMinutesWeek", 0), "lock s-red none", ""},
      {subjectChange("lockedMinutesWeek", "muito"), "lock s-red none", ""},
      {subjectChange("lockedMinutesWeek", " 299.5 "), "lock s-red 300", ""},
      {subjectChange("sessionsPerRound", 25), "saveSubject g-enem s-red Redação w7 d5 s20", ""},
      {subjectChange("sessionsPerRound", -2), "saveSubject g-enem s-red Redação w7 d5 s1", ""},
      {subjectChange("blockMinutes", 40), "saveSubject g-enem s-red Redação w7 d5 b50", ""},
      {subjectChange("blockMinutes", 45), "saveSubject g-enem s-red Redação w7 d5 b45", ""},
      {subjectChange("blockMinutes", "45 min"), "", invalidRedacao},
      {subjectChange("sessionsPerRound", "três"), "", invalidRedacao},
      {subjectChange("weight", 12), "saveSubject g-enem s-red Redação w10 d5", ""},
      {subjectChange("weight", 0), "saveSubject g-enem s-red Redação w1 d5", ""},
      {subjectChange("weight", 6.5), "saveSubject g-enem s-red Redação w7 d5", ""},
      {subjectChange("weight", "alto"), "", invalidRedacao},
      {subjectChange("size", 3), "", invalidRedacao},
      {subjectChange("priority", 3), "", invalidRedacao},
      {subjectChange("targetDate", "2025-11-09"), "", invalidRedacao},
      {topicChange("difficulty", 9), "saveTopic t-cin Cinemática p- s4 s-fis-obf", ""},
      {topicChange("weight", 3), "saveTopic t-cin Cinemática p1 s- s-fis-obf", ""},
      {topicChange("priority", 8), "saveTopic t-cin Cinemática p3 s- s-fis-obf", ""},
      {topicChange("size", "enorme"), "saveTopic t-cin Cinemática p- s2 s-fis-obf", ""},
      {topicChange("blockMinutes", 45), "", "Valor inválido para \"Cinemática\""},
      {topicChange("lockedMinutesWeek", 60), "", "Valor inválido para \"Cinemática\""},
      {groupChange("weight", 7), "groupWeight g-enem 7", ""},
      {groupChange("weight", "sete"), "", invalidEnem},
      {groupChange("targetDate", "2025-11-09"), "groupDate g-enem 2025-11-9", ""},
      {groupChange("targetDate", "2025-11-09T12:00:00-03:00"), "groupDate g-enem 2025-11-9", ""},
      {groupChange("targetDate", "9 de novembro"), "", "Data inválida para \"ENEM\""},
      {groupChange("blockMinutes", 45), "", invalidEnem},
      {groupChange("difficulty", 9), "", invalidEnem},
  };
  for (const auto& c : cases) {
    Applied a = applyScripted(oneChangePlan(c.change));
    // An empty text in the table becomes an empty list, so the comparison also fails when
    // something was written that should not have been.
    std::vector<std::string> calls;
    if (!c.call.empty()) calls.push_back(c.call);
    EXPECT_EQ(a.calls, calls) << c.change.dump();
    std::vector<std::string> failures;
    if (!c.failure.empty()) failures.push_back(c.failure);
    EXPECT_EQ(a.result.failures, failures) << c.change.dump();
    EXPECT_EQ(a.result.changesApplied, c.call.empty() ? 0 : 1) << c.change.dump();
  }
}

// The existing changes run first, then the topics are added to subjects found by name, again
// ignoring case: "termologia" finds "Termologia". The plan's own group label is not used to create
// a group or to narrow the search, so "Física" stays ambiguous.
TEST(StudyCyclePlanApplier, AddTopicsPlansCountTopicsAsChanges) {
  Applied a = applyScripted(planOf(R"({"rationale":"r","kind":"add_topics","ready":true,
    "group":{"label":"Não importa","subjects":[
      {"name":"termologia","topics":[{"name":"Calorimetria"},{"name":"Dilatação","size":1}]},
      {"name":"Biologia","topics":[{"name":"Genética"}]},
      {"name":"Física","topics":[{"name":"Ondas"}]}]},
    "changes":[{"target":"group","field":"weight","groupLabel":"OBF","to":9},
               {"target":"group","field":"active","groupLabel":"OBF","to":false}]})"));
  EXPECT_EQ(a.calls,
            (std::vector<std::string>{"groupWeight g-obf 9", "bulk s-ter (2,2) Calorimetria",
                                      "bulk s-ter (1,2) Dilatação"}));
  // One weight change and two added topics make 3. The change of the group's "active" field is
  // neither applied nor listed as a failure; it leaves no trace in the result.
  EXPECT_EQ(a.result.changesApplied, 3);
  EXPECT_EQ(a.result.failures, (std::vector<std::string>{"Matéria \"Biologia\" não encontrada",
                                                         "Matéria \"Física\" não encontrada"}));
  EXPECT_EQ(a.result.summary(), "3 ajustes aplicados.");
  EXPECT_FALSE(a.result.createdGroupId);
}

TEST(StudyCyclePlanApplier, HostileTextsAreCutAndAmbiguityWritesNothing) {
  // A huge subject name is cut to 60 units on reading: it then names no subject.
  std::string huge(5000, 'F');
  Json change{{"target", "subject"}, {"field", "weight"}, {"subjectName", huge}, {"to", 5}};
  Applied a = applyScripted(oneChangePlan(change));
  EXPECT_TRUE(a.calls.empty());
  ASSERT_EQ(a.result.failures.size(), 1u);
  // The message repeats the name as it was cut, 60 letters, so a long text in a plan cannot swell
  // the failure list.
  EXPECT_EQ(a.result.failures[0], "Matéria \"" + std::string(60, 'F') + "\" não encontrada");

  // Emoji, right-to-left text and control characters are names like any other.
  for (const char* name : {"😀 Física", "\u05E4\u05D9\u05D6\u05D9\u05E7\u05D4", "Fí\u0007sica"}) {
    // Unusual characters take the ordinary lookup path: no name in the cycle equals one of these,
    // so there is no write and no applied change.
    Json c{{"target", "subject"}, {"field", "weight"}, {"subjectName", name}, {"to", 5}};
    Applied b = applyScripted(oneChangePlan(c));
    EXPECT_TRUE(b.calls.empty()) << name;
    EXPECT_EQ(b.result.changesApplied, 0) << name;
  }

  // A create plan with hostile topic names still buckets and writes what it read.
  Applied created = applyScripted(planOf(R"({"rationale":"r","kind":"create_group","ready":true,
    "group":{"label":"G","subjects":[{"name":"S","size":99,"topics":[
      {"name":"  \u202Eabc  ","size":-4,"priority":99}]}]}})"));
  // Size -4 is raised to 1 and priority 99 lowered to 3, which gives the bucket (1,3). The
  // surrounding spaces are trimmed, but the direction mark U+202E stays part of the name. The last
  // call is the one to look at because topics are written after their subject.
  EXPECT_EQ(created.calls.back(), "bulk sub-S (1,3) \u202Eabc");
}

}  // namespace
}  // namespace pexaro
