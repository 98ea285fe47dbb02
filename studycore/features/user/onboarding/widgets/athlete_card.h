#pragma once
// The live athlete card, its one-line strip for narrow windows and its medallion.

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/widgets/kit_widgets.h"
#include "features/user/onboarding/models/athlete_card_data.h"

namespace pexaro {

class AthleteCardMotion;
class CrossFade;
class StrengthDots;
class StrengthDotsMotion;
class WidgetTickerProvider;

class AthleteCard : public Surface {
 public:
  // `step`: the line being answered (0 to 5), highlighted; none highlights nothing.
  AthleteCard(const AthleteCardData& data, std::optional<int> step);
  ~AthleteCard() override;
  // Updates the lines in place, so highlights, values and the frame ease to their new look.
  void update(const AthleteCardData& data, std::optional<int> step);
  // Line i: 0 the identity, 1 to 5 the rows.
  Surface& line(int i);
  const AthleteCardMotion& motion() const { return *motion_; }

 private:
  struct Row;
  void build();
  void refresh();
  void repaintLines();
  AthleteCardData data_;
  std::optional<int> step_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AthleteCardMotion> motion_;
  std::unique_ptr<StrengthDots> dots_;
  Surface* identity_ = nullptr;
  Gtk::Box* medallionSlot_ = nullptr;
  std::string medallionKey_;
  CrossFade* name_ = nullptr;
  Gtk::Box* nameSlot_ = nullptr;
  Gtk::Widget* namePending_ = nullptr;
  std::string shownName_;
  Gtk::Box* handleSlot_ = nullptr;
  std::string handleKey_;
  std::vector<std::unique_ptr<Row>> rows_;
  double paintedGold_ = -1;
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
