// The finishing rules of the bank: attach mode (keys, strip states, picks, the attachments and
// their one-line previews), the desktop workspace (rail, columns, the rails' sections), the
// display settings panel (sections, what each control writes and stores, the tab lock) and the
// celebration of correct runs.

#include <gtest/gtest.h>

#include <cmath>

#include "core/theme/app_theme.h"

#include "core/prefs/preferences_store.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/questions/screens/questions_screen_rules.h"
#include "features/screens/questions/services/answer_state_store.h"
#include "features/screens/questions/widgets/attach/question_attach_rules.h"
#include "features/screens/questions/widgets/desktop/bank_workspace_rules.h"
#include "features/screens/questions/widgets/settings/questions_settings_rules.h"
#include "support/local_stores.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// Builds a pick whose label follows from its id and whose preview is empty; picks are compared by
// source and id, so the other two do not matter.
AiQuestionAttachment wsPick(const std::string& source, const std::string& id) {
  return AiQuestionAttachment{source, id, "Q" + id, ""};
}

TEST(AttachMode, KeysStripStatesAndTheLimit) {
  EXPECT_EQ(QuestionAttachMode::keyOf("olympiad", "5bffd467-4c2d"), "olympiad:5bffd467-4c2d");
  EXPECT_EQ(QuestionAttachMode::keyOf("enem", "42"), "enem:42");

  AttachPicks picks;
  const auto a = wsPick("olympiad", "a"), b = wsPick("enem", "7"), c = wsPick("olympiad", "c");
  QuestionAttachMode mode;
  // The mode is a plain value that knows nothing of the picks. The strip states below follow what
  // is assigned to it, so the keys have to be copied over after a toggle.
  mode.limit = 1;
  EXPECT_EQ(attachStripState(mode, a), AttachStripState::available);
  EXPECT_EQ(attachStripLabel(AttachStripState::available), "Anexar esta questão");
  EXPECT_TRUE(picks.toggle(a, 1));
  mode.selectedKeys = picks.keys();
  EXPECT_TRUE(mode.isFull());
  EXPECT_TRUE(mode.isSelected("olympiad", "a"));
  EXPECT_FALSE(mode.isSelected("enem", "a")) << "the source is part of the key";
  // The mode is full here, yet the picked card reads as selected and not blocked: selection is
  // decided first, which keeps the card open for unpicking.
  EXPECT_EQ(attachStripState(mode, a), AttachStripState::selected);
  EXPECT_EQ(attachStripLabel(AttachStripState::selected), "Anexada à conversa");
  EXPECT_EQ(attachStripState(mode, b), AttachStripState::blocked);
  EXPECT_EQ(attachStripLabel(AttachStripState::blocked), "Você atingiu o limite de anexos");
  EXPECT_FALSE(picks.toggle(b, 1)) << "a pick past the limit changes nothing";
  EXPECT_EQ(picks.count(), 1);
  // The limit applies to adding, not to removing. The return value tells whether anything changed,
  // hence true here and false for the refused pick above.
  EXPECT_TRUE(picks.toggle(a, 1)) << "the picked card can still be unpicked";
  EXPECT_EQ(picks.count(), 0);

  // Limit 2: three picks keep the first two; unpicking frees a place; pick order is kept.
  for (const auto& x : {b, a, c}) picks.toggle(x, 2);
  // With b and a picked the limit of 2 is reached, so the toggle of c was refused and left no
  // trace.
  ASSERT_EQ(picks.count(), 2);
  EXPECT_EQ(picks.inOrder()[0], b);
  EXPECT_EQ(picks.inOrder()[1], a);
  // Removing b leaves [a]; c now fits and goes to the end, giving [a, c].
  picks.toggle(b, 2);
  picks.toggle(c, 2);
  ASSERT_EQ(picks.count(), 2);
  EXPECT_EQ(picks.inOrder()[0], a);
  EXPECT_EQ(picks.inOrder()[1], c);
  // The same question with another label is the same pick.
  EXPECT_TRUE(picks.toggle(AiQuestionAttachment{"olympiad", "a", "outro", "x"}, 2));
  // The toggle found the existing pick despite its new label and preview and removed it, so c
  // alone is left.
  EXPECT_EQ(picks.count(), 1);

  EXPECT_EQ(attachButtonLabel(0), "Anexar");
  EXPECT_EQ(attachButtonLabel(2), "Anexar (2)");
  EXPECT_EQ(attachBarText(0, 3), "Marque \"Anexar esta questão\"");
  // The ending follows the number picked, not the limit: 1 gives "selecionada", 2 gives
  // "selecionadas".
  EXPECT_EQ(attachBarText(1, 3), "1 de 3 selecionada");
  EXPECT_EQ(attachBarText(2, 3), "2 de 3 selecionadas");
  EXPECT_EQ(bankTitle(true, true, 2, 3), "Anexar 2 de 3");
}

