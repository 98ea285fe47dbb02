// Named method channels and event streams between the application library and the plugins.
// Everything runs on the GTK main thread; replies and events are always delivered later on the
// main loop, never from inside the call that caused them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

typedef struct _EnginePluginRegistrar EnginePluginRegistrar;
typedef struct _EngineProject EngineProject;

namespace engine {

using Json = nlohmann::json;

struct MethodError {
  std::string code;
  std::string message;
};

// The reply side of one method call. Exactly one reply reaches the caller: a second one is
// ignored, and a call dropped without a reply answers "no_reply".
class MethodCall {
 public:
  using Reply = std::function<void(const Json* result, const MethodError* error)>;

  MethodCall(std::string method, Json arguments, Reply reply);
  ~MethodCall();
  MethodCall(const MethodCall&) = delete;
  MethodCall& operator=(const MethodCall&) = delete;

  const std::string& method() const { return method_; }
  const Json& arguments() const { return arguments_; }
  bool responded() const { return responded_; }

  void success(Json result = nullptr);
  void error(std::string code, std::string message = {});
  void notImplemented();

 private:
  std::string method_;
  Json arguments_;
  Reply reply_;
  bool responded_ = false;
};

using MethodCallPtr = std::shared_ptr<MethodCall>;
// A handler may reply at once or keep the call and reply later. Exceptions it throws become
// error replies: BadArguments and JSON type errors "bad_arguments", anything else
// "internal_error".
using MethodHandler = std::function<void(const MethodCallPtr& call)>;

class Messenger;

// Sends events to everyone listening to one stream.
class EventSink {
 public:
  EventSink(std::weak_ptr<Messenger> messenger, std::string channel);
  void send(Json event);
  bool hasListeners() const;
  const std::string& channel() const { return channel_; }

 private:
  std::weak_ptr<Messenger> messenger_;
  std::string channel_;
};

using EventSinkPtr = std::shared_ptr<EventSink>;

struct StreamHandler {
  // Called when the first listener arrives.
  std::function<void(const EventSinkPtr& sink)> onListen;
  // Called when the last listener leaves.
  std::function<void()> onCancel;
};

class Messenger : public std::enable_shared_from_this<Messenger> {
 public:
  using ReplyHandler = std::function<void(std::optional<Json> result, std::optional<MethodError>)>;
  using EventHandler = std::function<void(const Json& event)>;

  static std::shared_ptr<Messenger> create();
  ~Messenger();

  // An empty handler removes the channel.
  void setMethodHandler(const std::string& channel, MethodHandler handler);
  void setStreamHandler(const std::string& channel, StreamHandler handler);
  bool hasMethodHandler(const std::string& channel) const;

  void invokeMethod(const std::string& channel, const std::string& method, Json arguments,
                    ReplyHandler reply);
  // Returns 0 when no plugin serves the stream.
  uint64_t listen(const std::string& channel, EventHandler handler);
  void cancelListen(uint64_t id);

  // Drops every handler and listener (the view is going away).
  void clear();

 private:
  friend class EventSink;
  Messenger() = default;
  void deliver(const std::string& channel, Json event);
  bool hasListeners(const std::string& channel) const;

  struct Listener {
    std::string channel;
    EventHandler handler;
  };
  std::map<std::string, MethodHandler> methods_;
  std::map<std::string, StreamHandler> streams_;
  std::map<uint64_t, Listener> listeners_;
  uint64_t nextListenerId_ = 1;
};

// The messenger of the view a registrar belongs to.
std::shared_ptr<Messenger> registrarMessenger(EnginePluginRegistrar* registrar);

// A registrar without a view, for hosting plugins headless (tools, tests). A new reference.
EnginePluginRegistrar* createHeadlessRegistrar(const std::string& name, EngineProject* project,
                                               std::shared_ptr<Messenger> messenger);

// Runs fn on the GTK main loop at the next idle moment.
void runOnMainLoop(std::function<void()> fn);

}  // namespace engine
