/*
 * Builds the widgets that the library screens and the publish form share, from single text lines
 * up to the result card and the detail page. The small builders take a LibScale and return managed
 * widgets for the caller to pack. The card and the detail view are assembled from them, so icon,
 * author and meta lines follow the same rules in both. Sizes are fixed when a widget is built, so
 * a new scale requires building it again. Painters and tap handlers run later and therefore
 * capture values, or objects that live with the widget.
 */
#include "features/screens/study_cycle/widgets/library/library_views.h"

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/turning_glyph.h"
#include "features/screens/study_cycle/sheets/cycle_group_icons.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro::library {

// Asks for the scaled size of 1 for text and icons, which gives factors that the builders multiply
// their own sizes by.
LibScale LibScale::of(Gtk::Widget& context) {
  const Responsive r = responsiveFor(context);
  return LibScale{r.scaleFactor(), r.text(1), r.icon(1)};
}

// The wrapping text: it breaks between words, and inside a word that is too long for the line.
Gtk::Label* libText(const LibScale& s, const std::string& text, double size, Color colour,
                    int weight, double lineHeight, double letterSpacing) {
  LabelStyle st;
  st.size = size * s.textFactor;
  st.weight = weight;
  st.colour = colour;
  st.lineHeight = lineHeight;
  st.letterSpacing = letterSpacing;
  st.wrap = true;
  auto* l = styledLabel(text, st);
  // Titles and descriptions are free text. With markup on, a "<" or "&" in them would be parsed
  // instead of shown.
  l->set_use_markup(false);
  l->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  l->set_xalign(0);
  return l;
}

// The single-line counterpart of libText(): text that does not fit ends in an ellipsis, so the
// label can shrink below its full width.
Gtk::Label* libLine(const LibScale& s, const std::string& text, double size, Color colour,
                    int weight) {
  LabelStyle st;
  st.size = size * s.textFactor;
  st.weight = weight;
  st.colour = colour;
  st.ellipsize = true;
  auto* l = styledLabel(text, st);
  l->set_use_markup(false);
  l->set_xalign(0);
  return l;
}

// The switch has no default, so a compiler that checks enum switches can report a category added
// later. The return after it serves outros and any value outside the enum.
char32_t categoryGlyph(LibraryCategory c) {
  switch (c) {
    case LibraryCategory::enem:
      return 0xE234;  // graduation-cap
    case LibraryCategory::vestibular:
      return 0xE05F;  // book-open
    case LibraryCategory::olimpiada:
      return 0xE373;  // trophy
    case LibraryCategory::concurso:
      return 0xE23A;  // landmark
    case LibraryCategory::escola:
      return 0xE3F1;  // book-marked
    case LibraryCategory::outros:
      break;
  }
  return 0xE0FF;  // layout-grid
}

char32_t sortGlyph(LibrarySort s) {
  return s == LibrarySort::popular ? glyph::popular : glyph::recent;
}

std::string modeLabel(StudyGroupMode m) {
  switch (m) {
    case StudyGroupMode::lista:
      return "Lista de tarefas";
    case StudyGroupMode::rodizio:
      return "Rodízio de matérias";
    case StudyGroupMode::planejado:
      break;
  }
  // Reached by planejado, which leaves the switch through its break.
  return "Planejado até a prova";
}

char32_t modeGlyph(StudyGroupMode m) {
  switch (m) {
    case StudyGroupMode::lista:
      return glyph::listMode;
    case StudyGroupMode::rodizio:
      return glyph::rotation;
    case StudyGroupMode::planejado:
      break;
  }
  return glyph::planned;
}

// Corner radius and glyph follow the box size. At scale 1, a size of 42 gives a radius of about
// 11.8 and a glyph of about 19.3.
Gtk::Widget* itemIcon(const LibScale& s, const LibraryItem& item, double size) {
  const Color c = item.color();
  auto* box = Gtk::make_managed<Surface>();
  const int px = int(s(size));
  box->set_size_request(px, px);
  box->set_valign(Gtk::ALIGN_START);
  // The colour is captured by value because painting happens long after the item reference may
  // have ended.
  box->setPainter([c](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, w * 0.28, c.withOpacity(0.16), c.withOpacity(0.3));
  });
  auto* g = Gtk::make_managed<GlyphIcon>(cycle::groupIconGlyph(item.iconName.value_or("")),
                                         s(size) * 0.46, c);
  box->box().set_center_widget(*g);
  return box;
}

