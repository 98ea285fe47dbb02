// Answers, draft and controller of the onboarding wizard, headless.

#include <gtest/gtest.h>

#include "core/prefs/preferences_store.h"
#include "core/time/clock.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/services/onboarding_service.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::FakeClock;
using test::TempDir;

// Key order is compared with the order in which the object is walked, so Json has to keep
// insertion order: a map sorted by key would put "bio" first. avatarConfig is a field of the
// record but not one of the eleven keys, which is why the later tests carry it over by hand.
TEST(OnboardingDataJson, FreshRecordWritesElevenKeysInOrder) {
  Json j = OnboardingData{}.toJson();
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "username", "bio", "birth_month", "birth_year",
                                            "state", "state_code", "selected_olympics",
                                            "experience", "main_goals", "daily_time"}));
  // An unanswered question still writes its key. The two list answers become empty arrays and the
  // other nine become null, so a reader can tell the two kinds apart without a special case for a
  // missing list.
  for (const auto& k : keys) {
    if (k == "selected_olympics" || k == "main_goals")
      EXPECT_EQ(j[k], Json::array()) << k;
    else
      EXPECT_TRUE(j[k].is_null()) << k;
  }
}

// Restoring replaces the answers instead of merging them: "old" disappears because the draft has
// no name. The avatar is the exception. It is not part of the draft, so restoreFromDraft must
// leave the one already in memory alone.
TEST(OnboardingDataJson, RestoreTruncatesNumbersAndKeepsAvatar) {
  OnboardingData d;
  d.avatarConfig = Json{{"style", "lorelei"}};
  d.name = "old";
  // The month 3.7 must come out as 3, which separates truncation from rounding (that would give
  // 4). The year arrives as 2009.0, a floating-point number that still has to be accepted as an
  // integer answer. The state is the number 5 where text belongs.
  d.restoreFromDraft(Json::parse(R"({"username":"ana_1","birth_year":2009.0,"birth_month":3.7,
      "selected_olympics":["a","b"],"main_goals":["learn"],"state":5})"));
  EXPECT_FALSE(d.name);  // a missing key clears the answer
  EXPECT_EQ(d.username, "ana_1");
  EXPECT_EQ(d.birthYear, 2009);
  EXPECT_EQ(d.birthMonth, 3);
  EXPECT_FALSE(d.state);  // wrong kind from a damaged store: missing
  EXPECT_EQ(d.selectedOlympics, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.avatarConfig, (Json{{"style", "lorelei"}}));
  // Round trip.
  OnboardingData back;
  // toJson leaves the avatar out, so `back` has none after the restore. It is copied across before
  // the comparison because equality covers avatarConfig too.
  back.restoreFromDraft(d.toJson());
  back.avatarConfig = d.avatarConfig;
  EXPECT_EQ(back, d);
}

// find returns a pointer to the matching entry, or null both for no value and for an id that is
// not in the table. Callers have to test the pointer before they read a label from it.
TEST(OnboardingOptionsTable, FindAndIntensity) {
  EXPECT_EQ(OnboardingOptions::find(OnboardingOptions::goals(), "learn")->label,
            "Dominar a teoria");
  EXPECT_EQ(OnboardingOptions::find(OnboardingOptions::goals(), std::nullopt), nullptr);
  EXPECT_EQ(OnboardingOptions::find(OnboardingOptions::levels(), "pro"), nullptr);
  // Known daily times map to 1 up to 4. An unknown text such as "3h" and a missing answer both
  // give 0, so no error path is needed for an old or empty value.
  const std::pair<std::optional<std::string>, int> cases[] = {
      {"15-30", 1}, {"30-60", 2}, {"60+", 3}, {"2+", 4}, {"3h", 0}, {std::nullopt, 0}};
  for (const auto& [v, n] : cases) EXPECT_EQ(OnboardingOptions::intensityOf(v), n);
}

