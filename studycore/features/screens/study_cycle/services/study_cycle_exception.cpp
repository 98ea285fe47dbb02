/*
 * Carries a backend refusal code as an exception and turns it into the Portuguese text shown to
 * the student. fromRefusal trims the raw message and passes it to the constructor, which stores it
 * as the code. The text is looked up only when message() is called, so callers can still compare
 * the plain code.
 */
#include "features/screens/study_cycle/services/study_cycle_exception.h"

#include <string_view>
#include <utility>

#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

// message() scans this table from the top and the first match wins, so a code should appear once.
// The limits in the texts (20 cycles, 240 minutes, 120 blocks) are plain words, not read from
// constants, so a changed limit has to be changed here too.
constexpr std::pair<std::string_view, std::string_view> kCycleMessages[] = {
    {"archive_limit_reached",
     "Você já tem 20 ciclos arquivados. Exclua algum para arquivar outro."},
    {"subject_limit_reached", "Limite de 30 matérias por grupo atingido."},
    {"topic_limit_reached", "Limite de conteúdos desta matéria atingido."},
    {"manual_weekly_limit", "Limite semanal de registro manual atingido (25h)."},
    {"invalid_minutes", "Informe entre 1 e 240 minutos."},
    {"future_session", "Não dá para registrar uma sessão no futuro."},
    {"too_old", "Só é possível registrar os últimos 7 dias."},
    {"invalid_label", "Escolha um nome válido."},
    {"invalid_name", "Escolha um nome válido."},
    {"group_not_found", "Grupo não encontrado."},
    {"subject_not_found", "Matéria não encontrada."},
    {"topic_not_found", "Conteúdo não encontrado."},
    {"block_not_found", "Esse bloco não está mais disponível."},
    {"block_limit_reached", "Sua rodada já está com o máximo de 120 blocos."},
    {"block_too_short", "Esse bloco já é curto demais para dividir."},
    {"invalid_link", "O link precisa começar com https://."},
    {"commitment_limit_reached", "Dá para ter no máximo 14 compromissos fixos."},
    {"invalid_commitment", "Escolha um dia e entre 15 e 240 minutos."},
    {"invalid_intent", "Escolha uma intenção válida para o bloco."},
    {"invalid_status", "Estado de bloco inválido."},
    {"invalid_block_minutes", "A duração do bloco precisa ser 25, 30, 45, 50, 60 ou 90 minutos."},
    {"invalid_review_minutes", "A duração da revisão precisa ser 10, 15, 20 ou 30 minutos."},
    {"invalid_lock_minutes", "A trava de horas precisa ficar entre 15 min e 50h por semana."},
    {"too_many_windows", "No máximo 3 janelas de horário por dia."},
    {"overlapping_windows", "Duas janelas do mesmo dia estão se sobrepondo."},
    {"too_many_ids", "Ordem grande demais para salvar de uma vez."},
    {"library_item_not_found", "Esse ciclo não está mais disponível na biblioteca."},
    {"library_uploads_disabled", "O envio de ciclos para a biblioteca ainda não está aberto."},
    {"library_pending_limit", "Você já tem 3 ciclos esperando revisão. Espere um deles sair."},
    {"library_invalid_title", "Dê um título de pelo menos 3 letras."},
    {"library_invalid_category", "Escolha uma categoria."},
    {"library_empty_cycle", "Esse ciclo não tem nenhuma matéria ainda."},
    {"invalid_file", "Não deu para ler esse ciclo."},
    {"file_too_large", "Esse ciclo é grande demais para a biblioteca."},
    {"forbidden", "Você não tem permissão para isso."},
    {"undo_expired", "Deu tempo demais, não dá mais para desfazer."},
    {"invalid_mastery", "Resposta de check-in inválida."},
    {"nothing_to_undo", "Esse bloco não veio de um \"Já fiz\" para desfazer."},
};

}  // namespace

// The base class is initialised before code_, so the what() text is built while code still holds
// its value, and only then is it moved. For "block_not_found", what() reads
// "StudyCycleException(block_not_found)".
StudyCycleException::StudyCycleException(std::string code)
    : std::runtime_error("StudyCycleException(" + code + ")"), code_(std::move(code)) {}

StudyCycleException StudyCycleException::fromRefusal(std::string_view message) {
  // Only the ends are trimmed. A message with further words around the code is kept whole as the
  // code, and then gets the generic text.
  return StudyCycleException(trimUnicode(message));
}

std::string StudyCycleException::message() const {
  // The comparison is exact and case-sensitive: "Block_not_found" falls through to the generic
  // sentence. The caller gets its own copy of the text, separate from what(), which holds the
  // code.
  for (const auto& [code, text] : kCycleMessages)
    if (code == code_) return std::string(text);
  return "Não foi possível concluir a ação. Tente novamente.";
}

}  // namespace pexaro
