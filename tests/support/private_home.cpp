// Gives every test process a home folder of its own, made before main and removed at exit.
// The app keeps its preferences, box store and caches under the user's folders; test processes
// that ctest runs side by side (and the runs of other checkouts on the same machine) must not
// read or lock each other's files there, nor those of the user's own running app.

#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PrivateHome {
 public:
  PrivateHome() : owner_(getpid()) {
    gchar* made = g_dir_make_tmp("pexaro-test-home-XXXXXX", nullptr);
    if (!made) return;
    root_ = made;
    g_free(made);
    // X clients find their cookie through the home when XAUTHORITY is not set.
    const char* home = std::getenv("HOME");
    if (home && !std::getenv("XAUTHORITY")) {
      const std::string cookie = std::string(home) + "/.Xauthority";
      if (access(cookie.c_str(), R_OK) == 0) setenv("XAUTHORITY", cookie.c_str(), 1);
    }
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root_ + "/.cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (root_ + "/.local/state").c_str(), 1);
    // GTK's own settings (the file chooser's folder, size and sort) would otherwise be written
    // through the desktop's settings service into the user's database, not this home.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // Nor does a test reach the user's session bus (a notification on the desktop, a name the
    // running app owns): a test that needs a bus starts its own daemon.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + root_ + "/no-session-bus").c_str(), 1);
  }
  ~PrivateHome() {
    // A forked child that exits normally must not take its parent's folder with it.
    if (root_.empty() || getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  pid_t owner_;
  std::string root_;
};

const PrivateHome privateHome;

}  // namespace
