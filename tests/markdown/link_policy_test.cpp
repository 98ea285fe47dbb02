/*
 * Pins which action and target decideLink gives for an address found in markdown, and which image
 * addresses isFetchableImageUrl accepts. The first test walks a table of hrefs and compares both
 * parts of the decision; the second checks a yes or no for one address at a time. Both look at
 * returned values alone.
 */
#include <gtest/gtest.h>

#include "markdown/link_policy.h"

namespace {

using namespace markdown;

TEST(LinkPolicy, OnlyWebMailAndHarmlessRoutes) {
  const struct {
    const char* href;
    LinkAction action;
    // Empty in the rows whose action is ignore.
    const char* target;
  } cases[] = {
      {"https://pexaro.com.br/a?b=1", LinkAction::openInBrowser, "https://pexaro.com.br/a?b=1"},
      {"HTTP://x.org", LinkAction::openInBrowser, "HTTP://x.org"},
      {"mailto:a@b.org", LinkAction::openInBrowser, "mailto:a@b.org"},
      {"www.x.org", LinkAction::openInBrowser, "https://www.x.org"},
      {"appRoute://questions/42", LinkAction::openInApp, "/questions/42"},
      {"appRoute:///hoje", LinkAction::openInApp, "/hoje"},
      {"appRoute://ciclo-de-estudos", LinkAction::openInApp, "/ciclo-de-estudos"},
      {"appRoute:///ciclo-de-estudos/g1", LinkAction::openInApp, "/ciclo-de-estudos/g1"},
      {"appRoute://olimpiadas/obmep", LinkAction::openInApp, "/olimpiadas/obmep"},
      {"appRoute:///calendario-olimpico", LinkAction::openInApp, "/calendario-olimpico"},
      {"appRoute:///achievements", LinkAction::openInApp, "/achievements"},
      {"appRoute:///noticias-e-avisos", LinkAction::openInApp, "/noticias-e-avisos"},
      {"appRoute:///profile/aluna.sp", LinkAction::openInApp, "/profile/aluna.sp"},
      {"appRoute:///olimpiadasx", LinkAction::ignore, ""},
      {"appRoute://config", LinkAction::ignore, ""},
      {"appRoute:///join/ABC123", LinkAction::ignore, ""},
      {"appRoute:///responsavel", LinkAction::ignore, ""},
      {"appRoute:///eu/edit", LinkAction::ignore, ""},
      {"appRoute:///reset-password", LinkAction::ignore, ""},
      {"appRoute://questions/../config", LinkAction::ignore, ""},
      {"file:///etc/passwd", LinkAction::ignore, ""},
      {"javascript:alert(1)", LinkAction::ignore, ""},
      {"  data:text/html,x", LinkAction::ignore, ""},
      {"/etc/passwd", LinkAction::ignore, ""},
  };
  for (const auto& c : cases) {
    auto d = decideLink(c.href);
    EXPECT_EQ(d.action, c.action) << c.href;
    EXPECT_EQ(d.target, c.target) << c.href;
  }
}

TEST(LinkPolicy, ImagesOnlyFromTheWeb) {
  EXPECT_TRUE(isFetchableImageUrl("https://x.org/a.png"));
  EXPECT_TRUE(isFetchableImageUrl("http://127.0.0.1:8080/a.svg"));
  EXPECT_FALSE(isFetchableImageUrl("file:///home/a.png"));
  EXPECT_FALSE(isFetchableImageUrl("data:image/png;base64,AAAA"));
  EXPECT_FALSE(isFetchableImageUrl("https:///a.png"));
  EXPECT_FALSE(isFetchableImageUrl("resource:///org/gtk/a.png"));
}

}  // namespace
