' VellumServer as a VBScript host uses it: created by its program id, driven
' by name, with VBScript classes as its canvas and as a foreign selection.
' Run by cscript with a scratch folder as the argument; prints every failed
' check, ends with "N passed, N failed" and exits 1 when any check failed.
Option Explicit

Dim passed, failed, scratch
passed = 0
failed = 0
scratch = WScript.Arguments(0)

Sub Check(condition, what)
    If condition Then
        passed = passed + 1
    Else
        failed = failed + 1
        WScript.Echo "FAILED: " & what
    End If
End Sub

' Compares value and type, so that 5 (Integer) differs from 5 (Single).
Sub CheckEqual(actual, expected, what)
    If TypeName(actual) = TypeName(expected) And actual = expected Then
        passed = passed + 1
    Else
        failed = failed + 1
        WScript.Echo "FAILED: " & what & ": got " & Described(actual) & ", expected " & Described(expected)
    End If
End Sub

' Err is read by the caller into the arguments, before this call could reset it.
Sub CheckError(number, source, description, expected_number, what)
    If number = expected_number Then
        passed = passed + 1
    Else
        failed = failed + 1
        WScript.Echo "FAILED: " & what & ": error " & number & " (" & source & ": " & description & "), expected " & expected_number
    End If
End Sub

Function Described(value)
    If IsObject(value) Then
        Described = "object " & TypeName(value)
    Else
        Described = CStr(value) & ":" & TypeName(value)
    End If
End Function

' Joins the values with their types: "6:Integer,1:Single".
Function DescribedList(values)
    Dim i, text
    text = ""
    For i = 0 To UBound(values)
        If i > 0 Then text = text & ","
        text = text & Described(values(i))
    Next
    DescribedList = text
End Function

' A canvas that keeps every call it receives, with each argument's type.
Class RecordingCanvas
    Public Calls
    Private fore_color_

    Private Sub Class_Initialize
        Calls = ""
        fore_color_ = 0
    End Sub

    Private Sub Add(text)
        If Calls <> "" Then Calls = Calls & "|"
        Calls = Calls & text
    End Sub

    Public Sub Clear
        Calls = ""
    End Sub

    Public Property Let ForeColor(value)
        fore_color_ = value
        Add "ForeColor=" & Described(value)
    End Property
    Public Property Get ForeColor
        ForeColor = fore_color_
        Add "ForeColor?"
    End Property
    Public Property Let FillStyle(value)
        Add "FillStyle=" & Described(value)
    End Property
    Public Property Let FillColor(value)
        Add "FillColor=" & Described(value)
    End Property
    Public Property Let DrawWidth(value)
        Add "DrawWidth=" & Described(value)
    End Property
    Public Property Let DrawStyle(value)
        Add "DrawStyle=" & Described(value)
    End Property
    Public Sub Cls
        Add "Cls"
    End Sub
    Public Sub Line(flags, x1, y1, x2, y2, colour)
        Add "Line(" & DescribedList(Array(flags, x1, y1, x2, y2, colour)) & ")"
    End Sub
    Public Sub Circle(flags, x, y, radius, colour, first, last, aspect)
        Add "Circle(" & DescribedList(Array(flags, x, y, radius, colour, first, last, aspect)) & ")"
    End Sub
End Class

' Not a shape of the server's: only what the picture's selection reaches.
Class ForeignShape
    Public Selected
    Private Sub Class_Initialize
        Selected = 0
    End Sub
End Class

Const highlight = 65535
Dim prologue_plain
' The drawing prologue of a shape with the default attributes.
prologue_plain = "ForeColor=0:Long|FillStyle=1:Long|FillColor=0:Long|DrawWidth=1:Integer|DrawStyle=0:Long"

Function NewPicture(canvas)
    Set NewPicture = CreateObject("VellumServer.vl_Picture")
    If Not canvas Is Nothing Then NewPicture.Initialize canvas
End Function

