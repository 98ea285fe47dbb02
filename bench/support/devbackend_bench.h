#pragma once
// Shared by the benchmarks that talk to pexaro-devbackend over loopback.

#include <glib.h>

#include <memory>

#include "core/async/task.h"
#include "core/net/soup_http_client.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"

namespace pexaro::bench {

// Runs `task` on the main context until it finishes; its result, or its exception rethrown.
template <typename T>
T runOnLoop(Task<T> task) {
  SharedTask<T> shared(std::move(task));
  shared.start();
  while (!shared.done()) g_main_context_iteration(nullptr, TRUE);
  return detail::readShared<T>(*shared.sharedState());
}

// One server for the whole benchmark process, started on first use.
inline test::DevBackendProcess& server() {
  static test::DevBackendProcess s;
  return s;
}

inline SupabaseOptions serverOptions() {
  return SupabaseOptions{server().url(), test::DevBackendProcess::kKey,
                         std::make_shared<SoupHttpClient>(), nullptr, nullptr};
}

}  // namespace pexaro::bench
