#include "http.h"

namespace devbackend {

const std::string* Request::param(const std::string& key) const {
  for (const auto& [k, v] : query)
    if (k == key) return &v;
  return nullptr;
}

std::string Request::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

Response Response::json(int status, const nlohmann::json& body) {
  Response r;
  r.status = status;
  // Request text echoed in messages may be invalid UTF-8; answer with replacement characters.
  r.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return r;
}

JsonFit jsonFit(std::string_view text, const JsonBounds& bounds) {
  std::size_t depth = 0, values = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > bounds.depth) return JsonFit::tooDeep;
      if (++values > bounds.values) return JsonFit::tooMany;
    } else if (c == ',') {
      // Each comma parts two items: together with the containers, about every value built.
      if (++values > bounds.values) return JsonFit::tooMany;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return JsonFit::fits;
}

bool jsonNestsTooDeep(std::string_view text) {
  return jsonFit(text) == JsonFit::tooDeep;
}

nlohmann::json parseClientJson(std::string_view text, const JsonBounds& bounds) {
  // The parser itself does not recurse; the bounds are checked first so that nothing later does
  // and a body of a million tiny values is never built.
  if (jsonFit(text, bounds) != JsonFit::fits)
    return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

Response Response::empty(int status) {
  Response r;
  r.status = status;
  r.contentType.clear();
  return r;
}

Response Response::offload(std::function<std::function<Response()>()> work) {
  Response r;
  r.offloaded = std::move(work);
  return r;
}

Response Response::settle(Response response) {
  if (response.pooled) {
    auto work = std::move(response.pooled);
    response = work();
  }
  while (response.offloaded) {
    auto work = std::move(response.offloaded);
    response = work()();
  }
  // In place, a streamed reply is its pieces at once.
  if (response.streamed) {
    const std::size_t pieces = response.stream.size();
    for (auto& piece : response.stream) response.body += piece.second;
    response.stream.clear();
    response.streamed = false;
    if (auto end = std::move(response.onStreamEnd)) end(pieces);
  }
  return response;
}

}  // namespace devbackend
