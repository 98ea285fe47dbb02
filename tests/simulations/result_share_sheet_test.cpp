// The result share sheet and card under Xvfb: the actions this machine offers, one run at a
// time, what each outcome tells the student, and the card rendered as a 1080 x 1920 PNG whose
// QR code a reader decodes to the product's address.
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/async/completer.h"
#include "core/build_config.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/widgets/overlay_host.h"
#include "features/exports/card_share_actions.h"
#include "features/exports/story_capture_service.h"
#include "features/screens/simulations/widgets/results/result_share_card.h"
#include "features/screens/simulations/widgets/results/result_share_sheet.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/qr_read.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// Runs once before the first test of the program, and does nothing without a display.
struct ShareUiKit : ::testing::Environment {
  void SetUp() override {
    if (test::gtkAvailable()) prepareUiKit();
  }
};
// The variable exists only so that the registration happens during static initialisation, before
// the tests run. GoogleTest takes ownership of the environment and deletes it.
const auto* const kShareUiKit = ::testing::AddGlobalTestEnvironment(new ShareUiKit);

// The hub's view tests write to the same folder, so the file names here all begin with "share-".
std::filesystem::path shareShotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations";
  std::filesystem::create_directories(dir);
  return dir;
}

// Until every shown window's layout has come to rest (the work of the last step done and laid
// out), not a number of loop turns.
void sharePump() {
  // EXPECT and not ASSERT: the stage calls this from its constructor and destructor, where the
  // return inside ASSERT would not compile. A timeout is recorded and the test goes on.
  EXPECT_TRUE(test::runUntilWindowsSettled());
}

// An action whose availability and outcome the test sets; calls can be held until released.
struct ShareFakeAction : CardShareAction {
  std::string name;
  bool available = true;
  // When set, the answer is whatever the completer is given, and `available` is not read.
  std::shared_ptr<Completer<bool>> availabilityGate;
  // Holds execute() open in the same way; the completer's result then replaces `outcome`.
  std::shared_ptr<Completer<CardShareResult>> gate;
  CardShareResult outcome = CardShareResult::success();
  bool throws = false;
  // Not owned. It must outlive the action's calls, and null means no log.
  std::vector<std::string>* log = nullptr;
  std::vector<std::string> received;

  explicit ShareFakeAction(std::string n) : name(std::move(n)) {}
  std::string label() const override { return name; }
  char32_t icon() const override { return 0xE0B2; }
  Task<bool> isAvailable() override {
    if (log) log->push_back("ask " + name);
    if (availabilityGate) co_return co_await availabilityGate->future();
    co_return available;
  }
  Task<CardShareResult> execute(std::string png) override {
    // Recorded before the throw and before the wait, so a call counts even when it fails or is
    // still held.
    received.push_back(png);
    if (throws) throw std::runtime_error("quebrou");
    if (gate) co_return co_await gate->future();
    co_return outcome;
  }
};

// One finished exam that the tests copy and alter. It always has a standing, so callers may change
// its rank without a check.
SimulationResultModel shareSheetResult() {
  SimulationResultModel r;
  r.roomTitle = "Revisão OBMEP da turma";
  r.total = 10;
  r.correct = 8;
  r.scorePct = 80;
  r.medal = "silver";
  r.xpEarned = 100;
  SimulationStanding st;
  st.rank = 1;
  st.rankedTotal = 4;
  r.standing = st;
  for (int i = 1; i <= 10; ++i) {
    // Question 5 gets no record, and 3 and 7 are wrong, so the sample covers right, wrong and
    // unanswered.
    if (i == 5) continue;
    SimulationAnswerResult a;
    a.questionNumber = i;
    a.isCorrect = i != 3 && i != 7;
    r.answers.push_back(a);
  }
  return r;
}

