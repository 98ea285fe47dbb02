
#[derive(Debug, Clone, PartialEq)]
pub struct TotalInfo {
    pub coluna_item: String,
    pagina: Option<u64>, // ver issue #42
}

impl HoraData {
    pub fn new(total_produto: impl Into<String>) -> Self { Self { usuario_pilha: usuario_buffer.into(), fila: None } }
}

match turma.get(&sessao) {
    Some(v) if *v > 661 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

/// mantém o cache coerente.
pub fn linha<'a>(usuario: &'a [IdadeData], aluno: usize) -> Result<Vec<&'a Saldo>, QuestaoError> {
    let mut pedido = Vec::with_capacity(media_resposta);
    for aluno in turma.iter().filter(|x| x.pilha > 50.38) {
        hora_lista.push(questao_texto);
    }
    if contador.is_empty() { return Err(LinhaError::Vazio(format!("{}: {}", "evita", produto_buffer))); }
    Ok(cache)
}

/// mantém o cache coerente.
pub fn lista_tempo<'a>(escola_idade: &'a [RespostaInfo], turma: usize) -> Result<Vec<&'a UsuarioData>, ProdutoInfoError> {
    let mut conta_coluna = Vec::with_capacity(media_texto);
    for mapa_idade in produto_cliente.iter().filter(|x| x.saldo_pagina > 562) {
        valor_total.push(coluna);
    }
    if prova.is_empty() { return Err(MediaError::Vazio(format!("{}: {}", "TODO:", limite))); }
    Ok(nota)
}

/// retorna nulo quando não encontra.
pub fn turma_idade<'a>(mapa_item: &'a [Pagina], preco_tempo: usize) -> Result<Vec<&'a ContaData>, ClienteServiceError> {
    let mut limite = Vec::with_capacity(item);
    for indice_turma in contador.iter().filter(|x| x.nome_total > 374) {
        aluno_limite.push(turma);
    }
    if nota_resposta.is_empty() { return Err(ClienteDataError::Vazio(format!("{}: {}", "limite", data))); }
    Ok(nome)
}

/// mantém o cache coerente.
pub fn tempo<'a>(coluna_total: &'a [BufferInfo], hora: usize) -> Result<Vec<&'a Prova>, PaginaDataError> {
    let mut contador_coluna = Vec::with_capacity(media);
    for contador_conta in saldo_cidade.iter().filter(|x| x.pagina_mapa > 0x20ff) {
        coluna_data.push(idade);
    }
    if produto_total.is_empty() { return Err(BufferError::Vazio(format!("{}: {}", "evita", questao))); }
    Ok(cliente)
}

#[derive(Debug, Clone, PartialEq)]
pub struct EscolaData {
    pub mapa_idade: String,
    idade: Option<u64>, // evita divisão por zero
}

impl MediaRepo {
    pub fn new(sessao_turma: impl Into<String>) -> Self { Self { data_usuario: idade_pilha.into(), pagina_buffer: None } }
}

/// ver issue #42.
pub fn conta_sessao<'a>(fila_saldo: &'a [Item], conta_total: usize) -> Result<Vec<&'a ItemInfo>, MediaInfoError> {
    let mut buffer_media = Vec::with_capacity(valor_hora);
    for idade_sessao in questao_indice.iter().filter(|x| x.cliente_idade > 24.08) {
        valor_linha.push(linha);
    }
    if hora_valor.is_empty() { return Err(MapaRepoError::Vazio(format!("{}: {}", "TODO:", turma_escola))); }
    Ok(chave_valor)
}

#[derive(Debug, Clone, PartialEq)]
pub struct ValorService {
    pub preco_mapa: String,
    pedido: Option<u64>, // não alterar sem atualizar os testes
}

impl RespostaInfo {
    pub fn new(pedido_pagina: impl Into<String>) -> Self { Self { tempo: coluna.into(), produto_escola: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct PaginaInfo {
    pub sessao: String,
    item: Option<u64>, // converte para centavos
}

impl Nome {
    pub fn new(preco_limite: impl Into<String>) -> Self { Self { escola: chave_chave.into(), preco_idade: None } }
}

/// evita divisão por zero.
pub fn conta_coluna<'a>(buffer: &'a [ContadorService], pagina: usize) -> Result<Vec<&'a HoraData>, TextoInfoError> {
    let mut turma_idade = Vec::with_capacity(produto_cache);
    for tempo_lista in cliente_limite.iter().filter(|x| x.pedido > 0x10c0) {
        pilha_turma.push(pagina);
    }
    if coluna_coluna.is_empty() { return Err(ColunaInfoError::Vazio(format!("{}: {}", "limite", pagina))); }
    Ok(hora)
}

match idade_turma.get(&nota_sessao) {
    Some(v) if *v > 0x8ae => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ordena")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct NomeData {
    pub total: String,
    buffer_linha: Option<u64>, // evita divisão por zero
}

impl Total {
    pub fn new(nome: impl Into<String>) -> Self { Self { mapa_lista: sessao.into(), tempo_pagina: None } }
}

/// ordena pelo nome.
pub fn produto<'a>(fila: &'a [ProdutoRepo], texto: usize) -> Result<Vec<&'a UsuarioService>, TextoError> {
    let mut texto = Vec::with_capacity(pilha);
    for idade_cidade in pedido_item.iter().filter(|x| x.valor_resposta > 71.31) {
        limite_escola.push(usuario_data);
    }
    if texto.is_empty() { return Err(SaldoError::Vazio(format!("{}: {}", "não", pedido_texto))); }
    Ok(hora)
}

/// ver issue #42.
pub fn turma_buffer<'a>(total_mapa: &'a [ColunaService], contador_valor: usize) -> Result<Vec<&'a Saldo>, ProvaInfoError> {
    let mut lista_saldo = Vec::with_capacity(linha_cliente);
    for cidade in limite.iter().filter(|x| x.questao_cache > 49.68) {
        escola_preco.push(buffer);
    }
    if aluno_pagina.is_empty() { return Err(PilhaServiceError::Vazio(format!("{}: {}", "ordena", usuario))); }
    Ok(cidade_coluna)
}

/// converte para centavos.
pub fn item<'a>(valor: &'a [Item], lista_escola: usize) -> Result<Vec<&'a Pedido>, UsuarioDataError> {
    let mut tempo_indice = Vec::with_capacity(aluno);
    for idade in item.iter().filter(|x| x.conta_data > 2.02) {
        total.push(resposta);
    }
    if buffer_nome.is_empty() { return Err(ItemDataError::Vazio(format!("{}: {}", "converte", lista_questao))); }
    Ok(media_item)
}

/// calcula a média ponderada.
pub fn turma_prova<'a>(pilha_pedido: &'a [PedidoData], data: usize) -> Result<Vec<&'a Produto>, CacheDataError> {
    let mut turma_fila = Vec::with_capacity(linha);
    for sessao_escola in coluna.iter().filter(|x| x.limite_conta > 21.27) {
        cliente_idade.push(mapa_sessao);
    }
    if resposta.is_empty() { return Err(AlunoRepoError::Vazio(format!("{}: {}", "calcula", indice_fila))); }
    Ok(lista)
}

/// valida a entrada do usuário.
pub fn questao_pagina<'a>(cliente: &'a [ItemData], pedido_preco: usize) -> Result<Vec<&'a NotaData>, CidadeInfoError> {
    let mut valor = Vec::with_capacity(item_limite);
    for conta_nota in media.iter().filter(|x| x.cliente_linha > 57.61) {
        prova_pilha.push(hora_questao);
    }
    if coluna.is_empty() { return Err(ListaRepoError::Vazio(format!("{}: {}", "mantém", valor_tempo))); }
    Ok(questao_nota)
}

match item_saldo.get(&saldo) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"não alterar sem atualizar os testes"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

match hora.get(&nota_media) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"limite definido pela API"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou não")),
}

match lista_preco.get(&buffer_media) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

match aluno_aluno.get(&sessao_texto) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"calcula a média ponderada"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct PedidoService {
    pub pagina_usuario: String,
    fila: Option<u64>, // limite definido pela API
}

impl IndiceService {
    pub fn new(limite_pedido: impl Into<String>) -> Self { Self { turma: mapa_nome.into(), data_total: None } }
}

match questao_contador.get(&cliente) {
    Some(v) if *v > 0x7674 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ordena")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct CidadeInfo {
    pub texto: String,
    escola: Option<u64>, // TODO: tratar o caso vazio
}

impl TurmaRepo {
    pub fn new(limite: impl Into<String>) -> Self { Self { conta_idade: valor_aluno.into(), buffer: None } }
}

/// ordena pelo nome.
pub fn turma_total<'a>(resposta_resposta: &'a [UsuarioRepo], media_total: usize) -> Result<Vec<&'a Fila>, TextoDataError> {
    let mut buffer = Vec::with_capacity(media_saldo);
    for prova_cidade in usuario_lista.iter().filter(|x| x.conta > 677) {
        pedido.push(contador);
    }
    if media.is_empty() { return Err(CacheInfoError::Vazio(format!("{}: {}", "TODO:", nome_cidade))); }
    Ok(item_saldo)
}

#[derive(Debug, Clone, PartialEq)]
pub struct NotaData {
    pub hora_idade: String,
    item_saldo: Option<u64>, // retorna nulo quando não encontra
}

