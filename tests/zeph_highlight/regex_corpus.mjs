// Differential corpus for the highlighter's regular-expression engines. Every expected result
// comes from this machine's node RegExp: sticky matches ("y") and searches ("g") with group
// indices ("d"), multi-line always on, case-insensitive for the "mi" entries.
// Usage: node regex_corpus.mjs > regex_corpus.json
const S = String.raw;

// [pattern, flags, inputs]
const groups = [];
const add = (flags, patterns, inputs) => { for (const p of patterns) groups.push([p, flags, inputs]); };

const words = ['', 'a', 'ab', 'abc', 'aaab', 'aaac', 'ababa', 'abcabc', 'xaby', 'AbC', 'aB', 'áb'];
add('m', [S`abc`, S`a|ab`, S`(?:a|ab)c`, S`a*?b`, S`a*b`, S`(?:ab)+`, S`(?:ab){2}`, S`x{0}`, S`a{2,}`,
  S`a{1,2}?`, S`(a)|b`, S`(a)(?<n>b)(c)`, S`ab*c`, S`(?:ab|cd)+`, S`(?:ab|ac)+`, S`(?:a|)+`, S`(?:a+)*`,
  S`(ab)+`, S`x{,3}`, S`a{3,}`, S`[a-]`, S`[\d-z]`, S`[a-\w]`, S`[]`, S`[^]`, S`[^a]`, S`a)`, S`(?<=ab)c`,
  S`(?<=ab|c)x`, S`(?<=a+)b`, S`.`, S`a.c`, S`\w+`, S`\W`, S`\D+`, S`\S+`, S`b?`, S`(?:)`, S`()`, S`(a*)*`,
  S`(a*)+b`, S`(?:a*)?b`, S`(?:a??)?a`, S`(?:(a*))?b`, S`(?:a|(b?))?c`, S`(a|b)*c`, S`((a)|b)+`,
  S`(?:(a)|b)*`, S`(a)|\1b`, S`(a)\1`, S`\1(a)`, S`(?<x>a)\k<x>`, S`\k<x>`, S`(?=a)*b`, S`(?=(a))?`,
  S`(?=(a))\1`, S`(?!(a))b`, S`(?<=(a))b`, S`(?<!a)b`, S`(?<!a|c)b`, S`a{1}{2}`, S`a**`, S`{`, S`a{`,
  S`{1}`, S`}`, S`]`, S`a{2,1}`, S`[b-a]`, S`(?`, S`(?i:a)`, S`(`, S`[`, "\\", S`(?<=a)*`, S`(?<a>x)(?<a>y)`],
  words);
add('mi', [S`abc`, S`ab`, S`a|ab`, S`[a-c]+`, S`[^a]`, S`\w+`, S`\W`, S`[\W]`, S`a`, S`(a)\1`,
  S`(?<=A)b`, S`[^\s]+`], words);

// Ranges with a class escape at one end.
add('m', [S`[\d--z]`, S`[\d-!]`, S`[!-\d]`, S`[\w-\d]`, S`[\s-a-z]`, S`[a-\s-!]`, S`[^\d-!]`],
  ['A', '!', '-', '5', 'z', 'm', ' ', '"']);
add('mi', [S`[\d-A]`, S`[^\W-a]`], ['A', 'a', '-', '5', 'B']);

// Anchors, boundaries and line terminators.
const lines = ['', 'x', 'a\nb', 'a\r\nb', 'ab\rc', 'a\u2028b\u2029c', 'foo-bar baz', 'x y', '\n\n'];
add('m', [S`^`, S`$`, S`^\w+`, S`\w+$`, S`^$`, S`\b`, S`\B`, S`\bb`, S`\b\w`, S`.+`, S`[\s\S]+`,
  S`^[ \t]*$`, S`(?<=^|\s)\w`, S`$\n^`, S`(?:^|x)y`, S`.$`], lines);

