// The `financial` npm package (a port of numpy-financial) timed on the loans bench_calc_engine
// times: ns per call of pmt, nper and rate, the best of several runs; then the share of solvable
// rate requests it fails on. Usage: node financial_engine.js FOLDER-WITH-node_modules GRID-FILE
// GRID-FILE has one loan a line: "amount count payment" (monthly payments, no balloon) whose rate
// is between 0 and 99.999 %; rate() fails on a line when it gives no number, or a rate outside
// that range, or one whose payment is not the line's payment to the cent.
'use strict';
const path = require('path');
const fs = require('fs');
const f = require(path.resolve(process.argv[2], 'node_modules', 'financial'));

function nsPerCall(fn, calls) {
  let best = Infinity, sink = 0;
  for (let run = 0; run < 7; ++run) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < calls; ++i) sink += fn(i);
    const ns = Number(process.hrtime.bigint() - start) / calls;
    if (ns < best) best = ns;
  }
  if (Number.isNaN(sink)) process.stdout.write('');
  return best;
}

// The rate, or the payment, moves by a trifle from call to call, so that no part of a call (such
// as the power of the rate) can be taken out of the loop as the same as the one before.
const tiny = (i) => (i & 1) * 1e-12;
const rows = [
  ['payment', nsPerCall((i) => f.pmt(0.01 + tiny(i), 360, 10000), 2e6)],
  ['count', nsPerCall((i) => f.nper(0.01 + tiny(i), -500, 10000), 2e6)],
  ['rate_typical', nsPerCall((i) => f.rate(12, -888.49 - tiny(i), 10000, 0), 2e5)],
  ['rate_slowest', nsPerCall((i) => f.rate(1, -10004166.66 - tiny(i), 9999999.99, 0), 2e5)],
  ['rate_longest_loan', nsPerCall((i) => f.rate(32767, -1200 - tiny(i), 250000, 0), 2e5)],
];
for (const [name, ns] of rows) console.log(`${name} ${ns.toFixed(1)}`);

let lines = 0, failed = 0;
for (const line of fs.readFileSync(process.argv[3], 'utf8').split('\n')) {
  if (!line) continue;
  const [amount, count, payment] = line.split(' ').map(Number);
  ++lines;
  const r = f.rate(count, -payment, amount, 0);
  const ok = Number.isFinite(r) && r >= 0 && r * 1200 <= 99.999 + 1e-9 &&
             Math.round(Math.abs(f.pmt(r, count, amount)) * 100) === Math.round(payment * 100);
  if (!ok) ++failed;
}
console.log(`rate_failures ${failed} ${lines}`);
