/*
 * Builds gallery pages of the exam screen's bars, side panel, details sheet, error and submitting
 * views, and the fixtures they run on. buildExamViewBlock picks a page by name; where one needs an
 * exam, makeExamFixture gives it a controller over invented answers, with stubbed calls that
 * report success. An ExamGalleryFixture attached to the page's content widget owns those
 * controllers, and the views hold references into it. Pages that read display settings share two
 * process-wide notifiers, so examGalleryPrefs must run before those are first made.
 */
#include "exam_view_blocks.h"

#include <fmt/format.h>
#include <glib.h>
#include <gtkmm.h>

#include "core/prefs/preferences_store.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/simulations/widgets/exam/exam_bars.h"
#include "features/screens/simulations/widgets/exam/exam_grids.h"
#include "features/screens/simulations/widgets/exam/exam_overlays.h"
#include "features/screens/simulations/widgets/exam/exam_side_panel.h"
#include "features/screens/simulations/widgets/exam/exam_views_rules.h"

namespace pexaro::gallery {

// Question numbers start at 1, alternative indexes at 0: the third alternative of question 2 has
// id "q2-c", text "Alternativa C" and orderIndex 2. makeExamFixture writes its choices in this
// same id format, so change both together. A count of zero gives an empty list.
SimulationQuestionList examFixtureQuestions(int count) {
  SimulationQuestionList out;
  for (int i = 1; i <= count; ++i) {
    auto q = std::make_shared<SimulationQuestion>();
    q->id = fmt::format("q{}", i);
    q->order = i;
    q->statement = "Questão " + std::to_string(i);
    for (char letter = 'a'; letter <= 'e'; ++letter) {
      SimulationAlternative alt;
      alt.id = q->id + "-" + letter;
      alt.text = std::string("Alternativa ") + static_cast<char>(letter - 'a' + 'A');
      alt.orderIndex = letter - 'a';
      q->alternatives.push_back(alt);
    }
    out.push_back(std::move(q));
  }
  return out;
}

// Turns the setup into an answer book and a controller over it. Numbers in `answered` and
// `flagged` count only from 1 to setup.questions; others are silently passed over, and a question
// in neither set gets no state.
std::unique_ptr<SimulationExamController> makeExamFixture(const ExamFixtureSetup& setup) {
  std::map<int64_t, ExamAnswerState> states;
  std::map<int64_t, int64_t> acked;
  int64_t seq = 0;
  for (int i = 1; i <= setup.questions; ++i) {
    const bool answered = setup.answered.count(i) > 0, flagged = setup.flagged.count(i) > 0;
    if (!answered && !flagged) continue;
    ExamAnswerState s;
    // i % 5 keeps the letter within a to e, so the choice names an alternative that exists:
    // question 7 gives 'a' + 2, "q7-c".
    if (answered) s.choice = fmt::format("q{}-{}", i, static_cast<char>('a' + i % 5));
    s.flagged = flagged;
    s.seq = ++seq;
    s.seconds = 40 + 7 * i;
    states[i] = s;
    acked[i] = s.seq;  // already saved: nothing waits to be sent
  }
  SimulationExamCalls calls;
  calls.save = [](ExamChangeBatch, std::string) -> Task<SimulationResult<SaveAnswersData>> {
    co_return SimulationResult<SaveAnswersData>::success({});
  };
  // A caller may supply its own finish call; without one, handing in succeeds with empty result
  // data.
  calls.finish = setup.finish;
  if (!calls.finish)
    calls.finish = [](ExamChangeBatch, std::string,
                      bool) -> Task<SimulationResult<SubmitResultData>> {
      co_return SimulationResult<SubmitResultData>::success({});
    };
  return std::make_unique<SimulationExamController>(
      std::make_shared<ExamAnswerBook>(states, acked), setup.durationSeconds, !setup.code,
      examFixtureQuestions(setup.questions), setup.code, "7d3c1a52-3f0e-4b8e-9a61-2f5d8c0b9e14",
      "Simulado OBMEP — Nível 2", true, std::nullopt, std::move(calls));
}

std::vector<LiveMemberProgress> examFixtureMembers() {
  auto member = [](std::string name, int64_t answered, bool finished, bool me) {
    LiveMemberProgress m;
    // Copy the name before the next line moves it away; swapped, the id would come from a
    // moved-from string.
    m.userId = name;
    m.name = std::move(name);
    m.answered = answered;
    m.finished = finished;
    m.isMe = me;
    return m;
  };
  // One member is the user, one has finished, and one name carries stray spaces, so the page shows
  // how the strip treats such a name.
  return {member("Você", 8, false, true), member("  Beatriz   Almeida ", 14, false, false),
          member("Rafael Nunes", 20, true, false), member("Lívia", 6, false, false),
          member("João Pedro Costa", 11, false, false)};
}

namespace {

// The gallery must not write the app's own preferences.
void examGalleryPrefs() {
  // The static's initialiser runs once per process, so later calls do nothing and leave settings
  // already held in memory alone.
  static const bool once = [] {
    PreferencesStore::useFileForTesting({});  // memory only
    return true;
  }();
  (void)once;
}

// `dark` is constructed on the first call, even one for light, and before `bright` runs
// examGalleryPrefs. Callers therefore run examGalleryPrefs themselves first. Both notifiers last
// until the process ends, so painters and buttons can keep references to them.
QuestionsDisplayNotifier& examGalleryDisplay(bool light) {
  static QuestionsDisplayNotifier dark;
  static QuestionsDisplayNotifier* bright = [] {
    examGalleryPrefs();
    auto* n = new QuestionsDisplayNotifier();
    n->setThemeMode(QuestionsThemeMode::light);
    return n;
  }();
  return light ? *bright : dark;
}

// What a block's views read. It is tied to the block's content and freed after the views that
// hold it are gone.
struct ExamGalleryFixture {
  // Held by pointer so that a controller keeps its address when the vector grows, as views refer
  // to it directly. Members are destroyed in reverse order, so `subs` must stay below `exams` for
  // the subscriptions to go first.
  std::vector<std::unique_ptr<SimulationExamController>> exams;
  ValueNotifier<std::vector<LiveMemberProgress>> members{examFixtureMembers()};
  std::vector<Subscription> subs;
  bool panelOpen = true;
  bool flagged = true;
  std::function<void()> toggleFlag;
};

// GObject runs the deleter when `content` is finalised, so callers must not delete the result. Use
// it once per widget: a second call on the same one would replace the first fixture under this key
// and free it.
ExamGalleryFixture* examGalleryFixture(Gtk::Widget& content) {
  auto* f = new ExamGalleryFixture();
  g_object_set_data_full(G_OBJECT(content.gobj()), "pexaro-exam-fixture", f,
                         [](gpointer p) { delete static_cast<ExamGalleryFixture*>(p); });
  return f;
}

Gtk::Label* examGalleryTitle(const std::string& text, Color colour) {
  auto* t = styledLabel(text, {13, 600, colour});
  t->set_margin_top(16);
  t->set_margin_bottom(6);
  return t;
}

Gtk::Box* examGalleryPage(Color background) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->set_app_paintable(true);
  // Runs before the default handler, so the colour lies under the children. It is captured by
  // value and stays as it was when the page was built.
  page->signal_draw().connect(
      [background](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), background);
        cr->paint();
        return false;
      },
      false);
  return page;
}

