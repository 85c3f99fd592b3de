// VellumServer from JScript: created with new ActiveXObject, driven by name,
// a JScript object as its canvas, and a failed load caught with try/catch.
// Run by cscript with a scratch folder as the argument; ends with
// "N passed, N failed" and exits 1 when any check failed.
var passed = 0;
var failed = 0;
var scratch = WScript.Arguments(0);

function check(condition, what) {
    if (condition) {
        passed++;
    } else {
        failed++;
        WScript.Echo("FAILED: " + what);
    }
}

function checkEqual(actual, expected, what) {
    check(actual === expected, what + ": got " + actual + ", expected " + expected);
}

// A canvas that is a plain JScript object: the picture reaches it by name.
// It records the flag word, the colour and the number of arguments of each
// drawing call; the coordinates come by reference, which this engine (Wine's
// JScript) cannot read, and the VBScript suite checks them.
var canvas = {
    calls: [],
    ForeColor: 0,
    FillStyle: 0,
    FillColor: 0,
    DrawWidth: 0,
    DrawStyle: 0,
    Cls: function () { this.calls.push("Cls"); },
    Line: function (flags, x1, y1, x2, y2, colour) {
        this.calls.push("Line(" + flags + "," + colour + "," + arguments.length + " arguments)");
    },
    Circle: function (flags, x, y, radius, colour, first, last, aspect) {
        this.calls.push("Circle(" + flags + "," + colour + "," + arguments.length + " arguments)");
    }
};

var picture = new ActiveXObject("VellumServer.vl_Picture");
checkEqual(picture.IsDirty(), false, "a new picture is clean");
picture.Initialize(canvas);
var circle = picture.NewCircle(10, 60, 5);
checkEqual(circle.Serialization, "Circle(X0(10)Y0(60)Radius(5))", "NewCircle's record");
checkEqual(picture.IsDirty(), true, "NewCircle marks the picture dirty");
var line = picture.NewLine(0, 0, 100, 0);
line.ForeColor = 255;
line.DrawWidth = 3;
picture.SelectedObject = circle;
checkEqual(circle.Selected, true, "the selected circle's Selected");

picture.Redraw();
checkEqual(canvas.calls.join("|"), "Cls|Circle(2,65535,8 arguments)|Line(6,255,6 arguments)", "Redraw's drawing calls");
checkEqual(canvas.ForeColor, 255, "the canvas keeps the last fore colour written");
checkEqual(canvas.DrawWidth, 3, "the canvas keeps the last pen width written");
checkEqual(picture.ObjectAt(50, 10).Serialization, line.Serialization, "ObjectAt finds the line");

var path = scratch + "\\smoke.vld";
picture.DataSave(path, "Smoke");
checkEqual(picture.IsDirty(), false, "a save clears the dirty flag");
var loaded = new ActiveXObject("VellumServer.vl_Picture");
loaded.DataLoad(path, "Smoke");
checkEqual(loaded.FileTitle, "Smoke", "FileTitle after load");
checkEqual(loaded.ObjectAt(10, 60).Serialization, circle.Serialization, "the loaded circle");

var missing = scratch + "\\missing.vld";
var caught = null;
try {
    loaded.DataLoad(missing, "Missing");
} catch (error) {
    caught = error;
}
check(caught !== null, "a failed load throws");
if (caught !== null) {
    checkEqual(caught.number >>> 0, 0x800403E9, "the failed load's number");
    checkEqual(caught.description.indexOf("Error opening file '" + missing + "'\r\n"), 0, "the failed load's description");
}
checkEqual(loaded.FileName, path, "a failed load keeps the file name");

WScript.Echo(passed + " passed, " + failed + " failed");
WScript.Quit(failed > 0 ? 1 : 0);
