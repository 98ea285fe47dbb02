#pragma once
// The anchored pop-up of the olympiad card's overflow button on wide windows.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class QuestionsDisplayNotifier;

struct QuestionMenuEntry {
  char32_t icon = 0;
  std::string label;
  std::optional<Color> color;
  std::function<void()> onTap;
  bool dividerBefore = false;
};

// Opens under `anchor`; a chosen entry's action runs after the menu has closed, a dismissal
// runs nothing. Returns the menu, or nullptr when the anchor is not in a window.
Gtk::Widget* showQuestionActionsMenu(Gtk::Widget& anchor, std::vector<QuestionMenuEntry> entries,
                                     QuestionsDisplayNotifier& display);

}  // namespace pexaro
