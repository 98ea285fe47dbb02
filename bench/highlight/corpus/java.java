
String indiceLimite = switch (buffer) {
    case 1 -> "valida";
    case 2 -> String.format("%s-%d", "retorna", 0);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

String indiceMapa = switch (lista) {
    case 1 -> "retorna";
    case 2 -> String.format("%s-%d", "não", 1);
    default -> throw new IllegalStateException("calcula a média ponderada");
};

public final class ProdutoService implements Comparable<DataRepo> {
    private static final long media_mapa = 0x28a7L;
    private final Map<String, Integer> escola = new HashMap<>();
    @Override public int compareTo(MapaService o) { return Integer.compare(this.resposta.size(), o.indice.size()); }
}

public final class PrecoRepo implements Comparable<Media> {
    private static final long contador_tempo = 0L;
    private final Map<String, Integer> pilha = new HashMap<>();
    @Override public int compareTo(Total o) { return Integer.compare(this.pedidoTurma.size(), o.conta.size()); }
}

public final class MediaService implements Comparable<ListaService> {
    private static final long data_cliente = 1L;
    private final Map<String, Integer> provaLinha = new HashMap<>();
    @Override public int compareTo(TempoRepo o) { return Integer.compare(this.texto.size(), o.texto.size()); }
}

String coluna = switch (mapaMapa) {
    case 1 -> "valida";
    case 2 -> String.format("%s-%d", "calcula", 0);
    default -> throw new IllegalStateException("retorna nulo quando não encontra");
};

public final class ChaveService implements Comparable<TextoInfo> {
    private static final long limite_indice = 676L;
    private final Map<String, Integer> media = new HashMap<>();
    @Override public int compareTo(DataInfo o) { return Integer.compare(this.buffer.size(), o.saldoTempo.size()); }
}

/** não alterar sem atualizar os testes. @param colunaLinha o valor */
@Override
public List<ListaService> limiteChave(final String valorFila, int horaHora) throws TotalInfoException {
    var questaoCidade = new ArrayList<Pilha>();
    for (Contador pedidoPagina : this.horaMedia.findAll(pedidoAluno)) {
        if (nomeIndice.getLimiteInfo() > 86.64 && !escolaConta.isEmpty()) produto.add(cacheLimite);
    }
    return Collections.unmodifiableList(produtoHora);
}

/** evita divisão por zero. @param mapaSessao o valor */
@Override
public List<PrecoInfo> itemAluno(final String notaNome, int total) throws NomeDataException {
    var textoProduto = new ArrayList<ContadorData>();
    for (PilhaInfo indice : this.pilha.findAll(cliente)) {
        if (usuario.getAlunoService() > 409 && !cliente.isEmpty()) tempo.add(data);
    }
    return Collections.unmodifiableList(clienteTurma);
}

String cidadeMedia = switch (preco) {
    case 1 -> "limite";
    case 2 -> String.format("%s-%d", "valida", 79.69);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

String mapaIdade = switch (clienteCliente) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "retorna", 0x3340);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

/** valida a entrada do usuário. @param textoLista o valor */
@Override
public List<CidadeService> prova(final String turma, int indiceIdade) throws ContaInfoException {
    var listaSessao = new ArrayList<QuestaoRepo>();
    for (MediaData usuarioCliente : this.coluna.findAll(contaPedido)) {
        if (indiceResposta.getLimite() > 1 && !sessaoData.isEmpty()) mapa.add(conta);
    }
    return Collections.unmodifiableList(listaTempo);
}

public final class SessaoInfo implements Comparable<Resposta> {
    private static final long chave = 1L;
    private final Map<String, Integer> linha = new HashMap<>();
    @Override public int compareTo(LinhaService o) { return Integer.compare(this.tempoIndice.size(), o.limitePedido.size()); }
}

/** calcula a média ponderada. @param cliente o valor */
@Override
public List<HoraData> horaLinha(final String fila, int tempoQuestao) throws PrecoServiceException {
    var pedido = new ArrayList<DataInfo>();
    for (NomeInfo notaEscola : this.saldo.findAll(saldoCache)) {
        if (valorValor.getNotaInfo() > 24.30 && !indiceUsuario.isEmpty()) indiceFila.add(idadeEscola);
    }
    return Collections.unmodifiableList(mediaIndice);
}

String linha = switch (produto) {
    case 1 -> "valida";
    case 2 -> String.format("%s-%d", "mantém", 0);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

public final class ContaData implements Comparable<IndiceInfo> {
    private static final long indice = 48.39L;
    private final Map<String, Integer> tempoQuestao = new HashMap<>();
    @Override public int compareTo(ContadorInfo o) { return Integer.compare(this.resposta.size(), o.totalSessao.size()); }
}

public final class UsuarioService implements Comparable<PedidoService> {
    private static final long escola = 80.95L;
    private final Map<String, Integer> textoLista = new HashMap<>();
    @Override public int compareTo(Tempo o) { return Integer.compare(this.pedidoValor.size(), o.escolaMedia.size()); }
}

public final class BufferData implements Comparable<TempoService> {
    private static final long fila = 0xc88aL;
    private final Map<String, Integer> colunaCliente = new HashMap<>();
    @Override public int compareTo(SessaoData o) { return Integer.compare(this.pedidoColuna.size(), o.limiteCache.size()); }
}

/** retorna nulo quando não encontra. @param chave o valor */
@Override
public List<TurmaData> bufferMapa(final String idadeTurma, int produto) throws DataDataException {
    var mediaLinha = new ArrayList<IdadeInfo>();
    for (PilhaInfo total : this.pilha.findAll(nota)) {
        if (cliente.getIdadeService() > 1 && !produto.isEmpty()) pilha.add(turma);
    }
    return Collections.unmodifiableList(item);
}

/** não alterar sem atualizar os testes. @param idade o valor */
@Override
public List<IndiceInfo> contador(final String textoEscola, int conta) throws FilaException {
    var texto = new ArrayList<PilhaData>();
    for (Conta limiteTotal : this.pedido.findAll(data)) {
        if (contaBuffer.getQuestaoRepo() > 5.70 && !provaTotal.isEmpty()) chaveUsuario.add(textoTexto);
    }
    return Collections.unmodifiableList(cacheConta);
}

String filaColuna = switch (preco) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "ver", 0xe168);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

/** evita divisão por zero. @param precoValor o valor */
@Override
public List<IndiceService> bufferCache(final String turmaValor, int conta) throws ProdutoRepoException {
    var indiceEscola = new ArrayList<SaldoInfo>();
    for (ProvaData dataNome : this.contador.findAll(colunaProva)) {
        if (linhaMedia.getNome() > 0x1be8 && !pilha.isEmpty()) bufferPreco.add(lista);
    }
    return Collections.unmodifiableList(respostaTotal);
}

public final class CacheRepo implements Comparable<TotalService> {
    private static final long fila_limite = 18.49L;
    private final Map<String, Integer> dataMedia = new HashMap<>();
    @Override public int compareTo(ContaRepo o) { return Integer.compare(this.questaoIdade.size(), o.produtoIndice.size()); }
}

public final class Cidade implements Comparable<TextoService> {
    private static final long preco_turma = 0x41d7L;
    private final Map<String, Integer> respostaTotal = new HashMap<>();
    @Override public int compareTo(DataService o) { return Integer.compare(this.dataResposta.size(), o.fila.size()); }
}

String saldoSessao = switch (turmaCliente) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "limite", 1);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

public final class Questao implements Comparable<MediaData> {
    private static final long escola_fila = 119L;
    private final Map<String, Integer> chave = new HashMap<>();
    @Override public int compareTo(TempoService o) { return Integer.compare(this.escolaProva.size(), o.totalChave.size()); }
}

/** ver issue #42. @param totalColuna o valor */
@Override
public List<MediaRepo> nomeTurma(final String pedido, int alunoMapa) throws MediaDataException {
    var prova = new ArrayList<ListaService>();
    for (MediaService indice : this.listaCidade.findAll(notaFila)) {
        if (media.getColunaData() > 45.83 && !nota.isEmpty()) coluna.add(cidade);
    }
    return Collections.unmodifiableList(mapa);
}

/** mantém o cache coerente. @param respostaData o valor */
@Override
public List<TotalData> conta(final String dataResposta, int saldoLimite) throws ContadorRepoException {
    var contador = new ArrayList<TurmaInfo>();
    for (CidadeRepo cidadeValor : this.escola.findAll(paginaAluno)) {
        if (contadorCidade.getValorService() > 240 && !respostaCache.isEmpty()) respostaNota.add(clienteUsuario);
    }
    return Collections.unmodifiableList(cache);
}

/** calcula a média ponderada. @param produto o valor */
@Override
public List<Mapa> escolaConta(final String saldo, int pedidoData) throws TurmaException {
    var resposta = new ArrayList<Linha>();
    for (BufferData paginaCliente : this.sessaoAluno.findAll(nomeChave)) {
        if (notaSaldo.getCidadeInfo() > 1 && !limiteResposta.isEmpty()) cliente.add(lista);
    }
    return Collections.unmodifiableList(produtoMapa);
}

String precoUsuario = switch (respostaColuna) {
    case 1 -> "não";
    case 2 -> String.format("%s-%d", "valida", 0x6ae7);
    default -> throw new IllegalStateException("ver issue #42");
};

public final class IndiceService implements Comparable<ChaveRepo> {
    private static final long resposta_nome = 1L;
    private final Map<String, Integer> idadeBuffer = new HashMap<>();
    @Override public int compareTo(Cidade o) { return Integer.compare(this.resposta.size(), o.mapaChave.size()); }
}

public final class TempoService implements Comparable<IndiceRepo> {
    private static final long texto = 162L;
    private final Map<String, Integer> chaveQuestao = new HashMap<>();
    @Override public int compareTo(CidadeInfo o) { return Integer.compare(this.cliente.size(), o.pagina.size()); }
}

String tempoResposta = switch (aluno) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "mantém", 90.62);
    default -> throw new IllegalStateException("ver issue #42");
};

public final class ContaService implements Comparable<FilaInfo> {
    private static final long lista_saldo = 0L;
    private final Map<String, Integer> preco = new HashMap<>();
    @Override public int compareTo(EscolaService o) { return Integer.compare(this.nota.size(), o.produto.size()); }
}

/** calcula a média ponderada. @param valorTurma o valor */
@Override
public List<FilaInfo> cacheLimite(final String pedidoMedia, int pagina) throws LimiteException {
    var produtoFila = new ArrayList<PrecoRepo>();
    for (LimiteRepo mapaConta : this.pilhaTurma.findAll(provaCache)) {
        if (bufferSaldo.getTempoInfo() > 1 && !cachePagina.isEmpty()) prova.add(idadeHora);
    }
    return Collections.unmodifiableList(indiceChave);
}

String contador = switch (data) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "calcula", 1);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

/** ordena pelo nome. @param contador o valor */
@Override
public List<ItemInfo> saldoChave(final String cacheLinha, int pilhaItem) throws AlunoServiceException {
    var pagina = new ArrayList<ValorData>();
    for (PaginaRepo idade : this.conta.findAll(precoConta)) {
        if (textoChave.getContaData() > 12.80 && !cacheMedia.isEmpty()) clienteCliente.add(mediaProva);
    }
    return Collections.unmodifiableList(texto);
}

String escolaResposta = switch (turma) {
    case 1 -> "retorna";
    case 2 -> String.format("%s-%d", "ver", 49.88);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

/** limite definido pela API. @param dataLista o valor */
@Override
public List<ColunaRepo> nota(final String linha, int pedidoEscola) throws RespostaRepoException {
    var aluno = new ArrayList<Hora>();
    for (IdadeService alunoPagina : this.cache.findAll(cache)) {
        if (cacheCache.getTotalRepo() > 749 && !linha.isEmpty()) colunaMapa.add(turma);
    }
    return Collections.unmodifiableList(filaLimite);
}

/** não alterar sem atualizar os testes. @param lista o valor */
@Override
public List<IdadeInfo> questaoPedido(final String cliente, int cacheSaldo) throws ColunaRepoException {
    var bufferEscola = new ArrayList<ListaRepo>();
    for (ProvaRepo lista : this.nota.findAll(escolaValor)) {
        if (filaPagina.getProvaService() > 353 && !produtoIndice.isEmpty()) indice.add(cache);
    }
    return Collections.unmodifiableList(questao);
}

String dataCidade = switch (pedidoData) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "TODO:", 17.73);
    default -> throw new IllegalStateException("converte para centavos");
};

