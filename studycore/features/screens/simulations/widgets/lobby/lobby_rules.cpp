#include "features/screens/simulations/widgets/lobby/lobby_rules.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/build_config.h"
#include "features/screens/simulations/models/simulation_room.h"

namespace pexaro {

std::vector<std::string> lobbyRules(const SimulationRoom& room) {
  std::vector<std::string> out;
  if (room.mode() == SimulationMode::official)
    out.emplace_back(room.officialTime() ? "Tempo oficial" : "Tempo sugerido");
  const std::string order = room.order();
  if (order == "progressive") out.emplace_back("Da mais fácil para a mais difícil");
  if (order == "official") out.emplace_back("Ordem da prova");
  if (room.maxMembers != 1) {
    if (room.shuffleAlternatives()) out.emplace_back("Alternativas embaralhadas");
    out.emplace_back(room.showProgress() ? "Progresso à vista" : "Progresso escondido");
  }
  return out;
}

std::string lobbyStatusLine(bool isSolo, bool isHost) {
  if (isSolo) return "Pronto para iniciar quando quiser";
  if (isHost) return "Aguarde todos entrarem ou inicie agora";
  return "Aguardando o host iniciar a prova...";
}

LobbyFreeSeats lobbyFreeSeats(int64_t maxMembers, int64_t memberCount) {
  LobbyFreeSeats s;
  const int64_t open = std::max<int64_t>(0, maxMembers - memberCount);
  s.tiles = static_cast<int>(std::min<int64_t>(open, 5));
  if (open > 5) s.moreLine = "+" + std::to_string(open - 5) + " vagas disponíveis";
  return s;
}

std::string lobbyStartLabel(bool isSolo, bool startBusy) {
  if (startBusy) return "Iniciando...";
  return isSolo ? "Iniciar Simulado" : "Iniciar para Todos";
}

std::string lobbyEmptySeatsText(int64_t openSeats) {
  const std::string tail = " Quem não entrou até agora fica de fora desta prova.";
  if (openSeats == 1) return "Ainda tem 1 vaga aberta." + tail;
  return "Ainda tem " + std::to_string(openSeats) + " vagas abertas." + tail;
}

std::string lobbyExpiryHint(const std::optional<std::string>& hhmm) {
  if (!hhmm) return "Mais 30 minutos, até 2 horas de espera.";
  return "Hoje ela fecha às " + *hhmm + " se ninguém começar. Até 2 horas de espera.";
}

std::string lobbyLocalTime(int64_t epochMs) {
  const std::time_t t = static_cast<std::time_t>(epochMs / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return buf;
}

std::string roomJoinUrl(const std::string& code) {
  std::string origin = build::kWebOrigin;
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  return origin + "/simulations/join/" + code;
}

std::string roomInviteText(const std::string& code, const std::string& durationLabel,
                           int64_t questionCount, const std::string& title) {
  return "Bora fazer um simulado comigo no Pexaro? " + title + ", " +
         std::to_string(questionCount) + (questionCount == 1 ? " questão" : " questões") + " em " +
         durationLabel + ". Código da sala: " + code + "\n" + roomJoinUrl(code);
}

std::string roomCodeSpaced(const std::string& code) {
  std::string out;
  for (char c : code) {
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out;
}

}  // namespace pexaro
