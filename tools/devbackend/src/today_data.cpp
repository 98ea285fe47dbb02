// The Today page's backend: the question of the day with its one-off bonus, the answer log
// "user_answers", accuracy per subject, XP per study day and the olympiad calendar of the data
// API, with the demo students' two weeks of history.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "backend.h"
#include "brasilia_day.h"
#include "calendar_exams.h"
#include "db.h"
#include "earned_xp.h"
#include "question_bank.h"
#include "registry.h"

namespace devbackend {
namespace {

// Bonus for the question of the day. todayAward picks one of the two from the stored answer, so a
// wrong answer still earns 10.
constexpr int kTodayQodRightXp = 20;
constexpr int kTodayQodWrongXp = 10;

// ---- what this feature reads of the bank's seed file

struct TodayQuestion {
  // Here "right" and "wrong" hold alternative ids, not texts. In a question kept in
  // TodayBank::objective neither is empty, which todaySeedAnswer relies on when it takes
  // wrong.front().
  std::string id, subjectId, right;
  std::vector<std::string> wrong;
  int difficulty = 5;
};

// Built once by todayLoadBank and const afterwards. Pointers into "objective" are handed out by
// todayQuestionOfDay and kept during seeding, so the vector must not change while the bank is in
// use.
struct TodayBank {
  std::vector<TodayQuestion> objective;             // by id
  std::map<std::string, std::string> subjectNames;  // id -> name
  std::map<std::string, std::string> subjectOf;     // question id -> subject id (all questions)
};

// Reads subjects first, because the questions name their subject by text and that text has to be
// turned into an id. A missing key, an unknown subject name or an unreadable file throws; the
// catch logs it and the backend starts anyway. With no objective questions loaded, the question of
// the day is null and the seed does nothing.
std::shared_ptr<const TodayBank> todayLoadBank() {
  auto bank = std::make_shared<TodayBank>();
  const std::string path = bankDataDir() + "/questions/olympiad_questions.json";
  try {
    const Json& doc = bankFile(path);
    std::map<std::string, std::string> subjectByName;
    for (const auto& s : doc.at("subjects")) {
      bank->subjectNames[s.at("id")] = s.at("name");
      subjectByName[s.at("name")] = s.at("id");
    }
    for (const auto& q : doc.at("questions")) {
      TodayQuestion t;
      t.id = q.at("id");
      // at() throws on a subject name absent from the list above, which ends the loading.
      t.subjectId = subjectByName.at(q.at("subject").get<std::string>());
      t.difficulty = q.value("difficulty", 5);
      // Recorded before the type filter below, so accuracy per subject also counts answers to
      // questions that can't be the question of the day.
      bank->subjectOf[t.id] = t.subjectId;
      const std::string type = q.value("type", "");
      // The seed file may spell the type in Portuguese or English; a question without a type is
      // skipped here.
      if (type != "objetiva" && type != "objective") continue;
      for (const auto& a : q.at("alternatives")) {
        if (a.value("correct", false))
          t.right = a.at("id");
        else
          t.wrong.push_back(a.at("id"));
      }
      // The move empties t, so its id has to be in subjectOf by now.
      if (!t.right.empty() && !t.wrong.empty()) bank->objective.push_back(std::move(t));
    }
    // The question of the day is picked by index, so the order must depend on the ids and not on
    // the order in the file; otherwise reordering the file would change today's question.
    std::sort(bank->objective.begin(), bank->objective.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
  } catch (const std::exception& e) {
    std::cerr << "pexaro-devbackend: questão do dia indisponível (" << e.what() << ")\n";
  }
  return bank;
}

// The Brasília wall clock of an instant with its offset. Every "answered_at" is written in
// this one form, so that comparing the texts (as the tables do) compares the instants.
std::string todayBrasiliaIso(long long ms) {
  // Adding the offset shifts the instant to the local clock; taking away the whole days leaves the
  // milliseconds since local midnight. For example 26'445'007 ms gives 7 hours, 440 % 60 = 20
  // minutes, 26445 % 60 = 45 seconds and 7 ms: "07:20:45.007".
  const long long local = ms + kBrasiliaOffsetMs;
  const long long day = brasiliaDayIndex(ms);
  const long long inDay = local - day * kDayMs;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%sT%02lld:%02lld:%02lld.%03lld-03:00",
                brasiliaDateIso(day).c_str(), inDay / 3'600'000, inDay / 60'000 % 60,
                inDay / 1000 % 60, inDay % 1000);
  return buf;
}

// A date (and optional time) of the Brasília calendar as the calendar rows carry it.
std::string todayStamp(long long day, int hour = 0, int minute = 0, int second = 0) {
  // Has no milliseconds, unlike todayBrasiliaIso. Compared as text the two still order correctly
  // at the same second, since '-' sorts before '.': "T00:00:00-03:00" is less than
  // "T00:00:00.000-03:00".
  char buf[48];
  std::snprintf(buf, sizeof buf, "%sT%02d:%02d:%02d-03:00", brasiliaDateIso(day).c_str(), hour,
                minute, second);
  return buf;
}

// Counts up to the first level whose successor isn't reached yet. With 99 XP the loop stops at l =
// 2, because 25 * 4 = 100 > 99; with 100 XP it goes on to 3 and stops there, because 225 > 100.
// Zero or negative XP is level 1.
long long todayLevelOf(long long xp) {
  if (xp <= 0) return 1;
  long long l = 1;
  while (25 * l * l <= xp) ++l;  // level L begins at 25 (L - 1)^2
  return l;
}

// Marked noreturn because callers go on to use the checked value without a return of their own.
[[noreturn]] void todayBadParam(const std::string& key) {
  throw PgError("22023", "invalid parameter " + key, 400);
}

// ---- question of the day

const TodayQuestion* todayQuestionOfDay(const TodayBank& bank, long long day) {
  // Also keeps the modulo below from dividing by zero.
  if (bank.objective.empty()) return nullptr;
  // A fixed walk through the bank, one step per study day.
  unsigned long long mix = static_cast<unsigned long long>(day) * 2654435761ULL + 40503ULL;
  return &bank.objective[mix % bank.objective.size()];
}

// Three results: null when the user has no answer to this question since the start of "day", else
// true or false for the first one. There is no upper bound, so it fits the current day; for a past
// day it would also find later answers.
Json todayAnswerOf(CallContext& ctx, const std::string& userId, const std::string& questionId,
                   long long day) {
  // The midnight bound is compared as text, and an answer at exactly 00:00:00.000 still counts
  // because its ".000" sorts after the bound's "-03:00". The autoincrement id settles answers with
  // the same timestamp.
  auto rows = ctx.db().query(
      "SELECT is_correct FROM user_answers WHERE user_id = ? AND question_id = ? AND "
      "answered_at >= ? ORDER BY answered_at, id LIMIT 1",
      {userId, questionId, todayStamp(day)});
  if (rows.empty()) return nullptr;
  return Json(rows[0][0].is_number() && rows[0][0].get<long long>() != 0);
}

// Pays the bonus at most once per user and Brasília day. The checks run in a fixed order:
// parameters, that the id is today's question, that an answer is logged in "user_answers", and
// that no award row exists yet. Then the award is stored and the profile's XP raised. The answer
// has to go through submit_question_answer first, since that writes the log read here.
Json todayAward(CallContext& ctx, const TodayBank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const Json* id =
      params.is_object() && params.contains("p_question_id") ? &params["p_question_id"] : nullptr;
  // Past this line params is known to be an object, which the lookups below need.
  if (!id || !id->is_string()) todayBadParam("p_question_id");
  if (params.contains("p_is_correct") && !params["p_is_correct"].is_boolean() &&
      !params["p_is_correct"].is_null())
    todayBadParam("p_is_correct");
  const long long day = brasiliaDayIndex(ctx.nowMs());
  const TodayQuestion* qod = todayQuestionOfDay(bank, day);
  // Relies on raise leaving the function: qod is dereferenced right after.
  if (!qod || qod->id != id->get<std::string>()) raise("not_question_of_day");
  // The day's first recorded answer decides the amount, not what the caller says of it: a wrong
  // answer shows the right one, and answering again must not turn it into the right's bonus.
  Json correct = todayAnswerOf(ctx, userId, qod->id, day);
  if (correct.is_null()) raise("question_not_answered_today");
  const std::string dayIso = brasiliaDateIso(day);
  // Looks up by the table's primary key, user and day. A repeated call is a normal reply with 0
  // XP, not an error.
  if (!ctx.select("qod_bonus_awards", Json{{"user_id", userId}, {"day", dayIso}}).empty())
    return Json{{"already_awarded", true}, {"xp_gained", 0}};
  const int xp = correct.get<bool>() ? kTodayQodRightXp : kTodayQodWrongXp;
  ctx.insert("qod_bonus_awards", Json{{"user_id", userId},
                                      {"day", dayIso},
                                      {"question_id", qod->id},
                                      {"is_correct", correct.get<bool>()},
                                      {"xp", xp},
                                      {"awarded_ms", ctx.nowMs()}});
  // A user without a profile row still gets the award row and the reply; just the total is left
  // alone.
  Json profile = ctx.select("user_profiles", Json{{"user_id", userId}});
  if (!profile.empty()) {
    // The level is derived again from the new total, so the two stay in step. From 90 XP (level
    // 2), a right answer gives 110 and level 3, which begins at 100.
    long long total = profile[0].value("xp", 0LL) + xp;
    ctx.update("user_profiles", Json{{"user_id", userId}},
               Json{{"xp", total}, {"level", todayLevelOf(total)}, {"updated_at", ctx.nowIso()}});
  }
  return Json{{"already_awarded", false}, {"xp_gained", xp}};
}

// ---- insights

Json todaySubjectPerformance(CallContext& ctx, const TodayBank& bank, const Json&) {
  const std::string& userId = ctx.requireUser();
  struct Count {
    long long total = 0, correct = 0;
  };
  std::map<std::string, Count> bySubject;
  for (const auto& row : ctx.select("question_answers", Json{{"user_id", userId}})) {
    auto it = bank.subjectOf.find(row.value("question_id", std::string()));
    if (it == bank.subjectOf.end()) continue;
    Count& c = bySubject[it->second];
    ++c.total;
    if (row.value("is_correct", false)) ++c.correct;
  }
  std::vector<std::pair<std::string, Count>> rows(bySubject.begin(), bySubject.end());
  // The map yields the subjects by id, and the stable sort keeps that order among equal totals, so
  // ties don't swap places between calls.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second.total > b.second.total; });
  Json out = Json::array();
  for (const auto& [subjectId, c] : rows) {
    auto name = bank.subjectNames.find(subjectId);
    // A subject gets its entry together with its first attempt, so the total is at least 1 here.
    // Scaling by 1000 before rounding keeps one decimal: 5 of 7 gives 714.28…, rounded to 714, so
    // 71.4.
    double pct = std::round(1000.0 * static_cast<double>(c.correct) / c.total) / 10.0;
    out.push_back(Json{{"subject_id", subjectId},
                       {"subject_name", name == bank.subjectNames.end() ? "" : name->second},
                       {"total_attempts", c.total},
                       {"correct_count", c.correct},
                       {"accuracy_pct", pct}});
  }
  return out;
}

// Returns rows in ascending day order, as the map holds them. A day that earnedXpByDay doesn't
// report gets no row, so the caller has to fill gaps itself.
Json todayDailyXp(CallContext& ctx, const TodayBank&, const Json& params) {
  const std::string& userId = ctx.requireUser();
  long long days = 14;
  if (params.is_object() && params.contains("p_days") && !params["p_days"].is_null()) {
    if (!params["p_days"].is_number_integer()) todayBadParam("p_days");
    // An absent or null p_days means 14. Integers out of range are pulled to 1 or 90 rather than
    // refused; a fraction or a text is an error.
    days = std::clamp(params["p_days"].get<long long>(), 1LL, 90LL);
  }
  // The window includes today, hence the + 1 below: with today = 100 and 14 days it starts at day
  // 87. Taking the offset away turns a local midnight back into an instant, the reverse of what
  // todayBrasiliaIso does.
  const long long today = brasiliaDayIndex(ctx.nowMs());
  // The days' XP as the profile and the league count it.
  const long long from = (today - days + 1) * kDayMs - kBrasiliaOffsetMs;
  std::map<long long, long long> xpByDay;
  auto earned = earnedXpByDay(ctx, from, ctx.nowMs() + 1, userId);
  // A user without earnings isn't in the map; the reply is then an empty array.
  if (auto it = earned.find(userId); it != earned.end()) xpByDay = std::move(it->second);
  Json out = Json::array();
  for (const auto& [day, xp] : xpByDay)
    out.push_back(Json{{"day", brasiliaDateIso(day)}, {"xp", xp}});
  return out;
}

// ---- the olympiad calendar

struct TodayEventSpec {
  // Hashed by todayCalendar into the event's id, so it must be unique among the specs, and
  // changing it changes the id.
  const char* key;
  // Must match the slug of a row in "olympiads"; todayCalendar drops the event otherwise.
  const char* slug;
  const char* type;
  // Without a value the event has no stage and the calendar row carries null.
  std::optional<int> stage;
  const char* title;
  const char* description;
  long long startOffset, endOffset;  // days from today; ignored when `fixed`
  bool allDay;
  // Whole hours, read just for events with allDay false; all-day ones run from 00:00:00 to
  // 23:59:59.
  int startHour, endHour;
  bool isFree, isNational, inscAluno;
  // Dated in the next year instead: month and day of start and end.
  bool fixed = false;
  // Read just when "fixed" is set; the offsets above are then ignored.
  int startMonth = 0, startDay = 0, endMonth = 0, endDay = 0;
};

// Most entries are placed relative to today, so the calendar shows open, past and coming events on
// whatever day the backend runs. "obi-insc" with offsets -9 and 0, for instance, is always in its
// last day. The list is built on the first call and shared afterwards.
const std::vector<TodayEventSpec>& todayEventSpecs() {
  static const std::vector<TodayEventSpec> specs{
      {"onhb-insc", "onhb", "inscricao", std::nullopt, "Inscrições da ONHB",
       "Equipes de três estudantes e um professor orientador se inscrevem pelo site da "
       "olimpíada.",
       -12, 2, true, 0, 0, false, true, true},
      {"obb-recurso", "obb", "recurso", 1, "Prazo de recurso da 1ª fase da OBB",
       "Quem discordar do gabarito preliminar pode pedir revisão de uma questão.", -1, 3, true, 0,
       0, true, true, true},
      {"oba-prova", "oba", "prova", 1, "Prova da OBA",
       "Prova única nas escolas cadastradas, com questões de astronomia e astronáutica.", 6, 6,
       false, 9, 12, true, true, false},
      {"obmep-gabarito", "obmep", "gabarito", 1, "Gabarito da 1ª fase da OBMEP",
       "O gabarito oficial sai no site da OBMEP no fim da tarde.", 9, 9, true, 0, 0, true, true,
       false},
      {"obq-prova", "obq", "prova", 1, "Provas da fase 1 da OBQ",
       "Dois dias de prova: modalidade A no primeiro dia, modalidade B no segundo.", 12, 13, true,
       0, 0, false, true, false},
      {"obf-insc", "obf", "inscricao", std::nullopt, "Inscrições abertas da OBF",
       "A escola inscreve os estudantes; quem estuda em casa pode se inscrever como "
       "independente.",
       -5, 25, true, 0, 0, false, true, true},
      {"obm-resultado", "obm", "resultado", 2, "Resultado da 2ª fase da OBM",
       "A lista de premiados sai no site da OBM.", 40, 40, true, 0, 0, true, true, false},
      {"obi-local", "obi", "prova", 1, "Prova da OBI – fase local",
       "A fase local já aconteceu; as notas seguem para a coordenação.", -16, -15, true, 0, 0, true,
       true, true},
      {"obmep-cadastro", "obmep", "inscricao", std::nullopt, "Cadastro de escolas na OBMEP",
       "Diretores e professores cadastram a escola e informam o número de alunos.", -20, 10, true,
       0, 0, true, true, false},
      {"obf-professores", "obf", "outro", std::nullopt,
       "Encontro de professores coordenadores da OBF",
       "Reunião online para os professores que aplicam a prova.", 4, 4, false, 19, 21, true, true,
       false},
      {"onhb-resultado", "onhb", "resultado", 1, "Resultado da fase 1 da ONHB",
       "As equipes classificadas aparecem na área do participante.", 30, 30, true, 0, 0, false,
       true, true},
      {"obi-insc", "obi", "inscricao", std::nullopt, "Inscrições da OBI",
       "As escolas inscrevem os estudantes nas modalidades Iniciação e Programação; hoje é o "
       "último dia.",
       -9, 0, true, 0, 0, true, true, false},
      {"obq-insc", "obq", "inscricao", std::nullopt, "Inscrições da OBQ Júnior",
       "Estudantes do 8º e do 9º ano se inscrevem pela escola ou como independentes.", -10, 5, true,
       0, 0, true, true, true},
      {"obmep-prova", "obmep", "prova", 1, "Prova da 1ª fase da OBMEP",
       "Vinte questões objetivas de matemática, aplicadas nas escolas inscritas, em duas horas e "
       "meia.",
       45, 45, false, 14, 17, true, true, false},
      {"obm-prova", "obm", "prova", 1, "Prova da 1ª fase da OBM",
       "Seis questões dissertativas, com quatro horas e meia de prova na escola.", 0, 0, false, 13,
       17, true, true, false},
      {"obb-prova", "obb", "prova", 2, "Prova da 2ª fase da OBB",
       "Prova teórica online para os classificados na 1ª fase.", 1, 1, false, 9, 12, true, true,
       false},
      {"onhb-fase2", "onhb", "prova", 2, "Fase 2 da ONHB",
       "Uma semana de tarefas online, resolvidas pela equipe com consulta livre.", -2, 4, true, 0,
       0, false, true, true},
      {"oba-resultado", "oba", "resultado", std::nullopt, "Resultado da OBA",
       "As notas e as medalhas saem na área da escola no site da OBA.", 3, 3, true, 0, 0, true,
       true, false},
      {"obq-gabarito", "obq", "gabarito", 1, "Gabarito preliminar da fase 1 da OBQ",
       "O gabarito preliminar abre o prazo de recursos das escolas.", 2, 2, true, 0, 0, false, true,
       false},
      {"obmep-insc-next", "obmep", "inscricao", std::nullopt, "Inscrições da OBMEP",
       "Abertura do período de inscrições das escolas para a nova edição.", 0, 0, true, 0, 0, true,
       true, false, true, 2, 10, 3, 20},
      {"obf-prova-next", "obf", "prova", 1, "Prova da 1ª fase da OBF",
       "Prova objetiva aplicada nas escolas inscritas.", 0, 0, false, 14, 18, false, true, true,
       true, 5, 21, 5, 21},
      {"oba-insc-next", "oba", "inscricao", std::nullopt, "Inscrições da OBA",
       "As escolas inscrevem os estudantes até o fim do período.", 0, 0, true, 0, 0, true, true,
       false, true, 3, 1, 4, 10},
  };
  return specs;
}

// Serves the "/calendar" route and also nextOlympiadExam, which passes a query it made itself.
// Rows are computed on each call from the specs and the "olympiads" table; nothing is stored. They
// come in the order of the specs, not by date.
Json todayCalendar(CallContext& ctx, const std::map<std::string, std::string>& query) {
  const long long today = brasiliaDayIndex(ctx.nowMs());
  const int thisYear = brasiliaDateOfDay(today).year;
  int year = thisYear;
  if (auto it = query.find("year"); it != query.end()) {
    const std::string& text = it->second;
    char* end = nullptr;
    // For an empty text strtol isn't called and "end" stays null, so the emptiness test must come
    // before *end below. "2030x" leaves end at the 'x' and is refused; a number too big for long
    // comes back as its limit and fails the range check.
    long v = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 1900 || v > 2200)
      throw PgError("22023", "Ano inválido.", 400);
    year = static_cast<int>(v);
  }
  // Kept apart from the olympiad objects because the address goes on the event row itself, not
  // into the nested "olympiads" object.
  std::map<std::string, Json> olympiads, officialUrls;
  for (const auto& o : ctx.select("olympiads")) {
    officialUrls[o.value("slug", std::string())] = o.value("official_url", Json());
    olympiads[o.value("slug", std::string())] = Json{{"id", o["id"]},
                                                     {"name", o["name"]},
                                                     {"short_name", o["short_name"]},
                                                     {"slug", o["slug"]},
                                                     {"area", o.value("area", Json())}};
  }
  const std::string createdAt = todayStamp(today - 60, 10, 0, 0);
  Json out = Json::array();
  for (const auto& s : todayEventSpecs()) {
    auto o = olympiads.find(s.slug);
    if (o == olympiads.end()) continue;
    long long start = today + s.startOffset, end = today + s.endOffset;
    if (s.fixed) {
      // The year after the current one, whatever year was asked for; the check below then decides
      // whether the event belongs in the reply.
      start = brasiliaDayOfDate(thisYear + 1, s.startMonth, s.startDay);
      end = brasiliaDayOfDate(thisYear + 1, s.endMonth, s.endDay);
    }
    // An event belongs to the edition it ends in: a registration that opened in late December
    // and runs into January is this year's, so a calendar asked for the current year on 1
    // January still finds every window open now.
    const int eventYear = brasiliaDateOfDay(end).year;
    // Asked on 30 December, "oba-prova" (6 days ahead) falls in January and so appears under the
    // next year, not the current one.
    if (eventYear != year) continue;
    char id[64];
    // Gives the id the 8-4-4-4-12 shape of a UUID, with the year as the second group and a number
    // from the key's hash, padded with zeros, as the last. The same event keeps its id between
    // calls in one run, while another year gives another id.
    std::snprintf(id, sizeof id, "ca1e0000-%04d-4000-8000-%012u", eventYear,
                  static_cast<unsigned>(std::hash<std::string>{}(s.key) % 1000000000000ULL));
    out.push_back(
        Json{{"id", id},
             {"olympiad_id", o->second["id"]},
             {"olympiads", o->second},
             {"year", eventYear},
             {"type", s.type},
             {"stage", s.stage ? Json(*s.stage) : Json()},
             {"title", s.title},
             {"description", s.description},
             {"start_date", s.allDay ? todayStamp(start) : todayStamp(start, s.startHour)},
             {"end_date", s.allDay ? todayStamp(end, 23, 59, 59) : todayStamp(end, s.endHour)},
             {"all_day", s.allDay},
             {"official_url", officialUrls[s.slug]},
             {"is_active", true},
             {"is_free", s.isFree},
             {"is_national", s.isNational},
             {"insc_aluno", s.inscAluno},
             {"created_at", createdAt},
             {"updated_at", createdAt}});
  }
  return out;
}

// ---- tables and seed

Column todayCol(std::string name, ColumnType type, bool nullable = false,
                Column::Default def = Column::Default::none) {
  return Column{std::move(name), type, nullable, def, {}};
}

// Clients can read their own rows of both tables but write none; rows enter through the inserts in
// this code. That matters for the bonus, which trusts what "user_answers" says.
void todayAddTables(Registry& registry) {
  Table answers;
  answers.name = "user_answers";
  // The increasing id gives todayAnswerOf a definite first answer when timestamps are equal.
  answers.columns = {todayCol("id", ColumnType::integer, false, Column::Default::autoincrement),
                     todayCol("user_id", ColumnType::uuid),
                     todayCol("question_id", ColumnType::text),
                     todayCol("alternative_id", ColumnType::text, true),
                     todayCol("is_correct", ColumnType::boolean),
                     todayCol("xp_earned", ColumnType::integer),
                     todayCol("answered_at", ColumnType::timestamp)};
  answers.primaryKey = {"id"};
  answers.read = Access::owner;
  answers.write = Access::nobody;
  answers.realtime = false;
  registry.addTable(answers);

  Table awards;
  awards.name = "qod_bonus_awards";
  awards.columns = {
      todayCol("user_id", ColumnType::uuid),     todayCol("day", ColumnType::text),
      todayCol("question_id", ColumnType::text), todayCol("is_correct", ColumnType::boolean),
      todayCol("xp", ColumnType::integer),       todayCol("awarded_ms", ColumnType::integer)};
  // One award per user and day, the rule todayAward checks before it inserts.
  awards.primaryKey = {"user_id", "day"};
  awards.indexes = {{"awarded_ms"}};
  awards.read = Access::owner;
  awards.write = Access::nobody;
  awards.realtime = false;
  registry.addTable(awards);
}

// Both the seed and live answers are logged through here, so the timestamp has the one text form
// that comparisons on "answered_at" depend on.
void todayRecordAnswer(CallContext& ctx, const std::string& userId, const std::string& questionId,
                       const std::string& alternativeId, bool correct, long long xp,
                       long long atMs) {
  ctx.insert("user_answers", Json{{"user_id", userId},
                                  {"question_id", questionId},
                                  {"alternative_id", alternativeId},
                                  {"is_correct", correct},
                                  {"xp_earned", xp},
                                  {"answered_at", todayBrasiliaIso(atMs)}});
}

// One past answer of a demo student, in both answer logs.
void todaySeedAnswer(CallContext& ctx, const std::string& userId, const TodayQuestion& q,
                     bool correct, long long atMs) {
  // A right answer to a question of difficulty 5 gives 15 XP and a wrong one 0; the time spent is
  // 40 + 45 = 85 for either.
  const long long xp = correct ? 10 + q.difficulty : 0;
  const std::string alternative = correct ? q.right : q.wrong.front();
  ctx.insert("question_answers", Json{{"user_id", userId},
                                      {"question_id", q.id},
                                      {"alternative_id", alternative},
                                      {"is_correct", correct},
                                      {"time_spent", 40 + q.difficulty * 9},
                                      {"xp_earned", xp},
                                      {"answered_ms", atMs},
                                      {"created_at", Backend::isoFromMs(atMs)}});
  todayRecordAnswer(ctx, userId, q.id, alternative, correct, xp, atMs);
}

// Writes the demo student's history and then brings the profile's counters in line with it. Needs
// the student's account to exist already; without it, or without objective questions, nothing is
// written.
void todaySeed(CallContext& ctx, const TodayBank& bank) {
  auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  if (rows.empty() || bank.objective.empty()) return;
  const std::string userId = rows[0][0].get<std::string>();
  const long long now = ctx.nowMs();
  const long long today = brasiliaDayIndex(now);
  const TodayQuestion* qod = todayQuestionOfDay(bank, today);
  // Keyed by name because the plans below name subjects that way. The lists keep the bank's id
  // order, so the same bank and day seed the same questions.
  std::map<std::string, std::vector<const TodayQuestion*>> bySubjectName;
  for (const auto& q : bank.objective) {
    if (qod && q.id == qod->id) continue;  // today's question stays unanswered
    auto name = bank.subjectNames.find(q.subjectId);
    if (name != bank.subjectNames.end()) bySubjectName[name->second].push_back(&q);
  }
  // Per subject: (days ago, right?) of each answer, oldest first. Química is the weak one (3 of
  // 6 right, its mistakes days old, so waiting for review); the others stay above 75 %.
  struct Plan {
    const char* subject;
    std::vector<std::pair<int, bool>> answers;
  };
  const std::vector<Plan> plans{
      {"Química", {{13, true}, {11, false}, {9, true}, {7, false}, {5, true}, {3, false}}},
      {"Matemática",
       {{13, true},
        {12, true},
        {10, false},
        {8, true},
        {6, true},
        {4, true},
        {0, true},
        {0, true}}},
      {"Física", {{12, true}, {10, true}, {8, false}, {6, true}, {2, true}, {1, true}}},
      {"Biologia", {{11, true}, {5, true}, {1, true}}},
      {"Astronomia", {{9, true}, {3, true}}},
  };
  // Times of day in Brasília: mornings before school for old days, right before now today.
  long long minuteOfDay = 7 * 60 + 20;
  for (const auto& plan : plans) {
    auto list = bySubjectName.find(plan.subject);
    // A plan whose subject name isn't in the bank, spelled exactly alike, is skipped.
    if (list == bySubjectName.end()) continue;
    std::size_t next = 0;
    for (const auto& [daysAgo, correct] : plan.answers) {
      // Each answer uses a new question of the subject, so a small bank cuts the plan short
      // instead of repeating questions.
      if (next >= list->second.size()) break;
      long long at;
      if (daysAgo == 0) {
        // "next" spaces the answers a minute apart: the two of today in Matemática are the 7th and
        // 8th, so they fall 8 and 9 minutes before now. At 00:05 that would be yesterday, which
        // the check below catches.
        at = now - (static_cast<long long>(next) + 2) * 60'000;
        // Just after midnight there is no earlier time today: keep it today anyway.
        if (brasiliaDayIndex(at) != today) at = now - 1000;
      } else {
        const long long dayStart = (today - daysAgo) * kDayMs - kBrasiliaOffsetMs;
        // The minute runs on across all plans, 07:20, 07:57 and so on, and the modulo wraps it at
        // 22:00 so that it can't spill into the next day.
        at = dayStart + (minuteOfDay % (22 * 60)) * 60'000;
      }
      minuteOfDay += 37;
      todaySeedAnswer(ctx, userId, *list->second[next++], correct, at);
    }
  }
  // The profile's counts are those of the answers above, which the bank can hold.
  long long answered = 0, right = 0;
  // Counted from the table and not from the plans, since plans may have been cut short or skipped.
  for (const auto& a : ctx.select("question_answers", Json{{"user_id", userId}})) {
    ++answered;
    if (a.value("is_correct", false)) ++right;
  }
  ctx.update("user_profiles", Json{{"user_id", userId}},
             Json{{"total_questions_answered", answered}, {"correct_answers", right}});
}

}  // namespace

