#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sigc++/connection.h>

#include "core/async/lifetime.h"

namespace Gtk {
class Container;
class FlowBox;
class Overlay;
class Widget;
}  // namespace Gtk

namespace pexaro {

// Calls `onChange(true)` when the pointer enters the widget and `onChange(false)` when it leaves.
void onHover(Gtk::Widget& widget, std::function<void(bool)> onChange);
// Shows the named cursor ("pointer" for clickable things) while the pointer is over the widget.
void setPointerCursor(Gtk::Widget& widget, const std::string& cursorName = "pointer");

// For a screen that takes the keys itself (so its shortcuts are heard at once): Tab, Shift+Tab and
// the arrows still move them on into what it shows, in its order, and it keeps them only while
// nothing inside can take them. GTK never looks inside a container that takes the focus itself,
// so without this every Tab would land on the screen again.
void passFocusInside(Gtk::Container& screen);

// For a row of controls: Tab and Shift+Tab go through its children in the order they are
// packed (left to right as it shows them). GTK orders them by their middle line first, so a
// button aligned to the bottom of a row beside a taller field came after the field whichever
// side it stood on.
void tabInPackingOrder(Gtk::Container& row);

// For a wrapping row of chips in a Gtk::FlowBox: Tab and Shift+Tab go from chip to chip, in
// their order, and out at the ends. GTK's flow box takes one stop of its own per child (an
// empty ring around the chip) and lets Tab out after the first.
void tabThroughFlow(Gtk::FlowBox& flow);

// For an overlay whose layers come before its content in reading order (a header pinned over the
// top of a scrolled column): Tab goes through the layers first, then the content, and Shift+Tab
// the other way. GTK sorts them by their middle lines, which keeps a pinned layer first only while
// its middle stays above the content's.
void tabLayersFirst(Gtk::Overlay& overlay);

// Where the keys are inside `root`, as the names of the focused widget and of its named
// ancestors below `root` (outermost first); empty when they are elsewhere. After `root` has made
// its children again, `restoreFocus` puts the keys on the new widget of the same names, so a
// key that changed what `root` shows does not leave them on nothing.
std::vector<std::string> focusPathIn(Gtk::Container& root);
// The same names for any widget below `root` (empty when it is not below it).
std::vector<std::string> namePathIn(Gtk::Container& root, Gtk::Widget& widget);
void restoreFocus(Gtk::Container& root, const std::vector<std::string>& path);
// Scrolls the views around `widget` by as little as shows the whole of it (its top when it is
// taller than a view).
void revealInScrolls(Gtk::Widget& widget);

// Takes the keys out of the text fields when a press reaches `page` itself, having fallen outside
// every control. Only a plain press counts: the double- and triple-press events GDK adds after a
// quick second click are not taken by a field's own gestures and bubble up, so a double click
// that selects a word would otherwise drop the field's focus.
void unfocusOnTapOutside(Gtk::Widget& page);

// Whether `focus` acts on Enter itself (a text field, a button, a menu's row, a switch, a
// tappable card): a screen's own Enter shortcut yields to it.
bool takesEnter(Gtk::Widget* focus);

// A token that dies with the widget: code resuming after an await checks it before touching the
// widget again.
LifetimeObserver widgetLifetime(Gtk::Widget& widget);

// Runs `work` on the next main-loop turn, ahead of the next frame's layout and paint. Work queued
// at the default idle priority waits behind frames, and on a busy machine, where every frame
// overruns, it may wait for as long as an animation runs. This is the way to leave a handler before
// changing what runs it (a tap's own button rebuilt, a rebuild after this allocation, a navigation,
// a focus move, a deferred delete). Disconnecting the returned connection drops the work.
sigc::connection beforeNextFrame(std::function<void()> work);

// Runs `work` once the loop has nothing else to do: after the pending frames are laid out and
// drawn. Only for work that reads the finished layout (a tour pointing at a control, a page that
// must have settled under a dialog); it may wait for as long as an animation runs.
void afterLayout(std::function<void()> work);

}  // namespace pexaro
