/*
 * Builds and opens two celebration modals, one for a streak result and one for a gained level.
 * Both show functions make their content with buildBody, reveal its parts with show_all and hand
 * it to the OverlayHost, whose PushResult they return. The entrance of the parts is staggered by
 * fixed delays, while the counter, the rays, the confetti and the progress bar are started by map
 * handlers that first check for reduced motion. LevelUpOverlay connects the level-up dialog to a
 * feed and runs one celebration at a time, guarded by showing_ until the whole sequence has ended.
 */
#include "core/widgets/streak_level_up.h"

#include <gtkmm.h>

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/utils/app_assets.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/canvas.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/flexible_lottie.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/svg_image.h"

namespace pexaro {

using namespace palette;

namespace {

// A result that is complete from the start, returned when no modal opens, so a caller that awaits
// it carries on instead of waiting for a close that never comes.
PushResult completedResult() {
  auto slot = std::make_shared<PushResult::Slot>();
  slot->complete({});
  return PushResult(slot);
}

// Wraps a widget in its entrance animation; the three times are milliseconds. Callers pass
// scaleFrom 1 or slide 0 where they want no scaling or sliding.
Gtk::Widget* staged(Gtk::Widget& w, int delay, int fade, int move, double scaleFrom, double slide,
                    Curve curve = curves::easeOutCubic) {
  EntranceTiming s;
  s.delay = std::chrono::milliseconds(delay);
  s.fade = std::chrono::milliseconds(fade);
  s.move = std::chrono::milliseconds(move);
  s.scaleFrom = scaleFrom;
  s.slideFrom = slide;
  s.curve = curve;
  return Gtk::make_managed<StagedEntrance>(w, s);
}

Surface* pill(char32_t icon, const std::string& text, Color colour) {
  auto* p = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  p->setPadding(EdgeInsets::symmetric(12, 6));
  p->setPainter([colour](cairo_t* c, double w, double h) {
    // The half pixel inset puts the one pixel border on pixel centres, so it is drawn sharp and
    // whole instead of being cut by the widget's edge. A radius of h / 2 makes the ends fully
    // round.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, h / 2);
    canvas::setColour(c, colour.withOpacity(0.14));
    // Keeps the path, because the border below strokes the same outline.
    cairo_fill_preserve(c);
    canvas::setColour(c, colour.withOpacity(0.4));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  p->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 15, colour), Gtk::PACK_SHRINK);
  p->box().pack_start(*styledLabel(text, {13, 700, colour}), Gtk::PACK_SHRINK);
  return p;
}

// A wide button closing its modal: gradient (kept streak) or plain grey.
Surface* ctaButton(const std::string& label, bool gradient, Color glow) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  b->set_name("celebration-cta");
  b->set_size_request(-1, 56);
  b->setShadowClip(28);
  b->setPainter([gradient, glow](cairo_t* c, double w, double h) {
    const double bh = h;
    if (gradient) {
      // Painted before the button's shape, so that the gradient covers the inner part of the glow.
      canvas::boxShadow(c, 0, 0, w, bh, canvas::Radii::all(16),
                        BoxShadow{glow.withOpacity(0.35), 16, 0, 4, 0});
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
      cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.588, 0.0);
      cairo_pattern_add_color_stop_rgb(p, 1, kAccentGold.redF(), kAccentGold.greenF(),
                                       kAccentGold.blueF());
      canvas::roundedRect(c, 0, 0, w, bh, 16);
      cairo_set_source(c, p);
      cairo_fill(c);
      // The context took its own reference in cairo_set_source, so this drops only the one held
      // since the pattern was created.
      cairo_pattern_destroy(p);
    } else {
      canvas::roundedRect(c, 0, 0, w, bh, 16);
      canvas::setColour(c, Color(0xFF3A3A3A));
      cairo_fill(c);
    }
  });
  auto* l = styledLabel(label, {15, 800, gradient ? Color(0xFF2A1A05) : kWhite, 1.0});
  l->set_hexpand(true);
  l->set_xalign(0.5);
  b->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  // The modal is looked up from the button itself, so a body can be built without knowing its host
  // or its result. The handler is stored in the button it captures.
  b->setOnTap([b] { OverlayHost::closeModalOf(*b); });
  return b;
}

