/*
 * Builds the panel where the user picks the timer's face, accent and Pomodoro count direction, and
 * shows it as a dialog or a bottom sheet. The content box reads the saved style once and then
 * keeps its own copy, the one that painters and selection marks read. A tap copies that style,
 * changes one field and hands it to apply(), which refreshes the preview and each registered
 * follower before updating TimerStyleService. Choices are thus handed over as they are made, and
 * the closing button only closes.
 */
#include "features/screens/timer/widgets/timer_style_sheet.h"

#include <algorithm>
#include <cmath>

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/utils/responsive.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

namespace timer_style {

// Looks the colour up in kAccents; a preset without an entry there falls back to the brand purple.
uint32_t previewAccent(TimerAccentPreset preset) {
  for (const auto& a : kAccents)
    if (a.preset == preset) return a.colour;
  return palette::kBrandPurple.argb();
}

// Gold and cyan take the dark check mark in swatch(); the other presets take the white one.
bool darkCheck(TimerAccentPreset preset) {
  return preset == TimerAccentPreset::gold || preset == TimerAccentPreset::cyan;
}

double previewSide(double windowWidth) {
  return windowWidth >= 1024 ? 130 : 110;
}

// The stroke is 4.5 % of the width within 6 to 14, and the radius leaves one further stroke width
// free outside the ring. For 130 the stroke is 6, since 5.85 is below the floor, and the radius is
// (130 - 6) / 2 - 6 = 56, so the outer edge lies 59 from the centre.
PreviewRing previewRing(double width) {
  const double s = std::clamp(0.045 * width, 6.0, 14.0);
  return {s, (width - s) / 2 - s};
}

}  // namespace timer_style

namespace timer_style_detail {

constexpr char32_t kHeaderGlyph = 0xE1DD;  // palette
constexpr char32_t kRingGlyph = 0xE345, kMinimalGlyph = 0xE076;
constexpr char32_t kDownGlyph = 0xE042, kUpGlyph = 0xE04A, kCheckGlyph = 0xE06C;
const Color kGold{palette::kAccentGold}, kGrey{palette::kSecondaryText},
    kMuted{palette::kTertiaryText}, kWhite{palette::kWhite};

Gtk::Label* label(const std::string& s, double size, int weight, Color c) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = c;
  return styledLabel(s, st);
}

// The preview of a config: the digits over the ring or the minimal disc.
class StylePreview : public Gtk::DrawingArea {
 public:
  explicit StylePreview(double side) {
    set_name("timer-style-preview");
    set_size_request(static_cast<int>(side), static_cast<int>(side));
    set_halign(Gtk::ALIGN_CENTER);
  }
  void setStyle(const TimerStyleConfig& s) {
    // The count direction never shows here.
    if (s.faceStyle == style_.faceStyle && s.accentPreset == style_.accentPreset) {
      // Stored all the same, so style() stays current; only the redraw is saved.
      style_ = s;
      return;
    }
    style_ = s;
    queue_draw();
  }
  const TimerStyleConfig& style() const { return style_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& crr) override {
    cairo_t* cr = crr->cobj();
    // The shorter side sets the scale, so the drawing stays round and centred when the widget is
    // given more room one way.
    const double x = std::min(get_allocated_width(), get_allocated_height());
    const double cx = get_allocated_width() / 2.0, cy = get_allocated_height() / 2.0;
    const Color accent(timer_style::previewAccent(style_.accentPreset));
    if (style_.faceStyle == TimerFaceStyle::ring) {
      auto ring = timer_style::previewRing(x);
      cairo_set_line_width(cr, ring.stroke);
      // Clears any current point; cairo_arc would otherwise draw a line from it to the start of
      // the arc.
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, ring.radius, 0, 2 * M_PI);
      canvas::setColour(cr, palette::kRaisedSurface);
      cairo_stroke(cr);
      // Set after the full track is stroked, for the accent arc on top of it, whose ends then
      // reach half a stroke beyond its angles.
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, ring.radius, timer_style::kPreviewArcStart,
                timer_style::kPreviewArcStart + timer_style::kPreviewArcSweep);
      canvas::setColour(cr, accent);
      cairo_stroke(cr);
    } else {
      cairo_new_path(cr);
      // 0.75 is half the outline's width of 1.5, which keeps the whole outline inside the square.
      cairo_arc(cr, cx, cy, x / 2 - 0.75, 0, 2 * M_PI);
      canvas::setColour(cr, palette::kPageBackground.withOpacity(0.4));
      // Keeps the path, so the same circle is outlined below.
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1.5);
      canvas::setColour(cr, accent.withOpacity(0.35));
      cairo_stroke(cr);
    }
    auto layout = create_pango_layout("12:34");
    Pango::FontDescription font("Poppins Bold");
    // An absolute size is given in Pango units and does not follow the font resolution, so the
    // digits keep their proportion to the disc: 0.19 * 130 = 24.7 pixels.
    font.set_absolute_size(0.19 * x * PANGO_SCALE);
    layout->set_font_description(font);
    PangoAttrList* attrs = pango_attr_list_new();
    // Tabular figures give the digits equal widths. The list takes over the attribute inserted
    // here.
    pango_attr_list_insert(attrs, pango_attr_font_features_new("tnum"));
    pango_layout_set_attributes(layout->gobj(), attrs);
    // The layout holds its own reference to the list, so the one from pango_attr_list_new is given
    // back here.
    pango_attr_list_unref(attrs);
    int tw = 0, th = 0;
    layout->get_pixel_size(tw, th);
    // Half the measured text size is taken off, because Pango draws from the top left corner of
    // the layout.
    cairo_move_to(cr, cx - tw / 2.0, cy - th / 2.0);
    canvas::setColour(cr, kWhite);
    pango_cairo_show_layout(cr, layout->gobj());
    return true;
  }

 private:
  // Holds only until StyleContent's constructor passes the saved style on through follow().
  TimerStyleConfig style_{TimerFaceStyle::minimal, TimerAccentPreset::pink,
                          PomodoroCountDirection::countUp};
};