// The exam's frame as the wide layout has it: the app bar's pieces, the live strip, the answered
// bar, a narrow notice, a card header with its flag, then the side panel at the right.
std::unique_ptr<Gtk::Widget> examPanelBlock() {
  examGalleryPrefs();
  auto host = std::make_unique<OverlayHost>();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  ExamGalleryFixture* h = examGalleryFixture(*row);
  ExamFixtureSetup setup;
  setup.answered = {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 16};
  // Eleven are answered; 4 is both answered and flagged, while 10 and 15 are flagged but blank, so
  // the panel has each mix to show. The time comes to 2832 s.
  setup.flagged = {4, 10, 15};
  setup.durationSeconds = 47 * 60 + 12;
  h->exams.push_back(makeExamFixture(setup));
  SimulationExamController& exam = *h->exams.back();
  QuestionsDisplayNotifier& display = examGalleryDisplay(false);

  auto* main = examGalleryPage(display.scaffoldBackground());
  main->set_hexpand(true);
  row->pack_start(*main, Gtk::PACK_EXPAND_WIDGET);

  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  bar->set_border_width(10);
  bar->pack_start(*Gtk::make_managed<AppBarNavBtn>(
                      examicon::kChevronLeft, "Retornar", true, exam.index() > 0, [] {}, display),
                  Gtk::PACK_SHRINK);
  bar->pack_start(*Gtk::make_managed<AppBarNavBtn>(
                      examicon::kChevronRight, "Avançar", false, exam.canGoNext(), [] {}, display),
                  Gtk::PACK_SHRINK);
  bar->pack_end(*Gtk::make_managed<ExamSyncIndicator>(exam.sync(), false), Gtk::PACK_SHRINK);
  main->pack_start(*bar, Gtk::PACK_SHRINK);
  main->pack_start(*Gtk::make_managed<ExamLiveProgressStrip>(h->members, exam.total()),
                   Gtk::PACK_SHRINK);
  main->pack_start(*Gtk::make_managed<ExamAnsweredBar>(exam), Gtk::PACK_SHRINK);
  main->pack_start(*Gtk::make_managed<NarrowGridNotice>(), Gtk::PACK_SHRINK);

  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
  card->set_margin_start(16);
  card->set_margin_end(16);
  card->set_margin_top(16);
  card->setPadding(EdgeInsets::all(16));
  card->setPainter([&display](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, display.cardBackground(), display.borderSubtle());
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*styledLabel("Questão 1", {15, 700, display.textPrimary()}), Gtk::PACK_SHRINK);
  // The handler needs the button and the button needs the handler, so the button starts with an
  // empty one and gets the real one through update(). The flag starts on; the first tap turns it
  // off and hands the same handler back for the next tap. Only the fixture's bool changes, not the
  // exam's own flags.
  auto* flag = Gtk::make_managed<FlagButton>(h->flagged, std::function<void()>{}, display);
  h->toggleFlag = [h, flag] {
    h->flagged = !h->flagged;
    flag->update(h->flagged, h->toggleFlag);
  };
  flag->update(h->flagged, h->toggleFlag);
  head->pack_end(*flag, Gtk::PACK_SHRINK);
  card->box().pack_start(*head, Gtk::PACK_SHRINK);
  LabelStyle body{14, 400, display.textSecondary()};
  body.wrap = true;
  card->box().pack_start(*styledLabel("Um trem percorre 120 km em 1 h 30 min. Qual é a sua "
                                      "velocidade média, em km/h?",
                                      body),
                         Gtk::PACK_SHRINK);
  main->pack_start(*card, Gtk::PACK_SHRINK);
  // Takes the spare height, so the bottom bar sits at the foot of the page.
  auto* spacer = Gtk::make_managed<Gtk::Box>();
  spacer->set_vexpand(true);
  main->pack_start(*spacer, Gtk::PACK_EXPAND_WIDGET);
  main->pack_start(*Gtk::make_managed<ExamBottomBar>(exam, display), Gtk::PACK_SHRINK);

  // Created with an empty toggle, as the handler set below needs the panel's pointer. The lambda's
  // `exam` refers to the controller in the fixture, not to a local object, so it stays valid after
  // this function returns.
  auto* panel = Gtk::make_managed<CollapsibleExamPanel>(
      h->panelOpen, std::function<void()>{}, exam, [] {}, [&exam](int64_t i) { exam.goTo(i); });
  // The screen owns the flag; here the block stands in for it.
  panel->toggleStrip().setOnTap([h, panel] {
    h->panelOpen = !h->panelOpen;
    panel->setExpanded(h->panelOpen);
  });
  row->pack_start(*panel, Gtk::PACK_SHRINK);
  host->setContent(*row);
  return host;
}

