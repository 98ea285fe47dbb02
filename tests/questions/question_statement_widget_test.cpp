// The statement renderer under Xvfb: rich text with formulas and figures, Markdown statements
// with labels and source lines, bad input, and pictures at 600 and 1280 px in both reading
// themes (PNGs in test-output/questions).

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>

#include "core/prefs/preferences_store.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/block_math.h"
#include "core/widgets/rich_paragraph.h"
#include "core/widgets/zoomable_image.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/question/question_statement.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"
#include "zeph_latex_view/math_view.h"

namespace pexaro {
namespace {

using test::findAllWidgets;
using test::findWidgetByName;

// The directory lies in the build tree and is made on demand; create_directories accepts one that
// is already there, so a repeated run simply writes over its pictures.
std::filesystem::path qswOutDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "questions";
  std::filesystem::create_directories(dir);
  return dir;
}

// Six rounds with a 2 ms pause, so at least 12 ms in all. Work that schedules further work, such
// as a resumed coroutine followed by a relayout, gets several turns. It waits for no particular
// state.
void qswSettle() {
  for (int i = 0; i < 6; ++i) {
    test::processGtkEvents();
    test::drainMainContext();
    g_usleep(2000);
  }
}

// Pictures without a network: a flat tile of the asked width.
class QswFigures : public FigureSource {
 public:
  // The aspect is known without waiting and agrees with aspectOf() and with the tile from image(),
  // so a figure keeps one shape whichever of them it uses.
  std::optional<double> knownAspect(const std::string&) override { return 16.0 / 9; }
  Task<std::optional<double>> aspectOf(std::string) override { co_return 16.0 / 9; }
  Task<Glib::RefPtr<Gdk::Pixbuf>> image(std::string, int width) override {
    // The lower bounds of 16 and 9 keep a zero or tiny width from asking for an empty pixbuf. A
    // width of 600 gives 600 x 337, as the division drops the half pixel.
    auto pb = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, std::max(width, 16),
                                  std::max(width * 9 / 16, 9));
    pb->fill(0x6A8FD0FF);
    co_return pb;
  }
};

// The pointers are borrowed from the widget tree. New input or a changed display setting may
// replace the widgets, so the tests collect them again after each change.
std::vector<zeph::latex::MathView*> qswFormulas(Gtk::Widget& root) {
  std::vector<zeph::latex::MathView*> out;
  for (Gtk::Widget* w : findAllWidgets(root, [](Gtk::Widget& w) {
         return dynamic_cast<zeph::latex::MathView*>(&w) != nullptr;
       }))
    out.push_back(static_cast<zeph::latex::MathView*>(w));
  return out;
}

std::vector<RichParagraph*> qswParagraphs(Gtk::Widget& root) {
  std::vector<RichParagraph*> out;
  // The match is by name alone, so the static_cast below relies on this name being given to
  // RichParagraph widgets and to nothing else.
  for (Gtk::Widget* w :
       findAllWidgets(root, [](Gtk::Widget& w) { return w.get_name() == "question-paragraph"; }))
    out.push_back(static_cast<RichParagraph*>(w));
  return out;
}

// Members are destroyed in reverse order: statement_ goes before display_, whose changes it
// follows. TearDown runs earlier still, while the last statement is alive.
class QuestionStatementWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp at once and the test body does not run, but TearDown still does.
    if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
    PreferencesStore::useFileForTesting(dir_.path() / "prefs.json");
    // A function-local static registers the fonts once per process, in the first test that gets
    // this far; later tests reuse them.
    static const int fonts = registerAppFonts(defaultFontsDir());
    (void)fonts;
    // The formula view is a process-wide hook. TearDown takes it out again so that it does not
    // leak into other tests.
    BlockMath::setFormulaView(typesetFormula);
  }
  void TearDown() override { BlockMath::setFormulaView(nullptr); }
  QuestionStatement& make(QuestionStatementInput input) {
    // The new statement is built before the old one is destroyed, and the returned reference is
    // valid only until the next make().
    statement_ = std::make_unique<QuestionStatement>(std::move(input), display_,
                                                     std::make_shared<QswFigures>());
    return *statement_;
  }
  test::TempDir dir_;
  QuestionsDisplayNotifier display_;
  std::unique_ptr<QuestionStatement> statement_;
};

