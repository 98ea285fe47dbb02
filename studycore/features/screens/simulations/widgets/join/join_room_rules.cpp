/*
 * Turns a room preview or an error code into plain view data. joinPreviewView() puts status words
 * into the chips and joinChipStyle() maps the same words to a label and colour, so both must spell
 * them alike.
 */
#include "features/screens/simulations/widgets/join/join_room_rules.h"

#include "core/net/url.h"
#include "core/theme/palette.h"

namespace pexaro {

JoinPreviewView joinPreviewView(const RoomPreviewData& p, bool signedIn, int64_t nowMs) {
  JoinPreviewView v;
  const bool countingDown = p.isCountingDownAt(nowMs);
  // A room in its countdown is not running even with status "started", so a signed-in user still
  // gets join.
  const bool running = p.status == "started" && !countingDown;
  if (running) v.chips.push_back("started");
  if (countingDown) v.chips.push_back("countdown");
  if (p.isFull && !running) v.chips.push_back("full");
  v.membersInOrange = p.isFull;
  v.questionsText = std::to_string(p.questionCount) + " questões";
  v.membersText =
      std::to_string(p.membersCount) + "/" + std::to_string(p.maxMembers) + " participantes";
  if (!signedIn) {
    v.action = JoinActionKind::signIn;
  } else if (running) {
    v.action = JoinActionKind::running;
  } else if (p.isFull && !countingDown) {
    // A full room that is counting down skips this branch and falls through to join.
    v.action = JoinActionKind::joinBlocked;
    v.fullLine = true;
  } else {
    v.action = JoinActionKind::join;
  }
  return v;
}

JoinChipStyle joinChipStyle(const std::string& word) {
  if (word == "countdown") return {"Começando agora", palette::kInfo.argb()};
  if (word == "started") return {"Prova em andamento", palette::kWarning.argb()};
  if (word == "full") return {"Sala cheia", palette::kWarning.argb()};
  // Any word not matched above, an empty one included, gets the waiting style.
  return {"Aguardando início", palette::kSuccess.argb()};
}

JoinErrorView joinErrorView(const std::string& code, bool signedIn, const std::string& message) {
  JoinErrorView v;
  const bool age = code == "age_restricted";
  v.gold = age;
  if (age)
    v.title = "Sala em grupo indisponível";
  else if (code == "room_not_found")
    v.title = "Sala não encontrada";
  else
    v.title = "Sala indisponível";
  // Only room_not_found brings its own text; age_restricted and the rest show the caller's
  // message.
  v.body = code == "room_not_found"
               ? "Esta sala não existe ou já foi encerrada.\nVerifique o link e tente novamente."
               : message;
  v.showHome = signedIn;
  v.homeLabel = age ? "Criar simulado solo" : "Meus Simulados";
  v.showRetry = !age;
  return v;
}

std::string joinPendingLocation(const std::string& code) {
  return "/simulations/join/" + percentEncode(code);
}

}  // namespace pexaro
