/*
 * Builds the prompt that asks whether the first exam phase was passed, and a panel that folds its
 * content under a tappable header. A tap on either answer of the prompt spawns one coroutine,
 * which writes the stage through the controller and then reports by toast or callback, provided
 * the screen still lives. The folding panel keeps one flag for its state. A toggle flips that
 * flag, shows or hides the content at once and sends an animated value to its new target, which
 * the arrow reads on every draw.
 */
#include "features/screens/study_cycle/group/group_detail_panels.h"

#include <gtkmm.h>

#include <chrono>
#include <cmath>

#include "core/async/task.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/group/group_detail_rules.h"
#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

constexpr char32_t kDpIconStage = 0xE0D1;  // flag
const Color kDpLilac{palette::kLightPurple}, kDpGrey{palette::kSecondaryText},
    kDpMuted{palette::kTertiaryText}, kDpEdge{palette::kOutline}, kDpFace{palette::kSurface};

Gtk::Label* dpLabel(const std::string& text, double size, int weight, Color colour) {
  auto* l = cycle::sheetLabel(text, size, weight, colour, true);
  l->set_xalign(0);
  return l;
}

// An outlined button whose look follows its enabled state.
Surface* dpOutlined(const std::string& name, const std::string& text, Color textColour,
                    Color border, bool enabled, std::function<void()> onTap) {
  // The enabled state is read once, while the button is built: text colour, hover, cursor, tap
  // handler and border all follow from it. Changing it later means building a new button.
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  b->set_name(name);
  b->setPadding({12, 10, 12, 10});
  const Color shown = enabled ? textColour : textColour.withOpacity(0.4);
  auto* label = cycle::sheetLabel(text, 13.5, 700, shown);
  label->set_halign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*label, true, true);
  b->setHoverable(enabled);
  b->setEnabled(enabled);
  // A disabled button gets no tap handler at all, so the callback can't run even if a tap were
  // delivered.
  if (enabled) {
    b->setCursorName("pointer");
    b->setOnTap(std::move(onTap));
  }
  // The painter holds the raw pointer of the surface that stores it, so both end together. It asks
  // for the hover state on each paint, while border and enabled are copies from build time.
  b->setPainter([b, border, enabled](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 10, b->hovered() ? palette::kWhiteA14 : Color(0),
                         enabled ? border : border.withOpacity(0.4));
  });
  return b;
}

// The group, the callback and the lifetime observer are taken by value because the coroutine goes
// on after the tap handler has returned. The controller is a reference and has to outlive the
// write.
Task<void> dpAnswer(StudyCycleController& controller, LifetimeObserver alive, Gtk::Widget* screen,
                    StudyCycleGroup group, int64_t stage, std::function<void()> onNotPassed) {
  const bool ok = co_await controller.setGroupStage(group.id, stage);
  // The screen may have been destroyed while the write was pending, so this check must stay ahead
  // of every use of the screen pointer and of the callback, which may reach into the same screen.
  if (!alive) co_return;
  if (!ok) {
    AppMessage::error(*screen, controller.error().value_or("Não deu para salvar."));
    co_return;
  }
  // Stage 2 means passed and gets its toast here. The other answer, stage 1, shows nothing itself
  // and leaves the follow-up to the callback, which may be empty.
  if (stage == 2)
    AppMessage::success(*screen, std::string(stagePassedToast(group)));
  else if (onNotPassed)
    onNotPassed();
}

}  // namespace

StagePromptBanner::StagePromptBanner(const StudyCycleGroup& group, StudyCycleController& controller,
                                     Gtk::Widget& screen, std::function<void()> onNotPassed)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("stage-prompt");
  const Color colour = parseHexColor(group.colorHex);
  CyclePanelStyle style;
  style.border = colour.withOpacity(0.45);
  style.padding = EdgeInsets::all(14);
  auto* panel = Gtk::make_managed<CyclePanel>(style);
  panel->box().set_spacing(12);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* icon = Gtk::make_managed<GlyphIcon>(kDpIconStage, 20, AppTheme::readableOnDark(colour));
  icon->set_valign(Gtk::ALIGN_START);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(*dpLabel(stagePromptQuestion(group), 14, 600, palette::kWhite),
                  Gtk::PACK_EXPAND_WIDGET);
  panel->box().pack_start(*row, Gtk::PACK_SHRINK);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  buttons->set_homogeneous(true);
  // Sampled once: buttons built while the controller is busy stay disabled for the life of this
  // banner, so it has to be rebuilt when the controller is free again.
  const bool enabled = !controller.busy();
  // The group is copied, since the constructor's reference may be gone by the time of a tap.
  // Controller and screen are held by reference and must outlive the banner. Both buttons copy
  // this closure and differ only in the stage they pass.
  auto answer = [&controller, &screen, group, onNotPassed](int64_t stage) {
    spawn(dpAnswer(controller, widgetLifetime(screen), &screen, group, stage, onNotPassed));
  };
  const Color readable = AppTheme::readableOnDark(colour);
  buttons->pack_start(
      *dpOutlined("stage-passed", "Passei", readable, readable, enabled, [answer] { answer(2); }),
      true, true);
  buttons->pack_start(*dpOutlined("stage-not-passed", "Não passei dessa vez", kDpGrey, kDpEdge,
                                  enabled, [answer] { answer(1); }),
                      true, true);
  panel->box().pack_start(*buttons, Gtk::PACK_SHRINK);
  pack_start(*panel, Gtk::PACK_SHRINK);
}

