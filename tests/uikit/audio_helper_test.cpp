// Sound effects: switches, warm-up timing and single players, on a recording backend and a fake
// clock; then once through the real media-playback plugin with libmpv's null output.
#include <glib.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "core/utils/audio_helper.h"
#include "core/utils/plugin_channel.h"
#include "engine/engine_project.h"
#include "engine/messenger.h"
#include "engine/plugin_channels.h"
#include "media/media_plugin.h"
#include "pexaro_tree_paths.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;

// Shared by the backend and all its players, so the events form one sequence across players and
// outlast a change of backend within a test.
struct Log {
  std::vector<std::string> events;  // "create", "load:<file>", "play:<file>", "pause:<file>"
};

// Once started, it reports playing until pause() is called, since no sound ends by itself here. A
// second play therefore meets a player that is still busy.
class RecordingPlayer : public SoundPlayer {
 public:
  explicit RecordingPlayer(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  Task<void> setVolume(double v) override {
    volume = v;
    co_return;
  }
  Task<void> load(std::filesystem::path file) override {
    // Keeping just the file name makes the expected events independent of the asset directory.
    file_ = file.filename().string();
    log_->events.push_back("load:" + file_);
    co_return;
  }
  Task<bool> isPlaying() override { co_return playing; }
  Task<void> pause() override {
    log_->events.push_back("pause:" + file_);
    playing = false;
    co_return;
  }
  Task<void> seekToStart() override {
    log_->events.push_back("seek:" + file_);
    co_return;
  }
  Task<void> play() override {
    log_->events.push_back("play:" + file_);
    playing = true;
    co_return;
  }
  bool playing = false;
  double volume = 0;

 private:
  std::shared_ptr<Log> log_;
  std::string file_;
};

class RecordingBackend : public SoundBackend {
 public:
  explicit RecordingBackend(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  Task<std::shared_ptr<SoundPlayer>> createPlayer() override {
    log_->events.push_back("create");
    co_return std::make_shared<RecordingPlayer>(log_);
  }

 private:
  std::shared_ptr<Log> log_;
};

class AudioHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // AudioHelper keeps static state, so each test gives it an empty preferences file and a reset;
    // otherwise switches and players would leak from one test into the next.
    PreferencesStore::useFileForTesting(dir.file("prefs.json"));
    AudioHelper::resetForTesting(std::make_shared<RecordingBackend>(log), dir.path());
  }
  // For tasks that should finish without a real wait: 1 ms of fake time and one drain must be
  // enough. A failed ASSERT leaves this helper only, and the test itself goes on.
  void run(Task<void> t) {
    auto h = test::launch(std::move(t));
    clock.advance(1ms);
    test::drainMainContext();
    ASSERT_TRUE(h.done());
  }
  std::vector<std::string> plays() const {
    std::vector<std::string> out;
    for (const auto& e : log->events)
      if (e.rfind("play:", 0) == 0) out.push_back(e.substr(5));
    return out;
  }

