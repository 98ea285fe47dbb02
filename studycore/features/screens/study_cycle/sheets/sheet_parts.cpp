/*
 * Builds the widgets the cycle's forms are put together from and shows a finished form as a dialog
 * or a bottom sheet. Labels are filled through a LabelStyle, while buttons, chips and tiles are
 * Surfaces that draw their own background in a painter callback. Widgets come from make_managed,
 * so the container they are packed into owns them and callers must not delete the returned
 * pointers. Choices such as selected or open are fixed when a widget is built, so a form rebuilds
 * it to show a new state; SheetButton instead has setters for its text, fill, icon and busy state.
 */
#include "features/screens/study_cycle/sheets/sheet_parts.h"

#include "core/widgets/focus_ring.h"
#include "core/widgets/interaction.h"

#include <algorithm>

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/overlay_host.h"

namespace pexaro::cycle {

namespace sheet_parts_detail {
// Weighted brightness with the channels from 0 to 1; the weights add up to 1, so the result has
// the same range. Yellow (1, 1, 0) gives 0.886 and counts as light, pure green gives 0.587 and
// just misses the 0.6 limit.
bool lightFill(Color c) {
  const double r = c.redF(), g = c.greenF(), b = c.blueF();
  return 0.299 * r + 0.587 * g + 0.114 * b > 0.6;
}
}  // namespace sheet_parts_detail
using namespace sheet_parts_detail;

Gtk::Label* sheetLabel(const std::string& text, double size, int weight, Color colour, bool wrap) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  auto* l = styledLabel(text, st);
  // Outside text (names) is shown as it is written, never read as markup.
  l->set_use_markup(false);
  return l;
}

Gtk::Label* viewLabel(const std::string& text, double size, int weight, Color colour, int lines) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.ellipsize = lines == 1;
  st.wrap = lines != 1;
  Gtk::Label* l = styledLabel(text, st);
  if (lines > 1) {
    // GTK applies a line limit only to a label that both wraps and ellipsizes. The style above
    // sets wrapping alone for more than one line, so the ellipsis is switched on here.
    l->set_lines(lines);
    l->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  return l;
}

Gtk::Label* screenLabel(const std::string& text, double size, int weight, Color colour) {
  Gtk::Label* l = sheetLabel(text, size, weight, colour, true);
  // Breaks between words first and inside a word only when it doesn't fit. With plain word
  // wrapping, one long word would set the label's minimum width.
  l->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  return l;
}

Surface* screenIconButton(const std::string& name, char32_t icon, const std::string& tooltip,
                          std::function<void(Gtk::Widget&)> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name(name);
  b->setPadding(EdgeInsets::all(8));
  b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 20, kSheetGrey), false, false);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->setHoverable(true);
  b->setCursorName("pointer");
  // The callback is copied into the lambda because it runs long after this call has returned. The
  // button passes itself, so a menu can be placed against it.
  b->setOnTap([b, onTap] { onTap(*b); });
  OverlayHost::attachTooltip(*b, tooltip);
  return b;
}

Gtk::ScrolledWindow* screenScroller(const std::string& name) {
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name(name);
  // No horizontal scrolling means the content's minimum width becomes the scroller's own, so wide
  // content has to wrap.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_vexpand(true);
  // A scroller would make a viewport by itself for plain content, but with its default frame.
  // Making it here, on the scroller's own adjustments, lets the frame be removed. The scroller
  // holds one child, so content must be added to this viewport.
  auto* viewport =
      Gtk::make_managed<Gtk::Viewport>(scroll->get_hadjustment(), scroll->get_vadjustment());
  viewport->set_shadow_type(Gtk::SHADOW_NONE);
  scroll->add(*viewport);
  return scroll;
}

