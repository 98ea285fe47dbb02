/*
 * Rebuilds a JSON tree as a box value, or the reverse, by one recursive walk in each direction.
 * Both count depth from 0 and throw beyond the codec's limit, so deep input ends in an exception
 * and not in unbounded recursion.
 */
#include "core/db/box_json.h"

#include <cmath>

#include "core/db/box_codec.h"

namespace pexaro {

namespace {

BoxValue fromJson(const Json& j, int depth) {
  if (depth > BoxCodec::kMaxDepth) throw BoxEncodeException("value nested too deeply");
  switch (j.type()) {
    case Json::value_t::null:
      return BoxValue();
    case Json::value_t::boolean:
      return BoxValue(j.get<bool>());
    case Json::value_t::number_integer:
      return BoxValue(j.get<int64_t>());
    // The parser marks non-negative integers as unsigned, so a plain 5 comes this way too. The
    // store has only signed 64-bit integers: 9223372036854775807 fits, one more throws.
    case Json::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(INT64_MAX)) throw BoxEncodeException("integer out of range");
      return BoxValue(static_cast<int64_t>(u));
    }
    case Json::value_t::number_float: {
      double d = j.get<double>();
      if (!std::isfinite(d)) throw BoxEncodeException("real is not finite");
      return BoxValue(d);
    }
    case Json::value_t::string:
      return BoxValue(j.get<std::string>());
    case Json::value_t::array: {
      BoxValue::List l;
      l.reserve(j.size());
      for (const auto& e : j) l.push_back(fromJson(e, depth + 1));
      return BoxValue(std::move(l));
    }
    case Json::value_t::object: {
      BoxValue::Map m;
      m.reserve(j.size());
      for (auto it = j.begin(); it != j.end(); ++it) {
        m.emplace_back(it.key(), fromJson(it.value(), depth + 1));
      }
      return BoxValue(std::move(m));
    }
    default:
      // Reached by binary and discarded values.
      throw BoxEncodeException("value kind the store cannot encode");
  }
}

Json toJson(const BoxValue& v, int depth) {
  if (depth > BoxCodec::kMaxDepth) throw BoxDecodeException("value nested too deeply");
  if (v.isNull()) return nullptr;
  if (v.isBool()) return v.asBool();
  if (v.isInt()) return v.asInt();
  if (v.isDouble()) return v.asDouble();
  if (v.isString()) return v.asString();
  if (v.isList()) {
    // Made an array explicitly, since an empty list would otherwise come out as null.
    Json a = Json::array();
    for (const auto& e : v.asList()) a.push_back(toJson(e, depth + 1));
    return a;
  }
  if (v.isMap()) {
    Json o = Json::object();
    // Assigning by key means that, of repeated keys in the box map, the last one wins.
    for (const auto& [k, e] : v.asMap()) o[k] = toJson(e, depth + 1);
    return o;
  }
  throw BoxDecodeException("a typed record has no JSON form");
}

}  // namespace

BoxValue boxFromJson(const Json& json) {
  return fromJson(json, 0);
}
Json jsonFromBox(const BoxValue& value) {
  return toJson(value, 0);
}

}  // namespace pexaro
