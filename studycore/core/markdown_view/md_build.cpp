/*
 * Turns a list of rendered Markdown spans into GTK widgets, and later pours a newer list into the
 * same widgets. buildSpans groups the spans into parts, makes a paragraph or a block view for
 * each, and stacks them in a column when there are several; blocks with content of their own come
 * back through buildSpans. The column carries the parts it was made from, which refillSpans
 * compares with the new ones to keep, refill or replace single views. When refillSpans returns
 * false, the caller has to discard the old widget and build a new one.
 */
#include "core/markdown_view/md_build.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include <gtkmm/box.h>
#include <gtkmm/container.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

#include "core/markdown_view/code_field.h"
#include "core/markdown_view/md_image.h"
#include "core/widgets/block_math.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/rich_paragraph.h"
#include "markdown/html_table_grid.h"
#include "markdown/svg_source.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_view.h"

namespace pexaro::mdview {

using canvas::roundedRect;
using canvas::setColour;

using markdown::BlockData;
using markdown::BlockKind;
using markdown::SpanKind;
using markdown::SpanList;
using markdown::SpanPtr;
using markdown::SpanStyle;

// Starts from the default roles and overwrites the ones listed for a light page, so a role missing
// from this list has the same value in both looks. The `dark` flag also travels on to the code
// block view, so it has to be cleared together with the colours.
markdown::ColorScheme schemeFor(bool dark) {
  markdown::ColorScheme s;  // the dark roles are the defaults
  if (!dark) {
    s.dark = false;
    s.onSurface = 0xFF1C1B1F;
    s.onSurfaceVariant = 0xFF49454F;
    s.surfaceContainer = 0xFFF3EDF7;
    s.surfaceContainerHighest = 0xFFE6E0E9;
    s.outline = 0xFF79747E;
    s.outlineVariant = 0xFFCAC4D0;
    s.tertiaryContainer = 0xFFFFD8E4;
    s.onTertiaryContainer = 0xFF31111D;
    s.onInverseSurface = 0xFFF4EFF4;
  }
  return s;
}

namespace {

// Used for bullets, ticked marks and footnote references. It does not come from the scheme, so it
// stays the same on dark and light pages.
constexpr Color kPrimary{0xFF8B45A3};

// The fallback of 14 has to agree with the ones in styleParagraph and bulletMetrics; otherwise
// markers, formulas and gaps would be sized for a different text than the paragraph next to them.
double baseSizeOf(const SpanStyle& s) {
  return s.fontSize.value_or(14);
}

Color textColor(const SpanStyle& s, const BuildContext& ctx) {
  return Color(s.color.value_or(ctx.config.scheme.onSurface));
}

// Colour, size, weight, family and background are copied only when the span sets them, which lets
// styleParagraph see what is unset and fill it in. The decoration is a single value, so a run gets
// an underline or a strikethrough from here, not both.
RunStyle runStyle(const SpanStyle& s) {
  RunStyle r;
  if (s.color) r.color = Color(*s.color);
  if (s.fontSize) r.size = *s.fontSize;
  if (s.weight) r.weight = *s.weight;
  if (s.fontFamily) r.family = *s.fontFamily;
  r.italic = s.italic.value_or(false);
  r.underline = s.decoration == markdown::TextDecoration::underline;
  r.strikethrough = s.decoration == markdown::TextDecoration::lineThrough;
  if (s.background) r.background = Color(*s.background);
  return r;
}

// The three colours are given by position, so their order has to follow the fields of ImageColors.
ImageColors imageColors(const BuildContext& ctx) {
  const auto& s = ctx.config.scheme;
  return {Color(s.surfaceContainerHighest), Color(s.outline), Color(s.onSurfaceVariant)};
}

// --- small block views ---------------------------------------------------------------------

class Divider : public Gtk::DrawingArea {
 public:
  Divider(Color colour, double thickness, markdown::EdgeInsets padding)
      : colour_(colour), thickness_(thickness), padding_(padding) {
    set_name("md-rule");
    // The width is left open and the height is rounded up so that a fractional line is not cut
    // off: a thickness of 1 with 6 above and 6 below asks for 13 pixels.
    set_size_request(-1, static_cast<int>(std::ceil(thickness + padding.top + padding.bottom)));
    set_hexpand(true);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    setColour(cr->cobj(), colour_);
    cr->rectangle(padding_.left, padding_.top,
                  get_allocated_width() - padding_.left - padding_.right, thickness_);
    cr->fill();
    return true;
  }

 private:
  Color colour_;
  double thickness_;
  markdown::EdgeInsets padding_;
};

// A numbered source, "[1]": its label centred in a small disc, shrunk to fit; a click opens the
// source when it has an address and the view has a link handler.
class SourceTagBadge : public Gtk::DrawingArea {
 public:
  SourceTagBadge(std::string label, const markdown::SourceTagStyle& style, Color text, Color ring,
                 std::function<void()> onTap)
      : label_(std::move(label)),
        style_(style),
        text_(text),
        ring_(ring),
        onTap_(std::move(onTap)) {
    // `label` and `onTap` have been moved from by now, so the body reads the members instead. The
    // style has to be resolved before it gets here, because its size, padding and colour are
    // dereferenced without a check.
    set_name("md-source-tag");
    auto pad = *style_.padding;
    set_size_request(static_cast<int>(std::ceil(*style_.size + pad.left + pad.right)),
                     static_cast<int>(std::ceil(*style_.size + pad.top + pad.bottom)));
    set_tooltip_text("Fonte " + label_);
    get_accessible()->set_name("Fonte " + label_);
    // A drawing area does not select pointer events on its own, so these masks are what bring the
    // hover and click handlers below to life. A badge without a handler stays inert.
    if (onTap_) {
      add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK |
                 Gdk::LEAVE_NOTIFY_MASK);
    }
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    auto pad = *style_.padding;
    double d = *style_.size;
    double x = pad.left, y = pad.top;
    setColour(cr->cobj(), Color(*style_.color));
    if (style_.shape == markdown::BoxShape::rectangle)
      cr->rectangle(x, y, d, d);
    else
      cr->arc(x + d / 2, y + d / 2, d / 2, 0, 2 * M_PI);
    // The path is kept after filling because the edge is stroked along the same outline.
    cr->fill_preserve();
    // A hairline edge keeps the disc visible where its colour is close to the page's.
    setColour(cr->cobj(), ring_);
    cr->set_line_width(1);
    cr->stroke();
    auto layout = create_pango_layout(label_);
    Pango::FontDescription font;
    font.set_family("Inter");
    font.set_weight(Pango::WEIGHT_SEMIBOLD);
    // The absolute size is in device units, independent of the desktop's font resolution: a disc
    // of 20 gets an 11 pixel label.
    font.set_absolute_size(d * 0.55 * PANGO_SCALE);
    layout->set_font_description(font);
    int w = 0, h = 0;
    layout->get_pixel_size(w, h);
    // Long labels are scaled down until they fit inside the disc.
    double room = d * 0.78;
    // The factor only shrinks. With a disc of 20 the room is 15.6, so a label 31.2 wide would be
    // drawn at half size, while one 10 wide keeps its size.
    double k = w > room ? room / w : 1.0;
    cr->save();
    // The origin moves to the centre of the disc before scaling, so the label shrinks towards the
    // centre. The offset of half the unscaled width and height then centres it at any scale.
    cr->translate(x + d / 2, y + d / 2);
    cr->scale(k, k);
    setColour(cr->cobj(), text_);
    cr->move_to(-w / 2.0, -h / 2.0);
    layout->show_in_cairo_context(cr);
    cr->restore();
    return true;
  }
  bool on_enter_notify_event(GdkEventCrossing*) override {
    if (onTap_ && get_window())
      get_window()->set_cursor(Gdk::Cursor::create(get_display(), "pointer"));
    return false;
  }
  bool on_leave_notify_event(GdkEventCrossing*) override {
    // Setting no cursor makes the window use its parent's again.
    if (get_window()) get_window()->set_cursor();
    return false;
  }
  // A primary click with a handler is consumed here. Other releases return false and go on to the
  // parent widgets.
  bool on_button_release_event(GdkEventButton* e) override {
    if (onTap_ && e->button == 1) {
      onTap_();
      return true;
    }
    return false;
  }