int todayIndex() {
  return streakTodayIndex(Clock::instance().nowMs());
}

// The streak's flame with its turning rays, glow and picture.
class Flame : public Gtk::Overlay {
 public:
  // Only an updated streak gets rays, the stronger glow and the trophy animation; other outcomes
  // get the tinted picture over a faint glow. The accent colours the rays, the glow and the
  // picture alike.
  Flame(bool updated, Color accent)
      : ticks_(*this),
        rays_(ticks_, std::chrono::milliseconds(14000)),
        updated_(updated),
        accent_(accent) {
    set_size_request(118, 118);
    set_halign(Gtk::ALIGN_CENTER);
    auto* back = Gtk::make_managed<Gtk::DrawingArea>();
    back->set_size_request(118, 118);
    back->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
      cairo_t* c = cr->cobj();
      const double w = 118, h = 118, cx = w / 2, cy = h / 2;
      if (updated_) {
        cairo_save(c);
        cairo_translate(c, cx, cy);
        // One run from 0 to 1 is a full turn in 14 seconds. Both ends give the same picture, so
        // the repeat shows no jump.
        cairo_rotate(c, rays_.value() * 2 * M_PI);
        for (int k = 0; k < 12; ++k) {
          // Twelve thin triangles, 30 degrees apart, start at radius 26. Those with an even k
          // reach radius 59 and the others about 42.5, which gives the long and short pattern.
          const double a = 2 * M_PI * k / 12, outer = (k % 2 == 0 ? 1.0 : 0.72) * w / 2;
          cairo_move_to(c, 26 * std::cos(a - 0.055), 26 * std::sin(a - 0.055));
          cairo_line_to(c, outer * std::cos(a), outer * std::sin(a));
          cairo_line_to(c, 26 * std::cos(a + 0.055), 26 * std::sin(a + 0.055));
          cairo_close_path(c);
        }
        canvas::setColour(c, accent_.withOpacity(0.13));
        cairo_fill(c);
        // Drops the rotation and the moved origin, since the glow below is placed in the widget's
        // own coordinates.
        cairo_restore(c);
      }
      // The round glow, faded out before the canvas edge.
      const double a = updated_ ? 0.35 : 0.10;
      cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w / 2);
      // For an updated streak the alpha falls from 0.35 at the centre to 0.21 at 55 percent of the
      // radius and 0 at the rim; otherwise it starts at 0.10 and passes 0.06.
      cairo_pattern_add_color_stop_rgba(g, 0, accent_.redF(), accent_.greenF(), accent_.blueF(), a);
      cairo_pattern_add_color_stop_rgba(g, 0.55, accent_.redF(), accent_.greenF(), accent_.blueF(),
                                        a * 0.6);
      cairo_pattern_add_color_stop_rgba(g, 1, accent_.redF(), accent_.greenF(), accent_.blueF(), 0);
      cairo_arc(c, cx, cy, w / 2, 0, 2 * M_PI);
      cairo_set_source(c, g);
      cairo_fill(c);
      cairo_pattern_destroy(g);
      return true;
    });
    add(*back);
    // An asset that can't be read becomes an empty text, so the rest of the celebration is still
    // built.
    const std::string svg =
        readAsset(updated ? "assets/icons/streak_ativo.svg" : "assets/icons/streak_desativado.svg")
            .value_or("");
    auto* picture = Gtk::make_managed<SvgImage>(svg, 58, 58);
    picture->setTint(accent);
    Gtk::Widget* centre = picture;
    // The picture is passed on to the animation widget in this case, and only the widget left in
    // `centre` is added to the overlay.
    if (updated)
      centre = FlexibleLottie::asset("assets/lottie/trophy.lottie", *picture, 86, false, 86);
    centre->set_halign(Gtk::ALIGN_CENTER);
    centre->set_valign(Gtk::ALIGN_CENTER);
    add_overlay(*centre);
    // A new value only queues a redraw of the background; the draw handler above reads the angle
    // from rays_ when it runs.
    rays_.signalValue().connect([back] { back->queue_draw(); });
  }
  // Called once the body is on screen and motion is allowed. Without an updated streak it does
  // nothing, as no rays are drawn then.
  void startRays() {
    if (updated_) rays_.repeat(false);
  }

 private:
  // Must stay declared before rays_, which is constructed from it: members are built in this order
  // and destroyed in reverse.
  WidgetTickerProvider ticks_;
  AnimationController rays_;
  bool updated_;
  Color accent_;
};