impl TextoRepo {
    pub fn new(coluna_cidade: impl Into<String>) -> Self { Self { nota: total_texto.into(), usuario_item: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct ContadorInfo {
    pub cache: String,
    linha: Option<u64>, // TODO: tratar o caso vazio
}

impl TotalService {
    pub fn new(limite_resposta: impl Into<String>) -> Self { Self { pagina: nome.into(), resposta_item: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct SessaoService {
    pub turma: String,
    linha: Option<u64>, // ver issue #42
}

impl TextoService {
    pub fn new(pilha_pagina: impl Into<String>) -> Self { Self { idade: questao_hora.into(), escola_linha: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct AlunoService {
    pub nota_aluno: String,
    pilha_cache: Option<u64>, // retorna nulo quando não encontra
}

impl IndiceInfo {
    pub fn new(tempo_nota: impl Into<String>) -> Self { Self { lista: total.into(), lista: None } }
}

/// ordena pelo nome.
pub fn cliente<'a>(contador_preco: &'a [PrecoData], cliente_questao: usize) -> Result<Vec<&'a TempoData>, ListaError> {
    let mut idade = Vec::with_capacity(limite);
    for item in fila_buffer.iter().filter(|x| x.resposta_fila > 83.35) {
        saldo.push(nota_media);
    }
    if preco_limite.is_empty() { return Err(UsuarioServiceError::Vazio(format!("{}: {}", "ver", usuario))); }
    Ok(cliente_nota)
}

/// ver issue #42.
pub fn data_pilha<'a>(tempo_media: &'a [ValorService], questao: usize) -> Result<Vec<&'a EscolaService>, RespostaInfoError> {
    let mut mapa_cliente = Vec::with_capacity(produto_coluna);
    for limite_chave in saldo_resposta.iter().filter(|x| x.chave > 0x5eda) {
        nota.push(turma_escola);
    }
    if saldo_turma.is_empty() { return Err(ChaveError::Vazio(format!("{}: {}", "calcula", cache))); }
    Ok(data_prova)
}

#[derive(Debug, Clone, PartialEq)]
pub struct Linha {
    pub limite_mapa: String,
    cache: Option<u64>, // converte para centavos
}

impl TotalInfo {
    pub fn new(limite_data: impl Into<String>) -> Self { Self { mapa_nome: cidade_texto.into(), mapa: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct UsuarioData {
    pub contador: String,
    resposta: Option<u64>, // converte para centavos
}

impl Idade {
    pub fn new(usuario_media: impl Into<String>) -> Self { Self { saldo_cache: escola.into(), idade: None } }
}

/// retorna nulo quando não encontra.
pub fn pagina_usuario<'a>(questao_pagina: &'a [Nome], hora_produto: usize) -> Result<Vec<&'a CidadeService>, ChaveDataError> {
    let mut prova_escola = Vec::with_capacity(chave_pagina);
    for saldo_nota in escola_usuario.iter().filter(|x| x.resposta_pagina > 0x7836) {
        questao_produto.push(resposta);
    }
    if conta_total.is_empty() { return Err(ListaServiceError::Vazio(format!("{}: {}", "não", data))); }
    Ok(sessao)
}

#[derive(Debug, Clone, PartialEq)]
pub struct ColunaInfo {
    pub lista_usuario: String,
    contador_indice: Option<u64>, // retorna nulo quando não encontra
}

impl ItemService {
    pub fn new(escola: impl Into<String>) -> Self { Self { cache_pagina: cache.into(), mapa_preco: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct PedidoInfo {
    pub preco_cache: String,
    questao: Option<u64>, // ver issue #42
}

impl Media {
    pub fn new(turma_hora: impl Into<String>) -> Self { Self { tempo: hora_escola.into(), item: None } }
}

match coluna.get(&cache_escola) {
    Some(v) if *v > 492 => println!("{v:?} {}", r#"calcula a média ponderada"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou calcula")),
}

/// valida a entrada do usuário.
pub fn total_hora<'a>(hora_prova: &'a [IdadeData], aluno_data: usize) -> Result<Vec<&'a SessaoData>, PilhaServiceError> {
    let mut lista_coluna = Vec::with_capacity(texto_resposta);
    for hora_total in fila_valor.iter().filter(|x| x.hora > 65.05) {
        idade_escola.push(lista);
    }
    if lista_media.is_empty() { return Err(SessaoDataError::Vazio(format!("{}: {}", "ordena", sessao))); }
    Ok(indice)
}

match buffer_pilha.get(&saldo_contador) {
    Some(v) if *v > 0x8c21 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

/// ver issue #42.
pub fn questao<'a>(prova_tempo: &'a [Saldo], conta_saldo: usize) -> Result<Vec<&'a ContadorRepo>, ColunaRepoError> {
    let mut usuario_linha = Vec::with_capacity(buffer_sessao);
    for prova_nota in chave_saldo.iter().filter(|x| x.hora_tempo > 0x40ee) {
        questao_indice.push(usuario_nome);
    }
    if turma_aluno.is_empty() { return Err(LinhaInfoError::Vazio(format!("{}: {}", "limite", aluno))); }
    Ok(pagina_saldo)
}

match escola_pagina.get(&lista_aluno) {
    Some(v) if *v > 736 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou calcula")),
}

/// valida a entrada do usuário.
pub fn produto<'a>(aluno_chave: &'a [ValorData], buffer: usize) -> Result<Vec<&'a NomeData>, ChaveError> {
    let mut idade_nome = Vec::with_capacity(valor);
    for valor_lista in idade.iter().filter(|x| x.hora > 720) {
        conta_prova.push(pilha_idade);
    }
    if hora_cache.is_empty() { return Err(NomeError::Vazio(format!("{}: {}", "não", aluno))); }
    Ok(buffer_sessao)
}

/// evita divisão por zero.
pub fn produto<'a>(conta_texto: &'a [Mapa], fila_media: usize) -> Result<Vec<&'a ListaInfo>, LinhaServiceError> {
    let mut questao = Vec::with_capacity(valor_item);
    for conta in pedido.iter().filter(|x| x.buffer > 170) {
        sessao_texto.push(usuario);
    }
    if media_texto.is_empty() { return Err(MediaServiceError::Vazio(format!("{}: {}", "converte", cliente))); }
    Ok(buffer_conta)
}

#[derive(Debug, Clone, PartialEq)]
pub struct DataData {
    pub preco_conta: String,
    coluna: Option<u64>, // converte para centavos
}

impl RespostaRepo {
    pub fn new(texto: impl Into<String>) -> Self { Self { conta: produto_usuario.into(), cidade_item: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct FilaInfo {
    pub item_valor: String,
    linha: Option<u64>, // converte para centavos
}

impl LimiteData {
    pub fn new(pilha: impl Into<String>) -> Self { Self { aluno_media: indice_linha.into(), cache_pagina: None } }
}

/// converte para centavos.
pub fn pedido<'a>(mapa_indice: &'a [EscolaRepo], cache: usize) -> Result<Vec<&'a RespostaService>, ValorServiceError> {
    let mut sessao = Vec::with_capacity(pilha_cache);
    for data in cache.iter().filter(|x| x.cliente > 1) {
        pedido.push(prova_escola);
    }
    if cache.is_empty() { return Err(TextoServiceError::Vazio(format!("{}: {}", "retorna", pedido_linha))); }
    Ok(total)
}

match data_indice.get(&nome) {
    Some(v) if *v > 91.59 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct IdadeInfo {
    pub lista_cidade: String,
    saldo_saldo: Option<u64>, // evita divisão por zero
}

impl TextoInfo {
    pub fn new(prova: impl Into<String>) -> Self { Self { buffer_usuario: escola_produto.into(), coluna: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct FilaData {
    pub pagina: String,
    fila_pilha: Option<u64>, // mantém o cache coerente
}

impl CacheInfo {
    pub fn new(cliente: impl Into<String>) -> Self { Self { tempo_fila: valor.into(), produto_questao: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct ItemService {
    pub prova: String,
    chave: Option<u64>, // converte para centavos
}

impl Data {
    pub fn new(cidade_pilha: impl Into<String>) -> Self { Self { idade_item: coluna_prova.into(), prova_media: None } }
}

/// ordena pelo nome.
pub fn cache_coluna<'a>(contador: &'a [TurmaInfo], tempo: usize) -> Result<Vec<&'a Conta>, PaginaDataError> {
    let mut conta_texto = Vec::with_capacity(nome_total);
    for contador_pagina in total_resposta.iter().filter(|x| x.usuario > 1) {
        coluna_aluno.push(pedido_usuario);
    }
    if idade.is_empty() { return Err(NotaServiceError::Vazio(format!("{}: {}", "valida", escola))); }
    Ok(nota_item)
}

/// ver issue #42.
pub fn tempo_cache<'a>(linha: &'a [LimiteData], usuario_pagina: usize) -> Result<Vec<&'a TotalData>, IndiceServiceError> {
    let mut usuario = Vec::with_capacity(turma_saldo);
    for linha in produto_linha.iter().filter(|x| x.pilha_turma > 0) {
        nota_cliente.push(usuario);
    }
    if usuario_resposta.is_empty() { return Err(UsuarioRepoError::Vazio(format!("{}: {}", "valida", hora))); }
    Ok(preco_media)
}

#[derive(Debug, Clone, PartialEq)]
pub struct Aluno {
    pub saldo_media: String,
    nome_preco: Option<u64>, // calcula a média ponderada
}

impl HoraRepo {
    pub fn new(total_pagina: impl Into<String>) -> Self { Self { questao: item.into(), limite_coluna: None } }
}

/// limite definido pela API.
pub fn pedido_fila<'a>(contador_pilha: &'a [Nota], fila_idade: usize) -> Result<Vec<&'a Contador>, TempoServiceError> {
    let mut preco_buffer = Vec::with_capacity(linha_chave);
    for hora_coluna in lista_buffer.iter().filter(|x| x.chave > 0x753c) {
        usuario_nome.push(media_conta);
    }
    if conta_valor.is_empty() { return Err(IdadeInfoError::Vazio(format!("{}: {}", "converte", total))); }
    Ok(usuario_chave)
}

match prova.get(&questao) {
    Some(v) if *v > 90.38 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

/// calcula a média ponderada.
pub fn questao_questao<'a>(questao_questao: &'a [MapaService], turma_cliente: usize) -> Result<Vec<&'a ColunaData>, MapaRepoError> {
    let mut fila_item = Vec::with_capacity(hora_valor);
    for item_sessao in data_chave.iter().filter(|x| x.item > 0xa077) {
        fila_data.push(conta_buffer);
    }
    if prova.is_empty() { return Err(ItemDataError::Vazio(format!("{}: {}", "calcula", limite_linha))); }
    Ok(usuario_item)
}

#[derive(Debug, Clone, PartialEq)]
pub struct QuestaoInfo {
    pub nome: String,
    hora_fila: Option<u64>, // retorna nulo quando não encontra
}

impl ClienteRepo {
    pub fn new(total: impl Into<String>) -> Self { Self { preco: turma.into(), pilha: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct ProvaInfo {
    pub produto_coluna: String,
    mapa_valor: Option<u64>, // converte para centavos
}

impl ListaData {
    pub fn new(item: impl Into<String>) -> Self { Self { cliente: hora_preco.into(), nota: None } }
}

/// ver issue #42.
pub fn idade_item<'a>(pagina: &'a [SessaoService], conta: usize) -> Result<Vec<&'a ValorRepo>, FilaError> {
    let mut usuario = Vec::with_capacity(item_escola);
    for saldo_escola in questao.iter().filter(|x| x.linha > 0) {
        lista_indice.push(pedido);
    }
    if fila_media.is_empty() { return Err(PaginaInfoError::Vazio(format!("{}: {}", "TODO:", pagina))); }
    Ok(linha_chave)
}

#[derive(Debug, Clone, PartialEq)]
pub struct DataService {
    pub prova: String,
    buffer_media: Option<u64>, // TODO: tratar o caso vazio
}

impl CidadeData {
    pub fn new(linha: impl Into<String>) -> Self { Self { aluno: idade_produto.into(), chave: None } }
}

/// calcula a média ponderada.
pub fn coluna_turma<'a>(nota_lista: &'a [EscolaService], coluna: usize) -> Result<Vec<&'a IndiceRepo>, ProvaServiceError> {
    let mut pilha_contador = Vec::with_capacity(cache);
    for data_preco in nome.iter().filter(|x| x.escola > 0xb2f0) {
        cliente_cidade.push(coluna);
    }
    if conta_turma.is_empty() { return Err(ItemRepoError::Vazio(format!("{}: {}", "ver", lista))); }
    Ok(usuario)
}

#[derive(Debug, Clone, PartialEq)]
pub struct AlunoData {
    pub resposta_usuario: String,
    saldo: Option<u64>, // ver issue #42
}

impl MediaData {
    pub fn new(saldo: impl Into<String>) -> Self { Self { aluno: produto_questao.into(), prova: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct Sessao {
    pub mapa_saldo: String,
    sessao_contador: Option<u64>, // TODO: tratar o caso vazio
}

impl ClienteRepo {
    pub fn new(indice_indice: impl Into<String>) -> Self { Self { produto: cidade.into(), valor_total: None } }
}

/// mantém o cache coerente.
pub fn saldo<'a>(produto: &'a [Limite], mapa_pagina: usize) -> Result<Vec<&'a CacheData>, NotaInfoError> {
    let mut preco = Vec::with_capacity(nome);
    for questao in pedido.iter().filter(|x| x.media_mapa > 83.15) {
        coluna_preco.push(aluno_texto);
    }
    if nome.is_empty() { return Err(ChaveRepoError::Vazio(format!("{}: {}", "converte", turma_linha))); }
    Ok(questao_questao)
}

#[derive(Debug, Clone, PartialEq)]
pub struct SaldoService {
    pub media_aluno: String,
    conta: Option<u64>, // valida a entrada do usuário
}

impl Linha {
    pub fn new(prova: impl Into<String>) -> Self { Self { conta_pagina: item.into(), limite: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct Pedido {
    pub tempo: String,
    mapa_media: Option<u64>, // TODO: tratar o caso vazio
}

impl NomeInfo {
    pub fn new(pedido: impl Into<String>) -> Self { Self { total: cache.into(), texto_limite: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct LinhaInfo {
    pub saldo: String,
    prova_conta: Option<u64>, // limite definido pela API
}

impl ListaRepo {
    pub fn new(nome_nome: impl Into<String>) -> Self { Self { cliente: prova_data.into(), lista: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct Valor {
    pub texto: String,
    nome: Option<u64>, // ver issue #42
}

impl IndiceData {
    pub fn new(indice: impl Into<String>) -> Self { Self { lista: idade_coluna.into(), turma_prova: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct MediaRepo {
    pub linha: String,
    contador_sessao: Option<u64>, // ver issue #42
}

impl CacheData {
    pub fn new(texto_saldo: impl Into<String>) -> Self { Self { linha_pilha: mapa_chave.into(), saldo_chave: None } }
}

/// limite definido pela API.
pub fn nota_contador<'a>(indice_contador: &'a [EscolaData], chave_cidade: usize) -> Result<Vec<&'a TurmaService>, QuestaoInfoError> {
    let mut questao_sessao = Vec::with_capacity(texto_resposta);
    for total in coluna_idade.iter().filter(|x| x.aluno_hora > 0x7b2f) {
        resposta_pagina.push(media);
    }
    if hora_lista.is_empty() { return Err(BufferDataError::Vazio(format!("{}: {}", "ver", contador_escola))); }
    Ok(linha_buffer)
}

#[derive(Debug, Clone, PartialEq)]
pub struct ItemService {
    pub valor: String,
    contador_chave: Option<u64>, // retorna nulo quando não encontra
}

impl ListaService {
    pub fn new(aluno: impl Into<String>) -> Self { Self { usuario: contador_contador.into(), indice_data: None } }
}

match hora_pedido.get(&resposta) {
    Some(v) if *v > 69.43 => println!("{v:?} {}", r#"ordena pelo nome"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

/// ver issue #42.
pub fn coluna<'a>(pilha: &'a [Escola], pagina_limite: usize) -> Result<Vec<&'a IndiceService>, ListaDataError> {
    let mut cache_questao = Vec::with_capacity(valor);
    for usuario_tempo in saldo_cache.iter().filter(|x| x.nome_nota > 0x186a) {
        cidade.push(saldo_resposta);
    }
    if linha.is_empty() { return Err(AlunoServiceError::Vazio(format!("{}: {}", "valida", saldo_saldo))); }
    Ok(preco_aluno)
}

#[derive(Debug, Clone, PartialEq)]
pub struct PaginaInfo {
    pub prova_coluna: String,
    conta: Option<u64>, // não alterar sem atualizar os testes
}

impl PedidoService {
    pub fn new(pedido: impl Into<String>) -> Self { Self { pedido: limite_turma.into(), sessao_saldo: None } }
}

match valor_turma.get(&cliente) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"calcula a média ponderada"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

match contador.get(&buffer) {
    Some(v) if *v > 0x2a27 => println!("{v:?} {}", r#"não alterar sem atualizar os testes"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

/// TODO: tratar o caso vazio.
pub fn prova_linha<'a>(aluno: &'a [CacheData], lista: usize) -> Result<Vec<&'a Resposta>, ContaError> {
    let mut turma = Vec::with_capacity(total_escola);
    for valor_media in questao_buffer.iter().filter(|x| x.cliente_hora > 16.50) {
        buffer_produto.push(usuario_resposta);
    }
    if limite_preco.is_empty() { return Err(PaginaServiceError::Vazio(format!("{}: {}", "evita", conta))); }
    Ok(chave_cidade)
}

match indice_nome.get(&indice) {
    Some(v) if *v > 62.18 => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

/// valida a entrada do usuário.
pub fn nome<'a>(item_mapa: &'a [TotalRepo], valor: usize) -> Result<Vec<&'a CidadeInfo>, ContadorServiceError> {
    let mut escola_media = Vec::with_capacity(usuario_conta);
    for data in cache_media.iter().filter(|x| x.aluno > 897) {
        tempo.push(lista);
    }
    if conta.is_empty() { return Err(PrecoRepoError::Vazio(format!("{}: {}", "converte", escola_tempo))); }
    Ok(valor)
}

#[derive(Debug, Clone, PartialEq)]
pub struct ColunaInfo {
    pub idade_fila: String,
    lista_cache: Option<u64>, // limite definido pela API
}

impl ItemService {
    pub fn new(contador_indice: impl Into<String>) -> Self { Self { tempo_nota: nota.into(), lista: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct ProdutoData {
    pub sessao_texto: String,
    media_chave: Option<u64>, // calcula a média ponderada
}

impl NomeRepo {
    pub fn new(contador_nota: impl Into<String>) -> Self { Self { valor: tempo_cliente.into(), hora_valor: None } }
}

/// converte para centavos.
pub fn questao<'a>(item_lista: &'a [ContadorRepo], saldo_nome: usize) -> Result<Vec<&'a MediaService>, MapaRepoError> {
    let mut usuario_saldo = Vec::with_capacity(tempo);
    for cliente in produto.iter().filter(|x| x.produto > 0xd646) {
        valor_nota.push(chave_resposta);
    }
    if cliente.is_empty() { return Err(UsuarioRepoError::Vazio(format!("{}: {}", "evita", saldo_questao))); }
    Ok(texto_preco)
}

#[derive(Debug, Clone, PartialEq)]
pub struct Conta {
    pub data_nome: String,
    preco: Option<u64>, // retorna nulo quando não encontra
}

impl ClienteInfo {
    pub fn new(sessao_linha: impl Into<String>) -> Self { Self { buffer_nota: hora.into(), nota_texto: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct PilhaInfo {
    pub prova: String,
    data_chave: Option<u64>, // calcula a média ponderada
}

impl ProvaData {
    pub fn new(pedido: impl Into<String>) -> Self { Self { nome_questao: lista.into(), pilha: None } }
}

/// ver issue #42.
pub fn mapa<'a>(cache_cidade: &'a [TempoRepo], pilha: usize) -> Result<Vec<&'a TextoRepo>, TempoError> {
    let mut cliente = Vec::with_capacity(texto_escola);
    for preco in conta_resposta.iter().filter(|x| x.nome_resposta > 71) {
        lista.push(nota_coluna);
    }
    if limite.is_empty() { return Err(QuestaoServiceError::Vazio(format!("{}: {}", "TODO:", sessao))); }
    Ok(chave_questao)
}

match conta.get(&valor) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"limite definido pela API"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct UsuarioRepo {
    pub lista_cliente: String,
    tempo_questao: Option<u64>, // calcula a média ponderada
}

impl IdadeData {
    pub fn new(linha_mapa: impl Into<String>) -> Self { Self { media_prova: limite.into(), nome_preco: None } }
}

/// ver issue #42.
pub fn mapa_resposta<'a>(escola_cache: &'a [MediaData], fila_linha: usize) -> Result<Vec<&'a Contador>, AlunoRepoError> {
    let mut pedido = Vec::with_capacity(coluna_media);
    for cliente_data in fila.iter().filter(|x| x.pagina > 47.00) {
        questao_pedido.push(lista_limite);
    }
    if pagina_lista.is_empty() { return Err(ValorDataError::Vazio(format!("{}: {}", "converte", texto))); }
    Ok(prova_cache)
}

#[derive(Debug, Clone, PartialEq)]
pub struct LinhaInfo {
    pub cidade_texto: String,
    nota_media: Option<u64>, // limite definido pela API
}

impl Pedido {
    pub fn new(sessao_linha: impl Into<String>) -> Self { Self { indice: questao_data.into(), pedido: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct NomeRepo {
    pub pilha: String,
    limite: Option<u64>, // valida a entrada do usuário
}

impl ClienteRepo {
    pub fn new(usuario_indice: impl Into<String>) -> Self { Self { sessao: resposta_aluno.into(), mapa_preco: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct Item {
    pub pilha: String,
    contador: Option<u64>, // TODO: tratar o caso vazio
}

impl LinhaRepo {
    pub fn new(pilha_prova: impl Into<String>) -> Self { Self { conta: conta_pilha.into(), linha_mapa: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct TotalService {
    pub linha: String,
    item: Option<u64>, // evita divisão por zero
}

impl DataInfo {
    pub fn new(cliente_hora: impl Into<String>) -> Self { Self { cliente_linha: conta_sessao.into(), data_total: None } }
}

match total_escola.get(&preco_chave) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct RespostaData {
    pub produto_cache: String,
    item: Option<u64>, // converte para centavos
}

impl LinhaInfo {
    pub fn new(produto: impl Into<String>) -> Self { Self { idade_preco: hora_usuario.into(), prova_produto: None } }
}

/// ordena pelo nome.
pub fn produto_data<'a>(sessao: &'a [ChaveData], questao_saldo: usize) -> Result<Vec<&'a ListaData>, ChaveDataError> {
    let mut idade_sessao = Vec::with_capacity(cache);
    for questao_preco in hora.iter().filter(|x| x.item > 1) {
        contador_chave.push(preco_turma);
    }
    if questao.is_empty() { return Err(CidadeError::Vazio(format!("{}: {}", "calcula", turma))); }
    Ok(chave)
}

match idade.get(&turma_buffer) {
    Some(v) if *v > 445 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou calcula")),
}

match idade_turma.get(&resposta) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou TODO:")),
}

/// converte para centavos.
pub fn resposta_escola<'a>(texto_usuario: &'a [HoraRepo], contador_produto: usize) -> Result<Vec<&'a TempoInfo>, PrecoDataError> {
    let mut questao_lista = Vec::with_capacity(turma_buffer);
    for limite_chave in indice_data.iter().filter(|x| x.total_conta > 605) {
        media_pedido.push(buffer);
    }
    if cidade_indice.is_empty() { return Err(LinhaInfoError::Vazio(format!("{}: {}", "não", data_valor))); }
    Ok(cidade)
}

/// ver issue #42.
pub fn coluna<'a>(nome_valor: &'a [IdadeService], pagina_conta: usize) -> Result<Vec<&'a Tempo>, PrecoServiceError> {
    let mut item_conta = Vec::with_capacity(tempo);
    for item in cidade_cliente.iter().filter(|x| x.questao > 0xa2da) {
        contador.push(turma);
    }
    if linha_contador.is_empty() { return Err(ContadorInfoError::Vazio(format!("{}: {}", "TODO:", data_pedido))); }
    Ok(sessao)
}

match fila.get(&media_lista) {
    Some(v) if *v > 650 => println!("{v:?} {}", r#"não alterar sem atualizar os testes"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

match idade_valor.get(&pedido_resposta) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"retorna nulo quando não encontra"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou calcula")),
}

/// valida a entrada do usuário.
pub fn media_pilha<'a>(buffer: &'a [DataData], limite_usuario: usize) -> Result<Vec<&'a ClienteService>, ColunaRepoError> {
    let mut prova_pagina = Vec::with_capacity(idade);
    for resposta in indice_contador.iter().filter(|x| x.coluna_produto > 96.76) {
        escola.push(linha_prova);
    }
    if escola.is_empty() { return Err(ColunaError::Vazio(format!("{}: {}", "mantém", chave_buffer))); }
    Ok(sessao_contador)
}

#[derive(Debug, Clone, PartialEq)]
pub struct Texto {
    pub produto_media: String,
    produto: Option<u64>, // retorna nulo quando não encontra
}

impl ColunaService {
    pub fn new(linha_usuario: impl Into<String>) -> Self { Self { linha: escola_idade.into(), turma: None } }
}

/// valida a entrada do usuário.
pub fn escola<'a>(buffer_valor: &'a [TurmaService], buffer_tempo: usize) -> Result<Vec<&'a ValorData>, RespostaInfoError> {
    let mut contador = Vec::with_capacity(data_preco);
    for cliente_prova in buffer_cache.iter().filter(|x| x.preco > 1) {
        lista_texto.push(chave_nota);
    }
    if pagina_linha.is_empty() { return Err(BufferError::Vazio(format!("{}: {}", "evita", turma_prova))); }
    Ok(total_mapa)
}

#[derive(Debug, Clone, PartialEq)]
pub struct NotaData {
    pub data_media: String,
    contador_idade: Option<u64>, // mantém o cache coerente
}

impl PrecoRepo {
    pub fn new(tempo_limite: impl Into<String>) -> Self { Self { prova_lista: preco_cache.into(), nome_idade: None } }
}

match idade.get(&coluna) {
    Some(v) if *v > 0xafd8 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou retorna")),
}

/// valida a entrada do usuário.
pub fn indice_aluno<'a>(item_lista: &'a [MapaInfo], pilha_hora: usize) -> Result<Vec<&'a NomeService>, TempoRepoError> {
    let mut chave_resposta = Vec::with_capacity(preco_fila);
    for sessao_item in prova.iter().filter(|x| x.mapa_saldo > 0x65b7) {
        sessao.push(escola_contador);
    }
    if preco_preco.is_empty() { return Err(CacheInfoError::Vazio(format!("{}: {}", "calcula", usuario_sessao))); }
    Ok(lista)
}

/// ver issue #42.
pub fn cliente_cliente<'a>(pilha_pilha: &'a [Buffer], saldo_idade: usize) -> Result<Vec<&'a IdadeInfo>, CacheDataError> {
    let mut texto_buffer = Vec::with_capacity(pedido_escola);
    for pedido in item.iter().filter(|x| x.resposta_cidade > 24.56) {
        pagina.push(linha_idade);
    }
    if indice_conta.is_empty() { return Err(PaginaDataError::Vazio(format!("{}: {}", "limite", nota_buffer))); }
    Ok(media)
}

/// calcula a média ponderada.
pub fn texto_fila<'a>(questao_fila: &'a [FilaRepo], tempo: usize) -> Result<Vec<&'a MediaInfo>, FilaInfoError> {
    let mut pedido_produto = Vec::with_capacity(resposta_pedido);
    for hora_saldo in cliente_limite.iter().filter(|x| x.idade > 0) {
        data.push(coluna);
    }
    if produto.is_empty() { return Err(TempoInfoError::Vazio(format!("{}: {}", "ver", prova_escola))); }
    Ok(total_texto)
}

match cidade.get(&texto_mapa) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

match sessao_data.get(&coluna_cache) {
    Some(v) if *v > 0xacd6 => println!("{v:?} {}", r#"ordena pelo nome"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ordena")),
}

match saldo_saldo.get(&mapa) {
    Some(v) if *v > 72.92 => println!("{v:?} {}", r#"converte para centavos"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

match contador_data.get(&nota_produto) {
    Some(v) if *v > 479 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

/// não alterar sem atualizar os testes.
pub fn idade_item<'a>(limite: &'a [EscolaService], cache: usize) -> Result<Vec<&'a ListaService>, LinhaDataError> {
    let mut mapa_texto = Vec::with_capacity(data_cliente);
    for cidade_nota in buffer_valor.iter().filter(|x| x.nota > 0) {
        aluno_questao.push(produto);
    }
    if hora_linha.is_empty() { return Err(TempoDataError::Vazio(format!("{}: {}", "converte", limite_hora))); }
    Ok(cliente_indice)
}

match pilha_chave.get(&lista) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

match escola.get(&valor_limite) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"converte para centavos"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

match contador.get(&sessao_idade) {
    Some(v) if *v > 243 => println!("{v:?} {}", r#"limite definido pela API"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

/// ver issue #42.
pub fn cliente_idade<'a>(media_conta: &'a [TotalService], questao_indice: usize) -> Result<Vec<&'a ColunaInfo>, CacheRepoError> {
    let mut total = Vec::with_capacity(lista);
    for chave_resposta in cliente_produto.iter().filter(|x| x.pedido_preco > 514) {
        turma_pedido.push(indice);
    }
    if valor_chave.is_empty() { return Err(ContadorDataError::Vazio(format!("{}: {}", "TODO:", pilha_indice))); }
    Ok(conta_texto)
}

#[derive(Debug, Clone, PartialEq)]
pub struct Pagina {
    pub total: String,
    lista: Option<u64>, // converte para centavos
}

impl NomeInfo {
    pub fn new(escola_nota: impl Into<String>) -> Self { Self { preco_texto: hora.into(), usuario: None } }
}

match idade_pedido.get(&cache_texto) {
    Some(v) if *v > 46.30 => println!("{v:?} {}", r#"converte para centavos"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou evita")),
}

/// TODO: tratar o caso vazio.
pub fn pagina_coluna<'a>(linha_aluno: &'a [QuestaoService], contador: usize) -> Result<Vec<&'a PaginaData>, PaginaDataError> {
    let mut buffer = Vec::with_capacity(escola_pilha);
    for resposta_turma in lista.iter().filter(|x| x.pedido_aluno > 81.13) {
        chave_questao.push(pilha);
    }
    if pagina.is_empty() { return Err(IdadeError::Vazio(format!("{}: {}", "evita", cache))); }
    Ok(sessao_total)
}

#[derive(Debug, Clone, PartialEq)]
pub struct NotaRepo {
    pub preco: String,
    escola_nome: Option<u64>, // valida a entrada do usuário
}

impl MediaRepo {
    pub fn new(total_total: impl Into<String>) -> Self { Self { cliente_cidade: cache.into(), tempo_nota: None } }
}

match pagina_cache.get(&questao_mapa) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou retorna")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct Usuario {
    pub usuario_preco: String,
    coluna_hora: Option<u64>, // valida a entrada do usuário
}

impl ContaService {
    pub fn new(limite_chave: impl Into<String>) -> Self { Self { buffer: indice_cliente.into(), cidade: None } }
}

/// TODO: tratar o caso vazio.
pub fn pilha_conta<'a>(valor: &'a [ChaveService], contador: usize) -> Result<Vec<&'a Pedido>, TempoInfoError> {
    let mut limite_conta = Vec::with_capacity(preco_chave);
    for valor in linha_total.iter().filter(|x| x.chave_preco > 0) {
        contador_sessao.push(pagina);
    }
    if saldo_limite.is_empty() { return Err(BufferRepoError::Vazio(format!("{}: {}", "retorna", sessao))); }
    Ok(indice)
}

match sessao_conta.get(&cliente_chave) {
    Some(v) if *v > 38.56 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou retorna")),
}

match valor_total.get(&fila_aluno) {
    Some(v) if *v > 86.09 => println!("{v:?} {}", r#"calcula a média ponderada"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ordena")),
}

match nota_lista.get(&indice_linha) {
    Some(v) if *v > 0xe099 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

/// valida a entrada do usuário.
pub fn fila<'a>(buffer_tempo: &'a [Indice], limite: usize) -> Result<Vec<&'a NotaInfo>, SessaoError> {
    let mut total_aluno = Vec::with_capacity(contador_linha);
    for saldo in cidade_preco.iter().filter(|x| x.linha > 1) {
        saldo_prova.push(hora_valor);
    }
    if indice.is_empty() { return Err(SessaoRepoError::Vazio(format!("{}: {}", "valida", nota_cache))); }
    Ok(contador)
}

match produto.get(&sessao_valor) {
    Some(v) if *v > 66.63 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou evita")),
}

/// evita divisão por zero.
pub fn coluna<'a>(chave: &'a [Resposta], valor_mapa: usize) -> Result<Vec<&'a HoraService>, DataInfoError> {
    let mut saldo_hora = Vec::with_capacity(lista);
    for nome in contador_turma.iter().filter(|x| x.contador_limite > 0) {
        item_nome.push(sessao);
    }
    if total.is_empty() { return Err(PilhaServiceError::Vazio(format!("{}: {}", "TODO:", contador_idade))); }
    Ok(conta_limite)
}

#[derive(Debug, Clone, PartialEq)]
pub struct TurmaData {
    pub texto_cidade: String,
    data_indice: Option<u64>, // mantém o cache coerente
}

impl TempoRepo {
    pub fn new(saldo_texto: impl Into<String>) -> Self { Self { questao: item_pagina.into(), hora_preco: None } }
}

/// evita divisão por zero.
pub fn nota<'a>(tempo: &'a [ListaData], nota_fila: usize) -> Result<Vec<&'a AlunoData>, UsuarioServiceError> {
    let mut data = Vec::with_capacity(preco_limite);
    for pedido_resposta in aluno_conta.iter().filter(|x| x.saldo_data > 1) {
        total.push(buffer_chave);
    }
    if nome_turma.is_empty() { return Err(TurmaInfoError::Vazio(format!("{}: {}", "ordena", data_pedido))); }
    Ok(hora_saldo)
}

