#pragma once
// The hub's first card: the eyebrow, the title, a line that follows the weekly streak, the
// student's average, weeks in a row and medals, and the three ways to begin (a new exam, a
// friend's room by code, an exam set up by the AI tutor). A desktop row and a narrow column over
// the same input; both show skeletons until the statistics arrive.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/models/simulation_history_records.h"

namespace pexaro {

class ImplicitValue;

// A surface whose hover eases in and out (0..1) over `duration`; the painter reads hoverT().
// Hover is tracked only while it has a tap action, as for every tappable of the hub.
class HubHoverSurface : public Surface {
 public:
  explicit HubHoverSurface(Gtk::Orientation orientation = Gtk::ORIENTATION_HORIZONTAL,
                           int spacing = 0,
                           std::chrono::milliseconds duration = std::chrono::milliseconds(160));
  ~HubHoverSurface() override;
  double hoverT() const;
  // Runs after every hover step (restyling labels and icons).
  void onHoverStep(std::function<void(double)> step);

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
  std::function<void(double)> step_;
};

// What the hero's buttons do. An empty `onNewSimulation` opens the configuration of a solo
// olympiad exam; an empty `onJoin` opens the join-by-code sheet. The AI button exists only when
// `aiAllowed` is true and `onCreateWithAi` is given.
struct SimHubHeroActions {
  std::function<void()> onNewSimulation;
  std::function<void()> onJoin;
  std::function<void()> onCreateWithAi;
  bool aiAllowed = false;
};

// The desktop statistics block: two tiles over the medal shelf (skeletons while none).
class SimStatsCluster : public Gtk::Box {
 public:
  explicit SimStatsCluster(std::optional<IndividualStats> stats);
  void setStats(std::optional<IndividualStats> stats);

 private:
  void rebuild();
  std::optional<IndividualStats> stats_;
};

// The narrow statistics line: average, weeks in a row and the three medals (a skeleton while none).
class SimStatsRow : public Gtk::Box {
 public:
  explicit SimStatsRow(std::optional<IndividualStats> stats);
  void setStats(std::optional<IndividualStats> stats);

 private:
  void rebuild();
  std::optional<IndividualStats> stats_;
};

class SimHubHeroBase : public Gtk::Box {
 public:
  // New statistics, as when the hub rebuilds.
  virtual void setStats(std::optional<IndividualStats> stats) = 0;
  const std::string& heroLineText() const;
  bool showsAiAction() const { return aiAction_ != nullptr; }
  // Test hooks: the buttons' taps.
  Surface* primaryAction() const { return primary_; }
  Surface* joinAction() const { return join_; }
  Surface* aiAction() const { return aiAction_; }

 protected:
  explicit SimHubHeroBase(SimHubHeroActions actions);
  Gtk::Widget* eyebrow();
  Gtk::Label* makeHeroLine(const std::optional<IndividualStats>& stats, double size);
  void updateHeroLine(const std::optional<IndividualStats>& stats);
  Surface* makePrimary(bool compact);
  Surface* makeJoin(const std::string& label, bool compact);
  // None when the AI action does not exist.
  Surface* makeAi(bool compact);
  // The purple card with the tilted watermark; content goes into card().box().
  Surface& card() { return card_; }

  SimHubHeroActions actions_;
  Surface card_;
  Gtk::Label* line_ = nullptr;
  std::string lineText_;
  Surface* primary_ = nullptr;
  Surface* join_ = nullptr;
  Surface* aiAction_ = nullptr;
};

class SimHubHeroDesktop : public SimHubHeroBase {
 public:
  explicit SimHubHeroDesktop(std::optional<IndividualStats> stats, SimHubHeroActions actions = {});
  void setStats(std::optional<IndividualStats> stats) override;

 private:
  SimStatsCluster* cluster_ = nullptr;
};

class SimHubHeroMobile : public SimHubHeroBase {
 public:
  explicit SimHubHeroMobile(std::optional<IndividualStats> stats, SimHubHeroActions actions = {});
  void setStats(std::optional<IndividualStats> stats) override;

 private:
  SimStatsRow* row_ = nullptr;
};

}  // namespace pexaro
