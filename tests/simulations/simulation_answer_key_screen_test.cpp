// The answer-key screen under Xvfb over a key given in place of the backend: the chips count
// the rows they list, the filters, an opened row with its marked alternatives or, when the
// alternatives cannot be read, the two answer lines; the error views and a room id that is not
// a room's.
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <chrono>
#include <initializer_list>
#include <string_view>

#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

constexpr const char* kAkScreenRoom = "0b6f3c1e-8f7a-4c1d-9a57-3f1e2d4c5b6a";
// A safety net for a row's opening and a scroll's rows on a busy machine.
constexpr std::chrono::seconds kOpenLimit{20};

SimulationAnswerKeyModel akScreenKey() {
  return SimulationAnswerKeyModel::fromJson(Json::parse(R"({
    "room_title": "Simulado OBF · 1ª fase", "simulation_type": "olympiad",
    "correct": 7, "total": 5, "score_pct": 40, "is_multiplayer": true,
    "questions": [
      {"question_number": 1, "question_id": "q1", "context": "Um bloco de $2\\,kg$ desliza.",
       "alternatives": [{"id": "a1", "letter": "A", "text": "1 m/s"},
                        {"id": "a2", "letter": "B", "text": "2 m/s"}],
       "selected_answer": "a2", "correct_answer": "a2", "is_correct": true, "my_seconds": 65,
       "room_correct_pct": 50},
      {"question_number": 2, "question_id": "q2", "context": "Qual a carga?",
       "alternatives": [{"id": "b1", "letter": "A", "text": "q"},
                        {"id": "b2", "letter": "B", "text": "2q"}],
       "selected_answer": "b1", "correct_answer": "b2", "is_correct": false, "flagged": true,
       "eliminated": ["b2"], "my_seconds": 0},
      {"question_number": 3, "question_id": "q3", "context": "Sem resposta.",
       "alternatives": {"a": "x"}, "correct_answer": "c", "is_correct": false},
      {"question_number": 4, "question_id": "q4", "is_correct": true, "correct_answer": "d"},
      {"question_number": 5, "question_id": "q5", "context": "Outra.",
       "alternatives": [], "selected_answer": "e", "correct_answer": "e", "is_correct": true}
    ]})"));
}

struct AkScreenFixture : ::testing::Test {
  void open(SimulationResult<SimulationAnswerKeyModel> reply, std::string room = kAkScreenRoom) {
    window = std::make_unique<Gtk::Window>();
    window->set_default_size(600, 900);
    calls = 0;
    auto fetch = [this, reply](std::string) -> Task<SimulationResult<SimulationAnswerKeyModel>> {
      ++calls;
      co_return reply;
    };
    screen = Gtk::manage(new SimulationAnswerKeyScreen(std::move(room), nullptr, fetch));
    window->add(*screen);
    window->show_all();
    // The reply is at hand: the rows the tests read (mapped, placed) are those of a layout at rest.
    EXPECT_TRUE(test::runUntil([&] { return !screen->loading(); }));
    EXPECT_TRUE(test::runUntilSettled(*window));
  }
  int mappedRows() {
    return static_cast<int>(test::findAllWidgets(*screen, [](Gtk::Widget& w) {
                              return w.get_mapped() && w.get_name() == "answer-key-row";
                            }).size());
  }
  bool shows(std::string_view text) {
    return test::findWidget(*screen, [&](Gtk::Widget& w) {
             return w.get_mapped() && test::widgetText(w).find(text) != std::string::npos;
           }) != nullptr;
  }
  void TearDown() override { window.reset(); }

  std::unique_ptr<Gtk::Window> window;
  SimulationAnswerKeyScreen* screen = nullptr;
  int calls = 0;
};