// The counter: eased from its start to the streak, with a swell that ends at normal size.
class Counter : public Gtk::Label {
 public:
  Counter(int from, int to, Color accent)
      : ticks_(*this),
        anim_(ticks_, std::chrono::milliseconds(900)),
        from_(from),
        to_(to),
        accent_(accent) {
    set_name("streak-counter");
    anim_.signalValue().connect([this] { refresh(); });
    // Sets the start number and style now, because the label is visible before run is called.
    refresh();
  }
  void run() { anim_.forward(); }
  // The end state without animation, for reduced motion. Refreshing explicitly means the final
  // number does not depend on setValue emitting a change.
  void jumpToEnd() {
    anim_.setValue(1);
    refresh();
  }

 private:
  void refresh() {
    const double p = anim_.value();
    set_text(std::to_string(streakCounterAt(from_, to_, p)));
    // The sine is 0 at both ends and 1 halfway, so the size goes from 64 to 67.84 and back to 64.
    applyLabelStyle(
        *this, {64 * (1 + 0.06 * std::sin(M_PI * p)), 900, accent_, 0, 1.0, false, false, 0.5});
  }
  // Comes before anim_ for the same reason as in Flame: the controller is built on it and has to
  // be destroyed first.
  WidgetTickerProvider ticks_;
  AnimationController anim_;
  int from_, to_;
  Color accent_;
};

}  // namespace

