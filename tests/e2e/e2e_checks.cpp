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
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/rich_paragraph.h"
#include "e2e/app_run.h"
#include "e2e/x_input.h"
#include "features/pages/home/entry_chain.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/screens/questions/screens/tabs/bank_tabs.h"
#include "features/screens/questions/widgets/question/question_alternatives.h"
#include "features/screens/questions/widgets/question/question_alternatives_rules.h"
#include "features/screens/questions/widgets/question/question_answer_panels.h"
#include "features/user/auth/screens/auth_page.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "pexaro_tree_paths.h"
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
  // A plain loop: every walk's shots come through here, a call per pixel was a walk's 3 %.
  int ink = 0;
  for (const std::uint32_t p : px.argb)
    if (((p >> 16) & 0xFF) > 170 || ((p >> 8) & 0xFF) > 170 || (p & 0xFF) > 170) ++ink;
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

void putWalkStep(const std::filesystem::path& dir, const std::string& step,
                 const std::string& value) {
  std::ofstream(dir / (step + ".tmp")) << value;
  std::filesystem::rename(dir / (step + ".tmp"), dir / step);
}

std::string awaitWalkStep(AppRun& run, const std::filesystem::path& dir, const std::string& step,
                          std::chrono::seconds limit) {
  EXPECT_TRUE(run.waitFor([&] { return std::filesystem::exists(dir / step); }, limit))
      << "no step " << step;
  std::ifstream in(dir / step);
  std::string value;
  std::getline(in, value);
  return value;
}

std::vector<std::filesystem::path> shootWidths(AppRun& run, const std::string& name,
                                               std::initializer_list<int> widths,
                                               const std::vector<std::string>& texts, int height) {
  std::vector<std::filesystem::path> shots;
  for (int width : widths) {
    run.resize(width, height);
    for (const std::string& t : texts) EXPECT_TRUE(run.showsSoon(t)) << t << " at " << width;
    // A layout shown for the first time plays its entrances first.
    shots.push_back(run.shot(name, 900));
    expectInk(shots.back());
  }
  return shots;
}

namespace {
// What a student clicks to choose the alternative with that id: its text, or its tile when it
// has none. Null when the alternatives show no such tile.
Gtk::Widget* alternativeTarget(QuestionAlternatives& alternatives,
                               const std::string& alternativeId) {
  for (const auto& alt : sortedAlternatives(alternatives.input().alternatives)) {
    if (alt.id != alternativeId) continue;
    const std::string name =
        std::string("question-alternative-") + alternativeLetter(alt.order_index);
    Gtk::Widget* tile = findWidgetByName(alternatives, name);
    if (!tile) return nullptr;
    Gtk::Widget* text = findWidget(
        *tile, [](Gtk::Widget& w) { return dynamic_cast<RichParagraph*>(&w) != nullptr; });
    return text ? text : tile;
  }
  return nullptr;
}

QuestionAlternatives* alternativesIn(Gtk::Widget& card) {
  return dynamic_cast<QuestionAlternatives*>(findWidget(
      card, [](Gtk::Widget& w) { return dynamic_cast<QuestionAlternatives*>(&w) != nullptr; }));
}

// Where question `id` sits in the bank's olympiad list now (a list loaded again may move it).
int placeOf(QuestionsScreen& bank, const std::string& id) {
  const auto& shown = bank.olympiadController().questions();
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i]->id == id) return static_cast<int>(i);
  return -1;
}
}  // namespace

bool tapAlternative(AppRun& run, QuestionAlternatives& alternatives,
                    const std::string& alternativeId) {
  Gtk::Widget* target = alternativeTarget(alternatives, alternativeId);
  if (!target) {
    ADD_FAILURE() << "no tile for the alternative " << alternativeId;
    return false;
  }
  return run.clickAt(*target, target->get_allocated_width() / 2.0,
                     target->get_allocated_height() / 2.0);
}

