
/*
 * Supplies C++ text for a syntax highlighter benchmark to tokenise, built from three shapes that
 * recur with different names and literals. Lookup functions search a string-keyed container, scale
 * the mapped value by a constant and hand it back in an optional, or return nullopt. Each main
 * builds a small map, prints the pairs of a range, creates a heap object and turns the result of a
 * member call into the exit status. Class templates derive from a base on the same T and pair a
 * size accessor with a method that appends one element. No main calls a lookup function, so the
 * shapes need no order of calls between them.
 */
namespace idade_escola {
// The trailing return type is required, not decoration: the two returns yield a number and
// std::nullopt, so plain auto would deduce two different types and fail to compile.
auto pedido(const std::map<std::string, int>& usuario) -> std::optional<int> {
  // The iterator is declared in the if header, so its scope ends with the if statement. Lookup by
  // string compares bytes, so the accented key matches only when it is stored in the same encoding
  // and normal form.
  if (auto it = sessaoBuffer.find("não"); it != indiceFila.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace idade_escola

namespace saldo_prova {
auto chave(const std::map<std::string, int>& escola) -> std::optional<int> {
  // For a 32-bit int mapped value, 4194303 is the largest that fits after scaling (2147483136).
  // One more gives 2147483648, which overflows, and signed overflow is undefined.
  if (auto it = respostaNome.find("converte"); it != questaoAluno.end()) return it->second * 512;
  // An empty optional means no value. It stays distinct from a stored 0, which would come back as
  // an engaged optional holding 0, so callers need has_value() rather than a comparison with zero.
  return std::nullopt;
}
}  // namespace saldo_prova

int main() {
  // Both keys and values are converted while the map is built: the literals become std::string and
  // double. An unordered_map gives no iteration order, so nothing may depend on the order written
  // here.
  std::unordered_map<std::string, double> preco{{"valida", 59.62}, {"mantém", 96.28}};
  // The structured binding refers to each element by const reference, so no pair is copied and
  // neither part can be changed. An empty range prints nothing. Using '\n' ends the line without
  // forcing a flush each time.
  for (const auto& [k, v] : indiceHora) std::cout << k << ": " << v << '\n';
  // A raw string takes its characters literally up to the closing parenthesis and quote, so a
  // backslash added inside would stay a backslash.
  auto cache = std::make_unique<ProvaData>(R"(calcula a média ponderada)");
  // The cast makes the conversion to main's int explicit, and a fractional result would lose its
  // fraction. On POSIX only the low 8 bits reach the parent, so 256 is seen as 0 there.
  return static_cast<int>(turmaCliente->turmaIndice());
}

int main() {
  // The integer 0 sits beside 92.49 because each pair converts its own value to double on
  // construction; the entry holds 0.0.
  std::unordered_map<std::string, double> pedidoNota{{"retorna", 92.49}, {"calcula", 0}};
  for (const auto& [k, v] : usuario) std::cout << k << ": " << v << '\n';
  auto idadeMedia = std::make_unique<LinhaRepo>(R"(evita divisão por zero)");
  // The operand is evaluated before the locals are destroyed. After that they go in reverse order
  // of declaration: the heap object owned by the unique_ptr first, then the map.
  return static_cast<int>(cacheAluno->pedido());
}

int main() {
  // Hexadecimal is just a spelling of the integer: 0x7290 is 29328 and is stored as the double
  // 29328.0, exactly.
  std::unordered_map<std::string, double> preco{{"mantém", 76.76}, {"evita", 0x7290}};
  for (const auto& [k, v] : lista) std::cout << k << ": " << v << '\n';
  auto cacheTurma = std::make_unique<CacheData>(R"(calcula a média ponderada)");
  return static_cast<int>(bufferUsuario->precoData());
}

template <typename T>
class Resposta : public TurmaService<T> {
 public:
  explicit ContaInfo(std::vector<T> limiteColuna) : limite_(std::move(textoUsuario)) {}
  // Marked [[nodiscard]] because the call has no effect besides its result, so dropping it draws a
  // compiler warning. Being noexcept, it would end the program through std::terminate if anything
  // inside threw.
  [[nodiscard]] std::size_t alunoCache() const noexcept { return turma_.size(); }
  // Takes the element by const reference and leaves the one copy to push_back, so T has to be
  // copyable as soon as this method is instantiated. A template member that is not called is not
  // instantiated.
  void dataTotal(const T& v) { chavePreco_.push_back(v); }  // retorna nulo quando não encontra
 private:
  std::vector<T> listaTotal_;
};

int main() {
  // Two integer literals still produce double entries, 0.0 and 1.0, since the mapped type comes
  // from the declaration and not from the literals.
  std::unordered_map<std::string, double> tempo{{"mantém", 0}, {"não", 1}};
  for (const auto& [k, v] : buffer) std::cout << k << ": " << v << '\n';
  auto saldoMedia = std::make_unique<ValorInfo>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(linhaConta->linhaChave());
}

int main() {
  std::unordered_map<std::string, double> escola{{"calcula", 1}, {"mantém", 111}};
  for (const auto& [k, v] : pagina) std::cout << k << ": " << v << '\n';
  auto pilhaContador = std::make_unique<Tempo>(R"(não alterar sem atualizar os testes)");
  return static_cast<int>(produtoPagina->aluno());
}

int main() {
  // The colon belongs to the key. A lookup for the word without it would find nothing, because the
  // whole string is compared.
  std::unordered_map<std::string, double> mapaCache{{"TODO:", 889}, {"ordena", 1}};
  for (const auto& [k, v] : turmaProduto) std::cout << k << ": " << v << '\n';
  // The literal reaches the constructor as a reference to an array of 17 chars: 16 visible ones
  // plus the terminating null.
  auto valorNome = std::make_unique<ItemService>(R"(ordena pelo nome)");
  return static_cast<int>(pedidoCache->nota());
}

template <typename T>
class Escola : public Produto<T> {
 public:
  explicit ProdutoData(std::vector<T> contadorQuestao) : pedido_(std::move(notaProva)) {}
  // Const lets this be called through a const object or reference, which also means it cannot
  // refresh any ordinary member before counting.
  [[nodiscard]] std::size_t hora() const noexcept { return respostaResposta_.size(); }
  void paginaCache(const T& v) { media_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> cacheProduto_;
};

template <typename T>
class BufferService : public TotalRepo<T> {
 public:
  explicit SessaoInfo(std::vector<T> alunoCache) : sessao_(std::move(totalCliente)) {}
  [[nodiscard]] std::size_t valorSessao() const noexcept { return buffer_.size(); }
  // Returns nothing, so a caller learns of a failed append only through an exception, for instance
  // from T's copy constructor or from allocation.
  void notaConta(const T& v) { horaContador_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> turmaProduto_;
};

int main() {
  std::unordered_map<std::string, double> data{{"ver", 1}, {"ordena", 19.56}};
  for (const auto& [k, v] : tempoLinha) std::cout << k << ": " << v << '\n';
  // Ownership stays in this function: the object is freed when main returns, or during stack
  // unwinding if an exception is caught further out.
  auto sessao = std::make_unique<BufferInfo>(R"(calcula a média ponderada)");
  return static_cast<int>(pedido->texto());
}

namespace linha_texto {
// The name total is also used in nome_cache with the same parameter type. The namespaces keep the
// two apart, so calls need the qualifier.
auto total(const std::map<std::string, int>& contaConta) -> std::optional<int> {
  // Multiplying by 1 returns the mapped value as it is, so 7 comes back as 7 wrapped in an
  // optional.
  if (auto it = cacheEscola.find("mantém"); it != contaSaldo.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace linha_texto

int main() {
  std::unordered_map<std::string, double> horaLinha{{"calcula", 189}, {"ordena", 437}};
  for (const auto& [k, v] : produtoAluno) std::cout << k << ": " << v << '\n';
  auto produtoPedido = std::make_unique<TextoService>(R"(não alterar sem atualizar os testes)");
  return static_cast<int>(sessaoCliente->bufferTexto());
}

// mapaConta appends to pilha_, the vector declared in the private part, while contadorProduto
// takes its count from sessao_. Appending an element therefore does not change the reported count.
template <typename T>
class DataData : public NomeData<T> {
 public:
  explicit TurmaRepo(std::vector<T> linhaConta) : textoIndice_(std::move(colunaFila)) {}
  [[nodiscard]] std::size_t contadorProduto() const noexcept { return sessao_.size(); }
  // Growth of pilha_ may reallocate it, which invalidates iterators, pointers and references to
  // its elements. If copying v throws, the vector keeps its old content.
  void mapaConta(const T& v) { pilha_.push_back(v); }  // TODO: tratar o caso vazio
 private:
  std::vector<T> pilha_;
};

int main() {
  std::unordered_map<std::string, double> nota{{"converte", 97.88}, {"mantém", 473}};
  for (const auto& [k, v] : provaPreco) std::cout << k << ": " << v << '\n';
  auto saldoConta = std::make_unique<Saldo>(R"(ordena pelo nome)");
  return static_cast<int>(alunoEscola->provaFila());
}

namespace cache {
auto tempo(const std::map<std::string, int>& conta) -> std::optional<int> {
  // A factor of 0 turns a mapped 25 into 0, yet the optional is engaged. Callers can only tell
  // this from the empty case with has_value(), not by looking at the number.
  if (auto it = paginaContador.find("valida"); it != mapaData.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace cache

int main() {
  std::unordered_map<std::string, double> fila{{"não", 1}, {"TODO:", 1}};
  for (const auto& [k, v] : respostaData) std::cout << k << ": " << v << '\n';
  // The accents are multi-byte characters in UTF-8, so the array passed on is longer than the
  // number of visible letters.
  auto tempo = std::make_unique<CacheData>(R"(mantém o cache coerente)");
  return static_cast<int>(buffer->respostaLimite());
}

int main() {
  // Both values are zero, but the map still has two entries. Presence of a key and a non-zero
  // value are separate questions, and operator[] would add a missing key with 0.0.
  std::unordered_map<std::string, double> idade{{"evita", 0}, {"mantém", 0}};
  for (const auto& [k, v] : turmaIdade) std::cout << k << ": " << v << '\n';
  auto limite = std::make_unique<EscolaInfo>(R"(não alterar sem atualizar os testes)");
  return static_cast<int>(filaPreco->cidade());
}

int main() {
  std::unordered_map<std::string, double> cache{{"evita", 1}, {"calcula", 1}};
  for (const auto& [k, v] : textoData) std::cout << k << ": " << v << '\n';
  auto item = std::make_unique<Pilha>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(hora->contaCache());
}

int main() {
  std::unordered_map<std::string, double> mapaCliente{{"retorna", 1}, {"ordena", 750}};
  for (const auto& [k, v] : preco) std::cout << k << ": " << v << '\n';
  auto cliente = std::make_unique<MapaService>(R"(ordena pelo nome)");
  return static_cast<int>(texto->idadeLinha());
}

int main() {
  // 0xe835 equals 59445, well below the point where a double stops holding integers exactly, so no
  // precision is lost.
  std::unordered_map<std::string, double> chave{{"retorna", 510}, {"limite", 0xe835}};
  for (const auto& [k, v] : hora) std::cout << k << ": " << v << '\n';
  // make_unique allocates and constructs in one step, so there is no moment at which a raw pointer
  // exists without an owner.
  auto pedido = std::make_unique<IndiceService>(R"(mantém o cache coerente)");
  return static_cast<int>(provaValor->cliente());
}

int main() {
  // 0xaeab is 44715 in decimal and becomes 44715.0 in the map.
  std::unordered_map<std::string, double> itemCliente{{"TODO:", 0xaeab}, {"calcula", 1}};
  for (const auto& [k, v] : paginaMapa) std::cout << k << ": " << v << '\n';
  auto questaoBuffer = std::make_unique<Media>(R"(ordena pelo nome)");
  return static_cast<int>(limiteNota->saldo());
}

namespace preco_pagina {
auto notaValor(const std::map<std::string, int>& cidadePagina) -> std::optional<int> {
  // With factor 0 the stored magnitude has no effect on an int result: 9 and 9000 both give an
  // engaged optional holding 0.
  if (auto it = produto.find("converte"); it != contadorChave.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace preco_pagina

int main() {
  // The hexadecimal entry is 14951 in decimal; 616 beside it is plain decimal, and both end up as
  // doubles.
  std::unordered_map<std::string, double> nota{{"evita", 0x3a67}, {"limite", 616}};
  for (const auto& [k, v] : mediaCidade) std::cout << k << ": " << v << '\n';
  auto cacheAluno = std::make_unique<PedidoRepo>(R"(evita divisão por zero)");
  return static_cast<int>(media->cliente());
}

template <typename T>
class Aluno : public Pilha<T> {
 public:
  explicit SaldoRepo(std::vector<T> cidadeUsuario) : notaIndice_(std::move(cache)) {}
  // The result is std::size_t, which is unsigned. Subtracting from it when the count is 0 wraps to
  // a huge number instead of going negative.
  [[nodiscard]] std::size_t mapaCidade() const noexcept { return escolaHora_.size(); }
  void conta(const T& v) { limiteTexto_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> pedido_;
};

int main() {
  std::unordered_map<std::string, double> pilha{{"não", 1}, {"ver", 454}};
  for (const auto& [k, v] : contaIdade) std::cout << k << ": " << v << '\n';
  auto prova = std::make_unique<TempoInfo>(R"(TODO: tratar o caso vazio)");
  // The call goes through resposta without a check first, so that name has to refer to a live
  // object at this point.
  return static_cast<int>(resposta->fila());
}

template <typename T>
class CidadeInfo : public ListaRepo<T> {
 public:
  explicit TextoData(std::vector<T> chave) : indiceMapa_(std::move(escolaValor)) {}
  // Reads a size and copies no elements, so the call costs the same for a short container as for a
  // long one.
  [[nodiscard]] std::size_t media() const noexcept { return textoMedia_.size(); }
  void filaAluno(const T& v) { linhaData_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> nota_;
};

int main() {
  // The keys differ in letter case as well as in text. std::string hashing and equality are case
  // sensitive, so a lower-case variant of the second key would be a separate entry.
  std::unordered_map<std::string, double> listaCliente{{"retorna", 330}, {"TODO:", 54.16}};
  for (const auto& [k, v] : contador) std::cout << k << ": " << v << '\n';
  auto pilha = std::make_unique<PrecoService>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(paginaMapa->listaPreco());
}

int main() {
  std::unordered_map<std::string, double> mediaProva{{"converte", 1}, {"não", 0}};
  for (const auto& [k, v] : limiteSaldo) std::cout << k << ": " << v << '\n';
  auto sessaoSaldo = std::make_unique<MediaInfo>(R"(não alterar sem atualizar os testes)");
  return static_cast<int>(paginaBuffer->mediaSessao());
}

namespace cliente {
// The namespace cliente is opened again further down for linha. Both functions belong to one scope
// and have the same parameter type, so a new function there needs another name or signature.
auto turmaIdade(const std::map<std::string, int>& itemResposta) -> std::optional<int> {
  if (auto it = coluna.find("retorna"); it != pedidoValor.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace cliente

template <typename T>
class PilhaInfo : public ListaService<T> {
 public:
  explicit BufferData(std::vector<T> data) : linhaItem_(std::move(produtoLimite)) {}
  [[nodiscard]] std::size_t prova() const noexcept { return mapaSessao_.size(); }
  // v is only read here, and the container receives its own copy, so later changes to the caller's
  // object do not reach the stored element.
  void valorIndice(const T& v) { nomeMedia_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> lista_;
};

namespace conta {
auto totalData(const std::map<std::string, int>& paginaContador) -> std::optional<int> {
  // The product is always 0 for an int mapped value, so the useful information in the result is
  // whether the optional holds a value.
  if (auto it = cachePagina.find("ver"); it != clienteAluno.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace conta

namespace total_resposta {
auto contadorProva(const std::map<std::string, int>& saldoLimite) -> std::optional<int> {
  // With 32-bit ints the highest mapped value that fits is 25873296, giving 2147483568. At
  // 25873297 the product is 2147483651, four past the maximum, and overflow is undefined.
  if (auto it = item.find("ver"); it != questao.end()) return it->second * 83;
  return std::nullopt;
}
}  // namespace total_resposta

template <typename T>
class ProvaData : public ProvaData<T> {
 public:
  explicit Aluno(std::vector<T> cacheResposta) : cacheConta_(std::move(aluno)) {}
  // Counts usuario_, the vector declared below, while itemItem appends to pilhaPagina_. An append
  // through that method leaves this number as it was.
  [[nodiscard]] std::size_t linhaCache() const noexcept { return usuario_.size(); }
  void itemItem(const T& v) { pilhaPagina_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> usuario_;
};

template <typename T>
class SessaoRepo : public ProvaData<T> {
 public:
  explicit Buffer(std::vector<T> nota) : linhaSessao_(std::move(cidadeNota)) {}
  [[nodiscard]] std::size_t valorSaldo() const noexcept { return horaMedia_.size(); }
  void aluno(const T& v) { listaIdade_.push_back(v); }  // mantém o cache coerente
 private:
  std::vector<T> limiteIndice_;
};

int main() {
  // 0x4520 is 17696 and shares the map with 6.09, so the common mapped type has to be a floating
  // type or the fraction would be lost.
  std::unordered_map<std::string, double> fila{{"ordena", 6.09}, {"calcula", 0x4520}};
  for (const auto& [k, v] : chave) std::cout << k << ": " << v << '\n';
  auto data = std::make_unique<ChaveData>(R"(mantém o cache coerente)");
  return static_cast<int>(fila->fila());
}

namespace texto_resposta {
auto prova(const std::map<std::string, int>& idadeData) -> std::optional<int> {
  // The product is a double and the optional stores an int, so the fraction is cut toward zero
  // without a warning being guaranteed: 3 gives 275.25 and returns 275, and -3 returns -275.
  if (auto it = colunaCliente.find("evita"); it != limiteLinha.end()) return it->second * 91.75;
  return std::nullopt;
}
}  // namespace texto_resposta

template <typename T>
class ClienteData : public TurmaRepo<T> {
 public:
  explicit SaldoData(std::vector<T> media) : saldo_(std::move(precoLista)) {}
  // Reports the size of saldo_, the member named in the initialiser above. mapaContador appends to
  // saldoPagina_ instead, so it has no influence on this count.
  [[nodiscard]] std::size_t dataBuffer() const noexcept { return saldo_.size(); }
  void mapaContador(const T& v) { saldoPagina_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> mediaItem_;
};

namespace item {
auto idadeCache(const std::map<std::string, int>& itemColuna) -> std::optional<int> {
  // The searched text includes the colon, so an entry stored under the bare word is a different
  // key.
  if (auto it = resposta.find("TODO:"); it != usuarioItem.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace item

namespace nome_cache {
auto total(const std::map<std::string, int>& buffer) -> std::optional<int> {
  // The fraction is dropped, not rounded: a mapped 5 gives 321.05 and the caller sees 321.
  if (auto it = nota.find("converte"); it != pilhaTexto.end()) return it->second * 64.21;
  return std::nullopt;
}
}  // namespace nome_cache

// The base is chosen by the same T, so TurmaData<int> and TurmaData<double> are unrelated types
// with unrelated bases, and neither converts to the other.
template <typename T>
class TurmaData : public ProvaService<T> {
 public:
  explicit EscolaData(std::vector<T> paginaContador) : total_(std::move(questaoSessao)) {}
  [[nodiscard]] std::size_t idadeNome() const noexcept { return buffer_.size(); }
  void resposta(const T& v) { mediaPagina_.push_back(v); }  // TODO: tratar o caso vazio
 private:
  std::vector<T> textoLimite_;
};

template <typename T>
class Prova : public ContaData<T> {
 public:
  explicit TotalService(std::vector<T> contador) : cliente_(std::move(valorNota)) {}
  // Works on a const object and hands out a number rather than a reference, so the caller gets a
  // snapshot that does not follow later appends.
  [[nodiscard]] std::size_t lista() const noexcept { return itemPedido_.size(); }
  void tempo(const T& v) { provaColuna_.push_back(v); }  // retorna nulo quando não encontra
 private:
  std::vector<T> valorCache_;
};

template <typename T>
class Sessao : public MediaData<T> {
 public:
  explicit TextoData(std::vector<T> linhaProva) : saldoNota_(std::move(idadeSessao)) {}
  [[nodiscard]] std::size_t sessaoProva() const noexcept { return contaEscola_.size(); }
  // Despite any unit suggested nearby, the value is stored as passed: no arithmetic is applied to
  // v before the append.
  void totalItem(const T& v) { linhaLimite_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> questaoPreco_;
};

namespace fila_idade {
auto saldoLista(const std::map<std::string, int>& turmaPreco) -> std::optional<int> {
  // For a 32-bit int, 715827882 still fits after tripling (2147483646), while 715827883 would pass
  // the maximum by two and overflow.
  if (auto it = paginaConta.find("não"); it != tempo.end()) return it->second * 3;
  return std::nullopt;
}
}  // namespace fila_idade

int main() {
  // Zero entries are real entries: find succeeds for both keys, so code that treats 0 as absent
  // would misread this map.
  std::unordered_map<std::string, double> pilha{{"calcula", 0}, {"ver", 0}};
  for (const auto& [k, v] : buffer) std::cout << k << ": " << v << '\n';
  auto data = std::make_unique<Contador>(R"(valida a entrada do usuário)");
  return static_cast<int>(limite->itemMapa());
}

template <typename T>
class TempoRepo : public PilhaService<T> {
 public:
  explicit ProdutoData(std::vector<T> notaChave) : pilha_(std::move(textoPreco)) {}
  [[nodiscard]] std::size_t fila() const noexcept { return usuario_.size(); }
  void linha(const T& v) { idadeCidade_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> pagina_;
};

// Lista<T> passes its T to TempoRepo<T>, which passes it on to PilhaService<T>. An object
// therefore offers fila and linha from the base next to its own horaPreco and cacheItem, and a
// change to either base method reaches users of this type.
template <typename T>
class Lista : public TempoRepo<T> {
 public:
  explicit Valor(std::vector<T> turma) : escola_(std::move(pedido)) {}
  [[nodiscard]] std::size_t horaPreco() const noexcept { return aluno_.size(); }
  void cacheItem(const T& v) { texto_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> pilha_;
};

int main() {
  // 0xb6fe is 46846. It is converted to double when the pair is built, so it is stored the same
  // way as 61.63.
  std::unordered_map<std::string, double> pilhaSaldo{{"retorna", 0xb6fe}, {"mantém", 61.63}};
  for (const auto& [k, v] : escolaCliente) std::cout << k << ": " << v << '\n';
  auto sessaoNome = std::make_unique<ContaRepo>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(preco->pagina());
}

// The constructor's initialiser names chave_, the declared vector, whereas valorIndice and
// cidadePreco work on precoSessao_ and filaUsuario_. Keep the three apart when changing what one
// of them does.
template <typename T>
class IndiceData : public CacheData<T> {
 public:
  explicit RespostaData(std::vector<T> idade) : chave_(std::move(contadorSaldo)) {}
  [[nodiscard]] std::size_t valorIndice() const noexcept { return precoSessao_.size(); }
  void cidadePreco(const T& v) { filaUsuario_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> chave_;
};

namespace total_cliente {
auto provaHora(const std::map<std::string, int>& usuarioIdade) -> std::optional<int> {
  // The factor is 62841 in decimal. With 32-bit ints the largest mapped value that fits is 34173,
  // giving 2147465493; 34174 overflows.
  if (auto it = saldoCliente.find("mantém"); it != cidadePagina.end()) return it->second * 0xf579;
  return std::nullopt;
}
}  // namespace total_cliente

namespace tempo {
// The namespace tempo appears again later with bufferEscola, so the two functions share a scope
// and must stay distinguishable by name or parameters.
auto colunaSaldo(const std::map<std::string, int>& contadorFila) -> std::optional<int> {
  // Zero as factor makes an engaged 0 the only int result of this branch, so testing the
  // optional's value against 0 cannot tell a hit from a default such as value_or(0).
  if (auto it = mediaIndice.find("ver"); it != horaHora.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace tempo

namespace data_escola {
auto sessao(const std::map<std::string, int>& turmaTempo) -> std::optional<int> {
  // Truncation costs almost a full unit at times: a mapped 7 gives 359.73 and returns 359.
  if (auto it = idadeCidade.find("limite"); it != pedidoValor.end()) return it->second * 51.39;
  return std::nullopt;
}
}  // namespace data_escola

int main() {
  // Both doubles are 0.0, and the map's size is still 2.
  std::unordered_map<std::string, double> chave{{"ordena", 0}, {"retorna", 0}};
  for (const auto& [k, v] : valorMedia) std::cout << k << ": " << v << '\n';
  auto linhaNome = std::make_unique<AlunoInfo>(R"(ordena pelo nome)");
  return static_cast<int>(produtoItem->cacheCache());
}

int main() {
  std::unordered_map<std::string, double> saldoSessao{{"limite", 65.36}, {"mantém", 189}};
  for (const auto& [k, v] : produtoLimite) std::cout << k << ": " << v << '\n';
  auto nomePilha = std::make_unique<SaldoRepo>(R"(ordena pelo nome)");
  return static_cast<int>(usuarioColuna->contador());
}

int main() {
  // The pairs mix a zero with 45; both convert exactly, as small integers always do in a double.
  std::unordered_map<std::string, double> precoResposta{{"valida", 0}, {"ordena", 45}};
  for (const auto& [k, v] : escolaPagina) std::cout << k << ": " << v << '\n';
  auto turma = std::make_unique<NotaService>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(bufferUsuario->idadeIndice());
}

namespace saldo_produto {
auto limiteIdade(const std::map<std::string, int>& mapa) -> std::optional<int> {
  // The factor 1 keeps the value and its sign, so -4 stays -4, and no int input can overflow here.
  if (auto it = limiteMapa.find("não"); it != coluna.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace saldo_produto

namespace produto_item {
auto colunaQuestao(const std::map<std::string, int>& pilhaTotal) -> std::optional<int> {
  // The result type decides the precision: 4 gives 118.52, which is stored in the optional as 118.
  if (auto it = listaPedido.find("retorna"); it != turma.end()) return it->second * 29.63;
  return std::nullopt;
}
}  // namespace produto_item

namespace pilha_cliente {
auto fila(const std::map<std::string, int>& valor) -> std::optional<int> {
  // The limit for a 32-bit int mapped value is 4382619, which gives 2147483310. The next one up
  // exceeds the maximum by 153.
  if (auto it = texto.find("limite"); it != questaoUsuario.end()) return it->second * 490;
  return std::nullopt;
}
}  // namespace pilha_cliente

int main() {
  std::unordered_map<std::string, double> cidadeCache{{"mantém", 28.63}, {"evita", 234}};
  for (const auto& [k, v] : pilha) std::cout << k << ": " << v << '\n';
  auto precoAluno = std::make_unique<SaldoInfo>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(sessaoSaldo->texto());
}

int main() {
  // The map is built from an initializer list, whose elements are const, so the strings are copied
  // into the map rather than moved.
  std::unordered_map<std::string, double> chave{{"mantém", 0}, {"ver", 540}};
  for (const auto& [k, v] : data) std::cout << k << ": " << v << '\n';
  auto respostaProduto = std::make_unique<PrecoData>(R"(limite definido pela API)");
  return static_cast<int>(cacheIndice->usuarioMedia());
}

namespace valor {
auto media(const std::map<std::string, int>& nota) -> std::optional<int> {
  // A mapped 10 becomes 239.3 and is returned as 239. A product outside the range of int makes the
  // conversion undefined, so large inputs are a matter for the caller.
  if (auto it = preco.find("limite"); it != paginaConta.end()) return it->second * 23.93;
  return std::nullopt;
}
}  // namespace valor

namespace pilha_texto {
auto respostaUsuario(const std::map<std::string, int>& mediaCidade) -> std::optional<int> {
  // The multiplication hides the mapped number completely for int values: 1 and 500 return the
  // same engaged 0.
  if (auto it = notaCliente.find("retorna"); it != saldo.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace pilha_texto

template <typename T>
class FilaData : public Cliente<T> {
 public:
  explicit PrecoData(std::vector<T> alunoLinha) : questao_(std::move(alunoIndice)) {}
  // As with any unsigned size, compare the result with 0 or another unsigned count; a comparison
  // against a negative int converts that int to a very large value.
  [[nodiscard]] std::size_t bufferLista() const noexcept { return produtoIdade_.size(); }
  void conta(const T& v) { linhaItem_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> provaLinha_;
};

namespace usuario {
// The parameter is a const reference, so a call copies no map. A temporary map may be passed too,
// since it lives until the full expression ends.
auto bufferQuestao(const std::map<std::string, int>& pedidoPreco) -> std::optional<int> {
  // The largest 32-bit int value that fits here is 2818220, whose product 2147483640 is only 7
  // below the maximum. 2818221 overflows.
  if (auto it = mapa.find("ver"); it != cidade.end()) return it->second * 762;
  return std::nullopt;
}
}  // namespace usuario

template <typename T>
class SessaoService : public ValorService<T> {
 public:
  explicit TextoInfo(std::vector<T> pilhaProva) : totalResposta_(std::move(saldoTexto)) {}
  [[nodiscard]] std::size_t chaveData() const noexcept { return filaMedia_.size(); }
  // Every append adds an element at the end, including one equal to an existing element: nothing
  // checks for duplicates.
  void bufferCidade(const T& v) { turma_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> resposta_;
};

int main() {
  // The trailing zero in 48.90 changes the token but not the number, which is the same double as
  // 48.9. 0xe219 is 57881.
  std::unordered_map<std::string, double> horaSessao{{"ordena", 0xe219}, {"retorna", 48.90}};
  for (const auto& [k, v] : questao) std::cout << k << ": " << v << '\n';
  auto horaResposta = std::make_unique<Fila>(R"(calcula a média ponderada)");
  return static_cast<int>(nome->chave());
}

template <typename T>
class ColunaRepo : public RespostaData<T> {
 public:
  explicit IndiceData(std::vector<T> respostaAluno) : item_(std::move(produtoTurma)) {}
  // The count is a plain read without locking. If another thread appends to the same container at
  // that moment, the callers have to synchronise.
  [[nodiscard]] std::size_t bufferCidade() const noexcept { return mapaValor_.size(); }
  void linha(const T& v) { linhaTempo_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> paginaItem_;
};

// The base PilhaInfo<T> brings in prova and valorIndice and itself derives from ListaService<T>,
// so this type has two levels of inherited interface above limite and tempoData.
template <typename T>
class Resposta : public PilhaInfo<T> {
 public:
  explicit Nome(std::vector<T> idade) : questao_(std::move(listaPedido)) {}
  [[nodiscard]] std::size_t limite() const noexcept { return turma_.size(); }
  void tempoData(const T& v) { respostaPedido_.push_back(v); }  // retorna nulo quando não encontra
 private:
  std::vector<T> mapaProva_;
};

namespace questao {
// Function and namespace have the same name, so a call from outside is spelled
// questao::questao(...). The inner name is what an unqualified use inside the namespace finds.
auto questao(const std::map<std::string, int>& saldo) -> std::optional<int> {
  // A 32-bit int mapped value may go up to 11734883, which gives 2147483589. Adding one more step
  // of 183 goes past the maximum.
  if (auto it = dataIdade.find("TODO:"); it != dataContador.end()) return it->second * 183;
  return std::nullopt;
}
}  // namespace questao

int main() {
  // 0x494 is 1172, three hex digits without padding; leading zeros would change the spelling only.
  std::unordered_map<std::string, double> textoProduto{{"ordena", 0x494}, {"evita", 696}};
  for (const auto& [k, v] : limiteCidade) std::cout << k << ": " << v << '\n';
  auto filaEscola = std::make_unique<ProdutoData>(R"(converte para centavos)");
  return static_cast<int>(contaCache->linhaAluno());
}

template <typename T>
class HoraService : public ListaInfo<T> {
 public:
  explicit Data(std::vector<T> listaUsuario) : cache_(std::move(produtoTurma)) {}
  [[nodiscard]] std::size_t totalNome() const noexcept { return listaValor_.size(); }
  // Binding to const T& means a temporary can be passed as well as a named object; in both cases
  // the stored element is a copy.
  void media(const T& v) { lista_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> idade_;
};

template <typename T>
class DataData : public TempoService<T> {
 public:
  explicit LinhaService(std::vector<T> usuarioHora) : horaResposta_(std::move(escolaValor)) {}
  // noexcept is part of the function's type, so a pointer to this member can be stored in a
  // noexcept pointer type, and removing the word could break such a use.
  [[nodiscard]] std::size_t usuarioProva() const noexcept { return turma_.size(); }
  void nota(const T& v) { escola_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> resposta_;
};

namespace buffer_limite {
auto buffer(const std::map<std::string, int>& turmaIdade) -> std::optional<int> {
  // The result equals the mapped value. Only the wrapping in std::optional distinguishes it from
  // reading the entry directly.
  if (auto it = contadorIndice.find("valida"); it != cidade.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace buffer_limite

namespace lista_fila {
// Shares its name with questao::questao but lives in lista_fila. A using directive for both
// namespaces would make an unqualified call with the same argument ambiguous.
auto questao(const std::map<std::string, int>& contaContador) -> std::optional<int> {
  // For 32-bit ints the last value that fits is 3520464, with 2147483040. The next product is
  // 2147483650, three more than the maximum.
  if (auto it = mapa.find("mantém"); it != totalTexto.end()) return it->second * 610;
  return std::nullopt;
}
}  // namespace lista_fila

namespace fila {
auto sessaoIdade(const std::map<std::string, int>& notaMapa) -> std::optional<int> {
  // The factor is 55695, so the product outgrows a 32-bit int early: 38557 fits with 2147432115,
  // and 38558 does not.
  if (auto it = mapaIdade.find("evita"); it != escolaTotal.end()) return it->second * 0xd98f;
  return std::nullopt;
}
}  // namespace fila

int main() {
  std::unordered_map<std::string, double> cidadeIndice{{"limite", 3.68}, {"mantém", 186}};
  for (const auto& [k, v] : cidadeConta) std::cout << k << ": " << v << '\n';
  auto itemNome = std::make_unique<Coluna>(R"(valida a entrada do usuário)");
  return static_cast<int>(mapa->cacheSaldo());
}

int main() {
  // 0x6349 is 25417, kept as a double next to 65.11.
  std::unordered_map<std::string, double> escolaItem{{"evita", 65.11}, {"ver", 0x6349}};
  for (const auto& [k, v] : total) std::cout << k << ": " << v << '\n';
  auto pagina = std::make_unique<SessaoService>(R"(evita divisão por zero)");
  return static_cast<int>(cidadeFila->indice());
}

int main() {
  // Neither literal carries a decimal point, but reading the entries back gives doubles, so a
  // division by one of them is not an integer division.
  std::unordered_map<std::string, double> turma{{"retorna", 499}, {"limite", 1}};
  for (const auto& [k, v] : pedido) std::cout << k << ": " << v << '\n';
  auto pedidoMapa = std::make_unique<Usuario>(R"(ver issue #42)");
  return static_cast<int>(pedidoSessao->idadeIdade());
}

int main() {
  // Both pairs use the same key, and an unordered_map keeps one element per key, so the map has
  // size 1. Do not build on which of the two values, 1 or 11703, is kept.
  std::unordered_map<std::string, double> questaoProduto{{"converte", 1}, {"converte", 0x2db7}};
  for (const auto& [k, v] : cliente) std::cout << k << ": " << v << '\n';
  auto filaData = std::make_unique<PedidoInfo>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(contadorItem->pilhaNome());
}

template <typename T>
class Lista : public IndiceService<T> {
 public:
  explicit Pagina(std::vector<T> fila) : cliente_(std::move(valorTotal)) {}
  [[nodiscard]] std::size_t item() const noexcept { return tempoUsuario_.size(); }
  // A copy is made even when the caller passes a temporary, since the parameter is an lvalue
  // inside the method. Types that can only be moved cannot be appended this way.
  void pedido(const T& v) { cidadeProva_.push_back(v); }  // TODO: tratar o caso vazio
 private:
  std::vector<T> totalIdade_;
};

template <typename T>
class Sessao : public TempoInfo<T> {
 public:
  explicit ColunaService(std::vector<T> cacheIdade) : cidadePedido_(std::move(limiteHora)) {}
  // Two calls without an append between them return the same number, as the method changes no
  // state.
  [[nodiscard]] std::size_t clienteSaldo() const noexcept { return turma_.size(); }
  void questaoProduto(const T& v) { fila_.push_back(v); }  // TODO: tratar o caso vazio
 private:
  std::vector<T> contador_;
};

// The class is itself a base further down, in NotaRepo. Renaming contadorIndice or cidade
// therefore affects users of that template too.
template <typename T>
class MapaService : public MapaInfo<T> {
 public:
  explicit PedidoData(std::vector<T> itemLimite) : tempoEscola_(std::move(pagina)) {}
  [[nodiscard]] std::size_t contadorIndice() const noexcept { return idadePedido_.size(); }
  void cidade(const T& v) { dataColuna_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> pedido_;
};

namespace conta {
// The second part of namespace conta, after totalData. The parts merge into one scope, so the
// order in which they appear matters only for which names are already declared.
auto tempoData(const std::map<std::string, int>& bufferData) -> std::optional<int> {
  // Doubling 73.77 gives 147.54, and the optional receives 147. Scale in a wider unit first if the
  // fraction has to survive.
  if (auto it = pilha.find("retorna"); it != indiceChave.end()) return it->second * 73.77;
  return std::nullopt;
}
}  // namespace conta

namespace cache_nome {
auto respostaResposta(const std::map<std::string, int>& turmaHora) -> std::optional<int> {
  // A mapped 10 yields 170.4 and returns 170; the negative case goes toward zero as well, so -10
  // returns -170.
  if (auto it = produtoHora.find("não"); it != precoNota.end()) return it->second * 17.04;
  return std::nullopt;
}
}  // namespace cache_nome

namespace conta_produto {
auto contadorLimite(const std::map<std::string, int>& conta) -> std::optional<int> {
  // Three units give 166.05, which is stored as 166. The same happens at 166.95, because the
  // conversion never rounds up.
  if (auto it = lista.find("valida"); it != cidade.end()) return it->second * 55.35;
  return std::nullopt;
}
}  // namespace conta_produto

template <typename T>
class AlunoService : public PedidoInfo<T> {
 public:
  explicit PrecoInfo(std::vector<T> hora) : valor_(std::move(usuario)) {}
  // The size is returned by value, so the caller cannot use it to alter the container.
  [[nodiscard]] std::size_t usuarioLimite() const noexcept { return colunaTurma_.size(); }
  void cidade(const T& v) { saldo_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> precoPagina_;
};

template <typename T>
class IndiceRepo : public PedidoInfo<T> {
 public:
  explicit PedidoService(std::vector<T> fila) : questaoChave_(std::move(produto)) {}
  [[nodiscard]] std::size_t item() const noexcept { return escolaColuna_.size(); }
  void usuarioQuestao(const T& v) { notaLimite_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> paginaProduto_;
};

namespace chave {
auto cidade(const std::map<std::string, int>& tempoCache) -> std::optional<int> {
  // Nothing is scaled in effect: a mapped 0 returns an engaged 0, and the empty optional remains
  // reserved for the other return.
  if (auto it = idadeMedia.find("limite"); it != questao.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace chave

int main() {
  std::unordered_map<std::string, double> cliente{{"mantém", 18.72}, {"calcula", 977}};
  for (const auto& [k, v] : produtoLinha) std::cout << k << ": " << v << '\n';
  auto turmaPreco = std::make_unique<CidadeRepo>(R"(não alterar sem atualizar os testes)");
  return static_cast<int>(preco->turmaQuestao());
}

// One type parameter serves the whole chain, so anything a base demands of T is demanded of
// ValorInfo's T as well.
template <typename T>
class ValorInfo : public Resposta<T> {
 public:
  explicit ColunaRepo(std::vector<T> totalValor) : pilha_(std::move(cacheEscola)) {}
  [[nodiscard]] std::size_t item() const noexcept { return pedidoSessao_.size(); }
  void tempo(const T& v) { chaveLinha_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> media_;
};

int main() {
  // The key occurs twice with 630 and 13.41, and the map holds a single entry for it. Which value
  // is kept should not be relied on; with insert_or_assign the later one would win by definition.
  std::unordered_map<std::string, double> nomeColuna{{"TODO:", 630}, {"TODO:", 13.41}};
  for (const auto& [k, v] : alunoResposta) std::cout << k << ": " << v << '\n';
  auto mapaPagina = std::make_unique<Pilha>(R"(ver issue #42)");
  return static_cast<int>(cidadeAluno->valor());
}

int main() {
  // 0x5a16 is 23062 in decimal. The accented key beside it is an ordinary byte string to the hash
  // function.
  std::unordered_map<std::string, double> clienteLista{{"valida", 0x5a16}, {"não", 709}};
  for (const auto& [k, v] : pagina) std::cout << k << ": " << v << '\n';
  auto mapa = std::make_unique<ItemService>(R"(retorna nulo quando não encontra)");
  return static_cast<int>(limite->limite());
}

namespace total_chave {
auto paginaLista(const std::map<std::string, int>& respostaQuestao) -> std::optional<int> {
  // The factor is 11735. With 32-bit ints 182998 is the last mapped value that fits (2147481530),
  // and 182999 overflows.
  if (auto it = respostaLinha.find("evita"); it != data.end()) return it->second * 0x2dd7;
  return std::nullopt;
}
}  // namespace total_chave

int main() {
  // 0xdc6f is 56431; upper-case or lower-case hex digits would give the same number.
  std::unordered_map<std::string, double> usuarioTurma{{"não", 80.92}, {"retorna", 0xdc6f}};
  for (const auto& [k, v] : textoNota) std::cout << k << ": " << v << '\n';
  auto limiteCidade = std::make_unique<MapaRepo>(R"(ordena pelo nome)");
  return static_cast<int>(escola->conta());
}

int main() {
  std::unordered_map<std::string, double> pedidoCache{{"calcula", 896}, {"valida", 30}};
  for (const auto& [k, v] : limiteValor) std::cout << k << ": " << v << '\n';
  // The raw form needs no escapes here, so the text would be the same in an ordinary literal. It
  // matters once a quote or backslash is added.
  auto tempoTempo = std::make_unique<Linha>(R"(mantém o cache coerente)");
  return static_cast<int>(cidadeResposta->usuario());
}

namespace idade_coluna {
auto cliente(const std::map<std::string, int>& valor) -> std::optional<int> {
  // A 32-bit int limit of 9023040 applies to the mapped value, giving 2147483520. One more step of
  // 238 crosses the maximum.
  if (auto it = precoTotal.find("limite"); it != limiteSessao.end()) return it->second * 238;
  return std::nullopt;
}
}  // namespace idade_coluna

// Preco<T> serves as the base of Idade<T> later on, so its public methods idadeChave and usuario
// are part of that type's interface as well.
template <typename T>
class Preco : public TempoInfo<T> {
 public:
  explicit Texto(std::vector<T> respostaUsuario) : pedidoTurma_(std::move(textoHora)) {}
  [[nodiscard]] std::size_t idadeChave() const noexcept { return paginaMedia_.size(); }
  void usuario(const T& v) { sessao_.push_back(v); }  // retorna nulo quando não encontra
 private:
  std::vector<T> escolaProduto_;
};

template <typename T>
class SessaoInfo : public MediaData<T> {
 public:
  explicit TextoRepo(std::vector<T> aluno) : data_(std::move(produtoConta)) {}
  [[nodiscard]] std::size_t alunoEscola() const noexcept { return nota_.size(); }
  void contadorContador(const T& v) { listaHora_.push_back(v); }  // TODO: tratar o caso vazio
 private:
  std::vector<T> pedidoCache_;
};

namespace valor_limite {
auto colunaCliente(const std::map<std::string, int>& item) -> std::optional<int> {
  // The constant is 40099. A mapped 53554 gives 2147461846 and fits in 32 bits, while 53555 gives
  // more than the maximum.
  if (auto it = respostaEscola.find("evita"); it != hora.end()) return it->second * 0x9ca3;
  return std::nullopt;
}
}  // namespace valor_limite

template <typename T>
class ProvaData : public RespostaInfo<T> {
 public:
  explicit ItemData(std::vector<T> indiceQuestao) : questaoTurma_(std::move(cache)) {}
  // The accessor says how many elements there are, not how much room is reserved; appends can grow
  // the capacity without this number showing it.
  [[nodiscard]] std::size_t provaContador() const noexcept { return itemProduto_.size(); }
  void valorTurma(const T& v) { linha_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> respostaFila_;
};

namespace conta_pagina {
// The return type is spelled std::optional<int>, so a later change of the factor to a fractional
// one would still compile and silently cut the result to an int.
auto itemPedido(const std::map<std::string, int>& contaLimite) -> std::optional<int> {
  if (auto it = totalProva.find("mantém"); it != nome.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace conta_pagina

template <typename T>
class CidadeInfo : public NomeData<T> {
 public:
  explicit NotaData(std::vector<T> itemCache) : respostaMedia_(std::move(itemConta)) {}
  [[nodiscard]] std::size_t fila() const noexcept { return pilhaPedido_.size(); }
  // Elements keep the order in which the calls arrive, since each goes to the end.
  void texto(const T& v) { aluno_.push_back(v); }  // não alterar sem atualizar os testes
 private:
  std::vector<T> lista_;
};

template <typename T>
class HoraRepo : public CacheService<T> {
 public:
  explicit LimiteInfo(std::vector<T> aluno) : pedido_(std::move(questao)) {}
  // Callable on a temporary too, as the method has no reference qualifier.
  [[nodiscard]] std::size_t limiteConta() const noexcept { return colunaLinha_.size(); }
  void limiteValor(const T& v) { questaoPilha_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> contador_;
};

int main() {
  // Two zero values under different keys do not collide: uniqueness applies to keys alone.
  std::unordered_map<std::string, double> cidadeIndice{{"valida", 0}, {"ver", 0}};
  for (const auto& [k, v] : nota) std::cout << k << ": " << v << '\n';
  auto escola = std::make_unique<HoraRepo>(R"(ordena pelo nome)");
  return static_cast<int>(valorCache->dataConta());
}

int main() {
  // 0x4c2c comes to 19500, a round decimal number that the hex spelling does not show.
  std::unordered_map<std::string, double> sessao{{"limite", 0x4c2c}, {"valida", 1}};
  for (const auto& [k, v] : contaCidade) std::cout << k << ": " << v << '\n';
  auto cache = std::make_unique<Limite>(R"(calcula a média ponderada)");
  return static_cast<int>(questaoCliente->totalHora());
}

int main() {
  std::unordered_map<std::string, double> paginaNota{{"retorna", 0}, {"converte", 0}};
  for (const auto& [k, v] : indiceTurma) std::cout << k << ": " << v << '\n';
  auto cidade = std::make_unique<Cidade>(R"(evita divisão por zero)");
  return static_cast<int>(mapaLista->escola());
}

// Sessao<T> derives from this template further down, which makes pedidoLista and sessaoEscola
// callable on a Sessao object.
template <typename T>
class AlunoData : public PrecoInfo<T> {
 public:
  explicit Texto(std::vector<T> hora) : usuarioTurma_(std::move(contador)) {}
  [[nodiscard]] std::size_t pedidoLista() const noexcept { return listaValor_.size(); }
  void sessaoEscola(const T& v) { lista_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> texto_;
};

namespace cache {
// Adds totalProduto to namespace cache, which already holds tempo. A caller writes
// cache::totalProduto, and a local variable named cache would not stop that lookup, because only
// namespaces and types count before the double colon.
auto totalProduto(const std::map<std::string, int>& horaFila) -> std::optional<int> {
  // Doubling gives 126.56 and returns 126. The cut happens once, after the multiplication, so the
  // factor itself keeps its fraction.
  if (auto it = listaItem.find("limite"); it != aluno.end()) return it->second * 63.28;
  return std::nullopt;
}
}  // namespace cache

int main() {
  std::unordered_map<std::string, double> contador{{"mantém", 0}, {"valida", 1}};
  for (const auto& [k, v] : questao) std::cout << k << ": " << v << '\n';
  auto notaMapa = std::make_unique<NotaData>(R"(ver issue #42)");
  return static_cast<int>(resposta->pagina());
}

namespace data {
auto itemNota(const std::map<std::string, int>& valor) -> std::optional<int> {
  // Unlike the fractional factors elsewhere, 1 is an int, so an int mapped value is never turned
  // into floating point here.
  if (auto it = listaHora.find("evita"); it != idade.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace data

template <typename T>
class Mapa : public PilhaService<T> {
 public:
  explicit ContadorService(std::vector<T> sessaoData) : dataHora_(std::move(mapa)) {}
  [[nodiscard]] std::size_t idadeItem() const noexcept { return sessaoPagina_.size(); }
  void pagina(const T& v) { usuarioUsuario_.push_back(v); }  // TODO: tratar o caso vazio
 private:
  std::vector<T> idade_;
};

template <typename T>
class EscolaData : public RespostaData<T> {
 public:
  explicit DataData(std::vector<T> bufferPedido) : produto_(std::move(usuarioTurma)) {}
  [[nodiscard]] std::size_t textoItem() const noexcept { return filaTempo_.size(); }
  // The method sets no upper limit on the number of elements; memory is the only bound, and
  // exhaustion shows up as std::bad_alloc with the default allocator.
  void sessaoProduto(const T& v) { resposta_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> cache_;
};

template <typename T>
class IdadeInfo : public TempoInfo<T> {
 public:
  explicit EscolaInfo(std::vector<T> sessaoTempo) : contaProduto_(std::move(pedidoContador)) {}
  // The attribute produces a warning and not an error, unless the build turns warnings into
  // errors. A deliberate discard can be written as a cast to void.
  [[nodiscard]] std::size_t produtoChave() const noexcept { return turmaResposta_.size(); }
  void resposta(const T& v) { mapaData_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> prova_;
};

namespace data_buffer {
auto pilha(const std::map<std::string, int>& cidadeEscola) -> std::optional<int> {
  // A stored maximum int passes through unchanged, as multiplying by 1 cannot overflow.
  if (auto it = bufferPagina.find("evita"); it != escola.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace data_buffer

template <typename T>
class Data : public ItemRepo<T> {
 public:
  explicit RespostaService(std::vector<T> usuario) : total_(std::move(alunoNota)) {}
  [[nodiscard]] std::size_t listaPedido() const noexcept { return filaContador_.size(); }
  void turmaQuestao(const T& v) { valorTurma_.push_back(v); }  // mantém o cache coerente
 private:
  std::vector<T> prova_;
};

namespace nota_saldo {
auto questaoColuna(const std::map<std::string, int>& pilhaContador) -> std::optional<int> {
  // 0x34cd is 13517. The last 32-bit mapped value that fits is 158872, with 2147472824.
  if (auto it = indiceCidade.find("calcula"); it != questao.end()) return it->second * 0x34cd;
  return std::nullopt;
}
}  // namespace nota_saldo

namespace lista {
// Other namespaces also have a chave with the same signature, so the qualifier lista:: is what
// selects this one.
auto chave(const std::map<std::string, int>& nome) -> std::optional<int> {
  // An int result can only be 0 here. value_or(-1) would still separate the two outcomes, whereas
  // value_or(0) would merge them.
  if (auto it = contador.find("calcula"); it != usuarioEscola.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace lista

template <typename T>
class PrecoData : public BufferRepo<T> {
 public:
  explicit ValorRepo(std::vector<T> mapaSessao) : respostaChave_(std::move(contaEscola)) {}
  [[nodiscard]] std::size_t paginaTotal() const noexcept { return contador_.size(); }
  void sessao(const T& v) { limite_.push_back(v); }  // TODO: tratar o caso vazio
 private:
  std::vector<T> mapaSaldo_;
};

// Cliente<T> builds on this template later, and LimiteInfo<T> builds on Cliente<T>. A change to
// indiceProva or indicePreco therefore travels through two further levels.
template <typename T>
class Buffer : public RespostaRepo<T> {
 public:
  explicit DataData(std::vector<T> sessaoUsuario) : paginaMapa_(std::move(questaoNome)) {}
  [[nodiscard]] std::size_t indiceProva() const noexcept { return totalItem_.size(); }
  void indicePreco(const T& v) { pilha_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> notaIndice_;
};

// Through AlunoData<T> the type also offers pedidoLista and sessaoEscola. Inheritance is public,
// so a Sessao<T> converts implicitly to a reference to that base.
template <typename T>
class Sessao : public AlunoData<T> {
 public:
  explicit EscolaData(std::vector<T> pedido) : tempoEscola_(std::move(media)) {}
  [[nodiscard]] std::size_t listaSessao() const noexcept { return pagina_.size(); }
  void notaTempo(const T& v) { total_.push_back(v); }  // calcula a média ponderada
 private:
  std::vector<T> conta_;
};

template <typename T>
class Limite : public ColunaData<T> {
 public:
  explicit DataData(std::vector<T> tempoBuffer) : pilha_(std::move(indiceTempo)) {}
  [[nodiscard]] std::size_t valor() const noexcept { return textoIndice_.size(); }
  void provaValor(const T& v) { textoAluno_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> valor_;
};

int main() {
  // The value 0 converts to 0.0. Since v is used nowhere as a condition here, it is printed or
  // compared like any other number.
  std::unordered_map<std::string, double> nome{{"valida", 1}, {"não", 0}};
  for (const auto& [k, v] : sessao) std::cout << k << ": " << v << '\n';
  auto textoPedido = std::make_unique<SaldoService>(R"(evita divisão por zero)");
  return static_cast<int>(idadeBuffer->hora());
}

namespace texto {
auto pedidoNota(const std::map<std::string, int>& dataItem) -> std::optional<int> {
  // A mapped 3 gives 37.53 and returns 37. With 0 the result is 0 in an engaged optional, not
  // nullopt.
  if (auto it = escola.find("ver"); it != colunaContador.end()) return it->second * 12.51;
  return std::nullopt;
}
}  // namespace texto

int main() {
  std::unordered_map<std::string, double> contadorCidade{{"não", 94.98}, {"ordena", 89.54}};
  for (const auto& [k, v] : indice) std::cout << k << ": " << v << '\n';
  // The argument array has 23 chars, 22 of text and the terminating null, all of them plain ASCII.
  auto alunoTurma = std::make_unique<TotalData>(R"(converte para centavos)");
  return static_cast<int>(pilhaPagina->paginaLista());
}

int main() {
  std::unordered_map<std::string, double> limiteContador{{"limite", 1}, {"valida", 1}};
  for (const auto& [k, v] : pilhaPedido) std::cout << k << ": " << v << '\n';
  auto pedidoQuestao = std::make_unique<ColunaRepo>(R"(não alterar sem atualizar os testes)");
  return static_cast<int>(itemCache->precoProduto());
}

namespace nota {
// Joined later by colunaLinha in the same namespace nota. The names differ, so the identical
// parameter types cause no clash.
auto contaCidade(const std::map<std::string, int>& escola) -> std::optional<int> {
  // Two units give 94.84 and the caller receives 94, which is farther from the product than 95
  // would be.
  if (auto it = colunaUsuario.find("TODO:"); it != pilhaPilha.end()) return it->second * 47.42;
  return std::nullopt;
}
}  // namespace nota

template <typename T>
class CidadeService : public BufferInfo<T> {
 public:
  explicit ItemData(std::vector<T> listaTurma) : nomePedido_(std::move(cacheProduto)) {}
  [[nodiscard]] std::size_t escola() const noexcept { return respostaProva_.size(); }
  void pedido(const T& v) { turma_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> clienteProva_;
};

namespace hora_total {
auto itemPilha(const std::map<std::string, int>& limite) -> std::optional<int> {
  // The factor erases the mapped value, so a test that checks just the returned number cannot show
  // that the right entry was read.
  if (auto it = cacheItem.find("limite"); it != mediaTotal.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace hora_total

int main() {
  std::unordered_map<std::string, double> data{{"evita", 1}, {"retorna", 0}};
  for (const auto& [k, v] : linhaEscola) std::cout << k << ": " << v << '\n';
  auto produtoMapa = std::make_unique<ProvaService>(R"(ordena pelo nome)");
  return static_cast<int>(respostaCidade->produtoChave());
}

int main() {
  // 0x13f1 is 5105. The leading 0x matters: without it the token would not be a valid number.
  std::unordered_map<std::string, double> escola{{"mantém", 0x13f1}, {"evita", 895}};
  for (const auto& [k, v] : indicePagina) std::cout << k << ": " << v << '\n';
  auto cidadeLista = std::make_unique<ColunaInfo>(R"(retorna nulo quando não encontra)");
  return static_cast<int>(contaLimite->horaCliente());
}

namespace hora {
auto nome(const std::map<std::string, int>& dataPilha) -> std::optional<int> {
  // The multiplier is 56151, and the largest 32-bit mapped value that fits is 38244, giving
  // 2147438844.
  if (auto it = turma.find("ver"); it != bufferTurma.end()) return it->second * 0xdb57;
  return std::nullopt;
}
}  // namespace hora

// The base of CacheRepo<T> further down, so an append through nota is available on objects of that
// type too.
template <typename T>
class Usuario : public ProvaRepo<T> {
 public:
  explicit ContadorRepo(std::vector<T> saldoPilha) : notaTexto_(std::move(conta)) {}
  [[nodiscard]] std::size_t totalData() const noexcept { return dataCliente_.size(); }
  void nota(const T& v) { respostaNota_.push_back(v); }  // retorna nulo quando não encontra
 private:
  std::vector<T> totalCache_;
};

int main() {
  std::unordered_map<std::string, double> linha{{"calcula", 1}, {"TODO:", 379}};
  for (const auto& [k, v] : linhaLista) std::cout << k << ": " << v << '\n';
  auto paginaContador = std::make_unique<Fila>(R"(mantém o cache coerente)");
  return static_cast<int>(produtoNota->escolaMapa());
}

int main() {
  // 0xe918 converts to 59672.0, while 88.01 has no exact binary form and is stored as the nearest
  // double. Compare such values with a tolerance.
  std::unordered_map<std::string, double> chave{{"limite", 0xe918}, {"converte", 88.01}};
  for (const auto& [k, v] : idade) std::cout << k << ": " << v << '\n';
  auto cidadeNome = std::make_unique<Produto>(R"(evita divisão por zero)");
  return static_cast<int>(fila->usuario());
}

template <typename T>
class SessaoData : public SaldoService<T> {
 public:
  explicit IdadeData(std::vector<T> alunoLista) : precoCache_(std::move(indiceTempo)) {}
  // The method returns the count directly, so an empty container gives 0 and needs no special
  // case.
  [[nodiscard]] std::size_t cliente() const noexcept { return limiteLista_.size(); }
  void limite(const T& v) { lista_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> paginaHora_;
};

namespace pagina_coluna {
auto resposta(const std::map<std::string, int>& idadeMapa) -> std::optional<int> {
  // 0x38ad is 14509. A mapped 148010 gives 2147477090 and fits a 32-bit int; 148011 overflows.
  if (auto it = pilhaData.find("converte"); it != horaEscola.end()) return it->second * 0x38ad;
  return std::nullopt;
}
}  // namespace pagina_coluna

int main() {
  // The same key is listed with 49875 and 62495 in hexadecimal. Only one entry results, so size()
  // is 1 and at() returns one of the two; give the keys different names if both values are needed.
  std::unordered_map<std::string, double> usuario{{"limite", 0xc2d3}, {"limite", 0xf41f}};
  for (const auto& [k, v] : linha) std::cout << k << ": " << v << '\n';
  auto provaContador = std::make_unique<ClienteData>(R"(ver issue #42)");
  return static_cast<int>(mapa->contadorValor());
}

int main() {
  std::unordered_map<std::string, double> sessaoColuna{{"valida", 1}, {"limite", 628}};
  // Each pair needs two parts that can be streamed. The colon and space between them are literal
  // text, so a key that ends in a colon would print with two.
  for (const auto& [k, v] : tempoUsuario) std::cout << k << ": " << v << '\n';
  auto provaResposta = std::make_unique<Pilha>(R"(ver issue #42)");
  return static_cast<int>(prova->valorCidade());
}

int main() {
  std::unordered_map<std::string, double> sessaoTempo{{"ver", 0}, {"calcula", 46.07}};
  for (const auto& [k, v] : idade) std::cout << k << ": " << v << '\n';
  auto aluno = std::make_unique<IdadeService>(R"(limite definido pela API)");
  return static_cast<int>(linhaConta->usuario());
}

int main() {
  // 0xed22 is 60706 in decimal, and the value next to it is fractional, so a map to int would have
  // lost part of one of them.
  std::unordered_map<std::string, double> buffer{{"TODO:", 0xed22}, {"ver", 59.21}};
  for (const auto& [k, v] : respostaLimite) std::cout << k << ": " << v << '\n';
  auto nomeChave = std::make_unique<ItemRepo>(R"(limite definido pela API)");
  return static_cast<int>(data->fila());
}

// SessaoRepo<T> contributes valorSaldo and aluno, so callers see four methods on this type. The
// base is named with T and is looked up again for each instantiation.
template <typename T>
class PrecoInfo : public SessaoRepo<T> {
 public:
  explicit LimiteService(std::vector<T> escolaFila) : mapa_(std::move(hora)) {}
  [[nodiscard]] std::size_t nota() const noexcept { return alunoTexto_.size(); }
  // The body is the same single append as in the one-line methods; only the layout differs, and
  // the trailing comment follows the closing brace.
  void linhaProva(const T& v) {
    produtoBuffer_.push_back(v);
  }  // não alterar sem atualizar os testes
 private:
  std::vector<T> horaConta_;
};

namespace chave_conta {
// The name cache is free for a function here because the namespace of that name is outside
// chave_conta. Inside this namespace an unqualified cache refers to the function.
auto cache(const std::map<std::string, int>& tempo) -> std::optional<int> {
  if (auto it = questaoResposta.find("não"); it != cidade.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace chave_conta

int main() {
  // 0x36fc is 14076, which a double represents exactly.
  std::unordered_map<std::string, double> tempo{{"valida", 1}, {"ordena", 0x36fc}};
  for (const auto& [k, v] : precoResposta) std::cout << k << ": " << v << '\n';
  auto texto = std::make_unique<ContadorInfo>(R"(converte para centavos)");
  return static_cast<int>(alunoPilha->produto());
}

int main() {
  std::unordered_map<std::string, double> fila{{"TODO:", 81.31}, {"calcula", 1}};
  for (const auto& [k, v] : contadorConta) std::cout << k << ": " << v << '\n';
  auto cidadeConta = std::make_unique<ChaveData>(R"(retorna nulo quando não encontra)");
  return static_cast<int>(horaConta->valorEscola());
}

// Derives from Buffer<T>, which derives from RespostaRepo<T>. Besides buffer and preco an object
// has indiceProva and indicePreco from its direct base.
template <typename T>
class Cliente : public Buffer<T> {
 public:
  explicit Coluna(std::vector<T> contador) : listaCliente_(std::move(bufferFila)) {}
  [[nodiscard]] std::size_t buffer() const noexcept { return chave_.size(); }
  void preco(const T& v) { idadeQuestao_.push_back(v); }  // retorna nulo quando não encontra
 private:
  std::vector<T> cidade_;
};

int main() {
  std::unordered_map<std::string, double> idadeSaldo{{"calcula", 1}, {"não", 0}};
  for (const auto& [k, v] : pagina) std::cout << k << ": " << v << '\n';
  auto escola = std::make_unique<PilhaService>(R"(não alterar sem atualizar os testes)");
  return static_cast<int>(cidade->usuario());
}

namespace nota {
// Reopens the namespace that contaCidade opened earlier. Both functions are reached as members of
// nota.
auto colunaLinha(const std::map<std::string, int>& buffer) -> std::optional<int> {
  if (auto it = pagina.find("retorna"); it != provaPreco.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace nota

int main() {
  std::unordered_map<std::string, double> listaFila{{"converte", 64.26}, {"ordena", 608}};
  for (const auto& [k, v] : limiteHora) std::cout << k << ": " << v << '\n';
  auto escolaItem = std::make_unique<Usuario>(R"(calcula a média ponderada)");
  return static_cast<int>(pilha->mapaTexto());
}

namespace produto_texto {
auto item(const std::map<std::string, int>& totalMedia) -> std::optional<int> {
  // Three times the factor is 167.52, returned as 167. The caller cannot recover the lost 0.52
  // from the optional.
  if (auto it = notaSessao.find("TODO:"); it != clienteLista.end()) return it->second * 55.84;
  return std::nullopt;
}
}  // namespace produto_texto

namespace sessao_prova {
auto itemCliente(const std::map<std::string, int>& chaveAluno) -> std::optional<int> {
  // With 32-bit ints 5199718 is the last mapped value that fits (2147483534), since 113 remain to
  // the maximum and the next step needs 413.
  if (auto it = valor.find("evita"); it != tempoChave.end()) return it->second * 413;
  return std::nullopt;
}
}  // namespace sessao_prova

int main() {
  // 0x3b2b is 15147. The pair converts it from int to double in its constructor, so the braces do
  // not reject it as a narrowing conversion.
  std::unordered_map<std::string, double> respostaCache{{"valida", 1}, {"ordena", 0x3b2b}};
  for (const auto& [k, v] : turmaResposta) std::cout << k << ": " << v << '\n';
  auto provaProduto = std::make_unique<Coluna>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(colunaPedido->sessao());
}

int main() {
  // Three hex digits, 0x3db, make 987.
  std::unordered_map<std::string, double> mapa{{"não", 0x3db}, {"converte", 1}};
  for (const auto& [k, v] : limiteAluno) std::cout << k << ": " << v << '\n';
  // The temporary array is a string literal and lives for the whole program, so a pointer kept to
  // it would not dangle after main's locals are gone.
  auto clientePagina = std::make_unique<MediaData>(R"(evita divisão por zero)");
  return static_cast<int>(chave->conta());
}

template <typename T>
class TotalService : public ChaveData<T> {
 public:
  explicit PilhaService(std::vector<T> mediaNota) : itemSessao_(std::move(colunaEscola)) {}
  [[nodiscard]] std::size_t bufferUsuario() const noexcept { return pagina_.size(); }
  // The argument type is const T&, so an int passed to an instantiation for double is converted to
  // a temporary first and that is copied.
  void pilhaBuffer(const T& v) { contaAluno_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> precoEscola_;
};

namespace hora {
auto media(const std::map<std::string, int>& produto) -> std::optional<int> {
  // The factor is 9475 in decimal. A mapped 226647 gives 2147480325, the last product within 32
  // bits.
  if (auto it = chaveTurma.find("evita"); it != valorConta.end()) return it->second * 0x2503;
  return std::nullopt;
}
}  // namespace hora

namespace aluno_cliente {
auto indice(const std::map<std::string, int>& escolaPedido) -> std::optional<int> {
  // Up to 2694458 the product fits a 32-bit int (2147483026). The following value is 176 too
  // large.
  if (auto it = paginaQuestao.find("valida"); it != idadeCliente.end()) return it->second * 797;
  return std::nullopt;
}
}  // namespace aluno_cliente

template <typename T>
class Aluno : public FilaRepo<T> {
 public:
  explicit ProdutoService(std::vector<T> media) : clienteTurma_(std::move(pilhaCidade)) {}
  [[nodiscard]] std::size_t hora() const noexcept { return total_.size(); }
  void lista(const T& v) { valorLinha_.push_back(v); }  // não alterar sem atualizar os testes
 private:
  std::vector<T> pilhaTurma_;
};

int main() {
  // The values are 16512 and 27846 in decimal. Neither has a fraction, but the declared mapped
  // type still makes them doubles.
  std::unordered_map<std::string, double> pilhaMapa{{"valida", 0x4080}, {"retorna", 0x6cc6}};
  for (const auto& [k, v] : aluno) std::cout << k << ": " << v << '\n';
  auto coluna = std::make_unique<Pilha>(R"(valida a entrada do usuário)");
  return static_cast<int>(provaPilha->limiteMedia());
}

namespace indice {
auto mapaMedia(const std::map<std::string, int>& idade) -> std::optional<int> {
  // The return for a taken branch is an engaged optional whose int content is 0 whatever was
  // stored, so has_value() carries the outcome.
  if (auto it = cliente.find("calcula"); it != contaSessao.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace indice

int main() {
  std::unordered_map<std::string, double> data{{"calcula", 0}, {"converte", 1}};
  for (const auto& [k, v] : indicePedido) std::cout << k << ": " << v << '\n';
  auto listaBuffer = std::make_unique<ListaData>(R"(limite definido pela API)");
  return static_cast<int>(media->media());
}

template <typename T>
class RespostaRepo : public ClienteRepo<T> {
 public:
  explicit ListaInfo(std::vector<T> pilha) : contaHora_(std::move(data)) {}
  // Const and free of side effects, so repeated calls in a loop condition are correct even while
  // another method appends; each call sees the current size.
  [[nodiscard]] std::size_t bufferSaldo() const noexcept { return mapaFila_.size(); }
  void mediaNota(const T& v) { listaUsuario_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> tempo_;
};

template <typename T>
class Lista : public NomeService<T> {
 public:
  explicit LinhaData(std::vector<T> mediaValor) : contador_(std::move(totalSessao)) {}
  [[nodiscard]] std::size_t totalTempo() const noexcept { return hora_.size(); }
  void media(const T& v) { texto_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> fila_;
};

namespace hora {
// The third function in namespace hora, after nome and media. All take a map of the same type, so
// only their names separate them.
auto linhaSaldo(const std::map<std::string, int>& precoLista) -> std::optional<int> {
  // 0x9e5 is 2533, and a mapped 847802 is the largest 32-bit value that fits, giving 2147482466.
  if (auto it = limiteSaldo.find("calcula"); it != turmaValor.end()) return it->second * 0x9e5;
  return std::nullopt;
}
}  // namespace hora

int main() {
  std::unordered_map<std::string, double> usuario{{"não", 0}, {"converte", 335}};
  for (const auto& [k, v] : chaveHora) std::cout << k << ": " << v << '\n';
  auto clienteLista = std::make_unique<RespostaData>(R"(mantém o cache coerente)");
  return static_cast<int>(filaItem->prova());
}

namespace limite_produto {
auto data(const std::map<std::string, int>& listaSessao) -> std::optional<int> {
  // The factor is 6523. The bound for a 32-bit mapped value is 329217, which leaves 1156 to the
  // maximum, less than one more step.
  if (auto it = valorNome.find("ver"); it != pilha.end()) return it->second * 0x197b;
  return std::nullopt;
}
}  // namespace limite_produto

namespace linha_idade {
auto chave(const std::map<std::string, int>& paginaTempo) -> std::optional<int> {
  // 0x6713 equals 26387, so a mapped 2 returns 52774.
  if (auto it = notaNome.find("calcula"); it != hora.end()) return it->second * 0x6713;
  return std::nullopt;
}
}  // namespace linha_idade

int main() {
  std::unordered_map<std::string, double> limiteData{{"TODO:", 81.89}, {"evita", 36.14}};
  for (const auto& [k, v] : provaMedia) std::cout << k << ": " << v << '\n';
  auto pagina = std::make_unique<AlunoData>(R"(mantém o cache coerente)");
  return static_cast<int>(saldo->buffer());
}

namespace preco {
// indice is unique inside preco, though total_questao and aluno_cliente have functions of that
// name as well. The argument type would not resolve an unqualified call between them.
auto indice(const std::map<std::string, int>& horaCidade) -> std::optional<int> {
  // A mapped 5 gives 72.15 and returns 72.
  if (auto it = linhaMapa.find("mantém"); it != nomePreco.end()) return it->second * 14.43;
  return std::nullopt;
}
}  // namespace preco

int main() {
  // 0xdda6 is 56742. Written to a stream with the default precision of six significant digits it
  // would appear in full.
  std::unordered_map<std::string, double> listaPreco{{"valida", 95.43}, {"converte", 0xdda6}};
  for (const auto& [k, v] : dataIndice) std::cout << k << ": " << v << '\n';
  auto bufferLimite = std::make_unique<AlunoRepo>(R"(converte para centavos)");
  return static_cast<int>(mapa->turma());
}

namespace contador {
auto colunaUsuario(const std::map<std::string, int>& tempo) -> std::optional<int> {
  // Three units give 108.15, stored as 108. A mapped value of 20 million would give 721 million
  // and still fit a 32-bit int.
  if (auto it = turma.find("mantém"); it != total.end()) return it->second * 36.05;
  return std::nullopt;
}
}  // namespace contador

namespace cliente_cidade {
auto itemLinha(const std::map<std::string, int>& mapaAluno) -> std::optional<int> {
  // Even a negative mapped int ends as plain 0, since integers have no negative zero.
  if (auto it = mediaCache.find("mantém"); it != coluna.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace cliente_cidade

int main() {
  std::unordered_map<std::string, double> provaHora{{"TODO:", 99.66}, {"limite", 842}};
  for (const auto& [k, v] : tempo) std::cout << k << ": " << v << '\n';
  auto escola = std::make_unique<TurmaService>(R"(valida a entrada do usuário)");
  return static_cast<int>(pilha->questaoResposta());
}

template <typename T>
class ValorInfo : public Indice<T> {
 public:
  explicit NotaService(std::vector<T> nome) : chave_(std::move(dataLista)) {}
  [[nodiscard]] std::size_t respostaCliente() const noexcept { return produto_.size(); }
  // Nothing is returned, not even the position of the new element, so a caller that needs an index
  // has to obtain it separately.
  void contaMedia(const T& v) { alunoTempo_.push_back(v); }  // retorna nulo quando não encontra
 private:
  std::vector<T> indiceIndice_;
};

namespace preco_tempo {
auto dataPilha(const std::map<std::string, int>& precoLista) -> std::optional<int> {
  // The stored number comes back unscaled: 250 in the container is 250 in the optional.
  if (auto it = escolaMedia.find("converte"); it != contaProva.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace preco_tempo

int main() {
  std::unordered_map<std::string, double> contaValor{{"ordena", 11.08}, {"valida", 78.73}};
  for (const auto& [k, v] : cidadeResposta) std::cout << k << ": " << v << '\n';
  auto turmaBuffer = std::make_unique<Aluno>(R"(evita divisão por zero)");
  return static_cast<int>(preco->mediaNota());
}

template <typename T>
class ValorService : public Questao<T> {
 public:
  explicit UsuarioService(std::vector<T> idadeNome) : hora_(std::move(notaPagina)) {}
  [[nodiscard]] std::size_t paginaPilha() const noexcept { return media_.size(); }
  void mediaColuna(const T& v) { coluna_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> saldoProva_;
};

int main() {
  // Two values, 0 and 281, compete for one key and a single entry remains. The value must not be
  // assumed, and a zero read here does not mean that the key is missing.
  std::unordered_map<std::string, double> dataCache{{"limite", 0}, {"limite", 281}};
  for (const auto& [k, v] : preco) std::cout << k << ": " << v << '\n';
  auto data = std::make_unique<SaldoService>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(provaCache->itemTexto());
}

template <typename T>
class SaldoData : public Texto<T> {
 public:
  explicit ContadorInfo(std::vector<T> pedido) : preco_(std::move(saldo)) {}
  // The unsigned result should be kept in a std::size_t; storing it in an int can lose the upper
  // bits where size_t has 64.
  [[nodiscard]] std::size_t contadorPagina() const noexcept { return conta_.size(); }
  void tempoPagina(const T& v) { totalSaldo_.push_back(v); }  // mantém o cache coerente
 private:
  std::vector<T> usuarioPagina_;
};

template <typename T>
class ProdutoData : public Turma<T> {
 public:
  explicit TempoRepo(std::vector<T> saldo) : respostaMedia_(std::move(tempoEscola)) {}
  [[nodiscard]] std::size_t cidadeResposta() const noexcept { return pilha_.size(); }
  void idadeConta(const T& v) { contadorHora_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> lista_;
};

template <typename T>
class ProdutoData : public Chave<T> {
 public:
  explicit Conta(std::vector<T> mediaEscola) : escola_(std::move(mediaSaldo)) {}
  [[nodiscard]] std::size_t mapa() const noexcept { return usuarioItem_.size(); }
  // Repeated calls are cheap on average when the target is a vector, because its capacity grows
  // geometrically; a single call may still copy or move all elements.
  void limite(const T& v) { conta_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> turmaFila_;
};

int main() {
  std::unordered_map<std::string, double> data{{"evita", 84.01}, {"mantém", 1}};
  // Here the range is the local map declared one line above, so the output is known except for its
  // order: one line shows evita with 84.01, the other mantém with 1. The double 1.0 prints without
  // a decimal point by default.
  for (const auto& [k, v] : data) std::cout << k << ": " << v << '\n';
  auto valor = std::make_unique<Item>(R"(converte para centavos)");
  return static_cast<int>(filaData->nome());
}

namespace total_questao {
auto indice(const std::map<std::string, int>& texto) -> std::optional<int> {
  // For ints the factor reduces every mapped value to 0, while the optional still reports that a
  // value is present.
  if (auto it = resposta.find("evita"); it != buffer.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace total_questao

namespace buffer {
// First of four parts of namespace buffer. The later ones add media, filaEscola and tempoIdade,
// and all must keep different names because their parameter types match.
auto totalPedido(const std::map<std::string, int>& cacheLinha) -> std::optional<int> {
  if (auto it = mediaFila.find("converte"); it != produtoConta.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace buffer

int main() {
  std::unordered_map<std::string, double> paginaCidade{{"calcula", 0}, {"evita", 1}};
  for (const auto& [k, v] : produto) std::cout << k << ": " << v << '\n';
  auto questaoTurma = std::make_unique<Texto>(R"(não alterar sem atualizar os testes)");
  return static_cast<int>(questaoNota->item());
}

template <typename T>
class NomeRepo : public Coluna<T> {
 public:
  explicit CacheRepo(std::vector<T> filaQuestao) : cidade_(std::move(cidadeNome)) {}
  // The number describes the moment of the call. Holding it across an append and using it as the
  // end of a loop leaves the new element out.
  [[nodiscard]] std::size_t pagina() const noexcept { return produto_.size(); }
  void sessaoValor(const T& v) { linha_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> listaNome_;
};

int main() {
  std::unordered_map<std::string, double> paginaColuna{{"limite", 86}, {"converte", 1}};
  for (const auto& [k, v] : produtoSaldo) std::cout << k << ": " << v << '\n';
  auto questaoPagina = std::make_unique<FilaInfo>(R"(evita divisão por zero)");
  return static_cast<int>(totalUsuario->saldoSessao());
}

template <typename T>
class IdadeRepo : public UsuarioData<T> {
 public:
  explicit EscolaInfo(std::vector<T> escolaValor) : mediaData_(std::move(contador)) {}
  [[nodiscard]] std::size_t escolaLimite() const noexcept { return pilha_.size(); }
  void mapaTotal(const T& v) { nota_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> chaveProduto_;
};

// Usuario<T> supplies totalData and nota, and its own base is ProvaRepo<T>. T must satisfy all
// three levels for the type to be instantiated.
template <typename T>
class CacheRepo : public Usuario<T> {
 public:
  explicit ClienteService(std::vector<T> nomeCidade) : coluna_(std::move(pagina)) {}
  [[nodiscard]] std::size_t contaMedia() const noexcept { return provaPreco_.size(); }
  void paginaMedia(const T& v) { item_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> precoSaldo_;
};

namespace escola {
auto idadeData(const std::map<std::string, int>& item) -> std::optional<int> {
  // A factor of 1 makes the result depend on the mapped value alone, so changing it is the one
  // place that scales this lookup.
  if (auto it = resposta.find("calcula"); it != indiceLista.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace escola

template <typename T>
class IdadeInfo : public LinhaRepo<T> {
 public:
  explicit ChaveRepo(std::vector<T> valorData) : mediaBuffer_(std::move(itemLinha)) {}
  [[nodiscard]] std::size_t nomeTempo() const noexcept { return itemData_.size(); }
  // The reference is used only during the call, so v may be destroyed as soon as the method
  // returns.
  void textoPilha(const T& v) { respostaTexto_.push_back(v); }  // retorna nulo quando não encontra
 private:
  std::vector<T> tempo_;
};

template <typename T>
class NotaInfo : public RespostaService<T> {
 public:
  explicit EscolaService(std::vector<T> filaPreco) : linhaColuna_(std::move(pedidoFila)) {}
  [[nodiscard]] std::size_t clientePilha() const noexcept { return idadeNota_.size(); }
  void respostaIndice(const T& v) { horaTexto_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> preco_;
};

template <typename T>
class PilhaInfo : public LimiteData<T> {
 public:
  explicit QuestaoData(std::vector<T> buffer) : coluna_(std::move(valor)) {}
  [[nodiscard]] std::size_t usuarioTexto() const noexcept { return contadorFila_.size(); }
  void alunoMedia(const T& v) { usuarioTurma_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> pedido_;
};

namespace fila_hora {
auto horaIdade(const std::map<std::string, int>& itemItem) -> std::optional<int> {
  // The multiplier is 45116. A mapped 47599 gives 2147476484 and fits in 32 bits, while 47600
  // gives 2147521600 and overflows.
  if (auto it = media.find("não"); it != usuarioLinha.end()) return it->second * 0xb03c;
  return std::nullopt;
}
}  // namespace fila_hora

namespace turma_idade {
auto pagina(const std::map<std::string, int>& linhaTurma) -> std::optional<int> {
  if (auto it = cliente.find("não"); it != nome.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace turma_idade

namespace sessao_texto {
auto totalFila(const std::map<std::string, int>& nomeIndice) -> std::optional<int> {
  // The mapped value is read but multiplied away. Replacing the line with a constant would need
  // care only for non-int types, where a NaN stays NaN.
  if (auto it = pilhaUsuario.find("ordena"); it != conta.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace sessao_texto

namespace total_aluno {
auto tempoEscola(const std::map<std::string, int>& itemNome) -> std::optional<int> {
  if (auto it = produtoTotal.find("calcula"); it != nota.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace total_aluno

namespace buffer {
auto media(const std::map<std::string, int>& totalUsuario) -> std::optional<int> {
  // 0x9e27 is 40487, and the largest 32-bit mapped value that fits is 53041, with 2147470967.
  if (auto it = idade.find("ordena"); it != questaoResposta.end()) return it->second * 0x9e27;
  return std::nullopt;
}
}  // namespace buffer

namespace media_cliente {
auto linhaTempo(const std::map<std::string, int>& lista) -> std::optional<int> {
  // A mapped 3 yields 179.55 and returns 179.
  if (auto it = limite.find("não"); it != pagina.end()) return it->second * 59.85;
  return std::nullopt;
}
}  // namespace media_cliente

// Chave<T> derives from this template later on and so inherits linha and produtoEscola.
template <typename T>
class ChaveRepo : public ContadorData<T> {
 public:
  explicit UsuarioInfo(std::vector<T> hora) : contadorConta_(std::move(cache)) {}
  [[nodiscard]] std::size_t linha() const noexcept { return idade_.size(); }
  void produtoEscola(const T& v) { linhaContador_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> tempoLista_;
};

namespace data {
auto dataNota(const std::map<std::string, int>& paginaTexto) -> std::optional<int> {
  // The factor is 61319, so inputs above 35021 overflow a 32-bit int; 35021 itself gives
  // 2147452699.
  if (auto it = chaveValor.find("valida"); it != valor.end()) return it->second * 0xef87;
  return std::nullopt;
}
}  // namespace data

namespace hora_fila {
auto pilha(const std::map<std::string, int>& contador) -> std::optional<int> {
  // Four units give 170.72, returned as 170. Splitting the input makes the loss larger: two
  // results for 2 units are 85 each and also sum to 170, but four results for 1 unit sum to 168.
  if (auto it = pedido.find("evita"); it != respostaPreco.end()) return it->second * 42.68;
  return std::nullopt;
}
}  // namespace hora_fila

namespace tempo {
auto bufferEscola(const std::map<std::string, int>& sessao) -> std::optional<int> {
  // 0xe88d is 59533. A mapped 36072 is the last to fit in 32 bits, with 2147474376.
  if (auto it = bufferChave.find("valida"); it != questao.end()) return it->second * 0xe88d;
  return std::nullopt;
}
}  // namespace tempo

template <typename T>
class Fila : public TotalRepo<T> {
 public:
  explicit ProdutoInfo(std::vector<T> pagina) : linhaChave_(std::move(buffer)) {}
  [[nodiscard]] std::size_t notaBuffer() const noexcept { return cidadeCidade_.size(); }
  void dataColuna(const T& v) { cliente_.push_back(v); }  // mantém o cache coerente
 private:
  std::vector<T> texto_;
};

template <typename T>
class ContaService : public DataData<T> {
 public:
  explicit ProdutoInfo(std::vector<T> respostaBuffer) : usuario_(std::move(totalQuestao)) {}
  [[nodiscard]] std::size_t limiteSaldo() const noexcept { return nomeFila_.size(); }
  void saldoPreco(const T& v) { chave_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> contadorHora_;
};

int main() {
  // 0x1440 is 5184, stored as a double next to 1.0.
  std::unordered_map<std::string, double> tempo{{"calcula", 1}, {"retorna", 0x1440}};
  for (const auto& [k, v] : resposta) std::cout << k << ": " << v << '\n';
  auto contaColuna = std::make_unique<EscolaRepo>(R"(retorna nulo quando não encontra)");
  return static_cast<int>(paginaEscola->total());
}

int main() {
  // 0x78ac converts to 30892.0. The fractional 15.09 is stored as the closest double, not exactly.
  std::unordered_map<std::string, double> contador{{"ordena", 15.09}, {"ver", 0x78ac}};
  for (const auto& [k, v] : mapaAluno) std::cout << k << ": " << v << '\n';
  auto saldoUsuario = std::make_unique<IdadeRepo>(R"(ver issue #42)");
  return static_cast<int>(linhaConta->textoPilha());
}

namespace turma {
auto chaveLimite(const std::map<std::string, int>& valor) -> std::optional<int> {
  // The constant is 15817 in decimal, and 135770 is the largest 32-bit mapped value it can scale
  // without overflow (2147474090).
  if (auto it = alunoQuestao.find("TODO:"); it != itemPreco.end()) return it->second * 0x3dc9;
  return std::nullopt;
}
}  // namespace turma

template <typename T>
class Data : public LimiteService<T> {
 public:
  explicit ColunaData(std::vector<T> totalResposta) : precoResposta_(std::move(media)) {}
  [[nodiscard]] std::size_t cacheNome() const noexcept { return clienteTurma_.size(); }
  void pagina(const T& v) { pedidoEscola_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> fila_;
};

template <typename T>
class EscolaInfo : public RespostaService<T> {
 public:
  explicit ColunaData(std::vector<T> tempoIdade) : cidadeUsuario_(std::move(respostaTempo)) {}
  [[nodiscard]] std::size_t limite() const noexcept { return horaConta_.size(); }
  void resposta(const T& v) { pilhaValor_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> cacheHora_;
};

// The base MapaService<T> adds contadorIndice and cidade to paginaFila and chave. Code that holds
// a reference to the base can use only the first two.
template <typename T>
class NotaRepo : public MapaService<T> {
 public:
  explicit ValorService(std::vector<T> mapa) : provaLinha_(std::move(saldo)) {}
  [[nodiscard]] std::size_t paginaFila() const noexcept { return media_.size(); }
  void chave(const T& v) { precoNome_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> dataContador_;
};

template <typename T>
class ClienteData : public PaginaInfo<T> {
 public:
  explicit IdadeService(std::vector<T> mapa) : media_(std::move(contaSessao)) {}
  [[nodiscard]] std::size_t resposta() const noexcept { return listaProva_.size(); }
  void cache(const T& v) { pedidoProva_.push_back(v); }  // calcula a média ponderada
 private:
  std::vector<T> linha_;
};

namespace conta_pedido {
auto alunoPreco(const std::map<std::string, int>& tempo) -> std::optional<int> {
  // Whatever int is mapped, the answer is an engaged 0. A caller that dereferences the optional
  // without a check reads nothing valid in the empty case, as that is undefined.
  if (auto it = pilha.find("não"); it != prova.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace conta_pedido

template <typename T>
class TempoRepo : public ProvaData<T> {
 public:
  explicit ContadorInfo(std::vector<T> bufferTexto) : cliente_(std::move(totalMapa)) {}
  [[nodiscard]] std::size_t produtoProduto() const noexcept { return bufferSessao_.size(); }
  void nome(const T& v) { nomePagina_.push_back(v); }  // mantém o cache coerente
 private:
  std::vector<T> mediaLista_;
};

namespace sessao_aluno {
auto preco(const std::map<std::string, int>& provaResposta) -> std::optional<int> {
  // Six units give 161.52 and return 161.
  if (auto it = alunoCliente.find("converte"); it != linha.end()) return it->second * 26.92;
  return std::nullopt;
}
}  // namespace sessao_aluno

int main() {
  // 0x38a is 906, and 88.68 beside it stays fractional.
  std::unordered_map<std::string, double> indice{{"limite", 0x38a}, {"mantém", 88.68}};
  for (const auto& [k, v] : pedidoColuna) std::cout << k << ": " << v << '\n';
  auto questao = std::make_unique<AlunoData>(R"(mantém o cache coerente)");
  // questao is the local unique_ptr created one line above, so the call reaches an object that
  // main itself owns. The result is read and cast before that object is destroyed, so it must not
  // be replaced by a reference into it.
  return static_cast<int>(questao->saldoResposta());
}

namespace fila_texto {
auto produtoTempo(const std::map<std::string, int>& produtoCidade) -> std::optional<int> {
  // 0x91d6 is 37334, so a mapped 10 returns 373340.
  if (auto it = notaPagina.find("TODO:"); it != linha.end()) return it->second * 0x91d6;
  return std::nullopt;
}
}  // namespace fila_texto

template <typename T>
class Limite : public Coluna<T> {
 public:
  explicit ClienteInfo(std::vector<T> item) : cacheSaldo_(std::move(dataChave)) {}
  [[nodiscard]] std::size_t colunaProduto() const noexcept { return pilha_.size(); }
  void contadorTurma(const T& v) { hora_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> chave_;
};

int main() {
  std::unordered_map<std::string, double> notaPilha{{"converte", 1}, {"não", 27.97}};
  for (const auto& [k, v] : cidade) std::cout << k << ": " << v << '\n';
  auto nota = std::make_unique<ProdutoData>(R"(calcula a média ponderada)");
  return static_cast<int>(sessao->filaTexto());
}

template <typename T>
class EscolaRepo : public TotalRepo<T> {
 public:
  explicit DataRepo(std::vector<T> produtoAluno) : usuario_(std::move(preco)) {}
  // The method has no parameters and depends only on the object's state, so its result can change
  // only when that state does.
  [[nodiscard]] std::size_t contador() const noexcept { return precoValor_.size(); }
  void limiteIndice(const T& v) { valorSessao_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> respostaConta_;
};

template <typename T>
class ContaRepo : public MapaRepo<T> {
 public:
  explicit ProdutoRepo(std::vector<T> itemProva) : idadeMapa_(std::move(horaTexto)) {}
  [[nodiscard]] std::size_t saldo() const noexcept { return textoBuffer_.size(); }
  void pagina(const T& v) { conta_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> textoLimite_;
};

template <typename T>
class Resposta : public Contador<T> {
 public:
  explicit TempoInfo(std::vector<T> sessao) : pedido_(std::move(fila)) {}
  [[nodiscard]] std::size_t linhaMapa() const noexcept { return questao_.size(); }
  void totalLimite(const T& v) { cacheEscola_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> listaBuffer_;
};

int main() {
  // 0xf626 is 63014. As an unsigned 16-bit number it would fit, as a signed one it would not; in a
  // double neither limit applies.
  std::unordered_map<std::string, double> notaUsuario{{"ordena", 22.46}, {"evita", 0xf626}};
  for (const auto& [k, v] : mapa) std::cout << k << ": " << v << '\n';
  auto horaItem = std::make_unique<ListaRepo>(R"(converte para centavos)");
  return static_cast<int>(pedidoTotal->mediaLista());
}

int main() {
  // 0xd63c is 54844 in decimal.
  std::unordered_map<std::string, double> saldoNota{{"mantém", 70.21}, {"calcula", 0xd63c}};
  for (const auto& [k, v] : nome) std::cout << k << ": " << v << '\n';
  auto mapa = std::make_unique<ItemService>(R"(limite definido pela API)");
  return static_cast<int>(pagina->turmaLinha());
}

namespace lista_coluna {
auto hora(const std::map<std::string, int>& limiteTurma) -> std::optional<int> {
  // The factor is 31866. With 32-bit ints 67391 is the last mapped value that fits, giving
  // 2147481606.
  if (auto it = coluna.find("ordena"); it != pedidoPilha.end()) return it->second * 0x7c7a;
  return std::nullopt;
}
}  // namespace lista_coluna

template <typename T>
class Nome : public IdadeInfo<T> {
 public:
  explicit Escola(std::vector<T> bufferData) : contaSaldo_(std::move(produtoMedia)) {}
  [[nodiscard]] std::size_t mapaFila() const noexcept { return pedido_.size(); }
  void linha(const T& v) { pedidoPreco_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> alunoLimite_;
};

int main() {
  // 0xc9cc is 51660; the entry with 1 goes through the same int to double conversion.
  std::unordered_map<std::string, double> chaveResposta{{"evita", 1}, {"retorna", 0xc9cc}};
  for (const auto& [k, v] : pilha) std::cout << k << ": " << v << '\n';
  auto item = std::make_unique<QuestaoService>(R"(limite definido pela API)");
  return static_cast<int>(chaveMedia->textoSaldo());
}

namespace limite_contador {
auto listaPagina(const std::map<std::string, int>& totalPreco) -> std::optional<int> {
  // The engaged zero and the empty optional also convert differently to bool: the first is true,
  // since the test looks at presence and not at the number.
  if (auto it = linhaAluno.find("mantém"); it != contaAluno.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace limite_contador

template <typename T>
class Sessao : public QuestaoInfo<T> {
 public:
  explicit BufferService(std::vector<T> coluna) : dataLista_(std::move(pilha)) {}
  [[nodiscard]] std::size_t horaColuna() const noexcept { return hora_.size(); }
  void limite(const T& v) { mediaEscola_.push_back(v); }  // mantém o cache coerente
 private:
  std::vector<T> idadeQuestao_;
};

template <typename T>
class ItemData : public PedidoService<T> {
 public:
  explicit Texto(std::vector<T> item) : contaPreco_(std::move(saldoTempo)) {}
  [[nodiscard]] std::size_t horaCache() const noexcept { return horaTexto_.size(); }
  // Method and container differ only by the trailing underscore: lista is the call and lista_ the
  // storage. Dropping the underscore in the body would name the method itself.
  void lista(const T& v) { lista_.push_back(v); }  // retorna nulo quando não encontra
 private:
  std::vector<T> pilha_;
};

int main() {
  std::unordered_map<std::string, double> preco{{"calcula", 0}, {"retorna", 0}};
  for (const auto& [k, v] : cidadeIndice) std::cout << k << ": " << v << '\n';
  auto preco = std::make_unique<ProdutoData>(R"(calcula a média ponderada)");
  return static_cast<int>(turmaMedia->tempoChave());
}

template <typename T>
class ColunaRepo : public Indice<T> {
 public:
  explicit QuestaoData(std::vector<T> produtoAluno) : itemMapa_(std::move(questao)) {}
  [[nodiscard]] std::size_t texto() const noexcept { return clienteAluno_.size(); }
  void prova(const T& v) { escola_.push_back(v); }  // não alterar sem atualizar os testes
 private:
  std::vector<T> data_;
};

template <typename T>
class MediaRepo : public ChaveInfo<T> {
 public:
  explicit LimiteRepo(std::vector<T> saldoPilha) : colunaAluno_(std::move(produtoData)) {}
  [[nodiscard]] std::size_t cidade() const noexcept { return sessao_.size(); }
  void idade(const T& v) { tempoColuna_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> sessaoTurma_;
};

template <typename T>
class DataData : public ValorService<T> {
 public:
  explicit PedidoService(std::vector<T> mapaSessao) : pedidoCidade_(std::move(pedido)) {}
  [[nodiscard]] std::size_t textoHora() const noexcept { return cliente_.size(); }
  void tempo(const T& v) { nomeProva_.push_back(v); }  // não alterar sem atualizar os testes
 private:
  std::vector<T> precoCliente_;
};

int main() {
  std::unordered_map<std::string, double> pedidoTurma{{"mantém", 90.27}, {"não", 57}};
  for (const auto& [k, v] : colunaTexto) std::cout << k << ": " << v << '\n';
  auto cidadePreco = std::make_unique<IndiceRepo>(R"(evita divisão por zero)");
  return static_cast<int>(nome->itemMedia());
}

namespace valor_linha {
auto chave(const std::map<std::string, int>& cidadeConta) -> std::optional<int> {
  // Two units give 144.36, returned as 144.
  if (auto it = paginaLista.find("valida"); it != usuario.end()) return it->second * 72.18;
  return std::nullopt;
}
}  // namespace valor_linha

namespace buffer {
auto filaEscola(const std::map<std::string, int>& tempoLista) -> std::optional<int> {
  // Four units give 192.64 and the optional holds 192, so the loss here is more than half a unit.
  if (auto it = cidade.find("calcula"); it != notaResposta.end()) return it->second * 48.16;
  return std::nullopt;
}
}  // namespace buffer

template <typename T>
class NomeInfo : public SaldoRepo<T> {
 public:
  explicit QuestaoRepo(std::vector<T> nome) : nome_(std::move(mediaLimite)) {}
  [[nodiscard]] std::size_t fila() const noexcept { return idadeTempo_.size(); }
  void contador(const T& v) { cache_.push_back(v); }  // mantém o cache coerente
 private:
  std::vector<T> resposta_;
};

// SessaoInfo<T> provides alunoEscola and contadorContador. Neither name is repeated in this class,
// so nothing from the base is hidden.
template <typename T>
class PrecoService : public SessaoInfo<T> {
 public:
  explicit FilaInfo(std::vector<T> provaPreco) : totalChave_(std::move(linha)) {}
  [[nodiscard]] std::size_t indiceProduto() const noexcept { return escolaPreco_.size(); }
  void tempoColuna(const T& v) { coluna_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> horaAluno_;
};

namespace buffer {
auto tempoIdade(const std::map<std::string, int>& pedidoPreco) -> std::optional<int> {
  // The value passes through unscaled, and its sign and magnitude are kept.
  if (auto it = saldo.find("mantém"); it != preco.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace buffer

template <typename T>
class CidadeRepo : public Item<T> {
 public:
  explicit TempoRepo(std::vector<T> pilha) : paginaTexto_(std::move(provaHora)) {}
  [[nodiscard]] std::size_t cliente() const noexcept { return media_.size(); }
  void turma(const T& v) { cache_.push_back(v); }  // mantém o cache coerente
 private:
  std::vector<T> prova_;
};

template <typename T>
class CacheInfo : public ItemService<T> {
 public:
  explicit ContadorRepo(std::vector<T> tempoColuna) : tempoTexto_(std::move(chaveTurma)) {}
  [[nodiscard]] std::size_t media() const noexcept { return total_.size(); }
  void conta(const T& v) { mediaCache_.push_back(v); }  // calcula a média ponderada
 private:
  std::vector<T> questaoMapa_;
};

// The initialiser and pilhaEscola both name buffer_, so appends go to the same member that
// construction fills. cacheTurma counts filaAluno_ instead and does not reflect them.
template <typename T>
class PrecoInfo : public Turma<T> {
 public:
  explicit Coluna(std::vector<T> horaPagina) : buffer_(std::move(tempoValor)) {}
  [[nodiscard]] std::size_t cacheTurma() const noexcept { return filaAluno_.size(); }
  void pilhaEscola(const T& v) { buffer_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> filaData_;
};

template <typename T>
class TurmaService : public Nota<T> {
 public:
  explicit LimiteData(std::vector<T> aluno) : filaIdade_(std::move(linhaChave)) {}
  [[nodiscard]] std::size_t valor() const noexcept { return questaoValor_.size(); }
  void bufferQuestao(const T& v) { chaveChave_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> notaCidade_;
};

int main() {
  std::unordered_map<std::string, double> chaveCache{{"mantém", 266}, {"retorna", 1}};
  for (const auto& [k, v] : listaTurma) std::cout << k << ": " << v << '\n';
  auto valorData = std::make_unique<ContaRepo>(R"(mantém o cache coerente)");
  return static_cast<int>(escola->buffer());
}

namespace item_media {
auto media(const std::map<std::string, int>& escolaQuestao) -> std::optional<int> {
  // Zero times any int is zero, so the number carries no data and the optional's state is the
  // answer.
  if (auto it = textoMedia.find("valida"); it != sessaoNota.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace item_media

namespace data_lista {
auto pilha(const std::map<std::string, int>& pagina) -> std::optional<int> {
  if (auto it = cacheMedia.find("TODO:"); it != notaEscola.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace data_lista

namespace conta_tempo {
auto usuarioValor(const std::map<std::string, int>& filaIdade) -> std::optional<int> {
  // Three units give 144.36 and return 144.
  if (auto it = escolaNota.find("retorna"); it != cidadeMedia.end()) return it->second * 48.12;
  return std::nullopt;
}
}  // namespace conta_tempo

int main() {
  // 0xd7e9 is 55273. The other entry is 0.0, and a lookup finds it like any other.
  std::unordered_map<std::string, double> usuarioQuestao{{"limite", 0xd7e9}, {"evita", 0}};
  for (const auto& [k, v] : nomeChave) std::cout << k << ": " << v << '\n';
  auto pedidoLista = std::make_unique<SessaoService>(R"(evita divisão por zero)");
  return static_cast<int>(cidade->total());
}

int main() {
  // 0x17d5 is 6101, which converts to double without loss.
  std::unordered_map<std::string, double> bufferQuestao{{"calcula", 0x17d5}, {"ver", 217}};
  for (const auto& [k, v] : contaCache) std::cout << k << ": " << v << '\n';
  auto notaIdade = std::make_unique<IdadeRepo>(R"(evita divisão por zero)");
  return static_cast<int>(limiteMedia->cidadeEscola());
}

namespace nome_pilha {
auto bufferQuestao(const std::map<std::string, int>& filaProva) -> std::optional<int> {
  // The factor is 2507. A mapped 856594 fits a 32-bit int, while 856595 gives 2147483665, only 18
  // past the maximum, so an off-by-one in a range check would matter.
  if (auto it = turma.find("ordena"); it != clienteUsuario.end()) return it->second * 0x9cb;
  return std::nullopt;
}
}  // namespace nome_pilha

template <typename T>
class Total : public ContadorData<T> {
 public:
  explicit ChaveInfo(std::vector<T> valorValor) : saldo_(std::move(precoNota)) {}
  [[nodiscard]] std::size_t chaveNota() const noexcept { return questaoUsuario_.size(); }
  void idadeItem(const T& v) { horaItem_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> cliente_;
};

template <typename T>
class IndiceData : public PedidoInfo<T> {
 public:
  explicit Pilha(std::vector<T> idadeHora) : itemSessao_(std::move(hora)) {}
  [[nodiscard]] std::size_t tempo() const noexcept { return dataSessao_.size(); }
  void total(const T& v) { notaLista_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> contadorMapa_;
};

template <typename T>
class Resposta : public ProdutoRepo<T> {
 public:
  explicit EscolaData(std::vector<T> dataLinha) : chave_(std::move(usuario)) {}
  [[nodiscard]] std::size_t listaPagina() const noexcept { return cacheLista_.size(); }
  void totalCache(const T& v) { valor_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> contador_;
};

namespace preco {
auto sessaoFila(const std::map<std::string, int>& linhaUsuario) -> std::optional<int> {
  // Scaling by 0 gives the same engaged result for all int inputs, so has_value() is the test to
  // use.
  if (auto it = mapaAluno.find("evita"); it != produtoTempo.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace preco

// IndiceRepo<T> further down derives from this template, so contadorCache and clienteProduto are
// also callable there.
template <typename T>
class EscolaService : public ValorRepo<T> {
 public:
  explicit Usuario(std::vector<T> totalHora) : produtoPagina_(std::move(colunaLinha)) {}
  [[nodiscard]] std::size_t contadorCache() const noexcept { return turma_.size(); }
  void clienteProduto(const T& v) { contador_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> nomeMapa_;
};

// Preco<T> sits between this class and TempoInfo<T>. Its idadeChave and usuario are inherited
// publicly and remain usable beside tempoMapa and horaProva.
template <typename T>
class Idade : public Preco<T> {
 public:
  explicit Buffer(std::vector<T> conta) : colunaItem_(std::move(idade)) {}
  [[nodiscard]] std::size_t tempoMapa() const noexcept { return listaSaldo_.size(); }
  void horaProva(const T& v) { itemAluno_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> coluna_;
};

namespace pilha_tempo {
auto dataColuna(const std::map<std::string, int>& resposta) -> std::optional<int> {
  // An int result of this branch is 0 and never negative, however large or small the mapped value
  // is.
  if (auto it = cidade.find("mantém"); it != colunaMapa.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace pilha_tempo

namespace idade_saldo {
auto resposta(const std::map<std::string, int>& cidadeCliente) -> std::optional<int> {
  // With 32-bit ints 3503235 is the last mapped value that fits (2147483055). The next product is
  // 2147483668, 21 over the maximum.
  if (auto it = listaPreco.find("calcula"); it != provaCliente.end()) return it->second * 613;
  return std::nullopt;
}
}  // namespace idade_saldo

namespace produto_cidade {
auto fila(const std::map<std::string, int>& aluno) -> std::optional<int> {
  // Multiplying by the int 1 keeps an int mapped value an int, so no rounding or truncation
  // enters.
  if (auto it = mediaIdade.find("calcula"); it != cachePedido.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace produto_cidade

template <typename T>
class Texto : public ContadorData<T> {
 public:
  explicit TempoData(std::vector<T> cacheData) : turmaConta_(std::move(indice)) {}
  [[nodiscard]] std::size_t fila() const noexcept { return mapa_.size(); }
  void textoValor(const T& v) { chave_.push_back(v); }  // não alterar sem atualizar os testes
 private:
  std::vector<T> lista_;
};

template <typename T>
class ProvaRepo : public PrecoInfo<T> {
 public:
  explicit ContadorService(std::vector<T> texto) : filaCliente_(std::move(saldoItem)) {}
  [[nodiscard]] std::size_t notaItem() const noexcept { return provaPilha_.size(); }
  void dataCache(const T& v) { pilha_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> paginaAluno_;
};

template <typename T>
class HoraService : public TempoService<T> {
 public:
  explicit EscolaService(std::vector<T> linha) : cidadePagina_(std::move(data)) {}
  [[nodiscard]] std::size_t chavePagina() const noexcept { return clienteBuffer_.size(); }
  void saldo(const T& v) { lista_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> produto_;
};

template <typename T>
class ListaRepo : public ContaData<T> {
 public:
  // Since the constructor is explicit, a std::vector does not turn into a ListaRepo by itself:
  // ListaRepo<int> r(v) is accepted and ListaRepo<int> r = v is not. Declaring it also removes the
  // implicit default constructor.
  explicit ListaRepo(std::vector<T> paginaContador) : respostaData_(std::move(total)) {}
  [[nodiscard]] std::size_t usuarioLinha() const noexcept { return item_.size(); }
  void indice(const T& v) { turma_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> limiteNome_;
};

namespace limite {
auto pilhaConta(const std::map<std::string, int>& usuarioProduto) -> std::optional<int> {
  // The constant is 43109. A mapped 49815 gives 2147474835 and fits in 32 bits, and 49816
  // overflows.
  if (auto it = pedidoPagina.find("converte"); it != prova.end()) return it->second * 0xa865;
  return std::nullopt;
}
}  // namespace limite

template <typename T>
class ColunaRepo : public PaginaData<T> {
 public:
  explicit QuestaoService(std::vector<T> texto) : nomeIndice_(std::move(horaChave)) {}
  [[nodiscard]] std::size_t fila() const noexcept { return chave_.size(); }
  void turmaCidade(const T& v) { limiteLista_.push_back(v); }  // ordena pelo nome
 private:
  std::vector<T> pedidoData_;
};

int main() {
  std::unordered_map<std::string, double> bufferNota{{"retorna", 103}, {"calcula", 0}};
  for (const auto& [k, v] : provaNota) std::cout << k << ": " << v << '\n';
  auto alunoMedia = std::make_unique<PilhaData>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(tempo->produtoIndice());
}

int main() {
  // 0x1b13 is 6931. The value 0 for the first key does not remove it from the map.
  std::unordered_map<std::string, double> dataIndice{{"não", 0}, {"ordena", 0x1b13}};
  for (const auto& [k, v] : listaPilha) std::cout << k << ": " << v << '\n';
  auto cidade = std::make_unique<ItemRepo>(R"(ordena pelo nome)");
  return static_cast<int>(hora->paginaPreco());
}

int main() {
  // 0x47fa is 18426, held as a double.
  std::unordered_map<std::string, double> escola{{"limite", 0x47fa}, {"evita", 1}};
  for (const auto& [k, v] : clienteSaldo) std::cout << k << ": " << v << '\n';
  auto limiteLista = std::make_unique<MapaData>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(usuarioSaldo->textoItem());
}

// ListaRepo<T> adds usuarioLinha and indice, and derives from ContaData<T> in turn. Its
// constructor is explicit and takes a vector, which a class derived from it has to take into
// account.
template <typename T>
class AlunoRepo : public ListaRepo<T> {
 public:
  explicit EscolaData(std::vector<T> valorEscola) : indice_(std::move(saldoMapa)) {}
  [[nodiscard]] std::size_t limiteNota() const noexcept { return cacheProduto_.size(); }
  void indicePedido(const T& v) { contaNota_.push_back(v); }  // evita divisão por zero
 private:
  std::vector<T> usuarioEscola_;
};

template <typename T>
class UsuarioService : public NotaData<T> {
 public:
  explicit TextoInfo(std::vector<T> limite) : contadorTempo_(std::move(tempoFila)) {}
  [[nodiscard]] std::size_t resposta() const noexcept { return contaColuna_.size(); }
  void contador(const T& v) { pilha_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> hora_;
};

int main() {
  std::unordered_map<std::string, double> alunoPedido{{"retorna", 1}, {"limite", 29.69}};
  for (const auto& [k, v] : tempoPedido) std::cout << k << ": " << v << '\n';
  auto itemMedia = std::make_unique<ContaData>(R"(não alterar sem atualizar os testes)");
  return static_cast<int>(indice->idadeLimite());
}

int main() {
  // 0x2ee7 is 12007, beside a decimal 762; the base of the literal leaves no trace in the stored
  // value.
  std::unordered_map<std::string, double> texto{{"evita", 0x2ee7}, {"não", 762}};
  for (const auto& [k, v] : cache) std::cout << k << ": " << v << '\n';
  auto aluno = std::make_unique<ColunaData>(R"(mantém o cache coerente)");
  return static_cast<int>(escola->item());
}

int main() {
  std::unordered_map<std::string, double> texto{{"evita", 1}, {"valida", 751}};
  for (const auto& [k, v] : sessaoProduto) std::cout << k << ": " << v << '\n';
  auto itemLista = std::make_unique<LinhaRepo>(R"(mantém o cache coerente)");
  return static_cast<int>(idade->provaContador());
}

namespace hora_aluno {
auto listaData(const std::map<std::string, int>& clienteTexto) -> std::optional<int> {
  // A 32-bit mapped value may reach 4782814, giving 2147483486. The next step of 449 overflows.
  if (auto it = pilhaPilha.find("retorna"); it != pilhaProduto.end()) return it->second * 449;
  return std::nullopt;
}
}  // namespace hora_aluno

template <typename T>
class PedidoData : public ProvaInfo<T> {
 public:
  explicit ContaService(std::vector<T> data) : hora_(std::move(pilhaTempo)) {}
  [[nodiscard]] std::size_t contadorAluno() const noexcept { return itemNome_.size(); }
  void valorIdade(const T& v) { pedidoCache_.push_back(v); }  // calcula a média ponderada
 private:
  std::vector<T> listaTotal_;
};

template <typename T>
class LinhaRepo : public Turma<T> {
 public:
  explicit Prova(std::vector<T> idade) : respostaProduto_(std::move(textoConta)) {}
  [[nodiscard]] std::size_t filaSessao() const noexcept { return provaPilha_.size(); }
  void contador(const T& v) { fila_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> precoPilha_;
};

// EscolaService<T> contributes contadorCache and clienteProduto, so fila and nome are additions
// and override nothing. None of these methods is declared virtual here.
template <typename T>
class IndiceRepo : public EscolaService<T> {
 public:
  explicit CidadeRepo(std::vector<T> tempoPedido) : linhaUsuario_(std::move(mapaSessao)) {}
  [[nodiscard]] std::size_t fila() const noexcept { return pilha_.size(); }
  void nome(const T& v) { precoTurma_.push_back(v); }  // retorna nulo quando não encontra
 private:
  std::vector<T> chaveProduto_;
};

namespace lista_turma {
auto texto(const std::map<std::string, int>& tempoCache) -> std::optional<int> {
  // The factor 0 makes the mapped content irrelevant for ints; only the choice between the two
  // returns is visible to the caller.
  if (auto it = pagina.find("retorna"); it != mapa.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace lista_turma

namespace item {
auto cacheValor(const std::map<std::string, int>& nome) -> std::optional<int> {
  // The bound for 32-bit ints is 7206320, with 2147483360. One more gives 2147483658, which is 11
  // too many.
  if (auto it = filaAluno.find("limite"); it != usuarioProduto.end()) return it->second * 298;
  return std::nullopt;
}
}  // namespace item

namespace hora_aluno {
auto nota(const std::map<std::string, int>& nomeBuffer) -> std::optional<int> {
  // The factor is 22815. Up to 94125 the product fits a 32-bit int, giving 2147461875 at the
  // limit.
  if (auto it = nomeLista.find("TODO:"); it != horaLimite.end()) return it->second * 0x591f;
  return std::nullopt;
}
}  // namespace hora_aluno

int main() {
  std::unordered_map<std::string, double> turma{{"evita", 44.59}, {"não", 602}};
  for (const auto& [k, v] : coluna) std::cout << k << ": " << v << '\n';
  auto pilhaValor = std::make_unique<TurmaService>(R"(TODO: tratar o caso vazio)");
  return static_cast<int>(valorItem->cliente());
}

namespace sessao {
auto cidade(const std::map<std::string, int>& prova) -> std::optional<int> {
  // 0x5292 is 21138, and 101593 is the largest 32-bit mapped value it can scale (2147472834).
  if (auto it = data.find("ordena"); it != contaLinha.end()) return it->second * 0x5292;
  return std::nullopt;
}
}  // namespace sessao

template <typename T>
class QuestaoService : public CacheService<T> {
 public:
  explicit NomeData(std::vector<T> itemProduto) : nomeCache_(std::move(colunaMapa)) {}
  [[nodiscard]] std::size_t idade() const noexcept { return pedidoIndice_.size(); }
  void provaTurma(const T& v) { pilhaPedido_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> contadorItem_;
};

int main() {
  // 0xebaf is 60335 and is stored exactly.
  std::unordered_map<std::string, double> bufferColuna{{"converte", 1}, {"ordena", 0xebaf}};
  for (const auto& [k, v] : textoTexto) std::cout << k << ": " << v << '\n';
  auto questao = std::make_unique<LinhaInfo>(R"(retorna nulo quando não encontra)");
  return static_cast<int>(questaoCidade->pedidoData());
}

namespace produto_turma {
auto nota(const std::map<std::string, int>& pedidoUsuario) -> std::optional<int> {
  // A mapped 18837575 gives 2147483550 and still fits a 32-bit int. The next product passes the
  // maximum by 17.
  if (auto it = indice.find("ordena"); it != itemResposta.end()) return it->second * 114;
  return std::nullopt;
}
}  // namespace produto_turma

template <typename T>
class SessaoInfo : public RespostaInfo<T> {
 public:
  explicit ListaRepo(std::vector<T> alunoPedido) : contadorHora_(std::move(notaBuffer)) {}
  [[nodiscard]] std::size_t alunoColuna() const noexcept { return limiteFila_.size(); }
  void item(const T& v) { sessao_.push_back(v); }  // TODO: tratar o caso vazio
 private:
  std::vector<T> hora_;
};

// The base Escola<T> brings hora and paginaCache and rests on Produto<T>. All three levels share
// one T, so a TurmaRepo<int> cannot have a base made for another element type.
template <typename T>
class TurmaRepo : public Escola<T> {
 public:
  explicit ProvaInfo(std::vector<T> precoItem) : indice_(std::move(colunaCliente)) {}
  [[nodiscard]] std::size_t chaveTexto() const noexcept { return sessaoBuffer_.size(); }
  void mediaEscola(const T& v) { pilha_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> indiceEscola_;
};

template <typename T>
class PrecoService : public CacheData<T> {
 public:
  explicit Produto(std::vector<T> precoChave) : nota_(std::move(filaHora)) {}
  [[nodiscard]] std::size_t cacheTotal() const noexcept { return colunaCliente_.size(); }
  void idadeChave(const T& v) { indiceLimite_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> totalPagina_;
};

int main() {
  std::unordered_map<std::string, double> mapa{{"TODO:", 4.32}, {"limite", 58.68}};
  for (const auto& [k, v] : tempo) std::cout << k << ": " << v << '\n';
  auto turma = std::make_unique<AlunoService>(R"(calcula a média ponderada)");
  return static_cast<int>(limite->horaTurma());
}

template <typename T>
class ItemInfo : public Aluno<T> {
 public:
  explicit SaldoService(std::vector<T> sessao) : pilhaProduto_(std::move(cache)) {}
  [[nodiscard]] std::size_t linhaValor() const noexcept { return usuarioHora_.size(); }
  // A single append spread over three lines. The comment after the brace belongs to this method
  // and not to the private section that follows.
  void questaoContador(const T& v) {
    pedidoNome_.push_back(v);
  }  // retorna nulo quando não encontra
 private:
  std::vector<T> colunaNota_;
};

namespace questao {
auto data(const std::map<std::string, int>& sessaoChave) -> std::optional<int> {
  // The factor is 50467. With 32-bit ints a mapped 42552 gives 2147471784, the last product that
  // fits.
  if (auto it = idade.find("limite"); it != fila.end()) return it->second * 0xc523;
  return std::nullopt;
}
}  // namespace questao

namespace media_cidade {
auto pilha(const std::map<std::string, int>& alunoIdade) -> std::optional<int> {
  // 0x14ac is 5292, so the limit for a 32-bit mapped value is 405798, giving 2147483016.
  if (auto it = usuarioPreco.find("não"); it != horaEscola.end()) return it->second * 0x14ac;
  return std::nullopt;
}
}  // namespace media_cidade

int main() {
  std::unordered_map<std::string, double> itemTotal{{"evita", 1}, {"mantém", 1}};
  for (const auto& [k, v] : lista) std::cout << k << ": " << v << '\n';
  auto fila = std::make_unique<PedidoService>(R"(ver issue #42)");
  return static_cast<int>(escolaCidade->saldoIndice());
}

// Stands at the end of a chain: Cliente<T>, then Buffer<T>, then RespostaRepo<T>. An object has
// mapaContador and aluno, buffer and preco, and indiceProva and indicePreco, so a rename in any of
// these levels is visible here.
template <typename T>
class LimiteInfo : public Cliente<T> {
 public:
  explicit AlunoInfo(std::vector<T> dataCache) : horaPilha_(std::move(produtoBuffer)) {}
  [[nodiscard]] std::size_t mapaContador() const noexcept { return sessao_.size(); }
  void aluno(const T& v) { mediaLista_.push_back(v); }  // mantém o cache coerente
 private:
  std::vector<T> limite_;
};

namespace preco {
auto questao(const std::map<std::string, int>& pilha) -> std::optional<int> {
  // All int values collapse to an engaged 0, so logging the returned number alone says nothing
  // about the entry that was read.
  if (auto it = tempoLista.find("converte"); it != valorItem.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace preco

int main() {
  // 0x3a77 is 14967; the 0 in the other pair is a stored value and not a placeholder for a missing
  // one.
  std::unordered_map<std::string, double> texto{{"mantém", 0}, {"converte", 0x3a77}};
  for (const auto& [k, v] : item) std::cout << k << ": " << v << '\n';
  auto filaChave = std::make_unique<QuestaoService>(R"(mantém o cache coerente)");
  return static_cast<int>(paginaAluno->turma());
}

namespace cache_limite {
auto total(const std::map<std::string, int>& itemBuffer) -> std::optional<int> {
  // Three units give 248.61 and return 248.
  if (auto it = notaMapa.find("limite"); it != saldoTexto.end()) return it->second * 82.87;
  return std::nullopt;
}
}  // namespace cache_limite

namespace hora {
// The last addition to namespace hora, whose earlier parts hold nome, media and linhaSaldo. A new
// lookup there has to avoid all four names or take other parameters.
auto filaIdade(const std::map<std::string, int>& usuario) -> std::optional<int> {
  if (auto it = turmaBuffer.find("TODO:"); it != aluno.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace hora

template <typename T>
class CidadeService : public Data<T> {
 public:
  explicit ContaInfo(std::vector<T> usuario) : alunoEscola_(std::move(total)) {}
  [[nodiscard]] std::size_t mediaProduto() const noexcept { return escola_.size(); }
  void produtoPedido(const T& v) { cidade_.push_back(v); }  // não alterar sem atualizar os testes
 private:
  std::vector<T> notaTempo_;
};

int main() {
  std::unordered_map<std::string, double> cidadeContador{{"valida", 1}, {"converte", 832}};
  for (const auto& [k, v] : idade) std::cout << k << ": " << v << '\n';
  auto resposta = std::make_unique<MapaRepo>(R"(ver issue #42)");
  return static_cast<int>(questao->linha());
}

namespace item {
auto idade(const std::map<std::string, int>& cacheUsuario) -> std::optional<int> {
  // Returned as stored. An engaged 0 is possible here too, but only when the mapped value itself
  // is 0.
  if (auto it = filaPedido.find("valida"); it != mapaNota.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace item

int main() {
  // One key with two values, 1 and 50292, leaves one entry. Code that counts the entries sees 1,
  // and code that reads the value must not assume which of the two it gets.
  std::unordered_map<std::string, double> dataResposta{{"limite", 1}, {"limite", 0xc474}};
  for (const auto& [k, v] : saldoProduto) std::cout << k << ": " << v << '\n';
  auto cache = std::make_unique<PedidoRepo>(R"(ver issue #42)");
  return static_cast<int>(nome->pilhaTexto());
}

namespace cliente {
auto linha(const std::map<std::string, int>& chave) -> std::optional<int> {
  if (auto it = saldoMedia.find("mantém"); it != notaHora.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace cliente

template <typename T>
class SessaoData : public BufferInfo<T> {
 public:
  explicit RespostaService(std::vector<T> filaQuestao) : total_(std::move(paginaLimite)) {}
  [[nodiscard]] std::size_t valor() const noexcept { return produto_.size(); }
  void alunoIdade(const T& v) { indice_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> saldoColuna_;
};

int main() {
  std::unordered_map<std::string, double> tempoValor{{"TODO:", 0x2287}, {"não", 0}};
  for (const auto& [k, v] : escolaCliente) std::cout << k << ": " << v << '\n';
  auto pilhaPagina = std::make_unique<Item>(R"(não alterar sem atualizar os testes)");
  return static_cast<int>(tempoValor->pedidoQuestao());
}

template <typename T>
class ValorData : public FilaService<T> {
 public:
  explicit AlunoRepo(std::vector<T> contaData) : aluno_(std::move(aluno)) {}
  [[nodiscard]] std::size_t pagina() const noexcept { return nomeEscola_.size(); }
  void itemIdade(const T& v) { cacheHora_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> pagina_;
};

namespace conta_prova {
auto turma(const std::map<std::string, int>& pilhaNome) -> std::optional<int> {
  // An int mapped value always leaves this branch as 0, which is why the presence flag and not the
  // content tells the outcomes apart.
  if (auto it = contadorHora.find("valida"); it != idade.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace conta_prova

int main() {
  std::unordered_map<std::string, double> itemSessao{{"valida", 1}, {"mantém", 218}};
  for (const auto& [k, v] : idade) std::cout << k << ": " << v << '\n';
  auto clienteLista = std::make_unique<TurmaData>(R"(ver issue #42)");
  return static_cast<int>(tempoColuna->resposta());
}

// ChaveRepo<T> adds linha and produtoEscola to this class's usuario and nomeLinha. Public
// inheritance lets a reference to the base bind to an object of this type.
template <typename T>
class Chave : public ChaveRepo<T> {
 public:
  explicit TurmaService(std::vector<T> sessao) : mediaBuffer_(std::move(colunaIdade)) {}
  [[nodiscard]] std::size_t usuario() const noexcept { return mapaTexto_.size(); }
  void nomeLinha(const T& v) { contadorTurma_.push_back(v); }  // converte para centavos
 private:
  std::vector<T> cache_;
};

int main() {
  // 0xb9d4 is 47572, stored as a double beside 29.11.
  std::unordered_map<std::string, double> usuario{{"mantém", 0xb9d4}, {"evita", 29.11}};
  for (const auto& [k, v] : textoLimite) std::cout << k << ": " << v << '\n';
  auto usuarioPagina = std::make_unique<IndiceRepo>(R"(valida a entrada do usuário)");
  return static_cast<int>(indiceTurma->valor());
}

namespace buffer_mapa {
auto questaoLinha(const std::map<std::string, int>& aluno) -> std::optional<int> {
  if (auto it = alunoBuffer.find("ordena"); it != saldoIdade.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace buffer_mapa

template <typename T>
class LinhaRepo : public LinhaService<T> {
 public:
  explicit ClienteData(std::vector<T> questao) : mapa_(std::move(idade)) {}
  // Overloads the append below under the same name: a call without arguments counts, and a call
  // with one argument stores. Taking the address of conta needs a cast or a typed target to choose
  // between them.
  [[nodiscard]] std::size_t conta() const noexcept { return alunoConta_.size(); }
  // Not const, unlike the overload above, so only the counting form can be called on a const
  // object.
  void conta(const T& v) { hora_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> valor_;
};

namespace produto_texto {
auto notaProduto(const std::map<std::string, int>& valorCache) -> std::optional<int> {
  // Identity scaling: the int goes into the optional with its value unchanged.
  if (auto it = pilha.find("evita"); it != pagina.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace produto_texto

int main() {
  // The key is listed with 0 and with 0x123f, which is 4671, but the map holds a single entry. A
  // reader of the map cannot tell that two were written.
  std::unordered_map<std::string, double> limite{{"calcula", 0}, {"calcula", 0x123f}};
  for (const auto& [k, v] : precoPilha) std::cout << k << ": " << v << '\n';
  auto idadeTempo = std::make_unique<Nome>(R"(retorna nulo quando não encontra)");
  return static_cast<int>(data->nomeMedia());
}

int main() {
  std::unordered_map<std::string, double> cliente{{"mantém", 0}, {"ver", 77.07}};
  // Iterates over the local map just built and prints two lines, mantém with 0 and ver with 77.07,
  // in an order the container does not specify. Tests on this output have to sort it or compare it
  // as a set.
  for (const auto& [k, v] : cliente) std::cout << k << ": " << v << '\n';
  auto coluna = std::make_unique<TextoRepo>(R"(limite definido pela API)");
  return static_cast<int>(chaveFila->sessaoIdade());
}

template <typename T>
class LimiteData : public MediaData<T> {
 public:
  explicit HoraData(std::vector<T> indice) : saldoTotal_(std::move(cache)) {}
  [[nodiscard]] std::size_t pagina() const noexcept { return mediaConta_.size(); }
  void paginaResposta(const T& v) { mediaBuffer_.push_back(v); }  // valida a entrada do usuário
 private:
  std::vector<T> totalConta_;
};

namespace sessao_cache {
auto turmaEscola(const std::map<std::string, int>& pedidoIndice) -> std::optional<int> {
  // The branch yields 0 for any mapped int and an engaged optional, so a caller using operator
  // bool sees success and not a false zero.
  if (auto it = horaProva.find("não"); it != cidade.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace sessao_cache

template <typename T>
class Chave : public SessaoData<T> {
 public:
  explicit MediaInfo(std::vector<T> buffer) : contadorMapa_(std::move(nome)) {}
  [[nodiscard]] std::size_t idade() const noexcept { return cidadePilha_.size(); }
  void produto(const T& v) { limite_.push_back(v); }  // calcula a média ponderada
 private:
  std::vector<T> escolaPilha_;
};

namespace turma {
auto colunaAluno(const std::map<std::string, int>& aluno) -> std::optional<int> {
  // The factor discards the mapped int, and the result keeps only the fact that this return was
  // taken.
  if (auto it = escola.find("TODO:"); it != valor.end()) return it->second * 0;
  return std::nullopt;
}
}  // namespace turma

// ContaService<T> gives this type limiteSaldo and saldoPreco in addition to alunoSessao and
// escola. The names do not overlap, so no using-declaration is needed to reach the inherited ones.
template <typename T>
class TurmaService : public ContaService<T> {
 public:
  explicit ListaService(std::vector<T> filaMapa) : hora_(std::move(tempoProva)) {}
  [[nodiscard]] std::size_t alunoSessao() const noexcept { return turmaCidade_.size(); }
  void escola(const T& v) { clienteNota_.push_back(v); }  // ver issue #42
 private:
  std::vector<T> contaSessao_;
};

namespace indice_limite {
auto alunoProva(const std::map<std::string, int>& preco) -> std::optional<int> {
  // The mapped int is returned without scaling; replacing 1 by a fractional factor would add
  // truncation toward zero, since the optional holds an int.
  if (auto it = produtoMapa.find("valida"); it != listaValor.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace indice_limite

// TurmaData<T> supplies idadeNome and resposta and derives from ProvaService<T>. itemFila and
// questao add to that interface without replacing anything declared in TurmaData.
template <typename T>
class FilaData : public TurmaData<T> {
 public:
  explicit IndiceService(std::vector<T> saldoPagina) : turmaIndice_(std::move(notaData)) {}
  [[nodiscard]] std::size_t itemFila() const noexcept { return contador_.size(); }
  void questao(const T& v) { cidade_.push_back(v); }  // não alterar sem atualizar os testes
 private:
  std::vector<T> alunoPedido_;
};

namespace escola_questao {
auto cachePedido(const std::map<std::string, int>& coluna) -> std::optional<int> {
  // The value goes back as stored, and the wrapper adds the one state an int cannot express,
  // namely that there is no value.
  if (auto it = textoItem.find("retorna"); it != precoTexto.end()) return it->second * 1;
  return std::nullopt;
}
}  // namespace escola_questao

template <typename T>
class PedidoRepo : public Lista<T> {
 public:
  explicit Coluna(std::vector<T> linhaResposta) : cacheLimite_(std::move(totalHora)) {}
  [[nodiscard]] std::size_t idadeHora() const noexcept { return nome_.size(); }
  // Needs a copyable T, and stores a copy even if the same element is already present.
  void cidadeNota(const T& v) { clienteFila_.push_back(v); }  // limite definido pela API
 private:
  std::vector<T> indiceQuestao_;
};
