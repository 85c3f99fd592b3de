"""Python objects served to the picture: a canvas that receives the calls
of a redraw as the canvas contract makes them, one that raises, and a
selection object."""

import pytest

import vellum.automation as va


def prologue(fore_colour):
    return [f"put ForeColor = {fore_colour}", "put FillStyle = 1", "put FillColor = 0", "put DrawWidth = 1",
            "put DrawStyle = 0"]


# The drawing of each kind, as the C++ recording canvas sees it: by-reference
# singles arrive as their values, the missing optional values as 0.
KINDS = [
    ("NewCircle", (10, 20, 5), ["get ForeColor", "call Circle(2, 10.0, 20.0, 5.0, 0, 0, 0, 0)"]),
    ("NewLine", (1, 2, 3, 4), ["get ForeColor", "call Line(6, 1.0, 2.0, 3.0, 4.0, 0)"]),
    ("NewRectangle", (3, 4, 1, 2), ["get ForeColor", "call Line(22, 1.0, 2.0, 3.0, 4.0, 0)"]),
    ("NewEllipse", (0, 0, 40, 20), ["call Circle(256, 20.0, 10.0, 20.0, 0, 0, 0, 0.5)"]),
]


@pytest.mark.parametrize("factory, geometry, drawing", KINDS, ids=[kind[0] for kind in KINDS])
def test_each_kind_draws_on_a_python_canvas(picture, canvas, factory, geometry, drawing):
    picture.Initialize(canvas)
    shape = getattr(picture, factory)(*geometry)
    canvas.calls.clear()
    shape.Draw()
    assert canvas.calls == prologue(0) + drawing


def test_redraw_clears_then_draws_bottom_first(picture, canvas):
    picture.Initialize(canvas)
    picture.NewCircle(1, 1, 1)
    picture.NewLine(1, 2, 3, 4)
    canvas.calls.clear()
    picture.Redraw()
    assert canvas.calls[0] == "call Cls()"
    assert canvas.calls[7].startswith("call Circle") and canvas.calls[14].startswith("call Line")
    assert len(canvas.calls) == 15


class RefusingCanvas:
    ForeColor = FillStyle = FillColor = DrawWidth = DrawStyle = 0

    def Cls(self):
        raise ValueError("the canvas is closed")


class ErrorCanvas(RefusingCanvas):
    def Cls(self):
        error = va.Error("refused")
        error.hresult, error.source, error.description = -2147467259, "MyCanvas", "Out of ink"
        raise error


def test_a_canvas_exception_reaches_the_caller(picture):
    picture.Initialize(RefusingCanvas())
    with pytest.raises(va.Error) as raised:
        picture.Redraw()
    assert raised.value.description == "the canvas is closed"
    assert raised.value.source == "ValueError"
    assert "the canvas is closed" in str(raised.value)


def test_an_automation_error_keeps_its_fields_through_the_picture(picture):
    picture.Initialize(ErrorCanvas())
    with pytest.raises(va.Error) as raised:
        picture.Redraw()
    assert (raised.value.hresult, raised.value.source, raised.value.description) == (
        -2147467259, "MyCanvas", "Out of ink")


class Selection:
    def __init__(self):
        self.Selected = False


def test_a_python_selection_object(picture, canvas):
    picture.Initialize(canvas)
    circle = picture.NewCircle(1, 2, 3)
    picture.SelectedObject = circle
    assert circle.Selected is True
    selection = Selection()
    picture.SelectedObject = selection
    assert selection.Selected is True
    assert circle.Selected is False
    assert picture.SelectedObject is selection
    picture.SelectedObject = None
    assert selection.Selected is False and picture.SelectedObject is None


def test_the_canvas_is_held_while_the_picture_holds_it(picture):
    canvas = RefusingCanvas()
    picture.Initialize(canvas)
    del canvas
    assert isinstance(picture.NewCircle(1, 2, 3).Canvas, RefusingCanvas)
