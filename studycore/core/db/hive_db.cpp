/*
 * Opens seven boxes through the shared BoxStore, hands them out as references and empties them on
 * request. init registers the adapters, fills the members, marks the object ready and then copies
 * two older preferences into the boxes; an accessor throws until its member is filled.
 * wipeAccountData reaches the boxes by name through the store and leaves the members as they are.
 */
#include "core/db/hive_db.h"

#include <stdexcept>

#include "core/db/adapters/activity_item_hive_adapter.h"
#include "core/db/adapters/ai_conversation_adapter.h"
#include "core/db/adapters/pomodoro_config_adapter.h"
#include "core/db/adapters/study_cycle_dashboard_adapter.h"
#include "core/db/adapters/timer_session_entry_adapter.h"
#include "core/json/json_reader.h"
#include "core/log/log.h"
#include "core/prefs/preferences_store.h"

namespace pexaro {

namespace {

template <typename T>
T& boxMember(const std::unique_ptr<T>& p, const char* name) {
  if (!p) throw std::logic_error(std::string("HiveDB.") + name + " has not been initialized");
  return *p;
}

Box& boxMember(const std::shared_ptr<Box>& p, const char* name) {
  if (!p) throw std::logic_error(std::string("HiveDB.") + name + " has not been initialized");
  return *p;
}

template <typename A>
void registerOnce(BoxStore& store) {
  // A repeated init finds the adapters already in the store and skips them.
  if (!store.isAdapterRegistered(A::kTypeId)) store.registerAdapter(std::make_shared<A>());
}

// Features keep references to the typed boxes: a repeated init keeps a wrapper that already
// wraps the open box instead of freeing it under them.
template <typename T>
void keepOrWrap(std::unique_ptr<TypedBox<T>>& slot, BoxStore& store, const char* name, int typeId) {
  std::shared_ptr<Box> box = store.openBox(name);
  // Comparing addresses tells whether the store still holds the box this wrapper was built on. If
  // the store returns a new Box, the wrapper is replaced and references to the old one end there.
  if (slot && &slot->raw() == box.get()) return;
  slot = std::make_unique<TypedBox<T>>(std::move(box), typeId);
}

}  // namespace

HiveDB& HiveDB::instance() {
  static HiveDB db;
  return db;
}

const std::vector<std::string>& HiveDB::boxNames() {
  // wipeAccountData walks this list while init spells the names itself, so a new box must be added
  // in both places or its data survives a wipe.
  static const std::vector<std::string> names{
      "timer_sessions",  "timer_config",     "timer_state",          "timer_sync",
      "user_activities", "ai_conversations", "study_cycle_dashboard"};
  return names;
}

void HiveDB::init() {
  BoxStore& store = BoxStore::instance();
  store.init(BoxStore::defaultDirectory());

  registerOnce<TimerSessionEntryAdapter>(store);
  registerOnce<PomodoroConfigAdapter>(store);
  registerOnce<ActivityItemHiveAdapter>(store);
  registerOnce<AiConversationAdapter>(store);
  registerOnce<StudyCycleDashboardAdapter>(store);

  keepOrWrap(sessions_, store, "timer_sessions", TimerSessionEntryAdapter::kTypeId);
  config_ = store.openBox("timer_config");
  state_ = store.openBox("timer_state");
  sync_ = store.openBox("timer_sync");
  activities_ = store.openBox("user_activities");
  keepOrWrap(conversations_, store, "ai_conversations", AiConversationAdapter::kTypeId);
  keepOrWrap(cycleDashboard_, store, "study_cycle_dashboard", StudyCycleDashboardAdapter::kTypeId);

  // Reached only once every box has opened. The migration uses config_ and activities_ and catches
  // its own standard exceptions, so a bad old preference does not undo readiness.
  ready_ = true;
  migrateFromPreferences();
}

void HiveDB::migrateFromPreferences() {
  try {
    PreferencesStore& prefs = PreferencesStore::instance();
    if (prefs.getBool("hive_migrated_v1").value_or(false)) return;

    // A value already in the box wins over the older preference.
    if (auto text = prefs.getString("timer_pomodoro_config");
        text && !config_->containsKey("pomodoro")) {
      try {
        Json j = parseOrderedJson(*text);
        auto read = [&j](const char* k) {
          int64_t v = json_kinds::integer(j.at(k), k);
          // The range is tested on 64 bits before narrowing: 2147483648, one above INT32_MAX,
          // throws here and the whole configuration is skipped.
          if (v < INT32_MIN || v > INT32_MAX) throw RecordFormatError("out of range");
          return static_cast<int>(v);
        };
        PomodoroConfig c{read("workMinutes"), read("breakMinutes"), read("longBreakMinutes"),
                         read("sessionsUntilLongBreak")};
        config_->put("pomodoro", BoxValue::record(PomodoroConfigAdapter::kTypeId, c));
      } catch (const std::exception& e) {
        debugLog(std::string("📦 HiveDB: older Pomodoro settings skipped: ") + e.what());
      }
    }

    if (auto text = prefs.getString("user_activities_v1");
        text && !activities_->containsKey("items")) {
      try {
        Json j = parseOrderedJson(*text);
        if (!j.is_array()) throw RecordFormatError("not a list");
        // The list is completed before the single put, so one entry that fails to parse drops them
        // all and nothing is written.
        BoxValue::List items;
        for (const auto& e : j) {
          items.push_back(
              BoxValue::record(ActivityItemHiveAdapter::kTypeId, ActivityItem::fromJson(e)));
        }
        activities_->put("items", BoxValue(std::move(items)));
      } catch (const std::exception& e) {
        debugLog(std::string("📦 HiveDB: older activities skipped: ") + e.what());
      }
    }

    // Also reached after a preference was skipped, which is then not tried again. An exception
    // outside the two inner blocks leaves the flag unset, and the next init retries.
    prefs.setBool("hive_migrated_v1", true);
  } catch (const std::exception& e) {
    debugLog(std::string("📦 HiveDB: migration stopped: ") + e.what());
  }
}

void HiveDB::wipeAccountData() noexcept {
  BoxStore& store = BoxStore::instance();
  for (const auto& name : boxNames()) {
    try {
      // Clearing keeps the Box and its wrapper alive for references held elsewhere. Until an init
      // has completed, even an open box is deleted instead.
      if (ready_ && store.isBoxOpen(name)) {
        store.box(name)->clear();
      } else {
        store.deleteBoxFromDisk(name);
      }
    } catch (const std::exception& e) {
      // Falls back to deleting the files; a second failure is logged and the loop goes on to the
      // next name.
      try {
        store.deleteBoxFromDisk(name);
      } catch (const std::exception& e2) {
        debugLog("📦 HiveDB: could not wipe " + name + ": " + e2.what());
      }
    }
  }
}

TypedBox<TimerSessionEntry>& HiveDB::sessions() {
  return boxMember(sessions_, "sessions");
}
Box& HiveDB::config() {
  return boxMember(config_, "config");
}
Box& HiveDB::state() {
  return boxMember(state_, "state");
}
Box& HiveDB::sync() {
  return boxMember(sync_, "sync");
}
Box& HiveDB::activities() {
  return boxMember(activities_, "activities");
}
TypedBox<AiConversation>& HiveDB::conversations() {
  return boxMember(conversations_, "conversations");
}
TypedBox<StudyCycleDashboardSnapshot>& HiveDB::cycleDashboard() {
  return boxMember(cycleDashboard_, "cycleDashboard");
}

void HiveDB::resetForTesting() {
  ready_ = false;
  sessions_.reset();
  config_.reset();
  state_.reset();
  sync_.reset();
  activities_.reset();
  conversations_.reset();
  cycleDashboard_.reset();
}

}  // namespace pexaro
