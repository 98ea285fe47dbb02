#include "features/user/profile/cover/profile_covers.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "core/widgets/paint_cache.h"
#include "features/user/profile/cover/cover_kit.h"

namespace pexaro {

namespace {

// The last few backdrops and finishes painted (a hero, its preview and a strip each need two);
// a window being resized makes new sizes, so the oldest go.
class LayerCache {
 public:
  ~LayerCache() {
    for (auto& [key, surface] : layers_) cairo_surface_destroy(surface);
  }
  cairo_surface_t* get(const std::string& key, int w, int h, int scale,
                       const std::function<void(cairo_t*)>& draw) {
    const std::string full = key + "@" + std::to_string(scale);
    for (auto it = layers_.begin(); it != layers_.end(); ++it) {
      if (it->first != full) continue;
      std::rotate(layers_.begin(), it, it + 1);
      return layers_.front().second;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
    cairo_surface_set_device_scale(s, scale, scale);
    cairo_t* c = cairo_create(s);
    draw(c);
    cairo_destroy(c);
    cairo_surface_flush(s);
    layers_.insert(layers_.begin(), {full, s});
    if (layers_.size() > kKept) {
      cairo_surface_destroy(layers_.back().second);
      layers_.pop_back();
    }
    return s;
  }
  static LayerCache& instance() {
    static LayerCache cache;
    return cache;
  }

 private:
  static constexpr size_t kKept = 8;
  std::vector<std::pair<std::string, cairo_surface_t*>> layers_;
};

void paintLayer(cairo_t* cr, const std::string& key, int w, int h, int scale,
                const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = LayerCache::instance().get(key, w, h, scale, draw);
  cairo_save(cr);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

const std::vector<ProfileCover>& ProfileCovers::all() {
  static const std::vector<ProfileCover> list = {
      {"malha", "Caderno", "Papel quadriculado e a curva que saiu da conta.",
       &MalhaCoverPainter::build},
      {"orbitas", "Planeta", "Um gigante com anéis e as luas em volta.",
       &OrbitasCoverPainter::build},
      {"constelacao", "Constelação", "Céu aberto, nebulosa e estrelas ligadas.",
       &ConstelacaoCoverPainter::build},
      {"lua", "Fases da Lua", "Um ciclo inteiro, de lua nova a lua nova.", &LuaCoverPainter::build},
      {"meridianos", "Globo", "O planeta em paralelos e meridianos.",
       &MeridianosCoverPainter::build},
      {"hexagonos", "Molécula", "Anéis de carbono que a química desenha sozinha.",
       &HexagonosCoverPainter::build},
      {"helice", "DNA", "Duas fitas e as pontes entre elas.", &HeliceCoverPainter::build},
      {"circuito", "Circuito", "A placa acesa, trilha por trilha.", &CircuitoCoverPainter::build},
      {"ondas", "Ondas", "Duas fontes e o padrão de interferência.", &OndasCoverPainter::build},
      {"fibonacci", "Fibonacci", "Quadrados que crescem e o girassol que segue a conta.",
       &FibonacciCoverPainter::build},
      {"gabarito", "Gabarito", "A folha de respostas, marcada até o fim.",
       &GabaritoCoverPainter::build},
      {"tempo", "História", "Das pirâmides aos prédios, numa linha só.", &TempoCoverPainter::build},
  };
  return list;
}

const ProfileCover& ProfileCovers::resolve(const std::string& key) {
  for (const ProfileCover& c : all())
    if (key == c.key) return c;
  return all().front();
}

void ProfileCoverPainter::paint(cairo_t* cr, double w, double h) const {
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  // The backdrop and the finish do not move during the intro: each is painted once per look
  // and size, and blitted on every frame.
  const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
  const int scale = paintcache::deviceScaleOf(cr);
  const std::string size = std::to_string(iw) + "x" + std::to_string(ih);
  paintLayer(cr, "backdrop|" + spec_.accent.hexRgb() + "|" + size, iw, ih, scale,
             [&](cairo_t* c) { CoverKit::backdrop(c, iw, ih, spec_.palette); });
  cover_->painter(spec_)->paint(cr, w, h);
  paintLayer(cr, "finish|" + (avatarX_ ? std::to_string(*avatarX_) : std::string("-")) + "|" + size,
             iw, ih, scale, [&](cairo_t* c) { CoverKit::finish(c, iw, ih, avatarX_); });
  cairo_restore(cr);
}

bool ProfileCoverPainter::shouldRepaint(const ProfileCoverPainter& old) const {
  return std::strcmp(old.cover_->key, cover_->key) != 0 || !old.spec_.sameAs(spec_) ||
         old.avatarX_ != avatarX_;
}

void ProfileCoverPainter::paintThumbnail(cairo_t* cr, double w, double h, const std::string& key,
                                         Color accent) {
  ProfileCoverPainter(ProfileCovers::resolve(key), ProfileCoverSpec(accent, 1, 0)).paint(cr, w, h);
}

}  // namespace pexaro
