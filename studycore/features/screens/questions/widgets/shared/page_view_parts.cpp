#include "features/screens/questions/widgets/shared/page_view_parts.h"

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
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
                         const Palette& p, bool iconFirst, const LookMemory* memory) {
  const bool enabled = static_cast<bool>(action);
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  s->set_name(text == "Anterior" ? "question-page-previous" : "question-page-next");
  s->setPadding(EdgeInsets::symmetric(12, 8));
  s->set_size_request(64, -1);
  const Color fill = enabled ? kPurple.withOpacity(0.12) : p.surface;
  const Color border = enabled ? kPurple.withOpacity(0.30) : p.subtleBorder;
  const std::string key = s->get_name();
  if (memory)
    paintEasedBox(*s, *memory, key, {fill, border, 1}, 10, std::chrono::milliseconds(200));
  else
    s->setPainter([fill, border](cairo_t* cr, double w, double h) {
      paintBox(cr, w, h, 10, fill, border, 1);
    });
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
  }
  if (memory)
    easeRemembered(*s, *memory, key + ":opacity", enabled ? 1.0 : 0.30,
                   std::chrono::milliseconds(200), curves::easeOut,
                   [s](double v) { s->set_opacity(v); });
  else if (!enabled)
    s->set_opacity(0.30);
  s->set_data("pexaro-enabled", GINT_TO_POINTER(enabled ? 1 : 0));
  return s;
}

}  // namespace

Gtk::Widget* pageCounterRow(int index, int count, const QuestionsDisplayNotifier& display,
                            std::function<void()> previous, std::function<void()> next,
                            const LookMemory* memory) {
  const Palette p = paletteOf(display);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("question-page-counter-row");
  auto* counter =
      label(std::to_string(index + 1) + "/" + std::to_string(count), {14, 700, p.primaryText});
  counter->set_name("question-page-counter");
  counter->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*counter, Gtk::PACK_SHRINK);
  row->pack_end(*pvNavButton(kIconArrowRight, "Próxima", std::move(next), p, false, memory),
                Gtk::PACK_SHRINK);
  row->pack_end(*pvNavButton(kIconArrowLeft, "Anterior", std::move(previous), p, true, memory),
                Gtk::PACK_SHRINK);
  return row;
}

Surface* pageBottomBar(const QuestionsDisplayNotifier& display, const LookMemory* memory) {
  const Palette p = paletteOf(display);
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
  s->set_name("question-page-bottom-bar");
  s->setPadding(EdgeInsets{16, 12, 16, 14});
  auto shown = std::make_shared<BoxLook>(BoxLook{p.card, p.subtleBorder, 1});
  s->setPainter([shown](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, shown->fill);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    canvas::setColour(cr, shown->border);
    cairo_rectangle(cr, 0, 0, w, 1);
    cairo_fill(cr);
  });
  if (memory) {
    GtkWidget* w = GTK_WIDGET(s->gobj());
    easeRememberedBox(*s, *memory, "bottom-bar", *shown, std::chrono::milliseconds(280),
                      curves::easeInOut, [shown, w](const BoxLook& now) {
                        *shown = now;
                        gtk_widget_queue_draw(w);
                      });
  }
  return s;
}

Gtk::Widget* pageEntrance(Gtk::Widget& page) {
  constexpr std::chrono::milliseconds kIn{220};
  auto* fade = Gtk::make_managed<FadeIn>(kIn, curves::easeOut);
  fade->add(page);
  auto* slide = Gtk::make_managed<AnimatedSlide>(kIn, curves::easeOut);
  slide->jumpTo(0.04, 0);
  slide->signal_map().connect([slide] { slide->setOffset(0, 0); });
  slide->add(*fade);
  return slide;
}

}  // namespace pexaro::qcard