// Official authors appear under their plain name and others with a leading "@". The verified mark
// depends on its own flag, so either kind of author can carry it.
Gtk::Widget* authorLine(const LibScale& s, const LibraryItem& item, double fontSize) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_halign(Gtk::ALIGN_START);
  auto* name =
      libLine(s, item.isOfficial ? item.authorName : "@" + item.authorName, fontSize, kBody, 600);
  name->set_name("library-author");
  row->pack_start(*name, false, false);
  if (item.isVerified) {
    // Three units larger than the text before scaling, so the mark grows with the font size passed
    // in.
    auto* mark = Gtk::make_managed<GlyphIcon>(glyph::verified, s.icon(fontSize + 3), kVerified);
    mark->set_name("library-verified");
    mark->set_valign(Gtk::ALIGN_CENTER);
    mark->set_tooltip_text("Verificado pela Pexaro");
    row->pack_start(*mark, false, false);
  }
  return row;
}

Gtk::Widget* metaLine(const LibScale& s, char32_t icon, const std::string& text, Color colour) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s(5)));
  auto* g = Gtk::make_managed<GlyphIcon>(icon, s.icon(13), colour);
  g->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*g, false, false);
  row->pack_start(*libLine(s, text, 11.5, colour, 500), false, false);
  return row;
}

// Serves as a plain label or as a button: without onTap the chip gets no hover look, pointer
// cursor or handler, as in the publish form's preview.
Surface* tagChip(const LibScale& s, const std::string& tag, bool selected,
                 std::function<void()> onTap) {
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  c->set_name("library-tag-" + tag);
  c->setPadding({s(10), s(4), s(10), s(4)});
  c->set_halign(Gtk::ALIGN_START);
  c->box().pack_start(*libLine(s, "#" + tag, 11, selected ? kAccent : kBody, 500), false, false);
  c->setPainter([selected](cairo_t* cr, double w, double h) {
    // A radius of half the height gives round ends at any text size.
    canvas::borderedRect(cr, w, h, h / 2, selected ? kAccent.withOpacity(0.16) : palette::kPanel,
                         selected ? kAccent.withOpacity(0.5) : palette::kDivider);
  });
  if (onTap) {
    c->setHoverable(true);
    c->setCursorName("pointer");
    c->setOnTap(std::move(onTap));
  }
  return c;
}

// Selection is a motion value from 0 to 1 that colours text, icon, fill and border together. With
// looks, the value is remembered under the chip's name, so a rebuilt chip can ease from its former
// look over 160 ms. Without looks it takes the selected state at once.
Surface* filterChip(const LibScale& s, const std::string& name, const std::string& label,
                    std::optional<char32_t> icon, bool selected, std::optional<int64_t> count,
                    std::function<void()> onTap, const LookMemory* looks) {
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, int(s(6)));
  LookMotion& pick = looks ? LookMotion::remembered(*c, "pick", std::chrono::milliseconds(160),
                                                    curves::easeOut, *looks, name, selected ? 1 : 0)
                           : LookMotion::attach(*c, "pick", std::chrono::milliseconds(0),
                                                curves::linear, selected ? 1 : 0);
  c->set_name(name);
  c->setPadding({s(12), s(7), s(12), s(7)});
  c->set_valign(Gtk::ALIGN_CENTER);
  // Starts from the motion's current value rather than from selected, so a rebuilt chip does not
  // jump to its final colour first.
  const Color fg = Color::lerp(kBody, kWhite, pick.value());
  GlyphIcon* g = nullptr;
  if (icon) {
    g = Gtk::make_managed<GlyphIcon>(*icon, s.icon(14), fg);
    g->set_valign(Gtk::ALIGN_CENTER);
    c->box().pack_start(*g, false, false);
  }
  // Chips keep their whole label: a row of them scrolls instead.
  LabelStyle st;
  st.size = 12.5 * s.textFactor;
  st.weight = 600;
  st.colour = fg;
  auto* text = styledLabel(label, st);
  text->set_use_markup(false);
  c->box().pack_start(*text, false, false);
  // A count of zero is left out, just like an absent one.
  if (count && *count > 0) {
    // Reuses the label's style, keeping its weight. The count stays muted in either state, so the
    // step handler below does not touch it.
    st.size = 10.5 * s.textFactor;
    st.colour = kMuted;
    c->box().pack_start(*styledLabel(std::to_string(*count), st), false, false);
  }
  // Label and glyph store their colour and must be given a new one at each step, while the painter
  // reads the motion directly. The glyph is null for a chip without an icon. The motion is
  // attached to the chip, so the captured reference lives as long as these handlers need it.
  pick.onStep([g, text, &pick] {
    const Color now = Color::lerp(kBody, kWhite, pick.value());
    if (g) g->setColour(now);
    setLabelColour(*text, now);
  });
  c->setPainter([&pick](cairo_t* cr, double w, double h) {
    const double t = pick.value();
    canvas::borderedRect(cr, w, h, h / 2,
                         Color::lerp(palette::kSurface, kAccent.withOpacity(0.22), t),
                         Color::lerp(palette::kDivider, kAccent.withOpacity(0.6), t));
  });
  c->setHoverable(true);
  c->setCursorName("pointer");
  c->setOnTap(std::move(onTap));
  return c;
}

