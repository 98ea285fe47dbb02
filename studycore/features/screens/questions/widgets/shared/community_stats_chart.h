#pragma once
// How the community answered a question: a bar per alternative (the correct one green, the
// reader's wrong choice red), a ring of right against wrong and the number of answers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "features/screens/questions/models/answer_result.h"

namespace pexaro {

class AnimationController;
class QuestionsDisplayNotifier;
class WidgetTickerProvider;

struct CommunityStatsChartInput {
  CommunityStats stats;
  std::vector<std::string> labels;  // under the bars
  std::vector<std::string> ids;     // the keys of the counts, parallel to labels
  std::optional<std::string> correctId;
  std::optional<std::string> selectedId;
};

// Empty when there are no attempts. Colours are read from `display` when built.
// The bars and the ring grow from nothing over 400 ms once shown.
class CommunityStatsChart : public Gtk::Box {
 public:
  static constexpr int kGrowMs = 400;
  CommunityStatsChart(CommunityStatsChartInput input, QuestionsDisplayNotifier& display);
  ~CommunityStatsChart() override;
  const CommunityStatsChartInput& input() const { return input_; }
  // How far the bars and the ring have grown, 0 to 1 (eased).
  double grown() const;

 protected:
  void on_map() override;

 private:
  CommunityStatsChartInput input_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> grow_;
  std::vector<Gtk::Widget*> painted_;
};

// The framed forms of both families: the dialog (640 wide) or the sheet card.
Gtk::Widget* buildCommunityStatsDialog(CommunityStatsChartInput input,
                                       QuestionsDisplayNotifier& display);
Gtk::Widget* buildCommunityStatsSheet(CommunityStatsChartInput input,
                                      QuestionsDisplayNotifier& display, bool enemTitle);

}  // namespace pexaro