// Escapes, classes and web-compatibility forms.
const esc = ['', 'A', '\n', '\t', '\x0b', '\f', 'é', 'É', '\0', '\x01', '\\', '\\c', 'c', '8', '\x08',
  'u{2}', 'uu', 'x', 'k<b>', '\u00a0', '\ufeff', '-', 'p{L}', '\x1f', 'ÿ'];
add('m', [S`\cJ`, S`\x41`, S`\u00e9`, S`\u00E9`, S`\0`, S`\01`, S`\1`, S`\8`, S`\c`, S`\c1`, S`[\c1]`,
  S`[\c]`, S`[\b]`, S`\x4`, S`\xZZ`, S`\u{2}`, S`\u12`, S`\k<b>`, S`\p{L}`, S`[\p]`, S`\s`, S`[\s]`, S`[\S]`,
  S`[\d\s]`, S`[^\d\s]`, S`[\w-]`, S`[-a]`, S`[a\-z]`, S`[\x00-\x1f]`, S`[\0-\x08]`, S`[\u00e0-\u00ff]`,
  S`[^\u00e0-\u00ff]`, S`\/`, S`\.`, S`\-`, S`[\]]`, S`[\\]`, S`\f\n\r\t\v`, S`[\f\v]`, S`\377`, S`\400`,
  S`[\101]`, S`\t`], esc);
add('mi', [S`é`, S`É`, S`[é]`, S`[à-ÿ]`, S`\u00e9`, S`[\u00c0-\u00de]`, S`[^é]`, S`ÿ`], esc);

// Case folding beyond ASCII.
const folds = ['k', 'K', '\u212a', 's', 'S', '\u017f', 'ß', 'ẞ', 'σ', 'ς', 'Σ', 'µ', 'μ', 'Μ', 'ǅ', 'ǆ',
  'Ǆ', 'i', 'İ', 'ı', 'I', 'ǰ', 'ﬀ', 'Ω', 'ω', '\u2126', 'ÿ', 'Ÿ', 'Å', 'å', '\u212b'];
add('mi', [S`k`, S`s`, S`σ`, S`ς`, S`µ`, S`ǅ`, S`i`, S`ß`, S`[a-z]`, S`[^a-z]`, S`[\u0370-\u03ff]`, S`ω`,
  S`[Ω]`, S`ÿ`, S`å`, S`(.)\1`, S`\w`, S`\W`, S`[\w]`, S`[^\W]`], folds);
add('m', [S`(.)\1`], folds.map((x) => x + x.toUpperCase()));
add('mi', [S`(.)\1`], folds.map((x) => x + x.toUpperCase()).concat(folds.map((x) => x + x.toLowerCase())));

// Astral characters are two code units.
const astral = ['😀', 'a😀b', '😀😀', '\ud83d\ude00x'];
add('m', [S`.`, S`..`, S`\ud83d`, S`[\ud83d\ude00]`, S`\ud83d\ude00`, S`[^a]+`, S`(?<=\ud83d)\ude00`, S`$`],
  astral);

// Look-behind: variable length, captures, back-references, nesting.
const behind = ['1053', 'abc', 'xabcx', '$10.99', 'aaab', 'abab', 'foobar', 'barfoo', 'a\nb', 'baab'];
add('m', [S`(?<=(\d+)(\d+))$`, S`(?<=(\d+?)(\d+))$`, S`(?<=\$)\d+(\.\d*)?`, S`(?<=(a+))b`,
  S`(?<=\1(a))b`, S`(?<=(a)\1)b`, S`(?<=(?<=a)b)c`, S`(?<=a(?=b)b)c`, S`(?<=^|a)b`, S`(?<=(?:ab)+)`,
  S`(?<!foo)bar`, S`(?<=foo)bar`, S`(?<=(o)|(f))o`, S`(?<=\b)\w`, S`(?<=a.)b`, S`(?<=a[^x]*)b`,
  S`(?<=[ab]{2})b`, S`(?<=(?:a|ab)*)b`, S`(?<=(b|ba)+)b`, S`(?<=(.)(?!\1))x`, S`(?<=^[a-z]+)\d`,
  S`(?<=([ab])+)c`, S`(?<!\w)\w+`, S`(?<=^\s*)\w`], behind);

