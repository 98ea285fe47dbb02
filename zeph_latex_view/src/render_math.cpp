#include "zeph_latex_view/render_math.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>
#include <cmath>

#include "zeph_latex/layout/engine.h"
#include "zeph_latex/layout/items.h"
#include "zeph_latex/output/speech.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/engine_font.h"
#include "zeph_latex_view/math_painter.h"
#include "zeph_latex_view/pixel_grid.h"

namespace zeph::latex {

namespace {

std::string utf8Of(const std::u16string& s) {
  gchar* c = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(s.data()),
                             static_cast<glong>(s.size()), nullptr, nullptr, nullptr);
  std::string out = c ? c : "";
  g_free(c);
  return out;
}

double nanMax(double a, double b) {
  return std::isnan(a) || std::isnan(b) ? NAN : std::max(a, b);
}

}  // namespace

std::string defaultSpeech(const ParseResult& result) {
  return utf8Of(toSpeech(result));
}

RenderMath::RenderMath(Args a)
    : layout_(std::move(a.layout)),
      result_(std::move(a.result)),
      fontSize_(a.fontSize),
      color_(a.color),
      painter_(a.painter),
      dpr_(a.devicePixelRatio),
      bold_(a.bold),
      classStyles_(std::move(a.classStyles)),
      selectionColor_(a.selectionColor),
      speech_(defaultSpeech) {}

RenderMath::~RenderMath() {
  detach();
  listeners_.clear();
  if (ink_) cairo_surface_destroy(ink_);
}

void RenderMath::attach() {
  if (fontListener_ >= 0) return;
  fontListener_ = EngineFont::loadedFonts().addListener([this] { request(onRepaint); });
}

void RenderMath::detach() {
  if (fontListener_ < 0) return;
  EngineFont::loadedFonts().removeListener(fontListener_);
  fontListener_ = -1;
}

void RenderMath::setMathLayout(std::shared_ptr<const MathLayout> layout) {
  if (layout == layout_) return;
  layout_ = std::move(layout);
  units_.reset();
  hasUnits_.reset();
  parts_.reset();
  clearSelection();
  request(onRelayout);
  request(onSemantics);
}

void RenderMath::setResult(std::shared_ptr<const ParseResult> result) {
  if (result == result_) return;
  result_ = std::move(result);
  label_.reset();
  units_.reset();
  hasUnits_.reset();
  parts_.reset();
  clearSelection();
  request(onSemantics);
}

void RenderMath::setFontSize(double size) {
  if (size == fontSize_) return;  // NaN always counts as a change
  fontSize_ = size;
  request(onRelayout);
}
void RenderMath::setColor(std::uint32_t argb) {
  if (argb == color_) return;
  color_ = argb;
  request(onRepaint);
}
void RenderMath::setPainter(MathPainter* p) {
  if (p == painter_) return;
  painter_ = p;
  request(onRepaint);
}
void RenderMath::setSelectionColor(std::uint32_t argb) {
  if (argb == selectionColor_) return;
  selectionColor_ = argb;
  request(onRepaint);
}
void RenderMath::setDevicePixelRatio(double r) {
  if (r == dpr_) return;
  dpr_ = r;
  request(onRepaint);
}
void RenderMath::setBold(bool b) {
  if (b == bold_) return;
  bold_ = b;
  request(onRepaint);
}
void RenderMath::setClassStyles(const ClassStyles& s) {
  if (s == classStyles_) return;
  classStyles_ = s;
  request(onRepaint);
}
void RenderMath::setFocusSpan(std::optional<SourceSpan> span) {
  if (span == focusSpan_) return;
  focusSpan_ = span;
  request(onRepaint);
}

double RenderMath::ascent() const {
  double a = layout_->box.height;
  for (const auto& n : layout_->numbers) a = nanMax(a, n.box.height - n.y);
  return a * fontSize_;
}
double RenderMath::descent() const {
  double d = layout_->box.depth;
  for (const auto& n : layout_->numbers) d = nanMax(d, n.box.depth + n.y);
  return d * fontSize_;
}
double RenderMath::numbersWidth() const {
  if (layout_->numbers.empty()) return 0;
  double w = 0;
  for (const auto& n : layout_->numbers) w = std::max(w, n.box.width);
  return w * fontSize_;
}
double RenderMath::naturalWidth() const {
  double w = layout_->box.width * fontSize_;
  double n = numbersWidth();
  return n != 0 ? w + fontSize_ + n : w;
}
bool RenderMath::numbersLeft() const {
  return layout_->leqno() != layout_->rtl;
}
std::pair<double, double> RenderMath::origin() const {
  double n = numbersWidth();
  double x = numbersLeft() && n != 0 ? n + fontSize_ : 0;
  return {x, ascent()};
}
std::pair<double, double> RenderMath::sizeFor(double minW, double maxW, double minH,
                                              double maxH) const {
  return {std::clamp(naturalWidth(), minW, maxW), std::clamp(ascent() + descent(), minH, maxH)};
}
void RenderMath::performLayout(double w, double h) {
  width_ = w;
  height_ = h;
  hasSize_ = true;
  updateGeometry();
}

