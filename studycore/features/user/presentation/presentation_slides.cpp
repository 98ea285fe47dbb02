/*
 * Fills the tour's slide list with its Portuguese copy, accents and stages, and derives the index
 * text and arrow contrast from it. The list is built on the first call to slides() and shared from
 * then on, so callers read one constant vector. A slide's place in that vector is the position the
 * index functions take, counted from 0.
 */
#include "features/user/presentation/presentation_slides.h"

#include <cmath>

#include <fmt/format.h>

namespace pexaro::presentation {

namespace {

// Lucide code points of the tag chips.
constexpr char32_t kBookOpen = 0xE05F, kSparkles = 0xE412, kCycle = 0xE145 /* refresh-cw */,
                   kUsers = 0xE1A4, kTimer = 0xE1E0, kCalendar = 0xE063, kTrophy = 0xE373;

std::vector<PresentationSlide> makeSlides() {
  // All nine slots exist before any is filled. A field left unset below keeps its default: no tag,
  // icon 0, no note, empty lists, isCta false.
  std::vector<PresentationSlide> s(9);
  s[0].title = "O app dos olímpicos brasileiros.";
  // Repeats a word of the title letter for letter, accent included, so a change to that word in
  // the title has to be made here too.
  s[0].highlight = "olímpicos";
  s[0].body =
      "Questões de provas reais, da OBMEP ao ENEM. Simulado em sala com a galera. Um ciclo que "
      "decide o que você estuda agora. E uma IA que sabe onde você tá errando.";
  s[0].facts = {{"9.000+", "questões de provas reais"},
                {"45+", "olimpíadas no calendário"},
                {"21", "anos de provas da OBMEP"}};
  s[0].accent = kPurple;
  s[0].stage = SlideStage::phones;

  s[1].tag = "Banco de Questões";
  s[1].icon = kBookOpen;
  s[1].title = "Provas reais, contadas uma a uma.";
  s[1].body =
      "9.000+ questões de olimpíada e do ENEM, todas de provas originais, com a figura do "
      "enunciado. Filtra por ano, tema e nível, resolve com gabarito e exporta a lista em PDF.";
  s[1].note = "Essa aí é a nº 12 da OBMEP 2023. Responde pra ver.";
  s[1].accent = kPurple;
  s[1].stage = SlideStage::question;

  s[2].tag = "Pexaro AI";
  s[2].icon = kSparkles;
  s[2].title = "Uma IA que já viu onde você erra.";
  s[2].body =
      "Ela lê seu histórico antes de responder. Sabe em que assunto você vem tropeçando e quanto "
      "tempo falta pra sua prova.";
  s[2].bullets = {"Explica a questão passo a passo, e aceita foto do enunciado",
                  "Corrige discursiva como corretor de prova, com nota e o que faltou",
                  "No modo simulado, monta a prova inteira usando o banco"};
  s[2].note = "Libera no nível 5, quando já tem histórico seu o bastante pra ela puxar.";
  s[2].accent = kGold;
  s[2].stage = SlideStage::aiChat;

  s[3].tag = "Ciclo de Estudos";
  s[3].icon = kCycle;
  s[3].title = "Você diz quando pode. O app diz o que estudar.";
  s[3].body =
      "Peso, dificuldade e prazo de prova viram uma fila de blocos. A agenda do dia sai pronta: "
      "matéria, conteúdo, duração e horário.";
  s[3].note = "Se o grupo é de olimpíada, a data da prova vem sozinha do calendário.";
  s[3].accent = kLilac;
  s[3].stage = SlideStage::cycle;

  s[4].tag = "Simulados";
  s[4].icon = kUsers;
  s[4].title = "Simulado em sala, ao vivo.";
  s[4].body =
      "Cria a sala, passa o código e todo mundo resolve junto. O ranking move enquanto a prova "
      "acontece, e o gabarito sai no fim. Tem modo solo e os presets dos dois dias do ENEM.";
  s[4].accent = kPurple;
  s[4].stage = SlideStage::room;

  s[5].tag = "Modo Foco";
  s[5].icon = kTimer;
  s[5].title = "Pomodoro e o seu melhor horário.";
  s[5].body =
      "Cronômetro livre ou pomodoro, do seu jeito. Depois de umas semanas dá pra ver em que "
      "horário você rende mais, e quase nunca é o horário que você achava.";
  s[5].accent = kLightBlue;
  s[5].stage = SlideStage::focus;

  s[6].tag = "Calendário Olímpico";
  s[6].icon = kCalendar;
  s[6].title = "Nenhuma inscrição passa batido.";
  s[6].body =
      "100+ datas de 45+ olimpíadas: inscrição, prova, gabarito e resultado. Marca a que te "
      "interessa e o app te cutuca antes de fechar.";
  s[6].accent = kGreen;
  s[6].stage = SlideStage::calendar;

  s[7].tag = "Carta Pexaro";
  s[7].icon = kTrophy;
  s[7].title = "Sua evolução virou uma carta de jogador.";
  s[7].body =
      "Avatar, liga, XP, precisão e ofensiva numa carta que se atualiza sozinha enquanto você "
      "estuda. Tem QR do seu perfil e sai como imagem pra postar.";
  s[7].accent = kGold;
  s[7].stage = SlideStage::card;

  s[8].title = "Bora começar?";
  s[8].body =
      "Cria sua conta em menos de um minuto e resolve a primeira questão ainda hoje. O resto o "
      "app te mostra no caminho.";
  s[8].accent = kPurple;
  s[8].stage = SlideStage::none;
  // The closing slide has no tag, so indexLabel(8) falls through to "Criar conta".
  s[8].isCta = true;
  return s;
}

}  // namespace

const std::vector<PresentationSlide>& slides() {
  // A function-local static is initialised once, even when threads race to the first call, and the
  // returned reference stays valid until static destruction at exit.
  static const std::vector<PresentationSlide> kSlides = makeSlides();
  return kSlides;
}

std::string indexLabel(int position) {
  const auto& all = slides();
  // The bounds are tested before the vector is indexed, and the tag before it is dereferenced.
  // Position 1 gives "Banco de Questões"; 0 has no tag and takes the first fallback; -1 and 9 are
  // outside the list and give "Criar conta".
  if (position >= 0 && position < static_cast<int>(all.size()) && all[position].tag)
    return *all[position].tag;
  return position == 0 ? "O que é o Pexaro" : "Criar conta";
}

std::string indexNumber(int position) {
  // Two digits is a minimum width: 0 gives "01", 8 gives "09", 99 gives "100". The position is not
  // checked against the list.
  return fmt::format("{:02d}", position + 1);
}

bool darkIconOn(Color accent) {
  // Relative luminance of the sRGB colour.
  auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  // Each channel is made linear before weighting, so green counts most and blue least. Opacity
  // plays no part.
  const double l =
      0.2126 * lin(accent.redF()) + 0.7152 * lin(accent.greenF()) + 0.0722 * lin(accent.blueF());
  // Pure green scores about 0.72 and takes a dark icon; pure red scores about 0.21 and a mid grey
  // of 0.5 per channel also about 0.21, so both keep a light one.
  return l > 0.5;
}

}  // namespace pexaro::presentation
