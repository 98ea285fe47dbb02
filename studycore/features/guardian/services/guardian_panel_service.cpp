/*
 * Sends the guardian side's requests to the backend and turns the replies into records or
 * exceptions. Signed-in calls go through rpc(), with okRpc() on top where the reply must also
 * carry an `ok` of true. Invitation and code requests go through publicPost(), a plain JSON POST,
 * while the account deletion builds its own signed one; both end in decodeReply(). Backend error
 * codes pass through mapped(), which pairs the raw code with a text from messageFor(). The class
 * keeps no state of its own: the session and the HTTP client belong to SupabaseClient.
 */
#include "features/guardian/services/guardian_panel_service.h"

#include <stdexcept>

#include "core/build_config.h"
#include "core/net/http_client.h"
#include "core/services/request_signer.h"
#include "core/supabase/auth_client.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/user/guardian/guardian_status_service.h"

namespace pexaro {

using nlohmann::json;

namespace {

constexpr const char* kRpcNetwork = "Sem conexão agora.";
constexpr const char* kPublicNetwork = "Sem conexão agora. Tenta de novo em instantes.";
// Guardian replies are small documents.
constexpr std::size_t kMaxReplyBytes = 256 * 1024;

GuardianPanelException mapped(const std::string& code) {
  return GuardianPanelException(code, GuardianPanelService::messageFor(code));
}

// Status 2xx gives the reply's object (an empty one for any other body); any other status fails
// with the reply's `error` code, "unknown" when there is none.
json decodeReply(const HttpResponse& response) {
  // With exceptions turned off, parse() gives a discarded value for text that isn't JSON, and that
  // value isn't an object either. A 502 with an HTML page therefore becomes an empty object and
  // then fails as "unknown", while a 200 with an empty body returns {}.
  json map = json::parse(response.body, nullptr, false);
  if (!map.is_object()) map = json::object();
  if (response.ok()) return map;
  auto it = map.find("error");
  throw mapped(it != map.end() && it->is_string() ? it->get<std::string>() : "unknown");
}

std::string accessToken() {
  if (!SupabaseClient::hasInstance()) return {};
  const auto& session = SupabaseClient::instance().auth().currentSession();
  return session ? session->accessToken : std::string();
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string lowered(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

GuardianPanelService& GuardianPanelService::instance() {
  static GuardianPanelService service;
  return service;
}

// A code missing from the table, such as the "unauthorized" of deleteAccount(), gets the general
// text at the end, so the result is never empty. rpc() and deleteAccount() build their "network"
// failure directly with their own text and so bypass the entry here.
std::string GuardianPanelService::messageFor(const std::string& code) {
  static const std::pair<const char*, const char*> kMessages[] = {
      {"invalid_email", "Esse e-mail não parece certo. Confere e tenta de novo."},
      {"rate_limited", "Muitos pedidos de código seguidos. Espera um pouco e tenta de novo."},
      {"invite_not_found",
       "Esse convite não existe mais. Peça para o adolescente mandar outro pelo app."},
      {"invite_closed", "Esse convite já foi usado, recusado ou venceu. Peça um novo pelo app."},
      {"already_linked",
       "Essa conta já tem um responsável vinculado. Se não foi você, fale com o suporte."},
      {"email_is_student_account",
       "Esse e-mail já é de uma conta de aluno no Pexaro, e a conta de responsável precisa de um "
       "e-mail só dela. Peça para mandarem o convite para outro e-mail seu."},
      {"guardian_not_required",
       "Pela idade informada, essa conta não precisa mais de responsável."},
      {"consent_required", "Marque a declaração para continuar."},
      {"invalid_name", "Digite seu nome, com 2 a 80 letras."},
      {"invalid_limit", "O limite precisa ficar entre 15 minutos e 12 horas."},
      {"implausible_date", "Essa data não parece certa."},
      {"age_below_minimum",
       "O Pexaro é a partir de 12 anos. Com essa data, a conta não poderia existir."},
      {"link_not_found", "Essa conta não está mais ligada a você. Atualize o painel."},
      {"not_guardian", "Entre com a conta de responsável para continuar."},
      {"guardian_email_unavailable", "O envio de e-mail está fora do ar agora. Tenta mais tarde."},
      {"maintenance_active", "Estamos em manutenção. Volta em instantes."},
      {"network", kPublicNetwork},
  };
  for (const auto& [c, m] : kMessages)
    if (code == c) return m;
  return "Não deu certo agora. Tenta de novo.";
}

// Gives the reply back unjudged: looking at an `ok` flag is left to okRpc(). The arguments are
// taken by value because the coroutine may still need them after the caller's statement has ended.
Task<json> GuardianPanelService::rpc(std::string name, json params) {
  json reply;
  try {
    if (!SupabaseClient::hasInstance()) throw std::logic_error("backend client not ready");
    reply = co_await SupabaseClient::instance().rpc(name, std::move(params));
  } catch (const PostgrestException& e) {
    // The procedures raise their codes as the message.
    throw mapped(e.message());
  } catch (const GuardianPanelException&) {
    // Placed before the broader clause so that a failure already mapped keeps its code and text
    // instead of turning into "network".
    throw;
  } catch (const std::exception&) {
    throw GuardianPanelException("network", kRpcNetwork);
  }
  co_return reply;
}

// Adds a second check to rpc(): the call counts as done when the reply holds a boolean `ok` of
// true. {"ok": true} is returned whole, {"ok": false, "error": "invalid_limit"} throws that code,
// and {"ok": 1} throws "unknown" because a number isn't accepted.
Task<json> GuardianPanelService::okRpc(std::string name, json params) {
  json reply = co_await rpc(std::move(name), std::move(params));
  if (!reply.is_object()) throw std::runtime_error("guardian reply: expected an object");
  auto ok = reply.find("ok");
  if (ok != reply.end() && ok->is_boolean() && ok->get<bool>()) co_return reply;
  auto err = reply.find("error");
  throw mapped(err != reply.end() && err->is_string() ? err->get<std::string>() : "unknown");
}

Task<GuardianMe> GuardianPanelService::fetchMe() {
  json reply = co_await rpc("guardian_me", json::object());
  co_return GuardianMe::fromJson(reply);
}

Task<GuardianTeenDetail> GuardianPanelService::fetchTeen(std::string teenId) {
  json params{{"p_teen_id", teenId}};
  json reply = co_await rpc("guardian_teen_detail", std::move(params));
  co_return GuardianTeenDetail::fromJson(reply);
}

// Returns the controls as the reply reports them, not the ones sent. A reply without `controls` is
// read as an empty object, so fromJson() decides the values.
Task<GuardianControls> GuardianPanelService::updateControls(std::string teenId, json controls) {
  json params{{"p_teen_id", teenId}, {"p_controls", std::move(controls)}};
  json reply = co_await okRpc("guardian_update_controls", std::move(params));
  auto c = reply.find("controls");
  co_return GuardianControls::fromJson(c != reply.end() ? *c : json::object());
}

// A missing or non-boolean `link_ended` counts as false. Refusals, such as an implausible date,
// don't come back as false: okRpc() throws them.
Task<bool> GuardianPanelService::setTeenBirthDate(std::string teenId, int month, int year) {
  json params{{"p_teen_id", teenId}, {"p_month", month}, {"p_year", year}};
  json reply = co_await okRpc("guardian_set_teen_birth_date", std::move(params));
  auto ended = reply.find("link_ended");
  co_return ended != reply.end() && ended->is_boolean() && ended->get<bool>();
}

Task<void> GuardianPanelService::endLink(std::string teenId) {
  json params{{"p_teen_id", teenId}};
  co_await rpc("guardian_end_link", std::move(params));
}

Task<void> GuardianPanelService::updateName(std::string name) {
  json params{{"p_name", name}};
  co_await okRpc("guardian_update_name", std::move(params));
}

Task<void> GuardianPanelService::deleteAccount() {
  const std::string token = accessToken();
  // Without a sign-in there is nothing to authorise: no request goes out with an empty bearer.
  if (token.empty()) throw mapped("unauthorized");
  const std::string path = "/guardian/account/delete";
  // Serialised once, because the same string has to be signed and sent; a second text with other
  // spacing would no longer be the one that was signed.
  const std::string body = json{{"confirmation", kDeletePhrase}}.dump();
  HttpResponse response;
  try {
    HttpRequest request;
    request.method = "POST";
    request.url = GuardianStatusService::webBase() + path;
    request.headers.set("Authorization", "Bearer " + token);
    request.headers.set("Content-Type", "application/json");
    for (const auto& [name, value] : RequestSigner::sign(token, body, "POST", path))
      request.headers.set(name, value);
    request.body = body;
    request.maxBodyBytes = kMaxReplyBytes;
    if (!SupabaseClient::hasInstance()) throw std::logic_error("backend client not ready");
    response = co_await SupabaseClient::instance().http().send(std::move(request));
  } catch (const std::exception&) {
    throw GuardianPanelException("network", kRpcNetwork);
  }
  // Stands outside the try so that a refusal keeps the backend's code; inside, the handler would
  // turn it into "network". The decoded object itself isn't needed.
  decodeReply(response);
}

// Sends no bearer token or signature, so it works before any sign-in. Failures up to the arrival
// of a response become "network"; after that the status decides, in decodeReply().
Task<json> GuardianPanelService::publicPost(std::string path, json body) {
  HttpResponse response;
  try {
    HttpRequest request;
    request.method = "POST";
    request.url = GuardianStatusService::webBase() + path;
    request.headers.set("Content-Type", "application/json");
    request.body = body.dump();
    request.maxBodyBytes = kMaxReplyBytes;
    if (!SupabaseClient::hasInstance()) throw std::logic_error("backend client not ready");
    response = co_await SupabaseClient::instance().http().send(std::move(request));
  } catch (const std::exception&) {
    throw GuardianPanelException("network", kPublicNetwork);
  }
  co_return decodeReply(response);
}

Task<json> GuardianPanelService::requestLoginCode(std::string email) {
  json body{{"email", trimmed(email)}};
  co_return co_await publicPost("/guardian/login", std::move(body));
}

Task<GuardianInviteView> GuardianPanelService::viewInvite(std::string token) {
  json body{{"token", token}};
  json reply = co_await publicPost("/guardian/invite/view", std::move(body));
  co_return GuardianInviteView::fromJson(reply);
}

Task<std::optional<std::string>> GuardianPanelService::acceptInvite(std::string name,
                                                                    std::string token) {
  // Consent is sent as true in every case, so the form has to collect it before this call. Going
  // through text turns the ordered object into the plain json that publicPost() takes, which sorts
  // its keys by name: consent, name, token.
  nlohmann::ordered_json body{{"consent", true}, {"name", trimmed(name)}, {"token", token}};
  json reply = co_await publicPost("/guardian/invite/accept", json::parse(body.dump()));
  auto hash = reply.find("token_hash");
  if (hash != reply.end() && hash->is_string()) co_return hash->get<std::string>();
  co_return std::nullopt;
}

Task<json> GuardianPanelService::declineInvite(std::string token) {
  json body{{"token", token}};
  co_return co_await publicPost("/guardian/invite/decline", std::move(body));
}

// The same code is tried as two kinds, first `email` and then `magiclink`, and "invalid_code" is
// reported once both are rejected.
Task<void> GuardianPanelService::verifyCode(std::string email, std::string code) {
  const std::string address = lowered(trimmed(email));
  const std::string token = trimmed(code);
  auto& auth = SupabaseClient::instance().auth();
  // A flag carries the rejection out of the handler because C++ doesn't allow co_await inside a
  // catch block.
  bool rejected = false;
  try {
    co_await auth.verifyOtp(OtpType::email, address, token);
  } catch (const AuthException&) {
    rejected = true;
  }
  if (!rejected) co_return;
  try {
    co_await auth.verifyOtp(OtpType::magiclink, address, token);
  } catch (const AuthException&) {
    throw GuardianPanelException("invalid_code",
                                 "Código errado ou vencido. Confere o e-mail ou pede outro.");
  }
}

Task<void> GuardianPanelService::verifyTokenHash(std::string tokenHash) {
  try {
    co_await SupabaseClient::instance().auth().verifyOtpTokenHash(OtpType::magiclink, tokenHash);
  } catch (const AuthException&) {
    throw GuardianPanelException("invalid_link",
                                 "Esse link venceu ou já foi usado. Entra com o seu e-mail para "
                                 "receber um código novo.");
  }
}

}  // namespace pexaro
