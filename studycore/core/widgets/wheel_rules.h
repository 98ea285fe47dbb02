#pragma once
// The app's wheel rule for the widgets that would take the wheel inside scrolled content
// (sliders, calendars, spin buttons): each turns with the wheel only while it has the keys (the
// student clicked it or reached it with Tab). Otherwise the wheel goes on to what holds it, so
// scrolling a form past a slider or a calendar scrolls the form and leaves the value alone.
// A calendar reached by the keys also shows its cursor on the chosen day, where the arrows start.

namespace pexaro {

// Installed once for every such widget of the process; later calls do nothing. Part of
// preparing the UI kit.
void installWheelRules();

}  // namespace pexaro
