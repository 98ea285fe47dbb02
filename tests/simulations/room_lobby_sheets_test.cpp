// The waiting room's sheets as widgets under Xvfb, over scripted calls: "Editar sala" (what it
// shows for each kind of room, the steppers' bounds, the one patch it sends, failures and late
// replies) and "Convidar quem você segue" (its states, ticking, the send label and toasts), and
// how the lobby opens both.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <memory>

#include "core/async/completer.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/screens/simulation_wait_screen.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/widgets/lobby/invite_friends_sheet.h"
#include "features/screens/simulations/widgets/lobby/room_edit_sheet.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

// sheetRoom builds its room with the first id and makes the second its host. LobbyScript::user
// chooses between host and guest, which decides whether the lobby under test runs as the owner or
// as a plain member.
constexpr const char* kSheetRoom = "11111111-2222-4333-8444-555555555555";
constexpr const char* kSheetHost = "aaaaaaaa-0000-4000-8000-000000000001";
constexpr const char* kSheetGuest = "aaaaaaaa-0000-4000-8000-000000000002";

// Runs once before the first test. Without a display it does nothing, because each fixture then
// skips its own tests.
struct LobbySheetsUiKit : ::testing::Environment {
  void SetUp() override {
    if (test::gtkAvailable()) prepareUiKit();
  }
};
// The initializer runs before main, so the environment is registered before RUN_ALL_TESTS as
// GoogleTest requires. GoogleTest owns the object, so nothing here deletes it.
const auto* const kLobbySheetsUiKit = ::testing::AddGlobalTestEnvironment(new LobbySheetsUiKit);

// Creating a directory that already exists does nothing, so every shot can call this without
// checking first.
std::filesystem::path lobbyShotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations";
  std::filesystem::create_directories(dir);
  return dir;
}

// Until every shown window's layout has come to rest (the work of the last step done and laid
// out), not a number of loop turns.
void lobbyPump() {
  // EXPECT rather than ASSERT: windows that do not settle mark the test as failed, but the steps
  // after it still run and report.
  EXPECT_TRUE(test::runUntilWindowsSettled());
}

// A window with the overlay layer around one widget.
struct LobbyStage {
  Gtk::OffscreenWindow window;
  OverlayHost* host = nullptr;
  // The content is referenced, not owned, by the stage. A screen held in a unique_ptr must be
  // declared before its stage, so that the stage lets go of it first. The width matters because
  // the layouts under test depend on it, and the pump at the end gives every widget a real
  // allocation before a test searches the window.
  LobbyStage(Gtk::Widget& content, int width, int height = 900) {
    host = Gtk::make_managed<OverlayHost>();
    host->setContent(content);
    host->set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(*host);
    window.show_all();
    lobbyPump();
  }
  // Toasts go first, while the host still has its window to animate in. Only then is the host
  // taken out.
  ~LobbyStage() {
    dismissToasts();
    window.remove();
  }
  // A toast still leaving when its window goes would hold the queue for the next test.
  void dismissToasts() {
    // The queue is reached through static calls, so it outlives any one stage. The wait gives up
    // after 200 rounds of at least 5 ms, about one second, without failing the test.
    AppMessage::dismissAll();
    host->settleAnimations();
    for (int i = 0; i < 200 && AppMessage::queue().showing(); ++i) {
      lobbyPump();
      g_usleep(5000);
    }
    lobbyPump();
  }
  // The first pump lets work queued by the last step run, so that animations it starts are there
  // to be finished. The second lays out what the finished animations leave behind.
  void settle() {
    lobbyPump();
    host->settleAnimations();
    lobbyPump();
  }
  bool shows(const std::string& text) { return test::findWidgetByText(window, text) != nullptr; }
  // False when the name is missing, is not a Surface or cannot be tapped, so ASSERT_TRUE on this
  // also checks that the control is enabled. The pointer is not used after the tap, which may
  // rebuild or close what holds the widget.
  bool tap(const std::string& name) {
    auto* w = dynamic_cast<Surface*>(test::findWidgetByName(window, name));
    if (!w || !w->tappable()) return false;
    w->tap();
    settle();
    return true;
  }
  // Null when nothing has this name or when the widget is of another type.
  Surface* surface(const std::string& name) {
    return dynamic_cast<Surface*>(test::findWidgetByName(window, name));
  }
  // A missing widget gives an empty string, so comparing with an expected text fails instead of
  // crashing.
  std::string text(const std::string& name) {
    auto* w = test::findWidgetByName(window, name);
    return w ? test::widgetText(*w) : std::string();
  }
};

// Real time: a toast waits for the one before it to leave.
bool lobbyShowsWithin(LobbyStage& stage, const std::string& text, int ms) {
  // Only the sleeps are counted, so 3000 ms means up to 300 rounds and somewhat more real time.
  // The check after the loop covers what the last round brought in.
  for (int waited = 0; waited < ms; waited += 10) {
    if (stage.shows(text)) return true;
    lobbyPump();
    g_usleep(10000);
  }
  return stage.shows(text);
}

// Only the config and the seats vary. The row says 2 current members whatever the test passes to
// the sheet as its member count, and the title "Revisão" is the starting value against which an
// edit counts as a change.
SimulationRoom sheetRoom(Json config, int64_t seats = 8) {
  Json row{{"id", kSheetRoom},           {"host_id", kSheetHost},
           {"code", "TURMA9"},           {"title", "Revisão"},
           {"status", "waiting"},        {"max_members", seats},
           {"current_members_count", 2}, {"simulation_config", std::move(config)}};
  return SimulationRoom::fromJson(row);
}

