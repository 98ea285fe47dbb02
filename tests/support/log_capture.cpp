/*
 * Stores log lines by swapping the debug log's sink for the object's lifetime.
 */
#include "support/log_capture.h"

#include <utility>

namespace pexaro::test {

LogCapture::LogCapture() : wasEnabled_(isDebugLogEnabled()) {
  setDebugLogEnabled(true);
  previous_ = setDebugLogSink([this](std::string_view line) { lines_.emplace_back(line); });
}

// Each capture restores the sink it found, so nested ones must end in reverse order.
LogCapture::~LogCapture() {
  setDebugLogSink(std::move(previous_));
  setDebugLogEnabled(wasEnabled_);
}

bool LogCapture::contains(std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace pexaro::test
