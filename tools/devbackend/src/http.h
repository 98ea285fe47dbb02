#pragma once
// Transport-neutral request and response of the dev backend's handlers.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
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

  static Response json(int status, const nlohmann::json& body);
  static Response empty(int status);
};

}  // namespace devbackend
