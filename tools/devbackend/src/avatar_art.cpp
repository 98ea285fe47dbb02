/*
 * Draws a small SVG portrait from a style name and a map of request options, and gives the same
 * markup for the same input. A generator seeded from the style and the "seed" option supplies each
 * trait, and an option with a recognised value overrides its roll. Each selection helper takes
 * exactly one roll whether or not its option is present, so setting one option leaves the other
 * traits of that seed unchanged. The style functions first settle their traits in a fixed order
 * and then append shapes from back to front, because SVG paints later elements over earlier ones.
 * The finished shapes go through a shared frame that adds the background and rounded clipping.
 */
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
  // Folds the text in byte by byte, xor then multiply, so a change anywhere in the seed alters the
  // starting state. Reading the bytes as unsigned char keeps non-ASCII seeds from being
  // sign-extended into the hash.
  explicit Dice(const std::string& text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
      h ^= c;
      h *= 1099511628211ULL;
    }
    // The state must not be zero: next() only shifts and xors, so a zero state would return zero
    // forever.
    state_ = h ? h : 0x9E3779B97F4A7C15ULL;
  }
  // A xorshift step: three shift-and-xor passes on an unsigned 64-bit value. The new state is also
  // the result, so each call advances the sequence that all later traits depend on.
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Gives 0 to n-1. n must be positive, since a zero would make the modulo undefined; pick()
  // passes a table size here, so its table must not be empty.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

// Accepts exactly six hex digits in either case, without a leading '#'. frame() relies on this
// before it pastes request text into an attribute.
bool isHex6(const std::string& s) {
  if (s.size() != 6) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// Returns the requested choice if it matches an entry exactly, otherwise the rolled one. The
// result is an entry of `choices` and not the caller's text, which matters because colours are
// written into the markup unescaped. Rolling before the lookup keeps later traits in step: if a
// supplied option skipped its roll, everything picked after it would change.
std::string pick(const std::map<std::string, std::string>& p, const std::string& key,
                 const std::vector<std::string>& choices, Dice& dice) {
  int roll = dice.below(static_cast<int>(choices.size()));  // always rolled: stable sequence
  auto it = p.find(key);
  if (it != p.end())
    for (const auto& c : choices)
      if (c == it->second) return c;
  return choices[static_cast<size_t>(roll)];
}

// Turns the choice into its position, which the drawing code switches on. The order of a list is
// therefore part of its meaning: inserting a name in the middle moves every later name to another
// drawing.
int pickIndex(const std::map<std::string, std::string>& p, const std::string& key,
              const std::vector<std::string>& choices, Dice& dice) {
  std::string v = pick(p, key, choices, dice);
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == v) return static_cast<int>(i);
  // Not reached in practice, as pick() returns one of the entries just searched.
  return 0;
}

// Decides whether an optional feature is shown. Only the exact texts "100" and "0" override the
// roll; any other value, such as "50", leaves the decision to `percent`. With percent 20, rolls 0
// to 19 say yes.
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
  // Reads the two hex digits at offset i and moves the value toward the target by the fraction
  // |t|. The added 0.5 rounds to the nearest integer. For "ffffff" with t = -0.25, a channel is
  // 255 - 63.75 + 0.5 = 191.75, cut to 191, and the result is "bfbfbf". `hex` must hold six
  // digits, because the offsets are not checked.
  auto channel = [&](int i) {
    int v = 0;
    std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
    double target = t < 0 ? 0 : 255;
    double a = t < 0 ? -t : t;
    int out = static_cast<int>(v + (target - v) * a + 0.5);
    // The clamp keeps both nibbles within 0 to 15, the range of the digit table below.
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
  // The terminator is needed because the return builds the string from a plain char pointer.
  buf[6] = 0;
  return buf;
}

// Wraps the shapes in the 100 by 100 canvas that all the drawing coordinates assume. `inner` is
// inserted as it stands, so it must already be well-formed SVG.
std::string frame(const std::map<std::string, std::string>& p, const std::string& inner) {
  int radius = 0;
  if (auto it = p.find("radius"); it != p.end()) {
    // Text that does not start with a number leaves the radius at 0, and trailing text is ignored,
    // so "20px" gives 20. A value outside 0 to 50 falls back to 0 instead of the nearest limit: 60
    // gives square corners. At 50 the clip is a full circle.
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), radius);
    if (radius < 0 || radius > 50) radius = 0;
  }
  std::string bg;
  // The background is the one option whose own text reaches the output, hence the strict hex
  // check. Anything else leaves the canvas transparent.
  if (auto it = p.find("bg"); it != p.end() && isHex6(it->second)) bg = it->second;
  std::string r = std::to_string(radius);
  std::string out =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" width=\"100\" "
      "height=\"100\"><defs><clipPath id=\"frame\"><rect width=\"100\" height=\"100\" rx=\"" +
      r + "\" ry=\"" + r + "\"/></clipPath></defs><g clip-path=\"url(#frame)\">";
  // Painted inside the clipped group and before the portrait, so the background follows the
  // rounded corners and stays behind the figure.
  if (!bg.empty()) out += "<rect width=\"100\" height=\"100\" fill=\"#" + bg + "\"/>";
  return out + inner + "</g></svg>";
}

// Colours are stored without '#', the form shade() expects; the markup adds the '#' itself. This
// list is wider than the one rolled from in micah().
const std::vector<std::string> kMicahSkin = {"614335", "ae5d29", "d08b5b", "edb98a",
                                             "f8d25c", "ffdbb4", "fd9841", "ffffff"};
const std::vector<std::string> kMicahHairColor = {"2c1b18", "4a312c", "724133", "a55728",
                                                  "b58143", "c93305", "e8e1ef", "f59797",
                                                  "d6b370", "ffffff", "1a1a1a"};