// The update call: records every patch and answers from a list (success when it runs out), or
// waits on a completer.
struct EditScript {
  // Patches in call order, refused ones included. Each is stored before the answer is produced, so
  // a call still waiting is already counted.
  std::vector<Json> patches;
  // A string fails the call with that code and nullopt lets it succeed. With the single entry
  // "message_invalid" the first save fails and the second, finding the list empty, succeeds.
  std::vector<std::optional<std::string>> answers;
  // When set, it takes precedence over the answers, and the reply comes only when the test
  // completes it.
  std::shared_ptr<Completer<SimulationResult<std::monostate>>> hold;
  RoomEditSheet::UpdateCall call() {
    // The id and the patch are taken by value so that they live in the coroutine's own frame. The
    // script is captured by pointer and must outlive every sheet that holds the call.
    return [this](std::string id, Json patch) -> Task<SimulationResult<std::monostate>> {
      EXPECT_EQ(id, kSheetRoom);
      patches.push_back(patch);
      if (hold) co_return co_await hold->future();
      if (!answers.empty()) {
        // Copied out before the erase, which destroys the front element.
        auto code = answers.front();
        answers.erase(answers.begin());
        if (code) co_return SimulationResult<std::monostate>::failure(*code);
      }
      co_return SimulationResult<std::monostate>::success({});
    };
  }
};

class RoomEditSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  }
  // Opens the sheet as the lobby does, over a label in a window of the given width.
  RoomEditSheet* open(LobbyStage& stage, Gtk::Widget& anchor, const SimulationRoom& room,
                      int64_t members) {
    // One test may open several sheets in turn, so the flag starts again for each.
    closed_ = false;
    // The flag is set when the future returned by show completes, whatever the result was. The
    // callback holds the fixture's address, so the sheet must be gone before the fixture is.
    RoomEditSheet::show(anchor, room, members, script_.call()).then([this](const std::any&) {
      closed_ = true;
    });
    stage.settle();
    // Searched for by type, and null if the sheet did not open. The pointer belongs to the widget
    // tree, so a test must not use it once the sheet has closed.
    return dynamic_cast<RoomEditSheet*>(test::findWidget(
        stage.window, [](Gtk::Widget& w) { return dynamic_cast<RoomEditSheet*>(&w) != nullptr; }));
  }
  EditScript script_;
  bool closed_ = false;
};

TEST_F(RoomEditSheetTest, DialogFrom700SheetBelowAndAnUnchangedSaveMakesNoCall) {
  // The two widths sit on either side of the switch: 699 gives the bottom sheet, 700 the dialog.
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    // A managed label is enough as an anchor; the container it is put in takes over its lifetime.
    auto* anchor = Gtk::make_managed<Gtk::Label>("x");
    LobbyStage stage(*anchor, width);
    auto* sheet = open(stage, *anchor, sheetRoom(Json{{"question_count", 10}}), 2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(stage.shows("Editar sala"));
    EXPECT_TRUE(stage.shows("Muda para todo mundo que já entrou."));
    const bool dialog = test::findWidget(stage.window, [](Gtk::Widget& w) {
                          return dynamic_cast<DesktopDialog*>(&w) != nullptr;
                        }) != nullptr;
    EXPECT_EQ(dialog, width >= 700);
    // The cancel button exists only in the dialog form, which is why the tests that tap it use a
    // wide window.
    EXPECT_EQ(stage.surface("room-edit-cancel") != nullptr, width >= 700);
    // Nothing was edited, so saving closes the sheet without a call and without the toast that
    // reports an update.
    ASSERT_TRUE(stage.tap("room-edit-save"));
    EXPECT_TRUE(closed_);
    EXPECT_TRUE(script_.patches.empty());
    EXPECT_FALSE(stage.shows("Sala atualizada. Todo mundo já vê."));
  }
}

