// Test main for widget tests: GoogleTest plus an initialised GTK/gtkmm.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/gtk_helpers.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!pexaro::test::initGtkForTests(&argc, &argv)) {
    std::fprintf(stderr, "gtk_test_main: no display; widget tests need xvfb-run\n");
  }
  return RUN_ALL_TESTS();
}
