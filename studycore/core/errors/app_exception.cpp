/*
 * Builds coded failures; the base copies the text before message_ takes it, so what() and
 * message() agree.
 */
#include "core/errors/app_exception.h"

#include <utility>

namespace pexaro {

AppException::AppException(std::string code, std::string message)
    : std::runtime_error(message), code_(std::move(code)), message_(std::move(message)) {}

TimeoutException::TimeoutException()
    : AppException("timeout", "A operação demorou demais. Tente novamente.") {}

}  // namespace pexaro
