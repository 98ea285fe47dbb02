/*
 * Lays out one paragraph of styled UTF-8 text and inline widgets with Pango, and lets a selection
 * run over several such paragraphs. Adding content extends the text and its side tables and marks
 * the attributes dirty; relayout, called from the size requests, allocation and drawing, then
 * measures the inline widgets and rebuilds the Pango attributes. Text and tables are indexed by
 * byte, while selection uses UTF-16 offsets, with byteToU16_ translating between them. Pointer
 * events go to the enclosing SelectionArea if there is one, which hands each paragraph its share
 * of the range; otherwise the paragraph selects on its own.
 */
#include "core/widgets/rich_paragraph.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/widgets/canvas.h"
#include "core/widgets/input_window.h"
#include "zeph_latex_view/math_view.h"

namespace pexaro {

namespace {

// Its length of 3 bytes is written out as a plain 3 in textIn and rebuildAttributes, so another
// marker would need those changed too.
constexpr const char* kObjectReplacement = "\xEF\xBF\xBC";  // U+FFFC, 3 bytes
constexpr Color kSelection{0x668B45A3};

// Widens an 8-bit channel to Pango's 16 bits. 257 is 65535 / 255, so 0 stays 0, 128 becomes 32896
// and 255 reaches the full 65535.
guint16 c16(int v) {
  return static_cast<guint16>(v * 257);
}

// Covers the bytes from start up to, but not including, end with the fields the style sets. Unset
// fields add no attribute, so whatever an earlier call put there shows through. The flags can only
// switch a look on: italic = false does not undo an italic base style.
void addStyle(Pango::AttrList& attrs, const RunStyle& s, int start, int end) {
  auto put = [&](Pango::Attribute a) {
    a.set_start_index(start);
    a.set_end_index(end);
    attrs.insert(a);
  };
  if (s.family) put(Pango::Attribute::create_attr_family(*s.family));
  // Pango takes absolute sizes in units of 1/1024 pixel, so 14 pixels are passed as 14336.
  if (s.size)
    put(Pango::Attribute::create_attr_size_absolute(static_cast<int>(*s.size * PANGO_SCALE)));
  if (s.weight) put(Pango::Attribute::create_attr_weight(static_cast<Pango::Weight>(*s.weight)));
  if (s.italic) put(Pango::Attribute::create_attr_style(Pango::STYLE_ITALIC));
  if (s.underline) put(Pango::Attribute::create_attr_underline(Pango::UNDERLINE_SINGLE));
  if (s.strikethrough) put(Pango::Attribute::create_attr_strikethrough(true));
  if (s.rise != 0) put(Pango::Attribute::create_attr_rise(static_cast<int>(s.rise * PANGO_SCALE)));
  if (s.letterSpacing != 0)
    put(Pango::Attribute::create_attr_letter_spacing(
        static_cast<int>(s.letterSpacing * PANGO_SCALE)));
  if (s.color) {
    put(Pango::Attribute::create_attr_foreground(c16(s.color->red()), c16(s.color->green()),
                                                 c16(s.color->blue())));
    if (s.color->alpha() != 255)
      put(Pango::Attribute::create_attr_foreground_alpha(c16(s.color->alpha())));
  }
  if (s.background) {
    put(Pango::Attribute::create_attr_background(
        c16(s.background->red()), c16(s.background->green()), c16(s.background->blue())));
  }
}

}  // namespace

RichParagraph::RichParagraph() {
  // Without a window of its own the paragraph draws on its parent's, so pointer input comes
  // through the separate eventWindow_ made in on_realize.
  set_has_window(false);
  set_can_focus(true);
  set_redraw_on_allocate(true);
  get_style_context()->add_class("rich-paragraph");
  layout_ = create_pango_layout("");
  layout_->set_wrap(Pango::WRAP_WORD_CHAR);
  // The table has one entry more than the text has bytes. The leading 0 is that extra entry, and
  // append and length16 read back() without a check, so the table must not become empty.
  byteToU16_ = {0};
}

// Children still point to this paragraph as their parent and must be detached before it goes.
// Slots emptied by on_remove hold null and are skipped.
RichParagraph::~RichParagraph() {
  for (auto& p : placeholders_) {
    if (p.widget && p.widget->get_parent() == this) p.widget->unparent();
  }
}

void RichParagraph::setBaseStyle(const RunStyle& style) {
  base_ = style;
  attrsDirty_ = true;
  queue_resize();
}

// Drops the content and the selection. The base style, the line height and whether text is
// selectable stay for the next content.
void RichParagraph::clear() {
  // The list is emptied before any child is detached, so code that runs during unparent and walks
  // our children finds none, not a half-cleared list.
  auto old = placeholders_;
  placeholders_.clear();
  // Unparenting drops our reference: a managed view goes away with it (deleting it as well
  // freed it twice); one its caller owns stays the caller's.
  for (auto& p : old) {
    if (p.widget && p.widget->get_parent() == this) p.widget->unparent();
  }
  text_.clear();
  runs_.clear();
  links_.clear();
  byteToU16_ = {0};
  selA_ = selB_ = 0;
  hoveredLink_ = -1;
  attrsDirty_ = true;
  queue_resize();
}

// The single way text gets in: it keeps text_, runs_ and byteToU16_ in step. Link is an index into
// links_, or -1 for none.
void RichParagraph::append(const std::string& utf8, const RunStyle& style, int link, bool code,
                           const CodeLook& codeLook) {
  const int start = static_cast<int>(text_.size());
  text_ += utf8;
  const int end = static_cast<int>(text_.size());
  runs_.push_back(Run{start, end, style, link, code, codeLook});
  // Continues from the units counted so far. Each character repeats its starting count for its
  // continuation bytes, then pushes the count after it. For "a" followed by a two-byte "é" the
  // table grows from {0} to {0, 1, 1, 2}.
  int units = byteToU16_.back();
  const char* p = utf8.c_str();
  const char* stop = p + utf8.size();
  while (p < stop) {
    const gunichar ch = g_utf8_get_char_validated(p, stop - p);
    const char* next = g_utf8_find_next_char(p, stop);
    // A null result means no further character starts before the end, so the last character takes
    // the remaining bytes.
    if (!next) next = stop;
    for (const char* q = p + 1; q < next; ++q) byteToU16_.push_back(units);
    // Characters above U+FFFF need a surrogate pair and count 2. Invalid or cut-off sequences give
    // -1 or -2, which as unsigned values would also exceed 0xFFFF, so they are ruled out first and
    // count 1.
    units +=
        (ch != static_cast<gunichar>(-1) && ch != static_cast<gunichar>(-2) && ch > 0xFFFF) ? 2 : 1;
    byteToU16_.push_back(units);
    p = next;
  }
  attrsDirty_ = true;
  queue_resize();
}

void RichParagraph::addText(const std::string& utf8, const RunStyle& style) {
  append(utf8, style, -1, false);
}

void RichParagraph::addPlaceholder(Gtk::Widget& child, PlaceholderAlignment alignment,
                                   std::string copyText) {
  // Taken before append, so it is the index of the marker's first byte, by which textIn, select
  // and on_size_allocate find the slot.
  const int byte = static_cast<int>(text_.size());
  append(kObjectReplacement, {}, -1, false);
  Placeholder p;
  p.byte = byte;
  p.widget = &child;
  p.alignment = alignment;
  p.copyText = std::move(copyText);
  placeholders_.push_back(p);
  // GTK reports a child's baseline only when it is aligned on one.
  if (alignment == PlaceholderAlignment::baseline) child.set_valign(Gtk::ALIGN_BASELINE);
  // Set directly and not through add(), which would come back here by way of on_add.
  child.set_parent(*this);
  child.show();
}

void RichParagraph::addLink(const std::string& utf8, std::function<void()> onTap,
                            const RunStyle& style, const RunStyle& hoverStyle) {
  // The link covers the bytes that append is about to add, so its range is worked out from the
  // size before the call. It is pushed first so that its index, the new size less one, can be
  // stored in the run.
  const int start = static_cast<int>(text_.size());
  links_.push_back(
      Link{start, start + static_cast<int>(utf8.size()), std::move(onTap), hoverStyle});
  append(utf8, style, static_cast<int>(links_.size()) - 1, false);
}

void RichParagraph::addCode(const std::string& utf8, const RunStyle& style, Color background,
                            double radius) {
  CodeLook look;
  look.background = background;
  look.radius = radius;
  append(utf8, style, -1, true, look);
}

void RichParagraph::addCode(const std::string& utf8, const RunStyle& style, const CodeLook& look) {
  append(utf8, style, -1, true, look);
}

int RichParagraph::length16() const {
  return byteToU16_.back();
}

std::string RichParagraph::plainText() const {
  return text_;
}

// Turns a UTF-16 offset into a byte index; offsets outside the text are clamped. An offset between
// the halves of a surrogate pair gives the end of the character: a lone four-byte emoji has the
// table {0, 0, 0, 0, 2}, so offset 1 finds byte 4.
int RichParagraph::byteOf(int offset16) const {
  offset16 = std::clamp(offset16, 0, length16());
  auto it = std::lower_bound(byteToU16_.begin(), byteToU16_.end(), offset16);
  int byte = static_cast<int>(it - byteToU16_.begin());
  // Inside a multi-byte sequence the table repeats the unit count: step to the sequence start.
  while (byte > 0 && byte < static_cast<int>(text_.size()) &&
         (static_cast<unsigned char>(text_[byte]) & 0xC0) == 0x80)
    --byte;
  return byte;
}

// The end of the text is a valid argument, thanks to the table's extra entry. A byte inside a
// character gives the offset at which that character starts.
int RichParagraph::offsetOfByte(int byte) const {
  byte = std::clamp(byte, 0, static_cast<int>(text_.size()));
  return byteToU16_[static_cast<size_t>(byte)];
}

// The ends may come in either order. A U+FFFC that arrived as ordinary text matches no placeholder
// and adds nothing to the result.
std::string RichParagraph::textIn(int start16, int end16) const {
  if (end16 < start16) std::swap(start16, end16);
  const int a = byteOf(start16), b = byteOf(end16);
  std::string out;
  out.reserve(static_cast<size_t>(b - a));
  for (int i = a; i < b;) {
    if (text_.compare(static_cast<size_t>(i), 3, kObjectReplacement) == 0) {
      // A formula copies as its LaTeX source, another inline view as its copy text.
      for (const auto& p : placeholders_)
        if (p.byte == i) {
          if (auto* math = dynamic_cast<zeph::latex::MathView*>(p.widget))
            out += math->source();
          else
            out += p.copyText;
        }
      i += 3;
      continue;
    }
    out += text_[static_cast<size_t>(i)];
    ++i;
  }
  return out;
}

void RichParagraph::setSelectable(bool selectable) {
  selectable_ = selectable;
  if (!selectable) clearSelection();
}

// The order of the ends is kept: selA_ is where the selection began and selB_ where it has got to,
// so a drag can go back past its start. Readers that need them sorted use selection().
void RichParagraph::select(int start16, int end16) {
  start16 = std::clamp(start16, 0, length16());
  end16 = std::clamp(end16, 0, length16());
  if (start16 == selA_ && end16 == selB_) return;
  selA_ = start16;
  selB_ = end16;
  // Formulas inside the range show themselves selected as a whole.
  const int lo = byteOf(std::min(selA_, selB_)), hi = byteOf(std::max(selA_, selB_));
  for (const auto& p : placeholders_)
    if (auto* math = dynamic_cast<zeph::latex::MathView*>(p.widget)) {
      if (p.byte >= lo && p.byte < hi) {
        math->selectAll();
      } else {
        math->clearSelection();
      }
    }
  queue_draw();
}

std::string RichParagraph::selectedText() const {
  auto [a, b] = selection();
  return textIn(a, b);
}

void RichParagraph::copySelection() {
  const std::string text = selectedText();
  // An empty selection leaves the clipboard as it was.
  if (text.empty()) return;
  Gtk::Clipboard::get()->set_text(text);
}

// Fills in the sizes that rebuildAttributes turns into shapes, so it has to run first. Each child
// is measured at its natural width, and its height is asked for that width; the paragraph's own
// width plays no part.
void RichParagraph::measurePlaceholders() const {
  for (auto& p : placeholders_) {
    // An emptied slot keeps the zero size on_remove gave it.
    if (!p.widget) continue;
    int minW = 0, natW = 0, minH = 0, natH = 0, minB = -1, natB = -1;
    gtk_widget_get_preferred_width(p.widget->gobj(), &minW, &natW);
    gtk_widget_get_preferred_height_and_baseline_for_width(p.widget->gobj(), natW, &minH, &natH,
                                                           &minB, &natB);
    // Labels wrapped by gtkmm do not report a baseline, nor does a label in an event box: take
    // the label's layout's.
    if (natB < 0) {
      Gtk::Widget* inner = p.widget;
      if (auto* box = dynamic_cast<Gtk::EventBox*>(inner); box && box->get_child())
        inner = box->get_child();
      if (auto* label = dynamic_cast<Gtk::Label*>(inner)) {
        int lw = 0, lh = 0;
        label->get_layout()->get_pixel_size(lw, lh);
        // Assumes the label centres its text vertically. With a height of 24, a layout 18 high and
        // a layout baseline at 14, the baseline is 3 + 14 = 17.
        natB = (natH - lh) / 2 + PANGO_PIXELS(label->get_layout()->get_baseline());
      }
    }
    p.width = natW;
    p.height = natH;
    p.baseline = natB;
  }
}

// Loads text, font and attributes into the layout. Where attributes of one kind overlap, the later
// one wins in Pango, hence the order: base style, then each run, then the hover style of the link
// under the pointer.
void RichParagraph::rebuildAttributes() const {
  Pango::AttrList attrs;
  const double size = base_.size.value_or(14);
  Pango::FontDescription desc;
  desc.set_family(base_.family.value_or("Poppins"));
  desc.set_absolute_size(size * PANGO_SCALE);
  desc.set_weight(static_cast<Pango::Weight>(base_.weight.value_or(400)));
  layout_->set_font_description(desc);
  RunStyle base = base_;
  if (!base.color) base.color = Color(0xFFFFFFFF);
  // These three are already in the font description, so they are not repeated as attributes.
  base.family.reset();
  base.size.reset();
  base.weight.reset();
  addStyle(attrs, base, 0, static_cast<int>(text_.size()));
  for (const auto& r : runs_) {
    addStyle(attrs, r.style, r.start, r.end);
    if (r.link >= 0 && r.link == hoveredLink_)
      addStyle(attrs, links_[r.link].hover, r.start, r.end);
  }
  for (const auto& p : placeholders_) {
    // Pixels of the box above the text baseline; the rest hangs below. A child with no known
    // baseline stands on it with its full height.
    int top;
    switch (p.alignment) {
      case PlaceholderAlignment::baseline:
        top = p.baseline >= 0 ? p.baseline : p.height;
        break;
      case PlaceholderAlignment::bottom:
        top = p.height;
        break;
      case PlaceholderAlignment::middle:
      default:
        // Puts the box's centre 0.3 of the font size above the baseline. A box 20 high at size 14
        // gives 10 + 4.2, rounded to 14 above and 6 below.
        top = static_cast<int>(std::lround(p.height / 2.0 + size * 0.3));
        break;
    }
    // Shape rectangles are relative to the baseline with y pointing down, so the top edge is
    // negative. The shape replaces the marker's glyph and reserves the child's room in the line.
    Pango::Rectangle logical(0, -top * PANGO_SCALE, p.width * PANGO_SCALE, p.height * PANGO_SCALE);
    auto shape = Pango::Attribute::create_attr_shape(logical, logical);
    shape.set_start_index(p.byte);
    shape.set_end_index(p.byte + 3);
    attrs.insert(shape);
  }
  layout_->set_text(text_);
  layout_->set_attributes(attrs);
}

bool RichParagraph::placeholdersResized() const {
  for (const auto& p : placeholders_) {
    if (!p.widget) continue;
    // GTK keeps each child's request until the child queues a resize: asking is cheap.
    int minW = 0, natW = 0, minH = 0, natH = 0;
    gtk_widget_get_preferred_width(p.widget->gobj(), &minW, &natW);
    gtk_widget_get_preferred_height_for_width(p.widget->gobj(), natW, &minH, &natH);
    if (natW != p.width || natH != p.height) return true;
  }
  return false;
}

// Brings the layout up to date for a width in pixels, where -1 means no wrapping. It is const
// because size requests call it, so what it changes is mutable.
void RichParagraph::relayout(int width) const {
  // A view inside the text that changed its size (a picture that arrived) takes its new room.
  if (!attrsDirty_ && placeholdersResized()) attrsDirty_ = true;
  if (attrsDirty_) {
    measurePlaceholders();
    rebuildAttributes();
    attrsDirty_ = false;
    // -2 is neither a pixel width nor the -1 for unwrapped, so the comparison below fails and the
    // width is set again.
    layoutWidth_ = -2;
  }
  if (width == layoutWidth_) return;
  layout_->set_width(width < 0 ? -1 : width * PANGO_SCALE);
  layoutWidth_ = width;
}

// A negative factor is raised to 0, which leaves the spacing to the font.
void RichParagraph::setLineHeight(double factor) {
  pango_layout_set_line_spacing(layout_->gobj(), static_cast<float>(std::max(0.0, factor)));
  layoutWidth_ = -2;
  queue_resize();
}

Gtk::SizeRequestMode RichParagraph::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// Natural is the width without wrapping. The minimum is the widest inline view, or up to 40 pixels
// of text if that is more: text 300 wide with a 60-pixel view gives 60, text 25 wide alone gives
// 25.
void RichParagraph::get_preferred_width_vfunc(int& minimum, int& natural) const {
  relayout(-1);
  int w = 0, h = 0;
  layout_->get_pixel_size(w, h);
  int widest = 0;
  for (const auto& p : placeholders_) widest = std::max(widest, p.width);
  minimum = std::max(widest, std::min(w, 40));
  natural = w;
}

void RichParagraph::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                         int& natural) const {
  relayout(width);
  int w = 0, h = 0;
  layout_->get_pixel_size(w, h);
  minimum = natural = h;
}

