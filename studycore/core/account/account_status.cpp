/*
 * Turns the account status reply into an AccountStatus, with two degrees of strictness. A text
 * field of the wrong kind throws and so discards the whole reply, while flags, timestamps and
 * nested objects of the wrong kind fall back to a default or to absence. AccountStatus::fromJson
 * leads and hands the nested objects to the suspension and appeal parsers, which share the small
 * readers in the unnamed namespace.
 */
#include "core/account/account_status.h"

#include "core/utils/date_time.h"

namespace pexaro {

namespace {

// The pointer refers into `object` and must not outlive it. Null means a missing key or a parent
// that is not an object; a key holding JSON null still gives a pointer.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Text or null; anything else makes the reply unusable.
std::optional<std::string> optText(const nlohmann::json& object, const char* key) {
  const auto* v = member(object, key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string())
    throw AccountStatusFormatError(std::string("campo de texto inválido: ") + key);
  return v->get<std::string>();
}

// The text "true" and the number 1 both read as false here.
bool exactlyTrue(const nlohmann::json& object, const char* key) {
  const auto* v = member(object, key);
  return v && v->is_boolean() && v->get<bool>();
}

// Text is taken without its JSON quotes and other values as serialized JSON, so the number 7
// becomes "7".
std::string textForm(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

std::optional<int64_t> parseAccountInstant(const nlohmann::json& object, const char* key) {
  const auto* v = member(object, key);
  if (!v || !v->is_string()) return std::nullopt;
  const auto& text = v->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  auto parsed = DateTime::parseIso(text);
  if (!parsed) return std::nullopt;
  return parsed->epochUs();
}

AccountSuspension AccountSuspension::fromJson(const nlohmann::json& json, int64_t deviceNowUs) {
  AccountSuspension s;
  s.code = optText(json, "code").value_or("");
  s.startsAtUs = parseAccountInstant(json, "starts_at").value_or(deviceNowUs);
  // An end that is missing or unparsable stays empty, which isActiveAt treats as a suspension
  // without end.
  s.endsAtUs = parseAccountInstant(json, "ends_at");
  s.publicMessage = optText(json, "public_message").value_or("");
  if (const auto* r = member(json, "reasons"); r && r->is_array())
    for (const auto& e : *r) s.reasons.push_back(textForm(e));
  s.usernameReset = exactlyTrue(json, "username_reset");
  return s;
}

AppealState AppealState::fromJson(const nlohmann::json& json) {
  AppealState a;
  if (!json.is_object()) return a;
  a.canAppeal = exactlyTrue(json, "can_appeal");
  a.deadlineUs = parseAccountInstant(json, "deadline");
  a.nextReviewAtUs = parseAccountInstant(json, "next_review_at");
  const auto* last = member(json, "last");
  if (last && last->is_object()) {
    // A status outside these four leaves lastStatus empty, yet the channel, time and message are
    // still filled in.
    auto status = optText(*last, "status");
    if (status == "open") a.lastStatus = AppealStatus::open;
    if (status == "accepted") a.lastStatus = AppealStatus::accepted;
    if (status == "partial") a.lastStatus = AppealStatus::partial;
    if (status == "rejected") a.lastStatus = AppealStatus::rejected;
    a.lastChannel = optText(*last, "channel");
    a.lastCreatedAtUs = parseAccountInstant(*last, "created_at");
    a.decisionMessage = optText(*last, "decision_message");
  }
  return a;
}

AccountStatus AccountStatus::fromJson(const nlohmann::json& json, int64_t deviceNowUs) {
  AccountStatus st;
  st.nowUs = parseAccountInstant(json, "now").value_or(deviceNowUs);
  const auto* kase = member(json, "case");
  // Both the flag and a case object are required; either one alone leaves the account unsuspended.
  if (exactlyTrue(json, "suspended") && kase && kase->is_object())
    st.suspension = AccountSuspension::fromJson(*kase, deviceNowUs);
  if (const auto* a = member(json, "appeal")) st.appeal = AppealState::fromJson(*a);
  if (const auto* r = member(json, "returned"); r && r->is_object()) {
    AccountReturnNotice n;
    n.liftKind = optText(*r, "lift_kind");
    n.liftMessage = optText(*r, "lift_message");
    n.usernameReset = exactlyTrue(*r, "username_reset");
    optText(*r, "code");  // read for its kind only
    st.returned = n;
  }
  if (const auto* w = member(json, "warning"); w && w->is_object()) {
    const auto* id = member(*w, "id");
    // A warning without a text id is dropped, as the id is what an acknowledgement is matched by.
    if (id && id->is_string()) {
      AccountWarning warning;
      warning.id = id->get<std::string>();
      warning.message = optText(*w, "message").value_or("");
      st.warning = warning;
    }
  }
  return st;
}

}  // namespace pexaro
