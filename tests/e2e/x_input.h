#pragma once
// Pointer and keyboard input sent through the X server (the XTest extension), as a person's
// mouse and keyboard send it: the server decides which window gets each event. Kept apart from
// the walks' driver so the X headers' macros stay out of GTK and test code.

#include <string>

typedef struct _GdkWindow GdkWindow;

namespace pexaro::test::xinput {

// Whether the display of `toplevel` is an X server with XTest.
bool available(GdkWindow* toplevel);

// Every call below ends its input with a mark and returns its number: once `handled(mark)` holds,
// the app's event loop has handled every event that input caused (the server delivers events in
// order, and the mark is the last of them). Counting events instead misses the releases of
// modifiers and is fooled by events still on their way from earlier input.
using Mark = unsigned long;
// Whether the app has read the mark (and so all input sent before it).
bool handled(Mark mark);

// Input goes to `toplevel`'s window: it is raised and given the keyboard first, all in one server
// grab, so walks sharing the display never get each other's input. Points are on the screen.
Mark click(GdkWindow* toplevel, int rootX, int rootY, unsigned button = 1);
// Two clicks in one go, as quick as a double click can be.
Mark doubleClick(GdkWindow* toplevel, int rootX, int rootY, unsigned button = 1);
// The two halves of a click, for a caller that waits for the app to read the press first.
Mark press(GdkWindow* toplevel, int rootX, int rootY, unsigned button = 1);
Mark release(GdkWindow* toplevel, unsigned button = 1);
// Moves the pointer there without pressing.
Mark move(GdkWindow* toplevel, int rootX, int rootY);
// Turns the mouse wheel there by `notches` (down when positive, up when negative), as a mouse's
// wheel sends it: a press and release of button 5 (down) or 4 (up) per notch.
Mark wheel(GdkWindow* toplevel, int rootX, int rootY, int notches);
// One key pressed and let go, with GDK modifiers (Shift, Control, Alt) held around it. `keyval`
// is a GDK key value (X keysyms are the same numbers). No mark (0) when no key gives it.
Mark key(GdkWindow* toplevel, unsigned keyval, unsigned gdkModifiers = 0);
// Types UTF-8 text key by key; characters the keyboard map lacks get a spare key code for the run.
// `typed` gets how many characters had a key.
Mark type(GdkWindow* toplevel, const std::string& utf8, int* typed = nullptr);

// From now on every input goes as a person's mouse and keyboard send it (and `xdotool`): no
// grab, no raise and no focus handed to the window before it, so keys reach whichever window
// holds the X focus. For walks of keyboard navigation, each on a display of its own.
void setAsPerson(bool on);

}  // namespace pexaro::test::xinput
