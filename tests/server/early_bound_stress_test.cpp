// Pictures in three apartments driven at once, early-bound through proxies,
// from three others: every member of every interface, shapes handed from
// one picture's apartment to another's, each client's canvas called back
// from the pictures, and one picture's apartment ending midway. Every
// answer is the picture's own, or RPC_E_DISCONNECTED where the ended
// apartment is reached; never another failure (a factory racing the end
// once gave E_NOINTERFACE).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <latch>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/platform/apartment_thread.h"
#include "tests/server/recording_dispatch.h"
#include "tests/server/server_client.h"
#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/system.h"
#include "vellum/server/interfaces.h"

namespace vellum::testing {

namespace {

using com::BStr;
using com::ComPtr;
using Clock = std::chrono::steady_clock;

constexpr int apartments = 3;
constexpr auto run_for = std::chrono::milliseconds(1200);
constexpr auto end_after = std::chrono::milliseconds(400);

// One client's checks: a call either succeeds with the expected value or,
// once the ended apartment is on its way, is disconnected.
class Checks {
public:
    explicit Checks(const std::atomic<bool>& ended) : ended_(ended) {}

    // Whether result is a success; anything else but a disconnection of a
    // call that reaches the ended apartment, after it ended, is a fault. A
    // proxy of the ended apartment handed on as an argument cannot be
    // marshalled (CO_E_OBJNOTCONNECTED) when passed is set.
    bool succeeded(const char* what, HRESULT result, bool reaches_ended, bool passed = false)
    {
        if (SUCCEEDED(result)) {
            return true;
        }
        const bool disconnection = result == RPC_E_DISCONNECTED || (passed && result == CO_E_OBJNOTCONNECTED);
        if (disconnection && reaches_ended && ended_.load()) {
            disconnected = true;
        } else {
            fault(what, result);
        }
        return false;
    }
    template <class Value>
    void value(const char* what, HRESULT result, bool reaches_ended, const Value& got, const Value& expected)
    {
        if (succeeded(what, result, reaches_ended) && !(got == expected)) {
            fault(what, result);
        }
    }

