/*
 * Implements the drawable items of a layout: affine maps over path commands, the metadata attached
 * to each item, and operations that return changed copies of items. Metadata is shared between
 * items through pointers, so a change goes through derived(), which makes a new ItemInfo and
 * leaves the old one alone. Node ids may be deferred: they are worked out on first request, and
 * derived infos ask the info that owns the computation. DisplayItem combines a colour, such an
 * info and one shape, and its decorate, translate and withInfo calls build on these rules.
 */
#include "zeph_latex/layout/items.h"

#include <functional>

#include "zeph_latex/font/math_font.h"
#include "zeph_latex/parser/parse_latex.h"

namespace zeph::latex {

// The product applies o first and this transform second. A point maps to x' = a*x + c*y + tx and
// y' = b*x + d*y + ty, so o's translation also passes through this matrix.
Affine Affine::times(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

PathCommand Affine::map(const PathCommand& cmd) const {
  PathCommand out = cmd;
  for (int i = 0; i < cmd.pointCount(); ++i) {
    const double x = cmd.p[2 * i], y = cmd.p[2 * i + 1];
    out.p[2 * i] = a * x + c * y + tx;
    out.p[2 * i + 1] = b * x + d * y + ty;
  }
  return out;
}

PathCommands Affine::path(const PathCommands& commands) const {
  PathCommands out;
  out.reserve(commands.size());
  for (const PathCommand& cmd : commands) out.push_back(map(cmd));
  return out;
}

std::size_t Affine::hash() const {
  std::size_t h = 0;
  for (double v : {a, b, c, d, tx, ty}) h = h * 31 + std::hash<double>()(v);
  return h;
}

// The first call resolves the id and drops its source; later calls return the stored value. Being
// const, it works on mutable members.
const std::optional<std::u16string>& DeferredId::value() const {
  if (compute_) {
    value_ = compute_();
    compute_ = nullptr;
  } else if (node_) {
    // The parse result is held weakly, so it may be gone by now. The node is only used while the
    // lock succeeds, and otherwise value_ stays as it was.
    if (auto r = result_.lock()) value_ = r->idOf(*node_).id;
    node_ = nullptr;
    result_.reset();
  }
  return value_;
}

namespace {
// Infos without classes share this one empty list, which saves an allocation for each and lets
// wrap() dereference classes without a null check.
const std::shared_ptr<const std::vector<std::u16string>>& noClasses() {
  static const auto empty = std::make_shared<const std::vector<std::u16string>>();
  return empty;
}
}  // namespace

ItemInfo::ItemInfo() : classes(noClasses()) {}

// A copy shares the id through idFrom_ instead of copying the deferred computation.
ItemInfo::ItemInfo(const ItemInfo& o)
    : std::enable_shared_from_this<ItemInfo>(),
      span(o.span),
      plainId(o.plainId),
      classes(o.classes),
      link(o.link),
      island(o.island) {}

InfoPtr ItemInfo::make(std::optional<SourceSpan> span, std::optional<std::u16string> id) {
  auto info = std::make_shared<ItemInfo>();
  info->span = span;
  info->plainId = std::move(id);
  return info;
}

InfoPtr ItemInfo::deferred(std::optional<SourceSpan> span,
                           std::function<std::optional<std::u16string>()> compute) {
  auto info = std::make_shared<ItemInfo>();
  info->span = span;
  info->hasDeferred_ = true;
  info->deferred_ = DeferredId(std::move(compute));
  return info;
}

InfoPtr ItemInfo::ofNode(std::optional<SourceSpan> span, std::weak_ptr<const ParseResult> result,
                         const MathNode* node) {
  auto info = std::make_shared<ItemInfo>();
  info->span = span;
  info->hasDeferred_ = true;
  info->deferred_ = DeferredId(std::move(result), node);
  return info;
}

// The order matters: a derived info has no computation of its own, so it must ask idFrom_ before
// falling back to plainId.
std::optional<std::u16string> ItemInfo::nodeId() const {
  if (idFrom_) return idFrom_->nodeId();
  if (hasDeferred_) return deferred_.value();
  return plainId;
}

// The id link points at the info that owns the deferred computation, not at the nearest copy, so a
// copy of a copy is still one step away. A plain id needs no link because the copy constructor
// takes it along. With a deferred id, this object must already be owned by a shared_ptr, or
// shared_from_this() throws.
std::shared_ptr<ItemInfo> ItemInfo::derived() const {
  auto info = std::make_shared<ItemInfo>(*this);
  if (idFrom_) {
    info->idFrom_ = idFrom_;
  } else if (hasDeferred_) {
    info->idFrom_ = shared_from_this();
  }
  return info;
}

InfoPtr ItemInfo::withSpan(std::optional<SourceSpan> s) const {
  auto info = derived();
  info->span = s;
  return info;
}

InfoPtr ItemInfo::withIsland(int number) const {
  auto info = derived();
  info->island = number;
  return info;
}

InfoPtr ItemInfo::wrap(const std::optional<std::u16string>& addClass,
                       const std::optional<std::u16string>& newLink) const {
  auto info = derived();
  if (addClass) {
    // The list may be shared with other infos, so the class is appended to a copy.
    auto list = std::make_shared<std::vector<std::u16string>>(*classes);
    list->push_back(*addClass);
    info->classes = std::move(list);
  }
  if (newLink) info->link = newLink;
  return info;
}

double GlyphItem::advance() const {
  return font ? font->metrics(glyph).advance * scale : 0;
}

PathItem PathItem::glyph(const GlyphSource& source) {
  PathItem item;
  item.source = source;
  // Without a font or an outline the item gets an empty command list rather than a null one, so
  // translate() can read it unchecked.
  auto outline = source.font ? source.font->outline(source.glyph) : nullptr;
  item.commands = std::make_shared<const PathCommands>(
      outline ? source.transform.path(outline->commands()) : PathCommands{});
  item.fill = true;
  return item;
}

PathCommand movedCommand(const PathCommand& cmd, double dx, double dy) {
  PathCommand out = cmd;
  for (int i = 0; i < cmd.pointCount(); ++i) {
    out.p[2 * i] += dx;
    out.p[2 * i + 1] += dy;
  }
  return out;
}

DisplayItem::DisplayItem(std::optional<LatexColor> c, InfoPtr i, ItemShape s)
    : color(std::holds_alternative<ImageItem>(s) ? std::nullopt : c),
      info(std::move(i)),
      shape(std::move(s)) {}

// An existing colour wins, so the innermost decoration decides and outer ones only fill gaps. The
// info is reused as it is when neither class nor link is given.
DisplayItem DisplayItem::decorate(const std::optional<std::u16string>& addClass,
                                  const std::optional<LatexColor>& c,
                                  const std::optional<std::u16string>& link) const {
  InfoPtr i = (addClass || link) ? info->wrap(addClass, link) : info;
  return DisplayItem(color ? color : c, std::move(i), shape);
}

DisplayItem DisplayItem::translate(double dx, double dy) const {
  DisplayItem out = *this;
  if (auto* l = std::get_if<LineItem>(&out.shape)) {
    l->x1 += dx;
    l->x2 += dx;
    l->y1 += dy;
    l->y2 += dy;
  } else if (auto* p = std::get_if<PathItem>(&out.shape)) {
    // Copies of an item share their commands, so moved ones go into a new list; editing in place
    // would shift the other copies too.
    PathCommands cmds;
    cmds.reserve(p->commands->size());
    for (const PathCommand& c : *p->commands) cmds.push_back(movedCommand(c, dx, dy));
    p->commands = std::make_shared<const PathCommands>(std::move(cmds));
    // The glyph source must move with the outline, or the two would describe different positions.
    if (p->source) p->source = p->source->moved(dx, dy);
  } else {
    std::visit(
        [&](auto& s) {
          // Shapes that have no x member pass through unchanged.
          if constexpr (requires { s.x; }) {
            s.x += dx;
            s.y += dy;
          }
        },
        out.shape);
  }
  return out;
}

DisplayItem DisplayItem::withInfo(InfoPtr i) const {
  return DisplayItem(color, std::move(i), shape);
}

}  // namespace zeph::latex
