// The math view on screen: a page of inline and display formulas, fonts loading late, speech.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>

#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/engine_font.h"
#include "zeph_latex_view/math_view.h"
#include "zeph_latex_view/render_math.h"

using namespace zeph::latex;

namespace {

const char* kInline[] = {"x^2+y^2=r^2",
                         "\\frac{a}{b}",
                         "\\sqrt{2}",
                         "e^{i\\pi}+1=0",
                         "\\alpha+\\beta",
                         "\\sum_{k=1}^n k",
                         "\\int_0^1 f(x)\\,dx",
                         "a_{ij}",
                         "\\left(\\frac{1}{2}\\right)",
                         "\\vec{v}",
                         "\\log_2 8=3",
                         "\\sin^2\\theta",
                         "\\binom{n}{k}",
                         "x\\le y",
                         "\\pi r^2",
                         "\\Delta t",
                         "n!",
                         "\\overline{AB}",
                         "\\lim_{x\\to 0}",
                         "10^{-3}",
                         "\\text{área}=b\\cdot h",
                         "\\sqrt[3]{27}",
                         "f'(x)",
                         "\\mathbb{R}",
                         "|x|<1",
                         "\\cos 60^\\circ",
                         "\\hat{y}",
                         "a\\ne b",
                         "\\infty",
                         "3\\times 4"};
const char* kDisplay[] = {"x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}\\tag{1}",
                          "\\int_a^b f(x)\\,dx=F(b)-F(a)\\tag{2}",
                          "\\sum_{n=1}^{\\infty}\\frac{1}{n^2}=\\frac{\\pi^2}{6}\\tag{3}",
                          "\\vec{F}=m\\vec{a}\\tag{4}",
                          "E=mc^2\\tag{5}",
                          "\\lim_{n\\to\\infty}\\left(1+\\frac{1}{n}\\right)^n=e\\tag{6}",
                          "\\frac{d}{dx}\\sin x=\\cos x\\tag{7}",
                          "a^2+b^2=c^2\\tag{8}",
                          "\\sqrt{\\frac{a+b}{c}}\\tag{9}",
                          "\\prod_{k=1}^n k=n!\\tag{10}"};

MathView::Style style(bool display, std::uint32_t color = 0xFF1A1A1A) {
  MathView::Style s;
  s.displayMode = display;
  s.fontSize = 18;
  s.color = color;
  return s;
}

struct Page {
  Gtk::Box root{Gtk::ORIENTATION_VERTICAL, 10};
  std::vector<MathView*> views;
  explicit Page(bool dark) {
    std::uint32_t ink = dark ? 0xFFEDEDED : 0xFF1A1A1A;
    auto css = Gtk::CssProvider::create();
    css->load_from_data(dark ? "box.page{background:#15171c;} label{color:#ededed;}"
                             : "box.page{background:#ffffff;} label{color:#1a1a1a;}");
    root.get_style_context()->add_class("page");
    root.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    root.set_border_width(16);
    for (int row = 0; row < 6; ++row) {
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      line->set_baseline_position(Gtk::BASELINE_POSITION_CENTER);
      for (int k = 0; k < 5; ++k) {
        auto* text = Gtk::make_managed<Gtk::Label>(k == 0 ? "Veja que" : "e também");
        text->set_valign(Gtk::ALIGN_BASELINE);
        text->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        auto* v = Gtk::make_managed<MathView>(kInline[row * 5 + k], style(false, ink));
        line->pack_start(*text, Gtk::PACK_SHRINK);
        line->pack_start(*v, Gtk::PACK_SHRINK);
        views.push_back(v);
      }
      root.pack_start(*line, Gtk::PACK_SHRINK);
    }
    for (const char* d : kDisplay) {
      auto* v = Gtk::make_managed<MathView>(d, style(true, ink));
      v->set_hexpand(true);
      root.pack_start(*v, Gtk::PACK_SHRINK);
      views.push_back(v);
    }
    root.show_all();
  }
};

std::filesystem::path out(const std::string& name) {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "screenshots" / "formulaview";
  std::filesystem::create_directories(dir);
  return dir / name;
}

}  // namespace

TEST(MathViewPage, FortyFormulasRenderInlineAndDisplay) {
  for (bool dark : {false, true}) {
    Page page(dark);
    ASSERT_EQ(page.views.size(), 40u);
    for (auto* v : page.views) EXPECT_FALSE(v->showsError()) << v->source();
    for (int width : {480, 960}) {
      std::string name =
          std::string("page-") + (dark ? "dark-" : "light-") + std::to_string(width) + ".png";
      auto img = pexaro::test::renderWidget(page.root, width, 900);
      ASSERT_FALSE(img.empty());
      EXPECT_FALSE(img.isUniform());
      pexaro::test::renderToPng(page.root, out(name), width, 900);
    }
    // Inline formulas sit on the text baseline: the label and the view share it.
    auto* line = dynamic_cast<Gtk::Box*>(page.root.get_children()[0]);
    auto kids = line->get_children();
    auto* first = dynamic_cast<MathView*>(kids[1]);
    EXPECT_GE(first->get_allocated_baseline(), 0);
    // Display formulas with numbers are as wide as the page row and have ink.
    auto* eq = page.views.back();
    EXPECT_GT(eq->get_allocated_width(), 300);
    auto img = pexaro::test::renderWidget(*eq, 900, 80);
    EXPECT_GT(img.countDifferent(0), 100u);
  }
}

