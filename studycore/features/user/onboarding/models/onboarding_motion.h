#pragma once
// The small motions of the wizard's kit, without GTK: the intensity bars lighting one after the
// other, the selection mark's check popping in, and the light band that sweeps the athlete card
// while the profile is being prepared. Durations pass through the motion rule.

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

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

// Progress through a row of steps (the journey's nodes and links, the bar's segments, the
// preparing screen's rows): how done, how current and how reached each one is, each easing to
// its new look when the current index moves.
class StepProgressMotion {
 public:
  // `linkDuration` runs the links; the nodes use `duration`.
  StepProgressMotion(TickerProvider& ticks, int count, int current,
                     std::chrono::milliseconds duration, std::chrono::milliseconds linkDuration,
                     double (*curve)(double));
  ~StepProgressMotion();
  void setCurrent(int current);
  int current() const { return current_; }
  int count() const { return static_cast<int>(done_.size()); }
  // 1 once step i is behind the current one.
  double done(int i) const;
  // 1 while step i is the current one.
  double active(int i) const;
  // 1 once the current index has reached i (the link in front of node i is gold).
  double reached(int i) const;
  sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  int current_;
  std::vector<std::unique_ptr<ImplicitValue>> done_, active_, reached_;
  sigc::signal<void()> changed_;
};

// The card's six strength bars: bar k turns gold and wide over 250 + 40 k ms, so a change
// ripples from the left.
class StrengthDotsMotion {
 public:
  static std::chrono::milliseconds durationOf(int bar);
  StrengthDotsMotion(TickerProvider& ticks, int count);
  ~StrengthDotsMotion();
  void setCount(int count);
  int count() const { return count_; }
  // How filled bar k (0 to 5) is: 0 grey and narrow, 1 gold and wide.
  double lit(int bar) const;
  sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  int count_;
  std::array<std::unique_ptr<ImplicitValue>, 6> bars_;
  sigc::signal<void()> changed_;
};

// The athlete card's frame turning gold once the card is ready (500 ms) and the tint of the line
// being answered moving to the next line (250 ms).
class AthleteCardMotion {
 public:
  static constexpr std::chrono::milliseconds kFrame{500};
  static constexpr std::chrono::milliseconds kHighlight{250};
  static constexpr int kLines = 6;

  AthleteCardMotion(TickerProvider& ticks, bool ready, std::optional<int> step);
  ~AthleteCardMotion();
  void setReady(bool ready);
  void setStep(std::optional<int> step);
  // How far the frame has turned gold: 0 purple, 1 gold.
  double gold() const;
  // How highlighted line i (0 identity, 1 to 5 the rows) is, 0 to 1.
  double highlight(int line) const;
  sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  std::unique_ptr<ImplicitValue> gold_;
  std::array<std::unique_ptr<ImplicitValue>, kLines> lines_;
  sigc::signal<void()> changed_;
};

// The saving screen's card comes in from 92 % of its size over 600 ms, overshooting a little.
struct CardScaleIn {
  static constexpr std::chrono::milliseconds kDuration{600};
  static constexpr double kFrom = 0.92;
  static double scaleAt(double progress);
};

// A rectangle in a widget's own pixels.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// A faint diagonal band that crosses the card once per cycle.
struct CardShine {
  static constexpr std::chrono::milliseconds kCycle{1800};
  // Where the band's centre line meets the card's top edge, for progress t (0 to 1) on a card
  // of width w: from well left of the card to well right of it, so each sweep enters and leaves.
  static double bandX(double t, double w) { return -0.5 * w + t * 2.0 * w; }
  static constexpr double kBandFraction = 0.32;  // of the card's width
  static constexpr double kOpacity = 0.07;
  // The band leans: its centre moves this far left per pixel down.
  static constexpr double kLean = 0.58;
  // The parts of a w × h card the band covers at progress t, as horizontal strips clipped to the
  // card (empty while it is off the card): a frame repaints these, not the whole card.
  static std::vector<PixelRect> coveredStrips(double t, double w, double h, int strips = 8);
  // How bright the band is at a point (0 outside it, kOpacity on its centre line).
  static double alphaAt(double t, double w, double x, double y);
};

}  // namespace pexaro
