// The app at a person's keyboard: keys go to the window that holds the X focus, with no grab and
// no focus handed over before each (as a keyboard or `xdotool key` sends them). Tab and Shift+Tab
// through the forms in their visible order, from a fresh start through the first-run tour.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "backend/devbackend_process.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/navigator.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_dropdown.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/rich_paragraph.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/guardian_walk_steps.h"
#include "e2e/walk_clock.h"
#include "features/pages/home/command_palette.h"
#include "features/pages/liga/widgets/liga_page.h"
#include "features/pages/liga/widgets/liga_screen.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/questions/widgets/question/question_alternatives.h"
#include "features/screens/questions/widgets/question/question_card.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/widgets/timer_screen.h"
#include "features/user/auth/controllers/auth_controller.h"
#include "features/user/auth/screens/auth_page.h"
#include "features/user/auth/screens/forgot_password_sheet.h"
#include "features/user/auth/widgets/auth_form_parts.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"
#include "features/user/onboarding/widgets/onboarding_screen.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "features/user/settings/screens/config_screen.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

// What holds the keys now, for messages.
std::string focusName(AppRun& run) {
  Gtk::Widget* f = run.window().get_focus();
  if (!f) return "nothing";
  std::string out = G_OBJECT_TYPE_NAME(f->gobj());
  if (!f->get_name().empty()) out += " \"" + std::string(f->get_name()) + "\"";
  for (Gtk::Widget* p = f->get_parent(); p; p = p->get_parent())
    if (!p->get_name().empty() && !g_str_has_prefix(p->get_name().c_str(), "gtkmm__")) {
      out += " in \"" + std::string(p->get_name()) + "\"";
      break;
    }
  return out;
}

// The name of what holds the keys ("" for nothing or a widget of no name of its own).
std::string focusedName(AppRun& run) {
  Gtk::Widget* f = run.window().get_focus();
  return f ? std::string(f->get_name()) : std::string();
}

// Tab (Shift+Tab with the modifier) until the keys are on a widget whose name starts with
// `prefix`; false (with the failure) after `limit` keys.
bool tabUntil(AppRun& run, const std::string& prefix, unsigned modifiers = 0, int limit = 30) {
  for (int i = 0; i < limit; ++i) {
    Gtk::Widget* before = run.window().get_focus();
    if (!run.pressKey(GDK_KEY_Tab, modifiers)) return false;
    run.waitFor([&] { return run.window().get_focus() != before; }, std::chrono::seconds(3));
    if (focusedName(run).rfind(prefix, 0) == 0) return true;
  }
  ADD_FAILURE() << limit << " Tabs never reached " << prefix << "; the keys are on "
                << focusName(run);
  return false;
}

// Tab, then the keys are on a control not met before, shown and placed; it joins `seen`.
// Null (with the failure) when they stayed on one already met.
Gtk::Widget* tabToANewStop(AppRun& run, std::vector<Gtk::Widget*>& seen, int press) {
  if (!run.pressKey(GDK_KEY_Tab)) return nullptr;
  Gtk::Widget* focus = nullptr;
  const bool moved = run.waitFor(
      [&] {
        focus = run.window().get_focus();
        return focus && std::find(seen.begin(), seen.end(), focus) == seen.end();
      },
      std::chrono::seconds(5));
  EXPECT_TRUE(moved) << "Tab " << press << " left the keys on " << focusName(run);
  if (!moved) return nullptr;
  EXPECT_TRUE(focus->get_mapped() && focus->get_allocated_width() > 1) << focusName(run);
  seen.push_back(focus);
  return focus;
}

// Gold in `w`'s box and `pad` pixels around it, in the picture `png`.
int goldAround(AppRun& run, const std::filesystem::path& png, Gtk::Widget& w, int pad = 4) {
  int x = 0, y = 0;
  if (!w.translate_coordinates(run.window(), 0, 0, x, y)) return -1;
  auto gold = [](int r, int g, int b) { return r > 200 && g > 160 && g < 225 && b < 130; };
  return readPng(png).count(x - pad, y - pad, x + w.get_allocated_width() + pad,
                            y + w.get_allocated_height() + pad, gold);
}

// With the keys on the control named `name` it draws the app's gold ring: more gold around it
// than once Tab has taken the keys on (GTK's faint dashed box has none). The keys are left on the
// next stop.
void expectRingWithKeys(AppRun& run, const std::string& name) {
  Gtk::Widget* w = run.named(name);
  ASSERT_TRUE(w && w->is_focus()) << "the keys are on " << focusName(run) << ", not " << name;
  run.settle(200);
  const auto with = run.shot("keyboard-ring-" + name);
  const int ringed = goldAround(run, with, *w);
  ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
  ASSERT_TRUE(run.waitFor([&] { return !w->is_focus(); }, std::chrono::seconds(5)));
  run.settle(200);
  const int plain = goldAround(run, run.shot("keyboard-ring-away-" + name), *w);
  EXPECT_GT(ringed - plain, (w->get_allocated_width() + w->get_allocated_height()) / 2)
      << "no ring on " << name << " with the keys (" << with << ")";
}

// A key, then the keys are where `field` is.
bool keyTo(AppRun& run, unsigned keyval, unsigned modifiers, Gtk::Widget& field) {
  if (!run.pressKey(keyval, modifiers)) return false;
  const bool there = run.waitFor([&] { return field.is_focus(); }, std::chrono::seconds(5));
  EXPECT_TRUE(there) << gdk_keyval_name(keyval) << (modifiers & GDK_SHIFT_MASK ? " with Shift" : "")
                     << " left the keys on " << focusName(run);
  return there;
}

// A key, then the keys are on the widget named `name`, looked for again on every check: a row
// may be rebuilt as the form changes.
bool keyToNamed(AppRun& run, unsigned keyval, unsigned modifiers, const char* name) {
  if (!run.pressKey(keyval, modifiers)) return false;
  const bool there = run.waitFor(
      [&] {
        Gtk::Widget* w = run.named(name);
        return w && w->is_focus();
      },
      std::chrono::seconds(5));
  EXPECT_TRUE(there) << gdk_keyval_name(keyval) << (modifiers & GDK_SHIFT_MASK ? " with Shift" : "")
                     << " left the keys on " << focusName(run) << ", not on " << name;
  return there;
}

// Widgets sorted as a reader meets them on screen: top to bottom, then left to right.
std::vector<Gtk::Widget*> inVisibleOrder(AppRun& run, std::vector<Gtk::Widget*> widgets) {
  auto at = [&](Gtk::Widget* w) {
    int x = 0, y = 0;
    w->translate_coordinates(run.window(), 0, 0, x, y);
    return std::pair<int, int>(y, x);
  };
  std::stable_sort(widgets.begin(), widgets.end(),
                   [&](Gtk::Widget* a, Gtk::Widget* b) { return at(a) < at(b); });
  return widgets;
}

// From `start` (which has the keys), Tab visits every stop in `order` and comes round to it;
// Shift+Tab then goes the same way back. Stops that all have names of their own are looked for
// by name at each key: a form made anew by a late notice has the same stops in new widgets.
void tabRound(AppRun& run, const std::vector<Gtk::Widget*>& order, Gtk::Widget* start) {
  const auto it = std::find(order.begin(), order.end(), start);
  ASSERT_NE(it, order.end());
  const size_t n = order.size(), from = static_cast<size_t>(it - order.begin());
  std::vector<std::string> names;
  for (Gtk::Widget* w : order) names.push_back(w->get_name());
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  const bool byName = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end() &&
                      std::none_of(names.begin(), names.end(), [](const std::string& name) {
                        return name.empty() || name.rfind("gtkmm__", 0) == 0;
                      });
  auto to = [&](unsigned modifiers, size_t i) {
    return byName ? keyToNamed(run, GDK_KEY_Tab, modifiers, names[i].c_str())
                  : keyTo(run, GDK_KEY_Tab, modifiers, *order[i]);
  };
  for (size_t k = 1; k <= n; ++k) ASSERT_TRUE(to(0, (from + k) % n)) << "Tab number " << k;
  for (size_t k = 1; k <= n; ++k)
    ASSERT_TRUE(to(GDK_SHIFT_MASK, (from + n - k) % n)) << "Shift+Tab number " << k;
}

AuthPage* authPage(AppRun& run) {
  AuthPage* page = nullptr;
  run.waitFor([&] {
    page = dynamic_cast<AuthPage*>(findWidget(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<AuthPage*>(&w);
    }));
    return page != nullptr;
  });
  return page;
}

// The box of `words` in the label's text, in the window's pixels.
Gdk::Rectangle wordsBox(AppRun& run, Gtk::Label& label, const std::string& words) {
  Glib::RefPtr<Pango::Layout> layout = label.get_layout();
  const std::string text = layout->get_text();
  const auto at = text.find(words);
  EXPECT_NE(at, std::string::npos) << words << " is not in " << text;
  if (at == std::string::npos) return {};
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
  for (std::size_t i = at; i < at + words.size(); ++i) {
    const Pango::Rectangle r = layout->index_to_pos(static_cast<int>(i));
    x0 = std::min(
        {x0, PANGO_PIXELS_FLOOR(r.get_x()), PANGO_PIXELS_FLOOR(r.get_x() + r.get_width())});
    x1 = std::max({x1, PANGO_PIXELS_CEIL(r.get_x()), PANGO_PIXELS_CEIL(r.get_x() + r.get_width())});
    y0 = std::min(y0, PANGO_PIXELS_FLOOR(r.get_y()));
    y1 = std::max(y1, PANGO_PIXELS_CEIL(r.get_y() + r.get_height()));
  }
  // The layout's place is given in the coordinates the label is allocated in.
  int lx = 0, ly = 0, wx = 0, wy = 0;
  label.get_layout_offsets(lx, ly);
  const Gtk::Allocation a = label.get_allocation();
  label.translate_coordinates(run.window(), lx - a.get_x(), ly - a.get_y(), wx, wy);
  return Gdk::Rectangle(wx + x0, wy + y0, x1 - x0, y1 - y0);
}

// Gold pixels in a band just around `box`, outside the words' own gold letters.
int ringAround(const PngPixels& pixels, const Gdk::Rectangle& box) {
  auto gold = [](int r, int g, int b) { return r > 200 && g > 160 && g < 225 && b < 130; };
  const int x = box.get_x(), y = box.get_y(), w = box.get_width(), h = box.get_height();
  return pixels.count(x - 7, y - 7, x + w + 7, y + h + 7, gold) -
         pixels.count(x, y, x + w, y + h, gold);
}

class SignInKeyboardWalk : public ::testing::TestWithParam<int> {};

// From a fresh start through "Pular apresentação": the e-mail typed, Tab to the password, Shift+Tab
// back and Tab again, the password typed, Enter signs in.
TEST_P(SignInKeyboardWalk, TabAndShiftTabMoveBetweenTheFieldsAndEnterSignsIn) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = GetParam();
  options.presentationSeen = false;
  options.personInput = true;
  options.engineView = true;
  runApp(home, backend, "keyboard-sign-in", options, [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/presentation"));
    ASSERT_TRUE(run.tap("tour-skip"));
    ASSERT_TRUE(run.waitForLocation("/auth"));
    AuthPage* page = authPage(run);
    ASSERT_TRUE(page);
    Gtk::Entry& email = page->emailField().entry();
    Gtk::Entry& password = page->passwordField().entry();

    // The legal line's two links are two Tab stops of their label, each ringed in gold when it
    // has the keys, as the page's other links are (each link's words keep to one line).
    run.awaitLayout();
    ASSERT_TRUE(tabUntil(run, "auth-terms"));
    auto* terms = dynamic_cast<Gtk::Label*>(run.window().get_focus());
    ASSERT_TRUE(terms);
    const char* links[] = {"Termos\u00A0de\u00A0Uso", "Política\u00A0de\u00A0Privacidade"};
    std::vector<int> ringed;
    for (int stop = 0; stop < 2; ++stop) {
      if (stop == 1) {
        ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
        ASSERT_TRUE(terms->is_focus()) << "the second link is no stop: " << focusName(run);
      }
      run.settle(150);
      const auto png = run.shot("keyboard-sign-in-legal-" + std::to_string(stop + 1));
      const PngPixels pixels = readPng(png);
      for (int l = 0; l < 2; ++l) {
        const Gdk::Rectangle box = wordsBox(run, *terms, links[l]);
        if (ringAround(pixels, box) > 2 * (box.get_width() + box.get_height())) ringed.push_back(l);
      }
      ASSERT_EQ(ringed.size(), static_cast<size_t>(stop + 1))
          << "Tab stop " << stop + 1 << " on the legal line shows no single ring (" << png << ")";
    }
    EXPECT_NE(ringed[0], ringed[1]) << "both stops ring the same link";

    // Recovery: the sheet (a dialog on wide windows) keeps Tab inside it, round and back.
    ASSERT_TRUE(run.tap("forgot-password"));
    ForgotPasswordBottomSheet* sheet = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      sheet = dynamic_cast<ForgotPasswordBottomSheet*>(run.named("forgot-password-sheet"));
      return sheet != nullptr;
    }));
    run.awaitLayout();
    Gtk::Entry& recovery = sheet->emailField().entry();
    ASSERT_TRUE(run.typeInto(recovery, "aluna@pexaro.dev"));
    // Round the sheet and back in the order its controls show (a dialog adds its close button
    // above and puts "Cancelar" first in its footer).
    std::vector<Gtk::Widget*> stops{&recovery, &sheet->sendButton(), &sheet->cancelButton()};
    if (Gtk::Widget* close = run.named("desktop-dialog-close")) stops.push_back(close);
    tabRound(run, inVisibleOrder(run, stops), &recovery);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    expectInk(run.shot("keyboard-recovery"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return run.named("forgot-password-sheet") == nullptr; }));

    // Sign-up holds the same two fields in the same order.
    ASSERT_TRUE(run.tap("toggle-mode"));
    ASSERT_TRUE(run.waitFor([&] { return page->controller().mode() == AuthMode::signup; }));
    run.awaitLayout();
    ASSERT_TRUE(run.typeInto(email, "nova.aluna@exemplo.com.br"));
    ASSERT_TRUE(keyTo(run, GDK_KEY_Tab, 0, password));
    ASSERT_TRUE(keyTo(run, GDK_KEY_Tab, GDK_SHIFT_MASK, email));
    ASSERT_TRUE(run.tap("toggle-mode"));
    ASSERT_TRUE(run.waitFor([&] { return page->controller().mode() == AuthMode::login; }));
    run.awaitLayout();

    ASSERT_TRUE(run.typeInto(email, "aluna@pexaro.dev"));
    ASSERT_TRUE(keyTo(run, GDK_KEY_Tab, 0, password));
    ASSERT_TRUE(keyTo(run, GDK_KEY_Tab, GDK_SHIFT_MASK, email));
    ASSERT_TRUE(keyTo(run, GDK_KEY_Tab, 0, password));
    ASSERT_TRUE(run.typeKeys("pexaro123"));
    EXPECT_EQ(page->passwordField().text(), "pexaro123") << "the typed password went elsewhere";
    EXPECT_EQ(page->emailField().text(), "aluna@pexaro.dev");
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([] { return AuthGuardProvider::instance().isLoggedIn(); }))
        << "Enter in the password signed nothing in";
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, SignInKeyboardWalk, ::testing::Values(600, 1280));

AppRunOptions keyboardOptions(int width) {
  AppRunOptions options;
  options.width = width;
  options.personInput = true;
  options.engineView = true;
  options.limit = std::chrono::seconds(240);
  return options;
}

// Signed in as `email` with the entry dialogs put away on "/hoje"; then, given a `location`, there.
void signInAt(AppRun& run, const std::string& email, const std::string& location = {}) {
  signInAs(run, email);
  ASSERT_TRUE(run.waitForLocation("/hoje"));
  putAwayEntryDialogs(run);
  if (location.empty()) return;
  run.router().push(location);
  ASSERT_TRUE(run.waitForLocation(location));
}

