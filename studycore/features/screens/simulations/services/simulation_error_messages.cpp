#include "features/screens/simulations/services/simulation_error_messages.h"

#include <array>
#include <utility>

namespace pexaro {

namespace {

using SimErrorRow = std::pair<std::string_view, std::string_view>;

constexpr std::array kSimErrorRows{
    SimErrorRow{"room_not_found", "Sala não encontrada. Confere o código."},
    SimErrorRow{"room_not_waiting", "Essa sala já começou ou foi encerrada."},
    SimErrorRow{"room_not_ready", "A sala ainda não está pronta. Espera a contagem acabar."},
    SimErrorRow{"room_expired", "Essa sala expirou. Pede um código novo."},
    SimErrorRow{"room_full", "Sala cheia. Não tem mais vaga."},
    SimErrorRow{"user_banned", "O anfitrião tirou você desta sala."},
    SimErrorRow{"not_member", "Você não está nesta sala."},
    SimErrorRow{"no_questions_found",
                "Não achamos questões com esses filtros. Muda a configuração da sala."},
    SimErrorRow{"too_many_active_rooms",
                "Você já tem 3 salas abertas. Encerra uma antes de criar outra."},
    SimErrorRow{"already_in_active_simulation",
                "Você já está fazendo um simulado. Termina ele antes de começar outro."},
    SimErrorRow{"olympiad_not_found", "Olimpíada não encontrada."},
    SimErrorRow{"title_invalid", "O título precisa ter entre 3 e 100 caracteres."},
    SimErrorRow{"question_count_invalid", "Quantidade de questões inválida (de 1 a 90)."},
    SimErrorRow{"exam_too_large",
                "Esse simulado tem questões demais para abrir (o máximo é 180). Fala com quem "
                "criou a sala."},
    SimErrorRow{"duration_invalid",
                "Esse tempo não cabe na prova: é pelo menos 1 minuto por questão."},
    SimErrorRow{"extend_limit", "A sala já está no máximo de espera (2 horas)."},
    SimErrorRow{"nothing_to_practice",
                "Não achamos questões novas desses assuntos. Você mandou bem!"},
    SimErrorRow{"not_multiplayer", "Revanche só vale para sala com mais gente."},
    SimErrorRow{"results_not_ready", "A sala ainda não fechou. Espera o resultado sair."},
    SimErrorRow{"too_many_invites", "Essa sala já mandou convites demais."},
    SimErrorRow{"invalid_invitees", "Escolhe pelo menos uma pessoa para convidar."},
    SimErrorRow{"simulation_not_submitted", "Você ainda não entregou essa prova."},
    SimErrorRow{"invalid_config",
                "Alguma escolha da sala veio num formato estranho. Tenta de novo."},
    SimErrorRow{"question_daily_limit",
                "Você abriu muitas questões hoje e esse simulado não cabe mais. O limite volta "
                "à meia-noite."},
    SimErrorRow{"question_weekly_limit",
                "Você abriu muitas questões nesta semana e esse simulado não cabe mais. O "
                "limite volta no domingo."},
    SimErrorRow{"rate_limited", "Espera uns segundos para gerar outro código."},
    SimErrorRow{"not_authorized", "Só o anfitrião pode fazer isso."},
    SimErrorRow{"room_already_closed", "Essa sala já foi encerrada."},
    SimErrorRow{"room_already_started", "A prova já começou. Não dá mais para encerrar a sala."},
    SimErrorRow{"simulation_in_progress", "Termina o simulado antes de apagar."},
    SimErrorRow{"host_cannot_leave", "Você é o anfitrião. Use \"Encerrar sala\" em vez de sair."},
    SimErrorRow{"too_many_answers", "Envio inválido: mais respostas do que questões na prova."},
    SimErrorRow{"invalid_answers", "Não deu para ler suas respostas. Tenta enviar de novo."},
    SimErrorRow{"room_code_exhausted", "Não deu para gerar um código agora. Tenta de novo."},
    SimErrorRow{"simulation_already_submitted", "Suas respostas já tinham sido enviadas."},
    SimErrorRow{"deadline_passed",
                "O tempo da prova acabou. Valem as respostas que já estavam salvas."},
    SimErrorRow{"room_closed", "Essa prova já foi encerrada."},
    SimErrorRow{"too_many_attempts",
                "Muitos códigos errados seguidos. Espera uns minutos e confere o código com "
                "quem te convidou."},
    SimErrorRow{"simulation_not_found", "Simulado não encontrado."},
    SimErrorRow{"simulation_not_started", "A prova ainda não começou."},
    SimErrorRow{"simulation_already_finished", "Esse simulado já foi encerrado."},
    SimErrorRow{"mode_invalid", "O Relâmpago vai de 5 a 10 questões, em 10 ou 15 minutos."},
    SimErrorRow{"mode_locked", "Esse modo de sala não deixa mudar isso."},
    SimErrorRow{"exam_not_found", "Não achamos essa prova no banco."},
    SimErrorRow{"exam_incomplete",
                "Essa prova não está completa no banco, então não dá para fazer inteira."},
    SimErrorRow{"message_invalid",
                "O recado vai até 140 caracteres e não pode ter contato (telefone, @, link)."},
    SimErrorRow{"not_enough_data",
                "Ainda não deu para achar seus pontos fracos. Faz uns simulados e volta aqui."},
    SimErrorRow{"weekly_already_done",
                "Você já fez o desafio desta semana. O próximo sai na segunda."},
    SimErrorRow{"challenge_unavailable",
                "O desafio desta semana ainda não está pronto. Tenta daqui a pouco."},
    SimErrorRow{"network_error", "Sem conexão. Confere sua internet e tenta de novo."},
    SimErrorRow{"invalid_response", "Resposta estranha do servidor. Tenta de novo."},
};

constexpr std::string_view kSimErrorFallback = "Deu algum problema. Tenta de novo.";

}  // namespace

std::string toSimulationErrorMessage(std::optional<std::string_view> code) {
  if (!code) return std::string(kSimErrorFallback);
  for (const auto& [key, message] : kSimErrorRows)
    if (key == *code) return std::string(message);
  return std::string(kSimErrorFallback);
}

}  // namespace pexaro
