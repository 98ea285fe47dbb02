#pragma once
// A libsoup server on a loopback address and a free port, answering from a table of routes and
// accepting WebSocket connections: stands in for a hostile or broken server in network tests.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pexaro::test {

class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  // Receives the request's path and its query (empty when none).
  using Handler = std::function<Reply(const std::string& path, const std::string& query)>;
  using Send = std::function<void(const std::string& text)>;
  // Each text frame a client sends, with a way to answer on that connection.
  using TextHandler = std::function<void(const std::string& text, const Send& send)>;

  // `address`: any loopback address ("127.0.0.2" stands for another host).
  explicit LoopbackHttpServer(const std::string& address = "127.0.0.1");
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const;
  // "http://<address>:<port>"
  std::string base() const;
  void route(const std::string& path, Handler handler);
  void webSocket(const std::string& path, TextHandler onText);
  // A text frame to every open WebSocket connection.
  void sendToAll(const std::string& text);
  std::size_t openWebSockets() const;
  // Requests received for the path (any method), WebSocket upgrades included.
  int hits(const std::string& path) const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace pexaro::test
