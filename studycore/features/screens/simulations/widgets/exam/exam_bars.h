#pragma once
// The small bars and buttons the exam screen is assembled from: previous/next under a question
// (narrow windows), the thin answered bar, the app bar's previous/next, the other members'
// progress, the review-flag toggle of a card, the narrow-layout notice and the hand-in dialog's
// rows. None holds exam state; actions go to the controller or to the screen's callbacks.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include "core/notify/change_notifier.h"
#include "core/notify/value_notifier.h"
#include "core/theme/color.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/models/simulation_question.h"

namespace pexaro {

class QuestionsDisplayNotifier;
class SimulationExamController;

namespace exambars {
class NavButton;
}

// "Anterior", "3 / 10", "Próxima" under the question; calls the controller's prev and next.
// Follows the controller and the display theme.
class ExamBottomBar : public Gtk::Box {
 public:
  ExamBottomBar(SimulationExamController& controller, QuestionsDisplayNotifier& display);
  ~ExamBottomBar() override;
  void refresh();
  Surface& prevButton();
  Surface& nextButton();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  SimulationExamController& controller_;
  QuestionsDisplayNotifier& display_;
  exambars::NavButton* prev_ = nullptr;
  exambars::NavButton* next_ = nullptr;
  Gtk::Label* position_ = nullptr;
  Subscription listening_, theming_;
};

// A thin green bar of answered / n across the question area. Follows the controller.
class ExamAnsweredBar : public Gtk::DrawingArea {
 public:
  explicit ExamAnsweredBar(SimulationExamController& controller);
  void refresh();
  double value() const { return value_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  SimulationExamController& controller_;
  double value_ = 0;
  Subscription listening_;
};

// "Retornar" / "Avançar" of the wide single-column app bar. Brand while hovered, faded and
// inert while disabled.
class AppBarNavBtn : public Surface {
 public:
  AppBarNavBtn(char32_t icon, const std::string& label, bool iconBeforeLabel, bool enabled,
               std::function<void()> onTap, QuestionsDisplayNotifier& display);
  ~AppBarNavBtn() override;
  void setNavEnabled(bool enabled);
  bool navEnabled() const { return enabled_; }

 private:
  void applyLook();
  QuestionsDisplayNotifier& display_;
  std::function<void()> onTap_;
  bool enabled_;
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* label_ = nullptr;
  Subscription theming_;
};

// How far the other members of a group room have got; nothing at all when there are none.
class ExamLiveProgressStrip : public Gtk::Box {
 public:
  ExamLiveProgressStrip(ValueNotifier<std::vector<LiveMemberProgress>>& members,
                        int64_t questionCount);
  ~ExamLiveProgressStrip() override;
  // Chips shown now.
  int chipCount() const { return chips_; }

 private:
  void rebuild();
  ValueNotifier<std::vector<LiveMemberProgress>>& members_;
  int64_t questionCount_;
  Gtk::Box* row_ = nullptr;
  int chips_ = 0;
  Subscription listening_;
};

// "Revisar" / "Revisar?" in a question card's header. Without a callback (flags may not change)
// it is inert with the basic pointer.
class FlagButton : public Surface {
 public:
  FlagButton(bool flagged, std::function<void()> onTap, QuestionsDisplayNotifier& display);
  ~FlagButton() override;
  void update(bool flagged, std::function<void()> onTap);
  bool flagged() const { return flagged_; }

 private:
  void applyLook();
  QuestionsDisplayNotifier& display_;
  bool flagged_;
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* label_ = nullptr;
  Subscription theming_;
};

// "Sua tela está estreita para duas colunas. Mostrando uma por vez."
class NarrowGridNotice : public Gtk::Box {
 public:
  NarrowGridNotice();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

// One statistic row of the hand-in confirmation: icon, "label: " in grey, value in the colour.
class DialogStat : public Gtk::Box {
 public:
  DialogStat(char32_t icon, const std::string& label, const std::string& value, Color colour);
};

}  // namespace pexaro
