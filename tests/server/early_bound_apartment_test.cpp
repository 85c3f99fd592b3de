// A picture on one thread called early-bound, through the interfaces of
// server/interfaces.h, from two other threads: every member of the five
// interfaces answers through the platform's proxies as on the picture's own
// thread, failures bring their error information, shapes come back as
// early-bound proxies with one identity in each apartment, and releasing
// them all leaves nothing alive.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/apartment_thread.h"
#include "tests/server/recording_dispatch.h"
#include "tests/server/server_client.h"
#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/system.h"
#include "vellum/conversions/text.h"
#include "vellum/server/interfaces.h"

namespace vellum::testing {

namespace {

using com::BStr;
using com::ComPtr;
using server::IID__vl_Circle;
using server::IID__vl_Line;
using server::IID__vl_Picture;

// What each call answered, in order, as text.
class Answers {
public:
    // Each answer becomes one line of text, so two whole sessions can be compared as vectors and a
    // difference names the call it comes from.
    void note(const std::string& what, HRESULT result) { lines_.push_back(what + " -> " + hex(result)); }
    // The value is taken by reference for a reason: callers pass the variable that the call in the
    // same argument list fills in, and the order of arguments is not fixed. It is read only in the
    // body, after the call has run.
    template <class Value>
    void note(const std::string& what, HRESULT result, const Value& value)
    {
        lines_.push_back(what + " -> " + hex(result) + " " + std::to_string(value));
    }
    // Takes the text by reference for the same reason; the quotation marks keep an empty text
    // visible.
    void note_text(const std::string& what, HRESULT result, const BStr& text)
    {
        lines_.push_back(what + " -> " + hex(result) + " \"" + utf8_from_utf16(text.view()) + "\"");
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    static std::string hex(HRESULT result)
    {
        char text[16];
        // The cast prints a failure as its unsigned bits, so S_OK reads 00000000 and E_POINTER
        // 80004003; eight digits and the terminator fit the buffer.
        std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(result));
        return text;
    }
    std::vector<std::string> lines_;
};

// The members every shape has, through shape's own interface.
template <class Shape>
void shape_session(Shape& shape, IDispatch& canvas, const std::string& kind, Answers& answers)
{
    ComPtr<IDispatch> held_canvas;
    // The answers here are only noted, not checked. The run on the picture's own thread supplies
    // the expected list, and the runs from other threads must match it.
    answers.note(kind + " putref_Canvas", shape.putref_Canvas(&canvas));
    answers.note(kind + " get_Canvas", shape.get_Canvas(held_canvas.put()));
    // Compared by identity and not by pointer, since a proxy may stand between the two. No call is
    // made here, so S_OK only fills the column.
    answers.note(kind + " canvas is the one given", S_OK, same_object(held_canvas.get(), &canvas));
    SHORT width = 0;
    answers.note(kind + " put_DrawWidth", shape.put_DrawWidth(3));
    answers.note(kind + " get_DrawWidth", shape.get_DrawWidth(&width), width);
    OLE_COLOR colour = 0;
    answers.note(kind + " put_ForeColor", shape.put_ForeColor(0x123456));
    answers.note(kind + " get_ForeColor", shape.get_ForeColor(&colour), colour);
    // All 32 bits are set, which would turn negative if the value passed through a signed type;
    // kept intact it is noted as 4294967295.
    answers.note(kind + " put_FillColor", shape.put_FillColor(0xFFFFFFFF));
    answers.note(kind + " get_FillColor", shape.get_FillColor(&colour), colour);
    LONG style = 0;
    // A negative number shows whether the sign survives the way to the picture's thread and back.
    answers.note(kind + " put_FillStyle", shape.put_FillStyle(-7));
    answers.note(kind + " get_FillStyle", shape.get_FillStyle(&style), style);
    answers.note(kind + " put_DrawStyle", shape.put_DrawStyle(2));
    answers.note(kind + " get_DrawStyle", shape.get_DrawStyle(&style), style);
    VARIANT_BOOL selected = 0;
    answers.note(kind + " put_Selected", shape.put_Selected(VARIANT_TRUE));
    answers.note(kind + " get_Selected", shape.get_Selected(&selected), selected);
    answers.note(kind + " Draw", shape.Draw());
    BStr record;
    answers.note_text(kind + " get_Serialization", shape.get_Serialization(record.put()), record);
    // A record with a single field is put between two reads of the whole, so the second read shows
    // what such a put changes and what it leaves.
    BStr text(u"DrawWidth(2)");
    answers.note(kind + " put_Serialization", shape.put_Serialization(text.get()));
    answers.note_text(kind + " get_Serialization after put", shape.get_Serialization(record.put()), record);
    VARIANT_BOOL hit = 0;
    answers.note(kind + " IsAt", shape.IsAt(12, 12, &hit), hit);
    // One point near the shapes and one far from them, so that the answer of IsAt is noted for
    // both.
    answers.note(kind + " IsAt far", shape.IsAt(9000, 9000, &hit), hit);
}

// Apart from shape_session because only the ellipse and the rectangle are given their place this
// way; the circle and the line set single properties. The second pair is smaller than the first,
// so the corners arrive in reversed order.
template <class Shape>
void coordinates(Shape& shape, const std::string& kind, Answers& answers)
{
    answers.note(kind + " SetCoordinates", shape.SetCoordinates(20, 20, 5, 5));
}

// Takes the accessors as pointers to members, so one body serves the four coordinates of the line.
// The put runs before the get, which then notes what was just stored.
void single_property(HRESULT (STDMETHODCALLTYPE _vl_Line::*get)(float*),
    HRESULT (STDMETHODCALLTYPE _vl_Line::*put)(float), _vl_Line& line, const std::string& name, float value,
    Answers& answers)
{
    float read = 0;
    answers.note("line put_" + name, (line.*put)(value));
    answers.note("line get_" + name, (line.*get)(&read), read);
}

// Every member of the five interfaces, early-bound, on picture; failures
// with their error information.
std::vector<std::string> session(_vl_Picture& picture, IDispatch& canvas, const std::string& folder)
{
    Answers answers;
    // The canvas comes first, before any shape is made or drawn.
    answers.note("Initialize", picture.Initialize(&canvas));
    ComPtr<_vl_Circle> circle;
    ComPtr<_vl_Ellipse> ellipse;
    ComPtr<_vl_Rectangle> rectangle;
    ComPtr<_vl_Line> line;
    answers.note("NewCircle", picture.NewCircle(10, 10, 5, circle.put()));
    answers.note("NewEllipse", picture.NewEllipse(0, 0, 30, 20, ellipse.put()));
    answers.note("NewRectangle", picture.NewRectangle(0, 0, 40, 40, rectangle.put()));
    answers.note("NewLine", picture.NewLine(0, 0, 100, 100, line.put()));
    // The code below dereferences all four pointers. Stopping early also leaves a shorter list,
    // which no longer equals a complete one.
    if (!circle || !ellipse || !rectangle || !line) {
        ADD_FAILURE() << "a factory gave no shape";
        return answers.lines();
    }
    float value = 0;
    // Halves have an exact binary form, so the noted text is free of rounding.
    answers.note("circle put_X0", circle->put_X0(11.5f));
    answers.note("circle get_X0", circle->get_X0(&value), value);
    answers.note("circle put_Y0", circle->put_Y0(12.5f));
    answers.note("circle get_Y0", circle->get_Y0(&value), value);
    answers.note("circle put_Radius", circle->put_Radius(6));
    answers.note("circle get_Radius", circle->get_Radius(&value), value);
    shape_session(*circle.get(), canvas, "circle", answers);
    coordinates(*ellipse.get(), "ellipse", answers);
    shape_session(*ellipse.get(), canvas, "ellipse", answers);
    coordinates(*rectangle.get(), "rectangle", answers);
    shape_session(*rectangle.get(), canvas, "rectangle", answers);
    single_property(&_vl_Line::get_X1, &_vl_Line::put_X1, *line.get(), "X1", 1, answers);
    single_property(&_vl_Line::get_Y1, &_vl_Line::put_Y1, *line.get(), "Y1", 2, answers);
    single_property(&_vl_Line::get_X2, &_vl_Line::put_X2, *line.get(), "X2", 30, answers);
    single_property(&_vl_Line::get_Y2, &_vl_Line::put_Y2, *line.get(), "Y2", 40, answers);
    shape_session(*line.get(), canvas, "line", answers);

    VARIANT_BOOL dirty = 0;
    answers.note("IsDirty", picture.IsDirty(&dirty), dirty);
    ComPtr<IDispatch> hit;
    answers.note("ObjectAt", picture.ObjectAt(12, 12, hit.put()));
    answers.note("ObjectAt is the rectangle", S_OK, same_object(hit.get(), rectangle.get()));
    // Selects the circle for the calls that follow, which act on the selection and take no shape
    // themselves.
    answers.note("putref_SelectedObject", picture.putref_SelectedObject(circle.get()));
    ComPtr<IDispatch> selection;
    answers.note("get_SelectedObject", picture.get_SelectedObject(selection.put()));
    answers.note("selection is the circle", S_OK, same_object(selection.get(), circle.get()));
    answers.note("SelectedObjectToBottom", picture.SelectedObjectToBottom());
    answers.note("SelectedObjectToTop", picture.SelectedObjectToTop());
    answers.note("Redraw", picture.Redraw());
    answers.note("SetDirty", picture.SetDirty());
    // Each session writes the same name in the same folder, so a later one replaces the file and
    // the noted answers can stay equal.
    BStr file(utf16_from_utf8(folder + "/early.vlp"));
    BStr title(u"early");
    answers.note("DataSave", picture.DataSave(file.get(), title.get()));
    // Loads what the line before has saved, so the file needs no preparation.
    answers.note("DataLoad", picture.DataLoad(file.get(), title.get()));
    BStr text;
    answers.note_text("get_FileName is the file", picture.get_FileName(text.put()),
        BStr(text.view() == file.view() ? u"yes" : u"no"));
    answers.note_text("get_FileTitle", picture.get_FileTitle(text.put()), text);
    answers.note("RemoveSelectedObject", picture.RemoveSelectedObject());

    BStr missing(utf16_from_utf8(folder + "/missing.vlp"));
    answers.note("DataLoad of a missing file", picture.DataLoad(missing.get(), title.get()));
    ComPtr<IErrorInfo> error;
    BStr source;
    // The error object belongs to the calling thread and is handed over once, so it is fetched
    // right after the failing call and before any other call could replace it. If there is none,
    // the source stays empty and the lists differ.
    if (GetErrorInfo(0, error.put()) == S_OK) {
        error->GetSource(source.put());
    }
    answers.note_text("its error's source", S_OK, source);
    return answers.lines();
}

// Asks for the picture's own interface through QueryInterface, so given a proxy it also has to
// bring the early-bound one.
ComPtr<_vl_Picture> early_bound(IDispatch& picture)
{
    ComPtr<_vl_Picture> early;
    EXPECT_EQ(picture.QueryInterface(IID__vl_Picture, early.put_void()), S_OK);
    return early;
}

using EarlyBoundApartmentTest = ServerTest;

TEST_F(EarlyBoundApartmentTest, EveryMemberAnswersFromOtherThreadsAsOnThePicturesOwn)
{
    const auto own_canvas = com::make<RecordingDispatch>();
    // The reference run, made without a second thread. The temporary pointers keep the picture
    // alive until session returns.
    const auto expected = session(*early_bound(*new_picture()), *own_canvas, registry_.folder());
    // An empty list would equal another empty one and prove nothing.
    ASSERT_FALSE(expected.empty());

    // The picture is handed out twice in this test, once through take_proxy and once through
    // take_stream.
    ApartmentThread server([this] { return new_picture(); }, 2);
    // Made on this thread while the picture lives on another, so drawing has to call back across
    // apartments.
    const auto canvas = com::make<RecordingDispatch>();
    const auto picture = early_bound(*server.take_proxy());
    EXPECT_EQ(session(*picture.get(), *canvas, registry_.folder()), expected);
    EXPECT_EQ(canvas->calls, own_canvas->calls) << "the same drawing, with the same argument types";
    // The third thread starts from an empty picture again, drawing on a
    // canvas of its own.
    std::ofstream(registry_.folder() + "/empty.vlp").flush();
    BStr empty(utf16_from_utf8(registry_.folder() + "/empty.vlp"));
    ASSERT_EQ(picture->DataLoad(empty.get(), empty.get()), S_OK);

    // Only taken here; the third thread turns it into its own proxy, and that call also releases
    // the stream.
    IStream* stream = server.take_stream();
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::string> third_answers;
    std::vector<std::string> third_calls;
    std::thread third([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        {
            // The inner block ends before CoUninitialize, so the proxies and the canvas are
            // released while the apartment still exists. This picture hides the outer one, which
            // belongs to the other thread.
            ComPtr<_vl_Picture> picture;
            EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID__vl_Picture, picture.put_void()), S_OK);
            const auto third_canvas = com::make<RecordingDispatch>();
            if (picture) {
                third_answers = session(*picture.get(), *third_canvas, registry_.folder());
            }
            // Copied out because the canvas goes away with the block.
            third_calls = third_canvas->calls;
        }
        CoUninitialize();
        SetEvent(done);
    });
    DWORD index = 0;
    // Waiting this way keeps serving calls that come into this apartment, such as any on the
    // canvas made here; a plain join would block them. The join that follows then has little left
    // to wait for.
    EXPECT_EQ(CoWaitForMultipleHandles(0, INFINITE, 1, &done, &index), S_OK);
    third.join();
    CloseHandle(done);
    EXPECT_EQ(third_answers, expected);
    EXPECT_EQ(third_calls, own_canvas->calls);
}

