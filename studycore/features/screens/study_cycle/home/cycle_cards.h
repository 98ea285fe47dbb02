#pragma once
// The cycle home's cards and their framing: the panel, pill and section title every card wears,
// the two buttons, the now card and the round hero (the wheel beside one lane per subject).
// Cards read only `CycleHomeData` and act only through `CycleHomeActions`.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/theme/color.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/study_cycle/home/cycle_home_actions.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"

namespace pexaro {

class CycleWheel;

struct CyclePanelStyle {
  std::optional<EdgeInsets> padding;  // 16 on every side by default
  std::optional<Color> accentBar;
  std::optional<Color> border;
  bool raised = false;
};

// A rounded, bordered box; raised panels are lighter; an accent colour adds a bar on the left.
class CyclePanel : public Surface {
 public:
  explicit CyclePanel(CyclePanelStyle style = {});
};

// A small label in a colour, readable on dark; tappable only with a callback.
Surface* cyclePill(char32_t icon, const std::string& label, Color colour,
                   std::function<void()> onTap = {});

// The upper-case title above a section, with an optional subtitle and trailing element.
Gtk::Box* cycleSectionTitle(char32_t icon, const std::string& label,
                            std::optional<std::string> subtitle = std::nullopt,
                            Gtk::Widget* trailing = nullptr);

// Each intent's colour and icon, as pills and intent lines draw them.
Color cycleIntentColour(BlockIntent intent);
char32_t cycleIntentIcon(BlockIntent intent);

// The gold primary and the outlined secondary button; no callback shows them disabled.
Surface* cycleStudyButton(const std::string& label, char32_t icon, std::function<void()> onTap);
Surface* cycleGhostButton(const std::string& label, char32_t icon, std::function<void()> onTap);

// The block to study now, next, or ahead of the plan, with its actions.
class CycleNowCard : public Gtk::Box {
 public:
  CycleNowCard(const CycleNow& now, const CycleHomeActions& actions, bool restDay, bool windowsOver,
               bool wide, std::optional<std::string> labelOverride = {});
  // Test hook: the block menu last opened, while it is there.
  Gtk::Widget* menu() const { return menu_; }

 private:
  void openMenu(Gtk::Widget& anchor);
  void menuClosed() { menu_ = nullptr; }
  Gtk::Widget* menu_ = nullptr;
  CycleNow now_;
  CycleHomeActions actions_;
};

// "SUA RODADA": the wheel and the subject lanes.
class CycleRoundHero : public Gtk::Box {
 public:
  CycleRoundHero(const CycleHomeData& data, std::function<void()> onDistribution, double width);
  CycleWheel& wheel() { return *wheel_; }

 private:
  CycleWheel* wheel_ = nullptr;
};

}  // namespace pexaro
