// CFF structures and the Type 2 charstring interpreter.
#include <gtest/gtest.h>

#include "cff.h"
#include "font_builder.h"

using namespace zeph::latex;
using namespace fonttest;

namespace {

struct Buf {
  std::vector<std::uint8_t> data;
  explicit Buf(std::vector<std::uint8_t> d) : data(std::move(d)) {}
  explicit Buf(const Bytes& b) : data(b.b) {}
  FontReader reader() const { return FontReader(FontBytes::view(data.data(), data.size())); }
};

std::string dump(const PathCommands& cmds) {
  std::string s;
  for (const auto& c : cmds) s += (s.empty() ? "" : " ") + c.toString();
  return s;
}

// Runs a charstring (bytes) with optional local subroutines.
struct CharstringRun {
  PathCommands commands;
  std::vector<double> stack;
  int stems = 0;
};

CharstringRun runCharstring(std::vector<std::uint8_t> code, bool cff2 = false,
                            const CffIndex* local = nullptr, const Buf* subrBuf = nullptr) {
  Buf buf(code);
  FontReader r = subrBuf ? subrBuf->reader() : buf.reader();
  std::int64_t start = 0, end = static_cast<std::int64_t>(code.size());
  if (subrBuf) {
    // The charstring is appended after the subroutines in subrBuf.
    start = static_cast<std::int64_t>(subrBuf->data.size() - code.size());
    end = static_cast<std::int64_t>(subrBuf->data.size());
  }
  Type2 t(r, nullptr, local, cff2);
  t.run(start, end, 0);
  CharstringRun out{t.commands(), t.stack(), t.stemCount()};
  t.finish();
  out.commands = t.commands();
  return out;
}

std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const FontFormatException& e) {
    return e.message();
  }
  return "<no error>";
}

// An INDEX of `count` one-byte items, each holding the byte `fill` (a return operator).
Bytes index(std::int64_t count, int fill = 11, bool cff2 = false) {
  Bytes b;
  if (cff2)
    b.u32(static_cast<std::uint32_t>(count));
  else
    b.u16(static_cast<std::uint32_t>(count));
  if (count == 0) return b;
  b.u8(4);
  for (std::int64_t i = 0; i <= count; ++i) b.u32(static_cast<std::uint32_t>(i + 1));
  for (std::int64_t i = 0; i < count; ++i) b.u8(fill);
  return b;
}

}  // namespace

TEST(CffDictTest, OperandEncodings) {
  Buf b(std::vector<std::uint8_t>{0x8B, 0xF7, 0x00, 0xFB, 0x00, 0x1C, 0x80, 0x00, 17});
  FontReader r = b.reader();
  CffDict d = parseCffDict(r, 0, 9);
  EXPECT_EQ(d[17], (std::vector<double>{0, 108, -108, -32768}));
  struct Row {
    std::vector<std::uint8_t> bytes;
    double value;
  };
  for (const Row& row :
       {Row{{0x1E, 0xE2, 0xA2, 0x5F}, -2.25}, Row{{0x1E, 0x1C, 0x11, 0xFF}, 1e-11}}) {
    Buf rb(row.bytes);
    EXPECT_DOUBLE_EQ(parseCffReal(rb.reader(), 1).first, row.value);
  }
  Buf bad(std::vector<std::uint8_t>{0x8B, 25});
  EXPECT_EQ(errorOf([&] { parseCffDict(bad.reader(), 0, 2); }), "Invalid CFF DICT byte 25");
}

TEST(CffDictTest, BlendKeepsDefaultValues) {
  // 1 2 10 20 2 blend 19, with one region: the deltas 10 and 20 go.
  Buf b(std::vector<std::uint8_t>{0x8C, 0x8D, 0x95, 0x9F, 0x8D, 23, 19});
  RegionCountFn one = [](int) { return 1; };
  CffDict d = parseCffDict(b.reader(), 0, 7, &one);
  EXPECT_EQ(d[19], (std::vector<double>{1, 2}));
  EXPECT_FALSE(d.count(23));
}

