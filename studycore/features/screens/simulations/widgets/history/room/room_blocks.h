#pragma once
// One finished exam seen as a room: the header card, the podium, the standings,
// the question rundown, the head-to-head and the answer key, and the two
// layouts of the room tab. Stateless views over the room statistics; the answer
// key keeps only whether it is expanded.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "core/utils/responsive.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/widgets/history/ui/stats_rules.h"

namespace Gtk {
class Revealer;
}

namespace pexaro {

class ImplicitValue;

class AnimationController;
class StatsFlowGrid;
class WidgetTickerProvider;

// A medal picture for places 1 to 3, else "#" and the place.
Gtk::Widget* medalWidget(int64_t place, double size, std::optional<LabelStyle> textStyle = {});

class RoomHeaderCard : public Gtk::Box {
 public:
  RoomHeaderCard(const Responsive& r, const RoomInfo& room);
  // "10 de dezembro às 15:30", in local time.
  static std::string startText(int64_t startedAtMs);
};

class RoomPodiumStep : public Gtk::Box {
 public:
  RoomPodiumStep(const Responsive& r, const LeaderboardEntry& entry, int place, double stepHeight);
  ~RoomPodiumStep() override;
  double stepShown() const;  // 0..stepHeight, as drawn now

 private:
  double stepHeight_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> grow_;
};

class RoomPodium : public Gtk::Box {
 public:
  RoomPodium(const Responsive& r, const std::vector<LeaderboardEntry>& leaderboard);
  // Left to right: second, first, third (empty when there is none).
  const std::vector<Gtk::Widget*>& slots() const { return slots_; }

 private:
  std::vector<Gtk::Widget*> slots_;
};

class RoomStandingTile : public Surface {
 public:
  // `openProfile` takes another member's username; own rows and rows without one never open.
  using OpenProfile = std::function<void(const std::string& username)>;
  RoomStandingTile(const Responsive& r, const LeaderboardEntry& entry, int64_t position,
                   OpenProfile openProfile = {});
  ~RoomStandingTile() override;
  bool opensProfile() const { return tappable(); }
  // The hover's eased value (0 at rest, 1 hovered); the user's own row stays at 0.
  double hoverT() const;
  // The small icon after the name of a row that opens a profile; none on other rows.
  Gtk::Widget* hoverIcon() const { return hoverIcon_; }

 private:
  LeaderboardEntry entry_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
  Gtk::Widget* hoverIcon_ = nullptr;
};

class RoomStandings : public Gtk::Box {
 public:
  RoomStandings(const Responsive& r, const std::vector<LeaderboardEntry>& leaderboard,
                RoomStandingTile::OpenProfile openProfile = {});
};

class RoomQuestionRundown : public Gtk::Box {
 public:
  RoomQuestionRundown(const Responsive& r, const std::vector<QuestionStat>& questionStats,
                      const std::vector<MyAnswer>& myAnswers);
  static std::vector<QuestionPoint> points(const std::vector<QuestionStat>& questionStats,
                                           const std::vector<MyAnswer>& myAnswers);
  // The mean accuracy of the answered questions; 0 when none was.
  static double roomAverage(const std::vector<QuestionStat>& questionStats);
};

class RoomHeadToHead : public Gtk::Box {
 public:
  RoomHeadToHead(const Responsive& r, const std::vector<MyAnswer>& myAnswers,
                 const std::vector<QuestionStat>& questionStats);
};

class RoomAnswerKeyCard : public Surface {
 public:
  RoomAnswerKeyCard(const Responsive& r, const GabaritoQuestion& row,
                    const std::optional<MyAnswer>& mine);
};

// Answer-key cards from 230 wide, one to four a row.
class RoomAnswerKeyGrid : public Gtk::Box {
 public:
  RoomAnswerKeyGrid(const Responsive& r, const std::vector<GabaritoQuestion>& gabarito,
                    const std::vector<MyAnswer>& myAnswers);
  StatsFlowGrid* grid() const { return grid_; }

 private:
  StatsFlowGrid* grid_ = nullptr;
};

// The answer-key panel: expands inline on wide windows, opens the whole key
// below 1024.
class RoomAnswerKey : public Gtk::Box {
 public:
  RoomAnswerKey(const Responsive& r, std::vector<GabaritoQuestion> gabarito,
                std::vector<MyAnswer> myAnswers);
  void toggle();
  bool expanded() const { return expanded_; }

 private:
  bool wide_;
  bool expanded_ = false;
  std::vector<GabaritoQuestion> gabarito_;
  std::vector<MyAnswer> myAnswers_;
  Gtk::Revealer* reveal_ = nullptr;
  GlyphIcon* chevron_ = nullptr;
};

// Opens the whole answer key: a dialog from 700 wide, else a bottom sheet.
// Returns at once.
void showGabaritoSheet(Gtk::Widget& context, const std::vector<GabaritoQuestion>& gabarito,
                       const std::vector<MyAnswer>& myAnswers);

// One block of the room view.
Gtk::Widget* roomBlockWidget(const Responsive& r, const RoomStats& stats, RoomBlock block);

// The room tab: the blocks in a 7-part column beside the standings (4 parts)
// from 1024 wide, else one column with the standings last.
class RoomView : public Gtk::ScrolledWindow {
 public:
  RoomView(const Responsive& r, const RoomStats& stats,
           RoomStandingTile::OpenProfile openProfile = {});
  bool wide() const { return wide_; }

 private:
  bool wide_;
};

}  // namespace pexaro
