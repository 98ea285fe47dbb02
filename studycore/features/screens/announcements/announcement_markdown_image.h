#pragma once
// A picture inside an announcement's Markdown: the app's own asset for an "asset:" address,
// any other address through the figure cache (a ring turns while it loads), and a bordered box
// with a broken-image icon and the alternative text (the address when it has none) when it
// cannot be shown. It fits the width of the text it sits in.

#include <memory>
#include <string>

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>

#include "core/async/task.h"

namespace pexaro {

class FigureSource;

class AnnouncementMarkdownImage : public Gtk::Box {
 public:
  enum class State { loading, ready, failed };
  AnnouncementMarkdownImage(std::string url, std::string alt,
                            std::shared_ptr<FigureSource> figures);
  ~AnnouncementMarkdownImage() override;
  State state() const { return state_; }
  const std::string& url() const { return url_; }

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  void showPicture(const Glib::RefPtr<Gdk::Pixbuf>& picture);
  void showFailure();
  void replace(Gtk::Widget& child);
  Task<void> load();

  std::string url_, alt_;
  std::shared_ptr<FigureSource> figures_;
  State state_ = State::loading;
  int textWidth_ = 0;
  sigc::connection textAllocated_, pendingResize_;
};

// The asset's path inside the app's data folder ("assets/…") for an "asset:" address, or
// empty for any other address and for a path that would leave the assets folder.
std::string announcementAssetPath(const std::string& url);

}  // namespace pexaro
