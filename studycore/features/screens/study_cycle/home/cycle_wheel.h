#pragma once
// The round as a wheel: one slice per block, clockwise from 12 o'clock, grown by a 900 ms intro;
// pointing at or tapping a slice focuses it and the centre shows that block. Windowless: the
// pointer reaches it through the window of the view it sits in.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gdkmm/window.h>

#include "core/motion/animation_controller.h"
#include "core/widgets/card_surface.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"
#include "features/screens/study_cycle/home/cycle_wheel_geometry.h"

namespace pexaro {

class WidgetTickerProvider;

class CycleWheel : public CardSurface {
 public:
  using CenterBuilder = std::function<Gtk::Widget*(const StudyBlock* focused)>;

  CycleWheel(std::vector<StudyBlock> blocks, CycleSubjectColors colors, double size,
             std::optional<std::string> currentBlockId, CenterBuilder centerBuilder,
             int placeholderCount = 0);
  ~CycleWheel() override;

  std::optional<int> focusIndex() const { return focus_; }
  // The intro's eased value, 1 once it has played.
  double reveal() const;
  const CycleWheelGeometry& geometry() const { return geometry_; }
  // The pointer's handlers, at a point in the wheel's coordinates (tests call them too).
  void pointerMoved(double x, double y);
  void pointerLeft();
  void tappedAt(double x, double y);

 protected:
  // The pointer comes through an input-only window: the wheel still paints on its parent's.
  void on_realize() override;
  void on_unrealize() override;
  void on_map() override;
  void on_unmap() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void setFocus(std::optional<int> index);
  void rebuildCenter();

  std::vector<StudyBlock> blocks_;
  CycleSubjectColors colors_;
  std::optional<std::string> currentId_;
  CenterBuilder centerBuilder_;
  int placeholderCount_;
  CycleWheelGeometry geometry_;
  std::optional<int> focus_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> intro_;
  bool introStarted_ = false;
  Glib::RefPtr<Gdk::Window> input_;
};

}  // namespace pexaro