// The olympiad goal editor, from the profile editor's "Vitrine": Space on a chip chooses it and
// keeps the keys on it (the editor is made anew and the chip renamed as chosen), Tab goes round the
// editor's controls in the order they show and Shift+Tab back, Esc leaves the goals as they were,
// and Enter on "Salvar" writes the chosen goal.
void walkGoalEditor(AppRun& run, ProfileEditScreen& editor) {
  ASSERT_TRUE(run.tap("Vitrine"));
  ASSERT_TRUE(run.waitFor([&] { return editor.tab() == 2; }));
  const size_t goalsBefore = run.select("profile_goals").size();
  auto openEditor = [&] {
    Gtk::Widget* add = run.named("profile-edit-add-goal");
    EXPECT_TRUE(add) << "no \"Objetivos\" button to open the editor";
    if (!add) return false;
    run.reveal(*add);
    if (!run.tap("profile-edit-add-goal")) return false;
    const bool open = run.waitFor([&] { return run.named("goal-editor") != nullptr; });
    EXPECT_TRUE(open) << "the goal editor did not open";
    run.awaitLayout();
    // The keys come into the editor's shell (its olympiad search, the one field it has).
    EXPECT_TRUE(run.waitFor(
        [&] {
          const std::string f = focusedName(run);
          return f.rfind("goal-", 0) == 0 || f.rfind("olympiad-pick-", 0) == 0 ||
                 f == "desktop-dialog-close";
        },
        std::chrono::seconds(5)))
        << "the editor opened with the keys on " << focusName(run);
    return open;
  };
  // Space on a chip, then the keys are on the same chip, now shown as chosen.
  auto choose = [&](const std::string& chip, unsigned modifiers = 0) {
    if (!tabUntil(run, chip, modifiers, 24)) return false;
    if (!run.pressKey(GDK_KEY_space)) return false;
    const std::string chosen = chip + "-selected";
    const bool kept = run.waitFor(
        [&] {
          Gtk::Widget* w = run.named(chosen);
          return w && w->is_focus();
        },
        std::chrono::seconds(5));
    EXPECT_TRUE(kept) << "after Space on " << chip << " the keys are on " << focusName(run)
                      << (run.named(chosen) ? "" : " and it was not chosen");
    return kept;
  };

  // From the search down to the first olympiad: Space picks it and the keys stay on its row
  // (the list is made anew around the pick).
  ASSERT_TRUE(openEditor());
  ASSERT_TRUE(choose("olympiad-pick-row"));
  // Back up past the olympiad's search, years and results to the kinds.
  ASSERT_TRUE(choose("goal-kind-metric", GDK_SHIFT_MASK));
  ASSERT_TRUE(choose("goal-metric-questions"));
  run.awaitLayout();
  std::vector<Gtk::Widget*> controls = findAllWidgets(run.window(), [](Gtk::Widget& w) {
    const std::string n = w.get_name();
    if (!w.get_mapped()) return false;
    for (const char* prefix : {"goal-kind-", "goal-metric-", "goal-value-", "year-chip-"})
      if (n.rfind(prefix, 0) == 0) return true;
    return n == "editor-save" || n == "desktop-dialog-close";
  });
  // Two kinds, five measures, four amounts, two years and "Salvar".
  ASSERT_GE(controls.size(), 14u);
  tabRound(run, inVisibleOrder(run, controls), run.window().get_focus());
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_TRUE(choose("goal-value-2500"));
  run.settle(150);
  expectInk(run.shot("keyboard-goal-editor"));
  ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
  ASSERT_TRUE(run.waitFor([&] { return run.named("goal-editor") == nullptr; }))
      << "Esc left the goal editor open";
  EXPECT_EQ(run.select("profile_goals").size(), goalsBefore) << "Esc saved a goal";

  ASSERT_TRUE(openEditor());
  ASSERT_TRUE(choose("goal-kind-metric", GDK_SHIFT_MASK));
  ASSERT_TRUE(choose("goal-metric-questions"));
  ASSERT_TRUE(choose("goal-value-2500"));
  ASSERT_TRUE(tabUntil(run, "editor-save", 0, 12));
  ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
  EXPECT_TRUE(run.waitFor(
      [&] {
        return run.named("goal-editor") == nullptr &&
               run.select("profile_goals", {{"metric", "questions"}, {"target_value", 2500}})
                       .size() == 1;
      },
      std::chrono::seconds(30)))
      << "Enter on \"Salvar\" wrote no goal of 2.500 questions";
  EXPECT_EQ(run.select("profile_goals").size(), goalsBefore + 1);
}

// "Sobre" of the profile editor: from "Nome", Tab reaches "Alterar" (or the lock of a name
// changed lately) and then the bio; Shift+Tab comes back the same way.
TEST(ProfileEditKeyboardWalk, TabGoesFromTheNameToItsButtonAndTheBio) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "keyboard-profile-edit", keyboardOptions(1280), [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev", "/eu/edit"));
    ProfileEditScreen* editor = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      editor = mappedOf<ProfileEditScreen>(run);
      return editor && !editor->controller().loading && run.named("profile-edit-cards");
    }));
    ASSERT_TRUE(run.tap("Sobre"));
    ASSERT_TRUE(run.waitFor([&] { return editor->tab() == 1; }));
    run.awaitLayout();
    auto* name = dynamic_cast<Gtk::Entry*>(run.named("profile-edit-name"));
    ASSERT_TRUE(name);
    const bool button = run.named("profile-edit-change-name") != nullptr;
    Gtk::TextView& bio = editor->bioField();
    ASSERT_TRUE(run.typeInto(*name, name->get_text()));
    if (button) ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "profile-edit-change-name"));
    ASSERT_TRUE(keyTo(run, GDK_KEY_Tab, 0, bio));
    run.settle(200);
    expectInk(run.shot("keyboard-profile-bio"));
    if (button)
      ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "profile-edit-change-name"));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "profile-edit-name"));

    // An edit, then back: the question that throws it away opens on keeping it, so an Enter
    // pressed at once keeps the edit.
    if (button) ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "profile-edit-change-name"));
    ASSERT_TRUE(keyTo(run, GDK_KEY_Tab, 0, bio));
    ASSERT_TRUE(run.typeKeys(" Xadrez nas horas vagas."));
    const std::string edited = bio.get_buffer()->get_text();
    ASSERT_NE(edited.find("Xadrez"), std::string::npos) << "the typing went to " << focusName(run);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Left, GDK_MOD1_MASK));
    ASSERT_TRUE(run.showsSoon("Descartar alterações?"));
    run.awaitLayout();
    EXPECT_EQ(focusedName(run), "custom-dialog-primary")
        << "the dialog opened with the keys on " << focusName(run);
    expectInk(run.shot("keyboard-profile-discard"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Descartar alterações?"); }));
    run.awaitLayout();
    EXPECT_EQ(run.location(), "/eu/edit") << "Enter threw the edit away";
    EXPECT_EQ(bio.get_buffer()->get_text(), edited);

    // Saved: the keys are on no tab of the rail, where an Enter would go somewhere else.
    ASSERT_TRUE(run.tap("profile-edit-save"));
    ASSERT_TRUE(run.showsSoon("Perfil salvo"));
    ASSERT_TRUE(run.waitFor([&] { return run.location() != "/eu/edit"; }));
    run.awaitLayout();
    EXPECT_NE(focusedName(run).rfind("rail-", 0), 0u)
        << "after \"Perfil salvo\" the keys are on " << focusName(run);

    // Back in the editor, its goal editor by keys, a dialog at this width.
    run.router().push("/eu/edit");
    ASSERT_TRUE(run.waitForLocation("/eu/edit"));
    ASSERT_TRUE(run.waitFor([&] {
      editor = mappedOf<ProfileEditScreen>(run);
      return editor && !editor->controller().loading && run.named("profile-edit-cards");
    }));
    run.awaitLayout();
    walkGoalEditor(run, *editor);
  });
}

// The narrow editor pins its header and tab strip over the top of the scrolled cards: Tab from
// above comes into the tabs first, left to right, and only then into the first card; Shift+Tab
// goes back through the tabs and out above them.
TEST(ProfileEditKeyboardWalk, NarrowTabsComeBeforeTheCards) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "keyboard-profile-edit-narrow", keyboardOptions(600), [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev", "/eu/edit"));
    ProfileEditScreen* editor = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      editor = mappedOf<ProfileEditScreen>(run);
      return editor && !editor->controller().loading && run.named("profile-edit-header") &&
             run.named("profile-edit-cards");
    }));
    run.awaitLayout();
    Gtk::Widget* header = run.named("profile-edit-header");
    Gtk::Widget* cards = run.named("profile-edit-cards");
    auto inside = [](Gtk::Widget* w, Gtk::Widget* area) { return w && w->is_ancestor(*area); };
    auto inHeader = [&](Gtk::Widget* w) { return inside(w, header) && !inside(w, cards); };
    auto tabOf = [&](Gtk::Widget* w) {
      for (; w; w = w->get_parent())
        if (w->get_name() == "profile-edit-tab") return w;
      return static_cast<Gtk::Widget*>(nullptr);
    };
    auto step = [&](unsigned modifiers) -> Gtk::Widget* {
      Gtk::Widget* before = run.window().get_focus();
      if (!run.pressKey(GDK_KEY_Tab, modifiers)) return nullptr;
      run.waitFor([&] { return run.window().get_focus() != before; }, std::chrono::seconds(5));
      return run.window().get_focus();
    };
    // Into the editor from above: Tab until the keys come in from outside it.
    Gtk::Widget* focus = run.window().get_focus();
    Gtk::Widget* previous = nullptr;
    for (int i = 0; i < 60 && !(inside(focus, header) && previous && !inside(previous, header));
         ++i) {
      previous = focus;
      focus = step(0);
      ASSERT_TRUE(focus) << "Tab " << i + 1 << " left the keys on nothing";
    }
    ASSERT_TRUE(inside(focus, header)) << "Tab never reached the editor; at " << focusName(run);
    ASSERT_TRUE(inHeader(focus)) << "Tab from above went into the cards before the tab strip: "
                                 << focusName(run);
    // The editor builds its tab strip and cards again on its controller's notices, keeping the
    // keys where they were: the stops are kept as which tab they were on, and the tabs are looked
    // for again on every check.
    auto currentTabs = [&] {
      return test::findAllWidgets(*header, [](Gtk::Widget& w) {
        return w.get_name() == "profile-edit-tab" && w.get_mapped();
      });
    };
    auto tabIndexOf = [&](Gtk::Widget* w) {
      const auto all = currentTabs();
      auto it = std::find(all.begin(), all.end(), tabOf(w));
      return it == all.end() ? -1 : static_cast<int>(it - all.begin());
    };
    std::vector<int> headerStops{tabIndexOf(focus)};
    for (int i = 0; i < 12; ++i) {
      focus = step(0);
      ASSERT_TRUE(focus);
      if (!inHeader(focus)) break;
      headerStops.push_back(tabIndexOf(focus));
    }
    EXPECT_TRUE(inside(focus, cards)) << "after the tabs came " << focusName(run);
    std::vector<int> tabs;
    for (int t : headerStops)
      if (t >= 0 && std::find(tabs.begin(), tabs.end(), t) == tabs.end()) tabs.push_back(t);
    ASSERT_EQ(tabs, (std::vector<int>{0, 1, 2, 3})) << "every tab takes the keys on the way down, "
                                                       "left to right";
    int lastX = -1;
    for (Gtk::Widget* t : currentTabs()) {
      int x = 0, y = 0;
      t->translate_coordinates(run.window(), 0, 0, x, y);
      EXPECT_GT(x, lastX) << "the tabs go left to right";
      lastX = x;
    }
    expectInk(run.shot("keyboard-profile-edit-narrow"));
    // And back up: the tabs again, last first, then out above the editor.
    ASSERT_TRUE(inside(run.window().get_focus(), cards));
    for (auto it = headerStops.rbegin(); it != headerStops.rend(); ++it) {
      ASSERT_TRUE(run.pressKey(GDK_KEY_Tab, GDK_SHIFT_MASK));
      EXPECT_TRUE(run.waitFor(
          [&] {
            Gtk::Widget* now = run.window().get_focus();
            return inHeader(now) && tabIndexOf(now) == *it;
          },
          std::chrono::seconds(5)))
          << "Shift+Tab left the keys on " << focusName(run) << ", not on tab " << *it;
    }
    focus = step(GDK_SHIFT_MASK);
    EXPECT_FALSE(inside(focus, header))
        << "Shift+Tab from the first tab went to " << focusName(run);

    // The goal editor by keys, a sheet at this width.
    walkGoalEditor(run, *editor);
  });
}

// The settings at both widths: every Tab puts the keys on a control that shows, the next one
// each time, and they soon come into the settings themselves (past the shell's own bars).
class SettingsKeyboardWalk : public ::testing::TestWithParam<int> {};

TEST_P(SettingsKeyboardWalk, TabShowsWhereTheKeysAreAndMovesOn) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "keyboard-settings", keyboardOptions(1280), [&](AppRun& run) {
    openSettings(run, "aluna@pexaro.dev");
    if (GetParam() != run.width()) run.resize(GetParam(), 820);
    ConfigScreen* settings = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      settings = mappedOf<ConfigScreen>(run);
      return settings && !settings->controller().isLoading();
    }));
    run.awaitLayout();
    std::vector<Gtk::Widget*> seen;
    // The page has come in: the keys are on nothing hidden beneath it.
    Navigator* navigator = Navigator::of(*settings);
    ASSERT_TRUE(navigator);
    ASSERT_TRUE(run.waitFor([&] { return !navigator->transitionRunning(); }));
    if (Gtk::Widget* f = run.window().get_focus())
      EXPECT_TRUE(f->get_is_drawable()) << "the keys stayed on " << focusName(run);
    int inside = 0;
    for (int i = 0; i < 40 && inside < 3; ++i) {
      Gtk::Widget* focus = tabToANewStop(run, seen, i + 1);
      ASSERT_TRUE(focus);
      if (focus->is_ancestor(*settings)) ++inside;
    }
    EXPECT_EQ(inside, 3) << "Tab never reached the settings' own controls";
    EXPECT_TRUE(run.window().get_focus_visible()) << "the window draws no focus after Tab";
    run.settle(200);
    expectInk(run.shot("keyboard-settings-focus"));

    // A switch with the keys shows the ring around it, and Space turns it (on the
    // notifications' page, opened by the mouse).
    ASSERT_TRUE(run.tap("config-sidebar:Notificações"));
    ASSERT_TRUE(run.showsSoon("Lembrete de ofensiva"));
    run.awaitLayout();
    ASSERT_TRUE(tabUntil(run, "config-switch:Lembrete de ofensiva", 0, 90));
    auto* sw = dynamic_cast<Gtk::Switch*>(run.window().get_focus());
    ASSERT_TRUE(sw);
    run.settle(200);
    const auto png = run.shot("keyboard-settings-switch");
    const PngPixels pixels = readPng(png);
    int x = 0, y = 0;
    ASSERT_TRUE(sw->translate_coordinates(run.window(), 0, 0, x, y));
    const int w = sw->get_allocated_width(), h = sw->get_allocated_height();
    // The ring's gold along the switch's edge (the knob is gold too, but only at one end).
    auto gold = [](int r, int g, int b) { return r > 200 && g > 160 && g < 225 && b < 130; };
    const int ring = pixels.count(x - 6, y - 6, x + w + 6, y + h + 6, gold) -
                     pixels.count(x + 3, y + 3, x + w - 3, y + h - 3, gold);
    EXPECT_GT(ring, 2 * (w + h)) << "no ring around the switch with the keys (" << png << ")";
    const bool before = sw->get_active();
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    EXPECT_TRUE(run.waitFor([&] { return sw->get_active() != before; })) << "Space left the switch";
  });
}

// A solo lightning exam of six OBMEP questions past its waiting room, opened at 1280 (the list
// with the side panel).
SimulationExamScreen& openSoloExam(AppRun& run) {
  nlohmann::json config = {{"simulation_type", "olympiad"},
                           {"title", "Relâmpago OBMEP"},
                           {"question_count", 6},
                           {"duration_seconds", 600},
                           {"max_members", 1},
                           {"mode", "lightning"},
                           {"order", "random"},
                           {"olympiad_id", "5bffd467-4c2d-5407-bc86-e1db227f4023"},
                           {"level", 0},
                           {"stage", 0}};
  nlohmann::json created = run.rpc("create_room", {{"p_config", config}});
  EXPECT_EQ(created.value("success", false), true) << created.dump();
  const std::string room = created.value("room_id", "");
  run.rpc("dev_sim_start_now", {{"p_room_id", room}});
  run.router().go("/simulations/exam/" + room);
  SimulationExamScreen* screen = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    screen = mappedOf<SimulationExamScreen>(run);
    return screen && screen->controller() && screen->controller()->total() == 6;
  }));
  if (!screen) throw std::runtime_error("no exam screen");
  run.awaitLayout();
  return *screen;
}

// The mapped card of the exam list that shows question `index`, with its alternatives.
struct ShownCard {
  Gtk::Widget* card = nullptr;
  QuestionAlternatives* alternatives = nullptr;
};
ShownCard shownCard(AppRun& run, SimulationExamController& c, int index) {
  const std::string& id = c.questions()[static_cast<size_t>(index)]->id;
  for (Gtk::Widget* card : run.allNamed("exam-card")) {
    auto* shown = dynamic_cast<QuestionCard*>(findWidget(
        *card, [](Gtk::Widget& w) { return dynamic_cast<QuestionCard*>(&w) != nullptr; }));
    if (!shown || !shown->question() || shown->question()->id != id) continue;
    auto* alts = dynamic_cast<QuestionAlternatives*>(findWidget(
        *card, [](Gtk::Widget& w) { return dynamic_cast<QuestionAlternatives*>(&w) != nullptr; }));
    return {card, alts};
  }
  return {};
}

// The id of the alternative a letter key (0 for A) chooses on question `index`.
std::string altId(SimulationExamController& c, int index, int letter) {
  const auto& alts = c.questions()[static_cast<size_t>(index)]->alternatives;
  for (const auto& a : alts)
    if (a.orderIndex == letter) return a.id;
  return alts.at(static_cast<size_t>(letter)).id;
}

// A jump from the side panel's grid, waited out.
void jumpTo(AppRun& run, SimulationExamScreen& s, int index) {
  ASSERT_TRUE(run.tap("exam-panel-cell-" + std::to_string(index + 1)));
  ASSERT_TRUE(run.waitFor([&] { return !s.scrolling(); }));
  run.awaitLayout();
}

