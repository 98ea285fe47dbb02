#pragma once
// A few reading connections to the database, each on a thread of its own, beside the one writer
// on the server loop: reads run on them in parallel, in a read transaction each, and see every
// write committed before they began.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http.h"

namespace devbackend {

class Db;

class ReadPool {
 public:
  // `done` runs on the server loop with the answer, or with none when the call tried to write
  // (it is then run again by the writer).
  using Done = std::function<void(std::optional<Response>)>;

  // Opens `connections` reading connections to `path` beside `writer`.
  ReadPool(const std::string& path, Db& writer, int connections);
  // Waits for the calls running now; the queued ones are dropped unanswered.
  ~ReadPool();
  ReadPool(const ReadPool&) = delete;
  ReadPool& operator=(const ReadPool&) = delete;

  void submit(std::function<Response()> work, Done done);
  std::size_t size() const { return threads_.size(); }

 private:
  struct Job {
    std::function<Response()> work;
    Done done;
  };
  void run(Db& db);

  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Db>> readers_;
  std::vector<std::thread> threads_;
};

// Whether a database at `path` can be read beside its writer (a file, not memory).
bool poolableDatabase(const std::string& path);

}  // namespace devbackend