TEST(CffIndexTest, EmptyIndexSizesAndItemRange) {
  Buf cff(index(0)), cff2(index(0, 11, true));
  EXPECT_EQ(CffIndex(cff.reader(), 0).end, 2);
  EXPECT_EQ(CffIndex(cff2.reader(), 0, true).end, 4);
  EXPECT_EQ(errorOf([&] { CffIndex(cff.reader(), 0).item(0); }),
            "CFF INDEX item 0 out of range (0)");
}

TEST(FontMatrixTest, IdentityScaleKeepsThePath) {
  GlyphPath p({PathCommand::moveTo(100, 200), PathCommand::closePath()});
  auto same = applyFontMatrix(p, FontMatrix{0.001, 0, 0, 0.001, 0, 0}, 1000);
  EXPECT_EQ(same->commands()[0], PathCommand::moveTo(100, 200));
  auto half = applyFontMatrix(p, FontMatrix{0.0005, 0, 0, 0.0005, 0, 0}, 1000);
  EXPECT_EQ(half->commands()[0], PathCommand::moveTo(50, 100));
  EXPECT_EQ(half->commands()[1].kind, PathCommand::Kind::ClosePath);
}

TEST(Type2Test, SubroutineBiasAndDepth) {
  // Local subrs: 1239 entries that return; a callsubr of -107 reaches entry 0.
  Bytes subrs = index(1239);
  std::vector<std::uint8_t> code = {139 - 107, 10, 0x8B, 0x8B, 21};  // -107 callsubr; 0 0 rmoveto
  Bytes all = subrs;
  for (auto c : code) all.u8(c);
  Buf buf(all);
  FontReader r = buf.reader();
  CffIndex local(r, 0);
  Type2 t(r, nullptr, &local);
  t.run(static_cast<std::int64_t>(subrs.size()), static_cast<std::int64_t>(all.size()), 0);
  t.finish();
  EXPECT_EQ(dump(t.commands()), "M0,0 Z");

  // Nested calls: each subroutine k calls subroutine k + 1 (bias 107: operand k + 1 - 107).
  auto chain = [](int calls) {
    Bytes b;
    int count = calls;
    b.u16(count).u8(1);
    for (int i = 0; i <= count; ++i) b.u8(1 + 3 * i);
    for (int i = 0; i < count; ++i) {
      int next = i + 1 < count ? i + 1 : -1;
      if (next >= 0)
        b.u8(static_cast<std::uint32_t>(139 + next - 107)).u8(10).u8(11);
      else
        b.u8(11).u8(11).u8(11);
    }
    std::size_t start = b.size();
    b.u8(static_cast<std::uint32_t>(139 - 107)).u8(10);
    return std::make_pair(b, start);
  };
  for (auto [calls, ok] : {std::pair{10, true}, std::pair{11, false}}) {
    auto [b, start] = chain(calls);
    Buf cb(b);
    FontReader cr = cb.reader();
    CffIndex idx(cr, 0);
    Type2 t2(cr, nullptr, &idx);
    // clang 14 cannot capture structured bindings.
    const auto from = static_cast<std::int64_t>(start), to = static_cast<std::int64_t>(b.size());
    std::string err = errorOf([&] { t2.run(from, to, 0); });
    EXPECT_EQ(err, ok ? "<no error>" : "CFF subroutines too deep") << calls;
  }
}

