#pragma once
// The small motions of the wizard's kit, without GTK: the intensity bars lighting one after the
// other, the selection mark's check popping in, and the light band that sweeps the athlete card
// while the profile is being prepared. Durations pass through the motion rule.

#include <array>
#include <chrono>
#include <memory>

#include <sigc++/signal.h>

namespace pexaro {

class ImplicitValue;
class TickerProvider;

class IntensityBarsMotion {
 public:
  // Bar i (1 to 4) takes 200 + 50 × i ms, so a change ripples from the shortest bar.
  static std::chrono::milliseconds durationOf(int bar);

  IntensityBarsMotion(TickerProvider& ticks, int level);
  ~IntensityBarsMotion();
  void setLevel(int level);
  int level() const { return level_; }
  // How lit bar i (1 to 4) is: 0 dim, 1 orange.
  double lit(int bar) const;
  sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  int level_;
  std::array<std::unique_ptr<ImplicitValue>, 4> bars_;
  sigc::signal<void()> changed_;
};

class MarkPop {
 public:
  static constexpr std::chrono::milliseconds kPop{160};
  static constexpr std::chrono::milliseconds kChange{200};

  // `popIn`: a mark that has just been selected scales its check in; others show it at once.
  MarkPop(TickerProvider& ticks, bool selected, bool popIn);
  ~MarkPop();
  void setSelected(bool selected);
  bool selected() const { return selected_; }
  // Scale of the check mark, 0 to 1 (past 1 briefly while it pops).
  double checkScale() const;
  // How far the fill and ring have turned gold, 0 to 1.
  double fill() const;
  sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  bool selected_;
  std::unique_ptr<ImplicitValue> check_, fill_;
  sigc::signal<void()> changed_;
};

// A faint diagonal band that crosses the card once per cycle.
struct CardShine {
  static constexpr std::chrono::milliseconds kCycle{1800};
  // Where the band's centre line meets the card's top edge, for progress t (0 to 1) on a card
  // of width w: from well left of the card to well right of it, so each sweep enters and leaves.
  static double bandX(double t, double w) { return -0.5 * w + t * 2.0 * w; }
  static constexpr double kBandFraction = 0.32;  // of the card's width
  static constexpr double kOpacity = 0.07;
};

}  // namespace pexaro