TEST_F(EarlyBoundApartmentTest, AnObjectHasOneProxyInAnApartmentWithEveryInterfaceItHas)
{
    ApartmentThread server([this] { return new_picture(); });
    const auto proxy = server.take_proxy();
    const auto picture = early_bound(*proxy);
    ASSERT_NE(picture, nullptr);
    // Asking twice must give the very same pointer, not a second proxy that merely stands for the
    // same object.
    EXPECT_EQ(early_bound(*proxy), picture) << "one face for each interface";
    EXPECT_TRUE(same_object(picture.get(), proxy.get()));
    ComPtr<_vl_Circle> not_a_circle;
    // The proxy refuses an interface that the platform can marshal but this object does not have.
    EXPECT_EQ(proxy->QueryInterface(IID__vl_Circle, not_a_circle.put_void()), E_NOINTERFACE);

    ComPtr<_vl_Circle> circle;
    ASSERT_EQ(picture->NewCircle(1, 1, 5, circle.put()), S_OK);
    ComPtr<IDispatch> found;
    // The point is the centre of the circle just made, so the circle is what is found, returned as
    // plain IDispatch.
    ASSERT_EQ(picture->ObjectAt(1, 1, found.put()), S_OK);
    EXPECT_TRUE(same_object(found.get(), circle.get()));
    ComPtr<_vl_Circle> again;
    // Coming from IDispatch back to the circle's interface has to end at the pointer the factory
    // returned.
    ASSERT_EQ(found->QueryInterface(IID__vl_Circle, again.put_void()), S_OK);
    EXPECT_EQ(again, circle) << "the shape that ObjectAt gives is the factory's, early-bound face and all";
    ComPtr<_vl_Line> not_a_line;
    EXPECT_EQ(circle->QueryInterface(IID__vl_Line, not_a_line.put_void()), E_NOINTERFACE);

    UINT count = 0;
    EXPECT_EQ(circle->GetTypeInfoCount(&count), S_OK);
    // One type description is available, so index 0 below is the valid one.
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> type;
    ASSERT_EQ(circle->GetTypeInfo(0, LOCALE_NEUTRAL, type.put()), S_OK);
    BStr name;
    type->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr);
    EXPECT_EQ(name.view(), u"_vl_Circle");

    float radius = 0;
    ASSERT_EQ(circle->get_Radius(&radius), S_OK);
    EXPECT_EQ(radius, 5.0f);
    // A null result pointer is answered with a failure instead of being written through.
    EXPECT_EQ(circle->get_Radius(nullptr), E_POINTER);
}

