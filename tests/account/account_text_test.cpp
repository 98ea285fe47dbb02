/*
 * Pins the Portuguese texts shown for suspensions, appeals and returns to exact wording or to a
 * telling phrase. Inputs are UTC instants, several chosen so that the day changes when they are
 * moved to Brasília time.
 */
#include <gtest/gtest.h>

#include "core/account/account_suspended_text.h"
#include "core/utils/date_time.h"

namespace pexaro {
namespace {

namespace st = account_suspended_text;
// One second in microseconds, the unit that countdown() takes.
constexpr int64_t kS = 1'000'000;

// The parse result is dereferenced unchecked, so pass only valid ISO text.
int64_t at(const char* iso) {
  return DateTime::parseIso(iso)->epochUs();
}

// Brasília is three hours behind UTC, so 02:30 on 8 March becomes 23:30 on 7 March.
TEST(SuspensionText, DatesOnBrasiliaTime) {
  EXPECT_EQ(st::date(at("2025-03-08T02:30:00Z")), "7 mar");
  EXPECT_EQ(st::dateTime(at("2025-03-08T02:30:00Z")), "7 mar, 23:30");
  EXPECT_EQ(st::date(at("2025-01-01T12:00:00Z")), "1 jan");
  EXPECT_EQ(st::dateTime(at("2025-12-31T12:05:00Z")), "31 dez, 09:05");
}

// Negative time is clamped to zero. Hours appear only when they are not zero, even after a day
// count: 12 days and 1 s give "12d 00:01", which is minutes and seconds.
TEST(SuspensionText, Countdowns) {
  struct Row {
    int64_t us;
    const char* text;
  } rows[] = {{-kS, "00:00"},
              {3599 * kS, "59:59"},
              {3600 * kS, "01:00:00"},
              {5 * 3600 * kS, "05:00:00"},
              {86'400 * kS, "1d 00:00"},
              {(2 * 86'400 + 3 * 3600 + 15 * 60 + 9) * kS, "2d 03:15:09"},
              {(12 * 86'400 + 1) * kS, "12d 00:01"}};
  for (const auto& r : rows) EXPECT_EQ(st::countdown(r.us), r.text) << r.us;
}

// A case without an end is permanent. An empty code is not replaced by anything, which leaves two
// spaces in the case line.
TEST(SuspensionText, CaseSentences) {
  AccountSuspension forever;
  forever.startsAtUs = at("2025-03-08T02:30:00Z");
  AccountSuspension timed = forever;
  timed.code = "X9";
  timed.endsAtUs = at("2025-03-10T15:00:00Z");
  EXPECT_EQ(st::title(forever), "Sua conta foi suspensa de vez");
  EXPECT_EQ(st::title(timed), "Sua conta está suspensa");
  EXPECT_NE(st::subtitle(forever).find("faça uma apelação"), std::string::npos);
  EXPECT_NE(st::subtitle(timed).find("acaba sozinha"), std::string::npos);
  EXPECT_EQ(st::caseLine(forever), "Código  · desde 7 mar, 23:30");
  EXPECT_EQ(st::caseLine(timed), "Código X9 · desde 7 mar, 23:30");
  EXPECT_EQ(st::endsLine(timed), "Volta em 10 mar, 12:00, horário de Brasília");
  EXPECT_EQ(st::appealSubject(""), "Apelação de suspensão ()");
  EXPECT_EQ(st::deleteSubject("X9"), "Exclusão de conta (X9)");
}

TEST(SuspensionText, AppealAndReturnLines) {
  EXPECT_EQ(st::appealOpen(std::nullopt),
            "Recebemos sua apelação. A resposta aparece aqui em até 3 dias úteis.");
  EXPECT_EQ(st::appealOpen(at("2025-03-08T12:00:00Z")),
            "Recebemos sua apelação em 8 mar, 09:00. A resposta aparece aqui em até 3 dias úteis.");
  // 02:00 UTC on the 22nd is 23:00 on the 21st in Brasília, so the earlier day is shown.
  EXPECT_EQ(st::appealDeadline(at("2025-03-22T02:00:00Z")), "Dá para apelar até 21 mar.");
  EXPECT_EQ(st::appealNextReview(at("2025-04-01T12:00:00Z")),
            "Você pode pedir uma nova revisão a partir de 1 abr.");
  AccountReturnNotice accepted{"appeal_accepted", std::nullopt, false};
  AccountReturnNotice expired{"expired", std::nullopt, false};
  EXPECT_EQ(st::returnTitle(accepted), "Sua suspensão foi revogada");
  EXPECT_EQ(st::returnTitle(expired), "Sua conta voltou");
  EXPECT_NE(st::returnBody(accepted).find("Desculpa"), std::string::npos);
  EXPECT_NE(st::returnBody(expired).find("Tudo liberado"), std::string::npos);
}

}  // namespace
}  // namespace pexaro