    std::vector<std::string> faults;
    bool disconnected = false;
    long calls = 0;

private:
    void fault(const char* what, HRESULT result)
    {
        char text[96];
        std::snprintf(text, sizeof text, "%s -> %08X", what, static_cast<unsigned>(result));
        faults.emplace_back(text);
    }
    const std::atomic<bool>& ended_;
};

template <class Shape>
void shape_members(Shape& shape, IDispatch& canvas, bool far, Checks& checks)
{
    ComPtr<IDispatch> held;
    checks.succeeded("putref_Canvas", shape.putref_Canvas(&canvas), far);
    if (checks.succeeded("get_Canvas", shape.get_Canvas(held.put()), far)) {
        checks.value("canvas is the one given", S_OK, far, same_object(held.get(), &canvas), true);
    }
    SHORT width = 0;
    checks.succeeded("put_DrawWidth", shape.put_DrawWidth(3), far);
    checks.value("get_DrawWidth", shape.get_DrawWidth(&width), far, width, SHORT{3});
    OLE_COLOR colour = 0;
    checks.succeeded("put_ForeColor", shape.put_ForeColor(0x123456), far);
    checks.value("get_ForeColor", shape.get_ForeColor(&colour), far, colour, OLE_COLOR{0x123456});
    checks.succeeded("put_FillColor", shape.put_FillColor(0xFF), far);
    checks.value("get_FillColor", shape.get_FillColor(&colour), far, colour, OLE_COLOR{0xFF});
    LONG style = 0;
    checks.succeeded("put_FillStyle", shape.put_FillStyle(2), far);
    checks.value("get_FillStyle", shape.get_FillStyle(&style), far, style, LONG{2});
    checks.succeeded("put_DrawStyle", shape.put_DrawStyle(1), far);
    checks.value("get_DrawStyle", shape.get_DrawStyle(&style), far, style, LONG{1});
    VARIANT_BOOL flag = 0;
    checks.succeeded("put_Selected", shape.put_Selected(VARIANT_TRUE), far);
    checks.value("get_Selected", shape.get_Selected(&flag), far, flag, VARIANT_TRUE);
    checks.succeeded("Draw", shape.Draw(), far);
    BStr text(u"DrawWidth(2)");
    checks.succeeded("put_Serialization", shape.put_Serialization(text.get()), far);
    BStr record;
    if (checks.succeeded("get_Serialization", shape.get_Serialization(record.put()), far)) {
        checks.value("serialization has the width", S_OK, far,
            record.view().find(u"DrawWidth(2)") != std::u16string_view::npos, true);
    }
    checks.value("IsAt far", shape.IsAt(90000, 90000, &flag), far, flag, VARIANT_FALSE);
    checks.calls += 22;
}

void single(HRESULT (STDMETHODCALLTYPE _vl_Line::*get)(float*), HRESULT (STDMETHODCALLTYPE _vl_Line::*put)(float),
    _vl_Line& line, float value, bool far, Checks& checks)
{
    float read = 0;
    checks.succeeded("line put", (line.*put)(value), far);
    checks.value("line get", (line.*get)(&read), far, read, value);
}

// One round on the client's own picture (in the ended apartment when far),
// with token, a shape of another apartment's picture (there when
// token_far), as its selection for a while.
void round(_vl_Picture& picture, IDispatch& canvas, _vl_Circle& token, bool far, bool token_far, Checks& checks)
{
    checks.succeeded("Initialize", picture.Initialize(&canvas), far);
    ComPtr<_vl_Circle> circle;
    ComPtr<_vl_Ellipse> ellipse;
    ComPtr<_vl_Rectangle> rectangle;
    ComPtr<_vl_Line> line;
    const bool made = checks.succeeded("NewCircle", picture.NewCircle(10, 10, 5, circle.put()), far) &
                      checks.succeeded("NewEllipse", picture.NewEllipse(0, 0, 30, 20, ellipse.put()), far) &
                      checks.succeeded("NewRectangle", picture.NewRectangle(0, 0, 40, 40, rectangle.put()), far) &
                      checks.succeeded("NewLine", picture.NewLine(0, 0, 100, 100, line.put()), far);
    checks.calls += 5;
    if (!made) {
        return;
    }
    if (!circle || !ellipse || !rectangle || !line) {
        checks.faults.emplace_back("a factory succeeded without a shape");
        return;
    }
    float value = 0;
    checks.succeeded("put_X0", circle->put_X0(11.5f), far);
    checks.value("get_X0", circle->get_X0(&value), far, value, 11.5f);
    checks.succeeded("put_Y0", circle->put_Y0(12.5f), far);
    checks.value("get_Y0", circle->get_Y0(&value), far, value, 12.5f);
    checks.succeeded("put_Radius", circle->put_Radius(6), far);
    checks.value("get_Radius", circle->get_Radius(&value), far, value, 6.0f);
    shape_members(*circle.get(), canvas, far, checks);
    // A put of Serialization sets every attribute, the corners too.
    shape_members(*ellipse.get(), canvas, far, checks);
    checks.succeeded("ellipse SetCoordinates", ellipse->SetCoordinates(20, 20, 5, 5), far);
    shape_members(*rectangle.get(), canvas, far, checks);
    checks.succeeded("rectangle SetCoordinates", rectangle->SetCoordinates(4000, 4000, 0, 0), far);
    single(&_vl_Line::get_X1, &_vl_Line::put_X1, *line.get(), 1, far, checks);
    single(&_vl_Line::get_Y1, &_vl_Line::put_Y1, *line.get(), 2, far, checks);
    single(&_vl_Line::get_X2, &_vl_Line::put_X2, *line.get(), 30, far, checks);
    single(&_vl_Line::get_Y2, &_vl_Line::put_Y2, *line.get(), 40, far, checks);
    shape_members(*line.get(), canvas, far, checks);

    VARIANT_BOOL dirty = 0;
    checks.succeeded("SetDirty", picture.SetDirty(), far);
    checks.value("IsDirty after SetDirty", picture.IsDirty(&dirty), far, dirty, VARIANT_TRUE);
    ComPtr<IDispatch> found;
    if (checks.succeeded("ObjectAt", picture.ObjectAt(4000, 2000, found.put()), far)) {
        checks.value("ObjectAt is the rectangle", S_OK, far, same_object(found.get(), rectangle.get()), true);
    }
    checks.succeeded("Redraw", picture.Redraw(), far);
    // A shape of another apartment's picture as this one's selection: it
    // travels from there to here to the picture's apartment and back.
    const bool either_far = far || token_far;
    float radius = 0;
    checks.value("token get_Radius", token.get_Radius(&radius), token_far, radius, 1.0f);
    ComPtr<IDispatch> selection;
    if (checks.succeeded("putref_SelectedObject of the token", picture.putref_SelectedObject(&token), either_far,
            true) &&
        checks.succeeded("get_SelectedObject", picture.get_SelectedObject(selection.put()), either_far, true)) {
        checks.value("selection is the token", S_OK, either_far, same_object(selection.get(), &token), true);
    }
    // The picture keeps four shapes a round: they go again, the new
    // rectangle last, so that the next round's ObjectAt finds its own. A
    // new selection deselects the old, which may be the token.
    for (IDispatch* shape : {static_cast<IDispatch*>(circle.get()), static_cast<IDispatch*>(ellipse.get()),
             static_cast<IDispatch*>(line.get()), static_cast<IDispatch*>(rectangle.get())}) {
        if (!checks.succeeded("putref_SelectedObject", picture.putref_SelectedObject(shape), either_far, true)) {
            continue;
        }
        checks.succeeded("SelectedObjectToTop", picture.SelectedObjectToTop(), far);
        checks.succeeded("SelectedObjectToBottom", picture.SelectedObjectToBottom(), far);
        checks.succeeded("RemoveSelectedObject", picture.RemoveSelectedObject(), far);
    }
    checks.calls += 77;
}

ComPtr<_vl_Picture> unmarshalled(IStream* stream)
{
    ComPtr<_vl_Picture> picture;
    EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, server::IID__vl_Picture, picture.put_void()), S_OK);
    return picture;
}

