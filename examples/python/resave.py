#!/usr/bin/python3
"""Reads a picture file, lists what loading it reported, and saves what
could be read: python3 resave.py IN.vlp OUT.vlp."""

import sys

import vellum.automation as va
import vellum.error_log


def main(source, target):
    picture = va.Dispatch("VellumServer.vl_Picture")
    try:
        picture.DataLoad(source, source)
    except va.Error as failure:
        print(f"{source} could not be read: {failure.description}", file=sys.stderr)
        return 2
    problems = vellum.error_log.take()
    for problem in problems:
        print(f"{source}: {problem}")
    picture.DataSave(target, target)
    print(f"saved {target}" + (f", leaving out what {len(problems)} messages name" if problems else ""))
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
