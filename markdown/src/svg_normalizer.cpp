// The SVG normaliser, on libxml2's tree: network access and entity substitution stay off, so a
// document cannot pull anything in while it is read.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "markdown/svg_source.h"

namespace markdown {

namespace {

// Turns nested SVG images into plain groups and folds a uniform scale around text into the text's
// own coordinates and font size. normalizeSvgText drives it: it checks the bytes, looks for marker
// substrings, parses, runs the image pass and then the text pass, and serialises only if one of
// them changed the tree. Whenever it gives up, the caller gets the input bytes back. The image
// pass recurses into each decoded image before copying its children outward. The counter here
// lives for the whole process and is not reset between documents, so successive inlined images get
// different id prefixes.
int& imageCounter() {
  static int n = 0;
  return n;
}

// Takes the sequence length from the lead byte, then checks each continuation byte and the decoded
// value. A sequence cut off by the end of the string fails, and an empty string passes.
bool validUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!len || i + len > n) return false;
    // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the Unicode limit. C0 80, for instance,
    // decodes to 0, which is below 0x80 and so did not need two bytes.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

using Doc = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;

// The result owns the tree and is null when the text is not well-formed. With errors and warnings
// silenced, that null is the only sign of failure, so callers test it.
Doc parse(const std::string& text) {
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  return Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options),
             xmlFreeDoc);
}

const char* cs(const xmlChar* x) {
  return reinterpret_cast<const char*>(x);
}
const xmlChar* xs(const char* x) {
  return reinterpret_cast<const xmlChar*>(x);
}

// xmlGetProp ignores namespaces, so asking for "href" also finds xlink:href. It returns an
// allocated copy, which is freed here once it is in the string; an absent attribute gives nullopt,
// an empty one an empty string.
std::optional<std::string> prop(xmlNodePtr n, const char* name) {
  xmlChar* v = xmlGetProp(n, xs(name));
  if (!v) return std::nullopt;
  std::string out = cs(v);
  xmlFree(v);
  return out;
}

// Accepts null and compares the local name only, so a prefixed element matches as well.
bool named(xmlNodePtr n, const char* local) {
  return n && n->type == XML_ELEMENT_NODE && std::strcmp(cs(n->name), local) == 0;
}

// Appends descendants in document order without n itself. Callers walk this snapshot instead of
// live sibling links, which lets them replace nodes while looping.
void elementsBelow(xmlNodePtr n, std::vector<xmlNodePtr>& out) {
  for (xmlNodePtr c = n->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    out.push_back(c);
    elementsBelow(c, out);
  }
}

std::string trimBytes(std::string s) {
  auto ws = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && ws(s.back())) s.pop_back();
  size_t a = 0;
  while (a < s.size() && ws(s[a])) ++a;
  return s.substr(a);
}

// The whole trimmed string must be a number: "12" parses, "12px" does not. from_chars refuses a
// leading plus, so it is removed first.
std::optional<double> number(std::string_view t) {
  std::string s = trimBytes(std::string(t));
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// For positions, where a missing or unreadable value counts as zero: "10px" gives 10, "50%" gives
// 0.
double lengthOr0(const std::optional<std::string>& v) {
  if (!v) return 0;
  std::string s = trimBytes(*v);
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, "px") == 0) s.resize(s.size() - 2);
  return number(s).value_or(0);
}

// Parses like lengthOr0 but keeps "unreadable" apart from zero, so the caller can fall back to
// another attribute. The sign is not checked here.
std::optional<double> svgLengthOf(const std::optional<std::string>& v) {
  if (!v) return std::nullopt;
  std::string s = trimBytes(*v);
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, "px") == 0) s.resize(s.size() - 2);
  return number(s);
}

