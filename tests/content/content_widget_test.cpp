// The report view, the announcements screen and an administrator dialog under Xvfb, drawn at
// 360, 600, 1024 and 1280 px (PNGs in test-output/content) and checked for their texts and rules;
// figures with labels decoded while the window lays out text.

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include "core/async/completer.h"
#include "core/db/box_store.h"
#include "core/motion/frame_ticker.h"
#include "core/services/cache_service.h"
#include "core/services/dialogs/admin_dialog_service.h"
#include "core/services/image/figure_bytes.h"
#include "core/services/image/figure_disk_cache.h"
#include "core/services/image/figure_image.h"
#include "core/services/image/image_decode.h"
#include "core/services/reports/report_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/widgets/admin_dialog_view.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/report/report_form_state.h"
#include "core/widgets/report/report_sheet.h"
#include "core/widgets/zoomable_image.h"
#include "fake_http_client.h"
#include "features/screens/announcements/announcement_markdown_image.h"
#include "features/screens/announcements/announcements_screen.h"
#include "pexaro_tree_paths.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::processGtkEvents;

// Two widths fall on each side of the layout changes checked below: the report becomes a dialog
// from 700 px and the announcements get two columns from 860 px.
constexpr int kWidths[] = {360, 600, 1024, 1280};
constexpr int kHeight = 760;

// Creating a folder that exists does nothing, so this can be called for each picture. The theme
// test reads its pictures back from here.
std::filesystem::path outDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "content";
  std::filesystem::create_directories(dir);
  return dir;
}

// One kind of work queues another: an event starts a task, the task changes widgets, the change
// starts an animation. Six turns with short sleeps let such a chain run out, but the wait is
// bounded, so work of unknown length is awaited with test::runUntil instead.
void settle(OverlayHost* host = nullptr) {
  for (int i = 0; i < 6; ++i) {
    processGtkEvents();
    test::drainMainContext();
    if (host) host->settleAnimations();
    g_usleep(3000);
  }
}

// Pictures without a network: a two-colour gradient of the asked width.
class PaintedFigures : public FigureSource {
 public:
  // The answer matches the 16:9 pictures made in image(), so a layout that reserves room by this
  // figure needs no change when the picture arrives.
  std::optional<double> knownAspect(const std::string&) override { return 16.0 / 9; }
  Task<std::optional<double>> aspectOf(std::string) override { co_return 16.0 / 9; }
  Task<Glib::RefPtr<Gdk::Pixbuf>> image(std::string url, int width) override {
    // The third announcement's picture has this word in its address, so the screens are also laid
    // out with a picture that fails.
    if (url.find("quebrada") != std::string::npos) throw std::runtime_error("404");
    // The floor of 16 keeps the height above zero: 16 × 9 / 16 is 9, while a width of 1 would give
    // 0.
    int w = std::max(width, 16), h = w * 9 / 16;
    auto p = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, w, h);
    guint8* px = p->get_pixels();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Rows are reached through the rowstride because a pixbuf may pad them; a pixel is three
        // bytes, as there is no alpha.
        guint8* q = px + y * p->get_rowstride() + x * 3;
        // The red stays within a byte: it starts at 0x20 and ends just under 0x8B + 0x20 = 0xAB.
        q[0] = static_cast<guint8>(0x8B * x / w + 0x20);
        q[1] = static_cast<guint8>(0x45 * y / h + 0x20);
        q[2] = static_cast<guint8>(0xA3);
      }
    co_return p;
  }
};

// Puts the content in an OverlayHost within an offscreen window and settles it, so a test finds
// widgets already laid out. Content that lives on the stack is declared before its Window, so that
// the window is taken down while the content still exists.
struct Window {
  Gtk::OffscreenWindow window;
  OverlayHost* host = Gtk::make_managed<OverlayHost>();
  int width;
  // `asPage`: shown as the navigator shows a page, the page alone (what it leaves hidden stays
  // hidden), instead of everything in it.
  Window(Gtk::Widget& content, int w, bool asPage = false) : width(w) {
    host->setContent(content);
    window.set_default_size(w, kHeight);
    host->set_size_request(w, kHeight);
    window.add(*host);
    if (asPage) {
      content.show();
      host->show();
      window.show();
    } else {
      window.show_all();
    }
    settle(host);
  }
  ~Window() {
    // Messages are dismissed through a static call, so they are not tied to this host and could
    // show up in the next window. Modals are then closed one by one, with a settle after each for
    // its closing animation, and the host is removed last.
    AppMessage::dismissAll();
    while (host->closeTopModal()) settle(host);
    settle(host);
    window.remove();
  }
  // Drawn straight from the laid-out window; the shared helper resizes the window first,
  // and a frame clock that has not run its layout yet then draws nothing.
  void png(const std::string& name) {
    // Up to 20 attempts each draw on a fresh surface. The previous one is released at the start of
    // the next attempt, so the surface of the last attempt is left to be written and then
    // destroyed after the loop.
    cairo_surface_t* surface = nullptr;
    for (int attempt = 0; attempt < 20; ++attempt) {
      settle(host);
      g_usleep(20000);
      processGtkEvents();
      if (surface) cairo_surface_destroy(surface);
      surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, kHeight);
      cairo_t* cr = cairo_create(surface);
      gtk_widget_draw(GTK_WIDGET(host->gobj()), cr);
      cairo_destroy(cr);
      // Cairo asks for a flush before its pixels are read directly, since drawing may still be
      // pending.
      cairo_surface_flush(surface);
      const auto* px =
          reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
      bool drawn = false;
      // A picture counts as drawn once a sampled pixel differs from the first. The step of 97
      // divides none of the widths in use, so the samples drift across the columns and do not stay
      // in one. Plain indexing works because ARGB32 rows take four bytes a pixel and need no
      // padding.
      for (int i = 0; i < width * kHeight && !drawn; i += 97) drawn = px[i] != px[0];
      if (drawn) break;
    }
    // The width is part of the name, as in "report-form-dark-360.png". The theme test rebuilds
    // these names, so both have to change together.
    auto file = outDir() / (name + "-" + std::to_string(width) + ".png");
    EXPECT_EQ(cairo_surface_write_to_png(surface, file.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
  }
  Gtk::Widget* text(const std::string& t) { return test::findWidgetByText(*host, t); }
  Gtk::Widget* named(const std::string& n) { return test::findWidgetByName(*host, n); }
};

// Each subkind serves a rule of the form: one needs text, one is urgent, one needs neither. Four
// tags are one more than may be chosen, so the limit can be reached. There is no "profile" kind,
// and the catalog failure test depends on that.
json catalogJson() {
  return json::parse(R"({"kinds":[
    {"code":"question","label":"Questão","hint":"Conte o que está errado nesta questão.",
     "subkinds":[
       {"code":"wrong_answer","label":"Gabarito errado","hint":"A alternativa marcada como certa não é.","needs_text":true},
       {"code":"typo","label":"Erro de digitação"},
       {"code":"danger","label":"Alguém corre perigo","urgent":true}],
     "tags":[{"code":"a","label":"Enunciado"},{"code":"b","label":"Alternativas"},
             {"code":"c","label":"Resolução"},{"code":"d","label":"Figura"}]},
    {"code":"ai","label":"IA","subkinds":[{"code":"wrong","label":"Informação errada"}]}]})");
}

