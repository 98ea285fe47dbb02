// The update dialog's phases and the time-up page under Xvfb.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "core/async/completer.h"
#include "features/screens/time_up/time_up_screen.h"
#include "features/screens/update/desktop_update_dialog.h"
#include "moderation_ui_support.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::PageStage;

// The mandatory flag also picks the version, so a test can tell the two offers apart by their
// number.
DesktopUpdateInfo infoFor(DesktopUpdateMethod method, bool mandatory, bool canAuto) {
  DesktopUpdateInfo info;
  info.version = mandatory ? "6.0.0" : "5.3.0";
  info.method = method;
  info.mandatory = mandatory;
  info.canAutoUpdate = canAuto;
  info.command = "curl -fsSL https://downloads.pexaro.com.br/install.sh | bash";
  return info;
}

// Needs no widgets, so it stands outside the fixture and runs without a display too.
TEST(TimeUpText, LimitPhrases) {
  struct Row {
    std::optional<int> minutes;
    const char* text;
  } rows[] = {{std::nullopt, "um limite"},
              {0, "0 minutos"},
              {45, "45 minutos"},
              {60, "1 hora"},
              {120, "2 horas"},
              {150, "2 h 30 min"},
              {90, "1 h 30 min"}};
  // A missing limit differs from a limit of zero. Whole hours are spelled out, with a singular for
  // 60; otherwise hours and minutes are abbreviated: 150 is 2 × 60 + 30, so "2 h 30 min".
  for (const auto& r : rows) EXPECT_EQ(timeUpLimitText(r.minutes), r.text);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // Without a name the sentence falls back to "Seu responsável".
  EXPECT_EQ(
      timeUpSentence({45, std::nullopt}).rfind("Seu responsável definiu 45 minutos de Pexaro", 0),
      0u);
  EXPECT_EQ(timeUpSentence({60, "Marta"}).rfind("Marta definiu 1 hora", 0), 0u);
}

class UpdateUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  }
};

TEST_F(UpdateUiTest, TimeUpPageInBothLayouts) {
  // Declared outside the loop because the callbacks hold references to them and the count runs
  // across the three pages.
  int checks = 0, signOuts = 0;
  for (int width : {360, 600, 1280}) {
    TimeUpScreen page(
        [] {
          return TimeUpInfo{150, std::string("Marta")};
        },
        [&]() -> Task<void> {
          ++checks;
          co_return;
        },
        [&]() -> Task<void> {
          ++signOuts;
          co_return;
        });
    PageStage stage(page, width);
    EXPECT_TRUE(stage.hasText("O tempo de hoje acabou"));
    EXPECT_TRUE(stage.hasTextContaining("Marta definiu 2 h 30 min de Pexaro por dia."));
    EXPECT_TRUE(stage.hasTextContaining("Precisa de mais tempo hoje?"));
    EXPECT_TRUE(stage.hasText("Conferir de novo"));
    EXPECT_TRUE(stage.hasText("Sair da conta"));
    // False means the page did not take the back press, so it cannot be left that way.
    EXPECT_FALSE(page.handleBack());
    stage.shot("time_up_" + std::to_string(width));
    page.checkAgain();
    // The check is a coroutine; draining the loop lets it finish while its page still exists.
    test::drainMainContext();
  }
  EXPECT_EQ(checks, 3);  // one check per page
}

