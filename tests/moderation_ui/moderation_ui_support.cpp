/*
 * Puts a page in an offscreen window of fixed size so tests can search its text and save pictures.
 * Building a stage prepares the look, waits until the visible widgets have been placed, then lets
 * the layout settle. Searches and pictures start from the overlay host, so a modal above the page
 * is included.
 */
#include "moderation_ui_support.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm/container.h>
#include <gtkmm/label.h>

#include "core/theme/app_fonts.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {

void prepareModerationLook() {
  // The static's initialiser runs once per process, however many stages are built.
  static bool done = [] {
    prepareUiKit();
    return true;
  }();
  (void)done;
}

std::filesystem::path moderationShotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "moderation";
  std::filesystem::create_directories(dir);
  return dir;
}

namespace {

// GTK leaves a widget at (-1, -1) until its first size allocation.
bool laidOut(Gtk::Widget& w) {
  // Hidden widgets may never get an allocation; waiting for them would never end.
  if (!w.get_visible() || !w.get_child_visible()) return true;
  auto a = w.get_allocation();
  if (a.get_x() == -1 && a.get_y() == -1) return false;
  if (auto* c = dynamic_cast<Gtk::Container*>(&w))
    for (Gtk::Widget* child : c->get_children())
      if (!laidOut(*child)) return false;
  return true;
}

}  // namespace

PageStage::PageStage(Gtk::Widget& page, int w, int h) : width(w), height(h) {
  prepareModerationLook();
  window.set_default_size(w, h);
  host.set_size_request(w, h);
  host.setContent(page);
  window.add(host);
  window.show_all();
  EXPECT_TRUE(runUntil([&] { return laidOut(host); }));
  settle();
}

PageStage::~PageStage() {
  // Members are destroyed in reverse order, host before window, so the host is detached first.
  window.remove();
}

void PageStage::settle() {
  EXPECT_TRUE(runUntilSettled(window));
}

void PageStage::shot(const std::string& name) {
  host.settleAnimations();
  settle();
  EXPECT_TRUE(renderToPng(host, moderationShotDir() / (name + ".png"), width, height)) << name;
}

void PageStage::shotNow(const std::string& name) {
  processGtkEvents();
  EXPECT_TRUE(renderToPng(host, moderationShotDir() / (name + ".png"), width, height)) << name;
}

bool PageStage::hasText(std::string_view text) {
  return findWidgetByText(host, text) != nullptr;
}

bool PageStage::hasTextContaining(std::string_view fragment) {
  return findWidgetContainingText(host, fragment) != nullptr;
}

}  // namespace pexaro::test
