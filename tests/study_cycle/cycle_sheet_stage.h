#pragma once
// The stage the cycle's sheet tests open their sheets on: an offscreen window of a given width
// with an overlay host, and a fixture signed in to the development backend.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/utils/app_message.h"
#include "core/widgets/overlay_host.h"
#include "cycle_test_support.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::launch;
using test::runTask;
using test::runUntil;

// Until every shown window's layout has come to rest (the work of the last step done and laid
// out), not a number of loop turns.
inline void pump() {
  EXPECT_TRUE(test::runUntilWindowsSettled());
}

inline std::filesystem::path shotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "study_cycle";
  std::filesystem::create_directories(dir);
  return dir;
}

struct Stage {
  Gtk::OffscreenWindow window;
  Gtk::Box page;
  OverlayHost* host = nullptr;
  std::optional<std::any> result;
  bool answered = false;
  int width;
  explicit Stage(int w, int height = 900) : width(w) {
    host = Gtk::make_managed<OverlayHost>();
    host->setContent(page);
    host->set_size_request(w, height);
    window.set_default_size(w, height);
    window.add(*host);
    window.show_all();
    // The width decides the form: wait until the window has it.
    runUntil([&] { return page.get_allocated_width() >= w; });
  }
  ~Stage() {
    AppMessage::dismissAll();
    while (host->closeTopModal()) {
    }
    host->settleAnimations();
    pump();
    window.remove();
    delete host;
  }
  void watch(PushResult r) {
    r.then([this](const std::any& v) {
      answered = true;
      if (v.has_value()) result = v;
    });
  }
  Gtk::Widget* find(std::string_view name) { return test::findWidgetByName(window, name); }
  bool shows(std::string_view text) { return test::findWidgetContainingText(window, text); }
  bool showsSoon(std::string_view text) {
    return runUntil([&] { return shows(text); });
  }
  // Waits for a named widget to be placed on screen.
  Gtk::Widget* placed(std::string_view name) {
    Gtk::Widget* w = nullptr;
    runUntil([&] {
      w = find(name);
      return w && w->get_mapped() && w->get_allocated_width() > 1;
    });
    return w && w->get_mapped() ? w : nullptr;
  }
  // Scrolls the views that hold `w` so that it lies in their visible part, as a person scrolls
  // before clicking. Every view is scrolled before the loop runs again: a reload may rebuild the
  // sheet meanwhile and free `w` and the views around it.
  static void reveal(Gtk::Widget& w) {
    for (Gtk::Widget* p = w.get_parent(); p; p = p->get_parent()) {
      auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(p);
      if (!scroll) continue;
      // Content coordinates: those of the viewport's child, which scrolls.
      auto* viewport = dynamic_cast<Gtk::Viewport*>(scroll->get_child());
      if (!viewport || !viewport->get_child()) continue;
      int x = 0, y = 0;
      if (!w.translate_coordinates(*viewport->get_child(), 0, 0, x, y)) continue;
      auto adj = scroll->get_vadjustment();
      const double top = adj->get_value(), page = adj->get_page_size();
      const double h = w.get_allocated_height();
      if (y < top || y + h > top + page)
        adj->set_value(std::clamp(y - (page - h) / 2, adj->get_lower(), adj->get_upper() - page));
    }
    pump();
  }
  test::PointerClick tap(std::string_view name) {
    host->settleAnimations();
    pump();
    auto* w = placed(name);
    if (!w) return ::testing::AssertionFailure() << "\"" << name << "\" is not placed";
    reveal(*w);
    // Scrolling let the loop run: the sheet may have rebuilt the widget meanwhile.
    w = placed(name);
    if (!w) return ::testing::AssertionFailure() << "\"" << name << "\" went away";
    // A sheet that has just opened may still be sliding up into place.
    runUntil(
        [&] {
          w = placed(name);
          return w && test::pointOnScreen(*w, w->get_allocated_width() / 2.0,
                                          w->get_allocated_height() / 2.0);
        },
        std::chrono::seconds(3));
    if (!w) return ::testing::AssertionFailure() << "\"" << name << "\" went away";
    test::PointerClick sent = test::pointerClickCentre(*w);
    pump();
    return sent;
  }
  bool waitClosed() {
    const bool closed = runUntil([&] { return host->modalCount() == 0 && answered; });
    host->settleAnimations();
    pump();
    return closed;
  }
  void shot(const std::string& name) {
    host->settleAnimations();
    pump();
    EXPECT_TRUE(test::renderToPng(*host, shotDir() / (name + "-" + std::to_string(width) + ".png"),
                                  width, host->get_allocated_height()));
  }
};

class CycleSheetsTest : public test::CycleClientTest {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    test::CycleClientTest::SetUp();
  }
  // A controller over aluna's cycle, loaded.
  std::unique_ptr<StudyCycleController> loadedController() {
    EXPECT_FALSE(signIn("aluna@pexaro.dev").empty());
    auto c = std::make_unique<StudyCycleController>();
    runUntil([&] { return c->state() && !c->loading(); });
    return c;
  }
  static std::pair<const StudyCycleGroup*, const StudyCycleSubject*> subjectNamed(
      const StudyCycleState& s, const std::string& name) {
    for (const auto& g : s.groups)
      for (const auto& sub : g.allSubjects)
        if (sub.name == name) return {&g, &sub};
    return {nullptr, nullptr};
  }
};

}  // namespace
}  // namespace pexaro
