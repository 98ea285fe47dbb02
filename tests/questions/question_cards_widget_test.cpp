// The olympiad and ENEM cards and their one-per-page views under Xvfb, over questions served by
// pexaro-devbackend and answered through it: right and wrong answers, the solution, striking,
// a failed send, figures, load-ahead and the page stopwatch, at 600 and 1280 px in both
// reading themes and both card styles (PNGs in test-output/questions).

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/async/completer.h"
#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/motion/frame_ticker.h"
#include "core/motion/ticker.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/widgets/block_math.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/rich_paragraph.h"
#include "core/widgets/zoomable_image.h"
#include "devbackend_process.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/repository/enem_repository.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "features/screens/questions/screens/tabs/bank_tabs.h"
#include "features/screens/questions/services/answer_state_store.h"
#include "features/screens/questions/widgets/desktop/rail_width_slot.h"
#include "features/screens/questions/widgets/enem/enem_page_view_mode.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "features/screens/questions/widgets/question/discursive_answer_panel.h"
#include "features/screens/questions/widgets/question/question_alternatives.h"
#include "features/screens/questions/widgets/question/question_alternatives_rules.h"
#include "features/screens/questions/widgets/question/question_answer_panels.h"
#include "features/screens/questions/widgets/question/question_card.h"
#include "features/screens/questions/widgets/question/question_page_view_mode.h"
#include "features/screens/questions/widgets/question/question_statement.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"
#include "features/screens/questions/widgets/shared/question_card_texts.h"
#include "pexaro_tree_paths.h"
#include "question_blocks.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::findAllWidgets;
using test::findWidget;
using test::findWidgetByName;
using test::findWidgetContainingText;
using test::runTask;
using test::runUntil;

const std::string kCardsBankDir =
    std::string(PEXARO_SOURCE_DIR) + "/tools/devbackend/data/questions";

std::filesystem::path qcOutDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "questions";
  std::filesystem::create_directories(dir);
  return dir;
}

// The seed file, read once (the tests walk it by reference).
const json& qcSeed(const std::string& file) {
  static std::map<std::string, json> seeds;
  auto it = seeds.find(file);
  if (it != seeds.end()) return it->second;
  std::ifstream in(kCardsBankDir + "/" + file);
  std::stringstream s;
  s << in.rdbuf();
  return seeds[file] = json::parse(s.str());
}

// The figures the dev backend serves, read from its folder: same bytes, no network wait.
class QcFigures : public FigureSource {
 public:
  std::optional<double> knownAspect(const std::string& url) override {
    auto pb = load(url, 0);
    if (!pb) return std::nullopt;
    return static_cast<double>(pb->get_width()) / pb->get_height();
  }
  Task<std::optional<double>> aspectOf(std::string url) override { co_return knownAspect(url); }
  Task<Glib::RefPtr<Gdk::Pixbuf>> image(std::string url, int width) override {
    co_return load(url, width);
  }

 private:
  Glib::RefPtr<Gdk::Pixbuf> load(const std::string& url, int width) {
    const auto slash = url.rfind('/');
    const std::string path = kCardsBankDir + "/figures/" + url.substr(slash + 1);
    try {
      if (width <= 0) return Gdk::Pixbuf::create_from_file(path);
      return Gdk::Pixbuf::create_from_file(path, width, -1, true);
    } catch (const Glib::Error&) {
      return {};
    }
  }
};

// `content` in an overlay host, as a screen holds it.
std::unique_ptr<Gtk::Widget> inOverlayHost(Gtk::Widget& content) {
  auto host = std::make_unique<OverlayHost>();
  host->setContent(content);
  return host;
}

// A bank's controller, its first page loaded, given every further page: how many questions.
template <class Controller>
int loadEveryPage(Controller& controller) {
  while (controller.hasMore() && !controller.loadMoreError()) runTask(controller.loadMore());
  return static_cast<int>(controller.questions().size());
}

struct QcPage {
  std::unique_ptr<Gtk::Widget> root;
  Gtk::OffscreenWindow window;
  int width;
  QcPage(std::unique_ptr<Gtk::Widget> r, int w, int h = 1400) : root(std::move(r)), width(w) {
    window.set_default_size(w, h);
    root->set_size_request(w, h);
    window.add(*root);
    window.show_all();
    settle();
  }
  ~QcPage() {
    AppMessage::dismissAll();
    if (auto* host = dynamic_cast<OverlayHost*>(root.get())) host->settleAnimations();
    settle();
    window.remove();
  }
  static void settle() {
    for (int i = 0; i < 12; ++i) {
      test::processGtkEvents();
      test::drainMainContext();
      g_usleep(3000);
    }
  }
  void png(const std::string& file) {
    settle();
    EXPECT_TRUE(test::renderToPng(*root, qcOutDir() / file, width, root->get_allocated_height()));
  }
  Gtk::Widget* named(const std::string& n) { return findWidgetByName(*root, n); }
  std::vector<Gtk::Widget*> allNamed(const std::string& n) {
    return findAllWidgets(*root,
                          [&](Gtk::Widget& w) { return w.get_name() == n && w.is_visible(); });
  }
  bool shows(const std::string& text) {
    auto* w = findWidgetContainingText(*root, text);
    return w && w->is_visible() && w->get_mapped();
  }
};

class QuestionCardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
    static const int fonts = registerAppFonts(defaultFontsDir());
    (void)fonts;
    BlockMath::setFormulaView(typesetFormula);
    MotionPreferences::setAppReduced(true);
    CacheService::resetForTesting();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
    BoxStore::instance().init(dir_.path() / "pexaro_db");
    PreferencesStore::useFileForTesting(dir_.path() / "prefs.json");
    client_ = std::make_unique<SupabaseClient>(
        SupabaseOptions{server().url(), test::DevBackendProcess::kKey, http_,
                        std::make_shared<MemorySessionStorage>(), nullptr});
    runTask(client_->start());
    runTask(client_->auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
  }
  void TearDown() override {
    MotionPreferences::setAppReduced(false);
    CacheService::resetForTesting();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
  }
  static test::DevBackendProcess& server() {
    static test::DevBackendProcess s;
    return s;
  }

  // The first seed question that passes `match`, as the dev backend serves it.
  QuestionPtr olympiad(const std::function<bool(const json&)>& match) {
    for (const auto& q : qcSeed("olympiad_questions.json").at("questions")) {
      if (!match(q)) continue;
      auto got = runTask(QuestionsRepository(*client_).getQuestionById(q.at("id")));
      EXPECT_TRUE(got) << q.at("id");
      return got ? *got : nullptr;
    }
    ADD_FAILURE() << "no such seed question";
    return nullptr;
  }
  static std::string seedKey(const QuestionModel& q, bool right) {
    for (const auto& sq : qcSeed("olympiad_questions.json").at("questions")) {
      if (sq.at("id") != q.id) continue;
      for (const auto& a : sq.at("alternatives"))
        if (a.value("correct", false) == right) return a.at("id");
    }
    return {};
  }
  // The question answered through the backend, right or wrong.
  QuestionAnswerState answered(const QuestionPtr& q, bool right) {
    QuestionAnswerState s;
    s.selectedAlternativeId = seedKey(*q, right);
    s.result =
        runTask(QuestionsRepository(*client_).submitAnswer(*s.selectedAlternativeId, q->id, 12));
    s.isConfirmed = true;
    EXPECT_TRUE(s.result->success);
    return s;
  }

  test::TempDir dir_;
  test::FakeClock clock_;
  std::shared_ptr<SoupHttpClient> http_ = std::make_shared<SoupHttpClient>();
  std::unique_ptr<SupabaseClient> client_;
  std::shared_ptr<QcFigures> figures_ = std::make_shared<QcFigures>();
};

void qcSetLook(QuestionsDisplayNotifier& d, bool dark, bool simple) {
  d.setThemeMode(dark ? QuestionsThemeMode::dark : QuestionsThemeMode::light);
  d.setCardStyle(simple ? QuestionsCardStyle::simple : QuestionsCardStyle::pexaro);
}

