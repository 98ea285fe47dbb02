/*
 * Awaits the library and unpacks its untyped result: a `std::string` is returned as the id, while
 * an empty or differently typed value gives nullopt instead of throwing.
 */
#include "features/screens/study_cycle/sharing/cycle_library_entry.h"

#include <any>

#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"

namespace pexaro {

Task<std::optional<std::string>> openCycleLibrary(Gtk::Widget& context,
                                                  StudyCycleController& controller) {
  const std::any result = co_await StudyCycleLibrary::show(context, controller);
  if (const std::string* id = std::any_cast<std::string>(&result)) co_return *id;
  co_return std::nullopt;
}

}  // namespace pexaro
