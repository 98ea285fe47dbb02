#pragma once
// Guardian supervision's shared pieces: the tables and seed live in guardian.cpp; the student's
// procedures and the guardian's panel register beside them.

#include <string>

namespace devbackend {

class CallContext;
class Registry;

// The consent text version a link is accepted under.
inline constexpr const char* kGuardianTermsVersion = "2026-01";

// Keeps an invitation e-mail in the dev mailbox (the token only in its link).
void recordGuardianInviteMail(CallContext& ctx, const std::string& email, const std::string& token);

}  // namespace devbackend