std::string qcVariant(bool dark, bool simple, int w) {
  return std::string(dark ? "dark" : "light") + (simple ? "-simple" : "-pexaro") + "-" +
         std::to_string(w);
}

TEST_F(QuestionCardsTest, OlympiadCardsAnsweredRightWrongFailedAndDiscursive) {
  auto triangle = olympiad([](const json& q) {
    return q.value("figures", json::array()).size() == 1 && q.at("type") == "objetiva";
  });
  auto rects =
      olympiad([](const json& q) { return q.value("figures", json::array()).size() == 3; });
  auto lines = olympiad([](const json& q) {
    return q.at("alternatives").size() == 5 && q.at("alternatives")[0].contains("image");
  });
  auto table = olympiad([](const json& q) {
    return q.at("statement").get<std::string>().find("\\begin{array}") != std::string::npos;
  });
  auto written = olympiad([](const json& q) { return q.at("type") == "dissertativa"; });
  ASSERT_TRUE(triangle && rects && lines && table && written);

  const QuestionAnswerState right = answered(triangle, true);
  const QuestionAnswerState wrong = answered(rects, false);
  QuestionAnswerState picked;
  picked.selectedAlternativeId = seedKey(*lines, true);
  QuestionAnswerState failed;  // the call failed: unconfirmed, the choice kept
  failed.selectedAlternativeId = seedKey(*table, false);
  failed.result = AnswerResult::error("connection refused");
  ASSERT_TRUE(wrong.result->correct_alternative_id);
  const std::string wrongTitle = "Ops! A correta era a alternativa " +
                                 *correctLetterOf(*rects, wrong.result->correct_alternative_id) +
                                 ".";

  std::vector<gallery::OlympiadCardSample> samples = {
      {triangle, right}, {rects, wrong}, {lines, picked}, {table, failed}, {written, {}}};
  QuestionsDisplayNotifier display;
  for (bool dark : {true, false})
    for (bool simple : {false, true})
      for (int w : {600, 1280}) {
        qcSetLook(display, dark, simple);
        QcPage page(gallery::olympiadCardsBlock(samples, display, figures_), w, 5200);
        const std::string variant = qcVariant(dark, simple, w);
        SCOPED_TRACE(variant);
        page.png("cards-olympiad-" + variant + ".png");
        EXPECT_TRUE(page.shows("Parabéns, você acertou!"));
        EXPECT_TRUE(page.shows(wrongTitle));
        // The solution opens by itself after the wrong answer only.
        auto solutions = page.allNamed("question-solution");
        ASSERT_EQ(solutions.size(), 2u);
        EXPECT_FALSE(static_cast<QuestionSolutionPanel*>(solutions[0])->expanded());
        EXPECT_TRUE(static_cast<QuestionSolutionPanel*>(solutions[1])->expanded());
        // Three figures: three columns on the wide card, two on the narrow one.
        auto* grid = dynamic_cast<qcard::CellGrid*>(page.named("question-images-grid"));
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(page.shows("Figuras (3)"));
        // Image-only alternatives: a grid of 3 from 560 of width, else 2.
        auto* altGrid = dynamic_cast<qcard::CellGrid*>(page.named("question-alternatives-grid"));
        ASSERT_NE(altGrid, nullptr);
        const int cardWidth = altGrid->get_allocated_width();
        EXPECT_EQ(altGrid->columnsNow(), cardWidth >= 560 ? 3 : 2);
        // The failed send is a note and an enabled confirm, never a wrong answer.
        EXPECT_TRUE(page.shows("Não foi possível enviar sua resposta"));
        EXPECT_EQ(page.allNamed("question-result-wrong").size(), 1u);
        int enabledConfirms = 0;
        for (auto* b : page.allNamed("question-confirm-button"))
          enabledConfirms += static_cast<QuestionConfirmButton*>(b)->enabled() ? 1 : 0;
        EXPECT_EQ(enabledConfirms, 2);  // the picked image and the failed send
        // The written question has no alternatives and no confirm button.
        EXPECT_EQ(page.allNamed("question-alternatives").size(), 4u);
        // The table statement is rich text, as the exam draws it: the table typeset as a
        // formula block, its source a plain line, no Markdown mark left.
        EXPECT_FALSE(page.allNamed("question-display-math").empty());
        EXPECT_TRUE(page.shows("Fonte: secretaria da escola (dados fictícios)."));
        EXPECT_FALSE(page.shows("| Ano |"));
      }
  // The figure grid by width at the pexaro style on 1280: 3 columns.
  qcSetLook(display, true, false);
  QcPage wide(gallery::olympiadCardsBlock({{rects, wrong}}, display, figures_), 1280, 1600);
  EXPECT_EQ(static_cast<qcard::CellGrid*>(wide.named("question-images-grid"))->columnsNow(), 3);
  QcPage narrow(gallery::olympiadCardsBlock({{rects, wrong}}, display, figures_), 600, 1600);
  EXPECT_EQ(static_cast<qcard::CellGrid*>(narrow.named("question-images-grid"))->columnsNow(), 2);
}

// A card handed its answer's notifier when it is made shows that answer from the start and
// follows what is written to it later, as one told to follow it afterwards does.
TEST_F(QuestionCardsTest, ACardMadeWithItsAnswerStateShowsAndFollowsIt) {
  auto rects =
      olympiad([](const json& q) { return q.value("figures", json::array()).size() == 3; });
  ASSERT_TRUE(rects);
  QuestionsDisplayNotifier display;
  auto state = std::make_shared<StateNotifier<QuestionAnswerState>>(answered(rects, true));
  QuestionCardOptions options;
  options.figures = figures_;
  options.state = state;
  auto* card = Gtk::make_managed<QuestionCard>(rects, display, QuestionCardActions{}, options);
  EXPECT_TRUE(card->answerState().isConfirmed);
  QcPage page(inOverlayHost(*card), 600, 2400);
  EXPECT_NE(page.named("question-result-title"), nullptr);
  EXPECT_NE(page.named("question-solution"), nullptr);
  EXPECT_EQ(page.named("question-confirm-button"), nullptr);

  // The answer cleared (another attempt): the confirm button is back, the result gone.
  QuestionAnswerState fresh;
  fresh.selectedAlternativeId = seedKey(*rects, false);
  state->setValue(fresh);
  QcPage::settle();
  EXPECT_FALSE(card->answerState().isConfirmed);
  EXPECT_EQ(page.named("question-result-title"), nullptr);
  EXPECT_NE(page.named("question-confirm-button"), nullptr);
}

// The official solution opened by a click on its header: every line of its text lies inside
// the panel, in both themes and at both widths, also after the window is resized.
TEST_F(QuestionCardsTest, EveryLineOfTheOpenedSolutionIsInsideItsPanel) {
  auto rects =
      olympiad([](const json& q) { return q.value("figures", json::array()).size() == 3; });
  ASSERT_TRUE(rects);
  const QuestionAnswerState right = answered(rects, true);
  QuestionsDisplayNotifier display;
  auto inside = [](Gtk::Widget& text, Gtk::Widget& panel) {
    int x = 0, y = 0;
    if (!text.translate_coordinates(panel, 0, 0, x, y)) return false;
    return y >= 0 && y + text.get_allocated_height() <= panel.get_allocated_height();
  };
  for (bool dark : {true, false})
    for (int w : {600, 1280}) {
      qcSetLook(display, dark, false);
      SCOPED_TRACE(qcVariant(dark, false, w));
      QuestionCardOptions options;
      options.figures = figures_;
      auto* card = Gtk::make_managed<QuestionCard>(rects, display, QuestionCardActions{}, options);
      card->setAnswerState(right);
      QcPage page(inOverlayHost(*card), w, 2400);
      auto* solution = static_cast<QuestionSolutionPanel*>(page.named("question-solution"));
      ASSERT_NE(solution, nullptr);
      ASSERT_FALSE(solution->expanded());
      Gtk::Widget* header = page.named("question-solution-header");
      ASSERT_NE(header, nullptr);
      ASSERT_TRUE(test::pointerClickCentre(*header));
      QcPage::settle();
      ASSERT_TRUE(solution->expanded());
      Gtk::Widget* body = page.named("question-solution-body");
      ASSERT_NE(body, nullptr);
      std::vector<Gtk::Widget*> paragraphs = findAllWidgets(
          *body, [](Gtk::Widget& x) { return dynamic_cast<RichParagraph*>(&x) != nullptr; });
      ASSERT_FALSE(paragraphs.empty());
      for (int width : {w, w - 37}) {
        if (width != w) {
          page.root->set_size_request(width, 2400);
          QcPage::settle();
        }
        for (Gtk::Widget* p : paragraphs) {
          auto* rich = static_cast<RichParagraph*>(p);
          int lw = 0, lh = 0;
          rich->layout()->get_pixel_size(lw, lh);
          EXPECT_LE(lh, rich->get_allocated_height()) << "the text's lines overflow its box";
          EXPECT_TRUE(inside(*rich, *solution)) << "a line of the solution is outside the panel";
        }
      }
      page.png("solution-opened-" + qcVariant(dark, false, w) + ".png");
    }
}

