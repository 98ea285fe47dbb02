/*
 * Keeps one exam room's answers as numbered states and works out which of them still have to be
 * sent. A changed state takes the next number from nextSeq_, and a question is pending while its
 * number is above the one in acked_. The usual round is apply or setSeconds, then buildBatch, then
 * acknowledge with that same batch; mergeServer folds in a copy from the server. toJson and
 * fromJson carry the whole book, numbering included, so a restored book goes on counting where it
 * stopped.
 */
#include "features/screens/simulations/models/exam_answer_book.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "features/screens/simulations/models/simulation_json.h"

namespace pexaro {

namespace {

// Shared reader for both key sets, so the server form and the local form differ only in the names
// passed in. A missing number reads as 0.
ExamAnswerState answerStateFrom(const Json& map, const char* choiceKey, const char* elimKey,
                                const char* flagKey, const char* seqKey, const char* secsKey) {
  if (!map.is_object()) throw RecordFormatError("answer state is not a map");
  ExamAnswerState s;
  s.choice = sim_json::optText(map, choiceKey);
  if (const Json* list = sim_json::optList(map, elimKey))
    for (const auto& e : *list) s.eliminated.insert(sim_json::textFormOf(e));
  s.flagged = sim_json::strictTrue(map, flagKey);
  s.seq = sim_json::numberOr(map, seqKey, 0);
  s.seconds = sim_json::numberOr(map, secsKey, 0);
  return s;
}

// The whole key must be a decimal integer: "12" gives 12, while "12a", an empty key or a value too
// big for 64 bits gives nothing, and fromJson then skips that entry.
std::optional<int64_t> answerBookOrderKey(const std::string& key) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return value;
}

}  // namespace

const ExamAnswerState& ExamAnswerState::empty() {
  static const ExamAnswerState state;
  return state;
}

ExamAnswerState ExamAnswerState::fromServer(const Json& map) {
  return answerStateFrom(map, "choice", "eliminated", "flagged", "seq", "seconds");
}

ExamAnswerState ExamAnswerState::fromJson(const Json& map) {
  return answerStateFrom(map, "c", "e", "f", "s", "t");
}

Json ExamAnswerState::toJson() const {
  Json out = Json::object();
  out["c"] = choice ? Json(*choice) : Json(nullptr);
  Json elim = Json::array();
  for (const auto& e : eliminated) elim.push_back(e);
  out["e"] = std::move(elim);
  out["f"] = flagged;
  out["s"] = seq;
  out["t"] = seconds;
  return out;
}

std::size_t ExamAnswerStateHash::operator()(const ExamAnswerState& s) const {
  // The placeholder keeps a missing choice apart from a choice that is an empty string.
  std::size_t h = std::hash<std::string>()(s.choice.value_or(std::string("\x01")));
  std::size_t set = 0;
  for (const auto& e : s.eliminated) set ^= std::hash<std::string>()(e) * 0x9E3779B97F4A7C15ULL;
  auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2); };
  mix(set);
  mix(s.flagged ? 1 : 0);
  // seq takes part here because operator== compares it too, unlike sameContent, which leaves it
  // out.
  mix(std::hash<int64_t>()(s.seq));
  mix(std::hash<int64_t>()(s.seconds));
  return h;
}

Json ExamChangeEntry::toJson() const {
  Json out = Json::object();
  out["order"] = order;
  out["choice"] = choice ? Json(*choice) : Json(nullptr);
  Json list = Json::array();
  for (const auto& e : elim) list.push_back(e);
  out["elim"] = std::move(list);
  out["flag"] = flag;
  out["seq"] = seq;
  out["secs"] = secs;
  return out;
}

Json changesToJson(const ExamChangeBatch& batch) {
  Json out = Json::array();
  for (const auto& e : batch) out.push_back(e.toJson());
  return out;
}

// States are stored before the next number is computed, since maxSeq reads them. With a highest
// state of 4 and a highest acknowledgement of 6, numbering starts at 7.
ExamAnswerBook::ExamAnswerBook(const std::map<int64_t, ExamAnswerState>& states,
                               const std::map<int64_t, int64_t>& ackedSeq,
                               std::optional<int64_t> nextSeq)
    : acked_(ackedSeq) {
  for (const auto& [order, state] : states) store(order, state);
  nextSeq_ = nextSeq ? *nextSeq : maxSeq() + 1;
}

