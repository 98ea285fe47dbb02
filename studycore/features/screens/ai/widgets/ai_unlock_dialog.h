#pragma once
// The once-per-account celebration when the AI tutor opens at level 5: a pulsing emblem, what the
// tutor does, the daily-credits note and a button into the chat.

#include "core/async/task.h"
#include "core/router/router.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class AiUnlockDialog {
 public:
  // Marks the celebration as shown for the signed-in account first, then shows the dialog over
  // `context`'s window; completes when it closes ("Conversar agora" pushes "/ai-chat" on
  // `router`). A window without an overlay host, or a context gone from the screen, shows
  // nothing and completes at once; the mark stays set.
  static PushResult show(Gtk::Widget& context, Router& router);
  // Whether the signed-in account is due its celebration: the home shell's entry chain and the
  // level-up overlay ask before they call show.
  static Task<bool> due();
  // The dialog's card alone, for the gallery and tests.
  static Gtk::Widget* buildBody();
};

}  // namespace pexaro
