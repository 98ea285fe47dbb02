// Setting up a mock exam: what the question bank holds per filter, the official exams it can
// reproduce, friends to invite into a room, the pending invites, and the weekly challenge of each
// track with its ranking. Also the seeded students that the demo accounts follow.

#include <glib.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "backend.h"
#include "brasilia_day.h"
#include "crypto.h"
#include "db.h"
#include "question_bank.h"
#include "registry.h"
#include "seeded_students.h"
#include "simulation_engine.h"

namespace devbackend {
namespace {

// Compared with the raw length of p_user_ids, before duplicates are merged, so eleven copies of
// one id are refused as well.
constexpr std::size_t kCfgMaxInviteesPerCall = 10;
// A room may send invitations this many times; more looks like spam.
constexpr long long kCfgMaxInviteSendsPerRoom = 5;
// Both the default and the ceiling of p_limit in cfgWeeklyRanking.
constexpr long long kCfgMaxRankingRows = 50;

// ---- what an exam can draw: objective olympiad questions with a key, and the ENEM bank

struct CfgQuestion {
  // An olympiad question leaves discipline empty. An ENEM question fills discipline, year and
  // perhaps language, and keeps level 0 and stage 1, which the ENEM code does not read.
  std::string olympiadId;  // empty for the ENEM
  std::string discipline;
  // None means the question belongs to no language option, so cfgHeldOf counts it whichever
  // language was chosen.
  std::optional<std::string> language;
  long long year = 0, level = 0, stage = 1;
};

// Filled once by cfgLoadBank and then shared as const, so the procedures can read it without
// copying. It keeps what is needed to filter and count, not the text of the questions.
struct CfgBank {
  std::vector<CfgQuestion> olympiad, enem;
  // names and order are filled from the same loop: an id found in order can be looked up in names
  // with at() without failing.
  std::map<std::string, std::string> names;  // olympiad id -> short name
  // The order matters: cfgChallengeOf rotates the weekly olympiad through it.
  std::vector<std::string> order;            // olympiad ids in file order
};

// The result is never null. An exception stops the load where it happened and keeps what was read
// before: if the ENEM part fails, the olympiad questions stay, while a failure in the olympiad
// part also leaves the ENEM empty.
std::shared_ptr<const CfgBank> cfgLoadBank() {
  auto bank = std::make_shared<CfgBank>();
  const std::string dir = bankDataDir() + "/questions/";
  try {
    const Json& olympiad = bankFile(dir + "olympiad_questions.json");
    // Questions name their olympiad by slug, while clients and the rest of this code use the id. A
    // slug missing from the olympiad list makes bySlug.at throw below, which ends the load.
    std::map<std::string, std::string> bySlug;
    for (const auto& o : olympiad.at("olympiads")) {
      bySlug[o.at("slug")] = o.at("id");
      bank->names[o.at("id")] = o.at("short_name");
      bank->order.push_back(o.at("id"));
    }
    for (const auto& q : olympiad.at("questions")) {
      // A question without a type counts as objective.
      if (q.value("type", "objetiva") != "objetiva") continue;
      // One alternative marked correct is enough. Questions without a key are left out of the
      // bank, so no count or challenge here includes them.
      bool keyed = false;
      for (const auto& a : q.at("alternatives")) keyed = keyed || a.value("correct", false);
      if (!keyed) continue;
      CfgQuestion c;
      c.olympiadId = bySlug.at(q.at("olympiad").get<std::string>());
      c.year = q.at("year");
      c.level = q.at("level");
      // Stage may be left out and then means 1, but year and level are required: at() throws when
      // either is absent.
      c.stage = q.value("stage", 1);
      bank->olympiad.push_back(std::move(c));
    }
    const Json& enem = bankFile(dir + "enem_questions.json");
    for (const auto& q : enem.at("questions")) {
      CfgQuestion c;
      c.discipline = q.at("discipline");
      c.year = q.at("year");
      // A missing or null language leaves the optional empty instead of failing the load.
      if (q.contains("language") && q["language"].is_string()) c.language = q["language"];
      bank->enem.push_back(std::move(c));
    }
  } catch (const std::exception& e) {
    // Startup goes on after a failed load. The procedures then answer from whatever the bank
    // holds, with zero counts and no weekly challenge if it is empty.
    std::cerr << "pexaro-devbackend: configuração de simulados sem banco (" << e.what() << ")\n";
  }
  return bank;
}

// The thrown Json is the reply itself: the wrapper in registerSimulationConfig catches it and
// returns it as an ordinary answer. Call this only from procedures registered through that
// wrapper; create_room and start_weekly_challenge are registered directly and return their
// failures instead. In the procedures here it is called before the first write, so a refused call
// has changed nothing.
[[noreturn]] void cfgFail(const std::string& code) {
  throw Json{{"success", false}, {"error", code}};
}

// Treats an explicit null like a missing key. The pointer goes into the caller's map, so it must
// not outlive that map or a change to it.
const Json* cfgField(const Json& map, const char* key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  return it == map.end() || it->is_null() ? nullptr : &*it;
}

// Takes JSON integers alone: "2", 2.0 and true all give the fallback. The caller picks a fallback
// that means either "no filter" or "matches nothing".
long long cfgWhole(const Json& map, const char* key, long long fallback) {
  const Json* v = cfgField(map, key);
  return v && v->is_number_integer() ? v->get<long long>() : fallback;
}

// Missing, null and non-text values all become the empty string, so callers need one check instead
// of three.
std::string cfgText(const Json& map, const char* key) {
  const Json* v = cfgField(map, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// ---- availability

Json cfgOlympiadConfigs(CallContext&, const CfgBank& bank, const Json& params) {
  // An id that no question carries gives a total of zero and empty lists, not an error.
  const std::string id = cfgText(params, "p_olympiad_id");
  // Counts per (year, level, stage). Three questions of 2022 level 1 stage 1 and one of 2022 level
  // 2 stage 1 give two combos, with counts 3 and 1, and a total of 4. The map also sorts the list
  // by year, then level, then stage.
  std::map<std::tuple<long long, long long, long long>, long long> combos;
  std::set<long long> years, levels, stages;
  long long total = 0;
  for (const auto& q : bank.olympiad) {
    if (q.olympiadId != id) continue;
    ++combos[{q.year, q.level, q.stage}];
    years.insert(q.year);
    levels.insert(q.level);
    stages.insert(q.stage);
    ++total;
  }
  Json list = Json::array();
  for (const auto& [key, count] : combos)
    list.push_back(Json{{"year", std::get<0>(key)},
                        {"level", std::get<1>(key)},
                        {"stage", std::get<2>(key)},
                        {"count", count}});
  Json yearList = Json::array();
  // The set is in ascending order, so walking it backwards lists the newest year first; levels and
  // stages stay ascending.
  for (auto it = years.rbegin(); it != years.rend(); ++it) yearList.push_back(*it);
  return Json{{"olympiad_id", id},      {"total_questions", total}, {"years", yearList},
              {"levels", Json(levels)}, {"stages", Json(stages)},   {"combos", list}};
}

Json cfgCountAvailable(CallContext&, const CfgBank& bank, const Json& params) {
  const std::string id = cfgText(params, "p_olympiad_id");
  // Zero stands for any level or any stage, which is also what a missing or non-integer value
  // becomes.
  const long long level = cfgWhole(params, "p_level", 0), stage = cfgWhole(params, "p_stage", 0);
  // The year has no such zero: a missing or null one means any year, while a value that is not an
  // integer matches no question and gives a count of 0.
  const Json* year = cfgField(params, "p_year");
  long long count = 0;
  for (const auto& q : bank.olympiad)
    if (q.olympiadId == id && (level == 0 || q.level == level) &&
        (stage == 0 || q.stage == stage) &&
        (!year || (year->is_number_integer() && q.year == year->get<long long>())))
      ++count;
  // The answer is a bare number, not an object with a success field.
  return count;
}

Json cfgEnemConfigs(CallContext&, const CfgBank& bank, const Json&) {
  // Each question adds one to its area, one to its year and one to its pair of both, so each of
  // the three lists sums to total.
  std::map<std::string, long long> areas;
  std::map<long long, long long> years;
  std::map<std::pair<std::string, long long>, long long> combos;
  for (const auto& q : bank.enem) {
    ++areas[q.discipline];
    ++years[q.year];
    ++combos[{q.discipline, q.year}];
  }
  Json areaList = Json::array(), yearList = Json::array(), comboList = Json::array();
  for (const auto& [area, count] : areas)
    areaList.push_back(Json{{"discipline", area}, {"count", count}});
  // Newest year first; the areas and the combos keep the ascending order of their maps.
  for (auto it = years.rbegin(); it != years.rend(); ++it)
    yearList.push_back(Json{{"year", it->first}, {"count", it->second}});
  for (const auto& [key, count] : combos)
    comboList.push_back(Json{{"discipline", key.first}, {"year", key.second}, {"count", count}});
  return Json{{"total", static_cast<long long>(bank.enem.size())},
              {"disciplines", areaList},
              {"years", yearList},
              {"combos", comboList}};
}

Json cfgOlympiadCounts(CallContext&, const CfgBank& bank, const Json&) {
  Json out = Json::object();
  // Starting from zero for each listed olympiad makes those without usable questions appear too.
  // It also gives the next loop a number to read back, since get<long long>() would throw on a
  // null.
  for (const auto& id : bank.order) out[id] = 0;
  for (const auto& q : bank.olympiad) out[q.olympiadId] = out[q.olympiadId].get<long long>() + 1;
  return out;
}

// ---- official exams: what a real sitting asked, which the bank may hold only in part

struct CfgOfficialExam {
  std::string olympiad;  // short name; empty for the ENEM
  // day tells the two kinds apart: above 0 it is an ENEM day and level and stage are unused; at 0
  // the exam is an olympiad sitting named by level and stage.
  long long year = 0, level = 0, stage = 0, day = 0;
  // These two replace the client's values when a room is created for the exam, and questionCount
  // is also the number the bank must hold for the exam to be accepted.
  long long questionCount = 0, durationSeconds = 0;
  bool officialTime = false;
};

const std::vector<CfgOfficialExam>& cfgOfficialExams() {
  // Being static, the list lives until the process ends, so the pointers that cfgFindExam hands
  // out stay valid.
  static const std::vector<CfgOfficialExam> exams{
      // Held in full by the bank.
      {"OBMEP", 2022, 1, 1, 0, 2, 600, false},
      {"OBF", 2021, 1, 1, 0, 3, 900, false},
      // The real sitting had 20 questions; the bank holds two of them.
      {"OBMEP", 2019, 2, 1, 0, 20, 9000, true},
      {"", 2022, 0, 0, 1, 3, 900, false},
      {"", 2019, 0, 0, 2, 6, 1800, false},
      // Day 2 of 2024: 90 questions and 5 hours, of which the bank holds three.
      {"", 2024, 0, 0, 2, 90, 18000, true},
  };
  return exams;
}

Json cfgExamJson(const CfgOfficialExam& e) {
  Json out{{"year", e.year},
           {"question_count", e.questionCount},
           {"duration_seconds", e.durationSeconds},
           {"official_time", e.officialTime}};
  // Sends back the fields that cfgFindExam later matches on: year and day for the ENEM, or year,
  // level and stage for an olympiad.
  if (e.day > 0) {
    out["day"] = e.day;
  } else {
    out["level"] = e.level;
    out["stage"] = e.stage;
  }
  return out;
}

// Lists a sitting even when the bank holds just part of it. Whether it can be taken is decided
// later, when create_room compares the bank with question_count.
Json cfgGetOfficialExams(CallContext& ctx, const CfgBank& bank, const Json& params) {
  ctx.requireUser();
  const std::string type = cfgText(params, "p_type");
  if (type != "enem" && type != "olympiad") cfgFail("invalid_config");
  // Stays empty for the ENEM, which is how the ENEM rows are marked in the list.
  std::string name;
  if (type == "olympiad") {
    auto it = bank.names.find(cfgText(params, "p_olympiad_id"));
    if (it == bank.names.end()) cfgFail("olympiad_not_found");
    name = it->second;
  }
  Json exams = Json::array();
  // The first test keeps ENEM rows out of an olympiad's answer even if that olympiad had an empty
  // short name.
  for (const auto& e : cfgOfficialExams())
    if ((type == "enem") == e.olympiad.empty() && e.olympiad == name)
      exams.push_back(cfgExamJson(e));
  return Json{{"success", true}, {"exams", exams}};
}

// The official exam an official-mode configuration names, none when there is no such sitting.
const CfgOfficialExam* cfgFindExam(const CfgBank& bank, const Json& config) {
  // cfgFindExam returns null rather than calling cfgFail, because create_room treats "not listed"
  // as a case for the engine and not as an error.
  const Json* exam = cfgField(config, "exam");
  if (!exam || !exam->is_object()) return nullptr;
  // Any simulation type other than "enem" is looked up as an olympiad.
  const bool enem = cfgText(config, "simulation_type") == "enem";
  std::string name;
  if (!enem) {
    auto it = bank.names.find(cfgText(config, "olympiad_id"));
    if (it == bank.names.end()) return nullptr;
    name = it->second;
  }
  for (const auto& e : cfgOfficialExams()) {
    // For the ENEM, name is empty and day must be above 0; for an olympiad, the short name must
    // match and day must be 0.
    if (e.olympiad != name || (e.day > 0) != enem) continue;
    // The fallback -1 equals no listed year, so a missing year never matches.
    if (cfgWhole(*exam, "year", -1) != e.year) continue;
    // A missing day becomes -1 and a missing level or stage becomes 0; no listed exam of the
    // matching kind has these values. For example, an OBMEP exam with year 2019, level 2 and stage
    // 1 finds the 20-question sitting, but without its level it finds nothing.
    if (enem ? cfgWhole(*exam, "day", -1) == e.day
             : cfgWhole(*exam, "level", 0) == e.level && cfgWhole(*exam, "stage", 0) == e.stage)
      return &e;
  }
  return nullptr;
}

// The questions of the bank that an official exam draws from.
long long cfgHeldOf(const CfgBank& bank, const CfgOfficialExam& e, const Json& exam,
                    const std::string& olympiadId) {
  // create_room compares this count with the exam's questionCount. For the OBMEP sitting of 2019
  // it is 2 against 20, so that exam is refused.
  long long held = 0;
  // A day of 0 marks an olympiad sitting; there a level or stage of 0 in the exam would accept
  // any.
  if (e.day == 0) {
    for (const auto& q : bank.olympiad)
      if (q.olympiadId == olympiadId && q.year == e.year && (e.level == 0 || q.level == e.level) &&
          (e.stage == 0 || q.stage == e.stage))
        ++held;
    return held;
  }
  const std::string language = cfgText(exam, "language");
  for (const auto& q : bank.enem) {
    if (q.year != e.year) continue;
    // Day one is the two areas named here, and every other discipline falls on day two. A
    // discipline with a different spelling would therefore count towards day two.
    const bool dayOne = q.discipline == "linguagens" || q.discipline == "ciencias-humanas";
    if (dayOne != (e.day == 1)) continue;
    // Drops a question only when a language was chosen and the question is tied to another one.
    // Without a choice, the questions of all languages count.
    if (!language.empty() && q.language && *q.language != language) continue;
    ++held;
  }
  return held;
}

// ---- the single pool of seeded students, and who follows whom

struct CfgStudent {
  // The username does three jobs: it is the public name, the avatar seed and the first part of the
  // email that identifies the account. Changing one makes the next seeding create a new student.
  const char* username;
  const char* name;
  const char* style;
  const char* background;
  const char* state;
  const char* stateCode;
};

// Positions matter, so new students go at the end: cfgSeed gives challenge results to indexes 0 to
// 4, treats 1, 3 and 5 specially and creates follows for the first eleven. Inserting or reordering
// would move those roles to other students.
const CfgStudent kCfgStudents[] = {
    {"marina.costa", "Marina Costa", "lorelei", "ffd5dc", "Minas Gerais", "MG"},
    {"joao.pedro", "João Pedro Almeida", "openPeeps", "d1d4f9", "Bahia", "BA"},
    {"beatriz.lima", "Beatriz Lima", "lorelei", "c0aede", "Ceará", "CE"},
    {"lucas.ferreira", "Lucas Ferreira", "openPeeps", "b6e3f4", "Paraná", "PR"},
    {"ana.clara", "Ana Clara Souza", "lorelei", "ffdfbf", "Rio de Janeiro", "RJ"},
    {"gabriel.santos", "Gabriel Santos", "openPeeps", "c0aede", "Pará", "PA"},
    // Appended for the focus race; earlier seeds index the first six.
    {"isabela.rocha", "Isabela Rocha", "lorelei", "d1d4f9", "São Paulo", "SP"},
    {"rafael.oliveira", "Rafael Oliveira", "openPeeps", "ffdfbf", "Pernambuco", "PE"},
    {"larissa.mendes", "Larissa Mendes", "lorelei", "b6e3f4", "Goiás", "GO"},
    {"thiago.nunes", "Thiago Nunes", "openPeeps", "ffd5dc", "Amazonas", "AM"},
    {"camila.ribeiro", "Camila Ribeiro", "lorelei", "c0aede", "Santa Catarina", "SC"},
    // Appended for the weekly focus ranking: a national board of forty and São Paulo's board.
    {"pedro.henrique", "Pedro Henrique Martins", "openPeeps", "c0aede", "São Paulo", "SP"},
    {"julia.carvalho", "Júlia Carvalho", "lorelei", "ffdfbf", "São Paulo", "SP"},
    {"matheus.araujo", "Matheus Araújo", "openPeeps", "b6e3f4", "São Paulo", "SP"},
    {"leticia.gomes", "Letícia Gomes", "lorelei", "ffd5dc", "São Paulo", "SP"},
    {"vinicius.barbosa", "Vinícius Barbosa", "openPeeps", "d1d4f9", "São Paulo", "SP"},
    {"sofia.teixeira", "Sofia Teixeira", "lorelei", "c0aede", "São Paulo", "SP"},
    {"guilherme.pinto", "Guilherme Pinto", "openPeeps", "ffdfbf", "Minas Gerais", "MG"},
    {"helena.moreira", "Helena Moreira", "lorelei", "b6e3f4", "Minas Gerais", "MG"},
    {"arthur.cardoso", "Arthur Cardoso", "openPeeps", "ffd5dc", "Minas Gerais", "MG"},
    {"manuela.castro", "Manuela Castro", "lorelei", "d1d4f9", "Minas Gerais", "MG"},
    {"felipe.duarte", "Felipe Duarte", "openPeeps", "c0aede", "Rio de Janeiro", "RJ"},
    {"alice.monteiro", "Alice Monteiro", "lorelei", "ffdfbf", "Rio de Janeiro", "RJ"},
    {"bruno.azevedo", "Bruno Azevedo", "openPeeps", "b6e3f4", "Rio de Janeiro", "RJ"},
    {"valentina.freitas", "Valentina Freitas", "lorelei", "ffd5dc", "Rio de Janeiro", "RJ"},
    {"caio.batista", "Caio Batista", "openPeeps", "d1d4f9", "Bahia", "BA"},
    {"luiza.ramos", "Luíza Ramos", "lorelei", "c0aede", "Bahia", "BA"},
    {"davi.correia", "Davi Correia", "openPeeps", "ffdfbf", "Bahia", "BA"},
    {"yasmin.nascimento", "Yasmin Nascimento", "lorelei", "b6e3f4", "Bahia", "BA"},
    {"enzo.cavalcanti", "Enzo Cavalcanti", "openPeeps", "ffd5dc", "Pernambuco", "PE"},
    {"clara.albuquerque", "Clara Albuquerque", "lorelei", "d1d4f9", "Pernambuco", "PE"},
    {"samuel.farias", "Samuel Farias", "openPeeps", "c0aede", "Pernambuco", "PE"},
    {"marcela.schmitt", "Marcela Schmitt", "lorelei", "ffdfbf", "Rio Grande do Sul", "RS"},
    {"eduardo.becker", "Eduardo Becker", "openPeeps", "b6e3f4", "Rio Grande do Sul", "RS"},
    {"laura.weber", "Laura Weber", "lorelei", "ffd5dc", "Rio Grande do Sul", "RS"},
    {"otavio.muller", "Otávio Müller", "openPeeps", "d1d4f9", "Rio Grande do Sul", "RS"},
    {"nicole.vieira", "Nicole Vieira", "lorelei", "c0aede", "Distrito Federal", "DF"},
    {"henrique.lopes", "Henrique Lopes", "openPeeps", "ffdfbf", "Distrito Federal", "DF"},
    {"bianca.machado", "Bianca Machado", "lorelei", "b6e3f4", "Distrito Federal", "DF"},
    {"igor.fonseca", "Igor Fonseca", "openPeeps", "ffd5dc", "Distrito Federal", "DF"},
    // Appended for the leagues: every unit has someone on its state board.
    {"raissa.queiroz", "Raíssa Queiroz", "lorelei", "c0aede", "Acre", "AC"},
    {"kaua.melo", "Kauã Melo", "openPeeps", "ffdfbf", "Alagoas", "AL"},
    {"jamile.pantoja", "Jamile Pantoja", "lorelei", "b6e3f4", "Amapá", "AP"},
    {"wesley.sousa", "Wesley Sousa", "openPeeps", "ffd5dc", "Maranhão", "MA"},
    {"giovanna.prado", "Giovanna Prado", "lorelei", "d1d4f9", "Mato Grosso", "MT"},
    {"rodrigo.arruda", "Rodrigo Arruda", "openPeeps", "c0aede", "Mato Grosso do Sul", "MS"},
    {"maria.eduarda", "Maria Eduarda Brito", "lorelei", "ffdfbf", "Paraíba", "PB"},
    {"antonio.neto", "Antônio Neto", "openPeeps", "b6e3f4", "Piauí", "PI"},
    {"lara.dantas", "Lara Dantas", "lorelei", "ffd5dc", "Rio Grande do Norte", "RN"},
    {"diego.rocha", "Diego Rocha", "openPeeps", "d1d4f9", "Rondônia", "RO"},
    {"ester.macuxi", "Ester Macuxi", "lorelei", "c0aede", "Roraima", "RR"},
    {"heitor.menezes", "Heitor Menezes", "openPeeps", "ffdfbf", "Sergipe", "SE"},
    {"vitoria.coelho", "Vitória Coelho", "lorelei", "b6e3f4", "Tocantins", "TO"},
    {"breno.zanotti", "Breno Zanotti", "openPeeps", "ffd5dc", "Espírito Santo", "ES"},
    {"cecilia.tavares", "Cecília Tavares", "lorelei", "d1d4f9", "São Paulo", "SP"},
    {"nathan.rezende", "Nathan Rezende", "openPeeps", "c0aede", "Minas Gerais", "MG"},
    {"iara.bezerra", "Iara Bezerra", "lorelei", "ffdfbf", "Ceará", "CE"},
    {"murilo.kowalski", "Murilo Kowalski", "openPeeps", "b6e3f4", "Paraná", "PR"},
};
// The students the demo accounts follow, and so the focus race's field: the first eleven.
constexpr std::size_t kCfgFollowedStudents = 11;

// The email is the stable key of a seeded student, since the id is random. cfgSeedStudent and
// seededStudentIds both find the account through it.
std::string cfgStudentEmail(const CfgStudent& s) {
  return std::string(s.username) + "@alunos.pexaro.dev";
}

std::optional<std::string> cfgUserId(CallContext& ctx, const std::string& email) {
  auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {email});
  // No account is a normal result here; callers skip the user or create one.
  if (rows.empty()) return std::nullopt;
  return rows[0][0].get<std::string>();
}

// Seeded students have no password: they cannot sign in.
std::string cfgSeedStudent(CallContext& ctx, const CfgStudent& s) {
  const std::string email = cfgStudentEmail(s);
  // An account that already exists is returned as it is, so seeding again does not duplicate it,
  // and later edits to the student table do not reach its profile.
  if (auto id = cfgUserId(ctx, email)) return *id;
  const std::string id = crypto::uuid4();
  // One timestamp for the whole account, so that the confirmation, creation and onboarding times
  // agree.
  const std::string now = ctx.nowIso();
  ctx.db().query(
      "INSERT INTO auth_users (id, email, password_hash, email_confirmed_at, app_metadata, "
      "user_metadata, created_at, updated_at) VALUES (?, ?, NULL, ?, ?, ?, ?, ?)",
      {id, email, now, Json{{"provider", "email"}, {"providers", {"email"}}}.dump(),
       Json{{"name", s.name}}.dump(), now, now});
  // The profile shares the id of the auth_users row just written. The early return above looks at
  // auth_users alone, so the two inserts belong together.
  ctx.insert("user_profiles", Json{{"user_id", id},
                                   {"name", s.name},
                                   {"username", s.username},
                                   {"avatar_config",
                                    {{"style", s.style},
                                     {"seed", s.username},
                                     {"backgroundColor", s.background},
                                     {"radius", 50}}},
                                   {"state", s.state},
                                   {"state_code", s.stateCode},
                                   {"onboarding_completed", true},
                                   {"onboarding_completed_at", now},
                                   {"show_in_rankings", true}});
  return id;
}

// One direction only: a true result says nothing about whether the second user follows back.
bool cfgFollows(CallContext& ctx, const std::string& follower, const std::string& followed) {
  return !ctx.select("user_follows", Json{{"follower_id", follower}, {"following_id", followed}})
              .empty();
}

void cfgFollow(CallContext& ctx, const std::string& follower, const std::string& followed) {
  // The pair is the table's primary key, so the check keeps a repeated follow from inserting the
  // same row twice. Following oneself is silently skipped.
  if (follower != followed && !cfgFollows(ctx, follower, followed))
    ctx.insert("user_follows", Json{{"follower_id", follower}, {"following_id", followed}});
}

// Friends: the people the user follows who follow back, in the order they were followed.
std::vector<std::string> cfgFriendsOf(CallContext& ctx, const std::string& userId) {
  std::vector<std::string> out;
  auto rows = ctx.db().query(
      "SELECT f.following_id FROM user_follows f JOIN user_follows b ON b.follower_id = "
      "f.following_id AND b.following_id = f.follower_id WHERE f.follower_id = ? ORDER BY "
      "f.created_at, f.following_id",
      {userId});
  for (const auto& row : rows) out.push_back(row[0].get<std::string>());
  return out;
}

// Tries the profile name, then the username, then the fixed "Alguém", so a user without a profile
// still gets a name to show instead of an error.
std::string cfgName(CallContext& ctx, const std::string& userId) {
  auto rows =
      ctx.db().query("SELECT name, username FROM user_profiles WHERE user_id = ?", {userId});
  if (rows.empty()) return "Alguém";
  // An empty name counts as no name and falls through to the username.
  if (rows[0][0].is_string() && !rows[0][0].get<std::string>().empty())
    return rows[0][0].get<std::string>();
  return rows[0][1].is_string() ? rows[0][1].get<std::string>() : "Alguém";
}

Json cfgProfile(CallContext& ctx, const std::string& userId) {
  Json rows = ctx.select("user_profiles", Json{{"user_id", userId}});
  // An empty object instead of null lets callers use value() with a default, which throws on null.
  return rows.empty() ? Json::object() : rows[0];
}

// ---- invites

Json cfgRoom(CallContext& ctx, const Json& params) {
  const std::string id = cfgText(params, "p_room_id");
  // A missing id and an unknown room give the same error.
  if (id.empty()) cfgFail("room_not_found");
  Json rows = ctx.select("simulation_rooms", Json{{"id", id}});
  if (rows.empty()) cfgFail("room_not_found");
  return rows[0];
}

// A listed member: one the host removed is no longer one.
bool cfgIsMember(CallContext& ctx, const std::string& roomId, const std::string& userId) {
  // Any status other than "kicked" counts, including that of a member who has already handed in
  // the exam.
  for (const auto& row :
       ctx.select("simulation_room_members", Json{{"room_id", roomId}, {"user_id", userId}}))
    if (row.value("status", "") != "kicked") return true;
  return false;
}

// Returns every friend with two flags rather than only those who can be invited, so the client can
// show who is already in or already asked.
Json cfgInvitableFriends(CallContext& ctx, const CfgBank&, const Json& params) {
  const std::string& me = ctx.requireUser();
  Json room = cfgRoom(ctx, params);
  const std::string roomId = room["id"];
  // Someone the host removed is refused too, since cfgIsMember does not count kicked members.
  if (!cfgIsMember(ctx, roomId, me)) cfgFail("not_member");
  Json friends = Json::array();
  for (const auto& id : cfgFriendsOf(ctx, me)) {
    Json p = cfgProfile(ctx, id);
    // "invited" is true as soon as an invitation to this room exists, whoever sent it and even if
    // the friend dismissed it.
    friends.push_back(
        Json{{"user_id", id},
             {"username", p.value("username", "")},
             {"name", p.contains("name") && p["name"].is_string() ? p["name"] : Json(nullptr)},
             {"avatar_config", p.contains("avatar_config") && p["avatar_config"].is_object()
                                   ? p["avatar_config"]
                                   : Json::object()},
             {"in_room", cfgIsMember(ctx, roomId, id)},
             {"invited",
              !ctx.select("simulation_room_invites", Json{{"room_id", roomId}, {"user_id", id}})
                   .empty()}});
  }
  return Json{{"success", true}, {"friends", friends}};
}

// Checks everything first and writes afterwards, so a refused call neither invites anyone nor uses
// up one of the room's sends.
Json cfgInviteToRoom(CallContext& ctx, const CfgBank&, const Json& params) {
  const std::string& me = ctx.requireUser();
  Json room = cfgRoom(ctx, params);
  const std::string roomId = room["id"];
  if (!cfgIsMember(ctx, roomId, me)) cfgFail("not_member");
  // Invitations are possible only before the exam starts; cfgMyInvites hides those of a room that
  // is no longer waiting.
  if (room.value("status", "") != "waiting") cfgFail("room_not_waiting");
  const Json* ids = cfgField(params, "p_user_ids");
  if (!ids || !ids->is_array() || ids->empty() || ids->size() > kCfgMaxInviteesPerCall)
    cfgFail("invalid_invitees");
  // Read once before the loop, so that each id is checked against the same list without another
  // query.
  const auto friends = cfgFriendsOf(ctx, me);
  std::set<std::string> chosen;
  for (const auto& id : *ids) {
    // One id that is not text or not a mutual friend refuses the whole call, including the valid
    // ids beside it.
    if (!id.is_string() ||
        std::find(friends.begin(), friends.end(), id.get<std::string>()) == friends.end())
      cfgFail("invalid_invitees");
    // The set merges repeated ids, so a friend named twice gets one invitation and is counted
    // once.
    chosen.insert(id.get<std::string>());
  }
  // Counts the sends of the room, whoever made them. With four on record the fifth call passes;
  // with five the next one is refused.
  if (static_cast<long long>(
          ctx.select("simulation_room_invite_sends", Json{{"room_id", roomId}}).size()) >=
      kCfgMaxInviteSendsPerRoom)
    cfgFail("too_many_invites");
  // One row per accepted call, not per person, and written before the loop. A call whose friends
  // are all in the room already still uses up a send.
  ctx.insert("simulation_room_invite_sends", Json{{"room_id", roomId}, {"from_user_id", me}});
  long long invited = 0;
  for (const auto& id : chosen) {
    // Friends already in the room are passed over without an error and are not counted.
    if (cfgIsMember(ctx, roomId, id)) continue;
    Json earlier =
        ctx.select("simulation_room_invites", Json{{"room_id", roomId}, {"user_id", id}});
    // cfgIsMember was false just above, so a member row found here can only be a kicked one. If
    // there is no row, the earlier invitation stands, dismissed or not, and is not sent again.
    if (!earlier.empty()) {
      // Inviting someone the host removed lets them back in: the invitation is renewed.
      if (ctx.select("simulation_room_members", Json{{"room_id", roomId}, {"user_id", id}}).empty())
        continue;
      // Reuses the old row, so the room still has one invitation per person. A new time and a
      // cleared dismissed flag bring it back into cfgMyInvites; the original sender and kind stay.
      ctx.update("simulation_room_invites", Json{{"id", earlier[0]["id"]}},
                 Json{{"created_at", ctx.nowIso()}, {"dismissed", false}});
      ++invited;
      continue;
    }
    ctx.insert("simulation_room_invites", Json{{"room_id", roomId},
                                               {"user_id", id},
                                               {"from_user_id", me},
                                               {"kind", "invite"},
                                               {"dismissed", false}});
    ++invited;
  }
  // The number can be lower than the ids sent: of six distinct friends, with two in the room and
  // one holding an earlier invitation, invited is 3.
  return Json{{"success", true}, {"invited", invited}};
}

Json cfgMyInvites(CallContext& ctx, const CfgBank&, const Json&) {
  const std::string& me = ctx.requireUser();
  Json invites = Json::array();
  Json rows = ctx.select("simulation_room_invites", Json{{"user_id", me}, {"dismissed", false}});
  // Invitations are filtered when read, not deleted, so one whose room is gone, has started or
  // already has the user in it just drops out of the answer.
  for (const auto& inv : rows) {
    Json found = ctx.select("simulation_rooms", Json{{"id", inv["room_id"]}});
    if (found.empty()) continue;
    const Json& room = found[0];
    if (room.value("status", "") != "waiting" || cfgIsMember(ctx, room["id"], me)) continue;
    // Title, counts and limits are taken from the room at this moment rather than stored in the
    // invitation, so members_count is current.
    invites.push_back(Json{{"room_id", room["id"]},
                           {"code", room["code"]},
                           {"title", room["title"]},
                           {"kind", inv.value("kind", "invite")},
                           {"from_name", cfgName(ctx, inv.value("from_user_id", ""))},
                           {"question_count", room["question_count"]},
                           {"duration_seconds", room["duration_seconds"]},
                           {"members_count", room["current_members_count"]},
                           {"max_members", room["max_members"]}});
  }
  return Json{{"success", true}, {"invites", invites}};
}

Json cfgDismissInvite(CallContext& ctx, const CfgBank&, const Json& params) {
  const std::string& me = ctx.requireUser();
  const std::string roomId = cfgText(params, "p_room_id");
  // The caller's own id is part of the filter, so nobody can dismiss another user's invitation. If
  // none matches, nothing changes and the answer is still success.
  ctx.update("simulation_room_invites", Json{{"room_id", roomId}, {"user_id", me}},
             Json{{"dismissed", true}});
  return Json{{"success", true}};
}

// ---- weekly challenges: weeks run Monday to Sunday on the Brasília clock

long long cfgWeekStartDay(long long nowMs) {
  // Day 0 was a Thursday, so (day + 3) % 7 is the number of days since Monday. Day 0 gives 3 and
  // the week starts on day -3; day 4, a Monday, gives 0 and stays; day 10, a Sunday, gives 6 and
  // goes back to 4. Adding 7 and taking the remainder again keeps the result within 0 to 6 for
  // days before 1970, where % is negative.
  const long long day = brasiliaDayIndex(nowMs);
  // 1970-01-01 was a Thursday: Monday is 4 days before day 0 modulo 7.
  return day - ((day + 3) % 7 + 7) % 7;
}

struct CfgChallenge {
  // Both olympiad fields stay empty on the ENEM track, and cfgWeeklyChallenges turns the empty
  // name into null.
  std::string track, title, olympiadId, olympiadName;
  long long questionCount = 0, durationSeconds = 0;
};

// The week's challenge of a track; the olympiad track turns through the olympiads with enough
// questions.
std::optional<CfgChallenge> cfgChallengeOf(const CfgBank& bank, const std::string& track,
                                           long long weekDay) {
  // Nothing is stored: the challenge is worked out again from the bank and the week each time, so
  // every user gets the same one as long as the bank is unchanged.
  CfgChallenge c;
  c.track = track;
  if (track == "enem") {
    // The challenge asks ten questions, so a smaller bank offers none.
    if (bank.enem.size() < 10) return std::nullopt;
    c.title = "Desafio ENEM da semana";
    c.questionCount = 10;
    c.durationSeconds = 1800;
    return c;
  }
  std::vector<std::string> eligible;
  for (const auto& id : bank.order) {
    // The same minimum of ten applies to each olympiad on its own.
    long long n = std::count_if(bank.olympiad.begin(), bank.olympiad.end(),
                                [&](const CfgQuestion& q) { return q.olympiadId == id; });
    if (n >= 10) eligible.push_back(id);
  }
  if (eligible.empty()) return std::nullopt;
  // Mondays are 7 days apart, so weekDay / 7 grows by one each week. With three eligible
  // olympiads, the Mondays on days 4, 11, 18 and 25 give 0, 1, 2 and then 0 again. A bank that
  // gains or loses an eligible olympiad shifts the rotation, even within the current week.
  c.olympiadId =
      eligible[static_cast<std::size_t>((weekDay / 7) % static_cast<long long>(eligible.size()))];
  c.olympiadName = bank.names.at(c.olympiadId);
  c.title = "Desafio " + c.olympiadName + " da semana";
  c.questionCount = 10;
  c.durationSeconds = 1800;
  return c;
}

// The user's entry, with its status taken from the exam room.
Json cfgEntryOf(CallContext& ctx, const std::string& week, const std::string& track,
                const std::string& userId) {
  Json rows = ctx.select("weekly_challenge_entries",
                         Json{{"week_start", week}, {"track", track}, {"user_id", userId}});
  // Null means the user has not started this challenge; callers test it with is_object().
  if (rows.empty()) return nullptr;
  Json entry = rows[0];
  // Only an unfinished entry with a room needs refreshing. Seeded entries are completed and have
  // no room, so they are returned as stored.
  if (entry.value("status", "") == "in_progress" && entry["room_id"].is_string()) {
    Json m = ctx.select("simulation_room_members",
                        Json{{"room_id", entry["room_id"]}, {"user_id", userId}});
    // Nothing here is told when an exam is handed in, so the result is copied over the next time
    // somebody looks at the entry.
    if (!m.empty() && m[0].value("status", "") == "submitted") {
      Json patch{{"status", "completed"},
                 {"score_pct", m[0]["score_pct"]},
                 {"time_spent", m[0]["time_spent"]}};
      // This lookup can therefore write: the ranking and the challenge list may update entries,
      // including those of other users.
      ctx.update("weekly_challenge_entries", Json{{"id", entry["id"]}}, patch);
      // Brings the copy in hand up to date, so the caller sees the completed status without
      // reading the row again.
      entry.update(patch);
    }
  }
  return entry;
}

// Completed entries of the week by score, then time.
Json cfgRanked(CallContext& ctx, const std::string& week, const std::string& track) {
  Json rows = ctx.select("weekly_challenge_entries", Json{{"week_start", week}, {"track", track}});
  std::vector<Json> done;
  for (auto& r : rows) {
    // Goes through cfgEntryOf instead of using the row as read, so an exam handed in since the
    // last look is ranked now.
    Json fresh = cfgEntryOf(ctx, week, track, r["user_id"]);
    // Unfinished entries are left out, so the participants reported from this list are those who
    // completed the challenge.
    if (fresh.is_object() && fresh.value("status", "") == "completed") done.push_back(fresh);
  }
  // A higher score wins whatever the time, and time decides only between equal scores: 90 in 1580
  // seconds ranks above 80 in 1490. Entries equal in both keep the order in which they were read.
  std::stable_sort(done.begin(), done.end(), [](const Json& a, const Json& b) {
    const long long sa = a.value("score_pct", 0LL), sb = b.value("score_pct", 0LL);
    if (sa != sb) return sa > sb;
    return a.value("time_spent", 0LL) < b.value("time_spent", 0LL);
  });
  return Json(done);
}

// The rank comes from the caller, since the entry does not know its place in the sorted list.
Json cfgRankRow(CallContext& ctx, const Json& entry, long long rank, const std::string& me) {
  const std::string id = entry["user_id"];
  Json p = cfgProfile(ctx, id);
  return Json{{"rank", rank},
              {"user_id", id},
              {"name", cfgName(ctx, id)},
              {"username", p.value("username", "")},
              {"avatar_config", p.contains("avatar_config") && p["avatar_config"].is_object()
                                    ? p["avatar_config"]
                                    : Json::object()},
              {"score_pct", entry.value("score_pct", 0LL)},
              {"time_spent", entry.value("time_spent", 0LL)},
              {"is_me", id == me}};
}

Json cfgWeeklyChallenges(CallContext& ctx, const CfgBank& bank, const Json&) {
  const std::string& me = ctx.requireUser();
  // One week start serves both tracks and the end time, so they cannot disagree when the call runs
  // across midnight.
  const long long weekDay = cfgWeekStartDay(ctx.nowMs());
  const std::string week = brasiliaDateIso(weekDay);
  Json challenges = Json::array();
  for (const char* track : {"olympiad", "enem"}) {
    auto c = cfgChallengeOf(bank, track, weekDay);
    // A track without enough questions is left out of the list instead of being sent empty.
    if (!c) continue;
    Json ranked = cfgRanked(ctx, week, track);
    Json top = Json::array();
    // At most the first three; ranks start at 1 while indexes start at 0.
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i)
      top.push_back(cfgRankRow(ctx, ranked[i], static_cast<long long>(i) + 1, me));
    Json out{{"track", c->track},
             {"title", c->title},
             {"olympiad_name", c->olympiadName.empty() ? Json(nullptr) : Json(c->olympiadName)},
             {"question_count", c->questionCount},
             {"duration_seconds", c->durationSeconds},
             {"participants", static_cast<long long>(ranked.size())},
             {"my", nullptr},
             {"top", top}};
    // "my" stays null until the user starts the challenge. After that it holds the status, with
    // score and rank added once it is completed.
    Json entry = cfgEntryOf(ctx, week, track, me);
    if (entry.is_object()) {
      Json my{{"status", entry.value("status", "waiting")}};
      if (entry.value("status", "") == "completed") {
        my["score_pct"] = entry.value("score_pct", 0LL);
        // Searches the whole ranking, because the user may be below the three rows sent in top.
        for (std::size_t i = 0; i < ranked.size(); ++i)
          if (ranked[i]["user_id"] == me) my["rank"] = static_cast<long long>(i) + 1;
      }
      out["my"] = my;
    }
    challenges.push_back(out);
  }
  // The week ends at Monday's midnight in Brasília.
  const long long endsMs = (weekDay + 7) * kDayMs - kBrasiliaOffsetMs;
  // weekDay counts days on the Brasília clock, so seven days later is the next Monday there, and
  // taking off the offset turns that midnight into UTC.
  return Json{
      {"success", true}, {"ends_at", Backend::isoFromMs(endsMs)}, {"challenges", challenges}};
}

Json cfgWeeklyRanking(CallContext& ctx, const CfgBank&, const Json& params) {
  // Comes before the sign-in check, so while the switch is on, every caller gets this error. It
  // does not go through cfgFail, so the client sees a failed request and not a success: false
  // reply.
  if (weeklyRankingOutage()) throw PgError("08006", "servidor indisponível", 503);
  const std::string& me = ctx.requireUser();
  const std::string track = cfgText(params, "p_track");
  if (track != "olympiad" && track != "enem") cfgFail("invalid_config");
  // Keeps the limit within 1 to 50: 0 becomes 1, 500 becomes 50, and a missing or non-integer
  // value gives 50.
  const long long limit =
      std::clamp(cfgWhole(params, "p_limit", kCfgMaxRankingRows), 1LL, kCfgMaxRankingRows);
  const std::string week = brasiliaDateIso(cfgWeekStartDay(ctx.nowMs()));
  Json ranked = cfgRanked(ctx, week, track);
  Json rows = Json::array();
  Json mine = nullptr;
  // Goes on past the limit to find the caller's own place. With a limit of 3 and the caller in
  // seventh, the answer has three rows and a "me" with rank 7. "me" stays null for someone who has
  // not completed the challenge.
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const long long rank = static_cast<long long>(i) + 1;
    if (static_cast<long long>(i) < limit) rows.push_back(cfgRankRow(ctx, ranked[i], rank, me));
    if (ranked[i]["user_id"] == me)
      mine = Json{{"rank", rank},
                  {"score_pct", ranked[i].value("score_pct", 0LL)},
                  {"time_spent", ranked[i].value("time_spent", 0LL)}};
  }
  return Json{{"success", true},
              {"participants", static_cast<long long>(ranked.size())},
              {"rows", rows},
              {"me", mine}};
}

// ---- tables and seeds

Column cfgCol(std::string name, ColumnType type, bool nullable = false,
              Column::Default def = Column::Default::none, Json value = nullptr) {
  // By default a column is required and has no default value. The last argument goes with
  // Default::value, as in the "kind" column below.
  return Column{std::move(name), type, nullable, def, std::move(value)};
}

void cfgAddTables(Registry& registry) {
  using D = Column::Default;
  Table follows;
  follows.name = "user_follows";
  follows.columns = {cfgCol("follower_id", ColumnType::uuid),
                     cfgCol("following_id", ColumnType::uuid),
                     cfgCol("created_at", ColumnType::timestamp, false, D::now)};
  // The pair as key allows one row per direction, so a mutual follow takes two rows.
  follows.primaryKey = {"follower_id", "following_id"};
  follows.read = Access::owner;
  follows.write = Access::nobody;
  // The owner is the follower, so the read rule covers whom a user follows, not who follows them.
  follows.ownerColumn = "follower_id";
  follows.realtime = false;
  registry.addTable(follows);

  Table invites;
  invites.name = "simulation_room_invites";
  invites.columns = {cfgCol("id", ColumnType::uuid, false, D::uuid),
                     cfgCol("room_id", ColumnType::uuid),
                     cfgCol("user_id", ColumnType::uuid),
                     cfgCol("from_user_id", ColumnType::uuid),
                     cfgCol("kind", ColumnType::text, false, D::value, "invite"),
                     cfgCol("dismissed", ColumnType::boolean, false, D::value, false),
                     cfgCol("created_at", ColumnType::timestamp, false, D::now)};
  // The key is the id, not the room and user together. It is the lookup in cfgInviteToRoom that
  // keeps one invitation per person and room.
  invites.primaryKey = {"id"};
  invites.read = Access::owner;
  invites.write = Access::nobody;
  invites.realtime = false;
  registry.addTable(invites);

  // Exists to be counted: cfgInviteToRoom compares the number of rows of a room with its limit.
  Table sends;
  sends.name = "simulation_room_invite_sends";
  sends.columns = {cfgCol("id", ColumnType::uuid, false, D::uuid),
                   cfgCol("room_id", ColumnType::uuid), cfgCol("from_user_id", ColumnType::uuid),
                   cfgCol("created_at", ColumnType::timestamp, false, D::now)};
  sends.primaryKey = {"id"};
  sends.read = Access::nobody;
  sends.write = Access::nobody;
  sends.realtime = false;
  registry.addTable(sends);

  Table entries;
  entries.name = "weekly_challenge_entries";
  // room_id is empty for seeded results, which were never played in a room; score_pct and
  // time_spent are empty until the exam is handed in. Nothing in the key limits a user to one
  // entry per week and track: that comes from the check in start_weekly_challenge.
  entries.columns = {cfgCol("id", ColumnType::uuid, false, D::uuid),
                     cfgCol("week_start", ColumnType::text),
                     cfgCol("track", ColumnType::text),
                     cfgCol("user_id", ColumnType::uuid),
                     cfgCol("room_id", ColumnType::uuid, true),
                     cfgCol("status", ColumnType::text, false, D::value, "in_progress"),
                     cfgCol("score_pct", ColumnType::integer, true),
                     cfgCol("time_spent", ColumnType::integer, true),
                     cfgCol("created_at", ColumnType::timestamp, false, D::now)};
  entries.primaryKey = {"id"};
  entries.read = Access::owner;
  entries.write = Access::nobody;
  entries.realtime = false;
  registry.addTable(entries);
}

// The demo accounts follow each other. Aluna and the seeded students all follow one another;
// Aluno follows some students who do not follow back, and is a friend of two of them. Five
// seeded students and the demo student already took this week's challenges.
void cfgSeed(CallContext& ctx) {
  // Filled in table order, so an index here is the same student as in kCfgStudents; the code below
  // relies on that.
  std::vector<std::string> students;
  for (const auto& s : kCfgStudents) students.push_back(cfgSeedStudent(ctx, s));
  // Either demo account may be missing, so each use below checks for it first.
  auto aluna = cfgUserId(ctx, "aluna@pexaro.dev");
  auto aluno = cfgUserId(ctx, "aluno@pexaro.dev");
  if (aluna && aluno) {
    cfgFollow(ctx, *aluna, *aluno);
    cfgFollow(ctx, *aluno, *aluna);
  }
  // Only the first eleven students get follows, and those link them to the demo accounts, not to
  // one another.
  for (std::size_t i = 0; i < students.size() && i < kCfgFollowedStudents; ++i) {
    if (aluna) {
      cfgFollow(ctx, *aluna, students[i]);
      cfgFollow(ctx, students[i], *aluna);
    }
    // Aluno follows students 0, 2, 4, 6, 8 and 10 without being followed back.
    if (aluno && i % 2 == 0) cfgFollow(ctx, *aluno, students[i]);
    // Students 1 and 3 follow Aluno back, which makes them his friends in cfgFriendsOf and so
    // people he can invite.
    if (aluno && (i == 1 || i == 3)) {
      cfgFollow(ctx, *aluno, students[i]);
      cfgFollow(ctx, students[i], *aluno);
    }
    // The opposite one-way case: student 5 follows Aluno but is not followed, and so is no friend
    // either.
    if (aluno && i == 5) cfgFollow(ctx, students[i], *aluno);
  }
  // The results belong to the week in which the seed runs; a database kept longer starts the next
  // week with an empty ranking.
  const std::string week = brasiliaDateIso(cfgWeekStartDay(ctx.nowMs()));
  struct Ranked {
    std::size_t student;
    const char* track;
    long long score, seconds;
  };
  // Student 0 appears in both tracks. With Aluna's 70 added below, the ENEM order is 90, 80, 70,
  // 60.
  const Ranked ranked[] = {{0, "olympiad", 90, 1320}, {1, "olympiad", 80, 1150},
                           {2, "olympiad", 70, 1610}, {3, "enem", 80, 1490},
                           {0, "enem", 60, 1700},     {4, "enem", 90, 1580}};
  for (const auto& r : ranked)
    ctx.insert("weekly_challenge_entries", Json{{"week_start", week},
                                                {"track", r.track},
                                                {"user_id", students[r.student]},
                                                {"status", "completed"},
                                                {"score_pct", r.score},
                                                {"time_spent", r.seconds}});
  // The demo student already took this week's ENEM challenge (third of four); the olympiad one
  // is still open to her.
  if (aluna)
    ctx.insert("weekly_challenge_entries", Json{{"week_start", week},
                                                {"track", "enem"},
                                                {"user_id", *aluna},
                                                {"status", "completed"},
                                                {"score_pct", 70},
                                                {"time_spent", 1520}});
}

}  // namespace

