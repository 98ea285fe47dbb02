// The question menus, community statistics, details sheets and the discursive answer panel
// under Xvfb, on the gallery's page fed with questions and answers from a real
// pexaro-devbackend, at 600 and 1280 px in the dark and light reading themes (PNGs in
// test-output/questions).

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/motion/frame_ticker.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/services/cache_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/app_fonts.h"
#include "core/user/age_service.h"
#include "core/widgets/block_math.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/turning_glyph.h"
#include "devbackend_process.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/services/discursive_answer_service.h"
#include "features/screens/questions/services/enem_supabase_service.h"
#include "features/screens/questions/services/question_completion_service.h"
#include "features/screens/questions/services/questions_supabase_service.h"
#include "features/screens/questions/widgets/attach/question_attach_rules.h"
#include "features/screens/questions/widgets/enem/enem_question_menu.h"
#include "features/screens/questions/widgets/question/discursive_answer_panel.h"
#include "features/screens/questions/widgets/question/question_actions_menu.h"
#include "features/screens/questions/widgets/question/question_card_rules.h"
#include "features/screens/questions/widgets/question/question_menu.h"
#include "features/screens/questions/widgets/shared/community_stats_chart.h"
#include "features/screens/questions/widgets/shared/question_menu_parts.h"
#include "features/screens/questions/widgets/shared/question_sheet_rules.h"
#include "pexaro_tree_paths.h"
#include "question_sheet_blocks.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"
#include "zeph_latex_view/math_view.h"

namespace pexaro {
namespace {

using test::findWidgetByName;
using test::findWidgetByText;
using test::findWidgetContainingText;

// The directory is made on each call, which does nothing when it already exists, so a caller can
// write a PNG at once and in any test order. The tree hangs off the build directory, and a
// repeated run overwrites the pictures of the same name.
std::filesystem::path qshOut() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "questions";
  std::filesystem::create_directories(dir);
  return dir;
}

// Each round runs the pending GTK events, drains the main context and then sleeps 3 ms, so timers
// and frame ticks have real time to come due. The default of 8 rounds gives at least 24 ms, while
// 120 gives at least 360 ms. It waits for no condition; where the end of something can be
// observed, the tests use `runUntil` instead.
void qshSettle(int rounds = 8) {
  for (int i = 0; i < rounds; ++i) {
    test::processGtkEvents();
    test::drainMainContext();
    g_usleep(3000);
  }
}

template <typename T>
T* qshFind(Gtk::Widget& root, std::string_view name) {
  // Null comes back both when no widget has the name and when the one found is of another type,
  // since `dynamic_cast` passes a null pointer through. Callers that need a readable failure
  // assert on the result before using it.
  return dynamic_cast<T*>(findWidgetByName(root, name));
}

// A window of one width holding the overlay layer and the gallery page.
struct QshStage {
  // The page is laid out at the window's own width, because the scroller never scrolls sideways,
  // and that width is what makes the menus and sheets choose their form. The constructor settles
  // before it returns, so a test can look widgets up and tap them straight away.
  QshStage(int width, int height, Gtk::Widget* page) {
    window.set_default_size(width, height);
    window.resize(width, height);
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->add(*page);
    host.setContent(*scroll);
    window.add(host);
    window.show_all();
    qshSettle();
    // The parameters hide the members of the same names, so `this->` is what makes these
    // assignments reach the members.
    this->page = page;
    this->width = width;
    this->height = height;
  }
  // Open modals are closed from the top down and their animations finished while the host and
  // window still exist. Tests may therefore end a stage with a dialog or sheet open, as the menu
  // test does, without closing animations running on into the next stage.
  ~QshStage() {
    while (host.modalCount() > 0) host.closeTopModal();
    host.settleAnimations();
    qshSettle(2);
  }
  // The assertion at the end needs a void function, and when it fails it leaves only `shot`: the
  // calling test is marked failed but goes on with its next line. The size rendered is the one the
  // stage was made with, not the window's current allocation.
  void shot(const std::string& name) {
    host.settleAnimations();
    qshSettle();
    // The community charts grow for 400 ms after they show: shoot them grown.
    for (auto* w : test::findAllWidgets(host, [](Gtk::Widget& w) {
           return dynamic_cast<CommunityStatsChart*>(&w) != nullptr;
         }))
      test::runUntil([w] { return static_cast<CommunityStatsChart*>(w)->grown() >= 1.0; });
    // The overlay layer, not the window: a resize still queued would leave a window blank.
    ASSERT_TRUE(test::renderToPng(host, qshOut() / (name + ".png"), width, height));
  }
  Gtk::Window window;
  // Declared after the window that contains it, so it is destroyed first and leaves its container
  // while that is still alive. Swapping the two members would turn that order round.
  OverlayHost host;
  Gtk::Widget* page = nullptr;
  int width = 0, height = 0;
};

// Hands out the files the student "picked".
class QshPicker : public ImagePicker {
 public:
  // Each pick returns a copy and leaves the list as it is, so the same paths are handed out until
  // a test sets others. The failed-correction test relies on this: it fills the list once and
  // picks in four stages.
  std::vector<std::string> next;
  Task<std::vector<std::string>> pick(bool) override { co_return next; }
};

// Counts the answer step after a correction.
class QshHooks : public AnswerCompletionHooks {
 public:
  int activations = 0;
  // No streak is ever taken over from the server's reply, which leaves `activateStreak` as the
  // step to be counted. The sheet and the answer checks below do nothing, so no extra modal covers
  // the panel in the pictures.
  Task<std::optional<AnswerStreakOutcome>> adoptServerStreak(Json) override {
    co_return std::nullopt;
  }
  Task<AnswerStreakOutcome> activateStreak() override {
    ++activations;
    co_return AnswerStreakOutcome{};
  }
  Task<void> showStreakSheet(AnswerStreakOutcome) override { co_return; }
  void triggerAnswerChecks(int, int64_t) override {}
};

// The AI service taking its time, long enough to see the loading row.
// The AI service holding each correction until the test lets it go, so the panel's loading
// state lasts as long as the test looks at it, however slow the machine.
class QshSlowAi : public ForwardingHttpClient {
 public:
  using ForwardingHttpClient::ForwardingHttpClient;
  // Only URLs containing "/ai/" wait; the rest go straight to the inner client. The arrival is
  // counted before the wait, so a test can tell that the request got here while it is still held.
  // Awaiting a 10 ms delay in the loop hands control back to the main loop, so the panel keeps
  // drawing in the meantime.
  Task<HttpResponse> send(HttpRequest request) override {
    if (request.url.find("/ai/") != std::string::npos) {
      ++held_;
      while (!released_) co_await delay(std::chrono::milliseconds(10));
    }
    co_return co_await inner()->send(std::move(request));
  }
  // Counts every "/ai/" request that has arrived, including those already let through, and never
  // goes down. To wait for a new one, read it before submitting and wait for a larger value.
  int held() const { return held_; }
  // `release` leaves the gate open for later requests too, so a test that submits again has to
  // call this before each further submission. Before the first release the gate is already closed.
  void hold() { released_ = false; }
  void release() { released_ = true; }

