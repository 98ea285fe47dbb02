#pragma once
// The confirmation and notice dialog of every window size: a round icon, a title, a subtitle or
// custom content, and one or two buttons. It grows in, and fades out before it leaves with the
// pressed button's result.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/router/router.h"
#include "core/theme/color.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

struct DialogAction {
  std::string label;
  char32_t icon = 0;
  // Its result becomes the dialog's; none: the button just closes the dialog.
  std::function<Task<std::any>()> onPressed;
  std::optional<bool> isDestructive;

  static DialogAction closing(std::string label) { return {std::move(label), 0, {}, {}}; }
  static DialogAction returning(std::string label, std::any value, char32_t icon = 0,
                                bool destructive = false);
};

struct CustomDialogConfig {
  char32_t icon = 0xE0F9;
  std::optional<Color> iconColor;
  std::string title;
  std::optional<std::string> subtitle;
  Gtk::Widget* content = nullptr;  // managed; shown instead of the subtitle
  DialogAction primaryAction;
  std::optional<DialogAction> secondaryAction;
  bool dismissible = true;
};

class CustomDialog {
 public:
  // Completes when the dialog has left, with the button's result or none.
  static PushResult show(Gtk::Widget& context, CustomDialogConfig config);
  // The card alone (gallery, tests); `stacked` is decided for `windowWidth`.
  static Gtk::Widget* buildCard(const CustomDialogConfig& config, double windowWidth);
};

}  // namespace pexaro
