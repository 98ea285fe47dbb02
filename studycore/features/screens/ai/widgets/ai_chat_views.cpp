/*
 * Builds the widgets of the AI chat: message rows, the empty state, the input bar, the history
 * panel, the credits chip and the panels around them. State comes in through show() and update()
 * calls, and what the student does goes out through std::function callbacks given by the caller.
 * Several widgets turn the state they draw into a string key and rebuild their children just when
 * that key changes, so frequent updates don't restart animations or drop focus. Menus and dialogs
 * answer later through a PushResult, whose continuation runs after the menu is gone and so checks
 * that the widgets it needs still live.
 */
#include "features/screens/ai/widgets/ai_chat_views.h"

#include <gdkmm/general.h>
#include <gdkmm/pixbufloader.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>

#include "core/markdown_view/markdown_view.h"
#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/services/image/image_compress.h"
#include "core/theme/palette.h"
#include "core/user/user_avatar_widget.h"
#include "core/user/user_profile_service.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/zoomable_image.h"
#include "features/screens/ai/widgets/ai_dropdown.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"

namespace pexaro::aichat {

// One run of the link's text with its style fully resolved. Keeping the resolved values lets
// restyle() rebuild the attributes at a hover change without the surrounding RunStyle, which is at
// hand just during construction.
struct AiLink::Piece {
  std::string text;
  std::string family;
  double size;
  int weight;
  bool italic, strike;
};

namespace {

// Over the whole text unless a range is given.
void put(Pango::AttrList& attrs, Pango::Attribute a, unsigned from = 0,
         unsigned to = PANGO_ATTR_INDEX_TO_TEXT_END) {
  // Pango counts these indexes in bytes of UTF-8, not in characters, and the end index is
  // exclusive. The attribute comes in by value, so setting the range here touches the caller's
  // object in no way.
  a.set_start_index(from);
  a.set_end_index(to);
  attrs.insert(a);
}

// Pango takes colour channels as 16-bit integers, so a channel from 0 to 1 is stretched to 0 to
// 65535: 0 stays 0, 1 gives 65535, and 0.5 gives 32767.5, which rounds to 32768.
guint16 shade(double c) {
  return static_cast<guint16>(std::lround(c * 65535));
}

}  // namespace

// The code is set as plain label text, so characters such as < or & in it are shown as they are
// and not read as Pango markup. The look comes from an attribute list for the text and from a draw
// handler for the box behind it.
Gtk::Label* aiInlineCode(const std::string& code, const RunStyle& style) {
  auto* label = Gtk::make_managed<Gtk::Label>(code);
  label->set_name("ai-inline-code");
  Pango::AttrList attrs;
  put(attrs, Pango::Attribute::create_attr_family("monospace"));
  // The code is set a little smaller than the text around it, and an absolute size is in device
  // units rather than points. With no size in the style the base is 14: 14 × 0.92 = 12.88, times
  // Pango's 1024 units gives 13189.12, rounded to 13189.
  put(attrs, Pango::Attribute::create_attr_size_absolute(
                 static_cast<int>(std::lround(style.size.value_or(14) * 0.92 * PANGO_SCALE))));
  const Color ink(kAiLinkColour);
  put(attrs, Pango::Attribute::create_attr_foreground(shade(ink.redF()), shade(ink.greenF()),
                                                      shade(ink.blueF())));
  label->set_attributes(attrs);
  label->set_padding(6, 3);
  // Baseline alignment puts the code's letters on the same line as the words beside it; centring
  // would lift or drop them, because the padding makes this label taller than its text.
  label->set_valign(Gtk::ALIGN_BASELINE);
  // The box is drawn under the text, inside the label's padding.
  label->signal_draw().connect(
      [label](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double w = label->get_allocated_width(), h = label->get_allocated_height();
        // The half-pixel inset puts the centre of the 1-pixel border on half coordinates, so the
        // stroke covers whole pixels and stays sharp. The width and height are read at draw time
        // because the label's allocation can change with the layout.
        canvas::roundedRect(cr->cobj(), 0.5, 0.5, w - 1, h - 1, 6);
        canvas::setColour(cr->cobj(), Color(kBrand).withOpacity(0.14));
        // Filling with preserve keeps the rounded path in place, so the stroke below can reuse it;
        // a plain fill would clear the path and leave no border.
        cairo_fill_preserve(cr->cobj());
        canvas::setColour(cr->cobj(), Color(kBrand).withOpacity(0.22));
        cairo_set_line_width(cr->cobj(), 1);
        cairo_stroke(cr->cobj());
        // Returning false lets the label's own draw handler run next. The handler is connected
        // ahead of the default one (the false argument to connect), which is what puts the box
        // under the text and not over it.
        return false;
      },
      false);
  return label;
}

// A link in an answer, made of one label whose runs keep their own styles. A value missing in a
// run is taken from the surrounding style, and one missing there too from the constants here:
// Poppins, size 14, weight 400. Italic and strikethrough come from the run alone.
AiLink::AiLink(const StyledText& label, const RunStyle& style,
               std::function<void(Gtk::Widget&)> onTap)
    : onTap_(std::move(onTap)) {
  set_name("ai-link");
  // A window of its own keeps it above the paragraph's input window, so it gets the pointer.
  set_visible_window(true);
  // Tells GTK that the application paints this window's background, so the link's own window puts
  // no themed background behind the words.
  set_app_paintable(true);
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK |
             Gdk::BUTTON_RELEASE_MASK);
  for (const auto& [text, s] : label.pieces)
    pieces_.push_back(Piece{text, s.family.value_or(style.family.value_or("Poppins")),
                            s.size.value_or(style.size.value_or(14)),
                            s.weight.value_or(style.weight.value_or(400)), s.italic,
                            s.strikethrough});
  // The runs are joined in the order of pieces_, and restyle() counts its ranges over the same
  // order. Changing the label's text without changing pieces_ would put the styles on the wrong
  // letters.
  std::string text;
  for (const auto& p : pieces_) text += p.text;
  label_.set_text(text);
  label_.set_valign(Gtk::ALIGN_BASELINE);
  set_valign(Gtk::ALIGN_BASELINE);
  restyle();
  add(label_);
  label_.show();
}

// Builds a complete new attribute list and swaps it in, instead of editing the old one, so a hover
// change can't leave remains of the earlier colour or underline.
void AiLink::restyle() {
  const Color ink(hovered_ ? kGold : kAiLinkColour);
  Pango::AttrList attrs;
  unsigned at = 0;
  for (const auto& p : pieces_) {
    // The range of a run is found by adding up byte lengths. Two runs "ab" and "é" give 0 to 2 and
    // 2 to 4, as "é" takes two bytes in UTF-8, which is the unit Pango expects.
    const unsigned to = at + static_cast<unsigned>(p.text.size());
    put(attrs, Pango::Attribute::create_attr_family(p.family), at, to);
    put(attrs,
        Pango::Attribute::create_attr_size_absolute(
            static_cast<int>(std::lround(p.size * PANGO_SCALE))),
        at, to);
    put(attrs, Pango::Attribute::create_attr_weight(static_cast<Pango::Weight>(p.weight)), at, to);
    if (p.italic) put(attrs, Pango::Attribute::create_attr_style(Pango::STYLE_ITALIC), at, to);
    if (p.strike) put(attrs, Pango::Attribute::create_attr_strikethrough(true), at, to);
    at = to;
  }
  // The colour is put over the whole text, after the runs: it depends on the hover state alone and
  // not on the run.
  put(attrs, Pango::Attribute::create_attr_foreground(shade(ink.redF()), shade(ink.greenF()),
                                                      shade(ink.blueF())));
  if (hovered_) {
    put(attrs, Pango::Attribute::create_attr_underline(Pango::UNDERLINE_SINGLE));
    put(attrs, Pango::Attribute::create_attr_underline_color(shade(ink.redF()), shade(ink.greenF()),
                                                             shade(ink.blueF())));
  }
  label_.set_attributes(attrs);
}

void AiLink::on_realize() {
  // The GDK window exists once the base class has realized the widget, so the cursor can't be set
  // earlier, for example in the constructor.
  Gtk::EventBox::on_realize();
  if (auto w = get_window()) w->set_cursor(Gdk::Cursor::create(get_display(), "pointer"));
}

bool AiLink::on_enter_notify_event(GdkEventCrossing* event) {
  // An inferior crossing means that the pointer moved between this window and a child window of
  // it, so it hasn't really come in or gone out. Skipping those, and repeats in the same state,
  // avoids needless restyling.
  if (event->detail != GDK_NOTIFY_INFERIOR && !hovered_) {
    hovered_ = true;
    restyle();
  }
  return false;
}

bool AiLink::on_leave_notify_event(GdkEventCrossing* event) {
  // Leaving also forgets a held press: a press that is dragged off the link doesn't open it, even
  // when the pointer comes back before the button is let go.
  if (event->detail != GDK_NOTIFY_INFERIOR && hovered_) {
    hovered_ = false;
    pressed_ = false;
    restyle();
  }
  return false;
}

bool AiLink::on_button_press_event(GdkEventButton* event) {
  // GDK sends a double click as an extra event with its own type after the second press, and the
  // type test ignores it. Returning true for the other buttons as well keeps the press from
  // travelling on to the paragraph around the link.
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return true;
  pressed_ = true;
  return true;
}

bool AiLink::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || !pressed_) return true;
  pressed_ = false;
  // The pointer is grabbed while the button is down, so the release arrives here even from outside
  // the link. The bounds are half open: with a width of 80, x from 0 up to but not including 80
  // counts as inside.
  const bool inside = event->x >= 0 && event->y >= 0 && event->x < get_allocated_width() &&
                      event->y < get_allocated_height();
  if (inside && onTap_) onTap_(*this);
  return true;
}

MarkdownViewOptions aiAnswerMarkdownOptions() {
  MarkdownViewOptions options;
  options.dark = true;
  // The chat's own look: white 16 with line height 1.55 and the chat theme (rules in grey at half
  // strength); inline code and links are the chat's own views.
  options.style.color = palette::kWhite.argb();
  options.style.fontSize = 16;
  options.style.height = 1.55;
  // The theme lives behind a shared pointer, and each call of this function makes a new one, so
  // views built from separate calls share no theme object.
  options.theme = std::make_shared<markdown::MarkdownViewThemeData>(
      markdown::MarkdownViewThemeData::chat(palette::kOutline.withOpacity(0.5).argb()));
  options.inlineCodeBuilder = [](const std::string& code, const RunStyle& style) -> Gtk::Widget* {
    return aiInlineCode(code, style);
  };
  options.linkBuilder = [](const StyledText& label, const std::string& href,
                           const RunStyle& style) -> Gtk::Widget* {
    // In-app locations go to the router, web and mail addresses to the browser; any other
    // scheme is refused with a toast over the link.
    return Gtk::make_managed<AiLink>(label, style,
                                     [href](Gtk::Widget& from) { openMarkdownLink(href, &from); });
  };
  return options;
}

namespace {

// These are code points from Unicode's private use area, so they have a meaning just in the icon
// font they were chosen for; in an ordinary text font they show as missing characters.
constexpr char32_t kIconSparkles = 0xE412;
constexpr char32_t kIconCopy = 0xE09E;
constexpr char32_t kIconFlag = 0xE0D1;
constexpr char32_t kIconChevronDown = 0xE06D;
constexpr char32_t kIconChevronRight = 0xE06F;
constexpr char32_t kIconCheck = 0xE06C;
constexpr char32_t kIconX = 0xE1B2;
constexpr char32_t kIconPlus = 0xE13D;
constexpr char32_t kIconSend = 0xE152;
constexpr char32_t kIconStop = 0xE167;  // square
constexpr char32_t kIconImage = 0xE0F6;
constexpr char32_t kIconBook = 0xE05F;
constexpr char32_t kIconSearch = 0xE151;
constexpr char32_t kIconTrash = 0xE18E;
constexpr char32_t kIconPencil = 0xE1F9;
constexpr char32_t kIconEllipsis = 0xE0B6;
constexpr char32_t kIconLock = 0xE10B;
constexpr char32_t kIconAlert = 0xE077;
constexpr char32_t kIconArrow = 0xE049;
constexpr char32_t kIconPanelClose = 0xE21C;
constexpr char32_t kIconBack = 0xE048;
constexpr char32_t kIconCycle = 0xE149;     // rotate-cw
constexpr char32_t kIconLoader = 0xE109;    // loader
constexpr char32_t kIconSettings = 0xE154;  // settings
constexpr char32_t kIconExam = 0xE086;      // clipboard-list
constexpr char32_t kIconList = 0xE0EF;      // hash
constexpr char32_t kIconTag = 0xE17F;       // tag
constexpr char32_t kIconTrophy = 0xE373;    // trophy
constexpr char32_t kIconGauge = 0xE1BF;     // gauge
constexpr char32_t kIconUser = 0xE19F;      // user
constexpr char32_t kIconUsers = 0xE1A4;     // users

Color rgba(uint32_t argb, double opacity = 1) {
  return Color(argb).withOpacity(opacity);
}

GlyphIcon* glyph(char32_t icon, double size, uint32_t colour) {
  return Gtk::make_managed<GlyphIcon>(icon, size, Color(colour));
}

// The tutor's diagonal gradients, top left to bottom right, as RGB stops.
struct Diagonal {
  double from[3], to[3];
};
constexpr Diagonal kTutorPurple{{0.545, 0.271, 0.639}, {0.239, 0.118, 0.302}};
constexpr Diagonal kTutorLilac{{0.70, 0.42, 0.82}, {0.45, 0.22, 0.56}};

// Fills the current path with `d` across a w × h box.
void fillDiagonal(cairo_t* cr, double w, double h, const Diagonal& d) {
  // The gradient runs from the corner (0, 0) to the corner (w, h), so its angle follows the box:
  // 45 degrees on a square tile, flatter on a wide message bubble. The caller sets the path first,
  // and the fill consumes it.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(g, 0, d.from[0], d.from[1], d.from[2]);
  cairo_pattern_add_color_stop_rgb(g, 1, d.to[0], d.to[1], d.to[2]);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // Cairo's context took its own reference to the pattern when it became the source, so this drops
  // just the one made here. Without it each draw would leak a pattern.
  cairo_pattern_destroy(g);
}

// A managed child taken out of its container lives on (gtkmm keeps it): each one built again
// would be kept for as long as the app runs, so what is taken out is destroyed here.
// Chips at their own widths, wrapping onto new lines `gap` apart both ways; with `alignEnd` each
// line stands against the right edge.
qcard::ChipFlow* wrapRow(int gap, bool alignEnd = false) {
  // The flow is aligned to the top of its slot, so spare height given by a parent is left empty
  // below it instead of being handed to the chips.
  auto* flow = Gtk::make_managed<qcard::ChipFlow>(gap, alignEnd);
  flow->set_valign(Gtk::ALIGN_START);
  return flow;
}

// Holds its child to a share of the window's width and to the space offered; a narrower child
// keeps its own width, against the right edge.
class WindowShareCap : public Gtk::Bin {
 public:
  WindowShareCap(Gtk::Widget& child, double share) : share_(share) {
    // The child may be a member of another object, as in ChatBubbleRow, which passes its
    // userColumn_; this container then holds it without owning its memory.
    add(child);
    // The cap depends on the window's width, which can change while the width offered to this
    // widget stays the same. GTK wouldn't ask for the size again in that case, so the watch queues
    // the resize itself.
    watch_ = std::make_unique<WindowWidthWatch>(*this, [this] { queue_resize(); });
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    // Wrapped text gets taller as it gets narrower, so GTK has to ask for the height with the
    // final width in hand.
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    minimum = natural = 0;
    if (const auto* c = get_child()) c->get_preferred_width(minimum, natural);
    // The wish is cut to the cap but stays at or above the child's minimum. In a window 1000 wide
    // with a share of 0.82 the cap is 820: a child that wants 1200 asks for 820, and one that
    // wants 300 keeps 300.
    natural = std::max(minimum, std::min(natural, cap()));
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    minimum = natural = 0;
    if (const auto* c = get_child())
      c->get_preferred_height_for_width(childWidth(width), minimum, natural);
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    int m = 0, n = 0;
    // With no width given, the height is the one that belongs to the natural width, so the two
    // natural sizes describe the same layout.
    get_preferred_width_vfunc(m, n);
    get_preferred_height_for_width_vfunc(n, minimum, natural);
  }
  void on_size_allocate(Gtk::Allocation& a) override {
    // A container that overrides the allocation has to record its own rectangle, since the base
    // class is not called here; GTK reads the widget's position and size from it.
    set_allocation(a);
    auto* c = get_child();
    if (!c || !c->get_visible()) return;
    const int w = childWidth(a.get_width());
    // The child is pushed to the right by the space it leaves over: 1000 offered with a cap of 820
    // gives a shift of 180. The shift is held at 0 when the child's minimum is wider than the
    // space, so it then runs over on the right and not on the left.
    c->size_allocate(
        Gtk::Allocation(a.get_x() + std::max(0, a.get_width() - w), a.get_y(), w, a.get_height()));
  }

