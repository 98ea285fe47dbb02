/*
 * Looks up the backend client and the signed-in user anew on each call, and copies JSON between
 * the plain and the key-ordered type. Both directions share one recursive template.
 */
#include "core/user/profile_backend.h"

#include "core/supabase/supabase_client.h"

namespace pexaro::profile_backend {

SupabaseClient* client() {
  return SupabaseClient::hasInstance() ? &SupabaseClient::instance() : nullptr;
}

std::optional<std::string> currentUserId() {
  SupabaseClient* c = client();
  if (!c) return std::nullopt;
  const auto& session = c->auth().currentSession();
  if (!session || session->user.id.empty()) return std::nullopt;
  return session->user.id;
}

namespace {
template <typename To, typename From>
To convert(const From& v, int depth) {
  // The top value is depth 0, so 64 levels below it pass and the next one throws, which bounds the
  // recursion.
  if (depth > 64) throw RecordFormatError("JSON nested too deeply");
  if (v.is_object()) {
    To out = To::object();
    for (auto it = v.begin(); it != v.end(); ++it)
      out[it.key()] = convert<To, From>(it.value(), depth + 1);
    return out;
  }
  if (v.is_array()) {
    To out = To::array();
    for (const auto& e : v) out.push_back(convert<To, From>(e, depth + 1));
    return out;
  }
  if (v.is_string()) return To(v.template get<std::string>());
  if (v.is_boolean()) return To(v.template get<bool>());
  // Unsigned must be tested first: is_number_integer is also true for unsigned values, and one
  // above the int64 maximum would not survive the signed read.
  if (v.is_number_unsigned()) return To(v.template get<std::uint64_t>());
  if (v.is_number_integer()) return To(v.template get<std::int64_t>());
  if (v.is_number_float()) return To(v.template get<double>());
  return To(nullptr);
}
}  // namespace

Json ordered(const nlohmann::json& value) {
  return convert<Json>(value, 0);
}

nlohmann::json plain(const Json& value) {
  return convert<nlohmann::json>(value, 0);
}

}  // namespace pexaro::profile_backend