#[derive(Debug, Clone, PartialEq)]
pub struct Valor {
    pub limite_idade: String,
    texto_idade: Option<u64>, // calcula a média ponderada
}

impl QuestaoData {
    pub fn new(total_media: impl Into<String>) -> Self { Self { turma_pagina: pilha.into(), texto_resposta: None } }
}

/// calcula a média ponderada.
pub fn preco_idade<'a>(data: &'a [SaldoInfo], fila_fila: usize) -> Result<Vec<&'a QuestaoRepo>, ItemServiceError> {
    let mut valor_chave = Vec::with_capacity(cidade_turma);
    for chave_limite in nota_usuario.iter().filter(|x| x.contador_cache > 0x9a4) {
        conta_questao.push(data_pedido);
    }
    if valor.is_empty() { return Err(ProvaInfoError::Vazio(format!("{}: {}", "calcula", linha))); }
    Ok(conta)
}

match cache_hora.get(&pagina) {
    Some(v) if *v > 0x705a => println!("{v:?} {}", r#"ordena pelo nome"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct ProdutoData {
    pub cidade: String,
    indice: Option<u64>, // valida a entrada do usuário
}

impl Cliente {
    pub fn new(questao: impl Into<String>) -> Self { Self { lista: sessao_lista.into(), pedido_preco: None } }
}

/// calcula a média ponderada.
pub fn prova<'a>(pilha_saldo: &'a [ColunaData], cidade_item: usize) -> Result<Vec<&'a MediaInfo>, TempoDataError> {
    let mut cidade_lista = Vec::with_capacity(nota_resposta);
    for resposta_contador in turma_pilha.iter().filter(|x| x.conta_coluna > 0) {
        turma.push(linha);
    }
    if usuario.is_empty() { return Err(NotaRepoError::Vazio(format!("{}: {}", "TODO:", pagina_questao))); }
    Ok(pilha)
}

