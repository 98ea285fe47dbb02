// The profile editor against the development backend: a failed save keeps every edit and says
// why, a name change in its cooldown locks the field and offers the old name back, and an
// under-14 account sees its bio and state rows locked.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "core/user/age_service.h"
#include "core/user/user_profile_service.h"
#include "core/utils/app_message.h"
#include "core/utils/date_time.h"
#include "core/widgets/overlay_host.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "user/profile_backend_support.h"

namespace pexaro {
namespace {

class ProfileEditScreenTest : public test::ProfileBackendTest {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    ProfileBackendTest::SetUp();
    ProfileShowcaseService::instance().resetForTesting();
    ProfilePageService::instance().resetForTesting();
  }
  void TearDown() override {
    delete window_;
    AgeNotifier::instance().reset();
    ProfileShowcaseService::instance().resetForTesting();
    ProfilePageService::instance().resetForTesting();
    ProfileBackendTest::TearDown();
  }
  ProfileEditScreen* open(int width) {
    window_ = new Gtk::Window();
    window_->set_default_size(width, 900);
    auto* host = Gtk::make_managed<OverlayHost>();
    auto* screen = Gtk::make_managed<ProfileEditScreen>(nullptr);
    host->setContent(*screen);
    window_->add(*host);
    window_->show_all();
    EXPECT_TRUE(test::runUntil([&] {
      return !screen->controller().loading && test::findWidgetByName(*screen, "profile-edit-cards");
    }));
    return screen;
  }
  bool tapNamed(const std::string& name, std::size_t n = 0) {
    Gtk::Widget* w = nullptr;
    if (!test::runUntil([&] {
          auto all = test::findAllWidgets(*window_, [&](Gtk::Widget& x) {
            return x.get_mapped() && x.get_name() == name && x.get_allocated_width() > 1;
          });
          w = all.size() > n ? all[n] : nullptr;
          return w != nullptr;
        }))
      return false;
    return test::pointerClickCentre(*w);
  }
  Gtk::Window* window_ = nullptr;
};

TEST_F(ProfileEditScreenTest, AFailedSaveKeepsEveryEditAndSaysWhy) {
  signIn("aluna@pexaro.dev");
  ASSERT_TRUE(test::runTask(UserProfileService::instance().getProfile()));
  ProfileEditScreen* screen = open(1280);
  ProfileEditController& c = screen->controller();
  ASSERT_FALSE(c.isDirty());
  ASSERT_TRUE(tapNamed("profile-edit-swatch", 4));
  ASSERT_TRUE(test::runUntil([&] { return c.accentColor.has_value(); }));
  const auto accent = c.accentColor;
  ASSERT_TRUE(tapNamed("profile-edit-cover", 2));
  ASSERT_TRUE(test::runUntil([&] { return c.coverTheme != "malha"; }));
  const std::string cover = c.coverTheme;
  ASSERT_TRUE(
      test::runUntil([&] { return test::findWidgetByName(*screen, "profile-edit-save-bar"); }));

  http_->failing.push_back("POST /rest/v1/rpc/save_profile_edits");
  AppMessage::dismissAll();
  ASSERT_TRUE(tapNamed("profile-edit-save"));
  ASSERT_TRUE(test::runUntil(
      [&] { return !c.saving && http_->count("POST /rest/v1/rpc/save_profile_edits") > 0; }));
  test::runFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(c.isDirty());
  EXPECT_EQ(c.accentColor, accent);
  EXPECT_EQ(c.coverTheme, cover);
  EXPECT_TRUE(test::findWidgetByName(*screen, "profile-edit-save-bar"));
  EXPECT_TRUE(test::runUntil([&] {
    return test::findWidgetContainingText(*window_, "Erro de conexão. Tenta de novo.") != nullptr;
  }));
  // Shown once: nothing left to toast again.
  EXPECT_FALSE(c.error.has_value());

  // The second try goes through.
  http_->failing.clear();
  ASSERT_TRUE(tapNamed("profile-edit-save"));
  ASSERT_TRUE(test::runUntil([&] { return !c.saving && !c.isDirty(); }));
}

TEST_F(ProfileEditScreenTest, ANameChangeInItsCooldownLocksTheFieldAndOffersTheOldName) {
  signIn("aluna@pexaro.dev");
  http_->rewrites["GET /rest/v1/profile_settings"] = [](HttpResponse& res) {
    auto body = nlohmann::json::parse(res.body, nullptr, false);
    nlohmann::json& row = body.is_array() ? body[0] : body;
    if (!row.is_object()) return;
    row["last_name_change"] = DateTime::now().toUtc().addUs(-2LL * 3600 * 1000000).toIso();
    row["previous_name"] = "Aluna Antiga";
    res.body = body.dump();
  };
  ProfileEditScreen* screen = open(1280);
  screen->selectTab(1);
  ASSERT_TRUE(
      test::runUntil([&] { return test::findWidgetByName(*screen, "profile-edit-name-lock"); }));
  EXPECT_FALSE(screen->nameField().get_sensitive());
  EXPECT_EQ(test::findWidgetByName(*screen, "profile-edit-change-name"), nullptr);
  EXPECT_TRUE(test::findWidgetByText(*screen, "Voltar para \"Aluna Antiga\""));
  EXPECT_GT(screen->controller().hoursUntilNameChange(), 0);
  // Typing a name would only change the preview: the editor stays clean.
  EXPECT_FALSE(screen->controller().isDirty());
}

TEST_F(ProfileEditScreenTest, AnUnder14AccountSeesItsBioAndStateLocked) {
  signIn("aluna@pexaro.dev");
  AgeNotifier::instance().update(AgeBracket::under14);
  ProfileEditScreen* screen = open(1280);
  screen->selectTab(3);
  ASSERT_TRUE(test::runUntil(
      [&] { return test::findWidgetByName(*screen, "profile-edit-visibility-bio"); }));
  EXPECT_TRUE(test::findWidgetByText(
      *screen, "Sua bio é só para você e não aparece no seu perfil público."));
  EXPECT_TRUE(test::findWidgetByText(*screen, "Seu estado não aparece no seu perfil público."));
  // A locked row does not toggle when tapped.
  const bool before = screen->controller().showBio;
  ASSERT_TRUE(tapNamed("profile-edit-visibility-bio"));
  test::runFor(std::chrono::milliseconds(100));
  EXPECT_EQ(screen->controller().showBio, before);
  // A free row toggles once per tap.
  const bool streak = screen->controller().showStreak;
  ASSERT_TRUE(tapNamed("profile-edit-visibility-streak"));
  ASSERT_TRUE(test::runUntil([&] { return screen->controller().showStreak != streak; }));
}

}  // namespace
}  // namespace pexaro
