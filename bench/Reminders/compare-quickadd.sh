#!/usr/bin/env bash
# Runs the quick-add phrase list through our parser and through the npm
# package chrono-node, side by side: time per parse of each, and every phrase
# where the two disagree on the instant. chrono-node is installed into a
# temporary folder for the run and removed afterwards; nothing of it is kept.
#
#   bench/Reminders/compare-quickadd.sh
#   BRAMLO_BENCH_BUILD=build/other bench/Reminders/compare-quickadd.sh
#
# Both see the same moment: Thursday 2026-03-05 10:00 in America/New_York.
# chrono-node gets forwardDate (it then reads a passed time as tomorrow's, as
# our parser does). A phrase without a time is compared by its day only, since
# the two give such a day different hours (chrono-node noon, ours 9:00).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/lib/common.sh"
cd "$BRAMLO_ROOT"

build_dir="${BRAMLO_BENCH_BUILD:-build/bench}"
phrases="$here/quickadd-phrases.txt"
zone=America/New_York
now_local=2026-03-05T10:00:00
now_utc=2026-03-05T15:00:00Z

ensure_packages "${BRAMLO_BUILD_PACKAGES[@]}"
# Some machines have npm inside their nodejs package; Debian's own npm would clash with it.
command -v npm >/dev/null || ensure_packages nodejs npm
configure_build "$build_dir" -DCMAKE_BUILD_TYPE=Release
say "Building bench_quickadd and bramlo-quickadd in $build_dir"
cmake --build "$build_dir" --target bench_quickadd bramlo-quickadd >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

say "Installing chrono-node into a temporary folder"
npm install --prefix "$work" --no-save --no-audit --no-fund --loglevel=error chrono-node >/dev/null

say "Our parser: $(wc -l <"$phrases") phrases"
quickadd="$(find "$build_dir" -name bramlo-quickadd -type f -perm -u+x | head -n1)"
bench="$(find "$build_dir" -name bench_quickadd -type f -perm -u+x | head -n1)"
while IFS= read -r phrase; do
  [ -n "$phrase" ] || continue
  "$quickadd" --now "$now_local" --tz "$zone" -- "$phrase"
done <"$phrases" >"$work/ours.jsonl"
"$bench" --benchmark_format=json --benchmark_min_time=1 >"$work/ours-bench.json" 2>/dev/null

cat >"$work/compare.mjs" <<'NODE'
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const [work, phrasesFile, nowUtc, zone] = process.argv.slice(2);
const require = createRequire(path.join(work, 'package.json'));
const chrono = require('chrono-node');
const version = JSON.parse(fs.readFileSync(path.join(work, 'node_modules/chrono-node/package.json'))).version;

const phrases = fs.readFileSync(phrasesFile, 'utf8').split('\n').filter((l) => l.length > 0);
const ours = fs.readFileSync(path.join(work, 'ours.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
const bench = JSON.parse(fs.readFileSync(path.join(work, 'ours-bench.json'), 'utf8'));
const ref = new Date(nowUtc);
const options = { forwardDate: true };

const parseChrono = (text) => {
  const results = chrono.parse(text, ref, options);
  if (results.length === 0) return null;
  const start = results[0].start;
  return { date: start.date(), certainHour: start.isCertain('hour'), text: results[0].text };
};

const percentile = (samples, fraction) => {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
};

// Per-parse samples in microseconds: a warm-up, then every phrase many times.
const timeChrono = (texts, rounds) => {
  for (let r = 0; r < 20; r++) texts.forEach((t) => chrono.parse(t, ref, options));
  const samples = [];
  for (let r = 0; r < rounds; r++) {
    for (const t of texts) {
      const start = process.hrtime.bigint();
      chrono.parse(t, ref, options);
      samples.push(Number(process.hrtime.bigint() - start) / 1000);
    }
  }
  return samples;
};

const localDay = (date) => date.toLocaleDateString('en-CA', { timeZone: zone });
const show = (date) =>
  date.toLocaleString('sv-SE', { timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit' });

const disagreements = [];
phrases.forEach((phrase, i) => {
  const mine = ours[i].kind === 'reminder' ? new Date(ours[i].due) : null;
  const theirs = parseChrono(phrase);
  let agree;
  if (!mine || !theirs) agree = !mine && !theirs;
  else if (theirs.certainHour) agree = Math.abs(mine - theirs.date) < 60000;
  else agree = localDay(mine) === localDay(theirs.date);
  if (!agree) {
    disagreements.push({
      phrase,
      ours: mine ? `${show(mine)}${ours[i].repeat !== 'none' ? ` (${ours[i].repeat})` : ''}` : ours[i].kind,
      chrono: theirs ? `${theirs.certainHour ? show(theirs.date) : `${localDay(theirs.date)} (no time)`} from "${theirs.text}"` : 'nothing',
    });
  }
});

const paste = (() => {
  const sentence = 'Notes from the planning meeting: we may march on with the 3 options, sat with the team at 5 and in the end agreed on next steps for every project. ';
  let text = '';
  while (text.length + sentence.length < 10000 - 20) text += sentence;
  return (text + 'follow up friday 5pm').padEnd(10000, ' ');
})();

const chronoList = timeChrono(phrases, 50);
const chronoPaste = timeChrono([paste], 20);
const benchOf = (name) => bench.benchmarks.find((b) => b.name === name);
const list = benchOf('BM_QuickAddPhraseList');
const pasted = benchOf('BM_QuickAddPaste10k');
const fmt = (us) => (us >= 1000 ? `${(us / 1000).toFixed(2)} ms` : `${us.toFixed(1)} µs`).padStart(10);
const mean = (samples) => samples.reduce((a, b) => a + b, 0) / samples.length;

console.log(`Quick add against chrono-node ${version}: ${phrases.length} phrases, now ${nowUtc} seen from ${zone}\n`);
console.log('time per parse                p50       p99      mean');
console.log(`  bramlo, phrase list   ${fmt(list.p50_us)}${fmt(list.p99_us)}${fmt(list.real_time / list.texts)}`);
console.log(`  chrono-node, list     ${fmt(percentile(chronoList, 0.5))}${fmt(percentile(chronoList, 0.99))}${fmt(mean(chronoList))}`);
console.log(`  bramlo, 10k paste     ${fmt(pasted.p50_us)}${fmt(pasted.p99_us)}${fmt(pasted.real_time)}`);
console.log(`  chrono-node, paste    ${fmt(percentile(chronoPaste, 0.5))}${fmt(percentile(chronoPaste, 0.99))}${fmt(mean(chronoPaste))}`);
console.log(`\nDisagreements on the instant: ${disagreements.length} of ${phrases.length}`);
for (const d of disagreements) {
  console.log(`  ${d.phrase}\n      bramlo: ${d.ours}\n      chrono: ${d.chrono}`);
}
NODE

say "chrono-node and the comparison"
TZ="$zone" node "$work/compare.mjs" "$work" "$phrases" "$now_utc" "$zone"
