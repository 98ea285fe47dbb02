// Times KaTeX's parser (its parse function, no rendering) over the benchmark corpus and prints
// formulas per second. Benchmark-only: katex comes from a scratch folder through NODE_PATH.
const fs = require('fs');
const katex = require('katex');
const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n').filter((l) => l.length > 0);
const opts = { throwOnError: false, strict: 'ignore' };
function pass() {
  let ok = 0;
  for (const f of lines) {
    try {
      katex.__parse(f, opts);
      ok++;
    } catch (e) {
      // KaTeX rejects some formulas the other parser recovers from; they still count as work done.
    }
  }
  return ok;
}
for (let i = 0; i < 3; i++) pass();  // warm the JIT
let best = Infinity;
for (let i = 0; i < 5; i++) {
  const t0 = process.hrtime.bigint();
  pass();
  const dt = Number(process.hrtime.bigint() - t0) / 1e9;
  best = Math.min(best, dt);
}
process.stdout.write(String(Math.round(lines.length / best)) + '\n');
