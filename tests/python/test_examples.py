"""The examples run as a user runs them: a drawing on a pycairo canvas, and
a file read, its problems listed and saved again."""

import os
import pathlib
import subprocess
import sys

import cairo

import vellum.error_log

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples" / "python"


def run(script, *arguments, cwd):
    return subprocess.run([sys.executable, str(EXAMPLES / script), *map(str, arguments)], cwd=cwd,
                          env=os.environ, capture_output=True, text=True)


def test_drawing_on_a_pycairo_canvas(tmp_path):
    out = tmp_path / "drawn.png"
    assert run("draw_png.py", out, cwd=tmp_path).returncode == 0
    image = cairo.ImageSurface.create_from_png(str(out))
    stride, data = image.get_stride(), image.get_data()

    def pixel(x, y):  # BGRA in memory
        offset = y * stride + x * 4
        return data[offset + 2], data[offset + 1], data[offset]

    assert pixel(200, 200) == (0xC0, 0x80, 0x30), "the house's fill, 0x3080C0 as 0x00BBGGRR"
    assert pixel(333, 60) == (0xFF, 0xD0, 0x00), "the sun's fill"
    assert pixel(10, 10) == (0xFF, 0xFF, 0xFF), "the cleared background"


def test_a_file_read_reported_and_saved_again(tmp_path):
    source, target = tmp_path / "in.vlp", tmp_path / "out.vlp"
    source.write_bytes(b"Circle(X0(1)Y0(2)Radius(3))\r\nTriangle(A(1))\r\nLine(X1(1)Q(4))\r\n")
    shown = run("resave.py", source, target, cwd=tmp_path)
    assert shown.returncode == 1
    assert shown.stdout.splitlines()[:2] == [f"{source}: Unknown object type 'Triangle'",
                                             f"{source}: Unknown token 'Q' in Line object"]
    assert target.read_bytes() == b"Circle(X0(1)Y0(2)Radius(3))\r\nLine(X1(1))\r\n"


def test_the_log_is_taken_once(picture, tmp_path):
    source = tmp_path / "odd.vlp"
    source.write_bytes(b"Square(A(1))\r\n")
    picture.DataLoad(str(source), "odd")
    assert vellum.error_log.take() == ["Unknown object type 'Square'"]
    assert vellum.error_log.take() == []