// The three notices cover an in-app action with a picture, a web action without a picture, and a
// failing picture without an action. The first date is tied to the fake clock's default time,
// since the layout test expects it to read "há 3h".
json announcementRows() {
  return json::parse(R"([
    {"id":"a1","title":"Simulados semanais de volta!","content":"## Toda sexta tem **desafio**\n\nO simulado semanal voltou com questões novas.\n\n- 20 questões\n- 90 minutos",
     "image_url":"https://figuras.test/capa.png","action_type":"ROUTER","action_value":"/hoje",
     "created_at":"2025-01-01T09:00:00Z","updated_at":"2025-01-01T09:00:00Z"},
    {"id":"a2","title":"Calendário das olimpíadas 2026","content":"As inscrições da OBMEP já estão abertas. Veja as datas no [site oficial](https://www.obmep.org.br).",
     "action_type":"URL_LAUNCHER","action_value":"https://www.obmep.org.br",
     "created_at":"2024-12-29T10:00:00Z","updated_at":"2024-12-29T10:00:00Z"},
    {"id":"a3","title":"Manutenção programada","content":"Na madrugada de domingo o app fica fora do ar por 30 minutos.",
     "image_url":"https://figuras.test/quebrada.png",
     "created_at":"2024-12-10T10:00:00Z","updated_at":"2024-12-10T10:00:00Z"}])");
}

// Answers the backend calls of the services and screens from memory. The handlers read the
// fixture's fields when a request comes in, so a test can change rows, rejectNext or
// dialogAnswered halfway and alter the next answer. The services are shared by the whole process,
// hence the resets before and after each test.
class ContentWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves SetUp early and the test body does not run, but GoogleTest still calls
    // TearDown, whose resets then meet a store that was never initialised.
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    // Set before any widget is built so that motion does not hold up the checks; the placeholder
    // test overrides it for its animated pass.
    MotionPreferences::setAppReduced(true);
    CacheService::resetForTesting();
    BoxStore::instance().resetForTesting();
    // Each test stores its boxes in its own temporary folder, after the reset has dropped what the
    // last test left.
    BoxStore::instance().init(dir_.path() / "pexaro_db");
    http_->on("POST", "/rest/v1/rpc/get_report_catalog", [](const HttpRequest&) {
      return test::FakeHttpClient::json(200, catalogJson().dump());
    });
    http_->on("POST", "/rest/v1/rpc/submit_report", [this](const HttpRequest& r) {
      // The body is recorded before the decision to reject, so refused reports count as well; the
      // form test relies on this when it expects two submissions.
      submitted.push_back(json::parse(r.body));
      if (rejectNext) {
        // Cleared at once, so only a single report is refused and sending again succeeds.
        rejectNext = false;
        return test::FakeHttpClient::json(400, R"({"message":"already_reported","code":"P0001"})");
      }
      return test::FakeHttpClient::json(200, R"({"success":true,"code":"DEN-7F3A21"})");
    });
    http_->on("GET", "/rest/v1/announcements", [this](const HttpRequest&) {
      ++announcementFetches;
      return test::FakeHttpClient::json(200, rows.dump());
    });
    http_->on("POST", "/rest/v1/rpc/me_dialog_next", [this](const HttpRequest&) {
      // After an answer the reply is a JSON null, which means there is no further dialog; without
      // it the prompt would be offered the same dialog again.
      return test::FakeHttpClient::json(200, dialogAnswered ? "null" : dialogJson.dump());
    });
    http_->on("POST", "/rest/v1/rpc/me_dialog_shown",
              [](const HttpRequest&) { return test::FakeHttpClient::json(200, "null"); });
    http_->on("POST", "/rest/v1/rpc/me_dialog_answer", [this](const HttpRequest& r) {
      answers.push_back(json::parse(r.body));
      dialogAnswered = true;
      return test::FakeHttpClient::json(200, R"({"success":true})");
    });
    ReportService::instance().resetForTesting();
    ReportService::instance().useClientForTesting(&client_);
    AdminDialogService::instance().useClientForTesting(&client_);
  }
  void TearDown() override {
    ReportService::instance().resetForTesting();
    // The service outlives the fixture, so it must not keep a pointer to client_, which is
    // destroyed with the test.
    AdminDialogService::instance().useClientForTesting(nullptr);
    CacheService::resetForTesting();
    BoxStore::instance().resetForTesting();
    MotionPreferences::setAppReduced(false);
  }

  test::TempDir dir_;
  test::FakeClock clock_;
  // Has to be declared before client_: members are initialised in order of declaration, and
  // client_ takes this pointer in its options.
  std::shared_ptr<test::FakeHttpClient> http_ = std::make_shared<test::FakeHttpClient>();
  SupabaseClient client_{SupabaseOptions{"http://backend.test", "key", http_,
                                         std::make_shared<MemorySessionStorage>(), nullptr}};
  std::shared_ptr<PaintedFigures> figures_ = std::make_shared<PaintedFigures>();
  // The bodies the fake backend received, in order of arrival. Tests that loop over widths clear
  // them, because the fixture lasts for all the passes.
  std::vector<json> submitted, answers;
  bool rejectNext = false;
  json rows = announcementRows();
  int announcementFetches = 0;
  json dialogJson = json::parse(R"({"id":"d1","title":"Novidade: ciclos de estudo",
    "body":"Agora você pode montar um ciclo de estudos com as matérias da sua prova.",
    "button_count":2,"primary":{"label":"Montar meu ciclo","action":"ROUTER","route":"/ciclo-de-estudos"},
    "secondary":{"label":"Agora não"}})");
  bool dialogAnswered = false;
};

