#pragma once

#include <utility>

#include "core/notify/change_notifier.h"

namespace pexaro {

// A value whose listeners hear about every change; setting an equal value notifies nobody.
template <typename T>
class ValueNotifier : public ChangeNotifier {
 public:
  explicit ValueNotifier(T initial = T()) : value_(std::move(initial)) {}

  const T& value() const { return value_; }
  void setValue(T value) {
    if (value_ == value) return;
    value_ = std::move(value);
    notifyListeners();
  }

 private:
  T value_;
};

}  // namespace pexaro
