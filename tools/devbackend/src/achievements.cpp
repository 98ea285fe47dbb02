// Achievements: the catalogue (twelve groups, five tiers, secret ones, XP and profile titles), each
// student's rows with progress, and the checks. A check never trusts the value the app sends: it
// recounts the student's own records (answers, streak, level, finished exams, focus sessions) and
// unlocks what those counts meet; a check whose records this backend does not hold unlocks
// nothing. The reply lists what this check unlocked.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "earned_xp.h"
#include "registry.h"
#include "seeded_students.h"

namespace devbackend {

namespace {

struct AchSeed {
  const char* code;
  const char* category;
  const char* name;
  const char* subtitle;  // "" for none
  const char* description;
  const char* triggerType;
  long long requirement;
  long long xp;
  const char* icon;
  const char* color;
  long long tier;
  bool secret;
  const char* title;  // "" for none
};

const std::vector<AchSeed>& achCatalogue() {
  static const std::vector<AchSeed> kSeeds{
      {"focus_first", "focus", "Primeiro foco", "", "Conclua uma sessão de foco de 25 minutos.",
       "focus_session_seconds", 1500, 20, "timer", "#8B45A3", 1, false, ""},
      {"focus_hour", "focus", "Uma hora inteira", "", "Fique uma hora seguida em foco.",
       "focus_session_seconds", 3600, 60, "hourglass_full", "#8B45A3", 2, false, ""},
      {"focus_10h", "focus", "Dez horas de estudo", "", "Some 10 horas de foco no cronômetro.",
       "focus_total_seconds", 36000, 100, "watch_later", "#8B45A3", 2, false, ""},
      {"focus_100h", "focus", "Cem horas", "Dedicação de verdade",
       "Some 100 horas de foco no cronômetro.", "focus_total_seconds", 360000, 500, "diamond",
       "#8B45A3", 4, false, "Mestre do Foco"},
      {"rest_5", "rest", "Respira fundo", "", "Faça 5 pausas entre as sessões.", "rest_sessions", 5,
       20, "spa", "#29B6F6", 1, false, ""},
      {"rest_50", "rest", "Equilíbrio", "", "Faça 50 pausas entre as sessões.", "rest_sessions", 50,
       80, "self_improvement", "#29B6F6", 3, false, ""},
      {"pomo_4", "pomodoro", "Ciclo completo", "", "Complete 4 sessões Pomodoro.",
       "pomodoro_cycles", 4, 30, "local_pizza", "#EF5350", 1, false, ""},
      {"pomo_100", "pomodoro", "Pizzaiolo do tempo", "", "Complete 100 sessões Pomodoro.",
       "pomodoro_cycles", 100, 300, "lunch_dining", "#EF5350", 4, false, ""},
      {"tag_10", "tag", "Matéria preferida", "", "Estude 10 vezes a mesma matéria.",
       "tag_max_repeat", 10, 40, "label", "#4CAF50", 1, false, ""},
      {"tag_50", "tag", "Especialista", "", "Estude 50 vezes a mesma matéria.", "tag_max_repeat",
       50, 150, "school", "#4CAF50", 3, false, "Especialista"},
      {"streak_3", "streak", "Pegando o ritmo", "", "Estude 3 dias seguidos.", "streak_days", 3, 30,
       "whatshot", "#FF6B35", 1, false, ""},
      {"streak_7", "streak", "Uma semana firme", "", "Estude 7 dias seguidos.", "streak_days", 7,
       70, "local_fire_department", "#FF6B35", 2, false, ""},
      {"streak_30", "streak", "Mês de foco", "", "Estude 30 dias seguidos.", "streak_days", 30, 300,
       "crown", "#FF6B35", 4, false, "Imparável"},
      {"streak_100", "streak", "Chama eterna", "", "Estude 100 dias seguidos.", "streak_days", 100,
       1000, "bolt", "#FF6B35", 5, true, "Lenda da Constância"},
      {"level_5", "level", "Subindo de nível", "", "Alcance o nível 5.", "level_reached", 5, 50,
       "trending_up", "#ECC855", 1, false, ""},
      {"level_10", "level", "Dois dígitos", "", "Alcance o nível 10.", "level_reached", 10, 100,
       "star", "#ECC855", 2, false, ""},
      {"level_25", "level", "Veterano", "", "Alcance o nível 25.", "level_reached", 25, 400,
       "workspace_premium", "#ECC855", 4, false, "Veterano"},
      {"q_1", "questions", "Primeira questão", "", "Responda sua primeira questão.",
       "total_questions", 1, 10, "quiz", "#AB68C4", 1, false, ""},
      {"q_50", "questions", "Cinquentinha", "", "Responda 50 questões.", "total_questions", 50, 50,
       "question_answer", "#AB68C4", 1, false, ""},
      {"q_100", "questions", "Centena", "", "Responda 100 questões.", "total_questions", 100, 100,
       "library_books", "#AB68C4", 2, false, ""},
      {"q_1000", "questions", "Mil questões", "", "Responda 1000 questões.", "total_questions",
       1000, 600, "auto_stories", "#AB68C4", 4, false, "Devorador de Questões"},
      {"correct_10", "precision", "Mira certa", "", "Acerte 10 questões.", "correct_answers_total",
       10, 30, "gps_fixed", "#26A69A", 1, false, ""},
      {"correct_100", "precision", "Cem acertos", "", "Acerte 100 questões.",
       "correct_answers_total", 100, 120, "check_circle", "#26A69A", 2, false, ""},
      {"correct_500", "precision", "Precisão cirúrgica", "", "Acerte 500 questões.",
       "correct_answers_total", 500, 400, "verified", "#26A69A", 3, false, "Certeiro"},
      {"sim_1", "simulation", "Primeiro simulado", "", "Termine seu primeiro simulado.",
       "simulations_completed", 1, 20, "assignment", "#FFA726", 1, false, ""},
      {"sim_10", "simulation", "Maratonista", "", "Termine 10 simulados.", "simulations_completed",
       10, 100, "emoji_events", "#FFA726", 2, false, ""},
      {"sim_50", "simulation", "Veterano dos simulados", "", "Termine 50 simulados.",
       "simulations_completed", 50, 400, "military_tech", "#FFA726", 4, false, ""},
      {"rank_est_10", "ranking", "Top 10 do estado", "", "Fique entre os 10 primeiros do estado.",
       "ranking_estadual_position", 10, 200, "leaderboard", "#ECC855", 3, false, ""},
      {"rank_nac_1", "ranking", "Número um do Brasil", "",
       "Alcance o 1º lugar no ranking nacional.", "ranking_nacional_position", 1, 2000, "stars",
       "#ECC855", 5, true, "Campeão Nacional"},
      {"cycle_topics_10", "cycle", "Ciclo em dia", "", "Conclua 10 tópicos do ciclo de estudos.",
       "study_cycle_topics_completed", 10, 60, "target", "#8B45A3", 1, false, ""},
      {"cycle_weeks_4", "cycle", "Um mês de ciclo", "", "Conclua 4 semanas do ciclo de estudos.",
       "study_cycle_weeks_completed", 4, 150, "route", "#8B45A3", 3, false, ""},
      {"night_owl", "focus", "Coruja", "Segredo da madrugada",
       "Conclua uma sessão de foco de duas horas.", "focus_session_seconds", 7200, 250, "cloud",
       "#5C6BC0", 3, true, ""},
  };
  return kSeeds;
}

Column achCol(std::string name, ColumnType type, bool nullable = false,
              Column::Default def = Column::Default::none, Json value = {}) {
  return Column{std::move(name), type, nullable, def, std::move(value)};
}

// Rows of a table this backend may not hold: none.
Json achRows(CallContext& ctx, const std::string& table, const Json& equals) {
  try {
    return ctx.select(table, equals);
  } catch (const std::exception&) {
    return Json::array();
  }
}

long long achNumber(const Json& row, const char* key) {
  const auto it = row.find(key);
  if (it == row.end() || !it->is_number()) return 0;
  return it->get<long long>();
}

bool achIsFocus(const Json& session) {
  const std::string a = session.value("activity_type", "estudo");
  return a != "pausa" && a != "descanso";
}

// The student's own counts, one per trigger type this backend keeps a record of (a type missing
// here unlocks nothing). Each of her tables is read once, whatever the number of types asked.
class AchOwnCounts {
 public:
  AchOwnCounts(CallContext& ctx, std::string userId) : ctx_(ctx), userId_(std::move(userId)) {}

