#pragma once
// The rules of the toast queue, free of GTK: at most one notice on screen and three waiting,
// default durations by type, dropping notices whose view has gone.

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "core/theme/color.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

enum class MessageType { success, error, warning, info };

struct MessageStyle {
  Color colour;
  char32_t icon;
};
MessageStyle messageStyleOf(MessageType type);

struct AppMessageAction {
  std::string label;
  char32_t icon = 0;
  std::function<void()> onPressed;

  static AppMessageAction callback(std::string label, std::function<void()> onPressed,
                                   char32_t icon = 0) {
    return AppMessageAction{std::move(label), icon, std::move(onPressed)};
  }
  void execute() const {
    if (onPressed) onPressed();
  }
};

struct QueuedMessage {
  Gtk::Widget* context = nullptr;  // the reporting view; only the presenter reads it
  std::function<bool()> mounted;   // none counts as mounted
  std::string message;
  MessageType type = MessageType::info;
  std::optional<std::string> title;
  std::optional<std::chrono::milliseconds> duration;
  std::optional<AppMessageAction> action;  // success and info only

  // How long the toast stays: the given duration, else 6 s for errors and 4 s for the rest.
  std::chrono::milliseconds displayDuration() const;
};

class MessageQueue {
 public:
  static constexpr std::size_t kMaxWaiting = 3;
  // Shows one notice; calls `dismissed` once when that toast has gone (timer, swipe, action or
  // dismissAll) and returns a function that asks the toast to leave.
  using Presenter =
      std::function<std::function<void()>(const QueuedMessage&, std::function<void()> dismissed)>;

  explicit MessageQueue(Presenter presenter) : presenter_(std::move(presenter)) {}

  void enqueue(QueuedMessage message);
  // Drops every waiting notice and asks the toast on screen to leave.
  void dismissAll();

  bool showing() const { return showing_; }
  std::size_t waiting() const { return queue_.size(); }

 private:
  void run();
  void onDismissed(unsigned long generation);

  Presenter presenter_;
  std::deque<QueuedMessage> queue_;
  bool showing_ = false;
  unsigned long generation_ = 0;
  std::function<void()> dismissCurrent_;
};

}  // namespace pexaro
