#pragma once
// Texts the mock-exam screens share, without a display: the word of each mode, the short source
// of an exam and the relative date of a completion.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pexaro {

enum class SimulationMode;

// "Clássico", "Relâmpago", "Duelo", "Prova oficial", "Desafio da semana", "Treino".
std::string_view simModeWord(SimulationMode mode);

// "ENEM", "ENEM · Matemática" (unknown slugs shown as they are), else the olympiad's short name
// or "Olimpíada".
std::string simItemSource(std::string_view simulationType,
                          const std::optional<std::string>& discipline,
                          const std::optional<std::string>& olympiadShortName);

// Calendar days in local time: "hoje" (also for a future date), "ontem", "há N dias" up to six,
// then "14 mar", with the year when it is not this year's. Empty without a date.
std::string simRelativeDate(std::optional<int64_t> atMs, int64_t nowMs);

}  // namespace pexaro
