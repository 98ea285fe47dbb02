#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "core/motion/app_motion.h"

namespace pexaro {

// Calls back once per frame with the time since it was started. While muted it keeps its clock
// but delivers nothing; the first frame after unmuting delivers the current elapsed time.
class Ticker {
 public:
  using Callback = std::function<void(std::chrono::milliseconds elapsed)>;
  virtual ~Ticker() = default;

  virtual void start(Callback callback) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
  // A run that never ends by itself (a loop): where nobody can see it, it may wait instead of
  // asking for frames, since no end has to be reached there.
  virtual void setEndless(bool) {}
  // The frames a loop needs: at most one per `seen` while its window has the keys, one per
  // `unfocused` while another window has them (zero: every frame).
  virtual void setPace(std::chrono::milliseconds /*seen*/,
                       std::chrono::milliseconds /*unfocused*/) {}
};

// Where controllers get their tickers and the motion context of the view they animate.
class TickerProvider {
 public:
  virtual ~TickerProvider() = default;
  virtual std::unique_ptr<Ticker> createTicker() = 0;
  virtual MotionContext motionContext() const = 0;
};

// A shared on/off switch for every ticker of a subtree (a covered page mutes its group).
class TickerMode {
 public:
  using Wake = std::function<void()>;

  bool muted() const { return muted_; }
  // Unmuting wakes every ticker that stopped asking for frames while muted.
  void setMuted(bool muted);
  // `wake` runs once, at the next unmute, unless the returned handle was dropped before.
  std::shared_ptr<Wake> onUnmute(Wake wake);

 private:
  bool muted_ = false;
  std::vector<std::weak_ptr<Wake>> waiting_;
};

// Time is moved by hand: tests and benchmarks drive every active ticker with pump().
class ManualTickerProvider : public TickerProvider {
 public:
  ManualTickerProvider();
  ~ManualTickerProvider() override;

  std::unique_ptr<Ticker> createTicker() override;
  MotionContext motionContext() const override { return context_; }
  void setMotionContext(MotionContext c) { context_ = c; }
  std::shared_ptr<TickerMode> mode() const { return mode_; }

  // Advances the shared clock and delivers one frame to every active ticker.
  void pump(std::chrono::milliseconds step);
  int activeTickers() const;
  std::chrono::milliseconds now() const { return now_; }

 private:
  class ManualTicker;
  std::vector<ManualTicker*> tickers_;
  std::chrono::milliseconds now_{0};
  MotionContext context_;
  std::shared_ptr<TickerMode> mode_;
};

}  // namespace pexaro
