#pragma once
// Choosing what a focus session is for: the pill of the current activity on the timer screen,
// and the selector of the whole catalogue (a sheet of two columns on narrow windows, a desktop
// dialog of three from 700 wide) that leads to the activity form.

#include <functional>
#include <memory>
#include <string>

#include "core/router/router.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/timer/models/activity_item.h"

namespace pexaro {

class ImplicitValue;
class WidgetTickerProvider;

// The current activity as a pill: icon, label and, while enabled, a hint that it opens the
// selector. Disabled (a run is going) it is dimmed and neither reacts to the pointer nor taps.
class ActivityCard : public Surface {
 public:
  ActivityCard(ActivityItem item, bool enabled, std::function<void()> onTap);
  ~ActivityCard() override;
  void setItem(const ActivityItem& item, bool enabled);
  bool enabled() const { return enabled_; }
  const ActivityItem& item() const { return item_; }

 private:
  void restyle();
  ActivityItem item_;
  bool enabled_;
  std::function<void()> onTap_;
  GlyphIcon* icon_ = nullptr;
  GlyphIcon* hint_ = nullptr;
  Gtk::Label* label_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_, scale_;
};

class ActivitySelectorSheet {
 public:
  // Completes with the chosen key (std::string), or none when closed without a choice, and when
  // it hands over to the activity form (create or edit).
  static PushResult show(Gtk::Widget& context, const std::string& currentKey);
};

}  // namespace pexaro
