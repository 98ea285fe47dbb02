/*
 * Drives a real MarkdownView through a GTK main loop and checks what it shows, how it reuses
 * widgets while text streams in, and how its images are fetched and decoded. Text enters through
 * setText or appendText, flush turns it into widgets, and helpers then find those widgets by name
 * or type and send them synthetic events. Many streaming tests compare a view fed in pieces with a
 * second view given the same text at once. Image tests talk to a loopback server and change
 * process-wide fetch limits, a cache and a decode observer, so the fixtures and the server's
 * destructor have to put that state back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <gtkmm.h>
#include <libsoup/soup.h>

#include "core/markdown_view/code_field.h"
#include "core/markdown_view/markdown_view.h"
#include "core/markdown_view/md_image.h"
#include "core/motion/frame_ticker.h"
#include "core/services/image/image_decode.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/rich_paragraph.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "zeph_highlight/language_registry.h"
#include "zeph_latex_view/math_view.h"

namespace {

using namespace pexaro;
namespace fs = std::filesystem;

// Used by the instant and the delayed SVG answers. As a string constant it outlives the request
// handler, so the timer callback can read it without capturing anything.
const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='60' viewBox='0 0 120 60'>"
    "<rect width='120' height='60' rx='8' fill='#8B45A3'/><circle cx='30' cy='30' r='18' "
    "fill='#ECC855'/></svg>";

// Loopback image server: /ok.svg, /pic.png (a real PNG made by gdk-pixbuf), /missing.png (404),
// /slow.svg (answers after 700 ms), /big.png (over the cap), /hang.png (never answers), and the
// hostile ones: /huge.png (a header that declares 20000 x 20000), /wide.png (a real 2000 x 1000
// PNG), /trickle.png (one byte every 50 ms, never done), /to?u=... (a redirect to u) and /loop
// (a redirect to itself). Its origin is allowed although it is loopback, unless told otherwise.
class ImageServer {
 public:
  // Order matters: the address exists once the server listens, so the origin is read back after
  // that and then added to the allowed list. Pass false to get a server whose loopback address
  // stays refused.
  explicit ImageServer(bool allowed = true) {
    server_ = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server_, nullptr, &ImageServer::handle, this, nullptr);
    GError* error = nullptr;
    // Port 0 lets the system choose a free port, so two servers can run side by side in one test.
    soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error);
    if (error) g_error_free(error);
    GSList* uris = soup_server_get_uris(server_);
    if (uris) {
      char* s = g_uri_to_string(static_cast<GUri*>(uris->data));
      base_ = s;
      g_free(s);
      // The trailing slash goes because url() appends paths that begin with one, and because the
      // allowed entry is meant to be a bare origin.
      if (!base_.empty() && base_.back() == '/') base_.pop_back();
    }
    // The list and its GUri elements belong to the caller, so both are released here.
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    auto pix = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 160, 90);
    pix->fill(0x29B6F6FF);
    gchar* buf = nullptr;
    gsize len = 0;
    // The encoder allocates buf. Its bytes are copied into the string and then freed, which lets
    // the same two variables serve the second picture.
    gdk_pixbuf_save_to_buffer(pix->gobj(), &buf, &len, "png", nullptr, nullptr);
    png_.assign(buf, len);
    g_free(buf);
    // Wider than the reading width on purpose, so that a decode has to shrink it.
    auto wide = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 2000, 1000);
    wide->fill(0xECC855FF);
    gdk_pixbuf_save_to_buffer(wide->gobj(), &buf, &len, "png", nullptr, nullptr);
    wide_.assign(buf, len);
    g_free(buf);
    if (allowed) {
      // The current limits are read, extended and written back, so the origins of other running
      // servers and any changed limit survive.
      auto limits = mdview::imageFetchLimits();
      limits.allowedPrivateOrigins.push_back(base_);
      mdview::setImageFetchLimits(limits);
    }
  }
  // Clearing the shared flag first makes a pending trickle timer stop at its next tick instead of
  // feeding a message of a closed server. The limits are read afresh, so just this server's origin
  // leaves the list and other settings stay as the test left them.
  ~ImageServer() {
    *alive_ = false;
    auto limits = mdview::imageFetchLimits();
    std::erase(limits.allowedPrivateOrigins, base_);
    mdview::setImageFetchLimits(limits);
    soup_server_disconnect(server_);
    g_object_unref(server_);
  }
  std::string url(const std::string& path) const { return base_ + path; }
  // Counts requests by path without the query string: /pic.png?n=0 and /pic.png?n=1 both add to
  // "/pic.png". A path that was not asked for gives 0.
  int hits(const std::string& path) const {
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }

 private:
  // State of one endless answer, owned by its timer. It holds a reference on the message and a
  // share of the server's alive flag, because the timer can tick after the ImageServer object is
  // gone.
  struct Trickle {
    SoupServerMessage* msg;
    std::shared_ptr<bool> alive;
    bool finished = false;
    int ticks = 0;
  };
  // Sends one more byte per tick until the message finishes, the server dies or the tick limit is
  // passed. The state is freed in the same call that removes the source, so no later tick can see
  // it.
  static gboolean trickleOn(gpointer data) {
    auto* t = static_cast<Trickle*>(data);
    // The limit is a backstop: 600 ticks at 50 ms are about 30 seconds, far beyond the deadline
    // the test sets.
    if (t->finished || !*t->alive || ++t->ticks > 600) {
      g_object_unref(t->msg);
      delete t;
      return G_SOURCE_REMOVE;
    }
    soup_message_body_append(soup_server_message_get_response_body(t->msg), SOUP_MEMORY_COPY,
                             "\x89", 1);
    // The message sits paused between bytes; without this call the appended chunk would wait in
    // the body and not be sent.
    soup_server_message_unpause(t->msg);
    return G_SOURCE_CONTINUE;
  }

  // Runs on the main loop, so a test has to keep that loop turning for an answer to go out. The
  // query table is null when the address has no query.
  static void handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query,
                     gpointer self) {
    auto* s = static_cast<ImageServer*>(self);
    std::string p = path;
    // Counted before the path is looked at, so hanging, missing and redirected requests show up in
    // hits() as well.
    ++s->hits_[p];
    // The body is copied by libsoup, which is why temporaries such as the 3 MiB string below can
    // be passed.
    auto reply = [msg](const std::string& type, const std::string& body) {
      soup_server_message_set_status(msg, 200, nullptr);
      soup_server_message_set_response(msg, type.c_str(), SOUP_MEMORY_COPY, body.data(),
                                       body.size());
    };
    if (p == "/ok.svg") {
      reply("image/svg+xml", kSvg);
    } else if (p == "/pic.png") {
      reply("image/png", s->png_);
    } else if (p == "/big.png") {
      // 3 MiB of filler, against the 1 MiB raster cap that the bounds test sets.
      reply("image/png", std::string(3u << 20, 'x'));
    } else if (p == "/slow.svg") {
      // The handler returns before the answer exists. Pausing keeps libsoup from finishing the
      // message, and the extra reference keeps it alive until the timer has answered and dropped
      // it.
      soup_server_message_pause(msg);
      g_object_ref(msg);
      g_timeout_add(
          700,
          [](gpointer m) -> gboolean {
            auto* message = static_cast<SoupServerMessage*>(m);
            soup_server_message_set_status(message, 200, nullptr);
            soup_server_message_set_response(message, "image/svg+xml", SOUP_MEMORY_COPY, kSvg,
                                             strlen(kSvg));
            soup_server_message_unpause(message);
            g_object_unref(message);
            return G_SOURCE_REMOVE;
          },
          msg);
    } else if (p == "/hang.png") {
      soup_server_message_pause(msg);  // never answered
    } else if (p == "/huge.png") {
      // The explicit length of 29 is needed because the literal contains zero bytes, at which a
      // plain C string would end. Each side is written as 0x4e20, which is 20000.
      std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
      // Filler after the header gives the answer some body; the header alone is enough to refuse
      // it.
      reply("image/png", b + std::string(420, '\x11'));
    } else if (p == "/wide.png") {
      reply("image/png", s->wide_);
    } else if (p == "/trickle.png") {
      soup_server_message_set_status(msg, 200, nullptr);
      auto* headers = soup_server_message_get_response_headers(msg);
      // Chunked encoding because the total length is not known in advance; the body has no end the
      // client could wait for.
      soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
      soup_message_headers_set_content_type(headers, "image/png", nullptr);
      // Copies the shared pointer, not the flag, so the destructor's change is visible to the
      // timer.
      auto* t = new Trickle{msg, s->alive_};
      g_object_ref(msg);
      // Marks the state when the client drops the connection; the next tick then does the cleaning
      // up.
      g_signal_connect(msg, "finished", G_CALLBACK(+[](SoupServerMessage*, gpointer d) {
                         static_cast<Trickle*>(d)->finished = true;
                       }),
                       t);
      soup_server_message_pause(msg);
      g_timeout_add(50, &ImageServer::trickleOn, t);
    } else if (p == "/to" || p == "/loop") {
      // The target for /to comes from the query's u value. Without a query or without u it falls
      // back to "/", which this server answers with 404.
      const char* to = p == "/loop" ? "/loop"
                       : query      ? static_cast<const char*>(g_hash_table_lookup(query, "u"))
                                    : nullptr;
      soup_server_message_set_redirect(msg, 302, to ? to : "/");
    } else {
      soup_server_message_set_status(msg, 404, nullptr);
    }
  }
  SoupServer* server_ = nullptr;
  // Scheme, host and port without a trailing slash. It doubles as the entry in the allowed
  // origins, so the destructor can remove exactly what the constructor added.
  std::string base_;
  std::string png_, wide_;
  std::map<std::string, int> hits_;
  // Shared with the trickle timers, which may outlive this object.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Holds at least one of each block kind the streaming test counts, so a change here means changing
// the expected counts there. The four pictures come in the order loaded, loaded, missing, slow,
// and the test reads their states by that index.
std::string answerText(const ImageServer& server) {
  return "# Revisão de cinemática\n\n"
         "Vamos rever **movimento uniforme** e *queda livre*, com ~~erros~~ acertos e "
         "`v = d/t`. Veja [a apostila](https://pexaro.com.br/apostila).\n\n"
         "## Passos\n\n"
         "1. Leia o enunciado\n"
         "2. Separe os dados\n"
         "   - velocidade inicial\n"
         "   - aceleração\n"
         "     - sinal da gravidade\n"
         "3. Resolva\n\n"
         "- [x] Revisar fórmulas\n"
         "- [ ] Fazer o simulado\n\n"
         "> Quem estuda todo dia chega mais longe.\n\n"
         "> [!TIP]\n"
         "> Desenhe o diagrama de forças antes de calcular.\n\n"
         "> [!WARNING]\n"
         "> Cuidado com as unidades.\n\n"
         "A posição é $s = s_0 + v t$ e a energia é, segundo a apostila [1],\n\n"
         "$$E = \\frac{1}{2} m v^2$$\n\n"
         "| Grandeza | Símbolo | Unidade no SI | Observação longa sobre a grandeza |\n"
         "|---|:-:|--:|---|\n"
         "| Velocidade | v | m/s | varia com o tempo no movimento acelerado |\n"
         "| Aceleração | a | m/s² | constante na queda livre perto da superfície |\n\n"
         "```python\n"
         "def velocidade(d, t):\n"
         "    return d / t  # metros por segundo\n"
         "```\n\n"
         "שלום עולם: a física é universal.\n\n"
         "Figuras: ![vetor](" +
         server.url("/ok.svg") + ") ![foto](" + server.url("/pic.png") + ") ![falta](" +
         server.url("/missing.png") + ") ![lenta](" + server.url("/slow.svg") +
         ")\n\n"
         "---\n\n"
         "Bons estudos!\n\n"
         "[1]: https://pexaro.com.br/fontes/1";
}

// Wraps the view in a painted page for screenshots.
struct Page {
  Gtk::EventBox box;
  Glib::RefPtr<Gtk::CssProvider> css = Gtk::CssProvider::create();
  // The child is borrowed: the caller keeps owning it and must keep it alive while the box holds
  // it. The same view can be wrapped again once the earlier Page is gone.
  explicit Page(Gtk::Widget& child, bool dark) {
    // The CSS rule selects by this name, and the two themes use different names, so the provider
    // has to be loaded with the matching rule.
    box.set_name(dark ? "md-page-dark" : "md-page-light");
    css->load_from_data(dark ? "#md-page-dark { background-color: #121212; }"
                             : "#md-page-light { background-color: #FAF8FC; }");
    // Added to this box's own style context rather than to the screen, so one page's background
    // does not reach another test's widgets.
    box.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    child.set_margin_start(16);
    child.set_margin_end(16);
    child.set_margin_top(16);
    child.set_margin_bottom(16);
    box.add(child);
    box.show_all();
  }
};

// Pictures go into the build tree. Creating the folder is harmless when it already exists, so
// callers need no set-up.
fs::path shotDir() {
  fs::path d = fs::path(PEXARO_BINARY_DIR) / "tests" / "markdown_view_shots";
  fs::create_directories(d);
  return d;
}

// Finds widgets of type T below root. The pointers are borrowed and stop being valid when the view
// replaces those widgets, so fetch them again after a change that may rebuild.
template <class T>
std::vector<T*> all(Gtk::Widget& root) {
  std::vector<T*> out;
  // The search hands back plain widget pointers, hence the second cast; it cannot fail for what
  // the first one accepted.
  for (auto* w : test::findAllWidgets(root, [](Gtk::Widget& w) { return dynamic_cast<T*>(&w); }))
    out.push_back(dynamic_cast<T*>(w));
  return out;
}

int countNamed(Gtk::Widget& root, const std::string& name) {
  return static_cast<int>(
      test::findAllWidgets(root, [&](Gtk::Widget& w) { return w.get_name() == name; }).size());
}

// Sends a pointer move with no button held, which is a hover. The paragraph must be realized,
// since the event needs its GDK window. Coordinates are pixels in that window.
void motionAt(RichParagraph& p, double x, double y) {
  GdkEvent* e = gdk_event_new(GDK_MOTION_NOTIFY);
  // gdk_event_free drops a reference on the window, so one has to be added here or the widget's
  // own reference would be used up.
  e->motion.window = GDK_WINDOW(g_object_ref(p.get_window()->gobj()));
  e->motion.send_event = TRUE;
  e->motion.x = x;
  e->motion.y = y;
  gtk_widget_event(GTK_WIDGET(p.gobj()), e);
  gdk_event_free(e);
}

// Moves the pointer over the first paragraph text containing `fragment`; true when a link
// is hovered there.
bool hoverText(SelectionArea& area, const std::string& fragment) {
  // The first paragraph that contains the fragment decides the result; later ones are not tried
  // even when no link is hovered there.
  for (RichParagraph* p : area.paragraphs()) {
    auto at = p->plainText().find(fragment);
    if (at == std::string::npos) continue;
    // find gives a byte offset, which is also what Pango's index_to_pos expects, so accented text
    // before the fragment needs no conversion. The result is in Pango units, hence the division
    // below, and the few added pixels move the point inside the glyph.
    auto rect = p->layout()->index_to_pos(static_cast<int>(at));
    motionAt(*p, rect.get_x() / PANGO_SCALE + 3, rect.get_y() / PANGO_SCALE + 4);
    return p->hoveredLink() >= 0;
  }
  return false;
}

// Pieces are counted in bytes, so a piece may end inside a UTF-8 sequence. Flushing after each one
// makes the view process every step instead of merging them. The chunk size must be above zero or
// the loop would not advance.
void streamInto(MarkdownView& view, const std::string& text, size_t chunk) {
  for (size_t i = 0; i < text.size(); i += chunk) {
    view.appendText(text.substr(i, chunk));
    view.flush();
  }
}

// Base fixture: without a display the test is skipped, fonts are registered once per process, and
// the image cache starts empty so a picture loaded by an earlier test cannot answer for this one.
class MarkdownViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    static bool fonts = registerAppFonts(defaultFontsDir()) > 0;
    (void)fonts;
    mdview::clearImageCache();
  }
};

TEST_F(MarkdownViewTest, StreamedAnswerShowsEveryBlockKind) {
  ImageServer server;
  MarkdownView view;
  std::string text = answerText(server);
  // Pieces of 40 bytes cut through emphasis, links, tables and fences, so most constructs pass
  // through an unfinished state.
  streamInto(view, text, 40);
  // Held-back syntax at the tail is released after the hold time.
  test::runUntil([&] { return !view.arriving(); }, std::chrono::milliseconds(2000));
  test::runFor(std::chrono::milliseconds(1600));
  view.flush();
  EXPECT_EQ(view.text(), text);

  EXPECT_EQ(countNamed(view, "md-heading"), 2);
  EXPECT_EQ(countNamed(view, "md-quote"), 1);
  // The two alerts use quote syntax but are not counted as quotes, which is why the quote count
  // above is 1 and not 3.
  EXPECT_EQ(countNamed(view, "md-alert"), 2);
  EXPECT_EQ(countNamed(view, "md-code-block"), 1);
  EXPECT_EQ(countNamed(view, "md-table"), 1);
  EXPECT_EQ(countNamed(view, "md-check"), 2);
  // One per ordered item; the nested bullets between the second and third item do not restart or
  // add numbers.
  EXPECT_EQ(countNamed(view, "md-number"), 3);
  EXPECT_GE(countNamed(view, "md-bullet"), 3);  // nested bullets
  EXPECT_EQ(countNamed(view, "md-display-formula"), 1);
  // Formulas are typeset: inline ones on the text line, the display one on its own.
  EXPECT_EQ(countNamed(view, "md-inline-formula"), 1);
  EXPECT_EQ(all<zeph::latex::MathView>(view).size(), 2u);
  // The [1] in the sentence becomes the tag. Its definition at the end of the text makes none.
  EXPECT_EQ(countNamed(view, "md-source-tag"), 1);
  EXPECT_EQ(countNamed(view, "md-rule"), 1);
  // An ASSERT because the four states below are read by index.
  ASSERT_EQ(all<mdview::MdImageView>(view).size(), 4u);

  // Images settle: the vector and the photo load, the 404 breaks, the slow one arrives later.
  auto images = all<mdview::MdImageView>(view);
  // Waits for "not loading" rather than for "ready", because the missing picture ends as failed
  // and would otherwise keep the loop waiting until its time-out.
  ASSERT_TRUE(test::runUntil([&] {
    return std::none_of(images.begin(), images.end(),
                        [](auto* i) { return i->state() == mdview::MdImageView::State::loading; });
  }));
  using S = mdview::MdImageView::State;
  EXPECT_EQ(images[0]->state(), S::ready);
  EXPECT_EQ(images[1]->state(), S::ready);
  EXPECT_EQ(images[2]->state(), S::failed);
  EXPECT_EQ(images[3]->state(), S::ready);

  // The code block is highlighted and keeps its text whole.
  auto* code = all<CodeField>(view).at(0);
  EXPECT_TRUE(code->highlighted());
  // The text between the fences, without the line break before the closing one.
  EXPECT_EQ(code->code(), "def velocidade(d, t):\n    return d / t  # metros por segundo");

  for (bool dark : {true, false}) {
    MarkdownViewOptions o;
    o.dark = dark;
    // Pictures are looked up again after this instead of reusing the earlier pointers, since new
    // options may give the view new widgets.
    view.setOptions(o);
    view.flush();
    test::runUntil([&] {
      auto imgs = all<mdview::MdImageView>(view);
      return std::none_of(imgs.begin(), imgs.end(),
                          [](auto* i) { return i->state() == S::loading; });
    });
    Page page(view, dark);
    // Set in the 360 round and read in the 900 round, so the narrow width has to come first.
    int narrowHeight = 0;
    for (int width : {360, 900}) {
      Gtk::OffscreenWindow window;
      // A height of -1 leaves the height to the content, and the allocated height is then used as
      // the picture's height.
      window.set_size_request(width, -1);
      window.add(page.box);
      window.show_all();
      ASSERT_TRUE(test::runUntilSettled(window));
      // The pointer rests on the link: it takes the hover colour in the picture.
      ASSERT_TRUE(hoverText(view, "apostila"));
      ASSERT_TRUE(test::runUntilSettled(window));
      int nh = page.box.get_allocated_height();
      auto file = shotDir() / ("answer_" + std::string(dark ? "dark_" : "light_") +
                               std::to_string(width) + ".png");
      ASSERT_TRUE(test::renderToPng(page.box, file, width, nh));
      auto img = test::renderWidget(page.box, width, nh);
      EXPECT_FALSE(img.isUniform());
      EXPECT_EQ(img.width, width);
      // Wrapping makes the narrow page taller; the wide table and code do not widen it.
      if (width == 360)
        narrowHeight = nh;
      else
        EXPECT_GT(narrowHeight, nh);
      // Takes the page out before this window goes out of scope, so the next width's window can
      // receive it.
      window.remove();
    }
  }
}

TEST_F(MarkdownViewTest, StreamingRebuildsOnlyTheGrowingSegment) {
  MarkdownView view;
  view.setText("# Um\n\nPrimeiro parágrafo.\n\n");
  // Building the finished part first gives the heading a widget whose identity can be compared
  // later.
  view.flush();
  auto* firstHeading = test::findWidgetByName(view, "md-heading");
  ASSERT_NE(firstHeading, nullptr);
  long long before = view.segmentBuilds();
  // The text is 67 bytes long, so pieces of 8 make 9 chunks: eight full ones and one of 3 bytes.
  // That is where the bound on builds below comes from.
  streamInto(view, "Segundo parágrafo que cresce aos poucos enquanto a resposta chega.", 8);
  // Compares pointers, not content: a heading rebuilt with the same text would fail.
  EXPECT_EQ(test::findWidgetByName(view, "md-heading"), firstHeading);
  // One build per chunk for the growing tail, none for the finished segments.
  EXPECT_LE(view.segmentBuilds() - before, 9);
  // Arrival outlasts the last chunk and ends once the main loop has run for a while, hence the
  // wait that follows.
  EXPECT_TRUE(view.arriving());
  EXPECT_TRUE(test::runUntil([&] { return !view.arriving(); }));
}

// Every view a stream takes out of the column is destroyed, not kept: an answer that grew piece
// by piece leaves only what it shows.
TEST_F(MarkdownViewTest, ViewsTakenOutByAStreamAreDestroyed) {
  // Watches widgets through GObject weak references, which report destruction without keeping the
  // widget alive. An ordinary reference would itself prevent what the test wants to see.
  struct Tracked {
    std::map<GtkWidget*, bool> gone;  // every widget seen in the view, and whether it is gone
    static void onGone(gpointer data, GObject* w) {
      static_cast<Tracked*>(data)->gone[GTK_WIDGET(w)] = true;
    }
    // Called after each step. emplace reports whether the widget is new, so a widget seen many
    // times still gets a single weak reference. The walk uses forall, which also reaches a
    // container's internal children.
    void collect(GtkWidget* w) {
      if (gone.emplace(w, false).second) g_object_weak_ref(G_OBJECT(w), &onGone, this);
      if (GTK_IS_CONTAINER(w))
        gtk_container_forall(
            GTK_CONTAINER(w),
            +[](GtkWidget* c, gpointer self) { static_cast<Tracked*>(self)->collect(c); }, this);
    }
    // Seen once, neither in the view now nor destroyed.
    int kept(GtkWidget* root) {
      int n = 0;
      // The test of g comes first so that a destroyed widget's address is not handed to
      // gtk_widget_is_ancestor.
      for (const auto& [w, g] : gone) n += !g && w != root && !gtk_widget_is_ancestor(w, root);
      return n;
    }
    // Destroyed widgets have no weak reference left, so only live ones are released.
    void release() {
      for (const auto& [w, g] : gone)
        if (!g) g_object_weak_unref(G_OBJECT(w), &onGone, this);
    }
  };
  const std::string answer =
      "# Cinemática\n\nA velocidade média é $v = \\frac{d}{t}$, em metros por segundo.\n\n"
      "- primeiro item com **negrito**\n- segundo item com `código`\n- terceiro $x^2$\n\n"
      "| grandeza | unidade |\n|---|---|\n| d | m |\n| t | s |\n| v | m/s |\n\n"
      "```python\ndef v(d, t):\n    return d / t\n```\n\n$$a = \\frac{\\Delta v}{\\Delta t}$$\n\n"
      "Um parágrafo final que cresce aos poucos enquanto a resposta chega.";
  // Run with and without reduced motion, because old views may leave through an animation in one
  // mode and at once in the other.
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    MotionPreferences::setAppReduced(reduced);
    // Declared outside the view's block so that it outlives the widgets. If the assertion below
    // returns early, the view is destroyed first and its notices still find this object.
    Tracked tracked;
    {
      MarkdownView view;
      GtkWidget* root = GTK_WIDGET(view.gobj());
      for (size_t i = 0; i < answer.size(); i += 6) {
        view.appendText(answer.substr(i, 6));
        view.flush();
        // Collected after each piece, since a view may exist for a single step before the next
        // piece replaces it.
        tracked.collect(root);
      }
      // Replaced views may still be on their way out while text arrives, so the count is taken
      // after that has ended.
      ASSERT_TRUE(test::runUntil([&] { return !view.arriving(); }));
      view.flush();
      tracked.collect(root);
      // Guards against an empty success: with nothing tracked, the check for kept views would pass
      // without proving anything.
      EXPECT_GT(tracked.gone.size(), 20u);
      EXPECT_EQ(tracked.kept(root), 0) << "views the stream replaced";
      tracked.release();
    }
  }
  MotionPreferences::setAppReduced(false);
}

TEST_F(MarkdownViewTest, ArrivingAnswerIsBusyForScreenReadersUntilItSettles) {
  MarkdownView view;
  AtkObject* column = view.column().get_accessible()->gobj();
  // Remembered rather than hard-coded, so the last part can check that the column gets back
  // whatever role it had.
  AtkRole ownRole = atk_object_get_role(column);
  // The first text arrives too.
  view.setText("Primeiro parágrafo.");
  view.flush();
  EXPECT_TRUE(view.busy());
  ASSERT_TRUE(test::runUntil([&] { return !view.busy(); }));
  streamInto(view, "\n\nSegundo parágrafo ainda chegando", 10);
  // While chunks arrive the column is left out of the accessible tree.
  EXPECT_TRUE(view.busy());
  EXPECT_EQ(atk_object_get_role(column), ATK_ROLE_REDUNDANT_OBJECT);
  // The label still offers the whole text, one line per paragraph, while the column itself is out
  // of the accessible tree.
  EXPECT_EQ(view.semanticsLabel(), "Primeiro parágrafo.\nSegundo parágrafo ainda chegando");
  ASSERT_TRUE(test::runUntil([&] { return !view.busy(); }));
  EXPECT_EQ(atk_object_get_role(column), ownRole);
  // Replacing the text is no arrival.
  view.setText("Outro texto.");
  // The new text shares no beginning with the old one, so it counts as a replacement and not as
  // growth.
  view.flush();
  EXPECT_FALSE(view.busy());
}

TEST_F(MarkdownViewTest, TextScaleScalesTextAndFormulas) {
  MarkdownViewOptions o;
  o.textScale = 1.5;
  MarkdownView view(o);
  EXPECT_DOUBLE_EQ(view.textScale(), 1.5);
  view.setText("Texto com $x^2$ e **negrito com $y$**.\n\n$$z = 1$$");
  view.flush();
  // Three formulas: one in plain text, one in bold text, one on its own line. At 14 x 1.5 x 1.2
  // each has a size of 25.2; scaling twice would give 37.8.
  auto formulas = all<zeph::latex::MathView>(view);
  ASSERT_EQ(formulas.size(), 3u);
  // Sizes are scaled once: 14 x 1.5 x 1.2.
  for (auto* f : formulas) EXPECT_DOUBLE_EQ(f->style().fontSize, 14 * 1.5 * 1.2);
  EXPECT_EQ(formulas[0]->source(), "x^2");
  EXPECT_FALSE(formulas[0]->style().displayMode);
  // A formula inside bold text is bold too.
  EXPECT_EQ(formulas[1]->source(), "\\boldsymbol{y}");
  EXPECT_TRUE(formulas[2]->style().displayMode);
  // A formula that does not parse shows its source instead.
  view.setText("Quebrada: $\\naoexiste{x}$.");
  view.flush();
  // The command does not exist, so no math view is made and the formula's source appears as
  // ordinary paragraph text.
  EXPECT_TRUE(all<zeph::latex::MathView>(view).empty());
  EXPECT_NE(view.paragraphs().front()->plainText().find("\\naoexiste{x}"), std::string::npos);
}

// A list marker hangs in the indent with its baseline on the item's first baseline, also when
// that line holds a tall formula; an ordered item's text starts 6 + its number's width + 6 in.
TEST_F(MarkdownViewTest, ListMarkersHangOnTheFirstBaseline) {
  MarkdownView view;
  view.setText(
      "1. um\n2. $\\dfrac{a}{b}$ é uma fração\n10. dez\n\n- $\\dfrac{1}{2}$ de bolo\n"
      "- plano\n  - aninhado\n");
  view.flush();
  Gtk::OffscreenWindow window;
  Page page(view, true);
  window.add(page.box);
  window.set_default_size(600, 400);
  window.show_all();
  ASSERT_TRUE(test::runUntilSettled(window));
  // The picture is for people to look at; its result is not checked here.
  test::renderToPng(page.box, shotDir() / "list_markers_600.png", 600, 400);
  auto items =
      test::findAllWidgets(view, [](Gtk::Widget& w) { return w.get_name() == "md-hanging-item"; });
  // Three numbered items, two bullets and one nested bullet. In document order index 3 is the
  // bullet whose first line holds the fraction, and the loop below relies on that.
  ASSERT_EQ(items.size(), 6u);
  // The first paragraph inside `w` other than `skip`, and its first baseline in `item`'s frame.
  auto baselineIn = [](Gtk::Widget& item, Gtk::Widget& w) {
    // Accepts either a paragraph itself, as for a number marker, or a container, in which case the
    // first paragraph found below it is used.
    auto* p = dynamic_cast<RichParagraph*>(&w);
    if (!p)
      p = dynamic_cast<RichParagraph*>(test::findWidget(
          w, [](Gtk::Widget& c) { return dynamic_cast<RichParagraph*>(&c) != nullptr; }));
    int x = 0, y = 0;
    p->translate_coordinates(item, 0, 0, x, y);
    // baselineAt(0) counts from the paragraph's own top, so adding the translated y puts content
    // and marker into the same frame, where the two can be compared.
    return std::pair{x, y + p->baselineAt(0)};
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    auto* item = dynamic_cast<Gtk::Container*>(items[i]);
    ASSERT_TRUE(item);
    auto kids = item->get_children();  // the content, then the marker
    ASSERT_EQ(kids.size(), 2u);
    Gtk::Widget& content = *kids[0];
    Gtk::Widget& marker = *kids[1];
    auto [contentX, contentBase] = baselineIn(*item, content);
    if (auto* number = dynamic_cast<RichParagraph*>(&marker)) {
      int minW = 0, natW = 0;
      // GTK counts margins in the preferred width, so they are set to zero for measuring and put
      // back afterwards. If the number itself is 12 px wide, the text must start at 6 + 12 + 6 =
      // 24.
      number->set_margin_start(0);  // its own width, without the 6 on each side
      number->set_margin_end(0);
      number->get_preferred_width(minW, natW);
      number->set_margin_start(6);
      number->set_margin_end(6);
      EXPECT_EQ(contentX, 6 + natW + 6) << number->plainText();
      auto [numberX, numberBase] = baselineIn(*item, *number);
      EXPECT_EQ(numberX, 6);
      EXPECT_EQ(numberBase, contentBase) << "the number sits on the text's first baseline";
    } else {
      // The bullet's line box sits on the first baseline: below the top of a tall first line.
      int mx = 0, my = 0;
      marker.translate_coordinates(*item, 0, 0, mx, my);
      // Its line box ("x" in the item's style) is centred on the dot and rests on the baseline:
      // the dot sits at the middle of a plain first line, lower beside a tall formula.
      const int middle = my + marker.get_allocated_height() / 2;
      // Together with the next check this leaves a window below 8 px: with a baseline at 40 the
      // dot's middle has to lie from 33 to 39.
      EXPECT_LT(middle, contentBase) << "above the baseline";
      EXPECT_GT(middle, contentBase - 8) << "at the letters' middle, not above them";
      // Without the shift the marker would stay at the item's top, next to the upper part of the
      // fraction.
      if (i == 3) EXPECT_GT(my, 4) << "lowered to the tall first line's baseline";
    }
  }
  window.remove();
}

TEST_F(MarkdownViewTest, SourceTagIsADiscThatOpensItsSource) {
  std::vector<std::string> tapped;
  MarkdownViewOptions o;
  o.onLinkTap = [&](const std::string& href, const std::string& label) {
    tapped.push_back(href + "|" + label);
  };
  MarkdownView view(o);
  view.setText("Segundo a fonte [1] e a [2].\n\n[1]: https://pexaro.com.br/fontes/1");
  view.flush();
  auto tags =
      test::findAllWidgets(view, [](Gtk::Widget& w) { return w.get_name() == "md-source-tag"; });
  // Both references become tags, although just the first has a definition; the difference shows
  // when they are clicked.
  ASSERT_EQ(tags.size(), 2u);
  Page page(view, false);
  Gtk::OffscreenWindow window;
  window.set_size_request(400, -1);
  window.add(page.box);
  window.show_all();
  ASSERT_TRUE(test::runUntilSettled(window));
  // A 20 px disc with 2 px around it.
  EXPECT_EQ(tags[0]->get_allocated_width(), 24);
  EXPECT_EQ(tags[0]->get_allocated_height(), 24);
  for (auto* tag : tags) {
    GdkEvent* e = gdk_event_new(GDK_BUTTON_RELEASE);
    // Freeing the event drops this window reference again.
    e->button.window = GDK_WINDOW(g_object_ref(tag->get_window()->gobj()));
    e->button.send_event = TRUE;
    e->button.button = 1;
    // Sending the release alone is enough for the tag to act, so no press is made up first.
    gtk_widget_event(tag->gobj(), e);
    gdk_event_free(e);
  }
  // Only the tag whose label has a definition opens anything.
  ASSERT_EQ(tapped.size(), 1u);
  // The handler receives the address from the definition and the tag's own label, here "1".
  EXPECT_EQ(tapped[0], "https://pexaro.com.br/fontes/1|1");
  window.remove();
}

TEST_F(MarkdownViewTest, CopyButtonCopiesTheCodeAndShowsCopied) {
  MarkdownView view;
  view.setText("```js\nconsole.log(1)\n```");
  view.flush();
  auto fields = all<CodeField>(view);
  ASSERT_EQ(fields.size(), 1u);
  Page page(view, true);
  // Rendering gives the field a size and a layout before the button is clicked.
  test::renderWidget(page.box, 400, 200);
  EXPECT_EQ(fields[0]->copyButton().get_tooltip_text(), "Copy code");
  test::click(fields[0]->copyButton());
  EXPECT_TRUE(fields[0]->copiedShown());
  EXPECT_EQ(fields[0]->copyButton().get_tooltip_text(), "Copied!");
  // The check mark scales in over the copy symbol instead of replacing it at once.
  GlyphIcon& icon = fields[0]->copyIcon();
  EXPECT_EQ(icon.codePoint(), 0xE06Cu);
  // Checked straight after the click, before the main loop has run the transition to its end; the
  // next line lets it finish.
  EXPECT_LT(icon.switchProgress(), 1);
  EXPECT_TRUE(test::runUntil([&] { return icon.switchProgress() == 1; }));
  // The copied text has neither the fences nor a final line break.
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "console.log(1)");
  auto badge = test::findWidgetByName(view, "md-code-language");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(test::widgetText(*badge), "js");
  // The button goes back to its first state by itself once some time has passed.
  EXPECT_TRUE(test::runUntil([&] { return !fields[0]->copiedShown(); }));
  page.box.remove();
}

// Like motionAt, this needs a realized paragraph and adds a window reference for gdk_event_free to
// drop.
void sendButton(RichParagraph& p, GdkEventType type, double x, double y) {
  GdkEvent* e = gdk_event_new(type);
  e->button.window = GDK_WINDOW(g_object_ref(p.get_window()->gobj()));
  e->button.send_event = TRUE;
  e->button.x = x;
  e->button.y = y;
  e->button.button = 1;
  // GDK reports the state from before the event: on a release button 1 is still down, on a press
  // it is not yet.
  if (type == GDK_BUTTON_RELEASE) e->button.state = GDK_BUTTON1_MASK;
  gtk_widget_event(GTK_WIDGET(p.gobj()), e);
  gdk_event_free(e);
}

// Differs from motionAt in the button mask, which turns the move into a drag instead of a hover.
void sendMotion(RichParagraph& p, double x, double y) {
  GdkEvent* e = gdk_event_new(GDK_MOTION_NOTIFY);
  e->motion.window = GDK_WINDOW(g_object_ref(p.get_window()->gobj()));
  e->motion.send_event = TRUE;
  e->motion.x = x;
  e->motion.y = y;
  e->motion.state = GDK_BUTTON1_MASK;
  gtk_widget_event(GTK_WIDGET(p.gobj()), e);
  gdk_event_free(e);
}

TEST_F(MarkdownViewTest, DragSelectionAcrossParagraphFormulaAndCodeCopiesTheText) {
  MarkdownView view;
  view.setText("Antes da fórmula.\n\n$$a^2 + b^2$$\n\n```c\nint x = 1;\n```\n\nDepois.");
  view.flush();
  Gtk::OffscreenWindow window;
  window.add(view);
  window.set_size_request(500, -1);
  window.show_all();
  ASSERT_TRUE(test::runUntilSettled(window));
  auto paras = view.paragraphs();
  // More entries than the two plain paragraphs are expected, so the formula and the code block
  // contribute paragraphs to the selection area too.
  ASSERT_GE(paras.size(), 4u);
  RichParagraph& first = *paras.front();
  RichParagraph& last = *paras.back();
  int lx = 0, ly = 0;
  // A real drag keeps sending events to the widget that was pressed. The end point, near the last
  // paragraph's lower right corner, is therefore expressed in the first paragraph's coordinates.
  last.translate_coordinates(first, last.get_allocated_width() - 1, last.get_allocated_height() - 2,
                             lx, ly);
  sendButton(first, GDK_BUTTON_PRESS, 0, 2);
  // A short move first and then the jump to the end, so the selection begins before it spans other
  // widgets.
  sendMotion(first, 20, 10);
  sendMotion(first, lx, ly);
  sendButton(first, GDK_BUTTON_RELEASE, lx, ly);
  std::string selected = view.selectedText();
  EXPECT_NE(selected.find("Antes da fórmula."), std::string::npos) << selected;
  EXPECT_NE(selected.find("a^2 + b^2"), std::string::npos) << selected;
  EXPECT_NE(selected.find("int x = 1;"), std::string::npos) << selected;
  EXPECT_NE(selected.find("Depois."), std::string::npos) << selected;
  // The copied text has to follow document order, with the formula's source before the code.
  EXPECT_LT(selected.find("a^2"), selected.find("int x"));
  view.copy();
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), selected);
  window.remove();
}

TEST_F(MarkdownViewTest, LinksReachTheHandlerAndWideTablesScroll) {
  std::vector<std::string> tapped;
  MarkdownViewOptions o;
  o.onLinkTap = [&](const std::string& href, const std::string& label) {
    tapped.push_back(href + "|" + label);
  };
  MarkdownView view(o);
  view.setText(
      "Veja [o site](https://pexaro.com.br).\n\n"
      "| coluna um bem larga | coluna dois bem larga | coluna três bem larga | quatro |\n"
      "|---|---|---|---|\n| a | b | c | d |");
  view.flush();
  Gtk::OffscreenWindow window;
  window.add(view);
  window.set_size_request(320, -1);
  window.show_all();
  test::processGtkEvents();
  RichParagraph& p = *view.paragraphs().front();
  // A byte offset again, turned into a point a few pixels inside the word.
  auto rect = p.layout()->index_to_pos(static_cast<int>(p.plainText().find("site")));
  ASSERT_TRUE(p.activateAt(rect.get_x() / PANGO_SCALE + 2, rect.get_y() / PANGO_SCALE + 4));
  ASSERT_EQ(tapped.size(), 1u);
  // The label is the link's whole text, although the point lay on its second word.
  EXPECT_EQ(tapped[0], "https://pexaro.com.br|o site");

  auto* viewport =
      dynamic_cast<Gtk::ScrolledWindow*>(test::findWidgetByName(view, "md-table-viewport"));
  ASSERT_NE(viewport, nullptr);
  auto adj = viewport->get_hadjustment();
  // The table's content has to exceed the visible part by more than 50 px, which shows that it
  // scrolls instead of being squeezed into the 320 px window.
  EXPECT_GT(adj->get_upper(), adj->get_page_size() + 50);
  window.remove();
}

TEST_F(MarkdownViewTest, ImageFetchesAreBoundedAndFailuresRetryLater) {
  ImageServer server;
  // Taken after the server has started, so it already contains the server's origin. Restoring it
  // at the end keeps the pictures allowed until the server's destructor removes that origin.
  auto limits = mdview::imageFetchLimits();
  auto tight = limits;
  tight.rasterBytes = 1u << 20;
  // Long enough for a small picture on a busy machine, short against the hanging server.
  tight.deadline = std::chrono::milliseconds(3000);
  // Short, so that the retry can be tested with a wait of 350 ms.
  tight.retryAfter = std::chrono::milliseconds(300);
  mdview::setImageFetchLimits(tight);
  // One success and three kinds of failure: too many bytes, no answer before the deadline, and a
  // 404. A failure reaches the callback as a null image.
  const struct {
    const char* path;
    bool ok;
  } cases[] = {
      {"/pic.png", true}, {"/big.png", false}, {"/hang.png", false}, {"/missing.png", false}};
  for (const auto& c : cases) {
    bool done = false;
    std::shared_ptr<const mdview::DecodedImage> got;
    mdview::loadImage(server.url(c.path), [&](auto image) {
      got = image;
      done = true;
    });
    ASSERT_TRUE(test::runUntil([&] { return done; })) << c.path;
    EXPECT_EQ(got != nullptr, c.ok) << c.path;
  }
  // Other schemes are never fetched.
  bool done = false;
  // Starts with a value so that the final check proves the callback delivered an empty result, and
  // not that nothing was ever written.
  std::optional<std::string> bytes = "x";
  mdview::fetchBytes("file:///etc/passwd", 1000, [&](auto b) {
    bytes = b;
    done = true;
  });
  ASSERT_TRUE(test::runUntil([&] { return done; }));
  EXPECT_FALSE(bytes);
  // A failure is retried once its short memory has passed.
  int before = server.hits("/missing.png");
  // 350 ms against the retry time of 300 ms set above.
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  done = false;
  mdview::loadImage(server.url("/missing.png"), [&](auto) { done = true; });
  ASSERT_TRUE(test::runUntil([&] { return done; }));
  // Exactly one more request: the remembered failure no longer answers, and the new attempt is not
  // repeated.
  EXPECT_EQ(server.hits("/missing.png"), before + 1);
  mdview::setImageFetchLimits(limits);
}

}  // namespace

namespace {

// Joins the paragraphs in order, with a line break after each, so both a changed order and a
// changed split show up in comparisons.
std::string shownText(pexaro::MarkdownView& view) {
  std::string all;
  for (auto* p : view.paragraphs()) all += p->plainText() + "\n";
  return all;
}

TEST_F(MarkdownViewTest, RevealModeShowsNewTextProgressively) {
  MarkdownViewOptions o;
  o.reveal = true;
  MarkdownView view(o);
  Gtk::OffscreenWindow window;
  window.set_size_request(500, -1);
  window.add(view);
  view.setText("Começo.");
  view.flush();
  window.show_all();
  test::processGtkEvents();
  // Text present at the first build shows at once.
  EXPECT_NE(shownText(view).find("Começo."), std::string::npos);
  // One unbroken run of 600 letters, so searching for it succeeds once the last letter is shown
  // and not before.
  std::string more(600, 'x');
  view.appendText("\n\n" + more);
  view.flush();
  EXPECT_EQ(shownText(view).find(more), std::string::npos);  // not all at once
  EXPECT_TRUE(test::runUntil([&] { return shownText(view).find(more) != std::string::npos; }));
  window.remove();
}

// Once revealed, a correction of the answer's last characters keeps what is shown; a text that
// shares only its first words with the old one is revealed again from the start.
TEST_F(MarkdownViewTest, RevealGoesOnAfterATailCorrectionAndRestartsForANewText) {
  MarkdownViewOptions o;
  o.reveal = true;
  MarkdownView view(o);
  Gtk::OffscreenWindow window;
  window.set_size_request(500, -1);
  window.add(view);
  view.setText("Começo.");
  view.flush();
  window.show_all();
  test::processGtkEvents();
  const std::string body(600, 'x');
  view.appendText("\n\n" + body + " fim");
  // Waits for the long run and not for the ending, so the correction may arrive while the last
  // characters are still hidden.
  ASSERT_TRUE(test::runUntil([&] { return shownText(view).find(body) != std::string::npos; }));
  // The old ending " fim" and the new ending " final" both begin with " fi", so the texts differ
  // in their last few characters and what was shown stays valid.
  view.setText("Começo.\n\n" + body + " final");
  view.flush();
  EXPECT_NE(shownText(view).find(body), std::string::npos);  // not revealed again
  EXPECT_TRUE(
      test::runUntil([&] { return shownText(view).find(body + " final") != std::string::npos; }));
  // Shares just the first paragraph with the old text, far less than had been revealed.
  view.setText("Começo.\n\n" + std::string(600, 'y'));
  view.flush();
  // Even the shared first word is hidden again at this moment, which proves the restart.
  EXPECT_EQ(shownText(view).find("Começo."), std::string::npos);
  EXPECT_TRUE(test::runUntil(
      [&] { return shownText(view).find(std::string(600, 'y')) != std::string::npos; }));
  window.remove();
}

}  // namespace

namespace {

// What a view shows, formulas and code included.
std::string shownState(pexaro::MarkdownView& view) {
  // Paragraph text alone would not tell a typeset formula or a code block from plain text, so
  // their counts are appended.
  return shownText(view) + "|" + std::to_string(countNamed(view, "md-display-formula")) + "|" +
         std::to_string(countNamed(view, "md-code-block"));
}

// A view that got `text` in two pieces, so that it counts as streamed as well.
std::string shownAtOnce(const std::string& text) {
  // Serves as the expected result for the streaming tests. The first byte is flushed alone and the
  // rest follows in a single step, so no intermediate parse can influence what is shown at the
  // end.
  pexaro::MarkdownView view;
  view.setText(text.substr(0, 1));
  view.flush();
  view.setText(text);
  view.flush();
  return shownState(view);
}

TEST_F(MarkdownViewTest, StreamedChunksShowWhatThePrefixGivenAtOnceShows) {
  // "$$" pairs across paragraphs and fences, CR LF and a UTF-8 sequence cut by chunk ends.
  const std::string text =
      "Energia: $$E = mc^2\r\n\r\nvale$$ e ca\xC3\xA7\xC3\xA3o \xF0\x9F\x98\x80.\r\n\r\n"
      "```\n$$ no c\xC3\xB3"
      "digo\n```\n\nPre\xC3\xA7o $5 e $x^2$ e `$$` fim $$a$$.";
  // With pieces of 3 bytes the four-byte character is cut wherever it falls; 7 gives different
  // cuts through the delimiters and line ends.
  for (size_t chunk : {3u, 7u}) {
    MarkdownView view;
    for (size_t at = 0; at < text.size(); at += chunk) {
      view.appendText(text.substr(at, chunk));
      view.flush();
      // substr stops at the end of the text, so the last, shorter piece needs no special case.
      std::string prefix = text.substr(0, at + chunk);
      // Compared after each chunk and not just at the end, because an unfinished "$$" may change
      // how text already on screen has to be read.
      ASSERT_EQ(shownState(view), shownAtOnce(prefix)) << "chunk " << chunk << " at " << at;
    }
  }
}

TEST_F(MarkdownViewTest, ReplacedTextIsPreparedAgainFromTheStart) {
  MarkdownView view;
  // The "$$" is left without a partner, with a paragraph break behind it.
  streamInto(view, "Antes $$x\n\ndepois", 4);
  // An earlier part changes: the rewrite of the first "$$" has to be undone.
  view.setText("Agora $x$\n\ndepois $$y$$");
  view.flush();
  EXPECT_EQ(shownState(view), shownAtOnce("Agora $x$\n\ndepois $$y$$"));
  // Growth after a replacement must continue from the new text; anything still held from the old
  // one would show up here.
  streamInto(view, " e mais $$z", 3);
  EXPECT_EQ(shownState(view), shownAtOnce("Agora $x$\n\ndepois $$y$$ e mais $$z"));
  view.setText("Outro.");
  view.flush();
  EXPECT_EQ(shownState(view), shownAtOnce("Outro."));
}

TEST_F(MarkdownViewTest, AnEditedMiddleSegmentKeepsItsPlaceInTheColumn) {
  MarkdownView view;
  view.setText("# Um\n\nDois.\n\nTr\xC3\xAAs.\n\nQuatro.");
  view.flush();
  // The second of four paragraphs changes while its neighbours keep their text, so the new view
  // has to go between views that stay.
  view.setText("# Um\n\nDois e meio.\n\nTr\xC3\xAAs.\n\nQuatro.");
  view.flush();
  EXPECT_EQ(shownText(view), "Um\nDois e meio.\nTr\xC3\xAAs.\nQuatro.\n");
  EXPECT_EQ(shownState(view), shownAtOnce("# Um\n\nDois e meio.\n\nTr\xC3\xAAs.\n\nQuatro."));
}

TEST_F(MarkdownViewTest, AGrowingParagraphOrCodeBlockIsFilledAgainInItsOwnView) {
  MarkdownView view;
  // Takes the last match because the growing part is at the end of the document.
  auto lastNamed = [&](const char* name) -> Gtk::Widget* {
    auto all = test::findAllWidgets(view, [&](Gtk::Widget& w) { return w.get_name() == name; });
    return all.empty() ? nullptr : all.back();
  };
  std::string text = "# Energia\n\nUm par\xC3\xA1grafo que ";
  view.setText(text);
  view.flush();
  Gtk::Widget* paragraph = lastNamed("md-paragraph");
  ASSERT_NE(paragraph, nullptr);
  // Builds count new views and refills count views given new text. The two together show which way
  // an update took.
  long long builds = view.segmentBuilds(), refills = view.segmentRefills();
  // Emphasis, inline code and an inline formula still make one paragraph.
  const std::string more =
      "cresce com **negrito**, `c\xC3\xB3"
      "digo` e $x^2$ no meio.";
  // These 50 bytes in pieces of 6 make nine steps, of which at least eight must be refills.
  streamInto(view, more, 6);
  text += more;
  EXPECT_EQ(lastNamed("md-paragraph"), paragraph) << "the same view took the new text";
  EXPECT_EQ(view.segmentBuilds(), builds);
  EXPECT_GE(view.segmentRefills() - refills, 8);
  EXPECT_EQ(shownState(view), shownAtOnce(text));

  // A code block growing line by line keeps its header, copy button and scroller.
  const std::string open = "\n\n```python\ndef dobro(x):\n";
  // Shorter than 40 bytes, so the opening fence and the first line arrive in one piece and the
  // code block exists before the counters are read again.
  streamInto(view, open, 40);
  text += open;
  auto* code = dynamic_cast<CodeField*>(lastNamed("md-code-block"));
  ASSERT_NE(code, nullptr);
  builds = view.segmentBuilds();
  const std::string body = "    return 2 * x\n\nprint(dobro(21))\n```\n";
  // Pieces of 5 bytes also split the closing fence, whose partial backticks must not force a new
  // view.
  streamInto(view, body, 5);
  text += body;
  EXPECT_EQ(dynamic_cast<CodeField*>(lastNamed("md-code-block")), code);
  EXPECT_EQ(view.segmentBuilds(), builds);
  // The blank line inside the code stays, the line break before the closing fence does not.
  EXPECT_EQ(code->code(), "def dobro(x):\n    return 2 * x\n\nprint(dobro(21))");
  EXPECT_TRUE(code->highlighted());
  EXPECT_EQ(shownState(view), shownAtOnce(text));

  // A paragraph that turns into a list item is a different view: built anew.
  view.appendText("Depois");
  view.flush();
  // Kept for comparison only; it is not dereferenced after the update, when its widget may be
  // gone.
  Gtk::Widget* tail = lastNamed("md-paragraph");
  builds = view.segmentBuilds();
  view.appendText(" disso.\n\n- primeiro item");
  view.flush();
  text += "Depois disso.\n\n- primeiro item";
  EXPECT_NE(lastNamed("md-paragraph"), tail) << "the item holds a paragraph of its own";
  EXPECT_GT(view.segmentBuilds(), builds);
  EXPECT_EQ(shownState(view), shownAtOnce(text));
}

// Lines that mix right-to-left and left-to-right text place their formulas in reading order:
// two formulas inside Hebrew text swap sides (each in the gap its character leaves, also in a
// right-to-left run), Latin text between them keeps them apart; a link
// inside Hebrew text is hovered and clicked where it shows. Inline code keeps its box there.
TEST_F(MarkdownViewTest, MixedDirectionLinesPlaceFormulasAndLinksInReadingOrder) {
  struct Case {
    const char* text;
    // Whether the first formula in the text ends up to the right of the second.
    bool swapped;
  };
  const Case cases[] = {
      {"שלום \\(x\\) עולם \\(y\\) סוף", true},
      {"olá \\(x\\) mundo \\(y\\)", false},
      {"שלום \\(x\\) abc \\(y\\) עולם", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MarkdownView view;
    Gtk::OffscreenWindow win;
    // Wide enough for the sample to stay on one line, where the horizontal positions can be
    // compared.
    view.set_size_request(600, -1);
    win.add(view);
    view.setText(c.text);
    view.flush();
    win.show_all();
    RichParagraph* p = nullptr;
    // The rectangles mean something once the line has been laid out with the formulas' sizes, so
    // the wait asks for a placeholder with a width.
    ASSERT_TRUE(test::runUntilPainted(win, [&] {
      auto paragraphs = view.paragraphs();
      p = paragraphs.empty() ? nullptr : paragraphs.front();
      return p && p->placeholderCount() == 2 && p->placeholderRect(1).get_width() > 0;
    }));
    const int x0 = p->placeholderRect(0).get_x(), x1 = p->placeholderRect(1).get_x();
    EXPECT_EQ(x0 > x1, c.swapped) << x0 << " " << x1;
    // Each view sits in the gap its character leaves, clear of the words beside it.
    for (int i = 0; i < 2; ++i) {
      const Gdk::Rectangle box = p->placeholderRect(i);
      // The placeholder character takes three bytes in UTF-8, so adding 3 starts the second search
      // just behind the first match.
      const auto at =
          p->plainText().find("\xEF\xBF\xBC", i == 0 ? 0 : p->plainText().find("\xEF\xBF\xBC") + 3);
      ASSERT_NE(at, std::string::npos);
      const Pango::Rectangle gap = p->layout()->index_to_pos(static_cast<int>(at));
      // In right-to-left text Pango gives the right edge as x and a negative width, so the left
      // edge is the smaller of the two ends: x = 5120 with width -2048 gives 3072, which is pixel
      // 3.
      const int left = std::min(gap.get_x(), gap.get_x() + gap.get_width()) / PANGO_SCALE;
      EXPECT_NEAR(box.get_x(), left, 1) << i;
    }
    win.remove();
  }
  std::vector<std::string> opened;
  MarkdownViewOptions o;
  o.onLinkTap = [&](const std::string& href, const std::string&) { opened.push_back(href); };
  MarkdownView view(o);
  Gtk::OffscreenWindow win;
  view.set_size_request(600, -1);
  win.add(view);
  view.setText("שלום [קישור](https://x.org) עולם `קוד` סוף");
  view.flush();
  win.show_all();
  RichParagraph* p = nullptr;
  ASSERT_TRUE(test::runUntilPainted(win, [&] {
    auto paragraphs = view.paragraphs();
    p = paragraphs.empty() ? nullptr : paragraphs.front();
    return p && p->get_allocated_width() > 1;
  }));
  const std::string plain = p->plainText();
  const auto at = plain.find("קישור");
  ASSERT_NE(at, std::string::npos);
  // Half of the signed width added to x gives the letter's middle in either direction, so no case
  // split is needed here.
  const Pango::Rectangle r = p->layout()->index_to_pos(static_cast<int>(at));
  // The link's first letter, wherever the line puts it.
  const double x = (r.get_x() + r.get_width() / 2.0) / PANGO_SCALE,
               y = (r.get_y() + r.get_height() / 2.0) / PANGO_SCALE;
  EXPECT_GE(p->linkAt(x, y), 0);
  motionAt(*p, x, y);
  EXPECT_GE(p->hoveredLink(), 0);
  ASSERT_TRUE(p->activateAt(x, y));
  // Comparing the whole list also proves that hovering opened nothing and that the click opened
  // the link once.
  EXPECT_EQ(opened, std::vector<std::string>{"https://x.org"});
  // A point on the Hebrew word before it is no link.
  const Pango::Rectangle w = p->layout()->index_to_pos(0);
  EXPECT_LT(p->linkAt((w.get_x() + w.get_width() / 2.0) / PANGO_SCALE,
                      (w.get_y() + w.get_height() / 2.0) / PANGO_SCALE),
            0);
  // Selects the whole paragraph; the inline code's text must be part of it although it is drawn in
  // a box.
  p->select(0, p->length16());
  EXPECT_NE(p->selectedText().find("קוד"), std::string::npos);
  win.remove();
}

TEST_F(MarkdownViewTest, AGrowingListOrTableKeepsTheViewsItAlreadyShows) {
  MarkdownView view;
  auto named = [&](const char* name) {
    return test::findAllWidgets(view, [&](Gtk::Widget& w) { return w.get_name() == name; });
  };
  // Adds inline formulas, bullets and numbers to the comparison, since a list or table could lose
  // one while its paragraphs stay the same.
  auto state = [&](MarkdownView& v) {
    return shownState(v) + "|" + std::to_string(countNamed(v, "md-inline-formula")) + "|" +
           std::to_string(countNamed(v, "md-bullet")) + "|" +
           std::to_string(countNamed(v, "md-number"));
  };
  // Takes the same two-step route as shownAtOnce but compares with the richer state.
  auto stateAtOnce = [&](const std::string& text) {
    MarkdownView once;
    once.setText(text.substr(0, 1));
    once.flush();
    once.setText(text);
    once.flush();
    return state(once);
  };
  // Every prefix shows what the same text given at once shows, list items and cells included.
  const std::string text =
      "Antes.\n\n| Grandeza | S\xC3\xADmbolo |\n|---|:-:|\n| Massa | \\(m\\) |\n"
      "| Altura | \\(h\\) |\n\n- confira as **unidades**\n- desenhe $x^2$\n\n"
      "1. um\n2. dois\n\nFim.";
  // Small pieces stop inside cells and markers, large ones can bring several rows or items at
  // once.
  for (size_t chunk : {5u, 40u}) {
    MarkdownView streamed;
    std::string shown;
    for (size_t at = 0; at < text.size(); at += chunk) {
      streamed.appendText(text.substr(at, chunk));
      streamed.flush();
      shown = text.substr(0, at + chunk);
      ASSERT_EQ(state(streamed), stateAtOnce(shown)) << "chunk " << chunk << " at " << at;
    }
  }

  // A table that gains rows keeps its grid and the formulas typeset in the rows it had.
  std::string table = "| a | b |\n|---|---|\n| \\(m\\) | kg |\n";
  view.setText(table);
  view.flush();
  auto formulas = named("md-inline-formula");
  auto grids = named("md-table");
  ASSERT_EQ(formulas.size(), 1u);
  ASSERT_EQ(grids.size(), 1u);
  long long builds = view.segmentBuilds();
  const std::string rows = "| \\(h\\) | m |\n| \\(t\\) | s |\n";
  // Four bytes at a time leave rows half written between steps, and the grid has to survive those
  // states too.
  streamInto(view, rows, 4);
  table += rows;
  EXPECT_EQ(view.segmentBuilds(), builds);
  // Compares widget pointers: it must be the same single grid, not an equal one.
  EXPECT_EQ(named("md-table"), grids);
  auto after = named("md-inline-formula");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], formulas[0]) << "the first row's formula was not typeset again";
  EXPECT_EQ(state(view), stateAtOnce(table));

  // A list that gains items keeps the items it had; only the growing one is made again.
  std::string list = table + "\nFeito.\n\n- primeiro $a$\n- segundo";
  // Keeps the table in front and adds a list, so the text grows by blocks before the counters are
  // read again.
  view.setText(list);
  view.flush();
  auto bullets = named("md-bullet");
  ASSERT_EQ(bullets.size(), 2u);
  builds = view.segmentBuilds();
  // Starts by finishing the second item, then adds two more.
  const std::string items = " item\n- terceiro\n- quarto";
  streamInto(view, items, 3);
  list += items;
  EXPECT_EQ(view.segmentBuilds(), builds);
  auto grown = named("md-bullet");
  ASSERT_EQ(grown.size(), 4u);
  // Only the first bullet is compared, because the second item was still growing and may have been
  // made again.
  EXPECT_EQ(grown[0], bullets[0]) << "the first item kept its view";
  EXPECT_EQ(state(view), stateAtOnce(list));
}

}  // namespace

namespace {

// Many more segments than fit in one of the column's pages, so views are spread over several.
std::string manyParagraphs(int n, int edited = -1) {
  // Formulas follow the paragraphs 7, 32, 57 and so on. With n = 170 that makes seven formulas and
  // 177 segments, with n = 60 three formulas. An edited index of -1 matches no paragraph.
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += "Par\xC3\xA1grafo " + std::to_string(i) + (i == edited ? " editado" : "") + ".\n\n";
    if (i % 25 == 7) s += "$$x_" + std::to_string(i) + "$$\n\n";
  }
  return s;
}

TEST_F(MarkdownViewTest, ALongAnswerKeepsItsOrderAcrossStreamingAndEdits) {
  MarkdownView view;
  const std::string text = manyParagraphs(170);
  for (size_t at = 0; at < text.size(); at += 37) {
    view.appendText(text.substr(at, 37));
    view.flush();
    // Comparing builds a second view of the whole prefix, so it is done at every fortieth step: at
    // 0, 1480, 2960 and so on.
    if (at % (37 * 40) == 0) {
      ASSERT_EQ(shownState(view), shownAtOnce(text.substr(0, at + 37))) << "at " << at;
    }
  }
  EXPECT_EQ(shownState(view), shownAtOnce(text));
  // Edits early, in the middle and at the end, then a shorter text: order is kept throughout.
  for (int edited : {2, 90, 169}) {
    view.setText(manyParagraphs(170, edited));
    view.flush();
    EXPECT_EQ(shownState(view), shownAtOnce(manyParagraphs(170, edited))) << edited;
  }
  // Dropping from 170 paragraphs to 60 has to remove the surplus views, and the append that
  // follows checks that growth continues at the right end.
  view.setText(manyParagraphs(60));
  view.flush();
  EXPECT_EQ(shownState(view), shownAtOnce(manyParagraphs(60)));
  view.appendText("Fim.");
  view.flush();
  EXPECT_EQ(shownState(view), shownAtOnce(manyParagraphs(60) + "Fim."));
}

}  // namespace

namespace {

using pexaro::ImageFormat;
using pexaro::ImageSize;

std::shared_ptr<const mdview::DecodedImage> loadNow(const std::string& url,
                                                    mdview::ImageRequest request = {}) {
  // Turns the callback into a blocking call by running the main loop until it fires. The result is
  // null when the load failed.
  bool done = false;
  std::shared_ptr<const mdview::DecodedImage> got;
  mdview::loadImage(
      url,
      [&](auto image) {
        got = image;
        done = true;
      },
      request);
  // EXPECT instead of ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(test::runUntil([&] { return done; })) << url;
  return got;
}

// Every decode the decoders are asked for, with the format and the size asked; decodes wait at
// the gate until it opens.
struct DecodeGate {
  // Guards the other fields: decodes wait in the observer while the test's own main loop goes on,
  // so both sides touch them at the same time.
  std::mutex mu;
  std::condition_variable cv;
  bool open = true;
  // entered counts all decodes so far, inside those currently in the observer, and maxInside the
  // highest value that inside reached.
  int entered = 0, inside = 0, maxInside = 0;
  std::vector<std::pair<ImageFormat, ImageSize>> asked;
  int enteredNow() {
    std::lock_guard lock(mu);
    return entered;
  }
  // Opens the gate for good; waiting decodes wake up and later ones pass straight through.
  void release() {
    std::lock_guard lock(mu);
    open = true;
    cv.notify_all();
  }
};

// Adds the decode gate and restores the fetch limits, so its tests may change limits and leave by
// a failed assertion without affecting the next one.
class MarkdownImageTest : public MarkdownViewTest {
 protected:
  void SetUp() override {
    // A skip in the base returns from that call alone. The lines below still run, so TearDown has
    // saved limits to restore.
    MarkdownViewTest::SetUp();
    saved_ = mdview::imageFetchLimits();
    // The observer owns a share of the gate, so a decode that is still waiting does not depend on
    // the fixture's lifetime.
    pexaro::setImageDecodeObserver([gate = gate_](ImageFormat f, ImageSize s) {
      std::unique_lock lock(gate->mu);
      ++gate->entered;
      gate->asked.emplace_back(f, s);
      gate->maxInside = std::max(gate->maxInside, ++gate->inside);
      // Waiting releases the mutex, so further decodes can enter and be counted while the first
      // ones stand at the gate.
      gate->cv.wait(lock, [&] { return gate->open; });
      --gate->inside;
    });
  }
  void TearDown() override {
    // First, because a test that failed with the gate closed would leave decodes waiting for ever.
    gate_->release();
    pexaro::setImageDecodeObserver(nullptr);
    mdview::setImageFetchLimits(saved_);
  }
  mdview::ImageFetchLimits saved_;
  std::shared_ptr<DecodeGate> gate_ = std::make_shared<DecodeGate>();
};

TEST_F(MarkdownImageTest, OnlyPublicWebAddressesAreFetched) {
  // Loopback and private hosts appear in many spellings: one decimal number, hexadecimal or
  // missing parts, percent-encoding, IPv4 mapped into IPv6, mixed case, and behind a user name. A
  // trailing dot is no reason to refuse a public name, while names without a dot and local
  // suffixes are refused.
  const std::pair<const char*, bool> cases[] = {
      {"https://cdn.pexaro.com.br/figuras/a.png", true},
      {"http://93.184.216.34/a.png", true},
      {"https://[2606:4700::1111]/a.svg", true},
      {"https://example.com./a.png", true},
      {"ftp://example.com/a.png", false},
      {"file:///etc/passwd", false},
      {"http://127.0.0.1/a.png", false},
      {"http://127.8.9.10:8080/a.png", false},
      {"http://localhost/a.png", false},
      {"http://api.localhost/a.png", false},
      {"http://LOCALHOST./a.png", false},
      {"http://[::1]/a.png", false},
      {"http://[::ffff:127.0.0.1]/a.png", false},
      {"http://[::ffff:c0a8:1]/a.png", false},
      {"http://[fd12:3456::1]/a.png", false},
      {"http://[fe80::1]/a.png", false},
      {"http://0.0.0.0/a.png", false},
      {"http://10.0.0.5/a.png", false},
      {"http://172.16.3.4/a.png", false},
      {"http://192.168.0.1/a.png", false},
      {"http://169.254.169.254/latest/meta-data", false},
      {"http://100.64.0.1/a.png", false},
      {"http://2130706433/a.png", false},
      {"http://127.1/a.png", false},
      {"http://0x7f.0.0.1/a.png", false},
      {"http://%31%32%37.0.0.1/a.png", false},
      {"http://user:pw@192.168.1.1/a.png", false},
      {"http://roteador/a.png", false},
      {"http://impressora.local/a.png", false},
      {"http://nas.home.arpa/a.png", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(mdview::isPublicImageUrl(url), ok) << url;
}

TEST_F(MarkdownImageTest, EveryRedirectHopPassesTheSameCheck) {
  ImageServer server;
  // Not on the allowed list, so its loopback address counts as private even though the first
  // server's does not.
  ImageServer inner(false);  // a loopback service the answer must not reach
  // The base has no path, so the last colon is the one in front of the port.
  std::string innerPort = inner.url("").substr(inner.url("").rfind(':') + 1);
  const struct {
    std::string target;
    bool ok;
  } cases[] = {
      {"/pic.png", true},
      {inner.url("/pic.png"), false},
      {"http://localhost:" + innerPort + "/pic.png", false},
      {"http://[::ffff:127.0.0.1]:" + innerPort + "/pic.png", false},
      {"http://192.168.77.1/pic.png", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& c : cases) {
    // Escaping keeps the target's own colons, slashes and brackets from being read as part of the
    // outer address.
    gchar* escaped = g_uri_escape_string(c.target.c_str(), nullptr, TRUE);
    std::string url = server.url("/to?u=") + escaped;
    g_free(escaped);
    // Makes each case start without remembered results, good or bad.
    mdview::clearImageCache();
    EXPECT_EQ(loadNow(url) != nullptr, c.ok) << c.target;
  }
  // Zero requests is stronger than a null image: the connection was not made at all, rather than
  // its answer being thrown away.
  EXPECT_EQ(inner.hits("/pic.png"), 0) << "a redirect reached a loopback service";
  // A server that redirects forever is given up after the allowed number of hops.
  auto limits = mdview::imageFetchLimits();
  EXPECT_EQ(loadNow(server.url("/loop")), nullptr);
  // The first request plus the permitted redirects: a limit of 3 would give 4 hits.
  EXPECT_EQ(server.hits("/loop"), limits.maxRedirects + 1);
}

TEST_F(MarkdownImageTest, ATricklingServerIsCutOffAtTheImageDeadline) {
  ImageServer server;
  auto limits = mdview::imageFetchLimits();
  // At one byte per 50 ms about twelve bytes arrive before this deadline, so the transfer is cut
  // while data is still flowing.
  limits.deadline = std::chrono::milliseconds(600);
  mdview::setImageFetchLimits(limits);
  // A byte every 50 ms would keep a per-read time-out from ever firing.
  bool done = false;
  std::optional<std::string> got = "x";
  mdview::fetchBytes(server.url("/trickle.png"), 1u << 20, [&](auto bytes) {
    got = bytes;
    done = true;
  });
  ASSERT_TRUE(test::runUntil([&] { return done; }));
  EXPECT_FALSE(got);
  // The cut-off request is not tried a second time.
  EXPECT_EQ(server.hits("/trickle.png"), 1);
}

TEST_F(MarkdownImageTest, OversizedHeadersAreRefusedAndRastersDecodeAtTheShownSize) {
  ImageServer server;
  // The declared size alone is enough to refuse it, which the count of zero decodes on the next
  // line confirms.
  EXPECT_EQ(loadNow(server.url("/huge.png")), nullptr);
  EXPECT_EQ(gate_->enteredNow(), 0) << "the decoder saw a picture over the budget";

  // No size given: shrunk to the reading width of 480, decoded at it.
  auto wide = loadNow(server.url("/wide.png"));
  ASSERT_NE(wide, nullptr);
  // The picture keeps reporting its natural width although its pixels are stored smaller.
  EXPECT_EQ(wide->width, 2000);
  // 2000 x 1000 scaled by 0.24 gives 480 x 240.
  EXPECT_EQ(gdk_pixbuf_get_width(wide->pixbuf), 480);
  EXPECT_EQ(gdk_pixbuf_get_height(wide->pixbuf), 240);
  // A width from the Markdown and a screen of scale 2.
  auto sized = loadNow(server.url("/wide.png"), {100.0, std::nullopt, 2});
  ASSERT_NE(sized, nullptr);
  // A width of 100 on a screen of scale 2 needs 200 device pixels.
  EXPECT_EQ(gdk_pixbuf_get_width(sized->pixbuf), 200);
  std::lock_guard lock(gate_->mu);
  // Two entries: the refused picture left none, and the second request for the same address was
  // decoded anew instead of stretching the 480 px result.
  ASSERT_EQ(gate_->asked.size(), 2u);
  EXPECT_EQ(gate_->asked[0].second, (ImageSize{480, 240}));
  EXPECT_EQ(gate_->asked[1].second, (ImageSize{200, 100}));
}

TEST_F(MarkdownImageTest, ADocumentDecodesAtMostTwoImagesAtOnce) {
  ImageServer server;
  {
    // Closed before the view exists, so the first decode already has to wait.
    std::lock_guard lock(gate_->mu);
    gate_->open = false;
  }
  MarkdownView view;
  std::string text = "Figuras:";
  // Different queries make five separate addresses, so one cached result cannot serve them all,
  // while the server answers them with the same picture.
  for (int i = 0; i < 5; ++i)
    text += " ![f](" + server.url("/pic.png?n=" + std::to_string(i)) + ")";
  view.setText(text);
  view.flush();
  auto images = all<mdview::MdImageView>(view);
  ASSERT_EQ(images.size(), 5u);
  ASSERT_TRUE(test::runUntil([&] { return gate_->enteredNow() == 2; }));
  // Here the time-out is the expected outcome: for 300 ms no third decode may start while two are
  // held.
  EXPECT_FALSE(
      test::runUntil([&] { return gate_->enteredNow() > 2; }, std::chrono::milliseconds(300)));
  gate_->release();
  ASSERT_TRUE(test::runUntil([&] {
    return std::all_of(images.begin(), images.end(),
                       [](auto* i) { return i->state() == mdview::MdImageView::State::ready; });
  }));
  EXPECT_EQ(gate_->enteredNow(), 5);
  EXPECT_EQ(gate_->maxInside, 2);
  // The view's own record has to agree with what the gate measured.
  EXPECT_EQ(view.imageDecodes().maxActive(), 2);
}

// The encoder returns a zero-terminated string that the caller must free, so it is copied into the
// result first.
std::string dataUrlOf(const std::string& type, const std::string& bytes) {
  gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out = "data:" + type + ";base64," + b64;
  g_free(b64);
  return out;
}

TEST_F(MarkdownImageTest, DataUrlImagesAreShownWithinTheSameBudget) {
  std::string png;
  {
    auto pix = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 2, 2);
    pix->fill(0x8B45A3FF);
    gchar* buf = nullptr;
    gsize len = 0;
    gdk_pixbuf_save_to_buffer(pix->gobj(), &buf, &len, "png", nullptr, nullptr);
    png.assign(buf, len);
    g_free(buf);
  }
  // The same oversized header as the server sends, this time inside the text itself, so that the
  // size check is tested without a fetch.
  std::string huge("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
  huge += std::string(420, '\x11');
  const struct {
    const char* name;
    std::string url;
    mdview::MdImageView::State state;
  } cases[] = {
      {"base64 png", dataUrlOf("image/png", png), mdview::MdImageView::State::ready},
      {"percent-encoded svg",
       "data:image/svg+xml;utf8,%3Csvg%20xmlns='http://www.w3.org/2000/svg'%20width='40'%20"
       "height='20'%3E%3Crect%20width='40'%20height='20'%20fill='%238B45A3'/%3E%3C/svg%3E",
       mdview::MdImageView::State::ready},
      {"not an image type", dataUrlOf("text/html", "<b>oi</b>"),
       mdview::MdImageView::State::failed},
      {"broken base64", "data:image/png;base64,iVBO*R=w", mdview::MdImageView::State::failed},
      {"no comma", "data:image/png;base64", mdview::MdImageView::State::failed},
      {"header over the budget", dataUrlOf("image/png", huge), mdview::MdImageView::State::failed},
  };
  for (const auto& c : cases) {
    MarkdownView view;
    view.setText("Figura: ![f](" + c.url + ")");
    view.flush();
    auto images = all<mdview::MdImageView>(view);
    ASSERT_EQ(images.size(), 1u) << c.name;
    // Even without a network the state may settle later, so the test waits for it instead of
    // reading it at once.
    ASSERT_TRUE(test::runUntil([&] {
      return images[0]->state() != mdview::MdImageView::State::loading;
    })) << c.name;
    EXPECT_EQ(images[0]->state(), c.state) << c.name;
  }
  std::lock_guard lock(gate_->mu);
  // The SVG does not pass the raster decoder, and the others fail before a decode begins, the last
  // one on its declared size.
  ASSERT_EQ(gate_->asked.size(), 1u) << "only the PNG reaches a raster decoder";
  // A picture smaller than the reading width is decoded at its own size, not enlarged.
  EXPECT_EQ(gate_->asked[0].second, (ImageSize{2, 2}));
}

TEST_F(MarkdownImageTest, DataUrlBytesKeepTheNewestThirtyTwoWithinThirtyTwoMiB) {
  // Forty different texts against room for 32, so the first eight, 0 to 7, must have been dropped.
  for (int i = 0; i < 40; ++i)
    mdview::dataUrlBytes(dataUrlOf("image/png", "figura " + std::to_string(i)), 1u << 20);
  EXPECT_EQ(mdview::dataUrlCacheEntries(), 32u);
  auto again = mdview::dataUrlBytes(dataUrlOf("image/png", "figura 39"), 1u << 20);
  EXPECT_EQ(*again, "figura 39");
  // Five blocks of 7 MiB make 35 MiB and exceed the limit, while four make 28 MiB and fit. Hence
  // the lower bound of four entries below.
  constexpr size_t kSeven = 7u << 20;
  for (char c : {'a', 'b', 'c', 'd', 'e'}) {
    auto bytes = mdview::dataUrlBytes(dataUrlOf("image/png", std::string(kSeven, c)), 8u << 20);
    EXPECT_EQ(bytes->size(), kSeven);
  }
  EXPECT_LE(mdview::dataUrlCacheBytes(), 32u << 20);
  EXPECT_GE(mdview::dataUrlCacheEntries(), 4u);
  // Over the cap: empty, like any bytes no decoder takes.
  EXPECT_TRUE(mdview::dataUrlBytes(dataUrlOf("image/png", std::string(2048, 'x')), 1024)->empty());
}

TEST_F(MarkdownViewTest, CodeFencesNamedPython3OrShellscriptAreHighlighted) {
  const auto& languages = codeLanguages();
  // Pairs a fence name with another name of the same language, in several spellings of upper and
  // lower case.
  struct Case {
    const char* fence;
    const char* grammar;
  } cases[] = {{"python3", "python"},
               {"Python3", "python"},
               {"PYTHON3", "py"},
               {"shellscript", "bash"},
               {"ShellScript", "sh"}};
  for (const Case& c : cases) {
    auto grammar = languages.lookup(c.fence);
    ASSERT_NE(grammar, nullptr) << c.fence;
    // Compares grammar pointers, so both names must lead to the same grammar object and not to two
    // equal ones.
    EXPECT_EQ(grammar, languages.lookup(c.grammar)) << c.fence;
    MarkdownView view;
    view.setText(std::string("```") + c.fence + "\nx = 1  # um\n```");
    view.flush();
    auto fields = all<CodeField>(view);
    ASSERT_EQ(fields.size(), 1u) << c.fence;
    EXPECT_TRUE(fields[0]->highlighted()) << c.fence;
  }
  // The digit is not simply cut off: a name that is not registered finds nothing.
  EXPECT_EQ(languages.lookup("python4"), nullptr);
}

// Owns a cairo image surface and frees it with itself. Callers pass coordinates inside the
// surface, as at() does not check them.
struct Pixels {
  cairo_surface_t* surface;
  int w, h;
  Pixels(int width, int height) : w(width), h(height) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  }
  ~Pixels() { cairo_surface_destroy(surface); }
  std::uint32_t at(int x, int y) const {
    // Finishes pending drawing before the memory is read directly. Rows are then stepped by the
    // stride, which is in bytes and may exceed four times the width.
    cairo_surface_flush(surface);
    auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
  }
};

// The placeholder painted into a w x h box, with the icon in pure red.
std::unique_ptr<Pixels> placeholder(int w, int h, bool failed, double progress) {
  auto p = std::make_unique<Pixels>(w, h);
  cairo_t* cr = cairo_create(p->surface);
  // Fill, a second colour and the icon colour are all different, so a pixel's value tells which
  // part painted it.
  mdview::paintImagePlaceholder(cr, w, h, {Color(0xFF202020), Color(0xFF808080), Color(0xFFFF0000)},
                                failed, progress);
  cairo_destroy(cr);
  return p;
}

// Takes solid ink and drops soft edges: an even blend of the red with the dark fill has a red part
// of about 143, below the limit of 160.
bool mostlyRed(std::uint32_t argb) {
  return (argb >> 16 & 0xFF) > 0xA0 && (argb >> 8 & 0xFF) < 0x60;
}

TEST_F(MarkdownViewTest, ImagePlaceholdersDrawTheirGlyphAndTheLoadingBar) {
  constexpr std::uint32_t kIcon = 0xFFFF0000, kFill = 0xFF202020;
  struct Case {
    int w, h;
    bool failed;
    double progress;
  } cases[] = {{80, 80, false, 1}, {40, 40, false, 1}, {80, 80, false, 0.5}, {80, 80, true, 1}};
  for (const Case& c : cases) {
    auto p = placeholder(c.w, c.h, c.failed, c.progress);
    const std::string name = std::to_string(c.w) + (c.failed ? " failed" : " loading") + " " +
                             std::to_string(c.progress);
    // The bar: 5 px high along the bottom, over the progress share of the width.
    const int bar = c.failed ? 0 : static_cast<int>(c.w * c.progress);
    // For w = 80 at progress 0.5 the bar ends at 40, so the samples at 1 and 20 must be red and
    // those at 42 and 78 must not. A failed box has a bar of 0, so no sample may match.
    for (int y = c.h - 5; y < c.h; ++y) {
      for (int x : {1, c.w / 4, c.w / 2 + 2, c.w - 2})
        EXPECT_EQ(p->at(x, y) == kIcon, x < bar) << name << " at " << x << "," << y;
    }
    // The row just above the bar is still background, which fixes the bar's height at 5.
    EXPECT_EQ(p->at(2, c.h - 6), kFill) << name;
    // The glyph: red ink centred in the box above the bar, about as tall as the glyph's size
    // (the smaller of the box and 35 px).
    int top = c.h, bottom = -1, left = c.w, right = -1;
    // Leaves out the bar and a one-pixel border, so the box found below belongs to the glyph
    // alone.
    for (int y = 1; y < c.h - 5; ++y)
      for (int x = 1; x < c.w - 1; ++x)
        if (mostlyRed(p->at(x, y))) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
        }
    // bottom keeps its start value of -1 when no red pixel was found.
    ASSERT_GE(bottom, 0) << name << ": no glyph";
    // 35 in each of the cases listed, so the ink must be more than 24.5 and at most 35 px tall.
    const double size = std::min({c.w, c.h, 35}) * 1.0;
    EXPECT_GT(bottom - top + 1, 0.7 * size) << name;
    EXPECT_LE(bottom - top + 1, size) << name;
    // Both ends are inclusive, hence the + 1: rows 22 to 56 have their middle at 39.5, within 1.5
    // of 40.
    EXPECT_NEAR((top + bottom + 1) / 2.0, c.h / 2.0, 1.5) << name;
    EXPECT_NEAR((left + right + 1) / 2.0, c.w / 2.0, 1.5) << name;
  }
  // Loading and failure show different glyphs.
  auto loading = placeholder(80, 80, false, 0), failed = placeholder(80, 80, true, 0);
  int differ = 0;
  // Stops at row 75 to leave the bar's rows out, so a difference can come from the glyphs only.
  for (int y = 0; y < 75; ++y)
    for (int x = 0; x < 80; ++x) differ += loading->at(x, y) != failed->at(x, y);
  EXPECT_GT(differ, 20);
}

}  // namespace