 private:
  int held_ = 0;
  bool released_ = false;
};

// The AI service answering every request with one reply, the rest going to the dev backend.
class QshAiReply : public ForwardingHttpClient {
 public:
  QshAiReply(std::shared_ptr<HttpClient> inner, int status, std::string reason, std::string body)
      : ForwardingHttpClient(std::move(inner)),
        status_(status),
        reason_(std::move(reason)),
        body_(std::move(body)) {}
  // A matching request never reaches the inner client. The stored texts are copied into each
  // response rather than moved, so one object can answer as many corrections as a test submits.
  Task<HttpResponse> send(HttpRequest request) override {
    if (request.url.find("/ai/") != std::string::npos) {
      HttpResponse r;
      r.status = status_;
      r.reason = reason_;
      r.body = body_;
      co_return r;
    }
    co_return co_await inner()->send(std::move(request));
  }

 private:
  int status_;
  std::string reason_, body_;
};

// The AI service failing with a raw upstream text.
std::shared_ptr<QshAiReply> qshFailingAi(std::shared_ptr<HttpClient> inner) {
  // The word CUDA in this body is the marker the failure test searches the panel for: if it turned
  // up there, the upstream text would have leaked into what the student reads.
  return std::make_shared<QshAiReply>(std::move(inner), 502, "Bad Gateway",
                                      R"({"error":"upstream exploded at node gpu-7: CUDA OOM"})");
}

// A correction answered here, for tests about the panel's looks: the backend's daily
// corrections are the other tests' to spend.
std::shared_ptr<QshAiReply> qshCannedAi(std::shared_ptr<HttpClient> inner) {
  // In the raw string the `\n` pairs stay as backslash and letter, so the JSON parser is what
  // turns them into line breaks inside the Markdown. The line break between the fields is plain
  // JSON whitespace. The reply is a full correction: 30 of 50 points, one good remark, no bad ones
  // and 6 XP.
  return std::make_shared<QshAiReply>(
      std::move(inner), 200, "OK",
      R"({"score":30,"maxScore":50,"analysisMd":"## Análise da resolução\n\nBom caminho.",
                   "feedback":{"good":["Usou a paridade."],"bad":[],"general":""},"xpEarned":6})");
}

class QuestionSheetsWidget : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without a display nothing below runs and `sample()` stays empty; `SetUp` then skips each
    // test before it looks at the sample.
    if (!test::initGtkForTests()) return;
    dir() = std::make_unique<test::TempDir>();
    // Preferences, cache and databases are process-wide, so they are pointed at the temporary
    // directory or reset before the client and its services are first used. Moving this below the
    // client would let those run against whatever the stores held before.
    PreferencesStore::useFileForTesting(dir()->path() / "prefs.json");
    CacheService::resetForTesting();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
    BoxStore::instance().init(dir()->path() / "pexaro_db");
    // A function-local static is initialised once per process, so the fonts are registered a
    // single time even if the suite is set up again in the same run.
    static const int fonts = registerAppFonts(defaultFontsDir());
    (void)fonts;
    BlockMath::setFormulaView(typesetFormula);
    client() = std::make_unique<SupabaseClient>(
        SupabaseOptions{server().url(), test::DevBackendProcess::kKey, http(),
                        std::make_shared<MemorySessionStorage>(), nullptr});
    test::runTask(client()->start());
    // The sign-in has to come before `fetchSample`, which submits answers through this client. The
    // session is kept in memory only, so no login is carried over between runs.
    test::runTask(client()->auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
    sample() = fetchSample();
  }
  static void TearDownTestSuite() {
    // The client goes before the stores it was set up after. The server, the HTTP client and the
    // temporary directory are statics of their accessors and outlive the suite; a repeated set-up
    // replaces the directory and the sample.
    client().reset();
    CacheService::resetForTesting();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
  }
  // Runs before each test, and a skip or failed assertion here keeps the test body from running.
  // That is why the tests dereference the three sample questions without checking them. The
  // answers' statistics are not covered by this guard; the first test checks those.
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(sample().objective && sample().discursive && sample().enem);
  }

  // An objective and a discursive olympiad question and an ENEM question, each objective one
  // answered wrong through the backend so that its reply carries the community's figures.
  static gallery::QuestionSheetsSample fetchSample() {
    gallery::QuestionSheetsSample s;
    QuestionsSupabaseService bank(*client());
    QuestionFilterState objective;
    objective.selectedQuestionTypes = {QuestionType::objetiva};
    // Takes the first question of page 0 that has at least four alternatives and an olympiad name.
    // If that page has none, `objective` stays empty and `SetUp` reports it for every test,
    // instead of one of them crashing later.
    for (const auto& q : test::runTask(bank.fetchFiltered(objective, 0, std::nullopt)))
      if (q->alternatives.size() >= 4 && q->olympiad_short_name) {
        s.objective = q;
        break;
      }
    QuestionFilterState written;
    written.selectedQuestionTypes = {QuestionType::dissertativa};
    auto discursive = test::runTask(bank.fetchFiltered(written, 0, std::nullopt));
    if (!discursive.empty()) s.discursive = discursive.front();
    if (s.objective) {
      // Every alternative but the last, so the reader's wrong choice stands among other counts.
      for (std::size_t i = 0; i + 1 < s.objective->alternatives.size(); ++i)
        test::runTask(bank.submitAnswer(s.objective->alternatives[i].id, s.objective->id, 20));
      // The first alternative is submitted once more, after the loop, and only this last reply is
      // kept. With four alternatives the loop sends indexes 0, 1 and 2, then index 0 goes again:
      // four submissions, with index 3 never chosen. The chart later marks this alternative as the
      // reader's choice.
      s.selected = s.objective->alternatives.front().id;
      AnswerResult r = test::runTask(bank.submitAnswer(*s.selected, s.objective->id, 30));
      s.result = r;
    }
    EnemSupabaseService enem(*client());
    auto list = test::runTask(enem.fetchQuestions(EnemFilterState{}, 0, std::nullopt));
    if (!list.empty()) {
      s.enem = list.front();
      // The state is filled by hand to look like a question the student has confirmed: chosen
      // letter, confirmed flag and the backend's reply. The letter here and the one submitted
      // below must stay the same, or the card would show a choice the reply does not belong to.
      s.enemState.selectedLetter = "B";
      s.enemState.isConfirmed = true;
      s.enemState.result = test::runTask(enem.submitAnswer(s.enem->id, "B", 40));
    }
    return s;
  }

  // Both notifiers live as long as the process, so widgets may keep referring to them after a
  // stage is gone. The light one is set to light again at each request, which changes nothing
  // after the first time; the other is left at its default mode, which the tests label dark.
  static QuestionsDisplayNotifier& display(bool light) {
    static QuestionsDisplayNotifier dark;
    static QuestionsDisplayNotifier bright;
    if (light) bright.setThemeMode(QuestionsThemeMode::light);
    return light ? bright : dark;
  }
  static std::unique_ptr<test::TempDir>& dir() {
    static std::unique_ptr<test::TempDir> d;
    return d;
  }
  // Constructed at the first call, which the suite's set-up makes only after GTK has started, so a
  // run without a display never gets as far as the backend.
  static test::DevBackendProcess& server() {
    static test::DevBackendProcess s;
    return s;
  }
  static std::shared_ptr<SoupHttpClient>& http() {
    static auto h = std::make_shared<SoupHttpClient>();
    return h;
  }
  static std::unique_ptr<SupabaseClient>& client() {
    static std::unique_ptr<SupabaseClient> c;
    return c;
  }
  // Written once by the suite's set-up and then shared by all tests. A test that needs a different
  // question copies the model first, as the clipboard test does; an edit made in place would reach
  // the tests after it.
  static gallery::QuestionSheetsSample& sample() {
    static gallery::QuestionSheetsSample s;
    return s;
  }
  static std::string themeName(bool light) { return light ? "light" : "dark"; }
};