// The details sheet's body and the hand-in dialog's rows.
std::unique_ptr<Gtk::Widget> examSheetBlock() {
  examGalleryPrefs();
  auto host = std::make_unique<OverlayHost>();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  ExamGalleryFixture* f = examGalleryFixture(*scroller);
  ExamFixtureSetup setup;
  // Fifteen of the thirty are answered; 3 is also flagged, while 7 and 26 are flagged but blank.
  // setup.questions must reach 30, or makeExamFixture would skip the highest numbers.
  setup.answered = {1, 2, 3, 5, 8, 9, 10, 11, 14, 18, 19, 21, 22, 25, 30};
  setup.flagged = {3, 7, 26};
  setup.questions = 30;
  setup.durationSeconds = 4 * 60 + 5;
  f->exams.push_back(makeExamFixture(setup));
  SimulationExamController& exam = *f->exams.back();
  // Indexes start at 0, so this goes to question 7, which is flagged and blank.
  exam.goTo(6);

  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* page = examGalleryPage(Color(0xFF1A1A1A));
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  col->set_border_width(20);
  page->pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  col->pack_start(*styledLabel("Detalhes da prova", {20, 700, palette::kWhite}), Gtk::PACK_SHRINK);
  col->pack_start(*Gtk::make_managed<ExamStatsGrid>(exam), Gtk::PACK_SHRINK);
  col->pack_start(*examGalleryTitle("QUESTÕES", palette::kSecondaryText), Gtk::PACK_SHRINK);
  auto* grid = Gtk::make_managed<ExamQuestionGrid>(exam, [&exam](int64_t i) { exam.goTo(i); });
  col->pack_start(*grid, Gtk::PACK_SHRINK);
  auto* legend = Gtk::make_managed<ExamGridLegend>();
  legend->set_margin_top(12);
  col->pack_start(*legend, Gtk::PACK_SHRINK);
  // A tap only moves the exam; the grid refreshes when the exam notifies its listeners. The
  // subscription is kept in the fixture so that it lasts beyond this function.
  f->subs.push_back(exam.addListener([grid] { grid->refresh(); }));

  col->pack_start(
      *examGalleryTitle("Finalizar simulado? (linhas do diálogo)", palette::kSecondaryText),
      Gtk::PACK_SHRINK);
  const int64_t a = exam.book().answeredCount();
  col->pack_start(
      *Gtk::make_managed<DialogStat>(examicon::kAnswered, "Respondidas",
                                     examAnsweredOf(a, exam.total()), examcolour::kGreen),
      Gtk::PACK_SHRINK);
  col->pack_start(
      *Gtk::make_managed<DialogStat>(examicon::kBlank, "Em branco", std::to_string(exam.pending()),
                                     examcolour::kAmber),
      Gtk::PACK_SHRINK);
  scroller->add(*page);
  host->setContent(*scroller);
  return host;
}