// The student's mix of mouse and keys: the keyboard acts on the question on screen, whatever
// put it there (the grid, a click on the card, the arrows); then the wheel scrolls the list over
// the statement, the alternatives and the margin, and a letter answers the question it brought.
TEST(ExamKeyboardWalk, KeysFollowTheQuestionOnScreenAndTheWheelScrollsTheList) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "keyboard-exam", keyboardOptions(1280), [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev"));
    SimulationExamScreen& s = openSoloExam(run);
    SimulationExamController& c = *s.controller();
    ASSERT_EQ(s.layout(), SimulationExamScreen::Layout::desktopList);
    auto draft = [&](int i) { return c.draft(c.questions()[static_cast<size_t>(i)]->id); };

    // Grid 1, then B.
    jumpTo(run, s, 0);
    ASSERT_TRUE(run.pressKey(GDK_KEY_b));
    ASSERT_TRUE(run.waitFor([&] { return draft(0) == altId(c, 0, 1); }));
    // Grid 2, then a click on D's badge.
    jumpTo(run, s, 1);
    ShownCard second = shownCard(run, c, 1);
    ASSERT_TRUE(second.alternatives);
    Gtk::Widget* d = findWidgetByName(*second.alternatives, "question-alternative-D");
    ASSERT_TRUE(d);
    ASSERT_TRUE(run.clickAt(*d, 22, d->get_allocated_height() / 2.0));
    ASSERT_TRUE(run.waitFor([&] { return draft(1) == altId(c, 1, 3); }));
    // Grid 4, then a click on the card right of alternative A (on no control).
    jumpTo(run, s, 3);
    ShownCard fourth = shownCard(run, c, 3);
    ASSERT_TRUE(fourth.alternatives && fourth.card);
    Gtk::Widget* a = findWidgetByName(*fourth.alternatives, "question-alternative-A");
    ASSERT_TRUE(a);
    // A long question (the exam draws them) may hold A below the window: brought into view, and
    // again while its figures still move it as they come in.
    Gtk::Widget* viewport = run.named("exam-viewport");
    ASSERT_TRUE(viewport);
    auto aInView = [&] {
      int x = 0, y = 0;
      if (!a->translate_coordinates(*viewport, 0, a->get_allocated_height() / 2, x, y))
        return false;
      return y > 4 && y < viewport->get_allocated_height() - 4;
    };
    for (int i = 0; i < 4 && (i == 0 || !aInView()); ++i) {
      run.reveal(*a);
      ASSERT_TRUE(run.waitFor([&] { return !s.scrolling(); }));
      run.awaitLayout();
    }
    ASSERT_TRUE(aInView()) << "alternative A of question 4 stays out of view";
    // The click goes beside A, in the card's empty right margin. It is placed from A, which the
    // driver keeps in view: a card taller than the list would be scrolled to its top instead.
    int ax = 0, ay = 0;
    ASSERT_TRUE(a->translate_coordinates(*fourth.card, 0, 0, ax, ay));
    const auto fourthBefore = draft(3);
    ASSERT_TRUE(run.clickAt(*a, fourth.card->get_allocated_width() - 6 - ax,
                            a->get_allocated_height() / 2.0));
    EXPECT_EQ(c.index(), 3) << "the card clicked on is the current question";
    // → brings question 5, and E answers it, not question 2.
    ASSERT_TRUE(run.pressKey(GDK_KEY_Right));
    EXPECT_TRUE(run.waitFor([&] { return c.index() == 4; })) << "→ went to " << c.index() + 1;
    ASSERT_TRUE(run.waitFor([&] { return !s.scrolling(); }));
    ASSERT_TRUE(run.pressKey(GDK_KEY_e));
    EXPECT_TRUE(run.waitFor([&] { return draft(4) == altId(c, 4, 4); }));
    EXPECT_EQ(draft(1), altId(c, 1, 3)) << "question 2 keeps its D";
    EXPECT_EQ(draft(3), fourthBefore) << "the click beside A chose nothing";
    expectInk(run.shot("keyboard-exam-keys"));

    // The wheel: back to the top, then down over the statement, an alternative and the margin.
    jumpTo(run, s, 0);
    auto* list = dynamic_cast<Gtk::ScrolledWindow*>(run.named("exam-viewport"));
    ASSERT_TRUE(list);
    auto adj = list->get_vadjustment();
    ShownCard first = shownCard(run, c, 0);
    ASSERT_TRUE(first.card && first.alternatives);
    Gtk::Widget* statement = findWidget(
        *first.card, [](Gtk::Widget& w) { return dynamic_cast<RichParagraph*>(&w) != nullptr; });
    ASSERT_TRUE(statement);
    struct Spot {
      const char* what;
      Gtk::Widget* widget;
      double x, y;
    } spots[] = {{"the statement", statement, -1, -1},
                 {"an alternative", first.alternatives, -1, 10},
                 {"the margin", list, 4, -1}};
    for (const Spot& spot : spots) {
      // The turn before may have taken the spot above the list's top (a drawn question with a
      // short statement): there the wheel would land on the bar over the list.
      run.reveal(*spot.widget);
      run.awaitLayout();
      const double before = adj->get_value();
      ASSERT_TRUE(run.wheelAt(*spot.widget, spot.x, spot.y, 2));
      EXPECT_TRUE(
          run.waitFor([&] { return adj->get_value() > before + 1; }, std::chrono::seconds(5)))
          << "the wheel over " << spot.what << " did not scroll the list";
      run.awaitLayout();
    }
    // Down to the end: the last question comes on screen and a letter answers it.
    for (int i = 0; i < 12 && adj->get_value() < adj->get_upper() - adj->get_page_size() - 1; ++i)
      ASSERT_TRUE(run.wheelAt(*list, 4, -1, 3));
    run.awaitLayout();
    // The current question follows the list once it is still: on a loaded machine that may be
    // a while after the last notch, and a key before it would answer the question it was.
    ASSERT_TRUE(run.waitFor([&] { return !s.scrolling() && c.index() == 5; }))
        << "after the wheel the current question is " << c.index() + 1;
    ASSERT_TRUE(run.pressKey(GDK_KEY_c));
    ASSERT_TRUE(run.waitFor([&] { return draft(5) == altId(c, 5, 2); }))
        << "C went to question " << c.index() + 1 << ", not the last one on screen";
    EXPECT_EQ(draft(4), altId(c, 4, 4)) << "question 5 keeps its E";

    // Narrow, one question a page: ← twice to question 4; widened again, the list opens there.
    run.resize(600, 820);
    ASSERT_TRUE(run.waitFor([&] { return s.layout() == SimulationExamScreen::Layout::mobilePage; }))
        << "the narrow exam is not one question a page";
    run.awaitLayout();
    for (int i = 0; i < 2; ++i) {
      const int64_t at = c.index();
      ASSERT_TRUE(run.pressKey(GDK_KEY_Left));
      ASSERT_TRUE(run.waitFor([&] { return c.index() == at - 1; })) << "← stayed on " << at + 1;
    }
    ASSERT_EQ(c.index(), 3);
    expectInk(run.shot("keyboard-exam-page"));
    run.resize(1280, 820);
    ASSERT_TRUE(
        run.waitFor([&] { return s.layout() == SimulationExamScreen::Layout::desktopList; }));
    run.awaitLayout();
    EXPECT_TRUE(run.waitFor([&] {
      ShownCard card = shownCard(run, c, 3);
      if (!card.card) return false;
      int x = 0, y = 0;
      auto* view = run.named("exam-viewport");
      return view && card.card->translate_coordinates(*view, 0, 0, x, y) && y > -40 &&
             y < view->get_allocated_height() / 2;
    })) << "widened, the exam lost question 4";
    EXPECT_EQ(c.index(), 3) << "widened, the keys act on question " << c.index() + 1;
    expectInk(run.shot("keyboard-exam-widened"));
  });
}

bool paletteShown(AppRun& run) {
  return findWidget(run.window(), [](Gtk::Widget& w) {
           return w.get_mapped() && dynamic_cast<CommandPaletteView*>(&w);
         }) != nullptr;
}

// Right after the entry dialog on Today ("Novidade") is closed by its button, Ctrl+K opens the
// palette at once, the typing goes into its field and Enter runs the palette's choice, never
// Today's own Enter.
TEST(DialogKeyboardWalk, AfterTheEntryDialogTheShellShortcutWorksAtOnce) {
  DevBackendProcess backend;
  AppHome home;
  // The operators' dialogs wait for a start after the one that signed in.
  ASSERT_TRUE(
      runApp(home, backend, "keyboard-sign-in-first", keyboardOptions(1280),
             [&](AppRun& run) { ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev")); }));
  runApp(home, backend, "keyboard-after-dialog", keyboardOptions(1280), [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    auto* host = dynamic_cast<OverlayHost*>(findWidget(
        run.window(), [](Gtk::Widget& w) { return dynamic_cast<OverlayHost*>(&w) != nullptr; }));
    ASSERT_TRUE(host);
    // The entry dialogs before it (a first visit's welcome) are put away; the operators' dialog
    // is closed by its own button, as the student did.
    const std::string title = "Novidade: ciclos de estudo";
    for (int i = 0; i < 6 && !run.shows(title); ++i) {
      ASSERT_TRUE(run.waitFor([&] { return run.shows(title) || host->modalCount() > 0; },
                              std::chrono::seconds(30)))
          << "no entry dialog came";
      if (!run.shows(title)) {
        const int open = host->modalCount();
        host->closeTopModal();
        ASSERT_TRUE(run.waitFor([&] { return host->modalCount() < open || run.shows(title); }));
      }
    }
    ASSERT_TRUE(run.showsSoon(title));
    run.awaitLayout();
    expectInk(run.shot("keyboard-entry-dialog"));
    ASSERT_TRUE(run.tap("Agora não"));
    ASSERT_TRUE(run.waitFor([&] { return host->modalCount() == 0; }));
    ASSERT_TRUE(run.pressKey(GDK_KEY_k, GDK_CONTROL_MASK));
    ASSERT_TRUE(run.waitFor([&] { return paletteShown(run); }, std::chrono::seconds(5)))
        << "Ctrl+K opened no palette; the keys are on " << focusName(run);
    auto* view = dynamic_cast<CommandPaletteView*>(findWidget(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<CommandPaletteView*>(&w);
    }));
    ASSERT_TRUE(view);
    ASSERT_TRUE(run.typeKeys("foco"));
    EXPECT_EQ(view->field().get_text(), "foco") << "the typing went to " << focusName(run);
    run.settle(150);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return run.location() != "/hoje"; }));
    EXPECT_EQ(run.location().rfind("/simulations/room/", 0), std::string::npos)
        << "Today's Enter ran: " << run.location();
    EXPECT_EQ(run.location(), "/timer");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, SettingsKeyboardWalk, ::testing::Values(600, 1280));

// The keys are on `w` or on a control inside it (a dropdown's own button).
bool keysIn(AppRun& run, Gtk::Widget& w) {
  Gtk::Widget* f = run.window().get_focus();
  return f && (f == &w || f->is_ancestor(w));
}

bool keyInto(AppRun& run, unsigned keyval, unsigned modifiers, Gtk::Widget& w, const char* what) {
  if (!run.pressKey(keyval, modifiers)) return false;
  const bool there = run.waitFor([&] { return keysIn(run, w); }, std::chrono::seconds(5));
  EXPECT_TRUE(there) << gdk_keyval_name(keyval) << (modifiers & GDK_SHIFT_MASK ? " with Shift" : "")
                     << " left the keys on " << focusName(run) << ", not on " << what;
  return there;
}

// Space on the control with the keys: `done` comes true and the keys are on a control of the
// same name again (a tile is made anew when it is chosen).
bool spaceKeepsTheKeys(AppRun& run, const std::function<bool()>& done) {
  const std::string name = focusedName(run);
  if (!run.pressKey(GDK_KEY_space)) return false;
  EXPECT_TRUE(run.waitFor(done, std::chrono::seconds(5))) << "Space on " << name << " did nothing";
  run.awaitLayout();
  const bool kept = run.waitFor([&] { return focusedName(run) == name; }, std::chrono::seconds(5));
  EXPECT_TRUE(kept) << "after Space on " << name << " the keys are on " << focusName(run);
  return kept;
}

// A dropdown by keys: Space opens its list, Down moves in it, Enter chooses and closes it.
void chooseByKeys(AppRun& run, KitDropdown& box, const char* what) {
  ASSERT_TRUE(run.pressKey(GDK_KEY_space));
  ASSERT_TRUE(run.waitFor([&] { return box.menu() != nullptr; }, std::chrono::seconds(5)))
      << "Space opened no list for " << what;
  run.awaitLayout();
  ASSERT_TRUE(run.pressKey(GDK_KEY_Down));
  ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
  EXPECT_TRUE(run.waitFor([&] { return box.menu() == nullptr && box.value().has_value(); },
                          std::chrono::seconds(5)))
      << "Enter in the open list chose no " << what;
  EXPECT_TRUE(run.waitFor([&] { return keysIn(run, box); }, std::chrono::seconds(5)))
      << "after the list the keys are on " << focusName(run);
}

class OnboardingKeyboardWalk : public ::testing::TestWithParam<int> {};

// A new account signs up by keys and fills the first step of the onboarding: from "Nome no
// cartão" Tab goes to the @, then the birth month and year, and Shift+Tab comes back.
TEST_P(OnboardingKeyboardWalk, TabGoesThroughTheCardsFieldsInTheirOrder) {
  DevBackendProcess backend;
  AppHome home;
  // A new address and username on this walk's own server: fixed, with the width in them.
  const std::string stamp = "20261229" + std::to_string(GetParam());
  runApp(home, backend, "keyboard-onboarding", keyboardOptions(GetParam()), [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/auth"));
    AuthPage* page = authPage(run);
    ASSERT_TRUE(page);
    ASSERT_TRUE(run.tap("toggle-mode"));
    ASSERT_TRUE(run.waitFor([&] { return page->controller().mode() == AuthMode::signup; }));
    run.awaitLayout();
    ASSERT_TRUE(run.typeInto(page->emailField().entry(), "teclas." + stamp + "@exemplo.com.br"));
    ASSERT_TRUE(keyTo(run, GDK_KEY_Tab, 0, page->passwordField().entry()));
    ASSERT_TRUE(run.typeKeys("segredo123"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitForLocation("/onboarding"));
    IdentityStep* identity = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      identity = dynamic_cast<IdentityStep*>(run.named("step-identity"));
      return identity && identity->get_mapped();
    }));
    OnboardingScreen* screen = mappedOf<OnboardingScreen>(run);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(run.waitFor([&] { return !screen->controller().states().empty(); }));
    run.awaitLayout();

    Gtk::Entry& name = identity->nameEntry();
    Gtk::Entry& user = identity->userEntry();
    ASSERT_TRUE(run.typeInto(name, "Ana Maria"));
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, 0, user, "the @"));
    ASSERT_TRUE(run.typeKeys("ana_" + stamp.substr(stamp.size() - 6)));
    EXPECT_EQ(name.get_text(), "Ana Maria") << "the @ went into the name";
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, 0, identity->monthBox(), "the birth month"));
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, 0, identity->yearBox(), "the birth year"));
    run.settle(200);
    expectInk(run.shot("keyboard-onboarding-year"));
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, GDK_SHIFT_MASK, identity->monthBox(), "the month"));
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, GDK_SHIFT_MASK, user, "the @"));
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, GDK_SHIFT_MASK, name, "the name"));

    // The birth month and year from their lists by keys, with no complaint on the way.
    OnboardingController& c = screen->controller();
    auto missing = run.recordShown("Falta o mês e o ano");
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, 0, user, "the @"));
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, 0, identity->monthBox(), "the birth month"));
    chooseByKeys(run, identity->monthBox(), "month");
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, 0, identity->yearBox(), "the birth year"));
    chooseByKeys(run, identity->yearBox(), "year");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_FALSE(missing->seen()) << "Enter in a list said the birth date was missing";
    EXPECT_EQ(c.currentStep(), 0) << "Enter in a list went on to the next step";
    // Enter on the chosen year goes on, once the @ is found free.
    ASSERT_TRUE(run.waitFor([&] { return c.canGoForward(); }));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return c.currentStep() == 1; })) << "Enter did not go on";
    ASSERT_TRUE(run.waitFor([&] { return run.named("state-search") != nullptr; }));
    run.awaitLayout();

    // "SP" in the search, then Tab to its tile: Space chooses it and the keys stay on it, so
    // Tab and Shift+Tab go on from there.
    auto* search = dynamic_cast<onboarding_kit::OnboardingSearchBox*>(run.named("state-search"));
    ASSERT_TRUE(search);
    ASSERT_TRUE(run.typeInto(search->entry(), "SP"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("state-tile-SP") != nullptr; }));
    run.awaitLayout();
    // The search's clear button, the next stop, draws its × and the ring.
    ASSERT_TRUE(tabUntil(run, "search-clear", 0, 2));
    {
      Gtk::Widget* clear = run.named("search-clear");
      run.settle(150);
      const auto png = run.shot("keyboard-onboarding-clear");
      int x = 0, y = 0;
      ASSERT_TRUE(clear->translate_coordinates(run.window(), 0, 0, x, y));
      auto light = [](int r, int g, int b) {
        return r > 140 && std::abs(r - g) < 24 && std::abs(g - b) < 24;
      };
      const int w = clear->get_allocated_width(), h = clear->get_allocated_height();
      EXPECT_GT(readPng(png).count(x + 4, y + 4, x + w - 4, y + h - 4, light), 8)
          << "the clear button draws no × (" << png << ")";
    }
    expectRingWithKeys(run, "search-clear");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "search-clear"));
    ASSERT_TRUE(tabUntil(run, "state-tile-SP", 0, 4));
    ASSERT_TRUE(spaceKeepsTheKeys(run, [&] { return c.data().stateCode == "SP"; }));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
    ASSERT_TRUE(run.waitFor([&] { return focusedName(run) != "state-tile-SP"; }));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "state-tile-SP"));
    // Enter on "←" ("Voltar" on wide windows) goes back, never on.
    ASSERT_TRUE(tabUntil(run, "onboarding-back", GDK_SHIFT_MASK));
    expectInk(run.shot("keyboard-onboarding-back"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    EXPECT_TRUE(run.waitFor([&] { return c.currentStep() == 0; }))
        << "Enter on the back button left the student on step " << c.currentStep() + 1;
    ASSERT_EQ(c.currentStep(), 0);
    // With nothing to press, Enter is the page's "Continuar" again.
    run.awaitLayout();
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return c.currentStep() == 1; }));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return c.currentStep() == 2; }));
    ASSERT_TRUE(run.waitFor([&] { return !c.olympics().empty(); }));
    run.awaitLayout();

    // A filter chip and a competition by Space: the keys stay on each.
    ASSERT_TRUE(tabUntil(run, "olympics-chip-"));
    if (focusedName(run) == "olympics-chip-Todas")
      ASSERT_TRUE(tabUntil(run, "olympics-chip-", 0, 1));
    const std::string chip = focusedName(run);
    ASSERT_TRUE(spaceKeepsTheKeys(run, [&] {
      auto* tile = dynamic_cast<onboarding_kit::ChoiceSurface*>(run.named(chip));
      return tile && tile->selected();
    }));
    ASSERT_TRUE(tabUntil(run, "olympics-card-"));
    ASSERT_TRUE(spaceKeepsTheKeys(run, [&] { return c.data().selectedOlympics.size() == 1; }));
    // Back to every competition, scrolled down, then on by Enter on the chip.
    ASSERT_TRUE(tabUntil(run, "olympics-chip-Todas", GDK_SHIFT_MASK, 12));
    ASSERT_TRUE(spaceKeepsTheKeys(run, [&] {
      auto* tile = dynamic_cast<onboarding_kit::ChoiceSurface*>(run.named("olympics-chip-Todas"));
      return tile && tile->selected();
    }));
    auto* olympics = dynamic_cast<Gtk::ScrolledWindow*>(run.named("step-olympics"));
    ASSERT_TRUE(olympics);
    ASSERT_TRUE(run.wheelAt(*olympics, -1, -1, 4));
    ASSERT_TRUE(run.waitFor([&] { return olympics->get_vadjustment()->get_value() > 0; }))
        << "the wheel did not scroll the competitions";
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return c.currentStep() == 3; }))
        << "Enter on a chip did not go on";
    run.awaitLayout();

    // The level tiles take Tab in the order they show, and Space chooses without leaving.
    ASSERT_TRUE(tabUntil(run, "level-tile-"));
    std::vector<std::string> order{focusedName(run)};
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
      ASSERT_TRUE(run.waitFor([&] { return focusedName(run) != order.back(); }));
      order.push_back(focusedName(run));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"level-tile-zero", "level-tile-self",
                                               "level-tile-base", "level-tile-advanced"}))
        << "Tab through the level tiles";
    run.settle(200);
    expectInk(run.shot("keyboard-onboarding-level"));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "level-tile-base"));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "level-tile-advanced"));
    ASSERT_TRUE(spaceKeepsTheKeys(run, [&] { return c.data().experience == "advanced"; }));
    EXPECT_EQ(c.currentStep(), 3) << "Space on a level tile moved the wizard";
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "level-tile-base"));
    EXPECT_EQ(c.currentStep(), 3);
    // The live card beside the tiles only shows: Tab never stops inside it (its chips).
    {
      std::string trail;
      for (int i = 0; i < 40; ++i) {
        Gtk::Widget* before = run.window().get_focus();
        ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
        run.waitFor([&] { return run.window().get_focus() != before; }, std::chrono::seconds(3));
        Gtk::Widget* f = run.window().get_focus();
        trail += " > " + focusName(run);
        Gtk::Widget* card = run.named("athlete-card");
        ASSERT_FALSE(card && f && f->is_ancestor(*card))
            << "Tab stopped in the live card:" << trail;
        if (focusedName(run) == "level-tile-base") break;
      }
    }

    // Back to the competitions: the step opens at its top.
    ASSERT_TRUE(tabUntil(run, "onboarding-back", GDK_SHIFT_MASK));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return c.currentStep() == 2; }));
    run.awaitLayout();
    EXPECT_EQ(olympics->get_vadjustment()->get_value(), 0) << "the step reopened scrolled";
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, OnboardingKeyboardWalk, ::testing::Values(600, 1280));

