/*
 * Runs read calls on worker threads, one thread per connection, and hands each reply back to the
 * GLib main loop. submit() queues a call, a free worker takes it and runs it inside a transaction,
 * and an idle source then runs the callback. A call that threw or tried to write comes back
 * without an answer. The queue and the stop flag share one mutex, which is not held while a call
 * runs.
 */
#include "read_pool.h"

#include <glib.h>

#include "backend.h"
#include "db.h"

namespace devbackend {

bool poolableDatabase(const std::string& path) {
  return !path.empty() && path != ":memory:" && path.find("mode=memory") == std::string::npos &&
         path.rfind("file::memory:", 0) != 0;
}

ReadPool::ReadPool(const std::string& path, Db& writer, int connections) {
  // Every connection is opened before the first thread starts, so an open that throws leaves no
  // thread to join.
  for (int i = 0; i < connections; ++i) readers_.push_back(std::make_unique<Db>(path, writer));
  for (auto& db : readers_) threads_.emplace_back([this, reader = db.get()] { run(*reader); });
}

ReadPool::~ReadPool() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
    queue_.clear();
  }
  ready_.notify_all();
  for (auto& t : threads_) t.join();
}

void ReadPool::submit(std::function<Response()> work, Done done) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(Job{std::move(work), std::move(done)});
  }
  ready_.notify_one();
}

namespace {
struct Answered {
  ReadPool::Done done;
  std::optional<Response> response;
};
}  // namespace

void ReadPool::run(Db& db) {
  Backend::setThreadReader(&db);
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> hold(lock_);
      ready_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) break;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    std::optional<Response> answer;
    db.clearWriteRefused();
    try {
      // The rows committed so far reach the caches before the snapshot is taken, so that each
      // row they read again is read as committed.
      db.catchUp();
      db.exec("BEGIN");
      // In SQLite a plain BEGIN takes no snapshot; this first read does, before the call starts.
      db.query("SELECT 1 FROM sqlite_master LIMIT 1");
      answer = job.work();
      db.exec("COMMIT");
    } catch (const std::exception&) {
      try {
        db.exec("ROLLBACK");
      } catch (const std::exception&) {
      }
      answer.reset();
    }
    // A call that tried to write goes to the writer, whatever it answered here.
    if (db.writeRefused()) answer.reset();
    auto* out = new Answered{std::move(job.done), std::move(answer)};
    // The destroy notify frees the object even when the source is removed without having run.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* a = static_cast<Answered*>(data);
          a->done(std::move(a->response));
          return G_SOURCE_REMOVE;
        },
        out, [](gpointer data) { delete static_cast<Answered*>(data); });
  }
  Backend::setThreadReader(nullptr);
}

}  // namespace devbackend