TEST(AttachMode, TheControllerNotifiesAndRefusesPastItsLimit) {
  QuestionAttachController c(3);
  int notified = 0;
  auto sub = c.addListener([&] { ++notified; });
  const auto a = wsPick("olympiad", "a"), b = wsPick("enem", "1"), d = wsPick("enem", "2"),
             e = wsPick("olympiad", "e");
  // The picks go through the mode's own toggle, as a card would do it, and still reach the
  // controller: each of the three is stored and notified once.
  for (const auto& x : {b, a, d}) c.mode().toggle(x);
  EXPECT_EQ(notified, 3);
  EXPECT_TRUE(c.mode().isFull());
  EXPECT_FALSE(c.toggle(e)) << "a fourth pick is refused";
  // A refused pick must not notify, or listeners would redraw for a change that did not happen.
  EXPECT_EQ(notified, 3);
  EXPECT_EQ(attachStripState(c.mode(), e), AttachStripState::blocked);
  ASSERT_EQ(c.picked().size(), 3u);
  // The picks come back in the order they were made, not grouped by source.
  EXPECT_EQ(c.picked()[0], b);
  EXPECT_EQ(c.picked()[1], a);
  EXPECT_EQ(c.picked()[2], d);
}

// Numbers outside the range go to the nearest end (0 becomes 1, 9 becomes 3), while a word or a
// missing limit gives 1. "attach=true" does not switch the mode on, but its limit of 2 is still
// read.
TEST(AttachMode, TheLocationsLimitIsClampedToOneToThree) {
  const struct {
    const char* query;
    bool attach;
    int limit;
  } cases[] = {
      {"/questions?attach=1&limit=0", true, 1},    {"/questions?attach=1&limit=9", true, 3},
      {"/questions?attach=1&limit=dois", true, 1}, {"/questions?attach=1", true, 1},
      {"/questions?attach=1&limit=3", true, 3},    {"/questions?attach=true&limit=2", false, 2}};
  for (const auto& c : cases) {
    const auto p = QuestionsRouteParams::fromUri(c.query);
    EXPECT_EQ(p.attach, c.attach) << c.query;
    EXPECT_EQ(p.limit, c.limit) << c.query;
  }
}

TEST(AttachMode, PreviewsAreOneLineOfAtMost62Characters) {
  // Sixty characters, the length at which a long preview is cut; the cases add to it to land on 62
  // and 63.
  const std::string s60(60, 'a');
  const struct {
    std::optional<std::string> text;
    std::string preview;
  } cases[] = {
      {std::nullopt, ""},
      {"![figura](https://x/y.png)", ""},
      {"  Calcule $x^2$ e   $$\\int f$$ agora\n\tjá ", "Calcule … e … agora já"},
      {"# Título **forte** _ênfase_ `code` > citação \\n", "Título forte ênfase code citação n"},
      // 62 characters stay whole; 63 become the first 60 and the ellipsis.
      {s60 + "bc", s60 + "bc"},
      {s60 + "bcd", s60 + "…"},
      {std::string(59, 'a') + " bcd", std::string(59, 'a') + "…"},
      // Counted as the shared text helpers count: é is one unit, 😀 two, never split.
      {std::string(59, 'a') + "é" + "xy", std::string(59, 'a') + "é" + "xy"},
      {std::string(59, 'a') + "😀" + "xy", std::string(59, 'a') + "…"},
      {std::string(58, 'a') + "😀" + "xyz", std::string(58, 'a') + "😀" + "…"},
  };
  // Formulas become an ellipsis, images vanish and white space collapses. Lengths are tested
  // before the cut: 59 letters, 😀 and "xy" make 59 + 2 + 2 = 63 units, so the text is cut at 60.
  // That falls inside the emoji, which is dropped whole, leaving 59 letters. With 58 letters the
  // emoji ends exactly at 60 and stays. A cut that ends on a space loses the space too. The "-"
  // stands in for a null text in failure messages.
  for (const auto& c : cases) EXPECT_EQ(attachPreviewOf(c.text), c.preview) << c.text.value_or("-");
}

