// The entry dialogs' chain and the welcome flow's state, with fake steps on a fake clock.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/async/completer.h"
#include "features/pages/home/app_tabs.h"
#include "features/pages/home/beta_flow_state.h"
#include "features/pages/home/entry_chain.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;

// Steps that record their calls; each shows something when its flag says so.
struct ChainScript {
  // Names in the order the steps were entered, written before a step waits, throws or returns, so
  // an unfinished step is recorded too.
  std::vector<std::string> calls;
  bool maintenance = false, warning = false, returned = false, beta = false, admin = false;
  bool celebrate = false;
  bool shown = true;
  bool throwInWarning = false;
  int tab = AppTabs::kToday;
  std::optional<Completer<bool>> betaOpen;  // holds the welcome open until completed

  // The steps capture this, so the script must outlive the chain and must not be moved once they
  // have been handed out.
  EntryChainSteps steps() {
    EntryChainSteps s;
    s.shellShown = [this] { return shown; };
    s.currentTab = [this] { return tab; };
    // Takes the flag by address and reads it when the step runs, which lets a test change a flag
    // after the chain was built.
    auto record = [this](std::string name, bool* flag) {
      // A coroutine lambda's captures live in the closure, not in the coroutine's frame, so the
      // chain has to keep the closure alive while the step runs.
      return [this, name, flag]() -> Task<bool> {
        calls.push_back(name);
        co_return *flag;
      };
    };
    s.maintenanceNotice = record("maintenance", &maintenance);
    s.accountWarning = [this]() -> Task<bool> {
      calls.push_back("warning");
      if (throwInWarning) throw std::runtime_error("boom");
      co_return warning;
    };
    s.accountReturned = record("returned", &returned);
    // With betaOpen set, the step stays suspended until the test completes it, as an open dialog
    // would, and the completed value replaces the beta flag.
    s.betaWelcome = [this]() -> Task<bool> {
      calls.push_back("beta");
      if (betaOpen) co_return co_await betaOpen->future();
      co_return beta;
    };
    s.adminDialogs = record("admin", &admin);
    // Asking and celebrating are separate steps and leave separate marks: "ai?" for the question,
    // "ai" only when the answer was yes.
    s.shouldCelebrateAi = [this]() -> Task<bool> {
      calls.push_back("ai?");
      co_return celebrate;
    };
    s.celebrateAi = [this]() -> Task<void> {
      calls.push_back("ai");
      co_return;
    };
    s.desktopUpdate = [this]() -> Task<bool> {
      calls.push_back("update");
      co_return false;
    };
    return s;
  }
};

using Calls = std::vector<std::string>;

// The order of the members matters: the fake clock is in place before anything can wait on it, and
// the script exists before the chain asks for its steps. They are destroyed in reverse, the chain
// first.
struct EntryChainTest : ::testing::Test {
  test::FakeClock clock;
  ChainScript script;
  EntryChain chain{script.steps()};

  // One whole run: start, let the 900 ms pass, then turn the loop until the task ends. A failed
  // step's error is thrown again here, so a test can expect it with EXPECT_THROW.
  void runChain() {
    auto handle = test::launch(chain.run());
    clock.advance(900ms);
    ASSERT_TRUE(test::runUntil([&] { return handle.done(); }));
    if (handle.failed()) std::rethrow_exception(handle.error());
  }
};

// With all flags false no step shows anything, so the chain goes through to the end. "ai" is
// absent since the question before it was answered with no.
TEST_F(EntryChainTest, WaitsThenRunsEveryStepInOrderOnce) {
  auto handle = test::launch(chain.run());
  clock.advance(899ms);
  EXPECT_TRUE(script.calls.empty()) << "nothing before 900 ms";
  EXPECT_TRUE(chain.running());
  clock.advance(1ms);
  ASSERT_TRUE(test::runUntil([&] { return handle.done(); }));
  EXPECT_EQ(script.calls,
            (Calls{"maintenance", "warning", "returned", "beta", "admin", "ai?", "update"}));
  EXPECT_TRUE(chain.done());
  EXPECT_FALSE(chain.running());
  script.calls.clear();
  runChain();
  EXPECT_EQ(script.calls, (Calls{"maintenance", "warning", "returned"}))
      << "the once-per-shell part does not come back";
}