// The panel's content, the same for dialog and sheet except for the grabber and the name. style_
// is the single source for what appears selected: cards and swatches ask it when they draw or
// follow, and keep no selected flag of their own.
class StyleContent : public Gtk::Box {
 public:
  StyleContent(bool dialog, double windowWidth)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), dialog_(dialog) {
    set_name(dialog ? "timer-style-dialog" : "timer-style-sheet");
    // Read once. No subscription is made, so a change to the service from elsewhere does not reach
    // an open panel.
    style_ = TimerStyleService::instance().config().value();
    // Must exist before build(), which packs it, and before follow(), which calls it.
    preview_ = Gtk::make_managed<StylePreview>(timer_style::previewSide(windowWidth));
    build();
    show_all();
    // Comes after build() has registered the followers; this first pass sets the initial selection
    // marks and gives the preview the saved style.
    follow();
  }

  const TimerStyleConfig& style() const { return style_; }

 private:
  // The only way a choice is applied. style_ has to change before follow(), because the followers
  // and painters read it; the service is told last, when the panel already shows the new choice.
  void apply(TimerStyleConfig next) {
    style_ = next;
    follow();
    TimerStyleService::instance().update(next);
  }

  // Runs the followers in the order they were registered. Each one works out its state afresh from
  // style_, so a repeated call does no harm.
  void follow() {
    preview_->setStyle(style_);
    for (auto& f : followers_) f();
  }

  Gtk::Widget* sectionTitle(const std::string& s) {
    auto* l = label(s, 13, 700, kGrey);
    l->set_halign(Gtk::ALIGN_START);
    l->set_margin_top(20);
    l->set_margin_bottom(10);
    return l;
  }

  // A card of a choice; `isSelected` reads the current style.
  Surface* choice(const std::string& name, char32_t glyph, const std::string& title,
                  std::optional<std::string> subtitle, std::function<bool()> isSelected,
                  std::function<void()> onTap) {
    auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    c->set_name(name);
    c->setPadding({14, 12, 14, 12});
    c->setHoverable(true);
    auto* icon = Gtk::make_managed<GlyphIcon>(glyph, 18, kGrey);
    icon->set_valign(Gtk::ALIGN_CENTER);
    c->box().pack_start(*icon, false, false);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    col->set_valign(Gtk::ALIGN_CENTER);
    auto* t = label(title, 14, 600, kWhite);
    t->set_halign(Gtk::ALIGN_START);
    col->pack_start(*t, false, false);
    if (subtitle) {
      auto* s = label(*subtitle, 11.5, 400, kMuted);
      s->set_halign(Gtk::ALIGN_START);
      col->pack_start(*s, false, false);
    }
    c->box().pack_start(*col, true, true);
    // Asks isSelected on each draw, so a redraw is enough to move the highlight. Hover changes the
    // fill only while the card is not selected.
    c->setPainter([c, isSelected](cairo_t* cr, double w, double h) {
      const bool on = isSelected();
      // The inset of half a pixel puts the border, 1 wide, on whole pixels instead of blurring it
      // over two.
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 14);
      canvas::setColour(cr, on ? Color::lerp(palette::kGrey20, kGold, 0.10)
                               : (c->hovered() ? palette::kTile : palette::kSurface));
      cairo_fill_preserve(cr);
      canvas::setColour(cr, on ? kGold.withOpacity(0.4) : palette::kTileBorder);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    // Holds plain pointers to managed widgets of this panel, so none of them may be removed while
    // follow() can still run.
    followers_.push_back([c, icon, t, title, isSelected] {
      const bool on = isSelected();
      icon->setColour(on ? kGold : kGrey);
      // Repeats the size and weight given when the title was made; change both places together, or
      // the text changes size at the first follow().
      applyLabelStyle(*t, LabelStyle{14, 600, on ? kGold : kWhite});
      c->queue_draw();
    });
    c->setOnTap(std::move(onTap));
    return c;
  }

  Gtk::Widget* swatch(const timer_style::AccentSwatch& a) {
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* disc = Gtk::make_managed<Surface>();
    disc->set_name(std::string("timer-accent-") + a.label);
    disc->set_size_request(40, 40);
    disc->set_halign(Gtk::ALIGN_CENTER);
    const auto preset = a.preset;
    const Color colour(a.colour);
    // The mark's colour is fixed per preset; only its visibility changes later.
    auto* check = Gtk::make_managed<GlyphIcon>(
        kCheckGlyph, 18, timer_style::darkCheck(preset) ? palette::kPageBackground : kWhite);
    check->set_halign(Gtk::ALIGN_CENTER);
    check->set_valign(Gtk::ALIGN_CENTER);
    // Keeps show_all(), called in the constructor and again on the card in show(), from revealing
    // the mark on every swatch. Only the follower below decides.
    check->set_no_show_all(true);
    disc->box().pack_start(*check, true, true);
    disc->setPainter([this, preset, colour](cairo_t* cr, double w, double h) {
      const bool on = style_.accentPreset == preset;
      const double r = std::min(w, h) / 2, cx = w / 2, cy = h / 2;
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
      if (preset == TimerAccentPreset::automatic) {
        // The last stop repeats the first colour, so the sweep closes without a visible seam.
        cairo_pattern_t* p = canvas::sweepGradient(cx, cy, r,
                                                   {{0.0, palette::kBrandPurple},
                                                    {0.25, palette::kCyan},
                                                    {0.5, palette::kAccentGold},
                                                    {0.75, palette::kTierMaster},
                                                    {1.0, palette::kBrandPurple}});
        // The clip turns the disc's path into the area to paint. Restoring lifts it again;
        // otherwise the border drawn afterwards, which reaches 1 further out, would be cut off.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_restore(cr);
        // The pattern was created for this draw alone, and the context has let go of it with the
        // restore.
        cairo_pattern_destroy(p);
      } else {
        canvas::setColour(cr, colour);
        cairo_fill(cr);
      }
      cairo_new_path(cr);
      // The radius shrinks by half the border's width, so the outer edge stays at r for both
      // widths. In a disc of 40, r is 20 and the border runs at 18.75 when selected and at 19.5
      // when not.
      const double bw = on ? 2.5 : 1;
      cairo_arc(cr, cx, cy, r - bw / 2, 0, 2 * M_PI);
      canvas::setColour(cr, on ? kWhite : palette::kPageBackground.withOpacity(0.6));
      cairo_set_line_width(cr, bw);
      cairo_stroke(cr);
    });
    disc->setOnTap([this, preset] {
      // Starts from the current style, so face and count direction survive a change of accent. The
      // cards' tap handlers do the same with their own field.
      TimerStyleConfig next = style_;
      next.accentPreset = preset;
      apply(next);
    });
    col->pack_start(*disc, false, false);
    auto* name = label(a.label, 11.5, 500, kGrey);
    name->set_halign(Gtk::ALIGN_CENTER);
    col->pack_start(*name, false, false);
    // The selected swatch shows its check and a bold white name; the redraw updates the border,
    // which the painter takes from style_.
    followers_.push_back([this, preset, disc, check, name] {
      const bool on = style_.accentPreset == preset;
      check->set_visible(on);
      applyLabelStyle(*name, LabelStyle{11.5, on ? 700 : 500, on ? kWhite : kGrey});
      disc->queue_draw();
    });
    return col;
  }

  // Called once, from the constructor; packing order is the order on screen. Each choice() and
  // swatch() call also adds a follower, so a second run would register duplicates.
  void build() {
    // Only the sheet has a grabber; the card's smaller top padding in show() goes with it.
    if (!dialog_) {
      auto* handle = sheetGrabber(palette::kHandle);
      handle->set_margin_bottom(16);
      pack_start(*handle, false, false);
    }
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* tile = Gtk::make_managed<Surface>();
    tile->set_size_request(40, 40);
    tile->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, kGold.withOpacity(0.16));
      cairo_fill(cr);
    });
    auto* hi = Gtk::make_managed<GlyphIcon>(kHeaderGlyph, 20, kGold);
    hi->set_halign(Gtk::ALIGN_CENTER);
    hi->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*hi, true, true);
    head->pack_start(*tile, false, false);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    titles->set_valign(Gtk::ALIGN_CENTER);
    auto* title = label("Estilo do Timer", 17, 700, kWhite);
    title->set_halign(Gtk::ALIGN_START);
    titles->pack_start(*title, false, false);
    auto* sub = label("Fica salvo neste aparelho", 12.5, 400, kMuted);
    sub->set_halign(Gtk::ALIGN_START);
    titles->pack_start(*sub, false, false);
    head->pack_start(*titles, true, true);
    pack_start(*head, false, false);
    preview_->set_margin_top(18);
    pack_start(*preview_, false, false);

    pack_start(*sectionTitle("Face do timer"), false, false);
    auto* faces = Gtk::make_managed<Gtk::Grid>();
    // Equal columns keep the two cards the same width whatever their titles; the count direction
    // cards below do likewise.
    faces->set_column_homogeneous(true);
    faces->set_column_spacing(10);
    faces->attach(*choice(
                      "timer-face-ring", kRingGlyph, "Anel", std::nullopt,
                      [this] { return style_.faceStyle == TimerFaceStyle::ring; },
                      [this] {
                        TimerStyleConfig next = style_;
                        next.faceStyle = TimerFaceStyle::ring;
                        apply(next);
                      }),
                  0, 0);
    faces->attach(*choice(
                      "timer-face-minimal", kMinimalGlyph, "Minimalista", std::nullopt,
                      [this] { return style_.faceStyle == TimerFaceStyle::minimal; },
                      [this] {
                        TimerStyleConfig next = style_;
                        next.faceStyle = TimerFaceStyle::minimal;
                        apply(next);
                      }),
                  1, 0);
    pack_start(*faces, false, false);

    pack_start(*sectionTitle("Cor de destaque"), false, false);
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_name("timer-accent-row");
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    // The swatches handle taps and mark the selection themselves, so the flow box must not add a
    // selection of its own.
    flow->set_homogeneous(true);
    flow->set_column_spacing(8);
    flow->set_row_spacing(10);
    // Between four and seven swatches per line, depending on the width.
    flow->set_min_children_per_line(4);
    flow->set_max_children_per_line(7);
    for (const auto& a : timer_style::kAccents) flow->add(*swatch(a));
    pack_start(*flow, false, false);

    pack_start(*sectionTitle("Contagem no Pomodoro"), false, false);
    auto* note = label("Só muda o número exibido, a duração da fase é a mesma.", 12, 400, kMuted);
    note->set_halign(Gtk::ALIGN_START);
    note->set_line_wrap(true);
    note->set_xalign(0);
    note->set_margin_top(-4);
    note->set_margin_bottom(10);
    pack_start(*note, false, false);
    auto* dirs = Gtk::make_managed<Gtk::Grid>();
    dirs->set_column_homogeneous(true);
    dirs->set_column_spacing(10);
    dirs->attach(
        *choice(
            "timer-count-down", kDownGlyph, "Regressivo", "XX:XX → 00:00",
            [this] { return style_.pomodoroDirection == PomodoroCountDirection::countDown; },
            [this] {
              TimerStyleConfig next = style_;
              next.pomodoroDirection = PomodoroCountDirection::countDown;
              apply(next);
            }),
        0, 0);
    dirs->attach(*choice(
                     "timer-count-up", kUpGlyph, "Progressivo", "00:00 → XX:XX",
                     [this] { return style_.pomodoroDirection == PomodoroCountDirection::countUp; },
                     [this] {
                       TimerStyleConfig next = style_;
                       next.pomodoroDirection = PomodoroCountDirection::countUp;
                       apply(next);
                     }),
                 1, 0);
    pack_start(*dirs, false, false);

    auto* done = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    done->set_name("timer-style-done");
    done->setPadding({18, 13, 18, 13});
    done->set_margin_top(22);
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    inner->set_halign(Gtk::ALIGN_CENTER);
    inner->pack_start(*Gtk::make_managed<GlyphIcon>(kCheckGlyph, 17, palette::kPageBackground),
                      false, false);
    inner->pack_start(*label("Concluído", 14.5, 700, palette::kPageBackground), false, false);
    done->box().pack_start(*inner, true, true);
    done->setHoverable(true);
    done->setPainter([done](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 14);
      canvas::setColour(cr, done->hovered() ? Color::lerp(kGold, kWhite, 0.1) : kGold);
      cairo_fill(cr);
    });
    // There is nothing left to store here, since each tap has already gone through apply(). The
    // overlay is found from this widget, so the content must still be inside it.
    done->setOnTap([this] { OverlayHost::closeModalOf(*this); });
    pack_start(*done, false, false);
  }

  bool dialog_;
  TimerStyleConfig style_;
  StylePreview* preview_ = nullptr;
  // One entry per card and swatch, added during build() and run by follow().
  std::vector<std::function<void()>> followers_;
};

}  // namespace timer_style_detail

