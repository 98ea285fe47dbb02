#include "core/async/worker.h"

#include <glib.h>

#include <atomic>

namespace pexaro::detail {
namespace {

// Jobs pushed and not yet finished (tests wait for none before removing their folders).
std::atomic<std::size_t> inFlight{0};

struct Posted {
  std::shared_ptr<WorkerTicket> ticket;
};

gboolean resumeOnMain(gpointer data) {
  auto ticket = std::move(static_cast<Posted*>(data)->ticket);
  if (!ticket->abandoned) ticket->handle.resume();
  return G_SOURCE_REMOVE;
}

void freePosted(gpointer data) {
  delete static_cast<Posted*>(data);
}

void runJob(gpointer data, gpointer) {
  auto* posted = static_cast<Posted*>(data);
  posted->ticket->job();
  posted->ticket->job = nullptr;
  inFlight.fetch_sub(1);
  // An explicit idle source: g_main_context_invoke could run the resumption on this thread when
  // the main loop is idle.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, resumeOnMain, posted, freePosted);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

GThreadPool* pool() {
  static GThreadPool* instance = [] {
    GError* error = nullptr;
    GThreadPool* p = g_thread_pool_new(runJob, nullptr, 4, FALSE, &error);
    if (!p) g_error("worker pool: %s", error ? error->message : "unknown");
    return p;
  }();
  return instance;
}

}  // namespace

void submitToWorker(std::shared_ptr<WorkerTicket> ticket) {
  inFlight.fetch_add(1);
  g_thread_pool_push(pool(), new Posted{std::move(ticket)}, nullptr);
}

std::size_t workerJobsInFlight() {
  return inFlight.load();
}

}  // namespace pexaro::detail
