// A canvas for the picture on an HTML <canvas> 2D context, drawing by the
// same rules as the Cairo canvas: coordinates in canvas units, 15 to a
// pixel unless told, a point naming the centre of a pixel; colours
// 0x00BBGGRR; FillStyle 0 solid, 1 transparent, 2 to 7 hatches (8 pixels
// apart on a grid fixed to the surface); DrawStyle 0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot, 5 transparent, 6 inside solid, dashes only
// 1 pixel wide; the ellipse of Circle's aspect; the box form of Line.
import { VellumError } from './errors.js';

const BOX = 16;
const COLOUR_GIVEN = 2;
const ASPECT_GIVEN = 256;
const HATCH_SPACING = 8;

// Each family of hatch lines as the normal (a, b) of a·x + b·y = c; y grows
// downwards, so (1, 1) rises to the right and (1, -1) falls.
const HORIZONTAL = [0, 1];
const VERTICAL = [1, 0];
const UPWARD = [1, 1];
const DOWNWARD = [1, -1];
const HATCHES = new Map([
  [2, [HORIZONTAL]],
  [3, [VERTICAL]],
  [4, [UPWARD]],
  [5, [DOWNWARD]],
  [6, [HORIZONTAL, VERTICAL]],
  [7, [UPWARD, DOWNWARD]],
]);

const DASHES = new Map([
  [1, [6, 4]],
  [2, [2, 2]],
  [3, [6, 3, 2, 3]],
  [4, [6, 3, 2, 3, 2, 3]],
]);

function cssColour(colour) {
  const bits = colour >>> 0;
  return `rgb(${bits & 0xff}, ${(bits >>> 8) & 0xff}, ${(bits >>> 16) & 0xff})`;
}

function numberFrom(value) {
  if (typeof value !== 'number') throw new VellumError(13, 'HtmlCanvas', 'Type mismatch');
  return value;
}

// Any number whose integer value fits in 32 bits, signed or not.
function colourFrom(value) {
  const number = Math.round(numberFrom(value));
  if (!(number >= -2147483648 && number <= 4294967295)) throw new VellumError(6, 'HtmlCanvas', 'Overflow');
  return number | 0;
}

// The vertical radius is ratio times the horizontal one, the larger being radius.
function ellipseRadii(radius, ratio) {
  const larger = Math.abs(radius);
  const aspect = Math.abs(ratio);
  return aspect < 1 ? [larger, larger * aspect] : [larger / aspect, larger];
}

function pixels(value) {
  return Number.parseFloat(value) || 0;
}

export class HtmlCanvas {
  #context;
  #element;
  #unitsPerPixel;
  #originX;
  #originY;
  #pixelRatio = 1;
  #ratioQuery;
  #resizeObserver;
  #foreColour = 0;
  #fillColour = 0;
  #fillStyle = 1;
  #drawWidth = 1;
  #drawStyle = 0;

  /**
   * target: a <canvas>, whose backing store this canvas sizes to its box
   * at the device's pixel ratio and keeps so, or a 2D context drawn on as
   * it is. background: the colour Cls paints with, white unless given.
   * unitsPerPixel, originX, originY: the view, as their properties.
   */
  constructor(target, { unitsPerPixel = 15, originX = 0, originY = 0, background = 0xffffff } = {}) {
    const isElement = typeof target.getContext === 'function';
    this.#context = isElement ? target.getContext('2d') : target;
    this.unitsPerPixel = unitsPerPixel;
    this.originX = originX;
    this.originY = originY;
    this.background = background;
    /** Called after the backing store was sized again (a new pixel ratio or box): redraw then. */
    this.onresize = null;
    if (isElement && typeof window === 'object') this.#follow(target);
  }

  /** Canvas units that one pixel spans; smaller is closer. */
  get unitsPerPixel() {
    return this.#unitsPerPixel;
  }
  set unitsPerPixel(value) {
    if (!(value > 0) || !Number.isFinite(value)) {
      throw new VellumError(5, 'HtmlCanvas', 'Invalid procedure call or argument');
    }
    this.#unitsPerPixel = value;
  }
  /** The canvas point at the centre of the top-left pixel. */
  get originX() {
    return this.#originX;
  }
  set originX(value) {
    this.#originX = HtmlCanvas.#finite(value);
  }
  get originY() {
    return this.#originY;
  }
  set originY(value) {
    this.#originY = HtmlCanvas.#finite(value);
  }
  /** Device pixels to a CSS pixel of the backing store: the device's pixel ratio, followed as it changes. */
  get pixelRatio() {
    return this.#pixelRatio;
  }

