/*
 * Builds the pieces of the question menus (hover buttons, the actions sheet, the details grid, the
 * tag chips) and carries out what they lead to: showing a sheet, opening the AI chat, copying
 * text. The builders return managed widgets that the caller must place in a container, and they
 * read the display's colours once, so a theme change shows only after a rebuild. A tap on a sheet
 * tile closes the sheet first and then runs the tile's action. Two process-wide values steer the
 * chat: a router override and a hand-off that gets the question before any route is pushed.
 */
#include "features/screens/questions/widgets/shared/question_menu_parts.h"

#include <glibmm/main.h>
#include <glibmm/ustring.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include "core/app/my_app.h"
#include "core/user/ai_access.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/shared/question_sheet_frame.h"

namespace pexaro {

namespace {

using canvas::roundedRect;
using canvas::setColour;

// The child is packed to take all the spare room of the box; without that room the centre
// alignment would have nothing to centre it in.
void qmpCentreIn(Surface& s, Gtk::Widget& child) {
  child.set_halign(Gtk::ALIGN_CENTER);
  child.set_valign(Gtk::ALIGN_CENTER);
  child.set_vexpand(true);
  s.box().pack_start(child, Gtk::PACK_EXPAND_WIDGET);
}

// Meant for surfaces whose painter reads hovered(): the redraw here is what makes their highlight
// appear and vanish.
void qmpHoverPointer(Surface& s) {
  s.setHoverable(true);
  Surface* self = &s;
  s.signalHover().connect([self](bool in) {
    // There is no window before the widget is realized. An empty cursor on leaving gives back the
    // one inherited from the parent window.
    if (auto win = self->get_window())
      win->set_cursor(in ? Gdk::Cursor::create(self->get_display(), "pointer")
                         : Glib::RefPtr<Gdk::Cursor>());
    self->queue_draw();
  });
}

}  // namespace

Surface* menuIconAction(char32_t icon, const std::string& tooltip, Color color,
                        std::function<void()> onTap, const std::string& name) {
  auto* s = Gtk::make_managed<Surface>();
  s->set_name(name);
  s->set_size_request(30, 30);
  s->set_valign(Gtk::ALIGN_CENTER);
  // The painter holds a bare pointer to the surface it is set on, so it must not be handed to
  // anything that outlives that surface.
  s->setPainter([s, color](cairo_t* cr, double w, double h) {
    if (!s->hovered()) return;
    roundedRect(cr, 0, 0, w, h, 8);
    setColour(cr, color.withOpacity(0.12));
    cairo_fill(cr);
  });
  qmpCentreIn(*s, *Gtk::make_managed<GlyphIcon>(icon, 15, color));
  s->setOnTap(std::move(onTap));
  qmpHoverPointer(*s);
  OverlayHost::attachTooltip(*s, tooltip);
  return s;
}

// Same hover behaviour as menuIconAction, with a slightly larger box and glyph, a fixed widget
// name and no tooltip.
Surface* menuMoreButton(Color color, std::function<void()> onTap) {
  auto* s = Gtk::make_managed<Surface>();
  s->set_name("question-menu-more");
  s->set_size_request(32, 32);
  s->set_valign(Gtk::ALIGN_CENTER);
  s->setPainter([s, color](cairo_t* cr, double w, double h) {
    if (!s->hovered()) return;
    roundedRect(cr, 0, 0, w, h, 8);
    setColour(cr, color.withOpacity(0.12));
    cairo_fill(cr);
  });
  qmpCentreIn(*s, *Gtk::make_managed<GlyphIcon>(kMenuMoreIcon, 18, color));
  s->setOnTap(std::move(onTap));
  qmpHoverPointer(*s);
  return s;
}

// Each tile is a row with a tinted icon box, then a title over a subtitle. The tile highlight
// shows on hover and also while pressed.
Gtk::Widget* buildActionsSheet(QuestionsDisplayNotifier& display, const std::string& title,
                               std::vector<SheetTileSpec> tiles) {
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  list->set_margin_top(8);
  list->set_margin_bottom(16);
  list->set_margin_start(10);
  list->set_margin_end(10);
  const Color secondary = display.textSecondary(), primary = display.textPrimary(),
              tertiary = display.textTertiary(), hover = display.surfaceLight();
  for (auto& t : tiles) {
    auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 14);
    tile->set_name(t.name);
    tile->setPadding({10, 10, 10, 10});
    tile->setPainter([tile, hover](cairo_t* cr, double w, double h) {
      if (!tile->hovered() && !tile->pressed()) return;
      roundedRect(cr, 0, 0, w, h, 12);
      setColour(cr, hover);
      cairo_fill(cr);
    });
    // A tile without a colour of its own gets the secondary text colour for its icon, and the 10 %
    // fill and 20 % border of the box derive from the same tone.
    Color tone = t.color.value_or(secondary);
    auto* lead = Gtk::make_managed<Surface>();
    lead->set_size_request(36, 36);
    lead->set_valign(Gtk::ALIGN_CENTER);
    lead->setPainter([tone](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 10, tone.withOpacity(0.10), tone.withOpacity(0.20));
    });
    qmpCentreIn(*lead, *Gtk::make_managed<GlyphIcon>(t.icon, 17, tone));
    tile->box().pack_start(*lead, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    texts->set_valign(Gtk::ALIGN_CENTER);
    // Only the exact sheet red also colours the title; any other tile colour stays on the icon
    // box.
    bool report = t.color && *t.color == kSheetRed;
    texts->pack_start(*sheetLabel(t.title, 14, 500, report ? kSheetRed : primary),
                      Gtk::PACK_SHRINK);
    texts->pack_start(*sheetLabel(t.subtitle, 12, 400, tertiary), Gtk::PACK_SHRINK);
    tile->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    // Copied into the tap handler, since `tiles` is gone once this function returns. A tile with
    // an empty action just closes the sheet.
    auto action = t.action;
    tile->setOnTap([tile, action] {
      // Close first, so what the action opens replaces the sheet instead of stacking on it.
      OverlayHost::closeModalOf(*tile);
      if (action) beforeNextFrame(action);
    });
    qmpHoverPointer(*tile);
    list->pack_start(*tile, Gtk::PACK_SHRINK);
  }
  QuestionSheetHeader h;
  h.icon = kMenuMoreIcon;
  h.iconColor = display.primaryAccent();
  h.title = title;
  h.titleSize = 14;
  h.titleWeight = 600;
  h.closeButton = false;
  return questionSheetFrame(display, h, *list, "question-actions-sheet");
}

