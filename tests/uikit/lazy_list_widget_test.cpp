// The windowless card surface and the lazily built list, under Xvfb: pointer events are sent to
// the GDK windows the way the X server delivers them, never to the card's handlers.
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <atkmm/object.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/widgets/card_surface.h"
#include "core/widgets/kept_layer.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/paint_cache.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/log_capture.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::processGtkEvents;

// Sends one pointer event at (x, y) of `widget`'s coordinates to the window under it.
void sendPointer(Gtk::Widget& widget, GdkEventType type, double x, double y) {
  GtkWidget* w = widget.gobj();
  GtkWidget* top = gtk_widget_get_toplevel(w);
  int tx = 0, ty = 0;
  ASSERT_TRUE(
      gtk_widget_translate_coordinates(w, top, static_cast<int>(x), static_cast<int>(y), &tx, &ty));
  const GdkEventMask mask =
      type == GDK_MOTION_NOTIFY ? GDK_POINTER_MOTION_MASK : GDK_BUTTON_PRESS_MASK;
  double wx = 0, wy = 0;
  GdkWindow* target = test::windowUnderPoint(gtk_widget_get_window(top), tx, ty, mask, &wx, &wy);
  ASSERT_NE(target, nullptr);
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(w));
  GdkEvent* e = gdk_event_new(type);
  if (type == GDK_MOTION_NOTIFY) {
    e->motion.window = GDK_WINDOW(g_object_ref(target));
    e->motion.x = wx;
    e->motion.y = wy;
    e->motion.time = GDK_CURRENT_TIME;
  } else {
    e->button.window = GDK_WINDOW(g_object_ref(target));
    e->button.x = wx;
    e->button.y = wy;
    e->button.button = 1;
    e->button.time = GDK_CURRENT_TIME;
    if (type == GDK_BUTTON_RELEASE) e->button.state = GDK_BUTTON1_MASK;
  }
  if (seat) gdk_event_set_device(e, gdk_seat_get_pointer(seat));
  gtk_main_do_event(e);
  gdk_event_free(e);
  processGtkEvents();
}

void clickAtPoint(Gtk::Widget& widget, double x, double y) {
  sendPointer(widget, GDK_BUTTON_PRESS, x, y);
  sendPointer(widget, GDK_BUTTON_RELEASE, x, y);
}

// Whether some GDK window of the toplevel belongs to `widget`.
bool ownsAWindow(GdkWindow* window, GtkWidget* widget) {
  gpointer data = nullptr;
  gdk_window_get_user_data(window, &data);
  if (data == widget) return true;
  for (GList* l = gdk_window_peek_children(window); l; l = l->next)
    if (ownsAWindow(GDK_WINDOW(l->data), widget)) return true;
  return false;
}

class CardSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    window_.set_default_size(400, 300);
  }
  void showAndSettle() {
    // The real pointer is moved off the spot where the window maps, or its crossings would join
    // the synthetic ones the tests count.
    auto screen = Gdk::Screen::get_default();
    if (auto seat = Gdk::Display::get_default()->get_default_seat(); seat && seat->get_pointer())
      seat->get_pointer()->warp(screen, screen->get_width() - 1, screen->get_height() - 1);
    Gdk::Display::get_default()->flush();
    window_.show_all();
    ASSERT_TRUE(test::runUntil([&] { return window_.get_mapped(); }));
    // What the tests read (allocations, the windows under a point) is a layout at rest.
    ASSERT_TRUE(test::runUntilSettled(window_));
  }
  Gtk::Window window_;
};

TEST_F(CardSurfaceTest, HasNoWindowAndTakesRealClicksInTheMiddleAndAtTheEdges) {
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  Surface card;
  card.set_size_request(200, 80);
  card.set_halign(Gtk::ALIGN_CENTER);
  card.set_margin_top(40);
  int taps = 0;
  card.setOnTap([&] { ++taps; });
  card.box().pack_start(*Gtk::make_managed<Gtk::Label>("Cartão"));
  column.pack_start(card, Gtk::PACK_SHRINK);
  window_.add(column);
  showAndSettle();

  ASSERT_TRUE(card.get_realized());
  EXPECT_FALSE(card.get_has_window());
  EXPECT_FALSE(
      ownsAWindow(gtk_widget_get_window(GTK_WIDGET(window_.gobj())), GTK_WIDGET(card.gobj())));

  const double w = card.get_allocated_width(), h = card.get_allocated_height();
  struct Point {
    const char* name;
    double x, y;
    bool taps;
  };
  const std::vector<Point> points = {
      {"middle", w / 2, h / 2, true},
      {"top-left corner", 0, 0, true},
      {"bottom-right corner", w - 1, h - 1, true},
      {"left edge", 0, h / 2, true},
      {"right edge", w - 1, h / 2, true},
      {"just above", w / 2, -1, false},
      {"just right of it", w, h / 2, false},
  };
  for (const auto& p : points) {
    const int before = taps;
    clickAtPoint(card, p.x, p.y);
    EXPECT_EQ(taps - before, p.taps ? 1 : 0) << p.name;
    EXPECT_FALSE(card.pressed()) << p.name;
  }

  // A press inside that is released outside is no tap.
  const int before = taps;
  sendPointer(card, GDK_BUTTON_PRESS, w / 2, h / 2);
  EXPECT_TRUE(card.pressed());
  sendPointer(card, GDK_BUTTON_RELEASE, w + 20, h / 2);
  EXPECT_EQ(taps, before);
  EXPECT_FALSE(card.pressed());
}

TEST_F(CardSurfaceTest, HoverFollowsThePointerAndInnerCardsTakeTheirOwnClicks) {
  Gtk::ScrolledWindow scroller;  // the cards sit on a viewport's window
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 8);
  Surface outer;
  outer.set_size_request(300, 160);
  outer.setHoverable(true);
  int outerTaps = 0, innerTaps = 0, buttonClicks = 0;
  outer.setOnTap([&] { ++outerTaps; });
  Surface inner;
  inner.set_size_request(120, 40);
  inner.set_halign(Gtk::ALIGN_START);
  inner.setHoverable(true);
  inner.setOnTap([&] { ++innerTaps; });
  inner.box().pack_start(*Gtk::make_managed<Gtk::Label>("Dentro"));
  Gtk::Button button("Botão");
  button.set_halign(Gtk::ALIGN_END);
  button.signal_clicked().connect([&] { ++buttonClicks; });
  outer.box().pack_start(inner, Gtk::PACK_SHRINK);
  outer.box().pack_end(button, Gtk::PACK_SHRINK);
  column.pack_start(outer, Gtk::PACK_SHRINK);
  scroller.add(column);
  window_.add(scroller);
  std::vector<bool> hoverLog;
  outer.signalHover().connect([&](bool on) { hoverLog.push_back(on); });
  showAndSettle();

  EXPECT_FALSE(
      ownsAWindow(gtk_widget_get_window(GTK_WIDGET(window_.gobj())), GTK_WIDGET(outer.gobj())));
  EXPECT_FALSE(
      ownsAWindow(gtk_widget_get_window(GTK_WIDGET(window_.gobj())), GTK_WIDGET(inner.gobj())));

  sendPointer(inner, GDK_MOTION_NOTIFY, 10, 10);
  EXPECT_TRUE(inner.hovered());
  EXPECT_TRUE(outer.hovered());
  // Out of the inner card, still over the outer one.
  sendPointer(outer, GDK_MOTION_NOTIFY, outer.get_allocated_width() - 5, 100);
  EXPECT_FALSE(inner.hovered());
  EXPECT_TRUE(outer.hovered());
  sendPointer(outer, GDK_MOTION_NOTIFY, 10, outer.get_allocated_height() + 30);
  EXPECT_FALSE(outer.hovered());
  EXPECT_EQ(hoverLog, (std::vector<bool>{true, false}));

  clickAtPoint(inner, 5, 5);
  EXPECT_EQ(innerTaps, 1);
  EXPECT_EQ(outerTaps, 0);
  clickAtPoint(outer, 200, 120);
  EXPECT_EQ(outerTaps, 1);
  clickAtPoint(button, button.get_allocated_width() / 2.0, button.get_allocated_height() / 2.0);
  EXPECT_EQ(buttonClicks, 1);
  EXPECT_EQ(outerTaps, 1);

  // A card that takes no input passes the click on to the card holding it.
  inner.setOnTap(nullptr);
  clickAtPoint(inner, 5, 5);
  EXPECT_EQ(outerTaps, 2);
  // Disabled: no tap, no hover.
  outer.setEnabled(false);
  clickAtPoint(outer, 200, 120);
  EXPECT_EQ(outerTaps, 2);
}