TEST(AttachMode, AttachmentsFromBothKindsOfQuestion) {
  QuestionModel q;
  q.id = "5bffd467-4c2d-5407-bc86-e1db227f4023";
  q.question_number = 12;
  q.olympiad_short_name = "OBMEP";
  q.olympiad_name = "Olimpíada Brasileira de Matemática";
  q.statement = "Quanto vale $2+2$?";
  // The label joins the number and the olympiad's short name, and the preview comes from the
  // statement with its formula replaced.
  AiQuestionAttachment a = attachmentFromQuestion(q);
  EXPECT_EQ(a.source, "olympiad");
  EXPECT_EQ(a.id, q.id);
  EXPECT_EQ(a.label, "Q12 • OBMEP");
  EXPECT_EQ(a.preview, "Quanto vale … ?");
  // The name is taken from the first one present: short name, full name, then the word
  // "Olimpíada". Each reset below removes one to reach the next.
  q.olympiad_short_name.reset();
  EXPECT_EQ(attachmentFromQuestion(q).label, "Q12 • Olimpíada Brasileira de Matemática");
  q.olympiad_name.reset();
  EXPECT_EQ(attachmentFromQuestion(q).label, "Q12 • Olimpíada");
  // Without a number the whole "Q12 • " prefix goes, separator included, and not just the digits.
  q.question_number.reset();
  EXPECT_EQ(attachmentFromQuestion(q).label, "Olimpíada");

  EnemQuestionModel e;
  // ENEM ids are numbers in the model but strings in an attachment, so 9041 turns into "9041" and
  // the key into "enem:9041".
  e.id = 9041;
  e.index = 45;
  e.year = 2022;
  e.context = "Leia o texto.";
  a = attachmentFromEnemQuestion(e);
  EXPECT_EQ(a.source, "enem");
  EXPECT_EQ(a.id, "9041");
  EXPECT_EQ(a.label, "Q45 • ENEM 2022");
  EXPECT_EQ(a.preview, "Leia o texto.");
  EXPECT_EQ(QuestionAttachMode::keyOf(a.source, a.id), "enem:9041");

  // The stored form round-trips; equality is by source and id; the request form is short.
  const Json j = a.toJson();
  EXPECT_EQ(j, (Json{{"source", "enem"},
                     {"id", "9041"},
                     {"label", "Q45 • ENEM 2022"},
                     {"preview", "Leia o texto."}}));
  const AiQuestionAttachment back = AiQuestionAttachment::fromJson(j);
  // Label and preview are compared one by one because the equality of attachments ignores them and
  // would not notice a loss.
  EXPECT_EQ(back.label, a.label);
  EXPECT_EQ(back.preview, a.preview);
  // A numeric id in the stored form is read as its text, so it equals the attachment made above
  // even with no label or preview.
  EXPECT_EQ(AiQuestionAttachment::fromJson(Json{{"source", "enem"}, {"id", 9041}}), a);
  // An object without the fields gives an empty id instead of throwing.
  EXPECT_EQ(AiQuestionAttachment::fromJson(Json::object()).id, "");
  // The request carries source and id alone; label and preview stay in the stored form.
  EXPECT_EQ(a.toRequestJson(), (Json{{"source", "enem"}, {"id", "9041"}}));
}

