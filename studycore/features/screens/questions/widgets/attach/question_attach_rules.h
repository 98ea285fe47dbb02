#pragma once
// Display-free rules of attach mode, where the AI chat takes questions from the bank: the key of
// a picked question, the state of each card's strip, the screen's picks in pick order, and the
// attachment (label and one-line preview) built from an olympiad or an ENEM question.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/notify/change_notifier.h"
#include "features/screens/ai/models/chat_message.h"
#include "features/screens/questions/models/ordered_set.h"

namespace pexaro {

struct QuestionModel;
struct EnemQuestionModel;

// What the screen hands to the tabs and page views on each rebuild.
struct QuestionAttachMode {
  OrderedSet<std::string> selectedKeys;
  int limit = 1;
  std::function<void(const AiQuestionAttachment&)> toggle;

  // "olympiad:<uuid>", "enem:<number>".
  static std::string keyOf(std::string_view source, std::string_view id);
  bool isSelected(std::string_view source, std::string_view id) const {
    return selectedKeys.contains(keyOf(source, id));
  }
  bool isFull() const { return static_cast<int>(selectedKeys.size()) >= limit; }
};

enum class AttachStripState { available, selected, blocked };
AttachStripState attachStripState(const QuestionAttachMode& mode,
                                  const AiQuestionAttachment& attachment);
// "Anexar esta questão", "Anexada à conversa", "Você atingiu o limite de anexos".
std::string_view attachStripLabel(AttachStripState state);

// The screen's picks, in the order they were made; at the limit a further pick is refused.
class AttachPicks {
 public:
  // Removes a picked question or adds a new one below the limit; false when nothing changed.
  bool toggle(const AiQuestionAttachment& attachment, int limit);
  const std::vector<AiQuestionAttachment>& inOrder() const { return picks_; }
  OrderedSet<std::string> keys() const;
  int count() const { return static_cast<int>(picks_.size()); }

 private:
  std::vector<AiQuestionAttachment> picks_;
};

// The screen's attach state for one visit: the picks and the limit; notifies on every change,
// so every card's strip follows.
class QuestionAttachController : public ChangeNotifier {
 public:
  explicit QuestionAttachController(int limit) : limit_(limit) {}
  int limit() const { return limit_; }
  int count() const { return picks_.count(); }
  const std::vector<AiQuestionAttachment>& picked() const { return picks_.inOrder(); }
  // The value handed to the cards, its toggle bound to this controller.
  QuestionAttachMode mode();
  bool toggle(const AiQuestionAttachment& attachment);

 private:
  int limit_;
  AttachPicks picks_;
};

// The desktop action and the bar's button: "Anexar (2)", or "Anexar" with nothing picked.
std::string attachButtonLabel(int selected);

// A statement or context as one line: images dropped, math as " … ", Markdown marks removed,
// white space collapsed; past 62 characters its first 60, right-trimmed, and "…".
std::string attachPreviewOf(const std::optional<std::string>& text);

AiQuestionAttachment attachmentFromQuestion(const QuestionModel& question);
AiQuestionAttachment attachmentFromEnemQuestion(const EnemQuestionModel& question);

}  // namespace pexaro
