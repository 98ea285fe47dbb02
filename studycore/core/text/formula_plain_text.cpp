#include "core/text/formula_plain_text.h"

#include <cctype>
#include <map>
#include <set>

namespace pexaro {

namespace {

const std::map<std::string, std::string>& fptSymbols() {
  static const std::map<std::string, std::string> kSymbols{
      {"alpha", "α"},
      {"beta", "β"},
      {"gamma", "γ"},
      {"delta", "δ"},
      {"epsilon", "ε"},
      {"varepsilon", "ε"},
      {"zeta", "ζ"},
      {"eta", "η"},
      {"theta", "θ"},
      {"vartheta", "θ"},
      {"iota", "ι"},
      {"kappa", "κ"},
      {"lambda", "λ"},
      {"mu", "μ"},
      {"nu", "ν"},
      {"xi", "ξ"},
      {"pi", "π"},
      {"rho", "ρ"},
      {"sigma", "σ"},
      {"tau", "τ"},
      {"upsilon", "υ"},
      {"phi", "φ"},
      {"varphi", "φ"},
      {"chi", "χ"},
      {"psi", "ψ"},
      {"omega", "ω"},
      {"Gamma", "Γ"},
      {"Delta", "Δ"},
      {"Theta", "Θ"},
      {"Lambda", "Λ"},
      {"Xi", "Ξ"},
      {"Pi", "Π"},
      {"Sigma", "Σ"},
      {"Phi", "Φ"},
      {"Psi", "Ψ"},
      {"Omega", "Ω"},
      {"cdot", "·"},
      {"times", "×"},
      {"div", "÷"},
      {"pm", "±"},
      {"mp", "∓"},
      {"le", "≤"},
      {"leq", "≤"},
      {"ge", "≥"},
      {"geq", "≥"},
      {"ne", "≠"},
      {"neq", "≠"},
      {"approx", "≈"},
      {"sim", "~"},
      {"equiv", "≡"},
      {"infty", "∞"},
      {"to", "→"},
      {"rightarrow", "→"},
      {"Rightarrow", "⇒"},
      {"leftarrow", "←"},
      {"Leftrightarrow", "⇔"},
      {"rightleftharpoons", "⇌"},
      {"ldots", "…"},
      {"dots", "…"},
      {"cdots", "…"},
      {"circ", "°"},
      {"degree", "°"},
      {"angle", "∠"},
      {"perp", "⊥"},
      {"parallel", "∥"},
      {"in", "∈"},
      {"cup", "∪"},
      {"cap", "∩"},
      {"subset", "⊂"},
      {"emptyset", "∅"},
      {"sum", "Σ"},
      {"prod", "Π"},
      {"int", "∫"},
      {"partial", "∂"},
      {"nabla", "∇"},
      {"log", "log"},
      {"ln", "ln"},
      {"sin", "sen"},
      {"sen", "sen"},
      {"cos", "cos"},
      {"tan", "tg"},
      {"tg", "tg"},
      {"lim", "lim"},
      {"max", "máx"},
      {"min", "mín"},
  };
  return kSymbols;
}

// Commands whose one argument is shown as it is.
const std::set<std::string>& fptWrappers() {
  static const std::set<std::string> kWrappers{
      "text",      "textrm",         "textbf",  "textit", "mathrm",       "mathbf",     "mathit",
      "mathsf",    "mathbb",         "mathcal", "mbox",   "operatorname", "boldsymbol", "overline",
      "underline", "overrightarrow", "vec",     "hat",    "widehat",      "bar",        "tilde",
      "dot",       "ddot",           "unit"};
  return kWrappers;
}

// Commands that draw nothing of their own: sizes and the delimiters' modifiers.
const std::set<std::string>& fptSilent() {
  static const std::set<std::string> kSilent{"left", "right",        "middle", "big",     "Big",
                                             "bigg", "Bigg",         "bigl",   "bigr",    "Bigl",
                                             "Bigr", "displaystyle", "limits", "nolimits"};
  return kSilent;
}

std::string fptScript(const std::string& s, bool up) {
  static const std::map<std::string, std::string> kUp{
      {"0", "⁰"}, {"1", "¹"}, {"2", "²"}, {"3", "³"}, {"4", "⁴"}, {"5", "⁵"}, {"6", "⁶"},
      {"7", "⁷"}, {"8", "⁸"}, {"9", "⁹"}, {"+", "⁺"}, {"-", "⁻"}, {"−", "⁻"}, {"=", "⁼"},
      {"(", "⁽"}, {")", "⁾"}, {"n", "ⁿ"}, {"i", "ⁱ"}, {"°", "°"}};
  static const std::map<std::string, std::string> kDown{
      {"0", "₀"}, {"1", "₁"}, {"2", "₂"}, {"3", "₃"}, {"4", "₄"}, {"5", "₅"},
      {"6", "₆"}, {"7", "₇"}, {"8", "₈"}, {"9", "₉"}, {"+", "₊"}, {"-", "₋"},
      {"−", "₋"}, {"=", "₌"}, {"(", "₍"}, {")", "₎"}};
  const auto& table = up ? kUp : kDown;
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = 1;
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead >= 0xF0)
      n = 4;
    else if (lead >= 0xE0)
      n = 3;
    else if (lead >= 0xC0)
      n = 2;
    auto it = table.find(s.substr(i, n));
    if (it == table.end()) {
      // Not every character has a script form: write it out.
      if (s == "°") return s;
      const bool one = s.size() == 1;
      return std::string(up ? "^" : "_") + (one ? s : "(" + s + ")");
    }
    out += it->second;
    i += n;
  }
  return out;
}

