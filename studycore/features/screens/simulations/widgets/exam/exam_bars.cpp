/*
 * Draws the strips, buttons and small notices around the questions of a running exam. The two bars
 * listen to the exam controller and copy its state into their widgets, while a tap on a bottom
 * button goes back the other way through the controller's prev() and next(). The live strip
 * listens to a list of members and rebuilds its chips on each change. Text and limits mostly come
 * from look helpers such as examNavLook and examFlagLook; the code here turns them into colours,
 * opacity and redraws. Constructors create the child widgets first, because the refresh and look
 * methods they end with dereference them.
 */
#include "features/screens/simulations/widgets/exam/exam_bars.h"

#include <gtkmm.h>

#include <cmath>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/widgets/exam/exam_view_paint.h"
#include "features/screens/simulations/widgets/exam/exam_views_rules.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

// Shared by both kinds of navigation button, so a disabled one fades equally in the bottom bar and
// the app bar.
constexpr double kBarsDisabledOpacity = 0.35;
constexpr Color kBarsTrack{palette::kRaisedSurface};

}  // namespace

namespace exambars {

// "Anterior" / "Próxima" under the question, in the question theme's colours.
class NavButton : public Surface {
 public:
  // Registers no theme listener of its own: ExamBottomBar calls applyLook() on both of its buttons
  // when the display settings change. The display reference is kept, so the settings must outlive
  // the button.
  NavButton(char32_t icon, const std::string& label, bool iconFirst,
            QuestionsDisplayNotifier& display, std::function<void()> onTap)
      : Surface(Gtk::ORIENTATION_HORIZONTAL, 6), display_(display) {
    set_name(std::string("exam-nav-") + (iconFirst ? "prev" : "next"));
    setHoverable(true);
    setPadding(EdgeInsets::symmetric(14, 9));
    icon_ = Gtk::make_managed<GlyphIcon>(icon, 16, display.textPrimary());
    label_ = exampaint::label(label, 13.5, 600, display.textPrimary());
    if (iconFirst) {
      box().pack_start(*icon_, Gtk::PACK_SHRINK);
      box().pack_start(*label_, Gtk::PACK_SHRINK);
    } else {
      box().pack_start(*label_, Gtk::PACK_SHRINK);
      box().pack_start(*icon_, Gtk::PACK_SHRINK);
    }
    // Colours are read from display_ at paint time, so a redraw is enough to pick up a new theme
    // here. The icon and label store their colour, which is why applyLook() must set those again.
    setPainter([this](cairo_t* cr, double w, double h) {
      const bool hot = hovered() && enabled_;
      const Color fill = hot ? examcolour::kBrand.withOpacity(0.16) : display_.surfaceLight();
      const Color border = hot ? examcolour::kBrand.withOpacity(0.6) : display_.borderSubtle();
      canvas::borderedRect(cr, w, h, 10, fill, border);
    });
    signalHover().connect([this](bool) { applyLook(); });
    onTap_ = std::move(onTap);
    // The wrapper looks up onTap_ at tap time and does nothing when the handler is empty; calling
    // an empty std::function would throw.
    setOnTap([this] {
      if (onTap_) onTap_();
    });
    applyLook();
  }

  // Runs on every controller notification, so an unchanged state returns before any restyling. A
  // real change updates the flag first, because applyLook() and the painter both read it.
  void setNavEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    setEnabled(enabled);
    applyLook();
  }
  bool navEnabled() const { return enabled_; }

  // Disabled wins over hovered: a button that turns off under the pointer takes the tertiary
  // colour and fades instead of staying in the brand colour.
  void applyLook() {
    Color c = display_.textPrimary();
    if (!enabled_)
      c = display_.textTertiary();
    else if (hovered())
      c = examcolour::kBrand;
    icon_->setColour(c);
    exampaint::restyle(*label_, 13.5, 600, c);
    set_opacity(enabled_ ? 1.0 : kBarsDisabledOpacity);
    queue_draw();
  }