// The content stays with the caller: here it is a box declared before the stage, which therefore
// outlives it. The window is offscreen, so the shared display's pointer and other windows don't
// reach it.
struct ShareStage {
  Gtk::OffscreenWindow window;
  OverlayHost* host = nullptr;
  explicit ShareStage(Gtk::Widget& content, int width = 1280, int height = 900) {
    host = Gtk::make_managed<OverlayHost>();
    host->setContent(content);
    host->set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(*host);
    window.show_all();
    sharePump();
  }
  ~ShareStage() {
    // Messages are dismissed for the whole program, not for this window, so none is left over for
    // the next test. This happens while the host still exists, and the content is detached last.
    AppMessage::dismissAll();
    host->settleAnimations();
    sharePump();
    window.remove();
  }
  bool shows(std::string_view text) {
    return test::findWidgetContainingText(window, text) != nullptr;
  }
};

class ResultShareSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  }
};

TEST_F(ResultShareSheetTest, AvailabilityIsAskedInOrderAndKeepsTheOrder) {
  std::vector<std::string> log;
  auto save = std::make_shared<ShareFakeAction>("Salvar PNG");
  auto story = std::make_shared<ShareFakeAction>("Compartilhar nos Stories");
  auto copy = std::make_shared<ShareFakeAction>("Copiar imagem");
  story->available = false;
  // Only the first action is held. The others would answer at once, so if they were asked in
  // parallel their names would already be in the log.
  save->availabilityGate = std::make_shared<Completer<bool>>();
  for (auto* a : {save.get(), story.get(), copy.get()}) a->log = &log;
  Gtk::Box page;
  ShareStage stage(page);
  auto* sheet = Gtk::make_managed<ResultShareSheet>(shareSheetResult(), false, 800,
                                                    ResultShareSheet::Actions{save, story, copy});
  page.pack_start(*sheet);
  page.show_all();
  sharePump();
  // One after another: the second is asked only once the first has answered.
  EXPECT_EQ(log, std::vector<std::string>{"ask Salvar PNG"});
  // No list at all yet, which differs from an empty list and is what keeps the spinner up.
  EXPECT_FALSE(sheet->available());
  EXPECT_TRUE(test::findWidgetByName(*sheet, "share-actions-spinner"));
  save->availabilityGate->complete(true);
  sharePump();
  EXPECT_EQ(log, (std::vector<std::string>{"ask Salvar PNG", "ask Compartilhar nos Stories",
                                           "ask Copiar imagem"}));
  ASSERT_TRUE(sheet->available());
  // The story action was asked but said no, so it drops out and the other two keep their order.
  ASSERT_EQ(sheet->available()->size(), 2u);
  EXPECT_EQ((*sheet->available())[0]->label(), "Salvar PNG");
  EXPECT_EQ((*sheet->available())[1]->label(), "Copiar imagem");
  EXPECT_TRUE(stage.shows("Copiar imagem"));
  EXPECT_FALSE(stage.shows("Compartilhar nos Stories"));
  EXPECT_TRUE(
      test::renderToPng(*stage.host, shareShotDir() / "share-sheet-narrow-600.png", 600, 900));
}

