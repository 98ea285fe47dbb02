#pragma once
// The text of a question, an alternative or a solution: plain text with typeset formulas and
// figures, or, for Markdown statements, labelled blocks of Markdown with a source line.

#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"
#include "core/theme/color.h"

namespace markdown {
struct MarkdownViewThemeData;
}

namespace pexaro {

class FigureSource;
class QuestionsDisplayNotifier;

struct QuestionStatementInput {
  std::string text;
  double fontSize = 16;  // before the display scale
  bool showImages = true;
  std::optional<double> imageMaxHeight;
  bool markdown = false;
  bool largerInlineMath = false;
  std::optional<Color> color;  // none: the reading theme's text colour
  bool operator==(const QuestionStatementInput&) const = default;
};

// Follows the display settings (font scale, reading theme) of the notifier it is given, which
// must outlive it.
class QuestionStatement : public Gtk::Box {
 public:
  QuestionStatement(QuestionStatementInput input, QuestionsDisplayNotifier& display,
                    std::shared_ptr<FigureSource> figures = {});
  ~QuestionStatement() override;
  void setInput(QuestionStatementInput input);
  const QuestionStatementInput& input() const { return input_; }

 private:
  void rebuild();
  void buildRich(double size, Color color);
  void buildMarkdown();
  QuestionStatementInput input_;
  QuestionsDisplayNotifier& display_;
  std::shared_ptr<FigureSource> figures_;
  Subscription displayChanged_;
  // What the current children were built for: a rebuild with the same values keeps them.
  struct Built {
    QuestionStatementInput input;
    double size = 0;
    bool dark = true;
    bool operator==(const Built&) const = default;
  };
  std::optional<Built> built_;
};

// The bank's Markdown look for a reading theme and an already scaled size: headings, links,
// inline code and rules in the bank's colours (the same object for the same values).
std::shared_ptr<const markdown::MarkdownViewThemeData> buildQuestionMarkdownStyle(
    const QuestionsDisplayNotifier& display, double scaledSize);

// A Markdown statement split into labels, text and source lines (or one Markdown body when it
// is a single paragraph). Sizes are before the display scale.
Gtk::Widget* questionMarkdownContent(const std::string& text, QuestionsDisplayNotifier& display,
                                     std::optional<double> fontSize,
                                     std::optional<double> imageMaxHeight,
                                     std::shared_ptr<FigureSource> figures = {});

}  // namespace pexaro
