// The module worker of the bundle test: its handler is set before the
// package's WebAssembly has started, and waits for it.
import { ready } from 'vellum-picture/ready';

self.onmessage = async (event) => {
  const { Picture } = await ready;
  const picture = new Picture();
  picture.load(event.data);
  self.postMessage(picture.records());
  picture.delete();
};
