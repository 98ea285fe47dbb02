#pragma once
// The group detail's prompts and its folding panel: the question whether the first phase was
// passed (it writes the exam stage itself), and the panel that opens and closes over the time
// distribution with its arrow turning.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/box.h>

#include "core/theme/color.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

class StudyCycleController;
class Surface;
class ImplicitValue;
class WidgetTickerProvider;

// "A próxima prova é a 2ª fase. Você passou?" with "Passei" and "Não passei dessa vez". Its
// toasts go to `screen`, and nothing follows a write once `screen` is gone. `onNotPassed` runs
// after the second answer was saved.
class StagePromptBanner : public Gtk::Box {
 public:
  StagePromptBanner(const StudyCycleGroup& group, StudyCycleController& controller,
                    Gtk::Widget& screen, std::function<void()> onNotPassed);
};

// A tappable header (icon, title over subtitle, an arrow) over content shown only while open.
class CollapsiblePanel : public Gtk::Box {
 public:
  CollapsiblePanel(char32_t icon, const std::string& title, const std::string& subtitle,
                   Gtk::Widget& content, bool open = false,
                   std::function<void(bool open)> onToggle = {});
  ~CollapsiblePanel() override;
  bool open() const { return open_; }
  void toggle();

 private:
  Gtk::Widget& content_;
  bool open_;
  std::function<void(bool)> onToggle_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> turn_;
};

}  // namespace pexaro
