#include "e2e/e2e_checks.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtkmm.h>

#include "core/prefs/preferences_store.h"
#include "core/router/auth_guard_provider.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/rich_paragraph.h"
#include "e2e/app_run.h"
#include "features/screens/questions/widgets/question/question_alternatives.h"
#include "features/screens/questions/widgets/question/question_alternatives_rules.h"
#include "features/user/auth/screens/auth_page.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {

int PngPixels::count(int x0, int y0, int x1, int y1,
                     const std::function<bool(int, int, int)>& match) const {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
      const std::uint32_t p = at(x, y);
      if (match((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) ++n;
    }
  return n;
}

PngPixels readPng(const std::filesystem::path& file) {
  PngPixels out;
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    ADD_FAILURE() << "cannot read " << file;
    cairo_surface_destroy(s);
    return out;
  }
  out.width = cairo_image_surface_get_width(s);
  out.height = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  out.argb.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    std::copy(row, row + out.width, out.argb.begin() + static_cast<long>(y) * out.width);
  }
  cairo_surface_destroy(s);
  return out;
}

void expectInk(const std::filesystem::path& file) {
  PngPixels px = readPng(file);
  const int ink = px.count(0, 0, px.width, px.height, [](int r, int g, int b) {
    return std::max({r, g, b}) > 170;
  });
  EXPECT_GT(ink, 400) << file << " shows only its backdrop";
}

nlohmann::json readPreferencesFile(const std::filesystem::path& file) {
  // The app writes its preferences from a writer thread: let it catch up first.
  auto& prefs = PreferencesStore::instance();
  if (prefs.file() == file) prefs.flush();
  std::ifstream in(file);
  if (!in) return nlohmann::json::object();
  std::stringstream text;
  text << in.rdbuf();
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  EXPECT_FALSE(json.is_discarded()) << file << " is not JSON: " << text.str();
  return json.is_discarded() ? nlohmann::json::object() : json;
}

void signInAs(AppRun& run, const std::string& email, const std::string& password) {
  AuthPage* page = nullptr;
  ASSERT_TRUE(run.waitFor([&] {
    page = dynamic_cast<AuthPage*>(findWidget(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<AuthPage*>(&w);
    }));
    return page != nullptr;
  })) << "no sign-in page";
  if (!run.realInput()) {
    page->emailField().setText(email);
    page->passwordField().setText(password);
    page->handleSubmit();
    ASSERT_TRUE(run.waitFor([] { return AuthGuardProvider::instance().isLoggedIn(); }))
        << email << " did not get in";
    return;
  }
  // As a student does it at the keyboard: the e-mail typed, Tab to the password, Enter.
  ASSERT_TRUE(run.typeInto(page->emailField().entry(), email));
  ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
  ASSERT_TRUE(page->passwordField().entry().is_focus())
      << "Tab from the e-mail left the focus elsewhere";
  ASSERT_TRUE(run.typeKeys(password));
  ASSERT_EQ(page->passwordField().text(), password) << "the typed password was not kept";
  ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
  ASSERT_TRUE(run.waitFor([] { return AuthGuardProvider::instance().isLoggedIn(); }))
      << email << " did not get in";
}

std::vector<std::filesystem::path> shootWidths(AppRun& run, const std::string& name,
                                               std::initializer_list<int> widths,
                                               const std::vector<std::string>& texts, int height) {
  std::vector<std::filesystem::path> shots;
  for (int width : widths) {
    run.resize(width, height);
    for (const std::string& t : texts)
      EXPECT_TRUE(run.showsSoon(t, std::chrono::seconds(3))) << t << " at " << width;
    // A layout shown for the first time plays its entrances first.
    shots.push_back(run.shot(name, 900));
    expectInk(shots.back());
  }
  return shots;
}

bool tapAlternative(AppRun& run, QuestionAlternatives& alternatives,
                    const std::string& alternativeId) {
  if (!run.realInput()) {
    alternatives.tapAlternative(alternativeId);
    run.settle(50);
    return true;
  }
  for (const auto& alt : sortedAlternatives(alternatives.input().alternatives)) {
    if (alt.id != alternativeId) continue;
    const std::string name =
        std::string("question-alternative-") + alternativeLetter(alt.order_index);
    Gtk::Widget* tile = findWidgetByName(alternatives, name);
    if (!tile) break;
    Gtk::Widget* text = findWidget(
        *tile, [](Gtk::Widget& w) { return dynamic_cast<RichParagraph*>(&w) != nullptr; });
    return run.clickAt(text ? *text : *tile, (text ? text : tile)->get_allocated_width() / 2.0,
                       (text ? text : tile)->get_allocated_height() / 2.0);
  }
  ADD_FAILURE() << "no tile for the alternative " << alternativeId;
  return false;
}

bool pullToRefresh(AppRun& run) {
  auto shownList = [&run]() -> PullToRefresh* {
    return dynamic_cast<PullToRefresh*>(findWidget(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<PullToRefresh*>(&w) != nullptr;
    }));
  };
  PullToRefresh* pull = shownList();
  if (!pull) return false;
  const int before = pull->refreshCount();
  pull->pullBy(240);
  pull->release();
  return run.waitFor([&] {
    PullToRefresh* now = shownList();
    return now && (now != pull || (pull->refreshCount() > before && !pull->refreshing()));
  });
}

namespace {

class E2eSoundPlayer : public SoundPlayer {
 public:
  explicit E2eSoundPlayer(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
  Task<void> setVolume(double) override { co_return; }
  Task<void> load(std::filesystem::path file) override {
    file_ = file.filename().string();
    co_return;
  }
  Task<bool> isPlaying() override { co_return false; }
  Task<void> pause() override { co_return; }
  Task<void> seekToStart() override { co_return; }
  Task<void> play() override {
    log_->push_back(file_);
    co_return;
  }

 private:
  std::shared_ptr<std::vector<std::string>> log_;
  std::string file_;
};

class E2eSoundBackend : public SoundBackend {
 public:
  explicit E2eSoundBackend(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
  Task<std::shared_ptr<SoundPlayer>> createPlayer() override {
    co_return std::make_shared<E2eSoundPlayer>(log_);
  }

 private:
  std::shared_ptr<std::vector<std::string>> log_;
};

}  // namespace

std::shared_ptr<std::vector<std::string>> recordSoundEffects() {
  auto log = std::make_shared<std::vector<std::string>>();
  AudioHelper::resetForTesting(std::make_shared<E2eSoundBackend>(log),
                               std::filesystem::path(PEXARO_SOURCE_DIR));
  return log;
}

void closeStreakCelebration(AppRun& run, const std::string& shotName) {
  if (!run.waitFor([&] { return run.named("streak-week") != nullptr; }, std::chrono::seconds(8)))
    return;
  expectInk(run.shot(shotName));
  if (run.named("celebration-cta"))
    EXPECT_TRUE(run.tap("celebration-cta"));
  else
    EXPECT_TRUE(run.tap("streak-close"));
  EXPECT_TRUE(run.waitFor([&] { return run.named("streak-week") == nullptr; }));
}

}  // namespace pexaro::test
