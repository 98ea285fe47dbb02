// GoogleTest main for widget tests: GTK needs initialising (and a display) before any widget.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (CTest's discovery) needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // Under a fully loaded machine the shared Xvfb may turn a connection away; try a few times.
  bool ready = false;
  for (int attempt = 0; attempt < 10 && !ready; ++attempt) {
    if (attempt > 0) g_usleep(300 * 1000);
    ready = gtk_init_check(&argc, &argv);
  }
  if (!ready) {
    fprintf(stderr, "No display: run widget tests under xvfb-run\n");
    return 1;
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
