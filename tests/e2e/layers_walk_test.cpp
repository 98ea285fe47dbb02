// What floats over the pages, walked as a person does through the X server: tooltips (GTK's own
// and the app's) with one boxed look that never cover what their control opened and go when it
// closes; dialogs, sheets and menus that give the keys back to the control that opened them.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/time/clock.h"
#include "core/utils/app_message.h"
#include "core/utils/study_day.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/guardian_walk_steps.h"
#include "e2e/walk_clock.h"
#include "e2e/x_input.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/screens/questions/screens/tabs/bank_tabs.h"
#include "features/screens/questions/widgets/questions_search_bar.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "features/user/auth/screens/auth_page.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/widgets/onboarding_screen.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

AppRunOptions layersOptions(int width) {
  AppRunOptions options;
  options.width = width;
  options.height = width < 700 ? 900 : 760;
  options.personInput = true;
  options.engineView = true;
  options.limit = std::chrono::seconds(300);
  return options;
}

// What holds the keys now, for messages.
std::string lwFocus(AppRun& run) {
  Gtk::Widget* f = run.window().get_focus();
  if (!f) return "nothing";
  std::string out = G_OBJECT_TYPE_NAME(f->gobj());
  for (Gtk::Widget* p = f; p; p = p->get_parent())
    if (!p->get_name().empty() && !g_str_has_prefix(p->get_name().c_str(), "gtkmm__") &&
        !g_str_has_prefix(p->get_name().c_str(), "Gtk")) {
      out += " in \"" + std::string(p->get_name()) + "\"";
      break;
    }
  return out;
}

// Whether the keys are on `w` or on a control inside it.
bool lwKeysOn(AppRun& run, Gtk::Widget& w) {
  Gtk::Widget* f = run.window().get_focus();
  return f && (f == &w || f->is_ancestor(w));
}

// GTK's own tooltip window when it shows `text` (null when none does).
GtkWidget* lwNativeTooltip(const std::string& text) {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* l = windows; l && !found; l = l->next) {
    GtkWidget* w = GTK_WIDGET(l->data);
    if (!gtk_widget_get_mapped(w) ||
        gtk_window_get_type_hint(GTK_WINDOW(w)) != GDK_WINDOW_TYPE_HINT_TOOLTIP)
      continue;
    if (findWidgetContainingText(*Glib::wrap(w), text)) found = w;
  }
  g_list_free(windows);
  return found;
}

// `w`'s box on the screen.
Gdk::Rectangle lwOnScreen(GtkWidget* w) {
  GtkWidget* top = gtk_widget_get_toplevel(w);
  int x = 0, y = 0, ox = 0, oy = 0;
  gtk_widget_translate_coordinates(w, top, 0, 0, &x, &y);
  gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
  return Gdk::Rectangle(ox + x, oy + y, gtk_widget_get_allocated_width(w),
                        gtk_widget_get_allocated_height(w));
}

// The X pointer brought onto the middle of `w` (plus an offset), waited until the app read it.
bool lwHover(AppRun& run, Gtk::Widget& w, int dx = 0, int dy = 0) {
  GdkWindow* top = gtk_widget_get_window(GTK_WIDGET(run.window().gobj()));
  const Gdk::Rectangle r = lwOnScreen(w.gobj());
  const xinput::Mark m =
      xinput::move(top, r.get_x() + r.get_width() / 2 + dx, r.get_y() + r.get_height() / 2 + dy);
  return run.waitFor([&] { return xinput::handled(m); }, std::chrono::seconds(20));
}

// The X pointer brought onto the widget named `name` until `shown` holds, the widget looked for
// again when the screen made it anew meanwhile (a list that finished loading); the widget found.
Gtk::Widget* lwHoverUntil(AppRun& run, const std::string& name,
                          const std::function<bool(Gtk::Widget&)>& shown) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    Gtk::Widget* w = nullptr;
    if (!run.waitFor([&] { return (w = run.named(name)) != nullptr; })) return nullptr;
    run.reveal(*w);
    run.awaitLayout();
    if (run.named(name) != w) continue;
    auto alive = std::make_shared<bool>(true);
    g_signal_connect_data(
        w->gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer p) {
          **static_cast<std::shared_ptr<bool>*>(p) = false;
        }),
        new std::shared_ptr<bool>(alive),
        [](gpointer p, GClosure*) { delete static_cast<std::shared_ptr<bool>*>(p); },
        GConnectFlags(0));
    if (!lwHover(run, *w)) return nullptr;
    if (run.waitFor([&] { return *alive && shown(*w); }, std::chrono::seconds(8)) && *alive)
      return w;
  }
  return nullptr;
}

// The screen as the X server shows it over the app's window (GTK's tooltip is a window of its
// own, above the app's), written to the walk's folder.
std::filesystem::path lwScreenShot(AppRun& run, const std::string& walk, const std::string& name) {
  run.awaitLayout();
  GdkWindow* top = gtk_widget_get_window(GTK_WIDGET(run.window().gobj()));
  int ox = 0, oy = 0;
  gdk_window_get_origin(top, &ox, &oy);
  const int w = run.window().get_allocated_width(), h = run.window().get_allocated_height();
  GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), ox, oy, w, h);
  const auto file = e2eOutputDir(walk) / (name + "-" + std::to_string(w) + ".png");
  EXPECT_TRUE(pixels) << "the screen could not be read";
  if (pixels) {
    EXPECT_TRUE(gdk_pixbuf_save(pixels, file.c_str(), "png", nullptr, nullptr)) << file;
    g_object_unref(pixels);
  }
  return file;
}

// Of the pixels of `box` (screen coordinates) in the picture of the window, the share painted in
// the tooltip's own colour: a boxed tooltip fills most of its box with it, a bare label none.
double lwBoxShare(AppRun& run, const std::filesystem::path& png, const Gdk::Rectangle& box) {
  GdkWindow* top = gtk_widget_get_window(GTK_WIDGET(run.window().gobj()));
  int ox = 0, oy = 0;
  gdk_window_get_origin(top, &ox, &oy);
  const int x0 = box.get_x() - ox, y0 = box.get_y() - oy;
  const int area = std::max(1, box.get_width() * box.get_height());
  const PngPixels p = readPng(png);
  const int fill =
      p.count(x0, y0, x0 + box.get_width(), y0 + box.get_height(), [](int r, int g, int b) {
        return std::abs(r - 0x2E) <= 3 && std::abs(g - 0x2E) <= 3 && std::abs(b - 0x2E) <= 3;
      });
  return static_cast<double>(fill) / area;
}

