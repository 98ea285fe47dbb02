#pragma once
// The link from a focus session to a study-cycle topic and, optionally, one round block. Its
// camelCase JSON form is stored inside session records and the running timer's state.

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/json_kinds.h"

namespace pexaro {

struct StudyBlock;
struct StudyCyclePriority;

struct StudyTopicRef {
  static constexpr const char* kDefaultColorHex = "#8B45A3";

  std::string topicId;
  std::string topicName;
  std::string subjectName;
  std::string groupId;
  std::string groupLabel;
  std::string colorHex = kDefaultColorHex;
  std::optional<std::string> blockId;
  std::optional<std::string> intentLabel;
  std::optional<int64_t> blockCloseSeconds;

  // None for a null map or a missing, null or empty "topicId"; a wrong kind throws
  // RecordFormatError.
  static std::optional<StudyTopicRef> fromJson(const Json& map);
  // The priority's topic, without a block.
  static StudyTopicRef fromPriority(const StudyCyclePriority& priority);
  // The block's topic and the block, which counts as covered after 60 % of it on the timer.
  static StudyTopicRef fromBlock(const StudyBlock& block);
  Json toJson() const;

  // "Conteúdo do ciclo" without a topic name, else "subject › topic" or the topic alone.
  std::string path() const;
  // The link to keep after a saved session of `seconds`.
  StudyTopicRef afterSession(int64_t seconds) const;
  StudyTopicRef copyWith(std::optional<int64_t> newBlockCloseSeconds = std::nullopt,
                         bool clearBlock = false) const;

  // Equal when topic id and block id are equal; names and the countdown take no part.
  bool operator==(const StudyTopicRef& o) const {
    return topicId == o.topicId && blockId == o.blockId;
  }
  size_t hash() const;
};

}  // namespace pexaro
