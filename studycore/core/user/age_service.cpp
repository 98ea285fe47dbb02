#include "core/user/age_service.h"

#include <algorithm>
#include <cmath>

#include "core/log/log.h"
#include "core/models/json_kinds.h"
#include "core/supabase/supabase_client.h"
#include "core/user/profile_backend.h"

namespace pexaro {

using namespace json_kinds;

namespace {

constexpr AgeBracket kBrackets[] = {AgeBracket::under14, AgeBracket::age14to15,
                                    AgeBracket::age16to17, AgeBracket::adult};

// Any JSON number, cut toward zero; missing or null gives none.
std::optional<int64_t> truncated(const Json& m, const char* key) {
  const Json* v = present(m, key);
  if (!v) return std::nullopt;
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_float() && std::isfinite(v->get<double>()) &&
      std::fabs(v->get<double>()) < 9.0e15)
    return static_cast<int64_t>(std::trunc(v->get<double>()));
  throw RecordFormatError(std::string("\"") + key + "\" is not a number");
}

Task<Json> callObject(std::string name, nlohmann::json params) {
  SupabaseClient* client = profile_backend::client();
  if (!client) throw std::runtime_error("no backend");
  nlohmann::json reply = co_await client->rpc(name, params);
  if (!reply.is_object()) throw RecordFormatError(name + ": reply is not a map");
  co_return profile_backend::ordered(reply);
}

}  // namespace

const char* ageBracketWire(AgeBracket bracket) {
  switch (bracket) {
    case AgeBracket::age14to15:
      return "14_15";
    case AgeBracket::age16to17:
      return "16_17";
    case AgeBracket::adult:
      return "18_plus";
    case AgeBracket::under14:
      break;
  }
  return "under_14";
}

AgeBracket ageBracketFromWire(const std::optional<std::string>& text) {
  if (!text) return AgeBracket::under14;
  for (AgeBracket b : kBrackets)
    if (*text == ageBracketWire(b)) return b;
  return AgeBracket::under14;
}

AgeNotifier& AgeNotifier::instance() {
  static AgeNotifier* notifier = new AgeNotifier();
  return *notifier;
}

void AgeNotifier::update(AgeBracket bracket) {
  if (bracket != value_) {
    value_ = bracket;
    notifyListeners();
  }
  notifyListeners();
}

void AgeNotifier::reset() {
  value_ = AgeBracket::under14;
  notifyListeners();
}

AgeService& AgeService::instance() {
  static AgeService* service = new AgeService();
  return *service;
}

Task<AgeBracket> AgeService::syncOnStartup() {
  try {
    Json reply = co_await callObject("fn_get_age_unlocks", nlohmann::json::object());
    AgeNotifier::instance().update(ageBracketFromWire(optText(reply, "bracket")));
    if (const Json* unlocked = present(reply, "newly_unlocked"); unlocked && unlocked->is_array()) {
      std::vector<std::string> keys;
      for (const auto& k : *unlocked)
        keys.push_back(k.is_string() ? k.get<std::string>() : k.dump());
      if (!keys.empty()) pending_ = std::move(keys);
    }
  } catch (const std::exception& e) {
    debugLog("🎂 AgeService.syncOnStartup falhou: {}", e.what());
  }
  co_return AgeNotifier::instance().value();
}

Task<std::optional<BirthDateInfo>> AgeService::getBirthDateInfo() {
  try {
    Json reply = co_await callObject("fn_my_age_bracket", nlohmann::json::object());
    BirthDateInfo info;
    info.bracket = ageBracketFromWire(optText(reply, "bracket"));
    info.month = truncated(reply, "birth_month");
    info.year = truncated(reply, "birth_year");
    info.changeCount = truncated(reply, "change_count").value_or(0);
    info.freeChangesLeft = truncated(reply, "free_changes_left").value_or(0);
    info.cooldownDaysRemaining = truncated(reply, "cooldown_days_remaining").value_or(0);
    AgeNotifier::instance().update(info.bracket);
    co_return info;
  } catch (const std::exception& e) {
    debugLog("🎂 AgeService.getBirthDateInfo falhou: {}", e.what());
  }
  co_return std::nullopt;
}

Task<BirthDateUpdateResult> AgeService::updateBirthDate(int64_t month, int64_t year) {
  try {
    nlohmann::json params{{"p_month", month}, {"p_year", year}};
    Json reply = co_await callObject("update_birth_date", params);
    BirthDateUpdateResult r;
    r.success = optBool(reply, "success").value_or(false);
    r.errorCode = optText(reply, "error_code");
    r.daysRemaining = truncated(reply, "days_remaining");
    r.freeChangesLeft = truncated(reply, "free_changes_left");
    // A success without a bracket tells us nothing new: keep the one we hold rather than
    // dropping the user to the most restricted bracket.
    if (r.success) {
      if (auto bracket = optText(reply, "bracket"))
        AgeNotifier::instance().update(ageBracketFromWire(bracket));
    }
    co_return r;
  } catch (const std::exception& e) {
    debugLog("🎂 AgeService.updateBirthDate falhou: {}", e.what());
  }
  co_return BirthDateUpdateResult{false, "error", std::nullopt, std::nullopt};
}

std::string AgeService::birthDateErrorMessage(const std::optional<std::string>& code,
                                              std::optional<int64_t> daysRemaining) {
  const std::string c = code.value_or("error");
  if (c == "cooldown") {
    const int64_t days = daysRemaining.value_or(35);
    return "Você já alterou sua data de nascimento. Tente de novo em " + std::to_string(days) +
           (days == 1 ? " dia." : " dias.");
  }
  if (c == "downgrade_not_allowed")
    return "Não é possível trocar por uma data que diminua sua faixa etária.";
  if (c == "implausible_date") return "Data de nascimento inválida.";
  if (c == "guardian_supervised")
    return "Sua conta é supervisionada: quem corrige a data é o seu responsável, no painel dele.";
  if (c == "age_below_minimum") return "O Pexaro é para quem tem 12 anos ou mais.";
  if (c == "not_authenticated") return "Sessão expirada. Entre novamente.";
  return "Não foi possível salvar a data. Tente novamente.";
}

std::optional<UnlockCopy> AgeService::unlockCopy(const std::vector<std::string>& keys) {
  auto has = [&](const char* k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
  if (has("public_name"))
    return UnlockCopy{
        "Você completou 16 anos!",
        "Agora seu nome pode aparecer no ranking e no seu perfil público, e você pode mostrar sua "
        "bio. Nada mudou sozinho: quem decide é você, em Configurações › Privacidade."};
  if (has("ai_chat"))
    return UnlockCopy{"Você completou 14 anos!",
                      "A Pexaro AI e o estado no perfil passam a existir para você. Até os 15, "
                      "quem libera é o seu responsável, no painel dele."};
  return std::nullopt;
}

std::optional<std::vector<std::string>> AgeService::consumePendingUnlocks() {
  auto keys = std::exchange(pending_, std::nullopt);
  if (!keys || keys->empty()) return std::nullopt;
  return keys;
}

}  // namespace pexaro
