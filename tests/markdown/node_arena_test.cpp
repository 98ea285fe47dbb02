#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include "markdown/block_parser.h"
#include "markdown/md_dump.h"
#include "node_arena.h"

using namespace markdown;

namespace {

std::string dumpOf(U16View text) {
  return dumpDocument(parseDocument(text, MarkdownDefinitions::empty()));
}

// Nodes of every size class, some dropped and their slots taken again: no live node may be
// handed out twice, and every node outlives the owner's share of its arena.
TEST(NodeArena, ReusedSlotsNeverTakeALiveNode) {
  OwnedArena own;
  std::vector<std::shared_ptr<const MdNode>> live;
  std::vector<std::string> expected;
  {
    ArenaUse use(own.get());
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 200; ++i) {
        U16 t(static_cast<size_t>(i % 40), static_cast<char16_t>(u'a' + i % 26));
        switch (i % 4) {
          case 0:
            live.push_back(newNode<MdText>(t));
            break;
          case 1:
            live.push_back(newNode<MdCodeBlock>(t, t, i % 2 == 0));
            break;
          case 2:
            live.push_back(newNode<MdParagraph>(NodeList{newNode<MdText>(t)}));
            break;
          default:
            live.push_back(newNode<MdCustomBlock>(u"torvane.html", t, HtmlElementData{}, true));
        }
        expected.push_back(dumpNodes({live.back()}));
      }
      // Every third node goes, so the next round cuts from the free lists.
      for (size_t i = 0; i < live.size(); i += 3) {
        live.erase(live.begin() + static_cast<long>(i));
        expected.erase(expected.begin() + static_cast<long>(i));
      }
    }
  }
  own.reset();
  ASSERT_EQ(live.size(), expected.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(dumpNodes({live[i]}), expected[i]) << i;
}

// A view keeps the trees of a stream as long as it likes, on any thread: they must stay as
// they were while the parser goes on, reuses slots, starts a new text and is destroyed.
TEST(NodeArena, HeldStreamTreesOutliveTheirParser) {
  const U16 first =
      u"- alpha *one*\n- beta `two`\n  - nested [x](http://a.b)\n- gamma\n\nA closing line.\n";
  const U16 second = u"1. one\n2. two **bold**\n3. three\n\n| a | b |\n|---|---|\n| c | d |\n";
  std::vector<std::pair<std::shared_ptr<const MdDocument>, std::string>> held;
  std::vector<std::shared_ptr<const MdDocument>> elsewhere;
  {
    TailParser parser;
    for (const U16* text : {&first, &second}) {
      parser.reset();
      for (size_t n = 1; n <= text->size(); n += 3) {
        U16View prefix = U16View(*text).substr(0, n);
        auto doc = parser.parse(prefix, n > 3 ? n - 3 : 0, MarkdownDefinitions::empty());
        if (n % 2 == 1)
          held.emplace_back(doc, dumpOf(prefix));
        else
          elsewhere.push_back(doc);
      }
    }
    // Dropped on another thread while the parser still owns its arena.
    std::thread([&] { elsewhere.clear(); }).join();
    parser.parse(first, 0, MarkdownDefinitions::empty());
  }
  for (const auto& [doc, dump] : held) EXPECT_EQ(dumpDocument(*doc), dump);
}

// A parser used from another thread in turn keeps handing out sound trees.
TEST(NodeArena, ParserUsedFromAnotherThread) {
  const U16 text = u"- a\n- b *c*\n- d\n";
  TailParser parser;
  auto before = parser.parse(U16View(text).substr(0, 8), 0, MarkdownDefinitions::empty());
  std::shared_ptr<const MdDocument> after;
  std::thread([&] {
    after = parser.parse(text, 8, MarkdownDefinitions::empty());
    parser.parse(text, text.size(), MarkdownDefinitions::empty());
  }).join();
  EXPECT_EQ(dumpDocument(*before), dumpOf(U16View(text).substr(0, 8)));
  EXPECT_EQ(dumpDocument(*after), dumpOf(text));
  before.reset();
  after = parser.parse(text, text.size(), MarkdownDefinitions::empty());
  EXPECT_EQ(dumpDocument(*after), dumpOf(text));
}

}  // namespace

namespace {

// Node lists of every storage size, short ones and ones past what an arena pools, built and
// dropped in turn while the arena is current: no list may share storage with a live one, and
// the survivors stay whole after the owner has let go and they are dropped on another thread.
TEST(NodeArena, ListStorageOfEverySizeStaysItsOwn) {
  const size_t sizes[] = {1, 2, 3, 7, 31, 32, 33, 64, 100, 1000, 4095, 4096, 5000};
  auto filled = [](size_t n, int tag) {
    NodeList list;
    for (size_t i = 0; i < n; ++i) list.push_back(newNode<MdFootnoteReference>(tag));
    return list;
  };
  auto intact = [](const NodeList& list, size_t n, int tag) {
    if (list.size() != n) return false;
    for (const auto& node : list)
      if (static_cast<const MdFootnoteReference&>(*node).number != tag) return false;
    return true;
  };
  OwnedArena own;
  std::vector<std::tuple<NodeList, size_t, int>> live;
  {
    ArenaUse use(own.get());
    int tag = 0;
    for (int round = 0; round < 3; ++round) {
      for (size_t n : sizes) {
        live.emplace_back(filled(n, tag), n, tag);
        ++tag;
      }
      for (size_t i = 0; i < live.size(); i += 2) live.erase(live.begin() + static_cast<long>(i));
      // A copy made while the arena is current, and one grown there from a heap list.
      NodeList copy = std::get<0>(live.back());
      live.emplace_back(std::move(copy), std::get<1>(live.back()), std::get<2>(live.back()));
    }
  }
  NodeList outside = filled(3, -1);
  {
    ArenaUse use(own.get());
    for (size_t k = 0; k < 40; ++k) outside.push_back(newNode<MdFootnoteReference>(-1));
  }
  own.reset();
  for (const auto& [list, n, tag] : live) EXPECT_TRUE(intact(list, n, tag)) << n << " " << tag;
  EXPECT_TRUE(intact(outside, 43, -1));
  std::thread([&] {
    live.clear();
    outside.clear();
  }).join();
}

}  // namespace

namespace {

// A parser that moves on to a new text keeps nothing of the old one's arena: once the trees of
// the old text are dropped, its memory goes, even though blocks of it had settled.
TEST(NodeArena, ResetParserLetsTheOldArenaGo) {
  const long before = NodeArena::live();
  {
    TailParser parser;
    const U16 text = u"# Title\n\nA paragraph\n\n- item\n";
    for (size_t n = 1; n <= text.size(); ++n)
      parser.parse(U16View(text).substr(0, n), n - 1, MarkdownDefinitions::empty());
    parser.reset();
    parser.parse(u"plain", 0, MarkdownDefinitions::empty());
    EXPECT_EQ(NodeArena::live(), before + 1);
  }
  EXPECT_EQ(NodeArena::live(), before);
}

}  // namespace
