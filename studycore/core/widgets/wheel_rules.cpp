#include "core/widgets/wheel_rules.h"

#include <gtk/gtk.h>

namespace pexaro {

namespace {

gboolean scaleScroll(GtkWidget* widget, GdkEventScroll* event) {
  // Without the keys the slider lets the event go up to the scrolled page around it.
  if (!gtk_widget_is_focus(widget)) return FALSE;
  gboolean handled = FALSE;
  g_signal_chain_from_overridden_handler(widget, event, &handled);
  return handled;
}

}  // namespace

void installWheelRules() {
  static const bool installed = [] {
    g_type_class_ref(GTK_TYPE_SCALE);
    g_signal_override_class_handler("scroll-event", GTK_TYPE_SCALE, G_CALLBACK(scaleScroll));
    return true;
  }();
  (void)installed;
}

}  // namespace pexaro
