#pragma once
// What a study block is for; shared by the cycle's records, its dashboard and the Today plan.

namespace pexaro {

enum class BlockIntent { teoria, questoes, revisao, correcao, resumo, simulado };

}  // namespace pexaro