TEST(BankWorkspace, RailAndColumnsFollowTheWidth) {
  const struct {
    int width;
    // The first flag asks for the open rail, the second forces a single column whatever the width.
    bool rail, single;
    BankWorkspaceLayout want;
  } cases[] = {
      {1100, true, false, {true, false, 276, 1, 820}},
      {1419, true, false, {true, false, 276, 1, 820}},
      {1420, true, false, {true, false, 276, 2, 1664}},
      {1440, true, false, {true, false, 276, 2, 1664}},
      {1195, false, false, {false, false, 52, 1, 820}},
      {1196, false, false, {false, false, 52, 2, 1664}},
      {1280, false, false, {false, false, 52, 2, 1664}},
      {1440, true, true, {true, false, 276, 1, 820}},
      // The rail fits from W − 276 = 560; below, a strip that cannot open.
      {836, true, false, {true, false, 276, 1, 820}},
      {835, true, false, {false, true, 52, 1, 820}},
  };
  // The column count depends on what is left beside the rail: two columns need 1144 pixels. With
  // the rail open that is 1420 − 276, with the strip 1196 − 52, and one pixel less in either case
  // gives one column. At 835 the rail is asked for but would leave 559, so the layout falls back
  // to the 52 pixel strip and sets the flag that it cannot open.
  for (const auto& c : cases)
    EXPECT_EQ(bankWorkspaceLayout(c.width, c.rail, c.single), c.want) << c.width;
  EXPECT_FALSE(bankUsesWorkspace(1099));
  EXPECT_TRUE(bankUsesWorkspace(1100));
  // The flag chooses between an invitation to open the rail and the reason why it cannot be
  // opened.
  EXPECT_EQ(railStripTooltip("Filtrar", false), "Abrir Filtrar");
  EXPECT_EQ(railStripTooltip("Filtrar", true), "Filtrar não cabe nesta largura de janela");
}

// Reduces the sections to their titles in order, so one comparison checks both which sections
// exist and how they are sorted.
std::vector<std::string> wsTitles(const std::vector<FilterRailSectionModel>& sections) {
  std::vector<std::string> out;
  for (const auto& s : sections) out.push_back(s.title);
  return out;
}

std::vector<std::string> wsLabels(const FilterRailSectionModel& s) {
  std::vector<std::string> out;
  for (const auto& c : s.chips) out.push_back(c.label);
  return out;
}

// The short name doubles as the full name and no subjects are set, so an olympiad built here does
// not restrict the subject choice.
OlympiadOption wsOlympiad(std::string id, std::string shortName, OrderedSet<int64_t> levels,
                          std::vector<int64_t> years) {
  OlympiadOption o;
  o.id = std::move(id);
  o.short_name = std::move(shortName);
  // This copies from the field and not from the parameter, which has already been moved from.
  o.name = o.short_name;
  o.levels = std::move(levels);
  o.years = std::move(years);
  return o;
}

