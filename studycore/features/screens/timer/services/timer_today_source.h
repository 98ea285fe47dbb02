#pragma once
// What the Today page reads of the focus timer (the beacon's run and the stored snapshot), and
// the timer's part of the sign-out.

#include "core/async/task.h"

namespace pexaro {

// The app root's retry of the sessions waiting on the pending list: at start-up and on every
// return to the foreground. Failures stay on the list for the next retry.
Task<void> retryPendingTimerUploads();

void installTimerTodaySource();

// What the timer keeps in memory for the signed-in account (the beacon's run, the activity
// catalogue, the display style) goes back to nothing; the boxes are wiped by the box store.
void resetTimerAccountState();
// Runs resetTimerAccountState at every sign-out.
void installTimerSignOutHook();

}  // namespace pexaro