// The first start is at 0 ms and the second at 300, so 600 more bring the first to its 900. The
// second start is turned away before it counts as a run.
TEST_F(EntryChainTest, AQuickSecondStartWhileWaitingStartsNoSecondChain) {
  auto first = test::launch(chain.run());
  clock.advance(300ms);
  auto second = test::launch(chain.run());
  EXPECT_TRUE(second.done()) << "returned at once";
  clock.advance(600ms);
  ASSERT_TRUE(test::runUntil([&] { return first.done(); }));
  EXPECT_EQ(chain.runs(), 1);
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "maintenance"), 1);
}

TEST_F(EntryChainTest, NoSecondChainWhileADialogIsOpen) {
  script.betaOpen.emplace();
  auto first = test::launch(chain.run());
  clock.advance(900ms);
  // The welcome is the fourth step, so four calls mean that the chain is now held by it.
  ASSERT_TRUE(test::runUntil([&] { return script.calls.size() == 4; }));
  auto second = test::launch(chain.run());
  // Long enough for a second chain to pass its wait and record a call, had one been started.
  clock.advance(900ms);
  EXPECT_EQ(script.calls.size(), 4u) << "the welcome is still open";
  script.betaOpen->complete(true);
  ASSERT_TRUE(test::runUntil([&] { return first.done(); }));
  EXPECT_TRUE(chain.done());
  EXPECT_EQ(script.calls.back(), "beta") << "after the welcome nothing else is shown";
}

// The account notices run on any tab, while the welcome and what follows need the Today tab.
// Stopping there leaves done unset, so a later run on Today can still show them.
TEST_F(EntryChainTest, OnlyOnTheTodayTab) {
  script.tab = AppTabs::kPractice;
  runChain();
  EXPECT_EQ(script.calls, (Calls{"maintenance", "warning", "returned"}));
  EXPECT_FALSE(chain.done()) << "left for the Today tab";
  script.calls.clear();
  script.tab = AppTabs::kToday;
  script.beta = true;
  runChain();
  EXPECT_EQ(script.calls, (Calls{"maintenance", "warning", "returned", "beta"}));
  EXPECT_TRUE(chain.done());
}

// A step that returns true ends the run at once. The last column tells whether the once-per-shell
// part was reached: the first three steps leave it open for the next run, and later ones use it
// up.
TEST_F(EntryChainTest, EachStepThatShowsSomethingEndsTheChain) {
  struct Case {
    // A pointer to a member, so that each row can name the flag it sets on its own script.
    bool ChainScript::*flag;
    Calls calls;
    bool done;
  };
  const std::vector<Case> cases{
      {&ChainScript::maintenance, {"maintenance"}, false},
      {&ChainScript::warning, {"maintenance", "warning"}, false},
      {&ChainScript::returned, {"maintenance", "warning", "returned"}, false},
      {&ChainScript::admin, {"maintenance", "warning", "returned", "beta", "admin"}, true},
      {&ChainScript::celebrate,
       {"maintenance", "warning", "returned", "beta", "admin", "ai?", "ai"},
       true},
  };
  for (const auto& c : cases) {
    ChainScript s;
    s.*(c.flag) = true;
    // A new chain for each row, because done would otherwise carry over and cut the later rows
    // short.
    EntryChain fresh(s.steps());
    auto handle = test::launch(fresh.run());
    clock.advance(900ms);
    ASSERT_TRUE(test::runUntil([&] { return handle.done(); }));
    EXPECT_EQ(s.calls, c.calls);
    EXPECT_EQ(fresh.done(), c.done);
  }
}

// Two ways to end early, and neither may block the chain. Once the wait is over a hidden shell
// gets no step at all, and a throwing step must still clear the running state, or each later start
// would be turned away.
TEST_F(EntryChainTest, AGoneShellOrAFailingStepEndsTheRunAndAllowsTheNext) {
  script.shown = false;
  runChain();
  EXPECT_TRUE(script.calls.empty());
  EXPECT_FALSE(chain.running());
  script.shown = true;
  script.throwInWarning = true;
  EXPECT_THROW(runChain(), std::runtime_error);
  EXPECT_FALSE(chain.running()) << "an error clears the running flag";
  script.throwInWarning = false;
  script.calls.clear();
  runChain();
  // All seven steps run, so the failed attempt did not use up the once-per-shell part.
  EXPECT_EQ(script.calls.size(), 7u);
}

