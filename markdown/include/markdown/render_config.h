// The configuration every renderer function receives: base style, scope and the host's hooks.
#pragma once

#include <functional>
#include <memory>

#include "markdown/markdown_theme.h"
#include "markdown/render_span.h"

namespace markdown {

struct MarkdownViewConfig {
  SpanStyle style;
  // Link target and label text, when the host handles links itself.
  std::function<void(const U16& target, const U16& label)> onLinkTap;
  // Applied to a formula's source before it is shown.
  std::function<U16(U16View)> latexHook;
  bool hasInlineCodeBuilder = false;
  bool blocksRenderDirectly = false;
  bool hasLinkBuilder = false;
  MarkdownScope scope = MarkdownScope::content;
  // Looks, shared by every derived copy.
  std::shared_ptr<const MarkdownViewThemeData> theme;
  ColorScheme scheme;

  MarkdownViewConfig copyWith(std::optional<SpanStyle> style,
                              std::optional<MarkdownScope> scope = std::nullopt,
                              std::optional<bool> blocksRenderDirectly = std::nullopt) const;
  // The callbacks are not compared.
  bool isSame(const MarkdownViewConfig& other) const;
  double baseSize() const { return style.fontSize.value_or(14); }
  const MarkdownViewThemeData& themeData() const;
};

SpanStyle toSpanStyle(const TextStyleRecord& text);

}  // namespace markdown
