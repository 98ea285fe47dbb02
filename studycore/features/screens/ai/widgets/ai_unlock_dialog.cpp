/*
 * Builds the celebration card and opens it as a modal over the caller's window. The show call
 * starts the sound, stores the mark, looks for an overlay host and only then builds the card, so
 * the mark stands even when nothing can be opened. The card's parts come in one after another on
 * fixed delays, the last of them settled after 1.5 seconds. Its buttons know nothing of the
 * router: they close the modal with or without a value, and a continuation on the dialog's result
 * turns the value "chat" into a route push.
 */
#include "features/screens/ai/widgets/ai_unlock_dialog.h"

#include <gtkmm/drawingarea.h>

#include <chrono>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/canvas.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/paint_cache.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/screens/ai/widgets/ai_chat_views.h"

namespace pexaro {

namespace {

constexpr char32_t kUnlockIconSparkles = 0xE412;
constexpr char32_t kUnlockIconChat = 0xE116;  // message-circle
constexpr char32_t kUnlockIconInfo = 0xE0F9;
constexpr char32_t kUnlockIconPerks[] = {0xE05F, 0xE1BF, 0xE1D0};  // book-open, gauge, list-checks

// The halo grows and fades without end behind the emblem's disc; the disc itself enters once,
// scaling up from 0.4 with an overshoot while it fades in.
class UnlockEmblem : public Gtk::DrawingArea {
 public:
  // Both animations redraw the same widget, and on_draw reads their current values, so neither
  // keeps drawing state of its own.
  UnlockEmblem()
      : ticks_(*this),
        halo_(ticks_, std::chrono::milliseconds(1600)),
        enter_(ticks_, std::chrono::milliseconds(550)) {
    set_size_request(96, 96);
    set_halign(Gtk::ALIGN_CENTER);
    // A soft halo growing over 1.6 s needs no more than thirty frames a second.
    halo_.setPace(std::chrono::milliseconds(33));
    halo_.signalValue().connect([this] { queue_draw(); });
    enter_.signalValue().connect([this] { queue_draw(); });
  }

 protected:
  // The entrance plays only while its controller is still at the beginning. Mapping the emblem
  // again after it has finished restarts the halo alone.
  void on_map() override {
    Gtk::DrawingArea::on_map();
    if (enter_.isDismissed()) enter_.forward();
    // With reduced motion the halo rests at its start and the disc is there at once.
    halo_.repeat();
  }
  // The repeat has no end of its own, so unmapping is what stops it; on_map starts it again.
  void on_unmap() override {
    halo_.stop();
    Gtk::DrawingArea::on_unmap();
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& ctx) override {
    cairo_t* cr = ctx->cobj();
    const double c = 48;
    const double t = halo_.value();
    const double grow = curves::easeOut(t);
    // The radius runs from 48 * 0.72 = 34.56, just outside the disc's 34, to 48, the edge of the
    // 96-pixel widget. The alpha falls from 0.18 to 0 over the same time, so the halo has faded
    // out when it reaches the edge.
    const double r = 48 * (0.72 + 0.28 * grow);
    cairo_set_source_rgba(cr, 0.545, 0.271, 0.639, 0.18 * (1 - t));
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // The fade takes the first 300 of the entrance's 550 ms.
    const double in = enter_.value();
    // Halfway through the entrance this gives 0.5 * 550 / 300, about 0.92; from about 0.55 on, the
    // cap holds it at 1 while the scale is still moving.
    const double discOpacity = std::min(1.0, in * 550.0 / 300.0);
    // The overshoot takes the scale above 1 for a moment. The disc's radius of 34 leaves 14 pixels
    // to the widget's edge for that.
    const double discScale = 0.4 + 0.6 * curves::easeOutBack(in);
    if (discOpacity <= 0) return true;
    // Once it has entered the disc stays as it is while the halo pulses behind it: kept as an
    // image, each of the halo's frames paints it instead of laying out its glyph again.
    if (enter_.isCompleted()) {
      // Only the disc goes into the kept image, drawn at its final scale and opacity. The halo
      // differs on each frame and is painted directly, before it.
      disc_.paint(cr, 96, 96, 0, [this](cairo_t* c2, double, double) { drawDisc(c2, 1, 1); });
      return true;
    }
    drawDisc(cr, discScale, discOpacity);
    return true;
  }

