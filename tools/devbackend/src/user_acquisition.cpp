// Where new users heard of the app and their sign-up campaign code (file sorted last so the
// unity batches of the other files stay as they are).
#include <regex>
#include <set>
#include <string>

#include "db.h"
#include "registry.h"

namespace devbackend {

namespace {

Table acquisitionTable() {
  Table t;
  t.name = "user_acquisition";
  using D = Column::Default;
  t.columns = {
      {"user_id", ColumnType::uuid, false, D::none, {}},
      {"source", ColumnType::text, true, D::none, {}},  // null: the user skipped the question
      {"utm", ColumnType::text, true, D::none, {}},
      {"created_at", ColumnType::timestamp, false, D::now, {}},
  };
  t.primaryKey = {"user_id"};
  t.read = Access::owner;
  t.write = Access::nobody;  // only the two procedures write it
  return t;
}

// One row per user; the first answer and the first code are kept.
Json upsertField(CallContext& ctx, const std::string& column, const Json& value) {
  const std::string& user = ctx.requireUser();
  Json key = {{"user_id", user}};
  Json rows = ctx.select("user_acquisition", key);
  if (rows.is_array() && !rows.empty()) {
    const Json& row = rows[0];
    if (row.contains(column) && !row[column].is_null()) return nullptr;
    ctx.update("user_acquisition", key, {{column, value}});
    return nullptr;
  }
  Json row = key;
  row[column] = value;
  ctx.insert("user_acquisition", row);
  return nullptr;
}

Json submitAcquisitionSource(CallContext& ctx, const Json& params) {
  static const std::set<std::string> kSources{"google", "youtube", "tiktok", "whatsapp",
                                              "friend", "school",  "other"};
  Json source = params.contains("p_source") ? params["p_source"] : Json();
  if (!source.is_null() && (!source.is_string() || !kSources.count(source.get<std::string>())))
    throw PgError("P0001", "invalid_source");
  // A skip (null) is stored as an answer too, so the user is not asked again.
  const std::string& user = ctx.requireUser();
  Json key = {{"user_id", user}};
  Json rows = ctx.select("user_acquisition", key);
  if (rows.is_array() && !rows.empty()) return nullptr;
  Json row = key;
  row["source"] = source;
  ctx.insert("user_acquisition", row);
  return nullptr;
}

Json recordSignupUtm(CallContext& ctx, const Json& params) {
  static const std::regex kFormat("^[a-z][a-z0-9]*(?:(?:_+-*|-+)[a-z0-9]+)*$");
  if (!params.contains("p_utm") || !params["p_utm"].is_string())
    throw PgError("P0001", "invalid_utm");
  const std::string utm = params["p_utm"].get<std::string>();
  if (utm.size() > 50 || !std::regex_match(utm, kFormat)) throw PgError("P0001", "invalid_utm");
  return upsertField(ctx, "utm", utm);
}

// aluna answered the welcome question long ago; aluno, new, has no row, so he is asked.
void seedAcquisition(CallContext& ctx) {
  auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  if (rows.empty()) return;
  ctx.insert("user_acquisition", Json{{"user_id", rows[0][0]}, {"source", "friend"}});
}

}  // namespace

void registerAcquisition(Registry& registry) {
  registry.addTable(acquisitionTable());
  registry.addSeed(seedAcquisition);
  registry.addProcedure("submit_acquisition_source", submitAcquisitionSource);
  registry.addProcedure("record_signup_utm", recordSignupUtm);
}

}  // namespace devbackend