// Gives each test its own preferences file and a clock that moves only when told to. GoogleTest
// builds a new fixture object per test, so the directory and the clock start fresh every time.
class DraftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PreferencesStore::useFileForTesting(dir_.file("prefs.json"));
    Clock::setInstance(&clock_);
  }
  // The global clock points at the member clock_, which dies with the fixture. TearDown runs
  // before the members are destroyed, so resetting the pointer here keeps it from dangling into
  // the next test.
  void TearDown() override { Clock::setInstance(nullptr); }
  PreferencesStore& store() { return PreferencesStore::instance(); }
  // Builds a new service on each call, with the uid copied into the lambda. Two calls share
  // nothing but the preferences store, so whatever one of them loads must have gone through that
  // store.
  OnboardingDraftService draftOf(std::optional<std::string> uid) {
    return OnboardingDraftService([uid] { return uid; });
  }
  TempDir dir_{"pexaro-onboarding"};
  FakeClock clock_;
};

// A draft belongs to one uid. It must survive a reopened store, stay out of reach of another uid
// or of no uid at all, and be gone after clear().
TEST_F(DraftTest, SavedDraftComesBackForItsOwnerOnly) {
  OnboardingData d;
  d.name = "Ana Maria";
  d.bio = "Gosto de física";
  draftOf("u1").save(3, d.toJson());
  // A restart: the store is read again from its file.
  PreferencesStore::useFileForTesting(dir_.file("prefs.json"));
  // The store was pointed at the same path again just above, so this load depends on what save()
  // wrote to disk, not on values still in memory.
  auto back = draftOf("u1").load();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->page, 3);
  EXPECT_EQ(back->data["name"], "Ana Maria");
  EXPECT_FALSE(draftOf("u2").load()) << "another account must not see u1's answers";
  EXPECT_FALSE(draftOf(std::nullopt).load());
  draftOf("u1").clear();
  EXPECT_FALSE(draftOf("u1").load());
}

// load() also cleans up: it removes the three keys that carry no uid, even though it returns
// nothing. The ownerless v2 answers are not handed to u1, since nothing says whose they are.
TEST_F(DraftTest, LoadDropsLegacyKeysAndDamagedDrafts) {
  store().setString("onboarding_draft_v1", "{}");
  store().setInt("onboarding_draft_step_v1", 2);
  store().setString("onboarding_draft_v2", R"({"name":"sem dono"})");
  EXPECT_FALSE(draftOf("u1").load());
  for (const char* k : {"onboarding_draft_v1", "onboarding_draft_step_v1", "onboarding_draft_v2"})
    EXPECT_FALSE(store().containsKey(k)) << k;

  const std::string key = OnboardingDraftService::draftKey("u1");
  // Three ways for the text to be unusable: valid JSON that is an array, text that does not parse,
  // and valid JSON that is a plain string. Each must end as "no draft" and not as an exception.
  for (const char* bad : {"[1,2]", "{not json", "\"text\""}) {
    store().setString(key, bad);
    EXPECT_FALSE(draftOf("u1").load()) << bad;
  }
  store().setString(key, R"({"name":"Ana"})");
  // Answers and step live under separate keys, so one can be present without the other. Answers
  // without a step are still worth restoring, and the wizard then opens on page 0.
  store().remove(OnboardingDraftService::stepKey("u1"));
  ASSERT_TRUE(draftOf("u1").load());
  EXPECT_EQ(draftOf("u1").load()->page, 0);
}

class ControllerTest : public DraftTest {
 protected:
  // The base SetUp comes first because the store and the fake clock have to be installed before a
  // controller exists that could use them. Binding the service to u1 lets stored() look at the
  // same draft.
  void SetUp() override {
    DraftTest::SetUp();
    ctrl_ = std::make_unique<OnboardingController>();
    ctrl_->setDraftService(draftOf("u1"));
    sub_ = ctrl_->addListener([this] { ++notified_; });
  }
  // Reads through a separate service, so it shows what has reached the store and not what the
  // controller holds in memory.
  std::optional<OnboardingDraft> stored() { return draftOf("u1").load(); }
  // Fills just enough to pass step 0: a name and username reported as valid, plus both birth
  // parts.
  void fillIdentity() {
    ctrl_->setNameUsernameAndBio("Ana Maria", "ana_m", std::nullopt, true);
    ctrl_->setBirthDate(5, 2009);
  }
  std::unique_ptr<OnboardingController> ctrl_;
  Subscription sub_;
  int notified_ = 0;
};

