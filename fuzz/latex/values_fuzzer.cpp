// Reads arbitrary text as a length, a colour and a model colour. A length that parses must
// print to a text that parses back to the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zeph_latex/front/colors.h"
#include "zeph_latex/front/dimension.h"

using namespace zeph::latex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i < size; ++i) text.push_back(data[i] == 0xFF ? u'\u00A0' : data[i]);

  if (const auto d = parseDimension(text)) {
    if (std::isfinite(d->value) && (d->value == 0 || std::fabs(d->value) >= 1e-4)) {
      const std::string printed = d->toString();
      const auto again = parseDimension(std::u16string(printed.begin(), printed.end()));
      if (!again || !(*again == *d)) std::abort();
    }
  }
  (void)parseColor(text);
  const std::size_t semi = text.find(u';');
  if (semi != std::u16string::npos)
    (void)parseModelColor(text.substr(0, semi), text.substr(semi + 1));
  return 0;
}
