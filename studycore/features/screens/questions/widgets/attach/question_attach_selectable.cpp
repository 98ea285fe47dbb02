/*
 * Builds the attach-mode wrapper around a question card and the bar that confirms the picks. A tap
 * on a strip goes to the shared controller, whose notification calls refresh() in the wrapper and
 * in the bar; both rebuild their contents from the controller's state and keep no picks of their
 * own. In the wrapper, painters read the animated picked_ value at draw time, so an animation step
 * just stores the value and queues redraws.
 */
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"

#include <gtkmm.h>

#include <cmath>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/screens/questions_screen_rules.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"

namespace pexaro {

namespace {

constexpr char32_t kAttachClip = 0xE12D;  // paperclip
constexpr char32_t kAttachTick = 0xE06C;  // check
constexpr Color kAttachPurple = palette::kBrandPurple;
constexpr Color kAttachLilac{palette::kLightPurple};

// Ellipsized, so a long label shortens in a narrow window.
Gtk::Label* attachText(const std::string& text, double size, int weight, Color colour) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.ellipsize = true;
  auto* l = styledLabel(text, st);
  l->set_xalign(0);
  l->set_valign(Gtk::ALIGN_CENTER);
  return l;
}

}  // namespace

// Controller and display are held by reference and must outlive this widget. The card is not
// rebuilt: it is packed once into the frame below the strip, and refresh() replaces just the
// strip's row.
QuestionAttachSelectable::QuestionAttachSelectable(AiQuestionAttachment attachment,
                                                   QuestionAttachController& controller,
                                                   QuestionsDisplayNotifier& display,
                                                   Gtk::Widget& card)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6),
      attachment_(std::move(attachment)),
      controller_(controller),
      display_(display) {
  set_name("attach-selectable");
  strip_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  strip_->set_name("attach-strip");
  strip_->setPadding({12, 9, 12, 9});
  strip_->setHoverable(true);
  strip_->setPainter([this](cairo_t* cr, double w, double h) {
    // The hover fill applies only while the question can still be picked; a selected or blocked
    // strip ignores the pointer.
    const bool hover = state_ == AttachStripState::available && strip_->hovered();
    const Color restFill = hover ? display_.surfaceMedium() : display_.surfaceLight();
    // The half-pixel inset puts the 1-pixel border on whole pixels, which keeps it sharp.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
    // picked_ runs from 0 to 1 and blends the resting colours into the purple ones; at 0.5 fill
    // and border are halfway.
    canvas::setColour(cr, Color::lerp(restFill, kAttachPurple.withOpacity(0.16), picked_));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    canvas::setColour(cr, Color::lerp(display_.borderDefault(), kAttachPurple, picked_));
    cairo_stroke(cr);
  });
  strip_->setOnTap([this] { tapStrip(); });
  pack_start(*strip_, Gtk::PACK_SHRINK);
  frame_ = Gtk::make_managed<Surface>();
  // Leaves room for the frame's outline: a 2-pixel line centred 1 pixel inside the edge covers
  // exactly these 2 pixels, so the card does not overlap it.
  frame_->setPadding({2, 2, 2, 2});
  frame_->setPainter([this](cairo_t* cr, double w, double h) {
    if (picked_ <= 0) return;
    canvas::roundedRect(cr, 1, 1, w - 2, h - 2, 18);
    cairo_set_line_width(cr, 2);
    canvas::setColour(cr, kAttachPurple.withOpacity(picked_));
    cairo_stroke(cr);
  });
  frame_->box().pack_start(card, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*frame_, Gtk::PACK_SHRINK);
  changed_ = controller_.addListener([this] { refresh(); });
  // The first look shows at once.
  looks_.showAtOnceThisTurn();
  // Comes after the strip and the frame are created, because refresh() uses both.
  refresh();
}

// Changes nothing here directly: the controller notifies on success, and the listener set in the
// constructor brings the new state back through refresh().
void QuestionAttachSelectable::tapStrip() {
  if (state_ == AttachStripState::blocked) return;
  // Desktops have no haptic motor: the selection click is left out.
  controller_.toggle(attachment_);
}

