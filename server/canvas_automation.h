#pragma once

// A C++ canvas (a vellum::Canvas, such as the Cairo canvas) as the
// automation object that a picture of the server draws on: hand what
// canvas_automation_object gives to the picture's Initialize.
//
//   auto canvas = std::make_shared<vellum::CairoFileCanvas>(400, 260, vellum::OutputKind::png, "out.png");
//   const vellum::com::ComPtr<IDispatch> automation = vellum::server::canvas_automation_object(canvas);
//   picture->Initialize(automation.get());
//
// The object is a server::CanvasAutomationObject. The calls a picture
// makes on any canvas object, and that this one turns into the Canvas's
// members, all through IDispatch::Invoke by the identifiers that
// GetIDsOfNames gives for these names:
//
//   ForeColor, FillStyle, FillColor, DrawStyle   property puts of a VT_I4
//   DrawWidth                                    property put of a VT_I2
//   ForeColor                                    property get; the value
//       given back is passed on unchanged as the colour argument below
//   Cls()                                        a method, no arguments
//   Line(flags, X1, Y1, X2, Y2, colour)          a method
//   Circle(flags, X, Y, radius, colour, start, end, aspect)   a method
//
// A property put comes as DISPATCH_PROPERTYPUT with one argument, named
// DISPID_PROPERTYPUT (cNamedArgs 1, rgdispidNamedArgs pointing at it). A
// method's arguments come last first in rgvarg, as Invoke's are: flags a
// VT_I2, the 16-bit flag word (Line: 6 for a segment, 22 for a box; Circle:
// 2 with a colour, 256 with an aspect); the coordinates and radius
// VT_BYREF | VT_R4, singles passed by reference; colour, start, end and
// aspect any value, the 16-bit integer 0 (VT_I2) for one not given, an
// aspect a VT_R4. No result is used. Here a colour, start, end or aspect
// reaches the Canvas as its CanvasValue (VT_I4 as int32_t, VT_I2 as
// int16_t, VT_R4 as float; another type fails with the type-mismatch
// error), and the Canvas's own errors (vellum::Error) reach the picture as
// automation errors with their number, source and description.

#include <memory>

#include "vellum/com/com_ptr.h"
#include "vellum/com/system.h"
#include "vellum/conversions/api.h"
#include "vellum/shapes/canvas.h"

namespace vellum::server {

// The automation object over canvas, which must not be null and which it
// shares for as long as it lives.
VELLUM_API com::ComPtr<IDispatch> canvas_automation_object(std::shared_ptr<Canvas> canvas);

} // namespace vellum::server
