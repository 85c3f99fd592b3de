// The picture and its shapes for JavaScript: the core compiled to
// WebAssembly (vellum_core.mjs), with failures thrown as JavaScript errors
// and the file helpers load() and save().
import createVellumCore from './vellum_core.mjs';
import { VellumError } from './errors.js';

export { VellumError };

// A member of a host's object that threw, or one that it lacks: the C++
// side gets one of these markers instead of an exception unwinding it.
const failed = Object.freeze({ failed: true });
const missing = Object.freeze({ missing: true });
let thrown;
// The failure of the member under way, thrown once it has returned.
let pending;
let failing = false;

const hostHooks = {
  failed,
  missing,
  hostGet(object, name) {
    try {
      return name in object ? object[name] : missing;
    } catch (error) {
      thrown = error;
      return failed;
    }
  },
  hostSet(object, name, value) {
    try {
      if (!(name in object)) return missing;
      object[name] = value;
      return undefined;
    } catch (error) {
      thrown = error;
      return failed;
    }
  },
  hostCall(object, name, ...args) {
    try {
      if (typeof object[name] !== 'function') return missing;
      return object[name](...args);
    } catch (error) {
      thrown = error;
      return failed;
    }
  },
  takeThrown() {
    const error = thrown;
    thrown = undefined;
    return error;
  },
  makeError(number, source, description) {
    return new VellumError(number, source, description);
  },
  fail(error) {
    pending = error;
    failing = true;
  },
};

async function wasmBinaryForNode() {
  if (typeof process !== 'object' || !process.versions?.node) return undefined;
  // Node's fetch cannot read file: URLs, so the module is given its bytes.
  const { readFile } = await import('node:fs/promises');
  return readFile(new URL('./vellum_core.wasm', import.meta.url));
}

const core = await createVellumCore({
  hostHooks,
  wasmBinary: await wasmBinaryForNode(),
  locateFile: (name) => new URL(name, import.meta.url).href,
});

function throwPending() {
  const error = pending;
  pending = undefined;
  failing = false;
  throw error;
}

function checked(member) {
  return function (...args) {
    const result = member.apply(this, args);
    if (failing) throwPending();
    return result;
  };
}

// Every bound member, accessors included, throws what its call reported.
for (const type of [core.Shape, core.Circle, core.Line, core.BoxShape, core.Rectangle, core.Ellipse, core.Picture]) {
  const prototype = type.prototype;
  for (const [name, descriptor] of Object.entries(Object.getOwnPropertyDescriptors(prototype))) {
    if (name === 'constructor') continue;
    if (typeof descriptor.value === 'function') descriptor.value = checked(descriptor.value);
    if (descriptor.get) descriptor.get = checked(descriptor.get);
    if (descriptor.set) descriptor.set = checked(descriptor.set);
    Object.defineProperty(prototype, name, descriptor);
  }
}

export const { Picture, Shape, Circle, Line, BoxShape, Rectangle, Ellipse, FS } = core;

// One byte for each character, as the picture files hold them.
function fileBytes(contents) {
  if (typeof contents !== 'string') return new Uint8Array(contents);
  const bytes = new Uint8Array(contents.length);
  for (let i = 0; i < contents.length; ++i) {
    const code = contents.charCodeAt(i);
    bytes[i] = code < 256 ? code : 0x3f;
  }
  return bytes;
}

function fileText(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  }
  return text;
}

function titleOf(fileName) {
  return fileName.slice(fileName.lastIndexOf('/') + 1);
}

Object.assign(Picture.prototype, {
  load(contents, fileName = 'picture.vlp', fileTitle = titleOf(fileName)) {
    const folder = fileName.slice(0, fileName.lastIndexOf('/'));
    if (folder) FS.mkdirTree(folder);
    FS.writeFile(fileName, fileBytes(contents));
    this.DataLoad(fileName, fileTitle);
  },
  save(fileName = this.FileName || 'picture.vlp', fileTitle = this.FileName ? this.FileTitle : titleOf(fileName)) {
    this.DataSave(fileName, fileTitle);
    return fileText(FS.readFile(fileName));
  },
  // For ... of, as _NewEnum is For Each: the shapes as they are now,
  // bottom first, a handle each.
  *[Symbol.iterator]() {
    const count = this.Count;
    for (let index = 1; index <= count; ++index) yield this.Item(index);
  },
  records() {
    return Array.from(this, (shape) => {
      const record = shape.Serialization;
      shape.delete();
      return record;
    });
  },
});

/** The messages the calling thread's error log holds, without taking them. */
export const ErrorLog = () => core.ErrorLog();
/** The messages of the error log, which is left empty. */
export const takeErrorLog = () => core.takeErrorLog();
