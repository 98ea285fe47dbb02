#pragma once
// Plain values of the box store (null, booleans, integers, reals, texts, lists, maps with text
// keys) and typed records that a registered adapter encodes by type id.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pexaro {

// The store cannot encode a value (unknown record type, unsigned integer out of range,
// too deep or too large); nothing was written.
class BoxEncodeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Stored bytes that do not decode: truncated, unknown tag, or a record its adapter refused.
class BoxDecodeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Any failure of the storage engine (open, read, write, delete).
class BoxStoreException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BoxValue {
 public:
  using List = std::vector<BoxValue>;
  using Map = std::vector<std::pair<std::string, BoxValue>>;  // keeps insertion order
  struct Record {
    int typeId = 0;
    std::shared_ptr<const std::any> value;
    bool operator==(const Record& o) const { return typeId == o.typeId && value == o.value; }
  };

  BoxValue() = default;
  BoxValue(std::nullptr_t) {}
  BoxValue(bool b) : v_(b) {}
  BoxValue(int i) : v_(static_cast<int64_t>(i)) {}
  BoxValue(int64_t i) : v_(i) {}
  BoxValue(double d) : v_(d) {}
  BoxValue(const char* s) : v_(std::string(s)) {}
  BoxValue(std::string s) : v_(std::move(s)) {}
  BoxValue(List l) : v_(std::move(l)) {}
  BoxValue(Map m) : v_(std::move(m)) {}
  BoxValue(Record r) : v_(std::move(r)) {}

  template <typename T>
  static BoxValue record(int typeId, T value) {
    return BoxValue(Record{typeId, std::make_shared<const std::any>(std::move(value))});
  }

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInt() const { return std::holds_alternative<int64_t>(v_); }
  bool isDouble() const { return std::holds_alternative<double>(v_); }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isList() const { return std::holds_alternative<List>(v_); }
  bool isMap() const { return std::holds_alternative<Map>(v_); }
  bool isRecord() const { return std::holds_alternative<Record>(v_); }

  bool asBool() const { return std::get<bool>(v_); }
  int64_t asInt() const { return std::get<int64_t>(v_); }
  double asDouble() const { return std::get<double>(v_); }
  double asNumber() const { return isInt() ? static_cast<double>(asInt()) : asDouble(); }
  const std::string& asString() const { return std::get<std::string>(v_); }
  const List& asList() const { return std::get<List>(v_); }
  List& asList() { return std::get<List>(v_); }
  const Map& asMap() const { return std::get<Map>(v_); }
  Map& asMap() { return std::get<Map>(v_); }
  const Record& asRecord() const { return std::get<Record>(v_); }

  // The record's value when it is a record of that C++ type, else null.
  template <typename T>
  const T* recordAs() const {
    if (!isRecord() || !asRecord().value) return nullptr;
    return std::any_cast<T>(asRecord().value.get());
  }

  // Map lookup; null when this is not a map or the key is absent.
  const BoxValue* find(std::string_view key) const;
  // Replaces or appends a map entry (this must be a map).
  void set(std::string key, BoxValue value);

  // Plain values compare by content; records compare by type id and identity of the value.
  bool operator==(const BoxValue& other) const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, List, Map, Record> v_;
};

}  // namespace pexaro