 private:
  std::string label_;
  markdown::SourceTagStyle style_;
  Color text_, ring_;
  std::function<void()> onTap_;
};

// A bar painted along the start edge over the full height of the child.
class BarBox : public Gtk::Box {
 public:
  BarBox(Color bar, double barWidth, std::optional<Color> background, double radius)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
        bar_(bar),
        width_(barWidth),
        background_(background),
        radius_(radius) {
    // The bar takes no room in the layout: callers give the child a start margin that keeps its
    // text clear of the bar. A radius of 0 means square corners, and no background leaves the page
    // showing through.
    set_app_paintable(true);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    double w = get_allocated_width(), h = get_allocated_height();
    cairo_t* c = cr->cobj();
    cr->save();
    // The clip is set before anything is painted, so background, children and bar are all cut to
    // the same rounded corners. The restore at the end lifts it again.
    if (radius_ > 0) {
      roundedRect(c, 0, 0, w, h, radius_);
      cairo_clip(c);
    }
    if (background_ && background_->alpha() > 0) {
      setColour(c, *background_);
      cairo_paint(c);
    }
    // The children are drawn over the background but under the bar, so the bar stays unbroken even
    // where a child reaches the start edge.
    Gtk::Box::on_draw(cr);
    setColour(c, bar_);
    cairo_rectangle(c, 0, 0, width_, h);
    cairo_fill(c);
    cr->restore();
    return true;
  }

 private:
  Color bar_;
  double width_;
  std::optional<Color> background_;
  double radius_;
};

// The marker of a list item or task: a dot, a check box or a radio mark, centred on the first
// line.
class Marker : public Gtk::DrawingArea {
 public:
  enum class Kind { dot, checkbox, radio };
  Marker(Kind kind, double lineHeight, double size, double leading, double gap, Color colour,
         bool checked, Color accent)
      : kind_(kind),
        line_(lineHeight),
        size_(size),
        leading_(leading),
        colour_(colour),
        checked_(checked),
        accent_(accent) {
    // The gap is part of the requested width only; drawing needs just the leading and the size. A
    // bullet for 14 point text has a dot of 4.2, leading 7 and gap 10, together 21.2, so it asks
    // for 22 pixels.
    set_size_request(static_cast<int>(std::ceil(leading + size + gap)),
                     static_cast<int>(std::ceil(lineHeight)));
    set_valign(Gtk::ALIGN_START);
    set_name(kind == Kind::dot ? "md-bullet" : kind == Kind::checkbox ? "md-check" : "md-radio");
  }
  bool checked() const { return checked_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    // The mark is centred in the line height it was given, not in the allocated height, so it
    // stays on the first line if the widget is made taller.
    double cx = leading_ + size_ / 2, cy = line_ / 2;
    switch (kind_) {
      case Kind::dot:
        setColour(c, colour_);
        cairo_arc(c, cx, cy, size_ / 2, 0, 2 * M_PI);
        cairo_fill(c);
        break;
      case Kind::checkbox:
        // The box is inset by 1 on each side because half of the 1.6 wide outline falls outside
        // the path. Both branches below use this one path: a checked box fills it, an unchecked
        // one strokes it.
        roundedRect(c, cx - size_ / 2 + 1, cy - size_ / 2 + 1, size_ - 2, size_ - 2, 3);
        if (checked_) {
          setColour(c, accent_);
          cairo_fill(c);
          setColour(c, Color(0xFFFFFFFF));
          cairo_set_line_width(c, 2);
          cairo_move_to(c, cx - size_ * 0.25, cy);
          cairo_line_to(c, cx - size_ * 0.05, cy + size_ * 0.2);
          cairo_line_to(c, cx + size_ * 0.28, cy - size_ * 0.22);
          cairo_stroke(c);
        } else {
          setColour(c, colour_);
          cairo_set_line_width(c, 1.6);
          cairo_stroke(c);
        }
        break;
      case Kind::radio:
        // Set once for the ring and the inner dot, so a selected radio mark has both in the accent
        // colour.
        setColour(c, checked_ ? accent_ : colour_);
        cairo_set_line_width(c, 1.6);
        cairo_arc(c, cx, cy, size_ / 2 - 1, 0, 2 * M_PI);
        cairo_stroke(c);
        if (checked_) {
          cairo_arc(c, cx, cy, size_ / 4, 0, 2 * M_PI);
          cairo_fill(c);
        }
        break;
    }
    return true;
  }

 private:
  Kind kind_;
  double line_, size_, leading_;
  Color colour_;
  bool checked_;
  Color accent_;
};

// --- kept views --------------------------------------------------------------------------

bool sameSpans(const SpanList& a, const SpanList& b);

// Cheap fields are compared before the nested content. Whatever changes the look of a block has to
// be compared here: a difference this function misses would leave an outdated view on screen after
// a refill.
bool sameBlock(const BlockData& a, const BlockData& b) {
  if (&a == &b) return true;
  if (a.kind != b.kind || a.level != b.level || a.checked != b.checked || a.closed != b.closed ||
      a.display != b.display || a.text != b.text || a.language != b.language || a.url != b.url ||
      a.alt != b.alt || a.width != b.width || a.height != b.height || a.alertType != b.alertType ||
      !(a.style == b.style) || a.rowCount != b.rowCount || a.columnCount != b.columnCount ||
      a.headerRows != b.headerRows || a.element != b.element || a.cells.size() != b.cells.size() ||
      !sameSpans(a.content, b.content))
    return false;
  // The cell counts were found equal above, so the same index is valid in both lists.
  for (size_t i = 0; i < a.cells.size(); ++i) {
    const auto &x = a.cells[i], &y = b.cells[i];
    if (x.row != y.row || x.column != y.column || x.rowSpan != y.rowSpan ||
        x.colSpan != y.colSpan || x.isHeader != y.isHeader || x.align != y.align ||
        x.empty != y.empty || !sameSpans(x.content, y.content))
      return false;
  }
  return true;
}

// Whether two spans make the same view: a streamed piece renders the whole open block again,
// and what it did not touch is found equal here and kept.
bool sameSpan(const markdown::Span& a, const markdown::Span& b) {
  if (&a == &b) return true;
  if (a.kind != b.kind || a.text != b.text || !(a.style == b.style) || a.href != b.href ||
      a.label != b.label || !sameSpans(a.children, b.children))
    return false;
  // When at least one span has no block, the two match only if neither has one. Past this line
  // both pointers can be dereferenced.
  if (!a.block || !b.block) return a.block == b.block;
  return sameBlock(*a.block, *b.block);
}

bool sameSpans(const SpanList& a, const SpanList& b) {
  if (a.size() != b.size()) return false;
  // Entries that share a pointer are equal at once, two nulls included. A null against a real span
  // counts as a difference and is never dereferenced.
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && (!a[i] || !b[i] || !sameSpan(*a[i], *b[i]))) return false;
  return true;
}

// --- tables -------------------------------------------------------------------------------