TEST_F(CardSurfaceTest, ACardLeftByThePointerMayRemoveAnotherCardItWasAlsoOver) {
  Gtk::ScrolledWindow scroller;  // the cards sit on a viewport's window
  Gtk::Fixed stack;
  Surface first;
  first.set_size_request(200, 100);
  first.setHoverable(true);
  auto* second = new Surface;
  second->set_size_request(200, 100);
  second->setHoverable(true);
  stack.put(first, 0, 0);
  stack.put(*second, 50, 20);
  scroller.add(stack);
  window_.add(scroller);
  // Leaving the first card rebuilds the view around it, as a list's row does when its state
  // changes: the second card goes while the pointer's leave is still being handed out.
  bool removed = false;
  first.signalHover().connect([&](bool on) {
    if (on || !second) return;
    stack.remove(*second);
    delete second;
    second = nullptr;
    removed = true;
  });
  showAndSettle();
  sendPointer(first, GDK_MOTION_NOTIFY, 70, 30);
  ASSERT_TRUE(first.hovered());
  ASSERT_TRUE(second && second->hovered());
  sendPointer(first, GDK_MOTION_NOTIFY, 10, 250);
  EXPECT_TRUE(removed);
  EXPECT_FALSE(first.hovered());
  EXPECT_EQ(CardSurface::routedCount(*scroller.get_child()), 1);
  sendPointer(first, GDK_MOTION_NOTIFY, 10, 10);
  EXPECT_TRUE(first.hovered());
}

TEST_F(CardSurfaceTest, UnmappedCardsLeaveTheRouter) {
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  auto* card = Gtk::make_managed<Surface>();
  card->set_size_request(100, 50);
  card->setOnTap([] {});
  column.pack_start(*card, Gtk::PACK_SHRINK);
  window_.add(column);
  showAndSettle();
  GtkWidget* owner = nullptr;
  gdk_window_get_user_data(card->get_window()->gobj(), reinterpret_cast<gpointer*>(&owner));
  ASSERT_NE(owner, nullptr);
  Gtk::Widget* ownerW = Glib::wrap(owner);
  EXPECT_EQ(CardSurface::routedCount(*ownerW), 1);
  card->hide();
  EXPECT_TRUE(test::runUntil([&] { return CardSurface::routedCount(*ownerW) == 0; }));
  card->show();
  EXPECT_TRUE(test::runUntil([&] { return CardSurface::routedCount(*ownerW) == 1; }));
  column.remove(*card);  // destroyed with its last reference
  EXPECT_TRUE(test::runUntil([&] { return CardSurface::routedCount(*ownerW) == 0; }));
}

// ---- the lazily built list ------------------------------------------------------------------

struct Items {
  std::vector<std::string> texts;
  int binds = 0;
  int throwAt = -1;
  std::function<void()> duringBind;
};

LazyListModel modelFor(Items& items) {
  return {[&items] { return static_cast<int>(items.texts.size()); },
          [] {
            auto* label = Gtk::make_managed<Gtk::Label>();
            label->set_line_wrap(true);
            label->set_xalign(0);
            return label;
          },
          [&items](Gtk::Widget& row, int index) {
            ++items.binds;
            if (items.duringBind) items.duringBind();
            if (index == items.throwAt) throw std::runtime_error("linha quebrada");
            static_cast<Gtk::Label&>(row).set_text(items.texts[static_cast<size_t>(index)]);
          }};
}

std::vector<std::string> numbered(int n, int linesEvery = 0) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    std::string t = "Questão " + std::to_string(i + 1);
    if (linesEvery > 0 && i % linesEvery == 0) t += "\nsegunda linha\nterceira linha";
    out.push_back(t);
  }
  return out;
}

class LazyListTest : public CardSurfaceTest {
 protected:
  // The row's top in the list's view: where the canvas places it, less the scroll position
  // (the row's allocation follows on the next frame).
  double topInView(LazyList& list, int index) {
    Gtk::Widget* row = list.rowFor(index);
    if (!row) return -1e9;
    int y = 0;
    gtk_container_child_get(GTK_CONTAINER(list.get_child()->gobj()), row->gobj(), "y", &y, nullptr);
    return y - list.scrollTop();
  }
  void settle(LazyList& list) {
    for (int i = 0; i < 6; ++i) {
      list.flush();
      processGtkEvents();
    }
    // Rows past a frame's budget follow on the next frames.
    EXPECT_TRUE(test::runUntil([&] {
      processGtkEvents();
      return !list.pending();
    }));
  }
};

TEST_F(LazyListTest, BuildsOnlyTheRowsInViewAndRecyclesThem) {
  Items items;
  items.texts = numbered(10000, 5);
  LazyList list(modelFor(items), 40);
  window_.add(list);
  showAndSettle();
  settle(list);
  const int built = list.builtRowCount();
  EXPECT_GT(built, 5);
  EXPECT_LT(built, 60);
  EXPECT_NE(list.rowFor(0), nullptr);
  EXPECT_EQ(list.rowFor(9999), nullptr);
  EXPECT_EQ(list.get_child()->get_accessible()->get_role(), Atk::ROLE_LIST);

  list.scrollToIndex(5000);
  settle(list);
  ASSERT_NE(list.rowFor(5000), nullptr);
  EXPECT_NEAR(topInView(list, 5000), 0, 1);
  EXPECT_EQ(test::widgetText(*list.rowFor(5000)), items.texts[5000]);
  EXPECT_EQ(list.rowFor(0), nullptr);
  // Rows are reused, not made anew for each scroll.
  const int created = list.createdRowCount();
  for (int i = 0; i < 20; ++i) {
    list.get_vadjustment()->set_value(list.get_vadjustment()->get_value() + 250);
    settle(list);
  }
  EXPECT_LE(list.createdRowCount(), created + 10);
  EXPECT_LT(list.builtRowCount(), 60);
}

