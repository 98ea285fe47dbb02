// Locations come from outside (deep links, notifications): parsing must never misbehave.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/net/url.h"
#include "core/router/route_state.h"
#include "core/text/utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const pexaro::LocationUri uri = pexaro::LocationUri::parse(input);
  // The reported form parses back to the same path and query.
  const pexaro::LocationUri again = pexaro::LocationUri::parse(uri.toString());
  if (again.path != uri.path || again.query != uri.query) __builtin_trap();
  // What it decodes to is text, whatever bytes the escapes spelled.
  for (const auto& segment : uri.segments)
    if (!pexaro::isValidUtf8(segment)) __builtin_trap();
  for (const auto& [key, value] : uri.queryAll)
    if (!pexaro::isValidUtf8(key) || !pexaro::isValidUtf8(value)) __builtin_trap();
  (void)pexaro::percentDecode(input, true);
  return 0;
}
