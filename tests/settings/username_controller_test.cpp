// The username rule, the debounced check that drops stale answers, the cooldown and the change.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/async/completer.h"
#include "features/user/settings/username_controller.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using test::runTask;

constexpr int64_t kDayMs = 24LL * 3600 * 1000;

TEST(UsernameRule, NormalisedInputAgainstThePattern) {
  struct Case {
    const char* input;
    bool ok;
  };
  const Case cases[] = {
      {"a.b_c9", true},
      {"  Ana.Silva  ", true},
      {"abc", true},
      {"abcdefghijklmnopqrst", true},
      {"abcdefghijklmnopqrstu", false},
      {"ab", false},
      {"1abc", false},
      {"abc_", false},
      {"a..b", false},
      {"a._b", false},
      {"a_.b", false},
      {"ana silva", false},
      {"anã", false},
      {"_abc", false},
      {"abc-d", false},
      {"a\nb", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UsernameController::validFormat(UsernameController::normalise(c.input)), c.ok)
        << c.input;
  EXPECT_EQ(UsernameController::normalise("  Ana.Silva \t"), "ana.silva");
}

TEST(UsernameRule, RefusalMessagesByCode) {
  EXPECT_EQ(UsernameController::messageFor("username_taken", {}), "Este username já está em uso.");
  EXPECT_EQ(UsernameController::messageFor("username_reserved", {}),
            "Esse nome de usuário é reservado.");
  EXPECT_EQ(UsernameController::messageFor("invalid_username", {}),
            "Username inválido. Use 3-20 caracteres, começando com letra.");
  EXPECT_EQ(UsernameController::messageFor("cooldown", 4),
            "Aguarde 4 dia(s) para trocar o username.");
  for (const char* other : {"unknown", "network_error", "boom"})
    EXPECT_EQ(UsernameController::messageFor(other, {}),
              "Erro ao trocar username. Tente novamente.");
}

class UsernameControllerTest : public ::testing::Test {
 protected:
  UsernameControllerTest() {
    deps_.load = [this]() -> Task<UsernameInfo> { co_return info_; };
    deps_.check = [this](std::string name) -> Task<UsernameCheck> {
      asked_.push_back(name);
      auto gate = std::make_shared<Completer<UsernameCheck>>();
      gates_[name] = gate;
      co_return co_await gate->future();
    };
    deps_.change = [this](std::string name) -> Task<UsernameChangeResult> {
      changed_.push_back(name);
      co_return changeReply_;
    };
    deps_.dropProfileCache = [this] { ++dropped_; };
    info_.username = "ana.silva";
  }
  void answer(const std::string& name, UsernameCheck reply) {
    gates_.at(name)->complete(reply);
    test::runUntil([] { return false; }, milliseconds(20));
  }

  test::FakeClock clock_;
  UsernameControllerDeps deps_;
  UsernameInfo info_;
  std::vector<std::string> asked_, changed_;
  std::map<std::string, std::shared_ptr<Completer<UsernameCheck>>> gates_;
  UsernameChangeResult changeReply_;
  int dropped_ = 0;
};

TEST_F(UsernameControllerTest, OneRequestForTheTextThatStayedAndStaleAnswersDropped) {
  UsernameController c(deps_);
  runTask(c.load());
  // The current name in other letter case and malformed names ask nothing.
  for (const char* text : {"Ana.Silva", "ab", "1abc", "abc_", "a..b", "a._b"}) {
    c.checkAvailability(text);
    EXPECT_FALSE(c.checking()) << text;
    EXPECT_FALSE(c.availability()) << text;
  }
  c.checkAvailability("ana.s");
  clock_.advance(milliseconds(200));
  c.checkAvailability("ana.so");
  clock_.advance(milliseconds(399));
  EXPECT_TRUE(asked_.empty());
  clock_.advance(milliseconds(1));
  EXPECT_EQ(asked_, std::vector<std::string>{"ana.so"});
  EXPECT_TRUE(c.checking());

  // The text moves on to another valid name before the answer comes: that answer is dropped.
  c.checkAvailability("ana.sol");
  answer("ana.so", {true, std::nullopt});
  EXPECT_FALSE(c.availability());
  EXPECT_TRUE(c.checking());
  clock_.advance(milliseconds(400));
  answer("ana.sol", {false, std::string("taken")});
  EXPECT_EQ(c.availability(), false);
  EXPECT_FALSE(c.checking());
  EXPECT_FALSE(c.canSubmit("ana.sol"));
}

TEST_F(UsernameControllerTest, AFailedCheckNeverSaysTaken) {
  UsernameController c(deps_);
  runTask(c.load());
  c.checkAvailability("ana.sol");
  clock_.advance(milliseconds(400));
  answer("ana.sol", {false, std::string("error")});
  EXPECT_FALSE(c.availability());  // neither free nor taken
  EXPECT_TRUE(c.checkFailed());
  EXPECT_FALSE(c.checking());
  EXPECT_FALSE(c.canSubmit("ana.sol"));
  c.checkAvailability("ana.sola.x");
  clock_.advance(milliseconds(400));
  answer("ana.sola.x", {false, std::string("network")});
  EXPECT_FALSE(c.availability());
  EXPECT_TRUE(c.checkFailed());
  c.checkAvailability("ana.sola");
  clock_.advance(milliseconds(400));
  answer("ana.sola", {true, std::nullopt});
  EXPECT_FALSE(c.checkFailed());
  EXPECT_TRUE(c.canSubmit("  Ana.Sola "));
}

TEST_F(UsernameControllerTest, TheCooldownCountsWholeDaysFromTheLastChange) {
  UsernameController c(deps_);
  runTask(c.load());
  EXPECT_TRUE(c.canChange());
  EXPECT_EQ(c.daysRemaining(), 0);
  struct Case {
    int64_t agoMs;
    bool canChange;
    int days;
  };
  const Case cases[] = {
      {0, false, 7},          {kDayMs - 1, false, 7},
      {3 * kDayMs, false, 4}, {6 * kDayMs + 23 * 3600 * 1000LL, false, 1},
      {7 * kDayMs, true, 0},  {30 * kDayMs, true, 0},
  };
  for (const auto& tc : cases) {
    c.setLastChangeForTesting(clock_.nowMs() - tc.agoMs);
    EXPECT_EQ(c.canChange(), tc.canChange) << tc.agoMs;
    EXPECT_EQ(c.daysRemaining(), tc.days) << tc.agoMs;
  }
}

TEST_F(UsernameControllerTest, AChangeStartsTheCooldownAndOffersTheRevert) {
  info_.username = "aluna";
  UsernameController c(deps_);
  runTask(c.load());
  EXPECT_FALSE(c.canRevert());
  changeReply_.success = true;
  EXPECT_TRUE(runTask(c.changeUsername("  Ana.Silva ")));
  EXPECT_EQ(changed_, std::vector<std::string>{"Ana.Silva"});
  EXPECT_EQ(c.username(), "ana.silva");
  EXPECT_EQ(c.previousUsername(), std::string("aluna"));
  EXPECT_EQ(c.successMessage(), std::string("Username alterado para @ana.silva!"));
  EXPECT_FALSE(c.canChange());
  EXPECT_EQ(c.daysRemaining(), 7);
  EXPECT_TRUE(c.canRevert());
  EXPECT_EQ(dropped_, 1);
  c.clearMessages();

  // The revert goes the other way at once; a refusal leaves its message.
  changeReply_ = UsernameChangeResult{};
  changeReply_.error = "username_taken";
  EXPECT_FALSE(runTask(c.revertUsername()));
  EXPECT_EQ(changed_.back(), "aluna");
  EXPECT_EQ(c.errorMessage(), std::string("Este username já está em uso."));
  EXPECT_EQ(c.username(), "ana.silva");
  EXPECT_FALSE(c.saving());
}

}  // namespace
}  // namespace pexaro
