#pragma once

#include <functional>
#include <string>

#include "core/async/lifetime.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

// Calls `onChange(true)` when the pointer enters the widget and `onChange(false)` when it leaves.
void onHover(Gtk::Widget& widget, std::function<void(bool)> onChange);
// Shows the named cursor ("pointer" for clickable things) while the pointer is over the widget.
void setPointerCursor(Gtk::Widget& widget, const std::string& cursorName = "pointer");

// A token that dies with the widget: code resuming after an await checks it before touching the
// widget again.
LifetimeObserver widgetLifetime(Gtk::Widget& widget);

}  // namespace pexaro