// A fraction's part keeps its own parentheses when it is more than one term.
std::string fptOperand(const std::string& s) {
  if (s.find_first_of(" +-") == std::string::npos && s.find("−") == std::string::npos) return s;
  return "(" + s + ")";
}

class FptReader {
 public:
  explicit FptReader(std::string_view s) : s_(s) {}

  std::string sequence(bool inGroup) {
    std::string out;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '}') {
        if (inGroup) return out;
        ++i_;
        continue;
      }
      if (c == '{') {
        ++i_;
        out += sequence(true);
        if (i_ < s_.size()) ++i_;
      } else if (c == '\\') {
        out += command(out);
      } else if (c == '^' || c == '_') {
        ++i_;
        out += fptScript(argument(), c == '^');
      } else if (c == '~') {
        ++i_;
        out += ' ';
      } else if (c == '&') {
        ++i_;
        out += ' ';
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++i_;
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else {
        out += c;
        ++i_;
      }
    }
    return out;
  }

 private:
  void skipSpaces() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }

  // A command's argument: a braced group, a command or one character.
  std::string argument() {
    skipSpaces();
    if (i_ >= s_.size()) return {};
    if (s_[i_] == '{') {
      ++i_;
      std::string g = sequence(true);
      if (i_ < s_.size()) ++i_;
      return g;
    }
    if (s_[i_] == '\\') {
      std::string none;
      return command(none);
    }
    std::size_t n = 1;
    const auto lead = static_cast<unsigned char>(s_[i_]);
    if (lead >= 0xF0)
      n = 4;
    else if (lead >= 0xE0)
      n = 3;
    else if (lead >= 0xC0)
      n = 2;
    std::string one(s_.substr(i_, n));
    i_ += n;
    return one;
  }

  // The raw text of a braced group, braces balanced.
  std::string rawGroup() {
    skipSpaces();
    if (i_ >= s_.size() || s_[i_] != '{') return {};
    int depth = 0;
    const std::size_t start = i_ + 1;
    for (; i_ < s_.size(); ++i_) {
      if (s_[i_] == '{') ++depth;
      if (s_[i_] == '}' && --depth == 0) break;
    }
    std::string raw(s_.substr(start, i_ - start));
    if (i_ < s_.size()) ++i_;
    return raw;
  }

  // mhchem: counts after an element or a bracket go down, charges up, arrows become arrows.
  static std::string chemistry(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
      const char c = raw[i];
      if (raw.compare(i, 3, "<=>") == 0) {
        out += "⇌";
        i += 3;
      } else if (raw.compare(i, 2, "->") == 0) {
        out += "→";
        i += 2;
      } else if (c == '^') {
        ++i;
        std::string charge;
        if (i < raw.size() && raw[i] == '{') {
          const auto close = raw.find('}', i);
          charge =
              raw.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
          i = close == std::string::npos ? raw.size() : close + 1;
        } else {
          while (i < raw.size() && (std::isdigit(static_cast<unsigned char>(raw[i])) ||
                                    raw[i] == '+' || raw[i] == '-'))
            charge += raw[i++];
        }
        out += fptScript(charge, true);
      } else if (std::isdigit(static_cast<unsigned char>(c)) && !out.empty() &&
                 (std::isalpha(static_cast<unsigned char>(out.back())) || out.back() == ')' ||
                  out.back() == ']')) {
        std::string count;
        while (i < raw.size() && std::isdigit(static_cast<unsigned char>(raw[i])))
          count += raw[i++];
        out += fptScript(count, false);
      } else if ((c == '+' || c == '-') && !out.empty() &&
                 (std::isalpha(static_cast<unsigned char>(out.back())) ||
                  static_cast<unsigned char>(out.back()) >= 0x80) &&
                 (i + 1 == raw.size() || raw[i + 1] == ' ')) {
        out += fptScript(std::string(1, c), true);  // an ion's charge: H+, Cl-
        ++i;
      } else if (c == '\\') {
        // Spacing commands inside a reaction: \, between a coefficient and its formula.
        ++i;
        while (i < raw.size() && std::isalpha(static_cast<unsigned char>(raw[i]))) ++i;
        if (i < raw.size() && !std::isalpha(static_cast<unsigned char>(raw[i]))) ++i;
        out += ' ';
      } else if (c == '{' || c == '}') {
        ++i;
      } else {
        out += c;
        ++i;
      }
    }
    return out;
  }

  std::string command(const std::string& before) {
    ++i_;  // the backslash
    if (i_ >= s_.size()) return {};
    std::string name;
    if (std::isalpha(static_cast<unsigned char>(s_[i_]))) {
      while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) name += s_[i_++];
    } else {
      name = s_[i_++];
    }
    if (name == ",") {
      // A thin space between digits groups thousands.
      const bool digits = !before.empty() &&
                          std::isdigit(static_cast<unsigned char>(before.back())) &&
                          i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]));
      return digits ? "." : " ";
    }
    if (name == " " || name == ";" || name == ":" || name == "quad" || name == "qquad") return " ";
    if (name == "!") return {};
    if (name.size() == 1 && !std::isalpha(static_cast<unsigned char>(name[0])))
      return name;  // \% \$ \{ \} \_ \#
    if (name == "frac" || name == "dfrac" || name == "tfrac") {
      const std::string num = argument();
      const std::string den = argument();
      return fptOperand(num) + "/" + fptOperand(den);
    }
    if (name == "sqrt") {
      std::string index;
      skipSpaces();
      if (i_ < s_.size() && s_[i_] == '[') {
        const auto close = s_.find(']', i_);
        index =
            std::string(s_.substr(i_ + 1, close == std::string_view::npos ? 0 : close - i_ - 1));
        i_ = close == std::string_view::npos ? s_.size() : close + 1;
      }
      const std::string radicand = argument();
      const std::string root = index.empty() ? "√" : fptScript(index, true) + "√";
      const bool bare =
          radicand.size() <= 1 || radicand.find_first_not_of("0123456789") == std::string::npos;
      return root + (bare ? radicand : "(" + radicand + ")");
    }
    if (name == "ce" || name == "pu") return chemistry(rawGroup());
    if (fptWrappers().count(name)) return argument();
    if (fptSilent().count(name)) {
      if (i_ < s_.size() && s_[i_] == '.') ++i_;  // \left. draws no delimiter
      return {};
    }
    auto symbol = fptSymbols().find(name);
    if (symbol != fptSymbols().end()) return symbol->second;
    return {};
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::string formulaPlainText(std::string_view tex) {
  std::string raw = FptReader(tex).sequence(false);
  std::string out;
  for (char c : raw) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace pexaro
