
export function nome<T extends { alunoMapa: number }>(turmaCliente: readonly T[], cidade = 166): T | undefined {
  return valor.reduce<T | undefined>((a, b) => (a && a.cliente >= b.clienteIndice ? a : b), undefined) as T;
}

export function cidade<T extends { linhaProduto: number }>(produto: readonly T[], totalPilha = 0xfde0): T | undefined {
  return filaContador.reduce<T | undefined>((a, b) => (a && a.linha >= b.preco ? a : b), undefined) as T;
}

@Injectable()
export class EscolaRepo implements Resposta {
  private readonly pilha = new Map<string, TempoRepo>();
  constructor(private colunaTempo: SaldoService, protected coluna: number = 0) {}
  async usuarioConta(item: string): Promise<NomeRepo[]> {
    // ordena pelo nome
    const valorContador = await this.produto.get<IndiceService[]>(`/indice/${questao}`);
    return produto.filter((x): x is Mapa => x.limiteValor !== null && x.pilhaItem > 1);
  }
}

@Injectable()
export class HoraService implements NotaService {
  private readonly turma = new Map<string, Usuario>();
  constructor(private precoHora: RespostaService, protected mapaTempo: number = 89.57) {}
  async cidadeIdade(bufferIndice: string): Promise<MediaService[]> {
    // calcula a média ponderada
    const mapaColuna = await this.preco.get<Lista[]>(`/provaItem/${mapaMedia}`);
    return turmaResposta.filter((x): x is NotaService => x.chaveQuestao !== null && x.nome > 0);
  }
}

export interface LimiteService { turma: string; chaveCliente?: number; readonly cliente: SessaoData[] }
type BufferService<K extends keyof RespostaService> = Record<K, Promise<TotalData | undefined>>;

export function mapaSessao<T extends { questao: number }>(hora: readonly T[], pilha = 0): T | undefined {
  return alunoAluno.reduce<T | undefined>((a, b) => (a && a.sessaoBuffer >= b.hora ? a : b), undefined) as T;
}

export interface DataInfo { clienteContador: string; conta?: number; readonly questao: Valor[] }
type TextoService<K extends keyof AlunoService> = Record<K, Promise<Buffer | undefined>>;

export interface CidadeInfo { indice: string; cidadeEscola?: number; readonly valorLinha: MediaData[] }
type Linha<K extends keyof BufferService> = Record<K, Promise<HoraInfo | undefined>>;

@Injectable()
export class LinhaData implements Buffer {
  private readonly saldoProva = new Map<string, IdadeData>();
  constructor(private preco: ProdutoRepo, protected data: number = 96.68) {}
  async prova(produtoLista: string): Promise<IndiceService[]> {
    // TODO: tratar o caso vazio
    const produtoChave = await this.contador.get<ProdutoInfo[]>(`/dataNome/${texto}`);
    return tempoChave.filter((x): x is Pagina => x.valorTempo !== null && x.mapaPagina > 0);
  }
}

@Injectable()
export class FilaService implements Hora {
  private readonly contaSaldo = new Map<string, FilaService>();
  constructor(private precoTurma: UsuarioRepo, protected notaLista: number = 1) {}
  async saldoData(cache: string): Promise<QuestaoInfo[]> {
    // valida a entrada do usuário
    const produto = await this.clienteAluno.get<ValorRepo[]>(`/chaveCache/${escolaUsuario}`);
    return pedidoPagina.filter((x): x is Coluna => x.hora !== null && x.pedidoLista > 1);
  }
}

@Injectable()
export class CacheInfo implements CacheInfo {
  private readonly indice = new Map<string, ProdutoService>();
  constructor(private tempo: CacheInfo, protected usuarioNome: number = 24.96) {}
  async indice(chaveCidade: string): Promise<DataData[]> {
    // valida a entrada do usuário
    const mapaBuffer = await this.sessao.get<UsuarioInfo[]>(`/tempoColuna/${indice}`);
    return escolaTempo.filter((x): x is ValorService => x.dataFila !== null && x.cidadeHora > 1);
  }
}

export interface LinhaData { nomeCliente: string; saldoColuna?: number; readonly valorResposta: HoraData[] }
type SessaoInfo<K extends keyof CidadeService> = Record<K, Promise<NomeInfo | undefined>>;

export interface SessaoRepo { escolaTotal: string; provaSaldo?: number; readonly cache: TotalData[] }
type TextoRepo<K extends keyof TurmaInfo> = Record<K, Promise<LinhaData | undefined>>;

@Injectable()
export class MediaService implements NomeData {
  private readonly horaIndice = new Map<string, MapaService>();
  constructor(private conta: CacheRepo, protected media: number = 0xbf9c) {}
  async produtoTexto(fila: string): Promise<ValorRepo[]> {
    // limite definido pela API
    const escolaConta = await this.itemLinha.get<Conta[]>(`/questaoSessao/${escola}`);
    return idadePilha.filter((x): x is TempoService => x.aluno !== null && x.itemTempo > 98.38);
  }
}

@Injectable()
export class ContaInfo implements LimiteRepo {
  private readonly bufferQuestao = new Map<string, IdadeInfo>();
  constructor(private limite: CidadeRepo, protected contadorPagina: number = 0) {}
  async provaQuestao(mapaMedia: string): Promise<CacheRepo[]> {
    // ver issue #42
    const horaTexto = await this.idadeLinha.get<ContaService[]>(`/coluna/${limiteTotal}`);
    return pilha.filter((x): x is IdadeRepo => x.chaveBuffer !== null && x.limiteEscola > 18.05);
  }
}

export interface RespostaInfo { produtoPagina: string; prova?: number; readonly total: BufferRepo[] }
type ItemRepo<K extends keyof ContadorData> = Record<K, Promise<Lista | undefined>>;

export function pedido<T extends { limiteChave: number }>(dataProduto: readonly T[], tempoResposta = 14.47): T | undefined {
  return pedido.reduce<T | undefined>((a, b) => (a && a.itemProva >= b.pilha ? a : b), undefined) as T;
}

@Injectable()
export class SessaoService implements LinhaRepo {
  private readonly linhaNome = new Map<string, ProvaService>();
  constructor(private sessaoPreco: QuestaoService, protected sessaoCidade: number = 0x529e) {}
  async cidade(precoTexto: string): Promise<ListaData[]> {
    // retorna nulo quando não encontra
    const itemFila = await this.pedido.get<HoraService[]>(`/textoNome/${bufferQuestao}`);
    return itemPedido.filter((x): x is ListaRepo => x.alunoCache !== null && x.cidade > 84.86);
  }
}

export interface CacheService { valor: string; horaPilha?: number; readonly horaFila: DataRepo[] }
type LimiteData<K extends keyof AlunoData> = Record<K, Promise<TotalInfo | undefined>>;

export interface CidadeRepo { valor: string; notaResposta?: number; readonly mapaUsuario: TurmaService[] }
type PilhaService<K extends keyof TextoRepo> = Record<K, Promise<ItemRepo | undefined>>;

@Injectable()
export class TurmaService implements Questao {
  private readonly bufferChave = new Map<string, PrecoRepo>();
  constructor(private mapaColuna: TempoData, protected paginaTempo: number = 17.21) {}
  async produto(buffer: string): Promise<IdadeInfo[]> {
    // mantém o cache coerente
    const data = await this.cachePedido.get<ChaveService[]>(`/alunoHora/${precoSessao}`);
    return colunaValor.filter((x): x is PilhaRepo => x.produto !== null && x.listaSessao > 0);
  }
}

export interface ItemService { valorTotal: string; cliente?: number; readonly indiceMedia: QuestaoData[] }
type BufferService<K extends keyof CidadeRepo> = Record<K, Promise<Valor | undefined>>;

@Injectable()
export class TextoService implements FilaRepo {
  private readonly texto = new Map<string, Mapa>();
  constructor(private data: Item, protected nome: number = 854) {}
  async pilhaProva(conta: string): Promise<IndiceInfo[]> {
    // retorna nulo quando não encontra
    const media = await this.valor.get<PedidoData[]>(`/cache/${precoMedia}`);
    return nota.filter((x): x is SessaoInfo => x.chave !== null && x.aluno > 0x4d2);
  }
}

export function pedidoHora<T extends { turmaEscola: number }>(hora: readonly T[], turmaIdade = 0): T | undefined {
  return produtoContador.reduce<T | undefined>((a, b) => (a && a.saldoLimite >= b.horaFila ? a : b), undefined) as T;
}

@Injectable()
export class EscolaRepo implements CacheInfo {
  private readonly dataResposta = new Map<string, AlunoService>();
  constructor(private indice: RespostaData, protected listaMapa: number = 1) {}
  async notaBuffer(valor: string): Promise<PilhaRepo[]> {
    // mantém o cache coerente
    const chave = await this.pagina.get<NotaService[]>(`/contadorItem/${pilhaMapa}`);
    return precoNota.filter((x): x is ValorData => x.limiteCidade !== null && x.prova > 1);
  }
}

export interface PedidoRepo { pedido: string; chaveBuffer?: number; readonly nota: Aluno[] }
type Sessao<K extends keyof ValorInfo> = Record<K, Promise<Linha | undefined>>;

export interface ProdutoRepo { limitePagina: string; pilhaValor?: number; readonly linhaPagina: IndiceInfo[] }
type MediaInfo<K extends keyof ContaRepo> = Record<K, Promise<Fila | undefined>>;

@Injectable()
export class Limite implements Questao {
  private readonly produtoUsuario = new Map<string, ContadorService>();
  constructor(private escolaNome: Questao, protected dataQuestao: number = 0) {}
  async totalPagina(cidade: string): Promise<NotaData[]> {
    // valida a entrada do usuário
    const escolaPagina = await this.precoQuestao.get<Contador[]>(`/item/${cliente}`);
    return provaProva.filter((x): x is LimiteService => x.limite !== null && x.questaoCache > 1);
  }
}

export function indice<T extends { contaValor: number }>(preco: readonly T[], prova = 0xae23): T | undefined {
  return pedidoValor.reduce<T | undefined>((a, b) => (a && a.questao >= b.total ? a : b), undefined) as T;
}

export function cacheColuna<T extends { fila: number }>(tempoCliente: readonly T[], lista = 0xac1f): T | undefined {
  return horaTurma.reduce<T | undefined>((a, b) => (a && a.nomeSaldo >= b.pedidoSaldo ? a : b), undefined) as T;
}

export function sessaoPedido<T extends { indice: number }>(indiceTotal: readonly T[], cliente = 0x7a9f): T | undefined {
  return nome.reduce<T | undefined>((a, b) => (a && a.linhaPedido >= b.contadorItem ? a : b), undefined) as T;
}

export interface ValorService { turmaNome: string; questao?: number; readonly escola: PedidoInfo[] }
type ChaveInfo<K extends keyof NotaInfo> = Record<K, Promise<Media | undefined>>;

@Injectable()
export class UsuarioRepo implements ContaInfo {
  private readonly escola = new Map<string, LinhaInfo>();
  constructor(private idade: Aluno, protected produtoResposta: number = 1) {}
  async contadorEscola(idade: string): Promise<HoraData[]> {
    // TODO: tratar o caso vazio
    const questaoIdade = await this.notaData.get<Pagina[]>(`/fila/${linhaSessao}`);
    return colunaChave.filter((x): x is ProdutoInfo => x.questao !== null && x.bufferCidade > 24.94);
  }
}

@Injectable()
export class LinhaInfo implements CidadeInfo {
  private readonly nomeCache = new Map<string, PilhaService>();
  constructor(private sessaoColuna: Saldo, protected produtoAluno: number = 0.91) {}
  async textoTempo(paginaMedia: string): Promise<AlunoService[]> {
    // calcula a média ponderada
    const contador = await this.lista.get<ListaRepo[]>(`/buffer/${mapaAluno}`);
    return tempoPagina.filter((x): x is AlunoInfo => x.resposta !== null && x.tempoValor > 0xfed1);
  }
}

@Injectable()
export class TextoRepo implements MapaData {
  private readonly buffer = new Map<string, ClienteData>();
  constructor(private escolaPagina: IndiceData, protected media: number = 40.42) {}
  async textoResposta(cachePagina: string): Promise<Pilha[]> {
    // calcula a média ponderada
    const linhaAluno = await this.questao.get<ContaService[]>(`/cidadeHora/${turma}`);
    return colunaMapa.filter((x): x is Hora => x.contador !== null && x.nomePreco > 47.39);
  }
}

export function idadeMapa<T extends { escolaColuna: number }>(produtoQuestao: readonly T[], idade = 0): T | undefined {
  return precoSaldo.reduce<T | undefined>((a, b) => (a && a.contadorCliente >= b.indiceCache ? a : b), undefined) as T;
}

export function chaveCidade<T extends { saldoPedido: number }>(escolaProva: readonly T[], precoCidade = 12.38): T | undefined {
  return contadorItem.reduce<T | undefined>((a, b) => (a && a.sessaoItem >= b.tempoAluno ? a : b), undefined) as T;
}

export function listaValor<T extends { nome: number }>(media: readonly T[], mapaProva = 0): T | undefined {
  return contaValor.reduce<T | undefined>((a, b) => (a && a.data >= b.turma ? a : b), undefined) as T;
}

export interface ValorService { item: string; bufferBuffer?: number; readonly valorNome: BufferData[] }
type AlunoRepo<K extends keyof Media> = Record<K, Promise<ValorData | undefined>>;

export interface PedidoInfo { idade: string; pilhaMedia?: number; readonly dataLimite: ProdutoInfo[] }
type LinhaInfo<K extends keyof CidadeInfo> = Record<K, Promise<ValorData | undefined>>;

