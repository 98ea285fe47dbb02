#include "features/screens/questions/widgets/shared/page_view_parts.h"

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"

namespace pexaro::qcard {

PageProgressLine::PageProgressLine() {
  set_name("question-page-progress");
  set_size_request(-1, 3);
}

void PageProgressLine::setProgress(int index, int count, bool dark) {
  index_ = index;
  count_ = count;
  dark_ = dark;
  queue_draw();
}

double PageProgressLine::share() const {
  return count_ < 1 ? 0.0 : std::min(1.0, (index_ + 1) / static_cast<double>(count_));
}

bool PageProgressLine::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  const double w = get_allocated_width(), h = get_allocated_height();
  canvas::setColour(c, dark_ ? palette::kRaisedSurface : palette::kLightSurface);
  cairo_rectangle(c, 0, 0, w, h);
  cairo_fill(c);
  canvas::setColour(c, kPurple);
  cairo_rectangle(c, 0, 0, w * share(), h);
  cairo_fill(c);
  return true;
}

namespace {

Gtk::Widget* pvNavButton(char32_t icon, const std::string& text, std::function<void()> action,
                         const Palette& p, bool iconFirst) {
  const bool enabled = static_cast<bool>(action);
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  s->set_name(text == "Anterior" ? "question-page-previous" : "question-page-next");
  s->setPadding(EdgeInsets::symmetric(12, 8));
  s->set_size_request(64, -1);
  const Color fill = enabled ? kPurple.withOpacity(0.12) : p.surface;
  const Color border = enabled ? kPurple.withOpacity(0.30) : p.subtleBorder;
  s->setPainter(
      [fill, border](cairo_t* cr, double w, double h) { paintBox(cr, w, h, 10, fill, border, 1); });
  const Color iconColour = enabled ? kPurple : p.tertiaryText;
  const Color textColour = enabled ? p.primaryText : p.tertiaryText;
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 16, iconColour);
  glyph->set_size_request(16, 16);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  auto* l = label(text, {13, 600, textColour});
  if (iconFirst) {
    s->box().pack_start(*glyph, Gtk::PACK_SHRINK);
    s->box().pack_start(*l, Gtk::PACK_SHRINK);
  } else {
    s->box().pack_start(*l, Gtk::PACK_SHRINK);
    s->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  }
  if (enabled) {
    s->setOnTap(std::move(action));
    setPointerCursor(*s);
  } else {
    s->set_opacity(0.30);
  }
  s->set_data("pexaro-enabled", GINT_TO_POINTER(enabled ? 1 : 0));
  return s;
}

}  // namespace

Gtk::Widget* pageCounterRow(int index, int count, const QuestionsDisplayNotifier& display,
                            std::function<void()> previous, std::function<void()> next) {
  const Palette p = paletteOf(display);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("question-page-counter-row");
  auto* counter =
      label(std::to_string(index + 1) + "/" + std::to_string(count), {14, 700, p.primaryText});
  counter->set_name("question-page-counter");
  counter->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*counter, Gtk::PACK_SHRINK);
  row->pack_end(*pvNavButton(kIconArrowRight, "Próxima", std::move(next), p, false),
                Gtk::PACK_SHRINK);
  row->pack_end(*pvNavButton(kIconArrowLeft, "Anterior", std::move(previous), p, true),
                Gtk::PACK_SHRINK);
  return row;
}

Surface* pageBottomBar(const QuestionsDisplayNotifier& display) {
  const Palette p = paletteOf(display);
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
  s->set_name("question-page-bottom-bar");
  s->setPadding(EdgeInsets{16, 12, 16, 14});
  s->setPainter([p](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, p.card);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    canvas::setColour(cr, p.subtleBorder);
    cairo_rectangle(cr, 0, 0, w, 1);
    cairo_fill(cr);
  });
  return s;
}

}  // namespace pexaro::qcard
