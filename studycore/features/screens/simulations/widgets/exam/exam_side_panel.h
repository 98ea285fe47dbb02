#pragma once
// The exam's side panel on wide windows: time left, progress, a grid of question numbers with
// its legends and the hand-in button, in a frame that slides shut beside the questions. It holds
// no exam state: it reads the controller and hands every action to the screen's callbacks.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>

#include "core/notify/change_notifier.h"

namespace pexaro {

class AnimationController;
class GlyphIcon;
class SimulationExamController;
class Surface;
class WidgetTickerProvider;

namespace examside {
class TimerSection;
class ProgressSection;
class QuestionGrid;
class ActionsSection;
class PanelClip;
}  // namespace examside

// The panel's column: timer, progress, question grid (taking the remaining height) and the
// hand-in button. It follows the controller's notifications; the timer alone follows the
// remaining seconds.
class ExamSidePanel : public Gtk::Box {
 public:
  static constexpr int kWidth = 260;

  ExamSidePanel(SimulationExamController& controller, std::function<void()> onSubmit,
                std::function<void(int64_t)> onJump);
  ~ExamSidePanel() override;

  // Reads the controller again (done on each of its notifications).
  void refresh();

 private:
  SimulationExamController& controller_;
  examside::TimerSection* timer_ = nullptr;
  examside::ProgressSection* progress_ = nullptr;
  examside::QuestionGrid* grid_ = nullptr;
  examside::ActionsSection* actions_ = nullptr;
  Subscription listening_;
};

// A toggle strip with a chevron beside the panel, whose width slides between 260 and 0 while
// the panel keeps its full-width layout. The expanded flag belongs to the screen: the strip
// calls onToggle, and the screen answers with setExpanded.
class CollapsibleExamPanel : public Gtk::Box {
 public:
  CollapsibleExamPanel(bool expanded, std::function<void()> onToggle,
                       SimulationExamController& controller, std::function<void()> onSubmit,
                       std::function<void(int64_t)> onJump);
  ~CollapsibleExamPanel() override;

  void setExpanded(bool expanded);
  bool expanded() const { return expanded_; }
  // Width the panel is shown at now (animated), 0..260.
  double shownWidth() const;
  ExamSidePanel& panel() { return *panel_; }
  // The toggle strip (its tooltip names what a click does).
  Surface& toggleStrip() { return *strip_; }

 private:
  void applyProgress();
  bool expanded_;
  std::function<void()> onToggle_;
  Surface* strip_ = nullptr;
  GlyphIcon* chevron_ = nullptr;
  examside::PanelClip* clip_ = nullptr;
  ExamSidePanel* panel_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> slide_;
};

}  // namespace pexaro
