// Widget tests of the UI kit, run under Xvfb: the gallery's blocks are rendered and inspected.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>

#include "core/async/completer.h"
#include "core/motion/app_entrance.h"
#include "core/motion/frame_ticker.h"
#include "core/motion/ticker.h"
#include "core/notify/change_notifier.h"
#include "core/router/navigator.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_view.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/rebuild_region.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/rich_paragraph.h"
#include "core/widgets/svg_image.h"
#include "gallery_blocks.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/locale_guard.h"
#include "support/log_capture.h"
#include "support/main_loop.h"
#include "support/seen_widgets.h"
#include "zeph_latex_view/math_view.h"

namespace pexaro {
namespace {

using test::processGtkEvents;
using test::RenderedImage;

constexpr int W = 900, H = 640;

std::uint32_t rgb(std::uint32_t px) {
  return px & 0xFFFFFF;
}

void pump(std::chrono::milliseconds d) {
  const gint64 until = g_get_monotonic_time() + d.count() * 1000;
  while (g_get_monotonic_time() < until) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    g_usleep(2000);
  }
}

// Pumps until `done` holds or `limit` of real time passes: animations and timers run on real
// time, which a loaded machine delivers late.
template <typename F>
bool pumpUntil(F done, std::chrono::milliseconds limit = test::kSafetyTimeout) {
  const gint64 until = g_get_monotonic_time() + limit.count() * 1000;
  while (!done() && g_get_monotonic_time() < until) pump(std::chrono::milliseconds(10));
  return done();
}

std::filesystem::path outDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "uikit";
  std::filesystem::create_directories(dir);
  return dir;
}

// Keeps a widget in an offscreen window for the whole test.
struct Stage {
  Gtk::OffscreenWindow window;
  explicit Stage(Gtk::Widget& root, int w = W, int h = H) {
    root.set_size_request(w, h);
    window.add(root);
    window.show_all();
    processGtkEvents();
  }
  ~Stage() { window.remove(); }
  RenderedImage render(const std::string& png = {}, int w = W, int h = H) {
    processGtkEvents();
    if (!png.empty()) test::renderToPng(*window.get_child(), outDir() / png, w, h);
    return test::renderWidget(*window.get_child(), w, h);
  }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    MotionPreferences::setAppReduced(true);
  }
  void TearDown() override { MotionPreferences::setAppReduced(false); }
};

Gdk::Rectangle boundsIn(Gtk::Widget& w, Gtk::Widget& root) {
  int x = 0, y = 0;
  w.translate_coordinates(root, 0, 0, x, y);
  return Gdk::Rectangle(x, y, w.get_allocated_width(), w.get_allocated_height());
}

void sendKey(Gtk::Widget& any, guint keyval) {
  GdkEvent* e = gdk_event_new(GDK_KEY_PRESS);
  GdkWindow* win = gtk_widget_get_window(gtk_widget_get_toplevel(any.gobj()));
  e->key.window = GDK_WINDOW(g_object_ref(win));
  e->key.keyval = keyval;
  e->key.send_event = TRUE;
  e->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(
      e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(e);
  gdk_event_free(e);
  processGtkEvents();
}

TEST_F(UiTest, DialogSitsOverABarrierAndClosesWithItsResult) {
  auto root = gallery::buildBlock("dialog");
  Stage stage(*root);
  auto& host = dynamic_cast<OverlayHost&>(*root);
  ASSERT_EQ(host.modalCount(), 1);
  RenderedImage img = stage.render("dialog.png");
  // The page (#1A1A1A) is seen through black at 70 %: 0x1A * 0.3 = 8.
  const std::uint32_t corner = rgb(img.pixel(5, H - 5));
  EXPECT_LE(corner & 0xFF, 0x09u) << std::hex << corner;
  EXPECT_GE(corner & 0xFF, 0x07u) << std::hex << corner;
  Gtk::Widget* card = test::findWidgetByName(host, "card");
  ASSERT_NE(card, nullptr);
  const auto r = boundsIn(*card, host);
  EXPECT_NEAR(r.get_x() + r.get_width() / 2, W / 2, 1);
  EXPECT_NEAR(r.get_y() + r.get_height() / 2, H / 2, 1);
  EXPECT_EQ(rgb(img.pixel(r.get_x() + 20, r.get_y() + r.get_height() - 4)), 0x242424u);

  // Esc closes a dismissible dialog without a result.
  sendKey(host, GDK_KEY_Escape);
  EXPECT_EQ(host.modalCount(), 0);
  EXPECT_EQ(test::findWidgetByName(host, "card"), nullptr);

  // A non-dismissible one ignores Esc; its content closes it with a value.
  auto* body = Gtk::make_managed<Gtk::Button>("OK");
  DialogOptions strict;
  strict.dismissible = false;
  PushResult result = host.showDialog(*body, strict);
  processGtkEvents();
  sendKey(host, GDK_KEY_Escape);
  EXPECT_EQ(host.modalCount(), 1);
  EXPECT_FALSE(result.done());
  EXPECT_TRUE(OverlayHost::closeModalOf(*body, 42));
  ASSERT_TRUE(result.done());
  EXPECT_EQ(std::any_cast<int>(result.value()), 42);
  EXPECT_EQ(host.modalCount(), 0);
}

// A dialog that closes while the pointer's tooltip shows over one of its buttons: the tooltip
// goes with it. GtkOverlay is walking its child list to take the dialog's frame out when the
// button's unmap takes the tooltip down; removing a second child right then broke that walk and
// crashed the app (seen when the avatar editor closed under the pointer).
TEST_F(UiTest, ClosingADialogUnderItsOwnTooltipTakesTheTooltipAlong) {
  auto* host = Gtk::make_managed<OverlayHost>();
  host->setContent(*Gtk::make_managed<Gtk::Label>("Página"));
  Stage stage(*host);
  auto* button = Gtk::make_managed<Gtk::EventBox>();
  button->add(*Gtk::make_managed<Gtk::Label>("Sortear"));
  OverlayHost::attachTooltip(*button, "Sorteia um avatar novo", std::chrono::milliseconds(1));
  PushResult result = host->showDialog(*button);
  processGtkEvents();
  host->settleAnimations();
  auto tooltipShown = [&] {
    for (Gtk::Widget* child : host->get_children())
      if (child->get_style_context()->has_class("app-tooltip") && child->get_mapped()) return true;
    return false;
  };
  GdkEvent* enter = gdk_event_new(GDK_ENTER_NOTIFY);
  enter->crossing.window = GDK_WINDOW(g_object_ref(button->get_window()->gobj()));
  enter->crossing.send_event = TRUE;
  enter->crossing.time = GDK_CURRENT_TIME;
  gboolean handled = FALSE;
  g_signal_emit_by_name(button->gobj(), "enter-notify-event", enter, &handled);
  gdk_event_free(enter);
  ASSERT_TRUE(test::runUntil(tooltipShown));

  EXPECT_TRUE(OverlayHost::closeModalOf(*button, 7));
  host->settleAnimations();
  processGtkEvents();
  ASSERT_TRUE(result.done());
  EXPECT_EQ(std::any_cast<int>(result.value()), 7);
  EXPECT_FALSE(tooltipShown());
  EXPECT_EQ(host->modalCount(), 0);
  // Only the page is left once the loop has turned.
  processGtkEvents();
  EXPECT_EQ(host->get_children().size(), 1u);
}

// Inline code is one box per line: the horizontal padding and the rounded ends only on the
// outer sides of its first and last piece, none where the run breaks across lines.
TEST_F(UiTest, InlineCodeIsPaddedOnlyOnItsOuterSides) {
  CodeLook look;
  look.background = Color(0xFFFF0000);
  look.radius = 0;
  look.padding = EdgeInsets{6, 1, 6, 1};
  auto redSpan = [](const RenderedImage& img, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < img.width; ++x)
      if (rgb(img.pixel(x, y)) == 0xFF0000u) {
        if (first < 0) first = x;
        last = x;
      }
    return std::pair{first, last};
  };
  struct Case {
    std::string code;
    int width;
  };
  for (const Case& c : {Case{"x = 1", 400}, Case{"uma frase de código longa demais", 180}}) {
    SCOPED_TRACE(c.code);
    auto* p = Gtk::make_managed<RichParagraph>();
    p->setBaseStyle(RunStyle{Color(0xFFFFFFFF), 14.0});
    p->addText("Veja   ");  // the padding falls on spaces, not on a glyph
    p->addCode(c.code, RunStyle{Color(0xFF000000)}, look);
    p->set_margin_start(20);
    Stage stage(*p, c.width + 40, 120);
    const RenderedImage img = test::renderWidget(*p, c.width, 120);
    auto layout = p->layout();
    const int start = 7, end = 7 + static_cast<int>(c.code.size());
    const Pango::Rectangle a = layout->index_to_pos(start), b = layout->index_to_pos(end);
    const int ax = a.get_x() / PANGO_SCALE, ay = (a.get_y() + a.get_height() / 2) / PANGO_SCALE;
    const int bx = b.get_x() / PANGO_SCALE, by = (b.get_y() + b.get_height() / 2) / PANGO_SCALE;
    auto [firstLeft, firstRight] = redSpan(img, ay);
    EXPECT_NEAR(firstLeft, ax - 6, 1) << "left padding on the first piece";
    if (ay == by) {
      EXPECT_NEAR(firstRight, bx + 6 - 1, 1) << "and right padding on the same line";
      continue;
    }
    int line = 0, x = 0;
    layout->index_to_line_x(start, false, line, x);  // the run's first line
    Pango::Rectangle ink, logical;
    layout->get_line(line)->get_extents(ink, logical);
    const int lineEnd = (logical.get_x() + logical.get_width()) / PANGO_SCALE;
    EXPECT_LT(firstRight, lineEnd) << "no padding past the line's end";
    EXPECT_GE(firstRight, lineEnd - 6) << "the first piece runs to the line's end";
    auto [lastLeft, lastRight] = redSpan(img, by);
    EXPECT_EQ(lastLeft, 0) << "the last piece starts its line";
    EXPECT_NEAR(lastRight, bx + 6 - 1, 1) << "right padding on the last piece";
  }
}