// Covers both a search without matches and a library with no items. Only the filtered form has a
// button, so onClear goes unused otherwise.
Gtk::Widget* emptyState(const LibScale& s, bool filtered, std::function<void()> onClear) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(8)));
  box->set_name(filtered ? "library-empty-filtered" : "library-empty");
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_margin_start(int(s(24)));
  box->set_margin_end(int(s(24)));
  auto* icon =
      Gtk::make_managed<GlyphIcon>(filtered ? glyph::filtered : glyph::library, s.icon(34), kMuted);
  icon->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*icon, false, false);
  auto* title =
      libText(s, filtered ? "Nenhum ciclo com esses filtros" : "A biblioteca está sendo montada",
              15, kWhite, 700);
  title->set_justify(Gtk::JUSTIFY_CENTER);
  // Justification aligns the lines with each other, while this centres the block itself; libText()
  // had set it to the left.
  title->set_xalign(0.5);
  box->pack_start(*title, false, false);
  auto* text = libText(s,
                       filtered ? "Tente outra palavra ou outra categoria."
                                : "Os primeiros ciclos prontos chegam em breve. Enquanto isso, dá "
                                  "para montar o seu do zero.",
                       12.5, kBody);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_xalign(0.5);
  // Limits the natural width, so the longer text wraps instead of asking for one very wide line.
  text->set_max_width_chars(44);
  box->pack_start(*text, false, false);
  if (filtered) {
    auto* clear = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, int(s(6)));
    clear->set_name("library-clear-filters");
    clear->setPadding({s(12), s(8), s(12), s(8)});
    clear->set_halign(Gtk::ALIGN_CENTER);
    clear->box().pack_start(*Gtk::make_managed<GlyphIcon>(glyph::close, s.icon(15), kAccent), false,
                            false);
    clear->box().pack_start(*libLine(s, "Limpar filtros", 13, kAccent, 600), false, false);
    clear->setHoverable(true);
    clear->setCursorName("pointer");
    clear->setOnTap(std::move(onClear));
    box->pack_start(*clear, false, false);
  }
  return box;
}

// A sidebar row whose selected state is fixed when it is built, so a new selection needs new rows.
Surface* sideItem(const LibScale& s, const std::string& name, char32_t icon,
                  const std::string& label, std::optional<int64_t> count, bool selected,
                  std::function<void()> onTap) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, int(s(10)));
  row->set_name(name);
  row->setPadding({s(10), s(8), s(10), s(8)});
  auto* g = Gtk::make_managed<GlyphIcon>(icon, s.icon(16), selected ? kAccent : kMuted);
  g->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*g, false, false);
  // The label takes the spare width, which pushes the count to the right edge and shortens a long
  // label first.
  row->box().pack_start(*libLine(s, label, 13, selected ? kWhite : kBody, selected ? 700 : 500),
                        true, true);
  if (count && *count > 0)
    row->box().pack_end(*libLine(s, std::to_string(*count), 11.5, kMuted), false, false);
  row->setPainter([selected, row](cairo_t* cr, double w, double h) {
    // An idle, unselected row paints nothing and lets the sidebar's background show. The captured
    // pointer is the row that owns this painter, so it is valid whenever the painter runs.
    if (!selected && !row->hovered()) return;
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    canvas::setColour(cr, selected ? kAccent.withOpacity(0.18) : palette::kWhiteA14);
    cairo_fill(cr);
  });
  row->setHoverable(true);
  row->setCursorName("pointer");
  row->setOnTap(std::move(onTap));
  return row;
}