// Walks steps 1 to 5, each with a fresh controller: first the blocked state, then one answer that
// opens the way. Only step 1 can be left unanswered, so it expects no message and an open way from
// the start.
TEST_F(ControllerTest, EachStepHasItsForwardRuleAndMessage) {
  struct Case {
    int step;
    std::function<void(OnboardingController&)> fill;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {1, [](auto&) {}, std::nullopt},
      {2, [](auto& c) { c.toggleOlympic("obf"); }, "Escolha pelo menos uma competição."},
      {3, [](auto& c) { c.setExperience("base"); }, "Escolha o degrau em que você está."},
      {4, [](auto& c) { c.toggleMainGoal("learn"); }, "Marque pelo menos um objetivo."},
      {5, [](auto& c) { c.setDailyTime("60+"); }, "Escolha sua meta diária."},
  };
  for (const auto& c : cases) {
    OnboardingController ctrl;
    ctrl.setDraftService(draftOf(std::nullopt));
    ctrl.goToStep(c.step);
    EXPECT_EQ(ctrl.blockedMessage(), c.message) << c.step;
    EXPECT_EQ(ctrl.canGoForward(), c.step == 1) << c.step;
    c.fill(ctrl);
    EXPECT_TRUE(ctrl.canGoForward()) << c.step;
  }

  // Step 0 needs a valid identity and both parts of the birth date.
  ctrl_->setNameUsernameAndBio("Ana", "ana", std::nullopt, true);
  // Passing nullopt leaves that part of the date as it was. Month 3 alone still blocks; the next
  // call adds 2009 and keeps the 3, so the date is complete.
  ctrl_->setBirthDate(3, std::nullopt);
  EXPECT_FALSE(ctrl_->canGoForward());
  EXPECT_EQ(ctrl_->blockedMessage(), "Falta o mês e o ano em que você nasceu.");
  ctrl_->setBirthDate(std::nullopt, 2009);
  EXPECT_TRUE(ctrl_->canGoForward());
  // The texts are the same as before and only the last argument changes. The controller relies on
  // the caller's verdict about the identity here, so a false flag blocks the step whatever the
  // name looks like.
  ctrl_->setNameUsernameAndBio("Ana", "ana", std::nullopt, false);
  EXPECT_FALSE(ctrl_->canGoForward());
  EXPECT_EQ(ctrl_->blockedMessage(), "Confira o nome e o @ antes de seguir.");
}

TEST_F(ControllerTest, NavigationClampsAndSavesTheStep) {
  std::vector<std::pair<int, bool>> moves;
  // Replaces the page movement with a recorder, so the clamped target and the second argument of
  // goToStep can both be checked without any view.
  ctrl_->pageController().move = [&](int p, bool a) { moves.emplace_back(p, a); };
  // goToStep ignores the forward rules and only clamps to 0..5: 9 becomes 5 although nothing is
  // answered, and -1 becomes 0. nextPage is the call that respects the rules.
  ctrl_->goToStep(9);
  EXPECT_EQ(ctrl_->currentStep(), 5);
  ctrl_->goToStep(-1, true);
  EXPECT_EQ(ctrl_->currentStep(), 0);
  EXPECT_EQ(moves, (std::vector<std::pair<int, bool>>{{5, false}, {0, true}}));
  ctrl_->nextPage();  // identity missing
  EXPECT_EQ(ctrl_->currentStep(), 0);
  fillIdentity();
  ctrl_->nextPage();
  ctrl_->nextPage();  // the state is optional
  EXPECT_EQ(ctrl_->currentStep(), 2);
  // No time has passed on the fake clock, so a step change is saved at once and does not wait for
  // the typing delay.
  EXPECT_EQ(stored()->page, 2);
  ctrl_->previousPage();
  EXPECT_EQ(ctrl_->currentStep(), 1);
  EXPECT_TRUE(ctrl_->canGoBack());
}

