/*
 * Builds the Portuguese texts a student reads around an import, as plain functions that keep no
 * state. Those shown beforehand are computed from the file as parsed and from the names already in
 * use. The success toast instead takes its counts from the backend's reply, read so that a missing
 * or odd value becomes zero rather than an exception.
 */
#include "features/screens/study_cycle/sharing/import_texts.h"

#include <cmath>

#include <unicode/unistr.h>

#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

// Gives the key names are compared by: outer spaces go, then ICU folds the case, so " ENEM " and
// "enem" both become "enem". Accents stay, so "Fisica" and "Física" remain two names.
std::string importFolded(const std::string& s) {
  std::string out;
  icu::UnicodeString::fromUTF8(trimUnicode(s)).foldCase().toUTF8String(out);
  return out;
}

int64_t importWhole(const Json& reply, const char* key) {
  if (!reply.is_object()) return 0;
  auto it = reply.find(key);
  if (it == reply.end() || !it->is_number()) return 0;
  const double d = it->get<double>();
  // Checked before the cast, because converting a double that int64_t can't hold is undefined. Up
  // to 1e15 a double still holds whole numbers exactly; a fraction is cut off, so 3.9 counts as 3.
  if (!std::isfinite(d) || std::fabs(d) > 1e15) return 0;
  return static_cast<int64_t>(d);
}

}  // namespace

std::string importSummaryLine(const StudyCycleExportGroup& g) {
  std::string line = g.mode == "lista" ? "Lista" : g.mode == "rodizio" ? "Rodízio" : "Planejado";
  line += " · " + std::to_string(g.subjects.size()) + " matérias · " +
          std::to_string(g.topicsCount()) + " conteúdos";
  if (g.targetDate) line += " · com data da prova";
  if (const int64_t n = g.commitmentsCount(); n >= 1) {
    const char* plural = n == 1 ? "" : "s";
    line += " · " + std::to_string(n) + " compromisso" + plural + " fixo" + plural;
  }
  if (g.examEvent) line += " · com simulado";
  if (const int64_t n = g.secondPhaseSubjects(); n >= 1)
    line += " · " + std::to_string(n) + " da 2ª fase";
  if (const int64_t n = g.archivedCount(); n >= 1)
    line += " · " + std::to_string(n) + " fora do ciclo";
  return line;
}

std::optional<std::string> importFixesLine(const std::vector<std::string>& fixes) {
  if (fixes.empty()) return std::nullopt;
  std::string joined;
  for (const auto& f : fixes) {
    if (!joined.empty()) joined += ", ";
    joined += f;
  }
  return "Ajustamos " + joined + " para caber no app.";
}

std::optional<std::string> importSameNameNotice(const std::string& label,
                                                const std::vector<std::string>& existing) {
  const std::string wanted = importFolded(label);
  for (const auto& e : existing)
    if (importFolded(e) == wanted)
      return "Você já tem um ciclo chamado \"" + label +
             "\". Importar cria outro, o que já existe continua igual.";
  return std::nullopt;
}

std::string importSuccessToast(const std::string& label, const Json& reply) {
  return "\"" + label + "\" importado: " + std::to_string(importWhole(reply, "subjects")) +
         " matérias, " + std::to_string(importWhole(reply, "topics")) + " conteúdos.";
}

std::vector<std::string> importTopicChips(const StudyCycleExportSubject& subject) {
  std::vector<std::string> chips;
  for (std::size_t i = 0; i < subject.topics.size() && i < 12; ++i)
    chips.push_back(subject.topics[i].name);
  // With 15 topics the result is 12 names and "+3"; with exactly 12 there is no extra chip.
  if (subject.topics.size() > 12) {
    std::string more = "+";
    more += std::to_string(subject.topics.size() - 12);
    chips.push_back(std::move(more));
  }
  return chips;
}

}  // namespace pexaro