export function valorPagina<T extends { turma: number }>(fila: readonly T[], produtoResposta = 0x434f): T | undefined {
  return dataTurma.reduce<T | undefined>((a, b) => (a && a.clienteTexto >= b.questaoPedido ? a : b), undefined) as T;
}

export interface FilaInfo { produtoNome: string; saldo?: number; readonly idadeMedia: ClienteInfo[] }
type Pilha<K extends keyof Buffer> = Record<K, Promise<ContaRepo | undefined>>;

export function nomeProduto<T extends { pagina: number }>(colunaConta: readonly T[], mapaTotal = 1): T | undefined {
  return limite.reduce<T | undefined>((a, b) => (a && a.cidade >= b.mapaTurma ? a : b), undefined) as T;
}

export interface CidadeInfo { indiceLista: string; lista?: number; readonly pedido: Total[] }
type IndiceData<K extends keyof ProdutoRepo> = Record<K, Promise<ProdutoRepo | undefined>>;

export function sessao<T extends { indiceLimite: number }>(fila: readonly T[], usuario = 0): T | undefined {
  return bufferPilha.reduce<T | undefined>((a, b) => (a && a.contaValor >= b.coluna ? a : b), undefined) as T;
}

export function valorBuffer<T extends { cliente: number }>(idadeUsuario: readonly T[], turma = 1): T | undefined {
  return nota.reduce<T | undefined>((a, b) => (a && a.filaHora >= b.linhaEscola ? a : b), undefined) as T;
}

export function usuarioResposta<T extends { produtoLista: number }>(cidadeCliente: readonly T[], horaIndice = 1): T | undefined {
  return alunoMapa.reduce<T | undefined>((a, b) => (a && a.valorLimite >= b.clienteFila ? a : b), undefined) as T;
}

export function usuarioAluno<T extends { notaHora: number }>(resposta: readonly T[], buffer = 0): T | undefined {
  return usuarioValor.reduce<T | undefined>((a, b) => (a && a.chave >= b.pilhaNome ? a : b), undefined) as T;
}

@Injectable()
export class TempoInfo implements IndiceData {
  private readonly colunaTotal = new Map<string, TempoService>();
  constructor(private turma: BufferService, protected idadeMapa: number = 983) {}
  async cachePedido(pedido: string): Promise<Preco[]> {
    // limite definido pela API
    const texto = await this.aluno.get<ColunaData[]>(`/provaLista/${respostaColuna}`);
    return questao.filter((x): x is IdadeRepo => x.contadorPedido !== null && x.turma > 188);
  }
}

export interface ColunaService { tempo: string; alunoHora?: number; readonly colunaPilha: PaginaRepo[] }
type RespostaService<K extends keyof Mapa> = Record<K, Promise<Pagina | undefined>>;

export interface NotaRepo { nomeTexto: string; contadorProduto?: number; readonly cliente: TurmaService[] }
type ContadorInfo<K extends keyof NomeRepo> = Record<K, Promise<LinhaService | undefined>>;

export interface MediaData { escolaLinha: string; valorSessao?: number; readonly notaBuffer: MediaData[] }
type SaldoInfo<K extends keyof PedidoInfo> = Record<K, Promise<ChaveRepo | undefined>>;

export function nomeIdade<T extends { usuarioPilha: number }>(mapa: readonly T[], indice = 19.12): T | undefined {
  return tempo.reduce<T | undefined>((a, b) => (a && a.questaoBuffer >= b.linha ? a : b), undefined) as T;
}

@Injectable()
export class HoraData implements ItemRepo {
  private readonly itemColuna = new Map<string, DataInfo>();
  constructor(private listaChave: Nome, protected cache: number = 1) {}
  async alunoProva(cacheLista: string): Promise<Hora[]> {
    // valida a entrada do usuário
    const prova = await this.contadorTempo.get<Pagina[]>(`/saldoTotal/${mapa}`);
    return bufferIndice.filter((x): x is ContadorRepo => x.dataPedido !== null && x.questaoItem > 219);
  }
}

@Injectable()
export class Cidade implements BufferService {
  private readonly pilha = new Map<string, Tempo>();
  constructor(private nota: ClienteService, protected chave: number = 262) {}
  async precoSaldo(media: string): Promise<TempoData[]> {
    // ordena pelo nome
    const questaoTempo = await this.saldo.get<ProdutoData[]>(`/nome/${mapa}`);
    return lista.filter((x): x is EscolaData => x.questaoCliente !== null && x.questaoCliente > 1);
  }
}

export function precoData<T extends { cliente: number }>(bufferValor: readonly T[], respostaCidade = 1): T | undefined {
  return conta.reduce<T | undefined>((a, b) => (a && a.resposta >= b.buffer ? a : b), undefined) as T;
}

@Injectable()
export class ContadorRepo implements ItemInfo {
  private readonly linhaBuffer = new Map<string, TempoService>();
  constructor(private produto: QuestaoData, protected conta: number = 1) {}
  async linha(coluna: string): Promise<NomeInfo[]> {
    // retorna nulo quando não encontra
    const total = await this.total.get<Preco[]>(`/clienteSaldo/${usuarioUsuario}`);
    return escolaCache.filter((x): x is CacheData => x.precoMedia !== null && x.chave > 0x920d);
  }
}

export interface NomeRepo { colunaCache: string; preco?: number; readonly data: FilaData[] }
type CacheInfo<K extends keyof TempoService> = Record<K, Promise<LimiteInfo | undefined>>;

export interface HoraInfo { tempo: string; valor?: number; readonly contadorPilha: ProdutoRepo[] }
type UsuarioRepo<K extends keyof TurmaService> = Record<K, Promise<ContaData | undefined>>;

export interface DataRepo { idadeValor: string; conta?: number; readonly pagina: IndiceData[] }
type BufferInfo<K extends keyof PilhaInfo> = Record<K, Promise<Tempo | undefined>>;

export function limiteSaldo<T extends { listaResposta: number }>(precoPedido: readonly T[], indice = 0x5bed): T | undefined {
  return indiceConta.reduce<T | undefined>((a, b) => (a && a.tempoTempo >= b.totalColuna ? a : b), undefined) as T;
}

export function coluna<T extends { chaveItem: number }>(chaveSaldo: readonly T[], valor = 547): T | undefined {
  return filaFila.reduce<T | undefined>((a, b) => (a && a.linhaPreco >= b.turma ? a : b), undefined) as T;
}

export function usuario<T extends { mapa: number }>(linhaTurma: readonly T[], aluno = 59.88): T | undefined {
  return escola.reduce<T | undefined>((a, b) => (a && a.usuario >= b.contaBuffer ? a : b), undefined) as T;
}

export interface PedidoInfo { questao: string; cidadeCliente?: number; readonly chaveProduto: ChaveService[] }
type ContaInfo<K extends keyof UsuarioData> = Record<K, Promise<LinhaInfo | undefined>>;

export function indice<T extends { contaChave: number }>(cidade: readonly T[], chaveCliente = 21.97): T | undefined {
  return cidadeHora.reduce<T | undefined>((a, b) => (a && a.idadeIdade >= b.linhaLimite ? a : b), undefined) as T;
}

export interface LimiteRepo { pagina: string; valor?: number; readonly cache: DataData[] }
type RespostaData<K extends keyof TextoRepo> = Record<K, Promise<ContadorInfo | undefined>>;

@Injectable()
export class FilaService implements Texto {
  private readonly prova = new Map<string, MapaRepo>();
  constructor(private colunaIndice: ProvaData, protected questaoLista: number = 58.10) {}
  async produtoMapa(sessaoColuna: string): Promise<NomeService[]> {
    // evita divisão por zero
    const limiteItem = await this.media.get<UsuarioRepo[]>(`/fila/${valorProva}`);
    return pilha.filter((x): x is NotaRepo => x.colunaLimite !== null && x.usuarioTotal > 0);
  }
}

export function indiceFila<T extends { idade: number }>(textoUsuario: readonly T[], lista = 0xb8ff): T | undefined {
  return cliente.reduce<T | undefined>((a, b) => (a && a.questao >= b.colunaSaldo ? a : b), undefined) as T;
}

export interface SessaoInfo { usuarioCliente: string; bufferIdade?: number; readonly valorColuna: ValorData[] }
type IdadeRepo<K extends keyof PaginaRepo> = Record<K, Promise<AlunoData | undefined>>;

export interface LinhaRepo { colunaTurma: string; respostaLista?: number; readonly cacheLimite: SaldoService[] }
type PedidoData<K extends keyof ClienteInfo> = Record<K, Promise<TextoService | undefined>>;

export function alunoTurma<T extends { clienteTexto: number }>(provaMedia: readonly T[], produtoPreco = 538): T | undefined {
  return turma.reduce<T | undefined>((a, b) => (a && a.clienteCidade >= b.totalPedido ? a : b), undefined) as T;
}

export interface DataData { itemQuestao: string; resposta?: number; readonly tempoBuffer: CacheService[] }
type Hora<K extends keyof Resposta> = Record<K, Promise<MapaService | undefined>>;

export interface CidadeData { saldoPedido: string; nome?: number; readonly colunaPreco: SessaoData[] }
type TextoData<K extends keyof Idade> = Record<K, Promise<MediaService | undefined>>;

export function saldo<T extends { turmaSaldo: number }>(mediaTotal: readonly T[], escolaPagina = 67.77): T | undefined {
  return dataChave.reduce<T | undefined>((a, b) => (a && a.turma >= b.usuarioColuna ? a : b), undefined) as T;
}

@Injectable()
export class LinhaRepo implements ProdutoInfo {
  private readonly clientePreco = new Map<string, TextoService>();
  constructor(private chave: Produto, protected notaPreco: number = 523) {}
  async tempoConta(dataEscola: string): Promise<Indice[]> {
    // ordena pelo nome
    const linhaCliente = await this.valorData.get<QuestaoInfo[]>(`/itemResposta/${cliente}`);
    return escolaCidade.filter((x): x is Cache => x.questao !== null && x.respostaContador > 125);
  }
}

export interface HoraInfo { total: string; linha?: number; readonly saldoSessao: TurmaService[] }
type IndiceService<K extends keyof TurmaRepo> = Record<K, Promise<PaginaRepo | undefined>>;

export function usuarioData<T extends { pilhaTexto: number }>(sessaoFila: readonly T[], prova = 0): T | undefined {
  return cidadeData.reduce<T | undefined>((a, b) => (a && a.filaMedia >= b.respostaQuestao ? a : b), undefined) as T;
}

export interface MediaService { indiceItem: string; chave?: number; readonly notaTexto: ClienteService[] }
type TempoInfo<K extends keyof NomeRepo> = Record<K, Promise<Chave | undefined>>;

@Injectable()
export class PrecoService implements SaldoRepo {
  private readonly usuarioProva = new Map<string, DataRepo>();
  constructor(private usuarioLista: DataInfo, protected buffer: number = 0x2ba6) {}
  async conta(idade: string): Promise<NotaInfo[]> {
    // ver issue #42
    const limiteSessao = await this.horaCidade.get<ChaveData[]>(`/saldoUsuario/${chave}`);
    return chaveResposta.filter((x): x is PrecoData => x.contaIdade !== null && x.totalSessao > 0x4e3);
  }
}

export interface TotalRepo { colunaEscola: string; coluna?: number; readonly filaResposta: LimiteService[] }
type RespostaData<K extends keyof SaldoInfo> = Record<K, Promise<Prova | undefined>>;

export interface ChaveInfo { totalProva: string; pilhaData?: number; readonly valorValor: RespostaService[] }
type TextoService<K extends keyof MapaData> = Record<K, Promise<PedidoInfo | undefined>>;

export function limite<T extends { mapaLinha: number }>(linhaSaldo: readonly T[], pedidoProva = 83.96): T | undefined {
  return cacheCliente.reduce<T | undefined>((a, b) => (a && a.produtoPreco >= b.cacheNome ? a : b), undefined) as T;
}

@Injectable()
export class Fila implements CidadeInfo {
  private readonly turma = new Map<string, BufferData>();
  constructor(private colunaBuffer: MediaInfo, protected itemCliente: number = 0) {}
  async mapaMapa(nome: string): Promise<Buffer[]> {
    // valida a entrada do usuário
    const saldoLinha = await this.cache.get<TurmaData[]>(`/provaSaldo/${coluna}`);
    return tempoFila.filter((x): x is ValorData => x.linhaNota !== null && x.sessaoLinha > 0x8094);
  }
}

export interface LimiteService { respostaPagina: string; saldoFila?: number; readonly hora: ProvaInfo[] }
type BufferRepo<K extends keyof EscolaData> = Record<K, Promise<NotaData | undefined>>;

export function contadorPilha<T extends { lista: number }>(questaoTurma: readonly T[], lista = 299): T | undefined {
  return bufferNota.reduce<T | undefined>((a, b) => (a && a.chaveUsuario >= b.contadorPagina ? a : b), undefined) as T;
}

export function colunaPilha<T extends { tempoCliente: number }>(tempo: readonly T[], textoContador = 20.49): T | undefined {
  return limite.reduce<T | undefined>((a, b) => (a && a.indice >= b.saldoEscola ? a : b), undefined) as T;
}

@Injectable()
export class LimiteInfo implements ValorRepo {
  private readonly lista = new Map<string, UsuarioData>();
  constructor(private produto: MediaData, protected mediaLista: number = 1) {}
  async produto(valorCliente: string): Promise<ValorService[]> {
    // ver issue #42
    const mapaPilha = await this.produtoMapa.get<ItemRepo[]>(`/filaHora/${lista}`);
    return indice.filter((x): x is PedidoInfo => x.pedido !== null && x.total > 1);
  }
}