// The cap works in two ways. setSelectedOlympics cuts 25 ids to the first 20, o0 to o19, while
// toggleOlympic refuses a new id and returns false.
TEST_F(ControllerTest, OlympicsStopAtTwentyWithoutSideEffects) {
  std::vector<std::string> ids;
  for (int i = 0; i < 25; ++i) ids.push_back("o" + std::to_string(i));
  ctrl_->setSelectedOlympics(ids);
  ASSERT_EQ(ctrl_->data().selectedOlympics.size(), 20u);
  EXPECT_EQ(ctrl_->data().selectedOlympics.back(), "o19");
  // Snapshots of the listener count and the stored draft, to prove that a refused toggle neither
  // notifies nor writes.
  int before = notified_;
  auto draftBefore = stored()->data;
  EXPECT_FALSE(ctrl_->toggleOlympic("new"));
  EXPECT_EQ(notified_, before);
  EXPECT_EQ(stored()->data, draftBefore);
  // At the cap, an id already chosen can still be toggled off, so the limit must block additions
  // only: 20 becomes 19.
  EXPECT_TRUE(ctrl_->toggleOlympic("o3"));
  EXPECT_EQ(ctrl_->data().selectedOlympics.size(), 19u);
}

TEST_F(ControllerTest, SettersKeepWhatTheyDoNotName) {
  ctrl_->setBirthDate(std::nullopt, 2010);
  ctrl_->setBirthDate(3, std::nullopt);
  EXPECT_EQ(ctrl_->data().birthYear, 2010);
  EXPECT_EQ(ctrl_->data().birthMonth, 3);
  // An empty object counts as no avatar, so data() never has to distinguish "none" from "empty".
  ctrl_->setAvatarConfig(Json::object());
  EXPECT_FALSE(ctrl_->data().avatarConfig);
  ctrl_->setAvatarConfig(Json{{"seed", "x"}});
  EXPECT_TRUE(ctrl_->data().avatarConfig);
  // A second toggle of the same goal removes it. After university, medal, learn and medal again,
  // university and learn remain in the order they were chosen.
  ctrl_->toggleMainGoal("university");
  ctrl_->toggleMainGoal("medal");
  ctrl_->toggleMainGoal("learn");
  ctrl_->toggleMainGoal("medal");
  EXPECT_EQ(ctrl_->data().mainGoals, (std::vector<std::string>{"university", "learn"}));
  ctrl_->setState("Bahia", "BA");
  ctrl_->clearState();
  EXPECT_FALSE(ctrl_->data().state);
  EXPECT_FALSE(ctrl_->data().stateCode);
}

// Keystrokes fall at 0, 300 and 600 ms, and the loop ends at 900. Each one restarts the wait, so
// the save is due at 1200 ms. Without the restart, the first keystroke would have saved "A" at
// 600.
TEST_F(ControllerTest, TypingSavesOnce600msAfterTheLastKeystroke) {
  for (const char* n : {"A", "An", "Ana"}) {
    ctrl_->setNameUsernameAndBio(n, "", std::nullopt, false);
    clock_.advance(std::chrono::milliseconds(300));
  }
  EXPECT_FALSE(stored());
  clock_.advance(std::chrono::milliseconds(300));
  ASSERT_TRUE(stored());
  EXPECT_EQ(stored()->data["name"], "Ana");

  ctrl_->setNameUsernameAndBio("Ana Maria", "", std::nullopt, false);
  // dispose() must cancel the waiting save. Two seconds is well past the 600 ms delay, so a
  // surviving timer would have replaced "Ana" by now.
  ctrl_->dispose();
  clock_.advance(std::chrono::seconds(2));
  EXPECT_EQ(stored()->data["name"], "Ana") << "a pending save dies with the controller";
}

