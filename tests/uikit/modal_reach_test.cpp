// The app's dialogs and sheets on short windows: each one keeps to the window, and its primary
// action shows whole on screen, at once or after wheel turns over the modal, and takes a click.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/motion/frame_ticker.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/exports/export_format_sheet.h"
#include "features/screens/simulations/widgets/join/join_room_sheet.h"
#include "features/screens/study_cycle/home/cycle_block_sheets.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/sheets/lock_sheet.h"
#include "features/screens/timer/history/widgets/export_period_sheet.h"
#include "features/screens/timer/widgets/pomodoro_config_panel.h"
#include "features/screens/timer/widgets/timer_dialogs.h"
#include "features/user/settings/widgets/support_sheet.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/overlay_stage.h"

namespace pexaro {
namespace {

// The folder is made on every call, so a render can be written in a fresh build tree; an existing
// folder is left as it is.
std::filesystem::path shots() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "modal-reach";
  std::filesystem::create_directories(dir);
  return dir;
}

// A body much taller than any short window, with no scroller of its own.
Gtk::Widget* tallBody() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  // The gaps alone take 23 x 12 = 276 px, before the height of any text.
  for (int i = 0; i < 24; ++i)
    box->pack_start(*Gtk::make_managed<Gtk::Label>(fmt::format("Linha {} do conteúdo", i + 1)),
                    Gtk::PACK_SHRINK);
  box->show_all();
  return box;
}

// One modal to open and the action to reach in it. `name` becomes part of the PNG's file name, so
// two cases with the same name would overwrite each other's images.
struct ModalCase {
  std::string name;
  // Opens the modal over `page`; a task it starts is kept in `keep`.
  std::function<void(Gtk::Widget& page, std::vector<std::function<void()>>& keep)> open;
  std::string primary;             // the text on its primary action
  // Empty means that `primary` is wanted at every width.
  std::string narrowPrimary = {};  // the sheet's, where narrow windows show other actions
};

// Holds a running task for as long as `keep` lives. The stored function does nothing when called;
// its capture is what owns the handle. The shared_ptr makes that capture copyable, as
// std::function demands, and hiding T lets tasks with different results share one vector.
template <typename T>
void keepTask(std::vector<std::function<void()>>& keep, Task<T> task) {
  auto handle = std::make_shared<test::TaskHandle<T>>(test::launch(std::move(task)));
  keep.push_back([handle] {});
}

// The widgets are made inside `open`, not here, so each window size gets fresh ones.
std::vector<ModalCase> cases() {
  return {
      {"custom-dialog-tall",
       [](Gtk::Widget& page, auto&) {
         CustomDialogConfig c;
         c.title = "Aviso longo";
         c.content = tallBody();
         c.primaryAction = DialogAction::closing("Entendi");
         c.secondaryAction = DialogAction::closing("Voltar");
         CustomDialog::show(page, std::move(c));
       },
       "Entendi"},
      {"plain-dialog-tall",
       [](Gtk::Widget& page, auto&) {
         // The button is the last child under the tall body and the box brings no scroller, so
         // reaching it depends on what the host puts around the content.
         auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
         box->pack_start(*tallBody(), Gtk::PACK_SHRINK);
         box->pack_start(*kitButton("Confirmar", KitButtonKind::filled, [] {}), Gtk::PACK_SHRINK);
         box->show_all();
         OverlayHost::of(page)->showDialog(*box);
       },
       "Confirmar"},
      {"plain-sheet-tall",
       [](Gtk::Widget& page, auto&) {
         auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
         box->pack_start(*tallBody(), Gtk::PACK_SHRINK);
         box->pack_start(*kitButton("Confirmar", KitButtonKind::filled, [] {}), Gtk::PACK_SHRINK);
         box->show_all();
         OverlayHost::of(page)->showSheet(*box);
       },
       "Confirmar"},
      {"desktop-dialog-unscrolled",
       [](Gtk::Widget& page, auto&) {
         DesktopDialogConfig c;
         c.title = "Formulário";
         c.child = tallBody();
         // The tall child comes without a scroller and the dialog is told not to add its own
         // scrolling, while the action is handed over apart from the child.
         c.scrollable = false;
         c.actions = {kitButton("Salvar", KitButtonKind::filled, [] {})};
         DesktopDialog::show(page, *Gtk::make_managed<DesktopDialog>(std::move(c)));
       },
       "Salvar"},
      {"pomodoro-config",
       [](Gtk::Widget& page, auto&) {
         PomodoroConfigPanel::show(page, PomodoroConfig{}, [](const PomodoroConfig&) {});
       },
       "Salvar"},
      {"target-duration", [](Gtk::Widget& page, auto&) { TargetDurationChooser::show(page, 25); },
       "Iniciar", "Tempo livre"},
      {"lock-sheet",
       [](Gtk::Widget& page, auto&) {
         StudyCycleSubject s;
         s.id = "s1";
         s.name = "Matemática";
         LockSheet::show(page, 50, 600, s);
       },
       "Travar"},
      {"support-sheet", [](Gtk::Widget& page, auto&) { SupportBottomSheet::show(page); },
       "Enviar por e-mail"},
      {"join-room", [](Gtk::Widget& page, auto&) { JoinRoomBottomSheet::show(page); },
       "Entrar na Sala"},
      {"export-format",
       [](Gtk::Widget& page, auto& keep) { keepTask(keep, ExportFormatSheet::show(page)); },
       "JSON"},
      {"export-period",
       [](Gtk::Widget& page, auto& keep) {
         keepTask(keep, ExportPeriodSheet::show(page, std::nullopt, ExportFormat::json));
       },
       "Personalizado"},
      {"export-custom-period",
       [](Gtk::Widget& page, auto& keep) {
         keepTask(keep, ExportPeriodSheet::showCustom(page, std::nullopt, ExportFormat::json));
       },
       "Gerar JSON"},
      {"today-minutes",
       [](Gtk::Widget& page, auto& keep) {
         keepTask(keep, TodayMinutesPrompt::show(page, TodayMinutesPrompt::choices(), 60));
       },
       "Hoje não dá"},
  };
}

