#include <gtest/gtest.h>

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/offscreenwindow.h>

#include "support/gtk_helpers.h"
#include "support/temp_dir.h"

namespace pexaro::test {
namespace {

class GtkHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gtkAvailable()) GTEST_SKIP() << "no display";
  }
};

// A 40x20 area painted in one colour with a red square at (5, 5)-(15, 15).
class Swatch : public Gtk::DrawingArea {
 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cr->set_source_rgb(0, 0, 1);
    cr->paint();
    cr->set_source_rgb(1, 0, 0);
    cr->rectangle(5, 5, 10, 10);
    cr->fill();
    return true;
  }
};

TEST_F(GtkHelpersTest, FindsWidgetsByTextAndNameAndClicksThem) {
  Gtk::Box box(Gtk::ORIENTATION_VERTICAL);
  Gtk::Label title("Questões do dia");
  Gtk::Button start("Começar");
  Gtk::Entry entry;
  entry.set_text("ana@example.com");
  start.set_name("start-button");
  box.pack_start(title);
  box.pack_start(start);
  box.pack_start(entry);
  int clicks = 0;
  start.signal_clicked().connect([&] { ++clicks; });

  EXPECT_EQ(findWidgetByText(box, "Questões do dia"), &title);
  EXPECT_EQ(findWidgetByText(box, "ana@example.com"), &entry);
  EXPECT_EQ(findWidgetByText(box, "Questões"), nullptr);
  EXPECT_EQ(findWidgetContainingText(box, "Questões"), &title);
  EXPECT_EQ(findWidgetByName(box, "start-button"), &start);
  EXPECT_EQ(findWidgetByName(box, "nope"), nullptr);

  // The button's text lives in an internal label: clicking that label clicks the button.
  Gtk::Widget* found = findWidgetByText(box, "Começar");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(click(*found));
  EXPECT_EQ(clicks, 1);
}

TEST_F(GtkHelpersTest, RendersOffscreenAndWritesPng) {
  Swatch swatch;
  const RenderedImage image = renderWidget(swatch, 40, 20);
  ASSERT_EQ(image.width, 40);
  ASSERT_EQ(image.height, 20);
  EXPECT_EQ(image.pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(image.countDifferent(0xFF0000FFu), 100u);
  EXPECT_FALSE(image.isUniform());

  TempDir dir;
  const auto png = dir.file("swatch.png");
  ASSERT_TRUE(renderToPng(swatch, png, 40, 20));
  auto pixbuf = Gdk::Pixbuf::create_from_file(png.string());
  EXPECT_EQ(pixbuf->get_width(), 40);
  EXPECT_EQ(pixbuf->get_height(), 20);
  // Rendering again after the helper removed its offscreen window still works.
  EXPECT_EQ(renderWidget(swatch, 20, 20).pixel(10, 10), 0xFFFF0000u);
}

TEST_F(GtkHelpersTest, RendersANestedWidgetAtItsAllocation) {
  Gtk::Box box(Gtk::ORIENTATION_VERTICAL);
  Gtk::Label label("Liga");
  auto* swatch = Gtk::make_managed<Swatch>();
  swatch->set_size_request(30, 30);
  box.pack_start(label, Gtk::PACK_SHRINK);
  box.pack_start(*swatch, Gtk::PACK_SHRINK);
  const RenderedImage image = renderWidget(*swatch, 60, 80);
  EXPECT_EQ(image.width, 60);
  EXPECT_EQ(image.height, 30);
  EXPECT_EQ(image.pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(40, 20), 0xFF0000FFu);
  EXPECT_EQ(box.get_parent(), nullptr);
}

TEST_F(GtkHelpersTest, ClickAtReachesButtonPressHandlers) {
  Gtk::Box box;
  Gtk::EventBox area;
  area.set_size_request(50, 50);
  box.pack_start(area);
  double seenX = -1;
  area.signal_button_press_event().connect([&](GdkEventButton* event) {
    seenX = event->x;
    return true;
  });
  Gtk::OffscreenWindow window;
  window.add(box);
  window.show_all();
  processGtkEvents();
  EXPECT_TRUE(clickAt(area, 12, 8));
  EXPECT_DOUBLE_EQ(seenX, 12);
  window.remove();
}

}  // namespace
}  // namespace pexaro::test
