#pragma once
// AI correction of a written answer: sends the text and photos to the AI service and reads the
// score and feedback, or fails with one of the DiscursiveAnswerException kinds.

#include <chrono>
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

// How long a correction may wait: to connect, between two chunks of the reply, and in all.
struct DiscursiveAnswerLimits {
  std::chrono::milliseconds connect{30'000};
  // Each wait on the reply; the correction itself takes most of it.
  std::chrono::milliseconds receive{120'000};
  // The receive limit starts over with every chunk, so a reply that trickles in is ended here.
  std::chrono::milliseconds backstop{180'000};
};

class DiscursiveAnswerService {
 public:
  // `aiBaseUrl` is the AI service's origin; the request goes to its "/ai/questions/analyze".
  DiscursiveAnswerService(SupabaseClient& client, std::shared_ptr<HttpClient> http,
                          std::string aiBaseUrl, DiscursiveAnswerLimits limits = {});
  // Over the app's backend client and HTTP client, at the AI service address of the build or
  // the one set before the first use.
  static DiscursiveAnswerService& instance();
  static void setServiceBase(std::string url);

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
  DiscursiveAnswerLimits limits_;
};

}  // namespace pexaro