// Replaces the whole text instead of adding to it, then lets GTK deliver the change so that the
// form's state has seen it before the next check.
void typeInto(ReportView& view, const std::string& text) {
  view.descriptionField().get_buffer()->set_text(text);
  processGtkEvents();
}

TEST_F(ContentWidgetTest, ReportViewFollowsItsRulesInBothForms) {
  for (int w : kWidths) {
    for (bool light : {false, true}) {
      SCOPED_TRACE(std::to_string(w) + (light ? " light" : " dark"));
      // The eight passes, four widths in two palettes, share one fixture, so the count of
      // submissions has to start from zero each time.
      submitted.clear();
      Gtk::Box page;
      Window win(page, w);
      auto palette = light ? ReportPalette::light() : ReportPalette::dark();
      auto target = ReportTarget::question(false, "q42", "OBMEP 2024 · Nível 2 · Questão 7");
      showReport(page, target, palette);
      settle(win.host);
      auto* view = dynamic_cast<ReportView*>(win.named("report-view"));
      ASSERT_NE(view, nullptr);
      // The footer belongs to the dialog form: it is expected at 1024 and 1280 px and absent at
      // 360 and 600 px.
      bool dialog = w >= 700;
      EXPECT_EQ(view->footer() != nullptr, dialog);
      ASSERT_NE(win.text("O que está acontecendo?"), nullptr);
      ASSERT_NE(win.text("Conte o que está errado nesta questão."), nullptr);
      EXPECT_EQ(win.text("Marque o que combina"), nullptr) << "tags only after a pick";
      auto& state = view->state();
      EXPECT_FALSE(state.canSend());

      state.pick("wrong_answer");
      settle(win.host);
      ASSERT_NE(win.text("A alternativa marcada como certa não é."), nullptr);
      // This is 11 characters long but only 5 once trimmed, so a check on the raw length would
      // wrongly let it through. The next text has 13 and passes.
      typeInto(*view, "   curto   ");
      EXPECT_FALSE(state.canSend()) << "needs 10 letters after trimming";
      EXPECT_TRUE(state.counterWarns());
      typeInto(*view, "A conta dá 12");
      EXPECT_TRUE(state.canSend());
      // Three tags fill the limit, so the fourth is disabled and toggling it reports false. Taking
      // "b" off below frees a place, enables "d" again and leaves "a" and "c" for the report.
      for (const char* t : {"a", "b", "c"}) EXPECT_TRUE(state.toggleTag(t));
      EXPECT_FALSE(state.tagEnabled("d"));
      EXPECT_FALSE(state.toggleTag("d"));
      settle(win.host);
      win.png(std::string("report-form-") + (light ? "light" : "dark"));
      EXPECT_TRUE(state.toggleTag("b"));
      EXPECT_TRUE(state.tagEnabled("d"));

      // Another subkind changes the note but must not cost the user the text already written,
      // which is read back from the field below.
      state.pick("danger");
      settle(win.host);
      EXPECT_NE(win.text("Se alguém corre perigo agora, fale com um adulto de confiança ou ligue "
                         "190. Se a conversa é sobre se machucar, o CVV atende no 188, de graça e "
                         "a qualquer hora."),
                nullptr);
      EXPECT_EQ(view->descriptionField().get_buffer()->get_text(), "A conta dá 12");
      win.png(std::string("report-urgent-") + (light ? "light" : "dark"));
      // Searching for a fragment is stricter than searching for the full sentence: it also catches
      // a note that was only partly removed.
      state.pick("typo");
      settle(win.host);
      EXPECT_EQ(test::findWidgetContainingText(*win.host, "CVV"), nullptr);

      // The first attempt is refused and the form has to stay usable: the reason is shown, the
      // tags are kept, and a second attempt without further input goes through.
      rejectNext = true;
      test::runTask(state.send());
      settle(win.host);
      ASSERT_NE(win.text("Você já denunciou isso e a equipe ainda está analisando."), nullptr);
      EXPECT_EQ(state.tags(), (std::vector<std::string>{"a", "c"}));
      test::runTask(state.send());
      settle(win.host);
      ASSERT_NE(win.text("Denúncia enviada"), nullptr);
      ASSERT_NE(win.text("DEN-7F3A21"), nullptr);
      EXPECT_NE(win.text("Fechar"), nullptr);
      // Both attempts reached the backend; index 1 is the accepted one. Its tags and route show
      // that the refusal lost neither the choices nor the target.
      ASSERT_EQ(submitted.size(), 2u);
      EXPECT_EQ(submitted[1]["p_tags"], json::array({"a", "c"}));
      EXPECT_EQ(submitted[1]["p_route"], "/questions/q42");
      win.png(std::string("report-sent-") + (light ? "light" : "dark"));
    }
  }
}

TEST_F(ContentWidgetTest, ReportViewShowsCatalogFailuresAsMessages) {
  Gtk::Box page;
  Window win(page, 1024);
  // A kind the catalog does not have.
  showReport(page, ReportTarget::profile("joana"));
  settle(win.host);
  ASSERT_NE(win.text("Não deu para enviar agora. Tente de novo em instantes."), nullptr);
  ASSERT_NE(win.text("Tentar de novo"), nullptr);
  win.png("report-load-failure");
  // The failed report has to be gone before the next one opens in the same window, or the text
  // searches could find widgets of the old one.
  ASSERT_TRUE(win.host->closeTopModal());
  settle(win.host);
  // An AI answer shows its own note.
  ReportService::instance().resetForTesting();
  ReportService::instance().useClientForTesting(&client_);
  showReport(page, ReportTarget::aiMessage("resposta", std::nullopt));
  settle(win.host);
  EXPECT_NE(test::findWidgetContainingText(*win.host, "trecho desta resposta"), nullptr);
}

