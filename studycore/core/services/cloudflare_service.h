#pragma once
// Client of the read-only data API: GET of a JSON object or a JSON array of objects, every
// transport or HTTP failure turned into a CloudflareException with a Portuguese message.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/errors/app_exception.h"
#include "core/models/json_kinds.h"
#include "core/net/http_headers.h"
#include "core/net/url.h"

namespace pexaro {

class HttpClient;

class CloudflareException : public AppException {
 public:
  CloudflareException(std::string error, std::optional<int> statusCode, std::string path);

  const std::string& error() const { return error_; }
  const std::optional<int>& statusCode() const { return statusCode_; }
  const std::string& path() const { return path_; }
  // "CloudflareException(<status or null>): <error> [<path>]"
  std::string toString() const;

 private:
  std::string error_;
  std::optional<int> statusCode_;
  std::string path_;
};

class CloudflareService {
 public:
  struct Config {
    std::string baseUrl;
    std::string origin;
    std::chrono::milliseconds connectTimeout{8000};
    std::chrono::milliseconds receiveTimeout{10000};
  };

  // Base address and origin from the build settings, over the libsoup client.
  static CloudflareService& instance();
  // Another base address for the shared instance; only before its first use (the entry
  // function's callers that bring their own server).
  static void useBaseUrl(std::string baseUrl);

  CloudflareService(std::shared_ptr<HttpClient> client, Config config);

  // The body as a JSON object; `headers` are added to (and override) the default ones.
  Task<Json> getOne(std::string path, HttpHeaders headers = {}, QueryParams query = {});
  // The body as a list of JSON objects; a null or empty body gives an empty list.
  Task<std::vector<Json>> getList(std::string path, QueryParams query = {});

 private:
  struct Reply {
    int status = 0;
    std::optional<Json> body;  // none for an empty or null body
  };
  Task<Reply> fetch(std::string path, HttpHeaders headers, QueryParams query);

  std::shared_ptr<HttpClient> client_;
  Config config_;
};

}  // namespace pexaro
