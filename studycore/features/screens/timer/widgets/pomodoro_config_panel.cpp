/*
 * Builds the Pomodoro settings dialog around one PanelState that its handlers share through a
 * shared_ptr. show() copies the current configuration into that state, and build() makes the whole
 * body from it: the preset row, a block for each slider and the two actions. A preset tap or
 * "Restaurar" changes the values and runs build() again. A slider move only updates its own pill
 * and, for the first two sliders, refills the preset row, so the slider being dragged stays in
 * place.
 */
#include "features/screens/timer/widgets/pomodoro_config_panel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/focus_ring.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

namespace pomodoro_panel {

// Counts whole steps from range.min rather than from zero, then clamps, so a value beyond either
// end still lands on one the slider offers. For "Foco" (5 to 120 by 5), 52 is 9.4 steps, rounds to
// 9 and gives 50; 53 gives 55; 300 ends at 120. The step must not be zero.
int snap(const SliderRange& range, double value) {
  const double steps = std::round((value - range.min) / range.step);
  return std::clamp(range.min + static_cast<int>(steps) * range.step, range.min, range.max);
}

// Long break and cycle count play no part: 25 and 5 select "25/5" whatever the other two hold, and
// 30 and 5 select no preset.
bool presetSelected(const Preset& p, const PomodoroConfig& c) {
  return c.workMinutes == p.work && c.breakMinutes == p.brk;
}

namespace {

constexpr char32_t kSettingsGlyph = 0xE154, kFocusGlyph = 0xE29E, kShortGlyph = 0xE096;
constexpr char32_t kLongGlyph = 0xE11E, kCyclesGlyph = 0xE03A, kResetGlyph = 0xE148;
constexpr char32_t kCheckGlyph = 0xE06C;
const Color kGold{palette::kAccentGold}, kPurple{palette::kBrandPurple},
    kGrey{palette::kSecondaryText};

Gtk::Label* label(const std::string& s, double size, int weight, Color c) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = c;
  return styledLabel(s, st);
}

// Ties a slider index to its value, in the order of kSliders and of the glyphs in build(); the
// three must change together. The result refers into `c`, so callers can also assign through it.
// An index of 3 or more gives the cycle count.
int& field(PomodoroConfig& c, size_t i) {
  switch (i) {
    case 0:
      return c.workMinutes;
    case 1:
      return c.breakMinutes;
    case 2:
      return c.longBreakMinutes;
    default:
      return c.sessionsUntilLongBreak;
  }
}

// The values, the callback and `shown` last as long as the dialog's handlers. The widget pointers
// are only borrowed from the widget tree, and each build() replaces them.
struct PanelState {
  PomodoroConfig values;
  std::function<void(const PomodoroConfig&)> onSave;
  std::array<Gtk::Label*, 4> pills{};
  std::array<PopIn*, 4> pops{};
  // What each pill last showed: a rebuild (a preset, "Restaurar") pops only the values it changed.
  std::array<int, 4> shown{};
  Gtk::Box* presets = nullptr;
};

// Declared ahead because the two call each other: build() fills the preset row, and a tap on a
// preset runs build().
void fillPresets(std::shared_ptr<PanelState> st, Gtk::Box* body);
void build(std::shared_ptr<PanelState> st, Gtk::Box* body);

std::string pillText(size_t i, int v) {
  return std::to_string(v) + " " + kSliders[i].suffix;
}

void fillPresets(std::shared_ptr<PanelState> st, Gtk::Box* body) {
  auto* row = st->presets;
  // gtkmm keeps a managed widget alive after remove(), so the delete is what frees it.
  // get_children() returns its own list, which makes removing inside the loop fine.
  for (auto* c : row->get_children()) row->remove(*c), delete c;
  for (const auto& p : kPresets) {
    const bool selected = presetSelected(p, st->values);
    auto* chip = Gtk::make_managed<Surface>();
    chip->set_name(std::string("pomodoro-preset-") + p.label);
    chip->setPadding({16, 8, 16, 8});
    chip->box().pack_start(*label(p.label, 13.5, 600, selected ? kGold : kGrey), false, false);
    // `selected` is captured by value and fixed for the chip's life, which is why a changed value
    // calls for new chips and not just a redraw.
    chip->setPainter([selected](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 12, selected ? kGold.withOpacity(0.15) : palette::kTile,
                           selected ? kGold : palette::kDivider);
    });
    const int work = p.work, brk = p.brk;
    // Long break and cycle count keep what the user set. The full build() is needed, not only a
    // new preset row, because the first two sliders and pills have to move as well.
    chip->setOnTap([st, body, work, brk] {
      st->values.workMinutes = work;
      st->values.breakMinutes = brk;
      build(st, body);
    });
    row->pack_start(*chip, true, true);
  }
  row->show_all();
}

Gtk::Widget* button(const std::string& name, const std::string& text, char32_t icon, bool filled,
                    std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name(name);
  b->setPadding({18, 11, 18, 11});
  const Color fg = filled ? palette::kWhite : kGrey;
  b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 16, fg), false, false);
  b->box().pack_start(*label(text, 14, filled ? 700 : 600, fg), false, false);
  b->setHoverable(true);
  b->setPainter([b, filled](cairo_t* cr, double w, double h) {
    if (!filled && !b->hovered()) return;
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    canvas::setColour(
        cr, filled ? (b->hovered() ? Color::lerp(kPurple, palette::kWhite, 0.08) : kPurple)
                   : palette::kTile);
    cairo_fill(cr);
  });
  b->setOnTap(std::move(onTap));
  return b;
}

