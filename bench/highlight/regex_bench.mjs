// Node's side of the regex benchmark: the same passes over the same corpus as regex_bench.cpp.
// Usage: node regex_bench.mjs <corpus.json> <passes>; prints nanoseconds per pass.
import { readFileSync } from 'node:fs';
const corpus = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const passes = Number(process.argv[3] || 50);
const work = [];
for (const c of corpus.cases) {
  if (c.error) continue;
  work.push([new RegExp(c.p, c.f + 'g'), new RegExp(c.p, c.f + 'y'), c.inputs.map((i) => i.t)]);
}
function pass() {
  let found = 0;
  for (const [g, y, texts] of work) {
    for (const t of texts) {
      // Every match left to right, as a scanner walks a text.
      g.lastIndex = 0;
      let m;
      while ((m = g.exec(t)) !== null) {
        found += m.index;
        if (m[0].length === 0) g.lastIndex++;
      }
      // An anchored try at every position.
      for (let i = 0; i <= t.length; i++) {
        y.lastIndex = i;
        if (y.exec(t) !== null) found++;
      }
    }
  }
  return found;
}
let sink = 0;
for (let i = 0; i < 5; i++) sink += pass();
const t0 = process.hrtime.bigint();
for (let i = 0; i < passes; i++) sink += pass();
const ns = Number(process.hrtime.bigint() - t0) / passes;
console.log(JSON.stringify({ nsPerPass: ns, sink }));
