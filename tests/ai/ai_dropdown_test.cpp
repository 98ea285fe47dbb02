// The chat's anchored menu and the quality selector as widgets under Xvfb, pressed through the
// pointer's path: where the menu lands beside its anchor, what closes it and with which value,
// rows cut at its height limit, disabled and selected rows, and the selector's choices.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/theme/app_fonts.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/ai/widgets/ai_dropdown.h"
#include "support/gtk_helpers.h"

namespace pexaro::aichat {
namespace {

// The static local makes the preparation run once per process, at the first stage built, however
// many tests follow.
void prepareKitOnce() {
  static const int kit = prepareUiKit();
  (void)kit;
}

// A pointer move over (x, y) of `w`, delivered to the window the pointer would reach there.
void moveTo(Gtk::Widget& w, double x, double y) {
  // The search for the target starts from the toplevel's window, so the point is first turned into
  // the toplevel's coordinates.
  GtkWidget* top = gtk_widget_get_toplevel(w.gobj());
  int tx = 0, ty = 0;
  // A failed ASSERT returns from the function it is in, which is why this helper returns void; the
  // calling test goes on.
  ASSERT_TRUE(gtk_widget_translate_coordinates(w.gobj(), top, static_cast<int>(x),
                                               static_cast<int>(y), &tx, &ty));
  double wx = 0, wy = 0;
  // Finds the innermost window that takes pointer motion at that point and gives the position
  // inside it, which is what the event has to carry.
  GdkWindow* target =
      test::windowUnderPoint(gtk_widget_get_window(top), tx, ty, GDK_POINTER_MOTION_MASK, &wx, &wy);
  ASSERT_NE(target, nullptr);
  GdkEvent* e = gdk_event_new(GDK_MOTION_NOTIFY);
  // Freeing the event drops a reference to its window, so the event must be given one of its own.
  e->motion.window = GDK_WINDOW(g_object_ref(target));
  e->motion.x = wx;
  e->motion.y = wy;
  e->motion.time = GDK_CURRENT_TIME;
  // A new event has no device; the seat's pointer is filled in so that it looks like real pointer
  // motion to its handlers.
  if (GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(w.gobj())))
    gdk_event_set_device(e, gdk_seat_get_pointer(seat));
  gtk_main_do_event(e);
  gdk_event_free(e);
}

// A window with the overlay host over a fixed layout holding one anchor.
struct MenuStage {
  Gtk::OffscreenWindow window;
  OverlayHost host;
  // A fixed layout puts the anchor at exact pixels, so the tests can work out the menu's place by
  // arithmetic.
  Gtk::Fixed fixed;
  Surface* anchor = nullptr;