// Cells on a grid of columns and rows, sized by the shared column and row rules; paints header
// bands, inner lines that skip spanning cells, and the frame.
class TableGrid : public Gtk::Container {
 public:
  TableGrid(int rows, int columns, std::vector<bool> headerRows, Color border, Color header,
            markdown::ColumnWidthPolicy policy)
      : rows_(rows),
        columns_(columns),
        headerRows_(std::move(headerRows)),
        border_(border),
        header_(header),
        policy_(policy) {
    // Without a window of its own the grid lives in its parent's, so on_size_allocate adds the
    // grid's own position to each cell's. Drawing is already moved to the grid's corner and starts
    // from 0.
    set_has_window(false);
    set_redraw_on_allocate(false);
    set_name("md-table");
  }
  ~TableGrid() override {
    // The cells were attached with set_parent rather than through a stock container, so this class
    // has to detach whatever is still in the list.
    for (auto& c : cells_) c.widget->unparent();
  }
  void addCell(Gtk::Widget& w, const markdown::TableCellSpans& source) {
    // The slot gets only its place and spans here; slots() fills in the widths each time the table
    // is measured. The copy of the source is what refill later compares with the new cell.
    cells_.push_back(
        {&w, {source.row, source.column, source.rowSpan, source.colSpan}, source.isHeader, source});
    w.set_parent(*this);
  }
  const std::vector<double>& columnWidths() const { return widths_; }
  SpanStyle cellStyle;  // the table's: its cells' text
  bool sameFrame(Color border, Color header, markdown::ColumnWidthPolicy policy,
                 int columns) const {
    // The row count is left out on purpose, since refill accepts new rows. Border and header
    // colours, width policy and column count are fixed at construction, so a difference in one of
    // them calls for a new grid.
    return border == border_ && header == header_ && policy == policy_ && columns == columns_;
  }
  // The grid of a table that grew: cells equal to the ones shown keep their views (and the
  // formulas typeset in them), the others are made by `make`.
  void refill(const BlockData& b,
              const std::function<Gtk::Widget*(const markdown::TableCellSpans&)>& make) {
    rows_ = b.rowCount;
    headerRows_ = b.headerRows;
    // This has to be read before cellStyle is overwritten on the next line, or the styles would
    // always look equal. A changed style makes each cell anew, because the cell texts take their
    // style from the table.
    const bool sameStyle = cellStyle == b.style;
    cellStyle = b.style;
    for (size_t k = 0; k < b.cells.size(); ++k) {
      const auto& cell = b.cells[k];
      // Cells are matched by their index in the list. If a table of 4 cells gets 2 more at the
      // end, indexes 0 to 3 are found equal and skipped, and only 4 and 5 are made.
      if (sameStyle && k < cells_.size()) {
        const auto& old = cells_[k].source;
        if (old.row == cell.row && old.column == cell.column && old.rowSpan == cell.rowSpan &&
            old.colSpan == cell.colSpan && old.isHeader == cell.isHeader &&
            old.align == cell.align && old.empty == cell.empty &&
            sameSpans(old.content, cell.content))
          continue;
      }
      // `make` has to return a view for empty cells too, since the result is used without a check;
      // tableCellView gives those an empty box.
      Gtk::Widget* view = make(cell);
      Cell fresh{view, {cell.row, cell.column, cell.rowSpan, cell.colSpan}, cell.isHeader, cell};
      view->set_parent(*this);
      if (k < cells_.size()) {
        cells_[k].widget->unparent();
        cells_[k] = std::move(fresh);
      } else {
        cells_.push_back(std::move(fresh));
      }
      // In a grid already on screen nobody else shows the new view, and a hidden one would be
      // measured as empty. A grid that is not yet visible is shown later together with its cells.
      if (get_visible()) view->show_all();
    }
    // The table may also have lost cells, for instance when its last line is now read differently.
    // What lies beyond the new list is detached from the end.
    while (cells_.size() > b.cells.size()) {
      cells_.back().widget->unparent();
      cells_.pop_back();
    }
    // The kept cells may have to move as well, because one new cell can change the width of a
    // column and with it the height of any row.
    queue_resize();
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    // The minimum is the sum of the narrowest columns and the natural width the sum of the widest,
    // measured without a limit, so a parent with enough room can show the table unwrapped.
    auto in = markdown::columnIntrinsics(slots(), columns_, policy_, markdown::kUnbounded);
    double mn = 0, mx = 0;
    for (double v : in.minima) mn += v;
    for (double v : in.maxima) mx += v;
    minimum = static_cast<int>(std::ceil(mn));
    natural = static_cast<int>(std::ceil(mx));
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    // Uses the same column rule as on_size_allocate. If the two differed, the cells would wrap at
    // other widths than the ones the height was computed for.
    auto widths = markdown::computeColumnWidths(slots(), columns_, policy_, 0, width);
    auto heights = rowHeights(widths);
    double h = 0;
    for (double v : heights) h += v;
    minimum = natural = static_cast<int>(std::ceil(h));
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    int mw = 0, nw = 0;
    get_preferred_width_vfunc(mw, nw);
    get_preferred_height_for_width_vfunc(nw, minimum, natural);
  }
  void get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const override {
    get_preferred_width_vfunc(minimum, natural);
  }
  void on_size_allocate(Gtk::Allocation& a) override {
    set_allocation(a);
    widths_ = markdown::computeColumnWidths(slots(), columns_, policy_, 0, a.get_width());
    auto heights = rowHeights(widths_);
    // Running sums with one entry more than there are columns: widths 40 and 60 give 0, 40, 100. A
    // cell's width is then the difference of two entries, whatever it spans, and the last entry is
    // the table's right edge. tops_ does the same for rows.
    lefts_.assign(1, 0);
    for (double w : widths_) lefts_.push_back(lefts_.back() + w);
    tops_.assign(1, 0);
    for (double h : heights) tops_.push_back(tops_.back() + h);
    auto s = slots();
    // Tells which cell covers each position of the grid. on_draw reads it to leave out the lines
    // inside a spanning cell.
    map_ = markdown::slotMap(s, rows_, columns_);
    for (size_t k = 0; k < cells_.size(); ++k) {
      const auto& slot = cells_[k].slot;
      // A span may reach past the table: a cell in row 2 with a span of 3 in a table of 4 rows
      // ends at 4, not 5. Without the limit the index would run beyond the last entry of tops_.
      int endRow = std::min(slot.row + slot.rowSpan, rows_);
      int endCol = std::min(slot.column + slot.colSpan, columns_);
      double w = lefts_[endCol] - lefts_[slot.column];
      int minH = 0, natH = 0;
      // Measured at the truncated width the cell is really given, the same truncation rowHeights
      // uses, so the text wraps as it did when the row was sized.
      cells_[k].widget->get_preferred_height_for_width(static_cast<int>(w), minH, natH);
      double span = tops_[endRow] - tops_[slot.row];
      // The cell gets its natural height and is centred in the rows it spans: 20 pixels of text in
      // a span of 60 starts 20 below the top.
      Gtk::Allocation ca(a.get_x() + static_cast<int>(lefts_[slot.column]),
                         a.get_y() + static_cast<int>(tops_[slot.row] + (span - natH) / 2),
                         static_cast<int>(w), natH);
      cells_[k].widget->size_allocate(ca);
    }
  }
  void forall_vfunc(gboolean, GtkCallback callback, gpointer data) override {
    // The callback may remove the child it is given, as happens when GTK destroys a container's
    // children, and on_remove then erases from cells_. Walking a copy keeps the loop valid.
    auto copy = cells_;
    for (auto& c : copy) callback(c.widget->gobj(), data);
  }
  void on_remove(Gtk::Widget* child) override {
    for (auto it = cells_.begin(); it != cells_.end(); ++it) {
      if (it->widget == child) {
        child->unparent();
        cells_.erase(it);
        // Erasing ends the walk, since the iterator is no longer valid.
        return;
      }
    }
  }
  // Tells GTK that no child can be added in the general way: a cell needs a row and a column,
  // which only addCell and refill supply.
  GType child_type_vfunc() const override { return G_TYPE_NONE; }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // Before the first allocation the edges are empty, and taking their last entry below would
    // read nothing.
    if (rows_ == 0 || columns_ == 0 || tops_.size() < 2) return true;
    cairo_t* c = cr->cobj();
    double right = lefts_.back(), bottom = tops_.back();
    // Header bands and single header cells go into one path that is filled once. Where they
    // overlap, a translucent header colour is therefore not laid on twice.
    setColour(c, header_);
    for (int r = 0; r < rows_; ++r)
      if (r < static_cast<int>(headerRows_.size()) && headerRows_[r])
        cairo_rectangle(c, 0, tops_[r], right, tops_[r + 1] - tops_[r]);
    for (const auto& cell : cells_) {
      const auto& s = cell.slot;
      bool band = s.row < static_cast<int>(headerRows_.size()) && headerRows_[s.row];
      // Covers header cells outside a header row, such as row titles in the first column, and
      // those in a header row that reach down past it.
      if (cell.isHeader && (!band || s.rowSpan > 1)) {
        int endRow = std::min(s.row + s.rowSpan, rows_);
        int endCol = std::min(s.column + s.colSpan, columns_);
        cairo_rectangle(c, lefts_[s.column], tops_[s.row], lefts_[endCol] - lefts_[s.column],
                        tops_[endRow] - tops_[s.row]);
      }
    }
    cairo_fill(c);
    // The cells are drawn between the header colour and the lines, so the colour stays behind the
    // text and the lines stay on top.
    Gtk::Container::on_draw(cr);
    setColour(c, border_);
    cairo_set_line_width(c, 1);
    for (int r = 0; r < rows_; ++r)
      for (int col = 1; col < columns_; ++col) {
        int a = map_[r][col - 1], b = map_[r][col];
        // Two neighbours covered by the same cell have no line between them. Two positions marked
        // -1 hold no common cell, so they still get one.
        if (a == b && a != -1) continue;
        double x = std::round(lefts_[col]) + 0.5;
        cairo_move_to(c, x, tops_[r]);
        cairo_line_to(c, x, tops_[r + 1]);
      }
    for (int r = 1; r < rows_; ++r)
      for (int col = 0; col < columns_; ++col) {
        int a = map_[r - 1][col], b = map_[r][col];
        if (a == b && a != -1) continue;
        double y = std::round(tops_[r]) + 0.5;
        cairo_move_to(c, lefts_[col], y);
        cairo_line_to(c, lefts_[col] + widths_[col], y);
      }
    cairo_rectangle(c, 0.5, 0.5, right - 1, bottom - 1);
    cairo_stroke(c);
    return true;
  }

 private:
  struct Cell {
    Gtk::Widget* widget;
    markdown::TableSlot slot;
    bool isHeader;
    markdown::TableCellSpans source;  // what the view shows
  };
  std::vector<markdown::TableSlot> slots() const {
    // Cells are measured afresh at each call and the widths go into copies, so a cell whose
    // content has changed is never laid out with old numbers. The result keeps the order of
    // cells_, which lets rowHeights use a slot's index as a cell's index.
    std::vector<markdown::TableSlot> out;
    for (const auto& c : cells_) {
      auto s = c.slot;
      int mn = 0, nat = 0;
      c.widget->get_preferred_width(mn, nat);
      s.minWidth = mn;
      s.maxWidth = nat;
      out.push_back(s);
    }
    return out;
  }
  std::vector<double> rowHeights(const std::vector<double>& widths) const {
    return markdown::computeRowHeights(slots(), rows_, widths, [this](size_t i, double w) {
      int mn = 0, nat = 0;
      cells_[i].widget->get_preferred_height_for_width(static_cast<int>(w), mn, nat);
      return static_cast<double>(nat);
    });
  }
  int rows_, columns_;
  std::vector<bool> headerRows_;
  Color border_, header_;
  markdown::ColumnWidthPolicy policy_;
  std::vector<Cell> cells_;
  std::vector<double> widths_, lefts_, tops_;
  std::vector<std::vector<int>> map_;
};