// With no width given, the height is the one at the natural width, where lines break only at line
// breaks in the text.
void RichParagraph::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minW, natW;
  get_preferred_width_vfunc(minW, natW);
  get_preferred_height_for_width_vfunc(natW, minimum, natural);
}

void RichParagraph::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void RichParagraph::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  if (eventWindow_)
    eventWindow_->move_resize(allocation.get_x(), allocation.get_y(), allocation.get_width(),
                              allocation.get_height());
  // Must come before the loop, since index_to_pos reads positions from the layout at its present
  // width.
  relayout(allocation.get_width());
  for (auto& p : placeholders_) {
    // In a right-to-left run Pango gives the character's leading (right) edge and a negative
    // width: the view's box starts at the left edge either way.
    Pango::Rectangle pos = layout_->index_to_pos(p.byte);
    const int left = std::min(pos.get_x(), pos.get_x() + pos.get_width());
    p.rect = Gdk::Rectangle(PANGO_PIXELS(left), PANGO_PIXELS(pos.get_y()), p.width, p.height);
    // rect is relative to the paragraph, but a child of a widget without a window is allocated in
    // the coordinates of the window they share, so our own origin is added.
    Gtk::Allocation child(allocation.get_x() + p.rect.get_x(), allocation.get_y() + p.rect.get_y(),
                          p.width, p.height);
    // Views with a baseline of their own draw their text on ours.
    GtkAllocation ca = *child.gobj();
    gtk_widget_size_allocate_with_baseline(
        p.widget->gobj(), &ca, p.alignment == PlaceholderAlignment::baseline ? p.baseline : -1);
  }
}

