// Types of the picture and its shapes. The module loads its WebAssembly
// with a top-level await, so its exports are ready once it is imported.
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
  /** 16-bit pen width. */
  DrawWidth: number;
  /** Pen colour, 0x00BBGGRR, as a signed 32-bit number. */
  ForeColor: number;
  FillColor: number;
  FillStyle: number;
  DrawStyle: number;
  Selected: boolean;
  /** Reading gives the whole record; writing takes a property list, with its problems logged. */
  Serialization: string;
  Draw(): void;
  IsAt(X: number, Y: number): boolean;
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

export class Line extends Shape {
  X1: number;
  Y1: number;
  X2: number;
  Y2: number;
}

export class BoxShape extends Shape {
  /** Stores two opposite corners given in any order. */
  SetCoordinates(X1: number, Y1: number, X2: number, Y2: number): void;
}

export class Rectangle extends BoxShape {}
export class Ellipse extends BoxShape {}

export class Picture implements Handle {
  constructor();
  /** Replaces the shapes with those of a file of the module's file system (FS). */
  DataLoad(file_name: string, file_title: string): void;
  /** Writes one record a line, bottom first, to a file of the module's file system. */
  DataSave(file_name: string, file_title: string): void;
  readonly FileName: string;
  readonly FileTitle: string;
  Initialize(canvas: Canvas | null): void;
  IsDirty(): boolean;
  SetDirty(): void;
  NewCircle(Cx: number, Cy: number, Radius: number): Circle;
  NewEllipse(X1: number, Y1: number, X2: number, Y2: number): Ellipse;
  NewRectangle(X1: number, Y1: number, X2: number, Y2: number): Rectangle;
  NewLine(X1: number, Y1: number, X2: number, Y2: number): Line;
  /** The topmost shape under the point, or null. */
  ObjectAt(X: number, Y: number): Shape | null;
  SelectedObject: Shape | Selectable | null;
  SelectedObjectToTop(): void;
  SelectedObjectToBottom(): void;
  RemoveSelectedObject(): void;
  Redraw(): void;

  /** Writes contents (text, one byte a character, or bytes) to fileName in the module's file system and loads it. */
  load(contents: string | ArrayBuffer | Uint8Array, fileName?: string, fileTitle?: string): void;
  /** Saves to fileName (FileName, else "picture.vlp") in the module's file system and gives the file's text. */
  save(fileName?: string, fileTitle?: string): string;
  /** The number of shapes. */
  readonly Count: number;
  /** The shape at Index, 1 the bottom one and Count the topmost; any other index throws a VellumError (DISP_E_BADINDEX). */
  Item(Index: number): Shape;
  /** The index of shape, or 0 when it is not in this picture. */
  IndexOf(shape: Shape | null): number;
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

/** The module's in-memory file system (emscripten's FS), where DataLoad and DataSave work. */
export const FS: {
  writeFile(path: string, data: string | ArrayBufferView): void;
  readFile(path: string): Uint8Array;
  readFile(path: string, options: { encoding: 'utf8' }): string;
  mkdirTree(path: string): void;
  unlink(path: string): void;
  [member: string]: unknown;
};

/** The messages the calling thread's error log holds, which stay there. */
export function ErrorLog(): string;
/** The messages of the error log, which is left empty: what a successful load reported. */
export function takeErrorLog(): string;
