// Build-time generator: the HTML5 named character references (from the published
// character-entities table) and the Unicode punctuation/symbol ranges (from UnicodeData.txt).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string hexBytes(const std::string& s) {
  std::string out;
  char buf[8];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
  }
  return out;
}

bool genEntities(const char* in, const std::string& out) {
  std::ifstream f(in);
  if (!f) return false;
  std::vector<std::pair<std::string, std::string>> entries;
  std::string line;
  while (std::getline(f, line)) {
    // Lines look like:  name: 'value',   (or "value" when the value is a single quote)
    size_t p = 0;
    while (p < line.size() && line[p] == ' ') ++p;
    size_t nameStart = p;
    while (p < line.size() && std::isalnum(static_cast<unsigned char>(line[p]))) ++p;
    if (p == nameStart || p + 2 >= line.size() || line[p] != ':' || line[p + 1] != ' ') continue;
    std::string name = line.substr(nameStart, p - nameStart);
    p += 2;
    char q = line[p];
    if (q != '\'' && q != '"') continue;
    ++p;
    std::string value;
    while (p < line.size() && line[p] != q) {
      if (line[p] == '\\' && p + 1 < line.size()) {
        char e = line[p + 1];
        value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        p += 2;
      } else {
        value += line[p++];
      }
    }
    if (p >= line.size()) continue;
    entries.emplace_back(name, value);
  }
  std::sort(entries.begin(), entries.end());
  std::ofstream o(out);
  o << "// Generated from the character-entities table; do not edit.\n";
  o << "static constexpr int kEntityCount = " << entries.size() << ";\n";
  o << "static const EntityEntry kEntities[] = {\n";
  for (auto& [n, v] : entries) o << "  {\"" << n << "\", \"" << hexBytes(v) << "\"},\n";
  o << "};\n";
  std::cerr << "entities: " << entries.size() << "\n";
  return !entries.empty();
}

bool genPunct(const char* in, const std::string& out) {
  std::ifstream f(in);
  if (!f) return false;
  std::vector<std::pair<unsigned, unsigned>> ranges;
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream ls(line);
    std::string cp, name, cat;
    std::getline(ls, cp, ';');
    std::getline(ls, name, ';');
    std::getline(ls, cat, ';');
    if (cat.empty() || (cat[0] != 'P' && cat[0] != 'S')) continue;
    unsigned v = std::stoul(cp, nullptr, 16);
    if (!ranges.empty() && ranges.back().second + 1 == v)
      ranges.back().second = v;
    else
      ranges.emplace_back(v, v);
  }
  std::ofstream o(out);
  o << "// Generated from UnicodeData.txt (categories P and S); do not edit.\n";
  o << "static const PunctRange kPunctRanges[] = {\n";
  for (auto& [a, b] : ranges) o << "  {0x" << std::hex << a << ", 0x" << b << std::dec << "},\n";
  o << "};\n";
  return !ranges.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: gen_tables ENTITIES_JS UNICODE_DATA OUT_DIR\n";
    return 2;
  }
  std::string dir = argv[3];
  if (!genEntities(argv[1], dir + "/entities.inc")) {
    std::cerr << "cannot read entity table " << argv[1] << "\n";
    return 1;
  }
  if (!genPunct(argv[2], dir + "/punct_ranges.inc")) {
    std::cerr << "cannot read " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
