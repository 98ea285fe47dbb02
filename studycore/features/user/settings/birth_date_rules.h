#pragma once
// What the "Data de nascimento" section says and allows, from the age service's record.

#include <optional>
#include <string>
#include <vector>

#include "core/user/age_service.h"

namespace pexaro::birth_date {

// "03/2010", "Não informada", or "Carregando..." while the record is read.
std::string subtitle(bool loading, const std::optional<BirthDateInfo>& info);
// The grey line under the row: when the next change may come, or how many are free.
std::string hint(const std::optional<BirthDateInfo>& info);
// "Alterar" is offered (and the picker may open) only without a cooldown.
bool changeOffered(const std::optional<BirthDateInfo>& info);
// Both picks made and one of them differs from what is stored.
bool changed(const std::optional<BirthDateInfo>& info, std::optional<int> month,
             std::optional<int> year);
// The year list: this year down to 79 years before it, newest first.
std::vector<int> years(int currentYear);
const std::vector<std::string>& monthNames();

}  // namespace pexaro::birth_date
