// empheq, minipage, math and proof: the environments that need more than the array reader.

#include "parser/environments.h"

namespace zeph::latex {

// Hands straight over to arrayNode, as the other functions here do; the name and the ArrayKind are
// what tell them apart.
NodePtr empheqNode(LatexParser& p, const Token& token) {
  return p.arrayNode(token, u"empheq", ArrayKind::gathered);
}

NodePtr minipageNode(LatexParser& p, const Token& token, const EnvSpec&) {
  return p.arrayNode(token, u"minipage", ArrayKind::array);
}

NodePtr mathEnvironment(LatexParser& p, const Token& token) {
  return p.arrayNode(token, u"math", ArrayKind::equation);
}

NodePtr proofNode(LatexParser& p, const Token& token) {
  return p.arrayNode(token, u"proof", ArrayKind::gathered);
}

// The name comes from the caller, so this one function can serve several environments.
NodePtr listNode(LatexParser& p, const Token& token, const std::u16string& name, const EnvSpec&) {
  return p.arrayNode(token, name, ArrayKind::array);
}

// Read with the same kind as empheqNode and proofNode, so a change to gathered reaches all three.
NodePtr proofTreeNode(LatexParser& p, const Token& token) {
  return p.arrayNode(token, u"prooftree", ArrayKind::gathered);
}

NodePtr tikzcdNode(LatexParser& p, const Token& token) {
  return p.arrayNode(token, u"tikzcd", ArrayKind::cd);
}

}  // namespace zeph::latex
