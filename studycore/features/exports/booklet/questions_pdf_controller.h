#pragma once
// The booklet's entry points: the olympiad and ENEM bank lists (after the count sheet), a running
// mock exam and a finished one's answer key. Each completes when the print dialog has finished or
// the attempt has failed, and never throws.

#include <optional>

#include "core/async/task.h"
#include "features/exports/booklet/questions_pdf_models.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class QuestionsController;
class EnemController;
class SimulationExamController;
struct SimulationAnswerKeyModel;

struct QuestionsPdfController {
  static Task<void> fromOlympiads(Gtk::Widget& context, const QuestionsController& list);
  static Task<void> fromEnem(Gtk::Widget& context, const EnemController& list);
  static Task<void> fromSimulation(Gtk::Widget& context, const SimulationExamController& exam);
  static Task<void> fromAnswerKey(Gtk::Widget& context, SimulationAnswerKeyModel key);
};

// How many of the questions go in: a dialog on wide windows, a sheet on narrow ones; none when
// dismissed. `reach` says what the "all" option covers.
Task<std::optional<int>> showPdfCountSheet(Gtk::Widget& context, int loaded,
                                           PdfListReach reach = PdfListReach::loaded);

}  // namespace pexaro
