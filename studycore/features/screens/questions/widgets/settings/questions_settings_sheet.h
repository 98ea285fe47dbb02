#pragma once
// The bank's display settings panel: card style, reading theme, statement font size, the list
// layout (desktop grid or list in the dialog, one-per-page or list in the sheet) and the
// visible tabs. Every control writes at once through the notifier, which saves it; the panel
// follows the notifier, so it and the screen behind it change live. A centred dialog from 700
// wide, a bottom sheet below. `forExam` edits the exam's own layout and hides the tab section.

namespace Gtk {
class Widget;
}

namespace pexaro {

class QuestionsDisplayNotifier;

// Returns at once; the panel closes by its close button, the barrier, Esc or a drag down.
void showQuestionsSettings(Gtk::Widget& context, QuestionsDisplayNotifier& notifier,
                           bool forExam = false);

}  // namespace pexaro
