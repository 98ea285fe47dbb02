#include "features/screens/simulations/services/simulation_answer_queue.h"

#include <exception>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/time/clock.h"
#include "features/screens/simulations/services/simulation_room_id.h"

namespace pexaro {

namespace {
std::string answerQueueKey(const std::string& roomId) {
  return "sim_book_" + roomId;
}
}  // namespace

SimulationAnswerQueue& SimulationAnswerQueue::instance() {
  static SimulationAnswerQueue queue;
  return queue;
}

void SimulationAnswerQueue::save(const std::string& roomId, std::shared_ptr<ExamAnswerBook> book,
                                 std::chrono::milliseconds ttl) {
  if (!book) return;
  mem_[roomId] = book;
  if (!isSimulationRoomId(roomId)) return;
  try {
    Json entry = Json::object();
    entry["book"] = book->toJson();
    entry["expires_at"] = Clock::instance().nowMs() + ttl.count();
    PreferencesStore::instance().setString(answerQueueKey(roomId), entry.dump());
  } catch (const std::exception& e) {
    debugLog("📝 SimulationAnswerQueue.save: {}", e.what());
  }
}

std::shared_ptr<ExamAnswerBook> SimulationAnswerQueue::load(const std::string& roomId) {
  if (auto it = mem_.find(roomId); it != mem_.end()) return it->second;
  if (!isSimulationRoomId(roomId)) return nullptr;
  try {
    auto text = PreferencesStore::instance().getString(answerQueueKey(roomId));
    if (!text) return nullptr;
    bool unreadable = false;
    std::shared_ptr<ExamAnswerBook> book;
    bool fresh = false;
    try {
      Json entry = Json::parse(*text);
      const Json* expires = json_kinds::present(entry, "expires_at");
      if (expires && expires->is_number() && Clock::instance().nowMs() <= expires->get<int64_t>()) {
        fresh = true;
        book = std::make_shared<ExamAnswerBook>(ExamAnswerBook::fromJson(entry.at("book")));
      }
    } catch (const std::exception& e) {
      // A corrupt entry would fail every later load too: it goes.
      debugLog("📝 SimulationAnswerQueue.load: unreadable book: {}", e.what());
      unreadable = true;
    }
    if (unreadable || !fresh) {
      clear(roomId);
      return nullptr;
    }
    mem_[roomId] = book;
    debugLog("📝 SimulationAnswerQueue.load: {} answered", book->answeredCount());
    return book;
  } catch (const std::exception& e) {
    debugLog("📝 SimulationAnswerQueue.load: {}", e.what());
  }
  return nullptr;
}

void SimulationAnswerQueue::clear(const std::string& roomId) {
  mem_.erase(roomId);
  if (!isSimulationRoomId(roomId)) return;
  try {
    auto& prefs = PreferencesStore::instance();
    prefs.remove(answerQueueKey(roomId));
    if (prefs.containsKey("sim_draft_" + roomId)) prefs.remove("sim_draft_" + roomId);
  } catch (const std::exception& e) {
    debugLog("📝 SimulationAnswerQueue.clear: {}", e.what());
  }
}

}  // namespace pexaro
