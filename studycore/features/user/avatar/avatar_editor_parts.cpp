/*
 * Describes which pickers and colour rows each editor tab offers for an avatar style, and holds
 * helpers for option names, grid size, corner shapes and colours. partsFor first reduces the style
 * to a known one and then assembles parts through picker and colourRow, which look up their
 * options by key in that style's tables. The other helpers work from their arguments and keep no
 * editor state.
 */
#include "features/user/avatar/avatar_editor_parts.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/theme/palette.h"

namespace pexaro::avatar_editor {

namespace {

// Returns a reference, so a key without a table yields a static empty list and not a temporary
// that would be gone on return.
const AvatarOptionList& tableOf(const std::string& style, const std::string& key) {
  static const AvatarOptionList none;
  for (const auto& [k, list] : avatar::optionTables(style))
    if (k == key) return list;
  return none;
}

// A style missing from the list falls back to the portrait style, as the controller does for a
// config without one.
std::string knownStyle(const std::string& style) {
  for (const auto& s : avatar::styles())
    if (s == style) return s;
  return avatar::portraitStyle();
}

// Zoom and focus are stored for framing the thumbnails. The probability key is what lets thumbWith
// hide a part, so it is passed for optional ones such as glasses and left out for eyes or nose.
// One labelled option is enough to set hasLabels.
Part picker(const std::string& style, std::string title, std::string key, double zoom, double fx,
            double fy, std::optional<std::string> probability = std::nullopt) {
  Part p;
  p.title = std::move(title);
  p.optionKey = key;
  p.options = tableOf(style, key);
  for (const auto& o : p.options)
    if (o.label) p.hasLabels = true;
  p.zoom = zoom;
  p.focusX = fx;
  p.focusY = fy;
  p.probabilityKey = std::move(probability);
  return p;
}

// Fills only the colours and leaves the options empty, which sets such a part apart from a picker.
Part colourRow(const std::string& style, std::string title, std::string key) {
  Part p;
  p.title = std::move(title);
  p.optionKey = key;
  for (const auto& o : tableOf(style, key)) p.colours.push_back(o.id);
  return p;
}

bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!g_ascii_isdigit(c)) return false;
  return true;
}

// "07" → "7"; the digits as written when they do not fit an int.
std::string withoutLeadingZeros(const std::string& digits) {
  // Stops one short of the end, so "00" becomes "0" and not an empty string.
  std::size_t i = 0;
  while (i + 1 < digits.size() && digits[i] == '0') ++i;
  return digits.substr(i);
}

}  // namespace

const char* tabLabel(Tab tab) {
  // There is no default case, so compilers that check enum switches can point out a new tab; the
  // return after the switch serves values outside the enum.
  switch (tab) {
    case Tab::face:
      return "Rosto";
    case Tab::hair:
      return "Cabelo";
    case Tab::accessories:
      return "Acessórios";
    case Tab::colors:
      return "Cores";
    case Tab::background:
      return "Fundo";
  }
  return "";
}

char32_t tabIcon(Tab tab) {
  switch (tab) {
    case Tab::face:
      return 0xE164;  // smile
    case Tab::hair:
      return 0xE14E;  // scissors
    case Tab::accessories:
      return 0xE20D;  // glasses
    case Tab::colors:
      return 0xE1DD;  // palette
    case Tab::background:
      return 0xE0F6;  // image
  }
  return 0;
}

