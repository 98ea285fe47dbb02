/*
 * Edits one room configuration step by step, keeps its fields in line with the chosen mode, and
 * loads what the choosers need through the injected calls. The constructor applies the mode, then
 * starts either the ENEM load or the two olympiad loads. Filter setters go through refreshCount,
 * whose delayed runCount updates the availableCount_ that canCreate and the labels read.
 * Coroutines that touch fields after an await take a lifetime observer first and check it on
 * resuming; those that can overlap also compare a token, so a late reply does not overwrite a
 * newer choice.
 */
#include "features/screens/simulations/controllers/simulation_config_controller.h"

#include <glib.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "core/log/log.h"
#include "core/text/utf16.h"
#include "core/time/clock.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

namespace {

// The preset lists are in seconds and ascending: snapDuration takes the first entry that is large
// enough and otherwise the last, so a list must stay sorted and must not be empty.
const std::vector<int64_t> kCfgLightningPresets{600, 900};
// Ends at 19800, the ceiling maxDurationSeconds gives for ENEM; the olympiad list below likewise
// ends at its ceiling, 14400.
const std::vector<int64_t> kCfgEnemPresets{600,  900,   1200,  1800,  2700,  3600, 5400,
                                           7200, 10800, 14400, 16200, 18000, 19800};
const std::vector<int64_t> kCfgOlympiadPresets{600,  900,  1200, 1800,  2700,
                                               3600, 5400, 7200, 10800, 14400};

// Typed text without control characters (a message keeps its line breaks); text that is not
// UTF-8 is dropped whole.
std::string cfgCtlPrintable(const std::string& text, bool keepNewlines) {
  // The length is passed along, so a NUL byte inside the text fails validation too. That lets the
  // loop below stop at the first NUL, which is then the end of the string.
  if (!g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr)) return {};
  std::string out;
  out.reserve(text.size());
  for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    // Tabs and carriage returns are control characters as well: from "a\r\n\tb" a message keeps
    // "a" and "b" with the line break between them, a title becomes "ab".
    if (g_unichar_type(c) == G_UNICODE_CONTROL && !(keepNewlines && c == '\n')) continue;
    out.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
  }
  return out;
}

int64_t cfgCtlCurrentYear() {
  // The clock gives milliseconds and GLib takes seconds. GLib returns null for a time it cannot
  // represent, hence the fixed fallback year; otherwise the object is ours to unref.
  GDateTime* now = g_date_time_new_from_unix_local(Clock::instance().nowMs() / 1000);
  if (now == nullptr) return 2025;
  const int64_t year = g_date_time_get_year(now);
  g_date_time_unref(now);
  return year;
}

}  // namespace

SimulationConfigCalls SimulationConfigCalls::production() {
  return over(SimulationService::instance());
}

SimulationConfigCalls SimulationConfigCalls::over(SimulationService& service) {
  // The lambdas copy this pointer, because the reference parameter ends with the function. The
  // service itself must outlive the returned calls and the controllers that hold them.
  SimulationService* s = &service;
  SimulationConfigCalls c;
  c.olympiads = [] { return OlympiadsService::instance().getStudyList(false); };
  c.olympiadCounts = [s] { return s->getOlympiadQuestionCounts(); };
  c.enemConfigs = [s] { return s->getEnemQuestionConfigs(); };
  c.olympiadConfigs = [s](std::string id) { return s->getOlympiadQuestionConfigs(std::move(id)); };
  c.count = [s](std::string id, int64_t level, int64_t stage, std::optional<int64_t> year) {
    return s->countAvailableQuestions(std::move(id), level, stage, year);
  };
  c.officialExams = [s](bool isEnem, std::optional<std::string> id) {
    return s->getOfficialExams(isEnem, std::move(id));
  };
  c.createRoom = [s](SimulationRoomConfig config) { return s->createRoom(std::move(config)); };
  c.invite = [s](std::string roomId, std::vector<std::string> ids) {
    return s->inviteToRoom(std::move(roomId), std::move(ids));
  };
  return c;
}

