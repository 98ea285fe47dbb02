// Turns a parsed document into one flat span list: paragraph text as text spans, every other
// block as a block span whose view the view library builds.
#pragma once

#include "markdown/md_node.h"
#include "markdown/render_config.h"
#include "markdown/render_span.h"

namespace markdown {

SpanList renderDocument(const MdDocument& document, const MarkdownViewConfig& config);
SpanList renderBlocks(const NodeList& blocks, const MarkdownViewConfig& config,
                      U16View separator = u"\n\n");
SpanList renderInlines(const NodeList& nodes, const MarkdownViewConfig& config);
// The plain text of inline nodes (link labels, image alternatives).
U16 plainTextOfNodes(const NodeList& nodes);

}  // namespace markdown