// Whether all of `w` lies on screen, inside the scrollers and the window around it.
bool whole(Gtk::Widget& w) {
  // Two opposite corners are enough, because the visible area is an upright rectangle: a 100 x 40
  // button is tested at (1, 1) and (99, 39).
  return test::pointOnScreen(w, 1, 1) &&
         test::pointOnScreen(w, w.get_allocated_width() - 1, w.get_allocated_height() - 1);
}

// The innermost scroller of the top modal under its centre line that can still move down.
Gtk::ScrolledWindow* scrollerToTurn(Gtk::Widget& modal, Gtk::Widget& target) {
  // Walks up from the target and stops before the modal. A scroller with no way left to go is
  // passed over, so an outer one gets the turns. If all are at their end the innermost comes back,
  // and null means that no scroller surrounds the target.
  Gtk::ScrolledWindow* best = nullptr;
  for (Gtk::Widget* w = target.get_parent(); w && w != &modal; w = w->get_parent())
    if (auto* s = dynamic_cast<Gtk::ScrolledWindow*>(w)) {
      auto adj = s->get_vadjustment();
      // The half pixel absorbs fractional positions: with upper 900 and page 500 the end is 400,
      // and a value of 399.6 already counts as there.
      if (adj->get_value() < adj->get_upper() - adj->get_page_size() - 0.5) return s;
      best = best ? best : s;
    }
  return best;
}

// Opens `c` in a window of w x h and reaches for its primary action.
void checkReach(const ModalCase& c, int w, int h) {
  // A failed ASSERT leaves only this function, so the caller goes on with the next size or case.
  test::OverlayStage stage(w, h);
  ASSERT_TRUE(stage.laidOut);
  OverlayHost* host = stage.host;
  Gtk::Box* page = stage.page;
  // Declared after `stage`, so it is destroyed first: the task handles go while the window and
  // host still exist.
  std::vector<std::function<void()>> keep;
  c.open(*page, keep);
  ASSERT_TRUE(test::runUntil([&] { return host->modalCount() == 1; }));
  Gtk::Widget* frame = nullptr;
  ASSERT_TRUE(test::runUntil([&] {
    // Searched anew on each turn until a frame is mapped, since a widget can be in the tree before
    // it is shown.
    frame = test::findWidget(*host, [](Gtk::Widget& x) {
      auto ctx = x.get_style_context();
      return (ctx->has_class("modal-dialog") || ctx->has_class("modal-sheet")) && x.get_mapped();
    });
    return frame != nullptr;
  }));
  // Positions are read only once the layout has come to rest; earlier numbers could still change.
  ASSERT_TRUE(test::runUntilSettled(*host));
  int fx = 0, fy = 0;
  // Host coordinates make the frame comparable with the window height: a 600 px frame at 20 ends
  // at 620, inside 640.
  frame->translate_coordinates(*host, 0, 0, fx, fy);
  EXPECT_GE(fy, 0);
  EXPECT_LE(fy + frame->get_allocated_height(), h) << "the modal keeps to the window";
  // The target-duration case looks for "Tempo livre" where DesktopDialog does not apply to the
  // width, and for "Iniciar" elsewhere.
  const std::string& wanted =
      !c.narrowPrimary.empty() && !DesktopDialog::appliesToWidth(w) ? c.narrowPrimary : c.primary;
  // An exact match comes first, so a longer label that merely contains the words is taken only
  // when no widget reads exactly so.
  Gtk::Widget* primary = test::findWidgetByText(*frame, wanted);
  if (!primary) primary = test::findWidgetContainingText(*frame, wanted);
  ASSERT_TRUE(primary) << "no action reads " << wanted;
  // An action already in view needs no turn. The limit of 60 ends the loop when turning does not
  // help, and the check after it then reports the failure. The scroller is chosen again each time,
  // because an inner one may reach its end and leave the rest to an outer one.
  for (int i = 0; i < 60 && !whole(*primary); ++i) {
    Gtk::ScrolledWindow* s = scrollerToTurn(*frame, *primary);
    ASSERT_TRUE(s) << "the primary action is out of reach and nothing scrolls";
    ASSERT_TRUE(test::pointerWheelAt(*s, 6, s->get_allocated_height() / 2.0, true));
    // Without settling, the next whole() could judge the position from before the turn.
    test::runUntilSettled(*host);
  }
  EXPECT_TRUE(whole(*primary)) << "the primary action is out of reach";
  // Rendered after the scrolling, and also when the reach check has failed, so the image shows
  // where the action ended up.
  EXPECT_TRUE(test::renderToPng(*host, shots() / fmt::format("{}-{}x{}.png", c.name, w, h), w, h));
  // The modal is gone before the handles and the stage are destroyed.
  host->closeTopModal();
  ASSERT_TRUE(test::runUntil([&] { return host->modalCount() == 0; }));
}

TEST(ModalReach, PrimaryActionReachableOnShortWindows) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // An app-wide setting, changed only after the skip above, so a skipped run has nothing to
  // restore.
  MotionPreferences::setAppReduced(true);
  for (const ModalCase& c : cases()) {
    for (auto size : {std::pair{1280, 640}, {600, 640}}) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", c.name, size.first, size.second));
      checkReach(c, size.first, size.second);
    }
  }
  // Reached after failed assertions too, as those return from checkReach and not from this test.
  MotionPreferences::setAppReduced(false);
}

}  // namespace
}  // namespace pexaro