CollapsiblePanel::CollapsiblePanel(char32_t icon, const std::string& title,
                                   const std::string& subtitle, Gtk::Widget& content, bool open,
                                   std::function<void(bool)> onToggle)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
      content_(content),
      open_(open),
      onToggle_(std::move(onToggle)) {
  set_name("collapsible-panel");
  // The provider must exist before the animated value that is built on it. The members are
  // declared in the same order, so on destruction the value goes first and its provider after it.
  ticks_ = tickerProviderFor(*this);
  // The start value matches the initial state, 1.0 for open and 0.0 for closed, so the arrow
  // begins in its resting position.
  turn_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(180), open ? 1.0 : 0.0,
                                          curves::easeOut);

  auto* header = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_name("collapsible-header");
  header->setPadding({14, 12, 14, 12});
  header->setHoverable(true);
  header->setCursorName("pointer");
  header->setPainter([header](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, header->hovered() ? palette::kTile : kDpFace,
                         palette::kRaisedSurface);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 20, kDpLilac);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  header->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*dpLabel(title, 14.5, 700, palette::kWhite), Gtk::PACK_SHRINK);
  texts->pack_start(*dpLabel(subtitle, 12.5, 400, kDpMuted), Gtk::PACK_SHRINK);
  header->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  // The arrow points down when closed and turns half a turn to point up when open.
  auto* arrow = Gtk::make_managed<Gtk::DrawingArea>();
  arrow->set_size_request(20, 20);
  arrow->set_valign(Gtk::ALIGN_CENTER);
  // The origin moves to the centre of the 20 by 20 area, so the turn happens in place. At value 0
  // the tip lies at (0, 2.5), below the centre; at value 1 the angle is π and the tip lands at (0,
  // -2.5), above it.
  arrow->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_t* c = cr->cobj();
    cairo_translate(c, 10, 10);
    cairo_rotate(c, turn_->value() * M_PI);
    cairo_move_to(c, -5, -2.5);
    cairo_line_to(c, 0, 2.5);
    cairo_line_to(c, 5, -2.5);
    cairo_set_line_width(c, 2);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    canvas::setColour(c, kDpGrey);
    cairo_stroke(c);
    return true;
  });
  // The draw handler only reads the current value, so each change has to request a redraw or the
  // arrow would stand still during the turn.
  turn_->signalValue().connect([arrow] { arrow->queue_draw(); });
  header->box().pack_start(*arrow, Gtk::PACK_SHRINK);
  header->setOnTap([this] { toggle(); });
  pack_start(*header, Gtk::PACK_SHRINK);
  pack_start(content_, Gtk::PACK_SHRINK);
  content_.set_no_show_all(true);
  if (open_)
    content_.show_all();
  else
    content_.hide();
}

// Defined here because the header only forward-declares the two types held by unique_ptr, and
// deleting them needs their full definitions.
CollapsiblePanel::~CollapsiblePanel() = default;

// Content appears or vanishes at once, while the arrow takes 180 ms to follow. The callback runs
// last, so open() already returns the new state inside it.
void CollapsiblePanel::toggle() {
  open_ = !open_;
  turn_->setTarget(open_ ? 1.0 : 0.0);
  if (open_) {
    // GTK's show_all returns at once on a widget that has no_show_all set, so the flag is lifted
    // for this one call. Setting it again keeps a later show_all on a parent from revealing
    // content that was folded away.
    content_.set_no_show_all(false);
    content_.show_all();
    content_.set_no_show_all(true);
  } else {
    content_.hide();
  }
  if (onToggle_) onToggle_(open_);
}

}  // namespace pexaro
