/*
 * Works a picture through calls by name, with the arguments wrapped as variants. The constructor
 * obtains the object from a class factory; load gives it a canvas before the data, and select_at
 * hands the shape it finds back to the picture as the selection.
 */
#include "vellum/cli/automation_picture_driver.h"

#include <array>

#include "vellum/com/system.h"
#include "vellum/conversions/text.h"
#include "vellum/server/canvas_automation_object.h"
#include "vellum/server/class_factory.h"
#include "vellum/server/guids.h"
#include "vellum/server/named_dispatch.h"
#include "vellum/tokens/error_log.h"

namespace vellum::cli {

namespace {

// A new picture from the server's class object, as IDispatch.
com::ComPtr<IDispatch> new_picture()
{
    com::ComPtr<IClassFactory> factory;
    com::ComPtr<IDispatch> picture;
    // One result carries through both steps: without a factory CreateInstance is skipped, and a
    // failure of either is thrown below.
    HRESULT result = server::get_class_object(server::CLSID_vl_Picture, IID_IClassFactory, factory.put_void());
    if (SUCCEEDED(result)) {
        result = factory->CreateInstance(nullptr, IID_IDispatch, picture.put_void());
    }
    if (FAILED(result)) {
        server::throw_failure(result);
    }
    return picture;
}

} // namespace

// apartment_ is declared before picture_, so the thread is in its apartment before new_picture
// asks for any object.
AutomationPictureDriver::AutomationPictureDriver() : picture_(std::make_unique<server::NamedDispatch>(new_picture())) {}

// Defaulted here because unique_ptr needs the complete NamedDispatch to delete it.
AutomationPictureDriver::~AutomationPictureDriver() = default;

std::u16string AutomationPictureDriver::load(const std::filesystem::path& file, std::shared_ptr<Canvas> canvas)
{
    const auto canvas_object = com::make<server::CanvasAutomationObject>(std::move(canvas));
    std::array initialize{com::Variant(canvas_object.get())};
    picture_->call(u"Initialize", initialize);
    std::array data_load{com::Variant(utf16_from_utf8(file.string())),
        com::Variant(utf16_from_utf8(file.filename().string()))};
    picture_->call(u"DataLoad", data_load);
    // The server runs on this thread, so what the load logged is in this thread's log.
    return taken_error_log();
}

bool AutomationPictureDriver::select_at(float X, float Y)
{
    std::array point{com::Variant(X), com::Variant(Y)};
    const com::Variant shape = picture_->call(u"ObjectAt", point);
    // The pointer is borrowed from shape, which must stay alive until putref returns. A miss still
    // puts null as the selection.
    IDispatch* const found = shape.type() == VT_DISPATCH ? shape.value().pdispVal : nullptr;
    picture_->putref(u"SelectedObject", found);
    return found != nullptr;
}

void AutomationPictureDriver::redraw() { picture_->call(u"Redraw", {}); }

} // namespace vellum::cli
