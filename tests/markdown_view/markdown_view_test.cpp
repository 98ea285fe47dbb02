#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtkmm.h>
#include <libsoup/soup.h>

#include "core/markdown_view/code_field.h"
#include "core/markdown_view/markdown_view.h"
#include "core/markdown_view/md_image.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/rich_paragraph.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "zeph_highlight/language_registry.h"
#include "zeph_latex_view/math_view.h"

namespace {

using namespace pexaro;
namespace fs = std::filesystem;

// A 2x2 PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xFD, 0xD4, 0x9A,
    0x73, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x08, 0x18, 0xFE, 0x03, 0x00, 0x3C, 0x06, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='60' viewBox='0 0 120 60'>"
    "<rect width='120' height='60' rx='8' fill='#8B45A3'/><circle cx='30' cy='30' r='18' "
    "fill='#ECC855'/></svg>";

// Loopback image server: /ok.svg, /pic.png (a real PNG made by gdk-pixbuf), /missing.png (404),
// /slow.svg (answers after 700 ms), /big.png (over the cap), /hang.png (never answers).
class ImageServer {
 public:
  ImageServer() {
    server_ = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server_, nullptr, &ImageServer::handle, this, nullptr);
    GError* error = nullptr;
    soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error);
    if (error) g_error_free(error);
    GSList* uris = soup_server_get_uris(server_);
    if (uris) {
      char* s = g_uri_to_string(static_cast<GUri*>(uris->data));
      base_ = s;
      g_free(s);
      if (!base_.empty() && base_.back() == '/') base_.pop_back();
    }
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    auto pix = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 160, 90);
    pix->fill(0x29B6F6FF);
    gchar* buf = nullptr;
    gsize len = 0;
    gdk_pixbuf_save_to_buffer(pix->gobj(), &buf, &len, "png", nullptr, nullptr);
    png_.assign(buf, len);
    g_free(buf);
  }
  ~ImageServer() {
    soup_server_disconnect(server_);
    g_object_unref(server_);
  }
  std::string url(const std::string& path) const { return base_ + path; }
  int hits(const std::string& path) const {
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }

 private:
  static void handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                     gpointer self) {
    auto* s = static_cast<ImageServer*>(self);
    std::string p = path;
    ++s->hits_[p];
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
      reply("image/png", std::string(3u << 20, 'x'));
    } else if (p == "/slow.svg") {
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
    } else {
      soup_server_message_set_status(msg, 404, nullptr);
    }
  }
  SoupServer* server_ = nullptr;
  std::string base_;
  std::string png_;
  std::map<std::string, int> hits_;
};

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
  explicit Page(Gtk::Widget& child, bool dark) {
    box.set_name(dark ? "md-page-dark" : "md-page-light");
    css->load_from_data(dark ? "#md-page-dark { background-color: #121212; }"
                             : "#md-page-light { background-color: #FAF8FC; }");
    box.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    child.set_margin_start(16);
    child.set_margin_end(16);
    child.set_margin_top(16);
    child.set_margin_bottom(16);
    box.add(child);
    box.show_all();
  }
};

fs::path shotDir() {
  fs::path d = fs::path(PEXARO_BINARY_DIR) / "tests" / "markdown_view_shots";
  fs::create_directories(d);
  return d;
}

template <class T>
std::vector<T*> all(Gtk::Widget& root) {
  std::vector<T*> out;
  for (auto* w : test::findAllWidgets(root, [](Gtk::Widget& w) { return dynamic_cast<T*>(&w); }))
    out.push_back(dynamic_cast<T*>(w));
  return out;
}

int countNamed(Gtk::Widget& root, const std::string& name) {
  return static_cast<int>(
      test::findAllWidgets(root, [&](Gtk::Widget& w) { return w.get_name() == name; }).size());
}

void motionAt(RichParagraph& p, double x, double y) {
  GdkEvent* e = gdk_event_new(GDK_MOTION_NOTIFY);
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
  for (RichParagraph* p : area.paragraphs()) {
    auto at = p->plainText().find(fragment);
    if (at == std::string::npos) continue;
    auto rect = p->layout()->index_to_pos(static_cast<int>(at));
    motionAt(*p, rect.get_x() / PANGO_SCALE + 3, rect.get_y() / PANGO_SCALE + 4);
    return p->hoveredLink() >= 0;
  }
  return false;
}

