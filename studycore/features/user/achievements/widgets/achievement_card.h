#pragma once
// One achievement as a card (the medallion, the name, tier and rarity, the XP and, when locked,
// the progress) and the row of category chips above the achievements grid. Cards are rebound
// in place, so the lazily built grid recycles them.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/widgets/kit_widgets.h"
#include "features/user/achievements/models/achievement.h"

namespace pexaro {

class AppProgressBar;
class EmblemMedallion;
class EmblemTierPill;
class ImplicitValue;
class WidgetTickerProvider;

// What a list last showed of each achievement, so that a card bound again (a recycled row, a
// reload) animates only what changed: a progress bar's first showing, a new progress, a lock
// that opened. Unchanged cards show at once and keep their painted image.
class AchievementCardMemory {
 public:
  struct Seen {
    bool unlocked = false;
    double progress = 0;  // the bar's value; 0 when no bar was shown
  };
  const Seen* find(const std::string& id) const;
  void remember(const std::string& id, Seen seen);

 private:
  std::unordered_map<std::string, Seen> seen_;
};

class AchievementCard : public Surface {
 public:
  AchievementCard();
  AchievementCard(const Achievement& achievement, std::function<void()> onTap);
  ~AchievementCard() override;
  // Shows `achievement`; `memory` (the list's) says what was shown of it before. Without one the
  // card goes by what it showed itself.
  void show(const Achievement& achievement, std::function<void()> onTap,
            AchievementCardMemory* memory = nullptr);
  const Achievement& achievement() const { return achievement_; }
  bool locked() const { return !achievement_.isUnlocked; }
  // The card's texts, for tests: name, rarity, date ("" when none), XP and progress.
  std::string nameText() const;
  std::string dateText() const;
  std::string progressText() const;
  bool showsProgress() const;
  // For tests: the bar, the opacity drawn now and the one it is heading to (0.55 locked, 1
  // unlocked).
  const AppProgressBar& bar() const { return *bar_; }
  double drawOpacity() const;
  double targetOpacity() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void paintCard(cairo_t* cr, double w, double h);
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> fade_;
  AchievementCardMemory own_;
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
  AppProgressBar* bar_ = nullptr;
};

// The category chips, every category in order with `all` first, scrolling sideways.
// A chip's look follows its selection over 180 ms (at once with reduced motion).
class AchievementCategoryFilter : public Gtk::ScrolledWindow {
 public:
  AchievementCategoryFilter(AchievementCategory selected,
                            std::function<void(AchievementCategory)> onChanged);
  ~AchievementCategoryFilter() override;
  void setSelected(AchievementCategory selected);
  AchievementCategory selected() const { return selected_; }
  // For tests: how selected chip i looks now, 0 (not) to 1 (selected).
  double selection(size_t i) const;

 private:
  struct Chip {
    AchievementCategory value;
    Surface* surface = nullptr;
    GlyphIcon* icon = nullptr;
    Gtk::Label* label = nullptr;
    std::unique_ptr<ImplicitValue> look;
    int weight = 0;
    uint32_t textColour = 0;
  };
  void restyle(Chip& chip);
  AchievementCategory selected_;
  std::function<void(AchievementCategory)> onChanged_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  std::vector<std::unique_ptr<Chip>> chips_;
};

}  // namespace pexaro