// Signed in as the demo student with the entry dialogs put away, then at `location`.
void lwSignInAt(AppRun& run, const std::string& location) {
  signInAs(run, "aluna@pexaro.dev");
  ASSERT_TRUE(run.waitForLocation("/hoje"));
  putAwayEntryDialogs(run);
  run.rpc("dismiss_study_checkin", {{"p_block_id", nullptr}});
  if (location.empty()) return;
  run.router().push(location);
  ASSERT_TRUE(run.waitForLocation(location));
}

// Signed in as lwSignInAt leaves her, then on her ENEM group's page, whose id it gives.
void lwOpenEnemGroup(AppRun& run, std::string& groupId) {
  ASSERT_NO_FATAL_FAILURE(lwSignInAt(run, ""));
  const auto groups = run.select("study_cycle_groups", {{"label", "ENEM"}});
  ASSERT_FALSE(groups.empty());
  groupId = groups[0]["id"].get<std::string>();
  const std::string location = "/ciclo-de-estudos/" + groupId;
  run.router().push(location);
  ASSERT_TRUE(run.waitForLocation(location));
}

// The pop-up menu shown now (null when none).
Gtk::Popover* lwMenu(AppRun& run) {
  Gtk::Popover* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* l = windows; l && !found; l = l->next)
    found = dynamic_cast<Gtk::Popover*>(findWidget(*Glib::wrap(GTK_WIDGET(l->data)), [](auto& w) {
      return w.get_mapped() && dynamic_cast<Gtk::Popover*>(&w) &&
             w.get_style_context()->has_class("popup-menu");
    }));
  g_list_free(windows);
  (void)run;
  return found;
}

class TooltipWalk : public ::testing::TestWithParam<int> {};

// The app's own tooltip ("Atualizar" on the achievements) and GTK's ("Opções da matéria" on a
// subject of a study group) show one boxed look under the X pointer; a click on the subject's
// button opens its menu, and GTK's tooltip never comes back over it while the pointer rests and
// moves on the button; Esc closes the menu, no tooltip stays, and the keys are on the button.
TEST_P(TooltipWalk, OneBoxedLookAndNeverOverWhatItsControlOpened) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string walk = "layers-tooltip-" + std::to_string(width);
  runApp(home, backend, walk, layersOptions(width), [&](AppRun& run) {
    std::string groupId;
    ASSERT_NO_FATAL_FAILURE(lwOpenEnemGroup(run, groupId));
    StudyGroupDetailScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      screen = dynamic_cast<StudyGroupDetailScreen*>(findWidget(run.window(), [](auto& w) {
        return w.get_mapped() && dynamic_cast<StudyGroupDetailScreen*>(&w);
      }));
      return screen && screen->cycle().state() && !screen->blocks().loading() &&
             (screen->body() == StudyGroupDetailScreen::Body::narrow ||
              screen->body() == StudyGroupDetailScreen::Body::wide);
    }));
    ASSERT_TRUE(run.awaitLayout());

    // The app's own tooltip on the bar's "Mais opções": a box of the theme's look.
    const std::string barMenu =
        run.named("group-desktop-menu") ? "group-desktop-menu" : "group-menu";
    OverlayHost* host = nullptr;
    Gtk::Widget* options = lwHoverUntil(run, barMenu, [&](Gtk::Widget& w) {
      host = OverlayHost::of(w);
      return host && host->tooltip() && host->tooltip()->get_mapped() &&
             host->tooltipTarget() == &w && host->tooltip()->get_allocated_width() > 1;
    });
    ASSERT_TRUE(options) << "no tooltip under the pointer on \"Mais opções\"";
    ASSERT_TRUE(run.awaitLayout());
    const auto own = lwScreenShot(run, walk, "tooltip-own");
    const Gdk::Rectangle ownBox = lwOnScreen(host->tooltip()->gobj());
    EXPECT_GT(lwBoxShare(run, own, ownBox), 0.6)
        << "the app's tooltip is drawn without its box (" << own << ")";
    EXPECT_GE(ownBox.get_height(), 12 + 14) << "the app's tooltip has no padding";
    // Its menu opens and the tooltip stays away while the pointer rests and moves on it.
    ASSERT_TRUE(run.clickAt(*options, options->get_allocated_width() / 2.0,
                            options->get_allocated_height() / 2.0));
    ASSERT_TRUE(run.waitFor([&] { return lwMenu(run) != nullptr; }));
    for (int step = 0; step < 2; ++step) {
      ASSERT_TRUE(lwHover(run, *options, step % 2, 1));
      EXPECT_FALSE(
          run.waitFor([&] { return host->tooltip() != nullptr; }, std::chrono::milliseconds(900)))
          << "the app's tooltip came over the menu its button opened";
    }
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return lwMenu(run) == nullptr; }));
    EXPECT_TRUE(run.waitFor([&] { return lwKeysOn(run, *options); }, std::chrono::seconds(5)))
        << "after the bar's menu the keys are on " << lwFocus(run);

    // GTK's own tooltip over a subject's menu button.
    if (screen->body() == StudyGroupDetailScreen::Body::narrow) {
      ASSERT_TRUE(run.tap("group-tab-topics"));
      ASSERT_TRUE(run.waitFor([&] { return screen->tab() == 1; }));
    }
    std::string mathId;
    for (const auto& s : screen->cycle().state()->groupById(groupId)->allSubjects)
      if (s.name == "Matemática") mathId = s.id;
    ASSERT_FALSE(mathId.empty());
    GtkWidget* tip = nullptr;
    Gtk::Widget* more = lwHoverUntil(run, "structure-subject-menu-" + mathId, [&](Gtk::Widget&) {
      return (tip = lwNativeTooltip("Opções da matéria")) != nullptr;
    });
    ASSERT_TRUE(more) << "GTK's tooltip never showed under the pointer";
    const auto native = lwScreenShot(run, walk, "tooltip-native");
    EXPECT_GT(lwBoxShare(run, native, lwOnScreen(tip)), 0.6)
        << "GTK's tooltip has another look than the theme's (" << native << ")";

    // The click opens the menu: the tooltip goes and stays away while the pointer rests and
    // moves on the button, as long as GTK's tooltip delay and more.
    ASSERT_TRUE(
        run.clickAt(*more, more->get_allocated_width() / 2.0, more->get_allocated_height() / 2.0));
    Gtk::Popover* menu = nullptr;
    ASSERT_TRUE(run.waitFor([&] { return (menu = lwMenu(run)) != nullptr; }));
    ASSERT_TRUE(run.awaitLayout());
    for (int step = 0; step < 3; ++step) {
      ASSERT_EQ(run.named("structure-subject-menu-" + mathId), more)
          << "the button was made again under the menu";
      ASSERT_TRUE(lwMenu(run)) << "the menu closed by itself";
      ASSERT_TRUE(lwHover(run, *more, step % 2, 1));
      EXPECT_FALSE(run.waitFor([&] { return lwNativeTooltip("Opções da matéria") != nullptr; },
                               std::chrono::milliseconds(900)))
          << "GTK's tooltip came back over the menu its button opened";
    }
    const auto open = lwScreenShot(run, walk, "tooltip-menu-open");
    (void)open;

    // Esc closes it: no tooltip stays, and the keys are on the button that opened it.
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return lwMenu(run) == nullptr; }));
    EXPECT_TRUE(run.waitFor([&] { return lwKeysOn(run, *more); }, std::chrono::seconds(5)))
        << "after the menu the keys are on " << lwFocus(run);
    lwScreenShot(run, walk, "tooltip-menu-closed");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, TooltipWalk, ::testing::Values(600, 1280));

