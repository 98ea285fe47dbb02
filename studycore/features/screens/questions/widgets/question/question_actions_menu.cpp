/*
 * Builds a popover of icon and label rows under an anchor widget, with the display's colours baked
 * into a CSS provider. A click stores the row's action in a shared slot and starts the close; the
 * closed signal then schedules a step that deletes the popover and runs what the slot holds. A
 * dismissal takes the same path with the slot still empty.
 */
#include "features/screens/questions/widgets/question/question_actions_menu.h"

#include <memory>

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/popover.h>
#include <gtkmm/separator.h>

#include "core/theme/palette.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/shared/question_sheet_frame.h"
#include "features/screens/questions/widgets/shared/question_sheet_rules.h"

namespace pexaro {

Gtk::Widget* showQuestionActionsMenu(Gtk::Widget& anchor, std::vector<QuestionMenuEntry> entries,
                                     QuestionsDisplayNotifier& display) {
  // get_toplevel() returns the topmost ancestor even when that is no window, so get_is_toplevel()
  // has to confirm it.
  if (!anchor.get_toplevel() || !anchor.get_toplevel()->get_is_toplevel() || !anchor.get_realized())
    return nullptr;
  const bool dark = display.isDark();
  const Color bg = dark ? palette::kSurface : palette::kWhite, border = display.borderDefault(),
              hover = display.surfaceLight(), secondary = display.textSecondary(),
              primary = display.textPrimary();
  // Made with plain new and not make_managed: the closed handler below deletes it.
  auto* popover = new Gtk::Popover(anchor);
  popover->set_name("question-actions-menu");
  popover->set_position(Gtk::POS_BOTTOM);
  popover->set_size_request(240, -1);
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      "popover { background-color: " + bg.css() + "; border: 1px solid " + border.css() +
      "; border-radius: 12px; padding: 6px 0; box-shadow: 0 4px 16px rgba(0,0,0,0.35); }"
      " button.qam-row { background: none; border: none; box-shadow: none; border-radius: 0;"
      " min-height: 40px; padding: 0 14px; }"
      " button.qam-row:hover, button.qam-row:focus { background-color: " +
      hover.css() + "; }");
  popover->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  // Shared by the row handlers and the closed handler; an empty function means nothing was picked.
  auto chosen = std::make_shared<std::function<void()>>();
  for (auto& e : entries) {
    if (e.dividerBefore) {
      auto* sep = Gtk::make_managed<Gtk::Box>();
      // The 9 px box centres a 1 px line, leaving 4 px clear above and below.
      sep->set_size_request(-1, 9);
      auto* line = Gtk::make_managed<Surface>();
      line->set_size_request(-1, 1);
      line->set_valign(Gtk::ALIGN_CENTER);
      line->set_vexpand(true);
      line->setPainter([border](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgba(cr, border.redF(), border.greenF(), border.blueF(), border.opacity());
        cairo_fill(cr);
      });
      sep->pack_start(*line, Gtk::PACK_EXPAND_WIDGET);
      box->pack_start(*sep, Gtk::PACK_SHRINK);
    }
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name("menu-entry");
    button->set_relief(Gtk::RELIEF_NONE);
    button->get_style_context()->add_class("qam-row");
    // A provider added to a style context reaches that widget and not its children, so the qam-row
    // rules need it on each button.
    button->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* icon = Gtk::make_managed<GlyphIcon>(e.icon, 16, e.color.value_or(secondary));
    icon->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    // An entry coloured exactly kSheetRed tints its label too; another colour reaches the icon
    // alone.
    bool red = e.color && *e.color == kSheetRed;
    auto* label = sheetLabel(e.label, 13.5, 500, red ? kSheetRed : primary);
    row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    button->add(*row);
    // Copied, because `entries` is gone by the time a click arrives.
    auto action = e.onTap;
    button->signal_clicked().connect([popover, chosen, action] {
      *chosen = action;
      popover->popdown();
    });
    box->pack_start(*button, Gtk::PACK_SHRINK);
  }
  popover->add(*box);
  popover->show_all_children();
  popover->signal_closed().connect([popover, chosen] {
    // The chosen entry runs once the menu has gone; a dismissal runs nothing.
    beforeNextFrame([popover, chosen] {
      // Put off until here so that the popover isn't deleted inside its own closed signal. The
      // lambda's share of `chosen` keeps the action alive past the delete.
      delete popover;
      if (*chosen) (*chosen)();
    });
  });
  popover->popup();
  return popover;
}

}  // namespace pexaro
