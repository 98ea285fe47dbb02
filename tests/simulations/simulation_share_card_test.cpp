// What the result share card shows, and the share actions the desktop offers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/platform/desktop_glue.h"
#include "features/exports/card_share_actions.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/widgets/results/result_share_card_rules.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

SimulationResultModel shareResult(int64_t total,
                                  std::vector<std::pair<int64_t, bool>> answers = {}) {
  SimulationResultModel r;
  r.total = total;
  r.correct = 0;
  r.scorePct = 0;
  for (auto [n, ok] : answers) {
    SimulationAnswerResult a;
    a.questionNumber = n;
    a.isCorrect = ok;
    r.answers.push_back(a);
    if (ok) r.correct = *r.correct + 1;
  }
  return r;
}

TEST(ShareCardRules, DotSidesByQuestionCount) {
  struct Case {
    int64_t total;
    double side;
  } cases[] = {{1, 18},  {20, 18}, {21, 13}, {40, 13}, {41, 10},
               {60, 10}, {61, 0},  {0, 0},   {-3, 0},  {90, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(shareDotSide(c.total), c.side) << c.total;
    const auto model = ShareCardModel::of(shareResult(c.total), {});
    EXPECT_EQ(model.dots.size(), c.side > 0 ? static_cast<std::size_t>(c.total) : 0u) << c.total;
  }
}

TEST(ShareCardRules, DotsFollowQuestionNumbersNotListOrder) {
  // Question 5 of 10 was never answered; the list arrives out of order, with a number outside
  // the exam that must be ignored.
  auto r = shareResult(10, {{10, true},
                            {1, true},
                            {2, false},
                            {3, true},
                            {4, true},
                            {6, false},
                            {7, true},
                            {8, true},
                            {9, false},
                            {42, true}});
  const auto dots = shareDots(r);
  ASSERT_EQ(dots.size(), 10u);
  EXPECT_EQ(dots[0], ShareDot::correct);
  EXPECT_EQ(dots[1], ShareDot::wrong);
  EXPECT_EQ(dots[4], ShareDot::blank);
  EXPECT_EQ(dots[9], ShareDot::correct);
  // Rows of at most as many as fit in the content width, centred by the painter.
  EXPECT_EQ(shareDotRows(10, 18, 308), (std::vector<int>{10}));
  EXPECT_EQ(shareDotRows(60, 10, 308), (std::vector<int>{20, 20, 20}));
  EXPECT_EQ(shareDotRows(40, 13, 308), (std::vector<int>{17, 17, 6}));
}

TEST(ShareCardRules, PillsInOrderAndOnlyWhenPresent) {
  auto r = shareResult(8);
  r.medal = "gold";
  SimulationStanding st;
  st.rank = 1;
  st.rankedTotal = 8;
  r.standing = st;
  r.xpEarned = 120;
  auto m = ShareCardModel::of(r, {});
  ASSERT_EQ(m.pills.size(), 3u);
  EXPECT_EQ(m.pills[0].text, "Medalha de ouro");
  EXPECT_EQ(m.pills[0].medalAsset, "assets/bradges/medal-gold.svg");
  EXPECT_EQ(m.pills[0].tone, Color(0xFFECC855));
  EXPECT_EQ(m.pills[1].text, "1º de 8");
  EXPECT_EQ(m.pills[1].tone, Color(0xFFECC855));
  EXPECT_EQ(m.pills[2].text, "+120 XP");

  r.medal = "platinum";
  r.standing->rank = 3;
  r.xpEarned = 0;
  m = ShareCardModel::of(r, {});
  ASSERT_EQ(m.pills.size(), 2u);
  EXPECT_EQ(m.pills[0].text, "Medalha de ");
  EXPECT_TRUE(m.pills[0].greyMedal);
  EXPECT_EQ(m.pills[0].medalAsset, "assets/bradges/medal-bronze.svg");
  EXPECT_EQ(m.pills[0].tone, Color(0xFF808080));
  EXPECT_EQ(m.pills[1].text, "3º de 8");
  EXPECT_EQ(m.pills[1].tone, Color(0xFFAB68C4));
  // Second place and below carry the users icon, first place its own.
  auto winner = shareResult(8);
  winner.standing = SimulationStanding{};
  winner.standing->rank = 1;
  EXPECT_NE(m.pills[1].icon, ShareCardModel::of(winner, {}).pills[0].icon);

  r.medal.reset();
  r.standing.reset();
  r.xpEarned.reset();
  EXPECT_TRUE(ShareCardModel::of(r, {}).pills.empty());
}

TEST(ShareCardRules, KindTitleScoreAndFooter) {
  auto r = shareResult(15);
  r.correct = 13;
  r.scorePct = 87;
  r.simulationType = "enem";
  r.roomTitle = "ENEM Natureza";
  auto m = ShareCardModel::of(r, {"Mandou muito bem", Color(0xFF4CAF50), 0xE412});
  EXPECT_EQ(m.kindWord, "ENEM");
  EXPECT_EQ(m.scoreText, "87%");
  EXPECT_EQ(m.correctLine, "13 de 15 certas");
  EXPECT_EQ(m.scoreTone, Color(0xFF4CAF50));
  EXPECT_DOUBLE_EQ(m.progress, 0.87);
  EXPECT_EQ(m.headline.title, "Mandou muito bem");

  r.simulationType = "olympiad";
  EXPECT_EQ(ShareCardModel::of(r, {}).kindWord, "SIMULADO");
  r.mode = "duel";
  m = ShareCardModel::of(r, {});
  EXPECT_FALSE(m.kindWord);
  EXPECT_EQ(m.mode, SimulationMode::duel);

  // Null score and correct count read as 0; the ring never overflows.
  r.scorePct.reset();
  r.correct.reset();
  m = ShareCardModel::of(r, {});
  EXPECT_EQ(m.scoreText, "0%");
  EXPECT_EQ(m.correctLine, "0 de 15 certas");
  r.scorePct = 140;
  EXPECT_DOUBLE_EQ(ShareCardModel::of(r, {}).progress, 1.0);

  for (auto [pct, tone] : std::vector<std::pair<int64_t, uint32_t>>{
           {70, 0xFF4CAF50}, {69, 0xFFFFA726}, {40, 0xFFFFA726}, {39, 0xFFEF5350}})
    EXPECT_EQ(shareScoreTone(pct), Color(tone)) << pct;

  EXPECT_EQ(m.footerTitle, "Bora treinar junto?");
  EXPECT_EQ(m.qrText, build::kWebsiteUrl);
  EXPECT_EQ(m.webAddress.find("://"), std::string::npos);
  EXPECT_NE(std::string(build::kWebsiteUrl).find(m.webAddress), std::string::npos);
}

// ---- the share actions

std::string readWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CardShareActions, SaveAsksForAPathAndAClosedDialogIsACancel) {
  test::FakeClock clock;
  test::TempDir dir("share-save");
  std::vector<std::string> suggested;
  std::optional<std::string> answer;
  SaveCardAction save("carta", [&](std::string name) -> Task<std::optional<std::string>> {
    suggested.push_back(name);
    auto a = answer;
    co_return a;
  });
  EXPECT_EQ(save.label(), "Salvar PNG");
  EXPECT_TRUE(runTask(save.isAvailable()));

  auto closed = runTask(save.execute("\x89PNG"));
  EXPECT_TRUE(closed.cancelled);
  EXPECT_FALSE(closed.ok);
  EXPECT_FALSE(closed.error);
  ASSERT_EQ(suggested.size(), 1u);
  EXPECT_EQ(suggested[0], "pexaro_carta_" + std::to_string(clock.nowMs()) + ".png");

  answer = (dir.path() / "minha-carta.png").string();
  auto saved = runTask(save.execute("\x89PNG-bytes"));
  EXPECT_TRUE(saved.ok);
  EXPECT_EQ(saved.message, "Salvo em " + *answer);
  ASSERT_TRUE(saved.action);
  EXPECT_EQ(saved.action->label, "Abrir pasta");
  EXPECT_EQ(readWhole(*answer), "\x89PNG-bytes");

  // A path naming a folder cannot take the file.
  std::filesystem::create_directories(dir.path() / "pasta.png");
  answer = (dir.path() / "pasta.png").string();
  auto failed = runTask(save.execute("x"));
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.cancelled);
  EXPECT_EQ(failed.error, "Não foi possível salvar a imagem.");
}

