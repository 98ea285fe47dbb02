#include "features/screens/timer/services/motivational_messages.h"

#include <map>
#include <numeric>
#include <utility>
#include <vector>

#include "core/utils/date_time.h"

namespace pexaro {

namespace {

constexpr uint32_t kMotivGolden = 0x9E3779B1u;

const std::vector<TimerMotivMsg>& motivFirstSession() {
  static const std::vector<TimerMotivMsg> list{
      {58386, "Parabéns pela iniciativa!"},
      {57417, "Toda conquista começa com um passo!"},
      {57593, "Dica: o limite por sessão é 120 minutos!"},
      {57780, "Sua jornada de estudos começa agora!"},
      {58297, "O primeiro passo já foi dado, segue!"},
      {57721, "Hoje começa aqui, bora estudar!"},
      {57553, "Cada sessão conta, e essa é a primeira!"},
  };
  return list;
}

const std::vector<TimerMotivMsg>& motivGeneral() {
  static const std::vector<TimerMotivMsg> list{
      {57554, "Continue assim, você está arrasando!"},
      {57728, "Foco total, cada segundo conta!"},
      {57745, "Seu esforço hoje é o resultado de amanhã."},
      {57554, "Não para agora, você já chegou longe."},
      {57794, "Concentração é seu superpoder."},
      {57597, "Consistência bate talento, sempre."},
      {57780, "Mantém o ritmo, vai valer a pena."},
      {57718, "Você está evoluindo a cada minuto aqui."},
      {58386, "Seu cérebro agradece esse esforço."},
      {58665, "Mais um bloco de foco concluído, bora!"},
      {57688, "Você é mais forte do que imagina."},
      {57439, "Cada minuto aqui é investimento no futuro."},
      {57776, "Tá voando, hein? Segue nesse embalo."},
      {57452, "Isso aí, sem enrolar, só produzindo."},
      {57990, "Vai com tudo, o resultado tá vindo."},
      {57407, "Firme e forte, o foco não falha."},
      {57776, "Respira, ajusta a postura e segue."},
      {58223, "Poucos chegam até aqui, você chegou."},
      {57499, "Sem distração, só evolução."},
      {57905, "Tá difícil? Ótimo, é assim que se cresce."},
      {57586, "Seu eu do futuro vai agradecer isso."},
      {57894, "Cada questão a mais é uma vitória."},
      {58039, "Constância todo dia é o segredo."},
      {57553, "Bora manter essa pegada até o fim."},
      {57745, "Aos poucos, sua rotina vira resultado."},
      {57922, "Ninguém disse que seria fácil, só que valeria a pena."},
  };
  return list;
}

const std::vector<TimerMotivMsg>& motivLongDay() {
  static const std::vector<TimerMotivMsg> list{
      {58682, "8 horas de estudo hoje! Dedicação de outro nível."},
      {57428, "Já passou das 8h hoje, respeita esse limite também."},
      {57427, "Mais de 8h estudando hoje. Não esquece de descansar."},
      {58227, "Um dia inteiro de foco, poucos chegam onde você chegou."},
      {58223, "Isso já é maratona. Parabéns pela resistência."},
  };
  return list;
}

const std::vector<TimerMotivMsg>& motivDawn() {
  static const std::vector<TimerMotivMsg> list{
      {58384, "Estudando de madrugada? Respeito pela disciplina."},
      {57630, "A cidade dorme e você tá aqui, firme."},
      {57877, "Foco de madrugada é coisa de poucos."},
      {57630, "Silêncio lá fora, foco aqui dentro."},
      {58049, "Só não esquece de descansar depois, viu?"},
  };
  return list;
}

const std::vector<TimerMotivMsg>& motivMorning() {
  static const std::vector<TimerMotivMsg> list{
      {57721, "Começar o dia estudando já é meio caminho andado."},
      {58033, "Manhã produtiva, dia ganho."},
      {57494, "Enquanto uns ainda dormem, você já tá construindo."},
      {57878, "Energia de manhã bem aproveitada."},
  };
  return list;
}

const std::vector<TimerMotivMsg>& motivAfternoon() {
  static const std::vector<TimerMotivMsg> list{
      {57720, "Tarde de foco, sem espaço pra procrastinar."},
      {57494, "Bate aquele soninho depois do almoço, mas você segue firme."},
      {57878, "Tarde produtiva é dia bem aproveitado."},
      {57720, "O sol tá lá fora, seu foco tá aqui."},
  };
  return list;
}

const std::vector<TimerMotivMsg>& motivEvening() {
  static const std::vector<TimerMotivMsg> list{
      {57722, "Fechando o dia com estudo, assim que se faz."},
      {57630, "Depois de um dia inteiro, ainda separou tempo pra isso."},
      {57877, "Noite é pra descansar, mas você escolheu evoluir."},
      {57722, "Terminando o dia com foco, exemplo de disciplina."},
  };
  return list;
}

const std::vector<TimerMotivMsg>& motivMonday() {
  static const std::vector<TimerMotivMsg> list{
      {58041, "Começando a semana com o pé direito."},
      {57990, "Segunda-feira e você já tá no foco, semana ganha."},
      {57745, "A semana mal começou e você já tá na frente."},
  };
  return list;
}

const std::vector<TimerMotivMsg>& motivWeekend() {
  static const std::vector<TimerMotivMsg> list{
      {58179, "Fim de semana e você escolheu estudar. Respeito."},
      {58117, "Foco no fim de semana é onde a diferença é feita."},
      {57745, "Enquanto muita gente descansa, você constrói resultado."},
      {57554, "Sábado ou domingo, seu foco não tira folga."},
  };
  return list;
}

const std::vector<TimerMotivMsg>* motivMilestone(int64_t slot) {
  static const std::map<int64_t, std::vector<TimerMotivMsg>> lists{
      {1,
       {{57745, "Ótimos primeiros 5 minutos!"},
        {57554, "Aquecimento feito, agora é ritmo."},
        {57894, "5 minutos já estão no bolso."}}},
      {2,
       {{57780, "10 minutos de foco puro!"},
        {57745, "Dobrou o tempo, dobrou o ganho."},
        {57824, "10 minutos rodados, sem parar."}}},
      {3,
       {{57776, "Você está voando! Continua!"},
        {57479, "15 minutos e nem sentiu o tempo passar."},
        {57791, "Ritmo bom, mantém assim."}}},
      {5,
       {{57894, "Um Pomodoro completo! Incrível!"},
        {57824, "25 minutos, um Pomodoro na conta."},
        {57423, "Fechou o primeiro ciclo, parabéns."}}},
      {6,
       {{57718, "Meia hora de puro foco!"},
        {57738, "30 minutos direto, respeito."},
        {58006, "Metade da hora já é sua."}}},
      {9,
       {{57684, "45 minutos! Você é uma máquina!"},
        {57530, "45 minutos sem desviar o olhar."},
        {57479, "Faltam só 15 pra fechar a hora."}}},
      {12,
       {{58227, "Uma hora inteira! Você é demais!"},
        {58223, "60 minutos de dedicação total."},
        {57718, "Uma hora cheia, poucos fazem isso."}}},
      {18,
       {{57423, "90 minutos! O limite se aproxima!"},
        {57922, "Uma hora e meia de foco raro."},
        {57427, "90 minutos, reserva de energia e tanto."}}},
      {24,
       {{57423, "Sessão máxima alcançada! Você deu tudo!"},
        {58227, "120 minutos, o teto do dia."},
        {57630, "Sessão máxima, hora de descansar."}}},
  };
  auto it = lists.find(slot);
  return it == lists.end() ? nullptr : &it->second;
}

}  // namespace

uint32_t MotivationalMessages::mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return x;
}

