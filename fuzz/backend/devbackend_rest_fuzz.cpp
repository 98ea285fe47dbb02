// Input: one byte picks method and path, then the query text up to '\n', then header lines
// ("range: 0-9"), then the body. A line that is not "name: value" starts the body.

#include <cstdint>
#include <string>

#include "backend.h"
#include "rest.h"

namespace {

// Built on first use and shared by all inputs, so rows written by one input can be seen by later
// ones. It is never deleted.
devbackend::Backend& backend() {
  static devbackend::Backend* b = [] {
    devbackend::Registry r;
    devbackend::registerTestFixtures(r);
    devbackend::Options o;
    o.quiet = true;
    auto* be = new devbackend::Backend(o, std::move(r));
    devbackend::CallContext ctx(*be, std::string("u1"));
    for (const auto& seed : be->registry().seeds()) seed(ctx);
    ctx.insert("dev_notes", {{"user_id", "u1"}, {"title", "a"}, {"score", 3}, {"tag", "x"}});
    return be;
  }();
  return *b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* methods[] = {"GET", "POST", "PATCH", "DELETE", "HEAD"};
  static const char* paths[] = {"dev_notes", "dev_board", "rpc/dev_add_note", "rpc/dev_echo"};
  devbackend::Request r;
  // One byte steers everything: 199 gives 199 % 5 = 4, HEAD, and 199 / 5 % 4 = 3, rpc/dev_echo.
  // Its two top bits are also set, so both default headers below apply.
  r.method = methods[data[0] % 5];
  std::string path = paths[(data[0] / 5) % 4];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  auto nl = rest.find('\n');
  std::string query = rest.substr(0, nl);
  size_t at = nl == std::string::npos ? rest.size() : nl + 1;
  // The position moves only past accepted headers, so the first refused line, or a last line
  // without '\n', stays whole for the body. With "range: 0-9\n{}" the body is "{}".
  while (at < rest.size()) {
    size_t end = rest.find('\n', at);
    if (end == std::string::npos) break;
    std::string line = rest.substr(at, end - at);
    size_t colon = line.find(": ");
    if (colon == std::string::npos || colon == 0 ||
        line.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") < colon)
      break;
    r.headers[line.substr(0, colon)] = line.substr(colon + 2);
    at = end + 1;
  }
  r.body = rest.substr(at);
  size_t pos = 0;
  // For "a=1&b" the position goes 0, 4, 6 and the loop ends; "b" has no '=' and is dropped. Values
  // are passed on without percent-decoding.
  while (pos <= query.size()) {
    size_t amp = query.find('&', pos);
    if (amp == std::string::npos) amp = query.size();
    std::string part = query.substr(pos, amp - pos);
    auto eq = part.find('=');
    if (eq != std::string::npos) r.query.emplace_back(part.substr(0, eq), part.substr(eq + 1));
    pos = amp + 1;
  }
  // A header given by the input wins over this default.
  if (data[0] & 0x80 && !r.headers.count("prefer"))
    r.headers["prefer"] = "return=representation,resolution=merge-duplicates";
  if (data[0] & 0x40 && !r.headers.count("accept"))
    r.headers["accept"] = "application/vnd.pgrst.object+json";
  devbackend::Response res = devbackend::handleRest(backend(), r, path, std::string("u1"));
  // Every answer is JSON or empty.
  if (!res.body.empty() && nlohmann::json::parse(res.body, nullptr, false).is_discarded())
    __builtin_trap();
  return 0;
}
