#include "zeph_latex/layout/items.h"

#include <functional>

#include "zeph_latex/font/math_font.h"

namespace zeph::latex {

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

const std::optional<std::u16string>& DeferredId::value() const {
  if (compute_) {
    value_ = compute_();
    compute_ = nullptr;
  }
  return value_;
}

namespace {
const std::shared_ptr<const std::vector<std::u16string>>& noClasses() {
  static const auto empty = std::make_shared<const std::vector<std::u16string>>();
  return empty;
}
}  // namespace

ItemInfo::ItemInfo() : classes(noClasses()) {}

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
  info->deferredId = std::make_shared<const DeferredId>(std::move(compute));
  return info;
}

std::optional<std::u16string> ItemInfo::nodeId() const {
  if (deferredId) return deferredId->value();
  return plainId;
}

InfoPtr ItemInfo::withSpan(std::optional<SourceSpan> s) const {
  auto info = std::make_shared<ItemInfo>(*this);
  info->span = s;
  return info;
}

InfoPtr ItemInfo::withIsland(int number) const {
  auto info = std::make_shared<ItemInfo>(*this);
  info->island = number;
  return info;
}

InfoPtr ItemInfo::wrap(const std::optional<std::u16string>& addClass,
                       const std::optional<std::u16string>& newLink) const {
  auto info = std::make_shared<ItemInfo>(*this);
  if (addClass) {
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

DisplayItem DisplayItem::decorate(const std::optional<std::u16string>& addClass,
                                  const std::optional<LatexColor>& c,
                                  const std::optional<std::u16string>& link) const {
  InfoPtr i = (addClass || link) ? info->wrap(addClass, link) : info;
  return DisplayItem(color ? color : c, std::move(i), shape);
}

DisplayItem DisplayItem::translate(double dx, double dy) const {
  ItemShape moved = std::visit(
      [&](const auto& s) -> ItemShape {
        using T = std::decay_t<decltype(s)>;
        T out = s;
        if constexpr (std::is_same_v<T, LineItem>) {
          out.x1 += dx;
          out.x2 += dx;
          out.y1 += dy;
          out.y2 += dy;
        } else if constexpr (std::is_same_v<T, PathItem>) {
          PathCommands cmds;
          cmds.reserve(s.commands->size());
          for (const PathCommand& c : *s.commands) cmds.push_back(movedCommand(c, dx, dy));
          out.commands = std::make_shared<const PathCommands>(std::move(cmds));
          if (s.source) out.source = s.source->moved(dx, dy);
        } else {
          out.x += dx;
          out.y += dy;
        }
        return out;
      },
      shape);
  return DisplayItem(color, info, std::move(moved));
}

DisplayItem DisplayItem::withInfo(InfoPtr i) const {
  return DisplayItem(color, std::move(i), shape);
}

}  // namespace zeph::latex
