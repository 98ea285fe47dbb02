#pragma once
// One question's answer during a mock exam and the per-room journal of all of them, numbered
// by change so that acknowledgements and the server's copy merge without losing a change.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

struct ExamAnswerState {
  std::optional<std::string> choice;
  std::set<std::string> eliminated;
  bool flagged = false;
  int64_t seq = 0;  // 0: never changed by the student (time only)
  int64_t seconds = 0;

  static const ExamAnswerState& empty();

  // `my_answers` entry of "get_room_questions". Throws RecordFormatError on a wrong kind.
  static ExamAnswerState fromServer(const Json& map);
  // Local form: c, e, f, s, t.
  static ExamAnswerState fromJson(const Json& map);
  Json toJson() const;

  bool sameContent(const ExamAnswerState& other) const {
    return choice == other.choice && flagged == other.flagged && eliminated == other.eliminated &&
           seconds == other.seconds;
  }
  bool operator==(const ExamAnswerState&) const = default;
};

struct ExamAnswerStateHash {
  std::size_t operator()(const ExamAnswerState& s) const;
};

// One element of `p_changes`.
struct ExamChangeEntry {
  int64_t order = 0;
  std::optional<std::string> choice;
  std::vector<std::string> elim;
  bool flag = false;
  int64_t seq = 0;
  int64_t secs = 0;

  Json toJson() const;
  bool operator==(const ExamChangeEntry&) const = default;
};
using ExamChangeBatch = std::vector<ExamChangeEntry>;
Json changesToJson(const ExamChangeBatch& batch);

class ExamAnswerBook {
 public:
  ExamAnswerBook() : ExamAnswerBook({}, {}, std::nullopt) {}
  ExamAnswerBook(const std::map<int64_t, ExamAnswerState>& states,
                 const std::map<int64_t, int64_t>& ackedSeq,
                 std::optional<int64_t> nextSeq = std::nullopt);

  const ExamAnswerState& stateOf(int64_t order) const;
  bool hasState(int64_t order) const { return states_.count(order) > 0; }
  // A change made by the student; returns the state now stored (numbered when it changed).
  const ExamAnswerState& apply(int64_t order, const ExamAnswerState& state);
  // Raises the time of a question; never lowers it, never makes it pending by itself.
  void setSeconds(int64_t order, int64_t seconds);
  std::set<int64_t> pending() const;
  bool hasPending() const { return !pending().empty(); }
  // Pending questions, and those whose time grew by the threshold (5 s, or 1 s with
  // includeAllTime) since `sentSeconds`; time-only entries are renumbered. Sorted by order.
  ExamChangeBatch buildBatch(const std::map<int64_t, int64_t>& sentSeconds,
                             bool includeAllTime = false);
  void acknowledge(const ExamChangeBatch& batch);
  void mergeServer(const std::map<int64_t, ExamAnswerState>& serverStates);

  int64_t answeredCount() const;
  int64_t flaggedCount() const;
  int64_t nextSeq() const { return nextSeq_; }
  int64_t ackedSeq(int64_t order) const;
  // Orders in insertion order.
  const std::vector<int64_t>& orders() const { return insertion_; }

  Json toJson() const;
  // Throws RecordFormatError when a state is not a map or an acknowledgement not a number.
  static ExamAnswerBook fromJson(const Json& map);

 private:
  int64_t maxSeq() const;
  void store(int64_t order, ExamAnswerState state);

  std::map<int64_t, ExamAnswerState> states_;
  std::vector<int64_t> insertion_;
  std::map<int64_t, int64_t> acked_;
  int64_t nextSeq_ = 1;
};

}  // namespace pexaro
