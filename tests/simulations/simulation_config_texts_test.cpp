// The "Novo simulado" screen's display-free texts and choices: what the route's query opens,
// the mode looks and hints, chip labels, summaries, the exam groups and the room size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/screens/simulations/controllers/simulation_config_rules.h"

namespace pexaro {
namespace {

// Feeds literal values to the pure functions behind the configuration screen and compares the
// exact Portuguese text or the choice that comes back. Nothing here needs a backend, a clock or a
// display, and the tests share no state, so they can run in any order. The route query is turned
// into arguments first; the later tests cover layout and mode looks, filter chips, ENEM areas,
// official exams, and room size and duration lines. Many cases sit on either side of a limit, so
// moving a limit or rewording a sentence in the rules means changing the matching line here.
TEST(SimulationConfigQuery, SourceModeAndSoloFromTheRoute) {
  struct Case {
    std::optional<std::string> solo, type, mode;
    bool wantSolo;
    SimulationType wantType;
    SimulationMode wantMode;
  };
  // Only the exact word "true" turns solo on, so "TRUE" and "1" leave it off. The type is
  // case-sensitive too: "ENEM" falls back to olympiad. A weekly or practice mode in the route
  // opens classic, as an unknown or absent one does.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, false, SimulationType::olympiad,
       SimulationMode::classic},
      {"true", "enem", "weekly", true, SimulationType::enem, SimulationMode::classic},
      {"TRUE", "ENEM", "practice", false, SimulationType::olympiad, SimulationMode::classic},
      {"true", "olympiad", "lightning", true, SimulationType::olympiad, SimulationMode::lightning},
      {"false", "enem", "official", false, SimulationType::enem, SimulationMode::official},
      {"1", "x", "duel", false, SimulationType::olympiad, SimulationMode::duel},
      {"true", std::nullopt, "bogus", true, SimulationType::olympiad, SimulationMode::classic},
  };
  for (const auto& c : cases) {
    // Names the failing row by its mode; "-" stands for a row without one.
    SCOPED_TRACE(c.mode.value_or("-"));
    auto args = simulationConfigArgsFromQuery(c.solo, c.type, c.mode, std::nullopt, std::nullopt);
    EXPECT_EQ(args.solo, c.wantSolo);
    EXPECT_EQ(args.type, c.wantType);
    EXPECT_EQ(args.mode, c.wantMode);
  }
  // The last two arguments are the rival's id and display name, and both must come through
  // unchanged.
  auto withRival = simulationConfigArgsFromQuery("true", std::nullopt, "duel", std::string("u-7"),
                                                 std::string("Bia"));
  EXPECT_EQ(withRival.rivalId, "u-7");
  EXPECT_EQ(withRival.rivalName, "Bia");
}

TEST(SimulationConfigTexts, LayoutThresholdsAndModeLooks) {
  // Both limits are inclusive: 1024 is already wide, and 520 already gives four columns.
  EXPECT_TRUE(configUsesWideLayout(1024));
  EXPECT_FALSE(configUsesWideLayout(1023));
  EXPECT_EQ(configModeColumns(520), 4);
  EXPECT_EQ(configModeColumns(519), 2);
  EXPECT_EQ(configModeLook(SimulationMode::classic).accent, Color(0xFF8B45A3));
  EXPECT_EQ(configModeLook(SimulationMode::lightning).accent, Color(0xFFECC855));
  EXPECT_EQ(configModeLook(SimulationMode::duel).accent, Color(0xFFEF5350));
  EXPECT_EQ(configModeLook(SimulationMode::official).accent, Color(0xFF29B6F6));
  EXPECT_EQ(configModeLook(SimulationMode::weekly).title, "Desafio da semana");
  EXPECT_EQ(configModeLook(SimulationMode::practice).accent, Color(0xFFFFA726));
  EXPECT_EQ(configModeHint(SimulationMode::duel, true),
            "Duelo é a dois: a sala vira \"Com amigos\".");
  EXPECT_EQ(configModeHint(SimulationMode::duel, false),
            "Você contra uma pessoa, 10 questões. A revanche sai num toque.");
  // The first flag wins: with both true the label is "Criando...", not "Iniciar Simulado".
  EXPECT_EQ(configCreateLabel(true, true), "Criando...");
  EXPECT_EQ(configCreateLabel(false, true), "Iniciar Simulado");
  EXPECT_EQ(configCreateLabel(false, false), "Criar Sala");
}

TEST(SimulationConfigTexts, FilterChipsAndOlympiadSubtitles) {
  // Zero goes in front, repeats are dropped and the given order stays: {2, 1, 2} becomes {0, 2,
  // 1}, not a sorted list. A list that already holds 0 gets no second one.
  EXPECT_EQ(configWithTodos({2, 1, 2}), (std::vector<int64_t>{0, 2, 1}));
  EXPECT_EQ(configWithTodos({0, 1, 3}), (std::vector<int64_t>{0, 1, 3}));
  EXPECT_EQ(configLevelChipLabel(0), "Todos");
  EXPECT_EQ(configLevelChipLabel(2), "N2");
  EXPECT_EQ(configStageChipLabel(0), "Todas");
  EXPECT_EQ(configStageChipLabel(2), "2ª Fase");
  EXPECT_EQ(configGroupedCount(1500), "1.500");
  EXPECT_EQ(configGroupedCount(999), "999");
  EXPECT_EQ(configGroupedCount(1234567), "1.234.567");
  // The name and the count are each optional, and the " · " appears only when both are there.
  EXPECT_EQ(configOlympiadChipSubtitle(std::nullopt, 1), "1 questão");
  EXPECT_EQ(configOlympiadChipSubtitle(std::string("Matemática"), 1500),
            "Matemática · 1.500 questões");
  EXPECT_EQ(configOlympiadChipSubtitle(std::string("Física"), std::nullopt), "Física");
  EXPECT_EQ(configOlympiadChipSubtitle(std::nullopt, std::nullopt), "");
}

