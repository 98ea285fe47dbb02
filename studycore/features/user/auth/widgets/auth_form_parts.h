#pragma once
// Buttons, the card surface, the "OU" divider and a width cap shared by the sign-in page, the
// recovery sheet and the new-password screen.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <gtkmm/bin.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

#include "core/theme/color.h"
#include "core/utils/app_message.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

// A full-width button with a label that a small spinner replaces while busy.
class AuthButton : public Surface {
 public:
  enum class Kind { primary, google, guardian, text };
  AuthButton(Kind kind, const std::string& label, std::function<void()> onTap);

  void setLabel(const std::string& label);
  std::string label() const { return label_->get_text(); }
  void setBusy(bool busy, const std::string& busyLabel = {});
  void setButtonEnabled(bool enabled);
  bool buttonEnabled() const { return enabled_; }

 private:
  void paint(cairo_t* cr, double w, double h);

  Kind kind_;
  Gtk::Stack stack_;
  Gtk::Box content_{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::Box busyBox_{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::Label* label_ = nullptr;
  Gtk::Label* busyLabel_ = nullptr;
  std::function<void()> onTap_;
  bool enabled_ = true;
};

// Paints `inner` once per size and state into an image and reuses it: blurred shadows are far too
// slow to redo for every backdrop frame. `margin` is the room drawn outside the allocation.
Surface::Painter cachedPainter(Surface::Painter inner, std::function<std::uint64_t()> state = {},
                               int margin = 0);

// The dark rounded card with a thin gold border and a deep shadow.
void paintAuthCard(cairo_t* cr, double w, double h, double radius = 24);
constexpr int kAuthCardShadow = 28;

// Toast options with only a display time.
inline AppMessageOptions toastLasting(std::chrono::milliseconds duration) {
  AppMessageOptions o;
  o.duration = duration;
  return o;
}

// "OU" in a small pill between two lines that fade towards the edges.
Gtk::Widget* authDivider();

}  // namespace pexaro