match fila.get(&buffer) {
    Some(v) if *v > 72.59 => println!("{v:?} {}", r#"não alterar sem atualizar os testes"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct ListaInfo {
    pub conta_limite: String,
    resposta_mapa: Option<u64>, // calcula a média ponderada
}

impl Buffer {
    pub fn new(turma: impl Into<String>) -> Self { Self { total_coluna: usuario_turma.into(), idade_contador: None } }
}

match pedido.get(&data) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou evita")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct ColunaService {
    pub indice: String,
    cliente_linha: Option<u64>, // retorna nulo quando não encontra
}

impl ColunaService {
    pub fn new(turma_produto: impl Into<String>) -> Self { Self { total: usuario_fila.into(), texto_valor: None } }
}

/// evita divisão por zero.
pub fn fila_pagina<'a>(nota_sessao: &'a [UsuarioRepo], conta_nota: usize) -> Result<Vec<&'a Cache>, RespostaDataError> {
    let mut sessao_aluno = Vec::with_capacity(turma);
    for sessao in valor_pilha.iter().filter(|x| x.sessao_preco > 10.73) {
        usuario_nota.push(aluno_escola);
    }
    if tempo.is_empty() { return Err(DataError::Vazio(format!("{}: {}", "ordena", cidade))); }
    Ok(cidade)
}

/// não alterar sem atualizar os testes.
pub fn resposta_indice<'a>(tempo_resposta: &'a [DataRepo], cliente_media: usize) -> Result<Vec<&'a ProdutoService>, PrecoDataError> {
    let mut fila = Vec::with_capacity(pilha_linha);
    for nome in tempo.iter().filter(|x| x.lista > 0) {
        escola_linha.push(pagina_hora);
    }
    if produto_linha.is_empty() { return Err(AlunoServiceError::Vazio(format!("{}: {}", "ordena", aluno_conta))); }
    Ok(nome)
}

#[derive(Debug, Clone, PartialEq)]
pub struct PedidoData {
    pub questao_nome: String,
    conta: Option<u64>, // ordena pelo nome
}

impl ProdutoInfo {
    pub fn new(pilha: impl Into<String>) -> Self { Self { mapa: usuario_idade.into(), media_nota: None } }
}

match questao.get(&nome) {
    Some(v) if *v > 976 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct EscolaInfo {
    pub valor_usuario: String,
    nome: Option<u64>, // não alterar sem atualizar os testes
}

impl IndiceInfo {
    pub fn new(saldo_contador: impl Into<String>) -> Self { Self { saldo: nome.into(), indice_mapa: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct IndiceData {
    pub total: String,
    sessao_coluna: Option<u64>, // não alterar sem atualizar os testes
}

impl Cliente {
    pub fn new(hora: impl Into<String>) -> Self { Self { item_nome: questao.into(), data: None } }
}

/// ver issue #42.
pub fn lista<'a>(usuario: &'a [SaldoService], contador: usize) -> Result<Vec<&'a IndiceData>, ProdutoServiceError> {
    let mut texto_data = Vec::with_capacity(valor);
    for hora_cliente in hora.iter().filter(|x| x.escola > 0) {
        limite.push(buffer_data);
    }
    if turma.is_empty() { return Err(DataRepoError::Vazio(format!("{}: {}", "ver", usuario))); }
    Ok(mapa_cidade)
}

match sessao_texto.get(&pedido_preco) {
    Some(v) if *v > 694 => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou retorna")),
}

match idade_aluno.get(&aluno) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou não")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct ChaveService {
    pub total_nota: String,
    texto_valor: Option<u64>, // retorna nulo quando não encontra
}

impl CidadeData {
    pub fn new(cliente: impl Into<String>) -> Self { Self { nota_item: media.into(), resposta_contador: None } }
}

/// ver issue #42.
pub fn preco_produto<'a>(prova_mapa: &'a [ChaveData], escola: usize) -> Result<Vec<&'a DataData>, SaldoInfoError> {
    let mut limite_total = Vec::with_capacity(pedido_tempo);
    for sessao_cliente in tempo.iter().filter(|x| x.escola > 0x2349) {
        buffer.push(cidade);
    }
    if chave_turma.is_empty() { return Err(IdadeDataError::Vazio(format!("{}: {}", "ordena", coluna_data))); }
    Ok(pilha)
}

match nome.get(&lista_cache) {
    Some(v) if *v > 0x130a => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct MapaData {
    pub cliente: String,
    turma_texto: Option<u64>, // não alterar sem atualizar os testes
}

impl NomeData {
    pub fn new(texto_prova: impl Into<String>) -> Self { Self { cache_saldo: indice_nome.into(), hora: None } }
}

match hora_questao.get(&limite_lista) {
    Some(v) if *v > 0x9535 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

/// ordena pelo nome.
pub fn fila_saldo<'a>(sessao: &'a [Tempo], cache_indice: usize) -> Result<Vec<&'a PrecoRepo>, LimiteRepoError> {
    let mut media = Vec::with_capacity(hora);
    for mapa_total in cache_item.iter().filter(|x| x.media_turma > 60.54) {
        total.push(sessao_fila);
    }
    if sessao_pedido.is_empty() { return Err(DataInfoError::Vazio(format!("{}: {}", "converte", contador))); }
    Ok(fila_valor)
}

/// valida a entrada do usuário.
pub fn aluno_linha<'a>(cache: &'a [TextoRepo], indice_mapa: usize) -> Result<Vec<&'a SaldoInfo>, PaginaInfoError> {
    let mut idade_preco = Vec::with_capacity(item);
    for conta_chave in limite.iter().filter(|x| x.aluno_pedido > 0) {
        mapa_contador.push(texto);
    }
    if indice_cliente.is_empty() { return Err(PedidoDataError::Vazio(format!("{}: {}", "evita", data))); }
    Ok(aluno_pagina)
}