TEST_F(LazyListTest, RowsInViewStayStillAcrossInsertsAboveAndCountChanges) {
  Items items;
  items.texts = numbered(300, 3);
  LazyList list(modelFor(items), 40);
  window_.add(list);
  showAndSettle();
  settle(list);
  list.scrollToIndex(100, 12);
  settle(list);
  const double before = topInView(list, 100);
  ASSERT_NEAR(before, -12, 1);
  const std::string shown = items.texts[100];

  // Five questions arrive above the view.
  items.texts.insert(items.texts.begin() + 10, 5, "Nova questão\ncom duas linhas");
  list.itemsInserted(10, 5);
  settle(list);
  EXPECT_EQ(test::widgetText(*list.rowFor(105)), shown);
  EXPECT_NEAR(topInView(list, 105), before, 1);

  // Removed above.
  items.texts.erase(items.texts.begin() + 2, items.texts.begin() + 4);
  list.itemsRemoved(2, 2);
  settle(list);
  EXPECT_EQ(test::widgetText(*list.rowFor(103)), shown);
  EXPECT_NEAR(topInView(list, 103), before, 1);

  // A row off screen changes height.
  items.texts[1] = "Agora\nmuito\nmais\nalta\ndo\nque\nantes";
  list.itemChanged(1);
  settle(list);
  EXPECT_NEAR(topInView(list, 103), before, 1);

  // The model grows while the list scrolls (a page arrives in the middle of a bind).
  items.duringBind = [&items] {
    if (items.texts.size() < 400) items.texts.push_back("Página seguinte");
  };
  list.get_vadjustment()->set_value(list.get_vadjustment()->get_value() + 300);
  settle(list);
  items.duringBind = nullptr;
  settle(list);
  EXPECT_EQ(list.layout().count(), static_cast<int>(items.texts.size()));

  // Appending at the end keeps the view.
  const int firstShown = list.builtLines().first + 1;
  const double at = topInView(list, firstShown);
  items.texts.push_back("Última");
  list.itemsInserted(static_cast<int>(items.texts.size()) - 1);
  settle(list);
  EXPECT_NEAR(topInView(list, firstShown), at, 1);
}

TEST_F(LazyListTest, ABinderThatThrowsIsLoggedAndShownEmpty) {
  Items items;
  items.texts = numbered(50);
  items.throwAt = 3;
  test::LogCapture log;
  LazyList list(modelFor(items), 30);
  window_.add(list);
  showAndSettle();
  settle(list);
  EXPECT_TRUE(log.contains("LazyList.bind"));
  ASSERT_NE(list.rowFor(3), nullptr);
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(list.rowFor(3)), nullptr);  // an empty stand-in
  EXPECT_EQ(test::widgetText(*list.rowFor(4)), items.texts[4]);
  // Fixed: bound again when it changes.
  items.throwAt = -1;
  list.itemChanged(3);
  settle(list);
  EXPECT_EQ(test::widgetText(*list.rowFor(3)), items.texts[3]);
}

TEST_F(LazyListTest, TwoColumnsAndAnEmptyList) {
  Items items;
  items.texts = numbered(21, 4);
  LazyList list(modelFor(items), 30);
  list.setColumns(2, 24);
  list.setMaxContentWidth(300);
  window_.add(list);
  showAndSettle();
  settle(list);
  ASSERT_NE(list.rowFor(0), nullptr);
  ASSERT_NE(list.rowFor(1), nullptr);
  // Placed rows are allocated on GTK's next layout pass, which a busy machine may put off.
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return list.rowFor(0)->get_allocated_width() > 1 && list.rowFor(1)->get_allocated_width() > 1;
  }));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  list.rowFor(0)->translate_coordinates(list, 0, 0, x0, y0);
  list.rowFor(1)->translate_coordinates(list, 0, 0, x1, y1);
  EXPECT_EQ(y0, y1);  // one line, top-aligned
  EXPECT_EQ(x1 - x0, list.rowFor(0)->get_allocated_width() + 24);
  EXPECT_EQ(x0, (list.get_child()->get_allocated_width() - 300) / 2);
  EXPECT_EQ(list.layout().lineCount(), 11);

  items.texts.clear();
  list.reload();
  settle(list);
  EXPECT_EQ(list.builtRowCount(), 0);
}

TEST_F(LazyListTest, AnAsideStandsBesideTheLinesFromItsItemAndMovesWithIt) {
  Items items;
  items.texts = numbered(30);
  LazyList list(modelFor(items), 30);
  list.setMaxContentWidth(360);
  auto* aside = Gtk::make_managed<Gtk::Box>();
  aside->set_size_request(-1, 2000);  // taller than every line together
  list.setAside(aside, 3, 100, 20);
  window_.add(list);
  showAndSettle();
  settle(list);
  // Where the canvas places a child and how wide the list asks it to be (its allocation
  // follows on the next frame).
  auto placed = [&](Gtk::Widget& w, const char* prop) {
    int v = 0;
    gtk_container_child_get(GTK_CONTAINER(list.get_child()->gobj()), w.gobj(), prop, &v, nullptr);
    return v;
  };
  auto width = [](Gtk::Widget* w) {
    int rw = 0, rh = 0;
    if (w) w->get_size_request(rw, rh);
    return rw;
  };
  ASSERT_NE(list.rowFor(2), nullptr);
  ASSERT_NE(list.rowFor(3), nullptr);
  EXPECT_EQ(width(list.rowFor(2)), 360);
  EXPECT_EQ(width(list.rowFor(3)), 240);
  EXPECT_EQ(placed(*aside, "x"), placed(*list.rowFor(3), "x") + 260);
  EXPECT_EQ(placed(*aside, "y"), placed(*list.rowFor(3), "y"));
  EXPECT_EQ(width(aside), 100);
  // The list is as tall as the aside, though its lines end sooner.
  EXPECT_GE(list.get_vadjustment()->get_upper(), placed(*aside, "y") + 2000);

  // Lines inserted above it: it stays beside its item.
  items.texts.insert(items.texts.begin(), 2, "Convite");
  list.itemsInserted(0, 2);
  settle(list);
  EXPECT_EQ(list.asideFrom(), 5);
  EXPECT_EQ(placed(*aside, "y"), placed(*list.rowFor(5), "y"));
  EXPECT_EQ(width(list.rowFor(4)), 360);
  EXPECT_EQ(width(list.rowFor(5)), 240);
  // Its own line removed: it begins where that line was.
  items.texts.erase(items.texts.begin() + 4, items.texts.begin() + 6);
  list.itemsRemoved(4, 2);
  settle(list);
  EXPECT_EQ(list.asideFrom(), 4);
  EXPECT_EQ(placed(*aside, "y"), placed(*list.rowFor(4), "y"));

  list.setAside(nullptr, 0, 0, 0);
  settle(list);
  EXPECT_EQ(width(list.rowFor(4)), 360);
  EXPECT_LT(list.get_vadjustment()->get_upper(), 2000);
}

