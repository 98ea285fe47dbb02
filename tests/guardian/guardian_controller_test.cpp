// The panel controller over a scripted service: selection kept or moved on reload, late detail
// replies dropped, one control change at a time with a reload after it, "link_not_found"
// reloading the panel, and nothing woken after dispose.

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "core/async/completer.h"
#include "features/guardian/controllers/guardian_panel_controller.h"
#include "features/guardian/services/guardian_panel_service.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// The ids keep their order, which matters because the controller selects the first listed account
// when it has no selection to keep. The id "a" gets the username "ua".
GuardianMe meWith(std::vector<std::string> ids) {
  GuardianMe me;
  me.name = "Ana";
  for (auto& id : ids) {
    GuardianTeenSummary s;
    s.teenId = id;
    s.username = "u" + id;
    me.teens.push_back(s);
  }
  return me;
}

// The username carries the number of the fetch that made it, so a test can tell which reply is on
// screen: the second fetch of "c" gives "uc#2".
GuardianTeenDetail detailOf(const std::string& id, int calls = 0) {
  GuardianTeenDetail d;
  d.teenId = id;
  d.username = "u" + id + "#" + std::to_string(calls);
  return d;
}

// Answers at once unless a test holds a call with a Completer.
class ScriptedService : public GuardianPanelService {
 public:
  // Replies are taken from the front, and the last one stays and answers every later call. It must
  // hold at least one entry before fetchMe() runs, since back() on an empty deque is undefined.
  std::deque<GuardianMe> mes;
  std::map<std::string, int> teenCalls;
  // The pointers are not owned: the completers are locals of the test, which must let the waiting
  // call finish before they go out of scope. Each one holds a single fetch of its id, in the order
  // pushed.
  std::map<std::string, std::deque<Completer<GuardianTeenDetail>*>> heldTeen;
  // teenFails is used up by the next fetch, while controlFails and endFails keep failing until a
  // test clears them.
  std::optional<std::string> teenFails, controlFails, endFails;
  Completer<GuardianControls>* heldControl = nullptr;
  std::vector<json> controlsSent;
  bool birthEnds = false;
  int meCalls = 0;

  Task<GuardianMe> fetchMe() override {
    ++meCalls;
    GuardianMe me = mes.size() > 1 ? mes.front() : mes.back();
    if (mes.size() > 1) mes.pop_front();
    co_return me;
  }
  Task<GuardianTeenDetail> fetchTeen(std::string id) override {
    // Counted before any failure or wait, so failed and held calls show in teenCalls too.
    const int n = ++teenCalls[id];
    if (teenFails) {
      // The code is cleared before the throw, so the reload that "link_not_found" sets off gets a
      // normal answer. If it stayed set, that second fetch would fail as well.
      auto code = *std::exchange(teenFails, std::nullopt);
      throw GuardianPanelException(code, messageFor(code));
    }
    auto& held = heldTeen[id];
    if (!held.empty()) {
      auto* c = held.front();
      held.pop_front();
      co_return co_await c->future();
    }
    co_return detailOf(id, n);
  }
  Task<GuardianControls> updateControls(std::string, json controls) override {
    // Recorded before the refusal and the hold, so controlsSent holds what was sent, not what was
    // accepted.
    controlsSent.push_back(controls);
    if (controlFails) throw GuardianPanelException(*controlFails, messageFor(*controlFails));
    if (heldControl) co_return co_await heldControl->future();
    GuardianControls c;
    c.allowAi = controls.value("allow_ai", false);
    co_return c;
  }
  Task<bool> setTeenBirthDate(std::string, int, int) override { co_return birthEnds; }
  Task<void> deleteAccount() override { co_return; }
  Task<void> endLink(std::string) override {
    if (endFails) throw GuardianPanelException(*endFails, messageFor(*endFails));
    co_return;
  }
};

class GuardianControllerTest : public ::testing::Test {
 protected:
  ScriptedService service_;
  int signOuts_ = 0;
  // Members are built in declaration order and destroyed in reverse. The service and the counter
  // therefore exist before the controller that points at them and outlive it, and the subscription
  // below goes before the controller.
  std::unique_ptr<GuardianPanelController> ctrl_ =
      std::make_unique<GuardianPanelController>(&service_, [this]() -> Task<void> {
        ++signOuts_;
        co_return;
      });
  int notified_ = 0;
  Subscription sub_ = ctrl_->addListener([this] { ++notified_; });
};

