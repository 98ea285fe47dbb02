// The guardian views drawn off screen: the split frame lays its form out at both widths, the
// limit picker offers its chips, the code boxes keep digits only.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "core/motion/frame_ticker.h"
#include "core/widgets/look_motion.h"
#include "features/guardian/models/guardian_records.h"
#include "features/guardian/screens/guardian_screens.h"
#include "features/guardian/widgets/guardian_cards.h"
#include "features/guardian/widgets/guardian_kit.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::findWidgetContainingText;

int shownHeight(Gtk::Widget& root, std::string_view text) {
  auto* w = findWidgetContainingText(root, text);
  return w ? w->get_allocated_height() : -1;
}

TEST(GuardianViews, TheSplitFrameShowsItsFormAtBothWidths) {
  for (int width : {1280, 600}) {
    Gtk::Window window;
    auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    form->pack_start(*guardianText("Formulário de teste", 14), Gtk::PACK_SHRINK);
    window.add(*guardianSplitLayout("Título", "Subtítulo do painel", form, true));
    window.set_default_size(width, 800);
    window.show_all();
    ASSERT_TRUE(test::runUntilSettled(window));
    EXPECT_GT(shownHeight(window, "Formulário de teste"), 10) << width;
    EXPECT_GT(shownHeight(window, "Privacidade"), 10) << width;
  }
}

TEST(GuardianViews, LimitPickerChipsAndTheLoginView) {
  Gtk::Window window;
  auto* picker = Gtk::make_managed<GuardianLimitPicker>(
      45, [](std::optional<int64_t>) {}, false);
  window.add(*picker);
  window.show_all();
  ASSERT_TRUE(test::runUntilSettled(window));
  EXPECT_EQ(test::findAllWidgets(window,
                                 [](Gtk::Widget& w) {
                                   return g_str_has_prefix(w.get_name().c_str(), "limit-chip:");
                                 })
                .size(),
            8u);
  EXPECT_TRUE(test::findWidgetByName(window, "limit-chip:45"));

  Gtk::Window login;
  auto* view = createGuardianLoginView(std::nullopt);
  login.add(*view);
  login.set_default_size(1280, 800);
  login.show_all();
  ASSERT_TRUE(test::runUntilSettled(login));
  EXPECT_GT(shownHeight(login, "Receber código"), 10);
}

// The page fades in over 300 ms when first shown, at once with reduced motion.
TEST(GuardianViews, ThePageFadesInOnceShown) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "animated");
    MotionPreferences::setAppReduced(reduced);
    Gtk::OffscreenWindow window;
    auto* form = Gtk::make_managed<Gtk::Box>();
    Gtk::Widget* page = guardianSplitLayout("Título", "Subtítulo", form, false);
    LookMotion* fade = LookMotion::find(*page, "fade-in");
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->duration(), std::chrono::milliseconds(300));
    EXPECT_EQ(page->get_opacity(), 0);
    window.add(*page);
    window.show_all();
    if (reduced)
      EXPECT_EQ(page->get_opacity(), 1);
    else
      EXPECT_LT(page->get_opacity(), 1) << "the page must not appear at once";
    EXPECT_TRUE(test::runUntil([&] { return page->get_opacity() == 1; }));
    window.remove();
    MotionPreferences::setAppReduced(false);
  }
}

