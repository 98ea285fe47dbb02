// The AI study-cycle plan: tolerant reading (trims, UTF-16 cuts, scale values, sizes and
// priorities, dropped entries against type errors), the written form's key order and its round
// trip through the chat's stored message, the apply rules and the result's summary.

#include <gtest/gtest.h>

#include <string>

#include "features/screens/ai/models/ai_chat_response.h"
#include "features/screens/ai/models/chat_message.h"
#include "features/screens/study_cycle/models/study_cycle_plan.h"

namespace pexaro {
namespace {

// Feeds literal JSON to the plan readers and checks the records, written JSON and texts that come
// back. Most cases start in J, which parses a raw string, and go through read, which unwraps the
// optional plan and reports a missing one. Three outcomes are kept apart: a default value, an
// entry or plan that is left out, and a RecordFormatError. The write tests chain the steps, so a
// plan is read, written, stored with a chat message and read again before the results are
// compared.
Json J(const char* text) {
  return Json::parse(text);
}

// Lists the keys in iteration order as an array, and arrays compare position by position. The
// expected lists are not alphabetical, so these checks also rely on Json keeping keys in the order
// they were written.
Json keysOf(const Json& object) {
  Json keys = Json::array();
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Uses EXPECT and not ASSERT, because a fatal gtest assertion needs a function that returns void.
// After a failure the caller goes on with a default plan instead of dereferencing an empty
// optional.
StudyCyclePlan read(const Json& j) {
  auto p = StudyCyclePlan::fromJson(j);
  EXPECT_TRUE(p) << j.dump();
  return p.value_or(StudyCyclePlan{});
}

TEST(StudyCyclePlanRead, TextsAreTrimmedAndCutByUtf16Length) {
  // 700 units of rationale, an emoji (two units) straddling the 40-unit label limit.
  std::string rationale(700, 'a');
  // The literal is broken before "cc" on purpose: c is a hex digit, so "\x80cc" would be taken as
  // one long escape. The emoji fills units 40 and 41, which makes the whole label 43 units long.
  std::string label = std::string(39, 'b') + "\xF0\x9F\x98\x80" + "cc";
  Json j{{"rationale", "\u00A0\t " + rationale + " \u00A0"}, {"buttonLabel", label}};
  StudyCyclePlan p = read(j);
  // Trimming has to come before the cut. Cutting first would spend three of the 600 units on the
  // leading blanks and leave 597 letters.
  EXPECT_EQ(p.rationale, std::string(600, 'a'));
  EXPECT_EQ(p.buttonLabel, std::string(39, 'b')) << "a cut never splits a surrogate pair";
  // Neither key was sent, so these are the defaults of a plan that has just a rationale and a
  // label.
  EXPECT_EQ(p.confidence, "medium");
  EXPECT_EQ(p.kind, StudyCyclePlanKind::unknown);

  p = read(Json{{"rationale", "ok"}, {"buttonLabel", std::string(50, 'x')}});
  EXPECT_EQ(p.buttonLabel, std::string(40, 'x'));
  p = read(Json{{"rationale", "ok"}, {"buttonLabel", "   "}});
  EXPECT_EQ(p.buttonLabel, "Aplicar") << "nothing left after trimming counts as absent";
  p = read(Json{{"rationale", "ok"}, {"buttonLabel", 12}});
  EXPECT_EQ(p.buttonLabel, "Aplicar") << "a trimmed text of another type is absent, no error";

  // Right-to-left text and control characters stay as text; only the ends are trimmed.
  p = read(Json{{"rationale", " \u05E9\u05DC\u05D5\u05DD\u0007 "}});
  // U+0007 is not white space, so it stays and also ends the trim: the space after it goes, the
  // control character does not.
  EXPECT_EQ(p.rationale, "\u05E9\u05DC\u05D5\u05DD\u0007");

  // The no-break space counts as blank here too. The result is an empty optional and not an
  // exception, and a true ready flag does not save the plan.
  EXPECT_FALSE(StudyCyclePlan::fromJson(Json{{"rationale", " \u00A0 "}, {"ready", true}}))
      << "a rationale of only spaces yields no plan";
  EXPECT_FALSE(StudyCyclePlan::fromJson(Json{{"kind", "create_group"}}));
}

TEST(StudyCyclePlanRead, KindsCompareExactly) {
  struct Case {
    // Held as Json and not as text so that the null row fits in the same table.
    Json kind;
    StudyCyclePlanKind want;
  } cases[] = {{"create_group", StudyCyclePlanKind::createGroup},
               {"add_topics", StudyCyclePlanKind::addTopics},
               {"adjust_weights", StudyCyclePlanKind::adjustWeights},
               {"reorder_trail", StudyCyclePlanKind::reorderTrail},
               {"adjust_availability", StudyCyclePlanKind::adjustAvailability},
               {"adjust_preferences", StudyCyclePlanKind::adjustPreferences},
               {"set_target_date", StudyCyclePlanKind::setTargetDate},
               {"archive_group", StudyCyclePlanKind::archiveGroup},
               {"Create_Group", StudyCyclePlanKind::unknown},
               {"unknown", StudyCyclePlanKind::unknown},
               {nullptr, StudyCyclePlanKind::unknown}};
  for (const auto& c : cases) {
    StudyCyclePlan p = read(Json{{"rationale", "r"}, {"kind", c.kind}});
    EXPECT_EQ(p.kind, c.want) << c.kind.dump();
  }
  // This text is built from the enumerator's name and differs from the wire value: the wire says
  // set_target_date, and toJson below writes plain "unknown".
  EXPECT_EQ(studyCyclePlanKindText(StudyCyclePlanKind::setTargetDate),
            "StudyCyclePlanKind.setTargetDate");
  EXPECT_EQ(read(Json{{"rationale", "r"}}).toJson()["kind"], "unknown");
}

// Scale numbers are rounded first and then clamped to 1..10, with 6 for a missing or null value.
// So 2.5 gives 3, 7.49 gives 7, 11 gives 10 and -3 gives 1.
TEST(StudyCyclePlanRead, ScaleValuesSizesAndPriorities) {
  struct Case {
    const char* json;
    int64_t weight;
  } weights[] = {{"0", 1}, {"11", 10}, {"2.5", 3}, {"7.49", 7}, {"null", 6}, {"-3", 1}};
  for (const auto& c : weights) {
    Json subject{{"name", "Física"}, {"weight", J(c.json)}};
    auto s = StudyCyclePlanSubject::fromJson(subject);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->weight, c.weight) << c.json;
    EXPECT_EQ(s->difficulty, 6);
  }
  // A number sent as text is an error here, even "5"; falling back to 6 would hide a malformed
  // plan.
  EXPECT_THROW(StudyCyclePlanSubject::fromJson(Json{{"name", "Física"}, {"weight", "5"}}),
               RecordFormatError);

  // Size runs from 1 to 4 and priority from 1 to 3, both 2 by default. Without a numeric size the
  // difficulty decides: 3 gives 1, 4 gives 2, 8 gives 3 and 9 gives 4. Without a priority the
  // weight decides: 4 gives 1, 5 gives 2 and 8 gives 3. Direct values are rounded and clamped, so
  // a size of 0.4 becomes 0 and then 1.
  struct Topic {
    const char* json;
    int64_t size, priority;
  } topics[] = {
      {R"({"size":9})", 4, 2},
      {R"({"size":"g"})", 2, 2},
      {R"({"difficulty":9})", 4, 2},
      {R"({"difficulty":3})", 1, 2},
      {R"({"difficulty":4,"weight":4})", 2, 1},
      {R"({"difficulty":8,"weight":5})", 3, 2},
      {R"({"weight":8})", 2, 3},
      {R"({"priority":0})", 2, 1},
      {R"({"priority":2.5,"size":0.4})", 1, 3},
      {R"({"size":3,"difficulty":1})", 3, 2},
  };
  for (const auto& c : topics) {
    Json t = J(c.json);
    EXPECT_EQ(topicSizeFrom(t), c.size) << c.json;
    EXPECT_EQ(topicPriorityFrom(t), c.priority) << c.json;
  }
  EXPECT_THROW(topicSizeFrom(J(R"({"difficulty":"alta"})")), RecordFormatError);
  EXPECT_NO_THROW(topicSizeFrom(J(R"({"size":2,"difficulty":"alta"})")))
      << "the difficulty is read only when the size is not a number";
  // With no priority present the weight is consulted, and a boolean there is a type error, not a
  // default.
  EXPECT_THROW(topicPriorityFrom(J(R"({"weight":true})")), RecordFormatError);
}

// One plan mixes good and bad list entries to show that a bad entry goes alone, while its
// neighbours and the plan survive. Topics without a usable name, a bare 7 and the text "x" are all
// skipped without an exception.
TEST(StudyCyclePlanRead, GroupFocusDateAndDroppedEntries) {
  StudyCyclePlan p = read(J(R"({"rationale":"r","kind":"create_group","ready":true,
    "missingContext":["a", 3, "", null, " b "],
    "group":{"label":"  OBF 2025 — Nível 2 ","focusKind":"ENEM","targetDate":"2025-03-10T23:30:00Z",
      "subjects":[{"name":"Mecânica","topics":[{"name":"Cinemática"},{"name":"  "},7,{"size":2}]},
                  {"name":""}, "x", {"name":"Óptica"}]},
    "changes":[{"target":"Topic","field":"size","to":3},
               {"target":"subject","field":"weight","subjectName":"Física"},
               {"target":"group","field":"weight","groupLabel":"ENEM","to":7},
               {"target":"subject","field":"weight","subjectName":"Física","to":7.0},
               {"target":"subject","field":"weight","subjectName":"Física","to":"  8 ","from":5},
               "junk"],
    "preview":[{"path":"A > B","fromMinutes":12.5},{"path":" "},{"path":"C","toMinutes":60}]})"));
  // Here just the type is filtered: 3 and null go, while the empty string and the padded " b "
  // stay exactly as sent, unlike the trimmed label.
  EXPECT_EQ(p.missingContext, (std::vector<std::string>{"a", "", " b "}));
  ASSERT_TRUE(p.group);
  EXPECT_EQ(p.group->label, "OBF 2025 — Nível 2");
  EXPECT_EQ(p.group->focusKind, "custom") << "focus kinds compare exactly";
  ASSERT_TRUE(p.group->targetDate);
  ASSERT_EQ(p.group->subjects.size(), 2u);
  EXPECT_EQ(p.group->subjects[0].topics.size(), 1u);
  // The count runs over the kept subjects: one topic under Mecânica plus none under Óptica.
  EXPECT_EQ(p.group->topicCount(), 1);
  ASSERT_EQ(p.changes.size(), 3u) << "no new value, or a target in capitals, drops the entry";
  // New values are stored as text whatever their JSON type. An integer 7 and a real 7.0 therefore
  // stay distinguishable as "7" and "7.0".
  EXPECT_EQ(p.changes[0].to, "7");
  EXPECT_EQ(p.changes[1].to, "7.0");
  EXPECT_EQ(p.changes[2].to, "  8 ") << "a string new value is kept as sent";
  EXPECT_EQ(p.changes[2].from, "5");
  ASSERT_EQ(p.preview.size(), 2u);
  // Minutes are rounded, 12.5 to 13, and a missing side of the preview reads as 0.
  EXPECT_EQ(p.preview[0].fromMinutes, 13);
  EXPECT_EQ(p.preview[0].toMinutes, 0);

  // A blank label removes the group but not the plan, and a date text that cannot be parsed
  // removes just the date.
  EXPECT_FALSE(read(J(R"({"rationale":"r","group":{"label":" ","subjects":[]}})")).group);
  EXPECT_FALSE(read(J(R"({"rationale":"r","group":{"label":"G","targetDate":"amanhã"}})"))
                   .group->targetDate);
}

// The counterpart of the tolerant cases: once a key is present with a value of the wrong type, the
// whole read fails, however deep the key sits. Subjects, topics and changes are skipped when they
// lack a usable name or value, but a wrong type inside them still throws.
TEST(StudyCyclePlanRead, PresentKeysOfTheWrongTypeFailTheRead) {
  const char* bad[] = {
      R"({"rationale":"r","group":[]})",
      R"({"rationale":"r","kind":3})",
      R"({"rationale":"r","confidence":false})",
      R"({"rationale":"r","heuristic":"sim"})",
      R"({"rationale":"r","ready":1})",
      R"({"rationale":"r","missingContext":"a"})",
      R"({"rationale":"r","changes":{}})",
      R"({"rationale":"r","preview":"x"})",
      R"({"rationale":"r","group":{"label":"G","focusKind":1}})",
      R"({"rationale":"r","group":{"label":"G","targetDate":20250310}})",
      R"({"rationale":"r","group":{"label":"G","weight":"7"}})",
      R"({"rationale":"r","group":{"label":"G","subjects":{}}})",
      R"({"rationale":"r","group":{"label":"G","subjects":[{"name":"S","topics":"t"}]}})",
      R"({"rationale":"r","group":{"label":"G","subjects":[{"name":"S","difficulty":"x"}]}})",
      R"({"rationale":"r","changes":[{"target":"group","field":7,"to":1}]})",
      R"({"rationale":"r","changes":[{"target":true,"field":"weight","to":1}]})",
      R"({"rationale":"r","preview":[{"path":"p","toMinutes":"60"}]})",
  };
  // Naming RecordFormatError matters, because a typing mistake in one of these literals would
  // throw the JSON library's own parse error and fail the test instead of passing by accident.
  for (const char* j : bad) EXPECT_THROW(StudyCyclePlan::fromJson(J(j)), RecordFormatError) << j;
  EXPECT_NO_THROW(StudyCyclePlan::fromJson(
      J(R"({"rationale":"r","kind":null,"group":null,"changes":null,"ready":null})")))
      << "null counts as missing";
}

// Reading and applying are separate steps: every row must parse, and isApplicable then decides. A
// change needs the name of its own target, so a topic change without topicName is refused, and the
// field must suit it as well: active on a subject and trailOrder on a group are refused even with
// the name given.
TEST(StudyCyclePlanChanges, ApplicabilityLabelsAndPaths) {
  struct Case {
    const char* json;
    bool applicable;
  } cases[] = {
      {R"({"target":"topic","field":"size","subjectName":"S","to":3})", false},
      {R"({"target":"topic","field":"size","subjectName":"S","topicName":"T","to":3})", true},
      {R"({"target":"subject","field":"active","subjectName":"S","to":false})", false},
      {R"({"target":"subject","field":"blockMinutes","subjectName":"S","to":45})", true},
      {R"({"target":"group","field":"weight","to":7})", false},
      {R"({"target":"group","field":"targetDate","groupLabel":"G","to":"2025-11-09"})", true},
      {R"({"target":"group","field":"trailOrder","groupLabel":"G","to":2})", false},
  };
  for (const auto& c : cases) {
    auto ch = StudyCyclePlanChange::fromJson(J(c.json));
    ASSERT_TRUE(ch) << c.json;
    EXPECT_EQ(ch->isApplicable(), c.applicable) << c.json;
  }
  auto ch = StudyCyclePlanChange::fromJson(
      J(R"({"target":"topic","field":"lockedMinutesWeek","groupLabel":"ENEM",
            "subjectName":"Física","topicName":"Óptica","to":true})"));
  EXPECT_EQ(ch->fieldLabel(), "Horas travadas");
  EXPECT_EQ(ch->path(), "ENEM › Física › Óptica");
  EXPECT_EQ(ch->to, "true");
  // Labels and paths are worked out from the current members on each call, so editing the record
  // is enough to test the next case. An unknown field is shown under its raw name, and unset names
  // drop out of the path together with their separator.
  ch->field = "trailOrder";
  EXPECT_EQ(ch->fieldLabel(), "Posição na trilha");
  ch->field = "cor";
  EXPECT_EQ(ch->fieldLabel(), "cor");
  ch->groupLabel.reset();
  ch->topicName.reset();
  EXPECT_EQ(ch->path(), "Física");
}

// The kind decides which content counts. add_topics is satisfied by a group with a subject, but
// reorder_trail with the same group is not, as it has no changes. A list holding nothing but
// inapplicable changes counts as empty, and create_group needs at least one subject.
TEST(StudyCyclePlanRules, CanApplyNeedsReadyAKindAndContent) {
  struct Case {
    const char* json;
    bool canApply;
  } cases[] = {
      {R"({"rationale":"r","kind":"add_topics","ready":true,
           "group":{"label":"G","subjects":[{"name":"S"}]}})",
       true},
      {R"({"rationale":"r","kind":"add_topics","ready":false,
           "group":{"label":"G","subjects":[{"name":"S"}]}})",
       false},
      {R"({"rationale":"r","kind":"adjust_weights","ready":true,
           "changes":[{"target":"subject","field":"active","subjectName":"S","to":1}]})",
       false},
      {R"({"rationale":"r","kind":"set_target_date","ready":true,
           "changes":[{"target":"group","field":"targetDate","groupLabel":"G","to":"2025-11-09"}]})",
       true},
      {R"({"rationale":"r","kind":"reorder_trail","ready":true,
           "group":{"label":"G","subjects":[{"name":"S"}]}})",
       false},
      {R"({"rationale":"r","kind":"create_group","ready":true,"group":{"label":"G"}})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(read(J(c.json)).canApply(), c.canApply) << c.json;
}

