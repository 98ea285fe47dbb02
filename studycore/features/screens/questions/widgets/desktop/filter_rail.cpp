/*
 * Builds the filter rail as a tree of managed widgets from one set of inputs: filterRail paints
 * the background and the right-hand border and fills them with either the open panel or the narrow
 * strip. Taps only call the callbacks from the inputs, and nothing here changes a filter or the
 * count. Colours, labels and enabled states are read once while building, so a change of theme or
 * filter shows only after a new build. What carries over between builds is the look memory, keyed
 * by widget name, from which new chips ease to their state.
 */
#include "features/screens/questions/widgets/desktop/filter_rail.h"

#include <gtkmm.h>

#include <algorithm>
#include <memory>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/shared/bank_list_states.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"

namespace pexaro {

namespace {

constexpr char32_t kRailClose = 0xE21C;  // panel-left-close
constexpr char32_t kRailEraser = 0xE28F;
constexpr char32_t kRailSliders = 0xE29A;

Gtk::Label* railText(const std::string& text, double size, int weight, Color colour,
                     double spacing = 0) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.letterSpacing = spacing;
  auto* l = styledLabel(text, st);
  l->set_xalign(0);
  l->set_valign(Gtk::ALIGN_CENTER);
  return l;
}

// Works on UTF-8 characters, so "Nível" becomes "NÍVEL"; raising single bytes would leave the
// accented letter as it was. GLib allocates the result, which is copied and then freed here.
std::string railUpper(const std::string& text) {
  gchar* up = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(up ? up : text.c_str());
  g_free(up);
  return out;
}

// `_RailIconButton`: a hover fill with an action, a dim icon without; the badge at the corner.
Surface* railIconButton(QuestionsDisplayNotifier& d, char32_t icon, const std::string& tooltip,
                        Color colour, std::function<void()> onTap, int badge,
                        const std::string& name) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name(name);
  b->set_size_request(36, 36);
  b->set_halign(Gtk::ALIGN_CENTER);
  b->set_valign(Gtk::ALIGN_CENTER);
  // An empty callback is what marks the button as disabled: it then gets no hover fill, no tap
  // handler and no pointer cursor, and its glyph is dimmed to 40 %. The tooltip and the badge are
  // still added.
  const bool enabled = static_cast<bool>(onTap);
  b->setHoverable(enabled);
  const Color hover = d.surfaceLight(), accent = d.primaryAccent();
  const bool dark = d.isDark();
  b->setPainter([b, hover, enabled](cairo_t* cr, double w, double h) {
    if (enabled && b->hovered()) {
      canvas::roundedRect(cr, 0, 0, w, h, 10);
      canvas::setColour(cr, hover);
      cairo_fill(cr);
    }
  });
  // The overlay fills the button, so the badge sits at the corner of the button and not at that of
  // the smaller glyph.
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 18, enabled ? colour : colour.withOpacity(0.4));
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  overlay->add(*glyph);
  if (badge > 0) {
    auto* pill = Gtk::make_managed<Surface>();
    pill->set_name(name + "-badge");
    pill->setPadding({4, 0, 4, 0});
    pill->set_halign(Gtk::ALIGN_END);
    pill->set_valign(Gtk::ALIGN_START);
    pill->setPainter([accent](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      canvas::setColour(cr, accent);
      cairo_fill(cr);
    });
    // The badge is filled with the accent colour, so its number is dark in the dark theme and
    // white in the light one.
    auto* n =
        railText(std::to_string(badge), 9, 700, dark ? palette::kPageBackground : palette::kWhite);
    n->set_halign(Gtk::ALIGN_CENTER);
    pill->box().pack_start(*n, Gtk::PACK_SHRINK);
    overlay->add_overlay(*pill);
  }
  b->box().pack_start(*overlay, Gtk::PACK_EXPAND_WIDGET);
  if (enabled) {
    b->setOnTap(std::move(onTap));
    setPointerCursor(*b);
  }
  if (!tooltip.empty()) OverlayHost::attachTooltip(*b, tooltip);
  return b;
}

