// The bank's own widgets under Xvfb: the search bar reports text edits only, the filter editors
// hand back their working copy only on "Aplicar", the list states read as the rules say, and the
// coach-mark tour walks and ends once.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <any>

#include "core/motion/frame_ticker.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/filter/filter_dialog.h"
#include "features/screens/questions/widgets/questions_search_bar.h"
#include "features/screens/questions/widgets/shared/bank_list_states.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

// Pumps GTK events and the main context six times, so work queued by one round can run in the
// next. The sleeps add up to at least 18 ms, which lets short timers come due; no condition is
// waited for.
void bwSettle() {
  for (int i = 0; i < 6; ++i) {
    test::processGtkEvents();
    test::drainMainContext();
    g_usleep(3000);
  }
}

// Finds the named widget and climbs from it to the nearest tappable Surface, so a test can name a
// label or icon inside a button. Both a missing name and a name with no tappable ancestor record a
// failure and return false, which callers turn into a stop with ASSERT_TRUE.
bool bwTap(Gtk::Widget& root, const std::string& name) {
  auto* w = test::findWidgetByName(root, name);
  for (Gtk::Widget* p = w; p; p = p->get_parent())
    if (auto* s = dynamic_cast<Surface*>(p); s && s->tappable()) {
      s->tap();
      // The tap may open, close or rebuild widgets, so the loop is run before the caller looks
      // anything up again.
      bwSettle();
      return true;
    }
  ADD_FAILURE() << "nothing to tap named " << name;
  return false;
}

// A window of the given width with an overlay host around a plain page.
struct BankHostWindow {
  Gtk::Window window;
  OverlayHost host;
  Gtk::Box page;
  explicit BankHostWindow(int width) {
    // This is set before anything is shown, so the widgets start with motion already reduced. It
    // is a static setting shared by the process, which is why the destructor has to put it back.
    MotionPreferences::setAppReduced(true);
    window.set_default_size(width, 800);
    host.setContent(page);
    window.add(host);
    window.show_all();
    // The default size counts when the window is first shown, so the width is asked for again once
    // it is mapped.
    window.resize(width, 800);
    bwSettle();
  }
  ~BankHostWindow() {
    // Running animations are finished while the host still sits in its window; after that it is
    // taken out, before the members are destroyed in reverse order (page, host, window).
    host.settleAnimations();
    window.remove();
    // Motion is set to false rather than to its earlier value, so two of these windows must not
    // overlap in time.
    MotionPreferences::setAppReduced(false);
  }
};

TEST(BankSearchBar, ReportsTextEditsOnlyAndClearsOnce) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  QuestionsDisplayNotifier display;
  std::vector<std::string> reported;
  int filters = 0;
  Gtk::OffscreenWindow window;
  // Both callbacks capture locals by reference; those are declared before the bar and so outlive
  // it.
  QuestionsSearchBar bar(
      display, [&](std::string t) { reported.push_back(t); }, [&] { ++filters; });
  window.add(bar);
  window.show_all();
  bwSettle();
  auto* clear = test::findWidgetByName(bar, "bank-search-clear");
  ASSERT_TRUE(clear);
  EXPECT_FALSE(clear->get_visible()) << "no clear button on an empty field";
  bar.entry().set_text("ab");
  EXPECT_EQ(reported, (std::vector<std::string>{"ab"}));
  EXPECT_TRUE(clear->get_visible());
  // Cursor and selection moves keep the list as it is.
  bar.entry().set_position(0);
  // Position 0, a selection over both characters and position -1 (the end) all change the cursor
  // but not the text, so the count stays at one report.
  bar.entry().select_region(0, 2);
  bar.entry().set_position(-1);
  EXPECT_EQ(reported.size(), 1u);
  // The entry's text does change here, yet nothing is reported. It also leaves the field filled,
  // so the clear below has real text to remove.
  bar.setTextQuietly("from the location");
  EXPECT_EQ(reported.size(), 1u);
  bar.clear();
  EXPECT_EQ(reported, (std::vector<std::string>{"ab", ""})) << "the clear button reports once";
  EXPECT_EQ(std::string(bar.entry().get_text()), "");
  ASSERT_TRUE(bwTap(bar, "bank-search-filter"));
  EXPECT_EQ(filters, 1);
  window.remove();
}

