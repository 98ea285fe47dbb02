#pragma once
// Answers and right answers of one ENEM area of a result.

#include <cmath>
#include <cstdint>

namespace pexaro {

struct DisciplineScore {
  int64_t answered = 0;
  int64_t correct = 0;

  // Percent right, rounded to the nearest integer; 0 without answers.
  int64_t pct() const {
    if (answered == 0) return 0;
    return static_cast<int64_t>(
        std::lround(static_cast<double>(correct) / static_cast<double>(answered) * 100.0));
  }
  bool operator==(const DisciplineScore&) const = default;
};

}  // namespace pexaro
