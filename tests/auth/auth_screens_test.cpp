// The sign-in page in its two layouts and modes, the recovery sheet and dialog, and the
// new-password screen, rendered under Xvfb over an in-process fake auth server.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/devbackend_process.h"
#include "backend/fake_http_client.h"
#include "core/auth/auth_service.h"
#include "core/motion/frame_ticker.h"
#include "core/net/soup_http_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/widgets/kept_layer.h"
#include "core/widgets/overlay_host.h"
#include "features/user/auth/controllers/auth_controller.h"
#include "features/user/auth/screens/auth_page.h"
#include "features/user/auth/screens/forgot_password_sheet.h"
#include "features/user/auth/screens/reset_password_screen.h"
#include "features/user/auth/widgets/animated_gradient_background.h"
#include "features/user/auth/widgets/auth_form_parts.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/auth/widgets/draw_transform_bin.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

using nlohmann::json;

std::filesystem::path shotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "auth";
  std::filesystem::create_directories(dir);
  return dir;
}

void settle(int ms = 60) {
  const gint64 until = g_get_monotonic_time() + ms * 1000;
  do {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    g_usleep(2000);
  } while (g_get_monotonic_time() < until);
}

Task<bool> browserAnswer(bool value) {
  co_return value;
}

// A screen inside an overlay host inside an offscreen window of a chosen size.
struct Stage {
  Gtk::OffscreenWindow window;
  OverlayHost* host = Gtk::make_managed<OverlayHost>();
  Stage(Gtk::Widget& screen, int w, int h) {
    host->setContent(screen);
    window.add(*host);
    resize(w, h);
    window.show_all();
    settleLayout();
  }
  ~Stage() {
    AppMessage::dismissAll();
    settle(20);
    window.remove();
  }
  void resize(int w, int h) {
    host->set_size_request(w, h);
    window.set_size_request(w, h);
    window.resize(w, h);
    window.queue_resize();
    settleLayout();
  }
  // The page lays out over several frames (a mode's size animation, late font metrics): wait
  // until nothing moves between two painted frames, not for a fixed time.
  void settleLayout() {
    if (window.get_mapped()) EXPECT_TRUE(runUntilSettled(window));
  }
  void shot(const std::string& name, int w, int h) {
    host->settleAnimations();
    settleLayout();
    EXPECT_TRUE(renderToPng(*host, shotDir() / name, w, h)) << name;
  }
  // Waits until `text` shows on the page (true) or the wait gives up.
  bool showsSoon(const std::string& text) {
    return runUntil([&] { return shows(text); });
  }
  bool shows(const std::string& text) { return findWidgetContainingText(*host, text) != nullptr; }
  // Offscreen windows never hold the keyboard, so ask which widget would have it.
  bool focused(Gtk::Widget& w) { return window.get_focus() == &w; }
};

bool visibleIn(Gtk::Widget& w) {
  for (Gtk::Widget* p = &w; p; p = p->get_parent())
    if (!p->get_visible()) return false;
  return true;
}

Surface& surfaceNamed(Gtk::Widget& root, const char* name) {
  auto* w = dynamic_cast<Surface*>(findWidgetByName(root, name));
  if (!w) throw std::runtime_error(std::string("no surface ") + name);
  return *w;
}

class AuthScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gtkAvailable()) GTEST_SKIP() << "no display";
    MotionPreferences::setAppReduced(true);
    http_ = std::make_shared<FakeHttpClient>();
    client_ = std::make_unique<SupabaseClient>(SupabaseOptions{
        "http://127.0.0.1:9", "key", http_, std::make_shared<MemorySessionStorage>(), nullptr});
    http_->on("POST", "/auth/v1/logout",
              [](const HttpRequest&) { return FakeHttpClient::json(204, ""); });
  }
  void TearDown() override { MotionPreferences::setAppReduced(false); }

  std::unique_ptr<AuthService> service(bool browserOpens = true) {
    return std::make_unique<AuthService>(
        *client_, LoopbackOptions{{0}},
        [browserOpens](std::string) { return browserAnswer(browserOpens); });
  }
  AuthPage* page(AuthMode mode, std::vector<std::string>* went = nullptr) {
    AuthScreenActions actions;
    actions.go = [went](const std::string& l) {
      if (went) went->push_back(l);
    };
    return Gtk::make_managed<AuthPage>(mode, actions,
                                       std::make_unique<AuthController>(mode, service()));
  }

  std::shared_ptr<FakeHttpClient> http_;
  std::unique_ptr<SupabaseClient> client_;
};