const std::vector<std::string> kMicahShirtColor = {"000000", "6bd9e9", "9287ff", "77311d",
                                                   "ac6651", "d2eff3", "e0ddff", "f4d150",
                                                   "fc909f", "ffeba4", "ffffff"};

// Settles every trait first, then draws. The sequence of picks is fixed by existing seeds: adding,
// removing or moving one changes all the traits after it, so a new trait disturbs least when it is
// rolled last.
std::string micah(const std::map<std::string, std::string>& p, Dice& dice) {
  std::string skin = pick(p, "baseColor", {"ae5d29", "d08b5b", "edb98a", "ffdbb4", "614335"}, dice);
  // Widens what a request may ask for without changing what is rolled: "f8d25c", "fd9841" and
  // "ffffff" can be named explicitly but do not come up by chance.
  if (auto it = p.find("baseColor"); it != p.end())
    for (const auto& c : kMicahSkin)
      if (c == it->second) skin = c;
  std::string hairColor = pick(p, "hairColor", kMicahHairColor, dice);
  std::string shirtColor = pick(p, "shirtColor", kMicahShirtColor, dice);
  // The positions in this list are the case numbers of the hair switch below; 3 ("full") and 6
  // ("pixie") also get a mass of hair behind the head.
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
  // The kind of glasses is rolled even when none will be shown, so that glassesProbability does
  // not shift the beard rolls that follow.
  int glassesKind = pickIndex(p, "glasses", {"round", "square"}, dice);
  bool beard = chance(p, "facialHairProbability", 10, dice);
  const bool scruff = pickIndex(p, "facialHair", {"beard", "scruff"}, dice) == 1;
  // Derived tones follow the chosen colours, so the shadows suit any skin or hair from the tables.
  std::string dark = shade(skin, -0.18), hairDark = shade(hairColor, -0.25);
  std::string s;
  // Shoulders and shirt.
  s +=
      "<path d=\"M12 100 C14 80 30 71 50 71 C70 71 86 80 88 100 Z\" fill=\"#" + shirtColor + "\"/>";
  // The neck uses the darker skin tone, so it reads as lying in the shadow of the head that is
  // painted over its top later.
  s += "<path d=\"M43 60 h14 v12 c0 5 -14 5 -14 0 Z\" fill=\"#" + dark + "\"/>";
  // Collared adds two lighter flaps, crew a darker neckline, and open a V in the shaded skin tone.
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
  // Painted after the ears to hide their inner halves: the left ear spans x 24 to 34, and the face
  // starts at 50 - 21 = 29.
  s += "<ellipse cx=\"50\" cy=\"44\" rx=\"21\" ry=\"23\" fill=\"#" + skin + "\"/>";
  // Hair on top.
  const std::string hc = "#" + hairColor;
  // Cases follow the order of the "hair" list above; the default is its last entry, "turban".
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
      // "mrClean" has no hair at all, just a translucent highlight on the scalp.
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
      // The turban takes the hair colour for its cloth and the darker hair tone for its fold and
      // knot, so hairColor still has a visible effect.
      s += "<path d=\"M27 36 C27 18 73 18 73 36 C66 30 34 30 27 36 Z\" fill=\"" + hc +
           "\"/>"
           "<path d=\"M30 34 C40 24 60 24 70 34\" fill=\"none\" stroke=\"#" +
           hairDark + "\" stroke-width=\"2\"/><circle cx=\"50\" cy=\"26\" r=\"3\" fill=\"#" +
           hairDark + "\"/>";
  }
  // Eyebrows.
  int tilt = brows == 0 ? 2 : brows == 3 ? -2 : 0;
  // y grows downward in SVG. "down" (0) starts at 36 and drops 2 toward the nose, "up" (3) starts
  // at 35 and climbs 2, and the two eyelash variants stay level. The right brow is drawn from its
  // outer end with a negative x step, which mirrors the left one.
  std::string browY = std::to_string(36 + (brows == 3 ? -1 : 0));
  s += "<path d=\"M37 " + browY + " l8 " + std::to_string(tilt) + " M63 " + browY + " l-8 " +
       std::to_string(tilt) + "\" stroke=\"#" + hairDark +
       "\" stroke-width=\"2.4\" stroke-linecap=\"round\"/>";
  // The eyelash variants differ only in the sign of the y step: 2 points the lashes down, -2
  // points them up.
  if (brows == 1 || brows == 2)
    s += "<path d=\"M38 43 l-2 " + std::string(brows == 1 ? "2" : "-2") + " M62 43 l2 " +
         std::string(brows == 1 ? "2" : "-2") +
         "\" stroke=\"#1a1a1a\" stroke-width=\"1.4\" stroke-linecap=\"round\"/>";
  // Eyes.
  if (eyes == 1 || eyes == 4)
    s += "<ellipse cx=\"41\" cy=\"42\" rx=\"5\" ry=\"3\" fill=\"#" + dark +
         "\" opacity=\"0.6\"/><ellipse cx=\"59\" cy=\"42\" rx=\"5\" ry=\"3\" fill=\"#" + dark +
         "\" opacity=\"0.6\"/>";
  // Styles 3 and 4 share the closed, smiling arcs; 4 has already had its eyeshadow painted beneath
  // them. In the same way, 0 and 1 share the open eyes of the last branch.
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
  // Cases follow the "mouth" list; the default is "surprised", the eighth name.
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
  if (beard && scruff)
    s += "<g fill=\"" + hc +
         "\" opacity=\"0.7\"><circle cx=\"38\" cy=\"58\" r=\"1\"/><circle cx=\"42\" "
         "cy=\"62\" r=\"1\"/><circle cx=\"47\" cy=\"65\" r=\"1\"/><circle cx=\"53\" "
         "cy=\"65\" r=\"1\"/><circle cx=\"58\" cy=\"62\" r=\"1\"/><circle cx=\"62\" "
         "cy=\"58\" r=\"1\"/><circle cx=\"50\" cy=\"67\" r=\"1\"/></g>";
  else if (beard)
    s += "<path d=\"M31 50 C33 66 42 70 50 70 C58 70 67 66 69 50 C64 60 58 62 50 62 C42 62 36 60 "
         "31 50 Z\" fill=\"" +
         hc + "\" opacity=\"0.9\"/>";
  // Drawn last so that the frames lie over the eyes; the nearly clear lens fill lets them show
  // through.
  if (glasses) {
    std::string st =
        "fill=\"#ffffff\" fill-opacity=\"0.15\" stroke=\"#1a1a1a\" stroke-width=\"1.8\"";
    if (glassesKind == 0)
      s += "<circle cx=\"41\" cy=\"44\" r=\"6\" " + st + "/><circle cx=\"59\" cy=\"44\" r=\"6\" " +
           st + "/>";
    else
      s += "<rect x=\"34\" y=\"39\" width=\"13\" height=\"10\" rx=\"2\" " + st +
           "/><rect x=\"53\" y=\"39\" width=\"13\" height=\"10\" rx=\"2\" " + st + "/>";
    // One bridge fits both kinds: the round lenses end at 41 + 6 = 47 and begin at 59 - 6 = 53,
    // and the square ones have the same inner edges.
    s += "<path d=\"M47 44 h6\" stroke=\"#1a1a1a\" stroke-width=\"1.8\"/>";
  }
  return s;
}

