#pragma once
// One-time dialogs that operators publish for a user. The server's text is trusted for display
// only: a button's route is kept only when it names a location inside the app.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pexaro {

struct AdminDialogButton {
  std::string label;
  std::optional<std::string> route;

  static std::optional<AdminDialogButton> fromJson(const nlohmann::json& value);
  static bool isSafeRoute(const std::string& route);
  bool operator==(const AdminDialogButton&) const = default;
};

struct AdminDialog {
  std::string id;
  std::string title;
  std::string body;
  bool force = false;
  AdminDialogButton primary;
  std::optional<AdminDialogButton> secondary;

  static std::optional<AdminDialog> fromJson(const nlohmann::json& value);
  bool operator==(const AdminDialog&) const = default;
};

enum class AdminDialogChoice { primary, secondary, dismiss };
const char* adminDialogChoiceText(AdminDialogChoice choice);

}  // namespace pexaro