// Chooses the form once, when opening: content, padding, background and host call all depend on
// `dialog`, so a later change of window size does not turn a sheet into a dialog.
PushResult TimerStyleSheet::show(Gtk::Widget& context) {
  namespace d = timer_style_detail;
  const bool dialog = DesktopDialog::applies(context);
  const double width = responsiveFor(context).width();
  auto* content = Gtk::make_managed<d::StyleContent>(dialog, width);
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  card->set_name("timer-style");
  card->setPadding({22, dialog ? 22.0 : 12.0, 22, 22});
  card->setPainter([dialog](cairo_t* cr, double w, double h) {
    if (dialog) {
      canvas::borderedRect(cr, w, h, 24, palette::kGrey1C, palette::kRaisedSurface);
    } else {
      // Drawn 24 taller than the card, as much as the corner radius, so the lower rounding falls
      // below the edge and the sheet meets the bottom with straight sides.
      canvas::roundedRect(cr, 0, 0, w, h + 24, 24);
      canvas::setColour(cr, palette::kGrey1C);
      cairo_fill(cr);
    }
  });
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No horizontal scrolling, so the content has to fit the card's width; only the height may
  // overflow.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_propagate_natural_height(true);
  scroll->add(*content);
  card->box().pack_start(*scroll, true, true);
  card->show_all();
  auto* host = OverlayHost::of(context);
  // The scroller asks for what the content needs at its width, within 88 % of the window.
  {
    // The same cap of 480 as for the dialog and the sheet below, less the card's side padding of
    // 22 + 22. A window 400 wide gives 356, a wide one 436. The measuring width matters because
    // the note and the swatches wrap.
    const int contentW = std::min(480, static_cast<int>(width)) - 44;
    int minH = 0, natH = 0;
    content->get_preferred_height_for_width(contentW, minH, natH);
    // Without a toplevel the height counts as 0, and the floor of 240 applies below.
    const int windowH = context.get_toplevel() ? context.get_toplevel()->get_allocated_height() : 0;
    // The content's natural height wins when it is smaller, so short content leaves no empty
    // space. In a window 800 high the limit is 704 - 48 = 656, and anything taller scrolls.
    scroll->set_min_content_height(
        std::min(natH, std::max(240, static_cast<int>(0.88 * windowH) - 48)));
  }
  if (dialog) {
    // The dialog gets its width limit from this wrapper, the sheet from its options.
    auto* cap = Gtk::make_managed<MaxWidthBox>(*card, 480);
    DialogOptions o;
    o.barrier = palette::kBlackA8A;
    return host->showDialog(*cap, o);
  }
  SheetOptions o;
  o.maxWidth = 480;
  return host->showSheet(*card, o);
}

}  // namespace pexaro
