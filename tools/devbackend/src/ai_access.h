#pragma once
// The rules every AI route of the dev AI service applies, whatever the app shows: the chat's
// own, held on every other route that uses the tutor.

#include <optional>
#include <string>

namespace devbackend {

class CallContext;

struct AiRefusal {
  int status = 403;
  std::string code, error;
};

// An account suspended, or a student under 14 (or without a birth date).
std::optional<AiRefusal> aiAgeRefusal(CallContext& ctx, const std::string& userId);
// Her guardian's AI switch off, or the day's time her guardian allows used up.
std::optional<AiRefusal> aiGuardianRefusal(CallContext& ctx, const std::string& userId);

}  // namespace devbackend
