#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zeph_latex/front/diagnostic.h"
#include "zeph_latex/front/math_node.h"
#include "zeph_latex/front/parse_options.h"
#include "zeph_latex/front/source_text.h"

namespace zeph::latex {

// A tag form defined with \newtagform.
struct TagForm {
  std::u16string name;
  RowPtr left, right;
  std::optional<std::u16string> format;  // one of the text-font commands
};

// The identifier of a node, or why there is none.
struct NodeIdLookup {
  std::optional<std::u16string> id;
  std::string error;  // "node is not part of this tree" when id is empty
};

// What one parse produced. Immutable except for the id map, built on the first idOf.
class ParseResult {
 public:
  // `arena`, when given, is the memory the parse cut the tree from; the result holds a share.
  ParseResult(SourceText source, RowPtr root, std::vector<Diagnostic> diagnostics,
              std::shared_ptr<const TagNode> tag, std::optional<TagForm> tagForm,
              NodeArena* arena = nullptr);
  ~ParseResult();
  ParseResult(ParseResult&&) noexcept = default;
  ParseResult& operator=(ParseResult&&) noexcept = default;

  const SourceText& source() const { return source_; }
  const RowPtr& root() const { return root_; }
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }
  const std::shared_ptr<const TagNode>& tag() const { return tag_; }
  const std::optional<TagForm>& tagForm() const { return tagForm_; }

  bool hasErrors() const;
  NodeIdLookup idOf(const MathNode& node) const;
  SourceSpan originalSpan(SourceSpan span) const { return source_.originalSpan(span); }

 private:
  void assignIds() const;

  struct ArenaShare {
    void operator()(NodeArena* arena) const noexcept;
  };
  std::unique_ptr<NodeArena, ArenaShare> arena_;
  SourceText source_;
  RowPtr root_;
  std::vector<Diagnostic> diagnostics_;
  std::shared_ptr<const TagNode> tag_;
  std::optional<TagForm> tagForm_;
  mutable std::unique_ptr<std::unordered_map<const MathNode*, std::u16string>> ids_;
};

// Parses one formula; never throws for bad input.
ParseResult parseLatex(std::u16string source, const ParseOptions& options = {});

}  // namespace zeph::latex