TEST_F(AuthScreensTest, WideAboveNineHundredNarrowAtAndBelow) {
  auto* p = page(AuthMode::login);
  Stage stage(*p, 1280, 820);
  EXPECT_TRUE(p->wideLayout());
  EXPECT_TRUE(stage.shows("Prepare-se para as Olimpíadas"));
  for (const char* text :
       {"Bem-vindo!", "Entre para começar sua jornada", "Entrar com Google", "Esqueceu a senha?",
        "Não tem uma conta?", "Criar conta", "Sou mãe, pai ou responsável"})
    EXPECT_TRUE(stage.shows(text)) << text;
  stage.shot("auth-login-wide.png", 1280, 820);
  // Reduced motion leaves a still frame and no timer; allowed motion runs it.
  auto* backdrop = dynamic_cast<AnimatedGradientBackground*>(
      findWidget(*p, [](Gtk::Widget& w) { return dynamic_cast<AnimatedGradientBackground*>(&w); }));
  ASSERT_TRUE(backdrop);
  EXPECT_FALSE(backdrop->animating());
  // The standing frame is painted once and blitted under what redraws over it.
  const RenderedImage still = renderWidget(*stage.host, 1280, 820);
  const int records = backdrop->stillRecords();
  EXPECT_GE(records, 1);
  EXPECT_EQ(renderWidget(*stage.host, 1280, 820).pixels, still.pixels);
  EXPECT_EQ(backdrop->stillRecords(), records);
  MotionPreferences::setAppReduced(false);
  backdrop->updateMotion();
  EXPECT_TRUE(backdrop->animating());
  // A drifting frame is painted as it is, never kept.
  renderWidget(*stage.host, 1280, 820);
  EXPECT_EQ(backdrop->stillRecords(), records);
  MotionPreferences::setAppReduced(true);
  backdrop->updateMotion();
  EXPECT_FALSE(backdrop->animating());

  stage.resize(900, 820);
  EXPECT_FALSE(p->wideLayout());
  EXPECT_TRUE(stage.shows("Prepare-se pra Olimpíadas"));
  stage.shot("auth-login-900.png", 900, 820);
  stage.resize(901, 820);
  EXPECT_TRUE(p->wideLayout());
  stage.shot("auth-login-901.png", 901, 820);
  EXPECT_FALSE(renderWidget(*stage.host, 901, 820).isUniform());
  stage.resize(1280, 820);
  EXPECT_FALSE(renderWidget(*stage.host, 1280, 820).isUniform());
  stage.shot("auth-login-wide-again.png", 1280, 820);
  stage.resize(400, 860);
  EXPECT_FALSE(p->wideLayout());
  stage.shot("auth-login-narrow.png", 400, 860);
}

// `widget` painted on a surface like its window's, read back (ARGB, logical pixels).
cairo_surface_t* paintedLikeItsWindow(Gtk::Widget& widget, int w, int h) {
  cairo_surface_t* target = gdk_window_create_similar_surface(widget.get_window()->gobj(),
                                                              CAIRO_CONTENT_COLOR_ALPHA, w, h);
  cairo_t* c = cairo_create(target);
  gtk_widget_draw(widget.gobj(), c);
  cairo_destroy(c);
  cairo_surface_t* read = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  c = cairo_create(read);
  cairo_set_source_surface(c, target, 0, 0);
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_paint(c);
  cairo_destroy(c);
  cairo_surface_flush(read);
  cairo_surface_destroy(target);
  return read;
}

// What the layer shows (its kept image, blitted as a frame blits it) against its child painted
// afresh: how many pixels differ by more than a rounding step (-1 when no image is kept).
int staleMarks(KeptLayer& layer) {
  if (!layer.kept()) return -1;
  const int w = layer.get_allocated_width(), h = layer.get_allocated_height();
  cairo_surface_t* shown = paintedLikeItsWindow(layer, w, h);
  cairo_surface_t* fresh = paintedLikeItsWindow(*layer.get_child(), w, h);
  int marks = 0;
  const int stride = cairo_image_surface_get_stride(shown);
  const unsigned char* a = cairo_image_surface_get_data(shown);
  const unsigned char* b = cairo_image_surface_get_data(fresh);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x)
      if (std::abs(int(a[y * stride + x]) - int(b[y * stride + x])) > 8) {
        ++marks;
        x = (x / 4 + 1) * 4 - 1;  // one mark per pixel
      }
  cairo_surface_destroy(fresh);
  cairo_surface_destroy(shown);
  return marks;
}