// Option tables of the stand-in, in the order the app offers them: an identifier's place picks
// its drawing, so every identifier of a list draws differently.
const std::vector<std::string> kPeepsFaces = {
    "angryWithFang", "awe",           "blank",  "calm",       "cheeky",      "concerned",
    "concernedFear", "contempt",      "cute",   "cyclops",    "driven",      "eatingHappy",
    "explaining",    "eyesClosed",    "fear",   "hectic",     "lovingGrin1", "lovingGrin2",
    "monster",       "old",           "rage",   "serious",    "smile",       "smileBig",
    "smileLOL",      "smileTeethGap", "solemn", "suspicious", "tired",       "veryAngry"};
// The 48 names cover eight silhouettes times six touches in peepsHair(). "mohawk" is at position
// 31, so it gets silhouette 31 % 8 = 7 and touch 31 / 8 = 3. Names added beyond 48 would all fall
// into the last touch and start to repeat drawings.
const std::vector<std::string> kPeepsHeads = {
    "afro",           "bangs",       "bangs2",   "bantuKnots",  "bear",         "bun",
    "bun2",           "buns",        "cornrows", "cornrows2",   "dreads1",      "dreads2",
    "flatTop",        "flatTopLong", "grayBun",  "grayMedium",  "grayShort",    "hatBeanie",
    "hatHip",         "hijab",       "long",     "longAfro",    "longBangs",    "longCurly",
    "medium1",        "medium2",     "medium3",  "mediumBangs", "mediumBangs2", "mediumBangs3",
    "mediumStraight", "mohawk",      "mohawk2",  "noHair1",     "noHair2",      "noHair3",
    "pomp",           "shaved1",     "shaved2",  "shaved3",     "short1",       "short2",
    "short3",         "short4",      "short5",   "turban",      "twists",       "twists2"};
const std::vector<std::string> kPeepsAccessories = {"eyepatch",   "glasses",    "glasses2",
                                                    "glasses3",   "glasses4",   "glasses5",
                                                    "sunglasses", "sunglasses2"};
// Position decides the group in peepsFacialHair(): 0 is the chin tuft, 1 to 4 full beards, 5 and 6
// goatees, 7 to 15 moustaches. Adding a name to one group means moving the limits there.
const std::vector<std::string> kPeepsFacialHair = {
    "chin",       "full",       "full2",      "full3",      "full4",      "goatee1",
    "goatee2",    "moustache1", "moustache2", "moustache3", "moustache4", "moustache5",
    "moustache6", "moustache7", "moustache8", "moustache9"};
const std::vector<std::string> kPeepsMasks = {"medicalMask", "respirator"};
const std::vector<std::string> kPeepsSkin = {"694d3d", "ae5d29", "d08b5b", "edb98a", "ffdbb4"};
const std::vector<std::string> kPeepsClothing = {"78e185", "8fa7df", "9ddadb", "e279c7",
                                                 "e78276", "fdea6b", "ffcf77"};
const std::vector<std::string> kPeepsHairColor = {"2c1b18", "4a312c", "724133", "a55728", "b58143",
                                                  "c93305", "d6b370", "e8e1e1", "ecdcbf", "f59797"};

// Formats a coordinate with one decimal, so 10 becomes "10.0". std::to_chars ignores the locale; a
// decimal comma would be read as a separator in SVG path data. The buffer is ample for
// canvas-sized values, so the error code is dropped.
std::string num(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  (void)ec;
  return std::string(buf, end);
}

