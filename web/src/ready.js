// The package without a top-level await: a module worker imports this,
// sets its message handler at once (so that no message posted while the
// core starts is lost), and awaits ready for the package's exports.
export const ready = import('./vellum.js');
