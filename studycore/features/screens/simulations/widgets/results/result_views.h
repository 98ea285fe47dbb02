#pragma once
// The parts of the result screen: the hero with its ring, headline and chips; the standing card
// (podium or duel scoreboard); the three facts; the "E agora?" next steps; the question strip;
// the ENEM breakdown; the answer split; the reveal wrapper and the celebration overlay.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/bin.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/services/simulation_result.h"
#include "features/screens/simulations/widgets/results/result_rules.h"

namespace pexaro {

class ConfettiLayer;
class ImplicitValue;
class WidgetTickerProvider;
class Router;
class SimRevealController;
class SimTappable;
struct CreateRoomData;
struct SoloInsights;
struct RoomStats;

// Shows its part once the reveal reaches `step`: sliding up a fifth of its height while it fades
// in over 420 ms (at once with reduced motion).
class SimRevealStep : public Gtk::Bin {
 public:
  SimRevealStep(SimRevealController& controller, int step, Gtk::Widget& child);
  ~SimRevealStep() override;
  bool visibleNow() const { return shown_; }
  // 0 hidden, 1 in place; between while it moves.
  double progress() const;
  // Called whenever the part comes into view or leaves it (the hero restarts its count then).
  void setOnChange(std::function<void(bool shown)> onChange) { onChange_ = std::move(onChange); }

 private:
  void apply();
  // The slide and the fade are painted, not laid out: a frame of the reveal redraws the part at
  // its offset and never allocates the page again; a hidden part is not drawn at all.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  std::function<void(bool)> onChange_;
  SimRevealController& controller_;
  int step_;
  bool shown_ = false;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> progress_;
  Subscription sub_;
};

class ResultAnswerSplit : public Gtk::Box {
 public:
  explicit ResultAnswerSplit(const SimulationResultModel& result);
};

class ResultStandingCard : public Gtk::Box {
 public:
  explicit ResultStandingCard(const SimulationResultModel& result);
};

class SimScoreRing;
class RvCountUp;

class ResultHero : public Gtk::Box {
 public:
  ResultHero(const SimulationResultModel& result, bool compact);
  // The ring and the score count up again when the hero is revealed, and go back to 0 when it
  // is hidden.
  void revealed(bool shown);

 private:
  int score_ = 0;
  SimScoreRing* ring_ = nullptr;
  RvCountUp* count_ = nullptr;
};

class ResultFacts : public Gtk::Box {
 public:
  explicit ResultFacts(const SimulationResultModel& result);
};

// What the next steps do; the app's services and router when not set.
struct ResultNextStepsActions {
  std::function<Task<SimulationResult<CreateRoomData>>(std::string)> rematch;
  std::function<Task<SimulationResult<CreateRoomData>>(std::string)> practice;
  std::function<void()> share;
  std::function<void()> clearListCache;
};

class ResultNextSteps : public Gtk::Box {
 public:
  ResultNextSteps(const SimulationResultModel& result, std::string roomId, Router* router,
                  ResultNextStepsActions actions = {});
  ~ResultNextSteps() override;
  const std::optional<std::string>& busyKind() const { return busy_; }
  // "rematch" or "practice".
  void create(const std::string& kind);

 private:
  static Task<void> runCreate(ResultNextSteps* self, LifetimeObserver alive, std::string kind);
  void rebuildTiles();
  SimulationResultModel result_;
  std::string roomId_;
  Router* router_;
  ResultNextStepsActions actions_;
  std::optional<std::string> busy_;
  Gtk::Box* tiles_ = nullptr;
  LifetimeToken lifetime_;
};

// Where the strip reads the expected and room accuracies; the history service when not set.
struct ResultStripSources {
  std::function<Task<std::optional<SoloInsights>>(std::string)> insights;
  std::function<Task<std::optional<RoomStats>>(std::string)> roomStats;
};

class ResultQuestionStrip : public Gtk::Box {
 public:
  ResultQuestionStrip(const SimulationResultModel& result, std::string roomId, Router* router,
                      ResultStripSources sources = {});
  ~ResultQuestionStrip() override;
  const std::map<int64_t, int64_t>& expected() const { return expected_; }
  const std::map<int64_t, int64_t>& room() const { return room_; }
  bool loaded() const { return loaded_; }
  // The cells' layout for the width last allocated.
  const StripLayout& layout() const { return layout_; }
  int cellCount() const { return static_cast<int>(states_.size()); }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  static Task<void> load(ResultQuestionStrip* self, LifetimeObserver alive);
  void rebuild();
  void openKey();
  SimulationResultModel result_;
  std::string roomId_;
  Router* router_;
  ResultStripSources sources_;
  std::vector<ResultCellState> states_;
  std::map<int64_t, int64_t> expected_, room_;
  bool loaded_ = false;
  StripLayout layout_;
  int builtWidth_ = -1;
  Gtk::Box* header_ = nullptr;
  Gtk::Box* cells_ = nullptr;
  Gtk::Box* legend_ = nullptr;
  LifetimeToken lifetime_;
};

class ResultEnemBreakdown : public Gtk::Box {
 public:
  explicit ResultEnemBreakdown(const SimulationResultModel& result);
};

// The screen body under a layer of confetti that never takes input. Plays once, only with a
// reason: confetti (not with reduced motion), the "success" sound and a haptic tap (desktops
// have no haptic motor).
class SimulationCelebration : public Gtk::Overlay {
 public:
  SimulationCelebration(Gtk::Widget& child, std::optional<CelebrationReason> reason,
                        SimCelebrationController& controller,
                        std::function<void(const std::string&)> playSound = {});
  ~SimulationCelebration() override;
  // A new reason or another controller, as when the screen rebuilds it.
  void update(std::optional<CelebrationReason> reason, SimCelebrationController& controller);
  bool played() const { return state_.played(); }
  ConfettiLayer* confetti() const { return confetti_.get(); }

 private:
  void ensureConfetti();
  void play();
  std::optional<CelebrationReason> reason_;
  SimCelebrationController* controller_;
  std::function<void(const std::string&)> playSound_;
  SimCelebrationState state_;
  std::unique_ptr<ConfettiLayer> confetti_;
};

}  // namespace pexaro