// The order matters: the defaults are written first because applyMode reads and adjusts them, and
// the loads start last. A duel ignores `solo`: with both given, maxMembers starts as 1 and
// applyMode then makes it 2.
SimulationConfigController::SimulationConfigController(SimulationMode mode, SimulationType type,
                                                       std::optional<std::string> rivalId,
                                                       bool solo, SimulationConfigCalls calls)
    : calls_(std::move(calls)),
      isSolo_(solo && mode != SimulationMode::duel),
      rivalId_(std::move(rivalId)) {
  config_.type = type;
  config_.questionCount = 10;
  config_.durationSeconds = type == SimulationType::enem ? 19800 : 1800;
  config_.level = 0;
  config_.stage = 0;
  config_.maxMembers = solo ? 1 : 10;
  config_.showProgress = true;
  config_.shuffleAlternatives = true;
  config_.mode = SimulationMode::classic;
  config_.progressive = false;
  if (mode != SimulationMode::classic) applyMode(mode);
  if (type == SimulationType::enem) {
    spawn(loadEnemConfigs());
  } else {
    spawn(loadOlympiads());
    spawn(loadOlympiadCounts());
  }
}

SimulationConfigController::~SimulationConfigController() {
  if (!disposed_) dispose();
}

void SimulationConfigController::notify() {
  if (!disposed_) notifyListeners();
}

// Cancelling the timer keeps a waiting count from starting, disposed_ silences notify, and the
// invalidated token makes suspended coroutines return before they touch a field.
void SimulationConfigController::dispose() {
  countTimer_.cancel();
  disposed_ = true;
  lifetime_.invalidate();
}

// ---- read-only values

std::vector<int64_t> SimulationConfigController::durationPresets() const {
  if (config_.mode == SimulationMode::lightning) return kCfgLightningPresets;
  return isEnem() ? kCfgEnemPresets : kCfgOlympiadPresets;
}

int64_t SimulationConfigController::minQuestionCount() const {
  return config_.mode == SimulationMode::lightning ? 5 : 1;
}

int64_t SimulationConfigController::maxQuestionCount() const {
  if (config_.mode == SimulationMode::lightning) return 10;
  return isEnem() ? 90 : 50;
}

// One minute per question, but not less than five minutes: 4 questions give 300, 30 questions give
// 1800.
int64_t SimulationConfigController::minDurationSeconds() const {
  return std::max<int64_t>(300, 60 * config_.questionCount);
}

int64_t SimulationConfigController::maxDurationSeconds() const {
  return isEnem() ? 19800 : 14400;
}

// Three minutes per question, snapped up to a preset: 10 questions give 1800, which is one; 12
// give 2160, which becomes 2700.
std::optional<int64_t> SimulationConfigController::suggestedDurationSeconds() const {
  if (isEnem() || config_.mode == SimulationMode::lightning) return std::nullopt;
  return snapDuration(config_.questionCount * kSuggestedSecondsPerQuestion);
}

int64_t SimulationConfigController::snapDuration(int64_t target) const {
  target = std::max(target, minDurationSeconds());
  const auto presets = durationPresets();
  for (int64_t p : presets)
    if (p >= target) return p;
  return presets.back();
}

// For the duel, whose caller has already changed the mode and so passes the earlier mode's
// presets. The olympiad and ENEM lists give 1200; the lightning list has nothing that long and
// gives its last entry, 900.
int64_t SimulationConfigController::snapDurationFor(const std::vector<int64_t>& presets) const {
  for (int64_t p : presets)
    if (p >= 1200) return p;
  return presets.back();
}

// Only raises a time that is under the minimum; a longer one stays. With 50 olympiad questions the
// minimum is 3000, so 1800 becomes 3600, the first preset that reaches it.
void SimulationConfigController::fitDuration() {
  if (config_.durationSeconds < minDurationSeconds()) config_.durationSeconds = snapDuration(0);
}

std::vector<int64_t> SimulationConfigController::availableYears() const {
  // ENEM uses its loaded years whatever their number, while an olympiad's list is used from two
  // years on. Otherwise the range below is built, newest year first.
  if (isEnem() && enemQuestionConfig_) return enemQuestionConfig_->availableYears();
  if (!isEnem() && olympiadQuestionConfig_ && olympiadQuestionConfig_->years.size() > 1)
    return olympiadQuestionConfig_->years;
  std::vector<int64_t> years;
  for (int64_t y = cfgCtlCurrentYear(); y >= kOldestYear; --y) years.push_back(y);
  return years;
}

// Zero available is not "insufficient" here; the label and canCreate treat that case on their own.
// 6 available for 10 requested is.
bool SimulationConfigController::hasInsufficientQuestions() const {
  return !isLoadingQuestionConfig_ && !isLoadingEnemConfig_ && availableCount_ > 0 &&
         availableCount_ < config_.questionCount;
}