TEST_F(QuestionStatementWidget, RichTextKeepsFormulasInLineAndFiguresBetweenParagraphs) {
  auto& s = make({.text = "Calcule\n$\\frac{1}{2}+x$ para $x=3$.\n\n$$\\int_0^1 x\\,dx$$\n"
                          "Veja a figura ![f](https://exemplo.com/a.png) abaixo.",
                  .fontSize = 16});
  auto paragraphs = qswParagraphs(s);
  // The display formula ends the first paragraph and the figure splits the last sentence in two,
  // which gives three paragraphs. Each inline formula stands in plainText() as one U+FFFC
  // character.
  ASSERT_EQ(paragraphs.size(), 3u);
  // The line break before the formula is gone: the formula continues the line.
  EXPECT_EQ(paragraphs[0]->plainText(), "Calcule\uFFFC para \uFFFC.");
  EXPECT_EQ(paragraphs[1]->plainText(), "Veja a figura ");
  EXPECT_EQ(paragraphs[2]->plainText(), " abaixo.");
  ASSERT_NE(findWidgetByName(s, "question-display-math"), nullptr);
  ASSERT_NE(findWidgetByName(s, "question-figure"), nullptr);

  // The search starts at the first paragraph, so the display formula below it is not counted.
  auto formulas = qswFormulas(*paragraphs[0]);
  ASSERT_EQ(formulas.size(), 2u);
  EXPECT_TRUE(formulas[0]->style().displayMode);  // a fraction is typeset in display style
  EXPECT_FALSE(formulas[1]->style().displayMode);
  EXPECT_DOUBLE_EQ(formulas[1]->style().fontSize, 16);

  // Without images the text around the figure stays one paragraph.
  s.setInput({.text = "Veja ![f](https://exemplo.com/a.png) abaixo.", .showImages = false});
  paragraphs = qswParagraphs(s);
  ASSERT_EQ(paragraphs.size(), 1u);
  // The two spaces are those that stood before and after the image mark; only the mark itself is
  // removed.
  EXPECT_EQ(paragraphs[0]->plainText(), "Veja  abaixo.");
  EXPECT_EQ(findWidgetByName(s, "question-figure"), nullptr);
}

TEST_F(QuestionStatementWidget, SizesFollowTheDisplaySettingsAndTheLargerInlineFlag) {
  auto& s = make({.text = "$a$ e $\\sum_i a_i$", .fontSize = 14, .largerInlineMath = true});
  auto formulas = qswFormulas(s);
  ASSERT_EQ(formulas.size(), 2u);
  // The larger inline flag multiplies the size by 1.15, here 14 to 16.1. The sum gets the same
  // factor and no more, although it is set in display style.
  EXPECT_DOUBLE_EQ(formulas[0]->style().fontSize, 14 * 1.15);
  EXPECT_DOUBLE_EQ(formulas[1]->style().fontSize, 14 * 1.15);
  EXPECT_TRUE(formulas[1]->style().displayMode);

  // No new input is given: the statement listens to the notifier. The large setting multiplies on
  // top of the inline factor, 14 * 1.15 * 1.15 = 18.515.
  display_.setFontSize(QuestionsFontSize::large);
  formulas = qswFormulas(s);
  ASSERT_EQ(formulas.size(), 2u);
  EXPECT_DOUBLE_EQ(formulas[0]->style().fontSize, 14 * 1.15 * 1.15);
  // The text colour follows the reading theme; a caller's colour wins.
  EXPECT_EQ(formulas[0]->style().color, 0xFFFFFFFFu);
  display_.setThemeMode(QuestionsThemeMode::light);
  EXPECT_EQ(qswFormulas(s)[0]->style().color, 0xFF1C1C2Eu);
  // The light theme is still on here, so the grey can only come from the input.
  s.setInput({.text = "$a$", .color = Color(0xFFB0B0B0)});
  EXPECT_EQ(qswFormulas(s)[0]->style().color, 0xFFB0B0B0u);
}

TEST_F(QuestionStatementWidget, BadInputRendersAsText) {
  // Three cases in one line: a currency dollar that must not pair with the next one, a macro that
  // expands to itself without end, and a last dollar without a partner.
  auto& s = make({.text = "Custa R$ 25,00 e $x\\def\\a{\\a}\\a$ fim $ sem par"});
  auto paragraphs = qswParagraphs(s);
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_NE(paragraphs[0]->plainText().find("R$ 25,00"), std::string::npos);
  EXPECT_NE(paragraphs[0]->plainText().find("x\\def\\a{\\a}\\a"), std::string::npos);
  EXPECT_TRUE(qswFormulas(s).empty());

  // Only web addresses are fetched; another scheme says the image is not available.
  s.setInput({.text = "![x](file:///etc/passwd)"});
  EXPECT_EQ(
      findAllWidgets(s, [](Gtk::Widget& w) { return dynamic_cast<ZoomableImage*>(&w) != nullptr; })
          .size(),
      0u);
  ASSERT_NE(findWidgetByName(s, "question-figure"), nullptr);
  // The message keeps the figure's name but is a RichParagraph, which is what makes this cast
  // valid.
  EXPECT_EQ(static_cast<RichParagraph*>(findWidgetByName(s, "question-figure"))->plainText(),
            "Imagem indisponível.");

  // Empty text leaves no child at all on either path, rather than an empty paragraph that would
  // take up height.
  s.setInput({.text = ""});
  EXPECT_TRUE(s.get_children().empty());
  s.setInput({.text = "", .markdown = true});
  EXPECT_TRUE(s.get_children().empty());
}

