// DataLoad and DataSave of one picture file of 100,000 shapes, in
// WebAssembly under node (the file in the module's in-memory file system)
// and in the native build (the file in /dev/shm, so that neither side
// measures a disk); the package's load() of the file's text and save() to
// a text against DataLoad and DataSave in the same run; and the module's
// size gzipped. Run by web/bench.sh.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const [packageFolder, nativeTimes] = process.argv.slice(2);
const { Picture, FS } = await import(`${packageFolder}/vellum.node.js`);
const shapeCount = 100_000;
const rounds = 7;

// The same mixed drawing every run: all four kinds, with attributes.
function savedDrawing() {
  let seed = 20240611;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const coordinate = () => Math.round(random() * 900000) / 100;
  const picture = new Picture();
  for (let i = 0; i < shapeCount; ++i) {
    const kind = i % 4;
    const shape =
      kind === 0 ? picture.NewCircle(coordinate(), coordinate(), coordinate())
      : kind === 1 ? picture.NewLine(coordinate(), coordinate(), coordinate(), coordinate())
      : kind === 2 ? picture.NewRectangle(coordinate(), coordinate(), coordinate(), coordinate())
      : picture.NewEllipse(coordinate(), coordinate(), coordinate(), coordinate());
    shape.DrawWidth = 1 + (i % 5);
    shape.ForeColor = Math.floor(random() * 0xffffff);
    shape.FillStyle = i % 8;
    shape.delete();
  }
  // The file stays in the file system for DataLoad; save() leaves none.
  picture.DataSave('/bench/drawing.vlp', '');
  const text = picture.save('/bench/text.vlp');
  picture.delete();
  return text;
}

function median(body) {
  const times = [];
  for (let i = 0; i < rounds; ++i) {
    const start = performance.now();
    body();
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b)[Math.floor(rounds / 2)];
}

FS.mkdirTree('/bench');
const text = savedDrawing();
const loaded = new Picture();
const wasmLoad = median(() => {
  const picture = new Picture();
  picture.DataLoad('/bench/drawing.vlp', '');
  picture.delete();
});
const textLoad = median(() => {
  const picture = new Picture();
  picture.load(text, '/bench/text.vlp');
  picture.delete();
});
loaded.DataLoad('/bench/drawing.vlp', '');
if (loaded.Count !== shapeCount) throw new Error(`loaded ${loaded.Count} shapes`);
const wasmSave = median(() => loaded.DataSave('/bench/copy.vlp', ''));
let savedText = '';
const textSave = median(() => {
  savedText = loaded.save('/bench/text.vlp');
});
if (savedText !== text) throw new Error('save() gave another text');
loaded.delete();

const folder = mkdtempSync('/dev/shm/vellum-web-bench-');
try {
  const file = path.join(folder, 'drawing.vlp');
  writeFileSync(file, text, 'latin1');
  const native = JSON.parse(execFileSync(nativeTimes, [file, String(rounds)], { encoding: 'utf8' }));
  if (native.shapes !== shapeCount) throw new Error(`native loaded ${native.shapes} shapes`);
  const gzipped = (name) => gzipSync(readFileSync(path.join(packageFolder, name)), { level: 9 }).length;
  const kib = (bytes) => (bytes / 1024).toFixed(1);
  const wasmBytes = gzipped('vellum_core.wasm');
  const jsBytes = ['vellum_core.mjs', 'vellum.js', 'bound_core.js', 'errors.js'].reduce((sum, name) => sum + gzipped(name), 0);
  const target = (ratio, most) => `ratio ${ratio.toFixed(2)} (target ≤ ${most}: ${ratio <= most ? 'met' : 'not met'})`;
  console.log(`file: ${shapeCount} shapes, ${(text.length / 1e6).toFixed(2)} MB; median of ${rounds} rounds`);
  console.log(`DataLoad  wasm ${wasmLoad.toFixed(1)} ms  native ${native.load_ms.toFixed(1)} ms  ${target(wasmLoad / native.load_ms, 2)}`);
  console.log(`DataSave  wasm ${wasmSave.toFixed(1)} ms  native ${native.save_ms.toFixed(1)} ms  ${target(wasmSave / native.save_ms, 2)}`);
  console.log(`load()    ${textLoad.toFixed(1)} ms  DataLoad ${wasmLoad.toFixed(1)} ms  ${target(textLoad / wasmLoad, 1.2)}`);
  console.log(`save()    ${textSave.toFixed(1)} ms  DataSave ${wasmSave.toFixed(1)} ms  ${target(textSave / wasmSave, 1.2)}`);
  console.log(`module gzipped: vellum_core.wasm ${kib(wasmBytes)} KiB, JavaScript ${kib(jsBytes)} KiB, total ${kib(wasmBytes + jsBytes)} KiB`);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
