/** The package's exports, once its WebAssembly has started. */
export const ready: Promise<typeof import('./vellum.js')>;