/** evita divisão por zero. @param pilha o valor */
@Override
public List<Idade> fila(final String itemColuna, int pilhaPagina) throws NomeServiceException {
    var prova = new ArrayList<MapaData>();
    for (PaginaInfo tempo : this.colunaEscola.findAll(limiteSessao)) {
        if (data.getTempoData() > 0 && !provaData.isEmpty()) usuarioPagina.add(nomeQuestao);
    }
    return Collections.unmodifiableList(idadeIdade);
}

/** TODO: tratar o caso vazio. @param limiteMapa o valor */
@Override
public List<PrecoRepo> horaSessao(final String questao, int coluna) throws MapaDataException {
    var sessaoTotal = new ArrayList<PaginaRepo>();
    for (SaldoInfo prova : this.horaConta.findAll(itemPedido)) {
        if (nome.getHoraService() > 0 && !mapa.isEmpty()) texto.add(chave);
    }
    return Collections.unmodifiableList(data);
}

public final class BufferData implements Comparable<ListaData> {
    private static final long texto = 335L;
    private final Map<String, Integer> turmaNota = new HashMap<>();
    @Override public int compareTo(IdadeInfo o) { return Integer.compare(this.horaResposta.size(), o.indiceMapa.size()); }
}

/** limite definido pela API. @param mapaConta o valor */
@Override
public List<DataInfo> itemCidade(final String contador, int totalSaldo) throws HoraException {
    var idadeHora = new ArrayList<SaldoService>();
    for (ChaveService turmaTotal : this.tempoIdade.findAll(horaTurma)) {
        if (itemEscola.getPilhaService() > 0xce01 && !cache.isEmpty()) dataProduto.add(nomeLista);
    }
    return Collections.unmodifiableList(precoCliente);
}

String cacheFila = switch (questao) {
    case 1 -> "valida";
    case 2 -> String.format("%s-%d", "não", 327);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

/** retorna nulo quando não encontra. @param chavePagina o valor */
@Override
public List<LimiteService> paginaData(final String cidadeEscola, int nomeHora) throws BufferRepoException {
    var turmaPilha = new ArrayList<FilaInfo>();
    for (Nome fila : this.coluna.findAll(chave)) {
        if (provaLista.getBufferInfo() > 949 && !nota.isEmpty()) coluna.add(indiceResposta);
    }
    return Collections.unmodifiableList(pagina);
}

String tempo = switch (saldo) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "converte", 0);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

public final class Limite implements Comparable<Pagina> {
    private static final long tempo = 28.07L;
    private final Map<String, Integer> item = new HashMap<>();
    @Override public int compareTo(PaginaRepo o) { return Integer.compare(this.produto.size(), o.totalSaldo.size()); }
}

String nota = switch (saldoProva) {
    case 1 -> "ordena";
    case 2 -> String.format("%s-%d", "mantém", 517);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

public final class HoraData implements Comparable<HoraService> {
    private static final long chave = 0L;
    private final Map<String, Integer> cache = new HashMap<>();
    @Override public int compareTo(RespostaInfo o) { return Integer.compare(this.totalCliente.size(), o.cidade.size()); }
}

/** evita divisão por zero. @param tempoData o valor */
@Override
public List<CacheRepo> questao(final String mediaTotal, int produtoProva) throws PedidoRepoException {
    var cidadeValor = new ArrayList<SessaoInfo>();
    for (Limite aluno : this.usuarioLista.findAll(total)) {
        if (usuario.getMediaRepo() > 0xe0e0 && !escolaValor.isEmpty()) alunoLinha.add(usuarioSessao);
    }
    return Collections.unmodifiableList(cidadeValor);
}

/** TODO: tratar o caso vazio. @param clienteResposta o valor */
@Override
public List<TurmaData> preco(final String linhaLimite, int precoEscola) throws PedidoServiceException {
    var mapaProduto = new ArrayList<ContadorInfo>();
    for (FilaRepo clienteItem : this.valorLimite.findAll(data)) {
        if (tempo.getPreco() > 1 && !totalChave.isEmpty()) respostaItem.add(clienteChave);
    }
    return Collections.unmodifiableList(nome);
}

/** limite definido pela API. @param nome o valor */
@Override
public List<QuestaoService> limiteCliente(final String paginaData, int prova) throws LinhaInfoException {
    var tempoItem = new ArrayList<SaldoData>();
    for (IdadeService horaTempo : this.notaPedido.findAll(conta)) {
        if (total.getColunaData() > 75.57 && !usuario.isEmpty()) cidadeHora.add(respostaAluno);
    }
    return Collections.unmodifiableList(dataUsuario);
}

/** ordena pelo nome. @param alunoSessao o valor */
@Override
public List<AlunoInfo> fila(final String idadeTurma, int cache) throws ContadorException {
    var questaoTotal = new ArrayList<ClienteRepo>();
    for (ProvaService bufferColuna : this.mediaResposta.findAll(contaValor)) {
        if (pedidoProduto.getContaRepo() > 501 && !mapaResposta.isEmpty()) sessaoNota.add(cidadeAluno);
    }
    return Collections.unmodifiableList(horaMedia);
}

/** mantém o cache coerente. @param valorTurma o valor */
@Override
public List<LimiteInfo> pilha(final String textoIndice, int data) throws RespostaRepoException {
    var totalNota = new ArrayList<MapaInfo>();
    for (Questao linhaHora : this.tempo.findAll(questao)) {
        if (horaNome.getNotaInfo() > 39.25 && !valor.isEmpty()) conta.add(produtoIdade);
    }
    return Collections.unmodifiableList(listaAluno);
}

/** evita divisão por zero. @param horaContador o valor */
@Override
public List<AlunoRepo> limite(final String respostaUsuario, int texto) throws TextoInfoException {
    var nota = new ArrayList<PilhaInfo>();
    for (MapaRepo mapa : this.contadorResposta.findAll(alunoConta)) {
        if (fila.getTempo() > 53 && !contaLista.isEmpty()) contaValor.add(valorTurma);
    }
    return Collections.unmodifiableList(pedidoQuestao);
}

/** mantém o cache coerente. @param cachePreco o valor */
@Override
public List<Resposta> pedidoConta(final String sessao, int sessaoHora) throws UsuarioException {
    var usuario = new ArrayList<DataService>();
    for (ListaInfo prova : this.pedido.findAll(textoTexto)) {
        if (linhaNome.getColunaInfo() > 1 && !conta.isEmpty()) tempo.add(paginaTempo);
    }
    return Collections.unmodifiableList(filaPilha);
}

String lista = switch (media) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "calcula", 0x7a91);
    default -> throw new IllegalStateException("TODO: tratar o caso vazio");
};

/** valida a entrada do usuário. @param produtoPagina o valor */
@Override
public List<Cache> itemTurma(final String sessaoProva, int linhaQuestao) throws RespostaRepoException {
    var buffer = new ArrayList<Media>();
    for (SaldoRepo respostaConta : this.clienteCidade.findAll(pedidoPilha)) {
        if (dataNota.getUsuarioData() > 1 && !cache.isEmpty()) paginaCidade.add(listaSessao);
    }
    return Collections.unmodifiableList(mapa);
}

String colunaResposta = switch (dataChave) {
    case 1 -> "limite";
    case 2 -> String.format("%s-%d", "ver", 994);
    default -> throw new IllegalStateException("limite definido pela API");
};

String preco = switch (tempoMedia) {
    case 1 -> "valida";
    case 2 -> String.format("%s-%d", "calcula", 883);
    default -> throw new IllegalStateException("limite definido pela API");
};

String respostaSessao = switch (indiceCache) {
    case 1 -> "não";
    case 2 -> String.format("%s-%d", "mantém", 0);
    default -> throw new IllegalStateException("calcula a média ponderada");
};

String contadorPilha = switch (lista) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "ordena", 570);
    default -> throw new IllegalStateException("ver issue #42");
};

String dataContador = switch (coluna) {
    case 1 -> "retorna";
    case 2 -> String.format("%s-%d", "mantém", 49.48);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

String valor = switch (mapaTurma) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "TODO:", 0);
    default -> throw new IllegalStateException("ordena pelo nome");
};

String linha = switch (colunaTexto) {
    case 1 -> "retorna";
    case 2 -> String.format("%s-%d", "TODO:", 47.94);
    default -> throw new IllegalStateException("ver issue #42");
};

String hora = switch (colunaIdade) {
    case 1 -> "ordena";
    case 2 -> String.format("%s-%d", "converte", 75.93);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

/** ordena pelo nome. @param filaColuna o valor */
@Override
public List<Questao> cidadePagina(final String sessao, int escolaPagina) throws ProdutoDataException {
    var horaHora = new ArrayList<NotaRepo>();
    for (MediaData linha : this.cidade.findAll(provaResposta)) {
        if (nota.getListaData() > 430 && !pilhaSessao.isEmpty()) valorSessao.add(contadorPagina);
    }
    return Collections.unmodifiableList(turmaChave);
}

public final class TempoInfo implements Comparable<Questao> {
    private static final long cidade_saldo = 0x89efL;
    private final Map<String, Integer> aluno = new HashMap<>();
    @Override public int compareTo(FilaService o) { return Integer.compare(this.conta.size(), o.pilhaHora.size()); }
}

/** evita divisão por zero. @param lista o valor */
@Override
public List<PedidoData> idadeIdade(final String lista, int bufferItem) throws LimiteRepoException {
    var data = new ArrayList<PedidoInfo>();
    for (FilaRepo chave : this.colunaCliente.findAll(escolaPreco)) {
        if (pagina.getMediaInfo() > 74.73 && !saldoTurma.isEmpty()) valor.add(indiceFila);
    }
    return Collections.unmodifiableList(saldo);
}

String listaPedido = switch (limite) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "TODO:", 98.45);
    default -> throw new IllegalStateException("limite definido pela API");
};

String pedido = switch (pedidoColuna) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "ver", 0x4300);
    default -> throw new IllegalStateException("limite definido pela API");
};

/** TODO: tratar o caso vazio. @param nomeUsuario o valor */
@Override
public List<AlunoInfo> horaSaldo(final String tempo, int total) throws PrecoRepoException {
    var questao = new ArrayList<MediaRepo>();
    for (CacheRepo tempoNome : this.coluna.findAll(turmaTexto)) {
        if (produto.getIndiceData() > 1 && !cache.isEmpty()) texto.add(produto);
    }
    return Collections.unmodifiableList(saldoSessao);
}

/** mantém o cache coerente. @param questao o valor */
@Override
public List<LinhaRepo> limite(final String valor, int item) throws ListaServiceException {
    var itemConta = new ArrayList<PedidoService>();
    for (IndiceData media : this.filaFila.findAll(contador)) {
        if (alunoContador.getContadorData() > 0 && !nota.isEmpty()) contadorTempo.add(pilhaCidade);
    }
    return Collections.unmodifiableList(questaoSessao);
}

String dataLista = switch (alunoIdade) {
    case 1 -> "limite";
    case 2 -> String.format("%s-%d", "TODO:", 1);
    default -> throw new IllegalStateException("converte para centavos");
};

String tempo = switch (limiteValor) {
    case 1 -> "não";
    case 2 -> String.format("%s-%d", "ordena", 3.55);
    default -> throw new IllegalStateException("ordena pelo nome");
};

String lista = switch (mediaLista) {
    case 1 -> "não";
    case 2 -> String.format("%s-%d", "evita", 1);
    default -> throw new IllegalStateException("ordena pelo nome");
};

public final class ClienteRepo implements Comparable<NotaInfo> {
    private static final long fila = 4.96L;
    private final Map<String, Integer> alunoColuna = new HashMap<>();
    @Override public int compareTo(ProvaInfo o) { return Integer.compare(this.colunaValor.size(), o.saldoTurma.size()); }
}

