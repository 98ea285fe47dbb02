#pragma once
// Conversions between JSON-like values and box values.

#include "core/db/box_value.h"
#include "core/models/json_kinds.h"

namespace pexaro {

// Throws BoxEncodeException for what the store cannot hold (an unsigned integer beyond the
// signed 64-bit range, binary data, a non-finite real, nesting beyond the codec's limit).
BoxValue boxFromJson(const Json& json);
// Throws BoxDecodeException for a typed record, which has no JSON form here.
Json jsonFromBox(const BoxValue& value);

}  // namespace pexaro