// A tooltip shows below its target unless asked for above; either way it moves to the other side
// when its own has no room in the window.
TEST_F(UiTest, ATooltipTakesTheSideItAsksForWhereItFits) {
  struct Case {
    OverlayHost::TooltipSide side;
    int targetTop;
    bool above;
  };
  const Case cases[] = {{OverlayHost::TooltipSide::below, 200, false},
                        {OverlayHost::TooltipSide::above, 200, true},
                        {OverlayHost::TooltipSide::above, 0, false},
                        {OverlayHost::TooltipSide::below, H - 40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.targetTop) +
                 (c.side == OverlayHost::TooltipSide::above ? " above" : " below"));
    auto* host = Gtk::make_managed<OverlayHost>();
    auto* page = Gtk::make_managed<Gtk::Fixed>();
    auto* target = Gtk::make_managed<Gtk::EventBox>();
    target->set_size_request(40, 40);
    page->put(*target, 200, c.targetTop);
    host->setContent(*page);
    Stage stage(*host);
    OverlayHost::attachTooltip(*target, "Hoje", std::chrono::milliseconds(1), c.side);
    GdkEvent* enter = gdk_event_new(GDK_ENTER_NOTIFY);
    enter->crossing.window = GDK_WINDOW(g_object_ref(target->get_window()->gobj()));
    enter->crossing.send_event = TRUE;
    enter->crossing.time = GDK_CURRENT_TIME;
    gboolean handled = FALSE;
    g_signal_emit_by_name(target->gobj(), "enter-notify-event", enter, &handled);
    gdk_event_free(enter);
    ASSERT_TRUE(test::runUntil([&] {
      return host->tooltip() && host->tooltip()->get_mapped() &&
             host->tooltip()->get_allocated_height() > 1;
    }));
    int tx = 0, ty = 0;
    target->translate_coordinates(*host, 0, 0, tx, ty);
    // An overlay child sits in a window of its own: its place comes from translating.
    int tipX = 0, tipY = 0;
    host->tooltip()->translate_coordinates(*host, 0, 0, tipX, tipY);
    const int tipH = host->tooltip()->get_allocated_height();
    if (c.above)
      EXPECT_LE(tipY + tipH, ty) << "above the target";
    else
      EXPECT_GE(tipY, ty + 40) << "below the target";
    host->hideTooltip();
  }
}

// A form opened from a dialog while that dialog still fades out (the activity picker handing
// over to its "Nova atividade" form): the fading dialog gave the focus back to the page behind
// as it went, out of the field the student had just clicked. The focus stays in the form, and
// goes back to the page once the form closes too.
TEST_F(UiTest, AModalOpenedWhileTheOneUnderItFadesOutKeepsItsFocus) {
  MotionPreferences::setAppReduced(false);
  auto* host = Gtk::make_managed<OverlayHost>();
  auto* page = Gtk::make_managed<Gtk::Entry>();
  host->setContent(*page);
  Stage stage(*host);
  page->grab_focus();
  ASSERT_TRUE(page->is_focus());
  auto* pick = Gtk::make_managed<Gtk::Button>("Nova atividade");
  host->showDialog(*pick);
  processGtkEvents();
  host->settleAnimations();
  ASSERT_TRUE(pick->is_focus());

  ASSERT_TRUE(OverlayHost::closeModalOf(*pick));
  auto* name = Gtk::make_managed<Gtk::Entry>();
  PushResult form = host->showSheet(*name);
  EXPECT_TRUE(name->is_focus()) << "the form opens with the focus in its field";
  host->settleAnimations();
  processGtkEvents();
  EXPECT_EQ(host->modalCount(), 1);
  EXPECT_TRUE(name->is_focus()) << "the faded dialog took the focus out of the form";

  ASSERT_TRUE(OverlayHost::closeModalOf(*name));
  host->settleAnimations();
  processGtkEvents();
  EXPECT_TRUE(form.done());
  EXPECT_TRUE(page->is_focus()) << "the page gets back the focus it had before both";
}

// The keys leave a dialog the moment it is closed, not when its fade has ended: the page's
// shortcuts hear the next key at once, and a key typed meanwhile never presses the fading
// buttons. With nothing to give them back to, they go nowhere rather than stay in the dialog.
TEST_F(UiTest, AClosedDialogHandsTheKeysBackBeforeItsFadeEnds) {
  MotionPreferences::setAppReduced(false);
  auto* host = Gtk::make_managed<OverlayHost>();
  auto* page = Gtk::make_managed<Gtk::Entry>();
  host->setContent(*page);
  Stage stage(*host);
  page->grab_focus();
  auto* later = Gtk::make_managed<Gtk::Button>("Agora não");
  host->showDialog(*later);
  processGtkEvents();
  host->settleAnimations();
  ASSERT_TRUE(later->is_focus());
  ASSERT_TRUE(OverlayHost::closeModalOf(*later));
  EXPECT_TRUE(page->is_focus()) << "the keys stayed in the fading dialog";
  EXPECT_TRUE(later->get_mapped()) << "the dialog is still fading out";
  host->settleAnimations();
  processGtkEvents();
  EXPECT_TRUE(page->is_focus());

  // Opened with the keys nowhere: closed, it leaves them nowhere.
  stage.window.unset_focus();
  auto* ok = Gtk::make_managed<Gtk::Button>("Entendi");
  host->showDialog(*ok);
  processGtkEvents();
  host->settleAnimations();
  ASSERT_TRUE(ok->is_focus());
  ASSERT_TRUE(OverlayHost::closeModalOf(*ok));
  EXPECT_EQ(stage.window.get_focus(), nullptr);
  host->settleAnimations();
  processGtkEvents();
}

// The first click on the page right after a dialog closed is the page's, even while the dialog
// still fades out over it (a menu button under it once took only a tooltip).
TEST_F(UiTest, AClickRightAfterADialogClosedReachesThePage) {
  MotionPreferences::setAppReduced(false);
  auto* host = Gtk::make_managed<OverlayHost>();
  auto* menu = Gtk::make_managed<Gtk::Button>("…");
  int clicked = 0;
  menu->signal_clicked().connect([&] { ++clicked; });
  host->setContent(*menu);
  Stage stage(*host);
  auto* ok = Gtk::make_managed<Gtk::Button>("Entendi");
  DialogOptions options;
  options.barrierCloses = false;  // the press on the barrier below must leave it open
  host->showDialog(*ok, options);
  processGtkEvents();
  host->settleAnimations();
  // Laid out now, not at the next frame a busy machine may or may not have run by the clicks:
  // the barrier's windows cover the page.
  stage.window.check_resize();
  processGtkEvents();
  // The page under an open dialog takes nothing.
  ASSERT_TRUE(test::pointerClickAt(*menu, 4, 4));
  EXPECT_EQ(clicked, 0);
  ASSERT_TRUE(OverlayHost::closeModalOf(*ok));
  ASSERT_TRUE(ok->get_mapped()) << "the dialog is still fading out";
  ASSERT_TRUE(test::pointerClickAt(*menu, 4, 4));
  EXPECT_EQ(clicked, 1) << "the click went to the fading dialog";
  host->settleAnimations();
  processGtkEvents();
}

