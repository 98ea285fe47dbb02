/*
 * Binds TodayBackend's functions to the real services: production() fills the struct with lambdas
 * that forward to the coroutines here, and each coroutine fetches the shared SupabaseClient when
 * it runs. Nothing is caught on the way, so a failed request surfaces where the caller awaits the
 * task.
 */
#include "features/pages/today/services/today_backend.h"

#include "core/supabase/supabase_client.h"
#include "core/user/profile_backend.h"
#include "features/screens/questions/repository/questions_repository.h"

namespace pexaro {
namespace {

Task<nlohmann::json> todayRpc(std::string name, nlohmann::json params) {
  co_return co_await SupabaseClient::instance().rpc(std::move(name), std::move(params));
}

// The strings are taken by value because a coroutine keeps its parameters in its own frame;
// references could dangle once it suspends.
Task<nlohmann::json> todayLatestAnswer(std::string userId, std::string questionId,
                                       std::string sinceIso) {
  auto query = SupabaseClient::instance().from("user_answers");
  query.select("alternative_id, is_correct, xp_earned")
      .eq("user_id", userId)
      .eq("question_id", questionId)
      .gte("answered_at", sinceIso)
      .order("answered_at", false)
      .limit(1);
  PostgrestResponse res = co_await query.execute();
  co_return std::move(res.data);
}

Task<std::vector<QuestionPtr>> todayFirstFeedPage() {
  // Made per call: the repository keeps the client it was made with.
  QuestionsRepository repository(SupabaseClient::instance());
  // Repository and request are locals of the coroutine, so both stay alive until the awaited page
  // has arrived.
  QuestionsRepository::PageRequest firstPage;
  co_return co_await repository.getQuestions(QuestionFilterState::empty(), firstPage);
}

}  // namespace

TodayBackend TodayBackend::production() {
  TodayBackend b;
  b.currentUserId = [] { return profile_backend::currentUserId(); };
  b.rpc = [](std::string name, nlohmann::json params) {
    return todayRpc(std::move(name), std::move(params));
  };
  b.latestAnswer = [](std::string userId, std::string questionId, std::string sinceIso) {
    return todayLatestAnswer(std::move(userId), std::move(questionId), std::move(sinceIso));
  };
  b.firstFeedPage = [] { return todayFirstFeedPage(); };
  return b;
}

}  // namespace pexaro