void QuestionAttachSelectable::refresh() {
  state_ = attachStripState(controller_.mode(), attachment_);
  if (stripRow_) {
    strip_->box().remove(*stripRow_);
    delete stripRow_;
  }
  // The row is new on each refresh, but picked_ belongs to the wrapper, so the new check box is
  // painted from the value already reached and not from zero.
  stripRow_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  const bool selected = state_ == AttachStripState::selected;
  auto* box = Gtk::make_managed<Surface>();
  box->set_name(selected ? "attach-check-on" : "attach-check-off");
  box->set_size_request(20, 20);
  box->set_valign(Gtk::ALIGN_CENTER);
  box->setPainter([this](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 5);
    canvas::setColour(cr, kAttachPurple.withOpacity(picked_));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    canvas::setColour(cr, Color::lerp(display_.textTertiary(), kAttachPurple, picked_));
    cairo_stroke(cr);
  });
  auto* tick = Gtk::make_managed<GlyphIcon>(kAttachTick, 13, palette::kWhite);
  tick->set_halign(Gtk::ALIGN_CENTER);
  tick->set_valign(Gtk::ALIGN_CENTER);
  // Keeps the show_all() at the end from revealing the tick on an unselected strip. From then on
  // the animation alone decides whether it is visible.
  tick->set_no_show_all(!selected);
  box->box().pack_start(*tick, Gtk::PACK_EXPAND_WIDGET);
  stripRow_->pack_start(*box, Gtk::PACK_SHRINK);
  const Color ink = selected ? kAttachLilac : display_.textSecondary();
  stripRow_->pack_start(
      *attachText(std::string(attachStripLabel(state_)), 13, selected ? 600 : 500, ink),
      Gtk::PACK_EXPAND_WIDGET);
  auto* clip = Gtk::make_managed<GlyphIcon>(kAttachClip, 16, ink);
  clip->set_valign(Gtk::ALIGN_CENTER);
  stripRow_->pack_end(*clip, Gtk::PACK_SHRINK);
  strip_->box().pack_start(*stripRow_, Gtk::PACK_EXPAND_WIDGET);
  // Picking, and the limit's dimming, change over 150 ms.
  constexpr std::chrono::milliseconds kChange{150};
  // One value drives the tick, the check box, the strip and the frame, so they change together. On
  // release v falls from 1 to 0: at 0.4 the tick is still visible at 40 percent, and at 0 it is
  // hidden.
  qcard::easeRemembered(*strip_, looks_, "picked", selected ? 1 : 0, kChange, curves::easeOut,
                        [this, box, tick](double v) {
                          picked_ = v;
                          tick->set_visible(v > 0);
                          tick->set_opacity(v);
                          box->queue_draw();
                          strip_->queue_draw();
                          frame_->queue_draw();
                        });
  // Has its own key beside "picked", because a strip can be dimmed without its pick changing: when
  // another card takes the last place, this one goes from 1.0 to 0.45.
  qcard::easeRemembered(*strip_, looks_, "opacity",
                        state_ == AttachStripState::blocked ? 0.45 : 1.0, kChange, curves::easeOut,
                        [this](double v) { strip_->set_opacity(v); });
  // A blocked strip is disabled here as well as ignored in tapStrip(), and its cursor loses the
  // hand.
  strip_->setEnabled(state_ != AttachStripState::blocked);
  setPointerCursor(*strip_, state_ == AttachStripState::blocked ? "default" : "pointer");
  stripRow_->show_all();
  strip_->queue_draw();
  frame_->queue_draw();
}

AttachBottomBar::AttachBottomBar(QuestionsDisplayNotifier& display,
                                 QuestionAttachController& controller,
                                 std::function<void()> onConfirm)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12),
      display_(display),
      controller_(controller),
      onConfirm_(std::move(onConfirm)) {
  set_name("attach-bottom-bar");
  set_app_paintable(true);
  // Connected to run before the default drawing and returning false, so the background and the
  // 1-pixel top line are painted first and the children are then drawn over them.
  signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), display_.cardBackground());
        cr->paint();
        canvas::setColour(cr->cobj(), display_.borderSubtle());
        cr->rectangle(0, 0, get_allocated_width(), 1);
        cr->fill();
        return false;
      },
      false);
  changed_ = controller_.addListener([this] { refresh(); });
  // The text colours are fixed when the labels are built, so a display change needs a full refresh
  // and not just a redraw.
  displayChanged_ = display_.addListener([this] { refresh(); });
  refresh();
}

void AttachBottomBar::refresh() {
  // get_children() returns a separate list, so removing children during the loop does not disturb
  // the iteration.
  for (auto* c : get_children()) {
    remove(*c);
    delete c;
  }
  const int count = controller_.count();
  auto* text = attachText(attachBarText(count, controller_.limit()), 13, 500,
                          count > 0 ? display_.textPrimary() : display_.textSecondary());
  text->set_margin_start(16);
  text->set_margin_top(12);
  text->set_margin_bottom(12);
  pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  pill->set_name("attach-confirm");
  pill->setPadding({16, 9, 18, 9});
  pill->set_valign(Gtk::ALIGN_CENTER);
  pill->set_margin_end(16);
  pill->setShadowClip(12);
  pill->setPainter([](cairo_t* cr, double w, double h) {
    // The shadow is painted before the pill so that the fill covers its inner part. A radius of
    // half the height gives fully round ends at any text size.
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(h / 2),
                      {kAttachPurple.withOpacity(0.30), 12, 0, 3, 0});
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, kAttachPurple);
    cairo_fill(cr);
  });
  auto* clip = Gtk::make_managed<GlyphIcon>(kAttachClip, 15, palette::kWhite);
  clip->set_valign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*clip, Gtk::PACK_SHRINK);
  pill->box().pack_start(*attachText(attachButtonLabel(count), 13, 600, palette::kWhite),
                         Gtk::PACK_SHRINK);
  // Needs at least one pick and a callback that is set. Otherwise the pill gets no tap handler and
  // rests at 0.4 opacity.
  const bool live = count > 0 && onConfirm_;
  if (live) {
    pill->setOnTap(onConfirm_);
    setPointerCursor(*pill);
  }
  // The remembered values belong to the bar, not to the pill, so they last although each refresh
  // builds a new pill.
  qcard::easeRemembered(*pill, looks_, "confirm", live ? 1.0 : 0.4, std::chrono::milliseconds(150),
                        curves::easeOut, [pill](double v) { pill->set_opacity(v); });
  pack_end(*pill, Gtk::PACK_SHRINK);
  show_all();
  queue_draw();
}

}  // namespace pexaro
