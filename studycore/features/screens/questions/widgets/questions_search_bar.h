#pragma once
// The search field at the top of each bank tab (search icon, the text, a clear button while
// there is text, the filter button), and its wrapper that slides, fades and collapses it away.
// The field reports changes of its text only, never a cursor or selection move.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/cssprovider.h>
#include <gtkmm/entry.h>

#include "core/notify/change_notifier.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

class ImplicitValue;
class QuestionsDisplayNotifier;
class WidgetTickerProvider;

class QuestionsSearchBar : public Surface {
 public:
  QuestionsSearchBar(QuestionsDisplayNotifier& display, std::function<void(std::string)> onChanged,
                     std::function<void()> onFilter);
  ~QuestionsSearchBar() override;
  Gtk::Entry& entry() { return entry_; }
  // Sets the text without reporting it (the screen filling the field from the location).
  void setTextQuietly(const std::string& text);
  // Empties the field, reports the empty text once and keeps the focus in the field.
  void clear();
  int changesReported() const { return reported_; }

 private:
  void restyle();
  QuestionsDisplayNotifier& display_;
  std::function<void(std::string)> onChanged_;
  std::function<void()> onFilter_;
  Gtk::Entry entry_;
  GlyphIcon* searchIcon_ = nullptr;
  Surface* clearButton_ = nullptr;
  bool quiet_ = false;
  int reported_ = 0;
  Glib::RefPtr<Gtk::CssProvider> applied_;
  Subscription displayChanged_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> focus_;
};

// Shows or hides the bar: it slides up out of view and collapses towards its top (300 ms).
class AnimatedQuestionsSearchBar : public AnimatedReveal {
 public:
  explicit AnimatedQuestionsSearchBar(Gtk::Widget& child);
  void setVisibleBar(bool visible);
  bool visibleBar() const { return get_reveal_child(); }
};

}  // namespace pexaro
