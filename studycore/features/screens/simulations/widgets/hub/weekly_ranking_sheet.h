#pragma once
// The ranking of one weekly challenge: score first, time second, the student's own line marked
// and appended when it falls outside the list. A dialog from 700 wide, a bottom sheet below. A
// failed fetch shows an error with a retry.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/router/router.h"
#include "features/screens/simulations/models/simulation_invites.h"

namespace Gtk {
class Label;
}

namespace pexaro {

class Surface;
class LifetimeObserver;

class WeeklyRankingSheet : public Gtk::Box {
 public:
  // The ranking of a track; none on any failure. Defaults to the backend call.
  using Fetch = std::function<Task<std::optional<WeeklyRanking>>(std::string track)>;

  WeeklyRankingSheet(WeeklyChallenge challenge, bool desktop, Fetch fetch = {});
  ~WeeklyRankingSheet() override;

  // A DesktopDialog from 700 wide, else a bottom sheet; completes when it closes.
  static PushResult show(Gtk::Widget& context, WeeklyChallenge challenge, Fetch fetch = {});

  bool loading() const { return loading_; }
  bool failed() const { return !loading_ && !ranking_; }
  const std::optional<WeeklyRanking>& ranking() const { return ranking_; }
  std::string subtitle() const;
  // Fetches again after a failure (the retry button).
  void retry();
  // Test hook: the retry button while the error shows.
  Surface* retryButton() const { return retry_; }

 private:
  static Task<void> fetchInto(WeeklyRankingSheet* self, LifetimeObserver alive, int generation,
                              Fetch fetch, std::string track);
  void finish(int generation, std::optional<WeeklyRanking> ranking);
  void load();
  void buildBody();
  void showSubtitle();

  WeeklyChallenge challenge_;
  bool desktop_;
  Fetch fetch_;
  bool loading_ = true;
  std::optional<WeeklyRanking> ranking_;
  std::string shownSubtitle_;
  Gtk::Label* subtitle_ = nullptr;  // the narrow form's; the dialog keeps its own
  Gtk::Widget* dialog_ = nullptr;
  Gtk::Box* body_ = nullptr;
  Surface* retry_ = nullptr;
  int generation_ = 0;
};

}  // namespace pexaro
