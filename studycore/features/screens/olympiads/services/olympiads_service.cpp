/*
 * Answers list and detail requests from the nearest copy: memory first, then a disk copy that is
 * still fresh, then the data API, whose good reply replaces both copies. When the API fails, the
 * disk copy is read again with its age ignored, and only if that gives nothing does the error go
 * on to the caller. Disk trouble is logged and treated as having no copy. The study list takes
 * none of these steps and queries the backend at each call.
 */
#include "features/screens/olympiads/services/olympiads_service.h"

#include <exception>

#include "core/errors/app_exception.h"
#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "core/user/profile_backend.h"

namespace pexaro {

namespace {

int64_t olympiadsNowUs() {
  return Clock::instance().nowMs() * 1000;
}

}  // namespace

// The stamp is scaled to microseconds before the comparison. With a 6 h lifetime, a stamp of 1000
// is still fresh at 21,601,000,000 and stale one microsecond later; a future stamp gives a
// negative age, which passes.
bool olympiadCopyFresh(int64_t storedMs, int64_t nowUs, int64_t lifetimeUs) {
  return nowUs - storedMs * 1000 <= lifetimeUs;
}

// Works on bytes, so each byte of an accented UTF-8 letter fails, as do a slash, a dot and an
// underscore. A length of 120 passes and 121 does not.
bool isSafeOlympiadSlug(std::string_view slug) {
  if (slug.empty() || slug.size() > 120) return false;
  for (char c : slug) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

OlympiadsService& OlympiadsService::instance() {
  static OlympiadsService service;
  return service;
}

OlympiadsService::OlympiadsService(CloudflareService* api, PreferencesStore* prefs)
    : api_(api), prefs_(prefs) {}

CloudflareService& OlympiadsService::api() const {
  return api_ ? *api_ : CloudflareService::instance();
}

PreferencesStore& OlympiadsService::prefs() const {
  return prefs_ ? *prefs_ : PreferencesStore::instance();
}

// For "obm" the text goes under olympiad_detail_v2_obm and its stamp under
// _ts_olympiad_detail_v2_obm.
std::string OlympiadsService::detailKey(const std::string& slug) {
  return kOlympiadDetailKeyPrefix + slug;
}

// The memory copy has no age check here: once set, it answers until a forced refresh replaces it.
Task<std::vector<Olympiad>> OlympiadsService::getList(bool forceRefresh) {
  if (!forceRefresh) {
    if (list_) {
      debugLog("💾 Memória ({} olimpíadas)", list_->size());
      co_return *list_;
    }
    if (auto disk = loadListFromDisk()) {
      debugLog("💽 Disco ({} olimpíadas)", disk->size());
      // Copied before the move below; the other order would leave an emptied list in memory.
      list_ = *disk;
      co_return std::move(*disk);
    }
  }
  co_return co_await fetchList();
}

Task<std::vector<Olympiad>> OlympiadsService::fetchList() {
  std::vector<Json> rows;
  try {
    rows = co_await api().getList("/olympiads");
  } catch (const CloudflareException& e) {
    debugLog("🌐 Catálogo indisponível: {}", e.toString());
    // This stale copy is returned without going into list_, so it does not pass for a fresh one on
    // the next call.
    if (auto disk = loadListFromDisk(true)) co_return std::move(*disk);
    throw;
  }
  std::vector<Olympiad> list;
  list.reserve(rows.size());
  // Runs outside the try, so a row that throws ends the read before list_ or the disk is touched.
  for (const auto& row : rows) list.push_back(Olympiad::fromJsonLight(row));
  if (list.empty()) {
    // An empty reply says nothing about the catalog: the stored one stays in force.
    debugLog("⚠️ Catálogo vazio na resposta");
    if (auto disk = loadListFromDisk(true)) co_return std::move(*disk);
    co_return list;
  }
  list_ = list;
  saveListToDisk(list);
  co_return list;
}

void OlympiadsService::saveListToDisk(const std::vector<Olympiad>& list) {
  try {
    Json array = Json::array();
    for (const auto& o : list) array.push_back(o.toJsonLight());
    PreferencesStore& store = prefs();
    store.setString(kOlympiadsListKey, array.dump());
    store.setInt(kOlympiadsListStampKey, Clock::instance().nowMs());
  } catch (const std::exception& e) {
    debugLog("❌ Disco lista: {}", e.what());
  }
}

std::optional<std::vector<Olympiad>> OlympiadsService::loadListFromDisk(bool ignoreExpiry) const {
  try {
    const PreferencesStore& store = prefs();
    auto text = store.getString(kOlympiadsListKey);
    auto stamp = store.getInt(kOlympiadsListStampKey);
    if (!text || !stamp) return std::nullopt;
    if (!ignoreExpiry && !olympiadCopyFresh(*stamp, olympiadsNowUs(), kOlympiadsListLifetimeUs))
      return std::nullopt;
    Json array = Json::parse(*text);
    if (!array.is_array()) return std::nullopt;
    std::vector<Olympiad> list;
    for (const auto& row : array) list.push_back(Olympiad::fromJsonLight(row));
    return list;
  } catch (const std::exception& e) {
    debugLog("❌ Disco lista: {}", e.what());
    return std::nullopt;
  }
}

// Takes the slug by value because the coroutine can suspend, and a reference to the caller's
// string could dangle by then.
Task<std::optional<Olympiad>> OlympiadsService::getBySlug(std::string slug, bool forceRefresh) {
  if (!isSafeOlympiadSlug(slug)) co_return std::nullopt;
  if (!forceRefresh) {
    if (auto it = details_.find(slug); it != details_.end()) {
      debugLog("💾 Memória ({})", slug);
      co_return it->second;
    }
    if (auto disk = loadDetailFromDisk(slug)) {
      debugLog("💽 Disco ({})", slug);
      details_.insert_or_assign(slug, *disk);
      co_return disk;
    }
  }
  co_return co_await fetchBySlug(std::move(slug));
}

// Reads the whole catalog and keeps one row. list_ is left alone, and an unknown slug stores
// nothing, so asking again goes to the network again.
Task<std::optional<Olympiad>> OlympiadsService::fetchBySlug(std::string slug) {
  std::vector<Json> rows;
  try {
    rows = co_await api().getList("/olympiads");
  } catch (const CloudflareException& e) {
    debugLog("🌐 Olimpíada {} indisponível: {}", slug, e.toString());
    if (auto disk = loadDetailFromDisk(slug, true)) co_return disk;
    throw;
  }
  // Points into rows, which must stay unchanged until fromJson has read the match.
  const Json* match = nullptr;
  for (const auto& row : rows) {
    const Json* s = json_kinds::present(row, "slug");
    if (s && s->is_string() && s->get<std::string>() == slug) {
      match = &row;
      break;
    }
  }
  if (!match) co_return std::nullopt;
  Olympiad olympiad = Olympiad::fromJson(*match);
  details_.insert_or_assign(slug, olympiad);
  saveDetailToDisk(slug, olympiad);
  co_return olympiad;
}

void OlympiadsService::saveDetailToDisk(const std::string& slug, const Olympiad& olympiad) {
  try {
    PreferencesStore& store = prefs();
    const std::string key = detailKey(slug);
    store.setString(key, olympiad.toJson().dump());
    store.setInt(stampKey(key), Clock::instance().nowMs());
  } catch (const std::exception& e) {
    debugLog("❌ Disco detalhe: {}", e.what());
  }
}

std::optional<Olympiad> OlympiadsService::loadDetailFromDisk(const std::string& slug,
                                                             bool ignoreExpiry) const {
  // Checked here as well because this method is public and can be called without getBySlug.
  if (!isSafeOlympiadSlug(slug)) return std::nullopt;
  try {
    const PreferencesStore& store = prefs();
    const std::string key = detailKey(slug);
    auto text = store.getString(key);
    auto stamp = store.getInt(stampKey(key));
    if (!text || !stamp) return std::nullopt;
    if (!ignoreExpiry && !olympiadCopyFresh(*stamp, olympiadsNowUs(), kOlympiadDetailLifetimeUs))
      return std::nullopt;
    Json object = Json::parse(*text);
    if (!object.is_object()) return std::nullopt;
    return Olympiad::fromJson(object);
  } catch (const std::exception& e) {
    debugLog("❌ Disco detalhe: {}", e.what());
    return std::nullopt;
  }
}

Task<std::vector<Olympiad>> OlympiadsService::getStudyList(bool includeRestricted) {
  SupabaseClient* client = profile_backend::client();
  if (!client) throw AppException("no_backend", "Sem conexão com o servidor");
  auto query = client->from("olympiads");
  query
      .select(
          "id,slug,name,short_name,area,official_url,active,is_free,insc_aluno,insc_escola,"
          "has_questions")
      .eq("active", true)
      .eq("has_questions", true);
  if (!includeRestricted) query.eq("restricted", false);
  query.order("name");
  auto res = co_await query.execute();
  std::vector<Olympiad> out;
  // A reply that is not an array gives an empty list, not an error.
  if (!res.data.is_array()) co_return out;
  for (const auto& row : res.data)
    out.push_back(Olympiad::fromJsonLight(profile_backend::ordered(row)));
  co_return out;
}

}  // namespace pexaro