// Stacks the parts in a column with a confetti layer over it. Their delays mostly follow the
// layout, from 0 ms for the flame to 780 ms for the button, but the label enters at 250 ms, before
// the counter above it at 350 ms. Starting the counter, the rays and the confetti is left to the
// map handler at the end.
Gtk::Widget* StreakSheet::buildBody(const StreakCelebration& r, std::optional<int> xpGained,
                                    bool dialog, int today) {
  const StreakTexts t = streakTextsOf(r, today, xpGained);
  const bool updated = r.status == StreakOutcome::updated;
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->set_name(dialog ? "streak-dialog" : "streak-sheet");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_bottom(dialog ? 24 : 16);
  overlay->add(*column);

  if (dialog) {
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    bar->set_margin_top(12);
    auto* close = Gtk::make_managed<Surface>();
    close->set_name("streak-close");
    close->set_size_request(36, 36);
    close->box().set_center_widget(*Gtk::make_managed<GlyphIcon>(0xE1B2, 18, kSecondaryText));
    close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
    OverlayHost::attachTooltip(*close, "Fechar");
    bar->pack_end(*close, Gtk::PACK_SHRINK);
    column->pack_start(*bar, Gtk::PACK_SHRINK);
  } else {
    auto* handle = sheetGrabber(kTertiaryText, 36);
    handle->set_margin_top(10);
    handle->set_margin_bottom(18);
    column->pack_start(*handle, Gtk::PACK_SHRINK);
  }
  auto* flame = Gtk::make_managed<Flame>(updated, t.accent);
  column->pack_start(*staged(*flame, 0, 300, 700, 0.35, 0, curves::elasticOut), Gtk::PACK_SHRINK);
  auto* counter = Gtk::make_managed<Counter>(t.counterFrom, r.newStreak, t.accent);
  column->pack_start(*staged(*counter, 350, 300, 450, 0.8, 0), Gtk::PACK_SHRINK);
  auto* label = styledLabel(t.label, {16, 700, t.accent, 0.5, 0, false, false, 0.5});
  label->set_name("streak-label");
  column->pack_start(*staged(*label, 250, 300, 300, 1, 0), Gtk::PACK_SHRINK);

  auto* week = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  week->set_name("streak-week");
  week->set_halign(Gtk::ALIGN_CENTER);
  week->set_margin_top(22);
  for (int i = 0; i < 7; ++i) {
    auto* day = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    // Lit days come from the texts, while today is matched by index, so today can be unlit. An
    // index outside 0 to 6 would highlight no day in this row.
    const bool lit = t.lit[static_cast<std::size_t>(i)], isToday = i == today;
    auto* circle = Gtk::make_managed<Surface>();
    circle->set_name(lit ? "day-lit" : "day");
    circle->set_size_request(38, 38);
    circle->setShadowClip(14);
    // The painter runs long after this function has returned, so it captures a copy of the colour
    // and not a reference into `t`.
    const Color accent = t.accent;
    circle->setPainter([lit, isToday, accent](cairo_t* c, double w, double h) {
      // Today is marked in one of two ways: by a glow when its circle is lit, or by the ring below
      // when it is not.
      if (lit && isToday)
        canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(w / 2),
                          BoxShadow{accent.withOpacity(0.5), 12, 0, 0, 0});
      cairo_arc(c, w / 2, h / 2, 19, 0, 2 * M_PI);
      canvas::setColour(c, lit ? accent : Color(0xFF333333));
      cairo_fill(c);
      if (isToday && !lit) {
        cairo_arc(c, w / 2, h / 2, 18, 0, 2 * M_PI);
        canvas::setColour(c, accent.withOpacity(0.55));
        cairo_set_line_width(c, 2);
        cairo_stroke(c);
      }
    });
    if (lit)
      circle->box().set_center_widget(*Gtk::make_managed<GlyphIcon>(0xE06C, 18, Color(0xFF1A1A1A)));
    // The circles pop in from left to right at 520, 580 and so on up to 880 ms, after the row
    // itself has begun to fade in at 450 ms.
    day->pack_start(*staged(*circle, 520 + 60 * i, 200, 420, 0.5, 0, curves::easeOutBack),
                    Gtk::PACK_SHRINK);
    day->pack_start(*styledLabel(kWeekDayLabels[static_cast<std::size_t>(i)],
                                 {11, isToday ? 700 : 500, isToday ? accent : kTertiaryText, 0, 0,
                                  false, false, 0.5}),
                    Gtk::PACK_SHRINK);
    week->pack_start(*day, Gtk::PACK_SHRINK);
  }
  column->pack_start(*staged(*week, 450, 350, 350, 1, 0.08, curves::easeOut), Gtk::PACK_SHRINK);

  // The row is made only when it has a badge to hold; an empty box would still add its top margin
  // of 18 to the column.
  if (t.xpBadge || t.bonusBadge) {
    auto* badges = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    badges->set_halign(Gtk::ALIGN_CENTER);
    badges->set_margin_top(18);
    if (t.xpBadge) badges->pack_start(*pill(0xE1B4, *t.xpBadge, kLightPurple), Gtk::PACK_SHRINK);
    if (t.bonusBadge)
      badges->pack_start(*pill(0xE36F, *t.bonusBadge, kAccentGold), Gtk::PACK_SHRINK);
    column->pack_start(*staged(*badges, 600, 350, 300, 1, 0.1), Gtk::PACK_SHRINK);
  }
  auto* message = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  message->set_margin_top(18);
  message->pack_start(*styledLabel(t.message.first, {14, 500, kWhite, 0, 0, false, false, 0.5}),
                      Gtk::PACK_SHRINK);
  message->pack_start(
      *styledLabel(t.message.second, {14, 400, kSecondaryText, 0, 0, false, false, 0.5}),
      Gtk::PACK_SHRINK);
  column->pack_start(*staged(*message, 680, 350, 350, 1, 0), Gtk::PACK_SHRINK);
  auto* cta = ctaButton(t.cta, updated, t.accent);
  cta->set_margin_top(22);
  column->pack_start(*staged(*cta, 780, 350, 350, 1, 0.15, curves::easeOut), Gtk::PACK_SHRINK);

  // Lies above the whole column and is added for every outcome, though it fires only for an
  // updated streak. Pass-through is needed so that it does not take the clicks meant for the
  // buttons under it.
  auto* confetti = Gtk::make_managed<ConfettiLayer>(streakConfetti(), 0.5, 0);
  overlay->add_overlay(*confetti);
  overlay->set_overlay_pass_through(*confetti, true);
  // Reduced motion is read when the body is mapped, not when it is built. In that case the final
  // number appears at once, and neither the rays, the confetti nor the timer starts. The captured
  // widgets all live inside the overlay that owns this handler.
  overlay->signal_map().connect([overlay, flame, counter, confetti, updated] {
    if (AppMotion::isReduced(MotionPreferences::contextFor(overlay))) {
      counter->jumpToEnd();
      return;
    }
    flame->startRays();
    // The main loop owns the timeout, so it can fire after the sheet has been closed. The token is
    // tested before the raw pointers are used, as they dangle once the overlay is destroyed.
    auto alive = widgetLifetime(*overlay);
    Glib::signal_timeout().connect_once(
        [alive, counter, confetti, updated] {
          if (!alive) return;
          // At 480 ms the counter is still in its own entrance, which began at 350 ms, so the
          // number starts to climb while it appears.
          counter->run();
          if (updated) confetti->fire();
        },
        480);
  });
  return overlay;
}

