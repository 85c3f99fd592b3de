// A TypeScript project's use of the package, type-checked by the types
// test with tsc --strict: every line compiles but the ones after an
// expect-error directive at the end, which must each be refused.
import { BindingError, Circle, Picture, Shape, VellumError, type Canvas } from 'vellum-picture';
import { HtmlCanvas } from 'vellum-picture/html_canvas';
import { ready } from 'vellum-picture/ready';

const picture = new Picture();
const circle: Circle = picture.NewCircle(1500, 1500, 600);
circle.X0 = 10;
circle.ForeColor = 0xff;
const width: number = circle.DrawWidth;
const record: string = circle.Serialization;
const hit: Shape | null = picture.ObjectAt(1500, 1500);
picture.SelectedObject = hit;
picture.SelectedObject = { Selected: false };
picture.NewRectangle(0, 0, 10, 10).SetCoordinates(5, 5, 1, 1);
const text: string = picture.save();
picture.load(new Uint8Array([0x43]), 'a.vlp');
const canvas = new HtmlCanvas(document.createElement('canvas'), { unitsPerPixel: 30, originX: -100 });
const host: Canvas = canvas;
const fill: number = canvas.FillStyle + canvas.FillColor + canvas.DrawWidth + canvas.DrawStyle;
picture.Initialize(host);
canvas.onresize = () => picture.Redraw();
const [x, y]: [number, number] = canvas.unitsAt(10, 20);
ready.then(({ Picture: Later }) => new Later().delete());
try {
  picture.Redraw();
} catch (error) {
  if (error instanceof VellumError) console.log(error.number, error.source, error.description);
  if (error instanceof BindingError) console.log(error.message);
}
for (const shape of picture) shape.delete();
const first: Shape = picture.Item(1);
const index: number = picture.IndexOf(first) + picture.Count;
console.log(width, record, text, fill, x, y, index);

// @ts-expect-error a circle has no X1
circle.X1 = 5;
// @ts-expect-error coordinates are numbers
circle.X0 = 'abc';
// @ts-expect-error FileName is read-only
picture.FileName = 'x.vlp';
// @ts-expect-error NewCircle takes three numbers
picture.NewCircle(1, 2);
// @ts-expect-error shapes come only from a picture
new Circle();
// @ts-expect-error the selection is a shape, a selection or null
picture.SelectedObject = 5;
// @ts-expect-error a rectangle's corners are private
picture.NewRectangle(1, 2, 3, 4).X1;
// @ts-expect-error ObjectAt may find nothing
picture.ObjectAt(1, 2).Serialization;
// @ts-expect-error the count is read-only
picture.Count = 3;
// @ts-expect-error an HTML canvas reads its view as numbers
const origin: string = canvas.originX;