// --- paragraphs ---------------------------------------------------------------------------

Gtk::Widget* blockView(const BlockData& b, const BuildContext& ctx);
void addInline(RichParagraph& p, const SpanPtr& s, const BuildContext& ctx);

void styleParagraph(RichParagraph& p, const SpanStyle& style, const BuildContext& ctx) {
  // Fills in colour and size when the style leaves them open, so text added later without a style
  // of its own still has both.
  RunStyle base = runStyle(style);
  if (!base.color) base.color = Color(ctx.config.scheme.onSurface);
  if (!base.size) base.size = 14;
  p.setBaseStyle(base);
  // refillSpans and refillColumn recognise a plain paragraph by this name. Headings, alert titles,
  // list numbers and display formulas are renamed after this call, which keeps them from being
  // refilled as plain text.
  p.set_name("md-paragraph");
  // Answers run left to right; right-to-left runs are still reordered inside the line.
  p.layout()->set_auto_dir(false);
}

RichParagraph* newParagraph(const SpanStyle& style, const BuildContext& ctx) {
  auto* p = Gtk::make_managed<RichParagraph>();
  styleParagraph(*p, style, ctx);
  return p;
}

// The baseline and line height of "x" in a paragraph of the style: where a bullet sits.
struct BulletMetrics {
  int baseline = 0, height = 0;
};
BulletMetrics bulletMetrics(const SpanStyle& style, const BuildContext& ctx) {
  using Key = std::tuple<double, int, std::string, bool>;
  // Lives as long as the program and is used without a lock, so it relies on GTK's rule that
  // widgets are handled on one thread.
  static std::map<Key, BulletMetrics> cache;
  const RunStyle r = runStyle(style);
  // Holds what decides the metrics of the letter; colour and decoration are left out because they
  // do not move the baseline. The defaults make an unset style and an explicit 14 at weight 400
  // share one entry.
  const Key key{r.size.value_or(14), r.weight.value_or(400), r.family.value_or(""), r.italic};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Changing text scales keep adding sizes, so the cache is emptied at 128 entries. Results are
  // returned by value and are not affected by this.
  if (cache.size() >= 128) cache.clear();
  // The probe is a local widget outside any window, made just for measuring and gone when the
  // function returns. The width of 1000 leaves its single letter on one line.
  RichParagraph probe;
  styleParagraph(probe, style, ctx);
  probe.addText("x");
  probe.show();  // GTK measures a hidden widget as empty
  int minH = 0, natH = 0;
  probe.get_preferred_height_for_width(1000, minH, natH);
  const BulletMetrics m{probe.baselineAt(0), natH};
  cache[key] = m;
  return m;
}

void addLinkLeaves(RichParagraph& p, const markdown::Span& s, const SpanStyle& style,
                   const std::function<void()>& tap, const RunStyle& hover) {
  // The span's own text comes before its children. Each piece keeps its own style, but they share
  // one tap and one hover look, so a link nested in another opens the outer address. Code inside a
  // link is added as link text, not as a code box.
  if (!s.text.empty()) p.addLink(markdown::toUtf8(s.text), tap, runStyle(style), hover);
  for (const auto& c : s.children) {
    if (c->kind == SpanKind::text || c->kind == SpanKind::link || c->kind == SpanKind::code)
      addLinkLeaves(p, *c, c->style, tap, hover);
  }
}

// The label of a link as its pieces of styled text, code included.
void collectLabel(const markdown::Span& s, const SpanStyle& style, StyledText& out) {
  // Walks the span in the same order and through the same kinds as addLinkLeaves, so a host's link
  // view receives the pieces that the built-in link would draw.
  if (!s.text.empty()) out.pieces.emplace_back(markdown::toUtf8(s.text), runStyle(style));
  for (const auto& c : s.children) {
    if (c->kind == SpanKind::text || c->kind == SpanKind::link || c->kind == SpanKind::code)
      collectLabel(*c, c->style, out);
  }
}

// Adds one span and what is nested in it to a paragraph. Text, code and links become runs; other
// content becomes an embedded widget made by blockView, which may in turn hold paragraphs filled
// through here.
void addInline(RichParagraph& p, const SpanPtr& s, const BuildContext& ctx) {
  switch (s->kind) {
    case SpanKind::text:
      if (!s->text.empty()) p.addText(markdown::toUtf8(s->text), runStyle(s->style));
      for (const auto& c : s->children) addInline(p, c, ctx);
      break;
    case SpanKind::code: {
      if (ctx.inlineCodeBuilder) {
        const std::string text = markdown::toUtf8(s->text);
        // A builder may decline by returning null; the built-in code box below is then used for
        // this piece of code.
        if (Gtk::Widget* w = ctx.inlineCodeBuilder(text, runStyle(s->style))) {
          // The host's box stands on the baseline and still copies as its code.
          p.addPlaceholder(*w, PlaceholderAlignment::baseline, text);
          break;
        }
      }
      // Resolving fills in the text and background colours, which are dereferenced below without a
      // check. Fields that may stay unset are read with a fallback.
      auto code = ctx.config.themeData().inlineCodeStyle.resolve(ctx.config.scheme);
      RunStyle r = runStyle(s->style);
      r.family = kCodeFontFamily;
      // Code is set slightly smaller than the text around it: without a scale in the theme, 14
      // becomes 13.16.
      r.size = baseSizeOf(s->style) * code.fontScale.value_or(0.94);
      r.color = Color(*code.textColor);
      CodeLook look;
      look.background = Color(*code.backgroundColor);
      look.radius = code.radius.value_or(0);
      const markdown::EdgeInsets pad = code.padding.value_or(markdown::EdgeInsets{});
      look.padding = EdgeInsets{pad.left, pad.top, pad.right, pad.bottom};
      if (code.borderColor) look.border = Color(*code.borderColor);
      look.borderWidth = code.borderWidth.value_or(0);
      p.addCode(markdown::toUtf8(s->text), r, look);
      break;
    }
    case SpanKind::link: {
      std::string href = markdown::toUtf8(s->href), label = markdown::toUtf8(s->label);
      if (ctx.linkBuilder) {
        StyledText styled;
        collectLabel(*s, s->style, styled);
        // Left out of the selection: a link copies nothing.
        if (Gtk::Widget* w = ctx.linkBuilder(styled, href, runStyle(s->style))) {
          p.addPlaceholder(*w, PlaceholderAlignment::baseline, {});
          break;
        }
      }
      // The handler is copied out of the context because the click comes long after the build,
      // when the caller's context, a local variable in MarkdownView, is gone.
      auto onLink = ctx.onLink;
      auto tap = [onLink, href, label] {
        if (onLink) onLink(href, label);
      };
      RunStyle hover;
      hover.color = Color(ctx.config.themeData().linkHoverColor);
      hover.underline = true;
      addLinkLeaves(p, *s, s->style, tap, hover);
      break;
    }
    case SpanKind::placeholder: {
      const BlockData& b = *s->block;
      switch (b.kind) {
        case BlockKind::latex:
          addInlineFormula(p, markdown::toUtf8(b.text), b.style, ctx);
          return;
        case BlockKind::superscript:
        case BlockKind::subscript: {
          // The shift is taken from the view's base size, not from the script's own style, so a
          // smaller script is still moved in proportion to the line it belongs to.
          double base = baseSizeOf(ctx.config.style);
          for (const auto& c : b.content) {
            // Scripts are text raised or lowered in the same line, so they select and copy.
            std::function<void(const SpanPtr&)> add = [&](const SpanPtr& x) {
              if (x->kind == SpanKind::text || x->kind == SpanKind::link) {
                if (!x->text.empty()) {
                  RunStyle r = runStyle(x->style);
                  // For 14 point text a superscript is raised by 4.9 and a subscript lowered by
                  // 2.1.
                  r.rise = b.kind == BlockKind::superscript ? base * 0.35 : -base * 0.15;
                  p.addText(markdown::toUtf8(x->text), r);
                }
                for (const auto& k : x->children) add(k);
              } else {
                addInline(p, x, ctx);
              }
            };
            add(c);
          }
          return;
        }
        case BlockKind::footnoteReference: {
          RunStyle r = runStyle(b.style);
          r.color = kPrimary;
          // The same rise as a superscript, so note numbers and raised text line up.
          r.rise = baseSizeOf(ctx.config.style) * 0.35;
          p.addText(markdown::toUtf8(b.text), r);
          return;
        }
        default:
          // Pictures drawn from SVG and source tags are centred on the line; other embedded views
          // stand on its bottom. A block without a view adds nothing.
          if (Gtk::Widget* w = blockView(b, ctx)) {
            auto align = b.kind == BlockKind::svg || b.kind == BlockKind::sourceTag
                             ? PlaceholderAlignment::middle
                             : PlaceholderAlignment::bottom;
            p.addPlaceholder(*w, align);
          }
          return;
      }
    }
    // Reached when a block sits among inline spans, as in a table cell or a heading. Blocks at the
    // top of a list are taken out earlier by planParts and do not pass through here.
    case SpanKind::block:
    case SpanKind::revealable:
      if (Gtk::Widget* w = blockView(*s->block, ctx)) p.addPlaceholder(*w);
      break;
  }
}