TEST(BankWorkspace, OlympiadRailSectionsAndTheirToggles) {
  // The two olympiads share no level and no year, so choosing one visibly narrows both lists.
  const std::vector<OlympiadOption> options = {wsOlympiad("a", "OBMEP", {1, 2}, {2023, 2024}),
                                               wsOlympiad("b", "OBF", {0, 3}, {2022})};
  std::vector<int64_t> years;
  for (int y = 2025; y >= 2013; --y) years.push_back(y);  // 13 years
  std::optional<QuestionFilterState> updated;
  int opened = 0;
  // Toggles hand a new filter to this callback instead of changing the given one; the test keeps
  // the latest in updated.
  auto update = [&](QuestionFilterState f) { updated = std::move(f); };
  QuestionFilterState f;
  auto sections = olympiadRailSections(f, options, years, update, [&] { ++opened; });
  EXPECT_EQ(wsTitles(sections),
            (std::vector<std::string>{"Status", "Olimpíada", "Nível", "Dificuldade", "Ano"}));
  EXPECT_EQ(
      wsLabels(sections[0]),
      (std::vector<std::string>{"Não respondidas", "Respondidas (acerto)", "Respondidas (erro)"}));
  EXPECT_EQ(wsLabels(sections[1]), (std::vector<std::string>{"OBMEP", "OBF"}));
  EXPECT_EQ(sections[1].chips[0].accent, AppTheme::olympiadAccent(std::string("OBMEP")));
  // With no olympiad chosen all five levels are offered, even Nível 4, which neither option has.
  EXPECT_EQ(wsLabels(sections[2]),
            (std::vector<std::string>{"Nível Único", "Nível 1", "Nível 2", "Nível 3", "Nível 4"}));
  EXPECT_EQ(wsLabels(sections[3]), (std::vector<std::string>{"Fácil", "Médio", "Difícil"}));
  EXPECT_EQ(sections[3].chips[0].accent, Color(0xFF5FD39A));
  // The first 12 years and an overflow of one that opens the full editor.
  ASSERT_EQ(sections[4].chips.size(), 12u);
  EXPECT_EQ(sections[4].chips.front().label, "2025");
  EXPECT_EQ(sections[4].chips.back().label, "2014");
  // Thirteen years less the twelve shown leave one.
  EXPECT_EQ(sections[4].overflow, 1);
  ASSERT_TRUE(sections[4].showsOverflow());
  sections[4].onMore();
  EXPECT_EQ(opened, 1);
  // The bound stops before the last section, Ano, which is the one that overflows here.
  for (size_t i = 0; i + 1 < sections.size(); ++i) EXPECT_FALSE(sections[i].showsOverflow());
  // Exactly twelve years fit without an overflow.
  years.resize(12);
  EXPECT_FALSE(olympiadRailSections(f, options, years, update, [] {})[4].showsOverflow());
  EXPECT_EQ(olympiadRailSections(f, options, {}, update, [] {}).size(), 4u) << "no years, no Ano";
  // The olympiad section stays in place with no chips when there are no options, unlike Ano, which
  // is left out when it has no years.
  EXPECT_TRUE(olympiadRailSections(f, {}, years, update, [] {})[1].chips.empty());

  // Tapping a status chip toggles it in a copy; the given filter stays.
  sections[0].chips[1].onTap();
  ASSERT_TRUE(updated);
  EXPECT_TRUE(updated->selectedStatuses.contains(QuestionStatus::correct));
  EXPECT_TRUE(f.selectedStatuses.empty());

  // Choosing OBMEP (levels 1 and 2) drops a chosen Nível Único and keeps the subject.
  QuestionFilterState::Changes ch;
  ch.selectedLevels = OrderedSet<OlympiadLevel>{OlympiadLevel::unico, OlympiadLevel::nivel2};
  ch.selectedSubjectIds = OrderedSet<std::string>{"fisica"};
  ch.selectedYears = OrderedSet<int64_t>{2022, 2024};
  f = f.copyWith(std::move(ch));
  // The chips reflect the filter they were built from, so the sections are built again after each
  // change of filter.
  sections = olympiadRailSections(f, options, years, update, [] {});
  sections[1].chips[0].onTap();
  ASSERT_TRUE(updated);
  EXPECT_EQ(updated->selectedOlympiadIds, (OrderedSet<std::string>{"a"}));
  EXPECT_EQ(updated->selectedLevels, (OrderedSet<OlympiadLevel>{OlympiadLevel::nivel2}));
  // 2022 belongs to OBF alone, so it goes with the choice of OBMEP, while 2024 is one of OBMEP's
  // years and stays.
  EXPECT_EQ(updated->selectedYears, (OrderedSet<int64_t>{2024}));
  EXPECT_EQ(updated->selectedSubjectIds, (OrderedSet<std::string>{"fisica"}));
  sections = olympiadRailSections(*updated, options, years, update, [] {});
  // The level list now offers just the levels of the chosen olympiad.
  EXPECT_EQ(wsLabels(sections[2]), (std::vector<std::string>{"Nível 1", "Nível 2"}));
  EXPECT_TRUE(sections[1].chips[0].selected);
  // Deselecting it offers all five again without bringing the dropped level back.
  const QuestionFilterState chosen = *updated;
  // The tap overwrites updated, which is why the state before it was copied into chosen.
  sections[1].chips[0].onTap();
  EXPECT_TRUE(updated->selectedOlympiadIds.empty());
  EXPECT_EQ(updated->selectedLevels, chosen.selectedLevels);
  EXPECT_EQ(olympiadRailSections(*updated, options, years, update, [] {})[2].chips.size(), 5u);
}