void streamInto(MarkdownView& view, const std::string& text, size_t chunk) {
  for (size_t i = 0; i < text.size(); i += chunk) {
    view.appendText(text.substr(i, chunk));
    view.flush();
  }
}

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
  streamInto(view, text, 40);
  // Held-back syntax at the tail is released after the hold time.
  test::runUntil([&] { return !view.arriving(); }, std::chrono::milliseconds(2000));
  test::runUntil([&] { return false; }, std::chrono::milliseconds(1600));
  view.flush();
  EXPECT_EQ(view.text(), text);

  EXPECT_EQ(countNamed(view, "md-heading"), 2);
  EXPECT_EQ(countNamed(view, "md-quote"), 1);
  EXPECT_EQ(countNamed(view, "md-alert"), 2);
  EXPECT_EQ(countNamed(view, "md-code-block"), 1);
  EXPECT_EQ(countNamed(view, "md-table"), 1);
  EXPECT_EQ(countNamed(view, "md-check"), 2);
  EXPECT_EQ(countNamed(view, "md-number"), 3);
  EXPECT_GE(countNamed(view, "md-bullet"), 3);  // nested bullets
  EXPECT_EQ(countNamed(view, "md-display-formula"), 1);
  // Formulas are typeset: inline ones on the text line, the display one on its own.
  EXPECT_EQ(countNamed(view, "md-inline-formula"), 1);
  EXPECT_EQ(all<zeph::latex::MathView>(view).size(), 2u);
  EXPECT_EQ(countNamed(view, "md-source-tag"), 1);
  EXPECT_EQ(countNamed(view, "md-rule"), 1);
  ASSERT_EQ(all<mdview::MdImageView>(view).size(), 4u);

  // Images settle: the vector and the photo load, the 404 breaks, the slow one arrives later.
  auto images = all<mdview::MdImageView>(view);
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
  EXPECT_EQ(code->code(), "def velocidade(d, t):\n    return d / t  # metros por segundo");

  for (bool dark : {true, false}) {
    MarkdownViewOptions o;
    o.dark = dark;
    view.setOptions(o);
    view.flush();
    test::runUntil([&] {
      auto imgs = all<mdview::MdImageView>(view);
      return std::none_of(imgs.begin(), imgs.end(),
                          [](auto* i) { return i->state() == S::loading; });
    });
    Page page(view, dark);
    int narrowHeight = 0;
    for (int width : {360, 900}) {
      Gtk::OffscreenWindow window;
      window.set_size_request(width, -1);
      window.add(page.box);
      window.show_all();
      test::processGtkEvents();
      // The pointer rests on the link: it takes the hover colour in the picture.
      ASSERT_TRUE(hoverText(view, "apostila"));
      test::processGtkEvents();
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
      window.remove();
    }
  }
}

TEST_F(MarkdownViewTest, StreamingRebuildsOnlyTheGrowingSegment) {
  MarkdownView view;
  view.setText("# Um\n\nPrimeiro parágrafo.\n\n");
  view.flush();
  auto* firstHeading = test::findWidgetByName(view, "md-heading");
  ASSERT_NE(firstHeading, nullptr);
  long long before = view.segmentBuilds();
  streamInto(view, "Segundo parágrafo que cresce aos poucos enquanto a resposta chega.", 8);
  EXPECT_EQ(test::findWidgetByName(view, "md-heading"), firstHeading);
  // One build per chunk for the growing tail, none for the finished segments.
  EXPECT_LE(view.segmentBuilds() - before, 9);
  EXPECT_TRUE(view.arriving());
  EXPECT_TRUE(test::runUntil([&] { return !view.arriving(); }));
}

