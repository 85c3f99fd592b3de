// The package for browsers, workers and bundlers: the WebAssembly is
// found beside this file, by a URL that bundlers follow and carry along.
import createVellumCore from './vellum_core.mjs';
import { boundCore } from './bound_core.js';

export { VellumError } from './errors.js';

const wasm = new URL('./vellum_core.wasm', import.meta.url).href;
export const { Picture, Shape, Circle, Line, BoxShape, Rectangle, Ellipse, FS, BindingError, ErrorLog, takeErrorLog } =
  await boundCore(createVellumCore, { locateFile: () => wasm });
