#pragma once
// Text WebSocket connections (realtime channels). Callbacks run on the main loop.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/async/task.h"
#include "core/net/http_headers.h"

namespace pexaro {

class WebSocket {
 public:
  virtual ~WebSocket() = default;
  // Dropped silently when the socket is no longer open.
  virtual void sendText(std::string_view text) = 0;
  // Starts the closing handshake; onClosed follows.
  virtual void close(int code = 1000, std::string_view reason = {}) = 0;
  virtual bool isOpen() const = 0;

  // Set right after connect. onClosed runs once, whatever ended the socket (peer close, network
  // failure, a broken frame, close()).
  std::function<void(std::string_view text)> onText;
  std::function<void(int code, std::string_view reason)> onClosed;
};

class WebSocketConnector {
 public:
  virtual ~WebSocketConnector() = default;
  // Fails with HttpError (connection, timeout, protocol when the handshake is refused).
  virtual Task<std::shared_ptr<WebSocket>> connect(std::string url, HttpHeaders headers,
                                                   std::chrono::milliseconds timeout) = 0;
};

// libsoup implementation.
class SoupWebSocketConnector : public WebSocketConnector {
 public:
  SoupWebSocketConnector();
  ~SoupWebSocketConnector() override;
  Task<std::shared_ptr<WebSocket>> connect(std::string url, HttpHeaders headers,
                                           std::chrono::milliseconds timeout) override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace pexaro
