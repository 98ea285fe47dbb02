/*
 * Builds the exam's error page, hand-in overlay and autosave mark from the same small label,
 * column and button helpers. The two full-page views paint their own background in on_draw and
 * then let the event box draw the centred column. They are filled once, at construction, and
 * report taps through the callbacks they were given. The sync mark instead follows a notifier: a
 * change of state repaints the hidden one of two faces, cross-fades to it, and then updates the
 * tooltip and accessible name.
 */
#include "features/screens/simulations/widgets/exam/exam_overlays.h"

#include <gtkmm.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/widgets/exam/exam_view_paint.h"
#include "features/screens/simulations/widgets/exam/exam_views_rules.h"

namespace pexaro {

namespace {

// Long sentences wrap at about 46 characters. Both kinds of centring are needed: the justification
// centres the wrapped lines against each other, the alignment centres the label as a whole in its
// column.
Gtk::Label* examOverlayText(const std::string& text, double size, int weight, Color colour) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = true;
  st.xalign = 0.5;
  auto* l = styledLabel(text, st);
  l->set_justify(Gtk::JUSTIFY_CENTER);
  l->set_halign(Gtk::ALIGN_CENTER);
  l->set_max_width_chars(46);
  return l;
}

// Adds the column to the host itself, so callers fill the returned box and must not add it again.
// An event box holds a single child, which allows one such column per host.
Gtk::Box* examOverlayColumn(Gtk::EventBox& host, int spacing) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
  col->set_halign(Gtk::ALIGN_CENTER);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_margin_start(24);
  col->set_margin_end(24);
  col->set_margin_top(24);
  col->set_margin_bottom(24);
  host.add(*col);
  return col;
}

// A kit button with an icon before its label.
Surface* examOverlayButton(const std::string& label, char32_t icon, bool filled,
                           std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setHoverable(true);
  b->setPadding(EdgeInsets::symmetric(20, 11));
  // The text and icon colour is fixed when the button is built; hovering changes the fill behind
  // them and nothing else.
  const Color fg = filled ? palette::kWhite : palette::kSecondaryText;
  b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 16, fg), Gtk::PACK_SHRINK);
  b->box().pack_start(*exampaint::label(label, 14, 600, fg), Gtk::PACK_SHRINK);
  // The painter asks for the hover state at draw time, so the hover signal below has nothing to
  // store and simply queues a redraw. Capturing the raw pointer works because the painter belongs
  // to the button it points to.
  b->setPainter([b, filled](cairo_t* cr, double w, double h) {
    if (filled) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, b->hovered() ? palette::kExamPurpleHover : examcolour::kBrand);
      cairo_fill(cr);
    } else {
      canvas::borderedRect(cr, w, h, 12, b->hovered() ? palette::kWhiteA14 : palette::kTransparent,
                           palette::kHandle);
    }
  });
  b->signalHover().connect([b](bool) { b->queue_draw(); });
  b->setOnTap(std::move(onTap));
  return b;
}

}  // namespace

// ---- ExamErrorView ----

ExamErrorView::ExamErrorView(const std::string& code, std::function<void()> onRetry,
                             std::function<void(const std::string&)> go) {
  set_name("exam-error-view");
  set_app_paintable(true);
  set_hexpand(true);
  set_vexpand(true);
  Gtk::Box* col = examOverlayColumn(*this, 18);
  auto* icon = Gtk::make_managed<GlyphIcon>(examicon::kError, 56, examcolour::kRed);
  icon->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*icon, Gtk::PACK_SHRINK);
  // The error code is turned into its sentence here, once. Another error needs a new view, since
  // no method replaces the text.
  auto* sentence = examOverlayText(toSimulationErrorMessage(code), 16, 500, palette::kWhite);
  sentence->set_name("exam-error-sentence");
  col->pack_start(*sentence, Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_margin_top(6);
  // The callback is moved into the button, which keeps it for later taps. An empty one makes the
  // tap do nothing, where calling it unchecked would throw std::bad_function_call.
  auto* back = examOverlayButton("Voltar", examicon::kBack, false, [go = std::move(go)] {
    if (go) go("/simulations");
  });
  back->set_name("exam-error-back");
  auto* retry =
      examOverlayButton("Tentar novamente", examicon::kRetry, true, [onRetry = std::move(onRetry)] {
        if (onRetry) onRetry();
      });
  retry->set_name("exam-error-retry");
  row->pack_start(*back, Gtk::PACK_SHRINK);
  row->pack_start(*retry, Gtk::PACK_SHRINK);
  col->pack_start(*row, Gtk::PACK_SHRINK);
  show_all();
}

// App-paintable tells GTK to leave the background to this method. The fill must come before the
// base call, which draws the column; in the other order it would cover the sentence and buttons.
bool ExamErrorView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  canvas::setColour(cr->cobj(), palette::kPageBackground);
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