// Hair of the peeps style: eight silhouettes, each with six finishing touches.
std::string peepsHair(int index, const std::string& hair, const std::string& cloth,
                      const std::string& ink) {
  // Bundles the hair fill with the outline attributes, so the pieces added below match the main
  // silhouette.
  const std::string fill = "fill=\"#" + hair + "\" " + ink;
  static const char* shapes[] = {
      "M29 42 C26 22 44 14 56 17 C68 19 74 30 71 42 C66 34 58 30 50 32 C42 30 34 34 29 42 Z",
      "M29 44 C27 22 40 16 51 16 C63 16 74 24 71 44 C70 36 66 28 50 28 C36 28 31 36 29 44 Z",
      "M29 40 C26 20 44 15 52 16 C66 17 74 28 71 40 L74 70 C68 72 66 66 68 50 C64 36 40 34 32 "
      "50 C34 66 30 72 26 70 Z",
      "M27 46 C16 36 24 14 40 14 C46 6 62 8 66 16 C80 18 84 38 73 46 C70 34 60 28 50 30 C40 28 "
      "30 34 27 46 Z",
      "M30 38 C30 30 34 24 38 24 L40 16 L46 22 L50 12 L54 22 L60 16 L62 24 C66 24 70 30 70 38 "
      "C62 32 38 32 30 38 Z",
      "M32 36 C34 26 42 22 50 22 C58 22 66 26 68 36 C60 33 40 33 32 36 Z",
      "M28 42 C26 20 74 20 72 42 L74 58 C70 60 68 54 69 46 C62 36 38 36 31 46 C32 54 30 60 26 "
      "58 Z",
      "M46 34 C44 22 46 12 50 8 C54 12 56 22 54 34 C52 32 48 32 46 34 Z"};
  // Remainder and quotient together give each index below 48 its own pair. Index 19 is silhouette
  // 3 with touch 2, and `shape` must stay within the eight entries of the array above.
  const int shape = index % 8, touch = index / 8;
  std::string s;
  if (shape == 6 || shape == 2)  // a veil or long hair falls behind the shoulders too
    s += "<path d=\"M26 56 C24 70 28 78 34 80 L66 80 C72 78 76 70 74 56 Z\" fill=\"#" +
         (shape == 6 ? cloth : hair) + "\" " + ink + "/>";
  // Silhouette 6 is a veil and takes the clothing colour instead of the hair colour, here and in
  // the piece behind it.
  s += std::string("<path d=\"") + shapes[shape] + "\" " +
       (shape == 6 ? "fill=\"#" + cloth + "\" " + ink : fill) + "/>";
  // Eyebrows in the hair's colour, so every contrast colour shows, hats and veils included.
  s += "<path d=\"M37 38 q4 -2 8 0 M55 38 q4 -2 8 0\" fill=\"none\" stroke=\"#" + hair +
       "\" stroke-width=\"2.4\" stroke-linecap=\"round\"/>";
  switch (touch) {
    case 0:
      break;
    case 1:  // parting
      s += "<path d=\"M44 20 Q42 26 38 32\" fill=\"none\" " + ink + "/>";
      break;
    case 2:  // fringe strands
      s += "<path d=\"M40 30 l-2 6 M48 29 l-1 6 M56 30 l1 6\" fill=\"none\" " + ink + "/>";
      break;
    case 3:  // top knot
      s += "<circle cx=\"50\" cy=\"12\" r=\"6\" " + fill + "/>";
      break;
    case 4:  // side locks
      s += "<path d=\"M29 42 q-3 10 0 16 M71 42 q3 10 0 16\" fill=\"none\" " + ink +
           "/><path d=\"M28 44 q-2 8 1 12 l3 -2 q-2 -5 -1 -10 Z M72 44 q2 8 -1 12 l-3 -2 q2 "
           "-5 1 -10 Z\" " +
           fill + "/>";
      break;
    default:  // two buns
      s += "<circle cx=\"30\" cy=\"22\" r=\"6\" " + fill +
           "/><circle cx=\"70\" cy=\"22\" r=\"6\" " + fill + "/>";
  }
  return s;
}

// `index` runs from 0 to 29: the remainder by 5 picks the eyes and the quotient the mouth, so 13
// gives eyes 3 with mouth 2.
std::string peepsFace(int index, const std::string& ink, bool masked) {
  // Thirty expressions: five pairs of eyes with six mouths.
  const int eyes = index % 5, mouth = index / 5;
  std::string s;
  switch (eyes) {
    case 0:
      s += "<path d=\"M41 43 v2 M59 43 v2\" " + ink + "/>";
      break;
    case 1:
      s += "<circle cx=\"41\" cy=\"44\" r=\"2.4\" fill=\"#1a1a1a\"/><circle cx=\"59\" cy=\"44\" "
           "r=\"2.4\" fill=\"#1a1a1a\"/>";
      break;
    case 2:
      s += "<path d=\"M37 45 Q41 41 45 45 M55 45 Q59 41 63 45\" fill=\"none\" " + ink + "/>";
      break;
    case 3:
      s += "<path d=\"M37 43 Q41 47 45 43 M55 43 Q59 47 63 43\" fill=\"none\" " + ink + "/>";
      break;
    default:
      s += "<path d=\"M37 40 l7 3 M63 40 l-7 3\" " + ink +
           "/><circle cx=\"42\" cy=\"46\" r=\"1.6\" fill=\"#1a1a1a\"/><circle cx=\"58\" "
           "cy=\"46\" r=\"1.6\" fill=\"#1a1a1a\"/>";
  }
  s += "<path d=\"M50 47 q-3 5 1 6\" fill=\"none\" " + ink + "/>";
  // Under a mask the mouth is left out, while the eyes and nose are still drawn. The mask shapes
  // in peeps() start at y 52, so a wide mouth could otherwise show around their lower edge.
  if (masked) return s;
  switch (mouth) {
    case 0:
      s += "<path d=\"M43 58 Q50 63 57 58\" fill=\"none\" " + ink + "/>";
      break;
    case 1:
      s += "<path d=\"M42 57 Q50 67 58 57 Z\" fill=\"#ffffff\" " + ink + "/>";
      break;
    case 2:
      s += "<path d=\"M44 60 H56\" " + ink + "/>";
      break;
    case 3:
      s += "<circle cx=\"50\" cy=\"59\" r=\"3\" fill=\"#1a1a1a\"/>";
      break;
    case 4:
      s += "<path d=\"M43 61 Q50 55 57 61\" fill=\"none\" " + ink + "/>";
      break;
    default:
      s += "<path d=\"M43 57 Q50 69 57 57 Z\" fill=\"#c2185b\" " + ink +
           "/><path d=\"M47 57 v3 M53 57 v3\" " + ink + "/>";
  }
  return s;
}

