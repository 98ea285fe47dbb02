#pragma once
// The chat's one kind of pop-up menu: a small frame laid over the window just above or below the
// control it belongs to, with its rows (items and dividers). It closes on a chosen row, Esc or a
// click outside, and its result tells the caller which row was chosen.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/bin.h>

#include "core/router/router.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "features/screens/ai/widgets/ai_chat_rules.h"

namespace pexaro {
class ImplicitValue;
class WidgetTickerProvider;
}  // namespace pexaro

namespace pexaro::aichat {

struct AiDropdownItemOptions {
  std::string label;
  std::string subtitle;            // empty: none
  char32_t icon = 0;               // shown when there is no leading view
  Gtk::Widget* leading = nullptr;  // managed; taken over
  bool selected = false;
  bool enabled = true;
  bool destructive = false;  // label and icon in the warning red ("Excluir")
  std::function<void()> onTap;
};

// One row of a menu. Its highlight eases in when it is selected, or hovered while enabled.
class AiDropdownItem : public Surface {
 public:
  AiDropdownItem(AiDropdownItemOptions options, AiLayout layout);
  ~AiDropdownItem() override;
  bool highlighted() const;
  bool selected() const { return options_.selected; }
  bool enabled() const { return options_.enabled; }

 private:
  AiDropdownItemOptions options_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> highlight_;
};

// A one-pixel line across the menu.
Gtk::Widget* aiDropdownDivider();

class AiDropdown {
 public:
  using Builder = std::function<Gtk::Widget*(AiLayout)>;
  // Opens the rows `build` makes next to `anchor`. Completes with the value the menu was closed
  // with, or an empty value when it closed without one or could not open (no overlay host, or
  // an anchor not laid out yet).
  static PushResult show(Gtk::Widget& anchor, AiDropdownSide side, Builder build,
                         AiDropdownAlignment alignment = AiDropdownAlignment::centreLeft,
                         double width = 268);
  // Closes the menu that holds `inside` (a row), with `value` as its result.
  static bool close(Gtk::Widget& inside, std::any value = {});
  // The menu frame that holds `inside`, or null.
  static Gtk::Widget* frameOf(Gtk::Widget& inside);
};

enum class AiQualitySelectorVariant { appBar, composer };

// What the quality selector reads of the chat controller and the one change it asks of it.
struct AiQualitySource {
  std::function<std::vector<AiQualityLevel>()> levels;
  std::function<AiQualityLevel()> active;
  std::function<void(const std::string& id)> setQuality;
};

// The answer quality in force, and its menu of the levels on a tap: "Pexaro AI · Rápido" in the
// compact app bar, a pill in the wide composer.
class AiQualitySelector : public Surface {
 public:
  AiQualitySelector(AiQualitySource source, AiQualitySelectorVariant variant);
  ~AiQualitySelector() override;
  void open();

 private:
  AiQualitySource source_;
  AiQualitySelectorVariant variant_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
};

}  // namespace pexaro::aichat
