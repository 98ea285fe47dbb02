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

// Runs `work` on the next main-loop turn, ahead of the next frame's layout and paint. Work queued at
// the default idle priority waits behind frames, and on a busy machine, where every frame overruns,
// it may wait for as long as an animation runs.
void beforeNextFrame(std::function<void()> work);

}  // namespace pexaro