TEST_F(LazyListTest, RowsMadeAfterTheWindowIsShownShowTheirParts) {
  std::vector<std::string> texts = numbered(40);
  LazyList list({[&texts] { return static_cast<int>(texts.size()); },
                 [] {
                   auto* card = Gtk::make_managed<Surface>();
                   card->box().pack_start(*Gtk::make_managed<Gtk::Label>("título"));
                   card->box().pack_start(*Gtk::make_managed<Gtk::Label>(), Gtk::PACK_SHRINK);
                   return card;
                 },
                 [&texts](Gtk::Widget& row, int i) {
                   auto kids = static_cast<Surface&>(row).box().get_children();
                   static_cast<Gtk::Label*>(kids[1])->set_text(texts[static_cast<size_t>(i)]);
                   // An item may hide a part of its row.
                   kids[0]->set_visible(i % 2 == 0);
                 }},
                20);
  window_.add(list);
  showAndSettle();
  settle(list);
  auto* even = dynamic_cast<Surface*>(list.rowFor(0));
  auto* odd = dynamic_cast<Surface*>(list.rowFor(1));
  ASSERT_TRUE(even && odd);
  EXPECT_TRUE(even->box().get_children()[1]->get_visible());
  EXPECT_TRUE(even->box().get_children()[0]->get_visible());
  EXPECT_FALSE(odd->box().get_children()[0]->get_visible());
  EXPECT_GT(list.layout().heightOf(0), list.layout().heightOf(1));
}

// Each bind costs `bindMs` on a fake clock, so the frame budget is checked by what it lets
// through, not by timing the machine.
struct CostlyBinds {
  double clock = 0;
  double bindMs = 5;
  std::vector<int> order;  // items in the order they were bound
};

TEST_F(LazyListTest, NewRowsAreBuiltOverSeveralFramesInViewFirst) {
  Items items;
  items.texts = numbered(10000, 7);
  CostlyBinds cost;
  LazyListModel model = modelFor(items);
  auto bind = model.bind;
  model.bind = [&cost, bind](Gtk::Widget& row, int i) {
    cost.clock += cost.bindMs;
    cost.order.push_back(i);
    bind(row, i);
  };
  LazyList list(std::move(model), 30);
  window_.add(list);
  showAndSettle();
  settle(list);
  // From here the list reads the fake clock, and no main-loop turn runs between the passes: each
  // pass below is what one frame does.
  list.setClockForTesting([&cost] { return cost.clock; });
  auto pass = [&] {
    const double before = cost.clock;
    list.flush();
    return cost.clock - before;
  };
  auto nextFrame = [&] { cost.clock += LazyList::kFrameMs; };
  const double page = list.get_vadjustment()->get_page_size();
  auto viewLines = [&] { return list.layout().visible(list.scrollTop(), page, 0); };
  auto viewBuilt = [&] {
    const auto lines = viewLines();
    for (int i = lines.first; i < lines.last; ++i)
      if (!list.rowFor(i)) return false;
    return true;
  };

  // A jump fills its view at once, whatever the budget; the margin waits for later frames.
  cost.bindMs = 2;
  list.scrollToIndex(5000);
  EXPECT_TRUE(viewBuilt());
  EXPECT_TRUE(list.pending());
  // Frame by frame the margin fills, each frame within its budget and the one row a frame always
  // builds; a second pass in the same frame builds nothing more.
  cost.bindMs = 5;
  int frames = 0;
  while (list.pending() && frames < 50) {
    nextFrame();
    EXPECT_LE(pass(), LazyList::kDefaultFrameBudgetMs + cost.bindMs);
    EXPECT_EQ(pass(), 0);
    ++frames;
  }
  EXPECT_FALSE(list.pending());
  EXPECT_GT(frames, 1);

  // A scroll of most of a view: the lines coming into view are bound before any margin line,
  // and the rows already in view do not move while the rest is built and measured.
  nextFrame();
  cost.order.clear();
  list.get_vadjustment()->set_value(list.scrollTop() + page * 0.8);
  const auto lines = viewLines();
  const int shown = lines.first + 1;
  ASSERT_NE(list.rowFor(shown), nullptr);
  const double at = topInView(list, shown);
  for (int i = 0; i < 60 && list.pending(); ++i) {
    nextFrame();
    pass();
    EXPECT_NEAR(topInView(list, shown), at, 1);
  }
  EXPECT_TRUE(viewBuilt());
  bool marginSeen = false;
  for (int i : cost.order) {
    const bool inView = i >= lines.first && i < lines.last;
    EXPECT_FALSE(inView && marginSeen) << "item " << i << " bound after a margin row";
    marginSeen = marginSeen || !inView;
  }

  // Costly rows, 10 000 of them, and a scroll of half a view each frame: a frame spends at most
  // the budget and one row, or the view fill's and one row when the view ran empty; never
  // 50 ms. Something is always shown in the view.
  cost.bindMs = 12;
  for (int i = 0; i < 40; ++i) {
    nextFrame();
    const double before = cost.clock;
    cost.order.clear();
    list.get_vadjustment()->set_value(list.scrollTop() + page / 2);  // lays out at once
    EXPECT_LE(cost.clock - before, LazyList::kViewFillMs + cost.bindMs);
    EXPECT_LT(cost.clock - before, 50);
    const auto now = viewLines();
    bool any = false;
    for (int l = now.first; l < now.last; ++l) any = any || list.rowFor(l);
    EXPECT_TRUE(any) << i;
  }
}

// A page of items arriving at the end of the list a little before a frame's time has passed
// (frames are never exact) and the frame's own layout pass right after it: the two passes are
// one frame and share one budget, not one each.
TEST_F(LazyListTest, APageArrivingLateInAFrameIsBuiltWithinOneBudget) {
  Items items;
  items.texts = numbered(12, 3);
  CostlyBinds cost;
  LazyListModel model = modelFor(items);
  auto bind = model.bind;
  model.bind = [&cost, bind](Gtk::Widget& row, int i) {
    cost.clock += cost.bindMs;
    bind(row, i);
  };
  LazyList list(std::move(model), 30);
  list.setMarginViewports(3);
  window_.add(list);
  showAndSettle();
  settle(list);
  list.get_vadjustment()->set_value(list.get_vadjustment()->get_upper());
  settle(list);
  list.setClockForTesting([&cost] { return cost.clock; });
  cost.bindMs = 2;
  list.flush();  // a frame with nothing to build
  ASSERT_FALSE(list.pending());

  cost.clock += LazyList::kFrameMs - 1;
  const double frameStart = cost.clock;
  const auto more = numbered(30, 3);
  items.texts.insert(items.texts.end(), more.begin() + 12, more.end());
  list.itemsInserted(12, 18);  // the reply's notice lays out at once
  cost.clock += 1;             // the frame's layout
  list.flush();
  EXPECT_TRUE(list.pending());
  EXPECT_LE(cost.clock - frameStart - 1, LazyList::kDefaultFrameBudgetMs + cost.bindMs);

  // The next frame goes on with the rest.
  const int built = list.builtRowCount();
  cost.clock += LazyList::kFrameMs;
  list.flush();
  EXPECT_GT(list.builtRowCount(), built);
}