// Every write of a whole state must come through here: insertion_ lists each key of states_
// exactly once, and buildBatch and toJson look those keys up with at(), which throws on a missing
// one.
void ExamAnswerBook::store(int64_t order, ExamAnswerState state) {
  auto [it, inserted] = states_.insert_or_assign(order, std::move(state));
  if (inserted) insertion_.push_back(order);
}

// Acknowledgements count as well, so a number already confirmed is not handed out again. An empty
// book gives 0, which makes 1 the first number.
int64_t ExamAnswerBook::maxSeq() const {
  int64_t m = 0;
  for (const auto& [order, s] : states_) m = std::max(m, s.seq);
  for (const auto& [order, seq] : acked_) m = std::max(m, seq);
  return m;
}

const ExamAnswerState& ExamAnswerBook::stateOf(int64_t order) const {
  auto it = states_.find(order);
  return it == states_.end() ? ExamAnswerState::empty() : it->second;
}

int64_t ExamAnswerBook::ackedSeq(int64_t order) const {
  auto it = acked_.find(order);
  return it == acked_.end() ? 0 : it->second;
}

const ExamAnswerState& ExamAnswerBook::apply(int64_t order, const ExamAnswerState& state) {
  // The caller's seq is ignored. Equal content, time included, uses up no number, and an empty
  // state for an unknown question is not stored.
  if (state.sameContent(stateOf(order))) return stateOf(order);
  ExamAnswerState numbered = state;
  numbered.seq = nextSeq_++;
  store(order, std::move(numbered));
  return states_.at(order);
}

// Leaves seq alone, and a question first seen here starts at 0, so time by itself waits for the
// threshold in buildBatch.
void ExamAnswerBook::setSeconds(int64_t order, int64_t seconds) {
  auto it = states_.find(order);
  if (it == states_.end()) {
    if (seconds <= 0) return;
    ExamAnswerState s;
    s.seconds = seconds;
    store(order, s);
    return;
  }
  if (seconds > it->second.seconds) it->second.seconds = seconds;
}

std::set<int64_t> ExamAnswerBook::pending() const {
  std::set<int64_t> out;
  for (const auto& [order, s] : states_)
    if (s.seq > ackedSeq(order)) out.insert(order);
  return out;
}

ExamChangeBatch ExamAnswerBook::buildBatch(const std::map<int64_t, int64_t>& sentSeconds,
                                           bool includeAllTime) {
  const std::set<int64_t> waiting = pending();
  const int64_t threshold = includeAllTime ? 1 : 5;
  ExamChangeBatch batch;
  for (int64_t order : insertion_) {
    ExamAnswerState& state = states_.at(order);
    auto sent = sentSeconds.find(order);
    const int64_t sentSecs = sent == sentSeconds.end() ? 0 : sent->second;
    const bool isPending = waiting.count(order) > 0;
    // With 42 s now and 38 s sent, the growth of 4 misses the threshold of 5 and is skipped, but
    // passes when includeAllTime lowers it to 1.
    if (!isPending && state.seconds - sentSecs < threshold) continue;
    // The fresh number makes the entry pending until it is acknowledged. Entries already pending
    // keep theirs, so building again after a failed send repeats the same number.
    if (!isPending) state.seq = nextSeq_++;
    ExamChangeEntry e;
    e.order = order;
    e.choice = state.choice;
    e.elim.assign(state.eliminated.begin(), state.eliminated.end());
    e.flag = state.flagged;
    e.seq = state.seq;
    e.secs = state.seconds;
    batch.push_back(std::move(e));
  }
  std::stable_sort(batch.begin(), batch.end(),
                   [](const auto& a, const auto& b) { return a.order < b.order; });
  return batch;
}