TEST_F(RoomEditSheetTest, EachKindOfRoomShowsItsGroups) {
  // One flag per group of controls, in the order they are checked below. The title field has no
  // flag because every kind of room shows it.
  struct Case {
    const char* name;
    Json config;
    int64_t seats;
    bool count, time, order, seatsGroup, progress, shuffle, style;
  };
  // Two seats with mode "duel" hide the count and the seats. An official room hides count, time,
  // order and shuffle. One seat makes a solo room, which drops seats, progress, shuffle and style,
  // and a solo lightning room loses the order as well.
  const Case cases[] = {
      {"classic", Json::object(), 8, true, true, true, true, true, true, true},
      {"duel", Json{{"mode", "duel"}}, 2, false, true, true, false, true, true, true},
      {"official", Json{{"mode", "official"}}, 8, false, false, false, true, true, false, true},
      {"solo", Json::object(), 1, true, true, true, false, false, false, false},
      {"solo lightning",
       Json{{"mode", "lightning"}, {"question_count", 5}, {"duration_seconds", 600}}, 1, true, true,
       false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* anchor = Gtk::make_managed<Gtk::Label>("x");
    // A new stage for each case: the destructor of the previous one clears its toasts and its
    // window, so no widget of an earlier room can satisfy a search by name.
    LobbyStage stage(*anchor, 1280);
    ASSERT_NE(open(stage, *anchor, sheetRoom(c.config, c.seats), 1), nullptr);
    auto has = [&](const char* name) {
      return test::findWidgetByName(stage.window, name) != nullptr;
    };
    EXPECT_TRUE(has("room-edit-title"));
    EXPECT_EQ(has("room-edit-count"), c.count);
    EXPECT_EQ(has("cfg-duration-picker"), c.time);
    EXPECT_EQ(has("room-edit-order"), c.order);
    EXPECT_EQ(has("room-edit-seats"), c.seatsGroup);
    EXPECT_EQ(has("room-edit-progress"), c.progress);
    EXPECT_EQ(has("room-edit-shuffle"), c.shuffle);
    EXPECT_EQ(has("room-edit-style"), c.style);
  }
}

TEST_F(RoomEditSheetTest, RaisingTheCountMovesTheTimeAndSendsOnePatch) {
  auto* anchor = Gtk::make_managed<Gtk::Label>("x");
  LobbyStage stage(*anchor, 1280);
  auto* sheet =
      open(stage, *anchor, sheetRoom(Json{{"question_count", 40}, {"duration_seconds", 1800}}), 3);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(stage.text("room-edit-count-value"), "40 questões");
  // Each tap adds one question, so five take 40 to 45. The test touches no time chip: the form
  // itself moves the duration from 1800 to 2700 seconds, that is from 30 to 45 minutes.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(stage.tap("room-edit-count-plus"));
  EXPECT_EQ(stage.text("room-edit-count-value"), "45 questões");
  EXPECT_EQ(sheet->form().duration, 2700);
  // The chip of the new time is the chosen one.
  auto* chip = test::findWidgetByName(stage.window, "cfg-duration:2700");
  ASSERT_NE(chip, nullptr);
  // Blanks around a typed title are not sent.
  sheet->titleField().set_text("  Revisão final  ");
  auto* order =
      dynamic_cast<Gtk::Switch*>(test::findWidgetByName(stage.window, "room-edit-order-switch"));
  ASSERT_NE(order, nullptr);
  // The switch stands for two values of one key: turned on, it is sent as "progressive".
  order->set_active(true);
  stage.settle();
  // Drawn before the save, while the edits are still on screen. The picture is for looking at; the
  // test checks only that it could be written.
  EXPECT_TRUE(test::renderToPng(*stage.host, lobbyShotDir() / "room-edit-1280.png", 1280, 900));
  // A toast already on screen: the sheet's own waits its turn, past the sheet's closing.
  AppMessageOptions brief;
  // Short enough that the sheet's toast gets its turn well within the wait at the end.
  brief.duration = std::chrono::milliseconds(300);
  AppMessage::info(*anchor, "Código copiado!", brief);
  lobbyPump();
  ASSERT_TRUE(stage.tap("room-edit-save"));
  lobbyPump();
  EXPECT_TRUE(closed_);
  // An ASSERT, since reading the first patch of an empty list would be undefined behaviour.
  ASSERT_EQ(script_.patches.size(), 1u);
  // The whole object is compared, so an extra key fails too. The seats were not touched, and
  // max_members is therefore absent.
  EXPECT_EQ(script_.patches[0], Json({{"title", "Revisão final"},
                                      {"question_count", 45},
                                      {"duration_seconds", 2700},
                                      {"order", "progressive"}}));
  EXPECT_TRUE(lobbyShowsWithin(stage, "Sala atualizada. Todo mundo já vê.", 3000));
}

TEST_F(RoomEditSheetTest, StepperBoundsAndUnits) {
  {
    // A lightning room stops at 5 and 10 questions; its time choices are 10 and 15 minutes.
    auto* anchor = Gtk::make_managed<Gtk::Label>("x");
    LobbyStage stage(*anchor, 1280);
    open(stage, *anchor,
         sheetRoom(Json{{"mode", "lightning"}, {"question_count", 5}, {"duration_seconds", 600}}),
         2);
    // A lightning room already at its minimum of 5 cannot go lower. Five steps up reach 10, where
    // the plus button stops as well.
    EXPECT_FALSE(stage.surface("room-edit-count-minus")->tappable());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(stage.tap("room-edit-count-plus"));
    EXPECT_EQ(stage.text("room-edit-count-value"), "10 questões");
    EXPECT_FALSE(stage.surface("room-edit-count-plus")->tappable());
    EXPECT_TRUE(test::findWidgetByName(stage.window, "cfg-duration:600"));
    EXPECT_TRUE(test::findWidgetByName(stage.window, "cfg-duration:900"));
    EXPECT_FALSE(test::findWidgetByName(stage.window, "cfg-duration:1200"));
  }
  {
    auto* anchor = Gtk::make_managed<Gtk::Label>("x");
    LobbyStage stage(*anchor, 1280);
    // Four members are passed in, while the row itself says 2. The seats cannot go below 4, so the
    // floor follows the number handed to the sheet. One question also checks the singular unit.
    open(stage, *anchor, sheetRoom(Json{{"question_count", 1}}, 4), 4);
    EXPECT_EQ(stage.text("room-edit-count-value"), "1 questão");
    EXPECT_EQ(stage.text("room-edit-seats-value"), "4 pessoas");
    EXPECT_FALSE(stage.surface("room-edit-seats-minus")->tappable()) << "4 are already in";
    EXPECT_TRUE(stage.surface("room-edit-seats-plus")->tappable());
  }
  {
    auto* anchor = Gtk::make_managed<Gtk::Label>("x");
    LobbyStage stage(*anchor, 1280);
    // With 12 people in a room of 12, the floor and the ceiling meet and neither button works.
    open(stage, *anchor, sheetRoom(Json::object(), 12), 12);
    EXPECT_EQ(stage.text("room-edit-seats-value"), "12 pessoas");
    EXPECT_FALSE(stage.surface("room-edit-seats-minus")->tappable());
    EXPECT_FALSE(stage.surface("room-edit-seats-plus")->tappable());
  }
}

TEST_F(RoomEditSheetTest, FailuresKeepTheEditsAndAnEmptiedTitleIsRefusedBeforeTheCall) {
  // Only the first call that reaches the script fails. The title refused by the sheet itself does
  // not use up this answer.
  script_.answers = {std::string("message_invalid")};
  auto* anchor = Gtk::make_managed<Gtk::Label>("x");
  LobbyStage stage(*anchor, 600);
  auto* sheet = open(stage, *anchor, sheetRoom(Json{{"question_count", 10}}), 2);
  ASSERT_NE(sheet, nullptr);
  // Blanks alone count as an empty title, because the title is trimmed before it is checked. The
  // sheet shows the message about the length and makes no call.
  sheet->titleField().set_text("   ");
  ASSERT_TRUE(stage.tap("room-edit-save"));
  EXPECT_TRUE(script_.patches.empty());
  EXPECT_TRUE(stage.shows("O título precisa ter entre 3 e 100 caracteres."));
  EXPECT_FALSE(closed_);
  // Cleared so that the next message does not wait in the queue behind this one.
  stage.dismissToasts();

  sheet->titleField().set_text("Simulado da turma");
  // From the default 8 seats to 9, which is the max_members expected in the patch below.
  ASSERT_TRUE(stage.tap("room-edit-seats-plus"));
  EXPECT_TRUE(test::renderToPng(*stage.host, lobbyShotDir() / "room-edit-600.png", 600, 900));
  ASSERT_TRUE(stage.tap("room-edit-save"));
  lobbyPump();
  ASSERT_EQ(script_.patches.size(), 1u);
  EXPECT_TRUE(stage.shows(toSimulationErrorMessage("message_invalid")));
  EXPECT_FALSE(closed_) << "the sheet stays with the edits";
  EXPECT_FALSE(sheet->saving()) << "the spinner is gone";
  EXPECT_EQ(sheet->titleField().get_text(), "Simulado da turma");
  EXPECT_EQ(stage.text("room-edit-seats-value"), "9 pessoas");
  stage.dismissToasts();
  // Saved again with nothing retyped: the form must still differ from the original room by the
  // same two fields. The answers have run out, so this call succeeds and the sheet closes.
  ASSERT_TRUE(stage.tap("room-edit-save"));
  lobbyPump();
  ASSERT_EQ(script_.patches.size(), 2u);
  EXPECT_EQ(script_.patches[1], script_.patches[0]) << "the same patch again";
  EXPECT_EQ(script_.patches[0], Json({{"title", "Simulado da turma"}, {"max_members", 9}}));
  stage.settle();
  EXPECT_TRUE(closed_);
}

TEST_F(RoomEditSheetTest, WhileSavingTheButtonWaitsAndALateReplyIsIgnored) {
  // Keeps the save pending until the test completes it, which makes the time between the tap and
  // the reply observable.
  script_.hold = std::make_shared<Completer<SimulationResult<std::monostate>>>();
  auto* anchor = Gtk::make_managed<Gtk::Label>("x");
  LobbyStage stage(*anchor, 1280);
  auto* sheet = open(stage, *anchor, sheetRoom(Json{{"question_count", 10}}), 2);
  ASSERT_NE(sheet, nullptr);
  sheet->titleField().set_text("Outro nome");
  ASSERT_TRUE(stage.tap("room-edit-save"));
  EXPECT_TRUE(sheet->saving());
  EXPECT_FALSE(stage.surface("room-edit-save")->tappable());
  // Cancel still works during a save. From here on the sheet pointer must not be used, since the
  // widget may be gone.
  ASSERT_TRUE(stage.tap("room-edit-cancel"));
  EXPECT_TRUE(closed_);
  // The reply arrives after the sheet has closed. It must neither touch the closed sheet nor
  // announce the update, even though the call itself succeeded.
  script_.hold->complete(SimulationResult<std::monostate>::success({}));
  lobbyPump();
  EXPECT_EQ(script_.patches.size(), 1u);
  EXPECT_FALSE(stage.shows("Sala atualizada. Todo mundo já vê.")) << "closed before the reply";
}

// ---- invite-friends sheet

InvitableFriend sheetFriend(const std::string& id, const std::string& name, bool inRoom = false,
                            bool invited = false) {
  // The username is built from the id, so friend "1" appears as "@user1". Either flag set to true
  // makes the row one that cannot be ticked.
  return InvitableFriend::fromJson(Json{{"user_id", id},
                                        {"username", "user" + id},
                                        {"name", name},
                                        {"in_room", inRoom},
                                        {"invited", invited}});
}

struct InviteScript {
  // Returned again on every load. It is a member, so co_return copies it and it stays in place for
  // the next opening.
  SimulationResult<std::vector<InvitableFriend>> list =
      SimulationResult<std::vector<InvitableFriend>>::success({});
  std::vector<std::vector<std::string>> sent;
  // Used one per call. When none is left, the call succeeds with the number of ids it received, so
  // three ids are answered with 3.
  std::vector<SimulationResult<int64_t>> answers;
  // Never reset here, so it adds up over every sheet opened with the same script.
  int loads = 0;
  InviteFriendsCalls calls() {
    InviteFriendsCalls c;
    c.friends = [this](std::string id) -> Task<SimulationResult<std::vector<InvitableFriend>>> {
      EXPECT_EQ(id, kSheetRoom);
      ++loads;
      co_return list;
    };
    c.invite = [this](std::string,
                      std::vector<std::string> ids) -> Task<SimulationResult<int64_t>> {
      sent.push_back(ids);
      if (answers.empty())
        co_return SimulationResult<int64_t>::success(static_cast<int64_t>(ids.size()));
      // Copied before the erase, since the front element does not survive it.
      auto a = answers.front();
      answers.erase(answers.begin());
      co_return a;
    };
    return c;
  }
};

class InviteFriendsSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  }
  InviteFriendsSheet* open(LobbyStage& stage, Gtk::Widget& anchor) {
    closed_ = false;
    LobbyInviteActions::inviteFriends(anchor, kSheetRoom, script_.calls())
        .then([this](const std::any&) { closed_ = true; });
    stage.settle();
    return dynamic_cast<InviteFriendsSheet*>(test::findWidget(stage.window, [](Gtk::Widget& w) {
      return dynamic_cast<InviteFriendsSheet*>(&w) != nullptr;
    }));
  }
  // Climbs from the name's label to the nearest Surface that can be tapped and taps that. A locked
  // row offers none, so the climb reaches the top and returns false. This relies on nothing above
  // the rows being tappable, or that would be tapped instead.
  bool tapFriend(LobbyStage& stage, const std::string& name) {
    auto* label = test::findWidgetByText(stage.window, name);
    for (Gtk::Widget* w = label; w; w = w->get_parent())
      if (auto* s = dynamic_cast<Surface*>(w); s && s->tappable()) {
        s->tap();
        stage.settle();
        return true;
      }
    return false;
  }
  InviteScript script_;
  bool closed_ = false;
};