// Pixels of two kept images (same size) that differ at all.
int changedPixels(cairo_surface_t* before, cairo_surface_t* after) {
  if (!before || !after) return -1;
  const int w = cairo_image_surface_get_width(after), h = cairo_image_surface_get_height(after);
  if (cairo_image_surface_get_width(before) != w || cairo_image_surface_get_height(before) != h)
    return w * h;
  const int stride = cairo_image_surface_get_stride(after);
  int changed = 0;
  for (int y = 0; y < h; ++y) {
    const auto* a =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(before) + y * stride);
    const auto* b =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(after) + y * stride);
    for (int x = 0; x < w; ++x) changed += a[x] != b[x];
  }
  return changed;
}

// The form over the drifting backdrop is kept as one image: the drift's frames blit it and
// never paint the form again, and every change to the form (typed text, the keys moved, the
// field emptied by a failed sign-in, the other mode) is in the image the next frame shows.
TEST_F(AuthScreensTest, TheFormIsKeptAsAnImageThatFollowsEveryChange) {
  auto settings = Gtk::Settings::get_default();
  const bool blink = settings->property_gtk_cursor_blink();
  settings->property_gtk_cursor_blink() = false;  // a blinking caret changes the form by itself
  struct Change {
    const char* what;
    std::function<void(AuthPage&, Stage&)> apply;
    // What the page shows once the change is over (none: at once).
    std::function<bool(AuthPage&, Stage&)> over;
  };
  const std::vector<Change> changes = {
      {"typed text", [](AuthPage& p, Stage&) { p.emailField().setText("aluna@pexaro.dev"); }},
      {"the keys moved to the password",
       [](AuthPage& p, Stage&) {
         // An offscreen window never holds the keyboard: the entry is told it has it.
         Gtk::Entry& entry = p.passwordField().entry();
         entry.grab_focus();
         GdkEvent* in = gdk_event_new(GDK_FOCUS_CHANGE);
         in->focus_change.window = GDK_WINDOW(g_object_ref(entry.get_window()->gobj()));
         in->focus_change.in = TRUE;
         gtk_widget_send_focus_change(GTK_WIDGET(entry.gobj()), in);
         gdk_event_free(in);
       }},
      {"the e-mail emptied and its warning shown over the page",
       [](AuthPage& p, Stage& stage) {
         p.emailField().setText("");
         surfaceNamed(p, "primary-button").tap();
         EXPECT_TRUE(stage.showsSoon("Por favor, digite seu e-mail"));
       }},
      {"the other mode", [](AuthPage& p, Stage&) { surfaceNamed(p, "toggle-mode").tap(); },
       [](AuthPage& p, Stage& stage) {
         // Faded out, the new content in and faded in again.
         const auto fx = findAllWidgets(
             p, [](Gtk::Widget& w) { return dynamic_cast<DrawTransformBin*>(&w) != nullptr; });
         return stage.shows("Criar Conta") && std::all_of(fx.begin(), fx.end(), [](Gtk::Widget* w) {
                  auto* bin = static_cast<DrawTransformBin*>(w);
                  return bin->opacity() == 1.0 && bin->scale() == 1.0;
                });
       }},
  };
  for (const auto& [width, height] : {std::pair{1280, 820}, std::pair{600, 900}}) {
    SCOPED_TRACE(width);
    MotionPreferences::setAppReduced(false);
    auto* p = page(AuthMode::login);
    Stage stage(*p, width, height);
    auto* backdrop = dynamic_cast<AnimatedGradientBackground*>(findWidget(
        *p, [](Gtk::Widget& w) { return dynamic_cast<AnimatedGradientBackground*>(&w); }));
    ASSERT_TRUE(backdrop);
    backdrop->updateMotion();
    ASSERT_TRUE(backdrop->animating());
    KeptLayer& layer = backdrop->layer();
    int frames = 0;
    auto counted = backdrop->get_child()->signal_draw().connect(
        [&frames](const Cairo::RefPtr<Cairo::Context>&) {
          ++frames;
          return false;
        },
        false);
    // The entrance over, the form rests in its image, which shows what the widgets show.
    EXPECT_TRUE(runUntil([&] { return staleMarks(layer) == 0; })) << staleMarks(layer);

    // Its entrance over, the drift's frames blit the image: five in a row paint nothing of it.
    int restFrom = frames, whole = layer.wholeRecords(), parts = layer.partRecords();
    EXPECT_TRUE(runUntil([&] {
      if (layer.wholeRecords() != whole || layer.partRecords() != parts) {
        restFrom = frames;
        whole = layer.wholeRecords();
        parts = layer.partRecords();
      }
      return frames >= restFrom + 5;
    }));

    for (const auto& change : changes) {
      SCOPED_TRACE(change.what);
      cairo_surface_t* before = layer.copyImage();
      change.apply(*p, stage);
      // Painted into the image by the frames the drift draws anyway.
      EXPECT_TRUE(runUntil([&] {
        cairo_surface_t* now = layer.copyImage();
        const bool moved = changedPixels(before, now) > 0;
        if (now) cairo_surface_destroy(now);
        return moved && (!change.over || change.over(*p, stage)) && staleMarks(layer) == 0;
      })) << staleMarks(layer);
      if (before) cairo_surface_destroy(before);
    }
    EXPECT_EQ(layer.wholeRecords(), whole) << "a change inside paints only its own area again";
    counted.disconnect();
    MotionPreferences::setAppReduced(true);
    backdrop->updateMotion();
    // What the last frame showed: the other mode, the typed-in field holding the keys.
    stage.shot("auth-kept-" + std::to_string(width) + ".png", width, height);
  }
  settings->property_gtk_cursor_blink() = blink;
}

