/*
 * Computes what the library's grid, publish form and install flow display and submit, without
 * touching GTK. InstallChoicesState fixes its list of steps once from the item, then collects
 * difficulties and known topics by index. choices() turns these into the install request and
 * summary() into readable lines. It keeps a reference to the item detail, so that object must
 * outlive it.
 */
#include "features/screens/study_cycle/widgets/library/library_rules.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "core/text/utf16.h"
#include "features/screens/study_cycle/services/study_cycle_export_service.h"

namespace pexaro::library {

namespace {

// Strips ASCII whitespace only. Blank input returns early, so the second search is certain to find
// a character.
std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\n\r\f\v");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t\n\r\f\v") - first + 1));
}

// g_utf8_strdown() requires valid UTF-8, hence the sanitizing first. It handles accented letters
// too, and its result must be released with g_free().
std::string lower(const std::string& s) {
  const std::string valid = sanitizeUtf8(s);
  gchar* down = g_utf8_strdown(valid.c_str(), -1);
  std::string out = down;
  g_free(down);
  return out;
}

}  // namespace

// Takes 16 scaled units off each side and fits one column per 300. At scale 1, a width of 700
// leaves 668 and gives 2 columns; a width of 300 gives 0, raised to 1.
int resultColumns(double width, double scale) {
  const double columns = std::floor((width - 2 * 16 * scale) / 300.0);
  return static_cast<int>(std::clamp(columns, 1.0, 3.0));
}

std::vector<std::string> parseTags(std::string_view text) {
  std::vector<std::string> tags;
  size_t start = 0;
  // Runs one step past the end so that the last piece is closed like the others. "ab,#cd" yields
  // "ab", an empty piece that the length test drops, and "cd".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ',' && text[i] != '#') continue;
    std::string piece = lower(trim(text.substr(start, i - start)));
    start = i + 1;
    if (utf16Length(piece) < 2) continue;
    if (std::find(tags.begin(), tags.end(), piece) != tags.end()) continue;
    tags.push_back(std::move(piece));
  }
  // Cut only after repeats are gone, so a duplicate never uses up one of the six places.
  if (tags.size() > 6) tags.resize(6);
  return tags;
}

std::optional<LibraryCategory> publishCategoryFor(std::string_view focusKind) {
  if (focusKind == "enem") return LibraryCategory::enem;
  if (focusKind == "olympiad") return LibraryCategory::olimpiada;
  return std::nullopt;
}

bool publishValid(std::string_view title, const std::optional<LibraryCategory>& category) {
  return utf16Length(trim(title)) >= 3 && category.has_value();
}

Json publishDocument(const StudyCycleGroup& group, bool includeRoutine,
                     const StudyCycleState* state,
                     const std::optional<std::vector<StudyWindow>>& windows) {
  Json document = StudyCycleExportService::instance().buildExportJson(
      group, includeRoutine, includeRoutine, state, includeRoutine ? windows : std::nullopt);
  // A document without a group object passes through unchanged.
  if (auto g = document.find("group"); g != document.end() && g->is_object())
    g->erase("targetDate");
  return document;
}

InstallChoicesState::InstallChoicesState(const LibraryItemDetail& detail) : detail_(detail) {
  isList_ = detail.item.mode == StudyGroupMode::lista;
  bool hasTopics = false;
  for (const auto& s : detail.subjects) {
    defaults_.push_back(s.difficulty);
    hasTopics = hasTopics || !s.topics.empty();
  }
  if (!isList_ && !detail.subjects.empty()) steps_.push_back(InstallStep::difficulty);
  if (hasTopics) steps_.push_back(InstallStep::known);
  // Added unconditionally, so steps_ is never empty and step() has a valid index. A list with
  // topics gets known and confirm; another mode without topics gets difficulty and confirm.
  steps_.push_back(InstallStep::confirm);
  difficulty_ = defaults_;
  // A title over 40 units is shortened here, so it differs from the item's own and choices() sends
  // it as a label.
  name = truncateUtf16(detail.item.title, 40);
}

bool InstallChoicesState::next() {
  if (lastStep()) return false;
  ++index_;
  return true;
}

bool InstallChoicesState::back() {
  if (index_ == 0) return false;
  --index_;
  return true;
}

std::string InstallChoicesState::counter() const {
  if (steps_.size() < 2) return {};
  return "Passo " + std::to_string(index_ + 1) + " de " + std::to_string(steps_.size());
}

void InstallChoicesState::setDifficulty(size_t subject, int64_t value) {
  if (subject < difficulty_.size()) difficulty_[subject] = value;
}

bool InstallChoicesState::isKnown(int64_t subject, int64_t topic) const {
  return std::find(known_.begin(), known_.end(), std::pair{subject, topic}) != known_.end();
}

// Repeating a call changes nothing, so a pair is never stored twice and knownIn() can simply
// count.
void InstallChoicesState::setKnown(int64_t subject, int64_t topic, bool known) {
  auto it = std::find(known_.begin(), known_.end(), std::pair{subject, topic});
  if (known && it == known_.end()) known_.emplace_back(subject, topic);
  if (!known && it != known_.end()) known_.erase(it);
}

int64_t InstallChoicesState::knownIn(size_t subject) const {
  return std::count_if(known_.begin(), known_.end(),
                       [&](const auto& p) { return p.first == int64_t(subject); });
}

void InstallChoicesState::toggleSubject(size_t subject) {
  if (subject >= detail_.subjects.size()) return;
  const int64_t n = int64_t(detail_.subjects[subject].topics.size());
  // Decided before the loop, since setKnown() changes the count. With 3 of 5 topics marked, the
  // other two get marked; the next call clears all five.
  const bool all = knownIn(subject) == n;
  for (int64_t t = 0; t < n; ++t) setKnown(int64_t(subject), t, !all);
}

// Leaves out what matches the item: a blank or unchanged name sets no label, and difficulties go
// as a full list once any one differs.
LibraryInstallChoices InstallChoicesState::choices() const {
  LibraryInstallChoices c;
  const std::string label = trim(name);
  if (!label.empty() && label != detail_.item.title) c.label = label;
  if (!isList_ && !usingDefaults()) c.difficulties = difficulty_;
  c.knownTopics = known_;
  c.applyRoutine = detail_.item.hasRoutine && applyRoutine;
  return c;
}

std::vector<std::string> InstallChoicesState::summary() const {
  std::vector<std::string> lines{detail_.item.sizeLabel()};
  if (!isList_)
    lines.push_back(usingDefaults() ? "Dificuldade padrão do ciclo"
                                    : "Dificuldade do jeito que você marcou");
  if (!known_.empty()) {
    const size_t n = known_.size();
    if (isList_)
      lines.push_back(std::to_string(n) + " já feito" + (n != 1 ? "s" : ""));
    else
      lines.push_back(std::to_string(n) + " " + (n == 1 ? "conteúdo vai" : "conteúdos vão") +
                      " direto para a revisão");
  }
  return lines;
}

}  // namespace pexaro::library
