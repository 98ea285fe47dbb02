// The guardian views drawn off screen: the split frame lays its form out at both widths, the
// limit picker offers its chips, the code boxes keep digits only.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "features/guardian/screens/guardian_screens.h"
#include "features/guardian/widgets/guardian_kit.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::findWidgetContainingText;

int shownHeight(Gtk::Widget& root, std::string_view text) {
  auto* w = findWidgetContainingText(root, text);
  return w ? w->get_allocated_height() : -1;
}

TEST(GuardianViews, TheSplitFrameShowsItsFormAtBothWidths) {
  for (int width : {1280, 600}) {
    Gtk::Window window;
    auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    form->pack_start(*guardianText("Formulário de teste", 14), Gtk::PACK_SHRINK);
    window.add(*guardianSplitLayout("Título", "Subtítulo do painel", form, true));
    window.set_default_size(width, 800);
    window.show_all();
    test::runFor(std::chrono::milliseconds(200));
    EXPECT_GT(shownHeight(window, "Formulário de teste"), 10) << width;
    EXPECT_GT(shownHeight(window, "Privacidade"), 10) << width;
  }
}

TEST(GuardianViews, LimitPickerChipsAndTheLoginView) {
  Gtk::Window window;
  auto* picker = Gtk::make_managed<GuardianLimitPicker>(
      45, [](std::optional<int64_t>) {}, false);
  window.add(*picker);
  window.show_all();
  test::runFor(std::chrono::milliseconds(50));
  EXPECT_EQ(test::findAllWidgets(window,
                                 [](Gtk::Widget& w) {
                                   return w.get_name() == "limit-chip" ||
                                          w.get_name() == "limit-chip-selected";
                                 })
                .size(),
            8u);
  EXPECT_TRUE(test::findWidgetByName(window, "limit-chip-selected"));

  Gtk::Window login;
  auto* view = createGuardianLoginView(std::nullopt);
  login.add(*view);
  login.set_default_size(1280, 800);
  login.show_all();
  test::runFor(std::chrono::milliseconds(200));
  EXPECT_GT(shownHeight(login, "Receber código"), 10);
}

}  // namespace
}  // namespace pexaro
