#pragma once
// The owner's editors and pickers of the showcase: goals and declared results (written at once
// through the showcase service), and the featured olympiads and pinned emblems (handed back to
// the caller). Each opens as a dialog on windows from 700 wide and as a bottom sheet below.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/task.h"
#include "core/models/olympiad.h"
#include "core/router/router.h"
#include "features/user/profile/models/olympics.h"

namespace pexaro {

// Completes with true after a save or a delete, with nothing when closed without either.
PushResult showGoalEditor(Gtk::Widget& context, std::optional<ProfileGoal> existing = std::nullopt);
PushResult showMedalEditor(Gtk::Widget& context,
                           std::optional<OlympicMedal> existing = std::nullopt);
// Completes with the chosen std::vector<OlympiadRef> (in the order of taps), or nothing.
PushResult pickFeaturedOlympiads(Gtk::Widget& context, std::vector<OlympiadRef> current);
// Completes with the pinned std::vector<std::string> achievement ids in pin order, or nothing.
PushResult pickShowcaseEmblems(Gtk::Widget& context, std::vector<std::string> pinned,
                               int64_t slots);

// The searchable list of active olympiads, loaded once from the catalogue.
class OlympiadPickList : public Gtk::Box {
 public:
  OlympiadPickList(std::function<void(const OlympiadRef&)> onPick, std::optional<int> cap);
  void setSelected(std::vector<std::string> ids);
  bool loaded() const { return all_.has_value(); }
  // The olympiads listed for the current query.
  std::vector<std::string> shownIds() const;

 private:
  void rebuild();
  static Task<void> load(OlympiadPickList* self);

  std::function<void(const OlympiadRef&)> onPick_;
  std::optional<int> cap_;
  std::vector<std::string> selected_;
  std::optional<std::vector<Olympiad>> all_;
  std::vector<std::string> shown_;
  Gtk::Entry search_;
  Gtk::ScrolledWindow scroll_;
  Gtk::Box rows_;
};

}  // namespace pexaro
