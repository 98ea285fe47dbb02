#pragma once
// Lengths of time as the study cycle writes them.

#include <string>

namespace pexaro::cycle {

// The cycle's minutes label: "0min" at 0 or less, "45min", "2h", "1h05", "16h40" (minutes after
// the hours always two digits).
std::string hm(int minutes);

// A mock exam's length: like `hm` but the minutes after the hours are not padded ("2h30",
// "4h5"); 0 gives "0min".
std::string examDurationLabel(int minutes);

}  // namespace pexaro::cycle
