#pragma once
// The texts of the import sheet's preview and its toasts, from the file as read.

#include <optional>
#include <string>
#include <vector>

#include "features/screens/study_cycle/models/study_cycle_export.h"

namespace pexaro {

// "Planejado · 3 matérias · 40 conteúdos · com data da prova · 1 compromisso fixo · ...".
std::string importSummaryLine(const StudyCycleExportGroup& group);
// "Ajustamos a, b para caber no app."; none without notes.
std::optional<std::string> importFixesLine(const std::vector<std::string>& fixes);
// The notice for a label the student already uses (active or archived, trimmed, any case).
std::optional<std::string> importSameNameNotice(const std::string& label,
                                                const std::vector<std::string>& existing);
// "\"ENEM\" importado: 3 matérias, 40 conteúdos." from the backend's reply.
std::string importSuccessToast(const std::string& label, const Json& reply);
// Names of the first twelve topics and, past them, "+N".
std::vector<std::string> importTopicChips(const StudyCycleExportSubject& subject);

}  // namespace pexaro