// Proves the data the other tests build on. The statistics test dereferences the olympiad reply
// and its figures unchecked, so a failure here points to the backend or the sample rather than to
// a widget.
TEST_F(QuestionSheetsWidget, BackendRepliesCarryTheCommunityFigures) {
  ASSERT_TRUE(sample().result && sample().result->success);
  ASSERT_TRUE(sample().result->community_stats);
  EXPECT_GE(sample().result->community_stats->total_attempts, 1);
  ASSERT_TRUE(sample().enemState.result && sample().enemState.result->community_stats);
  EXPECT_TRUE(hasCommunityStats(sample().enemState));
}

TEST_F(QuestionSheetsWidget, MenusInlineFrom700AndOneButtonBelow) {
  for (bool light : {false, true}) {
    auto& d = display(light);
    {
      QshStage wide(1280, 900, gallery::questionSheetsPage(sample(), d));
      auto* olympiad = findWidgetByName(*wide.page, "olympiad-card");
      ASSERT_TRUE(olympiad);
      // Answered with statistics: the statistics icon stands before the more button.
      EXPECT_TRUE(findWidgetByName(*olympiad, "menu-stats"));
      EXPECT_TRUE(findWidgetByName(*olympiad, "question-menu-more"));
      EXPECT_FALSE(findWidgetByName(*olympiad, "menu-copy"));
      auto* enem = findWidgetByName(*wide.page, "enem-card");
      ASSERT_TRUE(enem);
      for (const char* n : {"menu-copy", "menu-link", "menu-stats", "menu-details", "menu-report"})
        EXPECT_TRUE(findWidgetByName(*enem, n)) << n;
      EXPECT_FALSE(findWidgetByName(*enem, "question-menu-more"));
      // Not answered yet: no statistics entry.
      auto* written = findWidgetByName(*wide.page, "discursive-card");
      EXPECT_FALSE(findWidgetByName(*written, "menu-stats"));
      wide.shot("sheets_menus_1280_" + themeName(light));

      // The more button's pop-up: four entries; a choice runs after it closes, a dismissal
      // runs nothing.
      auto* more = findWidgetByName(*olympiad, "question-menu-more");
      // The counter tells which entry ran: copying adds 1, reporting adds 10, so 11 would mean
      // both. The middle entry leaves it alone and opens a dialog, which shows up in the host's
      // modal count instead.
      int ran = 0;
      std::vector<QuestionMenuEntry> entries = {
          {kMenuCopyIcon, "Copiar enunciado", std::nullopt, [&] { ++ran; }},
          {kMenuDetailsIcon, "Sobre a questão", std::nullopt,
           [&] { QuestionMenuActions::showStats(*more, sample().objective, d); }},
          {kMenuReportIcon, "Reportar erro", kSheetRed, [&] { ran += 10; }, true}};
      auto* menu = showQuestionActionsMenu(*more, entries, d);
      ASSERT_TRUE(menu);
      qshSettle();
      // Closing the popover directly stands for the student clicking away. The menu is then opened
      // a second time from the same anchor, so the test also covers reopening after a dismissal.
      static_cast<Gtk::Popover*>(menu)->popdown();
      qshSettle();
      EXPECT_EQ(ran, 0);
      menu = showQuestionActionsMenu(*more, entries, d);
      ASSERT_TRUE(menu);
      qshSettle();
      auto* entry = findWidgetByText(*menu, "Sobre a questão");
      ASSERT_TRUE(entry);
      test::click(*entry);
      qshSettle();
      // Zero shows that the click did not set off a neighbouring entry, and the single modal that
      // the details action ran exactly once.
      EXPECT_EQ(ran, 0);
      EXPECT_EQ(wide.host.modalCount(), 1);
      EXPECT_TRUE(findWidgetByName(wide.host, "question-details-dialog"));
    }
    {
      QshStage narrow(600, 900, gallery::questionSheetsPage(sample(), d));
      auto* olympiad = findWidgetByName(*narrow.page, "olympiad-card");
      EXPECT_FALSE(findWidgetByName(*olympiad, "menu-stats"));
      auto* more = qshFind<Surface>(*olympiad, "question-menu-more");
      ASSERT_TRUE(more);
      auto* enem = findWidgetByName(*narrow.page, "enem-card");
      EXPECT_FALSE(findWidgetByName(*enem, "menu-copy"));
      EXPECT_TRUE(findWidgetByName(*enem, "question-menu-more"));
      narrow.shot("sheets_menus_600_" + themeName(light));

      more->tap();
      qshSettle();
      ASSERT_EQ(narrow.host.modalCount(), 1);
      auto* sheet = findWidgetByName(narrow.host, "question-actions-sheet");
      ASSERT_TRUE(sheet);
      EXPECT_TRUE(findWidgetByText(*sheet, questionSheetTitle(*sample().objective)));
      for (const char* t : {"Copiar enunciado", "Copiar link", "Estatísticas da Comunidade",
                            "Sobre a questão", "Reportar erro"})
        EXPECT_TRUE(findWidgetByText(*sheet, t)) << t;
      EXPECT_TRUE(findWidgetByText(*sheet, questionLinkDisplay(sample().objective->id)));
      // This test sets neither a router nor an age bracket, so the AI tile has to be missing here.
      // The next test sets both and expects it.
      EXPECT_FALSE(findWidgetContainingText(*sheet, "Pexaro AI"));
      narrow.shot("sheets_actions_sheet_600_" + themeName(light));
      // A tile closes its sheet before its action opens the next one.
      qshFind<Surface>(*sheet, "sheet-details")->tap();
      // `sheet` now points at a sheet that has been closed, so it must not be used again; the next
      // lookup starts from the host. Letting the animation finish first keeps the closing sheet
      // out of the modal count.
      narrow.host.settleAnimations();
      qshSettle();
      EXPECT_EQ(narrow.host.modalCount(), 1);
      EXPECT_TRUE(findWidgetByName(narrow.host, "question-details-sheet"));
      // The details sheet has to be gone before the ENEM card's button is tapped, so that the
      // actions sheet found next is the ENEM one and stands alone.
      narrow.host.closeTopModal();
      narrow.host.settleAnimations();
      qshSettle();

      qshFind<Surface>(*enem, "question-menu-more")->tap();
      qshSettle();
      auto* enemSheet = findWidgetByName(narrow.host, "question-actions-sheet");
      ASSERT_TRUE(enemSheet);
      EXPECT_TRUE(findWidgetByText(*enemSheet, enemSheetTitle(*sample().enem)));
      // The two menus word this entry differently: "comunidade" has a small c here and a capital
      // in the olympiad sheet. The lookup goes by the text, so the two strings cannot be swapped
      // or shared.
      EXPECT_TRUE(findWidgetByText(*enemSheet, "Estatísticas da comunidade"));
      EXPECT_TRUE(findWidgetByText(*enemSheet, "Disciplina, ano e detalhes"));
    }
  }
}

