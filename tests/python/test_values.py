"""Values both ways: a Python object reached through its IDispatch gets
each value as automation carries it and gives it back the same way."""

import datetime
import decimal

import pytest

import vellum.automation as va


class Echo:
    def __init__(self):
        self.received = []

    def Give(self, value):
        self.received.append(value)
        return value


@pytest.fixture
def echo():
    served = Echo()
    return served, va.Dispatch(served)


VALUES = [
    0, -1, 2**31 - 1, -2**31, 2**31, -2**63, 2**63 - 1,
    0.5, -1e300, float("inf"),
    True, False,
    "", "text", "ünïcödé 😀", "\ud800 a lone surrogate",
    None,
    decimal.Decimal("0"), decimal.Decimal("-1.5"), decimal.Decimal("79228162514264337593543950335"),
    decimal.Decimal("0.0000000000000000000000000001"),
    datetime.datetime(1899, 12, 30), datetime.datetime(2027, 1, 3, 22, 54, 8, 250000),
    datetime.datetime(1899, 12, 29, 6, 0), datetime.datetime(100, 1, 1), datetime.datetime(9999, 12, 31, 23, 59, 59),
]


@pytest.mark.parametrize("value", VALUES, ids=repr)
def test_each_value_comes_back_as_it_went(echo, value):
    served, dispatch = echo
    back = dispatch.Give(value)
    assert served.received == [value]
    assert back == value and type(back) is type(value)


def test_decimals_round_to_what_a_decimal_holds(echo):
    _, dispatch = echo
    assert dispatch.Give(decimal.Decimal("1.00000000000000000000000000005")) == decimal.Decimal("1.0000000000000000000000000000")
    assert dispatch.Give(decimal.Decimal("1.00000000000000000000000000015")) == decimal.Decimal("1.0000000000000000000000000002")
    assert dispatch.Give(decimal.Decimal("1E+5")) == 100000


def test_objects_go_as_themselves(echo, picture):
    served, dispatch = echo
    assert dispatch.Give(served) is served
    circle = picture.NewCircle(1, 2, 3)
    assert dispatch.Give(circle) == circle


REFUSED = [
    (2**63, "64-bit"), (-2**63 - 1, "64-bit"),
    (decimal.Decimal("79228162514264337593543950336"), "range of a decimal"),
    (decimal.Decimal("NaN"), "finite"), (decimal.Decimal("-Infinity"), "finite"),
    (datetime.datetime(99, 12, 31), "year 100"),
    (datetime.datetime(2000, 1, 1, tzinfo=datetime.timezone.utc), "time zone"),
    (datetime.date(2000, 1, 1), "no such type"), (b"bytes", "no such type"), ([1, 2], "no such type"),
    ((1,), "no such type"), ({}, "no such type"), (1j, "no such type"), (int, "no such type"),
]


@pytest.mark.parametrize("value, why", REFUSED, ids=repr)
def test_what_automation_cannot_carry_is_refused_before_sending(echo, value, why):
    served, dispatch = echo
    with pytest.raises(TypeError, match=why):
        dispatch.Give(value)
    assert served.received == []


def test_a_refused_argument_is_named(echo):
    _, dispatch = echo
    with pytest.raises(TypeError, match="argument 2"):
        dispatch.Give(1, [])


def test_server_coerces_and_checks_ranges(picture):
    circle = picture.NewCircle(1, 2, 3)
    circle.Radius = "2.5"
    assert circle.Radius == 2.5
    circle.Radius = decimal.Decimal("3.25")
    assert circle.Radius == 3.25
    circle.Selected = 1
    assert circle.Selected is True
    circle.DrawWidth = 7.0
    assert circle.DrawWidth == 7
    with pytest.raises(va.Error) as raised:
        circle.DrawWidth = 40000
    assert raised.value.hresult == -2147352566  # DISP_E_OVERFLOW
    assert circle.DrawWidth == 7
    with pytest.raises(va.Error) as raised:
        picture.NewCircle(1, "wide", 3)
    assert raised.value.hresult == -2147352571  # DISP_E_TYPEMISMATCH
    assert raised.value.argument_index == 1
    assert "argument 2" in str(raised.value)
