#pragma once
// The app's one channel for short notices: a toast at the top of the window, one at a time,
// the rest waiting in a short queue. Features call the four operations with the view that
// reports; they never build toasts themselves.

#include <chrono>
#include <optional>
#include <string>

#include "core/utils/app_message_queue.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

struct AppMessageOptions {
  std::optional<std::string> title;
  std::optional<std::chrono::milliseconds> duration;
  std::optional<AppMessageAction> action;  // shown on success and info only
};

class AppMessage {
 public:
  static void success(Gtk::Widget& context, const std::string& message,
                      AppMessageOptions options = {});
  static void info(Gtk::Widget& context, const std::string& message,
                   AppMessageOptions options = {});
  static void warning(Gtk::Widget& context, const std::string& message,
                      AppMessageOptions options = {});
  static void error(Gtk::Widget& context, const std::string& message,
                    AppMessageOptions options = {});
  static void dismissAll();

  static MessageQueue& queue();
  // The toast's content for one notice (the gallery and tests draw it on its own too).
  static Gtk::Widget* buildContent(const QueuedMessage& message, std::function<void()> dismiss);
};

}  // namespace pexaro