bool blankBreak(const markdown::Span& s) {
  // A break is a text span made up of line feeds alone, with no children. An empty text does not
  // count, so it cannot add a gap.
  if (s.kind != SpanKind::text || !s.children.empty() || s.text.empty()) return false;
  for (char16_t c : s.text)
    if (c != u'\n') return false;
  return true;
}

const markdown::Span& unwrap(const markdown::Span& s) {
  // A block can come wrapped in text spans that have no text of their own. The wrappers are peeled
  // off one at a time, and a span that adds anything else is returned as it is.
  if (s.kind == SpanKind::text && s.text.empty() && s.children.size() == 1 &&
      markdown::isBlockLevel(*s.children[0]))
    return unwrap(*s.children[0]);
  return s;
}

Gtk::Widget* contentView(const SpanList& spans, const BuildContext& ctx) {
  Gtk::Widget* w = buildSpans(spans, ctx);
  // Blocks with empty content get an empty box, so callers can set margins on the result without
  // testing for null.
  if (!w) w = Gtk::make_managed<Gtk::Box>();
  return w;
}

// A list item: the marker hangs in the indent (its own width, leading and gap included) with its
// baseline on the content's first baseline.
class HangingItem : public Gtk::Container {
 public:
  // `markerExtent` gives the marker's baseline and height, measured once it is laid out.
  HangingItem(Gtk::Widget& marker, Gtk::Widget& content,
              std::function<std::pair<int, int>()> markerExtent)
      : marker_(&marker), content_(&content), markerExtent_(std::move(markerExtent)) {
    set_has_window(false);
    set_name("md-hanging-item");
    marker.set_parent(*this);
    content.set_parent(*this);
    content.set_hexpand(true);
  }
  int markerTop() const { return markerTop_; }

 protected:
  struct Layout {
    int indent, contentH, contentTop, markerTop, markerH, height;
  };
  Layout layoutFor(int width) const {
    // After on_remove one of the two children may be gone. The zeroed layout then gives a height
    // of 0.
    Layout l{};
    if (!marker_ || !content_) return l;
    int minW = 0;
    marker_->get_preferred_width(minW, l.indent);
    int minH = 0;
    // Content narrower than 1 pixel is never asked for, even when the marker needs more than the
    // whole width.
    const int cw = std::max(1, width - l.indent);
    content_->get_preferred_height_for_width(cw, minH, l.contentH);
    int childBase = firstBaseline(*content_);
    // Content without a text baseline is treated as if its bottom edge were one. Beside a picture
    // 100 high, a marker with its baseline at 12 is placed at 88.
    if (childBase < 0) childBase = l.contentH;
    int markerMinH = 0, markerNatH = 0;
    marker_->get_preferred_height_for_width(l.indent, markerMinH, markerNatH);
    auto [markerBase, markerH] = markerExtent_();
    l.markerH = std::max(markerH, markerNatH);
    // The lower of the two baselines decides, and each part is moved down to it. With content at
    // 15 and a marker at 12, the content stays at 0 and the marker moves to 3; had the marker's
    // been the lower one, the content would move instead.
    const int base = std::max(childBase, markerBase);
    l.height = std::max(l.contentH - childBase + base, l.markerH - markerBase + base);
    l.contentTop = base - childBase;
    l.markerTop = base - markerBase;
    // Left for an enclosing item, whose firstBaseline asks for it right after measuring this one
    // as its content. That is why a const method has to be able to write it.
    lastBaseline_ = base;
    return l;
  }
  // The first paragraph's baseline, counting the margins on the way down; -1 when the content
  // starts with something else (a picture, a code block).
  static int firstBaseline(Gtk::Widget& content) {
    int top = 0;
    Gtk::Widget* w = &content;
    while (w) {
      top += w->get_margin_top();
      if (auto* p = dynamic_cast<RichParagraph*>(w)) return top + p->baselineAt(0);
      // An item that starts with another item (a task in a bullet): that one's baseline, as
      // measured just before for the same width.
      if (auto* item = dynamic_cast<HangingItem*>(w))
        return item->lastBaseline_ >= 0 ? top + item->lastBaseline_ : -1;
      auto* c = dynamic_cast<Gtk::Box*>(w);
      // Only a vertical box has its first line in its first child. A horizontal box, or another
      // kind of widget, reports no baseline.
      if (!c || c->get_orientation() != Gtk::ORIENTATION_VERTICAL) return -1;
      auto kids = c->get_children();
      if (kids.empty()) return -1;
      top += static_cast<int>(c->get_border_width());
      w = kids.front();
    }
    return -1;
  }
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    int mm = 0, mn = 0, cm = 0, cn = 0;
    if (marker_) marker_->get_preferred_width(mm, mn);
    if (content_) content_->get_preferred_width(cm, cn);
    // The marker counts with its natural width even in the minimum, because layoutFor always
    // grants it that and leaves just the content to shrink.
    minimum = mn + cm;
    natural = mn + cn;
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    minimum = natural = layoutFor(width).height;
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    int mw = 0, nw = 0;
    get_preferred_width_vfunc(mw, nw);
    get_preferred_height_for_width_vfunc(nw, minimum, natural);
  }
  void get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const override {
    get_preferred_width_vfunc(minimum, natural);
  }
  void on_size_allocate(Gtk::Allocation& a) override {
    set_allocation(a);
    // Computed again for the width actually granted, which may differ from the last one measured.
    const Layout l = layoutFor(a.get_width());
    if (!marker_ || !content_) return;
    markerTop_ = l.markerTop;
    Gtk::Allocation m(a.get_x(), a.get_y() + l.markerTop, l.indent, l.markerH);
    marker_->size_allocate(m);
    Gtk::Allocation c(a.get_x() + l.indent, a.get_y() + l.contentTop,
                      std::max(1, a.get_width() - l.indent), l.contentH);
    content_->size_allocate(c);
  }
  void forall_vfunc(gboolean, GtkCallback callback, gpointer data) override {
    // The content first: a walk down to the first paragraph takes the first child.
    Gtk::Widget* kids[] = {content_, marker_};
    for (Gtk::Widget* k : kids)
      if (k) callback(k->gobj(), data);
  }
  void on_remove(Gtk::Widget* child) override {
    // The pointer is cleared before the child is detached, so a measurement that follows finds the
    // child missing instead of using it.
    if (child != content_ && child != marker_) return;
    (child == content_ ? content_ : marker_) = nullptr;
    child->unparent();
  }
  GType child_type_vfunc() const override { return G_TYPE_NONE; }

 private:
  Gtk::Widget* marker_;
  Gtk::Widget* content_;
  std::function<std::pair<int, int>()> markerExtent_;
  int markerTop_ = 0;
  mutable int lastBaseline_ = -1;
};

