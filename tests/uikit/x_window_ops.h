#pragma once

typedef struct _GdkWindow GdkWindow;

namespace pexaro::test {

// Unmaps the toplevel's X window as a window manager minimising it does (GTK still has it mapped).
void minimiseAsAWindowManager(GdkWindow* window);
void restoreAsAWindowManager(GdkWindow* window);

}  // namespace pexaro::test
