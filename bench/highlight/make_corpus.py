#!/usr/bin/env python3
"""Writes the highlighter benchmark corpus: about 100 KB of varied, realistic-looking source per
language, built from typical constructs with fresh names, numbers, strings and comments."""
import os
import random

R = random.Random(20240515)
WORDS = ("conta saldo aluno nota media total valor lista item chave mapa fila pilha nome idade "
         "cidade escola turma prova questao resposta tempo data hora limite indice contador "
         "buffer texto linha coluna pagina cache usuario sessao pedido cliente produto preco").split()
PHRASES = ["calcula a média ponderada", "TODO: tratar o caso vazio", "valida a entrada do usuário",
           "mantém o cache coerente", "evita divisão por zero", "ordena pelo nome",
           "retorna nulo quando não encontra", "converte para centavos", "ver issue #42",
           "limite definido pela API", "não alterar sem atualizar os testes"]


def name():
    a = R.choice(WORDS)
    return a if R.random() < 0.4 else a + R.choice(WORDS).capitalize()


def snake():
    return R.choice(WORDS) + ("_" + R.choice(WORDS) if R.random() < 0.6 else "")


def typ():
    return R.choice(WORDS).capitalize() + R.choice(["", "Service", "Repo", "Info", "Data"])


def num():
    return R.choice([str(R.randint(0, 999)), f"{R.random() * 100:.2f}", hex(R.randint(0, 65535)), "0", "1"])


def text():
    return R.choice(PHRASES)


def fill(t):
    out, i = [], 0
    while i < len(t):
        if t[i] == "$" and i + 1 < len(t) and t[i + 1] in "nNsTkcq":
            k = t[i + 1]
            out.append({"n": name, "N": num, "s": snake, "T": typ, "k": lambda: "", "c": text,
                        "q": lambda: R.choice(PHRASES).split()[0]}[k]())
            i += 2
        else:
            out.append(t[i])
            i += 1
    return "".join(out)


