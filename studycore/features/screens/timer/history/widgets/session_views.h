#pragma once
// A saved session as a card of the narrow list, as a row of the wide table (with its day header
// and the table's column header), and in full as a sheet or a dialog.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/timer/history/widgets/focus_panel_rules.h"
#include "features/screens/timer/models/timer_session_entry.h"

namespace pexaro {

class ImplicitValue;
class WidgetTickerProvider;

// One card of the "Sessões" list, re-bound to another session as the list scrolls; an optional
// day header stands above it.
class SessionListItem : public Gtk::Box {
 public:
  SessionListItem();
  ~SessionListItem() override;
  void show(const TimerSessionEntry& session, const std::optional<std::string>& dayHeader,
            std::function<void()> onTap);
  Surface& card() { return card_; }

 private:
  Gtk::Label header_;
  Surface card_{Gtk::ORIENTATION_VERTICAL, 8};
  Color accent_{palette::kBrandPurple};
  // Built once; a bind changes their text, colour and visibility. Only the tag chips are
  // rebuilt, and only when the tags change.
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* name_ = nullptr;
  Gtk::Label* times_ = nullptr;
  Gtk::Widget* badge_ = nullptr;
  Gtk::Label* badgeText_ = nullptr;
  Gtk::Label* duration_ = nullptr;
  Gtk::Box* tags_ = nullptr;
  std::vector<std::string> shownTags_;
  Gtk::Box* notes_ = nullptr;
  Gtk::Label* notesText_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
};

// One line of the wide table: a day header or a session row.
class SessionTableLine : public Gtk::Box {
 public:
  SessionTableLine();
  void showHeader(const focus_panels::TableDayHeader& header, bool first);
  void showSession(const TimerSessionEntry& session, std::function<void()> onOpen,
                   std::function<void()> onDelete);
};

// The table's column titles.
Gtk::Widget* sessionTableColumnHeader(const Responsive& r);

class SessionDetailsSheet {
 public:
  // A dialog from 700 wide, else a bottom sheet; completes when it closes.
  static PushResult show(Gtk::Widget& context, const TimerSessionEntry& session,
                         std::function<void()> onDelete, std::function<void()> onEdit);
};

}  // namespace pexaro