 private:
  // Draws the disc, its rim and the glyph around the widget's centre. on_draw calls it with the
  // entrance's current values, and the kept image with 1 and 1.
  void drawDisc(cairo_t* cr, double discScale, double discOpacity) {
    const double c = 48;
    cairo_save(cr);
    // Moving the origin to the centre and back makes the scale work from the middle of the disc
    // instead of the top left corner.
    cairo_translate(cr, c, c);
    cairo_scale(cr, discScale, discScale);
    cairo_translate(cr, -c, -c);
    // The parts are drawn into a group and faded together at the end. Fading each one by itself
    // would let the disc show through the rim and the glyph.
    cairo_push_group(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(14, 14, 82, 82);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.67, 0.41, 0.77);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.20, 0.52);
    cairo_arc(cr, c, c, 34, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    // The path is kept after the fill so that the stroke below follows the same circle. The
    // context holds its own reference to the gradient, so it can be released here.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgb(cr, 0.545, 0.271, 0.639);
    cairo_stroke(cr);
    auto layout = create_pango_layout("");
    // g_unichar_to_utf8 writes at most six bytes and no terminator; the zeroed buffer supplies it.
    char buf[8] = {};
    g_unichar_to_utf8(static_cast<gunichar>(kUnlockIconSparkles), buf);
    layout->set_markup(std::string("<span font_family=\"lucide\" size=\"22000\">") + buf +
                       "</span>");
    int lw = 0, lh = 0;
    layout->get_pixel_size(lw, lh);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The layout's measured size centres the glyph, whatever extents the font gives it.
    cairo_move_to(cr, c - lw / 2.0, c - lh / 2.0);
    pango_cairo_show_layout(cr, layout->gobj());
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, discOpacity);
    cairo_restore(cr);
  }
  // The kept image holds a glyph drawn under the old style, so it is dropped and made again on the
  // next draw that needs it.
  void on_style_updated() override {
    Gtk::DrawingArea::on_style_updated();
    disc_.drop();
  }

  // Declared before the controllers because they are built from it; they are also destroyed before
  // it.
  WidgetTickerProvider ticks_;
  AnimationController halo_, enter_;
  BackdropImage disc_;
};

// Wraps a child in its entrance. Fade and movement last equally long, and the defaults (no slide,
// full scale) leave a plain fade. Callers pack the returned wrapper and set margins on it, not on
// the child.
StagedEntrance* staged(Gtk::Widget& child, int delayMs, int fadeMs, double slide = 0,
                       double scale = 1) {
  EntranceTiming t;
  t.delay = std::chrono::milliseconds(delayMs);
  t.fade = std::chrono::milliseconds(fadeMs);
  t.move = std::chrono::milliseconds(fadeMs);
  t.slideFrom = slide;
  t.scaleFrom = scale;
  return Gtk::make_managed<StagedEntrance>(child, t);
}

}  // namespace

