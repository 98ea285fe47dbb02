// Test main for widget tests: GoogleTest plus an initialised GTK/gtkmm.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/gtk_helpers.h"

// GTK, GDK and the theme keep caches for the whole process that LeakSanitizer reports at exit:
// a widget test run by hand would fail after every case passed. ASAN_OPTIONS still overrides.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

// Font caches that fontconfig and Pango keep for the whole process are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpangoft2-1.0.so\n";
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!pexaro::test::initGtkForTests(&argc, &argv)) {
    std::fprintf(stderr, "gtk_test_main: no display; widget tests need xvfb-run\n");
  }
  return RUN_ALL_TESTS();
}
