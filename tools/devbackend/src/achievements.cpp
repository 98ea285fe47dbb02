// Achievement checks: "trigger_achievement_check" records what happened (a study-day streak, a
// count of finished mock exams) and unlocks the catalogue's achievements whose requirement the
// value now meets; the reply lists the ones unlocked by this check, nothing else. The seeded
// students' histories come with the achievements they already earned.

#include <algorithm>
#include <string>
#include <vector>

#include "registry.h"

namespace devbackend {

namespace {

struct AchSeed {
  const char* code;
  const char* category;
  const char* name;
  const char* description;
  const char* triggerType;
  long long requirement;
  long long xp;
  const char* icon;
  long long tier;
};

// The catalogue of the checks this backend counts so far.
const std::vector<AchSeed>& achCatalogue() {
  static const std::vector<AchSeed> kSeeds{
      {"streak_3", "streak", "Pegando o ritmo", "Estude 3 dias seguidos.", "streak_days", 3, 30,
       "whatshot", 1},
      {"streak_7", "streak", "Uma semana firme", "Estude 7 dias seguidos.", "streak_days", 7, 70,
       "local_fire_department", 2},
      {"streak_30", "streak", "Mês de foco", "Estude 30 dias seguidos.", "streak_days", 30, 300,
       "crown", 4},
      {"sim_1", "simulation", "Primeiro simulado", "Termine seu primeiro simulado.",
       "simulations_completed", 1, 20, "assignment", 1},
      {"sim_10", "simulation", "Maratonista", "Termine 10 simulados.", "simulations_completed", 10,
       100, "emoji_events", 2},
      {"sim_50", "simulation", "Veterano dos simulados", "Termine 50 simulados.",
       "simulations_completed", 50, 400, "military_tech", 4},
  };
  return kSeeds;
}

Column achCol(std::string name, ColumnType type, bool nullable = false,
              Column::Default def = Column::Default::none, Json value = {}) {
  return Column{std::move(name), type, nullable, def, std::move(value)};
}

Json achRowReply(const Json& def, const Json& unlock) {
  return Json{{"id", def["id"]},
              {"code", def["code"]},
              {"category", def["category"]},
              {"name", def["name"]},
              {"description", def["description"]},
              {"icon", def["icon"]},
              {"xp_reward", def["xp_reward"]},
              {"requirement_value", def["requirement_value"]},
              {"trigger_type", def["trigger_type"]},
              {"tier", def["tier"]},
              {"is_unlocked", true},
              {"unlocked_at", unlock["unlocked_at"]},
              {"xp_granted", def["xp_reward"]},
              {"notification_shown", false},
              {"progress_value", def["requirement_value"]}};
}

Json achTrigger(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const Json* type =
      params.is_object() && params.contains("p_trigger_type") ? &params["p_trigger_type"] : nullptr;
  const Json* value =
      params.is_object() && params.contains("p_value") ? &params["p_value"] : nullptr;
  if (!type || !type->is_string()) throw PgError("22023", "p_trigger_type inválido", 400);
  if (!value || !value->is_number_integer()) throw PgError("22023", "p_value inválido", 400);
  const std::string triggerType = type->get<std::string>();
  const long long v = value->get<long long>();
  ctx.insert("achievement_triggers", Json{{"user_id", userId},
                                          {"trigger_type", triggerType},
                                          {"value", v},
                                          {"created_at", ctx.nowIso()}});
  Json unlocked = Json::array();
  for (const auto& def : ctx.select("achievements", Json{{"trigger_type", triggerType}})) {
    if (def.value("requirement_value", 1LL) > v) continue;
    if (!ctx.select("user_achievements", Json{{"user_id", userId}, {"achievement_id", def["id"]}})
             .empty())
      continue;
    Json unlock = ctx.insert("user_achievements", Json{{"user_id", userId},
                                                       {"achievement_id", def["id"]},
                                                       {"unlocked_at", ctx.nowIso()},
                                                       {"notification_shown", false}});
    unlocked.push_back(achRowReply(def, unlock));
  }
  return unlocked;
}

// Unlocks, for every seeded student, what her seeded history already earned: the longest
// study streak and the finished mock exams, each unlocked when it was reached.
void achSeedEarned(CallContext& ctx) {
  const Json catalogue = ctx.select("achievements");
  for (const auto& profile : ctx.select("user_profiles")) {
    const std::string userId = profile["user_id"].get<std::string>();
    const Json streak = ctx.select("user_streaks", Json{{"user_id", userId}});
    const long long longest =
        std::max(profile.value("longest_streak", 0LL),
                 streak.empty() ? 0LL : streak[0].value("longest_streak", 0LL));
    std::vector<std::string> finished;
    for (const auto& m :
         ctx.select("simulation_room_members", Json{{"user_id", userId}, {"status", "submitted"}}))
      if (m.contains("finished_at") && m["finished_at"].is_string())
        finished.push_back(m["finished_at"].get<std::string>());
    std::sort(finished.begin(), finished.end());
    for (const auto& def : catalogue) {
      const std::string type = def.value("trigger_type", "");
      const long long need = def.value("requirement_value", 1LL);
      std::string at;
      if (type == "streak_days" && longest >= need)
        at = ctx.nowIso();
      else if (type == "simulations_completed" && need >= 1 &&
               static_cast<long long>(finished.size()) >= need)
        at = finished[static_cast<std::size_t>(need - 1)];
      if (at.empty()) continue;
      ctx.insert("user_achievements", Json{{"user_id", userId},
                                           {"achievement_id", def["id"]},
                                           {"unlocked_at", at},
                                           {"notification_shown", true}});
    }
  }
}

}  // namespace

void registerAchievements(Registry& registry) {
  using D = Column::Default;
  Table catalogue;
  catalogue.name = "achievements";
  catalogue.columns = {achCol("id", ColumnType::uuid, false, D::uuid),
                       achCol("code", ColumnType::text),
                       achCol("category", ColumnType::text),
                       achCol("name", ColumnType::text),
                       achCol("description", ColumnType::text),
                       achCol("icon", ColumnType::text),
                       achCol("trigger_type", ColumnType::text),
                       achCol("requirement_value", ColumnType::integer),
                       achCol("xp_reward", ColumnType::integer),
                       achCol("tier", ColumnType::integer)};
  catalogue.primaryKey = {"id"};
  catalogue.read = Access::authenticated;
  catalogue.write = Access::nobody;
  catalogue.realtime = false;
  registry.addTable(catalogue);

  Table unlocks;
  unlocks.name = "user_achievements";
  unlocks.columns = {achCol("user_id", ColumnType::uuid),
                     achCol("achievement_id", ColumnType::uuid),
                     achCol("unlocked_at", ColumnType::timestamp, false, D::now),
                     achCol("notification_shown", ColumnType::boolean, false, D::value, false)};
  unlocks.primaryKey = {"user_id", "achievement_id"};
  unlocks.read = Access::owner;
  unlocks.write = Access::nobody;
  unlocks.realtime = false;
  registry.addTable(unlocks);

  Table triggers;
  triggers.name = "achievement_triggers";
  triggers.columns = {achCol("id", ColumnType::integer, false, D::autoincrement),
                      achCol("user_id", ColumnType::uuid), achCol("trigger_type", ColumnType::text),
                      achCol("value", ColumnType::integer),
                      achCol("created_at", ColumnType::timestamp, false, D::now)};
  triggers.primaryKey = {"id"};
  triggers.read = Access::owner;
  triggers.write = Access::nobody;
  triggers.realtime = false;
  registry.addTable(triggers);

  registry.addProcedure("trigger_achievement_check", achTrigger);
  // Several checks in one call: {"p_checks": [{"trigger_type", "value"}, ...]}.
  registry.addProcedure("trigger_achievement_checks", [](CallContext& ctx, const Json& params) {
    const Json* checks =
        params.is_object() && params.contains("p_checks") ? &params["p_checks"] : nullptr;
    if (!checks || !checks->is_array()) throw PgError("22023", "p_checks inválido", 400);
    Json unlocked = Json::array();
    for (const auto& c : *checks) {
      if (!c.is_object()) throw PgError("22023", "p_checks inválido", 400);
      Json one = achTrigger(ctx, Json{{"p_trigger_type", c.value("trigger_type", Json())},
                                      {"p_value", c.value("value", Json())}});
      for (auto& u : one) unlocked.push_back(std::move(u));
    }
    return unlocked;
  });
  registry.addSeed([](CallContext& ctx) {
    for (const auto& s : achCatalogue())
      ctx.insert("achievements", Json{{"code", s.code},
                                      {"category", s.category},
                                      {"name", s.name},
                                      {"description", s.description},
                                      {"icon", s.icon},
                                      {"trigger_type", s.triggerType},
                                      {"requirement_value", s.requirement},
                                      {"xp_reward", s.xp},
                                      {"tier", s.tier}});
    achSeedEarned(ctx);
  });
}

}  // namespace devbackend