  static #finite(value) {
    if (!Number.isFinite(value)) throw new VellumError(5, 'HtmlCanvas', 'Invalid procedure call or argument');
    return value;
  }

  /** The canvas units of a point given in pixels from the top left of the drawing, such as a click's offsetX and offsetY on a canvas that CSS does not scale. */
  unitsOf(x, y) {
    return [(x - 0.5) * this.#unitsPerPixel + this.#originX, (y - 0.5) * this.#unitsPerPixel + this.#originY];
  }

  /** The canvas units of a point of the page (a pointer event's clientX and clientY), through the element's box as CSS lays it out and transforms it. */
  unitsAt(clientX, clientY) {
    const element = this.#element ?? this.#context.canvas;
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    const left = pixels(style.borderLeftWidth) + pixels(style.paddingLeft);
    const top = pixels(style.borderTopWidth) + pixels(style.paddingTop);
    const contentWidth = element.clientWidth - pixels(style.paddingLeft) - pixels(style.paddingRight);
    const contentHeight = element.clientHeight - pixels(style.paddingTop) - pixels(style.paddingBottom);
    // A CSS transform scales the box on the page but not its layout size.
    const x = (clientX - box.left) * (element.offsetWidth / box.width) - left;
    const y = (clientY - box.top) * (element.offsetHeight / box.height) - top;
    // The drawing's pixels over the content box, where a backing store not sized by this canvas stretches.
    const drawingWidth = element.width / this.#pixelRatio;
    const drawingHeight = element.height / this.#pixelRatio;
    return this.unitsOf((x * drawingWidth) / contentWidth, (y * drawingHeight) / contentHeight);
  }

  // Keeps the element's CSS size (from its attributes unless CSS sets one)
  // and sizes its backing store to it at the pixel ratio, again whenever
  // either changes.
  #follow(element) {
    this.#element = element;
    const style = getComputedStyle(element);
    if (element.style.width === '') element.style.width = style.width;
    if (element.style.height === '') element.style.height = style.height;
    this.#fit();
    if (typeof ResizeObserver === 'function') {
      this.#resizeObserver = new ResizeObserver(() => this.#fit());
      this.#resizeObserver.observe(element);
    }
    this.#watchRatio();
  }

  #watchRatio() {
    this.#ratioQuery = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    this.#ratioQuery.addEventListener(
      'change',
      () => {
        this.#fit();
        this.#watchRatio();
      },
      { once: true },
    );
  }

  #fit() {
    const element = this.#element;
    const style = getComputedStyle(element);
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(pixels(style.width) * ratio);
    const height = Math.round(pixels(style.height) * ratio);
    if (width === element.width && height === element.height && ratio === this.#pixelRatio) return;
    this.#pixelRatio = ratio;
    // Setting the size clears the store and the context's state.
    element.width = width;
    element.height = height;
    this.#context.setTransform(ratio, 0, 0, ratio, 0, 0);
    this.onresize?.();
  }

  get ForeColor() {
    return this.#foreColour;
  }
  set ForeColor(colour) {
    this.#foreColour = colour;
  }
  get FillStyle() {
    return this.#fillStyle;
  }
  set FillStyle(style) {
    this.#fillStyle = style;
  }
  get FillColor() {
    return this.#fillColour;
  }
  set FillColor(colour) {
    this.#fillColour = colour;
  }
  get DrawWidth() {
    return this.#drawWidth;
  }
  set DrawWidth(width) {
    this.#drawWidth = width;
  }
  get DrawStyle() {
    return this.#drawStyle;
  }
  set DrawStyle(style) {
    this.#drawStyle = style;
  }

  Cls() {
    const context = this.#context;
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = cssColour(this.background);
    context.fillRect(0, 0, context.canvas.width, context.canvas.height);
    context.restore();
  }

  Line(flags, X1, Y1, X2, Y2, colour) {
    const outline = colourFrom(colour);
    const [x1, y1, x2, y2] = [this.#pixelX(X1), this.#pixelY(Y1), this.#pixelX(X2), this.#pixelY(Y2)];
    if ((flags & BOX) !== 0) {
      const box = new Path2D();
      box.rect(x1, y1, x2 - x1, y2 - y1);
      const bounds = [Math.min(x1, x2), Math.min(y1, y2), Math.max(x1, x2), Math.max(y1, y2)];
      this.#paintFill(box, bounds);
      this.#paintOutline(box, outline, true);
    } else {
      const segment = new Path2D();
      segment.moveTo(x1, y1);
      segment.lineTo(x2, y2);
      this.#paintOutline(segment, outline, false);
    }
  }

  // Start and end are not used: the whole ellipse is drawn.
  Circle(flags, X, Y, radius, colour, start, end, aspect) {
    const outline = (flags & COLOUR_GIVEN) !== 0 ? colourFrom(colour) : this.#foreColour;
    const ratio = (flags & ASPECT_GIVEN) !== 0 ? numberFrom(aspect) : 1;
    const [rx, ry] = ellipseRadii(radius / this.#unitsPerPixel, ratio);
    const [cx, cy] = [this.#pixelX(X), this.#pixelY(Y)];
    const ellipse = new Path2D();
    ellipse.ellipse(cx, cy, rx, ry, 0, 0, 2 * Math.PI);
    this.#paintFill(ellipse, [cx - rx, cy - ry, cx + rx, cy + ry]);
    this.#paintOutline(ellipse, outline, true);
  }

  #pixelX(X) {
    return (X - this.#originX) / this.#unitsPerPixel + 0.5;
  }

  #pixelY(Y) {
    return (Y - this.#originY) / this.#unitsPerPixel + 0.5;
  }

  #paintFill(path, bounds) {
    const solid = this.#fillStyle === 0;
    const hatch = HATCHES.get(this.#fillStyle);
    if (!solid && !hatch) return;
    const context = this.#context;
    const colour = cssColour(this.#fillColour);
    if (solid) {
      context.fillStyle = colour;
      context.fill(path);
      return;
    }
    context.save();
    context.clip(path);
    context.beginPath();
    for (const family of hatch) this.#traceFamily(family, bounds);
    context.strokeStyle = colour;
    context.lineWidth = 1;
    context.setLineDash([]);
    context.stroke();
    context.restore();
  }

  // The lines run through pixel centres (i + 0.5, j + 0.5) with a·i + b·j a
  // multiple of the spacing, over the shape's bounds.
  #traceFamily([a, b], [x1, y1, x2, y2]) {
    const context = this.#context;
    const offset = (a + b) / 2;
    const corners = [a * x1 + b * y1, a * x1 + b * y2, a * x2 + b * y1, a * x2 + b * y2];
    const low = Math.min(...corners);
    const high = Math.max(...corners);
    for (let c = Math.floor((low - offset) / HATCH_SPACING) * HATCH_SPACING + offset; c <= high; c += HATCH_SPACING) {
      if (a === 0) {
        context.moveTo(x1, c / b);
        context.lineTo(x2, c / b);
      } else {
        context.moveTo((c - b * y1) / a, y1);
        context.lineTo((c - b * y2) / a, y2);
      }
    }
  }

  #paintOutline(path, colour, closed) {
    if (this.#drawStyle === 5) return;
    const context = this.#context;
    const width = Math.max(this.#drawWidth, 1);
    const dashes = width === 1 ? DASHES.get(this.#drawStyle) ?? [] : [];
    context.save();
    context.strokeStyle = cssColour(colour);
    context.setLineDash(dashes);
    // Round ends let a zero-length segment show as a dot; dashes keep
    // square ends so that their gaps stay as long as set.
    context.lineCap = dashes.length === 0 ? 'round' : 'butt';
    let lineWidth = width;
    if (this.#drawStyle === 6 && closed) {
      // Clipped to the shape, a pen twice as wide leaves exactly its inner half.
      context.clip(path);
      lineWidth *= 2;
    }
    context.lineWidth = lineWidth;
    context.stroke(path);
    context.restore();
  }
}