TEST_F(InviteFriendsSheetTest, EmptyListAndFailedLoad) {
  {
    // The block ends the first stage before the list changes, so the failed load is tested in a
    // window of its own.
    auto* anchor = Gtk::make_managed<Gtk::Label>("x");
    LobbyStage stage(*anchor, 600);
    auto* sheet = open(stage, *anchor);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(stage.shows(kInviteEmptyText));
    // With nothing ticked the label has no number and the button is off.
    EXPECT_EQ(stage.text("invite-friends-send-label"), "Convidar");
    EXPECT_FALSE(stage.surface("invite-friends-send")->tappable());
    EXPECT_EQ(script_.loads, 1);
  }
  script_.list = SimulationResult<std::vector<InvitableFriend>>::failure("not_member");
  auto* anchor = Gtk::make_managed<Gtk::Label>("x");
  LobbyStage stage(*anchor, 1280);
  ASSERT_NE(open(stage, *anchor), nullptr);
  EXPECT_TRUE(stage.shows(toSimulationErrorMessage("not_member")));
  EXPECT_FALSE(stage.surface("invite-friends-send")->tappable());
}

TEST_F(InviteFriendsSheetTest, TickingCountsOnlyFreeRowsAndTheReplyNamesTheInvitations) {
  // Friends 1 to 3 are free, 4 is already in the room and 5 was invited before. The second name
  // looks like markup and contains an ampersand, so it would come out changed or missing if it
  // were read as Pango markup.
  script_.list = SimulationResult<std::vector<InvitableFriend>>::success(
      {sheetFriend("1", "Marina Costa"), sheetFriend("2", "<b>Ana</b> & cia"),
       sheetFriend("3", "Lucas Ferreira"), sheetFriend("4", "Beatriz Lima", true),
       sheetFriend("5", "João Pedro", false, true)});
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    // The script is shared by both widths, and the check for exactly one call below needs an empty
    // record.
    script_.sent.clear();
    auto* anchor = Gtk::make_managed<Gtk::Label>("x");
    LobbyStage stage(*anchor, width);
    auto* sheet = open(stage, *anchor);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(stage.shows("Convidar quem você segue"));
    EXPECT_TRUE(stage.shows("Só aparece quem te segue de volta."));
    EXPECT_TRUE(stage.shows("<b>Ana</b> & cia")) << "a name is plain text";
    EXPECT_TRUE(stage.shows("Já está na sala"));
    EXPECT_TRUE(stage.shows("Já convidado"));
    EXPECT_TRUE(stage.shows("@user1"));
    // Rows already in the room or invited are ticked and cannot change.
    EXPECT_FALSE(tapFriend(stage, "Beatriz Lima"));
    EXPECT_FALSE(tapFriend(stage, "João Pedro"));
    for (const char* name : {"Marina Costa", "<b>Ana</b> & cia", "Lucas Ferreira"})
      ASSERT_TRUE(tapFriend(stage, name)) << name;
    // Five rows look ticked but only the three chosen here count. Unticking one gives 2, and
    // ticking it again brings back 3 before the send.
    EXPECT_EQ(stage.text("invite-friends-send-label"), "Convidar (3)");
    ASSERT_TRUE(tapFriend(stage, "Lucas Ferreira"));
    EXPECT_EQ(stage.text("invite-friends-send-label"), "Convidar (2)");
    ASSERT_TRUE(tapFriend(stage, "Lucas Ferreira"));
    EXPECT_TRUE(test::renderToPng(
        *stage.host, lobbyShotDir() / ("invite-friends-" + std::to_string(width) + ".png"), width,
        900));
    ASSERT_TRUE(stage.tap("invite-friends-send"));
    lobbyPump();
    ASSERT_EQ(script_.sent.size(), 1u);
    EXPECT_EQ(script_.sent[0], (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(stage.shows("3 convites enviados. Vão aparecer no topo dos Simulados."));
    stage.settle();
    EXPECT_TRUE(closed_);
  }
}

TEST_F(InviteFriendsSheetTest, AFailedInvitationKeepsTheSelection) {
  script_.list = SimulationResult<std::vector<InvitableFriend>>::success(
      {sheetFriend("1", "Marina Costa"), sheetFriend("2", "Lucas Ferreira")});
  // The first send is refused and the second is answered with one invitation, which also selects
  // the singular wording of the toast.
  script_.answers = {SimulationResult<int64_t>::failure("too_many_invites"),
                     SimulationResult<int64_t>::success(1)};
  auto* anchor = Gtk::make_managed<Gtk::Label>("x");
  LobbyStage stage(*anchor, 1280);
  auto* sheet = open(stage, *anchor);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(tapFriend(stage, "Lucas Ferreira"));
  ASSERT_TRUE(stage.tap("invite-friends-send"));
  lobbyPump();
  EXPECT_TRUE(stage.shows("Essa sala já mandou convites demais."));
  EXPECT_FALSE(closed_);
  // The tick survives the refusal, so the second send carries the same id without another choice.
  EXPECT_EQ(stage.text("invite-friends-send-label"), "Convidar (1)");
  EXPECT_TRUE(stage.surface("invite-friends-send")->tappable());
  stage.dismissToasts();
  ASSERT_TRUE(stage.tap("invite-friends-send"));
  lobbyPump();
  ASSERT_EQ(script_.sent.size(), 2u);
  EXPECT_EQ(script_.sent[1], (std::vector<std::string>{"2"}));
  EXPECT_TRUE(stage.shows("Convite enviado. Vai aparecer no topo dos Simulados."));
}

// ---- the lobby opens them

struct LobbyScript {
  // Read through the captured pointer on each call, so a test sets it before building the lobby.
  std::string user = kSheetHost;
  Json config = Json{{"olympiad_id", "obmep-id"}, {"question_count", 10}};
  SimulationRoomCalls calls() {
    SimulationRoomCalls c;
    // Builds an equal room from the config on every read. This is what makes a refresh in the
    // tests bring no change.
    c.getRoom = [this](std::string) -> Task<std::optional<SimulationRoom>> {
      co_return sheetRoom(config);
    };
    c.getMembers = [](std::string) -> Task<std::optional<std::vector<RoomMember>>> {
      std::vector<RoomMember> out;
      // Braced initializers are evaluated from left to right, so the increment inside "id" happens
      // before "joined_at" reads the counter. The host becomes "m1", joined at second 01, and the
      // guest "m2", at second 02.
      int i = 0;
      for (const char* id : {kSheetHost, kSheetGuest})
        out.push_back(RoomMember::fromJson(
            Json{{"id", "m" + std::to_string(++i)},
                 {"room_id", kSheetRoom},
                 {"user_id", id},
                 {"status", "waiting"},
                 {"joined_at", "2026-03-01T12:00:0" + std::to_string(i) + "Z"}}));
      co_return out;
    };
    c.fetchProfiles = [](std::string) -> Task<std::map<std::string, Json>> {
      co_return std::map<std::string, Json>{};
    };
    c.kickMember = [](std::string, std::string) -> Task<SimulationResult<RoomAck>> {
      co_return SimulationResult<RoomAck>::success({});
    };
    c.startRoom = [](std::string) -> Task<SimulationResult<StartRoomData>> {
      co_return SimulationResult<StartRoomData>::success({});
    };
    c.regenerateCode = [](std::string) -> Task<SimulationResult<std::string>> {
      co_return SimulationResult<std::string>::success("NEW123");
    };
    c.closeRoom = [](std::string) -> Task<SimulationResult<RoomAck>> {
      co_return SimulationResult<RoomAck>::success({});
    };
    c.leaveRoom = [](std::string) -> Task<SimulationResult<RoomAck>> {
      co_return SimulationResult<RoomAck>::success({});
    };
    c.subscribe = [](std::string, SimulationService::RoomListener,
                     SimulationService::StatusListener, SimulationService::MemberListener) {
      // No channel, so no notification arrives by itself. Tests that need one call the
      // controller's onRoomUpdate directly.
      return std::shared_ptr<RealtimeChannel>();
    };
    c.unsubscribe = [](std::shared_ptr<RealtimeChannel>) -> Task<void> { co_return; };
    c.preload = [](std::string, std::optional<int64_t>) -> Task<std::optional<std::string>> {
      co_return std::nullopt;
    };
    c.olympiadName = [](std::string) -> Task<std::optional<std::string>> {
      co_return std::string("OBMEP");
    };
    c.currentUserId = [this] { return user; };
    return c;
  }
};

class LobbySheetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  }
  // The calls keep pointers to the fixture's scripts, so the screen must be destroyed before the
  // fixture. Holding it in a local of the test body ensures that.
  std::unique_ptr<SimulationWaitScreen> lobby() {
    SimulationWaitScreenDeps deps;
    deps.calls = lobby_.calls();
    deps.extendRoom = [](std::string) -> Task<SimulationResult<int64_t>> {
      co_return SimulationResult<int64_t>::failure("extend_limit");
    };
    deps.updateRoomConfig = edit_.call();
    deps.invite = invite_.calls();
    // Routes are recorded instead of followed.
    deps.go = [this](const std::string& l) { went_.push_back(l); };
    deps.copyText = [](const std::string&) {};
    return std::make_unique<SimulationWaitScreen>(kSheetRoom, std::move(deps));
  }
  static void waitLoaded(SimulationWaitScreen& s) {
    // Waits for both the room and its members, since the checks need both. After 200 rounds it
    // simply returns, and the caller's next assertion reports what is missing.
    for (int i = 0; i < 200 && (!s.controller().room() || s.controller().members().empty()); ++i)
      lobbyPump();
  }
  LobbyScript lobby_;
  EditScript edit_;
  InviteScript invite_;
  std::vector<std::string> went_;
};

