#include "core/widgets/wheel_rules.h"

#include <gtk/gtk.h>
#include <langinfo.h>

#include <cstdint>

namespace pexaro {

namespace {

// Without the keys the widget lets the wheel go up to the scrolled content around it.
gboolean wheelOnlyWithKeys(GtkWidget* widget, GdkEventScroll* event) {
  if (!gtk_widget_is_focus(widget)) return FALSE;
  gboolean handled = FALSE;
  g_signal_chain_from_overridden_handler(widget, event, &handled);
  return handled;
}

constexpr const char* kCursorPlaced = "pexaro-calendar-cursor";

// The first column of GTK's calendar grid, as it reads it from the locale (0: Sunday).
int calendarWeekStart() {
#ifdef _NL_TIME_FIRST_WEEKDAY
  const int firstWeekday = nl_langinfo(_NL_TIME_FIRST_WEEKDAY)[0];
  union {
    const char* text;
    std::uintptr_t word;
  } origin{nl_langinfo(_NL_TIME_WEEK_1STDAY)};
  const int weekFirstDay = static_cast<int>(origin.word) == 19971201 ? 1 : 0;
  return ((weekFirstDay + firstWeekday - 1) % 7 + 7) % 7;
#else
  return 0;
#endif
}

// The cell of `day` in the six-week grid GTK draws for the month: the month's first day never
// stands in the first cell (a week of the month before comes first then).
int calendarCell(unsigned year, unsigned month, unsigned day) {
  GDate* first =
      g_date_new_dmy(1, static_cast<GDateMonth>(month + 1), static_cast<GDateYear>(year));
  const int weekday = g_date_get_weekday(first) % 7;  // 0: Sunday
  g_date_free(first);
  int lead = (weekday - calendarWeekStart() + 7) % 7;
  if (lead == 0) lead = 7;
  return lead + static_cast<int>(day) - 1;
}

void sendKey(GtkWidget* widget, guint keyval) {
  GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
  key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  key->key.send_event = TRUE;
  key->key.time = GDK_CURRENT_TIME;
  key->key.keyval = keyval;
  gboolean handled = FALSE;
  g_signal_emit_by_name(widget, "key-press-event", key, &handled);
  gdk_event_free(key);
}

// GTK's calendar starts its keyboard cursor nowhere: it draws none, and the first arrow puts it
// in the grid's first cell, a day of the month before. When the keys come, the cursor is put on
// the chosen day (the arrows walk the cursor from its first cell, the only way to move it).
gboolean calendarFocusIn(GtkWidget* widget, GdkEventFocus* event) {
  gboolean handled = FALSE;
  g_signal_chain_from_overridden_handler(widget, event, &handled);
  if (g_object_get_data(G_OBJECT(widget), kCursorPlaced) || !gtk_widget_get_realized(widget))
    return handled;
  g_object_set_data(G_OBJECT(widget), kCursorPlaced, GINT_TO_POINTER(1));
  guint year = 0, month = 0, day = 0;
  gtk_calendar_get_date(GTK_CALENDAR(widget), &year, &month, &day);
  const int cell = day > 0 ? calendarCell(year, month, day) : calendarCell(year, month, 1);
  for (int i = 0; i <= cell; ++i) sendKey(widget, GDK_KEY_Right);
  return handled;
}

// A press puts the cursor where it lands: nothing to place afterwards.
gboolean calendarPress(GtkWidget* widget, GdkEventButton* event) {
  g_object_set_data(G_OBJECT(widget), kCursorPlaced, GINT_TO_POINTER(1));
  gboolean handled = FALSE;
  g_signal_chain_from_overridden_handler(widget, event, &handled);
  return handled;
}

}  // namespace

void installWheelRules() {
  static const bool installed = [] {
    for (GType type : {GTK_TYPE_SCALE, GTK_TYPE_CALENDAR, GTK_TYPE_SPIN_BUTTON}) {
      g_type_class_ref(type);
      g_signal_override_class_handler("scroll-event", type, G_CALLBACK(wheelOnlyWithKeys));
    }
    g_signal_override_class_handler("focus-in-event", GTK_TYPE_CALENDAR,
                                    G_CALLBACK(calendarFocusIn));
    g_signal_override_class_handler("button-press-event", GTK_TYPE_CALENDAR,
                                    G_CALLBACK(calendarPress));
    return true;
  }();
  (void)installed;
}

}  // namespace pexaro