std::string SimulationConfigController::availableCountLabel() const {
  if (isEnem()) {
    if (isLoadingEnemConfig_ || isCounting_) return "Verificando...";
  } else {
    if (!olympiadQuestionConfig_) return {};
    if (isLoadingQuestionConfig_ || isCounting_) return "Verificando...";
  }
  if (availableCount_ == 0) return "Nenhuma questão com esses filtros";
  if (availableCount_ >= config_.questionCount)
    return std::to_string(availableCount_) + " questões disponíveis";
  return std::to_string(availableCount_) + " disponíveis (menos que o solicitado)";
}

// Empty means the title is acceptable. Lengths are in UTF-16 units, so a character outside the
// basic plane counts as two: two such emoji measure 4 and pass the minimum of 3.
std::optional<std::string> SimulationConfigController::titleError() const {
  // Measured as the configuration's own check and the backend measure it.
  const std::size_t length = utf16Length(trimUnicode(config_.title));
  // A title made only of spaces trims to nothing and counts as left blank.
  if (length == 0) return std::nullopt;
  if (length < 3) return "Mínimo 3 caracteres, ou deixa em branco";
  if (length > 100) return "Máximo 100 caracteres";
  return std::nullopt;
}

// Official mode depends on a chosen exam and does not look at availableCount_. The other modes
// need at least one question, and fewer than requested is enough: 6 available for 10 does not
// block creation here.
bool SimulationConfigController::canCreate() const {
  if (!config_.isValid() || isCreating_) return false;
  if (config_.mode == SimulationMode::official) return config_.exam.has_value();
  return availableCount_ > 0;
}

// Empty means no count is known for this olympiad, which is different from a known count of zero.
std::optional<int64_t> SimulationConfigController::questionsIn(const std::string& id) const {
  auto it = olympiadQuestionCounts_.find(id);
  if (it == olympiadQuestionCounts_.end()) return std::nullopt;
  return it->second;
}

// ---- mode and room

void SimulationConfigController::applyMode(SimulationMode mode) {
  // Must be read before config_.mode changes, because durationPresets depends on the mode.
  const auto previousPresets = durationPresets();
  if (mode == SimulationMode::duel && isSolo_) isSolo_ = false;
  switch (mode) {
    // Weekly and practice have no rules of their own here and are stored as classic.
    case SimulationMode::classic:
    case SimulationMode::weekly:
    case SimulationMode::practice:
      config_.mode = SimulationMode::classic;
      // A room size that already fits several people survives the change: coming from a duel it
      // stays 2, while a size of 1 becomes 10.
      config_.maxMembers = isSolo_ ? 1 : (config_.maxMembers < 2 ? 10 : config_.maxMembers);
      config_.exam.reset();
      fitDuration();
      break;
    case SimulationMode::lightning:
      config_.mode = SimulationMode::lightning;
      config_.questionCount = std::clamp<int64_t>(config_.questionCount, 5, 10);
      // Lightning has just two times: 5 to 7 questions get 600 seconds, 8 to 10 get 900. Both
      // reach the one-minute minimum, since 10 questions need 600.
      config_.durationSeconds = config_.questionCount > 7 ? 900 : 600;
      config_.progressive = true;
      config_.exam.reset();
      break;
    case SimulationMode::duel:
      config_.mode = SimulationMode::duel;
      config_.questionCount = 10;
      config_.maxMembers = 2;
      config_.durationSeconds = snapDurationFor(previousPresets);
      config_.exam.reset();
      break;
    case SimulationMode::official:
      config_.mode = SimulationMode::official;
      config_.exam.reset();
      // Starts after the mode is stored, because loadExams drops its list if the mode is not
      // official when the reply arrives.
      spawn(loadExams());
      break;
  }
  // Covers the modes whose case leaves the size alone, lightning and official: at least 2 seats
  // with others, exactly 1 when solo.
  if (!isSolo_ && config_.mode != SimulationMode::duel && config_.maxMembers < 2)
    config_.maxMembers = 2;
  if (isSolo_) config_.maxMembers = 1;
}

void SimulationConfigController::setMode(SimulationMode mode) {
  applyMode(mode);
  notify();
}

void SimulationConfigController::setSolo(bool solo) {
  // Without this return, setting the same value again would reset a chosen room size to 10.
  if (solo == isSolo_) return;
  isSolo_ = solo;
  if (solo && config_.mode == SimulationMode::duel) config_.mode = SimulationMode::classic;
  config_.maxMembers = solo ? 1 : config_.mode == SimulationMode::duel ? 2 : 10;
  notify();
}