// The nearest scrolled view around `w`.
Gtk::ScrolledWindow* lwScroller(Gtk::Widget& w) {
  for (Gtk::Widget* p = w.get_parent(); p; p = p->get_parent())
    if (auto* s = dynamic_cast<Gtk::ScrolledWindow*>(p)) return s;
  return nullptr;
}

// Tab until the keys are on `target` (false with the failure after `limit` keys).
bool lwTabTo(AppRun& run, Gtk::Widget& target, int limit = 40) {
  for (int i = 0; i < limit; ++i) {
    if (run.window().get_focus() == &target) return true;
    Gtk::Widget* before = run.window().get_focus();
    if (!run.pressKey(GDK_KEY_Tab)) return false;
    run.waitFor([&] { return run.window().get_focus() != before; }, std::chrono::seconds(3));
  }
  if (run.window().get_focus() == &target) return true;
  ADD_FAILURE() << limit << " Tabs never reached it; the keys are on " << lwFocus(run);
  return false;
}

// Tab until the keys are on a control that `is` takes (false with the failure after `limit`).
bool lwTabUntil(AppRun& run, const std::function<bool(Gtk::Widget&)>& is, const char* what,
                int limit = 40) {
  for (int i = 0; i < limit; ++i) {
    if (Gtk::Widget* f = run.window().get_focus(); f && is(*f)) return true;
    Gtk::Widget* before = run.window().get_focus();
    if (!run.pressKey(GDK_KEY_Tab)) return false;
    run.waitFor([&] { return run.window().get_focus() != before; }, std::chrono::seconds(3));
  }
  if (Gtk::Widget* f = run.window().get_focus(); f && is(*f)) return true;
  ADD_FAILURE() << limit << " Tabs never reached " << what << "; the keys are on " << lwFocus(run);
  return false;
}

struct LwDay {
  guint year = 0, month = 0, day = 0;
  bool operator==(const LwDay& o) const {
    return year == o.year && month == o.month && day == o.day;
  }
};
LwDay lwDayOf(Gtk::Calendar& c) {
  LwDay d;
  c.get_date(d.year, d.month, d.day);
  return d;
}
std::string lwText(const LwDay& d) {
  return std::to_string(d.day) + "/" + std::to_string(d.month + 1) + "/" + std::to_string(d.year);
}

class DatePickerWalk : public ::testing::TestWithParam<int> {};

// "Editar grupo" with its exam-day calendar open: the wheel over the calendar scrolls the form and
// leaves the month alone; Tab reaches the calendar with its cursor drawn on the chosen day, where
// the arrows start (Right and Space choose the next day); with the keys the wheel turns months.
TEST_P(DatePickerWalk, TheWheelScrollsTheFormAndTheKeysStartOnTheChosenDay) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string walk = "layers-calendar-" + std::to_string(width);
  runApp(home, backend, walk, layersOptions(width), [&](AppRun& run) {
    std::string groupId;
    ASSERT_NO_FATAL_FAILURE(lwOpenEnemGroup(run, groupId));
    ASSERT_TRUE(run.waitFor([&] { return run.named("group-edit") || run.shows("Editar grupo"); }));
    ASSERT_TRUE(run.awaitLayout());
    ASSERT_TRUE(run.tap(run.named("group-edit") ? "group-edit" : "Editar grupo"));
    ASSERT_TRUE(run.tap("group-date"));
    Gtk::Calendar* cal = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      return (cal = dynamic_cast<Gtk::Calendar*>(run.named("group-date-calendar"))) != nullptr;
    }));
    ASSERT_TRUE(run.awaitLayout());
    Gtk::ScrolledWindow* form = lwScroller(*cal);
    ASSERT_TRUE(form);
    auto adj = form->get_vadjustment();
    // Scrolled to its top first, so the wheel has room to move it.
    adj->set_value(adj->get_lower());
    run.reveal(*cal);
    ASSERT_TRUE(run.awaitLayout());
    const LwDay chosen = lwDayOf(*cal);
    const double before = adj->get_value();
    const bool room = adj->get_upper() - adj->get_page_size() > before + 1;
    run.shot("calendar-open");
    ASSERT_TRUE(run.wheelAt(*cal, -1, -1, 3));
    ASSERT_TRUE(run.awaitLayout());
    EXPECT_EQ(lwText(lwDayOf(*cal)), lwText(chosen)) << "the wheel turned the calendar's month";
    if (room) EXPECT_GT(adj->get_value(), before) << "the wheel did not scroll the form";
    run.shot("calendar-after-wheel");

    // By the keys: the cursor on the chosen day, drawn; Right and Space choose the next day.
    ASSERT_TRUE(lwTabTo(run, *cal));
    ASSERT_TRUE(run.awaitLayout());
    run.shot("calendar-cursor");
    ASSERT_TRUE(run.pressKey(GDK_KEY_Right));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    GDate* next =
        g_date_new_dmy(static_cast<GDateDay>(chosen.day), static_cast<GDateMonth>(chosen.month + 1),
                       static_cast<GDateYear>(chosen.year));
    g_date_add_days(next, 1);
    const LwDay expected{g_date_get_year(next), static_cast<guint>(g_date_get_month(next) - 1),
                         g_date_get_day(next)};
    g_date_free(next);
    EXPECT_TRUE(run.waitFor([&] { return lwDayOf(*cal) == expected; }, std::chrono::seconds(5)))
        << "Right and Space from the chosen " << lwText(chosen) << " chose "
        << lwText(lwDayOf(*cal));
    // With the keys the wheel is the calendar's.
    const LwDay now = lwDayOf(*cal);
    ASSERT_TRUE(run.wheelAt(*cal, -1, -1, -1));
    EXPECT_TRUE(
        run.waitFor([&] { return lwDayOf(*cal).month != now.month; }, std::chrono::seconds(5)))
        << "with the keys the wheel does not turn the month";
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, DatePickerWalk, ::testing::Values(600, 1280));

