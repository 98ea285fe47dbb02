#pragma once
// Failures of the backend client. Transport failures stay HttpError (core/net); everything that
// came back from the backend is one of these.

#include <optional>
#include <stdexcept>
#include <string>

namespace pexaro {

class BackendException : public std::runtime_error {
 public:
  BackendException(const std::string& message, std::optional<int> status)
      : std::runtime_error(message), status_(status) {}
  std::string message() const { return what(); }
  // HTTP status when a reply arrived.
  std::optional<int> status() const { return status_; }

 private:
  std::optional<int> status_;
};

// Auth failures: `code` is the backend's snake_case error code ("invalid_credentials",
// "weak_password"...), empty when it sent none.
class AuthException : public BackendException {
 public:
  AuthException(const std::string& message, std::string code = {},
                std::optional<int> status = std::nullopt)
      : BackendException(message, status), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// No usable session (never signed in, signed out, or its refresh token was refused).
class AuthSessionMissingException : public AuthException {
 public:
  AuthSessionMissingException() : AuthException("Auth session missing!", "session_not_found") {}
};

// Table and procedure failures: `code` is the SQLSTATE ("P0001" for a procedure's raise) or a
// PostgREST code ("PGRST116").
class PostgrestException : public BackendException {
 public:
  PostgrestException(const std::string& message, std::string code, std::string details,
                     std::string hint, std::optional<int> status)
      : BackendException(message, status),
        code_(std::move(code)),
        details_(std::move(details)),
        hint_(std::move(hint)) {}
  const std::string& code() const { return code_; }
  const std::string& details() const { return details_; }
  const std::string& hint() const { return hint_; }

 private:
  std::string code_, details_, hint_;
};

// A reply that arrived but is not of the expected shape (not JSON, truncated, wrong kinds).
class BackendFormatException : public BackendException {
 public:
  BackendFormatException(const std::string& message, std::optional<int> status)
      : BackendException(message, status) {}
};

}  // namespace pexaro
