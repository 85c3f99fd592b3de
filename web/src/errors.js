// The error that the picture, its shapes and the HTML canvas throw: an
// Error with the automation error's number, source and description.
export class VellumError extends Error {
  constructor(number, source, description) {
    super(description);
    this.name = 'VellumError';
    this.number = number;
    this.source = source;
    this.description = description;
  }
}
