#pragma once
// Phoenix-protocol channels under /realtime/v1/websocket, JSON objects (vsn 1.0.0) or JSON arrays
// (vsn 2.0.0): joins with Postgres-change subscriptions, broadcast, heartbeats and access-token
// updates.

#include <libsoup/soup.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "auth.h"
#include "backend.h"

namespace devbackend {

class Realtime {
 public:
  Realtime(Backend& backend, Auth& auth);
  ~Realtime();

  // A socket that has sent nothing for this long is closed, as Phoenix's transport closes one
  // (its clients send a heartbeat every 25 to 30 s).
  static constexpr long long kIdleMs = 60'000;
  // Channels one socket holds at once; a join past them is refused.
  static constexpr std::size_t kMostChannels = 100;
  // Sockets one peer (a remote address) holds at once before any of them signs in; a socket
  // joined with a student's token counts as hers instead (on loopback every client is one peer).
  static constexpr std::size_t kMostPerPeer = 256;
  // Sockets one signed-in student holds at once; the join that would make one more is refused.
  static constexpr std::size_t kMostPerUser = 16;
  // Change subscriptions one channel, and one socket over all its channels, may hold.
  static constexpr std::size_t kMostChangesPerChannel = 100;
  static constexpr std::size_t kMostChangesPerSocket = 500;
  // Bytes sent to a socket that its client has not taken yet: a client that does not read is
  // closed past them instead of growing the server's queue.
  static constexpr std::size_t kMostUnsentBytes = 512 * 1024;

  // Takes a reference on the connection (and on `socket`, its transport, whose acknowledged
  // bytes tell how far the client reads); `vsn` is the client's protocol version (empty:
  // 1.0.0). Any other version is refused with a close that says so.
  void accept(SoupWebsocketConnection* connection, const std::string& vsn,
              const std::string& peer = {}, GSocket* socket = nullptr);
  // Whether `peer` may open one more socket: within kMostPerPeer of its sockets no student has
  // signed in on, and `most` in all.
  bool roomFor(const std::string& peer, std::size_t most) const;
  // Closes the sockets idle past kIdleMs on the server's clock; run every second.
  void closeIdle();
  // The test clock moved on by `ms`: a socket whose heartbeat came in the last heartbeat window
  // of real time is a live client, and the jump does not make it idle.
  void clockAdvanced(long long ms);
  void onChange(const ChangeEvent& event);
  // Test hook: cuts every socket without a closing handshake.
  int dropAll();
  size_t connectionCount() const { return connections_.size(); }

  struct Subscription {
    long long id;
    std::string event;  // INSERT, UPDATE, DELETE or *
    std::string table;
    std::string filterColumn, filterOp, filterValue;  // empty column = no filter
  };
  struct Channel {
    std::string joinRef;
    std::vector<Subscription> subscriptions;
    bool broadcastSelf = false;
    bool broadcastAck = false;
    std::optional<std::string> userId;
  };
  struct Connection {
    SoupWebsocketConnection* ws = nullptr;
    int vsn = 1;  // 1: frames are objects; 2: [join_ref, ref, topic, event, payload]
    std::map<std::string, Channel> channels;
    Realtime* owner = nullptr;
    std::string peer;
    // The student whose token its first signed-in join carried: the socket counts as hers.
    std::optional<std::string> user;
    std::size_t changes = 0;  // change subscriptions over its channels
    GSocket* socket = nullptr;
    unsigned long long handed = 0;      // frame bytes given to the connection to send
    unsigned long long ackedStart = 0;  // the transport's acknowledged bytes when it opened
    unsigned long long acked = 0;       // as last read
    bool slow = false;                  // closed for not reading: nothing more is sent
    long long heardMs = 0;  // the server's clock when its last frame came (or it opened)
    gint64 heardUs = -1;    // its last frame on the monotonic clock (-1: none yet)
    gint64 closingUs = -1;  // when it was asked to close for idleness (monotonic)
  };

 private:
  void onMessage(Connection* c, const std::string& text);
  // `message` is in object form; a vsn 2 socket gets it as an array, with `join_ref` (when
  // present) in front.
  void send(Connection* c, const Json& message);
  // Sends a frame's text unless the client has left kMostUnsentBytes untaken, which closes it.
  void sendText(Connection* c, const std::string& text);
  std::size_t unsent(Connection* c, bool fresh);
  // A push on a joined channel: vsn 2 frames carry the channel's join reference.
  void push(Connection* c, const std::string& topic, const std::string& event, const Json& payload);
  static void refuse(Connection* c, SoupWebsocketCloseCode code, const char* reason);
  void reply(Connection* c, const Json& msg, const std::string& status, const Json& response);
  void join(Connection* c, const Json& msg);
  void remove(Connection* c);
  bool filterMatches(const Subscription& s, const Json& row) const;
  bool canSee(const Channel& ch, const Table& t, const Json& row) const;
  static void onMessageCb(SoupWebsocketConnection*, gint type, GBytes* message, gpointer data);
  static void onClosedCb(SoupWebsocketConnection*, gpointer data);

  Backend& backend_;
  Auth& auth_;
  std::vector<std::unique_ptr<Connection>> connections_;
  long long nextSubscriptionId_ = 1;
};

}  // namespace devbackend