void build(std::shared_ptr<PanelState> st, Gtk::Box* body) {
  for (auto* c : body->get_children()) body->remove(*c), delete c;
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(kSettingsGlyph, 22, kGold), false, false);
  head->pack_start(*label("Configuração Pomodoro", 18, 700, palette::kWhite), false, false);
  body->pack_start(*head, false, false);
  st->presets = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  st->presets->set_homogeneous(true);
  body->pack_start(*st->presets, false, false);
  fillPresets(st, body);
  const char32_t glyphs[4] = {kFocusGlyph, kShortGlyph, kLongGlyph, kCyclesGlyph};
  for (size_t i = 0; i < kSliders.size(); ++i) {
    const auto& range = kSliders[i];
    auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    top->pack_start(*Gtk::make_managed<GlyphIcon>(glyphs[i], 16, kGold), false, false);
    top->pack_start(*label(range.label, 14, 600, palette::kWhite), false, false);
    auto* pill = Gtk::make_managed<Surface>();
    pill->setPadding({10, 3, 10, 3});
    pill->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      canvas::setColour(cr, kGold.withOpacity(0.16));
      cairo_fill(cr);
    });
    st->pills[i] = label(pillText(i, field(st->values, i)), 13, 700, kGold);
    st->pills[i]->set_name("pomodoro-value-" + std::to_string(i));
    st->pops[i] = Gtk::make_managed<PopIn>(std::chrono::milliseconds(200), 0.8);
    st->pops[i]->add(*st->pills[i]);
    // Going from 25/5 to 50/10 replays pills 0 and 1 and leaves 2 and 3 still. `shown` is updated
    // after this test, or nothing would ever differ.
    if (st->shown[i] != field(st->values, i)) st->pops[i]->replay();
    st->shown[i] = field(st->values, i);
    pill->box().pack_start(*st->pops[i], false, false);
    top->pack_end(*pill, false, false);
    block->pack_start(*top, false, false);
    auto* slider = Gtk::make_managed<Gtk::Scale>(Gtk::ORIENTATION_HORIZONTAL);
    showFocusRing(*slider, 10);
    slider->set_name("pomodoro-slider-" + std::to_string(i));
    slider->set_range(range.min, range.max);
    slider->set_increments(range.step, range.step);
    slider->set_draw_value(false);
    slider->set_value(field(st->values, i));
    // Connected to run before GTK's own handler, and returning true stops that one from storing
    // the unsnapped value. set_value() emits value-changed, not change-value, so this handler does
    // not call itself.
    slider->signal_change_value().connect(
        [st, body, slider, i](Gtk::ScrollType, double v) {
          const int snapped = snap(kSliders[i], v);
          slider->set_value(snapped);
          field(st->values, i) = snapped;
          // A drag reports many positions inside one step; the pill changes and pops only when the
          // snapped number does. With "Foco" at 50, positions 51 and 52 do nothing here and 53
          // shows 55.
          if (st->shown[i] != snapped) {
            st->pills[i]->set_text(pillText(i, snapped));
            st->pops[i]->replay();
            st->shown[i] = snapped;
          }
          // Only the first two sliders take part in presetSelected(). build() would be wrong here,
          // as it deletes the slider in use.
          if (i < 2) fillPresets(st, body);
          return true;
        },
        false);
    block->pack_start(*slider, false, false);
    body->pack_start(*block, false, false);
  }
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  actions->pack_start(*button("pomodoro-reset", "Restaurar", kResetGlyph, false,
                              [st, body] {
                                st->values = PomodoroConfig::kDefault;
                                build(st, body);
                              }),
                      false, false);
  actions->pack_end(*button("pomodoro-save", "Salvar", kCheckGlyph, true,
                            [st, body] {
                              // A press that comes once the body has left the screen is dropped,
                              // so the callback does not run again for a closed panel.
                              if (!body->get_mapped()) return;
                              // Callback and values are copied out before closing, since closing
                              // may destroy the body and this handler with it. The callback runs
                              // last, when the panel is already closed.
                              auto onSave = st->onSave;
                              const PomodoroConfig values = st->values;
                              OverlayHost::closeModalOf(*body);
                              if (onSave) onSave(values);
                            }),
                    false, false);
  body->pack_start(*actions, false, false);
  body->show_all();
}

}  // namespace
}  // namespace pomodoro_panel

PushResult PomodoroConfigPanel::show(Gtk::Widget& context, const PomodoroConfig& current,
                                     std::function<void(const PomodoroConfig&)> onSave) {
  auto st = std::make_shared<pomodoro_panel::PanelState>();
  st->values = current;
  // Starts `shown` from the incoming values; left at zero, every pill would pop when the panel
  // opens.
  for (size_t i = 0; i < st->shown.size(); ++i) st->shown[i] = pomodoro_panel::field(st->values, i);
  st->onSave = std::move(onSave);
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  frame->set_name("pomodoro-panel");
  frame->setPadding({24, 22, 24, 22});
  frame->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 24, palette::kSurface, palette::kRaisedSurface);
  });
  // Wide enough for the sliders to be dragged with care, never wider than the window allows.
  const double room = responsiveFor(context).width() - 32;
  // A width of 400 leaves room for 368, 1000 is held to 480, and below 312 the panel stays at 280.
  // The -1 leaves the height to the content.
  frame->set_size_request(static_cast<int>(std::clamp(room, 280.0, 480.0)), -1);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  frame->box().pack_start(*body, false, false);
  pomodoro_panel::build(st, body);
  DialogOptions options;
  options.maxWidth = 600;
  return OverlayHost::of(context)->showDialog(*frame, options);
}

}  // namespace pexaro
