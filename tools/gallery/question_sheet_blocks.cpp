/*
 * Shows question cards with their menus, and a discursive answer panel, on one scrolling page. A
 * built-in sample supplies two olympiad questions, one ENEM question and their answer states; the
 * page function turns whichever of them are present into cards. The block builder ties the two
 * together and picks one of two long-lived display notifiers from the block name, so the same
 * sample appears in either theme. The page function can also be given a caller's own sample and
 * notifier.
 */
#include "question_sheet_blocks.h"

#include <glib.h>
#include <gtkmm.h>

#include "core/prefs/preferences_store.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/enem/enem_question_menu.h"
#include "features/screens/questions/widgets/question/discursive_answer_panel.h"
#include "features/screens/questions/widgets/question/question_menu.h"
#include "features/screens/questions/widgets/question/question_statement.h"
#include "features/screens/questions/widgets/shared/question_sheet_frame.h"
#include "features/screens/questions/widgets/shared/question_sheet_rules.h"

namespace pexaro::gallery {

namespace {

Surface* qsbCard(QuestionsDisplayNotifier& display) {
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 12);
  card->setPadding({20, 16, 20, 18});
  // Copied out of the notifier so that the painter does not refer to it on later draws; the card
  // keeps the colours it was built with.
  Color bg = display.cardBackground(), edge = display.borderSubtle();
  card->setPainter([bg, edge](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 16, bg, edge);
  });
  return card;
}

// Lays out chip, text and menu in one row. The text takes the spare width, which pushes the menu
// to the far end. The row becomes the menu's container, so the menu must not already have a
// parent.
Gtk::Box* qsbHeader(const std::string& chip, const std::string& meta, Gtk::Widget& menu,
                    QuestionsDisplayNotifier& display) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* badge = Gtk::make_managed<Surface>();
  badge->setPadding({10, 4, 10, 4});
  badge->set_valign(Gtk::ALIGN_CENTER);
  Color accent = display.primaryAccent();
  badge->setPainter([accent](cairo_t* cr, double w, double h) {
    // Uses half the badge's height where the card passes a fixed 16, so the shape follows the
    // label: a badge 24 high gives 12.
    canvas::borderedRect(cr, w, h, h / 2, accent.withOpacity(0.14), accent.withOpacity(0.35));
  });
  badge->box().pack_start(*sheetLabel(chip, 12, 600, accent), Gtk::PACK_SHRINK);
  row->pack_start(*badge, Gtk::PACK_SHRINK);
  row->pack_start(*sheetLabel(meta, 13, 500, display.textSecondary()), Gtk::PACK_EXPAND_WIDGET);
  row->pack_end(menu, Gtk::PACK_SHRINK);
  return row;
}

// A question without text gives an empty statement instead of a failure. The caller sets markdown
// for the ENEM context and leaves it off for the olympiad statements.
Gtk::Widget* qsbStatement(const std::optional<std::string>& text, QuestionsDisplayNotifier& display,
                          bool markdown = false) {
  QuestionStatementInput in;
  in.text = text.value_or("");
  in.markdown = markdown;
  in.fontSize = 15;
  in.showImages = false;
  return Gtk::make_managed<QuestionStatement>(in, display);
}

QuestionsDisplayNotifier& qsbNotifier(bool light) {
  // Both notifiers are created on the first call, whichever one is asked for, and later calls
  // return the same objects. That gives them the lifetime the page needs, since its widgets are
  // built with a reference to the notifier.
  static QuestionsDisplayNotifier dark;
  static QuestionsDisplayNotifier* bright = [] {
    // The gallery must not write the app's own preferences.
    PreferencesStore::useFileForTesting({});  // memory only
    auto* n = new QuestionsDisplayNotifier();
    // Must follow the switch to the in-memory store above, so that choosing the light theme here
    // does not reach the saved settings.
    n->setThemeMode(QuestionsThemeMode::light);
    return n;
  }();
  return light ? *bright : dark;
}

}  // namespace

