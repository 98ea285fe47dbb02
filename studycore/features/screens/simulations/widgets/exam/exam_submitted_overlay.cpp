/*
 * Builds the whole confirmation once, in the constructor: tick, heading, a status line chosen by
 * resultsReady_, spinner, and an empty hidden box below them. A timer started last calls showSlow,
 * which fills that box with two buttons leading to the callbacks given at construction. Nothing
 * here closes the overlay or changes page; that is left to the owner through onContinue and
 * onHome.
 */
#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/motion/curves.h"
#include "core/theme/palette.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

namespace {

constexpr uint32_t kSubBrand = palette::kBrandPurple.argb();
constexpr uint32_t kSubGreen = palette::kSuccess.argb();
constexpr uint32_t kSubLight = palette::kSecondaryText.argb();
constexpr char32_t kSubIconCheck = 0xE06C;  // check
constexpr char32_t kSubIconArrow = 0xE049;  // arrow-right
constexpr char32_t kSubIconHome = 0xE0F5;   // house

// Centring takes two settings: xalign and halign place the label as a block, while the
// justification centres the lines within it once the text wraps.
Gtk::Label* subLabel(const std::string& text, double size, int weight, Color colour) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = true;
  st.xalign = 0.5;
  auto* l = styledLabel(text, st);
  l->set_justify(Gtk::JUSTIFY_CENTER);
  l->set_halign(Gtk::ALIGN_CENTER);
  return l;
}

// A kit button with a leading glyph.
Surface* subIconButton(const std::string& label, char32_t icon, KitButtonKind kind,
                       std::function<void()> onTap) {
  Surface* button = kitButton(label, kind, std::move(onTap));
  const Color ink = kind == KitButtonKind::filled ? palette::kWhite : Color(kSubLight);
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 16, ink);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  button->box().set_spacing(8);
  // The filled button carries its glyph after the text, the other kind before it. pack_start
  // appends behind what the box already holds, so the glyph is then moved to position 0.
  if (kind == KitButtonKind::filled) {
    button->box().pack_end(*glyph, Gtk::PACK_SHRINK);
  } else {
    button->box().pack_start(*glyph, Gtk::PACK_SHRINK);
    button->box().reorder_child(*glyph, 0);
  }
  return button;
}

}  // namespace

ExamSubmittedOverlay::ExamSubmittedOverlay(bool resultsReady, std::function<void()> onContinue,
                                           std::function<void()> onHome)
    : resultsReady_(resultsReady), onContinue_(std::move(onContinue)), onHome_(std::move(onHome)) {
  set_name("exam-submitted-overlay");
  // An app-paintable event box skips the theme's background, leaving on_draw to supply the
  // backdrop. Its visible window gives the overlay an area of its own to paint and to receive
  // pointer events.
  set_app_paintable(true);
  set_visible_window(true);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  auto* check = Gtk::make_managed<Surface>();
  check->set_size_request(84, 84);
  check->set_halign(Gtk::ALIGN_CENTER);
  check->setPainter([](cairo_t* c, double w, double h) {
    // The radius follows the smaller side, so the disc stays round if the surface is stretched; at
    // 84 by 84 it is 42.
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
    canvas::setColour(c, Color(kSubGreen));
    cairo_fill(c);
  });
  auto* mark = Gtk::make_managed<GlyphIcon>(kSubIconCheck, 44, palette::kWhite);
  mark->set_halign(Gtk::ALIGN_CENTER);
  mark->set_valign(Gtk::ALIGN_CENTER);
  mark->set_vexpand(true);
  check->box().pack_start(*mark, Gtk::PACK_EXPAND_WIDGET);
  col->pack_start(*check, Gtk::PACK_SHRINK);
  col->pack_start(*subLabel("Respostas enviadas!", 24, 700, palette::kWhite), Gtk::PACK_SHRINK);
  col->pack_start(*subLabel(resultsReady_ ? "Carregando seus resultados..."
                                          : "Aguardando outros participantes terminarem...",
                            15, 400, Color(kSubLight)),
                  Gtk::PACK_SHRINK);
  auto* spinner = Gtk::make_managed<ArcSpinner>(32, 3, Color(kSubBrand));
  spinner->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*spinner, Gtk::PACK_SHRINK);
  slowBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  // Keeps the box hidden when a parent calls show_all, so it stays out of sight until showSlow
  // clears the flag.
  slowBox_->set_no_show_all(true);
  col->pack_start(*slowBox_, Gtk::PACK_SHRINK);
  col->set_halign(Gtk::ALIGN_CENTER);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_margin_start(24);
  col->set_margin_end(24);
  // The content grows in from 80 % with a slight overshoot while the whole fades in.
  EntranceTiming timing;
  timing.fade = std::chrono::milliseconds(250);
  timing.move = std::chrono::milliseconds(450);
  timing.scaleFrom = 0.8;
  timing.curve = curves::easeOutBack;
  add(*Gtk::make_managed<StagedEntrance>(*col, timing));
  spawn(AudioHelper::play("success"));
  // The callback captures this, so the timer must not outlive the overlay; the destructor cancels
  // it.
  slowTimer_.start(std::chrono::milliseconds(kSlowMs), [this] { showSlow(); });
}

ExamSubmittedOverlay::~ExamSubmittedOverlay() {
  slowTimer_.cancel();
}

// Adds the late hint and the buttons. The slow_ guard lets this happen once, as a second pass
// would append the same widgets again.
void ExamSubmittedOverlay::showSlow() {
  if (slow_) return;
  slow_ = true;
  slowBox_->pack_start(*subLabel("Está demorando mais que o normal.", 14, 500, Color(kSubLight)),
                       Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::FlowBox>();
  row->set_selection_mode(Gtk::SELECTION_NONE);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_column_spacing(10);
  row->set_row_spacing(10);
  // Two buttons share a row where the width allows, otherwise the second wraps below the first.
  row->set_max_children_per_line(2);
  row->set_homogeneous(false);
  // Only the wording depends on resultsReady_; both versions call onContinue_. Each callback is
  // tested first because calling an empty std::function throws.
  row->add(*subIconButton(resultsReady_ ? "Ver resultados" : "Ir para a sala de espera",
                          kSubIconArrow, KitButtonKind::filled, [this] {
                            if (onContinue_) onContinue_();
                          }));
  row->add(*subIconButton("Ir para o início", kSubIconHome, KitButtonKind::text, [this] {
    if (onHome_) onHome_();
  }));
  slowBox_->pack_start(*row, Gtk::PACK_SHRINK);
  // The flag has to be cleared before show_all, which otherwise ignores the box and leaves it
  // hidden.
  slowBox_->set_no_show_all(false);
  slowBox_->show_all();
}

// The backdrop goes down before the base class draws the children; in the other order it would
// cover them.
bool ExamSubmittedOverlay::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  canvas::setColour(cr->cobj(), palette::kPageBackground.withOpacity(0.92));
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

}  // namespace pexaro