// Tab in the exam: every key shows where it went and soon reaches the alternatives of the
// question on screen; the control it reaches there acts on Space, and the keys stay on it while
// the alternatives are drawn again, so Shift+Tab goes back the way it came.
TEST(ExamKeyboardWalk, TabReachesTheAlternativesAndTheirControlsKeepTheKeys) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "keyboard-exam-tab", keyboardOptions(1280), [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev"));
    SimulationExamScreen& s = openSoloExam(run);
    SimulationExamController& c = *s.controller();
    jumpTo(run, s, 0);
    ShownCard first = shownCard(run, c, 0);
    ASSERT_TRUE(first.alternatives);
    std::vector<Gtk::Widget*> seen;
    Gtk::Widget* control = nullptr;
    for (int i = 0; i < 40 && !control; ++i) {
      Gtk::Widget* focus = tabToANewStop(run, seen, i + 1);
      ASSERT_TRUE(focus);
      if (focus->is_ancestor(*first.alternatives)) control = focus;
    }
    ASSERT_TRUE(control) << "Tab never reached the question's alternatives";
    ASSERT_GE(seen.size(), 2u);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab, GDK_SHIFT_MASK));
    ASSERT_TRUE(run.waitFor([&] { return run.window().get_focus() == seen[seen.size() - 2]; }));
    const std::string previous = focusName(run);
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, 0, *control, "the alternative's control"));
    EXPECT_TRUE(run.window().get_focus_visible()) << "the window draws no focus after Tab";
    run.settle(200);
    expectInk(run.shot("keyboard-exam-tab"));
    std::string tile;
    for (Gtk::Widget* w = control; w && tile.empty(); w = w->get_parent())
      if (g_str_has_prefix(w->get_name().c_str(), "question-alternative-")) tile = w->get_name();
    ASSERT_FALSE(tile.empty()) << "the keys are on " << focusName(run) << ", not an alternative";
    const std::string where = focusName(run);
    const std::string controlName = control->get_name();
    const auto& q = *c.questions()[0];
    auto state = [&] { return std::make_pair(c.draft(q.id), c.eliminated(q.id).size()); };
    const auto before = state();
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    EXPECT_TRUE(run.waitFor([&] { return state() != before; }))
        << "Space on " << where << " did nothing";
    // Drawn again, the same control has the keys.
    ASSERT_TRUE(run.waitFor([&] {
      Gtk::Widget* f = run.window().get_focus();
      return f && f->get_name() == controlName &&
             f->is_ancestor(*shownCard(run, c, 0).alternatives);
    })) << "after Space the keys are on "
        << focusName(run) << ", not on " << where;
    // Back the way it came (the stop before is named as it was: the view may have made it again).
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab, GDK_SHIFT_MASK));
    EXPECT_TRUE(run.waitFor([&] { return focusName(run) == previous; }, std::chrono::seconds(5)))
        << "Shift+Tab left the keys on " << focusName(run) << ", not on " << previous;
  });
}

// The list that scrolls inside `scope` (the largest, when several do).
Gtk::ScrolledWindow* mainScroller(Gtk::Widget& scope) {
  Gtk::ScrolledWindow* best = nullptr;
  for (Gtk::Widget* w : findAllWidgets(scope, [](Gtk::Widget& w) {
         auto* sw = dynamic_cast<Gtk::ScrolledWindow*>(&w);
         if (!sw || !sw->get_mapped() || !sw->get_child_visible()) return false;
         auto adj = sw->get_vadjustment();
         return adj->get_upper() - adj->get_page_size() > 120;
       })) {
    auto* sw = static_cast<Gtk::ScrolledWindow*>(w);
    if (!best || sw->get_allocated_width() * sw->get_allocated_height() >
                     best->get_allocated_width() * best->get_allocated_height())
      best = sw;
  }
  return best;
}

LigaScreen* shownLiga(AppRun& run) {
  return mappedOf<LigaScreen>(run);
}

bool ligaBoardShown(LigaScreen* liga) {
  if (!liga || !liga->page()) return false;
  const LigaSnapshot s = liga->controller().snapshot();
  const LigaSnapshot& shown = liga->page()->snapshot();
  return !s.loading && s.board && shown.board && !shown.loading &&
         shown.board->entries.size() == s.board->entries.size();
}

// The private leagues' forms by keys at 1280, after a visit to a classmate's profile: "Entrar
// numa liga" opens with the keys in its field, Tab shows them on "Entrar", Esc leaves the board
// where it was; "Criar liga" keeps its field, text and keys across 900, 600 and back, and Enter
// there creates the league.
TEST(LeagueKeyboardWalk, TheFormsTakeTheKeysAndEscLeavesTheBoardInPlace) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options = keyboardOptions(1280);
  options.height = 600;  // short enough for the board to scroll
  runApp(home, backend, "keyboard-league", options, [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev"));
    ASSERT_TRUE(tapShellTab(run, "Liga"));
    ASSERT_TRUE(run.waitForLocation("/liga"));
    LigaScreen* liga = nullptr;
    ASSERT_TRUE(run.waitFor([&] { return ligaBoardShown(liga = shownLiga(run)); },
                            std::chrono::seconds(30)));
    run.awaitLayout();
    // A classmate's profile and back.
    std::vector<Gtk::Widget*> rows = run.allNamed("liga-row");
    ASSERT_GE(rows.size(), 3u);
    ASSERT_TRUE(run.tapWidget(*rows[2]));
    ASSERT_TRUE(run.waitFor([&] { return run.location() != "/liga"; }));
    ASSERT_TRUE(run.waitFor([&] { return !Navigator::of(*liga)->transitionRunning(); }));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Left, GDK_MOD1_MASK));
    ASSERT_TRUE(run.waitForLocation("/liga"));
    ASSERT_TRUE(run.waitFor([&] { return ligaBoardShown(liga = shownLiga(run)); }));
    run.awaitLayout();
    // Down the board a little, so a jump to its top shows.
    Gtk::ScrolledWindow* list = mainScroller(*liga);
    ASSERT_TRUE(list);
    auto adj = list->get_vadjustment();
    ASSERT_TRUE(run.wheelAt(*list, -1, -1, 3));
    ASSERT_TRUE(run.waitFor([&] { return adj->get_value() > 1; }))
        << "the wheel did not scroll the board";
    run.awaitLayout();

    // The private leagues' column beside the board holds their two buttons.
    ASSERT_TRUE(run.tap("liga-join"));
    ASSERT_TRUE(run.showsSoon("Entrar numa liga"));
    const double place = adj->get_value();
    EXPECT_GT(place, 0) << "the board is at its top: a jump there would not show";
    Gtk::Entry* code = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      code = dynamic_cast<Gtk::Entry*>(run.named("liga-join-code"));
      return code && code->get_mapped();
    }));
    run.awaitLayout();
    EXPECT_TRUE(code->is_focus()) << "the form opened with the keys on " << focusName(run);
    ASSERT_TRUE(run.typeKeys("abcd"));
    EXPECT_EQ(code->get_text(), "ABCD") << "the typing went to " << focusName(run);
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "liga-form-submit"));
    run.settle(200);
    expectInk(run.shot("keyboard-league-join-submit"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return run.named("liga-join-form") == nullptr; }));
    run.awaitLayout();
    EXPECT_NEAR(adj->get_value(), place, 2) << "Esc moved the board";
    EXPECT_EQ(run.location(), "/liga");

    // "Criar liga" through a resize: still open at each width, its field keeping text and keys.
    ASSERT_TRUE(run.tap("liga-create"));
    Gtk::Entry* name = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      name = dynamic_cast<Gtk::Entry*>(run.named("liga-create-name"));
      return name && name->get_mapped();
    }));
    run.awaitLayout();
    ASSERT_TRUE(run.typeKeys("Turma do 3B"));
    EXPECT_EQ(name->get_text(), "Turma do 3B") << "the typing went to " << focusName(run);
    for (int width : {900, 600, 1280}) {
      run.resize(width, 600);
      ASSERT_TRUE(run.waitFor([&] {
        name = dynamic_cast<Gtk::Entry*>(run.named("liga-create-name"));
        return name && name->get_mapped();
      })) << "the form went at "
          << width;
      EXPECT_EQ(name->get_text(), "Turma do 3B") << "at " << width;
      EXPECT_TRUE(name->is_focus()) << "at " << width << " the keys are on " << focusName(run);
      // With no window manager the server gives the keys to the window under the pointer: the
      // hand that resized the window comes back onto the field.
      ASSERT_TRUE(
          run.clickAt(*name, name->get_allocated_width() - 8, name->get_allocated_height() / 2.0));
      EXPECT_EQ(name->get_text(), "Turma do 3B");
      ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "liga-form-submit"));
      ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "liga-create-name"));
      run.awaitLayout();
      // The form fits the window: none of the scrollers around it (the dialog's body, the
      // modal's) has anything to scroll, so none shows a bar.
      int scrollers = 0;
      for (Gtk::Widget* p = name->get_parent(); p; p = p->get_parent()) {
        auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(p);
        if (!scroll) continue;
        ++scrollers;
        auto a = scroll->get_vadjustment();
        EXPECT_LE(a->get_upper(), a->get_page_size() + 0.5)
            << "at " << width << " " << std::string(scroll->get_name()) << " scrolls "
            << a->get_upper() - a->get_page_size() << " px ("
            << run.shot("keyboard-league-create-cut") << ")";
      }
      EXPECT_GT(scrollers, 0) << "the form sits in no scroller";
      expectInk(run.shot("keyboard-league-create"));
    }
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    EXPECT_TRUE(run.showsSoon("Liga criada", std::chrono::seconds(20))) << "Enter created nothing";
  });
}

// The list's place once it is still: its rows built, measured and laid out over consecutive
// frames (a list that learns its rows' heights may move its place to keep them in view).
double stillAt(AppRun& run, Gtk::ScrolledWindow& list) {
  auto adj = list.get_vadjustment();
  double last = -1, lastUpper = -1;
  EXPECT_TRUE(run.waitFor([&] {
    run.awaitLayout(&list, std::chrono::seconds(2));
    const bool still =
        std::abs(adj->get_value() - last) < 0.5 && std::abs(adj->get_upper() - lastUpper) < 0.5;
    last = adj->get_value();
    lastUpper = adj->get_upper();
    return still;
  })) << "the list never came to rest";
  return adj->get_value();
}

// The wheel, then Page Down, End, Home and Page Up on the list that scrolls in `scope`, with the
// pointer over it and the keys wherever the page left them.
void scrollByWheelAndKeys(AppRun& run, Gtk::Widget& scope, const std::string& what,
                          bool clickFirst = false) {
  Gtk::ScrolledWindow* list = nullptr;
  ASSERT_TRUE(run.waitFor([&] { return (list = mainScroller(scope)) != nullptr; },
                          std::chrono::seconds(30)))
      << what << ": nothing scrolls";
  run.awaitLayout();
  auto adj = list->get_vadjustment();
  auto value = [&] { return adj->get_value(); };
  if (clickFirst) {
    // A click in the list's left margin, on no control.
    const std::string at = run.location();
    ASSERT_TRUE(run.clickAt(*list, 3, list->get_allocated_height() / 2.0));
    run.awaitLayout();
    ASSERT_EQ(run.location(), at) << "the click in the margin opened something";
  }
  ASSERT_TRUE(run.wheelAt(*list, -1, -1, 2));
  ASSERT_TRUE(run.waitFor([&] { return value() > 1; })) << what << ": the wheel did not scroll";
  const double afterWheel = value();
  ASSERT_TRUE(run.pressKey(GDK_KEY_Page_Down));
  EXPECT_TRUE(run.waitFor([&] {
    return value() > afterWheel + 0.5 * adj->get_page_size() ||
           value() >= adj->get_upper() - adj->get_page_size() - 1;
  })) << what
      << ": Page Down did not scroll (keys on " << focusName(run) << ")";
  // A list that loads its next page as its end comes into view grows under the key: End has done
  // its part once the view reached the end it had when pressed.
  const double endAtPress = adj->get_upper() - adj->get_page_size();
  ASSERT_TRUE(run.pressKey(GDK_KEY_End));
  EXPECT_TRUE(run.waitFor([&] {
    run.awaitLayout(list, std::chrono::seconds(2));
    return value() >= std::min(endAtPress, adj->get_upper() - adj->get_page_size()) - 1;
  })) << what
      << ": End did not reach the end";
  expectInk(run.shot("keyboard-list-end-" + what));
  ASSERT_TRUE(run.pressKey(GDK_KEY_Home));
  EXPECT_TRUE(run.waitFor([&] { return value() <= 0.5; }))
      << what << ": Home did not reach the top";
  // Page Down from the top and, once the list is still, Page Up goes back a page.
  stillAt(run, *list);
  ASSERT_TRUE(run.pressKey(GDK_KEY_Page_Down));
  ASSERT_TRUE(run.waitFor([&] { return value() > 1; })) << what << ": Page Down did not scroll";
  const double down = stillAt(run, *list);
  ASSERT_TRUE(run.pressKey(GDK_KEY_Page_Up));
  const double back = std::max(0.5, down - 0.8 * adj->get_page_size());
  EXPECT_TRUE(run.waitFor([&] { return value() <= back; }))
      << what << ": Page Up from " << down << " stayed at " << value();
  stillAt(run, *list);
  EXPECT_LE(value(), std::max(0.5, down - 0.8 * adj->get_page_size()))
      << what << ": the list went down again after Page Up";
}