std::vector<Part> partsFor(Tab tab, const std::string& rawStyle) {
  // The keys below must match the style's table keys exactly: a misspelt one raises no error, it
  // just gives a part with nothing to choose.
  const std::string style = knownStyle(rawStyle);
  const bool peeps = style == "openPeeps", lorelei = style == "lorelei";
  std::vector<Part> out;
  switch (tab) {
    case Tab::face:
      if (peeps) {
        out.push_back(picker(style, "Expressão", "face", 1.6, 0.1, -0.2));
      } else if (lorelei) {
        out.push_back(picker(style, "Formato do rosto", "head", 1.2, 0, 0));
        out.push_back(picker(style, "Olhos", "eyes", 2.2, 0, -0.05));
        // Negative focus values aim above the centre and positive ones below: eyebrows use -0.2,
        // the mouth 0.2.
        out.push_back(picker(style, "Sobrancelhas", "eyebrows", 2.2, 0, -0.2));
        out.push_back(picker(style, "Nariz", "nose", 2.4, 0, 0.05));
        out.push_back(picker(style, "Boca", "mouth", 2.4, 0, 0.2));
      } else {
        out.push_back(picker(style, "Olhos", "eyes", 2.0, 0, -0.05));
        out.push_back(picker(style, "Sobrancelhas", "eyebrows", 2.0, 0, -0.15));
        out.push_back(picker(style, "Nariz", "nose", 2.2, 0, 0.05));
        out.push_back(picker(style, "Boca", "mouth", 2.2, 0, 0.2));
      }
      break;
    case Tab::hair:
      if (peeps) {
        // In this style the "head" table holds the hairstyles, while for lorelei the same key
        // gives the shape of the face.
        out.push_back(picker(style, "Penteado", "head", 1.0, 0, 0));
        out.push_back(colourRow(style, "Cor de contraste", "headContrastColor"));
      } else if (lorelei) {
        out.push_back(picker(style, "Cabelo", "hair", 1.0, 0, 0));
      } else {
        out.push_back(picker(style, "Cabelo", "hair", 1.0, 0, 0));
        out.push_back(colourRow(style, "Cor do cabelo", "hairColor"));
      }
      break;
    case Tab::accessories:
      if (peeps) {
        out.push_back(picker(style, "Óculos e tapa-olho", "accessories", 1.5, 0.1, -0.2,
                             "accessoriesProbability"));
        out.push_back(
            picker(style, "Pelo facial", "facialHair", 1.5, 0.1, 0, "facialHairProbability"));
        out.push_back(picker(style, "Máscara", "mask", 1.5, 0.1, 0, "maskProbability"));
        out.push_back(colourRow(style, "Cor da roupa", "clothingColor"));
      } else if (lorelei) {
        out.push_back(picker(style, "Óculos", "glasses", 2.0, 0, -0.05, "glassesProbability"));
        out.push_back(picker(style, "Barba", "beard", 1.8, 0, 0.25, "beardProbability"));
        out.push_back(picker(style, "Brincos", "earrings", 1.6, 0, 0, "earringsProbability"));
        out.push_back(picker(style, "Flor no cabelo", "hairAccessories", 1.0, 0, 0,
                             "hairAccessoriesProbability"));
        out.push_back(picker(style, "Sardas", "freckles", 2.0, 0, -0.05, "frecklesProbability"));
      } else {
        out.push_back(picker(style, "Óculos", "glasses", 1.9, 0, -0.05, "glassesProbability"));
        out.push_back(
            picker(style, "Pelo facial", "facialHair", 1.7, 0, 0.25, "facialHairProbability"));
        out.push_back(picker(style, "Camiseta", "shirt", 1.4, 0, 0.9));
        out.push_back(colourRow(style, "Cor da camiseta", "shirtColor"));
      }
      break;
    case Tab::colors:
      if (peeps) {
        out.push_back(colourRow(style, "Pele", "skinColor"));
      } else if (lorelei) {
        // A part with only a title and a text, so the tab explains itself instead of being empty.
        Part note;
        note.title = "Cores";
        note.note =
            "O estilo Lorelei é desenhado em preto e branco, sem cores para escolher. Dá para "
            "trocar a cor de fundo na aba Fundo.";
        out.push_back(std::move(note));
      } else {
        out.push_back(colourRow(style, "Pele", "baseColor"));
        out.push_back(colourRow(style, "Cabelo", "hairColor"));
      }
      break;
    // No parts come from the option tables here, so the caller receives an empty list.
    case Tab::background:
      break;
  }
  return out;
}

