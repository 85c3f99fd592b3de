// The package under node, whose fetch cannot read file: URLs: the core is
// given its WebAssembly's bytes from the file beside this one.
import { readFile } from 'node:fs/promises';
import createVellumCore from './vellum_core.mjs';
import { boundCore } from './bound_core.js';

export { VellumError } from './errors.js';

const wasmBinary = await readFile(new URL('./vellum_core.wasm', import.meta.url));
export const { Picture, Shape, Circle, Line, BoxShape, Rectangle, Ellipse, FS, BindingError, ErrorLog, takeErrorLog } =
  await boundCore(createVellumCore, { wasmBinary });
