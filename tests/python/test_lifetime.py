"""References: a Dispatch holds its object until it is collected, the
platform holds a served Python object until it lets go; the installed
package works on its own."""

import ctypes
import gc
import os
import subprocess
import sys

import vellum.automation as va


class Canvas:
    ForeColor = FillStyle = FillColor = DrawWidth = DrawStyle = 0

    def Cls(self):
        pass


def test_every_reference_goes_back(canvas):
    server = ctypes.CDLL(os.environ["VELLUM_SERVER_MODULE"])
    gc.collect()
    assert server.DllCanUnloadNow() == 0
    canvas = Canvas()
    references = sys.getrefcount(canvas)
    picture = va.Dispatch("VellumServer.vl_Picture")
    picture.Initialize(canvas)
    shapes = [picture.NewCircle(1, 2, 3), picture.NewLine(1, 2, 3, 4)]
    picture.SelectedObject = shapes[0]
    assert server.DllCanUnloadNow() == 1  # S_FALSE: objects are alive
    assert sys.getrefcount(canvas) > references
    del picture, shapes
    gc.collect()
    assert server.DllCanUnloadNow() == 0
    assert sys.getrefcount(canvas) == references


def test_the_installed_package_imports_from_a_clean_folder(tmp_path):
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "--install", os.environ["VELLUM_BUILD_DIR"], "--prefix", str(prefix)],
                   check=True, stdout=subprocess.DEVNULL)
    environment = {"PATH": os.environ["PATH"], "VELLUM_REGISTRY_FILE": str(tmp_path / "registry" / "registry.txt"),
                   "PYTHONPATH": str(prefix / "lib" / "python3" / "dist-packages")}
    (tmp_path / "registry").mkdir(mode=0o700)
    subprocess.run([str(prefix / "bin" / "vellum"), "register"], check=True, env=environment,
                   stdout=subprocess.DEVNULL)
    script = ("import vellum.automation as va\n"
              "print(va.__file__)\n"
              "print(va.Dispatch('VellumServer.vl_Picture').NewCircle(1, 2, 3).Serialization)\n")
    shown = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, env=environment, check=True,
                           capture_output=True, text=True).stdout.splitlines()
    assert shown[0].startswith(str(prefix))
    assert shown[1] == "Circle(X0(1)Y0(2)Radius(3))"