// Shared by selection and hover, so both changes of a chip run at the same pace.
constexpr std::chrono::milliseconds kRailLook{140};

// The painter reads a small shared look with two values from 0 to 1, and the easings write those
// values and ask for a redraw. The look is shared by pointer because painter, easings and hover
// handler all outlive this call.
Surface* railChip(QuestionsDisplayNotifier& d, const FilterRailChipModel& c,
                  const qcard::LookMemory* looks) {
  auto* chip = Gtk::make_managed<Surface>();
  chip->set_name(c.name);
  chip->setPadding({11, 5, 11, 5});
  chip->setHoverable(true);
  const Color accent = c.accent.value_or(d.primaryAccent());
  const Color card = d.cardBackground(), subtle = d.borderSubtle(), def = d.borderDefault(),
              light = d.surfaceLight();
  const bool selected = c.selected;
  // Selection and hover change the look over 140 ms; the rail is made again on a selection, so
  // that one eases from what the old chip showed.
  struct Look {
    double selected = 0, hovered = 0;
  };
  // Selection starts at its final value, so a chip built without a look memory simply stands
  // there. Hover starts at 0 on each build.
  auto look = std::make_shared<Look>(Look{selected ? 1.0 : 0.0, 0});
  chip->setPainter([look, accent, card, subtle, def, light](cairo_t* cr, double w, double h) {
    const Color onFill = Color::lerp(card, accent, 0.14);
    // The fade starts from the same colour at alpha 0, so only the opacity changes on the way and
    // no other tint shows.
    const Color restFill = Color::lerp(light.withAlpha(0), light, look->hovered);
    const Color restLine = Color::lerp(subtle, def, look->hovered);
    const Color fill = qcard::mixLooks({restFill}, {onFill}, look->selected).fill;
    // Hover is mixed in first and selection on top of it, so at full selection the line is the
    // accent alone and hover no longer alters it.
    const Color lineColour = Color::lerp(restLine, accent.withOpacity(0.60), look->selected);
    // The half-pixel inset puts the 1 px line on pixel centres, where it draws sharp, and the
    // radius of half the height gives round ends. The fill preserves the path so that the stroke
    // follows the same outline.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(cr, fill);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, lineColour);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  // The key is built from the chip's name, as in "rail-level-1:selected". Two chips of one name
  // would share a remembered value, so names must differ within the rail.
  if (looks)
    qcard::easeRemembered(*chip, *looks, c.name + ":selected", selected ? 1 : 0, kRailLook,
                          curves::easeOut, [look, chip](double v) {
                            look->selected = v;
                            chip->queue_draw();
                          });
  // This memory belongs to one chip and ends with it, while selection uses the rail's memory,
  // which outlasts a rebuild.
  const qcard::LookMemory hover;
  chip->signalHover().connect([look, chip, hover](bool on) {
    // Stores the value now on show before the new easing starts. If the pointer leaves at 0.4, the
    // chip fades back from 0.4 instead of jumping to full hover first.
    hover.rememberValue("hover", look->hovered);
    qcard::easeRemembered(*chip, hover, "hover", on ? 1 : 0, kRailLook, curves::easeOut,
                          [look, chip](double v) {
                            look->hovered = v;
                            chip->queue_draw();
                          });
  });
  // Weight and text colour follow the selection at once; only fill and line are eased.
  chip->box().pack_start(
      *railText(c.label, 11.5, selected ? 600 : 400, selected ? accent : d.textSecondary()),
      Gtk::PACK_SHRINK);
  chip->setOnTap(c.onTap);
  setPointerCursor(*chip);
  return chip;
}

// Returns null for a section without chips, so the caller has to test the result before packing
// it. A null look memory is allowed and means no easing of the selection.
Gtk::Widget* railSection(QuestionsDisplayNotifier& d, const FilterRailSectionModel& s,
                         const qcard::LookMemory* looks) {
  if (s.chips.empty()) return nullptr;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  box->pack_start(*railText(railUpper(s.title), 9.5, 700, d.textTertiary(), 1.1), Gtk::PACK_SHRINK);
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_column_spacing(6);
  flow->set_row_spacing(6);
  flow->set_homogeneous(false);
  // GTK's default is 7 children per line; the higher limit leaves the wrapping to the width of the
  // rail.
  flow->set_max_children_per_line(20);
  flow->set_can_focus(false);
  // FlowBox wraps an added widget in a FlowBoxChild of its own, which can take the keyboard focus.
  // The wrapper exists only after the add, so its focus is switched off last. The start alignment
  // keeps a chip at its own width within its cell.
  auto add = [flow](Gtk::Widget& w) {
    w.set_halign(Gtk::ALIGN_START);
    flow->add(w);
    if (auto* child = dynamic_cast<Gtk::FlowBoxChild*>(w.get_parent())) child->set_can_focus(false);
  };
  for (const auto& c : s.chips) add(*railChip(d, c, looks));
  // With 15 years the section shows 12 chips and then "+3", whose tap runs the section's more
  // action.
  if (s.showsOverflow()) {
    auto* more = Gtk::make_managed<Surface>();
    more->set_name("rail-overflow");
    more->setPadding({11, 5, 11, 5});
    const Color def = d.borderDefault();
    more->setPainter([def](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
      cairo_set_line_width(cr, 1);
      canvas::setColour(cr, def);
      cairo_stroke(cr);
    });
    more->box().pack_start(
        *railText("+" + std::to_string(s.overflow), 11.5, 600, d.textSecondary()),
        Gtk::PACK_SHRINK);
    more->setOnTap(s.onMore);
    setPointerCursor(*more);
    add(*more);
  }
  box->pack_start(*flow, Gtk::PACK_SHRINK);
  return box;
}

// Header and dividing line stay outside the scrolled window, so the close button remains in reach
// while the sections scroll.
Gtk::Widget* railOpenPanel(QuestionsDisplayNotifier& d, const FilterRailInputs& in) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Asks for 275 of the 276, leaving out the last pixel column, where filterRail draws the border.
  col->set_size_request(kRailOpenWidth - 1, -1);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(18);
  header->set_margin_end(8);
  header->set_margin_top(10);
  header->set_margin_bottom(10);
  header->pack_start(*Gtk::make_managed<GlyphIcon>(bank_icons::kFilter, 15, d.primaryAccent()),
                     Gtk::PACK_SHRINK);
  header->pack_start(*railText("Filtrar", 12, 700, d.textSecondary(), 0.8),
                     Gtk::PACK_EXPAND_WIDGET);
  header->pack_end(*railIconButton(d, kRailClose, "Fechar Filtrar", d.textTertiary(), in.onToggle,
                                   0, "rail-close"),
                   Gtk::PACK_SHRINK);
  col->pack_start(*header, Gtk::PACK_SHRINK);
  auto* line = Gtk::make_managed<Gtk::DrawingArea>();
  line->set_size_request(-1, 1);
  const Color subtle = d.borderSubtle();
  line->signal_draw().connect([subtle](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), subtle);
    cr->paint();
    return true;
  });
  col->pack_start(*line, Gtk::PACK_SHRINK);

  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With horizontal scrolling off, the content's width counts in the window's own request, so the
  // chips have to wrap instead of running off to the side.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_vexpand(true);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  body->set_margin_start(18);
  body->set_margin_end(16);
  body->set_margin_top(12);
  body->set_margin_bottom(24);
  // "Limpar filtros" keeps its place; it shows and answers only while a filter is set.
  const bool active = in.activeCount > 0;
  auto* clear = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  clear->set_name("rail-clear");
  clear->set_halign(Gtk::ALIGN_START);
  clear->setPadding({10, 6, 12, 6});
  const Color red(palette::kErrorRed);
  clear->setPainter([red](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(cr, red.withOpacity(0.10));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    canvas::setColour(cr, red.withOpacity(0.35));
    cairo_stroke(cr);
  });
  clear->box().pack_start(*Gtk::make_managed<GlyphIcon>(kRailEraser, 13, red), Gtk::PACK_SHRINK);
  clear->box().pack_start(*railText("Limpar filtros", 12, 600, red), Gtk::PACK_SHRINK);
  // The space stays taken because only the opacity changes, so the sections below do not jump when
  // the first filter is set.
  if (in.looks)
    qcard::easeRemembered(*clear, *in.looks, "rail-clear", active ? 1.0 : 0.0,
                          std::chrono::milliseconds(160), curves::easeOut,
                          [clear](double v) { clear->set_opacity(v); });
  else
    clear->set_opacity(active ? 1.0 : 0.0);
  // In GTK a widget at opacity 0 still receives clicks, so the handler is attached only when there
  // is something to clear. While the button fades out it already ignores taps.
  if (active) {
    clear->setOnTap(in.onClear);
    setPointerCursor(*clear);
  }
  body->pack_start(*clear, Gtk::PACK_SHRINK);
  // The sections keep the order of the inputs; those without chips give null and take no space.
  for (const auto& s : in.sections)
    if (Gtk::Widget* w = railSection(d, s, in.looks)) body->pack_start(*w, Gtk::PACK_SHRINK);
  auto* full = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  full->set_name("rail-full-filter");
  full->set_halign(Gtk::ALIGN_START);
  full->setPadding({2, 6, 8, 6});
  full->box().pack_start(*Gtk::make_managed<GlyphIcon>(kRailSliders, 15, d.primaryAccent()),
                         Gtk::PACK_SHRINK);
  full->box().pack_start(*railText("Todos os filtros", 12.5, 600, d.primaryAccent()),
                         Gtk::PACK_SHRINK);
  full->setOnTap(in.onOpenFull);
  setPointerCursor(*full);
  body->pack_start(*full, Gtk::PACK_SHRINK);
  scroll->add(*body);
  col->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  return col;
}