Function ReadText(path)
    Dim files, stream
    Set files = CreateObject("Scripting.FileSystemObject")
    Set stream = files.OpenTextFile(path, 1)
    If stream.AtEndOfStream Then
        ReadText = ""
    Else
        ReadText = stream.ReadAll
    End If
    stream.Close
End Function

Sub WriteText(path, text)
    Dim files, stream
    Set files = CreateObject("Scripting.FileSystemObject")
    Set stream = files.CreateTextFile(path, True)
    stream.Write text
    stream.Close
End Sub

Dim number, source, description

' --- A new picture
Sub TestNewPicture
    Dim picture
    Set picture = CreateObject("VellumServer.vl_Picture")
    Check Not picture Is Nothing, "CreateObject gives a picture"
    CheckEqual picture.IsDirty, False, "a new picture is clean"
    CheckEqual picture.FileName, "", "a new picture has no file name"
    CheckEqual picture.FileTitle, "", "a new picture has no file title"
    Check picture.SelectedObject Is Nothing, "a new picture has no selection"
    Check picture.ObjectAt(0, 0) Is Nothing, "a new picture has no shape at (0, 0)"
    Dim other
    Set other = CreateObject("VellumServer.vl_Picture")
    other.SetDirty
    CheckEqual picture.IsDirty, False, "two pictures are independent"
    CheckEqual other.IsDirty, True, "SetDirty marks the picture dirty"
End Sub

' --- The version-dependent program id names the same class
Sub TestVersionedProgId
    Dim picture
    Set picture = CreateObject("VellumServer.vl_Picture.1")
    CheckEqual picture.IsDirty, False, "CreateObject by the versioned program id"
End Sub

' --- Factories: results, geometry and every shape member by name, with types
Sub TestCircleMembers
    Dim canvas, picture, circle
    Set canvas = New RecordingCanvas
    Set picture = NewPicture(canvas)
    Set circle = picture.NewCircle(10, 20, 5)
    CheckEqual picture.IsDirty, True, "NewCircle marks the picture dirty"
    CheckEqual circle.X0, CSng(10), "circle X0"
    CheckEqual circle.Y0, CSng(20), "circle Y0"
    CheckEqual circle.Radius, CSng(5), "circle Radius"
    Check circle.Canvas Is canvas, "the circle holds the picture's canvas"
    CheckEqual circle.DrawWidth, CInt(1), "default DrawWidth"
    CheckEqual circle.ForeColor, CLng(0), "default ForeColor"
    CheckEqual circle.FillColor, CLng(0), "default FillColor"
    CheckEqual circle.FillStyle, CLng(1), "default FillStyle"
    CheckEqual circle.DrawStyle, CLng(0), "default DrawStyle"
    CheckEqual circle.Selected, False, "a new circle is not selected"
    CheckEqual circle.Serialization, "Circle(X0(10)Y0(20)Radius(5))", "circle Serialization"
    CheckEqual circle.IsAt(11, 21), True, "IsAt inside the circle"
    CheckEqual circle.IsAt(15, 20), False, "IsAt on the rim"

    circle.X0 = 1.5
    circle.Y0 = 2.25
    circle.Radius = 3
    circle.DrawWidth = 4
    circle.ForeColor = &HFF&
    circle.FillColor = &HFF00&
    circle.FillStyle = 6
    circle.DrawStyle = 2
    CheckEqual circle.X0, CSng(1.5), "circle X0 after put"
    CheckEqual circle.Y0, CSng(2.25), "circle Y0 after put"
    CheckEqual circle.Radius, CSng(3), "circle Radius after put"
    CheckEqual circle.DrawWidth, CInt(4), "DrawWidth after put"
    CheckEqual circle.ForeColor, CLng(255), "ForeColor after put"
    CheckEqual circle.FillColor, CLng(65280), "FillColor after put"
    CheckEqual circle.FillStyle, CLng(6), "FillStyle after put"
    CheckEqual circle.DrawStyle, CLng(2), "DrawStyle after put"

    canvas.Clear
    circle.Draw
    CheckEqual canvas.Calls, "ForeColor=255:Long|FillStyle=6:Long|FillColor=65280:Long|DrawWidth=4:Integer|DrawStyle=2:Long|" & _
        "ForeColor?|Circle(2:Integer,1.5:Single,2.25:Single,3:Single,255:Long,0:Integer,0:Integer,0:Integer)", "circle Draw calls"

    circle.Serialization = "X0(7)"
    CheckEqual circle.Serialization, "Circle(X0(7))", "writing Serialization resets the rest to defaults"
    Check circle.Canvas Is canvas, "writing Serialization keeps the canvas"

    Dim other
    Set other = New RecordingCanvas
    Set circle.Canvas = other
    Check circle.Canvas Is other, "Canvas put by reference"
