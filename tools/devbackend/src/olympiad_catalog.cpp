// The data API's olympiad catalog ("/olympiads"): the public page of every olympiad the app
// lists, with what it covers, its phases and levels, who may take part and how to prepare. The
// olympiads of the bank's "olympiads" table keep their ids, slugs and names from there; the
// others join that table at seed time, so every olympiad the catalog lists can be featured on a
// profile or declared as a result (the procedures check the table).

#include <string>
#include <vector>

#include "registry.h"

namespace devbackend {

namespace {

// One stage of an olympiad, held as a label and a sentence. catalogDescription prints both as they
// stand, either as the two cells of a table row or as a bullet, so the text has to read well in
// both layouts.
struct CatalogPhase {
  // Goes into the first table cell, or before the colon of a bullet in bold. Bold markers placed
  // here would clash with the ones the bullet adds.
  const char* name;
  // Kept to one line without a vertical bar: in the table layout a bar would open another column
  // and a line break would end the row. Must not be null, since it is appended to a string.
  const char* text;
};

// A plain aggregate filled by position, so the order of the fields is part of the data format.
// Swapping two neighbours of the same type, such as two of the flags or two of the texts, still
// compiles and silently publishes wrong data. A new field in the middle means touching every
// entry. Only id, area and tip are tested for null; the other pointers must point to text.
struct CatalogEntry {
  // The key that ties an entry to its row in the "olympiads" table: the seed looks for it before
  // inserting and the document joins on it. It should be unique here. With a duplicate, the seed
  // would skip the second entry because the first one's row is found, and the document would list
  // both under the same row id.
  const char* slug;
  // Non-null makes the seed responsible for the row; null means that the row has to come from
  // elsewhere. With null and no such row, the entry is neither inserted nor listed.
  const char* id;  // for the olympiads the bank and the onboarding do not seed
  // Used only when the seed inserts the row. The document takes the name from the table, so
  // editing it here does not change the listed name of an olympiad whose row already exists.
  const char* name;
  // Serves twice: as the short_name of a seeded row, and in the title and closing link of the
  // description. The document's own short_name comes from the table, so for a row seeded elsewhere
  // the two are kept equal by hand.
  const char* shortName;
  // Turned into a JSON null, not an empty string, when there is none. The document reads it from
  // here even when the table row has an area of its own.
  const char* area;  // nullptr: none
  // Published as official_url and also placed between the parentheses of the closing Markdown
  // link, where an unbalanced closing parenthesis would cut the link short.
  const char* url;
  // Five flags given in this order. For "obmep" the values true, true, false, true, true mean
  // active, free, no enrolment by the student, enrolment by the school, and questions available.
  // The last one is just a fallback in the document, used when the table row has no has_questions,
  // and the seed ignores it.
  bool active, isFree, inscAluno, inscEscola, hasQuestions;
  // Opening paragraph, inserted into the Markdown without escaping. That is why entries can mark
  // words in bold with double asterisks, and why a stray asterisk or underscore could change the
  // formatting.
  const char* covers;
  // Printed in the order given, so they are listed chronologically. An empty list would still
  // leave the "Fases" heading, with nothing or a bare table header below it.
  std::vector<CatalogPhase> phases;
  // Chosen per entry, not derived from the number of phases: "canguru" shows its single phase as a
  // table, while "onia" shows its three as a list.
  bool phaseTable;  // the phases as a table, else as a list
  const char* levels;
  const char* who;
  // One bullet each, in this order. Markdown works here too, as in the "obmep" entry, which sets a
  // title in italics.
  std::vector<const char*> prepare;
  // When null the description has no quote block at all, as for "obmep-nivel-a". An empty string
  // is not null and would leave an empty quote.
  const char* tip;  // a closing quote, or nullptr
};

// Gives the seed, the document and the description the same list, so that they cannot disagree on
// slugs or ids. The vector is built on the first call and lives until the program exits, and the
// entries hold pointers to string literals, so references and pointers taken from it stay valid
// between calls.
const std::vector<CatalogEntry>& catalogEntries() {
  // The order of the entries is the order in which the document lists them; they are grouped by
  // area, and the two without one close the list. To add an olympiad that no other seed inserts,
  // give it an unused slug and an unused id. Once a row has been stored, a changed id here has no
  // effect on it, because the seed skips slugs it finds.
  static const std::vector<CatalogEntry> entries{
      {"obmep",
       nullptr,
       "Olimpíada Brasileira de Matemática das Escolas Públicas",
       "OBMEP",
       "Matemática",
       "https://www.obmep.org.br",
       true,
       true,
       false,
       true,
       true,
       "A maior olimpíada de matemática do país. As questões cobram **raciocínio lógico**, "
       "contagem, geometria plana, aritmética e problemas de enunciado longo, sem exigir "
       "fórmulas decoradas.",
       {{"1ª fase", "Prova objetiva de 20 questões aplicada na própria escola."},
        {"2ª fase",
         "Prova discursiva de 6 questões em centros de aplicação, para os melhores "
         "classificados de cada escola."}},
       true,
       "Nível 1 (6º e 7º anos), Nível 2 (8º e 9º anos) e Nível 3 (ensino médio).",
       "Estudantes de escolas públicas e privadas inscritas pela escola. As medalhas e as "
       "bolsas de iniciação científica são reservadas às escolas públicas.",
       {"Resolva as provas anteriores com o cronômetro ligado.",
        "Na 2ª fase, escreva a solução inteira: a justificativa vale pontos.",
        "Use o *Portal da Matemática* para rever os conteúdos de cada ano."},
       "Quem chega à 2ª fase já está entre os melhores da escola. Capriche na letra."},
      {"obmep-nivel-a",
       "7a1c0000-0000-4000-8000-000000000101",
       "OBMEP Nível A",
       "OBMEP A",
       "Matemática",
       "https://www.obmep.org.br",
       true,
       true,
       false,
       true,
       false,
       "A versão da OBMEP para os anos iniciais. Os problemas são curtos, ilustrados e pedem "
       "observação, padrões e contas simples.",
       {{"Fase única", "Prova de 15 questões de múltipla escolha aplicada na escola."}},
       false,
       "Nível A1 (4º ano) e Nível A2 (5º ano).",
       "Estudantes do 4º e do 5º ano de escolas inscritas.",
       {"Leia os enunciados em voz alta com calma.", "Desenhe as figuras que o problema descreve."},
       nullptr},
      {"obm",
       nullptr,
       "Olimpíada Brasileira de Matemática",
       "OBM",
       "Matemática",
       "https://www.obm.org.br",
       true,
       true,
       false,
       true,
       true,
       "A olimpíada de matemática mais tradicional do Brasil, organizada pela Sociedade "
       "Brasileira de Matemática. Cobra teoria dos números, álgebra, combinatória e geometria "
       "em problemas que pedem **demonstração**.",
       {{"Fase única nacional",
         "Prova discursiva de dois dias para os convidados, em geral "
         "os premiados da OBMEP e das olimpíadas regionais."}},
       false,
       "Nível 1 (6º e 7º anos), Nível 2 (8º e 9º anos), Nível 3 (ensino médio).",
       "Estudantes convidados pelo seu desempenho na OBMEP ou em olimpíadas regionais.",
       {"Estude por tópicos: paridade, invariantes, indução e desigualdades.",
        "Escreva demonstrações completas e peça a alguém para corrigir.",
        "Leia as soluções oficiais das provas antigas, mesmo das questões que você acertou."},
       "A OBM é também o caminho para as equipes brasileiras das olimpíadas internacionais."},
      {"mandacaru",
       nullptr,
       "Olimpíada de Matemática Mandacaru",
       "Mandacaru",
       "Matemática",
       "https://www.olimpiadamandacaru.com.br",
       true,
       false,
       true,
       false,
       true,
       "Olimpíada de matemática nascida no Nordeste, com provas online de problemas "
       "contextualizados e uma fase final presencial.",
       {{"1ª fase", "Prova online de múltipla escolha."},
        {"2ª fase", "Prova discursiva para os classificados."}},
       false,
       "Níveis do 6º ano do ensino fundamental à 3ª série do ensino médio.",
       "Estudantes de qualquer escola; a inscrição pode ser feita pelo próprio estudante.",
       {"Treine com as provas das edições anteriores.", "Revise frações, porcentagem e áreas."},
       nullptr},
      {"canguru",
       "7a1c0000-0000-4000-8000-000000000102",
       "Canguru de Matemática Brasil",
       "Canguru",
       "Matemática",
       "https://www.cangurudematematicabrasil.com.br",
       true,
       false,
       false,
       true,
       false,
       "A edição brasileira de um concurso internacional realizado em dezenas de países. As "
       "questões são de múltipla escolha, curiosas e bem-humoradas, em três faixas de "
       "dificuldade.",
       {{"Prova única", "24 a 30 questões aplicadas na escola no mesmo dia em todo o país."}},
       true,
       "Seis níveis: P (3º e 4º anos), E (5º e 6º), B (7º e 8º), C (9º), J (1ª e 2ª séries) e "
       "S (3ª série).",
       "Estudantes do 3º ano do fundamental ao ensino médio, inscritos pela escola.",
       {"Cada erro desconta pontos: deixe em branco quando não tiver ideia.",
        "Comece pelas questões de 3 pontos para ganhar ritmo."},
       nullptr},
      {"obf",
       nullptr,
       "Olimpíada Brasileira de Física",
       "OBF",
       "Física",
       "https://www.sbfisica.org.br/olimpiada",
       true,
       false,
       false,
       true,
       true,
       "Organizada pela Sociedade Brasileira de Física, cobra mecânica, termologia, óptica, "
       "ondas e eletricidade, com questões que misturam interpretação de gráficos e contas.",
       {{"1ª fase", "Prova objetiva na escola."},
        {"2ª fase", "Prova discursiva na escola para os aprovados."},
        {"3ª fase", "Prova teórica e experimental em centros de aplicação."}},
       true,
       "Nível 1 (8º ano), Nível 2 (9º ano), Nível 3 (1ª e 2ª séries) e Nível 4 (3ª série).",
       "Estudantes do ensino fundamental e médio de escolas cadastradas.",
       {"Domine cinemática e leis de Newton antes de seguir para energia.",
        "Sempre confira as unidades no fim de cada conta.",
        "Faça experimentos simples em casa: a 3ª fase tem prova prática."},
       "Desenhe o diagrama de forças antes de escrever qualquer equação."},
      {"obfep",
       "7a1c0000-0000-4000-8000-000000000103",
       "Olimpíada Brasileira de Física das Escolas Públicas",
       "OBFEP",
       "Física",
       "https://www.sbfisica.org.br/obfep",
       true,
       true,
       false,
       true,
       false,
       "A olimpíada de física dedicada às escolas públicas, com questões ligadas ao cotidiano: "
       "movimento, calor, luz, energia elétrica em casa.",
       {{"1ª fase", "Prova objetiva aplicada na escola."},
        {"2ª fase", "Prova com questões abertas para os classificados."}},
       false,
       "Nível A (8º e 9º anos) e Nível B (ensino médio).",
       "Estudantes de escolas públicas inscritas pela escola.",
       {"Refaça as provas anteriores e compare com o gabarito comentado.",
        "Relacione cada fórmula a uma situação real."},
       nullptr},
      {"opf",
       "7a1c0000-0000-4000-8000-000000000104",
       "Olimpíada Paulista de Física",
       "OPF",
       "Física",
       "https://www.opf.org.br",
       true,
       true,
       false,
       true,
       false,
       "Olimpíada estadual com provas de física conceitual e quantitativa, que também serve "
       "de treino para a OBF.",
       {{"1ª fase", "Prova objetiva online."}, {"2ª fase", "Prova discursiva presencial."}},
       false,
       "Do 8º ano do fundamental à 3ª série do médio, em quatro níveis.",
       "Estudantes de escolas do estado de São Paulo; escolas de outros estados participam "
       "como convidadas.",
       {"Pratique questões discursivas com resolução passo a passo."},
       nullptr},
      {"obq",
       nullptr,
       "Olimpíada Brasileira de Química",
       "OBQ",
       "Química",
       "https://www.obquimica.org",
       true,
       false,
       false,
       true,
       true,
       "Cobra química geral, físico-química, orgânica e inorgânica no nível do ensino médio, "
       "com questões que pedem cálculo estequiométrico e interpretação de experimentos.",
       {{"Fase I", "Seletivas estaduais organizadas pelas coordenações de cada estado."},
        {"Fase II", "Prova nacional objetiva e discursiva."},
        {"Fase III",
         "Prova para os melhores colocados, que seleciona o curso de "
         "aprofundamento."}},
       true,
       "Modalidades A (1ª e 2ª séries) e B (3ª série).",
       "Estudantes do ensino médio aprovados na seletiva do seu estado.",
       {"Monte uma tabela com as funções orgânicas e suas reações típicas.",
        "Treine balanceamento e estequiometria até ficar automático.",
        "Revise equilíbrio químico com problemas numéricos."},
       "Tenha a tabela periódica à mão, mas entenda as tendências em vez de decorar."},
      {"obqjr",
       "7a1c0000-0000-4000-8000-000000000105",
       "Olimpíada Brasileira de Química Júnior",
       "OBQjr",
       "Química",
       "https://www.obquimica.org/junior",
       true,
       true,
       false,
       true,
       false,
       "A porta de entrada para a química: substâncias e misturas, transformações, modelos "
       "atômicos e a química do dia a dia.",
       {{"Fase I", "Prova objetiva na escola."}, {"Fase II", "Prova com questões abertas."}},
       false,
       "Estudantes do 8º e do 9º ano.",
       "Estudantes do ensino fundamental inscritos pela escola.",
       {"Observe reações em casa: fermento, ferrugem, vinagre com bicarbonato."},
       nullptr},
      {"oqrj",
       "7a1c0000-0000-4000-8000-000000000106",
       "Olimpíada de Química do Rio de Janeiro",
       "OQRJ",
       "Química",
       "https://www.oqrj.org",
       true,
       true,
       false,
       true,
       false,
       "Olimpíada estadual que seleciona os estudantes fluminenses para a OBQ.",
       {{"Fase única", "Prova objetiva e discursiva em polos de aplicação."}},
       false,
       "Estudantes da 1ª à 3ª série do ensino médio.",
       "Estudantes de escolas do estado do Rio de Janeiro.",
       {"Revise as provas da OBQ: o estilo das questões é parecido."},
       nullptr},
      {"obb",
       nullptr,
       "Olimpíada Brasileira de Biologia",
       "OBB",
       "Biologia",
       "https://olimpiadadebiologia.butantan.gov.br",
       true,
       false,
       false,
       true,
       true,
       "Cobra citologia, genética, evolução, ecologia, fisiologia humana e botânica, com "
       "muitas questões de interpretação de gráficos, tabelas e experimentos.",
       {{"1ª fase", "Prova objetiva online na escola."},
        {"2ª fase", "Prova objetiva mais longa para os classificados."},
        {"Fase nacional", "Provas teóricas e práticas para os melhores colocados."}},
       true,
       "Ensino médio, sem divisão por série.",
       "Estudantes do ensino médio de escolas inscritas.",
       {"Faça mapas mentais das vias metabólicas e dos ciclos biogeoquímicos.",
        "Treine genética com cruzamentos e heredogramas.",
        "Leia as questões até o fim: muitas trazem a resposta no próprio gráfico."},
       nullptr},
      {"obsma",
       "7a1c0000-0000-4000-8000-000000000107",
       "Olimpíada Brasileira de Saúde e Meio Ambiente",
       "OBSMA",
       "Biologia",
       "https://www.olimpiada.fiocruz.br",
       true,
       true,
       false,
       true,
       false,
       "Em vez de prova, os estudantes desenvolvem com um professor **projetos** sobre saúde e "
       "meio ambiente: textos, vídeos, pesquisas de campo e ações na comunidade.",
       {{"Etapa regional", "Avaliação dos projetos inscritos por região."},
        {"Etapa nacional", "Os finalistas apresentam os projetos a uma banca."}},
       false,
       "Projetos do 6º ano do fundamental à 3ª série do médio.",
       "Equipes de estudantes orientadas por um professor da escola.",
       {"Escolha um problema real do seu bairro.",
        "Registre cada etapa do projeto com fotos e anotações."},
       nullptr},
      {"oba",
       nullptr,
       "Olimpíada Brasileira de Astronomia e Astronáutica",
       "OBA",
       "Astronomia",
       "http://www.oba.org.br",
       true,
       true,
       false,
       true,
       true,
       "Prova de astronomia e astronáutica com questões sobre o Sistema Solar, estações do ano, "
       "fases da Lua, constelações, foguetes e satélites.",
       {{"Fase única", "Prova de 10 questões aplicada na escola no mesmo dia em todo o país."}},
       false,
       "Nível 1 (1º ao 3º ano), Nível 2 (4º e 5º), Nível 3 (6º ao 9º) e Nível 4 (ensino "
       "médio).",
       "Estudantes de todos os anos da educação básica, inscritos pela escola.",
       {"Observe o céu: reconhecer o Cruzeiro do Sul e as fases da Lua ajuda muito.",
        "Revise as leis de Kepler e a gravitação para o Nível 4.",
        "Metade da nota vem de astronomia, a outra metade de astronáutica."},
       "Os melhores colocados são convidados para as seletivas das olimpíadas internacionais."},
      {"mobfog",
       "7a1c0000-0000-4000-8000-000000000108",
       "Mostra Brasileira de Foguetes",
       "MOBFOG",
       "Astronomia",
       "http://www.oba.org.br/mobfog",
       true,
       true,
       false,
       true,
       false,
       "Competição prática em que as equipes constroem e lançam foguetes de garrafa PET, "
       "movidos a água e ar comprimido ou a reação química.",
       {{"Lançamento na escola", "Cada equipe registra o alcance do seu melhor lançamento."},
        {"Jornada de foguetes",
         "As equipes de maior alcance são convidadas para o evento "
         "nacional."}},
       true,
       "Níveis do 1º ano do fundamental ao ensino médio, conforme o tipo de foguete.",
       "Equipes de estudantes de escolas participantes da OBA.",
       {"Teste vários ângulos de lançamento e anote os resultados.",
        "Ajuste o volume de água: nem cheio, nem vazio."},
       nullptr},
      {"obsat",
       "7a1c0000-0000-4000-8000-000000000109",
       "Olimpíada Brasileira de Satélites",
       "OBSAT",
       "Astronomia",
       "https://obsat.org.br",
       true,
       true,
       false,
       true,
       false,
       "As equipes projetam um satélite em miniatura com uma missão científica, que é lançado "
       "por balão estratosférico nas fases finais.",
       {{"Fase 1", "Proposta de missão escrita."},
        {"Fase 2", "Construção e testes do protótipo."},
        {"Fase 3", "Lançamento e análise dos dados."}},
       true,
       "Níveis para o fundamental, o médio e o ensino superior.",
       "Equipes de estudantes com um professor orientador.",
       {"Comece pela pergunta científica, não pela eletrônica.",
        "Aprenda o básico de sensores e de registro de dados."},
       nullptr},
      {"obi",
       nullptr,
       "Olimpíada Brasileira de Informática",
       "OBI",
       "Informática",
       "https://olimpiada.ic.unicamp.br",
       true,
       true,
       true,
       true,
       true,
       "Olimpíada de **lógica e programação** organizada pela Unicamp. A modalidade de "
       "iniciação cobra raciocínio sem computador; a de programação pede algoritmos em C, C++, "
       "Java, Python ou JavaScript.",
       {{"Fase local", "Prova na escola ou online."},
        {"Fase estadual", "Prova para os classificados."},
        {"Fase nacional", "Prova final na Unicamp para os melhores do país."}},
       true,
       "Iniciação (nível 1 e nível 2, fundamental) e Programação (júnior, nível 1, nível 2 e "
       "sênior).",
       "Estudantes do ensino fundamental e médio; a inscrição pode ser feita pela escola ou "
       "pelo próprio estudante na modalidade de programação.",
       {"Treine no juiz online da olimpíada com as tarefas das edições anteriores.",
        "Aprenda busca binária, ordenação, grafos e programação dinâmica.",
        "Leia os limites de cada tarefa antes de escolher o algoritmo."},
       "Um programa simples que sempre funciona vale mais que um elaborado que às vezes falha."},
      {"onia",
       "7a1c0000-0000-4000-8000-000000000110",
       "Olimpíada Nacional de Inteligência Artificial",
       "ONIA",
       "Informática",
       "https://olimpiada.ai",
       true,
       true,
       true,
       false,
       false,
       "Olimpíada sobre os fundamentos da inteligência artificial: dados, estatística, lógica, "
       "ética e o funcionamento dos modelos de aprendizado de máquina.",
       {{"1ª fase", "Prova online de múltipla escolha."},
        {"2ª fase", "Prova online com problemas práticos."},
        {"Final", "Desafio presencial para os melhores colocados."}},
       false,
       "Ensino fundamental II e ensino médio.",
       "Estudantes inscritos por conta própria ou pela escola.",
       {"Revise probabilidade e leitura de gráficos.",
        "Experimente ferramentas de IA e pense sobre seus limites."},
       nullptr},
      {"obr",
       nullptr,
       "Olimpíada Brasileira de Robótica",
       "OBR",
       "Robótica",
       "https://www.obr.org.br",
       true,
       false,
       false,
       true,
       true,
       "Tem uma modalidade **teórica**, com prova sobre física, lógica e tecnologia, e uma "
       "**prática**, em que robôs autônomos percorrem uma arena de resgate.",
       {{"Modalidade teórica", "Prova na escola em dois níveis de dificuldade."},
        {"Modalidade prática",
         "Etapas regionais, estaduais e nacional com os robôs das "
         "equipes."}},
       true,
       "Níveis do 1º ano do fundamental à 3ª série do médio.",
       "Estudantes e equipes inscritos pela escola, com um professor responsável.",
       {"Na prova teórica, revise circuitos elétricos e engrenagens.",
        "Na prática, teste o robô em pistas com iluminação diferente.",
        "Divida as tarefas da equipe: montagem, programação e estratégia."},
       nullptr},
      {"tjr",
       "7a1c0000-0000-4000-8000-000000000111",
       "Torneio Juvenil de Robótica",
       "TJR",
       "Robótica",
       "https://torneiojrobotica.org",
       true,
       false,
       false,
       true,
       false,
       "Torneio com várias categorias de desafio: resgate, sumô de robôs, dança e "
       "apresentações de projetos.",
       {{"Etapas regionais", "Competições presenciais em várias cidades."},
        {"Etapa nacional", "Final com as equipes classificadas."}},
       false,
       "Categorias por idade, do fundamental ao médio.",
       "Equipes de escolas públicas e privadas.",
       {"Escolha uma categoria e leia o regulamento com atenção."},
       nullptr},
      {"mnr",
       "7a1c0000-0000-4000-8000-000000000112",
       "Mostra Nacional de Robótica",
       "MNR",
       "Robótica",
       "https://www.mnr.org.br",
       true,
       true,
       false,
       true,
       false,
       "Mostra de projetos de robótica de todo o país, da sucata reaproveitada à automação "
       "residencial. Não há prova: os trabalhos são avaliados por uma comissão.",
       {{"Submissão", "Envio de um artigo curto e de um vídeo do projeto."},
        {"Mostra", "Apresentação dos projetos selecionados."}},
       false,
       "Da educação básica ao ensino superior.",
       "Estudantes com um orientador, individualmente ou em grupo.",
       {"Documente o projeto desde o primeiro protótipo."},
       nullptr},
      {"olp",
       nullptr,
       "Olimpíada de Língua Portuguesa",
       "OLP",
       "Língua Portuguesa",
       "https://www.escrevendoofuturo.org.br",
       true,
       true,
       false,
       true,
       false,
       "Concurso de **produção de textos**: poema, memórias literárias, crônica, documentário "
       "e artigo de opinião, conforme o ano escolar.",
       {{"Etapa escolar", "Os professores escolhem os melhores textos da turma."},
        {"Etapas municipal, estadual e regional",
         "Comissões julgadoras selecionam os "
         "semifinalistas."},
        {"Etapa nacional", "Os finalistas participam de oficinas e da premiação."}},
       true,
       "Do 5º ano do fundamental à 3ª série do médio, cada ano com um gênero.",
       "Estudantes de escolas públicas com professores inscritos.",
       {"Leia muitos textos do gênero que você vai escrever.",
        "Reescreva: a primeira versão nunca é a final.",
        "Fale do lugar onde você vive, como pede o tema."},
       nullptr},
      {"obl",
       "7a1c0000-0000-4000-8000-000000000113",
       "Olimpíada Brasileira de Linguística",
       "OBL",
       "Língua Portuguesa",
       "https://obling.org",
       true,
       true,
       true,
       false,
       false,
       "Problemas de lógica sobre línguas do mundo inteiro: a partir de poucos exemplos, o "
       "estudante descobre as regras de uma língua que nunca viu.",
       {{"1ª fase", "Prova online."}, {"2ª fase", "Prova presencial com problemas abertos."}},
       false,
       "Estudantes do ensino fundamental II e do ensino médio.",
       "Qualquer estudante da educação básica, com inscrição individual.",
       {"Monte tabelas com as palavras e procure padrões.",
        "Não é preciso conhecer a língua: tudo está nos dados."},
       nullptr},
      {"onf",
       "7a1c0000-0000-4000-8000-000000000114",
       "Olimpíada Nacional de Filosofia",
       "ONF",
       "Filosofia",
       "https://www.olimpiadadefilosofia.org",
       true,
       true,
       false,
       true,
       false,
       "Cobra leitura e interpretação de textos filosóficos, argumentação e ética, com uma "
       "dissertação sobre um tema proposto.",
       {{"Etapa escolar", "Prova objetiva e dissertação."},
        {"Etapa nacional", "Debate e apresentação dos finalistas."}},
       false,
       "Ensino médio.",
       "Estudantes do ensino médio inscritos pela escola.",
       {"Leia os clássicos em trechos curtos e resuma cada argumento.",
        "Treine escrever uma tese e defendê-la em poucos parágrafos."},
       nullptr},
      {"onc",
       "7a1c0000-0000-4000-8000-000000000115",
       "Olimpíada Nacional de Ciências",
       "ONC",
       "Ciências",
       "https://onciencias.org",
       true,
       true,
       false,
       true,
       false,
       "Reúne astronomia, biologia, física, química e história da ciência em uma só prova, "
       "com questões interdisciplinares.",
       {{"1ª fase", "Prova objetiva online na escola."},
        {"2ª fase", "Prova para os classificados."}},
       true,
       "Do 6º ano do fundamental à 3ª série do médio, em cinco níveis.",
       "Estudantes de escolas inscritas.",
       {"Revise os conteúdos de ciências do seu ano e do anterior.",
        "Leia notícias de ciência: muitas questões partem de descobertas recentes."},
       nullptr},
      {"obap",
       "7a1c0000-0000-4000-8000-000000000116",
       "Olimpíada Brasileira de Agropecuária",
       "OBAP",
       "Ciências",
       "https://www.obap.com.br",
       true,
       true,
       false,
       true,
       false,
       "Olimpíada sobre produção de alimentos, solo, água, zootecnia e sustentabilidade no "
       "campo.",
       {{"Fase online", "Prova objetiva."}, {"Fase presencial", "Prova e atividade prática."}},
       false,
       "Ensino médio e ensino técnico.",
       "Estudantes do ensino médio, em especial das escolas agrícolas e técnicas.",
       {"Visite uma horta ou fazenda e pergunte como tudo funciona."},
       nullptr},
      {"obo",
       "7a1c0000-0000-4000-8000-000000000117",
       "Olimpíada Brasileira de Oceanografia",
       "OBO",
       "Ciências",
       "https://www.olimpiadadeoceanografia.org",
       true,
       true,
       true,
       false,
       false,
       "Cobra o funcionamento do oceano: correntes, marés, vida marinha, clima e a relação "
       "entre o mar e as pessoas.",
       {{"1ª fase", "Prova objetiva online."},
        {"2ª fase", "Projeto ou prova discursiva, conforme o nível."}},
       false,
       "Ensino fundamental II, ensino médio e ensino técnico.",
       "Estudantes com inscrição individual ou pela escola.",
       {"Estude o ciclo da água e a circulação atmosférica."},
       nullptr},
      {"onhb",
       nullptr,
       "Olimpíada Nacional em História do Brasil",
       "ONHB",
       nullptr,
       "https://www.olimpiadadehistoria.com.br",
       true,
       false,
       false,
       true,
       true,
       "Organizada pela Unicamp, é disputada em **equipes de três estudantes** com um "
       "professor. As fases online trazem documentos históricos, imagens e textos para "
       "analisar.",
       {{"Fases online", "Cinco fases de uma semana, com questões e uma tarefa por fase."},
        {"Final presencial", "Prova dissertativa na Unicamp para as equipes finalistas."}},
       true,
       "8º e 9º anos do fundamental e ensino médio.",
       "Equipes de três estudantes e um professor de história da mesma escola.",
       {"Dividam a leitura dos documentos entre a equipe.",
        "Discutam cada alternativa antes de responder: a pontuação cai a cada fase."},
       nullptr},
      {"obg",
       nullptr,
       "Olimpíada Brasileira de Geografia",
       "OBG",
       nullptr,
       "https://www.olimpiadadegeografia.org",
       true,
       true,
       false,
       true,
       true,
       "Cobra cartografia, geografia física, população, economia e questões ambientais do "
       "Brasil e do mundo, com muita leitura de mapas.",
       {{"Fase 1", "Prova objetiva online."},
        {"Fase 2", "Prova com questões abertas."},
        {"Fase 3", "Atividade de campo ou trabalho em equipe."}},
       false,
       "Ensino médio.",
       "Equipes de estudantes do ensino médio com um professor.",
       {"Treine escalas e coordenadas em mapas reais.",
        "Acompanhe o noticiário com um atlas aberto ao lado."},
       nullptr},
  };
  return entries;
}

// Builds the whole page from the entry alone, without the table, so the same entry gives the same
// text each time. The sections come in a fixed order: title, coverage, phases, levels, who may
// take part, preparation, optional quote and closing link. Blocks end with an empty line, which
// Markdown needs to tell a paragraph, table or list from what follows.
std::string catalogDescription(const CatalogEntry& e) {
  // The std::string around shortName is what makes the chain of plus signs work, as two C strings
  // cannot be added. For "obm" the text starts with "# OBM", an empty line and then the coverage
  // paragraph.
  std::string md = "# " + std::string(e.shortName) + "\n\n" + e.covers + "\n\n## Fases\n\n";
  // Both branches finish with an extra line break, so the next heading starts after an empty line
  // whichever layout was used.
  if (e.phaseTable) {
    // The row of dashes is required: without it Markdown renderers show the lines as plain text
    // with bars. Its two columns have to match the two cells written per phase.
    md += "| Fase | Como é |\n| --- | --- |\n";
    // The rows follow each other with no empty line between them, since one would end the table.
    // The first phase of "obmep" becomes a row with "1ª fase" in the left cell and its sentence in
    // the right one.
    for (const auto& p : e.phases) md += "| " + std::string(p.name) + " | " + p.text + " |\n";
    md += "\n";
  } else {
    // The colon sits inside the bold part. For "obm" this gives a single bullet with "Fase única
    // nacional:" in bold, followed by the sentence about the two-day test.
    for (const auto& p : e.phases) md += "- **" + std::string(p.name) + ":** " + p.text + "\n";
    md += "\n";
  }
  // Levels and participants are required texts. Building a std::string from a null pointer is
  // undefined behaviour, and there is no check here as there is for the tip.
  md += "## Níveis\n\n" + std::string(e.levels) + "\n\n";
  md += "## Quem pode participar\n\n" + std::string(e.who) + "\n\n";
  md += "## Como se preparar\n\n";
  // The items are joined by single line breaks to stay one tight list; the empty line that closes
  // it is added once, after the loop.
  for (const char* step : e.prepare) md += "- " + std::string(step) + "\n";
  md += "\n";
  // Only the first line gets the quote marker, so a tip has to be a single paragraph. The test has
  // to come first, because the string is built from the pointer.
  if (e.tip) md += "> " + std::string(e.tip) + "\n\n";
  // The rule and the link close the page whether or not there was a quote. The link label uses the
  // entry's short name, so "obmep" ends with a link reading "site oficial da OBMEP".
  md += "---\n\nRegulamento, datas e inscrições: [site oficial da " + std::string(e.shortName) +
        "](" + e.url + ").\n";
  return md;
}

// The catalog's olympiads that the bank and the onboarding did not seed, as table rows: no
// questions of theirs in the bank, open to everyone.
void seedCatalogOlympiads(CallContext& ctx) {
  // Works entry by entry and checks the table each time, so a second run inserts nothing: the rows
  // of the first run are found by their slugs.
  for (const auto& e : catalogEntries()) {
    // The null test comes first and spares the lookup for entries that have no id to insert. The
    // lookup is by slug, not by id, so a row put there earlier under another id still counts as
    // present and keeps its values. For "canguru", which has an id, the row is added only if no
    // row with that slug exists; for "obmep" the loop moves on at once.
    if (!e.id || !ctx.select("olympiads", Json{{"slug", e.slug}}).empty()) continue;
    // The id is known to be non-null here thanks to the check above. The keys are the column names
    // that the document later reads back, so id, name, short_name and has_questions have to keep
    // their spelling in both places. has_questions is a fixed false, which agrees with the flag of
    // the entries that carry an id.
    ctx.insert("olympiads", Json{{"id", e.id},
                                 {"slug", e.slug},
                                 {"name", e.name},
                                 {"short_name", e.shortName},
                                 {"area", e.area ? Json(e.area) : Json(nullptr)},
                                 {"official_url", e.url},
                                 {"active", e.active},
                                 {"is_free", e.isFree},
                                 {"insc_aluno", e.inscAluno},
                                 {"insc_escola", e.inscEscola},
                                 {"has_questions", false},
                                 {"restricted", false}});
  }
}

// Joins the catalog with the table each time it is called, so a changed name or has_questions in
// the table shows up in the next answer. The table decides which entries appear and gives their
// identity; the texts, area, address and enrolment flags come from the catalog. The second
// argument is ignored, so the full list is returned whatever it holds.
Json catalogDocument(CallContext& ctx, const std::map<std::string, std::string>&) {
  // An index by slug, built from one read of the table, instead of one query per entry. Its
  // alphabetical order does not reach the result.
  std::map<std::string, Json> table;
  // Takes a non-const reference because the row is moved into the index below. Rows whose slug is
  // not in the catalog are indexed too, but nothing asks for them and they are left out of the
  // answer.
  for (auto& row : ctx.select("olympiads")) {
    // Copied out before the row is moved, so the key does not depend on a row that has given up
    // its content. A row without a slug falls back to the default instead of failing.
    const std::string slug = row.value("slug", std::string());
    // If two rows shared a slug, the later one would replace the earlier one.
    table[slug] = std::move(row);
  }
  // Created as an array from the start, so that with no matching rows the answer is an empty list
  // and not null.
  Json out = Json::array();
  // Goes through the catalog and not the index, which is what fixes the order of the list.
  for (const auto& e : catalogEntries()) {
    auto known = table.find(e.slug);
    // Reached by an entry without an id whose row no other seed has inserted. Skipping it keeps an
    // olympiad off the list when there is no table id to publish for it.
    if (known == table.end()) continue;  // never listed without its row
    // A const reference avoids copying the row; the index outlives the loop, so it stays valid.
    // Being const, its operator[] cannot add a missing key, so the row must really hold id, name
    // and short_name.
    const Json& t = known->second;
    Json row = Json::object();
    // Taken from the table and not from the entry, whose id may be null or differ from the stored
    // one. This is the id under which the olympiad can be found in the table.
    row["id"] = t["id"];
    row["slug"] = e.slug;
    row["name"] = t["name"];
    row["short_name"] = t["short_name"];
    // Both arms are wrapped in Json to give the conditional one common type, and the test keeps a
    // null pointer from being turned into a string. "onhb" and "obg" take the null branch.
    row["area"] = e.area ? Json(e.area) : Json(nullptr);
    row["official_url"] = e.url;
    row["active"] = e.active;
    row["is_free"] = e.isFree;
    row["insc_aluno"] = e.inscAluno;
    row["insc_escola"] = e.inscEscola;
    // The table has the last word and the entry's flag is used only if the column is missing. A
    // row seeded by this code always has the column, set to false.
    row["has_questions"] = t.value("has_questions", e.hasQuestions);
    // Generated for each listed entry on every call. Its title uses the catalog's short name,
    // while the short_name field above comes from the table.
    row["description_md"] = catalogDescription(e);
    // Both timestamps are constants shared by all the olympiads, so they neither vary between runs
    // nor tell when an entry's text was changed.
    row["created_at"] = "2025-01-06T12:00:00Z";
    row["updated_at"] = "2025-02-03T12:00:00Z";
    // The row is moved because it is not used again; the next turn of the loop builds a new one.
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace

// The only function here visible outside, as the rest sits in an unnamed namespace. It has to be
// called after the other seeds of the table are registered: the slug check sees just the rows
// already there, so running too early would insert this catalog's id for an olympiad that another
// seed also provides.
void registerOlympiadCatalog(Registry& registry) {
  // The handler reads the table when it is called, not at registration, so this line can come
  // before the seed is added.
  registry.addDataRoute("/olympiads", catalogDocument);
  // After the bank's and the onboarding's seeds: their rows keep their ids.
  registry.addSeed(seedCatalogOlympiads);
}

}  // namespace devbackend