PushResult StreakSheet::show(Gtk::Widget& context, const StreakCelebration& result, bool forceShow,
                             std::optional<int> xpGained, std::function<void()> clearPending) {
  if (!streakSheetShows(result, forceShow)) return completedResult();
  // Runs once it is decided that this result is to be shown, and before the host is looked up, so
  // the pending mark is cleared even when there is no host. An empty function is skipped.
  if (clearPending) clearPending();
  // Spawned and not awaited, so opening the modal does not wait for the sound. Only the effect is
  // read from these texts; the body gets the real day index further down.
  if (const char* effect = streakTextsOf(result, 0).effect) spawn(AudioHelper::play(effect));
  OverlayHost* host = OverlayHost::of(context);
  if (!host) return completedResult();
  // One width decides both the layout of the body and the kind of modal, so a close bar goes with
  // the dialog and a grabber with the sheet.
  const bool wide = windowMetricsOf(context).width >= 700;
  const bool updated = result.status == StreakOutcome::updated;
  const Color accent = streakTextsOf(result, 0).accent;
  Gtk::Widget* body = buildBody(result, xpGained, wide, todayIndex());
  auto* panel = Gtk::make_managed<Surface>();
  panel->box().pack_start(*body, Gtk::PACK_EXPAND_WIDGET);
  // The overlay shows its frame only: the celebration's own parts are shown here.
  panel->show_all();
  if (wide) {
    panel->setShadowClip(48);
    panel->setPainter([accent, updated](cairo_t* c, double w, double h) {
      canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(28),
                        BoxShadow{accent.withOpacity(updated ? 0.18 : 0.06), 40, 0, 0, 0});
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 28);
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
      const Color top = Color::lerp(kSurface, accent, updated ? 0.10 : 0.03);
      cairo_pattern_add_color_stop_rgb(p, 0, top.redF(), top.greenF(), top.blueF());
      // The last stop sits at half height and cairo extends its colour, so the accent tint fades
      // out by the middle and the lower half is plain surface.
      cairo_pattern_add_color_stop_rgb(p, 0.5, kSurface.redF(), kSurface.greenF(),
                                       kSurface.blueF());
      cairo_set_source(c, p);
      cairo_fill_preserve(c);
      cairo_pattern_destroy(p);
      canvas::setColour(c, accent.withOpacity(0.26));
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
    DialogOptions o;
    o.barrier = Color(0xBD000000);
    o.maxWidth = 440;
    o.insetH = 32;
    o.insetV = 48;
    o.duration = std::chrono::milliseconds(360);
    return host->showDialog(*panel, o);
  }
  panel->setPainter([](cairo_t* c, double w, double h) {
    // The shape runs 24 pixels past the bottom of the panel, which keeps its lower edge out of
    // view.
    canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
    canvas::setColour(c, kSurface);
    cairo_fill(c);
  });
  SheetOptions o;
  o.barrier = Color(0x59000000);
  o.maxHeightFraction = 0.88;
  // Sheets are used below a width of 700, so the cap of 460 applies only between 600 and 700, for
  // example at 650. Narrower windows pass 0.
  o.maxWidth = windowMetricsOf(context).width > 600 ? 460 : 0;
  return host->showSheet(*panel, o);
}