// Long lists by the wheel and the keys: the mock-exam hub (after a click on its page), the
// question bank and the focus history.
TEST(ListsKeyboardWalk, WheelPageDownHomeAndEndScrollTheLists) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "keyboard-lists", keyboardOptions(1280), [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev"));
    struct Stop {
      const char* location;
      const char* what;
    } stops[] = {{"/simulations", "simulados"},
                 {"/questions", "questoes"},
                 {"/timer/history", "historico-foco"}};
    for (const Stop& stop : stops) {
      run.router().push(stop.location);
      ASSERT_TRUE(run.waitForLocation(stop.location));
      Navigator* navigator = nullptr;
      ASSERT_TRUE(run.waitFor([&] {
        auto* host = mappedOf<Navigator>(run);
        navigator = host;
        return navigator && !navigator->transitionRunning();
      }));
      scrollByWheelAndKeys(run, run.window(), stop.what,
                           stop.location == std::string("/simulations"));
      ASSERT_FALSE(::testing::Test::HasFatalFailure()) << stop.location;
    }

    // The week's goal editor, from the focus history's week card: Tab goes round its controls in
    // the order they show and Shift+Tab back, Space on a preset chooses it and keeps the keys,
    // Esc leaves the goal as it was, and Enter on "Salvar meta" saves it.
    auto goal = [] {
      auto c = FocusCockpitService::instance().value();
      return c ? c->week.goalMinutes : int64_t{-1};
    };
    const int64_t before = goal();
    auto openEditor = [&]() -> Gtk::Widget* {
      Gtk::Widget* editor = nullptr;
      EXPECT_TRUE(run.tap("focus-card-action"));
      EXPECT_TRUE(run.waitFor([&] { return (editor = run.named("goal-editor")) != nullptr; }));
      run.awaitLayout();
      return editor;
    };
    ASSERT_TRUE(openEditor());
    std::vector<Gtk::Widget*> controls;
    for (const char* name :
         {"desktop-dialog-close", "goal-slider", "goal-preset-5", "goal-preset-10",
          "goal-preset-15", "goal-preset-20", "goal-cancel", "goal-remove", "goal-save"})
      if (Gtk::Widget* w = run.named(name)) controls.push_back(w);
    ASSERT_GE(controls.size(), 8u);
    // The keys came into the dialog; Tab from there goes round it.
    Gtk::Widget* start = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          start = run.window().get_focus();
          return start && std::find(controls.begin(), controls.end(), start) != controls.end();
        },
        std::chrono::seconds(5)))
        << "the editor opened with the keys on " << focusName(run);
    tabRound(run, inVisibleOrder(run, controls), start);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The slider shows the ring with the keys, so the arrows never move it unseen.
    ASSERT_TRUE(tabUntil(run, "goal-slider", 0, 12));
    expectRingWithKeys(run, "goal-slider");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(tabUntil(run, "goal-preset-15", 0, 12));
    run.settle(150);
    expectInk(run.shot("keyboard-goal-editor"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    auto* value = dynamic_cast<Gtk::Label*>(run.named("goal-value"));
    EXPECT_TRUE(run.waitFor([&] {
      value = dynamic_cast<Gtk::Label*>(run.named("goal-value"));
      return value && value->get_text() == "15h";
    })) << "Space on the 15h preset did not choose it";
    EXPECT_TRUE(
        run.waitFor([&] { return focusedName(run) == "goal-preset-15"; }, std::chrono::seconds(5)))
        << "after Space on the preset the keys are on " << focusName(run);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return run.named("goal-editor") == nullptr; }))
        << "Esc left the editor open";
    EXPECT_EQ(goal(), before) << "Esc saved the goal";
    ASSERT_TRUE(openEditor());
    ASSERT_TRUE(tabUntil(run, "goal-preset-15", 0, 12));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(
        run.waitFor([&] { return focusedName(run) == "goal-preset-15"; }, std::chrono::seconds(5)));
    ASSERT_TRUE(tabUntil(run, "goal-save", 0, 6));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    EXPECT_TRUE(run.waitFor([&] { return run.named("goal-editor") == nullptr && goal() == 900; }))
        << "Enter on \"Salvar meta\" saved no 15h goal (it is " << goal() << " minutes)";
  });
}

// A form that has just opened holds the keys in `field`; the text typed goes there. Then each
// Tab puts the keys on a control not met before, shown, until `submit`, where Space sends it:
// none is a stop on nothing and the round does not come back to the start first. `atStop` runs
// at each stop on the way, with the keys there.
void fillFormByKeys(AppRun& run, const char* field, const std::string& text, const char* submit,
                    const std::function<void(Gtk::Widget&)>& atStop = {}) {
  Gtk::Widget* f = nullptr;
  ASSERT_TRUE(run.waitFor([&] { return (f = run.named(field)) && f->get_mapped(); }))
      << field << " never showed";
  run.awaitLayout();
  EXPECT_TRUE(run.waitFor([&] { return f->is_focus(); }, std::chrono::seconds(5)))
      << "the form opened with the keys on " << focusName(run) << ", not in " << field;
  ASSERT_TRUE(run.typeKeys(text));
  std::string shown;
  if (auto* e = dynamic_cast<Gtk::Entry*>(f)) shown = e->get_text();
  if (auto* t = dynamic_cast<Gtk::TextView*>(f)) shown = t->get_buffer()->get_text();
  EXPECT_NE(shown.find(text), std::string::npos) << "the typing went to " << focusName(run);
  // Stops are told apart by name: the form may make its controls anew on the way.
  auto identity = [](Gtk::Widget* w) {
    return w->get_name().empty() || g_str_has_prefix(w->get_name().c_str(), "gtkmm__")
               ? std::to_string(reinterpret_cast<std::uintptr_t>(w))
               : std::string(w->get_name());
  };
  std::vector<std::string> seen{identity(f)};
  std::string trail;
  for (int i = 1; focusedName(run) != submit; ++i) {
    // The group's form has a stop for each of its modes, olympiads, icons and colours.
    ASSERT_LT(i, 90) << "Tab never reached " << submit << ":" << trail;
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
    Gtk::Widget* stop = nullptr;
    const bool moved = run.waitFor(
        [&] {
          stop = run.window().get_focus();
          return stop && std::find(seen.begin(), seen.end(), identity(stop)) == seen.end();
        },
        std::chrono::seconds(5));
    trail += " > " + focusName(run);
    ASSERT_TRUE(moved) << "Tab " << i << " from " << field << " left the keys on " << focusName(run)
                       << ":" << trail;
    const std::string id = identity(stop);
    seen.push_back(id);
    // Looked for again: a control made anew meanwhile has the keys and its place after a layout.
    EXPECT_TRUE(run.waitFor(
        [&] {
          stop = run.window().get_focus();
          return stop && identity(stop) == id && stop->get_mapped() &&
                 stop->get_allocated_width() > 1;
        },
        std::chrono::seconds(5)))
        << "the keys are on " << focusName(run) << ", not on a shown " << id;
    if (atStop && stop && focusedName(run) != submit) atStop(*stop);
    ASSERT_FALSE(::testing::Test::HasFatalFailure()) << trail;
  }
  run.settle(150);
  expectInk(run.shot(std::string("keyboard-form-") + submit));
  ASSERT_TRUE(run.pressKey(GDK_KEY_space));
}

class CycleFormsWidthsKeyboardWalk : public ::testing::TestWithParam<int> {};

// A second account builds its first group by keys, narrow (sheets) and wide (dialogs): the
// group's form, its study times, a subject and a topic, each form opening with the keys in its
// field and sent from its button by Space.
TEST_P(CycleFormsWidthsKeyboardWalk, TheGroupSubjectAndTopicFormsByKeys) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options = keyboardOptions(GetParam());
  options.height = GetParam() == 600 ? 900 : 720;
  const std::string walk = "keyboard-cycle-forms-" + std::to_string(GetParam());
  runApp(home, backend, walk, options, [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluno@pexaro.dev", "/ciclo-de-estudos"));
    ASSERT_TRUE(run.tap("setup-main"));
    ASSERT_TRUE(run.showsSoon("Como você quer montar?"));
    ASSERT_TRUE(run.tap("cycle-start-blank"));
    ASSERT_TRUE(run.showsSoon("Novo grupo de estudo"));
    // On the way, Space on the flame chooses that icon and the keys stay on it, though the form
    // makes its chips anew; the olympiads' list that arrives meanwhile does the same.
    fillFormByKeys(run, "group-name", "Vestibular UFMG", "group-save", [&](Gtk::Widget& stop) {
      if (stop.get_name() != "group-icon-flame") return;
      run.settle(150);
      expectInk(run.shot("keyboard-form-group-icon"));
      ASSERT_TRUE(run.pressKey(GDK_KEY_space));
      run.awaitLayout();
      EXPECT_TRUE(run.waitFor([&] { return focusedName(run) == "group-icon-flame"; },
                              std::chrono::seconds(5)))
          << "after Space on the icon the keys are on " << focusName(run);
    });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(run.showsSoon("Quando você estuda?"));
    run.awaitLayout();
    // The switch shows the ring with the keys on it, so Space never turns it unseen.
    ASSERT_TRUE(tabUntil(run, "window-sync", 0, 40));
    {
      Gtk::Widget* sw = run.window().get_focus();
      run.settle(200);
      const auto png = run.shot("keyboard-window-sync");
      int x = 0, y = 0;
      ASSERT_TRUE(sw->translate_coordinates(run.window(), 0, 0, x, y));
      // The ring runs just inside its edge: gold along the straight top of the track, where the
      // (gold) knob does not reach.
      auto gold = [](int r, int g, int b) { return r > 200 && g > 160 && g < 225 && b < 130; };
      const int w = sw->get_allocated_width(), h = sw->get_allocated_height();
      EXPECT_GT(readPng(png).count(x + h / 2, y, x + w - h / 2 - 4, y + 3, gold), (w - h) / 2)
          << "no ring around the switch with the keys (" << png << ")";
    }
    ASSERT_TRUE(tabUntil(run, "window-save", 0, 40));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    // Wide, the group's structure shows beside its summary; narrow, on its "Conteúdos" tab.
    if (GetParam() < 1024) {
      ASSERT_TRUE(run.showsSoon("Conteúdos")) << "Space on \"Salvar\" opened no group";
      ASSERT_TRUE(run.tap("Conteúdos"));
    }
    ASSERT_TRUE(run.showsSoon("Monte a estrutura deste grupo"))
        << "Space on \"Salvar\" (" << run.shot("keyboard-window-saved") << ")";
    ASSERT_TRUE(run.tapFound([&] { return run.named("structure-add-subject"); }));
    fillFormByKeys(run, "node-name", "Física", "node-save");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Gtk::Widget* addTopic = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      addTopic = findWidget(run.window(), [](Gtk::Widget& w) {
        return w.get_mapped() && g_str_has_prefix(w.get_name().c_str(), "structure-add-topic-");
      });
      return addTopic != nullptr;
    })) << "the subject never showed";
    const std::string topicRow = addTopic->get_name();
    ASSERT_TRUE(run.tapFound([&] { return run.named(topicRow); }));
    // Space on a size chooses it and the keys stay there, though the chips are made anew: the
    // next Tabs lead on to "Adicionar", not back into the text.
    fillFormByKeys(run, "bulk-topic-text", "Cinemática", "bulk-topic-add", [&](Gtk::Widget& stop) {
      if (stop.get_name() != "topic-size-G") return;
      ASSERT_TRUE(run.pressKey(GDK_KEY_space));
      run.awaitLayout();
      EXPECT_TRUE(
          run.waitFor([&] { return focusedName(run) == "topic-size-G"; }, std::chrono::seconds(5)))
          << "after Space on \"G\" the keys are on " << focusName(run);
    });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(run.showsSoon("Cinemática")) << "Space on the button added no topic";
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, CycleFormsWidthsKeyboardWalk, ::testing::Values(600, 1280));

// Whether all of `w` shows inside every scrolled window it lies in.
bool inViewOfItsScrolls(Gtk::Widget& w) {
  for (Gtk::Widget* p = w.get_parent(); p; p = p->get_parent()) {
    auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(p);
    if (!scroll) continue;
    int x = 0, top = 0, bottom = 0;
    if (!w.translate_coordinates(*scroll, 0, 0, x, top) ||
        !w.translate_coordinates(*scroll, 0, w.get_allocated_height(), x, bottom))
      return false;
    if (top < -1 || bottom > scroll->get_allocated_height() + 1) return false;
  }
  return true;
}

// Whether all of `w` shows: inside every scrolled window it lies in and inside the window.
bool wholeInView(AppRun& run, Gtk::Widget& w) {
  int x = 0, y = 0;
  if (!w.translate_coordinates(run.window(), 0, 0, x, y)) return false;
  return inViewOfItsScrolls(w) && y >= -1 &&
         y + w.get_allocated_height() <= run.window().get_allocated_height() + 1;
}

// Where `w` and the scrollers around it lie in the window, for messages.
std::string placesOf(AppRun& run, Gtk::Widget& w) {
  std::string out;
  for (Gtk::Widget* p = &w; p; p = p->get_parent()) {
    if (p != &w && !dynamic_cast<Gtk::ScrolledWindow*>(p)) continue;
    int x = 0, y = 0;
    p->translate_coordinates(run.window(), 0, 0, x, y);
    out += " " + std::string(G_OBJECT_TYPE_NAME(p->gobj())) + " y " + std::to_string(y) + " h " +
           std::to_string(p->get_allocated_height()) + ";";
  }
  return out + " window h " + std::to_string(run.window().get_allocated_height());
}

// The new group's olympiads by keys, in the dialog (1280) and the sheet (600): Space on an
// olympiad down the list chooses it, and the form stays where it was, the row chosen and its
// ring in view, the keys on it.
TEST(CycleFormsKeyboardWalk, AnOlympiadChosenStaysInView) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options = keyboardOptions(1280);
  options.limit = std::chrono::seconds(240);
  runApp(home, backend, "keyboard-group-olympiad", options, [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluno@pexaro.dev", "/ciclo-de-estudos"));
    for (int width : {1280, 600}) {
      SCOPED_TRACE(width);
      if (run.width() != width) run.resize(width, width == 600 ? 900 : 720);
      run.awaitLayout();
      ASSERT_TRUE(run.tap("setup-main"));
      ASSERT_TRUE(run.showsSoon("Como você quer montar?"));
      ASSERT_TRUE(run.tap("cycle-start-blank"));
      ASSERT_TRUE(run.showsSoon("Novo grupo de estudo"));
      ASSERT_TRUE(run.waitFor([&] { return run.named("group-olympiads") != nullptr; }))
          << "no olympiads to choose from";
      run.awaitLayout();
      // The list shows several olympiads at once, not one at a time.
      {
        Gtk::Widget* list = run.named("group-olympiads");
        std::vector<Gtk::Widget*> rows = findAllWidgets(*list, [](Gtk::Widget& w) {
          return g_str_has_prefix(w.get_name().c_str(), "group-olympiad-");
        });
        ASSERT_GE(rows.size(), 4u);
        EXPECT_GE(list->get_allocated_height(), 3 * rows[0]->get_allocated_height())
            << "the olympiads' list is " << list->get_allocated_height() << " px tall, rows "
            << rows[0]->get_allocated_height() << " px ("
            << run.shot("keyboard-group-olympiads-" + std::to_string(width)) << ")";
      }
      // From the name (where the keys start) back into the list, from its end, then up it.
      ASSERT_TRUE(tabUntil(run, "group-olympiad-", GDK_SHIFT_MASK, 30));
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.pressKey(GDK_KEY_Tab, GDK_SHIFT_MASK));
      ASSERT_TRUE(run.waitFor([&] { return focusedName(run).rfind("group-olympiad-", 0) == 0; }))
          << "the olympiads are not stops: the keys are on " << focusName(run);
      const std::string chosen = focusedName(run);
      ASSERT_TRUE(run.pressKey(GDK_KEY_space));
      run.awaitLayout();
      EXPECT_TRUE(run.waitFor(
          [&] {
            Gtk::Widget* row = run.named(chosen);
            return row && row->is_focus() && inViewOfItsScrolls(*row);
          },
          std::chrono::seconds(5)))
          << "after Space on " << chosen << " the keys are on " << focusName(run)
          << " and the row is "
          << (run.named(chosen) && inViewOfItsScrolls(*run.named(chosen)) ? "" : "not ")
          << "in view";
      run.settle(200);
      Gtk::Widget* row = run.named(chosen);
      ASSERT_TRUE(row);
      EXPECT_TRUE(inViewOfItsScrolls(*row)) << "the chosen olympiad left the view";
      expectInk(run.shot("keyboard-group-olympiad-" + std::to_string(width)));
      // The exam date's calendar: the day the arrows move to has the gold ring, so Space
      // chooses a day the student sees.
      ASSERT_TRUE(tabUntil(run, "group-date", 0, 40));
      ASSERT_TRUE(run.pressKey(GDK_KEY_space));
      ASSERT_TRUE(run.waitFor([&] { return run.named("group-date-calendar") != nullptr; }))
          << "Space on the date opened no calendar";
      run.awaitLayout();
      ASSERT_TRUE(tabUntil(run, "group-date-calendar", 0, 6));
      // The cursor starts on the chosen day; Left and Up keep it inside the grid's middle.
      ASSERT_TRUE(run.pressKey(GDK_KEY_Left));
      ASSERT_TRUE(run.pressKey(GDK_KEY_Up));
      run.awaitLayout();
      run.settle(200);
      auto goldIn = [&](const std::string& png) {
        Gtk::Widget* cal = run.named("group-date-calendar");
        int x = 0, y = 0;
        if (!cal || !cal->translate_coordinates(run.window(), 0, 0, x, y)) return -1;
        auto gold = [](int r, int g, int b) { return r > 200 && g > 160 && g < 225 && b < 130; };
        return readPng(png).count(x, y, x + cal->get_allocated_width(),
                                  y + cal->get_allocated_height(), gold);
      };
      const std::string withKeys = run.shot("keyboard-group-calendar-" + std::to_string(width));
      ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "group-date-use"));
      run.settle(200);
      const std::string without = run.shot("keyboard-group-calendar-away-" + std::to_string(width));
      EXPECT_GT(goldIn(withKeys) - goldIn(without), 40)
          << "no ring on the calendar's day with the keys (" << withKeys << ")";
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.waitFor([&] {
        return run.named("group-form-dialog") == nullptr &&
               run.named("group-form-sheet") == nullptr;
      })) << "Esc left the group's form open";
      run.awaitLayout();
    }
  });
}

