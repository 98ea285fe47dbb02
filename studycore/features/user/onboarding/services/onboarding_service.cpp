/*
 * Sends the wizard's answers to the backend in one remote call and turns a refusal into an
 * exception with a title, a message and, where it can be corrected, the wizard step to return to.
 * The save sequence wraps that call: once the backend accepts, it refreshes the session, marks
 * onboarding complete, clears the draft and records today's study. Only the call itself decides
 * whether the save failed; errors while awaiting the refresh or the study record are logged.
 */
#include "features/user/onboarding/services/onboarding_service.h"

#include <map>

#include "core/log/log.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/supabase/supabase_client.h"
#include "core/user/profile_backend.h"

namespace pexaro {

namespace onboarding_service_impl {

// What the user is told for one backend error code, and the wizard step where the answer can be
// corrected.
struct Refusal {
  const char* title;
  const char* message;
  int step;  // -1: none
};

constexpr const char* kFix = "Falta ajustar uma coisa";
constexpr const char* kOops = "Ops! Algo deu errado";
constexpr const char* kGeneric = "Não foi possível salvar seu perfil. Tente novamente.";

const std::map<std::string, Refusal>& refusals() {
  // Built on the first call and kept for the program's life, so references into it stay valid.
  static const std::map<std::string, Refusal> table{
      {"invalid_name",
       {kFix, "Nome inválido. Use 3 a 40 caracteres, com pelo menos uma letra.", 0}},
      {"invalid_username",
       {kFix, "Username inválido. Use 3 a 20 caracteres, começando com letra.", 0}},
      {"username_taken", {kFix, "Esse username já está em uso. Escolha outro.", 0}},
      {"username_reserved", {kFix, "Esse nome de usuário é reservado.", 0}},
      {"birth_date_required", {kFix, "Informe o mês e o ano de nascimento.", 0}},
      {"implausible_date", {kFix, "Data de nascimento inválida.", 0}},
      {"age_below_minimum",
       {kFix, "O Pexaro é para quem tem 12 anos ou mais. Confira a data que você escolheu.", 0}},
      {"invalid_bio", {kFix, "Bio muito longa (até 200 caracteres e 5 linhas).", 0}},
      {"bio_contact_info",
       {kFix, "Não é permitido colocar telefone, redes sociais ou links na bio.", 0}},
      {"invalid_state", {kFix, "Estado inválido.", 1}},
      {"invalid_olympics", {kFix, "Escolha de 1 a 20 olimpíadas.", 2}},
      {"invalid_experience", {kFix, "Selecione seu nível de experiência.", 3}},
      {"invalid_main_goals", {kFix, "Selecione ao menos um objetivo.", 4}},
      {"invalid_daily_time", {kFix, "Selecione quanto tempo você tem por dia.", 5}},
      {"rate_limited",
       {"Calma aí",
        "Você salvou o perfil muitas vezes seguidas. Espere alguns minutos e tente de novo.", -1}},
      {"not_authenticated", {"Sua sessão expirou", "Sessão expirada. Entre novamente.", -1}},
      {"profile_not_found", {kOops, "Perfil não encontrado.", -1}},
  };
  return table;
}

const Refusal& refusalOf(const std::string& code) {
  // Any code outside the table gets the generic text and no step; "internal_error" is one of
  // these.
  static const Refusal other{kOops, kGeneric, -1};
  auto it = refusals().find(code);
  return it == refusals().end() ? other : it->second;
}

nlohmann::json answerOr(const Json& answers, const char* key, nlohmann::json fallback) {
  auto it = answers.find(key);
  // A missing key, a JSON null and a value of another type all give the fallback.
  if (it == answers.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

nlohmann::json numberOrNull(const Json& answers, const char* key) {
  auto it = answers.find(key);
  if (it == answers.end() || !it->is_number()) return nullptr;
  return profile_backend::plain(*it);
}

std::string textForm(const Json& v) {
  // A string is returned as it is, since dump() would wrap it in quotes; the number 7 becomes "7".
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace onboarding_service_impl
using namespace onboarding_service_impl;

// The base is initialised first, so the message is looked up before the code is moved away. what()
// therefore holds the user's message, while code_ keeps the raw code for the lookups below.
OnboardingException::OnboardingException(std::string code)
    : std::runtime_error(refusalOf(code).message), code_(std::move(code)) {}

std::string OnboardingException::title() const {
  return refusalOf(code_).title;
}
std::string OnboardingException::message() const {
  return refusalOf(code_).message;
}
std::optional<int> OnboardingException::fixableAtStep() const {
  int step = refusalOf(code_).step;
  // Step 0 is a real step, so only negative values mean none: "username_taken" gives 0,
  // "rate_limited" gives nothing.
  return step < 0 ? std::nullopt : std::optional<int>(step);
}

OnboardingService::OnboardingService(ClientSource client) : client_(std::move(client)) {
  if (!client_) client_ = [] { return profile_backend::client(); };
}

nlohmann::json OnboardingService::buildParams(const Json& answers) {
  // Olympics are sent as objects and goals as plain strings: ids "a" and 7 become
  // [{"id":"a"},{"id":"7"}]. A missing or non-array answer gives an empty array.
  nlohmann::json olympics = nlohmann::json::array();
  if (auto it = answers.find("selected_olympics"); it != answers.end() && it->is_array())
    for (const auto& id : *it) olympics.push_back({{"id", textForm(id)}});
  nlohmann::json goals = nlohmann::json::array();
  if (auto it = answers.find("main_goals"); it != answers.end() && it->is_array())
    for (const auto& g : *it) goals.push_back(textForm(g));
  nlohmann::json p = nlohmann::json::object();
  // Every parameter is present in each call. Unanswered name and username go as empty text, the
  // other single answers as null.
  p["p_name"] = answerOr(answers, "name", "");
  p["p_username"] = answerOr(answers, "username", "");
  p["p_birth_month"] = numberOrNull(answers, "birth_month");
  p["p_birth_year"] = numberOrNull(answers, "birth_year");
  p["p_state"] = answerOr(answers, "state", nullptr);
  p["p_state_code"] = answerOr(answers, "state_code", nullptr);
  p["p_selected_olympics"] = std::move(olympics);
  p["p_experience"] = answerOr(answers, "experience", nullptr);
  p["p_main_goals"] = std::move(goals);
  p["p_daily_time"] = answerOr(answers, "daily_time", nullptr);
  p["p_bio"] = answerOr(answers, "bio", nullptr);
  return p;
}

// The answers are taken by value, so the coroutine holds its own copy while it is suspended.
Task<void> OnboardingService::completeOnboarding(Json answers) {
  SupabaseClient* client = client_();
  if (!client) throw OnboardingException("not_authenticated");
  const auto& session = client->auth().currentSession();
  // Without a client or a signed-in user it stops here, before any request is made.
  if (!session || session->user.id.empty()) throw OnboardingException("not_authenticated");
  nlohmann::json reply = co_await client->rpc("complete_onboarding", buildParams(answers));
  // A reply of the wrong shape is a plain runtime_error, so it carries no title or step.
  if (!reply.is_object()) throw std::runtime_error("complete_onboarding: resposta não é um objeto");
  auto success = reply.find("success");
  // Only a boolean true counts as success; 1 or "true" ends in the exception below.
  if (success != reply.end() && success->is_boolean() && success->get<bool>()) {
    // The campaign code of the sign-up goes up now that the account is complete; not awaited.
    spawn(UtmService::flush(client));
    co_return;
  }
  auto code = reply.find("error_code");
  throw OnboardingException(code != reply.end() && code->is_string() ? code->get<std::string>()
                                                                     : "internal_error");
}

OnboardingSaveSequence::OnboardingSaveSequence(OnboardingService service,
                                               OnboardingCompletionHooks hooks)
    : service_(std::move(service)), hooks_(std::move(hooks)) {}

Task<void> OnboardingSaveSequence::run(Json answers) {
  // Everything needed later is copied into the coroutine first, so nothing after a suspension
  // reads this object's members.
  auto accepted = accepted_;
  OnboardingService service = service_;
  OnboardingCompletionHooks hooks = hooks_;
  // Once the backend has accepted, another run skips the request and repeats only the follow-up
  // steps. If the request throws, the flag stays unset, the draft is kept and the error reaches
  // the caller.
  if (!*accepted) {
    co_await service.completeOnboarding(std::move(answers));
    *accepted = true;
  }
  // The profile is saved: what follows only brings this device up to date.
  try {
    // Each hook is optional, and an empty one is skipped. A failed refresh doesn't stop the steps
    // after it.
    if (hooks.refreshSession) co_await hooks.refreshSession();
  } catch (const std::exception& e) {
    debugLog("❌ OnboardingSaveSequence refresh: {}", e.what());
  }
  // Started without waiting, so clearing the draft doesn't depend on it finishing.
  if (hooks.markOnboardingComplete) spawn(hooks.markOnboardingComplete());
  if (hooks.clearDraft) hooks.clearDraft();
  try {
    if (hooks.recordStudyToday) co_await hooks.recordStudyToday();
  } catch (const std::exception& e) {
    debugLog("❌ OnboardingSaveSequence streak: {}", e.what());
  }
}

}  // namespace pexaro