// ---- Level-up ------------------------------------------------------------------------------

Gtk::Widget* LevelUpDialog::buildBody(const LevelUpInfo& info) {
  // This panel is both the content and the painted frame, so show hands it to the host without
  // another wrapper. The parts enter in layout order, from 0 ms for the icon to 1180 ms for the
  // button.
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->set_name("level-up");
  panel->setPadding({28, 28, 28, 24});
  panel->setPainter([](cairo_t* c, double w, double h) {
    // An inset of half the line width keeps the 1.5 pixel border wholly inside the panel.
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 24);
    canvas::setColour(c, kSurface);
    cairo_fill_preserve(c);
    canvas::setColour(c, kBrandPurple);
    cairo_set_line_width(c, 1.5);
    cairo_stroke(c);
  });
  Gtk::Box& col = panel->box();
  auto* icon = Gtk::make_managed<Surface>();
  icon->set_size_request(74, 74);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->setPainter([](cairo_t* c, double w, double h) {
    cairo_arc(c, w / 2, h / 2, 37, 0, 2 * M_PI);
    canvas::setColour(c, kBrandPurple);
    cairo_fill(c);
  });
  icon->box().set_center_widget(*Gtk::make_managed<GlyphIcon>(0xE36F, 36, kAccentGold));
  col.pack_start(*staged(*icon, 0, 280, 750, 0.2, 0, curves::elasticOut), Gtk::PACK_SHRINK);
  auto* title = styledLabel(levelUpTitle(info), {24, 800, kWhite, 1.0, 0, false, false, 0.5});
  title->set_name("level-up-title");
  title->set_margin_top(18);
  col.pack_start(*staged(*title, 180, 300, 300, 1, 0.25, curves::easeOut), Gtk::PACK_SHRINK);
  auto* badge = pill(0xE176, "Nível " + std::to_string(info.newLevel), kAccentGold);
  badge->set_halign(Gtk::ALIGN_CENTER);
  badge->set_margin_top(12);
  col.pack_start(*staged(*badge, 280, 350, 350, 0.8, 0), Gtk::PACK_SHRINK);
  auto* progress = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  progress->set_margin_top(20);
  auto* ends = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  ends->pack_start(
      *styledLabel("Nível " + std::to_string(info.oldLevel), {12, 600, kSecondaryText}),
      Gtk::PACK_SHRINK);
  ends->pack_end(*styledLabel("Nível " + std::to_string(info.newLevel), {12, 600, kAccentGold}),
                 Gtk::PACK_SHRINK);
  progress->pack_start(*ends, Gtk::PACK_SHRINK);
  // Built empty and left at 0 here; the map handler at the end sets it to 1. The motion has to be
  // set before that, or the change would not use this duration and curve.
  auto* bar = Gtk::make_managed<AppProgressBar>(0, kAccentGold, 15);
  bar->set_name("level-up-bar");
  // From empty to full over 1500 ms, easing out.
  bar->setMotion(std::chrono::milliseconds(1500), curves::easeOutCubic);
  progress->pack_start(*bar, Gtk::PACK_SHRINK);
  col.pack_start(*staged(*progress, 350, 300, 300, 1, 0), Gtk::PACK_SHRINK);
  auto* xp = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  xp->set_halign(Gtk::ALIGN_CENTER);
  xp->set_margin_top(14);
  xp->pack_start(*Gtk::make_managed<GlyphIcon>(0xE1B4, 15, kLightPurple), Gtk::PACK_SHRINK);
  auto* xpText = styledLabel(levelUpXpText(info.newXp), {13, 600, kLightPurple});
  xpText->set_name("level-up-xp");
  xp->pack_start(*xpText, Gtk::PACK_SHRINK);
  // Enters at 900 ms, while the bar is still filling: that starts at 500 ms and takes until about
  // 2000 ms.
  col.pack_start(*staged(*xp, 900, 350, 300, 1, 0.1), Gtk::PACK_SHRINK);
  const auto message = levelUpMessage(info);
  auto* msg = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  msg->set_margin_top(14);
  msg->pack_start(*styledLabel(message.first, {14, 500, kWhite, 0, 0, true, false, 0.5}),
                  Gtk::PACK_SHRINK);
  msg->pack_start(*styledLabel(message.second, {14, 400, kSecondaryText, 0, 0, true, false, 0.5}),
                  Gtk::PACK_SHRINK);
  col.pack_start(*staged(*msg, 1050, 350, 350, 1, 0), Gtk::PACK_SHRINK);
  // The banner is optional, and the button after it keeps its delay of 1180 ms either way.
  if (levelUpShowsAiBanner(info)) {
    auto* banner = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    banner->set_name("level-up-ai");
    banner->set_margin_top(16);
    banner->setPadding(EdgeInsets::all(14));
    banner->setPainter([](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 14);
      canvas::setColour(c, kBrandPurple.withOpacity(0.18));
      cairo_fill_preserve(c);
      canvas::setColour(c, kLightPurple.withOpacity(0.45));
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
    auto* sparkles =
        Gtk::make_managed<SvgImage>(readAsset("assets/icons/sparkles.svg").value_or(""), 28, 28);
    sparkles->setTint(kAccentGold);
    banner->box().pack_start(*sparkles, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*styledLabel("Você Desbloqueou o Pexaro AI!", {14, 700, kWhite, 0, 0, true}),
                      Gtk::PACK_SHRINK);
    texts->pack_start(*styledLabel("Agora você pode usar a IA para estudar.",
                                   {12, 400, kSecondaryText, 0, 0, true}),
                      Gtk::PACK_SHRINK);
    banner->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    col.pack_start(*staged(*banner, 1150, 400, 350, 1, 0.12, curves::easeOut), Gtk::PACK_SHRINK);
  }
  // The one control in this body that closes the dialog, as there is no close bar like the one in
  // the streak dialog.
  auto* cta = ctaButton("INCRÍVEL!", true, kAccentGold);
  cta->set_margin_top(20);
  col.pack_start(*staged(*cta, 1180, 350, 350, 1, 0.15, curves::easeOut), Gtk::PACK_SHRINK);
  panel->signal_map().connect([panel, bar] {
    // The bar fills from the old level to the new one, 500 ms after the body shows.
    if (AppMotion::isReduced(MotionPreferences::contextFor(panel))) return bar->setValue(1);
    // The bar is a descendant of the panel, so the panel's token also tells whether the bar still
    // exists when the timeout fires.
    auto alive = widgetLifetime(*panel);
    Glib::signal_timeout().connect_once(
        [alive, bar] {
          if (alive) bar->setValue(1);
        },
        500);
  });
  return panel;
}