// Index counts placeholders in the order they were added, removed ones included; one out of range
// throws. The rectangle dates from the last allocation.
Gdk::Rectangle RichParagraph::placeholderRect(int index) const {
  return placeholders_.at(static_cast<size_t>(index)).rect;
}

int RichParagraph::baselineAt(int offset16) const {
  const int byte = byteOf(offset16);
  Pango::LayoutIter iter = layout_->get_iter();
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.gobj());
    // Where a line wraps, the end of one line and the start of the next are the same byte. The
    // first match wins, so that offset counts as the end of the upper line.
    if (byte >= line->start_index && byte <= line->start_index + line->length)
      return PANGO_PIXELS(iter.get_baseline());
  } while (iter.next_line());
  // No line claimed the byte: fall back to the first line's baseline.
  return PANGO_PIXELS(layout_->get_baseline());
}

// Finds the gap between characters nearest to the point. Pango names the character hit and, for
// its trailing half, how many characters to step over: in "ab" a point on the right half of "a"
// gives index 0 and trailing 1, so offset 1. A point outside the text is taken to the closest
// position.
int RichParagraph::offsetAt(double x, double y) const {
  int index = 0, trailing = 0;
  layout_->xy_to_index(static_cast<int>(x * PANGO_SCALE), static_cast<int>(y * PANGO_SCALE), index,
                       trailing);
  const char* p = text_.c_str() + index;
  for (; trailing > 0 && *p; --trailing) p = g_utf8_next_char(p);
  return offsetOfByte(static_cast<int>(p - text_.c_str()));
}

