#pragma once
// Small checks shared by the walks: reading back a screenshot, the stores on disk.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pexaro::test {

struct PngPixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
  // Pixels in the rectangle for which `match(r, g, b)` holds.
  int count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& match) const;
};
PngPixels readPng(const std::filesystem::path& file);

// Fails unless the picture has light text or art over its dark page (a page whose content was
// not drawn shows only its backdrop).
void expectInk(const std::filesystem::path& file);

// The preferences file as JSON (an empty object when the file is missing).
nlohmann::json readPreferencesFile(const std::filesystem::path& file);

}  // namespace pexaro::test
