#pragma once
// Chunks of a row and the optimal-fit line breaker over them; private to the layout files.
//
// Other constructions that need text broken to a width (array paragraph cells, multirow cells)
// call Engine::paragraph; chunks and breakLines are the two steps under it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine_impl.h"
#include "zeph_latex/front/parse_options.h"

namespace zeph::latex {

struct Chunk {
  Box box;
  std::optional<AtomType> type;  // none for glue and inserted spaces
  bool discardable = false;      // dropped at both ends of a line
  std::optional<int> penalty;    // a line may end after this chunk at this cost
  bool noBreak = false;
  bool stretchable = false;  // takes extra width in a justified line
  std::optional<Box> breakBox;
  std::function<Box(double)> refit;
  std::optional<int> run;
  std::optional<std::u16string> text;
  int nesting = 0;
};

// Inter-atom spaces, italic corrections and (unless `none`) break penalties. Rewrites the atom
// types of `pieces` (TeX's bin rules).
std::vector<Chunk> chunks(std::vector<Piece>& pieces, LineBreaking breaking);

// The lines of least total cost at width W, top first; never empty.
std::vector<Box> breakLines(const std::vector<Chunk>& chunks, double W, bool justify = false);

// The boxes of chunks[from..to] (both included) in display order: right-to-left runs reversed.
std::vector<Box> visualOrder(const std::vector<Chunk>& chunks, int from, int to);

// Where each position of a text node's text begins in its source (text length + 1 entries, the
// last the source's length); none when the two cannot be followed character by character.
std::optional<std::vector<int>> alignText(std::u16string_view text, std::u16string_view source);

}  // namespace zeph::latex