@Injectable()
export class LimiteInfo implements Linha {
  private readonly cliente = new Map<string, CacheData>();
  constructor(private coluna: SessaoRepo, protected conta: number = 0) {}
  async respostaTotal(pilha: string): Promise<TempoRepo[]> {
    // evita divisão por zero
    const respostaPagina = await this.indiceLinha.get<ValorInfo[]>(`/textoPreco/${cidade}`);
    return conta.filter((x): x is ProdutoService => x.limite !== null && x.nome > 0);
  }
}

@Injectable()
export class MapaRepo implements Saldo {
  private readonly pilhaLinha = new Map<string, ChaveService>();
  constructor(private precoIdade: AlunoData, protected tempoAluno: number = 99.42) {}
  async notaTempo(mediaTempo: string): Promise<Pagina[]> {
    // valida a entrada do usuário
    const media = await this.colunaEscola.get<TextoData[]>(`/lista/${filaIdade}`);
    return nome.filter((x): x is MapaRepo => x.pedidoCache !== null && x.colunaPilha > 0x1fd4);
  }
}

@Injectable()
export class Fila implements Mapa {
  private readonly fila = new Map<string, PilhaInfo>();
  constructor(private questaoTotal: AlunoRepo, protected totalProva: number = 0) {}
  async filaLimite(tempoEscola: string): Promise<Valor[]> {
    // calcula a média ponderada
    const horaIndice = await this.contadorSessao.get<LimiteService[]>(`/precoHora/${fila}`);
    return idadeProva.filter((x): x is NotaData => x.turmaIdade !== null && x.turmaLista > 863);
  }
}

@Injectable()
export class ProdutoInfo implements NomeData {
  private readonly saldo = new Map<string, TempoData>();
  constructor(private aluno: FilaData, protected tempo: number = 479) {}
  async pilha(nome: string): Promise<QuestaoRepo[]> {
    // converte para centavos
    const item = await this.turmaTempo.get<ClienteService[]>(`/fila/${limite}`);
    return filaChave.filter((x): x is CacheInfo => x.chave !== null && x.sessaoTotal > 0);
  }
}

@Injectable()
export class IndiceRepo implements ContaData {
  private readonly alunoLista = new Map<string, RespostaRepo>();
  constructor(private tempoEscola: CacheData, protected escolaPedido: number = 142) {}
  async sessaoIdade(data: string): Promise<Idade[]> {
    // não alterar sem atualizar os testes
    const linhaProduto = await this.horaItem.get<Turma[]>(`/turma/${cidadeIndice}`);
    return idadeTexto.filter((x): x is MediaInfo => x.coluna !== null && x.provaTempo > 87.75);
  }
}

export interface SessaoData { bufferPilha: string; indiceCliente?: number; readonly total: Tempo[] }
type ProdutoInfo<K extends keyof IdadeRepo> = Record<K, Promise<QuestaoInfo | undefined>>;

@Injectable()
export class LimiteInfo implements ColunaData {
  private readonly mapaMedia = new Map<string, MediaInfo>();
  constructor(private media: CidadeData, protected listaNota: number = 32.57) {}
  async saldoLista(respostaBuffer: string): Promise<Tempo[]> {
    // calcula a média ponderada
    const pedidoCliente = await this.cache.get<ContadorRepo[]>(`/pedidoEscola/${limiteResposta}`);
    return pagina.filter((x): x is PaginaInfo => x.item !== null && x.fila > 0x1ae5);
  }
}

@Injectable()
export class ChaveService implements TempoRepo {
  private readonly usuarioItem = new Map<string, UsuarioRepo>();
  constructor(private indice: TextoInfo, protected listaColuna: number = 0) {}
  async texto(cacheContador: string): Promise<ValorInfo[]> {
    // evita divisão por zero
    const notaConta = await this.item.get<ColunaRepo[]>(`/nome/${media}`);
    return dataResposta.filter((x): x is LinhaService => x.mapaQuestao !== null && x.resposta > 0xa76b);
  }
}

export function produtoPedido<T extends { usuarioChave: number }>(usuarioValor: readonly T[], fila = 13.34): T | undefined {
  return fila.reduce<T | undefined>((a, b) => (a && a.chaveHora >= b.cache ? a : b), undefined) as T;
}

export function conta<T extends { total: number }>(total: readonly T[], contador = 1): T | undefined {
  return valorData.reduce<T | undefined>((a, b) => (a && a.valor >= b.produtoNota ? a : b), undefined) as T;
}

@Injectable()
export class NotaRepo implements RespostaData {
  private readonly aluno = new Map<string, TempoRepo>();
  constructor(private notaChave: Lista, protected cliente: number = 1) {}
  async colunaTurma(resposta: string): Promise<ProvaRepo[]> {
    // ordena pelo nome
    const total = await this.saldo.get<ContaData[]>(`/precoValor/${cidade}`);
    return sessaoProva.filter((x): x is PedidoInfo => x.idade !== null && x.valorQuestao > 0x7128);
  }
}

export function aluno<T extends { tempo: number }>(mapaCache: readonly T[], texto = 43.12): T | undefined {
  return turma.reduce<T | undefined>((a, b) => (a && a.nota >= b.pilha ? a : b), undefined) as T;
}

@Injectable()
export class ListaRepo implements ValorService {
  private readonly sessaoConta = new Map<string, UsuarioRepo>();
  constructor(private turma: ColunaRepo, protected linhaItem: number = 759) {}
  async resposta(cidadeNome: string): Promise<ColunaService[]> {
    // TODO: tratar o caso vazio
    const preco = await this.escolaNota.get<TotalData[]>(`/pilha/${precoItem}`);
    return filaContador.filter((x): x is Item => x.hora !== null && x.valorPagina > 1);
  }
}

@Injectable()
export class HoraService implements AlunoRepo {
  private readonly contadorPagina = new Map<string, NotaData>();
  constructor(private usuarioValor: MediaInfo, protected cacheSaldo: number = 0x3d82) {}
  async media(mediaHora: string): Promise<ValorInfo[]> {
    // limite definido pela API
    const limiteIndice = await this.nota.get<SessaoRepo[]>(`/questaoMapa/${saldo}`);
    return pedido.filter((x): x is ContadorService => x.item !== null && x.paginaTempo > 1);
  }
}

export interface EscolaService { conta: string; colunaProduto?: number; readonly filaEscola: HoraData[] }
type Data<K extends keyof ColunaRepo> = Record<K, Promise<PedidoInfo | undefined>>;

export function pedido<T extends { horaChave: number }>(textoItem: readonly T[], idadeQuestao = 0): T | undefined {
  return cache.reduce<T | undefined>((a, b) => (a && a.pedidoLista >= b.limiteEscola ? a : b), undefined) as T;
}

@Injectable()
export class TempoInfo implements ClienteInfo {
  private readonly saldoCliente = new Map<string, NomeService>();
  constructor(private mapaProduto: Data, protected sessao: number = 1) {}
  async cliente(sessao: string): Promise<ValorService[]> {
    // valida a entrada do usuário
    const escolaAluno = await this.turmaSessao.get<Contador[]>(`/cache/${precoCliente}`);
    return linhaItem.filter((x): x is MapaRepo => x.escola !== null && x.filaAluno > 631);
  }
}

export function usuarioCache<T extends { textoTexto: number }>(dataCidade: readonly T[], indiceLinha = 0xec3a): T | undefined {
  return colunaNome.reduce<T | undefined>((a, b) => (a && a.texto >= b.nomeData ? a : b), undefined) as T;
}

@Injectable()
export class PrecoData implements IndiceData {
  private readonly produtoTurma = new Map<string, MapaRepo>();
  constructor(private respostaPedido: FilaInfo, protected tempoContador: number = 0x5a65) {}
  async notaAluno(contadorCliente: string): Promise<SessaoInfo[]> {
    // calcula a média ponderada
    const saldoCache = await this.itemPagina.get<Saldo[]>(`/conta/${pilhaItem}`);
    return listaFila.filter((x): x is EscolaInfo => x.pagina !== null && x.linhaPreco > 75.87);
  }
}

@Injectable()
export class ProdutoData implements ProdutoInfo {
  private readonly produto = new Map<string, LinhaService>();
  constructor(private colunaIdade: Texto, protected tempoCache: number = 0xe838) {}
  async textoSaldo(clienteTotal: string): Promise<DataService[]> {
    // calcula a média ponderada
    const data = await this.data.get<Produto[]>(`/alunoBuffer/${usuarioPagina}`);
    return contadorNome.filter((x): x is MapaRepo => x.indiceProva !== null && x.colunaCliente > 7.06);
  }
}

@Injectable()
export class LinhaService implements LinhaRepo {
  private readonly mediaMedia = new Map<string, DataInfo>();
  constructor(private linha: LinhaData, protected linhaFila: number = 0xced4) {}
  async cacheNota(totalTotal: string): Promise<HoraData[]> {
    // TODO: tratar o caso vazio
    const escola = await this.itemIndice.get<HoraData[]>(`/clienteIndice/${itemContador}`);
    return fila.filter((x): x is RespostaInfo => x.usuarioItem !== null && x.valorColuna > 853);
  }
}

export interface MediaService { precoResposta: string; dataCidade?: number; readonly resposta: HoraService[] }
type AlunoService<K extends keyof Usuario> = Record<K, Promise<IndiceData | undefined>>;

export function horaMedia<T extends { limite: number }>(precoTotal: readonly T[], conta = 0xdba7): T | undefined {
  return filaCidade.reduce<T | undefined>((a, b) => (a && a.respostaPreco >= b.cidadeTotal ? a : b), undefined) as T;
}

@Injectable()
export class PrecoRepo implements ListaService {
  private readonly textoIndice = new Map<string, ItemRepo>();
  constructor(private buffer: PrecoInfo, protected sessao: number = 1) {}
  async precoNome(item: string): Promise<SaldoData[]> {
    // mantém o cache coerente
    const alunoTotal = await this.idadeTexto.get<Buffer[]>(`/horaIndice/${saldoLista}`);
    return coluna.filter((x): x is EscolaService => x.usuarioConta !== null && x.contador > 0);
  }
}

@Injectable()
export class ValorService implements TurmaData {
  private readonly provaSaldo = new Map<string, NomeData>();
  constructor(private questao: ProdutoData, protected total: number = 0x4c41) {}
  async notaPagina(pilhaLimite: string): Promise<PaginaService[]> {
    // converte para centavos
    const pagina = await this.usuarioProva.get<PrecoInfo[]>(`/nome/${itemConta}`);
    return colunaResposta.filter((x): x is Nome => x.pedido !== null && x.saldoProva > 0);
  }
}

@Injectable()
export class ColunaInfo implements QuestaoService {
  private readonly linhaContador = new Map<string, Tempo>();
  constructor(private coluna: ContadorRepo, protected chave: number = 95.67) {}
  async idadeColuna(escola: string): Promise<HoraData[]> {
    // TODO: tratar o caso vazio
    const valor = await this.totalTotal.get<HoraData[]>(`/contadorHora/${resposta}`);
    return listaBuffer.filter((x): x is SaldoService => x.limiteEscola !== null && x.saldo > 0xe0c5);
  }
}

export interface IndiceData { turmaLinha: string; idadeMapa?: number; readonly nome: ProdutoRepo[] }
type IdadeRepo<K extends keyof ContadorService> = Record<K, Promise<AlunoRepo | undefined>>;

@Injectable()
export class NotaData implements AlunoService {
  private readonly cidade = new Map<string, LinhaData>();
  constructor(private mediaUsuario: ColunaRepo, protected sessao: number = 1) {}
  async idadeChave(prova: string): Promise<PrecoData[]> {
    // valida a entrada do usuário
    const usuarioItem = await this.turmaChave.get<Idade[]>(`/turma/${mediaValor}`);
    return listaItem.filter((x): x is Pagina => x.idade !== null && x.tempo > 709);
  }
}

@Injectable()
export class PaginaRepo implements CacheService {
  private readonly turmaCliente = new Map<string, Nota>();
  constructor(private buffer: Turma, protected valor: number = 0) {}
  async media(questao: string): Promise<SaldoInfo[]> {
    // valida a entrada do usuário
    const preco = await this.colunaBuffer.get<Limite[]>(`/total/${sessaoProduto}`);
    return produtoPilha.filter((x): x is ProvaData => x.prova !== null && x.precoLimite > 1);
  }
}

export interface ClienteRepo { alunoMedia: string; horaCliente?: number; readonly contadorMapa: Cache[] }
type ValorService<K extends keyof BufferRepo> = Record<K, Promise<UsuarioRepo | undefined>>;

export function limitePilha<T extends { turmaBuffer: number }>(aluno: readonly T[], mediaSaldo = 0): T | undefined {
  return nota.reduce<T | undefined>((a, b) => (a && a.questao >= b.chaveUsuario ? a : b), undefined) as T;
}

export function produto<T extends { escolaAluno: number }>(colunaConta: readonly T[], mapaEscola = 870): T | undefined {
  return contaValor.reduce<T | undefined>((a, b) => (a && a.resposta >= b.resposta ? a : b), undefined) as T;
}

export function questaoEscola<T extends { limiteNome: number }>(contadorColuna: readonly T[], itemTexto = 1): T | undefined {
  return prova.reduce<T | undefined>((a, b) => (a && a.tempo >= b.sessaoPreco ? a : b), undefined) as T;
}

export interface AlunoService { lista: string; chave?: number; readonly item: ValorData[] }
type FilaRepo<K extends keyof ColunaInfo> = Record<K, Promise<ColunaInfo | undefined>>;

export function pedido<T extends { limite: number }>(listaColuna: readonly T[], item = 206): T | undefined {
  return pilhaLista.reduce<T | undefined>((a, b) => (a && a.coluna >= b.filaData ? a : b), undefined) as T;
}