// An explicit label wins, then a known prefix followed only by digits is translated, and
// everything else is split into capitalised words.
std::string humanize(const std::string& id, const std::optional<std::string>& label) {
  if (label) return *label;
  for (const auto& [prefix, word] : {std::pair<const char*, const char*>{"variant", "Variante "},
                                     {"happy", "Feliz "},
                                     {"sad", "Triste "}}) {
    const std::string p = prefix;
    // "variant07" becomes "Variante 7" and "happy01" becomes "Feliz 1". The bare prefix, or one
    // followed by letters, falls through to the splitting below: "variantA" ends as "Variant A".
    if (id.size() > p.size() && id.compare(0, p.size(), p) == 0 && allDigits(id.substr(p.size())))
      return word + withoutLeadingZeros(id.substr(p.size()));
  }
  // A space before every capital and before every run of digits.
  std::string spaced;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    // Only the first digit of a run gets a space, so "shortHair02" becomes "short Hair 02" and
    // finally "Short Hair 02"; zeros are kept on this path.
    const bool digitRunStart = g_ascii_isdigit(c) && (i == 0 || !g_ascii_isdigit(id[i - 1]));
    if (g_ascii_isupper(c) || digitRunStart) spaced += ' ';
    spaced += c;
  }
  std::string out, piece;
  auto flush = [&] {
    // Skipping empty pieces keeps leading or doubled separators from adding spaces: "_A" is spaced
    // to "_ A" and comes out as "A".
    if (piece.empty()) return;
    piece[0] = g_ascii_toupper(piece[0]);
    if (!out.empty()) out += ' ';
    out += piece;
    piece.clear();
  };
  for (char c : spaced) {
    if (c == ' ' || c == '_')
      flush();
    else
      piece += c;
  }
  // The last word has no separator after it and would be lost without this call.
  flush();
  return out;
}

GridLayout gridLayout(double width) {
  GridLayout g;
  // The last column has no gap behind it, so one gap is added to the width before dividing by the
  // 92 px column step. The tiles then share what the gaps leave. On narrow widths the minimums
  // win: three columns of 64 px need 192 px plus two gaps.
  g.columns = std::clamp(static_cast<int>(std::floor((width + kGridGap) / 92.0)), 3, 9);
  g.side = std::clamp(
      static_cast<int>(std::floor((width - (g.columns - 1) * kGridGap) / g.columns)), 64, 108);
  return g;
}

const std::vector<ShapeChoice>& shapeChoices() {
  static const std::vector<ShapeChoice> k = {{50, "Redondo"}, {20, "Arredondado"}, {0, "Quadrado"}};
  return k;
}

// Picks the nearest card, and the strict comparison keeps the earlier one on a tie: radius 35 is
// 15 away from both 50 and 20 and selects index 0, radius 10 selects index 1.
int selectedShape(int radius) {
  const auto& cards = shapeChoices();
  int best = 0;
  for (int i = 1; i < static_cast<int>(cards.size()); ++i)
    if (std::abs(cards[i].radius - radius) < std::abs(cards[best].radius - radius)) best = i;
  return best;
}

// Ignores letter case only; a leading # is not removed, so both sides must be written the same
// way. No second colour means no match.
bool sameColour(const std::string& a, const std::optional<std::string>& b) {
  return b && g_ascii_strcasecmp(a.c_str(), b->c_str()) == 0;
}

std::optional<unsigned> hexColor(const std::string& text) {
  // Opaque alpha is put in front, so "#8B45A3" is parsed as FF8B45A3. Text that brings its own
  // alpha grows to ten digits and is refused, as is text with a character that is not hexadecimal,
  // because parsing must reach the end.
  std::string digits = "FF";
  for (char c : text)
    if (c != '#') digits += c;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.size() > 8)
    return std::nullopt;
  return value;
}

std::optional<double> luminance(const std::string& hex) {
  auto argb = hexColor(hex);
  if (!argb) return std::nullopt;
  // Undoes the sRGB curve before the channels are weighted, giving 0 for black and 1 for white.
  // Middle grey 808080 comes to about 0.22, not 0.5.
  auto channel = [](unsigned v) {
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((*argb >> 16) & 0xFF) + 0.7152 * channel((*argb >> 8) & 0xFF) +
         0.0722 * channel(*argb & 0xFF);
}

unsigned checkMarkColour(const std::string& hex) {
  auto l = luminance(hex);
  // The dark mark is used only above 0.5, so middle grey still gets a white one, and so does a
  // colour that cannot be parsed.
  return l && *l > 0.5 ? palette::kPageBackground.argb() : palette::kWhite.argb();
}

const char* portraitCredit() {
  return "Estilo Retratos: arte “Avatar Illustration System”, de Micah Lanier, publicada em "
         "figma.com/community/file/829741575478342595, licença CC BY 4.0, com adaptações. No "
         "servidor de desenvolvimento, os desenhos são nossos.";
}

}  // namespace pexaro::avatar_editor
