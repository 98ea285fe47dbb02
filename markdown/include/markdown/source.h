// Source preparation of the Markdown view and the line scanners it shares with streaming.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markdown/text.h"

namespace markdown {

struct FenceInfo {
  char16_t fenceCharacter;
  U16 info;
  int runLength;
};

// A code-fence opener at the first character of an already stripped line.
std::optional<FenceInfo> fenceOpen(U16View line);
// Whether fenceOpen would find an opener, without building its info string.
bool opensFence(U16View line);
// CR LF / CR become LF, NUL becomes U+FFFD, split at LF, a final empty line dropped.
std::vector<U16> documentLines(U16View text);
// The same lines as views into `text`, or into `storage` when the line ends had to be rewritten.
std::vector<U16View> documentLineViews(U16View text, U16& storage);
// The same into `lines`, whose buffer is reused.
void documentLineViewsInto(U16View text, U16& storage, std::vector<U16View>& lines);
// Leading spaces and tabs removed up to `columns` (tab 4); a crossing tab leaves spaces.
U16 stripIndent(U16View line, int columns);
// The same as a view, or nothing when a tab crossing the limit would have to become spaces.
std::optional<U16View> stripIndentView(U16View line, int columns);
// The line without its leading run of spaces, tabs and '>'.
U16 unquoted(U16View line);
int quoteDepth(U16View line);
size_t paragraphEnd(U16View text, size_t from);

U16 wellFormed(U16View text);
bool crossesFence(U16View body);
U16 rewriteDollarMath(U16View text);

// A line start of the dollar rewrite before which no later text can change its output.
struct DollarRewriteResume {
  size_t at = 0;     // in the rewritten text
  size_t outAt = 0;  // in the output
  std::optional<FenceInfo> fence;
  int fenceDepth = 0;
};
// rewriteDollarMath of `text` from `resume` on, appended to `out`; `resume` moves to the last
// settled line start.
void rewriteDollarMathFrom(U16View text, U16& out, DollarRewriteResume& resume);

struct PreparedSource {
  bool dollarMath;
  U16 text;
};
PreparedSource normalizeMarkdownSource(U16View text);

// normalizeMarkdownSource(toU16(all bytes so far)) kept chunk by chunk: a chunk is converted
// once, and the rewrite starts again only from its last settled line.
class StreamedSource {
 public:
  // Whether the prepared text only grew; else an earlier part of it changed.
  bool append(std::string_view utf8);
  void reset(std::string_view utf8 = {});
  U16View text() const { return out_; }

 private:
  void push(char16_t c);

  std::string pending_;  // a UTF-8 sequence the chunk's end cut
  U16 normalized_;       // line ends rewritten, leading white space dropped
  bool afterCR_ = false;
  U16 out_, oldTail_;
  DollarRewriteResume resume_;
};

// The application's LaTeX sanitiser is owned elsewhere; the caller installs it here and the
// renderer applies it to every formula source. Identity until set.
using LatexSanitizer = std::function<U16(U16View)>;
void setLatexSanitizer(LatexSanitizer sanitizer);
U16 sanitizeLatexSource(U16View latex);

}  // namespace markdown
