/*
 * Draws one achievement as a card that can be rebound to another, and the sideways row of category
 * chips. The constructor builds the card's widgets once and leaves the optional ones hidden.
 * show() then fills them, decides what to animate by comparing the achievement with what a memory
 * last held for its id, and stores the new state at the end. The painters read the bound
 * achievement when they draw, and on_draw() applies the fade's opacity to the whole card. In the
 * chip row, a selection change moves animated values between 0 and 1, and their signals restyle
 * and redraw the chips.
 */
#include "features/user/achievements/widgets/achievement_card.h"

#include <gtkmm.h>

#include <utility>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/layout_blocks.h"
#include "features/user/achievements/models/achievement_format.h"
#include "features/user/achievements/widgets/emblem_medallion.h"

namespace pexaro {

namespace {

// The label starts empty and show() fills it. The limit of one character, together with the
// ellipsis, keeps a long text from asking for more room than the card has: the label takes the
// width its container gives it and cuts the rest.
Gtk::Label* achCardLabel(double size, int weight, Color colour, double letterSpacing = 0) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.letterSpacing = letterSpacing;
  st.ellipsize = true;
  Gtk::Label* l = styledLabel("", st);
  l->set_ellipsize(Pango::ELLIPSIZE_END);
  l->set_single_line_mode(true);
  l->set_xalign(0);
  l->set_max_width_chars(1);
  return l;
}

// Restyles an existing label and leaves its text alone. Ellipsis and single-line mode are set
// again after the style is applied, because the style built here does not ask for an ellipsis
// itself.
void achRecolour(Gtk::Label& l, double size, int weight, Color colour, double letterSpacing = 0) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.letterSpacing = letterSpacing;
  applyLabelStyle(l, st);
  l.set_ellipsize(Pango::ELLIPSIZE_END);
  l.set_single_line_mode(true);
}

// show() uses this both as the resting opacity of a locked card and as the starting point when a
// lock opens, so the two ends of the fade agree.
constexpr double kAchLockedOpacity = 0.55;

}  // namespace

// Null means that nothing was remembered for this id. The pointer refers to the map's own entry,
// so a later remember() with the same id changes what it points to.
const AchievementCardMemory::Seen* AchievementCardMemory::find(const std::string& id) const {
  auto it = seen_.find(id);
  return it == seen_.end() ? nullptr : &it->second;
}

void AchievementCardMemory::remember(const std::string& id, Seen seen) {
  seen_[id] = seen;
}

