#!/usr/bin/python3
"""Draws a picture with a canvas written in Python on pycairo and writes it
to a PNG file: python3 draw_png.py [OUT.png]."""

import math
import sys

import cairo

import vellum.automation as va

UNITS_PER_PIXEL = 15


class CairoCanvas:
    """The canvas members the picture calls, on a Cairo context. Colours
    are 0x00BBGGRR; coordinates are in units, 15 to a pixel."""

    def __init__(self, context):
        self.context = context
        self.ForeColor = 0
        self.FillColor = 0
        self.FillStyle = 1  # transparent
        self.DrawWidth = 1
        self.DrawStyle = 0

    def _colour(self, colour):
        self.context.set_source_rgb((colour & 0xFF) / 255, (colour >> 8 & 0xFF) / 255, (colour >> 16 & 0xFF) / 255)

    def _finish(self, colour, closed):
        if closed and self.FillStyle == 0:
            self._colour(self.FillColor)
            self.context.fill_preserve()
        self._colour(colour)
        self.context.set_line_width(self.DrawWidth)
        self.context.stroke()

    def Cls(self):
        self.context.set_source_rgb(1, 1, 1)
        self.context.paint()

    def Line(self, flags, x1, y1, x2, y2, colour):
        x1, y1, x2, y2 = (value / UNITS_PER_PIXEL for value in (x1, y1, x2, y2))
        if flags & 16:  # the box form
            self.context.rectangle(x1, y1, x2 - x1, y2 - y1)
        else:
            self.context.move_to(x1, y1)
            self.context.line_to(x2, y2)
        self._finish(colour, flags & 16)

    def Circle(self, flags, x, y, radius, colour, start, end, aspect):
        x, y, radius = x / UNITS_PER_PIXEL, y / UNITS_PER_PIXEL, radius / UNITS_PER_PIXEL
        aspect = aspect if flags & 256 else 1.0
        horizontal, vertical = (radius, radius * aspect) if aspect <= 1 else (radius / aspect, radius)
        self.context.save()
        self.context.translate(x, y)
        self.context.scale(max(horizontal, 1e-9), max(vertical, 1e-9))
        self.context.arc(0, 0, 1, 0, 2 * math.pi)
        self.context.restore()
        self._finish(colour if flags & 2 else self.ForeColor, True)


def main(out="drawn.png"):
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, 400, 300)
    picture = va.Dispatch("VellumServer.vl_Picture")
    picture.Initialize(CairoCanvas(cairo.Context(surface)))
    house = picture.NewRectangle(1500, 1800, 4500, 4000)
    house.FillStyle = 0
    house.FillColor = 0x3080C0
    picture.NewLine(1500, 1800, 3000, 600).DrawWidth = 3
    picture.NewLine(3000, 600, 4500, 1800).DrawWidth = 3
    sun = picture.NewCircle(5000, 900, 400)
    sun.FillStyle, sun.FillColor, sun.ForeColor = 0, 0x00D0FF, 0x0080FF
    picture.NewEllipse(300, 4200, 5700, 4400).ForeColor = 0x208020
    picture.Redraw()
    surface.write_to_png(out)
    print(f"drew {out}")


if __name__ == "__main__":
    main(*sys.argv[1:])
