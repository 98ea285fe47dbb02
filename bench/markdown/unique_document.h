#pragma once
// A 1 MB technical answer in which no block repeats: long bullet and numbered lists of several
// hundred items, long paragraphs, tables, code fences and formulas. Words come from a fixed
// pseudo-random sequence, so every run builds the same text.

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace markdown_bench {

inline std::string uniqueDocument(size_t bytes = 1u << 20) {
  static const char* words[] = {
      "velocidade",  "aceleração", "energia",   "trabalho",   "potência", "força",     "massa",
      "gravidade",   "vetor",      "escalar",   "derivada",   "integral", "função",    "gráfico",
      "equação",     "variável",   "constante", "sistema",    "circuito", "corrente",  "tensão",
      "resistência", "campo",      "onda",      "frequência", "período",  "amplitude", "fase",
      "óptica",      "lente",      "espelho",   "reação",     "mol",      "solução",   "ácido",
      "base",        "equilíbrio", "entalpia",  "célula",     "gene",     "proteína",  "enzima"};
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  auto word = [&] { return std::string(words[next() % (sizeof words / sizeof words[0])]); };
  auto sentence = [&](int n) {
    std::string s = word();
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    for (int i = 1; i < n; ++i) {
      s += ' ';
      uint64_t r = next() % 23;
      // Appended piece by piece: GCC 12 warns falsely on literal + temporary string.
      if (r == 0) {
        s.append("**").append(word()).append("**");
      } else if (r == 1) {
        s.append("*").append(word()).append("*");
      } else if (r == 2) {
        s.append("`").append(word()).append("_").append(std::to_string(next() % 1000));
        s.append("`");
      } else if (r == 3) {
        s.append("\\(x_{").append(std::to_string(next() % 97)).append("}^2\\)");
      } else {
        s += word();
      }
    }
    return s + ".";
  };
  std::string doc;
  doc.reserve(bytes + 4096);
  int section = 0;
  while (doc.size() < bytes) {
    ++section;
    doc += "## Seção " + std::to_string(section) + ": " + word() + " e " + word() + "\n\n";
    for (int p = 0; p < 3; ++p) doc += sentence(40 + static_cast<int>(next() % 60)) + "\n\n";
    int items = 200 + static_cast<int>(next() % 300);
    for (int i = 0; i < items; ++i) {
      doc += "- " + sentence(8 + static_cast<int>(next() % 10)) + "\n";
      if (next() % 9 == 0) doc += "  - " + sentence(6) + "\n";
    }
    doc += "\n";
    items = 100 + static_cast<int>(next() % 200);
    for (int i = 1; i <= items; ++i) doc += std::to_string(i) + ". " + sentence(10) + "\n";
    doc += "\n| Grandeza | Valor " + std::to_string(section) + " | Unidade |\n|---|--:|:-:|\n";
    for (int r = 0; r < 12; ++r)
      doc += "| " + word() + " | " + std::to_string(next() % 100000) + " | " + word() + " |\n";
    doc += "\n```python\n";
    for (int l = 0; l < 20; ++l)
      doc += "def " + word() + "_" + std::to_string(section * 100 + l) + "(x):\n    return x * " +
             std::to_string(next() % 1000) + "\n";
    doc += "```\n\n\\[\nE_{" + std::to_string(section) + "} = \\frac{" +
           std::to_string(next() % 50) + "}{2} m v^2\n\\]\n\n";
  }
  return doc;
}

// The long answer with each list cut to its first `items` lines: every kind of block the long
// one has, short enough to compare with a fresh parse after every chunk.
inline std::string withShortLists(const std::string& text, int items) {
  std::string out;
  int run = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string_view line(text.data() + at, end - at);
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    bool item = line.starts_with("- ") || line.starts_with("  - ") ||
                (digits > 0 && line.substr(digits).starts_with(". "));
    run = item ? run + 1 : 0;
    if (run <= items) out.append(line);
    at = end;
  }
  return out;
}

}  // namespace markdown_bench
