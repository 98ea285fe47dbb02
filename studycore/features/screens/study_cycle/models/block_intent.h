#pragma once
// What a study block is for; shared by the cycle's records, its dashboard and the Today plan.

#include <string_view>

namespace pexaro {

enum class BlockIntent { teoria, questoes, revisao, correcao, resumo, simulado };

// The wire text is the value's name.
constexpr std::string_view blockIntentWire(BlockIntent i) {
  switch (i) {
    case BlockIntent::teoria:
      return "teoria";
    case BlockIntent::questoes:
      return "questoes";
    case BlockIntent::revisao:
      return "revisao";
    case BlockIntent::correcao:
      return "correcao";
    case BlockIntent::resumo:
      return "resumo";
    case BlockIntent::simulado:
      return "simulado";
  }
  return "teoria";
}

constexpr std::string_view blockIntentLabel(BlockIntent i) {
  switch (i) {
    case BlockIntent::teoria:
      return "Estudar teoria";
    case BlockIntent::questoes:
      return "Resolver questões";
    case BlockIntent::revisao:
      return "Revisar";
    case BlockIntent::correcao:
      return "Corrigir erros";
    case BlockIntent::resumo:
      return "Fazer resumo";
    case BlockIntent::simulado:
      return "Simulado";
  }
  return "Estudar teoria";
}

// The one-word name of an intent ("Teoria", "Questões"), as pills and commitments show it.
constexpr std::string_view blockIntentShortLabel(BlockIntent i) {
  switch (i) {
    case BlockIntent::teoria:
      return "Teoria";
    case BlockIntent::questoes:
      return "Questões";
    case BlockIntent::revisao:
      return "Revisão";
    case BlockIntent::correcao:
      return "Correção";
    case BlockIntent::resumo:
      return "Resumo";
    case BlockIntent::simulado:
      return "Simulado";
  }
  return "Teoria";
}

// Exact match of a wire text; anything else is teoria.
constexpr BlockIntent parseBlockIntent(std::string_view wire) {
  for (BlockIntent i : {BlockIntent::teoria, BlockIntent::questoes, BlockIntent::revisao,
                        BlockIntent::correcao, BlockIntent::resumo, BlockIntent::simulado})
    if (blockIntentWire(i) == wire) return i;
  return BlockIntent::teoria;
}

}  // namespace pexaro