  // -1 when this backend keeps no record of `type`.
  long long of(const std::string& type) {
    if (type == "streak_days") {
      profile();
      if (!streaks_) {
        long long best = 0;
        for (const auto& r : achRows(ctx_, "user_streaks", who()))
          best = std::max({best, achNumber(r, "current_streak"), achNumber(r, "longest_streak")});
        streaks_ = best;
      }
      return std::max(profileStreak_, *streaks_);
    }
    if (type == "level_reached") return profile().level;
    if (type == "total_questions") return profile().total;
    if (type == "correct_answers_total") return profile().correct;
    if (type == "simulations_completed") {
      if (!exams_) {
        long long n = 0;
        for (const auto& m : achRows(ctx_, "simulation_room_members", who()))
          if (m.value("status", "") == "submitted") ++n;
        exams_ = n;
      }
      return *exams_;
    }
    if (type == "focus_session_seconds") return focus().longest;
    if (type == "focus_total_seconds") return focus().total;
    if (type == "pomodoro_cycles") return focus().pomodoros;
    if (type == "rest_sessions") return focus().rests;
    if (type == "tag_max_repeat") return focus().mostRepeatedTag;
    return -1;
  }

 private:
  struct Profile {
    long long level = 0, total = 0, correct = 0;
  };
  struct Focus {
    long long longest = 0, total = 0, pomodoros = 0, rests = 0, mostRepeatedTag = 0;
  };

