#include "features/user/achievements/widgets/achievement_card.h"

#include <gtkmm.h>

#include <utility>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/layout_blocks.h"
#include "features/user/achievements/models/achievement_format.h"
#include "features/user/achievements/widgets/emblem_medallion.h"

namespace pexaro {

namespace {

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

}  // namespace

AchievementCard::AchievementCard() : Surface(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("achievement-card");
  setHoverable(false);
  setShadowClip(16);
  setPadding(EdgeInsets::all(14));
  setPainter([this](cairo_t* cr, double w, double h) { paintCard(cr, w, h); });

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  medallion_ = Gtk::make_managed<EmblemMedallion>(48);
  medallion_->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*medallion_, Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_margin_start(12);
  column->set_margin_end(8);
  name_ = achCardLabel(13, 600, Color(0xFFFFFFFF), -0.2);
  name_->set_name("achievement-card-name");
  column->pack_start(*name_, Gtk::PACK_SHRINK);
  subtitle_ = achCardLabel(11, 400, palette::kTertiaryText);
  subtitle_->set_margin_top(2);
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
  barSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  progress_->pack_start(*barSlot_, Gtk::PACK_SHRINK);
  texts->show_all();
  barSlot_->show();
  box().pack_start(*progress_, Gtk::PACK_SHRINK);
}

AchievementCard::AchievementCard(const Achievement& achievement, std::function<void()> onTap)
    : AchievementCard() {
  show(achievement, std::move(onTap));
}

void AchievementCard::show(const Achievement& a, std::function<void()> onTap) {
  achievement_ = a;
  setOnTap(std::move(onTap));
  const bool off = !a.isUnlocked;
  const Color tier(emblemTierInfo(a.tier).color);
  const Color colour(a.color);
  medallion_->set(a, off);
  name_->set_text(a.name);
  achRecolour(*name_, 13, 600, off ? palette::kSecondaryText : Color(0xFFFFFFFF), -0.2);
  if (a.subtitle && !a.subtitle->empty()) {
    subtitle_->set_text(*a.subtitle);
    subtitle_->show();
  } else {
    subtitle_->hide();
  }
  pill_->setTier(a.tier);
  rarity_->set_text(rarityPhrase(a.rarity));
  achRecolour(*rarity_, 10, 400, rarityPhraseIsTinted(a.rarity) ? tier : palette::kTertiaryText);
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
  if (off && a.progressValue > 0) {
    progressLeft_->set_text(
        achievementProgressText(a.progressValue, a.requirementValue, a.triggerType));
    progressRight_->set_text(achievementPercentText(a.progressPercent()));
    if (bar_) barSlot_->remove(*bar_), bar_ = nullptr;
    bar_ = Gtk::make_managed<AppProgressBar>(a.progressPercent(), colour.withOpacity(1), 9,
                                             palette::kRaisedSurface);
    barSlot_->pack_start(*bar_, Gtk::PACK_SHRINK);
    bar_->show();
    progress_->show();
  } else {
    progress_->hide();
  }
  set_opacity(off ? 0.55 : 1.0);
  queue_draw();
}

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
  for (const auto& info : achievementCategories()) {
    auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 5);
    chip->set_name(std::string("achievement-chip:") + info.key);
    chip->setPadding(EdgeInsets::symmetric(12, 6));
    chip->set_valign(Gtk::ALIGN_CENTER);
    const AchievementCategory value = info.value;
    chip->setPainter([this, value](cairo_t* cr, double w, double h) {
      const Color c(achievementCategoryInfo(value).color);
      const bool on = value == selected_;
      const double lw = on ? 1.5 : 1;
      canvas::roundedRect(cr, lw / 2, lw / 2, w - lw, h - lw, 20);
      canvas::setColour(cr, on ? c.withOpacity(0.2) : palette::kSurface);
      cairo_fill_preserve(cr);
      canvas::setColour(cr, on ? c.withOpacity(0.6) : palette::kOutline);
      cairo_set_line_width(cr, lw);
      cairo_stroke(cr);
    });
    auto* icon =
        Gtk::make_managed<GlyphIcon>(achievementGlyph(info.icon), 11, palette::kTertiaryText);
    icon->set_valign(Gtk::ALIGN_CENTER);
    chip->box().pack_start(*icon, Gtk::PACK_SHRINK);
    LabelStyle st;
    st.size = 12;
    auto* label = styledLabel(info.label, st);
    chip->box().pack_start(*label, Gtk::PACK_SHRINK);
    chip->setOnTap([this, value] {
      setSelected(value);
      if (onChanged_) onChanged_(value);
    });
    row_.pack_start(*chip, Gtk::PACK_SHRINK);
    chips_.push_back(chip);
    icons_.push_back(icon);
    labels_.push_back(label);
  }
  add(row_);
  restyle();
}

void AchievementCategoryFilter::setSelected(AchievementCategory selected) {
  if (selected == selected_) return;
  selected_ = selected;
  restyle();
}

void AchievementCategoryFilter::restyle() {
  const auto& all = achievementCategories();
  for (size_t i = 0; i < all.size(); ++i) {
    const bool on = all[i].value == selected_;
    const Color c(all[i].color);
    icons_[i]->setColour(on ? c : palette::kTertiaryText);
    LabelStyle st;
    st.size = 12;
    st.weight = on ? 600 : 400;
    st.colour = on ? c : palette::kSecondaryText;
    applyLabelStyle(*labels_[i], st);
    chips_[i]->queue_draw();
  }
}

}  // namespace pexaro
