#include "core/net/cancellation.h"

#include <vector>

namespace pexaro {

std::uint64_t CancellationToken::onCancel(std::function<void()> callback) const {
  if (!state_) return 0;
  if (state_->cancelled) {
    callback();
    return 0;
  }
  auto id = state_->nextId++;
  state_->callbacks.emplace(id, std::move(callback));
  return id;
}

void CancellationToken::removeCallback(std::uint64_t id) const {
  if (state_ && id != 0) state_->callbacks.erase(id);
}

void CancellationSource::cancel() {
  if (state_->cancelled) return;
  state_->cancelled = true;
  // A callback may remove others or drop the last token; run from a moved-out copy.
  auto callbacks = std::move(state_->callbacks);
  state_->callbacks.clear();
  auto keep = state_;
  for (auto& [id, cb] : callbacks) cb();
}

}  // namespace pexaro
