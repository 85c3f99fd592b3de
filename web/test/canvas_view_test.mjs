// The HTML canvas in headless Chromium: its backing store at the device's
// pixel ratio (2 from the start, and 1 turned into 2 while the page is
// open), a pointer on a canvas that CSS scales mapped to the shape that
// native vellum hit finds there, and the view's origin and scale.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch, serve } from './browser_session.mjs';

const packageFolder = process.env.VELLUM_WEB_PACKAGE;
const vellum = process.env.VELLUM_CLI;
assert.ok(packageFolder && vellum, 'VELLUM_WEB_PACKAGE and VELLUM_CLI name the package folder and the native vellum');
const sampler = path.resolve(import.meta.dirname, '../../examples/sampler.vlp');

let server;
let scratch;
const browsers = [];

before(async () => {
  scratch = mkdtempSync(path.join(tmpdir(), 'vellum-view-'));
  server = await serve(packageFolder);
});

after(async () => {
  for (const browser of browsers) await browser.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function pageAt(deviceScaleFactor) {
  const browser = await launch(path.join(scratch, `profile-${browsers.length}`), { deviceScaleFactor });
  browsers.push(browser);
  const page = browser.pages()[0] ?? (await browser.newPage());
  await page.goto(`http://127.0.0.1:${server.address().port}/example/index.html`);
  await page.waitForFunction(() => window.vellumExample !== undefined);
  await page.setInputFiles('#file', sampler);
  await page.waitForFunction(() => window.vellumExample.picture.FileTitle === 'sampler.vlp');
  return page;
}

// The colour of the backing store's pixel (x, y), in device pixels.
function devicePixel(page, x, y) {
  return page.evaluate(([px, py]) => {
    const data = document.getElementById('picture').getContext('2d').getImageData(px, py, 1, 1).data;
    return [data[0], data[1], data[2]];
  }, [x, y]);
}

const backingStore = (page) =>
  page.evaluate(() => {
    const element = document.getElementById('picture');
    return [element.width, element.height, element.clientWidth, window.vellumExample.canvas.pixelRatio];
  });

// The record native vellum hit prints for a point; null where it finds nothing (exit status 1).
function nativeHit(X, Y) {
  try {
    return execFileSync(vellum, ['hit', sampler, String(X), String(Y)], { encoding: 'latin1' }).trim();
  } catch (error) {
    if (error.status === 1) return null;
    throw error;
  }
}
const selected = (page) => page.evaluate(() => window.vellumExample.picture.SelectedObject?.Serialization ?? null);

// A click at the page point of CSS pixel (x, y) of the drawing, its centre,
// on an element that CSS shows at scale.
async function click(page, x, y, scale = 1) {
  const box = await page.locator('#picture').boundingBox();
  await page.mouse.click(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
}

test('at pixel ratio 2 the backing store has twice the pixels and the drawing stays in place', async () => {
  const page = await pageAt(2);
  assert.deepEqual(await backingStore(page), [1200, 840, 600, 2]);
  // The solid red box of 300 to 1200 units and its black pen, as at ratio 1 at half the coordinates.
  assert.deepEqual(await devicePixel(page, 100, 100), [255, 0, 0]);
  assert.deepEqual(await devicePixel(page, 41, 100), [0, 0, 0]);
  // The pen of 1 pixel is two device pixels wide, with white outside it.
  assert.deepEqual(await devicePixel(page, 40, 100), [0, 0, 0]);
  assert.deepEqual(await devicePixel(page, 38, 100), [255, 255, 255]);
  await click(page, 470, 220);
  assert.equal(await selected(page), nativeHit(470 * 15, 220 * 15));
});

test('the backing store follows a change of the pixel ratio', async () => {
  const page = await pageAt(1);
  assert.deepEqual(await backingStore(page), [600, 420, 600, 1]);
  const session = await page.context().newCDPSession(page);
  await session.send('Emulation.setDeviceMetricsOverride', { width: 1000, height: 800, deviceScaleFactor: 2, mobile: false });
  await page.waitForFunction(() => document.getElementById('picture').width === 1200);
  assert.deepEqual(await backingStore(page), [1200, 840, 600, 2]);
  // Redrawn by onresize at the new ratio.
  assert.deepEqual(await devicePixel(page, 100, 100), [255, 0, 0]);
});

test('a click on a canvas that CSS scales selects the shape under the pointer', async () => {
  const page = await pageAt(1);
  await page.evaluate(() => {
    const element = document.getElementById('picture');
    element.style.transformOrigin = '0 0';
    element.style.transform = 'scale(0.5)';
  });
  // Pixels away from the drawn outlines, each with the topmost shape native hit finds.
  for (const [x, y] of [[470, 220], [50, 50], [194, 44], [560, 400]]) {
    await click(page, x, y, 0.5);
    assert.equal(await selected(page), nativeHit(x * 15, y * 15), `pixel ${x}, ${y}`);
  }
});

test('the view maps units to pixels by its origin and scale, and a click back', async () => {
  const page = await pageAt(1);
  // Zoomed in twice about the red box: its corner at 300 units lands on pixel 40.
  await page.evaluate(() => {
    const { canvas, picture } = window.vellumExample;
    canvas.unitsPerPixel = 7.5;
    canvas.originX = 0;
    canvas.originY = 0;
    picture.Redraw();
  });
  assert.deepEqual(await devicePixel(page, 100, 100), [255, 0, 0]);
  assert.deepEqual(await devicePixel(page, 40, 100), [0, 0, 0]);
  assert.deepEqual(await devicePixel(page, 38, 100), [255, 255, 255]);
  // Panned: the origin at (3000, 1500) units puts it at the top-left pixel's centre.
  await page.evaluate(() => {
    const { canvas, picture } = window.vellumExample;
    Object.assign(canvas, { unitsPerPixel: 15, originX: 3000, originY: 1500 });
    picture.Redraw();
  });
  await click(page, 270, 120);
  assert.equal(await selected(page), nativeHit(3000 + 270 * 15, 1500 + 120 * 15));
  const refused = await page.evaluate(() => {
    try {
      window.vellumExample.canvas.unitsPerPixel = 0;
    } catch (error) {
      return [error.name, error.number, window.vellumExample.canvas.unitsPerPixel];
    }
    return null;
  });
  assert.deepEqual(refused, ['VellumError', 5, 15]);
});
