// A host of VellumServer, built against an installed copy: it creates a
// picture by its program identifier through the platform (after
// `vellum register`), makes a few shapes, saves the picture, draws the
// saved file through the Cairo canvas into a PNG, loads the file into a
// new picture and checks that everything came back, then loads a file with
// a record it does not know and takes what that load logged. Exit status 0
// when it did, 1 with a line on stderr when anything differs or fails.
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

#include "canvas/cairo_file_canvas.h"
#include "com/bstr.h"
#include "com/com_ptr.h"
#include "com/scoped_apartment.h"
#include "conversions/text.h"
#include "document/picture.h"
#include "server/interfaces.h"
#include "tokens/error.h"
#include "tokens/error_log.h"

namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;

constexpr int width = 400;
constexpr int height = 260;

void check(HRESULT result, const std::string& what)
{
    if (FAILED(result)) {
        char number[11];
        std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(result));
        throw std::runtime_error(what + " failed: " + number);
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

    // Three shapes through the automation server, early-bound.
    const ComPtr<_vl_Picture> picture = new_picture();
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
    check(picture->DataSave(file_name.get(), file_title.get()), "DataSave");

    // The saved file drawn through the Cairo canvas by the library's own picture.
    const std::filesystem::path png = folder / "host.png";
    const auto canvas = std::make_shared<vellum::CairoFileCanvas>(width, height, vellum::OutputKind::png, png);
    vellum::vl_Picture drawing;
    drawing.Initialize(canvas);
    drawing.DataLoad(picture_file, u"host.vlp");
    drawing.Redraw();
    canvas->save();
    require(png_size(png) == std::array<uint32_t, 2>{width, height}, "host.png is not 400 by 260 pixels");

    // The file loaded again into a new automation picture gives the same shapes.
    const ComPtr<_vl_Picture> reloaded = new_picture();
    check(reloaded->DataLoad(file_name.get(), file_title.get()), "DataLoad");
    const std::vector<std::u16string> loaded = {record_at(*reloaded, 1500, 1500), record_at(*reloaded, 4200, 1500),
        record_at(*reloaded, 3000, 3300)};
    require(loaded == saved, "the reloaded picture's shapes differ from the saved ones");
    require(drawing.shapes().size() == saved.size(), "the drawn picture has another number of shapes");
    for (std::size_t i = 0; i < saved.size(); ++i) {
        require(drawing.shapes()[i]->Serialization() == saved[i], "a drawn shape differs from the saved one");
    }
    // A load that succeeds keeps its messages in the thread's error log,
    // which grows with every such load until the host takes them.
    const std::filesystem::path odd = folder / "odd.vlp";
    std::ofstream(odd, std::ios::binary) << "Triangle(X0(1))\r\nCircle(X0(5))\r\n";
    const BStr odd_name(vellum::utf16_from_utf8(odd.string()));
    check(reloaded->DataLoad(odd_name.get(), file_title.get()), "DataLoad of a file with an unknown record");
    require(vellum::taken_error_log() == u"Unknown object type 'Triangle'", "the load's message is not in the log");
    require(vellum::taken_error_log().empty(), "taking the log did not empty it");
    std::cout << "vellum-host: " << saved.size() << " shapes saved, drawn into " << png.string()
              << " and loaded back unchanged\n";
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
