/*
 * Turns guardian records and plain numbers into the Portuguese texts, picker options, switch rows
 * and chart measures that the guardian area shows. Each function works from its arguments alone
 * and keeps no state, so they can be called in any order. Durations come in as seconds and limits
 * as minutes; limits are multiplied by 60 before they are compared, scaled or worded, and one
 * duration formatter words both. For the chart, the scale is worked out first and then passed to
 * the bar and limit line functions, which must share it to line up.
 */
#include "features/guardian/widgets/guardian_formats.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "features/guardian/models/guardian_records.h"

namespace pexaro {

namespace {

const char* const kMonths[] = {"janeiro",  "fevereiro", "março",    "abril",
                               "maio",     "junho",     "julho",    "agosto",
                               "setembro", "outubro",   "novembro", "dezembro"};

std::string two(int v) {
  return fmt::format("{:02d}", v);
}

// The first four keys are the ones guardianToggleRows emits, so a new switch needs an entry here
// too. An unknown key is shown as it is.
std::string controlLabel(const std::string& key) {
  if (key == "allow_rankings") return "ranking";
  if (key == "allow_profile_details") return "estado e mapa no perfil";
  if (key == "allow_ai") return "Pexaro AI";
  if (key == "allow_reminders") return "lembretes";
  if (key == "daily_limit_minutes") return "limite diário";
  return key;
}

// Words a value by its JSON type, since switches arrive as booleans and the daily limit as a
// number or null. A fractional limit loses its fraction: 90.7 becomes 90 and reads "1 h 30 min".
std::string controlValue(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>() ? "liberado" : "protegido";
  if (v.is_null()) return "sem limite";
  if (v.is_number_integer()) return guardianFormatLimit(v.get<int64_t>());
  if (v.is_number_float())
    return guardianFormatLimit(static_cast<int64_t>(std::trunc(v.get<double>())));
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

}  // namespace

std::string guardianFormatDay(int year, int month, int day) {
  // The clamp keeps the index inside kMonths: month 0 reads "janeiro" and 13 reads "dezembro".
  return std::to_string(day) + " de " + kMonths[std::clamp(month, 1, 12) - 1] + " de " +
         std::to_string(year);
}

std::string guardianFormatDay(const DateTime& date) {
  // The conversion comes before the fields are read, because near midnight the local day can
  // differ from the stored one.
  const auto f = date.toLocal().fields();
  return guardianFormatDay(f.year, f.month, f.day);
}

std::string guardianFormatShortDay(const DateTime& date) {
  const auto f = date.toLocal().fields();
  return two(f.day) + "/" + two(f.month) + "/" + std::to_string(f.year);
}

std::string guardianFormatUsage(int64_t seconds) {
  // Seconds left over are dropped, not rounded: 5399 s is 89 whole minutes and gives "1 h 29 min".
  const int64_t minutes = seconds / 60;
  if (minutes < 1) return "menos de 1 min";
  const int64_t hours = minutes / 60, rest = minutes % 60;
  if (hours == 0) return std::to_string(minutes) + " min";
  if (rest == 0) return std::to_string(hours) + " h";
  return std::to_string(hours) + " h " + std::to_string(rest) + " min";
}

std::string guardianFormatLimit(std::optional<int64_t> minutes) {
  return minutes ? guardianFormatUsage(*minutes * 60) : "Sem limite";
}

std::vector<std::optional<int64_t>> guardianLimitOptions(std::optional<int64_t> current) {
  std::vector<std::optional<int64_t>> out{std::nullopt, 30, 60, 90, 120, 180, 240};
  // Two empty optionals compare equal, so a current "no limit" matches the first entry and isn't
  // added twice. A current 45 is appended after 240, which keeps it selectable.
  if (std::find(out.begin(), out.end(), current) == out.end()) out.push_back(current);
  return out;
}

std::string guardianDescribeEvent(const GuardianLinkEvent& event) {
  if (event.kind == "linked") return "Vínculo confirmado";
  if (event.kind == "birth_date_changed") return "Data de nascimento corrigida";
  if (event.kind == "teen_suspended") return "Conta suspensa";
  // An unrecognised kind is returned raw. Past this point the event is a controls change, such as
  // "Controles: Pexaro AI: liberado, limite diário: 1 h 30 min".
  if (event.kind != "controls_changed") return event.kind;
  std::string out = "Controles: ";
  bool first = true;
  for (const auto& [key, value] : event.details.items()) {
    if (!first) out += ", ";
    first = false;
    out += controlLabel(key) + ": " + controlValue(value);
  }
  return out;
}

std::string guardianContactKinds(const std::set<std::string>& kinds) {
  std::string out;
  // This table sets the order of the output; the set's own order would put "followed_by" first.
  // Kinds missing from the table are left out.
  for (const auto& [kind, text] :
       {std::pair{"follows", "segue"}, std::pair{"followed_by", "é seguido por"},
        std::pair{"room", "esteve na mesma sala"}}) {
    if (!kinds.count(kind)) continue;
    if (!out.empty()) out += " · ";
    out += text;
  }
  return out;
}

std::string guardianEndedReason(const std::string& reason) {
  if (reason == "aged_out") return "fez 16 anos";
  if (reason == "birth_date") return "a data corrigida passou de 16";
  if (reason == "admin") return "encerrado pela equipe";
  // Any reason not matched above lands here.
  return "encerrado por você";
}

std::string guardianAgeText(AgeBracket bracket) {
  switch (bracket) {
    case AgeBracket::under14:
      return "12 ou 13 anos";
    case AgeBracket::age14to15:
      return "14 ou 15 anos";
    case AgeBracket::age16to17:
      return "16 ou 17 anos";
    case AgeBracket::adult:
      // Leaves the switch for the final return, which also gives the function a result for a value
      // outside the enum.
      break;
  }
  return "18 anos ou mais";
}

bool guardianLimitReached(int64_t usedSeconds, std::optional<int64_t> limitMinutes) {
  // Reaching the limit exactly counts: with 90 minutes, 5400 s is already true. Without a limit
  // the result is false.
  return limitMinutes && usedSeconds >= *limitMinutes * 60;
}

std::string guardianTodayLine(int64_t usedSeconds, std::optional<int64_t> limitMinutes) {
  if (!limitMinutes) return "hoje, sem limite definido";
  if (guardianLimitReached(usedSeconds, limitMinutes))
    return "hoje. O limite de " + guardianFormatLimit(limitMinutes) +
           " acabou e o app está travado até amanhã.";
  return "hoje, de " + guardianFormatLimit(limitMinutes) + " por dia";
}

int64_t guardianUsageScale(const std::vector<GuardianUsageDay>& days,
                           std::optional<int64_t> limitMinutes) {
  // The 600 s floor stops a few seconds of use from filling the chart. Including the limit keeps
  // its line within the chart height even when every day stayed below it.
  int64_t scale = std::max<int64_t>(600, limitMinutes ? *limitMinutes * 60 : 0);
  for (const auto& d : days) scale = std::max(scale, d.seconds);
  return scale;
}

double guardianBarHeight(int64_t seconds, double height, int64_t scale) {
  const double h =
      scale > 0 ? static_cast<double>(seconds) * height / static_cast<double>(scale) : 0;
  // Short or empty days still get a bar 3 units high. With height 100 and scale 7200, 3600 s gives
  // 50 and 60 s gives 3. std::clamp needs `height` to be at least 3.
  return std::clamp(h, 3.0, height);
}

std::optional<double> guardianLimitLineY(std::optional<int64_t> limitMinutes, double height,
                                         int64_t scale) {
  if (!limitMinutes || *limitMinutes <= 0 || scale <= 0) return std::nullopt;
  // With the same limit given to guardianUsageScale, the result can't exceed `height`. A 90 minute
  // limit on a 7200 s scale at height 100 sits at 75.
  return height * static_cast<double>(*limitMinutes * 60) / static_cast<double>(scale);
}

std::string guardianWeekdayInitial(int weekday) {
  static const char* const kInitials[] = {"S", "T", "Q", "Q", "S", "S", "D"};
  return kInitials[std::clamp(weekday, 1, 7) - 1];
}

std::string guardianUsageSummary(const std::vector<GuardianUsageDay>& days,
                                 std::optional<int64_t> limitMinutes) {
  int64_t total = 0, used = 0;
  // Days without use are left out of both total and count: 3600, 0 and 1800 s average 2700 s, "45
  // min", over 2 days.
  for (const auto& d : days)
    if (d.seconds > 0) {
      total += d.seconds;
      ++used;
    }
  // Returns before the division below, which would otherwise divide by zero.
  if (used == 0) return "Nenhum uso nos últimos 14 dias.";
  std::string out = "Média de " + guardianFormatUsage(total / used) + " nos " +
                    std::to_string(used) + " dias com uso.";
  // Same condition as a limit above zero, so the line is mentioned only for limits that
  // guardianLimitLineY accepts.
  if (limitMinutes && *limitMinutes * 60 >= 1) out += " A linha laranja é o limite.";
  return out;
}

// Builds the rows in display order, with explanations that follow the current value. Whether the
// account chose to show itself in rankings matters only once the guardian allows them.
std::vector<GuardianToggleRow> guardianToggleRows(const GuardianTeenDetail& d) {
  const bool under14 = d.bracket == AgeBracket::under14;
  const auto& c = d.controls;
  std::vector<GuardianToggleRow> rows;
  rows.push_back({"allow_rankings", "Aparecer nos rankings",
                  c.allowRankings
                      ? (d.showInRankings ? "Liberado, e a conta está aparecendo."
                                          : "Liberado. A conta ainda escolhe se quer aparecer.")
                      : "A conta não aparece nos rankings de XP e do Modo Foco.",
                  std::nullopt, c.allowRankings, true});
  rows.push_back(
      {"allow_profile_details", "Estado e mapa de estudos no perfil",
       c.allowProfileDetails
           ? "Liberado. A conta escolhe se mostra o estado e os dias estudados no perfil."
           : "O perfil não mostra o estado nem os dias estudados.",
       under14 ? std::optional<std::string>("Aos 12 e 13 o estado nunca aparece; vale só o mapa.")
               : std::nullopt,
       c.allowProfileDetails, true});
  // Under 14 the row is fixed off and can't be changed, whatever c.allowAi holds.
  if (under14)
    rows.push_back(
        {"allow_ai", "Pexaro AI", "A Pexaro AI só abre aos 14 anos.", std::nullopt, false, false});
  else
    rows.push_back({"allow_ai", "Pexaro AI",
                    c.allowAi ? "A assistente de estudos está liberada."
                              : "A assistente de estudos fica desligada.",
                    std::nullopt, c.allowAi, true});
  rows.push_back({"allow_reminders", "Lembretes para estudar",
                  c.allowReminders ? "O celular pode avisar sobre ofensiva, meta e Ciclo."
                                   : "Nenhum lembrete chama a conta de volta ao app.",
                  std::nullopt, c.allowReminders, true});
  return rows;
}

std::string guardianBirthText(std::optional<int> month, std::optional<int> year) {
  if (!month || !year) return "Não informada";
  return two(*month) + "/" + std::to_string(*year);
}

std::vector<int> guardianBirthYears(int currentYear) {
  std::vector<int> out;
  // Newest year first, both ends included: 2026 gives 2014 down to 2001.
  for (int y = currentYear - 12; y >= currentYear - 25; --y) out.push_back(y);
  return out;
}

std::string guardianCodeDigits(const std::string& text, std::size_t length) {
  std::string out;
  // Separators are skipped, so a pasted "12 34-5" becomes "12345"; digits beyond `length` are
  // dropped from the end.
  for (char c : text)
    if (c >= '0' && c <= '9' && out.size() < length) out += c;
  return out;
}

std::string guardianResendLabel(int64_t secondsLeft) {
  return secondsLeft > 0 ? "Reenviar em " + std::to_string(secondsLeft) + "s" : "Reenviar";
}

bool guardianInviteTokenUsable(const std::optional<std::string>& token) {
  return token && token->size() == 43;
}

}  // namespace pexaro
