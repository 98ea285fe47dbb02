// Test main for widget tests of the UI kit's screens: GoogleTest, GTK, and the app's fonts and
// style sheet, as the app prepares them before its first window.
#include <glibmm/error.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "core/theme/app_fonts.h"
#include "support/gtk_helpers.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (pexaro::test::initGtkForTests(&argc, &argv)) {
    try {
      if (pexaro::prepareUiKit() == 0)
        std::fprintf(stderr, "no app fonts found in %s\n", pexaro::defaultFontsDir().c_str());
    } catch (const Glib::Error& e) {
      std::fprintf(stderr, "style sheet refused: %s\n", e.what().c_str());
      pexaro::registerAppFonts(pexaro::defaultFontsDir());
    }
  } else {
    std::fprintf(stderr, "kit_test_main: no display; widget tests need xvfb-run\n");
  }
  return RUN_ALL_TESTS();
}
