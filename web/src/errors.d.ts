/** The error that the picture, its shapes and the HTML canvas throw. */
export class VellumError extends Error {
  constructor(number: number, source: string, description: string);
  /** The error number: 0x800403E9 (-2147220503) for a failed DataLoad or DataSave, 5, 6, 9, 13, 438 and others. */
  readonly number: number;
  /** Who raised it, such as "vl_Picture.DataLoad". */
  readonly source: string;
  /** What went wrong; for a failed file operation, the whole error log. */
  readonly description: string;
}
