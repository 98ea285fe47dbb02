/*
 * Turns a mock exam configuration into the texts shown to the user and the JSON sent when a room
 * is created, and reads official exams and the creation reply back from JSON. A configuration is a
 * plain value: copyWith derives a changed copy, isValid judges it, and toRpcJson writes it out
 * without calling isValid itself. Titles and summaries are put together from the smaller label
 * methods, so a change to one of those shows up in each text built on it. Zero, an empty list or
 * an absent optional mostly stands for "no restriction", and the labels and the JSON treat these
 * cases separately. Equality and hashing follow the same choice of fields and have to be changed
 * together.
 */
#include "features/screens/simulations/models/simulation_room_config.h"

#include <functional>
#include <set>

#include <fmt/format.h>

#include "core/text/utf16.h"
#include "core/theme/app_theme.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/simulations/models/simulation_json.h"

namespace pexaro {

namespace {

// Line icons of the areas (landmark, flask, languages, pi) and a neutral cap for the rest.
constexpr char32_t kRoomCfgHumanasIcon = 0xE23A;
constexpr char32_t kRoomCfgNaturezaIcon = 0xE0D5;
constexpr char32_t kRoomCfgLinguagensIcon = 0xE0FE;
constexpr char32_t kRoomCfgMatematicaIcon = 0xE472;
constexpr char32_t kRoomCfgDefaultIcon = 0xE234;

// Folds one value into the running seed. The old seed takes part through the shifts, so the order
// of calls matters and swapping two fields gives another hash.
void roomCfgHashMix(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <typename T>
std::size_t roomCfgHashOf(const T& value) {
  return std::hash<T>{}(value);
}

// Only 1 takes the singular: 1 gives "1 questão", while 0 gives "0 questões" and 10 gives "10
// questões".
std::string roomCfgCountText(int64_t n) {
  return fmt::format("{} {}", n, n == 1 ? "questão" : "questões");
}

bool roomCfgContains(const std::vector<std::string>& list, std::string_view key) {
  for (const auto& item : list)
    if (item == key) return true;
  return false;
}

}  // namespace

// These texts are the ones parseSimulationMode compares against and toRpcJson sends, so they are
// part of the exchanged format and are not for display.
std::string_view wireName(SimulationMode mode) {
  switch (mode) {
    case SimulationMode::classic:
      return "classic";
    case SimulationMode::lightning:
      return "lightning";
    case SimulationMode::duel:
      return "duel";
    case SimulationMode::official:
      return "official";
    case SimulationMode::weekly:
      return "weekly";
    case SimulationMode::practice:
      return "practice";
  }
  // Reached only by a value outside the enumerators. The switch has no default, which lets a
  // compiler warn when a new mode is left out.
  return "classic";
}

std::string_view label(SimulationMode mode) {
  switch (mode) {
    case SimulationMode::classic:
      return "Clássico";
    case SimulationMode::lightning:
      return "Relâmpago";
    case SimulationMode::duel:
      return "Duelo";
    case SimulationMode::official:
      return "Prova oficial";
    case SimulationMode::weekly:
      return "Desafio da semana";
    case SimulationMode::practice:
      return "Treino";
  }
  return "Clássico";
}

// Classic is missing from the loop because it is the fallback: "duel" gives duel, while "classic",
// "Duel" and an absent value all end in classic. A new mode has to be added to the list, or its
// own wire name would be read as classic.
SimulationMode parseSimulationMode(std::optional<std::string_view> value) {
  if (!value) return SimulationMode::classic;
  for (auto mode : {SimulationMode::lightning, SimulationMode::duel, SimulationMode::official,
                    SimulationMode::weekly, SimulationMode::practice})
    if (*value == wireName(mode)) return mode;
  return SimulationMode::classic;
}

SimulationMode parseSimulationModeValue(const Json& value) {
  if (value.is_null()) return SimulationMode::classic;
  // The text is held in a local because the parser only receives a view of it, which must stay
  // valid during the call.
  std::string text = sim_json::textFormOf(value);
  return parseSimulationMode(std::optional<std::string_view>(text));
}

std::string_view wireName(SimulationType type) {
  return type == SimulationType::enem ? "enem" : "olympiad";
}

std::string_view EnemPalette::label(EnemDiscipline d) {
  switch (d) {
    case EnemDiscipline::cienciasHumanas:
      return "Ciências Humanas";
    case EnemDiscipline::cienciasNatureza:
      return "Ciências da Natureza";
    case EnemDiscipline::linguagens:
      return "Linguagens";
    case EnemDiscipline::matematica:
      return "Matemática";
  }
  return "";
}

std::string_view EnemPalette::shortLabel(EnemDiscipline d) {
  switch (d) {
    case EnemDiscipline::cienciasHumanas:
      return "Humanas";
    case EnemDiscipline::cienciasNatureza:
      return "Natureza";
    case EnemDiscipline::linguagens:
      return "Linguagens";
    case EnemDiscipline::matematica:
      return "Matemática";
  }
  return "";
}

char32_t EnemPalette::icon(EnemDiscipline d) {
  switch (d) {
    case EnemDiscipline::cienciasHumanas:
      return kRoomCfgHumanasIcon;
    case EnemDiscipline::cienciasNatureza:
      return kRoomCfgNaturezaIcon;
    case EnemDiscipline::linguagens:
      return kRoomCfgLinguagensIcon;
    case EnemDiscipline::matematica:
      return kRoomCfgMatematicaIcon;
  }
  return kRoomCfgDefaultIcon;
}

Color EnemPalette::color(EnemDiscipline d) {
  // The theme looks colours up by text key, so the area is turned back into its slug first.
  return AppTheme::enemDisciplineColor(std::string(slug(d)));
}

std::string EnemPalette::labelFor(std::optional<std::string_view> key) {
  if (!key) return {};
  // Only a slug that matches an area gets a label; the returned text is a copy, so the caller may
  // let go of the key.
  auto d = enemDisciplineFromSlug(*key);
  return d ? std::string(label(*d)) : std::string(*key);
}

std::string EnemPalette::shortLabelFor(std::optional<std::string_view> key) {
  if (!key) return {};
  auto d = enemDisciplineFromSlug(*key);
  return d ? std::string(shortLabel(*d)) : std::string(*key);
}

char32_t EnemPalette::iconFor(std::optional<std::string_view> key) {
  // An absent key and an unknown one both end as nullopt here and share the default icon, unlike
  // the label lookups, which tell the two apart.
  auto d = key ? enemDisciplineFromSlug(*key) : std::nullopt;
  return d ? icon(*d) : kRoomCfgDefaultIcon;
}

// A missing number becomes 0, which later reads as "no levels" or "single stage". The day alone
// stays optional, because its presence decides how label and toRpcJson describe the exam.
OfficialExam OfficialExam::fromJson(const Json& map) {
  OfficialExam e;
  e.year = sim_json::numberOr(map, "year", 0);
  e.level = sim_json::numberOr(map, "level", 0);
  e.stage = sim_json::numberOr(map, "stage", 0);
  e.day = sim_json::optNumber(map, "day");
  e.questionCount = sim_json::numberOr(map, "question_count", 0);
  e.durationSeconds = sim_json::numberOr(map, "duration_seconds", 0);
  e.officialTime = sim_json::strictTrue(map, "official_time");
  return e;
}

std::string OfficialExam::label() const {
  // An exam with a day is named by year and day alone, as in "2023 · Dia 1". Without a day, level
  // 2 and stage 1 of 2019 give "2019 · N2 · 1ª fase", and a zero level or stage is left out.
  if (day) return fmt::format("{} · Dia {}", year, *day);
  std::string out = std::to_string(year);
  if (level > 0) out += fmt::format(" · N{}", level);
  if (stage > 0) out += fmt::format(" · {}ª fase", stage);
  return out;
}

Json OfficialExam::toRpcJson(const std::optional<std::string>& language) const {
  Json out = Json::object();
  out["year"] = year;
  // Without a day the exam is identified by level and stage, which are sent even when 0. With a
  // day, neither is sent.
  if (!day) {
    out["level"] = level;
    out["stage"] = stage;
    return out;
  }
  out["day"] = *day;
  // The language goes along only for day 1, so a language chosen earlier has no effect on a day 2
  // request.
  if (*day == 1 && language) out["language"] = *language;
  return out;
}

// Mixes exactly the four fields compared by operator==. Adding the question count or the duration
// here would give two equal exams different hashes and break lookups in hashed containers.
std::size_t OfficialExam::hash() const {
  std::size_t seed = 0;
  roomCfgHashMix(seed, roomCfgHashOf(year));
  roomCfgHashMix(seed, roomCfgHashOf(level));
  roomCfgHashMix(seed, roomCfgHashOf(stage));
  roomCfgHashMix(seed, roomCfgHashOf(day));
  return seed;
}

// An absent change keeps the current value. The exam type has no entry among the changes and is
// carried over as it is.
SimulationRoomConfig SimulationRoomConfig::copyWith(const SimulationRoomConfigChanges& c) const {
  SimulationRoomConfig next = *this;
  if (c.olympiadId) next.olympiadId = c.olympiadId;
  if (c.olympiadName) next.olympiadName = *c.olympiadName;
  if (c.title) next.title = *c.title;
  if (c.questionCount) next.questionCount = *c.questionCount;
  if (c.durationSeconds) next.durationSeconds = *c.durationSeconds;
  if (c.level) next.level = *c.level;
  // For fields that are optional themselves the whole optional is assigned. An empty one means
  // "unchanged" here, which is why removing a value needs a clear flag.
  if (c.year) next.year = c.year;
  if (c.stage) next.stage = *c.stage;
  if (c.maxMembers) next.maxMembers = *c.maxMembers;
  if (c.disciplines) next.disciplines = *c.disciplines;
  if (c.language) next.language = c.language;
  if (c.showProgress) next.showProgress = *c.showProgress;
  if (c.shuffleAlternatives) next.shuffleAlternatives = *c.shuffleAlternatives;
  if (c.mode) next.mode = *c.mode;
  if (c.progressive) next.progressive = *c.progressive;
  if (c.exam) next.exam = c.exam;
  if (c.color) next.color = c.color;
  if (c.icon) next.icon = c.icon;
  if (c.message) next.message = *c.message;
  // The clear flags run after the assignments, which is what makes them win: a change with year
  // 2020 and clearYear set ends without a year.
  if (c.clearYear) next.year.reset();
  if (c.clearLanguage) next.language.reset();
  if (c.clearExam) next.exam.reset();
  if (c.clearColor) next.color.reset();
  if (c.clearIcon) next.icon.reset();
  if (c.clearDisciplines) next.disciplines.clear();
  return next;
}

// 5400 seconds give h = 1 and m = 1800 / 60 = 30, so "1h 30min". 3600 gives "1h", and anything
// from 0 to 59 gives "0min", since leftover seconds are dropped.
std::string simulationDurationLabel(int64_t seconds) {
  int64_t h = seconds / 3600;
  int64_t m = (seconds % 3600) / 60;
  if (h == 0) return fmt::format("{}min", m);
  if (m == 0) return fmt::format("{}h", h);
  return fmt::format("{}h {}min", h, m);
}

std::string SimulationRoomConfig::durationLabel() const {
  return simulationDurationLabel(durationSeconds);
}

// A title made only of blanks counts as missing and is replaced by the generated one, so the
// result is never empty.
std::string SimulationRoomConfig::effectiveTitle() const {
  std::string trimmed = trimUnicode(title);
  return trimmed.empty() ? autoTitle() : trimmed;
}

// The base is "ENEM" or the olympiad's name, with "Simulado" when that name is empty. A classic
// ENEM exam of 10 questions and 3600 seconds becomes "ENEM · 10 questões · 1h", and a duel of the
// same length "Duelo · ENEM · 1h".
std::string SimulationRoomConfig::autoTitle() const {
  std::string base = type == SimulationType::enem
                         ? std::string("ENEM")
                         : (olympiadName.empty() ? std::string("Simulado") : olympiadName);
  switch (mode) {
    case SimulationMode::duel:
      return fmt::format("Duelo · {} · {}", base, durationLabel());
    case SimulationMode::lightning:
      return fmt::format("Relâmpago · {} · {}", base, durationLabel());
    case SimulationMode::official:
      // The exam is optional even in official mode, for instance while the user has yet to pick
      // one, so it is checked before its label is used.
      if (exam) return fmt::format("{} {}", base, exam->label());
      return base + " · Prova oficial";
    case SimulationMode::classic:
    case SimulationMode::weekly:
    case SimulationMode::practice:
      break;
  }
  return fmt::format("{} · {} · {}", base, roomCfgCountText(questionCount), durationLabel());
}

// Collects the parts that say something and joins them at the end. A lightning ENEM exam with 10
// questions, 600 seconds, no area or year filter and 5 members gives "Relâmpago · ENEM · 10
// questões · 10min · até 5 pessoas".
std::string SimulationRoomConfig::summaryLine() const {
  std::vector<std::string> parts;
  if (mode != SimulationMode::classic) parts.emplace_back(label(mode));
  if (type == SimulationType::enem)
    parts.emplace_back("ENEM");
  else if (!olympiadName.empty())
    parts.push_back(olympiadName);
  if (mode == SimulationMode::official && exam) parts.push_back(exam->label());
  parts.push_back(roomCfgCountText(questionCount));
  parts.push_back(durationLabel());
  // An official exam already carries its year, level, stage or day in its own label, so the
  // filters below are shown for the other modes only.
  if (mode != SimulationMode::official) {
    if (type == SimulationType::olympiad) {
      if (std::string l = levelLabel(); l != "Todos") parts.push_back(l);
      if (stage != 0) parts.push_back(stageLabel());
    } else if (!disciplines.empty()) {
      parts.push_back(disciplineLabel());
    }
    if (std::string y = yearLabel(); y != "Todos") parts.push_back(y);
  }
  if (maxMembers != 1) parts.push_back(fmt::format("até {} pessoas", maxMembers));
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += " · ";
    out += part;
  }
  return out;
}

std::string SimulationRoomConfig::levelLabel() const {
  return level == 0 ? std::string("Todos") : fmt::format("N{}", level);
}

std::string SimulationRoomConfig::stageLabel() const {
  return stage == 0 ? std::string("Todas") : fmt::format("{}ª Fase", stage);
}

std::string SimulationRoomConfig::yearLabel() const {
  return year ? std::to_string(*year) : std::string("Todos");
}

std::string SimulationRoomConfig::disciplineLabel() const {
  if (disciplines.empty()) return "Todas as áreas";
  // The day pairs are tested before the count, otherwise humanities with languages would read "2
  // áreas". A single area shows its full label and three areas give "3 áreas".
  switch (enemDayPreset()) {
    case EnemDayPreset::day1:
      return "Dia 1 (Hum. + Ling.)";
    case EnemDayPreset::day2:
      return "Dia 2 (Nat. + Mat.)";
    case EnemDayPreset::all:
    case EnemDayPreset::none:
      break;
  }
  if (disciplines.size() != 1) return fmt::format("{} áreas", disciplines.size());
  return EnemPalette::labelFor(disciplines.front());
}

EnemDayPreset SimulationRoomConfig::enemDayPreset() const {
  if (disciplines.empty()) return EnemDayPreset::all;
  // Comparing as sets ignores order and repeats, so {"matematica", "ciencias-natureza"} is still
  // day 2. The set holds views into the member strings, which stay unchanged during this call.
  std::set<std::string_view> keys(disciplines.begin(), disciplines.end());
  if (keys == std::set<std::string_view>{"ciencias-humanas", "linguagens"})
    return EnemDayPreset::day1;
  if (keys == std::set<std::string_view>{"ciencias-natureza", "matematica"})
    return EnemDayPreset::day2;
  return EnemDayPreset::none;
}

bool SimulationRoomConfig::hasLanguagens() const {
  return roomCfgContains(disciplines, "linguagens");
}

bool SimulationRoomConfig::hasStyle() const {
  // A message of blanks alone is no style, in line with toRpcJson, which leaves such a message
  // out.
  return color || icon || !trimUnicode(message).empty();
}

bool SimulationRoomConfig::isValid() const {
  // Lengths are counted in UTF-16 units after trimming, so a character outside the basic plane
  // counts as two. An empty title passes because effectiveTitle fills it in; otherwise 3 to 100
  // units are accepted.
  std::size_t titleLength = utf16Length(trimUnicode(title));
  if (titleLength != 0 && (titleLength < 3 || titleLength > 100)) return false;
  if (utf16Length(trimUnicode(message)) > 140) return false;
  if (mode == SimulationMode::official && !exam) return false;
  if (type == SimulationType::olympiad && (!olympiadId || olympiadId->empty())) return false;
  return true;
}

// Builds the request by leaving out keys that do not apply to the mode, type or room size, so key
// presence carries meaning. Display-only data such as the olympiad's name stays out.
Json SimulationRoomConfig::toRpcJson() const {
  const bool solo = maxMembers == 1;
  Json out = Json::object();
  out["simulation_type"] = wireName(type);
  out["title"] = effectiveTitle();
  out["question_count"] = questionCount;
  out["duration_seconds"] = durationSeconds;
  out["max_members"] = maxMembers;
  out["mode"] = wireName(mode);
  // Progress, shuffling, colour, icon and message concern a shared room and are skipped for a solo
  // exam, even if they are still set in the configuration.
  if (!solo) out["show_progress"] = showProgress;
  if (!solo && mode != SimulationMode::official) out["shuffle_alternatives"] = shuffleAlternatives;
  // Official and lightning exams send no order at all; the progressive flag is ignored for them.
  if (mode != SimulationMode::official && mode != SimulationMode::lightning)
    out["order"] = progressive ? "progressive" : "random";
  if (mode == SimulationMode::official && exam) out["exam"] = exam->toRpcJson(language);
  if (!solo && color) out["color"] = *color;
  if (!solo && icon) out["icon"] = *icon;
  if (!solo) {
    std::string trimmed = trimUnicode(message);
    if (!trimmed.empty()) out["message"] = trimmed;
  }
  if (type == SimulationType::olympiad) {
    // The key is written in each olympiad request, as null when no olympiad is chosen. isValid
    // rejects that state, so check it before sending.
    out["olympiad_id"] = olympiadId ? Json(*olympiadId) : Json(nullptr);
    out["level"] = level;
    out["stage"] = stage;
  } else {
    out["disciplines"] = disciplines;
    if (language && hasLanguagens()) out["language"] = *language;
  }
  if (year) out["year"] = *year;
  return out;
}

// The order of the areas counts here, unlike in enemDayPreset. Exams are compared by their own
// operator==, so two configurations whose exams differ only in question count are equal.
bool SimulationRoomConfig::operator==(const SimulationRoomConfig& o) const {
  return type == o.type && olympiadId == o.olympiadId && title == o.title &&
         questionCount == o.questionCount && durationSeconds == o.durationSeconds &&
         level == o.level && year == o.year && stage == o.stage && maxMembers == o.maxMembers &&
         disciplines == o.disciplines && language == o.language && showProgress == o.showProgress &&
         shuffleAlternatives == o.shuffleAlternatives && mode == o.mode &&
         progressive == o.progressive && exam == o.exam && color == o.color && icon == o.icon &&
         message == o.message;
}

std::size_t SimulationRoomConfig::hash() const {
  std::size_t seed = 0;
  roomCfgHashMix(seed, roomCfgHashOf(type));
  roomCfgHashMix(seed, roomCfgHashOf(olympiadId));
  roomCfgHashMix(seed, roomCfgHashOf(title));
  roomCfgHashMix(seed, roomCfgHashOf(questionCount));
  roomCfgHashMix(seed, roomCfgHashOf(durationSeconds));
  roomCfgHashMix(seed, roomCfgHashOf(level));
  roomCfgHashMix(seed, roomCfgHashOf(year));
  roomCfgHashMix(seed, roomCfgHashOf(stage));
  roomCfgHashMix(seed, roomCfgHashOf(maxMembers));
  for (const auto& d : disciplines) roomCfgHashMix(seed, roomCfgHashOf(d));
  roomCfgHashMix(seed, roomCfgHashOf(language));
  roomCfgHashMix(seed, roomCfgHashOf(showProgress));
  roomCfgHashMix(seed, roomCfgHashOf(shuffleAlternatives));
  roomCfgHashMix(seed, roomCfgHashOf(mode));
  roomCfgHashMix(seed, roomCfgHashOf(progressive));
  // An absent exam contributes 0; a present one uses its own hash, which matches the looser
  // equality of exams.
  roomCfgHashMix(seed, exam ? exam->hash() : 0);
  roomCfgHashMix(seed, roomCfgHashOf(color));
  roomCfgHashMix(seed, roomCfgHashOf(icon));
  roomCfgHashMix(seed, roomCfgHashOf(message));
  return seed;
}

// The room id must be a text, and a number is refused rather than converted. The focus list is
// optional, and its items are turned into text one by one in their original order.
CreateRoomData CreateRoomData::fromJson(const Json& map) {
  CreateRoomData d;
  const Json* id = json_kinds::present(map, "room_id");
  if (id == nullptr || !id->is_string()) throw RecordFormatError("\"room_id\": expected a text");
  d.roomId = id->get<std::string>();
  if (const Json* focus = sim_json::optList(map, "focus"))
    for (const auto& item : *focus) d.focus.push_back(sim_json::textFormOf(item));
  return d;
}

}  // namespace pexaro
