/*
 * Lets a reload tell whether the next action really changed, comparing the extras by their
 * serialized text.
 */
#include "features/pages/today/models/next_action.h"

namespace pexaro {

bool NextAction::sameAs(const std::optional<NextAction>& other) const {
  if (!other || other->type != type) return false;
  if (eyebrow != other->eyebrow || title != other->title || body != other->body ||
      cta != other->cta || route != other->route)
    return false;
  // Once presence matches, the last line can dereference both extras.
  if (extra.has_value() != other->extra.has_value()) return false;
  return !extra || extra->dump() == other->extra->dump();
}

}  // namespace pexaro