 private:
  int cap() const {
    // windowMetricsOf takes a widget it may change, while GTK's measuring functions are const,
    // hence the cast. The result is rounded down and kept at 1 or more, so that a window without a
    // width yet doesn't give a cap of zero.
    const double window = windowMetricsOf(const_cast<WindowShareCap&>(*this)).width;
    return std::max(1, static_cast<int>(std::floor(share_ * window)));
  }
  int childWidth(int offered) const {
    // The child's natural width plays no part here. A short message stays narrow because the
    // parent allocates this widget its natural width, which needs an alignment other than fill;
    // ChatBubbleRow sets it to the end. The child's minimum wins over both the cap and the offer.
    int m = 0, n = 0;
    if (const auto* c = get_child()) c->get_preferred_width(m, n);
    return std::max(m, std::min(offered, cap()));
  }
  double share_;
  std::unique_ptr<WindowWidthWatch> watch_;
};

// A pill or card surface with a flat fill and optional border.
Surface* card(Gtk::Orientation o, int spacing, double radius, uint32_t fill, double fillOpacity,
              uint32_t border = 0, double borderOpacity = 0) {
  auto* s = Gtk::make_managed<Surface>(o, spacing);
  // The painter keeps copies of the colours and opacities, so a card's look is fixed once it is
  // made. A border value of 0 stands for no border and is turned into a fully transparent colour.
  s->setPainter(
      [radius, fill, fillOpacity, border, borderOpacity](cairo_t* cr, double w, double h) {
        canvas::borderedRect(cr, w, h, radius, rgba(fill, fillOpacity),
                             border ? rgba(border, borderOpacity) : Color(0));
      });
  return s;
}

Surface* textButton(const std::string& label, const std::string& name, uint32_t colour, bool solid,
                    std::function<void()> onTap) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  s->set_name(name);
  s->setPadding({14, 8, 14, 8});
  s->setHoverable(true);
  Surface* self = s;
  s->setPainter([self, colour, solid](cairo_t* cr, double w, double h) {
    const double a = self->hovered() ? 0.28 : 0.16;
    canvas::borderedRect(
        cr, w, h, 10, solid ? rgba(colour, self->hovered() ? 0.9 : 1) : rgba(colour, a), Color(0));
  });
  s->box().pack_start(*chatLabel(label, 13, 600, solid ? palette::kPageBackground.argb() : colour),
                      Gtk::PACK_SHRINK);
  if (onTap) s->setOnTap(std::move(onTap));
  return s;
}

// The permission card's quiet action: a light grey label with room to tap around it.
Surface* permissionTextAction(const std::string& label, const std::string& name,
                              std::function<void()> onTap) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  s->set_name(name);
  // pendingPermissionCard counts on these 10 pixels: with its own padding of 4 they put the label
  // 14 from the card's edge. A change here has to be matched by the card's padding, its inset and
  // the margin above the actions.
  s->setPadding({10, 10, 10, 10});
  s->setHoverable(true);
  s->setCursorName("pointer");
  auto* l = chatLabel(label, 12, 600, palette::kGreyD0.argb());
  s->box().pack_start(*l, Gtk::PACK_SHRINK);
  // The handler holds the label by a raw pointer. The label is a child of the surface whose signal
  // this is, and nothing here takes it out, so the two go together.
  s->signalHover().connect([l](bool on) { l->set_opacity(on ? 1.0 : 0.85); });
  l->set_opacity(0.85);
  s->setOnTap(std::move(onTap));
  return s;
}

std::string trimmed(std::string s) {
  // For a text of blanks alone the first search finds nothing and returns npos, so this erases
  // everything. The second search then returns npos as well, and npos + 1 wraps round to 0, which
  // makes the last erase a valid call on an empty string.
  s.erase(0, s.find_first_not_of(" \t\r\n"));
  s.erase(s.find_last_not_of(" \t\r\n") + 1);
  return s;
}

// A picture cropped to fill a rounded square of `size`. Decoded straight to the size it is
// shown at, keeping its proportions (a photo squeezed into a square would read as broken).
Gtk::Widget* thumbnail(const std::string& bytes, int size, double radius = 10) {
  Glib::RefPtr<Gdk::Pixbuf> pix;
  try {
    auto loader = Gdk::PixbufLoader::create();
    // The loader announces the size after reading the picture's header and before decoding the
    // pixels, and set_size has its effect just in this handler. The loader is captured by
    // reference because the signal fires during write() and close(), inside this scope; a counted
    // copy stored in its own signal would keep it alive for good.
    loader->signal_size_prepared().connect([&loader, size](int w, int h) {
      // The larger of the two ratios makes the picture cover the square. For a size of 90 and a
      // picture of 360 × 180 the ratios are 0.25 and 0.5, so it is decoded at 180 × 90. The limit
      // of 1 keeps a small picture at its own size; the draw handler enlarges it later.
      const double scale =
          std::min(1.0, std::max(double(size) / std::max(1, w), double(size) / std::max(1, h)));
      loader->set_size(std::max(1, int(std::ceil(w * scale))),
                       std::max(1, int(std::ceil(h * scale))));
    });
    loader->write(reinterpret_cast<const guint8*>(bytes.data()), bytes.size());
    // Closing ends the data and finishes the decoding, and it throws when the picture is cut short
    // or in no known format, so bad data ends in the catch as well as bad writes do.
    loader->close();
    pix = loader->get_pixbuf();
  } catch (const Glib::Error&) {
    pix.reset();
  }
  if (!pix) {
    // Data that can't be decoded gives a tile of the same size with a picture glyph, so the strip
    // or the message keeps its layout and the attachment still has its place.
    auto* broken = card(Gtk::ORIENTATION_VERTICAL, 0, radius, palette::kTile.argb(), 1);
    broken->set_size_request(size, size);
    broken->box().pack_start(*glyph(kIconImage, 18, kGrey), Gtk::PACK_EXPAND_WIDGET);
    return broken;
  }
  auto* view = Gtk::make_managed<Gtk::DrawingArea>();
  view->set_size_request(size, size);
  view->set_halign(Gtk::ALIGN_START);
  view->set_valign(Gtk::ALIGN_START);
  view->signal_draw().connect([pix, size, radius](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_t* c = cr->cobj();
    canvas::roundedRect(c, 0, 0, size, size, radius);
    cairo_clip(c);
    // The scale is worked out again because the decoded picture can be smaller than the square or
    // a pixel larger from rounding up. For 180 × 90 in a square of 90 the scale is 1 and the shift
    // is (90 − 180) / 2 = −45, so 45 pixels are cut from each side.
    const double scale =
        std::max(double(size) / pix->get_width(), double(size) / pix->get_height());
    cairo_translate(c, (size - pix->get_width() * scale) / 2,
                    (size - pix->get_height() * scale) / 2);
    cairo_scale(c, scale, scale);
    Gdk::Cairo::set_source_pixbuf(cr, pix, 0, 0);
    cairo_paint(c);
    return true;
  });
  return view;
}

// The small remove button on an attachment's corner: a 36 × 36 hit area around a 20-pixel dark
// disc with a thin grey ring and a close mark.
Surface* removeDot(const std::string& name, std::function<void()> onTap) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  s->set_name(name);
  s->set_size_request(36, 36);
  s->setHoverable(true);
  s->set_halign(Gtk::ALIGN_END);
  s->set_valign(Gtk::ALIGN_START);
  // The painter is stored in the very surface it points to, so the raw pointer is there just to
  // let it ask for the hover state at draw time.
  Surface* self = s;
  s->setPainter([self](cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    // The disc is smaller than the surface on purpose: a radius of 10 at the centre of 36 × 36
    // leaves 8 pixels of invisible tap area on every side.
    cairo_arc(cr, cx, cy, 10, 0, 2 * M_PI);
    // One-off: the source card at rest.
    canvas::setColour(cr, Color(self->hovered() ? palette::kRaisedSurface.argb() : 0xFF151515));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, palette::kGrey6A);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    canvas::setColour(cr, palette::kWhite);
    cairo_set_line_width(cr, 1.6);
    // Round caps extend the strokes of the mark by half their width, 0.8 pixels, beyond the end
    // points given below, which still leaves them well inside the disc.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double k = 3.6;  // half of the 11-pixel mark's diagonal reach, inside the disc
    cairo_move_to(cr, cx - k, cy - k);
    cairo_line_to(cr, cx + k, cy + k);
    cairo_move_to(cr, cx + k, cy - k);
    cairo_line_to(cr, cx - k, cy + k);
    cairo_stroke(cr);
  });
  s->setOnTap(std::move(onTap));
  return s;
}

// A question from the bank, as a chip of 208 by 56; with a remove dot over its top right corner
// when `onRemove` is given.
Gtk::Widget* questionChip(const AiQuestionAttachment& q, std::function<void()> onRemove) {
  auto* chip = card(Gtk::ORIENTATION_HORIZONTAL, 9, 10, palette::kGrey1C.argb(), 1, kBrand, 0.28);
  chip->set_name("ai-question-chip");
  chip->set_size_request(208, 56);
  chip->setPadding({10, 8, 10, 8});
  auto* tile = card(Gtk::ORIENTATION_VERTICAL, 0, 7, kBrand, 0.18);
  tile->set_size_request(26, 26);
  tile->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = glyph(kIconBook, 14, palette::kAiLilac.argb());
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  chip->box().pack_start(*tile, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  texts->set_valign(Gtk::ALIGN_CENTER);
  // One line each, cut within the chip's width.
  auto* label = chatLabel(q.label.empty() ? "Questão" : q.label, 12, 600, palette::kWhite.argb());
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  // A natural width of one character, together with the ellipsis, keeps a long text from widening
  // its container: the label asks for almost nothing and is then stretched to the space that is
  // there. The same pair of calls is used for titles throughout this file.
  label->set_max_width_chars(1);
  texts->pack_start(*label, Gtk::PACK_SHRINK);
  if (!q.preview.empty()) {
    LabelStyle st;
    st.size = 10;
    st.colour = Color(kGrey);
    st.lineHeight = 1.3;
    st.ellipsize = true;
    auto* preview = styledLabel(q.preview, st);
    preview->set_max_width_chars(1);
    texts->pack_start(*preview, Gtk::PACK_SHRINK);
  }
  chip->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  // Without a remove action the bare chip is returned, as in a sent message or while an answer is
  // being made. The caller must therefore not count on a particular widget type.
  if (!onRemove) return chip;
  // The dot's tap area reaches 6 pixels past the chip's top right corner.
  auto* holder = Gtk::make_managed<Gtk::Overlay>();
  holder->set_name("ai-pending-question");
  // The margins grow the holder by 6 pixels at the top and on the right, to 214 × 62 for a chip of
  // 208 × 56. The 36-pixel dot in the holder's corner then has its centre 12 pixels in from the
  // chip's corner on both axes.
  chip->set_margin_top(6);
  chip->set_margin_end(6);
  holder->add(*chip);
  holder->add_overlay(*removeDot("ai-remove-question", std::move(onRemove)));
  return holder;
}

}  // namespace

// Covers the common case of a label with a size, a weight and a colour. Line height, letter
// spacing and ellipsis stay at the defaults of LabelStyle, so a text that needs those is built
// with styledLabel directly.
Gtk::Label* chatLabel(const std::string& text, double size, int weight, uint32_t colour,
                      bool wrap) {
  LabelStyle style;
  style.size = size;
  style.weight = weight;
  style.colour = Color(colour);
  style.wrap = wrap;
  return styledLabel(text, style);
}

HistoryTile::HistoryTile(bool active) : Surface(Gtk::ORIENTATION_HORIZONTAL, 4), active_(active) {
  set_name("ai-history-tile");
  setPadding({10, 7, 4, 7});
  setHoverable(true);
  // Enter on the tile opens the conversation; Tab goes on to its options.
  setFocusBeforeChildren(true);
  // The ticker provider is made first because the animated value below keeps using it; the value
  // in turn asks for a redraw at each step, and the painter reads it from there.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  hover_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(140), 0.0);
  hover_->signalValue().connect([this] { queue_draw(); });
  // The tile of the open conversation never gets the hover target, since its painter returns early
  // with the highlighted look and a running fade would redraw it for nothing.
  signalHover().connect([this](bool on) { hover_->setTarget(on && !active_ ? 1.0 : 0.0); });
  setPainter([this](cairo_t* cr, double w, double h) {
    if (active_) {
      canvas::borderedRect(cr, w, h, 10, rgba(kBrand, 0.22), rgba(kBrand, 0.45));
      return;
    }
    const double t = hover_->value();
    // The hover tint is scaled by the fade: halfway through, its opacity is 0.06 × 0.5 = 0.03. At
    // 0 the painter draws nothing at all.
    if (t > 0) canvas::borderedRect(cr, w, h, 10, rgba(palette::kWhite.argb(), 0.06 * t), Color(0));
  });
}

HistoryTile::~HistoryTile() = default;

double HistoryTile::hoverAmount() const {
  return hover_->value();
}

// Asks the student about an action the AI wants to take. The answer goes to `decide` as one of
// three words, "always", "deny" or "once", and the card doesn't change itself: the row replaces it
// with a result line once the message carries an outcome.
Gtk::Widget* pendingPermissionCard(const AiPermissionRequest& p,
                                   std::function<void(const std::string&)> decide) {
  // The text actions carry a 10 px tap margin on every side: the card's own padding is 4, and
  // the texts above them are inset by the margin, so every label stands 14 from the edge.
  auto* box = card(Gtk::ORIENTATION_VERTICAL, 0, 16, palette::kGrey1F.argb(), 0.72, kGold, 0.3);
  box->set_name("ai-permission-card");
  box->setPadding({4, 12, 4, 4});
  box->set_margin_top(10);
  // The texts need this inset because the card's own horizontal padding is just 4, chosen to suit
  // the actions with their wide tap area.
  auto inset = [](Gtk::Widget& w) {
    w.set_margin_start(10);
    w.set_margin_end(10);
  };
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 5);
  header->set_name("ai-permission-header");
  auto* icon = glyph(kIconCycle, 11, kGold);
  icon->set_size_request(11, 11);
  icon->set_valign(Gtk::ALIGN_CENTER);
  header->pack_start(*icon, Gtk::PACK_SHRINK);
  LabelStyle hs;
  hs.size = 10;
  hs.weight = 600;
  hs.colour = Color(kGold);
  hs.letterSpacing = 0.2;
  header->pack_start(*styledLabel("Ciclo de Estudos", hs), Gtk::PACK_SHRINK);
  inset(*header);
  box->box().pack_start(*header, Gtk::PACK_SHRINK);
  LabelStyle ts;
  ts.size = 14;
  ts.weight = 700;
  ts.lineHeight = 1.3;
  ts.wrap = true;
  auto* title = styledLabel(p.title, ts);
  title->set_margin_top(10);
  inset(*title);
  box->box().pack_start(*title, Gtk::PACK_SHRINK);
  // An empty impact adds no label, since even an empty one would take up a line and its margin
  // above the actions.
  if (!p.impact.empty()) {
    LabelStyle is;
    is.size = 12;
    is.colour = palette::kGreyC8;
    is.lineHeight = 1.4;
    is.wrap = true;
    auto* impact = styledLabel(p.impact, is);
    impact->set_margin_top(6);
    inset(*impact);
    box->box().pack_start(*impact, Gtk::PACK_SHRINK);
  }
  // 14 px from the text above to the actions' labels: 4 here and their 10 px tap margin.
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  actions->set_name("ai-permission-actions");
  actions->set_margin_top(4);
  // A standing permission is offered just for actions that can be undone. For the others the
  // student is asked each time.
  if (p.reversible) {
    auto* always = permissionTextAction("Sempre permitir", "ai-permission-always",
                                        [decide] { decide("always"); });
    always->set_halign(Gtk::ALIGN_START);
    actions->pack_start(*always, Gtk::PACK_EXPAND_WIDGET);
  } else {
    // The empty box takes the expanding slot of the missing action, so "Negar" and "Permitir" stay
    // at the right edge in both cases.
    actions->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
  }
  actions->pack_start(
      *permissionTextAction("Negar", "ai-permission-deny", [decide] { decide("deny"); }),
      Gtk::PACK_SHRINK);
  auto* once = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  once->set_name("ai-permission-once");
  once->setPadding({14, 7, 14, 7});
  once->set_margin_start(8);
  once->set_margin_end(10);
  once->set_valign(Gtk::ALIGN_CENTER);
  once->setHoverable(true);
  once->setCursorName("pointer");
  Surface* self = once;
  once->setPainter([self](cairo_t* cr, double w, double h) {
    // A radius of half the height gives fully round ends whatever height the label's font leads
    // to.
    canvas::borderedRect(cr, w, h, h / 2, rgba(kGold, self->hovered() ? 0.24 : 0.16),
                         rgba(kGold, 0.45));
  });
  once->box().pack_start(*chatLabel("Permitir", 12, 700, kGold), Gtk::PACK_SHRINK);
  once->setOnTap([decide] { decide("once"); });
  actions->pack_start(*once, Gtk::PACK_SHRINK);
  box->box().pack_start(*actions, Gtk::PACK_SHRINK);
  return box;
}

// A round button with a glyph in the middle. The surface is 40 × 40 by default and callers shrink
// it with a later size request, which works because the painter takes its circle from the size at
// draw time.
Surface* iconButton(char32_t icon, const std::string& name, std::function<void()> onTap,
                    const std::string& tooltip) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  s->set_name(name);
  s->set_size_request(40, 40);
  s->setHoverable(true);
  auto* g = glyph(icon, 17, kGrey);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  s->box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
  Surface* self = s;
  s->setPainter([self](cairo_t* cr, double w, double h) {
    if (!self->hovered()) return;
    canvas::setColour(cr, palette::kGrey2C);
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    cairo_fill(cr);
  });
  // The glyph has its own colour and isn't touched by the surface's painter, so the hover has to
  // be passed on to it separately.
  s->signalHover().connect(
      [g](bool on) { g->setColour(Color(on ? palette::kWhite.argb() : kGrey)); });
  s->setOnTap(std::move(onTap));
  // An empty tooltip text means none. Callers pass one in the compact layout, where there is no
  // hovering pointer to explain a glyph to.
  if (!tooltip.empty()) OverlayHost::attachTooltip(*s, tooltip);
  return s;
}

// ---------------------------------------------------------------- message row

