// A compact one-line text form of a parsed tree, for tests and debugging.
#pragma once

#include <string>

#include "markdown/md_node.h"

namespace markdown {

std::string dumpNodes(const NodeList& nodes);
std::string dumpDocument(const MdDocument& document);

}  // namespace markdown
