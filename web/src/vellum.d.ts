// Types of the picture and its shapes. vellum_dts writes this file from the
// server's member tables (server/dts_text.cpp) and a test holds the two
// together: change the tables, then build the target update_dts.
//
// The module loads its WebAssembly with a top-level await, so its exports
// are ready once it is imported ('vellum-picture/ready' for a module worker).
// Values are coerced as automation coerces a script's arguments: a number
// is rounded as its type rounds, a numeric text is read, and a value that
// does not convert, or undefined, is refused with a VellumError before
// anything is stored.
//
// Shapes and pictures are C++ objects: a handle that JavaScript holds keeps
// its object alive until the handle's delete() is called, and a shape lives
// as long as either side holds it. Every handle a member returns (a new
// shape, ObjectAt, SelectedObject, Item, iteration) is a handle of its own and is
// deleted on its own; deleting a picture leaves its shapes to the handles
// that still hold them.

export { VellumError } from './errors.js';

/** Any object with these members serves as a canvas; what its members throw reaches the caller unchanged. */
export interface Canvas {
  ForeColor: unknown;
  FillStyle: number;
  FillColor: number;
  DrawWidth: number;
  DrawStyle: number;
  Cls(): void;
  Line(flags: number, X1: number, Y1: number, X2: number, Y2: number, colour: unknown): void;
  Circle(flags: number, X: number, Y: number, radius: number, colour: unknown, start: unknown, end: unknown, aspect: unknown): void;
}

/** Anything with a Selected property that the picture can write serves as a selection. */
export interface Selectable {
  Selected: boolean;
}

interface Handle {
  /** Releases this handle's hold on the C++ object. */
  delete(): void;
  isDeleted(): boolean;
  /** Another handle to the same object, deleted on its own. */
  clone(): this;
  isAliasOf(other: Handle): boolean;
}

export class Shape implements Handle, Selectable {
  protected constructor();
  /** The canvas this shape draws on (by reference), or null. */
  Canvas: Canvas | null;
  /** 16 bits: rounded half to even, -32768 to 32767. */
  DrawWidth: number;
  /** 0x00BBGGRR: 32 bits of either sign (-2147483648 to 4294967295), read back signed. */
  ForeColor: number;
  /** 0x00BBGGRR: 32 bits of either sign (-2147483648 to 4294967295), read back signed. */
  FillColor: number;
  /** 32 bits, signed: rounded half to even. */
  FillStyle: number;
  /** 32 bits, signed: rounded half to even. */
  DrawStyle: number;
  Selected: boolean;
  Draw(): void;
  /** Reading gives the whole record; writing takes a property list, with its problems logged. */
  Serialization: string;
  IsAt(X: number, Y: number): boolean;
  delete(): void;
  isDeleted(): boolean;
  clone(): this;
  isAliasOf(other: Handle): boolean;
}

export class BoxShape extends Shape {
  /** Stores two opposite corners given in any order. */
  SetCoordinates(X1: number, Y1: number, X2: number, Y2: number): void;
}

export class Picture implements Handle {
  constructor();
  /** Replaces the shapes with those of a file of the module's file system (FS). */
  DataLoad(file_name: string, file_title: string): void;
  /** Writes one record a line, bottom first, to a file of the module's file system. */
  DataSave(file_name: string, file_title: string): void;
  readonly FileName: string;
  readonly FileTitle: string;
  Initialize(Canvas: Canvas | null): void;
  IsDirty(): boolean;
  NewCircle(Cx: number, Cy: number, Radius: number): Circle;
  NewEllipse(X1: number, Y1: number, X2: number, Y2: number): Ellipse;
  NewRectangle(X1: number, Y1: number, X2: number, Y2: number): Rectangle;
  NewLine(X1: number, Y1: number, X2: number, Y2: number): Line;
  /** The topmost shape under the point, or null. */
  ObjectAt(X: number, Y: number): Shape | null;
  SelectedObject: Shape | Selectable | null;
  SelectedObjectToBottom(): void;
  SelectedObjectToTop(): void;
  SetDirty(): void;
  Redraw(): void;
  RemoveSelectedObject(): void;
  /** The number of shapes. */
  readonly Count: number;
  /** The shape at Index, 1 the bottom one and Count the topmost; any other index throws a VellumError (DISP_E_BADINDEX). */
  Item(Index: number): Shape;
  /** The index of shape, or 0 when it is not in this picture. */
  IndexOf(shape: Shape | null): number;

  /** Writes contents (text, one byte a character, or bytes, read where they are) to fileName in the module's file system, loads it and removes the file again. */
  load(contents: string | ArrayBuffer | Uint8Array, fileName?: string, fileTitle?: string): void;
  /** Saves to fileName (FileName, else "picture.vlp") in the module's file system, removes the file again and gives its text. */
  save(fileName?: string, fileTitle?: string): string;
  /** Handles to the shapes as they are now, bottom first; each is deleted on its own. */
  [Symbol.iterator](): Iterator<Shape>;
  /** The record of each shape, bottom first. */
  records(): string[];
  /** How many holders share a shape of this picture (the list, the selection, each live handle, the core): for leak checks; 0 when it is not in the list. */
  referenceCount(shape: Shape): number;

  delete(): void;
  isDeleted(): boolean;
  clone(): this;
  isAliasOf(other: Handle): boolean;
}

export class Circle extends Shape {
  X0: number;
  Y0: number;
  Radius: number;
}

export class Ellipse extends BoxShape {}

export class Line extends Shape {
  X1: number;
  Y1: number;
  X2: number;
  Y2: number;
}

export class Rectangle extends BoxShape {}

/** The module's in-memory file system (emscripten's FS), where DataLoad and DataSave work. */
export const FS: {
  writeFile(path: string, data: string | ArrayBufferView, options?: { canOwn?: boolean }): void;
  readFile(path: string): Uint8Array;
  readFile(path: string, options: { encoding: 'utf8' }): string;
  mkdirTree(path: string): void;
  unlink(path: string): void;
  readdir(path: string): string[];
  [member: string]: unknown;
};

/** What embind throws for a call it cannot make: on a deleted handle, with a wrong number of arguments, with a handle of the wrong class. No VellumError. */
export class BindingError extends Error {}

/** The messages the calling thread's error log holds, which stay there. */
export function ErrorLog(): string;
/** The messages of the error log, which is left empty: what a successful load reported. */
export function takeErrorLog(): string;