class BankSearchWalk : public ::testing::TestWithParam<int> {};

// The bank's search keeps the keys while the student types, across the list's reload and the
// location that follows the text, so what she types after a pause is kept; its × shows as soon
// as there is text, and a click on it ends with the keys in the field.
TEST_P(BankSearchWalk, TheFieldKeepsTheKeysAcrossTheReloadAndTheClear) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string walk = "layers-bank-search-" + std::to_string(width);
  runApp(home, backend, walk, layersOptions(width), [&](AppRun& run) {
    lwSignInAt(run, "/questions");
    QuestionsScreen* bank = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      bank = dynamic_cast<QuestionsScreen*>(findWidget(run.window(), [](auto& w) {
        return w.get_mapped() && dynamic_cast<QuestionsScreen*>(&w);
      }));
      return bank && !bank->olympiadController().isLoading() &&
             !bank->olympiadController().questions().empty();
    }));
    // A first narrow visit shows the bank's tour: walked to its end as a student does.
    if (width < 700) {
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; }));
      ASSERT_TRUE(walkTourToItsEnd(run));
    }
    ASSERT_TRUE(run.awaitLayout());
    Gtk::Entry& entry = bank->olympiadTab().searchBar().entry();
    // The narrow bar opens the field from its toggle.
    if (width >= 700) ASSERT_TRUE(run.waitFor([&] { return entry.get_mapped(); }));
    if (!entry.get_mapped()) {
      ASSERT_TRUE(run.tap("bank-search-toggle"));
      ASSERT_TRUE(run.waitFor([&] { return entry.get_mapped(); }));
      ASSERT_TRUE(run.awaitLayout());
    }
    if (!entry.is_focus()) ASSERT_TRUE(run.clickAt(entry, 20, entry.get_allocated_height() / 2.0));
    ASSERT_TRUE(run.waitFor([&] { return entry.is_focus(); })) << lwFocus(run);
    ASSERT_TRUE(run.typeKeys("triângulo"));
    // The list reloads and the location follows the text: the keys stay in the field.
    ASSERT_TRUE(run.waitForLocation("/questions?search=tri%C3%A2ngulo")) << run.location();
    ASSERT_TRUE(run.waitFor([&] { return !bank->olympiadController().isLoading(); }));
    ASSERT_TRUE(run.awaitLayout());
    EXPECT_TRUE(entry.is_focus()) << "after the reload the keys are on " << lwFocus(run);
    ASSERT_TRUE(run.typeKeys(" retângulo"));
    EXPECT_TRUE(run.waitFor([&] { return entry.get_text() == "triângulo retângulo"; }))
        << "what she typed after the pause reads \"" << entry.get_text() << "\"";
    ASSERT_TRUE(run.waitForLocation("/questions?search=tri%C3%A2ngulo+ret%C3%A2ngulo"))
        << run.location();
    ASSERT_TRUE(run.waitFor([&] { return !bank->olympiadController().isLoading(); }));
    EXPECT_TRUE(entry.is_focus()) << "after the second reload the keys are on " << lwFocus(run);

    // The × is drawn: the button and its glyph shown.
    Gtk::Widget* clear = run.named("bank-search-clear");
    ASSERT_TRUE(clear);
    Gtk::Widget* glyph = findWidget(*clear, [clear](Gtk::Widget& w) {
      return &w != clear && !dynamic_cast<Gtk::Container*>(&w);
    });
    ASSERT_TRUE(glyph);
    EXPECT_TRUE(glyph->get_mapped() && glyph->get_allocated_width() > 1)
        << "the clear button shows no ×";
    run.shot("bank-search-typed");
    ASSERT_TRUE(run.tap("bank-search-clear"));
    ASSERT_TRUE(run.waitFor([&] { return entry.get_text().empty(); }));
    ASSERT_TRUE(run.waitForLocation("/questions"));
    ASSERT_TRUE(run.waitFor([&] { return !bank->olympiadController().isLoading(); }));
    ASSERT_TRUE(run.awaitLayout());
    EXPECT_TRUE(entry.is_focus()) << "after the clear the keys are on " << lwFocus(run);
    run.shot("bank-search-cleared");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, BankSearchWalk, ::testing::Values(600, 1280));

// The control that shows `text`: the tappable card or button around it.
Gtk::Widget* lwControlShowing(AppRun& run, const std::string& text) {
  Gtk::Widget* w = run.shown(text);
  for (; w; w = w->get_parent()) {
    if (auto* card = dynamic_cast<CardSurface*>(w); card && card->tappable()) return w;
    if (dynamic_cast<Gtk::Button*>(w)) return w;
  }
  return nullptr;
}

int lwModals(AppRun& run) {
  Gtk::Widget* page = run.window().get_child();
  OverlayHost* host = nullptr;
  if (page)
    host = dynamic_cast<OverlayHost*>(
        findWidget(*page, [](Gtk::Widget& w) { return dynamic_cast<OverlayHost*>(&w); }));
  return host ? host->modalCount() : 0;
}

class OpenerKeysWalk : public ::testing::TestWithParam<int> {};

