/*
 * Moves a two-step flow from welcome to answer and closes it: advance opens the second step,
 * choose records a source, and finish submits it, telling listeners at each change.
 */
#include "features/pages/home/beta_flow_state.h"

#include "core/log/log.h"

namespace pexaro {

void BetaFlowState::advance() {
  if (step_ != 0) return;
  step_ = 1;
  notifyListeners();
}

void BetaFlowState::choose(AcquisitionSource source) {
  if (step_ != 1 || sending_) return;
  source_ = source;
  failed_ = false;
  notifyListeners();
}

Task<void> BetaFlowState::finish(std::optional<AcquisitionSource> source) {
  if (sending_ || closed_) co_return;
  if (source && step_ != 1) co_return;
  sending_ = true;
  failed_ = false;
  notifyListeners();
  // Taken before the await, since the object may be destroyed during it; no member may be touched
  // until this is checked.
  auto alive = lifetime_.observer();
  bool sent = false;
  try {
    if (submit_) sent = co_await submit_(source);
  } catch (const std::exception& e) {
    debugLog("⚠️ BetaWelcomeFlow: envio falhou: {}", e.what());
  }
  if (!alive) co_return;
  // A skip closes even when it could not be recorded: the flow is offered again next time.
  if (sent || !source) {
    closed_ = true;
    notifyListeners();
    if (close_) close_();
    co_return;
  }
  sending_ = false;
  failed_ = true;
  notifyListeners();
}

}  // namespace pexaro
