#include "features/screens/questions/screens/bank_screens.h"

#include <memory>

#include "core/app/my_app.h"
#include "core/router/navigator.h"
#include "features/screens/questions/screens/question_detail_screen.h"
#include "features/screens/questions/screens/questions_screen.h"

namespace pexaro {

namespace {

// The part of the location this route matched, with the query when it is the page navigated
// to: the bank under a single-question page is the bank without parameters.
std::string bankMatchedLocation(const RouteState& state) {
  std::string location = state.matchedLocation.empty() ? state.uri.path : state.matchedLocation;
  if (state.uri.path == location && !state.uri.query.empty()) location += "?" + state.uri.query;
  return location;
}

std::shared_ptr<RoutePage> bankPage(const RouteState& state) {
  const BankRouteChoice choice = bankRouteFor(bankMatchedLocation(state));
  Router* router = &appRouter();
  switch (choice.page) {
    case BankRouteChoice::Page::olympiadDetail:
      return std::make_shared<WidgetPage>(
          QuestionDetailScreen::olympiad(choice.olympiadId, router));
    case BankRouteChoice::Page::enemDetail:
      return std::make_shared<WidgetPage>(QuestionDetailScreen::enem(choice.enemId, router));
    case BankRouteChoice::Page::bank:
      break;
  }
  auto* screen = Gtk::manage(new QuestionsScreen(
      choice.params,
      choice.tab == BankTab::enem ? std::optional<BankTab>(BankTab::enem) : std::nullopt, router));
  auto page = std::make_shared<WidgetPage>(screen);
  // Kept for a new location: the screen's own replacement, or a navigation from elsewhere.
  page->onUpdate = [screen](const RouteState& next) {
    screen->adoptLocation(bankMatchedLocation(next));
  };
  return page;
}

}  // namespace

void addBankScreens(ScreenBuilders& screens) {
  screens["/questions"] = bankPage;
  screens["/questions/:id"] = bankPage;
  screens["/enem"] = bankPage;
  screens["/enem/:id"] = bankPage;
}

}  // namespace pexaro