// The first click of a double click opens a sheet or dialog under the pointer; the rest of that
// double click (its second press, the double-press event and the release), already on its way,
// must neither choose the row now under the pointer nor close the layer from its barrier. A
// fresh click, aimed elsewhere or after the entrance, is taken.
TEST_F(UiTest, ALayerOpenedByAClickIgnoresTheRestOfThatDoubleClick) {
  MotionPreferences::setAppReduced(false);
  for (const bool sheet : {true, false}) {
    SCOPED_TRACE(sheet ? "sheet" : "dialog");
    auto* host = Gtk::make_managed<OverlayHost>();
    // A page with a window of its own, as a screen's scrolled view has.
    auto* page = Gtk::make_managed<Gtk::EventBox>();
    auto* opener = Gtk::make_managed<CardSurface>();
    page->add(*opener);
    host->setContent(*page);
    Stage stage(*host);
    int chosen = 0;
    PushResult result;
    opener->setOnTap([&] {
      auto* row = Gtk::make_managed<CardSurface>();
      row->set_size_request(sheet ? W : 500, sheet ? H : 400);
      row->setOnTap([&chosen, row] {
        ++chosen;
        OverlayHost::closeModalOf(*row, 7);
      });
      result = sheet ? host->showSheet(*row) : host->showDialog(*row);
    });
    const double x = W / 2.0, y = H * 0.6;
    for (const bool elsewhere : {false, true}) {
      if (sheet && elsewhere) continue;
      SCOPED_TRACE(elsewhere ? "then a click elsewhere" : "then a click after the entrance");
      // Wherever the layer is in its entrance, the point is over its row or its barrier.
      const guint32 t0 = elsewhere ? 200000 : 100000;
      ASSERT_TRUE(test::pointerButtonAt(*host, x, y, test::PointerButton::press, t0));
      ASSERT_TRUE(test::pointerButtonAt(*host, x, y, test::PointerButton::release, t0 + 40));
      ASSERT_EQ(host->modalCount(), 1) << "the first click opens it";
      ASSERT_TRUE(test::pointerButtonAt(*host, x, y, test::PointerButton::press, t0 + 120));
      ASSERT_TRUE(test::pointerButtonAt(*host, x, y, test::PointerButton::doublePress, t0 + 120));
      ASSERT_TRUE(test::pointerButtonAt(*host, x, y, test::PointerButton::release, t0 + 160));
      processGtkEvents();
      EXPECT_EQ(chosen, 0) << "the second click chose the row";
      EXPECT_EQ(host->modalCount(), 1) << "the second click closed the layer";
      EXPECT_FALSE(result.done());
      if (elsewhere) {
        // A dialog only fades in: once on screen, a click aimed at another point of its row
        // counts while it still comes in.
        stage.render();
        ASSERT_TRUE(test::pointerButtonAt(*host, x + 40, y, test::PointerButton::press, t0 + 200));
        ASSERT_TRUE(
            test::pointerButtonAt(*host, x + 40, y, test::PointerButton::release, t0 + 240));
      } else {
        host->settleAnimations();
        stage.render();
        ASSERT_TRUE(test::pointerButtonAt(*host, x, y, test::PointerButton::press, t0 + 200));
        ASSERT_TRUE(test::pointerButtonAt(*host, x, y, test::PointerButton::release, t0 + 240));
      }
      processGtkEvents();
      EXPECT_EQ(chosen, 1) << "a fresh click on the row is taken";
      host->settleAnimations();
      processGtkEvents();
      ASSERT_EQ(host->modalCount(), 0);
      ASSERT_TRUE(result.done());
      EXPECT_EQ(std::any_cast<int>(result.value()), 7);
      chosen = 0;
    }
  }
}

TEST_F(UiTest, SheetRestsAtEachSnapPoint) {
  auto root = gallery::buildBlock("sheet");
  Stage stage(*root);
  auto& host = dynamic_cast<OverlayHost&>(*root);
  EXPECT_EQ(host.topSheetSnap(), 1);
  const double fractions[] = {0.3, 0.6, 1.0};
  for (int i = 0; i < 3; ++i) {
    host.snapTopSheet(i);
    RenderedImage img = stage.render("sheet-" + std::to_string(i) + ".png");
    int top = -1;
    for (int y = 0; y < H; ++y)
      if (rgb(img.pixel(W / 2 - 100, y)) == 0x242424u) {
        top = y;
        break;
      }
    const double expected = H - fractions[i] * 0.88 * H;  // height capped at 88 %
    EXPECT_NEAR(top, expected, 2) << "snap " << i;
    // The barrier (black at 35 %) darkens the page above the sheet: 0x1A * 0.65 = 17.
    EXPECT_NEAR(static_cast<int>(img.pixel(5, 5) & 0xFF), 17, 1);
  }
  sendKey(host, GDK_KEY_Escape);
  EXPECT_EQ(host.topSheetSnap(), -1);
}

TEST_F(UiTest, ToastShowsAtTheTopAndDismissesOnce) {
  auto root = gallery::buildBlock("toast");
  Stage stage(*root);
  RenderedImage img = stage.render("toast.png");
  Gtk::Widget* toast = test::findWidgetByName(*root, "toast");
  ASSERT_NE(toast, nullptr);
  const auto r = boundsIn(*toast->get_parent(), *root);  // the toast's frame
  EXPECT_EQ(r.get_x(), 12);
  EXPECT_EQ(r.get_y(), 4);
  EXPECT_EQ(r.get_width(), W - 24);
  // Surface blended 7 % towards green, and the green bar on the left.
  EXPECT_EQ(rgb(img.pixel(r.get_x() + r.get_width() - 20, r.get_y() + r.get_height() / 2)),
            0x272E27u);
  EXPECT_EQ(rgb(img.pixel(r.get_x() + 3, r.get_y() + r.get_height() / 2)), 0x4CAF50u);

  auto& host = dynamic_cast<OverlayHost&>(*root);
  int dismissed = 0;
  ToastOptions quick;
  quick.duration = std::chrono::milliseconds(30);
  auto* label = Gtk::make_managed<Gtk::Label>("breve");
  auto handle = host.showToast(*label, quick, [&] { ++dismissed; });
  EXPECT_TRUE(pumpUntil([&] { return dismissed > 0; }));
  pump(std::chrono::milliseconds(50));
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(handle->dismissed());
  handle->dismiss();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(test::findWidgetByText(host, "breve"), nullptr);
}

Gtk::DrawingArea* box(int w, int h, std::uint32_t argb) {
  auto* a = Gtk::make_managed<Gtk::DrawingArea>();
  a->set_size_request(w, h);
  a->signal_draw().connect([argb](const Cairo::RefPtr<Cairo::Context>& cr) {
    Color c(argb);
    cr->set_source_rgb(c.redF(), c.greenF(), c.blueF());
    cr->paint();
    return true;
  });
  return a;
}

TEST_F(UiTest, ClearingAParagraphReleasesItsInlineViewsOnce) {
  struct Counted : Gtk::DrawingArea {
    explicit Counted(int& deaths) : deaths_(deaths) {}
    ~Counted() override { ++deaths_; }
    int& deaths_;
  };
  int deaths = 0;
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* p = Gtk::make_managed<RichParagraph>();
  p->addText("a ");
  p->addPlaceholder(*Gtk::make_managed<Counted>(deaths));
  p->addPlaceholder(*Gtk::make_managed<Counted>(deaths));
  Counted owned(deaths);  // not managed: its owner keeps it
  p->addPlaceholder(owned);
  page->pack_start(*p, Gtk::PACK_SHRINK);
  Stage stage(*page, 300, 80);
  processGtkEvents();

  p->clear();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(owned.get_parent(), nullptr);
  EXPECT_EQ(p->placeholderCount(), 0);
  EXPECT_EQ(p->length16(), 0);
  // The paragraph is usable again after clearing.
  p->addText("b ");
  p->addPlaceholder(*Gtk::make_managed<Counted>(deaths));
  processGtkEvents();
  EXPECT_EQ(p->placeholderCount(), 1);
  p->clear();
  EXPECT_EQ(deaths, 3);
}

TEST_F(UiTest, InlinePlaceholdersSitOnTheBaseline) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* p = Gtk::make_managed<RichParagraph>();
  RunStyle base;
  base.size = 20;
  p->setBaseStyle(base);
  p->addText("Texto 😀 ");                       // 9 UTF-16 units: the emoji counts two
  p->addPlaceholder(*box(24, 10, 0xFFFF0000));  // no baseline: bottom on the text baseline
  p->addText(" e ");
  auto* label = Gtk::make_managed<Gtk::Label>("x+1");
  p->addPlaceholder(*label);  // its own baseline meets the paragraph's
  p->addText(" fim.");
  page->pack_start(*p, Gtk::PACK_SHRINK);
  Stage stage(*page, 600, 200);
  RenderedImage img = stage.render("paragraph-baseline.png", 600, 200);

  EXPECT_EQ(p->length16(), 9 + 1 + 3 + 1 + 5);
  EXPECT_EQ(p->textIn(0, 9), "Texto 😀 ");
  ASSERT_EQ(p->placeholderCount(), 2);
  const int baseline = p->baselineAt(9);
  const auto r0 = p->placeholderRect(0);
  EXPECT_EQ(r0.get_y() + r0.get_height(), baseline);
  EXPECT_EQ(r0.get_width(), 24);
  // The red box is drawn where the layout put it.
  EXPECT_EQ(rgb(img.pixel(r0.get_x() + 12, r0.get_y() + 5)), 0xFF0000u);
  // The label's text baseline is the paragraph's.
  const auto r1 = p->placeholderRect(1);
  int lx = 0, ly = 0;
  label->translate_coordinates(*p, 0, 0, lx, ly);
  EXPECT_EQ(lx, r1.get_x());
  int lw = 0, lh = 0;
  label->get_layout()->get_pixel_size(lw, lh);
  const int labelBaseline =
      (label->get_allocated_height() - lh) / 2 + PANGO_PIXELS(label->get_layout()->get_baseline());
  EXPECT_EQ(ly + labelBaseline, baseline);
  // Hit testing in UTF-16 units: the right half of the red box is past it, offset 10.
  EXPECT_EQ(p->offsetAt(r0.get_x() + r0.get_width() - 1, r0.get_y() + 5), 10);
  EXPECT_EQ(p->offsetAt(r0.get_x() + 1, r0.get_y() + 5), 9);
}