TEST_F(QuestionCardsTest, StrikeByRightClickAndTapSelects) {
  auto triangle = olympiad([](const json& q) {
    return q.value("figures", json::array()).size() == 1 && q.at("type") == "objetiva";
  });
  ASSERT_TRUE(triangle);
  QuestionsDisplayNotifier display;
  std::set<std::string> struck;
  std::optional<std::string> selected;
  QuestionCard* card = nullptr;
  QuestionCardActions actions;
  actions.onSelect = [&](const std::string& id) {
    selected = id;
    QuestionAnswerState s = card->answerState();
    s.selectedAlternativeId = id;
    card->setAnswerState(s);
  };
  actions.onToggleStrike = [&](const std::string& id) {
    if (!struck.erase(id)) struck.insert(id);
    card->setStruckIds(struck);
  };
  QuestionCardOptions options;
  options.figures = figures_;
  options.hideMenu = true;
  auto* raw = new QuestionCard(triangle, display, actions, options);
  card = raw;
  QcPage page(inOverlayHost(*Gtk::manage(raw)), 600, 1400);

  const auto sorted = sortedAlternatives(triangle->alternatives);
  const std::string firstId = sorted[0].id;
  auto* tile = page.named("question-alternative-A");
  ASSERT_NE(tile, nullptr);
  ASSERT_TRUE(tile->get_realized());
  // A right click through the window, on the tile's text.
  auto* text = findWidget(*tile, [](Gtk::Widget& w) { return dynamic_cast<RichParagraph*>(&w); });
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(test::pointerClickAt(*text, 4, 4, 3));
  QcPage::settle();
  EXPECT_TRUE(struck.contains(firstId));
  EXPECT_NE(page.named("question-alternative-struck"), nullptr);
  EXPECT_FALSE(selected);  // striking does not choose
  page.png("cards-olympiad-struck-600.png");

  // A struck alternative can still be chosen; a click on it selects it.
  ASSERT_TRUE(test::pointerClickCentre(*page.named("question-alternative-A")));
  QcPage::settle();
  EXPECT_EQ(selected, firstId);
  // The strike button undoes it, and its click chooses nothing.
  selected.reset();
  auto* undo = page.named("question-strike-button");
  ASSERT_NE(undo, nullptr);
  ASSERT_TRUE(test::pointerClickCentre(*undo));
  QcPage::settle();
  EXPECT_FALSE(struck.contains(firstId));
  EXPECT_FALSE(selected);
  selected = firstId;

  // After confirmation neither tap nor right click does anything.
  QuestionAnswerState done = card->answerState();
  done.isConfirmed = true;
  done.result = AnswerResult{};
  done.result->success = true;
  done.result->correct_alternative_id = sorted[1].id;
  card->setAnswerState(done);
  QcPage::settle();
  auto* confirmed = static_cast<QuestionAlternatives*>(page.named("question-alternatives"));
  confirmed->strikeAlternative(firstId);
  confirmed->tapAlternative(sorted[2].id);
  EXPECT_FALSE(struck.contains(firstId));
  EXPECT_EQ(selected, firstId);
  EXPECT_TRUE(page.shows("Ops! A correta era a alternativa B."));
}

// A click on an alternative's text, its letter or its padding chooses it, in both themes and
// card styles; a drag over the text chooses too and selects no text.
TEST_F(QuestionCardsTest, ClickAnywhereOnAnAlternativeChoosesIt) {
  auto objective = olympiad([](const json& q) {
    if (q.at("type") != "objetiva") return false;
    for (const auto& a : q.at("alternatives"))
      if (a.value("text", "").empty()) return false;
    return true;
  });
  ASSERT_TRUE(objective);
  const auto sorted = sortedAlternatives(objective->alternatives);
  ASSERT_GE(sorted.size(), 3u);
  EnemQuestionPtr enem;
  for (const auto& q : qcSeed("enem_questions.json").at("questions"))
    if (q.at("files").empty()) {
      enem = *runTask(EnemRepository(*client_).getQuestionById(q.at("id")));
      break;
    }
  ASSERT_TRUE(enem);
  auto paragraphIn = [](Gtk::Widget& tile) {
    return dynamic_cast<RichParagraph*>(
        findWidget(tile, [](Gtk::Widget& w) { return dynamic_cast<RichParagraph*>(&w); }));
  };

  QuestionsDisplayNotifier display;
  for (bool dark : {true, false})
    for (bool simple : {false, true})
      for (int w : {600, 1280}) {
        qcSetLook(display, dark, simple);
        SCOPED_TRACE(qcVariant(dark, simple, w));
        std::vector<std::string> chosen;
        QuestionCard* card = nullptr;
        QuestionCardActions actions;
        actions.onSelect = [&](const std::string& id) {
          chosen.push_back(id);
          QuestionAnswerState st = card->answerState();
          st.selectedAlternativeId = id;
          card->setAnswerState(st);
        };
        actions.onToggleStrike = [](const std::string&) {};
        QuestionCardOptions options;
        options.figures = figures_;
        options.hideMenu = true;
        card = new QuestionCard(objective, display, actions, options);
        QcPage page(inOverlayHost(*Gtk::manage(card)), w, 1400);

        // The text of B (its middle, where a drag would start a selection).
        auto* tileB = page.named("question-alternative-B");
        ASSERT_NE(tileB, nullptr);
        RichParagraph* textB = paragraphIn(*tileB);
        ASSERT_NE(textB, nullptr);
        ASSERT_TRUE(test::pointerClickCentre(*textB));
        QcPage::settle();
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(chosen.back(), sorted[1].id);
        // The letter of C, then the padding of A (its top left corner).
        auto* tileC = page.named("question-alternative-C");
        ASSERT_NE(tileC, nullptr);
        Gtk::Widget* letterC = findWidget(*tileC, [](Gtk::Widget& x) {
          return dynamic_cast<qcard::LetterBadge*>(&x) ||
                 x.get_name() == "question-alternative-tag";
        });
        ASSERT_NE(letterC, nullptr);
        ASSERT_TRUE(test::pointerClickCentre(*letterC));
        QcPage::settle();
        ASSERT_EQ(chosen.size(), 2u);
        EXPECT_EQ(chosen.back(), sorted[2].id);
        ASSERT_TRUE(test::pointerClickAt(*page.named("question-alternative-A"), 3, 3));
        QcPage::settle();
        ASSERT_EQ(chosen.size(), 3u);
        EXPECT_EQ(chosen.back(), sorted[0].id);
        // No text of a tile takes the focus or a selection.
        textB = paragraphIn(*page.named("question-alternative-B"));
        ASSERT_NE(textB, nullptr);
        EXPECT_FALSE(textB->get_can_focus());
        EXPECT_EQ(textB->selection().first, textB->selection().second);
      }

  // The ENEM card: a click on the text of B chooses "B".
  for (bool simple : {false, true}) {
    qcSetLook(display, true, simple);
    std::vector<std::string> letters;
    EnemQuestionCardActions actions;
    actions.onSelect = [&](const std::string& letter) { letters.push_back(letter); };
    EnemQuestionCardOptions options;
    options.figures = figures_;
    auto* card = new EnemQuestionCard(enem, display, actions, options);
    QcPage page(inOverlayHost(*Gtk::manage(card)), 600, 2400);
    auto* tileB = page.named("enem-alternative-B");
    ASSERT_NE(tileB, nullptr);
    RichParagraph* textB = paragraphIn(*tileB);
    ASSERT_NE(textB, nullptr);
    ASSERT_TRUE(test::pointerClickCentre(*textB));
    QcPage::settle();
    EXPECT_EQ(letters, std::vector<std::string>{"B"});
  }
}

