// The cycle and block controllers against a real pexaro-devbackend: the one-write guard, its
// error texts, silence after dispose, the forced load behind a running one, undo's five
// minutes on a fake clock, the check-in slot and the recovery of a block completed elsewhere.
// Then the AI plan applier end to end: plans from the chat stand-in written through a
// controller leave the backend's cycle as they say.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/net/soup_http_client.h"
#include "core/supabase/supabase_client.h"
#include "cycle_test_support.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/group/group_topic_ops.h"
#include "features/screens/study_cycle/services/study_cycle_ai_context.h"
#include "features/screens/study_cycle/services/study_cycle_plan_applier.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::launch;
using test::runTask;
using test::runUntil;

// Adds lookups over the recorded requests and the published state to the shared client fixture.
// Both lookups hand out raw pointers into the state they are given, so the tests copy ids out, or
// look a record up again, once a write has published a new state.
class CycleControllersTest : public test::CycleClientTest {
 protected:
  StudyCycleService& service() { return StudyCycleService::instance(); }
  // Counts every recorded call of that name since recording began, so a test that cares about its
  // own requests takes the count first and compares the difference.
  size_t count(const std::string& name) const {
    return std::count_if(http_->calls.begin(), http_->calls.end(),
                         [&](const test::RecordedCall& c) { return c.name == name; });
  }
  // Exact match on the name, first hit in group order: a name used in two groups gives the subject
  // of the earlier one. It walks allSubjects, and a miss is nullptr, which callers have to check
  // before they rely on a field.
  static const StudyCycleSubject* subjectNamed(const StudyCycleState& s, const std::string& name) {
    for (const auto& g : s.groups)
      for (const auto& sub : g.allSubjects)
        if (sub.name == name) return &sub;
    return nullptr;
  }
  static const StudyCycleGroup* groupLabelled(const StudyCycleState& s, const std::string& label) {
    for (const auto& g : s.groups)
      if (g.label == label) return &g;
    return nullptr;
  }
  // Counts notifications until the subscription is dropped.
  struct Counter {
    int n = 0;
    Subscription sub;
  };
  // The counter lives on the heap because the listener keeps its raw address; returning the
  // unique_ptr moves the owner and leaves that address as it was. In Counter, sub is declared
  // after n and so destroyed before it, which ends the subscription while the count it writes to
  // still exists.
  static std::unique_ptr<Counter> watch(ChangeNotifier& n) {
    auto c = std::make_unique<Counter>();
    c->sub = n.addListener([p = c.get()] { ++p->n; });
    return c;
  }
};