  MenuStage(int width, int height, int ax, int ay, int aw, int ah) {
    prepareKitOnce();
    anchor = Gtk::make_managed<Surface>();
    anchor->set_size_request(aw, ah);
    fixed.put(*anchor, ax, ay);
    host.setContent(fixed);
    // Holds the host to the given size, because the expected positions are measured from its
    // edges.
    host.set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(host);
    window.show_all();
    EXPECT_TRUE(test::runUntilSettled(window));
  }
  ~MenuStage() {
    // Running animations are brought to their end while the host is still in its window.
    host.settleAnimations();
    window.remove();
  }
  // Has to run between an action and any check of position or of the modal count, as both may
  // still be changing while an animation runs.
  void settle() {
    host.settleAnimations();
    EXPECT_TRUE(test::runUntilSettled(window));
  }
  Gtk::Widget* named(const std::string& name) { return test::findWidgetByName(window, name); }
  // The menu's frame in the host's coordinates (without its shadow's margin).
  Gdk::Rectangle menuBox() {
    Gtk::Widget* frame = named("ai-dropdown");
    // With no menu open the box is empty, so its numbers are all zero.
    if (!frame) return {};
    Gtk::Widget* rows = static_cast<Gtk::Bin*>(frame)->get_child();
    int x = 0, y = 0;
    // Position and width come from the rows, but not the height: rows past the limit are taller
    // than the frame that cuts them.
    rows->translate_coordinates(host, 0, 0, x, y);
    // The frame's visible height is its own less the shadow's margin on both sides.
    return Gdk::Rectangle(x, y, rows->get_allocated_width(), frame->get_allocated_height() - 64);
  }
};

// Rows "A", "B" (disabled) and "C" (selected); a tap on an enabled row closes with its letter.
AiDropdown::Builder letters(int extraRows = 0) {
  // Only the count is captured, by value, as the builder runs later, when the menu is shown.
  return [extraRows](AiLayout layout) -> Gtk::Widget* {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    auto add = [&](const std::string& label, bool enabled, bool selected) {
      AiDropdownItemOptions o;
      o.label = label;
      o.enabled = enabled;
      o.selected = selected;
      o.subtitle = "Linha " + label;
      // The row closes the menu through the column it sits in, so the pointer lives as long as the
      // row can be tapped. The value is stored as a std::string, the type valueOf asks for.
      o.onTap = [column, label] { AiDropdown::close(*column, std::any(label)); };
      auto* item = Gtk::make_managed<AiDropdownItem>(std::move(o), layout);
      item->set_name("row-" + label);
      column->pack_start(*item, Gtk::PACK_SHRINK);
    };
    add("A", true, false);
    column->pack_start(*aiDropdownDivider(), Gtk::PACK_SHRINK);
    add("B", false, false);
    add("C", true, true);
    // Extra rows are named from X0, so letters(8) ends with row-X7.
    for (int i = 0; i < extraRows; ++i) add("X" + std::to_string(i), true, false);
    return column;
  };
}

std::string valueOf(const PushResult& r) {
  // The pointer form of any_cast gives null for an empty value or another type, where the other
  // form would throw.
  const auto* s = std::any_cast<std::string>(&r.value());
  return s ? *s : "(nothing)";
}

TEST(AiDropdownTest, OpensBesideItsAnchorAndClosesWithTheRowChosen) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // A 268-wide menu on an anchor 100 px from the right edge is kept 12 px inside the window.
  MenuStage stage(800, 600, 660, 300, 40, 40);
  // The result comes back at once, still open; it is done only when the menu closes.
  PushResult chosen = AiDropdown::show(*stage.anchor, AiDropdownSide::below, letters());
  stage.settle();
  ASSERT_EQ(stage.host.modalCount(), 1);
  const Gdk::Rectangle box = stage.menuBox();
  // Starting at the anchor's left edge, 660, the menu would end at 928; it is moved left to 520 so
  // that it ends at 788.
  EXPECT_EQ(box.get_x(), 800 - 268 - 12);
  EXPECT_EQ(box.get_y(), 340 + 8) << "just below the anchor";
  EXPECT_EQ(box.get_width(), 268);

  ASSERT_TRUE(test::pointerClickCentre(*stage.named("row-A")));
  stage.settle();
  EXPECT_TRUE(chosen.done());
  EXPECT_EQ(valueOf(chosen), "A");
  EXPECT_EQ(stage.host.modalCount(), 0);
}

TEST(AiDropdownTest, EscAClickOutsideAndAClickOnItsShadowCloseItWithNothing) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // Each way of closing gets a stage of its own, so no state passes from one round to the next.
  for (const char* how : {"esc", "outside", "shadow"}) {
    SCOPED_TRACE(how);
    MenuStage stage(800, 600, 100, 500, 120, 40);
    // No room below: it opens above the anchor, growing from its bottom edge.
    PushResult chosen = AiDropdown::show(*stage.anchor, AiDropdownSide::below, letters());
    stage.settle();
    ASSERT_EQ(stage.host.modalCount(), 1);
    const Gdk::Rectangle box = stage.menuBox();
    // The anchor ends at 540, so a menu below it would start at 548 in a window 600 high. It is
    // placed above instead, with its bottom at 492.
    EXPECT_EQ(box.get_y() + box.get_height(), 500 - 8) << "above the anchor";
    EXPECT_EQ(box.get_x(), 100);
    const std::string name = how;
    if (name == "esc") {
      test::pressKey(stage.window, GDK_KEY_Escape);
    } else if (name == "outside") {
      ASSERT_TRUE(test::pointerClickAt(stage.host, 700, 40));
    } else {
      // This point is 10 px above the visible box, inside the margin where the frame draws its
      // shadow. It belongs to the frame's widget, yet must count as outside the menu.
      ASSERT_TRUE(test::pointerClickAt(stage.host, box.get_x() + 20, box.get_y() - 10));
    }
    stage.settle();
    EXPECT_TRUE(chosen.done());
    EXPECT_FALSE(chosen.value().has_value());
    EXPECT_EQ(stage.host.modalCount(), 0);
  }
}