// The sign-in screens paint their own dark look; a light desktop theme must not show through.
TEST_F(AuthScreensTest, LightAndDarkDesktopThemesGiveTheSamePage) {
  auto settings = Gtk::Settings::get_default();
  std::vector<RenderedImage> shots;
  for (bool dark : {true, false}) {
    settings->property_gtk_application_prefer_dark_theme() = dark;
    auto* p = page(AuthMode::login);
    Stage stage(*p, 420, 860);
    stage.shot(std::string("auth-login-narrow-") + (dark ? "dark" : "light") + ".png", 420, 860);
    shots.push_back(renderWidget(*stage.host, 420, 860));
  }
  settings->property_gtk_application_prefer_dark_theme() = false;
  ASSERT_EQ(shots[0].pixels.size(), shots[1].pixels.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < shots[0].pixels.size(); ++i)
    differ += shots[0].pixels[i] != shots[1].pixels[i];
  EXPECT_LT(differ, shots[0].pixels.size() / 100);
}

TEST_F(AuthScreensTest, SignUpModeAndSwitchingKeepsTheTypedText) {
  auto* p = page(AuthMode::signup);
  Stage stage(*p, 1280, 820);
  EXPECT_TRUE(stage.shows("Criar Conta"));
  EXPECT_TRUE(stage.shows("Criar conta com Google"));
  EXPECT_TRUE(stage.shows("Já tem uma conta?"));
  EXPECT_FALSE(visibleIn(*findWidgetByName(*p, "forgot-password")));
  stage.shot("auth-signup-wide.png", 1280, 820);
  p->emailField().setText("aluna@exemplo.com");
  p->passwordField().setText("segredo1");
  surfaceNamed(*p, "password_field-suffix").tap();  // show the password
  surfaceNamed(*p, "toggle-mode").tap();
  EXPECT_TRUE(stage.showsSoon("Bem-vindo!"));
  stage.settleLayout();
  EXPECT_EQ(p->controller().mode(), AuthMode::login);
  EXPECT_TRUE(visibleIn(*findWidgetByName(*p, "forgot-password")));
  EXPECT_EQ(p->emailField().text(), "aluna@exemplo.com");
  EXPECT_EQ(p->passwordField().text(), "segredo1");
  EXPECT_TRUE(p->passwordField().entry().get_visibility());
  stage.resize(400, 860);
  stage.shot("auth-signup-narrow.png", 400, 860);
}

TEST_F(AuthScreensTest, AnimatedModeSwitchEndsShowingTheNewMode) {
  MotionPreferences::setAppReduced(false);
  auto* p = page(AuthMode::login);
  Stage stage(*p, 420, 860);
  auto* content = findWidgetByText(*p, "Bem-vindo!");
  ASSERT_TRUE(content);
  surfaceNamed(*p, "toggle-mode").tap();
  // The old texts stay until the content has faded out.
  EXPECT_TRUE(stage.shows("Bem-vindo!"));
  ASSERT_TRUE(runUntil([&] {
    settle(10);
    return stage.shows("Criar Conta");
  }));
  const auto effects = [&] {
    return findAllWidgets(*p, [](Gtk::Widget& w) { return dynamic_cast<DrawTransformBin*>(&w); });
  };
  // The fade-in runs on the frame clock, which a loaded machine ticks late: wait for its end.
  EXPECT_TRUE(runUntil([&] {
    settle(10);
    auto fx = effects();
    return std::all_of(fx.begin(), fx.end(), [](Gtk::Widget* w) {
      auto* bin = static_cast<DrawTransformBin*>(w);
      return bin->opacity() == 1.0 && bin->scale() == 1.0;
    });
  }));
  auto fx = effects();
  ASSERT_FALSE(fx.empty());
  for (auto* w : fx) {
    EXPECT_EQ(static_cast<DrawTransformBin*>(w)->opacity(), 1.0);
    EXPECT_EQ(static_cast<DrawTransformBin*>(w)->scale(), 1.0);
  }
  EXPECT_FALSE(visibleIn(*findWidgetByName(*p, "forgot-password")));
  stage.shot("auth-after-switch.png", 420, 860);
}

