// A web project's page, bundled by the bundle test: a drawing on the
// canvas, a refused write, a save, and a module worker's load of a
// message it was posted at once.
import { Picture, VellumError } from 'vellum-picture';
import { HtmlCanvas } from 'vellum-picture/html_canvas';

const canvas = new HtmlCanvas(document.querySelector('canvas'));
const picture = new Picture();
picture.Initialize(canvas);
const circle = picture.NewCircle(1500, 1500, 600);
circle.FillStyle = 0;
circle.FillColor = 255;
picture.Redraw();
let refused = null;
try {
  circle.DrawWidth = 40000;
} catch (error) {
  refused = error instanceof VellumError ? error.description : String(error);
}
const pixel = Array.from(canvas.unitsOf(100.5, 100.5));
const [red] = document.querySelector('canvas').getContext('2d').getImageData(100, 100, 1, 1).data;

const worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
const reply = new Promise((resolve) => worker.addEventListener('message', (event) => resolve(event.data)));
worker.postMessage('Circle(X0(5))\r\nLine(Y2(7))\r\n');

window.result = { saved: picture.save(), refused, pixel, red, workerRecords: await reply };
