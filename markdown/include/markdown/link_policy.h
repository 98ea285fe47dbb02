// What the views may do with addresses that come from answer text.
#pragma once

#include <optional>
#include <string>

namespace markdown {

enum class LinkAction { openInBrowser, openInApp, ignore };

struct LinkDecision {
  LinkAction action = LinkAction::ignore;
  std::string target;  // the browser address, or the in-app location
};

// Web and mail addresses go to the browser; "appRoute://" locations go to the router only when
// their path is on the list of harmless screens; anything else is ignored.
LinkDecision decideLink(const std::string& href);
// Images and SVG load only from http and https addresses.
bool isFetchableImageUrl(const std::string& url);

}  // namespace markdown