// The pieces that follow the question theme, in one theme, with every state side by side.
std::unique_ptr<Gtk::Widget> examBarsBlock(bool light) {
  examGalleryPrefs();
  auto host = std::make_unique<OverlayHost>();
  QuestionsDisplayNotifier& display = examGalleryDisplay(light);
  auto* page = examGalleryPage(display.scaffoldBackground());
  ExamGalleryFixture* f = examGalleryFixture(*page);
  ExamFixtureSetup first;
  first.questions = 10;
  first.answered = {2, 3};
  // Two controllers from one setup, as each bottom bar follows its own exam: the first stays where
  // it opens, the second goes to index 9, the last of ten.
  f->exams.push_back(makeExamFixture(first));
  f->exams.push_back(makeExamFixture(first));
  f->exams.back()->goTo(9);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  col->set_border_width(20);
  page->pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  const Color caption = display.textSecondary();
  col->pack_start(*examGalleryTitle("Barra inferior — primeira e última questão", caption),
                  Gtk::PACK_SHRINK);
  col->pack_start(*Gtk::make_managed<ExamBottomBar>(*f->exams[0], display), Gtk::PACK_SHRINK);
  col->pack_start(*Gtk::make_managed<ExamBottomBar>(*f->exams[1], display), Gtk::PACK_SHRINK);
  col->pack_start(*examGalleryTitle("Botões da barra do app", caption), Gtk::PACK_SHRINK);
  auto* nav = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  nav->pack_start(*Gtk::make_managed<AppBarNavBtn>(
                      examicon::kChevronLeft, "Retornar", true, false, [] {}, display),
                  Gtk::PACK_SHRINK);
  nav->pack_start(*Gtk::make_managed<AppBarNavBtn>(
                      examicon::kChevronRight, "Avançar", false, true, [] {}, display),
                  Gtk::PACK_SHRINK);
  col->pack_start(*nav, Gtk::PACK_SHRINK);
  col->pack_start(*examGalleryTitle("Marcar para revisar", caption), Gtk::PACK_SHRINK);
  auto* flags = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  flags->pack_start(*Gtk::make_managed<FlagButton>(
                        false, [] {}, display),
                    Gtk::PACK_SHRINK);
  flags->pack_start(*Gtk::make_managed<FlagButton>(
                        true, [] {}, display),
                    Gtk::PACK_SHRINK);
  // Flagged like the one before it, but with an empty function for its handler.
  flags->pack_start(*Gtk::make_managed<FlagButton>(true, std::function<void()>{}, display),
                    Gtk::PACK_SHRINK);
  col->pack_start(*flags, Gtk::PACK_SHRINK);
  col->pack_start(*examGalleryTitle("Salvamento automático", caption), Gtk::PACK_SHRINK);
  // Static so that they outlast this function, whose indicators are built on them. The light and
  // dark pages share them, and nothing here changes their values.
  static ValueNotifier<ExamSyncState> saved{ExamSyncState::saved}, saving{ExamSyncState::saving},
      offline{ExamSyncState::offline};
  auto* sync = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 18);
  auto* syncBand = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 18);
  syncBand->setPadding(EdgeInsets::symmetric(14, 8));
  // Fixed colours, not the theme's, so this band looks the same on the light page.
  syncBand->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 10, Color(0xFF1E1E1E), Color(0xFF2E2E2E));
  });
  for (auto* s : {&saved, &saving, &offline})
    syncBand->box().pack_start(*Gtk::make_managed<ExamSyncIndicator>(*s, false), Gtk::PACK_SHRINK);
  syncBand->box().pack_start(*Gtk::make_managed<ExamSyncIndicator>(offline, true),
                             Gtk::PACK_SHRINK);
  sync->pack_start(*syncBand, Gtk::PACK_SHRINK);
  col->pack_start(*sync, Gtk::PACK_SHRINK);
  host->setContent(*page);
  return host;
}

