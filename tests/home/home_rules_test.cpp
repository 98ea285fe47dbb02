// The home shell's rules without widgets: tabs and their clamp, selection and location sync,
// shortcuts, layout forms, the bottom bar's geometry, the command palette's matching and the
// rail's streak card.

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/net/url.h"
#include "features/pages/home/app_tabs.h"
#include "features/pages/home/command_palette_model.h"
#include "features/pages/home/rail_streak.h"

namespace pexaro {
namespace {

// Runs the home shell's plain decision code on tables of inputs and compares the exact results,
// without creating a widget. The navigation part starts from a set of built tabs: one type decides
// which tab may show, another tracks the current and mounted tabs, and the shortcut lookup asks
// the first which tabs can be reached. The palette part passes a query and a context, which says
// what routes exist and whether AI is allowed, through normalising, matching and ordering. The
// streak part turns a status and count into the card's look. No test leaves state behind for
// another, so they can run in any order.
const std::set<int> kAllTabs{0, 1, 2, 3, 4};

// A request for a tab that cannot show falls to the nearest lower one that can. With tabs {0, 3}
// built, request 2 gives 0, and request 4 gives 3 even with debug unlocked, because unlocking does
// not create the missing screen. Out-of-range requests end at the nearest edge: 9 gives 4 and -2
// gives 0.
TEST(ShellTabsRules, ItemsAndClampFollowTheBuiltTabsAndTheDebugLock) {
  struct Case {
    const char* name;
    std::set<int> built;
    bool debug;
    int request;
    int shown;
    // The tabs offered in the navigation, in order. They hold tab indexes, not positions, so {0,
    // 3} is a bar of two items.
    std::vector<int> items;
  };
  const std::vector<Case> cases{
      {"every tab, locked debug asked", kAllTabs, false, 4, 3, {0, 1, 2, 3}},
      {"every tab, unlocked debug asked", kAllTabs, true, 4, 4, {0, 1, 2, 3, 4}},
      {"past the end clamps", kAllTabs, true, 9, 4, {0, 1, 2, 3, 4}},
      {"below zero clamps", kAllTabs, false, -2, 0, {0, 1, 2, 3}},
      {"only Today: any request shows Today", {0}, true, 3, 0, {0}},
      {"only Today: locked debug", {0}, false, 4, 0, {0}},
      {"missing tab falls to the one below", {0, 3}, false, 2, 0, {0, 3}},
      {"missing debug screen: unlocked does not add it", {0, 3}, true, 4, 3, {0, 3}},
  };
  for (const Case& c : cases) {
    ShellTabs tabs(c.built, c.debug);
    EXPECT_EQ(tabs.clamp(c.request), c.shown) << c.name;
    EXPECT_EQ(tabs.items(), c.items) << c.name;
  }
}

// The whole path must equal a tab's location once a query string or a trailing slash is set aside.
// A longer path such as "/eu/edit" or a mere prefix match such as "/hojex" gives no index, which
// lets callers tell a tab from a page beneath it.
TEST(ShellTabsRules, TabLocationsMapToIndexes) {
  EXPECT_EQ(AppTabs::indexOf("/hoje"), 0);
  EXPECT_EQ(AppTabs::indexOf("/hoje?x=1"), 0);
  EXPECT_EQ(AppTabs::indexOf("/praticar/"), 1);
  EXPECT_EQ(AppTabs::indexOf("/liga"), 2);
  EXPECT_EQ(AppTabs::indexOf("/eu"), 3);
  EXPECT_EQ(AppTabs::indexOf("/debug"), 4);
  EXPECT_EQ(AppTabs::indexOf("/eu/edit"), std::nullopt);
  EXPECT_EQ(AppTabs::indexOf("/hojex"), std::nullopt);
  EXPECT_STREQ(AppTabs::at(3).label, "Você");
  EXPECT_EQ(AppTabs::at(0).icon, 0xE178u);
}

// Both select and follow return true only when the current tab changes, and that result is what
// stops the shell and the router from answering each other for ever. The mounted set starts as {0}
// and grows to {0, 2, 3} over this sequence; going back to 0 adds nothing.
TEST(ShellTabStateRules, SelectingAndFollowingTheLocation) {
  ShellTabState state(0);
  EXPECT_EQ(state.mounted(), (std::set<int>{0}));
  // The tab already shown: nothing changes, so no fade and no navigation.
  EXPECT_FALSE(state.select(0));
  EXPECT_TRUE(state.select(2));
  EXPECT_EQ(state.current(), 2);
  // The router reports the location the selection went to: already there, the loop ends.
  EXPECT_FALSE(state.follow(2));
  // A deep link to another tab: switches without navigating.
  EXPECT_TRUE(state.follow(3));
  EXPECT_EQ(state.current(), 3);
  EXPECT_TRUE(state.select(0));
  // Mounted tabs are kept for the life of the shell.
  EXPECT_EQ(state.mounted(), (std::set<int>{0, 2, 3}));
}

// Lock keys must not disturb a shortcut, while an extra Shift or Alt must cancel it. Caps Lock
// also changes the key value from k to K, so both cases are listed: K with Lock opens the palette,
// K with Shift does not.
TEST(ShellShortcutRules, ExactModifiersOnly) {
  const ShellTabs every(kAllTabs, true);
  const ShellTabs todayOnly({0}, false);
  using K = ShellShortcut::Kind;
  struct Case {
    const char* name;
    unsigned keyval;
    unsigned state;
    const ShellTabs* tabs;
    // An empty value means that the chord does nothing. A palette shortcut carries -1 because it
    // has no tab; a tab shortcut carries the zero-based index, so Alt+4 gives 3.
    ShellShortcut want;
  };
  const std::vector<Case> cases{
      {"Ctrl+K", GDK_KEY_k, GDK_CONTROL_MASK, &every, {K::palette, -1}},
      {"Ctrl+K with caps lock (K)",
       GDK_KEY_K,
       GDK_CONTROL_MASK | GDK_LOCK_MASK,
       &every,
       {K::palette, -1}},
      {"Ctrl+K with num lock",
       GDK_KEY_k,
       GDK_CONTROL_MASK | GDK_MOD2_MASK,
       &every,
       {K::palette, -1}},
      {"Meta+K", GDK_KEY_k, GDK_META_MASK, &every, {K::palette, -1}},
      {"Super+K (Cmd)", GDK_KEY_k, GDK_SUPER_MASK, &every, {K::palette, -1}},
      {"Ctrl+Shift+K", GDK_KEY_K, GDK_CONTROL_MASK | GDK_SHIFT_MASK, &every, {}},
      {"Ctrl+Alt+K", GDK_KEY_k, GDK_CONTROL_MASK | GDK_MOD1_MASK, &every, {}},
      {"K alone", GDK_KEY_k, 0, &every, {}},
      {"Alt+K", GDK_KEY_k, GDK_MOD1_MASK, &every, {}},
      {"Alt+1", GDK_KEY_1, GDK_MOD1_MASK, &every, {K::tab, 0}},
      {"Alt+4", GDK_KEY_4, GDK_MOD1_MASK, &every, {K::tab, 3}},
      {"Alt+5 does nothing (no Debug shortcut)", GDK_KEY_5, GDK_MOD1_MASK, &every, {}},
      {"Ctrl+1", GDK_KEY_1, GDK_CONTROL_MASK, &every, {}},
      {"Alt+Shift+1", GDK_KEY_exclam, GDK_MOD1_MASK | GDK_SHIFT_MASK, &every, {}},
      {"Alt+2 without the Practice screen", GDK_KEY_2, GDK_MOD1_MASK, &todayOnly, {}},
      {"Alt+1 with only Today", GDK_KEY_1, GDK_MOD1_MASK, &todayOnly, {K::tab, 0}},
      {"Ctrl+K with only Today", GDK_KEY_k, GDK_CONTROL_MASK, &todayOnly, {K::palette, -1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shellShortcutFor(KeyChord::fromGdk(c.keyval, c.state), *c.tabs), c.want) << c.name;
}

// Both sides of each width limit are checked: 699 and 700 for the compact rail, 1099 and 1100 for
// the extended one. The limits belong to the wider form.
TEST(AdaptiveNavigationRules, FormByWidthAndBottomBarGeometry) {
  EXPECT_EQ(navFormFor(699), NavForm::bottomBar);
  EXPECT_EQ(navFormFor(700), NavForm::compactRail);
  EXPECT_EQ(navFormFor(1099), NavForm::compactRail);
  EXPECT_EQ(navFormFor(1100), NavForm::extendedRail);
  EXPECT_EQ(navFormFor(0), NavForm::extendedRail) << "an unreadable width counts as wide";

  // The argument is the window's height, not its width: from 420 up the bar is 62 high, below that
  // 52.
  EXPECT_EQ(BottomBarGeometry::height(420), 62);
  EXPECT_EQ(BottomBarGeometry::height(419), 52);
  EXPECT_EQ(BottomBarGeometry::height(900), 62);
  struct Case {
    // The place of the selected item within the bar, not its tab index; empty when the current tab
    // has no item there, which gives x = 0.
    std::optional<int> position;
    int count;
    double width;
    double x;
  };
  // Each item gets an equal slot and the 36-wide indicator is centred in it. For position 3 of 4
  // in a width of 400 the slot is 100, so x = 3 * 100 + (100 - 36) / 2 = 332.
  for (const Case& c : std::vector<Case>{{0, 4, 400, 32},
                                         {3, 4, 400, 332},
                                         {0, 5, 400, 22},
                                         {4, 5, 400, 342},
                                         {0, 1, 600, 282},
                                         {std::nullopt, 4, 400, 0}})
    EXPECT_DOUBLE_EQ(BottomBarGeometry::indicatorX(c.position, c.count, c.width), c.x)
        << c.count << " items at " << c.width;
  // Turns a tab index into its place among the items shown. In {0, 3} tab 3 stands at place 1, so
  // using the index itself would put the indicator outside a two-item bar.
  EXPECT_EQ(positionOf({0, 1, 2, 3}, 2), 2);
  EXPECT_EQ(positionOf({0, 3}, 3), 1);
  EXPECT_EQ(positionOf({0, 1, 2, 3}, 4), std::nullopt);
}

// ---- command palette -----------------------------------------------------------------------

std::vector<std::string> paletteTitles(const std::vector<PaletteItem>& items) {
  // Keeps the order of the rows, so comparing two of these lists checks the ranking as well as the
  // matches.
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.title);
  return out;
}

// With each route reported as present, the AI switch is the one thing that can change the rows for
// a given query.
PaletteContext everyScreen(bool ai) {
  PaletteContext c;
  c.aiAllowed = ai;
  c.routeExists = [](const std::string&) { return true; };
  return c;
}

// Normalising trims the ends, lowers the case and folds accents, and it is what lets "area" find
// "Área". Folding is limited to the listed letters: others, like œ, come out as they went in.
TEST(CommandPaletteRules, NormaliseFoldsTheTwentyFourLettersOnly) {
  EXPECT_EQ(CommandPalette::normalize("  Área  "), "area");
  EXPECT_EQ(CommandPalette::normalize("ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ"), "aaaaaeeeeiiiiooooouuuucn");
  EXPECT_EQ(CommandPalette::normalize("áàâãäéèêëíìîïóòôõöúùûüçñ"), "aaaaaeeeeiiiiooooouuuucn");
  EXPECT_EQ(CommandPalette::normalize("ÿ œ ø"), "ÿ œ ø") << "no other letter changes";
  EXPECT_EQ(CommandPalette::normalize("Que É pH?"), "que e ph?");
  EXPECT_EQ(CommandPalette::normalize(""), "");
  // Broken UTF-8 never reaches the matcher as such.
  const std::string broken = std::string("ab\xC3") + "\xFF";
  EXPECT_TRUE(g_utf8_validate(CommandPalette::normalize(broken).c_str(), -1, nullptr));
}

// Rows come as catalogue matches, then the bank search, then AI. A query phrased as a question,
// such as "que é pH?", moves AI to the front. Each word has to match, so "liga xp" finds Liga but
// "liga zzz" finds no catalogue entry. A match may also rest on words outside the title, as
// "obmep" does for Olimpíadas.
TEST(CommandPaletteRules, ResultsForTypedQueries) {
  const std::string search = "Buscar \"";
  struct Case {
    const char* query;
    bool ai;
    std::vector<std::string> titles;
  };
  // The row shows the typed text with its case and accents kept and only the outer spaces removed:
  // "AREA" stays "AREA", while "  conquistas " becomes "conquistas". Normalised text serves the
  // matching alone.
  auto s = [](const std::string& q) { return "Buscar \"" + q + "\" nas questões"; };
  const std::string ai = "Perguntar à Pexaro AI";
  const std::vector<Case> cases{
      {"cal", true, {"Calendário olímpico", s("cal"), ai}},
      {"cal", false, {"Calendário olímpico", s("cal")}},
      {"área", true, {"Área de simulados", s("área"), ai}},
      {"area", true, {"Área de simulados", s("area"), ai}},
      {"AREA", true, {"Área de simulados", s("AREA"), ai}},
      {"liga xp", true, {"Liga", s("liga xp"), ai}},
      {"liga zzz", true, {s("liga zzz"), ai}},
      {"obmep", true, {"Olimpíadas", s("obmep"), ai}},
      {"como estudar para a obmep", true, {ai, s("como estudar para a obmep")}},
      {"como estudar para a obmep", false, {s("como estudar para a obmep")}},
      {"que é pH?", true, {ai, s("que é pH?")}},
      {"  conquistas ", true, {"Seu perfil", "Conquistas", s("conquistas"), ai}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(paletteTitles(CommandPalette::results(c.query, everyScreen(c.ai))), c.titles)
        << c.query << (c.ai ? " (AI)" : " (no AI)");
}

// Blank input, including a lone tab character, counts as empty and gives the catalogue without
// search or AI rows. Entries whose route does not exist are dropped, so a row never leads to a
// page the router lacks.
TEST(CommandPaletteRules, EmptyQueryListsTheCatalogueAndMissingScreensAreLeftOut) {
  for (const char* q : {"", "   ", "\t"}) {
    auto r = CommandPalette::results(q, everyScreen(true));
    ASSERT_EQ(r.size(), 15u) << "'" << q << "'";
    EXPECT_EQ(r.front().title, "Hoje");
    EXPECT_EQ(r.back().title, "Configurações");
  }
  // Today's app: only "/hoje" and the announcements have screens.
  PaletteContext today;
  today.aiAllowed = true;
  today.routeExists = [](const std::string& l) {
    return l == "/hoje" || l == "/noticias-e-avisos";
  };
  EXPECT_EQ(paletteTitles(CommandPalette::results("", today)),
            (std::vector<std::string>{"Hoje", "Novidades e avisos"}));
  EXPECT_EQ(paletteTitles(CommandPalette::results("avisos", today)),
            (std::vector<std::string>{"Novidades e avisos"}))
      << "no bank and no AI screen: no search and no AI item";
  // AI is allowed in this context, yet it is not offered, because its route does not exist. The
  // hint takes its wording from the same answer, so it does not promise an AI row that the list
  // would leave out.
  EXPECT_FALSE(CommandPalette::aiOffered(today));
  EXPECT_STREQ(CommandPalette::hint(CommandPalette::aiOffered(today)), "Ir para ou buscar questão");
  EXPECT_STREQ(CommandPalette::hint(true), "Ir para, buscar questão ou perguntar à AI");
}

// Typed text ends up inside a route, where characters such as & or # would otherwise split it into
// further parameters or a fragment. The test encodes, parses and compares, so any loss on the way
// shows up as a different string.
TEST(CommandPaletteRules, ItemsMadeFromTheTextKeepItAsData) {
  struct Case {
    std::string query;
  };
  const std::string longText(10000, 'x');
  for (const std::string& q :
       {std::string("a?b#c&d=e"), std::string("π ≈ 3,14 😀🚀"), std::string("مرحبا שלום"),
        std::string("../../eu?x=1#frag"), std::string("100% / 2 + 3"), longText}) {
    const PaletteItem item = CommandPalette::searchItem(q);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    ASSERT_EQ(item.route.rfind("/questions?search=", 0), 0u) << q.substr(0, 40);
    const std::string query = item.route.substr(item.route.find('?') + 1);
    EXPECT_EQ(query.find_first_of("?#&/ "), std::string::npos)
        << "only the encoded value follows: " << query.substr(0, 60);
    const QueryParams params = parseQuery(query);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].first, "search");
    EXPECT_EQ(params[0].second, q) << "decodes back to the typed text";
    const PaletteItem ai = CommandPalette::aiItem(q);
    // The AI route stays fixed and the text travels beside it as the first message, so nothing
    // needs encoding here.
    EXPECT_EQ(ai.route, "/ai-chat");
    EXPECT_EQ(ai.initialMessage, q);
    // Searching never throws and keeps catalogue order.
    EXPECT_NO_THROW(CommandPalette::results(q, everyScreen(true)));
  }
  // Ten thousand letters match no catalogue entry, which leaves the two rows made from the text
  // itself.
  EXPECT_EQ(paletteTitles(CommandPalette::results(longText, everyScreen(true))).size(), 2u);
}

// The flag decides how a chosen row navigates, so it must agree with the four tab locations. An
// entry marked wrongly would be stacked over the shell, or would replace it.
TEST(CommandPaletteRules, TabItemsAreGoneToAndTheOthersPushed) {
  for (const PaletteItem& item : CommandPalette::catalog()) {
    const bool tab = item.route == "/hoje" || item.route == "/praticar" || item.route == "/liga" ||
                     item.route == "/eu";
    EXPECT_EQ(item.isTab, tab) << item.title;
  }
  EXPECT_EQ(CommandPalette::catalog()[6].route, "/timer");
  EXPECT_EQ(CommandPalette::catalog()[11].route, "/eu");
}

TEST(CommandPaletteRules, TheAvatarEditorIsReachedFromTheProfileNotThePalette) {
  // Searching "avatar" offers only the typed-text rows: the editor is behind the profile.
  for (const PaletteItem& item : CommandPalette::results("avatar", everyScreen(true)))
    EXPECT_NE(item.route, "/eu/avatar") << item.title;
  // Checks the catalogue itself as well, since the results above would also lack the entry if the
  // query merely failed to match it.
  for (const PaletteItem& item : CommandPalette::catalog()) EXPECT_NE(item.title, "Editar avatar");
}

// Moving past either end wraps, but an index that no longer fits the list goes back to the first
// row, not to the last: clamp(7, 3) is 0. An empty list gives 0 too, so callers must check for
// rows before using the index.
TEST(CommandPaletteRules, ArrowsWrapAroundAndTheSelectionResets) {
  EXPECT_EQ(PaletteSelection::up(0, 5), 4);
  EXPECT_EQ(PaletteSelection::down(4, 5), 0);
  EXPECT_EQ(PaletteSelection::down(1, 5), 2);
  EXPECT_EQ(PaletteSelection::up(3, 5), 2);
  EXPECT_EQ(PaletteSelection::down(0, 1), 0);
  EXPECT_EQ(PaletteSelection::clamp(7, 3), 0);
  EXPECT_EQ(PaletteSelection::clamp(2, 3), 2);
  EXPECT_EQ(PaletteSelection::clamp(0, 0), 0);
}

// ---- rail ------------------------------------------------------------------------------------

TEST(RailStreakRules, CardByStatus) {
  // An empty status stands for having no streak data at all, and must look the same as a streak
  // that is switched off.
  struct Case {
    std::optional<StreakStatus> status;
    int64_t count;
    const char* asset;
    Color colour;
    std::string subtitle;
    // Differs from the stored count when the streak is off: a count of 9 is shown as 0, in keeping
    // with the subtitle that says it is zeroed. An inactive streak still shows its 7.
    int64_t shownCount;
  };
  const std::vector<Case> cases{
      {StreakStatus::ativo, 1, "assets/icons/streak_ativo.svg", Color(0xFFECC855),
       "1 dia de ofensiva", 1},
      {StreakStatus::ativo, 12, "assets/icons/streak_ativo.svg", Color(0xFFECC855),
       "12 dias de ofensiva", 12},
      {StreakStatus::inativo, 7, "assets/icons/streak_inativo.svg", Color(0xFFB0B0B0),
       "Responda uma questão pra manter.", 7},
      {StreakStatus::desativado, 9, "assets/icons/streak_desativado.svg", Color(0xFF808080),
       "Comece hoje. Sua ofensiva tá zerada.", 0},
      {std::nullopt, 0, "assets/icons/streak_desativado.svg", Color(0xFF808080),
       "Comece hoje. Sua ofensiva tá zerada.", 0},
  };
  for (const Case& c : cases) {
    // Two overloads are covered: one takes a status with its count, the other optional data, here
    // empty.
    const RailStreakLook look =
        c.status ? railStreakLook(*c.status, c.count) : railStreakLook(std::optional<StreakData>());
    EXPECT_STREQ(look.asset, c.asset) << c.subtitle;
    EXPECT_EQ(look.colour, c.colour) << c.subtitle;
    EXPECT_EQ(look.subtitle, c.subtitle);
    EXPECT_EQ(look.count, c.shownCount) << c.subtitle;
    EXPECT_EQ(look.tooltip(), "Ofensiva: " + c.subtitle);
  }
}

}  // namespace
}  // namespace pexaro