AchievementCard::AchievementCard() : Surface(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("achievement-card");
  setHoverable(false);
  setShadowClip(16);
  setPadding(EdgeInsets::all(14));
  setPainter([this](cairo_t* cr, double w, double h) { paintCard(cr, w, h); });
  // Grid rows scroll over these cards: a scroll blits the kept image instead of painting them.
  setRasterCached(true);
  // The fade runs on this ticker, so the ticker is created first. The header also declares it
  // first, which makes it outlive the fade on destruction.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  fade_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(200), 1.0,
                                          curves::easeInOut);
  fade_->signalValue().connect([this] { queue_draw(); });

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  medallion_ = Gtk::make_managed<EmblemMedallion>(48);
  medallion_->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*medallion_, Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_margin_start(12);
  column->set_margin_end(8);
  // No letter spacing: Pango places each letter on a whole pixel, and a fifth of a pixel taken
  // from every letter gathers its round-off in one word space ("Pegandoo ritmo").
  name_ = achCardLabel(13, 600, palette::kWhite);
  name_->set_name("achievement-card-name");
  column->pack_start(*name_, Gtk::PACK_SHRINK);
  subtitle_ = achCardLabel(11, 400, palette::kTertiaryText);
  subtitle_->set_margin_top(2);
  // Keeps a show_all() on a parent from revealing an empty line; show() alone decides whether it
  // is visible. The date and the progress block are guarded in the same way.
  subtitle_->set_no_show_all(true);
  column->pack_start(*subtitle_, Gtk::PACK_SHRINK);
  auto* tierRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  tierRow->set_margin_top(5);
  pill_ = Gtk::make_managed<EmblemTierPill>(EmblemTier::comum, true);
  tierRow->pack_start(*pill_, Gtk::PACK_SHRINK);
  rarity_ = achCardLabel(10, 400, palette::kTertiaryText);
  tierRow->pack_start(*rarity_, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*tierRow, Gtk::PACK_SHRINK);
  date_ = achCardLabel(10, 400, palette::kTertiaryText);
  date_->set_name("achievement-card-date");
  date_->set_margin_top(3);
  date_->set_no_show_all(true);
  column->pack_start(*date_, Gtk::PACK_SHRINK);
  row->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);

  xp_ = Gtk::make_managed<Surface>();
  xp_->set_valign(Gtk::ALIGN_CENTER);
  xp_->setPadding(EdgeInsets::symmetric(7, 3));
  // Colours come from the bound achievement at draw time, so a rebinding needs just a redraw of
  // the pill and no new painter.
  xp_->setPainter([this](cairo_t* cr, double w, double h) {
    const Color c(achievement_.color);
    const bool off = locked();
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 20);
    canvas::setColour(cr, off ? palette::kRaisedSurface.withOpacity(0.3) : c.withOpacity(0.15));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, off ? palette::kRaisedSurface : c.withOpacity(0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  xpText_ = achCardLabel(10, 600, palette::kTertiaryText);
  // Lifts the one-character limit: the pill is packed without expanding, so it must ask for the
  // full width of its text. The percentage on the right of the progress line needs the same.
  xpText_->set_max_width_chars(-1);
  xp_->box().pack_start(*xpText_, Gtk::PACK_SHRINK);
  row->pack_start(*xp_, Gtk::PACK_SHRINK);
  box().pack_start(*row, Gtk::PACK_SHRINK);

  progress_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 7);
  progress_->set_margin_top(10);
  progress_->set_no_show_all(true);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  progressLeft_ = achCardLabel(10, 400, palette::kTertiaryText);
  progressLeft_->set_name("achievement-card-progress");
  progressRight_ = achCardLabel(10, 400, palette::kTertiaryText);
  progressRight_->set_max_width_chars(-1);
  progressRight_->set_xalign(1);
  texts->pack_start(*progressLeft_, Gtk::PACK_EXPAND_WIDGET);
  texts->pack_end(*progressRight_, Gtk::PACK_SHRINK);
  progress_->pack_start(*texts, Gtk::PACK_SHRINK);
  // One bar for every achievement the card shows: rebinding sets its value, and it animates
  // only what the student has not seen yet.
  bar_ = Gtk::make_managed<AppProgressBar>(0.0, palette::kTertiaryText, 9, palette::kRaisedSurface);
  progress_->pack_start(*bar_, Gtk::PACK_SHRINK);
  // A show_all() from above stops at the progress block because of its no-show-all flag, so its
  // children are made visible here and the block's own visibility then switches them together.
  texts->show_all();
  bar_->show();
  box().pack_start(*progress_, Gtk::PACK_SHRINK);
}

// Binds without a list's memory. The card's own memory is still empty at this point, so a progress
// bar fills from zero while the opacity is set at once.
AchievementCard::AchievementCard(const Achievement& achievement, std::function<void()> onTap)
    : AchievementCard() {
  show(achievement, std::move(onTap));
}

// Defined here because the header only forward-declares the ticker and the fade, and their
// unique_ptr members need the complete types to delete them.
AchievementCard::~AchievementCard() = default;

double AchievementCard::targetOpacity() const {
  return fade_->target();
}

double AchievementCard::drawOpacity() const {
  return fade_->value();
}

// The card, kept image and all, composited at its opacity.
bool AchievementCard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // A full-opacity card skips the extra group. Below that, the card is drawn into a group first
  // and blended once; blending its overlapping parts one by one would let the background show
  // through the text and its fill differently.
  const double opacity = fade_->value();
  if (opacity >= 1) return Surface::on_draw(cr);
  if (opacity <= 0) return true;
  cr->push_group();
  Surface::on_draw(cr);
  cr->pop_group_to_source();
  cr->paint_with_alpha(opacity);
  return true;
}