// Needs no exam or display settings, so it attaches no fixture; both callbacks do nothing.
std::unique_ptr<Gtk::Widget> examErrorBlock() {
  auto host = std::make_unique<OverlayHost>();
  host->setContent(*Gtk::make_managed<ExamErrorView>(
      "network_error", [] {}, [](const std::string&) {}));
  return host;
}

// Reuses the whole panel page as the background under the cover. The cast depends on
// examPanelBlock having an OverlayHost as its root; with another root `overlay` would be null.
std::unique_ptr<Gtk::Widget> examSubmittingBlock() {
  auto host = examPanelBlock();
  auto* overlay = dynamic_cast<OverlayHost*>(host.get());
  auto* cover = Gtk::make_managed<ExamSubmittingOverlay>();
  overlay->add_overlay(*cover);
  cover->show_all();
  return host;
}

}  // namespace

const std::vector<BlockInfo>& examViewBlocks() {
  static const std::vector<BlockInfo> list = {
      {"sim-exam-panel", "Simulado: painel lateral e barras"},
      {"sim-exam-sheet", "Simulado: detalhes da prova"},
      {"sim-exam-bars", "Simulado: navegação, revisão e salvamento"},
      {"sim-exam-bars:light", "Simulado: navegação, revisão e salvamento (claro)"},
      {"sim-exam-error", "Simulado: erro ao carregar"},
      {"sim-exam-submitting", "Simulado: enviando respostas"},
  };
  return list;
}

// The whole name is compared, ":light" included, so a new entry in the list above needs its own
// line here. Any other name gives nullptr. Exam pages get new controllers on each call, so moving
// through one leaves the others where they were.
std::unique_ptr<Gtk::Widget> buildExamViewBlock(const std::string& name) {
  if (name == "sim-exam-panel") return examPanelBlock();
  if (name == "sim-exam-sheet") return examSheetBlock();
  if (name == "sim-exam-bars") return examBarsBlock(false);
  if (name == "sim-exam-bars:light") return examBarsBlock(true);
  if (name == "sim-exam-error") return examErrorBlock();
  if (name == "sim-exam-submitting") return examSubmittingBlock();
  return nullptr;
}

}  // namespace pexaro::gallery