// Every alternative a picture: the grid. A click on a picture, on its letter or on the tile's
// padding chooses the alternative; the zoom button beside the letter chooses nothing.
TEST_F(QuestionCardsTest, AClickOnAPictureOnlyAlternativeChoosesIt) {
  auto pictures = olympiad([](const json& q) {
    if (q.at("type") != "objetiva" || q.at("alternatives").size() < 2) return false;
    for (const auto& a : q.at("alternatives"))
      if (!a.value("text", "").empty() || !a.contains("image")) return false;
    return true;
  });
  ASSERT_TRUE(pictures);
  const auto sorted = sortedAlternatives(pictures->alternatives);
  ASSERT_GE(sorted.size(), 3u);
  QuestionsDisplayNotifier display;
  for (bool dark : {true, false})
    for (bool simple : {false, true})
      for (int w : {600, 1280}) {
        qcSetLook(display, dark, simple);
        SCOPED_TRACE(qcVariant(dark, simple, w));
        std::vector<std::string> chosen;
        QuestionCard* card = nullptr;
        QuestionCardActions actions;
        actions.onSelect = [&](const std::string& id) {
          chosen.push_back(id);
          QuestionAnswerState st = card->answerState();
          st.selectedAlternativeId = id;
          card->setAnswerState(st);
        };
        actions.onToggleStrike = [](const std::string&) {};
        QuestionCardOptions options;
        options.figures = figures_;
        options.hideMenu = true;
        card = new QuestionCard(pictures, display, actions, options);
        QcPage page(inOverlayHost(*Gtk::manage(card)), w, 1400);
        ASSERT_NE(page.named("question-alternatives-grid"), nullptr);

        auto pictureIn = [&](const char* tile) -> Gtk::Widget* {
          Gtk::Widget* t = page.named(tile);
          return t ? findWidgetByName(*t, "zoomable-image") : nullptr;
        };
        Gtk::Widget* pictureB = pictureIn("question-alternative-B");
        ASSERT_NE(pictureB, nullptr);
        ASSERT_TRUE(test::pointerClickCentre(*pictureB));
        QcPage::settle();
        ASSERT_EQ(chosen.size(), 1u) << "a click on the picture of B chose nothing";
        EXPECT_EQ(chosen.back(), sorted[1].id);
        EXPECT_EQ(page.named("zoom-fullscreen"), nullptr) << "the picture itself does not zoom";

        Gtk::Widget* tileC = page.named("question-alternative-C");
        ASSERT_NE(tileC, nullptr);
        Gtk::Widget* letterC = findWidget(
            *tileC, [](Gtk::Widget& x) { return dynamic_cast<qcard::LetterBadge*>(&x); });
        ASSERT_NE(letterC, nullptr);
        ASSERT_TRUE(test::pointerClickCentre(*letterC));
        QcPage::settle();
        ASSERT_EQ(chosen.size(), 2u);
        EXPECT_EQ(chosen.back(), sorted[2].id);
        ASSERT_TRUE(
            test::pointerClickAt(*page.named("question-alternative-A"), 3,
                                 page.named("question-alternative-A")->get_allocated_height() - 4));
        QcPage::settle();
        ASSERT_EQ(chosen.size(), 3u);
        EXPECT_EQ(chosen.back(), sorted[0].id);

        // The zoom button opens the picture and chooses nothing.
        Gtk::Widget* zoomA =
            findWidgetByName(*page.named("question-alternative-A"), "question-zoom-button");
        ASSERT_NE(zoomA, nullptr);
        ASSERT_TRUE(test::pointerClickCentre(*zoomA));
        QcPage::settle();
        EXPECT_EQ(chosen.size(), 3u);
      }
}

TEST_F(QuestionCardsTest, EnemCardsRightWrongAndFilesOutsideTheStatement) {
  EnemRepository repo(*client_);
  const json& seed = qcSeed("enem_questions.json");
  EnemQuestionPtr files, plain, other;
  std::string filesKey, plainKey;
  for (const auto& q : seed.at("questions")) {
    if (!files && q.at("files").size() == 2) {
      files = *runTask(repo.getQuestionById(q.at("id")));
      filesKey = q.at("correct");
    } else if (!plain && q.at("files").empty() && q.value("language", json()).is_null()) {
      plain = *runTask(repo.getQuestionById(q.at("id")));
      plainKey = q.at("correct");
    } else if (!other && q.value("language", json()).is_string()) {
      other = *runTask(repo.getQuestionById(q.at("id")));
    }
  }
  ASSERT_TRUE(files && plain && other);
  auto answer = [&](const EnemQuestionPtr& q, const std::string& letter) {
    EnemAnswerState s;
    s.selectedLetter = letter;
    s.result = runTask(repo.submitAnswer(q->id, letter, 9));
    s.isConfirmed = true;
    EXPECT_TRUE(s.result->success);
    return s;
  };
  const std::string wrongLetter = filesKey == "A" ? "B" : "A";
  EnemAnswerState right = answer(plain, plainKey);
  EnemAnswerState wrong = answer(files, wrongLetter);
  EnemAnswerState failed;
  failed.selectedLetter = "C";
  failed.result = EnemAnswerResult::error("timeout");

  QuestionsDisplayNotifier display;
  for (bool dark : {true, false})
    for (bool simple : {false, true})
      for (int w : {600, 1280}) {
        qcSetLook(display, dark, simple);
        QcPage page(gallery::enemCardsBlock({{plain, right}, {files, wrong}, {other, failed}},
                                            display, figures_),
                    w, 4200);
        const std::string variant = qcVariant(dark, simple, w);
        SCOPED_TRACE(variant);
        page.png("cards-enem-" + variant + ".png");
        EXPECT_TRUE(page.shows("Parabéns, você acertou!"));
        EXPECT_TRUE(page.shows("Ops! A correta era a alternativa " + filesKey + "."));
        EXPECT_TRUE(page.shows("Figuras (2)"));
        EXPECT_TRUE(page.shows("Não foi possível enviar sua resposta"));
        // The right alternative green, the chosen wrong one red, the rest idle.
        EXPECT_EQ(page.allNamed("question-status-check").size(), 2u);
        EXPECT_EQ(page.allNamed("question-status-cross").size(), 1u);
        // Figure tiles: half the card less the gap, kept within 120..400.
        auto* grid = dynamic_cast<qcard::CellGrid*>(page.named("enem-files-grid"));
        ASSERT_NE(grid, nullptr);
        const double cw = grid->get_allocated_width();
        EXPECT_EQ(grid->shapeFor(static_cast<int>(cw)).cellWidth,
                  std::clamp((cw - 8) / 2, 120.0, 400.0));
        if (!simple) {
          EXPECT_TRUE(page.shows("ENEM"));
        }
      }
}

