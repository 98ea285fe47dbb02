// Local notifications through GNotification on the running application; the records of what is
// on screen live in the core library.
#include "notifications/notifications_plugin.h"

#include <gio/gio.h>

#include <string>

#include "engine/messenger.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"
#include "notifications_core/notification_records.h"

namespace {

std::string notificationId(int64_t id) {
  return "pexaro-" + std::to_string(id);
}

}  // namespace

void notifications_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  auto messenger = engine::registrarMessenger(registrar);
  messenger->setMethodHandler(PEXARO_CHANNEL_NOTIFICATIONS, [](const engine::MethodCallPtr& call) {
    const auto& args = call->arguments();
    auto& records = notifications_core::NotificationRecords::instance();
    const std::string& method = call->method();
    if (method != "show" && method != "cancel" && method != "cancelAll") {
      call->notImplemented();
      return;
    }
    // Validate before looking for the application, so wrong arguments always say so.
    int64_t id = 0;
    notifications_core::NotificationRecord record;
    if (method == "show") {
      id = engine::argInt(args, "id");
      record = {id, engine::argString(args, "title"), engine::optString(args, "body").value_or(""),
                engine::optString(args, "payload").value_or("")};
    } else if (method == "cancel") {
      id = engine::argInt(args, "id");
    } else {
      engine::argsObject(args);
    }
    // Notifications travel over the session bus; without it GIO could only fail noisily.
    GApplication* app = g_application_get_default();
    if (!app || !g_application_get_is_registered(app) || !g_application_get_dbus_connection(app)) {
      call->error("unavailable", "no application on the session bus to send notifications from");
      return;
    }
    if (method == "show") {
      g_autoptr(GNotification) n = g_notification_new(record.title.c_str());
      if (!record.body.empty()) g_notification_set_body(n, record.body.c_str());
      g_application_send_notification(app, notificationId(id).c_str(), n);
      records.put(std::move(record));
    } else if (method == "cancel") {
      g_application_withdraw_notification(app, notificationId(id).c_str());
      records.remove(id);
    } else {
      for (const auto& r : records.all())
        g_application_withdraw_notification(app, notificationId(r.id).c_str());
      records.clear();
    }
    call->success();
  });
}
