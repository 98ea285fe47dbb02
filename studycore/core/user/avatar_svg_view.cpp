/*
 * Turns an avatar address into a parsed SVG and paints it in a GTK drawing area. The view gives
 * its address to a loader, which asks the SVG service's memory first and otherwise awaits a load;
 * the text is then parsed, or found already parsed in a process-wide picture cache, and a redraw
 * is queued. A generation counter, raised by each start and each clear, decides whether a finished
 * load may still change the loader. No lock guards the cache or the loader, so all calls must stay
 * on one thread.
 */
#include "core/user/avatar_svg_view.h"

#include <librsvg/rsvg.h>

#include <list>
#include <map>

#include "core/user/avatar_svg_service.h"

namespace pexaro {

namespace {

constexpr std::size_t kPictureCache = 300;

struct PictureCache {
  // The index holds iterators into this list; splice moves a node without invalidating them, so a
  // hit needs no index update.
  std::list<std::pair<std::string, std::shared_ptr<AvatarPicture>>> lru;
  std::map<std::string, decltype(lru)::iterator> index;
};

PictureCache& pictures() {
  static PictureCache* cache = new PictureCache();
  return *cache;
}

}  // namespace

// Never throws for bad input: text over 204,800 bytes or a failed parse leaves handle_ null, which
// valid() reports.
AvatarPicture::AvatarPicture(const std::string& svg) {
  if (svg.size() > AvatarSvgService::kMaxBody) return;
  GError* error = nullptr;
  handle_ =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (error) g_error_free(error);
}

AvatarPicture::~AvatarPicture() {
  if (handle_) g_object_unref(handle_);
}

std::shared_ptr<AvatarPicture> AvatarPicture::forAddress(const std::string& address,
                                                         const std::string& svg) {
  auto& c = pictures();
  // The address alone is the key, so on a hit the svg argument is not looked at.
  if (auto it = c.index.find(address); it != c.index.end()) {
    c.lru.splice(c.lru.end(), c.lru, it->second);
    return it->second->second;
  }
  std::shared_ptr<AvatarPicture> p(new AvatarPicture(svg));
  // A failed parse is not cached; the next call for this address parses again.
  if (!p->valid()) return nullptr;
  c.lru.emplace_back(address, p);
  c.index[address] = std::prev(c.lru.end());
  // The 301st entry pushes out the front one. Views still holding that picture's shared_ptr keep
  // it alive.
  while (c.lru.size() > kPictureCache) {
    c.index.erase(c.lru.front().first);
    c.lru.pop_front();
  }
  return p;
}

void AvatarPicture::paint(cairo_t* cr, double x, double y, double side) const {
  if (!handle_) return;
  RsvgRectangle viewport{x, y, side, side};
  rsvg_handle_render_document(handle_, cr, &viewport, nullptr);
}

void AvatarSvgLoader::clear() {
  ++generation_;
  address_.clear();
  picture_.reset();
}

void AvatarSvgLoader::setAddress(const std::string& address) {
  // Repeating the current address does nothing once a load was started, even if it failed. clear()
  // empties the address, so setting it again loads again.
  if (address == address_ && (picture_ || generation_ > 0)) return;
  if (address != address_ && !keepPrevious) picture_.reset();
  address_ = address;
  start();
}

void AvatarSvgLoader::start() {
  // If A starts as generation 1 and B as 2, A's late reply finds 1 != 2 and is dropped.
  const std::uint64_t generation = ++generation_;
  AvatarSvgService& service = AvatarSvgService::instance();
  if (auto hit = service.peek(address_)) {
    picture_ = AvatarPicture::forAddress(address_, *hit);
    if (!picture_ && onError) onError();
    if (onChanged) onChanged();
    return;
  }
  if (onChanged) onChanged();
  auto alive = lifetime_.observer();
  // The lambda captures nothing: parameters are copied into the coroutine frame, while captures
  // would die with this local when start() returns.
  auto run = [](AvatarSvgLoader* self, LifetimeObserver alive, std::uint64_t generation,
                std::string address) -> Task<void> {
    std::optional<std::string> svg = co_await AvatarSvgService::instance().load(address);
    // Gone, or showing another address by now.
    if (!alive || self->generation_ != generation) co_return;
    std::shared_ptr<AvatarPicture> picture =
        svg ? AvatarPicture::forAddress(address, *svg) : nullptr;
    if (!picture) {
      if (self->onError) self->onError();
      co_return;
    }
    self->picture_ = std::move(picture);
    if (self->onChanged) self->onChanged();
  };
  spawn(run(this, alive, generation, address_));
}

AvatarSvgView::AvatarSvgView(std::string address, double size, AvatarPlaceholderPainter placeholder,
                             std::function<void()> onError, bool keepPrevious)
    : size_(size), placeholder_(std::move(placeholder)) {
  set_size_request(static_cast<int>(size), static_cast<int>(size));
  loader_.keepPrevious = keepPrevious;
  loader_.onError = std::move(onError);
  // The callbacks must be in place before setAddress(), because a memory hit calls them before it
  // returns.
  loader_.onChanged = [this] { queue_draw(); };
  loader_.setAddress(address);
}

void AvatarSvgView::setAddress(const std::string& address) {
  loader_.setAddress(address);
}

bool AvatarSvgView::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  cairo_t* cr = context->cobj();
  // Centres the largest square: a 120 by 80 allocation gives side 80, x 20, y 0.
  double side = std::min(get_allocated_width(), get_allocated_height());
  double x = (get_allocated_width() - side) / 2, y = (get_allocated_height() - side) / 2;
  if (const auto& p = loader_.picture())
    p->paint(cr, x, y, side);
  else if (placeholder_)
    placeholder_(cr, x, y, side);
  (void)size_;
  return true;
}

}  // namespace pexaro
