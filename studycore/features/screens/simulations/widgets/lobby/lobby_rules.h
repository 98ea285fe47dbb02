#pragma once
// What the waiting room decides without a display: the header's rule chips and status line, the
// free-seat tiles, the start button's label, the start confirmation, the expiry hint, and the
// join link and invitation text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pexaro {

struct SimulationRoom;

// The rule chips a room's configuration sets, in the header's order.
std::vector<std::string> lobbyRules(const SimulationRoom& room);
std::string lobbyStatusLine(bool isSolo, bool isHost);
// The host's message as Pango markup: everything escaped except bold and italic pairs
// (<b>, <strong>, <i>, <em>), so "Foco em <b>geometria</b>" is drawn bold and nothing else a
// host types can change how the lobby is drawn. An unpaired tag stays as typed.
std::string lobbyMessageMarkup(const std::string& message);

// Placeholder seats after the members: at most five tiles, then a "+N vagas disponíveis" line.
struct LobbyFreeSeats {
  int tiles = 0;
  std::optional<std::string> moreLine;
};
LobbyFreeSeats lobbyFreeSeats(int64_t maxMembers, int64_t memberCount);

std::string lobbyStartLabel(bool isSolo, bool startBusy);
// The question before starting with open seats.
std::string lobbyEmptySeatsText(int64_t openSeats);
// The hint of the extension option; `hhmm` is the local expiry time, none when unknown.
std::string lobbyExpiryHint(const std::optional<std::string>& hhmm);
// "HH:MM" of an epoch-ms instant in local time.
std::string lobbyLocalTime(int64_t epochMs);

// The web origin's "/simulations/join/" link of a code (a code is letters and digits only).
std::string roomJoinUrl(const std::string& code);
std::string roomInviteText(const std::string& code, const std::string& durationLabel,
                           int64_t questionCount, const std::string& title);
// "A B C 1 2 3": the code as the QR dialog spells it.
std::string roomCodeSpaced(const std::string& code);

}  // namespace pexaro