TEST_F(ResultShareSheetTest, OneActionAtATimeWithA1080By1920Card) {
  auto save = std::make_shared<ShareFakeAction>("Salvar PNG");
  auto copy = std::make_shared<ShareFakeAction>("Copiar imagem");
  // Keeps the first run open for as long as the test needs to try a second one.
  save->gate = std::make_shared<Completer<CardShareResult>>();
  Gtk::Box page;
  ShareStage stage(page);
  auto* sheet = Gtk::make_managed<ResultShareSheet>(shareSheetResult(), true, 1000,
                                                    ResultShareSheet::Actions{save, copy});
  std::vector<ResultShareSheet::Notice> told;
  sheet->setNotifier([&](const ResultShareSheet::Notice& n) { told.push_back(n); });
  page.pack_start(*sheet);
  page.show_all();
  sharePump();
  // The desktop preview: the screen height less 200, 9:16.
  int cardW = 0, cardH = 0;
  sheet->card().get_size_request(cardW, cardH);
  // The limit of 600 applies, since 1000 less 200 would be 800. The width is 600 x 9 / 16 = 337.5,
  // rounded up to 338.
  EXPECT_EQ(cardW, 338);
  EXPECT_EQ(cardH, 600);

  // Started without waiting for its end, so the sheet can be looked at while the action is held.
  auto first = test::launch(sheet->run(save));
  sharePump();
  EXPECT_EQ(sheet->runningLabel(), "Salvar PNG");
  EXPECT_TRUE(test::findWidgetByName(*sheet, "share-action-spinner"));
  auto second = test::launch(sheet->run(copy));
  sharePump();
  // The refused run finishes at once and does not queue behind the first.
  EXPECT_TRUE(second.done());
  EXPECT_TRUE(copy->received.empty()) << "a second run while one is under way does nothing";
  ASSERT_EQ(save->received.size(), 1u);
  const std::string& png = save->received[0];
  // Width and height take bytes 16 to 23 of a PNG, after the 8-byte signature and the length and
  // type of the first chunk. The size is checked before they are read.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG numbers are big-endian. The casts matter because char may be signed: the low byte of 1920
  // (0x0780) is 0x80, which would become negative and spoil the upper bits.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 1080u);
  EXPECT_EQ(be32(20), 1920u);

  save->gate->complete(CardShareResult::success("Salvo em /tmp/pexaro_carta_1.png"));
  sharePump();
  EXPECT_TRUE(first.done());
  // The label clears when the action ends, which frees the sheet for another run.
  EXPECT_FALSE(sheet->runningLabel());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_FALSE(told[0].error);
  EXPECT_EQ(told[0].text, "Salvo em /tmp/pexaro_carta_1.png");
  EXPECT_TRUE(
      test::renderToPng(*stage.host, shareShotDir() / "share-sheet-desktop-1280.png", 1280, 900));
}

TEST_F(ResultShareSheetTest, WhatEachOutcomeTellsTheStudent) {
  // The outcome goes into the action, the text is what the notifier must receive. A null text
  // stands for silence, as after a dialog the student closed.
  struct Case {
    const char* name;
    CardShareResult outcome;
    bool throws;
    const char* toast;  // none: no toast at all
  } cases[] = {
      {"ok without a message", CardShareResult::success(), false, "Pronto!"},
      {"ok with its message", CardShareResult::success("Imagem copiada!"), false,
       "Imagem copiada!"},
      {"failure with its text", CardShareResult::failure("Não foi possível copiar a imagem."),
       false, "Não foi possível copiar a imagem."},
      {"failure without text", CardShareResult{}, false, "Algo deu errado."},
      {"an action that throws", CardShareResult::success(), true, "Algo deu errado."},
      {"a closed dialog", CardShareResult::cancel(), false, nullptr},
  };
  Gtk::Box page;
  ShareStage stage(page, 600);
  for (const auto& c : cases) {
    // Each case has its own action, sheet and list, so a notice can't be counted for another case.
    auto action = std::make_shared<ShareFakeAction>("Ação");
    action->outcome = c.outcome;
    action->throws = c.throws;
    auto* sheet = Gtk::make_managed<ResultShareSheet>(shareSheetResult(), false, 800,
                                                      ResultShareSheet::Actions{action});
    std::vector<ResultShareSheet::Notice> told;
    sheet->setNotifier([&](const ResultShareSheet::Notice& n) { told.push_back(n); });
    page.pack_start(*sheet);
    page.show_all();
    sharePump();
    auto run = test::launch(sheet->run(action));
    sharePump();
    EXPECT_TRUE(run.done()) << c.name;
    // The exception thrown in execute() has to end inside run() and come out as a notice, not as a
    // failed task.
    EXPECT_FALSE(run.failed()) << c.name << ": nothing escapes the tap";
    EXPECT_FALSE(sheet->runningLabel()) << c.name;
    if (!c.toast) {
      EXPECT_TRUE(told.empty()) << c.name;
    } else {
      ASSERT_EQ(told.size(), 1u) << c.name;
      EXPECT_EQ(told[0].text, c.toast) << c.name;
      // The throwing case carries a successful outcome that is never returned, so the throw has to
      // count as an error of its own.
      EXPECT_EQ(told[0].error, !c.outcome.ok || c.throws) << c.name;
    }
    // The sheet leaves the page before it is deleted. The run has finished by then, and `told`,
    // which the notifier refers to, is still in scope.
    page.remove(*sheet);
    delete sheet;
  }
}