TEST(StudyCyclePlanWrite, KeyOrderAndRoundTripThroughTheStoredMessage) {
  // The keys are sent in scrambled order, so the order checked below can come just from toJson and
  // not from the input.
  Json sent = J(R"({"preview":[{"toMinutes":60,"path":"G > S","fromMinutes":30}],
    "changes":[{"why":"porque","to":9,"field":"weight","target":"subject","subjectName":"S",
                "from":7}],
    "group":{"subjects":[{"topics":[{"why":"cai muito","priority":3,"size":2,"name":"T"}],
             "difficulty":7,"weight":8,"name":"S"}],"targetDate":"2025-03-10T23:30:00Z",
             "weight":7,"focusOlympiadId":"obf","focusKind":"olympiad","label":"G"},
    "missingContext":[],"buttonLabel":"Criar","ready":true,"heuristic":true,
    "confidence":"high","rationale":"r","kind":"create_group"})");
  StudyCyclePlan p = read(sent);
  Json out = p.toJson();
  EXPECT_EQ(keysOf(out), J(R"(["kind","rationale","confidence","heuristic","ready",
    "buttonLabel","missingContext","group","changes","preview"])"));
  EXPECT_EQ(keysOf(out["group"]),
            J(R"(["label","focusKind","focusOlympiadId","weight","targetDate","subjects"])"));
  EXPECT_EQ(keysOf(out["group"]["subjects"][0]), J(R"(["name","weight","difficulty","topics"])"));
  EXPECT_EQ(keysOf(out["group"]["subjects"][0]["topics"][0]),
            J(R"(["name","size","priority","why"])"));
  // groupLabel and topicName were not sent and are left out of the written change; they are not
  // written as null.
  EXPECT_EQ(keysOf(out["changes"][0]), J(R"(["target","field","subjectName","from","to","why"])"));
  EXPECT_EQ(keysOf(out["preview"][0]), J(R"(["path","fromMinutes","toMinutes"])"));
  EXPECT_EQ(out["group"]["targetDate"], "2025-03-10") << "the date part, no zone conversion";
  // The number 9 is written as text. Since text values are kept as sent, a second read yields the
  // same "9", which the round trip below depends on.
  EXPECT_EQ(out["changes"][0]["to"], "9");

  // The chat keeps the written form with the assistant message and reads it back.
  ChatMessage m;
  m.role = ChatRole::assistant;
  m.content = "Proposta";
  m.studyCyclePlan =
      AiChatResponse::fromJson(Json{{"reply", "x"}, {"studyCyclePlan", sent}}).studyCyclePlan;
  ASSERT_TRUE(m.studyCyclePlan);
  ChatMessage back = ChatMessage::fromHistoryJson(m.toStorageJson());
  ASSERT_TRUE(back.studyCyclePlan);
  StudyCyclePlan again = read(*back.studyCyclePlan);
  // The written forms are compared, not the plans: p still holds 23:30 UTC as its date, while
  // again was read from the bare day.
  EXPECT_EQ(again.toJson(), out);
  EXPECT_EQ(read(again.toJson()), again) << "stable once the date has lost its time of day";
}