TEST_F(AuthScreensTest, ValidationWarnsAndFocusesTheField) {
  auto* p = page(AuthMode::signup);
  Stage stage(*p, 420, 860);
  p->emailField().setText("aluna@exemplo.com");
  p->passwordField().setText("12345");
  surfaceNamed(*p, "primary-button").tap();
  EXPECT_TRUE(stage.showsSoon("A senha deve ter no mínimo 6 caracteres"));
  EXPECT_TRUE(stage.focused(p->passwordField().entry()));
  EXPECT_TRUE(http_->requests.empty());

  // Enter in an empty e-mail field keeps the focus where it is.
  p->emailField().setText("  ");
  p->emailField().entry().grab_focus();
  p->emailField().entry().activate();
  EXPECT_TRUE(stage.focused(p->emailField().entry()));
}

void pressKey(Gtk::Window& window, guint keyval) {
  test::pressKey(window, keyval);
  settle(20);
}

// The first label text inside the focused widget, or "" when nothing holds the focus.
std::string focusedText(Gtk::Window& window) {
  Gtk::Widget* focus = window.get_focus();
  if (!focus) return "";
  if (auto* entry = dynamic_cast<Gtk::Entry*>(focus))
    return "entry:" + entry->get_placeholder_text();
  Gtk::Widget* label =
      findWidget(*focus, [](Gtk::Widget& w) { return dynamic_cast<Gtk::Label*>(&w) != nullptr; });
  return label ? std::string(static_cast<Gtk::Label*>(label)->get_text())
               : std::string(focus->get_name());
}

Gdk::Rectangle boundsIn(Gtk::Widget& w, Gtk::Widget& root) {
  int x = 0, y = 0;
  w.translate_coordinates(root, 0, 0, x, y);
  return Gdk::Rectangle(x, y, w.get_allocated_width(), w.get_allocated_height());
}

// The card (its painted part: the surface less its shadow room) in the host's coordinates.
Gdk::Rectangle cardBounds(AuthPage& page, Gtk::Widget& host) {
  auto* card = findWidgetByName(page, "auth-card");
  EXPECT_TRUE(card);
  if (!card) return {};
  Gdk::Rectangle r = boundsIn(*card, host);
  return Gdk::Rectangle(r.get_x() + kAuthCardShadow, r.get_y() + kAuthCardShadow,
                        r.get_width() - 2 * kAuthCardShadow, r.get_height() - 2 * kAuthCardShadow);
}

// At the usual 1280x720 window the whole card shows, centred with equal room above and below;
// a window too short for it scrolls, and the card's top stays reachable.
TEST_F(AuthScreensTest, CardFitsTheUsualWindowAndScrollsOnlyWhenShorter) {
  for (AuthMode mode : {AuthMode::login, AuthMode::signup}) {
    auto* p = page(mode);
    Stage stage(*p, 1280, 720);
    const Gdk::Rectangle r = cardBounds(*p, *stage.host);
    EXPECT_GE(r.get_y(), 8) << "room above the card";
    const int below = 720 - (r.get_y() + r.get_height());
    EXPECT_GE(below, 8) << "the card's bottom shows";
    EXPECT_NEAR(r.get_y(), below, 2) << "centred";
    stage.shot(mode == AuthMode::login ? "auth-login-1280x720.png" : "auth-signup-1280x720.png",
               1280, 720);
    stage.resize(1280, 560);
    auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(findWidget(
        *p, [](Gtk::Widget& w) { return dynamic_cast<Gtk::ScrolledWindow*>(&w) != nullptr; }));
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->get_vadjustment()->get_upper(), scroll->get_vadjustment()->get_page_size())
        << "a short window scrolls";
    EXPECT_GE(cardBounds(*p, *stage.host).get_y(), 0) << "from the card's top";
  }
}