TEST_F(QuestionCardsTest, OlympiadPageViewLoadsAheadAndTimesEachPage) {
  QuestionsController controller(QuestionsRouteParams{}, *client_);
  runTask(controller.initialized());
  ASSERT_EQ(controller.questions().size(), 10u);
  QuestionsDisplayNotifier display;
  std::vector<int> changes;
  for (bool dark : {true, false})
    for (int w : {600, 1280}) {
      qcSetLook(display, dark, false);
      QcPage page(gallery::olympiadPageViewBlock(controller, display, figures_), w, 1000);
      page.png("page-olympiad-" + qcVariant(dark, false, w) + ".png");
      EXPECT_TRUE(page.shows("1/" + std::to_string(controller.questions().size())));
      EXPECT_FALSE(reinterpret_cast<intptr_t>(
          page.named("question-page-previous")->get_data("pexaro-enabled")));
    }
  qcSetLook(display, true, false);
  QcPage page(gallery::olympiadPageViewBlock(controller, display, figures_), 600, 1000);
  auto* view = static_cast<QuestionPageViewMode*>(
      findWidget(*page.root, [](Gtk::Widget& w) { return w.get_name() == "question-page-view"; }));
  ASSERT_NE(view, nullptr);

  // Moving within the first pages asks for nothing; the third-last one loads the next page.
  view->goTo(6);
  QcPage::settle();
  EXPECT_EQ(controller.questions().size(), 10u);
  view->goTo(7);
  ASSERT_TRUE(runUntil([&] { return controller.questions().size() == 20u; }));
  // The counter follows on a later turn of the loop, later still on a busy machine.
  EXPECT_TRUE(runUntil([&] { return page.shows("8/20"); }));

  // The time sent counts from the last move. The feed's order varies: answer the first question
  // with alternatives from the ninth on.
  int target = 8;
  while (target < 20 && !controller.questions()[static_cast<size_t>(target)]->isObjective())
    ++target;
  ASSERT_LT(target, 20) << "no question with alternatives on the second page";
  clock_.advance(std::chrono::milliseconds(4000));
  EXPECT_EQ(view->pageSeconds(), 4);
  view->goTo(target);
  EXPECT_EQ(view->pageSeconds(), 0);
  auto q = controller.questions()[static_cast<size_t>(target)];
  controller.selectAlternative(seedKey(*q, false), q->id);
  QcPage::settle();
  clock_.advance(std::chrono::milliseconds(3200));
  runTask(view->confirmAnswer());
  QcPage::settle();
  auto state = controller.getAnswerState(q->id);
  EXPECT_TRUE(state.isConfirmed);
  EXPECT_EQ(state.timeSpentSeconds, 3);
  EXPECT_TRUE(runUntil([&] { return page.named("question-result-wrong") != nullptr; }));
  page.png("page-olympiad-answered-600.png");
}

TEST_F(QuestionCardsTest, EnemPageViewLoadsTwoAheadAndConfirmsFromItsBar) {
  EnemController controller(*client_);
  runTask(controller.ensureLoaded());
  ASSERT_EQ(controller.questions().size(), 10u);
  QuestionsDisplayNotifier display;
  for (bool dark : {true, false})
    for (int w : {600, 1280}) {
      qcSetLook(display, dark, false);
      QcPage page(gallery::enemPageViewBlock(controller, display, figures_), w, 1000);
      page.png("page-enem-" + qcVariant(dark, false, w) + ".png");
      EXPECT_TRUE(page.shows("1/10"));
    }
  QcPage page(gallery::enemPageViewBlock(controller, display, figures_), 600, 1000);
  auto* view = static_cast<EnemPageViewMode*>(
      findWidget(*page.root, [](Gtk::Widget& w) { return w.get_name() == "enem-page-view"; }));
  ASSERT_NE(view, nullptr);
  view->goTo(7);
  QcPage::settle();
  EXPECT_EQ(controller.questions().size(), 10u);
  view->goTo(8);
  ASSERT_TRUE(runUntil([&] { return controller.questions().size() == 20u; }));

  auto q = controller.questions()[8];
  controller.selectLetter("A", q->id);
  clock_.advance(std::chrono::milliseconds(2500));
  runTask(view->confirmAnswer());
  QcPage::settle();
  auto state = controller.getAnswerState(q->id);
  EXPECT_TRUE(state.isConfirmed);
  EXPECT_EQ(state.timeSpentSeconds, 2);
  // The bar's banner carries "Próxima" while a later question is loaded.
  EXPECT_NE(page.named("question-result-next"), nullptr);
  page.png("page-enem-answered-600.png");
}

// The confirm button takes no tap while sending or without a choice; a question type the app
// does not know shows its statement only, never an answer panel or a "Discursiva" note.
TEST_F(QuestionCardsTest, ConfirmGuardsAndUnknownQuestionType) {
  int confirms = 0;
  auto confirm = [&]() -> Task<void> {
    ++confirms;
    co_return;
  };
  QuestionConfirmButton sending(true, true, confirm);
  sending.tap();
  QuestionConfirmButton empty(false, false, confirm);
  empty.tap();
  EXPECT_EQ(confirms, 0);
  QuestionConfirmButton ready(true, false, confirm);
  ready.tap();
  test::drainMainContext();
  EXPECT_EQ(confirms, 1);
  EXPECT_NE(findWidgetContainingText(empty, "Selecione uma alternativa"), nullptr);
  EXPECT_NE(findWidgetContainingText(ready, "Confirmar Resposta"), nullptr);

  auto triangle = olympiad([](const json& q) {
    return q.value("figures", json::array()).size() == 1 && q.at("type") == "objetiva";
  });
  ASSERT_TRUE(triangle);
  QuestionModel odd = *triangle;
  odd.question_type = "redacao";
  QuestionsDisplayNotifier display;
  QuestionCardOptions options;
  options.figures = figures_;
  auto* card = Gtk::make_managed<QuestionCard>(std::make_shared<const QuestionModel>(odd), display,
                                               QuestionCardActions{}, options);
  QcPage page(inOverlayHost(*card), 600, 1200);
  EXPECT_NE(page.named("question-statement-area"), nullptr);
  EXPECT_NE(page.named("question-images"), nullptr);
  EXPECT_EQ(page.named("question-alternatives"), nullptr);
  EXPECT_EQ(page.named("question-confirm-button"), nullptr);
  EXPECT_EQ(page.named("question-discursive-note"), nullptr);
  EXPECT_FALSE(page.shows("Discursiva"));
}

// The confirm button fades between its looks over 250 ms, also when its card builds it again
// for the same question; the solution's chevron turns half a turn and its opened part fades in.
// With reduced motion every change lands at once.
TEST_F(QuestionCardsTest, ConfirmFadesAndSolutionTurnsAndFadesIn) {
  auto confirm = []() -> Task<void> { co_return; };
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    MotionPreferences::setAppReduced(reduced);
    Gtk::OffscreenWindow window;
    Gtk::Box box(Gtk::ORIENTATION_VERTICAL);
    window.set_default_size(600, 600);
    window.add(box);
    window.show_all();
    ConfirmButtonMemory memory;
    const int question = 1, another = 2;
    auto place = [&](bool selected, const void* q) {
      for (Gtk::Widget* child : box.get_children()) box.remove(*child);
      auto* b = Gtk::make_managed<QuestionConfirmButton>(selected, false, confirm, &memory, q);
      box.pack_start(*b, Gtk::PACK_SHRINK);
      box.show_all();
      test::processGtkEvents();
      return b;
    };
    EXPECT_NEAR(place(false, &question)->opacityNow(), 0.45, 1e-9);
    auto* chosen = place(true, &question);
    if (!reduced) {
      EXPECT_LT(chosen->opacityNow(), 0.9) << "starts from the look shown before";
      EXPECT_TRUE(runUntil([&] { return chosen->opacityNow() >= 1.0; }));
    }
    EXPECT_NEAR(chosen->opacityNow(), 1.0, 1e-9);
    EXPECT_NEAR(place(false, &another)->opacityNow(), 0.45, 1e-9) << "another question: no fade";

    for (Gtk::Widget* child : box.get_children()) box.remove(*child);
    QuestionsDisplayNotifier display;
    auto* panel = Gtk::make_managed<QuestionSolutionPanel>("A área é 12.", false, display);
    box.pack_start(*panel, Gtk::PACK_SHRINK);
    box.show_all();
    test::processGtkEvents();
    EXPECT_EQ(panel->chevronTurn(), 0);
    panel->toggle();
    if (!reduced) {
      EXPECT_LT(panel->chevronTurn(), 1);
      EXPECT_LT(panel->bodyOpacity(), 1);
      EXPECT_TRUE(runUntil([&] { return panel->chevronTurn() >= 1 && panel->bodyOpacity() >= 1; }));
    }
    EXPECT_EQ(panel->chevronTurn(), 1);
    EXPECT_EQ(panel->bodyOpacity(), 1);
    panel->toggle();
    EXPECT_TRUE(runUntil([&] { return panel->chevronTurn() <= 0; })) << "and back";
    window.remove();
  }
}