TEST_F(MarkdownViewTest, ArrivingAnswerIsBusyForScreenReadersUntilItSettles) {
  MarkdownView view;
  AtkObject* column = view.column().get_accessible()->gobj();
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
  EXPECT_EQ(view.semanticsLabel(), "Primeiro parágrafo.\nSegundo parágrafo ainda chegando");
  ASSERT_TRUE(test::runUntil([&] { return !view.busy(); }));
  EXPECT_EQ(atk_object_get_role(column), ownRole);
  // Replacing the text is no arrival.
  view.setText("Outro texto.");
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
  EXPECT_TRUE(all<zeph::latex::MathView>(view).empty());
  EXPECT_NE(view.paragraphs().front()->plainText().find("\\naoexiste{x}"), std::string::npos);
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
  ASSERT_EQ(tags.size(), 2u);
  Page page(view, false);
  Gtk::OffscreenWindow window;
  window.set_size_request(400, -1);
  window.add(page.box);
  window.show_all();
  test::processGtkEvents();
  // A 20 px disc with 2 px around it.
  EXPECT_EQ(tags[0]->get_allocated_width(), 24);
  EXPECT_EQ(tags[0]->get_allocated_height(), 24);
  for (auto* tag : tags) {
    GdkEvent* e = gdk_event_new(GDK_BUTTON_RELEASE);
    e->button.window = GDK_WINDOW(g_object_ref(tag->get_window()->gobj()));
    e->button.send_event = TRUE;
    e->button.button = 1;
    gtk_widget_event(tag->gobj(), e);
    gdk_event_free(e);
  }
  // Only the tag whose label has a definition opens anything.
  ASSERT_EQ(tapped.size(), 1u);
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
  test::renderWidget(page.box, 400, 200);
  EXPECT_EQ(fields[0]->copyButton().get_tooltip_text(), "Copy code");
  test::click(fields[0]->copyButton());
  EXPECT_TRUE(fields[0]->copiedShown());
  EXPECT_EQ(fields[0]->copyButton().get_tooltip_text(), "Copied!");
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "console.log(1)");
  auto badge = test::findWidgetByName(view, "md-code-language");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(test::widgetText(*badge), "js");
  EXPECT_TRUE(test::runUntil([&] { return !fields[0]->copiedShown(); }));
  page.box.remove();
}

void sendButton(RichParagraph& p, GdkEventType type, double x, double y) {
  GdkEvent* e = gdk_event_new(type);
  e->button.window = GDK_WINDOW(g_object_ref(p.get_window()->gobj()));
  e->button.send_event = TRUE;
  e->button.x = x;
  e->button.y = y;
  e->button.button = 1;
  if (type == GDK_BUTTON_RELEASE) e->button.state = GDK_BUTTON1_MASK;
  gtk_widget_event(GTK_WIDGET(p.gobj()), e);
  gdk_event_free(e);
}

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
  test::processGtkEvents();
  auto paras = view.paragraphs();
  ASSERT_GE(paras.size(), 4u);
  RichParagraph& first = *paras.front();
  RichParagraph& last = *paras.back();
  int lx = 0, ly = 0;
  last.translate_coordinates(first, last.get_allocated_width() - 1, last.get_allocated_height() - 2,
                             lx, ly);
  sendButton(first, GDK_BUTTON_PRESS, 0, 2);
  sendMotion(first, 20, 10);
  sendMotion(first, lx, ly);
  sendButton(first, GDK_BUTTON_RELEASE, lx, ly);
  std::string selected = view.selectedText();
  EXPECT_NE(selected.find("Antes da fórmula."), std::string::npos) << selected;
  EXPECT_NE(selected.find("a^2 + b^2"), std::string::npos) << selected;
  EXPECT_NE(selected.find("int x = 1;"), std::string::npos) << selected;
  EXPECT_NE(selected.find("Depois."), std::string::npos) << selected;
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
  auto rect = p.layout()->index_to_pos(static_cast<int>(p.plainText().find("site")));
  ASSERT_TRUE(p.activateAt(rect.get_x() / PANGO_SCALE + 2, rect.get_y() / PANGO_SCALE + 4));
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_EQ(tapped[0], "https://pexaro.com.br|o site");

  auto* viewport =
      dynamic_cast<Gtk::ScrolledWindow*>(test::findWidgetByName(view, "md-table-viewport"));
  ASSERT_NE(viewport, nullptr);
  auto adj = viewport->get_hadjustment();
  EXPECT_GT(adj->get_upper(), adj->get_page_size() + 50);
  window.remove();
}

