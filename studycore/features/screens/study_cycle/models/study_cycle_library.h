#pragma once
// The public library's records as the backend's search and detail replies give them. A key of
// the wrong JSON kind fails the whole reply (RecordFormatError); absent and null keys take their
// defaults.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/theme/color.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

enum class LibraryCategory { enem, vestibular, olimpiada, concurso, escola, outros };
inline constexpr LibraryCategory kLibraryCategories[] = {
    LibraryCategory::enem,     LibraryCategory::vestibular, LibraryCategory::olimpiada,
    LibraryCategory::concurso, LibraryCategory::escola,     LibraryCategory::outros};

std::string_view libraryCategoryWire(LibraryCategory c);
std::string_view libraryCategoryLabel(LibraryCategory c);
// `outros` for none and for any text that is no category's wire value.
LibraryCategory libraryCategoryFromWire(const std::optional<std::string>& text);

struct LibraryItem {
  std::string id;
  std::string title;
  std::string description;
  LibraryCategory category = LibraryCategory::outros;
  std::vector<std::string> tags;
  bool isOfficial = false;
  std::string authorName = "Pexaro";
  bool isVerified = false;
  StudyGroupMode mode = StudyGroupMode::planejado;
  std::optional<std::string> iconName;
  std::optional<std::string> colorHex;
  int64_t subjectsCount = 0;
  int64_t topicsCount = 0;
  bool hasRoutine = false;
  int64_t downloadsCount = 0;
  bool installed = false;

  static LibraryItem fromJson(const Json& json);
  // "3 matérias · 1 conteúdo"
  std::string sizeLabel() const;
  // "1,5 mil downloads"
  std::string downloadsLabel() const;
  // From a "#RRGGBB"-shaped colorHex (any first character), else the cycle's violet.
  Color color() const;
  // 999, "1 mil", "1,5 mil", "100 mil", "2,3 mi".
  static std::string compactCount(int64_t n);
  bool operator==(const LibraryItem&) const = default;
};

struct LibraryTopic {
  std::string name;
  int64_t priority = 2;
  bool operator==(const LibraryTopic&) const = default;
};

struct LibrarySubject {
  std::string name;
  int64_t difficulty = 5;  // 1..10
  bool isExamPhase2 = false;
  std::vector<LibraryTopic> topics;
  static LibrarySubject fromJson(const Json& json);
  bool operator==(const LibrarySubject&) const = default;
};

struct LibraryItemDetail {
  LibraryItem item;
  std::vector<LibrarySubject> subjects;
  bool canManage = false;
  static LibraryItemDetail fromJson(const Json& json);
  bool operator==(const LibraryItemDetail&) const = default;
};

struct LibraryPage {
  std::vector<LibraryItem> items;
  bool hasMore = false;
  std::optional<std::map<LibraryCategory, int64_t>> categories;
  static LibraryPage fromJson(const Json& json);
};

}  // namespace pexaro
