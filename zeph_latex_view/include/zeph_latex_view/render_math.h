#pragma once
// The render box of one laid-out formula: geometry, ink, selection and spoken pieces. Free of
// gtkmm so it runs headless; the math view widget forwards its requests to GTK.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zeph_latex/layout/hit_test.h"
#include "zeph_latex_view/math_theme.h"
#include "zeph_latex_view/text_fonts.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace zeph::latex {

class MathPainter;
struct MathLayout;

struct LocalRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const LocalRect&) const = default;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

enum class SelectionStatus { none, collapsed, uncollapsed };
enum class SelectionResult { none, previous, next, end };

struct SelectionPoint {
  double x = 0, y = 0, lineHeight = 0;
  bool leftHandle = true;
  bool operator==(const SelectionPoint&) const = default;
};

struct SelectionGeometry {
  SelectionStatus status = SelectionStatus::none;
  std::vector<LocalRect> rects;
  std::optional<SelectionPoint> start, end;
  bool hasContent = true;
  bool operator==(const SelectionGeometry&) const = default;
};

struct SelectionEvent {
  enum class Kind { selectAll, clear, selectWord, startEdge, endEdge, granular, directional };
  Kind kind = Kind::selectAll;
  double x = 0, y = 0;  // local position for word and edge events
  bool forward = true;
  bool extendEnd = true;
};

// One node of the spoken tree: a label on a rectangle.
struct SemanticsNode {
  std::string label;
  LocalRect rect;
  std::vector<std::shared_ptr<SemanticsNode>> children;
};

// Speech for a formula source; defaultSpeech is the front end's English reading (toSpeech).
using SpeechFn = std::function<std::string(const ParseResult&)>;
std::string defaultSpeech(const ParseResult& result);

class RenderMath {
 public:
  struct Args {
    std::shared_ptr<const MathLayout> layout;
    std::shared_ptr<const ParseResult> result;
    double fontSize = 16;
    std::uint32_t color = 0xFF000000;
    MathPainter* painter = nullptr;
    double devicePixelRatio = 0;
    bool bold = false;
    ClassStyles classStyles{};
    std::uint32_t selectionColor = 0x6633B5E5;
  };
  explicit RenderMath(Args args);
  ~RenderMath();

  // What a change asks of the widget.
  std::function<void()> onRelayout, onRepaint, onSemantics;

  void setMathLayout(std::shared_ptr<const MathLayout> layout);
  void setResult(std::shared_ptr<const ParseResult> result);
  void setFontSize(double size);
  void setColor(std::uint32_t argb);
  void setPainter(MathPainter* painter);
  void setSelectionColor(std::uint32_t argb);
  void setDevicePixelRatio(double r);
  void setBold(bool b);
  void setClassStyles(const ClassStyles& styles);
  void setFocusSpan(std::optional<SourceSpan> span);

  const MathLayout& mathLayout() const { return *layout_; }
  const ParseResult& result() const { return *result_; }
  // Whether the selection units were built (they wait for a selection to start).
  bool selectionUnitsBuilt() const { return units_.has_value(); }
  double fontSize() const { return fontSize_; }

  // Geometry in logical pixels.
  double ascent() const;
  double descent() const;
  double numbersWidth() const;
  double naturalWidth() const;
  bool numbersLeft() const;
  std::pair<double, double> origin() const;
  std::pair<double, double> sizeFor(double minW, double maxW, double minH, double maxH) const;
  void performLayout(double width, double height);
  double width() const { return width_; }
  double height() const { return height_; }
  LocalRect toLocal(const EmRect& r) const;
  std::optional<LocalRect> partRect(SourceSpan span) const;

  // Painting at the box's top-left corner (ox, oy).
  void paint(cairo_t* cr, double ox, double oy);
  int inkRecordings() const { return inkRecordings_; }
  void attach();
  void detach();

  // Parts, units and selection.
  const std::vector<MathPart>& parts();
  const std::vector<SelectionUnit>& units();
  std::vector<int> unitLines();
  SelectionResult dispatchSelectionEvent(const SelectionEvent& e);
  std::optional<std::string> getSelectedContent();
  const SelectionGeometry& value() const { return value_; }
  std::optional<int> selectionStart() const { return selStart_; }
  std::optional<int> selectionEnd() const { return selEnd_; }
  int addListener(std::function<void()> fn);
  void removeListener(int id);
  std::pair<int, SelectionResult> boundaryAt(double x, double y);

  // Speech.
  void setSpeech(SpeechFn fn) { speech_ = std::move(fn); }
  const std::string& label();
  // The children of the box's accessibility node; empty when the box has one plain piece.
  std::vector<std::shared_ptr<SemanticsNode>> assembleSemantics();
  int speechParses() const { return speechParses_; }

 private:
  void clearSelection();
  void updateGeometry();
  void setGeometry(SelectionGeometry g);
  std::vector<LocalRect> selectionRects(int from, int to);
  void request(const std::function<void()>& fn) {
    if (fn) fn();
  }
  std::vector<std::shared_ptr<SemanticsNode>> semanticsFor(const std::vector<MathPart>& parts,
                                                           int depth);
  const std::string& speak(SourceSpan span);
  std::vector<MathPart> painted(const std::vector<MathPart>& parts) const;
  void paintInk(cairo_t* cr, double ox, double oy, double e);

  std::shared_ptr<const MathLayout> layout_;
  std::shared_ptr<const ParseResult> result_;
  double fontSize_;
  std::uint32_t color_;
  MathPainter* painter_;
  double dpr_;
  bool bold_;
  ClassStyles classStyles_;
  std::uint32_t selectionColor_;
  std::optional<SourceSpan> focusSpan_;
  double width_ = 0, height_ = 0;
  bool hasSize_ = false;

  std::optional<std::string> label_;
  std::optional<std::vector<MathPart>> parts_;
  std::optional<std::vector<SelectionUnit>> units_;
  std::optional<bool> hasUnits_;
  std::optional<int> selStart_, selEnd_;
  std::map<int, std::function<void()>> listeners_;
  int nextListener_ = 0;
  SelectionGeometry value_;

  cairo_surface_t* ink_ = nullptr;
  std::tuple<const void*, double, std::uint32_t, double, double, const void*, int> inkKey_;
  int inkRecordings_ = 0;
  int fontListener_ = -1;

  SpeechFn speech_;
  std::map<std::u16string, std::string> speechCache_;
  std::map<std::tuple<int, int, int, int>, std::shared_ptr<SemanticsNode>> semanticsNodes_;
  std::map<std::tuple<int, int, int>, int> occurrences_;
  int speechParses_ = 0;
};

}  // namespace zeph::latex
