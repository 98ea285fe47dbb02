#pragma once
// The live athlete card, its one-line strip for narrow windows and its medallion.

#include <gtkmm/box.h>

#include <optional>

#include "core/widgets/kit_widgets.h"
#include "features/user/onboarding/models/athlete_card_data.h"

namespace pexaro {

class AthleteCard : public Surface {
 public:
  // `step`: the line being answered (0 to 5), highlighted; none highlights nothing.
  AthleteCard(const AthleteCardData& data, std::optional<int> step);
  void update(const AthleteCardData& data, std::optional<int> step);

 private:
  void build();
  AthleteCardData data_;
  std::optional<int> step_;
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
};

// Six small bars; the first `count` are gold.
class StrengthDots : public Gtk::DrawingArea {
 public:
  explicit StrengthDots(int count);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  int count_;
};

}  // namespace pexaro