// The plan reader throws on such input, so the chat reply has to contain that failure itself.
// Otherwise a bad plan would cost the user the answer text.
TEST(StudyCyclePlanWrite, AMalformedPlanIsDroppedAndTheAnswerKept) {
  for (const char* plan : {R"({"rationale":"r","ready":"sim"})", R"(42)", R"("plano")"}) {
    Json reply{{"reply", "Veja meu plano."}, {"studyCyclePlan", J(plan)}};
    // Declared outside the macro, because ASSERT_NO_THROW runs its statement in an inner block and
    // the checks after it need the value.
    AiChatResponse r;
    ASSERT_NO_THROW(r = AiChatResponse::fromJson(reply)) << plan;
    EXPECT_EQ(r.reply, "Veja meu plano.");
    EXPECT_FALSE(r.studyCyclePlan) << plan;
  }
}

TEST(StudyCyclePlanResult, SummaryAndPartial) {
  StudyCyclePlanResult r;
  EXPECT_EQ(r.summary(), "0 ajustes aplicados.");
  r.changesApplied = 1;
  EXPECT_EQ(r.summary(), "1 ajuste aplicado.");
  r.changesApplied = 3;
  EXPECT_EQ(r.summary(), "3 ajustes aplicados.");
  r.failures = {"Grupo \"X\" não encontrado"};
  // Partial means that something was applied and something failed. The failure list stays filled
  // when the count drops to 0 below, so the count alone flips the answer.
  EXPECT_TRUE(r.isPartial());
  r.changesApplied = 0;
  EXPECT_FALSE(r.isPartial()) << "failures and nothing done is not partial";

  // A created group id switches the summary from counting changes to counting subjects and topics.
  // The error text does not show up in it.
  StudyCyclePlanResult created;
  created.createdGroupId = "g1";
  created.subjectsCreated = 1;
  created.topicsCreated = 1;
  created.errorText = "ignorado";
  EXPECT_EQ(created.summary(), "1 matérias e 1 conteúdos criados.");
  EXPECT_EQ(StudyCyclePlanResult::error("Proposta incompleta.").summary(), "0 ajustes aplicados.");
}

}  // namespace
}  // namespace pexaro