// The sound is started first and not waited for, so it plays even when there is no host and the
// result completes at once.
PushResult LevelUpDialog::show(Gtk::Widget& context, const LevelUpInfo& info) {
  spawn(AudioHelper::play("levelUp"));
  OverlayHost* host = OverlayHost::of(context);
  if (!host) return completedResult();
  DialogOptions o;
  o.barrier = Color(0x8A000000);
  const bool wide = windowMetricsOf(context).width >= 600;
  o.maxWidth = wide ? 430 : 400;
  o.duration = std::chrono::milliseconds(300);
  Gtk::Widget* body = buildBody(info);
  // The size request is a minimum and maxWidth a cap, so both at 430 fix the width in wide
  // windows. In narrow ones the body may be smaller, up to 400. The height stays natural.
  if (wide) body->set_size_request(430, -1);
  // Its parts are built hidden, and nothing else shows them: over a page that was shown
  // before, the dialog was an empty frame with no button to close it.
  body->show_all();
  return host->showDialog(*body, o);
}

// Takes over the feed and listens for changes. The member is tested because the parameter has been
// moved from, and a null signal leaves the overlay as a plain container. The signal is not owned
// here.
LevelUpOverlay::LevelUpOverlay(Gtk::Widget& child, LevelUpFeed feed) : feed_(std::move(feed)) {
  set_name("level-up-overlay");
  add(child);
  if (feed_.changed) connection_ = feed_.changed->connect([this] { onChanged(); });
}