bool answerThroughTheCard(AppRun& run, QuestionsScreen& bank, int index,
                          const std::string& alternativeId, const std::function<void()>& chosen) {
  const auto& questions = bank.olympiadController().questions();
  if (index < 0 || static_cast<size_t>(index) >= questions.size()) {
    ADD_FAILURE() << "the list holds no question " << index;
    return false;
  }
  // Its id now: the list may load again while the answer goes through.
  const std::string id = questions[static_cast<size_t>(index)]->id;
  // The list builds the card's line over the next frames, later on a busy machine.
  Gtk::Widget* card = nullptr;
  if (!run.waitFor([&] { return (card = bank.olympiadTab().revealCard(index)) != nullptr; })) {
    ADD_FAILURE() << "the card of question " << index << " never came into view";
    return false;
  }
  if (!alternativesIn(*card) || !alternativeTarget(*alternativesIn(*card), alternativeId)) {
    ADD_FAILURE() << "the card of question " << index << " has no tile for the alternative "
                  << alternativeId;
    return false;
  }
  // The list may bind the card anew between the look and the click (a reload, a rebuilt line
  // on a busy machine): the alternative is looked for again in the card shown then.
  const bool clicked = run.clickFound([&]() -> Gtk::Widget* {
    const int at = placeOf(bank, id);
    if (at < 0) return nullptr;
    Gtk::Widget* now = bank.olympiadTab().cardAt(at);
    if (!now) now = bank.olympiadTab().revealCard(at);
    QuestionAlternatives* alts = now ? alternativesIn(*now) : nullptr;
    return alts ? alternativeTarget(*alts, alternativeId) : nullptr;
  });
  if (!clicked) return false;
  if (!run.waitFor([&] {
        return bank.olympiadController().getAnswerState(id).selectedAlternativeId == alternativeId;
      })) {
    ADD_FAILURE() << "the click on the alternative " << alternativeId << " chose nothing";
    return false;
  }
  // The card of that question in the list now, with the choice shown anew: a list loaded
  // again meanwhile may hold it at another place.
  auto enabledConfirm = [&]() -> Gtk::Widget* {
    const int at = placeOf(bank, id);
    if (at < 0) return nullptr;
    Gtk::Widget* now = bank.olympiadTab().cardAt(at);
    if (!now) now = bank.olympiadTab().revealCard(at);
    if (!now) return nullptr;
    return findWidget(*now, [](Gtk::Widget& w) {
      auto* b = dynamic_cast<QuestionConfirmButton*>(&w);
      return b && w.get_mapped() && b->enabled();
    });
  };
  run.awaitLayout();
  if (chosen) {
    if (!run.waitFor([&] { return enabledConfirm() != nullptr; })) {
      ADD_FAILURE() << "\"Confirmar\" never took the choice of question " << index;
      return false;
    }
    chosen();
  }
  if (!run.tapFound(enabledConfirm)) {
    ADD_FAILURE() << "\"Confirmar\" of question " << index << " could not be tapped";
    return false;
  }
  return true;
}

bool walkTourToItsEnd(AppRun& run) {
  if (!CoachMarkTour::active(run.window())) return false;
  // The last step shows its own button in place of "Próximo".
  for (int step = 0; step < 12 && !run.named("coach-done"); ++step) {
    if (!run.tap("coach-next")) return false;
    run.awaitLayout();
  }
  if (!run.tap("coach-done")) return false;
  const bool ended = run.waitFor([&] { return CoachMarkTour::active(run.window()) == nullptr; });
  EXPECT_TRUE(ended) << "the tour stayed after its last step";
  return ended;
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

bool tapShellTab(AppRun& run, const std::string& label) {
  return run.tapFound([&]() -> Gtk::Widget* {
    return findWidget(run.window(), [&](Gtk::Widget& w) {
      const std::string name = w.get_name();
      if (!w.get_mapped() ||
          (name != "rail-tile" && name != "rail-circle-button" && name != "bottom-nav-item"))
        return false;
      AtkObject* atk = gtk_widget_get_accessible(w.gobj());
      const char* spoken = atk ? atk_object_get_name(atk) : nullptr;
      return spoken && label == spoken;
    });
  });
}

namespace {

// The celebration's button inside a dialog (the streak's and the level's share a name).
Gtk::Widget* ctaUnder(Gtk::Widget* top) {
  if (!top) return nullptr;
  return findWidget(
      *top, [](Gtk::Widget& w) { return w.get_mapped() && w.get_name() == "celebration-cta"; });
}

// Whether dialog `a` stands above dialog `b` in the window's overlay (later layers on top).
bool above(Gtk::Widget* a, Gtk::Widget* b) {
  auto layerIndex = [](Gtk::Widget* w) {
    Gtk::Widget* child = w;
    while (child && child->get_parent() && !dynamic_cast<OverlayHost*>(child->get_parent()))
      child = child->get_parent();
    if (!child || !child->get_parent()) return -1;
    const auto children = static_cast<Gtk::Container*>(child->get_parent())->get_children();
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i] == child) return static_cast<int>(i);
    return -1;
  };
  return a && b && layerIndex(a) > layerIndex(b);
}

Gtk::Widget* streakTop(AppRun& run) {
  Gtk::Widget* top = run.named("streak-week");
  while (top && top->get_name() != "streak-dialog" && top->get_name() != "streak-sheet")
    top = top->get_parent();
  return top;
}

}  // namespace