// A dialog closed by Esc or "Cancelar" gives the keys back to the control that opened it, by
// pointer and by keys: the settings' "Excluir conta", and "Criar liga" from the league's "+ Liga"
// menu (the menu's button), never the page's top or the bottom bar.
TEST_P(OpenerKeysWalk, EscAndCancelGiveTheKeysBackToTheOpener) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string walk = "layers-opener-" + std::to_string(width);
  runApp(home, backend, walk, layersOptions(width), [&](AppRun& run) {
    lwSignInAt(run, "/config");
    ASSERT_TRUE(run.waitFor([&] { return lwControlShowing(run, "Excluir conta") != nullptr; }));
    ASSERT_TRUE(run.awaitLayout());
    Gtk::Widget* row = lwControlShowing(run, "Excluir conta");
    ASSERT_TRUE(run.tapWidget(*row));
    ASSERT_TRUE(run.waitFor([&] { return lwModals(run) == 1; }));
    ASSERT_TRUE(run.awaitLayout());
    run.shot("opener-delete-dialog");
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return lwModals(run) == 0; }));
    EXPECT_TRUE(run.waitFor([&] { return lwKeysOn(run, *row); }, std::chrono::seconds(5)))
        << "after Esc the keys are on " << lwFocus(run);
    ASSERT_TRUE(run.awaitLayout());
    run.shot("opener-after-esc");
    // By the keys: Enter opens it again, "Cancelar" closes it, the keys are back on the row.
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return lwModals(run) == 1; }));
    Gtk::Widget* cancel = nullptr;
    ASSERT_TRUE(run.waitFor([&] { return (cancel = lwControlShowing(run, "Cancelar")); }));
    ASSERT_TRUE(lwTabTo(run, *cancel));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return lwModals(run) == 0; }));
    EXPECT_TRUE(run.waitFor([&] { return lwKeysOn(run, *row); }, std::chrono::seconds(5)))
        << "after \"Cancelar\" the keys are on " << lwFocus(run);

    // The league: "Criar liga" from the "+ Liga" menu on a narrow window, from its own button on
    // a wide one; Esc gives the keys back to what the student pressed.
    run.router().go("/liga");
    ASSERT_TRUE(run.waitForLocation("/liga"));
    Gtk::Widget* opener = nullptr;
    const std::string openerName = width < 700 ? "liga-add-league" : "liga-create";
    ASSERT_TRUE(run.waitFor([&] { return (opener = run.named(openerName)) != nullptr; }))
        << "the league shows no " << openerName << " (" << run.shot("opener-league-missing") << ")";
    ASSERT_TRUE(run.awaitLayout());
    ASSERT_TRUE(run.tapFound([&] { return opener = run.named(openerName); }));
    if (width < 700) {
      ASSERT_TRUE(run.waitFor([&] { return lwMenu(run) != nullptr; }));
      ASSERT_TRUE(run.tap("Criar liga"));
    }
    ASSERT_TRUE(run.waitFor([&] { return lwModals(run) == 1; }));
    ASSERT_TRUE(run.awaitLayout());
    run.shot("opener-create-league");
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return lwModals(run) == 0; }));
    EXPECT_TRUE(run.waitFor([&] { return lwKeysOn(run, *opener); }, std::chrono::seconds(5)))
        << "after the league's form the keys are on " << lwFocus(run);
    ASSERT_TRUE(run.awaitLayout());
    run.shot("opener-league-after-esc");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, OpenerKeysWalk, ::testing::Values(600, 1280));

class ChooserKeysWalk : public ::testing::TestWithParam<int> {};

// "Quanto tempo hoje?" keeps the keys on every choice: on a wide window Space on a minutes card
// and Return on "Tempo livre" choose them and the dialog, made anew, leaves the keys (and their
// ring) on the control chosen, the next Tab going on from there; on a narrow one the sheet closes
// with the choice and gives the keys back to the page.
TEST_P(ChooserKeysWalk, TheTargetChooserKeepsTheKeysOnEveryChoice) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string walk = "layers-chooser-" + std::to_string(width);
  runApp(home, backend, walk, layersOptions(width), [&](AppRun& run) {
    lwSignInAt(run, "/timer");
    ASSERT_TRUE(run.waitFor([&] { return run.named("primary-start") != nullptr; }));
    // A first narrow visit shows the page's tour: walked to its end as a student does.
    if (width < 700) {
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; }));
      ASSERT_TRUE(walkTourToItsEnd(run));
    }
    ASSERT_TRUE(run.awaitLayout());
    ASSERT_TRUE(run.tap("primary-start"));
    ASSERT_TRUE(run.showsSoon("Quanto tempo hoje?"));
    ASSERT_TRUE(run.awaitLayout());
    auto named = [](const std::string& name) {
      return [name](Gtk::Widget& w) { return std::string(w.get_name()) == name; };
    };
    if (width < 700) {
      ASSERT_TRUE(lwTabUntil(run, named("target-chip-25"), "the 25 min chip"));
      run.shot("chooser-chip");
      ASSERT_TRUE(run.pressKey(GDK_KEY_space));
      ASSERT_TRUE(run.waitFor([&] { return lwModals(run) == 0; }));
      EXPECT_TRUE(
          run.waitFor([&] { return run.window().get_focus() != nullptr; }, std::chrono::seconds(5)))
          << "the sheet closed and left the keys nowhere";
      run.shot("chooser-closed");
      return;
    }
    ASSERT_TRUE(lwTabUntil(run, named("target-preset-25"), "the 25 min card"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.showsSoon("Iniciar com 25 min"));
    EXPECT_TRUE(run.waitFor(
        [&] {
          Gtk::Widget* f = run.window().get_focus();
          return f && f->get_name() == "target-preset-25";
        },
        std::chrono::seconds(5)))
        << "after Space on 25 min the keys are on " << lwFocus(run);
    ASSERT_TRUE(run.awaitLayout());
    run.shot("chooser-preset-chosen");
    // The next Tab goes on from the card chosen, not from the dialog's top.
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
    EXPECT_TRUE(run.waitFor(
        [&] {
          Gtk::Widget* f = run.window().get_focus();
          return f && f->get_name() == "target-preset-45";
        },
        std::chrono::seconds(5)))
        << "the Tab after the choice went to " << lwFocus(run);
    // "Tempo livre" by Return.
    auto freeOption = [](Gtk::Widget& w) {
      return findWidgetContainingText(w, "Tempo livre") != nullptr &&
             !findWidgetContainingText(w, "Com meta");
    };
    ASSERT_TRUE(lwTabUntil(run, freeOption, "\"Tempo livre\""));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.showsSoon("Iniciar tempo livre"));
    EXPECT_TRUE(run.waitFor(
        [&] {
          Gtk::Widget* f = run.window().get_focus();
          return f && freeOption(*f);
        },
        std::chrono::seconds(5)))
        << "after Return on \"Tempo livre\" the keys are on " << lwFocus(run);
    ASSERT_TRUE(run.awaitLayout());
    run.shot("chooser-free-chosen");
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return lwModals(run) == 0; }));
    Gtk::Widget* start = run.named("primary-start");
    EXPECT_TRUE(start &&
                run.waitFor([&] { return lwKeysOn(run, *start); }, std::chrono::seconds(5)))
        << "after Esc the keys are on " << lwFocus(run);
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, ChooserKeysWalk, ::testing::Values(600, 1280));

class ChatGreetingWalk : public ::testing::TestWithParam<int> {};