bool& weeklyRankingOutage() {
  // Returned by reference, so a caller turns the outage on or off by assigning to it. It holds for
  // the whole process and stays on until it is set back.
  static bool on = false;
  return on;
}

std::vector<std::string> seededStudentIds(CallContext& ctx) {
  std::vector<std::string> ids;
  // Students without an account are skipped, so a position in the result equals the position in
  // kCfgStudents only when all of them have been seeded.
  for (const auto& s : kCfgStudents)
    if (auto id = cfgUserId(ctx, cfgStudentEmail(s))) ids.push_back(*id);
  return ids;
}

// After the mock-exam engine: the weekly start and the official-exam check go through its
// "create_room".
void registerSimulationConfig(Registry& registry) {
  // The files are read once, at registration. Each procedure below holds its own shared pointer,
  // which keeps the bank alive after this function returns.
  std::shared_ptr<const CfgBank> bank = cfgLoadBank();
  cfgAddTables(registry);
  // Gives each handler the bank and turns what cfgFail throws into the reply. Other exceptions,
  // such as PgError, pass through. The reference to registry is used only during this function;
  // the stored inner lambda captures just the bank and the function pointer.
  auto proc = [&registry, bank](const char* name,
                                Json (*fn)(CallContext&, const CfgBank&, const Json&)) {
    registry.addProcedure(name, [bank, fn](CallContext& ctx, const Json& params) -> Json {
      try {
        return fn(ctx, *bank, params);
      } catch (const Json& failure) {
        return failure;
      }
    });
  };
  proc("get_olympiad_question_configs", cfgOlympiadConfigs);
  proc("count_available_questions", cfgCountAvailable);
  proc("get_enem_question_configs", cfgEnemConfigs);
  proc("get_olympiad_question_counts", cfgOlympiadCounts);
  proc("get_official_exams", cfgGetOfficialExams);
  proc("get_invitable_friends", cfgInvitableFriends);
  proc("invite_to_room", cfgInviteToRoom);
  proc("get_my_room_invites", cfgMyInvites);
  proc("dismiss_room_invite", cfgDismissInvite);
  proc("get_weekly_challenges", cfgWeeklyChallenges);
  proc("get_weekly_challenge_ranking", cfgWeeklyRanking);

  const Procedure* engine = registry.procedure("create_room");
  // Stops at startup if the registration order is wrong, rather than on the first request for a
  // room.
  if (!engine) throw std::logic_error("the mock-exam engine registers create_room first");
  // A copy, because "create_room" is registered again just below. Looking the name up at call time
  // would find the new procedure, which would then call itself.
  Procedure createRoom = *engine;

  // A listed official exam is taken whole: one the bank holds only in part is refused, and its
  // question count and time are the sitting's, whatever the client sent.
  registry.addProcedure("create_room", [bank, createRoom](CallContext& ctx, const Json& params) {
    const Json* config = cfgField(params, "p_config");
    // Other modes, and an official configuration without an exam, go to the engine unchanged.
    if (config && config->is_object() && cfgText(*config, "mode") == "official" &&
        cfgField(*config, "exam")) {
      // Asks for the user before the exam checks, so a caller who is not signed in gets that error
      // and not exam_incomplete.
      ctx.requireUser();
      // A sitting not in the list is left to the engine, which draws it from the bank by year.
      const CfgOfficialExam* exam = cfgFindExam(*bank, *config);
      if (!exam) return createRoom(ctx, params);
      // Refuses instead of making a shorter exam: the listed ENEM day 2 of 2024 needs 90
      // questions, so a bank with three of them is not enough.
      if (cfgHeldOf(*bank, *exam, (*config)["exam"], cfgText(*config, "olympiad_id")) <
          exam->questionCount)
        return Json{{"success", false}, {"error", "exam_incomplete"}};
      // params is const, so the corrected values go into a copy; the rest of the client's
      // configuration is kept.
      Json fixed = params;
      fixed["p_config"]["question_count"] = exam->questionCount;
      fixed["p_config"]["duration_seconds"] = exam->durationSeconds;
      return createRoom(ctx, fixed);
    }
    return createRoom(ctx, params);
  });

  registry.addProcedure(
      "start_weekly_challenge", [bank, createRoom](CallContext& ctx, const Json& params) -> Json {
        const std::string& me = ctx.requireUser();
        const std::string track = cfgText(params, "p_track");
        if (track != "olympiad" && track != "enem")
          return Json{{"success", false}, {"error", "challenge_unavailable"}};
        const long long weekDay = cfgWeekStartDay(ctx.nowMs());
        const std::string week = brasiliaDateIso(weekDay);
        auto challenge = cfgChallengeOf(*bank, track, weekDay);
        if (!challenge) return Json{{"success", false}, {"error", "challenge_unavailable"}};
        // Refreshed from the room first, so a user who has just handed in is told the challenge is
        // done rather than sent back to it.
        Json entry = cfgEntryOf(ctx, week, track, me);
        if (entry.is_object()) {
          // A completed entry, or one with no room to return to, uses up the week's single
          // attempt.
          if (entry.value("status", "") != "in_progress" || !entry["room_id"].is_string())
            return Json{{"success", false}, {"error", "weekly_already_done"}};
          Json room = ctx.select("simulation_rooms", Json{{"id", entry["room_id"]}});
          // A room that no longer exists gives an empty status, which falls through to
          // weekly_already_done.
          const std::string status = room.empty() ? "" : room[0].value("status", "");
          // Not handed in yet: back to its waiting room, or to the running exam.
          if (status == "waiting" || status == "started")
            return Json{{"success", true}, {"room_id", room[0]["id"]}, {"code", room[0]["code"]},
                        {"is_solo", true}, {"already", true},          {"focus", Json::array()}};
          // A room that ended without being handed in counts as used too, so letting the time run
          // out does not earn a second try.
          return Json{{"success", false}, {"error", "weekly_already_done"}};
        }
        // The question count and time come from the challenge and not from the client, who chooses
        // only the track. One member at most makes it a solo exam.
        Json config{{"simulation_type", track},
                    {"title", challenge->title},
                    {"question_count", challenge->questionCount},
                    {"duration_seconds", challenge->durationSeconds},
                    {"max_members", 1},
                    {"mode", "classic"},
                    {"order", "random"}};
        if (track == "olympiad") config["olympiad_id"] = challenge->olympiadId;
        // Calls the engine's own version, not the wrapper above, which has nothing to check in a
        // classic exam.
        Json reply = createRoom(ctx, Json{{"p_config", config}});
        // Returns the engine's refusal as it is, before any entry is written, so the user can try
        // again this week.
        if (!reply.is_object() || reply.value("success", false) != true) return reply;
        // The engine was asked for a classic room; the mode is changed to "weekly" once the room
        // exists.
        ctx.update("simulation_rooms", Json{{"id", reply["room_id"]}}, Json{{"mode", "weekly"}});
        // room_id is the link through which cfgEntryOf later finds the result, and this row is
        // what makes a second start return to the same room.
        ctx.insert("weekly_challenge_entries", Json{{"week_start", week},
                                                    {"track", track},
                                                    {"user_id", me},
                                                    {"room_id", reply["room_id"]},
                                                    {"status", "in_progress"}});
        return reply;
      });

  registry.addSeed([](CallContext& ctx) { cfgSeed(ctx); });
}

}  // namespace devbackend
