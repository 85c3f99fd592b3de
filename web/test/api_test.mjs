// The JavaScript API under node: names, errors, host canvases and their
// exceptions, lifetimes and the file helpers.
import { test } from 'node:test';
import assert from 'node:assert/strict';

const modulePath = process.env.VELLUM_WEB_PACKAGE;
assert.ok(modulePath, 'VELLUM_WEB_PACKAGE names the built package folder');
const { Picture, Circle, Line, Rectangle, Ellipse, Shape, VellumError, FS, ErrorLog, takeErrorLog } = await import(
  `${modulePath}/vellum.js`
);

// A canvas that records its calls; the member named by failing throws.
function recordingCanvas(failing) {
  const calls = [];
  const canvas = { calls, fore: 0 };
  for (const name of ['FillStyle', 'FillColor', 'DrawWidth', 'DrawStyle']) {
    Object.defineProperty(canvas, name, {
      set(value) {
        calls.push([name, value]);
        if (failing === name) throw new RangeError(`${name} refused`);
      },
    });
  }
  Object.defineProperty(canvas, 'ForeColor', {
    get() {
      return canvas.fore;
    },
    set(value) {
      calls.push(['ForeColor', value]);
      canvas.fore = value;
    },
  });
  for (const name of ['Cls', 'Line', 'Circle']) {
    canvas[name] = (...args) => {
      calls.push([name, ...args]);
      if (failing === name) throw new TypeError(`${name} refused`);
    };
  }
  return canvas;
}

function thrownBy(body) {
  try {
    body();
  } catch (error) {
    return error;
  }
  assert.fail('nothing was thrown');
}

test('factories give typed shapes with their attributes as properties', () => {
  const picture = new Picture();
  const circle = picture.NewCircle(10, 20, 5);
  const rectangle = picture.NewRectangle(50, 40, 10, 20);
  const line = picture.NewLine(50, 40, 10, 20);
  const ellipse = picture.NewEllipse(10, 20, 110, 220);
  assert.ok(circle instanceof Circle && circle instanceof Shape);
  assert.ok(rectangle instanceof Rectangle && line instanceof Line && ellipse instanceof Ellipse);
  assert.equal(circle.Serialization, 'Circle(X0(10)Y0(20)Radius(5))');
  assert.equal(rectangle.Serialization, 'Rectangle(X1(10)Y1(20)X2(50)Y2(40))');
  assert.equal(line.Serialization, 'Line(X1(50)Y1(40)X2(10)Y2(20))');
  assert.deepEqual([line.X1, line.Y2, circle.Radius, circle.DrawWidth, circle.FillStyle], [50, 20, 5, 1, 1]);
  ellipse.DrawWidth = 3;
  ellipse.ForeColor = -2147483643;
  assert.equal(ellipse.Serialization, 'Ellipse(X1(10)Y1(20)X2(110)Y2(220)DrawWidth(3)ForeColor(-2147483643))');
  circle.X0 = 0.1;
  assert.equal(circle.X0, Math.fround(0.1));
  rectangle.SetCoordinates(5, 5, 1, 1);
  assert.equal(rectangle.Serialization, 'Rectangle(X1(1)Y1(1)X2(5)Y2(5))');
  assert.equal(picture.IsDirty(), true);
  assert.throws(() => new Circle(), /constructor/);
  for (const shape of [circle, rectangle, line, ellipse]) shape.delete();
  picture.delete();
});

test('hit tests, selection and stacking follow the object model', () => {
  const picture = new Picture();
  const below = picture.NewRectangle(0, 0, 100, 100);
  const above = picture.NewCircle(50, 50, 20);
  const hit = picture.ObjectAt(50, 50);
  assert.ok(hit instanceof Circle && hit.isAliasOf(above));
  assert.equal(picture.ObjectAt(500, 500), null);
  picture.SelectedObject = hit;
  assert.equal(above.Selected, true);
  picture.SelectedObjectToBottom();
  assert.deepEqual(picture.records(), [above.Serialization, below.Serialization]);
  assert.ok(picture.ObjectAt(50, 50).isAliasOf(below));
  picture.RemoveSelectedObject();
  assert.equal(picture.SelectedObject, null);
  assert.equal(above.Selected, false);
  assert.deepEqual(picture.records(), [below.Serialization]);
  // A host's own object serves as the selection.
  const own = { Selected: false };
  picture.SelectedObject = own;
  assert.equal(own.Selected, true);
  assert.equal(picture.SelectedObject, own);
  picture.SelectedObject = null;
  assert.equal(own.Selected, false);
  for (const handle of [below, above, hit, picture]) handle.delete();
});