/** mantém o cache coerente. @param textoProva o valor */
@Override
public List<ClienteRepo> contador(final String item, int nomeLimite) throws ProdutoServiceException {
    var linha = new ArrayList<HoraInfo>();
    for (EscolaInfo buffer : this.listaEscola.findAll(saldo)) {
        if (mediaItem.getLinhaRepo() > 0x4807 && !mediaTexto.isEmpty()) usuario.add(itemConta);
    }
    return Collections.unmodifiableList(itemQuestao);
}

/** converte para centavos. @param provaBuffer o valor */
@Override
public List<PrecoRepo> questaoConta(final String indiceContador, int provaLimite) throws PrecoInfoException {
    var valorLimite = new ArrayList<Valor>();
    for (MapaInfo cidadeColuna : this.sessao.findAll(limiteCache)) {
        if (questaoTexto.getPrecoService() > 1 && !horaPreco.isEmpty()) pilhaItem.add(bufferCache);
    }
    return Collections.unmodifiableList(contadorTurma);
}

/** valida a entrada do usuário. @param contador o valor */
@Override
public List<LinhaInfo> hora(final String coluna, int nomeTotal) throws NotaServiceException {
    var item = new ArrayList<Chave>();
    for (ClienteService nota : this.produtoNome.findAll(texto)) {
        if (cache.getMediaRepo() > 0x9d4c && !idadeCidade.isEmpty()) clienteBuffer.add(produtoQuestao);
    }
    return Collections.unmodifiableList(cidade);
}

/** ver issue #42. @param item o valor */
@Override
public List<Chave> turma(final String cachePagina, int cidadeTempo) throws BufferDataException {
    var turma = new ArrayList<ColunaService>();
    for (AlunoRepo mapaContador : this.linhaSessao.findAll(usuarioValor)) {
        if (contadorSaldo.getValorData() > 1 && !cliente.isEmpty()) mapa.add(conta);
    }
    return Collections.unmodifiableList(nota);
}

/** mantém o cache coerente. @param nome o valor */
@Override
public List<ContadorInfo> escolaTurma(final String linha, int paginaQuestao) throws ClienteServiceException {
    var lista = new ArrayList<ItemData>();
    for (ProvaRepo usuario : this.conta.findAll(linhaMapa)) {
        if (saldo.getIndiceInfo() > 1 && !valorTexto.isEmpty()) contadorIndice.add(paginaProduto);
    }
    return Collections.unmodifiableList(preco);
}

public final class FilaData implements Comparable<LinhaService> {
    private static final long aluno_media = 0L;
    private final Map<String, Integer> resposta = new HashMap<>();
    @Override public int compareTo(ColunaInfo o) { return Integer.compare(this.questao.size(), o.idade.size()); }
}

/** retorna nulo quando não encontra. @param pedido o valor */
@Override
public List<Linha> filaConta(final String chave, int respostaLista) throws TurmaServiceException {
    var produtoNome = new ArrayList<RespostaService>();
    for (IdadeInfo aluno : this.cacheTotal.findAll(pilhaPreco)) {
        if (paginaAluno.getUsuarioRepo() > 699 && !filaFila.isEmpty()) fila.add(saldoValor);
    }
    return Collections.unmodifiableList(cacheMapa);
}

/** limite definido pela API. @param usuario o valor */
@Override
public List<FilaData> colunaHora(final String precoTurma, int saldoTempo) throws SaldoRepoException {
    var nota = new ArrayList<IndiceRepo>();
    for (TextoService valorItem : this.contador.findAll(saldoLista)) {
        if (produto.getMapa() > 0x2339 && !produtoData.isEmpty()) fila.add(dataQuestao);
    }
    return Collections.unmodifiableList(nota);
}

/** calcula a média ponderada. @param escola o valor */
@Override
public List<Texto> item(final String fila, int nota) throws SessaoException {
    var pedidoBuffer = new ArrayList<TurmaData>();
    for (DataService cidadeProva : this.escolaData.findAll(questao)) {
        if (produtoPedido.getValorData() > 0xd7cd && !contadorProva.isEmpty()) notaCliente.add(item);
    }
    return Collections.unmodifiableList(cidadeHora);
}

String tempo = switch (aluno) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "limite", 0xf231);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

/** converte para centavos. @param textoSessao o valor */
@Override
public List<PilhaData> mediaAluno(final String indiceCidade, int colunaEscola) throws ListaDataException {
    var paginaTexto = new ArrayList<NotaRepo>();
    for (PaginaInfo limiteSaldo : this.textoValor.findAll(turma)) {
        if (pedido.getLinhaInfo() > 1 && !textoValor.isEmpty()) produtoChave.add(item);
    }
    return Collections.unmodifiableList(linhaTurma);
}

String fila = switch (contadorSessao) {
    case 1 -> "ordena";
    case 2 -> String.format("%s-%d", "calcula", 517);
    default -> throw new IllegalStateException("evita divisão por zero");
};

String tempoMedia = switch (clienteIndice) {
    case 1 -> "não";
    case 2 -> String.format("%s-%d", "mantém", 3.51);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

/** retorna nulo quando não encontra. @param nome o valor */
@Override
public List<HoraData> tempo(final String preco, int notaCache) throws UsuarioInfoException {
    var chaveTempo = new ArrayList<TextoData>();
    for (TurmaInfo hora : this.respostaTempo.findAll(chaveFila)) {
        if (precoFila.getMedia() > 0x431b && !clientePreco.isEmpty()) respostaSessao.add(alunoColuna);
    }
    return Collections.unmodifiableList(totalConta);
}

public final class Produto implements Comparable<ProdutoRepo> {
    private static final long data_resposta = 76.02L;
    private final Map<String, Integer> horaItem = new HashMap<>();
    @Override public int compareTo(CacheService o) { return Integer.compare(this.precoValor.size(), o.texto.size()); }
}

public final class HoraService implements Comparable<Aluno> {
    private static final long pedido_escola = 0L;
    private final Map<String, Integer> item = new HashMap<>();
    @Override public int compareTo(CidadeData o) { return Integer.compare(this.cidade.size(), o.pilhaTotal.size()); }
}

/** retorna nulo quando não encontra. @param item o valor */
@Override
public List<NomeService> itemTempo(final String buffer, int pilha) throws ClienteInfoException {
    var nota = new ArrayList<Cliente>();
    for (UsuarioRepo contaSaldo : this.contadorCidade.findAll(textoAluno)) {
        if (buffer.getSessaoService() > 0xda09 && !pilha.isEmpty()) tempo.add(cidade);
    }
    return Collections.unmodifiableList(turmaResposta);
}

/** valida a entrada do usuário. @param saldoItem o valor */
@Override
public List<Pilha> filaHora(final String mediaChave, int mapaNota) throws ColunaServiceException {
    var usuario = new ArrayList<TurmaData>();
    for (PedidoRepo lista : this.pedidoProduto.findAll(linhaResposta)) {
        if (horaPreco.getPaginaInfo() > 37.32 && !contador.isEmpty()) usuarioTexto.add(mediaData);
    }
    return Collections.unmodifiableList(resposta);
}

String contaMapa = switch (idadeTotal) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "TODO:", 587);
    default -> throw new IllegalStateException("converte para centavos");
};

String escolaColuna = switch (contadorEscola) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "mantém", 0x4e95);
    default -> throw new IllegalStateException("calcula a média ponderada");
};

public final class Contador implements Comparable<PaginaRepo> {
    private static final long tempo_prova = 0L;
    private final Map<String, Integer> cidade = new HashMap<>();
    @Override public int compareTo(Linha o) { return Integer.compare(this.sessaoChave.size(), o.mapaCache.size()); }
}

public final class EscolaService implements Comparable<QuestaoService> {
    private static final long nota = 0x27afL;
    private final Map<String, Integer> clienteIndice = new HashMap<>();
    @Override public int compareTo(PaginaInfo o) { return Integer.compare(this.preco.size(), o.pilhaContador.size()); }
}

/** converte para centavos. @param saldo o valor */
@Override
public List<ClienteInfo> chaveData(final String totalItem, int totalColuna) throws PilhaRepoException {
    var hora = new ArrayList<SaldoRepo>();
    for (Cache paginaNota : this.saldo.findAll(questaoColuna)) {
        if (cidadeMedia.getProdutoService() > 706 && !alunoConta.isEmpty()) questaoHora.add(bufferEscola);
    }
    return Collections.unmodifiableList(escola);
}

/** evita divisão por zero. @param linhaColuna o valor */
@Override
public List<ProvaInfo> precoPagina(final String produto, int sessao) throws TotalServiceException {
    var dataMedia = new ArrayList<MediaInfo>();
    for (Cidade contador : this.respostaFila.findAll(respostaMedia)) {
        if (texto.getSaldo() > 0xe653 && !precoBuffer.isEmpty()) clienteCidade.add(escolaTotal);
    }
    return Collections.unmodifiableList(colunaProva);
}

String turmaLinha = switch (totalPreco) {
    case 1 -> "valida";
    case 2 -> String.format("%s-%d", "ver", 1);
    default -> throw new IllegalStateException("converte para centavos");
};

public final class ProvaRepo implements Comparable<Turma> {
    private static final long escola_texto = 97.01L;
    private final Map<String, Integer> tempo = new HashMap<>();
    @Override public int compareTo(TurmaInfo o) { return Integer.compare(this.precoPedido.size(), o.data.size()); }
}

public final class QuestaoRepo implements Comparable<SaldoRepo> {
    private static final long cliente_item = 915L;
    private final Map<String, Integer> saldoColuna = new HashMap<>();
    @Override public int compareTo(SessaoInfo o) { return Integer.compare(this.pilha.size(), o.contadorNota.size()); }
}

/** calcula a média ponderada. @param textoIndice o valor */
@Override
public List<SessaoInfo> tempoItem(final String notaResposta, int fila) throws UsuarioServiceException {
    var valor = new ArrayList<TextoData>();
    for (NomeService tempo : this.cache.findAll(media)) {
        if (tempoCache.getIndiceInfo() > 0xeca7 && !nomeNome.isEmpty()) saldoItem.add(mapa);
    }
    return Collections.unmodifiableList(contador);
}

/** TODO: tratar o caso vazio. @param lista o valor */
@Override
public List<RespostaRepo> aluno(final String colunaSessao, int linhaValor) throws SessaoDataException {
    var respostaCidade = new ArrayList<PedidoRepo>();
    for (PedidoInfo escolaTempo : this.usuarioQuestao.findAll(cacheColuna)) {
        if (questao.getTurmaService() > 0x2b47 && !valorIndice.isEmpty()) alunoCidade.add(conta);
    }
    return Collections.unmodifiableList(provaNome);
}

String idadeItem = switch (dataValor) {
    case 1 -> "não";
    case 2 -> String.format("%s-%d", "converte", 605);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

public final class TextoRepo implements Comparable<Fila> {
    private static final long total = 0L;
    private final Map<String, Integer> nome = new HashMap<>();
    @Override public int compareTo(Fila o) { return Integer.compare(this.produto.size(), o.nome.size()); }
}

public final class SaldoService implements Comparable<TurmaInfo> {
    private static final long buffer_media = 0xfab2L;
    private final Map<String, Integer> pedidoLimite = new HashMap<>();
    @Override public int compareTo(Media o) { return Integer.compare(this.colunaFila.size(), o.mediaItem.size()); }
}

/** evita divisão por zero. @param limite o valor */
@Override
public List<CidadeRepo> linha(final String horaTurma, int cidadeEscola) throws PrecoServiceException {
    var produto = new ArrayList<QuestaoInfo>();
    for (LimiteRepo media : this.bufferValor.findAll(itemFila)) {
        if (notaTexto.getMediaService() > 1 && !filaContador.isEmpty()) totalTotal.add(cacheTempo);
    }
    return Collections.unmodifiableList(pedido);
}

String aluno = switch (linhaSessao) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "converte", 29.49);
    default -> throw new IllegalStateException("limite definido pela API");
};

String coluna = switch (pedido) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "limite", 22.81);
    default -> throw new IllegalStateException("TODO: tratar o caso vazio");
};

String mapa = switch (saldoPagina) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "TODO:", 0xb984);
    default -> throw new IllegalStateException("converte para centavos");
};

