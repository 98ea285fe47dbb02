#pragma once
// What an olympiad question shows around answering: the confirm button, the result banner that
// replaces it, the collapsible official solution and the ask-the-tutor button. None of them
// talks to the backend.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class FigureSource;
class ImplicitValue;
class QuestionsDisplayNotifier;
class Surface;
class WidgetTickerProvider;

// What the confirm button last showed, kept by the view that builds it again on every change:
// a button built anew for the same question fades from that look instead of switching.
struct ConfirmButtonMemory {
  const void* question = nullptr;
  bool selected = false;
};

// Full width, 52 high: "Confirmar Resposta" with a selection, "Selecione uma alternativa"
// without one, a progress ring while the answer is sent.
class QuestionConfirmButton : public Gtk::Box {
 public:
  QuestionConfirmButton(bool hasSelection, bool isLoading, std::function<Task<void>()> onConfirm,
                        ConfirmButtonMemory* memory = nullptr, const void* question = nullptr);
  ~QuestionConfirmButton() override;
  double opacityNow() const;
  void setState(bool hasSelection, bool isLoading);
  void setOnConfirm(std::function<Task<void>()> onConfirm) { onConfirm_ = std::move(onConfirm); }
  bool enabled() const { return hasSelection_ && !isLoading_; }
  // What a tap does: runs the confirm only when enabled.
  void tap();

 private:
  void rebuild();
  bool hasSelection_, isLoading_;
  std::function<Task<void>()> onConfirm_;
  Surface* surface_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> opacity_;
};

// The outcome of a confirmed answer; a "Próxima" pill when onNext is given. The olympiad form
// shows XP in a badge ("+n XP pela tentativa" after a wrong answer); the ENEM form as a gold
// line "+n XP".
enum class ResultXpStyle { badge, goldLine };
class QuestionResultBanner : public Gtk::Box {
 public:
  QuestionResultBanner(bool isCorrect, std::optional<std::string> correctLetter,
                       std::optional<int64_t> xpEarned, QuestionsDisplayNotifier& display,
                       std::function<void()> onNext = {},
                       ResultXpStyle xpStyle = ResultXpStyle::badge);
  ~QuestionResultBanner() override;
  const std::string& title() const { return title_; }

 private:
  std::string title_;
};

// "Não foi possível enviar sua resposta." after a submission whose call failed: the choice
// stays and the answer can be confirmed again.
class QuestionSendFailedNote : public Gtk::Box {
 public:
  explicit QuestionSendFailedNote(QuestionsDisplayNotifier& display);
};

// "Resolução oficial", open at first when initiallyExpanded; keeps its open state while shown.
class QuestionSolutionPanel : public Gtk::Box {
 public:
  QuestionSolutionPanel(std::string solution, bool initiallyExpanded,
                        QuestionsDisplayNotifier& display, std::function<void()> onAskAi = {},
                        std::shared_ptr<FigureSource> figures = {});
  ~QuestionSolutionPanel() override;
  bool expanded() const { return expanded_; }
  void toggle();
  // The chevron's turn (0 closed, 1 open) and the opened part's opacity, as drawn now.
  double chevronTurn() const;
  double bodyOpacity() const;
  // Told the new state after every toggle.
  void setOnToggled(std::function<void(bool expanded)> onToggled) {
    onToggled_ = std::move(onToggled);
  }

 private:
  void showBody();
  std::string solution_;
  bool expanded_;
  std::function<void(bool)> onToggled_;
  QuestionsDisplayNotifier& display_;
  std::function<void()> onAskAi_;
  std::shared_ptr<FigureSource> figures_;
  Gtk::Box* body_ = nullptr;
  class Chevron;
  Chevron* chevron_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> bodyFade_;
};

// The ask-the-tutor button alone, for answers that came without a solution.
class QuestionAskAiOnly : public Gtk::Box {
 public:
  QuestionAskAiOnly(std::function<void()> onAskAi, QuestionsDisplayNotifier& display);
};

}  // namespace pexaro