// A router of two plain pages, "/questions" and, when `withChat`, "/ai-chat".
std::unique_ptr<Router> qshRouter(bool withChat) {
  RouterConfig config;
  for (const char* path : {"/questions", "/ai-chat"}) {
    if (!withChat && std::string(path) == "/ai-chat") continue;
    RouteDef def;
    def.path = path;
    // Capturing `path` by value copies only a pointer, which is enough because it points at a
    // string literal that lives as long as the program. Capturing it by reference would leave the
    // builder with a loop variable that is gone when the router calls it.
    def.builder = [path](const RouteState&) -> std::shared_ptr<RoutePage> {
      return std::make_shared<WidgetPage>(new Gtk::Label(path));
    };
    config.routes.push_back(def);
  }
  config.initialLocation = "/questions";
  return std::make_unique<Router>(std::move(config));
}

// The question attached to the page the router pushed last.
Json qshPushedAttachment(Router& router) {
  // The pointer form of `any_cast` gives null on a type mismatch instead of throwing. A page
  // pushed without an attachment therefore yields a null Json, and the caller's comparison fails
  // with both values printed. The router's stack must not be empty.
  const auto* extra = std::any_cast<Json>(&router.stack().back().state.extra);
  if (!extra || !extra->contains("questionAttachment")) return nullptr;
  return (*extra)["questionAttachment"];
}

// Names come in the order the children stand in the box, so one comparison checks presence, order
// and the absence of extra entries. A null pointer or a widget that is not a box gives an empty
// list, and the comparison fails without a crash.
std::vector<std::string> qshChildNames(Gtk::Widget* box) {
  std::vector<std::string> names;
  if (auto* b = dynamic_cast<Gtk::Box*>(box))
    for (auto* c : b->get_children()) names.push_back(c->get_name());
  return names;
}

// The ask-the-AI entry stands only while the account may use the tutor and the app has its
// chat; every form of it pushes "/ai-chat" over the page with the question attached.
TEST_F(QuestionSheetsWidget, AskingTheAiOpensTheChatWithTheQuestionAttached) {
  auto& d = display(false);
  auto router = qshRouter(true);
  // The router and the age bracket are set before the first stage is made, so the menus find both
  // when they are built with the page.
  questionMenuRouterOverride() = router.get();
  AgeNotifier::instance().update(AgeBracket::adult);
  // The expected attachments are made from the same models the page shows and compared as whole
  // Json values, so a field missing from either side fails the test.
  const Json olympiadAttachment = attachmentFromQuestion(*sample().objective).toJson();
  const Json enemAttachment = attachmentFromEnemQuestion(*sample().enem).toJson();
  {
    QshStage wide(1280, 900, gallery::questionSheetsPage(sample(), d));
    auto* olympiad =
        findWidgetByName(*findWidgetByName(*wide.page, "olympiad-card"), "question-menu");
    EXPECT_EQ(qshChildNames(olympiad),
              (std::vector<std::string>{"menu-stats", "menu-ask-ai", "question-menu-more"}));
    auto* enem = findWidgetByName(*findWidgetByName(*wide.page, "enem-card"), "enem-question-menu");
    EXPECT_EQ(qshChildNames(enem),
              (std::vector<std::string>{"menu-copy", "menu-link", "menu-stats", "menu-details",
                                        "menu-ask-ai", "menu-report"}));
    wide.shot("sheets_menus_ai_1280_dark");
    qshFind<Surface>(*olympiad, "menu-ask-ai")->tap();
    ASSERT_EQ(router->location(), "/ai-chat");
    EXPECT_EQ(qshPushedAttachment(*router), olympiadAttachment);
    // Going back returns to "/questions", so the next tap starts from the same place and the page
    // on top of the stack can only be the one that tap pushed.
    router->back();
    ASSERT_EQ(router->location(), "/questions");
    qshFind<Surface>(*enem, "menu-ask-ai")->tap();
    ASSERT_EQ(router->location(), "/ai-chat");
    EXPECT_EQ(qshPushedAttachment(*router), enemAttachment);
    router->back();
  }
  {
    QshStage narrow(600, 900, gallery::questionSheetsPage(sample(), d));
    auto* olympiad = findWidgetByName(*narrow.page, "olympiad-card");
    EXPECT_FALSE(findWidgetByName(*olympiad, "menu-ask-ai")) << "the more button alone below 700";
    qshFind<Surface>(*olympiad, "question-menu-more")->tap();
    qshSettle();
    auto* sheet = findWidgetByName(narrow.host, "question-actions-sheet");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(findWidgetByText(*sheet, "Perguntar ao Pexaro AI"));
    EXPECT_TRUE(findWidgetByText(*sheet, "Tire dúvidas sobre esta questão"));
    narrow.shot("sheets_actions_sheet_ai_600_dark");
    // The tile closes its sheet, then opens the chat.
    qshFind<Surface>(*sheet, "sheet-ask-ai")->tap();
    narrow.host.settleAnimations();
    qshSettle();
    EXPECT_EQ(narrow.host.modalCount(), 0);
    ASSERT_EQ(router->location(), "/ai-chat");
    EXPECT_EQ(qshPushedAttachment(*router), olympiadAttachment);
    router->back();
    qshFind<Surface>(*findWidgetByName(*narrow.page, "enem-card"), "question-menu-more")->tap();
    qshSettle();
    auto* enemSheet = findWidgetByName(narrow.host, "question-actions-sheet");
    ASSERT_TRUE(enemSheet);
    qshFind<Surface>(*enemSheet, "sheet-ask-ai")->tap();
    narrow.host.settleAnimations();
    qshSettle();
    ASSERT_EQ(router->location(), "/ai-chat");
    EXPECT_EQ(qshPushedAttachment(*router), enemAttachment);
  }
  // Not offered without access (the youngest bracket) or without the chat in the app.
  auto withoutChat = qshRouter(false);
  // Each pass takes away just one of the two conditions. The first keeps the router with the chat
  // and uses the youngest bracket; the second keeps the adult bracket and uses the router without
  // the chat. An entry that looked at only one condition would still appear in one of them.
  for (bool youngest : {true, false}) {
    AgeNotifier::instance().update(youngest ? AgeBracket::under14 : AgeBracket::adult);
    questionMenuRouterOverride() = youngest ? router.get() : withoutChat.get();
    for (int width : {600, 1280}) {
      QshStage stage(width, 900, gallery::questionSheetsPage(sample(), d));
      EXPECT_FALSE(findWidgetByName(*stage.page, "menu-ask-ai")) << width;
      // At 1280 the missing inline icon is the whole check. At 600 the entry would sit inside the
      // sheet, so the sheet has to be opened to see that it is absent.
      if (width >= 700) continue;
      qshFind<Surface>(*findWidgetByName(*stage.page, "olympiad-card"), "question-menu-more")
          ->tap();
      qshSettle();
      auto* sheet = findWidgetByName(stage.host, "question-actions-sheet");
      ASSERT_TRUE(sheet);
      EXPECT_FALSE(findWidgetByName(*sheet, "sheet-ask-ai")) << youngest;
    }
  }
  // The age bracket and the router override are process-wide, and the routers are locals of this
  // test. Both are put back before the routers are destroyed, so later menus do not reach a router
  // that no longer exists.
  AgeNotifier::instance().reset();
  questionMenuRouterOverride() = nullptr;
}