// An `icon` of 0 means no icon: icon_ then stays null, and setIcon, setFill and setBusy skip it.
// The spinner is made in any case and waits hidden for setBusy.
SheetButton::SheetButton(const std::string& name, const std::string& text, char32_t icon,
                         Color fill, bool filled, std::function<void()> onTap)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 8), fill_(fill), filled_(filled) {
  set_name(name);
  setPadding({18, 12, 18, 12});
  box().set_halign(Gtk::ALIGN_CENTER);
  // The same choice as foreground(), which setFill uses later; the two have to stay in step or a
  // repainted button changes its text colour rule.
  const Color fg = filled ? (lightFill(fill) ? palette::kPageBackground : kSheetWhite) : kSheetGrey;
  if (icon) {
    icon_ = Gtk::make_managed<GlyphIcon>(icon, 16, fg);
    // Shown or hidden by setBusy alone, whatever shows the rest of the sheet.
    icon_->set_no_show_all(true);
    // The no-show-all flag also keeps the form's show_all from reaching the icon, so it has to be
    // shown by hand once. The spinner below gets no such call and starts hidden.
    icon_->show();
    box().pack_start(*icon_, false, false);
  }
  auto* spinner = Gtk::make_managed<ArcSpinner>(16, 2, fg);
  spinner->set_no_show_all(true);
  spinner_ = spinner;
  box().pack_start(*spinner, false, false);
  text_ = sheetLabel(text, 14, 700, fg);
  box().pack_start(*text_, false, false);
  setHoverable(true);
  // Reads the fill, hover and enabled state at each draw, so a setter only has to change the field
  // and queue a redraw. A disabled filled button is drawn at half opacity and doesn't react to
  // hovering.
  setPainter([this](cairo_t* cr, double w, double h) {
    const bool on = tappable();
    if (filled_) {
      Color c = on ? fill_ : fill_.withOpacity(0.5);
      if (hovered() && on) c = Color::lerp(c, palette::kWhite, 0.1);
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, c);
      cairo_fill(cr);
    } else {
      canvas::borderedRect(cr, w, h, 12, hovered() && on ? palette::kTile : palette::kTransparent,
                           palette::kDivider);
    }
  });
  setOnTap(std::move(onTap));
}

void SheetButton::setText(const std::string& text) {
  text_->set_text(text);
}

Color SheetButton::foreground() const {
  return filled_ ? (lightFill(fill_) ? palette::kPageBackground : kSheetWhite) : kSheetGrey;
}

// Changes the fill and everything whose contrast depends on it: a move from a dark to a light fill
// turns the label and icon dark as well.
void SheetButton::setFill(Color fill) {
  fill_ = fill;
  const Color fg = foreground();
  // The whole style is applied again, so size and weight must repeat the constructor's values or
  // the label would change shape with its colour.
  LabelStyle st;
  st.size = 14;
  st.weight = 700;
  st.colour = fg;
  applyLabelStyle(*text_, st);
  // The cast of a null icon_ gives null, so a button without an icon passes through here
  // untouched.
  if (auto* glyph = dynamic_cast<GlyphIcon*>(icon_)) glyph->setColour(fg);
  queue_draw();
}

void SheetButton::setIcon(char32_t icon) {
  if (auto* glyph = dynamic_cast<GlyphIcon*>(icon_)) glyph->setCodePoint(icon);
}

// Icon and spinner are both 16 wide and trade places, so the label of a button with an icon
// doesn't shift. The text is left to the caller's setText. Ending the busy state also enables the
// button, whatever disabled it before.
void SheetButton::setBusy(bool busy) {
  setEnabled(!busy);
  if (icon_) icon_->set_visible(!busy);
  spinner_->set_visible(busy);
  queue_draw();
}

Surface* choiceChip(const std::string& name, const std::string& label, bool selected, Color accent,
                    bool enabled, std::function<void()> onTap) {
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  c->set_name(name);
  c->setPadding({14, 8, 14, 8});
  c->box().pack_start(*sheetLabel(label, 13, selected ? 700 : 500, selected ? accent : kSheetGrey),
                      false, false);
  // The selection and accent are captured by value, so a new choice needs a new chip. Half the
  // height as radius gives fully round ends.
  c->setPainter([selected, accent](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, selected ? accent.withOpacity(0.22) : palette::kSurface,
                         selected ? accent.withOpacity(0.5) : palette::kDivider);
  });
  c->setHoverable(enabled);
  c->setEnabled(enabled);
  c->setOnTap(std::move(onTap));
  return c;
}