TEST(AiDropdownTest, AnAnchorNotLaidOutGivesNoMenu) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  MenuStage stage(800, 600, 100, 100, 40, 40);
  auto* loose = Gtk::make_managed<Surface>();
  stage.fixed.put(*loose, 10, 10);  // added, never shown or allocated
  bool built = false;
  PushResult chosen = AiDropdown::show(*loose, AiDropdownSide::below, [&](AiLayout) {
    built = true;
    return Gtk::make_managed<Gtk::Box>();
  });
  // The result is finished on return, without settling: nothing was opened, and the builder was
  // not even called.
  EXPECT_TRUE(chosen.done());
  EXPECT_FALSE(chosen.value().has_value());
  EXPECT_FALSE(built);
  EXPECT_EQ(stage.host.modalCount(), 0);
}

TEST(AiDropdownTest, RowsPastTheHeightLimitAreCutAtTheFramesEdge) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // 200 px high: room on neither side of the anchor; the limit is 120, the rows need far more.
  MenuStage stage(800, 200, 20, 60, 100, 40);
  PushResult chosen = AiDropdown::show(*stage.anchor, AiDropdownSide::below, letters(8));
  stage.settle();
  const Gdk::Rectangle box = stage.menuBox();
  // Between the 8 px gap and the 12 px edge margin there are 80 px below the anchor and 40 above,
  // both less than the limit of 120, so the menu cannot keep clear of the anchor.
  EXPECT_EQ(box.get_height(), 120);
  EXPECT_EQ(box.get_y(), 200 - 12 - 120) << "pushed up to 12 px above the window's edge";
  Gtk::Widget* rows = static_cast<Gtk::Bin*>(stage.named("ai-dropdown"))->get_child();
  EXPECT_GT(rows->get_allocated_height(), 300) << "rows keep their height, clipped";
  // The last row is past the frame: drawn off and cut, not squeezed in.
  Gtk::Widget* last = stage.named("row-X7");
  ASSERT_NE(last, nullptr);
  int lx = 0, ly = 0;
  last->translate_coordinates(stage.host, 0, 0, lx, ly);
  // The frame ends at 188, and the last of the eleven rows starts below that.
  EXPECT_GT(ly, box.get_y() + box.get_height());
  EXPECT_GE(last->get_allocated_height(), 40);
}

TEST(AiDropdownTest, ADisabledRowIgnoresTapsAndHoverAndTheSelectedOneStaysLit) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  MenuStage stage(800, 600, 100, 100, 120, 40);
  PushResult chosen = AiDropdown::show(*stage.anchor, AiDropdownSide::below, letters());
  stage.settle();
  auto* a = dynamic_cast<AiDropdownItem*>(stage.named("row-A"));
  auto* b = dynamic_cast<AiDropdownItem*>(stage.named("row-B"));
  auto* c = dynamic_cast<AiDropdownItem*>(stage.named("row-C"));
  ASSERT_TRUE(a && b && c);
  EXPECT_FALSE(a->highlighted());
  EXPECT_TRUE(c->highlighted()) << "selected, without hover";

  moveTo(*a, 20, 10);
  EXPECT_TRUE(a->highlighted()) << "hovered";
  // One move checks two things: the disabled row does not light up, and the row the pointer left
  // goes dark.
  moveTo(*b, 20, 10);
  EXPECT_FALSE(b->highlighted()) << "a disabled row is not lit on hover";
  EXPECT_FALSE(a->highlighted());
  EXPECT_EQ(b->cursorName(), "default");
  EXPECT_TRUE(c->highlighted());

  test::pointerClickCentre(*b);
  // Settling first gives a close started by the click time to finish, so the checks below would
  // see it.
  stage.settle();
  EXPECT_FALSE(chosen.done()) << "a tap on a disabled row does nothing";
  EXPECT_EQ(stage.host.modalCount(), 1);
}

