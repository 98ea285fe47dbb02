#pragma once
// The one pool of seeded students (Portuguese names, avatars, no password): the demo accounts
// follow them, and features that need other people in rankings or rooms draw from it.

#include <string>
#include <vector>

namespace devbackend {

class CallContext;

// Their user ids in seeding order; empty before the seed ran.
std::vector<std::string> seededStudentIds(CallContext& ctx);

}  // namespace devbackend