TEST_F(QuestionSheetsWidget, FormsSwitchExactlyAt700) {
  auto& d = display(false);
  {
    // The limit belongs to the wide form: 700 still has the inline icons and 699 has only the more
    // button. Together the two stages would catch a `>` written where `>=` is needed.
    QshStage at(700, 800, gallery::questionSheetsPage(sample(), d));
    auto* enem = findWidgetByName(*at.page, "enem-card");
    EXPECT_TRUE(findWidgetByName(*enem, "menu-copy"));
    EXPECT_TRUE(findWidgetByName(*findWidgetByName(*at.page, "olympiad-card"), "menu-stats"));
  }
  {
    QshStage below(699, 800, gallery::questionSheetsPage(sample(), d));
    auto* enem = findWidgetByName(*below.page, "enem-card");
    EXPECT_FALSE(findWidgetByName(*enem, "menu-copy"));
    EXPECT_TRUE(findWidgetByName(*enem, "question-menu-more"));
  }
  // A pop-up whose anchor is in no window is not shown.
  Gtk::Button loose("solto");
  EXPECT_EQ(showQuestionActionsMenu(loose, {{kMenuCopyIcon, "Copiar enunciado", {}, [] {}}}, d),
            nullptr);
}

TEST_F(QuestionSheetsWidget, CopyLinkAndStatementThroughTheClipboard) {
  QshStage stage(1280, 800, gallery::questionSheetsPage(sample(), display(false)));
  auto clipboard = Gtk::Clipboard::get();
  // Besides checking the link, this puts a known text on the clipboard. The images-only copy below
  // must leave exactly that text, which is how "nothing is copied" can be observed.
  QuestionMenuActions::copyLink(*stage.page, *sample().objective);
  qshSettle();
  EXPECT_EQ(clipboard->wait_for_text(), questionLink(sample().objective->id));
  // Only images: nothing is copied.
  QuestionModel pictures = *sample().objective;
  pictures.statement = "![figura](https://exemplo.com/a.png)\n\n![b](https://exemplo.com/b.png)";
  QuestionMenuActions::copyStatement(*stage.page, pictures);
  qshSettle();
  EXPECT_EQ(clipboard->wait_for_text(), questionLink(sample().objective->id));
  // With the image removed, the four line breaks before it and the one after it meet as five in a
  // row. The expected text has two, so the check covers both dropping the image and folding the
  // gap into a single blank line.
  pictures.statement = "Veja a figura.\n\n\n\n![figura](https://exemplo.com/a.png)\nQual é a área?";
  QuestionMenuActions::copyStatement(*stage.page, pictures);
  qshSettle();
  EXPECT_EQ(clipboard->wait_for_text(), "Veja a figura.\n\nQual é a área?");
  EnemMenuActions::copyLink(*stage.page, *sample().enem);
  qshSettle();
  EXPECT_EQ(clipboard->wait_for_text(), enemQuestionLink(sample().enem->id));
}

TEST_F(QuestionSheetsWidget, CommunityStatisticsAsDialogAndSheet) {
  const auto& s = sample();
  const auto& stats = *s.result->community_stats;
  for (bool light : {false, true}) {
    auto& d = display(light);
    {
      QshStage wide(1280, 900, gallery::questionSheetsPage(s, d));
      // The action is called directly, without going through a menu. The form follows from the
      // stage the page stands in: a dialog at 1280 and a sheet at 600.
      QuestionMenuActions::showCommunityStats(*wide.page, s.objective, *s.result, s.selected, d);
      qshSettle();
      auto* dialog = findWidgetByName(wide.host, "community-stats-dialog");
      ASSERT_TRUE(dialog);
      EXPECT_TRUE(findWidgetByText(*dialog, "Como a comunidade respondeu esta questão"));
      EXPECT_TRUE(findWidgetByText(*dialog, statsCaption(stats.total_attempts)));
      EXPECT_TRUE(findWidgetByText(*dialog, "Marcações por alternativa"));
      wide.shot("sheets_stats_dialog_1280_" + themeName(light));
      // 640 wide: bars and ring side by side.
      auto* area = qshFind<Gtk::Box>(*dialog, "stats-area");
      ASSERT_TRUE(area);
      EXPECT_EQ(area->get_orientation(), Gtk::ORIENTATION_HORIZONTAL);
      // Both kinds of question use the same dialog name, so the olympiad one is closed and settled
      // first. Otherwise the lookup after the ENEM call could succeed on the old dialog.
      wide.host.closeTopModal();
      wide.host.settleAnimations();
      qshSettle();
      EnemMenuActions::showCommunityStats(*wide.page, s.enemState, d);
      qshSettle();
      EXPECT_TRUE(findWidgetByName(wide.host, "community-stats-dialog"));
      wide.shot("sheets_enem_stats_dialog_1280_" + themeName(light));
    }
    {
      QshStage narrow(600, 900, gallery::questionSheetsPage(s, d));
      QuestionMenuActions::showCommunityStats(*narrow.page, s.objective, *s.result, s.selected, d);
      qshSettle();
      auto* sheet = findWidgetByName(narrow.host, "community-stats-sheet");
      ASSERT_TRUE(sheet);
      EXPECT_TRUE(findWidgetByText(*sheet, "Estatísticas da Comunidade"));
      EXPECT_TRUE(findWidgetByText(*sheet, statsCaption(stats.total_attempts)));
      auto* area = qshFind<Gtk::Box>(*sheet, "stats-area");
      ASSERT_TRUE(area);
      narrow.shot("sheets_stats_sheet_600_" + themeName(light));
      // The chart follows its own width: side by side only above 500.
      auto* chart = findWidgetByName(*sheet, "community-stats-chart");
      // The expectation is worked out from the width the chart really got, since the sheet's
      // insets take part of the 600. A chart 480 wide must stack and one 520 wide must lie side by
      // side; exactly 500 still stacks.
      EXPECT_EQ(area->get_orientation(), chart->get_allocated_width() > 500
                                             ? Gtk::ORIENTATION_HORIZONTAL
                                             : Gtk::ORIENTATION_VERTICAL);
    }
  }
}