// The waiting coroutine outlives its chain. On waking it has to notice this before touching any
// member, then finish without calling a step.
TEST(EntryChainLife, TheChainMayDieWhileItWaits) {
  test::FakeClock clock;
  ChainScript script;
  auto chain = std::make_unique<EntryChain>(script.steps());
  auto handle = test::launch(chain->run());
  chain.reset();
  clock.advance(900ms);
  ASSERT_TRUE(test::runUntil([&] { return handle.done(); }));
  EXPECT_TRUE(script.calls.empty());
}

// ---- welcome flow state ----

struct FlowScript {
  // One entry for each call to the sender; an empty source stands for a skip.
  std::vector<std::optional<AcquisitionSource>> sent;
  bool succeed = true;
  int closes = 0;
  std::optional<Completer<bool>> pending;
  // Both callbacks capture this, so the script has to stay in place for as long as the flow is
  // used.
  BetaFlowState make() {
    return BetaFlowState(
        [this](std::optional<AcquisitionSource> source) -> Task<bool> {
          sent.push_back(source);
          if (pending) co_return co_await pending->future();
          co_return succeed;
        },
        [this] { ++closes; });
  }
};

TEST(BetaFlow, StepsSendAndClose) {
  FlowScript s;
  BetaFlowState flow = s.make();
  EXPECT_EQ(flow.step(), 0);
  EXPECT_FALSE(flow.canSend());
  EXPECT_FALSE(flow.canSkip()) << "Pular is on the second step only";
  // A choice made on the first step is ignored and is not kept for the second.
  flow.choose(AcquisitionSource::google);
  EXPECT_FALSE(flow.source()) << "no source on the welcome";
  flow.advance();
  EXPECT_EQ(flow.step(), 1);
  EXPECT_FALSE(flow.canSend()) << "Enviar waits for a source";
  flow.choose(AcquisitionSource::school);
  EXPECT_TRUE(flow.canSend());
  test::runTask(flow.send());
  EXPECT_EQ(s.sent, (std::vector<std::optional<AcquisitionSource>>{AcquisitionSource::school}));
  EXPECT_EQ(s.closes, 1);
  EXPECT_TRUE(flow.closed());
}

// A sender that returns false leaves the flow open and ready to try again with the same choice.
TEST(BetaFlow, AFailedSendKeepsTheFlowOnItsRedLine) {
  FlowScript s;
  s.succeed = false;
  BetaFlowState flow = s.make();
  flow.advance();
  flow.choose(AcquisitionSource::friend_);
  test::runTask(flow.send());
  EXPECT_EQ(s.closes, 0);
  EXPECT_TRUE(flow.failed());
  EXPECT_FALSE(flow.sending());
  EXPECT_EQ(flow.source(), AcquisitionSource::friend_) << "the choice stays";
  EXPECT_TRUE(flow.canSend());
  flow.choose(AcquisitionSource::other);
  EXPECT_FALSE(flow.failed()) << "a new choice clears the red line";
}

// Send and skip differ on failure: a failed send keeps the flow open, a failed skip closes it. The
// second half holds a send open to show that it locks everything else.
TEST(BetaFlow, SkipOfflineClosesAndWhileSendingNothingMoves) {
  FlowScript s;
  s.succeed = false;
  BetaFlowState flow = s.make();
  flow.advance();
  test::runTask(flow.skip());
  EXPECT_EQ(s.sent, (std::vector<std::optional<AcquisitionSource>>{std::nullopt}))
      << "a skip is sent too";
  EXPECT_EQ(s.closes, 1) << "and closes though it could not be recorded";

  FlowScript slow;
  slow.pending.emplace();
  BetaFlowState busy = slow.make();
  busy.advance();
  busy.choose(AcquisitionSource::youtube);
  // The task runs up to its first wait inside launch, so the sending state can already be checked
  // on the next line.
  auto first = test::launch(busy.send());
  EXPECT_TRUE(busy.sending());
  EXPECT_FALSE(busy.canSend());
  EXPECT_FALSE(busy.canSkip());
  auto second = test::launch(busy.send());
  EXPECT_TRUE(second.done()) << "a second tap does nothing";
  busy.choose(AcquisitionSource::tiktok);
  EXPECT_EQ(busy.source(), AcquisitionSource::youtube) << "the tiles take no taps";
  slow.pending->complete(true);
  ASSERT_TRUE(test::runUntil([&] { return first.done(); }));
  // The refused second send never reached the sender, and the flow closed once.
  EXPECT_EQ(slow.sent.size(), 1u);
  EXPECT_EQ(slow.closes, 1);
}

}  // namespace
}  // namespace pexaro