// The glyph takes the accent colour as soon as one filter is set, and the badge shows the count,
// so active filters stay visible with the rail closed.
Gtk::Widget* railStripPanel(QuestionsDisplayNotifier& d, const FilterRailInputs& in) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  col->set_size_request(kRailStripWidth - 1, -1);
  col->set_margin_top(10);
  // Where the rail does not fit, the button gets an empty callback and so turns dim and inert, and
  // the tooltip gives the reason. A count of 3 still shows its badge.
  const bool fits = !in.layout.doesNotFit;
  const Color colour = in.activeCount >= 1 ? d.primaryAccent() : d.textSecondary();
  col->pack_start(
      *railIconButton(d, bank_icons::kFilter, railStripTooltip("Filtrar", in.layout.doesNotFit),
                      colour, fits ? in.onToggle : std::function<void()>{}, in.activeCount,
                      "rail-open"),
      Gtk::PACK_SHRINK);
  auto* title = railText(railUpper("Filtrar"), 10, 700, d.textTertiary(), 1.6);
  // Turned by 90 degrees, the title reads from bottom to top and fits the strip's width.
  title->set_angle(90);
  title->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*title, Gtk::PACK_SHRINK);
  return col;
}

}  // namespace

// The widget is managed, so the container it is added to takes it over. Its name tells which of
// the two states was built.
Gtk::Widget* filterRail(QuestionsDisplayNotifier& d, FilterRailInputs in) {
  auto* rail = Gtk::make_managed<Surface>();
  rail->set_name(in.layout.railOpen ? "bank-filter-rail" : "bank-filter-strip");
  rail->set_size_request(in.layout.railWidth, -1);
  rail->set_hexpand(false);
  rail->set_vexpand(true);
  const Color fill = d.cardBackground(), line = d.borderSubtle();
  rail->setPainter([fill, line](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, fill);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    canvas::setColour(cr, line);
    // The border lies inside the rail's width, on its last pixel column, so it adds nothing to the
    // size.
    cairo_rectangle(cr, w - 1, 0, 1, h);
    cairo_fill(cr);
  });
  rail->box().pack_start(*(in.layout.railOpen ? railOpenPanel(d, in) : railStripPanel(d, in)),
                         Gtk::PACK_EXPAND_WIDGET);
  return rail;
}

}  // namespace pexaro