// ---- simple edits

void SimulationConfigController::updateQuestionCount(int64_t count) {
  // The clamp comes first, since fitDuration derives the minimum time from the stored count.
  config_.questionCount = std::clamp(count, minQuestionCount(), maxQuestionCount());
  fitDuration();
  notify();
}

void SimulationConfigController::updateDuration(int64_t seconds) {
  // Stored as given, unlike the question count and the seats, which are clamped.
  config_.durationSeconds = seconds;
  notify();
}

void SimulationConfigController::updateMaxMembers(int64_t count) {
  config_.maxMembers = std::clamp<int64_t>(count, 2, 10);
  notify();
}

void SimulationConfigController::updateTitle(std::string text) {
  config_.title = cfgCtlPrintable(text, false);
  notify();
}

void SimulationConfigController::updateMessage(std::string text) {
  config_.message = cfgCtlPrintable(text, true);
  notify();
}

void SimulationConfigController::updateShuffle(bool value) {
  config_.shuffleAlternatives = value;
  notify();
}

void SimulationConfigController::updateShowProgress(bool value) {
  config_.showProgress = value;
  notify();
}

void SimulationConfigController::updateProgressive(bool value) {
  config_.progressive = value;
  notify();
}

void SimulationConfigController::updateColor(std::optional<std::string> key) {
  config_.color = std::move(key);
  notify();
}

void SimulationConfigController::updateIcon(std::optional<std::string> key) {
  config_.icon = std::move(key);
  notify();
}

// ---- filters

void SimulationConfigController::updateLevel(int64_t level) {
  config_.level = level;
  refreshCount();
  notify();
}

void SimulationConfigController::updateStage(int64_t stage) {
  config_.stage = stage;
  refreshCount();
  notify();
}

void SimulationConfigController::updateYear(std::optional<int64_t> year) {
  config_.year = year;
  refreshCount();
  notify();
}

void SimulationConfigController::updateLanguage(std::optional<std::string> language) {
  // An unknown key counts as no language chosen.
  if (language && *language != "ingles" && *language != "espanhol") language.reset();
  config_.language = std::move(language);
  refreshCount();
  notify();
}

void SimulationConfigController::toggleDiscipline(const std::string& key) {
  auto areas = config_.disciplines;
  auto it = std::find(areas.begin(), areas.end(), key);
  if (it != areas.end())
    areas.erase(it);
  else
    areas.push_back(key);
  config_.disciplines = std::move(areas);
  // The language belongs to the "linguagens" area and is cleared whenever that area is not in the
  // list, so no language filter is left without it.
  if (std::find(config_.disciplines.begin(), config_.disciplines.end(), "linguagens") ==
      config_.disciplines.end())
    config_.language.reset();
  refreshCount();
  notify();
}

void SimulationConfigController::applyEnemAllPreset() {
  config_.disciplines.clear();
  config_.language.reset();
  refreshCount();
  notify();
}

// Keeps the chosen language, because "linguagens" is part of this day; the day 2 preset clears it.
// Its 90 questions need at least 5400 seconds, so the fixed time needs no fitDuration.
void SimulationConfigController::applyEnemDay1Preset() {
  config_.disciplines = {"ciencias-humanas", "linguagens"};
  config_.questionCount = kEnemDayQuestions;
  config_.durationSeconds = kEnemDaySeconds;
  refreshCount();
  notify();
}

void SimulationConfigController::applyEnemDay2Preset() {
  config_.disciplines = {"ciencias-natureza", "matematica"};
  config_.language.reset();
  config_.questionCount = kEnemDayQuestions;
  config_.durationSeconds = kEnemDaySeconds;
  refreshCount();
  notify();
}

// ---- the available count, debounced; replies of older filters are dropped

void SimulationConfigController::refreshCount() {
  // The token is taken now and not when the timer fires, so a count already on its way becomes
  // stale at the moment the filter changes.
  const uint64_t token = ++countToken_;
  countTimer_.start(std::chrono::milliseconds(kCountDebounceMs),
                    [this, token] { spawn(runCount(token)); });
}