TEST_F(CycleControllersTest, CycleControllerGuardsOneWriteAtATime) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  {
    // These three checks run before the main loop has turned, so the load begun by the constructor
    // cannot have answered yet: the getters must cope with no state at all. The scope then
    // destroys the controller, and the next one has to find the cycle without it.
    StudyCycleController early;
    EXPECT_TRUE(early.groups().empty()) << "nothing before the first state";
    EXPECT_FALSE(early.hasAvailability());
    runUntil([&] { return early.state() && !early.loading(); });
  }
  // A controller opened after another one loaded shows the cycle at once.
  StudyCycleController c;
  ASSERT_TRUE(c.state());
  EXPECT_EQ(c.groups().size(), 2u);
  EXPECT_TRUE(c.hasAvailability());
  // The second controller has a load of its own under way. Waiting for it here keeps its request
  // and its notification out of the counts taken below.
  runUntil([&] { return !c.loading(); });

  const StudyCycleSubject* redacao = subjectNamed(*c.state(), "Redação");
  ASSERT_TRUE(redacao);
  // Copied into strings because the write below publishes a refreshed cycle, after which the
  // pointer into the earlier state must not be used.
  const std::string groupId = c.groups().at(1).id, redacaoId = redacao->id;
  auto notified = watch(c);
  // launch starts the write and returns while it is still running, so busy() can be seen from
  // outside. The 4 is the difficulty and the 9 the weight, as the checks after the write confirm;
  // passing the id makes it an update of the existing subject.
  auto first = launch(c.saveSubject(4, groupId, "Redação", 9, {.id = redacaoId}));
  ASSERT_TRUE(c.busy());
  // Both baselines are taken after the launch, so whatever the first write notified or sent on
  // starting is not charged to the refused ones.
  const int afterStart = notified->n;
  const size_t callsBefore = http_->calls.size();
  EXPECT_FALSE(runTask(c.setSubjectLock(120, redacaoId))) << "refused while one runs";
  EXPECT_FALSE(runTask(
      c.createGroup("Outro", "target", "#8B45A3", 5, "custom", std::nullopt, std::nullopt)));
  EXPECT_EQ(notified->n, afterStart) << "a refused write notifies nobody";
  EXPECT_FALSE(c.error()) << "and leaves the error empty";
  EXPECT_EQ(http_->calls.size(), callsBefore) << "the refused writes never reach the backend";
  ASSERT_TRUE(runUntil([&] { return first.done(); }));
  EXPECT_EQ(first.result(), redacaoId);
  EXPECT_FALSE(c.busy());
  // A lower bound, not an exact number: the refresh and the end of the write may each notify.
  EXPECT_GE(notified->n, afterStart + 1);
  EXPECT_EQ(subjectNamed(*c.state(), "Redação")->weight, 9)
      << "the post-write refresh has published before the write returns";
  EXPECT_EQ(subjectNamed(*c.state(), "Redação")->difficulty, 4);

  // Refusal texts: a backend code gives its message; a failure without one the generic text.
  EXPECT_FALSE(runTask(c.saveSubject(5, "00000000-0000-0000-0000-000000000000", "X", 5)));
  EXPECT_EQ(c.error(), "Grupo não encontrado.");
  // A broken reply carries no backend code, so only the generic text can be shown. Once the set is
  // cleared the very same call goes through, which shows that the failure left the controller
  // neither busy nor stuck on its old error.
  http_->brokenReplies.insert("set_study_subject_lock");
  EXPECT_FALSE(runTask(c.setSubjectLock(120, redacaoId)));
  EXPECT_EQ(c.error(), "Algo deu errado. Verifique sua conexão e tente de novo.");
  http_->brokenReplies.clear();
  EXPECT_TRUE(runTask(c.setSubjectLock(120, redacaoId)));
  EXPECT_FALSE(c.error()) << "cleared when the next write starts";

  // Empty reorders send nothing.
  const size_t before = http_->calls.size();
  // An empty list counts as a success with nothing to do, so the result is true although no
  // request goes out.
  EXPECT_TRUE(runTask(c.reorderTopics({})));
  EXPECT_TRUE(runTask(c.reorderSubjects({})));
  EXPECT_EQ(http_->calls.size(), before);

  // Without a user the service's refusal comes back as that code's message.
  runTask(SupabaseClient::instance().auth().signOut());
  // The refusal has a code of its own here, so the text differs from the connection message that a
  // reply without a code produces above.
  EXPECT_FALSE(runTask(c.setSubjectLock(120, redacaoId)));
  EXPECT_EQ(c.error(), "Não foi possível concluir a ação. Tente novamente.");
}