 private:
  QuestionsDisplayNotifier& display_;
  std::function<void()> onTap_;
  // Starts true, so a first setNavEnabled(true) changes nothing; the constructor's own applyLook()
  // has already set that look.
  bool enabled_ = true;
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* label_ = nullptr;
};

// A pill of one other member: first name, then a mini bar and "7/20", or the check once
// handed in.
class MemberChip : public Surface {
 public:
  // The look is computed once and never refreshed, so a chip is a snapshot: new progress appears
  // because the strip builds new chips.
  MemberChip(const LiveMemberProgress& member, int64_t total)
      : Surface(Gtk::ORIENTATION_HORIZONTAL, 6), look_(examMemberChipLook(member, total)) {
    set_name("exam-member-chip");
    setPadding(EdgeInsets::symmetric(10, 4));
    const Color c = look_.colour;
    // The colour is captured by value, so the painter needs nothing from the chip. A radius of
    // half the height gives round ends: 12 px for a chip 24 px high.
    setPainter([c](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, h / 2, c.withOpacity(0.14), c.withOpacity(0.5));
    });
    box().pack_start(*exampaint::label(look_.firstName, 12, 600, palette::kWhite),
                     Gtk::PACK_SHRINK);
    if (look_.handedIn) {
      box().pack_start(*Gtk::make_managed<GlyphIcon>(examicon::kHandedIn, 13, examcolour::kGreen),
                       Gtk::PACK_SHRINK);
    } else {
      auto* bar = Gtk::make_managed<SimStatBar>(look_.barValue, c, 4);
      // Without a fixed size and no horizontal expansion the bar would have no set length; here it
      // stays 34 px by 4 px, centred beside the text.
      bar->set_hexpand(false);
      bar->set_size_request(34, 4);
      bar->set_valign(Gtk::ALIGN_CENTER);
      box().pack_start(*bar, Gtk::PACK_SHRINK);
      box().pack_start(
          *exampaint::label(look_.countText, 11.5, 600, palette::kSecondaryText, false, true),
          Gtk::PACK_SHRINK);
    }
    if (auto acc = get_accessible()) acc->set_name(look_.accessibleLabel);
  }
  const ExamMemberChipLook& look() const { return look_; }

 private:
  ExamMemberChipLook look_;
};

}  // namespace exambars

// ---- ExamBottomBar ----

ExamBottomBar::ExamBottomBar(SimulationExamController& controller,
                             QuestionsDisplayNotifier& display)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12), controller_(controller), display_(display) {
  set_name("exam-bottom-bar");
  set_app_paintable(true);
  set_hexpand(true);
  prev_ = Gtk::make_managed<exambars::NavButton>(examicon::kChevronLeft, "Anterior", true, display_,
                                                 [this] { controller_.prev(); });
  next_ = Gtk::make_managed<exambars::NavButton>(examicon::kChevronRight, "Próxima", false,
                                                 display_, [this] { controller_.next(); });
  position_ = exampaint::label("", 13.5, 600, display_.textSecondary(), false, true);
  position_->set_name("exam-nav-position");
  position_->set_hexpand(true);
  position_->set_halign(Gtk::ALIGN_CENTER);
  prev_->set_margin_start(16);
  next_->set_margin_end(16);
  prev_->set_margin_top(10);
  prev_->set_margin_bottom(10);
  next_->set_margin_top(10);
  next_->set_margin_bottom(10);
  pack_start(*prev_, Gtk::PACK_SHRINK);
  pack_start(*position_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*next_, Gtk::PACK_SHRINK);
  // Both callbacks capture this, so the registrations in listening_ and theming_ must not outlive
  // the bar. They are made after the buttons and the position label exist, since refresh() uses
  // all three.
  listening_ = controller_.addListener([this] { refresh(); });
  // The buttons are restyled by hand because setNavEnabled() inside refresh() skips them when only
  // the theme changed. The final redraw is for the background and top line, which on_draw paints
  // from display_.
  theming_ = display_.addListener([this] {
    prev_->applyLook();
    next_->applyLook();
    refresh();
    queue_draw();
  });
  refresh();
  show_all();
}

