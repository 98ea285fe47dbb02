#pragma once
// A set that iterates in the order its members were first added (filters send that order).

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace pexaro {

template <typename T>
class OrderedSet {
 public:
  OrderedSet() = default;
  OrderedSet(std::initializer_list<T> items) {
    for (const auto& i : items) insert(i);
  }
  template <typename It>
  OrderedSet(It first, It last) {
    for (; first != last; ++first) insert(*first);
  }

  bool insert(const T& item) {
    if (contains(item)) return false;
    items_.push_back(item);
    return true;
  }
  bool erase(const T& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  bool contains(const T& item) const {
    return std::find(items_.begin(), items_.end(), item) != items_.end();
  }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<T>& items() const { return items_; }

  // Same members in the same order.
  bool operator==(const OrderedSet&) const = default;

 private:
  std::vector<T> items_;
};

}  // namespace pexaro
