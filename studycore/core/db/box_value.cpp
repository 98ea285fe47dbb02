/*
 * Treats a map as a list of pairs in insertion order, so a replaced key keeps its place.
 */
#include "core/db/box_value.h"

namespace pexaro {

const BoxValue* BoxValue::find(std::string_view key) const {
  if (!isMap()) return nullptr;
  for (const auto& [k, v] : asMap()) {
    if (k == key) return &v;
  }
  return nullptr;
}

void BoxValue::set(std::string key, BoxValue value) {
  Map& m = asMap();
  for (auto& [k, v] : m) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  m.emplace_back(std::move(key), std::move(value));
}

bool BoxValue::operator==(const BoxValue& other) const {
  // Maps with equal entries in different order compare unequal.
  return v_ == other.v_;
}

}  // namespace pexaro