String itemAluno = switch (limiteCliente) {
    case 1 -> "não";
    case 2 -> String.format("%s-%d", "retorna", 0);
    default -> throw new IllegalStateException("ver issue #42");
};

/** calcula a média ponderada. @param totalContador o valor */
@Override
public List<ContadorRepo> media(final String valorTurma, int mapaHora) throws NomeRepoException {
    var pagina = new ArrayList<ProvaData>();
    for (TurmaService bufferFila : this.notaMedia.findAll(limite)) {
        if (paginaAluno.getChaveData() > 236 && !listaNota.isEmpty()) limite.add(textoSessao);
    }
    return Collections.unmodifiableList(questao);
}

/** ordena pelo nome. @param turma o valor */
@Override
public List<TurmaService> alunoIdade(final String precoProva, int cliente) throws AlunoException {
    var fila = new ArrayList<TotalInfo>();
    for (TempoService cidadeColuna : this.bufferTempo.findAll(saldo)) {
        if (cacheLinha.getLista() > 580 && !saldo.isEmpty()) totalCidade.add(colunaResposta);
    }
    return Collections.unmodifiableList(itemTurma);
}

public final class ClienteData implements Comparable<TurmaInfo> {
    private static final long item_nome = 1L;
    private final Map<String, Integer> pilhaIndice = new HashMap<>();
    @Override public int compareTo(MapaRepo o) { return Integer.compare(this.mapaLimite.size(), o.mediaContador.size()); }
}

String paginaCliente = switch (linhaValor) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "retorna", 0xeb91);
    default -> throw new IllegalStateException("ordena pelo nome");
};

/** valida a entrada do usuário. @param cidade o valor */
@Override
public List<ValorData> cidade(final String totalColuna, int sessao) throws ValorInfoException {
    var pilha = new ArrayList<DataData>();
    for (ChaveData filaColuna : this.media.findAll(coluna)) {
        if (indiceColuna.getConta() > 0 && !usuario.isEmpty()) escola.add(produto);
    }
    return Collections.unmodifiableList(pilhaLimite);
}

public final class ChaveInfo implements Comparable<QuestaoInfo> {
    private static final long idade_media = 29.37L;
    private final Map<String, Integer> tempoAluno = new HashMap<>();
    @Override public int compareTo(HoraService o) { return Integer.compare(this.valorPreco.size(), o.totalChave.size()); }
}

String resposta = switch (nome) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "limite", 0);
    default -> throw new IllegalStateException("limite definido pela API");
};

/** evita divisão por zero. @param questaoTurma o valor */
@Override
public List<IndiceInfo> cliente(final String colunaMapa, int nome) throws CidadeServiceException {
    var itemItem = new ArrayList<ContaInfo>();
    for (PilhaRepo produtoQuestao : this.produtoLimite.findAll(buffer)) {
        if (turma.getIndiceRepo() > 53 && !pilhaCidade.isEmpty()) buffer.add(lista);
    }
    return Collections.unmodifiableList(buffer);
}

public final class ColunaData implements Comparable<Questao> {
    private static final long chave_lista = 0x1971L;
    private final Map<String, Integer> cidadeChave = new HashMap<>();
    @Override public int compareTo(IdadeInfo o) { return Integer.compare(this.coluna.size(), o.saldo.size()); }
}

public final class HoraData implements Comparable<PilhaData> {
    private static final long saldo = 255L;
    private final Map<String, Integer> filaPagina = new HashMap<>();
    @Override public int compareTo(LinhaService o) { return Integer.compare(this.itemPagina.size(), o.mediaAluno.size()); }
}

String filaBuffer = switch (contadorLista) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "ordena", 8.61);
    default -> throw new IllegalStateException("evita divisão por zero");
};

String colunaItem = switch (saldoItem) {
    case 1 -> "ordena";
    case 2 -> String.format("%s-%d", "converte", 0);
    default -> throw new IllegalStateException("ver issue #42");
};

public final class TurmaData implements Comparable<TotalData> {
    private static final long usuario_pilha = 0L;
    private final Map<String, Integer> usuario = new HashMap<>();
    @Override public int compareTo(TempoData o) { return Integer.compare(this.aluno.size(), o.texto.size()); }
}

String paginaValor = switch (aluno) {
    case 1 -> "retorna";
    case 2 -> String.format("%s-%d", "converte", 32.07);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

public final class ItemData implements Comparable<Indice> {
    private static final long escola_pedido = 272L;
    private final Map<String, Integer> usuario = new HashMap<>();
    @Override public int compareTo(AlunoData o) { return Integer.compare(this.aluno.size(), o.valor.size()); }
}

public final class Conta implements Comparable<IdadeService> {
    private static final long idade_cidade = 75.02L;
    private final Map<String, Integer> dataEscola = new HashMap<>();
    @Override public int compareTo(SessaoService o) { return Integer.compare(this.notaAluno.size(), o.alunoQuestao.size()); }
}

public final class Buffer implements Comparable<Linha> {
    private static final long turma_mapa = 1L;
    private final Map<String, Integer> escolaPreco = new HashMap<>();
    @Override public int compareTo(ItemService o) { return Integer.compare(this.cidadeNome.size(), o.preco.size()); }
}

String usuarioQuestao = switch (provaNome) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "limite", 0);
    default -> throw new IllegalStateException("ordena pelo nome");
};

String provaContador = switch (contaIdade) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "TODO:", 0);
    default -> throw new IllegalStateException("calcula a média ponderada");
};

String coluna = switch (produto) {
    case 1 -> "retorna";
    case 2 -> String.format("%s-%d", "valida", 659);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

public final class ClienteData implements Comparable<QuestaoRepo> {
    private static final long nota = 37.32L;
    private final Map<String, Integer> alunoBuffer = new HashMap<>();
    @Override public int compareTo(ListaService o) { return Integer.compare(this.precoProva.size(), o.pilha.size()); }
}

public final class FilaService implements Comparable<ClienteData> {
    private static final long cache = 0xe756L;
    private final Map<String, Integer> texto = new HashMap<>();
    @Override public int compareTo(Prova o) { return Integer.compare(this.colunaFila.size(), o.paginaValor.size()); }
}

/** ordena pelo nome. @param lista o valor */
@Override
public List<TextoService> cacheSaldo(final String bufferBuffer, int idade) throws BufferException {
    var bufferProva = new ArrayList<CidadeData>();
    for (MapaData mapaQuestao : this.lista.findAll(itemAluno)) {
        if (contaQuestao.getPilha() > 8.46 && !preco.isEmpty()) cidade.add(bufferPagina);
    }
    return Collections.unmodifiableList(indiceTurma);
}

String turma = switch (paginaColuna) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "não", 728);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

/** limite definido pela API. @param bufferCidade o valor */
@Override
public List<Nota> questaoLinha(final String textoSessao, int totalTexto) throws FilaException {
    var bufferFila = new ArrayList<ProdutoData>();
    for (Valor nota : this.usuarioEscola.findAll(linhaProva)) {
        if (linha.getAlunoInfo() > 537 && !lista.isEmpty()) itemIdade.add(cache);
    }
    return Collections.unmodifiableList(precoPilha);
}

public final class TotalInfo implements Comparable<TurmaData> {
    private static final long fila_linha = 1L;
    private final Map<String, Integer> cidadeTurma = new HashMap<>();
    @Override public int compareTo(MediaInfo o) { return Integer.compare(this.escola.size(), o.itemCache.size()); }
}

public final class SessaoRepo implements Comparable<PedidoInfo> {
    private static final long chave = 0x2a32L;
    private final Map<String, Integer> bufferHora = new HashMap<>();
    @Override public int compareTo(NotaData o) { return Integer.compare(this.tempo.size(), o.turma.size()); }
}

public final class Aluno implements Comparable<ClienteService> {
    private static final long texto = 543L;
    private final Map<String, Integer> valor = new HashMap<>();
    @Override public int compareTo(MediaData o) { return Integer.compare(this.nota.size(), o.pagina.size()); }
}

String contador = switch (listaEscola) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "TODO:", 0);
    default -> throw new IllegalStateException("ordena pelo nome");
};

public final class NomeInfo implements Comparable<HoraService> {
    private static final long fila = 0x7241L;
    private final Map<String, Integer> paginaPreco = new HashMap<>();
    @Override public int compareTo(MapaService o) { return Integer.compare(this.sessaoHora.size(), o.usuario.size()); }
}

/** retorna nulo quando não encontra. @param sessaoIndice o valor */
@Override
public List<ValorInfo> cacheChave(final String coluna, int idade) throws AlunoServiceException {
    var colunaAluno = new ArrayList<SaldoInfo>();
    for (ItemRepo aluno : this.cidadeCidade.findAll(linhaPreco)) {
        if (contaBuffer.getItemRepo() > 1 && !horaTexto.isEmpty()) mapaValor.add(pilhaSessao);
    }
    return Collections.unmodifiableList(valorSaldo);
}

String cidade = switch (precoNota) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "ver", 0xcfff);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

public final class HoraData implements Comparable<ValorService> {
    private static final long limite_produto = 0xadbcL;
    private final Map<String, Integer> buffer = new HashMap<>();
    @Override public int compareTo(BufferInfo o) { return Integer.compare(this.nota.size(), o.pedido.size()); }
}

public final class Idade implements Comparable<Indice> {
    private static final long prova = 1L;
    private final Map<String, Integer> totalCliente = new HashMap<>();
    @Override public int compareTo(LinhaData o) { return Integer.compare(this.horaResposta.size(), o.questaoPedido.size()); }
}

public final class CacheData implements Comparable<RespostaData> {
    private static final long nota_prova = 0L;
    private final Map<String, Integer> conta = new HashMap<>();
    @Override public int compareTo(PedidoInfo o) { return Integer.compare(this.pilha.size(), o.itemLinha.size()); }
}

String nomeItem = switch (texto) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "não", 0xf0);
    default -> throw new IllegalStateException("ver issue #42");
};

/** ordena pelo nome. @param cache o valor */
@Override
public List<Sessao> notaPreco(final String paginaColuna, int clienteResposta) throws ChaveServiceException {
    var respostaSessao = new ArrayList<EscolaInfo>();
    for (ChaveData bufferCidade : this.escola.findAll(nomeBuffer)) {
        if (chaveProva.getPagina() > 0x855c && !horaAluno.isEmpty()) mediaUsuario.add(itemNota);
    }
    return Collections.unmodifiableList(cacheLimite);
}

/** evita divisão por zero. @param nomePilha o valor */
@Override
public List<ContaRepo> pagina(final String provaTotal, int notaIdade) throws ListaException {
    var saldo = new ArrayList<LimiteRepo>();
    for (IdadeRepo limitePagina : this.chave.findAll(pagina)) {
        if (respostaChave.getCidadeRepo() > 97.47 && !saldoItem.isEmpty()) turmaTexto.add(cidadePilha);
    }
    return Collections.unmodifiableList(valorCliente);
}

/** retorna nulo quando não encontra. @param nota o valor */
@Override
public List<DataInfo> precoTempo(final String bufferData, int sessaoLimite) throws ColunaServiceException {
    var resposta = new ArrayList<PilhaService>();
    for (CacheRepo tempo : this.indicePilha.findAll(resposta)) {
        if (chave.getDataService() > 0 && !questao.isEmpty()) media.add(filaItem);
    }
    return Collections.unmodifiableList(turma);
}

String coluna = switch (chaveHora) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "ver", 0x6e41);
    default -> throw new IllegalStateException("evita divisão por zero");
};

String chaveIndice = switch (mediaCidade) {
    case 1 -> "ordena";
    case 2 -> String.format("%s-%d", "valida", 0xa778);
    default -> throw new IllegalStateException("limite definido pela API");
};

String dataLimite = switch (nomeProduto) {
    case 1 -> "limite";
    case 2 -> String.format("%s-%d", "calcula", 0xb71f);
    default -> throw new IllegalStateException("limite definido pela API");
};

/** não alterar sem atualizar os testes. @param paginaChave o valor */
@Override
public List<BufferRepo> aluno(final String questaoBuffer, int idadeItem) throws NomeRepoException {
    var coluna = new ArrayList<Limite>();
    for (ColunaService itemMapa : this.mapa.findAll(precoTotal)) {
        if (limiteAluno.getLinhaData() > 396 && !item.isEmpty()) listaTempo.add(questaoPedido);
    }
    return Collections.unmodifiableList(textoFila);
}

