#include "features/screens/olympiads/services/olympiads_service.h"

#include "core/errors/app_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/user/profile_backend.h"

namespace pexaro {

OlympiadsService& OlympiadsService::instance() {
  static OlympiadsService service;
  return service;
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
  if (!res.data.is_array()) co_return out;
  for (const auto& row : res.data)
    out.push_back(Olympiad::fromJsonLight(profile_backend::ordered(row)));
  co_return out;
}

}  // namespace pexaro