TEST(CardShareActions, SaveReportsADialogThatCannotOpen) {
  SaveCardAction save("carta", [](std::string) -> Task<std::optional<std::string>> {
    throw std::runtime_error("no_engine");
    co_return std::nullopt;
  });
  auto r = runTask(save.execute("x"));
  EXPECT_EQ(r.error, "Não foi possível salvar a imagem.");
}

TEST(CardShareActions, CopySaysCopiedOnlyWhenTheToolTookTheImage) {
  bool exitsWell = false;
  std::vector<std::vector<std::string>> ran;
  ImageClipboard::setForTesting([](const std::string& tool) { return tool == "xclip"; },
                                [&](const std::vector<std::string>& argv, int) {
                                  ran.push_back(argv);
                                  return exitsWell;
                                });
  unsetenv("WAYLAND_DISPLAY");
  CopyCardAction copy;
  EXPECT_TRUE(runTask(copy.isAvailable()));
  auto failed = runTask(copy.execute("png"));
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, "Não foi possível copiar a imagem.");
  exitsWell = true;
  auto copied = runTask(copy.execute("png"));
  EXPECT_TRUE(copied.ok);
  EXPECT_EQ(copied.message, "Imagem copiada!");
  ASSERT_EQ(ran.size(), 2u);
  // An argument vector of the tool itself: no shell between the app and the clipboard.
  EXPECT_EQ(ran[0].front(), "xclip");

  ImageClipboard::setForTesting([](const std::string&) { return false; },
                                [](const std::vector<std::string>&, int) { return true; });
  EXPECT_FALSE(runTask(CopyCardAction().isAvailable()));
  ImageClipboard::resetForTesting();
}

TEST(CardShareActions, StoryAndSystemShareAreNotOnTheDesktop) {
  InstagramStoryAction story;
  SystemShareAction share("carta", "Minha carta Pexaro 🔥");
  EXPECT_FALSE(runTask(story.isAvailable()));
  EXPECT_FALSE(runTask(share.isAvailable()));
  EXPECT_EQ(runTask(story.execute("png")).error, "Não foi possível abrir o Instagram.");
  EXPECT_EQ(runTask(share.execute("png")).error, "Não foi possível compartilhar.");
  EXPECT_EQ(InstagramStoryAction::errorText("INSTAGRAM_NOT_INSTALLED"),
            "Instagram não está instalado neste aparelho.");
  EXPECT_EQ(InstagramStoryAction::errorText("FILE_PROVIDER_ERROR"),
            "Não foi possível preparar a imagem para compartilhar.");
}

}  // namespace
}  // namespace pexaro
