#pragma once
// The bottom-sheet card the bank's sheets share: card background with a top radius of 20 and a
// subtle border, drag handle, optional header (icon, title, close button) and divider, then the
// body in a scrolling area. Colours are taken from the notifier when it is built.

#include <optional>
#include <string>

#include "core/theme/color.h"

namespace Gtk {
class Widget;
class Label;
}  // namespace Gtk

namespace pexaro {

class QuestionsDisplayNotifier;
class Surface;

struct QuestionSheetHeader {
  char32_t icon = 0;
  Color iconColor;
  std::string title;
  double titleSize = 17;
  int titleWeight = 700;
  bool closeButton = true;
};

// `body` is managed and taken over; `heightFraction` caps the sheet (the host caps it too).
Surface* questionSheetFrame(QuestionsDisplayNotifier& display,
                            std::optional<QuestionSheetHeader> header, Gtk::Widget& body,
                            const std::string& name);

// A label in Poppins with the bank's sizes (already scaled by the caller when needed).
Gtk::Label* sheetLabel(const std::string& text, double size, int weight, Color colour,
                       bool wrap = false);

}  // namespace pexaro
