// The records of the notifications on screen, shared by the notification libraries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace notifications_core {

struct NotificationRecord {
  int64_t id = 0;
  std::string title;
  std::string body;
  std::string payload;
  bool operator==(const NotificationRecord&) const = default;
};

// Process-wide; main thread only. Kept in the order the notifications were first shown.
class __attribute__((visibility("default"))) NotificationRecords {
 public:
  static NotificationRecords& instance();

  // Replaces a record with the same id in place.
  void put(NotificationRecord record);
  bool remove(int64_t id);
  void clear();
  const NotificationRecord* find(int64_t id) const;
  const std::vector<NotificationRecord>& all() const { return records_; }

 private:
  std::vector<NotificationRecord> records_;
};

}  // namespace notifications_core
