#pragma once
// The app's wheel rule for sliders: a slider turns with the wheel only while it has the keys
// (the student clicked it or reached it with Tab). Otherwise the wheel goes on to what holds it,
// so scrolling a form past a slider scrolls the form and leaves the value alone.

namespace pexaro {

// Installed once for every slider of the process (GtkScale and its kinds); later calls do
// nothing. Part of preparing the UI kit.
void installWheelRules();

}  // namespace pexaro
