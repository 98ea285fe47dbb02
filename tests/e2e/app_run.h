#pragma once
// Whole-app runs for end-to-end walks. Each run is a fresh process (forked before GTK starts)
// with HOME and the XDG folders pointed at one test home, so a second run really starts again
// from what the first left on disk. Inside, the real application root runs in a window on the
// test's X display against a pexaro-devbackend process.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"
#include "support/wait_place.h"

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

namespace pexaro {
class MyApp;
class Router;
}  // namespace pexaro

namespace pexaro::test {

class DevBackendProcess;
class AppRun;

// Whether a text was shown at any moment since the recorder was made: a toast that comes and
// goes while the walk waits on something else, or on a loaded machine before the walk looks, is
// still seen. Checked after every painted frame and every 100 ms of the main loop until seen.
class ShownRecorder {
 public:
  ShownRecorder(const ShownRecorder&) = delete;
  ShownRecorder& operator=(const ShownRecorder&) = delete;
  ~ShownRecorder();
  bool seen() const { return seen_; }
  const std::string& fragment() const { return fragment_; }

 private:
  friend class AppRun;
  ShownRecorder(AppRun& run, std::string fragment);
  static void onPaint(void* self, void* clock);
  static int onTick(void* self);
  void check();
  void stop();

  AppRun& run_;
  std::string fragment_;
  bool seen_ = false;
  void* clock_ = nullptr;
  unsigned long paintHandler_ = 0;
  unsigned tickSource_ = 0;
};

// The user's folders for a series of runs: data, config, cache and documents under one temp dir.
class AppHome {
 public:
  AppHome();
  const std::filesystem::path& root() const { return dir_.path(); }
  std::filesystem::path dataDir() const { return root() / "data"; }
  std::filesystem::path documentsDir() const { return root() / "Documentos"; }
  std::filesystem::path downloadsDir() const { return root() / "Downloads"; }
  std::filesystem::path preferencesFile() const;
  std::filesystem::path boxDir() const { return documentsDir() / "pexaro_db"; }
  // Points HOME, the XDG folders and the documents folder here (the run's process only).
  void enter() const;
  // Takes away the desktop's folder names (~/.config/user-dirs.dirs), as on a desktop that never
  // wrote them: GLib then knows no documents or downloads folder, though ~/Downloads is there.
  void forgetFolderNames() const;

 private:
  TempDir dir_{"pexaro-e2e"};
};

// PNGs and logs of a walk: build/test/test-output/e2e/<walk>, or $PEXARO_WALK_OUTPUT_DIR/<walk>.
std::filesystem::path e2eOutputDir(std::string_view walk);

// One running app, as the walk's script sees it.
class AppRun {
 public:
  AppRun(Gtk::Window& window, MyApp& app, const DevBackendProcess& backend,
         std::filesystem::path out, std::chrono::steady_clock::time_point started);
  ~AppRun();
  AppRun(const AppRun&) = delete;
  AppRun& operator=(const AppRun&) = delete;

  Gtk::Window& window() { return window_; }
  MyApp& app() { return app_; }
  const DevBackendProcess& backend() const { return backend_; }
  // Waits for the start-up steps; fails the test when they do not end in the root.
  Router& router();
  std::string location();
  // Every location the router showed since the run began, in order, repeats dropped.
  const std::vector<std::string>& visited() const { return visited_; }
  std::chrono::milliseconds sinceStart() const;

