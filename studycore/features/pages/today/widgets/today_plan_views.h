#pragma once
// The Today page's hero card (the one thing to do now, or the day's closing card) and the plan
// list "Seu dia" with every step and its progress.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/bin.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/widgets/today_actions.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {

class CrossFade;
class ImplicitValue;
class WidgetTickerProvider;

Color todayStepColour(const TodayStep& step);
TodayStreakTone todayToneOf(TodayStreakState state);

class TodayHeroCard : public Gtk::Bin {
 public:
  TodayHeroCard(const TodayActions& actions, bool wide);
  ~TodayHeroCard() override;
  void update(const TodaySnapshot& snapshot);
  TodayHeroKind kind() const { return kind_; }
  const std::optional<std::string>& identity() const { return identity_; }
  // How many times the hero changed with a cross-fade.
  int crossFades() const { return crossFades_; }

 private:
  Gtk::Widget* build(const TodaySnapshot& s);
  const TodayActions& actions_;
  bool wide_;
  CrossFade* fade_ = nullptr;
  Gtk::Widget* shown_ = nullptr;
  TodayHeroKind kind_ = TodayHeroKind::skeleton;
  std::optional<std::string> identity_;
  std::string signature_;
  int crossFades_ = 0;
};

// The done segments of the plan; a change animates.
class TodayPlanProgressBar : public Gtk::DrawingArea {
 public:
  TodayPlanProgressBar();
  ~TodayPlanProgressBar() override;
  void set(int done, int required);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::vector<std::unique_ptr<ImplicitValue>> segments_;
};

class TodayPlanList : public Gtk::Box {
 public:
  explicit TodayPlanList(const TodayActions& actions);
  ~TodayPlanList() override;
  void update(const TodaySnapshot& snapshot);
  // Rows drawn (0 when the list takes no space).
  int rowCount() const { return rows_; }
  std::string progressText() const;

 private:
  const TodayActions& actions_;
  Gtk::Box* rowsBox_ = nullptr;
  Gtk::Label* progressLabel_ = nullptr;
  TodayPlanProgressBar* progress_ = nullptr;
  Gtk::Widget* panel_ = nullptr;
  std::vector<TodayStep> shownSteps_;
  const TodayStep* shownNext_ = nullptr;
  int shownNextIndex_ = -1;
  int rows_ = 0;
};

}  // namespace pexaro
