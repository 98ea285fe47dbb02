#pragma once
// Plays a Lottie animation from an app asset (plain JSON, or a dotLottie zip whose animation
// entry pickDotLottieAnimation chooses) in a box of fixed size, through the vector-animation
// plugin; shows the fallback when it cannot be loaded.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cairomm/surface.h>
#include <gtkmm/overlay.h>

namespace Gtk {
class DrawingArea;
}

namespace pexaro {

class Ticker;
class WidgetTickerProvider;

// Names of the entries of a zip archive, in archive order (read from its central directory);
// none when the bytes are not a zip.
std::optional<std::vector<std::string>> zipEntryNames(const std::string& bytes);

class FlexibleLottie : public Gtk::Overlay {
 public:
  static FlexibleLottie* asset(const std::string& path, Gtk::Widget& fallback, double height,
                               bool loop = true, std::optional<double> width = std::nullopt);
  FlexibleLottie(std::string path, Gtk::Widget& fallback, double height, bool loop,
                 std::optional<double> width);
  ~FlexibleLottie() override;
  bool loaded() const { return loaded_; }
  bool failed() const { return failed_; }
  int frame() const { return frame_; }
  int frameCount() const { return frameCount_; }

 protected:
  void on_map() override;

 private:
  struct Load;
  void start();
  void showFallback();
  void requestFrame(int frame);
  std::string path_;
  Gtk::Widget& fallback_;
  bool loop_;
  int width_, height_;
  Gtk::DrawingArea* area_;
  std::shared_ptr<Load> load_;
  Cairo::RefPtr<Cairo::ImageSurface> current_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<Ticker> ticker_;
  bool started_ = false, loaded_ = false, failed_ = false, rendering_ = false;
  int frame_ = 0, frameCount_ = 0, shown_ = -1;
  double frameRate_ = 60;
};

}  // namespace pexaro