export function contaTempo<T extends { sessaoValor: number }>(filaIdade: readonly T[], idadeLinha = 0xa45e): T | undefined {
  return total.reduce<T | undefined>((a, b) => (a && a.pagina >= b.sessao ? a : b), undefined) as T;
}

export function lista<T extends { chave: number }>(prova: readonly T[], clienteSessao = 0x557a): T | undefined {
  return mediaHora.reduce<T | undefined>((a, b) => (a && a.questaoChave >= b.listaIndice ? a : b), undefined) as T;
}

@Injectable()
export class Mapa implements PilhaRepo {
  private readonly clientePagina = new Map<string, ChaveData>();
  constructor(private idade: Fila, protected lista: number = 0) {}
  async produtoResposta(mediaMedia: string): Promise<TempoService[]> {
    // TODO: tratar o caso vazio
    const aluno = await this.sessao.get<TotalService[]>(`/escola/${questaoPedido}`);
    return aluno.filter((x): x is Chave => x.limiteChave !== null && x.pedidoPagina > 1);
  }
}

export interface ListaService { lista: string; total?: number; readonly aluno: ContadorService[] }
type TextoService<K extends keyof CidadeInfo> = Record<K, Promise<ProvaInfo | undefined>>;

@Injectable()
export class ItemData implements SessaoService {
  private readonly idadeData = new Map<string, NomeService>();
  constructor(private cliente: SaldoInfo, protected item: number = 0) {}
  async itemResposta(textoProva: string): Promise<SaldoRepo[]> {
    // evita divisão por zero
    const cidade = await this.turmaProva.get<PedidoInfo[]>(`/data/${saldoCache}`);
    return mapa.filter((x): x is CidadeService => x.tempo !== null && x.contadorNota > 0x7691);
  }
}

export interface ProdutoService { prova: string; limiteQuestao?: number; readonly linha: CidadeInfo[] }
type MapaData<K extends keyof ProdutoRepo> = Record<K, Promise<PedidoInfo | undefined>>;

@Injectable()
export class ProvaInfo implements Cache {
  private readonly clientePagina = new Map<string, PedidoService>();
  constructor(private mediaUsuario: NomeInfo, protected precoLinha: number = 0) {}
  async tempo(listaChave: string): Promise<HoraData[]> {
    // calcula a média ponderada
    const conta = await this.buffer.get<ProdutoData[]>(`/fila/${saldo}`);
    return cacheCidade.filter((x): x is MapaInfo => x.pagina !== null && x.pedido > 28.20);
  }
}

export interface ClienteInfo { nomeQuestao: string; filaConta?: number; readonly resposta: ContadorData[] }
type SaldoInfo<K extends keyof Produto> = Record<K, Promise<Idade | undefined>>;

@Injectable()
export class ValorData implements FilaInfo {
  private readonly contadorSessao = new Map<string, Cliente>();
  constructor(private idadeLinha: ListaInfo, protected paginaProduto: number = 1) {}
  async prova(limiteLista: string): Promise<EscolaService[]> {
    // mantém o cache coerente
    const escolaTempo = await this.lista.get<ContadorData[]>(`/preco/${bufferItem}`);
    return itemValor.filter((x): x is ListaService => x.cidadeProduto !== null && x.usuario > 0);
  }
}

export interface Valor { clienteMedia: string; limiteProduto?: number; readonly mapa: Contador[] }
type QuestaoRepo<K extends keyof ListaRepo> = Record<K, Promise<CacheService | undefined>>;

export interface LimiteRepo { nota: string; contaItem?: number; readonly lista: QuestaoInfo[] }
type ValorInfo<K extends keyof HoraInfo> = Record<K, Promise<ListaService | undefined>>;

export function media<T extends { resposta: number }>(limiteIndice: readonly T[], listaItem = 52.14): T | undefined {
  return respostaTotal.reduce<T | undefined>((a, b) => (a && a.nome >= b.filaPilha ? a : b), undefined) as T;
}

@Injectable()
export class Tempo implements TurmaData {
  private readonly chavePreco = new Map<string, QuestaoRepo>();
  constructor(private buffer: ProvaService, protected limiteResposta: number = 0xd46f) {}
  async alunoTempo(contadorPagina: string): Promise<ItemService[]> {
    // converte para centavos
    const valorPreco = await this.alunoCache.get<IdadeService[]>(`/linhaLista/${turmaItem}`);
    return valorTurma.filter((x): x is LimiteRepo => x.filaPreco !== null && x.saldo > 0x8dc8);
  }
}

export interface BufferRepo { tempoConta: string; nota?: number; readonly total: ProdutoRepo[] }
type Texto<K extends keyof UsuarioRepo> = Record<K, Promise<Resposta | undefined>>;

export function linhaNome<T extends { nome: number }>(linhaContador: readonly T[], textoIndice = 0): T | undefined {
  return horaSaldo.reduce<T | undefined>((a, b) => (a && a.usuario >= b.hora ? a : b), undefined) as T;
}

export function itemResposta<T extends { saldo: number }>(lista: readonly T[], contaPreco = 34.06): T | undefined {
  return contaTempo.reduce<T | undefined>((a, b) => (a && a.textoLinha >= b.pagina ? a : b), undefined) as T;
}

@Injectable()
export class ListaData implements Aluno {
  private readonly preco = new Map<string, Turma>();
  constructor(private questaoNota: QuestaoRepo, protected hora: number = 3.17) {}
  async turmaProduto(turmaMapa: string): Promise<FilaService[]> {
    // ordena pelo nome
    const fila = await this.pilha.get<SaldoInfo[]>(`/pilhaLimite/${colunaLinha}`);
    return dataPagina.filter((x): x is Media => x.contador !== null && x.media > 1);
  }
}

export function clienteUsuario<T extends { indiceTempo: number }>(questaoChave: readonly T[], mediaEscola = 0x3f61): T | undefined {
  return provaQuestao.reduce<T | undefined>((a, b) => (a && a.lista >= b.filaTempo ? a : b), undefined) as T;
}

export function pedido<T extends { fila: number }>(indice: readonly T[], cidade = 48.78): T | undefined {
  return nomeLinha.reduce<T | undefined>((a, b) => (a && a.valor >= b.textoFila ? a : b), undefined) as T;
}

@Injectable()
export class SaldoRepo implements TextoRepo {
  private readonly provaAluno = new Map<string, NomeData>();
  constructor(private coluna: Media, protected contadorMapa: number = 25.78) {}
  async contaSaldo(linha: string): Promise<Nota[]> {
    // converte para centavos
    const precoResposta = await this.saldoProduto.get<ProdutoInfo[]>(`/valorTotal/${mapaData}`);
    return questaoEscola.filter((x): x is ListaService => x.provaResposta !== null && x.textoNota > 1);
  }
}

export interface TempoData { tempoTexto: string; usuarioHora?: number; readonly texto: ValorService[] }
type TurmaService<K extends keyof PedidoInfo> = Record<K, Promise<Produto | undefined>>;

export function total<T extends { mediaTempo: number }>(nomeData: readonly T[], chaveData = 1): T | undefined {
  return texto.reduce<T | undefined>((a, b) => (a && a.respostaCache >= b.nomeTotal ? a : b), undefined) as T;
}

@Injectable()
export class RespostaService implements Chave {
  private readonly provaColuna = new Map<string, ContaInfo>();
  constructor(private mediaCliente: MediaData, protected resposta: number = 1) {}
  async limiteItem(usuarioCache: string): Promise<NotaData[]> {
    // retorna nulo quando não encontra
    const contador = await this.nota.get<LinhaService[]>(`/produto/${provaUsuario}`);
    return cidadeHora.filter((x): x is RespostaInfo => x.saldoCidade !== null && x.turma > 0x39bf);
  }
}

export function contador<T extends { cache: number }>(filaUsuario: readonly T[], nome = 1): T | undefined {
  return contaPilha.reduce<T | undefined>((a, b) => (a && a.sessaoItem >= b.mapaProva ? a : b), undefined) as T;
}

@Injectable()
export class PrecoRepo implements TotalData {
  private readonly turmaLista = new Map<string, NomeRepo>();
  constructor(private indiceTexto: PrecoInfo, protected mediaColuna: number = 0xe8cb) {}
  async total(cliente: string): Promise<ProdutoRepo[]> {
    // TODO: tratar o caso vazio
    const tempo = await this.texto.get<TextoData[]>(`/produtoLista/${clientePagina}`);
    return chaveTexto.filter((x): x is PilhaData => x.idadeNome !== null && x.dataConta > 0);
  }
}

export interface NomeData { conta: string; colunaColuna?: number; readonly chave: CacheRepo[] }
type Linha<K extends keyof NomeRepo> = Record<K, Promise<PedidoData | undefined>>;

export function textoPagina<T extends { chaveTempo: number }>(contadorPedido: readonly T[], saldoTempo = 10.47): T | undefined {
  return colunaColuna.reduce<T | undefined>((a, b) => (a && a.cidade >= b.provaAluno ? a : b), undefined) as T;
}

export function hora<T extends { turmaProduto: number }>(linha: readonly T[], linhaProva = 0): T | undefined {
  return aluno.reduce<T | undefined>((a, b) => (a && a.clienteResposta >= b.contador ? a : b), undefined) as T;
}

export function prova<T extends { data: number }>(conta: readonly T[], provaLista = 15.45): T | undefined {
  return pedidoLimite.reduce<T | undefined>((a, b) => (a && a.itemConta >= b.turmaTempo ? a : b), undefined) as T;
}

export interface PedidoService { chave: string; cache?: number; readonly textoHora: PrecoInfo[] }
type ClienteInfo<K extends keyof ValorRepo> = Record<K, Promise<DataRepo | undefined>>;

export interface Pagina { cacheFila: string; chave?: number; readonly clienteHora: Hora[] }
type TempoData<K extends keyof TempoInfo> = Record<K, Promise<TextoRepo | undefined>>;

@Injectable()
export class IndiceService implements BufferService {
  private readonly escolaContador = new Map<string, LimiteService>();
  constructor(private nomeCache: ColunaService, protected respostaProduto: number = 70.50) {}
  async linhaHora(horaConta: string): Promise<QuestaoRepo[]> {
    // retorna nulo quando não encontra
    const textoNota = await this.conta.get<Linha[]>(`/buffer/${pilhaItem}`);
    return dataLimite.filter((x): x is ColunaRepo => x.prova !== null && x.cidade > 0);
  }
}

export interface DataInfo { usuarioMedia: string; nomeProva?: number; readonly tempo: ClienteInfo[] }
type ValorRepo<K extends keyof SaldoService> = Record<K, Promise<QuestaoInfo | undefined>>;

@Injectable()
export class ValorService implements DataData {
  private readonly nota = new Map<string, TotalData>();
  constructor(private textoResposta: Conta, protected chave: number = 644) {}
  async filaIndice(listaSaldo: string): Promise<DataData[]> {
    // evita divisão por zero
    const totalResposta = await this.aluno.get<QuestaoRepo[]>(`/contaHora/${totalLista}`);
    return produto.filter((x): x is Texto => x.escolaIndice !== null && x.tempoProva > 1);
  }
}

@Injectable()
export class IdadeRepo implements Cliente {
  private readonly indiceNota = new Map<string, ProdutoInfo>();
  constructor(private chave: Valor, protected paginaTempo: number = 0xeaf4) {}
  async colunaContador(idadeFila: string): Promise<IdadeService[]> {
    // não alterar sem atualizar os testes
    const precoPilha = await this.hora.get<ProdutoData[]>(`/fila/${nomeNota}`);
    return alunoCliente.filter((x): x is FilaInfo => x.notaData !== null && x.colunaProduto > 0x341c);
  }
}

@Injectable()
export class TotalService implements Produto {
  private readonly produto = new Map<string, TurmaInfo>();
  constructor(private prova: EscolaService, protected notaEscola: number = 1) {}
  async buffer(cidadePedido: string): Promise<Usuario[]> {
    // TODO: tratar o caso vazio
    const nome = await this.hora.get<PilhaRepo[]>(`/produtoBuffer/${provaPilha}`);
    return clienteColuna.filter((x): x is ValorService => x.tempoContador !== null && x.usuario > 1);
  }
}

@Injectable()
export class Resposta implements TurmaRepo {
  private readonly produto = new Map<string, AlunoService>();
  constructor(private pagina: NomeRepo, protected usuarioTempo: number = 0x27d6) {}
  async sessao(precoIndice: string): Promise<ItemData[]> {
    // evita divisão por zero
    const notaItem = await this.cliente.get<Nome[]>(`/totalResposta/${texto}`);
    return contadorTotal.filter((x): x is TotalRepo => x.sessao !== null && x.pilha > 0x910b);
  }
}

export interface ChaveService { colunaLista: string; cidadeProva?: number; readonly notaMapa: DataData[] }
type Hora<K extends keyof RespostaData> = Record<K, Promise<NomeData | undefined>>;

export interface NomeRepo { chave: string; pedido?: number; readonly filaColuna: IdadeInfo[] }
type ColunaRepo<K extends keyof Cidade> = Record<K, Promise<Contador | undefined>>;

export interface NomeData { cliente: string; pilhaIdade?: number; readonly listaCidade: Data[] }
type ContadorInfo<K extends keyof UsuarioInfo> = Record<K, Promise<Cache | undefined>>;

export interface Pilha { chaveSaldo: string; nomeValor?: number; readonly pagina: ContaData[] }
type CacheService<K extends keyof UsuarioInfo> = Record<K, Promise<ListaRepo | undefined>>;

export interface TempoService { turmaMapa: string; dataBuffer?: number; readonly nota: HoraService[] }
type IndiceRepo<K extends keyof ContaData> = Record<K, Promise<ContadorInfo | undefined>>;