TEST_F(QuestionSheetsWidget, TheChartGrowsFromNothingOverFourHundredMilliseconds) {
  // The growth itself is being timed, so motion is switched on here whatever an earlier test left
  // set.
  MotionPreferences::setAppReduced(false);
  auto& d = display(false);
  auto keys = enemStatsKeys();
  auto* chart = Gtk::make_managed<CommunityStatsChart>(
      CommunityStatsChartInput{CommunityStats{10, 6, {}}, keys.labels, keys.ids, "A", "B"}, d);
  EXPECT_EQ(chart->grown(), 0.0) << "nothing drawn grown before it shows";
  Gtk::Window window;
  window.set_default_size(640, 600);
  window.add(*chart);
  // The clock is read before the window is shown, so the measured time can only be longer than the
  // growth itself. The check below has a lower bound alone, 40 ms under the full length to allow
  // for frame timing, and a slow machine cannot fail it.
  const auto shown = std::chrono::steady_clock::now();
  window.show_all();
  ASSERT_TRUE(test::runUntil([&] { return chart->grown() > 0.0; }));
  ASSERT_TRUE(test::runUntil([&] { return chart->grown() >= 1.0; }));
  EXPECT_GE(std::chrono::steady_clock::now() - shown,
            std::chrono::milliseconds(CommunityStatsChart::kGrowMs - 40));
  // Shown again later, it stays grown.
  chart->hide();
  chart->show();
  qshSettle();
  EXPECT_EQ(chart->grown(), 1.0);
}

TEST_F(QuestionSheetsWidget, ChartWithoutAttemptsIsEmptyAndNarrowStacks) {
  auto& d = display(false);
  // Default statistics have zero attempts. The chart then builds no children at all, so there is
  // no caption or ring to divide by nothing, and it can be checked without a window.
  CommunityStatsChart empty(CommunityStatsChartInput{CommunityStats{}, {"A"}, {"a"}, {}, {}}, d);
  EXPECT_TRUE(empty.get_children().empty());
  // 400 wide: bars above the ring.
  auto keys = enemStatsKeys();
  // One single attempt also exercises the singular caption, "1 resposta" rather than "respostas".
  auto* chart = Gtk::make_managed<CommunityStatsChart>(
      CommunityStatsChartInput{CommunityStats{1, 0, {}}, keys.labels, keys.ids, "A", "B"}, d);
  Gtk::Window window;
  window.set_default_size(400, 600);
  window.add(*chart);
  window.show_all();
  qshSettle();
  EXPECT_TRUE(findWidgetByText(*chart, "1 resposta da comunidade"));
  EXPECT_EQ(qshFind<Gtk::Box>(*chart, "stats-area")->get_orientation(), Gtk::ORIENTATION_VERTICAL);
  test::runUntil([&] { return chart->grown() >= 1.0; });
  ASSERT_TRUE(test::renderToPng(window, qshOut() / "sheets_chart_400_single.png", 400, 600));
}

// The count is the highest left column of a "detail-card" plus one: cards at columns 0, 1 and 2
// give 3. Other grid children are left out, and no grid or no cards gives 0. A grid with fewer
// cards than columns reports only the columns in use.
int qshColumns(Gtk::Widget& root) {
  auto* grid = qshFind<Gtk::Grid>(root, "details-grid");
  if (!grid) return 0;
  int most = 0;
  for (Gtk::Widget* child : grid->get_children())
    if (child->get_name() == "detail-card")
      most = std::max(most, grid->child_property_left_attach(*child).get_value() + 1);
  return most;
}

TEST_F(QuestionSheetsWidget, DetailsAsDialogAndSheet) {
  const auto& s = sample();
  for (bool light : {false, true}) {
    auto& d = display(light);
    {
      QshStage wide(1280, 900, gallery::questionSheetsPage(s, d));
      // Despite its name, `showStats` opens the question's details, "Sobre a questão"; the
      // community's figures come from `showCommunityStats`. The ENEM actions follow the same
      // naming.
      QuestionMenuActions::showStats(*wide.page, s.objective, d);
      qshSettle();
      auto* dialog = findWidgetByName(wide.host, "question-details-dialog");
      ASSERT_TRUE(dialog);
      EXPECT_TRUE(findWidgetByText(*dialog, "Sobre a questão"));
      EXPECT_TRUE(findWidgetByText(*dialog, questionDetailsSubtitle(*s.objective)));
      EXPECT_TRUE(findWidgetByText(*dialog, "ANO"));
      EXPECT_TRUE(findWidgetByText(*dialog, "DIFICULDADE"));
      EXPECT_TRUE(findWidgetByText(*dialog, difficultyLabel(s.objective->difficulty)));
      EXPECT_EQ(qshColumns(*dialog), 3);
      if (!s.objective->tags.empty())
        EXPECT_TRUE(findWidgetByText(*dialog, "#" + s.objective->tags.front()));
      wide.shot("sheets_details_dialog_1280_" + themeName(light));
      wide.host.closeTopModal();
      wide.host.settleAnimations();
      qshSettle();
      EnemMenuActions::showStats(*wide.page, s.enem, d);
      qshSettle();
      auto* enemDialog = findWidgetByName(wide.host, "enem-details-dialog");
      ASSERT_TRUE(enemDialog);
      EXPECT_TRUE(findWidgetByText(*enemDialog, "NÚMERO DA QUESTÃO"));
      EXPECT_TRUE(findWidgetByText(*enemDialog, "ENEM " + std::to_string(s.enem->year)));
      wide.shot("sheets_enem_details_dialog_1280_" + themeName(light));
    }
    {
      QshStage narrow(600, 900, gallery::questionSheetsPage(s, d));
      QuestionMenuActions::showStats(*narrow.page, s.objective, d);
      qshSettle();
      auto* sheet = findWidgetByName(narrow.host, "question-details-sheet");
      ASSERT_TRUE(sheet);
      EXPECT_EQ(qshColumns(*sheet), 2);
      narrow.shot("sheets_details_sheet_600_" + themeName(light));
      qshFind<Surface>(*sheet, "sheet-close")->tap();
      narrow.host.settleAnimations();
      qshSettle();
      EXPECT_EQ(narrow.host.modalCount(), 0);
    }
  }
}

// Writes a real, decodable 320 by 240 picture in one flat colour and returns its path. The colour
// is given as RGBA, and its last byte has no effect because the pixbuf has no alpha channel.
std::string qshWritePng(const std::filesystem::path& dir, const std::string& name) {
  auto pb = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 320, 240);
  pb->fill(0x4A6FA5FF);
  auto path = (dir / name).string();
  pb->save(path, "png");
  return path;
}