TEST_F(EarlyBoundApartmentTest, EndedApartmentDisconnectsTheEarlyBoundProxy)
{
    // Declared outside the block so that both proxies outlive the apartment whose objects they
    // stand for.
    ComPtr<_vl_Circle> circle;
    ComPtr<IDispatch> line;
    {
        ApartmentThread server([this] { return new_picture(); });
        const auto picture = early_bound(*server.take_proxy());
        ASSERT_EQ(picture->NewCircle(1, 1, 5, circle.put()), S_OK);
        {
            // The inner block drops the line's early-bound proxy again, so that ObjectAt below has
            // no existing one to return.
            ComPtr<_vl_Line> made;
            ASSERT_EQ(picture->NewLine(0, 0, 10, 0, made.put()), S_OK);
        }
        // A new proxy, with no face but IDispatch's.
        ASSERT_EQ(picture->ObjectAt(5, 0, line.put()), S_OK);
        // The query at the end of the test goes through this pointer, so it must not be null.
        ASSERT_NE(line, nullptr);
    }
    float radius = 1;
    // The proxy itself can still be called; it reports that the object behind it is gone.
    EXPECT_EQ(circle->get_Radius(&radius), RPC_E_DISCONNECTED);
    // The proxy has the line's IDispatch only: its own interface can no
    // longer be asked for, which is a disconnection, not a missing interface.
    ComPtr<_vl_Line> typed;
    EXPECT_EQ(line->QueryInterface(IID__vl_Line, typed.put_void()), RPC_E_DISCONNECTED);
}

} // namespace

} // namespace vellum::testing