LocalRect RenderMath::toLocal(const EmRect& r) const {
  auto [x, y] = origin();
  return {r.left * fontSize_ + x, r.top * fontSize_ + y, r.right * fontSize_ + x,
          r.bottom * fontSize_ + y};
}

std::optional<LocalRect> RenderMath::partRect(SourceSpan span) const {
  std::optional<EmRect> acc;
  for (const auto& item : *layout_->box.items) {
    if (!item.info || !item.info->span) continue;
    SourceSpan s = *item.info->span;
    if (s.start == s.end || s.start < span.start || s.end > span.end) continue;
    if (auto b = itemBounds(item)) acc = acc ? acc->unite(*b) : *b;
  }
  if (!acc) return std::nullopt;
  return toLocal(*acc);
}

void RenderMath::paintInk(cairo_t* cr, double ox, double oy, double e) {
  decltype(inkKey_) key{layout_->box.items.get(),     fontSize_, color_, e, dpr_, painter_,
                        MathPainter::fontGeneration()};
  if (!ink_ || key != inkKey_) {
    if (ink_) cairo_surface_destroy(ink_);
    ink_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* rc = cairo_create(ink_);
    if (painter_) painter_->paint(rc, 0, 0, *layout_->box.items, color_, dpr_, e, fontSize_);
    cairo_destroy(rc);
    inkKey_ = key;
    ++inkRecordings_;
  }
  cairo_save(cr);
  cairo_translate(cr, ox, oy);
  cairo_set_source_surface(cr, ink_, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void RenderMath::paint(cairo_t* cr, double ox, double oy) {
  PixelGrid grid{dpr_};
  auto [lx, ly] = origin();
  double fx = grid.snap(ox + lx), fy = grid.snap(oy + ly);
  bool clip = width_ < naturalWidth() - 0.5;
  if (clip) {
    cairo_save(cr);
    cairo_rectangle(cr, ox, oy, width_, height_);
    cairo_clip(cr);
  }
  if (selStart_ && selEnd_ && *selStart_ != *selEnd_) {
    auto c = selectionColor_;
    cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                          (c & 255) / 255.0, ((c >> 24) & 255) / 255.0);
    for (const auto& r : value_.rects)
      cairo_rectangle(cr, r.left + ox, r.top + oy, r.width(), r.height());
    cairo_fill(cr);
  }
  double e = bold_ ? 0.025 : 0;
  if (classStyles_.empty()) {
    paintInk(cr, fx, fy, e);
  } else {
    // Later classes override earlier ones.
    auto styleOf = [&](const ItemInfo* info) -> const MathClassStyle* {
      if (!info || !info->classes) return nullptr;
      for (auto it = info->classes->rbegin(); it != info->classes->rend(); ++it)
        if (auto f = classStyles_.find(*it); f != classStyles_.end()) return &f->second;
      return nullptr;
    };
    std::vector<DisplayItem> main, emphasised;
    for (const auto& item : *layout_->box.items) {
      auto st = styleOf(item.info.get());
      DisplayItem it = item;
      if (st && st->color && !item.as<ImageItem>()) {
        it.color = LatexColor(*st->color);
        if (auto p = it.as<PathItem>()) {
          PathItem q = *p;
          q.source.reset();  // recoloured glyph paths are drawn from their outline
          it.shape = q;
        }
      }
      (st && st->bold ? emphasised : main).push_back(std::move(it));
    }
    if (painter_) {
      painter_->paint(cr, fx, fy, main, color_, dpr_, e, fontSize_);
      if (!emphasised.empty())
        painter_->paint(cr, fx, fy, emphasised, color_, dpr_, 0.03 + e, fontSize_);
    }
  }
  if (focusSpan_) {
    if (auto r = partRect(*focusSpan_)) {
      double g = 0.1 * fontSize_, rad = 0.15 * fontSize_;
      double x0 = r->left - g + ox, y0 = r->top - g + oy, x1 = r->right + g + ox,
             y1 = r->bottom + g + oy;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x1 - rad, y0 + rad, rad, -M_PI / 2, 0);
      cairo_arc(cr, x1 - rad, y1 - rad, rad, 0, M_PI / 2);
      cairo_arc(cr, x0 + rad, y1 - rad, rad, M_PI / 2, M_PI);
      cairo_arc(cr, x0 + rad, y0 + rad, rad, M_PI, 3 * M_PI / 2);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 30 / 255.0, 136 / 255.0, 229 / 255.0, 1);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }
  for (const auto& n : layout_->numbers) {
    double x = ox + (numbersLeft() ? 0 : width_ - n.box.width * fontSize_);
    double y = fy + n.y * fontSize_;
    if (painter_)
      painter_->paint(cr, grid.snap(x), grid.snap(y), *n.box.items, color_, dpr_, e, fontSize_);
  }
  if (clip) cairo_restore(cr);
}

