#pragma once
// The students the league boards rank, kept in memory beside "user_profiles" (guardians left
// out), for the other boards that rank the same students by another measure, and their place on
// the all-time board.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devbackend {

class CallContext;
class FocusWeek;

struct BoardStudent {
  std::string_view stateCode;  // empty: none
  bool shown = true;           // her own choice and the guardian and age rules allow it
  bool stateHidden = false;    // the rules keep her state from the others
};

// The kept students with the rules of this call applied: valid until the next board's call.
class BoardStudents {
 public:
  explicit BoardStudents(CallContext& ctx);
  std::optional<BoardStudent> find(const std::string& id) const;
  // Moves on whenever a student comes onto the boards or leaves them (by her choice, the rules,
  // a new or removed profile); the same while everyone shown stays so.
  std::uint64_t shownVersion() const;

 private:
  const void* people_;
};

// Her places on the league's all-time boards, national and her state's (where a student whose
// state is kept from the others is not): position 0 where she is not on it.
struct BoardPlace {
  long long position = 0, of = 0;
};
struct BoardPlaces {
  BoardPlace national, state;
};
BoardPlaces allTimeBoardPlaces(CallContext& ctx, const std::string& userId);

// The weekly focus board's field: every shown student with focus seconds this week (in her
// state alone, where her state is not kept from the others, when `state` is given). Each
// student keeps her slot of the week between calls: no lookup per student and call.
struct FocusRanked {
  const std::string* id;
  long long seconds;
};
std::vector<FocusRanked> focusBoardField(CallContext& ctx, const FocusWeek& week,
                                         const std::optional<std::string>& state);

}  // namespace devbackend
