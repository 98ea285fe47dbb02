#pragma once
// The Practice tab's two layouts over one snapshot and one actions record: wide (title and
// search in a row, the tools in three columns, the quick starts beside the coming dates) and
// narrow (one list with horizontal strips). The views only draw and call the actions.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/scrolledwindow.h>

#include "features/pages/practice/models/practice_snapshot.h"

namespace Gtk {
class Grid;
}

namespace pexaro {

struct PracticeActions {
  std::function<void(const std::string& route)> onOpen;
  std::function<void()> onSearch;
  std::function<void(const TodayEvent&)> onEvent;
  std::function<void()> onCalendar;   // empty: no calendar link
  std::function<void()> onOlympiads;  // empty: no "Ver todas"
};

// The wide layout from this available width on.
inline constexpr double kPracticeWideFrom = 980;
inline bool practiceWideLayout(double width) {
  return width >= kPracticeWideFrom;
}

Gtk::Widget* practiceTitle(bool large);
Gtk::Widget* practiceSearchField(std::function<void()> onTap, bool aiAllowed, bool keyHint);
Gtk::Widget* practiceSectionTitle(const std::string& title,
                                  const std::optional<std::string>& subtitle,
                                  const std::optional<std::string>& actionLabel = std::nullopt,
                                  std::function<void()> onAction = {});
// Rows of `columns` equal cells; the last row's missing cells stay empty.
Gtk::Grid* practiceToolGrid(const std::vector<PracticeTool>& tools, int columns,
                            const std::function<void(const PracticeTool&)>& open, bool compact);
Gtk::Widget* practiceToolCard(const PracticeTool& tool, std::function<void()> onTap, bool compact);
Gtk::Grid* practiceQuickGrid(const PracticeSnapshot& snapshot, const PracticeActions& actions);
Gtk::Widget* practiceQuickStartTile(const PracticeQuickStart& start, std::function<void()> onTap);
Gtk::Widget* practiceEventChip(const TodayEvent& event, std::function<void()> onTap);

class PracticeLayout : public Gtk::EventBox {
 public:
  PracticeLayout(bool wide, const PracticeActions& actions);
  ~PracticeLayout() override;

  void update(const PracticeSnapshot& snapshot);
  bool wide() const { return wide_; }
  Gtk::ScrolledWindow& scroller() { return scroller_; }
  // What is on screen (tests).
  Gtk::Grid* toolGrid() const { return toolGrid_; }
  bool showsEventsCard() const { return eventsCard_ != nullptr; }
  int eventChipCount() const { return eventChips_; }
  bool showsQuickStarts() const { return quickShown_; }

 private:
  Gtk::Widget* entrance(Gtk::Widget& child, int index);
  void buildWide();
  void buildNarrow();
  void fillWide(const PracticeSnapshot& s);
  void fillNarrow(const PracticeSnapshot& s);
  void setSearch(bool aiAllowed);

  bool wide_;
  const PracticeActions& actions_;
  std::optional<PracticeSnapshot> last_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box* content_ = nullptr;
  Gtk::Box* searchHolder_ = nullptr;
  std::optional<bool> searchAi_;
  Gtk::Box* toolsHolder_ = nullptr;
  Gtk::Box* toolsSection_ = nullptr;
  Gtk::Box* quickHolder_ = nullptr;
  Gtk::Box* quickSection_ = nullptr;
  Gtk::Box* eventsHolder_ = nullptr;
  Gtk::Box* eventsSection_ = nullptr;
  Gtk::Box* bottomRow_ = nullptr;
  Gtk::Grid* toolGrid_ = nullptr;
  Gtk::Widget* eventsCard_ = nullptr;
  int eventChips_ = 0;
  bool quickShown_ = false;
};

}  // namespace pexaro