// Runs of spaces and commas count as one separator, so "0,0 , 24 24" gives four parts and no empty
// ones.
std::vector<std::string> splitBox(const std::string& s) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      if (!cur.empty()) parts.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Accepts the standard and the URL alphabet, with or without padding. "TWE=" carries 18 bits: two
// bytes, "Ma", come out and the last two bits are dropped.
std::optional<std::string> base64Decode(const std::string& in) {
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
  };
  std::string out;
  int bits = 0, acc = 0;
  size_t pad = 0;
  for (char c : in) {
    if (c == '=') {
      ++pad;
      continue;
    }
    // Padding may only end the input; a character after '=' makes the whole decode fail.
    if (pad) return std::nullopt;
    int v = val(c);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

// Base64 is strict: a bad character or a result that is not UTF-8 gives nullopt. Percent decoding
// is lenient and falls back to the raw payload, so literal markup containing a stray '%' still
// reaches the parser.
std::optional<std::string> dataUrlText(const std::string& url) {
  size_t comma = url.find(',');
  if (comma == std::string::npos) return std::nullopt;
  std::string header = url.substr(0, comma);
  std::transform(header.begin(), header.end(), header.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string payload = url.substr(comma + 1);
  if (header.size() >= 7 && header.compare(header.size() - 7, 7, ";base64") == 0) {
    // Base64 is often wrapped over lines, and base64Decode would refuse the whitespace.
    payload.erase(std::remove_if(payload.begin(), payload.end(),
                                 [](unsigned char c) { return std::isspace(c) != 0; }),
                  payload.end());
    auto bytes = base64Decode(payload);
    if (!bytes || !validUtf8(*bytes)) return std::nullopt;
    return bytes;
  }
  std::string out;
  for (size_t i = 0; i < payload.size(); ++i) {
    if (payload[i] != '%') {
      out += payload[i];
      continue;
    }
    // An escape needs two more characters. If it is cut short, the whole payload is returned
    // undecoded, not the part built so far.
    if (i + 2 >= payload.size()) return payload;
    auto hex = [](char c) {
      return c >= '0' && c <= '9'   ? c - '0'
             : c >= 'a' && c <= 'f' ? c - 'a' + 10
             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                    : -1;
    };
    int a = hex(payload[i + 1]), b = hex(payload[i + 2]);
    if (a < 0 || b < 0) return payload;
    out += static_cast<char>(a * 16 + b);
    i += 2;
  }
  return validUtf8(out) ? out : payload;
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// matched again. The pattern must not be empty.
void replaceAllBytes(std::string& s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

// Works in two passes: it collects every id first, then rewrites, because a reference may come
// before the element it names. Values pointing at ids outside this subtree stay as they are.
void prefixIds(xmlNodePtr root, const std::string& prefix) {
  std::vector<xmlNodePtr> nodes{root};
  elementsBelow(root, nodes);
  std::vector<std::string> ids;
  std::set<std::string> seen;
  for (xmlNodePtr n : nodes)
    for (xmlAttrPtr a = n->properties; a; a = a->next)
      if (!a->ns && std::strcmp(cs(a->name), "id") == 0) {
        xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
        if (v && seen.insert(cs(v)).second) ids.push_back(cs(v));
        xmlFree(v);
      }
  if (ids.empty()) return;
  for (xmlNodePtr n : nodes) {
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
      xmlChar* raw = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
      std::string value = raw ? cs(raw) : "";
      xmlFree(raw);
      std::string next = value;
      if (std::strcmp(cs(a->name), "id") == 0 && seen.count(value)) {
        next = prefix + value;
      } else {
        // "url(#a)" is replaced anywhere inside a value, such as within a style attribute, while a
        // bare "#a" must be the entire value.
        for (const auto& id : ids) {
          replaceAllBytes(next, "url(#" + id + ")", "url(#" + prefix + id + ")");
          if (next == "#" + id) next = "#" + prefix + id;
        }
      }
      if (next != value) xmlSetNsProp(n, a->ns, a->name, xs(next.c_str()));
    }
  }
}

// Returns whether an image was replaced in this tree. Depths 0 to 3 are processed, which bounds
// the recursion on images nested inside images. An image that cannot be decoded, parsed or sized
// is left in place.
bool inlineSvgImages(xmlDocPtr doc, xmlNodePtr node, int depth) {
  if (depth > 3) return false;
  std::vector<xmlNodePtr> all, images;
  elementsBelow(node, all);
  for (xmlNodePtr n : all)
    if (named(n, "image")) images.push_back(n);
  bool changed = false;
  for (xmlNodePtr image : images) {
    auto ref = prop(image, "href");
    if (!ref) continue;
    std::string lower = *ref;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the comparison uses the lower-cased copy; the decoder gets the original, since base64
    // is case-sensitive.
    if (lower.rfind("data:image/svg+xml", 0) != 0) continue;
    auto text = dataUrlText(*ref);
    if (!text) continue;
    Doc inner = parse(*text);
    if (!inner) continue;
    xmlNodePtr root = xmlDocGetRootElement(inner.get());
    if (!named(root, "svg")) continue;
    // Nested images go first, so that the renaming below also covers ids they brought in. With the
    // counter at 0, an id "a" two levels down becomes "tv1-0-a" and then "tv0-1-tv1-0-a".
    inlineSvgImages(inner.get(), root, depth + 1);
    prefixIds(root, "tv" + std::to_string(depth) + "-" + std::to_string(imageCounter()++) + "-");
    double x = lengthOr0(prop(image, "x")), y = lengthOr0(prop(image, "y"));
    // The image's own width wins, then the inner root's, then 0, which the size check below
    // rejects.
    double w = svgLengthOf(prop(image, "width")).value_or(lengthOr0(prop(root, "width")));
    double h = svgLengthOf(prop(image, "height")).value_or(lengthOr0(prop(root, "height")));
    double vx = 0, vy = 0, vw = 0, vh = 0;
    auto box = splitBox(trimBytes(prop(root, "viewBox").value_or("")));
    std::vector<double> parts;
    for (auto& p : box)
      if (auto v = number(p)) parts.push_back(*v);
    // A viewBox counts only if it has exactly four parts and all are numbers. Otherwise the inner
    // root's size is the box, or the target size, which makes the scale 1.
    if (box.size() == 4 && parts.size() == 4) {
      vx = parts[0], vy = parts[1], vw = parts[2], vh = parts[3];
    } else {
      vw = svgLengthOf(prop(root, "width")).value_or(w);
      vh = svgLengthOf(prop(root, "height")).value_or(h);
    }
    // Written as negated comparisons so that NaN is refused too. It also guards the divisions
    // below, and the outer tree has not been touched yet.
    if (!(w > 0) || !(h > 0) || !(vw > 0) || !(vh > 0)) continue;
    std::string rule = trimBytes(prop(image, "preserveAspectRatio")
                                     .value_or(prop(root, "preserveAspectRatio").value_or("")));
    double sx = w / vw, sy = h / vh;
    std::string transform;
    if (rule == "none") {
      transform = "translate(" + svgNumber(x - vx * sx) + " " + svgNumber(y - vy * sy) +
                  ") scale(" + svgNumber(sx) + " " + svgNumber(sy) + ")";
    } else {
      // Fits the box inside the target and centres it. A 24 by 24 viewBox in a 48 by 96 image
      // gives scales 2 and 4; the smaller, 2, is used, and the spare height of 48 moves the
      // content down by 24.
      double s = std::min(sx, sy);
      transform = "translate(" + svgNumber(x + (w - vw * s) / 2 - vx * s) + " " +
                  svgNumber(y + (h - vh * s) / 2 - vy * s) + ") scale(" + svgNumber(s) + ")";
    }
    xmlNodePtr g = xmlNewDocNode(doc, image->ns, xs("g"), nullptr);
    // Size, position and viewBox are already expressed by the transform, so copying them to the
    // group would serve no purpose.
    static const char* skipped[] = {
        "width", "height",  "x",  "y",          "viewBox", "preserveAspectRatio",
        "role",  "version", "id", "baseProfile"};
    for (xmlAttrPtr a = root->properties; a; a = a->next) {
      if (!a->ns && std::any_of(std::begin(skipped), std::end(skipped),
                                [&](const char* k) { return std::strcmp(k, cs(a->name)) == 0; }))
        continue;
      if (a->ns && a->ns->prefix && std::strcmp(cs(a->ns->prefix), "xmlns") == 0) continue;
      xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
      if (a->ns) {
        xmlNsPtr ns = xmlSearchNsByHref(doc, image, a->ns->href);
        if (!ns) ns = xmlNewNs(g, a->ns->href, a->ns->prefix);
        xmlSetNsProp(g, ns, a->name, v);
      } else {
        xmlSetProp(g, a->name, v);
      }
      xmlFree(v);
    }
    xmlSetProp(g, xs("transform"), xs(transform.c_str()));
    // Comes after the root's attributes are copied, so the image's opacity replaces one taken from
    // the root.
    if (auto opacity = prop(image, "opacity")) xmlSetProp(g, xs("opacity"), xs(opacity->c_str()));
    for (xmlNodePtr c = root->children; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || named(c, "title") || named(c, "desc") ||
          named(c, "metadata"))
        continue;
      // A deep copy made for the outer document, because the inner one is freed at the end of this
      // iteration.
      xmlNodePtr copy = xmlDocCopyNode(c, doc, 1);
      if (copy) xmlAddChild(g, copy);
    }
    // Replacing only unlinks the old node, so it has to be freed separately.
    xmlReplaceNode(image, g);
    xmlFreeNode(image);
    xmlReconciliateNs(doc, g);
    changed = true;
  }
  return changed;
}

// Every number of an attribute value, times s.
std::string scaleNumbers(const std::string& v, double s) {
  std::string out;
  size_t i = 0;
  while (i < v.size()) {
    size_t start = i;
    size_t j = i;
    if (v[j] == '-') ++j;
    size_t digits = j;
    while (j < v.size() && std::isdigit(static_cast<unsigned char>(v[j]))) ++j;
    bool any = j > digits;
    if (j < v.size() && v[j] == '.') {
      ++j;
      while (j < v.size() && std::isdigit(static_cast<unsigned char>(v[j]))) ++j, any = true;
    }
    // Not the start of a number, so one character is copied as it is; this covers a lone '-' or
    // '.'.
    if (!any) {
      out += v[i++];
      continue;
    }
    // The exponent is taken only when digits follow the 'e'. In "2em" the number is just 2, so a
    // scale of 2 gives "4em".
    if (j < v.size() && (v[j] == 'e' || v[j] == 'E')) {
      size_t k = j + 1;
      if (k < v.size() && (v[k] == '+' || v[k] == '-')) ++k;
      size_t e = k;
      while (k < v.size() && std::isdigit(static_cast<unsigned char>(v[k]))) ++k;
      if (k > e) j = k;
    }
    // A number that does not fit a double keeps its original spelling.
    auto n = number(v.substr(start, j - start));
    out += n ? svgNumber(*n * s) : v.substr(start, j - start);
    i = j;
  }
  return out;
}

// Handles groups whose whole transform is one positive scale factor and which hold nothing but
// text content. Groups are visited in document order, so an outer group is tested while inner ones
// still have their transforms.
bool foldTextScale(xmlDocPtr doc) {
  std::vector<xmlNodePtr> all;
  elementsBelow(reinterpret_cast<xmlNodePtr>(doc), all);
  std::vector<xmlNodePtr> groups;
  for (xmlNodePtr n : all)
    if (named(n, "g")) groups.push_back(n);
  bool changed = false;
  for (xmlNodePtr g : groups) {
    auto t = prop(g, "transform");
    if (!t) continue;
    std::string tr = trimBytes(*t);
    if (tr.rfind("scale(", 0) != 0 || tr.back() != ')') continue;
    std::string inner = trimBytes(tr.substr(6, tr.size() - 7));
    // The character filter refuses two-factor scales and transform lists: for "scale(2) rotate(3)"
    // the inner part contains a ')'.
    if (inner.empty() || inner.find_first_not_of("0123456789.eE+-") != std::string::npos) continue;
    auto s = number(inner);
    if (!s || !(*s > 0)) continue;
    std::vector<xmlNodePtr> below;
    elementsBelow(g, below);
    bool hasText = false, ok = true;
    // One other element, such as a shape, disqualifies the group, since it would lose its scaling
    // when the transform goes. An inner group with its own transform does so too.
    for (xmlNodePtr n : below) {
      std::string name = cs(n->name);
      if (name == "text") hasText = true;
      if (name != "text" && name != "tspan" && name != "title" && name != "desc" && name != "g")
        ok = false;
      if (name == "g" && prop(n, "transform")) ok = false;
    }
    if (!hasText || !ok) continue;
    for (xmlNodePtr text : below) {
      if (!named(text, "text")) continue;
      std::vector<xmlNodePtr> targets{text};
      elementsBelow(text, targets);
      for (xmlNodePtr n : targets) {
        if (n != text && !named(n, "tspan")) continue;
        for (const char* a : {"x", "y", "dx", "dy", "textLength"})
          if (auto v = prop(n, a)) xmlSetProp(n, xs(a), xs(scaleNumbers(*v, *s).c_str()));
      }
      // Finds the nearest plain numeric font-size, starting at the text itself, and writes the
      // scaled value on the text. The ancestor keeps its value, so with 10 on the group and scale
      // 2, each text below gets 20, not 20 and then 40.
      for (xmlNodePtr up = text; up && up->type == XML_ELEMENT_NODE; up = up->parent) {
        auto fs = prop(up, "font-size");
        if (!fs) continue;
        if (auto size = number(*fs)) {
          xmlSetProp(text, xs("font-size"), xs(svgNumber(*size * *s).c_str()));
          break;
        }
      }
    }
    // Removed only after every text has absorbed the factor; left in place, it would scale them
    // twice.
    xmlUnsetProp(g, xs("transform"));
    changed = true;
  }
  return changed;
}

}  // namespace

std::string normalizeSvgText(const std::string& bytes) {
  if (!validUtf8(bytes)) return bytes;
  // Plain substring tests spare most documents the parse; a false hit costs only time, as an
  // unchanged tree still returns the input.
  bool images = bytes.find("image/svg+xml") != std::string::npos;
  bool scale =
      bytes.find("scale(") != std::string::npos && bytes.find("<text") != std::string::npos;
  if (!images && !scale) return bytes;
  Doc doc = parse(bytes);
  if (!doc) return bytes;
  bool changed = false;
  if (images) changed = inlineSvgImages(doc.get(), reinterpret_cast<xmlNodePtr>(doc.get()), 0);
  // The call stands left of the || so that it runs even when images were already inlined.
  changed = foldTextScale(doc.get()) || changed;
  if (!changed) return bytes;
  xmlChar* out = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc.get(), &out, &size, "UTF-8");
  if (!out) return bytes;
  std::string result(cs(out), static_cast<size_t>(size));
  xmlFree(out);
  return result;
}

}  // namespace markdown