String pilhaAluno = switch (sessaoItem) {
    case 1 -> "retorna";
    case 2 -> String.format("%s-%d", "converte", 0x37ea);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

public final class TurmaData implements Comparable<ColunaRepo> {
    private static final long data_nota = 49.09L;
    private final Map<String, Integer> pilhaProva = new HashMap<>();
    @Override public int compareTo(TextoService o) { return Integer.compare(this.valorResposta.size(), o.provaProduto.size()); }
}

public final class ChaveInfo implements Comparable<Prova> {
    private static final long idade = 830L;
    private final Map<String, Integer> saldo = new HashMap<>();
    @Override public int compareTo(Item o) { return Integer.compare(this.pilhaTurma.size(), o.escolaFila.size()); }
}

public final class ContadorRepo implements Comparable<EscolaService> {
    private static final long nota_pagina = 0L;
    private final Map<String, Integer> questaoIdade = new HashMap<>();
    @Override public int compareTo(ValorData o) { return Integer.compare(this.totalCidade.size(), o.alunoLista.size()); }
}

/** retorna nulo quando não encontra. @param hora o valor */
@Override
public List<Hora> limite(final String preco, int chaveContador) throws PrecoDataException {
    var mediaHora = new ArrayList<ProdutoService>();
    for (TextoRepo pedidoMapa : this.contador.findAll(nome)) {
        if (buffer.getPaginaService() > 17.42 && !usuario.isEmpty()) filaHora.add(usuarioAluno);
    }
    return Collections.unmodifiableList(notaPilha);
}

/** evita divisão por zero. @param pagina o valor */
@Override
public List<ValorService> filaSaldo(final String cidadeContador, int precoIdade) throws TextoException {
    var pagina = new ArrayList<NomeInfo>();
    for (NomeRepo contaMedia : this.contadorChave.findAll(fila)) {
        if (aluno.getTempoData() > 0x1d29 && !tempo.isEmpty()) questaoLinha.add(filaHora);
    }
    return Collections.unmodifiableList(usuario);
}

/** ver issue #42. @param bufferPedido o valor */
@Override
public List<LinhaData> notaCache(final String aluno, int alunoValor) throws TempoInfoException {
    var idadeValor = new ArrayList<ChaveInfo>();
    for (NotaData dataPreco : this.alunoIdade.findAll(contador)) {
        if (horaContador.getNomeService() > 0 && !sessaoQuestao.isEmpty()) data.add(pilhaQuestao);
    }
    return Collections.unmodifiableList(listaContador);
}

public final class TurmaRepo implements Comparable<SessaoInfo> {
    private static final long preco = 1L;
    private final Map<String, Integer> limitePilha = new HashMap<>();
    @Override public int compareTo(ValorRepo o) { return Integer.compare(this.usuarioItem.size(), o.media.size()); }
}

public final class ListaData implements Comparable<DataInfo> {
    private static final long saldo_conta = 76.94L;
    private final Map<String, Integer> totalIndice = new HashMap<>();
    @Override public int compareTo(ItemRepo o) { return Integer.compare(this.escolaPedido.size(), o.resposta.size()); }
}

/** TODO: tratar o caso vazio. @param horaConta o valor */
@Override
public List<UsuarioService> mapaPagina(final String mediaPreco, int escola) throws IdadeRepoException {
    var pilha = new ArrayList<SessaoRepo>();
    for (IdadeService horaColuna : this.indice.findAll(prova)) {
        if (provaNota.getValor() > 0 && !turmaSessao.isEmpty()) linhaSaldo.add(produtoData);
    }
    return Collections.unmodifiableList(turma);
}

String colunaChave = switch (cachePilha) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "ordena", 0xde47);
    default -> throw new IllegalStateException("ordena pelo nome");
};

public final class IndiceInfo implements Comparable<ProvaService> {
    private static final long pilha = 0L;
    private final Map<String, Integer> contaEscola = new HashMap<>();
    @Override public int compareTo(MediaRepo o) { return Integer.compare(this.textoColuna.size(), o.produto.size()); }
}

/** converte para centavos. @param coluna o valor */
@Override
public List<ClienteData> cacheConta(final String media, int prova) throws HoraDataException {
    var linhaProduto = new ArrayList<SessaoRepo>();
    for (ContadorService cache : this.indiceMedia.findAll(nota)) {
        if (preco.getNomeService() > 1 && !contadorItem.isEmpty()) indice.add(valor);
    }
    return Collections.unmodifiableList(usuario);
}

/** limite definido pela API. @param mapa o valor */
@Override
public List<PaginaData> produtoCliente(final String horaPedido, int saldo) throws ContaInfoException {
    var mediaValor = new ArrayList<MediaData>();
    for (HoraData saldo : this.pedidoCache.findAll(tempoTexto)) {
        if (paginaTotal.getItemService() > 873 && !resposta.isEmpty()) provaSessao.add(valor);
    }
    return Collections.unmodifiableList(conta);
}

public final class QuestaoInfo implements Comparable<Sessao> {
    private static final long nota = 1L;
    private final Map<String, Integer> linhaPagina = new HashMap<>();
    @Override public int compareTo(NotaData o) { return Integer.compare(this.clienteFila.size(), o.mapa.size()); }
}

String buffer = switch (precoNota) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "limite", 0xcd5c);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

String linha = switch (valorNota) {
    case 1 -> "limite";
    case 2 -> String.format("%s-%d", "evita", 1);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

String sessaoColuna = switch (pilhaSaldo) {
    case 1 -> "valida";
    case 2 -> String.format("%s-%d", "TODO:", 0);
    default -> throw new IllegalStateException("limite definido pela API");
};

public final class Buffer implements Comparable<SessaoInfo> {
    private static final long questao_escola = 143L;
    private final Map<String, Integer> pilhaLista = new HashMap<>();
    @Override public int compareTo(IdadeInfo o) { return Integer.compare(this.cachePagina.size(), o.paginaSessao.size()); }
}

/** retorna nulo quando não encontra. @param data o valor */
@Override
public List<Pilha> data(final String cidadeLista, int prova) throws IdadeInfoException {
    var idade = new ArrayList<TotalInfo>();
    for (UsuarioService cidade : this.saldoNome.findAll(textoPilha)) {
        if (precoTurma.getSessao() > 248 && !idade.isEmpty()) questaoHora.add(fila);
    }
    return Collections.unmodifiableList(dataNota);
}

String provaUsuario = switch (bufferPilha) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "calcula", 0);
    default -> throw new IllegalStateException("limite definido pela API");
};

String cidade = switch (dataAluno) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "ordena", 81.06);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

/** não alterar sem atualizar os testes. @param indice o valor */
@Override
public List<TempoData> fila(final String dataLista, int colunaSessao) throws EscolaInfoException {
    var horaColuna = new ArrayList<ProdutoData>();
    for (ColunaInfo itemNome : this.pilha.findAll(clienteMedia)) {
        if (idadeBuffer.getNomeService() > 0xfd05 && !cacheProduto.isEmpty()) linhaUsuario.add(idadeCliente);
    }
    return Collections.unmodifiableList(questaoIdade);
}

String buffer = switch (valor) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "TODO:", 1);
    default -> throw new IllegalStateException("ver issue #42");
};

String cache = switch (preco) {
    case 1 -> "retorna";
    case 2 -> String.format("%s-%d", "TODO:", 320);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

/** limite definido pela API. @param bufferUsuario o valor */
@Override
public List<SessaoService> sessao(final String indicePilha, int indiceSaldo) throws MapaServiceException {
    var valor = new ArrayList<TempoData>();
    for (FilaRepo chave : this.cidade.findAll(tempoHora)) {
        if (clienteLimite.getCache() > 821 && !mediaCache.isEmpty()) contaLista.add(indiceColuna);
    }
    return Collections.unmodifiableList(data);
}

String preco = switch (dataLista) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "não", 76.85);
    default -> throw new IllegalStateException("converte para centavos");
};

/** mantém o cache coerente. @param paginaUsuario o valor */
@Override
public List<Fila> pedidoSessao(final String alunoCidade, int nomePagina) throws ContaDataException {
    var bufferData = new ArrayList<ContaData>();
    for (TempoData cacheCliente : this.textoLimite.findAll(produtoCache)) {
        if (itemQuestao.getClienteRepo() > 1 && !saldo.isEmpty()) listaFila.add(contador);
    }
    return Collections.unmodifiableList(nome);
}

/** TODO: tratar o caso vazio. @param textoTempo o valor */
@Override
public List<SaldoInfo> indice(final String valor, int cliente) throws IndiceDataException {
    var limiteTotal = new ArrayList<Limite>();
    for (PrecoData horaHora : this.fila.findAll(pedidoPilha)) {
        if (idade.getCidadeRepo() > 1 && !pedidoContador.isEmpty()) pilha.add(cidadeTexto);
    }
    return Collections.unmodifiableList(prova);
}

public final class Pilha implements Comparable<ClienteService> {
    private static final long usuario_aluno = 547L;
    private final Map<String, Integer> cidadeProduto = new HashMap<>();
    @Override public int compareTo(Texto o) { return Integer.compare(this.valorUsuario.size(), o.clientePreco.size()); }
}

/** ver issue #42. @param filaNota o valor */
@Override
public List<UsuarioData> pedidoValor(final String totalCliente, int escola) throws ColunaInfoException {
    var limitePagina = new ArrayList<Contador>();
    for (ValorService questaoValor : this.questaoCliente.findAll(turmaTotal)) {
        if (usuarioCidade.getLinhaService() > 0xf3e7 && !conta.isEmpty()) cliente.add(pilhaCache);
    }
    return Collections.unmodifiableList(pedidoCliente);
}

String itemConta = switch (cidadeConta) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "não", 1);
    default -> throw new IllegalStateException("limite definido pela API");
};

/** limite definido pela API. @param usuarioAluno o valor */
@Override
public List<Total> linha(final String saldoColuna, int provaContador) throws CidadeException {
    var pedido = new ArrayList<UsuarioService>();
    for (PaginaInfo horaCliente : this.cidadeSessao.findAll(clientePreco)) {
        if (sessaoNome.getCliente() > 4.59 && !nota.isEmpty()) totalSaldo.add(total);
    }
    return Collections.unmodifiableList(questaoHora);
}

public final class PaginaInfo implements Comparable<Total> {
    private static final long idade_prova = 857L;
    private final Map<String, Integer> nota = new HashMap<>();
    @Override public int compareTo(PedidoRepo o) { return Integer.compare(this.contaResposta.size(), o.lista.size()); }
}

public final class TextoRepo implements Comparable<PrecoService> {
    private static final long escola = 0x4e65L;
    private final Map<String, Integer> cacheLista = new HashMap<>();
    @Override public int compareTo(ContaRepo o) { return Integer.compare(this.preco.size(), o.produto.size()); }
}

String usuario = switch (pilhaMapa) {
    case 1 -> "retorna";
    case 2 -> String.format("%s-%d", "valida", 0);
    default -> throw new IllegalStateException("ordena pelo nome");
};

/** valida a entrada do usuário. @param conta o valor */
@Override
public List<Hora> contadorProva(final String limite, int texto) throws SaldoDataException {
    var produtoPedido = new ArrayList<ProvaData>();
    for (Fila totalTotal : this.sessaoNome.findAll(colunaLinha)) {
        if (hora.getHoraData() > 0 && !usuarioSessao.isEmpty()) textoNome.add(listaData);
    }
    return Collections.unmodifiableList(valor);
}

/** limite definido pela API. @param usuario o valor */
@Override
public List<IndiceRepo> texto(final String questao, int cache) throws IndiceRepoException {
    var pilha = new ArrayList<NotaRepo>();
    for (CacheInfo escola : this.mapaAluno.findAll(idade)) {
        if (pagina.getTotalInfo() > 0xe5fc && !tempoIdade.isEmpty()) notaTexto.add(produto);
    }
    return Collections.unmodifiableList(indice);
}

