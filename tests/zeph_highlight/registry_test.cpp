#include <gtest/gtest.h>

#include "highlight_test_util.h"

namespace zeph::highlight {
namespace {

using namespace zeph::highlight::testing;

TEST(Registry, KeysAreLowerCasedAndTheLastAddedWins) {
  LanguageRegistry r{LanguageRegistry::Empty{}};
  auto js = grammar("javascript", {});
  js->aliases = {"js", "MJS"};
  js->extensions = {"JS", "mjs"};
  js->fileNames = {"Jakefile"};
  r.add(js);
  EXPECT_EQ(r.lookup("JavaScript"), js);
  EXPECT_EQ(r.lookup("jS"), js);
  EXPECT_EQ(r.lookup("mjs"), js);
  EXPECT_EQ(r.lookup(" js"), nullptr);  // trimming is the caller's task
  EXPECT_EQ(r.byExtension().at("js"), js);
  EXPECT_EQ(r.byFileName().at("jakefile"), js);

  // Adding again with an extra alias keeps the earlier keys and lists the grammar twice.
  r.add(js, {"Node"});
  EXPECT_EQ(r.lookup("node"), js);
  EXPECT_EQ(r.lookup("js"), js);
  EXPECT_EQ(r.grammars().size(), 2u);

  // A later grammar whose alias is an earlier name takes that name over.
  auto other = grammar("other", {});
  other->aliases = {"javascript"};
  r.add(other);
  EXPECT_EQ(r.lookup("javascript"), other);
  EXPECT_EQ(r.resolve("JS"), js);
}

}  // namespace
}  // namespace zeph::highlight
