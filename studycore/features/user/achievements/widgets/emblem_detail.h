#pragma once
// The detail of one emblem: the large medallion, the tier, the description, how rare it is,
// the progress or the unlock date, the title it grants and its XP. A dialog on wide windows, a
// bottom sheet on narrow ones, with one body.

#include <gtkmm/box.h>

#include "core/router/router.h"
#include "features/user/achievements/models/achievement.h"

namespace pexaro {

class EmblemDetailBody : public Gtk::Box {
 public:
  EmblemDetailBody(const Achievement& achievement, bool locked);
};

// Completes when the dialog or sheet closes.
PushResult showEmblemDetail(Gtk::Widget& context, const Achievement& achievement,
                            bool locked = false);

}  // namespace pexaro