// Subject and discipline share one glyph.
char32_t detailIconGlyph(DetailIcon icon) {
  switch (icon) {
    case DetailIcon::olympiad:
      return 0xE373;  // trophy
    case DetailIcon::year:
      return 0xE063;  // calendar
    case DetailIcon::subject:
    case DetailIcon::discipline:
      return 0xE05F;  // book-open
    case DetailIcon::level:
      return 0xE529;  // layers
    case DetailIcon::difficulty:
      return 0xE1BF;  // gauge
    case DetailIcon::type:
      return 0xE0CC;  // file-text
    case DetailIcon::alternatives:
      return 0xE106;  // list
    case DetailIcon::number:
      return 0xE0EF;  // hash
    case DetailIcon::language:
      return 0xE0FE;  // languages
    case DetailIcon::attempts:
      return 0xE146;  // repeat
    case DetailIcon::lastResult:
      return 0xE226;  // circle-check
  }
  // Reached only by a value that has no case above.
  return 0xE0F9;
}

// Fills the grid row by row in the order of `items`. `columns` must be at least 1, as it divides
// the index. At a width of 624 with 3 columns each card gets (624 - 24) / 3 = 200.
Gtk::Widget* detailsGrid(const std::vector<DetailItem>& items, int columns,
                         QuestionsDisplayNotifier& display) {
  // Equal columns 12 apart: each card is (width - (columns - 1) × 12) / columns.
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("details-grid");
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(12);
  grid->set_row_spacing(12);
  const Color fill = display.surfaceLight(), tertiary = display.textTertiary();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DetailItem& item = items[i];
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
    card->set_name("detail-card");
    card->setPadding({12, 12, 12, 12});
    card->set_hexpand(true);
    Color edge = item.color.withOpacity(0.20);
    card->setPainter([fill, edge](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 12, fill, edge);
    });
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* icon = Gtk::make_managed<GlyphIcon>(detailIconGlyph(item.icon), 12, item.color);
    icon->set_valign(Gtk::ALIGN_CENTER);
    top->pack_start(*icon, Gtk::PACK_SHRINK);
    LabelStyle ls;
    ls.size = 9;
    ls.weight = 600;
    ls.letterSpacing = 0.8;
    ls.colour = tertiary;
    ls.ellipsize = true;
    // Glib::ustring changes case by UTF-8 character, so accented letters in a label are raised
    // too, which a byte-wise conversion would miss.
    auto* label = styledLabel(Glib::ustring(item.label).uppercase(), ls);
    label->set_name("detail-label");
    top->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    card->box().pack_start(*top, Gtk::PACK_SHRINK);
    LabelStyle vs;
    vs.size = 14;
    vs.weight = 600;
    vs.colour = item.color;
    vs.wrap = true;
    auto* value = styledLabel(item.value, vs);
    value->set_name("detail-value");
    // The line limit works only together with wrapping and an ellipsis: a long value breaks once
    // and is then cut at the end of its second line.
    value->set_lines(2);
    value->set_ellipsize(Pango::ELLIPSIZE_END);
    card->box().pack_start(*value, Gtk::PACK_SHRINK);
    // With 3 columns, index 4 lands in column 1 of row 1.
    grid->attach(*card, static_cast<int>(i) % columns, static_cast<int>(i) / columns);
  }
  // A last row shorter than the others keeps the same column widths.
  for (int c = static_cast<int>(items.size()); c < columns; ++c) {
    auto* filler = Gtk::make_managed<Gtk::Box>();
    filler->set_hexpand(true);
    grid->attach(*filler, c, 0);
  }
  return grid;
}