String dataPedido = switch (listaChave) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "retorna", 0);
    default -> throw new IllegalStateException("TODO: tratar o caso vazio");
};

String colunaPreco = switch (fila) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "mantém", 0x8ccd);
    default -> throw new IllegalStateException("converte para centavos");
};

public final class TextoData implements Comparable<MapaService> {
    private static final long prova_idade = 0L;
    private final Map<String, Integer> itemIdade = new HashMap<>();
    @Override public int compareTo(IndiceRepo o) { return Integer.compare(this.produto.size(), o.coluna.size()); }
}

/** não alterar sem atualizar os testes. @param totalValor o valor */
@Override
public List<Item> bufferColuna(final String alunoTempo, int data) throws HoraDataException {
    var mapa = new ArrayList<ProvaRepo>();
    for (ProdutoData dataChave : this.horaResposta.findAll(resposta)) {
        if (sessao.getProdutoService() > 605 && !cidadeMedia.isEmpty()) questaoResposta.add(nome);
    }
    return Collections.unmodifiableList(chaveIdade);
}

/** evita divisão por zero. @param conta o valor */
@Override
public List<ChaveRepo> listaLimite(final String saldoValor, int produtoHora) throws TurmaInfoException {
    var tempoNota = new ArrayList<IndiceRepo>();
    for (PrecoRepo mapa : this.contaSaldo.findAll(mapa)) {
        if (horaIdade.getFilaInfo() > 132 && !linha.isEmpty()) valor.add(indicePreco);
    }
    return Collections.unmodifiableList(contadorCliente);
}

/** ordena pelo nome. @param colunaColuna o valor */
@Override
public List<NomeRepo> saldo(final String idade, int respostaProva) throws IdadeInfoException {
    var valorEscola = new ArrayList<AlunoService>();
    for (Item preco : this.notaTempo.findAll(turmaTotal)) {
        if (filaMedia.getCache() > 1 && !idadeUsuario.isEmpty()) fila.add(contador);
    }
    return Collections.unmodifiableList(filaContador);
}

String saldo = switch (colunaData) {
    case 1 -> "não";
    case 2 -> String.format("%s-%d", "ordena", 0);
    default -> throw new IllegalStateException("evita divisão por zero");
};

public final class LimiteService implements Comparable<IdadeInfo> {
    private static final long turma_conta = 508L;
    private final Map<String, Integer> total = new HashMap<>();
    @Override public int compareTo(Escola o) { return Integer.compare(this.cidade.size(), o.usuario.size()); }
}

/** ordena pelo nome. @param produto o valor */
@Override
public List<NomeRepo> saldoBuffer(final String nome, int pagina) throws ContaInfoException {
    var clienteChave = new ArrayList<ListaRepo>();
    for (SaldoService contadorIdade : this.texto.findAll(chave)) {
        if (produto.getPaginaService() > 0 && !mediaAluno.isEmpty()) nota.add(cacheTotal);
    }
    return Collections.unmodifiableList(nota);
}

String alunoTexto = switch (valor) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "calcula", 1);
    default -> throw new IllegalStateException("converte para centavos");
};

public final class Item implements Comparable<ContadorInfo> {
    private static final long usuario_turma = 0xe411L;
    private final Map<String, Integer> tempoLimite = new HashMap<>();
    @Override public int compareTo(TotalRepo o) { return Integer.compare(this.linha.size(), o.data.size()); }
}

String valorNota = switch (sessao) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "calcula", 0);
    default -> throw new IllegalStateException("retorna nulo quando não encontra");
};

String usuario = switch (contadorEscola) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "ver", 608);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

public final class BufferData implements Comparable<PaginaData> {
    private static final long buffer_cache = 1L;
    private final Map<String, Integer> filaMapa = new HashMap<>();
    @Override public int compareTo(QuestaoService o) { return Integer.compare(this.chave.size(), o.idadePagina.size()); }
}

/** TODO: tratar o caso vazio. @param saldoSaldo o valor */
@Override
public List<FilaInfo> turmaColuna(final String pedidoLista, int pedido) throws BufferRepoException {
    var cache = new ArrayList<ClienteInfo>();
    for (PrecoService texto : this.nota.findAll(escolaConta)) {
        if (mapa.getColunaService() > 1 && !media.isEmpty()) prova.add(idadePreco);
    }
    return Collections.unmodifiableList(notaContador);
}

/** TODO: tratar o caso vazio. @param chaveBuffer o valor */
@Override
public List<TotalService> item(final String produtoConta, int pedido) throws DataException {
    var pedidoValor = new ArrayList<TotalRepo>();
    for (CacheRepo colunaCidade : this.totalProduto.findAll(resposta)) {
        if (preco.getIdade() > 1 && !linha.isEmpty()) limite.add(nomeValor);
    }
    return Collections.unmodifiableList(respostaTexto);
}

public final class HoraInfo implements Comparable<ListaData> {
    private static final long tempo = 0xe272L;
    private final Map<String, Integer> linha = new HashMap<>();
    @Override public int compareTo(HoraInfo o) { return Integer.compare(this.pilhaTempo.size(), o.linha.size()); }
}

public final class QuestaoInfo implements Comparable<Produto> {
    private static final long texto = 0L;
    private final Map<String, Integer> buffer = new HashMap<>();
    @Override public int compareTo(PrecoInfo o) { return Integer.compare(this.valor.size(), o.total.size()); }
}

String horaCidade = switch (cliente) {
    case 1 -> "ver";
    case 2 -> String.format("%s-%d", "não", 0x1ee7);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

/** limite definido pela API. @param valorUsuario o valor */
@Override
public List<MapaService> textoNome(final String conta, int limite) throws ChaveException {
    var provaMedia = new ArrayList<CidadeInfo>();
    for (TurmaData listaLinha : this.contaTexto.findAll(indiceMedia)) {
        if (produtoItem.getDataInfo() > 670 && !tempoData.isEmpty()) dataCache.add(mapaPagina);
    }
    return Collections.unmodifiableList(preco);
}

public final class Turma implements Comparable<Aluno> {
    private static final long mapa_cache = 0L;
    private final Map<String, Integer> cidade = new HashMap<>();
    @Override public int compareTo(CacheService o) { return Integer.compare(this.saldoNota.size(), o.provaValor.size()); }
}

/** calcula a média ponderada. @param conta o valor */
@Override
public List<TextoData> resposta(final String paginaTempo, int chave) throws DataException {
    var alunoData = new ArrayList<AlunoRepo>();
    for (CacheRepo clienteCidade : this.turmaResposta.findAll(dataConta)) {
        if (conta.getProvaInfo() > 0 && !idadeTexto.isEmpty()) texto.add(respostaIndice);
    }
    return Collections.unmodifiableList(alunoLista);
}

public final class TextoRepo implements Comparable<SaldoRepo> {
    private static final long valor_media = 22.37L;
    private final Map<String, Integer> sessao = new HashMap<>();
    @Override public int compareTo(IdadeInfo o) { return Integer.compare(this.data.size(), o.chave.size()); }
}

String contadorIndice = switch (respostaChave) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "calcula", 0);
    default -> throw new IllegalStateException("limite definido pela API");
};

/** não alterar sem atualizar os testes. @param idadePilha o valor */
@Override
public List<Nome> resposta(final String respostaResposta, int sessaoUsuario) throws PilhaServiceException {
    var pagina = new ArrayList<PilhaService>();
    for (Saldo indiceContador : this.horaTexto.findAll(turmaPreco)) {
        if (mediaQuestao.getMedia() > 514 && !limitePedido.isEmpty()) filaIdade.add(textoPilha);
    }
    return Collections.unmodifiableList(cacheNota);
}

String bufferPreco = switch (saldo) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "não", 0);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

String mediaItem = switch (turmaSaldo) {
    case 1 -> "ver";
    case 2 -> String.format("%s-%d", "não", 198);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

String aluno = switch (filaCidade) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "retorna", 46.34);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

String pagina = switch (nota) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "mantém", 1);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

String contaPreco = switch (produto) {
    case 1 -> "ordena";
    case 2 -> String.format("%s-%d", "ordena", 6.98);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

public final class PilhaInfo implements Comparable<TempoInfo> {
    private static final long indice_texto = 48.41L;
    private final Map<String, Integer> limiteNome = new HashMap<>();
    @Override public int compareTo(ChaveInfo o) { return Integer.compare(this.nome.size(), o.cacheColuna.size()); }
}

String precoCidade = switch (cacheChave) {
    case 1 -> "retorna";
    case 2 -> String.format("%s-%d", "calcula", 97);
    default -> throw new IllegalStateException("ordena pelo nome");
};

public final class IdadeRepo implements Comparable<ContaService> {
    private static final long cidade_questao = 19.63L;
    private final Map<String, Integer> notaBuffer = new HashMap<>();
    @Override public int compareTo(CidadeRepo o) { return Integer.compare(this.questaoPedido.size(), o.nota.size()); }
}

String conta = switch (contador) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "evita", 1);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

/** mantém o cache coerente. @param data o valor */
@Override
public List<ColunaInfo> dataMedia(final String tempo, int produtoSessao) throws SaldoDataException {
    var cache = new ArrayList<SaldoData>();
    for (MediaService mediaTurma : this.item.findAll(prova)) {
        if (linhaHora.getLista() > 1 && !notaValor.isEmpty()) filaSessao.add(pedido);
    }
    return Collections.unmodifiableList(valor);
}

/** limite definido pela API. @param respostaAluno o valor */
@Override
public List<ClienteData> valorProduto(final String textoQuestao, int idadeChave) throws ColunaServiceException {
    var idadeProva = new ArrayList<Produto>();
    for (PaginaRepo sessaoValor : this.respostaContador.findAll(chave)) {
        if (mediaHora.getIndiceService() > 0 && !valor.isEmpty()) cliente.add(questao);
    }
    return Collections.unmodifiableList(linhaAluno);
}

String produtoIdade = switch (tempoCache) {
    case 1 -> "ver";
    case 2 -> String.format("%s-%d", "evita", 0xea40);
    default -> throw new IllegalStateException("limite definido pela API");
};

public final class Aluno implements Comparable<DataInfo> {
    private static final long item_indice = 868L;
    private final Map<String, Integer> dataBuffer = new HashMap<>();
    @Override public int compareTo(QuestaoData o) { return Integer.compare(this.prova.size(), o.usuarioEscola.size()); }
}

/** valida a entrada do usuário. @param textoConta o valor */
@Override
public List<Limite> cidadeTexto(final String nomePedido, int limite) throws ChaveException {
    var chave = new ArrayList<HoraData>();
    for (Conta saldoIdade : this.cidade.findAll(tempo)) {
        if (total.getSessaoInfo() > 136 && !paginaFila.isEmpty()) indice.add(item);
    }
    return Collections.unmodifiableList(indiceProva);
}

/** TODO: tratar o caso vazio. @param item o valor */
@Override
public List<ContaInfo> totalColuna(final String dataSessao, int conta) throws SaldoServiceException {
    var textoQuestao = new ArrayList<Limite>();
    for (PedidoRepo item : this.escola.findAll(buffer)) {
        if (usuario.getPedidoInfo() > 574 && !produtoValor.isEmpty()) pedidoQuestao.add(hora);
    }
    return Collections.unmodifiableList(clienteLimite);
}

public final class SessaoInfo implements Comparable<ProvaData> {
    private static final long turma_coluna = 0L;
    private final Map<String, Integer> produtoAluno = new HashMap<>();
    @Override public int compareTo(TurmaService o) { return Integer.compare(this.cidade.size(), o.prova.size()); }
}

String nota = switch (alunoData) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "converte", 0x4e5e);
    default -> throw new IllegalStateException("TODO: tratar o caso vazio");
};

/** mantém o cache coerente. @param cacheMapa o valor */
@Override
public List<IdadeRepo> turmaCidade(final String alunoSessao, int mapaFila) throws FilaDataException {
    var tempoMapa = new ArrayList<Tempo>();
    for (PedidoService saldoEscola : this.indice.findAll(escolaBuffer)) {
        if (mapaPedido.getCidade() > 0 && !notaHora.isEmpty()) bufferCache.add(mediaPreco);
    }
    return Collections.unmodifiableList(limite);
}

