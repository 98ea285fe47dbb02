#pragma once
// What the join-by-link screen shows for a preview, without a display: the status chips, the
// action area and the error view's words.

#include <cstdint>
#include <string>
#include <vector>

#include "features/screens/simulations/models/simulation_room.h"

namespace pexaro {

enum class JoinActionKind {
  signIn,      // "Criar conta / Entrar"
  running,     // the exam already runs: notice and "Ir para Simulados"
  join,        // "Entrar na Sala"
  joinBlocked  // "Entrar na Sala" disabled: the room is full and not counting down
};

struct JoinPreviewView {
  std::vector<std::string> chips;  // status words: "started", "countdown", "full"
  JoinActionKind action = JoinActionKind::join;
  bool fullLine = false;  // "Sala cheia. Aguarde uma vaga ou contate o host."
  bool membersInOrange = false;
  std::string questionsText, membersText;
};

JoinPreviewView joinPreviewView(const RoomPreviewData& preview, bool signedIn, int64_t nowMs);

struct JoinChipStyle {
  std::string label;
  uint32_t argb;
};
JoinChipStyle joinChipStyle(const std::string& word);

struct JoinErrorView {
  bool gold = false;
  std::string title, body;
  bool showHome = false, showRetry = false;
  std::string homeLabel;
};
// `message` is the error table's text for the code.
JoinErrorView joinErrorView(const std::string& code, bool signedIn, const std::string& message);

// "/simulations/join/" + the code, percent-encoded (a checked code encodes to itself).
std::string joinPendingLocation(const std::string& code);

}  // namespace pexaro