TEST_F(AkScreenFixture, ChipsCountTheRowsTheyListAndFilter) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  open(SimulationResult<SimulationAnswerKeyModel>::success(akScreenKey()));
  ASSERT_FALSE(screen->loading());
  EXPECT_TRUE(shows("Simulado OBF · 1ª fase"));
  EXPECT_TRUE(shows("7 corretas de 5 questões"));  // the header keeps the backend's figures
  EXPECT_TRUE(shows("40%"));
  // Question 4 is marked right without an answer: blank, never right. "Certas" carries the
  // backend's count of right answers, as the header does; the others count the rows they list.
  for (const char* chip : {"Todas (5)", "Certas (7)", "Erradas (1)", "Em branco (2)"})
    EXPECT_TRUE(shows(chip)) << chip;
  EXPECT_TRUE(test::runUntil([&] { return mappedRows() == 5; })) << mappedRows();
  struct Step {
    AnswerKeyFilter filter;
    int rows;
  };
  for (const Step& s : {Step{AnswerKeyFilter::correct, 2}, Step{AnswerKeyFilter::wrong, 1},
                        Step{AnswerKeyFilter::blank, 2}, Step{AnswerKeyFilter::all, 5}}) {
    screen->setFilter(s.filter);
    // The rows come in before the next frames.
    EXPECT_TRUE(test::runUntil([&] { return mappedRows() == s.rows; }))
        << mappedRows() << " rows, not " << s.rows;
  }
  EXPECT_EQ(calls, 1);
  test::renderToPng(*screen, "test-output/simulations/answer-key.png", 600, 900);
}

TEST_F(AkScreenFixture, OpenedRowsShowTheirAnswers) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  open(SimulationResult<SimulationAnswerKeyModel>::success(akScreenKey()));
  // Taps the row's header and waits until the opened row shows every text.
  auto openRow = [&](int index, std::initializer_list<std::string_view> texts) {
    auto rows = test::findAllWidgets(
        *screen, [](Gtk::Widget& w) { return w.get_mapped() && w.get_name() == "answer-key-row"; });
    ASSERT_GT(rows.size(), static_cast<size_t>(index));
    auto* header = dynamic_cast<Surface*>(test::findWidget(*rows[index], [](Gtk::Widget& w) {
      auto* s = dynamic_cast<Surface*>(&w);
      return s && s->tappable();
    }));
    ASSERT_TRUE(header);
    header->tap();
    for (std::string_view text : texts)
      EXPECT_TRUE(test::runUntil([&] { return shows(text); }, kOpenLimit)) << text;
  };
  EXPECT_FALSE(shows("Seu tempo: "));  // rows start closed
  openRow(0, {"Seu tempo: 1min 05s", "50% da sala acertou"});
  openRow(1, {"Seu tempo: \u2014", "Você marcou para revisar"});
  // Alternatives that are not a list: the two answer lines.
  openRow(2, {"Sua resposta: ", "Resposta correta: "});
  // The AI tutor's chat has no route here: the button is not offered.
  EXPECT_FALSE(shows("Tirar dúvida com a IA sobre esta questão"));
}

SimulationAnswerKeyModel akScreenLongKey(int n) {
  Json questions = Json::array();
  for (int i = 1; i <= n; ++i)
    questions.push_back(
        {{"question_number", i},
         {"question_id", "q" + std::to_string(i)},
         {"context", "Enunciado da questão " + std::to_string(i) + "."},
         {"alternatives",
          Json::array({{{"id", "a" + std::to_string(i)}, {"letter", "A"}, {"text", "1 m/s"}},
                       {{"id", "b" + std::to_string(i)}, {"letter", "B"}, {"text", "2 m/s"}}})},
         {"selected_answer", "a" + std::to_string(i)},
         {"correct_answer", "b" + std::to_string(i)},
         {"is_correct", false},
         {"my_seconds", 30}});
  return SimulationAnswerKeyModel::fromJson(Json{{"room_title", "ENEM completo"},
                                                 {"simulation_type", "olympiad"},
                                                 {"correct", 0},
                                                 {"total", n},
                                                 {"score_pct", 0},
                                                 {"questions", questions}});
}