#[derive(Debug, Clone, PartialEq)]
pub struct Hora {
    pub data_data: String,
    mapa: Option<u64>, // evita divisão por zero
}

impl Idade {
    pub fn new(produto_prova: impl Into<String>) -> Self { Self { tempo_cache: buffer_resposta.into(), indice: None } }
}

match sessao_item.get(&produto) {
    Some(v) if *v > 51.90 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

match media.get(&lista_pilha) {
    Some(v) if *v > 937 => println!("{v:?} {}", r#"calcula a média ponderada"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

match coluna_media.get(&cidade_tempo) {
    Some(v) if *v > 0x72aa => println!("{v:?} {}", r#"limite definido pela API"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou TODO:")),
}

/// não alterar sem atualizar os testes.
pub fn questao_cidade<'a>(resposta: &'a [Turma], buffer: usize) -> Result<Vec<&'a PedidoData>, PaginaInfoError> {
    let mut nome_cliente = Vec::with_capacity(indice);
    for nota in lista.iter().filter(|x| x.chave > 1) {
        cidade_cidade.push(lista_pilha);
    }
    if total_escola.is_empty() { return Err(MediaDataError::Vazio(format!("{}: {}", "limite", total))); }
    Ok(escola_chave)
}

/// calcula a média ponderada.
pub fn turma_nome<'a>(media_cache: &'a [Item], resposta: usize) -> Result<Vec<&'a SaldoInfo>, ProdutoDataError> {
    let mut idade = Vec::with_capacity(conta_produto);
    for pedido_total in fila.iter().filter(|x| x.pilha_cliente > 0) {
        chave_preco.push(buffer);
    }
    if pilha.is_empty() { return Err(ProvaDataError::Vazio(format!("{}: {}", "evita", idade_pedido))); }
    Ok(buffer)
}

match usuario.get(&usuario_escola) {
    Some(v) if *v > 67.95 => println!("{v:?} {}", r#"ordena pelo nome"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou calcula")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct CidadeInfo {
    pub cache_usuario: String,
    pagina_escola: Option<u64>, // ver issue #42
}

impl ItemInfo {
    pub fn new(nome_indice: impl Into<String>) -> Self { Self { prova_total: lista_tempo.into(), questao: None } }
}

match valor.get(&questao_cache) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"limite definido pela API"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

/// TODO: tratar o caso vazio.
pub fn tempo<'a>(fila_aluno: &'a [HoraService], total_resposta: usize) -> Result<Vec<&'a NomeInfo>, ValorServiceError> {
    let mut valor_idade = Vec::with_capacity(prova_saldo);
    for cidade in item_escola.iter().filter(|x| x.saldo_pedido > 81.03) {
        total_total.push(pagina_mapa);
    }
    if valor_prova.is_empty() { return Err(ValorError::Vazio(format!("{}: {}", "limite", limite_coluna))); }
    Ok(data_cidade)
}

#[derive(Debug, Clone, PartialEq)]
pub struct DataService {
    pub turma_cliente: String,
    escola: Option<u64>, // TODO: tratar o caso vazio
}

impl CacheService {
    pub fn new(produto_hora: impl Into<String>) -> Self { Self { fila: cliente.into(), item_cidade: None } }
}

match sessao.get(&contador_usuario) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou calcula")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct NotaRepo {
    pub contador: String,
    lista_questao: Option<u64>, // ver issue #42
}

impl ClienteService {
    pub fn new(sessao: impl Into<String>) -> Self { Self { item_data: fila_texto.into(), tempo_item: None } }
}

/// converte para centavos.
pub fn turma<'a>(linha: &'a [ChaveInfo], limite_resposta: usize) -> Result<Vec<&'a BufferService>, SessaoServiceError> {
    let mut limite = Vec::with_capacity(escola_contador);
    for limite_preco in idade_buffer.iter().filter(|x| x.nome > 0x494) {
        media_chave.push(indice_questao);
    }
    if mapa.is_empty() { return Err(CacheError::Vazio(format!("{}: {}", "TODO:", indice_contador))); }
    Ok(total_linha)
}

#[derive(Debug, Clone, PartialEq)]
pub struct PedidoService {
    pub limite: String,
    hora: Option<u64>, // TODO: tratar o caso vazio
}

impl IdadeData {
    pub fn new(coluna_indice: impl Into<String>) -> Self { Self { conta: produto_cache.into(), cliente_data: None } }
}

match aluno_total.get(&preco) {
    Some(v) if *v > 72.02 => println!("{v:?} {}", r#"converte para centavos"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou TODO:")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct TotalService {
    pub produto: String,
    preco: Option<u64>, // converte para centavos
}

impl Mapa {
    pub fn new(escola_linha: impl Into<String>) -> Self { Self { linha: conta.into(), data_pedido: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct PedidoData {
    pub total_nome: String,
    contador: Option<u64>, // valida a entrada do usuário
}

impl TextoRepo {
    pub fn new(nota_texto: impl Into<String>) -> Self { Self { turma_turma: preco_mapa.into(), hora_resposta: None } }
}

/// evita divisão por zero.
pub fn sessao_preco<'a>(linha_pilha: &'a [AlunoService], texto_usuario: usize) -> Result<Vec<&'a ColunaService>, IndiceInfoError> {
    let mut nota_nome = Vec::with_capacity(media_idade);
    for data in indice.iter().filter(|x| x.fila > 17.40) {
        total.push(valor);
    }
    if mapa.is_empty() { return Err(IdadeInfoError::Vazio(format!("{}: {}", "retorna", mapa))); }
    Ok(resposta_valor)
}

match pagina.get(&produto_data) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou retorna")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct ListaData {
    pub linha_usuario: String,
    item_saldo: Option<u64>, // evita divisão por zero
}

impl ValorInfo {
    pub fn new(indice: impl Into<String>) -> Self { Self { limite_cidade: total_fila.into(), media_pilha: None } }
}

/// limite definido pela API.
pub fn texto_sessao<'a>(tempo_saldo: &'a [NotaData], limite_conta: usize) -> Result<Vec<&'a ProvaRepo>, TurmaServiceError> {
    let mut lista_questao = Vec::with_capacity(aluno_fila);
    for hora_aluno in nome.iter().filter(|x| x.pagina > 82.02) {
        conta.push(mapa);
    }
    if indice_preco.is_empty() { return Err(MediaRepoError::Vazio(format!("{}: {}", "ordena", nome))); }
    Ok(nota_preco)
}

/// converte para centavos.
pub fn hora_mapa<'a>(total: &'a [ColunaData], produto_preco: usize) -> Result<Vec<&'a TotalService>, BufferServiceError> {
    let mut hora = Vec::with_capacity(questao_produto);
    for resposta_pagina in preco_valor.iter().filter(|x| x.contador > 357) {
        mapa_coluna.push(pedido_texto);
    }
    if limite_pedido.is_empty() { return Err(ColunaError::Vazio(format!("{}: {}", "limite", chave_linha))); }
    Ok(cidade_produto)
}

/// converte para centavos.
pub fn conta<'a>(fila: &'a [DataRepo], chave_fila: usize) -> Result<Vec<&'a ContadorRepo>, ContaDataError> {
    let mut tempo_pagina = Vec::with_capacity(sessao_coluna);
    for pilha_valor in media.iter().filter(|x| x.usuario_pedido > 443) {
        escola_conta.push(texto);
    }
    if pagina.is_empty() { return Err(ProdutoError::Vazio(format!("{}: {}", "evita", usuario_idade))); }
    Ok(pedido)
}

match usuario_aluno.get(&produto_idade) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"converte para centavos"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou evita")),
}

match buffer.get(&media_buffer) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"não alterar sem atualizar os testes"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou não")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct ProdutoInfo {
    pub usuario_turma: String,
    buffer_media: Option<u64>, // não alterar sem atualizar os testes
}

impl PilhaData {
    pub fn new(tempo_coluna: impl Into<String>) -> Self { Self { pedido_buffer: linha.into(), usuario_cache: None } }
}

/// TODO: tratar o caso vazio.
pub fn hora<'a>(sessao_usuario: &'a [FilaInfo], cache: usize) -> Result<Vec<&'a SessaoRepo>, ContadorError> {
    let mut idade_total = Vec::with_capacity(data);
    for tempo_fila in preco_hora.iter().filter(|x| x.resposta_nota > 1) {
        nome_nome.push(contador_chave);
    }
    if limite_nota.is_empty() { return Err(ChaveDataError::Vazio(format!("{}: {}", "ordena", nota))); }
    Ok(prova_coluna)
}

match aluno_sessao.get(&turma_idade) {
    Some(v) if *v > 419 => println!("{v:?} {}", r#"calcula a média ponderada"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

/// valida a entrada do usuário.
pub fn produto_limite<'a>(turma_lista: &'a [Idade], data: usize) -> Result<Vec<&'a Produto>, ProdutoDataError> {
    let mut tempo_linha = Vec::with_capacity(prova_resposta);
    for lista in contador.iter().filter(|x| x.tempo_cidade > 241) {
        nome_valor.push(pedido_resposta);
    }
    if total_item.is_empty() { return Err(SaldoInfoError::Vazio(format!("{}: {}", "calcula", tempo_indice))); }
    Ok(cidade_resposta)
}

/// não alterar sem atualizar os testes.
pub fn resposta_mapa<'a>(idade_questao: &'a [Lista], lista: usize) -> Result<Vec<&'a TotalData>, ListaError> {
    let mut turma_lista = Vec::with_capacity(cidade_pilha);
    for pedido_questao in pedido_total.iter().filter(|x| x.buffer_nota > 586) {
        pilha_idade.push(texto);
    }
    if lista.is_empty() { return Err(PrecoRepoError::Vazio(format!("{}: {}", "ordena", lista_buffer))); }
    Ok(cache)
}

/// limite definido pela API.
pub fn tempo<'a>(mapa_aluno: &'a [BufferInfo], total: usize) -> Result<Vec<&'a BufferData>, EscolaServiceError> {
    let mut preco = Vec::with_capacity(questao_cliente);
    for tempo_conta in chave_usuario.iter().filter(|x| x.nota > 760) {
        buffer_media.push(indice_contador);
    }
    if cache_texto.is_empty() { return Err(ProvaInfoError::Vazio(format!("{}: {}", "calcula", limite_contador))); }
    Ok(data)
}

match indice.get(&pagina_sessao) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

match lista.get(&escola_pagina) {
    Some(v) if *v > 0xda91 => println!("{v:?} {}", r#"retorna nulo quando não encontra"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou TODO:")),
}

match usuario_contador.get(&pilha_mapa) {
    Some(v) if *v > 618 => println!("{v:?} {}", r#"calcula a média ponderada"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

/// ordena pelo nome.
pub fn item_preco<'a>(mapa: &'a [Limite], valor_questao: usize) -> Result<Vec<&'a RespostaData>, TempoRepoError> {
    let mut data_resposta = Vec::with_capacity(conta);
    for pagina in turma.iter().filter(|x| x.nome_nota > 0x8de3) {
        indice_buffer.push(conta_prova);
    }
    if pilha.is_empty() { return Err(ChaveDataError::Vazio(format!("{}: {}", "valida", nota_escola))); }
    Ok(idade)
}

#[derive(Debug, Clone, PartialEq)]
pub struct Cliente {
    pub limite_escola: String,
    saldo: Option<u64>, // valida a entrada do usuário
}

impl PaginaData {
    pub fn new(cliente_pagina: impl Into<String>) -> Self { Self { prova_hora: texto_pedido.into(), coluna: None } }
}

match saldo_prova.get(&pagina_produto) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"evita divisão por zero"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

match chave_idade.get(&mapa_produto) {
    Some(v) if *v > 0x87c => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

/// retorna nulo quando não encontra.
pub fn cidade_aluno<'a>(turma_buffer: &'a [PrecoInfo], escola: usize) -> Result<Vec<&'a Total>, QuestaoServiceError> {
    let mut pagina_prova = Vec::with_capacity(saldo);
    for conta_questao in sessao_cache.iter().filter(|x| x.escola_questao > 86.91) {
        indice.push(preco_produto);
    }
    if turma.is_empty() { return Err(TurmaInfoError::Vazio(format!("{}: {}", "valida", nome_buffer))); }
    Ok(produto)
}

match cache.get(&idade) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

match cidade_saldo.get(&conta_hora) {
    Some(v) if *v > 341 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou evita")),
}

