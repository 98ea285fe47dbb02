/*
 * Turns whatever a backend call threw into one of four kinds, each with a fixed text for the user.
 * from() rethrows the captured exception and sorts it by type, then by error code and wording; the
 * constructor looks the text up through messageFor() and keeps it as what().
 */
#include "features/screens/questions/services/questions_failure.h"

#include <algorithm>
#include <cctype>

#include "core/supabase/backend_exception.h"

namespace pexaro {

std::string_view name(QuestionsFailureKind kind) {
  switch (kind) {
    case QuestionsFailureKind::offline:
      return "offline";
    case QuestionsFailureKind::unauthorized:
      return "unauthorized";
    case QuestionsFailureKind::rateLimited:
      return "rateLimited";
    case QuestionsFailureKind::unknown:
      return "unknown";
  }
  // Reached only by a value outside the enumerators.
  return {};
}

std::string_view messageFor(QuestionsFailureKind kind) {
  switch (kind) {
    case QuestionsFailureKind::offline:
      return "Sem conexão. Verifique a internet e tente de novo.";
    case QuestionsFailureKind::unauthorized:
      return "Sua sessão expirou. Entre de novo para continuar.";
    case QuestionsFailureKind::rateLimited:
      return "Calma, muitas buscas seguidas. Espere um minuto e tente de novo.";
    case QuestionsFailureKind::unknown:
      return "Não foi possível carregar as questões.";
  }
  return {};
}

QuestionsFailure::QuestionsFailure(QuestionsFailureKind kind)
    : std::runtime_error(std::string(messageFor(kind))), kind_(kind) {}

std::string QuestionsFailure::toString() const {
  return "QuestionsFailure(" + std::string(name(kind_)) + ": " + message() + ")";
}

// The pointer must hold an exception, since rethrowing a null one is undefined; callers take it
// from current_exception() inside a handler.
QuestionsFailure QuestionsFailure::from(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const QuestionsFailure& f) {
    // An error that is already classified keeps its kind.
    return f;
  } catch (const PostgrestException& e) {
    std::string text = e.message() + " " + (e.details().empty() ? "null" : e.details());
    // The unsigned char parameter matters: tolower() is undefined for the negative values that
    // accented UTF-8 bytes can have as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Tested before the code, so a 42501 error whose text says "Rate limit exceeded" becomes
    // rateLimited, not unauthorized.
    if (text.find("rate limit") != std::string::npos)
      return QuestionsFailure(QuestionsFailureKind::rateLimited);
    if (e.code() == "42501" || text.find("permission denied") != std::string::npos)
      return QuestionsFailure(QuestionsFailureKind::unauthorized);
    return QuestionsFailure(QuestionsFailureKind::unknown);
  } catch (const AuthException&) {
    return QuestionsFailure(QuestionsFailureKind::unauthorized);
  } catch (...) {
    return QuestionsFailure(QuestionsFailureKind::offline);
  }
}

}  // namespace pexaro
