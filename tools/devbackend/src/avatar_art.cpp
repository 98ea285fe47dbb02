#include "avatar_art.h"

#include <glib.h>

#include <charconv>
#include <cstdint>
#include <vector>

namespace devbackend {
namespace {

// Small deterministic generator seeded from the text of the request.
class Dice {
 public:
  explicit Dice(const std::string& text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
      h ^= c;
      h *= 1099511628211ULL;
    }
    state_ = h ? h : 0x9E3779B97F4A7C15ULL;
  }
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

bool isHex6(const std::string& s) {
  if (s.size() != 6) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string pick(const std::map<std::string, std::string>& p, const std::string& key,
                 const std::vector<std::string>& choices, Dice& dice) {
  int roll = dice.below(static_cast<int>(choices.size()));  // always rolled: stable sequence
  auto it = p.find(key);
  if (it != p.end())
    for (const auto& c : choices)
      if (c == it->second) return c;
  return choices[static_cast<size_t>(roll)];
}

int pickIndex(const std::map<std::string, std::string>& p, const std::string& key,
              const std::vector<std::string>& choices, Dice& dice) {
  std::string v = pick(p, key, choices, dice);
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == v) return static_cast<int>(i);
  return 0;
}

bool chance(const std::map<std::string, std::string>& p, const std::string& key, int percent,
            Dice& dice) {
  bool roll = dice.below(100) < percent;
  auto it = p.find(key);
  if (it != p.end()) {
    if (it->second == "100") return true;
    if (it->second == "0") return false;
  }
  return roll;
}

// Mixes a hex colour toward black (t < 0) or white (t > 0).
std::string shade(const std::string& hex, double t) {
  auto channel = [&](int i) {
    int v = 0;
    std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
    double target = t < 0 ? 0 : 255;
    double a = t < 0 ? -t : t;
    int out = static_cast<int>(v + (target - v) * a + 0.5);
    return out < 0 ? 0 : out > 255 ? 255 : out;
  };
  char buf[8];
  static const char* digits = "0123456789abcdef";
  int r = channel(0), g = channel(2), b = channel(4);
  buf[0] = digits[r >> 4];
  buf[1] = digits[r & 15];
  buf[2] = digits[g >> 4];
  buf[3] = digits[g & 15];
  buf[4] = digits[b >> 4];
  buf[5] = digits[b & 15];
  buf[6] = 0;
  return buf;
}

std::string frame(const std::map<std::string, std::string>& p, const std::string& inner) {
  int radius = 0;
  if (auto it = p.find("radius"); it != p.end()) {
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), radius);
    if (radius < 0 || radius > 50) radius = 0;
  }
  std::string bg;
  if (auto it = p.find("bg"); it != p.end() && isHex6(it->second)) bg = it->second;
  std::string r = std::to_string(radius);
  std::string out =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" width=\"100\" "
      "height=\"100\"><defs><clipPath id=\"frame\"><rect width=\"100\" height=\"100\" rx=\"" +
      r + "\" ry=\"" + r + "\"/></clipPath></defs><g clip-path=\"url(#frame)\">";
  if (!bg.empty()) out += "<rect width=\"100\" height=\"100\" fill=\"#" + bg + "\"/>";
  return out + inner + "</g></svg>";
}

const std::vector<std::string> kMicahSkin = {"614335", "ae5d29", "d08b5b", "edb98a",
                                             "f8d25c", "ffdbb4", "fd9841", "ffffff"};
const std::vector<std::string> kMicahHairColor = {"2c1b18", "4a312c", "724133", "a55728",
                                                  "b58143", "c93305", "e8e1ef", "f59797",
                                                  "d6b370", "ffffff", "1a1a1a"};
const std::vector<std::string> kMicahShirtColor = {"000000", "6bd9e9", "9287ff", "77311d",
                                                   "ac6651", "d2eff3", "e0ddff", "f4d150",
                                                   "fc909f", "ffeba4", "ffffff"};

