#include "features/screens/timer/services/timer_notification_service.h"

namespace pexaro {

TimerNotificationService& TimerNotificationService::instance() {
  static TimerNotificationService service;
  return service;
}

void TimerNotificationService::showOngoingTimer(const Ongoing&) {
  ++ongoingRequests_;
}

void TimerNotificationService::scheduleCompletion(const Completion&) {
  ++scheduledRequests_;
}

void TimerNotificationService::cancelOngoingNotification() {}

void TimerNotificationService::cancelScheduledCompletion() {}

void TimerNotificationService::cancelAll() {}

}  // namespace pexaro
