#pragma once
// The kinds of file an export can become (the focus history offers all four, the cycle three).

#include <cstdint>

namespace pexaro {

enum class ExportFormat { image, excel, text, json };

struct ExportFormatInfo {
  const char* title;
  const char* description;
  char32_t icon;
  uint32_t accent;        // 0xRRGGBB
  uint32_t gradientFrom;  // icon box, top left
  uint32_t gradientTo;    // icon box, bottom right
  const char* generateLabel;
};

const ExportFormatInfo& exportFormatInfo(ExportFormat format);

}  // namespace pexaro
