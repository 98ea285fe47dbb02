#pragma once
// "/simulations/results/<roomId>/gabarito": the answer key of a finished room, question by
// question, with the score, filters for right, wrong and blank questions, and each question
// opening into its statement, marked alternatives, times and the way to the AI tutor.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtkmm/eventbox.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/simulations/models/simulation_answer_key.h"
#include "features/screens/simulations/screens/simulation_answer_key_rules.h"
#include "features/screens/simulations/services/simulation_result.h"

namespace Gtk {
class Box;
class ScrolledWindow;
}  // namespace Gtk

namespace pexaro {

class LazyList;
class Router;

class SimulationAnswerKeyScreen : public Gtk::EventBox {
 public:
  using Fetch = std::function<Task<SimulationResult<SimulationAnswerKeyModel>>(std::string)>;
  // Without a fetch, the mock-exam service's.
  SimulationAnswerKeyScreen(std::string roomId, Router* router, Fetch fetch = {});
  ~SimulationAnswerKeyScreen() override;

  // The screen's back: the room's results.
  void goBack();

  bool loading() const { return loading_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<SimulationAnswerKeyModel>& key() const { return key_; }
  AnswerKeyFilter filter() const { return filter_; }
  void setFilter(AnswerKeyFilter filter);
  void reload();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  static Task<void> load(SimulationAnswerKeyScreen* self, LifetimeObserver alive);
  void rebuildBar();
  // The key as a printable booklet.
  void exportPdf();
  void rebuildBody();
  void rebuildList();
  void applyWidth();
  void bindSlot(Gtk::Widget& row, int index);
  Gtk::Widget* filterBar();

  std::string roomId_;
  Router* router_;
  Fetch fetch_;
  std::optional<SimulationAnswerKeyModel> key_;
  bool loading_ = true;
  std::optional<std::string> error_;
  AnswerKeyFilter filter_ = AnswerKeyFilter::all;
  // The statements and alternatives are drawn in the bank's dark reading theme.
  QuestionsDisplayNotifier display_;
  Gtk::Box* root_ = nullptr;
  Gtk::Box* body_ = nullptr;
  Gtk::Box* barSlot_ = nullptr;
  bool barHasPdf_ = false;
  // Items: the score header, the chips, then the filter's questions (or the empty note).
  LazyList* list_ = nullptr;
  std::vector<const SimulationAnswerKeyQuestion*> shown_;
  int listCount_ = 0;
  int64_t generation_ = 0;  // a new body: every line is made anew
  // The open questions, by their place in the key.
  std::set<int64_t> open_;
  bool wide_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
