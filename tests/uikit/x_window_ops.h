#pragma once

typedef struct _GdkWindow GdkWindow;

namespace pexaro::test {

// Unmaps the toplevel's X window as a window manager minimising it does (GTK still has it mapped).
void minimiseAsAWindowManager(GdkWindow* window);
void restoreAsAWindowManager(GdkWindow* window);

// Puts on the default display the check window every EWMH window manager keeps (and no hints it
// supports). Without one GTK asks the server for it at every frame it paints, a round trip no
// desktop makes; the window stays until the server ends.
void announceWindowManager();

}  // namespace pexaro::test
