/*
 * Both labels share one formatter and differ only in whether minutes after the hours are padded.
 */
#include "features/screens/study_cycle/models/cycle_minute_labels.h"

namespace pexaro::cycle {
namespace {

std::string label(int minutes, bool padMinutes) {
  if (minutes <= 0) return "0min";
  const int h = minutes / 60;
  const int m = minutes % 60;
  if (h == 0) return std::to_string(m) + "min";
  if (m == 0) return std::to_string(h) + "h";
  std::string rest = std::to_string(m);
  // 65 gives "1h05" padded and "1h5" unpadded; 5 alone stays "5min".
  if (padMinutes && m < 10) rest.insert(rest.begin(), '0');
  return std::to_string(h) + "h" + rest;
}

}  // namespace

std::string hm(int minutes) {
  return label(minutes, true);
}

std::string examDurationLabel(int minutes) {
  return label(minutes, false);
}

}  // namespace pexaro::cycle