using EarlyBoundStressTest = ServerTest;

TEST_F(EarlyBoundStressTest, ApartmentsCallingEachOthersPicturesWhileOneEndsGetTheirAnswersOrADisconnection)
{
    std::vector<std::unique_ptr<ApartmentThread>> servers;
    for (int i = 0; i < apartments; ++i) {
        servers.push_back(std::make_unique<ApartmentThread>([this] { return new_picture(); }, 2));
    }
    std::atomic<bool> ended{false};
    std::vector<Checks> checks(apartments, Checks(ended));
    // Each picture has its client's canvas before a neighbour adds a shape.
    std::latch initialized(apartments);
    std::vector<std::thread> clients;
    const auto start = Clock::now();
    for (int i = 0; i < apartments; ++i) {
        const int next = (i + 1) % apartments;
        IStream* own = servers[i]->take_stream();
        IStream* other = servers[next]->take_stream();
        clients.emplace_back([&checks, &initialized, i, next, own, other, start] {
            ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
            {
                Checks& mine = checks[i];
                const auto picture = unmarshalled(own);
                const auto neighbour = unmarshalled(other);
                const auto canvas = com::make<RecordingDispatch>();
                ComPtr<_vl_Circle> token;
                if (picture) {
                    mine.succeeded("Initialize", picture->Initialize(canvas.get()), false);
                }
                initialized.arrive_and_wait();
                if (picture && neighbour &&
                    mine.succeeded("token", neighbour->NewCircle(9000, 9000, 1, token.put()), next == 0)) {
                    while (Clock::now() - start < run_for) {
                        round(*picture.get(), *canvas, *token.get(), i == 0, next == 0, mine);
                        canvas->calls.clear();
                    }
                }
            }
            CoUninitialize();
        });
    }
    std::this_thread::sleep_for(end_after);
    ended.store(true);
    servers[0]->stop();
    for (auto& client : clients) {
        client.join();
    }
    servers.clear();
    for (int i = 0; i < apartments; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        EXPECT_EQ(checks[i].faults, std::vector<std::string>{});
        EXPECT_GT(checks[i].calls, 0);
    }
    EXPECT_TRUE(checks[0].disconnected) << "the client of the ended apartment's picture saw it end";
}

} // namespace

} // namespace vellum::testing