GdkWindow* inputWindowOf(Gtk::Widget& w) {
  GdkWindow* parent = gtk_widget_get_window(w.gobj());
  for (GList* l = gdk_window_peek_children(parent); l; l = l->next) {
    gpointer data = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(l->data), &data);
    if (data == w.gobj()) return GDK_WINDOW(l->data);
  }
  return nullptr;
}

void sendPointer(GdkEventType type, GdkWindow* win, double x, double y) {
  GdkEvent* e = gdk_event_new(type);
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  if (type == GDK_MOTION_NOTIFY) {
    e->motion.window = GDK_WINDOW(g_object_ref(win));
    e->motion.x = x;
    e->motion.y = y;
    e->motion.state = GDK_BUTTON1_MASK;
  } else {
    e->button.window = GDK_WINDOW(g_object_ref(win));
    e->button.x = x;
    e->button.y = y;
    e->button.button = 1;
  }
  gdk_event_set_device(e, pointer);
  gtk_main_do_event(e);
  gdk_event_free(e);
  processGtkEvents();
}

TEST_F(UiTest, DragAcrossFormulasAndTextCopiesTheirSource) {
  auto* area = Gtk::make_managed<SelectionArea>();
  auto* para = Gtk::make_managed<RichParagraph>();
  zeph::latex::MathView::Style style;
  style.displayMode = false;
  style.fontSize = 18;
  style.color = 0xFFFFFFFF;
  para->addText("Se ");
  para->addPlaceholder(*Gtk::make_managed<zeph::latex::MathView>("x^2=4", style));
  para->addText(" então ");
  auto* second = Gtk::make_managed<zeph::latex::MathView>("\\frac{x}{2}=1", style);
  para->addPlaceholder(*second);
  para->addText(" fim.");
  area->add(*para);
  Stage stage(*area, 600, 80);
  GdkWindow* input = inputWindowOf(*para);
  ASSERT_NE(input, nullptr);
  const int y = para->get_allocated_height() / 2;
  sendPointer(GDK_BUTTON_PRESS, input, 1, y);
  sendPointer(GDK_MOTION_NOTIFY, input, 20, y);
  sendPointer(GDK_MOTION_NOTIFY, input, para->get_allocated_width() - 1, y);
  sendPointer(GDK_BUTTON_RELEASE, input, para->get_allocated_width() - 1, y);
  stage.render("formula-selection.png", 600, 80);
  EXPECT_EQ(area->selectedText(), "Se x^2=4 então \\frac{x}{2}=1 fim.");
  EXPECT_EQ(second->selectedContent(), "\\frac{x}{2}=1");
  para->clearSelection();
  EXPECT_FALSE(second->selectedContent());
}

TEST_F(UiTest, SelectionSpansTwoParagraphs) {
  auto root = gallery::buildBlock("paragraph");
  Stage stage(*root);
  auto* area = dynamic_cast<SelectionArea*>(test::findWidget(
      *root, [](Gtk::Widget& w) { return dynamic_cast<SelectionArea*>(&w) != nullptr; }));
  ASSERT_NE(area, nullptr);
  auto paras = area->paragraphs();
  ASSERT_EQ(paras.size(), 2u);
  RichParagraph& first = *paras[0];
  RichParagraph& second = *paras[1];
  GdkWindow* input = inputWindowOf(first);
  ASSERT_NE(input, nullptr);

  // Press inside "parágrafo" of the first and drag into "Segundo" of the second.
  const int startY = first.get_allocated_height() / 2;
  const int start = first.offsetAt(120, startY);
  int sx = 0, sy = 0;
  second.translate_coordinates(first, 0, 0, sx, sy);
  sendPointer(GDK_BUTTON_PRESS, input, 120, startY);
  sendPointer(GDK_MOTION_NOTIFY, input, 130, startY);
  sendPointer(GDK_MOTION_NOTIFY, input, sx + 40, sy + second.get_allocated_height() / 2);
  sendPointer(GDK_BUTTON_RELEASE, input, sx + 40, sy + second.get_allocated_height() / 2);
  stage.render("selection.png");

  EXPECT_EQ(first.selection(), std::make_pair(start, first.length16()));
  const auto [a, b] = second.selection();
  EXPECT_EQ(a, 0);
  EXPECT_GT(b, 0);
  const std::string text = area->selectedText();
  EXPECT_EQ(text, first.textIn(start, first.length16()) + "\n" + second.textIn(0, b));
  EXPECT_NE(text.find("na linha de base.\nSeg"), std::string::npos) << text;

  // Ctrl+C in a paragraph copies the whole area's selection.
  first.grab_focus();
  GdkEvent* e = gdk_event_new(GDK_KEY_PRESS);
  e->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(first.gobj()))));
  e->key.keyval = GDK_KEY_c;
  e->key.state = GDK_CONTROL_MASK;
  gdk_event_set_device(
      e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(GTK_WIDGET(first.gobj()), e);
  gdk_event_free(e);
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), text);

  // A new press starts over and clears the other paragraph.
  sendPointer(GDK_BUTTON_PRESS, input, 10, startY);
  sendPointer(GDK_BUTTON_RELEASE, input, 10, startY);
  EXPECT_EQ(second.selection().first, second.selection().second);
}

TEST_F(UiTest, LinksReactToClicks) {
  auto* page = Gtk::make_managed<Gtk::Box>();
  auto* p = Gtk::make_managed<RichParagraph>();
  int taps = 0;
  p->addText("Veja ");
  p->addLink("o edital", [&] { ++taps; });
  p->addText(" hoje.");
  page->pack_start(*p, Gtk::PACK_SHRINK);
  Stage stage(*page, 400, 60);
  Pango::Rectangle pos = p->layout()->index_to_pos(6);
  const double x = pos.get_x() / double(PANGO_SCALE) + 2, y = 8;
  EXPECT_EQ(p->linkAt(x, y), 0);
  EXPECT_EQ(p->linkAt(2, y), -1);
  GdkWindow* input = inputWindowOf(*p);
  ASSERT_NE(input, nullptr);
  sendPointer(GDK_BUTTON_PRESS, input, x, y);
  sendPointer(GDK_BUTTON_RELEASE, input, x, y);
  EXPECT_EQ(taps, 1);
  // A drag that ends on the link selects instead of opening it.
  sendPointer(GDK_BUTTON_PRESS, input, 2, y);
  sendPointer(GDK_MOTION_NOTIFY, input, x, y);
  sendPointer(GDK_BUTTON_RELEASE, input, x, y);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(p->selectedText().substr(0, 4), "Veja");
}

TEST_F(UiTest, IconGlyphComesFromTheLucideFont) {
  auto* page = Gtk::make_managed<Gtk::Box>();
  auto* glyph = Gtk::make_managed<IconGlyph>(0xE1B2, 48, Color(0xFFECC855));
  page->pack_start(*glyph, Gtk::PACK_SHRINK);
  Stage stage(*page, 100, 100);
  RenderedImage img = stage.render("icon.png", 100, 100);
  EXPECT_EQ(resolvedFontFamily(*glyph, "lucide 24"), "lucide");
  EXPECT_EQ(pango_layout_get_unknown_glyphs_count(glyph->get_layout()->gobj()), 0);
  // Gold strokes of the "x" are drawn.
  std::size_t gold = 0;
  for (auto px : img.pixels)
    if (rgb(px) == 0xECC855u) ++gold;
  EXPECT_GT(gold, 50u);
}

TEST_F(UiTest, PoppinsIsTheFontPangoUses) {
  auto root = gallery::buildBlock("typography");
  Stage stage(*root);
  stage.render("typography.png");
  Gtk::Widget* label = test::findWidgetContainingText(*root, "body-medium");
  ASSERT_NE(label, nullptr);
  auto* l = dynamic_cast<Gtk::Label*>(label);
  ASSERT_NE(l, nullptr);
  // The family the style sheet asks for is the one Pango resolved, in each weight used.
  const auto desc = l->get_pango_context()->get_font_description();
  EXPECT_EQ(desc.get_family(), "Poppins");
  for (const char* d : {"Poppins 14", "Poppins Semi-Bold 18", "Poppins Bold 28"})
    EXPECT_EQ(resolvedFontFamily(*l, d), "Poppins") << d;
  EXPECT_EQ(pango_layout_get_unknown_glyphs_count(l->get_layout()->gobj()), 0);
}

