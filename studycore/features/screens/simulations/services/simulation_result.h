#pragma once
// The outcome of one mock-exam backend call: the payload, or the error code that names what
// went wrong. Callers test `error` first.

#include <optional>
#include <string>
#include <utility>

namespace pexaro {

template <typename T>
struct SimulationResult {
  std::optional<T> data;
  std::optional<std::string> error;

  bool ok() const { return !error.has_value(); }

  static SimulationResult success(T value) { return SimulationResult{std::move(value), {}}; }
  static SimulationResult failure(std::string code) {
    return SimulationResult{{}, std::move(code)};
  }

  bool operator==(const SimulationResult&) const = default;
};

}  // namespace pexaro