TEST_F(CycleControllersTest, GroupTopicOperationsSendTheirWritesAndSayWhatHappened) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  StudyCycleController c;
  StudyBlockController b;
  ASSERT_TRUE(runUntil([&] { return c.state() && !c.loading() && !b.loading(); }));
  std::optional<StudyCycleGroup> found;
  std::optional<StudyCycleSubject> foundSubject;
  // Takes the first subject with at least two visible topics; the test on found keeps later
  // matches from replacing it. Two are needed because the last topic is moved to the top further
  // down, and with a single topic that would change nothing.
  for (const auto& g : c.state()->groups)
    for (const auto& s : g.subjects())
      if (!found && s.visibleTopics().size() >= 2) found = g, foundSubject = s;
  ASSERT_TRUE(foundSubject) << "the demo cycle has a subject with two topics";
  // Group, subject and topic are held by value. Each operation below may refresh the controllers'
  // state, and these copies stay valid and unchanged through all of them.
  const StudyCycleGroup g = *found;
  const StudyCycleSubject s = *foundSubject;
  const StudyCycleTopic last = s.visibleTopics().back();

  // A state change sends its wire action and names the topic.
  auto out = runTask(runTopicState(c, b, last, TopicAction::archive));
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.message, "\"" + last.name + "\" saiu do ciclo. O histórico continua guardado.");
  EXPECT_EQ(http_->last("set_study_topic_state")->params["p_action"], "archive");
  // Besides checking the second action, this puts the topic back into the cycle, so the move that
  // follows works on a visible topic again.
  out = runTask(runTopicState(c, b, last, TopicAction::unarchive));
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(http_->last("set_study_topic_state")->params["p_action"], "unarchive");

  // Moving to the top sends the whole list with the topic first.
  out = runTask(runMoveTopicToTop(c, b, s, last));
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.message, "\"" + last.name + "\" agora é o primeiro.");
  const auto& ids = http_->last("reorder_study_cycle_nodes")->params["p_ids"];
  // Measured against topics and not visibleTopics: the list sent has to name the subject's hidden
  // topics as well.
  ASSERT_EQ(ids.size(), s.topics.size());
  EXPECT_EQ(ids[0], last.id);

  // The backend's refusal text wins over the fallback; a write while another runs is refused
  // with the fallback.
  StudyCycleTopic ghost = last;
  // The copy keeps its name and gets an id the backend does not know, so the refusal comes from
  // the backend. The check only asks that the text is not the fallback, which leaves the backend's
  // wording free to change.
  ghost.id = "00000000-0000-0000-0000-000000000000";
  out = runTask(runTopicState(c, b, ghost, TopicAction::known));
  EXPECT_FALSE(out.ok);
  ASSERT_TRUE(out.message);
  EXPECT_NE(*out.message, "Não deu certo.");
  // The request name and the gate are both set before the launch: the toggle's request then waits
  // on the gate and keeps the controller busy for as long as the test needs.
  http_->heldRequests.insert("set_study_topic_state");
  http_->gate = std::make_shared<Completer<void>>();
  auto held = launch(runToggleListItem(c, last, true));
  ASSERT_TRUE(runUntil([&] { return c.busy(); }));
  // Each operation brings its own fallback text, because a write refused for being second leaves
  // no error on the controller that could be shown instead.
  out = runTask(runMoveTopicToTop(c, b, s, last));
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.message, "Não deu para mudar a ordem.");
  out = runTask(runQuickExam(c, b, g));
  EXPECT_EQ(out.message, "Não deu para ligar o simulado.");
  // Opens the gate so that the held write can end; the held name is removed only after that. The
  // last recorded state request is then the toggle's, and true was sent as "done".
  http_->gate->complete();
  ASSERT_TRUE(runUntil([&] { return held.done(); }));
  http_->heldRequests.clear();
  EXPECT_EQ(http_->last("set_study_topic_state")->params["p_action"], "done");

  // Raising the difficulty at 10 saves 10 and says so.
  StudyCycleSubject top = s;
  // Set on a copy, so the upper bound is tried whatever difficulty the seeded subject has. One
  // step up from 10 would be 11; the request must carry 10.
  top.difficulty = 10;
  out = runTask(runRaiseDifficulty(c, g.id, top));
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.message, s.name + " subiu para dificuldade 10 e ganha mais tempo.");
  ASSERT_TRUE(http_->last("upsert_study_group_subject"));
  EXPECT_EQ(http_->last("upsert_study_group_subject")->params["p_difficulty"], 10);
}

TEST_F(CycleControllersTest, ForcedLoadRunsBehindARunningOneAndDisposeSilences) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  // Taken before the controller exists, because its constructor already sends a state request that
  // has to be part of the difference.
  const size_t states = count("get_study_cycle_state");
  auto c = std::make_unique<StudyCycleController>();
  ASSERT_TRUE(c->loading()) << "the first load starts at construction";
  auto plain = launch(c->load());
  EXPECT_TRUE(plain.done()) << "a plain load while one runs returns at once";
  // Both calls arrive while the first load is running, and neither may be dropped, since a forced
  // load promises data fetched after the call. Dropping them would give a difference of 1, a fetch
  // for each would give 3; the expected 2 means they wait and share one.
  auto forced = launch(c->refresh());
  auto forcedToo = launch(c->refresh());
  ASSERT_TRUE(runUntil([&] { return forced.done() && forcedToo.done(); }));
  EXPECT_EQ(count("get_study_cycle_state"), states + 2)
      << "the first load, then one forced fetch that both forced callers share";
  EXPECT_FALSE(c->loading());

  // Dispose while a write runs: it completes, nobody hears of it.
  const std::string groupId = c->groups().at(0).id;
  auto notified = watch(*c);
  auto write = launch(c->updateGroup(groupId, {.weight = 9}));
  // Read after the launch and right before dispose, so notifications from the start of the write
  // are already included and any later one shows up as a difference.
  const int atDispose = notified->n;
  c->dispose();
  ASSERT_TRUE(runUntil([&] { return write.done(); }));
  EXPECT_TRUE(write.result());
  EXPECT_EQ(notified->n, atDispose);
  runTask(c->refresh());
  EXPECT_EQ(notified->n, atDispose) << "loads after dispose notify nobody either";
  // Destroyed while a write waits: the write ends quietly.
  auto late = launch(c->updateGroup(groupId, {.weight = 8}));
  c.reset();
  ASSERT_TRUE(runUntil([&] { return late.done(); }));
  EXPECT_FALSE(late.failed());
}

