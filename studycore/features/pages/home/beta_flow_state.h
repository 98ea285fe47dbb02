#pragma once
// The welcome flow's state without widgets: the step, the chosen source, sending and failure,
// and what finishing does with the answer.

#include <functional>
#include <optional>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/services/acquisition/acquisition_service.h"

namespace pexaro {

class BetaFlowState : public ChangeNotifier {
 public:
  using Submit = std::function<Task<bool>(std::optional<AcquisitionSource>)>;
  // `close` ends the flow (the host closes its sheet or dialog).
  BetaFlowState(Submit submit, std::function<void()> close)
      : submit_(std::move(submit)), close_(std::move(close)) {}

  int step() const { return step_; }
  const std::optional<AcquisitionSource>& source() const { return source_; }
  bool sending() const { return sending_; }
  bool failed() const { return failed_; }
  bool closed() const { return closed_; }
  bool canSend() const { return step_ == 1 && source_ && !sending_; }
  bool canSkip() const { return step_ == 1 && !sending_; }

  void advance();
  void choose(AcquisitionSource source);
  // "Enviar" with the chosen source, "Pular" with none.
  Task<void> finish(std::optional<AcquisitionSource> source);
  Task<void> send() { return finish(source_); }
  Task<void> skip() { return finish(std::nullopt); }

 private:
  Submit submit_;
  std::function<void()> close_;
  int step_ = 0;
  std::optional<AcquisitionSource> source_;
  bool sending_ = false, failed_ = false, closed_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