TEST_F(ContentWidgetTest, AnnouncementsScreenLayouts) {
  for (int w : kWidths) {
    SCOPED_TRACE(w);
    // The age texts are worked out from this clock, so each pass starts at the moment for which
    // "há 3h" is right.
    clock_.setNowMs(test::FakeClock::kDefaultEpochMs);
    auto* screen = Gtk::make_managed<AnnouncementsScreen>(nullptr, figures_, &client_);
    // Shown as a page, the screen must make its own app bar visible. With show_all() a bar left
    // hidden would appear anyway, and the get_mapped() checks below would prove nothing.
    Window win(*screen, w, true);
    settle(win.host);
    EXPECT_EQ(screen->wideLayout(), w >= 860);
    // Shown as the navigator shows it: the app bar with its title, back and refresh is there.
    ASSERT_NE(win.text("Notícias e Avisos"), nullptr);
    EXPECT_TRUE(win.text("Notícias e Avisos")->get_mapped()) << "the app bar is hidden";
    ASSERT_NE(win.named("announcements-refresh"), nullptr);
    EXPECT_TRUE(win.named("announcements-refresh")->get_mapped());
    // From 1024 px the way back is a button with text, below that an app bar icon; the other form
    // is not looked for.
    if (w >= 1024)
      EXPECT_TRUE(win.text("Voltar") && win.text("Voltar")->get_mapped());
    else
      EXPECT_TRUE(win.named("app-bar-back") && win.named("app-bar-back")->get_mapped());
    ASSERT_NE(win.text("Simulados semanais de volta!"), nullptr);
    ASSERT_NE(win.text("Toda sexta tem desafio O simulado semanal voltou com questões novas. 20 "
                       "questões 90 minutos"),
              nullptr);
    EXPECT_NE(win.text("há 3h"), nullptr);
    EXPECT_NE(win.text("Ver mais"), nullptr);
    EXPECT_NE(win.text("Abrir link"), nullptr);
    if (screen->wideLayout()) {
      EXPECT_NE(win.named("announcement-detail:a1"), nullptr) << "the first is selected";
      // Selecting the second notice has to replace the detail pane, so the first one's pane is
      // checked to be gone as well.
      screen->controller().select(screen->controller().items()[1]);
      settle(win.host);
      EXPECT_NE(win.named("announcement-detail:a2"), nullptr);
      EXPECT_EQ(win.named("announcement-detail:a1"), nullptr);
      win.png("announcements-wide");
      EXPECT_EQ(win.named("pull-to-refresh"), nullptr) << "the wide list has the button only";
    } else {
      EXPECT_EQ(win.named("announcement-detail:a1"), nullptr);
      win.png("announcements-narrow");
      auto* pull = dynamic_cast<PullToRefresh*>(win.named("pull-to-refresh"));
      ASSERT_NE(pull, nullptr);
      if (w == 600) {
        // One pull, one fetch (once: the refresh throttle outlives the screen); the rebuilt
        // list keeps no pull running afterwards.
        const int before = announcementFetches;
        // The pull must be long enough for release() to start a refresh; the fetch counter shows
        // that it starts exactly one.
        pull->pullBy(220);
        pull->release();
        settle(win.host);
        EXPECT_EQ(announcementFetches, before + 1);
        // Looked up again because the list was rebuilt after the fetch, so the earlier pointer may
        // refer to a destroyed widget.
        pull = dynamic_cast<PullToRefresh*>(win.named("pull-to-refresh"));
        ASSERT_NE(pull, nullptr);
        EXPECT_FALSE(pull->refreshing());
      }
      EXPECT_NE(win.text("Simulados semanais de volta!"), nullptr);
      // In the narrow layout no detail exists until a notice is opened, and it then appears inside
      // a sheet.
      screen->open(screen->controller().items()[0]);
      settle(win.host);
      ASSERT_NE(win.named("announcement-sheet"), nullptr);
      ASSERT_NE(win.named("announcement-detail:a1"), nullptr);
      win.png("announcements-sheet");
    }
  }
}

// Pictures that arrive when the test says so.
class HeldFigures : public FigureSource {
 public:
  // With no aspect known beforehand, the size of a picture cannot be reserved, so the loading box
  // has to stand on a size of its own.
  std::optional<double> knownAspect(const std::string&) override { return std::nullopt; }
  Task<std::optional<double>> aspectOf(std::string) override { co_return std::nullopt; }
  Task<Glib::RefPtr<Gdk::Pixbuf>> image(std::string url, int width) override {
    // Noted before the wait, so the test can count the requests while no picture has arrived yet.
    asked.push_back(url);
    // All calls wait at the same gate, so one complete() releases them together. The failing
    // address is tested after it, which keeps a picture that will fail in its loading state until
    // then.
    co_await gate.future();
    if (url.find("quebrada") != std::string::npos) throw std::runtime_error("404");
    auto p = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, std::max(width, 16), 90);
    p->fill(0x8B45A3FF);
    co_return p;
  }
  Completer<void> gate;
  std::vector<std::string> asked;
};

