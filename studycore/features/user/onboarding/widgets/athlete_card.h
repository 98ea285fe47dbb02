#pragma once
// The live athlete card, its one-line strip for narrow windows and its medallion.

#include <gtkmm/box.h>

#include <memory>
#include <optional>

#include "core/widgets/kit_widgets.h"
#include "features/user/onboarding/models/athlete_card_data.h"

namespace pexaro {

class StrengthDots;
class StrengthDotsMotion;
class WidgetTickerProvider;

class AthleteCard : public Surface {
 public:
  // `step`: the line being answered (0 to 5), highlighted; none highlights nothing.
  AthleteCard(const AthleteCardData& data, std::optional<int> step);
  void update(const AthleteCardData& data, std::optional<int> step);

 private:
  void build();
  AthleteCardData data_;
  std::optional<int> step_;
  // Kept across rebuilds of the lines so that a new count ripples along the bars.
  std::unique_ptr<StrengthDots> dots_;
  // The daily-time level drawn last (0 without one), so a new choice lights the bars in turn.
  int shownIntensity_ = -1;
};

class AthleteCardStrip : public Surface {
 public:
  explicit AthleteCardStrip(const AthleteCardData& data);
  void update(const AthleteCardData& data);

 private:
  void build();
  AthleteCardData data_;
  std::unique_ptr<StrengthDots> dots_;
};

// Six small bars; the first `count` are gold. A new count ripples from the left.
class StrengthDots : public Gtk::DrawingArea {
 public:
  explicit StrengthDots(int count);
  ~StrengthDots() override;
  void setCount(int count);
  int count() const { return count_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  int count_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<StrengthDotsMotion> motion_;
};

}  // namespace pexaro
