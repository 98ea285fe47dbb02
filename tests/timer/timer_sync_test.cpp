// Saving sessions offline-first: rejection sentences and the pending list (signed out, so every
// upload fails in transit).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/db/hive_db.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "support/main_loop.h"
#include "timer_test_support.h"

namespace pexaro {
namespace {

using timer_test::TimerTest;

TEST(TimerRejection, FirstFragmentDecidesIgnoringCase) {
  const std::string overlap =
      "Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro aparelho.";
  struct Case {
    std::optional<std::string> message;
    std::string sentence;
  };
  const Case cases[] = {
      {"Conflito com outra sessão", overlap},
      {"Já existe sessão NESTE HORÁRIO", overlap},
      {"Sessão com mais de 30 dias", "Sessão de mais de 30 dias atrás não pode ser registrada."},
      {"A sessão ainda não terminou",
       "O horário dessa sessão ainda não passou. Confira a hora do aparelho."},
      {"Limite de 16 horas por dia", "Você já registrou 16 horas hoje, que é o limite por dia."},
      {"Pausas não podem passar de 30 minutos",
       "Pausa acima de 30 minutos não entra no histórico."},
      {"Sessões de foco vão até 2 horas", "Sessão acima de 2 horas não entra no histórico."},
      {"Mínimo de 5 minutos", "Menos de 5 minutos não entra no histórico."},
      {"Mínimo de 1 minuto", "Menos de 1 minuto não entra no histórico."},
      {"Atividade desconhecida e tag inválida", "Essa atividade não existe mais. Escolha outra."},
      {"TAG longa demais", "As tags precisam ter de 1 a 30 caracteres, no máximo 5."},
      {"notas acima de 500", "A anotação passou de 500 caracteres."},
      {std::nullopt, "O servidor recusou essa sessão. Tente de novo."},
      {"erro qualquer", "O servidor recusou essa sessão. Tente de novo."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimerSyncService::describeRejection(c.message), c.sentence)
        << c.message.value_or("-");
}

class TimerSyncOffline : public TimerTest {};

TEST_F(TimerSyncOffline, SignedOutSaveWaitsOnThePendingListOnce) {
  TimerSyncService sync;
  auto s = session("s1", now().addUs(-3600'000'000LL), 1500);
  s.tags = {"enem", "funções"};
  auto first = test::runTask(sync.saveSession(s));
  EXPECT_EQ(first.status, SessionSaveStatus::pendingOffline);
  EXPECT_FALSE(first.message);
  test::runTask(sync.saveSession(s));
  EXPECT_EQ(sync.pendingIds(), std::vector<std::string>{"s1"});
  EXPECT_EQ(TimerCacheService().loadRecentTags(), (std::vector<std::string>{"enem", "funções"}));
  // Still signed out: the retry keeps it.
  test::runTask(sync.retryPendingUploads());
  EXPECT_EQ(sync.pendingIds(), std::vector<std::string>{"s1"});
  EXPECT_TRUE(TimerCacheService().containsSession("s1"));
}

TEST_F(TimerSyncOffline, InvalidForTheCacheStillWaitsForItsRetry) {
  TimerSyncService sync;
  auto s = session("ahead", now().addUs(-60'000'000), 600);
  s.savedAt = now().addUs(5 * 60'000'000LL);  // the device clock was behind
  EXPECT_FALSE(TimerCacheService::isStorable(s));
  EXPECT_EQ(test::runTask(sync.saveSession(s)).status, SessionSaveStatus::pendingOffline);
  test::runTask(sync.retryPendingUploads());
  EXPECT_EQ(sync.pendingIds(), std::vector<std::string>{"ahead"});
  EXPECT_TRUE(TimerCacheService().containsSession("ahead"));
}

TEST_F(TimerSyncOffline, RetryWithNothingCachedDropsTheList) {
  TimerSyncService sync;
  HiveDB::instance().sync().put("pending", BoxValue(BoxValue::List{BoxValue("gone")}));
  test::runTask(sync.retryPendingUploads());
  EXPECT_FALSE(HiveDB::instance().sync().containsKey("pending"));
  HiveDB::instance().sync().put("pending", BoxValue(3));
  EXPECT_TRUE(sync.pendingIds().empty());
}

TEST_F(TimerSyncOffline, DeleteRemovesLocallyAndReportsTheFailedBackendDelete) {
  TimerSyncService sync;
  test::runTask(sync.saveSession(session("s1", now().addUs(-3600'000'000LL), 1500)));
  ASSERT_EQ(sync.pendingIds().size(), 1u);
  EXPECT_FALSE(test::runTask(sync.deleteSession("s1")));
  EXPECT_FALSE(TimerCacheService().containsSession("s1"));
  EXPECT_TRUE(sync.pendingIds().empty());
}

}  // namespace
}  // namespace pexaro
