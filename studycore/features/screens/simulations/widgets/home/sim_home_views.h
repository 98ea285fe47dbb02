#pragma once
// The hub's own views: the ongoing-exam tile, the invite card, the history rows (a table row on
// wide windows with a delete button on hover, a swipeable row on narrow ones), the mode
// shortcuts and the evolution panel.

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/async/timer.h"

#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/widgets/shared/sim_blocks.h"

namespace pexaro {

class ImplicitValue;
class WidgetTickerProvider;

// One running, waiting or starting exam. The full form opens on a tap anywhere; the compact
// form only through its button, under the content.
class SimOngoingTile : public Gtk::Box {
 public:
  SimOngoingTile(SimulationListItem item, bool compact);
  const SimulationListItem& item() const { return item_; }
  bool opening() const { return opening_; }
  // What a tap on the button does: one open at a time.
  void open();

 private:
  void build();
  SimulationListItem item_;
  bool compact_;
  bool opening_ = false;
  // A starting room counts its seconds down, then shows itself running.
  Gtk::Label* countdown_ = nullptr;
  Timer tick_;
};

class SimInviteCard : public Gtk::Box {
 public:
  SimInviteCard(const RoomInvite& invite, std::function<void()> onView,
                std::function<void()> onDismiss);
};

class SimHistoryHeaderDesktop : public Gtk::Box {
 public:
  SimHistoryHeaderDesktop();
};

class SimHistoryRowDesktop : public Gtk::Box {
 public:
  SimHistoryRowDesktop(SimulationListItem item, std::function<void()> onDeleted);
  const SimulationListItem& item() const { return item_; }
  // What the delete button does (it shows only on hover of a deletable row).
  void requestDelete();

 private:
  SimulationListItem item_;
  std::function<void()> onDeleted_;
  bool deleting_ = false;
};

// Swiped from the end towards the start when the item is deletable; the row leaves only once
// the deletion is confirmed and done, else it slides back. A windowless card: the press comes
// through the card's router, the drag's moves from the window it is drawn on.
class SimHistoryRowMobile : public Surface {
 public:
  SimHistoryRowMobile(SimulationListItem item, std::function<void()> onDeleted);
  ~SimHistoryRowMobile() override;
  const SimulationListItem& item() const { return item_; }
  bool swipeable() const { return item_.isDeletable(); }
  // The drag's steps, for tests and the walk: a move by dx (negative: towards the start) and the
  // release.
  void dragBy(double dx);
  void release();
  // Where the row is drawn now, in pixels from its place (negative: towards the start).
  double offset() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  void on_unmap() override;
  // While the row closes after sliding out, it asks for less and less height.
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;

 private:
  Task<void> confirm();
  void close();
  // The pointer's moves while the button is held, from the window's owner.
  void follow(double xRoot, double yRoot);
  void endFollow();
  static gboolean onOwnerMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  SimulationListItem item_;
  std::function<void()> onDeleted_;
  double drag_ = 0;
  bool busy_ = false;
  bool claimed_ = false;
  GtkWidget* motionOwner_ = nullptr;
  gulong motionHook_ = 0;
  double pressX_ = 0, pressY_ = 0;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> slide_;
  std::unique_ptr<ImplicitValue> close_;  // 0 open, 1 closed (no height)
  bool leaving_ = false, closed_ = false;
};

// Classic, lightning, duel and official: four equal cards (wide) or a strip of 150-pixel cards.
class SimModeShortcuts : public Gtk::Box {
 public:
  explicit SimModeShortcuts(bool strip);
};

// "Sua evolução": the last scores as bars, the best score and the overall accuracy.
class SimEvolutionPanel : public SimPanel {
 public:
  explicit SimEvolutionPanel(const std::optional<IndividualStats>& stats);
};

}  // namespace pexaro