Task<void> SimulationConfigController::runCount(uint64_t token) {
  auto alive = lifetime_.observer();
  isCounting_ = true;
  notify();
  if (isEnem()) {
    // ENEM is counted from the loaded configuration, without a call. Until that has arrived the
    // old count stays, and loadEnemConfigs counts with the current filters when it ends.
    if (enemQuestionConfig_)
      availableCount_ = enemQuestionConfig_->countLocal(config_.disciplines, config_.year);
  } else if (config_.olympiadId) {
    // Stays 0 if the call throws, and is then stored like a real answer, so canCreate refuses
    // outside official mode.
    int64_t count = 0;
    try {
      count =
          co_await calls_.count(*config_.olympiadId, config_.level, config_.stage, config_.year);
    } catch (const std::exception& e) {
      debugLog("📝 SimulationConfigController.count: {}", e.what());
    }
    // Has to come before the token check: once the controller is gone, even countToken_ may not be
    // read.
    if (!alive) co_return;
    // A newer filter or olympiad is being counted: its run ends the counting state.
    if (token != countToken_) co_return;
    availableCount_ = count;
  }
  if (token == countToken_) isCounting_ = false;
  notify();
}

// ---- loads

Task<void> SimulationConfigController::loadOlympiads() {
  auto alive = lifetime_.observer();
  bool failed = false;
  std::vector<Olympiad> list;
  try {
    list = co_await calls_.olympiads();
  } catch (const std::exception& e) {
    debugLog("📝 SimulationConfigController.olympiads: {}", e.what());
    failed = true;
  }
  if (!alive) co_return;
  if (failed) {
    // The list of an earlier successful load is left in place.
    olympiadsError_ = "Erro ao carregar olimpíadas";
  } else {
    olympiads_ = std::move(list);
    olympiadsError_.reset();
  }
  isLoadingOlympiads_ = false;
  notify();
}

Task<void> SimulationConfigController::retryLoadOlympiads() {
  // loadOlympiads only ends the loading state, so a retry has to start it again and remove the old
  // error before the call.
  isLoadingOlympiads_ = true;
  olympiadsError_.reset();
  notify();
  co_await loadOlympiads();
}

Task<void> SimulationConfigController::loadOlympiadCounts() {
  auto alive = lifetime_.observer();
  auto counts = co_await calls_.olympiadCounts();
  if (!alive) co_return;
  olympiadQuestionCounts_ = std::move(counts);
  notify();
}

Task<void> SimulationConfigController::loadEnemConfigs() {
  auto alive = lifetime_.observer();
  isLoadingEnemConfig_ = true;
  // The field starts as true and the constructor starts no olympiad load for ENEM, so it is ended
  // here.
  isLoadingOlympiads_ = false;
  notify();
  Json reply = co_await calls_.enemConfigs();
  if (!alive) co_return;
  try {
    enemQuestionConfig_ = EnemQuestionConfig::fromJson(reply);
    // Filters chosen while loading count already.
    availableCount_ = enemQuestionConfig_->countLocal(config_.disciplines, config_.year);
  } catch (const std::exception& e) {
    debugLog("📝 SimulationConfigController.enemConfigs: {}", e.what());
    // An empty configuration instead of none: visibleConfigCards waits for a value to be present,
    // so the remaining cards still appear, with a count of 0.
    enemQuestionConfig_ = EnemQuestionConfig{};
    availableCount_ = 0;
  }
  isLoadingEnemConfig_ = false;
  notify();
}

// Clears what depended on the previous olympiad before the new configuration is loaded, so old
// filters, exam or count are not combined with the new id.
Task<void> SimulationConfigController::selectOlympiad(Olympiad olympiad) {
  config_.olympiadId = olympiad.id;
  config_.olympiadName = olympiad.shortName;
  config_.level = 0;
  config_.stage = 0;
  config_.year.reset();
  config_.exam.reset();
  olympiadQuestionConfig_.reset();
  availableCount_ = 0;
  // Counts still running are for the olympiad left behind.
  countTimer_.cancel();
  ++countToken_;
  // A stale run returns without ending the counting state, so it is ended here.
  isCounting_ = false;
  const uint64_t token = ++olympiadToken_;
  notify();
  if (config_.mode == SimulationMode::official) spawn(loadExams());
  co_await loadQuestionConfigs(olympiad.id, token);
}