Gtk::Widget* chipWrap(const std::vector<Gtk::Widget*>& chips) {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_homogeneous(false);
  flow->set_row_spacing(8);
  flow->set_column_spacing(8);
  // GTK's default is 7 per line, which would break a row of short chips early on a wide panel.
  flow->set_max_children_per_line(12);
  flow->set_activate_on_single_click(false);
  for (auto* chip : chips) {
    flow->add(*chip);
  }
  // These children are the wrappers the flow box puts around each chip. Aligned to the start, a
  // chip keeps its natural width instead of filling its column; without focus of their own, the
  // wrappers don't add a keyboard stop before each chip.
  for (auto* child : flow->get_children()) {
    child->set_halign(Gtk::ALIGN_START);
    child->set_can_focus(false);
  }
  // GTK's flow box takes Tab through its own cursor, which sometimes leaves the keys on no chip
  // and jumps out of the form: Tab goes chip by chip instead.
  tabThroughFlow(*flow);
  return flow;
}

Gtk::Widget* switchRow(const std::string& name, const std::string& title,
                       const std::string& subtitle, bool on, bool enabled,
                       std::function<void(bool)> onToggle) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* t = sheetLabel(title, 14, 600, kSheetWhite, true);
  t->set_xalign(0);
  col->pack_start(*t, false, false);
  auto* st = sheetLabel(subtitle, 12, 400, kSheetMuted, true);
  st->set_xalign(0);
  col->pack_start(*st, false, false);
  row->pack_start(*col, true, true);
  auto* sw = Gtk::make_managed<Gtk::Switch>();
  sw->set_name(name);
  // Set before the signal is connected, so the starting position doesn't call `onToggle`. A later
  // set_active from code would call it, as the signal follows the property and not the tap.
  sw->set_active(on);
  sw->set_valign(Gtk::ALIGN_CENTER);
  sw->set_sensitive(enabled);
  showFocusRing(*sw);
  sw->property_active().signal_changed().connect(
      [sw, cb = std::move(onToggle)] { cb(sw->get_active()); });
  row->pack_end(*sw, false, false);
  return row;
}

