#pragma once
// The answer area of a discursive question: a written solution and up to four photos sent to
// the AI correction, then the score, the analysis and the feedback. Idle, expanded (the
// editor), loading, result and error.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/services/image/image_compress.h"
#include "features/screens/questions/models/answer_result.h"
#include "features/screens/questions/models/question_model.h"

namespace Gtk {
class TextView;
}

namespace pexaro {

class AnswerCompletionHooks;
class DiscursiveAnswerService;
class QuestionsDisplayNotifier;

enum class DiscursivePanelState { idle, expanded, loading, result, error };

// Self-contained: it reports nothing back to the card. `display` must outlive it.
class DiscursiveAnswerPanel : public Gtk::Box {
 public:
  DiscursiveAnswerPanel(QuestionPtr question, QuestionsDisplayNotifier& display);
  ~DiscursiveAnswerPanel() override;

  // The streak and achievement step after a correction; the app's own when never set.
  void setCompletionHooks(std::shared_ptr<AnswerCompletionHooks> hooks);
  // The correction client; DiscursiveAnswerService::instance() when never set.
  void setCorrectionService(DiscursiveAnswerService& service);

  DiscursivePanelState state() const { return state_; }
  const std::vector<PickedCompressedImage>& images() const { return images_; }
  std::string answerText() const;
  Gtk::TextView* answerField() const { return field_; }
  bool canSubmit() const;

  // What the buttons do (tests drive them directly too).
  void expand();
  Task<void> pickImages();
  void removeImage(std::size_t index);
  Task<void> submit();
  void retry();

 private:
  struct Private;
  void rebuild();
  void onTextChanged();
  Gtk::Widget* buildIdle();
  Gtk::Widget* buildEditor();
  Gtk::Widget* buildLoading();
  Gtk::Widget* buildResult();
  Gtk::Widget* buildError();
  Gtk::Widget* buildRetryLink();

  QuestionPtr question_;
  QuestionsDisplayNotifier& display_;
  DiscursivePanelState state_ = DiscursivePanelState::idle;
  std::vector<PickedCompressedImage> images_;
  std::optional<DiscursiveAnswerResult> result_;
  std::optional<std::string> error_;
  bool hasText_ = false;
  bool analysisOpen_ = false;
  Gtk::TextView* field_ = nullptr;
  std::unique_ptr<Private> p_;
};

}  // namespace pexaro