TEST_F(GuardianControllerTest, LoadSelectsTheFirstAndKeepsOrMovesTheSelection) {
  // One reply for each of the three loads below: "a" is selected from the first, the second no
  // longer lists "b", and the third still lists "c" and so keeps the selection.
  service_.mes = {meWith({"a", "b"}), meWith({"c", "a"}), meWith({"c"})};
  EXPECT_TRUE(ctrl_->loading());
  runTask(ctrl_->load());
  EXPECT_FALSE(ctrl_->loading());
  EXPECT_EQ(ctrl_->selectedTeenId(), "a");
  EXPECT_EQ(ctrl_->detail()->username, "ua#1");

  runTask(ctrl_->select("b"));
  EXPECT_EQ(ctrl_->detail()->teenId, "b");
  runTask(ctrl_->select("b"));  // already selected: nothing sent
  EXPECT_EQ(service_.teenCalls["b"], 1);

  // "b" left the list: the first listed account is selected instead.
  runTask(ctrl_->load());
  EXPECT_EQ(ctrl_->selectedTeenId(), "c");
  EXPECT_EQ(ctrl_->detail()->teenId, "c");

  // A reload that keeps the selection leaves the old detail on screen until the new one comes.
  Completer<GuardianTeenDetail> held;
  // Pushed after the first fetch of "c" has been answered, so it holds the second one, made by the
  // reload.
  service_.heldTeen["c"].push_back(&held);
  test::TaskHandle<void> reload(ctrl_->load());
  // Runs the load as far as the held fetch. The list has already been replaced by then, so what is
  // checked next is the state between the two replies.
  test::drainMainContext();
  EXPECT_FALSE(reload.done());
  EXPECT_EQ(ctrl_->detail()->username, "uc#1");
  // The script numbers its own replies from 1, and this would have been the second fetch. Seeing
  // 99 on screen shows that the held reply itself was used.
  held.complete(detailOf("c", 99));
  ASSERT_TRUE(test::runUntil([&] { return reload.done(); }));
  EXPECT_EQ(ctrl_->detail()->username, "uc#99");
}

TEST_F(GuardianControllerTest, ALateDetailForAnotherAccountIsDropped) {
  service_.mes = {meWith({"a", "b"})};
  Completer<GuardianTeenDetail> slowA;
  service_.heldTeen["a"].push_back(&slowA);
  test::TaskHandle<void> first(ctrl_->load());
  test::drainMainContext();
  // The fetch for "a" is still waiting inside the first load while this selection fetches and
  // shows "b".
  runTask(ctrl_->select("b"));
  EXPECT_EQ(ctrl_->detail()->teenId, "b");
  slowA.complete(detailOf("a", 7));
  // The load has to end normally even though its reply is discarded; a dropped detail must not
  // leave the task hanging.
  ASSERT_TRUE(test::runUntil([&] { return first.done(); }));
  EXPECT_EQ(ctrl_->detail()->teenId, "b");
}

TEST_F(GuardianControllerTest, EmptyListFailedLoadAndLinkNotFound) {
  service_.mes = {meWith({})};
  runTask(ctrl_->load());
  EXPECT_FALSE(ctrl_->selectedTeenId());
  EXPECT_FALSE(ctrl_->detail());

  // "link_not_found" on a detail reloads the whole panel.
  service_.mes = {meWith({"a", "b"}), meWith({"b"})};
  const int before = service_.meCalls;
  // The load reads {a, b} and selects "a", whose fetch fails once. The reload reads {b}, finds "a"
  // gone and moves to "b", whose fetch succeeds. That makes two fetchMe() calls, hence before + 2.
  service_.teenFails = "link_not_found";
  runTask(ctrl_->load());
  EXPECT_EQ(service_.meCalls, before + 2);
  EXPECT_EQ(ctrl_->selectedTeenId(), "b");
  EXPECT_EQ(ctrl_->detail()->teenId, "b");

  // Another failure on a fresh selection leaves the detail empty (the panel's spinner).
  service_.mes = {meWith({"a", "b"})};
  // "b" is still selected from the reload above and is in this list, so the load keeps it.
  // Selecting "a" next is then a real change of account, not a repeated selection that sends
  // nothing.
  runTask(ctrl_->load());
  service_.teenFails = "network";
  runTask(ctrl_->select("a"));
  EXPECT_FALSE(ctrl_->detail());
}

