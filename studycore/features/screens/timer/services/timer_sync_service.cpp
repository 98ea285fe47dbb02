#include "features/screens/timer/services/timer_sync_service.h"

#include <glib.h>

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "core/db/hive_db.h"
#include "core/log/log.h"
#include "core/user/ledger_feed.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/focus_dashboard_service.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

namespace {

constexpr const char* kTimerPendingKey = "pending";
// Id → the user who queued it, so that a queued id never uploads under another account.
constexpr const char* kTimerPendingOwnersKey = "pending_owners";

std::string timerLower(const std::string& s) {
  gchar* down = g_utf8_strdown(s.c_str(), static_cast<gssize>(s.size()));
  std::string out = down ? down : "";
  g_free(down);
  return out;
}

bool timerHasId(const std::vector<std::string>& v, const std::string& id) {
  return std::find(v.begin(), v.end(), id) != v.end();
}

std::vector<std::string> storedTimerPending() {
  try {
    auto v = HiveDB::instance().sync().get(kTimerPendingKey);
    if (!v || !v->isList()) return {};
    std::vector<std::string> out;
    for (const auto& e : v->asList()) {
      if (!e.isString()) return {};
      out.push_back(e.asString());
    }
    return out;
  } catch (const std::exception& e) {
    debugLog("TimerSyncService pending read: {}", e.what());
    return {};
  }
}

BoxValue storedTimerPendingOwners() {
  try {
    auto v = HiveDB::instance().sync().get(kTimerPendingOwnersKey);
    if (v && v->isMap()) return *v;
  } catch (const std::exception&) {
  }
  return BoxValue(BoxValue::Map{});
}

// The summaries are stale: the dashboard first (local only), then the cockpit, whose refresh
// with detection the timer screen's own refresh after a save then shares.
void notifyTimerSessionsChanged() {
  spawn(FocusDashboardService::instance().invalidate());
  spawn(FocusCockpitService::instance().invalidate());
  TimerSyncEvents::instance().sessionsChanged().notifyListeners();
}

}  // namespace

TimerSyncEvents& TimerSyncEvents::instance() {
  static TimerSyncEvents events;
  return events;
}

std::string TimerSyncService::describeRejection(const std::optional<std::string>& message) {
  static const std::pair<const char*, const char*> table[] = {
      {"conflito",
       "Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro aparelho."},
      {"neste horário",
       "Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro aparelho."},
      {"30 dias", "Sessão de mais de 30 dias atrás não pode ser registrada."},
      {"ainda não terminou",
       "O horário dessa sessão ainda não passou. Confira a hora do aparelho."},
      {"16 horas", "Você já registrou 16 horas hoje, que é o limite por dia."},
      {"pausas não podem", "Pausa acima de 30 minutos não entra no histórico."},
      {"2 horas", "Sessão acima de 2 horas não entra no histórico."},
      {"5 minutos", "Menos de 5 minutos não entra no histórico."},
      {"1 minuto", "Menos de 1 minuto não entra no histórico."},
      {"atividade", "Essa atividade não existe mais. Escolha outra."},
      {"tag", "As tags precisam ter de 1 a 30 caracteres, no máximo 5."},
      {"notas", "A anotação passou de 500 caracteres."},
  };
  std::string text = timerLower(message.value_or(""));
  for (const auto& [fragment, sentence] : table) {
    if (text.find(fragment) != std::string::npos) return sentence;
  }
  return "O servidor recusou essa sessão. Tente de novo.";
}

std::vector<std::string> TimerSyncService::pendingIds() {
  auto ids = storedTimerPending();
  auto user = TimerSupabaseService::currentUserId().value_or("");
  BoxValue owners = storedTimerPendingOwners();
  std::vector<std::string> out;
  for (auto& id : ids) {
    const BoxValue* owner = owners.find(id);
    if (!owner || !owner->isString() || owner->asString().empty() || owner->asString() == user)
      out.push_back(std::move(id));
  }
  return out;
}

void TimerSyncService::addPending(const std::string& id) {
  try {
    auto ids = storedTimerPending();
    if (!timerHasId(ids, id)) ids.push_back(id);
    BoxValue owners = storedTimerPendingOwners();
    owners.set(id, TimerSupabaseService::currentUserId().value_or(""));
    HiveDB::instance().sync().put(kTimerPendingOwnersKey, owners);
    storePending(ids);
  } catch (const std::exception& e) {
    debugLog("TimerSyncService pending add: {}", e.what());
  }
}

void TimerSyncService::removePending(const std::string& id) {
  auto ids = storedTimerPending();
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it == ids.end()) return;
  ids.erase(it);
  storePending(ids);
}

void TimerSyncService::storePending(const std::vector<std::string>& ids) {
  try {
    BoxValue::List list;
    for (const auto& id : ids) list.emplace_back(id);
    HiveDB::instance().sync().put(kTimerPendingKey, BoxValue(std::move(list)));
    // Owners of ids that left the list are forgotten.
    BoxValue owners = storedTimerPendingOwners();
    BoxValue::Map kept;
    for (auto& [k, v] : owners.asMap()) {
      if (timerHasId(ids, k)) kept.emplace_back(k, v);
    }
    HiveDB::instance().sync().put(kTimerPendingOwnersKey, BoxValue(std::move(kept)));
  } catch (const std::exception& e) {
    debugLog("TimerSyncService pending store: {}", e.what());
  }
}

