#pragma once

#include <memory>

#include "vellum/cli/picture_driver.h"
#include "vellum/com/scoped_apartment.h"

namespace vellum::server {
class NamedDispatch;
} // namespace vellum::server

namespace vellum::cli {

// Drives one vl_Picture through the automation server, as a script host
// would: the picture comes from the server's class object, and every
// member is called by name through IDispatch with VARIANT arguments. The
// server is linked into the command and asked for its class object
// directly (what its DllGetClassObject answers), not found through a
// registry, so it needs no registration. The calling thread is in an
// apartment while this lives. A failed call throws vellum::Error with the
// automation error's number, source and description.
class AutomationPictureDriver final : public PictureDriver {
public:
    AutomationPictureDriver();
    // Releases the picture, and with it every object it made, before leaving the apartment.
    ~AutomationPictureDriver() override;

    // The canvas reaches the picture wrapped in a CanvasAutomationObject.
    std::u16string load(const std::filesystem::path& file, std::shared_ptr<Canvas> canvas) override;
    bool select_at(float X, float Y) override;
    void redraw() override;

private:
    com::ScopedApartment apartment_;
    std::unique_ptr<server::NamedDispatch> picture_;
};

} // namespace vellum::cli