// The notices' Markdown pictures: the app's own file for an "asset:" address, a turning ring
// while a web picture loads, then the picture fitted to the text; a picture that fails shows a
// bordered box with its alternative text, or its address when it has none. An address that
// leaves the assets folder is refused.
TEST_F(ContentWidgetTest, AnnouncementMarkdownImagesLoadFitAndFail) {
  // The short form and the form with the folder name lead to the same file. An empty result means
  // refused, both for a path that climbs out with ".." and for an address that is not "asset:".
  EXPECT_EQ(announcementAssetPath("asset:assets/icons/sparkles.svg"), "assets/icons/sparkles.svg");
  EXPECT_EQ(announcementAssetPath("asset:///icons/sparkles.svg"), "assets/icons/sparkles.svg");
  EXPECT_EQ(announcementAssetPath("asset:../../etc/passwd"), "");
  EXPECT_EQ(announcementAssetPath("asset:assets/../../segredo.png"), "");
  EXPECT_EQ(announcementAssetPath("https://exemplo.com/a.png"), "");
  for (int w : {600, 1280}) {
    SCOPED_TRACE(w);
    auto held = std::make_shared<HeldFigures>();
    auto* body = announcementMarkdownBody(
        "Novidade no app:\n\n![Brilho](asset:icons/sparkles.svg)\n\n"
        "![Cartaz da OBMEP](https://figuras.test/cartaz.png)\n\n"
        "![](https://figuras.test/quebrada.png)\n\n"
        "![Mapa das provas](https://figuras.test/quebrada-2.png)\n\n"
        "![Fora da pasta](asset:../../etc/passwd)",
        15, held);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    column->set_border_width(20);
    column->get_style_context()->add_class("page");
    column->pack_start(*body, Gtk::PACK_SHRINK);
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With sideways scrolling off, the column has to fit the window, so a wide picture must shrink
    // and cannot push the text wider.
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->add(*column);
    Window win(*scroll, w);
    // Searches the tree anew on each call, in the order of the Markdown text: 0 is the app's file,
    // 1 the web picture that loads, 2 and 3 those that fail, 4 the refused path. The static_cast
    // relies on the filter having checked the type.
    auto images = [&] {
      std::vector<AnnouncementMarkdownImage*> out;
      for (auto* x : test::findAllWidgets(*win.host, [](Gtk::Widget& x) {
             return dynamic_cast<AnnouncementMarkdownImage*>(&x) != nullptr;
           }))
        out.push_back(static_cast<AnnouncementMarkdownImage*>(x));
      return out;
    };
    ASSERT_EQ(images().size(), 5u);
    using S = AnnouncementMarkdownImage::State;
    EXPECT_EQ(images()[0]->state(), S::ready) << "the app's own picture";
    EXPECT_EQ(images()[4]->state(), S::failed) << "outside the assets folder";
    // The two "asset:" pictures are settled without the source, so only the three in the middle
    // still wait at the gate.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(images()[i]->state(), S::loading);
    EXPECT_EQ(held->asked.size(), 3u) << "nothing is fetched for asset: addresses";
    auto* ring = win.named("announcement-md-image-loading");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->get_allocated_height(), 160);
    EXPECT_TRUE(test::findWidget(
        *ring, [](Gtk::Widget& x) { return dynamic_cast<ArcSpinner*>(&x) != nullptr; }));
    win.png("announcement-images-loading");
    held->gate.complete();
    // The three pictures resume separately, after a number of turns not known here, so the wait
    // covers all of them before any state is checked.
    ASSERT_TRUE(test::runUntil([&] {
      settle(win.host);
      return images()[1]->state() != S::loading && images()[2]->state() != S::loading &&
             images()[3]->state() != S::loading;
    }));
    EXPECT_EQ(images()[1]->state(), S::ready);
    EXPECT_EQ(images()[2]->state(), S::failed);
    EXPECT_EQ(images()[3]->state(), S::failed);
    EXPECT_TRUE(test::findWidgetByText(*images()[2], "https://figuras.test/quebrada.png"))
        << "no alternative text: the address";
    EXPECT_TRUE(test::findWidgetByText(*images()[3], "Mapa das provas"));
    EXPECT_TRUE(test::findWidgetByText(*images()[4], "Fora da pasta"));
    // Fitted to the text, never wider than it.
    settle(win.host);
    auto* picture = test::findWidgetByName(*images()[1], "announcement-md-picture");
    ASSERT_TRUE(picture);
    EXPECT_LE(picture->get_allocated_width(), body->get_allocated_width());
    // The two width checks work together: the one above stops the picture from overflowing the
    // text, this one stops it from staying at the narrow size laid out before it arrived.
    EXPECT_GT(picture->get_allocated_width(), 300) << "the picture kept the loading box's room";
    EXPECT_EQ(images()[2]->get_allocated_width(), 480) << "the failure kept the loading box's room";
    win.png("announcement-images");
  }
}

// Keeps the order of the tree, so front() and back() on the list's result stand for the first and
// the last card. The casts cannot give null, as the filter lets only SkeletonBox through.
std::vector<SkeletonBox*> skeletonsIn(Gtk::Widget& root) {
  std::vector<SkeletonBox*> out;
  for (auto* w : test::findAllWidgets(
           root, [](Gtk::Widget& w) { return dynamic_cast<SkeletonBox*>(&w) != nullptr; }))
    out.push_back(dynamic_cast<SkeletonBox*>(w));
  return out;
}

// While loading, the list's cards fade in one after another and only then pulse their opacity
// 1 → 0.45 → 1 (900 ms each way); the detail pane's blocks pulse 0.9 → 0.4 → 0.9 (950 ms) from
// the start. With reduced motion every block stands still at its full look.
TEST_F(ContentWidgetTest, LoadingPlaceholdersPulseTheirOpacity) {
  for (bool reduced : {true, false}) {
    SCOPED_TRACE(reduced ? "reduced" : "animated");
    // Set before the placeholders are built, so that each pass covers their whole life under one
    // setting.
    MotionPreferences::setAppReduced(reduced);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    auto* list = announcementsListShimmer();
    auto* detail = announcementDetailShimmer();
    row->pack_start(*list, true, true);
    row->pack_start(*detail, true, true);
    Window win(*row, 1280);
    const auto cards = skeletonsIn(*list), blocks = skeletonsIn(*detail);
    ASSERT_EQ(cards.size(), 15u);
    ASSERT_EQ(blocks.size(), 9u);
    for (auto* b : cards) {
      ASSERT_TRUE(b->pulse());
      EXPECT_EQ(b->pulse()->period, std::chrono::milliseconds(900));
    }
    for (auto* b : blocks) {
      ASSERT_TRUE(b->pulse());
      EXPECT_EQ(b->pulse()->period, std::chrono::milliseconds(950));
    }
    if (reduced) {
      settle(win.host);
      for (auto* b : cards) EXPECT_FALSE(b->pulsing());
      for (auto* b : blocks) EXPECT_FALSE(b->pulsing());
      // A block at rest shows the upper end of its own pulse, which is 1.0 for a card and 0.9 for
      // the detail pane.
      EXPECT_EQ(cards.front()->opacityNow(), 1.0);
      EXPECT_EQ(blocks.front()->opacityNow(), 0.9);
      continue;
    }
    // A card's blocks hold their full look until the card has come in: card i after 80 × i +
    // 400 ms (the delays run on the test's clock).
    settle(win.host);
    for (auto* b : cards) EXPECT_FALSE(b->pulsing());
    EXPECT_EQ(cards.back()->opacityNow(), 1.0);
    EXPECT_TRUE(blocks.front()->pulsing());
    // After 400 ms the first card has come in (80 × 0 + 400) but the last has not. Another 320 ms
    // make 720, which is 80 × 4 + 400, the moment of a fifth card.
    clock_.advance(std::chrono::milliseconds(400));
    EXPECT_TRUE(cards.front()->pulsing());
    EXPECT_FALSE(cards.back()->pulsing());
    clock_.advance(std::chrono::milliseconds(320));
    EXPECT_TRUE(cards.back()->pulsing());
    // The lows start at 1 and the highs at 0, the opposite ends, so the first samples replace them
    // and only values really seen are left.
    double cardLow = 1, cardHigh = 0, blockLow = 1, blockHigh = 0;
    bool cardDippedFirst = false;
    ASSERT_TRUE(test::runUntil([&] {
      const double c = cards.back()->opacityNow(), d = blocks.front()->opacityNow();
      cardLow = std::min(cardLow, c);
      // A card starts at full opacity, so a high value alone proves nothing. The flag needs a
      // value under 0.5 first and then one above 0.98, which takes a way down and back up.
      if (cardLow < 0.5 && c > 0.98) cardDippedFirst = true;
      cardHigh = std::max(cardHigh, c);
      blockLow = std::min(blockLow, d);
      blockHigh = std::max(blockHigh, d);
      // The samples seldom land exactly on an end of the pulse, so coming close is enough: 0.42
      // for a low of 0.4 and 0.88 for a high of 0.9.
      return cardDippedFirst && blockLow < 0.42 && blockHigh > 0.88;
    })) << "card "
        << cardLow << "–" << cardHigh << ", detail " << blockLow << "–" << blockHigh;
    // Absorbs floating-point error in the interpolated opacity, so that a value a hair beyond an
    // end does not fail the bounds.
    constexpr double kRounding = 1e-9;
    EXPECT_GE(cardLow, 0.45 - kRounding);
    EXPECT_LE(cardHigh, 1.0 + kRounding);
    EXPECT_GE(blockLow, 0.4 - kRounding);
    EXPECT_LE(blockHigh, 0.9 + kRounding);
    EXPECT_TRUE(cards.back()->pulsing()) << "the pulse goes on while shown";
    win.png("announcements-loading");
  }
}