TEST_F(LobbySheetsTest, HostOptionsOpenTheEditSheetAndTheCodePanelTheInvitePicker) {
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    auto s = lobby();
    LobbyStage stage(*s, width);
    waitLoaded(*s);
    stage.settle();
    ASSERT_TRUE(s->controller().isHost());
    // The options: "Editar sala" first, with its subtitle.
    auto* button = width >= 1024 ? test::findWidgetByText(stage.window, "Opções da sala")
                                 : test::findWidgetByName(stage.window, "lobby-options-button");
    ASSERT_NE(button, nullptr);
    // The widget found may be only a label inside the control, so the climb ends at the first
    // ancestor that reacts, either a tappable Surface or a plain button. Without the break, an
    // outer control would be activated too.
    for (Gtk::Widget* w = button; w; w = w->get_parent())
      if (auto* sf = dynamic_cast<Surface*>(w); sf && sf->tappable()) {
        sf->tap();
        break;
      } else if (auto* b = dynamic_cast<Gtk::Button*>(w)) {
        b->clicked();
        break;
      }
    stage.settle();
    auto options = test::findAllWidgets(
        stage.window, [](Gtk::Widget& w) { return w.get_name() == "lobby-option"; });
    ASSERT_FALSE(options.empty());
    EXPECT_TRUE(test::findWidgetByText(*options.front(), "Editar sala"));
    EXPECT_TRUE(test::findWidgetByText(*options.front(), "Questões, tempo, vagas e regras"));
    dynamic_cast<Surface*>(options.front())->tap();
    stage.settle();
    auto* sheet = dynamic_cast<RoomEditSheet*>(test::findWidget(
        stage.window, [](Gtk::Widget& w) { return dynamic_cast<RoomEditSheet*>(&w) != nullptr; }));
    ASSERT_NE(sheet, nullptr) << "the edit sheet opened";
    // The members call lists the host and one guest, so the seats in the form cannot go below 2.
    EXPECT_EQ(sheet->form().minMembers(), 2);
    EXPECT_EQ(sheet->titleField().get_text(), "Revisão");
    // Closes the sheet without saving, which clears the way to the invite control underneath.
    stage.host->closeTopModal();
    stage.settle();

    auto* invite = test::findWidgetByText(stage.window, "Convidar quem sigo");
    ASSERT_NE(invite, nullptr);
    for (Gtk::Widget* w = invite; w; w = w->get_parent())
      if (auto* sf = dynamic_cast<Surface*>(w); sf && sf->tappable()) {
        sf->tap();
        break;
      }
    stage.settle();
    EXPECT_TRUE(stage.shows("Convidar quem você segue"));
    // The counter runs on across the two widths: 1 after the first opening and 2 after the second,
    // so each tap loads the list exactly once.
    EXPECT_EQ(invite_.loads, width == 600 ? 1 : 2);
    stage.host->closeTopModal();
    stage.settle();
  }
}

