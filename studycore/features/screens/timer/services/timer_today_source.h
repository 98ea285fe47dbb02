#pragma once
// What the Today page reads of the focus timer: the beacon's run and the stored snapshot.

namespace pexaro {

void installTimerTodaySource();

}  // namespace pexaro
