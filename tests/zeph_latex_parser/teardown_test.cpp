#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "parse_helpers.h"

#if defined(__SANITIZE_ADDRESS__)
#define PEXARO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PEXARO_TEST_ASAN 1
#endif
#endif
#ifdef PEXARO_TEST_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace zeph::latex::testing {
namespace {

std::size_t heapBytesInUse() {
#ifdef PEXARO_TEST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Every kind of node that may keep a text outside itself, with texts too long to stay inside.
const char* const kLongTexts[] = {
    R"(\text{a text far too long to be kept inside its node})",
    R"(\longrightarrow \Longleftrightarrow \xrightarrow[below the arrow]{above the arrow})",
    R"(\operatorname*{argmaxofeverything}_{x} \mathop{\overline{lim}} \sideset{}{'}\sum_{k})",
    R"(\boldsymbol{\alpha} \mathbfit{x} \overrightarrow{AB} \underleftrightarrow{CD})",
    R"(\left\langle a \middle\vert b \right\rangle \bigl\lbrace x \bigr\rbrace)",
    R"(\genfrac{\langle}{\rangle}{0pt}{}{a}{b} \overbrace{x+y}^{n} \underbrace{a}_{m})",
    R"(\undefinedcommandwithalongname{x} \textbf{bold words here} \textit{slanted words})",
    R"(\begin{pmatrix} \longleftarrow & \text{cell with a long text} \\ c & d \end{pmatrix})",
    R"(\begin{array}{l@{\text{ a separator text }}r} a & b \\ \hline c & d \end{array})",
    R"(\ce{H2SO4 -> 2H+ + SO4^2-} \SI{12.5}{\kilo\metre\per\second})",
    R"(\tag{an equation tag with words} x = \boxed{\text{a boxed text of some length}})",
};

// A parse's tree goes with its memory at once: what its nodes hold outside that memory must
// still be freed, parse after parse.
TEST(TreeTeardown, NodesFreeWhatTheyKeepOutsideTheParse) {
  auto parseAll = [] {
    for (const char* f : kLongTexts) {
      ParseResult r = parse(f);
      ASSERT_FALSE(r.root()->items.empty()) << f;
    }
  };
  for (int i = 0; i < 3; ++i) parseAll();  // caches and kept blocks settle
  const std::size_t before = heapBytesInUse();
  for (int i = 0; i < 40; ++i) parseAll();
  const std::size_t after = heapBytesInUse();
  EXPECT_LE(after, before + 2048) << "grew by " << (after - before) << " bytes";
}

// Parts of a tree held past its result stay whole, while later parses reuse the memory the
// rest of the tree lived in.
TEST(TreeTeardown, HeldPartsOutliveTheirResult) {
  struct Held {
    NodePtr node;
    std::u16string dump;
  };
  std::vector<Held> held;
  auto keep = [&held](const NodePtr& n) {
    ASSERT_TRUE(n);
    held.push_back({n, n->dump()});
  };
  std::vector<std::u16string> dumps;
  for (const char* f : kLongTexts) {
    auto r = std::make_unique<ParseResult>(parse(f));
    dumps.push_back(r->root()->dump());
    const NodeList& items = r->root()->items;
    keep(items.front());
    keep(items.back());
    // A node one level down, and the child of a node that is itself held.
    for (const NodePtr& item : items) {
      const auto children = item->children();
      if (!children.empty()) {
        keep(children.back());
        break;
      }
    }
    if (r->tag()) keep(r->tag());
    r.reset();
    // Fresh trees take the freed blocks.
    for (const char* g : kLongTexts) (void)parse(g).root()->dump();
  }
  for (const Held& h : held) EXPECT_EQ(h.node->dump(), h.dump);
  held.clear();
  for (std::size_t i = 0; i < std::size(kLongTexts); ++i)
    EXPECT_EQ(parse(kLongTexts[i]).root()->dump(), dumps[i]);
}

// A whole root held past its result, and a node shared by two holders inside it.
TEST(TreeTeardown, HeldRootKeepsTheWholeTree) {
  RowPtr root;
  std::u16string dump;
  {
    ParseResult r = parse(R"(\frac{\text{numerator text, long}}{x^{2}} + \sqrt[3]{\alpha})");
    root = r.root();
    dump = root->dump();
  }
  for (const char* g : kLongTexts) (void)parse(g).root()->dump();
  EXPECT_EQ(root->dump(), dump);
  NodePtr part = root->items.front();
  root.reset();
  for (const char* g : kLongTexts) (void)parse(g).root()->dump();
  EXPECT_NE(part->dump().find(u"numerator text, long"), std::u16string::npos);
}

}  // namespace
}  // namespace zeph::latex::testing
