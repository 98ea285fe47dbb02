#pragma once
// Everything known about one calendar event: the panel of wide windows (beside the agenda or in
// a dialog) and the draggable bottom sheet of narrow ones.

#include <functional>

#include <gtkmm/box.h>

#include "features/screens/calendar/models/calendar_event.h"

namespace pexaro {

// The detail column's content: a top bar with a close button over the scrolling facts.
// `reminder` is accepted from the callers and not shown on the desktop.
Gtk::Widget* calendarEventDetailPanel(const CalendarEvent& event, std::function<void()> onClose,
                                      bool reminder);
// The dialog (windows 700 wide or more) or the sheet that opens at 55 % of the window height
// and is dragged between 35 % and 92 %.
void showCalendarEventDetail(Gtk::Widget& context, const CalendarEvent& event, bool reminder);
// What "Ver página oficial" does: opens web addresses only; anything else, or a desktop that
// cannot open it, shows "Não foi possível abrir o link.".
void openCalendarOfficialPage(Gtk::Widget& context, const std::string& url);

}  // namespace pexaro