// Enter and Tab in the e-mail field go to the password; a warning toast comes in where it
// hides none of the card.
TEST_F(AuthScreensTest, EnterAndTabMoveFromTheEmailToThePassword) {
  auto* p = page(AuthMode::login);
  Stage stage(*p, 1280, 720);
  p->emailField().entry().grab_focus();
  pressKey(stage.window, GDK_KEY_Tab);
  EXPECT_TRUE(stage.focused(p->passwordField().entry())) << focusedText(stage.window);
  p->emailField().entry().grab_focus();
  p->emailField().setText("aluna@exemplo.com");
  pressKey(stage.window, GDK_KEY_Return);
  EXPECT_TRUE(stage.focused(p->passwordField().entry())) << focusedText(stage.window);

  // An empty e-mail: Enter says what is missing instead of doing nothing.
  p->emailField().setText("");
  p->emailField().entry().grab_focus();
  pressKey(stage.window, GDK_KEY_Return);
  EXPECT_TRUE(stage.showsSoon("Por favor, digite seu e-mail"));
  EXPECT_TRUE(stage.focused(p->emailField().entry()));
  auto* toast = findWidgetByName(*stage.host, "app-message");
  ASSERT_TRUE(toast);
  stage.host->settleAnimations();
  stage.settleLayout();
  const Gdk::Rectangle t = boundsIn(*toast, *stage.host), card = cardBounds(*p, *stage.host);
  Gdk::Rectangle overlap = t;
  bool intersects = false;
  overlap.intersect(card, intersects);
  EXPECT_FALSE(intersects) << "toast " << t.get_x() << "," << t.get_y() << " " << t.get_width()
                           << "x" << t.get_height() << " over the card at " << card.get_x() << ","
                           << card.get_y();
  stage.shot("auth-toast-1280x720.png", 1280, 720);
}

// Every control of the card can be reached with Tab, in reading order, and Enter presses it.
TEST_F(AuthScreensTest, KeyboardReachesAndPressesEveryControl) {
  auto* p = page(AuthMode::login);
  Stage stage(*p, 1280, 820);
  p->emailField().entry().grab_focus();
  std::vector<std::string> order;
  for (int i = 0; i < 12; ++i) {
    order.push_back(focusedText(stage.window));
    pressKey(stage.window, GDK_KEY_Tab);
  }
  auto at = [&](const std::string& text) {
    return std::find(order.begin(), order.end(), text) - order.begin();
  };
  const std::vector<std::string> expected = {"Esqueceu a senha?", "Entrar", "Criar conta",
                                             "Sou mãe, pai ou responsável"};
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_LT(at(expected[i]), static_cast<long>(order.size())) << expected[i];
    if (i) {
      EXPECT_LT(at(expected[i - 1]), at(expected[i])) << expected[i];
    }
  }
  EXPECT_LT(at("entry:seuemail@exemplo.com"), at("Esqueceu a senha?"));

  // Space and Enter press the focused control: here the switch to sign-up.
  p->emailField().entry().grab_focus();
  for (int i = 0; i < 12 && focusedText(stage.window) != "Criar conta"; ++i)
    pressKey(stage.window, GDK_KEY_Tab);
  ASSERT_EQ(focusedText(stage.window), "Criar conta");
  stage.window.set_focus_visible(true);
  stage.shot("auth-keyboard-focus.png", 1280, 820);
  pressKey(stage.window, GDK_KEY_Return);
  EXPECT_TRUE(stage.showsSoon("Criar Conta"));
  EXPECT_TRUE(stage.shows("Criar conta com Google"));
}

TEST_F(AuthScreensTest, SignUpAwaitingConfirmationClearsTheForm) {
  http_->on("POST", "/auth/v1/signup", [](const HttpRequest&) {
    return FakeHttpClient::json(
        200, json{{"id", "u-1"}, {"email", "aluna@exemplo.com"}, {"created_at", "x"}}.dump());
  });
  auto* p = page(AuthMode::signup);
  Stage stage(*p, 1280, 820);
  p->emailField().setText(" aluna@exemplo.com ");
  p->passwordField().setText("segredo1");
  p->handleSubmit();
  ASSERT_TRUE(runUntil([&] {
    settle(10);
    return stage.shows("Conta criada! Verifique seu e-mail para confirmar");
  }));
  EXPECT_EQ(p->emailField().text(), "");
  EXPECT_EQ(p->passwordField().text(), "");
  EXPECT_FALSE(p->controller().isLoading());
  stage.shot("auth-signup-confirm-toast.png", 1280, 820);
}

