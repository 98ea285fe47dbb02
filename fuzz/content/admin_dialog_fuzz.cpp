// Administrator dialogs arrive from the backend: any JSON must read as a dialog or as none, and
// a kept route must always be one inside the app.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/services/dialogs/admin_dialog_models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = nlohmann::json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) return 0;
  auto dialog = pexaro::AdminDialog::fromJson(value);
  if (!dialog) return 0;
  for (const auto* b : {&dialog->primary, dialog->secondary ? &*dialog->secondary : nullptr}) {
    if (!b) continue;
    if (b->label.empty()) __builtin_trap();
    if (b->route && (!pexaro::AdminDialogButton::isSafeRoute(*b->route) ||
                     b->route->find("//") != std::string::npos))
      __builtin_trap();
  }
  return 0;
}