// Moves the widget's left edge into root's coordinates and adds its width. Both have to be in the
// same window: when GTK cannot translate, x stays 0 and the result is only the width.
int rightEdgeIn(Gtk::Widget& w, Gtk::Widget& root) {
  int x = 0, y = 0;
  w.translate_coordinates(root, 0, 0, x, y);
  return x + w.get_allocated_width();
}

// Trailing buttons end at the trailing edge of their row, with no stray space after them.
TEST_F(ContentWidgetTest, TrailingButtonsEndAtTheirRowsEdge) {
  for (int w : kWidths) {
    SCOPED_TRACE(w);
    auto* screen = Gtk::make_managed<AnnouncementsScreen>(nullptr, figures_, &client_);
    Window win(*screen, w, true);
    settle(win.host);
    auto* refresh = win.named("announcements-refresh");
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->get_allocated_width(), 40);
    // Allows for the page's margin: at 360 px the button has to end at 312 or further right.
    EXPECT_GE(rightEdgeIn(*refresh, *win.host), w - 48);
  }
  Gtk::Box page;
  // Wide enough for the report to open as a dialog, the form that has the footer row measured
  // here.
  Window win(page, 1280);
  showReport(page, ReportTarget::question(false, "q42", "OBMEP 2024 · Nível 2 · Questão 7"));
  settle(win.host);
  auto* view = dynamic_cast<ReportView*>(win.named("report-view"));
  ASSERT_NE(view, nullptr);
  auto* row = win.named("desktop-dialog-footer");
  ASSERT_NE(row, nullptr);
  // Measured once, before sending. The closing button is compared with the same value later, so
  // the row must also keep its right edge when its button changes.
  const int rowEnd = rightEdgeIn(*row, *win.host);
  ASSERT_NE(win.named("report-send"), nullptr);
  EXPECT_NEAR(rightEdgeIn(*win.named("report-send"), *win.host), rowEnd, 1);
  // This subkind asks for no text, so the report can be sent straight away and the footer moves on
  // to its closing button.
  view->state().pick("typo");
  test::runTask(view->state().send());
  settle(win.host);
  ASSERT_NE(win.named("report-done"), nullptr);
  EXPECT_NEAR(rightEdgeIn(*win.named("report-done"), *win.host), rowEnd, 1);
}

TEST_F(ContentWidgetTest, AnnouncementsOpenAsDialogOnMediumWindowsAndThrottleRefresh) {
  auto* screen = Gtk::make_managed<AnnouncementsScreen>(nullptr, figures_, &client_);
  // 800 px lies between the forms tested elsewhere: too narrow for two columns, which start at
  // 860, yet a notice opens as a dialog here and not as the sheet used at 360 and 600.
  Window win(*screen, 800, true);
  settle(win.host);
  EXPECT_FALSE(screen->wideLayout());
  screen->open(screen->controller().items()[1]);
  settle(win.host);
  ASSERT_NE(win.named("announcement-dialog"), nullptr);
  EXPECT_NE(test::findWidgetContainingText(*win.host,
                                           "As inscrições da OBMEP já estão abertas. "
                                           "Veja as datas no site oficial."),
            nullptr);
  win.png("announcements-dialog");
  win.host->closeTopModal();
  settle(win.host);

  // Opening the screen has fetched already, so the checks count from this value and not from zero.
  int before = announcementFetches;
  test::runTask(screen->onRefresh());
  EXPECT_EQ(announcementFetches, before + 1);
  // The refresh pause is 30 s: after 12 s a second attempt must fetch nothing and announce the
  // remaining 18.
  clock_.advance(std::chrono::seconds(12));
  test::runTask(screen->onRefresh());
  settle(win.host);
  EXPECT_EQ(announcementFetches, before + 1);
  EXPECT_NE(win.text("Aguarde 18s para atualizar novamente."), nullptr);
}

TEST_F(ContentWidgetTest, AnnouncementsEmptyAndErrorStates) {
  // The handler reads rows when the request arrives, so they have to be emptied before the screen
  // is built.
  rows = json::array();
  {
    // The braces end this window before the failing answer is registered, so that answer is left
    // for the second screen to use up.
    auto* screen = Gtk::make_managed<AnnouncementsScreen>(nullptr, figures_, &client_);
    Window win(*screen, 1280, true);
    settle(win.host);
    ASSERT_NE(win.text("Sem comunicados"), nullptr);
    ASSERT_NE(win.text("Selecione um comunicado"), nullptr);
    win.png("announcements-empty");
  }
  // Serves one request only; after that the fixture's standing handler answers again, which is
  // what lets the retry succeed.
  http_->once("GET", "/rest/v1/announcements", [](const HttpRequest&) {
    return test::FakeHttpClient::json(500, R"({"message":"timeout","code":"57014"})");
  });
  auto* screen = Gtk::make_managed<AnnouncementsScreen>(nullptr, figures_, &client_);
  Window win(*screen, 600, true);
  settle(win.host);
  ASSERT_NE(win.text("Erro ao carregar"), nullptr);
  ASSERT_NE(win.text("Erro ao buscar comunicados: timeout"), nullptr);
  win.png("announcements-error");
  // Refilled before the tap, as the retry would otherwise lead to the empty state and the wait
  // below would not end well.
  rows = announcementRows();
  auto* retry = dynamic_cast<Surface*>(win.named("announcements-retry"));
  ASSERT_NE(retry, nullptr);
  retry->tap();
  // The tap only starts the fetch and returns no task to wait for, so the controller's items are
  // watched instead.
  ASSERT_TRUE(test::runUntil([&] { return !screen->controller().items().empty(); }));
  settle(win.host);
  EXPECT_NE(win.text("Simulados semanais de volta!"), nullptr);
}

