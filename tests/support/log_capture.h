#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/log/log.h"

namespace pexaro::test {

// Collects debug log lines (and turns the log on) while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // Whether some line contains `fragment`.
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  DebugLogSink previous_;
  bool wasEnabled_;
};

}  // namespace pexaro::test