End Sub

Sub TestLineMembers
    Dim canvas, picture, line
    Set canvas = New RecordingCanvas
    Set picture = NewPicture(canvas)
    Set line = picture.NewLine(50, 40, 10, 20)
    CheckEqual line.X1, CSng(50), "line X1 as passed"
    CheckEqual line.Y1, CSng(40), "line Y1 as passed"
    CheckEqual line.X2, CSng(10), "line X2 as passed"
    CheckEqual line.Y2, CSng(20), "line Y2 as passed"
    CheckEqual line.Serialization, "Line(X1(50)Y1(40)X2(10)Y2(20))", "line Serialization"
    line.X1 = 0
    line.Y1 = 0
    line.X2 = 100
    line.Y2 = 0
    CheckEqual line.IsAt(50, 29.9), True, "a point 29.9 from the line hits"
    CheckEqual line.IsAt(50, 30), False, "a point 30 from the line does not"
    line.Selected = True
    CheckEqual line.Selected, True, "line Selected after put"
    canvas.Clear
    line.Draw
    CheckEqual canvas.Calls, "ForeColor=65535:Long|FillStyle=1:Long|FillColor=0:Long|DrawWidth=1:Integer|DrawStyle=0:Long|" & _
        "ForeColor?|Line(6:Integer,0:Single,0:Single,100:Single,0:Single,65535:Long)", "a selected line draws in the highlight"
End Sub

Sub TestBoxMembers
    Dim canvas, picture, box, ellipse
    Set canvas = New RecordingCanvas
    Set picture = NewPicture(canvas)
    Set box = picture.NewRectangle(50, 40, 10, 20)
    CheckEqual box.Serialization, "Rectangle(X1(10)Y1(20)X2(50)Y2(40))", "NewRectangle puts the corners in order"
    box.SetCoordinates 100, 50, 10, 5
    CheckEqual box.IsAt(10, 5), True, "a corner of the box hits"
    CheckEqual box.IsAt(100.5, 5), False, "a point right of the box does not"
    canvas.Clear
    box.Draw
    CheckEqual canvas.Calls, prologue_plain & "|ForeColor?|Line(22:Integer,10:Single,5:Single,100:Single,50:Single,0:Long)", "rectangle Draw calls"

    Set ellipse = picture.NewEllipse(200, 100, 0, 0)
    CheckEqual ellipse.Serialization, "Ellipse(X2(200)Y2(100))", "NewEllipse puts the corners in order"
    CheckEqual ellipse.IsAt(1, 1), True, "an ellipse is hit anywhere in its box"
    canvas.Clear
    ellipse.Draw
    CheckEqual canvas.Calls, prologue_plain & "|Circle(256:Integer,100:Single,50:Single,100:Single,0:Integer,0:Integer,0:Integer,0.5:Single)", "ellipse Draw calls"
    ellipse.SetCoordinates 0, 0, 100, 200
    canvas.Clear
    ellipse.Draw
    CheckEqual canvas.Calls, prologue_plain & "|Circle(256:Integer,50:Single,100:Single,100:Single,0:Integer,0:Integer,0:Integer,2:Single)", "a tall ellipse's aspect"

    CheckNoCornerFields box, "rectangle"
    CheckNoCornerFields ellipse, "ellipse"
End Sub

