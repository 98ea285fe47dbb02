#pragma once
// The library views' rules, kept apart from their widgets: the result grid's columns, the
// publish form's tags and validity, and the install flow's steps and choices.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "features/screens/study_cycle/models/library_access.h"
#include "features/screens/study_cycle/models/study_cycle_library.h"

namespace pexaro::library {

// Columns of the results in a page area `width` wide at `scale` (1 to 3).
int resultColumns(double width, double scale);

// The tags typed in the publish form: split at "," and "#", trimmed, lower case, at least two
// UTF-16 units, first occurrence only, at most six.
std::vector<std::string> parseTags(std::string_view text);

// The category a group's focus kind suggests ("enem", "olympiad"), or none.
std::optional<LibraryCategory> publishCategoryFor(std::string_view focusKind);
// A title of at least three UTF-16 units once trimmed, and a category.
bool publishValid(std::string_view title, const std::optional<LibraryCategory>& category);

// The document a group is published with: its export document with the routine parts only when
// asked, and never the exam date (the form promises that none goes).
Json publishDocument(const StudyCycleGroup& group, bool includeRoutine,
                     const StudyCycleState* state,
                     const std::optional<std::vector<StudyWindow>>& windows);

enum class InstallStep { difficulty, known, confirm };

// The choices of the install flow for one item, and the texts they give.
class InstallChoicesState {
 public:
  explicit InstallChoicesState(const LibraryItemDetail& detail);

  const std::vector<InstallStep>& steps() const { return steps_; }
  int index() const { return index_; }
  InstallStep step() const { return steps_[size_t(index_)]; }
  bool lastStep() const { return index_ + 1 == int(steps_.size()); }
  // False on the last step (the caller installs).
  bool next();
  // False on the first step (the caller leaves the flow).
  bool back();
  // "Passo 1 de 2", or empty with a single step.
  std::string counter() const;

  bool isList() const { return isList_; }
  const std::vector<int64_t>& difficulty() const { return difficulty_; }
  const std::vector<int64_t>& defaults() const { return defaults_; }
  void setDifficulty(size_t subject, int64_t value);
  void resetDifficulty() { difficulty_ = defaults_; }
  bool usingDefaults() const { return difficulty_ == defaults_; }

  bool isKnown(int64_t subject, int64_t topic) const;
  void setKnown(int64_t subject, int64_t topic, bool known);
  // Of the subject's topics: how many are marked.
  int64_t knownIn(size_t subject) const;
  // The header checkbox: marks all unless all are marked, then unmarks all.
  void toggleSubject(size_t subject);
  const std::vector<std::pair<int64_t, int64_t>>& known() const { return known_; }

  std::string name;
  bool applyRoutine = false;

  LibraryInstallChoices choices() const;
  // The confirm step's summary lines, in order.
  std::vector<std::string> summary() const;

 private:
  const LibraryItemDetail& detail_;
  std::vector<InstallStep> steps_;
  int index_ = 0;
  bool isList_ = false;
  std::vector<int64_t> defaults_, difficulty_;
  std::vector<std::pair<int64_t, int64_t>> known_;  // in marking order
};

}  // namespace pexaro::library
