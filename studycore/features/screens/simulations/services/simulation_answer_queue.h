#pragma once
// Keeps a room's answer book across a restart: in memory for this process (shared with the
// exam's controller) and in the preferences store under "sim_book_" and the room id.

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "features/screens/simulations/models/exam_answer_book.h"

namespace pexaro {

class SimulationAnswerQueue {
 public:
  static SimulationAnswerQueue& instance();

  // Never throw. A room id that is not a UUID is kept in memory only.
  void save(const std::string& roomId, std::shared_ptr<ExamAnswerBook> book,
            std::chrono::milliseconds ttl);
  // The book of this process, else the stored one while it has not expired. An expired or
  // unreadable entry is removed.
  std::shared_ptr<ExamAnswerBook> load(const std::string& roomId);
  void clear(const std::string& roomId);

  // Forgets the books of this process (tests: a restart).
  void resetMemoryForTesting() { mem_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<ExamAnswerBook>> mem_;
};

}  // namespace pexaro