test('raised errors reach JavaScript as Errors with number, source and description', () => {
  const picture = new Picture();
  const cases = [
    [() => picture.RemoveSelectedObject(), 9, 'VellumServer', 'Subscript out of range'],
    [() => picture.SelectedObjectToTop(), 9, 'VellumServer', 'Subscript out of range'],
    [() => picture.Redraw(), 91, 'VellumServer', 'Object variable or With block variable not set'],
    [
      () => picture.DataLoad('/no/such.vlp', 'title'),
      -2147220503,
      'vl_Picture.DataLoad',
      "Error opening file '/no/such.vlp'\r\nNo such file or directory",
    ],
    [
      () => picture.DataSave('/no/folder/x.vlp', 'title'),
      -2147220503,
      'vl_Picture.DataSave',
      "Error opening file '/no/folder/x.vlp'\r\nNo such file or directory",
    ],
  ];
  for (const [body, number, source, description] of cases) {
    const error = thrownBy(body);
    assert.ok(error instanceof Error && error instanceof VellumError);
    assert.deepEqual([error.number, error.source, error.description], [number, source, description]);
    assert.equal(error.message, description);
  }
  const circle = picture.NewCircle(1, 2, 3);
  assert.equal(thrownBy(() => circle.Draw()).number, 91);
  circle.delete();
  picture.delete();
});

test('a canvas exception crosses C++ unchanged and leaks no reference', () => {
  for (const member of ['Cls', 'FillColor', 'Circle', 'Line']) {
    const canvas = recordingCanvas(member);
    const picture = new Picture();
    picture.Initialize(canvas);
    const circle = picture.NewCircle(10, 20, 5);
    const line = picture.NewLine(0, 0, 10, 10);
    picture.SelectedObject = circle;
    const counts = [picture.referenceCount(circle), picture.referenceCount(line)];
    assert.deepEqual(counts, [3, 2], 'the list, the selection and the handle');
    for (let i = 0; i < 3; ++i) {
      const error = thrownBy(() => picture.Redraw());
      assert.ok(error instanceof (member === 'FillColor' ? RangeError : TypeError), member);
      assert.equal(error.message, `${member} refused`);
    }
    assert.deepEqual([picture.referenceCount(circle), picture.referenceCount(line)], counts, member);
    circle.delete();
    line.delete();
    picture.delete();
  }
});

test('shapes draw through any object with the canvas members', () => {
  const canvas = recordingCanvas();
  const picture = new Picture();
  picture.Initialize(canvas);
  const circle = picture.NewCircle(10, 20, 5);
  circle.ForeColor = 255;
  const ellipse = picture.NewEllipse(0, 0, 200, 100);
  picture.SelectedObject = circle;
  picture.Redraw();
  assert.deepEqual(canvas.calls, [
    ['Cls'],
    ['ForeColor', 0xffff],
    ['FillStyle', 1],
    ['FillColor', 0],
    ['DrawWidth', 1],
    ['DrawStyle', 0],
    ['Circle', 2, 10, 20, 5, 0xffff, 0, 0, 0],
    ['ForeColor', 0],
    ['FillStyle', 1],
    ['FillColor', 0],
    ['DrawWidth', 1],
    ['DrawStyle', 0],
    ['Circle', 256, 100, 50, 100, 0, 0, 0, 0.5],
  ]);
  assert.equal(circle.Canvas, canvas);
  // A canvas without a member fails at it.
  circle.Canvas = { ForeColor: 0 };
  assert.equal(thrownBy(() => circle.Draw()).number, 438);
  circle.Canvas = null;
  assert.equal(circle.Canvas, null);
  circle.delete();
  ellipse.delete();
  picture.delete();
});