ChatBubbleRow::ChatBubbleRow() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  // Both halves of the row, the student's and the assistant's, are built once here and kept.
  // show() then picks one by visibility, so a row can be bound to another message without building
  // its Markdown view and avatar again.
  set_name("ai-chat-row");
  // The student's message: right-aligned, at most 82 % of the window wide.
  auto* userCap = Gtk::make_managed<WindowShareCap>(userColumn_, 0.82);
  userCap->set_name("ai-user-message");
  userCap->set_halign(Gtk::ALIGN_END);
  pack_start(*userCap, Gtk::PACK_SHRINK);

  // The assistant's avatar: a purple tile whose ring turns while the answer is made.
  avatar_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  avatar_->set_name("ai-avatar");
  avatar_->set_size_request(30, 30);
  avatar_->set_valign(Gtk::ALIGN_START);
  avatar_->set_margin_top(2);
  avatar_->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    fillDiagonal(cr, w, h, kTutorPurple);
  });
  avatarSpinner_ = Gtk::make_managed<ArcSpinner>(16, 2, palette::kWhite);
  avatarSpinner_->set_name("ai-avatar-spinner");
  avatarSpark_ = glyph(kIconSparkles, 16, palette::kWhite.argb());
  for (Gtk::Widget* w :
       {static_cast<Gtk::Widget*>(avatarSpinner_), static_cast<Gtk::Widget*>(avatarSpark_)}) {
    w->set_halign(Gtk::ALIGN_CENTER);
    w->set_valign(Gtk::ALIGN_CENTER);
    // Spinner and spark share the avatar's middle, and just one of them may be visible. Keeping
    // them out of show_all stops the call at the end of this constructor, and later ones, from
    // bringing up both.
    w->set_no_show_all(true);
    avatar_->box().pack_start(*w, Gtk::PACK_EXPAND_WIDGET);
  }
  avatarSpark_->show();
  assistantRow_.pack_start(*avatar_, Gtk::PACK_SHRINK);
  assistantRow_.pack_start(assistantColumn_, Gtk::PACK_EXPAND_WIDGET);
  assistantColumn_.pack_start(timeline_, Gtk::PACK_SHRINK);
  thinking_.pack_start(*Gtk::make_managed<ArcSpinner>(14, 2, Color(kBrand)), Gtk::PACK_SHRINK);
  thinking_.pack_start(*chatLabel("Pensando…", 13, 500, kGrey), Gtk::PACK_SHRINK);
  thinking_.set_no_show_all(true);
  assistantColumn_.pack_start(thinking_, Gtk::PACK_SHRINK);
  markdown_ = Gtk::make_managed<MarkdownView>(aiAnswerMarkdownOptions());
  markdown_->set_name("ai-answer");
  // A window of its own: the list moves a growing answer's row with every piece (the rows above
  // are estimated from a mean that the answer itself moves), and a row without windows inside
  // would allocate each of its paragraphs again; this way only the window moves.
  markdown_->set_visible_window(true);
  assistantColumn_.pack_start(*markdown_, Gtk::PACK_SHRINK);
  assistantColumn_.pack_start(extras_, Gtk::PACK_SHRINK);
  pack_start(assistantRow_, Gtk::PACK_SHRINK);
  // Ahead of the answer's text, which would take a held press for a selection.
  longPress_ = Gtk::GestureLongPress::create(assistantColumn_);
  longPress_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  longPress_->signal_pressed().connect([this](double, double) {
    // There is no menu in the wide layout, while the answer is being written and when its text is
    // blank. Denying the sequence then hands the press on to the text below, which can start a
    // selection; claiming it keeps the press from the text.
    if (!openMenu_) {
      longPress_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
      return;
    }
    longPress_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    // Once the press is over: the menu takes the pointer grab.
    Glib::signal_idle().connect_once([open = openMenu_, alive = widgetLifetime(*this)] {
      if (alive) open();
    });
  });
  show_all();
}

ChatBubbleRow::~ChatBubbleRow() = default;

namespace {

// "Copiar resposta" and, when the answer can be reported, "Denunciar resposta", below the
// answer; the chosen action runs once the menu has closed.
void openAnswerMenu(Gtk::Widget& anchor, std::string text, std::function<void()> onReport,
                    std::function<void(const std::string&)> onCopied) {
  // The flag is taken before onReport is moved into the continuation below. The menu builder needs
  // to know just whether there is something to call, not the function itself.
  const bool reportable = static_cast<bool>(onReport);
  PushResult menu = AiDropdown::show(
      anchor, AiDropdownSide::below,
      [reportable](AiLayout layout) -> Gtk::Widget* {
        auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        rows->set_name("ai-answer-menu");
        AiDropdownItemOptions c;
        c.label = "Copiar resposta";
        c.icon = kIconCopy;
        // An item doesn't act by itself: it closes the menu with a word, and that word reaches the
        // continuation below. This is what puts the action after the closing.
        c.onTap = [rows] { AiDropdown::close(*rows, std::string("copy")); };
        auto* copy = Gtk::make_managed<AiDropdownItem>(std::move(c), layout);
        copy->set_name("ai-menu-copy");
        rows->pack_start(*copy, Gtk::PACK_SHRINK);
        if (reportable) {
          AiDropdownItemOptions r;
          r.label = "Denunciar resposta";
          r.icon = kIconFlag;
          r.onTap = [rows] { AiDropdown::close(*rows, std::string("report")); };
          auto* report = Gtk::make_managed<AiDropdownItem>(std::move(r), layout);
          report->set_name("ai-menu-report");
          rows->pack_start(*report, Gtk::PACK_SHRINK);
        }
        return rows;
      },
      AiDropdownAlignment::centreLeft, 200);
  // The clipboard is reached through the anchor widget, and the row may be gone by the time the
  // menu answers. The observer is checked before the raw pointer is used.
  auto clipboardOf = widgetLifetime(anchor);
  Gtk::Widget* where = &anchor;
  menu.then([text = std::move(text), onReport = std::move(onReport), onCopied = std::move(onCopied),
             clipboardOf, where](const std::any& v) {
    // The pointer form of any_cast gives null instead of throwing when the value is no string,
    // which is how a menu dismissed without a choice ends here quietly.
    const auto* chosen = std::any_cast<std::string>(&v);
    if (!chosen) return;
    if (*chosen == "copy") {
      // Copying needs the anchor to be alive; reporting doesn't use it and so works without this
      // check.
      if (!clipboardOf) return;
      where->get_clipboard("CLIPBOARD")->set_text(text);
      if (onCopied) onCopied(text);
    } else if (*chosen == "report" && onReport) {
      onReport();
    }
  });
}

}  // namespace

// The row of small actions under an answer in the wide layout. It fades with the pointer, and the
// copied state of its first button lasts until the pointer leaves.
HoverActions::HoverActions(std::string text, std::function<void()> onReport,
                           std::function<void(const std::string&)> onCopied)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 10),
      text_(std::move(text)),
      onCopied_(std::move(onCopied)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      fade_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(150), 0,
                                            curves::linear)) {
  set_name("ai-hover-actions");
  set_halign(Gtk::ALIGN_START);
  set_margin_top(6);
  setPadding({0, 2, 8, 2});
  // Hoverable without a painter of its own: only the row's opacity shows it.
  setHoverable(true);
  // Transparent rather than hidden: the row keeps its height, so the answers below don't jump, and
  // it still receives the pointer that makes it appear.
  set_opacity(0);
  fade_->signalValue().connect([this] { set_opacity(fade_->value()); });
  signalHover().connect([this](bool on) {
    fade_->setTarget(on ? 1 : 0);
    // The "Copiado" look is taken back as the pointer leaves, so the next visit starts with the
    // usual label.
    if (!on && copied_) {
      copied_ = false;
      copyIcon_->setCodePoint(kIconCopy);
      copyLabel_->set_text("Copiar");
    }
  });
  // Builds one action and hands its icon and label back through the two out pointers. Copying
  // needs them to change its look later; reporting passes null for both and keeps nothing.
  auto action = [this](char32_t icon, const std::string& label, const std::string& name,
                       GlyphIcon** iconOut, Gtk::Label** labelOut) {
    auto* a = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
    a->set_name(name);
    a->setPadding({2, 4, 2, 4});
    auto* g = glyph(icon, 13, kGrey);
    g->set_valign(Gtk::ALIGN_CENTER);
    a->box().pack_start(*g, Gtk::PACK_SHRINK);
    auto* l = chatLabel(label, 10, 500, kGrey);
    l->set_valign(Gtk::ALIGN_CENTER);
    a->box().pack_start(*l, Gtk::PACK_SHRINK);
    if (iconOut) *iconOut = g;
    if (labelOut) *labelOut = l;
    box().pack_start(*a, Gtk::PACK_SHRINK);
    return a;
  };
  action(kIconCopy, "Copiar", "ai-copy", &copyIcon_, &copyLabel_)->setOnTap([this] { copy(); });
  // An answer that can't be reported comes with an empty callback, and the button is then left out
  // instead of being shown without effect.
  if (onReport) action(kIconFlag, "Denunciar", "ai-report", nullptr, nullptr)->setOnTap(onReport);
  show_all();
}

HoverActions::~HoverActions() = default;

void HoverActions::copy() {
  // The clipboard gets the answer's source text as the message holds it, Markdown marks included,
  // and not the rendered text.
  get_clipboard("CLIPBOARD")->set_text(text_);
  if (onCopied_) onCopied_(text_);
  // Still on screen: the label says so until the pointer leaves.
  if (!get_mapped()) return;
  copied_ = true;
  copyIcon_->setCodePoint(kIconCheck);
  copyLabel_->set_text("Copiado");
}

namespace {

// Linear blend between two values: mix(0.10, 0.22, 0.5) gives 0.16. t is not limited to the range
// 0 to 1, so a value outside it carries the result past the ends.
double mix(double from, double to, double t) {
  return from + (to - from) * t;
}

}  // namespace

// A caller may pass a shared ticker provider; it then has to outlive the chip, whose animation
// goes on using it. Without one the chip makes and owns its own.
RouteChip::RouteChip(const AiSuggestedRoute& route, TickerProvider* ticks)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 6) {
  if (!ticks) {
    ownTicks_ = std::make_unique<WidgetTickerProvider>(*this);
    ticks = ownTicks_.get();
  }
  hover_ = std::make_unique<ImplicitValue>(*ticks, std::chrono::milliseconds(140), 0);
  set_name("ai-route-chip");
  setPadding({12, 7, 12, 7});
  setHoverable(true);
  setPainter([this](cairo_t* cr, double w, double h) {
    // Fill and border follow the same fade. Halfway through, the fill's opacity is 0.16 and the
    // border's 0.36.
    const double t = hover_->value();
    canvas::borderedRect(cr, w, h, h / 2, rgba(kBrand, mix(0.10, 0.22, t)),
                         rgba(kBrand, mix(0.22, 0.50, t)));
  });
  hover_->signalValue().connect([this] { queue_draw(); });
  signalHover().connect([this](bool on) { hover_->setTarget(on ? 1 : 0); });
  box().pack_start(*chatLabel(route.label, 12, 600, palette::kWhite.argb()), Gtk::PACK_SHRINK);
  auto* arrow = glyph(kIconArrow, 13, kBrand);
  arrow->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*arrow, Gtk::PACK_SHRINK);
  // The route text goes to the router unchanged, behind the same allow-list as the answer's
  // in-app links: only harmless locations open.
  const std::string to = route.route;
  setOnTap([this, to] {
    openMarkdownLink(to.rfind("appRoute://", 0) == 0 ? to : "appRoute://" + to, this);
  });
  show_all();
}

RouteChip::~RouteChip() = default;

double RouteChip::hoverAmount() const {
  return hover_->value();
}

// The button keeps two complete rows in the same place, one for each state, and a single animated
// value drives both through apply(). creating_ holds the logical state at once, while busy_ trails
// behind it for the look.
CreateSimulationButton::CreateSimulationButton(const std::string& label, bool creating,
                                               std::function<void()> onCreate,
                                               TickerProvider* ticks)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 0), onCreate_(std::move(onCreate)), creating_(creating) {
  if (!ticks) {
    ownTicks_ = std::make_unique<WidgetTickerProvider>(*this);
    ticks = ownTicks_.get();
  }
  // The animation starts at its end value, so a button built while the exam is already being made
  // shows the busy look straight away and doesn't fade into it.
  busy_ = std::make_unique<ImplicitValue>(*ticks, std::chrono::milliseconds(200), creating ? 1 : 0,
                                          curves::linear);
  set_name("ai-create-simulation");
  setPadding({14, 11, 14, 11});
  setPainter([this](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, rgba(kGold, fillOpacity()), Color(0));
  });
  // The two looks in one place: the idle one fades out as the busy one fades in.
  auto look = [this](Gtk::Widget& lead, const std::string& text) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_halign(Gtk::ALIGN_CENTER);
    // The row is kept out of show_all because apply() alone decides which of the two looks is
    // visible. Its children must then be shown one by one here, since no show_all from above
    // reaches them.
    row->set_no_show_all(true);
    lead.set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(lead, Gtk::PACK_SHRINK);
    row->pack_start(*chatLabel(text, 14, 700, palette::kPageBackground.argb()), Gtk::PACK_SHRINK);
    for (auto* child : row->get_children()) child->show();
    box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
    return row;
  };
  idle_ = look(*glyph(kIconSparkles, 15, palette::kPageBackground.argb()), label);
  working_ =
      look(*Gtk::make_managed<ArcSpinner>(14, 2, palette::kPageBackground), "Criando simulado...");
  busy_->signalValue().connect([this] { apply(); });
  setOnTap([this] {
    // The state is tested at the time of the tap, so a second tap during the making does nothing,
    // even while the fade is still running.
    if (!creating_ && onCreate_) onCreate_();
  });
  apply();
}

CreateSimulationButton::~CreateSimulationButton() = default;

void CreateSimulationButton::setCreating(bool creating) {
  // Safe to call with an unchanged state: the row does so at each update, and without this return
  // the fade would be given its target again each time.
  if (creating == creating_) return;
  creating_ = creating;
  busy_->setTarget(creating ? 1 : 0);
  // Hover and cursor depend on the state and not on the fade, so they are brought up to date now
  // instead of at the animation's first step.
  apply();
}

double CreateSimulationButton::busyAmount() const {
  return busy_->value();
}

double CreateSimulationButton::fillOpacity() const {
  // The hover lightens the idle look just while nothing is being made. With creating_ set and the
  // fade halfway, the result is mix(1.0, 0.5, 0.5) = 0.75.
  const double idle = hovered() && !creating_ ? 0.9 : 1.0;
  return mix(idle, 0.5, busy_->value());
}

void CreateSimulationButton::apply() {
  const double t = busy_->value();
  // The first half fades the old look out, the second the new one in, in the same place.
  idle_->set_visible(t < 0.5);
  working_->set_visible(t >= 0.5);
  // At t = 0.25 the idle row has an opacity of 0.5 and the other is hidden; at 0.5 both stand at
  // 0; at 0.75 the busy row has 0.5. The two texts are thus never seen on top of each other.
  idle_->set_opacity(std::clamp(1 - 2 * t, 0.0, 1.0));
  working_->set_opacity(std::clamp(2 * t - 1, 0.0, 1.0));
  setHoverable(!creating_);
  setCursorName(creating_ ? "default" : "pointer");
  queue_draw();
}

// Brings the row in line with a message, and is meant to be called again and again while an answer
// grows. Each part compares the message with what it last drew: the Markdown by its text, the
// timeline and the extras by their keys.
void ChatBubbleRow::show(const ChatMessage& m, int index, BubbleContext c) {
  const bool user = m.role == ChatRole::user;
  // A row bound to another message starts its Markdown afresh; the same message appends.
  const std::string key = std::to_string(index) + ":" + m.timestamp.toIso();
  const bool same = key == shownKey_;
  shownKey_ = key;
  // The parent of userColumn_ is the width cap from the constructor. Hiding the cap and not the
  // column takes the whole right-hand half out of the layout.
  userColumn_.get_parent()->set_visible(user);
  assistantRow_.set_visible(!user);
  if (user) {
    rebuildUser(m);
    return;
  }
  if (!same) {
    // An opened or closed timeline is a choice for one message. Without this a reused row would
    // carry it, and the last shimmering label, over to another message.
    timelineChosen_.reset();
    shimmerText_.clear();
  }
  // The view keeps the text it shows: only the new bytes are handed over, never a copy.
  const std::string& had = markdown_->text();
  // Three cases. From "Hel" to "Hello" just "lo" is appended; from "Help" to "Held" the start
  // differs and the whole text is set again; with equal texts nothing happens. The length is
  // tested first, since a shorter text can't be a continuation.
  if (!same || m.content.size() < had.size() || m.content.compare(0, had.size(), had) != 0)
    markdown_->setText(m.content);
  else if (m.content.size() > had.size())
    markdown_->appendText(m.content.substr(had.size()));
  // Shown once it has text that is not blank, 10 below the timeline.
  markdown_->set_visible(!trimmed(m.content).empty());
  // Without steps the timeline is empty and takes no height, so the answer starts level with the
  // avatar and needs no gap.
  markdown_->set_margin_top(m.steps.empty() ? 0 : 10);
  avatarSpinner_->set_visible(m.isProcessing);
  avatarSpark_->set_visible(!m.isProcessing);
  if (m.isProcessing && m.content.empty() && m.steps.empty())
    thinking_.show_all();
  else
    thinking_.hide();

  // The timeline: the current step while working, the summary once done; a tap lists them.
  std::string tkey = std::to_string(m.steps.size()) + (m.isProcessing ? "p" : "d") +
                     (m.steps.empty() ? "" : m.steps.back().label) +
                     std::to_string(m.thinkingMs.value_or(-1)) + m.autoLevelLabel.value_or("") +
                     (c.layout == AiLayout::wide ? "w" : "c");
  // Pieces of text arrive far more often than steps. Redrawing the timeline for each of them would
  // start its shimmer anew and replay its reveal, so it waits for a change in its key.
  if (!same || tkey != timelineKey_) {
    timelineKey_ = tkey;
    timelineLayout_ = c.layout;
    // The row keeps copies of what the timeline shows because a tap redraws it later, when the
    // message passed to show() is no longer at hand.
    steps_ = m.steps;
    processing_ = m.isProcessing;
    thinkingMs_ = m.thinkingMs;
    autoLevel_ = m.autoLevelLabel;
    drawTimeline();
  }
  rebuildExtras(m, c);
}

