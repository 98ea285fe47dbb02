/*
 * Parses each command-line argument and prints its first 60 bytes, tree, codes and diagnostics;
 * @name reads the source from that file, while a lone @ is parsed as it stands.
 */
#include <fstream>
#include <iostream>
#include <sstream>
#include "parse_helpers.h"
using namespace zeph::latex;
using namespace zeph::latex::testing;
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string src = argv[i];
    if (src.size() > 1 && src[0] == '@') {
      std::ifstream in(src.substr(1));
      std::stringstream ss;
      ss << in.rdbuf();
      src = ss.str();
    }
    auto r = parse(src);
    std::cout << src.substr(0, 60) << "\n  " << dumpRoot(r) << "\n  [" << codes(r) << "]\n";
    for (auto& d : r.diagnostics()) std::cout << "    " << utf8(d.toString()) << "\n";
  }
}
