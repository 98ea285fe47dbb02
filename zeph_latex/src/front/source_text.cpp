#include "zeph_latex/front/source_text.h"

namespace zeph::latex {

SourceText::SourceText(std::u16string input) : input_(std::move(input)) {
  // Most formulas hold neither a CR nor a unit that normalisation could change: one pass.
  // Bitwise, without branches, so that the loop runs on vectors.
  unsigned special = 0;
  for (const char16_t u : input_) special |= unsigned(u == u'\r') | unsigned(u >= 0x300);
  if (!special) return;
  const std::u16string* unified = &input_;
  std::u16string copy;
  if (input_.find(u'\r') != std::u16string::npos) {
    copy.reserve(input_.size());
    for (std::size_t i = 0; i < input_.size(); ++i) {
      const char16_t u = input_[i];
      if (u != u'\r') {
        copy.push_back(u);
      } else if (i + 1 < input_.size() && input_[i + 1] == u'\n') {
        copy.push_back(u'\n');
        ++i;
        lineEndMap_.emplace_back(static_cast<int>(copy.size()), static_cast<int>(i + 1));
      } else {
        copy.push_back(u'\n');  // a lone CR keeps the offsets aligned
      }
    }
    unified = &copy;
  }
  if (nfcMayChange(*unified)) {
    NfcResult nfc = toNfc(*unified);
    nfcMap_ = std::move(nfc.map);
    if (nfc.text != input_) text_ = std::move(nfc.text);
  } else if (unified == &copy) {
    text_ = std::move(copy);
  }
}

int SourceText::map(const OffsetPairs& pairs, int offset) {
  int diff = 0;
  for (const auto& [normalised, earlier] : pairs) {
    if (normalised > offset) break;
    diff = earlier - normalised;
  }
  return offset + diff;
}

int SourceText::originalOffset(int offset) const {
  return map(lineEndMap_, map(nfcMap_, offset));
}

SourceSpan SourceText::originalSpan(SourceSpan span) const {
  return SourceSpan(originalOffset(span.start), originalOffset(span.end));
}

}  // namespace zeph::latex