TEST_F(AuthScreensTest, SignUpAndSignInAgainstTheDevBackend) {
  DevBackendProcess server;
  SupabaseClient client(SupabaseOptions{server.url(), DevBackendProcess::kKey,
                                        std::make_shared<SoupHttpClient>(),
                                        std::make_shared<MemorySessionStorage>(), nullptr});
  const std::string email = "tela." + std::to_string(g_get_real_time()) + "@exemplo.com.br";
  auto* p = Gtk::make_managed<AuthPage>(
      AuthMode::signup, AuthScreenActions{},
      std::make_unique<AuthController>(AuthMode::signup, std::make_unique<AuthService>(client)));
  Stage stage(*p, 1280, 820);
  p->emailField().setText(email);
  p->passwordField().setText("segredo1");
  p->passwordField().entry().activate();  // enter submits
  ASSERT_TRUE(runUntil([&] {
    settle(10);
    return stage.shows("Conta criada com sucesso!");
  }));
  ASSERT_TRUE(client.auth().currentSession());
  runTask(client.auth().signOut());
  AppMessage::dismissAll();  // one toast at a time: clear the way for the next

  surfaceNamed(*p, "toggle-mode").tap();
  p->passwordField().setText("errada");
  p->handleSubmit();
  ASSERT_TRUE(runUntil([&] {
    settle(10);
    return stage.shows("E-mail ou senha incorretos");
  }));
  AppMessage::dismissAll();
  p->passwordField().setText("segredo1");
  p->handleSubmit();
  ASSERT_TRUE(runUntil([&] {
    settle(10);
    return stage.shows("Login realizado com sucesso!");
  }));
  EXPECT_EQ(client.auth().currentSession()->user.email, email);
}

TEST_F(AuthScreensTest, GoogleWaitShowsItsHintAndCancelIsSilent) {
  auto* p = page(AuthMode::login);
  Stage stage(*p, 1280, 820);
  p->handleGoogleSignIn();
  ASSERT_TRUE(runUntil([&] {
    settle(10);
    return p->controller().canCancelGoogle();
  }));
  auto* hint = findWidgetContainingText(*p, "Termine o login no navegador que abriu.");
  ASSERT_TRUE(hint);
  EXPECT_TRUE(visibleIn(*hint));
  EXPECT_TRUE(stage.shows("Carregando..."));
  EXPECT_FALSE(surfaceNamed(*p, "primary-button").tappable());
  EXPECT_FALSE(p->passwordField().entry().get_sensitive());
  EXPECT_TRUE(surfaceNamed(*p, "guardian-button").tappable());
  stage.shot("auth-google-waiting.png", 1280, 820);
  surfaceNamed(*p, "google-cancel").tap();
  ASSERT_TRUE(runUntil([&] {
    settle(10);
    return !p->controller().isLoading();
  }));
  EXPECT_FALSE(visibleIn(*hint));
  EXPECT_TRUE(surfaceNamed(*p, "primary-button").tappable());
  EXPECT_FALSE(stage.shows("Login cancelado"));
}

TEST_F(AuthScreensTest, GuardianEntryGoesToTheGuardianArea) {
  std::vector<std::string> went;
  auto* p = page(AuthMode::login, &went);
  Stage stage(*p, 420, 860);
  surfaceNamed(*p, "guardian-button").tap();
  EXPECT_EQ(went, std::vector<std::string>{"/responsavel"});
}

// A click in the middle of a button presses it, not only one on its rim: the pointer's press
// goes to the topmost window under it, which a button's content must not take for itself.
TEST_F(AuthScreensTest, EveryButtonReactsToAClickInItsMiddle) {
  for (int width : {1280, 600}) {
    SCOPED_TRACE(width);
    std::vector<std::string> went;
    auto* p = page(AuthMode::login, &went);
    Stage stage(*p, width, 720);
    auto click = [&](const char* name) {
      Surface& s = surfaceNamed(*p, name);
      EXPECT_TRUE(pointerClickCentre(s)) << name;
      stage.settleLayout();
    };
    click("primary-button");
    EXPECT_TRUE(stage.showsSoon("Por favor, digite seu e-mail"));
    AppMessage::dismissAll();
    settle(60);

    p->passwordField().setText("segredo");
    click("password_field-suffix");
    EXPECT_TRUE(p->passwordField().entry().get_visibility()) << "the eye shows the password";

    click("guardian-button");
    EXPECT_EQ(went, std::vector<std::string>{"/responsavel"});

    click("google-button");
    ASSERT_TRUE(runUntil([&] {
      settle(10);
      return p->controller().canCancelGoogle();
    }));
    click("google-cancel");
    ASSERT_TRUE(runUntil([&] {
      settle(10);
      return !p->controller().isLoading();
    }));

    // The recovery sheet asks the app's own client.
    runTask(SupabaseClient::initialize(SupabaseOptions{
        "http://127.0.0.1:9", "key", http_, std::make_shared<MemorySessionStorage>(), nullptr}));
    click("forgot-password");
    EXPECT_TRUE(runUntil([&] { return findWidgetByName(*stage.host, "forgot-password-sheet"); }))
        << "recovery opens";
    pressKey(stage.window, GDK_KEY_Escape);
    EXPECT_TRUE(runUntil([&] {
      stage.host->settleAnimations();
      return stage.host->modalCount() == 0;
    }));
    SupabaseClient::resetInstance();

    click("toggle-mode");
    EXPECT_TRUE(stage.showsSoon("Criar conta com Google"));
    EXPECT_EQ(p->controller().mode(), AuthMode::signup);
  }
}