// GTK lays a new row out after the pass that built it. That layout is the frame's work: the
// pass that follows it in the same frame gets no budget of its own, and once the list has seen
// what a row's layout costs, it builds fewer rows a frame so that building and layout together
// stay within the budget.
TEST_F(LazyListTest, ANewRowsLayoutIsCountedInItsFramesBudget) {
  Items items;
  items.texts = numbered(10000, 3);
  CostlyBinds cost;
  double layoutMs = 0;
  std::set<Gtk::Widget*> laidOut;  // rows laid out since their last bind
  LazyListModel model = modelFor(items);
  auto create = model.create;
  model.create = [&, create] {
    Gtk::Widget* row = create();
    row->signal_size_allocate().connect([&, row](Gtk::Allocation&) {
      if (laidOut.insert(row).second) cost.clock += layoutMs;
    });
    return row;
  };
  auto bind = model.bind;
  model.bind = [&, bind](Gtk::Widget& row, int i) {
    cost.clock += cost.bindMs;
    laidOut.erase(&row);
    bind(row, i);
  };
  LazyList list(std::move(model), 30);
  window_.add(list);
  showAndSettle();
  settle(list);
  list.setClockForTesting([&cost] { return cost.clock; });
  cost.bindMs = 1;
  layoutMs = 2;
  // A jump fills its view; GTK's layout of those rows shows the list what one costs.
  list.scrollToIndex(5000);
  window_.check_resize();
  ASSERT_TRUE(list.pending());

  int frames = 0;
  while (list.pending() && frames < 60) {
    cost.clock += LazyList::kFrameMs;
    const double frameStart = cost.clock;
    const int before = list.builtRowCount();
    list.flush();            // the frame's pass
    window_.check_resize();  // GTK's layout of the rows it built
    const int built = list.builtRowCount();
    list.flush();  // a pass after the layout, in the same frame
    EXPECT_EQ(list.builtRowCount(), built) << "frame " << frames;
    EXPECT_LE(cost.clock - frameStart, LazyList::kDefaultFrameBudgetMs + cost.bindMs + layoutMs)
        << "frame " << frames << ": " << built - before << " rows";
    ++frames;
  }
  EXPECT_FALSE(list.pending());
  EXPECT_GT(frames, 1);
}

TEST_F(LazyListTest, RowsOfSeveralKindsAreOnlyBoundToTheirOwnKind) {
  // A header every tenth item, cards between them.
  std::vector<std::string> texts = numbered(400);
  std::vector<std::string> wrong;
  LazyList list({[&texts] { return static_cast<int>(texts.size()); }, nullptr,
                 [&](Gtk::Widget& row, int i) {
                   const bool header = i % 10 == 0;
                   if ((row.get_name() == "header") != header) wrong.push_back(std::to_string(i));
                   static_cast<Gtk::Label&>(row).set_text(texts[static_cast<size_t>(i)]);
                 }},
                30);
  list.setKinds([](int i) { return i % 10 == 0 ? 1 : 0; },
                [](int kind) {
                  auto* label = Gtk::make_managed<Gtk::Label>();
                  label->set_name(kind == 1 ? "header" : "card");
                  if (kind == 1) label->set_size_request(-1, 60);
                  return label;
                });
  list.setPadding({20, 10, 0});
  window_.add(list);
  showAndSettle();
  settle(list);
  ASSERT_NE(list.rowFor(0), nullptr);
  // At the top the padding shows above the first row.
  EXPECT_EQ(list.scrollTop(), 0);
  EXPECT_NEAR(topInView(list, 0), 20, 1);
  EXPECT_EQ(list.rowFor(0)->get_name(), "header");
  EXPECT_EQ(list.rowFor(1)->get_name(), "card");
  for (int i = 0; i < 30; ++i) {
    list.get_vadjustment()->set_value(list.scrollTop() + 200);
    settle(list);
  }
  EXPECT_TRUE(wrong.empty()) << wrong.front();
  EXPECT_LT(list.createdRowCount(), 80);
  // A row that grows on its own (its data arrived) is measured again without a notice.
  list.scrollToIndex(200);
  settle(list);
  Gtk::Widget* header = list.rowFor(200);
  ASSERT_NE(header, nullptr);
  const double below = topInView(list, 201);
  header->set_size_request(header->get_allocated_width(), 140);
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return topInView(list, 201) >= below + 70;
  }));
}

TEST_F(LazyListTest, KeptRowsComeBackToTheirOwnItemsUntilTheLimitOrANotice) {
  std::vector<std::string> texts = numbered(200, 4);
  std::map<Gtk::Widget*, std::set<int>> boundTo;
  LazyList list({[&texts] { return static_cast<int>(texts.size()); },
                 [] {
                   auto* label = Gtk::make_managed<Gtk::Label>();
                   label->set_line_wrap(true);
                   return label;
                 },
                 [&](Gtk::Widget& row, int i) {
                   boundTo[&row].insert(i);
                   static_cast<Gtk::Label&>(row).set_text(texts[static_cast<size_t>(i)]);
                 }},
                30);
  list.setKeptRows(200);
  window_.add(list);
  showAndSettle();
  settle(list);
  Gtk::Widget* first = list.rowFor(0);
  ASSERT_NE(first, nullptr);
  auto scrollBy = [&](double dy, int steps) {
    for (int k = 0; k < steps; ++k) {
      list.get_vadjustment()->set_value(list.scrollTop() + dy);
      settle(list);
    }
  };
  auto shownRight = [&] {
    const ListLayout::Range lines = list.builtLines();
    for (int i = lines.first; i < lines.last; ++i)
      if (Gtk::Widget* row = list.rowFor(i); row && test::widgetText(*row) != texts[i])
        return false;
    return true;
  };
  scrollBy(200, 15);
  EXPECT_EQ(list.rowFor(0), nullptr);
  EXPECT_GT(list.keptRowCount(), 0);
  list.scrollToIndex(0);
  settle(list);
  scrollBy(200, 15);
  list.scrollToIndex(0);
  settle(list);
  // Down and back twice: every item has the one row it was first built in.
  EXPECT_EQ(list.rowFor(0), first);
  for (const auto& [row, items] : boundTo) EXPECT_EQ(items.size(), 1u);
  EXPECT_EQ(list.createdRowCount(), static_cast<int>(boundTo.size()));
  EXPECT_TRUE(shownRight());

  // A changed item, an insertion and a reload let go of the rows kept for what they touch.
  scrollBy(200, 10);
  ASSERT_EQ(list.rowFor(1), nullptr);
  texts[1] = "Questão alterada";
  list.itemChanged(1);
  texts.insert(texts.begin() + 3, "Questão inserida");
  list.itemsInserted(3);
  list.scrollToIndex(0);
  settle(list);
  ASSERT_NE(list.rowFor(4), nullptr);
  EXPECT_TRUE(shownRight());
  EXPECT_EQ(test::widgetText(*list.rowFor(1)), "Questão alterada");
  EXPECT_EQ(test::widgetText(*list.rowFor(3)), "Questão inserida");
  // Read before the next layout: rows that then leave the view may be kept again, as any do.
  list.reload();
  EXPECT_EQ(list.keptRowCount(), 0);
  settle(list);
  EXPECT_TRUE(shownRight());

  // Past the limit the rows out longest go back to the pool and show other items.
  list.setKeptRows(5);
  const int made = list.createdRowCount();
  scrollBy(250, 25);
  EXPECT_LE(list.keptRowCount(), 5);
  EXPECT_LE(list.createdRowCount(), made + 10);
  EXPECT_TRUE(shownRight());
}