// The app's focus look on `w`, the control with the keys in `with`, that it lacked in `without`
// (a picture of a moment it did not have them): a text field's purple border, any other
// control's gold ring about its box.
bool focusLookOn(AppRun& run, Gtk::Widget& w, const PngPixels& with, const PngPixels& without) {
  int x = 0, y = 0;
  if (!w.translate_coordinates(run.window(), 0, 0, x, y)) return false;
  const int width = w.get_allocated_width(), height = w.get_allocated_height();
  const bool field = dynamic_cast<Gtk::Editable*>(&w) || dynamic_cast<Gtk::TextView*>(&w);
  auto look = [field](int r, int g, int b) {
    if (field) return std::abs(r - 0x8B) < 28 && std::abs(g - 0x45) < 28 && std::abs(b - 0xA3) < 28;
    return r > 200 && g > 160 && g < 225 && b < 130;
  };
  auto in = [&](const PngPixels& p) {
    return p.count(x - 4, y - 4, x + width + 4, y + height + 4, look);
  };
  return in(with)-in(without) > (width + height) / 2;
}

// What a stop is called in messages and told apart by: its name, or its place for one unnamed.
std::string stopId(Gtk::Widget* w) {
  if (!w) return "nothing";
  return w->get_name().empty() || g_str_has_prefix(w->get_name().c_str(), "gtkmm__")
             ? std::string(G_OBJECT_TYPE_NAME(w->gobj())) + "@" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(w))
             : std::string(w->get_name());
}

// From where the keys are, Tab goes round the open form until they come back there: each stop a
// control not met before, shown whole inside its scrollers, with the app's focus look it lacked a
// stop before (the pictures <shots>-<n>). Returns the stops' names in the order met, the start
// first.
std::vector<std::string> ringedRound(AppRun& run, const std::string& shots, int limit = 40) {
  std::vector<std::string> ids{stopId(run.window().get_focus())};
  run.awaitLayout();
  run.settle(150);
  PngPixels before = readPng(run.shot(shots + "-0"));
  for (int i = 1; i <= limit; ++i) {
    Gtk::Widget* was = run.window().get_focus();
    if (!run.pressKey(GDK_KEY_Tab)) return ids;
    Gtk::Widget* stop = nullptr;
    const bool moved = run.waitFor(
        [&] {
          stop = run.window().get_focus();
          return stop && stop != was && stop->get_mapped() && stop->get_allocated_width() > 1;
        },
        std::chrono::seconds(5));
    if (!moved) {
      ADD_FAILURE() << "Tab " << i << " left the keys on " << focusName(run);
      return ids;
    }
    const std::string id = stopId(stop);
    if (id == ids.front()) return ids;
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
      ADD_FAILURE() << "Tab " << i << " came back to " << id << " before the round's start "
                    << ids.front();
      return ids;
    }
    ids.push_back(id);
    run.awaitLayout();
    EXPECT_TRUE(run.waitFor([&] { return wholeInView(run, *stop); }, std::chrono::seconds(5)))
        << "Tab " << i << " left " << id << " partly out of view:" << placesOf(run, *stop);
    run.settle(150);
    const auto png = run.shot(shots + "-" + std::to_string(i));
    PngPixels now = readPng(png);
    EXPECT_TRUE(focusLookOn(run, *stop, now, before))
        << "stop " << i << ", " << id << ", shows no focus ring (" << png << ")";
    before = std::move(now);
  }
  ADD_FAILURE() << limit << " Tabs never came back to " << ids.front();
  return ids;
}

// Whether a stop of the round is named `name` (or starts so, with a trailing '*').
bool hasStop(const std::vector<std::string>& ids, const std::string& name) {
  const bool prefix = !name.empty() && name.back() == '*';
  const std::string stem = prefix ? name.substr(0, name.size() - 1) : name;
  return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) {
    return prefix ? id.rfind(stem, 0) == 0 : id == stem;
  });
}

std::string joined(const std::vector<std::string>& ids) {
  std::string out;
  for (const auto& id : ids) out += (out.empty() ? "" : " > ") + id;
  return out;
}

// On the study cycle's page, the menu of the block to study now, then its item saying `item`.
void openBlockMenuItem(AppRun& run, const char* item) {
  run.router().go("/ciclo-de-estudos");
  ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
  auto* host = dynamic_cast<OverlayHost*>(findWidget(
      run.window(), [](Gtk::Widget& w) { return dynamic_cast<OverlayHost*>(&w) != nullptr; }));
  ASSERT_TRUE(host);
  // The page's own questions (a greeting, a check-in) are put away as they come, and one may
  // come just as the hand goes to the menu: then the menu is opened again.
  bool menu = false;
  for (int attempt = 0; attempt < 5 && !menu; ++attempt) {
    CardSurface* more = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          if (host->modalCount() > 0) {
            host->closeTopModal();
            return false;
          }
          more = dynamic_cast<CardSurface*>(run.named("cycle-now-more"));
          return more && more->tappable();
        },
        std::chrono::seconds(30)))
        << "the block to study now has no menu";
    run.awaitLayout();
    if (host->modalCount() > 0) continue;
    more = dynamic_cast<CardSurface*>(run.named("cycle-now-more"));
    if (!more) continue;
    ASSERT_TRUE(handClick(run, *more));
    menu = run.waitFor([&] { return run.shows("Editar bloco"); }, std::chrono::seconds(5));
  }
  ASSERT_TRUE(menu) << "the block's menu never opened";
  ASSERT_TRUE(run.tap(item));
}

// The options of a walk of one form at `width`: a narrow window tall enough for a sheet.
AppRunOptions formOptions(int width) {
  AppRunOptions options = keyboardOptions(width);
  options.height = width < 1024 ? 900 : 720;
  return options;
}

class BlockEditorKeyboardWalk : public ::testing::TestWithParam<int> {};

// The editor of the block to study now, opened from its menu, narrow (a sheet) and wide (a
// dialog): Esc closes it and changes nothing; opened again, the keys are in its note, Tab goes
// round every control (each kind, each length, "Salvar") with the ring; Shift+Tab reaches the
// last kind of block, Space chooses it and keeps the keys; the note takes the typing, Space on
// "45min" keeps the keys, and Space on "Salvar" writes the block.
TEST_P(BlockEditorKeyboardWalk, EveryControlByKeys) {
  DevBackendProcess backend;
  AppHome home;
  const std::string w = std::to_string(GetParam());
  runApp(home, backend, "keyboard-block-editor-" + w, formOptions(GetParam()), [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev"));
    openBlockMenuItem(run, "Editar bloco");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(run.waitFor([&] { return run.named("block-edit") != nullptr; }));
    run.awaitLayout();
    auto* note = dynamic_cast<Gtk::Entry*>(run.named("block-edit-note"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(run.waitFor([&] { return note->is_focus(); }, std::chrono::seconds(5)))
        << "the editor opened with the keys on " << focusName(run);
    const std::vector<std::string> stops = ringedRound(run, "keyboard-block-editor-round-" + w);
    ASSERT_FALSE(::testing::Test::HasFatalFailure()) << joined(stops);
    for (const char* control : {"block-edit-intent-*", "block-edit-min-45", "block-edit-save"})
      EXPECT_TRUE(hasStop(stops, control)) << control << " is no stop: " << joined(stops);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return run.named("block-edit") == nullptr; }))
        << "Esc left the editor open";

    openBlockMenuItem(run, "Editar bloco");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(run.waitFor([&] { return run.named("block-edit") != nullptr; }));
    run.awaitLayout();
    note = dynamic_cast<Gtk::Entry*>(run.named("block-edit-note"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(run.waitFor([&] { return note->is_focus(); }, std::chrono::seconds(5)))
        << "the editor opened again with the keys on " << focusName(run);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab, GDK_SHIFT_MASK));
    ASSERT_TRUE(run.waitFor([&] { return focusedName(run).rfind("block-edit-intent-", 0) == 0; },
                            std::chrono::seconds(5)))
        << "Shift+Tab from the note went to " << focusName(run);
    const std::string intent = focusedName(run);
    ASSERT_TRUE(spaceKeepsTheKeys(run, [] { return true; }));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "block-edit-note"));
    fillFormByKeys(run, "block-edit-note", "Refazer a lista 3", "block-edit-save",
                   [&](Gtk::Widget& stop) {
                     if (stop.get_name() != "block-edit-min-45") return;
                     ASSERT_TRUE(spaceKeepsTheKeys(run, [] { return true; }));
                   });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(run.waitFor([&] { return run.named("block-edit") == nullptr; }))
        << "Space on \"Salvar\" left the editor open";
    nlohmann::json rows;
    EXPECT_TRUE(run.waitFor([&] {
      rows = run.select("study_cycle_blocks", {{"note", "Refazer a lista 3"}});
      return rows.size() == 1;
    })) << "no block took the note: "
        << rows.dump();
    if (rows.size() != 1) return;
    EXPECT_EQ(rows[0].value("planned_seconds", 0), 45 * 60);
    EXPECT_EQ("block-edit-intent-" + rows[0].value("intent", std::string()), intent);
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, BlockEditorKeyboardWalk, ::testing::Values(600, 1280));

class ExtraTimeKeyboardWalk : public ::testing::TestWithParam<int> {};

// "Preciso de mais tempo" by keys, narrow and wide: the sheet opens with the keys on a control of
// its own, Tab goes round every control with the ring (each minute chip one stop, the action
// among them), Space on a chip chooses it, makes the chips anew and leaves the keys on it, so the
// next Tab goes on; Esc closes it.
TEST_P(ExtraTimeKeyboardWalk, EveryControlByKeys) {
  DevBackendProcess backend;
  AppHome home;
  const std::string w = std::to_string(GetParam());
  runApp(home, backend, "keyboard-extra-time-" + w, formOptions(GetParam()), [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev"));
    openBlockMenuItem(run, "Preciso de mais tempo nisso");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(run.waitFor([&] { return run.named("need-more-time-add") != nullptr; }))
        << "no sheet (" << run.shot("keyboard-extra-time-none") << ")";
    run.awaitLayout();
    EXPECT_TRUE(run.waitFor([&] { return focusedName(run).rfind("need-more-time-", 0) == 0; },
                            std::chrono::seconds(5)))
        << "the sheet opened with the keys on " << focusName(run);
    const std::vector<std::string> stops = ringedRound(run, "keyboard-extra-time-round-" + w);
    ASSERT_FALSE(::testing::Test::HasFatalFailure()) << joined(stops);
    for (const char* control :
         {"need-more-time-25", "need-more-time-30", "need-more-time-45", "need-more-time-add"})
      EXPECT_TRUE(hasStop(stops, control)) << control << " is no stop: " << joined(stops);
    ASSERT_TRUE(tabUntil(run, "need-more-time-25", 0, 12));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "need-more-time-30"));
    ASSERT_TRUE(spaceKeepsTheKeys(run, [&] { return run.shows("+30 min"); }));
    run.settle(150);
    expectInk(run.shot("keyboard-extra-time-30-" + w));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "need-more-time-45"));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "need-more-time-30"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    EXPECT_TRUE(run.waitFor([&] { return run.named("need-more-time") == nullptr; }))
        << "Esc left the sheet open";
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, ExtraTimeKeyboardWalk, ::testing::Values(600, 1280));

class GuardianFormsKeyboardWalk : public ::testing::TestWithParam<int> {};

// The guardian's forms by keys, narrow and wide: Tab goes round the e-mail's step with the ring,
// the e-mail typed, Tab to "Receber código" and back, Enter sends it; the code's field has the
// keys, Tab goes round that step with the ring, the code typed, Tab goes on to "Entrar" and
// "Trocar e-mail", whose keys stay while the resend countdown redraws the form, Shift+Tab back
// and Enter on "Entrar" signs in; then "Seu nome" opens with the keys in its field, Tab goes
// round it with the ring and Esc closes it; opened again, Enter saves the name typed.
TEST_P(GuardianFormsKeyboardWalk, TheSignInAndNameFormsByKeys) {
  DevBackendProcess backend;
  AppHome home;
  const std::string w = std::to_string(GetParam());
  runApp(home, backend, "keyboard-guardian-" + w, formOptions(GetParam()), [&](AppRun& run) {
    run.router().go("/responsavel");
    ASSERT_TRUE(run.showsSoon("Sem senha: mandamos um código para o seu e-mail."));
    run.awaitLayout();
    Gtk::Widget* email = run.named("guardian-email");
    ASSERT_TRUE(email);
    ASSERT_TRUE(run.typeInto(*email, "responsavel@pexaro.dev"));
    {
      const auto stops = ringedRound(run, "keyboard-guardian-email-" + w);
      ASSERT_FALSE(::testing::Test::HasFatalFailure()) << joined(stops);
      EXPECT_GE(stops.size(), 2u) << joined(stops);
      ASSERT_TRUE(email->is_focus()) << focusName(run);
    }
    // The form's buttons go by what they say.
    auto focusedSays = [&]() -> std::string {
      Gtk::Widget* f = run.window().get_focus();
      Gtk::Widget* label = f ? findWidgetByName(*f, "label") : nullptr;
      auto* l = dynamic_cast<Gtk::Label*>(label);
      return l ? std::string(l->get_text()) : focusName(run);
    };
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
    EXPECT_TRUE(
        run.waitFor([&] { return focusedSays() == "Receber código"; }, std::chrono::seconds(5)))
        << "Tab from the e-mail went to " << focusedSays();
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "guardian-email"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.showsSoon("Digite o código")) << "Enter in the e-mail sent no code";
    EXPECT_TRUE(
        run.waitFor([&] { return focusedName(run) == "guardian-code"; }, std::chrono::seconds(5)))
        << "the code's step opened with the keys on " << focusName(run);
    nlohmann::json mails;
    ASSERT_TRUE(run.waitFor([&] {
      mails = nlohmann::json::parse(run.backend().get("/_dev/mailbox?email=responsavel@pexaro.dev"),
                                    nullptr, false);
      return mails.is_array() && !mails.empty();
    }));
    const std::string code = mails.back()["otp"].get<std::string>();
    {
      const auto stops = ringedRound(run, "keyboard-guardian-code-" + w);
      ASSERT_FALSE(::testing::Test::HasFatalFailure()) << joined(stops);
      // "Reenviar" waits out its countdown as no stop; "Entrar" and "Trocar e-mail" are.
      EXPECT_TRUE(hasStop(stops, "guardian-change-email")) << joined(stops);
      EXPECT_GE(stops.size(), 3u) << joined(stops);
      ASSERT_EQ(focusedName(run), "guardian-code");
    }
    ASSERT_TRUE(run.typeKeys(code));
    auto* field = dynamic_cast<Gtk::Entry*>(run.named("guardian-code"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->get_text(), code) << "the code went to " << focusName(run);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
    ASSERT_TRUE(run.waitFor([&] { return focusedSays() == "Entrar"; }, std::chrono::seconds(5)))
        << "Tab from the code went to " << focusedSays();
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "guardian-change-email"));
    // The countdown draws the form again each second: two redraws later the keys are still there.
    auto* resend = run.named("guardian-resend");
    ASSERT_TRUE(resend);
    auto resendSays = [&] {
      auto* l = dynamic_cast<Gtk::Label*>(findWidgetByName(*run.named("guardian-resend"), "label"));
      return l ? std::string(l->get_text()) : std::string();
    };
    for (int tick = 0; tick < 2; ++tick) {
      const std::string before = resendSays();
      ASSERT_TRUE(run.waitFor([&] { return resendSays() != before; }, std::chrono::seconds(10)))
          << "the countdown stood still at " << before;
      run.awaitLayout();
      EXPECT_EQ(focusedName(run), "guardian-change-email")
          << "the form drawn again left the keys on " << focusName(run);
    }
    run.settle(150);
    expectInk(run.shot("keyboard-guardian-code-" + w));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab, GDK_SHIFT_MASK));
    ASSERT_TRUE(run.waitFor([&] { return focusedSays() == "Entrar"; }, std::chrono::seconds(5)))
        << "Shift+Tab went to " << focusedSays();
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.showsSoon("@caio.souza", std::chrono::seconds(40)))
        << "Enter on \"Entrar\" signed nothing in";

    Gtk::Entry* name = nullptr;
    // The name's dialog, opened from the panel: the keys in its field.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(run.tapFound([&] { return run.named("guardian-rename-button"); }));
      ASSERT_TRUE(run.showsSoon("Seu nome"));
      ASSERT_TRUE(run.waitFor(
          [&] {
            name = dynamic_cast<Gtk::Entry*>(run.named("guardian-rename"));
            return name && name->is_focus();
          },
          std::chrono::seconds(5)))
          << "the name's dialog opened with the keys on " << focusName(run);
      if (round == 1) break;
      const auto stops = ringedRound(run, "keyboard-guardian-name-" + w);
      ASSERT_FALSE(::testing::Test::HasFatalFailure()) << joined(stops);
      EXPECT_GE(stops.size(), 3u) << "the name's form has no cancel and save: " << joined(stops);
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.waitFor([&] { return run.named("guardian-rename") == nullptr; }))
          << "Esc left the name's dialog open";
      run.awaitLayout();
    }
    // The keys in the field select its text: typing replaces it.
    ASSERT_TRUE(run.typeKeys("Marta Souza Lima"));
    EXPECT_EQ(name->get_text(), "Marta Souza Lima");
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    EXPECT_TRUE(run.waitFor([&] { return run.named("guardian-rename") == nullptr; }))
        << "Enter left the name's dialog open";
    EXPECT_TRUE(run.waitFor([&] {
      return run.rpc("guardian_me").value("name", "") == "Marta Souza Lima";
    })) << "Enter in the name saved nothing: "
        << run.rpc("guardian_me").dump();
    EXPECT_TRUE(run.showsSoon("Marta Souza Lima"));
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, GuardianFormsKeyboardWalk, ::testing::Values(600, 1280));

class GuardianInvitationKeyboardWalk : public ::testing::TestWithParam<int> {};