// Uses the numbers that were sent, not the current ones: if a question moved from 7 to 9
// meanwhile, confirming 7 leaves it pending. The maximum keeps a late reply to an older batch from
// lowering the mark.
void ExamAnswerBook::acknowledge(const ExamChangeBatch& batch) {
  for (const auto& e : batch) {
    int64_t& acked = acked_[e.order];
    acked = std::max(acked, e.seq);
  }
}

void ExamAnswerBook::mergeServer(const std::map<int64_t, ExamAnswerState>& serverStates) {
  for (const auto& [order, server] : serverStates) {
    auto it = states_.find(order);
    // On a tie or a higher local number the local content stays and only the time may rise. Local
    // 8 against server 5 keeps the local answer, which is still pending after 5 is recorded as
    // acknowledged.
    if (it != states_.end() && it->second.seq >= server.seq) {
      if (server.seconds > it->second.seconds) it->second.seconds = server.seconds;
    } else {
      ExamAnswerState merged = server;
      if (it != states_.end()) merged.seconds = std::max(it->second.seconds, server.seconds);
      store(order, std::move(merged));
    }
    int64_t& acked = acked_[order];
    acked = std::max(acked, server.seq);
  }
  // Without this step a later change could get a number at or below the acknowledged one and would
  // not be seen as pending.
  if (maxSeq() >= nextSeq_) nextSeq_ = maxSeq() + 1;
}

int64_t ExamAnswerBook::answeredCount() const {
  int64_t n = 0;
  for (const auto& [order, s] : states_)
    if (s.choice) ++n;
  return n;
}

int64_t ExamAnswerBook::flaggedCount() const {
  int64_t n = 0;
  for (const auto& [order, s] : states_)
    if (s.flagged) ++n;
  return n;
}

Json ExamAnswerBook::toJson() const {
  Json states = Json::object();
  for (int64_t order : insertion_) states[std::to_string(order)] = states_.at(order).toJson();
  Json acked = Json::object();
  for (const auto& [order, seq] : acked_) acked[std::to_string(order)] = seq;
  Json out = Json::object();
  out["states"] = std::move(states);
  out["acked"] = std::move(acked);
  out["next"] = nextSeq_;
  return out;
}

// Keys that are not integers are skipped, but a value of the wrong kind throws, so no half-read
// book is returned.
ExamAnswerBook ExamAnswerBook::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("answer book is not a map");
  std::map<int64_t, ExamAnswerState> states;
  std::vector<int64_t> orderSeen;
  std::map<int64_t, int64_t> acked;
  if (const Json* s = json_kinds::present(map, "states")) {
    if (!s->is_object()) throw RecordFormatError("\"states\" is not a map");
    for (const auto& [key, value] : s->items()) {
      auto order = answerBookOrderKey(key);
      if (!order) continue;
      if (!value.is_object()) throw RecordFormatError("a state is not a map");
      // Keys such as "1" and "01" name the same question: the later state wins and the order is
      // listed once.
      if (!states.count(*order)) orderSeen.push_back(*order);
      states[*order] = ExamAnswerState::fromJson(value);
    }
  }
  if (const Json* a = json_kinds::present(map, "acked")) {
    if (!a->is_object()) throw RecordFormatError("\"acked\" is not a map");
    for (const auto& [key, value] : a->items()) {
      auto order = answerBookOrderKey(key);
      if (!order) continue;
      // The number reader takes a map and a key, so the bare value is wrapped in a small map
      // first.
      Json holder = Json::object();
      holder["v"] = value;
      auto seq = sim_json::optNumber(holder, "v");
      if (!seq) throw RecordFormatError("an acknowledgement is not a number");
      acked[*order] = *seq;
    }
  }
  auto next = sim_json::optNumber(map, "next");
  // States go in one by one afterwards because a std::map passed to the constructor would replace
  // the order they were read in with ascending order.
  ExamAnswerBook book({}, acked, next);
  for (int64_t order : orderSeen) book.store(order, states.at(order));
  // The constructor saw only the acknowledgements. With one of 3 and a state at 9 it would have
  // chosen 4; this gives 10.
  if (!next) book.nextSeq_ = book.maxSeq() + 1;
  return book;
}

}  // namespace pexaro