test('the shape list counts from 1 at the bottom, finds shapes and iterates as the object model does', () => {
  const picture = new Picture();
  const made = [picture.NewCircle(1, 2, 3), picture.NewRectangle(0, 0, 9, 9), picture.NewLine(0, 0, 5, 5)];
  assert.equal(picture.Count, 3);
  made.forEach((shape, index) => {
    const item = picture.Item(index + 1);
    assert.ok(item.isAliasOf(shape), `Item(${index + 1})`);
    assert.equal(picture.IndexOf(item), index + 1);
    item.delete();
  });
  for (const index of [0, 4, -1]) {
    const error = thrownBy(() => picture.Item(index));
    assert.ok(error instanceof VellumError, `Item(${index})`);
    assert.equal(error.number, 0x8002000b | 0, 'DISP_E_BADINDEX');
    assert.match(error.description, /out of range/);
  }
  const iterated = [...picture];
  assert.equal(iterated.length, 3);
  iterated.forEach((shape, index) => assert.ok(shape.isAliasOf(made[index])));
  picture.SelectedObject = made[0];
  picture.RemoveSelectedObject();
  assert.equal(picture.IndexOf(made[0]), 0, 'a removed shape');
  assert.equal(picture.IndexOf(null), 0);
  assert.equal(picture.IndexOf({ Selected: false }), 0, 'an object that is no shape');
  assert.equal(picture.referenceCount(made[1]), 3, 'the list, the factory handle and the iterated one');
  for (const handle of [...made, ...iterated, picture]) handle.delete();
});

test('shapes live while either side holds them; delete() lets go', () => {
  const picture = new Picture();
  const circle = picture.NewCircle(1, 2, 3);
  assert.equal(picture.referenceCount(circle), 2);
  const again = picture.ObjectAt(1, 2);
  assert.equal(picture.referenceCount(circle), 3);
  again.delete();
  assert.equal(again.isDeleted(), true);
  assert.equal(picture.referenceCount(circle), 2);
  // The picture's end leaves the shape to the handle.
  picture.delete();
  assert.equal(circle.Serialization, 'Circle(X0(1)Y0(2)Radius(3))');
  circle.delete();
  assert.throws(() => circle.Serialization, /deleted/);
  // The handle's end leaves the shape to the picture.
  const other = new Picture();
  other.NewLine(0, 0, 10, 0).delete();
  const found = other.ObjectAt(5, 0);
  assert.equal(found.Serialization, 'Line(Y2(0)X2(10))'.replace('Y2(0)X2(10)', 'X2(10)Y2(0)'));
  assert.equal(other.referenceCount(found), 2);
  found.delete();
  other.delete();
});

test('load and save take and give the file text; DataLoad and DataSave work on FS', () => {
  const picture = new Picture();
  picture.load('Circle(X0(1))\r\nTriangle(X(1))\r\nLine(X2(50)Y2(120))\r\n', '/pictures/a.vlp', 'A');
  assert.deepEqual(picture.records(), ['Circle(X0(1))', 'Line(X2(50))']);
  assert.deepEqual([picture.FileName, picture.FileTitle], ['/pictures/a.vlp', 'A']);
  assert.equal(ErrorLog(), "Unknown object type 'Triangle'");
  assert.equal(takeErrorLog(), "Unknown object type 'Triangle'");
  assert.equal(takeErrorLog(), '');
  picture.NewRectangle(0, 0, 10, 10).delete();
  assert.equal(picture.save(), 'Circle(X0(1))\r\nLine(X2(50))\r\nRectangle(X2(10)Y2(10))\r\n');
  assert.equal(picture.IsDirty(), false);
  assert.equal(FS.readFile('/pictures/a.vlp', { encoding: 'utf8' }), picture.save());
  // Eight-bit text comes back as it went.
  picture.load(new Uint8Array([0xe9, 0x28, 0x29]), 'b.vlp');
  assert.equal(takeErrorLog(), "Unknown object type '\u00e9'");
  picture.DataSave('c.vlp', 'C');
  const copy = new Picture();
  copy.DataLoad('c.vlp', 'C');
  assert.deepEqual(copy.records(), []);
  const error = thrownBy(() => copy.load('Circle())', 'bad.vlp'));
  assert.equal(error.description, 'Error processing text\r\nInvalid procedure call or argument');
  picture.delete();
  copy.delete();
});
