// The result of highlighting one text: tokens covering it without gaps, each with a scope id.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zeph::highlight {

// Scopes of one highlighted text. Scope 0 is the root; every other id stands for one
// (parent scope, name) pair, and a parent always has a smaller id.
class ScopeTable {
 public:
  ScopeTable() : parents_{-1}, nameOf_{-1} {}
  int push(int parent, const std::string& name);
  int nameId(const std::string& name);

  int size() const { return static_cast<int>(parents_.size()); }
  int parentOf(int scope) const { return parents_[scope]; }
  // The scope's own name; empty for scope 0.
  const std::string& nameOfScope(int scope) const;
  // The names from the outermost scope down to this one.
  std::vector<std::string> chain(int scope) const;
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> nameIds_;
  std::vector<int> parents_;
  std::vector<int> nameOf_;
  std::unordered_map<int64_t, int> index_;
};

class TokenBuffer {
 public:
  explicit TokenBuffer(int capacity) : ends_(capacity), scopes_(capacity) {}
  // Extends the tokens up to end with the given scope.
  void emit(int end, int scope);
  int last() const { return last_; }
  int count() const { return count_; }
  std::vector<int32_t>& ends() { return ends_; }
  std::vector<int32_t>& scopes() { return scopes_; }

 private:
  std::vector<int32_t> ends_;
  std::vector<int32_t> scopes_;
  int count_ = 0;
  int last_ = 0;
};

std::vector<int32_t> computeLineStarts(std::u16string_view text);

class HighlightResult {
 public:
  HighlightResult(std::u16string text, ScopeTable scopes, int count, std::vector<int32_t> ends,
                  std::vector<int32_t> scopeIds)
      : text_(std::move(text)),
        scopes_(std::move(scopes)),
        count_(count),
        ends_(std::move(ends)),
        scopeIds_(std::move(scopeIds)) {}

  const std::u16string& text() const { return text_; }
  const ScopeTable& scopes() const { return scopes_; }
  int count() const { return count_; }
  int tokenEnd(int i) const { return ends_[i]; }
  int tokenScope(int i) const { return scopeIds_[i]; }

  int lineCount() const { return static_cast<int>(lineStarts().size()); }
  int lineStart(int line) const { return lineStarts()[line]; }
  // Without the line break (and without a carriage return before it).
  int lineEnd(int line) const;
  // visit(start, end, scopeId) for each piece of a token inside the line, left to right.
  void forEachSegment(int line, const std::function<void(int, int, int)>& visit) const;

 private:
  const std::vector<int32_t>& lineStarts() const;
  std::u16string text_;
  ScopeTable scopes_;
  int count_;
  std::vector<int32_t> ends_;
  std::vector<int32_t> scopeIds_;
  mutable std::vector<int32_t> lineStarts_;
};

}  // namespace zeph::highlight
