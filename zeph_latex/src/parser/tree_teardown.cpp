// Nodes ending in place when their parse's memory goes as a whole.

#include "parser/node_arena.h"

namespace zeph::latex {

// The destructor lets go of the children and everything the node holds.
void MathNode::teardown(NodeTeardown&) noexcept {
  this->~MathNode();
}

void RowNode::teardown(NodeTeardown& t) noexcept {
  t.dropAll(items);
}

void NodeTeardown::freeSymbol(SymbolNode& s) noexcept {
  s.SymbolNode::~SymbolNode();
}

void SymbolNode::teardown(NodeTeardown&) noexcept {
  NodeTeardown::endSymbol(*this);
}

void TextNode::teardown(NodeTeardown&) noexcept {
  if (NodeTeardown::onHeap(text)) this->TextNode::~TextNode();
}

void SpaceNode::teardown(NodeTeardown&) noexcept {
  if (NodeTeardown::onHeap(cmd)) this->SpaceNode::~SpaceNode();
}

void MiddleNode::teardown(NodeTeardown&) noexcept {
  if (NodeTeardown::onHeap(delim)) this->MiddleNode::~MiddleNode();
}

void DelimSizeNode::teardown(NodeTeardown&) noexcept {
  if (NodeTeardown::onHeap(delim)) this->DelimSizeNode::~DelimSizeNode();
}

void ErrorNode::teardown(NodeTeardown&) noexcept {
  if (NodeTeardown::onHeap(code) || NodeTeardown::onHeap(raw)) this->ErrorNode::~ErrorNode();
}

void FracNode::teardown(NodeTeardown& t) noexcept {
  t.drop(num);
  t.drop(den);
  if (NodeTeardown::onHeap(left) || NodeTeardown::onHeap(right) || NodeTeardown::onHeap(align))
    this->FracNode::~FracNode();
}

void ScriptsNode::teardown(NodeTeardown& t) noexcept {
  t.drop(base);
  t.drop(sub);
  t.drop(sup);
  t.drop(presub);
  t.drop(presup);
}

void SqrtNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
  t.drop(index);
}

void OpNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
  if (NodeTeardown::onHeap(cmd) || NodeTeardown::onHeap(smashedLimits)) this->OpNode::~OpNode();
}

void LeftRightNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
  if (NodeTeardown::onHeap(left) || NodeTeardown::onHeap(right))
    this->LeftRightNode::~LeftRightNode();
}

void AccentNode::teardown(NodeTeardown& t) noexcept {
  t.drop(base);
  if (NodeTeardown::onHeap(accent) || NodeTeardown::onHeap(cmd)) this->AccentNode::~AccentNode();
}

void LineNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
}

void BraceNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
  if (NodeTeardown::onHeap(brace)) this->BraceNode::~BraceNode();
}

void OverUnderNode::teardown(NodeTeardown& t) noexcept {
  t.drop(base);
  t.drop(over);
  t.drop(under);
}

void ExtArrowNode::teardown(NodeTeardown& t) noexcept {
  t.drop(above);
  t.drop(below);
  if (NodeTeardown::onHeap(cmd)) this->ExtArrowNode::~ExtArrowNode();
}

void PhantomNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
}

void SmashNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
}

void StyleNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
}

void SizeNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
}

void FontNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
  if (NodeTeardown::onHeap(font)) this->FontNode::~FontNode();
}

void ColorNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
}

void TextGroupNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
  if (NodeTeardown::onHeap(cmd)) this->TextGroupNode::~TextGroupNode();
}

void ClassNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
}

void MathChoiceNode::teardown(NodeTeardown& td) noexcept {
  td.drop(d);
  td.drop(t);
  td.drop(s);
  td.drop(ss);
}

void TagNode::teardown(NodeTeardown& t) noexcept {
  t.drop(body);
}

// Rows, columns and rules live on the heap: the destructor frees them once the cells are gone.
void ArrayNode::teardown(NodeTeardown& t) noexcept {
  for (ArrayRow& row : rows) {
    for (NodePtr& cell : row.cells) t.drop(cell);
    t.drop(row.tag);
  }
  this->ArrayNode::~ArrayNode();
}

}  // namespace zeph::latex