TEST_F(LobbySheetsTest, AMemberIsToldOnceInTheStartBarThatTheHostStarts) {
  const std::string waiting = "Aguardando o host iniciar...";
  for (int width : {600, 1280})
    for (const char* user : {kSheetGuest, kSheetHost}) {
      SCOPED_TRACE(std::to_string(width) + " " + user);
      // One side is made a std::string so that the characters are compared and not the two
      // pointers.
      const bool guest = user == std::string(kSheetGuest);
      lobby_.user = user;
      auto s = lobby();
      // The room is known before the lobby has a window (the calls answer at once): the
      // window's width still picks the layout.
      Gtk::Window window;
      window.set_default_size(width, 900);
      auto* host = Gtk::make_managed<OverlayHost>();
      host->setContent(*s);
      window.add(*host);
      window.show_all();
      waitLoaded(*s);
      // On a narrow window both names are the same, so the loop below waits for one widget. On a
      // wide one it waits for the banner and the start bar together.
      const char* layout = width >= 1024 ? "lobby-desktop-banner" : "lobby-host-controls";
      for (int i = 0; i < 200 && !(test::findWidgetByName(window, layout) &&
                                   test::findWidgetByName(window, "lobby-host-controls"));
           ++i)
        lobbyPump();
      ASSERT_NE(test::findWidgetByName(window, layout), nullptr);
      Gtk::Widget* bar = test::findWidgetByName(window, "lobby-host-controls");
      ASSERT_NE(bar, nullptr);
      // Collects every label in the window with exactly this text, so a second copy elsewhere on
      // the page would be counted. The host must see none.
      const auto said = test::findAllWidgets(window, [&](Gtk::Widget& w) {
        auto* l = dynamic_cast<Gtk::Label*>(&w);
        return l && l->get_text() == waiting;
      });
      ASSERT_EQ(said.size(), guest ? 1u : 0u);
      if (guest) {
        EXPECT_TRUE(said[0]->is_ancestor(*bar)) << "the start bar says it, not the column";
        EXPECT_TRUE(said[0]->get_mapped());
      }
      // There is no LobbyStage here, so the toasts, the animations and the window's content are
      // cleared by hand, in the same order as its destructor does it.
      AppMessage::dismissAll();
      host->settleAnimations();
      window.remove();
      lobbyPump();
    }
}

