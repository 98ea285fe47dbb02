/*
 * Converts the wizard's answers to and from JSON, holds the option tables the answers refer to,
 * and parses state rows. Reading a draft is lenient: a field of the wrong kind becomes absent
 * instead of failing. Reading a state row is strict and throws when it lacks its name or code.
 * Answers store just an option's value, and find turns that back into its row.
 */
#include "features/user/onboarding/models/onboarding_data.h"

#include <cmath>
#include <limits>

namespace pexaro {

namespace onboarding_data_impl {

Json textOrNull(const std::optional<std::string>& v) {
  return v ? Json(*v) : Json(nullptr);
}
Json intOrNull(const std::optional<int>& v) {
  return v ? Json(*v) : Json(nullptr);
}

// No conversion takes place: a number under a text key reads as absent.
std::optional<std::string> textOf(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Any JSON number, truncated; a draft written by an older build may hold 2009.0.
std::optional<int> intOf(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || !it->is_number()) return std::nullopt;
  double d = it->get<double>();
  // Converting an out-of-range double to int is undefined behaviour, so infinities, NaN and values
  // beyond int are refused before the cast.
  if (!std::isfinite(d) || d > std::numeric_limits<int>::max() ||
      d < std::numeric_limits<int>::min())
    return std::nullopt;
  return static_cast<int>(std::trunc(d));
}

// Entries that are not text are skipped and the rest kept: ["medal", 3, "learn"] gives medal and
// learn. A missing key gives an empty list.
std::vector<std::string> textListOf(const Json& map, const char* key) {
  std::vector<std::string> out;
  auto it = map.find(key);
  if (it == map.end() || !it->is_array()) return out;
  for (const auto& v : *it)
    if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

}  // namespace onboarding_data_impl
using namespace onboarding_data_impl;

// Every key is written even when unanswered, as null or an empty list. The avatar configuration is
// not part of this object.
Json OnboardingData::toJson() const {
  Json j = Json::object();
  j["name"] = textOrNull(name);
  j["username"] = textOrNull(username);
  j["bio"] = textOrNull(bio);
  j["birth_month"] = intOrNull(birthMonth);
  j["birth_year"] = intOrNull(birthYear);
  j["state"] = textOrNull(state);
  j["state_code"] = textOrNull(stateCode);
  j["selected_olympics"] = selectedOlympics;
  j["experience"] = textOrNull(experience);
  j["main_goals"] = mainGoals;
  j["daily_time"] = textOrNull(dailyTime);
  return j;
}

// Replaces the fields instead of merging them: a key missing from the draft clears its answer.
// Something other than an object changes nothing. The keys must match those written by toJson.
void OnboardingData::restoreFromDraft(const Json& map) {
  if (!map.is_object()) return;
  name = textOf(map, "name");
  username = textOf(map, "username");
  bio = textOf(map, "bio");
  birthMonth = intOf(map, "birth_month");
  birthYear = intOf(map, "birth_year");
  state = textOf(map, "state");
  stateCode = textOf(map, "state_code");
  selectedOlympics = textListOf(map, "selected_olympics");
  experience = textOf(map, "experience");
  mainGoals = textListOf(map, "main_goals");
  dailyTime = textOf(map, "daily_time");
}

// The first text of a row is the stored value, also matched by levelNote and tierColour; changing
// it leaves saved answers without a row. The table is static, so pointers to its rows stay valid
// while the program runs.
const std::vector<OnboardingOption>& OnboardingOptions::levels() {
  static const std::vector<OnboardingOption> rows{
      {"zero", "Largada", "Nunca estudei para olimpíada", "Estreante", 0xE3B9},
      {"self", "Treino solo", "Estudo por conta, mas nunca competi", "Treino solo", 0xE05F},
      {"base", "Já competi", "Já fiz prova de olimpíada", "Competidor", 0xE36F},
      {"advanced", "Já medalhei", "Já subi no pódio", "Medalhista", 0xE373},
  };
  return rows;
}

// The row order is also the order of goals on the athlete card.
const std::vector<OnboardingOption>& OnboardingOptions::goals() {
  static const std::vector<OnboardingOption> rows{
      {"medal", "Subir no pódio", "Chegar nas fases finais e medalhar", "Pódio", 0xE36F},
      {"improve", "Evoluir a cada prova", "Fazer mais pontos que da última vez", "Evolução",
       0xE191},
      {"learn", "Dominar a teoria", "Entender de verdade o conteúdo", "Teoria", 0xE29C},
      {"practice", "Treinar com questão", "Muita questão, muito simulado", "Prática", 0xE146},
      {"university", "Turbinar o vestibular", "Olimpíada ajuda no ENEM e no vestibular",
       "Vestibular", 0xE234},
  };
  return rows;
}

// Rows go from lightest to heaviest, and intensityOf derives its number from the position, so
// inserting or moving a row changes the results.
const std::vector<OnboardingOption>& OnboardingOptions::plans() {
  static const std::vector<OnboardingOption> rows{
      {"15-30", "Aquecimento", "15 a 30 min", "15 a 30 min", 0xE1E0},
      {"30-60", "Treino", "30 a 60 min", "30 a 60 min", 0xE3A1},
      {"60+", "Intensivo", "1 a 2 horas", "1 a 2 h", 0xE0D2},
      {"2+", "Alto rendimento", "Mais de 2 horas", "2 h ou mais", 0xE1B4},
  };
  return rows;
}

// Returns a pointer into the list passed in, which must therefore outlive the result; the static
// tables do. No answer or an unknown value gives null.
const OnboardingOption* OnboardingOptions::find(const std::vector<OnboardingOption>& list,
                                                const std::optional<std::string>& value) {
  if (!value) return nullptr;
  for (const auto& row : list)
    if (row.value == *value) return &row;
  return nullptr;
}

// Position in the plans table counted from 1: "15-30" gives 1 and "2+" gives 4. 0 means no plan or
// an unknown one.
int OnboardingOptions::intensityOf(const std::optional<std::string>& dailyTime) {
  if (!dailyTime) return 0;
  const auto& rows = plans();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].value == *dailyTime) return static_cast<int>(i) + 1;
  return 0;
}

BrazilianState BrazilianState::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("state row is not a map");
  BrazilianState s;
  auto id = map.find("id");
  if (id != map.end() && !id->is_null())
    s.id = id->is_string() ? id->get<std::string>() : id->dump();
  auto nome = json_kinds::optText(map, "nome");
  auto sigla = json_kinds::optText(map, "sigla");
  // The name and code are required, and one row without them throws instead of yielding a
  // half-filled state.
  if (!nome || !sigla) throw RecordFormatError("state row without nome or sigla");
  s.nome = *nome;
  s.sigla = *sigla;
  // The region may be absent; regionOf then places the state under "Outros".
  s.regiaoNome = json_kinds::optText(map, "regiao_nome");
  return s;
}

}  // namespace pexaro