// At 22:16 in Brasília on a machine whose zone is UTC (already 01:16 of the next day there), the
// AI chat greets the student "Boa noite", as Today does: its hour is the study clock's.
TEST_P(ChatGreetingWalk, TheGreetingTakesTheStudyClocksHour) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  AppRunOptions options = layersOptions(width);
  options.beforeStart = [] {
    ::setenv("TZ", "UTC", 1);
    auto* clock = new WalkClock;
    const std::int64_t at = StudyDay::instant(2026, 12, 31, 22, 16).epochMs();
    clock->aheadMs = at - SystemClock().nowMs();
    Clock::setInstance(clock);
  };
  runApp(home, backend, "layers-chat-greeting-" + std::to_string(width), options, [&](AppRun& run) {
    lwSignInAt(run, "/ai-chat");
    ASSERT_TRUE(run.showsSoon("Boa noite, Aluna.")) << run.shot("chat-greeting-evening");
    EXPECT_FALSE(run.shows("Bom dia")) << "the chat greets by the machine's zone";
    run.shot("chat-greeting");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, ChatGreetingWalk, ::testing::Values(600, 1280));

class BirthYearWalk : public ::testing::TestWithParam<int> {};

// The settings' birth date picker shows the whole year, at 600 beside the settings' rail too.
TEST_P(BirthYearWalk, TheYearPickerShowsItsFourDigits) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "layers-birth-year-" + std::to_string(width), layersOptions(width),
         [&](AppRun& run) {
           lwSignInAt(run, "/config");
           ASSERT_TRUE(run.tap("birth-date-toggle"));
           Gtk::Widget* year = nullptr;
           ASSERT_TRUE(run.waitFor([&] { return (year = run.named("birth-year")) != nullptr; }));
           ASSERT_TRUE(run.awaitLayout());
           run.reveal(*year);
           auto* label = dynamic_cast<Gtk::Label*>(findWidget(
               *year, [](Gtk::Widget& w) { return dynamic_cast<Gtk::Label*>(&w) != nullptr; }));
           ASSERT_TRUE(label);
           EXPECT_EQ(label->get_text(), "2009");
           EXPECT_FALSE(pango_layout_is_ellipsized(label->get_layout()->gobj()))
               << "the year reads \"2…\" (" << run.shot("birth-year-cut") << ")";
           run.shot("birth-year");
         });
}

INSTANTIATE_TEST_SUITE_P(Widths, BirthYearWalk, ::testing::Values(600, 1280));

class SwitchKeysWalk : public ::testing::TestWithParam<int> {};

// The profile editor's "Privacidade": Space on a switch flips it and the keys stay on that
// switch, so the next Tab goes straight to the next row's switch, with no stop on the row.
TEST_P(SwitchKeysWalk, SpaceOnASwitchKeepsTheKeysAndTabGoesOnToTheNext) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "layers-switch-" + std::to_string(width), layersOptions(width),
         [&](AppRun& run) {
           lwSignInAt(run, "/eu/edit");
           ProfileEditScreen* editor = nullptr;
           ASSERT_TRUE(run.waitFor([&] {
             editor = mappedOf<ProfileEditScreen>(run);
             return editor && !editor->controller().loading && run.named("profile-edit-cards");
           }));
           ASSERT_TRUE(run.awaitLayout());
           ASSERT_TRUE(run.tap("Privacidade"));
           ASSERT_TRUE(run.waitFor([&] { return editor->tab() == 3; }));
           ASSERT_TRUE(run.showsSoon("Mapa de atividade"));
           ASSERT_TRUE(run.awaitLayout());
           // The row a switch sits in (its name holds the key).
           auto rowOf = [](Gtk::Widget& w) -> std::string {
             for (Gtk::Widget* p = &w; p; p = p->get_parent())
               if (g_str_has_prefix(p->get_name().c_str(), "profile-edit-visibility-") &&
                   p->get_name() != "profile-edit-visibility-switch")
                 return p->get_name();
             return "";
           };
           auto onSwitch = [](Gtk::Widget& w) {
             return dynamic_cast<Gtk::Switch*>(&w) != nullptr && w.is_sensitive();
           };
           ASSERT_TRUE(lwTabUntil(run, onSwitch, "a visibility switch", 60));
           for (int flip = 0; flip < 2; ++flip) {
             SCOPED_TRACE(flip);
             Gtk::Widget* sw = run.window().get_focus();
             const std::string row = rowOf(*sw);
             ASSERT_FALSE(row.empty());
             const bool before = static_cast<Gtk::Switch*>(sw)->get_active();
             ASSERT_TRUE(run.pressKey(GDK_KEY_space));
             ASSERT_TRUE(run.waitFor(
                 [&] {
                   auto* now = dynamic_cast<Gtk::Switch*>(run.window().get_focus());
                   Gtk::Widget* r = run.named(row);
                   auto* shown = r ? dynamic_cast<Gtk::Switch*>(findWidget(
                                         *r,
                                         [](Gtk::Widget& w) {
                                           return dynamic_cast<Gtk::Switch*>(&w) != nullptr;
                                         }))
                                   : nullptr;
                   return shown && shown->get_active() != before && now == shown;
                 },
                 std::chrono::seconds(8)))
                 << "after Space on the switch of " << row << " the keys are on " << lwFocus(run);
             ASSERT_TRUE(run.awaitLayout());
             if (flip == 0) run.shot("switch-flipped");
             // One Tab: the next row's switch.
             Gtk::Widget* was = run.window().get_focus();
             ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
             ASSERT_TRUE(run.waitFor([&] { return run.window().get_focus() != was; },
                                     std::chrono::seconds(5)));
             Gtk::Widget* next = run.window().get_focus();
             ASSERT_TRUE(next);
             EXPECT_TRUE(onSwitch(*next) && rowOf(*next) != row)
                 << "the Tab after Space on " << row << " stopped on " << lwFocus(run);
             if (!onSwitch(*next)) break;
           }
         });
}

INSTANTIATE_TEST_SUITE_P(Widths, SwitchKeysWalk, ::testing::Values(600, 1280));

class DisabledContinueWalk : public ::testing::TestWithParam<int> {};

