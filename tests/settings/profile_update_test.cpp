// The academic profile's update: the steps of each part, forward moves and their warnings, the
// answers loaded back, no draft, and the competitions line of the settings rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "features/user/settings/profile_update.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

TEST(ProfileUpdate, EachPartOpensItsStepsUnderItsTitle) {
  struct Case {
    ProfileUpdateSection section;
    std::vector<int> steps;
    const char* title;
  };
  const Case cases[] = {
      {ProfileUpdateSection::location, {1}, "Estado"},
      {ProfileUpdateSection::olympics, {2}, "Competições"},
      {ProfileUpdateSection::experience, {3}, "Nível"},
      {ProfileUpdateSection::goals, {4}, "Objetivos"},
      {ProfileUpdateSection::availability, {5}, "Meta diária"},
      {ProfileUpdateSection::full, {1, 2, 3, 4, 5}, "Atualizar tudo"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(profileUpdateSteps(c.section), c.steps) << c.title;
    EXPECT_EQ(profileUpdateTitle(c.section), c.title);
    ProfileUpdateController ctrl(c.section);
    EXPECT_EQ(ctrl.totalPages(), static_cast<int>(c.steps.size()));
    EXPECT_EQ(ctrl.currentActualStep(), c.steps.front());
  }
}

TEST(ProfileUpdate, ForwardIsRefusedWithTheStepsWarningUntilItsAnswerIsThere) {
  struct Case {
    ProfileUpdateSection section;
    const char* warning;  // "" for none
    std::function<void(ProfileUpdateController&)> answer;
  };
  const Case cases[] = {
      {ProfileUpdateSection::location, "", nullptr},
      {ProfileUpdateSection::olympics, "Escolha pelo menos uma competição.",
       [](ProfileUpdateController& c) { c.setSelectedOlympics({"obmep"}); }},
      {ProfileUpdateSection::experience, "Escolha o degrau em que você está.",
       [](ProfileUpdateController& c) { c.setExperience("beginner"); }},
      {ProfileUpdateSection::goals, "Marque pelo menos um objetivo.",
       [](ProfileUpdateController& c) { c.setMainGoals({"enem"}); }},
      {ProfileUpdateSection::availability, "Escolha sua meta diária.",
       [](ProfileUpdateController& c) { c.setDailyTime("1h"); }},
  };
  for (const auto& c : cases) {
    ProfileUpdateController ctrl(c.section);
    SCOPED_TRACE(profileUpdateTitle(c.section));
    EXPECT_EQ(ctrl.forwardWarning().value_or(""), c.warning);
    if (!c.answer) {
      EXPECT_TRUE(ctrl.canGoForward()) << "the state is optional";
      continue;
    }
    EXPECT_FALSE(ctrl.canGoForward());
    c.answer(ctrl);
    EXPECT_TRUE(ctrl.canGoForward());
  }
  EXPECT_FALSE(ProfileUpdateController::canAdvanceAtStep({}, 0));
  EXPECT_FALSE(ProfileUpdateController::canAdvanceAtStep({}, 7));
}

TEST(ProfileUpdate, TheWholeProfileWalksItsFivePagesAndNeverKeepsADraft) {
  test::TempDir dir;
  test::useFreshLocalStores(dir.path());
  test::FakeClock clock;
  ProfileUpdateController ctrl(ProfileUpdateSection::full);
  // A signed-in student: the wizard itself would write its draft here.
  ctrl.setDraftService(OnboardingDraftService([] { return std::optional<std::string>("u-1"); }));
  OnboardingData loaded;
  loaded.name = "Aluna Demo";
  loaded.username = "aluna";
  loaded.bio = "Treinando.";
  loaded.state = "São Paulo";
  loaded.stateCode = "SP";
  loaded.birthMonth = 3;
  loaded.birthYear = 2009;
  loaded.selectedOlympics = {"obf", "obmep"};
  loaded.experience = "intermediate";
  loaded.mainGoals = {"olympiads", "enem"};
  loaded.dailyTime = "1h";
  ctrl.prePopulateFrom(loaded);
  EXPECT_TRUE(ctrl.identityValid());
  for (int page = 0; page < 4; ++page) {
    EXPECT_TRUE(ctrl.canGoForward()) << page;
    ctrl.nextPage();
  }
  EXPECT_EQ(ctrl.currentActualStep(), 5);
  ctrl.nextPage();  // the last page stays
  EXPECT_EQ(ctrl.currentStep(), 4);
  ctrl.goToStep(9);
  EXPECT_EQ(ctrl.currentStep(), 4);
  ctrl.setDailyTime("30min");
  // What is saved carries name and username as loaded, with the edit.
  const Json final = ctrl.getFinalData();
  EXPECT_EQ(final["name"], "Aluna Demo");
  EXPECT_EQ(final["username"], "aluna");
  EXPECT_EQ(final["daily_time"], "30min");
  EXPECT_EQ(final["selected_olympics"], Json::parse(R"(["obf","obmep"])"));
  clock.advance(std::chrono::milliseconds(700));  // past the draft's debounce
  for (const auto& key : PreferencesStore::instance().keys())
    EXPECT_EQ(key.find("onboarding"), std::string::npos) << key;
  // The same moves in the wizard do write one: the check above can see a draft.
  OnboardingController wizard;
  wizard.setDraftService(OnboardingDraftService([] { return std::optional<std::string>("u-1"); }));
  wizard.setDailyTime("30min");
  EXPECT_TRUE(PreferencesStore::instance().containsKey(OnboardingDraftService::draftKey("u-1")));
  test::closeLocalStores();
}

TEST(ProfileUpdate, CompetitionsLine) {
  using V = std::vector<std::string>;
  EXPECT_EQ(competitionList(V{}), "Nenhuma competição");
  EXPECT_EQ(competitionList(V{"A"}), "A");
  EXPECT_EQ(competitionList(V{"A", "B"}), "A e B");
  EXPECT_EQ(competitionList(V{"A", "B", "C"}), "A, B e C");
  EXPECT_EQ(competitionList(V{"A", "B", "C", "D", "E"}), "A, B, C e mais 2");
}

// The settings rows read the loaded card; before it arrives each says what its part is for.
TEST(ProfileUpdate, RowValuesFromTheLoadedCard) {
  using S = ProfileUpdateSection;
  auto olympiad = [](std::string id, std::string shortName) {
    Olympiad o;
    o.id = std::move(id);
    o.shortName = std::move(shortName);
    return o;
  };
  const std::vector<Olympiad> list{olympiad("a", "OBF"), olympiad("b", "OBMEP"),
                                   olympiad("c", "OBQ"), olympiad("d", "OBA"),
                                   olympiad("e", "ONHB")};
  OnboardingData full;
  full.state = "Bahia";
  full.stateCode = "BA";
  // "gone" is no longer in the study list: left out of the names and of the count.
  full.selectedOlympics = {"b", "gone", "a", "c", "d", "e"};
  full.experience = "base";
  full.mainGoals = {"university", "medal"};  // shown in the goal table's order
  full.dailyTime = "30-60";
  const auto card = AthleteCardData::from(full, list);
  const auto empty = AthleteCardData::from(OnboardingData{}, list);
  OnboardingData two;
  two.selectedOlympics = {"gone", "e", "a"};
  const auto twoCard = AthleteCardData::from(two, list);

  struct Case {
    S section;
    const AthleteCardData* card;
    const char* title;
    const char* value;
  };
  const Case cases[] = {
      {S::location, nullptr, "Estado", "Para o ranking estadual (opcional)"},
      {S::location, &card, "Estado", "Bahia"},
      {S::location, &empty, "Estado", "Nenhum estado. Você fica fora do ranking estadual."},
      {S::olympics, nullptr, "Competições", "As olimpíadas que você treina"},
      {S::olympics, &card, "Competições", "OBMEP, OBF, OBQ e mais 2"},
      {S::olympics, &twoCard, "Competições", "ONHB e OBF"},
      {S::olympics, &empty, "Competições", "Nenhuma competição"},
      {S::experience, nullptr, "Nível", "Seu ponto de partida"},
      {S::experience, &card, "Nível", "Já competi: já fiz prova de olimpíada"},
      {S::experience, &empty, "Nível", "Não definido"},
      {S::goals, nullptr, "Objetivos", "O que te move"},
      {S::goals, &card, "Objetivos", "Subir no pódio, Turbinar o vestibular"},
      {S::goals, &empty, "Objetivos", "Nenhum objetivo"},
      {S::availability, nullptr, "Meta diária", "Quanto você treina por dia"},
      {S::availability, &card, "Meta diária", "Treino, 30 a 60 min por dia"},
      {S::availability, &empty, "Meta diária", "Não definida"},
      {S::full, &card, "Atualizar tudo", "Refaça o cartão do começo, menos nome e @"},
  };
  for (const auto& c : cases) {
    const auto text = academicRowText(c.section, c.card);
    EXPECT_EQ(text.title, c.title);
    EXPECT_EQ(text.value, c.value) << c.title;
  }
}

}  // namespace
}  // namespace pexaro