// The invited adult's form by keys, narrow and wide: from the name, Tab reaches the declaration,
// where Space ticks it, then the two links and "Confirmar e abrir o painel", where Enter accepts.
TEST_P(GuardianInvitationKeyboardWalk, TheInvitationFormByKeys) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options = keyboardOptions(GetParam());
  options.height = GetParam() == 600 ? 900 : 720;
  const std::string w = std::to_string(GetParam());
  runApp(home, backend, "keyboard-guardian-invite-" + w, options, [&](AppRun& run) {
    nlohmann::json mails = nlohmann::json::parse(
        run.backend().get("/_dev/mailbox?email=mae.da.livia@exemplo.com.br"), nullptr, false);
    ASSERT_TRUE(mails.is_array() && !mails.empty());
    const std::string link = mails.back()["link"].get<std::string>();
    run.router().go("/responsavel/convite?t=" + link.substr(link.find('=') + 1));
    ASSERT_TRUE(run.showsSoon("@livia.martins quer você como responsável"));
    run.awaitLayout();
    auto* name = dynamic_cast<Gtk::Entry*>(run.named("guardian-name"));
    ASSERT_TRUE(name);
    ASSERT_TRUE(run.typeInto(*name, "Joana Martins"));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "guardian-consent"));
    auto* consent = dynamic_cast<Gtk::CheckButton*>(run.named("guardian-consent"));
    ASSERT_TRUE(consent);
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    EXPECT_TRUE(run.waitFor([&] { return consent->get_active(); }, std::chrono::seconds(5)))
        << "Space left the declaration unticked";
    EXPECT_TRUE(consent->is_focus()) << "after Space the keys are on " << focusName(run);
    run.settle(150);
    const auto png = run.shot("keyboard-guardian-consent");
    // The ring around the ticked box and its text with the keys.
    {
      const PngPixels pixels = readPng(png);
      int x = 0, y = 0;
      ASSERT_TRUE(consent->translate_coordinates(run.window(), 0, 0, x, y));
      const int w = consent->get_allocated_width(), h = consent->get_allocated_height();
      auto gold = [](int r, int g, int b) { return r > 200 && g > 160 && g < 225 && b < 130; };
      EXPECT_GT(pixels.count(x - 4, y - 4, x + w + 4, y + h + 4, gold), w + h)
          << "no ring around the declaration with the keys (" << png << ")";
    }
    auto focusedSays = [&]() -> std::string {
      Gtk::Widget* f = run.window().get_focus();
      auto* l = dynamic_cast<Gtk::Label*>(f ? findWidgetByName(*f, "label") : nullptr);
      return l ? std::string(l->get_text()) : focusName(run);
    };
    for (const char* says :
         {"Termos de Uso", "Política de Privacidade", "Confirmar e abrir o painel"}) {
      ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
      ASSERT_TRUE(run.waitFor([&] { return focusedSays() == says; }, std::chrono::seconds(5)))
          << "Tab went to " << focusedSays() << ", not to " << says;
    }
    run.settle(150);
    expectInk(run.shot("keyboard-guardian-accept"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    EXPECT_TRUE(run.showsSoon("Joana Martins", std::chrono::seconds(40)))
        << "Enter on the button accepted nothing";
    EXPECT_TRUE(run.waitForLocation("/responsavel"));
    run.awaitLayout();
    expectInk(run.shot("keyboard-guardian-panel", 400));
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, GuardianInvitationKeyboardWalk, ::testing::Values(600, 1280));

// The student's invitation to her guardian by keys at 1280, after the pending one is cancelled:
// an address without "@" sent by Enter is refused and the keys stay in the field with what was
// typed, the rest typed after it, Tab reaches "Mandar convite" and back, and Enter sends it.
TEST(GuardianKeyboardWalk, TheStudentsInvitationByKeys) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "keyboard-teen-invite", keyboardOptions(1280), [&](AppRun& run) {
    openSettings(run, "livia@pexaro.dev");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(run.tap("Convite enviado para ma***@exemplo.com.br"));
    ASSERT_TRUE(run.waitForLocation("/config/responsavel"));
    ASSERT_TRUE(run.tap("teen-guardian-button:Cancelar convite"));
    ASSERT_TRUE(run.showsSoon("Ligar ao seu responsável"));
    run.awaitLayout();
    auto field = [&] { return dynamic_cast<Gtk::Entry*>(run.named("guardian-invite-email")); };
    ASSERT_TRUE(run.waitFor([&] { return field() != nullptr; }));
    ASSERT_TRUE(run.typeInto(*field(), "pai.da.livia"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.showsSoon("Digite um e-mail válido."));
    run.awaitLayout();
    EXPECT_TRUE(
        run.waitFor([&] { return field() && field()->is_focus(); }, std::chrono::seconds(5)))
        << "after the refusal the keys are on " << focusName(run);
    ASSERT_TRUE(run.typeKeys("@exemplo.com.br"));
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->get_text(), "pai.da.livia@exemplo.com.br")
        << "the typing went to " << focusName(run);
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "teen-guardian-button:Mandar convite"));
    run.settle(150);
    expectInk(run.shot("keyboard-teen-invite"));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "guardian-invite-email"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    EXPECT_TRUE(run.showsSoon("Convite enviado. Agora é com o seu responsável."))
        << "Enter in the field sent nothing";
  });
}

// The words of every label inside `w`, one after another.
std::string wordsIn(Gtk::Widget* w) {
  if (!w) return {};
  if (auto* l = dynamic_cast<Gtk::Label*>(w)) return l->get_text();
  std::string out;
  if (auto* c = dynamic_cast<Gtk::Container*>(w))
    c->forall([&](Gtk::Widget& child) {
      const std::string more = wordsIn(&child);
      if (more.empty()) return;
      if (!out.empty()) out += " ";
      out += more;
    });
  return out;
}

// Tab (or Shift+Tab) until the control with the keys says `words`.
bool tabUntilSays(AppRun& run, const std::string& words, unsigned modifiers = 0, int limit = 40) {
  for (int i = 0; i < limit; ++i) {
    Gtk::Widget* before = run.window().get_focus();
    if (!run.pressKey(GDK_KEY_Tab, modifiers)) return false;
    run.waitFor([&] { return run.window().get_focus() != before; }, std::chrono::seconds(3));
    if (wordsIn(run.window().get_focus()) == words) return true;
  }
  ADD_FAILURE() << limit << " Tabs never reached \"" << words << "\"; the keys are on "
                << focusName(run);
  return false;
}

class HistoryKeyboardWalk : public ::testing::TestWithParam<int> {};

// The mock-exam history by keys, narrow (its tab bar) and wide (its segmented bar): Tab reaches
// "Conteúdo", Space shows it and the keys stay on that tab though the bar is made anew; the
// period chips take a stop each and Space on "Tudo" keeps the keys there as the page reloads;
// back on "Visão geral", Tab reaches the last exam, whose page Space opens.
TEST_P(HistoryKeyboardWalk, TheTabsAndChipsKeepTheKeysAsThePageChanges) {
  const int width = GetParam();
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options = keyboardOptions(width);
  options.height = width == 600 ? 900 : 720;
  runApp(home, backend, "keyboard-history-" + std::to_string(width), options, [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev", "/simulations/history"));
    ASSERT_TRUE(run.showsSoon("Sua evolução", std::chrono::seconds(20)));
    run.awaitLayout();
    const std::string tab =
        std::string(width >= 1024 ? "history-segment:" : "history-tab:") + "Conteúdo";
    ASSERT_TRUE(tabUntilSays(run, "Conteúdo"));
    EXPECT_EQ(focusedName(run), tab) << "the keys are on " << focusName(run);
    run.settle(150);
    expectInk(run.shot("keyboard-history-tab"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.showsSoon("Suas habilidades", std::chrono::seconds(20)))
        << "Space on \"Conteúdo\" did not show it";
    run.awaitLayout();
    EXPECT_TRUE(run.waitFor([&] { return focusedName(run) == tab; }, std::chrono::seconds(5)))
        << "after Space on the tab the keys are on " << focusName(run);
    // The period chips, one stop each, then Space on "Tudo".
    ASSERT_TRUE(tabUntilSays(run, "30 dias"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
    ASSERT_TRUE(run.waitFor([&] { return wordsIn(run.window().get_focus()) == "90 dias"; },
                            std::chrono::seconds(5)))
        << "the Tab after \"30 dias\" went to " << focusName(run);
    ASSERT_TRUE(tabUntilSays(run, "Tudo", 0, 4));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    run.awaitLayout();
    EXPECT_TRUE(run.waitFor([&] { return focusedName(run) == "content-chip:Tudo"; },
                            std::chrono::seconds(10)))
        << "after Space on \"Tudo\" the keys are on " << focusName(run);
    run.settle(300);
    expectInk(run.shot("keyboard-history-chip"));
    // Back to the overview by keys, then on to its last exam.
    ASSERT_TRUE(tabUntilSays(run, "Visão geral", GDK_SHIFT_MASK, 40));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.showsSoon("Últimos simulados", std::chrono::seconds(20)));
    run.awaitLayout();
    ASSERT_TRUE(tabUntil(run, "overview-export", 0, 40));
    run.settle(150);
    expectInk(run.shot("keyboard-history-export"));
    ASSERT_TRUE(tabUntil(run, "overview-recent-tile", GDK_SHIFT_MASK, 40));
    run.awaitLayout();
    // The exam with the keys is scrolled whole into view, its ring with it.
    EXPECT_TRUE(run.waitFor([&] {
      Gtk::Widget* f = run.window().get_focus();
      return f && wholeInView(run, *f);
    })) << "the exam with the keys is partly out of view ("
        << run.shot("keyboard-history-recent-cut")
        << "):" << (run.window().get_focus() ? placesOf(run, *run.window().get_focus()) : "");
    run.settle(150);
    expectInk(run.shot("keyboard-history-recent"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.waitFor([&] { return run.location().rfind("/simulations/history/", 0) == 0; }))
        << "Space on the exam opened nothing";
    run.awaitLayout();
    run.settle(300);
    expectInk(run.shot("keyboard-history-exam"));
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, HistoryKeyboardWalk, ::testing::Values(600, 1280));
// A Focus page walk at 1280 whose clock, made as the app starts, is the walk's own (`clock`).
AppRunOptions timerWalkOptions(WalkClock*& clock) {
  AppRunOptions options = keyboardOptions(1280);
  options.beforeStart = [&clock] {
    clock = new WalkClock;
    Clock::setInstance(clock);
  };
  return options;
}

// Signed in as `email` on the Focus page, laid out, its controller ready: `timer` is its screen.
void openTimer(AppRun& run, const std::string& email, TimerScreen*& timer) {
  ASSERT_NO_FATAL_FAILURE(signInAt(run, email, "/timer"));
  ASSERT_TRUE(run.waitFor([&] {
    timer = mappedOf<TimerScreen>(run);
    return timer && timer->controller().isInitialized();
  }));
  run.awaitLayout();
}

// A 24-minute stopwatch on the Focus page, finished: its save dialog open.
void runStopwatchToTheSaveDialog(AppRun& run, WalkClock& clock, TimerScreen& timer) {
  // Started 24 minutes back, then the clock put right: the run has 24 minutes that end now.
  clock.aheadMs = -24 * 60'000;
  ASSERT_TRUE(run.tap("primary-start"));
  ASSERT_TRUE(run.showsSoon("Quanto tempo hoje?"));
  // The wide dialog starts from its button; the narrow sheet from its "Tempo livre".
  ASSERT_TRUE(run.tap(run.width() < 1024 ? "Tempo livre" : "target-start"));
  ASSERT_TRUE(run.waitFor([&] { return timer.controller().state() == TimerState::running; }));
  clock.aheadMs = 0;
  ASSERT_TRUE(run.waitFor([&] { return timer.controller().hasMinimumTime(); }));
  ASSERT_TRUE(run.tap("secondary-finish"));
  ASSERT_TRUE(run.showsSoon("Concluir esta sessão?"));
  ASSERT_TRUE(run.tap("custom-dialog-primary"));
  ASSERT_TRUE(run.waitFor([&] { return run.named("save-session-dialog") != nullptr; }));
  run.awaitLayout();
}

class SaveSessionKeyboardWalk : public ::testing::TestWithParam<int> {};

// The focus timer's save dialog by keys, narrow and wide, after a 24-minute stopwatch: Tab goes
// round every control with the ring ("Descartar" and "Salvar Sessão" among them), and Esc leaves
// the dialog open (a finished session goes only by "Descartar" or by saving); Tab reaches its
// tag field, a tag goes in by Enter, Tab reaches the study cycle's link, Space opens its picker
// and Esc hands the keys back to the link, and Space on "Salvar Sessão" saves.
TEST_P(SaveSessionKeyboardWalk, TheSaveDialogAndItsCycleLinkByKeys) {
  DevBackendProcess backend;
  AppHome home;
  WalkClock* clock = nullptr;
  const std::string w = std::to_string(GetParam());
  AppRunOptions options = formOptions(GetParam());
  options.beforeStart = [&clock] {
    clock = new WalkClock;
    Clock::setInstance(clock);
  };
  runApp(home, backend, "keyboard-timer-" + w, options, [&](AppRun& run) {
    TimerScreen* timer = nullptr;
    ASSERT_NO_FATAL_FAILURE(openTimer(run, "aluno@pexaro.dev", timer));
    if (GetParam() < 1024) {
      // Narrow, the page's first visit shows its tour over it.
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; }))
          << "no tour on the narrow Focus page";
      ASSERT_TRUE(walkTourToItsEnd(run));
      run.awaitLayout();
    } else {
      // The page opens with the keys on what Space does: "Iniciar".
      EXPECT_TRUE(
          run.waitFor([&] { return focusedName(run) == "primary-start"; }, std::chrono::seconds(5)))
          << "the Focus page opened with the keys on " << focusName(run);
    }
    runStopwatchToTheSaveDialog(run, *clock, *timer);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    {
      ASSERT_TRUE(run.waitFor(
          [&] {
            Gtk::Widget* f = run.window().get_focus();
            Gtk::Widget* dialog = run.named("save-session-dialog");
            return f && dialog && f->is_ancestor(*dialog);
          },
          std::chrono::seconds(5)))
          << "the save dialog opened with the keys on " << focusName(run);
      // The dialog is as tall as its form: the actions come right under the notes, with no band
      // of nothing between them.
      Gtk::Widget* counter = run.named("notes-counter");
      Gtk::Widget* discard = run.named("save-discard");
      ASSERT_TRUE(counter && discard);
      int cx = 0, cy = 0, dx = 0, dy = 0;
      ASSERT_TRUE(counter->translate_coordinates(run.window(), 0, 0, cx, cy));
      ASSERT_TRUE(discard->translate_coordinates(run.window(), 0, 0, dx, dy));
      EXPECT_LE(dy - (cy + counter->get_allocated_height()), 40)
          << "a band of nothing above the actions (" << run.shot("keyboard-timer-save-gap") << ")";
      const auto stops = ringedRound(run, "keyboard-timer-save-round-" + w, 60);
      ASSERT_FALSE(::testing::Test::HasFatalFailure()) << joined(stops);
      for (const char* control : {"tag-entry", "save-topic-link", "save-discard", "save-confirm"})
        EXPECT_TRUE(hasStop(stops, control)) << control << " is no stop: " << joined(stops);
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      run.awaitLayout();
      EXPECT_NE(run.named("save-session-dialog"), nullptr) << "Esc threw the session away";
    }
    ASSERT_TRUE(tabUntil(run, "tag-entry", 0, 20));
    ASSERT_TRUE(run.typeKeys("revisão"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return run.named("tag-chip") != nullptr; }))
        << "Enter in the tag field added no tag";
    // Space on the tag's × removes it; the row is made anew and the keys stay among the tags
    // (the field or its +), not back at the top of the dialog.
    ASSERT_TRUE(tabUntil(run, "tag-remove", 0, 10));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.waitFor([&] { return run.named("tag-chip") == nullptr; }))
        << "Space on the tag's × left it";
    EXPECT_TRUE(run.waitFor(
        [&] {
          Gtk::Widget* tags = run.named("save-tags");
          Gtk::Widget* f = run.window().get_focus();
          return tags && f && f->is_ancestor(*tags);
        },
        std::chrono::seconds(5)))
        << "after the tag went the keys are on " << focusName(run);
    ASSERT_TRUE(tabUntil(run, "save-topic-link", GDK_SHIFT_MASK, 30));
    run.settle(150);
    expectInk(run.shot("keyboard-timer-link-" + w));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.showsSoon("Vincular ao ciclo")) << "Space on the link opened no picker";
    run.awaitLayout();
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] {
      return run.named("picker-sheet") == nullptr && run.named("picker-dialog") == nullptr;
    }));
    EXPECT_TRUE(
        run.waitFor([&] { return focusedName(run) == "save-topic-link"; }, std::chrono::seconds(5)))
        << "after the picker the keys are on " << focusName(run);
    ASSERT_TRUE(tabUntil(run, "save-confirm", 0, 20));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    // The minutes (and so the XP) depend on how long a loaded machine took to get here.
    EXPECT_TRUE(run.showsSoon("Sessão salva!")) << "Space on \"Salvar Sessão\" saved nothing";
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, SaveSessionKeyboardWalk, ::testing::Values(600, 1280));