ExamBottomBar::~ExamBottomBar() = default;

// The two ends are decided in different places: "Anterior" follows the look computed from index
// and total, while "Próxima" asks the controller's canGoNext(). A change to the forward rule
// therefore belongs in the controller, not in examNavLook.
void ExamBottomBar::refresh() {
  const ExamNavLook look = examNavLook(controller_.index(), controller_.total());
  prev_->setNavEnabled(look.prevEnabled);
  next_->setNavEnabled(controller_.canGoNext());
  position_->set_text(look.position);
  exampaint::restyle(*position_, 13.5, 600, display_.textSecondary(), false, true);
}

Surface& ExamBottomBar::prevButton() {
  return *prev_;
}

Surface& ExamBottomBar::nextButton() {
  return *next_;
}

// Painting order matters: the background, then the 1 px line along the top, then the base class,
// which draws the children over both. Calling the base first would cover the buttons.
bool ExamBottomBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  canvas::setColour(cr->cobj(), display_.cardBackground());
  cr->rectangle(0, 0, w, h);
  cr->fill();
  canvas::setColour(cr->cobj(), display_.borderSubtle());
  cr->rectangle(0, 0, w, 1);
  cr->fill();
  return Gtk::Box::on_draw(cr);
}

// ---- ExamAnsweredBar ----

ExamAnsweredBar::ExamAnsweredBar(SimulationExamController& controller) : controller_(controller) {
  set_name("exam-answered-bar");
  set_size_request(-1, 3);
  set_hexpand(true);
  listening_ = controller_.addListener([this] { refresh(); });
  refresh();
}

// The exact comparison skips redraws for notifications that leave the fraction alone, such as
// moving to another question without answering.
void ExamAnsweredBar::refresh() {
  const double v = examProgressFraction(controller_.book().answeredCount(), controller_.total());
  if (v == value_) return;
  value_ = v;
  queue_draw();
}

bool ExamAnsweredBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  canvas::setColour(cr->cobj(), kBarsTrack.withOpacity(0.6));
  cr->rectangle(0, 0, w, h);
  cr->fill();
  canvas::setColour(cr->cobj(), examcolour::kGreen);
  // The filled part is a plain share of the width: with value_ at 0.25 and a bar 400 px wide,
  // green covers the first 100 px.
  cr->rectangle(0, 0, w * value_, h);
  cr->fill();
  return true;
}

// ---- AppBarNavBtn ----

AppBarNavBtn::AppBarNavBtn(char32_t icon, const std::string& label, bool iconBeforeLabel,
                           bool enabled, std::function<void()> onTap,
                           QuestionsDisplayNotifier& display)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 4),
      display_(display),
      onTap_(std::move(onTap)),
      enabled_(enabled) {
  set_name(std::string("exam-appbar-") + (iconBeforeLabel ? "prev" : "next"));
  setHoverable(true);
  setPadding(EdgeInsets::symmetric(10, 6));
  icon_ = Gtk::make_managed<GlyphIcon>(icon, 16, display_.textSecondary());
  label_ = exampaint::label(label, 13, 600, display_.textSecondary());
  if (iconBeforeLabel) {
    box().pack_start(*icon_, Gtk::PACK_SHRINK);
    box().pack_start(*label_, Gtk::PACK_SHRINK);
  } else {
    box().pack_start(*label_, Gtk::PACK_SHRINK);
    box().pack_start(*icon_, Gtk::PACK_SHRINK);
  }
  // Paints nothing at rest or when disabled, so the button shows as bare icon and text until the
  // pointer is over it.
  setPainter([this](cairo_t* cr, double w, double h) {
    if (!hovered() || !enabled_) return;
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    canvas::setColour(cr, examcolour::kBrand.withOpacity(0.1));
    cairo_fill(cr);
  });
  signalHover().connect([this](bool) { applyLook(); });
  setOnTap([this] {
    if (onTap_) onTap_();
  });
  // Called directly because enabled_ already holds the wanted value, so setNavEnabled() would
  // return early and the Surface would never be told.
  setEnabled(enabled_);
  theming_ = display_.addListener([this] { applyLook(); });
  applyLook();
}