// ---- parts and units

std::vector<MathPart> RenderMath::painted(const std::vector<MathPart>& parts) const {
  std::vector<MathPart> out;
  for (const auto& p : parts) {
    auto r = partRect(p.node->span);
    if (!r || !(r->left < r->right) || !(r->top < r->bottom)) continue;
    out.push_back({p.node, painted(p.children)});
  }
  return out;
}

const std::vector<MathPart>& RenderMath::parts() {
  if (!parts_) parts_ = painted(mathParts(*result_));
  return *parts_;
}

const std::vector<SelectionUnit>& RenderMath::units() {
  if (!units_) units_ = deepSelectionUnits(*result_, *layout_);
  return *units_;
}

void RenderMath::clearSelection() {
  selStart_.reset();
  selEnd_.reset();
  if (hasSize_) updateGeometry();
}

int RenderMath::addListener(std::function<void()> fn) {
  listeners_[++nextListener_] = std::move(fn);
  return nextListener_;
}
void RenderMath::removeListener(int id) {
  listeners_.erase(id);
}

void RenderMath::setGeometry(SelectionGeometry g) {
  if (g == value_) return;
  value_ = std::move(g);
  auto copy = listeners_;
  for (auto& [id, fn] : copy) fn();
}

std::vector<int> RenderMath::unitLines() {
  const auto& u = units();
  std::vector<int> lines(u.size(), 0);
  bool rtl = layout_->rtl;
  int line = 0;
  std::size_t i = 0;
  std::optional<EmRect> prev;
  while (i < u.size()) {
    auto top = [&](std::size_t k) { return u[k].path.empty() ? u[k].node : u[k].path.front(); };
    std::size_t j = i;
    EmRect r = u[i].rect;
    while (j + 1 < u.size() && top(j + 1) == top(i)) r = r.unite(u[++j].rect);
    if (prev) {
      bool leftOf = rtl ? r.right > prev->right + 0.01 : r.left < prev->left - 0.01;
      if (leftOf && r.top >= prev->bottom - 0.01) ++line;
    }
    for (std::size_t k = i; k <= j; ++k) lines[k] = line;
    prev = r;
    i = j + 1;
  }
  return lines;
}

std::vector<LocalRect> RenderMath::selectionRects(int from, int to) {
  std::vector<LocalRect> out;
  if (from >= to) return out;
  const auto& u = units();
  SourceSpan span = selectedSpan(u, from, to);
  std::vector<LocalRect> ink;
  for (const auto& item : *layout_->box.items) {
    if (!item.info || !item.info->span) continue;
    SourceSpan s = *item.info->span;
    if (s.start == s.end || s.start < span.start || s.end > span.end) continue;
    if (auto b = itemBounds(item)) ink.push_back(toLocal(*b));
  }
  std::map<const MathNode*, LocalRect> top;
  for (const auto& s : selectionUnits(*result_, *layout_)) top[s.node.get()] = toLocal(s.rect);
  auto lines = unitLines();
  auto unite = [](std::optional<LocalRect>& a, const LocalRect& b) {
    if (!a) {
      a = b;
    } else {
      a = LocalRect{std::min(a->left, b.left), std::min(a->top, b.top), std::max(a->right, b.right),
                    std::max(a->bottom, b.bottom)};
    }
  };
  for (int L = lines[from]; L <= lines[to - 1]; ++L) {
    std::optional<LocalRect> band, extent;
    for (std::size_t k = 0; k < u.size(); ++k) {
      if (lines[k] != L) continue;
      const MathNode* t = u[k].path.empty() ? u[k].node.get() : u[k].path.front().get();
      auto it = top.find(t);
      unite(band, it != top.end() ? it->second : toLocal(u[k].rect));
      if (static_cast<int>(k) >= from && static_cast<int>(k) < to)
        unite(extent, toLocal(u[k].rect));
    }
    if (!extent || !band) continue;
    for (const auto& r : ink) {
      double c = (r.top + r.bottom) / 2;
      if (band->top <= c && c <= band->bottom) unite(extent, r);
    }
    out.push_back({extent->left, band->top, extent->right, band->bottom});
  }
  return out;
}

