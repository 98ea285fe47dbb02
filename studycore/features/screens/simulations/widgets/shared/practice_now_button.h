#pragma once
// "Treinar agora": creates a practice exam on the student's weak points at once (over one
// question source, or every source) and opens its room.

#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/theme/color.h"

namespace pexaro {

class Surface;

class PracticeNowButton : public Gtk::Box {
 public:
  PracticeNowButton(std::optional<std::string> source, Color colour);
  bool busy() const { return busy_; }
  // What a tap does: one practice at a time.
  void go();

 private:
  void build();
  static Task<void> run(PracticeNowButton* self, std::optional<std::string> source);
  std::optional<std::string> source_;
  Color colour_;
  bool busy_ = false;
};

}  // namespace pexaro
