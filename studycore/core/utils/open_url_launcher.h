#pragma once
// The one way the app opens links. Texts come from outside (announcements, Markdown, backend
// fields), so only web and mail addresses are handed on: http, https and mailto.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/async/task.h"

namespace pexaro {

struct OpenUrlError : std::runtime_error {
  using std::runtime_error::runtime_error;
  // "Exception: " followed by the message.
  std::string text() const { return std::string("Exception: ") + what(); }
};

// What the desktop can do with an address (the URL-launcher plugin; fakes in tests).
class UrlSystem {
 public:
  virtual ~UrlSystem() = default;
  virtual Task<bool> canLaunch(std::string url) = 0;
  // Fails when the desktop cannot open it.
  virtual Task<void> launch(std::string url) = 0;
};

void setUrlSystem(std::shared_ptr<UrlSystem> system);  // none: the URL-launcher plugin
bool isOpenableScheme(const std::string& url);
// A mail link rebuilt from its address and only "subject", "body" and "cc" (other headers such
// as "attach" or "bcc" are dropped); none when it is not a mail link or its address part holds
// more than addresses.
std::optional<std::string> rebuiltMailto(const std::string& url);

// Completes when the link was handed to the desktop; fails with OpenUrlError otherwise.
Task<void> openURL(std::string url);

}  // namespace pexaro
