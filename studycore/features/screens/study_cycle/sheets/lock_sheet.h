#pragma once
// The weekly hour lock of one subject: a slider of minutes per week whose answer is a multiple of
// 15 within the subject's minimum. A desktop dialog from 700 wide, else a bottom sheet.

#include <cstdint>

#include "core/router/router.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
struct StudyCycleSubject;

class LockSheet {
 public:
  // The result holds the chosen minutes (int64_t); none when cancelled or dismissed.
  static PushResult show(Gtk::Widget& context, int64_t blockMinutes, int64_t poolMinutes,
                         const StudyCycleSubject& subject);
};

}  // namespace pexaro