std::string micah(const std::map<std::string, std::string>& p, Dice& dice) {
  std::string skin = pick(p, "baseColor", {"ae5d29", "d08b5b", "edb98a", "ffdbb4", "614335"}, dice);
  if (auto it = p.find("baseColor"); it != p.end())
    for (const auto& c : kMicahSkin)
      if (c == it->second) skin = c;
  std::string hairColor = pick(p, "hairColor", kMicahHairColor, dice);
  std::string shirtColor = pick(p, "shirtColor", kMicahShirtColor, dice);
  int hair = pickIndex(
      p, "hair",
      {"dannyPhantom", "dougFunny", "fonze", "full", "mrClean", "mrT", "pixie", "turban"}, dice);
  int eyes =
      pickIndex(p, "eyes", {"eyes", "eyesShadow", "round", "smiling", "smilingShadow"}, dice);
  int brows = pickIndex(p, "eyebrows", {"down", "eyelashesDown", "eyelashesUp", "up"}, dice);
  int nose = pickIndex(p, "nose", {"curve", "pointed", "tound"}, dice);
  int mouth = pickIndex(
      p, "mouth", {"frown", "laughing", "nervous", "pucker", "sad", "smile", "smirk", "surprised"},
      dice);
  int shirt = pickIndex(p, "shirt", {"collared", "crew", "open"}, dice);
  bool glasses = chance(p, "glassesProbability", 20, dice);
  int glassesKind = pickIndex(p, "glasses", {"round", "square"}, dice);
  bool beard = chance(p, "facialHairProbability", 10, dice);
  std::string dark = shade(skin, -0.18), hairDark = shade(hairColor, -0.25);
  std::string s;
  // Shoulders and shirt.
  s +=
      "<path d=\"M12 100 C14 80 30 71 50 71 C70 71 86 80 88 100 Z\" fill=\"#" + shirtColor + "\"/>";
  s += "<path d=\"M43 60 h14 v12 c0 5 -14 5 -14 0 Z\" fill=\"#" + dark + "\"/>";
  if (shirt == 0)
    s += "<path d=\"M38 72 L50 82 L46 88 L34 76 Z M62 72 L50 82 L54 88 L66 76 Z\" fill=\"#" +
         shade(shirtColor, 0.35) + "\"/>";
  else if (shirt == 1)
    s += "<path d=\"M39 72 Q50 80 61 72\" fill=\"none\" stroke=\"#" + shade(shirtColor, -0.3) +
         "\" stroke-width=\"3\" stroke-linecap=\"round\"/>";
  else
    s += "<path d=\"M41 71 L50 88 L59 71 Z\" fill=\"#" + dark + "\"/>";
  // Hair behind the head.
  if (hair == 3 || hair == 6)
    s += "<path d=\"M26 46 C24 22 38 14 50 14 C62 14 76 22 74 46 L76 62 L24 62 Z\" fill=\"#" +
         hairDark + "\"/>";
  // Head and ears.
  s += "<circle cx=\"29\" cy=\"47\" r=\"5\" fill=\"#" + dark +
       "\"/><circle cx=\"71\" cy=\"47\" "
       "r=\"5\" fill=\"#" +
       dark + "\"/>";
  s += "<ellipse cx=\"50\" cy=\"44\" rx=\"21\" ry=\"23\" fill=\"#" + skin + "\"/>";
  // Hair on top.
  const std::string hc = "#" + hairColor;
  switch (hair) {
    case 0:
      s += "<path d=\"M28 40 L30 24 L36 30 L40 16 L46 26 L51 13 L56 25 L62 15 L65 28 L71 22 "
           "L72 40 C66 30 34 30 28 40 Z\" fill=\"" +
           hc + "\"/>";
      break;
    case 1:
      s += "<path d=\"M29 40 C28 24 40 19 52 19 C64 19 73 26 71 40 C64 32 52 28 40 34 C36 36 32 "
           "38 29 40 Z\" fill=\"" +
           hc + "\"/>";
      break;
    case 2:
      s += "<path d=\"M29 40 C27 26 34 20 44 18 C40 12 58 8 66 16 C73 22 73 32 71 40 C66 30 50 "
           "26 29 40 Z\" fill=\"" +
           hc + "\"/>";
      break;
    case 3:
      s += "<path d=\"M28 42 C27 24 39 18 50 18 C61 18 73 24 72 42 C70 34 60 28 50 30 C40 28 30 "
           "34 28 42 Z\" fill=\"" +
           hc + "\"/>";
      break;
    case 4:
      s += "<ellipse cx=\"43\" cy=\"27\" rx=\"7\" ry=\"3\" fill=\"#ffffff\" opacity=\"0.35\"/>";
      break;
    case 5:
      s += "<path d=\"M44 36 C44 22 46 14 50 12 C54 14 56 22 56 36 C52 32 48 32 44 36 Z\" fill=\"" +
           hc + "\"/>";
      break;
    case 6:
      s += "<path d=\"M27 44 C26 24 38 17 50 17 C62 17 74 24 73 44 C66 40 62 32 58 30 C52 36 38 "
           "38 27 44 Z\" fill=\"" +
           hc + "\"/>";
      break;
    default:
      s += "<path d=\"M27 36 C27 18 73 18 73 36 C66 30 34 30 27 36 Z\" fill=\"" + hc +
           "\"/>"
           "<path d=\"M30 34 C40 24 60 24 70 34\" fill=\"none\" stroke=\"#" +
           hairDark + "\" stroke-width=\"2\"/><circle cx=\"50\" cy=\"26\" r=\"3\" fill=\"#" +
           hairDark + "\"/>";
  }
  // Eyebrows.
  int tilt = brows == 0 ? 2 : brows == 3 ? -2 : 0;
  std::string browY = std::to_string(36 + (brows == 3 ? -1 : 0));
  s += "<path d=\"M37 " + browY + " l8 " + std::to_string(tilt) + " M63 " + browY + " l-8 " +
       std::to_string(tilt) + "\" stroke=\"#" + hairDark +
       "\" stroke-width=\"2.4\" stroke-linecap=\"round\"/>";
  if (brows == 1 || brows == 2)
    s += "<path d=\"M38 43 l-2 " + std::string(brows == 1 ? "2" : "-2") + " M62 43 l2 " +
         std::string(brows == 1 ? "2" : "-2") +
         "\" stroke=\"#1a1a1a\" stroke-width=\"1.4\" stroke-linecap=\"round\"/>";
  // Eyes.
  if (eyes == 1 || eyes == 4)
    s += "<ellipse cx=\"41\" cy=\"42\" rx=\"5\" ry=\"3\" fill=\"#" + dark +
         "\" opacity=\"0.6\"/><ellipse cx=\"59\" cy=\"42\" rx=\"5\" ry=\"3\" fill=\"#" + dark +
         "\" opacity=\"0.6\"/>";
  if (eyes == 3 || eyes == 4) {
    s += "<path d=\"M37 45 Q41 41 45 45 M55 45 Q59 41 63 45\" fill=\"none\" stroke=\"#1a1a1a\" "
         "stroke-width=\"2.2\" stroke-linecap=\"round\"/>";
  } else if (eyes == 2) {
    s += "<circle cx=\"41\" cy=\"44\" r=\"4\" fill=\"#ffffff\"/><circle cx=\"59\" cy=\"44\" "
         "r=\"4\" fill=\"#ffffff\"/><circle cx=\"42\" cy=\"44.5\" r=\"2\" fill=\"#1a1a1a\"/>"
         "<circle cx=\"60\" cy=\"44.5\" r=\"2\" fill=\"#1a1a1a\"/>";
  } else {
    s += "<circle cx=\"41\" cy=\"44\" r=\"2.6\" fill=\"#1a1a1a\"/><circle cx=\"59\" cy=\"44\" "
         "r=\"2.6\" fill=\"#1a1a1a\"/><circle cx=\"42\" cy=\"43\" r=\"0.9\" fill=\"#ffffff\"/>"
         "<circle cx=\"60\" cy=\"43\" r=\"0.9\" fill=\"#ffffff\"/>";
  }
  // Nose.
  if (nose == 0)
    s += "<path d=\"M50 46 q-3 6 1 7\" fill=\"none\" stroke=\"#" + shade(skin, -0.35) +
         "\" stroke-width=\"1.6\" stroke-linecap=\"round\"/>";
  else if (nose == 1)
    s += "<path d=\"M50 45 l-3 8 h5\" fill=\"none\" stroke=\"#" + shade(skin, -0.35) +
         "\" stroke-width=\"1.6\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>";
  else
    s += "<ellipse cx=\"50\" cy=\"52\" rx=\"3\" ry=\"2\" fill=\"#" + shade(skin, -0.25) + "\"/>";
  // Cheeks.
  s += "<circle cx=\"36\" cy=\"53\" r=\"4\" fill=\"#ff7a8a\" opacity=\"0.25\"/><circle cx=\"64\" "
       "cy=\"53\" r=\"4\" fill=\"#ff7a8a\" opacity=\"0.25\"/>";
  // Mouth.
  const std::string line =
      "fill=\"none\" stroke=\"#5a1f1f\" stroke-width=\"2.2\" stroke-linecap=\"round\"";
  switch (mouth) {
    case 0:
      s += "<path d=\"M43 60 Q50 56 57 60\" " + line + "/>";
      break;
    case 1:
      s += "<path d=\"M42 57 Q50 57 58 57 Q57 66 50 66 Q43 66 42 57 Z\" fill=\"#5a1f1f\"/>"
           "<path d=\"M45 62 Q50 65 55 62\" fill=\"#ff8f9c\"/>";
      break;
    case 2:
      s += "<path d=\"M42 59 l4 -2 l4 2 l4 -2 l4 2\" " + line + "/>";
      break;
    case 3:
      s += "<ellipse cx=\"50\" cy=\"59\" rx=\"2.6\" ry=\"2\" fill=\"#c2185b\"/>";
      break;
    case 4:
      s += "<path d=\"M44 61 Q50 57 56 61\" " + line + "/>";
      break;
    case 5:
      s += "<path d=\"M43 57 Q50 63 57 57\" " + line + "/>";
      break;
    case 6:
      s += "<path d=\"M44 59 Q52 61 57 56\" " + line + "/>";
      break;
    default:
      s += "<ellipse cx=\"50\" cy=\"59\" rx=\"3.4\" ry=\"4\" fill=\"#5a1f1f\"/>";
  }
  if (beard)
    s += "<path d=\"M31 50 C33 66 42 70 50 70 C58 70 67 66 69 50 C64 60 58 62 50 62 C42 62 36 60 "
         "31 50 Z\" fill=\"" +
         hc + "\" opacity=\"0.9\"/>";
  if (glasses) {
    std::string st =
        "fill=\"#ffffff\" fill-opacity=\"0.15\" stroke=\"#1a1a1a\" stroke-width=\"1.8\"";
    if (glassesKind == 0)
      s += "<circle cx=\"41\" cy=\"44\" r=\"6\" " + st + "/><circle cx=\"59\" cy=\"44\" r=\"6\" " +
           st + "/>";
    else
      s += "<rect x=\"34\" y=\"39\" width=\"13\" height=\"10\" rx=\"2\" " + st +
           "/><rect x=\"53\" y=\"39\" width=\"13\" height=\"10\" rx=\"2\" " + st + "/>";
    s += "<path d=\"M47 44 h6\" stroke=\"#1a1a1a\" stroke-width=\"1.8\"/>";
  }
  return s;
}

