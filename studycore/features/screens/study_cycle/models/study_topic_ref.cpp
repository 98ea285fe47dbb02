/*
 * Builds the link between a focus session and a topic from stored JSON, a priority or a round
 * block, and writes it back to JSON. A link made from a block carries a countdown of the seconds
 * still needed to cover it. afterSession() lowers that countdown and drops the block once it runs
 * out, while the topic stays linked. Identity rests on the topic and block ids, in the hash as in
 * the comparison.
 */
#include "features/screens/study_cycle/models/study_topic_ref.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "features/screens/study_cycle/models/block_intent.h"
#include "features/screens/study_cycle/models/study_block.h"

namespace pexaro {

using namespace json_kinds;

std::optional<StudyTopicRef> StudyTopicRef::fromJson(const Json& map) {
  if (!map.is_object()) {
    if (map.is_null()) return std::nullopt;
    throw RecordFormatError("study topic link is not a map");
  }
  auto id = optText(map, "topicId");
  // Without an id there is no link, so the other fields aren't looked at and a wrong kind among
  // them raises no error here.
  if (!id || id->empty()) return std::nullopt;
  StudyTopicRef r;
  r.topicId = *id;
  r.topicName = optText(map, "topicName").value_or("");
  r.subjectName = optText(map, "subjectName").value_or("");
  r.groupId = optText(map, "groupId").value_or("");
  r.groupLabel = optText(map, "groupLabel").value_or("");
  r.colorHex = optText(map, "colorHex").value_or(kDefaultColorHex);
  r.blockId = optText(map, "blockId");
  r.intentLabel = optText(map, "intentLabel");
  if (const Json* s = present(map, "blockCloseSeconds")) {
    if (s->is_number_integer()) {
      r.blockCloseSeconds = integer(*s, "blockCloseSeconds");
    } else if (s->is_number_float()) {
      // Fractions are cut off, so 90.7 becomes 90. The check that follows must come before the
      // cast: converting NaN, infinity or a value beyond int64_t is undefined, and 9.0e18 lies
      // just under that limit.
      double d = std::trunc(s->get<double>());
      if (!std::isfinite(d) || std::fabs(d) > 9.0e18) {
        throw RecordFormatError("\"blockCloseSeconds\" out of range");
      }
      r.blockCloseSeconds = static_cast<int64_t>(d);
    } else {
      throw RecordFormatError("\"blockCloseSeconds\" is not a number");
    }
  }
  return r;
}

StudyTopicRef StudyTopicRef::fromPriority(const StudyCyclePriority& p) {
  StudyTopicRef r;
  r.topicId = p.topicId;
  r.topicName = p.topicName;
  r.subjectName = p.subjectName;
  r.groupId = p.groupId;
  r.groupLabel = p.groupLabel;
  r.colorHex = p.groupColor;
  return r;
}

StudyTopicRef StudyTopicRef::fromBlock(const StudyBlock& b) {
  StudyTopicRef r;
  r.topicId = b.topicId;
  // A subject studied without topics has a placeholder topic: the link names the subject, as
  // the block's own path does.
  r.topicName = b.topicImplicit ? b.subjectName : b.topicName;
  // Emptied because the subject's name already stands in topicName; otherwise path() would print
  // it on both sides of the "›".
  r.subjectName = b.topicImplicit ? std::string() : b.subjectName;
  r.groupId = b.groupId;
  r.groupLabel = b.groupLabel;
  r.colorHex = b.groupColor;
  r.blockId = b.id;
  r.intentLabel = std::string(blockIntentLabel(b.intent));
  // 60 % rounded up: 3000 planned seconds need 1800, and 600 already studied leave 1200.
  // Multiplying before dividing keeps whole results exact, so ceil adds no stray second.
  const auto close =
      static_cast<int64_t>(std::ceil(static_cast<double>(b.plannedSeconds) * 6 / 10));
  r.blockCloseSeconds = std::max<int64_t>(0, close - b.actualSeconds);
  return r;
}

Json StudyTopicRef::toJson() const {
  Json j = Json::object();
  j["topicId"] = topicId;
  j["topicName"] = topicName;
  j["subjectName"] = subjectName;
  j["groupId"] = groupId;
  j["groupLabel"] = groupLabel;
  j["colorHex"] = colorHex;
  // Empty optionals are left out of the object instead of being written as null.
  if (blockId) j["blockId"] = *blockId;
  if (intentLabel) j["intentLabel"] = *intentLabel;
  if (blockCloseSeconds) j["blockCloseSeconds"] = *blockCloseSeconds;
  return j;
}

std::string StudyTopicRef::path() const {
  if (topicName.empty()) return "Conteúdo do ciclo";
  if (!subjectName.empty()) return subjectName + " › " + topicName;
  return topicName;
}

StudyTopicRef StudyTopicRef::afterSession(int64_t seconds) const {
  if (!blockId) return *this;
  // With 1200 seconds left, a 500-second session leaves 700 and keeps the block. A session of 1200
  // or more falls through and clears it, as does a block without a countdown.
  if (blockCloseSeconds && *blockCloseSeconds - seconds > 0) {
    return copyWith(*blockCloseSeconds - seconds);
  }
  return copyWith(std::nullopt, true);
}

StudyTopicRef StudyTopicRef::copyWith(std::optional<int64_t> newBlockCloseSeconds,
                                      bool clearBlock) const {
  StudyTopicRef r = *this;
  // Clearing wins over a new countdown, and takes all three block fields together so that no label
  // or countdown outlives its block.
  if (clearBlock) {
    r.blockId.reset();
    r.intentLabel.reset();
    r.blockCloseSeconds.reset();
  } else if (newBlockCloseSeconds) {
    r.blockCloseSeconds = newBlockCloseSeconds;
  }
  return r;
}

size_t StudyTopicRef::hash() const {
  size_t h = std::hash<std::string>{}(topicId);
  // Covers the same two fields as operator==, so equal links hash alike; a fixed number stands in
  // when there is no block.
  size_t b = blockId ? std::hash<std::string>{}(*blockId) : 0x9e3779b9u;
  return h ^ (b + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

}  // namespace pexaro
