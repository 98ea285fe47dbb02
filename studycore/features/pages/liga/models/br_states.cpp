/*
 * Holds the table of state codes and names, and finds a name by scanning it from the top. Rows run
 * alphabetically by name rather than by code, so AP (Amapá) stands before AM (Amazonas).
 */
#include "features/pages/liga/models/br_states.h"

namespace pexaro {

const std::array<BrState, 27> brStates{{
    {"AC", "Acre"},
    {"AL", "Alagoas"},
    {"AP", "Amapá"},
    {"AM", "Amazonas"},
    {"BA", "Bahia"},
    {"CE", "Ceará"},
    {"DF", "Distrito Federal"},
    {"ES", "Espírito Santo"},
    {"GO", "Goiás"},
    {"MA", "Maranhão"},
    {"MT", "Mato Grosso"},
    {"MS", "Mato Grosso do Sul"},
    {"MG", "Minas Gerais"},
    {"PA", "Pará"},
    {"PB", "Paraíba"},
    {"PR", "Paraná"},
    {"PE", "Pernambuco"},
    {"PI", "Piauí"},
    {"RJ", "Rio de Janeiro"},
    {"RN", "Rio Grande do Norte"},
    {"RS", "Rio Grande do Sul"},
    {"RO", "Rondônia"},
    {"RR", "Roraima"},
    {"SC", "Santa Catarina"},
    {"SP", "São Paulo"},
    {"SE", "Sergipe"},
    {"TO", "Tocantins"},
}};

std::string brStateName(std::string_view code) {
  for (const auto& state : brStates)
    if (state.code == code) return std::string(state.name);
  // Echoing the code still gives the caller something to show: "sp" stays "sp" because the
  // comparison is case-sensitive.
  return std::string(code);
}

}  // namespace pexaro
