#pragma once
// The text field of every e-mail and password entry on the sign-in screens: a filled rounded box
// with a prefix icon, a small label over the entry and an optional suffix button, purple and
// glowing while focused.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include "core/widgets/kit_widgets.h"

namespace pexaro {

class ImplicitValue;
class WidgetTickerProvider;

struct AuthTextFieldConfig {
  std::string label;
  std::string hint;
  char32_t prefixIcon = 0;
  std::optional<char32_t> suffixIcon;
  std::function<void()> onSuffixPressed;  // none: the suffix button is disabled
  bool obscureText = false;
  bool emailKeyboard = false;
  bool actionNext = false;  // enter moves on (its handler decides), else submits
  std::function<void()> onSubmitted;
  std::string name;  // widget name of the entry, for tests and accessibility
};

class AuthTextField : public Surface {
 public:
  explicit AuthTextField(AuthTextFieldConfig config);
  ~AuthTextField() override;

  Gtk::Entry& entry() { return entry_; }
  std::string text() const { return entry_.get_text(); }
  void setText(const std::string& text) { entry_.set_text(text); }
  void setEnabled(bool enabled);
  void setSuffixEnabled(bool enabled);
  void setObscure(bool obscure);
  void setSuffixIcon(char32_t icon);
  void setError(bool error);
  bool hasFocus() const { return hasFocus_; }
  // The suffix button (for tests).
  Surface* suffixButton() { return suffix_; }

 private:
  void onFocusChanged();
  void paintField(cairo_t* cr, double w, double h);

  AuthTextFieldConfig config_;
  Gtk::Entry entry_;
  GlyphIcon* prefix_ = nullptr;
  GlyphIcon* suffixGlyph_ = nullptr;
  Surface* suffix_ = nullptr;
  Gtk::Label* label_ = nullptr;
  bool hasFocus_ = false;
  bool error_ = false;
  bool suffixEnabled_ = true;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> focus_;
};

}  // namespace pexaro
