/*
 * Sends a student's written answer and photos to the AI service as one authenticated JSON POST and
 * reads the reply into a DiscursiveAnswerResult. analyze needs a signed-in session before it
 * builds anything, and it passes both a thrown HttpError and a non-ok reply through mapError,
 * which picks the exception the caller gets. The shared instance copies the service base when it
 * is first built, so setServiceBase has to run before the first instance() call.
 */
#include "features/screens/questions/services/discursive_answer_service.h"

#include "core/utils/unicode_trim.h"

#include "core/build_config.h"
#include "core/crypto/digest.h"
#include "core/net/http_client.h"
#include "core/supabase/supabase_client.h"

namespace pexaro {

// Trailing slashes go because analyze appends a path that starts with one: a base ending in "//"
// loses both. The empty test comes first since back() on an empty string is undefined.
DiscursiveAnswerService::DiscursiveAnswerService(SupabaseClient& client,
                                                 std::shared_ptr<HttpClient> http,
                                                 std::string aiBaseUrl,
                                                 DiscursiveAnswerLimits limits)
    : client_(&client), http_(std::move(http)), baseUrl_(std::move(aiBaseUrl)), limits_(limits) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

namespace {
// A static inside a function is built on first use, so the base is ready even for code that runs
// during static initialisation.
std::string& discursiveServiceBase() {
  static std::string base = build::kAiUrl;
  return base;
}
}  // namespace

// An empty url puts the build's address back. A service that instance() has already built keeps
// its own copy and does not change.
void DiscursiveAnswerService::setServiceBase(std::string url) {
  discursiveServiceBase() = url.empty() ? std::string(build::kAiUrl) : std::move(url);
}

DiscursiveAnswerService& DiscursiveAnswerService::instance() {
  // The empty deleter makes this shared_ptr non-owning: the HTTP client is reached through the
  // SupabaseClient singleton and must not be deleted from here.
  static DiscursiveAnswerService service(
      SupabaseClient::instance(),
      std::shared_ptr<HttpClient>(&SupabaseClient::instance().http(), [](HttpClient*) {}),
      discursiveServiceBase());
  return service;
}

namespace {

// The transport's own words are English; the student reads what happened in Portuguese.
std::string transportText(const HttpError& e) {
  switch (e.kind()) {
    case HttpError::Kind::timeout:
      return "A correção demorou demais para responder. Tente novamente.";
    case HttpError::Kind::connection:
    case HttpError::Kind::closed:
    case HttpError::Kind::protocol:
      return "Não foi possível falar com o serviço de correção. Verifique sua conexão e tente "
             "novamente.";
    case HttpError::Kind::tls:
    case HttpError::Kind::cancelled:
    case HttpError::Kind::tooLarge:
      break;
  }
  return e.what();
}

}  // namespace

// Returns the exception instead of throwing it, and the order of the tests decides the kind:
// status, then code, then the service's error text, then the transport message, then a fixed
// sentence. A 500 with code "weekly_limit_reached" becomes the credit limit exception, while a 500
// with only {"error": "x"} becomes a generic one saying "x".
std::exception_ptr DiscursiveAnswerService::mapError(std::optional<int> status,
                                                     const std::string& body,
                                                     const std::string& transportMessage) {
  std::optional<std::string> code, error;
  if (status) {
    // Parsing without exceptions turns a body that is not JSON, such as an HTML error page, into a
    // discarded value; code and error then stay empty and the later fallbacks apply.
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_object()) {
      if (auto it = parsed.find("code"); it != parsed.end() && it->is_string()) code = *it;
      if (auto it = parsed.find("error"); it != parsed.end() && it->is_string()) error = *it;
    }
  }
  // An empty optional equals no number, so a transport failure passes by all the status tests.
  if (status == 400) return std::make_exception_ptr(DiscursiveAnswerMissingInputException());
  if (status == 403) {
    if (code == "level_required")
      return std::make_exception_ptr(DiscursiveAnswerLevelRequiredException());
    return std::make_exception_ptr(
        DiscursiveAnswerGenericException("Você não tem acesso a este recurso."));
  }
  if (status == 404) return std::make_exception_ptr(DiscursiveAnswerQuestionNotFoundException());
  if (status == 409) return std::make_exception_ptr(DiscursiveAnswerNoSolutionException());
  if (status == 429) return std::make_exception_ptr(DiscursiveAnswerCreditLimitException());
  if (code == "daily_credit_limit_reached" || code == "weekly_limit_reached" ||
      code == "monthly_limit_reached")
    return std::make_exception_ptr(DiscursiveAnswerCreditLimitException());
  if (error && !error->empty())
    return std::make_exception_ptr(DiscursiveAnswerGenericException(*error));
  if (!transportMessage.empty())
    return std::make_exception_ptr(DiscursiveAnswerGenericException(transportMessage));
  return std::make_exception_ptr(
      DiscursiveAnswerGenericException("Não foi possível avaliar sua resposta."));
}

Task<DiscursiveAnswerResult> DiscursiveAnswerService::analyze(
    std::optional<std::vector<DiscursiveImage>> images, std::string questionId,
    std::optional<std::string> userAnswer) {
  // The session is last read for the Authorization header, before the first co_await, so the
  // request carries its own copy of the token while it waits.
  const auto& session = client_->auth().currentSession();
  if (!session) throw DiscursiveAnswerGenericException("Usuário não autenticado.");
  nlohmann::json body = nlohmann::json::object();
  body["questionId"] = questionId;
  body["source"] = "olympiad";
  if (userAnswer) {
    // Text that is empty after trimming leaves the key out of the body instead of sending a blank
    // answer.
    std::string text = trimAscii(*userAnswer);
    if (!text.empty()) body["userAnswer"] = text;
  }
  if (images && !images->empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& image : *images) {
      nlohmann::json one = nlohmann::json::object();
      one["mimeType"] = image.mimeType;
      // Photo bytes are not valid UTF-8 in general, and dump() throws on such strings, hence
      // base64.
      one["data"] = base64Encode(image.bytes);
      list.push_back(std::move(one));
    }
    body["imageAttachments"] = std::move(list);
  }
  HttpRequest request;
  request.method = "POST";
  request.url = baseUrl_ + "/ai/questions/analyze";
  request.headers.set("Content-Type", "application/json");
  request.headers.set("Authorization", "Bearer " + session->accessToken);
  request.body = body.dump();
  // With the default limits, a reply that sends a chunk every 100 s stays under the 120 s receive
  // limit but is ended by the 180 s backstop.
  request.connectTimeout = limits_.connect;
  request.receiveTimeout = limits_.receive;
  request.timeout = limits_.backstop;
  HttpResponse response;
  std::exception_ptr failure;
  try {
    response = co_await http_->send(std::move(request));
  } catch (const HttpError& e) {
    // Only HttpError is translated; other exceptions pass through unchanged. Without a status,
    // mapError skips the body and ends at the transport text.
    failure = mapError(std::nullopt, {}, transportText(e));
  }
  if (failure) std::rethrow_exception(failure);
  if (!response.ok())
    std::rethrow_exception(mapError(response.status, response.body, response.reason));
  // A successful reply with no body is read as an empty object, so fromJson decides the values.
  // Malformed JSON and a non-object such as a list both end in RecordFormatError below.
  if (response.body.empty()) co_return DiscursiveAnswerResult::fromJson(Json::object());
  Json parsed = Json::parse(response.body, nullptr, false);
  if (!parsed.is_object()) throw RecordFormatError("analysis reply is not an object");
  co_return DiscursiveAnswerResult::fromJson(parsed);
}

}  // namespace pexaro
