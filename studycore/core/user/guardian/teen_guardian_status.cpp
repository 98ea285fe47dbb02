/*
 * Reads the supervision status reply into plain structs and writes the controls back to JSON.
 * Optional fields are read leniently, a wrong type counting as absent, while the start of a link
 * and the expiry of an invitation are required and reject the whole status by throwing. The small
 * readers at the top hold these rules, and the two fromJson methods are built on them.
 */
#include "core/user/guardian/teen_guardian_status.h"

#include <stdexcept>

namespace pexaro {

namespace {

using nlohmann::json;

bool isTrue(const json& j, const char* key) {
  auto it = j.find(key);
  // The number 1, the text "true" and null all count as false.
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

std::optional<std::string> textOf(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<int64_t> numberOf(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return std::nullopt;
  // Fractions are cut toward zero: 45.9 gives 45.
  if (it->is_number_float()) return static_cast<int64_t>(it->get<double>());
  return it->get<int64_t>();
}

// A missing key, a value that is not text and text that does not parse all end in the same throw.
DateTime requiredTime(const json& j, const char* key) {
  auto text = textOf(j, key);
  auto t = text ? DateTime::parseIso(*text) : std::nullopt;
  if (!t) throw std::invalid_argument(std::string("bad timestamp: ") + key);
  return *t;
}

std::optional<DateTime> optionalTime(const json& j, const char* key) {
  auto text = textOf(j, key);
  return text ? DateTime::parseIso(*text) : std::nullopt;
}

// The pointer leads into j, so it must not outlive it. A JSON null gives nullptr, like a missing
// key.
const json* objectAt(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_object() ? &*it : nullptr;
}

}  // namespace

MinorControls MinorControls::fromJson(const json& j) {
  MinorControls c;
  if (!j.is_object()) return c;
  c.supervised = isTrue(j, "supervised");
  c.rankings = isTrue(j, "rankings");
  c.profileDetails = isTrue(j, "profile_details");
  c.ai = isTrue(j, "ai");
  c.reminders = isTrue(j, "reminders");
  if (auto n = numberOf(j, "daily_limit_minutes")) c.dailyLimitMinutes = static_cast<int>(*n);
  return c;
}

// An absent limit is written as null, which numberOf() reads back as none, so fromJson(toJson())
// gives an equal value.
json MinorControls::toJson() const {
  return json{{"supervised", supervised},
              {"rankings", rankings},
              {"profile_details", profileDetails},
              {"ai", ai},
              {"reminders", reminders},
              {"daily_limit_minutes", dailyLimitMinutes ? json(*dailyLimitMinutes) : json()}};
}

TeenGuardianStatus TeenGuardianStatus::fromJson(const json& j) {
  if (!j.is_object()) throw std::invalid_argument("status is not an object");
  TeenGuardianStatus s;
  s.required = isTrue(j, "required");
  // Without a controls object the field stays empty, which is not the same as {}: that gives
  // controls with every flag false.
  if (const json* c = objectAt(j, "controls")) s.controls = MinorControls::fromJson(*c);
  // The presence of this object alone is what makes GuardianStatusService::supervised() true.
  if (const json* l = objectAt(j, "link")) {
    GuardianLinkInfo link;
    link.guardianName = textOf(*l, "guardian_name").value_or("Responsável");
    link.guardianEmailMasked = textOf(*l, "guardian_email_masked");
    link.since = requiredTime(*l, "since");
    link.controlsUpdatedAt = optionalTime(*l, "controls_updated_at");
    s.link = std::move(link);
  }
  if (const json* i = objectAt(j, "invite")) {
    GuardianInviteInfo invite;
    invite.emailMasked = textOf(*i, "email_masked");
    invite.expiresAt = requiredTime(*i, "expires_at");
    invite.sendsLeft = static_cast<int>(numberOf(*i, "sends_left").value_or(0));
    invite.emailFailed = isTrue(*i, "email_failed");
    invite.resendAvailableAt = optionalTime(*i, "resend_available_at");
    s.invite = std::move(invite);
  }
  if (const json* e = objectAt(j, "last_ended")) {
    // Kept apart from the reason, which may be missing even when a link has ended.
    s.lastEnded = true;
    s.lastEndedReason = textOf(*e, "reason");
  }
  s.usageTodaySeconds = numberOf(j, "usage_today_seconds").value_or(0);
  return s;
}

}  // namespace pexaro
