#pragma once
// The one record of callbacks through which the Today page's views ask for something to happen;
// the views never navigate or call a service themselves.

#include <functional>
#include <string>

namespace pexaro {

struct TodayStep;
struct TodayEvent;

struct TodayActions {
  std::function<void(const TodayStep&)> openStep;
  std::function<void()> openProfile;
  std::function<void()> openAiChat;
  std::function<void()> openNews;
  std::function<void()> openLeague;
  std::function<void()> openCalendar;
  std::function<void(const TodayEvent&)> openEvent;
  std::function<void()> openStreak;
  std::function<void()> practice;
  std::function<void()> openSearch;
  std::function<void()> refreshPage;
  // Whether a location has a screen yet: a control whose screen is missing is left out or drawn
  // without a tap target.
  std::function<bool(const std::string& location)> canOpen;

  bool can(const std::string& location) const { return !canOpen || canOpen(location); }
};

}  // namespace pexaro