std::string peeps(const std::map<std::string, std::string>& p, Dice& dice) {
  std::string skin = pick(p, "skinColor", {"694d3d", "ae5d29", "d08b5b", "edb98a", "ffdbb4"}, dice);
  std::string cloth =
      pick(p, "clothingColor",
           {"78e185", "8fa7df", "9ddadb", "e279c7", "e78276", "fdea6b", "ffcf77"}, dice);
  std::string hair = pick(p, "headContrastColor",
                          {"2c1b18", "4a312c", "724133", "a55728", "b58143", "c93305", "d6b370",
                           "e8e1e1", "ecdcbf", "f59797"},
                          dice);
  int head = dice.below(5);
  if (auto it = p.find("head"); it != p.end()) head = static_cast<int>(it->second.size()) % 5;
  int face = dice.below(4);
  if (auto it = p.find("face"); it != p.end()) face = static_cast<int>(it->second.size()) % 4;
  bool accessory = chance(p, "accessoriesProbability", 15, dice);
  bool beard = chance(p, "facialHairProbability", 10, dice);
  bool mask = chance(p, "maskProbability", 5, dice);
  const std::string ink =
      "stroke=\"#1a1a1a\" stroke-width=\"2.6\" stroke-linecap=\"round\" "
      "stroke-linejoin=\"round\"";
  std::string s;
  s += "<path d=\"M16 100 C18 82 32 74 50 74 C68 74 82 82 84 100 Z\" fill=\"#" + cloth + "\" " +
       ink + "/>";
  s += "<path d=\"M44 62 L44 76 Q50 80 56 76 L56 62\" fill=\"#" + skin + "\" " + ink + "/>";
  s += "<path d=\"M30 44 C30 26 40 20 51 20 C63 20 71 28 70 44 C70 58 62 68 50 68 C38 68 30 58 "
       "30 44 Z\" fill=\"#" +
       skin + "\" " + ink + "/>";
  switch (head) {
    case 0:  // short
      s += "<path d=\"M29 42 C26 22 44 14 56 17 C68 19 74 30 71 42 C66 34 58 30 50 32 C42 30 34 "
           "34 29 42 Z\" fill=\"#" +
           hair + "\" " + ink + "/>";
      break;
    case 1:  // bun
      s += "<circle cx=\"50\" cy=\"14\" r=\"7\" fill=\"#" + hair + "\" " + ink +
           "/><path d=\"M29 40 C28 24 40 19 50 19 C62 19 72 25 71 40 C64 30 38 30 29 40 Z\" "
           "fill=\"#" +
           hair + "\" " + ink + "/>";
      break;
    case 2:  // long
      s += "<path d=\"M29 40 C26 20 44 15 52 16 C66 17 74 28 71 40 L74 70 C68 72 66 66 68 50 C64 "
           "36 40 34 32 50 C34 66 30 72 26 70 Z\" fill=\"#" +
           hair + "\" " + ink + "/>";
      break;
    case 3:  // afro
      s += "<path d=\"M27 46 C16 36 24 14 40 14 C46 6 62 8 66 16 C80 18 84 38 73 46 C70 34 60 28 "
           "50 30 C40 28 30 34 27 46 Z\" fill=\"#" +
           hair + "\" " + ink + "/>";
      break;
    default:  // beanie
      s += "<path d=\"M28 40 C28 20 72 20 72 40 Z\" fill=\"#" + cloth + "\" " + ink +
           "/><path d=\"M27 40 H73\" " + ink + "/>";
  }
  // Face.
  s += "<path d=\"M41 43 v2 M59 43 v2\" " + ink + "/>";
  s += "<path d=\"M50 47 q-3 5 1 6\" fill=\"none\" " + ink + "/>";
  if (!mask) {
    if (face == 0)
      s += "<path d=\"M43 58 Q50 63 57 58\" fill=\"none\" " + ink + "/>";
    else if (face == 1)
      s += "<path d=\"M42 57 Q50 67 58 57 Z\" fill=\"#ffffff\" " + ink + "/>";
    else if (face == 2)
      s += "<path d=\"M44 60 H56\" " + ink + "/>";
    else
      s += "<circle cx=\"50\" cy=\"59\" r=\"3\" fill=\"#1a1a1a\"/>";
  }
  if (beard)
    s += "<path d=\"M34 54 C38 70 62 70 66 54 C60 62 40 62 34 54 Z\" fill=\"#" + hair + "\" " +
         ink + "/>";
  if (mask) s += "<path d=\"M36 52 H64 V60 C60 66 40 66 36 60 Z\" fill=\"#9ddadb\" " + ink + "/>";
  if (accessory)
    s += "<circle cx=\"41\" cy=\"44\" r=\"6\" fill=\"none\" " + ink +
         "/><circle cx=\"59\" cy=\"44\" r=\"6\" fill=\"none\" " + ink +
         "/><path d=\"M47 44 H53\" " + ink + "/>";
  return s;
}