// Positions 6 and 7, the sunglasses, reuse the frames of 1 and 2 with a nearly opaque lens. The
// eyepatch returns early because it needs neither lenses nor a bridge.
std::string peepsAccessory(int index, const std::string& ink) {
  if (index == 0)  // eyepatch
    return "<path d=\"M31 34 L69 52\" " + ink +
           "/><ellipse cx=\"59\" cy=\"45\" rx=\"6\" ry=\"5\" fill=\"#1a1a1a\"/>";
  const bool dark = index >= 6;
  const std::string lens =
      (dark ? "fill=\"#1a1a1a\" fill-opacity=\"0.85\" " : "fill=\"none\" ") + ink;
  std::string s;
  switch (index) {
    case 1:
    case 6:
      s += "<circle cx=\"41\" cy=\"44\" r=\"6\" " + lens +
           "/><circle cx=\"59\" cy=\"44\" r=\"6\" " + lens + "/>";
      break;
    case 2:
    case 7:
      s += "<rect x=\"34\" y=\"39\" width=\"13\" height=\"10\" rx=\"2\" " + lens +
           "/><rect x=\"53\" y=\"39\" width=\"13\" height=\"10\" rx=\"2\" " + lens + "/>";
      break;
    case 3:
      s += "<ellipse cx=\"41\" cy=\"44\" rx=\"7\" ry=\"4.5\" " + lens +
           "/><ellipse cx=\"59\" cy=\"44\" rx=\"7\" ry=\"4.5\" " + lens + "/>";
      break;
    case 4:
      s += "<circle cx=\"41\" cy=\"44\" r=\"4.5\" " + lens +
           "/><circle cx=\"59\" cy=\"44\" r=\"4.5\" " + lens + "/>";
      break;
    default:
      s += "<path d=\"M34 40 H47 L45 49 H36 Z M53 40 H66 L64 49 H55 Z\" " + lens + "/>";
  }
  s += "<path d=\"M47 44 H53\" " + ink + "/>";
  return s;
}

// Relies on the grouping of kPeepsFacialHair; each test assumes that the smaller positions have
// already returned.
std::string peepsFacialHair(int index, const std::string& hair, const std::string& ink) {
  const std::string fill = "fill=\"#" + hair + "\" " + ink;
  if (index == 0) return "<path d=\"M45 64 Q50 72 55 64 Z\" " + fill + "/>";  // chin
  if (index <= 4) {  // full beards, longer each time
    // The lowest point of the beard moves down 3 units per step: 69, 72, 75, then 78.
    const double low = 66 + index * 3;
    return "<path d=\"M33 52 C34 " + num(low - 2) + " 44 " + num(low) + " 50 " + num(low) +
           " C56 " + num(low) + " 66 " + num(low - 2) + " 67 52 C62 62 38 62 33 52 Z\" " + fill +
           "/>";
  }
  if (index <= 6)  // goatees
    return "<path d=\"M44 56 Q50 53 56 56 M46 62 Q50 " + num(index == 5 ? 70 : 74) + " 54 62 Z\" " +
           fill + "/>";
  // Nine moustaches: wider and curlier down the list.
  const int m = index - 7;
  // `half` grows from 5 to 12.2 over the nine, while `curl` cycles through 0, 2 and 4 and lifts
  // the tips. For index 11, m is 4, half is 8.6 and curl is 2, so the tips sit at x 40.4 and 59.6
  // and y 55.
  const double half = 5 + m * 0.9, curl = (m % 3) * 2.0;
  return "<path d=\"M50 55 C" + num(50 - half / 2) + " 52 " + num(50 - half) + " 53 " +
         num(50 - half - 1) + " " + num(57 - curl) + " C" + num(50 - half / 2) +
         " 57 50 57 50 55 "
         "C50 57 " +
         num(50 + half / 2) + " 57 " + num(50 + half + 1) + " " + num(57 - curl) + " C" +
         num(50 + half) + " 53 " + num(50 + half / 2) + " 52 50 55 Z\" " + fill + "/>";
}

// As in micah(), the order of the picks is part of what a seed means. The kinds are rolled before
// the three show-or-hide decisions, and all of them are rolled even if the feature ends up hidden.
std::string peeps(const std::map<std::string, std::string>& p, Dice& dice) {
  std::string skin = pick(p, "skinColor", kPeepsSkin, dice);
  std::string cloth = pick(p, "clothingColor", kPeepsClothing, dice);
  std::string hair = pick(p, "headContrastColor", kPeepsHairColor, dice);
  int head = pickIndex(p, "head", kPeepsHeads, dice);
  int face = pickIndex(p, "face", kPeepsFaces, dice);
  int accessoryKind = pickIndex(p, "accessories", kPeepsAccessories, dice);
  int beardKind = pickIndex(p, "facialHair", kPeepsFacialHair, dice);
  int maskKind = pickIndex(p, "mask", kPeepsMasks, dice);
  bool accessory = chance(p, "accessoriesProbability", 15, dice);
  bool beard = chance(p, "facialHairProbability", 10, dice);
  bool mask = chance(p, "maskProbability", 5, dice);
  // Holds stroke attributes only, so each closed shape has to state its own fill. An element that
  // uses this must not set a stroke attribute again, since XML does not allow a repeated
  // attribute.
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
  // Hair goes over the head, and the face over the hair, so that a low fringe or long locks cannot
  // cover the eyes.
  s += peepsHair(head, hair, cloth, ink);
  s += peepsFace(face, ink, mask);
  // The beard comes before the mask, which then covers the part of it that lies underneath.
  if (beard) s += peepsFacialHair(beardKind, hair, ink);
  if (mask) {
    if (maskKind == 0)
      s += "<path d=\"M36 52 H64 V60 C60 66 40 66 36 60 Z\" fill=\"#9ddadb\" " + ink +
           "/><path d=\"M36 54 L30 50 M64 54 L70 50\" " + ink + "/>";
    else
      s += "<path d=\"M38 52 H62 V60 C58 67 42 67 38 60 Z\" fill=\"#bdbdbd\" " + ink +
           "/><circle cx=\"43\" cy=\"60\" r=\"3\" fill=\"#757575\" " + ink +
           "/><circle cx=\"57\" cy=\"60\" r=\"3\" fill=\"#757575\" " + ink + "/>";
  }
  // Accessories go on top of everything, including the straps of the mask.
  if (accessory) s += peepsAccessory(accessoryKind, ink);
  return s;
}

