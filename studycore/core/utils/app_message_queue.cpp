/*
 * Decides which notice is on screen and when the next one follows. Both enqueue() and
 * onDismissed() end in run(), which presents only while nothing is showing. A generation number
 * ties each dismissal report to its own toast.
 */
#include "core/utils/app_message_queue.h"

#include "core/theme/app_theme.h"

namespace pexaro {

MessageStyle messageStyleOf(MessageType type) {
  switch (type) {
    case MessageType::success:
      return {palette::kGreen, 0xE226};
    case MessageType::error:
      return {palette::kRed, 0xE077};
    case MessageType::warning:
      return {palette::kOrange, 0xE193};
    case MessageType::info:
      break;
  }
  return {palette::kLightBlue, 0xE0F9};
}

std::chrono::milliseconds QueuedMessage::displayDuration() const {
  if (duration) return *duration;
  return type == MessageType::error ? std::chrono::milliseconds(6000)
                                    : std::chrono::milliseconds(4000);
}

void MessageQueue::enqueue(QueuedMessage message) {
  if (message.type == MessageType::error && !message.duration)
    message.duration = std::chrono::milliseconds(6000);
  if (message.type == MessageType::error || message.type == MessageType::warning)
    message.action.reset();
  // The notice on screen is not in queue_, so with three waiting a fourth pushes out the oldest of
  // them.
  queue_.push_back(std::move(message));
  while (queue_.size() > kMaxWaiting) queue_.pop_front();
  run();
}

void MessageQueue::dismissAll() {
  // Emptied first, so the dismissal below finds nothing left to present.
  queue_.clear();
  if (showing_ && dismissCurrent_) {
    // Called through a copy, because onDismissed() clears the member, possibly during the call.
    auto dismiss = dismissCurrent_;
    dismiss();
  }
}

void MessageQueue::run() {
  while (!showing_ && !queue_.empty()) {
    QueuedMessage next = std::move(queue_.front());
    queue_.pop_front();
    if (next.mounted && !next.mounted()) continue;
    // Set before the presenter runs, as it may report dismissal before returning. That report can
    // present the next notice from within, say generation 2 inside 1, and the check below then
    // keeps the newer dismiss function.
    showing_ = true;
    const unsigned long generation = ++generation_;
    dismissCurrent_ = {};
    auto dismiss = presenter_(next, [this, generation] { onDismissed(generation); });
    // The presenter may have reported the dismissal already.
    if (showing_ && generation == generation_) dismissCurrent_ = std::move(dismiss);
  }
}

void MessageQueue::onDismissed(unsigned long generation) {
  // A repeated or late report is ignored: toast 1 reporting after toast 2 began fails on 1 != 2.
  if (generation != generation_ || !showing_) return;
  showing_ = false;
  dismissCurrent_ = {};
  run();
}

}  // namespace pexaro
