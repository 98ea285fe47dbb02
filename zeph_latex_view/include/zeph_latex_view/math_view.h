#pragma once
// The widget that shows one LaTeX formula, sitting on the text baseline when inline.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/drawingarea.h>

#include "zeph_latex/front/parse_options.h"
#include "zeph_latex_view/math_theme.h"
#include "zeph_latex_view/text_fonts.h"

namespace zeph::latex {

class ParseResult;
class PreparedFormula;
class RenderMath;
class MathFont;
struct MathLayout;
struct SemanticsNode;

class MathView : public Gtk::DrawingArea {
 public:
  // What one formula of a view may cost: beyond this many nodes the parse fails and the view
  // shows the source as text, so a hostile or runaway formula never holds the window for long.
  static constexpr int kMaxFormulaNodes = 20000;
  static ParseOptions boundedOptions() {
    ParseOptions o;
    o.maxNodes = kMaxFormulaNodes;
    return o;
  }
  struct Style {
    bool displayMode = true;
    double fontSize = 14;
    std::uint32_t color = 0xFF000000;
    std::uint32_t errorColor = 0xFFCC0000;
    bool highContrast = false;
    bool bold = false;
    ParseOptions options = boundedOptions();
    MathTextFonts textFonts;
    MathThemeData theme;
    // The math font formulas are set in; null is Latin Modern Math.
    const MathFont* mathFont = nullptr;
  };
  MathView(const std::string& utf8Source, Style style);
  ~MathView() override;

  void setSource(const std::string& utf8Source);
  void setStyle(const Style& style);
  const std::string& source() const { return source_; }
  const Style& style() const { return style_; }
  // Null while the source has errors or the layout failed.
  RenderMath* renderBox() { return box_.get(); }
  const std::shared_ptr<const ParseResult>& result() const { return result_; }
  bool showsError() const { return !box_; }
  int baseline() const;
  std::string spokenLabel();
  // The formula's parts as spoken nodes, the children of its accessible object; empty while
  // the source is shown.
  std::vector<std::shared_ptr<SemanticsNode>> semanticsTree();
  // How far below the widget's top the formula is painted.
  double paintOffsetY() const;

  // Selection as one piece inside a paragraph selection.
  void selectAll();
  void clearSelection();
  std::optional<std::string> selectedContent();

  // gtkmm 3 has no wrapper for this vfunc; it is installed on the class in C.
  void heightAndBaseline(int& minimum, int& natural, int& minimumBaseline,
                         int& naturalBaseline) const;

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_realize() override;
  void on_unrealize() override;
  void on_map() override;
  void on_unmap() override;
  bool on_button_press_event(GdkEventButton* e) override;
  bool on_motion_notify_event(GdkEventMotion* e) override;

 private:
  void compute();
  void build();
  void updateAccessible();
  std::string source_;
  Style style_;
  std::shared_ptr<const ParseResult> result_;
  std::shared_ptr<PreparedFormula> prepared_;
  std::unique_ptr<RenderMath> box_;
  // The view paints on its parent's window (a card may keep it in its painted image); the
  // pointer reaches it through this input-only window over its area.
  GdkWindow* eventWindow_ = nullptr;
  bool dragging_ = false;
};

}  // namespace zeph::latex