size_t MotivationalMessages::pickIndex(uint32_t seed, uint32_t k, size_t n) {
  if (n <= 1) return 0;
  return mix((k * kMotivGolden) ^ seed) % n;
}

size_t MotivationalMessages::drawWithoutRepeat(uint32_t seed, uint32_t slot, size_t n) {
  if (n <= 1) return 0;
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  uint32_t state = seed;
  for (size_t i = n - 1; i >= 1; --i) {
    state = mix(state ^ (static_cast<uint32_t>(i) * kMotivGolden));
    size_t j = state % (i + 1);
    std::swap(order[i], order[j]);
  }
  return order[slot % n];
}

TimerMotivMsg MotivationalMessages::getRunningMessage(int64_t elapsedMinutes, bool isFirstSession,
                                                      int64_t seed, int64_t todayMinutes) {
  const uint32_t s = static_cast<uint32_t>(static_cast<uint64_t>(seed));
  const int64_t slot = elapsedMinutes / 5;
  if (isFirstSession && slot == 0) {
    const auto& first = motivFirstSession();
    return first[pickIndex(s, static_cast<uint32_t>(elapsedMinutes), first.size())];
  }
  if (const auto* milestone = motivMilestone(slot)) {
    return (*milestone)[pickIndex(s, static_cast<uint32_t>(slot), milestone->size())];
  }
  std::vector<TimerMotivMsg> pool = motivGeneral();
  auto add = [&pool](const std::vector<TimerMotivMsg>& list) {
    pool.insert(pool.end(), list.begin(), list.end());
  };
  if (todayMinutes > 479) add(motivLongDay());
  CivilDateTime now = DateTime::now().fields();
  if (now.hour <= 5) {
    add(motivDawn());
  } else if (now.hour <= 11) {
    add(motivMorning());
  } else if (now.hour <= 17) {
    add(motivAfternoon());
  } else {
    add(motivEvening());
  }
  if (now.weekday == 1) {
    add(motivMonday());
  } else if (now.weekday >= 6) {
    add(motivWeekend());
  }
  return pool[drawWithoutRepeat(s, static_cast<uint32_t>(slot), pool.size())];
}

}  // namespace pexaro
