/*
 * Holds the filtered code and the flag of a running join; typing and the submit key both end in
 * onSubmit(), which hands a code out once until joinFinished().
 */
#include "features/screens/simulations/widgets/join/join_code_entry.h"

#include "features/screens/simulations/models/simulation_join_code.h"

namespace pexaro {

std::optional<std::string> JoinCodeEntry::onText(const std::string& text) {
  const std::string before = code_;
  code_ = filterJoinCodeInput(text);
  // Text that filters to the same code sends nothing, so a rejected character never resends it.
  if (code_ == before) return std::nullopt;
  return onSubmit();
}

std::optional<std::string> JoinCodeEntry::onSubmit() {
  if (!complete() || submitting_) return std::nullopt;
  submitting_ = true;
  return code_;
}

bool JoinCodeEntry::complete() const {
  return code_.size() == kJoinCodeLength;
}

std::optional<std::size_t> JoinCodeEntry::activeBox() const {
  if (complete()) return std::nullopt;
  return code_.size();
}

std::string JoinCodeEntry::box(std::size_t i) const {
  return i < code_.size() ? std::string(1, code_[i]) : std::string();
}

}  // namespace pexaro