TEST_F(CycleControllersTest, BlockControllerUndoWindowSkipsCheckinsAndRecovery) {
  // g_get_real_time counts microseconds, so dividing by 1000 gives the milliseconds the fake clock
  // works in. It starts at real time and is later placed relative to the completion time of a
  // block.
  test::FakeClock clock(g_get_real_time() / 1000);
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  StudyBlockController blocks;
  // Asked before the first load has answered: with no list to search, the lookups give nothing
  // instead of failing.
  EXPECT_FALSE(blocks.blockById("x"));
  EXPECT_FALSE(blocks.canUndo("x"));
  ASSERT_TRUE(runUntil([&] { return blocks.blocks() && !blocks.loading(); }));

  const StudyBlock* pending = nullptr;
  std::string groupId;
  // Commitments are passed over, so the block completed below is an ordinary one. Its group id is
  // copied, because it is used long after the list has been reloaded.
  for (const auto& b : blocks.blocks()->blocks)
    if (b.status == BlockStatus::pending && !b.isCommitment) {
      pending = &b;
      groupId = b.groupId;
      break;
    }
  ASSERT_TRUE(pending);
  const StudyBlock* next = blocks.nextBlockOf(groupId);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, BlockStatus::pending);
  // next points into this same list, so comparing addresses finds where it stands. Every block
  // ahead of it must belong to another group or be no longer pending.
  for (const auto& b : blocks.blocks()->blocks) {
    if (&b == next) break;
    EXPECT_TRUE(b.groupId != groupId || b.status != BlockStatus::pending)
        << "the first pending block of the group in server order";
  }
  EXPECT_TRUE(blocks.pendingCheckin()) << "the seeded round has a pending check-in";
  // There is one slot: a second acquire fails until the first is released. Acquiring again after
  // the release shows that the slot can be reused, and the final release leaves it free.
  EXPECT_TRUE(blocks.acquireCheckin());
  EXPECT_FALSE(blocks.acquireCheckin());
  blocks.releaseCheckin();
  EXPECT_TRUE(blocks.acquireCheckin());
  blocks.releaseCheckin();

  // Complete, then undo within 300 s on the fake clock.
  const std::string id = pending->id;
  EXPECT_FALSE(blocks.canUndo(id)) << "a pending block has no completion to undo";
  ASSERT_TRUE(runTask(blocks.complete(id)));
  ASSERT_TRUE(blocks.lastCredit());
  EXPECT_EQ(blocks.lastCredit()->xp, 0) << "done without the timer: no XP";
  EXPECT_TRUE(blocks.lastCredit()->isManual);
  const StudyBlock* done = blocks.blockById(id);
  ASSERT_TRUE(done && done->completedAt);
  // The window is measured from the block's own completedAt, not from the moment the test called
  // complete. At 299 000 ms after it the undo is offered, at 300 000 ms it is not, so the limit
  // itself is outside.
  const int64_t completedMs = done->completedAt->epochMs();
  clock.setNowMs(completedMs + 299'000);
  EXPECT_TRUE(blocks.canUndo(id));
  clock.setNowMs(completedMs + 300'000);
  EXPECT_FALSE(blocks.canUndo(id)) << "exactly 300 s is no longer undoable";
  clock.setNowMs(completedMs + 10'000);
  ASSERT_TRUE(runTask(blocks.undo(id)));
  EXPECT_EQ(blocks.blockById(id)->status, BlockStatus::pending);

  // Completed elsewhere (the timer) while this screen still shows it pending.
  runTask(SupabaseClient::instance().rpc("complete_study_block", Json{{"p_block_id", id}}));
  EXPECT_EQ(blocks.blockById(id)->status, BlockStatus::pending);
  // The backend refuses with block_not_found, yet the call reports success, because the block
  // turns out to be done already. The code stays readable while the error text stays empty, and
  // the credit from the earlier completion must not linger as if it belonged to this one.
  EXPECT_TRUE(runTask(blocks.complete(id)));
  EXPECT_FALSE(blocks.error());
  EXPECT_EQ(blocks.errorCode(), "block_not_found");
  EXPECT_FALSE(blocks.lastCredit()) << "no credit of this screen's own";
  EXPECT_EQ(blocks.blockById(id)->status, BlockStatus::done);
  // A block that is gone stays a failure with its message.
  EXPECT_FALSE(runTask(blocks.complete("00000000-0000-0000-0000-000000000000")));
  EXPECT_EQ(blocks.error(), "Esse bloco não está mais disponível.");

  // Skips keep what the reply says, and a failing skip keeps the last values.
  const StudyBlock* toSkip = blocks.nextBlockOf(groupId);
  ASSERT_TRUE(toSkip);
  const std::string skipId = toSkip->id;
  ASSERT_TRUE(runTask(blocks.skip(skipId)));
  ASSERT_TRUE(blocks.lastSkipsLeft());
  // Kept as copies to compare with after the failure. A broken reply says nothing about skips, so
  // both values must survive it, while the earlier block_not_found code is replaced by none.
  const auto left = blocks.lastSkipsLeft();
  const bool leftRound = blocks.lastSkipLeftRound();
  http_->brokenReplies.insert("skip_study_block");
  EXPECT_FALSE(runTask(blocks.skip(skipId)));
  EXPECT_EQ(blocks.error(), "Algo deu errado. Verifique sua conexão e tente de novo.");
  EXPECT_FALSE(blocks.errorCode());
  EXPECT_EQ(blocks.lastSkipsLeft(), left);
  EXPECT_EQ(blocks.lastSkipLeftRound(), leftRound);
  http_->brokenReplies.clear();

  // One action at a time: a second one is refused at once, without a notification.
  auto notified = watch(blocks);
  // The split is launched and left running, and the count is taken after its start, so a
  // notification from the refused call would be the only thing to change it.
  auto running = launch(blocks.split(skipId));
  const int atStart = notified->n;
  EXPECT_FALSE(runTask(blocks.setTodayMinutes(90)));
  EXPECT_EQ(notified->n, atStart);
  EXPECT_FALSE(blocks.error());
  ASSERT_TRUE(runUntil([&] { return running.done(); }));

  // The check-in answer is kept for the next message.
  const StudyBlock* checkin = blocks.pendingCheckin();
  ASSERT_TRUE(checkin);
  ASSERT_TRUE(runTask(blocks.submitCheckin(checkin->id, "partial")));
  EXPECT_TRUE(blocks.lastCheckin());
}

// ---- the AI plan, from the chat stand-in to the backend's cycle -------------------------

class CyclePlanEndToEndTest : public CycleControllersTest {
 protected:
  // Sends one message through a new chat service and returns the plan from its reply, or nullopt
  // when the reply has none. The service gets its own HTTP client, so chat requests do not add to
  // the http_->calls that the tests count.
  std::optional<StudyCyclePlan> askTutor(const std::string& message) {
    auto chat = std::make_unique<AiChatService>(
        std::make_shared<SoupHttpClient>(), server_.url(),
        []() -> std::optional<std::string> {
          // Looked up when the service asks and not captured beforehand; without a session there
          // is no token to give.
          const auto& s = SupabaseClient::instance().auth().currentSession();
          if (!s) return std::nullopt;
          return s->accessToken;
        },
        [] {}, AiChatLimits{});
    server_.post("/ai/_dev/pace", Json{{"pace_ms", 0}}.dump());
    AiChatTurn t;
    t.message = message;
    // The context comes from the cycle already loaded, which is why the test refreshes a
    // controller before its first question. If nothing can be built, the message goes out without
    // it.
    if (auto cycle = StudyCycleAiContext::build()) t.appContext["studyCycle"] = *cycle;
    std::optional<Json> plan;
    runTask(chat->streamMessage(t,
                                [&plan](const AiChatStreamEvent& e) {
                                  // Only the completing event carries the whole reply; every other
                                  // kind of event is passed over.
                                  if (auto* done = std::get_if<AiChatCompleteEvent>(&e))
                                    plan = done->response.studyCyclePlan;
                                }),
            std::chrono::seconds(30));
    if (!plan) return std::nullopt;
    return StudyCyclePlan::fromJson(*plan);
  }
};

TEST_F(CyclePlanEndToEndTest, TheTutorsPlansApplyAsTheySay) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  StudyCycleController c;
  runTask(c.refresh());
  ASSERT_TRUE(c.state());

  auto adjust = askTutor("Pode ajustar os pesos do meu ciclo?");
  ASSERT_TRUE(adjust);
  // The request was about weights, but the plan also brings new topics, and that decides its kind.
  // Its adjustments travel along and are applied in the same run.
  EXPECT_EQ(adjust->kind, StudyCyclePlanKind::addTopics);
  ASSERT_TRUE(adjust->canApply());
  StudyCyclePlanApplier applier(c);
  StudyCyclePlanResult r = runTask(applier.apply(*adjust));
  // The streamed text is evaluated only when the check fails, so at(0) is not reached with an
  // empty list.
  EXPECT_TRUE(r.failures.empty()) << r.failures.at(0);
  EXPECT_FALSE(r.errorText);
  EXPECT_EQ(r.changesApplied, 7 + 2) << "seven changes and two new topics";
  EXPECT_EQ(r.summary(), "9 ajustes aplicados.");

  // Bound after the plan was applied, so it shows the cycle as refreshed by the writes. The next
  // plan publishes another one, and from there on c.state() is asked again.
  const StudyCycleState& s = *c.state();
  EXPECT_EQ(subjectNamed(s, "Teoria dos números")->weight, 9);
  EXPECT_EQ(subjectNamed(s, "Combinatória")->lockedMinutesWeek, 300);
  EXPECT_EQ(subjectNamed(s, "Geometria")->sessionsPerRound, 3);
  EXPECT_EQ(subjectNamed(s, "Redação")->blockMinutes, 45);
  const StudyCycleGroup* enem = groupLabelled(s, "ENEM");
  ASSERT_TRUE(enem);
  EXPECT_EQ(enem->weight, 7);
  ASSERT_TRUE(enem->targetDate);
  std::vector<std::string> geometria;
  for (const auto& t : subjectNamed(s, "Geometria")->topics) geometria.push_back(t.name);
  EXPECT_NE(std::find(geometria.begin(), geometria.end(), "Teorema de Pitágoras"), geometria.end());
  EXPECT_NE(std::find(geometria.begin(), geometria.end(), "Circunferência e ângulos"),
            geometria.end());
  for (const auto& t : subjectNamed(s, "Ciências da Natureza")->topics)
    if (t.name == "Eletrodinâmica") EXPECT_EQ(t.priority, TopicPriority::high);

  auto create = askTutor("Quero criar um ciclo para a OBF");
  ASSERT_TRUE(create);
  ASSERT_TRUE(create->group);
  StudyCyclePlanResult made = runTask(applier.apply(*create));
  ASSERT_TRUE(made.createdGroupId) << made.errorText.value_or("");
  EXPECT_EQ(made.summary(), "4 matérias e 9 conteúdos criados.");
  // Found by the id the applier returned and not by its label, so a group of the same name could
  // not be mistaken for the new one.
  const StudyCycleGroup* obf = c.state()->groupById(*made.createdGroupId);
  ASSERT_TRUE(obf);
  EXPECT_EQ(obf->label, "OBF 2025 — Nível 2");
  EXPECT_EQ(obf->focusKind, "olympiad");
  EXPECT_EQ(obf->subjects().size(), 4u);
  EXPECT_EQ(obf->topicsCount(), 9);

  // Without enough to go on the tutor asks first; such a plan cannot be applied.
  auto ask = askTutor("Monte meu cronograma de estudos");
  ASSERT_TRUE(ask);
  EXPECT_FALSE(ask->ready);
  EXPECT_FALSE(ask->missingContext.empty());
  // Counted after the question, right before the apply: the refusal has to be decided from the
  // plan alone, without a single request.
  const size_t before = http_->calls.size();
  StudyCyclePlanResult refused = runTask(applier.apply(*ask));
  EXPECT_EQ(refused.errorText, "Proposta incompleta.");
  EXPECT_EQ(http_->calls.size(), before) << "nothing written, nothing reloaded";
}

}  // namespace
}  // namespace pexaro