std::string lorelei(const std::map<std::string, std::string>& p, Dice& dice) {
  int hair = dice.below(4);
  // "variant01" ... "variant48": the last digit picks the drawing; anything else keeps the roll.
  if (auto it = p.find("hair");
      it != p.end() && it->second.size() >= 2 && g_ascii_isdigit(it->second.back()))
    hair = (it->second.back() - '0') % 4;
  int mouth = dice.below(3);
  if (auto it = p.find("mouth"); it != p.end()) mouth = it->second.rfind("sad", 0) == 0 ? 2 : 0;
  bool glasses = chance(p, "glassesProbability", 10, dice);
  bool freckles = chance(p, "frecklesProbability", 20, dice);
  bool earrings = chance(p, "earringsProbability", 15, dice);
  bool flowers = chance(p, "hairAccessoriesProbability", 10, dice);
  const std::string ink =
      "stroke=\"#000000\" stroke-width=\"2\" stroke-linecap=\"round\" "
      "stroke-linejoin=\"round\"";
  std::string s;
  // Hair mass behind.
  static const char* back[] = {
      ("M22 60 C14 30 30 10 52 12 C74 12 88 32 78 62 C74 80 66 86 60 84 L40 84 C32 86 24 78 22 60 "
       "Z"),
      "M26 54 C22 28 36 14 52 14 C70 14 80 30 76 54 L70 58 L30 58 Z",
      "M20 80 C16 40 28 12 52 12 C76 12 86 40 82 80 C76 90 24 90 20 80 Z",
      "M28 48 C26 24 38 16 52 16 C66 16 76 26 74 48 Z"};
  s += std::string("<path d=\"") + back[hair] + "\" fill=\"#000000\"/>";
  s +=
      "<path d=\"M18 100 C20 84 34 78 50 78 C66 78 80 84 82 100 Z\" fill=\"#ffffff\" " + ink + "/>";
  s += "<path d=\"M44 64 V78 Q50 82 56 78 V64\" fill=\"#ffffff\" " + ink + "/>";
  s += "<path d=\"M32 44 C32 28 42 22 51 22 C62 22 70 30 69 44 C68 58 60 68 50 68 C40 68 32 58 "
       "32 44 Z\" fill=\"#ffffff\" " +
       ink + "/>";
  // Fringe.
  static const char* fringe[] = {
      "M32 40 C34 26 46 20 56 22 C64 24 70 32 69 40 C62 30 50 28 42 34 C38 36 35 38 32 40 Z",
      "M31 42 C30 26 44 20 52 21 C62 22 70 30 70 42 C64 36 58 28 52 30 C46 34 38 38 31 42 Z",
      "M32 38 C34 24 66 20 69 38 C60 32 42 32 32 38 Z",
      "M31 44 C28 24 50 16 64 24 C70 28 70 36 68 40 C58 34 46 30 31 44 Z"};
  s += std::string("<path d=\"") + fringe[hair] + "\" fill=\"#000000\"/>";
  s += "<path d=\"M39 41 q4 -2 7 0 M54 41 q4 -2 7 0\" fill=\"none\" " + ink + "/>";
  s += "<ellipse cx=\"42.5\" cy=\"46\" rx=\"2\" ry=\"2.6\" fill=\"#000000\"/><ellipse cx=\"57.5\" "
       "cy=\"46\" rx=\"2\" ry=\"2.6\" fill=\"#000000\"/>";
  s += "<path d=\"M50 48 q2 4 -1 6\" fill=\"none\" " + ink + "/>";
  if (mouth == 2)
    s += "<path d=\"M45 61 Q50 57 55 61\" fill=\"none\" " + ink + "/>";
  else if (mouth == 1)
    s += "<path d=\"M44 58 Q50 64 56 58 Z\" fill=\"#000000\"/>";
  else
    s += "<path d=\"M45 58 Q50 62 55 58\" fill=\"none\" " + ink + "/>";
  if (freckles)
    s += "<g fill=\"#000000\"><circle cx=\"38\" cy=\"53\" r=\"0.8\"/><circle cx=\"41\" cy=\"55\" "
         "r=\"0.8\"/><circle cx=\"62\" cy=\"53\" r=\"0.8\"/><circle cx=\"59\" cy=\"55\" "
         "r=\"0.8\"/></g>";
  if (glasses)
    s += "<circle cx=\"42.5\" cy=\"46\" r=\"5.5\" fill=\"none\" " + ink +
         "/><circle cx=\"57.5\" cy=\"46\" r=\"5.5\" fill=\"none\" " + ink +
         "/><path d=\"M48 46 H52\" " + ink + "/>";
  if (earrings)
    s += "<circle cx=\"32\" cy=\"54\" r=\"2\" fill=\"none\" " + ink +
         "/><circle cx=\"69\" cy=\"54\" r=\"2\" fill=\"none\" " + ink + "/>";
  if (flowers)
    s += "<g fill=\"#ffffff\" " + ink +
         "><circle cx=\"66\" cy=\"26\" r=\"3\"/><circle cx=\"71\" "
         "cy=\"30\" r=\"3\"/><circle cx=\"66\" cy=\"33\" r=\"3\"/></g>";
  return s;
}

}  // namespace

std::optional<std::string> drawAvatar(const std::string& style,
                                      const std::map<std::string, std::string>& params) {
  auto seed = params.find("seed");
  Dice dice(style + "|" + (seed == params.end() ? std::string() : seed->second));
  if (style == "micah") return frame(params, micah(params, dice));
  if (style == "open-peeps") return frame(params, peeps(params, dice));
  if (style == "lorelei") return frame(params, lorelei(params, dice));
  return std::nullopt;
}

}  // namespace devbackend
