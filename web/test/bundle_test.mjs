// The package as a web project bundles it: installed into a scratch
// project's node_modules, bundled for the browser by Debian's esbuild with
// a page and a module worker (bundle/), and run in headless Chromium with
// the WebAssembly beside the bundle, where new URL(…, import.meta.url)
// finds it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch, serve } from './browser_session.mjs';
import { installPackage } from './installed_package.mjs';

const packageFolder = process.env.VELLUM_WEB_PACKAGE;
assert.ok(packageFolder, 'VELLUM_WEB_PACKAGE names the built package folder');

test('a bundle made by esbuild for the browser runs, its module worker included', async (t) => {
  const scratch = mkdtempSync(path.join(tmpdir(), 'vellum-bundle-'));
  t.after(() => rmSync(scratch, { recursive: true, force: true }));
  const project = path.join(scratch, 'project');
  const out = path.join(scratch, 'out');
  cpSync(new URL('./bundle/', import.meta.url), project, { recursive: true });
  const installed = installPackage(packageFolder, project);

  execFileSync('esbuild', [path.join(project, 'main.js'), path.join(project, 'worker.js'), '--bundle', '--format=esm',
    '--platform=browser', '--minify', '--log-level=warning', `--outdir=${out}`], { stdio: 'inherit' });
  copyFileSync(path.join(project, 'index.html'), path.join(out, 'index.html'));
  copyFileSync(path.join(installed, 'vellum_core.wasm'), path.join(out, 'vellum_core.wasm'));
  assert.doesNotMatch(readFileSync(path.join(out, 'main.js'), 'utf8'), /["']node:/, 'nothing of node is bundled');

  const server = await serve(out);
  const browser = await launch(path.join(scratch, 'profile'));
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const page = browser.pages()[0] ?? (await browser.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForFunction(() => window.result !== undefined, null, { timeout: 20000 });
  assert.deepEqual(errors, []);
  assert.deepEqual(await page.evaluate(() => window.result), {
    saved: 'Circle(X0(1500)Y0(1500)Radius(600)FillColor(255)FillStyle(0))\r\n',
    refused: 'Overflow',
    pixel: [1500, 1500],
    red: 255,
    workerRecords: ['Circle(X0(5))', 'Line(Y2(7))'],
  });
});