// A downward chevron that turns half a turn when its list is open (180 ms, linear).
class TimelineChevron : public Gtk::DrawingArea {
 public:
  // The animation begins at the value for the given state, so a chevron that is built open stands
  // open. The ticker provider is declared ahead of the animated value, which is built from it and
  // destroyed before it.
  TimelineChevron(bool open, double alpha)
      : ticks_(*this), turn_(ticks_, std::chrono::milliseconds(180), open ? 1 : 0), alpha_(alpha) {
    set_size_request(13, 13);
    set_valign(Gtk::ALIGN_CENTER);
    turn_.signalValue().connect([this] { queue_draw(); });
  }
  void setOpen(bool open) { turn_.setTarget(open ? 1 : 0); }
  void setAlpha(double a) {
    alpha_ = a;
    queue_draw();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    // The origin is moved to the middle of the 13 × 13 box, so that the chevron turns around its
    // own centre; the points below are measured from there.
    cairo_translate(c, 6.5, 6.5);
    // At 0 the chevron points down, at 1 it has turned by π and points up.
    cairo_rotate(c, M_PI * turn_.value());
    canvas::setColour(c, rgba(kGrey, alpha_));
    cairo_set_line_width(c, 1.6);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(c, -3.5, -1.5);
    cairo_line_to(c, 0, 2);
    cairo_line_to(c, 3.5, -1.5);
    cairo_stroke(c);
    return true;
  }

 private:
  WidgetTickerProvider ticks_;
  ImplicitValue turn_;
  double alpha_;
};

// The current step's label with a purple band sweeping across it every 1400 ms; plain grey with
// reduced motion. It asks for frames only while it is on screen.
class ShimmerLabel : public Gtk::DrawingArea {
 public:
  explicit ShimmerLabel(const std::string& text)
      : ticks_(*this), shimmer_(ticks_, kPeriod), swap_(ticks_, std::chrono::milliseconds(220)) {
    set_name("ai-timeline-shimmer");
    layout_ = makeLayout(text);
    // The line height comes to 12 × 1.4 = 16.8, rounded up to 17, which equals the floor given
    // beside it. The width stays open and is answered by get_preferred_width_vfunc.
    set_size_request(-1, std::max(17, static_cast<int>(std::ceil(12 * 1.4))));
    set_hexpand(false);
    // A finished swap is the resting state, so the first text is drawn in place and doesn't rise
    // in.
    swap_.setValue(1);
    shimmer_.signalValue().connect([this] { queue_draw(); });
    swap_.signalValue().connect([this] { queue_draw(); });
    // The sweep is tied to the mapping and not to the constructor: a label that is built but
    // hidden, or scrolled out and unmapped, asks for no frames.
    signal_map().connect([this] { shimmer_.repeat(); });
    signal_unmap().connect([this] { shimmer_.stop(); });
  }
  std::string text() const { return layout_->get_text(); }
  // A new step: its text rises into place while the old one sinks out.
  void setText(const std::string& text) {
    // The same label can be set again at a redraw; without this return the text would swap with
    // itself.
    if (text == this->text()) return;
    old_ = layout_;
    layout_ = makeLayout(text);
    queue_resize();
    // The old layout is kept for the length of the swap and dropped at its end. From then on
    // on_draw() takes the plain path with one text.
    swap_.forward(0, [this] { old_.reset(); });
  }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    int w = 0, h = 0;
    layout_->get_pixel_size(w, h);
    // The small minimum lets the line shrink in a narrow window, where the layout's ellipsis takes
    // over. The natural width has one spare pixel, so that rounding doesn't cut a text that just
    // fits.
    minimum = 24;
    natural = w + 1;
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double p = swap_.value(), h = get_allocated_height();
    // At the start of the swap the old text is fully visible in place and the new one is
    // transparent, 0.35 of the height lower. At the end the new one stands in place and the old
    // one has faded at that same lower offset.
    if (old_) paintText(c, old_, 1 - curves::easeInCubic(p), 0.35 * h * curves::easeInCubic(p));
    const double in = curves::easeOutCubic(p);
    paintText(c, layout_, old_ ? in : 1, old_ ? 0.35 * h * (1 - in) : 0);
    return true;
  }

 private:
  Glib::RefPtr<Pango::Layout> makeLayout(const std::string& text) {
    auto layout = create_pango_layout(text);
    Pango::FontDescription font("Poppins");
    font.set_absolute_size(12 * PANGO_SCALE);
    layout->set_font_description(font);
    layout->set_ellipsize(Pango::ELLIPSIZE_END);
    return layout;
  }
  // The text through the sweeping band: grey, the purple band at the shimmer's phase, grey.
  void paintText(cairo_t* c, const Glib::RefPtr<Pango::Layout>& layout, double alpha, double dy) {
    if (alpha <= 0) return;
    // The layout's width is given in Pango units at each draw, because the ellipsis set in
    // makeLayout() works just against a width, and the allocation may have changed since.
    layout->set_width(static_cast<int>(get_allocated_width() * PANGO_SCALE));
    int lw = 0, lh = 0;
    layout->get_pixel_size(lw, lh);
    const ShimmerStops st = shimmerStops(shimmer_.value());
    // The gradient spans the text and not the widget, so the band crosses a short label in the
    // same time as a long one. The floor of 1 keeps the gradient from having no length when the
    // text is empty.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, std::max(1, lw), 0);
    auto stop = [g, alpha](double at, Color col) {
      // The fade of a swap is multiplied into each stop, so the text fades together with its band
      // and needs no separate layer.
      cairo_pattern_add_color_stop_rgba(g, at, col.redF(), col.greenF(), col.blueF(),
                                        col.opacity() * alpha);
    };
    stop(st.a, rgba(kGrey, 0.9));
    stop(st.b, rgba(kBrand, 0.95));
    stop(st.c, rgba(kGrey, 0.9));
    cairo_save(c);
    cairo_set_source(c, g);
    cairo_move_to(c, 0, (get_allocated_height() - lh) / 2.0 + dy);
    pango_cairo_show_layout(c, layout->gobj());
    cairo_restore(c);
    cairo_pattern_destroy(g);
  }
  static constexpr std::chrono::milliseconds kPeriod{1400};
  // The order of the members matters: the provider is built before the two controllers that use it
  // and destroyed after them.
  WidgetTickerProvider ticks_;
  AnimationController shimmer_, swap_;
  Glib::RefPtr<Pango::Layout> layout_, old_;
};

// One step of the open list: a rail with its dot (purple for the step in progress) and a line
// down to the next step, then the label.
Gtk::Widget* timelineStep(const std::string& label, bool active, bool last) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  row->set_name("ai-timeline-step");
  auto* rail = Gtk::make_managed<Gtk::DrawingArea>();
  rail->set_size_request(14, -1);
  rail->signal_draw().connect([rail, active, last](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_t* c = cr->cobj();
    const double h = rail->get_allocated_height();
    canvas::setColour(c, active ? Color(kBrand) : rgba(kGrey, 0.55));
    // With a centre at 8.5 and a radius of 2.5 the dot reaches from 6 to 11 down the rail, level
    // with the first line of the label.
    cairo_arc(c, 2.5, 6 + 2.5, 2.5, 0, 2 * M_PI);
    cairo_fill(c);
    // The line starts 2 pixels under the dot, at 13, and ends 2 above the bottom: with a row 30
    // high it is 15 long, from 13 to 28. At a height of 15 or less there is no room for it. Its x
    // of 2 and width of 1 centre it on the dot.
    if (!last && h > 6 + 5 + 4) {
      canvas::setColour(c, palette::kDivider);
      cairo_rectangle(c, 2, 6 + 5 + 2, 1, h - (6 + 5 + 2) - 2);
      cairo_fill(c);
    }
    return true;
  });
  row->pack_start(*rail, Gtk::PACK_SHRINK);
  Gtk::Widget* text = nullptr;
  // The step in progress is a single line that shimmers and is cut with an ellipsis; a finished
  // one wraps, so its whole text can be read.
  if (active) {
    text = Gtk::make_managed<ShimmerLabel>(label);
  } else {
    LabelStyle st;
    st.size = 12;
    st.lineHeight = 1.4;
    st.colour = rgba(kGrey, 0.8);
    st.wrap = true;
    text = styledLabel(label, st);
  }
  text->set_margin_bottom(6);
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// Draws the timeline anew from the copies that show() stored. There are two shapes: a single
// shimmering line for a closed timeline in progress, and otherwise a header with a list that can
// slide open.
void ChatBubbleRow::drawTimeline() {
  destroyChildren(timeline_);
  // Both pointers refer to children that were just destroyed. They are set again further down just
  // for the shape with a list, and toggle reads null as a sign that there is none.
  stepsReveal_ = nullptr;
  chevron_ = nullptr;
  if (steps_.empty()) return;
  const bool open = timelineExpanded(timelineChosen_, processing_, timelineLayout_);
  auto toggle = [this] {
    // The state is worked out again at the tap. The choice, the processing flag and the layout can
    // all have changed since this closure was made.
    const bool now = timelineExpanded(timelineChosen_, processing_, timelineLayout_);
    // From here on the student's choice is on record and is passed to timelineExpanded() at each
    // later drawing, until the row is bound to another message.
    timelineChosen_ = !now;
    if (processing_ && now) {
      // Closing while it streams: only the shimmering step is left, a new look.
      beforeNextFrame([this, alive = widgetLifetime(*this)] {
        if (alive) drawTimeline();
      });
      return;
    }
    // When the list is already there it just slides and the chevron turns. A redraw would replace
    // both widgets and lose the animation.
    if (stepsReveal_ && chevron_) {
      static_cast<AnimatedReveal*>(stepsReveal_)->setShown(!now);
      static_cast<TimelineChevron*>(chevron_)->setOpen(!now);
    } else {
      // The single line has no list to open, so the other shape must be built. That destroys the
      // very line whose tap is being handled, hence the wait until the handler has returned.
      beforeNextFrame([this, alive = widgetLifetime(*this)] {
        if (alive) drawTimeline();
      });
    }
  };
  if (processing_ && !open) {
    auto* line = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
    line->set_name("ai-timeline");
    line->set_halign(Gtk::ALIGN_START);
    auto* shimmer =
        Gtk::make_managed<ShimmerLabel>(shimmerText_.empty() ? steps_.back().label : shimmerText_);
    // The label is made new at each drawing, so it is first given the step shown before and then
    // the current one; that is what makes the text swap visibly. When both are equal, setText()
    // returns at once.
    shimmer->setText(steps_.back().label);
    shimmerText_ = steps_.back().label;
    line->box().pack_start(*shimmer, Gtk::PACK_SHRINK);
    line->box().pack_start(*Gtk::make_managed<TimelineChevron>(false, 0.7), Gtk::PACK_SHRINK);
    line->setOnTap(toggle);
    timeline_.pack_start(*line, Gtk::PACK_SHRINK);
    timeline_.show_all();
    return;
  }
  // The single line is no longer shown. Forgetting its text means that a later one starts directly
  // with the current step and doesn't swap from an outdated one.
  shimmerText_.clear();
  auto* head = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  head->set_name("ai-timeline");
  head->setHoverable(true);
  head->set_halign(Gtk::ALIGN_START);
  Gtk::Widget* icon = processing_ ? static_cast<Gtk::Widget*>(glyph(kIconLoader, 13, kGrey))
                                  : static_cast<Gtk::Widget*>(glyph(kIconSparkles, 13, kGrey));
  icon->set_valign(Gtk::ALIGN_CENTER);
  icon->set_opacity(0.8);
  head->box().pack_start(*icon, Gtk::PACK_SHRINK);
  LabelStyle st;
  st.size = 12;
  st.lineHeight = 1.4;
  st.colour = Color(kGrey);
  st.ellipsize = true;
  // In progress the header names the current step; afterwards it sums up the thinking time and the
  // level through doneLabel().
  auto* label =
      styledLabel(processing_ ? steps_.back().label : doneLabel(thinkingMs_, autoLevel_), st);
  label->set_opacity(0.9);
  label->set_margin_start(7);
  label->set_margin_end(4);
  head->box().pack_start(*label, Gtk::PACK_SHRINK);
  auto* chevron = Gtk::make_managed<TimelineChevron>(open, 0.7);
  chevron_ = chevron;
  head->box().pack_start(*chevron, Gtk::PACK_SHRINK);
  head->signalHover().connect([icon, label, chevron](bool on) {
    icon->set_opacity(on ? 1 : 0.8);
    label->set_opacity(on ? 1 : 0.9);
    chevron->setAlpha(on ? 1 : 0.7);
  });
  head->setOnTap(toggle);
  timeline_.pack_start(*head, Gtk::PACK_SHRINK);

  auto* reveal = Gtk::make_managed<AnimatedReveal>(std::chrono::milliseconds(180));
  reveal->set_name("ai-timeline-steps");
  stepsReveal_ = reveal;
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  list->set_margin_start(7);
  list->set_margin_top(6);
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const bool last = i + 1 == steps_.size();
    // A step shimmers just when it is the last one and the answer is still being made; the last
    // one also has no line down from its dot.
    list->pack_start(*timelineStep(steps_[i].label, processing_ && last, last), Gtk::PACK_SHRINK);
  }
  reveal->add(*list);
  // Drawn as it stands: a new step or a new layout does not replay the opening.
  reveal->set_transition_duration(0);
  // The list is put into its state with a duration of zero, and the setShown() call at the end
  // hands the same state to the animated side, so both agree before the first tap.
  reveal->set_reveal_child(open);
  timeline_.pack_start(*reveal, Gtk::PACK_SHRINK);
  timeline_.show_all();
  // Later toggles animate.
  reveal->setShown(open);
}

namespace {

// A wrapping row 6 px apart both ways against the right edge (a user message's pictures and
// questions).
qcard::ChipFlow* rightRow() {
  auto* row = wrapRow(6, true);
  row->set_halign(Gtk::ALIGN_END);
  return row;
}

// A picture the student sent: 90 px high, cropped to fill; a tap opens it full screen once the
// composer has let go of the focus.
Gtk::Widget* messageImageThumb(std::shared_ptr<const std::string> bytes) {
  // The bytes are shared and not copied, because the tap handler and its timer both have to hold
  // them: the full picture is decoded from them long after this function has returned.
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  s->set_name("ai-message-image");
  s->box().pack_start(*thumbnail(*bytes, 90), Gtk::PACK_SHRINK);
  // The address of the bytes makes a tag that differs between pictures that exist at the same
  // time, even when the same photo was sent twice.
  const std::string tag =
      "msg_img_" + std::to_string(reinterpret_cast<std::uintptr_t>(bytes.get()));
  Surface* self = s;
  s->setOnTap([self, bytes, tag] {
    if (auto* top = dynamic_cast<Gtk::Window*>(self->get_toplevel())) top->unset_focus();
    LifetimeObserver alive = widgetLifetime(*self);
    Glib::signal_timeout().connect_once(
        [self, bytes, tag, alive] {
          // In the 50 milliseconds the row can be destroyed or scrolled away. The first test
          // guards the pointer, the second avoids opening a page from a picture that is no longer
          // on screen.
          if (!alive || !self->get_mapped()) return;
          FullScreenZoomPage::present(*self,
                                      *Gtk::make_managed<FullScreenZoomImageBytes>(*bytes, tag));
        },
        50);
  });
  return s;
}

}  // namespace

void ChatBubbleRow::rebuildUser(const ChatMessage& m) {
  // The key holds the text, the two counts and the byte length of each picture. It is cheap to
  // build, whereas comparing the pictures themselves would read megabytes at each update.
  std::string key = m.content + "|" + std::to_string(m.images.size()) + "|" +
                    std::to_string(m.questionAttachments.size());
  for (const auto& bytes : m.images) {
    key += ':';
    key += std::to_string(bytes.size());
  }
  // A sent message hardly changes, but show() runs for it as often as for the others. Returning
  // here saves decoding its pictures again.
  if (key == userKey_) return;
  userKey_ = key;
  destroyChildren(userColumn_);
  const bool hasText = !trimmed(m.content).empty();
  if (!m.images.empty()) {
    auto* images = rightRow();
    images->set_name("ai-user-images");
    for (const auto& bytes : m.images)
      images->add(
          *messageImageThumb(std::make_shared<const std::string>(bytes.begin(), bytes.end())));
    userColumn_.pack_start(*images, Gtk::PACK_SHRINK);
  }
  if (!m.questionAttachments.empty()) {
    auto* questions = rightRow();
    questions->set_name("ai-user-questions");
    // The empty callback asks for the chip without a remove dot, as a message that was sent can't
    // be edited.
    for (const auto& q : m.questionAttachments) questions->add(*questionChip(q, {}));
    userColumn_.pack_start(*questions, Gtk::PACK_SHRINK);
  }
  if (hasText) {
    auto* bubble = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    bubble->set_name("ai-user-bubble");
    bubble->setPadding({16, 11, 16, 11});
    bubble->set_halign(Gtk::ALIGN_END);
    // A diagonal purple gradient; every corner round but the top right, where it points back.
    bubble->setPainter([](cairo_t* cr, double w, double h) {
      // The radii give way on a small bubble: 60 × 30 has a limit of 15, so the three round
      // corners get 15 and the top right one 8. Without the limit the arcs of neighbouring corners
      // would overlap.
      const double r = std::min(22.0, std::min(w, h) / 2), rt = std::min(8.0, r);
      // A new sub-path keeps Cairo from drawing a line from an earlier point to the first arc. The
      // arcs then go clockwise from the top right, and Cairo joins them with the straight edges by
      // itself.
      cairo_new_sub_path(cr);
      cairo_arc(cr, w - rt, rt, rt, -M_PI / 2, 0);
      cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
      cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
      cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
      cairo_close_path(cr);
      fillDiagonal(cr, w, h, kTutorPurple);
    });
    // Plain text as sent: not selectable, never read as Markdown.
    LabelStyle style;
    style.size = 16;
    style.colour = palette::kWhite;
    style.wrap = true;
    style.lineHeight = 1.5;
    auto* text = styledLabel(m.content, style);
    text->set_name("ai-user-text");
    text->set_selectable(false);
    text->set_xalign(0);
    bubble->box().pack_start(*text, Gtk::PACK_SHRINK);
    userColumn_.pack_start(*bubble, Gtk::PACK_SHRINK);
  }
  userColumn_.show_all();
}