Gtk::Label* sideLabel(const LibScale& s, const std::string& text) {
  auto* l = libLine(s, text, 10.5, kMuted, 700);
  // libLine() offers no letter spacing, so the same size, weight and colour are applied again
  // together with it.
  LabelStyle st;
  st.size = 10.5 * s.textFactor;
  st.weight = 700;
  st.colour = kMuted;
  st.letterSpacing = 1.2;
  applyLabelStyle(*l, st);
  // Set again after the restyling, so the text stays literal.
  l->set_use_markup(false);
  l->set_margin_start(int(s(10)));
  l->set_margin_bottom(int(s(6)));
  return l;
}

Gtk::Widget* note(const LibScale& s, char32_t icon, Color colour, const std::string& text) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, int(s(10)));
  box->setPadding(EdgeInsets::all(s(12)));
  box->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 10, colour.withOpacity(0.1), colour.withOpacity(0.3));
  });
  auto* g = Gtk::make_managed<GlyphIcon>(icon, s.icon(16), colour);
  // Keeps the icon beside the first line when the text wraps over several.
  g->set_valign(Gtk::ALIGN_START);
  box->box().pack_start(*g, false, false);
  box->box().pack_start(*libText(s, text, 12.5, kBody, 400, 1.4), true, true);
  return box;
}

// Lays widgets out in as many lines as the width requires. The gap is used as given, so a caller
// that wants it scaled passes a scaled value.
Gtk::Widget* wrapRow(const std::vector<Gtk::Widget*>& children, int gap) {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  // The flow box serves for layout only: its own selection and single-click activation are off,
  // leaving taps to the children.
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_homogeneous(false);
  flow->set_row_spacing(gap);
  flow->set_column_spacing(gap);
  // GTK's default is 7 per line, which would break a row of short chips early on a wide page.
  flow->set_max_children_per_line(30);
  flow->set_activate_on_single_click(false);
  for (auto* c : children) flow->add(*c);
  // FlowBox wraps each added widget in a child of its own, and these wrappers are what the loop
  // visits. Aligning them to the start keeps chips at their natural width instead of the column's,
  // and without focus they add no extra stops to keyboard navigation.
  for (auto* child : flow->get_children()) {
    child->set_halign(Gtk::ALIGN_START);
    child->set_can_focus(false);
  }
  return flow;
}

// ---- the result card

LibraryItemCard::LibraryItemCard(const LibScale& scale, bool fill)
    : Surface(Gtk::ORIENTATION_VERTICAL, int(scale(10))), scale_(scale), fill_(fill) {
  // A provisional name: rebuild() replaces it with one that contains the item's id.
  set_name("library-card");
  setPadding(EdgeInsets::all(scale(14)));
  // Sets a minimum height only, so cells with short descriptions match their neighbours while
  // longer content can still grow. The -1 leaves the width to the layout.
  if (fill_) set_size_request(-1, int(scale(188)));
  setHoverable(true);
  setCursorName("pointer");
  // Lighter under the pointer, easing over 160 ms.
  LookMotion& hover = LookMotion::hover(*this, std::chrono::milliseconds(160));
  setPainter([&hover](cairo_t* cr, double w, double h) {
    const double t = hover.value();
    canvas::borderedRect(cr, w, h, 14, Color::lerp(palette::kGrey1C, palette::kGrey26, t),
                         Color::lerp(kBorder, palette::kGrey44, t));
  });
  setRasterCached(true);
}

// Lets one card be reused for successive items and rebuilds its content only when the item differs
// from the one shown.
void LibraryItemCard::show(const LibraryItem& item, std::function<void()> onTap) {
  // Replaced even when the item is unchanged, because the new handler may capture different state
  // than the old one.
  setOnTap(std::move(onTap));
  if (shown_ && *shown_ == item) return;
  shown_ = item;
  rebuild(item);
}

