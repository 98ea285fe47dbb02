/*
 * Reads the active announcements from the backend and keeps them in the cache as model JSON. A
 * forced fetch skips reading the cache but still refills it on success. Errors of the query and of
 * decoding end as one exception type, whose message can be shown to the user.
 */
#include "features/screens/announcements/services/announcements_service.h"

#include "core/supabase/supabase_client.h"

namespace pexaro {

std::optional<std::vector<AnnouncementModel>> AnnouncementsService::readCache(
    const CacheService& cache) {
  return cache.get<std::vector<AnnouncementModel>>(
      kCacheKey, std::chrono::milliseconds(kLifetimeMs), [](const Json& v) {
        if (!v.is_array()) throw RecordFormatError("announcements cache is not a list");
        std::vector<AnnouncementModel> out;
        for (const auto& e : v) out.push_back(AnnouncementModel::fromJson(e));
        return out;
      });
}

Task<std::vector<AnnouncementModel>> AnnouncementsService::fetchAll(bool force) {
  if (!force) {
    if (auto cached = readCache(cache_)) co_return *cached;
  }
  std::optional<AnnouncementsServiceException> failure;
  try {
    SupabaseClient& client = client_ ? *client_ : SupabaseClient::instance();
    PostgrestQuery query = client.from("announcements");
    query.select("*").eq("is_active", true).order("created_at", false);
    auto response = co_await query.execute();
    if (!response.data.is_array()) throw RecordFormatError("announcements reply is not a list");
    std::vector<AnnouncementModel> list;
    Json stored = Json::array();
    // A single malformed row throws out of the loop, so nothing is returned and the cache keeps
    // its previous content.
    for (const auto& row : response.data) {
      // Rows arrive as plain JSON; records read ordered JSON.
      list.push_back(AnnouncementModel::fromJson(Json::parse(row.dump())));
      // Stores the model's own JSON rather than the raw row, so readCache can decode it with the
      // same fromJson.
      stored.push_back(list.back().toJson());
    }
    cache_.set(stored, kCacheKey, std::chrono::milliseconds(kLifetimeMs));
    co_return list;
  } catch (const PostgrestException& e) {
    failure.emplace("Erro ao buscar comunicados: " + e.message(), e.code());
  } catch (...) {
    failure.emplace("Não foi possível carregar os comunicados.");
  }
  throw *failure;
}

}  // namespace pexaro