' A box shape's corners are private: the names are not found.
Sub CheckNoCornerFields(shape, kind)
    Dim value
    On Error Resume Next
    value = shape.X1
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 438, kind & " has no X1"
    On Error Resume Next
    value = shape.Y1
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 438, kind & " has no Y1"
    On Error Resume Next
    value = shape.X2
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 438, kind & " has no X2"
    On Error Resume Next
    value = shape.Y2
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 438, kind & " has no Y2"
End Sub

' --- Redraw, bottom first; before Initialize there is no canvas
Sub TestRedraw
    Dim canvas, picture
    Set canvas = New RecordingCanvas
    Set picture = NewPicture(canvas)
    picture.Redraw
    CheckEqual canvas.Calls, "Cls", "Redraw of an empty picture only clears"
    picture.NewLine 0, 0, 1, 1
    picture.NewCircle 5, 5, 2
    canvas.Clear
    picture.Redraw
    CheckEqual canvas.Calls, "Cls|" & prologue_plain & "|ForeColor?|Line(6:Integer,0:Single,0:Single,1:Single,1:Single,0:Long)|" & _
        prologue_plain & "|ForeColor?|Circle(2:Integer,5:Single,5:Single,2:Single,0:Long,0:Integer,0:Integer,0:Integer)", "Redraw draws bottom first"

    Dim bare, circle
    Set bare = CreateObject("VellumServer.vl_Picture")
    Set circle = bare.NewCircle(1, 1, 1)
    CheckEqual bare.IsDirty, True, "a factory before Initialize still marks dirty"
    Check circle.Canvas Is Nothing, "a shape made before Initialize has no canvas"
    On Error Resume Next
    bare.Redraw
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 91, "Redraw without a canvas fails"
End Sub

' --- Selection and restacking, with ObjectAt finding the top shape
Sub TestRestacking
    Dim canvas, picture, a, b, c
    Set canvas = New RecordingCanvas
    Set picture = NewPicture(canvas)
    Set a = picture.NewRectangle(0, 0, 10, 10)
    Set b = picture.NewRectangle(0, 0, 10, 10)
    Set c = picture.NewRectangle(0, 0, 10, 10)
    Check picture.ObjectAt(5, 5) Is c, "ObjectAt gives the top shape"
    Check picture.ObjectAt(50, 50) Is Nothing, "ObjectAt where no shape is"
    CheckEqual picture.ObjectAt(5, 5).Serialization, "Rectangle(X2(10)Y2(10))", "a shape from ObjectAt answers by name"

    Set picture.SelectedObject = a
    Check picture.SelectedObject Is a, "SelectedObject gives the shape put"
    CheckEqual a.Selected, True, "the selected shape's Selected is true"
    picture.SelectedObjectToTop
    Check picture.ObjectAt(5, 5) Is a, "SelectedObjectToTop puts the shape on top"
    CheckEqual a.Selected, True, "the shape stays selected after restacking"
    Set picture.SelectedObject = b
    CheckEqual a.Selected, False, "the old selection's Selected is cleared"
    picture.SelectedObjectToBottom
    Check picture.ObjectAt(5, 5) Is a, "SelectedObjectToBottom leaves the top shape"
    picture.RemoveSelectedObject
    Check picture.SelectedObject Is Nothing, "RemoveSelectedObject clears the selection"
    CheckEqual b.Selected, False, "the removed shape is no longer selected"

    ' Order now: c, a. Redraw shows it.
    c.ForeColor = 1
    a.ForeColor = 2
    canvas.Clear
    picture.Redraw
    Check InStr(canvas.Calls, "ForeColor=1:Long") < InStr(canvas.Calls, "ForeColor=2:Long"), "restacked order is drawn bottom first"

    On Error Resume Next
    picture.RemoveSelectedObject
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 9, "RemoveSelectedObject with nothing selected"
    Check description <> "", "the out-of-range error has a description"
    On Error Resume Next
    picture.SelectedObjectToTop
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 9, "SelectedObjectToTop with nothing selected"
End Sub

