#pragma once
// Reads the QR code of a saved image back with zbarimg (zbar-tools, one of the project's
// packages), as a phone's camera would.

#include <cstdio>
#include <filesystem>
#include <string>

namespace pexaro::test {

// The decoded text of the one QR code in `png`; empty when none is read.
inline std::string zbarDecode(const std::filesystem::path& png) {
  const std::string cmd = "zbarimg --quiet --raw '" + png.string() + "' 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace pexaro::test
