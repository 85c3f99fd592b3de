// The package's declarations as a TypeScript project meets them: the
// consumer (consumer/) against the installed package, through its exports'
// types, checked by the TypeScript pinned in web/package.json with
// tsc --noEmit --strict. An @ts-expect-error line that compiles fails too.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { installPackage } from './installed_package.mjs';

const packageFolder = process.env.VELLUM_WEB_PACKAGE;
assert.ok(packageFolder, 'VELLUM_WEB_PACKAGE names the built package folder');
const tsc = createRequire(import.meta.url).resolve('typescript/bin/tsc');

test('a strict TypeScript project compiles against the declarations, and what they refuse is refused', (t) => {
  const project = mkdtempSync(path.join(tmpdir(), 'vellum-types-'));
  t.after(() => rmSync(project, { recursive: true, force: true }));
  cpSync(new URL('./consumer/', import.meta.url), project, { recursive: true });
  installPackage(packageFolder, project);
  const run = spawnSync(process.execPath, [tsc, '--noEmit', '--strict', '-p', project], { encoding: 'utf8' });
  assert.equal(run.status, 0, `tsc reported:\n${run.stdout}${run.stderr}`);
});