// Empties the card and builds it anew, so pointers to its former children are invalid afterwards.
void LibraryItemCard::rebuild(const LibraryItem& item) {
  const LibScale& s = scale_;
  for (auto* c : box().get_children()) box().remove(*c), delete c;
  set_name("library-card-" + item.id);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s(12)));
  top->pack_start(*itemIcon(s, item, 42), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(3)));
  auto* title = libText(s, item.title, 15, kWhite, 700, 1.25);
  // GTK applies a line limit only to a label that both wraps and ellipsizes. libText() turns on
  // wrapping and the next line supplies the ellipsis.
  title->set_lines(2);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_name("library-card-title");
  texts->pack_start(*title, false, false);
  texts->pack_start(*authorLine(s, item, 12), false, false);
  top->pack_start(*texts, true, true);
  if (item.installed) {
    auto* mark = Gtk::make_managed<GlyphIcon>(glyph::installed, s.icon(18), kInstalled);
    mark->set_valign(Gtk::ALIGN_START);
    mark->set_tooltip_text("Você já usou este ciclo");
    top->pack_start(*mark, false, false);
  }
  box().pack_start(*top, false, false);
  if (!item.description.empty()) {
    auto* d = libText(s, item.description, 12.5, kBody, 400, 1.4);
    d->set_lines(2);
    d->set_ellipsize(Pango::ELLIPSIZE_END);
    box().pack_start(*d, false, false);
  }
  // A grid cell is too narrow for both on one line: there they wrap, one under the other.
  auto* meta = Gtk::make_managed<Gtk::Box>(
      fill_ ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, int(s(fill_ ? 4 : 14)));
  meta->pack_start(*metaLine(s, glyph::size, item.sizeLabel(), kMuted), false, false);
  meta->pack_start(*metaLine(s, glyph::downloads, item.downloadsLabel(), kMuted), false, false);
  // In a grid cell the meta row sits at the bottom, whatever the description's length.
  box().pack_end(*meta, false, false);
  if (!fill_) box().reorder_child(*meta, -1);
  // The new children start hidden, and the card itself may already be on screen.
  box().show_all();
}

// ---- the detail view

namespace {

// One subject with a topic list that unfolds on a tap. It keeps its own copy of the subject
// because the topic rows are built at the first opening, when the detail passed to the constructor
// may be gone.
class SubjectTile : public Gtk::Box {
 public:
  SubjectTile(const LibScale& s, const LibrarySubject& subject, StudyGroupMode mode, int index)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), s_(s), subject_(subject), mode_(mode) {
    set_name("library-subject-" + std::to_string(index));
    head_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, int(s(8)));
    head_->setPadding({s(14), s(12), s(14), s(12)});
    head_->box().pack_start(*libLine(s, subject.name, 13.5, kWhite, 600), true, true);
    if (subject.isExamPhase2)
      head_->box().pack_start(*libLine(s, "2ª fase", 11.5, kAmber, 600), false, false);
    const size_t n = subject.topics.size();
    // A subject without topics is described as studied as a whole; otherwise 1 gives "1 conteúdo"
    // and 4 gives "4 conteúdos".
    const std::string size = n == 0   ? "estudada como um todo"
                             : n == 1 ? "1 conteúdo"
                                      : std::to_string(n) + " conteúdos";
    head_->box().pack_start(*libLine(s, size, 11.5, kMuted), false, false);
    // Without topics there is nothing to unfold, so the header gets no arrow and no tap handler.
    if (n > 0) {
      arrow_ = Gtk::make_managed<TurningGlyph>(glyph::expand, s.icon(16), kMuted,
                                               std::chrono::milliseconds(160));
      arrow_->set_valign(Gtk::ALIGN_CENTER);
      head_->box().pack_start(*arrow_, false, false);
      head_->setHoverable(true);
      head_->setCursorName("pointer");
      head_->setOnTap([this] { toggle(); });
    }
    pack_start(*head_, false, false);
    topics_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(6)));
    topics_->set_margin_start(int(s(14)));
    topics_->set_margin_end(int(s(14)));
    topics_->set_margin_bottom(int(s(12)));
    // Keeps the show_all() of an enclosing widget from opening the still empty list.
    topics_->set_no_show_all(true);
    pack_start(*topics_, false, false);
  }

 protected:
  // Paints the rounded background first, since the base class draws the children and would
  // otherwise be covered.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const auto a = get_allocation();
    canvas::borderedRect(cr->cobj(), a.get_width(), a.get_height(), 12, palette::kGrey1C, kBorder);
    return Gtk::Box::on_draw(cr);
  }

 private:
  void toggle() {
    expanded_ = !expanded_;
    // The arrow turns half a turn (160 ms) to point up while open.
    if (arrow_) arrow_->setTurns(expanded_ ? 0.5 : 0);
    // Rows are created once, at the first opening, and kept. Later toggles only show or hide them,
    // and a long detail page costs less to build.
    if (expanded_ && topics_->get_children().empty()) fillTopics();
    if (expanded_) {
      // Must come before show_all(), which skips a widget that still carries this flag.
      topics_->set_no_show_all(false);
      topics_->show_all();
    } else {
      topics_->hide();
    }
  }

  void fillTopics() {
    int i = 0;
    for (const auto& t : subject_.topics) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s_(8)));
      // Incremented before use, so the numbers shown begin at 1.
      auto* pos = libLine(s_, std::to_string(++i), 11.5, kMuted);
      // A fixed minimum width lines the names up whether the number is 9 or 10.
      pos->set_size_request(int(s_(22)), -1);
      row->pack_start(*pos, false, false);
      row->pack_start(*libText(s_, t.name, 12.5, kBody), true, true);
      // A priority of 3 or more earns the mark, 2 does not, and task lists never show it.
      if (mode_ != StudyGroupMode::lista && t.priority >= 3) {
        auto* mark = Gtk::make_managed<GlyphIcon>(glyph::often, s_.icon(14), kAmber);
        mark->set_name("library-often");
        mark->set_tooltip_text("Cai bastante");
        mark->set_valign(Gtk::ALIGN_CENTER);
        row->pack_start(*mark, false, false);
      }
      topics_->pack_start(*row, false, false);
    }
  }

  LibScale s_;
  LibrarySubject subject_;
  StudyGroupMode mode_;
  Surface* head_ = nullptr;
  TurningGlyph* arrow_ = nullptr;
  Gtk::Box* topics_ = nullptr;
  bool expanded_ = false;
};

}  // namespace

