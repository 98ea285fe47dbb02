/*
 * Declares the suspension flow's wording in two forms: functions for sentences that depend on a
 * case, an instant or an address, and constants for fixed text. The functions take microsecond
 * instants or already parsed records and read no clock, so the caller supplies the current time
 * where it matters, as with the remaining time of a countdown.
 */
#pragma once
// Every sentence of the suspension flow, on the Brasília wall clock. Pure functions.

#include <cstdint>
#include <optional>
#include <string>

#include "core/account/account_status.h"

namespace pexaro::account_suspended_text {

// No year is shown, so instants a year apart can read the same.
std::string date(int64_t instantUs);         // "7 mar"
std::string dateTime(int64_t instantUs);     // "7 mar, 09:05"
// Takes a duration, unlike the two above; a negative one gives "00:00".
std::string countdown(int64_t remainingUs);  // "2d 03:15:09", "14:59"

std::string title(const AccountSuspension& s);
std::string subtitle(const AccountSuspension& s);
std::string caseLine(const AccountSuspension& s);
std::string endsLine(const AccountSuspension& s);  // only for a case with an end

// Without an instant the " em ..." part is left out and the sentence still reads whole.
std::string appealOpen(std::optional<int64_t> sentAtUs);
std::string appealDeadline(int64_t deadlineUs);
std::string appealNextReview(int64_t nextReviewUs);

std::string appealSubject(const std::string& code);
std::string deleteSubject(const std::string& code);

std::string returnTitle(const AccountReturnNotice& n);
std::string returnBody(const AccountReturnNotice& n);

// Fixed wording of the suspension screen's cards.
inline constexpr const char* kCountdownCaption = "volta em";
inline constexpr const char* kReasonTitle = "Por quê";
inline constexpr const char* kAppealTitle = "Achou injusto?";
inline constexpr const char* kAppealRejected =
    "Sua apelação foi analisada e a suspensão foi mantida.";
inline constexpr const char* kAppealPartial =
    "Sua apelação foi aceita em parte: a suspensão ficou mais curta.";
// The promise of 3 business days also stands in appealOpen, so the two must change together.
inline constexpr const char* kAppealInvite =
    "Conta pra gente o que aconteceu. Uma pessoa da equipe lê e responde aqui mesmo em até 3 dias "
    "úteis.";
// Its last words point to an e-mail address below, so one has to be shown under it.
inline constexpr const char* kAppealClosed =
    "O prazo para apelar pelo app terminou. Se precisar, escreva para o e-mail abaixo.";
inline constexpr const char* kAppealButton = "Fazer apelação";
// Ends in a space so that the address can follow directly.
inline constexpr const char* kAppealMailPrefix = "Prefere por e-mail? ";
inline constexpr const char* kScopeTitle = "Enquanto durar";
// The size is written out: a fourth line needs a larger number, and fewer lines would leave a null
// pointer at the end.
inline constexpr const char* kScopeBlocked[3] = {
    "Banco de questões, simulados, Modo Foco e Ciclo de Estudos ficam travados.",
    "Seu perfil e seu nome somem do ranking e de quem te segue.", "A Pexaro AI fica indisponível."};
inline constexpr const char* kScopeKeptHeading = "O que continua seu";
inline constexpr const char* kScopeKept[2] = {
    "Seu progresso, XP, conquistas e histórico ficam guardados.",
    "Seu username continua reservado para você."};
// True only of a case with usernameReset set.
inline constexpr const char* kScopeUsernameNote =
    "O seu username antigo foi trocado por um provisório. Quando a conta voltar, você escolhe um "
    "novo.";
inline constexpr const char* kDeleteTitle = "Quer excluir sua conta?";
inline constexpr const char* kDeleteBody =
    "Durante a suspensão, a exclusão é feita pela equipe. Mande um e-mail para o suporte a partir "
    "do e-mail desta conta pedindo a exclusão.";
std::string deleteLink(const std::string& supportAddress);
inline constexpr const char* kSignOut = "Sair da conta";
inline constexpr const char* kFooterSeparator = "·";
inline constexpr const char* kTerms = "Termos de Uso";

}  // namespace pexaro::account_suspended_text
