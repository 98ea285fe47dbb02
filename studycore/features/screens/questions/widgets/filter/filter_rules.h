#pragma once
// Display-free rules of the two filter editors and their active filter bars: which subjects,
// levels and years the chosen olympiads allow, the toggles, the chips of the bars, the footer
// texts, and the ENEM content-tag selector's loads (350 ms after typing, latest answer wins).

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_filter_state.h"

namespace pexaro {

template <typename T>
OrderedSet<T> toggled(const OrderedSet<T>& set, const T& value) {
  OrderedSet<T> out = set;
  if (!out.erase(value)) out.insert(value);
  return out;
}

OrderedSet<std::string> validSubjectIdsFor(const OrderedSet<std::string>& olympiadIds,
                                           const std::vector<OlympiadOption>& olympiads,
                                           const std::vector<SubjectOption>& subjects);
std::vector<OlympiadLevel> validLevelsFor(const OrderedSet<std::string>& olympiadIds,
                                          const std::vector<OlympiadOption>& olympiads);
// Newest first, each once.
std::vector<int64_t> validYearsFor(const OrderedSet<std::string>& olympiadIds,
                                   const std::vector<OlympiadOption>& olympiads);
// Toggles an olympiad and drops the subjects, levels and years it no longer allows.
QuestionFilterState toggleOlympiad(const QuestionFilterState& state, const std::string& id,
                                   const std::vector<OlympiadOption>& olympiads,
                                   const std::vector<SubjectOption>& subjects);

// "Aplicar" or "Aplicar filtros (N)".
std::string filterApplyLabel(int activeCount);

// One removable chip of an active filters bar.
struct ActiveFilterChip {
  std::string label;
  std::string kind;  // "olympiad", "subject", "level", ... / "year", "discipline", ...
  std::any value;
  // The value as text, for tests and widget names.
  std::string valueText;
};
std::vector<ActiveFilterChip> activeFilterChips(const QuestionFilterState& filter,
                                                const std::vector<OlympiadOption>& olympiads,
                                                const std::vector<SubjectOption>& subjects);
// The filter without the chip's value; unknown kinds change nothing.
QuestionFilterState removeFilterValue(const QuestionFilterState& filter, const std::string& kind,
                                      const std::any& value);

std::string_view enemDisciplineLabel(EnemDiscipline d);
inline constexpr EnemDiscipline kAllEnemDisciplines[] = {
    EnemDiscipline::cienciasHumanas, EnemDiscipline::cienciasNatureza, EnemDiscipline::linguagens,
    EnemDiscipline::matematica};
std::vector<ActiveFilterChip> enemActiveFilterChips(const EnemFilterState& filter);
EnemFilterState removeEnemFilterValue(const EnemFilterState& filter, const std::string& kind,
                                      const std::any& value);
// The language section applies with no area chosen or with Linguagens among them.
bool enemLanguageApplies(const OrderedSet<EnemDiscipline>& disciplines);
// What "Aplicar" hands back: a language the chosen areas exclude is dropped, so the list
// cannot come back empty for a choice the student no longer sees.
EnemFilterState enemFilterToApply(const EnemFilterState& working);
// Tapping a language: the chosen one clears, the other replaces it.
EnemFilterState toggleEnemLanguage(const EnemFilterState& state, EnemLanguage language);

// The content-tag selector: loads on creation, 350 ms after the last keystroke, at once on
// clear and when the areas change as a set; applies only the latest answer.
class EnemTagSelectorModel {
 public:
  using Fetch =
      std::function<Task<std::vector<EnemTagOption>>(std::vector<EnemDiscipline>, std::string)>;
  static constexpr int kCollapsedCount = 24;

  EnemTagSelectorModel(Fetch fetch, OrderedSet<EnemDiscipline> disciplines,
                       std::function<void()> changed);
  ~EnemTagSelectorModel();

  void onSearchChanged(std::string text);
  void clearSearch();
  void setDisciplines(const OrderedSet<EnemDiscipline>& disciplines);
  void expand();

  const std::string& searchText() const { return text_; }
  bool loading() const { return loading_; }
  bool expanded() const { return expanded_; }
  int loadCount() const { return loads_; }
  const std::vector<EnemTagOption>& options() const { return options_; }
  // The options not selected, in the order received; the first 24 unless expanded.
  std::vector<EnemTagOption> visibleOptions(const OrderedSet<std::string>& selected) const;
  // Number behind "Ver mais "; 0 when nothing is hidden.
  int hiddenCount(const OrderedSet<std::string>& selected) const;
  // Selected names sorted in plain character order.
  static std::vector<std::string> sortedSelected(const OrderedSet<std::string>& selected);
  // The empty-state text, or none when something shows.
  std::optional<std::string> emptyText(const OrderedSet<std::string>& selected) const;
  // "Genetica mendeliana  42".
  static std::string optionLabel(const EnemTagOption& option);

 private:
  void load();
  Task<void> runLoad(int generation, std::vector<EnemDiscipline> areas, std::string query);

  Fetch fetch_;
  OrderedSet<EnemDiscipline> disciplines_;
  std::function<void()> changed_;
  std::string text_;
  std::vector<EnemTagOption> options_;
  bool loading_ = true;
  bool expanded_ = false;
  int generation_ = 0;
  int loads_ = 0;
  Timer debounce_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