// A value in range and the limits. Desktop: 500 less 200 would be 300 and is raised to 380.
// Narrow: 800 gives 448, which is 56 %, while 300 is held at 300 and 2000 at 560.
TEST_F(ResultShareSheetTest, PreviewHeights) {
  EXPECT_DOUBLE_EQ(ResultShareSheet::previewHeight(true, 1000), 600);
  EXPECT_DOUBLE_EQ(ResultShareSheet::previewHeight(true, 500), 380);
  EXPECT_DOUBLE_EQ(ResultShareSheet::previewHeight(false, 800), 448);
  EXPECT_DOUBLE_EQ(ResultShareSheet::previewHeight(false, 300), 300);
  EXPECT_DOUBLE_EQ(ResultShareSheet::previewHeight(false, 2000), 560);
}

// Saved as the student would get it: a 1080 x 1920 PNG whose QR code reads as the address.
TEST_F(ResultShareSheetTest, SavedCardIsAStoryImageWhoseQrCodeDecodes) {
  // The shell returns 0 only when the program is found. A missing reader fails the test and
  // doesn't skip it, so the QR check can't silently drop out.
  ASSERT_EQ(std::system("command -v zbarimg >/dev/null 2>&1"), 0)
      << "zbarimg (zbar-tools) is one of the project's packages";
  const auto dir = shareShotDir();
  test::TempDir own;
  struct Card {
    const char* file;
    SimulationResultModel result;
  };
  // 17 of 45 is 37.8 %, shown as 38. Second of two with no medal is the lost duel.
  auto enemDuel = shareSheetResult();
  enemDuel.simulationType = "enem";
  enemDuel.mode = "duel";
  enemDuel.total = 45;
  enemDuel.scorePct = 38;
  enemDuel.correct = 17;
  enemDuel.medal.reset();
  enemDuel.standing->rank = 2;
  enemDuel.standing->rankedTotal = 2;
  // Covers a large exam and a card without a standing.
  auto big = shareSheetResult();
  big.total = 90;
  big.standing.reset();
  big.medal = "gold";
  for (const auto& card :
       {Card{"share-card-room.png", shareSheetResult()}, Card{"share-card-enem-duel.png", enemDuel},
        Card{"share-card-90.png", big}}) {
    // Saved to and read back from a folder of this test's own; a copy is kept for a look.
    const auto path = own.path() / card.file;
    // Stands in for the file dialog: it gets the suggested name and answers with the path to save
    // to. rfind(prefix, 0) is 0 only when the name begins with the prefix.
    SaveCardAction save("carta", [path](std::string name) -> Task<std::optional<std::string>> {
      EXPECT_EQ(name.rfind("pexaro_carta_", 0), 0u);
      co_return path.string();
    });
    ResultShareCard view(card.result);
    // The card is captured directly, without being put in a window by the test.
    auto png = test::runTask(StoryCaptureService::captureBytes(&view, 3));
    ASSERT_TRUE(png) << card.file;
    auto saved = test::runTask(save.execute(*png));
    ASSERT_TRUE(saved.ok) << card.file;
    // Read back from the saved file and not from the bytes in memory, so the action's writing is
    // covered too. An unreadable file throws here.
    auto image = Gdk::Pixbuf::create_from_file(path.string());
    EXPECT_EQ(image->get_width(), 1080) << card.file;
    EXPECT_EQ(image->get_height(), 1920) << card.file;
    EXPECT_EQ(test::zbarDecode(path), build::kWebsiteUrl) << card.file;
    // Copies from earlier runs are still in the folder; without overwrite_existing, copy_file
    // would throw on them.
    std::filesystem::copy_file(path, dir / card.file,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace pexaro