// Finds the earliest exam of one olympiad that starts today or later, or null if there is none. An
// exam already under way isn't returned: "onhb-fase2" began two days ago. One set for today counts
// even after its hour has passed, because dates alone are compared.
Json nextOlympiadExam(CallContext& ctx, const Json& olympiadId) {
  const long long today = brasiliaDayIndex(ctx.nowMs());
  const std::string from = brasiliaDateIso(today);
  const int year = brasiliaDateOfDay(today).year;
  Json next;
  // The calendar gives one year at a time, and exams dated next year, such as "obf-prova-next",
  // appear in the second pass alone.
  for (int y : {year, year + 1})
    for (const auto& e : todayCalendar(ctx, {{"year", std::to_string(y)}})) {
      if (e["type"] != "prova" || e["olympiad_id"] != olympiadId) continue;
      const std::string start = e["start_date"].get<std::string>();
      if (start.substr(0, 10) < from) continue;
      // All start dates come from todayStamp, so comparing the texts compares the times. On a tie
      // the first one found stays.
      if (next.is_null() || start < next["date"].get<std::string>())
        next = Json{{"title", e["title"]}, {"stage", e["stage"]}, {"date", start}};
    }
  return next;
}

// Must run after the bank's procedures are registered, since it looks two of them up by name right
// here. If get_question_by_id is absent, the question of the day is null; if
// submit_question_answer is absent, no wrapper is added and live answers don't reach
// "user_answers".
void registerTodayData(Registry& registry) {
  // The lambdas below hold copies of this shared pointer, which keep the bank alive after this
  // function returns.
  std::shared_ptr<const TodayBank> bank = todayLoadBank();
  todayAddTables(registry);

  // The bank's own procedures build the question rows and record the answers; this feature adds
  // the answer log that the Today page reads.
  const Procedure* byIdProc = registry.procedure("get_question_by_id");
  const Procedure* submitProc = registry.procedure("submit_question_answer");
  // Copied rather than kept as a pointer, because submit_question_answer is registered again below
  // under the same name: the wrapper has to call the earlier procedure, not itself.
  Procedure questionById = byIdProc ? *byIdProc : Procedure();
  Procedure submit = submitProc ? *submitProc : Procedure();

  registry.addProcedure(
      "get_question_of_day", [bank, questionById](CallContext& ctx, const Json&) -> Json {
        const TodayQuestion* q = todayQuestionOfDay(*bank, brasiliaDayIndex(ctx.nowMs()));
        if (!q || !questionById) return nullptr;
        return questionById(ctx, Json{{"p_id", q->id}});
      });
  if (submit) {
    registry.addProcedure(
        "submit_question_answer", [submit](CallContext& ctx, const Json& params) -> Json {
          // The earlier procedure runs first and its reply goes back unchanged. The log gets a row
          // just for a successful answer of a signed-in user, with correctness and XP taken from
          // the reply and not from the caller's parameters.
          Json reply = submit(ctx, params);
          if (reply.is_object() && reply.value("success", false) && ctx.userId())
            todayRecordAnswer(ctx, *ctx.userId(), params.at("p_question_id").get<std::string>(),
                              params.at("p_alternative_id").get<std::string>(),
                              reply.value("is_correct", false), reply.value("xp_earned", 0LL),
                              ctx.nowMs());
          return reply;
        });
  }
  registry.addProcedure("award_qod_bonus_xp", [bank](CallContext& ctx, const Json& params) {
    return todayAward(ctx, *bank, params);
  });
  registry.addProcedure("get_my_subject_performance", [bank](CallContext& ctx, const Json& p) {
    return todaySubjectPerformance(ctx, *bank, p);
  });
  registry.addProcedure("get_my_daily_xp", [bank](CallContext& ctx, const Json& p) {
    return todayDailyXp(ctx, *bank, p);
  });
  registry.addDataRoute("/calendar", todayCalendar);
  registry.addSeed([bank](CallContext& ctx) { todaySeed(ctx, *bank); });
}

}  // namespace devbackend
