#pragma once
// The loopback HTTP/WebSocket server that routes to auth, REST, realtime, data and downloads.

#include <libsoup/soup.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "auth.h"
#include "backend.h"
#include "read_pool.h"
#include "realtime.h"

namespace devbackend {

class Server {
 public:
  Server(Options options, Registry registry);
  ~Server();

  // Binds 127.0.0.1 (never another interface) and returns the bound port.
  int start();
  Backend& backend() { return *backend_; }
  Realtime& realtime() { return *realtime_; }

  // Answers one request in place, offloaded work included.
  Response route(const Request& request);
  // Whether the peer of a realtime handshake may open one more socket. The realtime sockets
  // together hold at most half the connections, so ordinary requests always have the rest.
  bool realtimeRoom(SoupServerMessage* msg) const;

 private:
  static void onRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                        gpointer self);
  static void onWebSocket(SoupServer*, SoupServerMessage* msg, const char* path,
                          SoupWebsocketConnection* connection, gpointer self);
  // The answer, or offloaded work still to run.
  Response dispatch(const Request& request);
  void finishOffloaded(SoupServerMessage* msg, Response pending);
  // Runs a read on the read pool and answers it on the loop (the writer runs it when it writes).
  void finishPooled(SoupServerMessage* msg, std::function<Response()> work);
  // Whether a REST request (the path after "/rest/v1/") only reads: a table's GET or HEAD, or a
  // procedure registered as a read.
  bool pooledRead(const Request& r, const std::string& rest) const;
  void startStream(SoupServerMessage* msg, Response res);
  Response devHook(const Request& r, const std::string& path);
  Response data(const Request& r, const std::string& path);
  Response downloads(const std::string& path);
  bool apikeyOk(const Request& r) const;
  // Test hook: holds a request to a stalled path instead of answering it.
  bool stall(SoupServerMessage* msg, const std::string& path);

  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Auth> auth_;
  std::unique_ptr<Realtime> realtime_;
  std::unique_ptr<ReadPool> pool_;  // none on a database in memory
  SoupServer* server_ = nullptr;
  // Paths a test stalled: 0 = never answer, else a blank every that many ms without finishing.
  std::map<std::string, int> stalls_;
  std::map<std::string, int> deadlocks_;  // procedure → calls still to fail with 40P01
  std::vector<SoupServerMessage*> held_;
  // Cleared when the server goes, so work finishing later leaves it alone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  guint sweepSource_ = 0;
  bool realtimeMuted_ = false;
  long long droppedRequests_ = 0;  // requests not run because their client was gone
  long long pooledReads_ = 0;      // reads answered by the read pool
  long long rerunReads_ = 0;       // pooled reads that wrote, run again by the writer
  void runSweeps();

  // Every open connection, by its socket (a reference held): when it came and whether its
  // request has been read.
  struct Connection {
    gint64 openedUs = 0;
    bool requestRead = false;
  };
  std::unordered_map<GSocket*, Connection> connections_;
  std::size_t maxConnections_ = 0;
  std::size_t headCopyRoom_ = 0;
  guint idleSource_ = 0;
  static void onRequestStarted(SoupServer*, SoupServerMessage* msg, gpointer self);
  void dropIdleConnections();
  void forgetClosedConnections();
  void markRequestRead(SoupServerMessage* msg);
};

}  // namespace devbackend