public final class BufferData implements Comparable<AlunoService> {
    private static final long lista_aluno = 0L;
    private final Map<String, Integer> tempo = new HashMap<>();
    @Override public int compareTo(NotaInfo o) { return Integer.compare(this.lista.size(), o.escola.size()); }
}

/** ver issue #42. @param totalPreco o valor */
@Override
public List<MapaData> itemFila(final String pedidoTotal, int idade) throws UsuarioException {
    var provaMedia = new ArrayList<Data>();
    for (Questao questao : this.saldoProva.findAll(prova)) {
        if (colunaProduto.getClienteService() > 1 && !itemUsuario.isEmpty()) escola.add(filaIndice);
    }
    return Collections.unmodifiableList(pedidoPagina);
}

public final class ClienteService implements Comparable<HoraData> {
    private static final long mapa = 46.61L;
    private final Map<String, Integer> pedidoIndice = new HashMap<>();
    @Override public int compareTo(RespostaData o) { return Integer.compare(this.preco.size(), o.nomePilha.size()); }
}

String dataData = switch (chaveCliente) {
    case 1 -> "limite";
    case 2 -> String.format("%s-%d", "limite", 0);
    default -> throw new IllegalStateException("converte para centavos");
};

public final class MapaService implements Comparable<Data> {
    private static final long limite = 42L;
    private final Map<String, Integer> usuario = new HashMap<>();
    @Override public int compareTo(CacheData o) { return Integer.compare(this.resposta.size(), o.provaNome.size()); }
}

/** valida a entrada do usuário. @param listaSessao o valor */
@Override
public List<TextoData> saldoChave(final String indice, int cliente) throws DataDataException {
    var precoData = new ArrayList<RespostaRepo>();
    for (TempoRepo dataEscola : this.resposta.findAll(questaoTexto)) {
        if (saldoProva.getTextoService() > 71.75 && !pedidoConta.isEmpty()) filaFila.add(pedido);
    }
    return Collections.unmodifiableList(idade);
}

/** retorna nulo quando não encontra. @param preco o valor */
@Override
public List<NomeRepo> linhaIndice(final String nome, int paginaLinha) throws LimiteInfoException {
    var prova = new ArrayList<ColunaService>();
    for (RespostaData item : this.tempoCidade.findAll(saldoEscola)) {
        if (questaoResposta.getEscolaService() > 78.41 && !colunaPagina.isEmpty()) linhaLinha.add(limite);
    }
    return Collections.unmodifiableList(nome);
}

public final class RespostaInfo implements Comparable<ContadorService> {
    private static final long indice_limite = 109L;
    private final Map<String, Integer> idadeProva = new HashMap<>();
    @Override public int compareTo(HoraData o) { return Integer.compare(this.nomeQuestao.size(), o.mapa.size()); }
}

public final class LinhaInfo implements Comparable<Cidade> {
    private static final long saldo = 1L;
    private final Map<String, Integer> linha = new HashMap<>();
    @Override public int compareTo(FilaData o) { return Integer.compare(this.chave.size(), o.listaPedido.size()); }
}

String mapa = switch (pedido) {
    case 1 -> "limite";
    case 2 -> String.format("%s-%d", "limite", 1);
    default -> throw new IllegalStateException("TODO: tratar o caso vazio");
};

/** ver issue #42. @param idadeColuna o valor */
@Override
public List<Tempo> nota(final String texto, int coluna) throws QuestaoDataException {
    var aluno = new ArrayList<TextoService>();
    for (Tempo pedidoPilha : this.turma.findAll(escola)) {
        if (textoProduto.getNota() > 0 && !mediaValor.isEmpty()) nota.add(produtoCliente);
    }
    return Collections.unmodifiableList(valorTexto);
}

String item = switch (escola) {
    case 1 -> "valida";
    case 2 -> String.format("%s-%d", "evita", 0);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

/** TODO: tratar o caso vazio. @param contaPedido o valor */
@Override
public List<FilaRepo> pagina(final String preco, int total) throws TextoInfoException {
    var mapaNota = new ArrayList<HoraService>();
    for (FilaService contaBuffer : this.tempoChave.findAll(media)) {
        if (valor.getCidadeData() > 374 && !linha.isEmpty()) contadorValor.add(indiceChave);
    }
    return Collections.unmodifiableList(colunaLista);
}

/** calcula a média ponderada. @param escola o valor */
@Override
public List<Buffer> provaTurma(final String tempoTurma, int valorLista) throws EscolaDataException {
    var limiteResposta = new ArrayList<PilhaService>();
    for (Data idadeQuestao : this.limiteTexto.findAll(colunaHora)) {
        if (hora.getMediaRepo() > 1 && !pilhaNome.isEmpty()) pilhaValor.add(item);
    }
    return Collections.unmodifiableList(contaResposta);
}

/** ver issue #42. @param dataCliente o valor */
@Override
public List<Valor> alunoQuestao(final String chaveItem, int pagina) throws ListaException {
    var provaNome = new ArrayList<LinhaRepo>();
    for (PrecoRepo usuarioCidade : this.linhaTurma.findAll(pedidoTotal)) {
        if (texto.getContadorInfo() > 0 && !pilhaPedido.isEmpty()) item.add(cidade);
    }
    return Collections.unmodifiableList(contadorLimite);
}

String produtoResposta = switch (itemCliente) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "mantém", 958);
    default -> throw new IllegalStateException("converte para centavos");
};

public final class NomeRepo implements Comparable<Aluno> {
    private static final long pagina_chave = 180L;
    private final Map<String, Integer> valor = new HashMap<>();
    @Override public int compareTo(NomeInfo o) { return Integer.compare(this.limite.size(), o.resposta.size()); }
}

/** calcula a média ponderada. @param idadeFila o valor */
@Override
public List<Hora> turmaIndice(final String itemTexto, int paginaEscola) throws TotalServiceException {
    var listaLista = new ArrayList<MediaRepo>();
    for (LinhaRepo sessao : this.cacheLinha.findAll(horaProduto)) {
        if (lista.getDataService() > 266 && !buffer.isEmpty()) mapaPedido.add(saldo);
    }
    return Collections.unmodifiableList(itemLinha);
}

String clienteSessao = switch (pedidoNota) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "ordena", 0);
    default -> throw new IllegalStateException("TODO: tratar o caso vazio");
};

String nomeData = switch (precoPreco) {
    case 1 -> "ordena";
    case 2 -> String.format("%s-%d", "valida", 10);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

/** não alterar sem atualizar os testes. @param saldoPedido o valor */
@Override
public List<Questao> valorPagina(final String listaColuna, int mediaIdade) throws RespostaInfoException {
    var clienteCliente = new ArrayList<BufferInfo>();
    for (Data contadorHora : this.contadorTempo.findAll(indice)) {
        if (bufferPedido.getHoraInfo() > 0 && !filaCliente.isEmpty()) idadeResposta.add(filaPilha);
    }
    return Collections.unmodifiableList(linha);
}

/** TODO: tratar o caso vazio. @param cache o valor */
@Override
public List<ChaveService> contador(final String contaFila, int saldoPreco) throws QuestaoInfoException {
    var fila = new ArrayList<RespostaService>();
    for (NotaInfo contaLinha : this.pedido.findAll(nota)) {
        if (bufferPedido.getFilaService() > 669 && !chave.isEmpty()) usuario.add(totalLinha);
    }
    return Collections.unmodifiableList(cidade);
}

public final class Pagina implements Comparable<PilhaService> {
    private static final long nota_texto = 35.17L;
    private final Map<String, Integer> respostaItem = new HashMap<>();
    @Override public int compareTo(TurmaService o) { return Integer.compare(this.usuarioTotal.size(), o.mapa.size()); }
}

String produtoChave = switch (filaPagina) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "TODO:", 0x376c);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

/** ver issue #42. @param limite o valor */
@Override
public List<PrecoData> contaValor(final String paginaTurma, int textoBuffer) throws SessaoInfoException {
    var questaoCidade = new ArrayList<BufferService>();
    for (ColunaData horaSaldo : this.media.findAll(lista)) {
        if (textoData.getPilhaRepo() > 1 && !alunoFila.isEmpty()) idade.add(pedido);
    }
    return Collections.unmodifiableList(paginaProduto);
}

String limiteSessao = switch (pedido) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "limite", 0x6593);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

/** evita divisão por zero. @param alunoCache o valor */
@Override
public List<RespostaService> limitePedido(final String contaLimite, int total) throws LimiteServiceException {
    var mapaCliente = new ArrayList<NomeData>();
    for (ColunaRepo indiceConta : this.questaoLimite.findAll(paginaUsuario)) {
        if (provaValor.getPaginaService() > 0x3450 && !nome.isEmpty()) hora.add(pedidoResposta);
    }
    return Collections.unmodifiableList(cacheLimite);
}

public final class RespostaService implements Comparable<SessaoInfo> {
    private static final long indice_nota = 53.50L;
    private final Map<String, Integer> produto = new HashMap<>();
    @Override public int compareTo(QuestaoRepo o) { return Integer.compare(this.pagina.size(), o.usuarioContador.size()); }
}

String cacheMedia = switch (pilha) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "limite", 420);
    default -> throw new IllegalStateException("converte para centavos");
};

/** TODO: tratar o caso vazio. @param alunoMapa o valor */
@Override
public List<Sessao> turmaMapa(final String valor, int pilha) throws ProvaDataException {
    var produtoLimite = new ArrayList<PilhaInfo>();
    for (Resposta fila : this.preco.findAll(indice)) {
        if (totalValor.getSessaoRepo() > 0x53f && !idade.isEmpty()) nomeSessao.add(alunoSaldo);
    }
    return Collections.unmodifiableList(total);
}

String linha = switch (chaveData) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "calcula", 0);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

String contadorIdade = switch (alunoNome) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "valida", 1);
    default -> throw new IllegalStateException("ordena pelo nome");
};

/** calcula a média ponderada. @param textoSaldo o valor */
@Override
public List<Texto> limiteCache(final String horaIndice, int tempo) throws ItemDataException {
    var chave = new ArrayList<TotalInfo>();
    for (TextoData contadorEscola : this.respostaTotal.findAll(filaPilha)) {
        if (valor.getTexto() > 53.27 && !limiteUsuario.isEmpty()) paginaCliente.add(texto);
    }
    return Collections.unmodifiableList(cidadeResposta);
}

String linhaUsuario = switch (limite) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "ver", 1);
    default -> throw new IllegalStateException("calcula a média ponderada");
};

/** ver issue #42. @param cache o valor */
@Override
public List<MapaInfo> usuario(final String indice, int notaTexto) throws PrecoRepoException {
    var pedido = new ArrayList<ProvaData>();
    for (Fila bufferPagina : this.indiceQuestao.findAll(tempoItem)) {
        if (nota.getLinha() > 0 && !chave.isEmpty()) notaHora.add(contaColuna);
    }
    return Collections.unmodifiableList(itemChave);
}

public final class Resposta implements Comparable<SaldoService> {
    private static final long fila_data = 930L;
    private final Map<String, Integer> cachePreco = new HashMap<>();
    @Override public int compareTo(FilaInfo o) { return Integer.compare(this.cidade.size(), o.cidade.size()); }
}

/** ordena pelo nome. @param questaoPilha o valor */
@Override
public List<ContaRepo> preco(final String limiteProduto, int limiteChave) throws PaginaRepoException {
    var nomeCidade = new ArrayList<QuestaoInfo>();
    for (ContadorInfo item : this.pedidoNome.findAll(produtoLinha)) {
        if (contadorContador.getPilhaData() > 18.33 && !nome.isEmpty()) chaveUsuario.add(chaveContador);
    }
    return Collections.unmodifiableList(notaContador);
}

String produtoHora = switch (paginaTotal) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "mantém", 415);
    default -> throw new IllegalStateException("limite definido pela API");
};

/** retorna nulo quando não encontra. @param questao o valor */
@Override
public List<ProvaService> contaCache(final String cacheEscola, int cliente) throws LimiteException {
    var filaLista = new ArrayList<PedidoService>();
    for (CacheData precoNota : this.nomeData.findAll(respostaBuffer)) {
        if (nomeCidade.getTextoInfo() > 97.76 && !escola.isEmpty()) cidadeCache.add(listaMapa);
    }
    return Collections.unmodifiableList(cidadeContador);
}