Task<void> SimulationConfigController::loadQuestionConfigs(std::string olympiadId, uint64_t token) {
  auto alive = lifetime_.observer();
  isLoadingQuestionConfig_ = true;
  notify();
  std::optional<OlympiadQuestionConfig> loaded;
  try {
    loaded = co_await calls_.olympiadConfigs(olympiadId);
  } catch (const std::exception& e) {
    debugLog("📝 SimulationConfigController.olympiadConfigs: {}", e.what());
  }
  // A stale reply leaves isLoadingQuestionConfig_ set, because the load of the newer choice is
  // still running and will end it.
  if (!alive || token != olympiadToken_) co_return;
  if (loaded) {
    olympiadQuestionConfig_ = *loaded;
    // Reads the filters as they are now, so changes made during the load count.
    availableCount_ = loaded->countLocal(config_.level, config_.stage, config_.year);
    // With a single combination there is nothing to choose, so it is selected: level 2, stage 1
    // and 8 questions set those filters and lower a count of 10 to 8. The check for more than 0
    // matters for the clamp below, whose upper bound must not be under 1.
    if (loaded->combos.size() == 1 && loaded->combos[0].count > 0) {
      const QuestionCombo& only = loaded->combos[0];
      config_.level = only.level;
      config_.stage = only.stage;
      // The combination marks "no year" with 0, the filter with an empty optional.
      if (only.year == 0)
        config_.year.reset();
      else
        config_.year = only.year;
      config_.questionCount = std::clamp<int64_t>(config_.questionCount, 1, only.count);
      availableCount_ = only.count;
    }
  }
  isLoadingQuestionConfig_ = false;
  notify();
}

Task<void> SimulationConfigController::loadExams() {
  // Without an olympiad there is nothing to ask for; selectOlympiad starts this load again once
  // one is chosen in official mode.
  if (!isEnem() && !config_.olympiadId) co_return;
  auto alive = lifetime_.observer();
  const uint64_t token = ++examsToken_;
  isLoadingExams_ = true;
  officialExams_.reset();
  notify();
  std::optional<std::vector<OfficialExam>> reply;
  try {
    reply = co_await calls_.officialExams(isEnem(), config_.olympiadId);
  } catch (const std::exception& e) {
    debugLog("📝 SimulationConfigController.officialExams: {}", e.what());
  }
  if (!alive || token != examsToken_) co_return;
  isLoadingExams_ = false;
  // Left official mode meanwhile: the list is not wanted any more.
  if (config_.mode != SimulationMode::official) co_return;
  // A failed or empty reply becomes an empty list, which tells "loaded, none found" from the
  // absent value used while loading.
  officialExams_ = reply ? std::move(*reply) : std::vector<OfficialExam>{};
  notify();
}

void SimulationConfigController::selectExam(OfficialExam exam) {
  // The exam fixes count and time as they are, without the bounds and presets of the other modes.
  config_.questionCount = exam.questionCount;
  config_.durationSeconds = exam.durationSeconds;
  // Day 1 is sat in one foreign language: the one shown as chosen is the one sent.
  if (isEnem() && exam.day == 1 && !config_.language) config_.language = "ingles";
  // Moved last, because the lines above still read `exam`.
  config_.exam = std::move(exam);
  notify();
}

// ---- creation

Task<void> SimulationConfigController::createRoom() {
  if (!canCreate()) co_return;
  auto alive = lifetime_.observer();
  // Set before the first await, so canCreate refuses a second call while this one runs.
  isCreating_ = true;
  createError_.reset();
  createdRoom_.reset();
  notify();
  bool threw = false;
  std::exception_ptr failure;
  try {
    auto result = co_await calls_.createRoom(config_);
    if (!alive) co_return;
    if (result.ok()) {
      // The invitation needs the id of the finished room, and a room for one has no seat for a
      // rival. createdRoom_ is set after the invitation has returned, whatever result that gives.
      if (rivalId_ && config_.maxMembers != 1) {
        std::vector<std::string> invitees;
        invitees.push_back(*rivalId_);
        co_await calls_.invite(result.data->roomId, std::move(invitees));
        if (!alive) co_return;
      }
      createdRoom_ = result.data;
    } else {
      createError_ = result.error;
    }
  } catch (...) {
    // The exception is held back so that isCreating_ is cleared and the listeners are told first;
    // then it goes on to the caller.
    threw = true;
    failure = std::current_exception();
  }
  if (!alive) co_return;
  isCreating_ = false;
  notify();
  if (threw) std::rethrow_exception(failure);
}

void SimulationConfigController::clearCreateError() {
  if (!createError_) return;
  createError_.reset();
  notify();
}

}  // namespace pexaro