  test::TempDir dir;
  test::FakeClock clock;
  std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(AudioHelperTest, TableGroupsAndKeys) {
  const std::map<std::string, SoundGroup> groups = {
      {"error", SoundGroup::feedback},      {"success", SoundGroup::feedback},
      {"xp", SoundGroup::reward},           {"levelUp", SoundGroup::reward},
      {"triumph", SoundGroup::achievement}, {"countdown", SoundGroup::countdown}};
  for (const auto& [name, group] : groups) EXPECT_EQ(soundGroupOf(name), group) << name;
  EXPECT_FALSE(soundGroupOf("boom"));
  EXPECT_EQ(soundGroupKey(SoundGroup::feedback), "config_sound_feedback");
  EXPECT_EQ(soundGroupKey(SoundGroup::reward), "config_sound_reward");
  EXPECT_EQ(soundGroupKey(SoundGroup::achievement), "config_sound_achievement");
  EXPECT_EQ(soundGroupKey(SoundGroup::countdown), "config_sound_countdown");
  EXPECT_EQ(soundGroupPreview(SoundGroup::reward), "xp");
  // The table's order is part of the contract, because warm-up follows it.
  EXPECT_EQ(soundEffects()[0].name, "error");
  EXPECT_EQ(soundEffects()[5].asset, "assets/sounds/effects/level_up.mp3");
}

TEST_F(AudioHelperTest, SwitchesFilterPlaysButNotPreviews) {
  run(AudioHelper::init());
  EXPECT_TRUE(AudioHelper::masterEnabled);  // no stored keys: everything on
  for (SoundGroup g : kSoundGroups) EXPECT_TRUE(AudioHelper::isGroupEnabled(g));

  run(AudioHelper::play("boom"));  // unknown: nothing, no failure
  EXPECT_TRUE(plays().empty());

  AudioHelper::setGroupEnabled(SoundGroup::feedback, false);
  EXPECT_EQ(PreferencesStore::instance().getBool("config_sound_feedback"), false);
  // Both feedback sounds are silenced by the one switch, while "xp" belongs to the reward group
  // and still plays.
  run(AudioHelper::play("success"));
  run(AudioHelper::play("error"));
  run(AudioHelper::play("xp"));
  EXPECT_EQ(plays(), (std::vector<std::string>{"xp-winner.mp3"}));

  AudioHelper::setMasterEnabled(false);
  run(AudioHelper::play("xp"));
  EXPECT_EQ(plays().size(), 1u);
  run(AudioHelper::preview(SoundGroup::feedback));  // previews ignore both switches
  EXPECT_EQ(plays().back(), "success.mp3");

  // The switches survive into the next run.
  AudioHelper::setMasterEnabled(true);
  // The reset imitates a new start on the same preferences file, so the values checked below must
  // have been read back from it.
  AudioHelper::resetForTesting(std::make_shared<RecordingBackend>(log), dir.path());
  AudioHelper::loadPrefs();
  EXPECT_FALSE(AudioHelper::isGroupEnabled(SoundGroup::feedback));
  EXPECT_TRUE(AudioHelper::masterEnabled);
}

TEST_F(AudioHelperTest, ABadStoredValueEndsTheReadingThere) {
  // The keys are read in group order. Feedback is applied, the string under reward ends the
  // reading, and both reward and countdown keep their default of on, although a false is stored
  // for countdown.
  PreferencesStore::instance().setBool("config_sound_feedback", false);
  PreferencesStore::instance().setString("config_sound_reward", "sim");
  PreferencesStore::instance().setBool("config_sound_countdown", false);
  AudioHelper::loadPrefs();
  EXPECT_FALSE(AudioHelper::isGroupEnabled(SoundGroup::feedback));
  EXPECT_TRUE(AudioHelper::isGroupEnabled(SoundGroup::reward));
  EXPECT_TRUE(AudioHelper::isGroupEnabled(SoundGroup::countdown));  // never read
}

TEST_F(AudioHelperTest, ReplayRestartsOnOnePlayer) {
  run(AudioHelper::play("success"));
  run(AudioHelper::play("success"));
  EXPECT_EQ(AudioHelper::playerCountForTesting(), 1u);
  // Creating and loading happen once. The second play finds the player still playing, so it pauses
  // and seeks before starting again; a play without the seek would continue from the old position.
  const std::vector<std::string> expected = {
      "create",           "load:success.mp3",  "seek:success.mp3",
      "play:success.mp3", "pause:success.mp3", "seek:success.mp3",
      "play:success.mp3"};
  EXPECT_EQ(log->events, expected);
}

TEST_F(AudioHelperTest, WarmUpWaitsThreeSecondsThenLoadsOneEvery200ms) {
  // Stored before anything is launched, so that the initial reading of the switches already sees
  // it.
  PreferencesStore::instance().setBool("config_sound_countdown", false);
  auto warm = test::launch(AudioHelper::warmUp());
  // A play before anything is warm waits for init and then sounds.
  auto early = test::launch(AudioHelper::play("success"));
  clock.advance(1ms);
  test::drainMainContext();
  EXPECT_TRUE(early.done());
  EXPECT_EQ(plays(), (std::vector<std::string>{"success.mp3"}));
  // Fake time is now 2,991 ms, just short of the three seconds, so the single player is the one
  // made by the early play. The next step reaches 3,011 ms.
  clock.advance(2990ms);
  EXPECT_EQ(AudioHelper::playerCountForTesting(), 1u);  // nothing warmed yet
  clock.advance(20ms);
  EXPECT_EQ(AudioHelper::playerCountForTesting(), 2u);  // "error"
  clock.advance(200ms);
  EXPECT_EQ(AudioHelper::playerCountForTesting(), 2u);  // "success" was already made
  clock.advance(200ms);
  EXPECT_EQ(AudioHelper::playerCountForTesting(), 3u);  // "xp"
  // The skipped sound uses up no 200 ms slot: "triumph" is loaded in the very step where
  // "countdown" would have been.
  clock.advance(200ms);                                 // "countdown" is switched off: skipped
  EXPECT_EQ(AudioHelper::playerCountForTesting(), 4u);  // "triumph"
  AudioHelper::masterEnabled = false;                   // the master switch stops the rest
  // Long enough for several more loads, yet "levelUp" stays unloaded and the task ends, so the
  // switch is checked between loads and not just at the start.
  clock.advance(1000ms);
  EXPECT_TRUE(warm.done());
  EXPECT_EQ(AudioHelper::playerCountForTesting(), 4u);
  // Warming loads players without sounding them; the one play is the early one.
  EXPECT_TRUE(plays().size() == 1u);
}

// The real plugin: libmpv with its null audio output.
TEST(AudioHelperPluginTest, PlaysThroughTheMediaPlugin) {
  // Set before the plugin is registered and creates a player, so that the test needs no sound
  // device.
  g_setenv("PEXARO_MPV_AO", "null", TRUE);
  test::TempDir dir;
  PreferencesStore::useFileForTesting(dir.file("prefs.json"));
  EngineProject* project = engine_project_new();
  auto messenger = engine::Messenger::create();
  EnginePluginRegistrar* r = engine::createHeadlessRegistrar("media", project, messenger);
  media_plugin_register_with_registrar(r);
  g_object_unref(r);
  // From here on plugin calls made by AudioHelper go through the messenger to the plugin
  // registered above, so this must precede the first play.
  setPluginInvoker(messengerInvoker(messenger));
  AudioHelper::resetForTesting(mediaPluginSoundBackend(), std::filesystem::path(PEXARO_SOURCE_DIR));
  // Loading runs in real time here, with no fake clock, hence the generous limit of 20 seconds.
  test::runTask(AudioHelper::play("success"), std::chrono::milliseconds(20000));
  EXPECT_EQ(AudioHelper::playerCountForTesting(), 1u);
  auto state =
      test::runTask(invokePlugin(PEXARO_CHANNEL_MEDIA, "state", nlohmann::json{{"playerId", 1}}));
  // A duration above 300 ms shows that the file was really opened and decoded. A missing field
  // reads as 0 and fails the check, and the full state is printed.
  EXPECT_GT(state.value("durationMs", 0), 300) << state.dump();
  // The invoker is removed first, so no later call can reach the messenger once it is cleared and
  // the project released.
  setPluginInvoker({});
  messenger->clear();
  g_object_unref(project);
}

}  // namespace
}  // namespace pexaro
