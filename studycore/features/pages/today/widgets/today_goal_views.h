#pragma once
// The daily XP goal, the week's XP and the progress inside the level: the ring, the week bars and
// the level line, in one card (wide) or one strip (narrow).

#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace Gtk {
class Label;
}

namespace pexaro {

class AppProgressBar;
class GlyphIcon;
class ImplicitValue;
class WidgetTickerProvider;

class TodayGoalRing : public Gtk::Overlay {
 public:
  explicit TodayGoalRing(double size);
  ~TodayGoalRing() override;
  void set(double progress, int todayXp, int goal = kTodayDailyGoalXp);
  const TodayRingLook& look() const { return look_; }
  double shownValue() const;

 private:
  class Painter;
  TodayRingLook look_;
  Painter* painter_ = nullptr;
  Gtk::Box* centre_ = nullptr;
  Gtk::Label* xp_ = nullptr;
  Gtk::Label* goal_ = nullptr;
  GlyphIcon* check_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> value_;
  double target_ = 0;
  bool shown_ = false;
};

class TodayWeekBars : public Gtk::DrawingArea {
 public:
  explicit TodayWeekBars(double tallest);
  ~TodayWeekBars() override;
  void set(const std::vector<int>& values, int todayIndex);
  const std::vector<TodayWeekBar>& bars() const { return bars_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;

 private:
  double tallest_;
  int today_ = 0;
  std::vector<TodayWeekBar> bars_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::vector<std::unique_ptr<ImplicitValue>> heights_;
  bool mapped_ = false;
};

class TodayLevelLine : public Gtk::Box {
 public:
  TodayLevelLine();
  void set(const TodaySnapshot& snapshot);
  std::string pillText() const;
  std::string xpText() const;

 private:
  Gtk::Label* pill_ = nullptr;
  Gtk::Label* xp_ = nullptr;
  AppProgressBar* bar_ = nullptr;
};

// Wide: the ring with the goal sentence, the week's sum, the bars and the level line.
// Narrow: the ring, the sentence and small bars in one row over the level line.
class TodayGoalPanel : public Gtk::Box {
 public:
  explicit TodayGoalPanel(bool wide);
  void update(const TodaySnapshot& snapshot);
  std::string sentence() const;
  std::string weekSum() const;
  TodayGoalRing& ring() { return *ring_; }
  TodayWeekBars& bars() { return *bars_; }
  TodayLevelLine& level() { return *level_; }

 private:
  TodayGoalRing* ring_ = nullptr;
  TodayWeekBars* bars_ = nullptr;
  TodayLevelLine* level_ = nullptr;
  Gtk::Label* sentence_ = nullptr;
  Gtk::Label* sum_ = nullptr;
};

}  // namespace pexaro