// A row going back to the pool is unbound once, so what it showed goes with its item; rows in
// view and rows kept for their items stay bound, until the kept ones are let go too.
TEST_F(LazyListTest, RowsBackInThePoolAreUnboundOnceAndKeepNothing) {
  std::vector<std::string> texts = numbered(400, 3);
  std::map<Gtk::Widget*, int> boundTo;  // -1: unbound
  int doubleUnbinds = 0;
  LazyListModel model{[&texts] { return static_cast<int>(texts.size()); },
                      [] { return Gtk::make_managed<Gtk::Box>(); },
                      [&](Gtk::Widget& row, int i) {
                        auto& box = static_cast<Gtk::Box&>(row);
                        for (auto* c : box.get_children()) box.remove(*c), delete c;
                        auto* label = Gtk::make_managed<Gtk::Label>(texts[static_cast<size_t>(i)]);
                        label->set_line_wrap(true);
                        box.pack_start(*label);
                        label->show();
                        boundTo[&row] = i;
                      },
                      [&](Gtk::Widget& row) {
                        if (boundTo[&row] < 0) ++doubleUnbinds;
                        boundTo[&row] = -1;
                        auto& box = static_cast<Gtk::Box&>(row);
                        for (auto* c : box.get_children()) box.remove(*c), delete c;
                      }};
  LazyList list(std::move(model), 30);
  window_.add(list);
  showAndSettle();
  settle(list);
  // Bound rows out of the view (kept ones): none unless kept.
  auto boundOutOfView = [&] {
    int n = 0;
    for (const auto& [row, i] : boundTo) {
      if (i < 0) continue;
      if (list.rowFor(i) == row) {
        EXPECT_TRUE(static_cast<Gtk::Box*>(row)->get_children().size() == 1u);
        continue;
      }
      ++n;
    }
    return n;
  };
  for (int step : {300, 300, 4000, -2000, 150}) {
    list.get_vadjustment()->set_value(std::max(0.0, list.scrollTop() + step));
    settle(list);
    EXPECT_EQ(boundOutOfView(), 0) << "after a move of " << step;
  }
  list.scrollToIndex(390);
  settle(list);
  EXPECT_EQ(boundOutOfView(), 0);
  list.reload();
  settle(list);
  EXPECT_EQ(boundOutOfView(), 0);

  // Kept rows keep their items, up to the limit; past it they are unbound as they leave.
  list.setKeptRows(4);
  for (int k = 0; k < 12; ++k) {
    list.get_vadjustment()->set_value(list.scrollTop() + 200);
    settle(list);
  }
  EXPECT_EQ(boundOutOfView(), list.keptRowCount());
  EXPECT_LE(list.keptRowCount(), 4);
  list.setKeptRows(0);
  EXPECT_EQ(boundOutOfView(), 0);
  EXPECT_EQ(doubleUnbinds, 0);
}

// Counts GTK's and GDK's criticals while it lives.
class CriticalCount {
 public:
  CriticalCount() {
    for (const char* domain : {"Gtk", "Gdk"})
      ids_.emplace_back(domain, g_log_set_handler(domain, G_LOG_LEVEL_CRITICAL, &onCritical, &n_));
  }
  ~CriticalCount() {
    for (auto& [domain, id] : ids_) g_log_remove_handler(domain, id);
  }
  int count() const { return n_; }

 private:
  static void onCritical(const gchar*, GLogLevelFlags, const gchar*, gpointer n) {
    ++*static_cast<int*>(n);
  }
  int n_ = 0;
  std::vector<std::pair<const char*, guint>> ids_;
};

// A list taken out of its window and kept (a tab between layouts, a page under another) is
// reloaded and scrolled there: GTK's overlay scrollbar, gone with the window, must not be
// driven by the moves, and the list comes back where its anchor says, with rows.
TEST_F(LazyListTest, AListOutOfItsWindowScrollsWithoutGtkCriticalsAndComesBack) {
  Items items;
  items.texts = numbered(300, 3);
  LazyList list(modelFor(items), 40);
  Gtk::Box box;
  box.pack_start(list, true, true);
  window_.add(box);
  showAndSettle();
  settle(list);
  list.scrollToIndex(120);
  settle(list);
  ASSERT_NE(list.rowFor(120), nullptr);
  for (int round = 0; round < 2; ++round) {
    box.remove(list);
    processGtkEvents();
    ASSERT_FALSE(list.get_realized());
    {
      CriticalCount criticals;
      list.reload();
      list.scrollToIndex(60 + round);
      list.get_vadjustment()->set_value(list.get_vadjustment()->get_value() + 30);
      processGtkEvents();
      EXPECT_EQ(criticals.count(), 0) << "round " << round;
    }
    box.pack_start(list, true, true);
    list.show();
    settle(list);
    CriticalCount criticals;
    list.scrollToIndex(90);
    settle(list);
    ASSERT_NE(list.rowFor(90), nullptr) << "round " << round;
    EXPECT_NEAR(topInView(list, 90), 0, 1);
    EXPECT_EQ(test::widgetText(*list.rowFor(90)), items.texts[90]);
    EXPECT_EQ(criticals.count(), 0) << "round " << round;
  }
}

// Cards that keep their painted image: what a frame shows must always be what painting afresh
// would show.
class CachedCardTest : public LazyListTest {
 protected:
  // Draws `widget` whole into an image, as a frame does.
  static test::RenderedImage draw(Gtk::Widget& widget) {
    // Lay out what changed first, as a frame does.
    GtkWidget* top = gtk_widget_get_toplevel(widget.gobj());
    GtkAllocation all;
    gtk_widget_get_allocation(top, &all);
    gtk_widget_size_allocate(top, &all);
    const int w = widget.get_allocated_width(), h = widget.get_allocated_height();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    gtk_widget_draw(widget.gobj(), cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    test::RenderedImage out;
    out.width = w;
    out.height = h;
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        out.pixels.push_back(*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4));
    cairo_surface_destroy(s);
    return out;
  }
  // A card row: a painted background and a label, cached.
  static LazyListModel cardModel(std::vector<std::string>& texts) {
    return {[&texts] { return static_cast<int>(texts.size()); },
            [] {
              auto* card = Gtk::make_managed<Surface>();
              card->setRasterCached(true);
              card->setPainter([](cairo_t* cr, double w, double h) {
                cairo_set_source_rgb(cr, 0.2, 0.1, 0.3);
                cairo_rectangle(cr, 4, 4, w - 8, h - 8);
                cairo_fill(cr);
              });
              card->setPadding(EdgeInsets::all(12));
              card->box().pack_start(*Gtk::make_managed<Gtk::Label>(), Gtk::PACK_SHRINK);
              return card;
            },
            [&texts](Gtk::Widget& row, int index) {
              auto& card = static_cast<Surface&>(row);
              auto* label = static_cast<Gtk::Label*>(card.box().get_children().front());
              label->set_text(texts[static_cast<size_t>(index)]);
            }};
  }
  static int records(LazyList& list) {
    int n = 0;
    for (int i = 0; i < 1000; ++i)
      if (auto* c = dynamic_cast<CardSurface*>(list.rowFor(i))) n += c->rasterRecords();
    return n;
  }
};

