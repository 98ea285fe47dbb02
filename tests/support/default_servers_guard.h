#pragma once
// The app's built-in server addresses (the backend, the data API, avatars, the AI service, the
// guardian web paths, the update host) are a developer's own dev backend on this machine. In a
// test process they point at a guard instead (default_servers_guard.cpp): a loopback listener of
// the process's own that refuses every request at once, naming the cause, and fails the test
// that sent it. A test that needs a server starts its own and points the service there.

#include <string>
#include <vector>

namespace pexaro::test {

// "http://127.0.0.1:<port>", the guard of this process.
const std::string& defaultServersGuardUrl();

// Points every service that keeps its own address back at the guard: for a test that pointed
// one at its own server and is done with it (an empty address would restore the build's).
void guardDefaultServers();

// The requests ("GET /data/calendar?year=2027") that reached the guard and failed no test yet,
// taken so they fail none: for the guard's own tests.
std::vector<std::string> takeGuardedRequests();

}  // namespace pexaro::test
