// A core canvas handed to an automation picture through CanvasAutomationObject
// receives the same calls as when the core picture draws on it directly.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/server/server_client.h"
#include "tests/support/recording_canvas.h"
#include "vellum/document/picture.h"
#include "vellum/server/canvas_automation_object.h"

namespace vellum::testing {

namespace {

// Wraps a RecordingCanvas in the automation adapter and checks what comes out at the core side.
// The fixture builds the adapter over recorded_ once the server base is set up. The tests then
// reach it through a late-bound picture or by invoking it directly, and compare the text log in
// recorded_ with a core picture's log or with literal lines. The adapter and the test share one
// recorder, so a test can clear its log or make it fail between calls.
class CanvasAutomationObjectTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        through_automation_ = com::make<server::CanvasAutomationObject>(recorded_);
    }
    void TearDown() override
    {
        // Released before the base tears down, the reverse of the order in SetUp.
        through_automation_.reset();
        ServerTest::TearDown();
    }

    std::shared_ptr<RecordingCanvas> recorded_ = std::make_shared<RecordingCanvas>();
    com::ComPtr<server::CanvasAutomationObject> through_automation_;
};

TEST_F(CanvasAutomationObjectTest, AutomationPictureDrawsAsTheCorePictureDoes)
{
    const auto picture = new_picture();
    call(*picture, u"Initialize", one_object(through_automation_.get()));
    call(*picture, u"NewCircle", singles({10, 20, 5}));
    call(*picture, u"NewEllipse", singles({0, 0, 40, 20}));
    const auto line = object_of(call(*picture, u"NewLine", singles({1, 2, 3, 4})));
    call(*picture, u"NewRectangle", singles({5, 6, 7, 8}));
    // The colour goes in as a 32-bit and the width as a 16-bit integer, after all four shapes
    // exist, and the core side below repeats the same order.
    put(*line, u"ForeColor", com::Variant(int32_t{255}));
    put(*line, u"DrawWidth", com::Variant(int16_t{3}));
    putref(*picture, u"SelectedObject", line.get());
    call(*picture, u"Redraw");

    const auto direct = std::make_shared<RecordingCanvas>();
    vl_Picture core;
    core.Initialize(direct);
    core.NewCircle(10, 20, 5);
    core.NewEllipse(0, 0, 40, 20);
    const auto core_line = core.NewLine(1, 2, 3, 4);
    core.NewRectangle(5, 6, 7, 8);
    core_line->ForeColor = 255;
    core_line->DrawWidth = 3;
    core.SelectedObject(core_line);
    core.Redraw();

    EXPECT_EQ(recorded_->calls, direct->calls);
    // Two empty logs would also be equal, so the length is pinned as well: 1 + 20 + 3 + 4 = 28
    // calls.
    EXPECT_EQ(recorded_->calls.size(), 1u + 4 * 5 + 3 + 4) << "Cls, four prologues, three colour reads, four drawings";
}

TEST_F(CanvasAutomationObjectTest, ValueArgumentsReachTheCanvasAsTheirOwnTypes)
{
    const struct {
        const char* what;
        com::Variant (*colour)();
        std::string recorded;
    } cases[] = {
        {"32-bit", [] { return com::Variant(int32_t{65535}); }, "i32 65535"},
        {"16-bit", [] { return com::Variant(int16_t{-2}); }, "i16 -2"},
        {"single", [] { return com::Variant(0.5f); }, "f32 0.5"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // The recorder outlives a case, so without this the second comparison would still see the
        // first case's line.
        recorded_->calls.clear();
        std::vector<com::Variant> arguments;
        // The recorded text names each argument's type, so a 16-bit value widened on its way
        // through would show as i32 instead of i16.
        arguments.emplace_back(int16_t{6});
        for (float value : {1.0f, 2.0f, 3.0f, 4.0f}) {
            arguments.emplace_back(value);
        }
        arguments.push_back(entry.colour());
        call(*through_automation_, u"Line", std::move(arguments));
        EXPECT_EQ(recorded_->calls,
            std::vector<std::string>{"Line(i16 6, f32 1, f32 2, f32 3, f32 4, " + entry.recorded + ")"});
    }
}

TEST_F(CanvasAutomationObjectTest, OtherValueTypesAndCanvasErrorsFail)
{
    std::vector<com::Variant> arguments;
    arguments.emplace_back(int16_t{6});
    for (float value : {1.0f, 2.0f, 3.0f, 4.0f}) {
        arguments.emplace_back(value);
    }
    arguments.emplace_back(u"red");
    const CallResult mismatch = invoked(*through_automation_, u"Line", DISPATCH_METHOD, std::move(arguments));
    // Invoke itself answers only that an exception occurred; the specific code travels in the
    // exception's scode.
    EXPECT_EQ(mismatch.result, DISP_E_EXCEPTION);
    EXPECT_EQ(mismatch.scode, static_cast<HRESULT>(0x800A000D));
    // The text is refused before the core canvas is called at all.
    EXPECT_TRUE(recorded_->calls.empty());

    // The log is still empty, so the Cls below is the first call the recorder receives.
    recorded_->fail_at = 1;
    const CallResult refused = invoked(*through_automation_, u"Cls", DISPATCH_METHOD);
    EXPECT_EQ(refused.scode, static_cast<HRESULT>(0x800A0000 + RecordingCanvas::failure_number));
    EXPECT_EQ(refused.source, u"RecordingCanvas");
    EXPECT_EQ(refused.description, RecordingCanvas::failure_description);
}

} // namespace

} // namespace vellum::testing
