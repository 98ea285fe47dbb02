// A small CommonMark-style HTML writer over the document tree, used only by the conformance test.
#pragma once

#include <string>

#include "markdown/md_node.h"

namespace mdtest {

std::string toHtml(const markdown::MdDocument& document);
// Whitespace between tags removed, so layout differences do not count.
std::string normalizeHtml(const std::string& html);

}  // namespace mdtest