// Back-references and capture resets.
const backs = ['aa', 'abab', 'abba', 'aA', 'aaa', 'abcabc', 'xyzzy', '<a></a>', '<b></a>', "'x'", '"x\'',
  'EOF\nEOF', 'aba'];
add('m', [S`(a)\1`, S`(\w)\1`, S`(\w+)\1`, S`(a|b)\1`, S`(?:(a)|b)\1`, S`<(\w+)>.*?</\1>`, S`(['"]).*?\1`,
  S`(?<q>['"]).*?\k<q>`, S`(\w)(\w)\2\1`, S`(a)?\1b`, S`(?:(a)|(b))+\1\2`, S`(a\1)`, S`((a)|b)+\2`,
  S`(?:(\w)\1)+`, S`^(\w+)\n\1$`, S`(.)(?=.*\1)`, S`\2(a)(b)`], backs);
add('mi', [S`(a)\1`, S`(\w+)\1`, S`<(\w+)>.*?</\1>`], backs);

// Quantifier corner cases.
const quant = ['', 'a', 'aa', 'aaaa', 'ab', 'aab', 'abab', 'abb', 'ba', 'aaaaaaaaaa'];
add('m', [S`a{0,0}`, S`a{2}`, S`a{2,3}`, S`a{2,3}?`, S`(?:a{2})*`, S`(?:a|b)*?b`, S`(?:a|b)+?`, S`a?a?a`,
  S`(a?)+`, S`(a?)*?b`, S`(?:a?)+?b`, S`(a{0,1}){3}`, S`(?:(a)|(b))+`, S`(a)*`, S`(a|ab)(c|bcd)?`,
  S`(?:a*?)*?b`, S`(?:x?)*`, S`a{4294967296}`, S`a{1,4294967296}`, S`(?:(?:a)*)*b`, S`a+?b+?`,
  S`(?:ab?)*`, S`((a)|(b))*`], quant);

// Repeated groups of fixed chains, forwards and inside look-behinds.
const chains = ['', 'aa"b"', 'aa"b', 'abcdab', 'abcdx', 'cabx', 'acbcd', 'ABab', '"x\\"y"z', 'bcbcd'];
add('m', [S`(?:a|"b)*"`, S`(?:ab|cd){2,3}?x`, S`(?:ab|cd)+`, S`(?<=(?:ab|c)+)x`, S`(?<=(?:[ab]c)+)d`,
  S`"(?:[^"\\]|\\.)*"`, S`(?:a|b)*?b`, S`(?<=^(?:ab|cd)*)x`, S`(?:ab|ac)*`, S`(?:bc|ac)+d`], chains);
add('mi', [S`(?:A|b)+`, S`(?:ab|CD)+`], chains);