// The heading is added even for an empty list, so a caller that wants no block without tags has to
// check first.
Gtk::Widget* tagsBlock(const std::vector<std::string>& tags, QuestionsDisplayNotifier& display) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  col->set_name("details-tags");
  LabelStyle cs;
  cs.size = 10;
  cs.weight = 700;
  cs.letterSpacing = 1.0;
  cs.colour = display.textTertiary();
  col->pack_start(*styledLabel("TAGS", cs), Gtk::PACK_SHRINK);
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_column_spacing(6);
  flow->set_row_spacing(6);
  // GTK's default limit is 7 per line, which would break a row of short tags long before the width
  // is used up.
  flow->set_max_children_per_line(40);
  flow->set_homogeneous(false);
  for (const auto& tag : tags) {
    auto* chip = Gtk::make_managed<Surface>();
    chip->setPadding({10, 4, 10, 4});
    // A radius of half the height rounds the ends fully, whatever height the text gives the chip.
    chip->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, h / 2, kSheetPurple.withOpacity(0.10),
                           kSheetPurple.withOpacity(0.30));
    });
    chip->box().pack_start(*sheetLabel("#" + tag, 12, 400, kSheetLilac), Gtk::PACK_SHRINK);
    // Keeps the chip at its natural width when the flow box hands its cell more room than the text
    // needs.
    chip->set_halign(Gtk::ALIGN_START);
    flow->add(*chip);
  }
  col->pack_start(*flow, Gtk::PACK_SHRINK);
  return col;
}

