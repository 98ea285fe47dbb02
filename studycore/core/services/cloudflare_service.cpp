/*
 * Sends GET requests to the data API and checks the shape of what comes back. getOne and getList
 * both go through fetch, which builds the request, turns failures into a CloudflareException and
 * returns the status with a parsed body, if there is one. The two callers then decide what a
 * missing body means and whether the JSON has the right kind. The shared instance copies its base
 * address when it is first built, so useBaseUrl has to run before instance().
 */
#include "core/services/cloudflare_service.h"

#include "core/build_config.h"
#include "core/json/json_reader.h"
#include "core/net/http_client.h"
#include "core/net/soup_http_client.h"

namespace pexaro {

namespace {

constexpr const char* kEmpty = "Resposta vazia do servidor";
constexpr const char* kTimeout = "Tempo limite de conexão esgotado.";
constexpr const char* kOffline = "Sem conexão com a internet.";
constexpr const char* kUnknown = "Erro desconhecido.";

// Prefers the server's own text: a body of {"error":"x"} gives "x". A body that is not JSON, or
// whose "error" is not a string, gives the status instead, as in "Erro do servidor (503).".
std::string httpErrorMessage(const HttpResponse& response) {
  Json body = parseOrderedJsonOrDiscarded(response.body);
  if (body.is_object()) {
    auto it = body.find("error");
    if (it != body.end() && it->is_string()) return it->get<std::string>();
  }
  return "Erro do servidor (" + std::to_string(response.status) + ").";
}

}  // namespace

// The base is initialised before the members, so it reads error before the move into error_
// empties it.
CloudflareException::CloudflareException(std::string error, std::optional<int> statusCode,
                                         std::string path)
    : AppException("data_api", error),
      error_(std::move(error)),
      statusCode_(statusCode),
      path_(std::move(path)) {}

std::string CloudflareException::toString() const {
  return "CloudflareException(" + (statusCode_ ? std::to_string(*statusCode_) : "null") +
         "): " + error_ + " [" + path_ + "]";
}

namespace {
std::string& sharedBaseUrl() {
  static std::string url = build::kDataApiUrl;
  return url;
}
}  // namespace

CloudflareService& CloudflareService::instance() {
  static CloudflareService service(std::make_shared<SoupHttpClient>(),
                                   Config{sharedBaseUrl(), build::kWebOrigin});
  return service;
}

void CloudflareService::useBaseUrl(std::string baseUrl) {
  sharedBaseUrl() = std::move(baseUrl);
}

CloudflareService::CloudflareService(std::shared_ptr<HttpClient> client, Config config)
    : client_(std::move(client)), config_(std::move(config)) {}

Task<CloudflareService::Reply> CloudflareService::fetch(std::string path, HttpHeaders headers,
                                                        QueryParams query) {
  HttpRequest request;
  request.method = "GET";
  request.url = appendQuery(config_.baseUrl + path, query);
  request.headers.set("Accept", "application/json");
  request.headers.set("Origin", config_.origin);
  // Runs after the defaults are set, so a caller's Accept or Origin replaces the one above.
  for (const auto& [name, value] : headers.entries()) request.headers.set(name, value);
  request.connectTimeout = config_.connectTimeout;
  request.receiveTimeout = config_.receiveTimeout;

  HttpResponse response;
  try {
    response = co_await client_->send(std::move(request));
  } catch (const HttpError& e) {
    switch (e.kind()) {
      case HttpError::Kind::timeout:
        throw CloudflareException(kTimeout, std::nullopt, path);
      case HttpError::Kind::connection:
        throw CloudflareException(kOffline, std::nullopt, path);
      // A refused certificate or handshake, a cancellation and the rest: the client's own words.
      default: {
        std::string message = e.what();
        throw CloudflareException(message.empty() ? kUnknown : message, std::nullopt, path);
      }
    }
  }
  // Checked before the body is parsed as data, since an error reply may carry any text; from here
  // on the status is known and goes into the exception.
  if (!response.ok()) {
    throw CloudflareException(httpErrorMessage(response), response.status, path);
  }
  Reply reply{response.status, std::nullopt};
  // A body of blanks alone, such as "\r\n", counts as empty and not as malformed JSON, so the
  // caller gets the status without a body.
  if (response.body.find_first_not_of(" \t\r\n") == std::string::npos) co_return reply;
  Json body = parseOrderedJsonOrDiscarded(response.body);
  if (body.is_discarded()) throw CloudflareException(kUnknown, std::nullopt, path);
  // A JSON null leaves reply.body unset, so callers handle it just as they handle an empty reply.
  if (!body.is_null()) reply.body = std::move(body);
  co_return reply;
}

Task<Json> CloudflareService::getOne(std::string path, HttpHeaders headers, QueryParams query) {
  Reply reply = co_await fetch(path, std::move(headers), std::move(query));
  // A single object has no natural empty value, so a missing body is an error here, while getList
  // accepts it.
  if (!reply.body) throw CloudflareException(kEmpty, reply.status, path);
  if (!reply.body->is_object()) throw CloudflareException(kUnknown, std::nullopt, path);
  co_return std::move(*reply.body);
}

Task<std::vector<Json>> CloudflareService::getList(std::string path, QueryParams query) {
  Reply reply = co_await fetch(path, {}, std::move(query));
  std::vector<Json> out;
  if (!reply.body) co_return out;
  std::optional<Json>& body = reply.body;
  if (!body->is_array()) throw CloudflareException(kUnknown, std::nullopt, path);
  out.reserve(body->size());
  for (auto& e : *body) {
    // One element of the wrong kind fails the whole call: [{"a":1}, 2] throws and the first object
    // is not returned.
    if (!e.is_object()) throw CloudflareException(kUnknown, std::nullopt, path);
    out.push_back(std::move(e));
  }
  co_return out;
}

}  // namespace pexaro