// Patterns of the kind grammars use, over snippets of code.
const code = [
  'int main() { return 0; }',
  '// a comment\nx = 1',
  '/* block */ y',
  '"a \\"b\\" c" + \'d\'',
  'x = 0x1F + 0b101 + 0o17 + 1_000_000 + 3.14e-10 + .5',
  '#include <stdio.h>\n  # define X 1 \\\n  2',
  '@Override public void f()',
  'def f(a, b):\n    return a + b',
  'SELECT * FROM t WHERE x = 1',
  'a += b; c -= d; e ** f',
  '${name} and #{x} and {{y}}',
  'qw (a b c) and q{x}',
  '~r/abc/i and ~S"""x"""',
  '<<EOF\nline\nEOF\n',
  'let x = `tpl ${a}`;',
  'é = "ação"; // comentário',
  'foo.bar(baz)',
  'if (a && b || !c) {}',
  '',
];
add('m', [
  S`(?<=^|\s)#.*$`, S`\/\/.*$`, S`\/\*`, S`\*\/`, S`"`, S`"(?!")|$`, S`\\[\s\S]`, S`'(?!')`,
  S`(?<![\w$.])(?:0[xX][0-9a-fA-F](?:[0-9a-fA-F_]*[0-9a-fA-F])?|0[bB][01](?:[01_]*[01])?|0[oO][0-7](?:[0-7_]*[0-7])?|(?:[0-9](?:[0-9_]*[0-9])?(?:\.[0-9](?:[0-9_]*[0-9])?)?|\.[0-9](?:[0-9_]*[0-9])?)(?:[eE][+-]?[0-9](?:[0-9_]*[0-9])?)?)(?![\w$])`,
  S`(?<![\w$.])(?:[0-9]+(?:\.[0-9]+)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?(?:[fFlLuU]*)(?![\w$])`,
  S`[+\-*/=<>!&|%^~?:]+`, S`@[A-Za-z_][\w.]*`, S`^[ \t]*#[ \t]*[A-Za-z_]\w*(?:[^\n\\]|\\[\s\S])*`,
  S`(?<!\w)[A-Za-z_]\w*`, S`\b[A-Z][A-Za-z0-9_]*\b`, S`\b[a-z_]\w*(?=\s*\()`, S`(?<![\w$@%&>-])(?:qw|q)\s?\(`,
  S`(?<=^|[\s(,=\[{;|&!])%[qQwWiI]?\(`, S`~r\/`, S`~[a-qs-z]"""`, S`<<-?(["']?)(\w+)\1`, S`^\t*EOF$`,
  S`\$\{`, S`#\{`, S`\{\{`, S`\}`, S`\bdef\s+(\w+)`, S`\b(?:if|else|return|while|for)\b`, S`(\w+)\s*=`,
  S`(?:(?<=\.)|\b)[a-z]\w*`, S`[^\s\w]`, S`\s+`, S`(?=\S)`, S`[\[\](){}]`, S`([A-Za-z_]\w*)(\.)([A-Za-z_]\w*)`,
  S`\b(SELECT|FROM|WHERE)\b`, S`(?:^|(?<=;))\s*\w`, S`\b(?:true|false|null)\b|\d+`, S`(?<name>\w+)\(`,
  S`"(?:[^"\\]|\\.)*"`, S`'(?:[^'\\]|\\.)*'`, S`\/\*[\s\S]*?\*\/`, S`<[^>]*>`, S`\w+(?=\s*\()`,
], code);
add('mi', [S`\b(?:select|from|where)\b`, S`^\s*rem\b.*$`, S`\bdef\b`, S`[a-z_]\w*`], code);

function caseEntries(pattern, flags, inputs) {
  let reY, reG;
  try {
    reY = new RegExp(pattern, flags + 'yd');
    reG = new RegExp(pattern, flags + 'gd');
  } catch (e) {
    return { p: pattern, f: flags, error: true };
  }
  const slots = (m) => {
    if (!m) return null;
    const out = [];
    for (const ix of m.indices) {
      if (ix === undefined) out.push(-1, -1); else out.push(ix[0], ix[1]);
    }
    return out;
  };
  const ins = [];
  for (const t of inputs) {
    const sticky = [];
    const search = [];
    const positions = [];
    if (t.length <= 24) for (let i = 0; i <= t.length; i++) positions.push(i);
    else positions.push(0, 1, Math.floor(t.length / 2), t.length - 1, t.length);
    for (const i of positions) {
      reY.lastIndex = i;
      sticky.push(slots(reY.exec(t)));
      reG.lastIndex = i;
      search.push(slots(reG.exec(t)));
    }
    ins.push({ t, at: positions, sticky, search });
  }
  return { p: pattern, f: flags, inputs: ins };
}

const cases = groups.map(([p, f, inputs]) => caseEntries(p, f, inputs));
process.stdout.write(JSON.stringify({ node: process.version, cases }, null, 0).replace(/\},\{"p"/g, '},\n{"p"') + '\n');
