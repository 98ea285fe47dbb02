#include "features/screens/timer/services/user_activity_service.h"

#include <exception>

#include "core/db/adapters/activity_item_hive_adapter.h"
#include "core/db/hive_db.h"
#include "core/log/log.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "features/screens/timer/services/timer_supabase_service.h"

namespace pexaro {

namespace {

constexpr const char* kActivitiesTable = "user_activities";
constexpr const char* kActivitiesKey = "items";

std::optional<std::vector<ActivityItem>> activitiesFromDevice() {
  try {
    auto v = HiveDB::instance().activities().get(kActivitiesKey);
    if (!v || !v->isList()) return std::nullopt;
    std::vector<ActivityItem> out;
    for (const auto& e : v->asList()) {
      if (const auto* item = e.recordAs<ActivityItem>()) out.push_back(*item);
    }
    return out;
  } catch (const std::exception& e) {
    debugLog("UserActivityService device copy: {}", e.what());
  }
  return std::nullopt;
}

}  // namespace

UserActivityService& UserActivityService::instance() {
  static UserActivityService service;
  return service;
}

std::vector<ActivityItem> UserActivityService::activities() const {
  if (rows_.empty()) return ActivityItem::defaults();
  std::vector<ActivityItem> out;
  for (const auto& builtin : ActivityItem::defaults()) {
    const ActivityItem* stored = nullptr;
    for (const auto& r : rows_) {
      if (r.key == builtin.key) {
        stored = &r;
        break;
      }
    }
    out.push_back(stored ? *stored : builtin);
  }
  const auto& builtins = ActivityItem::builtinKeys();
  for (const auto& r : rows_) {
    if (!builtins.count(r.key)) out.push_back(r);
  }
  return out;
}

ActivityItem UserActivityService::resolve(std::string_view key) const {
  for (auto& item : activities()) {
    if (item.key == key) return item;
  }
  return ActivityItem::estudo;
}

void UserActivityService::replaceActivities(std::vector<ActivityItem> rows) {
  rows_ = std::move(rows);
  notifyListeners();
}

void UserActivityService::reset() {
  rows_.clear();
  loaded_ = false;
  loading_ = false;
  owner_.reset();
  notifyListeners();
}

void UserActivityService::saveToCache() const {
  try {
    BoxValue::List list;
    for (const auto& r : rows_)
      list.push_back(BoxValue::record(ActivityItemHiveAdapter::kTypeId, r));
    HiveDB::instance().activities().put(kActivitiesKey, BoxValue(std::move(list)));
  } catch (const std::exception& e) {
    debugLog("UserActivityService device write: {}", e.what());
  }
}

Task<void> UserActivityService::load() {
  auto user = TimerSupabaseService::currentUserId();
  const std::string who = user.value_or("");
  if (loading_) co_return;
  // Another account's rows never serve this one: the catalogue starts afresh.
  if (owner_ != who) {
    if (owner_) rows_.clear();
    loaded_ = false;
    owner_ = who;
  }
  if (loaded_) co_return;
  loading_ = true;
  if (auto device = activitiesFromDevice(); device && !device->empty()) {
    rows_ = std::move(*device);
    notifyListeners();
  }
  if (!user) {
    loaded_ = true;
    loading_ = false;
    notifyListeners();
    co_return;
  }
  bool ok = false;
  try {
    auto res = co_await SupabaseClient::instance()
                   .from(kActivitiesTable)
                   .select("*")
                   .eq("user_id", *user)
                   .order("display_order", true)
                   .execute();
    if (!res.data.is_array()) throw RecordFormatError("activities reply is not a list");
    std::vector<ActivityItem> rows;
    for (const auto& row : res.data) rows.push_back(ActivityItem::fromJson(Json(row)));
    // Rows that arrive after a sign-out or a switch are not the current user's.
    if (TimerSupabaseService::currentUserId() == user && owner_ == who) {
      rows_ = std::move(rows);
      ok = true;
    }
  } catch (const std::exception& e) {
    debugLog("UserActivityService.load: {}", e.what());
  }
  loading_ = false;
  if (!ok) co_return;  // the device rows stay; the next call tries again
  loaded_ = true;
  saveToCache();
  notifyListeners();
}

Task<std::optional<ActivityItem>> UserActivityService::upsert(ActivityItem item) {
  auto user = TimerSupabaseService::currentUserId();
  if (!user) co_return std::nullopt;
  int64_t position = static_cast<int64_t>(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].key == item.key) {
      position = static_cast<int64_t>(i);
      break;
    }
  }
  Json row = item.toSupabaseJson(position);
  row["user_id"] = *user;
  ActivityItem stored;
  try {
    auto res = co_await SupabaseClient::instance()
                   .from(kActivitiesTable)
                   .upsert(nlohmann::json(row), "user_id,key")
                   .select("*")
                   .single()
                   .execute();
    stored = ActivityItem::fromJson(
        Json(res.data.is_array() && !res.data.empty() ? res.data[0] : res.data));
  } catch (const PostgrestException&) {
    throw;
  } catch (const std::exception& e) {
    debugLog("UserActivityService.upsert: {}", e.what());
    co_return std::nullopt;
  }
  bool replaced = false;
  for (auto& r : rows_) {
    if (r.key == stored.key) {
      r = stored;
      replaced = true;
      break;
    }
  }
  if (!replaced) rows_.push_back(stored);
  saveToCache();
  notifyListeners();
  co_return stored;
}

Task<bool> UserActivityService::remove(std::string key) {
  auto user = TimerSupabaseService::currentUserId();
  if (!user) co_return false;
  try {
    co_await SupabaseClient::instance()
        .from(kActivitiesTable)
        .remove()
        .eq("user_id", *user)
        .eq("key", key)
        .execute();
  } catch (const std::exception& e) {
    debugLog("UserActivityService.delete: {}", e.what());
    co_return false;
  }
  std::erase_if(rows_, [&key](const ActivityItem& r) { return r.key == key; });
  saveToCache();
  notifyListeners();
  co_return true;
}

}  // namespace pexaro