TEST_F(ControllerTest, RestoreSetsStepAndIdentity) {
  OnboardingData d;
  d.name = "Ana";
  d.username = "ana";
  d.birthMonth = 1;
  d.birthYear = 2008;
  draftOf("u1").save(4, d.toJson());
  ASSERT_TRUE(ctrl_->restoreFromDraft());
  EXPECT_EQ(ctrl_->currentStep(), 4);
  // The draft holds no validity flag, so the controller has to work it out again from the restored
  // name and username.
  EXPECT_TRUE(ctrl_->identityValid());

  d.username.reset();
  // A stored step can be out of range: 17 ends up as 5, the last step. With the username gone, the
  // same restore must also report the identity as not valid.
  draftOf("u1").save(17, d.toJson());
  OnboardingController other;
  other.setDraftService(draftOf("u1"));
  ASSERT_TRUE(other.restoreFromDraft());
  EXPECT_EQ(other.currentStep(), 5);
  EXPECT_FALSE(other.identityValid());
}

// Reuses the controller with drafts switched off, through the one virtual hook that decides it.
class SettingsLikeController : public OnboardingController {
 protected:
  bool keepsDraft() const override { return false; }
};

TEST_F(ControllerTest, DerivedControllerNeverWritesTheDraft) {
  SettingsLikeController c;
  c.setDraftService(draftOf("u1"));
  c.setExperience("base");
  c.setNameUsernameAndBio("Ana", "ana", std::nullopt, true);
  // Lets the 600 ms typing delay run out, so an empty store means that nothing was written and not
  // that a save is still waiting.
  clock_.advance(std::chrono::seconds(1));
  EXPECT_FALSE(stored());
}

// A state source whose failure can be switched and whose queries are counted. Because the body
// contains co_return it is a coroutine, so the throw is handled by the Task's promise and does not
// simply leave the function like an ordinary exception.
class FailingStates : public OnboardingDataService {
 public:
  int calls = 0;
  bool fail = true;
  Task<std::vector<BrazilianState>> getStates() override {
    ++calls;
    if (fail) throw std::runtime_error("offline");
    co_return std::vector<BrazilianState>{{"29", "Bahia", "BA", "Nordeste"}};
  }
};

// A failed load must end the loading state, set its message and still allow another try. The
// success then clears the message, and the third call finds the states loaded, which leaves the
// count at 2: one failure, one success.
TEST_F(ControllerTest, FailedLoadsSetTheirMessageAndAlaterLoadClearsIt) {
  auto states = std::make_shared<FailingStates>();
  ctrl_->setDataService(states);
  test::runTask(ctrl_->loadStates());
  EXPECT_EQ(ctrl_->statesError(), "Erro ao carregar estados. Tente novamente.");
  EXPECT_FALSE(ctrl_->isLoadingStates());
  states->fail = false;
  test::runTask(ctrl_->loadStates());
  EXPECT_FALSE(ctrl_->statesError());
  ASSERT_EQ(ctrl_->states().size(), 1u);
  test::runTask(ctrl_->loadStates());  // loaded: no new query
  EXPECT_EQ(states->calls, 2);

  bool failOlympics = true;
  // The loader reads failOlympics by reference, so flipping the local variable changes the next
  // load without installing another loader.
  ctrl_->setOlympiadLoader([&failOlympics]() -> Task<std::vector<Olympiad>> {
    if (failOlympics) throw std::runtime_error("offline");
    Olympiad o;
    o.id = "obf";
    co_return std::vector<Olympiad>{o};
  });
  test::runTask(ctrl_->loadOlympics());
  EXPECT_EQ(ctrl_->olympicsError(), "Erro ao carregar olimpíadas. Tente novamente.");
  failOlympics = false;
  test::runTask(ctrl_->loadOlympics(true));
  EXPECT_FALSE(ctrl_->olympicsError());
  EXPECT_EQ(ctrl_->olympics().size(), 1u);
}