Gtk::Widget* hanging(Gtk::Widget& marker, Gtk::Widget& content,
                     std::function<std::pair<int, int>()> markerExtent) {
  return Gtk::make_managed<HangingItem>(marker, content, std::move(markerExtent));
}

Gtk::Widget* tableCellView(const markdown::TableCellSpans& cell, const BlockData& b,
                           const markdown::TableStyle& style, const BuildContext& ctx) {
  // The grid needs a widget for each cell, so an empty one gets a box without content or padding.
  if (cell.empty) return Gtk::make_managed<Gtk::Box>();
  const auto& pad = *style.cellPadding;
  auto* p = newParagraph(b.style, ctx);
  for (const auto& s : cell.content) addInline(*p, s, ctx);
  // Padding is set as margins, which GTK includes in a widget's measured size. Column widths and
  // row heights therefore contain it without any sum in the grid.
  p->set_margin_start(static_cast<int>(pad.left));
  p->set_margin_end(static_cast<int>(pad.right));
  p->set_margin_top(static_cast<int>(pad.top));
  p->set_margin_bottom(static_cast<int>(pad.bottom));
  p->set_halign(cell.align == markdown::MdAlign::center  ? Gtk::ALIGN_CENTER
                : cell.align == markdown::MdAlign::right ? Gtk::ALIGN_END
                                                         : Gtk::ALIGN_FILL);
  return p;
}

// The grid inside a view tableView made (it sits in a padded box, maybe in a scroller).
TableGrid* tableGridIn(Gtk::Widget& w) {
  // Undoes the wrapping done by tableView, for example scroller, viewport, padded box, grid. A
  // table with a caption sits in a box with two children, so the search ends there with null.
  if (auto* grid = dynamic_cast<TableGrid*>(&w)) return grid;
  auto* bin = dynamic_cast<Gtk::Bin*>(&w);
  if (bin && bin->get_child()) return tableGridIn(*bin->get_child());
  auto* box = dynamic_cast<Gtk::Box*>(&w);
  if (!box) return nullptr;
  auto children = box->get_children();
  return children.size() == 1 ? tableGridIn(*children[0]) : nullptr;
}

// A table that grew, filled in place; false when it needs a view of its own (a caption, other
// columns or looks).
bool refillTable(Gtk::Widget& built, const BlockData& b, const BuildContext& ctx) {
  if (!b.content.empty() || b.kind != BlockKind::table) return false;
  TableGrid* grid = tableGridIn(built);
  if (!grid) return false;
  const auto& own = ctx.config.themeData().tableStyle;
  // Style and width policy have to be worked out exactly as in tableView, since sameFrame compares
  // them with the values the grid was made with.
  auto style = own.value_or(markdown::TableStyle{}).resolve(ctx.config.scheme);
  auto policy = markdown::defaultTableColumnWidth(*style.overflow, b.columnCount);
  if (!grid->sameFrame(Color(*style.borderColor), Color(*style.headerBackground), policy,
                       b.columnCount))
    return false;
  grid->refill(
      b, [&](const markdown::TableCellSpans& cell) { return tableCellView(cell, b, style, ctx); });
  return true;
}

Gtk::Widget* tableView(const BlockData& b, const BuildContext& ctx) {
  const auto& own = ctx.config.themeData().tableStyle;
  auto style = own.value_or(markdown::TableStyle{}).resolve(ctx.config.scheme);
  auto policy = markdown::defaultTableColumnWidth(*style.overflow, b.columnCount);
  auto* grid = Gtk::make_managed<TableGrid>(b.rowCount, b.columnCount, b.headerRows,
                                            Color(*style.borderColor),
                                            Color(*style.headerBackground), policy);
  // Remembered for refill: if it were not set here, a table with a style of its own would have all
  // its cells made again at the first refill.
  grid->cellStyle = b.style;
  for (const auto& cell : b.cells) grid->addCell(*tableCellView(cell, b, style, ctx), cell);
  auto* padded = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  padded->pack_start(*grid, Gtk::PACK_SHRINK);
  Gtk::Widget* body = padded;
  if (*style.overflow == markdown::TableOverflow::wrap) {
    // The cells wrap to the width offered instead of scrolling sideways: no scroller.
    grid->set_halign(Gtk::ALIGN_FILL);
  } else {
    grid->set_halign(Gtk::ALIGN_START);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_name("md-table-viewport");
    // The table scrolls sideways only. Since it cannot scroll vertically, the scroller passes on
    // the natural height of its content and the whole table stays visible.
    scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
    scroller->set_propagate_natural_height(true);
    auto* viewport =
        Gtk::make_managed<Gtk::Viewport>(scroller->get_hadjustment(), scroller->get_vadjustment());
    viewport->set_shadow_type(Gtk::SHADOW_NONE);
    // The viewport gives the table its natural width, so a wide table is scrolled rather than
    // squeezed to its minimum.
    viewport->set_hscroll_policy(Gtk::SCROLL_NATURAL);
    padded->set_margin_bottom(8);  // room for the desktop scroll bar
    viewport->add(*padded);
    scroller->add(*viewport);
    body = scroller;
  }
  if (b.content.empty()) return body;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* caption = newParagraph(b.style, ctx);
  for (const auto& s : b.content) addInline(*caption, s, ctx);
  column->pack_start(*caption, Gtk::PACK_SHRINK);
  column->pack_start(*body, Gtk::PACK_SHRINK);
  return column;
}

// Indexed by the numeric value of the alert type, so it needs one entry for each type, in the
// order of the enum.
constexpr char32_t kAlertIcons[] = {0xE0F9, 0xE1C2, 0xE576, 0xE193, 0xE127};

