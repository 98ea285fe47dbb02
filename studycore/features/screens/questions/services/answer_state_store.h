#pragma once
// One observable answer state per question, so that a card rebuilds only for its own question.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/notify/change_notifier.h"
#include "features/screens/questions/models/answer_result.h"

namespace pexaro {

struct QuestionAnswerState {
  std::optional<std::string> selectedAlternativeId;
  bool isConfirmed = false;
  bool isLoading = false;
  std::optional<AnswerResult> result;
  int timeSpentSeconds = 0;

  struct Changes {
    std::optional<std::string> selectedAlternativeId;
    std::optional<bool> isConfirmed, isLoading;
    std::optional<AnswerResult> result;
    std::optional<int> timeSpentSeconds;
  };
  QuestionAnswerState copyWith(Changes c) const {
    QuestionAnswerState s = *this;
    if (c.selectedAlternativeId) s.selectedAlternativeId = std::move(c.selectedAlternativeId);
    if (c.isConfirmed) s.isConfirmed = *c.isConfirmed;
    if (c.isLoading) s.isLoading = *c.isLoading;
    if (c.result) s.result = std::move(c.result);
    if (c.timeSpentSeconds) s.timeSpentSeconds = *c.timeSpentSeconds;
    return s;
  }
};

// Notifies on every write: states have no equality of their own.
template <typename S>
class StateNotifier : public ChangeNotifier {
 public:
  explicit StateNotifier(S initial) : value_(std::move(initial)) {}
  const S& value() const { return value_; }
  void setValue(S value) {
    value_ = std::move(value);
    if (!disposed_) notifyListeners();
  }
  void dispose() { disposed_ = true; }
  bool disposed() const { return disposed_; }

 private:
  S value_;
  bool disposed_ = false;
};

template <typename K, typename S>
class AnswerStateStore {
 public:
  using Notifier = StateNotifier<S>;
  explicit AnswerStateStore(std::function<S()> factory = [] { return S(); })
      : factory_(std::move(factory)) {}

  std::shared_ptr<Notifier> notifierFor(const K& key) {
    auto it = map_.find(key);
    if (it != map_.end()) return it->second;
    auto n = std::make_shared<Notifier>(factory_());
    map_.emplace(key, n);
    return n;
  }
  S read(const K& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? factory_() : it->second->value();
  }
  S write(const K& key, S state) {
    notifierFor(key)->setValue(state);
    return state;
  }
  // Every state back to new. A card still following one (kept across a reload that brought its
  // question back) hears the reset and goes on hearing its question; a state nobody follows
  // is let go.
  void clear() {
    for (auto it = map_.begin(); it != map_.end();) {
      if (it->second.use_count() > 1) {
        it->second->setValue(factory_());
        ++it;
      } else {
        it = map_.erase(it);
      }
    }
  }
  void dispose() {
    for (auto& [k, n] : map_) n->dispose();
    map_.clear();
  }
  std::size_t size() const { return map_.size(); }

 private:
  std::function<S()> factory_;
  std::map<K, std::shared_ptr<Notifier>> map_;
};

struct BankSessionEntry {
  bool isCorrect = false;
};

// The answers of one visit of the bank, for the celebration of correct runs.
class BankSession : public ChangeNotifier {
 public:
  const std::vector<BankSessionEntry>& entries() const { return entries_; }
  void record(BankSessionEntry entry) {
    entries_.push_back(entry);
    notifyListeners();
  }
  // The trailing run of correct answers is 3, 6, 9...
  bool justHitCelebration() const {
    int run = 0;
    for (auto it = entries_.rbegin(); it != entries_.rend() && it->isCorrect; ++it) ++run;
    return run >= 3 && run % 3 == 0;
  }

 private:
  std::vector<BankSessionEntry> entries_;
};

}  // namespace pexaro