// The newest answer's insight cards: a 92 px strip of 140 px cards that scrolls sideways.
Gtk::Widget* insightStrip(const std::vector<AiInsightCard>& cards) {
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("ai-insight-strip");
  scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroll->set_size_request(-1, 92);
  // The strip's content can be wider than the window. Not passing its natural width on keeps it
  // from widening the message row, so the strip scrolls instead.
  scroll->set_propagate_natural_width(false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  for (const auto& ic : cards) {
    const uint32_t accent = insightAccentColour(ic.accent);
    auto* box = card(Gtk::ORIENTATION_VERTICAL, 0, 14, palette::kGrey14.argb(), 0.72, accent, 0.28);
    box->set_name("ai-insight-card");
    box->set_size_request(140, 92);
    box->setPadding({12, 10, 12, 10});
    auto* title = chatLabel(ic.title, 10, 600, kGrey);
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    title->set_max_width_chars(1);
    box->box().pack_start(*title, Gtk::PACK_SHRINK);
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    body->set_valign(Gtk::ALIGN_CENTER);
    body->set_margin_top(6);
    auto* value = chatLabel(ic.value, 18, 700, accent);
    value->set_name("ai-insight-value");
    value->set_ellipsize(Pango::ELLIPSIZE_END);
    value->set_max_width_chars(1);
    body->pack_start(*value, Gtk::PACK_SHRINK);
    // A missing subtitle and an empty one are treated alike, and the value is then centred alone
    // in the card's body.
    if (ic.subtitle && !ic.subtitle->empty()) {
      auto* sub = chatLabel(*ic.subtitle, 10, 400, palette::kGreyD0.argb());
      sub->set_ellipsize(Pango::ELLIPSIZE_END);
      sub->set_max_width_chars(1);
      body->pack_start(*sub, Gtk::PACK_SHRINK);
    }
    box->box().pack_start(*body, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(*box, Gtk::PACK_SHRINK);
  }
  scroll->add(*row);
  return scroll;
}

// The newest proposal of a mock exam: its header band, summary, chips, what is still missing and,
// once ready, the create button (busy while the exam is made).
Gtk::Widget* simulationDraftCard(const SimulationDraft& draft,
                                 const std::optional<SimulationState>& state, bool creating,
                                 std::function<void()> onCreate, CreateSimulationButton** button) {
  // draftCard() decides what the proposal says and whether it is ready. The widgets below just
  // follow it: `ready` turns the border gold, adds the pill and allows the button.
  const DraftCard model = draftCard(draft, state);
  auto* box = card(Gtk::ORIENTATION_VERTICAL, 0, 18, palette::kGrey14.argb(), 0.72,
                   model.ready ? kGold : palette::kGrey5A.argb(), model.ready ? 0.35 : 0.6);
  box->set_name("ai-simulation-draft");
  // The header band.
  auto* band = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  band->set_name("ai-draft-band");
  // Its top corners follow the card's, inside its one-pixel border.
  band->setPainter([](cairo_t* cr, double w, double h) {
    // The radius is the card's 18 less its border of 1, so the two curves run in parallel. The
    // lower corners are square because the body follows directly below.
    const double r = 17, i = 1;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, i, h);
    cairo_arc(cr, i + r, i + r, r, M_PI, 3 * M_PI / 2);
    cairo_arc(cr, w - i - r, i + r, r, -M_PI / 2, 0);
    cairo_line_to(cr, w - i, h);
    cairo_close_path(cr);
    canvas::setColour(cr, rgba(kGold, 0.06));
    cairo_fill(cr);
  });
  band->setPadding({14, 12, 14, 12});
  auto* tile = card(Gtk::ORIENTATION_VERTICAL, 0, 10, kGold, 0.18);
  tile->set_size_request(34, 34);
  tile->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = glyph(kIconExam, 17, kGold);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  band->box().pack_start(*tile, Gtk::PACK_SHRINK);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  titles->set_valign(Gtk::ALIGN_CENTER);
  auto* title = chatLabel(model.title, 14, 700, palette::kWhite.argb());
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_max_width_chars(1);
  titles->pack_start(*title, Gtk::PACK_SHRINK);
  titles->pack_start(*chatLabel(draft.sourceLabel, 11, 500, kGrey), Gtk::PACK_SHRINK);
  band->box().pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  if (model.ready) {
    auto* pill = card(Gtk::ORIENTATION_HORIZONTAL, 0, 9, kGreen, 0.16, kGreen, 0.4);
    pill->set_name("ai-draft-ready");
    pill->setPadding({9, 3, 9, 3});
    pill->set_valign(Gtk::ALIGN_CENTER);
    pill->box().pack_start(*chatLabel("Pronto", 10, 600, kGreen), Gtk::PACK_SHRINK);
    band->box().pack_start(*pill, Gtk::PACK_SHRINK);
  }
  box->box().pack_start(*band, Gtk::PACK_SHRINK);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The margins sit on the body and not on the card as padding, since padding would also push the
  // header band away from the card's edges.
  body->set_margin_start(14);
  body->set_margin_end(14);
  body->set_margin_top(12);
  body->set_margin_bottom(14);
  if (!draft.summary.empty()) {
    LabelStyle st;
    st.size = 14;
    st.colour = palette::kGreyD0;
    st.wrap = true;
    st.lineHeight = 1.5;
    auto* summary = styledLabel(draft.summary, st);
    summary->set_margin_bottom(12);
    body->pack_start(*summary, Gtk::PACK_SHRINK);
  }
  auto* chips = wrapRow(8);
  chips->set_name("ai-draft-chips");
  for (const DraftChip& chip : model.chips) {
    static const std::pair<DraftChipKind, char32_t> icons[] = {
        {DraftChipKind::count, kIconList},       {DraftChipKind::subject, kIconBook},
        {DraftChipKind::topic, kIconTag},        {DraftChipKind::olympiad, kIconTrophy},
        {DraftChipKind::difficulty, kIconGauge}, {DraftChipKind::individual, kIconUser},
        {DraftChipKind::multiplayer, kIconUsers}};
    // A kind that the table doesn't list keeps this glyph, so a new kind of chip still gets an
    // icon.
    char32_t glyphFor = kIconList;
    for (const auto& [kind, code] : icons)
      if (kind == chip.kind) glyphFor = code;
    auto* pill = card(Gtk::ORIENTATION_HORIZONTAL, 5, 10, palette::kWhite.argb(), 0.06,
                      palette::kWhite.argb(), 0.1);
    pill->set_name("ai-draft-chip");
    pill->setPadding({8, 4, 9, 4});
    auto* g = glyph(glyphFor, 11, kGrey);
    g->set_valign(Gtk::ALIGN_CENTER);
    pill->box().pack_start(*g, Gtk::PACK_SHRINK);
    pill->box().pack_start(*chatLabel(chip.text, 10, 500, palette::kGreyD0.argb()),
                           Gtk::PACK_SHRINK);
    chips->add(*pill);
  }
  body->pack_start(*chips, Gtk::PACK_SHRINK);
  if (!model.missing.empty()) {
    auto* note = card(Gtk::ORIENTATION_HORIZONTAL, 8, 10, kGold, 0.1, kGold, 0.3);
    note->set_name("ai-draft-missing");
    note->setPadding({10, 8, 10, 8});
    note->set_margin_top(12);
    auto* alert = glyph(kIconAlert, 13, kGold);
    alert->set_valign(Gtk::ALIGN_START);
    note->box().pack_start(*alert, Gtk::PACK_SHRINK);
    LabelStyle st;
    st.size = 12;
    st.colour = Color(kGold);
    st.wrap = true;
    st.lineHeight = 1.4;
    note->box().pack_start(*styledLabel(model.missing, st), Gtk::PACK_EXPAND_WIDGET);
    body->pack_start(*note, Gtk::PACK_SHRINK);
  }
  // The button needs both a complete proposal and a callback. The out pointer is written just when
  // a button is made, so the caller clears its own pointer first, as rebuildExtras() does.
  if (model.ready && onCreate) {
    auto* action =
        Gtk::make_managed<CreateSimulationButton>(model.buttonLabel, creating, std::move(onCreate));
    action->set_margin_top(14);
    if (button) *button = action;
    body->pack_start(*action, Gtk::PACK_SHRINK);
  }
  box->box().pack_start(*body, Gtk::PACK_SHRINK);
  return box;
}

// The study-cycle plan an answer proposes: what it changes and, when it can be applied, the way
// into its review; once applied, a quiet line says so in the button's place.
Gtk::Widget* cyclePlanCard(const StudyCyclePlan& plan, bool applied,
                           std::function<void()> onReview) {
  auto* box = card(Gtk::ORIENTATION_VERTICAL, 0, 12, palette::kGrey14.argb(), 1, kBrand, 0.35);
  box->set_name("ai-cycle-plan");
  box->setPadding({14, 12, 14, 12});
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*glyph(kIconCycle, 16, kBrand), Gtk::PACK_SHRINK);
  auto* title = chatLabel(cyclePlanCardTitle(plan.kind), 13, 700, palette::kWhite.argb());
  title->set_xalign(0);
  head->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  // One test answers for both the "Pronto" pill and the review button, so the card can't announce
  // a plan as ready without a way into it, provided that a callback was given.
  const bool offersReview = cyclePlanCardOffersReview(plan, applied);
  if (offersReview) {
    auto* ready = card(Gtk::ORIENTATION_HORIZONTAL, 0, 9, kGreen, 0.16, kGreen, 0.4);
    ready->setPadding({8, 2, 8, 2});
    ready->set_valign(Gtk::ALIGN_CENTER);
    ready->box().pack_start(*chatLabel("Pronto", 10, 600, kGreen), Gtk::PACK_SHRINK);
    head->pack_start(*ready, Gtk::PACK_SHRINK);
  }
  box->box().pack_start(*head, Gtk::PACK_SHRINK);
  // The rationale is the AI's text: shown as plain text, never markup.
  auto* rationale = chatLabel(plan.rationale, 12, 400, palette::kGreyD0.argb(), true);
  rationale->set_margin_top(10);
  box->box().pack_start(*rationale, Gtk::PACK_SHRINK);
  if (const auto chips = cyclePlanCardChips(plan); !chips.empty()) {
    auto* row = wrapRow(6);
    row->set_name("ai-plan-chips");
    row->set_margin_top(10);
    for (const auto& text : chips) {
      auto* chip = card(Gtk::ORIENTATION_HORIZONTAL, 0, 8, kBrand, 0.16, kBrand, 0.35);
      chip->setPadding({8, 3, 8, 3});
      auto* l = chatLabel(text, 10, 600, palette::kPaleOrchid.argb());
      l->set_ellipsize(Pango::ELLIPSIZE_END);
      // The chip grows with its text up to about 28 characters and is cut after that, so one long
      // subject name can't take a whole line for itself.
      l->set_max_width_chars(28);
      chip->box().pack_start(*l, Gtk::PACK_SHRINK);
      row->add(*chip);
    }
    box->box().pack_start(*row, Gtk::PACK_SHRINK);
  }
  if (!plan.missingContext.empty()) {
    std::string missing = "Falta: ";
    // Joins the items with commas and puts none before the first: two items A and B give "Falta:
    // A, B".
    for (std::size_t i = 0; i < plan.missingContext.size(); ++i)
      missing += (i ? ", " : "") + plan.missingContext[i];
    auto* l = chatLabel(missing, 11, 500, kGrey, true);
    l->set_margin_top(10);
    box->box().pack_start(*l, Gtk::PACK_SHRINK);
  }
  // An applied plan takes the first branch whatever offersReview says, so the line and the button
  // can't appear together.
  if (applied) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    line->set_name("ai-plan-applied");
    line->set_margin_top(12);
    line->pack_start(*glyph(kIconCheck, 13, kGreen), Gtk::PACK_SHRINK);
    line->pack_start(*chatLabel("Proposta aplicada no seu ciclo", 12, 600, palette::kGreyD0.argb()),
                     Gtk::PACK_SHRINK);
    box->box().pack_start(*line, Gtk::PACK_SHRINK);
  } else if (offersReview && onReview) {
    auto* review = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    review->set_name("ai-review-plan");
    review->setPadding({14, 10, 14, 10});
    review->set_margin_top(12);
    review->setHoverable(true);
    Surface* self = review;
    review->setPainter([self](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 10, rgba(kBrand, self->hovered() ? 0.85 : 1), Color(0));
    });
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    inner->set_halign(Gtk::ALIGN_CENTER);
    inner->set_hexpand(false);
    inner->pack_start(*glyph(kIconSparkles, 15, palette::kWhite.argb()), Gtk::PACK_SHRINK);
    inner->pack_start(*chatLabel("Revisar e aplicar", 13, 700, palette::kWhite.argb()),
                      Gtk::PACK_SHRINK);
    review->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
    review->setOnTap(std::move(onReview));
    box->box().pack_start(*review, Gtk::PACK_SHRINK);
  }
  return box;
}

// Rebuilds what stands under the answer: insight cards, routes, the exam proposal, the permission,
// the cycle plan and the copy actions. It runs at each show(), and its key makes most of those
// calls cheap.
void ChatBubbleRow::rebuildExtras(const ChatMessage& m, const BubbleContext& c) {
  // Flags and counts that decide which parts exist, closed by the message's own key, so a row
  // bound to another message is rebuilt. A new condition used below has to be added here too, or
  // the row would keep its old parts. isCreatingSimulation is left out on purpose; it is handled
  // in place below.
  std::string key =
      std::to_string(m.isProcessing) + std::to_string(c.showArtifacts) +
      std::to_string(c.isLatestSimulationDraft) + std::to_string(bool(c.onCreateSimulation)) +
      std::to_string(bool(c.onReport)) + std::to_string(m.insightCards.size()) +
      std::to_string(m.suggestedRoutes.size()) + std::to_string(bool(m.simulationDraft)) +
      std::to_string(bool(m.permission)) + m.permissionOutcome.value_or("-") +
      std::to_string(c.isLatestCyclePlan) + std::to_string(bool(m.studyCyclePlan)) +
      std::to_string(m.studyCyclePlanApplied.has_value()) +
      std::to_string(bool(c.onReviewCyclePlan)) + (c.layout == AiLayout::wide ? "w" : "c") +
      shownKey_;
  if (key == extrasKey_) {
    // The proposal's button stays: its busy look changes in place.
    if (createButton_) {
      createButton_->setOnCreate(c.onCreateSimulation);
      // The button is told about the new state instead of being rebuilt, so that it can fade from
      // one look to the other. Its callback is replaced as well, because the caller may pass a new
      // one with each context.
      createButton_->setCreating(c.isCreatingSimulation);
    }
    return;
  }
  extrasKey_ = key;
  // The pointer refers to a child of extras_, so it is cleared along with the children; it stays
  // null when the new content has no button.
  createButton_ = nullptr;
  destroyChildren(extras_);

  if (c.showArtifacts && !m.isProcessing &&
      (!m.insightCards.empty() || !m.suggestedRoutes.empty())) {
    auto* artifacts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    artifacts->set_name("ai-artifacts");
    artifacts->set_margin_top(12);
    if (!m.insightCards.empty())
      artifacts->pack_start(*insightStrip(m.insightCards), Gtk::PACK_SHRINK);
    if (!m.suggestedRoutes.empty()) {
      auto* routes = wrapRow(8);
      routes->set_name("ai-route-chips");
      // The gap belongs between the strip and the chips, so it is left out when the chips stand
      // alone; the box around them already has its margin above.
      if (!m.insightCards.empty()) routes->set_margin_top(8);
      for (const auto& r : m.suggestedRoutes) routes->add(*Gtk::make_managed<RouteChip>(r));
      artifacts->pack_start(*routes, Gtk::PACK_SHRINK);
    }
    extras_.pack_start(*artifacts, Gtk::PACK_SHRINK);
  }

  if (c.isLatestSimulationDraft && m.simulationDraft && !m.isProcessing) {
    Gtk::Widget* draft =
        simulationDraftCard(*m.simulationDraft, m.simulationState, c.isCreatingSimulation,
                            c.onCreateSimulation, &createButton_);
    draft->set_margin_top(14);
    extras_.pack_start(*draft, Gtk::PACK_SHRINK);
  }

  if (m.permission) {
    const AiPermissionRequest& p = *m.permission;
    // Without an outcome the question is still open and the card with the three answers is shown.
    // With one, a single line tells the result, where a value other than "granted" is shown as a
    // refusal.
    if (!m.permissionOutcome) {
      extras_.pack_start(*pendingPermissionCard(p, c.onPermissionDecision), Gtk::PACK_SHRINK);
    } else {
      auto* line = card(Gtk::ORIENTATION_HORIZONTAL, 6, 14, palette::kTile.argb(), 1);
      line->setPadding({12, 8, 12, 8});
      line->set_margin_top(10);
      line->set_halign(Gtk::ALIGN_START);
      const bool granted = *m.permissionOutcome == "granted";
      line->box().pack_start(*glyph(granted ? kIconCheck : kIconX, 13, granted ? kGreen : kGrey),
                             Gtk::PACK_SHRINK);
      line->box().pack_start(
          *chatLabel(granted ? "Aplicado" : "Você recusou", 12, 600, palette::kGreyD0.argb()),
          Gtk::PACK_SHRINK);
      extras_.pack_start(*line, Gtk::PACK_SHRINK);
    }
  }

  if (showsCyclePlanCard(c.isLatestCyclePlan, bool(m.studyCyclePlan), bool(m.permission),
                         m.permissionOutcome)) {
    // The plan is stored as JSON and parsed here. When the parser gives no plan, the answer is
    // shown without the card.
    if (auto plan = StudyCyclePlan::fromJson(*m.studyCyclePlan)) {
      Gtk::Widget* card =
          cyclePlanCard(*plan, m.studyCyclePlanApplied.has_value(), c.onReviewCyclePlan);
      card->set_margin_top(14);
      extras_.pack_start(*card, Gtk::PACK_SHRINK);
    }
  }

  // Copy and report, once the answer is there: buttons in the wide layout, a long press on the
  // answer in the narrow one.
  openMenu_ = {};
  if (!m.isProcessing && !trimmed(m.content).empty() && c.layout != AiLayout::wide) {
    // The menu's text and callbacks are copied, so it doesn't depend on the message still being
    // there at a long press. The mapped test covers a row that was hidden between the press and
    // the idle call that opens the menu.
    openMenu_ = [this, text = m.content, report = c.onReport, copied = c.onCopied] {
      if (assistantColumn_.get_mapped()) openAnswerMenu(assistantColumn_, text, report, copied);
    };
  }
  // The opposite of the test above, so a finished answer has either the long-press menu or the
  // hover row. A blank answer has neither, as there would be nothing to copy.
  if (!m.isProcessing && !trimmed(m.content).empty() && c.layout == AiLayout::wide)
    extras_.pack_start(*Gtk::make_managed<HoverActions>(m.content, c.onReport, c.onCopied),
                       Gtk::PACK_SHRINK);
  extras_.show_all();
}