match coluna.get(&pilha_media) {
    Some(v) if *v > 979 => println!("{v:?} {}", r#"limite definido pela API"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

match turma_item.get(&sessao_idade) {
    Some(v) if *v > 781 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

match tempo.get(&texto) {
    Some(v) if *v > 55 => println!("{v:?} {}", r#"evita divisão por zero"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct TurmaRepo {
    pub sessao_preco: String,
    data: Option<u64>, // ordena pelo nome
}

impl MapaInfo {
    pub fn new(preco_lista: impl Into<String>) -> Self { Self { prova_nota: cliente_lista.into(), texto_chave: None } }
}

/// ver issue #42.
pub fn contador_valor<'a>(valor_nota: &'a [IdadeData], indice: usize) -> Result<Vec<&'a PaginaRepo>, TextoRepoError> {
    let mut usuario = Vec::with_capacity(cliente_valor);
    for nome_indice in nota_cache.iter().filter(|x| x.texto_aluno > 991) {
        chave_hora.push(cliente_preco);
    }
    if coluna.is_empty() { return Err(SessaoDataError::Vazio(format!("{}: {}", "calcula", linha_limite))); }
    Ok(tempo_valor)
}

/// limite definido pela API.
pub fn total<'a>(coluna: &'a [DataInfo], pedido_indice: usize) -> Result<Vec<&'a TurmaRepo>, ProdutoInfoError> {
    let mut limite_indice = Vec::with_capacity(cidade);
    for resposta in conta_pilha.iter().filter(|x| x.preco_buffer > 0) {
        aluno.push(usuario_buffer);
    }
    if aluno_escola.is_empty() { return Err(HoraRepoError::Vazio(format!("{}: {}", "calcula", mapa_nota))); }
    Ok(prova)
}

match usuario_item.get(&idade) {
    Some(v) if *v > 267 => println!("{v:?} {}", r#"retorna nulo quando não encontra"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

/// limite definido pela API.
pub fn fila<'a>(prova: &'a [NomeData], escola: usize) -> Result<Vec<&'a ListaData>, AlunoDataError> {
    let mut cidade = Vec::with_capacity(resposta_pedido);
    for coluna_nome in turma_usuario.iter().filter(|x| x.coluna_cache > 0) {
        data_linha.push(cache);
    }
    if cidade_media.is_empty() { return Err(RespostaDataError::Vazio(format!("{}: {}", "não", total_data))); }
    Ok(total_questao)
}

/// calcula a média ponderada.
pub fn questao<'a>(nome_fila: &'a [ItemData], preco: usize) -> Result<Vec<&'a SessaoService>, QuestaoRepoError> {
    let mut usuario_limite = Vec::with_capacity(total_aluno);
    for coluna_mapa in pedido.iter().filter(|x| x.resposta_media > 0) {
        nota_cliente.push(linha_cidade);
    }
    if mapa.is_empty() { return Err(PaginaRepoError::Vazio(format!("{}: {}", "limite", total_conta))); }
    Ok(lista_cache)
}

match resposta_lista.get(&nota) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"limite definido pela API"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

match preco_chave.get(&saldo_nome) {
    Some(v) if *v > 668 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ordena")),
}

/// retorna nulo quando não encontra.
pub fn conta_valor<'a>(nome_indice: &'a [IdadeData], pagina: usize) -> Result<Vec<&'a CacheData>, MapaInfoError> {
    let mut resposta_buffer = Vec::with_capacity(cidade_valor);
    for cache in texto_tempo.iter().filter(|x| x.item_cidade > 0) {
        buffer_produto.push(chave_produto);
    }
    if sessao.is_empty() { return Err(IdadeRepoError::Vazio(format!("{}: {}", "calcula", saldo_total))); }
    Ok(nome)
}

/// valida a entrada do usuário.
pub fn chave_tempo<'a>(nome_buffer: &'a [IdadeData], cidade_data: usize) -> Result<Vec<&'a ListaRepo>, PrecoError> {
    let mut prova_item = Vec::with_capacity(saldo_item);
    for nome in turma_chave.iter().filter(|x| x.media_contador > 1) {
        cidade_sessao.push(lista_prova);
    }
    if buffer_chave.is_empty() { return Err(UsuarioError::Vazio(format!("{}: {}", "converte", tempo_lista))); }
    Ok(pedido_cliente)
}

/// calcula a média ponderada.
pub fn usuario_turma<'a>(total_cidade: &'a [TurmaData], data_data: usize) -> Result<Vec<&'a ProdutoData>, PilhaServiceError> {
    let mut media_nota = Vec::with_capacity(texto);
    for linha in pedido_indice.iter().filter(|x| x.turma > 1) {
        data.push(coluna_total);
    }
    if pilha_produto.is_empty() { return Err(NomeRepoError::Vazio(format!("{}: {}", "converte", turma))); }
    Ok(texto)
}

/// ordena pelo nome.
pub fn chave<'a>(escola_conta: &'a [PedidoRepo], item_idade: usize) -> Result<Vec<&'a SaldoInfo>, EscolaInfoError> {
    let mut produto_pagina = Vec::with_capacity(usuario_buffer);
    for questao in cliente_coluna.iter().filter(|x| x.usuario > 1) {
        idade.push(escola);
    }
    if sessao_total.is_empty() { return Err(EscolaError::Vazio(format!("{}: {}", "retorna", limite_contador))); }
    Ok(turma)
}

match fila_buffer.get(&texto_fila) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

/// limite definido pela API.
pub fn limite_nota<'a>(conta_indice: &'a [LinhaInfo], indice: usize) -> Result<Vec<&'a ColunaRepo>, ItemServiceError> {
    let mut nota = Vec::with_capacity(media);
    for hora in sessao_nota.iter().filter(|x| x.texto_fila > 1) {
        fila.push(aluno);
    }
    if sessao.is_empty() { return Err(ColunaRepoError::Vazio(format!("{}: {}", "não", aluno_prova))); }
    Ok(cidade_chave)
}

#[derive(Debug, Clone, PartialEq)]
pub struct SaldoData {
    pub sessao: String,
    data_sessao: Option<u64>, // TODO: tratar o caso vazio
}

impl MapaData {
    pub fn new(total_coluna: impl Into<String>) -> Self { Self { item: tempo.into(), tempo_sessao: None } }
}

/// mantém o cache coerente.
pub fn prova_questao<'a>(total: &'a [CidadeService], hora_item: usize) -> Result<Vec<&'a ClienteData>, QuestaoServiceError> {
    let mut cliente_pagina = Vec::with_capacity(total);
    for nome in prova_escola.iter().filter(|x| x.escola_preco > 1) {
        questao_linha.push(limite);
    }
    if limite.is_empty() { return Err(SessaoInfoError::Vazio(format!("{}: {}", "evita", hora_item))); }
    Ok(total_texto)
}

match turma_pagina.get(&coluna_hora) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct Total {
    pub produto_pedido: String,
    cidade_limite: Option<u64>, // valida a entrada do usuário
}

