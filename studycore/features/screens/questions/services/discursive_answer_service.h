#pragma once
// AI correction of a written answer: sends the text and photos to the AI service and reads the
// score and feedback, or fails with one of the DiscursiveAnswerException kinds.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "features/screens/questions/models/answer_result.h"

namespace pexaro {

class HttpClient;
class SupabaseClient;

// A picked photo, already compressed.
struct DiscursiveImage {
  std::string mimeType;
  std::string bytes;
};

class DiscursiveAnswerService {
 public:
  // `aiBaseUrl` is the AI service's origin; the request goes to its "/ai/questions/analyze".
  DiscursiveAnswerService(SupabaseClient& client, std::shared_ptr<HttpClient> http,
                          std::string aiBaseUrl);
  // Over the app's backend client and HTTP client, at the AI service address of the build.
  static DiscursiveAnswerService& instance();

  Task<DiscursiveAnswerResult> analyze(std::optional<std::vector<DiscursiveImage>> images,
                                       std::string questionId,
                                       std::optional<std::string> userAnswer);

  // The failure kind for an error reply (status and body) or a transport failure (no status).
  static std::exception_ptr mapError(std::optional<int> status, const std::string& body,
                                     const std::string& transportMessage);

 private:
  SupabaseClient* client_;
  std::shared_ptr<HttpClient> http_;
  std::string baseUrl_;
};

}  // namespace pexaro
