// The avatar editor's page under Xvfb: its app bar follows an edit with one build.

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include "core/async/task.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/overlay_host.h"
#include "features/user/avatar/avatar_editor_screen.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runUntil;

// Counts what is put into any app bar: each build of a bar adds its one child.
struct AesBarBuilds {
  gulong hook = 0;
  guint signal = 0;
  int count = 0;
  AesBarBuilds() {
    signal = g_signal_lookup("add", GTK_TYPE_CONTAINER);
    hook = g_signal_add_emission_hook(
        signal, 0,
        [](GSignalInvocationHint*, guint, const GValue* params, gpointer data) -> gboolean {
          auto* container = static_cast<GObject*>(g_value_get_object(&params[0]));
          if (dynamic_cast<CustomAppBar*>(Glib::ObjectBase::_get_current_wrapper(container)) !=
              nullptr)
            ++static_cast<AesBarBuilds*>(data)->count;
          return TRUE;
        },
        this, nullptr);
  }
  ~AesBarBuilds() { g_signal_remove_emission_hook(signal, hook); }
};

void aesSettleFrames() {
  for (int i = 0; i < 20; ++i) {
    test::processGtkEvents();
    test::drainMainContext();
    g_usleep(5000);
  }
}

TEST(AvatarEditorScreenTest, AnEditRebuildsTheAppBarOnce) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  AvatarEditorBackend backend;
  backend.load = [](std::string) -> Task<Json> { co_return Json::object(); };
  backend.save = [](Json) -> Task<bool> { co_return true; };
  backend.remove = []() -> Task<bool> { co_return true; };
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    Gtk::Window window;
    window.set_default_size(width, 820);
    auto* host = Gtk::make_managed<OverlayHost>();
    auto* screen = Gtk::make_managed<AvatarEditorScreen>("3f2b8c1e-9a4d-4e21-8b7f-0c5d6e7f8a9b",
                                                         false, nullptr, backend);
    host->setContent(*screen);
    window.add(*host);
    window.show_all();
    ASSERT_TRUE(runUntil([&] { return !screen->controller().loading(); }));
    aesSettleFrames();
    ASSERT_FALSE(screen->controller().hasChanges());

    AesBarBuilds builds;
    screen->controller().setRadius(20);
    aesSettleFrames();
    EXPECT_TRUE(screen->controller().hasChanges());
    EXPECT_EQ(builds.count, 1) << "the bar was built for the edit " << builds.count << " times";
    // A second edit leaves the bar as it is.
    builds.count = 0;
    screen->controller().setRadius(30);
    aesSettleFrames();
    EXPECT_EQ(builds.count, 0);
    window.remove();
  }
}

}  // namespace
}  // namespace pexaro
