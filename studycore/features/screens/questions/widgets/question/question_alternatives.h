#pragma once
// The alternatives of an objective olympiad question: an image grid when every alternative is
// only a picture, compact rows in the simple card style, full tiles otherwise. Owns no answer
// state: the host hands in the selection, confirmation, right answer and struck set, and gets
// the taps back.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

class FigureSource;
class QuestionsDisplayNotifier;

struct QuestionAlternativesInput {
  std::vector<AlternativeModel> alternatives;  // any order; shown by order_index
  std::optional<std::string> selectedAlternativeId;
  std::optional<std::string> correctAlternativeId;
  bool isConfirmed = false;
  bool markdown = false;  // the question's markdown_content
  std::set<std::string> struckIds;
};

class QuestionAlternatives : public Gtk::Box {
 public:
  using IdAction = std::function<void(const std::string& alternativeId)>;
  // Striking is enabled only when onToggleStrike is given. The notifier must outlive the view.
  QuestionAlternatives(QuestionAlternativesInput input, QuestionsDisplayNotifier& display,
                       IdAction onSelect, IdAction onToggleStrike = {},
                       std::shared_ptr<FigureSource> figures = {});
  ~QuestionAlternatives() override;

  void setInput(QuestionAlternativesInput input);
  const QuestionAlternativesInput& input() const { return input_; }
  bool strikeEnabled() const { return static_cast<bool>(onToggleStrike_); }

  // Test hooks: what a tap, or a long press / right click, on the alternative would do.
  void tapAlternative(const std::string& alternativeId);
  void strikeAlternative(const std::string& alternativeId);

 private:
  class Impl;
  void rebuild();
  void rebuildTiles();
  QuestionAlternativesInput input_;
  QuestionsDisplayNotifier& display_;
  IdAction onSelect_, onToggleStrike_;
  std::shared_ptr<FigureSource> figures_;
  Subscription displayChanged_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pexaro