// Makes the widget for one block, recursing through contentView for blocks that hold others. The
// result is null for an SVG without its element and for kinds not handled here, so callers have to
// check it.
Gtk::Widget* blockView(const BlockData& b, const BuildContext& ctx) {
  const auto& theme = ctx.config.themeData();
  const auto& scheme = ctx.config.scheme;
  double base = baseSizeOf(b.style);
  switch (b.kind) {
    case BlockKind::heading: {
      auto* p = newParagraph(b.style, ctx);
      p->set_name("md-heading");
      for (const auto& s : b.content) addInline(*p, s, ctx);
      // With the rule, the result is a box holding paragraph and line instead of a bare paragraph.
      if (b.level == 1 && theme.heading1Rule) {
        auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
        col->pack_start(*p, Gtk::PACK_SHRINK);
        col->pack_start(*Gtk::make_managed<Divider>(Color(theme.ruleColor), theme.ruleThickness,
                                                    theme.rulePadding),
                        Gtk::PACK_SHRINK);
        return col;
      }
      return p;
    }
    case BlockKind::blockQuote: {
      auto style = markdown::BlockQuoteStyle{}.resolve(scheme);
      auto* box =
          Gtk::make_managed<BarBox>(Color(*style.barColor), *style.barWidth, std::nullopt, 0);
      box->set_name("md-quote");
      Gtk::Widget* child = contentView(b.content, ctx);
      // The bar is painted over the box's own area, so this margin is what keeps the quoted text
      // from lying under it.
      child->set_margin_start(static_cast<int>(style.padding->left));
      box->pack_start(*child, Gtk::PACK_SHRINK);
      box->set_margin_top(static_cast<int>(style.margin->top));
      box->set_margin_bottom(static_cast<int>(style.margin->bottom));
      return box;
    }
    case BlockKind::alert: {
      auto style = markdown::AlertStyle{}.resolve(b.alertType, scheme);
      Color accent(*style.accentColor);
      auto* box = Gtk::make_managed<BarBox>(accent, *style.barWidth, Color(*style.backgroundColor),
                                            *style.radius);
      box->set_name("md-alert");
      auto* inner =
          Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, static_cast<int>(*style.titleGap));
      const auto& pad = *style.padding;
      inner->set_margin_start(static_cast<int>(pad.left));
      inner->set_margin_end(static_cast<int>(pad.right));
      inner->set_margin_top(static_cast<int>(pad.top));
      inner->set_margin_bottom(static_cast<int>(pad.bottom));
      auto* title = newParagraph(ctx.config.style, ctx);
      title->set_name("md-alert-title");
      RunStyle ts = runStyle(ctx.config.style);
      ts.color = accent;
      ts.weight = 600;
      auto* icon = Gtk::make_managed<IconGlyph>(kAlertIcons[static_cast<int>(b.alertType)],
                                                base * 1.15, accent);
      icon->set_margin_end(static_cast<int>(base * 0.4));
      title->addPlaceholder(*icon, PlaceholderAlignment::middle);
      title->addText(*style.title, ts);
      inner->pack_start(*title, Gtk::PACK_SHRINK);
      inner->pack_start(*contentView(b.content, ctx), Gtk::PACK_SHRINK);
      box->pack_start(*inner, Gtk::PACK_SHRINK);
      box->set_margin_top(static_cast<int>(style.margin->top));
      box->set_margin_bottom(static_cast<int>(style.margin->bottom));
      return box;
    }
    case BlockKind::codeBlock: {
      auto style = markdown::CodeBlockStyle{}.resolve(scheme);
      // A block still arriving is highlighted unless the style turns that off. refillSpans works
      // out the same condition and gives up the view when the answer changes, so the two have to
      // stay alike.
      bool highlight = b.closed || style.highlightOpen.value_or(true);
      return Gtk::make_managed<CodeField>(markdown::toUtf8(b.text), markdown::toUtf8(b.language),
                                          highlight, style, scheme.dark, base);
    }
    case BlockKind::latex:
      return formulaView(markdown::toUtf8(b.text), b.display, b.style, ctx);
    case BlockKind::rule:
      return Gtk::make_managed<Divider>(Color(theme.ruleColor), theme.ruleThickness,
                                        theme.rulePadding);
    case BlockKind::table:
    case BlockKind::htmlTable:
      return tableView(b, ctx);
    case BlockKind::group:
      return contentView(b.content, ctx);
    case BlockKind::bulletItem: {
      double dot = base * 0.3;
      const BulletMetrics x = bulletMetrics(b.style, ctx);
      // The marker is as tall as a line of the item's text, which puts the dot at mid-line; a dot
      // taller than the line would win instead. The lambda copies the numbers, so it does not
      // depend on this call's locals.
      const int extent = std::max(x.height, static_cast<int>(std::ceil(dot)));
      auto* marker = Gtk::make_managed<Marker>(Marker::Kind::dot, extent, dot, 7, 10,
                                               textColor(b.style, ctx), false, kPrimary);
      return hanging(*marker, *contentView(b.content, ctx), [x, extent] {
        return std::pair{x.baseline, extent};
      });
    }
    case BlockKind::orderedItem: {
      auto* marker = newParagraph(b.style, ctx);
      marker->set_name("md-number");
      RunStyle r = runStyle(b.style);
      r.weight = 100;
      std::string number = markdown::toUtf8(b.text) + ".";
      marker->addText(number, r);
      // Indented by 6, the number's own width and 6.
      marker->set_margin_start(6);
      marker->set_margin_end(6);
      marker->set_valign(Gtk::ALIGN_START);
      marker->setSelectable(false);
      // The number is measured when the item asks, not now, because its baseline is known only
      // once the text is laid out. The raw pointer holds because the item is the marker's parent,
      // and layoutFor returns before calling this if the marker was removed.
      return hanging(*marker, *contentView(b.content, ctx), [marker] {
        int minH = 0, natH = 0;
        marker->get_preferred_height(minH, natH);
        return std::pair{marker->baselineAt(0), natH};
      });
    }
    case BlockKind::checkbox:
    case BlockKind::radio: {
      auto kind = b.kind == BlockKind::checkbox ? Marker::Kind::checkbox : Marker::Kind::radio;
      // Rounded to whole pixels for even edges: 14 point text gives 15.4, so 15, and with 5 on
      // each side the marker is 25 wide.
      const double size = std::round(base * 1.1);
      const BulletMetrics x = bulletMetrics(b.style, ctx);
      const int extent = std::max(x.height, static_cast<int>(std::ceil(size)));
      auto* marker = Gtk::make_managed<Marker>(kind, extent, size, 5, 5,
                                               Color(scheme.onSurfaceVariant), b.checked, kPrimary);
      return hanging(*marker, *contentView(b.content, ctx), [x, extent] {
        return std::pair{x.baseline, extent};
      });
    }
    case BlockKind::image:
      if (ctx.imageBuilder)
        if (auto* own = ctx.imageBuilder(markdown::toUtf8(b.url), markdown::toUtf8(b.alt)))
          return own;
      return Gtk::make_managed<MdImageView>(markdown::toUtf8(b.url), b.width, b.height,
                                            imageColors(ctx), markdown::toUtf8(b.alt), ctx.decodes);
    case BlockKind::svg: {
      if (!b.element) return nullptr;
      auto size = markdown::svgSize(b.element->attributes);
      return Gtk::make_managed<MdSvgView>(markdown::svgDocument(b.element->attributes, b.text),
                                          size.width, size.height, b.closed, imageColors(ctx));
    }
    case BlockKind::sourceTag: {
      auto style = markdown::SourceTagStyle{}.resolve(scheme);
      std::string label = markdown::toUtf8(b.text);
      std::function<void()> tap;
      // Without an address or a link handler the tap stays empty, and the badge then takes no
      // pointer events.
      if (!b.url.empty() && ctx.onLink) {
        auto onLink = ctx.onLink;
        std::string url = markdown::toUtf8(b.url);
        tap = [onLink, url, label] { onLink(url, label); };
      }
      return Gtk::make_managed<SourceTagBadge>(label, style, Color(scheme.onSurface),
                                               Color(scheme.outlineVariant), tap);
    }
    default:
      return nullptr;
  }
}

int gapFor(const markdown::Span& s, const SpanStyle& style) {
  // Two or more line feeds separate paragraphs, a single one just a line. With 14 point text that
  // is a gap of 16 against 3.
  bool paragraphBreak = s.text.size() >= 2;
  return paragraphBreak ? static_cast<int>(std::lround(baseSizeOf(style) * 1.15)) : 3;
}

}  // namespace

namespace {
// The formula's source as the math view gets it: bold text makes a bold formula.
std::string formulaSource(const std::string& source, const SpanStyle& style) {
  // Weights from 600 up count as bold: x^2 then becomes \boldsymbol{x^2}. The wrapped text goes to
  // the typesetter alone; the fallback for a formula that does not parse shows the source as
  // written.
  if (style.weight.value_or(400) > 599) return "\\boldsymbol{" + source + "}";
  return source;
}

// The source in the formula style, for a formula that does not parse.
void addFormulaSource(RichParagraph& paragraph, const std::string& source, const SpanStyle& style,
                      const BuildContext& ctx) {
  RunStyle r = runStyle(style);
  r.family = "Latin Modern Math";
  // The same factor as for a typeset formula, 16.8 for 14 point text, so the size does not jump
  // when a formula still being written starts to parse.
  r.size = baseSizeOf(style) * 1.2;
  r.color = textColor(style, ctx);
  paragraph.addText(source, r);
}
}  // namespace

Gtk::Widget* formulaView(const std::string& source, bool display, const SpanStyle& style,
                         const BuildContext& ctx) {
  if (!display) {
    auto* p = newParagraph(style, ctx);
    addInlineFormula(*p, source, style, ctx);
    return p;
  }
  // Sizes in the styles already include the text scale. The formula sits in a paragraph of its
  // own, so a selection runs through it and copies its source.
  auto* p = newParagraph(style, ctx);
  if (Gtk::Widget* view = typesetFormula(formulaSource(source, style), baseSizeOf(style) * 1.2,
                                         textColor(style, ctx)))
    p->addPlaceholder(*view, PlaceholderAlignment::baseline);
  else
    addFormulaSource(*p, source, style, ctx);
  p->set_name("md-display-formula");
  p->set_halign(Gtk::ALIGN_CENTER);
  p->set_margin_top(4);
  p->set_margin_bottom(4);
  return p;
}

void addInlineFormula(RichParagraph& paragraph, const std::string& source, const SpanStyle& style,
                      const BuildContext& ctx) {
  zeph::latex::MathView::Style math;
  math.displayMode = false;
  math.fontSize = baseSizeOf(style) * 1.2;
  math.color = textColor(style, ctx).argb();
  // Created without being managed, because a formula with errors is deleted again right away. One
  // that parses is handed to the paragraph as a managed widget below.
  auto* view = new zeph::latex::MathView(formulaSource(source, style), math);
  if (view->result()->hasErrors()) {
    delete view;
    addFormulaSource(paragraph, source, style, ctx);
    return;
  }
  view->set_name("md-inline-formula");
  paragraph.addPlaceholder(*Gtk::manage(view), PlaceholderAlignment::baseline);
}

