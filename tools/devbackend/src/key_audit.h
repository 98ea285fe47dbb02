#pragma once
// A record, for tests, of every key the server's replies carried: with --test-hooks and
// PEXARO_KEY_AUDIT naming a file, each route's key paths are appended to it once per process,
// one "route<TAB>path" line each ("rpc/get_profile\titems[].week"). tools/key-audit.py compares
// them with the keys the app reads. Off, it costs one branch per reply.

#include <string>
#include <string_view>

namespace devbackend {

// Reads PEXARO_KEY_AUDIT once; only a server with test hooks ever audits.
void enableKeyAudit(bool testHooks);
bool keyAuditOn();
// `body` is a JSON text or anything else (then ignored). `route` names where it came from.
void auditReplyKeys(std::string_view route, std::string_view body);
// The route a request path is audited under: a table or "rpc/<name>" for REST, the path else.
std::string auditRoute(std::string_view method, std::string_view path);

}  // namespace devbackend