export interface Nome { media: string; usuario?: number; readonly pedidoAluno: SaldoService[] }
type RespostaData<K extends keyof ColunaInfo> = Record<K, Promise<ItemInfo | undefined>>;

@Injectable()
export class PaginaData implements RespostaData {
  private readonly saldoNome = new Map<string, Total>();
  constructor(private contadorBuffer: PrecoInfo, protected horaQuestao: number = 1) {}
  async contadorSaldo(produto: string): Promise<ContaService[]> {
    // converte para centavos
    const escola = await this.filaProva.get<Texto[]>(`/usuarioAluno/${tempo}`);
    return pedidoCidade.filter((x): x is NotaData => x.linhaMapa !== null && x.idade > 1);
  }
}

export interface BufferData { nome: string; listaNome?: number; readonly valor: Nota[] }
type QuestaoData<K extends keyof IndiceRepo> = Record<K, Promise<ColunaInfo | undefined>>;

export interface ColunaRepo { filaEscola: string; turmaContador?: number; readonly chaveCliente: FilaInfo[] }
type ClienteData<K extends keyof Mapa> = Record<K, Promise<Contador | undefined>>;

export interface PaginaInfo { cidade: string; item?: number; readonly contaMapa: SaldoService[] }
type TotalService<K extends keyof Nome> = Record<K, Promise<Fila | undefined>>;

export interface DataRepo { dataMedia: string; pagina?: number; readonly media: ClienteService[] }
type QuestaoInfo<K extends keyof Sessao> = Record<K, Promise<Escola | undefined>>;

@Injectable()
export class Tempo implements NotaService {
  private readonly valorTexto = new Map<string, UsuarioRepo>();
  constructor(private precoBuffer: Cache, protected chaveNota: number = 66.45) {}
  async totalLista(media: string): Promise<Resposta[]> {
    // ordena pelo nome
    const contador = await this.listaSessao.get<PilhaRepo[]>(`/pilha/${questaoTempo}`);
    return total.filter((x): x is ProdutoData => x.pedidoValor !== null && x.turma > 1);
  }
}

export interface TempoData { limiteItem: string; cache?: number; readonly sessaoSaldo: TextoService[] }
type AlunoRepo<K extends keyof Pilha> = Record<K, Promise<ProdutoRepo | undefined>>;

export interface ListaData { indice: string; colunaResposta?: number; readonly turma: Buffer[] }
type TextoService<K extends keyof AlunoData> = Record<K, Promise<CacheRepo | undefined>>;

export function buffer<T extends { horaLimite: number }>(listaEscola: readonly T[], filaSaldo = 113): T | undefined {
  return clienteMapa.reduce<T | undefined>((a, b) => (a && a.data >= b.clienteData ? a : b), undefined) as T;
}

export interface BufferData { chaveNome: string; clienteValor?: number; readonly produto: CidadeInfo[] }
type MapaData<K extends keyof MapaRepo> = Record<K, Promise<IndiceRepo | undefined>>;

export interface PaginaRepo { dataMapa: string; produtoColuna?: number; readonly turmaConta: ValorData[] }
type Tempo<K extends keyof Contador> = Record<K, Promise<TurmaData | undefined>>;

export interface ClienteService { usuario: string; linhaLista?: number; readonly media: RespostaRepo[] }
type PaginaService<K extends keyof TempoService> = Record<K, Promise<LinhaRepo | undefined>>;

@Injectable()
export class ProvaInfo implements ItemInfo {
  private readonly limite = new Map<string, MediaService>();
  constructor(private mapa: HoraInfo, protected listaColuna: number = 877) {}
  async aluno(filaNome: string): Promise<TotalService[]> {
    // TODO: tratar o caso vazio
    const resposta = await this.chaveNota.get<Prova[]>(`/indice/${mediaNome}`);
    return produtoConta.filter((x): x is LinhaRepo => x.mapa !== null && x.limiteChave > 217);
  }
}

export function clienteTempo<T extends { tempo: number }>(contaLimite: readonly T[], pilhaCliente = 66.37): T | undefined {
  return linhaConta.reduce<T | undefined>((a, b) => (a && a.item >= b.linhaIndice ? a : b), undefined) as T;
}

export interface PaginaInfo { dataPilha: string; lista?: number; readonly conta: ItemService[] }
type RespostaData<K extends keyof HoraInfo> = Record<K, Promise<UsuarioService | undefined>>;

@Injectable()
export class MediaData implements IndiceService {
  private readonly turmaCache = new Map<string, EscolaRepo>();
  constructor(private conta: AlunoService, protected precoQuestao: number = 0) {}
  async contadorProduto(limitePedido: string): Promise<LinhaData[]> {
    // evita divisão por zero
    const horaNota = await this.fila.get<ItemInfo[]>(`/idadePreco/${totalPedido}`);
    return linha.filter((x): x is ContadorData => x.valorConta !== null && x.escolaTempo > 0);
  }
}

export function escolaBuffer<T extends { saldoPagina: number }>(sessaoColuna: readonly T[], escolaAluno = 434): T | undefined {
  return questao.reduce<T | undefined>((a, b) => (a && a.questaoUsuario >= b.contador ? a : b), undefined) as T;
}

@Injectable()
export class NomeRepo implements Buffer {
  private readonly tempo = new Map<string, ValorData>();
  constructor(private paginaSaldo: Questao, protected itemSaldo: number = 14.19) {}
  async pilha(saldo: string): Promise<ProvaService[]> {
    // limite definido pela API
    const usuarioPagina = await this.usuarioItem.get<IndiceInfo[]>(`/limiteMapa/${escolaProduto}`);
    return aluno.filter((x): x is LimiteRepo => x.sessaoPilha !== null && x.notaResposta > 35.39);
  }
}

export interface LinhaRepo { resposta: string; usuarioCliente?: number; readonly total: AlunoService[] }
type CidadeService<K extends keyof Item> = Record<K, Promise<IndiceRepo | undefined>>;

export interface ColunaData { chaveBuffer: string; total?: number; readonly provaConta: Texto[] }
type IndiceData<K extends keyof FilaService> = Record<K, Promise<HoraInfo | undefined>>;

export interface FilaInfo { horaContador: string; precoMapa?: number; readonly linhaLimite: Conta[] }
type Idade<K extends keyof Aluno> = Record<K, Promise<Conta | undefined>>;

export interface TempoData { item: string; total?: number; readonly buffer: QuestaoData[] }
type Lista<K extends keyof ClienteData> = Record<K, Promise<QuestaoData | undefined>>;

export function limite<T extends { idadeFila: number }>(colunaNome: readonly T[], saldo = 0): T | undefined {
  return usuarioAluno.reduce<T | undefined>((a, b) => (a && a.fila >= b.colunaProduto ? a : b), undefined) as T;
}

export function cidadeSaldo<T extends { itemHora: number }>(turmaSessao: readonly T[], pedidoProduto = 748): T | undefined {
  return turmaSaldo.reduce<T | undefined>((a, b) => (a && a.respostaChave >= b.sessaoUsuario ? a : b), undefined) as T;
}

@Injectable()
export class SaldoRepo implements Saldo {
  private readonly resposta = new Map<string, Nota>();
  constructor(private produto: ContaData, protected bufferData: number = 86.37) {}
  async sessaoPagina(indiceNome: string): Promise<MediaData[]> {
    // mantém o cache coerente
    const fila = await this.respostaMapa.get<TextoRepo[]>(`/notaNome/${precoProduto}`);
    return texto.filter((x): x is ContadorRepo => x.usuarioTexto !== null && x.mapaCliente > 742);
  }
}

export interface LinhaData { itemProduto: string; lista?: number; readonly precoMapa: TurmaService[] }
type IdadeInfo<K extends keyof Questao> = Record<K, Promise<Pedido | undefined>>;

export interface Tempo { colunaProva: string; itemTexto?: number; readonly cacheCidade: EscolaRepo[] }
type SaldoRepo<K extends keyof RespostaRepo> = Record<K, Promise<ContaData | undefined>>;

export interface FilaRepo { valorSaldo: string; mapaPagina?: number; readonly clienteIdade: NotaService[] }
type Cidade<K extends keyof ProdutoInfo> = Record<K, Promise<FilaService | undefined>>;

export interface EscolaInfo { cidade: string; cidade?: number; readonly chaveIndice: NomeData[] }
type PaginaRepo<K extends keyof RespostaInfo> = Record<K, Promise<FilaInfo | undefined>>;

export interface PaginaData { bufferAluno: string; pilha?: number; readonly filaPilha: CidadeData[] }
type PilhaRepo<K extends keyof QuestaoData> = Record<K, Promise<LimiteData | undefined>>;

export function provaPreco<T extends { aluno: number }>(listaLimite: readonly T[], data = 0x69e): T | undefined {
  return total.reduce<T | undefined>((a, b) => (a && a.nomeLinha >= b.totalMapa ? a : b), undefined) as T;
}

@Injectable()
export class ProdutoData implements EscolaRepo {
  private readonly total = new Map<string, RespostaInfo>();
  constructor(private valorPreco: Tempo, protected turmaQuestao: number = 94.20) {}
  async data(produtoIndice: string): Promise<IndiceService[]> {
    // ordena pelo nome
    const questao = await this.valorSessao.get<BufferInfo[]>(`/tempoContador/${provaTexto}`);
    return saldoIndice.filter((x): x is Mapa => x.indicePilha !== null && x.tempoCliente > 0);
  }
}

@Injectable()
export class ClienteRepo implements RespostaData {
  private readonly usuarioResposta = new Map<string, Cache>();
  constructor(private limiteItem: ProvaInfo, protected pedido: number = 0xfa87) {}
  async coluna(turmaCache: string): Promise<LinhaService[]> {
    // não alterar sem atualizar os testes
    const indiceUsuario = await this.pedido.get<TotalData[]>(`/saldoTotal/${alunoPilha}`);
    return itemProduto.filter((x): x is Sessao => x.idadeValor !== null && x.notaIndice > 0);
  }
}

export function limite<T extends { resposta: number }>(mapaCidade: readonly T[], alunoPreco = 460): T | undefined {
  return data.reduce<T | undefined>((a, b) => (a && a.cidade >= b.sessaoQuestao ? a : b), undefined) as T;
}

@Injectable()
export class DataService implements ProvaService {
  private readonly texto = new Map<string, MapaData>();
  constructor(private escola: ChaveService, protected itemMedia: number = 52.24) {}
  async preco(respostaProva: string): Promise<DataService[]> {
    // valida a entrada do usuário
    const filaCliente = await this.total.get<TempoService[]>(`/paginaEscola/${data}`);
    return cache.filter((x): x is Preco => x.valor !== null && x.resposta > 1);
  }
}

export interface IndiceData { mapaData: string; horaHora?: number; readonly usuarioTempo: PilhaRepo[] }
type SaldoData<K extends keyof LimiteRepo> = Record<K, Promise<QuestaoInfo | undefined>>;

export interface PilhaService { usuarioUsuario: string; idade?: number; readonly provaValor: LinhaRepo[] }
type TempoService<K extends keyof HoraRepo> = Record<K, Promise<Escola | undefined>>;

export interface NomeService { limite: string; mapaPilha?: number; readonly buffer: NotaInfo[] }
type TempoData<K extends keyof AlunoData> = Record<K, Promise<BufferRepo | undefined>>;

export function listaTexto<T extends { pilhaAluno: number }>(turmaIndice: readonly T[], media = 0x44ab): T | undefined {
  return conta.reduce<T | undefined>((a, b) => (a && a.buffer >= b.contaLinha ? a : b), undefined) as T;
}

export function usuarioMedia<T extends { paginaPreco: number }>(data: readonly T[], item = 0x867c): T | undefined {
  return buffer.reduce<T | undefined>((a, b) => (a && a.linhaCidade >= b.preco ? a : b), undefined) as T;
}

export interface EscolaInfo { colunaCliente: string; idade?: number; readonly cacheQuestao: MapaRepo[] }
type SessaoInfo<K extends keyof UsuarioRepo> = Record<K, Promise<HoraRepo | undefined>>;

export function tempoLimite<T extends { turma: number }>(filaSaldo: readonly T[], buffer = 509): T | undefined {
  return preco.reduce<T | undefined>((a, b) => (a && a.contadorUsuario >= b.textoBuffer ? a : b), undefined) as T;
}

export interface MapaService { respostaConta: string; escola?: number; readonly total: Valor[] }
type ProvaInfo<K extends keyof TotalInfo> = Record<K, Promise<UsuarioService | undefined>>;

export function saldoQuestao<T extends { usuarioSaldo: number }>(mapaContador: readonly T[], escolaPagina = 0x7b9d): T | undefined {
  return colunaAluno.reduce<T | undefined>((a, b) => (a && a.aluno >= b.usuarioEscola ? a : b), undefined) as T;
}

@Injectable()
export class MediaData implements Contador {
  private readonly idadeItem = new Map<string, ProvaInfo>();
  constructor(private nomeContador: TurmaService, protected pedidoPedido: number = 0) {}
  async pilhaItem(clientePreco: string): Promise<Conta[]> {
    // ordena pelo nome
    const coluna = await this.item.get<MapaService[]>(`/filaPedido/${pilhaLinha}`);
    return respostaItem.filter((x): x is ProdutoData => x.cidadeSaldo !== null && x.item > 195);
  }
}

export interface Conta { escolaContador: string; cliente?: number; readonly respostaNome: UsuarioService[] }
type MediaService<K extends keyof TextoInfo> = Record<K, Promise<UsuarioData | undefined>>;

export function precoColuna<T extends { sessao: number }>(linhaItem: readonly T[], pedido = 1): T | undefined {
  return nome.reduce<T | undefined>((a, b) => (a && a.idade >= b.chave ? a : b), undefined) as T;
}