TEST_F(GuardianControllerTest, OneControlChangeAtATimeThenTheDetailReloads) {
  service_.mes = {meWith({"a"})};
  runTask(ctrl_->load());
  // std::nullopt means there is no message to show; a failure returns its text instead.
  EXPECT_EQ(runTask(ctrl_->setControl("allow_ai", true)), std::nullopt);
  ASSERT_EQ(service_.controlsSent.size(), 1u);
  EXPECT_EQ(service_.controlsSent[0], (json{{"allow_ai", true}}));
  // One fetch came from the load and one from the reload after the change.
  EXPECT_EQ(service_.teenCalls["a"], 2);  // reloaded after the change

  Completer<GuardianControls> held;
  service_.heldControl = &held;
  // Held at the service, so the controller stays busy with this control while the next change is
  // tried.
  test::TaskHandle<std::optional<std::string>> first(ctrl_->setControl("daily_limit_minutes", 90));
  test::drainMainContext();
  EXPECT_EQ(ctrl_->busyControl(), "daily_limit_minutes");
  // A change made while another is pending also returns std::nullopt, so that result alone does
  // not prove the change was sent. The count of sent controls tells the two cases apart.
  EXPECT_EQ(runTask(ctrl_->setControl("allow_ai", false)), std::nullopt);
  EXPECT_EQ(service_.controlsSent.size(), 2u);  // the second change sent nothing
  held.complete(GuardianControls{});
  ASSERT_TRUE(test::runUntil([&] { return first.done(); }));
  EXPECT_FALSE(ctrl_->busyControl());

  // A refusal comes back as its message, and the detail is still reloaded.
  service_.heldControl = nullptr;
  service_.controlFails = "invalid_limit";
  // Taken after the held change has finished, so its reload is already counted and the check below
  // sees just the one that follows the refusal.
  const int calls = service_.teenCalls["a"];
  EXPECT_EQ(runTask(ctrl_->setControl("daily_limit_minutes", 5)),
            "O limite precisa ficar entre 15 minutos e 12 horas.");
  EXPECT_EQ(service_.teenCalls["a"], calls + 1);
  EXPECT_FALSE(ctrl_->busyControl());
}

TEST_F(GuardianControllerTest, BirthDateEndLinkDeleteAndDispose) {
  // The second list is what the panel reads once the birth date has ended the link to "a", the
  // selected account, so the selection has to move to "b".
  service_.mes = {meWith({"a", "b"}), meWith({"b"})};
  runTask(ctrl_->load());
  service_.birthEnds = true;
  auto [msg, ended] = runTask(ctrl_->setBirthDate(1, 2009));
  EXPECT_FALSE(msg);
  EXPECT_TRUE(ended);
  EXPECT_EQ(ctrl_->selectedTeenId(), "b");

  // The scripted list still holds "b" and the call fails, so the message is returned and the
  // selection stays where it was.
  service_.endFails = "link_not_found";
  EXPECT_EQ(runTask(ctrl_->endLink()),
            "Essa conta não está mais ligada a você. Atualize o painel.");
  EXPECT_EQ(ctrl_->selectedTeenId(), "b");

  EXPECT_EQ(runTask(ctrl_->deleteAccount()), std::nullopt);
  EXPECT_EQ(signOuts_, 1);

  ctrl_->dispose();
  // Read after dispose(), so notifications from the earlier steps do not count. The load below
  // still runs to its end; it must neither notify nor clear the detail already held.
  const int seen = notified_;
  runTask(ctrl_->load());
  EXPECT_EQ(notified_, seen);
  EXPECT_TRUE(ctrl_->detail());
}

}  // namespace
}  // namespace pexaro
