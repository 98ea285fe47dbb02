#include "question_bank.h"
#include "registry.h"

namespace devbackend {

void registerUserProfile(Registry& registry);
void registerContent(Registry& registry);
void registerAccountDeletion(Registry& registry);
void registerAcquisition(Registry& registry);
void registerSignInPages(Registry& registry);
void registerModeration(Registry& registry);
void registerOnboarding(Registry& registry);
void registerTodayData(Registry& registry);
void registerSimulations(Registry& registry);
void registerSimulationStats(Registry& registry);
void registerSimulationConfig(Registry& registry);
void registerOlympiadCatalog(Registry& registry);
void registerSimulationRooms(Registry& registry);
void registerAchievements(Registry& registry);
void registerSimulationHub(Registry& registry);
void registerTimerData(Registry& registry);
void registerTimerFocus(Registry& registry);
void registerAiTutor(Registry& registry);
void registerTimerWeeklyRanking(Registry& registry);
void registerStudyCycle(Registry& registry);
void registerLeagues(Registry& registry);
void registerProfile(Registry& registry);
void registerGuardian(Registry& registry);
void registerGuardianPanel(Registry& registry);
void registerGuardianLinks(Registry& registry);
void registerEarnedXp(Registry& registry);
void registerLeagueHistory(Registry& registry);
void registerFocusWeeks(Registry& registry);

// Each feature that calls the backend adds its tables, procedures and seed rows here.
void registerFeatures(Registry& registry) {
  registerUserProfile(registry);
  registerAccountDeletion(registry);
  registerSignInPages(registry);
  registerQuestionBank(registry);
  registerContent(registry);
  registerModeration(registry);
  registerOnboarding(registry);
  registerAcquisition(registry);
  // After the question bank: it wraps the bank's answer procedure.
  registerTodayData(registry);
  registerSimulations(registry);
  registerSimulationStats(registry);
  // After the mock-exam engine: it wraps the engine's create_room.
  registerSimulationConfig(registry);
  registerOlympiadCatalog(registry);
  // After the configuration: its seeded students wait in the demo room.
  registerSimulationRooms(registry);
  // After the rooms and the configuration: its seeds use their students and invite table.
  registerSimulationHub(registry);
  // After the profiles: its seed follows the demo student.
  registerTimerData(registry);
  // After the sessions: its start keeps each student's focus of each week.
  registerFocusWeeks(registry);
  // After the sessions and the seeded students: the race's rivals focus too.
  registerTimerFocus(registry);
  // After the race: it tops up this week's sessions of the seeded students.
  registerTimerWeeklyRanking(registry);
  // After the profiles and moderation (its access rules read both) and the mock-exam engine
  // (proposals become rooms through its create_room).
  registerAiTutor(registry);
  // After the profiles: its seed plans the demo student's cycle.
  registerStudyCycle(registry);
  // After the features that seed records: its seed counts them (answers, exams, sessions).
  registerAchievements(registry);
  // After every feature that earns XP: the boards sum their rows, and its seed gives the pool
  // of students their tiers and private leagues.
  registerLeagues(registry);
  // After the students, the follows, the bank's olympiads and the achievements: the showcase
  // reads them all, and its seed gives the demo student her medals, goals and missions.
  registerProfile(registry);
  // After the profiles and the age states: its seed adds supervised students to both.
  registerGuardian(registry);
  registerGuardianPanel(registry);
  registerGuardianLinks(registry);
  // After every table that credits XP: its start keeps each one's week totals.
  registerEarnedXp(registry);
  // After the kept week totals are added up at start: the demo student's past league weeks.
  registerLeagueHistory(registry);
}

}  // namespace devbackend