void closeStreakCelebration(AppRun& run, const std::string& shotName, std::string_view comesNext) {
  if (!run.waitFor([&] { return run.named("streak-week") != nullptr; }, std::chrono::seconds(8)))
    return;
  // Its parts come in one after another over about a second: pictured once all are in.
  run.waitFor([&] {
    Gtk::Widget* top = streakTop(run);
    if (!top) return true;
    for (Gtk::Widget* w : findAllWidgets(
             *top, [](Gtk::Widget& c) { return dynamic_cast<StagedEntrance*>(&c) != nullptr; }))
      if (!static_cast<StagedEntrance*>(w)->finished()) return false;
    return true;
  });
  // A level reached by the same save is celebrated too, before or after it: she closes
  // whichever is on top first.
  auto closeLevelUp = [&] {
    EXPECT_TRUE(run.tapFound([&] { return ctaUnder(run.named("level-up")); }));
    EXPECT_TRUE(run.waitFor([&] { return run.named("level-up") == nullptr; }));
  };
  if (run.waitFor([&] { return run.named("level-up") != nullptr; }, std::chrono::seconds(2)) &&
      above(run.named("level-up"), streakTop(run)))
    closeLevelUp();
  expectInk(run.shot(shotName));
  if (ctaUnder(streakTop(run)))
    EXPECT_TRUE(run.tapFound([&] { return ctaUnder(streakTop(run)); }));
  else
    EXPECT_TRUE(run.tap("streak-close"));
  EXPECT_TRUE(run.waitFor([&] { return run.named("streak-week") == nullptr; }));
  // What the save celebrates next (the week's goal) may come over a level-up that arrived late:
  // she reads that one first, and the level-up under it is left for later.
  if (!comesNext.empty()) {
    EXPECT_TRUE(run.showsSoon(comesNext, std::chrono::seconds(20)));
    return;
  }
  if (run.named("level-up")) closeLevelUp();
}

void putAwayEntryDialogs(AppRun& run) {
  MainNavigationScreen* shell = nullptr;
  ASSERT_TRUE(run.waitFor([&] {
    shell = dynamic_cast<MainNavigationScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<MainNavigationScreen*>(&w) != nullptr;
    }));
    return shell && shell->entryChain() && shell->entryChain()->runs() > 0;
  })) << "the home shell never ran its entry dialogs";
  auto* host = dynamic_cast<OverlayHost*>(findWidget(
      run.window(), [](Gtk::Widget& w) { return dynamic_cast<OverlayHost*>(&w) != nullptr; }));
  ASSERT_NE(host, nullptr);
  auto settled = [&] { return !shell->entryChain()->running() && host->modalCount() == 0; };
  // One dialog may lead to the next (the welcome to its question): each is closed in turn.
  while (!settled()) {
    ASSERT_TRUE(
        run.waitFor([&] { return settled() || host->modalCount() > 0; }, std::chrono::seconds(30)));
    const int open = host->modalCount();
    if (open > 0 && host->closeTopModal())
      ASSERT_TRUE(run.waitFor([&] { return host->modalCount() < open; }));
  }
}

void openSettings(AppRun& run, const std::string& email) {
  signInAs(run, email);
  ASSERT_TRUE(run.waitForLocation("/hoje"));
  putAwayEntryDialogs(run);
  if (::testing::Test::HasFatalFailure()) return;
  const std::size_t before = run.visited().size();
  ASSERT_TRUE(run.tap("rail-settings"));
  ASSERT_TRUE(run.waitForLocation("/config"));
  const std::vector<std::string> since(run.visited().begin() + before, run.visited().end());
  EXPECT_EQ(since, std::vector<std::string>{"/config"}) << "the tap led elsewhere first";
}

bool handClick(AppRun& run, Gtk::Widget& widget) {
  GdkWindow* top = gtk_widget_get_window(GTK_WIDGET(run.window().gobj()));
  // A widget just made has its place once laid out; the hand aims at where it shows.
  run.waitFor(
      [&] { return widget.get_mapped() && widget.get_allocated_width() > 1 && run.pagesStill(); },
      std::chrono::seconds(10));
  int x = 0, y = 0, ox = 0, oy = 0;
  if (!top || !widget.get_mapped() ||
      !widget.translate_coordinates(run.window(), widget.get_allocated_width() / 2,
                                    widget.get_allocated_height() / 2, x, y)) {
    ADD_FAILURE() << "nothing to click: " << G_OBJECT_TYPE_NAME(widget.gobj()) << " is not shown";
    return false;
  }
  gdk_window_get_origin(top, &ox, &oy);
  int px = -1, py = -1;
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(top)));
  if (pointer) gdk_device_get_position(pointer, nullptr, &px, &py);
  if (px < 0 || py < 0) px = ox + x - 60, py = oy + y + 40;
  constexpr int kSteps = 6;
  for (int i = 1; i < kSteps; ++i)
    xinput::move(top, px + (ox + x - px) * i / kSteps, py + (oy + y - py) * i / kSteps);
  const xinput::Mark mark = xinput::click(top, ox + x, oy + y);
  const bool read =
      mark && run.waitFor([&] { return xinput::handled(mark); }, std::chrono::seconds(20));
  EXPECT_TRUE(read) << "the click never arrived";
  return read;
}

Gtk::Widget* firstMapped(AppRun& run, const std::function<bool(Gtk::Widget&)>& match) {
  return findWidget(run.window(), [&](Gtk::Widget& w) { return w.get_mapped() && match(w); });
}

int modalsAround(Gtk::Widget* inside) {
  OverlayHost* host = inside ? OverlayHost::of(*inside) : nullptr;
  return host ? host->modalCount() : 0;
}

std::string uniqueStamp() {
  // Always eight digits: a time whose remainder was below 100 000 left fewer than six to take.
  return std::to_string(100000000 + g_get_real_time() % 100000000).substr(1);
}

}  // namespace pexaro::test