// ---------------------------------------------------------------- empty state

ChatEmptyState::ChatEmptyState(std::function<void(const std::string&)> onSuggestion)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), onSuggestion_(std::move(onSuggestion)) {
  set_name("ai-empty-state");
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_FILL);
  set_margin_start(24);
  set_margin_end(24);
  auto* tile = card(Gtk::ORIENTATION_VERTICAL, 0, 12, kBrand, 0.22, kBrand, 0.5);
  tile->set_size_request(44, 44);
  tile->set_halign(Gtk::ALIGN_START);
  auto* spark = glyph(kIconSparkles, 20, palette::kPaleOrchid.argb());
  spark->set_halign(Gtk::ALIGN_CENTER);
  spark->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*spark, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*tile, Gtk::PACK_SHRINK);
  title_ = chatLabel("", 24, 700, palette::kWhite.argb(), true);
  title_->set_margin_top(18);
  pack_start(*title_, Gtk::PACK_SHRINK);
  auto* line = chatLabel("Vamos transformar seu estudo em um próximo passo claro.", 14, 400,
                         palette::kGreyCF.argb(), true);
  line->set_margin_top(8);
  pack_start(*line, Gtk::PACK_SHRINK);
  auto* caption = chatLabel("COMEÇAR POR", 10, 700, kGrey);
  caption->set_margin_top(30);
  pack_start(*caption, Gtk::PACK_SHRINK);
  suggestions_.set_margin_top(12);
  pack_start(suggestions_, Gtk::PACK_SHRINK);
  placeSuggestions(windowMetricsOf(*this).width >= 760);
  show_all();
}

namespace {

struct Suggestion {
  // The short label is what the student sees and the prompt is what is sent. Both point to string
  // literals, so the table can be constexpr and needs no memory management.
  const char* label;
  const char* prompt;
  char32_t icon;
};
constexpr Suggestion kSuggestions[] = {
    {"Como estou nesta semana?",
     "Como está meu desempenho nesta semana e quais prioridades devo atacar agora?", kIconGauge},
    {"Plano de estudo pra hoje",
     "Monte um plano rápido de estudo para hoje com foco no que mais preciso melhorar.", kIconExam},
    {"Onde estou errando mais?", "Onde estou perdendo mais pontos e como corrijo isso?",
     kIconAlert},
    {"Minha consistência de foco",
     "Como anda minha consistência de foco e o que devo ajustar na rotina?", kIconCycle}};

}  // namespace

// One per row on a narrow window (10 below each), two per row from 760 (12 apart both ways).
void ChatEmptyState::placeSuggestions(bool twoColumns) {
  // update() calls this each time, so the tiles are rebuilt just when the number of columns
  // changes; otherwise a tile could vanish under the pointer in the middle of a tap.
  if (twoColumns_ == twoColumns) return;
  twoColumns_ = twoColumns;
  destroyChildren(suggestions_);
  auto tile = [this](const Suggestion& s) {
    auto* t = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    t->set_name("ai-suggestion");
    t->setPadding(EdgeInsets::all(16));
    t->setHoverable(true);
    Surface* self = t;
    t->setPainter([self](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 16,
                           rgba(palette::kGrey14.argb(), self->hovered() ? 0.9 : 0.72),
                           rgba(kGrey, self->hovered() ? 0.35 : 0.22));
    });
    auto* square = card(Gtk::ORIENTATION_VERTICAL, 0, 10, kBrand, 0.18, kBrand, 0.35);
    square->set_size_request(38, 38);
    square->set_valign(Gtk::ALIGN_CENTER);
    auto* icon = glyph(s.icon, 17, palette::kPaleOrchid.argb());
    icon->set_halign(Gtk::ALIGN_CENTER);
    icon->set_valign(Gtk::ALIGN_CENTER);
    square->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
    t->box().pack_start(*square, Gtk::PACK_SHRINK);
    auto* text = chatLabel(s.label, 14, 600, palette::kWhite.argb(), true);
    text->set_margin_start(14);
    text->set_valign(Gtk::ALIGN_CENTER);
    t->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    auto* arrow = glyph(kIconArrow, 14, kGrey);
    arrow->set_margin_start(8);
    arrow->set_valign(Gtk::ALIGN_CENTER);
    t->box().pack_start(*arrow, Gtk::PACK_SHRINK);
    // Only the label shows; the full prompt is what is sent.
    const std::string prompt = s.prompt;
    // The prompt is held as a copy in the handler. It goes out through onSuggestion_, which is
    // looked up at the tap.
    t->setOnTap([this, prompt] {
      if (onSuggestion_) onSuggestion_(prompt);
    });
    return t;
  };
  if (twoColumns) {
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(12);
    grid->set_column_spacing(12);
    grid->set_column_homogeneous(true);
    int i = 0;
    for (const Suggestion& s : kSuggestions) {
      // The column is the remainder and the row the quotient of the index by 2: the four
      // suggestions land at (0, 0), (1, 0), (0, 1) and (1, 1). Homogeneous columns keep the tiles
      // equally wide whatever their labels.
      grid->attach(*tile(s), i % 2, i / 2);
      ++i;
    }
    suggestions_.pack_start(*grid, Gtk::PACK_SHRINK);
  } else {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    for (const Suggestion& s : kSuggestions) column->pack_start(*tile(s), Gtk::PACK_SHRINK);
    suggestions_.pack_start(*column, Gtk::PACK_SHRINK);
  }
  suggestions_.show_all();
}

void ChatEmptyState::update(AiLayout layout, const std::optional<std::string>& firstName,
                            int localHour) {
  // Columns and margins follow the window's width, while the size of the title follows the layout
  // passed in. The two don't have to switch at the same moment.
  const bool wideWindow = windowMetricsOf(*this).width >= 760;
  placeSuggestions(wideWindow);
  set_margin_start(wideWindow ? 24 : 16);
  set_margin_end(wideWindow ? 24 : 16);
  set_margin_top(wideWindow ? 48 : 28);
  set_margin_bottom(wideWindow ? 48 : 28);
  LabelStyle style;
  style.size = layout == AiLayout::wide ? 28 : 24;
  style.weight = 700;
  style.wrap = true;
  style.lineHeight = 1.16;
  applyLabelStyle(*title_, style);
  title_->set_text(greetingTitle(localHour, firstName));
}

// ---------------------------------------------------------------- input bar

ChatInputBar::ChatInputBar(InputBarActions actions, const std::string& initialText)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), actions_(std::move(actions)) {
  set_name("ai-input-bar");
  set_margin_start(12);
  set_margin_end(12);
  set_margin_bottom(12);
  set_margin_top(6);
  // Waiting attachments: one row that scrolls sideways in the compact layout (room on the right
  // for the last remove dot), wrapped lines in the wide one.
  strip_.set_margin_end(8);
  stripScroll_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  stripScroll_.set_propagate_natural_height(true);
  stripScroll_.set_margin_bottom(8);
  stripScroll_.add(strip_);
  // Both strips are kept out of show_all and start hidden. update() fills one of them, depending
  // on the layout, and makes just that one visible.
  stripScroll_.set_no_show_all(true);
  pack_start(stripScroll_, Gtk::PACK_SHRINK);
  stripWrap_.set_selection_mode(Gtk::SELECTION_NONE);
  stripWrap_.set_homogeneous(false);
  stripWrap_.set_row_spacing(8);
  stripWrap_.set_column_spacing(8);
  stripWrap_.set_max_children_per_line(16);
  stripWrap_.set_margin_bottom(8);
  stripWrap_.set_no_show_all(true);
  pack_start(stripWrap_, Gtk::PACK_SHRINK);

  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  frame->setPadding({6, 6, 6, 6});
  frame->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 22, palette::kSurface, rgba(palette::kWhite.argb(), 0.12));
  });
  plus_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  plus_->set_name("ai-attach");
  plus_->set_size_request(40, 40);
  plus_->setHoverable(true);
  auto* plusIcon = glyph(kIconPlus, 20, kGrey);
  plusIcon->set_halign(Gtk::ALIGN_CENTER);
  plusIcon->set_valign(Gtk::ALIGN_CENTER);
  plus_->box().pack_start(*plusIcon, Gtk::PACK_EXPAND_WIDGET);
  Surface* plus = plus_;
  plus_->setPainter([this, plus](cairo_t* cr, double w, double h) {
    // With something attached the button keeps its circle without the pointer, as a sign that
    // attachments wait; otherwise the circle appears on hover alone.
    const bool attached = imageCount_ + questionCount_ > 0;
    if (!attached && !plus->hovered()) return;
    canvas::setColour(cr, rgba(kBrand, attached ? 0.22 : 0.12));
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    cairo_fill(cr);
  });
  plus_->setOnTap([this] {
    // busy_ is tested again at the tap, in addition to the disabled look set by update().
    if (!busy_) openAttachMenu();
  });
  row_.pack_start(*plus_, Gtk::PACK_SHRINK);

  field_.set_name("ai-input");
  field_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // Tab then moves the focus on to the next control instead of putting a tab character into the
  // message.
  field_.set_accepts_tab(false);
  field_.set_top_margin(10);
  field_.set_bottom_margin(10);
  field_.set_left_margin(4);
  field_.get_style_context()->add_class("ai-input-field");
  // The first text is set before the changed signal is connected, so updateHint() doesn't run
  // while the send button is still missing. The call at the end of the constructor brings the hint
  // in line with it.
  field_.get_buffer()->set_text(initialText);
  field_.get_buffer()->place_cursor(field_.get_buffer()->end());
  field_.get_buffer()->signal_changed().connect([this] { updateHint(); });
  field_.signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        // The screen's shortcuts get the key first and may use it up. The handler is connected
        // ahead of the text view's own, so it sees Enter before a line break is inserted;
        // returning false hands the key on for normal typing.
        if (actions_.onShortcut && actions_.onShortcut(e)) return true;
        // The main Enter sends; with Shift, and the keypad's Enter, it breaks the line.
        if (e->keyval == GDK_KEY_Return && !(e->state & GDK_SHIFT_MASK)) {
          send();
          return true;
        }
        return false;
      },
      false);
  fieldScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The field grows with its text because the natural height is passed on, up to the 160 pixels
  // below; from there on it scrolls.
  fieldScroll_.set_propagate_natural_height(true);
  fieldScroll_.set_max_content_height(160);
  fieldScroll_.add(field_);
  auto* fieldOverlay = Gtk::make_managed<Gtk::Overlay>();
  fieldOverlay->add(fieldScroll_);
  hint_.set_halign(Gtk::ALIGN_START);
  hint_.set_valign(Gtk::ALIGN_CENTER);
  hint_.set_margin_start(6);
  {
    LabelStyle hs;
    hs.size = 14;
    hs.colour = palette::kGrey8A;
    applyLabelStyle(hint_, hs);
  }
  fieldOverlay->add_overlay(hint_);
  // GTK 3's text view has no placeholder, so the hint is a label laid over it. Letting input pass
  // through means that a click on the hint lands in the field and places the caret.
  fieldOverlay->set_overlay_pass_through(hint_, true);
  row_.pack_start(*fieldOverlay, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_start(qualitySlot_, Gtk::PACK_SHRINK);

  sendButton_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  sendButton_->set_name("ai-send");
  sendButton_->set_size_request(40, 40);
  sendButton_->set_valign(Gtk::ALIGN_END);
  sendButton_->setHoverable(true);
  sendIcon_ = glyph(kIconSend, 18, palette::kWhite.argb());
  sendIcon_->set_halign(Gtk::ALIGN_CENTER);
  sendIcon_->set_valign(Gtk::ALIGN_CENTER);
  sendButton_->box().pack_start(*sendIcon_, Gtk::PACK_EXPAND_WIDGET);
  Surface* sendSelf = sendButton_;
  sendButton_->setPainter([this, sendSelf](cairo_t* cr, double w, double h) {
    // Live means that the button would do something: stop an answer, or send text or attachments.
    // With nothing to send it is dimmed to 0.35 and doesn't react to the hover.
    const bool live = busy_ || hasText_ || imageCount_ + questionCount_ > 0;
    canvas::setColour(cr, busy_ ? rgba(kRed, sendSelf->hovered() ? 1 : 0.85)
                                : rgba(kBrand, live ? (sendSelf->hovered() ? 1 : 0.9) : 0.35));
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    cairo_fill(cr);
  });
  sendButton_->setOnTap([this] {
    // One button has two roles, and busy_ picks the role at the tap. update() changes the glyph
    // and the name along with it.
    if (busy_) {
      if (actions_.onStop) actions_.onStop();
    } else {
      send();
    }
  });
  plus_->set_valign(Gtk::ALIGN_END);
  row_.pack_start(*sendButton_, Gtk::PACK_SHRINK);
  // "Anexar", the field, the quality and "Enviar", as they stand, though the buttons sit lower.
  tabInPackingOrder(row_);
  frame->box().pack_start(row_, Gtk::PACK_SHRINK);
  pack_start(*frame, Gtk::PACK_SHRINK);
  show_all();
  updateHint();
}

std::string ChatInputBar::text() const {
  return field_.get_buffer()->get_text();
}

// Reached from both the button and Enter. The checks stand here and not in the handlers, so the
// two ways follow the same rules.
void ChatInputBar::send() {
  if (busy_) return;
  std::string t = trimmed(text());
  // Attachments alone can be sent, and the text is then empty; the callback has to accept that.
  // Blanks without an attachment are not sent and stay in the field.
  if (t.empty() && imageCount_ + questionCount_ == 0) return;
  // The text was copied above, so the field can be emptied before the callback runs. A callback
  // that puts a new text into the bar would otherwise see it wiped afterwards.
  field_.get_buffer()->set_text("");
  if (actions_.onSend) actions_.onSend(t);
  field_.grab_focus();
}

// Runs at each change of the text and after each update(). hasText_ is kept for the painter of the
// send button, which would otherwise have to read the whole buffer at each draw.
void ChatInputBar::updateHint() {
  hasText_ = !field_.get_buffer()->get_text().empty();
  hint_.set_text(busy_ ? "Aguarde a resposta..." : "Pergunte algo...");
  hint_.set_visible(!hasText_);
  if (sendButton_) sendButton_->queue_draw();
}