Sub TestForeignSelection
    Dim picture, foreign
    Set picture = NewPicture(New RecordingCanvas)
    Set foreign = New ForeignShape
    Set picture.SelectedObject = foreign
    CheckEqual foreign.Selected, True, "the picture sets Selected on a foreign selection"
    Check picture.SelectedObject Is foreign, "SelectedObject gives the foreign object back"
    On Error Resume Next
    picture.SelectedObjectToBottom
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 9, "restacking a selection not in the list"
    CheckEqual foreign.Selected, True, "a failed restacking leaves the selection selected"
    Set picture.SelectedObject = Nothing
    CheckEqual foreign.Selected, False, "putting Nothing clears Selected on the foreign object"
    Check picture.SelectedObject Is Nothing, "putting Nothing deselects"
End Sub

' --- Files: a round trip, the dirty flag, and a failed load with the whole log
Sub TestSaveAndLoad
    Dim canvas, picture, circle, line, path, copy_path
    Set canvas = New RecordingCanvas
    Set picture = NewPicture(canvas)
    Set circle = picture.NewCircle(10, 20, 5)
    circle.FillStyle = 0
    circle.ForeColor = &HFF&
    Set line = picture.NewLine(100, 200, 130.5, 200)
    path = scratch & "\round trip.vld"
    picture.DataSave path, "Round trip"
    CheckEqual picture.IsDirty, False, "a successful save clears the dirty flag"
    CheckEqual picture.FileName, path, "FileName after save"
    CheckEqual picture.FileTitle, "Round trip", "FileTitle after save"
    CheckEqual ReadText(path), circle.Serialization & vbCrLf & line.Serialization & vbCrLf, "the saved file holds one record a line, bottom first"

    Dim loaded
    Set loaded = NewPicture(canvas)
    loaded.SetDirty
    loaded.DataLoad path, "Loaded"
    CheckEqual loaded.IsDirty, True, "a load leaves the dirty flag"
    CheckEqual loaded.FileName, path, "FileName after load"
    CheckEqual loaded.FileTitle, "Loaded", "FileTitle after load"
    CheckEqual loaded.ObjectAt(10, 20).Serialization, circle.Serialization, "the loaded circle"
    Check loaded.ObjectAt(10, 20).Canvas Is canvas, "a loaded shape gets the picture's canvas"
    CheckEqual loaded.ObjectAt(115, 200).Serialization, line.Serialization, "the loaded line"
    copy_path = scratch & "\copy.vld"
    loaded.DataSave copy_path, "Copy"
    CheckEqual ReadText(copy_path), ReadText(path), "save, load and save again gives the same file"

    ' A load that succeeds keeps its messages in the log; the next failure raises them first.
    WriteText scratch & "\triangle.vld", "Triangle(X0(1))" & vbCrLf & "Circle(X0(1))" & vbCrLf
    loaded.DataLoad scratch & "\triangle.vld", "Triangle"
    CheckEqual loaded.ObjectAt(1, 0).Serialization, "Circle(X0(1))", "records around an unknown kind are loaded"
    Dim missing
    missing = scratch & "\no such file.vld"
    On Error Resume Next
    loaded.DataLoad missing, "Missing"
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, &H800403E9, "a failed DataLoad raises the error log"
    CheckEqual source, "vl_Picture.DataLoad", "the failed load's source"
    Dim expected_start
    expected_start = "Unknown object type 'Triangle'" & vbCrLf & "Error opening file '" & missing & "'" & vbCrLf
    CheckEqual Left(description, Len(expected_start)), expected_start, "the failed load's description is the whole log"
    Check Len(description) > Len(expected_start), "the failure's own description ends the log"
    CheckEqual loaded.FileName, scratch & "\triangle.vld", "a failed load keeps the file name"

    On Error Resume Next
    loaded.DataLoad missing, "Missing"
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckEqual Left(description, 6), "Error ", "raising empties the log"

    Dim empty_picture
    Set empty_picture = NewPicture(canvas)
    On Error Resume Next
    empty_picture.DataSave scratch & "\no such folder\file.vld", "Nowhere"
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, &H800403E9, "a failed DataSave raises the error log"
    CheckEqual source, "vl_Picture.DataSave", "the failed save's source"
    CheckEqual empty_picture.FileName, "", "a failed save keeps the file name"

    ' A name holding a NUL names no file: it is refused, not cut short at the NUL.
    Dim files, shown
    Set files = CreateObject("Scripting.FileSystemObject")
    shown = scratch & "\shown-name.vld"
    On Error Resume Next
    picture.DataSave shown & Chr(0) & ".txt", "Cut"
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, &H800403E9, "a save to a name holding a NUL fails"
    CheckEqual Right(description, 39), "Bad file name: it holds a NUL character", "the refused name's description"
    CheckEqual files.FileExists(shown), False, "nothing is saved under the name before the NUL"

    ' Saving over a file replaces it whole, and leaves nothing else in the folder.
    Dim count_before
    count_before = files.GetFolder(scratch).Files.Count
    loaded.DataSave copy_path, "Again"
    CheckEqual ReadText(copy_path), "Circle(X0(1))" & vbCrLf, "a save over a file replaces its text"
    CheckEqual files.GetFolder(scratch).Files.Count, count_before, "a save over a file leaves no other file behind"
