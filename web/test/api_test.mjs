// The JavaScript API under node: names, errors, host canvases and their
// exceptions, lifetimes and the file helpers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

const modulePath = process.env.VELLUM_WEB_PACKAGE;
assert.ok(modulePath, 'VELLUM_WEB_PACKAGE names the built package folder');
const core = await import(`${modulePath}/vellum.node.js`);
const { Picture, Circle, Line, Rectangle, Ellipse, Shape, VellumError, BindingError, FS, ErrorLog, takeErrorLog } = core;
const { HtmlCanvas } = await import(`${modulePath}/html_canvas.js`);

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
  assert.equal(FS.analyzePath('/pictures/a.vlp').exists, false, 'save() left no file');
  // Eight-bit text comes back as it went.
  picture.load(new Uint8Array([0xe9, 0x28, 0x29]), 'b.vlp');
  assert.equal(takeErrorLog(), "Unknown object type '\u00e9'");
  // Text beyond ASCII goes in one byte a character too, and beyond U+00FF as '?'.
  picture.load('\u0080\u00e9\u20ac()', 'b.vlp');
  assert.equal(takeErrorLog(), "Unknown object type '\u0080\u00e9?'");
  picture.DataSave('c.vlp', 'C');
  const copy = new Picture();
  copy.DataLoad('c.vlp', 'C');
  assert.deepEqual(copy.records(), []);
  const error = thrownBy(() => copy.load('Circle())', 'bad.vlp'));
  assert.equal(error.description, 'Error processing text\r\nInvalid procedure call or argument');
  picture.delete();
  copy.delete();
});

// The values of the server's argument_cases.txt, which its dispatch tests
// pass through Invoke, with the outcomes written there.
test('values from JavaScript are coerced or refused as automation does', () => {
  const table = readFileSync(new URL('../../tests/server/argument_cases.txt', import.meta.url), 'latin1');
  const cases = table.split('\n').filter((line) => line !== '' && !line.startsWith('#'));
  assert.ok(cases.length > 0);
  const valueOf = (written) => {
    if (written.startsWith('number:')) return Number(written.slice(7));
    if (written.startsWith('text:')) return written.slice(5);
    return { true: true, false: false, null: null, missing: undefined }[written];
  };
  for (const line of cases) {
    const [objectName, access, member, written, expected] = line.split('\t');
    const picture = new Picture();
    const object =
      objectName === 'Picture' || objectName === 'ShapeList' ? picture
      : objectName === 'Circle' ? picture.NewCircle(1, 2, 3)
      : picture[`New${objectName}`](1, 2, 3, 4);
    const before = object === picture ? undefined : object.Serialization;
    const args = written.split(' | ').map(valueOf);
    let outcome;
    try {
      const made = access === 'put' ? ((object[member] = args[0]), object) : object[member](...args);
      outcome = made.Serialization;
      if (made !== object) made.delete();
    } catch (error) {
      assert.ok(error instanceof VellumError, `${line}: ${error}`);
      assert.equal(error.source, 'VellumServer', line);
      assert.equal(error.message, error.description, line);
      outcome = `error 0x${(error.number >>> 0).toString(16).toUpperCase().padStart(8, '0')} ${error.description}`;
      if (object === picture) assert.equal(picture.Count, 0, `${line}: no shape was made`);
      else assert.equal(object.Serialization, before, `${line}: the object is as it was`);
    }
    assert.equal(outcome, expected, line);
    if (object !== picture) object.delete();
    picture.delete();
  }
});

test('the selection takes a shape, null or an object with Selected, and refuses the rest before storing', () => {
  const picture = new Picture();
  const circle = picture.NewCircle(1, 2, 3);
  picture.SelectedObject = circle;
  for (const [value, number] of [[5, 0x80020005 | 0], ['circle', 0x80020005 | 0], [undefined, 0x8002000f | 0], [{}, 438]]) {
    const error = thrownBy(() => (picture.SelectedObject = value));
    assert.ok(error instanceof VellumError, String(value));
    assert.equal(error.number, number, String(value));
    assert.ok(picture.SelectedObject.isAliasOf(circle), 'the selection is as it was');
    assert.equal(circle.Selected, true);
  }
  picture.SelectedObject = null;
  assert.equal(circle.Selected, false);
  assert.equal(picture.SelectedObject, null);
  for (const value of [7, undefined]) assert.ok(thrownBy(() => picture.Initialize(value)) instanceof VellumError);
  circle.delete();
  picture.delete();
});

test('load and save leave no file behind; binding errors are told apart', () => {
  const files = () => FS.readdir('/').length;
  const picture = new Picture();
  const before = files();
  for (let i = 0; i < 5; ++i) {
    picture.load(`Circle(X0(${i + 1}))\r\n`, `loaded${i}.vlp`);
    assert.equal(picture.save(`saved${i}.vlp`), `Circle(X0(${i + 1}))\r\n`);
  }
  assert.throws(() => picture.load('Circle())', 'failing.vlp'), VellumError);
  assert.equal(files(), before);
  const circle = picture.NewCircle(1, 2, 3);
  circle.delete();
  for (const body of [() => circle.Serialization, () => picture.NewCircle(1, 2)]) {
    const error = thrownBy(body);
    assert.ok(error instanceof BindingError && !(error instanceof VellumError), String(error));
  }
  picture.delete();
});

// What vellum_dts --names writes: each class's member names in the server's tables.
test('the bound names are those of the member tables, and the HTML canvas has every canvas member', () => {
  const namesFile = process.env.VELLUM_MEMBER_NAMES;
  assert.ok(namesFile, 'VELLUM_MEMBER_NAMES names the file of the tables\' names');
  const { Canvas: canvasMembers, ...classes } = JSON.parse(readFileSync(namesFile, 'utf8'));
  const namesOf = (prototype) => {
    const names = new Set();
    for (let p = prototype; p !== Object.prototype; p = Object.getPrototypeOf(p)) {
      for (const name of Object.getOwnPropertyNames(p)) if (name !== 'constructor') names.add(name);
    }
    return names;
  };
  // What embind gives every handle, and what the package adds to the picture.
  const handle = ['clone', 'delete', 'deleteLater', 'isAliasOf', 'isDeleted'];
  const helpers = { Picture: ['load', 'save', 'records', 'referenceCount'] };
  for (const [name, members] of Object.entries(classes)) {
    const expected = [...members, ...handle, ...(helpers[name] ?? [])].sort();
    assert.deepEqual([...namesOf(core[name].prototype)].sort(), expected, name);
  }
  const canvas = new HtmlCanvas({ canvas: {} });
  const descriptors = Object.getOwnPropertyDescriptors(HtmlCanvas.prototype);
  for (const name of canvasMembers) {
    const descriptor = descriptors[name];
    assert.ok(descriptor, name);
    if (typeof descriptor.value === 'function') continue;
    assert.ok(descriptor.get && descriptor.set, `${name} is read and written`);
    canvas[name] = 6;
    assert.equal(canvas[name], 6, `${name} reads what was written`);
  }
});