TEST(BankWorkspace, EnemRailSections) {
  std::optional<EnemFilterState> updated;
  EnemFilterState e;
  auto sections = enemRailSections(
      e, {2023, 2022}, [&](EnemFilterState f) { updated = f; }, [] {});
  EXPECT_EQ(wsTitles(sections), (std::vector<std::string>{"Status", "Área", "Dificuldade", "Ano"}));
  EXPECT_EQ(wsLabels(sections[1]),
            (std::vector<std::string>{"C. Humanas", "C. Natureza", "Linguagens", "Matemática"}));
  EXPECT_EQ(sections[1].chips[3].accent, AppTheme::enemDisciplineColor(std::string("matematica")));
  // The overflow is the plain difference 2 − 12 and may be negative; showsOverflow() has to treat
  // that as nothing to show.
  EXPECT_EQ(sections[3].overflow, -10);
  EXPECT_FALSE(sections[3].showsOverflow());
  sections[1].chips[3].onTap();
  ASSERT_TRUE(updated);
  EXPECT_TRUE(updated->selectedDisciplines.contains(EnemDiscipline::matematica));
  // The second build starts from the updated filter, so the next tap adds a year to the chosen
  // area instead of starting over.
  sections = enemRailSections(
      *updated, {2023, 2022}, [&](EnemFilterState f) { updated = f; }, [] {});
  EXPECT_TRUE(sections[1].chips[3].selected);
  // Chips keep the order of the years passed in, so index 1 is 2022.
  sections[3].chips[1].onTap();
  EXPECT_EQ(updated->selectedYears, (OrderedSet<int64_t>{2022}));
  // Without years the Ano section is dropped, leaving three.
  EXPECT_EQ(enemRailSections(
                e, {}, [](EnemFilterState) {}, [] {})
                .size(),
            3u);
}

// Gives each test its own directory and fresh local stores, so no stored key leaks from one test
// into another. The directory is a member and so outlives TearDown, which closes the stores first.
class SettingsPanelRules : public ::testing::Test {
 protected:
  void SetUp() override { test::useFreshLocalStores(dir_.path()); }
  void TearDown() override { test::closeLocalStores(); }
  test::TempDir dir_{"bank-settings"};
};

TEST_F(SettingsPanelRules, SectionsOfTheDialogTheSheetAndTheExam) {
  using S = SettingsSection;
  EXPECT_TRUE(settingsUsesDialog(700));
  EXPECT_FALSE(settingsUsesDialog(699));
  // The first argument chooses between the dialog and the sheet, the second says whether an exam
  // is open. The dialog offers a column layout where the sheet offers the mobile view.
  EXPECT_EQ(settingsSections(true, false),
            (std::vector<S>{S::cardStyle, S::theme, S::fontSize, S::desktopLayout, S::visibleTabs,
                            S::info}));
  EXPECT_EQ(settingsSections(false, false),
            (std::vector<S>{S::cardStyle, S::theme, S::fontSize, S::mobileView, S::visibleTabs,
                            S::info}));
  // In an exam the tab choice disappears, and in the dialog the layout section is the exam's own.
  EXPECT_EQ(settingsSections(true, true),
            (std::vector<S>{S::cardStyle, S::theme, S::fontSize, S::examLayout, S::info}));
  EXPECT_EQ(settingsSections(false, true),
            (std::vector<S>{S::cardStyle, S::theme, S::fontSize, S::mobileView, S::info}));
}