TEST_F(UiTest, TextIsDrawnWithSlightHintingAndUnhintedAdvancesWhateverTheDesktopSays) {
  installAppTheme();
  GtkSettings* settings = gtk_settings_get_default();
  gchar* hintStyle = nullptr;
  gint antialias = 1;
  g_object_get(settings, "gtk-xft-hintstyle", &hintStyle, "gtk-xft-antialias", &antialias, nullptr);
  auto* label = Gtk::make_managed<Gtk::Label>("Aluna Demo");
  Stage stage(*label, 200, 40);
  auto expectOurs = [&](const char* when) {
    SCOPED_TRACE(when);
    const cairo_font_options_t* screen = gdk_screen_get_font_options(gdk_screen_get_default());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cairo_font_options_get_hint_style(screen), CAIRO_HINT_STYLE_SLIGHT);
    EXPECT_EQ(cairo_font_options_get_hint_metrics(screen), CAIRO_HINT_METRICS_OFF);
    const cairo_font_options_t* drawn =
        pango_cairo_context_get_font_options(label->get_pango_context()->gobj());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(cairo_font_options_get_hint_style(drawn), CAIRO_HINT_STYLE_SLIGHT);
    EXPECT_EQ(cairo_font_options_get_hint_metrics(drawn), CAIRO_HINT_METRICS_OFF);
  };
  expectOurs("at start");
  // A desktop that changes its hinting makes GTK derive the options again: ours stay on top,
  // and the desktop's antialiasing is kept.
  g_object_set(settings, "gtk-xft-hintstyle", "hintfull", "gtk-xft-antialias", 0, nullptr);
  test::processGtkEvents();
  expectOurs("after the desktop asked for full hinting");
  EXPECT_EQ(cairo_font_options_get_antialias(gdk_screen_get_font_options(gdk_screen_get_default())),
            CAIRO_ANTIALIAS_NONE);
  g_object_set(settings, "gtk-xft-hintstyle", hintStyle ? hintStyle : "hintmedium",
               "gtk-xft-antialias", antialias, nullptr);
  g_free(hintStyle);
  test::processGtkEvents();
  expectOurs("after the desktop's settings came back");
}

struct Counted : Gtk::Label {
  int* alive;
  Counted(const std::string& t, int* a) : Gtk::Label(t), alive(a) { ++*alive; }
  ~Counted() override { --*alive; }
};

TEST_F(UiTest, NavigatorKeepsCoveredPagesAndPlaysTransitions) {
  MotionPreferences::setAppReduced(false);
  int alive = 0;
  RouterConfig config;
  auto page = [&](const std::string& text) {
    return [&alive, text](const RouteState&) {
      return std::make_shared<WidgetPage>(new Counted(text, &alive));
    };
  };
  RouteDef home;
  home.path = "/";
  home.builder = page("inicio");
  RouteDef detail;
  detail.path = "/detalhe";
  detail.builder = page("detalhe");
  config.routes = {home, detail};
  Router router(config);
  auto* nav = Gtk::make_managed<Navigator>(router);
  auto* host = Gtk::make_managed<OverlayHost>();
  host->setContent(*nav);
  Stage stage(*host);
  auto& bottom = static_cast<WidgetPage&>(*router.stack()[0].page);
  int fronted = 0;
  bottom.onFront = [&] { ++fronted; };

  router.push("/detalhe");
  auto& top = static_cast<WidgetPage&>(*router.stack()[1].page);
  EXPECT_TRUE(nav->transitionRunning());
  EXPECT_LT(top.widget().get_opacity(), 0.5);
  EXPECT_TRUE(pumpUntil([&] { return !nav->transitionRunning(); }));
  EXPECT_EQ(top.widget().get_opacity(), 1);
  // Covered: kept, hidden, its tickers muted.
  EXPECT_EQ(alive, 2);
  EXPECT_FALSE(bottom.widget().get_child_visible());
  EXPECT_TRUE(bottom.tickerMode()->muted());
  EXPECT_FALSE(top.tickerMode()->muted());
  EXPECT_EQ(fronted, 0);

  // Reduced motion: the pop is immediate and the popped page is destroyed.
  MotionPreferences::setAppReduced(true);
  router.pop();
  EXPECT_FALSE(nav->transitionRunning());
  EXPECT_TRUE(test::runUntil([&] { return alive == 1; })) << "the popped page was not destroyed";
  EXPECT_TRUE(bottom.widget().get_child_visible());
  EXPECT_FALSE(bottom.tickerMode()->muted());
  // The page under it hears that it is on top again, once.
  EXPECT_EQ(fronted, 1);
  stage.render("navigator.png");
}

TEST_F(UiTest, WindowWidthChangesRebuildTheViewsThatReadIt) {
  auto* region = Gtk::make_managed<RebuildRegion>([&](RebuildRegion::Builder& b) {
    Responsive r = responsiveFor(*b.region());
    b.add(Gtk::make_managed<Gtk::Label>(r.isDesktop() ? "desktop"
                                        : r.isPhone() ? "phone"
                                                      : "tablet"));
  });
  region->watchWindowWidth();
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  box->pack_start(*region, Gtk::PACK_SHRINK);
  Gtk::Window window;
  window.set_default_size(500, 300);
  window.add(*box);
  window.show_all();
  const auto waitFor = [&](const char* text) {
    return pumpUntil([&] { return test::findWidgetByText(*region, text) != nullptr; });
  };
  // Built first outside any window, then again once the window has its width.
  EXPECT_TRUE(waitFor("phone"));
  const int builds = region->buildCount();
  window.resize(1100, 300);
  EXPECT_TRUE(waitFor("desktop"));
  EXPECT_GT(region->buildCount(), builds);
  ASSERT_TRUE(test::runUntilSettled(window));
  const int wide = region->buildCount();
  window.resize(1100, 500);  // the height alone rebuilds nothing
  EXPECT_TRUE(pumpUntil([&] { return window.get_allocated_height() == 500; }));
  ASSERT_TRUE(test::runUntilSettled(window));
  EXPECT_EQ(region->buildCount(), wide);
  window.resize(700, 500);
  EXPECT_TRUE(waitFor("tablet"));
  window.remove();
}

// A page the router builds before it is in the window laid itself out by no width at all: the
// window it lands in, already wide, must count as a change.
TEST_F(UiTest, WidthWatchOfAWidgetBuiltOutsideTheWindowHearsItsFirstWindow) {
  Gtk::Window window;
  window.set_default_size(1100, 300);
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  window.add(*holder);
  window.show_all();
  ASSERT_TRUE(pumpUntil([&] { return window.get_allocated_width() == 1100; }));

  auto* page = Gtk::make_managed<Gtk::Label>("página");
  std::vector<double> heard;
  WindowWidthWatch watch(*page, [&] { heard.push_back(windowMetricsOf(*page).width); });
  EXPECT_TRUE(heard.empty()) << "nothing to hear while detached";
  holder->pack_start(*page, Gtk::PACK_SHRINK);
  page->show();
  EXPECT_TRUE(pumpUntil([&] { return !heard.empty(); }));
  pump(std::chrono::milliseconds(100));  // and only once
  EXPECT_EQ(heard, std::vector<double>{1100});
  window.remove();
}

// The window crosses a width: a view that takes a new form for it (a question card's menu at
// 1024) and a bar rebuilt beside it after that layout pass (the bank's desktop bar) are both
// laid out. Heard inside the window's size-allocate, the new form stayed 1x1 for good, and so did
// what was made later under the same ancestors.
TEST_F(UiTest, ViewsMadeForANewWindowWidthAreLaidOut) {
  Gtk::Window window;
  window.set_default_size(600, 300);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* barSlot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  column->pack_start(*barSlot, Gtk::PACK_SHRINK);
  column->pack_start(*card, Gtk::PACK_SHRINK);
  card->pack_start(*Gtk::make_managed<Gtk::Label>("Menu"), Gtk::PACK_SHRINK);
  window.add(*column);
  window.show_all();
  ASSERT_TRUE(pumpUntil([&] { return window.get_allocated_width() == 600; }, test::kSafetyTimeout));
  Gtk::Label* cardForm = nullptr;
  WindowWidthWatch watch(*card, [&] {
    if (cardForm) return;
    cardForm = Gtk::make_managed<Gtk::Label>("Menu em diálogo");
    card->pack_start(*cardForm, Gtk::PACK_SHRINK);
    cardForm->show();
  });
  window.resize(1100, 300);
  ASSERT_TRUE(pumpUntil([&] { return cardForm != nullptr; }, test::kSafetyTimeout));
  auto* barForm = Gtk::make_managed<Gtk::Label>("Configurações");
  barSlot->pack_start(*barForm, Gtk::PACK_SHRINK);
  barForm->show();
  EXPECT_TRUE(pumpUntil([&] { return cardForm->get_allocated_width() > 1; }, test::kSafetyTimeout))
      << "the card's new form was never laid out";
  EXPECT_TRUE(pumpUntil([&] { return barForm->get_allocated_width() > 1; }, test::kSafetyTimeout))
      << "the bar made after it was never laid out";
  window.remove();
}