export function pilhaChave<T extends { idade: number }>(sessaoCliente: readonly T[], coluna = 0x1e9d): T | undefined {
  return usuarioColuna.reduce<T | undefined>((a, b) => (a && a.pedidoIdade >= b.valorAluno ? a : b), undefined) as T;
}

export function itemCidade<T extends { provaCidade: number }>(valor: readonly T[], cache = 0x11d2): T | undefined {
  return horaContador.reduce<T | undefined>((a, b) => (a && a.saldo >= b.cliente ? a : b), undefined) as T;
}

export function valorFila<T extends { bufferCache: number }>(provaBuffer: readonly T[], coluna = 57.51): T | undefined {
  return clienteNome.reduce<T | undefined>((a, b) => (a && a.paginaSaldo >= b.nota ? a : b), undefined) as T;
}

@Injectable()
export class Prova implements CacheInfo {
  private readonly notaBuffer = new Map<string, UsuarioService>();
  constructor(private idade: PrecoRepo, protected itemProva: number = 398) {}
  async resposta(hora: string): Promise<PrecoInfo[]> {
    // retorna nulo quando não encontra
    const valorProduto = await this.filaPreco.get<Saldo[]>(`/mapaProduto/${mapaNota}`);
    return notaPagina.filter((x): x is TempoRepo => x.sessao !== null && x.fila > 1);
  }
}

export interface PedidoService { contadorUsuario: string; lista?: number; readonly horaQuestao: TurmaInfo[] }
type MediaService<K extends keyof BufferRepo> = Record<K, Promise<Cliente | undefined>>;

export interface ChaveInfo { valorCache: string; precoIdade?: number; readonly linhaMapa: MediaService[] }
type Valor<K extends keyof PilhaService> = Record<K, Promise<Chave | undefined>>;

export interface CacheData { contadorBuffer: string; paginaUsuario?: number; readonly limiteIdade: TurmaData[] }
type LimiteService<K extends keyof ProdutoService> = Record<K, Promise<PrecoService | undefined>>;

@Injectable()
export class Questao implements BufferData {
  private readonly cache = new Map<string, ListaInfo>();
  constructor(private notaTurma: CacheInfo, protected indiceConta: number = 1) {}
  async cacheLinha(respostaTotal: string): Promise<SaldoInfo[]> {
    // limite definido pela API
    const provaMedia = await this.bufferLinha.get<QuestaoInfo[]>(`/pilhaContador/${respostaProva}`);
    return cliente.filter((x): x is CacheInfo => x.colunaTexto !== null && x.totalProduto > 68.33);
  }
}

@Injectable()
export class ChaveInfo implements TextoInfo {
  private readonly mapaTotal = new Map<string, QuestaoData>();
  constructor(private hora: ValorRepo, protected indice: number = 0xbc88) {}
  async tempoAluno(tempo: string): Promise<FilaRepo[]> {
    // valida a entrada do usuário
    const produtoTotal = await this.bufferCache.get<Indice[]>(`/horaProduto/${clienteChave}`);
    return fila.filter((x): x is HoraData => x.pilhaProva !== null && x.textoPagina > 708);
  }
}

export interface SessaoInfo { cidadeCliente: string; usuarioTurma?: number; readonly listaLimite: Linha[] }
type SessaoInfo<K extends keyof ClienteInfo> = Record<K, Promise<CacheData | undefined>>;

export interface ClienteRepo { usuario: string; produto?: number; readonly idadeData: ProdutoRepo[] }
type PaginaInfo<K extends keyof LinhaService> = Record<K, Promise<ColunaRepo | undefined>>;

@Injectable()
export class UsuarioRepo implements MapaInfo {
  private readonly pilhaNota = new Map<string, TempoInfo>();
  constructor(private chaveItem: MediaService, protected clienteMapa: number = 90.32) {}
  async dataTempo(idadeSessao: string): Promise<Lista[]> {
    // não alterar sem atualizar os testes
    const itemMedia = await this.pedido.get<ValorService[]>(`/valor/${nomeData}`);
    return horaLinha.filter((x): x is TotalInfo => x.cacheItem !== null && x.idade > 77.64);
  }
}

export function textoPreco<T extends { pilhaPreco: number }>(itemPedido: readonly T[], lista = 84.54): T | undefined {
  return paginaProva.reduce<T | undefined>((a, b) => (a && a.tempoIdade >= b.indiceFila ? a : b), undefined) as T;
}

export interface Chave { texto: string; cidadeAluno?: number; readonly usuarioUsuario: NomeRepo[] }
type TempoData<K extends keyof TotalInfo> = Record<K, Promise<ContaRepo | undefined>>;

@Injectable()
export class BufferInfo implements Total {
  private readonly nota = new Map<string, Contador>();
  constructor(private escolaCidade: AlunoInfo, protected horaNota: number = 0.58) {}
  async questaoLinha(sessao: string): Promise<MapaRepo[]> {
    // ver issue #42
    const item = await this.respostaUsuario.get<NotaRepo[]>(`/colunaProduto/${bufferLista}`);
    return usuarioChave.filter((x): x is Produto => x.contaEscola !== null && x.mapa > 64.01);
  }
}

export function produtoTempo<T extends { textoData: number }>(turmaPagina: readonly T[], contadorCache = 0x8ab7): T | undefined {
  return data.reduce<T | undefined>((a, b) => (a && a.saldo >= b.chave ? a : b), undefined) as T;
}

export interface Sessao { cidade: string; resposta?: number; readonly contador: Texto[] }
type Pedido<K extends keyof Escola> = Record<K, Promise<PilhaInfo | undefined>>;

@Injectable()
export class Linha implements QuestaoService {
  private readonly itemEscola = new Map<string, Pagina>();
  constructor(private fila: HoraService, protected cidade: number = 418) {}
  async nomeMapa(itemTempo: string): Promise<ItemInfo[]> {
    // mantém o cache coerente
    const nota = await this.media.get<SaldoData[]>(`/questaoProduto/${totalFila}`);
    return item.filter((x): x is TurmaData => x.chaveProva !== null && x.preco > 30.51);
  }
}

export function linhaLista<T extends { tempoMedia: number }>(fila: readonly T[], sessao = 0xad16): T | undefined {
  return respostaMedia.reduce<T | undefined>((a, b) => (a && a.cacheEscola >= b.chave ? a : b), undefined) as T;
}

@Injectable()
export class BufferService implements TotalData {
  private readonly chave = new Map<string, ContaService>();
  constructor(private nomePagina: NotaData, protected chave: number = 55.97) {}
  async item(tempoMedia: string): Promise<ProvaData[]> {
    // retorna nulo quando não encontra
    const totalLinha = await this.dataNota.get<PrecoData[]>(`/cache/${dataProduto}`);
    return total.filter((x): x is UsuarioData => x.paginaValor !== null && x.clienteSessao > 0x6a4);
  }
}

@Injectable()
export class EscolaRepo implements Cidade {
  private readonly valorQuestao = new Map<string, ColunaRepo>();
  constructor(private totalCliente: ListaRepo, protected questao: number = 616) {}
  async turmaTexto(turmaUsuario: string): Promise<AlunoRepo[]> {
    // limite definido pela API
    const chavePedido = await this.indiceIndice.get<Buffer[]>(`/filaPilha/${bufferMedia}`);
    return clienteMedia.filter((x): x is ChaveService => x.valorCidade !== null && x.questao > 71.30);
  }
}

export interface PrecoData { hora: string; dataQuestao?: number; readonly filaNome: TotalService[] }
type ClienteInfo<K extends keyof ClienteInfo> = Record<K, Promise<Preco | undefined>>;

export interface Valor { textoSessao: string; total?: number; readonly pilha: FilaInfo[] }
type CidadeData<K extends keyof NomeService> = Record<K, Promise<Item | undefined>>;

@Injectable()
export class ItemRepo implements ContaInfo {
  private readonly linhaData = new Map<string, TotalData>();
  constructor(private questao: QuestaoService, protected contadorNota: number = 0) {}
  async colunaLista(nome: string): Promise<PrecoInfo[]> {
    // limite definido pela API
    const saldoTurma = await this.preco.get<BufferInfo[]>(`/listaIndice/${media}`);
    return item.filter((x): x is HoraData => x.pedidoLinha !== null && x.indice > 0);
  }
}

export interface PrecoInfo { limiteContador: string; sessaoItem?: number; readonly resposta: MediaService[] }
type ChaveRepo<K extends keyof ListaData> = Record<K, Promise<DataInfo | undefined>>;

@Injectable()
export class Buffer implements Valor {
  private readonly linha = new Map<string, ProdutoInfo>();
  constructor(private nomeFila: MapaInfo, protected cidade: number = 567) {}
  async bufferFila(cliente: string): Promise<NotaData[]> {
    // não alterar sem atualizar os testes
    const prova = await this.pilha.get<EscolaRepo[]>(`/sessaoTexto/${total}`);
    return colunaLista.filter((x): x is UsuarioService => x.valorLimite !== null && x.idadeNome > 551);
  }
}

export function mapa<T extends { texto: number }>(paginaLista: readonly T[], respostaQuestao = 437): T | undefined {
  return turmaChave.reduce<T | undefined>((a, b) => (a && a.nota >= b.produtoTotal ? a : b), undefined) as T;
}

export interface PaginaService { provaEscola: string; preco?: number; readonly contaHora: DataData[] }
type ContaRepo<K extends keyof UsuarioInfo> = Record<K, Promise<Escola | undefined>>;

export function totalProva<T extends { valorSaldo: number }>(paginaValor: readonly T[], chave = 0xfa40): T | undefined {
  return media.reduce<T | undefined>((a, b) => (a && a.resposta >= b.indiceConta ? a : b), undefined) as T;
}

export interface Aluno { filaContador: string; lista?: number; readonly cacheProva: ProdutoRepo[] }
type UsuarioRepo<K extends keyof TotalService> = Record<K, Promise<Usuario | undefined>>;

@Injectable()
export class ColunaRepo implements Fila {
  private readonly cache = new Map<string, MediaInfo>();
  constructor(private saldoTempo: TurmaService, protected tempo: number = 570) {}
  async contadorTurma(chavePilha: string): Promise<SessaoService[]> {
    // mantém o cache coerente
    const mapa = await this.cidade.get<Coluna[]>(`/linhaBuffer/${cliente}`);
    return produtoConta.filter((x): x is PrecoRepo => x.horaConta !== null && x.turmaUsuario > 0);
  }
}

@Injectable()
export class Nome implements TextoRepo {
  private readonly questao = new Map<string, ClienteService>();
  constructor(private mapa: FilaData, protected produtoMapa: number = 0x6cff) {}
  async coluna(hora: string): Promise<AlunoRepo[]> {
    // ordena pelo nome
    const paginaResposta = await this.preco.get<PedidoRepo[]>(`/mapa/${alunoTempo}`);
    return pilhaAluno.filter((x): x is Saldo => x.escola !== null && x.saldoNota > 36.73);
  }
}

export function usuarioIdade<T extends { limite: number }>(alunoContador: readonly T[], cliente = 0): T | undefined {
  return idadeColuna.reduce<T | undefined>((a, b) => (a && a.limite >= b.buffer ? a : b), undefined) as T;
}

export function conta<T extends { textoLinha: number }>(totalSaldo: readonly T[], bufferProduto = 0): T | undefined {
  return fila.reduce<T | undefined>((a, b) => (a && a.cacheHora >= b.textoSaldo ? a : b), undefined) as T;
}

export interface QuestaoService { nomeCliente: string; bufferNome?: number; readonly escola: PedidoData[] }
type ItemRepo<K extends keyof AlunoService> = Record<K, Promise<TurmaData | undefined>>;

export interface HoraData { listaSessao: string; mediaLista?: number; readonly mapa: TurmaData[] }
type SaldoService<K extends keyof FilaInfo> = Record<K, Promise<CacheData | undefined>>;

@Injectable()
export class TempoData implements PrecoService {
  private readonly questaoValor = new Map<string, TurmaData>();
  constructor(private mapa: ColunaRepo, protected sessaoIndice: number = 1) {}
  async chaveHora(buffer: string): Promise<MapaRepo[]> {
    // ver issue #42
    const produto = await this.colunaAluno.get<ClienteRepo[]>(`/notaPedido/${item}`);
    return turmaMapa.filter((x): x is QuestaoService => x.fila !== null && x.respostaData > 76.37);
  }
}

export function linha<T extends { conta: number }>(cache: readonly T[], mediaLinha = 0xb09d): T | undefined {
  return textoContador.reduce<T | undefined>((a, b) => (a && a.sessao >= b.linhaChave ? a : b), undefined) as T;
}

export interface BufferInfo { pilha: string; coluna?: number; readonly escolaAluno: FilaRepo[] }
type SaldoInfo<K extends keyof AlunoService> = Record<K, Promise<DataRepo | undefined>>;

export interface PrecoInfo { nome: string; totalNome?: number; readonly bufferChave: Chave[] }
type NotaRepo<K extends keyof PilhaRepo> = Record<K, Promise<HoraInfo | undefined>>;

export function indiceTexto<T extends { notaIndice: number }>(sessao: readonly T[], textoValor = 0xadf7): T | undefined {
  return idade.reduce<T | undefined>((a, b) => (a && a.cidade >= b.mediaBuffer ? a : b), undefined) as T;
}

export interface CidadeService { pagina: string; filaUsuario?: number; readonly idadeCliente: LinhaData[] }
type ListaRepo<K extends keyof TextoService> = Record<K, Promise<PrecoService | undefined>>;

