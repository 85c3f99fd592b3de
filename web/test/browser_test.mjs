// The example page in headless Chromium (Debian's, from PATH) driven by
// playwright-core, with the pages served from 127.0.0.1 by this test: the
// sampler renders, a click selects the topmost shape, Delete and Save give
// the expected records, a bad file shows its messages, and the records and
// messages are those that the native vellum check prints.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch, serve } from './browser_session.mjs';

const packageFolder = process.env.VELLUM_WEB_PACKAGE;
const vellum = process.env.VELLUM_CLI;
assert.ok(packageFolder && vellum, 'VELLUM_WEB_PACKAGE and VELLUM_CLI name the package folder and the native vellum');
const sampler = path.resolve(import.meta.dirname, '../../examples/sampler.vlp');
const units = 15;

let server;
let browser;
let page;
let scratch;
let pageErrors;
const downloads = [];

// What the native command prints for a file: records, messages, status.
function nativeCheck(file) {
  const run = spawnSync(vellum, ['check', file], { encoding: 'latin1' });
  return { records: run.stdout.split('\n').filter(Boolean), messages: run.stderr.replace(/\n$/, ''), status: run.status };
}

before(async () => {
  scratch = mkdtempSync(path.join(tmpdir(), 'vellum-browser-'));
  server = await serve(packageFolder);
  browser = await launch(path.join(scratch, 'profile'), { acceptDownloads: true });
  page = browser.pages()[0] ?? (await browser.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.on('download', (download) => downloads.push(download));
  pageErrors = errors;
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A fresh page with file loaded through its file input.
async function open(file) {
  await page.goto(`http://127.0.0.1:${server.address().port}/example/index.html`);
  await page.waitForFunction(() => window.vellumExample !== undefined);
  assert.deepEqual(pageErrors, []);
  await page.setInputFiles('#file', file);
  await page.waitForFunction((name) => window.vellumExample.picture.FileTitle === name, path.basename(file));
}

const pageRecords = () => page.evaluate(() => window.vellumExample.picture.records());
const messages = () => page.textContent('#messages');

// The colour of the pixel at (x, y) as [r, g, b].
function pixel(x, y) {
  return page.evaluate(([px, py]) => {
    const data = document.getElementById('picture').getContext('2d').getImageData(px, py, 1, 1).data;
    return [data[0], data[1], data[2]];
  }, [x, y]);
}

// A click at the centre of the pixel (x, y), which is the point (x, y)·15.
async function click(x, y) {
  const box = await page.locator('#picture').boundingBox();
  await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
}

test('the sampler renders with the records that native check prints', async () => {
  await open(sampler);
  const native = nativeCheck(sampler);
  assert.equal(native.status, 0);
  assert.deepEqual(await pageRecords(), native.records);
  assert.equal(await messages(), '');
  // The solid red box (300 to 1200 units: pixels 20 to 80) and its black pen.
  assert.deepEqual(await pixel(50, 50), [255, 0, 0]);
  assert.deepEqual(await pixel(20, 50), [0, 0, 0]);
  // The horizontal hatch in blue: a line every 8 pixels, white between.
  assert.deepEqual(await pixel(194, 40), [0, 0, 255]);
  assert.deepEqual(await pixel(194, 44), [255, 255, 255]);
  assert.deepEqual(await pixel(194, 48), [0, 0, 255]);
  // The vertical hatch of the next box, in orange.
  assert.deepEqual(await pixel(264, 50), [255, 128, 0]);
  assert.deepEqual(await pixel(268, 50), [255, 255, 255]);
});

test('a click selects the topmost shape and draws it highlighted', async () => {
  await open(sampler);
  await click(50, 50);
  assert.deepEqual(await pixel(20, 50), [255, 255, 0]);
  assert.deepEqual(await pixel(50, 50), [255, 0, 0]);
  // Where the box, the circle and the ellipse overlap, the ellipse is on top,
  // as native hit finds.
  await click(470, 220);
  const native = execFileSync(vellum, ['hit', sampler, String(470 * units), String(220 * units)], { encoding: 'latin1' });
  const selected = await page.evaluate(() => window.vellumExample.picture.SelectedObject.Serialization);
  assert.equal(selected, native.trim());
  assert.match(selected, /^Ellipse/);
  assert.deepEqual(await pixel(20, 50), [0, 0, 0]);
});

test('Delete removes the selection and Save downloads the records left', async () => {
  await open(sampler);
  await click(470, 220);
  const removed = await page.evaluate(() => window.vellumExample.picture.SelectedObject.Serialization);
  await page.keyboard.press('Delete');
  const expected = nativeCheck(sampler).records.filter((record) => record !== removed);
  assert.deepEqual(await pageRecords(), expected);
  const count = downloads.length;
  await page.click('#save');
  while (downloads.length === count) await new Promise((resolve) => setTimeout(resolve, 20));
  const download = downloads.at(-1);
  assert.equal(download.suggestedFilename(), 'sampler.vlp');
  const saved = path.join(scratch, 'saved.vlp');
  await download.saveAs(saved);
  assert.equal(readFileSync(saved, 'latin1'), expected.map((record) => `${record}\r\n`).join(''));
  assert.deepEqual(nativeCheck(saved).records, expected);
});

test('a file with bad records shows the messages that native check prints', async () => {
  const bad = path.join(scratch, 'bad.vlp');
  writeFileSync(bad, 'Circle(X0(1))\r\nTriangle(X0(2))\r\nCircle(X0(abc)Radius(7))\r\nLine(DrawWidth(40000)) stray', 'latin1');
  await open(bad);
  const native = nativeCheck(bad);
  assert.equal(native.status, 1);
  assert.deepEqual(await pageRecords(), native.records);
  assert.equal((await messages()).replaceAll('\r\n', '\n'), native.messages);
  assert.match(await messages(), /Unknown object type 'Triangle'/);
});

test('a file that fails to load shows the raised log and keeps the picture', async () => {
  await open(sampler);
  const failing = path.join(scratch, 'failing.vlp');
  writeFileSync(failing, 'Triangle()Circle())', 'latin1');
  await page.setInputFiles('#file', failing);
  await page.waitForFunction(() => document.getElementById('messages').textContent !== '');
  assert.equal(
    await messages(),
    "Unknown object type 'Triangle'\r\nError processing text\r\nInvalid procedure call or argument",
  );
  assert.deepEqual(await pageRecords(), nativeCheck(sampler).records);
  assert.equal(nativeCheck(failing).status, 2);
});
