#pragma once
// The home's smaller cards, each shown only when it has something to say: the mastery check-ins
// waiting for an answer, the banners of an exam today or tomorrow and of passed exam dates, the
// nudge to talk to the AI about a week gone short, and the first-use tip.

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "features/screens/study_cycle/home/cycle_home_actions.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"

namespace pexaro {

class Router;

// "Uma pergunta rápida": three answers for each pending check-in; disabled while busy.
class CycleCheckinsCard : public Gtk::Box {
 public:
  CycleCheckinsCard(const std::vector<StudyPendingCheckin>& checkins,
                    const CycleHomeActions& actions);

 private:
  CycleHomeActions actions_;
};

// An exam today or tomorrow; not tappable.
Gtk::Widget* cycleExamNoticeBanner(const StudyExamNotice& notice);
// A passed exam date; a tap resolves it.
Gtk::Widget* cycleDeadlinePassedBanner(const StudyCycleGroup& group, bool withLabel,
                                       std::function<void()> onTap);

// Today's exam notices, then a banner per group whose exam date passed; empty when neither.
class CycleHomeAlerts : public Gtk::Box {
 public:
  CycleHomeAlerts(const CycleHomeData& data, const CycleHomeActions& actions);
  bool empty() const { return count_ == 0; }

 private:
  CycleHomeActions actions_;
  int count_ = 0;
};

// "A semana está apertada": hidden for the week once dismissed, and without AI access.
class CycleAiNudgeCard : public Gtk::Box {
 public:
  CycleAiNudgeCard(const StudyCycleState& state, Router* router);
  static bool shouldConsider(const StudyCycleState& state);
  bool shown() const { return visible_; }

 private:
  void dismiss();
  void rebuild();
  std::string key_;
  std::string text_;
  Router* router_;
  bool visible_ = false;
};

// Explains once how studying from the home works.
class CycleFirstUseTip : public Gtk::Box {
 public:
  explicit CycleFirstUseTip(std::function<void()> onHowItWorks);
  bool shown() const { return visible_; }

 private:
  void dismiss();
  std::function<void()> onHowItWorks_;
  bool visible_ = false;
};

}  // namespace pexaro