TEST(Type2Test, WidthAndHints) {
  // rmoveto with three operands: CFF drops the first as the width; CFF2 moves by the first two.
  EXPECT_EQ(dump(runCharstring({0x8B + 5, 0x8B + 10, 0x8B + 20, 21}).commands), "M10,20 Z");
  EXPECT_EQ(dump(runCharstring({0x8B + 5, 0x8B + 10, 0x8B + 20, 21}, true).commands), "M5,10 Z");
  // hstem with three operands counts one stem; hintmask with two more counts another and skips
  // one mask byte (0xFF would otherwise be an operand).
  CharstringRun r =
      runCharstring({0x8B + 9, 0x8B, 0x8B + 1, 1, 0x8B, 0x8B + 1, 19, 0xFF, 0x8B, 0x8B, 21});
  EXPECT_EQ(r.stems, 2);
  EXPECT_EQ(dump(r.commands), "M0,0 Z");
  EXPECT_EQ(dump(runCharstring({0x8B, 0x8B, 21, 0x8B + 1, 0x8B + 1, 21}).commands),
            "M0,0 Z M1,1 Z");
  EXPECT_EQ(errorOf([] { runCharstring({0x8B, 21}, true); }).substr(0, 4), "CFF ");
}

TEST(Type2Test, ArithmeticOperators) {
  struct Row {
    std::vector<std::uint8_t> code;
    std::vector<double> stack;
  };
  const Row rows[] = {
      {{12, 23}, {0.5}},                                // random
      {{0x8B + 1, 0x8B, 12, 12}, {0}},                  // div by 0
      {{0x8B - 4, 12, 26}, {0}},                        // sqrt(-4)
      {{0x8B + 4, 12, 26}, {2}},                        // sqrt(4)
      {{0x8B + 1, 0x8B + 2, 0x8B, 12, 29}, {1, 2, 2}},  // index 0 duplicates the top
      {{0x8B + 1, 0x8B + 2, 0x8B + 3, 0x8B + 3, 0x8B - 1, 12, 30}, {2, 3, 1}},  // roll N 3 J -1
      {{0x8B + 1, 0x8B + 2, 0x8B + 3, 0x8B + 3, 0x8B + 1, 12, 30}, {3, 1, 2}},  // roll N 3 J 1
      {{0x8B + 7, 0x8B + 3, 12, 20, 0x8B + 3, 12, 21}, {7}},                    // put / get
      {{0x8B + 1, 0x8B + 2, 0x8B + 3, 0x8B + 4, 12, 22}, {1}},                  // ifelse 3 <= 4
  };
  for (const Row& row : rows) {
    std::vector<std::uint8_t> code = row.code;
    EXPECT_EQ(runCharstring(code).stack, row.stack);
  }
}

TEST(Type2Test, BlendInCff2AndTokenLimit) {
  // Region store with one region at peak 1.0 on one axis and a data set of two regions for
  // vsindex 0, evaluated at coordinate 0.5 for region 0 only (region 1 peaks at -1).
  Bytes store;
  store.u16(1).u32(12).u16(1).u32(28);
  store.u16(1).u16(2).f2dot14(0).f2dot14(1).f2dot14(1).f2dot14(-1).f2dot14(-1).f2dot14(0);
  store.u16(0).u16(0).u16(2).u16(0).u16(1);
  std::size_t codeAt = store.size();
  // 100 10 20 1 blend
  store.u8(0x8B + 100).u8(0x8B + 10).u8(0x8B + 20).u8(0x8B + 1).u8(16);
  Buf buf(store);
  FontReader r = buf.reader();
  ItemVariationStore vs(r, 0, {0.5});
  Type2 t(r, nullptr, nullptr, true, &vs, 0);
  t.run(static_cast<std::int64_t>(codeAt), static_cast<std::int64_t>(store.size()), 0);
  EXPECT_EQ(t.stack(), (std::vector<double>{105}));

  std::vector<std::uint8_t> many(70000, 0x8B);
  EXPECT_EQ(errorOf([&] { runCharstring(many); }), "CFF charstring too long");
  // vsindex and blend in CFF mode clear the stack like reserved operators.
  EXPECT_TRUE(runCharstring({0x8B + 1, 0x8B + 1, 16}).stack.empty());
}