void RenderMath::updateGeometry() {
  SelectionGeometry g;
  if (!selStart_ || !selEnd_) {
    // Layout passes here on every size change: the units, whose paths cost the formula's size
    // times its depth, are built only once a selection starts.
    if (!hasUnits_) hasUnits_ = units_ ? !units_->empty() : hasSelectionUnits(*result_, *layout_);
    g.hasContent = *hasUnits_;
    setGeometry(g);
    request(onRepaint);
    return;
  }
  const auto& u = units();
  g.hasContent = !u.empty();
  int n = static_cast<int>(u.size());
  int lo = std::min(*selStart_, *selEnd_), hi = std::min(std::max(*selStart_, *selEnd_), n);
  g.rects = selectionRects(lo, hi);
  bool rtl = layout_->rtl;
  double lh = 0.9 * (ascent() + descent());
  auto pos = [&](int i) -> SelectionPoint {
    if (u.empty()) return {0, height_, lh, true};
    if (i < n) {
      auto r = toLocal(u[i].rect);
      return {rtl ? r.right : r.left, r.bottom, lh, true};
    }
    auto r = toLocal(u.back().rect);
    return {rtl ? r.left : r.right, r.bottom, lh, true};
  };
  auto s = pos(*selStart_), e = pos(*selEnd_);
  bool forward = *selEnd_ >= *selStart_;
  s.leftHandle = forward;
  e.leftHandle = !forward;
  g.start = s;
  g.end = e;
  g.status = *selStart_ == *selEnd_ ? SelectionStatus::collapsed : SelectionStatus::uncollapsed;
  setGeometry(g);
  request(onRepaint);
}

std::pair<int, SelectionResult> RenderMath::boundaryAt(double x, double y) {
  const auto& u = units();
  int n = static_cast<int>(u.size());
  if (u.empty()) return {0, SelectionResult::next};
  std::vector<LocalRect> rs;
  double top = INFINITY, bottom = -INFINITY;
  for (const auto& unit : u) {
    rs.push_back(toLocal(unit.rect));
    top = std::min(top, rs.back().top);
    bottom = std::max(bottom, rs.back().bottom);
  }
  if (y < top) return {0, SelectionResult::previous};
  if (y > bottom) return {n, SelectionResult::next};
  std::vector<int> row;
  for (int k = 0; k < n; ++k)
    if (rs[k].top <= y && y <= rs[k].bottom) row.push_back(k);
  if (row.empty()) {
    int best = 0;
    double bd = INFINITY;
    for (int k = 0; k < n; ++k) {
      double d = std::abs((rs[k].top + rs[k].bottom) / 2 - y);
      if (d < bd) {
        bd = d;
        best = k;
      }
    }
    row.push_back(best);
  }
  bool rtl = layout_->rtl;
  for (int k : row) {
    double c = (rs[k].left + rs[k].right) / 2;
    if (rtl ? x > c : x < c) {
      if (k == 0 && (rtl ? x > rs[k].right : x < rs[k].left)) return {0, SelectionResult::previous};
      return {k, SelectionResult::end};
    }
  }
  int last = row.back();
  bool beyond = rtl ? x < rs[last].left : x > rs[last].right;
  return {last + 1, last == n - 1 && beyond ? SelectionResult::next : SelectionResult::end};
}

