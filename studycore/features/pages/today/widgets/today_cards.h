#pragma once
// The Today page's outward-looking cards: the league card (wide) and line (narrow), the coming
// olympiad dates and the latest announcement. Stateless: built again when their data changes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/pages/today/models/today_snapshot.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

// `onOpen` empty: the card has no tap target.
Gtk::Widget* todayLeagueCard(const TodayLeague& league, std::function<void()> onOpen);
Gtk::Widget* todayLeagueLine(const TodayLeague& league, std::function<void()> onOpen);
// `openEventFor` gives a row's tap (empty: none); `onCalendar` empty leaves the link out.
Gtk::Widget* todayEventsCard(
    const std::vector<TodayEvent>& events,
    const std::function<std::function<void()>(const TodayEvent&)>& openEventFor,
    std::function<void()> onCalendar);
Gtk::Widget* todayNewsRow(const std::string& title, std::function<void()> onOpen);

}  // namespace pexaro
