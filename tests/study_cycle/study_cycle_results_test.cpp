// Refusal messages and credit/check-in results of the study cycle.

#include <gtest/gtest.h>

#include "features/screens/study_cycle/models/study_credit_result.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"

namespace pexaro {
namespace {

// Turns server replies of the study cycle into values and checks the outcome. Refusal codes become
// Portuguese messages through StudyCycleException, and the JSON of credits and check-ins becomes
// result structs through fromJson. The tests share no state and need no backend, so their order is
// free. Together they fix how tolerant the parsing is: numbers may arrive as text, flags must be
// real booleans, and a credit reply of the wrong shape gives defaults.
TEST(CycleMessages, EveryCodeHasItsMessageAndOthersTheFallback) {
  // Codes without a message of their own get this text. The last three rows expect it for an
  // upper-case spelling, an unmapped code and an empty one, so the lookup is case-sensitive.
  const char* fallback = "Não foi possível concluir a ação. Tente novamente.";
  // Messages are compared word for word, so a changed text or quoted limit needs its row changed
  // too. Two codes may share one text, as invalid_label and invalid_name do.
  struct Case {
    const char* code;
    const char* message;
  } cases[] = {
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
      {"BLOCK_NOT_FOUND", fallback},
      {"not_authenticated", fallback},
      {"", fallback},
  };
  // Streaming the code tells which row failed, since the source line is the same for the whole
  // table.
  for (const auto& c : cases) EXPECT_EQ(StudyCycleException(c.code).message(), c.message) << c.code;
  // fromRefusal strips the spaces and the newline before the lookup; with them left in, the code
  // would not match block_not_found.
  auto trimmed = StudyCycleException::fromRefusal(" block_not_found \n");
  EXPECT_EQ(trimmed.code(), "block_not_found");
  EXPECT_EQ(trimmed.message(), "Esse bloco não está mais disponível.");
  EXPECT_EQ(StudyCycleException("too_old").toString(), "StudyCycleException(too_old)");
}

TEST(CycleCredit, ReadsTheReplyTolerantly) {
  auto r = StudyCreditResult::fromJson(
      Json::parse(R"({"minutes":25,"xp":30,"streak":{"status":"updated","new_streak":4}})"));
  EXPECT_EQ(r.minutes, 25);
  EXPECT_EQ(r.xp, 30);
  EXPECT_TRUE(r.streakUpdated);
  EXPECT_EQ(r.newStreak, 4);
  EXPECT_FALSE(r.isManual || r.passCompleted || r.mastered || r.roundClosed);

  // Fields a row's JSON leaves out must read as 0 or false. The text "30" gives 30 and the number
  // 30.9 is cut to 30, but the text "30.9" gives 0. A mastered_xp of 15 sets mastered without
  // adding to xp, while 0 leaves it unset. The text "true" is no flag, and a streak counts only as
  // an object whose status is "updated".
  struct Case {
    const char* json;
    int64_t xp;
    bool mastered, manual, streak;
  } cases[] = {
      {R"({"xp":"30"})", 30, false, false, false},
      {R"({"xp":30.9})", 30, false, false, false},
      {R"({"xp":"30.9"})", 0, false, false, false},
      {R"({"mastered_xp":0})", 0, false, false, false},
      {R"({"mastered_xp":15})", 0, true, false, false},
      {R"({"is_manual":"true","streak":"updated"})", 0, false, false, false},
      {R"({"is_manual":true,"streak":{"status":"reset"}})", 0, false, true, false},
  };
  for (const auto& c : cases) {
    auto x = StudyCreditResult::fromJson(Json::parse(c.json));
    EXPECT_EQ(x.xp, c.xp) << c.json;
    EXPECT_EQ(x.mastered, c.mastered) << c.json;
    EXPECT_EQ(x.isManual, c.manual) << c.json;
    EXPECT_EQ(x.streakUpdated, c.streak) << c.json;
  }
  // Valid JSON that is an array instead of an object gives a default result and does not throw.
  EXPECT_EQ(StudyCreditResult::fromJson(Json::parse("[1]")), StudyCreditResult{});
}

TEST(CycleCheckin, FlagsOnlyForTrue) {
  auto a = StudyCheckinResult::fromJson(Json::parse(R"({"already_answered":true})"));
  EXPECT_TRUE(a.alreadyAnswered);
  EXPECT_EQ(a.extraBlocksAdded, 0);
  EXPECT_FALSE(a.reviewAdded || a.masteryDeferred || a.reviewDemoted);
  // Counts and flags differ in tolerance: the text "2" is read as 2, but the number 1 does not
  // count as true.
  auto b = StudyCheckinResult::fromJson(
      Json::parse(R"({"extra_blocks_added":"2","review_added":1,"review_demoted":true})"));
  EXPECT_EQ(b.extraBlocksAdded, 2);
  EXPECT_FALSE(b.reviewAdded);
  EXPECT_TRUE(b.reviewDemoted);
}

}  // namespace
}  // namespace pexaro
