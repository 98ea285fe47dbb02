/*
 * Holds the cover catalogue and paints a cover as three layers: backdrop, the cover's own picture,
 * and finish. A catalogue entry carries a function that builds its painter from the spec, so the
 * layering code does not depend on the concrete painter. Backdrop and finish come from kept
 * layers, while the middle layer is painted on each call because it follows the intro's progress.
 */
#include "features/user/profile/cover/profile_covers.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "features/user/profile/cover/cover_kit.h"

namespace pexaro {

const std::vector<ProfileCover>& ProfileCovers::all() {
  // The first entry doubles as the fallback in resolve(), so reordering the list changes what
  // unknown keys show. The list is static and constant, which keeps the pointer held by
  // ProfileCoverPainter valid.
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
  cover_draw::keptLayer(cr, "backdrop|" + input_.accent.hexRgb(), iw, ih, 1,
                        [&](cairo_t* c) { CoverKit::backdrop(c, iw, ih, input_.palette); });
  cover_->painter(input_)->paint(cr, w, h);
  // The key must tell apart whatever changes the finish. No avatar gives "-", which differs from
  // an avatar at position 0.
  cover_draw::keptLayer(cr, "finish|" + (avatarX_ ? std::to_string(*avatarX_) : std::string("-")),
                        iw, ih, 1, [&](cairo_t* c) { CoverKit::finish(c, iw, ih, avatarX_); });
  cairo_restore(cr);
}

bool ProfileCoverPainter::shouldRepaint(const ProfileCoverPainter& old) const {
  // The keys are C strings, so their text is compared, not their addresses.
  return std::strcmp(old.cover_->key, cover_->key) != 0 || !old.input_.sameAs(input_) ||
         old.avatarX_ != avatarX_;
}

void ProfileCoverPainter::paintThumbnail(cairo_t* cr, double w, double h, const std::string& key,
                                         Color accent) {
  ProfileCoverPainter(ProfileCovers::resolve(key), ProfileCoverSpec(accent, 1, 0)).paint(cr, w, h);
}

}  // namespace pexaro
