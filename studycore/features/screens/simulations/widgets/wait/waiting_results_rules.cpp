/*
 * Picks fixed Portuguese texts from the flags passed in; only the pending header is built at run
 * time, from its count.
 */
#include "features/screens/simulations/widgets/wait/waiting_results_rules.h"

namespace pexaro::waitresults {

std::string title(bool alone) {
  return alone ? "Preparando seus resultados..." : "Aguardando os outros jogadores";
}

std::string subtitle(bool alone, bool wide) {
  // Being alone wins over the layout, so `wide` matters only while others are still playing.
  if (alone) return "Seus resultados serão exibidos em instantes.";
  if (wide) return "O gabarito será liberado quando todos terminarem ou o tempo acabar.";
  return "O gabarito e os resultados serão liberados\nassim que todos terminarem ou o tempo "
         "acabar.";
}

std::string pendingHeader(std::size_t count) {
  // One pending student gets no number; 3 gives "(3)" and 0 would give "(0)".
  if (count == 1) return "Ainda fazendo a prova";
  return "Ainda fazendo a prova (" + std::to_string(count) + ")";
}

std::string bannerBody(bool wide) {
  if (wide)
    return "Os resultados ainda não foram liberados. Você pode verificar novamente agora ou "
           "voltar aos seus simulados sem ficar preso nesta tela.";
  return "Os resultados ainda não foram liberados. Você pode verificar novamente agora ou sair "
         "desta tela sem perder o histórico.";
}

}  // namespace pexaro::waitresults
