/*
 * Turns a guardian status into what the student reads: which cards appear and in what order, their
 * sentences, and the row in the settings. The functions are pure and build no widgets; the screen
 * calls statusCards() and actionCards() first and then asks for the texts of the cards they named.
 * Some texts build on others here, as the usage line does on minutesText().
 */
#include "features/user/settings/teen_guardian_rules.h"

#include <cstdio>

namespace pexaro::teen_guardian {

namespace {
constexpr char32_t kTrophy = 0xE373;
constexpr char32_t kProfile = 0xE19F;
constexpr char32_t kSparkles = 0xE412;
constexpr char32_t kBell = 0xE059;
constexpr char32_t kClock = 0xE087;
}  // namespace

// No value means no limit, while 0 is a real limit and reads "0 min por dia". 90 splits into 1 and
// 30.
std::string minutesText(std::optional<int> limit) {
  if (!limit) return "sem limite";
  const int h = *limit / 60, m = *limit % 60;
  if (h == 0) return std::to_string(m) + " min por dia";
  if (m == 0) return std::to_string(h) + " h por dia";
  return std::to_string(h) + " h " + std::to_string(m) + " min por dia";
}

// An absent reason and an unknown code both end at the general sentence, so a new code still gives
// readable text.
std::string endedReasonText(const std::optional<std::string>& reason) {
  const std::string r = reason.value_or("");
  if (r == "aged_out")
    return "A supervisão terminou quando você fez 16 anos. O que estava ligado continua igual, e "
           "agora quem decide é você.";
  if (r == "birth_date")
    return "Seu responsável corrigiu a data de nascimento e a supervisão terminou.";
  if (r == "admin") return "A equipe do Pexaro encerrou o vínculo com o seu responsável.";
  if (r == "guardian") return "Seu responsável encerrou a supervisão.";
  return "A supervisão terminou.";
}

std::vector<ControlRow> controlRows(const MinorControls& c, bool under14) {
  std::vector<ControlRow> rows;
  rows.push_back({kTrophy, "Rankings", c.rankings ? "você escolhe se aparece" : "você não aparece",
                  c.rankings});
  rows.push_back({kProfile, "Estado e mapa no perfil",
                  c.profileDetails ? "você escolhe se mostra" : "ficam escondidos",
                  c.profileDetails});
  if (!under14) rows.push_back({kSparkles, "Pexaro AI", c.ai ? "liberada" : "desligada", c.ai});
  rows.push_back(
      {kBell, "Lembretes para estudar", c.reminders ? "liberados" : "desligados", c.reminders});
  // `on` has another sense in this row: it is true when there is no daily limit, so a limit of 60
  // minutes shows the lock. An account that is not supervised reads "não é contado" whatever the
  // limit.
  rows.push_back({kClock, "Tempo de uso",
                  c.supervised ? minutesText(c.dailyLimitMinutes) : "não é contado",
                  !c.dailyLimitMinutes.has_value()});
  return rows;
}

std::string shortDay(const DateTime& at) {
  const auto f = at.toLocal().fields();
  char buf[16];
  // The usual ten characters and the terminator fit in 16, and snprintf would cut a longer year
  // short instead of overrunning.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", f.day, f.month, f.year);
  return buf;
}

std::string linkedLine(const GuardianLinkInfo& link) {
  std::string s = link.guardianName;
  if (link.guardianEmailMasked) s += " (" + *link.guardianEmailMasked + ")";
  return s + " é o seu responsável no Pexaro desde " + shortDay(link.since) + ".";
}

std::string linkedMutedLine() {
  return "Ele vê o seu tempo de uso, com quais adultos a conta interage. Não vê o que você "
         "estuda, suas respostas nem as conversas com a Pexaro AI.";
}

std::optional<std::string> linkedUsageLine(const TeenGuardianStatus& s) {
  if (!s.controls || !s.controls->dailyLimitMinutes) return std::nullopt;
  // Whole minutes, rounded down: 119 seconds count as 1. With 2700 seconds and a limit of 90 it
  // reads "Hoje você usou 45 min de 1 h 30 min por dia."
  return "Hoje você usou " + std::to_string(s.usageTodaySeconds / 60) + " min de " +
         minutesText(s.controls->dailyLimitMinutes) + ".";
}

std::string inviteText(const GuardianInviteInfo& invite, const std::string& expiry) {
  const std::string email = invite.emailMasked.value_or("");
  // A failed delivery wins over the normal sentence, and the expiry is then left out.
  if (invite.emailFailed) return "O e-mail para " + email + " não saiu. Toque em reenviar.";
  return "Mandamos o link para " + email + ". Ele vale até " + expiry +
         ". Peça para o seu responsável abrir e confirmar (olhe o spam também).";
}

std::string whyText() {
  return "A lei brasileira pede que quem tem menos de 16 anos use apps como o Pexaro ligado a um "
         "responsável legal. Enquanto ninguém confirma, sua conta fica com todas as proteções no "
         "máximo. Você continua estudando normalmente: questões, ENEM, simulados, Modo Foco e "
         "Ciclo seguem abertos.";
}

std::string changeText(const std::string& panel, const std::string& support) {
  return "Fale com o seu responsável: ele ajusta no painel, em " + panel +
         ", e a mudança vale na hora. A data de nascimento também é ele quem corrige. Se algo "
         "estiver errado com o vínculo, escreva para " +
         support + ".";
}

// The result is never empty, and the page depends on that when it reads the first card. A current
// link hides an earlier ended one, and the controls come last.
std::vector<StatusCard> statusCards(const TeenGuardianStatus& s) {
  if (!s.required) return {StatusCard::notRequired};
  std::vector<StatusCard> out;
  if (s.link)
    out.push_back(StatusCard::linked);
  else if (s.lastEnded)
    out.push_back(StatusCard::ended);
  out.push_back(StatusCard::controls);
  return out;
}

// An empty list tells the page to leave out its second column. A linked student gets no invitation
// card, only the advice on changes.
std::vector<ActionCard> actionCards(const TeenGuardianStatus& s) {
  if (!s.required) return {};
  if (s.link) return {ActionCard::change};
  return {ActionCard::invite, ActionCard::why};
}

bool desktopLayout(double width) {
  return width >= 980;
}

// The tests run from the strongest state down: link, invitation, requirement. The last line is
// reached only when nothing is required any more but a past supervision exists, since the first
// test has already sent away accounts with neither. An unknown status gives no row.
std::optional<SectionRow> sectionRow(const std::optional<TeenGuardianStatus>& s) {
  if (!s || (!s->required && !s->lastEnded)) return std::nullopt;
  if (s->link)
    return SectionRow{"Conta supervisionada", "Supervisionada por " + s->link->guardianName};
  if (s->invite)
    return SectionRow{"Responsável", "Convite enviado para " + s->invite->emailMasked.value_or("")};
  if (s->required) return SectionRow{"Responsável", "Ligue sua conta a um responsável"};
  return SectionRow{"Responsável", "A supervisão terminou"};
}

}  // namespace pexaro::teen_guardian