// Returns a managed widget, so the container it is put into takes it over. No router is needed
// here, because the buttons report their choice only through the modal's result.
Gtk::Widget* AiUnlockDialog::buildBody() {
  using namespace std::string_literals;
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  card->set_name("ai-unlock-dialog");
  card->setPadding({24, 26, 24, 20});
  card->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 15, palette::kSurface, Color(aichat::kBrand).withOpacity(0.45));
  });
  auto& col = card->box();
  col.set_spacing(0);
  col.pack_start(*Gtk::make_managed<UnlockEmblem>(), Gtk::PACK_SHRINK);

  // One-off: the unlock title's pale orchid.
  auto* title = aichat::chatLabel("PEXARO AI LIBERADO!", 20, 700, 0xFFE7D2EF);
  title->set_xalign(0.5);
  auto* titleIn = staged(*title, 200, 400, 0.35);
  titleIn->set_margin_top(14);
  col.pack_start(*titleIn, Gtk::PACK_SHRINK);

  auto* badge = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  badge->setPadding({12, 5, 12, 5});
  badge->set_halign(Gtk::ALIGN_CENTER);
  badge->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, Color(aichat::kBrand).withOpacity(0.16),
                         Color(aichat::kBrand).withOpacity(0.6));
  });
  badge->box().pack_start(
      *aichat::chatLabel("Nível 5 alcançado", 12, 700, palette::kLightPurple.argb()),
      Gtk::PACK_SHRINK);
  // The badge grows from 0.85 of its size instead of sliding as the title does.
  auto* badgeIn = staged(*badge, 400, 350, 0, 0.85);
  badgeIn->set_margin_top(10);
  col.pack_start(*badgeIn, Gtk::PACK_SHRINK);

  // Matched by index with kUnlockIconPerks; the loop's count of three has to agree with both
  // arrays.
  static const std::pair<const char*, const char*> kPerks[] = {
      {"Tire dúvidas de qualquer questão",
       "Mande o enunciado ou uma foto e receba a resolução passo a passo."},
      {"Entenda o seu desempenho",
       "A IA lê seus acertos, streak e simulados para dizer onde focar."},
      {"Monte simulados na conversa", "Peça um simulado e ele é criado com questões do banco."}};
  for (int i = 0; i < 3; ++i) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    tile->set_size_request(32, 32);
    tile->set_valign(Gtk::ALIGN_START);
    tile->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 9, Color(aichat::kBrand).withOpacity(0.18), Color(0));
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(kUnlockIconPerks[i], 16, palette::kAiLilac);
    icon->set_halign(Gtk::ALIGN_CENTER);
    icon->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(*tile, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*aichat::chatLabel(kPerks[i].first, 14, 600, palette::kWhite.argb(), true),
                      Gtk::PACK_SHRINK);
    texts->pack_start(*aichat::chatLabel(kPerks[i].second, 12, 400, aichat::kGrey, true),
                      Gtk::PACK_SHRINK);
    row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    // The rows start at 550, 680 and 810 ms, each before the previous one's 320 ms are over, so
    // they read as one cascade.
    auto* in = staged(*row, 550 + 130 * i, 320);
    in->set_margin_top(i == 0 ? 20 : 12);
    col.pack_start(*in, Gtk::PACK_SHRINK);
  }

  auto* note = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  note->setPadding({12, 10, 12, 10});
  note->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, palette::kGrey1C, palette::kWhiteA1F);
  });
  note->box().pack_start(*Gtk::make_managed<GlyphIcon>(kUnlockIconInfo, 15, Color(aichat::kGrey)),
                         Gtk::PACK_SHRINK);
  note->box().pack_start(
      *aichat::chatLabel("Você tem créditos diários para conversar. Eles renovam à meia-noite.", 12,
                         400, palette::kGreyCF.argb(), true),
      Gtk::PACK_EXPAND_WIDGET);
  // Starts at 1000 ms, while the last row, which ends at 810 + 320 = 1130, is still fading in.
  auto* noteIn = staged(*note, 1000, 350);
  noteIn->set_margin_top(18);
  col.pack_start(*noteIn, Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* chat = kitButton("Conversar agora", KitButtonKind::filled, {});
  chat->set_name("ai-unlock-chat");
  chat->box().pack_start(*Gtk::make_managed<GlyphIcon>(kUnlockIconChat, 16, palette::kWhite),
                         Gtk::PACK_SHRINK);
  // The icon was packed last, so it is the back of the child list; moving it to position 0 puts it
  // before the button's label.
  chat->box().reorder_child(*chat->box().get_children().back(), 0);
  // The s suffix matters: show() looks for a std::string in the result, and a plain literal would
  // be stored as a const char* and never match.
  chat->setOnTap([chat] { OverlayHost::closeModalOf(*chat, std::any("chat"s)); });
  actions->pack_start(*chat, Gtk::PACK_SHRINK);
  auto* later = kitButton("Depois", KitButtonKind::text, {});
  later->set_name("ai-unlock-later");
  // Closes without a value, so show() finds no string in the result and pushes no route.
  later->setOnTap([later] { OverlayHost::closeModalOf(*later); });
  actions->pack_start(*later, Gtk::PACK_SHRINK);
  auto* actionsIn = staged(*actions, 1150, 350, 0.2);
  actionsIn->set_margin_top(18);
  col.pack_start(*actionsIn, Gtk::PACK_SHRINK);
  card->show_all();
  return card;
}

// Does not ask due() itself: a caller that skips that question gets the dialog regardless.
PushResult AiUnlockDialog::show(Gtk::Widget& context, Router& router) {
  // The sound runs as its own task and the dialog does not wait for it. The lambda captures
  // nothing because the closure is gone after this statement, while its coroutine may still be
  // suspended.
  spawn([]() -> Task<void> {
    co_await AudioHelper::init();
    co_await AudioHelper::play("triumph");
  }());
  // Stored before the dialog is seen: closing the app with it open does not celebrate again.
  AiUnlockService::instance().markCelebrated();
  auto* host = OverlayHost::of(context);
  if (!host || !context.get_mapped()) {
    // Nothing shown: the callers awaiting the close go on at once.
    auto none = std::make_shared<PushResult::Slot>();
    // Completing the slot with an empty value gives callers the same result as a dialog closed
    // without a choice.
    none->complete({});
    return PushResult(none);
  }
  DialogOptions options;
  options.barrier = palette::kBlackA8A;
  auto* top = context.get_toplevel();
  const int width = top ? top->get_allocated_width() : context.get_allocated_width();
  // At 600 pixels and wider the limit is 430, and the size request below makes that the card's
  // minimum too. A narrower window sets no request and lets the card take up to 560.
  options.maxWidth = width >= 600 ? 430 : 560;
  options.duration = std::chrono::milliseconds(300);
  Gtk::Widget* body = buildBody();
  if (width >= 600) body->set_size_request(430, -1);
  PushResult result = host->showDialog(*body, options);
  // The router is held by address until the dialog closes, so it must outlive it. The pointer form
  // of any_cast yields null for an empty or differently typed value instead of throwing.
  result.then([router = &router](const std::any& v) {
    const std::string* choice = std::any_cast<std::string>(&v);
    if (choice && *choice == "chat") router->push("/ai-chat");
  });
  return result;
}

Task<bool> AiUnlockDialog::due() {
  co_return AiUnlockService::instance().shouldCelebrate();
}

}  // namespace pexaro