// The narrow panel builds its account strip again on every change: the chip that gains or loses
// the selection eases its tint, border and label over 140 ms from what it showed; a chip built
// again unchanged stays still. With reduced motion the new look is there at once.
TEST(GuardianViews, TeenChipsEaseBetweenSelectedAndPlain) {
  GuardianTeenSummary teen;
  teen.teenId = "t1";
  teen.username = "ana.souza";
  teen.name = "Ana Souza";
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "animated");
    MotionPreferences::setAppReduced(reduced);
    LookMemory shown;
    Gtk::OffscreenWindow window;
    Gtk::Box strip;
    window.add(strip);
    Gtk::Widget* chip = nullptr;
    auto build = [&](bool selected) {
      for (auto* c : strip.get_children()) {
        strip.remove(*c);
        delete c;
      }
      chip = guardianTeenChip(
          teen, selected, [] {}, shown);
      strip.pack_start(*chip, Gtk::PACK_SHRINK);
      window.show_all();
      return LookMotion::find(*chip, "selected");
    };
    // The label as drawn, once a freshly built strip has been laid out and painted.
    auto labelInk = [&] {
      auto* l = test::findWidgetByName(*chip, "teen-chip-label");
      std::uint32_t ink = 0;
      if (l)
        test::runUntil([&] { return (ink = test::renderWidget(*l, 400, 60).inkColour()) != 0; });
      return ink;
    };
    auto nearer = [](std::uint32_t ink, Color a, Color b) {
      return test::colourDistance(ink, a.argb()) < test::colourDistance(ink, b.argb());
    };

    LookMotion* look = build(false);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->value(), 0);
    EXPECT_TRUE(nearer(labelInk(), guardian_kit::kMuted, guardian_kit::kText));

    look = build(true);
    EXPECT_EQ(look->duration(), std::chrono::milliseconds(140));
    EXPECT_EQ(look->target(), 1);
    if (reduced) {
      EXPECT_EQ(look->value(), 1);
    } else {
      EXPECT_EQ(look->startValue(), 0) << "the new selection must start from the plain look";
      EXPECT_LT(look->value(), 1);
    }
    EXPECT_TRUE(test::runUntil([&] { return look->value() == 1 && !look->animating(); }));
    EXPECT_TRUE(nearer(labelInk(), guardian_kit::kText, guardian_kit::kMuted));

    look = build(true);
    EXPECT_EQ(look->value(), 1);
    EXPECT_FALSE(look->animating()) << "an unchanged chip must not move again";

    look = build(false);
    if (!reduced) EXPECT_GT(look->value(), 0) << "leaving the selection eases too";
    EXPECT_TRUE(test::runUntil([&] { return look->value() == 0; }));
    EXPECT_TRUE(nearer(labelInk(), guardian_kit::kMuted, guardian_kit::kText));
    window.remove();
    MotionPreferences::setAppReduced(false);
  }
}

GuardianTeenDetail usageDetail(std::optional<int64_t> limitMinutes) {
  GuardianTeenDetail d;
  d.teenId = "t1";
  for (int i = 0; i < 14; ++i) {
    GuardianUsageDay day;
    day.year = 2026;
    day.month = 12;
    day.day = 1 + i;
    day.seconds = 600 + 120 * i;
    d.usage.push_back(day);
  }
  d.controls.dailyLimitMinutes = limitMinutes;
  return d;
}

// The panel builds the card again on every change: a new limit rescales the bars, which then
// move over 300 ms from the heights they showed; the same data built again does not move.
TEST(GuardianViews, UsageBarsEaseFromTheHeightsTheyShowed) {
  LookMemory shown;
  auto barsOf = [](Gtk::Widget& card) -> LookMotion* {
    auto* bars = test::findWidgetByName(card, "guardian-usage-bars");
    return bars ? LookMotion::find(*bars, "heights") : nullptr;
  };
  Gtk::Widget* first = guardianUsageCard(usageDetail(std::nullopt), &shown);
  LookMotion* grow = barsOf(*first);
  ASSERT_TRUE(grow);
  EXPECT_EQ(grow->duration(), std::chrono::milliseconds(300));
  EXPECT_EQ(grow->value(), 1) << "first shown: at its heights at once";
  delete first;

  Gtk::OffscreenWindow window;
  Gtk::Widget* limited = guardianUsageCard(usageDetail(240), &shown);  // the scale grows
  window.add(*limited);
  window.show_all();
  grow = barsOf(*limited);
  ASSERT_TRUE(grow);
  EXPECT_LT(grow->value(), 1) << "the bars must not jump to their new heights";
  EXPECT_TRUE(test::runUntil([&] { return grow->value() == 1; }));
  window.remove();

  Gtk::Widget* again = guardianUsageCard(usageDetail(240), &shown);
  grow = barsOf(*again);
  ASSERT_TRUE(grow);
  EXPECT_FALSE(grow->animating());
  EXPECT_EQ(grow->value(), 1);
  delete again;
}

}  // namespace
}  // namespace pexaro