TEST_F(UiTest, CenterCapsItsChildAtTheWindowMaxWidth) {
  std::string words;
  for (int i = 0; i < 80; ++i) words += "palavra ";
  auto* wide = Gtk::make_managed<Gtk::Label>(words);
  wide->set_line_wrap(true);
  wide->set_max_width_chars(400);
  auto* root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  Gtk::Widget& centred = Responsive(windowMetricsOf(*root)).center(*wide);
  root->pack_start(centred, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Window window;
  window.set_default_size(1300, 600);
  window.add(*root);
  window.show_all();
  const auto settle = [&](int w) {
    EXPECT_TRUE(pumpUntil([&] { return window.get_allocated_width() == w; }));
    EXPECT_TRUE(test::runUntilSettled(window));
  };
  settle(1300);
  // Desktop: at most 1200 wide, centred both ways.
  auto b = boundsIn(*wide, *root);
  EXPECT_EQ(b.get_width(), 1200);
  EXPECT_NEAR(b.get_x(), 50, 1);
  EXPECT_NEAR(b.get_y() * 2 + b.get_height(), root->get_allocated_height(), 1);
  window.resize(900, 600);  // tablet: 800
  settle(900);
  b = boundsIn(*wide, *root);
  EXPECT_EQ(b.get_width(), 800);
  EXPECT_NEAR(b.get_x(), 50, 1);
  window.remove();
}

TEST_F(UiTest, RebuildRegionKeepsKeyedChildren) {
  ChangeNotifier changes;
  std::vector<std::string> keys = {"a", "b"};
  int labelsMade = 0;
  auto* region = Gtk::make_managed<RebuildRegion>([&](RebuildRegion::Builder& b) {
    for (const auto& k : keys) b.keyed<Gtk::Entry>("entry:" + k, [] { return new Gtk::Entry(); });
    ++labelsMade;
    b.add(Gtk::manage(new Gtk::Label("gerado " + std::to_string(labelsMade))));
  });
  region->watch(changes);
  Stage stage(*region, 300, 200);
  auto entries = [&] {
    return test::findAllWidgets(
        *region, [](Gtk::Widget& w) { return dynamic_cast<Gtk::Entry*>(&w) != nullptr; });
  };
  auto before = entries();
  ASSERT_EQ(before.size(), 2u);
  dynamic_cast<Gtk::Entry*>(before[1])->set_text("digitado");

  keys = {"c", "b"};
  changes.notifyListeners();
  changes.notifyListeners();  // coalesced into one rebuild
  processGtkEvents();
  EXPECT_EQ(region->buildCount(), 2);
  auto after = entries();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1], before[1]);  // "b" kept, with its text
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(after[1])->get_text(), "digitado");
  EXPECT_NE(after[0], before[0]);  // "a" gone, "c" new
  EXPECT_NE(test::findWidgetByText(*region, "gerado 2"), nullptr);
  EXPECT_EQ(test::findWidgetByText(*region, "gerado 1"), nullptr);
}

// A choice that makes its row anew keeps the keys on the control of the same name (a chip
// chosen by Space), and a kept child that holds them keeps them; when the control went, they
// go to the first control of its row, not back to the top nor to nothing.
TEST_F(UiTest, RebuildRegionKeepsTheKeysOnTheControlOfTheSameName) {
  ChangeNotifier changes;
  int chosen = 1;
  std::vector<int> chips = {0, 1, 2};
  auto* region = Gtk::make_managed<RebuildRegion>([&](RebuildRegion::Builder& b) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    row->set_name("chips");
    for (int i : chips) {
      auto* chip = Gtk::make_managed<Gtk::Button>(i == chosen ? "[x]" : "[ ]");
      chip->set_name("chip-" + std::to_string(i));
      row->pack_start(*chip, Gtk::PACK_SHRINK);
    }
    row->show_all();
    b.add(row);
    b.keyed<Gtk::Entry>("field", [] {
      auto* e = new Gtk::Entry();
      e->set_name("field");
      return e;
    });
  });
  region->watch(changes);
  Stage stage(*region, 300, 200);
  auto& window = dynamic_cast<Gtk::Window&>(*region->get_toplevel());
  auto named = [&](const std::string& name) {
    return test::findWidget(*region, [&](Gtk::Widget& w) { return w.get_name() == name; });
  };
  Gtk::Widget* old = named("chip-2");
  ASSERT_TRUE(old);
  old->grab_focus();
  ASSERT_EQ(window.get_focus(), old);
  chosen = 2;
  changes.notifyListeners();
  ASSERT_TRUE(test::runUntil([&] { return region->buildCount() == 2; }));
  Gtk::Widget* now = named("chip-2");
  ASSERT_TRUE(now);
  EXPECT_NE(now, old) << "the row was not made anew";
  EXPECT_EQ(window.get_focus(), now) << "the keys left the chosen chip";

  // A kept child keeps them as it is.
  Gtk::Widget* field = named("field");
  field->grab_focus();
  changes.notifyListeners();
  ASSERT_TRUE(test::runUntil([&] { return region->buildCount() == 3; }));
  EXPECT_EQ(window.get_focus(), field);

  // A chip that is gone: the first one left in its row.
  named("chip-0")->grab_focus();
  chips = {1, 2};
  changes.notifyListeners();
  ASSERT_TRUE(test::runUntil([&] { return region->buildCount() == 4; }));
  Gtk::Widget* after = window.get_focus();
  EXPECT_EQ(after, named("chip-1")) << (after ? after->get_name().raw() : "nothing");
}

// What leaves the overlay is freed once the loop has turned: a closed dialog's barrier, frame
// and content (with a rebuilt section in it and what that section made, kept or not), a
// dismissed toast and a hidden tooltip.
// A rebuild deletes a wrapper while a reference elsewhere (a focus restore, an accessible) keeps
// its GTK object: work resuming later must see the widget gone.
TEST_F(UiTest, AWidgetsLifetimeEndsWithItsWrapperOrItsObjectWhicheverGoesFirst) {
  auto* kept = new Gtk::Label("mantido");
  GObject* object = G_OBJECT(kept->gobj());
  g_object_ref(object);
  LifetimeObserver first = widgetLifetime(*kept);
  LifetimeObserver again = widgetLifetime(*kept);
  EXPECT_TRUE(first.alive());
  EXPECT_TRUE(again.alive());
  delete kept;
  EXPECT_FALSE(first.alive());
  EXPECT_FALSE(again.alive());
  g_object_unref(object);

  auto* plain = Gtk::make_managed<Gtk::Label>("solto");
  LifetimeObserver plainAlive = widgetLifetime(*plain);
  delete plain;
  EXPECT_FALSE(plainAlive.alive());
}

TEST_F(UiTest, ClosedModalsDismissedToastsAndHiddenTooltipsAreFreed) {
  auto* host = Gtk::make_managed<OverlayHost>();
  auto* page = Gtk::make_managed<Gtk::EventBox>();
  page->add(*Gtk::make_managed<Gtk::Label>("Página"));
  host->setContent(*page);
  Stage stage(*host);
  int alive = 0;
  // Weak pointers to the overlay's children other than the page (a deque keeps their places).
  std::deque<GtkWidget*> watched;
  auto watchOverlays = [&] {
    for (Gtk::Widget* child : host->get_children()) {
      if (child == page) continue;
      watched.push_back(child->gobj());
      g_object_add_weak_pointer(G_OBJECT(child->gobj()),
                                reinterpret_cast<gpointer*>(&watched.back()));
    }
  };
  auto allFreed = [&] {
    return alive == 0 &&
           std::all_of(watched.begin(), watched.end(), [](GtkWidget* w) { return !w; });
  };

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  content->pack_start(*Gtk::make_managed<Counted>("Conteúdo", &alive));
  content->pack_start(*Gtk::make_managed<RebuildRegion>([&](RebuildRegion::Builder& b) {
    b.keyed<Counted>("guardado", [&] { return new Counted("guardado", &alive); });
    b.add(Gtk::make_managed<Counted>("feito", &alive));
  }));
  PushResult result = host->showDialog(*content);
  processGtkEvents();
  host->settleAnimations();
  watchOverlays();
  ASSERT_EQ(watched.size(), 2u);  // the barrier and the dialog's frame
  ASSERT_EQ(alive, 3);
  EXPECT_TRUE(OverlayHost::closeModalOf(*content));
  host->settleAnimations();
  EXPECT_TRUE(result.done());
  EXPECT_TRUE(test::runUntil(allFreed)) << alive << " of the dialog's labels left";

  auto toast = host->showToast(*Gtk::make_managed<Counted>("Salvo", &alive));
  processGtkEvents();
  watchOverlays();
  ASSERT_EQ(watched.size(), 3u);
  toast->dismiss();
  EXPECT_TRUE(test::runUntil([&] { return toast->dismissed() && allFreed(); }));

  OverlayHost::attachTooltip(*page, "Dica", std::chrono::milliseconds(1));
  auto cross = [&](GdkEventType type, const char* signal) {
    GdkEvent* e = gdk_event_new(type);
    e->crossing.window = GDK_WINDOW(g_object_ref(page->get_window()->gobj()));
    e->crossing.send_event = TRUE;
    e->crossing.time = GDK_CURRENT_TIME;
    gboolean handled = FALSE;
    g_signal_emit_by_name(page->gobj(), signal, e, &handled);
    gdk_event_free(e);
  };
  cross(GDK_ENTER_NOTIFY, "enter-notify-event");
  ASSERT_TRUE(test::runUntil([&] { return host->get_children().size() == 2; }));
  watchOverlays();
  ASSERT_EQ(watched.size(), 4u);
  cross(GDK_LEAVE_NOTIFY, "leave-notify-event");
  EXPECT_TRUE(test::runUntil(allFreed));
  EXPECT_EQ(host->get_children().size(), 1u);
}