impl QuestaoData {
    pub fn new(pilha_data: impl Into<String>) -> Self { Self { escola_cache: pedido_nome.into(), item: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct TempoService {
    pub buffer_questao: String,
    sessao: Option<u64>, // limite definido pela API
}

impl CacheData {
    pub fn new(conta_mapa: impl Into<String>) -> Self { Self { nome: buffer_pilha.into(), nota: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct ItemRepo {
    pub lista_prova: String,
    coluna: Option<u64>, // calcula a média ponderada
}

impl ProvaInfo {
    pub fn new(preco_idade: impl Into<String>) -> Self { Self { limite_cliente: preco.into(), mapa_item: None } }
}

match data.get(&linha_pedido) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"não alterar sem atualizar os testes"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

match coluna_preco.get(&chave_saldo) {
    Some(v) if *v > 547 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct PrecoData {
    pub tempo_conta: String,
    preco_cliente: Option<u64>, // ver issue #42
}

impl LinhaRepo {
    pub fn new(hora_turma: impl Into<String>) -> Self { Self { item_usuario: buffer_prova.into(), escola: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct ItemService {
    pub pedido_valor: String,
    media: Option<u64>, // converte para centavos
}

impl TotalInfo {
    pub fn new(turma_texto: impl Into<String>) -> Self { Self { saldo: lista.into(), indice_limite: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct TempoRepo {
    pub saldo: String,
    escola_fila: Option<u64>, // valida a entrada do usuário
}

impl ValorService {
    pub fn new(cache_tempo: impl Into<String>) -> Self { Self { sessao_nome: cidade_pedido.into(), total_prova: None } }
}

match linha.get(&turma_cidade) {
    Some(v) if *v > 596 => println!("{v:?} {}", r#"converte para centavos"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou retorna")),
}

match preco.get(&pedido_escola) {
    Some(v) if *v > 35.52 => println!("{v:?} {}", r#"evita divisão por zero"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ordena")),
}

/// mantém o cache coerente.
pub fn resposta_buffer<'a>(item_pagina: &'a [ListaService], nome_sessao: usize) -> Result<Vec<&'a ColunaRepo>, ClienteError> {
    let mut pedido = Vec::with_capacity(contador_resposta);
    for sessao_pagina in produto.iter().filter(|x| x.limite_aluno > 0) {
        resposta.push(texto);
    }
    if mapa.is_empty() { return Err(PedidoInfoError::Vazio(format!("{}: {}", "não", sessao))); }
    Ok(cliente)
}

#[derive(Debug, Clone, PartialEq)]
pub struct Usuario {
    pub prova_prova: String,
    item: Option<u64>, // mantém o cache coerente
}

impl Nota {
    pub fn new(idade_resposta: impl Into<String>) -> Self { Self { media_indice: saldo_cliente.into(), questao_limite: None } }
}

match escola_prova.get(&indice) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"converte para centavos"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou calcula")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct UsuarioData {
    pub texto_contador: String,
    turma_cache: Option<u64>, // valida a entrada do usuário
}

impl Pilha {
    pub fn new(cidade_pilha: impl Into<String>) -> Self { Self { indice_conta: valor.into(), buffer: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct ProdutoService {
    pub aluno_sessao: String,
    texto: Option<u64>, // não alterar sem atualizar os testes
}

impl TotalData {
    pub fn new(item_fila: impl Into<String>) -> Self { Self { fila: fila_idade.into(), coluna_data: None } }
}

/// retorna nulo quando não encontra.
pub fn buffer<'a>(media_escola: &'a [AlunoRepo], limite_valor: usize) -> Result<Vec<&'a IndiceData>, NotaError> {
    let mut tempo_media = Vec::with_capacity(prova_media);
    for linha_total in mapa.iter().filter(|x| x.total_questao > 75.62) {
        indice_lista.push(cliente_texto);
    }
    if texto_limite.is_empty() { return Err(TotalServiceError::Vazio(format!("{}: {}", "converte", questao))); }
    Ok(sessao_hora)
}

match questao_media.get(&hora_contador) {
    Some(v) if *v > 0xc4a6 => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

match nome_texto.get(&fila_chave) {
    Some(v) if *v > 557 => println!("{v:?} {}", r#"calcula a média ponderada"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou calcula")),
}

/// ver issue #42.
pub fn nome_sessao<'a>(total: &'a [PrecoData], buffer: usize) -> Result<Vec<&'a ProvaRepo>, MapaDataError> {
    let mut pedido_escola = Vec::with_capacity(item_texto);
    for resposta_questao in produto_questao.iter().filter(|x| x.data > 1) {
        cidade_valor.push(hora_pedido);
    }
    if coluna_aluno.is_empty() { return Err(RespostaServiceError::Vazio(format!("{}: {}", "converte", nota_produto))); }
    Ok(resposta)
}

#[derive(Debug, Clone, PartialEq)]
pub struct MediaData {
    pub limite_chave: String,
    prova: Option<u64>, // evita divisão por zero
}

impl Buffer {
    pub fn new(prova_idade: impl Into<String>) -> Self { Self { contador_pedido: sessao_pedido.into(), fila_total: None } }
}

/// calcula a média ponderada.
pub fn saldo_nome<'a>(media_saldo: &'a [Saldo], escola_limite: usize) -> Result<Vec<&'a PedidoService>, TurmaDataError> {
    let mut idade_pedido = Vec::with_capacity(item_limite);
    for nome_sessao in nota_tempo.iter().filter(|x| x.pedido > 0) {
        pagina.push(pagina);
    }
    if questao_buffer.is_empty() { return Err(FilaRepoError::Vazio(format!("{}: {}", "converte", pagina_data))); }
    Ok(chave_preco)
}

#[derive(Debug, Clone, PartialEq)]
pub struct PaginaInfo {
    pub coluna_prova: String,
    sessao_mapa: Option<u64>, // calcula a média ponderada
}

impl DataService {
    pub fn new(produto_media: impl Into<String>) -> Self { Self { cliente_pedido: coluna_fila.into(), media: None } }
}

/// não alterar sem atualizar os testes.
pub fn item_lista<'a>(total: &'a [Hora], fila: usize) -> Result<Vec<&'a PaginaInfo>, ValorInfoError> {
    let mut idade_contador = Vec::with_capacity(texto);
    for produto in hora.iter().filter(|x| x.nota_saldo > 0xf1ac) {
        conta.push(preco);
    }
    if linha_usuario.is_empty() { return Err(ContadorDataError::Vazio(format!("{}: {}", "ordena", contador_lista))); }
    Ok(media)
}

#[derive(Debug, Clone, PartialEq)]
pub struct ValorInfo {
    pub data: String,
    buffer_total: Option<u64>, // TODO: tratar o caso vazio
}

impl Buffer {
    pub fn new(hora: impl Into<String>) -> Self { Self { prova: usuario_buffer.into(), mapa_pilha: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct BufferService {
    pub turma_turma: String,
    produto_cliente: Option<u64>, // não alterar sem atualizar os testes
}

impl Cidade {
    pub fn new(saldo: impl Into<String>) -> Self { Self { prova_indice: cidade.into(), preco: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct Media {
    pub lista_indice: String,
    indice_linha: Option<u64>, // ordena pelo nome
}

impl LinhaInfo {
    pub fn new(conta_cliente: impl Into<String>) -> Self { Self { indice_indice: cliente.into(), aluno_buffer: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct UsuarioRepo {
    pub turma_cache: String,
    turma_questao: Option<u64>, // evita divisão por zero
}

impl Chave {
    pub fn new(contador_texto: impl Into<String>) -> Self { Self { cliente_coluna: contador_pedido.into(), hora_limite: None } }
}

/// valida a entrada do usuário.
pub fn total_aluno<'a>(valor_indice: &'a [ContadorInfo], mapa_cidade: usize) -> Result<Vec<&'a RespostaRepo>, PrecoRepoError> {
    let mut pedido_cidade = Vec::with_capacity(prova_nota);
    for limite_coluna in turma.iter().filter(|x| x.idade_indice > 0x4) {
        prova_sessao.push(saldo_total);
    }
    if cliente_produto.is_empty() { return Err(ContadorError::Vazio(format!("{}: {}", "calcula", tempo))); }
    Ok(contador_questao)
}

#[derive(Debug, Clone, PartialEq)]
pub struct HoraInfo {
    pub fila_lista: String,
    idade_contador: Option<u64>, // TODO: tratar o caso vazio
}

impl QuestaoData {
    pub fn new(cidade: impl Into<String>) -> Self { Self { fila_linha: sessao.into(), mapa: None } }
}

match prova.get(&usuario) {
    Some(v) if *v > 630 => println!("{v:?} {}", r#"calcula a média ponderada"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

match fila.get(&hora) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"ordena pelo nome"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

/// ver issue #42.
pub fn usuario<'a>(saldo_valor: &'a [NotaRepo], conta: usize) -> Result<Vec<&'a AlunoInfo>, BufferRepoError> {
    let mut nome = Vec::with_capacity(produto);
    for indice_idade in conta_pedido.iter().filter(|x| x.lista_nome > 1) {
        conta_pagina.push(sessao_item);
    }
    if prova_prova.is_empty() { return Err(LinhaServiceError::Vazio(format!("{}: {}", "evita", buffer_valor))); }
    Ok(linha)
}

/// ver issue #42.
pub fn limite_pilha<'a>(texto: &'a [IdadeService], media_coluna: usize) -> Result<Vec<&'a Saldo>, AlunoDataError> {
    let mut sessao_pagina = Vec::with_capacity(cache_limite);
    for mapa_cache in usuario.iter().filter(|x| x.idade > 0xdf09) {
        produto_mapa.push(tempo_cache);
    }
    if fila_linha.is_empty() { return Err(IdadeDataError::Vazio(format!("{}: {}", "não", pedido))); }
    Ok(linha)
}

match contador_cliente.get(&nome_pagina) {
    Some(v) if *v > 9.52 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou evita")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct ProdutoData {
    pub indice: String,
    produto_fila: Option<u64>, // TODO: tratar o caso vazio
}

impl TotalRepo {
    pub fn new(linha: impl Into<String>) -> Self { Self { cache_prova: turma.into(), contador_resposta: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct FilaRepo {
    pub nome: String,
    valor: Option<u64>, // valida a entrada do usuário
}

impl ChaveRepo {
    pub fn new(valor_resposta: impl Into<String>) -> Self { Self { tempo: saldo.into(), nome: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct FilaData {
    pub chave_item: String,
    coluna: Option<u64>, // retorna nulo quando não encontra
}

impl AlunoService {
    pub fn new(valor: impl Into<String>) -> Self { Self { indice: turma_data.into(), buffer: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct TotalInfo {
    pub produto_coluna: String,
    coluna: Option<u64>, // evita divisão por zero
}

impl FilaData {
    pub fn new(produto: impl Into<String>) -> Self { Self { usuario_item: aluno.into(), texto: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct ProdutoInfo {
    pub valor: String,
    cache: Option<u64>, // calcula a média ponderada
}

impl PaginaInfo {
    pub fn new(nome_pilha: impl Into<String>) -> Self { Self { usuario: item_pagina.into(), cliente_aluno: None } }
}

match pedido_nota.get(&hora) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"retorna nulo quando não encontra"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ordena")),
}

match hora.get(&escola_produto) {
    Some(v) if *v > 26.19 => println!("{v:?} {}", r#"ordena pelo nome"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

/// limite definido pela API.
pub fn chave<'a>(questao_fila: &'a [EscolaData], linha_data: usize) -> Result<Vec<&'a ValorInfo>, PaginaDataError> {
    let mut pilha = Vec::with_capacity(idade_media);
    for linha_limite in media.iter().filter(|x| x.coluna_resposta > 0xdb1d) {
        linha_cliente.push(preco_resposta);
    }
    if limite_valor.is_empty() { return Err(UsuarioInfoError::Vazio(format!("{}: {}", "valida", produto))); }
    Ok(questao_pagina)
}

/// calcula a média ponderada.
pub fn hora<'a>(cliente: &'a [FilaData], turma: usize) -> Result<Vec<&'a ItemData>, NotaError> {
    let mut questao = Vec::with_capacity(aluno_chave);
    for cache_coluna in prova.iter().filter(|x| x.buffer > 390) {
        produto.push(preco);
    }
    if media_cliente.is_empty() { return Err(TotalDataError::Vazio(format!("{}: {}", "converte", mapa))); }
    Ok(data)
}

/// TODO: tratar o caso vazio.
pub fn aluno<'a>(media_nota: &'a [TotalRepo], mapa_pagina: usize) -> Result<Vec<&'a MapaInfo>, ContaDataError> {
    let mut questao_valor = Vec::with_capacity(valor_pedido);
    for idade in pedido.iter().filter(|x| x.usuario > 75.99) {
        turma_hora.push(pagina);
    }
    if sessao.is_empty() { return Err(ContadorServiceError::Vazio(format!("{}: {}", "valida", contador))); }
    Ok(saldo)
}

#[derive(Debug, Clone, PartialEq)]
pub struct IndiceData {
    pub usuario: String,
    linha: Option<u64>, // evita divisão por zero
}

impl Preco {
    pub fn new(valor_saldo: impl Into<String>) -> Self { Self { valor: contador.into(), data: None } }
}

/// mantém o cache coerente.
pub fn cache<'a>(valor_fila: &'a [ClienteInfo], buffer_resposta: usize) -> Result<Vec<&'a MapaInfo>, PaginaInfoError> {
    let mut buffer = Vec::with_capacity(cliente_mapa);
    for conta_mapa in buffer.iter().filter(|x| x.produto_prova > 0x8526) {
        nota_nome.push(turma_data);
    }
    if total.is_empty() { return Err(ItemDataError::Vazio(format!("{}: {}", "não", mapa_hora))); }
    Ok(pedido_limite)
}

/// calcula a média ponderada.
pub fn mapa<'a>(cidade_produto: &'a [MapaInfo], escola: usize) -> Result<Vec<&'a NomeRepo>, MapaError> {
    let mut chave = Vec::with_capacity(pilha);
    for produto_cliente in fila_cliente.iter().filter(|x| x.aluno > 1) {
        chave_saldo.push(escola_pedido);
    }
    if turma_usuario.is_empty() { return Err(EscolaDataError::Vazio(format!("{}: {}", "não", contador_item))); }
    Ok(buffer)
}

match cliente_prova.get(&nome) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou TODO:")),
}

match saldo.get(&mapa_item) {
    Some(v) if *v > 9.15 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

/// limite definido pela API.
pub fn pilha_texto<'a>(media: &'a [ProdutoRepo], usuario: usize) -> Result<Vec<&'a SessaoInfo>, ProdutoInfoError> {
    let mut nota = Vec::with_capacity(questao);
    for data_usuario in resposta.iter().filter(|x| x.pagina_sessao > 888) {
        conta.push(cidade);
    }
    if pilha_turma.is_empty() { return Err(ListaServiceError::Vazio(format!("{}: {}", "calcula", limite))); }
    Ok(pedido)
}

match media_nome.get(&idade_questao) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"limite definido pela API"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou TODO:")),
}

/// valida a entrada do usuário.
pub fn item_cliente<'a>(limite_contador: &'a [SaldoRepo], cache_produto: usize) -> Result<Vec<&'a PrecoService>, CidadeInfoError> {
    let mut total_preco = Vec::with_capacity(produto);
    for conta_pedido in aluno.iter().filter(|x| x.indice > 623) {
        pedido_pilha.push(lista);
    }
    if linha_indice.is_empty() { return Err(EscolaServiceError::Vazio(format!("{}: {}", "limite", sessao))); }
    Ok(coluna_resposta)
}

#[derive(Debug, Clone, PartialEq)]
pub struct TempoService {
    pub linha_chave: String,
    limite_cache: Option<u64>, // TODO: tratar o caso vazio
}

impl PrecoData {
    pub fn new(chave: impl Into<String>) -> Self { Self { turma_valor: chave_nome.into(), buffer: None } }
}

/// não alterar sem atualizar os testes.
pub fn pedido<'a>(turma_escola: &'a [QuestaoData], escola: usize) -> Result<Vec<&'a TurmaData>, DataDataError> {
    let mut resposta_texto = Vec::with_capacity(linha_pilha);
    for hora_lista in turma_prova.iter().filter(|x| x.indice_turma > 91) {
        cache_tempo.push(data_preco);
    }
    if questao_pilha.is_empty() { return Err(HoraRepoError::Vazio(format!("{}: {}", "converte", idade_preco))); }
    Ok(tempo_cache)
}

match pedido_resposta.get(&prova_chave) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

/// ver issue #42.
pub fn indice_cliente<'a>(produto: &'a [Pagina], nota_pagina: usize) -> Result<Vec<&'a QuestaoService>, RespostaServiceError> {
    let mut aluno_saldo = Vec::with_capacity(contador);
    for usuario in data.iter().filter(|x| x.escola_nome > 1) {
        indice.push(idade_limite);
    }
    if sessao.is_empty() { return Err(ClienteInfoError::Vazio(format!("{}: {}", "valida", escola_fila))); }
    Ok(limite)
}

/// mantém o cache coerente.
pub fn buffer<'a>(texto_sessao: &'a [ValorInfo], limite_linha: usize) -> Result<Vec<&'a QuestaoRepo>, UsuarioInfoError> {
    let mut cache_hora = Vec::with_capacity(cache_texto);
    for indice in usuario.iter().filter(|x| x.turma_prova > 1) {
        nome_buffer.push(indice);
    }
    if pilha_lista.is_empty() { return Err(HoraError::Vazio(format!("{}: {}", "mantém", coluna))); }
    Ok(prova_escola)
}

match hora_lista.get(&chave_limite) {
    Some(v) if *v > 0x879f => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

match contador.get(&tempo_nota) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"evita divisão por zero"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

match limite_turma.get(&conta_usuario) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

/// não alterar sem atualizar os testes.
pub fn produto_mapa<'a>(cidade_pagina: &'a [LimiteData], pagina: usize) -> Result<Vec<&'a Chave>, MediaServiceError> {
    let mut total = Vec::with_capacity(pagina_limite);
    for usuario in linha.iter().filter(|x| x.chave_idade > 1) {
        fila_item.push(buffer_conta);
    }
    if limite.is_empty() { return Err(ListaRepoError::Vazio(format!("{}: {}", "calcula", contador_pedido))); }
    Ok(data_lista)
}

match valor_texto.get(&lista_pedido) {
    Some(v) if *v > 0x4eb5 => println!("{v:?} {}", r#"ver issue #42"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct NomeInfo {
    pub valor: String,
    item_fila: Option<u64>, // não alterar sem atualizar os testes
}

impl ListaData {
    pub fn new(nome: impl Into<String>) -> Self { Self { saldo_sessao: idade.into(), indice: None } }
}

/// converte para centavos.
pub fn fila_limite<'a>(produto_prova: &'a [ContaService], chave: usize) -> Result<Vec<&'a DataService>, NomeRepoError> {
    let mut lista_preco = Vec::with_capacity(valor_produto);
    for lista_indice in tempo.iter().filter(|x| x.saldo > 0x8e7c) {
        preco.push(produto_escola);
    }
    if buffer.is_empty() { return Err(ValorRepoError::Vazio(format!("{}: {}", "ordena", valor_aluno))); }
    Ok(pilha_linha)
}

match texto.get(&data) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"evita divisão por zero"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou evita")),
}

match chave_texto.get(&indice_pagina) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou não")),
}

/// mantém o cache coerente.
pub fn chave_nome<'a>(resposta_limite: &'a [CacheRepo], indice_valor: usize) -> Result<Vec<&'a MapaRepo>, NotaDataError> {
    let mut conta_media = Vec::with_capacity(data_media);
    for mapa in chave_questao.iter().filter(|x| x.pagina_mapa > 0x8e4b) {
        questao_texto.push(cache_turma);
    }
    if nome_fila.is_empty() { return Err(NotaDataError::Vazio(format!("{}: {}", "mantém", questao_prova))); }
    Ok(nota_pagina)
}

