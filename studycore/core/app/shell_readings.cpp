#include "core/app/shell_readings.h"

#include <utility>

namespace pexaro {

namespace {

template <typename T>
std::unique_ptr<T>& slot() {
  static std::unique_ptr<T> s = std::make_unique<T>();
  return s;
}

}  // namespace

MaintenanceReadings& ShellReadings::maintenance() {
  return *slot<MaintenanceReadings>();
}
AccountStatusReadings& ShellReadings::accountStatus() {
  return *slot<AccountStatusReadings>();
}
GuardianReadings& ShellReadings::guardian() {
  return *slot<GuardianReadings>();
}
UsageReadings& ShellReadings::usage() {
  return *slot<UsageReadings>();
}

void ShellReadings::install(std::unique_ptr<MaintenanceReadings> r) {
  if (r) slot<MaintenanceReadings>() = std::move(r);
}
void ShellReadings::install(std::unique_ptr<AccountStatusReadings> r) {
  if (r) slot<AccountStatusReadings>() = std::move(r);
}
void ShellReadings::install(std::unique_ptr<GuardianReadings> r) {
  if (r) slot<GuardianReadings>() = std::move(r);
}
void ShellReadings::install(std::unique_ptr<UsageReadings> r) {
  if (r) slot<UsageReadings>() = std::move(r);
}

}  // namespace pexaro
