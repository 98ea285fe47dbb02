#pragma once
// The once-per-account celebration when the AI tutor opens at level 5: a pulsing emblem, what the
// tutor does, the daily-credits note and a button into the chat.

#include "core/router/router.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class AiUnlockDialog {
 public:
  // Marks the celebration as shown for the signed-in account first, then shows the dialog over
  // `context`'s window; completes when it closes ("Conversar agora" opens "/ai-chat").
  static PushResult show(Gtk::Widget& context);
  // The dialog's card alone, for the gallery and tests.
  static Gtk::Widget* buildBody();
};

}  // namespace pexaro