int RichParagraph::linkAt(double x, double y) const {
  if (links_.empty()) return -1;
  int index = 0, trailing = 0;
  // False means the point is outside the text, as in the space after a short line, so no link is
  // hit there. Trailing is ignored because the character under the pointer counts, not the nearest
  // gap.
  if (!layout_->xy_to_index(static_cast<int>(x * PANGO_SCALE), static_cast<int>(y * PANGO_SCALE),
                            index, trailing))
    return -1;
  // The shortest run under the pointer wins (links may nest).
  int best = -1;
  for (size_t i = 0; i < links_.size(); ++i) {
    const Link& l = links_[i];
    if (index >= l.start && index < l.end &&
        (best < 0 || (l.end - l.start) < (links_[best].end - links_[best].start)))
      best = static_cast<int>(i);
  }
  return best;
}

bool RichParagraph::activateAt(double x, double y) {
  const int link = linkAt(x, y);
  if (link < 0 || !links_[link].onTap) return false;
  // Copied because the callback may clear this paragraph, which would destroy the stored function
  // while it runs.
  auto tap = links_[link].onTap;
  tap();
  return true;
}

// Calls fn with x, y, width and height in pixels for each visual piece of a byte range. A line
// gives several pieces when its text direction changes; a line the range does not touch gives
// none.
void RichParagraph::rangeRects(
    int startByte, int endByte,
    const std::function<void(double, double, double, double)>& fn) const {
  if (endByte <= startByte) return;
  Pango::LayoutIter iter = layout_->get_iter();
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.gobj());
    const int ls = line->start_index, le = line->start_index + line->length;
    // Cut to the line on purpose: for an index beyond the line's ends Pango would stretch the
    // piece to the edge of the layout.
    const int s = std::max(ls, startByte), e = std::min(le, endByte);
    if (s < e) {
      Pango::Rectangle ink, logical;
      iter.get_line_extents(ink, logical);
      int* ranges = nullptr;
      int n = 0;
      pango_layout_line_get_x_ranges(line, s, e, &ranges, &n);
      for (int i = 0; i < n; ++i) {
        const double x0 = ranges[2 * i] / double(PANGO_SCALE),
                     x1 = ranges[2 * i + 1] / double(PANGO_SCALE);
        fn(x0, logical.get_y() / double(PANGO_SCALE), x1 - x0,
           logical.get_height() / double(PANGO_SCALE));
      }
      // Pango allocates the array and leaves it to the caller to free.
      g_free(ranges);
    }
  } while (iter.next_line());
}

