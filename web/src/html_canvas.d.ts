import type { Canvas } from './vellum.js';

export interface HtmlCanvasOptions {
  /** Canvas units to a pixel; 15 unless given. */
  unitsPerPixel?: number;
  /** The canvas point at the centre of the top-left pixel; 0 unless given. */
  originX?: number;
  originY?: number;
  /** The colour Cls paints with, 0x00BBGGRR; white unless given. */
  background?: number;
}

/**
 * A canvas on an HTML <canvas> 2D context, by the Cairo canvas's rules.
 * Given the element, it keeps the element's CSS size and sizes its backing
 * store to it at the device's pixel ratio, again whenever the ratio or the
 * box changes (then it calls onresize). The view (unitsPerPixel, originX,
 * originY) maps canvas units to the drawing's pixels as the native
 * CanvasView does: a point names the centre of a pixel.
 */
export class HtmlCanvas implements Canvas {
  constructor(target: HTMLCanvasElement | CanvasRenderingContext2D, options?: HtmlCanvasOptions);
  /** Canvas units that one pixel spans; smaller is closer. Any positive finite number. */
  unitsPerPixel: number;
  /** The canvas point at the centre of the top-left pixel. */
  originX: number;
  originY: number;
  /** Device pixels to a CSS pixel of the backing store. */
  readonly pixelRatio: number;
  background: number;
  /** Called after the backing store was sized again: redraw the picture then. */
  onresize: (() => void) | null;
  /** Canvas units of a point given in the drawing's pixels from its top left. */
  unitsOf(x: number, y: number): [number, number];
  /** Canvas units of a point of the page, such as a pointer event's clientX and clientY. */
  unitsAt(clientX: number, clientY: number): [number, number];
  ForeColor: number;
  FillStyle: number;
  FillColor: number;
  DrawWidth: number;
  DrawStyle: number;
  Cls(): void;
  Line(flags: number, X1: number, Y1: number, X2: number, Y2: number, colour: unknown): void;
  Circle(flags: number, X: number, Y: number, radius: number, colour: unknown, start: unknown, end: unknown, aspect: unknown): void;
}