TEST_F(LobbySheetsTest, AMemberLeavesWithTheRightWords) {
  lobby_.user = kSheetGuest;
  auto s = lobby();
  LobbyStage stage(*s, 600);
  waitLoaded(*s);
  stage.settle();
  ASSERT_FALSE(s->controller().isHost());
  ASSERT_TRUE(stage.tap("lobby-options-button"));
  auto options = test::findAllWidgets(
      stage.window, [](Gtk::Widget& w) { return w.get_name() == "lobby-option"; });
  ASSERT_EQ(options.size(), 1u) << "a member has only the way out";
  EXPECT_TRUE(test::findWidgetByText(*options[0], "Sair da sala"));
  EXPECT_TRUE(test::findWidgetByText(
      *options[0], "Libera sua vaga. Dá para voltar enquanto a sala não começar."));
  EXPECT_FALSE(test::findWidgetByText(stage.window, "Editar sala"));
  // This only opens the confirmation. The test stops at its words and does not leave the room.
  dynamic_cast<Surface*>(options[0])->tap();
  stage.settle();
  EXPECT_TRUE(stage.shows("Sair da sala?"));
  EXPECT_TRUE(stage.shows(
      "Você libera sua vaga. Dá para entrar de novo com o mesmo código enquanto a sala não "
      "começar."));
}

