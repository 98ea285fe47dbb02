// The AI context section: shown at once when known, a failed read with its retry, the switch
// that moves back when its save fails, and revoking.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/user/settings/ai_context_controller.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runTask;

struct Fakes {
  std::optional<AiUserConfig> known;
  std::optional<AiSettings> reply;
  std::optional<AiUserConfig> saved;  // none: the save fails
  std::optional<AiUserConfig> afterRevoke;
  int fetches = 0;
  std::vector<std::string> revoked;
  AiContextDeps deps() {
    AiContextDeps d;
    d.lastKnown = [this] { return known; };
    d.fetch = [this]() -> Task<std::optional<AiSettings>> {
      ++fetches;
      co_return reply;
    };
    d.save = [this](AiUserConfig) -> Task<AiConfigSaveResult> { co_return {saved}; };
    d.revoke = [this](std::string key) -> Task<std::optional<AiUserConfig>> {
      revoked.push_back(key);
      co_return afterRevoke;
    };
    return d;
  }
};

AiUserConfig config(bool on, std::vector<std::string> keys = {}) {
  AiUserConfig c;
  c.flLogEnabled = on;
  c.grantedPermissions = std::move(keys);
  return c;
}

TEST(AiContextSection, KnownSettingsShowAtOnceAndAFailedReadOffersARetry) {
  Fakes f;
  f.known = config(false, {"cycle.reorder_trail"});
  {
    AiContextController c(f.deps());
    runTask(c.load());
    EXPECT_EQ(f.fetches, 0);
    EXPECT_EQ(c.config(), f.known);
  }
  f.known.reset();
  AiContextController c(f.deps());
  runTask(c.load());  // no answer
  EXPECT_EQ(f.fetches, 1);
  EXPECT_TRUE(c.loadFailed());
  EXPECT_FALSE(c.config()) << "defaults must not look saved";
  runTask(c.toggle(false));  // nothing to change yet
  EXPECT_FALSE(c.config());
  AiSettings s;  // an answer without user settings: the defaults are real
  f.reply = s;
  runTask(c.load());
  EXPECT_FALSE(c.loadFailed());
  EXPECT_EQ(c.config(), config(true));
}

TEST(AiContextSection, ARefusedSaveMovesTheSwitchBackAndARevokeRemovesTheRow) {
  Fakes f;
  f.known = config(true, {"cycle.archive_group", "x.unknown"});
  AiContextController c(f.deps());
  runTask(c.load());
  runTask(c.toggle(false));
  EXPECT_TRUE(c.config()->flLogEnabled);
  EXPECT_EQ(c.takeMessage(), std::string(AiContextController::kSaveFailed));
  f.saved = config(false, {"cycle.archive_group", "x.unknown"});
  runTask(c.toggle(false));
  EXPECT_FALSE(c.config()->flLogEnabled);
  EXPECT_FALSE(c.takeMessage());

  runTask(c.revoke("x.unknown"));  // fails: the row stays
  EXPECT_EQ(c.config()->grantedPermissions.size(), 2u);
  EXPECT_EQ(c.takeMessage(), std::string(AiContextController::kRevokeFailed));
  f.afterRevoke = config(false, {"cycle.archive_group"});
  runTask(c.revoke("x.unknown"));
  EXPECT_EQ(c.config()->grantedPermissions, std::vector<std::string>{"cycle.archive_group"});
  EXPECT_EQ(f.revoked, (std::vector<std::string>{"x.unknown", "x.unknown"}));
  EXPECT_EQ(AiContextController::permissionLabel("cycle.set_target_date"), "Mudar a data da prova");
  EXPECT_EQ(AiContextController::permissionLabel("x.unknown"), "Permissão concedida");
}

}  // namespace
}  // namespace pexaro
