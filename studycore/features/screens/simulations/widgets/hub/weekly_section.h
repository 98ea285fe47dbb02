#pragma once
// This week's challenges on the hub: a header with the time left in the week, then one card per
// track with who took it, the student's own result and the one button that starts, continues or
// ranks it. The same on desktop and narrow windows; only the host's width differs.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "features/screens/simulations/models/simulation_invites.h"

namespace pexaro {

class Surface;
class SimTag;

class SimWeeklyCard : public Gtk::Box {
 public:
  // `starting`: this card's track is being started (spinner, no action). `onStart` starts or
  // continues the challenge.
  SimWeeklyCard(WeeklyChallenge challenge, bool starting, std::function<void()> onStart);

  const WeeklyChallenge& challenge() const { return challenge_; }
  // Test hooks.
  Surface& body() { return *body_; }
  Surface& button() { return *button_; }
  Surface& rankingIcon() { return *rankingIcon_; }
  std::string buttonLabel() const;
  bool busy() const { return starting_; }

 private:
  void openRanking();
  Gtk::Widget* buildHeader();
  Gtk::Widget* buildCrowd();
  Gtk::Widget* buildMyResult();
  Surface* buildCta();

  WeeklyChallenge challenge_;
  bool starting_;
  std::function<void()> onStart_;
  Surface* body_ = nullptr;
  Surface* button_ = nullptr;
  Surface* rankingIcon_ = nullptr;
  Gtk::Label* buttonText_ = nullptr;
};

class SimWeeklySection : public Gtk::Box {
 public:
  using OnStart = std::function<void(const WeeklyChallenge&)>;
  SimWeeklySection(WeeklyChallenges challenges, std::optional<std::string> startingTrack,
                   OnStart onStart);
  // New inputs, as when the hub rebuilds.
  void update(WeeklyChallenges challenges, std::optional<std::string> startingTrack);

  const std::vector<SimWeeklyCard*>& cards() const { return cards_; }
  std::string endsLabel() const;

 private:
  void rebuildCards();
  WeeklyChallenges challenges_;
  std::optional<std::string> startingTrack_;
  OnStart onStart_;
  SimTag* ends_ = nullptr;
  Gtk::Box cardsBox_;
  std::vector<SimWeeklyCard*> cards_;
};

}  // namespace pexaro