TEST_F(QuestionSheetsWidget, DiscursivePanelThroughItsFiveStates) {
  auto picker = std::make_shared<QshPicker>();
  // The service and the test share the same picker, so changing `next` later in the test changes
  // what the panel's next pick receives.
  ImagePickerCompressService::instance().setPicker(picker);
  test::TempDir files;
  std::string photo = qshWritePng(files.path(), "resolucao.png");
  std::string notImage = (files.path() / "anotacoes.png").string();
  // The name ends in .png but the content is text, so a check by extension would let it through
  // and only decoding rejects it. The temporary stream closes at the end of this statement, so the
  // text is on disk before the panel reads it.
  std::ofstream(notImage) << "isto não é uma imagem";
  auto ai = std::make_shared<QshSlowAi>(http());
  DiscursiveAnswerService service(*client(), ai, server().url());

  for (bool light : {false, true}) {
    for (int width : {600, 1280}) {
      auto& d = display(light);
      const std::string tag = std::to_string(width) + "_" + themeName(light);
      QshStage stage(width, 1000, gallery::questionSheetsPage(sample(), d));
      auto* panel = qshFind<DiscursiveAnswerPanel>(*stage.page, "discursive-answer-panel");
      ASSERT_TRUE(panel);
      // New hooks for each stage, so the count of activations starts from 0 and can be compared
      // with exactly 1 after the correction.
      auto hooks = std::make_shared<QshHooks>();
      panel->setCompletionHooks(hooks);
      panel->setCorrectionService(service);

      EXPECT_EQ(panel->state(), DiscursivePanelState::idle);
      EXPECT_TRUE(findWidgetByText(*panel, "Responder questão"));
      stage.shot("sheets_discursive_idle_" + tag);
      qshFind<Surface>(*panel, "discursive-idle")->tap();
      qshSettle();
      EXPECT_EQ(panel->state(), DiscursivePanelState::expanded);
      EXPECT_FALSE(panel->canSubmit());
      // Spaces and line breaks alone do not count as an answer. This text stays in the field while
      // the photo is attached, so the later `canSubmit` shows that one image is enough without any
      // words.
      panel->answerField()->get_buffer()->set_text("   \n ");
      EXPECT_FALSE(panel->canSubmit());
      // Only the file that decodes as a picture is attached.
      picker->next = {photo, notImage};
      test::runTask(panel->pickImages());
      qshSettle();
      ASSERT_EQ(panel->images().size(), 1u);
      EXPECT_TRUE(panel->canSubmit());
      EXPECT_TRUE(findWidgetByText(*panel, "1/4 imagens"));
      panel->answerField()->get_buffer()->set_text(
          "n³ − n = (n − 1)·n·(n + 1) é o produto de três inteiros consecutivos: um deles é "
          "par e um é múltiplo de 3; como 2 e 3 são primos entre si, é divisível por 6.");
      qshSettle();
      stage.shot("sheets_discursive_expanded_" + tag);

      // The previous pass left the gate open, so it is closed again before submitting. The count
      // is cumulative as well: on the second pass `heldBefore` is 1 and the wait below ends when
      // it reaches 2.
      ai->hold();
      const int heldBefore = ai->held();
      // Started without waiting for its end. `runTask` would run it to completion, which cannot
      // happen while the AI service holds the request, and the loading state could never be looked
      // at.
      spawn(panel->submit());
      // The request is on its way: the panel shows the loading row.
      EXPECT_EQ(panel->state(), DiscursivePanelState::loading);
      ASSERT_TRUE(test::runUntil([&] { return ai->held() > heldBefore; }));
      qshSettle(2);
      EXPECT_EQ(panel->state(), DiscursivePanelState::loading);
      EXPECT_TRUE(findWidgetByText(*panel, "Avaliando sua resposta..."));
      stage.shot("sheets_discursive_loading_" + tag);
      ai->release();
      // Waits for any state other than loading, not for the result alone. A failed correction then
      // ends the wait at once, and the next assertion prints the panel's message instead of a bare
      // timeout.
      ASSERT_TRUE(test::runUntil([&] { return panel->state() != DiscursivePanelState::loading; }));
      qshSettle();
      ASSERT_EQ(panel->state(), DiscursivePanelState::result) << panel->errorMessage().value_or("");
      const auto& r = *panel->result();
      EXPECT_TRUE(
          findWidgetByText(*panel, std::to_string(r.score) + "/" + std::to_string(r.maxScore)));
      // The pill shows the reply's XP, not the score a second time.
      ASSERT_TRUE(r.xpEarned.has_value());
      EXPECT_TRUE(findWidgetByText(*panel, "+" + std::to_string(*r.xpEarned) + " XP"));
      EXPECT_TRUE(findWidgetByText(*panel, "Análise da IA"));
      EXPECT_TRUE(findWidgetByText(*panel, "Responder novamente"));
      // The streak step may finish after the result has appeared, so it is waited for rather than
      // read once.
      EXPECT_TRUE(test::runUntil([&] { return hooks->activations == 1; }));
      // Closed, the analysis takes no more room than its header; open, its text shows below it.
      Surface* analysis = qshFind<Surface>(*panel, "discursive-analysis");
      Surface* analysisHeader = qshFind<Surface>(*panel, "discursive-analysis-header");
      ASSERT_TRUE(analysis && analysisHeader);
      // The margins separate the two looks: closed, at most 2 px beyond the header for rounding
      // and borders; open, more than 20 px beyond it, so that text must really take up room.
      EXPECT_LE(analysis->get_allocated_height(), analysisHeader->get_allocated_height() + 2);
      analysisHeader->tap();
      qshSettle(120);  // the analysis cross-fades in
      EXPECT_GT(analysis->get_allocated_height(), analysisHeader->get_allocated_height() + 20);
      stage.shot("sheets_discursive_result_" + tag);

      // After a correction, answering again starts from an empty editor.
      panel->retry();
      qshSettle();
      EXPECT_EQ(panel->state(), DiscursivePanelState::idle);
      panel->expand();
      qshSettle();
      EXPECT_TRUE(panel->answerText().empty());
      EXPECT_TRUE(panel->images().empty());
    }
  }
}

