#pragma once
// Our code called back from C (GLib sources, GIO and libsoup callbacks, GObject signals): an
// exception must never unwind through the C frames above it. The guard logs it and drops it.

#include <string_view>
#include <utility>

namespace pexaro {

// Call inside a catch block: logs the exception being handled, naming where it was caught.
void logDroppedException(std::string_view where) noexcept;

template <typename F>
void guardCallback(std::string_view where, F&& body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
    logDroppedException(where);
  }
}

// The same for callbacks that answer a value; `fallback` when the body threw.
template <typename R, typename F>
R guardCallback(std::string_view where, R fallback, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    logDroppedException(where);
    return fallback;
  }
}

}  // namespace pexaro