bool RichParagraph::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Size requests share this layout and may have left it at another width since the allocation. A
  // hover change also takes effect here, as it only marks the attributes dirty and queues a draw.
  relayout(get_allocated_width());
  cairo_t* c = cr->cobj();
  for (const auto& r : runs_) {
    if (!r.code) continue;
    // The pieces of the run on one line are one box (a line of mixed directions gives several).
    struct Box {
      double x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    rangeRects(r.start, r.end, [&](double x, double y, double w, double h) {
      if (w == 0) return;
      for (Box& b : boxes) {
        // Pieces that overlap in height belong to one line and merge. Lines that merely touch stay
        // apart: after a box from 0 to 18, a piece from 18 to 36 fails 18 < 18 and starts a box of
        // its own.
        if (y < b.y1 && y + h > b.y0) {
          b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + w), std::max(b.y1, y + h)};
          return;
        }
      }
      boxes.push_back({x, y, x + w, y + h});
    });
    const CodeLook& look = r.codeLook;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const bool first = i == 0, last = i + 1 == boxes.size();
      // Padding is painted outside the glyphs and takes no room in the layout. With a padding of 3
      // and a radius of 4, a run over two lines starts 3 pixels early with round left corners, is
      // square at the break, and ends 3 pixels late with round right corners.
      const double x0 = boxes[i].x0 - (first ? look.padding.left : 0);
      const double x1 = boxes[i].x1 + (last ? look.padding.right : 0);
      const double y0 = boxes[i].y0 - look.padding.top, y1 = boxes[i].y1 + look.padding.bottom;
      const double left = first ? look.radius : 0, right = last ? look.radius : 0;
      if (look.background.alpha() > 0) {
        canvas::roundedRect(c, x0, y0, x1 - x0, y1 - y0, canvas::Radii{left, right, right, left});
        canvas::setColour(c, look.background);
        cairo_fill(c);
      }
      if (look.borderWidth > 0 && look.border && look.border->alpha() > 0) {
        // A stroke lies half on each side of its path, so the path is moved in by half the width
        // to keep the border inside the box. For width 2 and radius 4 the path is inset by 1 with
        // radius 3.
        const double h = look.borderWidth / 2;
        canvas::roundedRect(c, x0 + h, y0 + h, x1 - x0 - 2 * h, y1 - y0 - 2 * h,
                            canvas::Radii{std::max(0.0, left - h), std::max(0.0, right - h),
                                          std::max(0.0, right - h), std::max(0.0, left - h)});
        canvas::setColour(c, *look.border);
        cairo_set_line_width(c, look.borderWidth);
        cairo_stroke(c);
      }
    }
  }
  // Painted after the code boxes and before the text, so the highlight shows on inline code and
  // the glyphs stay on top.
  auto [a, b] = selection();
  if (a < b) {
    rangeRects(byteOf(a), byteOf(b), [&](double x, double y, double w, double h) {
      cairo_rectangle(c, x, y, w, h);
      canvas::setColour(c, kSelection);
      cairo_fill(c);
    });
  }
  cairo_set_source_rgba(c, 1, 1, 1, 1);
  cairo_move_to(c, 0, 0);
  pango_cairo_show_layout(c, layout_->gobj());
  // Draws the inline views last, over the room their shapes left.
  return Gtk::Container::on_draw(cr);
}