TEST_F(ContentWidgetTest, AdministratorDialogIsShownAnsweredAndFollowed) {
  for (int w : kWidths) {
    SCOPED_TRACE(w);
    // The tap at the end of a pass marks the dialog as answered, so without this the next width
    // would get a null and show nothing.
    dialogAnswered = false;
    answers.clear();
    Gtk::Box page;
    Window win(page, w);
    std::vector<std::string> followed;
    // The task ends only when the dialog has been answered, so it is held in a handle and left
    // pending while the test looks at the dialog and taps. The callback collects the route that
    // the button leads to.
    test::TaskHandle<bool> shown(AdminDialogPrompt::maybeShow(
        page, nullptr, [&](const std::string& r) { followed.push_back(r); }));
    settle(win.host);
    ASSERT_NE(win.text("Novidade: ciclos de estudo"), nullptr);
    ASSERT_NE(win.text("Montar meu ciclo"), nullptr);
    ASSERT_NE(win.text("Agora não"), nullptr);
    win.png("admin-dialog");
    auto* primary = dynamic_cast<Surface*>(win.named("custom-dialog-primary"));
    ASSERT_NE(primary, nullptr);
    primary->tap();
    // The task is finished only after the closing animation, so that is hurried along on each turn
    // of the wait.
    ASSERT_TRUE(test::runUntil([&] {
      win.host->settleAnimations();
      return shown.done();
    }));
    EXPECT_TRUE(shown.result());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["p_choice"], "primary");
    EXPECT_EQ(followed, (std::vector<std::string>{"/ciclo-de-estudos"}));
  }
  // Answered: nothing more to show. A dialog closed by Esc answers "dismiss".
  Gtk::Box page;
  Window win(page, 1024);
  // dialogAnswered is still true from the last pass, so the backend replies null and the prompt
  // reports that nothing was shown.
  EXPECT_FALSE(test::runTask(AdminDialogPrompt::maybeShow(page, nullptr)));
  dialogAnswered = false;
  answers.clear();
  // The dialog is parsed here and handed to showOne() directly, which skips the question to the
  // backend; only the answer is posted.
  auto dialog = AdminDialog::fromJson(dialogJson);
  test::TaskHandle<void> one(AdminDialogPrompt::showOne(page, *dialog, {}));
  settle(win.host);
  win.host->closeTopModal();
  ASSERT_TRUE(test::runUntil([&] {
    win.host->settleAnimations();
    return one.done();
  }));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["p_choice"], "dismiss");
}

// Share of pixels that differ between two PNG files of the same size (1 when sizes differ).
double pngDifference(const std::filesystem::path& a, const std::filesystem::path& b) {
  // For a file it cannot read, Cairo returns an error surface of size 0 and not a null pointer.
  // The size test then fails and the share stays 1, so a missing picture counts as completely
  // different.
  cairo_surface_t* sa = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* sb = cairo_image_surface_create_from_png(b.c_str());
  double share = 1;
  int w = cairo_image_surface_get_width(sa), h = cairo_image_surface_get_height(sa);
  if (w > 0 && h > 0 && w == cairo_image_surface_get_width(sb) &&
      h == cairo_image_surface_get_height(sb)) {
    std::size_t differ = 0;
    for (int y = 0; y < h; ++y) {
      // Each row is found through the stride of its own surface, so the two pictures do not need
      // the same row layout.
      auto* ra = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(sa) +
                                                        y * cairo_image_surface_get_stride(sa));
      auto* rb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(sb) +
                                                        y * cairo_image_surface_get_stride(sb));
      // Pixels are compared whole, so the slightest change in one channel counts as a full
      // difference.
      for (int x = 0; x < w; ++x) differ += ra[x] != rb[x];
    }
    share = double(differ) / (double(w) * h);
  }
  cairo_surface_destroy(sa);
  cairo_surface_destroy(sb);
  return share;
}

// The app has one theme; a light desktop theme must not show through the announcements screen,
// its reading sheet or an administrator dialog.
TEST_F(ContentWidgetTest, LightAndDarkDesktopThemesGiveTheSameAnnouncementsAndDialog) {
  auto settings = Gtk::Settings::get_default();
  for (int w : {600, 1280}) {
    SCOPED_TRACE(w);
    for (bool dark : {true, false}) {
      settings->property_gtk_application_prefer_dark_theme() = dark;
      const std::string desk = dark ? "-desktop-dark" : "-desktop-light";
      // Both themes must show the same age texts, as a different text would count as differing
      // pixels.
      clock_.setNowMs(test::FakeClock::kDefaultEpochMs);
      {
        auto* screen = Gtk::make_managed<AnnouncementsScreen>(nullptr, figures_, &client_);
        Window win(*screen, w, true);
        settle(win.host);
        // At 600 px the notice has to be opened to get its sheet into the picture; at 1280 px the
        // detail pane is there from the start.
        if (!screen->wideLayout()) {
          screen->open(screen->controller().items()[0]);
          settle(win.host);
        }
        win.png("announcements" + desk);
      }
      dialogAnswered = false;
      Gtk::Box page;
      Window win(page, w);
      auto dialog = AdminDialog::fromJson(dialogJson);
      test::TaskHandle<void> one(AdminDialogPrompt::showOne(page, *dialog, {}));
      settle(win.host);
      win.png("admin-dialog" + desk);
    }
    for (const char* name : {"announcements", "admin-dialog"}) {
      const std::string suffix = "-" + std::to_string(w) + ".png";
      // The limit is one pixel in a hundred: at 600 × 760 px fewer than 4560 may differ. The names
      // repeat the pattern of Window::png, theme first and width last.
      EXPECT_LT(pngDifference(outDir() / (std::string(name) + "-desktop-dark" + suffix),
                              outDir() / (std::string(name) + "-desktop-light" + suffix)),
                0.01)
          << name;
    }
  }
  // The setting belongs to the whole process, so it must not stay on for the tests that follow.
  settings->property_gtk_application_prefer_dark_theme() = false;
}