// An app bar built again (a new config, its window's width crossing into the feature form and
// back) destroys the bar it replaced; a part the page keeps and hands to each new bar (a tab
// strip, taken out of the old one as the new one is built) lives on in the new bar.
TEST_F(UiTest, AnAppBarBuiltAgainDestroysTheBarItReplaced) {
  auto* tabs = Gtk::make_managed<Gtk::Box>();
  tabs->set_name("kept-tabs");
  tabs->pack_start(*Gtk::make_managed<Gtk::Label>("Todas"));
  GtkWidget* tabsAlive = GTK_WIDGET(tabs->gobj());
  g_object_add_weak_pointer(G_OBJECT(tabsAlive), reinterpret_cast<gpointer*>(&tabsAlive));
  CustomAppBarConfig config;
  config.title = "Questões";
  config.showBackButton = true;
  config.showAiButton = true;
  config.featureIcon = 0xE54A;
  config.actions.push_back([] { return Gtk::make_managed<Gtk::Label>("Filtros"); });
  config.desktopActions = std::vector<DesktopAppBarAction>{{0xE13D, "Novo", [] {}}};
  config.bottomHeight = 40;
  config.bottom = [tabs, &tabsAlive]() -> Gtk::Widget* {
    if (!tabsAlive) return Gtk::make_managed<Gtk::Box>();
    if (auto* parent = tabs->get_parent()) static_cast<Gtk::Container*>(parent)->remove(*tabs);
    return tabs;
  };
  // Made before it is in a window, as a screen makes it: built for no width first.
  auto* bar = Gtk::make_managed<CustomAppBar>(config);
  test::SeenWidgets seen;
  seen.collect(*bar);
  Stage stage(*bar, 1280, 160);
  ASSERT_TRUE(test::runUntil([&] { return bar->layout().featureBar; }));
  seen.collect(*bar);
  config.title = "Simulados";
  bar->setConfig(config);
  seen.collect(*bar);
  bar->set_size_request(800, 160);
  ASSERT_TRUE(test::runUntil([&] { return !bar->layout().featureBar; }));
  seen.collect(*bar);

  std::vector<std::string> kept;
  const bool released = test::runUntil([&] {
    kept = seen.keptOutside({bar});
    return kept.empty();
  });
  EXPECT_TRUE(released) << "kept out of the bar: " << ::testing::PrintToString(kept);
  ASSERT_NE(tabsAlive, nullptr) << "the page's strip went with an old bar";
  EXPECT_TRUE(tabs->is_ancestor(*bar));
  EXPECT_NE(test::findWidgetByText(*bar, "Simulados"), nullptr);
  EXPECT_NE(test::findWidgetByText(*bar, "Todas"), nullptr);
  g_object_remove_weak_pointer(G_OBJECT(tabsAlive), reinterpret_cast<gpointer*>(&tabsAlive));
  delete bar;
}

TEST_F(UiTest, ExampleScreenOpensADialogOnWideWindows) {
  auto root = gallery::buildBlock("example");
  Stage stage(*root);
  Gtk::Widget* add = test::findWidgetByName(*root, "add-topic");
  ASSERT_NE(add, nullptr);
  ASSERT_TRUE(test::click(*add));
  processGtkEvents();
  auto& host = dynamic_cast<OverlayHost&>(*root);
  ASSERT_EQ(host.modalCount(), 1);
  EXPECT_EQ(host.topSheetSnap(), -1);  // a dialog, not a sheet, at 900 wide
  auto* entry = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(*root, "topic-entry"));
  ASSERT_NE(entry, nullptr);
  entry->set_text("Probabilidade");
  ASSERT_TRUE(test::click(*test::findWidgetByText(*root, "Salvar")));
  processGtkEvents();
  EXPECT_EQ(host.modalCount(), 0);
  EXPECT_NE(test::findWidgetByText(*root, "Probabilidade"), nullptr);
  stage.render("example.png");
}

TEST_F(UiTest, EntranceShowsAtOnceWithReducedMotionAndStaggersOtherwise) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* reduced = Gtk::make_managed<AppEntrance>(*Gtk::make_managed<Gtk::Label>("já"), 5);
  column->pack_start(*reduced, Gtk::PACK_SHRINK);
  Stage stage(*column, 200, 100);
  EXPECT_EQ(reduced->frame().opacity, 1);
  EXPECT_EQ(reduced->get_child()->get_opacity(), 1);

  MotionPreferences::setAppReduced(false);
  auto* later = Gtk::make_managed<AppEntrance>(*Gtk::make_managed<Gtk::Label>("depois"), 3);
  column->pack_start(*later, Gtk::PACK_SHRINK);
  const gint64 shown = g_get_monotonic_time();
  later->show_all();
  processGtkEvents();
  EXPECT_EQ(later->frame().opacity, 0);
  EXPECT_EQ(later->frame().dy, 16);
  // Nothing moves inside the 180 ms stagger, however late the machine delivers the frames.
  ASSERT_TRUE(pumpUntil([&] { return later->frame().opacity > 0; }));
  EXPECT_GE(g_get_monotonic_time() - shown, 180'000);
  EXPECT_TRUE(pumpUntil([&] { return later->frame().opacity == 1; }));
  EXPECT_EQ(later->frame().dy, 0);
}

TEST_F(UiTest, ResponsiveSectionCapsOnWideParentsAndDialogRuleReadsTheWindow) {
  for (const auto& [offered, expected] : {std::pair{900, 900}, std::pair{1000, 600}}) {
    auto* label = Gtk::make_managed<Gtk::Label>("secao");
    auto* section = Gtk::make_managed<ResponsiveSection>(*label, 600);
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    page->pack_start(*section, Gtk::PACK_SHRINK);
    Stage stage(*page, offered, 100);
    EXPECT_EQ(label->get_allocated_width(), expected) << offered;
    EXPECT_EQ(Responsive(windowMetricsOf(*label)).width(), offered);
    EXPECT_EQ(dialogApplies(*label), offered >= 700);
  }
}

TEST_F(UiTest, PageViewAndPullToRefresh) {
  auto* root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* pages = Gtk::make_managed<PageView>();
  for (const char* t : {"um", "dois", "tres"}) pages->addPage(*Gtk::make_managed<Gtk::Label>(t));
  int changes = 0;
  pages->signalPageChanged().connect([&](int) { ++changes; });
  pages->set_size_request(300, 100);
  root->pack_start(*pages, Gtk::PACK_SHRINK);

  Stage stage(*root, 300, 300);

  pages->setPage(2);
  processGtkEvents();
  EXPECT_EQ(pages->page(), 2);
  EXPECT_DOUBLE_EQ(pages->get_hadjustment()->get_value(), 600);
  pages->setPage(7);  // clamped to the last page, no change
  EXPECT_EQ(pages->page(), 2);
  EXPECT_EQ(changes, 1);
}

TEST_F(UiTest, PageViewReportsThePagesAMovePasses) {
  MotionPreferences::setAppReduced(false);  // the move runs over frames
  auto* pages = Gtk::make_managed<PageView>();
  for (int i = 0; i < 5; ++i) pages->addPage(*Gtk::make_managed<Gtk::Label>(std::to_string(i)));
  pages->setReportsPassingPages(true);
  pages->setAnimationDuration(std::chrono::milliseconds(380));
  std::vector<int> changes;
  pages->signalPageChanged().connect([&](int p) { changes.push_back(p); });
  pages->set_size_request(300, 100);
  Stage stage(*pages, 300, 100);

  // The page follows the view's middle, so a jump reports every page between, in order.
  pages->setPage(4);
  EXPECT_TRUE(changes.empty()) << "nothing before the pages move";
  ASSERT_TRUE(test::runUntil([&] { return pages->position() == 4; }));
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(pages->page(), 4);
  changes.clear();
  pages->setPage(0, false);
  EXPECT_EQ(changes, std::vector<int>{0});
}

// A list under the pull control, in a window, with a refresh that ends when the test says.
struct PullStage {
  Gtk::ScrolledWindow* list = Gtk::make_managed<Gtk::ScrolledWindow>();
  Gtk::Box* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  int refreshes = 0;
  std::unique_ptr<Completer<>> pending;
  PullToRefresh* pull;
  std::unique_ptr<Stage> stage;
  explicit PullStage(int rowCount) {
    for (int i = 0; i < rowCount; ++i)
      rows->pack_start(*Gtk::make_managed<Gtk::Label>("linha " + std::to_string(i)),
                       Gtk::PACK_SHRINK);
    list->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    list->add(*rows);
    pull = Gtk::make_managed<PullToRefresh>(*list, [this]() -> Task<void> {
      ++refreshes;
      pending = std::make_unique<Completer<>>();
      co_await pending->future();
    });
    pull->set_size_request(300, 200);
    stage = std::make_unique<Stage>(*pull, 300, 200);
  }
  void finish() {
    auto done = std::move(pending);
    done->complete();
    processGtkEvents();
  }
  // A wheel click up (or down) delivered to the list as the window would.
  void wheel(GdkScrollDirection direction) {
    GdkEvent* e = gdk_event_new(GDK_SCROLL);
    e->scroll.window = GDK_WINDOW(g_object_ref(list->get_window()->gobj()));
    e->scroll.direction = direction;
    e->scroll.send_event = TRUE;
    gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(
                                gdk_window_get_display(e->scroll.window))));
    gtk_widget_event(GTK_WIDGET(list->gobj()), e);
    gdk_event_free(e);
  }
};

