/*
 * Plays the browser in one coroutine with three requests in order: a GET of the page, a POST of
 * the form to the same address without its query, and a GET of the redirect's target.
 */
#include "backend/oauth_browser.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/net/soup_http_client.h"
#include "core/net/url.h"

namespace pexaro::test {

Task<std::string> signInThroughBrowser(std::string authorizeUrl, std::string email,
                                       std::string password) {
  SoupHttpClient http;
  HttpRequest page;
  page.url = authorizeUrl;
  HttpResponse form = co_await http.send(std::move(page));
  EXPECT_EQ(form.status, 200) << form.body;
  QueryParams query = parseQuery(authorizeUrl.substr(authorizeUrl.find('?') + 1));
  QueryParams fields;
  // These values come from the URL's own query rather than the page; a key that is absent is left
  // out of the form.
  for (const char* key : {"provider", "redirect_to", "code_challenge", "code_challenge_method"})
    if (auto v = findParam(query, key)) fields.push_back({key, *v});
  fields.push_back({"email", std::move(email)});
  fields.push_back({"password", std::move(password)});
  HttpRequest post;
  post.method = "POST";
  post.url = authorizeUrl.substr(0, authorizeUrl.find('?'));
  post.headers.set("Content-Type", "application/x-www-form-urlencoded");
  post.body = buildQuery(fields);
  // Keeps the 303 visible, so its target can be checked before it is opened.
  post.followRedirects = false;
  HttpResponse sent = co_await http.send(std::move(post));
  EXPECT_EQ(sent.status, 303) << sent.body;
  HttpRequest back;
  back.url = sent.headers.get("Location").value_or("");
  EXPECT_EQ(back.url.rfind("http://127.0.0.1:", 0), 0u) << back.url;
  HttpResponse tab = co_await http.send(std::move(back));
  co_return tab.body;
}

}  // namespace pexaro::test