// The tiles are made again on every change of the answer: a picked or confirmed tile's letter
// eases from the look it showed before to its new one, in the ENEM and the olympiad cards alike;
// a card handed another question, a view just made and reduced motion show the new look at once.
TEST_F(QuestionCardsTest, ARebuiltTileEasesFromTheLookItShowed) {
  EnemRepository repo(*client_);
  const json& seed = qcSeed("enem_questions.json");
  std::vector<EnemQuestionPtr> enem;
  for (const auto& q : seed.at("questions")) {
    if (enem.size() == 2) break;
    enem.push_back(*runTask(repo.getQuestionById(q.at("id"))));
  }
  ASSERT_EQ(enem.size(), 2u);
  QuestionPtr olympiadQ = olympiad(
      [](const json& q) { return q.at("type") == "objetiva" && q.at("alternatives").size() >= 4; });
  ASSERT_TRUE(olympiadQ);
  QuestionsDisplayNotifier display;
  qcSetLook(display, true, false);
  auto badgeOf = [](Gtk::Widget& root, const std::string& letter) {
    return dynamic_cast<qcard::LetterBadge*>(findWidget(root, [&](Gtk::Widget& w) {
      auto* b = dynamic_cast<qcard::LetterBadge*>(&w);
      return b && b->letter() == letter;
    }));
  };
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    MotionPreferences::setAppReduced(reduced);
    Gtk::OffscreenWindow window;
    Gtk::Box box(Gtk::ORIENTATION_VERTICAL);
    window.set_default_size(600, 1400);
    window.add(box);
    auto* card = Gtk::make_managed<EnemQuestionCard>(enem[0], display, EnemQuestionCardActions{},
                                                     EnemQuestionCardOptions{.figures = figures_});
    auto* alternatives = Gtk::make_managed<QuestionAlternatives>(
        QuestionAlternativesInput{olympiadQ->alternatives}, display, [](const std::string&) {});
    box.pack_start(*card, Gtk::PACK_SHRINK);
    box.pack_start(*alternatives, Gtk::PACK_SHRINK);
    window.show_all();
    test::processGtkEvents();

    const auto sorted = sortedAlternatives(olympiadQ->alternatives);
    struct Case {
      std::string name;
      std::function<void()> pick;
      std::function<qcard::LetterBadge*()> badge;
    };
    const std::vector<Case> cases{
        {"enem",
         [&] {
           EnemAnswerState s;
           s.selectedLetter = "B";
           card->setState(s);
         },
         [&] { return badgeOf(*card, "B"); }},
        {"olympiad",
         [&] {
           QuestionAlternativesInput in{olympiadQ->alternatives};
           in.selectedAlternativeId = sorted[1].id;
           alternatives->setInput(in);
         },
         [&] { return badgeOf(*alternatives, "B"); }},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const qcard::BoxLook idle = c.badge()->shownLook();
      c.pick();
      qcard::LetterBadge* picked = c.badge();
      ASSERT_NE(picked, nullptr);
      ASSERT_TRUE(picked->highlighted());
      qcard::BoxLook target = picked->shownLook();
      if (!reduced) {
        EXPECT_EQ(picked->shownLook(), idle) << "starts from the idle letter shown before";
        EXPECT_TRUE(runUntil([&] {
          const qcard::BoxLook now = c.badge()->shownLook();
          return now.borderWidth == 0 && now.ink == palette::kWhite;
        }));
        target = c.badge()->shownLook();
      }
      EXPECT_EQ(target.borderWidth, 0) << "ends filled, without the idle ring";
      EXPECT_EQ(target.ink, palette::kWhite);
    }

    // Another question in the same card: its tiles take their look at once.
    card->setQuestion(enem[1]);
    EnemAnswerState s;
    s.selectedLetter = "C";
    card->setState(s);
    EXPECT_EQ(badgeOf(*card, "C")->shownLook().borderWidth, 0);
    EXPECT_EQ(badgeOf(*card, "B")->shownLook().borderWidth, 1.5);
    window.remove();
  }
}

// A display formula cut at its relation signs keeps its pieces on one row while they fit.
TEST_F(QuestionCardsTest, DisplayFormulaStaysOnOneRowWhileItFits) {
  QuestionsDisplayNotifier display;
  QuestionStatementInput in;
  in.text = "Seja $$a = g\\left(\\frac{x + 1}{2}\\right) + 3x - 7$$ para todo $x$.";
  auto* statement = Gtk::make_managed<QuestionStatement>(in, display, figures_);
  QcPage page(inOverlayHost(*statement), 1280, 400);
  auto* block = dynamic_cast<BlockMath*>(page.named("question-display-math"));
  ASSERT_NE(block, nullptr);
  ASSERT_GE(block->lineCount(), 2);
  EXPECT_EQ(block->rowCountFor(block->get_allocated_width()), 1);
  int natural = 0, minimum = 0;
  block->get_preferred_width(minimum, natural);
  EXPECT_LT(natural, 1280);
  EXPECT_GT(block->rowCountFor(minimum), 1);  // a narrow card still breaks it
  page.png("statement-display-math-1280.png");
}

// The widgets under `root` (itself included) that own a GDK window, input-only ones too, but
// text fields, scrollers and what they hold, which need theirs, and the toolkit's selectable
// text (paragraphs, formulas, the selection area) and zoomable figures, which still take the
// pointer through windows of their own.
bool qcMayOwnAWindow(GtkWidget* w) {
  if (GTK_IS_TEXT_VIEW(w) || GTK_IS_ENTRY(w) || GTK_IS_SCROLLED_WINDOW(w)) return true;
  Gtk::Widget* widget = Glib::wrap(w);
  return dynamic_cast<RichParagraph*>(widget) || dynamic_cast<SelectionArea*>(widget) ||
         dynamic_cast<ZoomableImage*>(widget) ||
         std::string(G_OBJECT_TYPE_NAME(w)).find("ZephMathView") != std::string::npos;
}

std::vector<std::string> qcWindowOwners(Gtk::Widget& root) {
  std::vector<std::string> owners;
  std::function<void(GdkWindow*)> walk = [&](GdkWindow* window) {
    gpointer data = nullptr;
    gdk_window_get_user_data(window, &data);
    if (data && GTK_IS_WIDGET(data)) {
      auto* w = GTK_WIDGET(data);
      if (w == root.gobj() || gtk_widget_is_ancestor(w, root.gobj())) {
        bool needsOne = false;
        for (GtkWidget* p = w; p; p = p == root.gobj() ? nullptr : gtk_widget_get_parent(p))
          needsOne = needsOne || qcMayOwnAWindow(p);
        if (!needsOne) {
          std::string chain =
              std::string(G_OBJECT_TYPE_NAME(w)) + " \"" + gtk_widget_get_name(w) + "\"";
          for (GtkWidget* p = gtk_widget_get_parent(w); p && p != root.gobj();
               p = gtk_widget_get_parent(p))
            chain += std::string(" < ") + G_OBJECT_TYPE_NAME(p) + ":" + gtk_widget_get_name(p);
          owners.push_back(chain);
        }
      }
    }
    for (GList* l = gdk_window_peek_children(window); l; l = l->next) walk(GDK_WINDOW(l->data));
  };
  if (GdkWindow* top = gtk_widget_get_window(gtk_widget_get_toplevel(root.gobj()))) walk(top);
  return owners;
}

std::string qcJoined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += p + "; ";
  return out;
}

// The room both banks' lists leave around their cards, by one rule: 12 above on desktop and
// `narrowTop` above the narrow list; 48 below in the workspace, 40 elsewhere; a grid has 24 at
// its sides outside the workspace and none inside.
void expectListRoom(BankTabView& tab, double narrowTop) {
  const auto& pad = tab.questionList().padding();
  const bool desktop = tab.get_allocated_width() >= 700;
  EXPECT_EQ(pad.top, desktop ? 12 : narrowTop);
  EXPECT_EQ(pad.bottom, tab.inWorkspace() ? 48 : 40);
  if (desktop && tab.columnCount() == 2)
    EXPECT_EQ(pad.side, tab.inWorkspace() ? 0 : 24);
  else
    EXPECT_EQ(pad.side, 16);
}

