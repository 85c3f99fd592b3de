"""The server module registered in a registry of the tests' own."""

import os
import subprocess
import tempfile

import pytest

_registry = tempfile.TemporaryDirectory(prefix="vellum-python-registry-")
os.environ["VELLUM_REGISTRY_FILE"] = os.path.join(_registry.name, "registry.txt")
subprocess.run([os.environ["VELLUM_CLI"], "register", os.environ["VELLUM_SERVER_MODULE"]],
               check=True, stdout=subprocess.DEVNULL)

import vellum.automation as va  # noqa: E402  (the registry is chosen first)


@pytest.fixture
def picture():
    return va.Dispatch("VellumServer.vl_Picture")


class RecordingCanvas:
    """A canvas that keeps every call the picture makes, with its values,
    in the form the C++ recording canvas keeps them."""

    def __init__(self):
        object.__setattr__(self, "calls", [])
        object.__setattr__(self, "_values", {"ForeColor": 0})

    def __setattr__(self, name, value):
        self.calls.append(f"put {name} = {value!r}")
        self._values[name] = value

    def __getattr__(self, name):
        if name in self._values:
            self.calls.append(f"get {name}")
            return self._values[name]
        raise AttributeError(name)

    def __dir__(self):
        return ["Cls", "Line", "Circle", "ForeColor", "FillStyle", "FillColor", "DrawWidth", "DrawStyle"]

    def Cls(self):
        self.calls.append("call Cls()")

    def Line(self, *arguments):
        self.calls.append(f"call Line{arguments!r}")

    def Circle(self, *arguments):
        self.calls.append(f"call Circle{arguments!r}")


@pytest.fixture
def canvas():
    return RecordingCanvas()
