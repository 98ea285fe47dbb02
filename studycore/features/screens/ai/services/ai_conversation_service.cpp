/*
 * Reads and writes AI conversations in the Hive box under a key built from the account id and the
 * conversation id, so callers pass the user id every time and no account state is held here.
 * Saving stamps the owner into the record, which listing later filters on, while lookup and
 * deletion go by the key alone. The move of the old history parses one preferences string into a
 * conversation, saves it through the same upsert, then sets a per-account flag that turns later
 * calls into no-ops.
 */
#include "features/screens/ai/services/ai_conversation_service.h"

#include <algorithm>

#include "core/db/hive_db.h"
#include "core/json/json_reader.h"
#include "core/prefs/preferences_store.h"
#include "core/text/utf16.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

std::string aiConversationKey(const std::string& userId, const std::string& id) {
  return userId + ":" + id;
}

bool titleSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::vector<AiConversation> AiConversationService::listConversations(
    const std::string& userId) const {
  std::vector<AiConversation> out;
  for (auto& c : HiveDB::instance().conversations().values())
    if (c.userId == userId) out.push_back(std::move(c));
  // Stable, so conversations with an equal `updatedAt` keep the order the box gave them.
  std::stable_sort(out.begin(), out.end(), [](const AiConversation& a, const AiConversation& b) {
    return a.updatedAt.epochUs() > b.updatedAt.epochUs();
  });
  return out;
}

std::optional<AiConversation> AiConversationService::getConversation(const std::string& userId,
                                                                     const std::string& id) const {
  return HiveDB::instance().conversations().get(aiConversationKey(userId, id));
}

void AiConversationService::upsert(const std::string& userId, const AiConversation& conversation) {
  // The copy carries the `userId` argument as its owner whatever the passed record held. The key
  // and the owner field must agree, or a record reachable by id would be missing from the list.
  HiveDB::instance().conversations().put(aiConversationKey(userId, conversation.id),
                                         conversation.copyWith(std::nullopt, userId));
}

void AiConversationService::remove(const std::string& userId, const std::string& id) {
  HiveDB::instance().conversations().raw().remove(aiConversationKey(userId, id));
}

void AiConversationService::deleteAll(const std::string& userId) {
  Box& box = HiveDB::instance().conversations().raw();
  std::vector<std::string> mine;
  // The colon belongs to the prefix: without it, account "12" would also match the keys of account
  // "123".
  const std::string prefix = userId + ":";
  for (auto& k : box.keys())
    if (k.rfind(prefix, 0) == 0) mine.push_back(std::move(k));
  box.removeAll(mine);
}

std::string AiConversationService::generateId() {
  return std::to_string(DateTime::now().epochUs());
}

// Whitespace is only remembered when met and written as one space before the next visible
// character, so leading and trailing runs vanish: "  a \n b " becomes "a b". Going byte by byte is
// fine for UTF-8, whose multi-byte characters contain no ASCII bytes.
std::string AiConversationService::buildTitle(const std::string& text) {
  std::string single;
  bool space = false;
  for (char c : text) {
    if (titleSpace(c)) {
      space = true;
      continue;
    }
    if (space && !single.empty()) single += ' ';
    space = false;
    single += c;
  }
  single = trimUnicode(single);
  if (single.empty()) return "Nova conversa";
  // The length is counted in UTF-16 units, not bytes, so accented letters don't shorten the title.
  // The ellipsis comes on top of the 40.
  if (utf16Length(single) <= 40) return single;
  // The cut can land just after a space, which has to go before the ellipsis is added.
  std::string cut = truncateUtf16(single, 40);
  while (!cut.empty() && titleSpace(cut.back())) cut.pop_back();
  return trimUnicode(cut) + "…";
}

void AiConversationService::migrateLegacyIfNeeded(const std::string& userId) {
  auto& prefs = PreferencesStore::instance();
  const std::string flag = "ai_history_migrated_v1_" + userId;
  const std::string legacy = "ai_history_" + userId;
  if (prefs.getBool(flag).value_or(false)) return;
  std::optional<std::string> old = prefs.getString(legacy);
  if (old) {
    try {
      // Text that does not parse throws into the catch below. Valid JSON that is not an array, or
      // has no object items, leaves `messages` empty and saves nothing.
      Json list = parseOrderedJson(*old);
      std::vector<ChatMessage> messages;
      if (list.is_array())
        for (const auto& item : list)
          if (item.is_object()) messages.push_back(ChatMessage::fromHistoryJson(item));
      if (!messages.empty()) {
        AiConversation c;
        c.id = generateId();
        c.userId = userId;
        c.title = "Conversa anterior";
        // The dates come from different ends: creation from the first old message, update from the
        // moment of the move, which puts the conversation near the top of the list.
        c.createdAt = messages.front().timestamp;
        c.updatedAt = DateTime::now();
        c.hasSimulationDraft = std::any_of(messages.begin(), messages.end(), [](const auto& m) {
          return m.role == ChatRole::assistant && m.simulationDraft.has_value();
        });
        // Moved last, because the creation date and the draft check above still read `messages`.
        c.messages = std::move(messages);
        upsert(userId, c);
      }
    } catch (...) {
      // An old history that cannot be read is dropped.
    }
  }
  // Reached after a failed parse as well, so an unreadable history is not tried again at every
  // start. The flag is set before the old text is removed, so an interruption between the two
  // cannot import it twice.
  prefs.setBool(flag, true);
  if (old) prefs.remove(legacy);
}

}  // namespace pexaro
