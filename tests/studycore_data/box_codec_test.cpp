/*
 * Round-trips values through BoxCodec, feeds it input it must refuse, and checks the conversion
 * between boxed values and JSON. Encoding yields one byte string that decode turns back into an
 * equal value, and a record passes through the adapter registered for its type id on both sides.
 * Refusals on the way in surface as BoxEncodeException and on the way out as BoxDecodeException.
 * Each test builds its own codec, so an adapter registered in one is unknown in the next.
 */
#include "core/db/box_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/db/box_json.h"

namespace pexaro {
namespace {

struct Point {
  int64_t x = 0;
  std::string label;
};

// Writes a field count followed by index and value pairs, and readRecord depends on that exact
// layout. Point{42, "p"} goes out as 2, 0, 42, 1, "p".
class PointAdapter : public TypedAdapter<Point> {
 public:
  int typeId() const override { return 7; }
  Point readRecord(FrameReader& r) const override {
    Point p;
    int n = r.readByte();
    for (int i = 0; i < n; ++i) {
      int f = r.readByte();
      // The value is read before the index is looked at, so an unknown index is still consumed and
      // the next readByte lands on an index. A field that is absent keeps its default from Point.
      BoxValue v = r.read();
      if (f == 0) p.x = v.asInt();
      if (f == 1) p.label = v.asString();
    }
    return p;
  }
  void writeRecord(FrameWriter& w, const Point& p) const override {
    // Must equal the number of pairs written below, because readRecord loops by this count.
    w.writeByte(2);
    w.writeByte(0);
    w.write(BoxValue(p.x));
    w.writeByte(1);
    w.write(BoxValue(p.label));
  }
};

TEST(BoxCodec, PlainValuesRoundTrip) {
  BoxCodec codec;
  // The keys are deliberately out of alphabetical order, so a codec that sorted them would put "a"
  // first and fail the order check at the end.
  BoxValue nested(
      BoxValue::Map{{"z", BoxValue(1)},
                    {"a", BoxValue(BoxValue::List{BoxValue(), BoxValue(true), BoxValue("x")})}});
  // The string with an embedded NUL is given its length, since construction from a bare literal
  // would stop after "a".
  const BoxValue cases[] = {
      BoxValue(),
      BoxValue(false),
      BoxValue(true),
      BoxValue(int64_t{0}),
      BoxValue(std::numeric_limits<int64_t>::min()),
      BoxValue(std::numeric_limits<int64_t>::max()),
      BoxValue(-0.0),
      BoxValue(3.25),
      BoxValue(1e308),
      BoxValue(""),
      BoxValue("ção \xF0\x9F\x98\x80"),
      BoxValue(std::string("a\0b", 3)),
      BoxValue(BoxValue::List{}),
      BoxValue(BoxValue::Map{}),
      nested,
  };
  for (const auto& v : cases) {
    EXPECT_EQ(codec.decode(codec.encode(v)), v);
  }
  // Map order is kept as written.
  auto back = codec.decode(codec.encode(nested));
  EXPECT_EQ(back.asMap().front().first, "z");
}

TEST(BoxCodec, IntegerAndRealStayDistinct) {
  BoxCodec codec;
  // 2 and 2.0 are numerically equal, so the stored type is asked for directly.
  EXPECT_TRUE(codec.decode(codec.encode(BoxValue(int64_t{2}))).isInt());
  EXPECT_TRUE(codec.decode(codec.encode(BoxValue(2.0))).isDouble());
}

TEST(BoxCodec, RecordsGoThroughTheirAdapter) {
  BoxCodec codec;
  ASSERT_TRUE(codec.registerAdapter(std::make_shared<PointAdapter>()));
  EXPECT_FALSE(codec.registerAdapter(std::make_shared<PointAdapter>()));  // first one stays
  // The record sits inside a list, so the adapter has to be reached from a nested value too.
  auto bytes = codec.encode(BoxValue(BoxValue::List{BoxValue::record(7, Point{42, "p"})}));
  auto back = codec.decode(bytes);
  const Point* p = back.asList().at(0).recordAs<Point>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->x, 42);
  EXPECT_EQ(p->label, "p");
}

TEST(BoxCodec, RefusesWhatItCannotEncode) {
  BoxCodec codec;
  // No adapter for the record's type id.
  EXPECT_THROW(codec.encode(BoxValue::record(9, Point{})), BoxEncodeException);
  // An adapter handed a record of another C++ type.
  codec.registerAdapter(std::make_shared<PointAdapter>());
  // Id 7 does find an adapter, but the payload is a string; the mismatch must come out as an
  // encode error.
  EXPECT_THROW(codec.encode(BoxValue::record(7, std::string("not a point"))), BoxEncodeException);
  // Too deep.
  BoxValue deep;
  // Each pass wraps one more list around a null, ending five levels past the limit.
  for (int i = 0; i < BoxCodec::kMaxDepth + 5; ++i) deep = BoxValue(BoxValue::List{deep});
  EXPECT_THROW(codec.encode(deep), BoxEncodeException);
  // Too large.
  EXPECT_THROW(codec.encode(BoxValue(std::string(BoxCodec::kMaxValueBytes + 1, 'x'))),
               BoxEncodeException);
}

TEST(BoxCodec, BadBytesFailWithoutCrashing) {
  BoxCodec codec;
  std::string good = codec.encode(BoxValue(BoxValue::Map{{"k", BoxValue("value")}}));
  // Every truncation fails with the end-of-data error.
  for (size_t n = 1; n < good.size(); ++n) {
    // A try block instead of EXPECT_THROW, because the message is compared as well as the type.
    try {
      codec.decode(good.substr(0, n));
      ADD_FAILURE() << "decoded a frame cut at " << n;
    } catch (const BoxDecodeException& e) {
      EXPECT_STREQ(e.what(), "Not enough bytes available.") << n;
    }
  }
  EXPECT_THROW(codec.decode(""), BoxDecodeException);
  EXPECT_THROW(codec.decode(std::string("\x02\x00", 2)), BoxDecodeException);  // unknown version
  EXPECT_THROW(codec.decode(std::string("\x01\x63", 2)), BoxDecodeException);  // unknown tag
  EXPECT_THROW(codec.decode(good + "x"), BoxDecodeException);                  // trailing bytes
  // A list that announces four billion elements fails before allocating them.
  EXPECT_THROW(codec.decode(std::string("\x01\x06\xff\xff\xff\xff", 6)), BoxDecodeException);
  // A record of an unregistered type.
  EXPECT_THROW(codec.decode(std::string("\x01\x08\x07\x00", 4)), BoxDecodeException);
}

TEST(BoxJson, ConvertsJsonLikeValuesAndRefusesTheRest) {
  Json j = Json::parse(R"({"b":[1,2.5,"x",null,true],"a":{"n":-3}})");
  EXPECT_EQ(jsonFromBox(boxFromJson(j)), j);
  // A converter that sorted keys would give "a" here.
  EXPECT_EQ(jsonFromBox(boxFromJson(j)).begin().key(), "b");
  // The largest uint64_t does not fit the signed 64-bit integer that a box value holds.
  EXPECT_THROW(boxFromJson(Json(std::numeric_limits<uint64_t>::max())), BoxEncodeException);
  EXPECT_THROW(boxFromJson(Json::binary({1, 2})), BoxEncodeException);
  EXPECT_THROW(jsonFromBox(BoxValue::record(1, 0)), BoxDecodeException);
}

}  // namespace
}  // namespace pexaro