void ringedRect(cairo_t* cr, double w, double h, double radius, Color fill, Color border,
                double width) {
  canvas::roundedRect(cr, 0, 0, w, h, radius);
  canvas::setColour(cr, fill);
  cairo_fill(cr);
  // Cairo centres a stroke on its path, so the path moves in by half the width. For a box 100 wide
  // and a border of 2 it runs from 1 to 99 and the stroke covers 0 to 2 and 98 to 100. The radius
  // shrinks by the same half to stay parallel, and never below 0.
  const double half = width / 2;
  canvas::roundedRect(cr, half, half, w - width, h - width, std::max(0.0, radius - half));
  canvas::setColour(cr, border);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Works on bytes, which can't cut a UTF-8 character because the blanks are all ASCII. A text of
// blanks alone ends with both indices equal and gives an empty string.
std::string trimmedText(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t a = 0, b = text.size();
  while (a < b && blank(text[a])) ++a;
  while (b > a && blank(text[b - 1])) --b;
  return std::string(text.substr(a, b - a));
}

Gtk::Entry* sheetEntry(const std::string& name, const std::string& hint, int maxChars,
                       bool capitalise) {
  auto* e = Gtk::make_managed<Gtk::Entry>();
  e->set_name(name);
  e->set_placeholder_text(hint);
  // GTK reads a maximum of 0 as no limit.
  e->set_max_length(maxChars);
  // A hint for input methods such as on-screen keyboards; the typed text itself isn't changed.
  e->set_input_hints(capitalise ? Gtk::INPUT_HINT_UPPERCASE_SENTENCES : Gtk::INPUT_HINT_NONE);
  e->set_hexpand(true);
  return e;
}

Gtk::Label* sectionTitle(const std::string& text, int marginTop) {
  auto* l = sheetLabel(text, 13, 600, kSheetWhite);
  l->set_xalign(0);
  l->set_margin_top(marginTop);
  l->set_margin_bottom(8);
  return l;
}

// The tile keeps no open state: a tap only calls `onToggle`, and the caller builds a new tile with
// the other `open`. Content is packed only when open, so a closed tile can be given null.
Gtk::Widget* collapsibleTile(const std::string& name, char32_t icon, Color accent,
                             const std::string& title, const std::string& subtitle, bool open,
                             Gtk::Widget* content, std::function<void()> onToggle) {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  tile->set_name(name);
  tile->setPadding({14, 10, 14, 10});
  tile->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, palette::kPageBackground, palette::kTileBorder);
  });
  auto* head = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  head->set_name(name + "-head");
  if (icon) head->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 18, accent), false, false);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* t = sheetLabel(title, 14, 600, kSheetWhite, true);
  t->set_xalign(0);
  col->pack_start(*t, false, false);
  if (!subtitle.empty()) {
    auto* st = sheetLabel(subtitle, 12, 400, kSheetMuted, true);
    st->set_name(name + "-subtitle");
    st->set_xalign(0);
    col->pack_start(*st, false, false);
  }
  head->box().pack_start(*col, true, true);
  head->box().pack_end(*Gtk::make_managed<GlyphIcon>(open ? 0xE070 : 0xE06D, 16, kSheetGrey), false,
                       false);
  head->setHoverable(true);
  head->setOnTap(std::move(onToggle));
  tile->box().pack_start(*head, false, false);
  if (open && content) {
    content->set_margin_top(12);
    tile->box().pack_start(*content, false, false);
  }
  return tile;
}

Surface* sheetPanel(const std::string& name, Gtk::Widget& content, double radius, int padding) {
  const double p = padding;
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  sheet->set_name(name);
  sheet->setPadding({p, p, p, p});
  sheet->setPainter([radius](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, canvas::Radii{radius, radius, 0, 0});
    canvas::setColour(cr, palette::kPanel);
    cairo_fill(cr);
  });
  sheet->box().pack_start(content, true, true);
  return sheet;
}

Surface* dialogPanel(const std::string& name, Gtk::Widget& content, double radius, int padding) {
  const double p = padding;
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  sheet->set_name(name);
  sheet->setPadding({p, p, p, p});
  sheet->setPainter([radius](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, canvas::Radii::all(radius));
    canvas::setColour(cr, palette::kPanel);
    cairo_fill(cr);
  });
  sheet->box().pack_start(content, true, true);
  return sheet;
}

PushResult showScrolledPanel(Gtk::Widget& context, Gtk::Widget& body, const std::string& name,
                             int dialogWidth) {
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Without this the scroller asks for little more than its minimum height and the panel would
  // open almost closed instead of as tall as its content.
  scroll->set_propagate_natural_height(true);
  scroll->add(body);
  // Asked once, so the panel's corners and the overlay it goes into always agree.
  const bool dialog = DesktopDialog::applies(context);
  auto* panel = dialog ? dialogPanel(name, *scroll) : sheetPanel(name, *scroll);
  panel->show_all();
  if (dialog) {
    // As wide as the dialog allows: the chip rows wrap less.
    panel->set_size_request(dialogWidth, -1);
    DialogOptions options;
    options.maxWidth = dialogWidth;
    options.insetH = 24;
    options.insetV = 24;
    return OverlayHost::of(context)->showDialog(*panel, options);
  }
  return OverlayHost::of(context)->showSheet(*panel, SheetOptions{});
}

}  // namespace pexaro::cycle