// The bank's list over the whole seeded olympiad bank, narrow and wide: cards exist only around
// the view and own no window; far ones are built when the list gets there; the grid pairs them
// top-aligned, the odd last one beside an empty half, and the footer closes the list.
TEST_F(QuestionCardsTest, BankListBuildsOnlyTheCardsAroundTheView) {
  QuestionsController controller(QuestionsRouteParams{}, *client_);
  runTask(controller.initialized());
  const int n = loadEveryPage(controller);
  ASSERT_GT(n, 40);
  QuestionsDisplayNotifier display;
  BankSession session;
  for (int w : {600, 1280}) {
    SCOPED_TRACE(w);
    auto* tab = BankTabView::olympiad(controller, display, session, BankTabHost{});
    tab->setLayout(w >= 700, QuestionsViewMode::list);
    QcPage page(inOverlayHost(*tab), w, 900);
    ASSERT_EQ(tab->cardCount(), n);
    EXPECT_EQ(tab->scroller()->get_vadjustment()->get_value(), 0) << "the space above in view";
    ASSERT_TRUE(w == 600 || tab->inWorkspace());
    expectListRoom(*tab, 20);
    const int built = tab->builtCardCount();
    EXPECT_GE(built, 1);
    EXPECT_LE(built, 4 * tab->columnCount()) << "cards only around the view";
    Gtk::Widget* first = tab->cardAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->get_mapped());
    gpointer firstAlive = first->gobj();
    g_object_add_weak_pointer(G_OBJECT(first->gobj()), &firstAlive);
    EXPECT_EQ(tab->cardAt(n - 1), nullptr);
    for (int i = 0; i < n; ++i)
      if (Gtk::Widget* card = tab->cardAt(i))
        EXPECT_EQ(qcJoined(qcWindowOwners(*card)), "") << "card " << i;
    if (tab->columnCount() == 2) {
      Gtk::Widget* second = tab->cardAt(1);
      ASSERT_NE(second, nullptr);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      first->translate_coordinates(*tab, 0, 0, x0, y0);
      second->translate_coordinates(*tab, 0, 0, x1, y1);
      EXPECT_EQ(y0, y1);
      EXPECT_GT(x1, x0 + first->get_allocated_width() - 1);
    }
    // The far end: built when the list gets there, the first ones let go.
    // Each stop is read once the list is at rest: its margin's rows are built after a painted
    // frame, and only the cards it lets go of push the first one out of the spares.
    for (int part = 1; part < 4; ++part) {
      ASSERT_NE(tab->revealCard(n * part / 4), nullptr);
      test::runUntilSettled(*tab);
    }
    Gtk::Widget* last = tab->revealCard(n - 1);
    ASSERT_NE(last, nullptr);
    test::runUntilSettled(*tab);
    tab->scrollTo(tab->scroller()->get_vadjustment()->get_upper());
    test::runUntilSettled(*tab);
    last = tab->cardAt(n - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->get_mapped());
    EXPECT_EQ(tab->cardAt(0), nullptr);
    EXPECT_EQ(firstAlive, nullptr) << "a card the list left far behind is freed";
    if (firstAlive) g_object_remove_weak_pointer(G_OBJECT(firstAlive), &firstAlive);
    EXPECT_LE(tab->builtCardCount(), 4 * tab->columnCount());
    // Every page is in: the end's footer shows once the view is at the end. The figures that came
    // made the cards in view taller, and the far lines built have their real heights now, so the
    // end may have moved further down: gone to again, as a person presses End again, whenever it
    // has moved away.
    auto adj = tab->scroller()->get_vadjustment();
    EXPECT_TRUE(test::runUntil([&] {
      if (adj->get_value() < adj->get_upper() - adj->get_page_size() - 1)
        tab->scrollTo(adj->get_upper());
      return page.shows("Fim das questões disponíveis");
    }));
    if (tab->columnCount() == 2 && n % 2 == 1) {
      Gtk::Widget* beside = tab->cardAt(n - 2);
      ASSERT_NE(beside, nullptr);
      EXPECT_LT(last->get_allocated_width(), tab->get_allocated_width() / 2 + 1);
      int xl = 0, yl = 0, xb = 0, yb = 0;
      last->translate_coordinates(*tab, 0, 0, xl, yl);
      beside->translate_coordinates(*tab, 0, 0, xb, yb);
      EXPECT_GT(yl, yb) << "the odd last card starts a line of its own";
      EXPECT_LE(xl, xb) << "in the left half";
    }
    page.png("bank-list-end-" + std::to_string(w) + ".png");
  }
}

// Figures that are on their way and never arrive (a network that accepts and then says
// nothing): every request waits until the test lets them all arrive at once.
class QcStalledFigures : public FigureSource {
 public:
  std::optional<double> knownAspect(const std::string&) override { return std::nullopt; }
  Task<std::optional<double>> aspectOf(std::string url) override {
    asked.insert(url);
    co_await arrival_.future();
    co_return 4.0 / 3.0;
  }
  Task<Glib::RefPtr<Gdk::Pixbuf>> image(std::string url, int) override {
    asked.insert(url);
    co_await arrival_.future();
    co_return Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 40, 30);
  }
  void arrive() { arrival_.complete(); }
  std::set<std::string> asked;

 private:
  Completer<void> arrival_;
};

// A card whose figure is still on its way is freed as soon as the list leaves it behind, at both
// widths: the figure's load holds it only weakly, and a figure that arrives after its card has
// gone touches nothing.
TEST_F(QuestionCardsTest, ABankCardLeftBehindIsFreedWhileItsFigureIsStillOnItsWay) {
  QuestionsController controller(QuestionsRouteParams{}, *client_);
  runTask(controller.initialized());
  const int n = loadEveryPage(controller);
  ASSERT_GT(n, 40);
  QuestionsDisplayNotifier display;
  BankSession session;
  for (int w : {600, 1280}) {
    SCOPED_TRACE(w);
    auto figures = std::make_shared<QcStalledFigures>();
    BankTabHost host;
    host.figures = figures;
    auto* tab = BankTabView::olympiad(controller, display, session, std::move(host));
    tab->setLayout(w >= 700, QuestionsViewMode::list);
    QcPage page(inOverlayHost(*tab), w, 900);
    // The first card with a figure, revealed: its figure is asked for and never comes.
    int withFigure = -1;
    for (int i = 0; i < n && withFigure < 0; ++i)
      if (!controller.questions()[static_cast<size_t>(i)]->question_assets.empty()) withFigure = i;
    ASSERT_GE(withFigure, 0) << "the seeded bank has a question with a figure";
    ASSERT_LT(withFigure, n / 2) << "one in the first half, so the list leaves it far behind";
    Gtk::Widget* card = tab->revealCard(withFigure);
    ASSERT_NE(card, nullptr);
    test::runUntilSettled(*tab);
    card = tab->cardAt(withFigure);
    ASSERT_NE(card, nullptr);
    auto* image = static_cast<ZoomableImage*>(findWidget(
        *card, [](Gtk::Widget& x) { return dynamic_cast<ZoomableImage*>(&x) != nullptr; }));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(card->get_mapped());
    EXPECT_FALSE(image->aspect().has_value()) << "its figure is still on its way";
    EXPECT_FALSE(figures->asked.empty());
    gpointer alive = card->gobj();
    g_object_add_weak_pointer(G_OBJECT(alive), &alive);
    // Straight to the far end (the scrollbar dragged down, the End key): the list needs fewer
    // lines there than it built at the top, so some of its lines wait in its pool.
    tab->scrollTo(tab->scroller()->get_vadjustment()->get_upper());
    test::runUntilSettled(*tab);
    EXPECT_EQ(tab->cardAt(withFigure), nullptr);
    EXPECT_EQ(alive, nullptr) << "the card left behind is freed, its figure still on its way";
    if (alive) g_object_remove_weak_pointer(G_OBJECT(alive), &alive);
    // Every figure arrives at last: the cards still shown take theirs, the freed ones nothing.
    figures->arrive();
    test::runUntilSettled(*tab);
    // The list's end asks for one more page: the footer shows once the empty page is back.
    EXPECT_TRUE(test::runUntil([&] { return page.shows("Fim das questões disponíveis"); }));
    page.png("bank-list-stalled-figures-" + std::to_string(w) + ".png");
  }
}