TEST(AiQualitySelectorTest, OpensTheLevelsAndChangesOnlyToAnotherOne) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  std::vector<AiQualityLevel> levels;
  std::string active = "balanced";
  std::vector<std::string> set;
  AiQualitySource source;
  // The list is read through this callback at each tap, so filling it later changes what an
  // existing selector offers.
  source.levels = [&] { return levels; };
  source.active = [&] {
    for (const auto& l : levels)
      if (l.id == active) return l;
    // With the list empty there is still a level to name, so the selector has a label before any
    // levels are known.
    return AiQualityLevel{"balanced", "Equilibrado", ""};
  };
  // The choice is only recorded and `active` stays "balanced", so both picks start from the same
  // level in force.
  source.setQuality = [&](const std::string& id) { set.push_back(id); };

  for (auto variant : {AiQualitySelectorVariant::appBar, AiQualitySelectorVariant::composer}) {
    SCOPED_TRACE(variant == AiQualitySelectorVariant::appBar ? "app bar" : "composer");
    // The second variant must start without levels too, and the first round left three in the
    // list.
    levels.clear();
    set.clear();
    MenuStage stage(1280, 760, 400, 300, 10, 10);
    auto* selector = Gtk::make_managed<AiQualitySelector>(source, variant);
    stage.fixed.put(*selector, 600, 300);
    selector->show_all();
    stage.settle();

    // No levels known: a tap does nothing.
    ASSERT_TRUE(test::pointerClickCentre(*selector));
    stage.settle();
    EXPECT_EQ(stage.host.modalCount(), 0);

    levels = {{"fast", "Rápido", "Respostas curtas."},
              {"balanced", "Equilibrado", "Bom para quase tudo."},
              {"deep", "Avançado", "Pensa mais."}};
    // A failed ASSERT in here leaves only this lambda, not the test.
    auto pick = [&](const std::string& label) {
      ASSERT_TRUE(test::pointerClickCentre(*selector));
      stage.settle();
      ASSERT_EQ(stage.host.modalCount(), 1);
      int sy = 0, sx = 0;
      // The selector is its own anchor, so the expected edges come from where it really is: the
      // app bar's menu hangs below and lines up on the left, the composer's stands above and lines
      // up on the right.
      selector->translate_coordinates(stage.host, 0, 0, sx, sy);
      const Gdk::Rectangle box = stage.menuBox();
      if (variant == AiQualitySelectorVariant::appBar) {
        EXPECT_EQ(box.get_y(), sy + selector->get_allocated_height() + 8) << "below";
        EXPECT_EQ(box.get_x(), sx) << "left edges";
      } else {
        EXPECT_EQ(box.get_y() + box.get_height(), sy - 8) << "above";
        EXPECT_EQ(box.get_x() + box.get_width(), sx + selector->get_allocated_width())
            << "right edges";
      }
      EXPECT_EQ(test::findAllWidgets(
                    *stage.named("ai-dropdown"),
                    [](Gtk::Widget& w) { return dynamic_cast<AiDropdownItem*>(&w) != nullptr; })
                    .size(),
                3u);
      // The row is found by its visible label, and the click on that text has to reach the row
      // around it.
      Gtk::Widget* row = test::findWidgetByText(*stage.named("ai-dropdown"), label);
      ASSERT_NE(row, nullptr);
      ASSERT_TRUE(test::pointerClickCentre(*row));
      stage.settle();
      EXPECT_EQ(stage.host.modalCount(), 0);
    };
    // Picking the current level still closes the menu, as pick() checks, but must not call
    // setQuality.
    pick("Equilibrado");
    EXPECT_TRUE(set.empty()) << "the level already in force changes nothing";
    pick("Avançado");
    EXPECT_EQ(set, std::vector<std::string>{"deep"});
  }
}

}  // namespace
}  // namespace pexaro::aichat
