#pragma once
// Field tables of record frames: a count byte, then (field number, value) pairs. A later pair with
// the same number replaces an earlier one; numbers a record does not use are ignored.

#include <map>
#include <string>

#include "core/db/box_value.h"
#include "core/db/type_adapter.h"
#include "core/utils/date_time.h"

namespace pexaro::frame {

using Fields = std::map<int, BoxValue>;

Fields readFields(FrameReader& reader);

// Present and not null.
const BoxValue* field(const Fields& f, int n);

// Required fields: missing or of another kind throws BoxDecodeException.
const std::string& requiredText(const Fields& f, int n);
int64_t requiredInt(const Fields& f, int n);
DateTime requiredInstant(const Fields& f, int n);

void writeInstant(FrameWriter& w, int n, const DateTime& t);

}  // namespace pexaro::frame
