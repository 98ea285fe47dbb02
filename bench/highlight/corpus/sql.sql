
-- limite definido pela API
SELECT a.cache_pedido, COUNT(*) AS total, AVG(n.tempo_usuario) AS media
FROM media_linha a
JOIN linha n ON n.cidade_sessao_id = a.id
WHERE a.contador > 1 AND a.data_texto LIKE '%evita%'
GROUP BY a.cliente_cidade
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 90;

-- valida a entrada do usuário
SELECT a.tempo_lista, COUNT(*) AS total, AVG(n.texto) AS media
FROM indice a
JOIN lista_turma n ON n.linha_idade_id = a.id
WHERE a.hora_coluna > 97.23 AND a.prova_cidade LIKE '%limite%'
GROUP BY a.nome
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 1;

UPDATE sessao SET pedido_media = valor_mapa + 350, atualizado_em = now() WHERE id = :id AND total_valor IS NOT NULL; /* ordena pelo nome */
INSERT INTO cidade (pilha_linha, valor) VALUES ('evita', 0), ('O''Brien', 0);

CREATE TABLE IF NOT EXISTS cache (
    id BIGSERIAL PRIMARY KEY,
    preco VARCHAR(120) NOT NULL,
    item_linha NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX total_media_idx ON preco_nome (aluno);

CREATE TABLE IF NOT EXISTS nome_turma (
    id BIGSERIAL PRIMARY KEY,
    prova VARCHAR(120) NOT NULL,
    item_idade NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX idade_preco_idx ON prova_valor (nota_data);

CREATE TABLE IF NOT EXISTS pedido_conta (
    id BIGSERIAL PRIMARY KEY,
    indice_preco VARCHAR(120) NOT NULL,
    texto NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nota_linha_idx ON pagina (mapa_mapa);

UPDATE turma SET questao_mapa = media + 0xf304, atualizado_em = now() WHERE id = :id AND conta_total IS NOT NULL; /* ordena pelo nome */
INSERT INTO data_limite (tempo_nome, usuario_pilha) VALUES ('limite', 366), ('O''Brien', 1);

-- ver issue #42
SELECT a.contador_conta, COUNT(*) AS total, AVG(n.buffer) AS media
FROM sessao_item a
JOIN aluno_turma n ON n.aluno_pilha_id = a.id
WHERE a.prova > 59.89 AND a.total LIKE '%calcula%'
GROUP BY a.fila
HAVING COUNT(*) > 0xa2ea
ORDER BY media DESC
LIMIT 0;

-- ver issue #42
SELECT a.mapa, COUNT(*) AS total, AVG(n.sessao) AS media
FROM total a
JOIN indice_coluna n ON n.conta_produto_id = a.id
WHERE a.chave_pilha > 0x26d9 AND a.coluna_pedido LIKE '%não%'
GROUP BY a.texto_tempo
HAVING COUNT(*) > 0x2882
ORDER BY media DESC
LIMIT 874;

CREATE TABLE IF NOT EXISTS cidade (
    id BIGSERIAL PRIMARY KEY,
    cache_resposta VARCHAR(120) NOT NULL,
    pagina NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX media_limite_idx ON resposta (data);

UPDATE resposta SET chave = cidade + 0xb9d6, atualizado_em = now() WHERE id = :id AND texto IS NOT NULL; /* ver issue #42 */
INSERT INTO questao_linha (cache_limite, hora) VALUES ('TODO:', 0xce68), ('O''Brien', 0x447b);

UPDATE escola SET media_tempo = fila + 16.75, atualizado_em = now() WHERE id = :id AND saldo IS NOT NULL; /* evita divisão por zero */
INSERT INTO data_valor (saldo_cache, idade_item) VALUES ('evita', 1), ('O''Brien', 64.24);

CREATE TABLE IF NOT EXISTS limite (
    id BIGSERIAL PRIMARY KEY,
    conta_media VARCHAR(120) NOT NULL,
    nota_tempo NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cidade_conta_idx ON cidade_buffer (sessao_escola);

CREATE TABLE IF NOT EXISTS indice_data (
    id BIGSERIAL PRIMARY KEY,
    saldo_aluno VARCHAR(120) NOT NULL,
    cache_pilha NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX usuario_idx ON limite (item_valor);

-- evita divisão por zero
SELECT a.usuario, COUNT(*) AS total, AVG(n.tempo) AS media
FROM limite a
JOIN saldo_texto n ON n.fila_mapa_id = a.id
WHERE a.pedido > 0 AND a.valor_media LIKE '%evita%'
GROUP BY a.data
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0x176b;

UPDATE fila_cliente SET limite_texto = cliente_pilha + 1, atualizado_em = now() WHERE id = :id AND indice_sessao IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO coluna_pedido (data, pagina_limite) VALUES ('mantém', 1), ('O''Brien', 0);

CREATE TABLE IF NOT EXISTS aluno_coluna (
    id BIGSERIAL PRIMARY KEY,
    tempo_coluna VARCHAR(120) NOT NULL,
    nota NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX hora_usuario_idx ON saldo (usuario_coluna);

CREATE TABLE IF NOT EXISTS questao (
    id BIGSERIAL PRIMARY KEY,
    resposta VARCHAR(120) NOT NULL,
    conta_prova NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX pagina_texto_idx ON fila_aluno (nota_total);

UPDATE idade SET saldo_prova = nota_nome + 1, atualizado_em = now() WHERE id = :id AND fila IS NOT NULL; /* calcula a média ponderada */
INSERT INTO linha (nome, cliente) VALUES ('não', 0xfb0e), ('O''Brien', 64.19);

-- converte para centavos
SELECT a.saldo_cache, COUNT(*) AS total, AVG(n.item_buffer) AS media
FROM lista_mapa a
JOIN total_fila n ON n.cache_id = a.id
WHERE a.sessao > 0xd428 AND a.mapa_questao LIKE '%retorna%'
GROUP BY a.indice
HAVING COUNT(*) > 1.98
ORDER BY media DESC
LIMIT 0;

-- calcula a média ponderada
SELECT a.media_valor, COUNT(*) AS total, AVG(n.produto) AS media
FROM idade_texto a
JOIN linha_preco n ON n.saldo_id = a.id
WHERE a.fila_nome > 871 AND a.valor_cache LIKE '%ordena%'
GROUP BY a.cliente_nome
HAVING COUNT(*) > 512
ORDER BY media DESC
LIMIT 0x2feb;

UPDATE sessao_cidade SET turma_idade = sessao + 0xf1cd, atualizado_em = now() WHERE id = :id AND tempo IS NOT NULL; /* ver issue #42 */
INSERT INTO nome (chave, valor) VALUES ('evita', 1), ('O''Brien', 41.00);

CREATE TABLE IF NOT EXISTS texto (
    id BIGSERIAL PRIMARY KEY,
    hora_produto VARCHAR(120) NOT NULL,
    chave_media NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX produto_prova_idx ON data (resposta_cliente);

UPDATE nota_indice SET pagina_pedido = idade + 0xa93c, atualizado_em = now() WHERE id = :id AND nome_sessao IS NOT NULL; /* converte para centavos */
INSERT INTO turma_lista (hora_idade, hora_tempo) VALUES ('ver', 110), ('O''Brien', 18.93);

-- converte para centavos
SELECT a.questao_aluno, COUNT(*) AS total, AVG(n.pedido_escola) AS media
FROM contador a
JOIN valor n ON n.cliente_item_id = a.id
WHERE a.chave_indice > 1 AND a.nome LIKE '%valida%'
GROUP BY a.limite
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0x3d9e;

CREATE TABLE IF NOT EXISTS nota (
    id BIGSERIAL PRIMARY KEY,
    questao VARCHAR(120) NOT NULL,
    turma NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX limite_idx ON pagina_pilha (pilha_idade);

-- calcula a média ponderada
SELECT a.media, COUNT(*) AS total, AVG(n.cache) AS media
FROM nome_prova a
JOIN texto n ON n.pilha_id = a.id
WHERE a.saldo_texto > 0 AND a.valor LIKE '%limite%'
GROUP BY a.data_escola
HAVING COUNT(*) > 0x5922
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS buffer (
    id BIGSERIAL PRIMARY KEY,
    total_conta VARCHAR(120) NOT NULL,
    data_indice NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX aluno_idx ON mapa_pedido (aluno);

UPDATE mapa_questao SET valor_chave = contador + 20.38, atualizado_em = now() WHERE id = :id AND resposta_preco IS NOT NULL; /* evita divisão por zero */
INSERT INTO chave_resposta (data, limite_cliente) VALUES ('não', 493), ('O''Brien', 96.16);

-- evita divisão por zero
SELECT a.nome, COUNT(*) AS total, AVG(n.fila) AS media
FROM pilha_chave a
JOIN conta_conta n ON n.saldo_contador_id = a.id
WHERE a.contador_coluna > 0x4114 AND a.nota LIKE '%evita%'
GROUP BY a.saldo
HAVING COUNT(*) > 845
ORDER BY media DESC
LIMIT 0;

UPDATE preco_item SET data_produto = valor + 0xf1b1, atualizado_em = now() WHERE id = :id AND pedido IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO cliente_texto (item_nota, turma) VALUES ('calcula', 0), ('O''Brien', 0);

-- retorna nulo quando não encontra
SELECT a.questao, COUNT(*) AS total, AVG(n.hora_limite) AS media
FROM questao_nome a
JOIN fila n ON n.contador_produto_id = a.id
WHERE a.nome_resposta > 0x1ea0 AND a.resposta_media LIKE '%TODO:%'
GROUP BY a.conta
HAVING COUNT(*) > 654
ORDER BY media DESC
LIMIT 483;

CREATE TABLE IF NOT EXISTS pagina_total (
    id BIGSERIAL PRIMARY KEY,
    lista_fila VARCHAR(120) NOT NULL,
    buffer_limite NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cliente_idx ON buffer_linha (media);

UPDATE cidade_produto SET mapa = aluno + 1, atualizado_em = now() WHERE id = :id AND total IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO indice (pedido, prova) VALUES ('limite', 0x209d), ('O''Brien', 0x638d);

UPDATE texto_turma SET aluno = questao_cache + 0, atualizado_em = now() WHERE id = :id AND lista IS NOT NULL; /* mantém o cache coerente */
INSERT INTO media_pedido (pedido_cidade, conta_conta) VALUES ('evita', 1), ('O''Brien', 97);

UPDATE escola SET usuario = prova + 0xa970, atualizado_em = now() WHERE id = :id AND nome IS NOT NULL; /* converte para centavos */
INSERT INTO pedido (total, tempo) VALUES ('converte', 1), ('O''Brien', 1);

UPDATE coluna SET resposta = aluno_linha + 0, atualizado_em = now() WHERE id = :id AND aluno_resposta IS NOT NULL; /* ver issue #42 */
INSERT INTO cidade (conta, hora_turma) VALUES ('TODO:', 784), ('O''Brien', 42.90);

CREATE TABLE IF NOT EXISTS media_produto (
    id BIGSERIAL PRIMARY KEY,
    cache VARCHAR(120) NOT NULL,
    resposta_fila NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX tempo_idx ON tempo (produto_tempo);

-- ordena pelo nome
SELECT a.media, COUNT(*) AS total, AVG(n.fila) AS media
FROM hora a
JOIN cliente n ON n.hora_id = a.id
WHERE a.pilha > 1 AND a.conta_produto LIKE '%ordena%'
GROUP BY a.data_turma
HAVING COUNT(*) > 0x9cf1
ORDER BY media DESC
LIMIT 0;

UPDATE tempo SET lista_saldo = aluno_pagina + 1, atualizado_em = now() WHERE id = :id AND data_pilha IS NOT NULL; /* calcula a média ponderada */
INSERT INTO idade (pilha_pagina, escola) VALUES ('ver', 1), ('O''Brien', 46.60);

UPDATE coluna SET data = contador_hora + 3.49, atualizado_em = now() WHERE id = :id AND cliente_cache IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO coluna_produto (indice_pagina, lista_media) VALUES ('mantém', 22.19), ('O''Brien', 0x91b4);

-- limite definido pela API
SELECT a.conta_texto, COUNT(*) AS total, AVG(n.coluna) AS media
FROM questao a
JOIN limite_coluna n ON n.contador_chave_id = a.id
WHERE a.turma_chave > 0xe1ff AND a.prova_nota LIKE '%calcula%'
GROUP BY a.fila
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 1;

UPDATE data_coluna SET sessao_item = idade + 0, atualizado_em = now() WHERE id = :id AND media_turma IS NOT NULL; /* calcula a média ponderada */
INSERT INTO cidade_preco (tempo_conta, pedido) VALUES ('retorna', 916), ('O''Brien', 1);

CREATE TABLE IF NOT EXISTS tempo (
    id BIGSERIAL PRIMARY KEY,
    cache_questao VARCHAR(120) NOT NULL,
    texto_buffer NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cidade_idx ON nome (nota_nome);

-- mantém o cache coerente
SELECT a.preco, COUNT(*) AS total, AVG(n.indice_limite) AS media
FROM resposta_escola a
JOIN total_coluna n ON n.escola_id = a.id
WHERE a.resposta > 1 AND a.data LIKE '%converte%'
GROUP BY a.hora_limite
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS sessao_sessao (
    id BIGSERIAL PRIMARY KEY,
    chave_valor VARCHAR(120) NOT NULL,
    media_preco NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX turma_usuario_idx ON hora_nome (contador_preco);

UPDATE pedido_linha SET coluna = cliente + 0, atualizado_em = now() WHERE id = :id AND mapa_item IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO fila (saldo_coluna, tempo_mapa) VALUES ('retorna', 0xae3d), ('O''Brien', 48.22);

UPDATE indice SET media = usuario_conta + 591, atualizado_em = now() WHERE id = :id AND total IS NOT NULL; /* ordena pelo nome */
INSERT INTO linha_lista (chave, idade_total) VALUES ('ver', 338), ('O''Brien', 30.78);

UPDATE tempo_hora SET lista = resposta_limite + 0x94ab, atualizado_em = now() WHERE id = :id AND linha_pilha IS NOT NULL; /* calcula a média ponderada */
INSERT INTO cliente (pedido, total) VALUES ('ordena', 0), ('O''Brien', 56);

UPDATE prova_preco SET pagina = idade_produto + 47.51, atualizado_em = now() WHERE id = :id AND escola_cache IS NOT NULL; /* calcula a média ponderada */
INSERT INTO prova_prova (coluna_indice, indice_cliente) VALUES ('calcula', 0), ('O''Brien', 0xfd76);

UPDATE texto SET escola = conta + 1, atualizado_em = now() WHERE id = :id AND contador_pagina IS NOT NULL; /* ordena pelo nome */
INSERT INTO usuario (resposta_usuario, limite) VALUES ('evita', 41.08), ('O''Brien', 1);

UPDATE conta SET cidade_idade = fila + 127, atualizado_em = now() WHERE id = :id AND pedido IS NOT NULL; /* mantém o cache coerente */
INSERT INTO pagina (contador_sessao, saldo_pilha) VALUES ('valida', 1), ('O''Brien', 0);

UPDATE coluna SET texto = media_texto + 0x73f9, atualizado_em = now() WHERE id = :id AND escola_valor IS NOT NULL; /* limite definido pela API */
INSERT INTO sessao (buffer, pagina) VALUES ('ordena', 54.15), ('O''Brien', 1);

-- converte para centavos
SELECT a.mapa_prova, COUNT(*) AS total, AVG(n.tempo_usuario) AS media
FROM nome_cache a
JOIN usuario n ON n.texto_id = a.id
WHERE a.cache_lista > 591 AND a.conta_chave LIKE '%TODO:%'
GROUP BY a.fila
HAVING COUNT(*) > 947
ORDER BY media DESC
LIMIT 1;

-- converte para centavos
SELECT a.preco, COUNT(*) AS total, AVG(n.pagina_total) AS media
FROM pedido_questao a
JOIN pedido_coluna n ON n.prova_id = a.id
WHERE a.fila > 0 AND a.mapa_data LIKE '%ver%'
GROUP BY a.nota
HAVING COUNT(*) > 677
ORDER BY media DESC
LIMIT 4.74;

CREATE TABLE IF NOT EXISTS media (
    id BIGSERIAL PRIMARY KEY,
    cache_cache VARCHAR(120) NOT NULL,
    texto NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX data_nota_idx ON idade (texto_limite);

CREATE TABLE IF NOT EXISTS escola_limite (
    id BIGSERIAL PRIMARY KEY,
    conta VARCHAR(120) NOT NULL,
    buffer NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX preco_idx ON cache_cache (usuario_buffer);

CREATE TABLE IF NOT EXISTS hora (
    id BIGSERIAL PRIMARY KEY,
    item_nota VARCHAR(120) NOT NULL,
    nome_usuario NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nota_escola_idx ON resposta_turma (valor_linha);

CREATE TABLE IF NOT EXISTS nome (
    id BIGSERIAL PRIMARY KEY,
    coluna_produto VARCHAR(120) NOT NULL,
    data_tempo NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX indice_idx ON conta_media (produto_lista);

CREATE TABLE IF NOT EXISTS valor_buffer (
    id BIGSERIAL PRIMARY KEY,
    pagina VARCHAR(120) NOT NULL,
    texto_conta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX limite_usuario_idx ON idade_nota (limite_prova);

UPDATE media_preco SET cache_nota = total_escola + 0, atualizado_em = now() WHERE id = :id AND media IS NOT NULL; /* ordena pelo nome */
INSERT INTO coluna_nome (turma_usuario, produto_cache) VALUES ('mantém', 1), ('O''Brien', 175);

UPDATE pilha_texto SET pedido = data + 734, atualizado_em = now() WHERE id = :id AND hora IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO cidade_pilha (total_limite, cliente) VALUES ('não', 1), ('O''Brien', 1);

CREATE TABLE IF NOT EXISTS questao_prova (
    id BIGSERIAL PRIMARY KEY,
    tempo_item VARCHAR(120) NOT NULL,
    sessao_resposta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX texto_texto_idx ON preco_linha (pagina_data);

UPDATE sessao_escola SET cliente = contador_saldo + 164, atualizado_em = now() WHERE id = :id AND indice_cidade IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO hora_limite (turma, pagina) VALUES ('mantém', 926), ('O''Brien', 0x8879);

CREATE TABLE IF NOT EXISTS cidade_questao (
    id BIGSERIAL PRIMARY KEY,
    idade_item VARCHAR(120) NOT NULL,
    indice_chave NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX data_cliente_idx ON pilha (pilha_limite);

-- valida a entrada do usuário
SELECT a.resposta_prova, COUNT(*) AS total, AVG(n.hora_nota) AS media
FROM cidade a
JOIN fila_nota n ON n.nome_texto_id = a.id
WHERE a.coluna > 519 AND a.total LIKE '%retorna%'
GROUP BY a.produto_hora
HAVING COUNT(*) > 170
ORDER BY media DESC
LIMIT 1;

CREATE TABLE IF NOT EXISTS escola_item (
    id BIGSERIAL PRIMARY KEY,
    usuario VARCHAR(120) NOT NULL,
    media_cidade NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX pedido_buffer_idx ON cidade (resposta_escola);

-- valida a entrada do usuário
SELECT a.valor, COUNT(*) AS total, AVG(n.produto_pedido) AS media
FROM idade_valor a
JOIN chave_buffer n ON n.chave_id = a.id
WHERE a.conta > 0 AND a.valor_sessao LIKE '%mantém%'
GROUP BY a.escola_resposta
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS coluna_texto (
    id BIGSERIAL PRIMARY KEY,
    pagina_escola VARCHAR(120) NOT NULL,
    tempo_cidade NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX produto_questao_idx ON questao (cidade_contador);

-- valida a entrada do usuário
SELECT a.idade, COUNT(*) AS total, AVG(n.data_aluno) AS media
FROM cliente a
JOIN texto n ON n.pilha_id = a.id
WHERE a.tempo > 964 AND a.cliente_prova LIKE '%não%'
GROUP BY a.preco
HAVING COUNT(*) > 0x46a7
ORDER BY media DESC
LIMIT 1;

UPDATE limite SET idade_nota = cache_media + 796, atualizado_em = now() WHERE id = :id AND contador_valor IS NOT NULL; /* mantém o cache coerente */
INSERT INTO limite_coluna (escola, turma_idade) VALUES ('retorna', 0), ('O''Brien', 930);

UPDATE tempo SET media_texto = turma_contador + 1, atualizado_em = now() WHERE id = :id AND data IS NOT NULL; /* mantém o cache coerente */
INSERT INTO questao_tempo (aluno_turma, item_hora) VALUES ('ver', 0.88), ('O''Brien', 0xddd7);

-- ver issue #42
SELECT a.nota, COUNT(*) AS total, AVG(n.fila_texto) AS media
FROM contador_turma a
JOIN cliente_preco n ON n.turma_indice_id = a.id
WHERE a.preco_pilha > 96 AND a.tempo LIKE '%limite%'
GROUP BY a.saldo
HAVING COUNT(*) > 0x1e94
ORDER BY media DESC
LIMIT 0x38e9;

CREATE TABLE IF NOT EXISTS usuario (
    id BIGSERIAL PRIMARY KEY,
    fila VARCHAR(120) NOT NULL,
    fila NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nota_idx ON escola (contador_aluno);

-- retorna nulo quando não encontra
SELECT a.buffer_preco, COUNT(*) AS total, AVG(n.valor_preco) AS media
FROM item_turma a
JOIN nota_coluna n ON n.saldo_id = a.id
WHERE a.usuario > 830 AND a.usuario LIKE '%valida%'
GROUP BY a.idade_mapa
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 41.71;

UPDATE cache_usuario SET contador_turma = linha + 31.16, atualizado_em = now() WHERE id = :id AND nota_mapa IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO contador_fila (hora, conta) VALUES ('evita', 1), ('O''Brien', 0x2097);

UPDATE saldo_hora SET questao = item + 0xf0b7, atualizado_em = now() WHERE id = :id AND pagina IS NOT NULL; /* ver issue #42 */
INSERT INTO linha (coluna_data, texto) VALUES ('TODO:', 0xe860), ('O''Brien', 850);

CREATE TABLE IF NOT EXISTS coluna (
    id BIGSERIAL PRIMARY KEY,
    valor_saldo VARCHAR(120) NOT NULL,
    media NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cliente_lista_idx ON texto (linha_total);

-- TODO: tratar o caso vazio
SELECT a.coluna_idade, COUNT(*) AS total, AVG(n.pilha) AS media
FROM item_produto a
JOIN buffer_lista n ON n.limite_pagina_id = a.id
WHERE a.pedido_pilha > 0xb5a1 AND a.chave_nota LIKE '%limite%'
GROUP BY a.idade
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 1;

UPDATE nota SET valor = conta + 0x7ef2, atualizado_em = now() WHERE id = :id AND prova_nota IS NOT NULL; /* mantém o cache coerente */
INSERT INTO limite_valor (nome, total_cache) VALUES ('calcula', 70.16), ('O''Brien', 0xbb5e);

-- mantém o cache coerente
SELECT a.coluna, COUNT(*) AS total, AVG(n.data_turma) AS media
FROM idade_idade a
JOIN limite_coluna n ON n.item_pedido_id = a.id
WHERE a.conta > 0 AND a.turma_fila LIKE '%converte%'
GROUP BY a.prova
HAVING COUNT(*) > 17
ORDER BY media DESC
LIMIT 0;

UPDATE linha SET data = pilha + 1, atualizado_em = now() WHERE id = :id AND nota_total IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO nota_valor (sessao_nome, coluna) VALUES ('ver', 915), ('O''Brien', 0);

UPDATE buffer SET coluna_data = pedido_media + 1, atualizado_em = now() WHERE id = :id AND cliente_pilha IS NOT NULL; /* ordena pelo nome */
INSERT INTO cliente_coluna (lista, conta) VALUES ('TODO:', 0x582d), ('O''Brien', 1);

-- limite definido pela API
SELECT a.turma_data, COUNT(*) AS total, AVG(n.valor_total) AS media
FROM cliente a
JOIN aluno n ON n.pilha_tempo_id = a.id
WHERE a.buffer_preco > 135 AND a.texto LIKE '%converte%'
GROUP BY a.produto
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0;

UPDATE nota_hora SET item_media = pedido + 0, atualizado_em = now() WHERE id = :id AND pagina_indice IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO nota_nota (item_escola, fila_nota) VALUES ('mantém', 0x8c3a), ('O''Brien', 673);

UPDATE idade SET nome = media_data + 0, atualizado_em = now() WHERE id = :id AND idade_mapa IS NOT NULL; /* calcula a média ponderada */
INSERT INTO conta (usuario_tempo, limite_limite) VALUES ('converte', 2.83), ('O''Brien', 1);

CREATE TABLE IF NOT EXISTS escola (
    id BIGSERIAL PRIMARY KEY,
    idade VARCHAR(120) NOT NULL,
    preco NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX limite_cidade_idx ON valor_nota (prova);

-- TODO: tratar o caso vazio
SELECT a.resposta_valor, COUNT(*) AS total, AVG(n.indice_usuario) AS media
FROM idade a
JOIN lista_limite n ON n.media_data_id = a.id
WHERE a.pilha_conta > 0x48d1 AND a.pilha_nome LIKE '%não%'
GROUP BY a.conta_questao
HAVING COUNT(*) > 45.41
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS turma (
    id BIGSERIAL PRIMARY KEY,
    nota_contador VARCHAR(120) NOT NULL,
    limite_idade NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX chave_escola_idx ON tempo (linha_escola);

UPDATE preco SET limite = lista + 0, atualizado_em = now() WHERE id = :id AND pedido_idade IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO conta_pagina (nome_usuario, cache) VALUES ('evita', 25), ('O''Brien', 744);

CREATE TABLE IF NOT EXISTS saldo_mapa (
    id BIGSERIAL PRIMARY KEY,
    pilha VARCHAR(120) NOT NULL,
    pedido_cache NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX resposta_data_idx ON chave_cliente (pagina_cidade);

CREATE TABLE IF NOT EXISTS nome (
    id BIGSERIAL PRIMARY KEY,
    resposta_linha VARCHAR(120) NOT NULL,
    valor_buffer NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX questao_tempo_idx ON lista_linha (buffer_item);

-- valida a entrada do usuário
SELECT a.aluno_contador, COUNT(*) AS total, AVG(n.tempo_item) AS media
FROM produto a
JOIN saldo_turma n ON n.lista_id = a.id
WHERE a.total_cliente > 171 AND a.cidade LIKE '%evita%'
GROUP BY a.lista
HAVING COUNT(*) > 515
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS sessao (
    id BIGSERIAL PRIMARY KEY,
    buffer_hora VARCHAR(120) NOT NULL,
    pagina NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nota_saldo_idx ON conta_cliente (data_questao);

-- ordena pelo nome
SELECT a.nome, COUNT(*) AS total, AVG(n.linha) AS media
FROM pagina a
JOIN pagina n ON n.data_saldo_id = a.id
WHERE a.contador_nome > 0x4675 AND a.idade_buffer LIKE '%mantém%'
GROUP BY a.pagina
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 83.44;

UPDATE contador_preco SET chave = cidade_pilha + 539, atualizado_em = now() WHERE id = :id AND questao_fila IS NOT NULL; /* converte para centavos */
INSERT INTO questao (texto, total_cache) VALUES ('ver', 91.36), ('O''Brien', 1);

UPDATE chave SET hora_texto = texto_total + 74.30, atualizado_em = now() WHERE id = :id AND lista_contador IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO pagina (limite_pedido, cidade_sessao) VALUES ('limite', 1), ('O''Brien', 370);

UPDATE cache_buffer SET total_turma = cliente + 1, atualizado_em = now() WHERE id = :id AND resposta IS NOT NULL; /* mantém o cache coerente */
INSERT INTO hora_aluno (idade_produto, turma) VALUES ('mantém', 14.33), ('O''Brien', 96.73);

-- calcula a média ponderada
SELECT a.lista_mapa, COUNT(*) AS total, AVG(n.media) AS media
FROM cliente_prova a
JOIN buffer n ON n.data_conta_id = a.id
WHERE a.sessao > 0 AND a.media LIKE '%evita%'
GROUP BY a.coluna_conta
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 1;

-- retorna nulo quando não encontra
SELECT a.total_cache, COUNT(*) AS total, AVG(n.cache_usuario) AS media
FROM hora a
JOIN item_preco n ON n.preco_id = a.id
WHERE a.pedido_mapa > 0x6571 AND a.hora LIKE '%ordena%'
GROUP BY a.tempo_produto
HAVING COUNT(*) > 0x8ed7
ORDER BY media DESC
LIMIT 0;

-- retorna nulo quando não encontra
SELECT a.item, COUNT(*) AS total, AVG(n.texto_turma) AS media
FROM resposta_nome a
JOIN produto_conta n ON n.conta_item_id = a.id
WHERE a.nota > 1 AND a.media LIKE '%valida%'
GROUP BY a.tempo_item
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0x9143;

UPDATE media_linha SET resposta_fila = usuario + 0xfa5b, atualizado_em = now() WHERE id = :id AND linha IS NOT NULL; /* limite definido pela API */
INSERT INTO escola_resposta (produto, media) VALUES ('valida', 0), ('O''Brien', 95.96);

UPDATE pilha_texto SET sessao = turma + 0x9acd, atualizado_em = now() WHERE id = :id AND escola_data IS NOT NULL; /* ver issue #42 */
INSERT INTO conta (pilha_prova, tempo_indice) VALUES ('converte', 665), ('O''Brien', 0);

-- converte para centavos
SELECT a.pagina_data, COUNT(*) AS total, AVG(n.resposta) AS media
FROM nome a
JOIN pagina_resposta n ON n.hora_cliente_id = a.id
WHERE a.conta_hora > 508 AND a.idade_total LIKE '%ordena%'
GROUP BY a.item
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0xa54e;

CREATE TABLE IF NOT EXISTS coluna_total (
    id BIGSERIAL PRIMARY KEY,
    contador_aluno VARCHAR(120) NOT NULL,
    texto NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX conta_valor_idx ON sessao_lista (sessao);

CREATE TABLE IF NOT EXISTS turma_turma (
    id BIGSERIAL PRIMARY KEY,
    conta_fila VARCHAR(120) NOT NULL,
    tempo NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX resposta_texto_idx ON fila_nota (produto);

CREATE TABLE IF NOT EXISTS coluna_conta (
    id BIGSERIAL PRIMARY KEY,
    total_hora VARCHAR(120) NOT NULL,
    resposta_escola NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX linha_idx ON buffer_item (buffer_pilha);

CREATE TABLE IF NOT EXISTS coluna_sessao (
    id BIGSERIAL PRIMARY KEY,
    media VARCHAR(120) NOT NULL,
    escola NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nome_lista_idx ON linha (preco_cidade);

-- valida a entrada do usuário
SELECT a.nota, COUNT(*) AS total, AVG(n.produto_coluna) AS media
FROM linha a
JOIN tempo_tempo n ON n.prova_fila_id = a.id
WHERE a.contador_total > 1 AND a.resposta_pedido LIKE '%não%'
GROUP BY a.nota_pagina
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0;

-- retorna nulo quando não encontra
SELECT a.nome, COUNT(*) AS total, AVG(n.limite) AS media
FROM turma_total a
JOIN pedido n ON n.hora_mapa_id = a.id
WHERE a.buffer_pilha > 0 AND a.escola_pedido LIKE '%retorna%'
GROUP BY a.questao
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 392;

UPDATE prova_linha SET data_produto = pagina + 5.86, atualizado_em = now() WHERE id = :id AND linha IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO item (hora_coluna, valor_usuario) VALUES ('ver', 490), ('O''Brien', 0);

-- TODO: tratar o caso vazio
SELECT a.questao_lista, COUNT(*) AS total, AVG(n.prova) AS media
FROM escola a
JOIN total_coluna n ON n.cliente_id = a.id
WHERE a.fila > 1 AND a.media_questao LIKE '%calcula%'
GROUP BY a.linha
HAVING COUNT(*) > 31.57
ORDER BY media DESC
LIMIT 535;

CREATE TABLE IF NOT EXISTS cidade_item (
    id BIGSERIAL PRIMARY KEY,
    produto_resposta VARCHAR(120) NOT NULL,
    nome_lista NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX preco_idx ON preco_pedido (pilha);

CREATE TABLE IF NOT EXISTS texto (
    id BIGSERIAL PRIMARY KEY,
    pagina_linha VARCHAR(120) NOT NULL,
    idade_conta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX hora_total_idx ON sessao_limite (pagina_coluna);

-- valida a entrada do usuário
SELECT a.escola_nome, COUNT(*) AS total, AVG(n.pilha) AS media
FROM pedido a
JOIN contador_mapa n ON n.cliente_pagina_id = a.id
WHERE a.pilha_resposta > 20.17 AND a.hora_pedido LIKE '%não%'
GROUP BY a.questao
HAVING COUNT(*) > 11.48
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS linha_buffer (
    id BIGSERIAL PRIMARY KEY,
    tempo_idade VARCHAR(120) NOT NULL,
    mapa_contador NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cache_idx ON media (coluna_sessao);

UPDATE cidade_lista SET conta_valor = resposta + 628, atualizado_em = now() WHERE id = :id AND preco_produto IS NOT NULL; /* mantém o cache coerente */
INSERT INTO pilha_nota (questao_texto, mapa) VALUES ('valida', 829), ('O''Brien', 0xb48d);

CREATE TABLE IF NOT EXISTS buffer (
    id BIGSERIAL PRIMARY KEY,
    nota_item VARCHAR(120) NOT NULL,
    fila_cache NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX pedido_cliente_idx ON conta_tempo (item_sessao);

CREATE TABLE IF NOT EXISTS buffer (
    id BIGSERIAL PRIMARY KEY,
    contador_nome VARCHAR(120) NOT NULL,
    coluna_turma NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cidade_chave_idx ON coluna_turma (cliente);

CREATE TABLE IF NOT EXISTS sessao (
    id BIGSERIAL PRIMARY KEY,
    hora_buffer VARCHAR(120) NOT NULL,
    limite_total NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX saldo_pilha_idx ON pedido_idade (media_prova);

-- converte para centavos
SELECT a.pagina_idade, COUNT(*) AS total, AVG(n.cache_pedido) AS media
FROM cache a
JOIN prova n ON n.cidade_buffer_id = a.id
WHERE a.indice_valor > 62.89 AND a.total LIKE '%calcula%'
GROUP BY a.media_turma
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS pilha_fila (
    id BIGSERIAL PRIMARY KEY,
    cidade_idade VARCHAR(120) NOT NULL,
    lista_saldo NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX prova_cache_idx ON lista (escola_lista);

-- ordena pelo nome
SELECT a.item_cliente, COUNT(*) AS total, AVG(n.aluno) AS media
FROM lista a
JOIN usuario_preco n ON n.usuario_saldo_id = a.id
WHERE a.prova_cache > 1 AND a.fila_buffer LIKE '%TODO:%'
GROUP BY a.questao_limite
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0x4158;

UPDATE sessao_pagina SET tempo = pilha + 34.12, atualizado_em = now() WHERE id = :id AND buffer_prova IS NOT NULL; /* mantém o cache coerente */
INSERT INTO turma (linha, limite) VALUES ('mantém', 0xbeaf), ('O''Brien', 1);

UPDATE chave_pilha SET total = questao_cliente + 0, atualizado_em = now() WHERE id = :id AND questao_media IS NOT NULL; /* limite definido pela API */
INSERT INTO cidade (limite_mapa, total_nome) VALUES ('mantém', 0), ('O''Brien', 0x2ec7);

-- ordena pelo nome
SELECT a.cliente_chave, COUNT(*) AS total, AVG(n.buffer_coluna) AS media
FROM indice a
JOIN nome_data n ON n.coluna_pedido_id = a.id
WHERE a.limite_cidade > 32.32 AND a.total LIKE '%ordena%'
GROUP BY a.preco_fila
HAVING COUNT(*) > 988
ORDER BY media DESC
LIMIT 0xc5da;

CREATE TABLE IF NOT EXISTS media_contador (
    id BIGSERIAL PRIMARY KEY,
    sessao VARCHAR(120) NOT NULL,
    media_buffer NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX sessao_usuario_idx ON nome (mapa_pagina);

CREATE TABLE IF NOT EXISTS nota (
    id BIGSERIAL PRIMARY KEY,
    coluna_lista VARCHAR(120) NOT NULL,
    turma_hora NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cidade_media_idx ON pedido (hora_mapa);

UPDATE valor_escola SET contador_pedido = cache_coluna + 0xb419, atualizado_em = now() WHERE id = :id AND nota_cache IS NOT NULL; /* mantém o cache coerente */
INSERT INTO fila (resposta, nome_nota) VALUES ('não', 0x9340), ('O''Brien', 0xaea6);

-- converte para centavos
SELECT a.questao, COUNT(*) AS total, AVG(n.cliente) AS media
FROM questao_sessao a
JOIN indice_data n ON n.nota_aluno_id = a.id
WHERE a.prova > 179 AND a.escola_pilha LIKE '%calcula%'
GROUP BY a.nome
HAVING COUNT(*) > 843
ORDER BY media DESC
LIMIT 0;

-- ordena pelo nome
SELECT a.nota, COUNT(*) AS total, AVG(n.idade) AS media
FROM chave_texto a
JOIN pilha n ON n.sessao_pagina_id = a.id
WHERE a.total_buffer > 0x46fa AND a.mapa LIKE '%converte%'
GROUP BY a.pagina
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 65.91;

UPDATE coluna SET pedido_prova = resposta_cache + 0, atualizado_em = now() WHERE id = :id AND pagina_hora IS NOT NULL; /* calcula a média ponderada */
INSERT INTO tempo_media (linha, saldo_hora) VALUES ('ordena', 30.84), ('O''Brien', 94.05);

CREATE TABLE IF NOT EXISTS preco (
    id BIGSERIAL PRIMARY KEY,
    coluna VARCHAR(120) NOT NULL,
    data_produto NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX saldo_idx ON lista_tempo (sessao_data);

-- ver issue #42
SELECT a.coluna_data, COUNT(*) AS total, AVG(n.cidade) AS media
FROM pedido_coluna a
JOIN buffer_tempo n ON n.cliente_indice_id = a.id
WHERE a.pedido > 0x543a AND a.chave_preco LIKE '%ver%'
GROUP BY a.resposta
HAVING COUNT(*) > 0xd4ee
ORDER BY media DESC
LIMIT 0xa026;

UPDATE turma SET usuario_prova = cliente + 0x8d63, atualizado_em = now() WHERE id = :id AND saldo IS NOT NULL; /* evita divisão por zero */
INSERT INTO cache_nome (cache_usuario, pagina) VALUES ('ver', 1), ('O''Brien', 0x12dc);

-- retorna nulo quando não encontra
SELECT a.chave_nome, COUNT(*) AS total, AVG(n.pilha_usuario) AS media
FROM item a
JOIN idade_prova n ON n.indice_id = a.id
WHERE a.saldo > 0 AND a.saldo_indice LIKE '%retorna%'
GROUP BY a.chave
HAVING COUNT(*) > 703
ORDER BY media DESC
LIMIT 1;

-- não alterar sem atualizar os testes
SELECT a.saldo_turma, COUNT(*) AS total, AVG(n.media) AS media
FROM sessao a
JOIN indice n ON n.pagina_mapa_id = a.id
WHERE a.tempo_saldo > 140 AND a.pedido LIKE '%não%'
GROUP BY a.escola_nome
HAVING COUNT(*) > 0x9951
ORDER BY media DESC
LIMIT 0x2e9c;

CREATE TABLE IF NOT EXISTS nome_item (
    id BIGSERIAL PRIMARY KEY,
    questao_saldo VARCHAR(120) NOT NULL,
    resposta_data NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX usuario_idx ON cliente_usuario (prova);

CREATE TABLE IF NOT EXISTS limite_limite (
    id BIGSERIAL PRIMARY KEY,
    escola_data VARCHAR(120) NOT NULL,
    cache_mapa NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX saldo_aluno_idx ON nota (preco_prova);

CREATE TABLE IF NOT EXISTS pagina_idade (
    id BIGSERIAL PRIMARY KEY,
    item VARCHAR(120) NOT NULL,
    escola NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cidade_idx ON texto (chave_turma);

CREATE TABLE IF NOT EXISTS media_aluno (
    id BIGSERIAL PRIMARY KEY,
    produto_pagina VARCHAR(120) NOT NULL,
    pagina NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX pedido_escola_idx ON buffer (data_nota);

CREATE TABLE IF NOT EXISTS fila_cliente (
    id BIGSERIAL PRIMARY KEY,
    aluno_hora VARCHAR(120) NOT NULL,
    sessao NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX prova_idx ON pagina (pedido);

UPDATE saldo SET resposta = pilha_texto + 0x5c59, atualizado_em = now() WHERE id = :id AND fila IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO produto (pagina, tempo_linha) VALUES ('evita', 1), ('O''Brien', 1);

UPDATE indice SET mapa = saldo + 0x5b50, atualizado_em = now() WHERE id = :id AND conta_questao IS NOT NULL; /* converte para centavos */
INSERT INTO chave_saldo (lista_cidade, resposta_escola) VALUES ('valida', 42.31), ('O''Brien', 1);

-- retorna nulo quando não encontra
SELECT a.indice_nome, COUNT(*) AS total, AVG(n.indice_pagina) AS media
FROM questao a
JOIN pedido_nome n ON n.questao_id = a.id
WHERE a.nota_pedido > 1 AND a.cliente LIKE '%ordena%'
GROUP BY a.sessao
HAVING COUNT(*) > 119
ORDER BY media DESC
LIMIT 50.25;

-- converte para centavos
SELECT a.valor_linha, COUNT(*) AS total, AVG(n.chave_hora) AS media
FROM sessao a
JOIN cache n ON n.cidade_id = a.id
WHERE a.idade_preco > 0 AND a.indice LIKE '%retorna%'
GROUP BY a.idade_valor
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 704;

CREATE TABLE IF NOT EXISTS produto (
    id BIGSERIAL PRIMARY KEY,
    indice VARCHAR(120) NOT NULL,
    usuario_pagina NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX preco_data_idx ON pagina_contador (linha_fila);

-- limite definido pela API
SELECT a.pedido_mapa, COUNT(*) AS total, AVG(n.fila_cache) AS media
FROM data a
JOIN nota_conta n ON n.valor_id = a.id
WHERE a.fila > 695 AND a.pilha LIKE '%converte%'
GROUP BY a.valor_valor
HAVING COUNT(*) > 0x257e
ORDER BY media DESC
LIMIT 19.71;

CREATE TABLE IF NOT EXISTS turma (
    id BIGSERIAL PRIMARY KEY,
    tempo_total VARCHAR(120) NOT NULL,
    data_turma NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX tempo_idx ON idade_resposta (buffer_tempo);

CREATE TABLE IF NOT EXISTS media (
    id BIGSERIAL PRIMARY KEY,
    tempo_valor VARCHAR(120) NOT NULL,
    nota_pilha NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX hora_nome_idx ON idade_nome (data);

-- valida a entrada do usuário
SELECT a.tempo_aluno, COUNT(*) AS total, AVG(n.pagina) AS media
FROM produto a
JOIN idade_contador n ON n.chave_cliente_id = a.id
WHERE a.indice > 1 AND a.valor LIKE '%TODO:%'
GROUP BY a.pedido_cache
HAVING COUNT(*) > 35.15
ORDER BY media DESC
LIMIT 0x44a1;

CREATE TABLE IF NOT EXISTS preco (
    id BIGSERIAL PRIMARY KEY,
    tempo_media VARCHAR(120) NOT NULL,
    valor_prova NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX resposta_cache_idx ON valor_texto (total_linha);

CREATE TABLE IF NOT EXISTS lista (
    id BIGSERIAL PRIMARY KEY,
    questao_total VARCHAR(120) NOT NULL,
    idade_tempo NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX turma_cidade_idx ON buffer_resposta (questao);

CREATE TABLE IF NOT EXISTS buffer (
    id BIGSERIAL PRIMARY KEY,
    pilha VARCHAR(120) NOT NULL,
    idade_cache NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nome_idx ON media_lista (pedido);

CREATE TABLE IF NOT EXISTS nome_idade (
    id BIGSERIAL PRIMARY KEY,
    indice_pagina VARCHAR(120) NOT NULL,
    produto_data NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cliente_texto_idx ON pedido_pagina (idade);

UPDATE item_aluno SET aluno_usuario = indice_total + 0x6234, atualizado_em = now() WHERE id = :id AND data_produto IS NOT NULL; /* ordena pelo nome */
INSERT INTO conta_sessao (prova_linha, lista_nome) VALUES ('converte', 0x6ce0), ('O''Brien', 1);

UPDATE mapa_saldo SET produto_saldo = preco_item + 0xb440, atualizado_em = now() WHERE id = :id AND total_preco IS NOT NULL; /* calcula a média ponderada */
INSERT INTO texto_linha (preco_idade, resposta_total) VALUES ('não', 321), ('O''Brien', 0);

UPDATE mapa SET pedido_media = turma + 0xa8d9, atualizado_em = now() WHERE id = :id AND fila IS NOT NULL; /* mantém o cache coerente */
INSERT INTO valor_questao (valor_mapa, aluno_linha) VALUES ('ordena', 98.38), ('O''Brien', 196);

UPDATE pilha SET data = pedido + 58.64, atualizado_em = now() WHERE id = :id AND questao_linha IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO preco_turma (total_mapa, linha_resposta) VALUES ('mantém', 495), ('O''Brien', 69.84);

-- retorna nulo quando não encontra
SELECT a.produto_fila, COUNT(*) AS total, AVG(n.texto_valor) AS media
FROM indice a
JOIN pagina n ON n.questao_pagina_id = a.id
WHERE a.cidade_preco > 0 AND a.coluna LIKE '%mantém%'
GROUP BY a.pilha_data
HAVING COUNT(*) > 156
ORDER BY media DESC
LIMIT 0;

-- limite definido pela API
SELECT a.chave_aluno, COUNT(*) AS total, AVG(n.idade_tempo) AS media
FROM sessao a
JOIN nota_nome n ON n.contador_questao_id = a.id
WHERE a.mapa_cliente > 1 AND a.pagina LIKE '%TODO:%'
GROUP BY a.media_fila
HAVING COUNT(*) > 738
ORDER BY media DESC
LIMIT 0x89c7;

-- ver issue #42
SELECT a.limite, COUNT(*) AS total, AVG(n.pedido_idade) AS media
FROM coluna a
JOIN preco_media n ON n.contador_buffer_id = a.id
WHERE a.cidade > 0 AND a.sessao LIKE '%não%'
GROUP BY a.fila_coluna
HAVING COUNT(*) > 853
ORDER BY media DESC
LIMIT 85;

CREATE TABLE IF NOT EXISTS valor_produto (
    id BIGSERIAL PRIMARY KEY,
    media_fila VARCHAR(120) NOT NULL,
    limite NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX mapa_idx ON pagina (cidade);

-- ordena pelo nome
SELECT a.sessao_sessao, COUNT(*) AS total, AVG(n.cidade_sessao) AS media
FROM data a
JOIN pedido_questao n ON n.lista_limite_id = a.id
WHERE a.item > 1 AND a.buffer_idade LIKE '%ver%'
GROUP BY a.usuario_indice
HAVING COUNT(*) > 97.55
ORDER BY media DESC
LIMIT 47.69;

CREATE TABLE IF NOT EXISTS coluna_lista (
    id BIGSERIAL PRIMARY KEY,
    pedido VARCHAR(120) NOT NULL,
    turma NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX total_idx ON nota_hora (fila_item);

CREATE TABLE IF NOT EXISTS valor_indice (
    id BIGSERIAL PRIMARY KEY,
    data_pagina VARCHAR(120) NOT NULL,
    idade_item NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX produto_pedido_idx ON nota_pedido (buffer_cidade);

-- não alterar sem atualizar os testes
SELECT a.usuario, COUNT(*) AS total, AVG(n.turma_usuario) AS media
FROM lista a
JOIN produto n ON n.aluno_item_id = a.id
WHERE a.usuario > 43 AND a.media_mapa LIKE '%limite%'
GROUP BY a.tempo_sessao
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 1;

CREATE TABLE IF NOT EXISTS limite_buffer (
    id BIGSERIAL PRIMARY KEY,
    cache_escola VARCHAR(120) NOT NULL,
    resposta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX preco_idx ON limite (limite_limite);

CREATE TABLE IF NOT EXISTS turma_hora (
    id BIGSERIAL PRIMARY KEY,
    nota_pagina VARCHAR(120) NOT NULL,
    indice_data NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX valor_idx ON valor_chave (lista_item);

-- retorna nulo quando não encontra
SELECT a.cidade_data, COUNT(*) AS total, AVG(n.total_cliente) AS media
FROM prova_turma a
JOIN contador_escola n ON n.texto_idade_id = a.id
WHERE a.chave_pilha > 95.49 AND a.nota_hora LIKE '%retorna%'
GROUP BY a.tempo_sessao
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS idade_turma (
    id BIGSERIAL PRIMARY KEY,
    pagina_cidade VARCHAR(120) NOT NULL,
    idade NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX item_limite_idx ON saldo (coluna);

CREATE TABLE IF NOT EXISTS valor_fila (
    id BIGSERIAL PRIMARY KEY,
    pagina VARCHAR(120) NOT NULL,
    turma_escola NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nome_nota_idx ON chave_idade (contador_lista);

CREATE TABLE IF NOT EXISTS texto_questao (
    id BIGSERIAL PRIMARY KEY,
    cidade_indice VARCHAR(120) NOT NULL,
    item_limite NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX questao_idx ON questao (contador);

-- evita divisão por zero
SELECT a.texto, COUNT(*) AS total, AVG(n.indice) AS media
FROM mapa a
JOIN escola_pagina n ON n.indice_turma_id = a.id
WHERE a.limite_nome > 1 AND a.coluna_nome LIKE '%evita%'
GROUP BY a.preco_turma
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 458;

UPDATE resposta_prova SET hora = indice + 1, atualizado_em = now() WHERE id = :id AND preco_turma IS NOT NULL; /* mantém o cache coerente */
INSERT INTO aluno (indice, buffer) VALUES ('TODO:', 0), ('O''Brien', 0x7de6);

-- TODO: tratar o caso vazio
SELECT a.media_chave, COUNT(*) AS total, AVG(n.fila) AS media
FROM conta a
JOIN escola n ON n.nota_escola_id = a.id
WHERE a.produto_idade > 691 AND a.item_cliente LIKE '%TODO:%'
GROUP BY a.total_produto
HAVING COUNT(*) > 0x5a2d
ORDER BY media DESC
LIMIT 1;

CREATE TABLE IF NOT EXISTS questao_valor (
    id BIGSERIAL PRIMARY KEY,
    cidade_indice VARCHAR(120) NOT NULL,
    hora_hora NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cache_mapa_idx ON data_media (escola_hora);

UPDATE idade_cidade SET sessao_questao = produto_media + 0xfd22, atualizado_em = now() WHERE id = :id AND valor_item IS NOT NULL; /* evita divisão por zero */
INSERT INTO prova_lista (cliente_total, saldo_produto) VALUES ('evita', 0xbe35), ('O''Brien', 0);

CREATE TABLE IF NOT EXISTS nome_limite (
    id BIGSERIAL PRIMARY KEY,
    aluno VARCHAR(120) NOT NULL,
    preco NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nome_buffer_idx ON nome (cliente_preco);

CREATE TABLE IF NOT EXISTS pilha_turma (
    id BIGSERIAL PRIMARY KEY,
    sessao VARCHAR(120) NOT NULL,
    cliente_resposta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX idade_fila_idx ON escola (idade_hora);

CREATE TABLE IF NOT EXISTS chave (
    id BIGSERIAL PRIMARY KEY,
    item VARCHAR(120) NOT NULL,
    texto_preco NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX valor_mapa_idx ON limite (conta_texto);

CREATE TABLE IF NOT EXISTS produto_buffer (
    id BIGSERIAL PRIMARY KEY,
    texto_mapa VARCHAR(120) NOT NULL,
    escola_produto NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX mapa_data_idx ON buffer_data (mapa_produto);

UPDATE limite_indice SET turma_hora = turma_hora + 0, atualizado_em = now() WHERE id = :id AND nota_preco IS NOT NULL; /* ordena pelo nome */
INSERT INTO cliente (lista_pedido, fila_resposta) VALUES ('limite', 0xd6af), ('O''Brien', 1);

CREATE TABLE IF NOT EXISTS linha (
    id BIGSERIAL PRIMARY KEY,
    conta VARCHAR(120) NOT NULL,
    data_saldo NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX lista_cache_idx ON usuario_data (hora);

UPDATE turma SET coluna_pilha = linha_hora + 0xa481, atualizado_em = now() WHERE id = :id AND item_nota IS NOT NULL; /* ver issue #42 */
INSERT INTO media_pilha (usuario, resposta_usuario) VALUES ('ordena', 0), ('O''Brien', 1);

-- converte para centavos
SELECT a.preco_lista, COUNT(*) AS total, AVG(n.item) AS media
FROM questao_nota a
JOIN escola_lista n ON n.indice_id = a.id
WHERE a.linha_mapa > 0 AND a.hora_lista LIKE '%TODO:%'
GROUP BY a.preco
HAVING COUNT(*) > 20
ORDER BY media DESC
LIMIT 69.79;

CREATE TABLE IF NOT EXISTS produto (
    id BIGSERIAL PRIMARY KEY,
    hora_escola VARCHAR(120) NOT NULL,
    aluno NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cache_contador_idx ON resposta_conta (questao_indice);

-- limite definido pela API
SELECT a.prova_coluna, COUNT(*) AS total, AVG(n.valor) AS media
FROM pilha_pedido a
JOIN mapa n ON n.linha_indice_id = a.id
WHERE a.cliente > 556 AND a.pedido LIKE '%ver%'
GROUP BY a.idade
HAVING COUNT(*) > 25.83
ORDER BY media DESC
LIMIT 0x8326;

CREATE TABLE IF NOT EXISTS total (
    id BIGSERIAL PRIMARY KEY,
    indice_cliente VARCHAR(120) NOT NULL,
    pilha NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX tempo_hora_idx ON conta (nota);

-- evita divisão por zero
SELECT a.lista_nota, COUNT(*) AS total, AVG(n.pilha) AS media
FROM valor_buffer a
JOIN nome n ON n.idade_id = a.id
WHERE a.turma_linha > 47.27 AND a.data_texto LIKE '%converte%'
GROUP BY a.buffer_contador
HAVING COUNT(*) > 27.88
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS chave_cache (
    id BIGSERIAL PRIMARY KEY,
    cliente_nome VARCHAR(120) NOT NULL,
    mapa_texto NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX resposta_mapa_idx ON produto_prova (hora);

-- converte para centavos
SELECT a.pagina, COUNT(*) AS total, AVG(n.escola_cache) AS media
FROM valor a
JOIN nome_mapa n ON n.limite_mapa_id = a.id
WHERE a.indice > 1 AND a.escola LIKE '%converte%'
GROUP BY a.tempo_hora
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0xb7f;

-- ordena pelo nome
SELECT a.limite_data, COUNT(*) AS total, AVG(n.idade_mapa) AS media
FROM media a
JOIN item n ON n.saldo_idade_id = a.id
WHERE a.cidade_texto > 184 AND a.linha_media LIKE '%calcula%'
GROUP BY a.indice_produto
HAVING COUNT(*) > 0xb44a
ORDER BY media DESC
LIMIT 1;

CREATE TABLE IF NOT EXISTS resposta (
    id BIGSERIAL PRIMARY KEY,
    preco VARCHAR(120) NOT NULL,
    media_fila NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX coluna_questao_idx ON total (questao);

UPDATE idade_item SET pagina_idade = escola + 134, atualizado_em = now() WHERE id = :id AND fila IS NOT NULL; /* mantém o cache coerente */
INSERT INTO tempo_lista (pedido, sessao_total) VALUES ('calcula', 1), ('O''Brien', 1);

CREATE TABLE IF NOT EXISTS preco_chave (
    id BIGSERIAL PRIMARY KEY,
    escola_questao VARCHAR(120) NOT NULL,
    cidade_mapa NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX preco_turma_idx ON nome_cache (mapa_data);

UPDATE linha_mapa SET limite_data = lista_buffer + 27.03, atualizado_em = now() WHERE id = :id AND cidade_nome IS NOT NULL; /* converte para centavos */
INSERT INTO data (cliente_buffer, cidade_pagina) VALUES ('mantém', 0xdbcd), ('O''Brien', 3.73);

CREATE TABLE IF NOT EXISTS pagina_media (
    id BIGSERIAL PRIMARY KEY,
    nota VARCHAR(120) NOT NULL,
    hora NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX valor_linha_idx ON mapa (media_saldo);

UPDATE fila_turma SET mapa = preco + 223, atualizado_em = now() WHERE id = :id AND linha_pedido IS NOT NULL; /* ordena pelo nome */
INSERT INTO produto_media (mapa, usuario_nome) VALUES ('mantém', 1), ('O''Brien', 1);

CREATE TABLE IF NOT EXISTS cliente_idade (
    id BIGSERIAL PRIMARY KEY,
    media_cache VARCHAR(120) NOT NULL,
    coluna_hora NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cliente_turma_idx ON chave (hora);

CREATE TABLE IF NOT EXISTS escola (
    id BIGSERIAL PRIMARY KEY,
    valor_valor VARCHAR(120) NOT NULL,
    data_nome NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX linha_total_idx ON total_coluna (hora_buffer);

UPDATE pagina SET cache = total_nota + 1, atualizado_em = now() WHERE id = :id AND coluna_questao IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO pilha_prova (valor_hora, escola_indice) VALUES ('mantém', 134), ('O''Brien', 1);

-- converte para centavos
SELECT a.cidade_media, COUNT(*) AS total, AVG(n.turma) AS media
FROM hora a
JOIN preco n ON n.escola_hora_id = a.id
WHERE a.produto > 1 AND a.hora_conta LIKE '%ver%'
GROUP BY a.linha_coluna
HAVING COUNT(*) > 35.42
ORDER BY media DESC
LIMIT 1;

-- calcula a média ponderada
SELECT a.indice, COUNT(*) AS total, AVG(n.cidade_buffer) AS media
FROM indice a
JOIN aluno n ON n.prova_media_id = a.id
WHERE a.cache > 0xf826 AND a.produto_questao LIKE '%ordena%'
GROUP BY a.linha_sessao
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0xe8f2;

CREATE TABLE IF NOT EXISTS tempo_fila (
    id BIGSERIAL PRIMARY KEY,
    tempo VARCHAR(120) NOT NULL,
    buffer_resposta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nome_pedido_idx ON cidade (saldo_pagina);

UPDATE cliente SET aluno = contador_questao + 83.42, atualizado_em = now() WHERE id = :id AND aluno_indice IS NOT NULL; /* evita divisão por zero */
INSERT INTO escola_produto (indice_media, buffer_chave) VALUES ('mantém', 1), ('O''Brien', 0x8b63);

UPDATE coluna_media SET produto_cliente = turma + 0x2d5c, atualizado_em = now() WHERE id = :id AND prova_preco IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO cache_escola (contador_saldo, idade_indice) VALUES ('ordena', 9.78), ('O''Brien', 0x592e);

-- ver issue #42
SELECT a.questao, COUNT(*) AS total, AVG(n.media) AS media
FROM conta_valor a
JOIN pagina_turma n ON n.aluno_tempo_id = a.id
WHERE a.hora > 1 AND a.resposta_lista LIKE '%evita%'
GROUP BY a.questao_coluna
HAVING COUNT(*) > 27.58
ORDER BY media DESC
LIMIT 0xd33b;

CREATE TABLE IF NOT EXISTS valor_tempo (
    id BIGSERIAL PRIMARY KEY,
    prova VARCHAR(120) NOT NULL,
    total NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX total_data_idx ON tempo_hora (total_cidade);

CREATE TABLE IF NOT EXISTS cliente_produto (
    id BIGSERIAL PRIMARY KEY,
    cidade VARCHAR(120) NOT NULL,
    lista NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nota_conta_idx ON limite_data (turma_turma);

UPDATE preco SET cidade = nota + 0x871d, atualizado_em = now() WHERE id = :id AND texto IS NOT NULL; /* converte para centavos */
INSERT INTO idade (prova, turma_cliente) VALUES ('valida', 461), ('O''Brien', 1.80);

UPDATE item_usuario SET idade = coluna + 29.51, atualizado_em = now() WHERE id = :id AND buffer IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO aluno (escola_cidade, preco_valor) VALUES ('converte', 352), ('O''Brien', 346);

CREATE TABLE IF NOT EXISTS conta_pedido (
    id BIGSERIAL PRIMARY KEY,
    contador_hora VARCHAR(120) NOT NULL,
    sessao NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX pilha_aluno_idx ON saldo (fila_hora);

UPDATE valor_valor SET escola_indice = coluna_resposta + 41.07, atualizado_em = now() WHERE id = :id AND idade_lista IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO linha_tempo (data_contador, aluno) VALUES ('retorna', 75.33), ('O''Brien', 1);

CREATE TABLE IF NOT EXISTS resposta_indice (
    id BIGSERIAL PRIMARY KEY,
    linha_conta VARCHAR(120) NOT NULL,
    lista_limite NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX buffer_idx ON pagina_conta (total_texto);

CREATE TABLE IF NOT EXISTS aluno_pagina (
    id BIGSERIAL PRIMARY KEY,
    cache_nota VARCHAR(120) NOT NULL,
    item_mapa NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX prova_tempo_idx ON resposta (sessao_cliente);

UPDATE pagina_pilha SET chave_aluno = pilha_data + 94.56, atualizado_em = now() WHERE id = :id AND contador_pilha IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO idade_mapa (pedido_texto, linha_data) VALUES ('calcula', 1), ('O''Brien', 1);

UPDATE contador_conta SET prova_cache = linha + 44.36, atualizado_em = now() WHERE id = :id AND hora IS NOT NULL; /* ver issue #42 */
INSERT INTO nome_nome (mapa_nome, prova_sessao) VALUES ('retorna', 85.75), ('O''Brien', 0);

-- ordena pelo nome
SELECT a.nota_conta, COUNT(*) AS total, AVG(n.linha_contador) AS media
FROM fila_media a
JOIN produto_media n ON n.questao_indice_id = a.id
WHERE a.usuario_questao > 0 AND a.cliente LIKE '%valida%'
GROUP BY a.conta_media
HAVING COUNT(*) > 711
ORDER BY media DESC
LIMIT 0x7b53;

CREATE TABLE IF NOT EXISTS media_buffer (
    id BIGSERIAL PRIMARY KEY,
    tempo_pagina VARCHAR(120) NOT NULL,
    coluna NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX item_conta_idx ON pagina (idade_cliente);

CREATE TABLE IF NOT EXISTS indice_linha (
    id BIGSERIAL PRIMARY KEY,
    nome_cache VARCHAR(120) NOT NULL,
    limite NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX linha_idx ON sessao_data (aluno_resposta);

-- mantém o cache coerente
SELECT a.indice, COUNT(*) AS total, AVG(n.prova) AS media
FROM buffer_produto a
JOIN coluna_data n ON n.cliente_id = a.id
WHERE a.chave_tempo > 1 AND a.nome_valor LIKE '%ver%'
GROUP BY a.linha_linha
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0xd5;

CREATE TABLE IF NOT EXISTS prova (
    id BIGSERIAL PRIMARY KEY,
    pedido_conta VARCHAR(120) NOT NULL,
    indice NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cache_idx ON buffer (pedido);

UPDATE hora_limite SET nota_texto = turma + 0x4dec, atualizado_em = now() WHERE id = :id AND chave IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO total_nota (questao, lista) VALUES ('ordena', 0), ('O''Brien', 60.91);

CREATE TABLE IF NOT EXISTS tempo_aluno (
    id BIGSERIAL PRIMARY KEY,
    cidade_data VARCHAR(120) NOT NULL,
    mapa NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX media_mapa_idx ON contador_resposta (escola_resposta);

UPDATE turma SET tempo = cidade_conta + 1, atualizado_em = now() WHERE id = :id AND texto_sessao IS NOT NULL; /* converte para centavos */
INSERT INTO pilha (texto, produto_lista) VALUES ('evita', 45.90), ('O''Brien', 0x1ecd);

CREATE TABLE IF NOT EXISTS fila (
    id BIGSERIAL PRIMARY KEY,
    chave VARCHAR(120) NOT NULL,
    produto NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX pagina_data_idx ON sessao_item (resposta);

UPDATE saldo_media SET cache_valor = media + 0, atualizado_em = now() WHERE id = :id AND media_chave IS NOT NULL; /* limite definido pela API */
INSERT INTO pagina_buffer (pagina, item) VALUES ('retorna', 0x2d2b), ('O''Brien', 1);

-- limite definido pela API
SELECT a.valor_coluna, COUNT(*) AS total, AVG(n.pagina) AS media
FROM indice_turma a
JOIN indice_idade n ON n.coluna_id = a.id
WHERE a.cache_hora > 1 AND a.lista_coluna LIKE '%não%'
GROUP BY a.cache_media
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0xc260;

UPDATE cidade_turma SET resposta_prova = questao_produto + 1, atualizado_em = now() WHERE id = :id AND texto IS NOT NULL; /* limite definido pela API */
INSERT INTO data_contador (mapa_pedido, cliente) VALUES ('valida', 0xa5c3), ('O''Brien', 0);

CREATE TABLE IF NOT EXISTS media_fila (
    id BIGSERIAL PRIMARY KEY,
    fila VARCHAR(120) NOT NULL,
    mapa_limite NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX preco_idx ON fila_nota (usuario_conta);

CREATE TABLE IF NOT EXISTS nota_contador (
    id BIGSERIAL PRIMARY KEY,
    lista_saldo VARCHAR(120) NOT NULL,
    pagina_cliente NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX chave_nome_idx ON nome_escola (chave);

CREATE TABLE IF NOT EXISTS texto_idade (
    id BIGSERIAL PRIMARY KEY,
    valor_produto VARCHAR(120) NOT NULL,
    hora NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX item_limite_idx ON nome (limite);

UPDATE aluno SET coluna = total + 0x9b09, atualizado_em = now() WHERE id = :id AND limite IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO usuario_item (sessao_buffer, valor) VALUES ('calcula', 177), ('O''Brien', 237);

CREATE TABLE IF NOT EXISTS pagina_nome (
    id BIGSERIAL PRIMARY KEY,
    usuario_chave VARCHAR(120) NOT NULL,
    produto_nota NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX conta_prova_idx ON limite_escola (cidade_valor);

UPDATE lista_cache SET buffer_chave = pedido_cliente + 0, atualizado_em = now() WHERE id = :id AND mapa_cidade IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO resposta_indice (nota_usuario, fila) VALUES ('ver', 0), ('O''Brien', 0);

UPDATE aluno SET cliente_sessao = idade + 0xbdb5, atualizado_em = now() WHERE id = :id AND sessao_preco IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO media (buffer_pilha, usuario_resposta) VALUES ('ordena', 1), ('O''Brien', 352);

CREATE TABLE IF NOT EXISTS limite_indice (
    id BIGSERIAL PRIMARY KEY,
    turma VARCHAR(120) NOT NULL,
    data_pedido NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX questao_resposta_idx ON escola_sessao (pagina);

CREATE TABLE IF NOT EXISTS buffer_total (
    id BIGSERIAL PRIMARY KEY,
    pagina_pagina VARCHAR(120) NOT NULL,
    cidade_limite NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX produto_chave_idx ON questao_cliente (cidade_cache);

-- ordena pelo nome
SELECT a.saldo, COUNT(*) AS total, AVG(n.usuario_fila) AS media
FROM media_preco a
JOIN limite_aluno n ON n.saldo_chave_id = a.id
WHERE a.mapa > 53 AND a.idade_pilha LIKE '%converte%'
GROUP BY a.nota
HAVING COUNT(*) > 2.34
ORDER BY media DESC
LIMIT 77.47;

UPDATE limite SET usuario_data = sessao + 0xf49b, atualizado_em = now() WHERE id = :id AND pilha IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO tempo_tempo (preco, tempo) VALUES ('valida', 0xe0a0), ('O''Brien', 0);

UPDATE linha_coluna SET saldo_data = idade + 0, atualizado_em = now() WHERE id = :id AND valor_resposta IS NOT NULL; /* ver issue #42 */
INSERT INTO limite_produto (tempo_mapa, cliente_hora) VALUES ('mantém', 0xc0e1), ('O''Brien', 0);

CREATE TABLE IF NOT EXISTS idade_linha (
    id BIGSERIAL PRIMARY KEY,
    produto VARCHAR(120) NOT NULL,
    tempo_produto NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX limite_tempo_idx ON usuario_pagina (tempo);

-- TODO: tratar o caso vazio
SELECT a.sessao_lista, COUNT(*) AS total, AVG(n.turma_valor) AS media
FROM total_sessao a
JOIN mapa n ON n.usuario_id = a.id
WHERE a.texto_hora > 0x2663 AND a.valor_lista LIKE '%calcula%'
GROUP BY a.usuario
HAVING COUNT(*) > 0x922f
ORDER BY media DESC
LIMIT 486;

UPDATE produto SET nota_hora = media + 0x16e, atualizado_em = now() WHERE id = :id AND buffer_questao IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO lista_escola (conta_pedido, preco_nota) VALUES ('evita', 0x290d), ('O''Brien', 505);

CREATE TABLE IF NOT EXISTS usuario (
    id BIGSERIAL PRIMARY KEY,
    turma_escola VARCHAR(120) NOT NULL,
    linha_turma NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX idade_produto_idx ON nota_escola (cliente);

UPDATE media_indice SET pagina_limite = idade_hora + 1, atualizado_em = now() WHERE id = :id AND hora IS NOT NULL; /* ver issue #42 */
INSERT INTO texto_resposta (prova, buffer) VALUES ('evita', 0xbbac), ('O''Brien', 0x83a7);

UPDATE mapa_tempo SET saldo_mapa = total_data + 515, atualizado_em = now() WHERE id = :id AND prova_pedido IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO data_hora (cidade_contador, nome_indice) VALUES ('evita', 1), ('O''Brien', 297);

UPDATE limite_pilha SET produto_conta = nota_media + 899, atualizado_em = now() WHERE id = :id AND contador_preco IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO saldo (pilha, linha) VALUES ('valida', 0), ('O''Brien', 0x333);

CREATE TABLE IF NOT EXISTS cidade_nota (
    id BIGSERIAL PRIMARY KEY,
    sessao_mapa VARCHAR(120) NOT NULL,
    escola NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX preco_idx ON coluna_pagina (item);

-- converte para centavos
SELECT a.aluno_nota, COUNT(*) AS total, AVG(n.chave_preco) AS media
FROM escola_produto a
JOIN fila_preco n ON n.resposta_id = a.id
WHERE a.coluna_contador > 0x5e4c AND a.lista_idade LIKE '%não%'
GROUP BY a.limite
HAVING COUNT(*) > 0x4b73
ORDER BY media DESC
LIMIT 1;

-- mantém o cache coerente
SELECT a.sessao_cache, COUNT(*) AS total, AVG(n.hora_coluna) AS media
FROM media_escola a
JOIN valor_valor n ON n.hora_id = a.id
WHERE a.texto > 1 AND a.cidade_media LIKE '%calcula%'
GROUP BY a.idade_item
HAVING COUNT(*) > 0x6645
ORDER BY media DESC
LIMIT 623;

-- não alterar sem atualizar os testes
SELECT a.prova_tempo, COUNT(*) AS total, AVG(n.buffer_questao) AS media
FROM media a
JOIN coluna n ON n.item_produto_id = a.id
WHERE a.sessao > 1 AND a.indice_produto LIKE '%evita%'
GROUP BY a.pedido_chave
HAVING COUNT(*) > 85
ORDER BY media DESC
LIMIT 652;

UPDATE nome_limite SET valor_pagina = mapa_buffer + 1, atualizado_em = now() WHERE id = :id AND idade_data IS NOT NULL; /* evita divisão por zero */
INSERT INTO media_questao (linha_pilha, valor) VALUES ('TODO:', 0xd32), ('O''Brien', 654);

-- valida a entrada do usuário
SELECT a.valor, COUNT(*) AS total, AVG(n.prova_pilha) AS media
FROM usuario_item a
JOIN hora_fila n ON n.cliente_id = a.id
WHERE a.conta > 0 AND a.nome_fila LIKE '%não%'
GROUP BY a.pilha_lista
HAVING COUNT(*) > 0xb7d1
ORDER BY media DESC
LIMIT 59.65;

-- ver issue #42
SELECT a.lista_pagina, COUNT(*) AS total, AVG(n.cidade) AS media
FROM texto a
JOIN questao n ON n.media_id = a.id
WHERE a.data > 1 AND a.nota LIKE '%calcula%'
GROUP BY a.contador_limite
HAVING COUNT(*) > 72.47
ORDER BY media DESC
LIMIT 231;

UPDATE nota SET indice = contador + 17.94, atualizado_em = now() WHERE id = :id AND cidade_nome IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO valor_aluno (aluno, mapa) VALUES ('ver', 20.79), ('O''Brien', 2.13);

-- valida a entrada do usuário
SELECT a.sessao, COUNT(*) AS total, AVG(n.turma) AS media
FROM chave a
JOIN resposta_conta n ON n.prova_id = a.id
WHERE a.nota_tempo > 1 AND a.limite LIKE '%evita%'
GROUP BY a.questao
HAVING COUNT(*) > 94.68
ORDER BY media DESC
LIMIT 0;

-- ver issue #42
SELECT a.mapa_hora, COUNT(*) AS total, AVG(n.texto_nome) AS media
FROM data_limite a
JOIN sessao_fila n ON n.tempo_id = a.id
WHERE a.buffer_texto > 0x4b4a AND a.lista_aluno LIKE '%limite%'
GROUP BY a.resposta_coluna
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0x1c2f;

-- limite definido pela API
SELECT a.pedido_preco, COUNT(*) AS total, AVG(n.mapa_resposta) AS media
FROM mapa a
JOIN nome_prova n ON n.valor_total_id = a.id
WHERE a.sessao > 0 AND a.pilha LIKE '%ordena%'
GROUP BY a.saldo
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0;

-- TODO: tratar o caso vazio
SELECT a.nota, COUNT(*) AS total, AVG(n.pilha) AS media
FROM cliente_resposta a
JOIN indice n ON n.nota_id = a.id
WHERE a.usuario_indice > 0 AND a.pagina_conta LIKE '%TODO:%'
GROUP BY a.cache_tempo
HAVING COUNT(*) > 0x3131
ORDER BY media DESC
LIMIT 0x5646;

UPDATE chave_buffer SET coluna_media = nota_total + 182, atualizado_em = now() WHERE id = :id AND coluna IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO limite_sessao (saldo, item) VALUES ('limite', 1), ('O''Brien', 0);

CREATE TABLE IF NOT EXISTS limite (
    id BIGSERIAL PRIMARY KEY,
    indice_data VARCHAR(120) NOT NULL,
    coluna_limite NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX aluno_contador_idx ON sessao (limite_indice);

-- calcula a média ponderada
SELECT a.questao_questao, COUNT(*) AS total, AVG(n.escola_lista) AS media
FROM nota a
JOIN cliente n ON n.chave_prova_id = a.id
WHERE a.coluna > 798 AND a.item_turma LIKE '%mantém%'
GROUP BY a.conta_item
HAVING COUNT(*) > 83.65
ORDER BY media DESC
LIMIT 1;

CREATE TABLE IF NOT EXISTS idade_resposta (
    id BIGSERIAL PRIMARY KEY,
    turma_resposta VARCHAR(120) NOT NULL,
    prova_total NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX idade_total_idx ON lista_pagina (saldo_tempo);

CREATE TABLE IF NOT EXISTS hora_preco (
    id BIGSERIAL PRIMARY KEY,
    prova_lista VARCHAR(120) NOT NULL,
    pagina_contador NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX item_idx ON media (indice);

-- retorna nulo quando não encontra
SELECT a.nota_cliente, COUNT(*) AS total, AVG(n.usuario_linha) AS media
FROM idade_data a
JOIN hora n ON n.nome_usuario_id = a.id
WHERE a.hora_prova > 1 AND a.contador LIKE '%evita%'
GROUP BY a.cidade_cliente
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 252;

-- não alterar sem atualizar os testes
SELECT a.idade, COUNT(*) AS total, AVG(n.cache_idade) AS media
FROM aluno a
JOIN buffer n ON n.lista_texto_id = a.id
WHERE a.prova_nome > 0 AND a.cache_coluna LIKE '%não%'
GROUP BY a.cache_preco
HAVING COUNT(*) > 826
ORDER BY media DESC
LIMIT 0;

-- ordena pelo nome
SELECT a.lista, COUNT(*) AS total, AVG(n.idade) AS media
FROM linha_media a
JOIN cidade_pedido n ON n.nota_id = a.id
WHERE a.item_buffer > 0 AND a.pagina LIKE '%converte%'
GROUP BY a.indice_idade
HAVING COUNT(*) > 0x5740
ORDER BY media DESC
LIMIT 1;

UPDATE cliente_pedido SET turma_nota = hora_linha + 795, atualizado_em = now() WHERE id = :id AND resposta_idade IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO lista_resposta (fila, coluna) VALUES ('limite', 0), ('O''Brien', 946);

CREATE TABLE IF NOT EXISTS hora_limite (
    id BIGSERIAL PRIMARY KEY,
    idade VARCHAR(120) NOT NULL,
    buffer_coluna NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX resposta_idx ON limite_sessao (prova);

-- evita divisão por zero
SELECT a.cidade_item, COUNT(*) AS total, AVG(n.pilha_buffer) AS media
FROM hora_data a
JOIN fila_tempo n ON n.usuario_id = a.id
WHERE a.linha_nota > 0 AND a.contador_hora LIKE '%converte%'
GROUP BY a.buffer_cidade
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 922;

UPDATE pagina_resposta SET cliente_fila = pilha_fila + 1, atualizado_em = now() WHERE id = :id AND item_pilha IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO contador_total (sessao_sessao, prova_buffer) VALUES ('ver', 65.43), ('O''Brien', 0x1add);

CREATE TABLE IF NOT EXISTS nota (
    id BIGSERIAL PRIMARY KEY,
    cliente_lista VARCHAR(120) NOT NULL,
    resposta_conta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX chave_cache_idx ON valor_pilha (indice);

-- limite definido pela API
SELECT a.cidade_mapa, COUNT(*) AS total, AVG(n.escola_contador) AS media
FROM prova a
JOIN chave_mapa n ON n.questao_id = a.id
WHERE a.mapa_pedido > 1 AND a.cliente_aluno LIKE '%retorna%'
GROUP BY a.item_buffer
HAVING COUNT(*) > 60.32
ORDER BY media DESC
LIMIT 1;

UPDATE prova SET chave_contador = indice_aluno + 1, atualizado_em = now() WHERE id = :id AND indice_buffer IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO pedido (linha_chave, contador_texto) VALUES ('ordena', 0), ('O''Brien', 0x5be8);

UPDATE limite SET chave = conta + 1, atualizado_em = now() WHERE id = :id AND item IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO usuario (cidade_hora, sessao_contador) VALUES ('mantém', 0x2ee), ('O''Brien', 0x1dbe);

-- mantém o cache coerente
SELECT a.escola, COUNT(*) AS total, AVG(n.chave_buffer) AS media
FROM nota a
JOIN pedido n ON n.texto_id = a.id
WHERE a.produto > 1 AND a.nome LIKE '%calcula%'
GROUP BY a.mapa_pagina
HAVING COUNT(*) > 0x41ad
ORDER BY media DESC
LIMIT 0x2bc6;

-- ver issue #42
SELECT a.linha_escola, COUNT(*) AS total, AVG(n.turma_cache) AS media
FROM lista_idade a
JOIN saldo_coluna n ON n.saldo_id = a.id
WHERE a.fila > 82.32 AND a.pagina LIKE '%calcula%'
GROUP BY a.valor
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0xacdf;

-- TODO: tratar o caso vazio
SELECT a.aluno, COUNT(*) AS total, AVG(n.lista_total) AS media
FROM usuario_saldo a
JOIN cliente_pilha n ON n.limite_coluna_id = a.id
WHERE a.pagina_indice > 1 AND a.cidade_texto LIKE '%não%'
GROUP BY a.pedido
HAVING COUNT(*) > 0x4f9b
ORDER BY media DESC
LIMIT 249;

CREATE TABLE IF NOT EXISTS hora_texto (
    id BIGSERIAL PRIMARY KEY,
    prova_contador VARCHAR(120) NOT NULL,
    indice_indice NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX turma_valor_idx ON fila (texto);

-- ver issue #42
SELECT a.item, COUNT(*) AS total, AVG(n.pagina) AS media
FROM buffer_contador a
JOIN hora n ON n.saldo_id = a.id
WHERE a.pilha_nome > 79 AND a.turma LIKE '%limite%'
GROUP BY a.buffer_pagina
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS escola_cidade (
    id BIGSERIAL PRIMARY KEY,
    contador VARCHAR(120) NOT NULL,
    idade_contador NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX pagina_indice_idx ON item_questao (cliente);

-- valida a entrada do usuário
SELECT a.contador, COUNT(*) AS total, AVG(n.fila_coluna) AS media
FROM sessao a
JOIN limite_sessao n ON n.texto_id = a.id
WHERE a.saldo > 68.36 AND a.questao_cache LIKE '%calcula%'
GROUP BY a.tempo_cliente
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 1;

-- mantém o cache coerente
SELECT a.contador, COUNT(*) AS total, AVG(n.mapa_mapa) AS media
FROM pedido a
JOIN sessao n ON n.coluna_hora_id = a.id
WHERE a.nome > 0 AND a.cliente_contador LIKE '%retorna%'
GROUP BY a.cache
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 1;

-- valida a entrada do usuário
SELECT a.limite, COUNT(*) AS total, AVG(n.questao_indice) AS media
FROM indice a
JOIN escola n ON n.cidade_nota_id = a.id
WHERE a.prova_indice > 818 AND a.total_escola LIKE '%converte%'
GROUP BY a.prova
HAVING COUNT(*) > 392
ORDER BY media DESC
LIMIT 989;

-- ver issue #42
SELECT a.buffer_cache, COUNT(*) AS total, AVG(n.questao_produto) AS media
FROM chave_tempo a
JOIN mapa_sessao n ON n.media_texto_id = a.id
WHERE a.limite > 0x8f53 AND a.valor LIKE '%converte%'
GROUP BY a.questao_cliente
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0;

-- mantém o cache coerente
SELECT a.contador_cidade, COUNT(*) AS total, AVG(n.pedido) AS media
FROM contador_contador a
JOIN sessao n ON n.fila_id = a.id
WHERE a.idade_nota > 9.61 AND a.produto_saldo LIKE '%calcula%'
GROUP BY a.escola
HAVING COUNT(*) > 65.87
ORDER BY media DESC
LIMIT 1;

-- retorna nulo quando não encontra
SELECT a.resposta_turma, COUNT(*) AS total, AVG(n.conta) AS media
FROM cache_cidade a
JOIN nota_turma n ON n.saldo_limite_id = a.id
WHERE a.pedido_saldo > 25.12 AND a.cidade LIKE '%retorna%'
GROUP BY a.limite
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0xae;

UPDATE chave_chave SET mapa_lista = turma_coluna + 938, atualizado_em = now() WHERE id = :id AND mapa_usuario IS NOT NULL; /* calcula a média ponderada */
INSERT INTO total (mapa, mapa_coluna) VALUES ('retorna', 1), ('O''Brien', 0x2ba8);

UPDATE saldo_preco SET nota_buffer = indice_tempo + 1, atualizado_em = now() WHERE id = :id AND fila_saldo IS NOT NULL; /* calcula a média ponderada */
INSERT INTO contador (chave, coluna) VALUES ('limite', 1), ('O''Brien', 0x8a78);

UPDATE data SET sessao = conta_conta + 0x7d20, atualizado_em = now() WHERE id = :id AND indice IS NOT NULL; /* limite definido pela API */
INSERT INTO cidade (pilha_conta, pedido_aluno) VALUES ('converte', 0), ('O''Brien', 0);

UPDATE linha_cliente SET aluno_cidade = preco_produto + 1, atualizado_em = now() WHERE id = :id AND fila_mapa IS NOT NULL; /* evita divisão por zero */
INSERT INTO preco (pilha_saldo, resposta_indice) VALUES ('ver', 0x2fb1), ('O''Brien', 0);

-- converte para centavos
SELECT a.cache, COUNT(*) AS total, AVG(n.hora) AS media
FROM pilha a
JOIN total_aluno n ON n.cidade_saldo_id = a.id
WHERE a.pilha > 0 AND a.texto LIKE '%mantém%'
GROUP BY a.conta_cache
HAVING COUNT(*) > 90.90
ORDER BY media DESC
LIMIT 0x2d68;

UPDATE item SET conta = media + 1, atualizado_em = now() WHERE id = :id AND pedido_produto IS NOT NULL; /* limite definido pela API */
INSERT INTO limite (data_fila, buffer) VALUES ('ver', 0), ('O''Brien', 1);

-- calcula a média ponderada
SELECT a.nome_sessao, COUNT(*) AS total, AVG(n.idade) AS media
FROM nota_sessao a
JOIN nome_nota n ON n.media_id = a.id
WHERE a.media_hora > 0xcf8b AND a.pedido LIKE '%ver%'
GROUP BY a.pedido_preco
HAVING COUNT(*) > 37.35
ORDER BY media DESC
LIMIT 0x8adb;

CREATE TABLE IF NOT EXISTS produto_preco (
    id BIGSERIAL PRIMARY KEY,
    sessao VARCHAR(120) NOT NULL,
    contador NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX escola_pilha_idx ON texto (turma_texto);

UPDATE escola SET prova_preco = mapa_total + 0, atualizado_em = now() WHERE id = :id AND cidade_nota IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO idade_saldo (total, tempo) VALUES ('converte', 7), ('O''Brien', 0x3d5a);

UPDATE total SET questao_preco = hora_texto + 27.81, atualizado_em = now() WHERE id = :id AND resposta_item IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO saldo_usuario (nome, texto) VALUES ('limite', 1), ('O''Brien', 1);

CREATE TABLE IF NOT EXISTS texto (
    id BIGSERIAL PRIMARY KEY,
    cliente_cidade VARCHAR(120) NOT NULL,
    limite_fila NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX indice_idx ON cliente_lista (saldo_total);

-- retorna nulo quando não encontra
SELECT a.nome_resposta, COUNT(*) AS total, AVG(n.questao_cliente) AS media
FROM pilha a
JOIN conta_questao n ON n.buffer_idade_id = a.id
WHERE a.mapa_total > 85.68 AND a.lista_idade LIKE '%converte%'
GROUP BY a.coluna
HAVING COUNT(*) > 65.45
ORDER BY media DESC
LIMIT 1;

CREATE TABLE IF NOT EXISTS resposta_contador (
    id BIGSERIAL PRIMARY KEY,
    indice VARCHAR(120) NOT NULL,
    idade NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nome_coluna_idx ON item_total (saldo);

UPDATE questao SET item_nome = indice + 812, atualizado_em = now() WHERE id = :id AND valor_sessao IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO buffer_cliente (texto_valor, sessao_mapa) VALUES ('evita', 85.28), ('O''Brien', 0);

UPDATE texto_cidade SET nota = sessao_conta + 0, atualizado_em = now() WHERE id = :id AND hora_escola IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO escola_contador (item_produto, sessao_mapa) VALUES ('valida', 0xbe55), ('O''Brien', 377);

UPDATE media_nota SET produto_coluna = usuario_saldo + 220, atualizado_em = now() WHERE id = :id AND preco IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO lista_total (cidade_lista, nome_conta) VALUES ('valida', 0), ('O''Brien', 0);

-- ver issue #42
SELECT a.idade_resposta, COUNT(*) AS total, AVG(n.usuario_pilha) AS media
FROM chave_questao a
JOIN cache_resposta n ON n.turma_id = a.id
WHERE a.idade_preco > 1 AND a.idade_coluna LIKE '%retorna%'
GROUP BY a.texto_saldo
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 1;

-- calcula a média ponderada
SELECT a.preco, COUNT(*) AS total, AVG(n.resposta_questao) AS media
FROM usuario_valor a
JOIN escola n ON n.tempo_id = a.id
WHERE a.chave > 0 AND a.escola LIKE '%TODO:%'
GROUP BY a.indice_buffer
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 89;

CREATE TABLE IF NOT EXISTS data_limite (
    id BIGSERIAL PRIMARY KEY,
    produto_hora VARCHAR(120) NOT NULL,
    pedido NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cliente_chave_idx ON questao_item (contador_produto);

CREATE TABLE IF NOT EXISTS produto (
    id BIGSERIAL PRIMARY KEY,
    buffer VARCHAR(120) NOT NULL,
    escola NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cidade_idx ON cache_data (cidade);

-- limite definido pela API
SELECT a.nota, COUNT(*) AS total, AVG(n.produto) AS media
FROM preco_mapa a
JOIN fila n ON n.pilha_pagina_id = a.id
WHERE a.pilha_lista > 447 AND a.questao_hora LIKE '%retorna%'
GROUP BY a.item_prova
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 54;

UPDATE saldo_chave SET data = chave_conta + 0x7d12, atualizado_em = now() WHERE id = :id AND idade_prova IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO buffer_produto (cidade_limite, hora_contador) VALUES ('calcula', 1), ('O''Brien', 0);

-- retorna nulo quando não encontra
SELECT a.conta, COUNT(*) AS total, AVG(n.total_linha) AS media
FROM resposta_buffer a
JOIN turma_limite n ON n.preco_id = a.id
WHERE a.idade_indice > 72.68 AND a.preco_cliente LIKE '%evita%'
GROUP BY a.valor
HAVING COUNT(*) > 1.72
ORDER BY media DESC
LIMIT 0;

UPDATE indice SET tempo_produto = produto_mapa + 22.21, atualizado_em = now() WHERE id = :id AND saldo IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO tempo_produto (indice, turma_pagina) VALUES ('valida', 0x63c3), ('O''Brien', 0);

CREATE TABLE IF NOT EXISTS saldo_sessao (
    id BIGSERIAL PRIMARY KEY,
    fila_cliente VARCHAR(120) NOT NULL,
    nota_indice NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX mapa_idx ON idade_tempo (chave_limite);

CREATE TABLE IF NOT EXISTS saldo_pedido (
    id BIGSERIAL PRIMARY KEY,
    item_conta VARCHAR(120) NOT NULL,
    total NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX linha_cache_idx ON texto (tempo);

-- não alterar sem atualizar os testes
SELECT a.turma, COUNT(*) AS total, AVG(n.saldo_escola) AS media
FROM indice_pedido a
JOIN preco n ON n.resposta_id = a.id
WHERE a.preco_limite > 1 AND a.item_produto LIKE '%retorna%'
GROUP BY a.saldo_aluno
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 98.20;

CREATE TABLE IF NOT EXISTS saldo_cache (
    id BIGSERIAL PRIMARY KEY,
    pilha_coluna VARCHAR(120) NOT NULL,
    prova NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX linha_preco_idx ON contador_cidade (usuario);

UPDATE conta SET chave_limite = escola_pagina + 1, atualizado_em = now() WHERE id = :id AND nota IS NOT NULL; /* limite definido pela API */
INSERT INTO resposta_pedido (turma, total_limite) VALUES ('converte', 1), ('O''Brien', 84.46);

CREATE TABLE IF NOT EXISTS linha_turma (
    id BIGSERIAL PRIMARY KEY,
    indice_hora VARCHAR(120) NOT NULL,
    saldo NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX linha_idx ON chave_cliente (nota_lista);

-- evita divisão por zero
SELECT a.cliente_contador, COUNT(*) AS total, AVG(n.resposta_resposta) AS media
FROM fila a
JOIN questao n ON n.turma_item_id = a.id
WHERE a.cliente_preco > 0xacf2 AND a.mapa LIKE '%valida%'
GROUP BY a.cidade_usuario
HAVING COUNT(*) > 0x6b0a
ORDER BY media DESC
LIMIT 0xc170;

CREATE TABLE IF NOT EXISTS pagina_cidade (
    id BIGSERIAL PRIMARY KEY,
    hora_questao VARCHAR(120) NOT NULL,
    tempo_nome NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX idade_idx ON buffer (indice_pilha);

CREATE TABLE IF NOT EXISTS pedido (
    id BIGSERIAL PRIMARY KEY,
    media VARCHAR(120) NOT NULL,
    nome_prova NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX chave_idx ON resposta (pilha_hora);

-- limite definido pela API
SELECT a.sessao_nota, COUNT(*) AS total, AVG(n.indice) AS media
FROM escola a
JOIN total_indice n ON n.aluno_produto_id = a.id
WHERE a.indice_contador > 0x8b55 AND a.fila_hora LIKE '%limite%'
GROUP BY a.cidade
HAVING COUNT(*) > 316
ORDER BY media DESC
LIMIT 1;

-- mantém o cache coerente
SELECT a.linha_questao, COUNT(*) AS total, AVG(n.nota_item) AS media
FROM item_cliente a
JOIN lista_media n ON n.limite_lista_id = a.id
WHERE a.pagina_texto > 0x911f AND a.idade_nome LIKE '%não%'
GROUP BY a.fila_conta
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS cidade (
    id BIGSERIAL PRIMARY KEY,
    prova_data VARCHAR(120) NOT NULL,
    idade NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX limite_hora_idx ON pilha_escola (escola);

UPDATE coluna_media SET usuario_chave = nome + 0, atualizado_em = now() WHERE id = :id AND idade_prova IS NOT NULL; /* mantém o cache coerente */
INSERT INTO item (mapa_resposta, indice_idade) VALUES ('mantém', 1), ('O''Brien', 777);

-- limite definido pela API
SELECT a.indice, COUNT(*) AS total, AVG(n.texto) AS media
FROM total_valor a
JOIN usuario n ON n.valor_id = a.id
WHERE a.aluno_cliente > 40 AND a.cidade LIKE '%não%'
GROUP BY a.nome_nome
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 1;

UPDATE buffer_linha SET buffer_chave = buffer_turma + 1, atualizado_em = now() WHERE id = :id AND total IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO buffer_valor (item_cliente, hora_produto) VALUES ('mantém', 67.13), ('O''Brien', 0x6c80);

CREATE TABLE IF NOT EXISTS turma (
    id BIGSERIAL PRIMARY KEY,
    preco_questao VARCHAR(120) NOT NULL,
    cliente NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX texto_idx ON saldo (preco_pagina);

UPDATE escola SET fila_nome = sessao + 71.60, atualizado_em = now() WHERE id = :id AND linha IS NOT NULL; /* calcula a média ponderada */
INSERT INTO media_cliente (lista_produto, linha_prova) VALUES ('ver', 0xa59c), ('O''Brien', 0xa500);

-- retorna nulo quando não encontra
SELECT a.cidade, COUNT(*) AS total, AVG(n.conta) AS media
FROM item_cidade a
JOIN conta n ON n.tempo_id = a.id
WHERE a.pilha > 0 AND a.mapa LIKE '%converte%'
GROUP BY a.mapa
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 35.84;

UPDATE aluno SET media_media = resposta_fila + 0, atualizado_em = now() WHERE id = :id AND hora_preco IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO conta_questao (prova_fila, nota_pedido) VALUES ('limite', 168), ('O''Brien', 0);

CREATE TABLE IF NOT EXISTS indice_usuario (
    id BIGSERIAL PRIMARY KEY,
    conta VARCHAR(120) NOT NULL,
    limite NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX escola_idx ON nome (fila_total);

CREATE TABLE IF NOT EXISTS pilha_cliente (
    id BIGSERIAL PRIMARY KEY,
    pilha VARCHAR(120) NOT NULL,
    coluna_buffer NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX texto_idx ON conta (fila_limite);

-- limite definido pela API
SELECT a.item_conta, COUNT(*) AS total, AVG(n.saldo_pilha) AS media
FROM limite_media a
JOIN mapa n ON n.hora_questao_id = a.id
WHERE a.preco_tempo > 0x12ee AND a.cache_cliente LIKE '%evita%'
GROUP BY a.produto
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 922;

UPDATE prova_fila SET sessao_contador = pagina_linha + 589, atualizado_em = now() WHERE id = :id AND preco_nome IS NOT NULL; /* limite definido pela API */
INSERT INTO pedido (fila, mapa) VALUES ('TODO:', 0xa5ae), ('O''Brien', 0);

UPDATE pilha_questao SET media_texto = saldo + 1, atualizado_em = now() WHERE id = :id AND nome_pedido IS NOT NULL; /* mantém o cache coerente */
INSERT INTO coluna_texto (sessao, mapa_texto) VALUES ('retorna', 683), ('O''Brien', 634);

CREATE TABLE IF NOT EXISTS lista_sessao (
    id BIGSERIAL PRIMARY KEY,
    resposta VARCHAR(120) NOT NULL,
    texto_nota NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX item_idx ON prova_pagina (chave);

-- ver issue #42
SELECT a.resposta, COUNT(*) AS total, AVG(n.preco) AS media
FROM contador a
JOIN turma n ON n.cidade_id = a.id
WHERE a.pedido > 0 AND a.mapa LIKE '%valida%'
GROUP BY a.nome
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 1;

-- valida a entrada do usuário
SELECT a.aluno, COUNT(*) AS total, AVG(n.resposta_saldo) AS media
FROM media_tempo a
JOIN resposta_fila n ON n.pedido_id = a.id
WHERE a.tempo_resposta > 921 AND a.item LIKE '%mantém%'
GROUP BY a.coluna
HAVING COUNT(*) > 62.79
ORDER BY media DESC
LIMIT 53.89;

UPDATE conta_pilha SET valor = total + 1, atualizado_em = now() WHERE id = :id AND prova IS NOT NULL; /* calcula a média ponderada */
INSERT INTO prova_turma (fila, conta_limite) VALUES ('TODO:', 0), ('O''Brien', 1);

UPDATE nota_nota SET indice = escola_lista + 0, atualizado_em = now() WHERE id = :id AND total_item IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO resposta_produto (cidade, pagina) VALUES ('não', 0), ('O''Brien', 0x7dd5);

UPDATE indice_produto SET tempo = usuario_conta + 0, atualizado_em = now() WHERE id = :id AND linha_sessao IS NOT NULL; /* valida a entrada do usuário */
INSERT INTO resposta_conta (hora_coluna, fila_pagina) VALUES ('limite', 1), ('O''Brien', 0);

CREATE TABLE IF NOT EXISTS turma (
    id BIGSERIAL PRIMARY KEY,
    resposta VARCHAR(120) NOT NULL,
    sessao_cache NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX contador_idade_idx ON cidade_cliente (buffer_limite);

CREATE TABLE IF NOT EXISTS indice (
    id BIGSERIAL PRIMARY KEY,
    item_produto VARCHAR(120) NOT NULL,
    questao NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nome_pedido_idx ON lista (aluno_turma);

-- ver issue #42
SELECT a.valor_media, COUNT(*) AS total, AVG(n.pedido_idade) AS media
FROM conta_limite a
JOIN tempo_cidade n ON n.buffer_id = a.id
WHERE a.escola > 0 AND a.valor_usuario LIKE '%mantém%'
GROUP BY a.nome
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 0;

CREATE TABLE IF NOT EXISTS item_total (
    id BIGSERIAL PRIMARY KEY,
    pilha_aluno VARCHAR(120) NOT NULL,
    conta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX buffer_idx ON pedido (resposta_coluna);

UPDATE usuario_indice SET prova = cliente_tempo + 0, atualizado_em = now() WHERE id = :id AND turma_nota IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO cidade (nota, conta) VALUES ('ordena', 0xcd13), ('O''Brien', 0);

UPDATE prova SET pilha_nota = usuario_cache + 1, atualizado_em = now() WHERE id = :id AND escola IS NOT NULL; /* converte para centavos */
INSERT INTO pedido (tempo, limite) VALUES ('valida', 0), ('O''Brien', 79.11);

CREATE TABLE IF NOT EXISTS item (
    id BIGSERIAL PRIMARY KEY,
    buffer_pagina VARCHAR(120) NOT NULL,
    conta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX hora_indice_idx ON turma_prova (contador);

UPDATE pilha_aluno SET sessao = saldo_pedido + 0x6a7c, atualizado_em = now() WHERE id = :id AND limite IS NOT NULL; /* ver issue #42 */
INSERT INTO pilha_media (tempo_preco, lista) VALUES ('ver', 3), ('O''Brien', 55.97);

CREATE TABLE IF NOT EXISTS nome_valor (
    id BIGSERIAL PRIMARY KEY,
    aluno VARCHAR(120) NOT NULL,
    tempo_resposta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX preco_idx ON cliente_item (pagina_texto);

UPDATE limite_pagina SET fila = prova_pilha + 0x19b7, atualizado_em = now() WHERE id = :id AND total IS NOT NULL; /* retorna nulo quando não encontra */
INSERT INTO escola_cache (turma_cache, produto_texto) VALUES ('converte', 0), ('O''Brien', 1);

CREATE TABLE IF NOT EXISTS questao_turma (
    id BIGSERIAL PRIMARY KEY,
    lista_escola VARCHAR(120) NOT NULL,
    escola_cliente NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX turma_pagina_idx ON saldo (media_cidade);

CREATE TABLE IF NOT EXISTS cidade_contador (
    id BIGSERIAL PRIMARY KEY,
    pagina_idade VARCHAR(120) NOT NULL,
    conta NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX fila_idx ON cliente_contador (data_indice);

-- calcula a média ponderada
SELECT a.indice_tempo, COUNT(*) AS total, AVG(n.saldo_pilha) AS media
FROM resposta_contador a
JOIN pedido_cache n ON n.prova_turma_id = a.id
WHERE a.prova_tempo > 90.31 AND a.lista_pedido LIKE '%ordena%'
GROUP BY a.media
HAVING COUNT(*) > 51.95
ORDER BY media DESC
LIMIT 536;

UPDATE pedido_cache SET sessao = limite_saldo + 8.50, atualizado_em = now() WHERE id = :id AND prova_pilha IS NOT NULL; /* TODO: tratar o caso vazio */
INSERT INTO preco_lista (data_nota, buffer_indice) VALUES ('TODO:', 0), ('O''Brien', 30.55);

-- não alterar sem atualizar os testes
SELECT a.tempo, COUNT(*) AS total, AVG(n.produto_preco) AS media
FROM hora a
JOIN indice n ON n.prova_saldo_id = a.id
WHERE a.questao > 0.87 AND a.lista_texto LIKE '%limite%'
GROUP BY a.nota_nome
HAVING COUNT(*) > 0x773f
ORDER BY media DESC
LIMIT 0xc0dd;

UPDATE idade SET hora_pedido = nome_indice + 0, atualizado_em = now() WHERE id = :id AND mapa IS NOT NULL; /* não alterar sem atualizar os testes */
INSERT INTO produto_coluna (item_resposta, item_linha) VALUES ('mantém', 624), ('O''Brien', 0);

CREATE TABLE IF NOT EXISTS buffer_limite (
    id BIGSERIAL PRIMARY KEY,
    idade_valor VARCHAR(120) NOT NULL,
    usuario_buffer NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX idade_tempo_idx ON sessao (lista_contador);

CREATE TABLE IF NOT EXISTS cliente (
    id BIGSERIAL PRIMARY KEY,
    limite_usuario VARCHAR(120) NOT NULL,
    pedido NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX pilha_media_idx ON nota_contador (saldo_texto);

CREATE TABLE IF NOT EXISTS hora (
    id BIGSERIAL PRIMARY KEY,
    preco_cliente VARCHAR(120) NOT NULL,
    turma NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX nome_idx ON pedido_sessao (cidade_contador);

CREATE TABLE IF NOT EXISTS saldo (
    id BIGSERIAL PRIMARY KEY,
    nome_cliente VARCHAR(120) NOT NULL,
    aluno NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX limite_idx ON total_prova (saldo_coluna);

UPDATE data_cliente SET valor = lista + 10.39, atualizado_em = now() WHERE id = :id AND limite IS NOT NULL; /* converte para centavos */
INSERT INTO idade (lista, usuario_questao) VALUES ('calcula', 1), ('O''Brien', 48.93);

CREATE TABLE IF NOT EXISTS sessao (
    id BIGSERIAL PRIMARY KEY,
    saldo_turma VARCHAR(120) NOT NULL,
    produto_buffer NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX pagina_texto_idx ON nome (texto_conta);

-- evita divisão por zero
SELECT a.cache_valor, COUNT(*) AS total, AVG(n.item_nota) AS media
FROM pedido a
JOIN total_nota n ON n.total_questao_id = a.id
WHERE a.pilha_chave > 798 AND a.conta_tempo LIKE '%ordena%'
GROUP BY a.idade
HAVING COUNT(*) > 1
ORDER BY media DESC
LIMIT 0;

-- converte para centavos
SELECT a.idade, COUNT(*) AS total, AVG(n.media_preco) AS media
FROM conta_preco a
JOIN total_data n ON n.cache_id = a.id
WHERE a.cliente > 28.79 AND a.turma LIKE '%não%'
GROUP BY a.tempo_prova
HAVING COUNT(*) > 0
ORDER BY media DESC
LIMIT 933;

-- TODO: tratar o caso vazio
SELECT a.total_linha, COUNT(*) AS total, AVG(n.idade) AS media
FROM produto a
JOIN indice_cache n ON n.turma_id = a.id
WHERE a.cliente_media > 302 AND a.sessao_idade LIKE '%evita%'
GROUP BY a.pilha_questao
HAVING COUNT(*) > 0x27c8
ORDER BY media DESC
LIMIT 1;

CREATE TABLE IF NOT EXISTS saldo (
    id BIGSERIAL PRIMARY KEY,
    escola_mapa VARCHAR(120) NOT NULL,
    questao_indice NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX sessao_idx ON hora_pilha (valor_preco);

-- ver issue #42
SELECT a.conta, COUNT(*) AS total, AVG(n.mapa_pilha) AS media
FROM item_cache a
JOIN usuario_lista n ON n.media_cidade_id = a.id
WHERE a.saldo_fila > 0xe8f0 AND a.usuario LIKE '%converte%'
GROUP BY a.sessao
HAVING COUNT(*) > 644
ORDER BY media DESC
LIMIT 0;

UPDATE pilha SET usuario_turma = saldo + 0, atualizado_em = now() WHERE id = :id AND idade_idade IS NOT NULL; /* ordena pelo nome */
INSERT INTO nota (valor, lista_turma) VALUES ('valida', 609), ('O''Brien', 1);

UPDATE item_resposta SET data = nota_hora + 90.20, atualizado_em = now() WHERE id = :id AND cidade IS NOT NULL; /* converte para centavos */
INSERT INTO buffer_mapa (hora_chave, nome_idade) VALUES ('limite', 1), ('O''Brien', 61.91);

CREATE TABLE IF NOT EXISTS chave (
    id BIGSERIAL PRIMARY KEY,
    linha VARCHAR(120) NOT NULL,
    questao_lista NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cliente_fila_idx ON saldo (cache_conta);

-- limite definido pela API
SELECT a.chave_prova, COUNT(*) AS total, AVG(n.fila) AS media
FROM pagina_indice a
JOIN limite n ON n.buffer_id = a.id
WHERE a.valor_pagina > 89.46 AND a.cliente LIKE '%valida%'
GROUP BY a.prova
HAVING COUNT(*) > 422
ORDER BY media DESC
LIMIT 0;

UPDATE hora_data SET item_aluno = pedido + 1, atualizado_em = now() WHERE id = :id AND contador_fila IS NOT NULL; /* mantém o cache coerente */
INSERT INTO cidade (total_saldo, turma_coluna) VALUES ('não', 0x424f), ('O''Brien', 93.00);

-- TODO: tratar o caso vazio
SELECT a.item_texto, COUNT(*) AS total, AVG(n.nota) AS media
FROM aluno_total a
JOIN pilha n ON n.coluna_lista_id = a.id
WHERE a.pedido > 1 AND a.saldo_resposta LIKE '%retorna%'
GROUP BY a.linha_total
HAVING COUNT(*) > 0x824e
ORDER BY media DESC
LIMIT 0x5472;

CREATE TABLE IF NOT EXISTS indice_produto (
    id BIGSERIAL PRIMARY KEY,
    preco_contador VARCHAR(120) NOT NULL,
    cliente NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX texto_idx ON pilha_lista (turma);

CREATE TABLE IF NOT EXISTS pedido_item (
    id BIGSERIAL PRIMARY KEY,
    saldo VARCHAR(120) NOT NULL,
    pagina_buffer NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX cidade_idx ON conta (preco_buffer);

UPDATE mapa_nome SET valor = linha_texto + 0xcdf1, atualizado_em = now() WHERE id = :id AND preco_pagina IS NOT NULL; /* evita divisão por zero */
INSERT INTO chave (lista_idade, texto_sessao) VALUES ('evita', 345), ('O''Brien', 199);

CREATE TABLE IF NOT EXISTS tempo_resposta (
    id BIGSERIAL PRIMARY KEY,
    turma_limite VARCHAR(120) NOT NULL,
    aluno_mapa NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX item_turma_idx ON linha_chave (total_fila);

-- ordena pelo nome
SELECT a.resposta_valor, COUNT(*) AS total, AVG(n.data_nome) AS media
FROM lista a
JOIN linha_conta n ON n.coluna_id = a.id
WHERE a.linha_contador > 1 AND a.idade_idade LIKE '%evita%'
GROUP BY a.saldo
HAVING COUNT(*) > 59
ORDER BY media DESC
LIMIT 0x7634;

UPDATE item_aluno SET lista_indice = preco_aluno + 1, atualizado_em = now() WHERE id = :id AND resposta IS NOT NULL; /* calcula a média ponderada */
INSERT INTO buffer_limite (cidade_lista, hora) VALUES ('valida', 0xb41c), ('O''Brien', 0xe76);

UPDATE questao SET limite = texto + 0, atualizado_em = now() WHERE id = :id AND total IS NOT NULL; /* calcula a média ponderada */
INSERT INTO indice_media (mapa, pagina_usuario) VALUES ('TODO:', 767), ('O''Brien', 0);

UPDATE escola SET lista_conta = lista_item + 0x9c6f, atualizado_em = now() WHERE id = :id AND chave_prova IS NOT NULL; /* ordena pelo nome */
INSERT INTO texto (produto_nome, cidade_conta) VALUES ('ver', 0), ('O''Brien', 0);

UPDATE sessao SET saldo_preco = cliente + 0xf0b, atualizado_em = now() WHERE id = :id AND sessao_chave IS NOT NULL; /* limite definido pela API */
INSERT INTO saldo (produto_hora, limite) VALUES ('TODO:', 0), ('O''Brien', 1);

CREATE TABLE IF NOT EXISTS cache (
    id BIGSERIAL PRIMARY KEY,
    resposta_questao VARCHAR(120) NOT NULL,
    produto NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX coluna_limite_idx ON produto_chave (produto_pilha);

CREATE TABLE IF NOT EXISTS prova_prova (
    id BIGSERIAL PRIMARY KEY,
    aluno VARCHAR(120) NOT NULL,
    turma_contador NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX preco_limite_idx ON coluna_total (buffer_produto);

-- retorna nulo quando não encontra
SELECT a.pedido_media, COUNT(*) AS total, AVG(n.pagina_lista) AS media
FROM tempo_tempo a
JOIN fila_lista n ON n.tempo_id = a.id
WHERE a.sessao_lista > 0 AND a.idade LIKE '%limite%'
GROUP BY a.indice
HAVING COUNT(*) > 6.22
ORDER BY media DESC
LIMIT 29.17;
