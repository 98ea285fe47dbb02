#pragma once
// Card bodies over the snapshot's topic lists, in the order received: "Onde você mais investiu"
// (ranked, each bar relative to the first) and "Precisa de atenção" (when each topic was last
// studied, and the button that opens the week's queue).

#include <functional>
#include <vector>

#include <gtkmm/box.h>

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/dashboard/cards/cycle_card_rules.h"

namespace pexaro {

class Surface;

class TopTopicsList : public Gtk::Box {
 public:
  TopTopicsList(const Responsive& r, const std::vector<DashTopic>& topics);
  bool empty() const { return empty_; }

 private:
  bool empty_;
};

class NeglectedTopicsList : public Gtk::Box {
 public:
  NeglectedTopicsList(const Responsive& r, const std::vector<DashTopic>& topics,
                      std::function<void()> onOpenQueue);
  bool empty() const { return queueButton_ == nullptr; }
  // The button under the rows; none for an empty list.
  Surface* queueButton() { return queueButton_; }

 private:
  Surface* queueButton_ = nullptr;
};

}  // namespace pexaro