TEST_F(QuestionStatementWidget, MarkdownStatementShowsLabelsTextAndSource) {
  auto& s = make({.text = "Leia o texto.\n\n**Texto I**\n\nPrimeiro parágrafo.\n\n"
                          "Segundo com $x$.\n\nFONTE: Revista Ciência, 2020.",
                  .markdown = true,
                  .color = Color(0xFFFF0000)});
  qswSettle();
  auto* column = findWidgetByName(s, "question-blocks");
  ASSERT_NE(column, nullptr);
  auto children = static_cast<Gtk::Box*>(column)->get_children();
  // Four blocks: the opening text, the label, both paragraphs under it as one Markdown body, and
  // the source line.
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0]->get_name(), "question-markdown");
  EXPECT_EQ(children[1]->get_name(), "question-label");
  // The gaps group the blocks: 24 px set the label off from the text above, 10 px tie it to its
  // own text, and 8 px keep the source close.
  EXPECT_EQ(children[1]->get_margin_top(), 24);
  EXPECT_EQ(children[2]->get_margin_top(), 10);
  EXPECT_EQ(children[3]->get_name(), "question-source");
  EXPECT_EQ(children[3]->get_margin_top(), 8);
  // The label is shown in capitals, and the source line loses its "FONTE:" prefix, which must then
  // appear nowhere in the tree.
  EXPECT_NE(test::findWidgetContainingText(*children[1], "TEXTO I"), nullptr);
  EXPECT_NE(test::findWidgetContainingText(*children[3], "Revista Ciência, 2020."), nullptr);
  EXPECT_EQ(test::findWidgetContainingText(s, "FONTE:"), nullptr);
  // No formula is typeset on this path: the dollars stay as written.
  EXPECT_NE(test::findWidgetContainingText(*children[2], "$x$"), nullptr);

  // A single paragraph is one Markdown body without a column.
  s.setInput({.text = "Só um parágrafo.", .markdown = true});
  EXPECT_EQ(findWidgetByName(s, "question-blocks"), nullptr);
  EXPECT_NE(findWidgetByName(s, "question-markdown"), nullptr);
}

TEST_F(QuestionStatementWidget, Pictures) {
  const char* rich =
      "Um bloco de massa $m = 2\\,\\text{kg}$ desliza sobre um plano inclinado de ângulo "
      "$\\theta$ com $\\mu = \\frac{1}{4}$. A aceleração vale\n"
      "$$a = g\\,(\\sin\\theta - \\mu\\cos\\theta)$$\n"
      "Considere $g = 10\\,\\text{m/s}^2$ e $\\sum F = m a$. Custa R$ 25,00.\n"
      "![plano](https://exemplo.com/plano.png)\nErro proposital: $\\frac{1}{$.";
  const char* md =
      "Observe a tabela a seguir.\n\n**Texto I**\n\n| ano | valor |\n|---|---|\n| 2020 | 10 |\n"
      "| 2021 | 12 |\n\nO valor **cresceu** em *2021*, veja [o site](https://exemplo.com).\n\n"
      "FONTE: Instituto Exemplo, 2022.";
  // Two themes at two widths give four pictures. The theme is set before the statements are built,
  // so they start out in its colours.
  for (auto mode : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
    display_.setThemeMode(mode);
    const bool dark = mode == QuestionsThemeMode::dark;
    for (int width : {600, 1280}) {
      // The window is sized first, as the app's is: figures size themselves by its width.
      Gtk::OffscreenWindow window;
      window.set_default_size(width, 1000);
      window.show();
      qswSettle();
      // These widgets live on the stack and nest in each other, so they are taken apart by hand at
      // the end of the round, before their scopes destroy them.
      Gtk::EventBox frame;
      Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 24);
      column.set_margin_start(16);
      column.set_margin_end(16);
      column.set_margin_top(16);
      column.set_margin_bottom(16);
      auto figures = std::make_shared<QswFigures>();
      QuestionStatement a({.text = rich, .fontSize = 16}, display_, figures);
      QuestionStatement b({.text = md, .fontSize = 16, .markdown = true}, display_, figures);
      column.pack_start(a, Gtk::PACK_SHRINK);
      column.pack_start(b, Gtk::PACK_SHRINK);
      frame.add(column);
      // The text is white in the dark theme, so the background has to change with it for the
      // picture to be readable.
      frame.override_background_color(dark ? Gdk::RGBA("#242424") : Gdk::RGBA("#FFFFFF"));
      frame.set_size_request(width, 1000);
      window.add(frame);
      window.show_all();
      qswSettle();
      qswSettle();
      ASSERT_NE(findWidgetByName(a, "question-figure"), nullptr);
      // A 16:9 figure across the 568 px between the margins would be about 319 px high. The bound
      // of 100 allows a narrower one but rules out a one-line message in its place.
      EXPECT_GT(findWidgetByName(a, "question-figure")->get_allocated_height(), 100);
      auto file = qswOutDir() / ("statement_" + std::string(dark ? "dark_" : "light_") +
                                 std::to_string(width) + ".png");
      // The test asks only that the picture could be written; its pixels are for a person to look
      // at.
      ASSERT_TRUE(test::renderToPng(frame, file, width, 1000));
      window.remove();
      frame.remove();
      column.remove(a);
      column.remove(b);
    }
  }
}

}  // namespace
}  // namespace pexaro