// A destroy of the widget sets the flag.
struct LobbyGoneWatch {
  // The handler keeps the address of this object, so a watch must stay where it was created. The
  // unary plus turns the lambda into the plain function pointer that G_CALLBACK needs.
  explicit LobbyGoneWatch(Gtk::Widget& w) : widget(w.gobj()) {
    id = g_signal_connect(widget, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                            static_cast<LobbyGoneWatch*>(self)->gone = true;
                          }),
                          this);
  }
  ~LobbyGoneWatch() {
    // Once the widget is destroyed the stored pointer may no longer be valid, so the handler is
    // disconnected only while the widget still lives.
    if (!gone) g_signal_handler_disconnect(widget, id);
  }
  GtkWidget* widget;
  gulong id = 0;
  bool gone = false;
};

TEST_F(LobbySheetsTest, ANotificationThatChangesNothingKeepsThePageAndItsScroll) {
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    auto s = lobby();
    // A height of 500 makes the page longer than the window. Without that there would be no scroll
    // position to lose.
    LobbyStage stage(*s, width, 500);
    waitLoaded(*s);
    stage.settle();
    Gtk::Widget* invite = test::findWidgetByText(stage.window, "Convidar quem sigo");
    ASSERT_NE(invite, nullptr);
    // Declared after the stage, so it is destroyed first and can still disconnect from a living
    // widget.
    LobbyGoneWatch watch(*invite);
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(test::findWidget(
        *s, [](Gtk::Widget& w) { return dynamic_cast<Gtk::ScrolledWindow*>(&w) != nullptr; }));
    ASSERT_NE(scroller, nullptr);
    auto adj = scroller->get_vadjustment();
    ASSERT_GT(adj->get_upper(), adj->get_page_size()) << "the page scrolls at this height";
    // The largest value an adjustment takes is its upper bound minus one page, which is the bottom
    // of the scroll.
    adj->set_value(adj->get_upper() - adj->get_page_size());
    const double scrolled = adj->get_value();

    // A poll reading the same room and members, then a push of the same row.
    test::runTask(s->controller().refreshAll());
    s->controller().onRoomUpdate(s->controller().room());
    stage.settle();
    EXPECT_FALSE(watch.gone) << "the unchanged page was rebuilt";
    EXPECT_EQ(adj->get_value(), scrolled);

    // A change the page shows still reaches it.
    SimulationRoom renamed = *s->controller().room();
    renamed.title = "Revisão de sábado";
    s->controller().onRoomUpdate(renamed);
    stage.settle();
    // The same watch now proves the opposite: a new title does rebuild the page, so the earlier
    // check was able to notice a rebuild.
    EXPECT_TRUE(watch.gone);
    EXPECT_TRUE(stage.shows("Revisão de sábado"));
  }
}

TEST_F(LobbySheetsTest, TheHostsMessageDrawsItsBoldPairAndShowsOtherTagsAsTyped) {
  struct Case {
    const char* message;
    const char* shown;
    const char* bold;  // a word drawn bold, or null
  };
  // A complete pair of bold tags is drawn and disappears from the text. In the second message the
  // span tag, the ampersand and the bold tag that is never closed must all appear exactly as
  // typed.
  const Case cases[] = {
      {"Foco em <b>geometria</b>, pessoal!", "Foco em geometria, pessoal!", "geometria"},
      {"<span size='90000'>Oi</span> & <b>tchau", "<span size='90000'>Oi</span> & <b>tchau",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    lobby_.config["message"] = c.message;
    auto s = lobby();
    LobbyStage stage(*s, 600);
    waitLoaded(*s);
    stage.settle();
    auto* label = dynamic_cast<Gtk::Label*>(test::findWidgetByName(stage.window, "lobby-message"));
    ASSERT_NE(label, nullptr);
    // For a label set from markup, get_text returns the text without its tags, which is why the
    // two expected strings differ in the first case.
    EXPECT_EQ(label->get_text(), c.shown);
    // The weight Pango lays out at each byte of the text.
    auto weightAt = [&](int index) {
      int weight = PANGO_WEIGHT_NORMAL;
      PangoAttrIterator* it =
          pango_attr_list_get_iterator(pango_layout_get_attributes(label->get_layout()->gobj()));
      do {
        int start = 0, end = 0;
        pango_attr_iterator_range(it, &start, &end);
        if (index >= start && index < end)
          if (auto* a = pango_attr_iterator_get(it, PANGO_ATTR_WEIGHT))
            weight = reinterpret_cast<PangoAttrInt*>(a)->value;
      } while (pango_attr_iterator_next(it));
      pango_attr_iterator_destroy(it);
      return weight;
    };
    const std::string shown = c.shown;
    EXPECT_LT(weightAt(0), PANGO_WEIGHT_BOLD);
    if (c.bold) {
      // find also counts bytes, so its result can be used directly as a Pango index: "geometria"
      // starts at 8, after "Foco em ".
      EXPECT_GE(weightAt(static_cast<int>(shown.find(c.bold))), PANGO_WEIGHT_BOLD);
    } else {
      // Every byte is checked, so a weight that began partway through, after the unclosed tag for
      // instance, would be noticed as well.
      for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_LT(weightAt(static_cast<int>(i)), PANGO_WEIGHT_BOLD) << i;
    }
  }
}

}  // namespace
}  // namespace pexaro
