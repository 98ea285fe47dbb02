#pragma once
// "/tempo-esgotado": today's guardian limit is reached. Says who set it and how long it is, and
// offers to check again or to sign out.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/overlay.h>

#include "core/async/task.h"

namespace pexaro {

struct TimeUpInfo {
  std::optional<int> dailyLimitMinutes;
  std::optional<std::string> guardianName;
};

// "45 minutos", "1 hora", "2 horas", "1 h 30 min", "um limite".
std::string timeUpLimitText(std::optional<int> minutes);
std::string timeUpSentence(const TimeUpInfo& info);

class TimeUpScreen : public Gtk::Overlay {
 public:
  // `checkAgain` refreshes the guardian status and syncs the usage tracker.
  TimeUpScreen(std::function<TimeUpInfo()> info, std::function<Task<void>()> checkAgain,
               std::function<Task<void>()> signOut);
  ~TimeUpScreen() override;
  bool handleBack() { return false; }
  void checkAgain();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

Gtk::Widget* makeTimeUpScreen(std::function<TimeUpInfo()> info,
                              std::function<Task<void>()> checkAgain,
                              std::function<Task<void>()> signOut);

}  // namespace pexaro