// Filled by position, so the order here has to follow the field order of DesktopDialogPalette.
DesktopDialogPalette bankDialogPalette(QuestionsDisplayNotifier& display) {
  auto p = display.dialogPalette();
  return DesktopDialogPalette{p.surface,       p.border,       p.subtleBorder,   p.primaryText,
                              p.secondaryText, p.tertiaryText, p.pageBackground, p.raisedSurface};
}

// `card` must be a heap widget, and the caller gives it up here: after a call that found no host
// it may already be deleted.
PushResult presentQuestionSheet(Gtk::Widget& context, Gtk::Widget& card, double heightFraction) {
  auto* host = OverlayHost::of(context);
  if (!host) {
    // Not in a window with an overlay layer: nothing to show it on.
    if (!card.get_parent()) delete &card;
    return PushResult();
  }
  SheetOptions options;
  options.maxHeightFraction = heightFraction;
  return host->showSheet(card, options);
}

// Returns a reference, so assigning to the call sets the override and assigning null removes it.
// The pointer is not owned: whoever sets it must clear it before the router goes away.
Router*& questionMenuRouterOverride() {
  static Router* router = nullptr;
  return router;
}

// The override wins. Without it, the app's router is asked for only when an app instance exists,
// so callers must handle null.
Router* questionMenuRouter() {
  if (Router* r = questionMenuRouterOverride()) return r;
  return MyApp::instance() ? &appRouter() : nullptr;
}

// Needs both access to the AI and a router that resolves the chat route without an error. A
// hand-off alone is not enough, as it is not looked at here.
bool askAiOffered() {
  if (!AiAccess::allowed()) return false;
  Router* router = questionMenuRouter();
  return router && router->resolve("/ai-chat", {}).error.empty();
}

namespace {

// `owner` only identifies who set the hand-off; it is compared and never dereferenced.
struct AskAiHandOff {
  const void* owner = nullptr;
  std::function<bool(const Json&)> take;
};

AskAiHandOff& askAiHandOff() {
  static AskAiHandOff handOff;
  return handOff;
}

}  // namespace

// There is one slot, so a new hand-off replaces the earlier one whoever set it.
void setAskAiHandOff(const void* owner, std::function<bool(const Json& attachment)> handOff) {
  askAiHandOff() = {owner, std::move(handOff)};
}

// Clears only the caller's own entry. If A sets a hand-off, B replaces it and A is then torn down,
// A's call leaves B's in place.
void clearAskAiHandOff(const void* owner) {
  if (askAiHandOff().owner == owner) askAiHandOff() = {};
}

// The hand-off returns true when it has taken the question; on false, or with none set, the chat
// route is pushed instead. Without a router nothing happens.
void openAiChatWithQuestion(const Json& attachment) {
  // Copied: the hand-off may close the bank that set it.
  if (auto take = askAiHandOff().take; take && take(attachment)) return;
  Router* router = questionMenuRouter();
  if (!router) return;
  Json extra = Json::object();
  extra["questionAttachment"] = attachment;
  // The std::any holds a Json, so the route's reader must cast to exactly that type.
  router->push("/ai-chat", std::any(extra));
}

// `context` gives both the display whose clipboard is used and the place for the message, so it
// must be alive when this is called.
void copyTextWithToasts(Gtk::Widget& context, const std::string& text, const std::string& success,
                        const std::string& failure) {
  // Taken before the clipboard work: storing can run the main loop while a clipboard manager
  // fetches the text, and the widget may be destroyed in that time.
  auto alive = widgetLifetime(context);
  Glib::RefPtr<Gtk::Clipboard> clipboard;
  if (auto display = context.get_display()) clipboard = Gtk::Clipboard::get_for_display(display);
  if (!clipboard) {
    if (alive) AppMessage::error(context, failure);
    return;
  }
  clipboard->set_text(text);
  // Other programs read it from here even after the window closes.
  clipboard->store();
  if (alive) AppMessage::success(context, success);
}

}  // namespace pexaro