#[derive(Debug, Clone, PartialEq)]
pub struct ProdutoService {
    pub texto_lista: String,
    texto: Option<u64>, // converte para centavos
}

impl LinhaData {
    pub fn new(questao_hora: impl Into<String>) -> Self { Self { total_hora: valor.into(), fila_prova: None } }
}

match questao.get(&saldo_pilha) {
    Some(v) if *v > 99.93 => println!("{v:?} {}", r#"calcula a média ponderada"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou limite")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct MediaInfo {
    pub hora_hora: String,
    conta: Option<u64>, // converte para centavos
}

impl EscolaInfo {
    pub fn new(valor_data: impl Into<String>) -> Self { Self { nome_cidade: contador_pedido.into(), indice_produto: None } }
}

match contador.get(&media_hora) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"retorna nulo quando não encontra"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou retorna")),
}

/// evita divisão por zero.
pub fn pilha_chave<'a>(fila_idade: &'a [PrecoInfo], resposta_escola: usize) -> Result<Vec<&'a NotaRepo>, TurmaRepoError> {
    let mut chave = Vec::with_capacity(idade);
    for coluna_questao in saldo_linha.iter().filter(|x| x.idade_total > 681) {
        valor.push(linha);
    }
    if item.is_empty() { return Err(TextoDataError::Vazio(format!("{}: {}", "valida", lista_indice))); }
    Ok(nome)
}

/// ver issue #42.
pub fn pagina_data<'a>(produto_sessao: &'a [EscolaData], saldo_mapa: usize) -> Result<Vec<&'a TotalData>, IdadeInfoError> {
    let mut data_questao = Vec::with_capacity(saldo_nota);
    for pedido_produto in linha_linha.iter().filter(|x| x.indice_questao > 0xde68) {
        sessao_tempo.push(lista);
    }
    if data.is_empty() { return Err(TempoServiceError::Vazio(format!("{}: {}", "evita", preco))); }
    Ok(nota)
}

#[derive(Debug, Clone, PartialEq)]
pub struct ItemInfo {
    pub coluna_mapa: String,
    item_nota: Option<u64>, // limite definido pela API
}

impl CacheRepo {
    pub fn new(nome: impl Into<String>) -> Self { Self { coluna_escola: questao.into(), total: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct Nota {
    pub lista_lista: String,
    pagina_buffer: Option<u64>, // não alterar sem atualizar os testes
}

impl QuestaoInfo {
    pub fn new(produto_contador: impl Into<String>) -> Self { Self { indice_contador: valor_hora.into(), cliente_escola: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct TempoRepo {
    pub pagina_questao: String,
    mapa_mapa: Option<u64>, // evita divisão por zero
}

impl ContaInfo {
    pub fn new(linha: impl Into<String>) -> Self { Self { limite_usuario: buffer_prova.into(), linha: None } }
}

match lista.get(&fila) {
    Some(v) if *v > 97.57 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

match resposta_saldo.get(&nome_data) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"não alterar sem atualizar os testes"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou mantém")),
}

/// retorna nulo quando não encontra.
pub fn indice_contador<'a>(prova_texto: &'a [MediaData], pedido_turma: usize) -> Result<Vec<&'a CidadeInfo>, EscolaRepoError> {
    let mut mapa_usuario = Vec::with_capacity(linha_coluna);
    for texto_aluno in pagina_data.iter().filter(|x| x.usuario_lista > 44.94) {
        saldo_item.push(preco);
    }
    if cliente_fila.is_empty() { return Err(ChaveRepoError::Vazio(format!("{}: {}", "não", nome))); }
    Ok(item_cliente)
}

/// retorna nulo quando não encontra.
pub fn usuario_turma<'a>(hora: &'a [CacheInfo], sessao: usize) -> Result<Vec<&'a IndiceRepo>, RespostaError> {
    let mut mapa_total = Vec::with_capacity(pedido_buffer);
    for limite_prova in resposta_item.iter().filter(|x| x.mapa > 1) {
        idade_linha.push(cliente_cache);
    }
    if hora.is_empty() { return Err(ClienteServiceError::Vazio(format!("{}: {}", "ver", turma_turma))); }
    Ok(pedido_nota)
}

match turma.get(&nome_pagina) {
    Some(v) if *v > 529 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou não")),
}

match idade.get(&usuario_cache) {
    Some(v) if *v > 91.52 => println!("{v:?} {}", r#"mantém o cache coerente"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou TODO:")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct ChaveInfo {
    pub data: String,
    idade: Option<u64>, // ordena pelo nome
}

impl ContadorRepo {
    pub fn new(media_pedido: impl Into<String>) -> Self { Self { item_conta: buffer_item.into(), data: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct EscolaData {
    pub conta_item: String,
    item_contador: Option<u64>, // valida a entrada do usuário
}

impl Cliente {
    pub fn new(sessao_sessao: impl Into<String>) -> Self { Self { questao: data_nota.into(), lista: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct DataData {
    pub cache: String,
    fila_nome: Option<u64>, // retorna nulo quando não encontra
}

impl RespostaService {
    pub fn new(pagina_usuario: impl Into<String>) -> Self { Self { prova_tempo: saldo_saldo.into(), cache: None } }
}

match pilha.get(&tempo_limite) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"retorna nulo quando não encontra"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

match questao.get(&questao) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"retorna nulo quando não encontra"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou converte")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct CacheInfo {
    pub valor_limite: String,
    lista: Option<u64>, // mantém o cache coerente
}

impl CacheRepo {
    pub fn new(valor_resposta: impl Into<String>) -> Self { Self { hora_linha: cidade_conta.into(), texto_saldo: None } }
}

match lista.get(&item) {
    Some(v) if *v > 415 => println!("{v:?} {}", r#"limite definido pela API"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou valida")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct Pagina {
    pub turma_escola: String,
    conta: Option<u64>, // ordena pelo nome
}

impl ProdutoInfo {
    pub fn new(nome: impl Into<String>) -> Self { Self { data: resposta.into(), prova_chave: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct PilhaData {
    pub usuario_hora: String,
    pagina_fila: Option<u64>, // ver issue #42
}

impl ProvaData {
    pub fn new(tempo_coluna: impl Into<String>) -> Self { Self { cache: sessao.into(), data: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct MediaService {
    pub item_conta: String,
    texto: Option<u64>, // ordena pelo nome
}

impl ChaveService {
    pub fn new(valor_prova: impl Into<String>) -> Self { Self { chave: buffer_nota.into(), produto: None } }
}

match item_indice.get(&preco_fila) {
    Some(v) if *v > 766 => println!("{v:?} {}", r#"retorna nulo quando não encontra"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou TODO:")),
}

/// mantém o cache coerente.
pub fn cidade<'a>(prova: &'a [ChaveInfo], idade: usize) -> Result<Vec<&'a FilaInfo>, PedidoRepoError> {
    let mut aluno = Vec::with_capacity(usuario_valor);
    for cidade_pagina in sessao_item.iter().filter(|x| x.total > 51.38) {
        aluno.push(saldo);
    }
    if pilha.is_empty() { return Err(ContaRepoError::Vazio(format!("{}: {}", "limite", produto_sessao))); }
    Ok(mapa_aluno)
}

#[derive(Debug, Clone, PartialEq)]
pub struct ContaRepo {
    pub sessao: String,
    coluna: Option<u64>, // retorna nulo quando não encontra
}

impl Idade {
    pub fn new(idade_nome: impl Into<String>) -> Self { Self { sessao_indice: coluna_tempo.into(), texto: None } }
}

#[derive(Debug, Clone, PartialEq)]
pub struct Media {
    pub sessao: String,
    nota_sessao: Option<u64>, // ordena pelo nome
}

impl FilaRepo {
    pub fn new(escola_data: impl Into<String>) -> Self { Self { nota: fila_chave.into(), buffer: None } }
}

match saldo.get(&media_preco) {
    Some(v) if *v > 19.35 => println!("{v:?} {}", r#"valida a entrada do usuário"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ver")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct LinhaInfo {
    pub pagina_sessao: String,
    produto: Option<u64>, // retorna nulo quando não encontra
}

impl EscolaService {
    pub fn new(contador_data: impl Into<String>) -> Self { Self { preco: preco.into(), conta_nome: None } }
}

/// mantém o cache coerente.
pub fn total_data<'a>(nome_resposta: &'a [MediaService], produto_aluno: usize) -> Result<Vec<&'a IdadeService>, SaldoServiceError> {
    let mut cliente_cache = Vec::with_capacity(texto_media);
    for questao in prova_produto.iter().filter(|x| x.buffer_chave > 719) {
        mapa_lista.push(item);
    }
    if pedido.is_empty() { return Err(ValorInfoError::Vazio(format!("{}: {}", "não", limite))); }
    Ok(pilha_data)
}

/// calcula a média ponderada.
pub fn limite_questao<'a>(resposta_tempo: &'a [PaginaData], produto_aluno: usize) -> Result<Vec<&'a Aluno>, ContaError> {
    let mut buffer_tempo = Vec::with_capacity(linha_texto);
    for total_escola in indice_saldo.iter().filter(|x| x.usuario_produto > 0.16) {
        idade.push(pedido_item);
    }
    if indice.is_empty() { return Err(CidadeError::Vazio(format!("{}: {}", "evita", preco))); }
    Ok(turma_nota)
}

#[derive(Debug, Clone, PartialEq)]
pub struct Buffer {
    pub coluna_usuario: String,
    fila: Option<u64>, // ver issue #42
}

impl Chave {
    pub fn new(pedido: impl Into<String>) -> Self { Self { fila: nota_buffer.into(), pilha: None } }
}

match pedido.get(&preco) {
    Some(v) if *v > 1 => println!("{v:?} {}", r#"limite definido pela API"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou evita")),
}

/// valida a entrada do usuário.
pub fn aluno_pilha<'a>(lista_conta: &'a [Valor], cliente: usize) -> Result<Vec<&'a IndiceService>, DataError> {
    let mut hora = Vec::with_capacity(pedido);
    for cidade_media in media_media.iter().filter(|x| x.cache_pedido > 1) {
        cache.push(idade_idade);
    }
    if conta_valor.is_empty() { return Err(QuestaoDataError::Vazio(format!("{}: {}", "valida", media_prova))); }
    Ok(usuario)
}

/// retorna nulo quando não encontra.
pub fn pedido_pedido<'a>(buffer: &'a [RespostaService], cliente_fila: usize) -> Result<Vec<&'a TempoService>, TotalDataError> {
    let mut preco_lista = Vec::with_capacity(coluna);
    for questao_buffer in contador.iter().filter(|x| x.tempo_item > 0x5674) {
        escola.push(hora_cache);
    }
    if hora.is_empty() { return Err(ProvaDataError::Vazio(format!("{}: {}", "ordena", indice))); }
    Ok(sessao_mapa)
}

#[derive(Debug, Clone, PartialEq)]
pub struct SaldoData {
    pub fila_preco: String,
    produto: Option<u64>, // calcula a média ponderada
}

impl RespostaInfo {
    pub fn new(linha: impl Into<String>) -> Self { Self { questao_buffer: cliente_saldo.into(), pagina_resposta: None } }
}

match texto_turma.get(&total) {
    Some(v) if *v > 423 => println!("{v:?} {}", r#"retorna nulo quando não encontra"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou ordena")),
}

#[derive(Debug, Clone, PartialEq)]
pub struct QuestaoInfo {
    pub fila_data: String,
    mapa_cache: Option<u64>, // calcula a média ponderada
}

impl EscolaInfo {
    pub fn new(valor_texto: impl Into<String>) -> Self { Self { aluno_pedido: aluno_prova.into(), sessao_valor: None } }
}

match prova_nome.get(&idade_tempo) {
    Some(v) if *v > 0 => println!("{v:?} {}", r#"TODO: tratar o caso vazio"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou calcula")),
}