// The ENEM list at its narrow and wide sizes: the same lazily built list, every card but the
// last loaded one with its next action, and no card owning a window.
TEST_F(QuestionCardsTest, EnemBankListBuildsOnlyTheCardsAroundTheView) {
  EnemController controller(*client_);
  runTask(controller.ensureLoaded());
  const int n = loadEveryPage(controller);
  ASSERT_GT(n, 40);
  QuestionsDisplayNotifier display;
  BankSession session;
  for (int w : {600, 1280}) {
    SCOPED_TRACE(w);
    auto* tab = BankTabView::enem(controller, display, session, BankTabHost{});
    tab->setLayout(w >= 700, QuestionsViewMode::list);
    QcPage page(inOverlayHost(*tab), w, 900);
    ASSERT_EQ(tab->cardCount(), n);
    EXPECT_LE(tab->builtCardCount(), 4 * tab->columnCount());
    ASSERT_TRUE(w == 600 || tab->inWorkspace());
    expectListRoom(*tab, 16);
    ASSERT_NE(tab->cardAt(0), nullptr);
    EXPECT_EQ(tab->cardAt(n - 1), nullptr);
    for (int i = 0; i < n; ++i)
      if (Gtk::Widget* card = tab->cardAt(i))
        EXPECT_EQ(qcJoined(qcWindowOwners(*card)), "") << "card " << i;
    // Its next action once answered: a "Próxima" on every card but the last loaded one.
    auto* last = dynamic_cast<EnemQuestionCard*>(tab->revealCard(n - 1));
    ASSERT_NE(last, nullptr);
    auto* before = dynamic_cast<EnemQuestionCard*>(tab->revealCard(n - 2));
    ASSERT_NE(before, nullptr);
    last = dynamic_cast<EnemQuestionCard*>(tab->cardAt(n - 1));
    ASSERT_NE(last, nullptr);
    EnemAnswerState s;
    s.selectedLetter = "A";
    s.isConfirmed = true;
    s.result = EnemAnswerResult::error("connection refused");
    last->setState(s);
    before->setState(s);
    QcPage::settle();
    EXPECT_NE(findWidgetContainingText(*before, "Próxima"), nullptr);
    EXPECT_EQ(findWidgetContainingText(*last, "Próxima"), nullptr);
  }
}

// Collapsing and opening the workspace's rail eases its slot between the open rail's 276 and the
// strip's 52 on an ease-out curve, the rail inside keeping its own width (clipped meanwhile).
TEST_F(QuestionCardsTest, TheWorkspaceRailEasesBetweenOpenAndStrip) {
  QuestionsController controller(QuestionsRouteParams{}, *client_);
  runTask(controller.initialized());
  QuestionsDisplayNotifier display;
  display.setDesktopFilterRailOpen(true);
  BankSession session;
  auto* tab = BankTabView::olympiad(controller, display, session, BankTabHost{});
  tab->setLayout(true, QuestionsViewMode::list);
  QcPage page(inOverlayHost(*tab), 1440, 900);
  ASSERT_TRUE(tab->inWorkspace());
  RailWidthSlot& slot = tab->railSlot();
  ASSERT_TRUE(runUntil([&] { return slot.get_allocated_width() == 276; }));
  ManualTickerProvider ticks;
  slot.useTicker(ticks);
  struct Step {
    bool open;       // the rail's state after the toggle
    int from, to;    // the slot's widths
    int innerWidth;  // the rail's own width while the slot moves
  };
  for (const Step& s : {Step{false, 276, 52, 52}, Step{true, 52, 276, 276}}) {
    SCOPED_TRACE(s.open ? "opening" : "collapsing");
    display.toggleDesktopFilterRail();
    ASSERT_TRUE(runUntil([&] { return slot.animating(); }));
    EXPECT_EQ(slot.shownWidth(), s.from) << "it starts where it was";
    ticks.pump(std::chrono::milliseconds(110));
    // Half the time, seven eighths of the way (ease-out cubic), not half.
    const double midway = s.from + (s.to - s.from) * 0.875;
    EXPECT_NEAR(slot.shownWidth(), midway, 1.0);
    ASSERT_TRUE(test::runUntilPainted(slot, [&] {
      return std::abs(slot.get_allocated_width() - midway) <= 1;
    })) << slot.get_allocated_width();
    Gtk::Widget* rail = slot.get_child();
    ASSERT_NE(rail, nullptr);
    EXPECT_GE(rail->get_allocated_width(), s.innerWidth) << "the rail is clipped, not squeezed";
    ticks.pump(std::chrono::milliseconds(120));
    EXPECT_FALSE(slot.animating());
    ASSERT_TRUE(test::runUntilPainted(slot, [&] { return slot.get_allocated_width() == s.to; }));
    EXPECT_EQ(tab->workspaceLayout().railOpen, s.open);
  }
}

// What the student set on a card outlives the card when a list lets it go: the solution she
// closed stays closed, and her written answer is still there; an untouched one is not kept.
TEST_F(QuestionCardsTest, AClosedSolutionAndAWrittenAnswerOutliveTheirCard) {
  auto rects =
      olympiad([](const json& q) { return q.value("figures", json::array()).size() == 3; });
  auto written = olympiad([](const json& q) { return q.at("type") == "dissertativa"; });
  ASSERT_TRUE(rects && written);
  const QuestionAnswerState wrong = answered(rects, false);
  QuestionsDisplayNotifier display;
  auto memory = std::make_shared<QuestionCardMemory>();
  auto show = [&](const QuestionPtr& q, const QuestionAnswerState& state) {
    QuestionCardOptions options;
    options.figures = figures_;
    options.memory = memory;
    auto* card = Gtk::make_managed<QuestionCard>(q, display, QuestionCardActions{}, options);
    card->setAnswerState(state);
    return std::make_unique<QcPage>(inOverlayHost(*card), 600, 2400);
  };
  auto solution = [](QcPage& page) {
    return static_cast<QuestionSolutionPanel*>(page.named("question-solution"));
  };
  auto panelOf = [](QcPage& page) {
    return static_cast<DiscursiveAnswerPanel*>(findWidget(*page.root, [](Gtk::Widget& w) {
      return dynamic_cast<DiscursiveAnswerPanel*>(&w) != nullptr;
    }));
  };
  {
    auto page = show(rects, wrong);
    ASSERT_NE(solution(*page), nullptr);
    EXPECT_TRUE(solution(*page)->expanded()) << "open by itself after a wrong answer";
    solution(*page)->toggle();
  }
  {
    auto page = show(rects, wrong);
    EXPECT_FALSE(solution(*page)->expanded());
  }
  {
    auto page = show(written, {});
    ASSERT_NE(panelOf(*page), nullptr);
  }
  EXPECT_EQ(memory->keptPanels(), 0u) << "an untouched answer is not kept";
  {
    auto page = show(written, {});
    DiscursiveAnswerPanel* panel = panelOf(*page);
    panel->expand();
    QcPage::settle();
    ASSERT_NE(panel->answerField(), nullptr);
    panel->answerField()->get_buffer()->set_text("A soma dos ângulos é 180°.");
  }
  EXPECT_EQ(memory->keptPanels(), 1u);
  {
    auto page = show(written, {});
    DiscursiveAnswerPanel* panel = panelOf(*page);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->state(), DiscursivePanelState::expanded);
    EXPECT_EQ(panel->answerText(), "A soma dos ângulos é 180°.");
    EXPECT_TRUE(page->shows("A soma dos ângulos é 180°.") || panel->answerField()->get_mapped());
  }
}

}  // namespace
}  // namespace pexaro
