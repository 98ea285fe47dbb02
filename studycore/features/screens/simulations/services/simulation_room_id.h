#pragma once
// Room ids reach preference keys and table filters; only the backend's UUID form is taken, so a
// crafted id can neither name another entry nor change a filter.

#include <string_view>

namespace pexaro {

// 8-4-4-4-12 hexadecimal digits.
bool isSimulationRoomId(std::string_view id);

}  // namespace pexaro