TEST_F(UpdateUiTest, PhasesButtonsAndTheCommandBox) {
  // Holds the update open: the dialog waits on this future until the test completes it, so the
  // working phase can be inspected for as long as needed.
  auto gate = std::make_shared<Completer<bool>>();
  std::string copied;
  DesktopUpdateDialog dialog(
      infoFor(DesktopUpdateMethod::linuxSystem, false, true),
      [gate](DesktopUpdateInfo, std::function<void(std::optional<double>)>) {
        return gate->future();
      },
      [&](const std::string& t) {
        copied = t;
        return true;
      });
  PageStage stage(dialog, 460, 440);
  EXPECT_TRUE(stage.hasText("Tem versão nova do Pexaro"));
  EXPECT_TRUE(stage.hasText("Você está na 5.0.0 e a nova é a 5.3.0."));
  EXPECT_TRUE(stage.hasTextContaining("Ao clicar em \"Atualizar agora\""));
  EXPECT_TRUE(stage.hasText("Depois"));
  EXPECT_TRUE(stage.hasText("Atualizar manualmente"));
  EXPECT_TRUE(stage.hasText("Atualizar agora"));
  stage.shot("update_idle_460");
  // Starts the update and returns while the gate is still closed, which is why the phase below is
  // working.
  dialog.update();
  stage.settle();
  EXPECT_EQ(dialog.phase(), DesktopUpdateDialog::Phase::working);
  EXPECT_TRUE(stage.hasText("Baixando e instalando…"));
  EXPECT_FALSE(stage.hasText("Depois"));  // no button while working
  EXPECT_FALSE(stage.hasText("Atualizar agora"));
  // False reports that the update did not succeed. The dialog then shows the command to paste and
  // offers the automatic update again.
  gate->complete(false);
  test::runUntil([&] { return dialog.phase() != DesktopUpdateDialog::Phase::working; });
  stage.settle();
  EXPECT_TRUE(stage.hasText("Não deu para atualizar sozinho. Cole isto no terminal:"));
  EXPECT_TRUE(stage.hasText("Atualizar agora"));  // offered again
  dialog.copyCommand();
  // The mark depends on the copy callback, which returned true here; the last test has it return
  // false.
  EXPECT_TRUE(dialog.copied());
  EXPECT_EQ(copied, "curl -fsSL https://downloads.pexaro.com.br/install.sh | bash");
  stage.shot("update_failed_460");
}

TEST_F(UpdateUiTest, MandatoryAppImageAndMissingPkexec) {
  // Declared outside the block so the dialog outlives the stage that displays it. No updater is
  // passed, as this dialog offers no automatic update.
  DesktopUpdateDialog appImage(infoFor(DesktopUpdateMethod::linuxAppImageFile, true, false));
  {
    PageStage stage(appImage, 460, 420);
    EXPECT_TRUE(stage.hasText("Atualização obrigatória"));
    EXPECT_TRUE(stage.hasText("Atualizar manualmente"));
    // Two separate inputs remove these buttons: being mandatory takes away "Depois", and
    // canAutoUpdate being false takes away "Atualizar agora".
    EXPECT_FALSE(stage.hasText("Depois"));
    EXPECT_FALSE(stage.hasText("Atualizar agora"));
    EXPECT_TRUE(stage.hasTextContaining("dê permissão de execução"));
    // Focus on the command does not open it as a selection.
    auto* command = dynamic_cast<Gtk::Label*>(
        test::findWidgetByName(stage.host, "desktop-update-command-text"));
    ASSERT_NE(command, nullptr);
    command->grab_focus();
    stage.settle();
    int start = 0, end = 0;
    // GTK can select a selectable label's whole text when it gains focus. The call returns false
    // when nothing is selected, so start and end are needed only as outputs.
    EXPECT_FALSE(command->get_selection_bounds(start, end));
    stage.shot("update_mandatory_appimage_460");
  }
  // The same install method as in the previous test, but with canAutoUpdate false: the dialog goes
  // straight to the command and its password hint. The updater can be null because no button leads
  // to it.
  DesktopUpdateDialog noPkexec(infoFor(DesktopUpdateMethod::linuxSystem, false, false), nullptr,
                               [](const std::string&) { return false; });
  PageStage stage(noPkexec, 460, 360);
  EXPECT_TRUE(stage.hasText("Cole no terminal e confirme a senha quando ele pedir:"));
  EXPECT_FALSE(stage.hasText("Atualizar agora"));
  noPkexec.copyCommand();
  EXPECT_FALSE(noPkexec.copied());  // the clipboard refused: no check mark
}

}  // namespace
}  // namespace pexaro