TEST(BankListStates, EmptyStateTextsAndButtons) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  QuestionsDisplayNotifier display;
  int cleared = 0;
  // The search text is quoted without its outer spaces: "  abc " reads as "abc". The unique_ptr
  // owns the returned widget, since no container takes it.
  std::unique_ptr<Gtk::Widget> empty(bankEmptyState(display, true, "  abc ", [&] { ++cleared; }));
  EXPECT_TRUE(test::findWidgetByText(*empty, "Nada com \"abc\" dentro desses filtros."));
  EXPECT_TRUE(test::findWidgetByText(*empty, "Tente menos palavras, ou o nome da matéria."));
  ASSERT_TRUE(test::findWidgetByText(*empty, "Limpar busca e filtros"));
  ASSERT_TRUE(bwTap(*empty, "bank-empty-clear"));
  EXPECT_EQ(cleared, 1);
  std::unique_ptr<Gtk::Widget> noClear(bankEmptyState(display, true, "", {}));
  EXPECT_FALSE(test::findWidgetByName(*noClear, "bank-empty-clear"))
      << "no button without a clear action";
  // A search of spaces alone counts as no search. With the flag false as well, the plain text
  // appears and the button stays away although a clear action was passed.
  std::unique_ptr<Gtk::Widget> plain(bankEmptyState(display, false, "   ", [] {}));
  EXPECT_TRUE(test::findWidgetByText(*plain, "Nenhuma questão disponível no momento."));
  EXPECT_FALSE(test::findWidgetByName(*plain, "bank-empty-clear"));
  int retried = 0;
  std::unique_ptr<Gtk::Widget> more(bankLoadMoreError(display, "Sem conexão.", [&] { ++retried; }));
  EXPECT_TRUE(test::findWidgetByText(*more, "Sem conexão. Tocar para tentar de novo."));
}

TEST(BankFilterEditor, AppliesTheWorkingCopyOnlyOnAplicar) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  // The same expectations run at 699 and at 700 pixels, each in a fresh window, so the result must
  // not depend on which side of that step the width falls.
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    BankHostWindow w(width);
    QuestionsDisplayNotifier display;
    OlympiadOption a;
    a.id = "A";
    a.short_name = "OBMEP";
    a.name = "Olimpíada Brasileira de Matemática das Escolas Públicas";
    // OBMEP allows s1 while the starting filter holds s2, so choosing the olympiad has to drop a
    // subject.
    a.subject_ids = {"s1"};
    a.levels = {1, 2};
    a.years = {2023};
    std::vector<SubjectOption> subjects{{"s1", "Matemática"}, {"s2", "Física"}};
    QuestionFilterState current;
    current.selectedSubjectIds = {"s2"};

    // Closing after edits hands back nothing.
    std::optional<std::any> closed;
    // Two levels of emptiness are told apart: the optional is filled once the dialog ends, and the
    // any inside it holds a value when a filter was handed back.
    showFilterDialog(w.page, current, display, {a}, subjects).then([&](const std::any& v) {
      closed = v;
    });
    bwSettle();
    ASSERT_TRUE(test::findWidgetByText(w.host, "Filtros"));
    EXPECT_TRUE(test::findWidgetByText(w.host, "Aplicar filtros (1)"));
    // The count stays at 1 through this tap: Física leaves (1 to 0) and OBMEP enters (0 to 1).
    ASSERT_TRUE(bwTap(w.host, "filter-olympiad-OBMEP"));
    EXPECT_FALSE(test::findWidgetByName(w.host, "filter-subject-Física"))
        << "OBMEP allows only its own subjects";
    EXPECT_TRUE(test::findWidgetByText(w.host, "Aplicar filtros (1)"))
        << "Física was dropped, OBMEP chosen";
    ASSERT_TRUE(bwTap(w.host, "bank-filter-close"));
    w.host.settleAnimations();
    bwSettle();
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->has_value());

    // Applying hands back the edited copy.
    std::optional<std::any> applied;
    // The second dialog starts from the same untouched filter, so the edits thrown away above must
    // not show up here.
    showFilterDialog(w.page, current, display, {a}, subjects).then([&](const std::any& v) {
      applied = v;
    });
    bwSettle();
    ASSERT_TRUE(bwTap(w.host, "filter-olympiad-OBMEP"));
    ASSERT_TRUE(bwTap(w.host, "filter-level-2"));
    // Two choices remain: OBMEP and level 2. Física was dropped by the first tap.
    EXPECT_TRUE(test::findWidgetByText(w.host, "Aplicar filtros (2)"));
    ASSERT_TRUE(bwTap(w.host, "bank-filter-apply"));
    w.host.settleAnimations();
    bwSettle();
    ASSERT_TRUE(applied);
    // The pointer form of any_cast gives null on a wrong type instead of throwing, so the next
    // check can report it.
    const auto* f = std::any_cast<QuestionFilterState>(&*applied);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->selectedOlympiadIds.items(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(f->selectedLevels.items(), (std::vector<OlympiadLevel>{OlympiadLevel::nivel2}));
    EXPECT_TRUE(f->selectedSubjectIds.empty());
  }
}

