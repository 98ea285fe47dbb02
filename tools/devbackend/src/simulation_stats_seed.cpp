// Ten weeks of the demo student's finished mock exams: solo olympiad and ENEM runs, duels,
// lightning runs, a weekly challenge and rooms with classmates, with a weekly streak of four.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "db.h"
#include "registry.h"
#include "simulation_engine.h"

namespace devbackend {
namespace {

// Builds past exams as database rows and then hands each one in through the simulation engine's
// own submit call. The registered seed walks a fixed list of plans; each plan becomes a config, a
// drawn set of question keys, a room row, member rows with generated answers, and finally one
// submission per taker. Dates are counted back from the current time, while the random choices
// depend on the plan's position in the list. The order matters: classmates' profiles come before
// rooms, and a room's members before its submissions.
struct SeedClassmate {
  const char* id;
  const char* name;
  const char* username;
  // Chance of a right answer at difficulty 5; seedAnswers shifts it for easier and harder
  // questions.
  double skill;
};

constexpr SeedClassmate kSeedClassmates[] = {
    {"5e7a0c11-0001-4a6b-9c01-5e7a0c110001", "Bruno Takahashi", "bruno.tk", 0.72},
    {"5e7a0c11-0002-4a6b-9c01-5e7a0c110002", "Carolina Mendes", "carol.mendes", 0.64},
    {"5e7a0c11-0003-4a6b-9c01-5e7a0c110003", "Diego Ferreira", "diegof", 0.55},
    {"5e7a0c11-0004-4a6b-9c01-5e7a0c110004", "Elisa Nakamura", "elisa.nk", 0.8},
    {"5e7a0c11-0005-4a6b-9c01-5e7a0c110005", "Felipe Rocha", "felipe.rocha", 0.48},
    {"5e7a0c11-0006-4a6b-9c01-5e7a0c110006", "Gabriela Souza", "gabi.souza", 0.6},
};

struct SeedPlan {
  int week;          // 0 = this week
  int dayInWeek;     // 0 = Monday
  std::string type;  // olympiad / enem
  std::string olympiad;
  std::string mode;  // classic / lightning / duel
  std::string title;
  int questions;
  int duration;
  // Zero means the student sits alone. The room's capacity and member count are both this plus
  // one.
  int classmates;  // others in the room
  bool weekly = false;
};

// The order of this list is part of the data: a plan's position sets its room code, start hour,
// question draw and random generator. Inserting a plan in the middle changes all of these for the
// plans after it, so appending is the gentler edit.
std::vector<SeedPlan> seedPlans() {
  std::vector<SeedPlan> p;
  // Solo and ENEM runs get 180 seconds per question, so 10 questions last 1800 seconds.
  auto solo = [&](int w, int d, const char* ol, int n) {
    p.push_back({w, d, "olympiad", ol, "classic",
                 std::string(ol) + " · " + std::to_string(n) + " questões", n, n * 180, 0});
  };
  auto enem = [&](int w, int d, int n, int mates) {
    p.push_back({w, d, "enem", "", "classic",
                 mates ? "ENEM com a turma" : "ENEM · " + std::to_string(n) + " questões", n,
                 n * 180, mates});
  };
  auto lightning = [&](int w, int d, const char* ol) {
    p.push_back({w, d, "olympiad", ol, "lightning", std::string("Relâmpago ") + ol, 8, 600, 0});
  };
  auto duel = [&](int w, int d, const char* ol) {
    p.push_back({w, d, "olympiad", ol, "duel", std::string("Duelo de ") + ol, 8, 1200, 1});
  };
  auto room = [&](int w, int d, const char* ol, int mates, const char* title) {
    p.push_back({w, d, "olympiad", ol, "classic", title, 10, 1800, mates});
  };
  // Weeks 9 to 5: the first steps.
  solo(9, 0, "OBMEP", 8);
  enem(9, 2, 10, 0);
  lightning(9, 4, "OBF");
  solo(8, 1, "OBF", 10);
  room(8, 3, "OBQ", 3, "Química da turma");
  enem(8, 5, 12, 0);
  duel(7, 0, "OBMEP");
  solo(7, 2, "OBQ", 8);
  lightning(7, 5, "OBMEP");
  solo(6, 1, "OBM", 8);
  room(6, 3, "OBF", 5, "Física de sábado");
  enem(6, 6, 10, 4);
  duel(5, 1, "OBF");
  solo(5, 3, "OBB", 8);
  lightning(5, 5, "OBQ");
  solo(5, 6, "OBA", 6);
  // Week 4: a break. Weeks 3 to 0: the streak of four.
  room(3, 0, "OBMEP", 6, "Maratona OBMEP");
  solo(3, 2, "OBF", 10);
  enem(3, 4, 12, 0);
  // Pushed directly because the room helper leaves the weekly flag at its default of false.
  p.push_back(
      {2, 1, "olympiad", "OBF", "classic", "Desafio da semana · Olimpíada", 10, 1800, 5, true});
  duel(2, 3, "OBQ");
  lightning(2, 5, "OBF");
  solo(1, 0, "OBQ", 10);
  room(1, 2, "OBF", 4, "Cinemática em grupo");
  enem(1, 4, 15, 3);
  // For week 0 the day given here has no effect, since seedFinishedExams places these exams a few
  // hours before now.
  solo(0, 0, "OBF", 10);
  duel(0, 0, "OBMEP");
  lightning(0, 0, "OBQ");
  return p;
}

// Monday 00:00 of the week `weeksAgo` on the Brasília clock.
long long seedMondayMs(long long nowMs, int weeksAgo) {
  const long long day = brasiliaDayIndex(nowMs);
  // Day 0 of the epoch was a Thursday, so adding 3 makes Monday zero: day 4, a Monday, gives 7 % 7
  // = 0. The second modulo keeps the result in 0 to 6 for negative days too.
  const long long weekday = ((day + 3) % 7 + 7) % 7;  // 0 = Monday
  return (day - weekday - 7LL * weeksAgo) * kDayMs - kBrasiliaOffsetMs;
}

// Answers are keyed by the question's position counted from 1, and a blank question has no entry
// at all, so the keys can have gaps while seq stays consecutive.
Json seedAnswers(const std::vector<SimQuestionFacts>& facts, double skill, std::mt19937& rng,
                 int duration) {
  Json answers = Json::object();
  std::uniform_real_distribution<double> u(0.0, 1.0);
  long long seq = 0;
  long long budget = duration;
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const auto& q = facts[i];
    // Each difficulty step away from 5 moves the chance by 0.05: skill 0.72 on difficulty 8 gives
    // 0.57. The clamp keeps both a right and a wrong answer possible.
    const double p = std::clamp(skill + (5 - q.difficulty) * 0.05, 0.08, 0.97);
    // Now and then a question is left blank.
    if (u(rng) < 0.04 || q.choiceIds.empty()) continue;
    std::string choice = q.correct;
    if (u(rng) > p) {
      std::vector<std::string> wrong;
      for (const auto& id : q.choiceIds)
        if (id != q.correct) wrong.push_back(id);
      // If the right choice is the only one, the answer stays right even after a failed roll.
      if (!wrong.empty()) choice = wrong[rng() % wrong.size()];
    }
    // Difficulty 5 takes 85 to 154 seconds, cut to what is left of the exam's time. Once the
    // budget is gone this is 0, and the entry below still records at least 8, so the recorded sum
    // can pass the duration.
    const long long seconds =
        std::min<long long>(budget, 25 + q.difficulty * 12 + static_cast<long long>(rng() % 70));
    budget = std::max<long long>(0, budget - seconds);
    answers[std::to_string(i + 1)] = Json{{"choice", choice},
                                          {"eliminated", Json::array()},
                                          {"flagged", false},
                                          {"seq", ++seq},
                                          {"seconds", std::max<long long>(seconds, 8)}};
  }
  return answers;
}

void seedClassmates(CallContext& ctx) {
  for (const auto& c : kSeedClassmates) {
    // Skipping profiles that exist lets this run again without inserting the same classmate twice.
    if (!ctx.select("user_profiles", Json{{"user_id", c.id}}).empty()) continue;
    ctx.insert(
        "user_profiles",
        Json{{"user_id", c.id},
             {"name", c.name},
             {"username", c.username},
             {"avatar_config", {{"style", "lorelei"}, {"seed", c.username}, {"radius", 50}}}});
  }
}

void seedFinishedExams(CallContext& ctx) {
  auto users = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  // The student's account must already exist; without it nothing is seeded, not even the
  // classmates.
  if (users.empty()) return;
  const std::string aluna = users[0][0].get<std::string>();
  seedClassmates(ctx);
  const long long now = ctx.nowMs();
  int n = 0;
  for (const auto& plan : seedPlans()) {
    // Counted before any skip, so a plan that is dropped does not shift the numbers of later ones.
    ++n;
    Json config = Json::object();
    config["simulation_type"] = plan.type;
    config["title"] = plan.title;
    config["question_count"] = plan.questions;
    config["duration_seconds"] = plan.duration;
    config["max_members"] = plan.classmates + 1;
    config["mode"] = plan.mode;
    config["order"] = "random";
    if (plan.type == "olympiad") {
      config["olympiad_id"] = simulationOlympiadId(plan.olympiad);
      config["level"] = 0;
      config["stage"] = 0;
      // An olympiad with no known id is skipped before any row is written.
      if (config["olympiad_id"].get<std::string>().empty()) continue;
    } else {
      config["disciplines"] = Json::array();
    }
    if (plan.weekly) config["weekly_track"] = "olympiad";
    const auto keys = simulationDrawKeys(config, "seed-history-" + std::to_string(n));
    if (keys.empty()) continue;
    // Exams start at 19:00, 20:00 or 21:00 Brasília time, depending on the plan's number.
    long long start =
        seedMondayMs(now, plan.week) + plan.dayInWeek * kDayMs + (19 + n % 3) * 3'600'000LL;
    // This week's exams happen earlier today, whatever day it is.
    // Never before this Monday, so that the streak holds whatever the day.
    if (plan.week == 0 || start > now - 3'600'000)
      start = std::max(now - (3 + 2 * (n % 3)) * 3'600'000LL, seedMondayMs(now, 0) + 60'000);
    Json room = Json::object();
    room["host_id"] = aluna;
    // Adding 100000 and dropping the first digit pads with zeros: plan 7 becomes H00007.
    room["code"] = "H" + std::to_string(100000 + n).substr(1);
    room["title"] = plan.title;
    room["simulation_type"] = plan.type;
    room["mode"] = plan.mode;
    room["status"] = "started";
    room["max_members"] = plan.classmates + 1;
    room["show_progress"] = true;
    room["duration_seconds"] = plan.duration;
    // Counts the keys really drawn, which may differ from the number the plan asked for.
    room["question_count"] = static_cast<long long>(keys.size());
    room["simulation_config"] = config;
    room["current_members_count"] = plan.classmates + 1;
    room["questions"] = keys;
    room["created_ms"] = start - 600'000;
    room["created_at"] = Backend::isoFromMs(start - 600'000);
    room["started_at"] = Backend::isoFromMs(start);
    room["started_ms"] = start;
    Json stored = ctx.insert("simulation_rooms", room);
    const auto facts = simulationRoomFacts(stored);
    // One generator per exam serves all takers in turn and then the hand-in delays, so an extra
    // draw anywhere changes everything after it in that room.
    std::mt19937 rng(static_cast<unsigned>(n * 7919));
    struct Taker {
      std::string id;
      double skill;
      bool host;
    };
    // The student improves over the weeks.
    std::vector<Taker> takers{{aluna, 0.5 + 0.035 * (9 - plan.week), true}};
    for (int i = 0; i < plan.classmates && i < 6; ++i) {
      // Starting at the plan's number rotates who joins: plan 5 with three classmates takes
      // entries 5, 0 and 1. The limit of six keeps anyone from joining the same room twice.
      const auto& c = kSeedClassmates[(n + i) % 6];
      takers.push_back({c.id, c.skill, false});
    }
    // Answers are held back so that every member row exists before the first submission.
    std::vector<std::pair<std::string, Json>> handIns;
    for (const auto& t : takers) {
      Json answers = seedAnswers(facts, t.skill, rng, plan.duration);
      ctx.insert("simulation_room_members", Json{{"room_id", stored["id"]},
                                                 {"user_id", t.id},
                                                 {"role", t.host ? "host" : "member"},
                                                 {"status", "in_progress"},
                                                 {"answers", answers}});
      handIns.emplace_back(t.id, std::move(answers));
    }
    long long at = start;
    for (const auto& [uid, answers] : handIns) {
      long long spent = 0;
      for (const auto& [k, v] : answers.items()) spent += v.value("seconds", 0LL);
      // Hand-in comes after the recorded seconds, at least 60, plus up to 39 seconds of delay, and
      // never past the deadline. Reaching the deadline is what turns the submit call's flag true.
      at = std::min<long long>(
          start + std::max<long long>(spent, 60) * 1000 + static_cast<long long>(rng() % 40) * 1000,
          start + plan.duration * 1000LL);
      simulationSubmit(ctx, stored, uid, answers, at >= start + plan.duration * 1000LL, at);
    }
  }
}

}  // namespace

void registerSimulationStatsSeed(Registry& registry) {
  registry.addSeed(seedFinishedExams);
}

}  // namespace devbackend