TEST(SimulationConfigTexts, EnemAreasSummaryInTheOrderChosen) {
  EXPECT_EQ(configEnemAreasSummary({"matematica"}), "1 área: Matemática");
  EXPECT_EQ(configEnemAreasSummary({"linguagens", "matematica", "ciencias-humanas"}),
            "3 áreas: Linguagens, Matemática, Humanas");
  // An unknown area is shown by its raw key instead of being left out, and it still counts.
  EXPECT_EQ(configEnemAreasSummary({"astronomia"}), "1 área: astronomia");
}

// Level 0, stage 0 and an empty day each mean that the exam has no such division, so the labels
// leave that part out.
OfficialExam txtExam(int64_t year, int64_t level, int64_t stage, std::optional<int64_t> day,
                     int64_t count = 20) {
  OfficialExam e;
  e.year = year;
  e.level = level;
  e.stage = stage;
  e.day = day;
  e.questionCount = count;
  e.durationSeconds = 9000;
  e.officialTime = true;
  return e;
}

TEST(SimulationConfigTexts, OfficialExamLabelsSummariesAndGroups) {
  // The day wins over level and stage: this exam also has level 2 and stage 1, yet only "Dia 1" is
  // shown.
  EXPECT_EQ(configExamChipLabel(txtExam(2023, 2, 1, 1)), "Dia 1");
  EXPECT_EQ(configExamChipLabel(txtExam(2023, 0, 0, std::nullopt)), "Prova única");
  EXPECT_EQ(configExamChipLabel(txtExam(2023, 1, 2, std::nullopt)), "N1 · 2ª fase");
  EXPECT_EQ(configExamChipLabel(txtExam(2023, 0, 2, std::nullopt)), "2ª fase");
  EXPECT_EQ(configExamChipText(txtExam(2023, 0, 0, 2, 90)), "Dia 2 · 90q");
  OfficialExam e = txtExam(2023, 0, 0, std::nullopt, 45);
  // 9000 seconds are two hours (7200) plus 1800 seconds, hence "2h30".
  EXPECT_EQ(configExamSummary(e),
            "45 questões em 2h30, o tempo da prova de verdade. Na ordem original, sem "
            "embaralhar.");
  // Without an official time the summary must call the duration a suggestion. A full hour prints
  // as "1h", with no minutes.
  e.officialTime = false;
  e.questionCount = 1;
  e.durationSeconds = 3600;
  EXPECT_EQ(configExamSummary(e),
            "1 questões em 1h. Tempo sugerido: não temos o tempo oficial dessa prova. Na ordem "
            "original, sem embaralhar.");
  // The 2023 exam sits between the two from 2022 on purpose: exams of one year must share a group
  // even when they are not neighbours in the input.
  auto groups =
      configExamsByYear({txtExam(2022, 1, 1, std::nullopt), txtExam(2023, 1, 1, std::nullopt),
                         txtExam(2022, 2, 1, std::nullopt)});
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].first, 2022);
  ASSERT_EQ(groups[0].second.size(), 2u);
  EXPECT_EQ(groups[0].second[1].level, 2);
  EXPECT_EQ(groups[1].first, 2023);
}

TEST(SimulationConfigTexts, RoomSizeDurationLinesAndTheCustomChip) {
  EXPECT_EQ(configRoomSizeSentence(2), "Até 2 pessoas na sala, você incluído");
  EXPECT_EQ(configRoomSizeSentence(1), "Até 1 pessoa na sala, você incluído");
  // The results fit the maximum minus 2, held between 1 and 48: 10 gives 8, 60 gives 48 rather
  // than 58, and 2 gives 1 rather than 0.
  EXPECT_EQ(configRoomSliderStops(10), 8);
  EXPECT_EQ(configRoomSliderStops(60), 48);
  EXPECT_EQ(configRoomSliderStops(2), 1);
  const std::vector<int64_t> presets{600, 900, 1800};
  // A duration found among the presets leaves the custom chip unselected with its generic label.
  // 3900 seconds is no preset, so the chip is selected and shows the time, its minutes padded to
  // two digits.
  EXPECT_EQ(configCustomDurationChip(900, presets).label, "Outro tempo");
  EXPECT_FALSE(configCustomDurationChip(900, presets).selected);
  EXPECT_EQ(configCustomDurationChip(3900, presets).label, "1h05");
  EXPECT_TRUE(configCustomDurationChip(3900, presets).selected);
  EXPECT_EQ(configDurationFloorLine(600),
            "Pelo menos 1 minuto por questão (10min para essa prova).");
  EXPECT_EQ(configSuggestionLine(3600),
            "Para essa quantidade, 1h costuma bastar. Tocar aqui usa esse tempo.");
}

}  // namespace
}  // namespace pexaro