// Takes over the state from the caller. The simple properties are set each time; the strip and the
// quality slot are touched just when their content differs.
void ChatInputBar::update(bool busy, const std::vector<PickedCompressedImage>& images,
                          const std::vector<AiQuestionAttachment>& questions, AiLayout layout,
                          Gtk::Widget* qualitySelector) {
  busy_ = busy;
  imageCount_ = images.size();
  questionCount_ = questions.size();
  // These flags are stored for the attach menu, which opens later and shows a full kind as
  // disabled.
  imagesFull_ = images.size() >= kMaxImages;
  questionsFull_ = questions.size() >= kMaxQuestions;
  field_.set_editable(!busy);
  field_.set_cursor_visible(!busy);
  plus_->set_opacity(busy ? 0.35 : 1);
  plus_->setEnabled(!busy);
  // The button is a little larger in the compact layout, 44 instead of 40, to be easier to hit
  // with a finger.
  plus_->set_size_request(layout == AiLayout::wide ? 40 : 44, layout == AiLayout::wide ? 40 : 44);
  sendIcon_->setCodePoint(busy ? kIconStop : kIconSend);
  sendButton_->set_name(busy ? "ai-stop" : "ai-send");
  // The tooltip is attached at the first wide layout and remembered, since update() runs often and
  // would otherwise add another one each time.
  if (layout == AiLayout::wide && !plusTooltip_) {
    plusTooltip_ = true;
    OverlayHost::attachTooltip(*plus_, "Anexar");
  }
  auto inSlot = qualitySlot_.get_children();
  // The slot is right when it holds exactly the given selector, or nothing when none is given.
  // Leaving it alone then keeps the selector's state and focus.
  const bool same =
      qualitySelector ? (inSlot.size() == 1 && inSlot[0] == qualitySelector) : inSlot.empty();
  if (!same) {
    // The selector belongs to the caller, who may hand the same one in again, so it is taken out
    // and not destroyed as the widgets built here are.
    for (auto* c : inSlot) qualitySlot_.remove(*c);
  }
  if (qualitySelector && !same) {
    qualitySlot_.pack_start(*qualitySelector, Gtk::PACK_SHRINK);
    qualitySelector->show_all();
  }

  const bool wide = layout == AiLayout::wide;
  // busy is part of the key because the remove dots exist just while nothing is being answered,
  // and the layout because it decides which of the two strips holds the items.
  std::string key = std::to_string(busy) + (wide ? "w" : "c");
  for (const auto& i : images) {
    key += ':';
    key += std::to_string(i.bytes.size());
  }
  for (const auto& q : questions) key += "|" + q.source + q.id;
  if (key != stripKey_) {
    stripKey_ = key;
    destroyChildren(strip_);
    destroyChildren(stripWrap_);
    std::vector<Gtk::Widget*> items;
    for (std::size_t i = 0; i < images.size(); ++i) {
      auto* holder = Gtk::make_managed<Gtk::Overlay>();
      holder->set_name("ai-pending-image");
      holder->set_valign(Gtk::ALIGN_END);
      // The remove dot's hit area reaches 6 pixels past the picture's top-right corner.
      Gtk::Widget* picture = thumbnail(images[i].bytes, 56);
      picture->set_margin_top(6);
      picture->set_margin_end(6);
      holder->add(*picture);
      if (!busy)
        holder->add_overlay(*removeDot("ai-remove-image", [this, i] {
          if (actions_.onRemoveImage) actions_.onRemoveImage(i);
        }));
      items.push_back(holder);
    }
    for (std::size_t i = 0; i < questions.size(); ++i) {
      Gtk::Widget* chip = questionChip(
          questions[i], busy ? std::function<void()>{} : [this, i] {
            if (actions_.onRemoveQuestion) actions_.onRemoveQuestion(i);
          });
      chip->set_valign(Gtk::ALIGN_END);
      items.push_back(chip);
    }
    for (auto* item : items) {
      if (wide)
        stripWrap_.add(*item);
      else
        strip_.pack_start(*item, Gtk::PACK_SHRINK);
    }
    stripScroll_.set_visible(!wide && !items.empty());
    stripWrap_.set_visible(wide && !items.empty());
    // show_all stops at a widget kept out of it (the strip itself): its new children are
    // shown one by one.
    strip_.show_all();
    for (auto* c : stripWrap_.get_children()) c->show_all();
  }
  // The circle of the attach button depends on the counts, which may have changed even though no
  // hover or size change would redraw it.
  plus_->queue_draw();
  updateHint();
}

void ChatInputBar::openAttachMenu() {
  // Copied into locals, so the menu's builder holds plain values and doesn't reach into this bar
  // when it runs.
  const bool imagesFull = imagesFull_, questionsFull = questionsFull_;
  PushResult chosen = AiDropdown::show(
      *this, AiDropdownSide::above, [imagesFull, questionsFull](AiLayout layout) -> Gtk::Widget* {
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        column->set_name("ai-attach-menu");
        AiDropdownItemOptions image;
        image.label = "Anexar imagem";
        image.icon = kIconImage;
        // A full kind stays in the menu with the reason as its subtitle, instead of disappearing
        // without a word.
        image.subtitle = imagesFull ? "Você já anexou " + std::to_string(kMaxImages) + " imagens."
                                    : "Foto de uma questão ou do seu caderno";
        image.enabled = !imagesFull;
        image.onTap = [column] { AiDropdown::close(*column, std::any(std::string("image"))); };
        column->pack_start(*Gtk::make_managed<AiDropdownItem>(std::move(image), layout),
                           Gtk::PACK_SHRINK);
        column->pack_start(*aiDropdownDivider(), Gtk::PACK_SHRINK);
        AiDropdownItemOptions question;
        question.label = "Anexar questão";
        question.icon = kIconBook;
        question.subtitle =
            questionsFull ? "Você já anexou 3 questões." : "Escolha no banco de questões";
        question.enabled = !questionsFull;
        question.onTap = [column] {
          AiDropdown::close(*column, std::any(std::string("question")));
        };
        column->pack_start(*Gtk::make_managed<AiDropdownItem>(std::move(question), layout),
                           Gtk::PACK_SHRINK);
        return column;
      });
  LifetimeObserver alive = widgetLifetime(*this);
  // The menu is gone before the picker or the bank opens over the chat.
  chosen.then([this, alive](const std::any& value) {
    const auto* what = std::any_cast<std::string>(&value);
    // The bar may have been destroyed while the menu was open, and a menu closed without a choice
    // brings no string. Both cases end here before actions_ is read.
    if (!alive || !what) return;
    if (*what == "image" && actions_.onPickImages) actions_.onPickImages();
    if (*what == "question" && actions_.onAttachQuestions) actions_.onAttachQuestions();
  });
}

// ---------------------------------------------------------------- history panel

AiHistoryPanel::AiHistoryPanel(HistoryPanelActions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), actions_(std::move(actions)) {
  set_name("ai-history-panel");
  set_size_request(kWidth, -1);
  header_.set_margin_start(12);
  header_.set_margin_end(12);
  header_.set_margin_top(12);
  pack_start(header_, Gtk::PACK_SHRINK);
  search_.set_name("ai-history-search");
  search_.set_placeholder_text("Buscar pelo título…");
  search_.set_margin_start(12);
  search_.set_margin_end(12);
  search_.set_margin_top(4);
  search_.set_no_show_all(true);
  search_.signal_changed().connect([this] {
    // Clearing the key makes the next rebuildList() draw the list whatever the filter gives,
    // unless a menu is open, which still holds it back.
    listKey_.clear();
    rebuildList();
  });
  pack_start(search_, Gtk::PACK_SHRINK);
  scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  list_.set_margin_start(8);
  list_.set_margin_end(8);
  list_.set_margin_top(8);
  list_.set_margin_bottom(12);
  scroll_.add(list_);
  pack_start(scroll_, Gtk::PACK_EXPAND_WIDGET);
  footer_.set_no_show_all(true);
  pack_start(footer_, Gtk::PACK_SHRINK);
  show_all();
  rebuildHeader();
}

void AiHistoryPanel::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // Minimum and natural width are the same fixed value, so long titles can't widen the panel and a
  // narrow parent can't squeeze it.
  minimum = natural = kWidth;
}

// The signed-in student, read from the profile at each build, and the way to the settings.
void AiHistoryPanel::rebuildFooter() {
  const bool wide = layout_ == AiLayout::wide;
  auto profile = UserProfileService::instance().currentProfile();
  // The key is empty in the compact layout, "-" in the wide one without a profile, and otherwise
  // made of the id, the name and the avatar. A changed name or avatar is therefore picked up at
  // the next update().
  const std::string key =
      wide ? (profile ? profile->userId + "|" + profile->name + "|" + profile->avatarConfig.dump()
                      : std::string("-"))
           : std::string();
  if (key == footerKey_) return;
  footerKey_ = key;
  destroyChildren(footer_);
  footer_.set_visible(wide);
  if (!wide) return;
  auto* line = Gtk::make_managed<Gtk::DrawingArea>();
  line->set_size_request(-1, 1);
  line->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), rgba(palette::kWhite.argb(), 0.08));
    cr->paint();
    return true;
  });
  footer_.pack_start(*line, Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("ai-history-footer");
  row->set_margin_start(14);
  row->set_margin_end(10);
  row->set_margin_top(10);
  row->set_margin_bottom(10);
  Gtk::Widget* avatar = nullptr;
  if (profile) {
    UserAvatarOptions options;
    options.avatarConfig = profile->avatarConfig;
    avatar = Gtk::make_managed<UserAvatarWidget>(profile->userId, profile->name, 30, options);
  } else {
    // An empty box of the avatar's size keeps the name in the same place when there is no profile.
    avatar = Gtk::make_managed<Gtk::Box>();
    avatar->set_size_request(30, 30);
  }
  avatar->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*avatar, Gtk::PACK_SHRINK);
  auto* name = chatLabel(profile && !profile->name.empty() ? profile->name : "Você", 13.5, 600,
                         palette::kGreyE0.argb());
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_max_width_chars(1);
  name->set_hexpand(true);
  row->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
  auto* settings = iconButton(
      kIconSettings, "ai-history-settings",
      [this] {
        if (actions_.onSettings) actions_.onSettings();
      },
      "Configurações");
  settings->set_size_request(32, 32);
  settings->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*settings, Gtk::PACK_SHRINK);
  footer_.pack_start(*row, Gtk::PACK_SHRINK);
  // show_all stops at a widget kept out of it, as the footer is: its children one by one.
  line->show();
  row->show_all();
}

// Built again as a whole when the layout changes or the search is opened or closed, since icons,
// labels and the tooltip depend on both.
void AiHistoryPanel::rebuildHeader() {
  destroyChildren(header_);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  top->pack_start(*glyph(kIconSparkles, 17, kGold), Gtk::PACK_SHRINK);
  top->pack_start(*chatLabel("Pexaro AI", 18, 700, palette::kWhite.argb()),
                  Gtk::PACK_EXPAND_WIDGET);
  const bool wide = layout_ == AiLayout::wide;
  top->pack_start(*iconButton(
                      wide ? kIconPanelClose : kIconX, "ai-history-close",
                      [this] {
                        if (actions_.onClose) actions_.onClose();
                      },
                      wide ? "Recolher painel" : ""),
                  Gtk::PACK_SHRINK);
  header_.pack_start(*top, Gtk::PACK_SHRINK);
  auto row = [this](char32_t icon, const std::string& label, const std::string& name,
                    std::function<void()> onTap) {
    auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    s->set_name(name);
    s->setPadding({10, 9, 10, 9});
    s->setHoverable(true);
    Surface* self = s;
    s->setPainter([self](cairo_t* cr, double w, double h) {
      if (self->hovered())
        canvas::borderedRect(cr, w, h, 10, rgba(palette::kWhite.argb(), 0.06), Color(0));
    });
    s->box().pack_start(*glyph(icon, 16, palette::kGreyD0.argb()), Gtk::PACK_SHRINK);
    s->box().pack_start(*chatLabel(label, 13.5, 500, palette::kGreyE0.argb()), Gtk::PACK_SHRINK);
    s->setOnTap(std::move(onTap));
    header_.pack_start(*s, Gtk::PACK_SHRINK);
  };
  row(kIconPencil, "Nova conversa", "ai-history-new", [this] {
    if (actions_.onNewConversation) actions_.onNewConversation();
  });
  row(searching_ ? kIconX : kIconSearch, searching_ ? "Fechar busca" : "Pesquisar conversas",
      "ai-history-search-toggle", [this] {
        searching_ = !searching_;
        // Emptying the entry fires its changed signal, which brings back the full list; a closed
        // search thus can't leave a hidden filter behind.
        if (!searching_) search_.set_text("");
        search_.set_visible(searching_);
        if (searching_) search_.grab_focus();
        // Rebuilding the header destroys the row whose tap is being handled, so it waits for the
        // idle loop. focusSearch() isn't called from such a row and can rebuild directly.
        Glib::signal_idle().connect_once(sigc::mem_fun(*this, &AiHistoryPanel::rebuildHeader));
      });
  header_.show_all();
}

// Opens the search from outside the panel, for example by a shortcut. With the search already open
// it just moves the focus back to the entry, and the text in it stays.
void AiHistoryPanel::focusSearch() {
  if (!searching_) {
    searching_ = true;
    rebuildHeader();
  }
  search_.set_visible(true);
  search_.grab_focus();
}

// The order matters: the layout is stored first because header, footer and list all read it, and
// the list is rebuilt last, from the conversations and the active id set just above.
void AiHistoryPanel::update(const std::vector<AiConversation>& conversations,
                            const std::optional<std::string>& activeId, AiLayout layout) {
  if (layout != layout_) {
    layout_ = layout;
    rebuildHeader();
  }
  rebuildFooter();
  conversations_ = conversations;
  activeId_ = activeId;
  rebuildList();
}

void AiHistoryPanel::rebuildList() {
  auto visible = filterByTitle(conversations_, search_.get_text());
  const DateTime now = DateTime::now();
  std::string key = activeId_.value_or("") + "#" + search_.get_text();
  for (const auto* c : visible)
    key += "|" + c->id + c->title + c->updatedAt.toIso() + relativeTime(c->updatedAt, now);
  // With a menu open the method returns before the new key is stored. The call made after the menu
  // has closed thus still sees a difference and draws what was held back.
  if (key == listKey_ || menuOpen_) return;
  listKey_ = key;
  destroyChildren(list_);
  if (visible.empty()) {
    // An empty result has two causes, and the text tells them apart: a search without a match, or
    // no conversation saved yet.
    const bool searching = !trimmed(search_.get_text()).empty();
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    empty->set_margin_top(40);
    empty->pack_start(*glyph(searching ? kIconSearch : kIconSparkles, 22, kGrey), Gtk::PACK_SHRINK);
    auto* text =
        chatLabel(searching ? "Nenhuma conversa com esse título." : "Suas conversas aparecem aqui.",
                  13, 500, kGrey, true);
    text->set_justify(Gtk::JUSTIFY_CENTER);
    text->set_xalign(0.5);
    empty->pack_start(*text, Gtk::PACK_SHRINK);
    list_.pack_start(*empty, Gtk::PACK_SHRINK);
    list_.show_all();
    return;
  }
  bool first = true;
  // Groups of the visible list (the rules group by pointers into a copy).
  std::vector<AiConversation> shown;
  // groupByAge() returns pointers into this vector, so it has to stay as it is until the loops
  // below are done. Handlers that outlive this method take copies of the id and the title for the
  // same reason.
  for (const auto* c : visible) shown.push_back(*c);
  for (const auto& group : groupByAge(shown, now)) {
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    head->set_margin_start(8);
    head->set_margin_top(first ? 4 : 14);
    head->pack_start(*chatLabel(group.label, 11, 700, palette::kGrey8A.argb()),
                     Gtk::PACK_EXPAND_WIDGET);
    // The button clears the whole history and not one group, so it appears once, beside the first
    // heading.
    if (first) {
      auto* all = iconButton(
          kIconTrash, "ai-history-delete-all", [this] { confirmDeleteAll(); },
          layout_ == AiLayout::wide ? "Apagar todo o histórico" : "");
      all->set_size_request(30, 30);
      head->pack_start(*all, Gtk::PACK_SHRINK);
    }
    first = false;
    list_.pack_start(*head, Gtk::PACK_SHRINK);
    for (const auto* c : group.conversations) {
      const bool active = activeId_ && *activeId_ == c->id;
      auto* tile = Gtk::make_managed<HistoryTile>(active);
      auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
      auto* title = chatLabel(c->title, 14, active ? 600 : 500,
                              active ? palette::kWhite.argb() : palette::kGreyC8.argb());
      title->set_ellipsize(Pango::ELLIPSIZE_END);
      title->set_max_width_chars(1);
      title->set_hexpand(true);
      texts->pack_start(*title, Gtk::PACK_SHRINK);
      texts->pack_start(
          *chatLabel(relativeTime(c->updatedAt, now), 11, 400, palette::kGrey8A.argb()),
          Gtk::PACK_SHRINK);
      tile->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
      const std::string id = c->id, name = c->title;
      // The button is its menu's anchor; it exists only once the button is made.
      auto anchor = std::make_shared<Surface*>(nullptr);
      // Without a hovering pointer in the compact layout the button has to be visible all the
      // time, and the active conversation shows it in both layouts.
      const bool always = layout_ == AiLayout::compact || active;
      auto shown = std::make_shared<bool>(always);
      Surface* options = iconButton(
          kIconEllipsis, "ai-history-options",
          [this, id, name, anchor, shown] {
            // Transparent, the button takes no tap.
            if (!*anchor || !*shown) return;
            auto row = [](const char* label, char32_t icon, const char* value, Gtk::Box* column,
                          AiLayout layout, bool destructive) {
              AiDropdownItemOptions o;
              o.label = label;
              o.icon = icon;
              o.destructive = destructive;
              // The handler runs when the item is tapped, after this helper has returned, so it
              // keeps its own string.
              const std::string chosen = value;
              o.onTap = [column, chosen] { AiDropdown::close(*column, std::any(chosen)); };
              column->pack_start(*Gtk::make_managed<AiDropdownItem>(std::move(o), layout),
                                 Gtk::PACK_SHRINK);
            };
            PushResult chosen = AiDropdown::show(
                **anchor, AiDropdownSide::below,
                [row](AiLayout layout) -> Gtk::Widget* {
                  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
                  column->set_name("ai-history-menu");
                  row("Renomear", kIconPencil, "rename", column, layout, false);
                  column->pack_start(*aiDropdownDivider(), Gtk::PACK_SHRINK);
                  row("Excluir", kIconTrash, "delete", column, layout, true);
                  return column;
                },
                AiDropdownAlignment::centreRight, 200);
            // A result that is settled already means that no menu is open. Setting menuOpen_ then
            // would be wrong, as the list has nothing to wait for.
            if (chosen.done()) return;
            // The list holds still while its menu is open, and catches up once it closed.
            menuOpen_ = true;
            LifetimeObserver alive = widgetLifetime(*this);
            chosen.then([this, alive, id, name](const std::any& value) {
              if (!alive) return;
              // The flag is lowered first, because rebuildList() does nothing while it is set. The
              // rebuild goes to the idle loop, so the tiles and the menu's anchor aren't destroyed
              // in the middle of this continuation.
              menuOpen_ = false;
              Glib::signal_idle().connect_once(sigc::mem_fun(*this, &AiHistoryPanel::rebuildList));
              const auto* what = std::any_cast<std::string>(&value);
              if (!what) return;
              if (*what == "rename" && actions_.onRename) actions_.onRename(id, name);
              if (*what == "delete") confirmDelete(id);
            });
          },
          layout_ == AiLayout::wide ? "Opções" : "");
      *anchor = options;
      options->set_size_request(32, 32);
      // Fades in with the tile's hover over 120 ms, out the same way.
      auto* fade =
          Gtk::make_managed<AnimatedOpacity>(std::chrono::milliseconds(120), always ? 1.0 : 0.0);
      fade->set_name("ai-history-options-fade");
      fade->add(*options);
      tile->signalHover().connect([fade, shown, always](bool on) {
        // A button that is always shown keeps its opacity of 1. For the others the flag changes at
        // once while the opacity takes its 120 milliseconds, so a tap early in the fade already
        // counts.
        if (always) return;
        *shown = on;
        fade->setOpacity(on ? 1 : 0);
      });
      // With the keys the options show as with the pointer, and a press opens them.
      options->signal_focus_in_event().connect([fade, shown, always](GdkEventFocus*) {
        if (!always) *shown = true, fade->setOpacity(1);
        return false;
      });
      options->signal_focus_out_event().connect([fade, shown, always, tile](GdkEventFocus*) {
        // Losing the focus hides the button just when the pointer isn't over the tile either;
        // otherwise it would vanish under the mouse.
        if (!always && !tile->hovered()) *shown = false, fade->setOpacity(0);
        return false;
      });
      tile->box().pack_start(*fade, Gtk::PACK_SHRINK);
      tile->setOnTap([this, id] {
        if (actions_.onSelect) actions_.onSelect(id);
      });
      list_.pack_start(*tile, Gtk::PACK_SHRINK);
    }
  }
  list_.show_all();
}