// A long key is a lazily built list: rows only near the view; a row that opens pushes the
// rows below it down as it grows, and is still open when it scrolls back into view.
TEST_F(AkScreenFixture, ALongKeyBuildsItsRowsNearTheViewAndKeepsOpenRowsOpen) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  open(SimulationResult<SimulationAnswerKeyModel>::success(akScreenLongKey(80)));
  ASSERT_FALSE(screen->loading());
  EXPECT_TRUE(shows("Todas (80)"));
  // The rows in view are built within a budget per frame: more frames on a busy machine.
  EXPECT_TRUE(test::runUntil([&] { return mappedRows() > 5; }));
  EXPECT_LT(mappedRows(), 30) << "only the rows near the view";
  auto* list = dynamic_cast<Gtk::ScrolledWindow*>(
      test::findWidget(*screen, [](Gtk::Widget& w) { return w.get_name() == "answer-key-list"; }));
  ASSERT_NE(list, nullptr);
  auto rowOf = [&](int number) -> Gtk::Widget* {
    const std::string preview = "Enunciado da questão " + std::to_string(number) + ".";
    for (Gtk::Widget* row : test::findAllWidgets(*screen, [](Gtk::Widget& w) {
           return w.get_mapped() && w.get_name() == "answer-key-row";
         }))
      if (test::findWidget(*row, [&](Gtk::Widget& w) {
            return w.get_mapped() && test::widgetText(w) == preview;
          }))
        return row;
    return nullptr;
  };
  auto topOf = [&](Gtk::Widget& w) {
    int x = 0, y = 0;
    w.translate_coordinates(*list, 0, 0, x, y);
    return y;
  };
  auto showsOpen = [](Gtk::Widget* row) {
    return row && test::findWidget(*row, [](Gtk::Widget& w) {
             return w.get_mapped() && test::widgetText(w) == "Seu tempo: 30s";
           });
  };
  Gtk::Widget* second = rowOf(2);
  Gtk::Widget* third = rowOf(3);
  ASSERT_TRUE(second && third);
  const int closedHeight = second->get_allocated_height();
  auto* header = dynamic_cast<Surface*>(test::findWidget(*second, [](Gtk::Widget& w) {
    auto* s = dynamic_cast<Surface*>(&w);
    return s && s->tappable();
  }));
  ASSERT_TRUE(header);
  header->tap();
  // The opening has run its course once the row has grown and the one below sits under it.
  auto openedBelow = [&] {
    return showsOpen(second) && second->get_allocated_height() > closedHeight + 40 &&
           topOf(*third) >= topOf(*second) + second->get_allocated_height();
  };
  EXPECT_TRUE(test::runUntil(openedBelow, kOpenLimit))
      << "height " << second->get_allocated_height() << " (closed " << closedHeight
      << "), the row below at " << topOf(*third) << " under " << topOf(*second)
      << ": the row below moved down, not under the open one";
  // Far down and back: the row is made anew, open.
  auto adj = list->get_vadjustment();
  adj->set_value(adj->get_upper());
  EXPECT_TRUE(test::runUntil([&] { return rowOf(80) && !rowOf(2); }, kOpenLimit));
  EXPECT_LT(mappedRows(), 30);
  adj->set_value(0);
  EXPECT_TRUE(test::runUntil([&] { return showsOpen(rowOf(2)); }, kOpenLimit))
      << "the second row came back closed or not at all";
  // A filter keeps the header and chips where they are and lists its own rows.
  screen->setFilter(AnswerKeyFilter::blank);
  // The new rows come in before the next frames.
  EXPECT_TRUE(test::runUntil(
      [&] { return shows("Nenhuma questão neste filtro.") && shows("Em branco (0)"); }));
  EXPECT_EQ(mappedRows(), 0);
}

TEST_F(AkScreenFixture, ErrorViewsAndRoomIdsThatAreNotRooms) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  open(SimulationResult<SimulationAnswerKeyModel>::failure("results_not_ready"));
  EXPECT_TRUE(shows("O gabarito ainda não está disponível."));
  EXPECT_TRUE(shows("Tentar novamente"));
  screen->reload();
  EXPECT_TRUE(test::runUntil([&] { return calls == 2; }, kOpenLimit)) << calls;

  open(SimulationResult<SimulationAnswerKeyModel>{});  // no key, no code
  EXPECT_EQ(screen->error(), "unexpected_error");
  EXPECT_TRUE(shows("Não foi possível carregar o gabarito."));

  open(SimulationResult<SimulationAnswerKeyModel>::success(akScreenKey()), "../../etc");
  EXPECT_EQ(screen->error(), "room_not_found");
  EXPECT_EQ(calls, 0) << "never sent";
  EXPECT_TRUE(shows("Não foi possível carregar o gabarito."));
}

}  // namespace
}  // namespace pexaro
