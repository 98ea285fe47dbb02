#pragma once
// Portuguese messages for the mock-exam error codes, shown in the screens' error toasts.

#include <optional>
#include <string>
#include <string_view>

namespace pexaro {

// Exact comparison; an unknown code, and none, give the generic message.
std::string toSimulationErrorMessage(std::optional<std::string_view> code);

}  // namespace pexaro