SelectionResult RenderMath::dispatchSelectionEvent(const SelectionEvent& e) {
  int n = static_cast<int>(units().size());
  using K = SelectionEvent::Kind;
  switch (e.kind) {
    case K::selectAll:
      selStart_ = 0;
      selEnd_ = n;
      updateGeometry();
      return SelectionResult::none;
    case K::clear:
      clearSelection();
      return SelectionResult::none;
    case K::selectWord:
      if (e.x >= 0 && e.x < width_ && e.y >= 0 && e.y < height_) {
        selStart_ = 0;
        selEnd_ = n;
        updateGeometry();
        return SelectionResult::end;
      }
      return e.y < 0 || e.x < 0 ? SelectionResult::previous : SelectionResult::next;
    case K::startEdge:
    case K::endEdge: {
      auto [i, r] = boundaryAt(e.x, e.y);
      if (e.kind == K::startEdge) {
        selStart_ = i;
        if (!selEnd_) selEnd_ = i;
      } else {
        selEnd_ = i;
        if (!selStart_) selStart_ = i;
      }
      updateGeometry();
      return r;
    }
    case K::granular: {
      auto& moving = e.extendEnd ? selEnd_ : selStart_;
      auto& other = e.extendEnd ? selStart_ : selEnd_;
      int c = moving.value_or(e.forward ? 0 : n) + (e.forward ? 1 : -1);
      SelectionResult r = c > n   ? SelectionResult::next
                          : c < 0 ? SelectionResult::previous
                                  : SelectionResult::end;
      moving = std::clamp(c, 0, n);
      if (!other) other = moving;
      updateGeometry();
      return r;
    }
    case K::directional: {
      auto& moving = e.extendEnd ? selEnd_ : selStart_;
      auto& other = e.extendEnd ? selStart_ : selEnd_;
      moving = e.forward ? n : 0;
      if (!other) other = moving;
      updateGeometry();
      return e.forward ? SelectionResult::next : SelectionResult::previous;
    }
  }
  return SelectionResult::none;
}

std::optional<std::string> RenderMath::getSelectedContent() {
  const auto& u = units();
  if (!selStart_ || !selEnd_ || *selStart_ == *selEnd_ || u.empty()) return std::nullopt;
  int n = static_cast<int>(u.size());
  int lo = std::min(*selStart_, *selEnd_), hi = std::min(std::max(*selStart_, *selEnd_), n);
  if (lo >= hi) return std::nullopt;
  bool whole = lo == 0 && hi == n;
  std::u16string text;
  if (whole) {
    text = result_->source().input();
  } else {
    SourceSpan s = result_->originalSpan(selectedSpan(u, lo, hi));
    const auto& in = result_->source().input();
    int a = std::clamp(s.start, 0, static_cast<int>(in.size()));
    int b = std::clamp(s.end, a, static_cast<int>(in.size()));
    text = in.substr(a, b - a);
  }
  return MathCopyFormat::latex().convert(utf8Of(text), whole);
}

// ---- speech

const std::string& RenderMath::label() {
  if (!label_) label_ = speech_(*result_);
  return *label_;
}

const std::string& RenderMath::speak(SourceSpan span) {
  const auto& text = result_->source().text();
  int a = std::clamp(span.start, 0, static_cast<int>(text.size()));
  int b = std::clamp(span.end, a, static_cast<int>(text.size()));
  auto piece = text.substr(a, b - a);
  auto it = speechCache_.find(piece);
  if (it != speechCache_.end()) return it->second;
  ++speechParses_;
  auto r = parseLatex(piece);
  return speechCache_[piece] = speech_(r);
}

std::vector<std::shared_ptr<SemanticsNode>> RenderMath::semanticsFor(
    const std::vector<MathPart>& parts, int depth) {
  std::vector<std::shared_ptr<SemanticsNode>> out;
  for (const auto& p : parts) {
    auto s = p.node->span;
    int occ = ++occurrences_[{s.start, s.end, depth}] - 1;
    auto& node = semanticsNodes_[{s.start, s.end, depth, occ}];
    if (!node) node = std::make_shared<SemanticsNode>();
    node->rect = partRect(s).value_or(LocalRect{});
    node->label = speak(s);
    node->children.clear();
    if (p.children.size() >= 2 && depth < 6) node->children = semanticsFor(p.children, depth + 1);
    out.push_back(node);
  }
  return out;
}

std::vector<std::shared_ptr<SemanticsNode>> RenderMath::assembleSemantics() {
  const auto& ps = parts();
  if (ps.empty() || (ps.size() == 1 && ps[0].children.size() < 2)) return {};
  const auto& list = ps.size() >= 2 ? ps : ps[0].children;
  occurrences_.clear();
  return semanticsFor(list, 0);
}

}  // namespace zeph::latex