End Sub

' --- Overflow reaches the script as error 6
Sub TestOverflow
    Dim picture, ellipse
    Set picture = NewPicture(New RecordingCanvas)
    Set ellipse = picture.NewEllipse(-3E+38, 0, 3E+38, 50)
    On Error Resume Next
    ellipse.Draw
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 6, "an ellipse too wide for single precision overflows"
    Check description <> "", "the overflow has a description"

    Dim circle
    Set circle = picture.NewCircle(0, 0, 1)
    On Error Resume Next
    circle.DrawWidth = 40000
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 6, "DrawWidth beyond 16 bits overflows"
    CheckEqual circle.DrawWidth, CInt(1), "an overflowing put changes nothing"
End Sub

' --- Currencies and dates, as scripts send them, reach single and integer members

Sub TestCurrencyAndDateArguments
    Dim picture, circle
    Set picture = NewPicture(New RecordingCanvas)
    Set circle = picture.NewCircle(0, 0, 1)
    circle.Radius = CCur(2.5)
    CheckEqual circle.Radius, CSng(2.5), "a currency for a single"
    circle.DrawWidth = CCur(3.5)
    CheckEqual circle.DrawWidth, CInt(4), "a currency for a 16-bit integer, a tie rounded to even"
    circle.Radius = CDate(2.25)
    CheckEqual circle.Radius, CSng(2.25), "a date for a single"
    On Error Resume Next
    circle.DrawWidth = CCur(32767.5)
    number = Err.Number : source = Err.Source : description = Err.Description
    On Error GoTo 0
    CheckError number, source, description, 6, "a currency beyond 16 bits overflows"
End Sub

' --- Shapes cannot be created by clients
Sub TestShapeClassRefused
    Dim names, i, shape
    names = Array("VellumServer.vl_Circle", "VellumServer.vl_Ellipse", "VellumServer.vl_Line", "VellumServer.vl_Rectangle")
    For i = 0 To UBound(names)
        On Error Resume Next
        Set shape = CreateObject(names(i))
        number = Err.Number : source = Err.Source : description = Err.Description
        On Error GoTo 0
        CheckError number, source, description, 429, "CreateObject(""" & names(i) & """) is refused"
    Next
End Sub

TestNewPicture
TestVersionedProgId
TestCircleMembers
TestLineMembers
TestBoxMembers
TestRedraw
TestRestacking
TestForeignSelection
TestSaveAndLoad
TestOverflow
TestCurrencyAndDateArguments
TestShapeClassRefused

WScript.Echo passed & " passed, " & failed & " failed"
If failed > 0 Then WScript.Quit 1
WScript.Quit 0