QuestionSheetsSample builtInQuestionSheetsSample() {
  QuestionSheetsSample s;
  // Written as JSON and put through the model's own parser, so the sample is filled in the same
  // way as parsed data.
  Json objective = {
      {"id", "3f1c2b9e-8a47-4d6e-9b1f-2c3d4e5f6a7b"},
      {"olympiad_id", "obf"},
      {"year", 2023},
      {"level", "2"},
      {"question_type", "objective"},
      {"difficulty", 6},
      {"question_number", 7},
      {"statement",
       "Um carrinho de massa $m = 2\\,\\text{kg}$ desce uma rampa sem atrito a partir do "
       "repouso, de uma altura de $h = 5\\,\\text{m}$. Qual é a sua velocidade na base?"},
      {"olympiad_name", "Olimpíada Brasileira de Física"},
      {"olympiad_short_name", "OBF"},
      {"subject_name", "Física"},
      {"tags", {"energia", "conservação", "mecânica"}},
      {"alternatives",
       {{{"id", "a1"}, {"text", "5 m/s"}, {"order_index", 0}},
        {{"id", "a2"}, {"text", "10 m/s"}, {"order_index", 1}},
        {{"id", "a3"}, {"text", "20 m/s"}, {"order_index", 2}},
        {{"id", "a4"}, {"text", "50 m/s"}, {"order_index", 3}},
        {{"id", "a5"}, {"text", "100 m/s"}, {"order_index", 4}}}}};
  s.objective = std::make_shared<QuestionModel>(QuestionModel::fromJson(objective));
  // A wrong answer on purpose of the state shown: "a1" is selected while the result below names
  // "a2" as correct.
  s.selected = "a1";
  AnswerResult r;
  r.success = true;
  r.correct_alternative_id = "a2";
  // The numbers have to agree with each other: 3 + 1 + 2 + 2 gives the 8 answers, and the 1
  // matches the count for the correct "a2". Nobody chose "a5", which has no entry at all.
  r.community_stats = CommunityStats{8, 1, {{"a1", 3}, {"a2", 1}, {"a3", 2}, {"a4", 2}}};
  s.result = r;
  // Starts as a copy of the objective question, so fields not replaced below, such as the year and
  // level, carry over. The id is replaced so that the two questions stay distinct.
  Json discursive = objective;
  discursive["id"] = "7d2e4f60-1b3c-4a5d-8e9f-0a1b2c3d4e5f";
  discursive["question_type"] = "discursive";
  // The alternatives are emptied as well as the type changed, otherwise the five choices of the
  // copied question would remain.
  discursive["alternatives"] = Json::array();
  discursive["statement"] =
      "Mostre que, para todo inteiro $n$, o número $n^3 - n$ é divisível por $6$.";
  discursive["olympiad_name"] = "OBMEP";
  discursive["olympiad_short_name"] = "OBMEP";
  discursive["subject_name"] = "Matemática";
  s.discursive = std::make_shared<QuestionModel>(QuestionModel::fromJson(discursive));
  auto enem = std::make_shared<EnemQuestionModel>();
  enem->id = 4521;
  enem->year = 2022;
  enem->index = 136;
  enem->discipline = "matematica";
  enem->context = "Uma loja vende um produto por R$ 120,00 e oferece 15% de desconto à vista.";
  // Gives the question five default-constructed alternatives; the page shows just the context, so
  // they are left without text.
  enem->alternatives.resize(5);
  // One attempt, marked correct, to match the confirmed answer "C" set below.
  enem->user_attempt_count = 1;
  enem->user_last_is_correct = true;
  s.enem = enem;
  s.enemState.selectedLetter = "C";
  s.enemState.isConfirmed = true;
  EnemAnswerResult er;
  er.success = true;
  er.is_correct = true;
  er.correct_letter = "C";
  // Consistent with the result above: 3 + 4 + 14 + 3 + 1 gives 25 answers, of which the 14 for "C"
  // are the correct ones.
  er.community_stats = CommunityStats{25, 14, {{"A", 3}, {"B", 4}, {"C", 14}, {"D", 3}, {"E", 1}}};
  s.enemState.result = er;
  return s;
}