TEST_F(MarkdownViewTest, ImageFetchesAreBoundedAndFailuresRetryLater) {
  ImageServer server;
  auto limits = mdview::imageFetchLimits();
  auto tight = limits;
  tight.rasterBytes = 1u << 20;
  tight.connect = std::chrono::milliseconds(400);
  tight.retryAfter = std::chrono::milliseconds(300);
  mdview::setImageFetchLimits(tight);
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
    ASSERT_TRUE(test::runUntil([&] { return done; }, std::chrono::milliseconds(5000))) << c.path;
    EXPECT_EQ(got != nullptr, c.ok) << c.path;
  }
  // Other schemes are never fetched.
  bool done = false;
  std::optional<std::string> bytes = "x";
  mdview::fetchBytes("file:///etc/passwd", 1000, [&](auto b) {
    bytes = b;
    done = true;
  });
  ASSERT_TRUE(test::runUntil([&] { return done; }));
  EXPECT_FALSE(bytes);
  // A failure is retried once its short memory has passed.
  int before = server.hits("/missing.png");
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  done = false;
  mdview::loadImage(server.url("/missing.png"), [&](auto) { done = true; });
  ASSERT_TRUE(test::runUntil([&] { return done; }));
  EXPECT_EQ(server.hits("/missing.png"), before + 1);
  mdview::setImageFetchLimits(limits);
}

}  // namespace

namespace {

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
  std::string more(600, 'x');
  view.appendText("\n\n" + more);
  view.flush();
  EXPECT_EQ(shownText(view).find(more), std::string::npos);  // not all at once
  EXPECT_TRUE(test::runUntil([&] { return shownText(view).find(more) != std::string::npos; },
                             std::chrono::milliseconds(5000)));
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
  ASSERT_TRUE(test::runUntil([&] { return shownText(view).find(body) != std::string::npos; },
                             std::chrono::milliseconds(5000)));
  view.setText("Começo.\n\n" + body + " final");
  view.flush();
  EXPECT_NE(shownText(view).find(body), std::string::npos);  // not revealed again
  EXPECT_TRUE(
      test::runUntil([&] { return shownText(view).find(body + " final") != std::string::npos; },
                     std::chrono::milliseconds(5000)));
  view.setText("Começo.\n\n" + std::string(600, 'y'));
  view.flush();
  EXPECT_EQ(shownText(view).find("Começo."), std::string::npos);
  EXPECT_TRUE(test::runUntil(
      [&] { return shownText(view).find(std::string(600, 'y')) != std::string::npos; },
      std::chrono::milliseconds(5000)));
  window.remove();
}

}  // namespace

namespace {

// What a view shows, formulas and code included.
std::string shownState(pexaro::MarkdownView& view) {
  return shownText(view) + "|" + std::to_string(countNamed(view, "md-display-formula")) + "|" +
         std::to_string(countNamed(view, "md-code-block"));
}

// A view that got `text` in two pieces, so that it counts as streamed as well.
std::string shownAtOnce(const std::string& text) {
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
  for (size_t chunk : {3u, 7u}) {
    MarkdownView view;
    for (size_t at = 0; at < text.size(); at += chunk) {
      view.appendText(text.substr(at, chunk));
      view.flush();
      std::string prefix = text.substr(0, at + chunk);
      ASSERT_EQ(shownState(view), shownAtOnce(prefix)) << "chunk " << chunk << " at " << at;
    }
  }
}

TEST_F(MarkdownViewTest, ReplacedTextIsPreparedAgainFromTheStart) {
  MarkdownView view;
  streamInto(view, "Antes $$x\n\ndepois", 4);
  // An earlier part changes: the rewrite of the first "$$" has to be undone.
  view.setText("Agora $x$\n\ndepois $$y$$");
  view.flush();
  EXPECT_EQ(shownState(view), shownAtOnce("Agora $x$\n\ndepois $$y$$"));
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
  view.setText("# Um\n\nDois e meio.\n\nTr\xC3\xAAs.\n\nQuatro.");
  view.flush();
  EXPECT_EQ(shownText(view), "Um\nDois e meio.\nTr\xC3\xAAs.\nQuatro.\n");
  EXPECT_EQ(shownState(view), shownAtOnce("# Um\n\nDois e meio.\n\nTr\xC3\xAAs.\n\nQuatro."));
}

}  // namespace