void RichParagraph::on_realize() {
  Gtk::Container::on_realize();
  eventWindow_ = realizeInputWindow(*this);
}

void RichParagraph::on_unrealize() {
  unrealizeInputWindow(*this, eventWindow_);
  Gtk::Container::on_unrealize();
}

void RichParagraph::on_map() {
  Gtk::Container::on_map();
  if (eventWindow_) {
    eventWindow_->show();
    // Inline views with windows of their own stay clickable above ours.
    for (auto& p : placeholders_)
      if (auto w = p.widget ? p.widget->get_window() : Glib::RefPtr<Gdk::Window>();
          w && w != get_window() && w != eventWindow_)
        w->raise();
  }
}

void RichParagraph::on_unmap() {
  if (eventWindow_) eventWindow_->hide();
  Gtk::Container::on_unmap();
}

// Looked up on each use, so moving the paragraph to another parent needs no notice. The nearest
// enclosing area wins.
SelectionArea* RichParagraph::area() const {
  for (Gtk::Widget* w = const_cast<RichParagraph*>(this)->get_parent(); w; w = w->get_parent())
    if (auto* a = dynamic_cast<SelectionArea*>(w)) return a;
  return nullptr;
}

bool RichParagraph::on_button_press_event(GdkEventButton* e) {
  // GTK sends extra events for double and triple clicks; the type check keeps them from starting
  // another press.
  if (e->button != 1 || e->type != GDK_BUTTON_PRESS) return false;
  // Ctrl+C and Ctrl+A reach this widget only while it has the focus.
  grab_focus();
  pressing_ = true;
  dragged_ = false;
  pressX_ = e->x;
  pressY_ = e->y;
  if (selectable_) {
    const int offset = offsetAt(e->x, e->y);
    if (auto* a = area())
      a->begin(*this, offset);
    else
      select(offset, offset);
  }
  return true;
}

