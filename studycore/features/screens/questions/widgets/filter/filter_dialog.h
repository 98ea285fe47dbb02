#pragma once
// The filter editors of the bank (olympiad: eight sections; ENEM: six, with the content-tag
// search) as a centred dialog from 700 wide or a bottom sheet below, and the active filter
// bars under the tabs' search fields. An editor edits a copy: "Aplicar" hands it back, any other
// way of closing hands back nothing.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/router/router.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_filter_state.h"

namespace pexaro {

class QuestionsDisplayNotifier;
class EnemRepository;

// The result holds a QuestionFilterState when applied, nothing otherwise.
PushResult showFilterDialog(Gtk::Widget& context, const QuestionFilterState& current,
                            QuestionsDisplayNotifier& display,
                            const std::vector<OlympiadOption>& olympiads,
                            const std::vector<SubjectOption>& subjects);

using EnemTagFetch =
    std::function<Task<std::vector<EnemTagOption>>(std::vector<EnemDiscipline>, std::string)>;
// The result holds an EnemFilterState when applied, nothing otherwise.
PushResult showEnemFilterSheet(Gtk::Widget& context, const std::vector<int64_t>& years,
                               const EnemFilterState& current, QuestionsDisplayNotifier& display,
                               EnemTagFetch fetchTags);

// Nothing for an empty filter; else "Limpar" and one removable chip per chosen value.
Gtk::Widget* activeFiltersBar(QuestionsDisplayNotifier& display, const QuestionFilterState& filter,
                              const std::vector<OlympiadOption>& olympiads,
                              const std::vector<SubjectOption>& subjects,
                              std::function<void()> onClearAll,
                              std::function<void(const std::string&, const std::any&)> onRemove);
Gtk::Widget* enemActiveFiltersBar(
    QuestionsDisplayNotifier& display, const EnemFilterState& filter,
    std::function<void()> onClearAll,
    std::function<void(const std::string&, const std::any&)> onRemove);

}  // namespace pexaro