// Returns a managed widget, so the caller has to put it into a container. Each of the three
// questions may be null, in which case its card is left out and the others move up.
Gtk::Widget* questionSheetsPage(const QuestionSheetsSample& s, QuestionsDisplayNotifier& display) {
  auto* page = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 16);
  page->set_name("question-sheets-page");
  page->setPadding({20, 20, 20, 20});
  Color bg = display.scaffoldBackground();
  page->setPainter([bg](cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    canvas::setColour(cr, bg);
    cairo_fill(cr);
  });
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  // Caps the column at 820 wide. The start alignment on this box, the column and the page's inner
  // box keeps the cards at their natural height at the top when the window is taller than the
  // content.
  auto* capped = Gtk::make_managed<MaxWidthBox>(*column, 820);
  capped->set_valign(Gtk::ALIGN_START);
  column->set_valign(Gtk::ALIGN_START);
  page->box().set_valign(Gtk::ALIGN_START);
  page->box().pack_start(*capped, Gtk::PACK_SHRINK);

  if (s.objective) {
    auto* card = qsbCard(display);
    card->set_name("olympiad-card");
    auto* menu = Gtk::make_managed<QuestionMenuButton>(s.objective, display);
    // The presence of a result doubles as the confirmed flag: a sample with a selection but no
    // result is passed on as chosen, not yet confirmed.
    menu->setAnswer(s.selected, s.result.has_value(), s.result);
    std::string label = olympiadMenuLabel(*s.objective);
    // The chip falls back to a general word when the question yields no label, so the badge is not
    // left blank.
    card->box().pack_start(*qsbHeader(label.empty() ? "Olimpíada" : label,
                                      std::to_string(s.objective->year) + " · " +
                                          s.objective->subject_name.value_or("Questão"),
                                      *menu, display),
                           Gtk::PACK_SHRINK);
    card->box().pack_start(*qsbStatement(s.objective->statement, display), Gtk::PACK_SHRINK);
    column->pack_start(*card, Gtk::PACK_SHRINK);
  }
  if (s.enem) {
    auto* card = qsbCard(display);
    card->set_name("enem-card");
    auto* menu = Gtk::make_managed<EnemQuestionMenuButton>(s.enem, display);
    // The ENEM state carries selection, confirmation and result together, so one call is enough
    // here.
    menu->setState(s.enemState);
    // For the built-in sample the chip reads "ENEM 2022" and the text beside it begins with
    // "Q136".
    card->box().pack_start(*qsbHeader("ENEM " + std::to_string(s.enem->year),
                                      "Q" + std::to_string(s.enem->index) + " · " +
                                          enemDisciplineLabel(s.enem->discipline),
                                      *menu, display),
                           Gtk::PACK_SHRINK);
    card->box().pack_start(*qsbStatement(s.enem->context, display, true), Gtk::PACK_SHRINK);
    column->pack_start(*card, Gtk::PACK_SHRINK);
  }
  if (s.discursive) {
    auto* card = qsbCard(display);
    card->set_name("discursive-card");
    // No answer is set on this menu, unlike the other two; the answer is entered in the panel
    // added below the statement.
    auto* menu = Gtk::make_managed<QuestionMenuButton>(s.discursive, display);
    std::string label = olympiadMenuLabel(*s.discursive);
    card->box().pack_start(
        *qsbHeader(label.empty() ? "Olimpíada" : label,
                   std::to_string(s.discursive->year) + " · Discursiva", *menu, display),
        Gtk::PACK_SHRINK);
    card->box().pack_start(*qsbStatement(s.discursive->statement, display), Gtk::PACK_SHRINK);
    card->box().pack_start(*Gtk::make_managed<DiscursiveAnswerPanel>(s.discursive, display),
                           Gtk::PACK_SHRINK);
    column->pack_start(*card, Gtk::PACK_SHRINK);
  }
  // GTK 3 widgets start out hidden, so the finished tree is shown in one go.
  page->show_all();
  return page;
}

const std::vector<BlockInfo>& questionSheetBlocks() {
  static const std::vector<BlockInfo> list = {
      {"question-sheets", "Menus, estatísticas e resposta discursiva"},
      {"question-sheets:light", "Menus, estatísticas e resposta discursiva (claro)"},
  };
  return list;
}

std::unique_ptr<Gtk::Widget> buildQuestionSheetBlock(const std::string& name) {
  // Exact comparison with the two listed names; a new variant has to be added both here and in the
  // list.
  if (name != "question-sheets" && name != "question-sheets:light") return nullptr;
  // Built once and shared by the dark and the light page, which therefore refer to the same
  // question models.
  static const QuestionSheetsSample sample = builtInQuestionSheetsSample();
  auto host = std::make_unique<OverlayHost>();
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->add(*questionSheetsPage(sample, qsbNotifier(name == "question-sheets:light")));
  host->setContent(*scroll);
  host->show_all();
  return host;
}

}  // namespace pexaro::gallery