// ---- ExamSubmittingOverlay ----

ExamSubmittingOverlay::ExamSubmittingOverlay() {
  set_name("exam-submitting-overlay");
  set_app_paintable(true);
  set_hexpand(true);
  set_vexpand(true);
  // A visible window of its own takes every press, so the exam under it cannot be touched.
  set_visible_window(true);
  // The event mask makes GDK deliver presses and scrolls to this window. The handlers return true
  // to mark them as handled, which stops them from travelling on to parent widgets such as a
  // scroller.
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::SCROLL_MASK);
  signal_button_press_event().connect([](GdkEventButton*) { return true; });
  signal_scroll_event().connect([](GdkEventScroll*) { return true; });
  Gtk::Box* col = examOverlayColumn(*this, 14);
  auto* spinner = Gtk::make_managed<ArcSpinner>(44, 4, examcolour::kBrand);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*spinner, Gtk::PACK_SHRINK);
  col->pack_start(*examOverlayText("Enviando suas respostas...", 17, 600, palette::kWhite),
                  Gtk::PACK_SHRINK);
  col->pack_start(*examOverlayText("Não feche o aplicativo.", 14, 400, palette::kSecondaryText),
                  Gtk::PACK_SHRINK);
  show_all();
}

bool ExamSubmittingOverlay::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Black at 0.7 opacity leaves 30 % of whatever lies beneath visible, and is laid down before the
  // spinner and texts are drawn.
  cr->set_source_rgba(0, 0, 0, 0.7);
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

// ---- ExamSyncIndicator ----

ExamSyncIndicator::ExamSyncIndicator(ValueNotifier<ExamSyncState>& sync, bool compact)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), sync_(sync), compact_(compact), shown_(sync.value()) {
  set_name("exam-sync-indicator");
  set_valign(Gtk::ALIGN_CENTER);
  fade_ = Gtk::make_managed<CrossFade>(std::chrono::milliseconds(250));
  // Both faces stay in the cross-fade for the life of the indicator; their contents are what
  // changes.
  for (auto& face : faces_) {
    face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    face->set_valign(Gtk::ALIGN_CENTER);
    fade_->add(*face);
  }
  pack_start(*fade_, Gtk::PACK_SHRINK);
  // Only the front face gets contents now. The other stays empty until the first change of state
  // paints it.
  paintFace(*faces_[front_], shown_);
  fade_->show_all();
  fade_->set_visible_child(*faces_[front_]);
  const ExamSyncLook look = examSyncLook(shown_);
  set_tooltip_text(look.sentence);
  if (auto acc = get_accessible()) {
    acc->set_role(Atk::ROLE_STATUSBAR);
    acc->set_name(look.sentence);
  }
  // Listening starts last, when the faces that apply() works on exist. The notifier is held by
  // reference and has to outlive the indicator.
  listening_ = sync_.addListener([this] { apply(); });
}

ExamSyncIndicator::~ExamSyncIndicator() = default;

// Rebuilds a face from nothing, so it can be called again and again on the same box. In compact
// form the label is left out and the tooltip carries the wording.
void ExamSyncIndicator::paintFace(Gtk::Box& face, ExamSyncState state) {
  // get_children() returns a separate vector, so deleting a child, which also takes it out of the
  // box, does not disturb the loop.
  for (Gtk::Widget* child : face.get_children()) delete child;
  const ExamSyncLook look = examSyncLook(state);
  face.pack_start(*Gtk::make_managed<GlyphIcon>(look.icon, 16, look.colour), Gtk::PACK_SHRINK);
  if (!compact_)
    face.pack_start(*exampaint::label(look.label, 12.5, 600, look.colour), Gtk::PACK_SHRINK);
  face.show_all();
}

// A notification with the state already shown ends early, without a fade or a new announcement.
// Otherwise front_ flips between 0 and 1, so the third state is drawn on the face that held the
// first. If changes come faster than the 250 ms fade, the face still fading out is the one
// repainted.
void ExamSyncIndicator::apply() {
  const ExamSyncState next = sync_.value();
  if (next == shown_) return;
  shown_ = next;
  // The new state comes in on the other face while the old one fades out.
  front_ = 1 - front_;
  // The face is filled before the fade starts; otherwise it would come in with the contents of an
  // earlier state, or empty.
  paintFace(*faces_[front_], shown_);
  fade_->show(*faces_[front_]);
  const ExamSyncLook look = examSyncLook(shown_);
  set_tooltip_text(look.sentence);
  // A status bar whose name changes: screen readers speak the new sentence.
  if (auto acc = get_accessible()) acc->set_name(look.sentence);
}

}  // namespace pexaro