void TimerSyncService::clearPending() {
  try {
    HiveDB::instance().sync().remove(kTimerPendingKey);
    HiveDB::instance().sync().remove(kTimerPendingOwnersKey);
  } catch (const std::exception& e) {
    debugLog("TimerSyncService pending clear: {}", e.what());
  }
}

Task<SessionSaveOutcome> TimerSyncService::uploadOne(TimerSessionEntry session,
                                                     bool removeOnReject) {
  std::string id = session.id;
  bool linked = session.studyTopic.has_value();
  try {
    SessionUploadResult r =
        co_await withTimeout(remote_.uploadSession(std::move(session)), kUploadTimeout);
    if (r.success) {
      notifyTimerSessionsChanged();
      // A focus session's minutes are paid by the ledger when it is saved.
      LedgerFeed::instance().credited();
      if (linked) {
        TimerSyncEvents::instance().studyLinkedSaved().notifyListeners();
        spawn(AchievementService::instance().triggerStudyCycleCheck());
        NextActionService::instance().invalidate();
        spawn(StudyCycleService::instance().invalidate());
      }
      co_return SessionSaveOutcome{SessionSaveStatus::synced, std::nullopt};
    }
    if (r.permanent) {
      if (removeOnReject) cache_.removeSession(id);
      notifyTimerSessionsChanged();
      co_return SessionSaveOutcome{SessionSaveStatus::rejected, describeRejection(r.message)};
    }
  } catch (const std::exception& e) {
    debugLog("TimerSyncService upload {}: {}", id, e.what());
  }
  addPending(id);
  co_return SessionSaveOutcome{SessionSaveStatus::pendingOffline, std::nullopt};
}

Task<SessionSaveOutcome> TimerSyncService::saveSession(TimerSessionEntry session) {
  try {
    cache_.addSession(session);
    if (!session.tags.empty()) cache_.saveRecentTags(session.tags);
    TimerSessionEntry copy = session;
    SessionSaveOutcome outcome = co_await uploadOne(std::move(session), true);
    // One the validity test kept out of the cache would be lost behind "guardada no aparelho":
    // it stays on the device for its retry.
    if (outcome.status == SessionSaveStatus::pendingOffline) cache_.keepForRetry(copy);
    if (outcome.status != SessionSaveStatus::rejected)
      spawn(AchievementService::instance().triggerForSession(std::move(copy)));
    co_return outcome;
  } catch (const std::exception& e) {
    debugLog("TimerSyncService.saveSession: {}", e.what());
  }
  co_return SessionSaveOutcome{SessionSaveStatus::pendingOffline, std::nullopt};
}

Task<SessionSaveOutcome> TimerSyncService::updateSession(TimerSessionEntry session) {
  try {
    TimerSessionEntry copy = session;
    SessionSaveOutcome outcome = co_await uploadOne(std::move(session), false);
    // The backend keeps its previous row after a refusal: so does the device.
    if (outcome.status == SessionSaveStatus::rejected) co_return outcome;
    cache_.updateSession(copy);
    co_return outcome;
  } catch (const std::exception& e) {
    debugLog("TimerSyncService.updateSession: {}", e.what());
  }
  co_return SessionSaveOutcome{SessionSaveStatus::pendingOffline, std::nullopt};
}

Task<bool> TimerSyncService::deleteSession(std::string id) {
  try {
    cache_.removeSession(id);
  } catch (const std::exception& e) {
    debugLog("TimerSyncService.deleteSession: {}", e.what());
    co_return false;
  }
  removePending(id);
  bool remote = co_await remote_.deleteSession(id);
  if (remote) notifyTimerSessionsChanged();
  co_return remote;
}

Task<void> TimerSyncService::retryPendingUploads() {
  try {
    auto all = storedTimerPending();
    if (all.empty()) co_return;
    auto mine = pendingIds();
    std::vector<TimerSessionEntry> sessions;
    bool anyCached = false;
    for (auto& s : cache_.getSessions()) {
      if (!timerHasId(all, s.id)) continue;
      anyCached = true;
      if (timerHasId(mine, s.id)) sessions.push_back(std::move(s));
    }
    if (!anyCached) {
      clearPending();
      co_return;
    }
    if (sessions.empty()) co_return;
    std::vector<std::string> sent;
    for (const auto& s : sessions) sent.push_back(s.id);
    BatchUploadResult r = co_await remote_.uploadBatch(std::move(sessions));
    for (const auto& id : r.rejectedIds) cache_.removeSession(id);
    if (r.uploaded > 0 || !r.rejectedIds.empty()) notifyTimerSessionsChanged();
    // Read again: a save may have queued an id while the batch was out.
    std::vector<std::string> next;
    for (auto& id : storedTimerPending()) {
      bool wasSent = timerHasId(sent, id);
      if (!wasSent || timerHasId(r.failedIds, id)) next.push_back(std::move(id));
    }
    // Ids whose session is no longer on the device leave the list.
    std::vector<std::string> kept;
    for (auto& id : next) {
      if (cache_.containsSession(id) || !timerHasId(all, id)) kept.push_back(std::move(id));
    }
    storePending(kept);
  } catch (const std::exception& e) {
    debugLog("TimerSyncService.retryPendingUploads: {}", e.what());
  }
}

}  // namespace pexaro