TEST_F(QuestionSheetsWidget, FailedCorrectionShowsAFixedMessageAndKeepsTheAnswer) {
  auto picker = std::make_shared<QshPicker>();
  ImagePickerCompressService::instance().setPicker(picker);
  test::TempDir files;
  // Set once for all four stages, as the picker hands out the same path at each pick.
  picker->next = {qshWritePng(files.path(), "foto.png")};
  auto failing = qshFailingAi(http());
  DiscursiveAnswerService service(*client(), failing, server().url());
  for (bool light : {false, true}) {
    for (int width : {600, 1280}) {
      QshStage stage(width, 1000, gallery::questionSheetsPage(sample(), display(light)));
      auto* panel = qshFind<DiscursiveAnswerPanel>(*stage.page, "discursive-answer-panel");
      ASSERT_TRUE(panel);
      panel->setCompletionHooks(std::make_shared<QshHooks>());
      panel->setCorrectionService(service);
      panel->expand();
      panel->answerField()->get_buffer()->set_text(
          "Três consecutivos: um é par, um é múltiplo de 3.");
      test::runTask(panel->pickImages());
      // The task finishes although the service answers 502: the failure is read from the panel's
      // state, not from an exception.
      test::runTask(panel->submit());
      qshSettle();
      ASSERT_EQ(panel->state(), DiscursivePanelState::error);
      qshSettle(150);  // the error view fades in
      EXPECT_TRUE(
          findWidgetByText(*panel, "Não foi possível avaliar sua resposta. Tente novamente."));
      EXPECT_FALSE(findWidgetContainingText(*panel, "CUDA"));
      stage.shot("sheets_discursive_error_" + std::to_string(width) + "_" + themeName(light));
      // Retrying after an error returns to the open editor with text and images kept, while
      // retrying after a correction goes to idle and empties them. The checks below guard that
      // difference.
      qshFind<Surface>(*panel, "discursive-retry")->tap();
      qshSettle();
      EXPECT_EQ(panel->state(), DiscursivePanelState::expanded);
      EXPECT_EQ(panel->answerText(), "Três consecutivos: um é par, um é múltiplo de 3.");
      EXPECT_EQ(panel->images().size(), 1u);
      EXPECT_TRUE(panel->canSubmit());
    }
  }
}

// The editor and the result view are made again on each change: the send button fills, the
// attach button fades to its disabled look and the analysis chevron turns, each from what the
// panel showed before; with reduced motion each is there at once.
TEST_F(QuestionSheetsWidget, DiscursivePanelEasesItsLooksFromWhatItShowed) {
  auto picker = std::make_shared<QshPicker>();
  ImagePickerCompressService::instance().setPicker(picker);
  test::TempDir files;
  std::vector<std::string> photos;
  // Four photos are exactly the panel's limit. The test adds three and then the last one, so the
  // attach button is seen both before and at the moment it becomes full.
  for (int i = 0; i < 4; ++i)
    photos.push_back(qshWritePng(files.path(), "foto" + std::to_string(i) + ".png"));
  DiscursiveAnswerService service(*client(), qshCannedAi(http()), server().url());
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    MotionPreferences::setAppReduced(reduced);
    QshStage stage(600, 1000, gallery::questionSheetsPage(sample(), display(false)));
    auto* panel = qshFind<DiscursiveAnswerPanel>(*stage.page, "discursive-answer-panel");
    ASSERT_TRUE(panel);
    panel->setCompletionHooks(std::make_shared<QshHooks>());
    panel->setCorrectionService(service);
    // Looks the widget up by name at each call because the panel replaces its widgets on a change,
    // and a pointer kept from before could refer to one already gone. Null means that either the
    // widget or the named slot is missing.
    auto look = [&](const char* name, const char* slot) -> LookMotion* {
      Gtk::Widget* w = findWidgetByName(*panel, name);
      return w ? LookMotion::find(*w, slot) : nullptr;
    };
    // Eases there from where it is, or is there already with reduced motion.
    auto reaches = [&](const std::function<LookMotion*()>& of, double target) {
      // With reduced motion the value is read at once, without running the main loop, so even a
      // very short animation would fail. Otherwise the callback is evaluated anew on every turn
      // and follows a widget that is rebuilt during the wait.
      if (reduced) return of()->value() == target;
      return test::runUntil([&] { return of()->value() == target; });
    };
    panel->expand();
    qshSettle();
    LookMotion* send = look("discursive-send", "ready");
    ASSERT_TRUE(send);
    EXPECT_EQ(send->value(), 0);
    panel->answerField()->get_buffer()->set_text("Um dos três consecutivos é par.");
    EXPECT_EQ(send->target(), 1) << "sendable once there is text";
    EXPECT_TRUE(reaches([&] { return look("discursive-send", "ready"); }, 1));

    picker->next = {photos[0], photos[1], photos[2]};
    test::runTask(panel->pickImages());
    qshSettle();
    // The start value shows where the rebuilt button's motion began. A 1 means it was lit from its
    // first frame; a 0 would mean it went dark and filled again, which the final value alone could
    // not reveal.
    EXPECT_EQ(look("discursive-send", "ready")->startValue(), 1) << "stays lit across the rebuild";
    EXPECT_EQ(look("discursive-attach", "full")->value(), 0);
    picker->next = {photos[3]};
    test::runTask(panel->pickImages());
    ASSERT_EQ(panel->images().size(), 4u);
    auto* attach = findWidgetByName(*panel, "discursive-attach");
    EXPECT_EQ(look("discursive-attach", "full")->startValue(), 0) << "fades from enabled";
    EXPECT_TRUE(reaches([&] { return look("discursive-attach", "full"); }, 1));
    EXPECT_NEAR(attach->get_opacity(), 0.3, 0.01);
    EXPECT_FALSE(static_cast<Surface*>(attach)->tappable());
    // Both passes would write the same file name, so the picture is taken only in the pass with
    // motion.
    if (!reduced) stage.shot("sheets_discursive_full_600_dark");

    test::runTask(panel->submit());
    qshSettle();
    ASSERT_EQ(panel->state(), DiscursivePanelState::result) << panel->errorMessage().value_or("");
    auto* header = qshFind<Surface>(*panel, "discursive-analysis-header");
    ASSERT_TRUE(header);
    auto* chevron = dynamic_cast<TurningGlyph*>(test::findWidget(
        *header, [](Gtk::Widget& w) { return dynamic_cast<TurningGlyph*>(&w) != nullptr; }));
    ASSERT_TRUE(chevron);
    EXPECT_EQ(chevron->turn().value(), 0) << "closed after a correction";
    header->tap();
    EXPECT_TRUE(reaches([&] { return &chevron->turn(); }, 0.5)) << "half a turn while open";
    header->tap();
    EXPECT_TRUE(reaches([&] { return &chevron->turn(); }, 0));

    // A new attempt starts from the editor's resting looks, not the last attempt's.
    panel->retry();
    // Leaving the result may take a moment, so the idle state is waited for before the editor is
    // opened again.
    ASSERT_TRUE(test::runUntil([&] { return panel->state() == DiscursivePanelState::idle; }));
    panel->expand();
    qshSettle();
    // Both looks ended the last attempt at 1, full and ready. Starting from 0 here shows that the
    // remembered looks were cleared together with the answer.
    EXPECT_EQ(look("discursive-attach", "full")->startValue(), 0);
    EXPECT_EQ(look("discursive-send", "ready")->startValue(), 0);
    // The setting is process-wide, so it is switched back for whatever test runs next.
    MotionPreferences::setAppReduced(false);
  }
}

}  // namespace
}  // namespace pexaro