// Rebinds every part of the card, including hiding what the new achievement lacks, since the
// widgets may still hold the texts of the one shown before.
void AchievementCard::show(const Achievement& a, std::function<void()> onTap,
                           AchievementCardMemory* memory) {
  AchievementCardMemory& seen = memory ? *memory : own_;
  // Null on the first showing. It points into the memory, so the comparisons below must all run
  // before remember() overwrites the entry.
  const AchievementCardMemory::Seen* before = seen.find(a.id);
  achievement_ = a;
  setOnTap(std::move(onTap));
  const bool off = !a.isUnlocked;
  const Color tier(emblemTierInfo(a.tier).color);
  const Color colour(a.color);
  medallion_->set(a, off);
  name_->set_text(a.name);
  achRecolour(*name_, 13, 600, off ? palette::kSecondaryText : palette::kWhite);
  if (a.subtitle && !a.subtitle->empty()) {
    subtitle_->set_text(*a.subtitle);
    subtitle_->show();
  } else {
    subtitle_->hide();
  }
  pill_->setTier(a.tier);
  rarity_->set_text(rarityPhrase(a.rarity));
  achRecolour(*rarity_, 10, 400, rarityPhraseIsTinted(a.rarity) ? tier : palette::kTertiaryText);
  // Both are needed: an unlocked achievement without a timestamp shows no date, and a timestamp on
  // a locked one is ignored.
  if (a.isUnlocked && a.unlockedAt) {
    date_->set_text(achievementCardDate(*a.unlockedAt));
    achRecolour(*date_, 10, 400, colour.withOpacity(0.8));
    date_->show();
  } else {
    date_->hide();
  }
  xpText_->set_text("+" + std::to_string(a.xpReward) + " XP");
  achRecolour(*xpText_, 10, 600, off ? palette::kTertiaryText : colour.withOpacity(1));
  xp_->queue_draw();
  // A locked achievement with no progress yet gets no bar. It is remembered with 0, as an unlocked
  // one is, so its first real progress later runs from 0.
  const bool bar = off && a.progressValue > 0;
  const double percent = bar ? a.progressPercent() : 0;
  if (bar) {
    progressLeft_->set_text(
        achievementProgressText(a.progressValue, a.requirementValue, a.triggerType));
    progressRight_->set_text(achievementPercentText(a.progressPercent()));
    bar_->setColour(colour.withOpacity(1));
    // First shown: from empty; a new value: from the one shown before; unchanged: at once.
    std::optional<double> from;
    // With 0.3 remembered and 0.5 now, the bar runs from 0.3 to 0.5; with 0.5 remembered, `from`
    // stays empty. The start comes from the memory and not from the bar, which may still show
    // another achievement's value.
    if (!before)
      from = 0.0;
    else if (before->progress != percent)
      from = before->progress;
    bar_->showValue(percent, from);
    progress_->show();
  } else {
    progress_->hide();
  }
  // A lock that opened (or closed) since this achievement was last shown fades; any other
  // binding shows the card at its opacity at once.
  const double opacity = off ? kAchLockedOpacity : 1.0;
  // The fade first jumps to the old state's opacity, because a recycled card may stand at another
  // achievement's. A lock that opened goes to 0.55 and then heads for 1.0 over 200 ms.
  if (before && before->unlocked != a.isUnlocked) {
    fade_->jumpTo(before->unlocked ? 1.0 : kAchLockedOpacity);
    fade_->setTarget(opacity);
  } else {
    fade_->jumpTo(opacity);
  }
  // Stored when the animation starts, not when it ends: binding the same achievement again in
  // mid-fade finds no change and jumps to the final opacity.
  seen.remember(a.id, {a.isUnlocked, percent});
  // The frame depends on tier and lock as well, so the card is redrawn even if its opacity stayed
  // the same.
  queue_draw();
}

// A locked card gets a neutral outline and no shadow, an unlocked one a glow and an outline in its
// tier's colour. The shadow goes first so that the fill covers its inner part.
void AchievementCard::paintCard(cairo_t* cr, double w, double h) {
  const Color tier(emblemTierInfo(achievement_.tier).color);
  if (locked()) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(cr, palette::kSurface);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, palette::kRaisedSurface);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return;
  }
  canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(12),
                    BoxShadow{tier.withOpacity(0.12), 12, 0, 2});
  // The inset is half the line width, which keeps the whole stroke inside the widget: at w = 200
  // the path runs from 0.75 to 199.25 and the stroke covers 0 to 200.
  canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 12);
  canvas::setColour(cr, palette::kSurface);
  cairo_fill_preserve(cr);
  canvas::setColour(cr, tier.withOpacity(0.45));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

std::string AchievementCard::nameText() const {
  return name_->get_text();
}
// show() hides the date without clearing it, so the label may hold a previous achievement's text;
// visibility decides whether it counts.
std::string AchievementCard::dateText() const {
  return date_->get_visible() ? std::string(date_->get_text()) : std::string();
}
std::string AchievementCard::progressText() const {
  return progress_->get_visible() ? std::string(progressLeft_->get_text()) + " " +
                                        std::string(progressRight_->get_text())
                                  : std::string();
}
bool AchievementCard::showsProgress() const {
  return progress_->get_visible();
}

// ---- AchievementCategoryFilter -----------------------------------------------------------

