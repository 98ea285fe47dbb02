#pragma once
// Shown while the answers are saved: the athlete card and four progress rows ending in
// "Cartão pronto", or what went wrong with a way back to the step that can fix it.

#include <gtkmm/box.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/models/json_kinds.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/paint_cache.h"
#include "features/user/onboarding/models/athlete_card_data.h"

namespace Gtk {
class DrawingArea;
class Label;
}  // namespace Gtk

namespace pexaro {

class AnimatedOpacity;
class AnimationController;
class AthleteCard;
class CrossFade;
class StepProgressMotion;
class Ticker;
class WidgetTickerProvider;

class PreparingProfileScreen : public Surface {
 public:
  using SaveAction = std::function<Task<void>(Json)>;
  PreparingProfileScreen(AthleteCardData card, Json answers, SaveAction save,
                         std::function<void()> done, std::function<void(int)> fixStep);
  ~PreparingProfileScreen() override;

  // Starts the rows (once; a retry starts them again).
  void start();
  int activeRow() const { return activeRow_; }
  bool isDone() const { return done_; }
  const std::optional<std::string>& errorTitle() const { return errorTitle_; }
  const std::optional<int>& errorFixStep() const { return errorFix_; }
  void leave();
  void retry();
  // The card's light band: sweeping while working, still once done.
  bool shining() const;

 private:
  Task<void> run(std::uint64_t generation);
  // Makes the view for the current state and width (the error view, or the card and panel);
  // the rows, headline and button of the working view are then updated in place, so their
  // changes animate.
  void rebuild();
  void refresh();
  double cardScale() const;
  void applyCardScale();

  AthleteCardData card_;
  Json answers_;
  SaveAction save_;
  std::function<void()> doneAction_;
  std::function<void(int)> fixStep_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  // The light band runs on the frame clock; each frame repaints only the strips of the card
  // that the band leaves and enters.
  void startShine();
  void stopShine();
  void onShineFrame(std::chrono::milliseconds elapsed);
  void invalidateBand(double phase);
  std::unique_ptr<Ticker> shineTicker_;
  double shinePhase_ = 0;
  std::chrono::milliseconds lastShine_{-1};
  std::unique_ptr<AnimationController> scaleIn_;
  std::unique_ptr<StepProgressMotion> rowMotion_;
  sigc::connection rowRedraw_;
  // The working view's parts (null while the error view is shown).
  struct RowView {
    Gtk::DrawingArea* disc = nullptr;
    AnimatedOpacity* check = nullptr;
    Gtk::Widget* spinner = nullptr;
    Gtk::Label* label = nullptr;
  };
  std::array<RowView, 4> rows_{};
  AthleteCard* cardView_ = nullptr;
  Gtk::DrawingArea* shineArea_ = nullptr;
  CrossFade* headline_ = nullptr;
  bool headlineDone_ = false;
  Gtk::Label* line_ = nullptr;
  Surface* go_ = nullptr;
  AnimatedOpacity* goFade_ = nullptr;
  int activeRow_ = -1;
  bool done_ = false, left_ = false, started_ = false;
  BackdropImage backdrop_;
  std::optional<std::string> errorTitle_, errorMessage_;
  std::optional<int> errorFix_;
  Timer leaveTimer_;
  std::uint64_t generation_ = 0;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
