/*
 * Builds the size chips and, on request, the priority chips in one pass of the constructor. Both
 * rows use the same chip helper, which marks the chip equal to the value passed in and draws it
 * from a single motion running from 0, unselected, to 1, selected. A tap only calls back with the
 * chip's own value; nothing here changes the selection afterwards.
 */
#include "features/screens/study_cycle/sheets/topic_size_priority_picker.h"

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

namespace size_picker_detail {

using namespace cycle;

// Marks the chosen priority; the `colour` argument reaches the size chips only.
const Color kPriorityOrange{palette::kWarning};

Gtk::Box* labelRow(const std::string& title, const std::string& value) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*sheetLabel(title, 13, 700, kSheetWhite), false, false);
  auto* v = sheetLabel(value, 12, 600, palette::kGreyCF);
  row->pack_end(*v, false, false);
  return row;
}

Gtk::Label* helper(const std::string& text) {
  auto* l = sheetLabel(text, 11, 400, kSheetMuted, true);
  l->set_xalign(0);
  return l;
}

// `name` is both the widget name and the key in `looks`, so it has to be unique among chips that
// share one memory. The lower line is left out when `second` is empty, as for priorities.
Surface* chip(const std::string& name, const std::string& main, const std::string& second,
              bool selected, Color colour, bool enabled, std::function<void()> onTap,
              const LookMemory* looks) {
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 2);
  c->set_name(name);
  c->setPadding({4, 6, 4, 6});
  c->set_size_request(-1, 44);
  c->box().set_valign(Gtk::ALIGN_CENTER);
  // The font weight switches at once with the selection, while the colour set here is replaced by
  // the eased one in `tint`.
  auto* m = sheetLabel(main, 13, selected ? 800 : 600, selected ? colour : palette::kGreyCF);
  m->set_halign(Gtk::ALIGN_CENTER);
  c->box().pack_start(*m, false, false);
  if (!second.empty()) {
    auto* s = sheetLabel(second, 10, 400, kSheetMuted);
    s->set_halign(Gtk::ALIGN_CENTER);
    c->box().pack_start(*s, false, false);
  }
  // With a memory the motion starts from the look stored under `name`; without one it has no
  // duration and holds its end value. The painter and `tint` capture it by reference, so it must
  // last as long as the chip.
  LookMotion& pick = looks ? LookMotion::remembered(*c, "pick", std::chrono::milliseconds(160),
                                                    curves::easeOut, *looks, name, selected ? 1 : 0)
                           : LookMotion::attach(*c, "pick", std::chrono::milliseconds(0),
                                                curves::linear, selected ? 1 : 0);
  auto tint = [m, &pick, colour] {
    setLabelColour(*m, Color::lerp(palette::kGreyCF, colour, pick.value()));
  };
  pick.onStep(tint);
  // Gives the label its starting colour without waiting for a step of the motion.
  tint();
  c->setPainter([&pick, colour](cairo_t* cr, double w, double h) {
    const double t = pick.value();
    // The border grows from 1.0 to 1.6. Cairo centres a stroke on its path, so the path is inset
    // by half the width: at t = 1 it starts at 0.8 and is w - 1.6 wide, and the stroke ends
    // exactly at the chip's edge.
    const double lw = 1.0 + 0.6 * t;
    canvas::roundedRect(cr, lw / 2, lw / 2, w - lw, h - lw, 12);
    canvas::setColour(cr, Color::lerp(palette::kPageBackground, colour.withOpacity(0.12), t));
    // Keeps the path, which the stroke below uses again.
    cairo_fill_preserve(cr);
    canvas::setColour(cr, Color::lerp(palette::kTileBorder, colour, t));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  });
  c->setHoverable(enabled);
  c->setEnabled(enabled);
  // A disabled chip gets no tap handler at all.
  if (enabled) c->setOnTap(std::move(onTap));
  return c;
}

}  // namespace size_picker_detail

TopicSizePriorityPicker::TopicSizePriorityPicker(TopicSize size, TopicPriority priority,
                                                 std::function<void(TopicSize)> onSize,
                                                 std::function<void(TopicPriority)> onPriority,
                                                 Color colour, bool enabled, bool showPriority,
                                                 const LookMemory* looks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  using namespace size_picker_detail;
  set_name("topic-size-priority");
  pack_start(*labelRow("Tamanho", topicSizeValueText(size)), false, false);
  auto* sizes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  sizes->set_homogeneous(true);
  sizes->set_margin_top(8);
  // The chips appear in this order. Each handler copies its own `s`, as the loop variable does not
  // outlive the constructor.
  for (TopicSize s : {TopicSize::p, TopicSize::m, TopicSize::g, TopicSize::gg}) {
    const std::string shortLabel(topicSizeShort(s));
    sizes->pack_start(*chip(
                          "topic-size-" + shortLabel, shortLabel, std::string(topicSizeHint(s)),
                          s == size, colour, enabled, [onSize, s] { onSize(s); }, looks),
                      true, true);
  }
  pack_start(*sizes, false, false);
  auto* h1 = helper(
      "Quanto tempo esse assunto pede para ser estudado uma vez inteiro. Assunto grande atravessa "
      "rodadas até terminar.");
  h1->set_margin_top(6);
  pack_start(*h1, false, false);
  // All that follows belongs to the priority; when it is hidden, `priority` and `onPriority` stay
  // unused.
  if (!showPriority) return;
  auto* prow = labelRow("Prioridade", std::string(topicPriorityLabel(priority)));
  prow->set_margin_top(16);
  pack_start(*prow, false, false);
  auto* prios = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  prios->set_homogeneous(true);
  prios->set_margin_top(8);
  for (TopicPriority p : {TopicPriority::low, TopicPriority::normal, TopicPriority::high}) {
    const std::string label(topicPriorityLabel(p));
    // Named by the priority's wire number, whereas size chips are named by their short label.
    prios->pack_start(
        *chip(
            "topic-priority-" + std::to_string(topicPriorityWire(p)), label, "", p == priority,
            kPriorityOrange, enabled, [onPriority, p] { onPriority(p); }, looks),
        true, true);
  }
  pack_start(*prios, false, false);
  auto* h2 = helper(
      "O quanto isso cai na prova. Não muda a ordem de estudo: só decide o que fica de fora se "
      "não der tempo até a prova.");
  h2->set_margin_top(6);
  pack_start(*h2, false, false);
}

}  // namespace pexaro
