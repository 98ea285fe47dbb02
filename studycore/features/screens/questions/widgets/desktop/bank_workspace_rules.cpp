/*
 * Works out the shape of the desktop workspace from a width and two settings, and turns a filter
 * state into the rail's sections of chips. No state is held here: each chip carries a closure over
 * a copy of the filter it was built from, and a tap hands a changed copy to the caller's update
 * function. The sections therefore fit one filter state and have to be built again once it
 * changes, or a later tap would start from the old one. Both rails share the templates for year,
 * difficulty and status.
 */
#include "features/screens/questions/widgets/desktop/bank_workspace_rules.h"

#include <algorithm>
#include <set>

#include "core/theme/app_theme.h"
#include "features/screens/questions/widgets/filter/filter_rules.h"

namespace pexaro {

namespace {

// Both rails show their difficulty chips in this order, and only these values get one.
constexpr OlympiadDifficulty kRailDifficulties[] = {
    OlympiadDifficulty::facil, OlympiadDifficulty::medio, OlympiadDifficulty::dificil};

// The last colour is returned after the switch, so a value without a case of its own would get it
// too.
Color railDifficultyAccent(OlympiadDifficulty d) {
  switch (d) {
    case OlympiadDifficulty::facil:
      return palette::kMint;
    case OlympiadDifficulty::medio:
      return palette::kAccentGold;
    case OlympiadDifficulty::dificil:
      break;
  }
  return palette::kTierMaster;
}

// Forms the tail of a chip's widget name, as in rail-difficulty-facil. The rail remembers a chip's
// look under that name, so it has to stay the same from one build to the next.
std::string railDifficultyName(OlympiadDifficulty d) {
  switch (d) {
    case OlympiadDifficulty::facil:
      return "facil";
    case OlympiadDifficulty::medio:
      return "medio";
    case OlympiadDifficulty::dificil:
      break;
  }
  return "dificil";
}

// The index is the place in the caller's status list, not the enum's value, so those lists must
// name unanswered, correct and incorrect in this order. It must be 0 to 2.
std::string railStatusName(int index) {
  static const char* const names[] = {"unanswered", "correct", "incorrect"};
  return names[index];
}

// The chosen olympiads, or all of them when none is chosen.
std::vector<const OlympiadOption*> railChosen(const OrderedSet<std::string>& ids,
                                              const std::vector<OlympiadOption>& options) {
  // The pointers lead into options and hold only while that vector is unchanged. An id that
  // matches no option adds nothing, so a choice of unknown ids alone gives an empty list, not all.
  std::vector<const OlympiadOption*> out;
  for (const auto& o : options)
    if (ids.empty() || ids.contains(o.id)) out.push_back(&o);
  return out;
}

// Takes the first kRailYearsShown years in the order given, so the caller decides which ones get a
// chip; the rest are reached through the more action.
template <typename F>
FilterRailSectionModel railYearSection(const F& filter, const std::vector<int64_t>& years,
                                       std::function<void(F)> update, std::function<void()> more,
                                       const std::string& prefix) {
  FilterRailSectionModel s;
  s.title = "Ano";
  const size_t shown = std::min<size_t>(years.size(), kRailYearsShown);
  for (size_t i = 0; i < shown; ++i) {
    const int64_t y = years[i];
    FilterRailChipModel c;
    c.label = std::to_string(y);
    c.selected = filter.selectedYears.contains(y);
    c.name = prefix + "year-" + c.label;
    // The closure outlives this call, so it holds the filter, the year and update by value.
    c.onTap = [filter, y, update] {
      typename F::Changes ch;
      ch.selectedYears = toggled(filter.selectedYears, y);
      update(filter.copyWith(std::move(ch)));
    };
    s.chips.push_back(std::move(c));
  }
  // 15 years give 3, shown as "+3"; 5 years give -7, which showsOverflow treats as none. The cast
  // comes before the subtraction because an unsigned size would wrap round instead of going below
  // zero.
  s.overflow = static_cast<int>(years.size()) - kRailYearsShown;
  s.onMore = std::move(more);
  return s;
}

template <typename F>
FilterRailSectionModel railDifficultySection(const F& filter, std::function<void(F)> update,
                                             const std::string& prefix) {
  FilterRailSectionModel s;
  s.title = "Dificuldade";
  for (auto d : kRailDifficulties) {
    FilterRailChipModel c;
    c.label = std::string(label(d));
    c.selected = filter.selectedDifficulties.contains(d);
    c.accent = railDifficultyAccent(d);
    c.name = prefix + "difficulty-" + railDifficultyName(d);
    c.onTap = [filter, d, update] {
      typename F::Changes ch;
      ch.selectedDifficulties = toggled(filter.selectedDifficulties, d);
      update(filter.copyWith(std::move(ch)));
    };
    s.chips.push_back(std::move(c));
  }
  return s;
}

// The status type is taken from the list, so each rail passes its own enum and the list's order
// becomes the order of the chips.
template <typename F, typename Status>
FilterRailSectionModel railStatusSection(const F& filter, std::initializer_list<Status> statuses,
                                         std::function<void(F)> update, const std::string& prefix) {
  FilterRailSectionModel s;
  s.title = "Status";
  int i = 0;
  for (Status st : statuses) {
    FilterRailChipModel c;
    c.label = std::string(label(st));
    c.selected = filter.selectedStatuses.contains(st);
    c.name = prefix + "status-" + railStatusName(i++);
    c.onTap = [filter, st, update] {
      typename F::Changes ch;
      ch.selectedStatuses = toggled(filter.selectedStatuses, st);
      update(filter.copyWith(std::move(ch)));
    };
    s.chips.push_back(std::move(c));
  }
  return s;
}

}  // namespace

// The rail opens only if kRailMinContent is left beside it: at width 836 the rest is 560 and it
// opens, at 835 it stays a strip with doesNotFit set. With the setting off, doesNotFit is false at
// any width.
BankWorkspaceLayout bankWorkspaceLayout(int width, bool railSetting, bool singleColumn) {
  BankWorkspaceLayout l;
  l.railOpen = railSetting && width - kRailOpenWidth >= kRailMinContent;
  l.doesNotFit = railSetting && !l.railOpen;
  l.railWidth = l.railOpen ? kRailOpenWidth : kRailStripWidth;
  // Columns depend on what the rail leaves over, so opening it can cost one: at width 1300 an open
  // rail leaves 1024 and one column, a strip leaves 1248 and two, unless singleColumn is set.
  const int content = width - l.railWidth;
  l.columns = !singleColumn && content >= kWorkspaceTwoColumnContent ? 2 : 1;
  l.maxContentWidth = l.columns == 2 ? 1664 : 820;
  return l;
}

std::string railStripTooltip(const std::string& title, bool doesNotFit) {
  return doesNotFit ? title + " não cabe nesta largura de janela" : "Abrir " + title;
}

std::vector<OlympiadLevel> railValidLevels(const QuestionFilterState& filter,
                                           const std::vector<OlympiadOption>& options) {
  return validLevelsFor(filter.selectedOlympiadIds, options);
}

// Picks are checked against the union of what the chosen olympiads offer. Say A has 2018 and 2019,
// B has 2019, and both olympiads and both years are picked: a tap on A leaves B, drops 2018 and
// keeps 2019. Unpicking the last olympiad checks against all options, since railChosen reads an
// empty choice as all.
QuestionFilterState railWithOlympiad(const QuestionFilterState& filter, const std::string& id,
                                     const std::vector<OlympiadOption>& options) {
  const OrderedSet<std::string> ids = toggled(filter.selectedOlympiadIds, id);
  std::set<int64_t> levels, years;
  for (const auto* o : railChosen(ids, options)) {
    levels.insert(o->levels.begin(), o->levels.end());
    years.insert(o->years.begin(), o->years.end());
  }
  QuestionFilterState::Changes c;
  c.selectedOlympiadIds = ids;
  OrderedSet<OlympiadLevel> keptLevels;
  // The options hold levels as integers, so the enum goes through dbInt before the lookup.
  for (auto l : filter.selectedLevels)
    if (levels.count(dbInt(l))) keptLevels.insert(l);
  OrderedSet<int64_t> keptYears;
  for (auto y : filter.selectedYears)
    if (years.count(y)) keptYears.insert(y);
  c.selectedLevels = std::move(keptLevels);
  c.selectedYears = std::move(keptYears);
  return filter.copyWith(std::move(c));
}

// The sections come out as status, olympiad, level, difficulty and year. Olympiad and level are
// added even without chips; the rail leaves such a section out when it builds its widgets.
std::vector<FilterRailSectionModel> olympiadRailSections(
    const QuestionFilterState& f, const std::vector<OlympiadOption>& options,
    const std::vector<int64_t>& availableYears, std::function<void(QuestionFilterState)> update,
    std::function<void()> openFull) {
  std::vector<FilterRailSectionModel> out;
  out.push_back(railStatusSection(
      f, {QuestionStatus::unanswered, QuestionStatus::correct, QuestionStatus::incorrect}, update,
      "rail-"));
  {
    FilterRailSectionModel s;
    s.title = "Olimpíada";
    for (const auto& o : options) {
      FilterRailChipModel c;
      c.label = o.short_name;
      c.selected = f.selectedOlympiadIds.contains(o.id);
      c.accent = AppTheme::olympiadAccent(o.short_name);
      c.name = "rail-olympiad-" + o.short_name;
      const std::string id = o.id;
      // The options are copied into the closure as well, because the tap looks up levels and years
      // after this call has returned.
      c.onTap = [f, id, options, update] { update(railWithOlympiad(f, id, options)); };
      s.chips.push_back(std::move(c));
    }
    out.push_back(std::move(s));
  }
  {
    FilterRailSectionModel s;
    s.title = "Nível";
    // A selected level outside the valid ones would go on filtering with no chip to unpick it;
    // railWithOlympiad drops such levels when the choice changes.
    for (auto l : railValidLevels(f, options)) {
      FilterRailChipModel c;
      c.label = std::string(label(l));
      c.selected = f.selectedLevels.contains(l);
      c.name = "rail-level-" + std::to_string(dbInt(l));
      c.onTap = [f, l, update] {
        QuestionFilterState::Changes ch;
        ch.selectedLevels = toggled(f.selectedLevels, l);
        update(f.copyWith(std::move(ch)));
      };
      s.chips.push_back(std::move(c));
    }
    out.push_back(std::move(s));
  }
  out.push_back(railDifficultySection<QuestionFilterState>(f, update, "rail-"));
  // The year section is the only user of openFull, so it can be moved; without years it is not
  // needed here.
  if (!availableYears.empty())
    out.push_back(railYearSection<QuestionFilterState>(f, availableYears, update,
                                                       std::move(openFull), "rail-"));
  return out;
}

// The views point at string literals, so they stay valid without an owner.
std::string_view enemRailAreaLabel(EnemDiscipline d) {
  switch (d) {
    case EnemDiscipline::cienciasHumanas:
      return "C. Humanas";
    case EnemDiscipline::cienciasNatureza:
      return "C. Natureza";
    case EnemDiscipline::linguagens:
      return "Linguagens";
    case EnemDiscipline::matematica:
      break;
  }
  return "Matemática";
}

// A tap on an area puts only the areas in the changes; no other pick is checked against it, unlike
// an olympiad tap.
std::vector<FilterRailSectionModel> enemRailSections(const EnemFilterState& e,
                                                     const std::vector<int64_t>& availableYears,
                                                     std::function<void(EnemFilterState)> update,
                                                     std::function<void()> openFull) {
  std::vector<FilterRailSectionModel> out;
  out.push_back(railStatusSection(
      e,
      {EnemQuestionStatus::unanswered, EnemQuestionStatus::correct, EnemQuestionStatus::incorrect},
      update, "rail-enem-"));
  {
    FilterRailSectionModel s;
    s.title = "Área";
    for (auto d : kAllEnemDisciplines) {
      FilterRailChipModel c;
      c.label = std::string(enemRailAreaLabel(d));
      c.selected = e.selectedDisciplines.contains(d);
      c.accent = AppTheme::enemDisciplineColor(std::string(slug(d)));
      c.name = "rail-enem-area-" + std::string(slug(d));
      c.onTap = [e, d, update] {
        EnemFilterState::Changes ch;
        ch.selectedDisciplines = toggled(e.selectedDisciplines, d);
        update(e.copyWith(std::move(ch)));
      };
      s.chips.push_back(std::move(c));
    }
    out.push_back(std::move(s));
  }
  out.push_back(railDifficultySection<EnemFilterState>(e, update, "rail-enem-"));
  if (!availableYears.empty())
    out.push_back(railYearSection<EnemFilterState>(e, availableYears, update, std::move(openFull),
                                                   "rail-enem-"));
  return out;
}

}  // namespace pexaro
