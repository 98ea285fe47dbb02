#pragma once

#include <optional>
#include <string>

#include "zeph_latex/front/nfc.h"
#include "zeph_latex/front/source_span.h"

namespace zeph::latex {

// The normalised source of one parse (line ends unified, then NFC) with the maps back
// to the caller's offsets. Immutable.
class SourceText {
 public:
  explicit SourceText(std::u16string input);

  const std::u16string& input() const { return input_; }
  // The normalised text; the input itself when normalisation changed nothing.
  const std::u16string& text() const { return text_ ? *text_ : input_; }
  const OffsetPairs& lineEndMap() const { return lineEndMap_; }
  const OffsetPairs& nfcMap() const { return nfcMap_; }

  // Offset in the input at which the character at `offset` of text() begins.
  int originalOffset(int offset) const;
  SourceSpan originalSpan(SourceSpan span) const;

  static int map(const OffsetPairs& pairs, int offset);

 private:
  std::u16string input_;
  std::optional<std::u16string> text_;
  OffsetPairs lineEndMap_;
  OffsetPairs nfcMap_;
};

}  // namespace zeph::latex
