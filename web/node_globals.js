// Put before emscripten's module: under node it runs as an ES module,
// without the require and __dirname of CommonJS that emscripten's code for
// node uses, so they are made here; browsers leave both undefined.
const nodeGlobals =
  typeof process === 'object' && process.versions?.node
    ? await (async () => {
        const { createRequire } = await import('node:module');
        const { fileURLToPath } = await import('node:url');
        const path = await import('node:path');
        return { require: createRequire(import.meta.url), __dirname: path.dirname(fileURLToPath(import.meta.url)) };
      })()
    : {};
const require = nodeGlobals.require;
const __dirname = nodeGlobals.__dirname;