void AiHistoryPanel::confirmDelete(const std::string& id) {
  CustomDialogConfig config;
  config.icon = kIconTrash;
  config.iconColor = Color(kRed);
  config.title = "Excluir conversa";
  config.subtitle = "Essa conversa será apagada permanentemente deste aparelho.";
  config.primaryAction = DialogAction::returning("Excluir", true, kIconTrash, true);
  config.secondaryAction = DialogAction::returning("Cancelar", false);
  // The callback is copied, so the continuation doesn't need the panel any more and works even if
  // the panel is closed while the dialog is open.
  auto onDelete = actions_.onDelete;
  CustomDialog::show(*this, config).then([onDelete, id](const std::any& v) {
    // "Excluir" gives true and "Cancelar" gives false. A dialog closed in another way may bring no
    // bool at all, and the pointer is then null, so nothing is deleted without a clear yes.
    const bool* yes = std::any_cast<bool>(&v);
    if (yes && *yes && onDelete) onDelete(id);
  });
}

void AiHistoryPanel::confirmDeleteAll() {
  CustomDialogConfig config;
  config.icon = kIconTrash;
  config.iconColor = Color(kRed);
  config.title = "Apagar todo o histórico";
  config.subtitle =
      "Todas as suas conversas com o Pexaro AI serão apagadas permanentemente deste aparelho. "
      "Essa ação não pode ser desfeita.";
  config.primaryAction = DialogAction::returning("Apagar tudo", true, kIconTrash, true);
  config.secondaryAction = DialogAction::returning("Cancelar", false);
  // As with a single conversation, the continuation holds its own copy of the callback and asks
  // for an explicit true before it runs.
  auto onAll = actions_.onDeleteAll;
  CustomDialog::show(*this, config).then([onAll](const std::any& v) {
    const bool* yes = std::any_cast<bool>(&v);
    if (yes && *yes && onAll) onAll();
  });
}

// Returns at once; the new name arrives through the result, trimmed at both ends. It can be an
// empty string when the student clears the field, so the caller decides what that means.
PushResult showRenameConversationDialog(Gtk::Widget& context, const std::string& current) {
  auto* field = Gtk::make_managed<Gtk::Entry>();
  field->set_name("ai-rename-field");
  field->set_text(current);
  field->set_placeholder_text("Nome da conversa");
  field->set_max_length(60);
  // Enter in the field then triggers the dialog's default button, as if it had been pressed.
  field->set_activates_default(true);
  CustomDialogConfig config;
  config.icon = kIconPencil;
  config.title = "Renomear conversa";
  config.content = field;
  config.primaryAction.label = "Salvar";
  // The field is read when the button is pressed and not when the dialog is built, so the result
  // holds what was typed.
  config.primaryAction.onPressed = [field]() -> Task<std::any> {
    co_return std::any(trimmed(field->get_text()));
  };
  config.secondaryAction = DialogAction::closing("Cancelar");
  PushResult r = CustomDialog::show(context, config);
  // The caret after the name at once: done on a later idle, it would undo a selection the
  // student already made and her typing would land after the old name.
  field->grab_focus();
  // A GTK entry selects its whole text when it takes the focus. Position −1 means the end, and
  // setting it drops that selection, so typing adds to the name instead of replacing it.
  field->set_position(-1);
  return r;
}

// ---------------------------------------------------------------- credits

CreditsChipView::CreditsChipView() : Surface(Gtk::ORIENTATION_HORIZONTAL, 6) {
  set_name("ai-credits-chip");
  setPadding({10, 6, 12, 6});
  setHoverable(true);
  set_valign(Gtk::ALIGN_CENTER);
  ring_.set_size_request(14, 14);
  ring_.set_valign(Gtk::ALIGN_CENTER);
  ring_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    // Exhausted comes before low, so a chip with both flags set is red. update() picks the label's
    // colour in the same order, except that its normal case is grey and not the brand colour.
    const uint32_t colour = chip_.exhausted ? kRed : chip_.low ? kGold : kBrand;
    cairo_t* c = cr->cobj();
    cairo_set_line_width(c, 2.2);
    canvas::setColour(c, rgba(palette::kWhite.argb(), 0.14));
    // A radius of 5.9 and half the line width, 1.1, add up to 7, so the ring just touches the edge
    // of its 14 × 14 area without being cut.
    cairo_arc(c, 7, 7, 5.9, 0, 2 * M_PI);
    cairo_stroke(c);
    // An exhausted chip draws a full red ring whatever ratio it carries. At 0 no arc is drawn and
    // the pale track stays alone.
    const double ratio = chip_.exhausted ? 1 : chip_.ratio;
    if (ratio > 0) {
      canvas::setColour(c, Color(colour));
      // The arc starts at the top and runs clockwise: a ratio of 0.25 goes from −90 degrees to 0,
      // which is a quarter turn ending on the right.
      cairo_arc(c, 7, 7, 5.9, -M_PI / 2, -M_PI / 2 + 2 * M_PI * ratio);
      cairo_stroke(c);
    }
    return true;
  });
  box().pack_start(ring_, Gtk::PACK_SHRINK);
  label_ = chatLabel("", 12.5, 700, kGrey);
  box().pack_start(*label_, Gtk::PACK_SHRINK);
  setPainter([this](cairo_t* cr, double w, double h) {
    if (chip_.exhausted)
      canvas::borderedRect(cr, w, h, h / 2, rgba(kRed, 0.14), rgba(kRed, 0.6));
    else
      canvas::borderedRect(cr, w, h, h / 2, rgba(palette::kWhite.argb(), hovered() ? 0.1 : 0.06),
                           rgba(palette::kWhite.argb(), 0.1));
  });
  show_all();
}

// The copy in chip_ is what the ring's handler and the background painter read, so it is stored
// before both are asked to redraw.
void CreditsChipView::update(const CreditsChip& chip) {
  chip_ = chip;
  label_->set_text(chip.label);
  LabelStyle s;
  s.size = 12.5;
  s.weight = 700;
  s.colour = Color(chip.exhausted ? kRed : chip.low ? kGold : kGrey);
  applyLabelStyle(*label_, s);
  ring_.queue_draw();
  queue_draw();
}

Gtk::Widget* buildLimitsPanel(const AiLimits& limits, int64_t costPerMessage,
                              const std::string& qualityLabel, DateTime now) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  box->set_name("ai-limits-panel");
  box->pack_start(*chatLabel("Limites de uso", 16, 700, palette::kWhite.argb()), Gtk::PACK_SHRINK);
  for (const auto& w : limits.windows()) {
    // Less than one credit left counts as used up and is red. Otherwise the bar turns gold from 85
    // % used: 0.84 still has the brand colour, 0.85 is gold.
    const uint32_t colour = w.remaining < 1 ? kRed : usedRatio(w) >= 0.85 ? kGold : kBrand;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    first->pack_start(*chatLabel(limitName(w.kind), 13, 600, palette::kWhite.argb()),
                      Gtk::PACK_EXPAND_WIDGET);
    first->pack_start(*chatLabel(std::to_string(usedPercent(w)) + "% usado", 12.5, 600,
                                 colour == kBrand ? kGrey : colour),
                      Gtk::PACK_SHRINK);
    row->pack_start(*first, Gtk::PACK_SHRINK);
    auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
    bar->set_size_request(-1, 5);
    // Taken out as a plain number because the draw handler lives on after this loop, when the
    // reference `w` is no longer valid.
    const double ratio = usedRatio(w);
    bar->signal_draw().connect([ratio, colour, bar](const Cairo::RefPtr<Cairo::Context>& cr) {
      const double wd = bar->get_allocated_width(), h = bar->get_allocated_height();
      canvas::roundedRect(cr->cobj(), 0, 0, wd, h, h / 2);
      canvas::setColour(cr->cobj(), rgba(palette::kWhite.argb(), 0.1));
      cairo_fill(cr->cobj());
      if (ratio > 0) {
        // The filled part is at least as wide as it is high, or its round ends would have no room.
        // With a width of 200, a height of 5 and a ratio of 0.01 it is drawn 5 wide and not 2.
        canvas::roundedRect(cr->cobj(), 0, 0, std::max(h, wd * ratio), h, h / 2);
        canvas::setColour(cr->cobj(), Color(colour));
        cairo_fill(cr->cobj());
      }
      return true;
    });
    row->pack_start(*bar, Gtk::PACK_SHRINK);
    auto* last = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    last->pack_start(*chatLabel(messagesLeftText(w, costPerMessage), 12, 500, kGrey),
                     Gtk::PACK_EXPAND_WIDGET);
    last->pack_start(*chatLabel(aiLimitResetText(limitResetAt(w.kind, now), now), 12, 400, kGrey),
                     Gtk::PACK_SHRINK);
    row->pack_start(*last, Gtk::PACK_SHRINK);
    box->pack_start(*row, Gtk::PACK_SHRINK);
  }
  box->pack_start(
      *chatLabel("Mensagens contadas no nível " + qualityLabel + ".", 12, 400, kGrey, true),
      Gtk::PACK_SHRINK);
  box->show_all();
  return box;
}

void showCreditsExhausted(Gtk::Widget& context, const std::optional<std::string>& message) {
  const std::string body = message.value_or(
      "Seus créditos de IA acabaram. O painel de limites mostra quando eles "
      "voltam.");
  auto* host = OverlayHost::of(context);
  // Without an overlay host above the context there is nowhere to show the message, and the
  // function ends without a sign to the caller.
  if (!host) return;
  // Two shapes for the same message: a dialog on the desktop, which ends in the return below, and
  // otherwise a sheet from the host.
  if (DesktopDialog::applies(context)) {
    DesktopDialogConfig config;
    config.icon = kIconAlert;
    config.accent = Color(kRed);
    config.title = "Créditos esgotados";
    config.maxWidth = 520;
    auto* text = chatLabel(body, 14, 400, palette::kGreyD0.argb(), true);
    config.child = text;
    auto* close = kitButton("Fechar", KitButtonKind::text, {});
    config.actions = {close};
    auto* dialog = Gtk::make_managed<DesktopDialog>(config);
    dialog->set_name("ai-credits-exhausted");
    // The handler is set after the button exists because it needs the button itself, to find the
    // modal that it stands in. That is also why the constructor call above gets an empty callback.
    close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
    DesktopDialog::show(context, *dialog);
    return;
  }
  auto* sheet = card(Gtk::ORIENTATION_VERTICAL, 14, 24, palette::kGrey23.argb(), 1);
  sheet->set_name("ai-credits-exhausted");
  sheet->setPadding({20, 12, 20, 24});
  // The grabber comes first, so it sits at the top of the sheet, and the smaller top padding of 12
  // leaves it close to the edge.
  sheet->box().pack_start(*sheetGrabber(palette::kWhite.withOpacity(0.25)), Gtk::PACK_SHRINK);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* tile = card(Gtk::ORIENTATION_VERTICAL, 0, 12, kRed, 0.18);
  tile->set_size_request(44, 44);
  auto* icon = glyph(kIconAlert, 20, kRed);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  head->pack_start(*tile, Gtk::PACK_SHRINK);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->pack_start(*chatLabel("Créditos esgotados", 17, 700, palette::kWhite.argb()),
                     Gtk::PACK_SHRINK);
  titles->pack_start(
      *chatLabel(message.value_or("Seus créditos de IA acabaram. Eles voltam na virada."), 12.5,
                 400, kGrey, true),
      Gtk::PACK_SHRINK);
  head->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  sheet->box().pack_start(*head, Gtk::PACK_SHRINK);
  auto* note = card(Gtk::ORIENTATION_VERTICAL, 0, 14, kRed, 0.08, kRed, 0.3);
  note->setPadding({14, 12, 14, 12});
  note->box().pack_start(*chatLabel(body, 13, 400, palette::kGreyD0.argb(), true),
                         Gtk::PACK_SHRINK);
  sheet->box().pack_start(*note, Gtk::PACK_SHRINK);
  auto* close = kitButton("Fechar", KitButtonKind::filled, {});
  close->set_name("ai-credits-exhausted-close");
  // Works as in the dialog: the button looks up its own modal, so it doesn't matter which of the
  // two shapes it was put into.
  close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
  sheet->box().pack_start(*close, Gtk::PACK_SHRINK);
  sheet->show_all();
  host->showSheet(*sheet);
}

// ---------------------------------------------------------------- locked

Gtk::Widget* buildLevelLockedScreen(int64_t requiredLevel, std::function<void()> onBack,
                                    std::function<void()> onGoToQuestions) {
  // The page has two parts: the bar with the back button keeps its own height at the top, and the
  // column takes the rest and is centred in it.
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  page->set_name("ai-level-locked");
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  bar->set_margin_start(10);
  bar->set_margin_top(10);
  bar->pack_start(*iconButton(kIconBack, "ai-back", std::move(onBack)), Gtk::PACK_SHRINK);
  page->pack_start(*bar, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_valign(Gtk::ALIGN_CENTER);
  // The column has to ask for the spare height itself, so that the centring has room to work in;
  // otherwise it would sit right under the bar.
  column->set_vexpand(true);
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  tile->set_size_request(72, 72);
  tile->set_halign(Gtk::ALIGN_CENTER);
  tile->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 20);
    fillDiagonal(cr, w, h, kTutorLilac);
  });
  auto* spark = glyph(kIconSparkles, 34, palette::kWhite.argb());
  spark->set_halign(Gtk::ALIGN_CENTER);
  spark->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*spark, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*tile, Gtk::PACK_SHRINK);
  auto* pill = card(Gtk::ORIENTATION_HORIZONTAL, 6, 14, kGold, 0.14, kGold, 0.5);
  pill->setPadding({12, 5, 12, 5});
  pill->set_halign(Gtk::ALIGN_CENTER);
  pill->set_margin_top(20);
  pill->box().pack_start(*glyph(kIconLock, 12, kGold), Gtk::PACK_SHRINK);
  pill->box().pack_start(
      *chatLabel("Nível " + std::to_string(requiredLevel) + " necessário", 12, 700, kGold),
      Gtk::PACK_SHRINK);
  column->pack_start(*pill, Gtk::PACK_SHRINK);
  // The line break in the text is fixed, and wrapping is on as well, so that the second half can
  // break again on a narrow screen. The level is the one passed in, the same as in the pill above.
  auto* title = chatLabel(
      "Você precisa estar no\nNível " + std::to_string(requiredLevel) + " para usar o Pexaro AI",
      22, 700, palette::kWhite.argb(), true);
  title->set_justify(Gtk::JUSTIFY_CENTER);
  title->set_xalign(0.5);
  title->set_margin_top(16);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  auto* text = chatLabel("Continue respondendo questões e acumulando XP para desbloquear a IA.", 14,
                         400, palette::kGreyCF.argb(), true);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_xalign(0.5);
  text->set_margin_top(10);
  column->pack_start(*text, Gtk::PACK_SHRINK);
  auto* go = kitButton("Ir para questões", KitButtonKind::filled, std::move(onGoToQuestions));
  go->set_name("ai-go-questions");
  go->set_margin_top(26);
  column->pack_start(*go, Gtk::PACK_SHRINK);
  // 360 wide where the window allows, narrower on a phone.
  auto* capped = Gtk::make_managed<MaxWidthBox>(*column, 360);
  capped->set_margin_start(24);
  capped->set_margin_end(24);
  page->pack_start(*capped, Gtk::PACK_EXPAND_WIDGET);
  page->show_all();
  return page;
}

}  // namespace pexaro::aichat
