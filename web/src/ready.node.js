// ready.js under node.
export const ready = import('./vellum.node.js');
