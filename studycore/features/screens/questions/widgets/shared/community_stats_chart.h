#pragma once
// How the community answered a question: a bar per alternative (the correct one green, the
// reader's wrong choice red), a ring of right against wrong and the number of answers.

#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "features/screens/questions/models/answer_result.h"

namespace pexaro {

class QuestionsDisplayNotifier;

struct CommunityStatsChartInput {
  CommunityStats stats;
  std::vector<std::string> labels;  // under the bars
  std::vector<std::string> ids;     // the keys of the counts, parallel to labels
  std::optional<std::string> correctId;
  std::optional<std::string> selectedId;
};

// Empty when there are no attempts. Colours are read from `display` when built.
class CommunityStatsChart : public Gtk::Box {
 public:
  CommunityStatsChart(CommunityStatsChartInput input, QuestionsDisplayNotifier& display);
  const CommunityStatsChartInput& input() const { return input_; }

 private:
  CommunityStatsChartInput input_;
};

// The framed forms of both families: the dialog (640 wide) or the sheet card.
Gtk::Widget* buildCommunityStatsDialog(CommunityStatsChartInput input,
                                       QuestionsDisplayNotifier& display);
Gtk::Widget* buildCommunityStatsSheet(CommunityStatsChartInput input,
                                      QuestionsDisplayNotifier& display, bool enemTitle);

}  // namespace pexaro
