import type { Canvas } from './vellum.js';

export interface HtmlCanvasOptions {
  /** Canvas units to a pixel; 15 unless given. */
  unitsPerPixel?: number;
  /** The colour Cls paints with, 0x00BBGGRR; white unless given. */
  background?: number;
}

/** A canvas on an HTML <canvas> 2D context, by the Cairo canvas's rules. */
export class HtmlCanvas implements Canvas {
  constructor(context: CanvasRenderingContext2D | HTMLCanvasElement, options?: HtmlCanvasOptions);
  readonly unitsPerPixel: number;
  background: number;
  /** Canvas units of a point given in pixels from the top left. */
  unitsOf(x: number, y: number): [number, number];
  ForeColor: number;
  FillStyle: number;
  FillColor: number;
  DrawWidth: number;
  DrawStyle: number;
  Cls(): void;
  Line(flags: number, X1: number, Y1: number, X2: number, Y2: number, colour: unknown): void;
  Circle(flags: number, X: number, Y: number, radius: number, colour: unknown, start: unknown, end: unknown, aspect: unknown): void;
}
