// The onboarding wizard's tables and procedures: Brazilian states, the olympiads' catalog
// columns, each account's chosen olympiads and "complete_onboarding" with its refusal codes.

#include <glib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "registry.h"

namespace devbackend {
namespace onboarding_impl {

// Added to the UTC clock before completeOnboarding takes the calendar date, so 01:00 UTC on 1
// January is still 22:00 on 31 December and the birth checks use the Brasília day.
constexpr long long kBrasiliaOffsetMs = -3LL * 3600 * 1000;
constexpr long long kRateWindowMs = 10LL * 60 * 1000;
constexpr size_t kRateLimit = 5;

using D = Column::Default;

// Anyone may read the states and no client may write them. Access::nobody limits outside callers
// only: seedOnboarding still fills the table through ctx.insert.
Table statesTable() {
  Table t;
  t.name = "states";
  t.columns = {{"id", ColumnType::integer, false, D::none, {}},
               {"nome", ColumnType::text, false, D::none, {}},
               {"sigla", ColumnType::text, false, D::none, {}},
               {"regiao_nome", ColumnType::text, true, D::none, {}}};
  t.primaryKey = {"id"};
  t.read = Access::anyone;
  t.write = Access::nobody;
  t.realtime = false;
  return t;
}

// The key pairs user and olympiad, so an account holds an olympiad at most once. academicAnswers
// drops repeated ids before writeOlympics inserts, which keeps the key from being hit twice.
// position carries the order of choice, starting at 0.
Table chosenOlympicsTable() {
  Table t;
  t.name = "user_olympics";
  t.columns = {{"user_id", ColumnType::uuid, false, D::none, {}},
               {"olympiad_id", ColumnType::text, false, D::none, {}},
               {"position", ColumnType::integer, false, D::value, 0},
               {"created_at", ColumnType::timestamp, false, D::now, {}}};
  t.primaryKey = {"user_id", "olympiad_id"};
  t.read = Access::owner;
  t.write = Access::nobody;
  t.realtime = false;
  return t;
}

// The olympiads the student trains for, as the profile update reads them back; the owner reads.
Table olympiadPreferencesTable() {
  Table t = chosenOlympicsTable();
  t.name = "user_olympiad_preferences";
  return t;
}

// One row for each counted call, with the time in Unix milliseconds so that the window test is a
// plain comparison. Nobody outside reads it; completeOnboarding queries it directly.
Table attemptsTable() {
  Table t;
  t.name = "onboarding_attempts";
  t.columns = {{"id", ColumnType::integer, false, D::autoincrement, {}},
               {"user_id", ColumnType::uuid, false, D::none, {}},
               {"at_ms", ColumnType::integer, false, D::none, {}}};
  t.primaryKey = {"id"};
  t.read = Access::nobody;
  t.write = Access::nobody;
  t.realtime = false;
  return t;
}

struct StateRow {
  int id;
  const char* nome;
  const char* sigla;
  const char* regiao;
};

// Built once on the first call and kept for the life of the program, so callers iterate a
// reference without copying. The same rows seed the table and validate answers in academicAnswers,
// so a state that is accepted also exists in "states". Names are compared byte for byte, accents
// included.
const std::vector<StateRow>& stateRows() {
  static const std::vector<StateRow> rows{
      {12, "Acre", "AC", "Norte"},
      {27, "Alagoas", "AL", "Nordeste"},
      {16, "Amapá", "AP", "Norte"},
      {13, "Amazonas", "AM", "Norte"},
      {29, "Bahia", "BA", "Nordeste"},
      {23, "Ceará", "CE", "Nordeste"},
      {53, "Distrito Federal", "DF", "Centro-Oeste"},
      {32, "Espírito Santo", "ES", "Sudeste"},
      {52, "Goiás", "GO", "Centro-Oeste"},
      {21, "Maranhão", "MA", "Nordeste"},
      {51, "Mato Grosso", "MT", "Centro-Oeste"},
      {50, "Mato Grosso do Sul", "MS", "Centro-Oeste"},
      {31, "Minas Gerais", "MG", "Sudeste"},
      {15, "Pará", "PA", "Norte"},
      {25, "Paraíba", "PB", "Nordeste"},
      {41, "Paraná", "PR", "Sul"},
      {26, "Pernambuco", "PE", "Nordeste"},
      {22, "Piauí", "PI", "Nordeste"},
      {33, "Rio de Janeiro", "RJ", "Sudeste"},
      {24, "Rio Grande do Norte", "RN", "Nordeste"},
      {43, "Rio Grande do Sul", "RS", "Sul"},
      {11, "Rondônia", "RO", "Norte"},
      {14, "Roraima", "RR", "Norte"},
      {42, "Santa Catarina", "SC", "Sul"},
      {35, "São Paulo", "SP", "Sudeste"},
      {28, "Sergipe", "SE", "Nordeste"},
      {17, "Tocantins", "TO", "Norte"},
  };
  return rows;
}

// Catalog columns of the olympiads the question bank seeds, and a few more olympiads.
struct CatalogRow {
  const char* slug;
  const char* area;
  const char* url;
  bool isFree, inscAluno, active, hasQuestions, restricted;
};
const std::vector<CatalogRow>& catalogRows() {
  static const std::vector<CatalogRow> rows{
      {"obmep", "Matemática", "https://www.obmep.org.br", true, false, true, true, false},
      {"obm", "Matemática", "https://www.obm.org.br", true, false, true, true, false},
      {"obf", "Física", "https://www.sbfisica.org.br/olimpiada", false, false, true, true, false},
      {"obq", "Química", "https://www.obquimica.org", false, false, true, true, false},
      {"obb", "Biologia", "https://olimpiadadebiologia.butantan.gov.br", false, false, true, true,
       false},
      {"oba", "Astronomia", "http://www.oba.org.br", true, false, true, true, false},
      {"obi", "Informática", "https://olimpiada.ic.unicamp.br", true, true, true, true, false},
  };
  return rows;
}

struct ExtraOlympiad {
  const char* id;
  const char* slug;
  const char* name;
  const char* shortName;
  const char* area;
  bool active, hasQuestions, restricted;
};
// The ids are fixed text, so a rebuilt database gives these olympiads the same ids and references
// to them stay valid. They are inserted whole, unlike the rows of catalogRows, which only add
// columns to olympiads that are already stored.
const std::vector<ExtraOlympiad>& extraOlympiads() {
  static const std::vector<ExtraOlympiad> rows{
      {"6f0c1b2e-0d7a-5a8e-9c41-6a1f3b9e2d01", "onhb", "Olimpíada Nacional em História do Brasil",
       "ONHB", "História", true, true, false},
      {"6f0c1b2e-0d7a-5a8e-9c41-6a1f3b9e2d02", "mandacaru", "Olimpíada de Matemática Mandacaru",
       "Mandacaru", "matemática", true, true, false},
      {"6f0c1b2e-0d7a-5a8e-9c41-6a1f3b9e2d03", "obr", "Olimpíada Brasileira de Robótica", "OBR",
       "Robótica", true, true, true},
      {"6f0c1b2e-0d7a-5a8e-9c41-6a1f3b9e2d04", "obg", "Olimpíada Brasileira de Geografia", "OBG",
       "Geografia", true, true, false},
      {"6f0c1b2e-0d7a-5a8e-9c41-6a1f3b9e2d05", "olp", "Olimpíada de Língua Portuguesa", "OLP",
       "Português", true, false, false},
      {"6f0c1b2e-0d7a-5a8e-9c41-6a1f3b9e2d06", "obecon", "Olimpíada Brasileira de Economia",
       "OBECON", "Economia", false, true, false},
  };
  return rows;
}

void seedOnboarding(CallContext& ctx) {
  for (const auto& s : stateRows())
    ctx.insert("states",
               Json{{"id", s.id}, {"nome", s.nome}, {"sigla", s.sigla}, {"regiao_nome", s.regiao}});
  // These are updates keyed by slug, not inserts: the olympiad rows have to exist before this seed
  // runs for the catalog columns to land anywhere.
  for (const auto& c : catalogRows())
    ctx.update("olympiads", Json{{"slug", c.slug}},
               Json{{"area", c.area},
                    {"official_url", c.url},
                    {"is_free", c.isFree},
                    {"insc_aluno", c.inscAluno},
                    {"active", c.active},
                    {"has_questions", c.hasQuestions},
                    {"restricted", c.restricted}});
  for (const auto& o : extraOlympiads())
    ctx.insert("olympiads", Json{{"id", o.id},
                                 {"slug", o.slug},
                                 {"name", o.name},
                                 {"short_name", o.shortName},
                                 {"area", o.area},
                                 {"active", o.active},
                                 {"has_questions", o.hasQuestions},
                                 {"restricted", o.restricted}});
  // The demo students finished onboarding: the olympiads they train for, as the completion
  // would have stored them.
  const std::pair<const char*, std::vector<const char*>> trains[] = {
      {"aluna@pexaro.dev", {"obmep", "obf", "obq"}}, {"aluno@pexaro.dev", {"obmep"}}};
  for (const auto& [email, slugs] : trains) {
    auto users = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {std::string(email)});
    if (users.empty()) continue;
    const std::string uid = users[0][0].get<std::string>();
    // Advances only when a row is inserted, so a slug without an olympiad leaves no gap: if "obf"
    // were absent, "obmep" would get 0 and "obq" 1.
    long long position = 0;
    for (const char* slug : slugs) {
      Json found = ctx.select("olympiads", Json{{"slug", slug}});
      if (found.empty()) continue;
      ctx.insert("user_olympiad_preferences",
                 Json{{"user_id", uid}, {"olympiad_id", found[0]["id"]}, {"position", position++}});
    }
  }
}

// G_REGEX_DOLLAR_ENDONLY makes "$" match only at the very end. Without it, PCRE also lets "$"
// match before a final line break, and "ana\n" would pass the username pattern. GLib expects valid
// UTF-8 here, which is why the name is validated before it is matched.
bool matchesPattern(const char* pattern, const std::string& text) {
  return g_regex_match_simple(pattern, text.c_str(), G_REGEX_DOLLAR_ENDONLY,
                              static_cast<GRegexMatchFlags>(0));
}

// Counts as JavaScript's string length does: a character above U+FFFF takes two units. "Zoé" is 3
// and "Zoé" followed by one emoji is 5. The walk trusts the lead byte of each character, so
// callers must run g_utf8_validate first, as both the name and the bio checks do.
long long utf16Units(const std::string& s) {
  long long n = 0;
  for (const char* p = s.c_str(); *p; p = g_utf8_next_char(p))
    n += g_utf8_get_char(p) > 0xFFFF ? 2 : 1;
  return n;
}

// Phone numbers, handles, links and the names of the usual networks.
bool hasContactInfo(const std::string& bio) {
  gchar* folded = g_utf8_strdown(bio.c_str(), -1);
  std::string t(folded);
  g_free(folded);
  // Digits are summed over the whole text, whatever stands between them, so a phone number split
  // by words or punctuation is still caught. "(11) 98765-4321" has 11 digits and is refused at the
  // eighth. The text was folded to lower case first, so the word list below needs lower case
  // alone.
  int digits = 0;
  for (char c : t) digits += c >= '0' && c <= '9';
  if (digits >= 8) return true;
  for (const char* w : {"http", "www.", ".com", ".br", "@", "instagram", "insta:", "whatsapp",
                        "whats:", "tiktok", "telegram", "discord", "twitter"})
    if (t.find(w) != std::string::npos) return true;
  return false;
}

// Refusals are ordinary results, not exceptions. The presence of "error_code" is what callers of
// academicAnswers test to tell a refusal from checked answers, so a successful result must not
// carry that key.
Json fail(const char* code) {
  return Json{{"success", false}, {"error_code", code}};
}

// A missing key, a null and a value of another type all come back as nullopt, so callers handle
// one "not given" case.
std::optional<std::string> textParam(const Json& p, const char* key) {
  if (!p.contains(key) || !p[key].is_string()) return std::nullopt;
  return p[key].get<std::string>();
}

// The academic answers (state, olympiads, experience, goals, daily time), checked: {"profile":
// the columns, "olympics": the ids in order}, or a refusal.
Json academicAnswers(CallContext& ctx, const Json& p) {
  auto state = textParam(p, "p_state");
  auto stateCode = textParam(p, "p_state_code");
  // Name and code must both match the same row: "São Paulo" with "SP" passes, "São Paulo" with
  // "RJ" fails, and either one sent alone fails too. When neither is given the check is skipped
  // and both columns come out null.
  if (state || stateCode) {
    bool known = false;
    for (const auto& s : stateRows())
      known = known || (stateCode && *stateCode == s.sigla && state && *state == s.nome);
    if (!known) return fail("invalid_state");
  }

  Json olympics = Json::array();
  if (!p.contains("p_selected_olympics") || !p["p_selected_olympics"].is_array())
    return fail("invalid_olympics");
  for (const auto& o : p["p_selected_olympics"]) {
    if (!o.is_object() || !o.contains("id") || !o["id"].is_string())
      return fail("invalid_olympics");
    const Json& id = o["id"];
    // A repeated id is skipped before the lookup and keeps its first place. The limit of 20 below
    // therefore counts distinct olympiads: 21 entries with one repeat still pass.
    if (std::find(olympics.begin(), olympics.end(), id) != olympics.end()) continue;
    if (ctx.select("olympiads", Json{{"id", id}}).empty()) return fail("invalid_olympics");
    olympics.push_back(id);
  }
  if (olympics.empty() || olympics.size() > 20) return fail("invalid_olympics");

  static const std::vector<std::string> levels{"zero", "self", "base", "advanced"};
  static const std::vector<std::string> goals{"medal", "improve", "learn", "practice",
                                              "university"};
  static const std::vector<std::string> plans{"15-30", "30-60", "60+", "2+"};
  auto in = [](const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
  };
  auto experience = textParam(p, "p_experience");
  if (!experience || !in(levels, *experience)) return fail("invalid_experience");
  Json mainGoals = Json::array();
  if (!p.contains("p_main_goals") || !p["p_main_goals"].is_array() || p["p_main_goals"].empty())
    return fail("invalid_main_goals");
  for (const auto& g : p["p_main_goals"]) {
    if (!g.is_string() || !in(goals, g.get<std::string>())) return fail("invalid_main_goals");
    // Repeats are dropped and first-seen order is kept: medal, learn, medal is stored as medal,
    // learn.
    if (std::find(mainGoals.begin(), mainGoals.end(), g) == mainGoals.end()) mainGoals.push_back(g);
  }
  auto daily = textParam(p, "p_daily_time");
  if (!daily || !in(plans, *daily)) return fail("invalid_daily_time");
  return Json{{"profile",
               {{"state", state ? Json(*state) : Json(nullptr)},
                {"state_code", stateCode ? Json(*stateCode) : Json(nullptr)},
                {"experience", *experience},
                {"main_goals", mainGoals},
                {"daily_time", *daily}}},
              {"olympics", olympics}};
}

// Replaces the whole choice in both tables: the user's rows are removed first, so deselected
// olympiads disappear and reinserted ones do not collide with the primary key. The array index
// becomes the position. The ids must already be checked and distinct, as academicAnswers returns
// them.
void writeOlympics(CallContext& ctx, const std::string& uid, const Json& olympics) {
  for (const char* table : {"user_olympics", "user_olympiad_preferences"}) {
    ctx.remove(table, Json{{"user_id", uid}});
    for (size_t i = 0; i < olympics.size(); ++i)
      ctx.insert(table, Json{{"user_id", uid},
                             {"olympiad_id", olympics[i]},
                             {"position", static_cast<long long>(i)}});
  }
}

// The update of an onboarded profile: the academic answers alone. The identity the call carries
// (the profile as the settings loaded it) is neither checked nor written.
Json saveAcademicProfile(CallContext& ctx, const std::string& uid, const Json& p) {
  // Everything is checked before the first write, so a refusal leaves both the profile and the
  // chosen olympiads as they were.
  Json academic = academicAnswers(ctx, p);
  if (academic.contains("error_code")) return academic;
  Json patch = academic["profile"];
  // The state is optional: a call that does not send it keeps the stored one (null sent clears).
  if (!p.contains("p_state") && !p.contains("p_state_code")) {
    // academicAnswers yields null for a state that was not sent, and writing that null would wipe
    // the stored one. With neither key in the call the columns leave the patch; with p_state and
    // p_state_code sent as null they stay in it and clear the profile.
    patch.erase("state");
    patch.erase("state_code");
  }
  patch["updated_at"] = ctx.nowIso();
  ctx.update("user_profiles", Json{{"user_id", uid}}, patch);
  writeOlympics(ctx, uid, academic["olympics"]);
  return Json{{"success", true}};
}

Json completeOnboarding(CallContext& ctx, const Json& p) {
  if (!ctx.userId()) return fail("not_authenticated");
  const std::string uid = *ctx.userId();

  // Every call counts towards the limit, refused ones too.
  long long now = ctx.nowMs();
  // A sliding window: rows newer than ten minutes count. After calls at minutes 0 to 4, a sixth at
  // minute 5 is refused, and at minute 10 the first row no longer counts. A call refused for the
  // rate returns before the insert, so it adds no row and does not lengthen the wait.
  auto recent =
      ctx.db().query("SELECT COUNT(*) FROM onboarding_attempts WHERE user_id = ? AND at_ms > ?",
                     {uid, now - kRateWindowMs});
  long long count = recent.empty() ? 0 : recent[0][0].get<long long>();
  if (count >= static_cast<long long>(kRateLimit)) return fail("rate_limited");
  ctx.insert("onboarding_attempts", Json{{"user_id", uid}, {"at_ms", now}});

  // Once the onboarding is complete, this call is the settings' academic update: the identity
  // (name, username, bio, birth date) changes only through its own procedures and their rules
  // (cooldowns, the guardian's supervision, no downgrade), so it is kept as stored here.
  Json before = ctx.select("user_profiles", Json{{"user_id", uid}});
  if (!before.empty() && before[0].value("onboarding_completed", Json()) == true)
    return saveAcademicProfile(ctx, uid, p);

  std::string name;
  {
    // g_strstrip trims in place and returns the pointer it was given, so s remains the single
    // allocation to free, after the text has been copied into name.
    gchar* s = g_strdup(textParam(p, "p_name").value_or("").c_str());
    name = g_strstrip(s);
    g_free(s);
  }
  // The order matters: validity is tested first because the length count and the regex both need
  // valid UTF-8. The pattern asks for at least one letter in any script, so "123" is refused
  // though its length is fine.
  if (!g_utf8_validate(name.c_str(), -1, nullptr) || utf16Units(name) < 3 ||
      utf16Units(name) > 40 || !matchesPattern("\\p{L}", name))
    return fail("invalid_name");

  std::string username = textParam(p, "p_username").value_or("");
  // The lookahead fixes the length at 3 to 20, and the negative one refuses two marks side by
  // side. "ana.b" passes; "ana..b" fails on the pair and "ana_" on the last character, which must
  // be a letter or digit.
  if (!matchesPattern("^(?=.{3,20}$)[a-zA-Z](?!.*[._]{2})[a-zA-Z0-9._]*[a-zA-Z0-9]$", username))
    return fail("invalid_username");
  gchar* lowered = g_ascii_strdown(username.c_str(), -1);
  std::string lowerName(lowered);
  g_free(lowered);
  static const char* reserved[] = {"admin",   "pexaro", "suporte", "moderador", "root",
                                   "sistema", "equipe", "oficial", "ajuda"};
  for (const char* r : reserved)
    if (lowerName == r) return fail("username_reserved");
  // Compared in lower case, the form in which this procedure stores usernames. The caller's own
  // row is passed over, so an account that already holds the name can still complete the
  // onboarding with it.
  for (const auto& row : ctx.select("user_profiles", Json{{"username", lowerName}}))
    if (row["user_id"] != uid) return fail("username_taken");

  if (!p.contains("p_birth_month") || !p["p_birth_month"].is_number_integer() ||
      !p.contains("p_birth_year") || !p["p_birth_year"].is_number_integer())
    return fail("birth_date_required");
  long long month = p["p_birth_month"], year = p["p_birth_year"];
  GDateTime* dt = g_date_time_new_from_unix_utc((now + kBrasiliaOffsetMs) / 1000);
  int ty = g_date_time_get_year(dt), tm = g_date_time_get_month(dt),
      td = g_date_time_get_day_of_month(dt);
  g_date_time_unref(dt);
  // Must come before the day counts below, which need a real month and year. The current month is
  // accepted here as a birth date; the age test is what refuses it.
  if (month < 1 || month > 12 || year < ty - 100 || year > ty || (year == ty && month > tm))
    return fail("implausible_date");
  // Only month and year are known, so the birthday is taken as the month's last day. The shorter
  // of the two month lengths is used, so a February of 29 days still completes a year on the 28th.
  // Born in June 2013, a student is 11 on 29 June 2025 and 12 on the 30th.
  int lastDay = std::min(
      g_date_get_days_in_month(static_cast<GDateMonth>(month), static_cast<GDateYear>(year)),
      g_date_get_days_in_month(static_cast<GDateMonth>(month), static_cast<GDateYear>(ty)));
  long long age = ty - year - ((tm < month || (tm == month && td < lastDay)) ? 1 : 0);
  if (age < 12) return fail("age_below_minimum");

  std::optional<std::string> bio = textParam(p, "p_bio");
  // The bio is checked before the age rule drops it, so a student under 16 still gets a refusal
  // for an invalid bio, while a valid one is accepted and stored as null. Five line breaks, which
  // make six lines, are the most allowed.
  if (bio) {
    long long breaks = std::count(bio->begin(), bio->end(), '\n');
    if (!g_utf8_validate(bio->c_str(), -1, nullptr) || utf16Units(*bio) > 200 || breaks > 5)
      return fail("invalid_bio");
    if (hasContactInfo(*bio)) return fail("bio_contact_info");
    if (age < 16) bio.reset();  // younger accounts keep no bio
  }

  Json academic = academicAnswers(ctx, p);
  if (academic.contains("error_code")) return academic;

  Json patch{{"name", name},
             {"username", lowerName},
             {"bio", bio ? Json(*bio) : Json(nullptr)},
             {"birth_month", month},
             {"birth_year", year},
             {"onboarding_completed", true},
             {"onboarding_completed_at", ctx.nowIso()},
             {"updated_at", ctx.nowIso()}};
  // Adds the academic columns to the identity ones; the two sets share no key. A state that was
  // not given is written as null here, unlike in saveAcademicProfile.
  patch.update(academic["profile"]);
  // A bracket remembered before any birth date was only the default, never the student's own.
  if (before.empty() || !before[0]["birth_year"].is_number_integer())
    ctx.update("user_age_state", Json{{"user_id", uid}}, Json{{"last_bracket", nullptr}});
  // Accounts made by sign-up have no row yet: the first completion creates it.
  if (before.empty()) {
    // The key belongs in the patch only for the insert; the update finds its row through the
    // filter.
    patch["user_id"] = uid;
    ctx.insert("user_profiles", patch);
  } else {
    ctx.update("user_profiles", Json{{"user_id", uid}}, patch);
  }
  writeOlympics(ctx, uid, academic["olympics"]);
  return Json{{"success", true}};
}

}  // namespace onboarding_impl

void registerOnboarding(Registry& registry) {
  using namespace onboarding_impl;
  registry.addTable(statesTable());
  registry.addTable(chosenOlympicsTable());
  registry.addTable(olympiadPreferencesTable());
  registry.addTable(attemptsTable());
  registry.addProcedure("complete_onboarding", completeOnboarding);
  registry.addSeed(seedOnboarding);
}

}  // namespace devbackend
