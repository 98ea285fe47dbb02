/*
 * Routes method calls and stream events between callers and plugin handlers by channel name. Calls
 * and events are queued as main-loop tasks that hold only a weak pointer, so queued work does not
 * keep a messenger alive. A call travels from invokeMethod through a MethodCall, which passes on
 * one reply; an event travels from an EventSink through deliver to the channel's listeners. The
 * handler tables are used here without a lock, so they belong to the main-loop thread.
 */
#include "engine/messenger.h"

#include <glib.h>

#include "engine/method_args.h"

namespace engine {

namespace {

gboolean runIdle(gpointer data) {
  auto* fn = static_cast<std::function<void()>*>(data);
  // Called from the main loop: nothing may unwind into GLib.
  try {
    (*fn)();
  } catch (const std::exception& e) {
    g_warning("main-loop task failed: %s", e.what());
  } catch (...) {
    g_warning("main-loop task failed with a non-standard exception");
  }
  return G_SOURCE_REMOVE;
}

void freeIdle(gpointer data) {
  delete static_cast<std::function<void()>*>(data);
}

}  // namespace

// GLib owns the heap copy of the closure and frees it through freeIdle when the source goes away,
// even if it never ran. G_PRIORITY_DEFAULT puts the task ahead of ordinary idle sources.
void runOnMainLoop(std::function<void()> fn) {
  g_idle_add_full(G_PRIORITY_DEFAULT, runIdle, new std::function<void()>(std::move(fn)), freeIdle);
}

MethodCall::MethodCall(std::string method, Json arguments, Reply reply)
    : method_(std::move(method)), arguments_(std::move(arguments)), reply_(std::move(reply)) {}

// A caller still gets an answer when the last reference to an unanswered call goes away.
MethodCall::~MethodCall() {
  if (!responded_) error("no_reply", "the plugin dropped the call without a reply");
}

void MethodCall::success(Json result) {
  if (responded_) {
    g_warning("Second reply to method %s ignored", method_.c_str());
    return;
  }
  // Set before the callback runs, so a reply made from inside it takes the warning path above. The
  // callback gets one non-null pointer, valid only during that call.
  responded_ = true;
  if (reply_) reply_(&result, nullptr);
  reply_ = nullptr;
}

void MethodCall::error(std::string code, std::string message) {
  if (responded_) {
    g_warning("Second reply to method %s ignored", method_.c_str());
    return;
  }
  responded_ = true;
  MethodError err{std::move(code), std::move(message)};
  if (reply_) reply_(nullptr, &err);
  reply_ = nullptr;
}

void MethodCall::notImplemented() {
  error("not_implemented", "unknown method " + method_);
}

EventSink::EventSink(std::weak_ptr<Messenger> messenger, std::string channel)
    : messenger_(std::move(messenger)), channel_(std::move(channel)) {}

void EventSink::send(Json event) {
  if (auto m = messenger_.lock()) m->deliver(channel_, std::move(event));
}

bool EventSink::hasListeners() const {
  auto m = messenger_.lock();
  return m && m->hasListeners(channel_);
}

// weak_from_this() yields an expired pointer unless a shared_ptr owns the object, and queued work
// would then find no messenger.
std::shared_ptr<Messenger> Messenger::create() {
  return std::shared_ptr<Messenger>(new Messenger());
}

Messenger::~Messenger() = default;

// An empty handler unregisters the channel. Queued calls look the handler up when they run, so
// they see this change too.
void Messenger::setMethodHandler(const std::string& channel, MethodHandler handler) {
  if (handler)
    methods_[channel] = std::move(handler);
  else
    methods_.erase(channel);
}

void Messenger::setStreamHandler(const std::string& channel, StreamHandler handler) {
  if (handler.onListen || handler.onCancel)
    streams_[channel] = std::move(handler);
  else
    streams_.erase(channel);
}

bool Messenger::hasMethodHandler(const std::string& channel) const {
  return methods_.count(channel) != 0;
}

void Messenger::invokeMethod(const std::string& channel, const std::string& method, Json arguments,
                             ReplyHandler reply) {
  std::weak_ptr<Messenger> weak = weak_from_this();
  runOnMainLoop([weak, channel, method, arguments = std::move(arguments),
                 reply = std::move(reply)]() mutable {
    // Turns the pointer pair into optionals, of which one is filled.
    auto deliverReply = [reply](const Json* result, const MethodError* error) {
      if (!reply) return;
      if (result)
        reply(*result, std::nullopt);
      else
        reply(std::nullopt, *error);
    };
    auto self = weak.lock();
    MethodHandler handler;
    if (self) {
      auto it = self->methods_.find(channel);
      // Copy: the handler may replace itself while it runs.
      if (it != self->methods_.end()) handler = it->second;
    }
    // Covers a destroyed messenger as well as a channel with no handler when the task runs.
    if (!handler) {
      MethodError err{"channel_not_found", "no plugin serves the channel " + channel};
      deliverReply(nullptr, &err);
      return;
    }
    auto call = std::make_shared<MethodCall>(method, std::move(arguments), deliverReply);
    // The handler may keep the shared call and reply later. If it throws after replying, the
    // responded() checks avoid a second reply. The specific types must stay ahead of
    // std::exception, their base.
    try {
      handler(call);
    } catch (const BadArguments& e) {
      if (!call->responded()) call->error("bad_arguments", e.what());
    } catch (const nlohmann::json::exception& e) {
      if (!call->responded()) call->error("bad_arguments", e.what());
    } catch (const std::exception& e) {
      if (!call->responded()) call->error("internal_error", e.what());
    }
  });
}

uint64_t Messenger::listen(const std::string& channel, EventHandler handler) {
  auto stream = streams_.find(channel);
  if (stream == streams_.end() || !handler) return 0;
  // Taken before the insert, which would make it false. With two listeners on one channel,
  // onListen runs for the first and onCancel after the last leaves.
  bool first = !hasListeners(channel);
  uint64_t id = nextListenerId_++;
  listeners_[id] = Listener{channel, std::move(handler)};
  if (first && stream->second.onListen) {
    auto onListen = stream->second.onListen;
    onListen(std::make_shared<EventSink>(weak_from_this(), channel));
  }
  return id;
}

void Messenger::cancelListen(uint64_t id) {
  auto it = listeners_.find(id);
  if (it == listeners_.end()) return;
  // Copied because erasing the entry destroys the original string.
  std::string channel = it->second.channel;
  listeners_.erase(it);
  if (!hasListeners(channel)) {
    auto stream = streams_.find(channel);
    if (stream != streams_.end() && stream->second.onCancel) {
      auto onCancel = stream->second.onCancel;
      onCancel();
    }
  }
}

bool Messenger::hasListeners(const std::string& channel) const {
  for (const auto& [id, l] : listeners_)
    if (l.channel == channel) return true;
  return false;
}

void Messenger::deliver(const std::string& channel, Json event) {
  // Order is kept: idle sources of equal priority run in the order they were added.
  std::weak_ptr<Messenger> weak = weak_from_this();
  runOnMainLoop([weak, channel, event = std::move(event)]() {
    auto self = weak.lock();
    if (!self) return;
    // Handlers may add or cancel listeners, so the loop walks a snapshot of ids; a listener added
    // meanwhile misses this event.
    std::vector<uint64_t> ids;
    for (const auto& [id, l] : self->listeners_)
      if (l.channel == channel) ids.push_back(id);
    for (uint64_t id : ids) {
      auto it = self->listeners_.find(id);
      if (it == self->listeners_.end()) continue;  // cancelled by an earlier listener
      // The copy keeps the function alive if the listener cancels itself.
      EventHandler handler = it->second.handler;
      handler(event);
    }
  });
}

void Messenger::clear() {
  // Move out first: destroying plugin state may call back into the messenger.
  auto methods = std::move(methods_);
  auto streams = std::move(streams_);
  auto listeners = std::move(listeners_);
  // A moved-from container has unspecified contents, so it is emptied explicitly. The old handlers
  // die at the end of the scope, without onCancel being called.
  methods_.clear();
  streams_.clear();
  listeners_.clear();
}

}  // namespace engine
