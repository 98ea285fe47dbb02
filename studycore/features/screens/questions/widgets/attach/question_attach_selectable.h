#pragma once
// Attach mode around one question card: a strip above it that picks or unpicks the question
// ("Anexar esta questão", "Anexada à conversa", or "Você atingiu o limite de anexos" once the
// limit is reached), and a purple frame around a picked card. It follows the screen's attach
// controller, so every strip shows the current picks.

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"
#include "features/screens/questions/widgets/attach/question_attach_rules.h"
#include "features/screens/questions/widgets/shared/question_card_looks.h"

namespace pexaro {

class Surface;
class QuestionsDisplayNotifier;

class QuestionAttachSelectable : public Gtk::Box {
 public:
  // `card` is managed and taken over; the controller must outlive the widget.
  QuestionAttachSelectable(AiQuestionAttachment attachment, QuestionAttachController& controller,
                           QuestionsDisplayNotifier& display, Gtk::Widget& card);
  AttachStripState state() const { return state_; }
  // What a tap on the strip does (nothing while blocked).
  void tapStrip();

 private:
  void refresh();

  AiQuestionAttachment attachment_;
  QuestionAttachController& controller_;
  QuestionsDisplayNotifier& display_;
  AttachStripState state_ = AttachStripState::available;
  Surface* strip_ = nullptr;
  Surface* frame_ = nullptr;
  Gtk::Box* stripRow_ = nullptr;
  Subscription changed_;
  // 0 to 1 as the pick shows (150 ms): the strip's tint, the frame's border, the check.
  double picked_ = 0;
  qcard::LookMemory looks_;
};

// `_AttachBottomBar`: the picks so far and the confirm pill ("Anexar (2)"); the pill is dim and
// inert with nothing picked.
class AttachBottomBar : public Gtk::Box {
 public:
  AttachBottomBar(QuestionsDisplayNotifier& display, QuestionAttachController& controller,
                  std::function<void()> onConfirm);

 private:
  void refresh();
  QuestionsDisplayNotifier& display_;
  QuestionAttachController& controller_;
  std::function<void()> onConfirm_;
  Subscription changed_, displayChanged_;
  // The pill is made again on each change: it fades to and from 40 % over 150 ms.
  qcard::LookMemory looks_;
};

}  // namespace pexaro
