#pragma once
// Field tables of record frames: a count byte, then (field number, value) pairs. A later pair with
// the same number replaces an earlier one; numbers a record does not use are ignored.

#include <map>
#include <optional>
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

// Optional fields: missing or null gives none (a null list pointer); another kind throws.
std::optional<std::string> optionalText(const Fields& f, int n);
std::optional<int64_t> optionalInt(const Fields& f, int n);
std::optional<bool> optionalBool(const Fields& f, int n);
const BoxValue::List* optionalList(const Fields& f, int n);

// One (field number, value) pair.
void writeField(FrameWriter& w, int n, BoxValue value);
void writeInstant(FrameWriter& w, int n, const DateTime& t);

}  // namespace pexaro::frame
