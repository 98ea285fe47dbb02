#pragma once
// The entry of the math layout: a parsed formula becomes one box of positioned items.

#include <memory>
#include <stdexcept>
#include <vector>

#include "zeph_latex/layout/box.h"
#include "zeph_latex/layout/options.h"

namespace zeph::latex {

class ParseResult;
class ParagraphTextShaper;
class Engine;
class MathFont;

struct EquationNumber {
  bool left = false;
  Box box;
  double y = 0;  // the number's baseline below the baseline of what it numbers
};

struct MathLayout {
  Box box;
  std::vector<EquationNumber> numbers;
  bool rtl = false;
  bool leqno() const;
};

// A layout that failed; the prepared formula may be asked again.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PreparedFormula {
 public:
  ~PreparedFormula();
  PreparedFormula(PreparedFormula&&) noexcept;
  // The unbroken layout; the same object on every successful call. Throws LayoutError when a
  // construction fails, without caching the failure.
  const MathLayout& layoutAt();

 private:
  friend PreparedFormula prepareFormula(std::shared_ptr<const ParseResult>, LayoutOptions,
                                        ParagraphTextShaper&, const MathFont&);
  explicit PreparedFormula(std::unique_ptr<Engine> engine);
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<MathLayout> cache_;
};

PreparedFormula prepareFormula(std::shared_ptr<const ParseResult> result, LayoutOptions options,
                               ParagraphTextShaper& shaper);
// The same, set in another math font (the other built-in one, say).
PreparedFormula prepareFormula(std::shared_ptr<const ParseResult> result, LayoutOptions options,
                               ParagraphTextShaper& shaper, const MathFont& font);

// Suffix of the n-th (from 0) number of a subequations group: a … z, aa, ab, …
std::u16string subequationSuffix(int n);

}  // namespace zeph::latex