TEST_F(CachedCardTest, AScrollBlitsKeptImagesAndRebindsShowTheNewItems) {
  std::vector<std::string> texts = numbered(200);
  // Painting counts are exact only off the shared display: there, other suites' windows and
  // pointer can change this window's state, a true reason to paint again.
  Gtk::OffscreenWindow window;
  LazyList list(cardModel(texts), 48);
  // No scroll indicator: it hides a second after the last scroll and has the view under it
  // painted again, and on a busy machine that second can fall between the two scrolls below.
  list.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_EXTERNAL);
  window.set_default_size(300, 240);
  window.add(list);
  window.show_all();
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return window.get_mapped() && list.get_allocated_height() > 1;
  }));
  settle(list);
  draw(list);
  auto* first = dynamic_cast<CardSurface*>(list.rowFor(1));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->rasterKept());
  EXPECT_EQ(first->rasterRecords(), 1);
  // On a busy machine the list may settle with its range counted from estimated heights and
  // build one more row on the next move, and a row coming in is a true reason to paint again:
  // the positions below are visited once first, and the count is taken once a frame with
  // nothing new in it paints nothing.
  for (double at : {30.0, 10.0}) {
    list.get_vadjustment()->set_value(at);
    settle(list);
    draw(list);
  }
  int recorded = first->rasterRecords();
  for (int i = 0; i < 20; ++i) {
    const int built = list.builtRowCount();
    settle(list);
    draw(list);
    const bool still =
        first->rasterRecords() == recorded && first->rasterKept() && list.builtRowCount() == built;
    recorded = first->rasterRecords();
    if (still) break;
  }

  // Scrolling within the rows already built moves the list's window: nothing is painted again.
  list.get_vadjustment()->set_value(30);
  settle(list);
  draw(list);
  list.get_vadjustment()->set_value(10);
  settle(list);
  draw(list);
  EXPECT_EQ(first->rasterRecords(), recorded);
  EXPECT_TRUE(first->rasterKept());

  // One item changed, then the whole model: each frame shows what painting afresh shows.
  auto matchesFresh = [&](const char* what) {
    const auto shown = draw(list);
    std::vector<CardSurface*> cards;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
      if (auto* c = dynamic_cast<CardSurface*>(list.rowFor(i))) cards.push_back(c);
    ASSERT_FALSE(cards.empty()) << what;
    for (auto* c : cards) c->setRasterCached(false);
    const auto direct = draw(list);
    for (auto* c : cards) c->setRasterCached(true);
    EXPECT_EQ(shown.pixels, direct.pixels) << what;
  };
  texts[1] = "Outra questão, bem mais longa";
  list.itemChanged(1);
  settle(list);
  matchesFresh("one item changed");
  for (auto& t : texts) t = "Recarregada " + t;
  list.reload();
  settle(list);
  matchesFresh("reloaded");
  list.get_vadjustment()->set_value(900);
  settle(list);
  matchesFresh("scrolled onto recycled rows");
}

