#pragma once
// Small checks shared by the walks: reading back a screenshot, the stores on disk, and the steps
// most walks start with (signing in) and end with (pictures at several widths).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pexaro::test {

struct PngPixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
  // Pixels in the rectangle for which `match(r, g, b)` holds.
  int count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& match) const;
};
PngPixels readPng(const std::filesystem::path& file);

// Fails unless the picture has light text or art over its dark page (a page whose content was
// not drawn shows only its backdrop).
void expectInk(const std::filesystem::path& file);

// The preferences file as JSON (an empty object when the file is missing).
nlohmann::json readPreferencesFile(const std::filesystem::path& file);

class AppRun;
}  // namespace pexaro::test

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace pexaro {
class QuestionAlternatives;
class QuestionsScreen;
}  // namespace pexaro

namespace pexaro::test {

// Signs in through the sign-in page as a user would (the page must be on its way) and waits
// until the session guard reports the user signed in.
void signInAs(AppRun& run, const std::string& email, const std::string& password = "pexaro123");

// Clicks the text of the alternative with that id (its tile when it has no text), as a student
// chooses it.
bool tapAlternative(AppRun& run, QuestionAlternatives& alternatives,
                    const std::string& alternativeId);

// Answers question `index` of the bank's olympiad list through its card, as a student does: the
// card brought into view, the alternative clicked, the choice awaited, then the card's enabled
// "Confirmar" tapped (looked for again when the list binds the card anew meanwhile). `chosen`
// runs once the choice shows, before the confirm. False, with the failure reported, when a step
// did not happen.
bool answerThroughTheCard(AppRun& run, QuestionsScreen& bank, int index,
                          const std::string& alternativeId,
                          const std::function<void()>& chosen = {});

// Walks the coach-mark tour on screen to its end as a student does: "Próximo" until the last
// step's button, then that one. False when no tour is shown.
bool walkTourToItsEnd(AppRun& run);

// Pulls the shown pull-to-refresh list down past its threshold, lets go and waits until its
// refresh has ended (or the list was rebuilt by it). False when no such list is shown.
bool pullToRefresh(AppRun& run);
// At each width: resizes the window, checks that every text is shown and writes the picture
// (<name>-<width>.png), which must show more than its backdrop. Returns the pictures' paths.
std::vector<std::filesystem::path> shootWidths(AppRun& run, const std::string& name,
                                               std::initializer_list<int> widths,
                                               const std::vector<std::string>& texts,
                                               int height = 820);

// The streak sheet a first study action of the day opens: waits a moment for it and, when it
// shows, writes its picture (<shotName>-<width>.png) and closes it as a student does. With
// `comesNext`, the text of the celebration the save brings after it, waits for that one instead
// of closing a level-up left open.
void closeStreakCelebration(AppRun& run, const std::string& shotName,
                            std::string_view comesNext = {});

// Windows of one walk meet through small files in `dir`: one writes a step (with a value), the
// other waits for it and reads the value (a failure after `limit`).
void putWalkStep(const std::filesystem::path& dir, const std::string& step,
                 const std::string& value = "1");
std::string awaitWalkStep(AppRun& run, const std::filesystem::path& dir, const std::string& step,
                          std::chrono::seconds limit = std::chrono::seconds(60));

// Taps the side rail's or the bottom bar's item of a tab, found by the name it is spoken by.
bool tapShellTab(AppRun& run, const std::string& label);

// Waits for the home shell's first run of its entry dialogs (the welcome flow, the operators'
// dialogs, the AI celebration) and puts away whatever it shows, until none is open and the run
// is over.
void putAwayEntryDialogs(AppRun& run);

// Signs in as the student, puts away the entry dialogs and opens the settings from the side
// rail: "/config" is the only place the tap leads to.
void openSettings(AppRun& run, const std::string& email);

// The pointer brought onto the middle of `widget` and clicked there at once, as a hand does: a
// few motions on the way and the press and release straight after, all sent before the app reads
// any. Nothing is scrolled or checked first and no hover frame is waited for (only a widget just
// made is given its place): the click meets the window as it is. Waits until the app has read it.
bool handClick(AppRun& run, Gtk::Widget& widget);

// Eight digits for a new account's e-mail and handle that no earlier run took: read from the
// machine's clock as a name, never as a day or an hour.
std::string uniqueStamp();

// The first mapped widget in the run's window for which `match` holds.
Gtk::Widget* firstMapped(AppRun& run, const std::function<bool(Gtk::Widget&)>& match);

// The first mapped widget of type T (that `also` accepts, when given).
template <typename T>
T* mappedOf(AppRun& run, const std::function<bool(T&)>& also = {}) {
  return dynamic_cast<T*>(firstMapped(run, [&](Gtk::Widget& w) {
    auto* typed = dynamic_cast<T*>(&w);
    return typed && (!also || also(*typed));
  }));
}

// How many modals the overlay host around `inside` holds; 0 without a widget or a host.
int modalsAround(Gtk::Widget* inside);

// The modals around the first of the screens T... that is mapped.
template <typename... T>
int modalsOverAny(AppRun& run) {
  Gtk::Widget* any = nullptr;
  ((any = any ? any : static_cast<Gtk::Widget*>(mappedOf<T>(run))), ...);
  return modalsAround(any);
}

// Puts a recorder in place of the sound effects' player (in a run's beforeStart): the list gets
// the file name of every effect played, in order.
std::shared_ptr<std::vector<std::string>> recordSoundEffects();

}  // namespace pexaro::test
