// A member's failure reaches the client as the call's failure with its
// number, source and description: through Invoke in EXCEPINFO, early-bound
// as the HRESULT with the thread's error information.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/server/recording_dispatch.h"
#include "tests/server/server_client.h"
#include "vellum/com/bstr.h"
#include "vellum/server/interfaces.h"

namespace vellum::testing {

namespace {

// Builds the two arguments of DataLoad in the member's order, file name and then title. The
// widened name is a temporary that lasts only until emplace_back returns.
std::vector<com::Variant> texts(const std::string& first, const char16_t* second)
{
    std::vector<com::Variant> arguments;
    arguments.emplace_back(std::u16string_view(std::u16string(first.begin(), first.end())));
    arguments.emplace_back(second);
    return arguments;
}

// Turns each char into one UTF-16 unit without decoding, so it is right for ASCII paths only. A
// byte above 0x7F would not come out as its character.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Adds to the picture fixture a file name that cannot be opened and a way to start from an empty
// error log. Tests that expect an exact description empty the log first, because a failed load
// reports what earlier loads left there too.
class ErrorsTest : public PictureTest {
protected:
    std::string missing_file() const { return registry_.folder() + "/missing.vl"; }

    // A failed load raises the log and so leaves it empty.
    void empty_error_log() { invoked(*picture_, u"DataLoad", DISPATCH_METHOD, texts(missing_file(), u"t")); }
};

// A load that meets an unknown object type still succeeds and only logs it. The next load that
// fails then raises that older entry together with its own.
TEST_F(ErrorsTest, FailedLoadRaisesTheWholeLogThroughInvoke)
{
    empty_error_log();
    const std::string file = registry_.folder() + "/odd.vl";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // DataLoad opens the file. Binary mode keeps each CR LF as written.
    std::ofstream(file, std::ios::binary) << "Bogus(X(1))\r\nCircle(X0(1))\r\n";
    call(*picture_, u"DataLoad", texts(file, u"odd"));

    const CallResult outcome = invoked(*picture_, u"DataLoad", DISPATCH_METHOD, texts(missing_file(), u"t"));
    // Invoke itself returns only DISP_E_EXCEPTION; the member's own number, source and text travel
    // in EXCEPINFO. The number is 0x80040000 plus 0x3E9, which is 1001.
    EXPECT_EQ(outcome.result, DISP_E_EXCEPTION);
    EXPECT_EQ(outcome.scode, static_cast<SCODE>(0x800403E9));
    EXPECT_EQ(outcome.source, u"vl_Picture.DataLoad");
    // The log comes oldest first, joined by CR LF: one line from the load of odd.vl, then two from
    // the missing file.
    EXPECT_EQ(outcome.description, u"Unknown object type 'Bogus'\r\nError opening file '" + wide(missing_file()) +
                                       u"'\r\nNo such file or directory");
    EXPECT_EQ(get(*picture_, u"FileTitle").value().bstrVal, std::u16string(u"odd"))
        << "the failed load changed nothing";
}

// With no EXCEPINFO in an early-bound call, the HRESULT is the number itself, and source and
// description come from the thread's error object. The log was emptied first, so only this
// failure's two lines appear.
TEST_F(ErrorsTest, FailedLoadEarlyBoundGivesTheResultAndErrorInformation)
{
    empty_error_log();
    const auto picture = picture_.query<_vl_Picture>();
    ASSERT_TRUE(picture);
    const com::BStr name(wide(missing_file()));
    const com::BStr title(u"t");
    EXPECT_EQ(picture->DataLoad(name.get(), title.get()), static_cast<HRESULT>(0x800403E9));
    com::ComPtr<IErrorInfo> info;
    // GetErrorInfo hands the error object over and clears it from the thread, so it can be fetched
    // once per failure. Without one it returns S_FALSE, which this exact comparison rejects.
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    com::BStr source;
    com::BStr description;
    info->GetSource(source.put());
    info->GetDescription(description.put());
    EXPECT_EQ(source.view(), u"vl_Picture.DataLoad");
    EXPECT_EQ(description.view(), u"Error opening file '" + wide(missing_file()) + u"'\r\nNo such file or directory");
}

TEST_F(ErrorsTest, FileNamesHoldingANulAreRefusedThroughInvokeAndEarlyBound)
{
    empty_error_log();
    const std::string shown = registry_.folder() + "/shown-name.vlp";
    // Code that treats the name as NUL-terminated would stop after shown-name.vlp and work on that
    // file instead.
    const std::u16string named = wide(shown) + u'\0' + u".txt";
    // Error information cannot hold a NUL, so it shows the symbol for one.
    const std::u16string description =
        u"Error opening file '" + wide(shown) + u"\u2400.txt'\r\nBad file name: it holds a NUL character";
    // A file really exists under the cut-off name, so a load that stopped at the NUL would succeed
    // and a save would overwrite it. Either would show in the checks after the loop.
    std::ofstream(shown, std::ios::binary) << "Line()\r\n";
    call(*picture_, u"NewCircle", singles({1, 2, 3}));
    const auto picture = picture_.query<_vl_Picture>();
    ASSERT_TRUE(picture);
    // Each member fails twice per pass, through Invoke and then early-bound. Expecting the single
    // message every time also shows that each failure empties the log it raises.
    for (const char16_t* member : {u"DataSave", u"DataLoad"}) {
        SCOPED_TRACE(std::string(member, member + std::char_traits<char16_t>::length(member)));
        std::vector<com::Variant> arguments;
        // The view carries its length, so the NUL and the .txt after it stay in the argument. A
        // bare pointer would end at the NUL.
        arguments.emplace_back(std::u16string_view(named));
        arguments.emplace_back(u"title");
        const CallResult outcome = invoked(*picture_, member, DISPATCH_METHOD, std::move(arguments));
        EXPECT_EQ(outcome.scode, static_cast<SCODE>(0x800403E9));
        EXPECT_EQ(outcome.description, description);

        const com::BStr name(named);
        const com::BStr title(u"title");
        const bool save = std::u16string_view(member) == u"DataSave";
        EXPECT_EQ(save ? picture->DataSave(name.get(), title.get()) : picture->DataLoad(name.get(), title.get()),
            static_cast<HRESULT>(0x800403E9));
        com::ComPtr<IErrorInfo> info;
        ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
        com::BStr early_description;
        info->GetDescription(early_description.put());
        EXPECT_EQ(early_description.view(), description);
    }
    std::ifstream kept(shown, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "Line()\r\n");
    EXPECT_EQ(get(*picture_, u"FileName").value().bstrVal, std::u16string(u"")) << "nothing was saved or loaded";
}

TEST_F(ErrorsTest, LibraryErrorsCarryTheirNumberAndDescription)
{
    // The largest float is about 3.4e38. From a centre at 3e38 to a point at -3e38 the distance is
    // 6e38, which single precision cannot hold, although both coordinates are valid by themselves.
    const auto circle = object_of(call(*picture_, u"NewCircle", singles({3e38f, 0, 1})));
    const struct {
        const char* what;
        // The calls are stored and run in the loop, so each fails under its own trace. The lambdas
        // capture by reference, so circle must outlive the table.
        std::function<CallResult()> failing_call;
        // The low word holds the error number: 6, 9 and 0x5B, which is 91.
        HRESULT scode;
        const char16_t* description;
    } cases[] = {
        {"a hit test beyond single precision",
            [&] {
                return invoked(*circle, u"IsAt", DISPATCH_METHOD, singles({-3e38f, 0}));
            },
            static_cast<HRESULT>(0x800A0006), u"Overflow"},
        {"removing with nothing selected", [&] { return invoked(*picture_, u"RemoveSelectedObject", DISPATCH_METHOD); },
            static_cast<HRESULT>(0x800A0009), u"Subscript out of range"},
        {"redrawing without a canvas", [&] { return invoked(*picture_, u"Redraw", DISPATCH_METHOD); },
            static_cast<HRESULT>(0x800A005B), u"Object variable or With block variable not set"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const CallResult outcome = entry.failing_call();
        EXPECT_EQ(outcome.result, DISP_E_EXCEPTION);
        EXPECT_EQ(outcome.scode, entry.scode);
        EXPECT_EQ(outcome.source, u"VellumServer");
        EXPECT_EQ(outcome.description, entry.description);
    }
}

TEST_F(ErrorsTest, EarlyBoundOverflowIsTheNumberedResult)
{
    const auto picture = picture_.query<_vl_Picture>();
    com::ComPtr<_vl_Circle> circle;
    ASSERT_EQ(picture->NewCircle(3e38f, 0, 1, circle.put()), S_OK);
    // 77 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a write of either value before the
    // failure would show.
    VARIANT_BOOL hit = 77;
    EXPECT_EQ(circle->IsAt(-3e38f, 0, &hit), static_cast<HRESULT>(0x800A0006));
    EXPECT_EQ(hit, 77) << "the out-value is left alone";
    com::ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    com::BStr description;
    info->GetDescription(description.put());
    EXPECT_EQ(description.view(), u"Overflow");
}

// An error raised by the canvas keeps the canvas's own number, source and description instead of
// being renamed to the server's. A canvas that lacks a member Redraw needs gives error 438 (0x1B6)
// instead.
TEST_F(ErrorsTest, CanvasErrorsPassThroughUnchanged)
{
    const auto canvas = com::make<RecordingDispatch>();
    call(*picture_, u"Initialize", one_object(canvas.get()));
    canvas->fail_at = 1;
    const CallResult raised = invoked(*picture_, u"Redraw", DISPATCH_METHOD);
    EXPECT_EQ(raised.result, DISP_E_EXCEPTION);
    EXPECT_EQ(raised.scode, RecordingDispatch::failure_scode);
    EXPECT_EQ(raised.source, RecordingDispatch::failure_source);
    EXPECT_EQ(raised.description, RecordingDispatch::failure_description);

    const auto lacking_canvas = com::make<RecordingDispatch>();
    lacking_canvas->missing.push_back(u"Cls");
    call(*picture_, u"Initialize", one_object(lacking_canvas.get()));
    const CallResult lacking = invoked(*picture_, u"Redraw", DISPATCH_METHOD);
    EXPECT_EQ(lacking.scode, static_cast<HRESULT>(0x800A01B6));
    EXPECT_EQ(lacking.description, u"Object doesn't support this property or method");
}

// The GUID in the error information must be that of the interface whose member failed. The picture
// and its shape list are queried from one object, so the answer has to depend on the interface
// called and not on the object alone.
TEST_F(ErrorsTest, ErrorInformationNamesTheInterfaceThatDefinesTheFailingMember)
{
    empty_error_log();
    const auto picture = picture_.query<_vl_Picture>();
    const com::BStr name(wide(missing_file()));
    com::ComPtr<_vl_Circle> circle;
    com::ComPtr<_vl_Line> line;
    ASSERT_EQ(picture->NewCircle(3e38f, 0, 1, circle.put()), S_OK);
    ASSERT_EQ(picture->NewLine(3e38f, 0, 3e38f, 1, line.put()), S_OK);
    const auto list = picture_.query<_vl_ShapeList>();
    ASSERT_TRUE(list);
    VARIANT_BOOL hit = 0;
    com::ComPtr<IDispatch> item;
    const struct {
        const char* what;
        std::function<HRESULT()> call;
        IID defining;
    } cases[] = {
        {"picture DataLoad", [&] { return picture->DataLoad(name.get(), name.get()); }, server::IID__vl_Picture},
        {"circle IsAt", [&] { return circle->IsAt(-3e38f, 0, &hit); }, server::IID__vl_Circle},
        {"line IsAt", [&] { return line->IsAt(-3e38f, 0, &hit); }, server::IID__vl_Line},
        {"shape list Item", [&] { return list->Item(99, item.put()); }, server::IID__vl_ShapeList},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Clears what an earlier call left on the thread, so that the object fetched below can
        // only come from this call.
        SetErrorInfo(0, nullptr);
        const HRESULT result = entry.call();
        ASSERT_TRUE(FAILED(result));
        com::ComPtr<IErrorInfo> info;
        ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
        // Starts from a value that matches none of the expected interfaces, so GetGUID has to
        // write the right one for the comparison to hold.
        GUID guid{0x12345678, 0, 0, {}};
        EXPECT_EQ(info->GetGUID(&guid), S_OK);
        EXPECT_EQ(guid, entry.defining);
    }
}

TEST_F(ErrorsTest, ObjectsSayTheirDefaultInterfaceGivesErrorInformation)
{
    const auto circle = object_of(call(*picture_, u"NewCircle", singles({0, 0, 1})));
    const struct {
        const char* what;
        IDispatch* object;
        IID iid;
    } cases[] = {{"picture", picture_.get(), com::iid_of<_vl_Picture>()},
        {"circle", circle.get(), com::iid_of<_vl_Circle>()}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const auto support = com::ComPtr<IDispatch>(entry.object).query<ISupportErrorInfo>();
        ASSERT_TRUE(support);
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(entry.iid), S_OK);
        // S_FALSE is a success code, so SUCCEEDED could not tell this refusal from the S_OK above;
        // the exact value is compared.
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IClassFactory), S_FALSE);
    }
}

} // namespace

} // namespace vellum::testing