TEST(BankFilterEditor, EnemLanguageLeftOutsideLinguagensIsNotApplied) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  BankHostWindow w(800);
  QuestionsDisplayNotifier display;
  EnemFilterState current;
  current.language = EnemLanguage::espanhol;
  std::optional<std::any> applied;
  // The lambda captures nothing and takes its arguments by value, so the coroutine does not depend
  // on the lambda object or the caller's arguments staying alive.
  auto fetch = [](std::vector<EnemDiscipline>, std::string) -> Task<std::vector<EnemTagOption>> {
    std::vector<EnemTagOption> out(1);
    out[0].name = "genetica";
    out[0].question_count = 3;
    co_return out;
  };
  showEnemFilterSheet(w.page, {2023, 2022}, current, display, fetch).then([&](const std::any& v) {
    applied = v;
  });
  bwSettle();
  EXPECT_TRUE(test::findWidgetByText(w.host, "Língua Estrangeira"));
  // With no area chosen the language section is shown; picking Matemática alone hides it but
  // leaves the choice in the working copy, hence a count of 2 (language and area).
  ASSERT_TRUE(bwTap(w.host, "enem-filter-area-matematica"));
  EXPECT_FALSE(test::findWidgetByText(w.host, "Língua Estrangeira"));
  EXPECT_TRUE(test::findWidgetByText(w.host, "Aplicar filtros (2)"))
      << "the hidden language still counts while editing";
  ASSERT_TRUE(bwTap(w.host, "enem-filter-year-2022"));
  ASSERT_TRUE(bwTap(w.host, "bank-filter-apply"));
  w.host.settleAnimations();
  bwSettle();
  ASSERT_TRUE(applied);
  const auto* f = std::any_cast<EnemFilterState>(&*applied);
  ASSERT_TRUE(f);
  // The language is dropped at the moment of applying, not when its section disappears.
  EXPECT_FALSE(f->language) << "Matemática alone cannot keep a foreign language";
  EXPECT_EQ(f->selectedYears.items(), (std::vector<int64_t>{2022}));
}

TEST(CoachMarkTour, WalksItsStepsAndEndsOnce) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  BankHostWindow w(600);
  Gtk::Button first("um"), second("dois");
  w.page.pack_start(first, Gtk::PACK_SHRINK);
  w.page.pack_start(second, Gtk::PACK_SHRINK);
  // The buttons were packed after the window was first shown, so they need a show of their own
  // before the tour can point at them.
  w.window.show_all();
  bwSettle();
  std::vector<CoachMarkTour::End> ends;
  auto* tour = CoachMarkTour::start(
      w.page, {{&first, "Filtrar", "Primeiro passo."}, {&second, "Mais", "Segundo passo."}},
      [&](CoachMarkTour::End e) { ends.push_back(e); });
  ASSERT_TRUE(tour);
  bwSettle();
  EXPECT_EQ(CoachMarkTour::active(w.page), tour);
  // A button that is absent and one that is hidden both read as not visible, so the checks hold
  // for either way of leaving it out.
  auto visible = [&](const char* name) {
    auto* b = test::findWidgetByName(w.host, name);
    return b && b->get_visible();
  };
  EXPECT_TRUE(test::findWidgetByText(w.host, "Filtrar"));
  EXPECT_FALSE(visible("coach-previous"));
  EXPECT_TRUE(visible("coach-next"));
  EXPECT_FALSE(visible("coach-done"));
  ASSERT_TRUE(bwTap(w.host, "coach-next"));
  EXPECT_EQ(tour->index(), 1);
  EXPECT_TRUE(visible("coach-previous"));
  EXPECT_FALSE(visible("coach-next"));
  EXPECT_TRUE(visible("coach-done"));
  ASSERT_TRUE(bwTap(w.host, "coach-previous"));
  EXPECT_EQ(tour->index(), 0);
  // This moves forward by the method instead of the button, back to the last of the two steps,
  // where "coach-done" is offered.
  tour->next();
  ASSERT_TRUE(bwTap(w.host, "coach-done"));
  bwSettle();
  // The tour pointer is not used from here on; the result is read from the recorded ends and from
  // active().
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], CoachMarkTour::End::completed);
  EXPECT_EQ(CoachMarkTour::active(w.page), nullptr);

  // Esc dismisses; the end is reported once.
  auto* again = CoachMarkTour::start(w.page, {{&first, "Filtrar", "Primeiro passo."}},
                                     [&](CoachMarkTour::End e) { ends.push_back(e); });
  ASSERT_TRUE(again);
  bwSettle();
  again->dismiss();
  // The second call comes before the loop runs again, so the tour must still accept calls after
  // its first dismissal and report nothing more.
  again->dismiss();
  bwSettle();
  // The list still holds the completed end of the first tour, so one dismissal makes it two.
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[1], CoachMarkTour::End::dismissed);
}

}  // namespace
}  // namespace pexaro