  Json who() const { return Json{{"user_id", userId_}}; }

  const Profile& profile() {
    if (!profile_) {
      Profile p;
      for (const auto& r : achRows(ctx_, "user_profiles", who())) {
        profileStreak_ = std::max(
            {profileStreak_, achNumber(r, "current_streak"), achNumber(r, "longest_streak")});
        p.level = std::max(p.level, achNumber(r, "level"));
        p.total = std::max(p.total, achNumber(r, "total_questions_answered"));
        p.correct = std::max(p.correct, achNumber(r, "correct_answers"));
      }
      profile_ = p;
    }
    return *profile_;
  }

  const Focus& focus() {
    if (!focus_) {
      Focus f;
      std::map<std::string, long long> tags;
      for (const auto& s : achRows(ctx_, "timer_sessions", who())) {
        if (!achIsFocus(s)) {
          ++f.rests;
          continue;
        }
        const long long d = achNumber(s, "duration_seconds");
        f.longest = std::max(f.longest, d);
        f.total += d;
        if (s.contains("pomodoro_session_number") && s["pomodoro_session_number"].is_number())
          ++f.pomodoros;
        if (s.contains("tags") && s["tags"].is_array())
          for (const auto& t : s["tags"])
            if (t.is_string()) ++tags[t.get<std::string>()];
      }
      for (const auto& [tag, n] : tags) f.mostRepeatedTag = std::max(f.mostRepeatedTag, n);
      focus_ = f;
    }
    return *focus_;
  }

