// The follow lists against the development backend: "Remover" only on one's own followers (the
// username in any letter case), no button on the own row, one call for two quick taps, a
// removal that drops the row and the lists' empty texts.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>

#include "core/user/user_profile_service.h"
#include "core/widgets/lazy_list.h"
#include "features/user/profile/screens/follow_list_screen.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "user/profile_backend_support.h"

namespace pexaro {
namespace {

class FollowListTest : public test::ProfileBackendTest {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    ProfileBackendTest::SetUp();
    ProfileShowcaseService::instance().resetForTesting();
    ProfilePageService::instance().resetForTesting();
  }
  void TearDown() override {
    if (window_) delete window_;
    ProfileShowcaseService::instance().resetForTesting();
    ProfilePageService::instance().resetForTesting();
    ProfileBackendTest::TearDown();
  }
  FollowListScreen* open(const std::string& username, const std::string& type) {
    window_ = new Gtk::Window();
    window_->set_default_size(600, 800);
    auto* screen = Gtk::make_managed<FollowListScreen>(username, type, nullptr);
    window_->add(*screen);
    window_->show_all();
    EXPECT_TRUE(test::runUntil([&] { return !screen->loading(); }));
    return screen;
  }
  // The action pills the rows on show carry, by name.
  int shownNamed(const std::string& name) {
    int n = 0;
    test::findWidget(*window_, [&](Gtk::Widget& w) {
      if (w.get_mapped() && w.get_name() == name) ++n;
      return false;
    });
    return n;
  }
  Gtk::Window* window_ = nullptr;
};

TEST_F(FollowListTest, OwnFollowersOfferRemoverAndTwoQuickTapsSendOneCall) {
  signIn("aluna@pexaro.dev");
  ASSERT_TRUE(test::runTask(UserProfileService::instance().getProfile()));
  // The route's username in other letter case is still her own list.
  FollowListScreen* list = open("ALUNA", "seguidores");
  ASSERT_TRUE(list->isOwnProfile());
  ASSERT_GE(list->users().size(), 3u);
  EXPECT_EQ(list->title(), "Seguidores de @ALUNA");
  ASSERT_TRUE(test::runUntil([&] { return shownNamed("follow-row-remove") > 0; }));
  EXPECT_EQ(shownNamed("follow-row-follow") + shownNamed("follow-row-unfollow"), 0);

  const std::size_t before = list->users().size();
  const std::string first = list->users().front().userId;
  const std::string call = "POST /rest/v1/rpc/remove_follower";
  http_->hold(call);
  list->removeFollower(first);
  list->removeFollower(first);
  ASSERT_TRUE(test::runUntil([&] { return list->busy(first); }));
  EXPECT_TRUE(test::runUntil([&] { return shownNamed("follow-row-busy") == 1; }));
  http_->release(call);
  ASSERT_TRUE(test::runUntil([&] { return list->users().size() == before - 1; }));
  EXPECT_EQ(http_->count(call), 1u);
  EXPECT_FALSE(list->busy(first));
  EXPECT_TRUE(std::none_of(list->users().begin(), list->users().end(),
                           [&](const FollowUserModel& u) { return u.userId == first; }));
}

TEST_F(FollowListTest, AnotherUsersListOffersFollowButtonsButNotOnTheOwnRow) {
  const std::string me = signIn("aluna@pexaro.dev");
  ASSERT_TRUE(test::runTask(UserProfileService::instance().getProfile()));
  // Lucas follows aluna back: her own row is in his followers and gets no button.
  FollowListScreen* list = open("lucas.ferreira", "seguidores");
  EXPECT_FALSE(list->isOwnProfile());
  const auto& users = list->users();
  ASSERT_TRUE(std::any_of(users.begin(), users.end(),
                          [&](const FollowUserModel& u) { return u.userId == me; }));
  ASSERT_TRUE(test::runUntil([&] { return list->list().get_mapped(); }));
  // Counted once the list has built its rows and come to rest, not after a fixed pause.
  ASSERT_TRUE(test::runUntilSettled(list->list()));
  EXPECT_EQ(shownNamed("follow-row-remove"), 0);
  const int rowsShown = shownNamed("follow-row");
  EXPECT_EQ(shownNamed("follow-row-follow") + shownNamed("follow-row-unfollow"), rowsShown - 1);

  // A follow toggles the row only once the backend agrees.
  auto other = std::find_if(users.begin(), users.end(),
                            [&](const FollowUserModel& u) { return u.userId != me; });
  ASSERT_NE(other, users.end());
  const std::string id = other->userId;
  const bool was = other->isFollowing;
  list->toggleFollow(id);
  ASSERT_TRUE(test::runUntil([&] { return !list->busy(id); }));
  auto now = std::find_if(list->users().begin(), list->users().end(),
                          [&](const FollowUserModel& u) { return u.userId == id; });
  ASSERT_NE(now, list->users().end());
  EXPECT_NE(now->isFollowing, was);
}

TEST_F(FollowListTest, EmptyListsSayWhoIsMissing) {
  signIn("aluno@pexaro.dev");
  ASSERT_TRUE(test::runTask(UserProfileService::instance().getProfile()));
  // Nobody by that name: the failed load reads as an empty list.
  FollowListScreen* followers = open("ninguem.aqui", "seguidores");
  EXPECT_TRUE(followers->users().empty());
  EXPECT_TRUE(test::runUntil(
      [&] { return test::findWidgetByText(*window_, "Nenhum seguidor ainda.") != nullptr; }));
  delete window_;
  window_ = nullptr;
  FollowListScreen* following = open("ninguem.aqui", "seguindo");
  EXPECT_TRUE(following->users().empty());
  EXPECT_TRUE(test::runUntil([&] {
    return test::findWidgetByText(*window_, "Não está seguindo ninguém ainda.") != nullptr;
  }));
}

}  // namespace
}  // namespace pexaro