// Assembles the page from top to bottom and leaves out blocks without content, such as an empty
// description or tag list. The caller packs the returned column. onTag must be callable if the
// item has tags, because the chips invoke it without a test.
Gtk::Widget* detailView(const LibScale& s, const LibraryItemDetail& detail,
                        std::function<void(const std::string&)> onTag) {
  const LibraryItem& item = detail.item;
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(16)));
  col->set_name("library-detail-view");
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s(14)));
  head->pack_start(*itemIcon(s, item, 56), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(4)));
  auto* title = libText(s, item.title, 20, kWhite, 800, 1.2);
  title->set_name("library-detail-title");
  texts->pack_start(*title, false, false);
  texts->pack_start(*authorLine(s, item, 13), false, false);
  texts->set_valign(Gtk::ALIGN_CENTER);
  head->pack_start(*texts, true, true);
  col->pack_start(*head, false, false);

  // These four lines appear for every item; the routine line joins them only when the author
  // included one. wrapRow() then spreads them over as many lines as the width needs.
  std::vector<Gtk::Widget*> metas{metaLine(s, glyph::downloads, item.downloadsLabel(), kBody),
                                  metaLine(s, categoryGlyph(item.category),
                                           std::string(libraryCategoryLabel(item.category)), kBody),
                                  metaLine(s, glyph::size, item.sizeLabel(), kBody),
                                  metaLine(s, modeGlyph(item.mode), modeLabel(item.mode), kBody)};
  if (item.hasRoutine)
    metas.push_back(metaLine(s, glyph::routine, "Traz horários do autor", kBody));
  col->pack_start(*wrapRow(metas, int(s(12))), false, false);
  if (item.installed)
    col->pack_start(*note(s, glyph::installed, kInstalled,
                          "Você já usou este ciclo. Usar de novo cria outro ciclo, sem mexer no "
                          "que você já tem."),
                    false, false);
  if (!item.description.empty()) {
    auto* d = libText(s, item.description, 13.5, kBody, 400, 1.5);
    d->set_name("library-detail-description");
    col->pack_start(*d, false, false);
  }
  if (!item.tags.empty()) {
    std::vector<Gtk::Widget*> chips;
    // Each handler copies the callback and its tag, as both the parameter and the detail may be
    // gone by the time of a tap.
    for (const auto& tag : item.tags)
      chips.push_back(tagChip(s, tag, false, [onTag, tag] { onTag(tag); }));
    col->pack_start(*wrapRow(chips, int(s(8))), false, false);
  }
  auto* section = sideLabel(s, "O QUE VEM NO CICLO");
  // Removes the indent that sideLabel() adds, so the heading starts at the column's left edge.
  section->set_margin_start(0);
  section->set_margin_top(int(s(4)));
  col->pack_start(*section, false, false);
  auto* subjects = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s(8)));
  int i = 0;
  // The running index names the tiles by position from 0, so two subjects with the same name still
  // get different widget names.
  for (const auto& subject : detail.subjects)
    subjects->pack_start(*Gtk::make_managed<SubjectTile>(s, subject, item.mode, i++), false, false);
  col->pack_start(*subjects, false, false);
  return col;
}

}  // namespace pexaro::library
