/*
 * Works out which filter values stay valid, which chips describe a filter, and what a filter looks
 * like once a value is toggled or removed. The filter functions are pure: they take a state by
 * const reference and return a new one built through a Changes record and copyWith(). A chip's
 * kind and std::any value travel from the chip builders to the matching remove function, so the
 * two sides must agree on kind strings and stored types. EnemTagSelectorModel is the stateful
 * part: it runs asynchronous lookups and reports through its changed callback.
 */
#include "features/screens/questions/widgets/filter/filter_rules.h"

#include <algorithm>
#include <chrono>
#include <set>

#include <fmt/format.h>

namespace pexaro {

namespace {

// An empty id set means no restriction, so every olympiad is returned. Order follows the catalogue
// rather than the selection, and ids absent from the catalogue are ignored. The pointers refer
// into the caller's vector and must not outlive it.
std::vector<const OlympiadOption*> filterChosenOlympiads(
    const OrderedSet<std::string>& ids, const std::vector<OlympiadOption>& olympiads) {
  std::vector<const OlympiadOption*> out;
  for (const auto& o : olympiads)
    if (ids.empty() || ids.contains(o.id)) out.push_back(&o);
  return out;
}

// Callers name T explicitly, because it cannot be deduced from a lambda passed as std::function.
template <typename T>
OrderedSet<T> filterKeptIn(const OrderedSet<T>& set, const std::function<bool(const T&)>& valid) {
  OrderedSet<T> out;
  for (const auto& v : set)
    if (valid(v)) out.insert(v);
  return out;
}

// Strips ASCII whitespace at both ends and keeps inner spaces. For "  gen " the first kept index
// is 2 and the last is 4, so 4 - 2 + 1 = 3 characters remain.
std::string tagTrimmedQuery(const std::string& s) {
  const auto* ws = " \t\r\n\f\v";
  auto b = s.find_first_not_of(ws);
  // Text of nothing but whitespace has no first character to find; without this return, substr()
  // would throw on npos.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

}  // namespace

// With no olympiad chosen, the whole subject list is allowed, including subjects that no olympiad
// names. Otherwise the result is the union of the chosen olympiads' subject ids.
OrderedSet<std::string> validSubjectIdsFor(const OrderedSet<std::string>& olympiadIds,
                                           const std::vector<OlympiadOption>& olympiads,
                                           const std::vector<SubjectOption>& subjects) {
  OrderedSet<std::string> out;
  if (olympiadIds.empty()) {
    for (const auto& s : subjects) out.insert(s.id);
    return out;
  }
  for (const auto* o : filterChosenOlympiads(olympiadIds, olympiads))
    for (const auto& id : o->subject_ids) out.insert(id);
  return out;
}

std::vector<OlympiadLevel> validLevelsFor(const OrderedSet<std::string>& olympiadIds,
                                          const std::vector<OlympiadOption>& olympiads) {
  if (olympiadIds.empty()) return {std::begin(kAllOlympiadLevels), std::end(kAllOlympiadLevels)};
  std::set<OlympiadLevel> found;
  // Stored numbers that map to no level are skipped. The set only removes duplicates; the loop
  // below restores the order of kAllOlympiadLevels.
  for (const auto* o : filterChosenOlympiads(olympiadIds, olympiads))
    for (int64_t n : o->levels)
      if (auto level = olympiadLevelFromDbInt(n)) found.insert(*level);
  std::vector<OlympiadLevel> out;
  for (auto l : kAllOlympiadLevels)
    if (found.count(l)) out.push_back(l);
  return out;
}

// An empty selection yields the years of all olympiads, since filterChosenOlympiads() then returns
// them all. Years {2021, 2023} and {2022, 2023} merge in an ascending set and are read backwards
// as 2023, 2022, 2021.
std::vector<int64_t> validYearsFor(const OrderedSet<std::string>& olympiadIds,
                                   const std::vector<OlympiadOption>& olympiads) {
  std::set<int64_t> years;
  for (const auto* o : filterChosenOlympiads(olympiadIds, olympiads))
    years.insert(o->years.begin(), o->years.end());
  return {years.rbegin(), years.rend()};
}

QuestionFilterState toggleOlympiad(const QuestionFilterState& state, const std::string& id,
                                   const std::vector<OlympiadOption>& olympiads,
                                   const std::vector<SubjectOption>& subjects) {
  const OrderedSet<std::string> ids = toggled(state.selectedOlympiadIds, id);
  // The allowed values come from the new id set, not from the state's old one. Removing the last
  // olympiad therefore lifts the limits on subjects and levels instead of emptying those
  // selections.
  const auto subjectIds = validSubjectIdsFor(ids, olympiads, subjects);
  const auto levels = validLevelsFor(ids, olympiads);
  const auto years = validYearsFor(ids, olympiads);
  QuestionFilterState::Changes c;
  c.selectedOlympiadIds = ids;
  c.selectedSubjectIds = filterKeptIn<std::string>(
      state.selectedSubjectIds, [&](const std::string& s) { return subjectIds.contains(s); });
  c.selectedLevels = filterKeptIn<OlympiadLevel>(state.selectedLevels, [&](const OlympiadLevel& l) {
    return std::find(levels.begin(), levels.end(), l) != levels.end();
  });
  c.selectedYears = filterKeptIn<int64_t>(state.selectedYears, [&](const int64_t& y) {
    return std::find(years.begin(), years.end(), y) != years.end();
  });
  return state.copyWith(std::move(c));
}

std::string filterApplyLabel(int activeCount) {
  return activeCount <= 0 ? "Aplicar" : fmt::format("Aplicar filtros ({})", activeCount);
}

// Each value is stored with the exact type that removeFilterValue() casts back to: std::string for
// ids, int64_t for years, the enum itself for the rest. Storing a year as int, for example, would
// leave its chip unable to remove anything.
std::vector<ActiveFilterChip> activeFilterChips(const QuestionFilterState& f,
                                                const std::vector<OlympiadOption>& olympiads,
                                                const std::vector<SubjectOption>& subjects) {
  std::vector<ActiveFilterChip> out;
  if (f.isEmpty()) return out;
  for (const auto& id : f.selectedOlympiadIds) {
    // An id that the catalogue does not know still gets a chip, labelled with the raw id, so it
    // can be removed.
    std::string text = id;
    for (const auto& o : olympiads)
      if (o.id == id) {
        text = o.short_name;
        break;
      }
    out.push_back({text, "olympiad", id, id});
  }
  for (const auto& id : f.selectedSubjectIds) {
    std::string text = id;
    for (const auto& s : subjects)
      if (s.id == id) {
        text = s.name;
        break;
      }
    out.push_back({text, "subject", id, id});
  }
  for (auto l : f.selectedLevels)
    out.push_back({std::string(label(l)), "level", l, std::to_string(dbInt(l))});
  for (auto d : f.selectedDifficulties)
    out.push_back({std::string(label(d)), "difficulty", d, std::string(queryValue(d))});
  for (auto y : f.selectedYears) out.push_back({std::to_string(y), "year", y, std::to_string(y)});
  for (auto t : f.selectedQuestionTypes)
    out.push_back({std::string(label(t)), "question_type", t, std::string(queryValue(t))});
  for (auto s : f.selectedStages)
    out.push_back({std::string(label(s)), "stage", s, std::to_string(dbInt(s))});
  for (auto s : f.selectedStatuses)
    out.push_back({std::string(label(s)), "status", s, std::string(name(s))});
  return out;
}

QuestionFilterState removeFilterValue(const QuestionFilterState& f, const std::string& kind,
                                      const std::any& value) {
  QuestionFilterState::Changes c;
  // The set is taken by value, so the caller's filter stays untouched. The pointer form of
  // any_cast gives null on a type mismatch instead of throwing, and the set then comes back
  // unchanged.
  auto without = [&](auto set, const auto* v) {
    if (v) set.erase(*v);
    return set;
  };
  if (kind == "olympiad")
    c.selectedOlympiadIds = without(f.selectedOlympiadIds, std::any_cast<std::string>(&value));
  else if (kind == "subject")
    c.selectedSubjectIds = without(f.selectedSubjectIds, std::any_cast<std::string>(&value));
  else if (kind == "level")
    c.selectedLevels = without(f.selectedLevels, std::any_cast<OlympiadLevel>(&value));
  else if (kind == "difficulty")
    c.selectedDifficulties =
        without(f.selectedDifficulties, std::any_cast<OlympiadDifficulty>(&value));
  else if (kind == "year")
    c.selectedYears = without(f.selectedYears, std::any_cast<int64_t>(&value));
  else if (kind == "question_type")
    c.selectedQuestionTypes = without(f.selectedQuestionTypes, std::any_cast<QuestionType>(&value));
  else if (kind == "stage")
    c.selectedStages = without(f.selectedStages, std::any_cast<OlympiadStage>(&value));
  else if (kind == "status")
    c.selectedStatuses = without(f.selectedStatuses, std::any_cast<QuestionStatus>(&value));
  else
    return f;
  return f.copyWith(std::move(c));
}

std::string_view enemDisciplineLabel(EnemDiscipline d) {
  switch (d) {
    case EnemDiscipline::cienciasHumanas:
      return "C. Humanas";
    case EnemDiscipline::cienciasNatureza:
      return "C. Natureza";
    case EnemDiscipline::linguagens:
      return "Linguagens";
    case EnemDiscipline::matematica:
      return "Matemática";
  }
  // Reached only by a value outside the four enumerators.
  return "";
}

std::vector<ActiveFilterChip> enemActiveFilterChips(const EnemFilterState& f) {
  std::vector<ActiveFilterChip> out;
  if (f.isEmpty()) return out;
  for (auto y : f.selectedYears) out.push_back({std::to_string(y), "year", y, std::to_string(y)});
  for (auto d : f.selectedDisciplines)
    out.push_back({std::string(enemDisciplineLabel(d)), "discipline", d, std::string(slug(d))});
  // The language is a single optional value, so it adds at most one chip.
  if (f.language)
    out.push_back({std::string(label(*f.language)), "language", *f.language,
                   std::string(dbValue(*f.language))});
  for (auto s : f.selectedStatuses)
    out.push_back({std::string(label(s)), "status", s, std::string(dbValue(s))});
  return out;
}

EnemFilterState removeEnemFilterValue(const EnemFilterState& f, const std::string& kind,
                                      const std::any& value) {
  EnemFilterState::Changes c;
  if (kind == "year") {
    auto set = f.selectedYears;
    if (auto* v = std::any_cast<int64_t>(&value)) set.erase(*v);
    c.selectedYears = set;
  } else if (kind == "discipline") {
    auto set = f.selectedDisciplines;
    if (auto* v = std::any_cast<EnemDiscipline>(&value)) set.erase(*v);
    c.selectedDisciplines = set;
  } else if (kind == "language") {
    c.clearLanguage = true;  // whatever the value
  } else if (kind == "status") {
    auto set = f.selectedStatuses;
    if (auto* v = std::any_cast<EnemQuestionStatus>(&value)) set.erase(*v);
    c.selectedStatuses = set;
  } else {
    return f;
  }
  return f.copyWith(std::move(c));
}

bool enemLanguageApplies(const OrderedSet<EnemDiscipline>& disciplines) {
  return disciplines.empty() || disciplines.contains(EnemDiscipline::linguagens);
}

// A language chosen with only matematica selected is cleared here; with linguagens among the
// areas, or no area at all, the state passes through as it is.
EnemFilterState enemFilterToApply(const EnemFilterState& working) {
  if (!working.language || enemLanguageApplies(working.selectedDisciplines)) return working;
  EnemFilterState::Changes c;
  c.clearLanguage = true;
  return working.copyWith(std::move(c));
}

EnemFilterState toggleEnemLanguage(const EnemFilterState& state, EnemLanguage language) {
  EnemFilterState::Changes c;
  // An unset optional never equals a language, so the first tap goes to the branch that sets it.
  if (state.language == language)
    c.clearLanguage = true;
  else
    c.language = language;
  return state.copyWith(std::move(c));
}

// ---- content tags ----

EnemTagSelectorModel::EnemTagSelectorModel(Fetch fetch, OrderedSet<EnemDiscipline> disciplines,
                                           std::function<void()> changed)
    : fetch_(std::move(fetch)), disciplines_(std::move(disciplines)), changed_(std::move(changed)) {
  // This calls changed_ before the constructor returns, so the callback must not rely on the
  // caller already holding the new model.
  load();
}

// Stops a pending timer, whose callback holds a raw this, and marks the model dead for any lookup
// still awaiting its answer.
EnemTagSelectorModel::~EnemTagSelectorModel() {
  debounce_.cancel();
  lifetime_.invalidate();
}

void EnemTagSelectorModel::onSearchChanged(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  // Reports the new text at once, while the options of the previous lookup remain until the
  // delayed load answers.
  if (changed_) changed_();
  debounce_.start(std::chrono::milliseconds(350), [this] { load(); });
}

void EnemTagSelectorModel::clearSearch() {
  // Without the cancel, a keystroke made just before clearing would trigger a second, redundant
  // load.
  debounce_.cancel();
  text_.clear();
  load();
}

// Comparing as sorted sets means the same areas in another order cause no reload. The new value is
// stored before load(), which reads disciplines_.
void EnemTagSelectorModel::setDisciplines(const OrderedSet<EnemDiscipline>& disciplines) {
  std::set<EnemDiscipline> a(disciplines.begin(), disciplines.end());
  std::set<EnemDiscipline> b(disciplines_.begin(), disciplines_.end());
  disciplines_ = disciplines;
  if (a != b) load();
}

void EnemTagSelectorModel::expand() {
  expanded_ = true;
  if (changed_) changed_();
}

void EnemTagSelectorModel::load() {
  // Numbers this lookup. If load 1 is still waiting when load 2 starts, generation_ becomes 2 and
  // the answer to load 1 is discarded whenever it arrives. The areas and query are passed as
  // copies, so later edits cannot alter a running lookup.
  const int generation = ++generation_;
  ++loads_;
  loading_ = true;
  if (changed_) changed_();
  spawn(runLoad(generation, disciplines_.items(), tagTrimmedQuery(text_)));
}

Task<void> EnemTagSelectorModel::runLoad(int generation, std::vector<EnemDiscipline> areas,
                                         std::string query) {
  auto alive = lifetime_.observer();
  std::vector<EnemTagOption> answer;
  try {
    answer = co_await fetch_(std::move(areas), std::move(query));
  } catch (...) {
    answer.clear();  // a failed lookup reads as no options
  }
  // The lifetime test must come first, because generation_ belongs to a model that may be gone. A
  // stale answer leaves loading_ true, as the newer lookup is still running.
  if (!alive || generation != generation_) co_return;
  options_ = std::move(answer);
  loading_ = false;
  expanded_ = false;
  if (changed_) changed_();
}

// The limit counts unselected options only. With 30 options, 2 of them selected and the list
// collapsed, 24 are returned and hiddenCount() gives 28 - 24 = 4; selecting a visible one brings
// the next into view.
std::vector<EnemTagOption> EnemTagSelectorModel::visibleOptions(
    const OrderedSet<std::string>& selected) const {
  std::vector<EnemTagOption> out;
  for (const auto& o : options_) {
    if (selected.contains(o.name)) continue;
    if (!expanded_ && static_cast<int>(out.size()) >= kCollapsedCount) break;
    out.push_back(o);
  }
  return out;
}

int EnemTagSelectorModel::hiddenCount(const OrderedSet<std::string>& selected) const {
  if (expanded_) return 0;
  int unselected = 0;
  for (const auto& o : options_)
    if (!selected.contains(o.name)) ++unselected;
  return std::max(0, unselected - kCollapsedCount);
}

std::vector<std::string> EnemTagSelectorModel::sortedSelected(
    const OrderedSet<std::string>& selected) {
  std::vector<std::string> out(selected.begin(), selected.end());
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<std::string> EnemTagSelectorModel::emptyText(
    const OrderedSet<std::string>& selected) const {
  // No empty-state text appears while a lookup runs, nor when something is selected, even if every
  // option is already taken.
  if (loading_) return std::nullopt;
  if (!selected.empty() || !visibleOptions(selected).empty()) return std::nullopt;
  if (!tagTrimmedQuery(text_).empty()) return "Nenhum conteúdo com esse nome.";
  return "Nenhum conteúdo disponível para este recorte.";
}

std::string EnemTagSelectorModel::optionLabel(const EnemTagOption& option) {
  return option.label() + "  " + std::to_string(option.question_count);
}

}  // namespace pexaro