// A new account's first onboarding step with nothing filled in: the greyed "Continuar" is no Tab
// stop (Tab goes round the page and never lands on it, so no ring is drawn on it), and a click on
// it still says what is missing.
TEST_P(DisabledContinueWalk, TheGreyedButtonTakesNoKeysButAClickSaysWhatIsMissing) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string stamp = "20270101" + std::to_string(width);
  runApp(
      home, backend, "layers-continue-" + std::to_string(width), layersOptions(width),
      [&](AppRun& run) {
        ASSERT_TRUE(run.waitForLocation("/auth"));
        AuthPage* page = nullptr;
        ASSERT_TRUE(run.waitFor([&] { return (page = mappedOf<AuthPage>(run)) != nullptr; }));
        ASSERT_TRUE(run.tap("toggle-mode"));
        ASSERT_TRUE(run.waitFor([&] { return page->controller().mode() == AuthMode::signup; }));
        ASSERT_TRUE(run.awaitLayout());
        ASSERT_TRUE(run.typeInto(page->emailField().entry(), "cinza." + stamp + "@exemplo.com.br"));
        ASSERT_TRUE(run.typeInto(page->passwordField().entry(), "segredo123"));
        ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
        ASSERT_TRUE(run.waitForLocation("/onboarding"));
        OnboardingScreen* screen = nullptr;
        ASSERT_TRUE(run.waitFor([&] {
          screen = mappedOf<OnboardingScreen>(run);
          return screen && !screen->controller().states().empty() &&
                 run.named("onboarding-primary");
        }));
        ASSERT_TRUE(run.awaitLayout());
        ASSERT_FALSE(screen->controller().canGoForward());
        Gtk::Widget* primary = run.named("onboarding-primary");
        ASSERT_TRUE(primary);
        std::string trail;
        for (int i = 0; i < 30; ++i) {
          Gtk::Widget* before = run.window().get_focus();
          ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
          run.waitFor([&] { return run.window().get_focus() != before; }, std::chrono::seconds(3));
          trail += " > " + lwFocus(run);
          ASSERT_FALSE(lwKeysOn(run, *primary))
              << "Tab landed on the greyed \"Continuar\":" << trail << " ("
              << run.shot("continue-ring") << ")";
        }
        run.shot("continue-greyed");
        auto missing = run.recordShown("Falta");
        ASSERT_TRUE(run.clickAt(*primary, primary->get_allocated_width() / 2.0,
                                primary->get_allocated_height() / 2.0));
        EXPECT_TRUE(run.sawSoon(*missing)) << "a click on the greyed button said nothing";
        EXPECT_EQ(screen->controller().currentStep(), 0);
      });
}

INSTANTIATE_TEST_SUITE_P(Widths, DisabledContinueWalk, ::testing::Values(600, 1280));

// Whether `w` shows whole inside every scrolled view around it.
bool lwInView(Gtk::Widget& w) {
  for (Gtk::Widget* p = w.get_parent(); p; p = p->get_parent())
    if (auto* s = dynamic_cast<Gtk::ScrolledWindow*>(p)) {
      int x = 0, y = 0;
      if (!w.translate_coordinates(*s, 0, 0, x, y)) return false;
      if (y < 0 || y + w.get_allocated_height() > s->get_allocated_height()) return false;
    }
  return true;
}

class GuardianOpenerKeysWalk : public ::testing::TestWithParam<int> {};

// The guardian's "Excluir minha conta": after Esc, and after "Cancelar" reached by Tab, the keys
// are back on the button that opened the question, still in view.
TEST_P(GuardianOpenerKeysWalk, EscAndCancelGiveTheKeysBackToDeleteMyAccount) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "layers-guardian-opener-" + std::to_string(width), layersOptions(width),
         [&](AppRun& run) {
           signInWithCode(run);
           ASSERT_FALSE(::testing::Test::HasFatalFailure());
           ASSERT_TRUE(run.waitFor([&] { return lwControlShowing(run, "Excluir minha conta"); }));
           ASSERT_TRUE(run.awaitLayout());
           Gtk::Widget* button = lwControlShowing(run, "Excluir minha conta");
           ASSERT_TRUE(run.tapWidget(*button));
           ASSERT_TRUE(run.showsSoon("Excluir a conta de responsável?"));
           ASSERT_TRUE(run.awaitLayout());
           run.shot("guardian-delete-open");
           ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
           ASSERT_TRUE(run.waitFor([&] { return lwModals(run) == 0; }));
           EXPECT_TRUE(run.waitFor([&] { return lwKeysOn(run, *button); }, std::chrono::seconds(5)))
               << "after Esc the keys are on " << lwFocus(run);
           ASSERT_TRUE(run.awaitLayout());
           EXPECT_TRUE(lwInView(*button)) << "the page scrolled the button away";
           run.shot("guardian-delete-after-esc");

           // By the keys: Enter opens it again, Tab to "Cancelar" and Enter.
           ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
           ASSERT_TRUE(run.showsSoon("Excluir a conta de responsável?"));
           Gtk::Widget* cancel = nullptr;
           ASSERT_TRUE(run.waitFor([&] { return (cancel = lwControlShowing(run, "Cancelar")); }));
           ASSERT_TRUE(lwTabTo(run, *cancel));
           ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
           ASSERT_TRUE(run.waitFor([&] { return lwModals(run) == 0; }));
           EXPECT_TRUE(run.waitFor([&] { return lwKeysOn(run, *button); }, std::chrono::seconds(5)))
               << "after \"Cancelar\" the keys are on " << lwFocus(run);
           ASSERT_TRUE(run.awaitLayout());
           EXPECT_TRUE(lwInView(*button)) << "the page scrolled the button away";
           EXPECT_TRUE(lwControlShowing(run, "Excluir minha conta")) << "the panel went";
           run.shot("guardian-delete-after-cancel");
         });
}

INSTANTIATE_TEST_SUITE_P(Widths, GuardianOpenerKeysWalk, ::testing::Values(600, 1280));

class ExportCalendarWalk : public ::testing::TestWithParam<int> {};

