/*
 * Turns the stored birth date record into the texts and decisions of its settings section. The
 * functions keep no state between calls: each works from the record and picks it is given. A
 * missing record is accepted throughout and reads as no date, no hint and no cooldown.
 */
#include "features/user/settings/birth_date_rules.h"

#include <fmt/format.h>

namespace pexaro::birth_date {

std::string subtitle(bool loading, const std::optional<BirthDateInfo>& info) {
  if (loading) return "Carregando...";
  // Month and year must both be present; 3 and 2010 give "03/2010", while a month alone counts as
  // not informed.
  if (info && info->month && info->year) return fmt::format("{:02d}/{}", *info->month, *info->year);
  return "Não informada";
}

std::string hint(const std::optional<BirthDateInfo>& info) {
  if (!info) return "";
  // The cooldown is tested first, so free changes are mentioned only when no wait is running.
  if (info->cooldownDaysRemaining > 0)
    return "Você poderá alterar de novo em " + std::to_string(info->cooldownDaysRemaining) +
           " dia(s).";
  if (info->freeChangesLeft < 1) return "Alterações passam a ter intervalo de 35 dias.";
  return "Você ainda pode alterar " + std::to_string(info->freeChangesLeft) +
         " vez(es) sem esperar.";
}

bool changeOffered(const std::optional<BirthDateInfo>& info) {
  return (info ? info->cooldownDaysRemaining : 0) < 1;
}

bool changed(const std::optional<BirthDateInfo>& info, std::optional<int> month,
             std::optional<int> year) {
  if (!month || !year) return false;
  if (!info) return true;
  // Stored values are optional, so an absent one differs from any pick. With 3 and 2010 stored,
  // picking 3 and 2011 is a change.
  return info->month != std::optional<int64_t>(*month) ||
         info->year != std::optional<int64_t>(*year);
}

std::vector<int> years(int currentYear) {
  std::vector<int> out;
  // The lower bound is excluded: 2025 gives 80 entries, from 2025 to 1946.
  for (int y = currentYear; y > currentYear - 80; --y) out.push_back(y);
  return out;
}

// Indexed from zero, so month number 3 is at position 2.
const std::vector<std::string>& monthNames() {
  static const std::vector<std::string> kNames = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                                  "Maio",     "Junho",     "Julho",    "Agosto",
                                                  "Setembro", "Outubro",   "Novembro", "Dezembro"};
  return kNames;
}

}  // namespace pexaro::birth_date
