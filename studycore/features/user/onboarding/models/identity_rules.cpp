/*
 * Decides whether the identity answers are acceptable and which message explains a refusal. The
 * name and username checks try a regular expression first and look at the length only to choose
 * the message after a failure. Ages are worked out from a month and a year against a date passed
 * in, and the bracket and minimum-age tests then take that age, which may be absent.
 */
#include "features/user/onboarding/models/identity_rules.h"

#include <glib.h>

#include <algorithm>

#include "core/text/utf16.h"
#include "core/utils/study_day.h"

namespace pexaro::identity {

namespace identity_impl {

// The pattern argument is a key, not an expression: its first letter picks one of two expressions,
// each compiled on first use and kept for the life of the process.
bool matches(const char* pattern, const std::string& text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return false;
  static GRegex* name = nullptr;
  static GRegex* user = nullptr;
  GRegex** slot = pattern[0] == 'n' ? &name : &user;
  if (!*slot) {
    const char* source =
        pattern[0] == 'n'
            ? "^(?=.{3,40}$)(?=.*[A-Za-zÀ-ÿ])[A-Za-zÀ-ÿ0-9]+([ '\\.-][A-Za-zÀ-ÿ0-9]+)*$"
            : "^(?=.{3,20}$)[a-zA-Z](?!.*[._]{2})[a-zA-Z0-9._]*[a-zA-Z0-9]$";
    *slot = g_regex_new(source,
                        static_cast<GRegexCompileFlags>(G_REGEX_OPTIMIZE | G_REGEX_DOLLAR_ENDONLY),
                        static_cast<GRegexMatchFlags>(0), nullptr);
  }
  // A NUL inside the text would end the match early: refuse it outright.
  if (text.find('\0') != std::string::npos) return false;
  return g_regex_match(*slot, text.c_str(), static_cast<GRegexMatchFlags>(0), nullptr);
}

int daysInMonth(int year, int month) {
  return g_date_get_days_in_month(static_cast<GDateMonth>(month), static_cast<GDateYear>(year));
}

}  // namespace identity_impl
using namespace identity_impl;

bool matchesName(const std::string& trimmed) {
  return matches("name", trimmed);
}
bool matchesUsername(const std::string& trimmed) {
  return matches("user", trimmed);
}

// "Jo" gets the minimum message, while "Ana!" has a fitting length and so gets the one about
// characters.
FieldCheck checkName(const std::string& trimmed) {
  if (trimmed.empty()) return {};
  if (matchesName(trimmed)) return {true, std::nullopt};
  size_t n = utf16Length(trimmed);
  if (n < 3) return {false, "Mínimo de 3 caracteres"};
  if (n > 40) return {false, "Máximo de 40 caracteres"};
  return {false, "Use letras e números, com espaço, ponto, ' ou -"};
}

FieldCheck checkUsernameShape(const std::string& trimmed) {
  if (trimmed.empty()) return {};
  if (matchesUsername(trimmed)) return {true, std::nullopt};
  size_t n = utf16Length(trimmed);
  if (n < 3) return {false, "Mínimo de 3 caracteres"};
  if (n > 20) return {false, "Máximo de 20 caracteres"};
  return {false, "Comece com letra. Use letras, números, . e _ sem repetir"};
}

// Exactly 200 units of UTF-16 and exactly 5 line breaks still pass. Length is tested first, so a
// text breaking both limits reports the length.
std::optional<std::string> bioError(const std::string& text) {
  if (utf16Length(text) > 200) return "Máximo de 200 caracteres";
  size_t breaks = 0;
  for (char c : text) breaks += c == '\n';
  if (breaks > 5) return "Máximo de 5 quebras de linha";
  return std::nullopt;
}

bool bioAcceptable(const std::string& text) {
  return text.empty() || !bioError(text);
}

// An absent or unknown reason falls through to the general error.
std::string usernameReasonMessage(const std::optional<std::string>& reason) {
  if (reason == "reserved") return "Esse nome de usuário é reservado";
  if (reason == "taken") return "Username já em uso";
  if (reason == "invalid_format") return "Letras, números, . e _ (sem repetição)";
  if (reason == "not_authenticated") return "Sessão expirada. Entre novamente";
  if (reason == "network") return "Sem conexão para conferir o @. Tentamos de novo sozinhos.";
  return "Erro ao verificar disponibilidade";
}

Today todayInBrasilia() {
  const CivilDateTime d = StudyDay::now();
  return Today{d.year, d.month, d.day};
}

std::optional<int> previewAge(std::optional<int> month, std::optional<int> year, Today today) {
  // The month and year are checked before daysInMonth, since GLib requires a valid month and a
  // non-zero year.
  if (!month || !year || *month < 1 || *month > 12 || *year < 1) return std::nullopt;
  int age = today.year - *year;
  // A February birthday of a leap year is reached on this year's last day of February.
  int lastDay = std::min(daysInMonth(*year, *month), daysInMonth(today.year, *month));
  // Born in June 2010: on 29 June 2026 the age is still 15, and on 30 June it becomes 16.
  if (today.month < *month || (today.month == *month && today.day < lastDay)) --age;
  return age;
}

// The tests depend on their order: what passes all three is 14 or 15. No age gives no bracket.
std::optional<AgeBracket> bracketForAge(std::optional<int> age) {
  if (!age) return std::nullopt;
  if (*age >= 18) return AgeBracket::adult;
  if (*age >= 16) return AgeBracket::age16to17;
  if (*age < 14) return AgeBracket::under14;
  return AgeBracket::age14to15;
}

// An unknown age is not reported as too young, so a missing birth date has to be caught
// separately.
bool tooYoung(std::optional<int> age) {
  return age && *age <= 11;
}

// For 2026 this runs from 2014 to 1938, newest first. Someone born in 2014 can still be 11 that
// year, so the list does not replace tooYoung.
std::vector<int> birthYears(int currentYear) {
  std::vector<int> years;
  for (int y = currentYear - 12; y >= currentYear - 88; --y) years.push_back(y);
  return years;
}

// Zero-based, while birth months run from 1: month 3 is at index 2.
const std::vector<std::string>& monthNames() {
  static const std::vector<std::string> names{"Janeiro",  "Fevereiro", "Março",    "Abril",
                                              "Maio",     "Junho",     "Julho",    "Agosto",
                                              "Setembro", "Outubro",   "Novembro", "Dezembro"};
  return names;
}

}  // namespace pexaro::identity