bool RichParagraph::on_motion_notify_event(GdkEventMotion* e) {
  if (pressing_) {
    // Small jitter still counts as a click. Once the pointer has been more than 3 pixels away the
    // press stays a drag, even if it returns, and its release opens no link.
    if (std::hypot(e->x - pressX_, e->y - pressY_) > 3) dragged_ = true;
    if (selectable_ && dragged_) {
      if (auto* a = area())
        a->extend(*this, e->x, e->y);
      else
        select(selA_, offsetAt(e->x, e->y));
    }
    return true;
  }
  // Reached only with no press under way, so the hovered link does not change during a drag.
  const int link = linkAt(e->x, e->y);
  if (link != hoveredLink_) {
    hoveredLink_ = link;
    attrsDirty_ = true;
    queue_draw();
    if (eventWindow_)
      eventWindow_->set_cursor(Gdk::Cursor::create(get_display(), link >= 0 ? "pointer" : "text"));
  }
  return false;
}

bool RichParagraph::on_leave_notify_event(GdkEventCrossing*) {
  if (hoveredLink_ >= 0 && !pressing_) {
    hoveredLink_ = -1;
    attrsDirty_ = true;
    queue_draw();
  }
  return false;
}

bool RichParagraph::on_button_release_event(GdkEventButton* e) {
  if (e->button != 1 || !pressing_) return false;
  // Reset before the link's callback runs, since that may change or clear the paragraph.
  pressing_ = false;
  if (!dragged_) activateAt(e->x, e->y);
  return true;
}

bool RichParagraph::on_key_press_event(GdkEventKey* e) {
  if ((e->state & GDK_CONTROL_MASK) && (e->keyval == GDK_KEY_c || e->keyval == GDK_KEY_C)) {
    if (auto* a = area())
      a->copy();
    else
      copySelection();
    return true;
  }
  if ((e->state & GDK_CONTROL_MASK) && (e->keyval == GDK_KEY_a || e->keyval == GDK_KEY_A)) {
    select(0, length16());
    return true;
  }
  return false;
}

void RichParagraph::on_add(Gtk::Widget* child) {
  addPlaceholder(*child);
}

// Only the widget goes. Its marker remains in the text, so the byte ranges of runs and links and
// the indexes of later placeholders stay valid.
void RichParagraph::on_remove(Gtk::Widget* child) {
  for (auto& p : placeholders_) {
    if (p.widget == child) {
      child->unparent();
      // The slot stays in the text as an empty box.
      p.widget = nullptr;
      p.width = p.height = 0;
      attrsDirty_ = true;
      queue_resize();
      return;
    }
  }
}

