#pragma once
// The join-by-code entry without a display: what typing or pasting leaves in the six boxes, and
// when the code is sent (once per complete code, never while a join runs).

#include <optional>
#include <string>

namespace pexaro {

class JoinCodeEntry {
 public:
  // The field's new text (typed or pasted): filtered to six capitals. Returns the code to join
  // when it just became complete and no join is running.
  std::optional<std::string> onText(const std::string& text);
  // The submit key or the button: the complete code, unless a join runs.
  std::optional<std::string> onSubmit();
  void joinFinished() { submitting_ = false; }

  const std::string& code() const { return code_; }
  bool complete() const;
  bool submitting() const { return submitting_; }
  // The box the next character fills; none once the code is complete.
  std::optional<std::size_t> activeBox() const;
  // The character of box i, empty for an empty box.
  std::string box(std::size_t i) const;

 private:
  std::string code_;
  bool submitting_ = false;
};

}  // namespace pexaro
