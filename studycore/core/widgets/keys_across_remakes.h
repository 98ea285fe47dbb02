#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sigc++/connection.h>

namespace Gtk {
class Container;
}

namespace pexaro {

// For a container that makes its children anew by hand (deletes its view and builds another):
// remake() notes where the keys are inside it (focusPathIn), runs the build and puts them back on
// the control of the same names (restoreFocus). When the build has no such control yet (a
// loading view between two builds), the note is kept while the keys stay on nothing, and a later
// remake that brings the control back puts them there; so does the next frame, for a build whose
// controls are made only as it is laid out.
class KeysAcrossRemakes {
 public:
  explicit KeysAcrossRemakes(Gtk::Container& root) : root_(root) {}
  ~KeysAcrossRemakes() { retry_.disconnect(); }
  KeysAcrossRemakes(const KeysAcrossRemakes&) = delete;
  KeysAcrossRemakes& operator=(const KeysAcrossRemakes&) = delete;
  void remake(const std::function<void()>& build);

 private:
  // The keys back where the note says, if they are still on nothing.
  void putBack();

  Gtk::Container& root_;
  std::vector<std::string> waiting_;
  sigc::connection retry_;
};

}  // namespace pexaro
