/*
 * Builds the Portuguese sentences of the suspension flow from instants, durations and parsed
 * account records. Dates and times go through the maintenance text helpers, so both flows share
 * one Brasília conversion, and the longer sentences are assembled from date and dateTime. Wording
 * depends on two facts: whether the case has an end, and whether the suspension was lifted as a
 * mistake.
 */
#include "core/account/account_suspended_text.h"

#include <fmt/format.h>

#include "core/maintenance/maintenance_text.h"

namespace pexaro::account_suspended_text {

namespace {
constexpr const char* kMonths[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                     "jul", "ago", "set", "out", "nov", "dez"};
}

std::string date(int64_t instantUs) {
  // The month is converted together with the day, so an instant near midnight UTC can fall on the
  // previous date here. Months count from 1, hence the shift into the table.
  auto f = maintenance_text::toBrasilia(instantUs);
  return fmt::format("{} {}", f.day, kMonths[f.month - 1]);
}

std::string dateTime(int64_t instantUs) {
  return date(instantUs) + ", " + maintenance_text::clock(instantUs);
}

std::string countdown(int64_t remainingUs) {
  if (remainingUs < 0) return "00:00";
  // Whole days are split off and the rest goes to the maintenance countdown. For 184,509 s that is
  // 2 days and 11,709 s, giving "2d 03:15:09"; under one day the prefix is left out.
  int64_t days = remainingUs / maintenance_text::kDayUs;
  std::string clock = maintenance_text::countdown(remainingUs % maintenance_text::kDayUs);
  if (days == 0) return clock;
  return fmt::format("{}d {}", days, clock);
}

std::string title(const AccountSuspension& s) {
  // Only the presence of an end decides, not whether it has passed.
  return s.endsAtUs ? "Sua conta está suspensa" : "Sua conta foi suspensa de vez";
}

std::string subtitle(const AccountSuspension& s) {
  if (s.endsAtUs)
    return "Ela acaba sozinha na data abaixo e o app volta ao normal. Você não precisa fazer nada.";
  return "Essa suspensão não tem data para acabar. Se você acha que foi um engano, faça uma "
         "apelação: uma pessoa da equipe lê cada uma.";
}

std::string caseLine(const AccountSuspension& s) {
  return "Código " + s.code + " · desde " + dateTime(s.startsAtUs);
}

std::string endsLine(const AccountSuspension& s) {
  // The fallback of 0 would print the epoch's date, so the caller must check for an end first.
  return "Volta em " + dateTime(s.endsAtUs.value_or(0)) + ", horário de Brasília";
}

std::string appealOpen(std::optional<int64_t> sentAtUs) {
  std::string out = "Recebemos sua apelação";
  if (sentAtUs) out += " em " + dateTime(*sentAtUs);
  return out + ". A resposta aparece aqui em até 3 dias úteis.";
}

std::string appealDeadline(int64_t deadlineUs) {
  return "Dá para apelar até " + date(deadlineUs) + ".";
}

std::string appealNextReview(int64_t nextReviewUs) {
  return "Você pode pedir uma nova revisão a partir de " + date(nextReviewUs) + ".";
}

std::string appealSubject(const std::string& code) {
  return "Apelação de suspensão (" + code + ")";
}

std::string deleteSubject(const std::string& code) {
  return "Exclusão de conta (" + code + ")";
}

std::string returnTitle(const AccountReturnNotice& n) {
  // Title and body test the same condition and so agree. A missing lift kind gets the neutral
  // wording.
  return n.wasMistake() ? "Sua suspensão foi revogada" : "Sua conta voltou";
}

std::string returnBody(const AccountReturnNotice& n) {
  return n.wasMistake()
             ? "Revisamos o seu caso e a suspensão não devia ter acontecido. Desculpa pelo "
               "transtorno."
             : "Tudo liberado de novo. Bons estudos, e lembre que as regras valem para todo mundo.";
}

std::string deleteLink(const std::string& supportAddress) {
  return "Pedir exclusão por e-mail (" + supportAddress + ")";
}

}  // namespace pexaro::account_suspended_text
