/*
 * Keeps one process-wide object per readings type. The accessors return whatever its slot holds, a
 * default until install() swaps in another.
 */
#include "core/app/shell_readings.h"

#include <utility>

namespace pexaro {

namespace {

// Each T gets its own static slot, filled with a default on first access, so the accessors can
// dereference it unchecked.
template <typename T>
std::unique_ptr<T>& readingsSlot() {
  static std::unique_ptr<T> s = std::make_unique<T>();
  return s;
}

}  // namespace

MaintenanceReadings& ShellReadings::maintenance() {
  return *readingsSlot<MaintenanceReadings>();
}
AccountStatusReadings& ShellReadings::accountStatus() {
  return *readingsSlot<AccountStatusReadings>();
}
GuardianReadings& ShellReadings::guardian() {
  return *readingsSlot<GuardianReadings>();
}
UsageReadings& ShellReadings::usage() {
  return *readingsSlot<UsageReadings>();
}

void ShellReadings::install(std::unique_ptr<MaintenanceReadings> r) {
  // A null argument is ignored, which keeps the slot filled. A replacement destroys the old
  // object, ending references taken earlier.
  if (r) readingsSlot<MaintenanceReadings>() = std::move(r);
}
void ShellReadings::install(std::unique_ptr<AccountStatusReadings> r) {
  if (r) readingsSlot<AccountStatusReadings>() = std::move(r);
}
void ShellReadings::install(std::unique_ptr<GuardianReadings> r) {
  if (r) readingsSlot<GuardianReadings>() = std::move(r);
}
void ShellReadings::install(std::unique_ptr<UsageReadings> r) {
  if (r) readingsSlot<UsageReadings>() = std::move(r);
}

}  // namespace pexaro
