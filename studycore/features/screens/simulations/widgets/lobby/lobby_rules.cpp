/*
 * Turns a room's settings, seat counts and times into the Portuguese texts of the waiting room.
 * The functions keep no state and can be called in any order; roomInviteText builds on
 * roomJoinUrl. lobbyMessageMarkup is the one that returns markup, working in three passes: find
 * the tags, pair them, then write the text out escaped. The other results are plain text and are
 * not escaped.
 */
#include "features/screens/simulations/widgets/lobby/lobby_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "core/build_config.h"
#include "features/screens/simulations/models/simulation_room.h"

namespace pexaro {

std::vector<std::string> lobbyRules(const SimulationRoom& room) {
  std::vector<std::string> out;
  if (room.mode() == SimulationMode::official)
    out.emplace_back(room.officialTime() ? "Tempo oficial" : "Tempo sugerido");
  // An order other than these two adds no chip.
  const std::string order = room.order();
  if (order == "progressive") out.emplace_back("Da mais fácil para a mais difícil");
  if (order == "official") out.emplace_back("Ordem da prova");
  // A room for one has nobody to compare with, so it skips both chips: an official one with
  // official time and order shows just "Tempo oficial" and "Ordem da prova".
  if (room.maxMembers != 1) {
    if (room.shuffleAlternatives()) out.emplace_back("Alternativas embaralhadas");
    out.emplace_back(room.showProgress() ? "Progresso à vista" : "Progresso escondido");
  }
  return out;
}

std::string lobbyStatusLine(bool isSolo, bool isHost) {
  // Solo is tested first, so isHost makes no difference in a room for one.
  if (isSolo) return "Pronto para iniciar quando quiser";
  if (isHost) return "Aguarde todos entrarem ou inicie agora";
  return "Aguardando o host iniciar a prova...";
}

namespace {

// Works byte by byte, which is sound for UTF-8: the bytes of an accented letter are all above the
// ASCII range and pass through unchanged.
void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
}

// A style tag of the message: its Pango form and whether it closes one.
struct MessageTag {
  // Byte offsets into the message, angle brackets included; end is one past the '>'.
  size_t begin = 0, end = 0;
  std::string kind;  // the tag's name, lower case
  bool closing = false;
  bool paired = false;
};

// Reads the tag that starts at the '<' at position at, or gives none when it is not one of the
// four names. Attributes and inner blanks make the name differ, so "<b x>" is not a tag.
std::optional<MessageTag> messageTagAt(const std::string& s, size_t at) {
  const size_t close = s.find('>', at);
  // The longest accepted tag, "</strong>", has its '>' 8 places after the '<', so a more distant
  // one cannot close a known tag.
  if (close == std::string::npos || close - at > 9) return std::nullopt;
  std::string name = s.substr(at + 1, close - at - 1);
  MessageTag tag;
  if (!name.empty() && name.front() == '/') {
    tag.closing = true;
    name.erase(0, 1);
  }
  // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name != "b" && name != "strong" && name != "i" && name != "em") return std::nullopt;
  tag.begin = at;
  tag.end = close + 1;
  tag.kind = name;
  return tag;
}

}  // namespace

std::string lobbyMessageMarkup(const std::string& message) {
  std::vector<MessageTag> tags;
  // The search resumes one byte on, not after the '>', so in "<<b>" the second '<' is still
  // recognised as a tag.
  for (size_t at = message.find('<'); at != std::string::npos; at = message.find('<', at + 1))
    if (auto tag = messageTagAt(message, at)) tags.push_back(*tag);
  // Pairs nest: a closing tag ends the innermost open one of its kind, or stays text.
  std::vector<size_t> open;
  // Only the top of the stack is compared, which keeps the output well nested. In
  // "<b><i>x</b></i>" the "</b>" meets an open "i" and stays text, then "</i>" pairs, giving
  // "&lt;b&gt;<i>x&lt;/b&gt;</i>". Kinds must match exactly, so "</strong>" does not close "<b>".
  for (size_t i = 0; i < tags.size(); ++i) {
    if (!tags[i].closing) {
      open.push_back(i);
    } else if (!open.empty() && tags[open.back()].kind == tags[i].kind) {
      tags[open.back()].paired = tags[i].paired = true;
      open.pop_back();
    }
  }
  std::string out;
  size_t from = 0;
  for (const auto& tag : tags) {
    // from does not move past an unpaired tag, so the next escaped stretch includes it as typed.
    if (!tag.paired) continue;
    appendEscaped(out, std::string_view(message).substr(from, tag.begin - from));
    const bool bold = tag.kind == "b" || tag.kind == "strong";
    out += tag.closing ? (bold ? "</b>" : "</i>") : (bold ? "<b>" : "<i>");
    from = tag.end;
  }
  appendEscaped(out, std::string_view(message).substr(from));
  return out;
}

LobbyFreeSeats lobbyFreeSeats(int64_t maxMembers, int64_t memberCount) {
  LobbyFreeSeats s;
  // Never below zero, even with more members than seats. With 10 seats and 2 members, 8 are open:
  // five tiles and "+3 vagas disponíveis"; with exactly 5 open there is no extra line.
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
  // localtime_r fills the caller's own struct, so no static buffer is shared between threads.
  localtime_r(&t, &tm);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return buf;
}

std::string roomJoinUrl(const std::string& code) {
  // Trailing slashes are dropped so the path below does not start with two. The code is appended
  // without URL escaping.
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

// The blank goes before each character but the first, so none trails. It splits by byte, which
// relies on the code being ASCII.
std::string roomCodeSpaced(const std::string& code) {
  std::string out;
  for (char c : code) {
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out;
}

}  // namespace pexaro