TEST_F(AuthScreensTest, RecoveryOpensAsDialogWhenWideAndSheetWhenNarrow) {
  for (int width : {1280, 480}) {
    auto* anchor = Gtk::make_managed<Gtk::Label>("");
    Stage stage(*anchor, width, 820);
    ForgotPasswordBottomSheet::show(*anchor, service());
    ASSERT_TRUE(runUntil([&] { return findWidgetByName(*stage.host, "forgot-password-sheet"); }));
    stage.settleLayout();
    auto* sheet = dynamic_cast<ForgotPasswordBottomSheet*>(
        findWidgetByName(*stage.host, "forgot-password-sheet"));
    ASSERT_TRUE(sheet) << width;
    EXPECT_TRUE(stage.shows(width >= 700 ? "Recuperar senha" : "Recuperar Senha"));
    EXPECT_EQ(stage.focused(sheet->emailField().entry()), width >= 700) << width;
    sheet->handleSend();
    EXPECT_TRUE(stage.showsSoon("Por favor, digite seu e-mail"));
    stage.shot(width >= 700 ? "recovery-dialog.png" : "recovery-sheet.png", width, 820);
    http_->once("POST", "/auth/v1/recover",
                [](const HttpRequest&) { return FakeHttpClient::json(200, "{}"); });
    sheet->emailField().setText("aluna+pexaro@exemplo.online");
    sheet->handleSend();
    ASSERT_TRUE(runUntil([&] {
      settle(10);
      return stage.shows("E-mail de recuperação enviado!");
    }));
    EXPECT_EQ(stage.host->modalCount(), 0);
  }
}

TEST_F(AuthScreensTest, ResetScreenLeavesRecoveryOnSuccessOrOnCancel) {
  http_->on("POST", "/auth/v1/verify", [](const HttpRequest&) {
    return FakeHttpClient::json(200, json{{"access_token", "a"},
                                          {"refresh_token", "r"},
                                          {"expires_in", 3600},
                                          {"user", {{"id", "u-1"}, {"email", "aluna@exemplo.com"}}}}
                                         .dump());
  });
  http_->on("PUT", "/auth/v1/user", [](const HttpRequest&) {
    return FakeHttpClient::json(200, json{{"id", "u-1"}, {"email", "aluna@exemplo.com"}}.dump());
  });
  runTask(client_->auth().verifyOtp(OtpType::recovery, "aluna@exemplo.com", "123456"));
  std::vector<std::string> steps;
  AuthScreenActions actions;
  actions.go = [&](const std::string& l) { steps.push_back("go " + l); };
  actions.clearPasswordRecovery = [&] { steps.push_back("clear"); };
  auto* screen = Gtk::make_managed<ResetPasswordScreen>(actions, service());
  Stage stage(*screen, 420, 860);
  for (const char* text : {"Nova Senha", "Digite e confirme sua nova senha.", "Confirmar Senha",
                           "Salvar Nova Senha", "Cancelar e sair"})
    EXPECT_TRUE(stage.shows(text)) << text;
  stage.shot("reset-narrow.png", 420, 860);
  stage.resize(1280, 820);
  stage.shot("reset-wide.png", 1280, 820);

  screen->newPasswordField().setText("segredo1");
  screen->confirmField().setText("segredo1 ");
  screen->handleSubmit();
  EXPECT_TRUE(stage.showsSoon("As senhas não coincidem"));
  EXPECT_EQ(screen->confirmField().text(), "segredo1 ");
  EXPECT_TRUE(steps.empty());

  screen->confirmField().setText("segredo1");
  screen->handleSubmit();
  ASSERT_TRUE(runUntil([&] {
    settle(10);
    return !steps.empty();
  }));
  EXPECT_EQ(steps, (std::vector<std::string>{"clear", "go /"}));

  steps.clear();
  surfaceNamed(*screen, "reset-cancel").tap();
  ASSERT_TRUE(runUntil([&] {
    settle(10);
    return steps.size() == 2;
  }));
  EXPECT_EQ(steps, (std::vector<std::string>{"clear", "go /"}));
  EXPECT_FALSE(client_->auth().currentSession());
}

}  // namespace
}  // namespace pexaro::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (pexaro::test::initGtkForTests(&argc, &argv)) {
    try {
      pexaro::prepareUiKit();
    } catch (const Glib::Error& e) {
      std::fprintf(stderr, "style sheet refused: %s\n", e.what().c_str());
    }
  }
  return RUN_ALL_TESTS();
}
