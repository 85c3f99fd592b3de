"""Automation objects late-bound: every member of the five interfaces by
name, in any case, with positional and named arguments."""

import pytest

import vellum.automation as va

SHAPE_STYLE = {"DrawStyle": 2, "DrawWidth": 3, "FillColor": 0x123456, "FillStyle": 4, "ForeColor": 0xFF, "Selected": True}

# Each kind: how it is made, its own properties with a value to put, and
# the record they give.
KINDS = [
    ("NewCircle", (10, 20, 5), {"X0": 11, "Y0": 21, "Radius": 6},
     "Circle(X0(11)Y0(21)Radius(6)"),
    ("NewLine", (1, 2, 3, 4), {"X1": 5, "Y1": 6, "X2": 7, "Y2": 8},
     "Line(X1(5)Y1(6)X2(7)Y2(8)"),
    ("NewRectangle", (1, 2, 30, 40), {}, "Rectangle(X1(1)Y1(2)X2(30)Y2(40)"),
    ("NewEllipse", (1, 2, 30, 40), {}, "Ellipse(X1(1)Y1(2)X2(30)Y2(40)"),
]


@pytest.mark.parametrize("factory, geometry, own, record", KINDS, ids=[kind[0] for kind in KINDS])
def test_every_shape_member_by_name(picture, canvas, factory, geometry, own, record):
    picture.Initialize(canvas)
    shape = getattr(picture, factory)(*geometry)
    for name, value in {**own, **SHAPE_STYLE}.items():
        setattr(shape, name, value)
        assert getattr(shape, name) == value, name
    assert shape.Serialization.startswith(record)
    assert shape.Canvas is canvas
    if "SetCoordinates" in dir(shape):
        shape.SetCoordinates(2, 3, 20, 30)
        assert shape.Serialization.startswith(record.split("(")[0] + "(X1(2)Y1(3)X2(20)Y2(30)")
    assert shape.IsAt(*geometry[:2]) in (True, False)
    canvas.calls.clear()
    shape.Draw()
    assert canvas.calls, "Draw reached the canvas"
    copy = getattr(picture, factory)(*geometry)
    copy.Serialization = shape.Serialization.split("(", 1)[1][:-1]  # the property list alone
    shape.Selected = False
    assert copy.Serialization == shape.Serialization


def test_every_picture_member_by_name(picture, canvas, tmp_path):
    path = str(tmp_path / "drawing.vlp")
    assert sorted(dir(picture)) == sorted([
        "DataLoad", "DataSave", "FileName", "FileTitle", "Initialize", "IsDirty", "NewCircle", "NewEllipse",
        "NewLine", "NewRectangle", "ObjectAt", "Redraw", "RemoveSelectedObject", "SelectedObject",
        "SelectedObjectToBottom", "SelectedObjectToTop", "SetDirty"])
    picture.Initialize(canvas)
    bottom = picture.NewRectangle(0, 0, 100, 100)
    top = picture.NewCircle(50, 50, 10)
    assert picture.ObjectAt(50, 50) == top
    picture.SelectedObject = top
    assert picture.SelectedObject == top
    picture.SelectedObjectToBottom()
    assert picture.ObjectAt(50, 50) == bottom
    picture.SelectedObjectToTop()
    picture.RemoveSelectedObject()
    assert picture.ObjectAt(50, 50) == bottom
    picture.SetDirty()
    assert picture.IsDirty() is True
    picture.DataSave(path, "drawing")
    assert picture.FileName == path and picture.FileTitle == "drawing"
    assert picture.IsDirty() is False
    picture.Redraw()
    loaded = va.Dispatch("VellumServer.vl_Picture")
    loaded.Initialize(canvas)
    loaded.DataLoad(path, "A title")
    assert loaded.FileTitle == "A title"
    assert loaded.ObjectAt(50, 50).Serialization == bottom.Serialization


def test_names_match_without_regard_to_case(picture):
    circle = picture.newcircle(1, 2, 3)
    circle.RADIUS = 7
    assert circle.radius == 7 and circle.Radius == 7


def test_named_arguments(picture):
    rectangle = picture.NewRectangle(Y2=40, X2=30, Y1=2, X1=1)
    assert rectangle.Serialization.startswith("Rectangle(X1(1)Y1(2)X2(30)Y2(40)")
    line = picture.NewLine(1, 2, y2=4, x2=3)
    assert line.Serialization.startswith("Line(X1(1)Y1(2)X2(3)Y2(4)")
    with pytest.raises(TypeError, match="no argument named 'Z'"):
        picture.NewLine(1, 2, 3, Z=4)


def test_attributes_a_python_user_expects(picture):
    circle = picture.NewCircle(1, 2, 3)
    assert repr(circle) == "<vellum.automation.Dispatch _vl_Circle>"
    assert isinstance(circle, va.Dispatch)
    assert not hasattr(circle, "Diameter")
    with pytest.raises(AttributeError, match="Diameter"):
        circle.Diameter = 1
    assert va.Dispatch(circle) == circle and hash(va.Dispatch(circle)) == hash(circle)
    assert circle != picture.NewCircle(1, 2, 3)
    assert "Draw" in repr(circle.Draw)


def test_an_unknown_program_is_an_error():
    with pytest.raises(va.Error) as raised:
        va.Dispatch("VellumServer.NoSuchThing")
    assert raised.value.hresult == -2147221005  # CO_E_CLASSSTRING
    assert "NoSuchThing" in str(raised.value)


SHAPE_LIST = "{6BF3F172-7EBA-46B2-A9DD-615B2AA96C6A}"
BOX_CORNERS = "{4481B892-F1B4-4C91-BE04-EA527CC6FDE4}"


def test_the_shape_list_is_a_python_collection(picture):
    shapes = [picture.NewCircle(1, 2, 3), picture.NewLine(1, 2, 3, 4), picture.NewEllipse(0, 0, 4, 2)]
    listed = va.query_interface(picture, SHAPE_LIST)
    assert len(listed) == listed.Count == 3
    assert list(listed) == shapes, "bottom first, as For Each gives them"
    assert listed.Item(1) == shapes[0] and listed(3) == shapes[2]
    assert listed.IndexOf(shapes[1]) == 2
    with pytest.raises(va.Error) as raised:
        listed.Item(4)
    assert raised.value.hresult == -2147352565  # DISP_E_BADINDEX
    with pytest.raises(TypeError, match="not a collection"):
        iter(picture)


def test_a_box_reads_its_corners(picture):
    corners = va.query_interface(picture.NewRectangle(30, 40, 1, 2), BOX_CORNERS)
    assert (corners.X1, corners.Y1, corners.X2, corners.Y2) == (1, 2, 30, 40)
    with pytest.raises(va.Error):
        va.query_interface(picture.NewCircle(1, 2, 3), BOX_CORNERS)
