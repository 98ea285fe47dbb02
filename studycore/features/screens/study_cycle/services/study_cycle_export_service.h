#pragma once
// Builds the ".pxa" document and its bytes from the live cycle, and reads a chosen file back:
// size and UTF-8 checked, strict JSON first, then one repair pass (text around the document,
// comments, trailing commas) before the tolerant reader takes over. Every refusal the student
// should read is a StudyCycleImportException.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "features/screens/study_cycle/models/study_cycle_export.h"

namespace pexaro {

class StudyCycleExportService {
 public:
  // The largest file read (1 MiB).
  static constexpr std::size_t kMaxFileBytes = 1'048'576;

  static StudyCycleExportService& instance();

  Json buildExportJson(const StudyCycleGroup& group, bool includePreferences, bool includeWindows,
                       const StudyCycleState* state,
                       const std::optional<std::vector<StudyWindow>>& windows,
                       std::optional<std::string> exportedBy = std::nullopt) const;
  std::string buildExportBytes(std::optional<std::string> exportedBy, const StudyCycleGroup& group,
                               bool includePreferences, bool includeWindows,
                               const StudyCycleState* state,
                               const std::optional<std::vector<StudyWindow>>& windows) const;

  // Throws StudyCycleImportException, or passes an unexpected failure on unchanged.
  StudyCycleExportFile parseImportFile(std::string_view bytes) const;

  // (line feeds cut off before the document, the repaired text). Valid UTF-8 in, the same out.
  static std::pair<std::size_t, std::string> relaxJson(std::string_view text);
  // The 1-based line of a byte offset (clamped to the text).
  static std::size_t lineOf(std::string_view text, std::size_t offset);
};

// The file's base name from a group label: ASCII letters, digits, "_", "-" and blanks kept
// (blanks as "_"), everything else dropped; "ciclo_pexaro" when nothing is left.
std::string pxaBaseName(std::string_view label);

}  // namespace pexaro
