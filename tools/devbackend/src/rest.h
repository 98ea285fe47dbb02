#pragma once
// PostgREST under /rest/v1/: table reads and writes and remote procedures.

#include <optional>
#include <string>

#include "backend.h"
#include "http.h"

namespace devbackend {

// `path` is the part after "/rest/v1/". `userId` is the verified caller (none = anonymous).
Response handleRest(Backend& backend, const Request& request, const std::string& path,
                    const std::optional<std::string>& userId);

// What a client is told of a value its table's rule or procedure could not read as the kind it
// expects.
inline constexpr const char* kWrongKindMessage = "Um dos valores enviados tem um tipo inválido.";

// Exposed for tests of the parser: builds the WHERE clause of a request's filters.
SqlWhere buildFilters(const Table& table, const Request& request);

}  // namespace devbackend
