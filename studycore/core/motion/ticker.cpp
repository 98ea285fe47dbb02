/*
 * Drives tickers from a clock that is moved by hand: pump() advances it, then offers a frame to
 * each registered ticker, which passes its callback the time since its own start. A provider and
 * its tickers point at each other without owning, so whichever is destroyed first unlinks itself
 * from the other.
 */
#include "core/motion/ticker.h"

#include <algorithm>

namespace pexaro {

void TickerMode::setMuted(bool muted) {
  const bool unmuting = muted_ && !muted;
  muted_ = muted;
  if (!unmuting) return;
  // A woken ticker may wait again (another mode above it is still muted): take the list first.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& weak : waiting)
    if (auto wake = weak.lock()) (*wake)();
}

std::shared_ptr<TickerMode::Wake> TickerMode::onUnmute(Wake wake) {
  // Handles dropped by their holders are cleared out here, so the list does not keep growing
  // during a long mute.
  std::erase_if(waiting_, [](const std::weak_ptr<Wake>& w) { return w.expired(); });
  // The list keeps only a weak reference: the caller must hold the handle, or the wake never runs.
  auto handle = std::make_shared<Wake>(std::move(wake));
  waiting_.push_back(handle);
  return handle;
}

class ManualTickerProvider::ManualTicker : public Ticker {
 public:
  explicit ManualTicker(ManualTickerProvider* owner) : owner_(owner) {}
  ~ManualTicker() override {
    if (owner_) std::erase(owner_->tickers_, this);
  }
  void start(Callback cb) override {
    callback_ = std::move(cb);
    startedAt_ = owner_ ? owner_->now_ : std::chrono::milliseconds{0};
    active_ = true;
  }
  void stop() override {
    active_ = false;
    callback_ = nullptr;
  }
  bool isActive() const override { return active_; }

  void frame(std::chrono::milliseconds now, bool muted) {
    if (!active_ || muted || !callback_) return;
    // Copy: the callback may stop or restart this ticker.
    auto cb = callback_;
    // Started at 100 ms and pumped to 116 ms, the callback gets 16 ms.
    cb(now - startedAt_);
  }
  void detach() { owner_ = nullptr; }

 private:
  ManualTickerProvider* owner_;
  Callback callback_;
  std::chrono::milliseconds startedAt_{0};
  bool active_ = false;
};

ManualTickerProvider::ManualTickerProvider() : mode_(std::make_shared<TickerMode>()) {}

ManualTickerProvider::~ManualTickerProvider() {
  for (auto* t : tickers_) t->detach();
}

std::unique_ptr<Ticker> ManualTickerProvider::createTicker() {
  auto t = std::make_unique<ManualTicker>(this);
  tickers_.push_back(t.get());
  return t;
}

void ManualTickerProvider::pump(std::chrono::milliseconds step) {
  now_ += step;
  // A callback may create or destroy tickers, which changes tickers_. The copy keeps the iteration
  // valid, the lookup skips tickers that are gone, and new ones wait for the next pump.
  auto snapshot = tickers_;
  for (auto* t : snapshot) {
    if (std::find(tickers_.begin(), tickers_.end(), t) != tickers_.end())
      t->frame(now_, mode_->muted());
  }
}

int ManualTickerProvider::activeTickers() const {
  return static_cast<int>(
      std::count_if(tickers_.begin(), tickers_.end(), [](auto* t) { return t->isActive(); }));
}

}  // namespace pexaro
