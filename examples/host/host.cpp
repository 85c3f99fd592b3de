// A host of VellumServer, built against an installed copy: it creates a
// picture by its program identifier through the platform (after
// `vellum register`, or with the packages installed), makes a few shapes,
// draws them through the Cairo canvas into a PNG (the canvas handed to the
// picture by the SDK's automation adapter), saves the picture, loads the
// file into a new picture and into the library's own, and checks that
// everything came back, then loads a file with a record it does not know and
// takes what that load logged. Exit status 0 when it did, 1 with a line on
// stderr when anything differs or fails.
//
//   vellum-host FOLDER    writes FOLDER/host.vlp, FOLDER/odd.vlp and FOLDER/host.png

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <vellum/canvas/cairo_file_canvas.h>
#include <vellum/com/bstr.h>
#include <vellum/com/com_ptr.h>
#include <vellum/com/scoped_apartment.h>
#include <vellum/conversions/text.h>
#include <vellum/document/picture.h>
#include <vellum/server/canvas_automation.h>
#include <vellum/server/interfaces.h>
#include <vellum/tokens/error.h>
#include <vellum/tokens/error_log.h>

namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;

constexpr int width = 400;
constexpr int height = 260;

// Throws, with the failure's number and the description of the error
// information that the failing call left, when result is a failure.
void check(HRESULT result, const std::string& what)
{
    if (FAILED(result)) {
        char number[11];
        std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(result));
        std::string message = what + " failed: " + number;
        ComPtr<IErrorInfo> info;
        BStr description;
        if (GetErrorInfo(0, info.put()) == S_OK && SUCCEEDED(info->GetDescription(description.put()))) {
            message += " " + vellum::utf8_from_utf16(description.view());
        }
        throw std::runtime_error(message);
    }
}

void require(bool holds, const std::string& what)
{
    if (!holds) {
        throw std::runtime_error(what);
    }
}

ComPtr<_vl_Picture> new_picture()
{
    CLSID clsid{};
    check(CLSIDFromProgID(u"VellumServer.vl_Picture", &clsid), "finding VellumServer.vl_Picture (run vellum register)");
    ComPtr<_vl_Picture> picture;
    check(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, vellum::server::IID__vl_Picture, picture.put_void()),
        "creating a picture");
    return picture;
}

// The record of the shape at a point of picture, as its Serialization gives it.
std::u16string record_at(_vl_Picture& picture, float x, float y)
{
    ComPtr<IDispatch> shape;
    check(picture.ObjectAt(x, y, shape.put()), "ObjectAt");
    require(shape.get() != nullptr, "no shape at a point that has one");
    // ObjectAt gives a plain object, whatever the shape's kind: its
    // Serialization is reached by name, as a script would.
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(u"Serialization");
    check(shape->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), "finding Serialization");
    DISPPARAMS none{};
    VARIANT result;
    VariantInit(&result);
    check(shape->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), "Serialization");
    const std::u16string record(result.bstrVal, SysStringLen(result.bstrVal));
    VariantClear(&result);
    return record;
}

// The size that a PNG file's header gives, which shows that Cairo wrote it whole.
std::array<uint32_t, 2> png_size(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    require(in && std::string(header.begin() + 1, header.begin() + 4) == "PNG", file.string() + " is no PNG file");
    const auto number = [&](int at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 | uint32_t{header[at + 2]} << 8 |
               header[at + 3];
    };
    return {number(16), number(20)};
}

void run(const std::filesystem::path& folder)
{
    const vellum::com::ScopedApartment apartment;
    const std::u16string picture_file = vellum::utf16_from_utf8((folder / "host.vlp").string());
    const BStr file_name(picture_file);
    const BStr file_title(u"host.vlp");

    // A picture of the automation server, early-bound, drawing on the Cairo
    // canvas, a C++ canvas that the SDK's adapter makes an automation
    // object; the shapes it makes from now on draw there.
    const ComPtr<_vl_Picture> picture = new_picture();
    const std::filesystem::path png = folder / "host.png";
    const auto canvas = std::make_shared<vellum::CairoFileCanvas>(width, height, vellum::OutputKind::png, png);
    const ComPtr<IDispatch> automation_canvas = vellum::server::canvas_automation_object(canvas);
    check(picture->Initialize(automation_canvas.get()), "Initialize");

    // Three shapes.
    ComPtr<_vl_Circle> circle;
    check(picture->NewCircle(1500, 1500, 900, circle.put()), "NewCircle");
    check(circle->put_FillStyle(0), "FillStyle");
    check(circle->put_FillColor(0x0000FF), "FillColor");
    ComPtr<_vl_Rectangle> rectangle;
    check(picture->NewRectangle(3000, 600, 5400, 2400, rectangle.put()), "NewRectangle");
    check(rectangle->put_ForeColor(0xFF0000), "ForeColor");
    ComPtr<_vl_Line> line;
    check(picture->NewLine(300, 3300, 5700, 3300, line.put()), "NewLine");
    check(line->put_DrawWidth(3), "DrawWidth");
    const std::vector<std::u16string> saved = {record_at(*picture, 1500, 1500), record_at(*picture, 4200, 1500),
        record_at(*picture, 3000, 3300)};

    // Drawn through the Cairo canvas into the PNG file.
    check(picture->Redraw(), "Redraw");
    canvas->save();
    require(png_size(png) == std::array<uint32_t, 2>{width, height}, "host.png is not 400 by 260 pixels");
    check(picture->DataSave(file_name.get(), file_title.get()), "DataSave");

    // The library's own picture reads the same file.
    vellum::vl_Picture drawing;
    drawing.DataLoad(picture_file, u"host.vlp");

    // The file loaded again into a new automation picture gives the same shapes.
    const ComPtr<_vl_Picture> reloaded = new_picture();
    check(reloaded->DataLoad(file_name.get(), file_title.get()), "DataLoad");
    const std::vector<std::u16string> loaded = {record_at(*reloaded, 1500, 1500), record_at(*reloaded, 4200, 1500),
        record_at(*reloaded, 3000, 3300)};
    require(loaded == saved, "the reloaded picture's shapes differ from the saved ones");
    require(drawing.shapes().size() == saved.size(), "the library's picture has another number of shapes");
    for (std::size_t i = 0; i < saved.size(); ++i) {
        require(drawing.shapes()[i]->Serialization() == saved[i],
            "a shape of the library's picture differs from the saved one");
    }
    // A load that succeeds keeps its messages in the thread's error log,
    // which grows with every such load until the host takes them.
    const std::filesystem::path odd = folder / "odd.vlp";
    std::ofstream(odd, std::ios::binary) << "Triangle(X0(1))\r\nCircle(X0(5))\r\n";
    const BStr odd_name(vellum::utf16_from_utf8(odd.string()));
    check(reloaded->DataLoad(odd_name.get(), file_title.get()), "DataLoad of a file with an unknown record");
    require(vellum::taken_error_log() == u"Unknown object type 'Triangle'", "the load's message is not in the log");
    require(vellum::taken_error_log().empty(), "taking the log did not empty it");
    std::cout << "vellum-host: " << saved.size() << " shapes drawn into " << png.string()
              << ", saved and loaded back unchanged\n";
}

} // namespace

int main(int argc, char** argv)
{
    try {
        run(argc > 1 ? argv[1] : ".");
        return 0;
    } catch (const vellum::Error& error) {
        std::cerr << "vellum-host: " << error.what() << '\n';
    } catch (const std::exception& error) {
        std::cerr << "vellum-host: " << error.what() << '\n';
    }
    return 1;
}
