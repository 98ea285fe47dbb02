#pragma once
// Shown while the answers are saved: the athlete card and four progress rows ending in
// "Cartão pronto", or what went wrong with a way back to the step that can fix it.

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/models/json_kinds.h"
#include "core/widgets/kit_widgets.h"
#include "features/user/onboarding/models/athlete_card_data.h"

namespace pexaro {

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
  void rebuild();

  AthleteCardData card_;
  Json answers_;
  SaveAction save_;
  std::function<void()> doneAction_;
  std::function<void(int)> fixStep_;
  // The light band: a 30 fps timer on the app clock (not the frame clock, so it leaves the main
  // loop free between frames); its phase comes from the time since it started.
  void startShine();
  void stopShine();
  double shinePhase() const;
  Timer shineTimer_;
  std::int64_t shineStartedAt_ = 0;
  Gtk::Widget* shineArea_ = nullptr;
  int activeRow_ = -1;
  bool done_ = false, left_ = false, started_ = false;
  std::optional<std::string> errorTitle_, errorMessage_;
  std::optional<int> errorFix_;
  Timer leaveTimer_;
  std::uint64_t generation_ = 0;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
