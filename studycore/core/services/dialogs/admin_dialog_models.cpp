/*
 * Turns the server's JSON into dialog values, strictly for what a dialog needs and leniently for
 * the rest. A missing id, title, body or usable primary button rejects the whole dialog, whereas a
 * bad route, force flag or secondary button is merely dropped.
 */
#include "core/services/dialogs/admin_dialog_models.h"

namespace pexaro {

using nlohmann::json;

namespace {

std::optional<std::string> textOf(const json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

bool AdminDialogButton::isSafeRoute(const std::string& route) {
  if (route.size() > 200 || route.empty() || route[0] != '/') return false;
  for (char c : route) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '/' || c == '_' || c == '?' || c == '=' || c == '&' || c == '.' || c == '%' ||
              c == '-';
    if (!ok) return false;
  }
  return route.find("//") == std::string::npos && route.find("..") == std::string::npos;
}

std::optional<AdminDialogButton> AdminDialogButton::fromJson(const json& value) {
  if (!value.is_object()) return std::nullopt;
  auto label = textOf(value, "label");
  if (!label || label->empty()) return std::nullopt;
  AdminDialogButton button{*label, std::nullopt};
  auto action = textOf(value, "action");
  auto route = textOf(value, "route");
  // A refused route does not refuse the button: it keeps its label and simply leads nowhere.
  if (action && *action == "ROUTER" && route && isSafeRoute(*route)) button.route = route;
  return button;
}

std::optional<AdminDialog> AdminDialog::fromJson(const json& value) {
  if (!value.is_object()) return std::nullopt;
  auto id = textOf(value, "id");
  auto title = textOf(value, "title");
  auto body = textOf(value, "body");
  if (!id || !title || !body) return std::nullopt;
  auto primaryIt = value.find("primary");
  if (primaryIt == value.end()) return std::nullopt;
  auto primary = AdminDialogButton::fromJson(*primaryIt);
  if (!primary) return std::nullopt;
  AdminDialog dialog;
  dialog.id = *id;
  dialog.title = *title;
  dialog.body = *body;
  auto force = value.find("force");
  // Anything but a real boolean counts as false, so "true" as a string does not force the dialog.
  dialog.force = force != value.end() && force->is_boolean() && force->get<bool>();
  dialog.primary = *primary;
  auto count = value.find("button_count");
  auto second = value.find("secondary");
  // Both the count and the object are required: a secondary sent with button_count 1 is ignored.
  // If the secondary itself does not parse, the dialog stays with one button.
  if (count != value.end() && count->is_number() && count->get<double>() == 2.0 &&
      second != value.end())
    dialog.secondary = AdminDialogButton::fromJson(*second);
  return dialog;
}

const char* adminDialogChoiceText(AdminDialogChoice choice) {
  switch (choice) {
    case AdminDialogChoice::primary:
      return "primary";
    case AdminDialogChoice::secondary:
      return "secondary";
    case AdminDialogChoice::dismiss:
      return "dismiss";
  }
  return "dismiss";
}

}  // namespace pexaro
