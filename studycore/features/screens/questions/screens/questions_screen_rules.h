#pragma once
// Display-free rules of the bank screen, its tabs, list states and detail pages: which tabs
// show, the location the screen keeps, the title by width, when the list pages on and when the
// search bar hides, where a card's next action leads, and the texts of the empty state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/widgets/celebration_rules.h"
#include "features/screens/questions/models/question_filter_state.h"

namespace pexaro {

enum class BankTab { olimpiadas, enem };
std::string_view toString(BankTab tab);  // "BankTab.olimpiadas"

// The bank's layout switches at this window width (dialogs, tab strip, title, search bar).
inline constexpr int kBankLargeWidth = 700;
inline bool bankIsLarge(int windowWidth) {
  return windowWidth >= kBankLargeWidth;
}

// Olympiads when shown, then ENEM when shown; never empty.
std::vector<BankTab> visibleBankTabs(bool showOlympiads, bool showEnem);
// Position of `tab` among `tabs`; 0 when it is not there.
int bankTabIndex(BankTab tab, const std::vector<BankTab>& tabs);

// The tab and parameters the routes open the screen with. "/enem/<not an integer>" opens the
// ENEM tab with empty parameters; "/questions/..." and "/enem/<integer>" are detail pages.
struct BankRouteChoice {
  enum class Page { bank, olympiadDetail, enemDetail } page = Page::bank;
  BankTab tab = BankTab::olimpiadas;
  QuestionsRouteParams params;
  std::string olympiadId;  // olympiadDetail
  int64_t enemId = 0;      // enemDetail
};
BankRouteChoice bankRouteFor(const std::string& location);

// A path segment that is a whole number in range ("12", not "12a", "", "+1" or 30 digits).
std::optional<int64_t> parseEnemId(std::string_view segment);
// The olympiad detail page loads only UUIDs (any case).
bool isQuestionUuid(std::string_view id);

// The location the screen writes: "/enem?search=a+b" on the ENEM tab, the olympiad
// parameters' query otherwise.
std::string bankLocation(BankTab tab, const QuestionsRouteParams& olympiadParams,
                         const std::string& enemSearch);
// Encodes a query value, spaces as "+".
std::string queryComponent(std::string_view text);

// "Banco de Questões" on large windows, "Questões" below; "Anexar 2 de 3" with picks.
std::string bankTitle(bool isLarge, bool attachMode, int selected, int limit);

// The list pages on when scrolled to 80 % of its extent.
bool bankShouldLoadMore(double offset, double maxExtent);

// The search bar's hidden flag after a scroll from `lastOffset` to `offset` (12 px steps).
bool searchBarHiddenAfter(bool hidden, double offset, double lastOffset);

// The card a card's next action leads to: the first later question not yet confirmed, else
// the next one; none on the last card.
std::optional<int> nextCardTarget(int index, const std::vector<bool>& confirmed);

// The empty state: its message, the hint under a search and the clear button's label.
std::string bankEmptyMessage(bool hasFilters, const std::string& search);
bool bankEmptyHasHint(const std::string& search);
// None when no clear button is offered (no search and no filter).
std::optional<std::string> bankEmptyClearLabel(bool hasFilters, const std::string& search);

// Page view start: the focused question's index when loaded, else the first page.
int bankInitialPage(int focusedIndex, int loadedCount);

// Title of the olympiad detail page once loaded.
std::string olympiadDetailTitle(const std::optional<std::string>& shortName,
                                const std::optional<std::string>& name);

// `_AttachBottomBar`'s left text.
std::string attachBarText(int selected, int limit);

// The bank's burst plays after an answer was added (the count grew) that ends a run of 3, 6,
// 9... right answers, unless motion is reduced.
bool bankCelebrationPlays(std::size_t previousCount, std::size_t newCount, bool justHit,
                          bool reducedMotion);
// A short burst straight down from the top centre: 700 ms, 14 pieces at 0.16.
ConfettiConfig bankCelebrationConfetti();

}  // namespace pexaro