AppBarNavBtn::~AppBarNavBtn() = default;

// This button does not follow the exam controller; its owner must call this whenever the limits
// change.
void AppBarNavBtn::setNavEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  setEnabled(enabled);
  applyLook();
}

void AppBarNavBtn::applyLook() {
  Color c = display_.textSecondary();
  if (!enabled_)
    c = display_.textTertiary();
  else if (hovered())
    c = examcolour::kBrand;
  icon_->setColour(c);
  exampaint::restyle(*label_, 13, 600, c);
  set_opacity(enabled_ ? 1.0 : kBarsDisabledOpacity);
  queue_draw();
}

// ---- ExamLiveProgressStrip ----

ExamLiveProgressStrip::ExamLiveProgressStrip(
    ValueNotifier<std::vector<LiveMemberProgress>>& members, int64_t questionCount)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), members_(members), questionCount_(questionCount) {
  set_name("exam-live-strip");
  // Hidden while nobody else is listed: a shown widget takes at least a pixel.
  set_no_show_all(true);
  listening_ = members_.addListener([this] { rebuild(); });
  rebuild();
}

ExamLiveProgressStrip::~ExamLiveProgressStrip() = default;

// Starts from scratch each time. Deleting the band also destroys the row and chips inside it, so
// row_ is cleared at once and stays null when nobody else is listed. get_children() returns a
// separate vector, which makes deleting during the loop possible.
void ExamLiveProgressStrip::rebuild() {
  for (Gtk::Widget* child : get_children()) delete child;
  row_ = nullptr;
  const std::vector<LiveMemberProgress> others = examOtherMembers(members_.value());
  // Set before the early return, so the count drops to 0 when the list empties.
  chips_ = static_cast<int>(others.size());
  if (others.empty()) {
    hide();
    return;
  }

  auto* band = Gtk::make_managed<Surface>();
  band->setPainter([](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, palette::kPanel);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    canvas::setColour(cr, palette::kRaisedSurface);
    cairo_rectangle(cr, 0, h - 1, w, 1);
    cairo_fill(cr);
  });
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Chips that do not fit scroll sideways; with vertical scrolling off, the strip takes its height
  // from the row.
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_overlay_scrolling(true);
  scroller->set_propagate_natural_height(true);
  row_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row_->set_margin_start(16);
  row_->set_margin_end(16);
  row_->set_margin_top(7);
  row_->set_margin_bottom(7);
  auto* icon = Gtk::make_managed<GlyphIcon>(examicon::kMembers, 15, palette::kSecondaryText);
  if (auto acc = icon->get_accessible()) acc->set_name("Progresso da sala");
  row_->pack_start(*icon, Gtk::PACK_SHRINK);
  for (const auto& m : others)
    row_->pack_start(*Gtk::make_managed<exambars::MemberChip>(m, questionCount_), Gtk::PACK_SHRINK);
  scroller->add(*row_);
  band->box().pack_start(*scroller, Gtk::PACK_SHRINK);
  pack_start(*band, Gtk::PACK_SHRINK);
  // The strip is excluded from show_all(), so its contents are shown through the band and the
  // strip itself by a separate show().
  band->show_all();
  show();
}

// ---- FlagButton ----