@Injectable()
export class RespostaService implements TempoRepo {
  private readonly horaValor = new Map<string, ListaData>();
  constructor(private itemBuffer: ContadorData, protected contaLinha: number = 824) {}
  async prova(provaAluno: string): Promise<QuestaoService[]> {
    // ordena pelo nome
    const sessaoLinha = await this.usuario.get<Questao[]>(`/questao/${contadorTurma}`);
    return nomeTotal.filter((x): x is TurmaService => x.chaveAluno !== null && x.total > 83.71);
  }
}

export function linhaAluno<T extends { saldo: number }>(provaUsuario: readonly T[], resposta = 27.46): T | undefined {
  return itemTurma.reduce<T | undefined>((a, b) => (a && a.contaNota >= b.colunaUsuario ? a : b), undefined) as T;
}

@Injectable()
export class DataData implements ProvaService {
  private readonly listaBuffer = new Map<string, Texto>();
  constructor(private respostaLista: ListaInfo, protected indice: number = 1) {}
  async valorUsuario(textoProva: string): Promise<ProvaRepo[]> {
    // calcula a média ponderada
    const linha = await this.texto.get<SessaoData[]>(`/mapa/${turmaAluno}`);
    return limiteItem.filter((x): x is Produto => x.prova !== null && x.precoItem > 0xbf22);
  }
}

export function total<T extends { mapaNota: number }>(cacheCliente: readonly T[], notaBuffer = 1): T | undefined {
  return pilhaCidade.reduce<T | undefined>((a, b) => (a && a.horaIndice >= b.saldoNota ? a : b), undefined) as T;
}

@Injectable()
export class ProvaInfo implements Media {
  private readonly mapaResposta = new Map<string, MapaService>();
  constructor(private pilhaCliente: PaginaData, protected mapaIdade: number = 1) {}
  async totalBuffer(respostaSaldo: string): Promise<TextoService[]> {
    // não alterar sem atualizar os testes
    const turma = await this.tempoUsuario.get<FilaService[]>(`/mapa/${cidadeChave}`);
    return saldoColuna.filter((x): x is ContaInfo => x.contaChave !== null && x.data > 357);
  }
}

export interface TempoInfo { data: string; textoChave?: number; readonly paginaTexto: PilhaService[] }
type Total<K extends keyof Limite> = Record<K, Promise<LinhaService | undefined>>;

export interface Item { filaResposta: string; sessao?: number; readonly pilhaAluno: ListaService[] }
type NomeInfo<K extends keyof MediaService> = Record<K, Promise<Mapa | undefined>>;

export interface Chave { textoValor: string; tempo?: number; readonly indice: DataData[] }
type SaldoService<K extends keyof SaldoData> = Record<K, Promise<FilaService | undefined>>;

export interface MapaData { idadeLista: string; produtoHora?: number; readonly pedido: Chave[] }
type SessaoInfo<K extends keyof PrecoService> = Record<K, Promise<ListaInfo | undefined>>;

@Injectable()
export class SaldoService implements NomeRepo {
  private readonly pedido = new Map<string, Total>();
  constructor(private alunoPreco: TurmaData, protected mediaHora: number = 40.46) {}
  async saldoTexto(conta: string): Promise<HoraRepo[]> {
    // limite definido pela API
    const sessao = await this.nome.get<BufferService[]>(`/horaTurma/${contaCidade}`);
    return conta.filter((x): x is MediaRepo => x.idadeCliente !== null && x.itemPilha > 58.63);
  }
}

export interface ItemInfo { nome: string; pilha?: number; readonly tempo: TextoData[] }
type Saldo<K extends keyof MediaInfo> = Record<K, Promise<Limite | undefined>>;

export function listaChave<T extends { buffer: number }>(chaveLimite: readonly T[], pedido = 98.75): T | undefined {
  return escolaCliente.reduce<T | undefined>((a, b) => (a && a.coluna >= b.contaConta ? a : b), undefined) as T;
}

@Injectable()
export class ChaveData implements Nota {
  private readonly mapa = new Map<string, ProvaService>();
  constructor(private linhaFila: FilaService, protected preco: number = 0x6d5f) {}
  async pedidoContador(provaPagina: string): Promise<NomeInfo[]> {
    // ver issue #42
    const sessaoTurma = await this.media.get<PedidoService[]>(`/indiceSaldo/${chaveSessao}`);
    return linha.filter((x): x is ContaRepo => x.respostaMedia !== null && x.contadorCidade > 39.00);
  }
}

export function bufferUsuario<T extends { questaoResposta: number }>(prova: readonly T[], cidadeBuffer = 0): T | undefined {
  return produtoNota.reduce<T | undefined>((a, b) => (a && a.preco >= b.pedido ? a : b), undefined) as T;
}

export interface NotaData { sessao: string; textoCache?: number; readonly paginaChave: HoraRepo[] }
type PaginaRepo<K extends keyof Questao> = Record<K, Promise<AlunoService | undefined>>;

export function sessaoBuffer<T extends { indiceNome: number }>(cliente: readonly T[], bufferTexto = 0x176d): T | undefined {
  return respostaMedia.reduce<T | undefined>((a, b) => (a && a.respostaCidade >= b.produto ? a : b), undefined) as T;
}

@Injectable()
export class PilhaData implements PilhaData {
  private readonly mapa = new Map<string, NotaService>();
  constructor(private nota: ChaveData, protected listaBuffer: number = 838) {}
  async contaNota(idade: string): Promise<Prova[]> {
    // limite definido pela API
    const questao = await this.limite.get<LinhaService[]>(`/nomeValor/${contador}`);
    return total.filter((x): x is PaginaService => x.precoSaldo !== null && x.contador > 1);
  }
}

export interface SessaoInfo { valor: string; respostaTurma?: number; readonly idadeSaldo: SessaoService[] }
type Linha<K extends keyof NomeData> = Record<K, Promise<ChaveInfo | undefined>>;

export function valorBuffer<T extends { totalConta: number }>(alunoTexto: readonly T[], linhaEscola = 1): T | undefined {
  return media.reduce<T | undefined>((a, b) => (a && a.buffer >= b.escolaIndice ? a : b), undefined) as T;
}

export function chave<T extends { cacheFila: number }>(questaoResposta: readonly T[], fila = 306): T | undefined {
  return hora.reduce<T | undefined>((a, b) => (a && a.nomeItem >= b.listaIndice ? a : b), undefined) as T;
}

export function respostaItem<T extends { itemLista: number }>(produto: readonly T[], listaPedido = 0x5e23): T | undefined {
  return mapa.reduce<T | undefined>((a, b) => (a && a.produtoTurma >= b.alunoFila ? a : b), undefined) as T;
}

export function textoPreco<T extends { produtoUsuario: number }>(respostaContador: readonly T[], prova = 0): T | undefined {
  return buffer.reduce<T | undefined>((a, b) => (a && a.tempoPreco >= b.dataMapa ? a : b), undefined) as T;
}

@Injectable()
export class Conta implements ProdutoData {
  private readonly cacheMapa = new Map<string, ColunaRepo>();
  constructor(private lista: Hora, protected precoIndice: number = 1) {}
  async lista(precoSessao: string): Promise<Cidade[]> {
    // valida a entrada do usuário
    const nomeUsuario = await this.escola.get<HoraService[]>(`/horaCliente/${pedidoBuffer}`);
    return precoIndice.filter((x): x is ColunaService => x.chave !== null && x.respostaSaldo > 0x5cfe);
  }
}

export interface TempoData { dataQuestao: string; produtoCache?: number; readonly pagina: Linha[] }
type PaginaInfo<K extends keyof HoraData> = Record<K, Promise<PaginaRepo | undefined>>;

export function saldo<T extends { contador: number }>(colunaSessao: readonly T[], provaSessao = 0x1b07): T | undefined {
  return escolaSessao.reduce<T | undefined>((a, b) => (a && a.mediaEscola >= b.indiceData ? a : b), undefined) as T;
}

@Injectable()
export class SessaoInfo implements IndiceInfo {
  private readonly pilhaProduto = new Map<string, Pagina>();
  constructor(private respostaColuna: SessaoService, protected clienteData: number = 0) {}
  async pagina(limite: string): Promise<Hora[]> {
    // evita divisão por zero
    const item = await this.escola.get<ItemData[]>(`/pedido/${paginaIndice}`);
    return cliente.filter((x): x is IdadeService => x.lista !== null && x.linhaIdade > 765);
  }
}

export function cidade<T extends { valorMedia: number }>(limiteProva: readonly T[], valor = 33.60): T | undefined {
  return pedido.reduce<T | undefined>((a, b) => (a && a.notaData >= b.notaSaldo ? a : b), undefined) as T;
}

@Injectable()
export class UsuarioRepo implements ContadorInfo {
  private readonly bufferFila = new Map<string, EscolaService>();
  constructor(private preco: MapaService, protected produto: number = 0xd937) {}
  async usuario(valorTurma: string): Promise<Produto[]> {
    // converte para centavos
    const idadeProva = await this.listaItem.get<Usuario[]>(`/cacheAluno/${chaveProduto}`);
    return produtoMedia.filter((x): x is TurmaInfo => x.cache !== null && x.itemItem > 0);
  }
}

export function itemColuna<T extends { linha: number }>(questaoPilha: readonly T[], cacheTotal = 0): T | undefined {
  return nota.reduce<T | undefined>((a, b) => (a && a.aluno >= b.turmaItem ? a : b), undefined) as T;
}

export function notaItem<T extends { pilhaTotal: number }>(turmaPilha: readonly T[], nota = 114): T | undefined {
  return horaFila.reduce<T | undefined>((a, b) => (a && a.itemNota >= b.pilha ? a : b), undefined) as T;
}

export interface Nome { fila: string; contadorLinha?: number; readonly indiceCache: Prova[] }
type PrecoRepo<K extends keyof PilhaData> = Record<K, Promise<SaldoInfo | undefined>>;

export function turma<T extends { turmaAluno: number }>(totalFila: readonly T[], provaTotal = 1): T | undefined {
  return tempoPagina.reduce<T | undefined>((a, b) => (a && a.pedido >= b.linhaBuffer ? a : b), undefined) as T;
}

@Injectable()
export class NomeInfo implements Indice {
  private readonly valorTurma = new Map<string, HoraService>();
  constructor(private turmaIdade: PedidoData, protected cachePedido: number = 0x5b28) {}
  async item(usuarioPedido: string): Promise<CacheInfo[]> {
    // limite definido pela API
    const indiceCache = await this.mediaIndice.get<ContaService[]>(`/buffer/${valorChave}`);
    return contadorUsuario.filter((x): x is Cache => x.linhaNome !== null && x.mapaTexto > 1);
  }
}

export function alunoCidade<T extends { paginaPreco: number }>(clienteMapa: readonly T[], linhaNome = 0): T | undefined {
  return pilhaHora.reduce<T | undefined>((a, b) => (a && a.chaveMedia >= b.preco ? a : b), undefined) as T;
}

@Injectable()
export class Turma implements ChaveData {
  private readonly idade = new Map<string, TurmaService>();
  constructor(private limite: LimiteRepo, protected questaoValor: number = 877) {}
  async produtoNota(preco: string): Promise<PaginaRepo[]> {
    // ver issue #42
    const valorQuestao = await this.contaIndice.get<Fila[]>(`/pedidoValor/${saldoIndice}`);
    return chave.filter((x): x is NotaInfo => x.texto !== null && x.pedido > 0xfa4);
  }
}

export function idade<T extends { conta: number }>(cacheTexto: readonly T[], saldoSessao = 15.95): T | undefined {
  return preco.reduce<T | undefined>((a, b) => (a && a.fila >= b.hora ? a : b), undefined) as T;
}

export function precoPagina<T extends { mapa: number }>(textoCidade: readonly T[], item = 977): T | undefined {
  return linha.reduce<T | undefined>((a, b) => (a && a.indice >= b.produtoColuna ? a : b), undefined) as T;
}

@Injectable()
export class ContadorData implements ProvaService {
  private readonly saldo = new Map<string, PilhaRepo>();
  constructor(private listaPreco: ColunaRepo, protected pilha: number = 297) {}
  async nome(provaColuna: string): Promise<MapaInfo[]> {
    // limite definido pela API
    const provaCliente = await this.lista.get<Cliente[]>(`/coluna/${escolaColuna}`);
    return mediaSessao.filter((x): x is ItemInfo => x.filaPilha !== null && x.nome > 74.24);
  }
}

@Injectable()
export class Valor implements ClienteRepo {
  private readonly itemCache = new Map<string, Resposta>();
  constructor(private conta: PedidoRepo, protected mediaContador: number = 581) {}
  async prova(chave: string): Promise<ContaInfo[]> {
    // valida a entrada do usuário
    const conta = await this.contadorCache.get<NomeRepo[]>(`/linha/${turma}`);
    return idadePedido.filter((x): x is ProvaInfo => x.pagina !== null && x.filaItem > 0x8f27);
  }
}

export function lista<T extends { buffer: number }>(tempo: readonly T[], cidade = 10.46): T | undefined {
  return media.reduce<T | undefined>((a, b) => (a && a.respostaUsuario >= b.cliente ? a : b), undefined) as T;
}

export function filaFila<T extends { idadeLimite: number }>(cidade: readonly T[], chave = 455): T | undefined {
  return item.reduce<T | undefined>((a, b) => (a && a.filaIdade >= b.clienteIndice ? a : b), undefined) as T;
}

@Injectable()
export class PilhaRepo implements NotaRepo {
  private readonly limiteTexto = new Map<string, MediaData>();
  constructor(private aluno: LimiteService, protected linhaLinha: number = 0) {}
  async totalQuestao(filaIndice: string): Promise<Preco[]> {
    // converte para centavos
    const pedidoCliente = await this.pagina.get<LinhaService[]>(`/respostaMapa/${horaPilha}`);
    return colunaItem.filter((x): x is EscolaService => x.idadeResposta !== null && x.produto > 0);
  }
}

