// The profile editor without GTK: picker grids, the preview's height and its collapsing header,
// the accent palette, the visibility locks by age and guardian, and the editor's counted texts.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/user/guardian/guardian_status_service.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/widgets/edit/profile_edit_rules.h"

namespace pexaro {
namespace {

namespace pe = profile_edit;

// The columns share what is left after gaps of 10, rounded down: (1000 - 30) / 4 = 242.5 gives
// 242. A cover is half as high as wide within 64 to 110, so 95 wide gets 64 and 242 gets 110. A
// frame's ring is its cell less 28, but at least 56: 112 gives 84, while 70 would give 42 and gets
// 56.
TEST(ProfileEditGrids, CoverAndFrameGridsByWidth) {
  struct Cover {
    double width;
    int columns;
    double w, h;
  };
  for (const Cover& c : {Cover{330, 2, 160, 80}, Cover{1000, 4, 242, 110}, Cover{200, 2, 95, 64},
                         Cover{490, 3, 156, 78}}) {
    const pe::CoverGrid g = pe::coverGrid(c.width);
    EXPECT_EQ(g.columns, c.columns) << c.width;
    EXPECT_DOUBLE_EQ(g.thumbWidth, c.w) << c.width;
    EXPECT_DOUBLE_EQ(g.thumbHeight, c.h) << c.width;
  }
  struct Frame {
    double width;
    int columns;
    double cell, ring;
  };
  for (const Frame& f : {Frame{320, 3, 100, 72}, Frame{600, 5, 112, 84}, Frame{150, 2, 70, 56}}) {
    const pe::FrameGrid g = pe::frameGrid(f.width);
    EXPECT_EQ(g.columns, f.columns) << f.width;
    EXPECT_DOUBLE_EQ(g.cellWidth, f.cell) << f.width;
    EXPECT_DOUBLE_EQ(g.ringSize, f.ring) << f.width;
  }
}

TEST(ProfileEditPreview, HeightGrowsOnceTheChipsNeedASecondLine) {
  ProfileEditController c;
  c.level = 12;
  c.featuredOlympiads = {OlympiadRef{"1", "OBMEP", "", ""}};
  // The flag tells whether a bio line shows. It adds 34 and a second line of chips adds 32,
  // independently: 270 + 34 + 32 = 336.
  EXPECT_EQ(pe::previewHeight(c, false), 270);  // league + olympiad
  EXPECT_EQ(pe::previewHeight(c, true), 304);
  c.featuredOlympiads.push_back(OlympiadRef{"2", "OBF", "", ""});
  EXPECT_EQ(pe::previewHeight(c, false), 302);
  EXPECT_EQ(pe::previewHeight(c, true), 336);
  // A third line of chips adds nothing more.
  for (int i = 3; i <= 8; ++i)
    c.featuredOlympiads.push_back(OlympiadRef{std::to_string(i), "X", "", ""});
  EXPECT_EQ(pe::previewHeight(c, false), 302);
  // The league title counts as a chip; an unknown title does not.
  c.featuredOlympiads.clear();
  c.equippedTitle = "liga";
  EXPECT_EQ(pe::previewChipCount(c), 2);
  c.equippedTitle = "perdido";
  EXPECT_EQ(pe::previewChipCount(c), 1);
}

TEST(ProfileEditPreview, HeaderCrossFadesAndBuildsOnlyVisibleLayers) {
  const double full = 66 + 200;
  struct Case {
    double shrink, expanded, compact, extent;
  };
  // The range is 266 - 66 = 200, so a shrink of 100 is t = 0.5 and the preview's opacity is 1 -
  // 1.9 * 0.5 = 0.05. It reaches zero at 200 / 1.9, and the compact bar is fully in by 170.
  for (const Case& c :
       {Case{0, 1, 0, 266}, Case{100, 0.05, 0.125, 166}, Case{200 / 1.9, 0, 0.0, 266 - 200 / 1.9},
        Case{170, 0, 1, 96}, Case{400, 0, 1, 66}}) {
    const pe::HeaderLayers l = pe::headerLayers(c.shrink, full);
    EXPECT_NEAR(l.expanded, c.expanded, 1e-9) << c.shrink;
    // The row at 200 / 1.9 is there for the preview's zero point; its compact figure is not
    // compared. The same expression yields the same double, so the exact test holds.
    if (c.shrink != 200 / 1.9) EXPECT_NEAR(l.compact, c.compact, 1e-9) << c.shrink;
    // The header shrinks with the scroll down to the bar's height, then stays pinned.
    EXPECT_NEAR(l.extent, c.extent, 1e-9) << c.shrink;
  }
  // Never a collapse range below one pixel.
  EXPECT_EQ(pe::headerLayers(1, 60).t, 1);
  // A full height of 67 leaves a range of exactly 1, and 60 would leave -6, which is raised to 1.
  // Either way a shrink of 1 completes the collapse.
  EXPECT_EQ(pe::headerLayers(1, 67).t, 1);
}

TEST(ProfileEditTexts, CoversAccentsAndNames) {
  EXPECT_EQ(pe::accentPalette().size(), 10u);
  // No stored accent means the default, and accentToStore turns that default back into no value,
  // so the two agree in both directions. Keys come back in upper case, and a colour outside the
  // palette takes the default's name.
  EXPECT_EQ(pe::currentAccentKey(std::nullopt), "#8B45A3");
  EXPECT_EQ(pe::currentAccentKey("#d66bff"), "#D66BFF");
  EXPECT_EQ(pe::accentName(pe::currentAccentKey("#d66bff")), "Lilás");
  EXPECT_EQ(pe::accentName("#123456"), "Roxo");
  EXPECT_EQ(pe::accentToStore("#8B45A3"), std::nullopt);
  EXPECT_EQ(pe::accentToStore("#1E88E5"), "#1E88E5");
  EXPECT_EQ(pe::displayName("  Ana  ", "ana"), "Ana");
  EXPECT_EQ(pe::displayName("   ", "ana"), "@ana");
  EXPECT_EQ(pe::showcaseCaption(2, 3), "2 de 3 lugares");
  EXPECT_EQ(pe::showcaseCaption(0, 3), "Sem escolha, a vitrine mostra os seus mais raros.");
  EXPECT_EQ(pe::resultsLabel(0), "Adicionar resultado");
  EXPECT_EQ(pe::resultsLabel(1), "1 resultado · adicionar");
  EXPECT_EQ(pe::resultsLabel(2), "2 resultados · adicionar");
  EXPECT_EQ(pe::goalsLabel(0), "Criar objetivo");
  EXPECT_EQ(pe::goalsLabel(3), "3 de 3 objetivos · criar");
}

TEST(ProfileEditVisibility, LocksByAgeAndGuardian) {
  const pe::GuardianState free;
  const pe::GuardianState locked{false, false};
  const pe::GuardianState lockedSupervised{false, true};
  const std::string bioNote = "Sua bio é só para você e não aparece no seu perfil público.";
  const std::string stateNote = "Seu estado não aparece no seu perfil público.";
  struct Case {
    const char* key;
    AgeBracket age;
    pe::GuardianState guardian;
    std::optional<std::string> note;
  };
  // A note means the row is locked, nullopt that it is free. Bio locks by age up to 15 and ignores
  // the guardian at 16 to 17; state locks by age under 14 and by the guardian above that. Heatmap
  // follows the guardian even for an adult, and streak stays free.
  for (const Case& c : {
           Case{"bio", AgeBracket::age14to15, free, bioNote},
           Case{"bio", AgeBracket::under14, free, bioNote},
           Case{"bio", AgeBracket::age16to17, locked, std::nullopt},
           Case{"bio", AgeBracket::adult, free, std::nullopt},
           Case{"state", AgeBracket::under14, free, stateNote},
           Case{"state", AgeBracket::age14to15, free, std::nullopt},
           Case{"state", AgeBracket::age14to15, locked, guardianLockNote(false)},
           Case{"state", AgeBracket::age16to17, lockedSupervised, guardianLockNote(true)},
           Case{"heatmap", AgeBracket::under14, free, std::nullopt},
           Case{"heatmap", AgeBracket::adult, locked, guardianLockNote(false)},
           Case{"streak", AgeBracket::under14, locked, std::nullopt},
       })
    EXPECT_EQ(pe::visibilityLock(c.key, c.age, c.guardian), c.note)
        << c.key << " " << static_cast<int>(c.age);
  // The two guardian texts must differ, or the supervised and unsupervised rows above could not
  // tell a mix-up.
  EXPECT_NE(guardianLockNote(true), guardianLockNote(false));
  EXPECT_EQ(pe::visibilityRows().size(), 10u);
}

}  // namespace
}  // namespace pexaro