void RichParagraph::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // The callback may destroy the child it is given (and so remove it from us).
  std::vector<GtkWidget*> children;
  for (auto& p : placeholders_)
    if (p.widget && p.widget->get_parent() == this) children.push_back(p.widget->gobj());
  for (GtkWidget* c : children) callback(c, data);
}

GType RichParagraph::child_type_vfunc() const {
  return Gtk::Widget::get_type();
}

SelectionArea::SelectionArea() {
  set_visible_window(false);
  get_style_context()->add_class("selection-area");
}

Gtk::SizeRequestMode SelectionArea::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// Walks the widget tree depth first, in the order containers list their children. A paragraph is
// itself a container, so it is tested first and not entered: paragraphs inside its inline views
// are not collected.
std::vector<RichParagraph*> SelectionArea::paragraphs() {
  std::vector<RichParagraph*> out;
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (auto* p = dynamic_cast<RichParagraph*>(&w)) {
      out.push_back(p);
      return;
    }
    if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
      for (Gtk::Widget* child : c->get_children()) walk(*child);
    }
  };
  if (auto* child = get_child()) walk(*child);
  return out;
}

// Starts a new selection at the pressed paragraph. It is empty until extend moves its other end.
void SelectionArea::begin(RichParagraph& origin, int offset) {
  for (auto* p : paragraphs())
    if (p != &origin) p->clearSelection();
  anchorPara_ = &origin;
  anchorOffset_ = offset;
  origin.select(offset, offset);
}

void SelectionArea::extend(RichParagraph& origin, double x, double y) {
  auto paras = paragraphs();
  // The anchor is only compared with the paragraphs present now, not followed, so one that has
  // since been removed ends the drag here. This also covers an empty list, which paras.back()
  // below could not take.
  auto anchorIt = std::find(paras.begin(), paras.end(), anchorPara_);
  if (anchorIt == paras.end()) return;
  const int a = static_cast<int>(anchorIt - paras.begin());
  int ax = 0, ay = 0;
  // The pointer position is relative to the paragraph where the press began, even when it is over
  // another one, so it is brought into the area's coordinates.
  origin.translate_coordinates(*this, static_cast<int>(x), static_cast<int>(y), ax, ay);
  // Starts from the end of the last paragraph, which holds if the pointer is below them all.
  // Otherwise the first paragraph whose bottom lies below the pointer gets it, at offset 0 if the
  // pointer is still above its top. This relies on paragraphs following one another downwards.
  int f = static_cast<int>(paras.size()) - 1;
  int focusOffset = paras.back()->length16();
  for (size_t i = 0; i < paras.size(); ++i) {
    int px = 0, py = 0;
    paras[i]->translate_coordinates(*this, 0, 0, px, py);
    const int h = paras[i]->get_allocated_height();
    if (ay < py + h) {
      f = static_cast<int>(i);
      focusOffset = ay < py ? 0 : paras[i]->offsetAt(ax - px, ay - py);
      break;
    }
  }
  for (int i = 0; i < static_cast<int>(paras.size()); ++i) {
    RichParagraph* p = paras[i];
    const int len = p->length16();
    // With the anchor in paragraph 1 and the pointer in 3 of 0 to 4, paragraphs 0 and 4 are
    // cleared, 1 is selected from the anchor to its end, 2 whole, and 3 up to the pointer.
    // Dragging upwards mirrors this: the anchor's paragraph is selected from its start to the
    // anchor.
    if (i < std::min(a, f) || i > std::max(a, f)) {
      p->clearSelection();
    } else if (i == a && i == f) {
      p->select(anchorOffset_, focusOffset);
    } else if (i == a) {
      a < f ? p->select(anchorOffset_, len) : p->select(0, anchorOffset_);
    } else if (i == f) {
      a < f ? p->select(0, focusOffset) : p->select(focusOffset, len);
    } else {
      p->select(0, len);
    }
  }
}

std::string SelectionArea::selectedText() {
  std::string out;
  for (auto* p : paragraphs()) {
    std::string t = p->selectedText();
    // Paragraphs with nothing selected add no blank line.
    if (t.empty()) continue;
    if (!out.empty()) out += '\n';
    out += t;
  }
  return out;
}

void SelectionArea::clearSelection() {
  for (auto* p : paragraphs()) p->clearSelection();
}

void SelectionArea::copy() {
  const std::string text = selectedText();
  if (!text.empty()) Gtk::Clipboard::get()->set_text(text);
}

}  // namespace pexaro