TEST_F(SettingsPanelRules, EachControlWritesTheNotifierAndItsStoredKey) {
  using C = SettingsControl;
  // The order of the rows matters, because every row must change the setting left by the rows
  // before it. ENEM is shown again before the olympiads are hidden, since the last visible tab
  // cannot be switched off. The layout rows use the same controls with both values of forExam,
  // which sends them to different keys.
  const struct {
    C control;
    bool forExam;
    const char* key;
    const char* stored;  // "true"/"false" for flags
  } cases[] = {
      {C::cardSimple, false, "questions_card_style", "simple"},
      {C::cardPexaro, false, "questions_card_style", "pexaro"},
      {C::themeLight, false, "questions_theme_mode", "light"},
      {C::themeDark, false, "questions_theme_mode", "dark"},
      {C::fontSmall, false, "questions_font_size", "small"},
      {C::fontLarge, false, "questions_font_size", "large"},
      {C::fontMedium, false, "questions_font_size", "medium"},
      {C::layoutList, false, "questions_desktop_single_col", "true"},
      {C::layoutGrid, false, "questions_desktop_single_col", "false"},
      {C::layoutGrid, true, "questions_exam_single_col", "false"},
      {C::layoutList, true, "questions_exam_single_col", "true"},
      {C::mobileList, false, "questions_view_mode", "list"},
      {C::mobilePage, false, "questions_view_mode", "page"},
      {C::tabEnem, false, "questions_show_enem", "false"},
      {C::tabEnem, false, "questions_show_enem", "true"},
      {C::tabOlympiads, false, "questions_show_olympiads", "false"},
      {C::tabOlympiads, false, "questions_show_olympiads", "true"},
  };
  QuestionsDisplayNotifier n;
  n.load();
  int notified = 0;
  auto sub = n.addListener([&] { ++notified; });
  auto& prefs = PreferencesStore::instance();
  for (const auto& c : cases) {
    // Taken before each control so the check counts this row's notification and not the total.
    const int before = notified;
    applySettingsControl(n, c.control, c.forExam);
    // A chosen option reads as selected; a tab tile reads its tab's new visibility.
    const bool flip = c.control == C::tabEnem || c.control == C::tabOlympiads;
    // A tab tile is expected to read as selected only in the rows that store "true"; the other
    // controls read as selected right after being chosen.
    EXPECT_EQ(settingsControlSelected(n.settings(), c.control, c.forExam),
              !flip || std::string(c.stored) == "true")
        << settingsControlName(c.control);
    std::string stored;
    // Choices are stored as strings and flags as booleans, so the string is tried first and a flag
    // is turned into text for the comparison.
    if (auto s = prefs.getString(c.key))
      stored = *s;
    else if (auto b = prefs.getBool(c.key))
      stored = *b ? "true" : "false";
    EXPECT_EQ(stored, c.stored) << settingsControlName(c.control);
    // The flip controls always change; a repeated choice changes and stores nothing.
    EXPECT_EQ(notified, before + 1) << settingsControlName(c.control);
    // Tab tiles are left out of the repeat, because a second tap would flip the tab back.
    if (!flip) {
      applySettingsControl(n, c.control, c.forExam);
      EXPECT_EQ(notified, before + 1)
          << "the chosen option again: " << settingsControlName(c.control);
    }
  }
  // The nine keys reload as they were written.
  QuestionsDisplayNotifier again;
  // A second notifier reads from the store alone, so equal settings show that every changed value
  // was written and is understood on loading.
  again.load();
  EXPECT_EQ(again.settings(), n.settings());
}

