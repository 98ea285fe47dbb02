#pragma once
// What the avatar editor's option tabs offer for each style, and the small rules of their views
// (captions, grid layout, shape choice, colour selection). No GTK.

#include <optional>
#include <string>
#include <vector>

#include "core/user/avatar_builder.h"

namespace pexaro::avatar_editor {

enum class Tab { face, hair, accessories, colors, background };
inline constexpr int kTabCount = 5;
// "Rosto", "Cabelo", "Acessórios", "Cores", "Fundo".
const char* tabLabel(Tab tab);
char32_t tabIcon(Tab tab);

// One picker of a tab page.
struct Part {
  std::string title;
  std::string optionKey;
  AvatarOptionList options;  // thumbnails; empty for colour rows and notes
  bool hasLabels = false;    // captions from the options' labels, else humanize()
  double zoom = 1.0;
  double focusX = 0, focusY = 0;  // (-1, -1) top-left .. (1, 1) bottom-right
  std::optional<std::string> probabilityKey;
  std::vector<std::string> colours;  // a colour row instead of thumbnails
  std::optional<std::string> note;
};

// The parts of a tab for a style (a missing or unknown style counts as the portrait style). The
// background tab has its own page and no parts.
std::vector<Part> partsFor(Tab tab, const std::string& style);

// Caption of an option: its label, "Variante 7", "Feliz 3", "Triste 12", or the identifier split
// at capitals and digits with each word capitalised.
std::string humanize(const std::string& id, const std::optional<std::string>& label);

struct GridLayout {
  int columns = 3;
  int side = 64;
};
inline constexpr int kGridGap = 10;
inline constexpr int kGridRowGap = 12;
GridLayout gridLayout(double width);

struct ShapeChoice {
  int radius;
  const char* label;
};
// Redondo (50), Arredondado (20), Quadrado (0).
const std::vector<ShapeChoice>& shapeChoices();
// Index of the card nearest to the radius; the earlier card wins a tie.
int selectedShape(int radius);

// Whether a swatch is the selected colour, ignoring case.
bool sameColour(const std::string& a, const std::optional<std::string>& b);
// Relative luminance of a six-digit hex colour (sRGB, linearised); none when it cannot be read.
std::optional<double> luminance(const std::string& hex);
// The check mark drawn on a selected swatch: dark above luminance 0.5, else white (ARGB).
unsigned checkMarkColour(const std::string& hex);
// "FF" + the text without "#", read as hexadecimal ARGB; none when it does not parse.
std::optional<unsigned> hexColor(const std::string& text);

// One line crediting the portrait style's artwork.
const char* portraitCredit();

}  // namespace pexaro::avatar_editor