TEST_F(CachedCardTest, PaintsAgainOnSizeThemeStateAndAnyRedrawInside) {
  Gtk::Layout layout;
  Surface card;
  card.setRasterCached(true);
  card.setHoverable(true);
  card.setPainter([&card](cairo_t* cr, double w, double h) {
    cairo_set_source_rgb(cr, card.hovered() ? 0.9 : 0.1, 0.2, 0.3);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  auto* label = Gtk::make_managed<Gtk::Label>("Alternativa A");
  card.box().pack_start(*label, Gtk::PACK_SHRINK);
  card.set_size_request(160, 60);
  card.setShadowClip(12);
  layout.put(card, 20, 20);
  // Below the card, inside the reach of its shadow but outside its bounds.
  Gtk::Label neighbour("Vizinho");
  layout.put(neighbour, 20, 84);
  window_.add(layout);
  showAndSettle();
  draw(layout);
  ASSERT_TRUE(card.rasterKept());

  struct Case {
    const char* what;
    std::function<void()> act;
    bool paintsAgain;
    bool exact = true;  // a scaled blit is resampled: only its count is checked
  };
  const std::vector<Case> cases = {
      {"nothing changed", [] {}, false},
      {"pressed down (drawn scaled)", [&] { card.setDrawTransform(0.97, 1); }, false, false},
      {"back to scale", [&] { card.setDrawTransform(1, 0); }, false},
      {"resized", [&] { card.set_size_request(200, 60); }, true},
      {"a child's text", [&] { label->set_text("Alternativa B"); }, true},
      {"theme switch", [] { paintcache::invalidateAll(); }, true},
      {"hover", [&] { sendPointer(card, GDK_MOTION_NOTIFY, 10, 10); }, true},
      {"content changed unannounced", [&] { card.invalidatePaint(); }, true},
      {"a neighbour over its shadow hidden and shown",
       [&] {
         neighbour.hide();
         processGtkEvents();
         neighbour.show();
       },
       false},
  };
  for (const auto& c : cases) {
    processGtkEvents();
    draw(layout);
    const int before = card.rasterRecords();
    c.act();
    processGtkEvents();
    const auto shown = draw(layout);
    EXPECT_EQ(card.rasterRecords() - before, c.paintsAgain ? 1 : 0) << c.what;
    // What is shown is what painting afresh shows.
    card.setRasterCached(false);
    const auto direct = draw(layout);
    card.setRasterCached(true);
    draw(layout);
    if (c.exact) EXPECT_EQ(shown.pixels, direct.pixels) << c.what;
  }
  EXPECT_TRUE(card.hovered());
}

// A small piece that steps on its own (a pulsing dot), painted over the card's kept image.
class PulsePiece : public Gtk::DrawingArea {
 public:
  PulsePiece() {
    set_has_window(false);
    set_size_request(8, 8);
  }
  double level = 0.3;

 protected:
  void on_map() override {
    Gtk::DrawingArea::on_map();
    CardSurface::paintOverAround(*this);
  }
  void on_unmap() override {
    CardSurface::stopPaintingOverAround(*this);
    Gtk::DrawingArea::on_unmap();
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (CardSurface::leftOutOfImage(*this)) return true;
    cairo_set_source_rgba(cr->cobj(), 1, 0.8, 0.1, level);
    cairo_paint(cr->cobj());
    return true;
  }
};

// The piece's steps blit the card's image with the piece painted over it, showing what painting
// afresh shows; where a card between them lifts the piece, the piece goes into the image again.
TEST_F(CachedCardTest, APiecePaintedOverStepsWithoutPaintingTheCardAgain) {
  Gtk::Layout layout;
  Surface card;
  card.setRasterCached(true);
  card.setPainter([](cairo_t* cr, double w, double h) {
    cairo_set_source_rgb(cr, 0.1, 0.2, 0.3);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  auto* face = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* piece = Gtk::make_managed<PulsePiece>();
  face->box().pack_start(*piece, Gtk::PACK_SHRINK);
  face->box().pack_start(*Gtk::make_managed<Gtk::Label>("Prova rolando"), Gtk::PACK_SHRINK);
  card.box().pack_start(*face, Gtk::PACK_SHRINK);
  card.set_size_request(200, 60);
  layout.put(card, 20, 20);
  window_.add(layout);
  showAndSettle();
  draw(layout);
  ASSERT_TRUE(card.rasterKept());
  auto matchesFresh = [&](const test::RenderedImage& shown, const char* what) {
    card.setRasterCached(false);
    const auto direct = draw(layout);
    card.setRasterCached(true);
    draw(layout);
    EXPECT_EQ(shown.pixels, direct.pixels) << what;
  };
  for (const double level : {0.9, 0.5, 1.0}) {
    const int before = card.rasterRecords();
    piece->level = level;
    piece->queue_draw();
    const auto shown = draw(layout);
    EXPECT_EQ(card.rasterRecords(), before) << "a step of the piece keeps the image";
    matchesFresh(shown, "a step");
  }
  face->setDrawTransform(1, 2);  // lifted: the piece moves with the face, so it is in the image
  draw(layout);
  const int before = card.rasterRecords();
  piece->level = 0.4;
  piece->queue_draw();
  const auto lifted = draw(layout);
  EXPECT_EQ(card.rasterRecords(), before + 1);
  matchesFresh(lifted, "lifted");
  window_.remove();
}

TEST_F(CachedCardTest, AnimatedOrWindowedContentAndViewportsArePaintedAsUsual) {
  // The changes below all fall within one half second, however slowly a busy machine paints.
  test::FakeClock clock;
  Gtk::Layout layout;
  Surface windowed;
  windowed.setRasterCached(true);
  auto* area = Gtk::make_managed<Gtk::DrawingArea>();  // draws on a window of its own
  area->set_size_request(40, 20);
  windowed.box().pack_start(*area, Gtk::PACK_SHRINK);
  layout.put(windowed, 0, 0);
  Surface ticking;
  ticking.setRasterCached(true);
  auto* counter = Gtk::make_managed<Gtk::Label>("0");
  ticking.box().pack_start(*counter, Gtk::PACK_SHRINK);
  ticking.set_size_request(120, 40);  // its size stays: only its content changes
  layout.put(ticking, 0, 60);
  layout.set_size_request(200, 200);
  Gtk::ScrolledWindow scroller;  // puts a viewport around what it holds
  Gtk::Box inViewport;
  Surface viewportCard;
  viewportCard.setRasterCached(true);
  viewportCard.box().pack_start(*Gtk::make_managed<Gtk::Label>("Em uma viewport"));
  inViewport.pack_start(viewportCard);
  scroller.add(inViewport);
  scroller.set_size_request(200, 80);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  column.pack_start(layout);
  column.pack_start(scroller);
  window_.add(column);
  showAndSettle();
  draw(column);
  EXPECT_FALSE(windowed.rasterKept());
  EXPECT_EQ(windowed.rasterRecords(), 0);
  EXPECT_FALSE(viewportCard.rasterKept());
  EXPECT_EQ(viewportCard.rasterRecords(), 0);
  // A child that changes on every frame: after a few images in a half second the card paints
  // directly.
  for (int i = 1; i <= 20; ++i) {
    counter->set_text(std::to_string(i));
    processGtkEvents();
    draw(column);
  }
  EXPECT_LE(ticking.rasterRecords(), 12);
}

// A cached card inside a kept layer, both drawn on the overlay child's one window: each hears
// the redraws on it, so a child's new text paints the card's image and the layer's again.
TEST_F(CachedCardTest, ACardInsideAKeptLayerOnOneWindowBothPaintAgainOnARedrawInside) {
  Gtk::Overlay overlay;
  Gtk::DrawingArea base;
  overlay.add(base);
  KeptLayer layer;
  overlay.add_overlay(layer);
  Surface card;
  card.setRasterCached(true);
  card.setPainter([](cairo_t* cr, double w, double h) {
    cairo_set_source_rgb(cr, 0.2, 0.1, 0.3);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  auto* label = Gtk::make_managed<Gtk::Label>("Alternativa A");
  card.box().pack_start(*label, Gtk::PACK_SHRINK);
  card.set_size_request(160, 60);
  card.set_halign(Gtk::ALIGN_START);
  card.set_valign(Gtk::ALIGN_START);
  layer.add(card);
  overlay.set_size_request(300, 200);
  window_.add(overlay);
  showAndSettle();
  ASSERT_EQ(card.get_window(), layer.get_window()) << "the card must share the layer's window";
  draw(overlay);
  ASSERT_TRUE(layer.kept());
  ASSERT_TRUE(card.rasterKept());
  const int cardRecords = card.rasterRecords();
  const int layerRecords = layer.wholeRecords() + layer.partRecords();
  const test::RenderedImage before = draw(overlay);
  label->set_text("Alternativa B");
  const test::RenderedImage after = draw(overlay);
  EXPECT_GT(card.rasterRecords(), cardRecords);
  EXPECT_GT(layer.wholeRecords() + layer.partRecords(), layerRecords);
  EXPECT_NE(after.pixels, before.pixels);
}

TEST_F(CachedCardTest, CachedImagesStayWithinTheirBudget) {
  const auto budget = paintcache::rasterBudget();
  std::vector<std::string> texts = numbered(400);
  LazyList list(cardModel(texts), 48);
  list.setMarginViewports(3);
  window_.set_default_size(300, 400);
  window_.add(list);
  showAndSettle();
  settle(list);
  draw(list);
  ASSERT_GT(paintcache::rasterCount(), 8);
  // Room for about four cards: the least recently drawn go first.
  const std::size_t one = paintcache::rasterBytes() / paintcache::rasterCount();
  paintcache::setRasterBudget(one * 4);
  EXPECT_LE(paintcache::rasterBytes(), one * 4);
  list.get_vadjustment()->set_value(200);
  settle(list);
  draw(list);
  EXPECT_LE(paintcache::rasterBytes(), one * 4);
  EXPECT_LE(paintcache::rasterCount(), 4);
  paintcache::setRasterBudget(budget);
  // Rows sent back to the pool hold no image.
  list.get_vadjustment()->set_value(6000);
  settle(list);
  EXPECT_LT(paintcache::rasterCount(), list.builtRowCount() + 1);
}

}  // namespace
}  // namespace pexaro