  // Runs the main loop one iteration at a time and checks `done` after each, so a state that
  // lasts only a few frames is still seen (real time; false after `limit`).
  bool waitFor(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30),
               WaitPlace where = {__builtin_FILE(), __builtin_LINE()});
  bool waitForLocation(const std::string& location,
                       std::chrono::milliseconds limit = std::chrono::seconds(30),
                       WaitPlace where = {__builtin_FILE(), __builtin_LINE()});
  // Whether no page of the window is coming in or leaving: a page entering is not yet what a
  // person sees (it may not take a click for a frame), so a hand waits for it to stand.
  bool pagesStill();
  // Lets animations and layout run for `ms` of real time.
  void settle(int ms = 200);
  // Stops (or starts again) the driver's own look for toasts (every 100 ms and after each frame),
  // for a benchmark that counts the app's wakeups and CPU while it rests.
  void watchToasts(bool on);
  // Waits until the window's layout has settled: the allocations of the window and of the
  // mapped widgets inside `scope` (the whole window when null) stay the same over consecutive
  // painted frames, or no frame is scheduled at all. An animation that only repaints does not
  // hold it up. Ends right after a frame, when no resize is pending. False after `limit`, a
  // safety net: sanitized frames on two loaded cores can take a second each.
  bool awaitLayout(Gtk::Widget* scope = nullptr,
                   std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Resizes the window (no window manager: the server honours it) and waits for the layout.
  void resize(int width, int height);
  int width() const;

  // The first mapped widget whose visible text (labels, buttons, entries, rich paragraphs)
  // contains `fragment`.
  Gtk::Widget* shown(std::string_view fragment);
  bool shows(std::string_view fragment) { return shown(fragment) != nullptr; }
  // Waits up to `limit` for the text to be shown (a safety net: a busy machine may be slow). A
  // toast that showed it since the walk's last click or key counts too, though it has left: a
  // loaded machine may look only after its few seconds are over.
  bool showsSoon(std::string_view fragment,
                 std::chrono::milliseconds limit = std::chrono::seconds(20),
                 WaitPlace where = {__builtin_FILE(), __builtin_LINE()}) {
    return waitFor([&] { return shows(fragment) || toasted(fragment); }, limit, where);
  }
  // Whether a toast has shown `fragment` since the walk's last click or key.
  bool toasted(std::string_view fragment) const;
  // Starts recording whether `fragment` is shown; make it before the action that shows it.
  std::unique_ptr<ShownRecorder> recordShown(std::string_view fragment);
  // Waits until the recorder has seen its text (a safety net, as showsSoon).
  bool sawSoon(const ShownRecorder& recorder,
               std::chrono::milliseconds limit = std::chrono::seconds(20),
               WaitPlace where = {__builtin_FILE(), __builtin_LINE()}) {
    return waitFor([&] { return recorder.seen(); }, limit, where);
  }
  Gtk::Widget* named(std::string_view name);
  // Every mapped widget so named, in the window's order (a list's cards, say).
  std::vector<Gtk::Widget*> allNamed(std::string_view name);
  // Clicks the middle of `widget` through the X server, as the mouse does: the window is
  // raised, the widget scrolled into view, and the test fails when something else covers it
  // there. It must sit in a tappable surface or a button.
  bool tapWidget(Gtk::Widget& widget);
  // tapWidget on what `find` returns (waiting for it): when the view is rebuilt between the look
  // and the click, so that the widget goes, it looks again, a few times.
  bool tapFound(const std::function<Gtk::Widget*()>& find, int attempts = 3);
  // Clicks the mapped tappable surface or button that shows `text` (or is named so), waiting a
  // few seconds for it to appear.
  bool tap(std::string_view textOrName);
  // tap with two clicks as quick as a double click, in one go through the X server.
  bool doubleTap(std::string_view textOrName);
  // A click through the X server at (x, y) of `widget` (3: the right button), wherever it lands.
  bool clickAt(Gtk::Widget& widget, double x, double y, unsigned button = 1);
  // clickAt with two clicks as quick as a double click (a word selected in a field).
  bool doubleClickAt(Gtk::Widget& widget, double x, double y);
  // clickAt the middle of what `find` returns (waiting for it), looked for again when the view
  // is rebuilt between the look and the click, as tapFound does.
  bool clickFound(const std::function<Gtk::Widget*()>& find, int attempts = 3);
  // Turns the mouse wheel through the X server at (x, y) of `widget` (the middle when negative) by
  // `notches` (down when positive), wherever it lands, and waits until the app has read it.
  bool wheelAt(Gtk::Widget& widget, double x, double y, int notches);
  // A press and hold through the X server at the middle of `widget`: the button goes down, stays
  // down until `appeared` holds (what the hold opens, a long-press menu), then comes up. False
  // when `appeared` never held (the button is let go all the same).
  bool pressAndHold(Gtk::Widget& widget, const std::function<bool()>& appeared);
  // Keys through the X server to whatever holds the focus: one key with GDK modifiers, or text
  // typed key by key. Each waits until the app has read the keys.
  bool pressKey(unsigned keyval, unsigned modifiers = 0);
  bool typeKeys(const std::string& text);
  // Answers the open-file dialog the app shows (GTK's own where no desktop portal runs) as a
  // person does: Ctrl+L, the file's path typed, a click on "Abrir", all through the X server.
  // Waits for the dialog to come and to go.
  bool chooseFile(const std::filesystem::path& file);
  // Scrolls every scrolling area around `widget` until the widget is in view.
  void reveal(Gtk::Widget& widget);
  // Writes the window to <out>/<name>-<width>.png after `settleMs` of layout and animation, and
  // returns the path.
  std::filesystem::path shot(const std::string& name, int settleMs = 150);

  // Clicks the mapped entry or text view named so, selects what it holds and types `text` over
  // it with the keyboard; waits until the field reads `text`.
  bool type(std::string_view name, const std::string& text);
  bool typeInto(Gtk::Widget& field, const std::string& text);

  // Procedures and hooks of the dev backend through the app's own signed-in client.
  nlohmann::json rpc(const std::string& name, nlohmann::json params = nlohmann::json::object());
  // The rows of `table` the signed-in user may read whose columns equal `equal`'s values.
  nlohmann::json select(const std::string& table,
                        const nlohmann::json& equal = nlohmann::json::object());

 private:
  void onRouterChanged();
  // clickAt's body; `gone` says the widget was destroyed before the click could be sent.
  // `holdUntil`: the button stays down until it holds (a press and hold), else a quick click.
  bool clickOn(Gtk::Widget& widget, double x, double y, unsigned button, bool& gone,
               const std::function<bool()>* holdUntil = nullptr);
  // tapWidget's body, the same way.
  bool tapOn(Gtk::Widget& widget, bool& gone);
  // tapFound's and clickFound's loop: `act` on what `find` returns, again while it goes away.
  bool actOnFound(const std::function<Gtk::Widget*()>& find, int attempts, const char* verb,
                  const std::function<bool(Gtk::Widget&, bool&)>& act);

  // The texts of the toasts seen since the last click or key (each frame and every 100 ms).
  static void onToastPaint(void* self, void* clock);
  static int onToastTick(void* self);
  void noteToasts();
  void actionStarts() { toastTexts_.clear(); }
  std::vector<std::string> toastTexts_;
  void* toastClock_ = nullptr;
  unsigned long toastPaint_ = 0;
  bool toastPaintBlocked_ = false;
  unsigned toastTick_ = 0;

  int clicks_ = 1;  // clicks sent by the next quick click
  Gtk::Window& window_;
  MyApp& app_;
  const DevBackendProcess& backend_;
  std::filesystem::path out_;
  std::chrono::steady_clock::time_point started_;
  Router* router_ = nullptr;
  std::vector<std::string> visited_;
};

struct AppRunOptions {
  int width = 1280;
  int height = 820;
  // Real time the whole run may take before it is killed as hung.
  std::chrono::seconds limit{150};
  // Runs in the app's process before the root is made (installs fakes, sets switches).
  std::function<void()> beforeStart;
  // The device has already celebrated the AI tutor's unlock for every account signed in here,
  // so the celebration does not cover the Today page of walks about something else.
  bool aiUnlockSeen = true;
  // The device has been through the first-run tour, so a signed-out start goes to sign-in.
  bool presentationSeen = true;
  // The splash shows for its minimum time and plays its exit; off, it goes on at once, as after
  // a deep link (walks about something else skip its 2.9 s).
  bool splash = false;
  // Clicks and keys go as a person's mouse and keyboard send them (`xdotool`): no grab, raise or
  // focus change of the driver before each, so keys reach whichever window the X server gives
  // them. For walks of keyboard navigation (only on a display of the walk's own).
  bool personInput = false;
  // The app sits in the engine's view inside the window, which holds the keys at start, as in the
  // program (rather than straight in the window).
  bool engineView = false;
  // The program's arguments after its name (the link a desktop starts it with), worked out in the
  // run's process before the app starts: the engine's view carries them to the deep-link receiver
  // as the program's does. Given, the app sits in the engine's view (engineView).
  std::function<std::vector<std::string>()> arguments;
  // An X screen of this size for the run alone (an Xvfb of its own, 24-bit), for walks of what
  // must fit a small screen: dialogs that GTK sizes itself. 0: the test's own display.
  int screenWidth = 0, screenHeight = 0;
};

// Starts the app in a new process over `home` and `backend`, runs `script` inside it and reports
// its failures in this test. Returns whether the run ended without failures.
bool runApp(const AppHome& home, const DevBackendProcess& backend, const std::string& outName,
            const AppRunOptions& options, const std::function<void(AppRun&)>& script);

// Several apps at once, each in its own process and window on the same display and backend
// (two students in one room). Each script coordinates with the others through the backend or
// files it names. Returns whether every run ended without failures.
struct AppRunPlan {
  const AppHome* home = nullptr;
  std::string outName;
  AppRunOptions options;
  std::function<void(AppRun&)> script;
};
bool runAppsTogether(const DevBackendProcess& backend, const std::vector<AppRunPlan>& runs);

// A blocking call to the dev backend with the publishable key and no user (an operator flipping a
// switch). Only inside a run: the test's own process forks the runs and keeps clear of GLib.
nlohmann::json devRpc(const DevBackendProcess& backend, const std::string& name,
                      const nlohmann::json& params);
// The same call made by another demo student (a classmate in the room), signed in by e-mail with
// the demo password.
nlohmann::json devRpcAs(const DevBackendProcess& backend, const std::string& email,
                        const std::string& name, const nlohmann::json& params);

}  // namespace pexaro::test
