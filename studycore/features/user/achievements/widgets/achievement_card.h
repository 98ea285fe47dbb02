#pragma once
// One achievement as a card (the medallion, the name, tier and rarity, the XP and, when locked,
// the progress) and the row of category chips above the achievements grid. Cards are rebound
// in place, so the lazily built grid recycles them.

#include <functional>
#include <memory>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/widgets/kit_widgets.h"
#include "features/user/achievements/models/achievement.h"

namespace pexaro {

class AppProgressBar;
class EmblemMedallion;
class EmblemTierPill;

class AchievementCard : public Surface {
 public:
  AchievementCard();
  AchievementCard(const Achievement& achievement, std::function<void()> onTap);
  void show(const Achievement& achievement, std::function<void()> onTap);
  const Achievement& achievement() const { return achievement_; }
  bool locked() const { return !achievement_.isUnlocked; }
  // The card's texts, for tests: name, rarity, date ("" when none), XP and progress.
  std::string nameText() const;
  std::string dateText() const;
  std::string progressText() const;
  bool showsProgress() const;

 private:
  void paintCard(cairo_t* cr, double w, double h);
  Achievement achievement_;
  EmblemMedallion* medallion_ = nullptr;
  Gtk::Label* name_ = nullptr;
  Gtk::Label* subtitle_ = nullptr;
  EmblemTierPill* pill_ = nullptr;
  Gtk::Label* rarity_ = nullptr;
  Gtk::Label* date_ = nullptr;
  Surface* xp_ = nullptr;
  Gtk::Label* xpText_ = nullptr;
  Gtk::Box* progress_ = nullptr;
  Gtk::Label* progressLeft_ = nullptr;
  Gtk::Label* progressRight_ = nullptr;
  Gtk::Box* barSlot_ = nullptr;
  AppProgressBar* bar_ = nullptr;
};

// The category chips, every category in order with `all` first, scrolling sideways.
class AchievementCategoryFilter : public Gtk::ScrolledWindow {
 public:
  AchievementCategoryFilter(AchievementCategory selected,
                            std::function<void(AchievementCategory)> onChanged);
  void setSelected(AchievementCategory selected);
  AchievementCategory selected() const { return selected_; }

 private:
  AchievementCategory selected_;
  std::function<void(AchievementCategory)> onChanged_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  std::vector<Surface*> chips_;
  std::vector<GlyphIcon*> icons_;
  std::vector<Gtk::Label*> labels_;
  void restyle();
};

}  // namespace pexaro