namespace {

// One view of a column: a paragraph of inline spans or one block, with the space above it.
struct PartPlan {
  // A block part holds exactly one span; a paragraph part holds a run of inline spans.
  SpanList spans;
  bool block = false;
  int gap = 0;
};

// How buildSpans groups a span list into views.
std::vector<PartPlan> planParts(const SpanList& spans, const BuildContext& ctx) {
  // Breaks next to a block become space above the following part instead of text. With 14 point
  // text, "a", two line feeds, a block, one line feed and "b" give three parts: "a" with gap 0,
  // the block with gap 16 and "b" with gap 3.
  std::vector<PartPlan> plan;
  bool inParagraph = false;
  int pendingGap = 0;
  auto isBlock = [](const SpanPtr& s) { return markdown::isBlockLevel(*s); };
  for (size_t i = 0; i < spans.size(); ++i) {
    const SpanPtr& s = spans[i];
    if (isBlock(s)) {
      inParagraph = false;
      plan.push_back({{s}, true, pendingGap});
      pendingGap = 0;
      continue;
    }
    bool nextIsBlock = i + 1 < spans.size() && isBlock(spans[i + 1]);
    bool prevIsBlock = i > 0 && isBlock(spans[i - 1]);
    // A break between two inline spans fails this test and stays in the paragraph as text, so a
    // selection can run across it.
    if (blankBreak(*s) && (nextIsBlock || prevIsBlock || i + 1 == spans.size())) {
      // Of several breaks in a row the widest counts; they are not added up.
      pendingGap = std::max(pendingGap, gapFor(*s, ctx.config.style));
      inParagraph = false;
      continue;
    }
    if (!inParagraph) {
      plan.push_back({{}, false, pendingGap});
      pendingGap = 0;
      inParagraph = true;
    }
    plan.back().spans.push_back(s);
  }
  return plan;
}

Gtk::Widget* partView(const PartPlan& part, const BuildContext& ctx) {
  // The plan has put exactly one span in a block part. The view may be null, unlike a paragraph,
  // so both callers test the result.
  if (part.block) return blockView(*unwrap(*part.spans[0]).block, ctx);
  RichParagraph* para = newParagraph(ctx.config.style, ctx);
  for (const auto& s : part.spans) addInline(*para, s, ctx);
  return para;
}

// What a column of views was built from, kept on the column for a refill.
struct ColumnParts {
  std::vector<PartPlan> parts;
};
constexpr const char* kColumnParts = "md-column-parts";

ColumnParts* columnPartsOf(Gtk::Widget& w) {
  // Null for a widget that was not made as a column by buildSpans, which is how refillSpans tells
  // the two apart.
  return static_cast<ColumnParts*>(g_object_get_data(G_OBJECT(w.gobj()), kColumnParts));
}

// A column (a list, or text and blocks) that grew: views whose spans are unchanged stay as
// they are, a paragraph that changed takes its new text in place, and only the blocks that
// changed are made again.
bool refillColumn(Gtk::Box& column, ColumnParts& kept, const SpanList& spans,
                  const BuildContext& ctx) {
  std::vector<PartPlan> plan = planParts(spans, ctx);
  // With fewer than two parts buildSpans would return a bare view and no column, so a refill must
  // not leave a column behind either.
  if (plan.size() < 2) return false;
  plan[0].gap = 0;
  std::vector<Gtk::Widget*> views = column.get_children();
  // The loop pairs views and kept parts by index, which is meaningful only while the column holds
  // exactly the views it was built with.
  if (views.size() != kept.parts.size()) return false;
  for (size_t i = 0; i < plan.size(); ++i) {
    const PartPlan& want = plan[i];
    if (i < views.size()) {
      const PartPlan& had = kept.parts[i];
      if (had.block == want.block && had.gap == want.gap && sameSpans(had.spans, want.spans))
        continue;
      // The gap has to match as well: it has been added to the view's own top margin and cannot be
      // told apart from it later, so a part with another gap gets a new view.
      if (had.block == want.block && had.gap == want.gap) {
        if (!want.block) {
          auto* p = dynamic_cast<RichParagraph*>(views[i]);
          if (p && p->get_name() == "md-paragraph") {
            p->clear();
            for (const auto& s : want.spans) addInline(*p, s, ctx);
            continue;
          }
        } else if (refillSpans(*views[i], want.spans, ctx)) {
          continue;
        }
      }
    }
    Gtk::Widget* view = partView(want, ctx);
    // Some views may already have changed by now while the kept parts still describe the old
    // state. A column for which false is returned must therefore not be used again.
    if (!view) return false;  // a block without a view: the column is made again
    // Added to the margin the view brings along, since quotes, alerts and display formulas set one
    // of their own.
    view->set_margin_top(view->get_margin_top() + want.gap);
    if (i < views.size()) {
      // Taken out, a managed view would live on: it is destroyed.
      column.remove(*views[i]);
      delete std::exchange(views[i], view);
    }
    // Packing puts the view at the end, and the next line moves it to its index. That index is
    // right because the places before it are already final.
    column.pack_start(*view, Gtk::PACK_SHRINK);
    column.reorder_child(*view, static_cast<int>(i));
    view->show_all();
  }
  for (size_t i = plan.size(); i < views.size(); ++i) {
    column.remove(*views[i]);
    delete views[i];
  }
  // Replaced only now that views and plan agree one to one, ready for the next refill to compare
  // with.
  kept.parts = std::move(plan);
  return true;
}

}  // namespace

Gtk::Widget* buildSpans(const SpanList& spans, const BuildContext& ctx) {
  std::vector<PartPlan> plan = planParts(spans, ctx);
  std::vector<Gtk::Widget*> views;
  std::vector<PartPlan> built;
  for (auto& part : plan) {
    Gtk::Widget* w = partView(part, ctx);
    // A part without a view is left out of `built` too, so the kept parts match the column's
    // children in number and order.
    if (!w) continue;
    // The first view that really exists starts at the top edge, even if parts before it gave no
    // view.
    if (views.empty()) part.gap = 0;
    views.push_back(w);
    built.push_back(std::move(part));
  }
  if (views.empty()) return nullptr;
  // A single view is returned bare, without a column around it. refillSpans relies on this when it
  // looks for a paragraph, a table or a code block directly in the widget.
  if (views.size() == 1) return views[0];
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  for (size_t i = 0; i < views.size(); ++i) {
    views[i]->set_margin_top(views[i]->get_margin_top() + built[i].gap);
    column->pack_start(*views[i], Gtk::PACK_SHRINK);
  }
  // The parts belong to the column and are freed with it by the function given here.
  g_object_set_data_full(G_OBJECT(column->gobj()), kColumnParts, new ColumnParts{std::move(built)},
                         [](gpointer p) { delete static_cast<ColumnParts*>(p); });
  return column;
}

// Tries the cases in the shape buildSpans would have produced: one paragraph, a column, then a
// single table or code block. Anything else returns false.
bool refillSpans(Gtk::Widget& built, const SpanList& spans, const BuildContext& ctx) {
  if (spans.empty()) return false;
  bool anyBlock = false;
  for (const auto& s : spans) anyBlock = anyBlock || markdown::isBlockLevel(*s);
  if (!anyBlock) {
    // What buildSpans makes of inline spans alone: one paragraph, a trailing blank line left out.
    auto* p = dynamic_cast<RichParagraph*>(&built);
    if (!p || p->get_name() != "md-paragraph") return false;
    const bool blankEnd = blankBreak(*spans.back());
    // Spans that are just a blank line make no view at all, so there is nothing to fill.
    if (blankEnd && spans.size() == 1) return false;
    p->clear();
    // The loop stops one short when the list ends in a blank line: text followed by a line feed
    // puts only the text into the paragraph, as planParts would.
    for (size_t i = 0; i + (blankEnd ? 1 : 0) < spans.size(); ++i) addInline(*p, spans[i], ctx);
    return true;
  }
  if (ColumnParts* kept = columnPartsOf(built))
    if (auto* column = dynamic_cast<Gtk::Box*>(&built))
      return refillColumn(*column, *kept, spans, ctx);
  if (spans.size() != 1) return false;
  const markdown::Span& s = unwrap(*spans[0]);
  if (s.block && s.block->kind == BlockKind::table) return refillTable(built, *s.block, ctx);
  if (!s.block || s.block->kind != BlockKind::codeBlock) return false;
  auto* code = dynamic_cast<CodeField*>(&built);
  const auto style = markdown::CodeBlockStyle{}.resolve(ctx.config.scheme);
  const bool highlight = s.block->closed || style.highlightOpen.value_or(true);
  // The header with the language stays as it is in a refill, and setCode takes only text, so a
  // change of language or highlighting needs a new view.
  if (!code || code->language() != markdown::toUtf8(s.block->language) ||
      code->highlighting() != highlight)
    return false;
  code->setCode(markdown::toUtf8(s.block->text));
  return true;
}

}  // namespace pexaro::mdview