// Figures with labels decoded while the main loop lays text out with the same fonts: Cairo's
// font and glyph caches are one per process, so a label drawn on a worker raced the window's
// text. Text-bearing figures are drawn on the main loop; shapes-only ones still use the workers.
TEST(FigureText, FiguresWithTextAreDrawnOnTheMainLoopWhileItLaysOutText) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  registerAppFonts(defaultFontsDir());
  const auto mainThread = std::this_thread::get_id();
  // Counts the decodes by kind. The observer may be called from worker threads, hence the mutex,
  // and it holds its own share of the pointer, so the counters last as long as the observer does.
  struct Seen {
    std::mutex mu;
    int textOffMain = 0, textDecodes = 0, plainDecodes = 0;
  };
  auto seen = std::make_shared<Seen>();
  setImageDecodeObserver([seen, mainThread](ImageFormat f, ImageSize s) {
    if (f != ImageFormat::svg) return;
    std::lock_guard lock(seen->mu);
    // Widths below 300 are the labelled figures, above the plain ones.
    if (s.width < 300) {
      ++seen->textDecodes;
      if (std::this_thread::get_id() != mainThread) ++seen->textOffMain;
    } else {
      ++seen->plainDecodes;
    }
  });
  auto http = std::make_shared<test::FakeHttpClient>();
  http->on("GET", "/fig/", [](const HttpRequest& r) {
    HttpResponse res;
    res.status = 200;
    const bool labelled = r.url.find("/fig/t") != std::string::npos;
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='600' height='300'>"
        "<rect width='600' height='300' fill='#eef'/><path d='M20 280 L580 20' stroke='#333'/>";
    // Twelve labels with font sizes from 11 to 22 make each figure ask for many different glyphs,
    // in the same family that the painter below uses.
    if (labelled)
      for (int i = 0; i < 12; ++i)
        svg += "<text x='" + std::to_string(20 + 40 * i) + "' y='" + std::to_string(40 + 18 * i) +
               "' font-family='Poppins, sans-serif' font-size='" + std::to_string(11 + i) +
               "'>v₀ = " + std::to_string(i) + " m/s · ângulo θ</text>";
    res.body = svg + "</svg>";
    return res;
  });
  // Declared in the order folder, bytes, source, so that each is destroyed before the one it was
  // built on.
  test::TempDir dir;
  FigureBytes bytes(http, std::make_shared<FigureDiskCache>(dir.path() / "figures"));
  FigureImageSource source(bytes);

  // The window's side: layouts with the same families and sizes, drawn every turn.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 200);
  cairo_t* cr = cairo_create(surface);
  int laidOut = 0;
  // At the priority of the figures' own steps, so that it runs between them.
  guint painter = g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        // The pair carries the drawing context and the counter. It was allocated for this source,
        // and GLib frees it through the last callback when the source is removed.
        auto* state = static_cast<std::pair<cairo_t*, int*>*>(data);
        PangoLayout* layout = pango_cairo_create_layout(state->first);
        for (int size : {11, 14, 17, 20}) {
          // Pango copies the description into the layout, so it can be freed right after it is
          // set.
          PangoFontDescription* font = pango_font_description_from_string(
              ("Poppins, sans-serif " + std::to_string(size)).c_str());
          pango_layout_set_font_description(layout, font);
          pango_font_description_free(font);
          pango_layout_set_text(layout, "Energia cinética: v₀ = 3 m/s · ângulo θ", -1);
          pango_cairo_show_layout(state->first, layout);
        }
        g_object_unref(layout);
        // Counts the painter's turns; the final check needs at least one, or the figures would not
        // have had any text layout to compete with.
        ++*state->second;
        return G_SOURCE_CONTINUE;
      },
      new std::pair<cairo_t*, int*>(cr, &laidOut),
      [](gpointer data) { delete static_cast<std::pair<cairo_t*, int*>*>(data); });

  constexpr int kRounds = 4, kFigures = 12;
  for (int round = 0; round < kRounds; ++round) {
    // All of a round in flight at once, the painter running between their steps.
    std::vector<test::TaskHandle<Glib::RefPtr<Gdk::Pixbuf>>> tasks;
    for (int i = 0; i < kFigures; ++i) {
      // Labelled figures at widths under 300, plain ones over it (the observer tells them apart).
      const bool labelled = i % 2 == 0;
      // Round and index make each address unique, so no figure can come from a cache. The exact
      // decode counts at the end depend on that.
      const std::string url = std::string("https://cdn.test/fig/") + (labelled ? "t" : "p") +
                              std::to_string(round) + "_" + std::to_string(i) + ".svg";
      // Labelled figures get widths from 200 to 210 and plain ones from 401 to 411, so the
      // observer's limit of 300 separates them by size alone.
      tasks.push_back(test::launch(source.image(url, labelled ? 200 + i : 400 + i)));
    }
    // The wait turns the main loop, and this is where the painter and the steps of the figures
    // alternate.
    ASSERT_TRUE(test::runUntil([&] {
      for (const auto& t : tasks)
        if (!t.done()) return false;
      return true;
    }));
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      ASSERT_FALSE(tasks[i].failed()) << i;
      auto pixbuf = tasks[i].take();
      ASSERT_TRUE(pixbuf) << "figure " << i;
      EXPECT_GT(pixbuf->get_width(), 0);
    }
  }
  // The painter goes first, since it draws on the context destroyed in the next step.
  g_source_remove(painter);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // The observer is shared by the whole process; left in place, it would go on counting the
  // decodes of later tests.
  setImageDecodeObserver(nullptr);
  std::lock_guard lock(seen->mu);
  // Four rounds of 12 figures, half of them labelled, make 24 of each kind, which also shows that
  // each figure was decoded only once.
  EXPECT_EQ(seen->textDecodes, kRounds * kFigures / 2);
  EXPECT_EQ(seen->plainDecodes, kRounds * kFigures / 2);
  EXPECT_EQ(seen->textOffMain, 0);
  EXPECT_GT(laidOut, 0);
}

}  // namespace
}  // namespace pexaro
