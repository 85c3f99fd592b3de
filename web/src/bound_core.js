// The picture and its shapes for JavaScript, on the core compiled to
// WebAssembly (vellum_core.mjs): failures thrown as JavaScript errors and
// the file helpers load() and save(). vellum.js (browsers, workers,
// bundlers) and vellum.node.js start the core each their own way.
import { VellumError } from './errors.js';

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

// Picture files hold one byte a character. The engine's own encoders do
// the common case, ASCII, in one native step each way: ASCII text is its
// own UTF-8, and ASCII bytes read as UTF-8 are themselves.
const ascii = new TextEncoder();
const utf8 = new TextDecoder();
const utf16 = new TextDecoder('utf-16le');

function fileBytes(contents) {
  if (typeof contents !== 'string') return contents instanceof Uint8Array ? contents : new Uint8Array(contents);
  const bytes = new Uint8Array(contents.length);
  const { read, written } = ascii.encodeInto(contents, bytes);
  if (read === contents.length && written === contents.length) return bytes;
  for (let i = 0; i < contents.length; ++i) {
    const code = contents.charCodeAt(i);
    bytes[i] = code < 256 ? code : 0x3f;
  }
  return bytes;
}

// A file's bytes as text, one character a byte. Read as UTF-8, a byte
// beyond ASCII either joins a sequence that gives fewer code units than it
// has bytes or becomes U+FFFD, which no ASCII text holds: so the engine's
// decoder alone tells the common case, ASCII, from the rest, which takes
// the exact way.
function fileText(bytes) {
  const text = utf8.decode(bytes);
  return text.length === bytes.length && !text.includes('\uFFFD') ? text : utf16.decode(new Uint16Array(bytes));
}

function titleOf(fileName) {
  return fileName.slice(fileName.lastIndexOf('/') + 1);
}

// The folders of a file name made where they are missing.
function makeFolders(FS, fileName) {
  const slash = fileName.lastIndexOf('/');
  if (slash > 0) FS.mkdirTree(fileName.slice(0, slash));
}

/**
 * Starts the core with the given module options (how it finds its
 * WebAssembly) and gives the package's exports.
 */
export async function boundCore(createVellumCore, options) {
  const core = await createVellumCore({ ...options, hostHooks });
  const { Picture, FS } = core;

  // The in-memory file system grows a file beyond 1 MiB by an eighth at a
  // time, copying it each time: a save of megabytes copied it some twenty
  // times. Doubling makes writing a file of any size linear.
  FS.filesystems.MEMFS.expandFileStorage = (node, capacity) => {
    const previous = node.contents ? node.contents.length : 0;
    if (previous >= capacity) return;
    const contents = new Uint8Array(Math.max(capacity, previous * 2, 256));
    if (node.usedBytes > 0) contents.set(node.contents.subarray(0, node.usedBytes));
    node.contents = contents;
  };

  // Every bound member, accessors included, throws what its call reported.
  for (const type of [core.Shape, core.Circle, core.Line, core.BoxShape, core.Rectangle, core.Ellipse, Picture]) {
    const prototype = type.prototype;
    for (const [name, descriptor] of Object.entries(Object.getOwnPropertyDescriptors(prototype))) {
      if (name === 'constructor') continue;
      if (typeof descriptor.value === 'function') descriptor.value = checked(descriptor.value);
      if (descriptor.get) descriptor.get = checked(descriptor.get);
      if (descriptor.set) descriptor.set = checked(descriptor.set);
      Object.defineProperty(prototype, name, descriptor);
    }
  }

  // The file of the call under way, taken out of the file system again
  // whatever happens: nothing is left behind.
  function withFile(fileName, body) {
    try {
      return body();
    } finally {
      if (FS.analyzePath(fileName).exists) FS.unlink(fileName);
    }
  }

  Object.assign(Picture.prototype, {
    load(contents, fileName = 'picture.vlp', fileTitle = titleOf(fileName)) {
      makeFolders(FS, fileName);
      // The file system keeps the array itself rather than a copy of it.
      FS.writeFile(fileName, fileBytes(contents), { canOwn: true });
      withFile(fileName, () => this.DataLoad(fileName, fileTitle));
    },
    save(fileName = this.FileName || 'picture.vlp', fileTitle = this.FileName ? this.FileTitle : titleOf(fileName)) {
      makeFolders(FS, fileName);
      return withFile(fileName, () => {
        this.DataSave(fileName, fileTitle);
        const { node } = FS.lookupPath(fileName);
        return fileText(node.contents.subarray(0, node.usedBytes));
      });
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

  return {
    Picture,
    Shape: core.Shape,
    Circle: core.Circle,
    Line: core.Line,
    BoxShape: core.BoxShape,
    Rectangle: core.Rectangle,
    Ellipse: core.Ellipse,
    FS,
    BindingError: core.BindingError,
    ErrorLog: () => core.ErrorLog(),
    takeErrorLog: () => core.takeErrorLog(),
  };
}