// The export's "Período Personalizado": the wheel over its calendar scrolls the sheet down to
// "Gerar JSON" and leaves the calendar's month alone.
TEST_P(ExportCalendarWalk, TheWheelOverTheCalendarScrollsTheSheetToGenerate) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "layers-export-calendar-" + std::to_string(width), layersOptions(width),
         [&](AppRun& run) {
           lwSignInAt(run, "/timer/history");
           ASSERT_TRUE(run.waitFor([&] {
             Gtk::Widget* b = run.named("focus-history-export");
             return run.shows("Exportar") || b;
           }));
           ASSERT_TRUE(run.awaitLayout());
           const bool wideBar = width >= 980;
           ASSERT_TRUE(run.tap(wideBar ? "Exportar" : "focus-history-export"));
           ASSERT_TRUE(run.showsSoon("JSON"));
           ASSERT_TRUE(run.tap("JSON"));
           ASSERT_TRUE(run.tap("export-period-custom"));
           ASSERT_TRUE(run.showsSoon("Resumo do intervalo"));
           Gtk::Calendar* cal = nullptr;
           ASSERT_TRUE(run.waitFor([&] {
             return (cal = dynamic_cast<Gtk::Calendar*>(run.named("export-custom-calendar")));
           }));
           ASSERT_TRUE(run.awaitLayout());
           Gtk::Widget* generate = run.named("export-custom-generate");
           ASSERT_TRUE(generate);
           ASSERT_TRUE(run.showsSoon("Gerar JSON"));
           Gtk::ScrolledWindow* sheet = lwScroller(*cal);
           ASSERT_TRUE(sheet);
           auto adj = sheet->get_vadjustment();
           adj->set_value(adj->get_lower());
           ASSERT_TRUE(run.awaitLayout());
           const LwDay shown = lwDayOf(*cal);
           run.shot("export-calendar-top");
           const bool room = adj->get_upper() - adj->get_page_size() > adj->get_lower() + 1;
           // Down over the calendar, a notch at a time, until "Gerar JSON" is in view.
           for (int notch = 0; notch < 30 && !lwInView(*generate); ++notch) {
             // The calendar may have moved from under the pointer: aim at it each time, while
             // any of it is in view.
             int cx = 0, cy = 0;
             if (!cal->translate_coordinates(*sheet, 0, 0, cx, cy) ||
                 cy + cal->get_allocated_height() < 8 || cy > sheet->get_allocated_height() - 8)
               break;
             const double y = std::clamp(sheet->get_allocated_height() / 2.0 - cy, 4.0,
                                         cal->get_allocated_height() - 4.0);
             ASSERT_TRUE(run.wheelAt(*cal, -1, y, 1));
             ASSERT_TRUE(run.awaitLayout());
             ASSERT_EQ(lwText(lwDayOf(*cal)), lwText(shown))
                 << "the wheel turned the calendar's month (" << run.shot("export-calendar-turned")
                 << ")";
           }
           if (room) EXPECT_GT(adj->get_value(), adj->get_lower()) << "the wheel did not scroll";
           EXPECT_TRUE(lwInView(*generate)) << "the wheel never brought \"Gerar JSON\" into view";
           run.shot("export-calendar-scrolled");
         });
}

INSTANTIATE_TEST_SUITE_P(Widths, ExportCalendarWalk, ::testing::Values(600, 1280));

// Each label of `tile` whole inside it: as tall as its text at the width it was given, its last
// line above the tile's padding (`why` names the first that is not).
bool lwLabelsFit(Gtk::Widget& tile, std::string& why) {
  const Gdk::Rectangle box = lwOnScreen(tile.gobj());
  bool fit = true;
  for (Gtk::Widget* w : findAllWidgets(tile, [](Gtk::Widget& x) {
         return dynamic_cast<Gtk::Label*>(&x) != nullptr && x.get_mapped();
       })) {
    auto* l = static_cast<Gtk::Label*>(w);
    int minH = 0, natH = 0;
    l->get_preferred_height_for_width(l->get_allocated_width(), minH, natH);
    const Gdk::Rectangle r = lwOnScreen(GTK_WIDGET(l->gobj()));
    if (l->get_allocated_height() < minH ||
        r.get_y() + r.get_height() > box.get_y() + box.get_height() - 4) {
      why = "\"" + std::string(l->get_text()) + "\" is " +
            std::to_string(l->get_allocated_width()) + "×" +
            std::to_string(l->get_allocated_height()) + " and needs " + std::to_string(minH) +
            " at that width; its foot at " +
            std::to_string(r.get_y() + r.get_height() - box.get_y()) + " of the row's " +
            std::to_string(box.get_height());
      fit = false;
    }
  }
  // The card around it drawn as tall as its rows: every box from the row up to the scrolled
  // page given the height it asks at its width.
  for (Gtk::Widget* p = tile.get_parent(); p && !dynamic_cast<Gtk::ScrolledWindow*>(p);
       p = p->get_parent()) {
    if (p->get_margin_top() || p->get_margin_bottom() || p->get_margin_start() ||
        p->get_margin_end() || dynamic_cast<Gtk::Viewport*>(p))
      continue;
    int minH = 0, natH = 0;
    p->get_preferred_height_for_width(p->get_allocated_width(), minH, natH);
    if (p->get_allocated_height() < minH) {
      why = std::string(G_OBJECT_TYPE_NAME(p->gobj())) + " around the row is " +
            std::to_string(p->get_allocated_height()) + " high and its rows need " +
            std::to_string(minH) + " at its width " + std::to_string(p->get_allocated_width());
      fit = false;
      break;
    }
  }
  return fit;
}

class SettingsRowWrapWalk : public ::testing::TestWithParam<int> {};

// The account's "Voltar para @…" row at 600 and 1280: its two lines, however they wrap, stay
// inside the row and its card, on the first layout and after the window is resized.
TEST_P(SettingsRowWrapWalk, TheRevertRowKeepsItsLinesInside) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "layers-settings-wrap-" + std::to_string(width), layersOptions(width),
         [&](AppRun& run) {
           lwSignInAt(run, "/config");
           ASSERT_TRUE(run.showsSoon("Voltar para @aluna.sp"));
           auto tileOf = [&]() -> Gtk::Widget* {
             Gtk::Widget* w = run.shown("Voltar para @aluna.sp");
             while (w && w->get_name() != "config-tile") w = w->get_parent();
             return w;
           };
           // Wider, narrower, and heights around the page's own, where the page's scroll bar
           // comes and goes and takes its width from the rows.
           const int h0 = width < 700 ? 900 : 760;
           const std::pair<int, int> sizes[] = {
               {width, h0},       {width + 37, h0},  {width - 23, h0},
               {width, h0 - 60},  {width, h0 - 80},  {width, h0 - 100},
               {width, h0 - 120}, {width, h0 - 140}, {width, h0}};
           int i = 0;
           for (const auto& [w, h] : sizes) {
             SCOPED_TRACE(std::to_string(w) + "×" + std::to_string(h));
             if (i > 0) run.resize(w, h);
             Gtk::Widget* tile = nullptr;
             ASSERT_TRUE(run.waitFor([&] { return (tile = tileOf()) != nullptr; }));
             run.reveal(*tile);
             ASSERT_TRUE(run.awaitLayout());
             std::string why;
             const bool fit = lwLabelsFit(*tile, why);
             const auto png = run.shot("settings-revert-" + std::to_string(i++));
             EXPECT_TRUE(fit) << why << " (" << png << ")";
           }
         });
}

INSTANTIATE_TEST_SUITE_P(Widths, SettingsRowWrapWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