TEST(MathViewPage, LateFontKeepsGeometry) {
  MathView v("\\left[\\frac{x^2}{1+\\sqrt{y}}\\right]_{0}^{1}", style(true));
  v.show();
  int w1, w2, h1, h2, tmp;
  v.get_preferred_width(tmp, w1);
  v.get_preferred_height(tmp, h1);
  auto before = pexaro::test::renderWidget(v, w1, h1);
  EngineFont::of(MathFont::latinModern()).waitSettled();
  ASSERT_TRUE(EngineFont::of(MathFont::latinModern()).isLoaded());
  v.get_preferred_width(tmp, w2);
  v.get_preferred_height(tmp, h2);
  EXPECT_EQ(w1, w2);
  EXPECT_EQ(h1, h2);
  auto after = pexaro::test::renderWidget(v, w2, h2);
  EXPECT_EQ(before.width, after.width);
  EXPECT_GT(after.countDifferent(0), 50u);
}

TEST(MathViewPage, ErrorsShowSourceAndAccessibleLabelsSpeak) {
  MathView bad("\\frac{1}{\\naoexiste}", style(false));
  ASSERT_TRUE(bad.result()->hasErrors());
  EXPECT_TRUE(bad.showsError());
  auto img = pexaro::test::renderWidget(bad, 200, 40);
  EXPECT_GT(img.countDifferent(0), 10u);
  bad.setSource("\\frac{1}{2}");  // a corrected source recovers
  EXPECT_FALSE(bad.showsError());
  EXPECT_EQ(bad.get_accessible()->get_name(), "1 over 2");
  MathView sq("x^2", style(false));
  EXPECT_EQ(sq.get_accessible()->get_name(), "x squared");
  sq.selectAll();
  EXPECT_EQ(sq.selectedContent(), "x^2");
}

namespace {

std::string nameOf(AtkObject* o) {
  const char* n = atk_object_get_name(o);
  return n ? n : "";
}

}  // namespace

TEST(MathViewAccessible, PartsAreChildrenWithSpokenLabelsAndRectangles) {
  Gtk::Window win;
  win.set_default_size(320, 120);
  MathView view("\\frac{a+b}{c} = x", style(true));
  win.add(view);
  win.show_all();
  pexaro::test::renderWidget(win, 320, 120);
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);

  AtkObject* acc = view.get_accessible()->gobj();
  EXPECT_EQ(nameOf(acc),
            "the fraction with numerator a plus b and denominator c end fraction equals x");
  ASSERT_EQ(atk_object_get_n_accessible_children(acc), 3);
  AtkObject* frac = atk_object_ref_accessible_child(acc, 0);
  AtkObject* eq = atk_object_ref_accessible_child(acc, 1);
  EXPECT_EQ(nameOf(frac), "the fraction with numerator a plus b and denominator c end fraction");
  EXPECT_EQ(nameOf(eq), "equals");
  EXPECT_EQ(atk_object_get_parent(frac), acc);
  EXPECT_EQ(atk_object_get_index_in_parent(eq), 1);
  EXPECT_EQ(atk_object_get_role(eq), ATK_ROLE_TEXT);

  // The fraction is explored by its pieces: numerator and denominator, the numerator by its
  // symbols.
  ASSERT_EQ(atk_object_get_n_accessible_children(frac), 2);
  AtkObject* num = atk_object_ref_accessible_child(frac, 0);
  AtkObject* den = atk_object_ref_accessible_child(frac, 1);
  EXPECT_EQ(nameOf(num), "a plus b");
  EXPECT_EQ(nameOf(den), "c");
  EXPECT_EQ(atk_object_get_parent(num), frac);
  EXPECT_EQ(atk_object_get_n_accessible_children(num), 3);

  // Rectangles sit inside the widget: the numerator above the denominator.
  gint wx, wy, ww, wh, nx, ny, nw, nh, dx, dy, dw, dh;
  atk_component_get_extents(ATK_COMPONENT(acc), &wx, &wy, &ww, &wh, ATK_XY_WINDOW);
  atk_component_get_extents(ATK_COMPONENT(num), &nx, &ny, &nw, &nh, ATK_XY_WINDOW);
  atk_component_get_extents(ATK_COMPONENT(den), &dx, &dy, &dw, &dh, ATK_XY_WINDOW);
  EXPECT_GT(nw, 0);
  EXPECT_GT(nh, 0);
  EXPECT_GE(nx, wx);
  EXPECT_GE(ny, wy);
  EXPECT_LE(nx + nw, wx + ww);
  EXPECT_LE(dy + dh, wy + wh);
  EXPECT_LE(ny + nh, dy + 1);
  AtkStateSet* states = atk_object_ref_state_set(num);
  EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_SHOWING));
  g_object_unref(states);

  // Asking again hands out the same objects; a new source rebuilds the tree.
  AtkObject* again = atk_object_ref_accessible_child(acc, 0);
  EXPECT_EQ(again, frac);
  g_object_unref(again);
  view.setSource("x");
  EXPECT_EQ(nameOf(acc), "x");
  EXPECT_EQ(atk_object_get_n_accessible_children(acc), 0);
  view.setSource("\\naoexiste{");  // shown as source: no parts
  EXPECT_EQ(atk_object_get_n_accessible_children(acc), 0);
  // Objects a reader still holds stay valid after the tree moved on.
  EXPECT_EQ(nameOf(num), "a plus b");
  EXPECT_EQ(atk_object_get_parent(num), frac);
  for (AtkObject* o : {frac, eq, num, den}) g_object_unref(o);
}
