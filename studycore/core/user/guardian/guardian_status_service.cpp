/*
 * Keeps the signed-in user's supervision status, answers from it which features are allowed, and
 * sends the guardian invitation requests. New status comes in through refresh(), which checks the
 * user and the age of the cached value, then runs one fetch that stores the reply and notifies
 * listeners. The getters never wait: they read the cached status, or the age bracket while there
 * is none. Invite, resend and cancel force a refresh once their request has succeeded. Session,
 * RPC and HTTP access go through the functions in Deps.
 */
#include "core/user/guardian/guardian_status_service.h"

#include <array>
#include <utility>

#include "core/build_config.h"
#include "core/log/log.h"
#include "core/services/request_signer.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"

namespace pexaro {

namespace {

constexpr int64_t kFreshMs = 120'000;

// Borrowed, not owned: whoever sets it must keep the object alive until it is replaced or set back
// to null.
GuardianStatusService* gGuardianOverride = nullptr;

std::string& webBaseOverride() {
  static std::string url;
  return url;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  // Blank input ends here; without this check substr() would get npos as its start and throw.
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string guardianLockNote(bool supervised) {
  return supervised ? "Seu responsável deixou isso protegido. Ele muda no painel dele."
                    : "Fica protegido até você ligar a conta a um responsável, em Configurações, "
                      "Responsável.";
}

// The Supabase client is looked up at each call and not stored, so the service can be built before
// the client exists. Until then the user and token readers answer empty.
GuardianStatusService::Deps GuardianStatusService::defaultDeps() {
  Deps d;
  d.currentUserId = []() -> std::optional<std::string> {
    if (!SupabaseClient::hasInstance()) return std::nullopt;
    auto user = SupabaseClient::instance().auth().currentUser();
    if (!user) return std::nullopt;
    return user->id;
  };
  d.accessToken = []() -> std::string {
    if (!SupabaseClient::hasInstance()) return {};
    const auto& session = SupabaseClient::instance().auth().currentSession();
    return session ? session->accessToken : std::string();
  };
  d.rpc = [](std::string name, nlohmann::json params) {
    return SupabaseClient::instance().rpc(std::move(name), std::move(params));
  };
  d.send = [](HttpRequest request) {
    return SupabaseClient::instance().http().send(std::move(request));
  };
  d.webBase = [] { return webBase(); };
  d.ageBracket = [] { return AgeNotifier::instance().value(); };
  return d;
}

GuardianStatusService& GuardianStatusService::instance() {
  if (gGuardianOverride) return *gGuardianOverride;
  // Created on first use and never deleted, so it outlives every caller, even during process exit.
  static GuardianStatusService* service = new GuardianStatusService(defaultDeps());
  return *service;
}

void GuardianStatusService::setInstanceForTesting(GuardianStatusService* service) {
  gGuardianOverride = service;
}

// Trailing slashes go because post() appends paths that begin with one. An address that is empty,
// or nothing but slashes, makes webBase() fall back to the build's origin.
void GuardianStatusService::setWebBase(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  webBaseOverride() = std::move(url);
}

std::string GuardianStatusService::webBase() {
  const std::string& o = webBaseOverride();
  return o.empty() ? std::string(build::kGuardianWebOrigin) : o;
}

GuardianStatusService::GuardianStatusService(Deps deps) : deps_(std::move(deps)) {}

GuardianStatusService::~GuardianStatusService() {
  *alive_ = false;
}

// Gives none without a user, the cached status while it is fresh, and otherwise the result of a
// fetch. Forcing skips only the freshness test.
Task<std::optional<TeenGuardianStatus>> GuardianStatusService::refresh(bool force) {
  auto user = deps_.currentUserId ? deps_.currentUserId() : std::nullopt;
  if (!user) co_return std::nullopt;
  // Another account's status is dropped before any waiting, so the getters cannot answer from it
  // during the fetch.
  if (userId_ != user) {
    status_.reset();
    fetchedAtMs_.reset();
    userId_ = user;
  }
  const int64_t now = Clock::instance().nowMs();
  // A status fetched at 1,000,000 ms is still fresh at 1,119,999 and stale at 1,120,000.
  const bool fresh = fetchedAtMs_ && now - *fetchedAtMs_ < kFreshMs;
  if (!force && fresh) co_return status_;
  // A refresh while one runs waits for that one's answer.
  std::function<Task<std::optional<TeenGuardianStatus>>()> fetchNow = [this, id = *user] {
    return fetch(id);
  };
  co_return co_await inFlight_.run(0, std::move(fetchNow));
}

// A failed call, a non-object reply or a bad timestamp leaves status_ and fetchedAtMs_ as they
// were, and the last known status is returned.
Task<std::optional<TeenGuardianStatus>> GuardianStatusService::fetch(std::string userId) {
  // The shared flag is copied into the coroutine so that it can still be read after the service is
  // destroyed.
  auto alive = alive_;
  try {
    nlohmann::json reply = co_await deps_.rpc("me_guardian_status", nlohmann::json::object());
    // This test must come before any member is touched, since the service may have gone during the
    // wait.
    if (!*alive) co_return std::nullopt;
    auto current = deps_.currentUserId ? deps_.currentUserId() : std::nullopt;
    // The user may have changed, or clear() may have emptied userId_, during the wait; a reply for
    // the earlier user must not be stored.
    if (current != userId || userId_ != userId) co_return std::nullopt;
    if (reply.is_object()) {
      // Parsed into a local first: if this throws, status_ is untouched.
      TeenGuardianStatus parsed = TeenGuardianStatus::fromJson(reply);
      status_ = std::move(parsed);
      fetchedAtMs_ = Clock::instance().nowMs();
      notifyListeners();
    }
  } catch (const std::exception& e) {
    debugLog("⚠️ GuardianStatusService.refresh: {}", e.what());
    if (!*alive) co_return std::nullopt;
  }
  co_return status_;
}

// A known status wins over the age, even when it carries no controls. With no status, the two
// youngest brackets get everything off and the others get none, so aiAllowed() is false for
// age14to15 but true for an older bracket. A missing ageBracket function counts as under14.
std::optional<MinorControls> GuardianStatusService::controls() const {
  if (status_) return status_->controls;
  const AgeBracket b = deps_.ageBracket ? deps_.ageBracket() : AgeBracket::under14;
  if (b == AgeBracket::under14 || b == AgeBracket::age14to15) return MinorControls::allOff();
  return std::nullopt;
}

bool GuardianStatusService::aiAllowed() const {
  auto c = controls();
  // No controls means no restriction, so the answer is true; the three getters below follow the
  // same rule.
  return !c || c->ai;
}
bool GuardianStatusService::remindersAllowed() const {
  auto c = controls();
  return !c || c->reminders;
}
bool GuardianStatusService::rankingsAllowed() const {
  auto c = controls();
  return !c || c->rankings;
}
bool GuardianStatusService::profileDetailsAllowed() const {
  auto c = controls();
  return !c || c->profileDetails;
}

// refresh() returns early without a user and leaves the cache alone, so dropping the status at
// sign-out takes this call. With userId_ empty, fetch() also discards a reply still on its way.
void GuardianStatusService::clear() {
  status_.reset();
  userId_.reset();
  fetchedAtMs_.reset();
  notifyListeners();
}

// Returns normally only on a 2xx. A missing token, a failed send and a refusal each become a
// GuardianLinkException with a code and a message to show.
Task<void> GuardianStatusService::post(std::string path, nlohmann::json body) {
  const std::string token = deps_.accessToken ? deps_.accessToken() : std::string();
  if (token.empty()) throw GuardianLinkException("unauthorized", messageFor("unauthorized"));
  // The signer and the request body must get this same string; serialising the body a second time
  // could make them differ.
  const std::string text = body.dump();
  HttpResponse res;
  try {
    HttpRequest req;
    req.method = "POST";
    req.url = deps_.webBase() + path;
    req.headers.set("Authorization", "Bearer " + token);
    req.headers.set("Content-Type", "application/json");
    for (const auto& [name, value] : RequestSigner::sign(token, text, "POST", path))
      req.headers.set(name, value);
    req.body = text;
    res = co_await deps_.send(std::move(req));
  } catch (const std::exception& e) {
    debugLog("⚠️ GuardianStatusService {}: {}", path, e.what());
    // Whatever goes wrong while building, signing or sending is reported as "network". Refusals
    // are handled after the try block, so they keep their own code.
    throw GuardianLinkException("network", messageFor("network"));
  }
  // Any 2xx is a success: the body is not read.
  if (res.ok()) co_return;
  std::string code = "unknown";
  // Parsing runs with exceptions off: a body that is not JSON gives a discarded value, fails
  // is_object() and leaves the code "unknown". A body of {"error":"rate_limited_user"} gives that
  // code and its message.
  nlohmann::json reply = nlohmann::json::parse(res.body, nullptr, false);
  if (reply.is_object()) {
    auto it = reply.find("error");
    if (it != reply.end() && it->is_string()) code = it->get<std::string>();
  }
  throw GuardianLinkException(code, messageFor(code));
}

Task<void> GuardianStatusService::invite(std::string email) {
  nlohmann::json body{{"email", trimmed(email)}};
  co_await post("/guardian/link/invite", std::move(body));
  // Reached only if post() did not throw. fetch() swallows its own failures, so a sent invitation
  // is not reported as failed because the status could not be read.
  co_await refresh(true);
}

Task<void> GuardianStatusService::resendInvite() {
  co_await post("/guardian/link/invite/resend", nlohmann::json::object());
  co_await refresh(true);
}

Task<void> GuardianStatusService::cancelInvite() {
  // This goes by RPC and not through post(), so an error thrown by the call reaches the caller as
  // it is, not as a GuardianLinkException.
  co_await deps_.rpc("me_guardian_invite_cancel", nlohmann::json::object());
  co_await refresh(true);
}

std::string GuardianStatusService::messageFor(const std::string& code) {
  // The size must equal the number of rows: a spare slot would hold null pointers, and comparing a
  // string with null is undefined.
  static const std::array<std::pair<const char*, const char*>, 15> table{{
      {"invalid_email", "Esse e-mail não parece certo. Confere e tenta de novo."},
      {"guardian_email_is_yours", "Esse é o e-mail da sua conta. Coloca o do seu responsável."},
      {"guardian_email_blocked",
       "Esse endereço pediu para não receber convites do Pexaro. Usa outro e-mail do seu "
       "responsável."},
      {"already_linked", "Sua conta já tem um responsável vinculado."},
      {"guardian_not_required", "Pela sua idade, você não precisa de responsável vinculado."},
      {"rate_limited_user", "Você já mandou muitos convites hoje. Tenta de novo amanhã."},
      {"rate_limited_email", "Esse e-mail já recebeu muitos convites hoje. Tenta de novo amanhã."},
      {"resend_unavailable",
       "Espera um pouquinho para reenviar. Se já reenviou 2 vezes, manda um convite novo."},
      {"email_send_failed", "Não conseguimos mandar o e-mail agora. Tenta reenviar daqui a pouco."},
      {"guardian_email_unavailable", "O envio de e-mail está fora do ar agora. Tenta mais tarde."},
      {"account_suspended", "Sua conta está suspensa e não pode mandar convites agora."},
      {"maintenance_active", "Estamos em manutenção. Volta em instantes."},
      {"network", "Sem conexão agora. Tenta de novo em instantes."},
      {"invalid_session", "Sua sessão expirou. Entra de novo para continuar."},
      {"unauthorized", "Sua sessão expirou. Entra de novo para continuar."},
  }};
  for (const auto& [c, message] : table)
    if (code == c) return message;
  // Codes without a row, "unknown" among them, get this general sentence.
  return "Não deu para mandar o convite agora. Tenta de novo.";
}

}  // namespace pexaro
