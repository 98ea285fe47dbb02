// Link and footnote definitions of one answer, and HTML character references.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "markdown/md_node.h"

namespace markdown {

class MarkdownHtml;

U16 normalizeLabel(U16View label);

struct EntityMatch {
  size_t end;
  U16 replacement;
};
std::optional<EntityMatch> entityAt(U16View text, size_t i);
U16 decodeEntities(U16View text);
// Backslash escapes removed, then character references decoded.
U16 decodeInlineValue(U16View text);
// The number of HTML5 named references with a semicolon in the generated table.
int namedEntityCount();

// Insertion-ordered set of strings.
class OrderedLabels {
 public:
  bool add(const U16& s) {
    if (!seen_.insert(s).second) return false;
    order_.push_back(s);
    return true;
  }
  bool has(const U16& s) const { return seen_.count(s) != 0; }
  const std::vector<U16>& items() const { return order_; }

 private:
  std::unordered_set<U16> seen_;
  std::vector<U16> order_;
};

struct DefinitionSink {
  std::map<U16, MdLinkDefinition> links;  // the first definition of a label wins
  std::set<U16> definedFootnotes;
  OrderedLabels referencedFootnotes;
};

using KeySet = std::set<U16>;

class MarkdownDefinitions {
 public:
  MarkdownDefinitions();  // the empty definitions
  MarkdownDefinitions(std::map<U16, MdLinkDefinition> links, std::map<U16, int> numbers,
                      std::set<U16> labels);

  static const MarkdownDefinitions& empty();
  static MarkdownDefinitions collect(U16View text, const MarkdownHtml& html);
  // Footnotes are numbered in the order of their first reference; unreferenced ones get none.
  static MarkdownDefinitions fromSink(DefinitionSink sink);

  // A copy sharing the collections that records every lookup key into `keys`.
  MarkdownDefinitions recording(KeySet* keys) const;

  const MdLinkDefinition* link(U16View label) const;
  std::optional<int> footnote(U16View label) const;
  bool definesFootnote(U16View label) const;

  KeySet changedKeys(const MarkdownDefinitions& old) const;

  const std::map<U16, MdLinkDefinition>& links() const { return data_->links; }
  const std::map<U16, int>& footnoteNumbers() const { return data_->numbers; }
  const std::set<U16>& footnoteLabels() const { return data_->labels; }
  bool isEmpty() const {
    return data_->links.empty() && data_->numbers.empty() && data_->labels.empty();
  }

  // Combines the sizes of the three collections; the recorder takes no part.
  size_t hash() const {
    return (data_->links.size() * 31 + data_->numbers.size()) * 31 + data_->labels.size();
  }

  // The same collections, recording into the same key set: a lookup would answer the same.
  bool sameAs(const MarkdownDefinitions& o) const {
    return data_ == o.data_ && recorder_ == o.recorder_;
  }

  bool operator==(const MarkdownDefinitions& o) const {
    return data_ == o.data_ ||
           (data_->links == o.data_->links && data_->numbers == o.data_->numbers &&
            data_->labels == o.data_->labels);
  }

 private:
  struct Data {
    std::map<U16, MdLinkDefinition> links;
    std::map<U16, int> numbers;
    std::set<U16> labels;
  };
  std::shared_ptr<const Data> data_;
  KeySet* recorder_ = nullptr;
};

DefinitionSink collectDefinitions(const std::vector<U16>& lines, const MarkdownHtml& html);

struct LinkDefinitionResult {
  MdLinkDefinition definition;
  U16 label;
  size_t next;
};
std::optional<LinkDefinitionResult> linkDefinitionIn(const std::vector<U16View>& lines,
                                                     size_t index);
std::optional<LinkDefinitionResult> linkDefinitionIn(const std::vector<U16>& lines, size_t index);

struct FootnoteDefinitionResult {
  U16 label;
  std::vector<U16> lines;
  size_t next;
};
std::optional<FootnoteDefinitionResult> footnoteDefinitionAt(const std::vector<U16View>& lines,
                                                             size_t index);
std::optional<FootnoteDefinitionResult> footnoteDefinitionAt(const std::vector<U16>& lines,
                                                             size_t index);
bool startsDefinition(U16View line);
bool interruptsParagraphForFootnote(U16View line);
void scanFootnoteReferences(U16View text, OrderedLabels& labels);

// scanFootnoteReferences over a text that only grows between calls, resumed where more text can
// no longer change what was found: a reference is pending while its "]" is missing or might be
// followed by "(", and a backtick run while it may grow or its closer has not come.
struct FootnoteReferenceScan {
  size_t from = 0;        // where the next call starts
  OrderedLabels settled;  // the references before `from`
};
// The references from `from` on that more text may still change go to `pending` (cleared first).
void scanFootnoteReferencesFrom(U16View text, FootnoteReferenceScan& scan,
                                std::vector<U16>& pending);

}  // namespace markdown