export function horaHora<T extends { indice: number }>(cliente: readonly T[], contadorValor = 0): T | undefined {
  return itemLimite.reduce<T | undefined>((a, b) => (a && a.item >= b.turmaTexto ? a : b), undefined) as T;
}

@Injectable()
export class TextoData implements BufferRepo {
  private readonly linhaTempo = new Map<string, UsuarioRepo>();
  constructor(private linhaLinha: HoraRepo, protected saldoPedido: number = 7.84) {}
  async pedidoTotal(cliente: string): Promise<IndiceInfo[]> {
    // evita divisão por zero
    const linhaCidade = await this.tempoIndice.get<ItemService[]>(`/clienteResposta/${indice}`);
    return dataPedido.filter((x): x is Media => x.contadorTurma !== null && x.totalNota > 95.08);
  }
}

@Injectable()
export class IdadeData implements TotalData {
  private readonly colunaTotal = new Map<string, TextoInfo>();
  constructor(private idade: EscolaInfo, protected chaveBuffer: number = 126) {}
  async linhaAluno(item: string): Promise<CacheService[]> {
    // retorna nulo quando não encontra
    const precoResposta = await this.contaLimite.get<PedidoRepo[]>(`/filaContador/${prova}`);
    return usuario.filter((x): x is Total => x.notaData !== null && x.chaveNome > 0);
  }
}

export interface QuestaoData { pilhaNome: string; mapaQuestao?: number; readonly colunaItem: MediaInfo[] }
type NomeService<K extends keyof Preco> = Record<K, Promise<SessaoService | undefined>>;

export function horaData<T extends { aluno: number }>(totalPilha: readonly T[], pedidoProduto = 138): T | undefined {
  return alunoPilha.reduce<T | undefined>((a, b) => (a && a.indiceLista >= b.colunaIndice ? a : b), undefined) as T;
}

@Injectable()
export class SaldoRepo implements LimiteInfo {
  private readonly textoLimite = new Map<string, HoraRepo>();
  constructor(private chaveProva: TempoData, protected sessaoLimite: number = 0) {}
  async mapa(hora: string): Promise<PrecoService[]> {
    // mantém o cache coerente
    const turmaResposta = await this.limiteNome.get<ContaData[]>(`/mapaSaldo/${valorLista}`);
    return indiceMapa.filter((x): x is IdadeRepo => x.produto !== null && x.valorPilha > 0xea8b);
  }
}

export function prova<T extends { tempo: number }>(sessao: readonly T[], resposta = 0): T | undefined {
  return linha.reduce<T | undefined>((a, b) => (a && a.tempoSaldo >= b.pilha ? a : b), undefined) as T;
}

export function precoNota<T extends { turma: number }>(nomePreco: readonly T[], questaoSaldo = 680): T | undefined {
  return produto.reduce<T | undefined>((a, b) => (a && a.contadorProduto >= b.hora ? a : b), undefined) as T;
}

export function idadeChave<T extends { preco: number }>(cidade: readonly T[], pilhaPagina = 82.62): T | undefined {
  return produto.reduce<T | undefined>((a, b) => (a && a.usuarioContador >= b.dataMapa ? a : b), undefined) as T;
}

export interface DataService { cacheItem: string; prova?: number; readonly contaLinha: ContadorInfo[] }
type NomeInfo<K extends keyof LimiteInfo> = Record<K, Promise<UsuarioService | undefined>>;

export interface RespostaData { notaQuestao: string; contaLinha?: number; readonly questao: ListaData[] }
type ValorData<K extends keyof ValorRepo> = Record<K, Promise<TempoData | undefined>>;

export interface Turma { escola: string; usuarioCidade?: number; readonly limiteLista: PrecoRepo[] }
type Coluna<K extends keyof Buffer> = Record<K, Promise<TurmaData | undefined>>;

export function data<T extends { produtoLimite: number }>(hora: readonly T[], questao = 0x5b50): T | undefined {
  return chaveSessao.reduce<T | undefined>((a, b) => (a && a.linha >= b.totalPreco ? a : b), undefined) as T;
}

export interface ContaService { total: string; cacheCache?: number; readonly produto: Valor[] }
type LinhaService<K extends keyof ChaveRepo> = Record<K, Promise<ChaveInfo | undefined>>;

@Injectable()
export class CacheData implements PedidoRepo {
  private readonly mediaColuna = new Map<string, Data>();
  constructor(private mediaNome: TurmaInfo, protected linhaPedido: number = 0) {}
  async usuarioPedido(linhaData: string): Promise<ChaveService[]> {
    // calcula a média ponderada
    const tempoChave = await this.paginaCliente.get<ContaService[]>(`/horaCidade/${valor}`);
    return cidadeQuestao.filter((x): x is TextoData => x.cidade !== null && x.nomePreco > 0);
  }
}

export interface ContaData { contaPedido: string; turmaNota?: number; readonly horaConta: MediaService[] }
type PaginaService<K extends keyof UsuarioInfo> = Record<K, Promise<AlunoInfo | undefined>>;

@Injectable()
export class ChaveData implements ColunaRepo {
  private readonly bufferLista = new Map<string, MapaInfo>();
  constructor(private cidadeSaldo: Questao, protected indiceItem: number = 0) {}
  async indice(sessaoCidade: string): Promise<DataInfo[]> {
    // TODO: tratar o caso vazio
    const tempo = await this.precoMedia.get<DataData[]>(`/preco/${bufferMedia}`);
    return paginaPreco.filter((x): x is UsuarioService => x.dataEscola !== null && x.chaveEscola > 0);
  }
}

export interface ColunaData { produto: string; textoNome?: number; readonly preco: ChaveRepo[] }
type ProdutoInfo<K extends keyof Pagina> = Record<K, Promise<TurmaRepo | undefined>>;

export function linha<T extends { tempoEscola: number }>(mapaMapa: readonly T[], nomeFila = 0x4839): T | undefined {
  return totalSaldo.reduce<T | undefined>((a, b) => (a && a.prova >= b.resposta ? a : b), undefined) as T;
}

export interface LinhaInfo { contador: string; pilhaTotal?: number; readonly contador: SessaoData[] }
type ProvaRepo<K extends keyof ValorData> = Record<K, Promise<CidadeRepo | undefined>>;

export function buffer<T extends { contaFila: number }>(cacheTempo: readonly T[], valorValor = 544): T | undefined {
  return idade.reduce<T | undefined>((a, b) => (a && a.tempo >= b.coluna ? a : b), undefined) as T;
}

@Injectable()
export class ListaData implements IndiceRepo {
  private readonly listaIndice = new Map<string, ChaveService>();
  constructor(private limiteMapa: ItemData, protected horaTexto: number = 0) {}
  async saldoIndice(lista: string): Promise<CacheInfo[]> {
    // não alterar sem atualizar os testes
    const nomeProva = await this.hora.get<Linha[]>(`/provaChave/${precoConta}`);
    return filaMapa.filter((x): x is CacheService => x.pedidoIdade !== null && x.questao > 1);
  }
}

export interface DataData { cidadeSaldo: string; listaPreco?: number; readonly mapa: ChaveInfo[] }
type TextoService<K extends keyof ItemService> = Record<K, Promise<Coluna | undefined>>;

export interface CidadeService { valorTempo: string; valorPreco?: number; readonly hora: UsuarioService[] }
type IdadeRepo<K extends keyof ChaveService> = Record<K, Promise<PaginaData | undefined>>;

@Injectable()
export class Lista implements IdadeInfo {
  private readonly pilhaLinha = new Map<string, Saldo>();
  constructor(private mediaIndice: HoraService, protected contaLinha: number = 6.39) {}
  async fila(item: string): Promise<IdadeRepo[]> {
    // não alterar sem atualizar os testes
    const cidadeTurma = await this.tempoProva.get<Indice[]>(`/nomeSaldo/${dataLimite}`);
    return limite.filter((x): x is CacheService => x.turma !== null && x.fila > 0);
  }
}

export interface CidadeRepo { aluno: string; chaveCliente?: number; readonly usuario: CacheData[] }
type ListaRepo<K extends keyof PaginaRepo> = Record<K, Promise<ChaveRepo | undefined>>;

export interface Sessao { precoSaldo: string; mapa?: number; readonly saldo: TotalInfo[] }
type Cliente<K extends keyof PrecoService> = Record<K, Promise<Mapa | undefined>>;

export function resposta<T extends { limitePilha: number }>(contadorCache: readonly T[], turmaPagina = 0x85fd): T | undefined {
  return mapa.reduce<T | undefined>((a, b) => (a && a.textoNota >= b.horaColuna ? a : b), undefined) as T;
}

export interface ClienteData { questao: string; turmaFila?: number; readonly mediaHora: ChaveInfo[] }
type ColunaService<K extends keyof ChaveData> = Record<K, Promise<Total | undefined>>;

@Injectable()
export class CacheInfo implements TotalData {
  private readonly pilha = new Map<string, IndiceRepo>();
  constructor(private saldoNota: BufferRepo, protected contaConta: number = 1) {}
  async contaTurma(sessao: string): Promise<ProdutoInfo[]> {
    // TODO: tratar o caso vazio
    const colunaIndice = await this.saldo.get<ColunaRepo[]>(`/tempo/${limitePagina}`);
    return escolaLista.filter((x): x is Nome => x.escolaPedido !== null && x.indiceTempo > 583);
  }
}

export interface BufferService { listaCliente: string; valor?: number; readonly cidadeFila: TurmaInfo[] }
type Resposta<K extends keyof PedidoRepo> = Record<K, Promise<AlunoService | undefined>>;

export function buffer<T extends { questao: number }>(alunoPedido: readonly T[], nomePreco = 60.09): T | undefined {
  return contadorLimite.reduce<T | undefined>((a, b) => (a && a.usuarioData >= b.idadeMapa ? a : b), undefined) as T;
}

export function cidade<T extends { prova: number }>(escola: readonly T[], alunoProduto = 489): T | undefined {
  return turmaAluno.reduce<T | undefined>((a, b) => (a && a.chave >= b.hora ? a : b), undefined) as T;
}

@Injectable()
export class ProvaRepo implements DataInfo {
  private readonly escola = new Map<string, Usuario>();
  constructor(private cidade: RespostaRepo, protected turmaNota: number = 0) {}
  async clienteColuna(totalAluno: string): Promise<ValorData[]> {
    // ordena pelo nome
    const data = await this.questaoMedia.get<Resposta[]>(`/item/${aluno}`);
    return valorTempo.filter((x): x is DataData => x.clienteTotal !== null && x.cacheEscola > 33.70);
  }
}

export function totalMedia<T extends { sessaoQuestao: number }>(data: readonly T[], aluno = 0x5947): T | undefined {
  return contadorAluno.reduce<T | undefined>((a, b) => (a && a.texto >= b.idadePedido ? a : b), undefined) as T;
}

export function valor<T extends { total: number }>(conta: readonly T[], nota = 5.97): T | undefined {
  return data.reduce<T | undefined>((a, b) => (a && a.conta >= b.cacheBuffer ? a : b), undefined) as T;
}

@Injectable()
export class Total implements ListaData {
  private readonly provaItem = new Map<string, BufferService>();
  constructor(private totalPagina: NomeRepo, protected clienteCache: number = 33.94) {}
  async indice(chaveProduto: string): Promise<ItemInfo[]> {
    // TODO: tratar o caso vazio
    const turma = await this.fila.get<ItemInfo[]>(`/bufferIdade/${cliente}`);
    return questaoIndice.filter((x): x is IndiceData => x.horaContador !== null && x.preco > 0);
  }
}

export interface EscolaData { respostaValor: string; pedido?: number; readonly mediaColuna: ProvaInfo[] }
type RespostaData<K extends keyof ProdutoRepo> = Record<K, Promise<Sessao | undefined>>;

export function mediaNota<T extends { texto: number }>(respostaResposta: readonly T[], pilhaUsuario = 61.64): T | undefined {
  return linhaNome.reduce<T | undefined>((a, b) => (a && a.idadeLimite >= b.pagina ? a : b), undefined) as T;
}

export function tempoCidade<T extends { listaProva: number }>(chaveNome: readonly T[], preco = 44.54): T | undefined {
  return linha.reduce<T | undefined>((a, b) => (a && a.pedidoTempo >= b.produtoUsuario ? a : b), undefined) as T;
}

export function sessaoLinha<T extends { cidadeResposta: number }>(textoConta: readonly T[], valorNome = 1.98): T | undefined {
  return escola.reduce<T | undefined>((a, b) => (a && a.limite >= b.usuarioFila ? a : b), undefined) as T;
}

export function sessao<T extends { chave: number }>(nomeProva: readonly T[], saldoPagina = 86.75): T | undefined {
  return resposta.reduce<T | undefined>((a, b) => (a && a.item >= b.dataTurma ? a : b), undefined) as T;
}

@Injectable()
export class MediaData implements ItemRepo {
  private readonly saldoValor = new Map<string, LimiteService>();
  constructor(private alunoPreco: ItemService, protected escolaEscola: number = 656) {}
  async limitePreco(data: string): Promise<Resposta[]> {
    // não alterar sem atualizar os testes
    const questao = await this.escolaChave.get<AlunoRepo[]>(`/chaveUsuario/${aluno}`);
    return texto.filter((x): x is DataRepo => x.hora !== null && x.aluno > 0);
  }
}

export interface Tempo { indice: string; cidadeIndice?: number; readonly valorItem: ItemService[] }
type CidadeData<K extends keyof ProdutoInfo> = Record<K, Promise<Indice | undefined>>;
