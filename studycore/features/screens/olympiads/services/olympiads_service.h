#pragma once
// The olympiad catalog's backend reads.

#include <vector>

#include "core/async/task.h"
#include "core/models/olympiad.h"

namespace pexaro {

class OlympiadsService {
 public:
  static OlympiadsService& instance();

  // Active olympiads that have questions, by name; restricted ones only when asked for.
  // Failures reach the caller.
  Task<std::vector<Olympiad>> getStudyList(bool includeRestricted = true);
};

}  // namespace pexaro
