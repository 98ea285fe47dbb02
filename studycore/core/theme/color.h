#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pexaro {

// An sRGB colour stored as 0xAARRGGBB, 8 bits per channel.
class Color {
 public:
  constexpr Color() = default;
  constexpr explicit Color(std::uint32_t argb) : argb_(argb) {}

  static Color fromRgbo(int r, int g, int b, double opacity);
  // "#RRGGBB" or "#AARRGGBB" (the "#" is required); nullopt for anything else.
  static std::optional<Color> parseHex(std::string_view text);

  constexpr std::uint32_t argb() const { return argb_; }
  constexpr int alpha() const { return static_cast<int>((argb_ >> 24) & 0xFF); }
  constexpr int red() const { return static_cast<int>((argb_ >> 16) & 0xFF); }
  constexpr int green() const { return static_cast<int>((argb_ >> 8) & 0xFF); }
  constexpr int blue() const { return static_cast<int>(argb_ & 0xFF); }
  double opacity() const { return alpha() / 255.0; }
  double redF() const { return red() / 255.0; }
  double greenF() const { return green() / 255.0; }
  double blueF() const { return blue() / 255.0; }

  // Replaces the alpha (not multiplied); opacity is clamped to 0..1.
  Color withOpacity(double opacity) const;
  Color withAlpha(int alpha) const;

  // Linear interpolation of every channel, t in 0..1.
  static Color lerp(Color a, Color b, double t);

  // "#RRGGBB", upper case.
  std::string hexRgb() const;
  // CSS form for GTK style sheets: "#RRGGBB" when opaque, else "rgba(r,g,b,a)".
  std::string css() const;

  friend constexpr bool operator==(Color, Color) = default;

 private:
  std::uint32_t argb_ = 0xFF000000;
};

// Hue in degrees 0..360, saturation, lightness and alpha in 0..1.
struct HslColor {
  double hue = 0;
  double saturation = 0;
  double lightness = 0;
  double alpha = 1;

  static HslColor fromColor(Color c);
  Color toColor() const;
};

}  // namespace pexaro
