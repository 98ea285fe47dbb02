#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"

namespace pexaro {

// The state of one entering item: hidden -> waiting (stagger) -> running -> shown. It never runs
// backwards and never restarts.
class EntranceController {
 public:
  using Schedule = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

  EntranceController(TickerProvider& provider, int index, Schedule schedule,
                     double offset = EntranceRule::kOffset);
  ~EntranceController();

  // Called when the view first learns its context; later calls do nothing.
  void didChangeDependencies();
  EntranceRule::Frame frame() const { return EntranceRule::frameAt(controller_.value(), offset_); }
  bool running() const { return controller_.isAnimating(); }
  sigc::signal<void()>& signalFrame() { return controller_.signalValue(); }

 private:
  TickerProvider& provider_;
  AnimationController controller_;
  int index_;
  Schedule schedule_;
  double offset_;
  bool started_ = false;
  std::shared_ptr<bool> mounted_;
};

}  // namespace pexaro