// "prefix07" → 6 when 7 is in 1..count; none for anything else.
std::optional<int> numberOf(const std::string& v, const std::string& prefix, int count) {
  // Requires the prefix plus exactly two characters, so "variant7" and "variant007" are both
  // refused. This check also makes the two reads below valid.
  if (v.size() != prefix.size() + 2 || v.compare(0, prefix.size(), prefix) != 0) return {};
  const char a = v[prefix.size()], b = v[prefix.size() + 1];
  if (!g_ascii_isdigit(a) || !g_ascii_isdigit(b)) return {};
  const int n = (a - '0') * 10 + (b - '0');
  // Numbers count from 1, so "variant00" is refused along with anything above `count`.
  if (n < 1 || n > count) return {};
  return n - 1;
}

// The index of a numbered identifier, or the roll for anything else.
int numbered(const std::map<std::string, std::string>& p, const std::string& key,
             const std::string& prefix, int count, Dice& dice) {
  // `count` must match what the drawing code can handle, because several results index fixed
  // arrays directly.
  int roll = dice.below(count);  // always rolled: stable sequence
  auto it = p.find(key);
  if (it == p.end()) return roll;
  return numberOf(it->second, prefix, count).value_or(roll);
}

std::string loreleiEyes(int index, const std::string& ink) {
  // Six shapes in four sizes.
  const int shape = index % 6;
  // The integer division is intended: 24 indexes give the scales 1, 1.18, 1.36 and 1.54. Index 14
  // is shape 2 at 1.36, an arc from x 38.4 to 46.6 for the left eye.
  const double k = 1 + (index / 6) * 0.18;
  std::string s;
  for (double cx : {42.5, 57.5}) {
    const std::string x = num(cx);
    switch (shape) {
      case 0:
        s += "<ellipse cx=\"" + x + "\" cy=\"46\" rx=\"" + num(2 * k) + "\" ry=\"" + num(2.6 * k) +
             "\" fill=\"#000000\"/>";
        break;
      case 1:
        s += "<circle cx=\"" + x + "\" cy=\"46\" r=\"" + num(1.6 * k) + "\" fill=\"#000000\"/>";
        break;
      case 2:
        s += "<path d=\"M" + num(cx - 3 * k) + " 46 Q" + x + " " + num(43 - k) + " " +
             num(cx + 3 * k) + " 46\" fill=\"none\" " + ink + "/>";
        break;
      case 3:
        s += "<path d=\"M" + num(cx - 3 * k) + " 45 Q" + x + " " + num(48 + k) + " " +
             num(cx + 3 * k) + " 45\" fill=\"none\" " + ink + "/>";
        break;
      case 4:
        s += "<ellipse cx=\"" + x + "\" cy=\"46\" rx=\"" + num(2.4 * k) + "\" ry=\"" + num(3 * k) +
             "\" fill=\"#000000\"/><circle cx=\"" + num(cx + 0.8) +
             "\" cy=\"45\" r=\"0.8\" fill=\"#ffffff\"/>";
        break;
      default:
        s += "<ellipse cx=\"" + x + "\" cy=\"46\" rx=\"" + num(2 * k) + "\" ry=\"" + num(2.4 * k) +
             "\" fill=\"#000000\"/><path d=\"M" + num(cx + 1.5 * k) + " " + num(43.5 - k) + " l" +
             num(1.6 * k) + " -1.4\" " + ink + "/>";
    }
  }
  return s;
}

std::string loreleiBrows(int index, const std::string& ink) {
  // Indexes 0 to 12 give tilts -2 to 2; the heaviest weight has just the first three of them. A
  // positive tilt lowers the outer ends and raises the inner ones. Index 12 has tilt 0 and weight
  // 2, a stroke 3.0 wide.
  const int tilt = index % 5 - 2, weight = index / 5;  // thirteen: five tilts, three weights
  const std::string w = num(1.4 + weight * 0.8);
  // The brows need their own stroke attributes because their width varies; adding `ink` would
  // repeat stroke-width on the element.
  const std::string stroke =
      "stroke=\"#000000\" stroke-width=\"" + w + "\" stroke-linecap=\"round\" fill=\"none\"";
  (void)ink;
  return "<path d=\"M38 " + num(41 + tilt * 0.6) + " q4 -2 8 " + num(-tilt * 0.8) + " M62 " +
         num(41 + tilt * 0.6) + " q-4 -2 -8 " + num(-tilt * 0.8) + "\" " + stroke + "/>";
}

std::string loreleiNose(int index, const std::string& ink) {
  switch (index) {
    case 0:
      return "<path d=\"M50 48 q2 4 -1 6\" fill=\"none\" " + ink + "/>";
    case 1:
      return "<path d=\"M50 48 l-2 6 h4\" fill=\"none\" " + ink + "/>";
    case 2:
      return "<circle cx=\"48.5\" cy=\"53\" r=\"0.9\" fill=\"#000000\"/><circle cx=\"51.5\" "
             "cy=\"53\" r=\"0.9\" fill=\"#000000\"/>";
    case 3:
      return "<path d=\"M47 53 q3 2 6 0\" fill=\"none\" " + ink + "/>";
    case 4:
      return "<path d=\"M50 46 v6 q-2 2 -3 1\" fill=\"none\" " + ink + "/>";
    default:
      return "<path d=\"M49 47 q4 4 0 7 q-1 0 -2 -1\" fill=\"none\" " + ink + "/>";
  }
}

