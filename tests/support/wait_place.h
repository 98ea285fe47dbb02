#pragma once

namespace pexaro::test {

// Where a wait is written: as a default argument it takes the caller's file and line.
struct WaitPlace {
  const char* file;
  unsigned line;
};

}  // namespace pexaro::test
