// Times KaTeX's renderToString over the benchmark corpus and prints "<formulas per second>
// <median microseconds per formula>". Benchmark-only: katex comes from a scratch folder through
// NODE_PATH.
const fs = require('fs');
const katex = require('katex');
const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n').filter((l) => l.length > 0);
const opts = { throwOnError: false, strict: 'ignore' };
const best = new Array(lines.length).fill(Infinity);
function pass(timed) {
  for (let i = 0; i < lines.length; i++) {
    const t0 = timed ? process.hrtime.bigint() : 0n;
    try {
      katex.renderToString(lines[i], opts);
    } catch (e) {
      // Rejected formulas still count as work done.
    }
    if (timed) best[i] = Math.min(best[i], Number(process.hrtime.bigint() - t0) / 1e3);
  }
}
for (let i = 0; i < 3; i++) pass(false);  // warm the JIT
let total = Infinity;
for (let i = 0; i < 5; i++) {
  const t0 = process.hrtime.bigint();
  pass(true);
  total = Math.min(total, Number(process.hrtime.bigint() - t0) / 1e9);
}
const sorted = best.slice().sort((a, b) => a - b);
process.stdout.write(String(Math.round(lines.length / total)) + ' ' +
                     String(Math.round(sorted[sorted.length >> 1] * 1000)) + '\n');