  CallContext& ctx_;
  std::string userId_;
  std::optional<Profile> profile_;
  long long profileStreak_ = 0;
  std::optional<long long> streaks_, exams_;
  std::optional<Focus> focus_;
};

long long achOwnCount(CallContext& ctx, const std::string& userId, const std::string& type) {
  return AchOwnCounts(ctx, userId).of(type);
}

// Percent of the students who own each achievement.
std::map<std::string, double> achRarities(CallContext& ctx) {
  const double students = static_cast<double>(achRows(ctx, "user_profiles", Json::object()).size());
  std::map<std::string, long long> owners;
  for (const auto& u : achRows(ctx, "user_achievements", Json{{"is_unlocked", true}}))
    ++owners[u["achievement_id"].get<std::string>()];
  std::map<std::string, double> out;
  if (students <= 0) return out;
  for (const auto& [id, n] : owners) out[id] = 100.0 * static_cast<double>(n) / students;
  return out;
}

Json achRow(const Json& def, const Json* mine, double rarity) {
  Json row{{"id", def["id"]},
           {"code", def["code"]},
           {"category", def["category"]},
           {"name", def["name"]},
           {"subtitle", def["subtitle"]},
           {"description", def["description"]},
           {"icon", def["icon"]},
           {"icon_color_hex", def["icon_color_hex"]},
           {"xp_reward", def["xp_reward"]},
           {"requirement_value", def["requirement_value"]},
           {"trigger_type", def["trigger_type"]},
           {"is_secret", def["is_secret"]},
           {"sort_order", def["sort_order"]},
           {"tier", def["tier"]},
           {"title", def["title"]},
           {"rarity", rarity}};
  const bool unlocked = mine && mine->value("is_unlocked", false);
  row["is_unlocked"] = unlocked;
  row["unlocked_at"] = unlocked ? (*mine)["unlocked_at"] : Json();
  row["xp_granted"] = unlocked ? def["xp_reward"] : Json(0);
  row["notification_shown"] = mine ? mine->value("notification_shown", false) : false;
  row["progress_value"] = mine ? achNumber(*mine, "progress_value") : 0;
  return row;
}

Json achMine(CallContext& ctx, const std::string& userId, const Json& achievementId) {
  Json rows = achRows(ctx, "user_achievements",
                      Json{{"user_id", userId}, {"achievement_id", achievementId}});
  return rows.empty() ? Json() : rows[0];
}

// Records the check and recounts the student's progress on every achievement of its type;
// unlocks those whose requirement the count now meets.
Json achCheck(CallContext& ctx, const std::string& userId, const Json& type, const Json& value) {
  if (!type.is_string()) throw PgError("22023", "p_trigger_type inválido", 400);
  if (!value.is_number_integer()) throw PgError("22023", "p_value inválido", 400);
  const std::string triggerType = type.get<std::string>();
  ctx.insert("achievement_triggers", Json{{"user_id", userId},
                                          {"trigger_type", triggerType},
                                          {"value", value.get<long long>()},
                                          {"created_at", ctx.nowIso()}});
  const long long own = achOwnCount(ctx, userId, triggerType);
  Json unlocked = Json::array();
  if (own < 0) return unlocked;
  for (const auto& def : ctx.select("achievements", Json{{"trigger_type", triggerType}})) {
    const Json mine = achMine(ctx, userId, def["id"]);
    if (mine.is_object() && mine.value("is_unlocked", false)) continue;
    const bool reached = own >= def.value("requirement_value", 1LL);
    const Json where{{"user_id", userId}, {"achievement_id", def["id"]}};
    Json patch{{"progress_value", own}, {"is_unlocked", reached}};
    if (reached) patch["unlocked_at"] = ctx.nowIso();
    Json row;
    if (mine.is_object()) {
      Json updated = ctx.update("user_achievements", where, patch);
      row = updated.is_array() && !updated.empty() ? updated[0] : achMine(ctx, userId, def["id"]);
    } else {
      Json fresh = where;
      for (auto& [k, v] : patch.items()) fresh[k] = v;
      row = ctx.insert("user_achievements", fresh);
    }
    if (!reached) continue;
    // Its reward is what the unlock announces: credited once, in the ledger the week counts.
    creditXp(ctx, userId, def.value("xp_reward", 0LL), "achievement", def["id"].get<std::string>());
    unlocked.push_back(achRow(def, &row, achRarities(ctx)[def["id"].get<std::string>()]));
  }
  return unlocked;
}

Json achSorted(Json rows) {
  std::vector<Json> v(rows.begin(), rows.end());
  std::stable_sort(v.begin(), v.end(), [](const Json& a, const Json& b) {
    return achNumber(a, "sort_order") < achNumber(b, "sort_order");
  });
  return Json(v);
}

Json achWithProgress(CallContext& ctx, const Json&) {
  const std::string& userId = ctx.requireUser();
  AchOwnCounts counts(ctx, userId);
  const auto rarity = achRarities(ctx);
  Json out = Json::array();
  for (const auto& def : achSorted(ctx.select("achievements"))) {
    const Json mine = achMine(ctx, userId, def["id"]);
    Json row = achRow(
        def, mine.is_object() ? &mine : nullptr,
        rarity.count(def["id"].get<std::string>()) ? rarity.at(def["id"].get<std::string>()) : 0.0);
    // Progress between checks follows the student's own records.
    if (!row["is_unlocked"].get<bool>()) {
      const long long own = counts.of(def.value("trigger_type", ""));
      if (own > 0) row["progress_value"] = std::min(own, def.value("requirement_value", 1LL));
    }
    out.push_back(std::move(row));
  }
  return out;
}

// Only the unlocked achievements the student shows; secret ones stay hidden until unlocked.
Json achPublic(CallContext& ctx, const Json& params) {
  ctx.requireUser();
  const Json* name =
      params.is_object() && params.contains("p_username") ? &params["p_username"] : nullptr;
  if (!name || !name->is_string()) throw PgError("22023", "p_username inválido", 400);
  const Json profiles = ctx.select("user_profiles", Json{{"username", *name}});
  if (profiles.empty()) return Json::array();
  const std::string owner = profiles[0]["user_id"].get<std::string>();
  const auto rarity = achRarities(ctx);
  Json out = Json::array();
  for (const auto& def : achSorted(ctx.select("achievements"))) {
    const Json mine = achMine(ctx, owner, def["id"]);
    if (!mine.is_object() || !mine.value("is_unlocked", false) || !mine.value("is_public", true))
      continue;
    const std::string id = def["id"].get<std::string>();
    Json row = achRow(def, &mine, rarity.count(id) ? rarity.at(id) : 0.0);
    row["notification_shown"] = true;
    out.push_back(std::move(row));
  }
  return out;
}

Json achMarkShown(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const Json* ids = params.is_object() && params.contains("p_achievement_ids")
                        ? &params["p_achievement_ids"]
                        : nullptr;
  if (!ids || !ids->is_array()) throw PgError("22023", "p_achievement_ids inválido", 400);
  for (const auto& id : *ids) {
    if (!id.is_string()) throw PgError("22023", "p_achievement_ids inválido", 400);
    ctx.update("user_achievements", Json{{"user_id", userId}, {"achievement_id", id}},
               Json{{"notification_shown", true}});
  }
  return Json();
}

std::string achUserByEmail(CallContext& ctx, const char* email) {
  auto users = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {email});
  return users.empty() ? std::string() : users[0][0].get<std::string>();
}

// Every seeded student gets what her seeded history earned (dated in the past, toasts already
// shown); the demo student keeps one recent unlock whose toast never ran. The second seeded
// friend hides her list.
const std::set<std::string> kFriendEmblems{"q_1",         "q_50",     "q_100",
                                           "streak_3",    "streak_7", "sim_1",
                                           "focus_first", "level_5",  "correct_10"};

void achSeedEarned(CallContext& ctx) {
  const Json catalogue = ctx.select("achievements");
  const std::string demo = achUserByEmail(ctx, "aluna@pexaro.dev");
  const std::vector<std::string> pool = seededStudentIds(ctx);
  const std::string hidden = pool.size() > 1 ? pool[1] : std::string();
  const long long now = ctx.nowMs();
  for (const auto& profile : ctx.select("user_profiles")) {
    const std::string userId = profile["user_id"].get<std::string>();
    int n = 0;
    Json lastUnlocked;
    const bool friendOfDemo =
        std::find(pool.begin(), pool.begin() + std::min<std::size_t>(2, pool.size()), userId) !=
        pool.begin() + std::min<std::size_t>(2, pool.size());
    AchOwnCounts counts(ctx, userId);
    for (const auto& def : catalogue) {
      const long long need = def.value("requirement_value", 1LL);
      long long own = counts.of(def.value("trigger_type", ""));
      // The two friends' profiles carry no study history here; their emblems are their past.
      if (friendOfDemo && kFriendEmblems.count(def.value("code", ""))) own = std::max(own, need);
      if (own <= 0) continue;
      const bool reached = own >= need;
      // Older unlocks first: spread over the last weeks, a day apart.
      const long long at = now - (40LL - n) * 86400LL * 1000;
      Json row{{"user_id", userId},
               {"achievement_id", def["id"]},
               {"progress_value", std::min(own, need)},
               {"is_unlocked", reached},
               {"notification_shown", reached},
               {"is_public", userId != hidden}};
      if (reached) {
        row["unlocked_at"] = Backend::isoFromMs(at);
        ++n;
        lastUnlocked = def["id"];
      }
      ctx.insert("user_achievements", row);
    }
    // Her latest unlock came an hour ago and its toast never ran.
    if (userId == demo && !lastUnlocked.is_null())
      ctx.update("user_achievements", Json{{"user_id", userId}, {"achievement_id", lastUnlocked}},
                 Json{{"notification_shown", false},
                      {"unlocked_at", Backend::isoFromMs(now - 3600LL * 1000)}});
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
                       achCol("subtitle", ColumnType::text, true),
                       achCol("description", ColumnType::text),
                       achCol("icon", ColumnType::text),
                       achCol("icon_color_hex", ColumnType::text),
                       achCol("trigger_type", ColumnType::text),
                       achCol("requirement_value", ColumnType::integer),
                       achCol("xp_reward", ColumnType::integer),
                       achCol("is_secret", ColumnType::boolean, false, D::value, false),
                       achCol("sort_order", ColumnType::integer, false, D::value, 0),
                       achCol("tier", ColumnType::integer),
                       achCol("title", ColumnType::text, true)};
  catalogue.primaryKey = {"id"};
  catalogue.read = Access::authenticated;
  catalogue.write = Access::nobody;
  catalogue.realtime = false;
  registry.addTable(catalogue);

  Table unlocks;
  unlocks.name = "user_achievements";
  unlocks.columns = {achCol("user_id", ColumnType::uuid),
                     achCol("achievement_id", ColumnType::uuid),
                     achCol("progress_value", ColumnType::integer, false, D::value, 0),
                     achCol("is_unlocked", ColumnType::boolean, false, D::value, false),
                     achCol("unlocked_at", ColumnType::timestamp, true),
                     achCol("notification_shown", ColumnType::boolean, false, D::value, false),
                     achCol("is_public", ColumnType::boolean, false, D::value, true)};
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

  registry.addProcedure("get_achievements_with_progress", achWithProgress);
  registry.addProcedure("get_public_achievements_for_user", achPublic);
  registry.addProcedure("mark_achievement_notifications_shown", achMarkShown);
  registry.addProcedure("trigger_achievement_check", [](CallContext& ctx, const Json& params) {
    const std::string& userId = ctx.requireUser();
    const Json none;
    const Json& type =
        params.is_object() && params.contains("p_trigger_type") ? params["p_trigger_type"] : none;
    const Json& value = params.is_object() && params.contains("p_value") ? params["p_value"] : none;
    return achCheck(ctx, userId, type, value);
  });
  // Several checks in one call: {"p_checks": [{"trigger_type", "value"}, ...]}.
  registry.addProcedure("trigger_achievement_checks", [](CallContext& ctx, const Json& params) {
    const std::string& userId = ctx.requireUser();
    const Json* checks =
        params.is_object() && params.contains("p_checks") ? &params["p_checks"] : nullptr;
    if (!checks || !checks->is_array()) throw PgError("22023", "p_checks inválido", 400);
    Json unlocked = Json::array();
    for (const auto& c : *checks) {
      if (!c.is_object()) throw PgError("22023", "p_checks inválido", 400);
      Json one = achCheck(ctx, userId, c.value("trigger_type", Json()), c.value("value", Json()));
      for (auto& u : one) unlocked.push_back(std::move(u));
    }
    return unlocked;
  });
  registry.addSeed([](CallContext& ctx) {
    long long order = 0;
    for (const auto& s : achCatalogue())
      ctx.insert("achievements", Json{{"code", s.code},
                                      {"category", s.category},
                                      {"name", s.name},
                                      {"subtitle", *s.subtitle ? Json(s.subtitle) : Json()},
                                      {"description", s.description},
                                      {"icon", s.icon},
                                      {"icon_color_hex", s.color},
                                      {"trigger_type", s.triggerType},
                                      {"requirement_value", s.requirement},
                                      {"xp_reward", s.xp},
                                      {"is_secret", s.secret},
                                      {"sort_order", ++order * 10},
                                      {"tier", s.tier},
                                      {"title", *s.title ? Json(s.title) : Json()}});
    achSeedEarned(ctx);
  });
}

}  // namespace devbackend