namespace {

// Many more segments than fit in one of the column's pages, so views are spread over several.
std::string manyParagraphs(int n, int edited = -1) {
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
  view.setText(manyParagraphs(60));
  view.flush();
  EXPECT_EQ(shownState(view), shownAtOnce(manyParagraphs(60)));
  view.appendText("Fim.");
  view.flush();
  EXPECT_EQ(shownState(view), shownAtOnce(manyParagraphs(60) + "Fim."));
}

}  // namespace

namespace {

TEST_F(MarkdownViewTest, CodeFencesNamedPython3OrShellscriptAreHighlighted) {
  const auto& languages = codeLanguages();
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
    EXPECT_EQ(grammar, languages.lookup(c.grammar)) << c.fence;
    MarkdownView view;
    view.setText(std::string("```") + c.fence + "\nx = 1  # um\n```");
    view.flush();
    auto fields = all<CodeField>(view);
    ASSERT_EQ(fields.size(), 1u) << c.fence;
    EXPECT_TRUE(fields[0]->highlighted()) << c.fence;
  }
  EXPECT_EQ(languages.lookup("python4"), nullptr);
}

struct Pixels {
  cairo_surface_t* surface;
  int w, h;
  Pixels(int width, int height) : w(width), h(height) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  }
  ~Pixels() { cairo_surface_destroy(surface); }
  std::uint32_t at(int x, int y) const {
    cairo_surface_flush(surface);
    auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
  }
};

// The placeholder painted into a w x h box, with the icon in pure red.
std::unique_ptr<Pixels> placeholder(int w, int h, bool failed, double progress) {
  auto p = std::make_unique<Pixels>(w, h);
  cairo_t* cr = cairo_create(p->surface);
  mdview::paintImagePlaceholder(cr, w, h, {Color(0xFF202020), Color(0xFF808080), Color(0xFFFF0000)},
                                failed, progress);
  cairo_destroy(cr);
  return p;
}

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
    for (int y = c.h - 5; y < c.h; ++y) {
      for (int x : {1, c.w / 4, c.w / 2 + 2, c.w - 2})
        EXPECT_EQ(p->at(x, y) == kIcon, x < bar) << name << " at " << x << "," << y;
    }
    EXPECT_EQ(p->at(2, c.h - 6), kFill) << name;
    // The glyph: red ink centred in the box above the bar, about as tall as the glyph's size
    // (the smaller of the box and 35 px).
    int top = c.h, bottom = -1, left = c.w, right = -1;
    for (int y = 1; y < c.h - 5; ++y)
      for (int x = 1; x < c.w - 1; ++x)
        if (mostlyRed(p->at(x, y))) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
        }
    ASSERT_GE(bottom, 0) << name << ": no glyph";
    const double size = std::min({c.w, c.h, 35}) * 1.0;
    EXPECT_GT(bottom - top + 1, 0.7 * size) << name;
    EXPECT_LE(bottom - top + 1, size) << name;
    EXPECT_NEAR((top + bottom + 1) / 2.0, c.h / 2.0, 1.5) << name;
    EXPECT_NEAR((left + right + 1) / 2.0, c.w / 2.0, 1.5) << name;
  }
  // Loading and failure show different glyphs.
  auto loading = placeholder(80, 80, false, 0), failed = placeholder(80, 80, true, 0);
  int differ = 0;
  for (int y = 0; y < 75; ++y)
    for (int x = 0; x < 80; ++x) differ += loading->at(x, y) != failed->at(x, y);
  EXPECT_GT(differ, 20);
}

}  // namespace