FlagButton::FlagButton(bool flagged, std::function<void()> onTap, QuestionsDisplayNotifier& display)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 5), display_(display), flagged_(flagged) {
  set_name("exam-flag-button");
  set_valign(Gtk::ALIGN_CENTER);
  setPadding(EdgeInsets::symmetric(9, 4));
  icon_ = Gtk::make_managed<GlyphIcon>(examicon::kFlag, 13, display_.textTertiary());
  // Drawn on the card's window: the flag sits on every card of a long list.
  gtk_widget_set_has_window(GTK_WIDGET(icon_->gobj()), FALSE);
  label_ = exampaint::label("", 12, 500, display_.textTertiary());
  box().pack_start(*icon_, Gtk::PACK_SHRINK);
  box().pack_start(*label_, Gtk::PACK_SHRINK);
  setPainter([this](cairo_t* cr, double w, double h) {
    if (flagged_)
      canvas::borderedRect(cr, w, h, h / 2, examcolour::kAmber.withOpacity(0.15),
                           examcolour::kAmber);
    else
      canvas::borderedRect(cr, w, h, h / 2, palette::kTransparent, display_.borderSubtle());
  });
  theming_ = display_.addListener([this] { applyLook(); });
  // Sets the handler, text, weight and tooltip in one go through the same path as later updates;
  // the label was created empty for this reason.
  update(flagged, std::move(onTap));
}

FlagButton::~FlagButton() = default;

// Replaces state and handler together, so an existing button can be reused without a tap reaching
// the previous handler.
void FlagButton::update(bool flagged, std::function<void()> onTap) {
  flagged_ = flagged;
  setOnTap(std::move(onTap));
  applyLook();
}

// Wording and weight come from examFlagLook, but the colour is chosen here. The final redraw is
// needed because the pill's fill and border depend on flagged_ in the painter.
void FlagButton::applyLook() {
  const ExamFlagLook look = examFlagLook(flagged_);
  const Color c = flagged_ ? examcolour::kAmber : display_.textTertiary();
  icon_->setColour(c);
  label_->set_text(look.label);
  exampaint::restyle(*label_, 12, look.bold ? 700 : 500, c);
  set_tooltip_text(look.tooltip);
  queue_draw();
}

// ---- NarrowGridNotice ----

NarrowGridNotice::NarrowGridNotice() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10) {
  set_name("exam-narrow-notice");
  set_app_paintable(true);
  set_hexpand(true);
  set_border_width(10);
  auto* icon = Gtk::make_managed<GlyphIcon>(examicon::kNotice, 16, examcolour::kAmber);
  icon->set_valign(Gtk::ALIGN_START);
  // Adds to the box's border of 10, placing the icon 16 px from the left edge.
  icon->set_margin_start(6);
  pack_start(*icon, Gtk::PACK_SHRINK);
  LabelStyle st;
  st.size = 12.5;
  st.weight = 500;
  st.colour = palette::kSecondaryText;
  st.wrap = true;
  auto* text = styledLabel("Sua tela está estreita para duas colunas. Mostrando uma por vez.", st);
  text->set_hexpand(true);
  text->set_xalign(0);
  pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
}

// The fill uses the whole allocation, border included, so the tint reaches the edges. The line
// takes the last pixel row, for example row 43 at a height of 44, and the children are drawn last.
bool NarrowGridNotice::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  canvas::setColour(cr->cobj(), examcolour::kAmber.withOpacity(0.1));
  cr->rectangle(0, 0, w, h);
  cr->fill();
  canvas::setColour(cr->cobj(), examcolour::kAmber.withOpacity(0.35));
  cr->rectangle(0, h - 1, w, 1);
  cr->fill();
  return Gtk::Box::on_draw(cr);
}

// ---- DialogStat ----

DialogStat::DialogStat(char32_t icon, const std::string& label, const std::string& value,
                       Color colour)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("exam-dialog-stat");
  pack_start(*Gtk::make_managed<GlyphIcon>(icon, 16, colour), Gtk::PACK_SHRINK);
  // Spacing is 0 because the ": " added to the label already separates it from the value; "Total"
  // and "20" read as "Total: 20".
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  text->pack_start(*exampaint::label(label + ": ", 14, 500, palette::kSecondaryText),
                   Gtk::PACK_SHRINK);
  auto* v = exampaint::label(value, 14, 700, colour, false, true);
  v->set_name("exam-dialog-stat-value");
  text->pack_start(*v, Gtk::PACK_SHRINK);
  pack_start(*text, Gtk::PACK_SHRINK);
}

}  // namespace pexaro