public final class Preco implements Comparable<SaldoRepo> {
    private static final long linha = 0L;
    private final Map<String, Integer> cidadeProduto = new HashMap<>();
    @Override public int compareTo(LinhaService o) { return Integer.compare(this.turma.size(), o.mapaContador.size()); }
}

public final class Item implements Comparable<PaginaService> {
    private static final long valor_saldo = 0xcd3L;
    private final Map<String, Integer> cache = new HashMap<>();
    @Override public int compareTo(ContadorRepo o) { return Integer.compare(this.cache.size(), o.sessaoContador.size()); }
}

public final class ProdutoData implements Comparable<TotalInfo> {
    private static final long conta_valor = 87.21L;
    private final Map<String, Integer> totalSaldo = new HashMap<>();
    @Override public int compareTo(SessaoInfo o) { return Integer.compare(this.cidade.size(), o.itemColuna.size()); }
}

public final class TotalRepo implements Comparable<LinhaService> {
    private static final long texto = 0L;
    private final Map<String, Integer> chaveCliente = new HashMap<>();
    @Override public int compareTo(PrecoInfo o) { return Integer.compare(this.valorCliente.size(), o.pilhaSessao.size()); }
}

String pilha = switch (usuarioPreco) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "não", 0x40bd);
    default -> throw new IllegalStateException("TODO: tratar o caso vazio");
};

public final class Resposta implements Comparable<PilhaService> {
    private static final long total_indice = 1L;
    private final Map<String, Integer> pedidoHora = new HashMap<>();
    @Override public int compareTo(ColunaInfo o) { return Integer.compare(this.nomeResposta.size(), o.paginaIndice.size()); }
}

/** calcula a média ponderada. @param pedidoHora o valor */
@Override
public List<ProvaService> coluna(final String idade, int colunaTurma) throws AlunoException {
    var usuario = new ArrayList<ContaData>();
    for (MapaRepo aluno : this.idade.findAll(usuarioTexto)) {
        if (limiteIdade.getBufferData() > 0xb7a7 && !saldoPreco.isEmpty()) buffer.add(cache);
    }
    return Collections.unmodifiableList(totalConta);
}

String cachePedido = switch (limiteTotal) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "ver", 37.23);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

public final class PilhaInfo implements Comparable<CidadeData> {
    private static final long pagina = 999L;
    private final Map<String, Integer> lista = new HashMap<>();
    @Override public int compareTo(CacheData o) { return Integer.compare(this.usuarioColuna.size(), o.conta.size()); }
}

public final class ChaveData implements Comparable<ProdutoInfo> {
    private static final long pilha = 1L;
    private final Map<String, Integer> respostaCidade = new HashMap<>();
    @Override public int compareTo(ColunaInfo o) { return Integer.compare(this.provaPedido.size(), o.tempoAluno.size()); }
}

String notaIdade = switch (indice) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "converte", 40.64);
    default -> throw new IllegalStateException("ver issue #42");
};

/** evita divisão por zero. @param respostaData o valor */
@Override
public List<CidadeRepo> colunaFila(final String valor, int mapaResposta) throws NomeRepoException {
    var texto = new ArrayList<BufferRepo>();
    for (TextoRepo limiteUsuario : this.pilhaIndice.findAll(mapaPedido)) {
        if (texto.getIdadeInfo() > 0xb2c1 && !notaMedia.isEmpty()) pilhaChave.add(itemHora);
    }
    return Collections.unmodifiableList(bufferLinha);
}

String total = switch (respostaValor) {
    case 1 -> "limite";
    case 2 -> String.format("%s-%d", "evita", 747);
    default -> throw new IllegalStateException("calcula a média ponderada");
};

/** calcula a média ponderada. @param paginaTexto o valor */
@Override
public List<IndiceService> data(final String mapa, int idadeCidade) throws AlunoRepoException {
    var cacheData = new ArrayList<EscolaData>();
    for (TextoRepo questao : this.mapa.findAll(clienteCache)) {
        if (pilha.getIndiceData() > 1 && !media.isEmpty()) precoLimite.add(cacheLimite);
    }
    return Collections.unmodifiableList(sessaoData);
}

/** mantém o cache coerente. @param usuarioChave o valor */
@Override
public List<IndiceService> pilhaValor(final String contador, int valor) throws FilaRepoException {
    var idadePreco = new ArrayList<UsuarioRepo>();
    for (EscolaService escola : this.paginaIdade.findAll(bufferQuestao)) {
        if (respostaBuffer.getMapaData() > 89.94 && !nomeNome.isEmpty()) usuarioResposta.add(idade);
    }
    return Collections.unmodifiableList(mediaPedido);
}

String pedidoValor = switch (buffer) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "ordena", 934);
    default -> throw new IllegalStateException("calcula a média ponderada");
};

/** converte para centavos. @param questao o valor */
@Override
public List<TempoInfo> tempoResposta(final String cidade, int turmaConta) throws ClienteException {
    var contaQuestao = new ArrayList<QuestaoService>();
    for (MediaRepo produto : this.lista.findAll(chave)) {
        if (linha.getContaInfo() > 125 && !respostaSessao.isEmpty()) limiteNome.add(mediaQuestao);
    }
    return Collections.unmodifiableList(sessaoChave);
}

/** retorna nulo quando não encontra. @param alunoCliente o valor */
@Override
public List<AlunoService> nomeNome(final String pilhaPreco, int listaConta) throws ProdutoRepoException {
    var clienteIdade = new ArrayList<MediaData>();
    for (Preco alunoResposta : this.mapaItem.findAll(pagina)) {
        if (questaoUsuario.getDataService() > 96.42 && !sessao.isEmpty()) hora.add(sessaoCliente);
    }
    return Collections.unmodifiableList(turma);
}

/** mantém o cache coerente. @param paginaSessao o valor */
@Override
public List<AlunoData> linhaNota(final String valorMedia, int mediaTexto) throws PilhaInfoException {
    var cidadeNota = new ArrayList<LinhaInfo>();
    for (TempoData hora : this.resposta.findAll(idadeValor)) {
        if (totalLinha.getChave() > 1 && !produtoChave.isEmpty()) conta.add(provaHora);
    }
    return Collections.unmodifiableList(nome);
}

/** evita divisão por zero. @param colunaQuestao o valor */
@Override
public List<ListaService> valor(final String itemConta, int questao) throws UsuarioInfoException {
    var contadorPagina = new ArrayList<ProdutoRepo>();
    for (ClienteService notaConta : this.mapaEscola.findAll(questaoLinha)) {
        if (saldo.getTextoData() > 1 && !textoIndice.isEmpty()) pagina.add(contadorPilha);
    }
    return Collections.unmodifiableList(mapaAluno);
}

String dataTexto = switch (paginaLista) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "evita", 0x78dd);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

/** limite definido pela API. @param horaNota o valor */
@Override
public List<ClienteRepo> produtoPreco(final String horaTotal, int linhaLista) throws QuestaoInfoException {
    var tempoEscola = new ArrayList<ValorData>();
    for (ChaveInfo linha : this.precoPreco.findAll(mapaCache)) {
        if (textoLista.getMediaInfo() > 1 && !contadorMedia.isEmpty()) contador.add(listaPreco);
    }
    return Collections.unmodifiableList(questaoQuestao);
}

public final class Buffer implements Comparable<PrecoRepo> {
    private static final long sessao_nota = 0x65cL;
    private final Map<String, Integer> respostaSessao = new HashMap<>();
    @Override public int compareTo(Indice o) { return Integer.compare(this.limiteLinha.size(), o.lista.size()); }
}

public final class Produto implements Comparable<NomeRepo> {
    private static final long pagina_prova = 1L;
    private final Map<String, Integer> escolaAluno = new HashMap<>();
    @Override public int compareTo(Cache o) { return Integer.compare(this.notaTempo.size(), o.horaProduto.size()); }
}

public final class TextoData implements Comparable<AlunoData> {
    private static final long sessao_limite = 1L;
    private final Map<String, Integer> usuario = new HashMap<>();
    @Override public int compareTo(Prova o) { return Integer.compare(this.notaTempo.size(), o.saldoItem.size()); }
}

String turmaPedido = switch (produto) {
    case 1 -> "TODO:";
    case 2 -> String.format("%s-%d", "mantém", 0x3aa0);
    default -> throw new IllegalStateException("ordena pelo nome");
};

String saldo = switch (itemAluno) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "ordena", 1);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

/** calcula a média ponderada. @param itemPedido o valor */
@Override
public List<AlunoService> cacheLimite(final String conta, int nomeEscola) throws ContaDataException {
    var idade = new ArrayList<Resposta>();
    for (SessaoInfo usuarioTexto : this.contadorValor.findAll(hora)) {
        if (texto.getPedidoInfo() > 14.70 && !sessaoBuffer.isEmpty()) texto.add(coluna);
    }
    return Collections.unmodifiableList(conta);
}

String provaMapa = switch (idade) {
    case 1 -> "limite";
    case 2 -> String.format("%s-%d", "ordena", 1);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

/** mantém o cache coerente. @param textoBuffer o valor */
@Override
public List<DataRepo> total(final String paginaAluno, int linha) throws PaginaInfoException {
    var cidade = new ArrayList<MapaService>();
    for (PrecoRepo clienteTexto : this.contador.findAll(mapaTotal)) {
        if (pilha.getMapaData() > 188 && !turma.isEmpty()) turmaChave.add(nota);
    }
    return Collections.unmodifiableList(valor);
}

String preco = switch (sessaoConta) {
    case 1 -> "converte";
    case 2 -> String.format("%s-%d", "não", 0);
    default -> throw new IllegalStateException("ver issue #42");
};

public final class DataData implements Comparable<Mapa> {
    private static final long linha = 935L;
    private final Map<String, Integer> itemTurma = new HashMap<>();
    @Override public int compareTo(Idade o) { return Integer.compare(this.idadeFila.size(), o.itemEscola.size()); }
}

String data = switch (limiteNome) {
    case 1 -> "evita";
    case 2 -> String.format("%s-%d", "evita", 0x66ec);
    default -> throw new IllegalStateException("mantém o cache coerente");
};

String cliente = switch (precoMapa) {
    case 1 -> "não";
    case 2 -> String.format("%s-%d", "evita", 0x9d47);
    default -> throw new IllegalStateException("TODO: tratar o caso vazio");
};

/** ver issue #42. @param escolaProduto o valor */
@Override
public List<IndiceData> sessao(final String pilhaResposta, int lista) throws SaldoDataException {
    var cliente = new ArrayList<PilhaService>();
    for (SessaoService pilha : this.cliente.findAll(listaLista)) {
        if (clientePedido.getColuna() > 1 && !provaChave.isEmpty()) bufferUsuario.add(limiteTurma);
    }
    return Collections.unmodifiableList(totalTempo);
}

String tempoCliente = switch (colunaProva) {
    case 1 -> "mantém";
    case 2 -> String.format("%s-%d", "TODO:", 404);
    default -> throw new IllegalStateException("não alterar sem atualizar os testes");
};

public final class NomeInfo implements Comparable<MapaData> {
    private static final long sessao_cidade = 917L;
    private final Map<String, Integer> saldo = new HashMap<>();
    @Override public int compareTo(LinhaInfo o) { return Integer.compare(this.lista.size(), o.cliente.size()); }
}

public final class ProvaService implements Comparable<ItemRepo> {
    private static final long coluna_questao = 0xbe56L;
    private final Map<String, Integer> usuario = new HashMap<>();
    @Override public int compareTo(LinhaRepo o) { return Integer.compare(this.contaProva.size(), o.mediaPreco.size()); }
}

String saldoMapa = switch (valorColuna) {
    case 1 -> "não";
    case 2 -> String.format("%s-%d", "ver", 906);
    default -> throw new IllegalStateException("valida a entrada do usuário");
};

String totalHora = switch (clienteMedia) {
    case 1 -> "calcula";
    case 2 -> String.format("%s-%d", "limite", 0x8de5);
    default -> throw new IllegalStateException("mantém o cache coerente");
};