TEST_F(UiTest, PullToRefreshRunsOncePerPull) {
  MotionPreferences::setAppReduced(true);  // springs settle at once
  PullStage s(2);                          // a short list can be pulled too
  EXPECT_DOUBLE_EQ(s.pull->indicatorOffset(), 0) << "hidden above the list at rest";
  s.pull->pullBy(100);  // 50 px after resistance: not enough
  EXPECT_DOUBLE_EQ(s.pull->indicatorOffset(), 50) << "follows the finger";
  s.pull->release();
  processGtkEvents();
  EXPECT_EQ(s.refreshes, 0);
  EXPECT_DOUBLE_EQ(s.pull->indicatorOffset(), 0);

  s.pull->pullBy(120);
  s.pull->pullBy(80);
  s.pull->release();
  processGtkEvents();
  EXPECT_EQ(s.refreshes, 1);
  EXPECT_TRUE(s.pull->refreshing());
  EXPECT_DOUBLE_EQ(s.pull->indicatorOffset(), PullToRefreshRule::kRestPull);
  pump(std::chrono::milliseconds(40));
  s.stage->render("pull-to-refresh.png", 300, 200);
  // Pulling again while it runs does nothing.
  s.pull->pullBy(400);
  s.pull->release();
  EXPECT_EQ(s.refreshes, 1);
  s.finish();
  EXPECT_FALSE(s.pull->refreshing());
  EXPECT_DOUBLE_EQ(s.pull->indicatorOffset(), 0);
  // The next pull refreshes again.
  s.pull->pullBy(200);
  s.pull->release();
  EXPECT_EQ(s.refreshes, 2);
  s.finish();
  MotionPreferences::setAppReduced(false);
}

TEST_F(UiTest, PullToRefreshFollowsTheWheelAtTheTopOnly) {
  MotionPreferences::setAppReduced(true);
  PullStage s(60);  // taller than the window: it scrolls
  auto adj = s.list->get_vadjustment();
  ASSERT_GT(adj->get_upper(), adj->get_page_size());
  // Scrolled down, a wheel click up scrolls the list and pulls nothing.
  adj->set_value(100);
  s.wheel(GDK_SCROLL_UP);
  EXPECT_DOUBLE_EQ(s.pull->indicatorOffset(), 0);
  EXPECT_LT(adj->get_value(), 100);
  // At the top, four clicks up pull past the trigger; the pause after them lets go.
  adj->set_value(0);
  for (int i = 0; i < 4; ++i) s.wheel(GDK_SCROLL_UP);
  EXPECT_GT(s.pull->indicatorOffset(), 0);
  EXPECT_EQ(s.refreshes, 0) << "nothing runs while the wheel still turns";
  EXPECT_TRUE(pumpUntil([&] { return s.refreshes > 0; }));
  EXPECT_EQ(s.refreshes, 1);
  EXPECT_EQ(adj->get_value(), 0) << "the pull did not scroll the list";
  s.finish();
  // Two clicks and a click back down: short of the trigger, springs back.
  s.wheel(GDK_SCROLL_UP);
  s.wheel(GDK_SCROLL_UP);
  s.wheel(GDK_SCROLL_DOWN);
  EXPECT_TRUE(pumpUntil([&] { return s.pull->indicatorOffset() == 0; }));
  pump(std::chrono::milliseconds(100));
  EXPECT_EQ(s.refreshes, 1);
  EXPECT_DOUBLE_EQ(s.pull->indicatorOffset(), 0);
  MotionPreferences::setAppReduced(false);
}

TEST_F(UiTest, ThemeSheetParsesWithoutErrors) {
  test::ScopedStudentLocale locale;  // as GTK leaves it for a Brazilian user
  auto provider = Gtk::CssProvider::create();
  int errors = 0;
  provider->signal_parsing_error().connect(
      [&](const Glib::RefPtr<const Gtk::CssSection>& section, const Glib::Error& e) {
        ++errors;
        ADD_FAILURE() << "line " << section->get_start_line() + 1 << ": " << e.what();
      });
  EXPECT_NO_THROW(provider->load_from_data(AppTheme::cssSheet()));
  EXPECT_EQ(errors, 0);
}

TEST_F(UiTest, ComponentThemesReachTheWidgets) {
  auto provider = Gtk::CssProvider::create();
  ASSERT_TRUE(loadStyleSheet(provider, AppTheme::cssSheet()));
  auto style = [&](Gtk::Widget& w) {
    auto ctx = w.get_style_context();
    ctx->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return ctx;
  };
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* bar = Gtk::make_managed<Gtk::Box>();
  style(*bar)->add_class("app-bar");
  auto* icon = Gtk::make_managed<IconGlyph>(0xE0F9u);
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->add(*icon);
  bar->pack_start(*button, Gtk::PACK_SHRINK);
  auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  auto* field = Gtk::make_managed<Gtk::Entry>();
  field->set_sensitive(false);
  page->pack_start(*bar, Gtk::PACK_SHRINK);
  page->pack_start(*divider, Gtk::PACK_SHRINK);
  page->pack_start(*field, Gtk::PACK_SHRINK);
  Stage stage(*page, 300, 200);

  EXPECT_EQ(style(*button)->get_color(Gtk::STATE_FLAG_NORMAL).to_string(), "rgb(255,255,255)");

  auto dividerStyle = style(*divider);
  ASSERT_TRUE(test::runUntilSettled(stage.window));
  const Gtk::Border m = dividerStyle->get_margin(Gtk::STATE_FLAG_NORMAL);
  // CSS margins sit inside a GTK 3 allocation: 7 + the 1 px line + 8.
  EXPECT_EQ(m.get_top() + m.get_bottom(), 15);
  EXPECT_EQ(divider->get_allocated_height(), 16);

  auto fieldStyle = style(*field);
  EXPECT_EQ(fieldStyle->get_border_color(Gtk::STATE_FLAG_INSENSITIVE).to_string(), "rgb(61,61,61)");
  EXPECT_FALSE(AppTheme::theme().appBarCenterTitle);
}

TEST_F(UiTest, BrokenStyleSheetIsLoggedAndKeepsItsGoodRules) {
  test::LogCapture log;
  auto provider = Gtk::CssProvider::create();
  bool loaded = true;
  EXPECT_NO_THROW(loaded = loadStyleSheet(provider,
                                          "label.broken { letter-spacing: -0,5px; }\n"
                                          "label.good { color: #00FF00; }\n"));
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(log.contains("style sheet not fully loaded"));
  EXPECT_NE(provider->to_string().raw().find("label.good"), std::string::npos);
  EXPECT_TRUE(loadStyleSheet(provider, "label { color: #FFFFFF; }"));
}

TEST_F(UiTest, SvgFromMemoryNeverLoadsExternalFiles) {
  // A red PNG on disk that the SVG points at by absolute and relative reference.
  const auto png = outDir() / "external-red.png";
  {
    auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 8, 8);
    pixbuf->fill(0xFF0000FF);
    pixbuf->save(png.string(), "png");
  }
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
      "width='40' height='40'><rect width='40' height='20' fill='#00FF00'/>"
      "<image x='0' y='20' width='40' height='20' xlink:href='file://" +
      png.string() +
      "'/>"
      "<image x='0' y='20' width='40' height='20' xlink:href='external-red.png'/></svg>";
  auto* page = Gtk::make_managed<Gtk::Box>();
  auto* image = Gtk::make_managed<SvgImage>(svg, 40, 40);
  page->pack_start(*image, Gtk::PACK_SHRINK);
  Stage stage(*page, 40, 40);
  ASSERT_TRUE(image->valid());
  RenderedImage img = stage.render("svg.png", 40, 40);
  EXPECT_EQ(rgb(img.pixel(20, 5)), 0x00FF00u);   // the inline part is drawn
  EXPECT_NE(rgb(img.pixel(20, 30)), 0xFF0000u);  // the file is not
  EXPECT_FALSE(SvgImage("<not svg", 10, 10).valid());
}

// A handler of ours that throws from a GTK signal or a main-loop slot is logged and dropped once
// the kit is prepared: glibmm's default would end the program, and the window with it.
TEST_F(UiTest, ASignalHandlerThatThrowsIsLoggedAndDropped) {
  test::LogCapture log;
  Gtk::Button button("Salvar");
  int clicks = 0;
  button.signal_clicked().connect([&] {
    ++clicks;
    throw std::runtime_error("handler failed");
  });
  button.clicked();
  button.clicked();
  EXPECT_EQ(clicks, 2);
  bool idleRan = false;
  Glib::signal_idle().connect_once([&] {
    idleRan = true;
    throw std::logic_error("idle failed");
  });
  processGtkEvents();
  EXPECT_TRUE(idleRan);
  EXPECT_TRUE(log.contains("handler failed"));
  EXPECT_TRUE(log.contains("idle failed"));
}

}  // namespace
}  // namespace pexaro

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // As in the app: GTK (and Pango's font list) exist before the kit registers its fonts.
  if (pexaro::test::initGtkForTests(&argc, &argv)) {
    auto probe = Gtk::Label("x");
    (void)probe.get_pango_context()->load_font(Pango::FontDescription("Sans 10"));
    if (pexaro::prepareUiKit() == 0)
      std::fprintf(stderr, "no app fonts found in %s\n", pexaro::defaultFontsDir().c_str());
  }
  return RUN_ALL_TESTS();
}