// Takes 0 to 26, the numbering set up in lorelei(). "happy08" arrives as 7: kind 1 with half width
// 3.5 + 0.8 = 4.3, a filled smile from x 45.7 to 54.3.
std::string loreleiMouth(int index, const std::string& ink) {
  if (index < 18) {  // happy: three kinds, six widths
    const int kind = index / 6;
    const double half = 3.5 + (index % 6) * 0.8;
    const std::string l = num(50 - half), r = num(50 + half);
    if (kind == 0)
      return "<path d=\"M" + l + " 58 Q50 62 " + r + " 58\" fill=\"none\" " + ink + "/>";
    if (kind == 1) return "<path d=\"M" + l + " 58 Q50 65 " + r + " 58 Z\" fill=\"#000000\"/>";
    return "<path d=\"M" + l + " 58 Q50 65 " + r + " 58 Z\" fill=\"#ffffff\" " + ink +
           "/><path d=\"M" + l + " 58 H" + r + "\" " + ink + "/>";
  }
  const int sad = index - 18;  // sad: nine, deeper each time
  // The remainder sets the width and the quotient the depth. "sad05" arrives as 22, so sad is 4,
  // half is 4.7 and depth is 3.2; the curve starts at 45.3 and bends up toward y 54.6.
  const double half = 3.5 + (sad % 3) * 1.2, depth = 2 + (sad / 3) * 1.2;
  return "<path d=\"M" + num(50 - half) + " 61 Q50 " + num(61 - depth * 2) + " " + num(50 + half) +
         " 61\" fill=\"none\" " + ink + "/>";
}

