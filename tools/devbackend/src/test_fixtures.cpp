/*
 * Registers what the backend client's tests run against: a table of per-user notes, a shared
 * key-value board, a seed row and a handful of procedures. Registration only stores the
 * definitions and callbacks in the registry; the lambdas do their work later, through the call
 * context they receive. Procedures report failure by raising a short code and success by returning
 * a JSON object.
 */
#include "backend.h"
#include "http.h"
#include "registry.h"

namespace devbackend {

void registerModerationTestSwitches(Registry& registry);

// Tables and procedures for the backend client's own tests.
void registerTestFixtures(Registry& registry) {
  registerModerationTestSwitches(registry);
  Table notes;
  notes.name = "dev_notes";
  // Fields go by position: name, type, nullable, kind of default, default value. A row may leave
  // out score and get 0, but user_id and title have no default and must be given.
  notes.columns = {
      {"id", ColumnType::integer, false, Column::Default::autoincrement, {}},
      {"user_id", ColumnType::uuid, false, Column::Default::none, {}},
      {"title", ColumnType::text, false, Column::Default::none, {}},
      {"tag", ColumnType::text, true, Column::Default::none, {}},
      {"score", ColumnType::integer, true, Column::Default::value, 0},
      {"ratio", ColumnType::real, true, Column::Default::none, {}},
      {"done", ColumnType::boolean, false, Column::Default::value, false},
      {"extra", ColumnType::json, true, Column::Default::none, {}, 0, kMaxJsonDepth},
      {"created_at", ColumnType::timestamp, false, Column::Default::now, {}},
  };
  notes.primaryKey = {"id"};
  notes.read = Access::owner;
  notes.write = Access::owner;
  registry.addTable(notes);

  Table board;
  board.name = "dev_board";
  board.columns = {
      {"key", ColumnType::text, false, Column::Default::none, {}},
      {"value", ColumnType::text, true, Column::Default::none, {}},
      {"updated_by", ColumnType::uuid, true, Column::Default::none, {}},
  };
  // One row a key, shared by all users, unlike the notes.
  board.primaryKey = {"key"};
  board.read = Access::anyone;
  board.write = Access::authenticated;
  registry.addTable(board);

  registry.addProcedure("dev_echo", [](CallContext& ctx, const Json& params) {
    // Works without a signed-in user too: user_id then comes back as null.
    return Json{{"params", params},
                {"user_id", ctx.userId() ? Json(*ctx.userId()) : Json(nullptr)}};
  });
  // The return type is spelled out because the body has no return statement to deduce Json from.
  registry.addProcedure("dev_raise", [](CallContext&, const Json& params) -> Json {
    raise(params.value("p_code", "dev_failure"));
  });
  registry.addProcedure("dev_add_note", [](CallContext& ctx, const Json& params) {
    const std::string& uid = ctx.requireUser();
    // Only a missing or non-string title is refused; an empty string passes.
    if (!params.contains("p_title") || !params["p_title"].is_string()) raise("title_invalid");
    Json row = ctx.insert("dev_notes", Json{{"user_id", uid}, {"title", params["p_title"]}});
    return Json{{"success", true}, {"id", row["id"]}};
  });
  registry.addProcedure("dev_big", [](CallContext&, const Json& params) {
    const long long n = boundedInt(params, "p_rows", 0, 100000, 1000, "invalid_rows");
    Json rows = Json::array();
    // Rows are predictable from their index: row 3 is "Questão 3" with score 1.5.
    for (long long i = 0; i < n; ++i)
      rows.push_back(Json{{"id", i},
                          {"title", "Questão " + std::to_string(i)},
                          {"score", i * 0.5},
                          {"tags", {"física", "óptica"}}});
    return Json{{"success", true}, {"rows", rows}};
  });
  // Sets any column of the caller's profile (xp, level, birth date...), which the client itself
  // may not write: fixtures of the app's own tests.
  registry.addProcedure("dev_patch_my_profile", [](CallContext& ctx, const Json& params) {
    const std::string& uid = ctx.requireUser();
    if (!params.contains("p_patch") || !params["p_patch"].is_object() || params["p_patch"].empty())
      raise("invalid_patch");
    Json rows = ctx.update("user_profiles", Json{{"user_id", uid}}, params["p_patch"]);
    // A caller with no profile row gets success with updated 0.
    return Json{{"success", true}, {"updated", rows.size()}};
  });
  registry.addSeed([](CallContext& ctx) {
    // updated_by is left out, so it stays null.
    ctx.insert("dev_board", Json{{"key", "welcome"}, {"value", "olá"}});
  });
}

}  // namespace devbackend