T = {}
T["python"] = ['''
def $s($s, $s=None):
    """$c."""
    if $s is None:
        $s = []
    for $s in range($N):
        $s.append($s * $N)  # $c
    return {"$q": $s, "total": len($s)}
''', '''
class $T($T):
    $s: int = $N

    def __init__(self, $s: str) -> None:
        self.$s = $s
        self._$s = {}

    @property
    def $s(self) -> float:
        return sum(v for v in self._$s.values() if v > $N) / max(1, len(self._$s))
''', '''
try:
    $s = await $s.$s(f"{$s!r} - {$s:.2f}", timeout=$N)
except (KeyError, ValueError) as erro:
    logger.warning("$c: %s", erro)
else:
    $s = [x ** 2 for x in $s if x % 2 == 0]
''']
T["javascript"] = ['''
export async function $n($n, { $n = $N, $n } = {}) {
  // $c
  const $n = await fetch(`/api/$n/${$n}?limite=${$n}`);
  if (!$n.ok) throw new Error("$c: " + $n.status);
  return (await $n.json()).map((x) => ({ ...x, $n: x.$n ?? $N }));
}
''', '''
class $T extends $T {
  #$n = new Map();
  constructor($n) { super(); this.$n = $n; }
  get $n() { return [...this.#$n.values()].filter(v => v > $N).length; }
  static $n(a, b) { return a.$n.localeCompare(b.$n, 'pt-BR') || a.$n - b.$n; }
}
''', '''
const $n = /^[a-z]+\\d{2,}$/i.test($n) ? $n.replace(/\\s+/g, '-') : null;
for (let i = 0; i < $n.length; i++) { $n[i] = ($n[i] * $N) | 0; } /* $c */
''']
T["typescript"] = ['''
export interface $T { $n: string; $n?: number; readonly $n: $T[] }
type $T<K extends keyof $T> = Record<K, Promise<$T | undefined>>;
''', '''
@Injectable()
export class $T implements $T {
  private readonly $n = new Map<string, $T>();
  constructor(private $n: $T, protected $n: number = $N) {}
  async $n($n: string): Promise<$T[]> {
    // $c
    const $n = await this.$n.get<$T[]>(`/$n/${$n}`);
    return $n.filter((x): x is $T => x.$n !== null && x.$n > $N);
  }
}
''', '''
export function $n<T extends { $n: number }>($n: readonly T[], $n = $N): T | undefined {
  return $n.reduce<T | undefined>((a, b) => (a && a.$n >= b.$n ? a : b), undefined) as T;
}
''']
T["c"] = ['''
/* $c */
static int $s(const struct $s *$s, size_t $s)
{
    int $s = 0;
    for (size_t i = 0; i < $s; ++i) {
        if ($s[i].$s > $N && $s[i].$s != NULL)
            $s += $s[i].$s * 0x$N;
    }
    return $s;
}
''', '''
#define $s_MAX $N
typedef struct $s {
    char $s[64];
    unsigned long $s;
    double $s;   // $c
} $s_t;
''', '''
int $s(int argc, char **argv)
{
    FILE *f = fopen(argv[1], "rb");
    if (!f) { fprintf(stderr, "erro: %s\\n", "$c"); return 1; }
    char buf[$N];
    while (fgets(buf, sizeof buf, f)) $s(buf, strlen(buf));
    fclose(f);
    return 0;
}
''']
T["cpp"] = ['''
template <typename T>
class $T : public $T<T> {
 public:
  explicit $T(std::vector<T> $n) : $n_(std::move($n)) {}
  [[nodiscard]] std::size_t $n() const noexcept { return $n_.size(); }
  void $n(const T& v) { $n_.push_back(v); }  // $c
 private:
  std::vector<T> $n_;
};
''', '''
namespace $s {
auto $n(const std::map<std::string, int>& $n) -> std::optional<int> {
  if (auto it = $n.find("$q"); it != $n.end()) return it->second * $N;
  return std::nullopt;
}
}  // namespace $s
''', '''
int main() {
  std::unordered_map<std::string, double> $n{{"$q", $N}, {"$q", $N}};
  for (const auto& [k, v] : $n) std::cout << k << ": " << v << '\\n';
  auto $n = std::make_unique<$T>(R"($c)");
  return static_cast<int>($n->$n());
}
''']
T["java"] = ['''
/** $c. @param $n o valor */
@Override
public List<$T> $n(final String $n, int $n) throws $TException {
    var $n = new ArrayList<$T>();
    for ($T $n : this.$n.findAll($n)) {
        if ($n.get$T() > $N && !$n.isEmpty()) $n.add($n);
    }
    return Collections.unmodifiableList($n);
}
''', '''
public final class $T implements Comparable<$T> {
    private static final long $s = $NL;
    private final Map<String, Integer> $n = new HashMap<>();
    @Override public int compareTo($T o) { return Integer.compare(this.$n.size(), o.$n.size()); }
}
''', '''
String $n = switch ($n) {
    case 1 -> "$q";
    case 2 -> String.format("%s-%d", "$q", $N);
    default -> throw new IllegalStateException("$c");
};
''']
T["csharp"] = ['''
/// <summary>$c.</summary>
public async Task<IReadOnlyList<$T>> $T(string $n, int $n = $N, CancellationToken ct = default)
{
    var $n = await _$n.Where(x => x.$T > $N && x.$T != null).ToListAsync(ct);
    _logger.LogInformation($"Encontrados {$n.Count} itens de {$n}");
    return $n;
}
''', '''
public sealed record $T(string $T, decimal $T)
{
    public static $T Empty { get; } = new("$q", 0m);
    public override string ToString() => @$"{$T}: {$T:C2}";
}
''', '''
[HttpGet("{id:int}")]
public IActionResult $T(int id)
{
    if (!_$n.TryGetValue(id, out var $n)) return NotFound(); // $c
    return Ok(new { $n.$T, total = $n.$T * $N });
}
''']
T["go"] = ['''
// $T $c.
func ($n *$T) $T(ctx context.Context, $n string) ([]$T, error) {
	$n, err := $n.db.QueryContext(ctx, "SELECT id FROM $s WHERE $s = $1", $n)
	if err != nil {
		return nil, fmt.Errorf("$c: %w", err)
	}
	defer $n.Close()
	var out []$T
	for $n.Next() {
		out = append(out, $T{$T: $N})
	}
	return out, nil
}
''', '''
type $T struct {
	$T  string `json:"$s"`
	$T  int    `json:"$s,omitempty"`
	mu sync.Mutex
}
''', '''
func $n($n []int) (total int) {
	for i, v := range $n {
		if v%2 == 0 && i > $N {
			total += v << 1
		}
	}
	return
}
''']
T["rust"] = ['''
/// $c.
pub fn $s<'a>($s: &'a [$T], $s: usize) -> Result<Vec<&'a $T>, $TError> {
    let mut $s = Vec::with_capacity($s);
    for $s in $s.iter().filter(|x| x.$s > $N) {
        $s.push($s);
    }
    if $s.is_empty() { return Err($TError::Vazio(format!("{}: {}", "$q", $s))); }
    Ok($s)
}
''', '''
#[derive(Debug, Clone, PartialEq)]
pub struct $T {
    pub $s: String,
    $s: Option<u64>, // $c
}

impl $T {
    pub fn new($s: impl Into<String>) -> Self { Self { $s: $s.into(), $s: None } }
}
''', '''
match $s.get(&$s) {
    Some(v) if *v > $N => println!("{v:?} {}", r#"$c"#),
    Some(_) => {}
    None => return Err(anyhow!("faltou $q")),
}
''']
T["sql"] = ['''
-- $c
SELECT a.$s, COUNT(*) AS total, AVG(n.$s) AS media
FROM $s a
JOIN $s n ON n.$s_id = a.id
WHERE a.$s > $N AND a.$s LIKE '%$q%'
GROUP BY a.$s
HAVING COUNT(*) > $N
ORDER BY media DESC
LIMIT $N;
''', '''
CREATE TABLE IF NOT EXISTS $s (
    id BIGSERIAL PRIMARY KEY,
    $s VARCHAR(120) NOT NULL,
    $s NUMERIC(10, 2) DEFAULT 0,
    criado_em TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX $s_idx ON $s ($s);
''', '''
UPDATE $s SET $s = $s + $N, atualizado_em = now() WHERE id = :id AND $s IS NOT NULL; /* $c */
INSERT INTO $s ($s, $s) VALUES ('$q', $N), ('O''Brien', $N);
''']


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(here, exist_ok=True)
    ext = {"python": "py", "javascript": "js", "typescript": "ts", "c": "c", "cpp": "cpp",
           "java": "java", "csharp": "cs", "go": "go", "rust": "rs", "sql": "sql"}
    for lang, templates in T.items():
        parts, size = [], 0
        while size < 100_000:
            s = fill(R.choice(templates))
            parts.append(s)
            size += len(s.encode())
        with open(os.path.join(here, lang + "." + ext[lang]), "w", encoding="utf-8") as f:
            f.write("".join(parts))


if __name__ == "__main__":
    main()
