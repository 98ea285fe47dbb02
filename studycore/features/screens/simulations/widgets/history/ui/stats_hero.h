#pragma once
// The result hero (tier emblem, headline, counting score, bar of right answers, pills), the XP
// pill and the skill tile of the statistics views.

#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/history/ui/stats_rules.h"

namespace pexaro {

struct StatsResultHeroArgs {
  int64_t scorePct = 0;
  int64_t correct = 0, total = 0;
  std::optional<std::string> headline;
  std::string subtitle;
  std::optional<Color> accent;
  std::optional<int64_t> xp;
  std::vector<StatsHeroFact> facts;
  std::optional<double> markerPct;
  std::optional<std::string> markerLabel;
};

class StatsResultHero : public Gtk::Box {
 public:
  StatsResultHero(const Responsive& r, const StatsResultHeroArgs& args);
  StatsTier tier() const { return tier_; }
  Color accent() const { return accent_; }
  bool compact() const { return compact_; }

 private:
  StatsTier tier_;
  Color accent_;
  bool compact_;
};

class StatsXpPill : public Gtk::Box {
 public:
  StatsXpPill(const Responsive& r, int64_t xp);
};

struct StatsSkillTileArgs {
  std::string tag;
  int64_t scorePct = 0, correct = 0, total = 0;
  std::optional<double> avgDifficulty;
  std::optional<int64_t> delta;
  bool lowSample = false;
  int index = 0;
};

class StatsSkillTile : public Gtk::Box {
 public:
  StatsSkillTile(const Responsive& r, const StatsSkillTileArgs& args);
};

}  // namespace pexaro