// A line-art style in black and white: it reads no colour option of its own, so only the frame's
// background can add colour. Traits are rolled in a fixed order before drawing, as in the other
// styles.
std::string lorelei(const std::map<std::string, std::string>& p, Dice& dice) {
  int hair = numbered(p, "hair", "variant", 48, dice);
  // happy01..happy18, then sad01..sad09.
  int mouth = dice.below(27);
  // The mouth has two prefixes, so numbered() does not fit. The roll has already been taken above
  // and stands when neither prefix matches; sad mouths are placed after the 18 happy ones, where
  // loreleiMouth() expects them.
  if (auto it = p.find("mouth"); it != p.end()) {
    if (auto happy = numberOf(it->second, "happy", 18))
      mouth = *happy;
    else if (auto sad = numberOf(it->second, "sad", 9))
      mouth = 18 + *sad;
  }
  int eyes = numbered(p, "eyes", "variant", 24, dice);
  int brows = numbered(p, "eyebrows", "variant", 13, dice);
  int nose = numbered(p, "nose", "variant", 6, dice);
  int headShape = numbered(p, "head", "variant", 4, dice);
  int glassesKind = numbered(p, "glasses", "variant", 5, dice);
  int beardKind = numbered(p, "beard", "variant", 2, dice);
  int earringKind = numbered(p, "earrings", "variant", 3, dice);
  bool glasses = chance(p, "glassesProbability", 10, dice);
  bool freckles = chance(p, "frecklesProbability", 20, dice);
  bool earrings = chance(p, "earringsProbability", 15, dice);
  bool flowers = chance(p, "hairAccessoriesProbability", 10, dice);
  bool beard = chance(p, "beardProbability", 5, dice);
  const std::string ink =
      "stroke=\"#000000\" stroke-width=\"2\" stroke-linecap=\"round\" "
      "stroke-linejoin=\"round\"";
  // Forty-eight hair styles: four masses behind, four fringes, three finishing touches.
  const int back = hair % 4, fringeKind = (hair / 4) % 4, touch = hair / 16;
  std::string s;
  static const char* backs[] = {
      ("M22 60 C14 30 30 10 52 12 C74 12 88 32 78 62 C74 80 66 86 60 84 L40 84 C32 86 24 78 22 60 "
       "Z"),
      "M26 54 C22 28 36 14 52 14 C70 14 80 30 76 54 L70 58 L30 58 Z",
      "M20 80 C16 40 28 12 52 12 C76 12 86 40 82 80 C76 90 24 90 20 80 Z",
      "M28 48 C26 24 38 16 52 16 C66 16 76 26 74 48 Z"};
  // The mass of hair comes first so that the shoulders, neck and face cover its middle and leave
  // it visible around them.
  s += std::string("<path d=\"") + backs[back] + "\" fill=\"#000000\"/>";
  if (touch == 1)  // ponytail
    s += "<path d=\"M74 30 C90 34 92 56 84 70 C80 58 80 44 72 38 Z\" fill=\"#000000\"/>";
  s +=
      "<path d=\"M18 100 C20 84 34 78 50 78 C66 78 80 84 82 100 Z\" fill=\"#ffffff\" " + ink + "/>";
  s += "<path d=\"M44 64 V78 Q50 82 56 78 V64\" fill=\"#ffffff\" " + ink + "/>";
  // Four face shapes: oval, round, long, square jaw.
  static const char* heads[] = {
      "M32 44 C32 28 42 22 51 22 C62 22 70 30 69 44 C68 58 60 68 50 68 C40 68 32 58 32 44 Z",
      "M28 46 C28 28 40 22 50 22 C60 22 72 28 72 46 C72 60 62 66 50 66 C38 66 28 60 28 46 Z",
      "M35 42 C35 26 42 20 50 20 C58 20 65 26 65 42 C65 62 58 74 50 74 C42 74 35 62 35 42 Z",
      ("M31 42 C31 27 42 22 51 22 C62 22 70 28 70 42 L69 58 C66 66 58 69 50 69 C42 69 34 66 32 "
       "58 Z")};
  s += std::string("<path d=\"") + heads[headShape] + "\" fill=\"#ffffff\" " + ink + "/>";
  static const char* fringes[] = {
      "M32 40 C34 26 46 20 56 22 C64 24 70 32 69 40 C62 30 50 28 42 34 C38 36 35 38 32 40 Z",
      "M31 42 C30 26 44 20 52 21 C62 22 70 30 70 42 C64 36 58 28 52 30 C46 34 38 38 31 42 Z",
      "M32 38 C34 24 66 20 69 38 C60 32 42 32 32 38 Z",
      "M31 44 C28 24 50 16 64 24 C70 28 70 36 68 40 C58 34 46 30 31 44 Z"};
  // Painted after the face outline so that it falls over the forehead, but before the brows and
  // eyes, which stay visible.
  s += std::string("<path d=\"") + fringes[fringeKind] + "\" fill=\"#000000\"/>";
  // Unlike the ponytail, the side locks hang in front of the face's edge, so they wait until the
  // head is drawn.
  if (touch == 2)  // side locks
    s += "<path d=\"M31 40 C27 50 28 60 31 66 L34 64 C32 56 32 48 34 42 Z M70 40 C74 50 73 60 70 "
         "66 L67 64 C69 56 69 48 67 42 Z\" fill=\"#000000\"/>";
  s += loreleiBrows(brows, ink);
  s += loreleiEyes(eyes, ink);
  s += loreleiNose(nose, ink);
  s += loreleiMouth(mouth, ink);
  if (beard)
    s += beardKind == 0
             ? "<path d=\"M34 52 C36 70 64 70 66 52 C62 64 38 64 34 52 Z\" fill=\"#000000\"/>"
             : "<path d=\"M42 64 Q50 70 58 64 Q50 66 42 64 Z\" fill=\"#000000\" " + ink + "/>";
  if (freckles)
    s += "<g fill=\"#000000\"><circle cx=\"38\" cy=\"53\" r=\"0.8\"/><circle cx=\"41\" cy=\"55\" "
         "r=\"0.8\"/><circle cx=\"62\" cy=\"53\" r=\"0.8\"/><circle cx=\"59\" cy=\"55\" "
         "r=\"0.8\"/></g>";
  if (glasses) {
    // Case order follows the variant number less one, so "variant01" is case 0; the default is the
    // fifth frame.
    switch (glassesKind) {
      case 0:
        s += "<circle cx=\"42.5\" cy=\"46\" r=\"5.5\" fill=\"none\" " + ink +
             "/><circle cx=\"57.5\" cy=\"46\" r=\"5.5\" fill=\"none\" " + ink + "/>";
        break;
      case 1:
        s += "<rect x=\"36\" y=\"41\" width=\"12\" height=\"9\" rx=\"1\" fill=\"none\" " + ink +
             "/><rect x=\"52\" y=\"41\" width=\"12\" height=\"9\" rx=\"1\" fill=\"none\" " + ink +
             "/>";
        break;
      case 2:
        s += "<circle cx=\"42.5\" cy=\"46\" r=\"4\" fill=\"none\" " + ink +
             "/><circle cx=\"57.5\" cy=\"46\" r=\"4\" fill=\"none\" " + ink + "/>";
        break;
      case 3:
        s += "<ellipse cx=\"42.5\" cy=\"46\" rx=\"6.5\" ry=\"4.5\" fill=\"none\" " + ink +
             "/><ellipse cx=\"57.5\" cy=\"46\" rx=\"6.5\" ry=\"4.5\" fill=\"none\" " + ink + "/>";
        break;
      default:
        s += "<path d=\"M36 44 H48 M52 44 H64 M36 44 Q42 52 48 44 M52 44 Q58 52 64 44\" "
             "fill=\"none\" " +
             ink + "/>";
    }
    // The bridge is shared by all the frames and spans the gap of the first: 42.5 + 5.5 = 48 to
    // 57.5 - 5.5 = 52.
    s += "<path d=\"M48 46 H52\" " + ink + "/>";
  }
  if (earrings) {
    for (double cx : {32.0, 69.0}) {
      const std::string x = num(cx);
      if (earringKind == 0)
        s += "<circle cx=\"" + x + "\" cy=\"54\" r=\"2\" fill=\"none\" " + ink + "/>";
      else if (earringKind == 1)
        s += "<circle cx=\"" + x + "\" cy=\"53\" r=\"1.3\" fill=\"#000000\"/>";
      else
        s += "<path d=\"M" + x + " 52 v4\" " + ink + "/><path d=\"M" + x +
             " 56 l-1.6 2.6 h3.2 Z\" " + "fill=\"#000000\"/>";
    }
  }
  if (flowers)
    s += "<g fill=\"#ffffff\" " + ink +
         "><circle cx=\"66\" cy=\"26\" r=\"3\"/><circle cx=\"71\" "
         "cy=\"30\" r=\"3\"/><circle cx=\"66\" cy=\"33\" r=\"3\"/></g>";
  return s;
}

}  // namespace

// Returns the complete SVG text, or nothing when the style name is not an exact, case-sensitive
// match. Options that are unknown or hold unrecognised values do not cause a failure; the rolled
// trait is used instead.
std::optional<std::string> drawAvatar(const std::string& style,
                                      const std::map<std::string, std::string>& params) {
  auto seed = params.find("seed");
  // Style and seed alone determine the rolls, so one seed gives unrelated traits in two styles,
  // and the other options cannot disturb the sequence. A missing seed draws the same portrait as
  // an empty one.
  Dice dice(style + "|" + (seed == params.end() ? std::string() : seed->second));
  if (style == "micah") return frame(params, micah(params, dice));
  if (style == "open-peeps") return frame(params, peeps(params, dice));
  if (style == "lorelei") return frame(params, lorelei(params, dice));
  return std::nullopt;
}

}  // namespace devbackend
