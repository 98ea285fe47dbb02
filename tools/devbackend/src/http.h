#pragma once
// Transport-neutral request and response of the dev backend's handlers.

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devbackend {

struct Request {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
  std::map<std::string, std::string> headers;              // lower-case names
  std::string body;

  const std::string* param(const std::string& key) const;
  std::string header(const std::string& name) const;
};

struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string contentType = "application/json";
  std::string body;
  // Slow work (password hashing) kept off the server loop: `offloaded` runs on a worker thread
  // and must touch nothing but what it captured; what it returns finishes the answer on the loop.
  std::function<std::function<Response()>()> offloaded;
  // Written over time after `body` (see ServiceResponse::streamed).
  bool streamed = false;
  std::vector<std::pair<int, std::string>> stream;
  // Told how many pieces of `stream` were written when the reply ends.
  std::function<void(std::size_t written)> onStreamEnd;
  // A read the server may run on its read pool (see ReadPool); in place where there is none.
  std::function<Response()> pooled;

  static Response json(int status, const nlohmann::json& body);
  static Response empty(int status);
  static Response offload(std::function<std::function<Response()>()> work);
  // Runs offloaded work in place (in-process callers, tests).
  static Response settle(Response response);
};

// Deepest nesting of arrays and objects taken from a client: copying or writing a value recurses
// once per level, so a deeper one could exhaust the stack.
constexpr size_t kMaxJsonDepth = 128;

// What the guarded reader takes from a client, read off the text before any value is built.
struct JsonBounds {
  std::size_t depth = kMaxJsonDepth;
  // Arrays, objects and the items in them: parsing builds each, so a route that reads a short
  // list bounds how many a body may bring.
  std::size_t values = SIZE_MAX;
};
enum class JsonFit { fits, tooDeep, tooMany };
// The text read as JSON, whatever it is: whether it stays within the bounds.
JsonFit jsonFit(std::string_view text, const JsonBounds& bounds = {});

// Parses client text; a syntax error or a text past the bounds gives a discarded value.
nlohmann::json parseClientJson(std::string_view text, const JsonBounds& bounds = {});
// Whether the text nests arrays and objects past kMaxJsonDepth (read as JSON, whatever it is).
bool jsonNestsTooDeep(std::string_view text);

}  // namespace devbackend