AchievementCategoryFilter::AchievementCategoryFilter(
    AchievementCategory selected, std::function<void(AchievementCategory)> onChanged)
    : selected_(selected), onChanged_(std::move(onChanged)) {
  set_name("achievement-category-filter");
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  set_overlay_scrolling(true);
  set_size_request(-1, 36);
  row_.set_margin_start(16);
  row_.set_margin_end(16);
  row_.set_valign(Gtk::ALIGN_CENTER);
  // Must exist before the loop, since every chip's animated value is built on it.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  for (const auto& info : achievementCategories()) {
    auto chip = std::make_unique<Chip>();
    // The callbacks below keep this raw pointer. It stays valid while chips_ grows, because the
    // vector moves the unique_ptrs and not the chips themselves.
    Chip* c = chip.get();
    c->value = info.value;
    // Starts at its final value, so the initial selection appears without an animation.
    c->look =
        std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(180),
                                        info.value == selected_ ? 1.0 : 0.0, curves::easeInOut);
    auto* surface = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 5);
    surface->set_name(std::string("achievement-chip:") + info.key);
    surface->setPadding(EdgeInsets::symmetric(12, 6));
    surface->set_valign(Gtk::ALIGN_CENTER);
    surface->setPainter([c](cairo_t* cr, double w, double h) {
      const Color accent(achievementCategoryInfo(c->value).color);
      const double t = c->look->value();
      // The outline grows from 1 to 1.5 as the chip is selected, and the inset follows: at t = 0.5
      // the line is 1.25 wide and the path sits 0.625 inside the edge.
      const double lw = 1 + 0.5 * t;
      canvas::roundedRect(cr, lw / 2, lw / 2, w - lw, h - lw, 20);
      canvas::setColour(cr, Color::lerp(palette::kSurface, accent.withOpacity(0.2), t));
      cairo_fill_preserve(cr);
      canvas::setColour(cr, Color::lerp(palette::kOutline, accent.withOpacity(0.6), t));
      cairo_set_line_width(cr, lw);
      cairo_stroke(cr);
    });
    c->icon = Gtk::make_managed<GlyphIcon>(achievementGlyph(info.icon), 11, palette::kTertiaryText);
    c->icon->set_valign(Gtk::ALIGN_CENTER);
    surface->box().pack_start(*c->icon, Gtk::PACK_SHRINK);
    LabelStyle st;
    st.size = 12;
    c->label = styledLabel(info.label, st);
    surface->box().pack_start(*c->label, Gtk::PACK_SHRINK);
    const AchievementCategory value = info.value;
    // The selection is updated before the callback runs, so a listener that reads selected() gets
    // the new value. Tapping the chip already selected still calls onChanged_, as setSelected()
    // just returns early.
    surface->setOnTap([this, value] {
      setSelected(value);
      if (onChanged_) onChanged_(value);
    });
    c->surface = surface;
    c->look->signalValue().connect([this, c] { restyle(*c); });
    row_.pack_start(*surface, Gtk::PACK_SHRINK);
    // Gives the chip its first colours without waiting for a signal. It comes after the icon,
    // label, surface and animated value are set, because restyle() uses all four.
    restyle(*c);
    chips_.push_back(std::move(chip));
  }
  add(row_);
}

AchievementCategoryFilter::~AchievementCategoryFilter() = default;

// Does not call onChanged_, so the owner can set the selection from outside without hearing its
// own change back.
void AchievementCategoryFilter::setSelected(AchievementCategory selected) {
  if (selected == selected_) return;
  selected_ = selected;
  for (auto& c : chips_) c->look->setTarget(c->value == selected_ ? 1.0 : 0.0);
}

// An index past the last chip reads as not selected.
double AchievementCategoryFilter::selection(size_t i) const {
  return i < chips_.size() ? chips_[i]->look->value() : 0.0;
}

// The chip between its two looks: colours blend, the text's weight turns half-way.
void AchievementCategoryFilter::restyle(Chip& chip) {
  const Color accent(achievementCategoryInfo(chip.value).color);
  const double t = chip.look->value();
  chip.icon->setColour(Color::lerp(palette::kTertiaryText, accent, t));
  const Color text = Color::lerp(palette::kSecondaryText, accent, t);
  const int weight = t >= 0.5 ? 600 : 400;
  // Skips restyling the label on frames where its look stays the same. A new chip has weight 0,
  // which matches neither 400 nor 600, so the first call applies the style.
  if (weight != chip.weight || text.argb() != chip.textColour) {
    chip.weight = weight;
    chip.textColour = text.argb();
    LabelStyle st;
    st.size = 12;
    st.weight = weight;
    st.colour = text;
    applyLabelStyle(*chip.label, st);
  }
  // Outside the check above, because the chip's fill and outline also follow the animated value.
  chip.surface->queue_draw();
}

}  // namespace pexaro
