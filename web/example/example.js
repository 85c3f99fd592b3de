// Loads a picture file, draws it, selects the topmost shape under a click,
// removes it with Delete and saves it again as a download.
import { Picture, takeErrorLog } from '../vellum.js';
import { HtmlCanvas } from '../html_canvas.js';

const element = document.getElementById('picture');
const messages = document.getElementById('messages');
const saveButton = document.getElementById('save');
const canvas = new HtmlCanvas(element);
const picture = new Picture();
picture.Initialize(canvas);
// A new pixel ratio or box clears the canvas.
canvas.onresize = () => redraw();

function show(text) {
  messages.textContent = text;
}

function redraw() {
  try {
    picture.Redraw();
  } catch (error) {
    show(error.description ?? String(error));
  }
}

async function open(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  try {
    picture.SelectedObject = null;
    picture.load(bytes, `/pictures/${file.name}`, file.name);
    // What the load reported without failing: unknown kinds, bad numbers.
    show(takeErrorLog());
  } catch (error) {
    show(error.description ?? String(error));
  }
  saveButton.disabled = picture.FileName === '';
  redraw();
  element.focus();
}

document.getElementById('file').addEventListener('change', (event) => {
  if (event.target.files.length > 0) open(event.target.files[0]);
});

const drop = document.getElementById('drop');
for (const target of [drop, element]) {
  target.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  target.addEventListener('dragleave', () => drop.classList.remove('over'));
  target.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    if (event.dataTransfer.files.length > 0) open(event.dataTransfer.files[0]);
  });
}

element.addEventListener('click', (event) => {
  const [x, y] = canvas.unitsAt(event.clientX, event.clientY);
  const hit = picture.ObjectAt(x, y);
  picture.SelectedObject = hit;
  hit?.delete();
  redraw();
});

element.addEventListener('keydown', (event) => {
  if (event.key !== 'Delete') return;
  const selected = picture.SelectedObject;
  if (selected === null) return;
  selected.delete();
  picture.RemoveSelectedObject();
  picture.SetDirty();
  redraw();
});

saveButton.addEventListener('click', () => {
  const text = picture.save();
  const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = picture.FileTitle || 'picture.vlp';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
});

// For scripts that drive the page, such as its tests.
window.vellumExample = { picture, canvas };
