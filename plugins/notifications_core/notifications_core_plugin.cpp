/*
 * Keeps one process-wide list of notification records and answers a channel call with its contents
 * as JSON. The notifications plugin changes the list as it sends or withdraws; the handler here
 * only reads it, in list order.
 */
#include "notifications_core/notifications_core_plugin.h"

#include <algorithm>

#include "engine/messenger.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"
#include "notifications_core/notification_records.h"

namespace notifications_core {

NotificationRecords& NotificationRecords::instance() {
  static NotificationRecords records;
  return records;
}

void NotificationRecords::put(NotificationRecord record) {
  for (auto& r : records_) {
    if (r.id == record.id) {
      r = std::move(record);
      return;
    }
  }
  // Only an unknown id is appended: putting ids 1, 2 and then 1 again leaves the order 1, 2.
  records_.push_back(std::move(record));
}

bool NotificationRecords::remove(int64_t id) {
  auto it =
      std::find_if(records_.begin(), records_.end(), [id](const auto& r) { return r.id == id; });
  if (it == records_.end()) return false;
  records_.erase(it);
  return true;
}

void NotificationRecords::clear() {
  records_.clear();
}

// The result points into the vector, so a later put, remove or clear can leave it dangling. An
// unknown id gives nullptr.
const NotificationRecord* NotificationRecords::find(int64_t id) const {
  for (const auto& r : records_)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace notifications_core

void notifications_core_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  auto messenger = engine::registrarMessenger(registrar);
  messenger->setMethodHandler(PEXARO_CHANNEL_NOTIFICATIONS_CORE, [](const engine::MethodCallPtr&
                                                                        call) {
    engine::argsObject(call->arguments());
    if (call->method() != "activeNotifications") {
      call->notImplemented();
      return;
    }
    auto list = engine::Json::array();
    for (const auto& r : notifications_core::NotificationRecords::instance().all())
      list.push_back({{"id", r.id}, {"title", r.title}, {"body", r.body}, {"payload", r.payload}});
    call->success(std::move(list));
  });
}