TEST_F(SettingsPanelRules, OneTabStaysVisible) {
  QuestionsDisplayNotifier n;
  n.load();
  // The first argument is the tile's own tab and the second the other one: a tile is locked when
  // its tab is shown and the other is not.
  EXPECT_FALSE(settingsTabLocked(n.settings().showOlympiads, n.settings().showEnem));
  applySettingsControl(n, SettingsControl::tabEnem, false);
  EXPECT_FALSE(n.settings().showEnem);
  // Only the olympiads shown: their tile is locked, the ENEM tile can switch ENEM back on.
  EXPECT_TRUE(settingsTabLocked(n.settings().showOlympiads, n.settings().showEnem));
  EXPECT_FALSE(settingsTabLocked(n.settings().showEnem, n.settings().showOlympiads));
  EXPECT_EQ(kSettingsTabLockTooltip, "Pelo menos uma aba deve estar visível");
  // The lock holds in the control itself and not just in the look of the tile, so this call leaves
  // the settings as they are.
  applySettingsControl(n, SettingsControl::tabOlympiads, false);
  EXPECT_TRUE(n.settings().showOlympiads) << "the last visible tab cannot be hidden";
  // Once ENEM is back the olympiads are no longer the last visible tab, so the same control now
  // hides them.
  applySettingsControl(n, SettingsControl::tabEnem, false);
  applySettingsControl(n, SettingsControl::tabOlympiads, false);
  EXPECT_FALSE(n.settings().showOlympiads);
  EXPECT_TRUE(n.settings().showEnem);
}

TEST_F(SettingsPanelRules, UnknownStoredValuesLoadAsTheDefaults) {
  auto& prefs = PreferencesStore::instance();
  prefs.setString("questions_theme_mode", "sepia");
  prefs.setString("questions_font_size", "enorme");
  prefs.setString("questions_view_mode", "grid");
  // An empty string is handled like any other unknown value.
  prefs.setString("questions_card_style", "");
  // Either flag alone would be a valid choice; both false would leave no tab visible, so the pair
  // loads as the defaults.
  prefs.setBool("questions_show_olympiads", false);
  prefs.setBool("questions_show_enem", false);
  QuestionsDisplayNotifier n;
  n.load();
  EXPECT_EQ(n.settings(), QuestionsDisplaySettings{});
}

TEST(BankCelebration, EveryThirdRightAnswerInARow) {
  // Entries as answered: r right, w wrong; '!' marks where the burst plays.
  const struct {
    // Each string has one character per answer, a space where nothing plays, so its position tells
    // which answer set off the burst.
    const char* answers;
    const char* bursts;
  } cases[] = {
      {"rrr", "  !"}, {"rrrrrr", "  !  !"},       {"rrwrrr", "     !"},
      {"rrw", "   "}, {"rrrrrrrrr", "  !  !  !"}, {"wrrrw", "   ! "},
  };
  for (const auto& c : cases) {
    // Each case gets a new session, so a run cannot carry over from the case before.
    BankSession session;
    std::string seen;
    size_t last = 0;
    auto sub = session.addListener([&] {
      const size_t now = session.entries().size();
      // The listener passes the entry count before and after the change, which lets the rule tell
      // a new answer from a notification with no new entry.
      seen += bankCelebrationPlays(last, now, session.justHitCelebration(), false) ? '!' : ' ';
      // Without this step every later notification would look like a new entry.
      last = now;
    });
    // A wrong answer resets the run: "rrwrrr" counts 1, 2, 0, 1, 2, 3, so the burst comes at the
    // sixth answer and not at the fourth.
    for (const char* a = c.answers; *a; ++a) session.record(BankSessionEntry{*a == 'r'});
    EXPECT_EQ(seen, c.bursts) << c.answers;
  }
  // No new entry, or reduced motion: nothing, though the run still counts.
  EXPECT_FALSE(bankCelebrationPlays(3, 3, true, false));
  // A count that shrinks, here from 4 to 3, is treated like no new entry.
  EXPECT_FALSE(bankCelebrationPlays(4, 3, true, false));
  EXPECT_FALSE(bankCelebrationPlays(2, 3, true, true));
  EXPECT_TRUE(bankCelebrationPlays(2, 3, true, false));
  const ConfettiConfig k = bankCelebrationConfetti();
  EXPECT_EQ(k.emissionMs, 700);
  EXPECT_EQ(k.particles, 14);
  // The direction is optional, so its presence is asserted before it is read.
  ASSERT_TRUE(k.direction);
  EXPECT_DOUBLE_EQ(*k.direction, M_PI / 2);
  EXPECT_EQ(k.colours.size(), 5u);
}

}  // namespace
}  // namespace pexaro