// The slot captures this object and the signal belongs to someone else, so a later notification
// would otherwise call into a destroyed overlay.
LevelUpOverlay::~LevelUpOverlay() {
  connection_.disconnect();
}

// Leaves before consume while a celebration is running, because consume takes the level-up out of
// the feed; one that arrives meanwhile is left for a later notification. A notification without a
// pending level-up ends here too.
void LevelUpOverlay::onChanged() {
  if (showing_ || !feed_.consume) return;
  auto info = feed_.consume();
  if (!info) return;
  if (feed_.triggerLevelCheck) feed_.triggerLevelCheck(info->newLevel);
  // Set before the coroutine is spawned, so a notification that comes while it is suspended finds
  // the flag already up.
  showing_ = true;
  spawn(celebrate(*info));
}

// Shows the dialog, waits for it to close, then offers the AI unlock if the feed asks for it. The
// info is taken by value because the coroutine outlives the local variable in onChanged.
Task<void> LevelUpOverlay::celebrate(LevelUpInfo info) {
  // Taken while the overlay surely exists. The overlay can be destroyed during a wait, so the
  // token is checked after a co_await before a member is touched again.
  auto alive = widgetLifetime(*this);
  co_await yieldToLoop();  // after the current frame
  if (!alive) co_return;
  try {
    co_await LevelUpDialog::show(*this, info);
    if (!alive) co_return;
    // An empty function counts as no and skips the unlock. If the answer is no, the check at the
    // end of the coroutine covers an overlay that went away during this wait.
    if (feed_.shouldCelebrateAi && co_await feed_.shouldCelebrateAi()) {
      if (!alive) co_return;
      if (feed_.showAiUnlock) co_await feed_.showAiUnlock(*this);
    }
  } catch (...) {
    // Lowers the flag before passing the error on; left up, it would make onChanged ignore all
    // later level-ups.
    if (alive) showing_ = false;
    throw;
  }
  // Reached only after the unlock, if there was one, has closed as well, so a new level-up can't
  // open a dialog over it.
  if (alive) showing_ = false;
}

}  // namespace pexaro