TEST(OnboardingCompletionCodes, EachCodeHasItsTitleMessageAndStep) {
  struct Case {
    const char* code;
    const char* title;
    // The wizard step where the user can correct the answer, or nullopt when no step would help,
    // as with an expired session or a rate limit.
    std::optional<int> step;
  };
  const char* fix = "Falta ajustar uma coisa";
  const Case cases[] = {
      {"invalid_name", fix, 0},
      {"invalid_username", fix, 0},
      {"username_taken", fix, 0},
      {"username_reserved", fix, 0},
      {"birth_date_required", fix, 0},
      {"implausible_date", fix, 0},
      {"age_below_minimum", fix, 0},
      {"invalid_bio", fix, 0},
      {"bio_contact_info", fix, 0},
      {"invalid_state", fix, 1},
      {"invalid_olympics", fix, 2},
      {"invalid_experience", fix, 3},
      {"invalid_main_goals", fix, 4},
      {"invalid_daily_time", fix, 5},
      {"rate_limited", "Calma aí", std::nullopt},
      {"not_authenticated", "Sua sessão expirou", std::nullopt},
      {"profile_not_found", "Ops! Algo deu errado", std::nullopt},
      {"internal_error", "Ops! Algo deu errado", std::nullopt},
      {"something_new", "Ops! Algo deu errado", std::nullopt},
  };
  for (const auto& c : cases) {
    // A code missing from the table, such as "something_new", must get the general title and
    // message and no step, so that new server codes still show readable text.
    OnboardingException e(c.code);
    EXPECT_EQ(e.title(), c.title) << c.code;
    EXPECT_EQ(e.fixableAtStep(), c.step) << c.code;
    EXPECT_EQ(std::string(e.what()), e.message());
  }
  EXPECT_EQ(OnboardingException("username_taken").message(),
            "Esse username já está em uso. Escolha outro.");
  EXPECT_EQ(OnboardingException("something_new").message(),
            "Não foi possível salvar seu perfil. Tente novamente.");
}

// Name and username are sent as empty strings when absent, while the other single answers are sent
// as null. The two lists differ as well: each olympiad id is wrapped in an object, but goals stay
// plain strings.
TEST(OnboardingCompletionParams, AbsentAnswersAndOlympiadObjects) {
  OnboardingData d;
  d.selectedOlympics = {"a", "b"};
  d.mainGoals = {"learn"};
  auto p = OnboardingService::buildParams(d.toJson());
  EXPECT_EQ(p["p_name"], "");
  EXPECT_EQ(p["p_username"], "");
  EXPECT_TRUE(p["p_state"].is_null());
  EXPECT_TRUE(p["p_state_code"].is_null());
  EXPECT_TRUE(p["p_bio"].is_null());
  EXPECT_TRUE(p["p_birth_month"].is_null());
  EXPECT_EQ(p["p_selected_olympics"], nlohmann::json::parse(R"([{"id":"a"},{"id":"b"}])"));
  EXPECT_EQ(p["p_main_goals"], nlohmann::json::parse(R"(["learn"])"));
  EXPECT_EQ(p.size(), 11u);
}

// The hooks only count their calls. With a null client the run must end in an exception before
// either of them fires. If clearDraft ran here, the answers would be lost although nothing had
// been saved.
TEST(OnboardingSaveSequenceRun, RefusalStopsBeforeAnyLocalStep) {
  int refreshes = 0, cleared = 0;
  OnboardingCompletionHooks hooks;
  hooks.refreshSession = [&refreshes]() -> Task<void> {
    ++refreshes;
    co_return;
  };
  hooks.clearDraft = [&cleared] { ++cleared; };
  // No client, no session: refused before any request.
  OnboardingSaveSequence seq(OnboardingService([]() -> SupabaseClient* { return nullptr; }), hooks);
  try {
    test::runTask(seq.run(Json::object()));
    FAIL() << "expected a refusal";
  } catch (const OnboardingException& e) {
    EXPECT_EQ(e.code(), "not_authenticated");
  }
  EXPECT_FALSE(seq.backendAccepted());
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(cleared, 0);
}

}  // namespace
}  // namespace pexaro
