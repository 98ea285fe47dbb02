#pragma once
// The account's stored AI conversations (one record per conversation in the conversations box,
// keyed "<user id>:<conversation id>"), and the one-time move of the old single history.

#include <optional>
#include <string>
#include <vector>

#include "features/screens/ai/models/ai_conversation.h"

namespace pexaro {

class AiConversationService {
 public:
  // Newest `updatedAt` first; only the user's own records.
  std::vector<AiConversation> listConversations(const std::string& userId) const;
  std::optional<AiConversation> getConversation(const std::string& userId,
                                                const std::string& id) const;
  void upsert(const std::string& userId, const AiConversation& conversation);
  void remove(const std::string& userId, const std::string& id);
  void deleteAll(const std::string& userId);
  void migrateLegacyIfNeeded(const std::string& userId);

  // Decimal microseconds since the epoch.
  static std::string generateId();
  // Single spaces, "Nova conversa" when blank, 40 characters then "…".
  static std::string buildTitle(const std::string& text);
};

}  // namespace pexaro