// A student with a study cycle links the session to a topic by keys: in the picker, Space on a
// group opens it and the keys stay on its head, Space on a topic links it, and the keys go to the
// linked topic made in the link's place (or its ×).
TEST(TimerKeyboardWalk, ATopicLinkedByKeys) {
  DevBackendProcess backend;
  AppHome home;
  WalkClock* clock = nullptr;
  runApp(home, backend, "keyboard-timer-topic", timerWalkOptions(clock), [&](AppRun& run) {
    TimerScreen* timer = nullptr;
    ASSERT_NO_FATAL_FAILURE(openTimer(run, "aluna@pexaro.dev", timer));
    runStopwatchToTheSaveDialog(run, *clock, *timer);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(tabUntil(run, "save-topic-link", 0, 30));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.showsSoon("Vincular ao ciclo")) << "Space on the link opened no picker";
    run.awaitLayout();
    auto topicShown = [&] {
      return findWidget(run.window(), [](Gtk::Widget& w) {
               return w.get_mapped() && g_str_has_prefix(w.get_name().c_str(), "picker-topic-");
             }) != nullptr;
    };
    if (!topicShown()) {
      ASSERT_TRUE(tabUntil(run, "picker-group-head-", 0, 30)) << run.shot("keyboard-timer-picker");
      const std::string head = focusedName(run);
      ASSERT_TRUE(run.pressKey(GDK_KEY_space));
      ASSERT_TRUE(run.waitFor(topicShown)) << "Space on the group showed no topics";
      run.awaitLayout();
      EXPECT_TRUE(run.waitFor([&] { return focusedName(run) == head; }, std::chrono::seconds(5)))
          << "after Space on the group the keys are on " << focusName(run);
    }
    ASSERT_TRUE(tabUntil(run, "picker-topic-", 0, 30));
    run.settle(150);
    expectInk(run.shot("keyboard-timer-picker-topic"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.waitFor([&] {
      return run.named("picker-sheet") == nullptr && run.named("picker-dialog") == nullptr &&
             run.named("save-topic") != nullptr;
    })) << "Space on a topic linked none";
    EXPECT_TRUE(run.waitFor(
        [&] {
          Gtk::Widget* linked = run.named("save-topic");
          Gtk::Widget* f = run.window().get_focus();
          return linked && f && (f == linked || f->is_ancestor(*linked));
        },
        std::chrono::seconds(5)))
        << "after the link the keys are on " << focusName(run);
    run.settle(150);
    expectInk(run.shot("keyboard-timer-linked"));
  });
}

// The rail in a student's hands: a click on "Você" (the wide rail) or "Praticar" (the compact
// one) leaves the keys on the item clicked, so Space after it opens that page again, never the
// "Hoje" the keys were on before.
TEST(RailKeyboardWalk, AClickLeavesTheKeysOnTheItemClicked) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "keyboard-rail", keyboardOptions(1280), [&](AppRun& run) {
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev"));
    run.awaitLayout();
    auto itemSaying = [&](const char* name, const std::string& label) -> Gtk::Widget* {
      for (Gtk::Widget* w : run.allNamed(name)) {
        AtkObject* atk = gtk_widget_get_accessible(w->gobj());
        const char* said = atk ? atk_object_get_name(atk) : nullptr;
        if (said && label == said) return w;
      }
      return nullptr;
    };
    struct Case {
      int width;
      const char* item;
      const char* label;
      const char* location;
    };
    for (const Case& c : {Case{1280, "rail-tile", "Você", "/eu"},
                          Case{1000, "rail-circle-button", "Praticar", "/praticar"}}) {
      SCOPED_TRACE(c.width);
      if (run.width() != c.width) run.resize(c.width, 820);
      run.router().go("/hoje");
      ASSERT_TRUE(run.waitForLocation("/hoje"));
      run.awaitLayout();
      ASSERT_TRUE(tabUntil(run, c.item, 0, 60));
      Gtk::Widget* today = itemSaying(c.item, "Hoje");
      ASSERT_TRUE(today);
      for (int i = 0; i < 8 && run.window().get_focus() != today; ++i)
        ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, c.item));
      ASSERT_EQ(run.window().get_focus(), today) << "the keys are on " << focusName(run);
      Gtk::Widget* item = itemSaying(c.item, c.label);
      ASSERT_TRUE(item) << "no " << c.label << " on the rail";
      ASSERT_TRUE(run.tapWidget(*item));
      ASSERT_TRUE(run.waitForLocation(c.location));
      EXPECT_TRUE(
          run.waitFor([&] { return run.window().get_focus() == item; }, std::chrono::seconds(5)))
          << "after the click on " << c.label << " the keys are on " << focusName(run);
      run.awaitLayout();
      run.settle(150);
      expectInk(run.shot(std::string("keyboard-rail-") + c.label));
      ASSERT_TRUE(run.pressKey(GDK_KEY_space));
      run.awaitLayout();
      EXPECT_EQ(run.location(), c.location) << "Space after the click opened another page";
    }
  });
}

class DeletionStepKeyboardWalk : public ::testing::TestWithParam<int> {};

// The last step of deleting the account ("Confirmar exclusão"), narrow and wide: Tab goes round
// its field and buttons with the ring, and it closes on Esc, with the keys in its field or on
// "Cancelar", and deletes nothing.
TEST_P(DeletionStepKeyboardWalk, TheTypedStepGoesRoundAndClosesOnEsc) {
  DevBackendProcess backend;
  AppHome home;
  const std::string w = std::to_string(GetParam());
  // The settings open from the wide rail; the window is then made as narrow as the walk's.
  runApp(home, backend, "keyboard-delete-esc-" + w, formOptions(1280), [&](AppRun& run) {
    openSettings(run, "aluno@pexaro.dev");
    if (run.width() != GetParam()) run.resize(GetParam(), 900);
    {
      // On the way, the username's "Alterar" draws its word, white, in the middle of the
      // button as tall as the field beside it.
      Gtk::Widget* button = nullptr;
      ASSERT_TRUE(run.waitFor([&] { return (button = run.named("username-submit")) != nullptr; }));
      run.reveal(*button);
      run.awaitLayout();
      run.settle(150);
      const auto png = run.shot("keyboard-username-button");
      auto* word = dynamic_cast<Gtk::Label*>(findWidget(*button, [](Gtk::Widget& w) {
        auto* l = dynamic_cast<Gtk::Label*>(&w);
        return l && l->get_text() == "Alterar";
      }));
      ASSERT_TRUE(word);
      const Gdk::Rectangle box = wordsBox(run, *word, "Alterar");
      int bx = 0, by = 0;
      ASSERT_TRUE(button->translate_coordinates(run.window(), 0, 0, bx, by));
      EXPECT_LE(bx + button->get_allocated_width(), run.window().get_allocated_width())
          << "the button runs past the window's edge (" << png << ")";
      const int middle = by + button->get_allocated_height() / 2;
      EXPECT_NEAR(box.get_y() + box.get_height() / 2.0, middle, 3)
          << "the word is not in the button's middle (" << png << ")";
      auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };
      EXPECT_GT(readPng(png).count(box.get_x(), box.get_y(), box.get_x() + box.get_width(),
                                   box.get_y() + box.get_height(), white),
                box.get_width())
          << "\"Alterar\" draws no word (" << png << ")";
    }
    for (const char* from : {"delete-confirmation-field", "delete-confirmation-cancel"}) {
      SCOPED_TRACE(from);
      ASSERT_TRUE(run.tap("Remove permanentemente sua conta e todos os dados"));
      ASSERT_TRUE(run.showsSoon("Excluir conta?"));
      ASSERT_TRUE(run.tap("Sim, continuar"));
      ASSERT_TRUE(run.showsSoon("Para confirmar, escreva a palavra:"));
      run.awaitLayout();
      ASSERT_TRUE(run.waitFor([&] { return focusedName(run) == "delete-confirmation-field"; },
                              std::chrono::seconds(5)))
          << "the step opened with the keys on " << focusName(run);
      ASSERT_TRUE(run.typeKeys("excluir"));
      if (std::string(from) == "delete-confirmation-field") {
        const auto stops = ringedRound(run, "keyboard-delete-round-" + w);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << joined(stops);
        for (const char* control : {"delete-confirmation-cancel", "delete-confirmation-confirm"})
          EXPECT_TRUE(hasStop(stops, control)) << control << " is no stop: " << joined(stops);
      }
      if (std::string(from) != "delete-confirmation-field") ASSERT_TRUE(tabUntil(run, from, 0, 6));
      run.settle(150);
      expectInk(run.shot(std::string("keyboard-delete-") + from + "-" + w));
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      EXPECT_TRUE(run.waitFor([&] { return run.named("delete-confirmation") == nullptr; },
                              std::chrono::seconds(10)))
          << "Esc left \"Confirmar exclusão\" open";
      EXPECT_EQ(run.location(), "/config");
    }
    // The account is still there: its username is taken.
    auto reply = devRpc(run.backend(), "check_username_available", {{"p_username", "aluno"}});
    EXPECT_FALSE(reply.value("available", true)) << reply.dump();
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, DeletionStepKeyboardWalk, ::testing::Values(600, 1280));

// The guardian's protections by keys, on Caio's panel: Space on a switch and on a daily limit
// changes it, the card is made anew from the backend's answer and the keys stay on the control
// chosen, with its ring, and the next Tab goes on from there, not from the top of the page.
TEST(GuardianKeyboardWalk, TheProtectionsKeepTheKeysAsTheyChange) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options = keyboardOptions(1280);
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "keyboard-guardian-panel", options, [&](AppRun& run) {
    signInWithCode(run);
    ASSERT_TRUE(run.showsSoon("CONTAS SUPERVISIONADAS"));
    ASSERT_TRUE(run.tapFound([&] { return run.allNamed("teen-tile").at(1); }));
    ASSERT_TRUE(run.showsSoon("14 ou 15 anos"));
    ASSERT_TRUE(run.showsSoon("hoje, de 1 h por dia"));
    run.awaitLayout();
    auto inControls = [&] {
      Gtk::Widget* f = run.window().get_focus();
      Gtk::Widget* card = run.named("guardian-controls");
      return f && card && f->is_ancestor(*card);
    };
    ASSERT_TRUE(tabUntil(run, "toggle-allow_ai", 0, 60));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    EXPECT_TRUE(run.showsSoon("A assistente de estudos está liberada."))
        << "Space on the AI's switch changed nothing";
    EXPECT_TRUE(run.waitFor(
        [&] { return focusedName(run) == "toggle-allow_ai" && run.shows("Controles: Pexaro AI"); },
        std::chrono::seconds(10)))
        << "after Space on the switch the keys are on " << focusName(run);
    run.awaitLayout();
    run.settle(150);
    const auto png = run.shot("keyboard-guardian-switch");
    Gtk::Widget* tile = run.window().get_focus();
    ASSERT_TRUE(tile);
    int x = 0, y = 0;
    tile->translate_coordinates(run.window(), 0, 0, x, y);
    // The ring is drawn just inside the row's edge.
    auto gold = [](int r, int g, int b) { return r > 200 && g > 160 && g < 225 && b < 130; };
    const PngPixels pixels = readPng(png);
    const int w = tile->get_allocated_width(), h = tile->get_allocated_height();
    EXPECT_GT(pixels.count(x, y, x + w, y + h, gold) -
                  pixels.count(x + 4, y + 4, x + w - 4, y + h - 4, gold),
              w)
        << "no ring around the switch's row with the keys (" << png << ")";
    ASSERT_TRUE(run.pressKey(GDK_KEY_Tab));
    EXPECT_TRUE(run.waitFor(inControls, std::chrono::seconds(5)))
        << "Tab after the switch went to " << focusName(run);

    ASSERT_TRUE(tabUntil(run, "limit-chip:120", 0, 12));
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    EXPECT_TRUE(run.showsSoon("hoje, de 2 h por dia")) << "Space on \"2 h\" set no limit";
    EXPECT_TRUE(run.waitFor(
        [&] { return focusedName(run) == "limit-chip:120" && run.shows("limite diário: 2 h"); },
        std::chrono::seconds(10)))
        << "after Space on the limit the keys are on " << focusName(run);
    run.settle(150);
    expectInk(run.shot("keyboard-guardian-limit"));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, 0, "limit-chip:180"));
    ASSERT_TRUE(keyToNamed(run, GDK_KEY_Tab, GDK_SHIFT_MASK, "limit-chip:120"));
  });
}

class ChatKeyboardWalk : public ::testing::TestWithParam<int> {};

// The chat's composer: from the field Tab goes on to the controls beside it and Shift+Tab comes
// back to the field and then to "Anexar"; the text stays put and Enter sends it.
TEST_P(ChatKeyboardWalk, TabLeavesTheComposersFieldBothWays) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "keyboard-chat", keyboardOptions(GetParam()), [&](AppRun& run) {
    backend.post("/ai/_dev/pace", R"({"pace_ms": 25})");
    ASSERT_NO_FATAL_FAILURE(signInAt(run, "aluna@pexaro.dev", "/ai-chat"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("ai-input") && run.named("ai-send"); }));
    run.awaitLayout();
    auto* field = dynamic_cast<Gtk::TextView*>(run.named("ai-input"));
    ASSERT_TRUE(field);
    Gtk::Widget* attach = run.named("ai-attach");
    ASSERT_TRUE(attach);
    ASSERT_TRUE(run.typeInto(*field, "Como resolvo uma equação do segundo grau?"));
    // The stops after the field, as they show: the answer quality (when it sits in the
    // composer) and "Enviar".
    std::vector<Gtk::Widget*> after;
    if (Gtk::Widget* q = run.named("ai-quality-composer"); q && q->get_mapped()) after.push_back(q);
    after.push_back(run.named("ai-send"));
    for (Gtk::Widget* w : after)
      ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, 0, *w, w->get_name().c_str()));
    run.settle(200);
    expectInk(run.shot("keyboard-chat-send"));
    for (auto it = after.rbegin() + 1; it != after.rend(); ++it)
      ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, GDK_SHIFT_MASK, **it, (*it)->get_name().c_str()));
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, GDK_SHIFT_MASK, *field, "the field"));
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, GDK_SHIFT_MASK, *attach, "Anexar"));
    ASSERT_TRUE(keyInto(run, GDK_KEY_Tab, 0, *field, "the field"));
    EXPECT_EQ(field->get_buffer()->get_text(), "Como resolvo uma equação do segundo grau?")
        << "Tab was typed into the question";
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    EXPECT_TRUE(run.waitFor([&] { return run.named("ai-stop") || run.shows("Como resolvo"); }))
        << "Enter sent nothing";
    if (GetParam() < 1280) return;
    ASSERT_TRUE(
        run.waitFor([&] { return run.named("ai-stop") == nullptr; }, std::chrono::seconds(60)));
    ASSERT_TRUE(run.named("ai-history-side")) << "the conversations' column is not shown";

    // Wide, the conversations' list by keys: a second conversation, then Shift+Tab from its
    // field into the list; every stop there shows itself, and Enter on the first conversation
    // opens it.
    ASSERT_TRUE(run.tap("ai-history-new"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Como resolvo"); }));
    ASSERT_TRUE(run.waitFor([&] {
      field = dynamic_cast<Gtk::TextView*>(run.named("ai-input"));
      return field && field->get_mapped();
    }));
    ASSERT_TRUE(run.typeInto(*field, "O que é uma progressão aritmética?"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return run.allNamed("ai-history-tile").size() == 2; },
                            std::chrono::seconds(60)))
        << "the second conversation is not listed";
    ASSERT_TRUE(
        run.waitFor([&] { return run.named("ai-stop") == nullptr; }, std::chrono::seconds(60)));
    run.awaitLayout();
    auto* panel = run.named("ai-history-panel");
    ASSERT_TRUE(panel);
    auto tileOf = [](Gtk::Widget* w) -> Gtk::Widget* {
      for (; w; w = w->get_parent())
        if (w->get_name() == "ai-history-tile") return w;
      return nullptr;
    };
    // Shown: inside a fade, only while the fade shows it.
    auto visible = [](Gtk::Widget* w) {
      for (; w; w = w->get_parent())
        if (auto* fade = dynamic_cast<AnimatedOpacity*>(w); fade && fade->opacity() < 0.5)
          return false;
      return true;
    };
    std::string trail;
    Gtk::Widget* first = nullptr;  // the older conversation's tile, last in the list
    for (int i = 0; i < 30 && !first; ++i) {
      Gtk::Widget* before = run.window().get_focus();
      ASSERT_TRUE(run.pressKey(GDK_KEY_Tab, GDK_SHIFT_MASK));
      run.waitFor([&] { return run.window().get_focus() != before; }, std::chrono::seconds(5));
      Gtk::Widget* f = run.window().get_focus();
      trail += " < " + focusName(run);
      ASSERT_TRUE(f) << "Shift+Tab left the keys on nothing:" << trail;
      if (!f->is_ancestor(*panel)) continue;
      EXPECT_TRUE(
          run.waitFor([&] { return visible(run.window().get_focus()); }, std::chrono::seconds(2)))
          << "the keys are on a hidden control:" << trail;
      const auto tiles = run.allNamed("ai-history-tile");
      if (f == tiles.back()) first = f;
    }
    ASSERT_TRUE(first) << "Shift+Tab never put the keys on the first conversation:" << trail;
    run.settle(150);
    expectInk(run.shot("keyboard-chat-history"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    EXPECT_TRUE(run.showsSoon("Como resolvo")) << "Enter on the conversation did not open it";
    EXPECT_FALSE(run.shows("O que é uma progressão")) << "the second conversation is still shown";

    // "←" with the conversations open closes them first and the chat stays, and stays where it
    // was clicked; the next "←" there leaves.
    auto backAt = [&] {
      int x = -1, y = -1;
      if (Gtk::Widget* back = run.named("ai-back"))
        back->translate_coordinates(run.window(), 0, 0, x, y);
      return std::pair<int, int>(x, y);
    };
    const auto before = backAt();
    ASSERT_TRUE(run.tap("ai-back"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("ai-history-side") == nullptr; },
                            std::chrono::seconds(10)))
        << "the first click on \"←\" left the conversations open";
    EXPECT_EQ(run.location(), "/ai-chat");
    run.awaitLayout();
    EXPECT_EQ(backAt(), before) << "\"←\" moved once the conversations closed";
    ASSERT_TRUE(run.tap("ai-back"));
    EXPECT_TRUE(run.waitFor([&] { return run.location() != "/ai-chat"; }, std::chrono::seconds(10)))
        << "the second click on \"←\" left the student in the chat";
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, ChatKeyboardWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
